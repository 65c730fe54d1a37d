// The battle windows' set-up texts: the order of their templates, the blank side windows
// under their two texts, and the eight-mark row lit by the setting.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/memory_map.h"

namespace window_images_setup_test {

using window_images::Draw;
using window_images::DrawLog;

constexpr uint32_t kSetting = 0x02002020;
constexpr uint32_t kSideA = 0x02005D32, kSideB = 0x02005D78, kSideWords = 35;

bool SideWindowsBlank() {
    for (uint32_t i = 0; i < kSideWords; ++i)
        if (EmuMapRead16(kSideA + 2 * i) != 0x01FF || EmuMapRead16(kSideB + 2 * i) != 0x01FF) return false;
    return true;
}

// The drawer's stand-in, noting also whether the side windows were blank at each draw.
std::vector<bool> g_blankAtDraw;
void DrawerNotingSideWindows() {
    g_blankAtDraw.push_back(SideWindowsBlank());
    window_images::StandInDrawer();
}

class SetUpTexts : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        g_blankAtDraw.clear();
        PendingSetAction("BMenuDrawText", DrawerNotingSideWindows);
        for (uint32_t a = kSideA - 2; a < kSideB + 2 * kSideWords + 2; ++a) SetB(a, 0xA5);
    }
    // The attributes of the eight marks the mark row was drawn with.
    static std::vector<uint8_t> MarkAttributes() {
        for (const Draw& d : DrawLog())
            if (d.destination == 0x5DBE) {
                std::vector<uint8_t> out;
                for (uint32_t i = 0; i < 8; ++i) out.push_back(d.text.at(3 + 3 * i));
                return out;
            }
        return {};
    }
};

TEST_F(SetUpTexts, TemplatesDrawInOrderWithTheSideWindowsBlankedBeforeTheirTexts) {
    BMenuDrawSetUpTexts();
    // Templates 0, 1, 2, 7, 8, 9, 30, 3 by their destinations.
    EXPECT_EQ(DrawnDestinations(),
              (std::vector<uint16_t>{0x5AD6, 0x5B96, 0x5C06, 0x5CA6, 0x5D40, 0x5D86, 0x5DBE, 0x5C46}));
    EXPECT_EQ(g_blankAtDraw, (std::vector<bool>{false, false, false, false, true, true, true, true}));
    ASSERT_EQ(DrawLog().size(), 8u);
    EXPECT_EQ(window_images::Text(DrawLog()[4], 8), (std::vector<uint8_t>{0xFF, 0xFF, 0x80, 0xCA, 0xB8, 0x36, 0xFF, 0x00}));
    EXPECT_EQ(window_images::Text(DrawLog()[5], 8), (std::vector<uint8_t>{0xFF, 0xFF, 0x29, 0x89, 0x2D, 0xC3, 0xFF, 0x00}));
    for (const Draw& d : DrawLog()) EXPECT_EQ(d.attribute, 0x21);
}

TEST_F(SetUpTexts, SettingLightsTheFirstMarksAndASettingAboveSevenCountsAsSeven) {
    struct Case {
        uint8_t setting;
        uint32_t lit;
    };
    const Case cases[] = {{0, 1}, {3, 4}, {6, 7}, {7, 8}, {8, 8}, {0xFF, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        DrawLog().clear();
        SetB(kSetting, c.setting);
        BMenuDrawSetUpTexts();
        std::vector<uint8_t> expected(8, 0x11);
        for (uint32_t i = 0; i < c.lit; ++i) expected[i] = 0x01;
        EXPECT_EQ(MarkAttributes(), expected);
    }
}

TEST_F(SetUpTexts, MarkRowKeepsTheRestOfItsTemplate) {
    SetB(kSetting, 2);
    BMenuDrawSetUpTexts();
    const std::vector<uint8_t> expected = {
        0xFF, 0xFF, 0x04, 0x01, 0x54, 0x04, 0x01, 0x55, 0x04, 0x01, 0x56, 0x04, 0x11, 0x57, 0x04, 0x11, 0x58,
        0x04, 0x11, 0x59, 0x04, 0x11, 0x5A, 0x04, 0x11, 0x5B, 0xFF, 0xFF, 0x01, 0x04, 0x35, 0xFF, 0x03, 0x19,
        0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03, 0x10, 0x03,
        0x1A, 0xFF, 0x01, 0x05, 0x0C, 0x00};
    ASSERT_EQ(DrawLog().size(), 8u);
    EXPECT_EQ(window_images::Text(DrawLog()[6], expected.size()), expected);
}

TEST_F(SetUpTexts, SideWindowResetBlanksBothBuffersAndDrawsTheirTwoTexts) {
    BMenuResetSideWindows();
    EXPECT_TRUE(SideWindowsBlank());
    EXPECT_EQ(W(kSideA - 2), 0xA5A5) << "the word before the first buffer";
    EXPECT_EQ(W(kSideB + 2 * kSideWords), 0xA5A5) << "the word after the second";
    EXPECT_EQ(DrawnDestinations(), (std::vector<uint16_t>{0x5D40, 0x5D86}));
    EXPECT_EQ(g_blankAtDraw, (std::vector<bool>{true, true}));
}

TEST_F(SetUpTexts, TemplateDrawersDrawTheirColumn) {
    struct Case {
        void (*drawer)();
        uint16_t destination;
        uint8_t rowWidth;
        std::vector<uint8_t> text;
    };
    const Case cases[] = {
        {BMenuDrawTemplate1, 0x5B96, 7, {0x07, 0x00, 0xFF, 0x01, 0x08, 0x00, 0xFF, 0x01, 0x09, 0x00, 0xFF, 0x01, 0x0A, 0x00, 0xFF, 0x00}},
        {BMenuDrawTemplate2, 0x5C06, 4, {0x07, 0x01, 0x01, 0x08, 0x01, 0x01, 0x09, 0x01, 0x01, 0x0A, 0x01, 0x00}},
        {BMenuDrawTemplate3, 0x5C46, 6, {0x07, 0x02, 0x01, 0x08, 0x02, 0x01, 0x09, 0x02, 0x01, 0x0A, 0x02, 0x00}},
        {BMenuDrawTemplate7, 0x5CA6, 7, {0x07, 0x03, 0x03, 0x15, 0x07, 0x04, 0x01, 0x08, 0x03, 0x03, 0x15, 0x08, 0x04, 0x01,
                                         0x09, 0x03, 0x03, 0x15, 0x09, 0x04, 0x01, 0x0A, 0x03, 0x03, 0x15, 0x0A, 0x04, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        DrawLog().clear();
        c.drawer();
        ASSERT_EQ(DrawLog().size(), 1u);
        EXPECT_EQ(DrawLog()[0].destination, c.destination);
        EXPECT_EQ(DrawLog()[0].rowWidth, c.rowWidth);
        EXPECT_EQ(window_images::Text(DrawLog()[0], c.text.size()), c.text);
    }
}

}  // namespace window_images_setup_test
