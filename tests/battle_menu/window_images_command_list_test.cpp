// The command list redraw: the form by the member's list and the window layout, the ids
// and attributes of the four entries, the name line lit for the list forms, and the
// transfer of the command window.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace window_images_command_list_test {

using window_images::Draw;
using window_images::DrawLog;

constexpr uint32_t kActingMember = 0x0200629D, kAltFlags = 0x0200629F, kLayout = 0x02002F2E;
constexpr uint32_t kLists = 0x0200202E, kAltLists = 0x0200205E;
constexpr uint32_t kLineOrder = 0x020064A9;
constexpr uint32_t kNameWindow = 0x02005B96, kNameTileMap = 0x02005872;
constexpr uint32_t kTransferCount = 0x02007B8F, kTransferVram = 0x02007B91, kTransferSource = 0x02007B93;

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
    struct Case {
        uint8_t alternate, layout;
        uint32_t entryBytes;
        uint8_t nameCode;
        uint8_t firstId;
        bool lightsName;
    };
    const Case cases[] = {
        {0, 0, 8, 0x0D, 0x40, true},   // template 4
        {0, 1, 9, 0x0D, 0x40, false},  // template 31, the cross layout
        {1, 0, 8, 0x11, 0x50, true},   // template 32
        {1, 1, 8, 0x11, 0x50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.alternate) << " " << int(c.layout));
        DrawLog().clear();
        for (uint32_t a = kNameWindow; a < kNameWindow + 112; ++a) SetB(a, 0x5A);
        for (uint32_t a = kNameTileMap; a < kNameTileMap + 14; ++a) SetB(a, 0);
        SetB(kAltFlags + 2, c.alternate);
        SetB(kLayout, c.layout);
        EmuSetA(0xFFFF);
        BMenuRedrawCommandList();
        EXPECT_EQ(EmuGetA(), 0);
        ASSERT_EQ(DrawLog().size(), 1u);
        const Draw& d = DrawLog()[0];
        EXPECT_EQ(d.destination, 0x585C);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(d.text.at(c.entryBytes * i + 4), c.nameCode) << i;
            EXPECT_EQ(d.text.at(c.entryBytes * i + 5), c.firstId + i) << i;
            EXPECT_EQ(d.text.at(c.entryBytes * i + 3), (i & 1) ? 0x25 : 0x21) << i;
        }
        if (c.lightsName) {
            // Slot 2 is on line 3: lit 0x29 (0x21 in the buffer), the others 0x21 (0x01).
            EXPECT_EQ(NameLineAttributes(), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 0x21, 0x21}));
            EXPECT_EQ(Bytes(kNameTileMap, 14), Bytes(kNameWindow, 14)) << "the name window piece is copied";
        } else {
            EXPECT_EQ(NameLineAttributes(), std::vector<uint8_t>(8, 0x5A));
            EXPECT_EQ(Bytes(kNameTileMap, 14), std::vector<uint8_t>(14, 0));
        }
        EXPECT_EQ(W(kTransferCount), 0x0200);
        EXPECT_EQ(W(kTransferVram), 0x5900);
        EXPECT_EQ(W(kTransferSource), 0x5856);
    }
}

TEST_F(CommandList, MemberOnNoLineLightsLineZero) {
    SetW(kActingMember, 0);
    SetB(kLists, 0x30);
    BMenuRedrawCommandList();
    EXPECT_EQ(NameLineAttributes(), (std::vector<uint8_t>{0x21, 0x21, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(DrawLog().at(0).text.at(5), 0x30) << "slot 0's list";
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
