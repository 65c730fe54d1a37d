/*
 * Exercises the item list (state 10) and the member list (state 27), both two columns wide with
 * four visible rows over a scrolling list. Run sets the acting member, state byte and pad and
 * calls the state's routine; the entry under the cursor is (top + row) x 2 + column. Common
 * movement and closing rules loop over both lists. The other tests show where they part: holding
 * an entry, leaving upwards, what still happens in the frame of a scroll, and how an entry is
 * confirmed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/command_lists_fixture.h"
#include "game/battle/battle_menu_commands.h"

namespace command_lists_two_column_test {

using namespace cmdlists;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSlot = 1;
constexpr uint8_t kUp = 0x08, kDown = 0x04, kLeft = 0x02, kRight = 0x01;
constexpr uint32_t kHeld = 0x02007AD5, kHeldSource = 0x02007AD3;
constexpr uint32_t kMarkerTop = 0x02007B86;
constexpr uint32_t kScrollSteps = 0x02007B7B;
constexpr uint32_t kMemberEntries = 0x02002192;

struct Two {
    uint8_t state;
    void (*run)();
    uint32_t tops, columns, rows;
    uint8_t lastTop;
    uint8_t closeState;
};
// The last tops follow from the four visible rows: (140 + 3) x 2 + 1 = 287 is the last item, (8 +
// 3) x 2 + 1 = 23 the last member entry.
constexpr Two kItems{10, BMenuRunItemList, 0x0200891B, 0x0200891F, 0x02008923, 140, 18};
constexpr Two kMembers{27, BMenuRunMemberList, 0x020088F3, 0x020088F7, 0x020088FB, 8, 26};

class TwoColumnList : public CommandListsTest {
protected:
    static void Cursor(const Two& l, uint32_t top, uint32_t column, uint32_t row) {
        SetB(l.tops + kSlot, top);
        SetB(l.columns + kSlot, column);
        SetB(l.rows + kSlot, row);
    }
    static Bytes Remembered(const Two& l) { return {B(l.tops + kSlot), B(l.columns + kSlot), B(l.rows + kSlot)}; }
    static void Run(const Two& l, uint32_t low, uint32_t high, bool cancel = false) {
        Member(kSlot);
        SetB(kStateByte, l.state);
        Pad(low, high, cancel);
        l.run();
    }
};

TEST_F(TwoColumnList, DownAtTheLastRowOfTheLastTopStoresNothing) {
    for (const Two* l : {&kItems, &kMembers}) {
        Cursor(*l, l->lastTop, 1, 3);
        SetB(kCursorSound, 0);
        Run(*l, 0, kRight);
        EXPECT_EQ(Remembered(*l), (Bytes{l->lastTop, 1, 3})) << int(l->state);
        EXPECT_EQ(B(kCursorSound), 0);
        EXPECT_EQ(B(kStateByte), l->state);
        EXPECT_EQ(B(kMarkerY), l->state == 10 ? 176 : 177);  // 153 + top x scale / 256
    }
}

TEST_F(TwoColumnList, DownAtTheLastVisibleRowScrollsOneRow) {
    for (const Two* l : {&kItems, &kMembers}) {
        Cursor(*l, 2, 0, 3);
        // The sound byte counts up and work RAM isn't cleared between the two lists, so the first
        // one's count has to be wiped for the 1 expected below.
        SetB(kCursorSound, 0);
        Run(*l, 0, kDown);
        EXPECT_EQ(Remembered(*l), (Bytes{3, 0, 3})) << int(l->state);
        EXPECT_EQ(B(kCursorSound), 1);
        EXPECT_EQ(StateQueue(), (Bytes{23, l->state, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(B(kCursorShown), 1);
    }
}

TEST_F(TwoColumnList, ItemListLeftAtTheFirstEntryLeavesUpwardsUnlessItHoldsAnEntry) {
    Cursor(kItems, 0, 0, 0);
    Run(kItems, 0, kLeft);
    // Left wraps to column 1 as the list is left, and that column is remembered.
    EXPECT_EQ(B(kItems.columns + kSlot), 1);
    EXPECT_EQ(W(kMarkerTop), 200);
    EXPECT_EQ(B(kWindowMode), 9);
    EXPECT_EQ(StateQueue(), (Bytes{1, 12, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kCursorSound), 1);

    // An entry of this list held: the list stays.
    ClearWorkRam();
    Cursor(kItems, 0, 1, 0);
    SetB(kHeld, 1);
    Run(kItems, 0, kUp);
    EXPECT_EQ(B(kStateByte), 10);
    EXPECT_EQ(Remembered(kItems), (Bytes{0, 1, 0}));
    EXPECT_EQ(W(kMarkerTop), 156);

    // An entry held from the window above: the list is left all the same.
    SetB(kHeldSource, 2);
    // The held flag and the cursor are still those of the pass before; only the source has
    // changed, and with 2 there the list no longer stays.
    Run(kItems, 0, kUp);
    EXPECT_EQ(B(kWindowMode), 9);

    ClearWorkRam();
    Cursor(kMembers, 0, 0, 0);
    Run(kMembers, 0, kLeft);
    // The member list doesn't leave upwards: left on its first entry changes nothing and makes no
    // sound.
    EXPECT_EQ(Remembered(kMembers), (Bytes{0, 0, 0}));
    EXPECT_EQ(B(kStateByte), 27);
    EXPECT_EQ(B(kCursorSound), 0);
}

TEST_F(TwoColumnList, MemberListRefusalLetsTheCancelAct) {
    // The flag is on entry 0, where the cursor stands. The confirm is refused with its sound, and
    // the cancel still acts in the same pass.
    SetB(kMemberEntries + 356 * kSlot + 1, 0x80);
    Run(kMembers, 0x80, 0, true);
    EXPECT_EQ(B(kRefusalSound), 1);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(B(kWindowMode), 18);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TwoColumnList, MemberListConfirmTakesTheEntryUnderTheCursor) {
    Cursor(kMembers, 2, 1, 1);
    // Entry (2 + 1) x 2 + 1 = 7, 28 bytes into the member's list; byte 0 becomes the argument and
    // byte 2 the kind.
    const uint32_t entry = kMemberEntries + 356 * kSlot + 4 * ((2 + 1) * 2 + 1);
    SetB(entry, 0x31);
    SetB(entry + 2, 0x45);
    Run(kMembers, 0x80, 0);
    EXPECT_EQ(B(kArgument), 0x31);
    EXPECT_EQ(B(kTargetKind), 0x45);
    EXPECT_EQ(B(kCursorSound), 1);  // the cursor sound, not the confirm one
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_TRUE(Targeting());
    EXPECT_EQ(B(kReturnState), 27);
}

TEST_F(TwoColumnList, OnlyTheItemListWaitsForTheFrameAfterAScroll) {
    Cursor(kItems, 0, 0, 3);
    // The scroll ends the item list's pass, so the confirm and cancel pressed along with it do
    // nothing.
    Run(kItems, 0x80, kDown, true);
    EXPECT_EQ(StateQueue(), (Bytes{23, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_EQ(B(kHeld), 0);  // no entry picked up
    EXPECT_EQ(B(kScrollSteps), 3);
    EXPECT_EQ(B(kCursorShown), 1);

    ClearWorkRam();
    Cursor(kMembers, 0, 0, 3);
    Run(kMembers, 0, kDown, true);
    EXPECT_EQ(B(kConfirmSound), 1);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));  // script 0 over the scroll state
}

TEST_F(TwoColumnList, ItemConfirmTargetsAtOnceOrThroughState65ByTheKind) {
    for (uint8_t kind : {0x41, 0x01}) {
        ClearWorkRam();
        Cursor(kItems, 3, 1, 2);
        // Record (3 + 2) x 2 + 1 = 11, at byte 55 of the host list. The word at 0x02007AD6 repeats
        // this offset, which makes the held entry the one under the cursor.
        const uint32_t offset = 5 * ((3 + 2) * 2 + 1);
        SetHost(offset, 0x77);
        SetHost(offset + 2, kind);
        SetB(0x020079F1, 1);
        SetB(0x0200EC8F, 1);
        SetB(kHeld, 1);  // the same entry held: its second confirm uses it
        SetW(0x02007AD6, offset);
        SetB(0x02007B82, 1);
        Run(kItems, 0x80, 0);
        EXPECT_EQ(B(kArgument), 0x77);
        EXPECT_EQ(B(kTargetKind), kind);
        EXPECT_EQ(B(0x020079F1), 0);
        EXPECT_EQ(B(0x0200EC8F), 0);
        EXPECT_EQ(B(kHeld), 0);
        EXPECT_EQ(B(0x02007B82), 0);
        if (kind & 0x40) {
            EXPECT_TRUE(Targeting());
        } else {
            EXPECT_EQ(B(kWindowMode), 43);
            EXPECT_EQ(StateQueue(), (Bytes{1, 65, 0, 0, 0, 0, 0, 0}));
        }
    }
}

TEST_F(TwoColumnList, ItemConfirmPastTheListIsRefused) {
    Cursor(kItems, 200, 0, 0);  // a damaged remembered top: offset 2000
    // Both bytes are preset so that the result shows: the confirm sound must be cleared, the
    // argument left alone. Offset 2000 lies beyond the list's 288 x 5 = 1440 bytes.
    SetB(kConfirmSound, 1);
    SetB(kArgument, 0x5A);
    Run(kItems, 0x80, 0);
    EXPECT_EQ(B(kRefusalSound), 1);
    EXPECT_EQ(B(kConfirmSound), 0);
    EXPECT_EQ(B(kArgument), 0x5A);
    EXPECT_EQ(B(kStateByte), 10);
    EXPECT_EQ(B(kCursorShown), 1);
}

TEST_F(TwoColumnList, ItemCancelDropsAHeldEntryOrLeavesForTheCommandWindow) {
    // With an entry held, cancel lets go of it and list 10 is queued again; leaving takes a cancel
    // with nothing held.
    SetB(kHeld, 1);
    SetB(0x020088E0, 1);
    Run(kItems, 0, 0, true);
    EXPECT_EQ(B(kHeld), 0);
    EXPECT_EQ(B(0x020088E0), 0);
    EXPECT_EQ(B(kQueueFirst), 10);
    EXPECT_EQ(B(kCursorShown), 1);

    ClearWorkRam();
    Run(kItems, 0, 0, true);
    EXPECT_EQ(B(kWindowMode), 8);
    EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(B(kConfirmSound), 1);
}

TEST_F(TwoColumnList, CloseRequestEndsThePassInTheClosingState) {
    for (const Two* l : {&kItems, &kMembers}) {
        ClearWorkRam();
        SetB(kCloseRequest, 1);
        SetB(kHeld, 1);
        SetB(0x02007B88, 1);
        Run(*l, 0x80, kDown, true);
        EXPECT_EQ(B(kStateByte), l->closeState);
        EXPECT_EQ(B(kConfirmSound), 0);
        // The item list drops its held entry on closing, while the member list leaves both bytes
        // as they were.
        EXPECT_EQ(B(kHeld), l->state == 10 ? 0 : 1);
        EXPECT_EQ(B(0x02007B88), l->state == 10 ? 0 : 1);
    }
}

TEST_F(TwoColumnList, MemberListShowsTheValueOfTheEntryUnderTheCursor) {
    for (const uint32_t column : {0u, 1u}) {
        SCOPED_TRACE(column);
        Cursor(kMembers, 1, column, 2);
        // Entries 6 and 7 get 0x63 and 0x64, so a value read from the wrong column would not
        // match.
        SetB(kMemberEntries + 356 * kSlot + 4 * ((1 + 2) * 2 + column) + 3, 0x63 + column);
        Run(kMembers, 0, 0);
        EXPECT_EQ(B(0x0200614B), 0x63 + column);
        EXPECT_EQ(B(kCursorX), column == 0 ? 8 : 88);
        EXPECT_EQ(B(kCursorY), 172);
    }
}

}  // namespace command_lists_two_column_test
