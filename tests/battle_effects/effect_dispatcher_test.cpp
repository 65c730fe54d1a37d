// The effect command's two preparations and its dispatch, and the routines the effect
// routines share: colour math, priorities lowered behind an effect, the monster effect
// without the flip.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "support/rom_image.h"

namespace effect_dispatcher_test {

using effect_slots_fixture::kTextBuffer;
using effect_slots_fixture::kTextBytes;
using effect_slots_fixture::kTextUploadFrames;
using effect_slots_fixture::kTextVram;
using effect_slots_fixture::kTextVramLow;

constexpr uint32_t kDrawOrder = 0x020079F4;  // + 4k: the figure of entry k
constexpr uint32_t kParty = 0x02006190, kMonsters = 0x020080B0;

class EffectDispatcher : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        savedVideo_ = BattleVideoState;
        Fresh();
    }
    void Fresh() {
        Restart();
        frames = 0;
        BattleVideoState.mapsSaved = 0;
        for (uint32_t n = 0; n < 4; ++n) SetB(kParty + 32 * n, 0x30);
        for (uint32_t m = 0; m < 6; ++m) SetB(kMonsters + 2 * m, 0x31);
    }
    void TearDown() override {
        BattleVideoState = savedVideo_;
        EffectSlotsTest::TearDown();
    }
    static void DrawOrder(std::vector<uint8_t> figures) {
        for (uint32_t k = 0; k < figures.size(); ++k) SetB(kDrawOrder + 4 * k, figures[k]);
    }
    // The sprite priority bytes: the four party members', then the six monsters'.
    static std::vector<uint8_t> Priorities() {
        std::vector<uint8_t> out;
        for (uint32_t n = 0; n < 4; ++n) out.push_back(B(kParty + 32 * n));
        for (uint32_t m = 0; m < 6; ++m) out.push_back(B(kMonsters + 2 * m));
        return out;
    }
    static void Run(uint8_t effect, uint8_t summon) {
        SetB(0x02006250, effect);
        BattleEffectIsSummon = summon;
        BGfxRunEffectCommand();
    }

private:
    BattleVideoStateRecord savedVideo_{};
};

TEST_F(EffectDispatcher, PrioritiesLoweredFromAFigureOnInDrawOrder) {
    struct Case {
        const char* what;
        uint8_t a;
        std::vector<uint8_t> priorities;
    };
    const Case cases[] = {
        {"party member 0 and all after it", 0x00,
         {0x20, 0x20, 0x30, 0x20, 0x21, 0x31, 0x21, 0x21, 0x21, 0x21}},
        {"monster 2 by its target code", 0x86, {0x30, 0x30, 0x30, 0x20, 0x21, 0x31, 0x21, 0x21, 0x21, 0x21}},
        {"the last entry alone", 9, {0x30, 0x30, 0x30, 0x30, 0x31, 0x31, 0x31, 0x31, 0x31, 0x21}},
        {"a figure not in the list", 12, {0x30, 0x30, 0x30, 0x30, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        DrawOrder({2, 5, 0, 1, 6, 3, 4, 7, 8, 9});
        emu::Put<8>(emu::kA, c.a);
        BGfxLowerPrioritiesFrom();
        EXPECT_EQ(Priorities(), c.priorities);
    }
}

TEST_F(EffectDispatcher, PrioritiesLoweredBelowAThreshold) {
    for (uint32_t n = 0; n < 4; ++n) SetW(0x02008017 + 2 * n, 0x0100 + n);
    for (uint32_t m = 0; m < 6; ++m) SetW(0x02007FFB + 2 * m, 0x00FE + m);
    emu::Put<16>(emu::kX, 0);
    BGfxLowerPrioritiesBelow();
    EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x30, 0x30, 0x30, 0x30, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31}));
    emu::Put<16>(emu::kX, 0x0101);
    BGfxLowerPrioritiesBelow();
    EXPECT_EQ(W(0x02000010), 0x0101);
    // Party words 0x100-0x103, monster words 0xFE-0x103: a word equal to it stays.
    EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x20, 0x30, 0x30, 0x30, 0x21, 0x21, 0x21, 0x31, 0x31, 0x31}));
}

TEST_F(EffectDispatcher, ColourMathKeepsTheSubScreenByteInA) {
    SetW(0x02000010, 0x0402);
    emu::Put<16>(emu::kA, 0x0013);
    BGfxSetColourMath();
    EXPECT_EQ(W(0x02008BC1), 0x0402);
    EXPECT_EQ(B(0x02008962), 0x13);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x0013u);
}

TEST_F(EffectDispatcher, TheMonsterEffectWithoutTheFlip) {
    BattleMonsterFlipFlag = 1;
    SetB(0x0200201E, 0x3F);
    SetB(0x0200617E, 0x3F);
    SetB(0x0200E9BB, 0x3F);
    emu::Put<8>(emu::kA, 0x44);
    BGfxMonsterEffectNoFlip();
    EXPECT_EQ(BattleMonsterFlipFlag, 0);
    EXPECT_EQ(B(0x02000024), 0x04) << "the mask passed on in A";
}

TEST_F(EffectDispatcher, TheClearedScreenPreparationThenTheEffectOfTheLowSevenBits) {
    // 0x8D, 0x85 and 0xFF outside summons: the cleared screen over two frames and the text
    // buffer's three uploads (blanked with BG1's word to VRAM word 0, with BG3's to VRAM word
    // 0x6000, then blanked with BG1's again under the monster maps, no monster drawn, to VRAM
    // word 0 over the blanked block), then effect 13 (the default path), effect 5 (its own
    // layer counts, no colour math) and effect 127 (colour math 0x0202 / 0x05).
    struct Case {
        uint8_t effect;
        uint8_t monsterLayers, partyLayers;
        uint16_t colourWord;
        uint8_t subScreen;
        bool defaultPath;
    };
    for (const Case& c : {Case{0x8D, 1, 1, 0x1002, 0x04, true}, Case{0x85, 6, 2, 0, 0, false},
                          Case{0xFF, 1, 1, 0x0202, 0x05, false}}) {
        const uint8_t effect = c.effect;
        SCOPED_TRACE(int{effect});
        Fresh();
        BattleEffectLayerBits = 0x02;
        DrawOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        SetB(0x02006111, 0x01);
        SetB(0x02008943, 0x19);
        SetB(0x02008945, 0xFD);
        SetB(0x0200894F, 0xFD);
        SetW(0x02006487, 0x1111);
        SetW(0x02004AF8, 0x2222);
        SetB(0x02007AE1, 5);
        SetB(0x02008952, 6);
        Fill(kTextBuffer, kTextBytes, 0x77);
        MarkTextVram(kTextVram);
        MarkTextVram(kTextVramLow);
        Run(effect, 0);
        EXPECT_EQ(frames, 2 + 3 * kTextUploadFrames);
        EXPECT_EQ(W(kTextBuffer), 0x0200) << "the blank word of BG1's tile base";
        EXPECT_EQ(W(kTextVram), 0x01EE) << "the blank word of BG3's tile base";
        EXPECT_EQ(W(kTextVram + kTextBytes - 2), 0x01EE);
        EXPECT_TRUE(TextBufferIn(kTextVramLow));
        EXPECT_EQ(B(0x02008943), 0x49);
        EXPECT_EQ(B(0x02008945), 0x02);
        EXPECT_EQ(B(0x0200894F), 0x62);
        EXPECT_EQ(B(0x0200607C), 0xFF);
        EXPECT_EQ(B(0x02007B3A), 1);
        EXPECT_EQ(B(0x02007AE1), c.monsterLayers);
        EXPECT_EQ(B(0x02007AE2), c.partyLayers);
        EXPECT_EQ(W(0x02006487), 0);
        EXPECT_EQ(W(0x02004AF8), 0);
        EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x30, 0x30, 0x30, 0x30, 0x31, 0x31, 0x31, 0x31, 0x31, 0x31}))
            << "raised, and the subject priorities not lowered";
        EXPECT_EQ(BattleVideoState.mapsSaved, 1);
        if (c.defaultPath) {
            EXPECT_EQ(BattleDisplayFlags.objectWindowMask, 0x3A);
        }
        EXPECT_EQ(W(0x02008BC1), c.colourWord);
        EXPECT_EQ(B(0x02008962), c.subScreen);
        EXPECT_EQ(B(0x02006250), effect) << "the number stays";
    }
}

TEST_F(EffectDispatcher, SummonsAndLowNumbersTakeTheNormalPreparation) {
    // Summon numbers above 133 and number 13 have no routine: the default path.
    for (const auto& [effect, summon] : {std::pair<uint8_t, uint8_t>{0x86, 1}, {0xFF, 1}, {13, 0}, {0x8D, 1}}) {
        SCOPED_TRACE(int{effect});
        Fresh();
        BattleEffectLayerBits = 0x01;
        DrawOrder({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        SetB(0x02006111, 0x01);  // the effect on monster 0: figure 4 on goes behind
        SetB(0x02008943, 0x09);
        SetB(0x02008945, 0xFE);
        SetB(0x0200894F, 0x62);
        SetW(0x02006489, 0x1111);
        SetB(0x02008952, 6);
        Fill(kTextBuffer, kTextBytes, 0x77);
        MarkTextVram(kTextVram);
        MarkTextVram(kTextVramLow);
        // Effect palette 5 (16 bytes at EE:6050) goes to work colours 48, 56, 64 and 72.
        SetB(0x0200613A, 5);
        for (uint32_t i = 0; i < 16; ++i) RomImageSandbox::At(0x086E6050 + i) = static_cast<uint8_t>(0xA0 + i);
        Run(effect, summon);
        for (uint32_t first : {48u, 56u, 64u, 72u})
            for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(B(0x02007DD4 + 2 * first + i), 0xA0 + i) << first << " " << i;
        // No frame but the text buffer's uploads: blanked with BG1's word to VRAM word 0,
        // then with BG3's to VRAM word 0x6000.
        EXPECT_EQ(frames, 2 * kTextUploadFrames);
        EXPECT_EQ(W(kTextBuffer), 0x01EE);
        EXPECT_TRUE(TextBufferIn(kTextVram));
        EXPECT_EQ(W(kTextVramLow), 0x0200);
        EXPECT_EQ(W(kTextVramLow + kTextBytes - 2), 0x0200);
        EXPECT_EQ(B(0x02008943), 0x59);
        EXPECT_EQ(B(0x02008945), 0xFD);
        EXPECT_EQ(B(0x0200894F), 0x61);
        EXPECT_EQ(W(0x02006489), 0);
        EXPECT_EQ(Priorities(), std::vector<uint8_t>({0x30, 0x30, 0x30, 0x30, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21}));
        EXPECT_EQ(B(0x02007B3A), 0);
        EXPECT_EQ(BattleDisplayFlags.objectWindowMask, 0x3A) << "the default path";
        EXPECT_EQ(W(0x02008BC1), 0x1002);
        EXPECT_EQ(B(0x02008962), 0x04);
    }
}

TEST_F(EffectDispatcher, EveryEffectCopiesTheObjectRowsToTheBackground) {
    for (uint32_t row = 0; row < 16; ++row)
        for (uint32_t i = 0; i < 512; ++i) EmuMapWrite8(0x06014000 + 1024 * row + i, row + i);
    Run(13, 0);
    for (uint32_t row : {0u, 15u})
        for (uint32_t i : {0u, 511u}) EXPECT_EQ(EmuMapRead8(0x06006000 + 512 * row + i), (row + i) & 0xFF);
}

}  // namespace effect_dispatcher_test
