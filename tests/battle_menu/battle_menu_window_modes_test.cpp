/*
 * Checks the queue of window modes, sixteen bytes at 0x02007BC4, by planting modes and calling
 * BMenuRunWindowMode. A call serves the head only, and a mode that is done pops itself so that the
 * next one runs on a later call. A mode that needs its result sent ends by putting wait mode 1 or
 * 2 in its own place, and that wait pops when the strip and exchange requests are both 0. While
 * the transfer flag is set, a call changes nothing at all. Mode 34 closes a member's menu and sets
 * the ready bytes, popping before its redraw because the redraw runs a frame of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_menu/menu_frame_driver.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace battle_menu_window_modes_test {

using menutest::MenuTest;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kModes = 0x02007BC4;
constexpr uint32_t kTransferFlag = 0x02007B8E;
// The endings count both bytes up by one, and wait modes 1 and 2 hold the queue until both are 0.
constexpr uint32_t kStripRequest = 0x02007BA5, kExchangeRequest = 0x02007BB1;
constexpr uint32_t kTripleStep = 0x02007B58;
constexpr uint32_t kListWindowFlag = 0x02007B6B;
// Cleared by each call that is not held back by a transfer, even when the head has no work.
constexpr uint32_t kOrder = 0x02000010;
constexpr uint32_t kTileSet = 0x0200648B;
constexpr uint32_t kActing = 0x0200629D;
constexpr uint32_t kReady = 0x02004001;
// Read by mode 34 to choose what happens to the ready bytes, then cleared.
constexpr uint32_t kPassFlag = 0x02007B9F;

class WindowModeQueue : public MenuTest {
protected:
    Bytes Ready() {
        Bytes out;
        for (uint32_t s = 0; s < 4; ++s) out.push_back(B(kReady + s));
        return out;
    }
    void SetReady(const Bytes& bytes) {
        for (uint32_t s = 0; s < 4; ++s) SetB(kReady + s, bytes[s]);
    }
};

TEST_F(WindowModeQueue, HeadsWithoutWorkStayAndChangeNothingButTheOrderWord) {
    for (uint8_t mode : {0, 15, 35, 36, 45, 0x80, 0xFF}) {
        SetWindowModes({mode, 7, 8});
        SetW(kOrder, 0x1234);
        std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        BMenuRunWindowMode();
        EXPECT_EQ(W(kOrder), 0) << "mode " << int(mode);
        // The cleared order word is put back first, so the comparison covers all the rest of work
        // RAM.
        SetW(kOrder, 0x1234);
        EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0) << "mode " << int(mode);
    }
}

TEST_F(WindowModeQueue, NothingRunsWhileAWindowImageIsSent) {
    for (uint8_t mode : {1, 2, 16, 34, 41}) {
        SetWindowModes({mode, 9});
        SetB(kTransferFlag, 1);
        // The order word and the list-window flag hold values that a served head would disturb: a
        // call clears the first and mode 1 the second. Both must survive.
        SetW(kOrder, 0x1234);
        SetB(kListWindowFlag, 1);
        std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        BMenuRunWindowMode();
        EXPECT_EQ(std::memcmp(before.data(), EmuMemory::WorkRam(), kEmuWorkRamSize), 0) << "mode " << int(mode);
    }
}

TEST_F(WindowModeQueue, WaitModesPopOnceBothStepsAreDone) {
    for (uint8_t mode : {1, 2}) {
        SetWindowModes({mode, 31});
        SetB(kListWindowFlag, 1);
        // Each pair leaves at least one request pending, so neither request alone may release the
        // queue.
        for (auto [strip, exchange] : {std::pair{1, 1}, {1, 0}, {0, 1}}) {
            SetB(kStripRequest, strip);
            SetB(kExchangeRequest, exchange);
            BMenuRunWindowMode();
            EXPECT_EQ(WindowModes(), (Bytes{mode, 31}));
            EXPECT_EQ(B(kListWindowFlag), 1);
        }
        SetB(kStripRequest, 0);
        SetB(kExchangeRequest, 0);
        BMenuRunWindowMode();
        EXPECT_EQ(WindowModes(), (Bytes{31}));
        // This is where the two waits differ: mode 1 also ends the list-window flag, while mode 2
        // leaves it set.
        EXPECT_EQ(B(kListWindowFlag), mode == 1 ? 0 : 1) << "mode " << int(mode);
    }
}

TEST_F(WindowModeQueue, APopMovesTheWholeQueueAndClearsItsLastEntry) {
    // The entries are 20 to 35. Clearing the last one loses 35, then 21 to 34 move into entries 0
    // to 13 and the cleared 0 into entry 14.
    for (uint32_t i = 0; i < 16; ++i) SetB(kModes + i, 20 + i);
    SetB(kModes + 16, 0x99);
    BMenuPopWindowMode();
    // The last entry is cleared before the move, so a full queue loses its last mode.
    for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(B(kModes + i), 21 + i);
    EXPECT_EQ(B(kModes + 14), 0);
    EXPECT_EQ(B(kModes + 15), 0);
    EXPECT_EQ(B(kModes + 16), 0x99);
    // X ends as the number of entries moved, 15 for a queue of sixteen.
    EXPECT_EQ(EmuGetX(), 15);

    SetWindowModes({16, 5, 42});  // mode 16 is a plain pop
    BMenuRunWindowMode();
    EXPECT_EQ(WindowModes(), (Bytes{5, 42}));
}

// An ending overwrites the head without popping, so 31 and 42 keep their places behind the wait.
// With 3 at the head, BMenuRequestStepsAndWait leaves 2, 31, 42.
TEST_F(WindowModeQueue, EndingsReplaceTheHeadWithTheirWaitMode) {
    const struct {
        void (*ending)();
        uint8_t wait;
        uint8_t transfers;
    } cases[] = {{BMenuRequestStepsAndWait, 2, 0}, {BMenuRequestStepsAndRelease, 1, 0}, {BMenuRequestTransferAndSteps, 1, 1}};
    for (const auto& c : cases) {
        SetWindowModes({3, 31, 42});
        SetB(kTripleStep, 1);
        SetB(kStripRequest, 4);
        // The requests are counted up, not set: 4 becomes 5, and 0xFF wraps to 0 within its byte.
        SetB(kExchangeRequest, 0xFF);
        SetB(kTransferFlag, 0);
        c.ending();
        EXPECT_EQ(WindowModes(), (Bytes{c.wait, 31, 42}));
        EXPECT_EQ(B(kTripleStep), 0);
        EXPECT_EQ(B(kStripRequest), 5);
        EXPECT_EQ(B(kExchangeRequest), 0);
        EXPECT_EQ(B(kTransferFlag), c.transfers);
    }
}

// The acting slot's alternate byte decides first and gives set 3 whatever the other byte says.
// Without it, the byte at 0x02002F2E chooses between set 1 and set 2.
TEST_F(WindowModeQueue, CommandTileSetFollowsTheLayout) {
    const struct {
        uint8_t alternate, cross, set;
    } cases[] = {{1, 1, 3}, {1, 0, 3}, {0, 1, 1}, {0, 0, 2}};
    for (const auto& c : cases) {
        SetW(kActing, 3);
        SetB(0x0200629F + 3, c.alternate);
        SetB(0x0200629F + 2, 1);  // another slot's byte does not count
        SetB(0x02002F2E, c.cross);
        SetWindowModes({41, 3, 31});
        BMenuRunWindowMode();
        EXPECT_EQ(B(kTileSet), c.set) << int(c.alternate) << int(c.cross);
        EXPECT_EQ(WindowModes(), (Bytes{3, 31}));
    }
    SetWindowModes({42, 34});
    BMenuRunWindowMode();
    EXPECT_EQ(B(kTileSet), 2);
    EXPECT_EQ(WindowModes(), (Bytes{34}));
}

// The acting slot is 2. Pass flag 0 takes it out of line, so its 3 becomes 0xFF. With 1 or 7 the 3
// becomes 4 and the two zeros stay 0. With 2 the slots in line count up and one of them is made
// ready: 3, 0xFF, 5, 5 becomes 4, 0xFF, 6, 0. A slot at 0xFF keeps that value in each case.
TEST_F(WindowModeQueue, EndOfAMemberMenuSetsTheReadyBytes) {
    const struct {
        uint8_t pass;
        Bytes before, after;
    } cases[] = {
        {0, {0, 0, 3, 0xFF}, {0, 0, 0xFF, 0xFF}},
        {1, {0, 0, 3, 0xFF}, {0, 0, 4, 0xFF}},
        {7, {0, 0, 3, 0xFF}, {0, 0, 4, 0xFF}},
        {2, {3, 0xFF, 5, 5}, {4, 0xFF, 6, 0}},
        {2, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {2, {0xFE, 1, 0xFF, 0xFF}, {0xFF, 0, 0xFF, 0xFF}},  // 0xFE ages out of line
        {0, {0, 0, 0xFF, 0}, {0, 0, 0xFF, 0}},              // a slot out of line stays out
    };
    for (const auto& c : cases) {
        SetW(kActing, 2);
        SetReady(c.before);
        SetB(kPassFlag, c.pass);
        SetB(0x02002F41, 1);
        SetB(0x02007B9D, 1);
        // Mode 16 would pop at once if it were served, so finding it still queued shows that a
        // call stops after one mode.
        SetWindowModes({34, 16});
        BMenuRunWindowMode();
        EXPECT_EQ(Ready(), c.after) << "pass flag " << int(c.pass);
        EXPECT_EQ(B(0x02002F41), 0);
        EXPECT_EQ(B(0x02007B9D), 0);
        EXPECT_EQ(B(kPassFlag), 0);
        EXPECT_EQ(WindowModes(), (Bytes{16}));
    }
}

// The redraw runs a whole battle frame; the queue has moved on before it does.
uint8_t headAtRedraw = 0xEE;
// Called at the end of an emulated frame, it records the mode at the head at that moment. The
// starting value 0xEE remains if no frame ended.
int SeeHead() {
    headAtRedraw = EmuMapRead8(kModes);
    return 1;
}

TEST_F(WindowModeQueue, EndOfAMemberMenuPopsBeforeTheRedraw) {
    // A roster the name list does not show yet: the redraw waits a frame.
    EmuMapWrite8(0x0200200D, 0x21);
    EmuMapWrite8(0x0200E9C4, 1);  // the battle logic held
    EmuEndFrameHook = &SeeHead;
    SetWindowModes({34, 5});
    SetReady({0xFF, 0xFF, 0xFF, 0xFF});
    BMenuRunWindowMode();
    // The hook is global, so it is removed before the checks and cannot run in the frames of later
    // tests.
    EmuEndFrameHook = nullptr;
    // 5 means the pop came before the frame; a pop made after the redraw would have shown 34 here.
    EXPECT_EQ(headAtRedraw, 5);
    EXPECT_EQ(EmuMapRead8(0x0200EBD4), 0x21) << "the name list shows the roster";
}

// Mode 31 leaves the queue in the same call and puts no wait mode in its place.
TEST_F(WindowModeQueue, CopyOfTheCommandImagePops) {
    SetWindowModes({31, 23});
    BMenuRunWindowMode();
    EXPECT_EQ(WindowModes(), (Bytes{23}));
}

}  // namespace battle_menu_window_modes_test
