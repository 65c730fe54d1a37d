// The first-flag text: the position of the first set bit of each party slot's flag field,
// counted from bit 7 of its first byte, patched into template 33.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace window_images_first_bits_test {

using window_images::Row;

constexpr uint32_t kFlagFields = 0x02002EBD;
constexpr uint32_t kNamesOf7 = 0x0862ECBC;  // the seven-glyph entry names the text shows

void SetField(uint32_t slot, uint32_t bytes) {
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(kFlagFields + 32 * slot + i, (bytes >> (24 - 8 * i)) & 0xFF);
}

class FirstBits : public window_images::WindowImagesTest {};

TEST_F(FirstBits, PositionCountsFromBitSevenOfTheFirstByte) {
    struct Case {
        uint32_t bytes;  // first byte in the top bits
        uint16_t position;
    };
    const Case cases[] = {
        {0x80000000, 0},  {0x01000000, 7},  {0x00800000, 8},  {0x00010000, 15}, {0x41FFFFFF, 1},
        {0x00008000, 16}, {0x00000100, 23}, {0x00000002, 30}, {0x00000001, 31}, {0x00000000, 31},
        {0x00000003, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bytes);
        SetField(2, c.bytes);
        EmuSetA(0xFFFF);
        EmuSetX(64);
        BMenuFindFirstSetBit();
        EXPECT_EQ(EmuGetA(), c.position);
        EXPECT_EQ(EmuGetX(), c.position);
    }
}

TEST_F(FirstBits, TextHoldsEachSlotsPosition) {
    SetField(0, 0x00200000);  // 10
    SetField(1, 0x80000000);  // 0
    SetField(2, 0x00000000);  // 31
    SetField(3, 0x00000400);  // 21
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    BMenuDrawMemberFirstBits();
    // Line k names entry `position` of slot k.
    std::vector<Row> lowers;
    for (uint32_t position : {10u, 0u, 31u, 21u})
        lowers.push_back(window_images::Cells(RomImageSandbox::Read(kNamesOf7 + 7 * position, 7)));
    EXPECT_EQ(window_images::DrawnLines(0x5ECE, 7, 4), window_images::TextLines(lowers));
}

}  // namespace window_images_first_bits_test
