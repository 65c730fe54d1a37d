// Monsters drawn onto the battle text layer: the mask narrowed to the shown monsters, one
// background palette each, rectangles cut at the layer's edges, mirrored and centred
// drawing, rectangles that never reach the layer, and the blank layer sent to VRAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/figure_placement_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"

namespace text_layer_monsters_test {

using namespace figure_placement_fixture;
using effect_slots_fixture::kTextBuffer;
using effect_slots_fixture::kTextBytes;
using effect_slots_fixture::kTextVramLow;

constexpr uint16_t kBlank = 0x0200;  // the blank word of tile base byte 0
constexpr uint32_t kSpritePalettes = 0x02007ED4, kBackgroundSlots = 0x02007E34;
constexpr uint32_t kPaletteSlot = 0x020080D3, kAttrBase = 0x020080D4, kSpriteAttr = 0x020080AF;
constexpr uint32_t kWidth = 0x02008103, kHeight = 0x02008104;
constexpr uint32_t kRecordPointers = 0x0862019E;
constexpr uint32_t kShownMasks[] = {0x0200201E, 0x0200617E, 0x0200E9BB};

class TextLayerMonsters : public FigurePlacementTest {
protected:
    void SetUp() override {
        FigurePlacementTest::SetUp();
        Prepare();
    }
    // Work RAM cleared; every monster shown, sprite palette p's colour c = 0x100 p + c.
    void Prepare() {
        Restart();
        for (uint32_t m : kShownMasks) SetB(m, 0x3F);
        for (uint32_t p = 0; p < 8; ++p)
            for (uint32_t c = 0; c < 16; ++c) SetW(kSpritePalettes + 32 * p + 2 * c, 0x100 * p + c);
        // Monster k's image record at 0x3000 + 16 k in work RAM: first tile 0x20 + 0x40 k.
        for (uint32_t k = 0; k < 6; ++k) {
            EmuMapWrite16(kRecordPointers + 2 * k, 0x3000 + 16 * k);
            SetB(0x02003002 + 16 * k, 0x20 + 0x40 * k);
        }
        BattleEffectState.effectType = 0;
    }
    // Monster k at pixel (x, y), w x h tiles, sprite palette p.
    static void Monster(uint32_t k, uint8_t x, uint8_t y, uint8_t w, uint8_t h, uint8_t p = 0) {
        SetW(kMonsterPosX + 2 * k, 0x100 | x);  // only the low byte counts
        SetW(kMonsterPosY + 2 * k, y);
        SetB(kWidth + 2 * k, w);
        SetB(kHeight + 2 * k, h);
        SetB(kSpriteAttr + 2 * k, 0x21 | p << 1);
    }
    static uint16_t At(uint32_t column, uint32_t row) { return W(kTextBuffer + 64 * row + 2 * column); }
    // The whole map, with every word not listed blank.
    struct Word {
        uint32_t column, row;
        uint16_t value;
    };
    static void ExpectMap(const std::vector<Word>& words) {
        std::vector<uint16_t> want(kTextBytes / 2, kBlank);
        for (const Word& w : words) want[32 * w.row + w.column] = w.value;
        for (uint32_t n = 0; n < want.size(); ++n)
            ASSERT_EQ(W(kTextBuffer + 2 * n), want[n]) << "column " << n % 32 << " row " << n / 32;
    }
    static void Draw(uint8_t mask) {
        Fill(kTextBuffer, kTextBytes, 0x77);
        emu::Put<16>(emu::kA, 0xFF00 | mask);
        BFxDrawMaskedMonsterImages();
    }
};

TEST_F(TextLayerMonsters, AMaskEmptiedByTheShownMonstersLeavesTheLayerBlank) {
    SetB(0x0200617E, 0x3A);
    Monster(0, 0x10, 0x18, 2, 2);
    Monster(2, 0x40, 0x18, 2, 2);
    Fill(kBackgroundSlots, 64, 0x66);
    BattleEffectState.targetSlot = 7;
    Draw(0x05);
    EXPECT_EQ(B(0x02000024), 0);
    ExpectMap({});
    EXPECT_EQ(Bytes(kBackgroundSlots, 64), std::vector<uint8_t>(64, 0x66)) << "no palette copied";
    EXPECT_EQ(BattleEffectState.targetSlot, kNoTargetSlot) << "the target chosen from no monster";
    EXPECT_EQ(W(0x020043F8), 0xFFFF) << "line table reset";
}

TEST_F(TextLayerMonsters, EachMonsterOfTheMaskGetsTheNextPaletteSlot) {
    Monster(0, 0x10, 0x18, 3, 2, 5);  // column 2, row 3
    Monster(2, 0x48, 0x50, 1, 1, 6);  // column 9, row 10
    SetB(kAttrBase + 4, 0x01);
    Draw(0x05);
    EXPECT_EQ(B(0x02000024), 0x05);
    EXPECT_EQ(B(kPaletteSlot + 0), 0);
    EXPECT_EQ(B(kPaletteSlot + 4), 1);
    for (uint32_t c = 0; c < 16; ++c) {
        EXPECT_EQ(W(kBackgroundSlots + 2 * c), 0x500 + c);
        EXPECT_EQ(W(kBackgroundSlots + 32 + 2 * c), 0x600 + c);
    }
    // Palette field 3 (slot 0) and 4 (slot 1), tile bits 8-9 from the low attribute bits.
    ExpectMap({{2, 3, 0xB320}, {3, 3, 0xB321}, {4, 3, 0xB322}, {2, 4, 0xB330}, {3, 4, 0xB331}, {4, 4, 0xB332},
               {9, 10, 0xC3A0}});
    EXPECT_EQ(BattleEffectState.targetSlot, 4) << "monster 0 the effect's target";
}

TEST_F(TextLayerMonsters, TheSixthMonsterTakesSlotFiveOverTheFirstSpritePalette) {
    for (uint32_t k = 0; k < 6; ++k) Monster(k, 8 * (5 * k), 0, 1, 1, 7);
    Draw(0x3F);
    EXPECT_EQ(B(kPaletteSlot + 10), 5);
    EXPECT_EQ(W(kSpritePalettes), 0x700) << "background slot 5 is sprite palette 0";
    EXPECT_EQ(At(25, 0), 0x8360) << "(5 + 3) x 4 sets only the dropped bit";
}

TEST_F(TextLayerMonsters, RectanglesAreCutAtTheRightAndBottomEdges) {
    Monster(1, 8 * 28, 8 * 16, 6, 5);
    Fill(kTextBuffer + kTextBytes, 64, 0x5A);
    Draw(0x02);
    std::vector<Word> want;
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c) want.push_back({28 + c, 16 + r, static_cast<uint16_t>(0xB360 + 16 * r + c)});
    ExpectMap(want);
    EXPECT_EQ(Bytes(kTextBuffer + kTextBytes, 64), std::vector<uint8_t>(64, 0x5A));

    // Mirrored, the cut rectangle keeps the picture's right-hand tiles: first + 5 down to + 2.
    SetB(kMirrorA + 2, 1);
    Draw(0x02);
    want.clear();
    for (uint32_t r = 0; r < 3; ++r)
        for (uint32_t c = 0; c < 4; ++c)
            want.push_back({28 + c, 16 + r, static_cast<uint16_t>(0xB765 + 16 * r - c)});
    ExpectMap(want);
}

TEST_F(TextLayerMonsters, CentredDrawingFacesTheCentreFigure) {
    Monster(0, 0x80, 0x40, 6, 1);
    SetB(0x02006113, 2);
    BattleMonsterFlipFlag = 1;
    SetB(kMirrorA, 1);  // the monster's own mirror bytes do not count
    SetB(kFigureSide + 2, 1);
    Draw(0x01);
    std::vector<Word> want;
    for (uint32_t c = 0; c < 6; ++c) want.push_back({16 + c, 0, static_cast<uint16_t>(0xB320 + c)});
    ExpectMap(want);

    SetB(kFigureSide + 2, 0);
    Draw(0x01);
    want.clear();
    for (uint32_t c = 0; c < 6; ++c) want.push_back({10 + c, 0, static_cast<uint16_t>(0xB725 - c)});
    ExpectMap(want);
}

TEST_F(TextLayerMonsters, RectanglesThatNeverReachTheLayerAreSkipped) {
    struct Case {
        const char* what;
        uint8_t x, y, w, h, centred, side;
    };
    const Case cases[] = {
        {"no width", 0x10, 0x10, 0, 2, 0, 0},
        {"no height", 0x10, 0x10, 2, 0, 0, 0},
        {"row 19", 0x10, 0x98, 2, 2, 0, 0},
        {"row 31", 0x10, 0xF8, 2, 2, 0, 0},
        {"centred, 17 wide, left of the middle", 0x10, 0x10, 17, 1, 1, 0},
        {"centred, 255 wide", 0x10, 0x10, 255, 255, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare();
        Fill(kTextBuffer - 64, 64, 0x5A);
        Fill(kTextBuffer + kTextBytes, 0x2000, 0x5A);
        Monster(3, c.x, c.y, c.w, c.h);
        BattleMonsterFlipFlag = c.centred;
        SetB(kFigureSide, c.side);
        Draw(0x08);
        if (c.centred && c.side) {
            // Drawn from the middle: cut to 16 columns and 19 rows.
            EXPECT_EQ(At(16, 0), 0xB3E0);
            EXPECT_EQ(At(31, 0), 0xB3EF);
            EXPECT_EQ(At(15, 0), kBlank);
            EXPECT_NE(At(31, 18), kBlank);
        } else {
            ExpectMap({});
        }
        EXPECT_EQ(Bytes(kTextBuffer - 64, 64), std::vector<uint8_t>(64, 0x5A));
        EXPECT_EQ(Bytes(kTextBuffer + kTextBytes, 0x2000), std::vector<uint8_t>(0x2000, 0x5A));
    }
    // The rectangle routine entered directly with a column past the layer.
    SetW(0x02000010, 2);
    SetW(0x02000012, 2);
    SetW(0x02000014, 40);
    SetW(0x02000016, 0);
    SetW(0x02000018, 0x0320);
    emu::Put<16>(emu::kX, 6);
    BFxDrawMonsterTileMap();
    EXPECT_EQ(Bytes(kTextBuffer + kTextBytes, 0x2000), std::vector<uint8_t>(0x2000, 0x5A));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 6u);
}

TEST_F(TextLayerMonsters, ClearingBlanksTheLayerAndSendsItToVramWordZero) {
    SetB(0x02008951, 6);  // blank word 494
    Fill(kTextBuffer, kTextBytes, 0x77);
    Fill(kTextVramLow, kTextBytes, 0x5A);
    BFxClearTextBuffers();
    for (uint32_t n = 0; n < kTextBytes / 2; ++n) ASSERT_EQ(W(kTextBuffer + 2 * n), 494) << n;
    EXPECT_EQ(Bytes(kTextVramLow, kTextBytes), Bytes(kTextBuffer, kTextBytes));
    EXPECT_EQ(frames, effect_slots_fixture::kTextUploadFrames);
}

}  // namespace text_layer_monsters_test
