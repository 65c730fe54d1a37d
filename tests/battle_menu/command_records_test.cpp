// The command record the menu fills, the command slot tests and offset, and the grid cursor.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace command_records_test {

constexpr uint32_t kCounter = 0x02007B53;
constexpr uint32_t kRecords = 0x02002BAE;
constexpr uint32_t kArgument = 0x02007A58;
constexpr uint32_t kActing = 0x0200629D;
constexpr uint32_t kCommandCursors = 0x020088E3;
constexpr uint32_t kMainList = 0x0200202E;
constexpr uint32_t kAltList = 0x0200205E;
constexpr uint32_t kColumn = 0x02000036, kRow = 0x02000037, kTop = 0x02000038, kLastColumn = 0x02000039;
constexpr uint32_t kPreviousColumn = 0x0200003A, kPreviousRow = 0x0200003B, kScrollRequest = 0x0200003C;
constexpr uint32_t kPadDirections = 0x02000005;
constexpr uint32_t kCursorSound = 0x02000094;

class CommandRecords : public menutest::MenuTest {};

TEST_F(CommandRecords, RecordOffsetUsesTheCounterLowTwoBits) {
    const struct {
        uint8_t counter, offset;
    } cases[] = {{0, 0}, {1, 8}, {3, 24}, {4, 0}, {5, 8}, {8, 0}, {12, 0}, {0xFE, 16}};
    for (const auto& c : cases) {
        SetB(kCounter, c.counter);
        EmuSetA(0x00AA);
        EmuSetY(0x1234);
        BMenuCommandRecordOffset();
        EXPECT_EQ(EmuGetY(), c.offset) << "counter " << int(c.counter);
        EXPECT_EQ(EmuGetA(), c.offset) << "counter " << int(c.counter);
    }
}

TEST_F(CommandRecords, ResetKeepsTheCombatantAndEmptiesTheRest) {
    SetB(kCounter, 6);
    const uint32_t record = kRecords + 16;
    for (uint32_t i = 0; i < 8; ++i) SetB(record + i, 0x5A);
    SetB(kRecords + 8 + 1, 0x33);  // the neighbouring record is not touched
    SetB(kArgument, 0x12);
    EmuSetA(0x0077);
    BMenuResetMemberCommand();
    const uint8_t expected[8] = {0x5A, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0};
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(B(record + i), expected[i]) << "byte " << i;
    EXPECT_EQ(B(kRecords + 8 + 1), 0x33);
    EXPECT_EQ(B(kArgument), 0xFF);
    EXPECT_EQ(EmuGetY(), 16);
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(CommandRecords, SlotOffsetIsTwelvePerMemberAndThreePerCursor) {
    for (uint32_t slot = 0; slot < 4; ++slot)
        for (uint32_t cursor = 0; cursor < 4; ++cursor) {
            SetW(kActing, slot);
            SetB(kCommandCursors + slot, cursor);
            EmuSetA(0);
            BMenuCommandSlotOffset();
            EXPECT_EQ(EmuGetX(), 12 * slot + 3 * cursor) << "slot " << slot << " cursor " << cursor;
        }
}

TEST_F(CommandRecords, SlotTestMasksTheCursorAndReadsTheStateByte) {
    struct Case {
        void (*test)();
        uint32_t list;
    };
    for (const Case& c : {Case{BMenuTestCommandSlot, kMainList}, Case{BMenuTestAltCommandSlot, kAltList}}) {
        ClearWorkRam();
        SetB(kCommandCursors + 1, 6);
        SetB(c.list + 12 + 3 * 2 + 1, 0x80);  // slot 2 of member 1 cannot be chosen
        const uint32_t stack = EmuStackPointer;
        EmuSetX(1);
        EmuSetY(12);
        EmuSetA(0);
        c.test();
        EXPECT_EQ(B(kCommandCursors + 1), 2);
        EXPECT_EQ(EmuFlags & 1u, 1u);
        EXPECT_EQ(EmuGetX(), 1);
        EXPECT_EQ(EmuGetY(), 12);
        EXPECT_EQ(EmuStackPointer, stack);

        SetB(c.list + 12 + 3 * 2 + 1, 0x7F);
        c.test();
        EXPECT_EQ(EmuFlags & 1u, 0u);
    }
    // The main list's state byte is not the alternative list's.
    ClearWorkRam();
    SetB(kAltList + 1, 0x80);
    EmuSetX(0);
    EmuSetY(0);
    EmuSetA(0);
    BMenuTestCommandSlot();
    EXPECT_EQ(EmuFlags & 1u, 0u);
}

// ---- the grid cursor ---------------------------------------------------------------

struct GridCase {
    uint8_t pad, lastColumn, column, row;
    uint8_t toColumn, toRow, request, sounds;
};

TEST_F(CommandRecords, GridCursorMovesWrapsAndAsksForScrolls) {
    const GridCase cases[] = {
        {0x08, 1, 1, 2, 1, 1, 0x00, 1},  // up
        {0x08, 1, 1, 0, 1, 0, 0xFF, 0},  // up in the first row asks to scroll up
        {0x04, 1, 0, 1, 0, 2, 0x00, 1},  // down
        {0x04, 1, 0, 3, 0, 3, 0x01, 0},  // down in the last row asks to scroll down
        {0x02, 1, 1, 2, 0, 2, 0x00, 1},  // left
        {0x02, 1, 0, 2, 1, 1, 0x00, 1},  // left from the first column wraps up a row
        {0x02, 1, 0, 0, 1, 0, 0xBF, 0},  // ... and from the first cell asks to scroll
        {0x01, 2, 1, 2, 2, 2, 0x00, 1},  // right
        {0x01, 2, 2, 1, 0, 2, 0x00, 1},  // right from the last column wraps down a row
        {0x01, 2, 2, 3, 0, 3, 0x01, 0},  // ... and from the last cell asks to scroll
        {0x02, 0, 0, 2, 0, 1, 0x00, 1},  // one column: left moves up
        {0x02, 0, 0, 0, 0, 0, 0xBF, 0},  // ... with the left wrap request in the first row
        {0x01, 0, 0, 3, 0, 3, 0x01, 0},  // ... right moves down
        {0x0A, 1, 1, 2, 1, 2, 0x00, 0},  // two directions: nothing moves
        {0x05, 1, 0, 1, 0, 1, 0x00, 0},
        {0x00, 1, 1, 1, 1, 1, 0x00, 0},
        {0xF4, 1, 0, 1, 0, 2, 0x00, 1},  // the upper bits are not directions
    };
    for (const GridCase& c : cases) {
        ClearWorkRam();
        SetB(kColumn, c.column);
        SetB(kRow, c.row);
        SetB(kTop, 0x21);
        SetB(kLastColumn, c.lastColumn);
        SetB(kScrollRequest, 0x77);
        SetB(kPadDirections, c.pad);
        BMenuMoveGridCursor();
        const auto where = ::testing::Message() << "pad " << int(c.pad) << " at " << int(c.column) << ","
                                                << int(c.row) << " last " << int(c.lastColumn);
        EXPECT_EQ(B(kColumn), c.toColumn) << where;
        EXPECT_EQ(B(kRow), c.toRow) << where;
        EXPECT_EQ(B(kScrollRequest), c.request) << where;
        EXPECT_EQ(B(kCursorSound), c.sounds) << where;
        EXPECT_EQ(B(kPreviousColumn), c.column) << where;
        EXPECT_EQ(B(kPreviousRow), c.row) << where;
        EXPECT_EQ(B(kTop), 0x21) << where;
        EXPECT_EQ(B(kLastColumn), c.lastColumn) << where;
    }
}

}  // namespace command_records_test
