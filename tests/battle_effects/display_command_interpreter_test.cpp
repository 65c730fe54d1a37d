// The display command interpreter: codes taken modulo 128 through the 27-entry table, the
// member effect flag commands, the action record step and the wait for damage numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/display_commands_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace display_command_interpreter_test {

using Interpreter = display_commands_fixture::DisplayCommandsTest;
using display_commands_fixture::kActionPointer;

constexpr uint32_t kMemberFlags = 0x0200618E;
constexpr uint32_t kNumberStates = 0x02007B12, kNumberSlotsActive = 0x020062ED;
constexpr uint32_t kNumberSet = 0x02007B10, kDamageTable = 0x02002BCE;
constexpr uint32_t kMonstersPresent = 0x0200201E, kMonstersDisplayed = 0x0200617E;

TEST_F(Interpreter, CodeSevenBitsChooseTheCommandAndCodesPastTheTableDoNothing) {
    // Code 0x86 is the attack step (bit 7 dropped): a step without a kind still clears the
    // animation slots and the alternate set copy and consumes its action record.
    SetB(0x020064B1 + 0x20, 0x33);
    SetB(0x0200EC90, 0x44);
    Run(0x86, 0x80);
    EXPECT_EQ(B(0x020064B1 + 0x20), 0);
    EXPECT_EQ(B(0x0200EC90), 0);
    EXPECT_EQ(W(kActionPointer), 0x2C6E + 16);
    SetW(kActionPointer, 0x2C6E);

    for (uint8_t code : {0x00, 0x04, 0x05, 0x08, 0x1B, 0x7F, 0x9B}) {
        SCOPED_TRACE(code);
        for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0x5A);
        Run(code, 1, 2, 3);
        EXPECT_EQ(frames, 0);
        for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), 0x5A);
        EXPECT_EQ(W(kActionPointer), 0x2C6E);
    }
}

TEST_F(Interpreter, ClearMemberFlagCommandsClearOnlyTheNamedMember) {
    for (uint8_t code : {14, 22, 23, 24, 25, 26}) {
        for (uint8_t member = 0; member < 6; ++member) {
            SCOPED_TRACE(testing::Message() << "code " << int(code) << " member " << int(member));
            for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0x5A);
            Run(code, member);
            for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), m == member ? 0 : 0x5A);
        }
    }
}

TEST_F(Interpreter, OnlyTheNextRecordCommandMovesTheActionPointerHere) {
    Run(7);
    Run(7);
    EXPECT_EQ(W(kActionPointer), 0x2C6E + 32);
    EXPECT_EQ(EmuGetA(), 0);

    // Commands 6, 9 and 21 step it at their end; none of the others moves it.
    for (uint8_t code : {0, 3, 4, 5, 8, 11, 12, 13, 14, 18, 19, 20, 22, 26}) {
        SCOPED_TRACE(int(code));
        SetW(kActionPointer, 0x2C6E);
        Run(code, 1);
        EXPECT_EQ(W(kActionPointer), 0x2C6E);
    }
}

TEST_F(Interpreter, DamageNumberWaitEndsOnTheFrameAllFourteenBytesAreClear) {
    Run(3);
    const int shown = frames - 1;  // the number tiles' upload; then one frame even with nothing to wait for
    EXPECT_GE(shown, 3);

    // Monster 5's number (figure state 9) and a slot run on for a few frames.
    static int clearAt;
    for (int last : {2, 5}) {
        SCOPED_TRACE(last);
        frames = 0;
        clearAt = shown + last;
        SetB(kNumberSet, 0);
        SetB(kMonstersPresent, 0x20);
        SetB(kMonstersDisplayed, 0x20);
        SetW(kDamageTable + 18, 7);
        SetB(kNumberSlotsActive + 3, 0x81);
        insideFrame = [] {
            if (frames == clearAt) SetB(kNumberStates + 9, 0);
            if (frames == clearAt - 1) SetB(kNumberSlotsActive + 3, 0);
        };
        Run(3);
        EXPECT_EQ(frames, shown + last);
    }
}

}  // namespace display_command_interpreter_test
