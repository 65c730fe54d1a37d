// Commands of the monster scripts that change battle variables rather than hit anything:
// a script variable set or added to (46), one bit of it changed (47), and the fourteen
// battle control sub-commands (48).
#include "game/battle/attack_resolution.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace {

namespace dp = wram::btl;
using emu::kA;
using emu::kX;
using emu::kY;

// Numbers below this index the battle variables that everyone shares; from here up they reach the
// acting combatant's own byte.
constexpr uint32_t kFirstOwnVariable = 0x24;
constexpr uint8_t kStatusOnSelfCommand = 0x12;
// The saved character bytes hold 16 characters; the party's money follows them.
constexpr uint32_t kSavedCharacterCount = 16;
// Status numbers 0-31 are accepted, four bytes of status bits counted from the attack's first
// status word.
constexpr uint32_t kStatusBitCount = 32;
constexpr uint8_t kEndRequestEscape = 0x08;
constexpr uint8_t kEndRequestScripted = 0x0A;
constexpr uint8_t kTakenOutMark = 0x20;  // in the high byte of status word 2

uint32_t Actor() { return emu::Get<8>(kY); }

// The number goes in through X and the value comes back in the low byte of the scratch word, so
// both are overwritten.
uint8_t ReadVariable(uint32_t number) {
    emu::Put<16>(kX, number & 0xFF);
    BtlLoadScriptVariable();
    return dp::kScratchWord.Low().Get();
}

// A keeps its high byte. Y must still hold the actor, because the write routine takes the owner of
// an own variable from it.
void WriteVariable(uint32_t number, uint8_t value) {
    emu::Put<16>(kX, number & 0xFF);
    emu::Put<16>(kA, (emu::Get<16>(kA) & 0xFF00) | value);
    BtlActWriteScriptVariable();
}

// The script's target code in 0x020000B8 turned into the target mask there; with
// `unfiltered` the combatants that may not be targeted stay in. True: not empty.
bool PickScriptTargets(bool unfiltered) {
    emu::Put<16>(kA, dp::kTargetMask.Low().Get());
    // Carry hands `unfiltered` to the resolver, and the resolver's own carry is the answer read
    // back below.
    unfiltered ? emu::Sec() : emu::Clc();
    BtlResolveTargetCode();
    return emu::Carry();
}

// Y is the party member's offset, 0-6. The reset control bit is set even when the character number
// is refused; a number of 16 or more would write into the money.
void MarkCharacterLeft(uint32_t y) {
    wram::kResetControl.Set(wram::kResetControl.Get() | 0x08);
    const uint32_t n = wram::ForCombatant(wram::kCharacterByte, y).Get();
    if (n >= kSavedCharacterCount) {
        static bool said = false;
        btl::LogOnce(said, "a script named a character past the saved character bytes; nothing written");
        return;
    }
    const EmuByte saved{wram::kCharacterStatusCopy + n};
    // Bits 5-7 survive with bit 6 forced on; the party goes in at the bottom and the slot Y / 2 in
    // bits 3-4. Saved 0x85 with party 2 and Y = 4 gives 0xC0 | 2 | 0x10 = 0xD2.
    saved.Set(((saved.Get() | 0x40) & 0xE0) | wram::kCurrentParty.Get() | (y * 4));
}

void RunControlSubCommand(uint8_t sub, uint32_t y) {
    switch (sub) {
        case 1:
        case 5: {
            btl::PushStatus();
            PickScriptTargets(true);
            // Read only after the pick, which replaces the target code in this same word with the
            // mask.
            const uint16_t mask = dp::kTargetMask.Get();
            const uint16_t old = wram::kZeroDamageSet.Get();
            wram::kZeroDamageSet.Set(sub == 1 ? old | mask : old & ~mask);
            btl::PullStatus();
            break;
        }
        case 2: wram::kSlotIdMark.Set(kEndRequestEscape); break;
        case 3: MarkCharacterLeft(y); break;
        case 4: wram::kBattleTimeCounter.Set(0); break;
        case 6:
        case 7: {
            PickScriptTargets(false);
            // Only the high byte, the monsters, counts. Targets 0x0500 with 0x3F allowed leave
            // 0x3A after sub-command 7.
            const uint8_t monsters = dp::kTargetMask.Get() >> 8;
            const uint8_t old = wram::kAllowedMonsterHalf.Get();
            wram::kAllowedMonsterHalf.Set(sub == 6 ? old | monsters : old & ~monsters);
            break;
        }
        case 8:
            // An empty pick leaves the mark as it was; nothing here clears it.
            if (PickScriptTargets(false)) wram::ForCombatant(wram::kScriptTargetsFound, y).Set(0xFF);
            break;
        case 9: wram::kSlotIdMark.Set(kEndRequestScripted); break;
        case 10: break;
        case 11:
        case 12:
            BtlActAddStatusToAttack();
            // Set between building the attack and resolving it, so that the resolution sees the
            // flag.
            if (sub == 12) wram::kAttackFlags3.Set(wram::kAttackFlags3.Get() | 0x04);
            BtlActResolveAttackOnSelf();
            break;
        case 13: {
            const EmuByte mark{wram::kStatusWord2.address + 1 + y};
            mark.Set(mark.Get() | kTakenOutMark);
            break;
        }
        // Sub-command 0, which also stands in for numbers above 13.
        default: wram::ForCombatant(wram::kTimeCounter, y).Set(0); break;
    }
}

}  // namespace

extern "C" {

// X = number, A = value, Y = actor. Every number from 0x24 up lands on the same single byte of the
// actor.
void BtlActWriteScriptVariable() {
    const uint32_t number = emu::Get<8>(kX);
    const uint8_t value = emu::Get<8>(kA);
    if (number < kFirstOwnVariable) {
        EmuMapWrite8(wram::kBattleVariables + number, value);
    } else {
        wram::ForCombatant(wram::kCombatantVariable, Actor()).Set(value);
    }
}

// Request bit 7 adds instead of sets, and bit 6 then makes the amount negative; the low six bits
// are the amount. On a shared variable holding 10, 0xC5 adds -5 and stores 5, while 0x45 simply
// stores 5. Sums wrap at 8 bits.
void BtlActCommand46() {
    const uint32_t number = dp::kActionArgument.Get();
    const uint8_t v = ReadVariable(number);
    uint8_t request = dp::kTargetMask.Low().Get();
    const bool add = request & 0x80;
    if (!add) request &= ~0x40;
    request &= 0x7F;
    dp::kTargetMask.Low().Set(request);
    uint8_t d = request;
    if (d & 0x40) d = static_cast<uint8_t>(-(d & 0x3F));
    // Adding to one of the combatant's own variables adds one more: the carry of the
    // variable-number test takes part in the sum.
    const uint8_t extra = add && number >= kFirstOwnVariable ? 1 : 0;
    WriteVariable(number, static_cast<uint8_t>((add ? v : 0) + d + extra));
}

// The target word holds the variable number in its low byte and the bit index in its high byte.
void BtlActCommand47() {
    const uint32_t number = dp::kTargetMask.Low().Get();
    emu::Put<16>(kX, EmuByte{dp::kTargetMask.address + 1}.Get());
    BtlBitForIndex();
    const uint8_t mask = emu::Get<8>(kA);
    uint8_t v = ReadVariable(number);
    const EmuByte operation = dp::kActionArgument;
    // The operation is counted down in place and its sign tested: 0 becomes 0xFF and toggles the
    // bit, 1 goes negative on the second step and sets it, 2 stays positive and clears it.
    operation.Set(operation.Get() - 1);
    if (operation.Get() & 0x80) {
        v ^= mask;
    } else {
        operation.Set(operation.Get() - 1);
        v = (operation.Get() & 0x80) ? v | mask : v & ~mask;
    }
    WriteVariable(number, v);
}

void BtlActCommand48() {
    const uint8_t sub = dp::kActionArgument.Get();
    RunControlSubCommand(sub > 13 ? 0 : sub, Actor());
}

void BtlActAddStatusToAttack() {
    const uint32_t y = Actor();
    emu::Put<16>(kX, y);
    BtlActPrepareActionAttack();
    // A carry left by the preparation lifts the number to 0x100 or more, so the range test below
    // refuses it.
    const uint32_t bit = (emu::Carry() ? 0x100u : 0u) | dp::kTargetMask.Low().Get();
    if (bit < kStatusBitCount) {
        emu::Put<16>(kA, bit);
        emu::Clc();
        BtlBitNumberToMask();
        const EmuByte status{wram::kAttackStatusA.address + emu::Get<8>(kX)};
        status.Set(status.Get() | emu::Get<8>(kA));
    } else {
        static bool said = false;
        btl::LogOnce(said, "a script asked for a status bit past the attack's status words; none added");
    }
    // X held the status byte's index; both registers name the actor again for whoever resolves the
    // attack next. This and the command number are set even when no status was added.
    emu::Put<16>(kX, y);
    emu::Put<16>(kY, y);
    dp::kActionCommand.Set(kStatusOnSelfCommand);
}

}  // extern "C"
