// What the player sees of the handheld-style configuration menu, run through its runner
// (and the dispatcher) with the tasks it queues at the emulated VBlank: the option pages
// on the text layer with the title bar, help line and hints in place, the page band that
// the slide scrolls, the window layer's map, the hand and the other sprites at their
// places, the colour editor with its sliders, the command setup with its choices, names
// and portraits, and the message-display prompt.
#include "menus/config_menu_hh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "game/field/field_game.h"
#include "composed_picture.h"
#include "handheld_keypad.h"
#include "hh_resource_builder.h"
#include "machine/memory_map.h"
#include "menu_text_font.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "store/settings.h"

namespace config_menu_hh_picture_test {

namespace {

using namespace hh_resource_builder;

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kLeft = 32, kUp = 64, kDown = 128, kR = 256;
constexpr uint32_t kKeyInput = 0x04000130;
constexpr int kText = 0;  // the page band's background layer
// Sprite tiles: slot 0's frame f shows tile f; position p's portrait starts at tile block
// 2 (p + 3).
constexpr int kHandTile = 20, kSliderTile = 3, kColourCursorTile = 5;
constexpr int kPortraitTile = 16 * 12;  // position 3's tile block
constexpr uint32_t kFigureTiles = 0x085FE83E, kFigurePalettes = 0x085FE55E;

const char* const kResources[] = {"menu_config_asc", "window_style_0", "sprite_slot_00_frames", "sprite_slot_00_tiles",
                                  "sprite_slot_00_palette", "sprite_slot_04_frames"};

// One frame of the run: what to look at once its VBlank has run, then the keys held for the
// next frame.
struct Beat {
    uint32_t keys = 0;
    std::function<void()> look;
};

struct RunScript {
    std::vector<Beat> beats;
    size_t next = 0;
    int extra = 0;
};
RunScript& Current() {
    static RunScript script;
    return script;
}

// The picture as the player sees it now.
composed_picture::Picture Seen() { return composed_picture::Picture::Compose(); }

// The colour set of glyph `code` seen at (x, y), -1 when it is not there.
int ColourOf(int code, int x, int y) {
    for (const composed_picture::Glyph& g : Seen().Glyphs())
        if (g.code == code && g.x == x && g.y == y) return g.colourSet;
    return -1;
}
// Whether glyph `code` shows with its corner in [x0, x1) x [y0, y1) (anywhere by default).
bool ShowsCode(int code, int x0 = 0, int y0 = 0, int x1 = composed_picture::kWidth, int y1 = composed_picture::kHeight) {
    for (const composed_picture::Glyph& g : Seen().GlyphsIn(x0, y0, x1, y1))
        if (g.code == code) return true;
    return false;
}
// The codes seen at one y, left to right.
std::vector<std::pair<int, int>> Line(int y) {
    std::vector<std::pair<int, int>> out;
    for (const composed_picture::Glyph& g : Seen().GlyphsOnLine(y)) out.emplace_back(g.x, g.code);
    return out;
}
// The title bar (the fixed layer's rows above the page band) and the help and hint rows
// below it.
constexpr int kBandTop = 24, kBandBottom = 120;

// The colour of sprite tile t of slot 0: tiles are solid, the three the menu's marks
// use in colours of their own.
int SpriteValue(int t) {
    switch (t) {
    case kSliderTile: return 1;
    case kColourCursorTile: return 2;
    case kHandTile: return 3;
    default: return 4 + t % 12;
    }
}
constexpr uint16_t SpriteColour(int v) { return static_cast<uint16_t>((2 * v - 1) | 31 << 10); }
// The portrait's colour (value 1 of the first figure's ROM palette).
constexpr uint16_t kPortraitColour = 0x1D2B;

// The tile of the sprite the player sees at (x, y) (the portrait as kPortraitTile), -1
// when none.
int SpriteTileAt(int x, int y) {
    const composed_picture::Picture p = Seen();
    if (p.Is(x, y, kPortraitColour)) return kPortraitTile;
    for (int t = 0; t < 24; ++t)
        if (p.Is(x, y, SpriteColour(SpriteValue(t)))) return t;
    return -1;
}

class ConfigHhPictureTest : public HandheldMenuTest<cConfigMenu_Hh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        display_.Take();
        rom_.assign(EmuMemory::Rom() + (kFigureTiles - kEmuRomBase), EmuMemory::Rom() + (kFigureTiles - kEmuRomBase) + 800);
        romColours_.assign(EmuMemory::Rom() + (kFigurePalettes - kEmuRomBase),
                           EmuMemory::Rom() + (kFigurePalettes - kEmuRomBase) + 32);
        language_ = AppGetSettings()->words[SettingsBlock::kLanguageWord];
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = 1;

        // Each text id up to 299 is the glyph of its number; command c's name is text
        // 346 + c, shown as glyph 250 + c.
        menu_text_font::Strings texts;
        for (int id = 1; id < 300; ++id) texts[id] = {static_cast<uint32_t>(id)};
        for (int c = 0; c < 8; ++c) texts[346 + c] = {static_cast<uint32_t>(250 + c)};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
        // The configuration layout (entry (r, c) = 1 + 32 r + c), the window style's 64
        // tiles, slot 0's frames (frame f: one 8 x 8 sprite of tile f, solid in colour
        // SpriteValue(f)) and a portrait frame (one 16 x 16 sprite) over the first figure's
        // tiles (value 1, in kPortraitColour).
        Keep("menu_config_asc", ScreenMap(32, 20));
        Keep("window_style_0", TileSet(64));
        for (int k = 0; k < 7; ++k) MenuGameData::Get()->SetWindowSetColour(0, k, composed_picture::kWindowMaskColours[k]);
        std::vector<std::vector<Sprite>> frames;
        for (uint16_t f = 0; f <= 20; ++f) frames.push_back({{0, 0, f}});
        Keep("sprite_slot_00_frames", FrameList(frames, {}));
        Bytes tiles = TileSet(24);
        for (int t = 0; t < 24; ++t) std::memset(&tiles[8 + 32 * static_cast<size_t>(t)], 0x11 * SpriteValue(t), 32);
        Keep("sprite_slot_00_tiles", tiles);
        std::vector<uint16_t> colours(16);
        for (int v = 1; v < 16; ++v) colours[static_cast<size_t>(v)] = SpriteColour(v);
        Keep("sprite_slot_00_palette", Palette(colours));
        Keep("sprite_slot_04_frames", FrameList({{{0, 0x4000, 0}}}, {}));
        std::memset(EmuMemory::Rom() + (kFigureTiles - kEmuRomBase), 0x11, 800);
        EmuMemory::Rom()[kFigurePalettes - kEmuRomBase + 2] = static_cast<uint8_t>(kPortraitColour);
        EmuMemory::Rom()[kFigurePalettes - kEmuRomBase + 3] = static_cast<uint8_t>(kPortraitColour >> 8);

        Current() = RunScript{};
        SetFrameAction(&OnFrame);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        Current() = RunScript{};
        MenuUseTouchUi = 1;
        for (const char* name : kResources) MenuRegisterProgramData(name, nullptr, 0);
        menu_text_font::UnregisterText();
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = language_;
        std::memcpy(EmuMemory::Rom() + (kFigureTiles - kEmuRomBase), rom_.data(), rom_.size());
        std::memcpy(EmuMemory::Rom() + (kFigurePalettes - kEmuRomBase), romColours_.data(), romColours_.size());
        display_.PutBack();
        HandheldMenuTest::TearDown();
    }

    // The run's frames, in order: the fade-in, then the beats added.
    static void Wait(int frames) {
        for (int i = 0; i < frames; ++i) Current().beats.push_back({});
    }
    static void Hit(uint32_t keys) {
        Current().beats.push_back({keys, nullptr});
        Current().beats.push_back({});
    }
    static void Look(std::function<void()> look) { Current().beats.push_back({0, std::move(look)}); }
    // Once the beats are done the player presses B until the menu leaves (and, should it
    // not, countdown timer 0 runs out).
    static void OnFrame() {
        RunScript& s = Current();
        uint32_t keys = 0;
        if (s.next < s.beats.size()) {
            Beat& beat = s.beats[s.next++];
            if (beat.look) beat.look();
            keys = beat.keys;
        } else if (++s.extra > 200) {
            EmuMapWrite8(0x02001188, 0x10);
            EmuMapWrite16(0x02001189, 0);
        } else {
            keys = (s.extra & 1) != 0 ? kB : 0;
        }
        EmuMapWrite16(kKeyInput, ~keys & 0x3FF);
    }
    // Runs the menu with the beats given; answers its end word.
    static uint32_t Run(int prompt = 0) {
        const uint32_t word = MenuRunConfigHh(prompt);
        EXPECT_EQ(Current().next, Current().beats.size()) << "the menu left before the script ended";
        return word;
    }
    static void ExpectHand(int x, int y) {
        EXPECT_EQ(SpriteTileAt(x, y), kHandTile) << "the hand at (" << x << ", " << y << ")";
        EXPECT_NE(SpriteTileAt(x - 1, y), kHandTile);
        EXPECT_NE(SpriteTileAt(x, y - 1), kHandTile);
    }

    int32_t language_ = 0;

private:
    DisplayMemories display_;
    std::vector<uint8_t> rom_, romColours_;
};

TEST_F(ConfigHhPictureTest, ThePagesShowWithTheTitleHelpHintsWindowsAndHand) {
    Wait(12);
    Look([] {
        // The window layer shows the configuration layout in the style's tiles: at (8, 0)
        // entry 2 (tile 2, filled with 3), window colour 3.
        const composed_picture::Picture p = Seen();
        EXPECT_EQ(p.WindowMaskAt(8, 0), 3);
        // Title bar: the menu's name aligned on x 198 in the label colour, the row's
        // label at 16; the row's help at (8, 128); the hints at x 182 on rows 16 and 18.
        // (The drawer's alignment 2, which the title is drawn with, centres.)
        EXPECT_EQ(ColourOf(6, 198 - menu_text_font::kGlyphWidth / 2, 0), 1);
        EXPECT_EQ(ColourOf(86, 16, 0), 0);
        EXPECT_EQ(ColourOf(178, 8, 128), 0);
        EXPECT_EQ(ColourOf(213, 182, 129), 0);
        EXPECT_EQ(ColourOf(225, 182, 145), 0);
        // Page 1: each row's label at (24, 32 + 9 row), the current value normal.
        const int labels[8] = {86, 214, 215, 101, 216, 113, 110, 217};
        for (int row = 0; row < 8; ++row) EXPECT_EQ(ColourOf(labels[row], 24, 32 + 9 * row), 1) << row;
        EXPECT_EQ(ColourOf(87, 120, 32), 0);
        EXPECT_EQ(ColourOf(88, 184, 32), 2);
        EXPECT_FALSE(ShowsCode(221)) << "page 2 is out of sight";
        EXPECT_NE(p.PaletteEntry(240 + 3), 0) << "the text colours are in palette 15";
        ExpectHand(8, 32);
    });
    Hit(kDown);
    Look([] {
        ExpectHand(8, 41);
        // The new row's help and title replace the old ones.
        EXPECT_EQ(Line(128), (std::vector<std::pair<int, int>>{{8, 181}}));
        EXPECT_EQ(ColourOf(214, 16, 0), 0);
        EXPECT_FALSE(ShowsCode(86, 0, 0, composed_picture::kWidth, kBandTop)) << "the old title is gone";
    });
    Hit(kR);
    Look([] {
        // Page 2 where page 1 was, with the magic-order preview below its rows.
        const int labels[5] = {221, 269, 270, 271, 226};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ColourOf(labels[i], 24, 32 + 9 * i), 1) << i;
        EXPECT_EQ(ColourOf(123, 152, 92), 0);
        EXPECT_EQ(ColourOf(124, 152, 102), 0);
        EXPECT_EQ(ColourOf(125, 152, 112), 0);
        EXPECT_FALSE(ShowsCode(86));
        EXPECT_EQ(ColourOf(221, 16, 0), 0);
        ExpectHand(8, 32);
    });
    // Up from row 9 slides back to page 1 over 12 frames: only the page band shows the
    // sliding text; the title bar and the help stay.
    Hit(kUp);
    Look([] {
        const composed_picture::Picture p = Seen();
        EXPECT_EQ(p.Register(0x12 + 4 * kText) & 0x1FF, 88);
        // Every glyph stands in the band, but the title's (y 0) and the help's and hints'.
        EXPECT_FALSE(p.GlyphsIn(0, kBandTop, composed_picture::kWidth, kBandBottom).empty());
        for (const composed_picture::Glyph& g : p.Glyphs())
            EXPECT_TRUE(g.y == 0 || g.y >= 128 || (g.y >= kBandTop && g.y + 8 <= kBandBottom)) << g.code << " at y " << g.y;
        EXPECT_EQ(ColourOf(217, 16, 0), 0);
        EXPECT_EQ(ColourOf(197, 8, 128), 0);
    });
    Wait(12);
    Look([] {
        EXPECT_EQ(ColourOf(217, 24, 95), 1);
        ExpectHand(8, 95);
    });
    Hit(kB);
    EXPECT_EQ(Run(), 0x02010000u);
}

TEST_F(ConfigHhPictureTest, TheColourEditorShowsItsNumbersAndSliders) {
    MenuGameData::Get()->SetTextColour(static_cast<uint16_t>(31 | 5 << 5));
    Wait(12);
    Hit(kR);
    Hit(kDown);
    Hit(kDown);
    Hit(kA);
    Look([] {
        // Numbers come in the font's codes of their characters.
        // The footer labels of the text colour beside the first two.
        EXPECT_EQ(Line(48), (std::vector<std::pair<int, int>>{{32, 129}, {48, '3'}, {53, '1'}, {192, 223}}));
        EXPECT_EQ(Line(72), (std::vector<std::pair<int, int>>{{32, 130}, {48, ' '}, {53, '5'}, {192, 224}}));
        EXPECT_EQ(Line(96), (std::vector<std::pair<int, int>>{{32, 131}, {48, ' '}, {53, '0'}}));
        EXPECT_FALSE(ShowsCode(221)) << "the page is gone";
        EXPECT_EQ(ColourOf(270, 16, 0), 0);
        ExpectHand(16, 48);
        // A slider under each component, 3 pixels a level from x 72.
        EXPECT_EQ(SpriteTileAt(72 + 3 * 31, 48), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72 + 3 * 5, 72), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72, 96), kSliderTile);
    });
    Hit(kLeft);
    Look([] {
        EXPECT_EQ(Line(48), (std::vector<std::pair<int, int>>{{32, 129}, {48, '3'}, {53, '0'}, {192, 223}}))
            << "the number redrawn on an empty field";
        EXPECT_EQ(SpriteTileAt(72 + 3 * 30, 48), kSliderTile);
        EXPECT_NE(SpriteTileAt(72 + 3 * 31 + 7, 48), kSliderTile);
    });
    // B fades the palette out, and page 2 comes back in.
    Hit(kB);
    Wait(18);
    Look([] {
        EXPECT_EQ(ColourOf(221, 24, 32), 1) << "back on page 2";
        EXPECT_EQ(Seen().PaletteEntry(241), 31 | 5 << 5) << "the text colour faded back in";
    });
    Hit(kB);
    EXPECT_EQ(Run(), 0x02010000u);
}

TEST_F(ConfigHhPictureTest, TheWindowColourSlidersFollowTheChosenColour) {
    MenuGameData::Get()->SetWindowSetColour(0, 1, static_cast<uint16_t>(10 | 20 << 5 | 30 << 10));
    Wait(12);
    Hit(kR);
    for (int i = 0; i < 3; ++i) Hit(kDown);
    Hit(kA);
    Hit(kR);
    Look([] {
        EXPECT_EQ(SpriteTileAt(8 * (1 + 9), 36), kColourCursorTile) << "over colour 1";
        EXPECT_EQ(SpriteTileAt(72 + 3 * 10, 48), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72 + 3 * 20, 72), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72 + 3 * 30, 96), kSliderTile);
    });
    Hit(kB);
    Wait(18);
    Hit(kB);
    EXPECT_EQ(Run(), 0x02010000u);
}

TEST_F(ConfigHhPictureTest, TheCommandSetupShowsItsChoicesNamesCommandsAndPortraits) {
    Join(0, 3);  // the last position: row 1, column 1 of the grid
    uint8_t* record = RecordOf(0);
    record[0] = 0;  // actor 0, picture 0: the first figure
    record[1] = 0;
    std::memcpy(record + 2, "AB", 2);
    record[22] = 2;
    std::memset(record + 23, 255, 3);
    Wait(12);
    Hit(kDown);
    Hit(kDown);
    Hit(kDown);
    Hit(kA);
    Hit(kRight);
    Hit(kA);
    Look([] {
        // The three choices along the top, the member's name and command in its corner:
        // the command (its only one) after its marker, a star, 8 pixels to its left; the
        // empty command lines show neither.
        EXPECT_EQ(ColourOf(107, 16, 32), 0);
        EXPECT_EQ(ColourOf(108, 88, 32), 0);
        EXPECT_EQ(ColourOf(109, 160, 32), 0);
        EXPECT_EQ(ColourOf(static_cast<int>(menu_text_font::kAsciiBase) + 'A' - 32, 160, 110), 0);
        const int star = static_cast<int>(menu_text_font::kAsciiBase) + '*' - 32;
        EXPECT_EQ(Line(122), (std::vector<std::pair<int, int>>{{160, star}, {168, 252}}));
        for (int c = 1; c < 4; ++c) EXPECT_TRUE(Line(122 + 8 * c).empty()) << "command line " << c;
        EXPECT_FALSE(ShowsCode(86)) << "the page is gone";
        EXPECT_EQ(ColourOf(101, 16, 0), 0);
        EXPECT_EQ(Seen().GlyphsIn(0, 0, composed_picture::kWidth, kBandTop).size(), 2u) << "the title bar";
        EXPECT_TRUE(Seen().GlyphsIn(0, 128, composed_picture::kWidth, composed_picture::kHeight).empty())
            << "no help line or hints over the commands";
        ExpectHand(0, 32);
        EXPECT_EQ(SpriteTileAt(136, 108), kPortraitTile);
        EXPECT_EQ(SpriteTileAt(16, 52), -1) << "no portrait for an empty position";
    });
    Hit(kA);
    Look([] { ExpectHand(0, 60); });
    Hit(kRight);
    Hit(kDown);
    Look([] { ExpectHand(120, 116); });
    Hit(kA);
    Hit(kA);
    Look([] {
        ExpectHand(144, 122);
        EXPECT_EQ(SpriteTileAt(146 + 7, 120), kHandTile) << "the mark behind the hand";
    });
    for (int i = 0; i < 4; ++i) Hit(kB);  // unmark, the member choice, the setup, page 1
    Look([] {
        EXPECT_EQ(ColourOf(86, 24, 32), 1) << "back on page 1";
        EXPECT_EQ(SpriteTileAt(136, 108), -1) << "the portraits go with the setup";
    });
    Hit(kB);
    EXPECT_EQ(Run(), 0x02010000u);
}

TEST_F(ConfigHhPictureTest, TheDispatcherShowsThePromptForIdEighteenWhenTheTouchMenusAreOff) {
    MenuUseTouchUi = 0;
    Wait(12);
    Look([] {
        EXPECT_EQ(ColourOf(219, 56, 60), 0);
        EXPECT_EQ(ColourOf(220, 56, 84), 0);
        EXPECT_EQ(ColourOf(268, 152, 40), 0);
        EXPECT_EQ(ColourOf(266, 8, 128), 0);
        EXPECT_EQ(ColourOf(213, 166, 129), 0);
        EXPECT_EQ(ColourOf(225, 166, 145), 0);
        ExpectHand(40, 60);
    });
    Hit(kDown);
    Look([] {
        ExpectHand(40, 84);
        EXPECT_EQ(Line(128), (std::vector<std::pair<int, int>>{{8, 267}})) << "the help redrawn";
        EXPECT_EQ(ColourOf(213, 166, 129), 0) << "the hint kept";
    });
    Hit(kA);
    MenuDispatch(18, 0);
    EXPECT_EQ(Current().next, Current().beats.size());
    EXPECT_EQ(MenuGameData::Get()->GetOption(kMenuOptMessageScript), 1);
}

}  // namespace

}  // namespace config_menu_hh_picture_test
