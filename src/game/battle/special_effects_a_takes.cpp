// Members of the per-target special-effect table that decide by a chance roll whether the
// attacker gets something from the target: a drawn value, an item or money, a link to a
// monster, a monster's own choice of attack as the follow-up.
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_a_members.h"
#include "game/battle/target_outcome.h"
#include "native/battle_command_port.h"

using namespace btl_state;
using namespace btl_effect_a;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint32_t kDrawTable = 0x0862B23C;      // four bytes per draw group 0-31
constexpr uint32_t kFollowUpTable = 0x085F78EE;  // two bytes per monster: rare, common
// The chance of a draw by class (bits 5-7 of the draw byte); class 7 never succeeds.
constexpr uint8_t kDrawChance[8] = {0xFF, 0xC0, 0x80, 0x40, 0x20, 0x10, 0x08, 0x00};
constexpr uint16_t kDrawDisplay = 0x1D02;
constexpr uint8_t kKnockOut = 0x80;  // in the low byte of the first add request
constexpr uint8_t kNoItem = 0xFF;
constexpr uint8_t kMoneyTaken = 0x3F, kItemTaken = 3;
constexpr uint16_t kLinkStatus1 = 0xB0D2, kLinkStatus2 = 0x2B00;

// The take's numbers shown in the message: the value (or item) and the amount.
const EmuByte kShownValue{wram::kBattleMessageCells};
const EmuByte kShownValueHigh{wram::kBattleMessageCells + 1};
const EmuWord kShownAmount{wram::kBattleMessageCells + 3};
const EmuByte kShownFlag{wram::kBattleMessageCells + 5};
// The target's two item bytes.
const EmuByte kFirstItem = wram::kAttackChoice.Low();
const EmuByte kSecondItem = High(wram::kAttackChoice);


uint8_t Random() {
    BtlRandom();
    return emu::Get<8>(kA);
}

bool RandomCarry() {
    BtlRandomCarry();
    return emu::Carry();
}

uint8_t RandomBelow(uint8_t n) {
    emu::Put<8>(kA, n);
    BtlRandomBelow();
    return emu::Get<8>(kA);
}

// The attacker gets a pending item event for `value`, run after the action.
void GiveAttacker(uint32_t x, uint8_t value) {
    Of(wram::kReservedItem, x).Set(value);
    Or(wram::kReturnSet, OwnByte(x));
}

bool RollAgainst(uint32_t x, uint32_t y, bool reduced) {
    SetX(x);
    SetY(y);
    SetCarry(reduced);
    BtlActRollAgainstTarget();
    return !emu::Carry();
}

// A monster attacker takes money from the party: one time in four it fails.
bool TakeMoney(uint32_t x) {
    kShownFlag.Set(0);
    wram::kClosingDisplayParam.Set(2);
    if (Random() >= 0xC0) return false;
    wram::kClosingDisplayParam.Set(1);
    emu::Put<16>(kA, Of(wram::kMultiplierByte, x).Get() << 8 | 0x14);
    BtlActSpendPartyMoney();
    const uint16_t amount = emu::Get<16>(kA);
    if (amount == 0) return false;
    kShownAmount.Set(amount);
    const EmuWord purse = Of(wram::kMoneyPool, x);
    const uint32_t sum = purse.Get() + amount;
    purse.Set(sum > 0xFFFF ? 0xFFFF : sum);
    wram::kClosingDisplayParam.Set(kMoneyTaken);
    return true;
}

// A party attacker takes one of the target's items, by the two stat bytes' difference.
bool TakeItem(uint32_t x, uint32_t y) {
    if (Of(wram::kAttackChoice, y).Get() == 0xFFFF) return false;
    wram::kClosingDisplayParam.Set(2);
    const uint32_t a = Of(wram::kMultiplierByte, x).Get(), t = Of(wram::kMultiplierByte, y).Get();
    if (a + 51 <= 0xFF) {
        if (t > a + 50) return false;
        const uint32_t d = a + 50 - t;
        if (d < 128) {
            const uint32_t chance = Of(wram::kAbilityBits2, x).Get() & 0x01 ? 2 * d : d;
            if (RandomBelow(100) >= chance) return false;
        }
    }
    const uint8_t item = Random() >= 0x20 ? Of(kSecondItem, y).Get() : Of(kFirstItem, y).Get();
    if (item == kNoItem) return false;
    // One item a command: a repeated or spread attack takes no second one.
    if (BCmdPort().testActionFlag() != 0) return false;
    kShownValue.Set(item);
    kShownValueHigh.Set(0);
    GiveAttacker(x, item);
    Of(kFirstItem, y).Set(kNoItem);
    Of(kSecondItem, y).Set(kNoItem);
    wram::kClosingDisplayParam.Set(kItemTaken);
    BCmdPort().setActionFlag();
    return true;
}

}  // namespace

namespace btl_effect_a {

void DrawFromMonster() {
    const uint32_t x = Attacker(), y = Y();
    if (y < kFirstMonster) {
        LeaveOut(y);
        return;
    }
    const uint8_t v = Of(wram::kRecordWord11.Low(), y).Get();
    const bool c1 = RandomCarry();
    const bool c2 = RandomCarry();
    // At most 31 x 4 + 3: the index stays inside the 128-byte table.
    const uint32_t i = (v & 0x1F) * 4 + (c1 ? 2 : 0) + (c2 ? 1 : 0);
    const uint8_t d = EmuMapRead8(kDrawTable + i);
    kShownValue.Set(d);
    kShownValueHigh.Set(0);
    wram::kStagedDisplayCommand.Word().Set(kDrawDisplay);
    BtlActRewriteReservedDisplayEntry();
    BtlActReserveDisplayEntry();
    if (Random() >= kDrawChance[v >> 5]) {
        LeaveOut(y);
        return;
    }
    GiveAttacker(x, d);
    Or(Of(wram::kSetRequest1.Low(), y), kKnockOut);
}

void TakeFromTarget() {
    const uint32_t x = Attacker(), y = Y();
    wram::kClosingDisplayParam.Set(1);
    const bool taken = x >= kFirstMonster ? TakeMoney(x) : TakeItem(x, y);
    if (!taken) Of(wram::kHitValue0, y).Set(0);
    SetY(y);
}

void LinkToMonster() {
    const uint32_t x = Attacker(), y = Y();
    if (y < kFirstMonster || (Of(wram::kRecordFlags, y).Get() & 0x80) || !LacksStatus(y, kLinkStatus1, kLinkStatus2) ||
        !(Of(wram::kLinkedMember, y).Get() & 0x80)) {
        LeaveOutWithMessage(y);
        return;
    }
    if (!RollAgainst(x, y, Of(wram::kAbilityBits2, x).Get() & 0x08)) {
        LeaveOut(y);
        return;
    }
    Of(wram::kLinkedMonster, x).Set(y);
    Of(wram::kLinkedMember, y).Set(x);
    Or(wram::kLinkHolders, High(Of(wram::kOwnBit, y)).Get());
    Or(High(Of(wram::kStatusWord2, x)), 0x10);
    Or(Of(wram::kCombatantFlags2, y), 0x40);
    SetX(x);
    SetY(y);
    BtlActRebuildLinkedList();
}

void FollowMonstersChoice() {
    const uint32_t x = Attacker(), y = Y();
    if (y < kFirstMonster) {
        LeaveOut(y);
        return;
    }
    if (Of(wram::kRecordFlags, y).Get() & 0x20) {
        LeaveOutWithMessage(y);
        return;
    }
    if (!RollAgainst(x, y, Of(wram::kAbilityBits2, x).Get() & 0x04)) {
        LeaveOut(y);
        return;
    }
    wram::kStatsOverride.Set(y);
    dp::kActionArgument2.Set((y - kFirstMonster) / 2);
    BtlActRewriteActionDisplay();
    const bool common = Random() >= 0x40;
    // A 16-bit index: whatever the monster word holds, the byte read lies in the image.
    const uint32_t i = (Of(wram::kMonsterId, y).Get() * 2 + (common ? 1 : 0)) & 0xFFFF;
    wram::kPendingFollowUpAttack.Set(EmuMapRead8(kFollowUpTable + i));
    SetY(y);
}

}  // namespace btl_effect_a

extern "C" {

void BtlActRollAgainstTarget() {
    const uint16_t x16 = EmuGetX(), y16 = EmuGetY();
    const uint32_t x = x16 & 0xFF, y = y16 & 0xFF;
    uint32_t v = Of(wram::kMultiplierByte, y).Get();
    if (emu::Carry()) v = (v * 170) >> 8;
    emu::Put<16>(kA, Of(wram::kMultiplierByte, x).Get() << 8);
    SetX(v);
    BtlDivide16by8();
    const uint16_t q = emu::Get<16>(kA);
    bool success = q >= 0x100;
    if (!success) success = Random() < q;
    emu::Put<8>(kA, q & 0xFF);
    EmuSetX(x16);
    EmuSetY(y16);
    SetCarry(!success);
}

}  // extern "C"
