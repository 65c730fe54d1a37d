// Booking an amount: the side effects of a physical hit, the drain's share for the
// attacker, and the pending damage and healing words capped at 9999.
#include <utility>

#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/target_outcome.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint16_t kAmountCap = 9999;
constexpr uint32_t kHealingWords = 20;  // the healing words follow the damage words

const EmuWord kAmount = dp::kPassShift;
// The script interpreter keeps its resume pointer at this address; here bit 0 reverses who loses
// and who gains.
const EmuByte kDirection{dp::kResumePointer.address};
const EmuByte kModifierSwitch{wram::kTargetMemoryMode.address};

// The hit side effects of a physical attack; true when a triple mark met an amount that
// can no longer grow.
bool HitSideEffects(uint32_t x, uint32_t y) {
    if (Of(wram::kStatusWord1, x).Get() & 0x0002) {
        SetY(y);
        BtlActRollHitStatus();
    }
    // There is one mark per combatant, X being twice its number, and this hit uses it up even when
    // the amount cannot grow.
    uint8_t& mark = BtlActBoostFlags[x / 2];
    const bool marked = mark != 0;
    mark = 0;
    bool spent = false;
    if (marked) {
        // The largest amount tripled is 9998, giving 29994, which still fits the word; the cap is
        // applied when the amount is booked.
        if (kAmount.Get() < kAmountCap)
            kAmount.Set(kAmount.Get() * 3);
        else
            spent = true;
    }
    // Requests removal of bits 13 and 15 of the target's status word, except those the attack's
    // own status byte carries: status 0xA000 against 0x20 requests 0x80.
    const uint8_t off = (Of(wram::kStatusWord1, y).Get() >> 8) & 0xA0 & ~EmuMapRead8(wram::kAttackStatusA.address + 1);
    const EmuByte removeHigh{Of(wram::kClearRequest1, y).address + 1};
    removeHigh.Set(removeHigh.Get() | off);
    const EmuByte link = Of(wram::kLinkedMember, y);
    link.Set(link.Get() | 0x80);
    return spent;
}

}  // namespace

extern "C" {

uint8_t BtlActBoostFlags[12] = {};

// The order matters: tripling changes the shared amount before the drain limit cuts it, and the
// target's booking at the end uses what is left. A filled evade slot skips the side effects.
void BtlActRecordDamage() {
    const uint16_t x16 = EmuGetX(), y16 = EmuGetY();
    const uint32_t x = x16 & 0xFF, y = y16 & 0xFF;
    bool marker = false;
    if (wram::kAttackFlags1.Get() & 0x01) {
        if (BtlActEvadeSlotFilled())
            marker = true;
        else
            marker = HitSideEffects(x, y);
    }
    if (wram::kAttackFlags3.Get() & 0x02) {
        SetX(x);
        SetY(y);
        BtlActLimitDrain();
        SetX(y);
        SetY(x);
        SetCarry(marker);
        BtlActNoteAttacker();
        SetY(x);
        // The attacker is booked with the carry set and the target below with it clear, so the
        // same amount lands in opposite words.
        emu::Sec();
        BtlActAddPendingAmount();
    }
    EmuSetX(x16);
    EmuSetY(y16);
    emu::Clc();
    BtlActAddPendingAmount();
}

void BtlActAddPendingAmount() {
    const uint32_t y = Y();
    const bool healing = emu::Carry() != static_cast<bool>(kDirection.Get() & 0x01);
    const EmuWord word = Of(wram::kPendingDamage, y + (healing ? kHealingWords : 0));
    uint32_t v = word.Get();
    // 0xFFFF stands for an empty word and counts as 0; added to as a number, it would turn any
    // first amount into 9999.
    if (v == 0xFFFF) v = 0;
    uint32_t s = v + kAmount.Get();
    if (s > 0xFFFF || s >= 10000) s = kAmountCap;
    word.Set(s);
}

void BtlActLimitDrain() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y = EmuGetY();
    BtlActSelectMpIndexes();
    if (kModifierSwitch.Get() & 0x80) {
        uint32_t loser = Y(), gainer = X();
        if (kDirection.Get() & 0x01) std::swap(loser, gainer);
        const uint16_t has = Of(wram::kCurrentHp, loser).Get();
        if (has < kAmount.Get()) kAmount.Set(has);
        if (dp::kActionFlagsB2.Get() & 0x80) {
            // An amount of 500 against a loser with 300 HP becomes 300, and a gainer 120 below its
            // maximum cuts it to 120.
            const uint16_t room = Of(wram::kMaximumHp, gainer).Get() - Of(wram::kCurrentHp, gainer).Get();
            if (room < kAmount.Get()) kAmount.Set(room);
        }
    }
    EmuSetX(x);
    EmuSetY(y);
    btl::PullStatus();
}

// Y must be the target. Of the 256 byte values, 0 to 15 request bit 2, 16 to 31 request bit 0, and
// the rest do nothing.
void BtlActRollHitStatus() {
    BtlRandom();
    const uint8_t r = emu::Get<8>(kA);
    if (r >= 32) return;
    SetA8(r < 16 ? 0x04 : 0x01);
    BtlActAddTargetStatusByte();
}

void BtlActAddTargetStatusByte() {
    const EmuByte request = Of(wram::kSetRequest1.Low(), Y());
    request.Set(request.Get() | emu::Get<8>(kA));
}

}  // extern "C"
