// Battle numbers and party overlays from the ImageMagick BMP fonts of tests/data/numbers/
// (16 x 16 digit cells and 32 x 32 icon cells, each of its own colour): canvas indices
// are compared with the font's exactly.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "render/battle_overlays.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "render_test_support.h"
#include "ui/mes_mgr.h"
#include "support/test_paths.h"

namespace battle_numbers_test {

namespace {

using render_test::Bytes;

const std::filesystem::path kNumbers = std::filesystem::path(QX7_TEST_DATA) / "numbers";

// The palette index at (x, y) of a paletted slot.
int IndexAt(int slot, int x, int y) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s->pixels[s->paletteBytes + size_t(y) * s->width + x];
}

// True when the w x h block at (x, y) of `slot` equals the block at (sx, sy) of `source`.
::testing::AssertionResult SameBlock(int slot, int x, int y, int source, int sx, int sy, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (IndexAt(slot, x + i, y + j) != IndexAt(source, sx + i, sy + j))
                return ::testing::AssertionFailure() << "differs at (" << x + i << ", " << y + j << ")";
    return ::testing::AssertionSuccess();
}

// True when the block holds index 0 only.
::testing::AssertionResult Blank(int slot, int x, int y, int w, int h) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (IndexAt(slot, x + i, y + j) != 0)
                return ::testing::AssertionFailure() << "index " << IndexAt(slot, x + i, y + j) << " at (" << x + i
                                                     << ", " << y + j << ")";
    return ::testing::AssertionSuccess();
}

class BattleNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        EmuMapWrite8(0x0200625D, 0);
        // The fixtures are gzip members already: copied as they are.
        render_test::WriteFile(data_.Path("Graphic/Ui/Font/BattleNumeric.bmp.gz"),
                               render_test::ReadFile(kNumbers / "BattleNumeric.bmp.gz"));
        render_test::WriteFile(data_.Path("battle/effect/status.bmp.gz"), render_test::ReadFile(kNumbers / "status.bmp.gz"));
        GfxSetUpBattleNumbers();
        // The set-up resets the displays only the first time in a process: every test
        // starts with them cleared, whatever an earlier one showed.
        GfxResetBattleNumber(-1);
        GfxLoadStatusIcons();
        ASSERT_NE(GfxGetTextureSlot(194)->pixels, nullptr);
        ASSERT_NE(GfxGetTextureSlot(223)->pixels, nullptr);
    }
    // The font, the icons and their canvases stay for the suite (the set-up runs once per
    // process); they are released at its end.
    static void TearDownTestSuite() {
        for (int slot = 194; slot <= 236; ++slot) GfxReleaseTextureSlot(slot);
    }
    void TearDown() override {
        UiMesMgrShutdown();
        GfxResetMovingCopy();
        GfxReleaseTextureSlot(18);
        GfxReleaseTextureSlot(20);
    }
    render_test::DataFolder data_;
};

TEST_F(BattleNumbers, DisplaysAreTwoCanvasesSharingTheFontPalette) {
    for (int i = 0; i < 14; ++i) {
        const BattleNumberDisplay& d = GfxBattleNumberDisplay(i);
        EXPECT_EQ(d.slots[0], 195 + 2 * i);
        EXPECT_EQ(d.slots[1], 196 + 2 * i);
        EXPECT_EQ(d.value, 0x7FFFFFFF);
        EXPECT_EQ(d.x, 224);
    }
    const TextureSlot* c = GfxGetTextureSlot(222);
    EXPECT_EQ(c->width, 32);
    EXPECT_EQ(c->height, 16);
    EXPECT_NE(c->texture, -1);
    EXPECT_EQ(0, std::memcmp(c->workingPalette, GfxGetTextureSlot(194)->workingPalette, 1024));
    EXPECT_EQ(GfxGetTextureSlot(236)->width, 32);
    uint16_t tiles[4] = {};
    GfxGetBattleNumberTiles(tiles, 1, 12);
    EXPECT_EQ(tiles[1], 219);
    EXPECT_EQ(tiles[2], 220);
    GfxGetBattleNumberTiles(tiles, 0, 14);  // refused
    EXPECT_EQ(tiles[0], 0);
}

TEST_F(BattleNumbers, DigitsFromTheLeftEdgeOfTheStrip) {
    struct Case {
        int value;
        std::vector<int> digits;  // from the strip's left edge
        int row;
    } cases[] = {
        {105, {1, 0, 5}, 0}, {0, {0}, 0}, {7, {7}, 0}, {1000, {1, 0, 0, 0}, 0}, {0x8000 | 42, {4, 2}, 16},
        {9999, {9, 9, 9, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        GfxShowBattleNumber(6, c.value, -1);
        const BattleNumberDisplay& d = GfxBattleNumberDisplay(6);
        EXPECT_EQ(d.value, c.value);
        for (size_t i = 0; i < 4; ++i) {
            const int x = 16 * int(i), canvas = d.slots[x < 32 ? 0 : 1], cx = x % 32;
            if (i < c.digits.size())
                EXPECT_TRUE(SameBlock(canvas, cx, 0, 194, 16 * c.digits[i], c.row, 16, 16)) << "digit " << i;
            else
                EXPECT_TRUE(Blank(canvas, cx, 0, 16, 16)) << "digit " << i;
        }
    }
    // The extra displays; indexes out of range do nothing. The displays live for the
    // process: combatant 2's holds whatever an earlier test showed, and stays so.
    const auto shownBefore = GfxBattleNumberDisplay(2).value;
    GfxShowBattleNumber(2, 3, 1);
    EXPECT_EQ(GfxBattleNumberDisplay(11).value, 3);
    EXPECT_EQ(GfxBattleNumberDisplay(2).value, shownBefore);
    for (auto [combatant, extra] : {std::pair{10, -1}, {-1, -1}, {3, 4}, {3, -2}}) {
        GfxShowBattleNumber(combatant, 5, extra);
        GfxSetBattleNumberPos(combatant, 1, 2, extra);
    }
    GfxSetBattleNumberPos(2, 50, 60, 1);
    EXPECT_EQ(GfxBattleNumberDisplay(11).x, 50);
    EXPECT_EQ(GfxBattleNumberDisplay(11).y, 60);
}

TEST_F(BattleNumbers, NoneIsTheWordOfTheLanguage) {
    // Language 0 with the message manager's default settings; any other answer (here: no
    // manager) takes the second row.
    SettingsBlock* settings = AppGetSettings();
    const int32_t saved = settings->words[SettingsBlock::kLanguageWord];
    settings->words[SettingsBlock::kLanguageWord] = 0;
    UiMesMgrInit();
    settings->words[SettingsBlock::kLanguageWord] = saved;
    ASSERT_EQ(UiMesLanguage(), 0);
    for (int language : {0, 3}) {
        if (language != 0) UiMesMgrShutdown();
        GfxShowBattleNumber(0, -1, -1);
        const int row = language == 0 ? 0 : 16;
        EXPECT_TRUE(Blank(195, 0, 0, 16, 16));
        EXPECT_TRUE(SameBlock(195, 16, 0, 194, 160, row, 16, 16)) << language;
        EXPECT_TRUE(SameBlock(196, 0, 0, 194, 176, row, 16, 16)) << language;
        EXPECT_TRUE(Blank(196, 16, 0, 16, 16));
    }
}

TEST_F(BattleNumbers, PartyNumbersCopyTheirHalfword) {
    EmuMapWrite16(0x02003BF4 + 2 * 2, 0xBEEF);
    GfxShowBattleNumber(2, 1, -1);
    EXPECT_EQ(EmuMapRead8(0x02002EB5 + 64), 0xEF);
    EXPECT_EQ(EmuMapRead8(0x02002EB5 + 65), 0xBE);
    EmuMapWrite16(0x02003BF4 + 2 * 4, 0x1234);
    GfxShowBattleNumber(4, 1, -1);  // a monster: nothing copied
    EXPECT_EQ(EmuMapRead8(0x02002EB5 + 128), 0);
}

TEST_F(BattleNumbers, MonochromeGreysTheCanvasesOnce) {
    GfxShowBattleNumber(1, 5, -1);
    const uint8_t* font = GfxGetTextureSlot(194)->pixels;
    EmuMapWrite8(0x0200625D, 1);
    GfxShowBattleNumber(1, 5, -1);
    const uint8_t* grey = GfxGetTextureSlot(197)->workingPalette;
    const int index = IndexAt(197, 0, 0);
    EXPECT_EQ(grey[4 * index + 2], 0) << "blue 0";
    EXPECT_EQ(grey[4 * index], grey[4 * index + 1]) << "red and green take the grey";
    EXPECT_NE(font[4 * index + 2], 0);
    // Set-up with a changed flag copies the font palette again and resets the displays.
    EmuMapWrite8(0x0200625D, 0);
    GfxSetUpBattleNumbers();
    EXPECT_EQ(0, std::memcmp(GfxGetTextureSlot(197)->workingPalette, GfxGetTextureSlot(194)->workingPalette, 1024));
    EXPECT_EQ(GfxBattleNumberDisplay(1).value, 0x7FFFFFFF);
}

TEST_F(BattleNumbers, CountersShowTwoDigitsAndSkipRepeats) {
    GfxSetMemberCounter(2, 1);
    EXPECT_TRUE(SameBlock(235, 0, 0, 194, 0, 0, 16, 16));
    EXPECT_TRUE(SameBlock(235, 16, 0, 194, 0, 0, 16, 16));
    GfxSetMemberCounter(2, 124);  // 123: the last two digits
    EXPECT_TRUE(SameBlock(235, 0, 0, 194, 32, 0, 16, 16));
    EXPECT_TRUE(SameBlock(235, 16, 0, 194, 48, 0, 16, 16));
    // The same value again writes nothing.
    GfxFillSlotRect(235, 0, 0, 32, 16, 0);
    GfxSetMemberCounter(2, 124);
    EXPECT_TRUE(Blank(235, 0, 0, 32, 16));
    GfxSetMemberCounter(4, 3);
    GfxSetMemberCounter(-1, 3);
    EXPECT_EQ(GfxMemberCounter(2), 124);

    // Drawn at (x + 8, y - 14) while above 0.
    render_test::BeginScene();
    GfxSetMemberCounter(2, 6);
    GfxDrawMemberCounter(2, 100, 114, 0, 0);
    const TextureSlot* font = GfxGetTextureSlot(194);
    const uint8_t* five = font->workingPalette + 4 * IndexAt(194, 80, 0);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(108 + 20, 100 + 5), {five[0], five[1], five[2]}, 3));
    render_test::BeginScene();
    GfxSetMemberCounter(2, 0);
    GfxDrawMemberCounter(2, 100, 114, 0, 0);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(128, 105), {0, 0, 0}, 3));
}

TEST_F(BattleNumbers, StatusIconFramesSwapTheBuffer) {
    struct Case {
        int icon, bits, sx, sy;
    } cases[] = {
        {0, 5 << 2, 160, 0},  // frame 5 of icon 0
        {1, 7 << 2, 96, 32},  // mask 3
        {2, 3 << 2, 160, 32}, // mask 1: frame 1
        {6, 7 << 2, 0, 0},    // mask 0
        {5, 2 << 2, 64, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        const uint32_t before = GfxGetTextureSlot(225)->bufferFlags & 1;
        GfxSetMemberStatusIcon(1, c.icon, c.bits);
        EXPECT_TRUE(SameBlock(225, 0, 0, 223, c.sx, c.sy, 32, 32));
        EXPECT_NE(GfxGetTextureSlot(225)->bufferFlags & 1, before);
        GfxClearSlotSwapFlags();
    }
    // The same icon and frame: nothing; icons or members out of range: nothing.
    const uint32_t flags = GfxGetTextureSlot(225)->bufferFlags;
    GfxSetMemberStatusIcon(1, 5, 2 << 2);
    GfxSetMemberStatusIcon(1, 7, 0);
    GfxSetMemberStatusIcon(4, 0, 0);
    EXPECT_EQ(GfxGetTextureSlot(225)->bufferFlags, flags);
}

TEST_F(BattleNumbers, MovingCopiesDriftAndMirror) {
    render_test::MakePalettedSlot(20, 32, 32, std::vector<std::array<uint8_t, 4>>(256, {250, 0, 0, 255}),
                                  Bytes(32 * 32, 1));
    struct Case {
        int type, flip, steps;
        int px, py;  // a point inside the copy, and
        int qx, qy;  // one just outside it
    } cases[] = {
        {13, 0, 10, 101, 91, 101, 123},  // up one point a frame
        {140, 0, 3, 101, 98, 101, 130},
        {229, 0, 10, 111, 101, 109, 101},  // right
        {229, 1, 10, 91, 101, 123, 101},   // left when mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.flip));
        GfxStartMovingCopy(2, c.type);
        for (int i = 0; i < c.steps; ++i) GfxStepMovingCopy();
        render_test::BeginScene();
        GfxDrawMovingCopy(2, 100, 100, c.flip);
        GfxDrawMovingCopy(1, 200, 200, c.flip);  // not the moving member
        EXPECT_TRUE(render_test::Near(render_test::Pixel(c.px, c.py), {125, 0, 0}, 3));
        EXPECT_TRUE(render_test::Near(render_test::Pixel(c.qx, c.qy), {0, 0, 0}, 3));
        EXPECT_TRUE(render_test::Near(render_test::Pixel(210, 210), {0, 0, 0}, 3));
    }
    // A tall cell grows by 16 while the battle asks for it.
    GfxStartMovingCopy(2, 13);
    EmuMapWrite8(0x0200648D, 1);
    render_test::BeginScene();
    GfxDrawMovingCopy(2, 100, 100, 0);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(110, 140), {125, 0, 0}, 3));
    EmuMapWrite8(0x0200648D, 0);
    GfxResetMovingCopy();
    render_test::BeginScene();
    GfxDrawMovingCopy(2, 100, 100, 0);
    EXPECT_TRUE(render_test::Near(render_test::Pixel(110, 110), {0, 0, 0}, 3));
}

}  // namespace

}  // namespace battle_numbers_test
