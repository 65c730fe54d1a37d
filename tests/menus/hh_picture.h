// A handheld-style menu as the player meets it: its runner steps it through real host
// frames while a script presses keys at the frames' ends, and the emulated picture
// (registers, video memory, palette memory, sprite table) is caught after the frames a
// test asks for and read back the way the display reads it.
//
// Graphics registers the program data the menus draw their windows and sprites with:
// - the window-style tile set 0: 64 tiles, tile t filled with colour 1 + t mod 7, so a
//   window pixel shows one of the seven configured window colours;
// - the layout maps of the menus here (3, 4, 6, 11 and 15): 32 x 60 entries, entry (row r,
//   column c) of layout n = LayoutTile(n, r) (palette 0), so a map entry tells which
//   layout and row it came from;
// - the party menu's group frames: 640 entries, entry n = n;
// - sprite slot 0 (cursors, arrows, marks): frame f one 8 x 8 sprite of tile f, animation
//   a showing frame kAnimationFrame[a]; slot 1 (status icons): frame k tile k. Every tile
//   is opaque;
// - the small figures' palettes (96 colours, none black);
// - on request, the layout maps of other menus (`UseLayouts`) and the bestiary's sprites and
//   frame (`Bestiary`: sprite frame f one 8 x 8 sprite of tile f, animation a showing
//   frame a; its frame map is layout 20).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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
#include "hh_resource_builder.h"
#include "menu_text_font.h"
#include "support/picture_probe.h"

namespace hh_picture {

using Bytes = hh_resource_builder::Bytes;
using menu_text_font::Drawn;

inline constexpr uint32_t kKeyInput = 0x04000130;
// The seven colours of window set 0, as the game data holds them.
inline constexpr uint16_t kWindowColours[7] = {0x0C63, 0x1084, 0x14A5, 0x18C6, 0x1CE7, 0x2108, 0x2529};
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

inline Bytes SolidTiles(int count, int firstColour, int colours) {
    Bytes b(8, 0);
    hh_resource_builder::PutLe16(b, 4, static_cast<uint32_t>(count));
    for (int t = 0; t < count; ++t) b.insert(b.end(), 32, static_cast<uint8_t>(0x11 * (firstColour + t % colours)));
    return b;
}

inline Bytes Layout(int layout) {
    Bytes b(12, 0);
    constexpr int kWidth = 32, kHeight = 60;
    hh_resource_builder::PutLe16(b, 4, kWidth * kHeight);
    b[8] = kWidth;
    b[9] = kHeight;
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < kWidth; ++c) hh_resource_builder::PushLe16(b, static_cast<uint32_t>(LayoutTile(layout, r)));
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

inline Bytes Colours(uint16_t step) {
    std::vector<uint16_t> c;
    for (int i = 0; i < 16; ++i) c.push_back(static_cast<uint16_t>(step * (i + 1)));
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
        Keep("window_style_0", SolidTiles(64, 1, 7));
        for (const LayoutName& l : kLayouts) Keep(l.name, Layout(l.number));
        Bytes frames(12, 0);
        hh_resource_builder::PutLe16(frames, 4, 640);
        for (int n = 0; n < 640; ++n) hh_resource_builder::PushLe16(frames, static_cast<uint32_t>(n));
        Keep("party_groups_asc", frames);
        Keep("sprite_slot_00_frames", SpriteFrames(32, 8));
        Keep("sprite_slot_00_tiles", SolidTiles(32, 1, 15));
        Keep("sprite_slot_00_palette", Colours(0x0421));
        Keep("sprite_slot_01_frames", SpriteFrames(8, 0));
        Keep("sprite_slot_01_tiles", SolidTiles(8, 1, 15));
        Keep("sprite_slot_01_palette", Colours(0x0401));
        std::vector<uint16_t> figureColours;
        for (int i = 0; i < 96; ++i) figureColours.push_back(static_cast<uint16_t>(0x0842 + i));
        Keep("figure_palette", hh_resource_builder::Palette(figureColours));
        MenuGameData* data = MenuGameData::Get();
        for (int k = 0; k < 7; ++k) data->SetWindowSetColour(0, k, kWindowColours[k]);
    }
    // The figure of graphic index g (sprite slot 4 + g): its frame list (frame 0 one 8 x 8
    // sprite of tile 0) and, in the ROM image (a test's sandbox), its first tile and its
    // 16 colours.
    void Figure(int g) {
        char name[40];
        std::snprintf(name, sizeof name, "sprite_slot_%02d_frames", 4 + g);
        Keep(name, SpriteFrames(1, 0));
        const uint32_t tiles = kFigureTiles + 800u * static_cast<uint32_t>(g);
        const uint32_t colours = kFigurePalettes + 32u * static_cast<uint32_t>(g);
        for (uint32_t i = 0; i < 32; ++i) EmuMemory::Rom()[tiles - kEmuRomBase + i] = 0x22;
        for (uint32_t i = 0; i < 32; i += 2) EmuMemory::Rom()[colours - kEmuRomBase + i] = static_cast<uint8_t>(0x40 + i);
    }
    static constexpr uint32_t kFigureTiles = 0x085FE83E, kFigurePalettes = 0x085FE55E;
    // The layout maps of another menu, in place of the five above: those are given back
    // first, so that the new ones take their blocks of arena storage rather than the large
    // ones the menus' own buffers need.
    void UseLayouts(std::initializer_list<LayoutName> layouts) {
        for (const LayoutName& l : kLayouts) {
            MenuRegisterProgramData(l.name, nullptr, 0);
            names_.erase(std::remove(names_.begin(), names_.end(), std::string(l.name)), names_.end());
        }
        for (const LayoutName& l : layouts) Keep(l.name, Layout(l.number));
    }
    // The bestiary's sprite sheet, palette and frames, and its frame map (layout 20). The
    // bestiary draws with none of the other data but the window style: the rest is given
    // back first, so that the bestiary's data take its blocks of arena storage rather than
    // the large ones the menus' own buffers need.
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
        Keep("bestiary_sprite_acg0", SolidTiles(32, 1, 15));
        Keep("bestiary_sprite_acl0", Colours(0x0421));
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

// The emulated picture of one frame: the I/O registers, video, palette and sprite memory,
// and the BLDY value of each line where DMA0 writes it at every HBlank (the gradation).
struct Picture {
    std::vector<uint8_t> io, vram, palette, oam;
    std::vector<int> lineBldy;

    static Picture Take() {
        Picture p;
        int entries = 0;
        const uint8_t* table = GfxHBlankBldyTable(EmuMemory::Io(), &entries);
        for (int i = 0; table != nullptr && i < entries; ++i)
            p.lineBldy.push_back(table[2 * i] | table[2 * i + 1] << 8);
        p.io.assign(EmuMemory::Io(), EmuMemory::Io() + 0x400);
        p.vram.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        p.palette.assign(EmuMemory::Palette(), EmuMemory::Palette() + kEmuPaletteSize);
        p.oam.assign(EmuMemory::Oam(), EmuMemory::Oam() + kEmuOamSize);
        return p;
    }
    // Puts the picture back into the emulated memories, for the probe to read.
    void Show() const {
        if (io.empty()) return;
        std::memcpy(EmuMemory::Io(), io.data(), io.size());
        std::memcpy(EmuMemory::Vram(), vram.data(), vram.size());
        std::memcpy(EmuMemory::Palette(), palette.data(), palette.size());
        std::memcpy(EmuMemory::Oam(), oam.data(), oam.size());
    }
    // The BLDY value of line y, -1 where DMA0 writes none.
    int Bldy(int y) const {
        return y >= 0 && y < static_cast<int>(lineBldy.size()) ? lineBldy[static_cast<size_t>(y)] : -1;
    }
};

// Whether window 0 or 1 lets layer `bit` (BG n: 1 << n, sprites 0x10) show at (x, y).
inline bool InWindowSpan(uint16_t span, int at, int limit) {
    int from = span >> 8, to = span & 0xFF;
    if (to > limit || from > to) to = limit;
    return at >= from && at < to;
}
inline bool LayerShowsAt(int bit, int x, int y) {
    using picture_probe::Io16;
    const uint16_t dispcnt = picture_probe::Dispcnt();
    if ((dispcnt & 0x6000) == 0) return true;
    if ((dispcnt & 0x2000) != 0 && InWindowSpan(Io16(0x40), x, 240) && InWindowSpan(Io16(0x44), y, 160))
        return (Io16(0x48) & bit) != 0;
    if ((dispcnt & 0x4000) != 0 && InWindowSpan(Io16(0x42), x, 240) && InWindowSpan(Io16(0x46), y, 160))
        return (Io16(0x48) >> 8 & bit) != 0;
    return (Io16(0x4A) & bit) != 0;
}

// The background palette index background `bg` shows at (x, y) once the windows have
// had their say (0: nothing).
inline int BgShows(int bg, int x, int y) {
    if (!LayerShowsAt(1 << bg, x, y)) return 0;
    return picture_probe::BgColourIndexAt(bg, x, y);
}

// The glyphs of the test font that background `bg` shows on the screen, in palette 15,
// at their screen positions.
inline std::vector<Drawn> ScreenGlyphs(int bg) {
    constexpr int kTilesWide = picture_probe::kWidth / 8, kTilesHigh = picture_probe::kHeight / 8;
    std::vector<uint8_t> canvas(static_cast<size_t>(kTilesWide * kTilesHigh) * 32);
    for (int y = 0; y < picture_probe::kHeight; ++y)
        for (int x = 0; x < picture_probe::kWidth; ++x) {
            const int index = BgShows(bg, x, y);
            if (index == 0 || index >> 4 != 15) continue;
            const size_t at = (static_cast<size_t>(y / 8) * kTilesWide + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2;
            canvas[at] = static_cast<uint8_t>(canvas[at] | (index & 15) << ((x & 1) * 4));
        }
    return menu_text_font::ScanGlyphs(canvas.data(), kTilesWide, kTilesHigh);
}

// A glyph of the test font shown by background `bg` at (x, y): its code and colour set
// there, and every pixel of it coloured in palette memory.
inline ::testing::AssertionResult ShowsGlyph(int bg, int x, int y, int code, int colourSet = 0) {
    if (!picture_probe::BgOn(bg)) return ::testing::AssertionFailure() << "background " << bg << " is switched off";
    for (const Drawn& d : ScreenGlyphs(bg)) {
        if (d.x != x || d.y != y) continue;
        if (d.code != code || d.colourSet != colourSet)
            return ::testing::AssertionFailure() << "background " << bg << " shows glyph " << d.code << " in colour set "
                                                 << d.colourSet << " at (" << x << ", " << y << "), not " << code << " in "
                                                 << colourSet;
        const int marker = BgShows(bg, x, y);
        if (picture_probe::PaletteColour(marker) == 0)
            return ::testing::AssertionFailure() << "the glyph at (" << x << ", " << y << ") has no colour in palette memory";
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "background " << bg << " shows no glyph at (" << x << ", " << y << "); it shows";
    for (const Drawn& d : ScreenGlyphs(bg)) failure << " " << d.code << "@(" << d.x << "," << d.y << ")";
    return failure;
}

// A sprite of the table at (x, y), switched on and visible there, showing `tile` (the
// frame of slot 0, or 16 x block + k) with a coloured pixel at its corner.
inline ::testing::AssertionResult ShowsSprite(int x, int y, int tile) {
    if (!picture_probe::ObjOn()) return ::testing::AssertionFailure() << "sprites are switched off";
    if (!LayerShowsAt(0x10, x, y)) return ::testing::AssertionFailure() << "the windows hide sprites at (" << x << ", " << y << ")";
    const std::optional<picture_probe::Sprite> s = picture_probe::SpriteAt(x, y);
    if (!s.has_value() || s->x != x || s->y != y || s->tile != tile) {
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "no sprite of tile " << tile << " at (" << x << ", " << y << "); the table shows";
        for (int i = 0; i < 128; ++i)
            if (const auto e = picture_probe::SpriteEntry(i)) failure << " " << e->tile << "@(" << e->x << "," << e->y << ")";
        return failure;
    }
    const int index = picture_probe::SpritePixel(*s, 0, 0);
    if (picture_probe::PaletteColour(256 + index) == 0)
        return ::testing::AssertionFailure() << "the sprite at (" << x << ", " << y << ") has no colour in palette memory";
    return ::testing::AssertionSuccess();
}

// No sprite of the table shows `tile` anywhere.
inline bool ShowsNoSpriteOf(int tile) {
    for (int i = 0; i < 128; ++i)
        if (const auto e = picture_probe::SpriteEntry(i); e.has_value() && e->tile == tile) return false;
    return true;
}

// Background `bg`'s map row `row` (screen tiles, unscrolled) shows `tile` across columns
// [from, to), in palette 0, and its pixels there carry the configured window colours.
inline ::testing::AssertionResult ShowsWindowRow(int bg, int row, int tile, int from = 0, int to = 30) {
    if (!picture_probe::BgOn(bg)) return ::testing::AssertionFailure() << "background " << bg << " is switched off";
    const picture_probe::BgLayer l = picture_probe::Bg(bg);
    for (int c = from; c < to; ++c) {
        const uint16_t e = picture_probe::VramRead16(picture_probe::MapEntryOffset(l, c, row));
        if (e != tile)
            return ::testing::AssertionFailure() << "map row " << row << " column " << c << " holds 0x" << std::hex << e
                                                 << ", not 0x" << tile;
    }
    const int x = 8 * from + 3, y = 8 * row + 3;
    const int index = LayerShowsAt(1 << bg, x, y) ? picture_probe::BgColourIndexAt(bg, x, y) : 0;
    if (index != 1 + tile % 7 || picture_probe::PaletteColour(index) != kWindowColours[tile % 7])
        return ::testing::AssertionFailure() << "the window pixel at (" << x << ", " << y << ") is colour " << index
                                             << " of 0x" << std::hex << picture_probe::PaletteColour(index);
    return ::testing::AssertionSuccess();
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
