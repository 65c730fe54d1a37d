// Members of the per-target special-effect table that work on statuses: the instant
// knock-out with its follow-up, the random status, and the exchange of statuses between
// attacker and target. They never change the status words themselves, only the target's
// (and the attacker's) request words, which the status step applies later.
#include "game/battle/action_queue.h"
#include "game/battle/action_records_and_party_display_copy.h"
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/combatant_state.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/special_effects.h"
#include "game/battle/special_effects_a_members.h"
#include "game/battle/target_outcome.h"
#include "render/battle_state.h"

using namespace btl_state;
using namespace btl_effect_a;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint8_t kBlocked = 0x04;        // in the second flag byte
constexpr uint8_t kReversal = 0x80;       // in the power keep bits
constexpr uint8_t kKnockOut = 0x80;       // in the low byte of the first add request
constexpr uint8_t kStatus2000 = 0x20;     // in the high byte of the second add request
constexpr uint8_t kRollBelow = 0x40;      // one roll in four passes
constexpr uint8_t kMonsterDisplay = 0xEE;
constexpr uint8_t kShownKnockOut = 0x7E;
constexpr uint8_t kKnockOutCommand = 2;
constexpr uint16_t kKeptFirst = 0x028A, kKeptSecond = 0x7900;
constexpr uint8_t kFollowUpCommand = 0x24, kFollowUpArgument = 0x0A;
constexpr uint32_t kDraws = 4;


void KnockOut(uint8_t display, bool alwaysRoll) {
    SetA8(display);
    SetCarry(alwaysRoll);
    BtlActTryInstantKnockOut();
}

// A random bit of the mask, Y kept.
uint16_t PickBit(uint16_t mask) {
    emu::Put<16>(kA, mask);
    BtlPickRandomBit();
    return emu::Get<16>(kA);
}

uint8_t CountBits(uint16_t word) {
    emu::Put<16>(kA, word);
    BtlCountBits();
    return static_cast<uint8_t>(X());
}

}  // namespace

namespace btl_effect_a {

void KnockOutAtOnce() {
    const uint32_t y = Y();
    KnockOut(kShownKnockOut, false);
    SetY(y);
    KnockOutFollowUp();
}

void KnockOutByRoll() { KnockOut(kMonsterDisplay, true); }

// A target with the reversal bit survives the knock-out: a party member is healed whole, a
// monster gets status 0x2000 and an action of its own.
void KnockOutFollowUp() {
    const uint32_t y = Y();
    if (!(Of(wram::kPowerKeepBits, y).Get() & kReversal)) return;
    if (Of(wram::kCombatantFlags2, y).Get() & kBlocked) return;
    if (y < kFirstMonster) {
        const EmuByte request = Of(wram::kSetRequest1.Low(), y);
        request.Set(request.Get() & ~kKnockOut);
        Of(wram::kCurrentHp, y).Set(Of(wram::kMaximumHp, y).Get());
        return;
    }
    Or(High(Of(wram::kSetRequest2, y)), kStatus2000);
    dp::kTargetMask.Set(High(Of(wram::kOwnBit, y)).Get() << 8);
    SetA8(kFollowUpCommand);
    SetX(kFollowUpArgument);
    BtlQueueAction();
}

void ReplaceWithRandomStatus() {
    BtlClearStatusRequests();
    BtlActInflictRandomStatus();
}

void StatusPerDraw() {
    const uint32_t y = Y();
    BtlClearStatusRequests();
    for (uint32_t i = kDraws; i-- > 0;) {
        const uint16_t drawn = EmuMapRead16(wram::kDrawnTargets + 2 * i);
        if (!(drawn & Own(y))) continue;
        emu::PushReg<16>(kA);
        emu::PushReg<8>(emu::kX);
        SetY(y);
        BtlActInflictRandomStatus();
        btl::PullIndex8(emu::kX);
        emu::Pull<16>(kA);
    }
}

// Each status only one of the two has moves to the other; the kept bits stay.
void ExchangeStatuses() {
    const uint32_t x = Attacker(), y = Y();
    struct Words {
        EmuWord status, add, remove;
        uint16_t kept;
    };
    const Words words[] = {
        {wram::kStatusWord1, wram::kSetRequest1, wram::kClearRequest1, kKeptFirst},
        {wram::kStatusWord2, wram::kSetRequest2, wram::kClearRequest2, kKeptSecond},
    };
    for (const Words& w : words) {
        const uint16_t mine = Of(w.status, x).Get(), theirs = Of(w.status, y).Get();
        const uint16_t moving = static_cast<uint16_t>(~((mine & theirs) | w.kept));
        dp::kScratchWord.Set(moving);
        Of(w.add, y).Set(mine & moving);
        Of(w.remove, x).Set(mine & moving);
        Of(w.add, x).Set(theirs & moving);
        Of(w.remove, y).Set(theirs & moving);
    }
}

}  // namespace btl_effect_a

extern "C" {

void BtlActTryInstantKnockOut() {
    const uint32_t y = Y();
    const uint8_t display = emu::Get<8>(kA);
    const bool alwaysRoll = emu::Carry();
    const auto fail = [] {
        if (BtlActSavedPowerFlag != 0) wram::kAttackPower.Set(BtlActSavedPower);
    };
    if (Of(wram::kCombatantFlags2, y).Get() & kBlocked) return fail();
    if (!alwaysRoll && (Of(wram::kPowerKeepBits, y).Get() & kReversal)) {
        if (GfxIsOnlyActiveMonster(static_cast<int>(y / 2))) BtlActSavedTargetMask = dp::kTargetMask.Get();
    } else {
        BtlRandom();
        if (emu::Get<8>(kA) >= kRollBelow) return fail();
        SetY(y);
        BtlActRollResistance();
        if (emu::Carry()) return fail();
    }
    const uint16_t words[2] = {EmuMapRead16(dp::kActionB4.address), EmuMapRead16(dp::kActionArgument.address)};
    Or(dp::kRecordHit, Own(y));
    wram::kAccumulatedTargets.Set(wram::kAccumulatedTargets.Get() & ~Own(y));
    Or(EmuByte{dp::kActionRecord}, 0x10);
    Or(Of(wram::kSetRequest1.Low(), y), kKnockOut);
    wram::kEmptyTargetMessage.Set(0);
    wram::kAttackPower.Set(0);
    dp::kActionCommand.Set(kKnockOutCommand);
    dp::kActionArgument.Set(display);
    if (display == kMonsterDisplay && y >= kFirstMonster) Or(High(Of(wram::kSetRequest2, y)), kStatus2000);
    BtlActReserveDisplayEntry();
    BtlQueueActionRecord();
    EmuMapWrite16(dp::kActionB4.address, words[0]);
    EmuMapWrite16(dp::kActionArgument.address, words[1]);
    SetY(y);
}

void BtlActInflictRandomStatus() {
    const uint32_t y = Y();
    const uint8_t countA = CountBits(wram::kAttackStatusA.Get());
    dp::kScratchWord.Low().Set(countA);
    const uint8_t countB = CountBits(wram::kAttackStatusB.Get());
    emu::Put<8>(kA, static_cast<uint8_t>(countA + countB));
    BtlRandomBelow();
    const uint8_t r = emu::Get<8>(kA);
    SetY(y);
    if (r < countA) {
        emu::Put<16>(kA, PickBit(wram::kAttackStatusA.Get()));
        BtlActAddStatusRequest();
    } else {
        Or(Of(wram::kSetRequest2, y), PickBit(wram::kAttackStatusB.Get()));
    }
}

}  // extern "C"
