// The monsters' sprite palette slots, their palettes, and the monster tile upload.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace screen_data_palette_slots_test {

// Checks how six monster slots share sprite palettes. The palette tests plant one number per slot,
// run BGfxAssignMonsterPalettes and read back the list of distinct numbers in order of first
// appearance, the field byte each slot gets from its number's place in that list, and the palette
// rows copied from the ROM image. Numbers and list are adjacent 12-byte areas, so SetNumbers
// resets both before each run. The last test covers the tile upload alone.
constexpr uint32_t kNumbers = 0x020080EB;
constexpr uint32_t kList = 0x020080F7;

class PaletteSlots : public frame_steps_test::FrameStepsTest {
protected:
    static void SetNumbers(std::vector<uint16_t> numbers) {
        Fill(kNumbers, 24, 0xFF);  // as the image loader leaves both areas
        for (uint32_t k = 0; k < 6; ++k) SetW(kNumbers + 2 * k, numbers[k]);
    }
    static std::vector<uint16_t> Words(uint32_t a, uint32_t n) {
        std::vector<uint16_t> out;
        for (uint32_t i = 0; i < n; ++i) out.push_back(W(a + 2 * i));
        return out;
    }
    // A field byte is twice the list entry, because the palette number starts at bit 1: entry 2
    // reads as 4.
    static std::vector<uint8_t> Fields() {
        std::vector<uint8_t> out;
        for (uint32_t k = 0; k < 6; ++k) out.push_back(B(0x020080AF + 2 * k));
        return out;
    }
    RomImageSandbox rom_{RomImageSandbox::Fill::Noise};
};

TEST_F(PaletteSlots, OneSharedNumberGivesOneEntry) {
    SetNumbers({7, 7, 7, 7, 7, 7});
    // A nonzero start value proves that the routine itself leaves the zero checked at the end.
    emu::Put<16>(emu::kA, 0x1234);
    BGfxAssignMonsterPalettes();
    EXPECT_EQ(Words(kList, 6), (std::vector<uint16_t>{7, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(Fields(), std::vector<uint8_t>(6, 0));
    for (uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(B(0x020080B0 + 2 * k), 0x31) << k;
        EXPECT_EQ(B(0x020080D4 + 2 * k), 0x20) << k;
    }
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

TEST_F(PaletteSlots, NumbersPastTheThirdUseSlotZero) {
    // 4 and 5 become entries 3 and 4, past the three palettes, and get field 0; the second 2 finds
    // entry 1 again and gets 2.
    SetNumbers({1, 2, 3, 4, 5, 2});
    BGfxAssignMonsterPalettes();
    EXPECT_EQ(Words(kList, 6), (std::vector<uint16_t>{1, 2, 3, 4, 5, 0xFFFF}));
    EXPECT_EQ(Fields(), (std::vector<uint8_t>{0, 2, 4, 0, 0, 2}));
}

TEST_F(PaletteSlots, EmptySlotTakesTheFirstUnfilledEntry) {
    // Empty slots are resolved after the list is complete: in the second case slot 0 gets 2
    // because the later 9 holds entry 0. In the third, 3, 4 and 5 take entries 0 to 2, so the
    // first unfilled entry is 3 and the field is 0.
    const struct {
        std::vector<uint16_t> numbers;
        std::vector<uint8_t> fields;
    } cases[] = {
        {{9, 0xFFFF, 9, 8, 0xFFFF, 0xFFFF}, {0, 4, 0, 2, 4, 4}},
        {{0xFFFF, 9, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {2, 0, 2, 2, 2, 2}},
        {{3, 0xFFFF, 4, 5, 0xFFFF, 3}, {0, 0, 2, 4, 0, 0}},
    };
    for (const auto& c : cases) {
        SetNumbers(c.numbers);
        BGfxAssignMonsterPalettes();
        EXPECT_EQ(Fields(), c.fields);
    }
}

TEST_F(PaletteSlots, PalettesComeFromTheTableAlsoForEmptyEntries) {
    RomImageSandbox::Plant(0x086E7002, "0001");  // base offset 0x0100
    // The list becomes 9, 0x0FFF, 0xFFFF. Table offsets are number x 16 + base in 16 bits: 9 gives
    // 0x0190, 0x0FFF gives 0xFFF0 + 0x0100 = 0x00F0.
    SetNumbers({9, 9, 0xFFFF, 0x0FFF, 0xFFFF, 0xFFFF});
    // These two rows border the three that are written and must keep their marker.
    Fill(0x02007EB4, 0x20, 0x11);
    Fill(0x02007F34, 0x20, 0x11);
    BGfxAssignMonsterPalettes();
    EXPECT_EQ(Bytes(0x02007ED4, 32), RomImageSandbox::Read(0x086E7004 + 0x0190, 32));
    EXPECT_EQ(Bytes(0x02007EF4, 32), RomImageSandbox::Read(0x086E7004 + 0x00F0, 32)) << "0x0FFF x 16 wraps";
    EXPECT_EQ(Bytes(0x02007F14, 32), RomImageSandbox::Read(0x086E7004 + 0x00F0, 32)) << "0xFFFF: 0xFFF0 + base";
    EXPECT_EQ(Bytes(0x02007EB4, 32), std::vector<uint8_t>(32, 0x11));
    EXPECT_EQ(Bytes(0x02007F34, 32), std::vector<uint8_t>(32, 0x11));
}

// The word stores clear the byte after each pair: 0x020080BB and the odd bytes from
// 0x020080D5 to 0x020080DF.
TEST_F(PaletteSlots, WordStoresClearTheBytesAfterThePairs) {
    // The 0x3C bytes end at 0x020080EA, just before the numbers.
    Fill(0x020080AF, 0x3C, 0x77);
    SetNumbers({1, 1, 1, 1, 1, 1});
    BGfxAssignMonsterPalettes();
    EXPECT_EQ(B(0x020080BB), 0);
    for (uint32_t a = 0x020080D5; a <= 0x020080DF; a += 2) EXPECT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x020080D3), 0x77) << "slot 0's counter is not written";
    EXPECT_EQ(B(0x020080E0), 0x77);
}

TEST_F(PaletteSlots, TileUploadSendsTheWholeBuffer) {
    // Since 5 is odd, any 256 consecutive bytes all differ, so a copy shifted by a few bytes would
    // show.
    for (uint32_t i = 0; i < 0x2000; ++i) SetB(0x0200AE14 + i, i * 5 + 1);
    Fill(0x06006000 + 0x2000, 4, 0x5A);
    BGfxUploadMonsterTiles();
    EXPECT_EQ(Bytes(0x06006000, 0x2000), Bytes(0x0200AE14, 0x2000));
    EXPECT_EQ(Bytes(0x06008000, 4), std::vector<uint8_t>(4, 0x5A));
}

}  // namespace screen_data_palette_slots_test
