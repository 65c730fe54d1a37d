// The statuses an attack adds to or removes from one target, the two cure rules, the
// reversal rule, and the miss of a pure status attack that cannot take hold.
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/target_outcome.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint16_t kCuredByMagic = 0x0010;  // first word: removed by any non-physical attack
constexpr uint16_t kCuredByClass = 0x0200;  // second word: removed by attack class bit 0
constexpr uint16_t kReversalStatus = 0x0080;

// Inputs: the target's two status words; outputs: add and remove words of both.
const EmuWord kCurrent1 = dp::kStatusCopy1;
const EmuWord kCurrent2 = dp::kStatusCopy2;
const EmuWord kAdd1 = dp::kSetBits1;
const EmuWord kAdd2 = dp::kSetBits2;
const EmuWord kRemove1 = dp::kClearBits1;
const EmuWord kRemove2 = dp::kClearBits2;

void Or(EmuWord w, uint16_t bits) { w.Set(w.Get() | bits); }

}  // namespace

extern "C" {

void BtlActComputeStatusChanges() {
    const uint16_t x = EmuGetX();
    kAdd1.Set(0);
    kAdd2.Set(0);
    kRemove1.Set(0);
    kRemove2.Set(0);
    switch ((wram::kAttackFlags3.Get() >> 2) & 3) {
    case 0: BtlActPickStatusesToAdd(); break;
    case 1: BtlActPickStatusesToRemove(); break;
    case 2:
        BtlActPickStatusesToAdd();
        BtlActPickStatusesToRemove();
        break;
    default: break;
    }
    if (!(wram::kAttackFlags1.Get() & 0x01) && (kCurrent1.Get() & kCuredByMagic) &&
        !(wram::kAttackStatusA.Get() & kCuredByMagic))
        Or(kRemove1, kCuredByMagic);
    if ((wram::kAttackClass.Get() & 0x01) && (kCurrent2.Get() & kCuredByClass) &&
        !(wram::kAttackStatusB.Get() & kCuredByClass)) {
        Or(kRemove2, kCuredByClass);
        // Outside battle Y is an offset into the character records and the countdown is
        // no battle's: only a battle's combatant gets its countdown run out.
        if (EmuScreenMode == kScreenModeBattle) Of(wram::kStatusCountdownD, Y()).Set(1);
    }
    EmuSetX(x);
}

void BtlActPickStatusesToAdd() {
    kAdd1.Set(wram::kAttackStatusA.Get() & ~kCurrent1.Get());
    kAdd2.Set(wram::kAttackStatusB.Get() & ~kCurrent2.Get());
}

void BtlActPickStatusesToRemove() {
    kRemove1.Set(wram::kAttackStatusA.Get() & kCurrent1.Get());
    kRemove2.Set(wram::kAttackStatusB.Get() & kCurrent2.Get());
}

void BtlActAddStatusRequest() {
    const EmuWord request = Of(wram::kSetRequest1, Y());
    request.Set(request.Get() | emu::Get<16>(kA));
}

void BtlActRequestStatusChanges() {
    btl::PushStatus();
    const uint16_t x = EmuGetX(), y16 = EmuGetY();
    const uint32_t y = y16 & 0xFF;
    kCurrent1.Set(Of(wram::kStatusWord1, y).Get());
    kCurrent2.Set(Of(wram::kStatusWord2, y).Get());
    BtlActComputeStatusChanges();
    if (!(dp::kActionFlagsB3.Get() & 0x80)) kRemove1.Set(kRemove1.Get() & ~kCuredByMagic);
    if ((Of(wram::kPowerKeepBits, y).Get() & 0x80) && (wram::kAttackFlags1.Get() & 0x08) &&
        (wram::kAttackFlags3.Get() & 0x04) && (wram::kAttackStatusA.Get() & 0x82))
        Or(kAdd1, kReversalStatus);
    EmuSetY(y);
    emu::Put<16>(kA, kAdd1.Get());
    BtlActAddStatusRequest();
    Or(Of(wram::kSetRequest2, y), kAdd2.Get());
    Or(Of(wram::kClearRequest1, y), kRemove1.Get());
    Or(Of(wram::kClearRequest2, y), kRemove2.Get());
    if (wram::kAttackFlags4.Get() & 0x01) {
        const bool none1 = ((kAdd1.Get() | kRemove1.Get()) & Of(wram::kStatusSet1, y).Get()) == 0;
        const bool none2 = ((kAdd2.Get() | kRemove2.Get()) & Of(wram::kStatusSet2, y).Get()) == 0;
        if (none1 && none2) {
            const uint16_t own = Of(wram::kOwnBit, y).Get();
            wram::kSkipWord.Set(own);
            Or(wram::kMissedTargets, own);
        }
    }
    EmuSetX(x);
    EmuSetY(y16);
    btl::PullStatus();
}

}  // extern "C"
