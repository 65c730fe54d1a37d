// A handheld-style menu as the player meets it: its runner steps it through real host
// frames while a script presses keys at the frames' ends, and the emulated picture is
// composed after the frames a test asks for and read back (composed_picture.h).
//
// Graphics registers the program data the menus draw their windows and sprites with, in
// colours that tell the pieces apart on the picture:
// - the window-style tile set 0: 64 tiles; rows 0-2 of tile t show t's base-6 digits
//   (lowest first) as colours 1-6, rows 3-7 colour 7 (`WindowTileValue`), but tile 63 is
//   clear (`kClearTile`). The seven configured window colours are the window mask
//   colours (composed_picture.h), so a window pixel says its colour under the gradation
//   too;
// - the layout maps of the menus here (3, 4, 6, 11 and 15): 32 x 60 entries, entry (row r,
//   column c) of layout n = LayoutTile(n, r) (palette 0), so a window row tells which
//   layout and row it came from (`kClearColumn` aside);
// - the party menu's group frames: 640 entries, entry n = n mod 63 (a window-style tile);
// - sprite slot 0 (cursors, arrows, marks): frame f one 8 x 8 sprite of tile f, animation
//   a showing frame kAnimationFrame[a]; slot 1 (status icons): frame k tile k. Every tile
//   is opaque: a ring two pixels wide and a 4 x 4 centre in two colours that name the
//   tile (`SpriteTileValue`), blue with odd red in slot 0, blue with odd green in slot 1;
// - the small figures' palettes (96 colours): value v in every palette shows
//   `SmallFigureColour(v)`;
// - on request, a character figure (`Figure`: its first tile value 2, in colours of its
//   own), the layout maps of other menus (`UseLayouts`) and the bestiary's sprites and
//   frame (`Bestiary`: sprite frame f one 8 x 8 sprite of tile f, animation a showing
//   frame a, in slot 0's looks; its frame map is layout 20).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menus/handheld_graphics.h"
#include "render/emulated_picture.h"
#include "store/menu_game_data.h"
#include "composed_picture.h"
#include "hh_resource_builder.h"
#include "menu_text_font.h"

namespace hh_picture {

using Bytes = hh_resource_builder::Bytes;

inline constexpr uint32_t kKeyInput = 0x04000130;
// The seven colours of window set 0, as the game data holds them: colour n + 1 lights the
// channels of mask n + 1.
inline constexpr const uint16_t (&kWindowColours)[7] = composed_picture::kWindowMaskColours;
// The frame each animation of sprite slot 0 shows (the arrows' animations 4-7 show the
// frames the menus name beside them).
inline constexpr int kAnimationFrame[8] = {0, 1, 2, 3, 6, 8, 12, 14};
inline constexpr int kSlot1TileBlock = 14;

// The layout maps by their number in the window layer's table.
struct LayoutName {
    int number;
    const char* name;
};
inline constexpr LayoutName kLayouts[] = {
    {3, "menu_tokushu_asc"}, {4, "menu_soubi_asc"}, {6, "menu_status_asc"}, {11, "menu_party_asc"}, {15, "menu_soubi_kakunin_asc"}};
inline int LayoutTile(int layout, int row) { return 1 + (row + 7 * layout) % 60; }
// A window-style tile with no pixels, and the layouts (the wager screen's and the
// bestiary's frame) whose column 5 holds it in every row, so that the backdrop behind the
// window layer shows through there.
inline constexpr int kClearTile = 63, kClearColumn = 5;
inline bool HasClearColumn(int layout) { return layout == 14 || layout == 20; }

// The value (colour 1-7) of row j of window-style tile t.
inline int WindowTileValue(int t, int j) {
    constexpr int kDigit[3] = {1, 6, 36};
    return j < 3 ? 1 + (t / kDigit[j]) % 6 : 7;
}
inline Bytes WindowTiles(int count) {
    Bytes b(8, 0);
    hh_resource_builder::PutLe16(b, 4, static_cast<uint32_t>(count));
    for (int t = 0; t < count; ++t)
        for (int j = 0; j < 8; ++j)
            b.insert(b.end(), 4, static_cast<uint8_t>(t == kClearTile ? 0 : 0x11 * WindowTileValue(t, j)));
    return b;
}

// The value (colour 1-15) of pixel (i, j) of sprite tile t: the ring 1 + t mod 15, the
// centre another, so that each of the first 210 tiles has a pair of its own.
inline int SpriteTileValue(int t, int i, int j) {
    const bool centre = i >= 2 && i < 6 && j >= 2 && j < 6;
    return centre ? 1 + (t % 15 + 1 + t / 15) % 15 : 1 + t % 15;
}
inline Bytes SpriteTiles(int count) {
    Bytes b(8, 0);
    hh_resource_builder::PutLe16(b, 4, static_cast<uint32_t>(count));
    for (int t = 0; t < count; ++t)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; i += 2)
                b.push_back(static_cast<uint8_t>(SpriteTileValue(t, i, j) | SpriteTileValue(t, i + 1, j) << 4));
    return b;
}

// Sprite colours of slot 0 (and the bestiary) and slot 1 by value: full blue with odd red
// or odd green.
inline uint16_t Slot0Colour(int n) { return static_cast<uint16_t>((2 * n - 1) | 31 << 10); }
inline uint16_t Slot1Colour(int n) { return static_cast<uint16_t>((2 * n - 1) << 5 | 31 << 10); }
// Colour v of figure g (its ROM palette), and the value its first tile is filled with.
inline constexpr int kFigureValue = 2;
inline uint16_t FigureColour(int g, int v) { return static_cast<uint16_t>((8 + v) | (4 + g) << 5 | 12 << 10); }
// Value v of every small-figure palette.
inline uint16_t SmallFigureColour(int v) { return static_cast<uint16_t>((1 + v) | 20 << 5 | 3 << 10); }

inline Bytes Layout(int layout) {
    Bytes b(12, 0);
    constexpr int kWidth = 32, kHeight = 60;
    hh_resource_builder::PutLe16(b, 4, kWidth * kHeight);
    b[8] = kWidth;
    b[9] = kHeight;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c)
            hh_resource_builder::PushLe16(
                b, static_cast<uint32_t>(c == kClearColumn && HasClearColumn(layout) ? kClearTile : LayoutTile(layout, r)));
    return b;
}

inline Bytes SpriteFrames(int frames, int animations) {
    std::vector<std::vector<hh_resource_builder::Sprite>> list;
    for (int f = 0; f < frames; ++f) list.push_back({{0, 0, static_cast<uint16_t>(f)}});
    std::vector<std::vector<hh_resource_builder::Step>> anims;
    for (int a = 0; a < animations; ++a) anims.push_back({{static_cast<uint16_t>(kAnimationFrame[a]), 0}});
    Bytes b = hh_resource_builder::FrameList(list, anims);
    hh_resource_builder::PutLe16(b, 6, 1);  // the objects play their animation
    return b;
}

inline Bytes Colours(uint16_t (*colour)(int)) {
    std::vector<uint16_t> c;
    for (int i = 0; i < 16; ++i) c.push_back(colour(i));
    return hh_resource_builder::Palette(c);
}

// The program data above registered, the window colours configured, and video, palette
// and sprite memory given back, for the object's life.
class Graphics {
public:
    Graphics() {
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        palette_.assign(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
        oam_.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
        Keep("window_style_0", WindowTiles(64));
        for (const LayoutName& l : kLayouts) Keep(l.name, Layout(l.number));
        Bytes frames(12, 0);
        hh_resource_builder::PutLe16(frames, 4, 640);
        for (int n = 0; n < 640; ++n) hh_resource_builder::PushLe16(frames, static_cast<uint32_t>(n % kClearTile));
        Keep("party_groups_asc", frames);
        Keep("sprite_slot_00_frames", SpriteFrames(32, 8));
        Keep("sprite_slot_00_tiles", SpriteTiles(32));
        Keep("sprite_slot_00_palette", Colours(Slot0Colour));
        Keep("sprite_slot_01_frames", SpriteFrames(8, 0));
        Keep("sprite_slot_01_tiles", SpriteTiles(8));
        Keep("sprite_slot_01_palette", Colours(Slot1Colour));
        std::vector<uint16_t> figureColours;
        for (int i = 0; i < 96; ++i) figureColours.push_back(SmallFigureColour(i % 16));
        Keep("figure_palette", hh_resource_builder::Palette(figureColours));
        MenuGameData* data = MenuGameData::Get();
        for (int k = 0; k < 7; ++k) data->SetWindowSetColour(0, k, kWindowColours[k]);
    }
    // The figure of graphic index g (sprite slot 4 + g): its frame list (frame 0 one 8 x 8
    // sprite of tile 0) and, in the ROM image (a test's sandbox), its first tile (value
    // kFigureValue) and its 16 colours (FigureColour(g, v)).
    void Figure(int g) {
        char name[40];
        std::snprintf(name, sizeof name, "sprite_slot_%02d_frames", 4 + g);
        Keep(name, SpriteFrames(1, 0));
        const uint32_t tiles = kFigureTiles + 800u * static_cast<uint32_t>(g);
        const uint32_t colours = kFigurePalettes + 32u * static_cast<uint32_t>(g);
        for (uint32_t i = 0; i < 32; ++i) EmuMemory::Rom()[tiles - kEmuRomBase + i] = static_cast<uint8_t>(0x11 * kFigureValue);
        for (int v = 0; v < 16; ++v) {
            const uint16_t c = FigureColour(g, v);
            EmuMemory::Rom()[colours - kEmuRomBase + 2u * v] = static_cast<uint8_t>(c);
            EmuMemory::Rom()[colours - kEmuRomBase + 2u * v + 1] = static_cast<uint8_t>(c >> 8);
        }
    }
    static constexpr uint32_t kFigureTiles = 0x085FE83E, kFigurePalettes = 0x085FE55E;
    // The layout maps of another menu, in place of the five above (those are given back
    // first).
    void UseLayouts(std::initializer_list<LayoutName> layouts) {
        for (const LayoutName& l : kLayouts) {
            MenuRegisterProgramData(l.name, nullptr, 0);
            names_.erase(std::remove(names_.begin(), names_.end(), std::string(l.name)), names_.end());
        }
        for (const LayoutName& l : layouts) Keep(l.name, Layout(l.number));
    }
    // The bestiary's sprite sheet, palette and frames, and its frame map (layout 20). The
    // bestiary draws with none of the other data but the window style: the rest is given
    // back first.
    static constexpr int kBestiaryFrameLayout = 20;
    void Bestiary() {
        for (const std::string& name : names_)
            if (name != "window_style_0") MenuRegisterProgramData(name.c_str(), nullptr, 0);
        names_ = {"window_style_0"};
        std::vector<std::vector<hh_resource_builder::Sprite>> frames;
        for (int f = 0; f < 32; ++f) frames.push_back({{0, 0, static_cast<uint16_t>(f)}});
        std::vector<std::vector<hh_resource_builder::Step>> animations;
        for (int a = 0; a < 14; ++a) animations.push_back({{static_cast<uint16_t>(a), 0}});
        Keep("bestiary_sprite_aob", hh_resource_builder::FrameList(frames, animations));
        Keep("bestiary_sprite_acg0", SpriteTiles(32));
        Keep("bestiary_sprite_acl0", Colours(Slot0Colour));
        Keep("bestiary_frame_asc", Layout(kBestiaryFrameLayout));
    }

    ~Graphics() {
        for (const std::string& name : names_) MenuRegisterProgramData(name.c_str(), nullptr, 0);
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Palette(), palette_.data(), palette_.size());
        std::memcpy(EmuMemory::Oam(), oam_.data(), oam_.size());
    }
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

private:
    void Keep(const char* name, const Bytes& b) {
        ASSERT_TRUE(MenuRegisterProgramData(name, b.data(), static_cast<uint32_t>(b.size()))) << name;
        names_.push_back(name);
    }

    std::vector<std::string> names_;
    std::vector<uint8_t> vram_, palette_, oam_;
};

// ---- the picture ----------------------------------------------------------------------

// The emulated picture of one frame as the player sees it (composed then), and the BLDY
// value of each line where DMA0 writes it at every HBlank (the gradation).
struct Picture {
    composed_picture::Picture shown;
    std::vector<int> lineBldy;

    static Picture Take() {
        Picture p;
        int entries = 0;
        const uint8_t* table = GfxHBlankBldyTable(EmuMemory::Io(), &entries);
        for (int i = 0; table != nullptr && i < entries; ++i)
            p.lineBldy.push_back(table[2 * i] | table[2 * i + 1] << 8);
        p.shown = composed_picture::Picture::Compose();
        return p;
    }
    // Makes this the picture the checks below read.
    void Show() const { Current() = &shown; }
    // The BLDY value of line y, -1 where DMA0 writes none.
    int Bldy(int y) const {
        return y >= 0 && y < static_cast<int>(lineBldy.size()) ? lineBldy[static_cast<size_t>(y)] : -1;
    }
    static const composed_picture::Picture*& Current() {
        static const composed_picture::Picture* current = nullptr;
        return current;
    }
};

// The picture last shown (an empty one before any).
inline const composed_picture::Picture& Shown() {
    static const composed_picture::Picture none;
    return Picture::Current() != nullptr ? *Picture::Current() : none;
}
// The I/O register at 0x04000000 + `offset` when the picture was taken.
inline uint16_t Register(uint32_t offset) { return Shown().Register(offset); }

// The glyphs of the test font the picture shows, in reading order of their corners.
inline std::vector<composed_picture::Glyph> ScreenGlyphs() { return Shown().Glyphs(); }

// A glyph of the test font with its corner at (x, y): its code and colour set there.
inline ::testing::AssertionResult ShowsGlyph(int x, int y, int code, int colourSet = 0) {
    return Shown().ShowsGlyph(x, y, code, colourSet);
}

// A glyph and a sprite tile a case expects the picture to show with its corner at (x, y).
struct ShownGlyph {
    int x, y, glyph, colourSet;
};
struct ShownSprite {
    int x, y, tile;
};

// The look of sprite tile `tile` (a frame of slot 0, or 16 x kSlot1TileBlock + k).
inline ::testing::AssertionResult SpriteLook(int tile, std::function<composed_picture::Rgb(int, int)>* look) {
    uint16_t (*colour)(int) = nullptr;
    int t = tile;
    if (tile >= 0 && tile < 32) {
        colour = Slot0Colour;
    } else if (tile >= 16 * kSlot1TileBlock && tile < 16 * kSlot1TileBlock + 8) {
        colour = Slot1Colour;
        t = tile - 16 * kSlot1TileBlock;
    } else {
        return ::testing::AssertionFailure() << "no sprite graphics of tile " << tile << " in the fixture";
    }
    *look = [colour, t](int i, int j) { return composed_picture::Shown(colour(SpriteTileValue(t, i, j))); };
    return ::testing::AssertionSuccess();
}

// Sprite tile `tile` with its corner at (x, y), whole and in its slot's colours.
inline ::testing::AssertionResult ShowsSprite(int x, int y, int tile) {
    std::function<composed_picture::Rgb(int, int)> look;
    if (::testing::AssertionResult known = SpriteLook(tile, &look); !known) return known;
    ::testing::AssertionResult shown = Shown().ShowsBlock(x, y, 8, 8, look);
    if (!shown) return ::testing::AssertionFailure() << "no sprite of tile " << tile << " at (" << x << ", " << y << "): " << shown.message();
    return shown;
}

// No whole sprite of `tile` shows anywhere.
inline ::testing::AssertionResult ShowsNoSpriteOf(int tile) {
    std::function<composed_picture::Rgb(int, int)> look;
    if (::testing::AssertionResult known = SpriteLook(tile, &look); !known) return known;
    return Shown().ShowsNowhere(8, 8, look);
}

// The first tile of figure g (Graphics::Figure) with its corner at (x, y); none anywhere.
inline ::testing::AssertionResult ShowsFigure(int x, int y, int g) {
    return Shown().ShowsSolid(x, y, 8, 8, FigureColour(g, kFigureValue));
}
inline bool ShowsNoFigure(int g) { return !Shown().ShowsColour(FigureColour(g, kFigureValue)); }

// The coloured tile of a small figure whose sheet tile is filled with value v (every
// figure palette shows value v in SmallFigureColour(v)) with its corner at (x, y); none
// anywhere.
inline ::testing::AssertionResult ShowsSmallFigure(int x, int y, int v) {
    return Shown().ShowsSolid(x, y, 8, 8, SmallFigureColour(v));
}
inline bool ShowsNoSmallFigure(int v) { return !Shown().ShowsColour(SmallFigureColour(v)); }

// Screen row `row` shows window-style tile `tile` across columns [from, to): each of its
// pixels is in the window colour the tile's look gives it (the gradation may darken it),
// or something drawn in front of the window (text, a sprite), and the row shows its
// window colours somewhere.
inline ::testing::AssertionResult ShowsWindowRow(int row, int tile, int from = 0, int to = 30) {
    const composed_picture::Picture& p = Shown();
    if (!p.Drawn()) return ::testing::AssertionFailure() << "the picture draws nothing";
    int seen = 0;
    for (int c = from; c < to; ++c)
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const int x = 8 * c + i, y = 8 * row + j;
                const int mask = p.WindowMaskAt(x, y), want = WindowTileValue(tile, j);
                if (mask == want) {
                    ++seen;
                    continue;
                }
                if (mask != 0 || p.At(x, y) == composed_picture::Rgb{0, 0, 0})
                    return ::testing::AssertionFailure()
                           << "row " << row << " pixel (" << x << ", " << y << ") is "
                           << composed_picture::Picture::Text(p.At(x, y)) << ", not window colour " << want
                           << " of tile " << tile;
            }
    if (seen == 0) return ::testing::AssertionFailure() << "row " << row << " shows nothing of the window";
    return ::testing::AssertionSuccess();
}

// How bright the window shows on screen line y across columns [from, to): the level
// (0-255) of the channels its pixels there light at most, -1 where none shows.
inline int WindowLineLevel(int y, int from = 0, int to = 30) {
    const composed_picture::Picture& p = Shown();
    int level = -1;
    for (int x = 8 * from; x < 8 * to; ++x)
        if (p.WindowMaskAt(x, y) != 0) {
            const composed_picture::Rgb c = p.At(x, y);
            level = std::max(level, *std::max_element(c.begin(), c.end()));
        }
    return level;
}
// The window across columns [from, to) darkened line by line: full brightness on line 0,
// darker on line 80 and darker still on the last line.
inline ::testing::AssertionResult WindowDarkensDownward(int from = 0, int to = 30) {
    const int top = WindowLineLevel(0, from, to), middle = WindowLineLevel(80, from, to),
              bottom = WindowLineLevel(159, from, to);
    if (top == 255 && middle < top && bottom < middle && bottom > 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window's levels on lines 0, 80 and 159 are " << top << ", " << middle
                                         << " and " << bottom;
}

// ---- the script -------------------------------------------------------------------------

// One beat of a script: `keys` pressed for one frame (0: none), then `frames` frames
// without keys; the picture at the end of the beat is kept.
struct Beat {
    uint32_t keys;
    int frames;
};

// Thrown out of a frame when the menu did not end after its script.
struct MenuStillOpen : std::runtime_error {
    MenuStillOpen() : std::runtime_error("the menu did not end after its script") {}
};

// The frame action that plays a script: at each host frame's end it puts the beat's keys
// into the key register (active low; the menus read it at their next step).
class Script {
public:
    static void Play(std::vector<Beat> beats, int framesAfter = 90) {
        State& s = state();
        s = State{};
        s.beats = std::move(beats);
        s.framesAfter = framesAfter;
        Hold(0);
    }
    static void Frame() {
        State& s = state();
        if (s.beat >= s.beats.size()) {
            Hold(0);
            if (++s.after > s.framesAfter) {
                s.framesAfter = 1 << 30;  // once
                throw MenuStillOpen();
            }
            return;
        }
        const Beat& b = s.beats[s.beat];
        Hold(s.inBeat == 0 ? b.keys : 0);
        if (++s.inBeat > b.frames) {
            s.pictures.push_back(Picture::Take());
            ++s.beat;
            s.inBeat = 0;
        }
    }
    static bool Finished() { return state().beat == state().beats.size(); }
    // The picture at the end of beat n (an empty one when the script did not get there).
    static const Picture& At(size_t n) {
        static const Picture none;
        return n < state().pictures.size() ? state().pictures[n] : none;
    }
    static void Hold(uint32_t keys) { EmuMapWrite16(kKeyInput, static_cast<uint16_t>(0x3FF & ~keys)); }

private:
    struct State {
        std::vector<Beat> beats;
        std::vector<Picture> pictures;
        size_t beat = 0;
        int inBeat = 0;
        int after = 0;
        int framesAfter = 0;
    };
    static State& state() {
        static State s;
        return s;
    }
};

// How long a menu is left alone after a key: longer than any palette fade (nine frames)
// or mosaic pulse (ten).
inline constexpr int kSettle = 24;

// A menu test fixture (a MenuFrameTest) with the graphics and a runner played by script.
template <class Base>
class PictureTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        graphics_.emplace();
    }
    void TearDown() override {
        Base::SetFrameAction(nullptr);
        graphics_.reset();
        Base::TearDown();
    }
    // Runs a menu through its runner while the script plays; answers the menu's word.
    uint32_t Run(uint32_t (*runner)(uint32_t), uint32_t word, std::vector<Beat> beats) {
        Script::Play(std::move(beats));
        Base::SetFrameAction(&Script::Frame);
        uint32_t answer = 0;
        try {
            answer = runner(word);
        } catch (const MenuStillOpen&) {
            cInterrupt::SetCurrent(nullptr);
            ADD_FAILURE() << "the menu was still open after its script";
        }
        Base::SetFrameAction(nullptr);
        EXPECT_TRUE(Script::Finished()) << "the menu ended before its script";
        return answer;
    }
    // Record bytes 2-7 of character c: its name, blank-padded.
    static void Name(int c, const char* name) {
        for (int i = 0; i < 6; ++i) Base::RecordOf(c)[2 + i] = static_cast<uint8_t>(*name != 0 ? *name++ : ' ');
    }
    // The test font's glyph of a character of a name (the drawers take it from string 0).
    static int Letter(char c) { return static_cast<int>(menu_text_font::kAsciiBase) + c - 32; }

    std::optional<Graphics> graphics_;
};

}  // namespace hh_picture
