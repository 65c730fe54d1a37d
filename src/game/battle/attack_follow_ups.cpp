// The steps around each repeat of an attack: a pending follow-up attack taking over the
// repeat, the roll that pends one, the display entry that names the attack, the turn of
// an attack onto the combatants marked to receive it, and the attacker's self knock-out.
#include "game/battle/attack_data.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "native/battle_native.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

constexpr uint8_t kNone = 0xFF;
constexpr uint8_t kSplitPowerAttackCommand = 0x19;
constexpr uint8_t kFirstSplitPowerAttack = 0x36;
constexpr uint8_t kRepeatedWeaponCommand = 0x16;
constexpr uint8_t kFollowUpEnabled = 0x40;
constexpr uint8_t kFollowUpChance = 0x40;  // of 256

// Action option bits in 0x020000B2.
constexpr uint8_t kNameDue = 0x01;
constexpr uint8_t kFollowUpRunning = 0x02;
constexpr uint8_t kKeepTargets = 0x10;
constexpr uint8_t kOwnStats = 0x40;

// Set means there is no mark, the reverse of the other bits here: the mark is taken by setting it.
constexpr uint8_t kNoMark = 0x04;        // in the high byte of the update-request word
constexpr uint8_t kRedirectMarks = 0x06;  // in the mark byte
constexpr uint16_t kUnreachable1 = 0x80C0;
constexpr uint16_t kUnreachable2 = 0x2210;

void SetBits(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }
void ClearBits(EmuByte b, uint8_t bits) { b.Set(b.Get() & ~bits); }

// True when combatant y has none of the status bits in the two masks. The masks go through the
// emulated stack in this order, y goes in Y, and the answer comes back in the carry.
bool LacksStatus(uint32_t y, uint16_t first, uint16_t second) {
    emu::Push<16>(first);
    emu::Push<16>(second);
    emu::Put<16>(kY, y);
    BtlLacksStatus();
    return emu::Carry();
}

}  // namespace

extern "C" {

// Turns the attack left by BtlActRollFollowUpAttack into the current action, replacing its
// command, argument and targeting. Does nothing when no attack is pending.
void BtlActStartFollowUpAction() {
    const uint8_t attack = wram::kPendingFollowUpAttack.Get();
    if (attack == kNone) return;
    dp::kActionArgument.Set(attack);
    emu::Put<16>(kA, attack);
    BtlAttackToActionWord();
    const uint8_t command = emu::Get<8>(kA);
    dp::kActionCommand.Set(command);
    // Command 0x19 counts its attacks from 0x36, so attack 0x38 becomes argument 2. This has to
    // precede the action word below, which packs the argument over the command.
    if (command == kSplitPowerAttackCommand) dp::kActionArgument.Set(attack - kFirstSplitPowerAttack);
    emu::Put<16>(kA, dp::kActionArgument.Get() << 8 | command);
    BtlSetupActionTargeting();
    BtlActLoadAttackerStats();

    wram::kAttackSplitPower.Set(0);
    wram::kPendingFollowUpAttack.Set(kNone);
    // While this bit is set, DoubleBoost never reaches its random rule.
    SetBits(dp::kActionFlagsB2, kFollowUpRunning);
    if (dp::kActionFlagsB2.Get() & kKeepTargets) {
        EmuByte{wram::kTargetMemoryMode.address + 1}.Set(0);
        SetBits(wram::kAttackFlags3, 0x20);
    } else {
        // Clearing bit 0x08 also keeps BtlActRedirectToMarkedTargets from turning the follow-up
        // onto the marked combatants.
        ClearBits(wram::kAttackFlags2, 0x0C);
        SetBits(dp::kTargetingFlags, 0x0C);
        dp::kTargetMode.Set(0x40);
        if (wram::kAttackFlags3.Get() & 0x10) {
            // With bit 7 clear, an attack whose hit set ends up empty has its command replaced by
            // 0x12.
            wram::kEmptyHitMessage.Set(0);
        } else {
            SetBits(wram::kAttackFlags3, 0x20);
        }
    }
    SetBits(wram::kAttackFlags2, 0x02);
}

// Gives a one in four chance of a follow-up. Bit 6 of the follow-up byte enables it and the low
// six bits are the attack number: 0x45 pends attack 5.
void BtlActRollFollowUpAttack() {
    // A weapon attack with swings left does not roll, so the follow-up can only come after the
    // last of them.
    if (dp::kActionCommand.Get() == kRepeatedWeaponCommand && wram::kRepeatCounter.Get() != 0) return;
    const uint8_t follow = wram::kFollowUpAttack.Get();
    if (!(follow & kFollowUpEnabled)) return;
    BtlRandom();
    if (emu::Get<8>(kA) >= kFollowUpChance) return;
    wram::kPendingFollowUpAttack.Set(follow & 0x3F);
    // The follow-up then takes the branch of BtlActStartFollowUpAction that sets up new targeting.
    // The added repeat is the one it takes over.
    ClearBits(dp::kActionFlagsB2, kKeepTargets);
    wram::kRepeatCounter.Set(wram::kRepeatCounter.Get() + 1);
}

void BtlActQueueAttackName() {
    const btl::CombatantInX attacker;
    const uint8_t flags = dp::kActionFlagsB2.Get();
    // Cleared before any test, so a kind without a name also uses up the request.
    dp::kActionFlagsB2.Set(flags & ~kNameDue);
    if (!(flags & kNameDue)) return;
    const uint8_t kind = wram::kAttackNameKind.Get();
    if (kind & 0x80) return;
    emu::Put<16>(kY, attacker);
    // These are defaults that BtlActPickAttackNameValue may overwrite, so they must be staged
    // before the call.
    wram::kStagedDisplayParam1.Set(kind);
    wram::kStagedDisplayCommand.Set(1);
    // The kind is passed doubled and halved again by the callee. Bit 7 is clear here, so even 0x7F
    // gives 0xFE and fits the eight bits read back.
    emu::Put<16>(kX, 2u * kind);
    emu::Put<16>(kA, (emu::Get<16>(kA) & 0xFF00) | 1);
    BtlActPickAttackNameValue();
    wram::kStagedDisplayParam2.Low().Set(emu::Get<8>(kA));
    emu::Put<16>(kX, attacker);
    emu::CallNative(NBtlWriteActiveItem);
    BtlActQueueDisplayEntry();
}

// Takes the doubled kind in X, the attacker in Y and a default value in A, and returns the value
// in A's low byte. It is more than a lookup: some kinds change the staged entry, and kind 7 also
// changes the attack's own flags.
void BtlActPickAttackNameValue() {
    const uint32_t y = emu::Get<8>(kY);
    uint32_t value = emu::Get<8>(kA);
    switch (emu::Get<8>(kX) / 2) {
        case 0:
        case 2:
        case 4: value = dp::kActionArgument.Get(); break;
        case 1:
            value = wram::kPerformedArgument.Get();
            EmuByte{wram::kStagedDisplayParam2.address + 1}.Set(0);
            break;
        case 3: break;  // shows 1, the value it is given
        case 5: value = dp::kActionCommand.Get(); break;
        case 6:
            value = wram::ForCombatant(wram::kCommand10Flag, y).Get();
            wram::kStagedDisplayCommand.Set(0x11);
            wram::kStagedDisplayParam1.Set(wram::ForCombatant(wram::kModelNumber, y).Get());
            break;
        case 7:
            value = 0x55;
            SetBits(wram::kTurnControl, 0x02);
            ClearBits(wram::kAttackFlags1, 0x02);
            SetBits(wram::kAttackFlags3, 0x20);
            wram::kStagedDisplayParam1.Set(0);
            break;
        case 8:
            value = wram::kPerformedArgument.Get();
            wram::kStagedDisplayParam1.Set(0);
            break;
        default: break;
    }
    emu::Put<16>(kA, (emu::Get<16>(kA) & 0xFF00) | value);
}

// Replaces the attack's targets with the marked combatants and shares its split power among them.
// If none qualifies, the attack stays as it was.
void BtlActRedirectToMarkedTargets() {
    const btl::CombatantInX attacker;
    if (!(wram::kAttackFlags2.Get() & 0x08)) return;
    uint16_t gathered = 0;
    for (int i = 18; i >= 0; i -= 2) {
        if (!(wram::ForCombatant(wram::kCombatantFlags, i).Get() & 0x01)) continue;
        const EmuByte mark = wram::ForCombatant(wram::kTurnFlags, i);
        if (!(mark.Get() & kRedirectMarks)) continue;
        // The mark is used up even if the status test then rejects the combatant; bit 0x02 stays
        // set.
        ClearBits(mark, 0x04);
        if (LacksStatus(i, kUnreachable1, kUnreachable2)) gathered |= wram::ForCombatant(wram::kOwnBit, i).Get();
    }
    if (gathered == 0) return;

    BtlActSwapTargetMemory();
    EmuByte{wram::kTargetMemoryMode.address + 1}.Set(0);
    dp::kTargetMask.Set(gathered);
    emu::Put<16>(kA, gathered);
    BtlCountBits();
    // At least 1, since an empty set has already returned, so the division below has a valid
    // divisor.
    const uint32_t count = emu::Get<8>(kX);

    wram::kAttackStatusA.Set(0);
    wram::kAttackStatusB.Set(0);
    // This drops bit 0x08, so a second call does nothing until the bit is set again.
    wram::kAttackFlags2.Set(0x82);
    wram::kAttackFlags3.Set(0x21);
    // Bit 0x40 stops AdjustAmount from halving the amount for two or more targets, on top of the
    // division here: 300 shared by 4 gives 75 each.
    wram::kAttackFlags1.Set(0x60);
    emu::Put<16>(kA, wram::kAttackSplitPower.Get());
    emu::Put<16>(kX, count);
    BtlDivide16by8();
    wram::kAttackPower.Set(emu::Get<8>(kA));
    BtlActClearAttackerStats();
    wram::kTargetMemoryMode.Low().Set(0);
    // With bit 6 clear, the next QueueExtraRecord queues its record again.
    ClearBits(dp::kActionFlagsB2, kOwnStats);
    dp::kTargetingFlags.Set(4);
    ClearBits(wram::kAttackFlags4, 0x03);
    wram::kAttackEffect.Set(0);
}

// Moves the attacker's mark into attack flag 0x40, on which BtlActApplyAttackToTargets calls
// BtlActMarkSelfKnockOut. Setting the bit uses the mark up, so it counts for one attack.
void BtlActTakeSelfKnockOutMark() {
    const EmuByte mark = wram::ForCombatant(wram::kSecondRequest, emu::Get<8>(kX));
    if (mark.Get() & kNoMark) return;
    SetBits(mark, kNoMark);
    SetBits(wram::kAttackFlags2, 0x40);
}

}  // extern "C"
