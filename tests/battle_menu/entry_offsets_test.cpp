// The offsets of the list entries under the remembered cursors, and the member list flag.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/menu_frame_driver.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace entry_offsets_test {

constexpr uint32_t kActing = 0x0200629D;
constexpr uint32_t kMemory = 0x020088E3;

struct Routine {
    const char* name;
    void (*run)();
    uint32_t tops, columns, rows;  // offsets into the cursor memory; tops 0: none
    bool keepsY;
};
const Routine k3x4{"3x4", BMenuEntryOffset3x4, 0x04, 0x08, 0x0C, true};
const Routine k2x4{"2x4", BMenuEntryOffset2x4, 0x10, 0x14, 0x18, true};
const Routine k2x1{"2x1", BMenuEntryIndex2x1, 0x1C, 0x20, 0x24, false};
const Routine kGridA{"grid A", BMenuGridIndexA, 0, 0x28, 0x2C, false};
const Routine kGridB{"grid B", BMenuGridIndexB, 0, 0x30, 0x34, false};
const Routine k2x3B{"2x3B", BMenuEntryOffset2x3B, 0x44, 0x48, 0x4C, true};
const Routine k2x3{"2x3", BMenuEntryOffset2x3, 0x50, 0x54, 0x58, true};

class EntryOffsets : public menutest::MenuTest {
protected:
    // The cursor of `slot` at (top, column, row) in the routine's memory, other slots'
    // bytes set apart so a wrong slot shows.
    static void Remember(const Routine& r, uint32_t slot, uint8_t top, uint8_t column, uint8_t row) {
        SetW(kActing, slot);
        for (uint32_t s = 0; s < 4; ++s) {
            if (r.tops != 0) SetB(kMemory + r.tops + s, s == slot ? top : 0x11);
            SetB(kMemory + r.columns + s, s == slot ? column : 0x01);
            SetB(kMemory + r.rows + s, s == slot ? row : 0x02);
        }
    }
};

TEST_F(EntryOffsets, OffsetsOfTheEntryUnderTheCursor) {
    const struct {
        const Routine& r;
        uint32_t slot;
        uint8_t top, column, row;
        uint16_t x;
    } cases[] = {
        {k3x4, 2, 1, 2, 3, 768},          // 712 + 4 x (3 x 4 + 2)
        {k3x4, 0, 0, 0, 0, 0},
        {k3x4, 3, 60, 2, 3, 1068 + 4 * 191},
        {k3x4, 1, 90, 0, 0, 356 + 4 * 14},  // 3 x 90 wraps in 8 bits
        {k2x4, 1, 2, 1, 3, 356 + 4 * 11},
        {k2x4, 3, 20, 1, 3, 1068 + 4 * 47},
        {k2x1, 0, 124, 1, 3, 255},        // the last of the 256 entries
        {k2x1, 2, 10, 0, 1, 22},
        {k2x3, 0, 124, 1, 3, 765},
        {k2x3, 1, 5, 1, 2, 3 * 15},
        {k2x3B, 3, 124, 1, 3, 765},
        {k2x3B, 0, 0, 1, 0, 3},
        {kGridA, 1, 0, 1, 2, 5},
        {kGridB, 2, 0, 1, 3, 7},
    };
    for (const auto& c : cases) {
        ClearWorkRam();
        Remember(c.r, c.slot, c.top, c.column, c.row);
        EmuSetA(0);
        EmuSetX(0xBEEF);
        EmuSetY(0x4321);
        c.r.run();
        const auto where = ::testing::Message() << c.r.name << " slot " << c.slot << " top " << int(c.top);
        EXPECT_EQ(EmuGetX(), c.x) << where;
        if (c.r.keepsY) {
            EXPECT_EQ(EmuGetY(), 0x4321) << where;
        }
        // The grids leave the index in A too.
        EXPECT_EQ(EmuGetA(), c.r.tops == 0 ? c.x : 0) << where;
    }
}

TEST_F(EntryOffsets, MemberListFlagIsBitSevenOfTheHeadRecord) {
    for (uint32_t slot = 0; slot < 4; ++slot)
        for (uint8_t flag : {uint8_t(0x80), uint8_t(0x7F), uint8_t(0xFF), uint8_t(0)}) {
            ClearWorkRam();
            SetW(kActing, slot);
            SetB(0x0200208F + 356 * slot, flag);
            EmuSetA(0xAB00);
            BMenuTestMemberListFlag();
            EXPECT_EQ(EmuFlags & 1u, flag >> 7) << "slot " << slot << " flag " << int(flag);
            EXPECT_EQ(EmuGetX(), 356 * slot);
            EXPECT_EQ(EmuGetA(), flag);
        }
}

}  // namespace entry_offsets_test
