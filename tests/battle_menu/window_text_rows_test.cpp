// The list rows of the battle menu: templates filled from the lists' data, the tints, and
// the rows drawn into the strip buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_cells.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "support/rom_image.h"

namespace window_text_rows_test {

using window_cells::CellRow;
using window_cells::Row;

constexpr uint32_t kRowText = 0x02005756;
constexpr uint32_t kStripLower = 0x02005E4E + 64;

class ListRows : public window_cells::WindowCellsTest {
protected:
    void SetUp() override {
        WindowCellsTest::SetUp();
        EmuMapWrite8(0x02000055, 0xFF);  // the set-up's mark tile
    }
    static std::vector<uint8_t> RowText(uint32_t count) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < count; ++i) out.push_back(EmuMapRead8(kRowText + i));
        return out;
    }
    static void ItemRecord(uint32_t index, std::initializer_list<uint8_t> bytes) {
        uint32_t at = EmuGetWorkArea() + 5 * index;
        for (uint8_t b : bytes) EmuWrite8(at++, b, 0);
    }
    static void DrawItemRow(uint32_t row) {
        emu::Put<16>(emu::kA, row);
        BMenuDrawItemListRow();
    }
};

TEST_F(ListRows, ItemEntriesShowNameMarkAndCountUnlessTheCountIsZero) {
    RomImageSandbox rom;
    RomImageSandbox::Plant(0x0879A00E + 9 * 0x112, "909192939495969798");
    ItemRecord(6, {0x12, 0x00, 0, 0x80 | 12, 0});  // row 3, first entry: id 0x112, 12 of them
    ItemRecord(7, {0x12, 0x00, 0, 0x80, 0});       // second entry: count 0
    DrawItemRow(3);
    EXPECT_EQ(RowText(21), (std::vector<uint8_t>{0x05, 0x04, 0x04, 0x21, 0x0E, 0x12, 0x01, 0xCF, 0x02, 12, 0xFF,
                                                 0xFF, 0x04, 0x21, 0x0E, 0x12, 0x01, 0xFF, 0x02, 0x00, 0x00}));
    Row want(4, 0x01FF);
    for (uint16_t g = 0x90; g <= 0x98; ++g) want.push_back(0x0100 | g);
    for (uint16_t c : {0x01CF, 0x0154, 0x0155, 0x01FF, 0x01FF}) want.push_back(c);
    for (uint16_t g = 0x90; g <= 0x98; ++g) want.push_back(0x0100 | g);
    for (int k = 0; k < 3; ++k) want.push_back(0x01FF);
    EXPECT_EQ(CellRow(kStripLower, 30), want);
}

TEST_F(ListRows, UnusableItemsAreTintedWhenNoHandIsHeld) {
    ItemRecord(0, {0x20, 0x80, 0, 1, 0});
    ItemRecord(1, {0x21, 0x7F, 0, 1, 0});
    DrawItemRow(0);
    EXPECT_EQ(RowText(14)[3], 0x25);
    EXPECT_EQ(RowText(14)[13], 0x21);
}

// A damaged top row may ask for a row past the 144 rows of the item block.
TEST_F(ListRows, ItemRowPastTheBlockIsDrawnBlank) {
    const uint32_t end = EmuGetWorkArea() + 1440;
    for (uint32_t i = 0; i < 40; ++i) EmuWrite8(end + i, 0x33, 0);  // the hand records after the block
    DrawItemRow(144);
    EXPECT_EQ(RowText(21)[5], 0xFF);
    EXPECT_EQ(RowText(21)[15], 0xFF);
    EXPECT_EQ(CellRow(kStripLower, 30), Row(30, 0x01FF));
}

TEST_F(ListRows, HandSlotsNeverShowACount) {
    EmuMapWrite8(0x0200629D, 2);
    const uint32_t hands = EmuGetWorkArea() + 1440;
    uint32_t at = hands + 10;
    for (uint8_t b : {0x44, 0x00, 0x00, 0x80 | 5, 0x00}) EmuWrite8(at++, b, 0);
    at = hands + 20 + 10;
    for (uint8_t b : {0xFF, 0x00, 0x00, 0x80, 0x00}) EmuWrite8(at++, b, 0);
    emu::Put<16>(emu::kY, 0x7777);
    for (uint32_t i = 0; i < 21; ++i) EmuMapWrite8(kRowText + i, 0x33);  // the last row's leftovers
    BMenuDrawHandSlots();
    const std::vector<uint8_t> text = RowText(21);
    EXPECT_EQ(text[20], 0x00);  // the whole template, its end mark included
    EXPECT_EQ((std::vector<uint8_t>{text[5], text[6], text[7], text[9]}), (std::vector<uint8_t>{0x44, 1, 0xFF, 0}));
    EXPECT_EQ((std::vector<uint8_t>{text[15], text[16], text[17], text[19]}), (std::vector<uint8_t>{0xFF, 1, 0xFF, 0}));
    // The empty hand: 9 blanks for the name, then two for the glyph and the count.
    const Row cells = CellRow(kStripLower, 32);
    EXPECT_EQ(Row(cells.begin() + 18, cells.begin() + 30), Row(12, 0x01FF));
}

TEST_F(ListRows, HeldHandTintsInTheirTestOrder) {
    struct Case {
        const char* what;
        uint8_t mask, otherId, id, attributes, held, rule, tint;
    };
    // Slot 1 (bit 2) throughout.
    const Case cases[] = {
        {"the item may not go into this slot's hands", 0x02, 0xFF, 0xFF, 0x18, 0x18, 0, 4},
        {"the other hand is empty", 0x01, 0xFF, 0x30, 0x00, 0x00, 0, 8},
        {"the entry is empty", 0x00, 0x10, 0xFF, 0x00, 0x00, 0, 8},
        {"no rule: both classes between them", 0x00, 0x10, 0x30, 0x10, 0x08, 0, 8},
        {"no rule: one class missing", 0x00, 0x10, 0x30, 0x10, 0x10, 0, 4},
        {"rule: held hand without class 3", 0x00, 0x10, 0x30, 0x08, 0x10, 1, 8},
        {"rule: both with class 3", 0x00, 0x10, 0x30, 0x08, 0x08, 1, 4},
        {"rule: entry without class 3", 0x00, 0x10, 0x30, 0x10, 0x08, 1, 8},
    };
    EmuMapWrite16(0x0200629D, 1);
    for (const Case& c : cases) {
        EmuMapWrite8(0x02000040, 0x02);
        EmuMapWrite8(0x020088E1, c.otherId);
        EmuMapWrite8(0x020088E2, c.held);
        EmuMapWrite8(0x02002E6E + 1, c.rule);
        EmuMapWrite8(0x0200002C, c.id);
        EmuMapWrite8(0x0200002D, c.attributes);
        emu::Put<16>(emu::kA, c.mask);
        BMenuTintForHeldHand();
        EXPECT_EQ(emu::Get<8>(emu::kA), c.tint) << c.what;
    }
    // Through the item row: the held view tints both entries.
    EmuMapWrite8(0x020088E0, 1);
    EmuMapWrite8(0x020088E1, 0x10);
    EmuMapWrite8(0x020088E2, 0x10);
    EmuMapWrite8(0x02002E6E + 1, 0);
    ItemRecord(2, {0x30, 0x08, 0, 1, 0x02});  // barred from slot 1
    ItemRecord(3, {0x31, 0x08, 0, 1, 0x00});
    DrawItemRow(1);
    EXPECT_EQ(RowText(14)[3], 0x25);
    EXPECT_EQ(RowText(14)[13], 0x29);
}

TEST_F(ListRows, MemberListRowsTakeEntryBytesAndTints) {
    EmuMapWrite8(0x0200629D, 1);
    const uint32_t block = 0x0200208E + 356;
    // State 14, row 2: records 6, 7, 8.
    SetBytes(block + 4 + 4 * 6, {0x11, 0x80, 0, 0, 0x12, 0x00, 0, 0, 0x13, 0x80, 0, 0});
    emu::Put<16>(emu::kA, 2);
    BMenuDrawListRow14();
    const std::vector<uint8_t> a = RowText(21);
    EXPECT_EQ((std::vector<uint8_t>{a[3], a[5], a[9], a[11], a[15], a[17]}),
              (std::vector<uint8_t>{0x25, 0x11, 0x21, 0x12, 0x25, 0x13}));
    // State 27, row 1: records 2 and 3 of the list at offset 260.
    SetBytes(block + 260 + 8, {0x21, 0x00, 0, 0, 0x22, 0x80, 0, 0});
    emu::Put<16>(emu::kA, 1);
    BMenuDrawListRow27();
    const std::vector<uint8_t> b = RowText(14);
    EXPECT_EQ((std::vector<uint8_t>{b[4], b[6], b[10], b[12]}), (std::vector<uint8_t>{0x21, 0x21, 0x25, 0x22}));
    // The head row.
    SetBytes(block, {0x31, 0x80, 0x00, 0x42});
    BMenuDrawListHeadRow14();
    const std::vector<uint8_t> g = RowText(23);
    EXPECT_EQ((std::vector<uint8_t>{g[10], g[12], g[21]}), (std::vector<uint8_t>{0x25, 0x31, 0x42}));
}

TEST_F(ListRows, EntryByteRowsAndThePairRows) {
    SetBytes(0x0200271E + 6, {0x61, 0x62});
    SetBytes(0x0200261E + 6, {0x71, 0x72});
    emu::Put<16>(emu::kA, 3);
    BMenuDrawListRow33();
    EXPECT_EQ(RowText(13)[4], 0x17);
    EXPECT_EQ((std::vector<uint8_t>{RowText(13)[5], RowText(13)[11]}), (std::vector<uint8_t>{0x61, 0x62}));
    emu::Put<16>(emu::kA, 3);
    BMenuDrawListRow30();
    EXPECT_EQ((std::vector<uint8_t>{RowText(13)[5], RowText(13)[11]}), (std::vector<uint8_t>{0x71, 0x72}));
    // Row 42's pairs: the second table for a slot whose panel byte 0 is not 0.
    struct Case { uint8_t panel, row, first, second; };
    EmuMapWrite8(0x0200629D, 3);
    for (const Case& c : {Case{0, 1, 2, 3}, Case{0, 3, 6, 7}, Case{1, 1, 2, 0xFF}, Case{1, 2, 4, 0xFF},
                          Case{1, 3, 0xFF, 0xFF}, Case{1, 0, 0, 1}}) {
        EmuMapWrite8(0x02002EAE + 96, c.panel);
        emu::Put<16>(emu::kA, c.row);
        BMenuDrawListRow42();
        EXPECT_EQ((std::vector<uint8_t>{RowText(13)[5], RowText(13)[11]}), (std::vector<uint8_t>{c.first, c.second}))
            << int(c.panel) << " row " << int(c.row);
    }
}

TEST_F(ListRows, RowRoutinesButTwoKeepY) {
    for (void (*row)() : {BMenuDrawItemListRow, BMenuDrawLongListRow, BMenuDrawListRow14, BMenuDrawListRow27,
                          BMenuDrawListRow30, BMenuDrawListRow33, BMenuDrawListRow42}) {
        emu::Put<16>(emu::kA, 1);
        emu::Put<16>(emu::kY, 0x4321);
        const uint32_t stack = EmuStackPointer;
        row();
        EXPECT_EQ(emu::Get<16>(emu::kY), 0x4321u);
        EXPECT_EQ(EmuStackPointer, stack);
    }
    EmuMapWrite8(0x0200629D, 3);
    BMenuDrawHandSlots();
    EXPECT_NE(emu::Get<16>(emu::kY), 0x4321u) << "the hand row leaves Y after its drawing";
    EXPECT_EQ(EmuMapRead16(0x020088B1), 0x5756);
    EXPECT_EQ(EmuMapRead16(0x020088B3), 0x5E4E);
    EXPECT_EQ(EmuMapRead8(0x020088B5), 64) << "set to 32 cells, doubled by the drawer";
}

TEST_F(ListRows, LongListRows) {
    SetBytes(0x02004006 + 12, {0xFF, 0x05, 0x00, 0x40, 0x80 | 99, 0x00});
    emu::Put<16>(emu::kA, 2);
    BMenuDrawLongListRow();
    const std::vector<uint8_t> t = RowText(21);
    EXPECT_EQ((std::vector<uint8_t>{t[5], t[6], t[7], t[9], t[15], t[16], t[17], t[19]}),
              (std::vector<uint8_t>{0xFF, 0, 0xFF, 0, 0x40, 1, 0xCF, 99}));
}

}  // namespace window_text_rows_test
