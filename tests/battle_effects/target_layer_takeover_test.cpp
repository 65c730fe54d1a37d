// The effect's target taken over onto BG1, spared or not: shadow bytes, palette rows, tile
// blocks, frames, the effect number's bit 7, and the target's raised priority.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace target_layer_takeover_test {

constexpr uint32_t kBgMode = 0x02008943, kTileBase = 0x02008951, kMain = 0x02008961;
constexpr uint32_t kWork = 0x02007DD4, kCopy = 0x02007BD4, kPartyPalettes = 0x02007F54;
constexpr uint32_t kEffectNumber = 0x02006250;
constexpr uint32_t kParty = 0x02006190, kMonsters = 0x020080B0;
constexpr uint32_t kPartyTiles = 0x060103C0, kBgTiles = 0x06008000;
// The text buffer goes out twice on the party side (clear and upload) and three times on the
// monster side (also to VRAM word 0), two frames each.
constexpr int kUpload = effect_slots_fixture::kTextUploadFrames;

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
        mainDuringClear = 0xEE;
        drawnMask = 0xEE;
        PendingSetAction("BFxDrawMaskedMonsterImages", [] { drawnMask = emu::Get<8>(emu::kA); });
    }
    static inline uint8_t mainDuringClear = 0;
    static inline uint8_t drawnMask = 0;
};

TEST_F(TargetLayerTakeover, APartyTargetBecomesBg1WithItsPaletteInWorkRow3) {
    for (uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        Fresh(1u << p, 0);
        PendingSetAction("BFxClearTextBuffers", [] { mainDuringClear = EmuMapRead8(kMain); });
        BGfxTakeOverTargetLayer();
        EXPECT_EQ(frames, 1 + kUpload);
        EXPECT_EQ(mainDuringClear, 0x16) << "BG1 off the main screen while the buffers clear";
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
    Fresh(0, 0x08);
    BGfxTakeOverTargetLayer();
    EXPECT_EQ(frames, 3 + 2 * kUpload);
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x07) << "bits 3 and 4 clear";
    EXPECT_EQ(B(kTileBase), 0x10);
    EXPECT_EQ(B(0x02000014), 0x08);
    EXPECT_EQ(drawnMask, 0x08) << "monster 3 drawn alone";
    EXPECT_EQ(Bytes(kWork + 96, 32), std::vector<uint8_t>(32, 0x11)) << "row 3 not recoloured";
    EXPECT_EQ(B(kEffectNumber), 0x05);
    EXPECT_EQ(W(0x02008BC1), 0x0102);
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
    PendingSetAction("BFxClearTextBuffers", [] { mainDuringClear = EmuMapRead8(kMain); });
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_EQ(frames, 2 + kUpload);
    EXPECT_EQ(mainDuringClear, 0xEE) << "the text buffers are not cleared";
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x57) << "(0x1F AND 0xF7) OR 0x40";
    EXPECT_EQ(B(kTileBase), 0x12);
    EXPECT_EQ(Bytes(kWork + 96, 32), Bytes(kPartyPalettes + 64, 32));
    EXPECT_EQ(B(kParty + 64), 0x30) << "the target raised after the lowering";
    EXPECT_EQ(B(kEffectNumber), 0x05);
    EXPECT_EQ(W(0x02008BC1), 0x0102);
    EXPECT_EQ(B(0x02008962), 0x12);
}

TEST_F(TargetLayerTakeover, AnUnsparedMonsterTargetTakesThreeFrames) {
    Fresh(0, 0x20);
    SetW(0x0200604F, 0x0200);
    BGfxTakeOverUnsparedTargetLayer();
    EXPECT_EQ(frames, 3 + 2 * kUpload);
    EXPECT_EQ(B(kMain), 0x17);
    EXPECT_EQ(B(kBgMode), 0x57);
    EXPECT_EQ(B(kTileBase), 0x10);
    EXPECT_EQ(drawnMask, 0x20);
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
