// Party palette fades: the party rows stepped from the palette copy and the renderer's
// sheets with the same level, out to black and back in with grey sheet palettes; frames,
// the fade hold, and the small helpers.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "render/char_sheets.h"
#include "render/texture_slots.h"

namespace party_figures_fades_test {

constexpr uint32_t kWork = 0x02007DD4, kCopy = 0x02007BD4, kParty = 0x02007F54, kHold = 0x02006292;

// What the first frame of each four-frame wait saw: the amount of the blend before it, the
// hold, the renderer's add alpha of sheet 0 (the level faded to just before the wait), and
// colours 192, 193 and 204.
struct Step {
    uint8_t amount, hold, alpha;
    uint16_t c192, c193, c204;
};
std::vector<Step> steps;
// Battle frames waited (the effect waits are battle frames too), and the frame count at
// which a wait's first frame falls (after the lone first frame of the fade in: 1).
int framesWaited = 0;
int firstOfWait = 0;
std::vector<uint16_t> rowAtFirstFrame;

void OneFrame() {
    if (rowAtFirstFrame.empty())
        for (uint32_t c = 0; c < 64; ++c) rowAtFirstFrame.push_back(EmuMapRead16(kParty + 2 * c));
    if (framesWaited % 4 == firstOfWait && framesWaited >= firstOfWait)
        steps.push_back({static_cast<uint8_t>(EmuMapRead8(0x02000014) & 31), EmuMapRead8(kHold),
                         GfxGetSheetState(18)->addColor[3], EmuMapRead16(kWork + 0x180), EmuMapRead16(kWork + 0x182),
                         EmuMapRead16(kWork + 0x198)});
    ++framesWaited;
}

class PartyFades : public frame_loop_harness::FrameLoopTest {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        steps.clear();
        rowAtFirstFrame.clear();
        framesWaited = 0;
        firstOfWait = 0;
        insideFrame = OneFrame;
        // Sheet 0 (slot 18) and sheet 4 (slot 22) hold pictures with working palettes.
        for (int i = 0; i < 2; ++i) {
            const int slot = i == 0 ? 18 : 22;
            std::memcpy(&savedSlot_[i], GfxGetTextureSlot(slot), sizeof(TextureSlot));
            std::memcpy(&savedState_[i], GfxGetSheetState(slot), sizeof(CharacterSheetState));
            TextureSlot* s = GfxGetTextureSlot(slot);
            pixels_[i].assign(2048, 0);
            palette_[i].assign(1024, 0);
            s->pixels = pixels_[i].data();
            s->paletteBytes = 1024;
            s->blockSize = 2048;
            s->workingPalette = palette_[i].data();
        }
        const uint8_t own[4] = {200, 100, 50, 255}, other[4] = {10, 20, 30, 255};
        std::memcpy(palette_[0].data(), own, 4);
        std::memcpy(pixels_[0].data(), own, 4);
        std::memcpy(palette_[1].data(), other, 4);
    }
    void TearDown() override {
        for (int i = 0; i < 2; ++i) {
            const int slot = i == 0 ? 18 : 22;
            std::memcpy(GfxGetTextureSlot(slot), &savedSlot_[i], sizeof(TextureSlot));
            std::memcpy(GfxGetSheetState(slot), &savedState_[i], sizeof(CharacterSheetState));
        }
        FrameLoopTestOn::TearDown();
    }
    std::vector<uint8_t> pixels_[2], palette_[2];

private:
    TextureSlot savedSlot_[2];
    CharacterSheetState savedState_[2];
};

TEST_F(PartyFades, FadeOutStepsTheCopyDownToBlack) {
    SetW(kWork + 0x180, 0x7FFF);
    SetW(kWork + 0x182, 0x0005);
    SetW(kWork + 0x198, 0x7FFF);
    SetW(kWork + 0x17E, 0x1234);  // outside the party rows
    BGfxFadeOutPartyPalettes();
    EXPECT_EQ(framesWaited, 128);
    EXPECT_EQ(EmuGetA(), 0x20);
    EXPECT_EQ(B(kHold), 0);
    // Wait k follows fade level k; the blend of level k shows in wait k + 1, the last after.
    ASSERT_EQ(steps.size(), 32u);
    for (uint32_t k = 0; k < 32; ++k) EXPECT_EQ(steps[k].hold, 1) << k;
    for (uint32_t k = 1; k < 32; ++k) EXPECT_EQ(steps[k].amount, k - 1) << k;
    EXPECT_EQ(B(0x02000014) & 31, 31);
    EXPECT_EQ(steps[1].c192, 0x7FFF);
    EXPECT_EQ(steps[0].alpha, 0) << "level 0: no override";
    EXPECT_EQ(steps[11].c192, 0x56B5);
    EXPECT_EQ(steps[10].alpha, 255 - 80);
    EXPECT_EQ(steps[5].c193, 0x0001);
    EXPECT_EQ(steps[6].c193, 0x0000);
    EXPECT_EQ(W(kWork + 0x180), 0x0000);
    EXPECT_EQ(W(kWork + 0x17E), 0x1234);
    EXPECT_EQ(GfxGetSheetState(18)->tintColor[3], 0);
    EXPECT_EQ(GfxGetSheetState(18)->addColor[3], 0);
}

TEST_F(PartyFades, FadeInComesBackGreyAndOneStepDark) {
    SetW(kWork + 0x180, 0x7FFF);
    SetW(kWork + 0x198, 0x7FFF);
    SetB(0x02006190 - 1, 0x77);
    SetB(0x02006190 + 1, 0x77);
    SetW(0x02000010, 0x5555);
    firstOfWait = 1;
    BGfxFadeInPartyPalettes();
    EXPECT_EQ(framesWaited, 129);
    EXPECT_EQ(frames, 129) << "one battle frame, then the steps' waits";
    EXPECT_EQ(rowAtFirstFrame, std::vector<uint16_t>(64, 0)) << "party rows black before the first frame";
    // 31 fade levels and the wait after them; each blend shows in the wait after it.
    ASSERT_EQ(steps.size(), 32u);
    EXPECT_EQ(steps[1].amount, 31);
    EXPECT_EQ(steps[1].c192, 0);
    EXPECT_EQ(steps.back().amount, 1);
    EXPECT_EQ(W(kWork + 0x180), 0x7BDE);
    EXPECT_EQ(W(kWork + 0x198), 0x7BDE);
    EXPECT_EQ(B(kHold), 0);
    EXPECT_EQ(B(0x0200617F), 0x0F);
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(0x02006190 + 32 * n), 0x30) << n;
    EXPECT_EQ(B(0x02006190 - 1), 0x77);
    EXPECT_EQ(B(0x02006190 + 1), 0x77);
    EXPECT_EQ(W(0x02000010), 0);
    // Grey: 0.3 x 200 + 0.6 x 100 + 0.1 x 50; no override after the last step.
    EXPECT_EQ(std::vector<uint8_t>(palette_[0].begin(), palette_[0].begin() + 3), (std::vector<uint8_t>{125, 125, 125}));
    EXPECT_EQ(GfxGetSheetState(18)->addColor[3], 0);
    EXPECT_EQ(GfxGetSheetState(18)->tintColor[3], 255);
    // A sheet outside the party keeps its own colours.
    EXPECT_EQ(std::vector<uint8_t>(palette_[1].begin(), palette_[1].begin() + 3), (std::vector<uint8_t>{10, 20, 30}));
}

TEST_F(PartyFades, HelpersSetFourBytesAndKeepA) {
    Fill(0x02006180, 0x80, 0x11);
    emu::Put<16>(emu::kA, 0x1230);
    BGfxClearFigureFirstBytes();
    for (uint32_t i = 0; i < 0x80; ++i) EXPECT_EQ(B(0x02006180 + i), (i & 31) == 0x10 ? 0x30 : 0x11) << i;
    BGfxWaitFourFrames();
    EXPECT_EQ(framesWaited, 4);
    EXPECT_EQ(EmuGetA(), 0x1230);
}

}  // namespace party_figures_fades_test
