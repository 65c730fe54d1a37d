// Layer waves: 0xAC's amplitudes, speeds and raster heights, 0xAE's line words drawn from the
// wave shapes at the wave's phase, and 0xAD's line table requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/colour_effects_fixture.h"
#include "render/battle_bg.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace layer_wave_commands_test {

using colour_effects_fixture::ShapeWord;

// Checks the waves that shift the battle layers line by line. 0xAC writes amplitude and speed into
// the records of the chosen layers and hands heights and speeds to the background raster. 0xAE
// then reads those records, copies shape words into each chosen layer's line table starting at the
// wave's phase, and advances the phase by the speed, so every run depends on the one before. 0xAD
// is separate and only stores a request byte for a channel. Wave shapes have to be filled before
// 0xAE runs, which the fixture's set-up does.
constexpr uint32_t kWaves = wram::kAnimationFigureWords;  // layer L's record at + 6 (L - 1)

class LayerWaves : public colour_effects_fixture::ColourEffectsTest {
protected:
    void SetUp() override {
        ColourEffectsTest::SetUp();
        FillWaveShapes();
    }
    static const BattleBgRasterParams& Raster(int layer) { return GfxGetBattleBgManager()->raster[layer - 1]; }
    // Wave w (1, 2) of layer L: amplitude, phase, speed.
    static void SetWave(uint32_t layer, uint32_t wave, uint8_t amplitude, uint8_t phase, uint8_t speed) {
        const uint32_t at = kWaves + 6 * (layer - 1) + (wave - 1);
        SetB(at, amplitude);
        SetB(at + 2, phase);
        SetB(at + 4, speed);
    }
    static uint8_t Phase(uint32_t layer, uint32_t wave) { return B(kWaves + 6 * (layer - 1) + (wave - 1) + 2); }
    // An entry is two words, wave 1 at + 0 and wave 2 at + 2, so callers pass base + 2 to read the
    // second wave.
    static uint16_t Line(uint32_t base, uint32_t entry) { return W(base + 4 * entry); }
};

TEST_F(LayerWaves, SettingWavesHandsTheirHeightsAndSpeeds) {
    EXPECT_EQ(Run({0xAC, 0xE3, 0xC5}), 2u);
    for (uint32_t layer = 1; layer <= 3; ++layer) {
        SCOPED_TRACE(layer);
        // The record holds both amplitudes, then both phases, then both speeds. The low bits of
        // the second operand give the amplitude 5 and those of the first the speed 3, which
        // reaches the raster times four, as 12.
        EXPECT_EQ(Bytes(kWaves + 6 * (layer - 1), 6), (std::vector<uint8_t>{5, 5, 0, 0, 3, 3}));
        EXPECT_EQ(Raster(layer).amplitudeB, layer == 2 ? 8 : 30);
        EXPECT_EQ(Raster(layer).amplitudeA, 30);
        EXPECT_EQ(Raster(layer).speedA, 12);
        EXPECT_EQ(Raster(layer).speedB, 12);
    }
    struct Case {
        uint8_t b0, b1;
        int layer, heightA, heightB;
    };
    // Bits 7, 6 and 5 of b0 pick layers 1, 2 and 3. A height of -1 skips the check, used where bit
    // 6 of b1 is clear. Amplitude 0 still gives wave 2 a height of 10 on layers 1 and 3, but 0 on
    // layer 2.
    for (const Case c : {Case{0x40, 0x84, 2, -1, 8}, Case{0x40, 0x83, 2, -1, 7}, Case{0x80, 0xC0, 1, 0, 10},
                         Case{0x20, 0xC0, 3, 0, 10}, Case{0x40, 0xC0, 2, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.b0) << " " << int(c.b1));
        Run({0xAC, c.b0, c.b1});
        if (c.heightA >= 0) {
            EXPECT_EQ(Raster(c.layer).amplitudeA, c.heightA);
        }
        EXPECT_EQ(Raster(c.layer).amplitudeB, c.heightB);
    }
}

TEST_F(LayerWaves, SteppingDrawsTheLinesFromTheShapeAtThePhase) {
    // The table is half the amplitude modulo 8: 6 gives 3, 14 gives 7, and 17 gives 8, which wraps
    // to 0.
    SetWave(2, 1, 6, 40, 10);   // table 3
    SetWave(2, 2, 17, 250, 10);  // table 0
    SetWave(1, 2, 14, 0, 1);     // table 7
    EXPECT_EQ(Run({0xAE, 0xC2}), 1u);  // layer 2, both waves
    EXPECT_EQ(Line(wram::kBtlBackScrollSource, 0), ShapeWord(3, 8));
    EXPECT_EQ(Line(wram::kBtlBackScrollSource, 24), ShapeWord(3, 0));
    EXPECT_EQ(Line(wram::kBtlBackScrollSource, 31), ShapeWord(3, 7));
    EXPECT_EQ(Line(wram::kBtlBackScrollSource + 2, 0), ShapeWord(0, 26));
    EXPECT_EQ(Line(wram::kBtlBackScrollSource + 2, 6), ShapeWord(0, 0));
    EXPECT_EQ(Phase(2, 1), 50u);
    EXPECT_EQ(Phase(2, 2), 4u) << "250 + 10 wraps";
    EXPECT_EQ(Line(wram::kBtlLayerScrollSource + 2, 0), 0u) << "layer 1 not selected";

    Run({0xAE, 0x84});
    EXPECT_EQ(Line(wram::kBtlLayerScrollSource + 2, 0), ShapeWord(7, 0));
    EXPECT_EQ(Line(wram::kBtlLayerScrollSource + 2, 31), ShapeWord(7, 31));
    EXPECT_EQ(Line(wram::kBtlLayerScrollSource, 0), 0u) << "wave 1 not selected";
    EXPECT_EQ(Raster(1).amplitudeB, 70) << "layer 1's wave 2 handed on at 5 x its amplitude";
    EXPECT_EQ(Raster(1).speedB, 4);
}

TEST_F(LayerWaves, LayerThreeFollowsTheSecondPictureChannel) {
    SetWave(3, 1, 2, 0, 0);
    SetWave(3, 2, 2, 0, 0);
    wram::kEffectLayer2ReferenceX.Set(0x0105);
    wram::kEffectLayer2ScreenX.Set(0x0100);
    wram::kEffectLayer2ReferenceY.Set(0x0000);
    wram::kEffectLayer2ScreenY.Set(0x0002);
    Run({0xAE, 0xC1});
    // Layer 3 adds reference minus screen to each word, 0x0105 - 0x0100 = 5 for x and 0 - 2 = -2
    // for y, with wave 1 feeding x and wave 2 feeding y.
    EXPECT_EQ(Line(wram::kEffectLayer2OffsetX.address, 3), ShapeWord(1, 3) + 5);
    EXPECT_EQ(Line(wram::kEffectLayer2OffsetY.address, 3), static_cast<uint16_t>(ShapeWord(1, 3) - 2));
}

TEST_F(LayerWaves, NoLayerSelectedRewritesNothing) {
    SetWave(1, 1, 2, 7, 3);
    const std::vector<uint8_t> before = Bytes(0x02006000, 0x400);
    EXPECT_EQ(Run({0xAE, 0x00}), 1u);
    // Both wave bits are set but no layer bit, so there is still nothing to draw.
    EXPECT_EQ(Run({0xAE, 0xC0}), 1u);
    EXPECT_EQ(Bytes(0x02006000, 0x400), before);
}

TEST_F(LayerWaves, LineTableRequestsByChannel) {
    SetB(0x02007FE0, 0x80);
    SetB(0x02007FE1, 0x80);
    SetB(0x02007FE2, 0x80);
    EXPECT_EQ(Run({0xAD, 0x45}), 1u);
    EXPECT_EQ(Bytes(0x02007FE0, 3), (std::vector<uint8_t>{0x80, 0x05, 0x80}));
    Run({0xAD, 0x86});
    EXPECT_EQ(B(0x02007FE2), 0x06u);
    Run({0xAD, 0xC7});
    // Bits 6-7 pick the channel and the low six bits are the value; channels 2 and 3 share the
    // last byte, so 0xC7 replaces the 6 that 0x86 left.
    EXPECT_EQ(B(0x02007FE2), 0x07u);
    Run({0xAD, 0x3F});
    EXPECT_EQ(Bytes(0x02007FE0, 3), (std::vector<uint8_t>{0x3F, 0x05, 0x07}));
}

}  // namespace layer_wave_commands_test
