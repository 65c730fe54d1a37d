/*
 * Runs the battle menu's state queue against emulated work RAM: eight bytes at 0x02007B95, of
 * which BMenuRunState runs the first. A test plants a queue, makes a call and compares the queue,
 * the window modes and the bytes that the state writes. Many states ask for one window mode and
 * load a four-byte script such as 1, 5, 0, 0; state 1 then holds the menu until the window mode is
 * 0 and pops to the state behind it. The MenuStates tests call the routines directly, so a window
 * mode stays as written, while the MenuFrames tests drive whole frames in which the modes are
 * served between the states.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_state.h"

namespace battle_menu_states_test {

using menutest::MenuFrameDriver;
using menutest::MenuTest;
using Bytes = std::vector<uint8_t>;

// Head of the eight-byte state queue. The bytes at +8 and -1 lie just outside it and serve as
// guards.
constexpr uint32_t kStateByte = 0x02007B95;
constexpr uint32_t kWindowMode = 0x02007BC4;
// First of 92 bytes that state 4 either clears or keeps as a block.
constexpr uint32_t kRemembered = 0x020088E3;
// Bit 0x40 decides whether state 4 keeps the remembered cursors.
constexpr uint32_t kConfig = 0x02001D4E;
constexpr uint32_t kLastListKind = 0x0200EC8F;
constexpr uint32_t kCloseRequest = 0x02007B9E;
constexpr uint32_t kTurnMarker = 0x02006302;

class MenuStates : public MenuTest {};

// The script number is passed in the emulated register A, and the load leaves its count of copied
// bytes in Y.
void LoadScript(uint8_t n) {
    EmuSetA(n);
    BMenuLoadStateScript();
}

// A script replaces the first four bytes of the queue and no more, so a state queued from the
// fifth byte on survives a load. Script 1 over eight bytes of 0xAA gives 1, 50, 57, 8, then four
// times 0xAA.
TEST_F(MenuStates, ScriptWritesItsFourStatesAndLeavesTheRestOfTheQueue) {
    const struct {
        uint8_t script;
        Bytes states;
    } cases[] = {
        {0, {1, 5, 0, 0}},  {1, {1, 50, 57, 8}}, {2, {1, 10, 0, 0}}, {3, {1, 12, 0, 0}}, {4, {1, 14, 0, 0}},
        {5, {1, 16, 0, 0}}, {6, {1, 22, 0, 0}},  {7, {1, 27, 0, 0}}, {8, {1, 10, 0, 0}}, {9, {1, 30, 0, 0}},
        {10, {1, 33, 0, 0}}, {11, {1, 36, 0, 0}}, {12, {1, 39, 0, 0}}, {13, {1, 42, 0, 0}}, {14, {1, 45, 0, 0}},
        {15, {1, 48, 0, 0}}, {16, {1, 55, 0, 0}}, {17, {1, 0, 0, 0}},  {18, {1, 65, 0, 0}},
    };
    for (const auto& c : cases) {
        SetStateQueue({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
        SetB(kStateByte + 8, 0x5A);  // the byte after the queue
        SetB(kStateByte - 1, 0x5A);
        LoadScript(c.script);
        Bytes expected = c.states;
        expected.insert(expected.end(), 4, 0xAA);
        EXPECT_EQ(StateQueue(), expected) << "script " << int(c.script);
        EXPECT_EQ(B(kStateByte + 8), 0x5A);
        EXPECT_EQ(B(kStateByte - 1), 0x5A);
        EXPECT_EQ(EmuGetY(), 4);
    }
}

// Valid numbers run from 0 to 18. 19 is the first one past them and 0xFF the largest byte; both
// must leave the whole queue as it was, head included.
TEST_F(MenuStates, AScriptNumberPastTheTableLoadsNothing) {
    SetStateQueue({64, 3, 3, 3, 3, 3, 3, 3});
    LoadScript(19);
    LoadScript(0xFF);
    EXPECT_EQ(StateQueue(), (Bytes{64, 3, 3, 3, 3, 3, 3, 3}));
}

// The copy of a script starts at the zero word. Should that word not be 0, the script still
// fills the head of the queue and nothing else of work RAM changes (from 4 up the copy
// would otherwise run Y round through 64 K of work RAM, reading far past the table); the
// first time says so on one line.
TEST_F(MenuStates, ANonZeroZeroWordStillLoadsTheScriptAtTheHeadAndTouchesNothingElse) {
    constexpr uint32_t kZeroWord = 0x02000000;
    // The message comes once per process, not once per test run. When the test is repeated in the
    // same process, the second run must find stderr empty.
    static bool firstInThisProcess = true;
    // One capture spans all six words, so the exact comparison below also proves that six loads
    // print a single line.
    testing::internal::CaptureStderr();
    for (uint32_t word : {1u, 3u, 4u, 5u, 0x8000u, 0xFFFFu}) {
        SetStateQueue({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA});
        SetW(kZeroWord, word);
        // The snapshot is taken after the zero word is planted, so it includes that word. Only the
        // script's four bytes are then patched in, at offset 0x7B95, and every other byte has to
        // match.
        std::vector<uint8_t> expected(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        const uint8_t script5[] = {1, 16, 0, 0};
        std::memcpy(&expected[kStateByte - 0x02000000], script5, sizeof script5);
        LoadScript(5);
        EXPECT_EQ(StateQueue(), (Bytes{1, 16, 0, 0, 0xAA, 0xAA, 0xAA, 0xAA})) << "zero word " << word;
        EXPECT_EQ(std::memcmp(expected.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0) << "zero word " << word;
        EXPECT_EQ(EmuGetY(), 4);
    }
    SetW(kZeroWord, 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, firstInThisProcess
                       ? "[battle] battle menu: the zero word 0x2000000 is not 0; scripts load at the queue's head\n"
                       : "");
    firstInThisProcess = false;
}

// The first pop takes 11 off the front and also loses 18, because the last byte is cleared before
// the others move up. That leaves 12 to 17, which six more pops use up.
TEST_F(MenuStates, SevenPopsOfAFullQueueLeaveEightZerosAndEachAnswersAZero) {
    SetStateQueue({11, 12, 13, 14, 15, 16, 17, 18});
    BMenuPopState();
    EXPECT_EQ(StateQueue(), (Bytes{12, 13, 14, 15, 16, 17, 0, 0}));  // the last byte is cleared first
    for (int i = 0; i < 6; ++i) {
        // A is filled with 0x77 so that the 0 read afterwards must come from the pop itself.
        EmuSetA(0x77);
        BMenuPopState();
        EXPECT_EQ(EmuGetA() & 0xFF, 0);
    }
    EXPECT_EQ(StateQueue(), Bytes(8, 0));
}

// The flag depends on the state that arrives at the head, not on the one popped. Of the states
// tried, 14 and 27 set it. 142 and 155 are the same two numbers plus 128 and must clear it, so the
// comparison takes the whole byte.
TEST_F(MenuStates, CaptionFlagFollowsEveryPop) {
    const struct {
        uint8_t next;
        uint8_t flag;
    } cases[] = {{14, 1}, {27, 1}, {0, 0}, {10, 0}, {13, 0}, {28, 0}, {142, 0}, {155, 0}};
    for (const auto& c : cases) {
        // Starts from the opposite value, so the pop has to write the flag in both directions.
        BMenuListCaptionFlag = c.flag ? 0 : 1;
        SetStateQueue({2, c.next});
        BMenuPopState();
        EXPECT_EQ(BMenuListCaptionFlag, c.flag) << "state " << int(c.next);
    }
}

// A state that does nothing leaves all of work RAM. States 128 and up
// are not the states 0-65 that their doubled byte would name.
TEST_F(MenuStates, IdleStatesAndBytesAbove65DoNothing) {
    // Doubled within a byte, 129 would become 2 and pass for state 1, 133 would pass for state 5
    // and 193 for state 65.
    for (uint8_t state : {0, 3, 17, 66, 127, 128, 129, 130, 133, 193, 255}) {
        SetStateQueue({state, 18, 4, 15});
        // Non-zero marks in the first and last of the 92 remembered bytes, which would show up a
        // clearing like that of state 4.
        SetB(kRemembered, 0x33);
        SetB(0x020088E3 + 91, 0x44);
        std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        BMenuRunState();
        EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0) << "state " << int(state);
    }
}

// State 1 changes nothing while the window mode is not 0. Once it is 0 the call pops and ends
// there, so 18 is only at the head; the next call runs it, which asks for mode 8 and writes 1, 5,
// 0, 0 over the head.
TEST_F(MenuStates, WaitStatePopsOnlyWithAnIdleWindowModeQueueAndTheNextStateRunsAFrameLater) {
    SetStateQueue({1, 18, 5});
    SetB(kWindowMode, 3);
    BMenuRunState();
    EXPECT_EQ(StateQueue(), (Bytes{1, 18, 5, 0, 0, 0, 0, 0}));

    SetB(kWindowMode, 0);
    BMenuRunState();
    EXPECT_EQ(StateQueue(), (Bytes{18, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kWindowMode), 0);  // state 18 has not run yet

    BMenuRunState();
    EXPECT_EQ(B(kWindowMode), 8);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
}

// State 2 pops and returns, leaving 60 for the next call. State 60 then loads 1, 0, 0, 0, so the
// menu goes idle once its mode has been served.
TEST_F(MenuStates, PopStateTwoRunsTheNextStateTheFrameAfter) {
    SetStateQueue({2, 60});
    BMenuRunState();
    EXPECT_EQ(StateQueue()[0], 60);
    EXPECT_EQ(B(kWindowMode), 0);
    BMenuRunState();
    EXPECT_EQ(B(kWindowMode), 40);
    EXPECT_EQ(StateQueue(), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
}

// The steps that only write one window mode and load one script.
TEST_F(MenuStates, ModeAndScriptStatesQueueTheirModeAndTheirScript) {
    const struct {
        uint8_t state, mode;
        Bytes next;
    } cases[] = {
        {18, 8, {1, 5}},   {19, 10, {1, 10}}, {20, 12, {1, 5}},  {21, 14, {1, 14}}, {26, 18, {1, 5}},
        {29, 20, {1, 5}},  {32, 22, {1, 5}},  {34, 23, {1, 36}}, {35, 24, {1, 5}},  {37, 25, {1, 39}},
        {38, 26, {1, 5}},  {41, 28, {1, 5}},  {44, 30, {1, 5}},  {47, 33, {1, 5}},  {51, 6, {1, 5}},
        {53, 37, {1, 55}}, {54, 38, {1, 5}},  {59, 39, {1, 0}},  {60, 40, {1, 0}},  {63, 43, {1, 65}},
    };
    for (const auto& c : cases) {
        // The four 9s lie beyond the reach of a script and must still be there afterwards.
        SetStateQueue({c.state, 0, 0, 0, 9, 9, 9, 9});
        SetB(kWindowMode, 0);
        // Of the states in the table, only 53 clears this byte.
        SetB(0x02007B55, 0x66);
        BMenuRunState();
        EXPECT_EQ(B(kWindowMode), c.mode) << "state " << int(c.state);
        // The table gives two states; zeros pad them to the script's four bytes and the untouched
        // 9s follow. State 18 thus expects 1, 5, 0, 0, 9, 9, 9, 9.
        Bytes expected = c.next;
        expected.resize(4, 0);
        expected.insert(expected.end(), 4, 9);
        EXPECT_EQ(StateQueue(), expected) << "state " << int(c.state);
        EXPECT_EQ(B(0x02007B55), c.state == 53 ? 0 : 0x66) << "state " << int(c.state);
    }
}

TEST_F(MenuStates, CommandMenuSetUpClearsTheRememberedCursorsUnlessTheConfigurationKeepsThem) {
    for (bool keep : {false, true}) {
        for (uint32_t i = 0; i < 92; ++i) SetB(kRemembered + i, 0x10 + i);
        SetB(kRemembered - 1, 0xEE);
        SetB(kRemembered + 92, 0xEE);
        // 0xBF is every bit except 0x40, so no other bit of the byte may keep the cursors.
        SetB(kConfig, keep ? 0x40 : 0xBF);
        SetStateQueue({4});
        // Starts with no window modes, so the three found afterwards are the ones state 4 queued,
        // in the order they will be served.
        SetWindowModes({});
        BMenuRunState();
        for (uint32_t i = 0; i < 92; ++i) ASSERT_EQ(B(kRemembered + i), keep ? 0x10 + i : 0) << i;
        EXPECT_EQ(B(kRemembered - 1), 0xEE);
        EXPECT_EQ(B(kRemembered + 92), 0xEE);
        EXPECT_EQ(B(kTurnMarker), 1);
        EXPECT_EQ(WindowModes(), (Bytes{41, 3, 31}));
        EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
    }
}

// The kind only picks the state behind the wait, 10 for kind 0 and 14 for kind 1. Window mode 44
// is the same for both.
TEST_F(MenuStates, ReopeningTheLastListLoadsTheScriptOfItsKind) {
    const struct {
        uint8_t kind;
        Bytes next;
    } cases[] = {{0, {1, 10, 0, 0}}, {1, {1, 14, 0, 0}}};
    for (const auto& c : cases) {
        SetB(kLastListKind, c.kind);
        SetStateQueue({64});
        BMenuRunState();
        EXPECT_EQ(B(kWindowMode), 44);
        Bytes expected = c.next;
        expected.resize(8, 0);
        EXPECT_EQ(StateQueue(), expected) << "kind " << int(c.kind);
    }
}

// State 65 follows the list window's closing (state 63, script 18): it enters target
// selection so that backing out goes to 64, the reopening of the list.
TEST_F(MenuStates, State65EntersTargetSelectionThatReturnsToTheReopenedList) {
    constexpr uint32_t kReturnState = 0x02007A56, kTargetKind = 0x02007A57, kPartyTargets = 0x02007B50;
    SetStateQueue({65, 9, 9, 9});
    SetW(0x0200629D, 2);        // the acting member's slot
    SetB(kTargetKind, 0x80);    // the acting member alone
    SetB(kReturnState, 0xEE);
    BMenuRunState();
    EXPECT_EQ(B(kReturnState), 64);
    // Only the head is overwritten, with 56. No script is loaded, so the 9s stay.
    EXPECT_EQ(StateQueue(), (Bytes{56, 9, 9, 9, 0, 0, 0, 0}));
    // One bit per party slot: slot 2 gives 1 << 2 = 0x04.
    EXPECT_EQ(B(kPartyTargets), 0x04);
}

// The queue starts with a 0 at its head, so entering one of these states must itself store the
// number that the next run will read there.
TEST_F(MenuStates, EntryBufferStatesWriteTheirOwnNumberFirst) {
    for (uint8_t state : {43, 46}) {
        SetStateQueue({0});
        BMenuEnterState(state);
        EXPECT_EQ(B(kStateByte), state);
    }
}

// Driven frames: a ready member gets a menu, and a closed menu ends idle.
class MenuFrames : public MenuTest {
protected:
    // 0xFF takes a slot out of line. A 0 means ready, so without this a slot the test did not
    // choose could open a menu.
    void SetUp() override {
        MenuTest::SetUp();
        for (uint32_t s = 0; s < 4; ++s) SetB(0x02004001 + s, 0xFF);
    }
    MenuFrameDriver driver;
};

TEST_F(MenuFrames, AReadySlotOpensTheCommandMenu) {
    SetB(0x02004001 + 2, 0);
    driver.RunFrame();  // the member-menu start at the end of the frame
    EXPECT_EQ(W(0x0200629D), 2);
    ASSERT_TRUE(driver.RunUntilState(5));
    driver.RunFrames(2);
    // State 5 is held for further frames yet appears once, so the driver lists a state again only
    // after another has run.
    EXPECT_EQ(driver.StatesRun(), (Bytes{0, 1, 4, 1, 5}));
    EXPECT_EQ(driver.ModesServed(), (Bytes{41, 3, 31}));
    EXPECT_EQ(B(kWindowMode), 0);
    EXPECT_EQ(B(0x02007B6B), 0);  // the wait after mode 3 ended the list-window flag
    EXPECT_EQ(B(0x0200648B), 2);  // list layout, no alternate list
    EXPECT_EQ(B(kTurnMarker), 1);
}

// State 15 asks for mode 5, and 16 follows once the wait ends. Mode 34 puts the slot's ready byte
// to 0xFF, which also keeps the remaining frames from opening the menu again, so the queue ends as
// eight zeros.
TEST_F(MenuFrames, ClosingRunsModesFiveFortyTwoAndThirtyFourAndEndsIdle) {
    SetW(0x0200629D, 1);
    SetB(0x02004001 + 1, 0);  // the slot's ready byte: its command has been given
    SetB(kTurnMarker, 1);
    SetB(kCloseRequest, 1);
    SetB(0x02002F41, 1);
    SetB(0x02007B9D, 1);  // the menu is open
    SetStateQueue({15});
    driver.RunFrames(12);
    EXPECT_EQ(driver.StatesRun(), (Bytes{15, 1, 16, 1, 0}));
    EXPECT_EQ(driver.ModesServed(), (Bytes{5, 42, 34}));
    EXPECT_EQ(B(kCloseRequest), 0);
    EXPECT_EQ(B(kTurnMarker), 0);
    EXPECT_EQ(B(0x02004001 + 1), 0xFF);
    EXPECT_EQ(B(0x02002F41), 0);
    EXPECT_EQ(B(0x02007B9D), 0);
    EXPECT_EQ(B(kWindowMode), 0);
    EXPECT_EQ(StateQueue(), Bytes(8, 0));
}

}  // namespace battle_menu_states_test
