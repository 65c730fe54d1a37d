// The effect's target taken over onto BG1, spared or not: shadow bytes, palette rows, tile
// blocks, frames, the monster drawn alone on the text layer, the effect number's bit 7, and
// the target's raised priority.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../render/render_test_support.h"
#include "battle_effects/effect_slots_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/battle_overlays.h"
#include "render/texture_slots.h"
#include "support/monster_meshes.h"

namespace target_layer_takeover_test {

constexpr uint32_t kBgMode = 0x02008943, kTileBase = 0x02008951, kMain = 0x02008961;
constexpr uint32_t kWork = 0x02007DD4, kCopy = 0x02007BD4, kPartyPalettes = 0x02007F54;
constexpr uint32_t kEffectNumber = 0x02006250;
constexpr uint32_t kParty = 0x02006190, kMonsters = 0x020080B0;
constexpr uint32_t kPartyTiles = 0x060103C0, kBgTiles = 0x06008000;
constexpr uint32_t kShownMasks[] = {0x0200201E, 0x0200617E, 0x0200E9BB};
constexpr uint32_t kMonsterPosX = 0x02008097, kMonsterPosY = 0x020080A3, kMonsterSize = 0x02008103;
constexpr uint32_t kSpriteAttr = 0x020080AF, kPaletteSlot = 0x020080D3, kRecordPointers = 0x0862019E;
constexpr uint32_t kSpritePalette2 = 0x02007F14;
// The text buffer goes out twice on each side: cleared to VRAM word 0x6000, then cleared
// (party) or drawn with the monster (monster) to VRAM word 0; two frames each.
constexpr int kUpload = effect_slots_fixture::kTextUploadFrames;
using effect_slots_fixture::kTextBuffer;
using effect_slots_fixture::kTextVramLow;

class TargetLayerTakeover : public effect_slots_fixture::EffectSlotsTest {
protected:
    void Fresh(uint8_t party, uint8_t monsters) {
        Restart();
        frames = 0;
        SetB(0x02006110, party);
        SetB(0x02006111, monsters);
        SetB(kMain, 0x17);
        SetB(kBgMode, 0x1F);
        SetB(kTileBase, 0x14);
        SetB(kEffectNumber, 0x85);
        SetB(0x02007B3A, 0x77);
        for (uint32_t i = 0; i < 512; ++i) SetB(kWork + i, 0x11), SetB(kCopy + i, 0x22);
        for (uint32_t i = 0; i < 128; ++i) SetB(kPartyPalettes + i, static_cast<uint8_t>(0x80 + i));
        Fill(kPartyTiles, 64, 0xC3);
        Fill(kTextBuffer, effect_slots_fixture::kTextBytes, 0x77);
        MarkTextVram(kTextVramLow);
        mainByFrame.clear();
        textLowFrame = -1;
        insideFrame = [] {
            mainByFrame.push_back(EmuMapRead8(kMain));
            if (textLowFrame < 0 && Bytes(kTextVramLow, kFirstPiece) == Bytes(kTextBuffer, kFirstPiece))
                textLowFrame = frames;
        };
    }
    // Every monster shown, 1 x 1 tile at column 2k of row 1, its image's first tile
    // 0x20 + k, sprite palette 2 (colours 0x33).
    static void ShowMonsters() {
        for (uint32_t m : kShownMasks) SetB(m, 0x3F);
        for (uint32_t k = 0; k < 6; ++k) {
            SetB(kMonsterPosX + 2 * k, 16 * k);
            SetB(kMonsterPosY + 2 * k, 8);
            SetB(kMonsterSize + 2 * k, 1);
            SetB(kMonsterSize + 2 * k + 1, 1);
            SetB(kSpriteAttr + 2 * k, 2 << 1);
            EmuMapWrite16(kRecordPointers + 2 * k, 0x3000 + 16 * k);
            SetB(0x02003002 + 16 * k, 0x20 + k);
        }
        Fill(kSpritePalette2, 32, 0x33);
    }
    // Monster k alone on the text layer (its tile at its cell, the other monsters' cells
    // blank), given background palette slot 0 (work row 3), and sent to VRAM word 0.
    static void ExpectDrawnAlone(uint32_t k) {
        const uint16_t blank = W(kTextBuffer + effect_slots_fixture::kTextBytes - 2);
        for (uint32_t m = 0; m < 6; ++m) {
            const uint16_t cell = W(kTextBuffer + 64 + 4 * m);
            if (m == k) {
                EXPECT_EQ(cell & 0xFF, 0x20 + k) << "monster " << k << " drawn";
            } else {
                EXPECT_EQ(cell, blank) << "monster " << m << " not drawn";
            }
        }
        EXPECT_EQ(B(kPaletteSlot + 2 * k), 0);
        EXPECT_EQ(Bytes(kWork + 96, 32), std::vector<uint8_t>(32, 0x33)) << "row 3 = the monster's sprite palette";
        EXPECT_TRUE(TextBufferIn(kTextVramLow));
    }
    // The main-screen byte frame by frame, as runs of {value, frames}.
    static std::vector<uint8_t> Runs(std::initializer_list<std::pair<uint8_t, int>> runs) {
        std::vector<uint8_t> out;
        for (const auto& [main, n] : runs) out.insert(out.end(), n, main);
        return out;
    }
    static inline std::vector<uint8_t> mainByFrame;
    // The first frame that ends with the text buffer's first piece at VRAM word 0 (the
    // last piece lands after the last frame's end, and a party take-over clears that VRAM
    // page right after).
    static constexpr uint32_t kFirstPiece = 1024;
    static inline int textLowFrame = -1;
};

TEST_F(TargetLayerTakeover, APartyTargetBecomesBg1WithItsPaletteInWorkRow3) {
    for (uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        Fresh(1u << p, 0);
        BGfxTakeOverTargetLayer();
        EXPECT_EQ(frames, 1 + 2 * kUpload);
        EXPECT_EQ(mainByFrame, Runs({{0x17, 1 + kUpload}, {0x16, kUpload}}))
            << "BG1 off the main screen while the cleared buffer goes to VRAM word 0";
        EXPECT_EQ(textLowFrame, 1 + 2 * kUpload) << "the buffer cleared to VRAM word 0 last";
        EXPECT_EQ(B(kMain), 0x17);
        EXPECT_EQ(B(kBgMode), 0x57) << "bits 4 and 6 set, bit 3 clear";
        EXPECT_EQ(B(kTileBase), 0x12);
        EXPECT_EQ(Bytes(kBgTiles, 64), std::vector<uint8_t>(64, 0xC3)) << "the party tile block in BG memory";
        // Rows 12-15 are the party palettes (the battle frames rebuild them).
        const std::vector<uint8_t> own = Bytes(kPartyPalettes + 32 * p, 32);
        EXPECT_EQ(own[31], 0x80 + 32 * p + 31);
        for (uint32_t r = 0; r < 12; ++r) {
            EXPECT_EQ(Bytes(kWork + 32 * r, 32), r == 3 ? own : std::vector<uint8_t>(32, 0x11)) << r;
            EXPECT_EQ(Bytes(kCopy + 32 * r, 32), std::vector<uint8_t>(32, 0x22)) << r;
        }
        EXPECT_EQ(B(kEffectNumber), 0x05);
        EXPECT_EQ(B(0x02007B3A), 0);
        EXPECT_EQ(W(0x02008BC1), 0x0102);
        EXPECT_EQ(B(0x02008962), 0x04);
    }
}

TEST_F(TargetLayerTakeover, AMonsterTargetIsDrawnAloneOverThreeFrames) {
    // With no monster shown nothing is drawn, and the work byte keeps the monster's bit
    // (a drawing takes it for its column).
    Fresh(0, 0x08);
    BGfxTakeOverTargetLayer();
    EXPECT_EQ(B(0x02000014), 0x08);

    Fresh(0, 0x08);
    ShowMonsters();
    BGfxTakeOverTargetLayer();
    EXPECT_EQ(frames, 3 + 2 * kUpload);
    EXPECT_EQ(mainByFrame, Runs({{0x17, 1 + kUpload}, {0x16, kUpload + 1}, {0x17, 1}}))
        << "BG1 off the main screen from the drawing to the frame after it";
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x07) << "bits 3 and 4 clear";
    EXPECT_EQ(B(kTileBase), 0x10);
    ExpectDrawnAlone(3);
    EXPECT_EQ(B(kEffectNumber), 0x05);
    EXPECT_EQ(W(0x02008BC1), 0x0102);
}

// The take-over of a monster target ends the target's tint: its picture is a fresh white
// cell again, though it already had one cell.
TEST_F(TargetLayerTakeover, AMonsterTargetsTintAndSwingEndWithTheTakeOver) {
    const BattleEffectStateRecord effect = BattleEffectState;
    constexpr int kSlot = 4 + 3;  // monster 3's picture
    Fresh(0, 0x08);
    ShowMonsters();
    monster_meshes::TintedPicture(kSlot);
    NBtlSetEffectType(-1);
    NBtlSelectEffectTarget(0x08);
    ASSERT_EQ(BattleEffectState.targetSlot, kSlot);
    BGfxTakeOverTargetLayer();
    ExpectDrawnAlone(3);
    EXPECT_TRUE(monster_meshes::IsFreshWhiteCell(kSlot));
    GfxReleaseTextureSlot(kSlot);
    BattleEffectState = effect;
}

TEST_F(TargetLayerTakeover, AFullySparedTargetTakesNoFrame) {
    Fresh(0x01, 0);
    SetW(0x0200604F, 0x0031);
    SetW(0x02006051, 0x00F1);
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(W(0x02000022), 0xFF0E);
    std::vector<uint8_t> after(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    after[0x22] = before[0x22], after[0x23] = before[0x23];
    EXPECT_TRUE(after == before) << "nothing but direct-page word 0x22 written";
}

TEST_F(TargetLayerTakeover, AnUnsparedPartyTargetEndsRaisedWithBg3PriorityOff) {
    Fresh(0x04, 0);
    SetW(0x0200604F, 0x0004);
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_EQ(frames, 2 + kUpload);
    EXPECT_EQ(mainByFrame, Runs({{0x17, 2 + kUpload}})) << "BG1 stays on the main screen";
    EXPECT_EQ(textLowFrame, -1) << "the text buffers are not cleared to VRAM word 0";
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x57) << "(0x1F AND 0xF7) OR 0x40";
    EXPECT_EQ(B(kTileBase), 0x12);
    EXPECT_EQ(Bytes(kWork + 96, 32), Bytes(kPartyPalettes + 64, 32));
    EXPECT_EQ(B(kParty + 64), 0x30) << "the target raised after the lowering";
    EXPECT_EQ(B(kEffectNumber), 0x05);
    EXPECT_EQ(W(0x02008BC1), 0x0102);
    EXPECT_EQ(B(0x02008962), 0x12);
}

// In an effect of type 13 the unspared take-over of a party member starts a half-transparent
// copy of the member, drawn over its sheet; when the effect ends the copy is drawn no more.
TEST_F(TargetLayerTakeover, AnUnsparedPartyTargetsMovingCopyEndsWithTheEffect) {
    ASSERT_TRUE(render_test::Open());
    const BattleEffectStateRecord effect = BattleEffectState;
    constexpr int kSheet = 18 + 2;  // party member 2's sheet: red
    render_test::MakePalettedSlot(kSheet, 32, 32, std::vector<std::array<uint8_t, 4>>(256, {255, 0, 0, 255}),
                                  render_test::Bytes(32 * 32, 1));
    auto copyDrawn = [] {
        render_test::BeginScene();
        GfxDrawMovingCopy(2, 100, 100, 0);
        return render_test::Pixel(110, 110);
    };
    NBtlSetEffectType(13);
    Fresh(0x04, 0);
    SetW(0x0200604F, 0x0004);
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_TRUE(render_test::Near(copyDrawn(), {128, 0, 0}, 3)) << "the copy, half transparent";
    BFxFinishEffectDisplay();
    EXPECT_TRUE(render_test::Near(copyDrawn(), {0, 0, 0}, 3)) << "no copy after the effect";
    GfxReleaseTextureSlot(kSheet);
    GfxResetMovingCopy();
    BattleEffectState = effect;
}

TEST_F(TargetLayerTakeover, AnUnsparedMonsterTargetTakesThreeFrames) {
    Fresh(0, 0x20);
    ShowMonsters();
    SetW(0x0200604F, 0x0200);
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_EQ(frames, 3 + 2 * kUpload);
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x57);
    EXPECT_EQ(B(kTileBase), 0x10);
    ExpectDrawnAlone(5);
    EXPECT_EQ(B(kMonsters + 10), 0x31);
}

TEST_F(TargetLayerTakeover, TheTargetPriorityByteOfEachSide) {
    struct Case {
        uint8_t party, monsters;
        uint32_t raised;
        uint8_t value;
    };
    for (const Case& c : {Case{0x02, 0, kParty + 32, 0x30}, Case{0, 0x01, kMonsters, 0x31}, Case{0, 0x20, 0x020080BA, 0x31}}) {
        Fresh(c.party, c.monsters);
        for (uint32_t n = 0; n < 4; ++n) SetB(kParty + 32 * n, 0x20);
        for (uint32_t m = 0; m < 6; ++m) SetB(kMonsters + 2 * m, 0x21);
        BGfxRaiseTargetPriority();
        for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(kParty + 32 * n), kParty + 32 * n == c.raised ? c.value : 0x20);
        for (uint32_t m = 0; m < 6; ++m) EXPECT_EQ(B(kMonsters + 2 * m), kMonsters + 2 * m == c.raised ? c.value : 0x21);
    }
}

}  // namespace target_layer_takeover_test
