// After an effect: the battle screen's resting state, the monster fade-out of the three
// fading effects, and the palette and display flag resets around effects.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "native/battle_video.h"

namespace effect_closing_test {

using effect_slots_fixture::kQueue;
using effect_slots_fixture::kTextBuffer;
using effect_slots_fixture::kTextBytes;
using effect_slots_fixture::kTextUploadFrames;
using effect_slots_fixture::kTextVram;
using effect_slots_fixture::kTextVramLow;

class EffectClosing : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        savedVideo_ = BattleVideoState;
        BattleVideoState.mapsSaved = 0;
    }
    void TearDown() override {
        BattleVideoState = savedVideo_;
        EffectSlotsTest::TearDown();
    }
    static void Close(uint8_t effect) {
        SetB(0x02006250, effect);
        BFxFinishEffectDisplay();
    }

private:
    BattleVideoStateRecord savedVideo_{};
};

TEST_F(EffectClosing, TheScreenComesBackToItsRestingState) {
    SetB(0x0200607C, 0x12);
    SetB(0x02007B3A, 1);
    SetB(0x02008951, 0x10);
    SetB(0x0200627C, 1);
    SetB(0x02008945, 0x33);
    SetB(0x0200894F, 0x33);
    SetB(0x02008943, 0x59);
    SetB(0x020095F0, 4);
    for (uint32_t a : {0x02006487u, 0x02006489u, 0x02004AF6u, 0x02004AF8u}) SetW(a, 0x1234);
    SetW(0x02008BC1, 0x0402);
    SetB(0x02008962, 0x13);
    BattleDisplayFlags.objectWindowMask = 0x3A;
    BattleDisplayFlags.defaultBlendAlpha = 0x0808;
    BattleDisplayFlags.window0Request = 1;
    BattleEffectBg1SizeFlag = 1;
    SetB(0x02007FE0, 0x77);
    // The map areas an effect saved come back.
    BattleVideoState.mapsSaved = 1;
    Fill(0x02026500, 2048, 0x4B);
    // The text buffer cleared with the blank word of BG3's tile base and sent to VRAM word 0x6000.
    SetB(0x02008952, 6);
    Fill(kTextBuffer, kTextBytes, 0x77);
    MarkTextVram(kTextVram);
    Close(0x05);

    // Two frames before the text buffer's uploads (blanked to VRAM word 0, then blanked
    // with the other word to 0x6000), the uploads', one after the maps come back.
    EXPECT_EQ(frames, 3 + 2 * kTextUploadFrames);
    EXPECT_EQ(W(kTextBuffer), 0x01EE);
    EXPECT_EQ(W(kTextBuffer + kTextBytes - 2), 0x01EE);
    EXPECT_TRUE(TextBufferIn(kTextVram));
    EXPECT_EQ(B(0x0200607C), 0xFF);
    EXPECT_EQ(B(0x02007B3A), 0);
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x02008951), 0x14);
    EXPECT_EQ(B(0x0200627C), 0);
    EXPECT_EQ(B(0x02008945), 0x00);
    EXPECT_EQ(B(0x0200894F), 0x60);
    EXPECT_EQ(B(0x02008943), 0x09);
    EXPECT_EQ(B(0x020095F0), 0);
    for (uint32_t a : {0x02006487u, 0x02006489u, 0x02004AF6u, 0x02004AF8u}) EXPECT_EQ(W(a), 0) << a;
    EXPECT_EQ(W(0x02008BC1), 0) << "colour math cleared";
    EXPECT_EQ(B(0x02008962), 0);
    EXPECT_EQ(EmuMapRead8(0x03007123), 0x33);
    EXPECT_EQ(EmuMapRead8(0x03007124), 0x33);
    EXPECT_EQ(BattleDisplayFlags.objectWindowMask, 0);
    EXPECT_EQ(BattleDisplayFlags.defaultBlendAlpha, 0x1F1F);
    EXPECT_EQ(BattleDisplayFlags.window0Request, 0);
    EXPECT_EQ(BattleEffectBg1SizeFlag, 0);
    EXPECT_EQ(BattleVideoState.mapsSaved, 0);
    EXPECT_EQ(EmuMapRead8(0x06000800), 0x4B);
    EXPECT_EQ(B(0x02006190), 0x30) << "priorities raised";
    EXPECT_EQ(B(0x02007FE0) & 0x7F, 0x77) << "no fade-out (bit 7 is the frame update's)";
    EXPECT_EQ(emu::Get<8>(emu::kA), 0x17u);
}

TEST_F(EffectClosing, OnlyTheThreeFadingEffectsWithoutBit7FadeMonstersOut) {
    struct Case {
        uint8_t effect;
        bool fades;
    };
    const Case cases[] = {{0x0B, true}, {0x45, true}, {0x6B, true}, {0x8B, false}, {0xC5, false}, {0xEB, false},
                          {0x0C, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.effect});
        Restart();
        frames = 0;
        SetB(0x02007FE0, 0x77);
        Close(c.effect);
        // A fade-out of no monster: a frame before the passes, one a pass, one after, and
        // the text buffer sent blank.
        EXPECT_EQ(frames, 3 + 2 * kTextUploadFrames + (c.fades ? 8 + kTextUploadFrames : 0));
        EXPECT_EQ(B(0x02007FE0) & 0x7F, c.fades ? 3 : 0x77);
    }
}

TEST_F(EffectClosing, EachNamedMonsterWavesOutOverThirtyThreeFrames) {
    SetB(kQueue + 5, 0xC5);  // monsters 0 and 2; bits 6 and 7 are no monsters
    SetB(0x0200201E, 0x3F);
    SetB(0x0200617E, 0x3A);  // monster 0 is no longer displayed
    SetB(0x0200E9BB, 0x3F);
    SetB(0x0200607C, 0xFF);
    // The fade palette: each drawn monster's sprite palette (palette 0) copied to it.
    for (uint32_t c = 0; c < 16; ++c) SetW(0x02007ED4 + 2 * c, 0x7FFF);
    for (uint32_t i = 0; i < kTextBytes; ++i) SetB(kTextBuffer + i, i * 7);
    BFxFadeOutMonsters();
    // Each monster's text buffer upload to VRAM word 0, its 33 frames of wave and the text
    // buffer sent blank; the last frame and the text buffer sent blank once more.
    EXPECT_EQ(frames, 1 + 6 + 2 * (kTextUploadFrames + 33 + kTextUploadFrames) + 1 + kTextUploadFrames);
    EXPECT_TRUE(TextBufferIn(kTextVramLow)) << "over the cleared VRAM page";
    EXPECT_EQ(B(0x0200E9BE), 0xBE) << "the fade's sound requested";
    EXPECT_EQ(B(0x0200E9BF), 0x80);
    EXPECT_EQ(B(0x0200201E), 0x3A) << "the fade leaves only the displayed monsters present";
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(W(0x02006383 + 4 * k), 0x0000) << k;
        EXPECT_EQ(W(0x020063C3 + 4 * k), 0xFFFF) << k;
    }
    // Two monsters, 32 steps each: every field of the fade palette lowered to 0.
    EXPECT_EQ(W(0x02007E34), 0);
    EXPECT_EQ(B(0x02008951), 0x10);
    EXPECT_EQ(B(0x02007FE0), 3);
    EXPECT_EQ(B(0x0200604F), 6);
    EXPECT_EQ(B(0x02006050), 0xC5);
}

TEST_F(EffectClosing, AFadeOfNoMonsterStillClearsTheColourMath) {
    SetB(0x0200201E, 0x3F);
    SetW(0x02008BC1, 0x0402);
    SetW(0x02006383, 0x5555);
    BFxFadeOutMonsters();
    EXPECT_EQ(B(0x0200E9BE), 0) << "no wave, no sound";
    EXPECT_EQ(W(0x02006383), 0x5555);
    EXPECT_EQ(B(0x0200201E), 0x3F);
    EXPECT_EQ(W(0x02008BC1), 0);
    EXPECT_EQ(B(0x02007FE0), 3);
}

TEST_F(EffectClosing, WaveOffsetsAndTheirComplements) {
    SetW(0x02000028, 0x0123);
    BFxSetWaveLineOffsets();
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(W(0x02006383 + 4 * k), 0x0123);
        EXPECT_EQ(W(0x020063C3 + 4 * k), 0xFEDC);
        EXPECT_EQ(W(0x02006385 + 4 * k), 0) << "the other word of each entry";
    }
}

TEST_F(EffectClosing, TheFadePaletteDarkensOneStepAField) {
    const uint16_t colours[] = {0x7FFF, 0x0000, 0x0421, 0x7C00, 0x001F};
    const uint16_t darker[] = {0x7BDE, 0x0000, 0x0000, 0x7800, 0x001E};
    for (uint32_t c = 0; c < 5; ++c) SetW(0x02007E34 + 2 * c, colours[c]);
    SetW(0x02007E54, 0x1234);  // colour 64: not part of it
    BFxDarkenFadePalette();
    for (uint32_t c = 0; c < 5; ++c) EXPECT_EQ(W(0x02007E34 + 2 * c), darker[c]) << c;
    EXPECT_EQ(W(0x02007E54), 0x1234);
}

TEST_F(EffectClosing, OnlyAPartySubjectsSpriteComesForward) {
    SetB(kQueue + 1, 2);
    BFxResetSubjectSprite();
    EXPECT_EQ(B(0x02006190 + 64), 0x30);
    SetB(kQueue, 0x80);
    SetB(kQueue + 1, 0x05);
    const std::vector<uint8_t> before = Bytes(0x02006190, 128);
    BFxResetSubjectSprite();
    EXPECT_EQ(Bytes(0x02006190, 128), before);
}

// ---- palette resets and display flags ------------------------------------------------------

TEST_F(EffectClosing, SavedDisplayFlagsComeBackAndNothingBesideThemChanges) {
    for (uint32_t i = 0; i < 12; ++i) SetB(0x020080AF + i, 0x40 + i);
    SetB(0x020080AE, 0x11);
    SetB(0x020080BB, 0x22);
    SetB(0x020080DE, 0x33);
    SetB(0x020080EB, 0x44);
    BFxSaveDisplayFlags();
    EXPECT_EQ(emu::Get<16>(emu::kX), 12u);
    for (uint32_t i = 0; i < 12; ++i) SetB(0x020080AF + i, 0);
    BFxRestoreDisplayFlags();
    EXPECT_EQ(emu::Get<16>(emu::kX), 12u);
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(B(0x020080AF + i), 0x40 + i);
    EXPECT_EQ(B(0x020080AE), 0x11);
    EXPECT_EQ(B(0x020080BB), 0x22);
    EXPECT_EQ(B(0x020080DE), 0x33);
    EXPECT_EQ(B(0x020080EB), 0x44);
}

TEST_F(EffectClosing, EffectSpriteColoursGoOnlyIntoTheWorkPalette) {
    Fill(0x02007DD4, 512, 0x66);
    Fill(0x02007BD4, 512, 0x77);
    emu::Put<16>(emu::kA, 0xFF03);  // the row in the low byte
    BFxLoadEffectSpriteColours();
    EXPECT_EQ(W(0x02007DD4 + 2 * 184), 0x35AD);
    EXPECT_EQ(W(0x02007DD4 + 2 * 191), 0x0172);
    EXPECT_EQ(Bytes(0x02007DD4 + 2 * 176, 16), std::vector<uint8_t>(16, 0x66)) << "colours 176-183";
    EXPECT_EQ(Bytes(0x02007BD4, 512), std::vector<uint8_t>(512, 0x77));
    // A row past the four: nothing read, nothing written.
    Fill(0x02007DD4, 512, 0x66);
    emu::Put<16>(emu::kA, 4);
    BFxLoadEffectSpriteColours();
    EXPECT_EQ(Bytes(0x02007DD4, 512), std::vector<uint8_t>(512, 0x66));
}

TEST_F(EffectClosing, ThePaletteCopyLeavesAZeroAndKeepsTheFlags) {
    for (uint32_t i = 0; i < 512; ++i) SetB(0x02007DD4 + i, i * 3);
    emu::Put<16>(emu::kA, 0x1234);
    EmuFlags = 3;
    EmuZeroSource = 0;
    BFxCopyBattlePalette();
    EXPECT_EQ(Bytes(0x02007BD4, 512), Bytes(0x02007DD4, 512));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0u);
}

TEST_F(EffectClosing, TheResetsAroundEffects) {
    for (uint32_t i = 0; i < 12; ++i) SetB(0x020080AF + i, 0x40 + i);
    for (uint32_t i = 0; i < 512; ++i) SetB(0x02007DD4 + i, i);
    SetB(0x02006283, 1);
    SetB(0x020062A3, 1);
    SetB(0x020062A4, 1);
    BFxResetPaletteEffects();
    EXPECT_EQ(B(0x02006283), 0);
    EXPECT_EQ(B(0x020062A3), 0);
    EXPECT_EQ(B(0x020062A4), 0);
    EXPECT_EQ(Bytes(0x02007BD4, 512), Bytes(0x02007DD4, 512));
    EXPECT_EQ(Bytes(0x020080DF, 12), Bytes(0x020080AF, 12));

    // An effect changes the flags and the palette; the figures' reset puts the flags back,
    // all priority bytes at rest, and the screen at rest.
    for (uint32_t m = 0; m < 6; ++m) SetB(0x020080AF + 2 * m, 0x07);
    SetB(0x020062A3, 1);
    SetB(0x020062A4, 1);
    SetB(0x02008961, 0x12);
    BFxResetEffectFigures();
    for (uint32_t m = 0; m < 6; ++m) {
        EXPECT_EQ(B(0x020080AF + 2 * m), 0x40 + 2 * m);
        EXPECT_EQ(B(0x020080B0 + 2 * m), 0x31) << "whatever the saved copy held";
    }
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x020062A3), 0);
    EXPECT_EQ(B(0x020062A4), 0);
}

}  // namespace effect_closing_test
