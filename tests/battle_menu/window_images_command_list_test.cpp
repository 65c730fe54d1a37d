// The command list redraw: the form by the member's list and the window layout, the names
// and attributes of the four entries in the command window, the name line lit for the
// list forms, and the transfer of the command window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace window_images_command_list_test {

using window_images::Row;

constexpr uint32_t kActingMember = 0x0200629D, kAltFlags = 0x0200629F, kLayout = 0x02002F2E;
constexpr uint32_t kLists = 0x0200202E, kAltLists = 0x0200205E;
constexpr uint32_t kLineOrder = 0x020064A9;
constexpr uint32_t kNameWindow = 0x02005B96, kNameTileMap = 0x02005872;
constexpr uint32_t kTransferCount = 0x02007B8F, kTransferVram = 0x02007B91, kTransferSource = 0x02007B93;
// The command window: lines of two 32-cell rows.
constexpr uint32_t kCommandWindow = 0x0200585C, kCommandLineBytes = 128, kCommandRowBytes = 64;
// The command name tables: six glyphs by id, and eight by id - 54 for the alternate lists.
constexpr uint32_t kNamesOf6 = 0x0860301E, kLongNames = 0x0879BDDA;

// Where a form shows entry i's name: line and cell.
struct Place {
    uint32_t line, cell;
};

// `length` name glyphs of the command window from a place.
Row NameCells(Place p, uint32_t length) {
    return window_cells::CellRow(kCommandWindow + kCommandLineBytes * p.line + kCommandRowBytes + 2 * p.cell, length);
}
// The name record of `id` as the window shows it with game attribute `attribute`.
Row NameOf(uint32_t table, uint32_t length, uint32_t record, uint8_t attribute) {
    return window_images::Cells(RomImageSandbox::Read(table + length * record, length), attribute);
}

// The attribute bytes of the name window's four lines (14 tile words each), line by line:
// the first and last tile of each line.
std::vector<uint8_t> NameLineAttributes() {
    std::vector<uint8_t> out;
    for (uint32_t line = 0; line < 4; ++line) {
        const uint32_t first = kNameWindow + 0x1C * line;
        out.push_back(EmuMapRead8(first + 1));
        out.push_back(EmuMapRead8(first + 27));
    }
    return out;
}

class CommandList : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        // Lines show slots 3, 1, nobody, 2; slot 2 has its menu open.
        const uint8_t order[4] = {3, 1, 0xFF, 2};
        for (uint32_t k = 0; k < 4; ++k) SetB(kLineOrder + k, order[k]);
        SetW(kActingMember, 2);
        // Slot 2's entries: ids 0x40 + i (alternate list 0x50 + i); entry 1 and 3 unusable.
        for (uint32_t i = 0; i < 4; ++i) {
            SetB(kLists + 24 + 3 * i, 0x40 + i);
            SetB(kLists + 24 + 3 * i + 1, (i & 1) ? 0x80 : 0x7F);
            SetB(kAltLists + 24 + 3 * i, 0x50 + i);
            SetB(kAltLists + 24 + 3 * i + 1, (i & 1) ? 0xFF : 0x00);
        }
        for (uint32_t a = kNameWindow; a < kNameWindow + 112; ++a) SetB(a, 0x5A);
    }
};

TEST_F(CommandList, FormFollowsTheMembersListAndTheLayout) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    struct Case {
        uint8_t alternate, layout;
        uint32_t names, nameLength, firstRecord;
        Place places[4];
        bool lightsName;
        uint16_t entryA;  // dirt in A on entry
    };
    const Case cases[] = {
        // Template 4: six-glyph names, one entry a line.
        {0, 0, kNamesOf6, 6, 0x40, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, true, 0xFFFF},
        // Template 31, the cross layout. Nothing on its way to the drawer clears A's high
        // byte, and the drawer's control codes need it 0: entered with the low byte only.
        {0, 1, kNamesOf6, 6, 0x40, {{0, 6}, {1, 2}, {1, 10}, {2, 6}}, false, 0x00FF},
        // Template 32: the alternate list's ids from 0x50 are long names, 0x50 - 54 on.
        {1, 0, kLongNames, 8, 0x50 - 54, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, true, 0xFFFF},
        {1, 1, kLongNames, 8, 0x50 - 54, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, true, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alternate) << " " << int(c.layout));
        FillUntouched(kCommandWindow, kCommandWindow + 4 * kCommandLineBytes);
        for (uint32_t a = kNameWindow; a < kNameWindow + 112; ++a) SetB(a, 0x5A);
        for (uint32_t a = kNameTileMap; a < kNameTileMap + 14; ++a) SetB(a, 0);
        SetB(kAltFlags + 2, c.alternate);
        SetB(kLayout, c.layout);
        EmuSetA(c.entryA);
        BMenuRedrawCommandList();
        EXPECT_EQ(EmuGetA(), 0);
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(NameCells(c.places[i], c.nameLength),
                      NameOf(c.names, c.nameLength, c.firstRecord + i, (i & 1) ? 0x25 : 0x21))
                << i;
        if (c.lightsName) {
            // Slot 2 is on line 3: lit 0x29 (0x21 in the buffer), the others 0x21 (0x01).
            EXPECT_EQ(NameLineAttributes(), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0x21, 0x21}));
            EXPECT_EQ(Bytes(kNameTileMap, 14), Bytes(kNameWindow, 14)) << "the name window piece is copied";
        } else {
            EXPECT_EQ(NameLineAttributes(), std::vector<uint8_t>(8, 0x5A));
            // The cross text covers the piece's place up to its last cell, which keeps its 0.
            EXPECT_EQ(Bytes(kNameTileMap + 12, 2), std::vector<uint8_t>(2, 0)) << "no name window piece";
        }
        EXPECT_EQ(W(kTransferCount), 0x0200);
        EXPECT_EQ(W(kTransferVram), 0x5900);
        EXPECT_EQ(W(kTransferSource), 0x5856);
    }
}

TEST_F(CommandList, MemberOnNoLineLightsLineZero) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    SetW(kActingMember, 0);
    SetB(kLists, 0x30);
    BMenuRedrawCommandList();
    EXPECT_EQ(NameLineAttributes(), (std::vector<uint8_t>{0x21, 0x21, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(NameCells({0, 2}, 6), NameOf(kNamesOf6, 6, 0x30, 0x21)) << "slot 0's list";
}

TEST_F(CommandList, FindPartySlotAnswersTheFirstLineShowingTheMember) {
    struct Case {
        uint16_t member;
        uint16_t x, a;
    };
    SetB(kLineOrder + 2, 1);  // slot 1 on lines 1 and 2
    const Case cases[] = {{1, 1, 1}, {3, 0, 3}, {2, 3, 2}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        SetW(kActingMember, c.member);
        EmuSetA(0xFFFF);
        EmuSetX(0xFFFF);
        BMenuFindPartySlot();
        EXPECT_EQ(EmuGetX(), c.x);
        EXPECT_EQ(EmuGetA() & 0xFF, c.a);
    }
}

TEST_F(CommandList, HighlightKeepsXAndAnswersTheConvertedAttribute) {
    EmuSetA(0x0029);
    EmuSetX(0x0106);  // only X AND 3 picks the line: line 2
    const uint32_t sp = EmuStackPointer;
    BMenuHighlightNameLine();
    EXPECT_EQ(EmuGetX(), 0x0106);
    EXPECT_EQ(EmuGetA() & 0xFF, 0x21);
    EXPECT_EQ(EmuStackPointer, sp);
    EXPECT_EQ(NameLineAttributes(), (std::vector<uint8_t>{1, 1, 1, 1, 0x21, 0x21, 1, 1}));
    for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(B(kNameWindow + 0x38 + 2 * i), 0x5A) << "tile numbers stay";
}

TEST_F(CommandList, AttributeConversionMovesFlipsAndPalette) {
    struct Case {
        uint8_t in, out;
    };
    const Case cases[] = {{0x21, 0x01}, {0x29, 0x21}, {0xFF, 0x7F}, {0x00, 0x00},
                          {0x1C, 0x70}, {0xC0, 0x0C}, {0x40, 0x04}, {0x03, 0x03}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        EmuSetA(0xAB00 | c.in);
        EmuSetX(0x1234);
        EmuSetY(0x5678);
        const uint32_t sp = EmuStackPointer;
        BMenuConvertAttributeByte();
        EXPECT_EQ(EmuGetA(), 0xAB00 | c.out);
        EXPECT_EQ(EmuGetX(), 0x1234);
        EXPECT_EQ(EmuGetY(), 0x5678);
        EXPECT_EQ(EmuStackPointer, sp);
    }
}

}  // namespace window_images_command_list_test
