// The monster scripts' commands 46 to 48: script variables, their bits, and the battle
// control sub-commands, run through the command loop.
#include <gtest/gtest.h>

#include <cstdint>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/command_handlers.h"
#include "game/battle/monsters.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace battletest::script_commands_test {
namespace {

// Runs the script commands against a sandboxed work RAM and compares the bytes they leave there.
// RunCommand takes the command number, the actor's index and the command's arguments, while the
// target code and status routines are also called directly with their inputs in registers and at
// kMask. Loops call Fresh() so that one case cannot feed the next; the straight-line tests instead
// let state build up from one command to the next.
constexpr uint32_t kArgument = 0x020000B6, kMask = 0x020000B8, kCommand = 0x020000B5;
constexpr uint32_t kBattleVariables = 0x02003EB0, kOwnVariable = 0x02003DAC;
constexpr uint32_t kZeroDamage = 0x02003A3C, kEndRequest = 0x02003A6E, kMonsterHalf = 0x02002F46;
constexpr uint32_t kFound = 0x02003AC9, kSavedCharacters = 0x02001850, kCharacter = 0x02003ED9;

class ScriptCommands : public ActionTest {
protected:
    // The mask that the target code gives for actor y.
    static uint16_t TargetsOf(uint8_t code, uint32_t y, bool unfiltered) {
        // The routine leaves its answer in kMask, so the old mask is put back and a test can ask
        // for targets between two commands without disturbing them.
        const uint16_t saved = W(kMask);
        EmuSetA(code);
        EmuSetY(y);
        // Carry chooses the kind of mask: set for unfiltered, clear for filtered.
        unfiltered ? emu::Sec() : emu::Clc();
        BtlResolveTargetCode();
        const uint16_t mask = W(kMask);
        SetW(kMask, saved);
        return mask;
    }
};

TEST_F(ScriptCommands, Command46SetsOrAddsToAVariable) {
    struct Case {
        // Bit 7 of the request chooses adding over setting, and the amount sits below bit 6. For
        // example 0xC5 on 10 gives 10 - 5 = 5, and 0x8A on 250 gives 260, which is kept as 4.
        uint8_t number, old, request, want;
    } const cases[] = {
        {0x03, 10, 0x45, 5},    // set: bit 6 is ignored
        {0x03, 10, 0xC5, 5},    // add with bit 6 subtracts
        {0x03, 10, 0x85, 15},   // add
        {0x24, 10, 0x85, 16},   // the actor's own variable: one more
        {0x7F, 10, 0x85, 16},   // every number from 0x24 up is the actor's own
        {0x30, 10, 0x05, 5},    // set mode never adds the one
        {0x03, 250, 0x8A, 4},   // 8-bit sum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variable " << int(c.number) << " request " << int(c.request));
        Fresh();
        const uint32_t place = c.number < 0x24 ? kBattleVariables + c.number : kOwnVariable + 12;
        SetB(place, c.old);
        RunCommand(46, 12, c.number, c.request);
        EXPECT_EQ(B(place), c.want);
        EXPECT_EQ(B(kMask) & 0x80, 0);
    }
}

TEST_F(ScriptCommands, Command47TogglesSetsOrClearsABit) {
    struct Case {
        // The operation byte is counted down, and left is what remains. If one step leaves bit 7
        // set the bit is toggled (0 to 0xFF, 0x81 to 0x80), if a second step does it is set (1 to
        // 0xFF), otherwise it is cleared (2 to 0x00, 0x80 to 0x7E).
        uint8_t operation, old, want, left;
    } const cases[] = {
        {0, 0x0F, 0x0B, 0xFF}, {0, 0x00, 0x04, 0xFF}, {0x81, 0x00, 0x04, 0x80},
        {1, 0x00, 0x04, 0xFF}, {1, 0x04, 0x04, 0xFF}, {2, 0xFF, 0xFB, 0x00}, {0x80, 0xFF, 0xFB, 0x7E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "operation " << int(c.operation) << " old " << int(c.old));
        Fresh();
        SetB(kBattleVariables + 7, c.old);
        // Variable 7, bit 2: the mask is 0x04, so a toggle turns 0x0F into 0x0B.
        RunCommand(47, 8, c.operation, 7, 2);
        EXPECT_EQ(B(kBattleVariables + 7), c.want);
        EXPECT_EQ(B(kArgument), c.left);
    }
    // The actor's own variable.
    Fresh();
    SetB(kOwnVariable + 8, 0);
    RunCommand(47, 8, 1, 0x40, 7);
    EXPECT_EQ(B(kOwnVariable + 8), 0x80);
}

TEST_F(ScriptCommands, Command48ChangesTheBattle) {
    SetW(0x02003DC0 + 6, 0x1234);
    RunCommand(48, 6, 0, 0);
    EXPECT_EQ(W(0x02003DC0 + 6), 0);
    SetW(0x02003DC0 + 6, 0x1234);
    RunCommand(48, 6, 14, 0);  // above 13: as 0
    EXPECT_EQ(W(0x02003DC0 + 6), 0);

    RunCommand(48, 10, 2, 0);
    EXPECT_EQ(B(kEndRequest), 8);
    RunCommand(48, 10, 9, 0);
    // Sub-command 9 adds 0x02 to the 8 left by sub-command 2, so this value depends on both runs
    // and their shared memory.
    EXPECT_EQ(B(kEndRequest), 0x0A);

    SetW(0x02003A44, 0xFFFF);
    RunCommand(48, 10, 4, 0);
    EXPECT_EQ(W(0x02003A44), 0);

    SetB(0x02003EF9 + 10, 0x01);
    RunCommand(48, 10, 13, 0);
    EXPECT_EQ(B(0x02003EF9 + 10), 0x21);

    // The first run settles whatever the command loop itself writes, so that the second can be
    // compared over the whole of work RAM.
    RunCommand(48, 10, 10, 0);
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    RunCommand(48, 10, 10, 0);  // sub-command 10 changes nothing
    EXPECT_EQ(std::vector<uint8_t>(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize), before);
}

TEST_F(ScriptCommands, ACharacterLeavingMarksItsSavedByteOnly) {
    SetB(0x02001CF5, 2);
    SetB(0x02001EDF, 0);
    SetB(kCharacter + 4, 5);
    SetB(kSavedCharacters + 5, 0x9F);
    RunCommand(48, 4, 3, 0);
    EXPECT_EQ(B(0x02001EDF), 0x08);
    // The low bits are rebuilt from the active party and the actor: party 2 in bits 0-2, and slot
    // 4 / 2 = 2 in bits 3-4, which is 16. The old 0x9F held party 7 and slot 3, so neither field
    // may survive.
    EXPECT_EQ(B(kSavedCharacters + 5), 0xC0 | 2 | 16);

    // A character number past the saved bytes would reach the party's money.
    for (const uint8_t n : {16, 0xFF}) {
        Fresh();
        SetB(kCharacter + 4, n);
        // The byte for number 16 would be 0x02001850 + 16, the low byte of this word, so a missing
        // range check would show here.
        SetW(0x02001860, 0x5678);
        SetB(0x02001850 + 15, 0x11);
        RunCommand(48, 4, 3, 0);
        EXPECT_EQ(W(0x02001860), 0x5678) << int(n);
        EXPECT_EQ(B(0x02001850 + 15), 0x11);
        EXPECT_EQ(B(0x02001EDF) & 0x08, 0x08);
    }
}

TEST_F(ScriptCommands, TargetCodesChangeTheBattleWideSets) {
    for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
    constexpr uint8_t kCode = 0x00;
    const uint16_t unfiltered = TargetsOf(kCode, 10, true);
    const uint16_t filtered = TargetsOf(kCode, 10, false);
    // With an empty mask the add and remove checks below would pass without proving anything.
    ASSERT_NE(unfiltered, 0);

    SetW(kZeroDamage, 0x8000);
    RunCommand(48, 10, 1, kCode);
    // Sub-commands 1 and 5 use the unfiltered mask. The planted bit 15 lies outside it and must
    // survive both.
    EXPECT_EQ(W(kZeroDamage), 0x8000 | unfiltered);
    RunCommand(48, 10, 5, kCode);
    EXPECT_EQ(W(kZeroDamage), 0x8000);

    SetB(kMonsterHalf, 0x80);
    RunCommand(48, 10, 6, kCode);
    // Sub-commands 6 and 7 take the filtered mask, and of it just the upper byte, which is the
    // monsters' half.
    EXPECT_EQ(B(kMonsterHalf), 0x80 | (filtered >> 8));
    RunCommand(48, 10, 7, kCode);
    EXPECT_EQ(B(kMonsterHalf), 0x80 & ~(filtered >> 8));

    SetB(kFound + 10, 0x12);
    RunCommand(48, 10, 8, kCode);
    EXPECT_EQ(B(kFound + 10), filtered ? 0xFF : 0x12);
    // Nobody left to target: the byte stays.
    for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {.present = false});
    // The check makes sense only if the code really finds nobody, so that is measured first.
    if (TargetsOf(kCode, 10, false) == 0) {
        SetB(kFound + 10, 0x12);
        RunCommand(48, 10, 8, kCode);
        EXPECT_EQ(B(kFound + 10), 0x12);
    }
}

TEST_F(ScriptCommands, AStatusIsAddedOnlyByItsBitNumber) {
    auto statusWords = [] { return std::vector<uint16_t>{static_cast<uint16_t>(W(0x020011AA)), static_cast<uint16_t>(W(0x020011AC))}; };
    SetB(0x02003A7C, 2);
    SetB(kMask, 40);  // past the status words: nothing added
    EmuSetY(8);
    BtlActAddStatusToAttack();
    const std::vector<uint16_t> base = statusWords();
    EXPECT_EQ(EmuGetX(), 8);
    EXPECT_EQ(B(kCommand), 0x12);
    // These bytes follow the two status words directly. A number past 31 used as a bit offset
    // would land among them: 40 would mean byte 5, 0x020011AF.
    const uint8_t levelAndMore[4] = {B(0x020011AE), B(0x020011AF), B(0x020011B0), B(0x020011B1)};
    for (const uint8_t bit : {0, 9, 31}) {
        SetB(kMask, bit);
        EmuSetY(8);
        BtlActAddStatusToAttack();
        std::vector<uint16_t> want = base;
        // Bit 31 becomes bit 15 of the second word, bit 9 becomes 0x0200 in the first. Starting
        // from base each time also shows that a bit added by the previous call does not linger.
        want[bit / 16] |= 1u << (bit % 16);
        EXPECT_EQ(statusWords(), want) << int(bit);
    }
    SetB(kMask, 0xFF);
    EmuSetY(8);
    BtlActAddStatusToAttack();
    EXPECT_EQ(statusWords(), base);
    EXPECT_EQ(B(0x020011AE), levelAndMore[0]);
    EXPECT_EQ(B(0x020011AF), levelAndMore[1]);
    EXPECT_EQ(B(0x020011B0), levelAndMore[2]);
    EXPECT_EQ(B(0x020011B1), levelAndMore[3]);
}

}  // namespace
}  // namespace battletest::script_commands_test
