// The handheld-style name entry menu as the player sees it: run through its runner, the
// keys put into the key register once a host frame and the picture read back as the frame
// draw composes it. The header texts, the name, the grid's four visible rows, the page row
// and both cursors stand at their places; a character chosen at the last name position
// replaces the one shown there and wraps the cursor; leaving the visible rows scrolls the
// grid 7 pixels a frame; Start stores the name; blank bytes are not drawn and the default
// name replaces the shown one; record numbers that do not exist.
#include "menus/name_entry_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "menus/handheld_graphics.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "composed_picture.h"
#include "handheld_keypad.h"
#include "hh_resource_builder.h"
#include "menu_text_font.h"
#include "support/main_menu_answer.h"

namespace name_entry_menu_test {

namespace {

using namespace hh_resource_builder;

constexpr uint32_t kA = 1, kB = 2, kSelect = 4, kStart = 8, kRight = 16, kLeft = 32, kDown = 128;
constexpr uint32_t kKeyInput = 0x04000130;
constexpr int kReadyLimit = 600;

// Test glyphs: grid character k (name code 128 + k) is glyph kGridGlyph + k.
constexpr int kGridGlyph = 512;
constexpr int kHeaderGlyph = 20, kHint222Glyph = 22, kHint227Glyph = 21, kCommandGlyph = 23;

// The window layer's tile (its test tiles hold colour n + 1 in every even pixel of tile n;
// window colour k + 1 lights the channels of mask k + 1).
constexpr int kWindowTile = 5;
// The page row's tiles and colours in the ROM image.
constexpr uint32_t kPageTiles = 0x0872D818, kPageColours = 0x0879E196;

// ---------------------------------------------------------------------------- the picture

// The picture as the player sees it in this frame (composed once a frame).
std::optional<composed_picture::Picture> g_seen;
const composed_picture::Picture& Seen() {
    if (!g_seen.has_value()) g_seen = composed_picture::Picture::Compose();
    return *g_seen;
}

// The test glyph whose top-left corner the player sees at (x, y): its code and colour set.
struct Glyph {
    int code, set;
    bool operator==(const Glyph&) const = default;
};
void PrintTo(const Glyph& g, std::ostream* os) { *os << "glyph " << g.code << " set " << g.set; }
std::optional<Glyph> GlyphAt(int x, int y) {
    for (const composed_picture::Glyph& g : Seen().Glyphs())
        if (g.x == x && g.y == y) return Glyph{g.code, g.colourSet};
    return std::nullopt;
}

// The cursors: every frame of sprite slot 0 is one 16 x 16 sprite in kCursorColour.
constexpr uint16_t kCursorColour = 0x2222;
bool SpriteShownAt(int x, int y) { return Seen().ShowsSolid(x, y, 16, 16, kCursorColour); }

// The name cursor over name position c; the grid cursor at a grid character shown in
// row `shownRow` (0-3) of the visible rows.
bool NameCursorAt(int c) { return SpriteShownAt(80 + 12 * c, 40); }
bool GridCursorAt(int column, int shownRow) { return SpriteShownAt(4 + 32 * column, 66 + 14 * shownRow); }
bool AnyGridCursor() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 7; ++c)
            if (GridCursorAt(c, r)) return true;
    return false;
}

// The glyph of name position i.
std::optional<Glyph> NameGlyph(int i) { return GlyphAt(88 + 12 * i, 28); }
// The grid character the player sees at column c of visible row r, the grid moved up by
// `scrolled` pixels.
std::optional<Glyph> GridGlyph(int c, int r, int scrolled = 0) { return GlyphAt(20 + 32 * c, 66 + 14 * r - scrolled); }

// ---------------------------------------------------------------------------- the runner

// The keys of the runner's frames: once the menu shows its composed palette (text colour
// 3 of palette 15 at full brightness), each host frame runs the next step, which looks at
// the picture and answers the keys the menu reads in its next frame; after the last step
// Start is pressed every other frame so that the menu ends.
struct KeyScript {
    std::vector<std::function<uint32_t()>> steps;
    size_t next = 0;
    bool ready = false;
    int frames = 0;
};
KeyScript& TheScript() {
    static KeyScript s;
    return s;
}
void ScriptFrame() {
    KeyScript& s = TheScript();
    ++s.frames;
    g_seen.reset();
    // A menu that never shows its palette still gets its Start presses.
    if (!s.ready && EmuMapRead16(kEmuPaletteBase + 2 * 243) != 0x41F0 && s.frames < kReadyLimit) return;
    s.ready = true;
    uint32_t keys = s.frames % 2 != 0 ? kStart : 0;
    if (s.next < s.steps.size()) keys = s.steps[s.next++]();
    EmuMapWrite16(kKeyInput, ~keys & 0x3FF);
}

class NameEntryTest : public HandheldMenuTest<cVorarMenu> {
protected:
    void SetUp() override {
        HandheldMenuTest::SetUp();
        display_.Take();
        heap_ = MenuArenaTake(kHeapBytes);
        MenuHeapInit(heap_, kHeapBytes);
        // Sprite slot 0: every frame one 16 x 16 sprite of four tiles of colour 1.
        std::vector<std::vector<Sprite>> frames(21, {{0x0000, 0x4000, 0}});
        Keep("sprite_slot_00_frames", FrameList(frames, {}));
        Bytes tiles = TileSet(4);
        std::fill(tiles.begin() + 8, tiles.end(), 0x11);
        Keep("sprite_slot_00_tiles", tiles);
        Keep("sprite_slot_00_palette", Palette({0x1111, kCursorColour}));
        // Window map 3 of the window layer: every entry tile 5 of the window style's 64.
        Bytes map(12, 0);
        PutLe16(map, 4, 32 * 21);
        map[8] = 32;
        map[9] = 21;
        for (int i = 0; i < 32 * 21; ++i) PushLe16(map, kWindowTile);
        Keep("menu_tokushu_asc", map);
        Keep("window_style_0", TileSet(64));
        for (int k = 0; k < 7; ++k) MenuGameData::Get()->SetWindowSetColour(0, k, composed_picture::kWindowMaskColours[k]);
        // The page row's eleven tiles 0x1E0-0x1EA: tile t all of colour t + 1.
        std::vector<uint8_t> pageTiles;
        for (int t = 0; t < 11; ++t) pageTiles.insert(pageTiles.end(), 32, static_cast<uint8_t>((t + 1) * 0x11));
        PutRom(kPageTiles, pageTiles);
        std::vector<uint8_t> colours;
        for (int k = 0; k < 32; ++k) {
            colours.push_back(static_cast<uint8_t>(0x40 + k));
            colours.push_back(0x12);
        }
        PutRom(kPageColours, colours);
        // Name characters are drawn in the first language only.
        language_ = std::make_unique<menu_text_font::LanguageWord>(0);
        MenuGameData::Get()->SetOption(kMenuOptMessageScript, 0);
        TheScript() = KeyScript{};
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        TheScript() = KeyScript{};
        g_seen.reset();
        menu_text_font::UnregisterText();
        language_.reset();
        for (const char* n : {"sprite_slot_00_frames", "sprite_slot_00_tiles", "sprite_slot_00_palette", "menu_tokushu_asc",
                              "window_style_0"})
            MenuRegisterProgramData(n, nullptr, 0);
        for (auto it = rom_.rbegin(); it != rom_.rend(); ++it)
            std::memcpy(EmuMemory::Rom() + it->first, it->second.data(), it->second.size());
        HandheldMenuTest::TearDown();
        MenuHeapInit(nullptr, 0);
        MenuArenaGive(heap_);
        display_.PutBack();
    }

    static uint8_t* NameRecord(int n) { return BlockAt(1784 + 6 * n); }
    // The test texts: the header, the two hints, command n's name, the 112 grid
    // characters, and more.
    static void RegisterTexts(int n, menu_text_font::Strings more = {}) {
        std::vector<uint32_t> grid;
        for (int k = 0; k < 112; ++k) grid.push_back(kGridGlyph + k);
        more[cMenuStringVorar::kHeaderText] = {kHeaderGlyph};
        more[222] = {kHint222Glyph};
        more[227] = {kHint227Glyph};
        more[346 + n] = {kCommandGlyph};
        more[5668] = grid;
        ASSERT_TRUE(menu_text_font::RegisterTestText(more));
    }
    // Runs the menu for record n through its runner with the script's steps.
    uint32_t Run(int n, std::vector<std::function<uint32_t()>> steps) {
        TheScript().steps = std::move(steps);
        SetFrameAction(&ScriptFrame);
        EmuMapWrite16(kKeyInput, 0x3FF);
        const uint32_t word = MenuRunNameEntry(0xF0000u | static_cast<uint32_t>(n));
        SetFrameAction(nullptr);
        EXPECT_EQ(TheScript().next, TheScript().steps.size()) << "every step ran";
        return word;
    }
    // Writes bytes into the ROM image, given back after the test.
    void PutRom(uint32_t address, const std::vector<uint8_t>& bytes) {
        const uint32_t offset = address - kEmuRomBase;
        rom_.emplace_back(offset, std::vector<uint8_t>(EmuMemory::Rom() + offset, EmuMemory::Rom() + offset + bytes.size()));
        std::memcpy(EmuMemory::Rom() + offset, bytes.data(), bytes.size());
    }

private:
    static constexpr uint32_t kHeapBytes = 0x8000;
    DisplayMemories display_;
    void* heap_ = nullptr;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> rom_;
    std::unique_ptr<menu_text_font::LanguageWord> language_;
};

TEST_F(NameEntryTest, TheScreenShowsItsTextsGridAndCursorsAndACharacterAtTheLastPositionWraps) {
    RegisterTexts(2);
    // The last character's glyph (grid character 48) has pixels where the one chosen for
    // its place (character 9) has none.
    static const uint8_t before[6] = {130, 131, 132, 133, 134, 128 + 48};
    std::memcpy(NameRecord(2), before, 6);
    const uint32_t word = Run(2, {
        [] { return 0u; },
        [] {
            // The header (label colour) ending at 38 on line 24 and again at the top, the
            // record number, the hints, the command's name.
            bool headerLeft = false;
            for (int x = 0; x < 38; ++x) headerLeft = headerLeft || GlyphAt(x, 24) == Glyph{kHeaderGlyph, 1};
            EXPECT_TRUE(headerLeft);
            EXPECT_EQ(GlyphAt(88, 6), (Glyph{kHeaderGlyph, 1}));
            EXPECT_EQ(GlyphAt(144, 6), (Glyph{'3', 0}));
            EXPECT_EQ(GlyphAt(184, 17), (Glyph{kHint222Glyph, 0}));
            EXPECT_EQ(GlyphAt(184, 37), (Glyph{kHint227Glyph, 0}));
            EXPECT_EQ(GlyphAt(8, 136), (Glyph{kCommandGlyph, 0}));
            for (int i = 0; i < 6; ++i) EXPECT_EQ(NameGlyph(i), (Glyph{kGridGlyph + before[i] - 128, 0})) << i;
            // The grid's first four rows, and no fifth.
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 7; ++c) EXPECT_EQ(GridGlyph(c, r), (Glyph{kGridGlyph + 7 * r + c, 0})) << r << c;
            for (int c = 0; c < 7; ++c) EXPECT_EQ(GridGlyph(c, 4), std::nullopt) << c;
            for (int c = 0; c < 7; ++c) EXPECT_EQ(GridGlyph(c, -1), std::nullopt) << c;
            // The window layer under them all, where nothing else is drawn.
            for (int y : {0, 100, 150}) EXPECT_EQ(Seen().WindowMaskAt(2, y), kWindowTile + 1) << y;
            EXPECT_TRUE(NameCursorAt(0));
            EXPECT_FALSE(AnyGridCursor());
            return kLeft;
        },
        [] {
            EXPECT_TRUE(NameCursorAt(5)) << "wraps to the last position";
            EXPECT_FALSE(NameCursorAt(0));
            return kA;
        },
        [] {
            EXPECT_TRUE(GridCursorAt(0, 0));
            EXPECT_TRUE(NameCursorAt(5)) << "the name cursor stays";
            return kRight;
        },
        [] { return 0u; },
        [] { return kRight; },
        [] { return kDown; },
        [] {
            EXPECT_TRUE(GridCursorAt(2, 1));
            EXPECT_FALSE(GridCursorAt(0, 0));
            return kA;
        },
        [] {
            EXPECT_EQ(NameGlyph(5), (Glyph{kGridGlyph + 9, 0})) << "the chosen character alone";
            EXPECT_EQ(NameGlyph(4), (Glyph{kGridGlyph + 6, 0}));
            EXPECT_TRUE(NameCursorAt(0));
            EXPECT_EQ(NameRecord(2)[5], before[5]) << "nothing stored before Start";
            return kStart;
        },
    });
    EXPECT_EQ(word, 0x02010000u) << "back to the main menu";
    EXPECT_EQ(NameRecord(2)[5], 128 + 9);
    EXPECT_EQ(NameRecord(2)[0], 130);
}

TEST_F(NameEntryTest, LeavingTheVisibleRowsScrollsTheGridSevenPixelsAFrame) {
    RegisterTexts(0);
    // The first character into position 0, then down the grid's first column.
    std::vector<std::function<uint32_t()>> steps = {
        [] { return 0u; }, [] { return kA; },    [] { return 0u; }, [] { return kA; },    [] { return 0u; },
        [] { return kA; }, [] { return kDown; }, [] { return 0u; }, [] { return kDown; }, [] { return 0u; },
        [] { return kDown; },
        [] {
            EXPECT_TRUE(GridCursorAt(0, 3));
            return 0u;
        },
        [] { return kDown; },
    };
    // Eight frames of 7 pixels, the rows moving up within the four rows' band.
    for (int k = 0; k <= 8; ++k)
        steps.push_back([k] {
            const int scrolled = 7 * k;
            for (int r = 0; r < 16; ++r) {
                const int y = 66 + 14 * r - scrolled;
                if (y >= 64 && y + 6 <= 120) {
                    EXPECT_EQ(GridGlyph(0, r, scrolled), (Glyph{kGridGlyph + 7 * r, 0})) << "frame " << k << " row " << r;
                } else if ((y + 12 <= 64 && y >= 0) || (y >= 120 && y < 160)) {
                    EXPECT_EQ(GridGlyph(0, r, scrolled), std::nullopt) << "frame " << k << " row " << r;
                }
            }
            return 0u;
        });
    steps.push_back([] {
        // Rows 4-7 are shown, the cursor on row 4.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 7; ++c) EXPECT_EQ(GridGlyph(c, r), (Glyph{kGridGlyph + 7 * (4 + r) + c, 0})) << r << c;
        EXPECT_EQ(GridGlyph(0, -1), std::nullopt) << "row 3 is hidden";
        EXPECT_EQ(GridGlyph(0, 4), std::nullopt) << "row 8 is hidden";
        EXPECT_TRUE(GridCursorAt(0, 0));
        return kB;
    });
    steps.push_back([] {
        EXPECT_FALSE(AnyGridCursor()) << "back on the name";
        EXPECT_TRUE(NameCursorAt(1));
        return kA;
    });
    steps.push_back([] {
        EXPECT_TRUE(GridCursorAt(0, 0));
        return kStart;  // Start in the grid stores too
    });
    std::memset(NameRecord(0), 0x6F, 6);
    EXPECT_EQ(Run(0, steps), 0x02010000u);
    EXPECT_EQ(NameRecord(0)[0], 128);
    EXPECT_EQ(NameRecord(0)[1], 0x6F);
}

TEST_F(NameEntryTest, ThePageRowFillsUpToTheRecord) {
    // The row: tile 0x1E9, eight tiles of 0x1E8 up to position n + 1 and 0x1E0 beyond, tile
    // 0x1EA, in palette 14 (colour k 0x1240 + k); tile 0x1E0 + t shows colour t + 1.
    for (int n : {0, 2, 7}) {
        SCOPED_TRACE(n);
        RegisterTexts(n);
        TheScript() = KeyScript{};
        Run(n, {[] { return 0u; },
                [n] {
                    std::vector<int> expected = {10};
                    for (int p = 1; p <= 8; ++p) expected.push_back(p <= n + 1 ? 9 : 1);
                    expected.push_back(11);
                    const composed_picture::Picture picture = Seen();
                    int found = 0;
                    for (int ty = 0; ty < 20; ++ty)
                        for (int tx = 0; tx + 10 <= 30; ++tx) {
                            bool match = true;
                            for (int k = 0; k < 10 && match; ++k)
                                for (int p = 0; p < 64 && match; ++p)
                                    match = picture.Is(8 * (tx + k) + p % 8, 8 * ty + p / 8,
                                                       static_cast<uint16_t>(0x1240 + expected[k]));
                            found += match ? 1 : 0;
                        }
                    EXPECT_EQ(found, 1) << "one page row";
                    for (int k = 0; k < 16; ++k) EXPECT_EQ(picture.PaletteEntry(224 + k), 0x1240 + k) << k;
                    return kStart;
                }});
    }
}

TEST_F(NameEntryTest, BlankBytesAreNotDrawnAndSelectReplacesTheShownName) {
    // Record 1's default name: characters 3 and 0, then one outside the name set.
    RegisterTexts(1, {{5094, {kGridGlyph + 3, kGridGlyph, 7}}});
    const uint8_t stored[6] = {140, 0x6F, 141, 0x6F, 0x6F, 142};
    std::memcpy(NameRecord(1), stored, 6);
    Run(1, {
        [] { return 0u; },
        [] {
            const std::optional<Glyph> shown[6] = {Glyph{kGridGlyph + 12, 0}, std::nullopt, Glyph{kGridGlyph + 13, 0},
                                                   std::nullopt,              std::nullopt, Glyph{kGridGlyph + 14, 0}};
            for (int i = 0; i < 6; ++i) EXPECT_EQ(NameGlyph(i), shown[i]) << i;
            return kRight;
        },
        [] { return kSelect; },
        [] {
            EXPECT_EQ(NameGlyph(0), (Glyph{kGridGlyph + 3, 0}));
            EXPECT_EQ(NameGlyph(1), (Glyph{kGridGlyph, 0}));
            for (int i = 2; i < 6; ++i) EXPECT_EQ(NameGlyph(i), std::nullopt) << i;
            EXPECT_TRUE(NameCursorAt(0));
            return kStart;
        },
    });
    const uint8_t defaultName[6] = {128 + 3, 128, 239, 239, 239, 239};
    EXPECT_EQ(std::memcmp(NameRecord(1), defaultName, 6), 0);
}

TEST_F(NameEntryTest, ARecordNumberBeyondTheEightEndsWritingNothing) {
    uint8_t after[64];
    std::memset(BlockAt(1784), 0x55, 64);
    menu_ = std::make_unique<cVorarMenu>(0xF0008u);
    Frame(0);
    EXPECT_EQ(last_, 0x02010000u);
    std::memcpy(after, BlockAt(1784), 64);
    for (uint8_t b : after) EXPECT_EQ(b, 0x55);
    menu_.reset();
    // Through the dispatcher: the name entry leaves for the main menu.
    mainmenuanswer::MainMenuAnswer main(nullptr, false);
    SetFrameAction(&mainmenuanswer::MainMenuAnswer::Frame);
    PendingReset();
    MenuUseTouchUi = 1;
    MenuDispatch(15, 0x1234);
    SetFrameAction(nullptr);
    EXPECT_EQ(main.Openings(), 1);
}

}  // namespace

}  // namespace name_entry_menu_test
