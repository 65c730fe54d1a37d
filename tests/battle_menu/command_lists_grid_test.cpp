/*
 * Runs single passes of five list states on a prepared cursor, pad and entry, then reads the
 * outcome from work RAM: remembered cursor, sounds, state queue and the values handed to
 * targeting. A table row per state holds its routine, cursor addresses and exits, so shared rules
 * loop over the lists while peculiar ones have their own tests. Run writes the state byte, pad and
 * acting member anew, but the cursor and entries must be placed before it. Where earlier results
 * would show through, work RAM is cleared between passes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/command_lists_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu_commands.h"
#include "native/battle_native.h"

namespace command_lists_grid_test {

using namespace cmdlists;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kSlot = 3;
constexpr uint8_t kUp = 0x08, kDown = 0x04, kLeft = 0x02, kRight = 0x01;
constexpr uint32_t kThreeColumnEntries = 0x02002092, kByteList = 0x0200261E, kEntryBuffer = 0x02004006;
constexpr uint32_t kTwoPartCommand = 0x02007ABB;
// Four bytes before the member's first three-column entry, and flagged the same way: 0x80 in byte
// 1 refuses it.
constexpr uint32_t kMemberListHead = 0x0200208E + 356 * kSlot;  // the acting member's header record

// Cancel leaves with cancelMode, a close request with closeState. cancelFirst tells which button
// wins when confirm and cancel arrive together.
struct Grid {
    uint8_t state;
    void (*run)();
    uint32_t tops, columns, rows;  // tops 0: none
    uint8_t lastColumn, lastTop;
    uint8_t closeState, cancelMode;
    bool cancelFirst;
};
constexpr Grid k14{14, BMenuRunThreeColumnList, 0x020088E7, 0x020088EB, 0x020088EF, 2, 16, 20, 12, false};
constexpr Grid k30{30, BMenuRunByteList, 0x020088FF, 0x02008903, 0x02008907, 1, 124, 29, 20, true};
constexpr Grid k42{42, BMenuRunEightSlotList, 0, 0x02008913, 0x02008917, 1, 0, 41, 28, true};
constexpr Grid k45{45, BMenuRunLongBufferList, 0x02008927, 0x0200892B, 0x0200892F, 1, 124, 44, 30, false};
constexpr Grid k48{48, BMenuRunShortBufferList, 0x02008933, 0x02008937, 0x0200893B, 1, 0, 47, 33, false};
const Grid* const kGrids[] = {&k14, &k30, &k42, &k45, &k48};

class GridList : public CommandListsTest {
protected:
    static void Cursor(const Grid& g, uint32_t top, uint32_t column, uint32_t row) {
        if (g.tops) SetB(g.tops + kSlot, top);
        SetB(g.columns + kSlot, column);
        SetB(g.rows + kSlot, row);
    }
    static Bytes Remembered(const Grid& g) {
        return {g.tops ? B(g.tops + kSlot) : uint8_t(0), B(g.columns + kSlot), B(g.rows + kSlot)};
    }
    static void Run(const Grid& g, uint32_t low, uint32_t high, bool cancel = false) {
        Member(kSlot);
        SetB(kStateByte, g.state);
        Pad(low, high, cancel);
        g.run();
    }
    // Makes the entry at (top 0, column 0, row 0) of the list choosable or not.
    static void FirstEntry(const Grid& g, bool choosable) {
        switch (g.state) {
        case 14: SetB(kThreeColumnEntries + 356 * kSlot + 1, choosable ? 0 : 0x80); break;
        case 30: SetB(kByteList, choosable ? 0x12 : 0xFF); break;
        // State 42 has no entry to mark. The member's byte picks between two tables, and 1 refuses
        // position 3, so the cursor goes to column 1, row 1: 1 x 2 + 1 = 3.
        case 42: SetB(0x02002EAE + 32 * kSlot, choosable ? 0 : 1); SetB(g.columns + kSlot, 1); SetB(g.rows + kSlot, 1); break;
        default: SetB(kEntryBuffer, choosable ? 0x12 : 0xFF); break;
        }
    }
};

TEST_F(GridList, ConfirmAndCancelTogetherFollowEachStatesOrder) {
    for (const Grid* g : kGrids) {
        for (bool choosable : {true, false}) {
            ClearWorkRam();
            FirstEntry(*g, choosable);
            Run(*g, 0x80, 0, true);
            // With cancelFirst the confirm isn't looked at, so a refused entry makes no refusal
            // sound. In the other states a choosable entry is taken and the cancel dropped, while
            // a refused one sounds and then lets the cancel act.
            const bool cancelled = g->cancelFirst || !choosable;
            const std::string what = std::to_string(g->state) + (choosable ? " choosable" : " refused");
            if (cancelled) {
                EXPECT_EQ(B(kWindowMode), g->cancelMode) << what;
                EXPECT_EQ(StateQueue(), (Bytes{1, 5, 0, 0, 0, 0, 0, 0})) << what;
                EXPECT_EQ(B(kConfirmSound), 1) << what;
            } else {
                // FirstEntry doesn't write the kind byte, and in state 14 the kind decides between
                // targeting and window mode 43, so either is accepted.
                EXPECT_TRUE(g->state == 14 ? B(kStateByte) == 56 || B(kWindowMode) == 43 : Targeting()) << what;
            }
            EXPECT_EQ(B(kRefusalSound), !g->cancelFirst && !choosable ? 1 : 0) << what;
        }
    }
}

TEST_F(GridList, RefusedConfirmAloneKeepsTheStateAndPlacesTheCursor) {
    for (const Grid* g : kGrids) {
        ClearWorkRam();
        FirstEntry(*g, false);
        Run(*g, 0x80, 0);
        EXPECT_EQ(B(kStateByte), g->state) << int(g->state);
        EXPECT_EQ(B(kRefusalSound), 1) << int(g->state);
        EXPECT_EQ(B(kCursorShown), 1) << int(g->state);
    }
}

TEST_F(GridList, EightSlotsGiveTheirArgumentsAndKindsByTheMembersTable) {
    // Position 4 has kind 0x03, without the 0x40 bit, and still enters targeting at once; state 14
    // goes to state 65 for a kind like that.
    const uint8_t kindsA[8] = {0x43, 0x43, 0x43, 0x6A, 0x03, 0x6A, 0x43, 0x43};
    for (bool tableB : {false, true}) {
        for (uint32_t p = 0; p < 8; ++p) {
            ClearWorkRam();
            SetB(0x02002EAE + 32 * kSlot, tableB ? 1 : 0);
            Cursor(k42, 0, p % 2, p / 2);
            Run(k42, 0x80, 0);
            const bool refused = tableB && (p == 3 || p >= 5);
            EXPECT_EQ(Targeting(), !refused) << p;
            EXPECT_EQ(B(kRefusalSound), refused ? 1 : 0) << p;
            if (!refused) {
                EXPECT_EQ(B(kArgument), p) << p;
                EXPECT_EQ(B(kTargetKind), kindsA[p]) << p;
            }
        }
    }
}

TEST_F(GridList, LongBufferConfirmStoresTheNineBitItemForTheMember) {
    Cursor(k45, 2, 1, 1);
    const uint32_t offset = 3 * ((2 + 1) * 2 + 1);
    SetB(kEntryBuffer + offset, 0x23);
    SetB(kEntryBuffer + offset + 1, 0x85);
    SetB(kEntryBuffer + offset + 2, 0x41);
    // Zeroed first so that 0x123 can only come from this confirm; the argument keeps just the low
    // byte, 0x23.
    ChosenItemIds[kSlot] = 0;
    Run(k45, 0x80, 0);
    EXPECT_EQ(ChosenItemIds[kSlot], 0x123);
    EXPECT_EQ(B(kArgument), 0x23);
    EXPECT_EQ(B(kTargetKind), 0x41);
    EXPECT_TRUE(Targeting());
    ChosenItemIds[kSlot] = 0;

    // The short list takes the same entry without storing the item.
    Cursor(k48, 2, 1, 1);
    // Both lists read the same buffer, so the entry written above, number 7, is still there for
    // this pass.
    Run(k48, 0x80, 0);
    EXPECT_EQ(ChosenItemIds[kSlot], 0);
    EXPECT_EQ(B(kArgument), 0x23);
}

TEST_F(GridList, ThreeColumnUpAtTheTopOpensTheHeaderLineWhenItCanBeChosen) {
    Cursor(k14, 0, 0, 0);
    // The key is left, pressed on the first entry. The remembered cursor stays as it was, because
    // the move opens another window instead.
    Run(k14, 0, kLeft);
    EXPECT_EQ(B(kCursorSound), 1);
    EXPECT_EQ(W(0x02007B7D), 0x5B80);
    EXPECT_EQ(B(kWindowMode), 13);
    EXPECT_EQ(StateQueue(), (Bytes{1, 22, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Remembered(k14), (Bytes{0, 0, 0}));

    // Header refused, or the list serves command 0x17: the left wrap lands on column 2.
    for (int way : {0, 1}) {
        ClearWorkRam();
        Cursor(k14, 0, 0, 0);
        if (way == 0)
            SetB(kMemberListHead + 1, 0x80);  // the acting member's header cannot be chosen
        else
            SetB(kTwoPartCommand, 1);
        Run(k14, 0, kLeft);
        EXPECT_EQ(B(kStateByte), 14) << way;
        EXPECT_EQ(Remembered(k14), (Bytes{0, 2, 0})) << way;
        EXPECT_EQ(B(kCursorSound), 1) << way;
    }
}

TEST_F(GridList, ThreeColumnConfirmWritesTheCommandAndTheListToReopen) {
    for (uint8_t sub : {0, 1}) {
        for (uint8_t kind : {0x40, 0x02}) {
            ClearWorkRam();
            SetB(0x02007B53, 2);
            SetB(kTwoPartCommand, sub);
            Cursor(k14, 1, 2, 0);
            // Top 1, row 0, column 2 is entry 3 x 1 + 2 = 5; at four bytes each, that is 20 bytes
            // into the member's list.
            const uint32_t entry = kThreeColumnEntries + 356 * kSlot + 4 * (3 * 1 + 2);
            SetB(entry, 0x2C);
            SetB(entry + 2, kind);
            Run(k14, 0x80, 0);
            EXPECT_EQ(B(kRecord + 16 + 1), sub ? 0x17 : 0x02);
            EXPECT_EQ(B(0x0200EC8F), 1);
            EXPECT_EQ(B(kArgument), 0x2C);
            EXPECT_EQ(B(kTargetKind), kind);
            // Bit 0x40 of the kind leads straight to targeting; 0x02 lacks it and goes by way of
            // state 65.
            if (kind & 0x40)
                EXPECT_TRUE(Targeting());
            else
                EXPECT_EQ(StateQueue(), (Bytes{1, 65, 0, 0, 0, 0, 0, 0}));
        }
    }
}

TEST_F(GridList, ScrollAndConfirmInOneFrameReturnToTheScrollState) {
    SetB(kEntryBuffer + 3 * 8, 0x19);  // entry 8: top 1, row 3, column 0
    // Right from the last visible entry, 7, scrolls first and confirms after: top becomes 1 and
    // column 0, so entry (1 + 3) x 2 + 0 = 8 is taken. State 23 is saved as the return state, with
    // 45 still queued behind it.
    Cursor(k45, 0, 1, 3);
    Run(k45, 0x80, kRight);
    EXPECT_EQ(Remembered(k45), (Bytes{1, 0, 3}));
    EXPECT_EQ(B(kArgument), 0x19);
    EXPECT_TRUE(Targeting());
    EXPECT_EQ(B(kReturnState), 23);
    EXPECT_EQ(B(kQueueFirst), 45);

    ClearWorkRam();
    SetB(kByteList + 8, 0x07);  // top 4, row 0, column 0
    // Scrolling up also arrives at (4 + 0) x 2 + 0 = 8, but through state 24 instead of 23.
    Cursor(k30, 5, 0, 0);
    Run(k30, 0x80, kUp);
    EXPECT_EQ(B(kArgument), 0x07);
    EXPECT_EQ(B(kTargetKind), 2);
    EXPECT_EQ(B(kReturnState), 24);
}

TEST_F(GridList, EndsThatCannotScrollStoreNothing) {
    const struct {
        const Grid* g;
        uint8_t top, column, row, key;
    } cases[] = {
        {&k14, 16, 2, 3, kRight}, {&k30, 124, 1, 3, kDown}, {&k45, 0, 0, 0, kUp},  {&k48, 0, 1, 3, kRight},
        {&k48, 0, 0, 0, kLeft},   {&k42, 0, 1, 3, kDown},   {&k42, 0, 0, 0, kLeft},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Cursor(*c.g, c.top, c.column, c.row);
        Run(*c.g, 0, c.key);
        EXPECT_EQ(Remembered(*c.g), (Bytes{c.g->tops ? c.top : uint8_t(0), c.column, c.row})) << int(c.g->state);
        EXPECT_EQ(B(kCursorSound), 0) << int(c.g->state);
        EXPECT_EQ(B(kStateByte), c.g->state);
    }
    // Right at the last entry of a scrolling list: one row down, the cursor on column 0.
    ClearWorkRam();
    // From entry (3 + 3) x 3 + 2 = 20 to the next one, (4 + 3) x 3 + 0 = 21.
    Cursor(k14, 3, 2, 3);
    Run(k14, 0, kRight);
    EXPECT_EQ(Remembered(k14), (Bytes{4, 0, 3}));
    EXPECT_EQ(StateQueue(), (Bytes{23, 14, 0, 0, 0, 0, 0, 0}));
}

TEST_F(GridList, MarkerFollowsTheScrollTopWhereTheListHasOne) {
    const struct {
        const Grid* g;
        uint8_t top;
        int markerY;  // -1: no marker placed
    } cases[] = {{&k14, 16, 177}, {&k14, 0, 153}, {&k30, 124, 176}, {&k45, 62, 164}, {&k42, 0, -1}, {&k48, 0, -1}};
    for (const auto& c : cases) {
        ClearWorkRam();
        // A count of 5 tells the cases apart: a list with a marker sets 1, state 48 sets 0, and
        // state 42 leaves the 5 in place.
        SetB(kMarkerCount, 5);
        Cursor(*c.g, c.top, 1, 2);
        Run(*c.g, 0, 0);
        if (c.markerY >= 0) {
            EXPECT_EQ(B(kMarkerCount), 1) << int(c.g->state);
            EXPECT_EQ(B(kMarkerY), c.markerY) << int(c.g->state);
        } else {
            EXPECT_EQ(B(kMarkerCount), c.g->state == 42 ? 5 : 0) << int(c.g->state);
        }
        EXPECT_EQ(B(kCursorY), 172);
        EXPECT_EQ(B(kCursorShown), 1);
    }
    EXPECT_EQ(B(kCursorX), 128);  // state 48, column 1
}

TEST_F(GridList, ThreeColumnShowsTheValueOfTheEntryUnderTheCursor) {
    Cursor(k14, 2, 1, 3);
    // Entry (2 + 3) x 3 + 1 = 16; the value shown is byte 3 of its four.
    SetB(kThreeColumnEntries + 356 * kSlot + 4 * (3 * 5 + 1) + 3, 0x4D);
    Run(k14, 0, 0);
    EXPECT_EQ(B(0x0200614B), 0x4D);
    EXPECT_EQ(B(kCursorX), 56);
}

TEST_F(GridList, CloseRequestEndsThePassInTheClosingState) {
    for (const Grid* g : kGrids) {
        ClearWorkRam();
        SetB(kCloseRequest, 1);
        // Confirm, down and cancel are pressed together to show that a close request is answered
        // before them.
        Run(*g, 0x80, kDown, true);
        EXPECT_EQ(B(kStateByte), g->closeState) << int(g->state);
        EXPECT_EQ(B(kConfirmSound), 0);
        EXPECT_EQ(B(kCursorShown), 0);
    }
}

}  // namespace command_lists_grid_test
