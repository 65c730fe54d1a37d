// Party figure colours: the tint along its triangle wave, by frame counter and by wipe
// countdown, and the status colour pairs, in the figure's palette row and the renderer.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "native/battle_pointers.h"
#include "render/char_sheets.h"

namespace party_figures_tints_test {

class FigureTints : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        savedCounter_ = *BattlePortFrameCounter;
        GfxResetBattleSheets();
    }
    void TearDown() override {
        *BattlePortFrameCounter = savedCounter_;
        GfxResetBattleSheets();
        FrameStepsTest::TearDown();
    }
    static uint16_t Tint(uint8_t phase, uint8_t index, uint32_t figure = 0) {
        SetB(0x0200002C, phase);
        emu::Put<16>(emu::kA, index);
        emu::Put<16>(emu::kY, 32 * figure);
        BGfxApplyFigureTint();
        EXPECT_EQ(W(0x02007F56 + 32 * figure), EmuGetA());
        return static_cast<uint16_t>(EmuGetA());
    }

private:
    uint16_t savedCounter_ = 0;
};

TEST_F(FigureTints, TheTintAlongItsWave) {
    struct Case {
        uint8_t phase, index;
        uint16_t colour;
    };
    const Case cases[] = {
        {0x00, 4, 0x7FFF},  // w = 0: unchanged
        {0x40, 4, 0x0000},  // falling half from 0x1F
        {0x40, 7, 0x0000},
        {0x3C, 3, 0x0000},  // 0x001A less 0x1E clamps to 0
        {0x3C, 4, 0x0421},  // each field 31 - 30
        {0x01, 4, 0x6F7B},  // phase offset 8: w = 4
        {0x00, 0, 0x6A60},
        {0x54, 4, 0x294A},  // falling: u = 0x0A, w = 0x15
        {0x7E, 4, 0x6739},  // phase offset 16: v = 0x8E, rising, w = 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.phase) << " " << int(c.index));
        EXPECT_EQ(Tint(c.phase, c.index, 2), c.colour);
    }
    EXPECT_EQ(B(0x02000036), 0x8E);
    EXPECT_EQ(GfxGetSheetState(20)->singleColorSet, 1);
    EXPECT_EQ(W(0x02007F56), 0) << "other figures untouched";
}

TEST_F(FigureTints, ByFrameAndByWipeTakeTheirPhase) {
    *BattlePortFrameCounter = 0x1201;
    emu::Put<16>(emu::kA, 4);
    emu::Put<16>(emu::kY, 32);
    BGfxTintFigureByFrame();
    EXPECT_EQ(W(0x02007F76), 0x6F7B);
    // The countdown 30, 28, .., 2 runs the phase from 0xB8 down to 0x48.
    for (uint8_t c = 30, phase = 0xB8; c >= 2; c -= 2, phase -= 8) {
        SCOPED_TRACE(int(c));
        SetB(0x020061A0 + 96, c);
        emu::Put<16>(emu::kA, 5);
        emu::Put<16>(emu::kY, 96);
        BGfxTintFigureByWipe();
        const uint16_t got = W(0x02007F56 + 96);
        EXPECT_EQ(got, Tint(phase, 5, 3));
    }
    EXPECT_EQ(W(0x02007F56 + 96), 0x1084);  // phase 0x48: w = 0x1B
}

TEST_F(FigureTints, StatusColourPairs) {
    const uint16_t pairs[3][2] = {{0x7EDB, 0x4DD3}, {0x3AF5, 0x3210}, {0x013F, 0x001F}};
    for (uint32_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        emu::Put<16>(emu::kA, 0xFF00 | kind);
        emu::Put<16>(emu::kY, 64);
        BGfxSetFigureStatusColours();
        EXPECT_EQ(W(0x02007F60 + 64), pairs[kind][0]);
        EXPECT_EQ(W(0x02007F62 + 64), pairs[kind][1]);
        EXPECT_EQ(EmuGetA(), 0);
        EXPECT_EQ(GfxGetSheetState(20)->colorSet, static_cast<int>(kind + 1));
    }
    // Graphic 15 keeps its picture uncoloured; the palette words are still stored.
    GfxGetPartySheet(1)->battleGraphic = 15;
    const int before = GfxGetSheetState(19)->colorSet;
    emu::Put<16>(emu::kA, 2);
    emu::Put<16>(emu::kY, 32);
    BGfxSetFigureStatusColours();
    EXPECT_EQ(W(0x02007F60 + 32), 0x013F);
    EXPECT_EQ(GfxGetSheetState(19)->colorSet, before);
}

}  // namespace party_figures_tints_test
