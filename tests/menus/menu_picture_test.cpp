// What the player sees of the menus on the emulated picture, read from the drawn frame
// of a real window: the handheld-style main menu's command text and cursor, run through
// its steps and their host frames; and the touch menus' frames, which stay as they were
// where those menus write nothing on the picture.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/frame_draw.h"
#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "menus/main_menu_hh.h"
#include "menus/menu_base.h"
#include "menus/menu_entry.h"
#include "render/blend.h"
#include "render/emulated_picture.h"
#include "render/fade_controls.h"
#include "support/main_menu_answer.h"
#include "drawn_frame.h"
#include "handheld_keypad.h"
#include "hh_resource_builder.h"
#include "menu_text_font.h"
#include "touch_menu_fixture.h"

namespace menu_picture_test {

namespace {

using drawn_frame::EmulatedPixelIs;
using drawn_frame::PaletteRgb;
using drawn_frame::Rgb;

constexpr uint32_t kDown = 128;

// ---- the handheld-style main menu --------------------------------------------------------

constexpr uint32_t kLabelGlyph = 200;  // the label of command i draws glyph 200 + i
constexpr int kLabels[9] = {1, 2, 3, 4, 5, 40, 6, 161, 7};
constexpr uint16_t kCursorColour = 0x03FF;  // yellow

const char* const kCursorData[3] = {"sprite_slot_00_frames", "sprite_slot_00_tiles", "sprite_slot_00_palette"};

class MainMenuHhPictureTest : public HandheldMenuTest<cMainMenuHh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        ASSERT_TRUE(window_.Open());
        // The dispatcher switches the fade and brightness overlays off before the handheld
        // main menu; one left on by an earlier test would darken the frame (the window puts
        // the switch back when it closes).
        GfxDisableFadeLayer();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            Join(c, c);
        }
        menu_text_font::Strings texts;
        for (int i = 0; i < 9; ++i) texts[kLabels[i]] = {kLabelGlyph + i};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
        // The cursor graphics of sprite slot 0: frame 20 (the cursor the menu places) is
        // one 8 x 8 sprite of tile 0, every pixel colour 1 of its palette.
        namespace hb = hh_resource_builder;
        std::vector<std::vector<hb::Sprite>> frames(21);
        frames[20] = {{0, 0, 0}};
        hb::Keep(kCursorData[0], hb::FrameList(frames, {}));
        hb::Bytes tiles = hb::TileSet(1);
        std::fill(tiles.begin() + 8, tiles.end(), 0x11);  // colour 1 in both pixels of every byte
        hb::Keep(kCursorData[1], tiles);
        hb::Keep(kCursorData[2], hb::Palette({0, kCursorColour}));
    }
    void TearDown() override {
        HandheldMenuTest::TearDown();
        for (const char* name : kCursorData) MenuRegisterProgramData(name, nullptr, 0);
        menu_text_font::UnregisterText();
    }

    drawn_frame::Window window_;
};

TEST_F(MainMenuHhPictureTest, TheDrawnFrameShowsTheCommandTextAndTheCursor) {
    const uint32_t before = AppDrawnFrameCounter;
    menu_ = std::make_unique<cMainMenuHh>();
    Frame(0);
    ASSERT_GT(AppDrawnFrameCounter, before) << "the menu's frames were drawn";

    // The text layer (background 0, palette 15) shows command 0's label with its glyph's
    // top-left pixel, colour 3 of the first colour set, at (168, 6).
    EXPECT_TRUE(EmulatedPixelIs(168, 6, PaletteRgb(15 * 16 + 3)));
    EXPECT_EQ(drawn_frame::ComposedPixel(168, 6), PaletteRgb(15 * 16 + 3));
    // The cursor, a sprite of palette 0, stands at (152, 6) before the first command.
    const Rgb cursor = PaletteRgb(256 + 1);
    ASSERT_EQ(cursor, (Rgb{255, 255, 0})) << "the cursor's colour reached palette memory";
    EXPECT_TRUE(EmulatedPixelIs(152, 6, cursor));
    EXPECT_TRUE(EmulatedPixelIs(159, 13, cursor));
    EXPECT_FALSE(EmulatedPixelIs(160, 6, cursor));
    EXPECT_FALSE(EmulatedPixelIs(152, 14, cursor));

    // Down: the cursor stands before the second command, 8 pixels lower.
    Press(kDown);
    ASSERT_EQ(M().CommandCursor(), 1);
    EXPECT_TRUE(EmulatedPixelIs(152, 14, cursor));
    EXPECT_FALSE(EmulatedPixelIs(152, 6, cursor));
    EXPECT_TRUE(EmulatedPixelIs(168, 14, PaletteRgb(15 * 16 + 3))) << "command 1's label";
}

// ---- touch menus ----------------------------------------------------------------------

// A touch screen over a picture with content, in menu mode: the picture's background 0
// fills the screen with green; the screen (its layout: 10 x 10 squares at its instances,
// made red) draws where it has pixels, the picture shows everywhere else.
class TouchOverPictureTest : public MenuTouchTest {
protected:
    static constexpr uint16_t kGreen = 0x03E0;
    static constexpr int kScreenRow = 37;  // a plain screen (no window layout)

    void SetUp() override {
        MenuTouchTest::SetUp();
        window_.emplace();
        ASSERT_TRUE(window_->Open());
        GfxDisableFadeLayer();
        Layouts({{kScreenRow, {{"IMG_Box_Ins0000", 200, 100}}}});
        // Background 0 alone: screen block 31 of tile 1 everywhere, tile 1 all colour 1.
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
        for (uint32_t i = 0; i < 32; ++i) EmuMemory::Vram()[32 + i] = 0x11;
        for (uint32_t e = 0; e < 32 * 32; ++e) EmuMapWrite16(kEmuVramBase + 31 * 0x800 + 2 * e, 1);
        EmuMapWrite16(kEmuPaletteBase, 0);
        EmuMapWrite16(kEmuPaletteBase + 2, kGreen);
        EmuMapWrite16(0x04000008, 31 << 8);
        EmuMapWrite16(0x04000000, 0x0100);
    }
    void TearDown() override {
        window_.reset();
        MenuTouchTest::TearDown();
    }

    std::optional<drawn_frame::Window> window_;
};

TEST_F(TouchOverPictureTest, TheTouchScreenDrawsOverThePictureWhichShowsElsewhere) {
    const int screen = UiCreateScreen(kScreenRow, -1, nullptr, 0x800);
    ASSERT_GT(screen, 0);
    UiGetScreen(screen)->SetColour(256, 0, 0, 256);
    UiUpdateScreens();
    AppDrawFrame(1);

    const Rgb red = {255, 0, 0}, green = drawn_frame::Shown(kGreen);
    // The screen's squares, on top of the picture.
    for (const auto& [x, y] : {std::pair{205, 105}, std::pair{200, 100}, std::pair{209, 109}})
        EXPECT_EQ(drawn_frame::FramePixel(x, y), red) << x << ", " << y;
    // The picture where the screen draws nothing: beside the squares and across the rest.
    for (const auto& [x, y] : {std::pair{198, 105}, std::pair{211, 105}, std::pair{205, 98}, std::pair{205, 111},
                               std::pair{12, 12}, std::pair{240, 160}, std::pair{479, 319}})
        EXPECT_EQ(drawn_frame::FramePixel(x, y), green) << x << ", " << y;
    UiDestroyScreen(screen);
}

// While a touch menu of the stay is current, every drawn frame is looked at: it must be
// black where no screen draws, as it was before the picture was drawn in menu mode.
struct TouchLook {
    int frames = 0;       // drawn frames of a touch menu looked at
    uint32_t lastDrawn = 0;
    int composed = 0;     // of them, frames in which the picture pass drew
    int litPixels = 0;    // pixels of those frames that were not black
};
TouchLook g_look;

void LookAtTheFrame() {
    mainmenuanswer::MainMenuAnswer::Frame();
    if (dynamic_cast<cGradation*>(cInterrupt::Current()) == nullptr) return;
    // The screen fades the menus wait for end at once.
    if (cFadeMgr* f = GfxGetFadeManager(); f != nullptr && f->active != 0) {
        f->currentFrame = f->frameCount;
        f->finishCounter = 2;
    }
    if (AppDrawnFrameCounter == g_look.lastDrawn) return;  // a skipped frame
    g_look.lastDrawn = AppDrawnFrameCounter;
    ++g_look.frames;
    static std::vector<uint8_t> picture(kEmuPictureBytes);
    g_look.composed += GfxComposeEmulatedPicture(GfxCurrentPictureSources(), picture.data());
    static std::vector<uint8_t> frame(480 * 320 * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    for (size_t i = 0; i < frame.size(); i += 4) g_look.litPixels += (frame[i] | frame[i + 1] | frame[i + 2]) != 0;
}

class TouchMenuPictureTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        ASSERT_TRUE(window_.Open());
        SetFrameAction(&LookAtTheFrame);
        MenuUseTouchUi = 1;
        g_look = {};
        g_look.lastDrawn = AppDrawnFrameCounter;
        // What the field leaves behind: tiles, maps and sprites everywhere, every colour
        // white, every layer switched on.
        std::memset(EmuMemory::Vram(), 0x11, kEmuVramSize);
        for (uint32_t i = 0; i < kEmuPaletteSize; i += 2) EmuMapWrite16(kEmuPaletteBase + i, 0x7FFF);
        std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
        EmuMapWrite16(0x04000000, 0x1F40);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        MenuFrameTest::TearDown();
    }
    static void Request(uint8_t type, uint8_t flag) {
        EmuMapWrite8(0x02000200, type);
        EmuMapWrite8(0x02000201, flag);
        EmuMapWrite16(0x02000202, 0);
    }

    drawn_frame::Window window_;
    mainmenuanswer::MainMenuAnswer mainMenu_{nullptr, false};
};

TEST_F(TouchMenuPictureTest, TheTouchMainMenuLeavesThePictureDark) {
    Request(0, 0);
    EXPECT_EQ(MenuRun(), 0);
    EXPECT_EQ(mainMenu_.Openings(), 1);
    ASSERT_GT(g_look.frames, 0);
    EXPECT_EQ(g_look.composed, 0) << "the menu entry switches every layer off and the touch main menu none on";
    EXPECT_EQ(g_look.litPixels, 0);
}

TEST_F(TouchMenuPictureTest, TheTouchItemMenuShowsItsClearedPictureAsBlack) {
    // The wager list of the item menu, left at its first step by countdown timer 0.
    EmuMapWrite8(0x02001188, 0x10);
    Request(7, 0x34);
    EXPECT_EQ(MenuRun(), 0);
    EmuMapWrite8(0x02001188, 0);
    ASSERT_GT(g_look.frames, 0);
    EXPECT_GT(g_look.composed, 0) << "the item menu switches its layers on";
    EXPECT_EQ(g_look.litPixels, 0) << "over cleared video and palette memory only the black backdrop shows";
}

}  // namespace

}  // namespace menu_picture_test
