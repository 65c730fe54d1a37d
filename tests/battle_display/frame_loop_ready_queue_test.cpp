// The ready queue: compaction, the head member's menu and what keeps it shut; the name list
// redraw on a roster change, once, and never inside its own frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/memory_map.h"

namespace frame_loop_ready_queue_test {

using ReadyQueue = frame_loop_harness::FrameLoopTest;

// One byte per member holding its place in line: 0 is the head and 0xFF means not queued.
constexpr uint32_t kQueue = 0x02004001;
constexpr uint32_t kOpenMember = 0x0200629D;
constexpr uint32_t kMenuOpen = 0x02007B9D;
constexpr uint32_t kTransfer = 0x02007B8E;
constexpr uint32_t kStateByte = 0x02007B95;
// The names now in the party and the copy last drawn, 16 bytes each; a difference is what calls
// for a redraw.
constexpr uint32_t kRoster = 0x0200200D, kShownCopy = 0x0200EBD4;
constexpr uint32_t kTransferSource = 0x02007B93;

TEST_F(ReadyQueue, CompactsTheQueueAndOpensTheHeadMembersMenu) {
    struct Case {
        std::array<uint8_t, 4> before, after;
        int opened;  // -1: no menu
    };
    // Case 1 closes the gap at place 1, so member 1 moves from 2 to 1. With two members at 0 the
    // lower one opens and both stay. With two at 2 only the first keeps a place, moved up to 0. A
    // byte of 7 is no place: it is left as it is and member 2 moves up to the head.
    const Case cases[] = {
        {{0xFF, 0x02, 0x00, 0xFF}, {0xFF, 0x01, 0x00, 0xFF}, 2},
        {{0x00, 0x00, 0xFF, 0xFF}, {0x00, 0x00, 0xFF, 0xFF}, 0},
        {{0x02, 0x02, 0xFF, 0xFF}, {0x00, 0xFF, 0xFF, 0xFF}, 0},
        {{0x07, 0xFF, 0x01, 0xFF}, {0x07, 0xFF, 0x00, 0xFF}, 2},
        {{0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const Case& c : cases) {
        for (uint32_t m = 0; m < 4; ++m) SetB(kQueue + m, c.before[m]);
        SetB(kMenuOpen, 0);
        SetB(kTransfer, 0);
        // 0x00FF is no member's number, so opening member 0 can be told from opening nothing.
        SetW(kOpenMember, 0x00FF);
        SetB(0x02007B9E, 1);
        SetB(kStateByte, 0);
        BGfxOpenReadyMemberMenu();
        for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kQueue + m), c.after[m]) << "member " << m;
        if (c.opened < 0) {
            EXPECT_EQ(B(kMenuOpen), 0);
            EXPECT_EQ(W(kOpenMember), 0x00FFu);
            continue;
        }
        EXPECT_EQ(W(kOpenMember), static_cast<uint32_t>(c.opened));
        EXPECT_EQ(B(kMenuOpen), 1);
        EXPECT_EQ(B(kTransfer), 1) << "the window tile map goes out";
        EXPECT_EQ(W(kTransferSource), 0x5856u);
        EXPECT_EQ(B(0x02007B9E), 0) << "a fresh menu has no close request";
        EXPECT_EQ(B(0x02007B6B), 1);
        EXPECT_EQ(B(kStateByte), 1);
        EXPECT_EQ(B(kStateByte + 1), 4);
    }
}

// Each busy byte is set alone, so each must be enough by itself to stop the opening.
TEST_F(ReadyQueue, AnyBusyByteKeepsTheMenuShut) {
    for (const uint32_t busy : {0x0200E9C6u, 0x02007BC4u, 0x0200625Eu, kMenuOpen, kTransfer, 0x02007B9Fu}) {
        for (uint32_t m = 0; m < 4; ++m) SetB(kQueue + m, m == 1 ? 0 : 0xFF);
        // Member 1 is at the head, so a 0 here after the call means no menu was opened.
        SetW(kOpenMember, 0);
        SetB(busy, 1);
        BGfxOpenReadyMemberMenu();
        EXPECT_EQ(W(kOpenMember), 0u) << std::hex << busy;
        // The refused call must not use up the turn, as the call below opens the same member from
        // the same queue.
        EXPECT_EQ(B(kQueue + 1), 0) << "the member stays at the head";
        SetB(busy, 0);
        SetB(kStateByte, 0);
        BGfxOpenReadyMemberMenu();
        EXPECT_EQ(W(kOpenMember), 1u) << "opens once nothing is busy " << std::hex << busy;
        // Opening sets both of these, and both are in the list of busy bytes; left set, they would
        // keep the next round's menu shut.
        SetB(kMenuOpen, 0);
        SetB(kTransfer, 0);
    }
}

TEST_F(ReadyQueue, AnUnchangedRosterDrawsNothingAndWaitsNoFrame) {
    for (uint32_t i = 0; i < 16; ++i) {
        SetB(kRoster + i, 0x30 + i);
        SetB(kShownCopy + i, 0x30 + i);
    }
    // A nonzero start shows that the call itself leaves A at 0.
    EmuSetA(0x1234);
    BGfxRedrawOnChange();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(EmuGetA(), 0u);
    EXPECT_EQ(B(kTransfer), 0);
}

TEST_F(ReadyQueue, AChangedRosterWaitsForTheMenuToCloseThenRedrawsOnce) {
    for (uint32_t i = 0; i < 16; ++i) SetB(kRoster + i, 0x30 + i);
    // The fixture zeroed the rest of the copy, so this one byte matches and the other 15 differ: a
    // match partway along must not pass for an unchanged roster.
    SetB(kShownCopy + 5, 0x30 + 5);
    SetB(kMenuOpen, 1);
    BGfxRedrawOnChange();
    EXPECT_EQ(frames, 0) << "a menu is open";
    EXPECT_EQ(B(kTransfer), 0);
    // The copy stays old while the redraw is put off, which keeps the change pending for the next
    // call.
    EXPECT_NE(Bytes(kShownCopy, 16), Bytes(kRoster, 16));

    SetB(kMenuOpen, 0);
    SetB(0x0200E9C4, 1);  // the battle logic held: the frame runs the display only
    // The frame the redraw waits runs the menu's input handler, which may ask again.
    insideFrame = [] { BGfxRedrawOnChange(); };
    // The hook calls the redraw again from inside the awaited frame. That inner call must return
    // without waiting, or the count would pass 1.
    BGfxRedrawOnChange();
    EXPECT_EQ(frames, 1) << "one frame, no nested redraw";
    EXPECT_EQ(W(kTransferSource), 0x5856u);
    EXPECT_EQ(Bytes(kShownCopy, 16), Bytes(kRoster, 16));
    insideFrame = nullptr;
    BGfxRedrawOnChange();
    EXPECT_EQ(frames, 1) << "now unchanged";
}

}  // namespace frame_loop_ready_queue_test
