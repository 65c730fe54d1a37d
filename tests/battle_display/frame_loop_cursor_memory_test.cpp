// Cursor memory across battles: intact records come back to the slot their member now
// stands in, damaged ones are reset (no cursor bytes, no owner, check byte 0xFF), the lower
// of two equal owners wins.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/memory_map.h"

namespace frame_loop_cursor_memory_test {

using CursorMemory = frame_loop_harness::FrameLoopTest;

constexpr uint32_t kSave = 0x02000280, kMemory = 0x020088E3, kIdentity = 0x02002EC6;

// Record r owned by `owner`, cursor byte i = base + i, with its check byte right or not.
void PlantRecord(uint32_t r, uint8_t owner, uint8_t base, bool intact = true) {
    uint8_t sum = owner;
    for (uint32_t i = 0; i < 23; ++i) {
        EmuMapWrite8(kSave + r + 4 * i, base + i);
        sum = static_cast<uint8_t>(sum + base + i);
    }
    EmuMapWrite8(kSave + r + 0x5C, owner);
    EmuMapWrite8(kSave + r + 0x60, static_cast<uint8_t>(-sum + (intact ? 0 : 1)));
}

uint8_t Cursor(uint32_t slot, uint32_t i) { return EmuMapRead8(kMemory + 4 * i + slot); }

TEST_F(CursorMemory, MembersGetTheirOwnRecordsInTheirNewSlots) {
    PlantRecord(0, 0x11, 0x10);
    PlantRecord(1, 0x22, 0x40);
    PlantRecord(2, 0x33, 0x70, false);  // damaged
    PlantRecord(3, 0x22, 0xA0);         // same owner as record 1
    // Slot 0 now holds member 0x22, slot 1 member 0x11, slot 2 0x33, slot 3 nobody (0xFF).
    const uint8_t members[4] = {0x22, 0x11, 0x33, 0xFF};
    for (uint32_t s = 0; s < 4; ++s) SetB(kIdentity + 32 * s, members[s]);
    Fill(kMemory, 4 * 23, 0x99);
    BGfxRestoreCursorMemory();
    for (uint32_t i = 0; i < 23; ++i) {
        EXPECT_EQ(Cursor(0, i), 0x40 + i) << "the lower of two records of 0x22";
        EXPECT_EQ(Cursor(1, i), 0x10 + i);
        EXPECT_EQ(Cursor(2, i), 0x99) << "a damaged record gives nothing back";
        EXPECT_EQ(Cursor(3, i), 0x00) << "an empty slot matches the reset record";
    }
    for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(0x0200893F + s), members[s]);
    // The reset record: no cursor bytes, no owner, check byte 0xFF. That check byte does not
    // hold (the negated sum is 0x01), so the record is reset again at the next set-up.
    for (uint32_t i = 0; i < 23; ++i) EXPECT_EQ(B(kSave + 2 + 4 * i), 0);
    EXPECT_EQ(B(kSave + 2 + 0x5C), 0xFF);
    EXPECT_EQ(B(kSave + 2 + 0x60), 0xFF);
    for (uint32_t r = 0; r < 4; ++r) {
        SetW(0x02000010, 0x0280 + r);
        BGfxTestCursorSaveRecord();
        EXPECT_EQ((EmuFlags & 1) != 0, r == 2) << "record " << r;
    }
}

TEST_F(CursorMemory, AMemberWithoutARecordKeepsItsCursors) {
    for (uint32_t r = 0; r < 4; ++r) PlantRecord(r, 0x50 + r, 0x10 * r);
    for (uint32_t s = 0; s < 4; ++s) SetB(kIdentity + 32 * s, 0x60 + s);
    Fill(kMemory, 4 * 23, 0x99);
    const auto saved = Bytes(kSave, 100);
    BGfxRestoreCursorMemory();
    EXPECT_EQ(Bytes(kMemory, 4 * 23), std::vector<uint8_t>(4 * 23, 0x99));
    EXPECT_EQ(Bytes(kSave, 100), saved) << "intact records are left alone";
}

}  // namespace frame_loop_cursor_memory_test
