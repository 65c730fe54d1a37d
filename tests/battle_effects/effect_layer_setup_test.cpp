// The effect layer set-up: what a row's animations, palette rows and action record leave
// in work RAM and in the layout effect beside it, the facing, and the slot reset.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_frames_fixture.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "game/battle_display/battle_effects.h"
#include "native/flb_effects.h"
#include "render/monster_image.h"

namespace effect_layer_setup_test {

using namespace effect_frames_fixture;

// Four blocks of 0x550 bytes, back to back: 0x020064B1 + 0x550 = 0x02006A01, and so on up to
// 0x020079F1.
constexpr uint32_t kSlotBlocks[] = {0x020064B1, 0x02006A01, 0x02006F51, 0x020074A1};

// The set-up takes the effect's row from work RAM at 0x02006246 and the headers, frames and
// palette rows from the ROM image, so the helpers have to plant all of these before
// BFxSetUpEffectLayers runs.
class EffectLayers : public EffectFramesTest {
protected:
    // A row with the given animations (0xFFFF: none), palette rows 3 and 4, palette
    // number 0x21 and byte 9 = 0x5A.
    static void SetRow(uint16_t target, uint16_t layer1, uint16_t layer2, uint16_t group) {
        SetW(0x02006246, target), SetW(0x02006248, layer1), SetW(0x0200624A, layer2), SetW(0x02006251, group);
        SetB(0x0200624C, 3), SetB(0x0200624D, 0x21), SetB(0x0200624E, 4), SetB(0x0200624F, 0x5A);
    }
    // Fixed animations 0x42 and 0x48 with one frame each, and palette rows 3 and 4.
    static void PlantFixedAndPalettes() {
        PlantFrames(0x30, {{0x00, 0x01}});
        PlantHeader(0x42, 1, 0x30);
        PlantHeader(0x48, 1, 0x30);
        for (uint32_t i = 0; i < 16; ++i) {
            // The high digit names the row and the low one the byte, so 0x3F found in RAM is the
            // last byte of row 3.
            RomImageSandbox::At(kPaletteRows + 16 * 3 + i) = static_cast<uint8_t>(0x30 + i);
            RomImageSandbox::At(kPaletteRows + 16 * 4 + i) = static_cast<uint8_t>(0x40 + i);
        }
    }
    // The action record at 0x02002C6E, bytes 10 to 13.
    static void SetRecordTargets(std::vector<uint8_t> bytes) {
        SetW(0x02000078, 0x2C6E);
        for (uint32_t i = 0; i < 4; ++i) SetB(0x02002C6E + 10 + i, bytes[i]);
    }
    // The effect's first target: its bit alone in the effect parameters' party or monster mask.
    static void TargetIs(uint8_t code) {
        const bool monster = (code & 0x80) != 0;
        SetB(0x02006110, monster ? 0 : 1u << code);
        // Monster codes have bit 7 set and count from 4: 0x85 is monster 1, mask 0x02. Party code
        // 2 is mask 0x04. The other mask is zeroed so that one target remains.
        SetB(0x02006111, monster ? 1u << ((code & 0x7F) - 4) : 0);
    }
};

TEST_F(EffectLayers, ARowWithoutAnimationsStillBuildsFixedSpritesPalettesAndTheMask) {
    SetRow(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
    PlantFixedAndPalettes();
    // The nonzero bytes 10 and 13 set mask bits 0 and 3: 0x09.
    SetRecordTargets({1, 0, 0, 1});
    for (uint32_t block : kSlotBlocks) SetB(block + 0x100, 0x77);
    BFxSetUpEffectLayers();
    for (uint32_t block : kSlotBlocks) EXPECT_EQ(B(block + 0x100), 0) << "slots cleared";
    EXPECT_EQ(B(0x0200D798 + 2), 0x02) << "fixed animation 0";
    EXPECT_EQ(B(0x0200D7EC + 2), 0x02) << "fixed animation 6";
    EXPECT_EQ(B(0x0200D5F4), 0) << "fixed animations 1-5 are not built here";
    EXPECT_EQ(B(0x02007F34), 0x30) << "sprite palette row 3";
    EXPECT_EQ(B(0x02007D53), 0x3F);
    EXPECT_EQ(B(0x02007DF4), 0x40) << "layer palette row 4";
    EXPECT_EQ(B(0x02007BF4 + 15), 0x4F);
    EXPECT_EQ(B(0x0200613A), 0x21);
    EXPECT_EQ(B(0x0200E9BC), 0x5A);
    EXPECT_EQ(B(0x02006053), 0x09);
    EXPECT_EQ(B(0x02006054), 0);
    EXPECT_EQ(W(0x02007B04), 0) << "no layer header was taken";
}

TEST_F(EffectLayers, EachLayerKeepsItsPositionAndPlacesTheLayoutLayer) {
    PlantFixedAndPalettes();
    PlantFrames(0x10, {{0x21, 0x0A}});
    PlantHeader(0x0100, 1, 0x10, 2, 3);   // target animation
    PlantHeader(0x0101, 1, 0x10, 4, 5);   // layer 1
    PlantHeader(0x0102, 1, 0x10, 6, 7);   // layer 2
    PlantHeader(0x0103, 1, 0x10, 8, 9);   // sprite group
    // Bit 15 of an animation number is no part of the header index: 0x8100 takes the header
    // planted for 0x0100.
    SetRow(0x8100, 0x0101, 0x0102, 0x8103);
    GfxStartFlbEffect(40, "magic");
    BFxSetUpEffectLayers();
    EXPECT_EQ(W(0x02007B08), 0x0302);
    EXPECT_EQ(W(0x02007B04), 0x0504);
    EXPECT_EQ(W(0x02007B06), 0x0706);
    EXPECT_EQ(W(0x02007B0A), 0x0908);
    EXPECT_EQ(B(kSprites1), 0x20 - 16) << "the target animation's sprite frame";
    EXPECT_EQ(B(kTilemapA + 0x24), 0x24) << "layer 1's tilemap frame";
    EXPECT_EQ(B(kTilemapB + 0x24), 0xA4) << "layer 2's tilemap frame";
    EXPECT_EQ(W(0x02007AE9), 0x20) << "layer 1 at 4 x 8";
    EXPECT_EQ(W(0x02007AEB), 0x28);
    // The ratios are compared, not fixed offsets, so the scale from header positions to layout
    // units can change without breaking this.
    const int x0 = GfxFlbEffectLayer(0).offsetX;
    EXPECT_NE(x0, 0) << "the layout layers take the positions 2, 4 and 6";
    EXPECT_EQ(GfxFlbEffectLayer(1).offsetX, 2 * x0);
    EXPECT_EQ(GfxFlbEffectLayer(2).offsetX, 3 * x0);
}

TEST_F(EffectLayers, HeldLayerFilesStillLoadForLayouts58And5BButNeverLayer2) {
    const EffectLayoutFiles files;
    PlantFixedAndPalettes();
    PlantFrames(0x10, {{0x21, 0x0A}});
    for (uint32_t a = 0x0100; a <= 0x0102; ++a) PlantHeader(a, 1, 0x10);
    SetRow(0x0100, 0x0101, 0x0102, 0xFFFF);
    struct Case {
        int layout;
        bool loaded;
    };
    for (const Case& c : {Case{0x58, true}, Case{0x5B, true}, Case{0x40, false}}) {
        // All three files exist for each layout, so a layer without data was held back and does
        // not merely lack its file. They have to be in place before the effect starts.
        for (const char* layer : {"obj", "bg1", "bg3"}) files.Put("magic", c.layout, layer);
        SetB(0x0200607F, 1);
        MagicLayoutNumber = c.layout;
        GfxStartFlbEffect(c.layout, "magic");
        BFxSetUpEffectLayers();
        EXPECT_EQ(GfxFlbEffectLayer(0).data != nullptr, c.loaded) << c.layout;
        EXPECT_EQ(GfxFlbEffectLayer(1).data != nullptr, c.loaded) << c.layout;
        EXPECT_EQ(GfxFlbEffectLayer(2).data, nullptr) << c.layout;
    }
    // Layout 0x40, which loaded nothing above, starts again with the hold byte at 0, so that byte
    // makes the difference.
    SetB(0x0200607F, 0);
    MagicLayoutNumber = 0x40;
    GfxStartFlbEffect(0x40, "magic");
    BFxSetUpEffectLayers();
    EXPECT_NE(GfxFlbEffectLayer(2).data, nullptr) << "files not held: layer 2 loads";
}

TEST_F(EffectLayers, TargetFacingLayer1AnimationsFaceTheEffectsTargetWithAttribute2E) {
    PlantFixedAndPalettes();
    PlantFrames(0x10, {{0x21, 0x0A}});
    PlantHeader(0x003B, 1, 0x10, 4, 0);
    SetRow(0xFFFF, 0x003B, 0xFFFF, 0xFFFF);
    SetB(0x02007AE3 + 1, 1);  // party slot 1 faces the other way
    TargetIs(1);
    GfxStartFlbEffect(40, "magic");
    BFxSetUpEffectLayers();
    EXPECT_EQ(B(kTilemapA + 0x3A), 0x24) << "mirrored column";
    // Attribute 0x2E has 3 in its palette bits and 2 in its lowest two, which gives 0xB0 + 0x02;
    // the flip adds 0x04.
    EXPECT_EQ(B(kTilemapA + 0x3B), 0xB6) << "attribute 0x2E, flipped";
    // Position 4 is 32 pixels, and mirroring negates it within a byte: 0x100 - 0x20 = 0xE0.
    EXPECT_EQ(W(0x02007AE9), 0xE0) << "mirrored layer 1 with position 4";
    EXPECT_EQ(FlbEffectMirror, -1);
    EXPECT_EQ(GfxMonsterImageState().mirror, -1) << "the effect's large picture faces the same way";
    // The mirror would otherwise stay at -1 for whatever runs next.
    GfxSetMonsterImageMirror(0);
    EXPECT_EQ(GfxFlbEffectLayer(1).elements[0].pendingDirX, GfxFlbEffectLayer(2).elements[0].pendingDirX)
        << "layer 1's layout layer is not turned";
    // The other three layer 1 animations that face the target.
    for (uint16_t animation : {0x0225, 0x003C, 0x0216}) {
        SCOPED_TRACE(animation);
        PlantHeader(animation, 1, 0x10, 4, 0);
        SetRow(0xFFFF, animation, 0xFFFF, 0xFFFF);
        // Cleared so that the 0xB6 of the pass before cannot satisfy the check below.
        SetB(kTilemapA + 0x3B, 0);
        BFxSetUpEffectLayers();
        EXPECT_EQ(B(kTilemapA + 0x3B), 0xB6);
        GfxSetMonsterImageMirror(0);
    }
}

TEST_F(EffectLayers, TheFacingFollowsTheTargetsFigure) {
    struct Case {
        uint8_t code;
        uint8_t partyFlip, monsterA, monsterB;
        bool mirrored;
    };
    // A party member is mirrored when its flip byte is set, a monster when its two bytes are
    // equal: 1, 1 and 0, 0 mirror, 1, 0 does not.
    for (const Case& c : {Case{2, 0, 0, 0, false}, Case{2, 1, 0, 0, true}, Case{0x85, 0, 1, 1, true},
                          Case{0x85, 0, 1, 0, false}, Case{0x85, 0, 0, 0, true}}) {
        SetB(0x02007AE3 + 2, c.partyFlip);
        SetB(0x020080C7 + 2, c.monsterA), SetB(0x02006151 + 2, c.monsterB);
        TargetIs(c.code);
        BFxChooseEffectFacing();
        // These are the two bytes the tilemap builder reads: 0x10 mirrors the column and 0x40
        // flips the tile.
        EXPECT_EQ(B(0x02000028), c.mirrored ? 0x10 : 0) << int(c.code) << " " << int(c.partyFlip) << int(c.monsterA) << int(c.monsterB);
        EXPECT_EQ(B(0x02000029), c.mirrored ? 0x40 : 0);
        EXPECT_EQ(FlbEffectMirror, c.mirrored ? -1 : 1);
    }
}

TEST_F(EffectLayers, TheTargetMaskTakesRecordBytes10To13UnlessAFollowUpRuns) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t followUp, mask;
    };
    // A nonzero byte counts whatever its value: 0, 5, 0, 1 sets bits 1 and 3, which is 0x0A. A
    // follow-up leaves the mask empty.
    for (const Case& c : {Case{{0, 5, 0, 1}, 0, 0x0A}, Case{{7, 7, 7, 7}, 0, 0x0F}, Case{{7, 7, 7, 7}, 1, 0}}) {
        SetRecordTargets(c.bytes);
        SetB(0x02006293, c.followUp);
        // A stale value, since this byte must be cleared in the follow-up case too.
        SetB(0x02006054, 0x99);
        emu::Put<16>(emu::kY, 0x1234);
        BFxSetEffectTargetMask();
        EXPECT_EQ(B(0x02006053), c.mask);
        EXPECT_EQ(B(0x02006054), 0);
        EXPECT_EQ(Y(), 0x1234u);
    }
}

TEST_F(EffectLayers, ClearingTheSlotsEmptiesTheFourBlocksAndNothingElse) {
    // The blocks take 4 * 0x550 bytes; the two extra are a guard byte on each side, which must
    // keep 0x66.
    Fill(0x020064B0, 4 * 0x550 + 2, 0x66);
    BFxClearAnimSlots();
    for (uint32_t block : kSlotBlocks) {
        EXPECT_EQ(B(block), 0);
        EXPECT_EQ(B(block + 0x54F), 0);
    }
    EXPECT_EQ(B(0x020064B0), 0x66);
    EXPECT_EQ(B(0x020074A1 + 0x550), 0x66);
    EXPECT_EQ(A(), 0u);
    EXPECT_EQ(X(), 0x0550u);
}

}  // namespace effect_layer_setup_test
