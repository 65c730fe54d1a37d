// The effect layer set-up: map records, the layer-3 tile map built from piece lists and
// mirrored to the subject's side, the layer's scroll, the mask and map buffers, and the
// effect palettes with their grey ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/effect_colour_fixture.h"
#include "battle_effects/effect_frames_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "native/flb_effects.h"

namespace effect_layer_setup_routines_test {

using namespace effect_colour_fixture;

// The tests plant map records, piece lists and palettes in a ROM image, call the set-up routines
// directly and read the buffers in work RAM and video memory. Data flows from the record through
// its work-RAM copy to the tile map, so a record must be loaded before each build. The subject
// code in the head action record picks the facing flag that decides mirroring, and that state
// reaches the tile map, the scroll and the effect layout alike.
constexpr uint32_t kFacing = 0x02007AE3;  // party member k's side flag at + k
constexpr uint32_t kTileBaseA = 0x02008951, kTileBaseB = 0x02008952;
// Valid only for the tile bases that SetUp writes; a change there changes the blank words expected
// throughout.
constexpr uint16_t kBlankA = 0x03EE, kBlankB = 0x01EE;  // tile base bytes 4 and 6

class EffectLayer : public EffectColourTest {
protected:
    // The bases go in after the parent's set-up, which clears work RAM and would wipe them.
    void SetUp() override {
        EffectColourTest::SetUp();
        SetB(kTileBaseA, 4);
        SetB(kTileBaseB, 6);
    }
    // Some tests leave an effect running, and it lives outside the saved memory, so it is ended
    // here before the memory is put back.
    void TearDown() override {
        GfxEndFlbEffect();
        EffectColourTest::TearDown();
    }
    // The subject of the head action record: party member k or monster code 0x84 + m.
    static void Subject(uint8_t code) {
        // The code is split over two bytes: 0x86 is stored as 0x80 and 0x06.
        SetB(kHeadRecord, code & 0x80);
        SetB(kHeadRecord + 1, code & 0x7F);
    }
    // Record 5 with one piece list per row from list 0x20, loaded.
    static void BuildRows(const std::vector<std::vector<uint8_t>>& lists, uint16_t rows) {
        // The ROM data must be in place before the load, and the load before the build, which
        // works from the loaded copy. Row r draws list 0x20 + r.
        PlantPieceLists(0x20, lists);
        PlantMapRecord(5, rows, 0x20);
        emu::Put<16>(emu::kX, 5);
        BAnimLoadEffectMapRecord();
        BAnimBuildEffectTileMap();
    }
    // A block is 16 lines of 16 two-byte entries. `byte` is a byte offset, twice the column, so
    // column 15 is at 30.
    static uint16_t Entry(uint32_t block, uint32_t line, uint32_t byte) {
        return W(kTileMapB + 0x200 * block + 32 * line + byte);
    }
};

TEST_F(EffectLayer, EachLayerLoadLoadsItsOwnLayoutLayer) {
    const effect_frames_fixture::EffectLayoutFiles files;
    for (const char* layer : {"obj", "bg1", "bg3"}) files.Put("magic", 40, layer);
    void (*const loads[3])() = {BAnimLoadFlbLayerObj, BAnimLoadFlbLayerBg1, BAnimLoadFlbLayerBg3};
    for (int n = 0; n < 3; ++n) {
        // Restarting drops the layer loaded in the previous pass, so each pass can expect exactly
        // one layer with data.
        GfxStartFlbEffect(40, "magic");
        loads[n]();
        for (int layer = 0; layer < 3; ++layer)
            EXPECT_EQ(GfxFlbEffectLayer(layer).data != nullptr, layer == n) << n << " " << layer;
    }
}

TEST_F(EffectLayer, MapRecordsIgnoreBit15AndLeaveAZero) {
    PlantMapRecord(5, 0x0203, 0x0B90, 7, 9);
    // Both numbers reach record 5, since 0x8005 without its top bit is 5. The six bytes are
    // spoiled before each pass so that old results cannot pass for new ones.
    for (uint32_t x : {0x0005u, 0x8005u}) {
        Fill(0x02007ABD, 6, 0xEE);
        emu::Put<16>(emu::kX, x);
        emu::Put<16>(emu::kA, 0x1234);
        BAnimLoadEffectMapRecord();
        EXPECT_EQ(Bytes(0x02007ABD, 6), (std::vector<uint8_t>{0x03, 0x02, 0x90, 0x0B, 7, 9})) << x;
        EXPECT_EQ(A(), 0u);
    }
}

TEST_F(EffectLayer, PiecesLandByColumnAndLineWithTilesPlus80AndPalette9) {
    Subject(0);
    Fill(kTileMapB, 0x400, 0x55);
    // Pieces: a lone 0xFF (column 15, line 15), column 2 line 1 with both flips; the
    // second list starts with the end pair.
    BuildRows({{0xFF, 0x12, 0x21, 0xC9}, {0xFF, 0xFF, 0x00, 0x01}}, 2);
    EXPECT_EQ(Entry(0, 15, 30), 0x90C4) << "tile 0x44 + 0x80, palette 9";
    EXPECT_EQ(Entry(0, 1, 4), 0x9CA2) << "tile 0x22 + 0x80, both flips";
    EXPECT_EQ(Entry(0, 0, 0), kBlankB);
    for (uint32_t o = 0; o < 0x200; o += 2) EXPECT_EQ(W(kTileMapB + 0x200 + o), kBlankB) << "an empty block";
    // Building uses up the loaded record: the row count runs down to 0 and the list index moves
    // from 0x20 to 0x22. Another build needs a fresh load.
    EXPECT_EQ(B(0x02007ABD), 0);
    EXPECT_EQ(W(0x02007ABF), 0x22) << "the record's list index moves on per row";
    EXPECT_EQ(A(), 0u);
}

TEST_F(EffectLayer, MirroredColumnsSwapAndOnlyTheHorizontalFlipTurns) {
    struct Case {
        uint8_t facing;
        uint32_t column0At, column15At;
        uint8_t column0High, column15High;  // a vertical flip at column 0, none at 15
        int direction;
    };
    // Mirroring sends column c to 15 - c, so byte offsets 0 and 30 change places. It also toggles
    // the horizontal flip, bit 2 of the high byte, turning 0x98 into 0x9C and 0x90 into 0x94,
    // while the vertical flip in bit 3 stays.
    for (const Case& c : {Case{0, 0, 30, 0x98, 0x90, 1}, Case{1, 30, 0, 0x9C, 0x94, -1}}) {
        // Started before the build because the build also turns the running layout, which the last
        // check reads.
        GfxStartFlbEffect(40, "magic");
        SetB(kFacing + 2, c.facing);
        Subject(2);
        BuildRows({{0x00, 0x81, 0xF0, 0x01}}, 1);
        EXPECT_EQ(Entry(0, 0, c.column0At), c.column0High << 8 | 0x82) << int(c.facing);
        EXPECT_EQ(Entry(0, 0, c.column15At), c.column15High << 8 | 0x82) << int(c.facing);
        EXPECT_EQ(FlbEffectMirror, c.direction);
        EXPECT_EQ(GfxFlbEffectLayer(2).elements[0].rawDirX, c.direction) << "the layer-3 layout turned the same way";
    }
}

TEST_F(EffectLayer, TheSubjectsFacingGivesTheMirrorState) {
    struct Case {
        uint8_t code, partyFlag, monsterA, monsterB;
        bool mirrored;
    };
    // A party member is mirrored when its flag is set. Monster 0x86 is number 2, with its bytes at
    // + 4, and here it is mirrored when the two bytes are equal: 1 and 1 or 0 and 0, but not 1 and
    // 0.
    for (const Case& c : {Case{1, 0, 0, 0, false}, Case{1, 1, 0, 0, true}, Case{0x86, 0, 1, 1, true},
                          Case{0x86, 0, 1, 0, false}, Case{0x86, 0, 0, 0, true}}) {
        SetB(kFacing + 1, c.partyFlag);
        SetB(0x020080C7 + 4, c.monsterA), SetB(0x02006151 + 4, c.monsterB);
        Subject(c.code);
        BAnimSubjectMirror();
        // The state is two bytes: the scroll routine reads the 0x10, and 0x40 is the horizontal
        // flip bit of a piece's second byte.
        EXPECT_EQ(B(0x02000028), c.mirrored ? 0x10 : 0) << int(c.code);
        EXPECT_EQ(B(0x02000029), c.mirrored ? 0x40 : 0) << int(c.code);
        EXPECT_EQ(FlbEffectMirror, c.mirrored ? -1 : 1) << int(c.code);
    }
}

TEST_F(EffectLayer, RowCountsOutsideOneToTenBuildNothingOrTen) {
    // Twelve lists exist, so stopping at ten rows comes from the limit on the count and not from a
    // lack of data.
    std::vector<std::vector<uint8_t>> lists(12, std::vector<uint8_t>{0x00, 0x01});
    // Marks the bytes right behind the buffer: 10 blocks x 0x200 = 0x1400.
    Fill(kTileMapB + 0x1400, 0x20, 0x55);
    BuildRows(lists, 0x40);  // count bits 0
    EXPECT_EQ(W(kTileMapB), kBlankB) << "no row";
    BuildRows(lists, 12);
    EXPECT_EQ(Entry(9, 0, 0), 0x9082) << "the tenth block";
    EXPECT_EQ(B(kTileMapB + 0x1400), 0x55) << "nothing past the buffer's 10 blocks";
}

TEST_F(EffectLayer, LayerScrollIsColumnAndRowTimesEightMirroredFrom100) {
    struct Case {
        uint8_t mirror, column, row;
        uint16_t x, y;
    };
    // Mirrored, x is 0x100 - 8 x column: column 3 gives 0x100 - 24 = 0xE8, and column 0 gives the
    // full 0x100, which needs a word. The row is never mirrored.
    for (const Case& c : {Case{0, 3, 2, 24, 16}, Case{0x10, 0, 5, 0x100, 40}, Case{0x10, 3, 0, 0xE8, 0}}) {
        SetB(0x02000028, c.mirror);
        SetB(0x02007B06, c.column), SetB(0x02007B07, c.row);
        BAnimEffectLayerScroll();
        EXPECT_EQ(W(0x02007AF5), c.x);
        EXPECT_EQ(W(0x02007AF7), c.y);
    }
}

TEST_F(EffectLayer, TileNumbersAndAttributes) {
    struct Number {
        uint16_t destination;
        uint8_t in, out;
    };
    // From destination 0xE400, the low word of the map buffer's address, 0x80 is added to the low
    // byte of A alone: 0x90 becomes 0x10 with the carry dropped, and the 0x55 above stays. Just
    // below, at 0xE3FE, the number is unchanged.
    for (const Number& n : {Number{0xE3FE, 0x90, 0x90}, Number{0xE400, 0x90, 0x10}, Number{0xF000, 0x01, 0x81}}) {
        SetW(0x02000014, n.destination);
        emu::Put<16>(emu::kA, 0x5500 | n.in);
        emu::Put<16>(emu::kX, 0x1234);
        BAnimEffectTileNumber();
        EXPECT_EQ(A(), 0x5500u | n.out) << std::hex << n.destination;
        EXPECT_EQ(X(), 0x1234u);
    }
    struct Attribute {
        uint8_t in, out;
    };
    // The palette bits 2-4 move to 4-6 under a set bit 7, the vertical flip goes from bit 7 to 3,
    // the horizontal from 6 to 2, bits 0-1 stay and bit 5 is dropped. So 0x9E, palette 7 with a
    // vertical flip, becomes 0xF0 + 0x08 + 0x02 = 0xFA.
    for (const Attribute& a : {Attribute{0x00, 0x80}, Attribute{0x24, 0x90}, Attribute{0x20, 0x80},
                               Attribute{0xFF, 0xFF}, Attribute{0x9E, 0xFA}}) {
        emu::Put<8>(emu::kA, a.in);
        BAnimConvertTileAttribute();
        EXPECT_EQ(emu::Get<8>(emu::kA), a.out) << std::hex << int(a.in);
    }
}

TEST_F(EffectLayer, MaskAndMapBuffersTakeTheirLayersBlankWords) {
    // Covers the 0x2000 bytes of the mask plus a guard word on each side; the upper guard is
    // already the first word of the map buffer.
    Fill(kMaskTiles - 2, 0x2004, 0x55);
    // Words 0x6000 to 0x63FF are to be cleared; the one before and the one after are guards.
    for (uint32_t w = 0x5FFF; w <= 0x6400; ++w) SetW(Vram(w), 0x5555);
    BAnimBuildMaskTiles();
    EXPECT_EQ(W(kMaskTiles), kBlankA);
    EXPECT_EQ(W(kMaskTiles + 0x1FFE), kBlankA);
    EXPECT_EQ(W(kMaskTiles - 2), 0x5555);
    EXPECT_EQ(W(kMaskTiles + 0x2000), 0x5555) << "the map buffer is not the mask's";
    EXPECT_EQ(A(), 0u);
    Fill(kTileMapB, 0x1402, 0x55);
    BAnimClearEffectTileMap();
    EXPECT_EQ(W(kTileMapB), kBlankB);
    EXPECT_EQ(W(kTileMapB + 0x13FE), kBlankB);
    EXPECT_EQ(W(kTileMapB + 0x1400), 0x5555);
    EXPECT_EQ(W(Vram(0x6000)), 0);
    EXPECT_EQ(W(Vram(0x63FF)), 0);
    EXPECT_EQ(W(Vram(0x5FFF)), 0x5555);
    EXPECT_EQ(W(Vram(0x6400)), 0x5555);
    EXPECT_EQ(A(), 0u);
    EXPECT_EQ(Y(), 0u);
}

TEST_F(EffectLayer, EffectPalettesFillTheirColoursAndGreyTheirRanges) {
    struct Case {
        void (*load)();
        std::vector<uint32_t> loaded, greyed;
    };
    // The eight colours of the entry repeat through each loaded range. The grey range can be
    // shorter than the loaded one: the low palette loads 16-23 but greys only 16-19.
    const Case cases[] = {
        {BAnimLoadEffectPalette, Range(48, 79), Range(48, 63)},
        {BAnimLoadEffectPaletteLow, Range(16, 23), Range(16, 19)},
        {BAnimLoadEffectPaletteHigh, Range(176, 191), Range(176, 191)},
    };
    PlantEffectPalette(0x21, 0x7C00);  // blue-ish: grey is (31 + ...)/3 per colour
    for (const Case& c : cases) {
        for (uint8_t monochrome : {0, 1}) {
            // Marks are renewed for each pass so that Changed sees only this load. No written
            // value can equal a mark: full colours start at 0x7C00, and greys reach at most 12 x
            // 33 = 396, below 0x1000.
            MarkPalettes();
            SetB(0x0200625D, monochrome);
            emu::Put<16>(emu::kA, 0x21);
            c.load();
            EXPECT_EQ(Changed(kCopy), c.loaded);
            EXPECT_EQ(Changed(kWork), c.loaded);
            for (uint32_t n : c.loaded) {
                const uint16_t colour = static_cast<uint16_t>(0x7C00 + (n % 8));
                EXPECT_EQ(W(CopyColour(n)), colour) << n;
                // Grey applies to the working palette alone; the copy keeps full colour even with
                // the monochrome flag set.
                const bool grey = monochrome && n >= c.greyed.front() && n <= c.greyed.back();
                // Blue is 31, green 0 and red n % 8, so q is their mean rounded down: 31 / 3 = 10
                // for the first colour. The expected word holds q in the red and green fields and
                // 0 in blue, 10 + 320 = 330.
                const uint32_t q = (31 + n % 8) / 3;
                EXPECT_EQ(W(WorkColour(n)), grey ? q + 32 * q : colour) << n << " " << int(monochrome);
            }
        }
    }
}

}  // namespace effect_layer_setup_routines_test
