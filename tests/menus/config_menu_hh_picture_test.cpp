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
#include "handheld_keypad.h"
#include "hh_resource_builder.h"
#include "machine/memory_map.h"
#include "menu_text_font.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "store/settings.h"
#include "support/memory_snapshot.h"
#include "support/picture_probe.h"

namespace config_menu_hh_picture_test {

namespace {

namespace probe = picture_probe;
using namespace hh_resource_builder;

constexpr uint32_t kA = 1, kB = 2, kRight = 16, kLeft = 32, kUp = 64, kDown = 128, kR = 256;
constexpr uint32_t kKeyInput = 0x04000130;
constexpr int kText = 0, kFixed = 1, kWindows = 2;
// Sprite tiles: slot 0's frame f shows tile f; position p's portrait starts at tile block
// 2 (p + 3).
constexpr int kHandTile = 20, kSliderTile = 3, kColourCursorTile = 5;
constexpr int kPortraitTile = 16 * 12;  // position 3's tile block
constexpr uint32_t kFigureTiles = 0x085FE83E;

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

// A glyph of the test font as the player sees it on a layer.
struct Seen {
    int x, y, code, colourSet;
};

// Whether layer `bg` shows at screen pixel (x, y): switched on, and let through by
// window 0 when the windows are on.
bool LayerShownAt(int bg, int x, int y) {
    const uint16_t d = probe::Dispcnt();
    if (!probe::BgOn(bg)) return false;
    if ((d & 0xE000) == 0) return true;
    const uint16_t h = probe::Io16(0x40), v = probe::Io16(0x44);
    const bool inside = (d & 0x2000) != 0 && x >= (h >> 8) && x < (h & 0xFF) && y >= (v >> 8) && y < (v & 0xFF);
    return ((inside ? probe::Io16(0x48) : probe::Io16(0x4A)) >> bg & 1) != 0;
}

// The 4-bit pixel of the text palette (15) that layer `bg` shows at (x, y), 0 for none.
int TextPixel(int bg, int x, int y) {
    if (!LayerShownAt(bg, x, y)) return 0;
    const int index = probe::BgColourIndexAt(bg, x, y);
    return index >> 4 == 15 ? index & 15 : 0;
}

// Every glyph of the test font the layer shows, read the way menu_text_font::ScanGlyphs
// reads a tile buffer.
std::vector<Seen> GlyphsOn(int bg) {
    std::vector<int> image(probe::kWidth * probe::kHeight);
    for (int y = 0; y < probe::kHeight; ++y)
        for (int x = 0; x < probe::kWidth; ++x) image[y * probe::kWidth + x] = TextPixel(bg, x, y);
    std::vector<bool> seen(image.size());
    std::vector<Seen> out;
    for (int y = 0; y < probe::kHeight; ++y)
        for (int x = 0; x < probe::kWidth; ++x) {
            const int m = image[y * probe::kWidth + x];
            if (m == 0 || seen[y * probe::kWidth + x]) continue;
            const int set = (m - 3) / 3;
            int code = 0;
            for (int r = 0; r < 6 && y + r < probe::kHeight; ++r) {
                seen[(y + r) * probe::kWidth + x] = true;
                if (x + 1 >= probe::kWidth) continue;
                seen[(y + r) * probe::kWidth + x + 1] = true;
                const int bits = image[(y + r) * probe::kWidth + x + 1];
                if (bits != 0) code |= (bits - 3 * set) << (2 * r);
            }
            out.push_back({x, y, code, set});
        }
    return out;
}

// The colour set of glyph `code` seen at (x, y) on the layer, -1 when it is not there.
int ColourOf(int bg, int code, int x, int y) {
    for (const Seen& s : GlyphsOn(bg))
        if (s.code == code && s.x == x && s.y == y) return s.colourSet;
    return -1;
}
bool ShowsCode(int bg, int code) {
    for (const Seen& s : GlyphsOn(bg))
        if (s.code == code) return true;
    return false;
}
// The codes seen on a layer at one y, left to right.
std::vector<std::pair<int, int>> Line(int bg, int y) {
    std::vector<std::pair<int, int>> out;
    for (const Seen& s : GlyphsOn(bg))
        if (s.y == y) out.emplace_back(s.x, s.code);
    return out;
}

// The tile of the sprite the player sees at (x, y), -1 when none.
int SpriteTileAt(int x, int y) {
    const std::optional<probe::Sprite> s = probe::SpriteAt(x, y);
    return s ? s->tile : -1;
}

class ConfigHhPictureTest : public HandheldMenuTest<cConfigMenu_Hh> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        palette_.assign(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
        oam_.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
        rom_.assign(EmuMemory::Rom() + (kFigureTiles - kEmuRomBase), EmuMemory::Rom() + (kFigureTiles - kEmuRomBase) + 800);
        language_ = AppGetSettings()->words[SettingsBlock::kLanguageWord];
        AppGetSettings()->words[SettingsBlock::kLanguageWord] = 1;

        // Each text id up to 299 is the glyph of its number; command c's name is text
        // 346 + c, shown as glyph 250 + c.
        menu_text_font::Strings texts;
        for (int id = 1; id < 300; ++id) texts[id] = {static_cast<uint32_t>(id)};
        for (int c = 0; c < 8; ++c) texts[346 + c] = {static_cast<uint32_t>(250 + c)};
        ASSERT_TRUE(menu_text_font::RegisterTestText(texts));
        // The configuration layout (entry (r, c) = 1 + 32 r + c), the window style's 64
        // tiles, slot 0's frames (frame f: one 8 x 8 sprite of tile f) and a portrait frame
        // (one 16 x 16 sprite) over the first figure's tiles.
        Keep("menu_config_asc", ScreenMap(32, 20));
        Keep("window_style_0", TileSet(64));
        std::vector<std::vector<Sprite>> frames;
        for (uint16_t f = 0; f <= 20; ++f) frames.push_back({{0, 0, f}});
        Keep("sprite_slot_00_frames", FrameList(frames, {}));
        Keep("sprite_slot_00_tiles", TileSet(24));
        Keep("sprite_slot_00_palette", Palette({0x1111, 0x2222, 0x3333}));
        Keep("sprite_slot_04_frames", FrameList({{{0, 0x4000, 0}}}, {}));
        std::memset(EmuMemory::Rom() + (kFigureTiles - kEmuRomBase), 0x11, 800);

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
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Palette(), palette_.data(), palette_.size());
        std::memcpy(EmuMemory::Oam(), oam_.data(), oam_.size());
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
    MemorySnapshot vram_;
    MemorySnapshot palette_;
    MemorySnapshot oam_;
    std::vector<uint8_t> rom_;
};

TEST_F(ConfigHhPictureTest, ThePagesShowWithTheTitleHelpHintsWindowsAndHand) {
    Wait(12);
    Look([] {
        for (int bg : {kText, kFixed, kWindows}) EXPECT_TRUE(probe::BgOn(bg)) << bg;
        EXPECT_TRUE(probe::ObjOn());
        // The window layer's map holds the configuration layout, in the style's tiles.
        EXPECT_EQ(probe::MapEntryAt(kWindows, 8, 0), 2);
        EXPECT_NE(probe::BgColourIndexAt(kWindows, 8, 0), 0);
        // Title bar: the menu's name aligned on x 198 in the label colour, the row's
        // label at 16; the row's help at (8, 128); the hints at x 182 on rows 16 and 18.
        // (The drawer's alignment 2, which the title is drawn with, centres.)
        EXPECT_EQ(ColourOf(kFixed, 6, 198 - menu_text_font::kGlyphWidth / 2, 0), 1);
        EXPECT_EQ(ColourOf(kFixed, 86, 16, 0), 0);
        EXPECT_EQ(ColourOf(kFixed, 178, 8, 128), 0);
        EXPECT_EQ(ColourOf(kFixed, 213, 182, 129), 0);
        EXPECT_EQ(ColourOf(kFixed, 225, 182, 145), 0);
        // Page 1: each row's label at (24, 32 + 9 row), the current value normal.
        const int labels[8] = {86, 214, 215, 101, 216, 113, 110, 217};
        for (int row = 0; row < 8; ++row) EXPECT_EQ(ColourOf(kText, labels[row], 24, 32 + 9 * row), 1) << row;
        EXPECT_EQ(ColourOf(kText, 87, 120, 32), 0);
        EXPECT_EQ(ColourOf(kText, 88, 184, 32), 2);
        EXPECT_FALSE(ShowsCode(kText, 221)) << "page 2 is out of sight";
        EXPECT_NE(probe::PaletteColour(240 + 3), 0) << "the text colours are in palette 15";
        ExpectHand(8, 32);
    });
    Hit(kDown);
    Look([] {
        ExpectHand(8, 41);
        // The new row's help and title replace the old ones.
        EXPECT_EQ(Line(kFixed, 128), (std::vector<std::pair<int, int>>{{8, 181}}));
        EXPECT_EQ(ColourOf(kFixed, 214, 16, 0), 0);
        EXPECT_FALSE(ShowsCode(kFixed, 86));
    });
    Hit(kR);
    Look([] {
        // Page 2 where page 1 was, with the magic-order preview below its rows.
        const int labels[5] = {221, 269, 270, 271, 226};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ColourOf(kText, labels[i], 24, 32 + 9 * i), 1) << i;
        EXPECT_EQ(ColourOf(kText, 123, 152, 92), 0);
        EXPECT_EQ(ColourOf(kText, 124, 152, 102), 0);
        EXPECT_EQ(ColourOf(kText, 125, 152, 112), 0);
        EXPECT_FALSE(ShowsCode(kText, 86));
        EXPECT_EQ(ColourOf(kFixed, 221, 16, 0), 0);
        ExpectHand(8, 32);
    });
    // Up from row 9 slides back to page 1 over 12 frames: only the page band shows the
    // sliding text; the title bar and the help stay.
    Hit(kUp);
    Look([] {
        EXPECT_EQ(probe::Bg(kText).vofs, 88);
        const std::vector<Seen> text = GlyphsOn(kText);
        EXPECT_FALSE(text.empty());
        for (const Seen& s : text) EXPECT_TRUE(s.y >= 24 && s.y + 8 <= 120) << s.code << " at y " << s.y;
        EXPECT_EQ(ColourOf(kFixed, 217, 16, 0), 0);
        EXPECT_EQ(ColourOf(kFixed, 197, 8, 128), 0);
    });
    Wait(12);
    Look([] {
        EXPECT_EQ(ColourOf(kText, 217, 24, 95), 1);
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
        EXPECT_EQ(Line(kText, 48), (std::vector<std::pair<int, int>>{{32, 129}, {48, '3'}, {53, '1'}, {192, 223}}));
        EXPECT_EQ(Line(kText, 72), (std::vector<std::pair<int, int>>{{32, 130}, {48, ' '}, {53, '5'}, {192, 224}}));
        EXPECT_EQ(Line(kText, 96), (std::vector<std::pair<int, int>>{{32, 131}, {48, ' '}, {53, '0'}}));
        EXPECT_FALSE(ShowsCode(kText, 221)) << "the page is gone";
        EXPECT_EQ(ColourOf(kFixed, 270, 16, 0), 0);
        ExpectHand(16, 48);
        // A slider under each component, 3 pixels a level from x 72.
        EXPECT_EQ(SpriteTileAt(72 + 3 * 31, 48), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72 + 3 * 5, 72), kSliderTile);
        EXPECT_EQ(SpriteTileAt(72, 96), kSliderTile);
    });
    Hit(kLeft);
    Look([] {
        EXPECT_EQ(Line(kText, 48), (std::vector<std::pair<int, int>>{{32, 129}, {48, '3'}, {53, '0'}, {192, 223}}))
            << "the number redrawn on an empty field";
        EXPECT_EQ(SpriteTileAt(72 + 3 * 30, 48), kSliderTile);
        EXPECT_NE(SpriteTileAt(72 + 3 * 31 + 7, 48), kSliderTile);
    });
    // B fades the palette out, and page 2 comes back in.
    Hit(kB);
    Wait(18);
    Look([] {
        EXPECT_EQ(ColourOf(kText, 221, 24, 32), 1) << "back on page 2";
        EXPECT_EQ(probe::PaletteColour(241), 31 | 5 << 5) << "the text colour faded back in";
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
        // The three choices along the top, the member's name and command in its corner.
        EXPECT_EQ(ColourOf(kText, 107, 16, 32), 0);
        EXPECT_EQ(ColourOf(kText, 108, 88, 32), 0);
        EXPECT_EQ(ColourOf(kText, 109, 160, 32), 0);
        EXPECT_EQ(ColourOf(kText, static_cast<int>(menu_text_font::kAsciiBase) + 'A' - 32, 160, 110), 0);
        EXPECT_EQ(ColourOf(kText, 252, 168, 122), 0);
        EXPECT_FALSE(ShowsCode(kText, 86)) << "the page is gone";
        EXPECT_EQ(ColourOf(kFixed, 101, 16, 0), 0);
        EXPECT_TRUE(GlyphsOn(kFixed).size() == 2u) << "no help line or hints over the commands";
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
        EXPECT_EQ(ColourOf(kText, 86, 24, 32), 1) << "back on page 1";
        EXPECT_EQ(SpriteTileAt(136, 108), -1) << "the portraits go with the setup";
    });
    Hit(kB);
    EXPECT_EQ(Run(), 0x02010000u);
}

TEST_F(ConfigHhPictureTest, TheDispatcherShowsThePromptForIdEighteenWhenTheTouchMenusAreOff) {
    MenuUseTouchUi = 0;
    Wait(12);
    Look([] {
        EXPECT_EQ(ColourOf(kText, 219, 56, 60), 0);
        EXPECT_EQ(ColourOf(kText, 220, 56, 84), 0);
        EXPECT_EQ(ColourOf(kText, 268, 152, 40), 0);
        EXPECT_EQ(ColourOf(kText, 266, 8, 128), 0);
        EXPECT_EQ(ColourOf(kText, 213, 166, 129), 0);
        EXPECT_EQ(ColourOf(kText, 225, 166, 145), 0);
        ExpectHand(40, 60);
    });
    Hit(kDown);
    Look([] {
        ExpectHand(40, 84);
        EXPECT_EQ(Line(kText, 128), (std::vector<std::pair<int, int>>{{8, 267}})) << "the help redrawn";
        EXPECT_EQ(ColourOf(kText, 213, 166, 129), 0) << "the hint kept";
    });
    Hit(kA);
    MenuDispatch(18, 0);
    EXPECT_EQ(Current().next, Current().beats.size());
    EXPECT_EQ(MenuGameData::Get()->GetOption(kMenuOptMessageScript), 1);
}

}  // namespace

}  // namespace config_menu_hh_picture_test
