// Monster tints and mesh effects: fades that end in the monster vanishing, the step-wise
// darkening, the flash of the flagged monsters, and the shear, wave, split and sink
// distortions on the effect's target.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "machine/memory_map.h"
#include "native/monster_tints.h"
#include "render/battle_effect_state.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "support/memory_snapshot.h"

namespace monster_tints_test {

namespace {

// The three words lie two bytes apart in work RAM. The fade and darken calls are handed their
// addresses, not their values, so a test must fill the words before each call.
constexpr uint32_t kRed = 0x02000022, kGreen = 0x02000024, kBlue = 0x02000026;
// kShownMask and kSplitPhase give monster n bit n, and its texture slot is 4 + n. kFlags has a
// stride of two bytes, so monster 3 is read at kFlags + 6.
constexpr uint32_t kShownMask = 0x0200201E, kSplitPhase = 0x02006164, kFlags = 0x020080AF;

// Gives the six monster slots, 4 to 9, a small mesh of their own and puts the global state back
// afterwards. The tests set a target or colour words, call one effect function, then read its
// result from the mesh colours, corner offsets or crop values.
class MonsterTintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Work RAM is saved but not cleared, so a test has to write each byte its result depends
        // on.
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        saved_ = BattleEffectState;
        for (int slot = 4; slot <= 9; ++slot) {
            slots_[slot - 4] = *GfxGetTextureSlot(slot);
            // The slot borrows a buffer inside this fixture, so TearDown must restore the old
            // record before the fixture is destroyed, or the slot would keep a dangling pointer.
            GfxGetTextureSlot(slot)->pixels = pixels_;
            GfxGetTextureSlot(slot)->blockSize = 0;
            GfxFreeSlotMesh(slot);
            GfxAllocSlotMesh(slot, 1, 1);
            GfxSetSlotMeshUserValue(slot, 0);
        }
        // With no target and -1 for both numbers, no effect is selected until a test calls Target
        // or sets a summon number.
        BattleEffectState.targetSlot = kNoTargetSlot;
        BattleEffectState.effectType = -1;
        BattleEffectState.summonNumber = -1;
        EmuMapWrite8(kSplitPhase, 0);  // no split under way, whatever earlier tests wrote there
    }
    void TearDown() override {
        for (int slot = 4; slot <= 9; ++slot) {
            // The mesh made in SetUp is freed while the slot still holds it. Overwriting the
            // record with the saved copy comes second.
            GfxFreeSlotMesh(slot);
            *GfxGetTextureSlot(slot) = slots_[slot - 4];
        }
        GfxDestroyMeshOverlay();
        BattleEffectState = saved_;
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
    }
    // One component in each of the three words, at its place in a 15-bit colour.
    static void SetWords(int component) {
        // Component 31 gives 0x001F, 0x03E0 and 0x7C00, and component 8 gives 0x0008, 0x0100 and
        // 0x2000.
        EmuMapWrite16(kRed, component);
        EmuMapWrite16(kGreen, component << 5);
        EmuMapWrite16(kBlue, component << 10);
    }
    static void Target(int slot, int type) {
        BattleEffectState.targetSlot = static_cast<int8_t>(slot);
        BattleEffectState.effectType = type;
    }
    static const uint8_t* A(int slot, int cell = 0) { return GfxGetSlotMeshColorA(slot, cell); }
    static const uint8_t* B(int slot, int cell = 0) { return GfxGetSlotMeshColorB(slot, cell); }
    // Element 0 of a corner is its x offset and element 1 its y offset. Both are displacements, so
    // an undistorted corner reads 0.
    static int Dx(int slot, int cell, int corner) { return GfxGetSlotMeshCorner(slot, cell, corner)[0]; }
    static int Dy(int slot, int cell, int corner) { return GfxGetSlotMeshCorner(slot, cell, corner)[1]; }

    MemorySnapshot wram_;
    BattleEffectStateRecord saved_{};
    TextureSlot slots_[6]{};
    uint8_t pixels_[16]{};
};

TEST_F(MonsterTintsTest, AFadeToFullColourMakesTheMonsterVanish) {
    struct Case {
        int slot, component, alpha, result, maskAfter;
    };
    // Means 248 and 240 give alphas max(0, 246 - 248) and 6; only alpha 0 vanishes.
    EmuMapWrite8(kShownMask, 0x3F);
    // Both cases share one mask: the first takes it from 0x3F to 0x3B by clearing bit 2, and the
    // second must leave it at that value.
    for (const Case& c : {Case{6, 31, 0, 1, 0x3B}, Case{7, 30, 6, 0, 0x3B}}) {
        SetWords(c.component);
        EXPECT_EQ(NBtlFadeSlot(c.slot, kRed, kGreen, kBlue), c.result) << c.component;
        EXPECT_EQ(EmuMapRead8(kShownMask), c.maskAfter) << "only monster 2's bit is cleared";
        const TextureSlotMesh* mesh = GfxGetSlotMesh(c.slot);
        if (c.result) {
            EXPECT_EQ(A(c.slot)[0], 255);
            EXPECT_EQ(A(c.slot)[3], 255) << "shown white";
            EXPECT_EQ(mesh->hideFrames, 5);
        } else {
            // For component 30 this is 255 - 240 = 15, while the alpha comes from the mean
            // instead: 246 - 240 = 6.
            EXPECT_EQ(A(c.slot)[0], 255 - 8 * c.component);
            EXPECT_EQ(A(c.slot)[3], c.alpha);
            EXPECT_EQ(mesh->hideFrames, 0);
        }
        EXPECT_EQ(B(c.slot)[3], 0);
    }
    // Slot 10 (a target bit above the monsters) has no mesh.
    SetWords(31);
    EXPECT_EQ(NBtlFadeSlot(10, kRed, kGreen, kBlue), 0);
    // Slot 3 is the neighbour on the other side, just below the monster slots, and SetUp gives it
    // no mesh either.
    EXPECT_EQ(NBtlDarkenSlot(3, kRed, kGreen, kBlue), 0);
}

TEST_F(MonsterTintsTest, DarkeningGoesStepByStepFromThePreviousColour) {
    EmuMapWrite8(kShownMask, 0x01);
    SetWords(8);
    // Component 8 takes 8 x 8 = 64 off at each call, starting from 255. The mesh colour itself
    // carries the progress, so the calls depend on their order.
    const int expected[] = {191, 127, 63};
    for (int value : expected) {
        ASSERT_EQ(NBtlDarkenSlot(4, kRed, kGreen, kBlue), 0);
        for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(A(4)[ch], value) << ch;
        EXPECT_EQ(B(4)[0], value);
    }
    // From 63 another 64 would go below 0 in all three channels, so this call ends the fade: it
    // returns 1, clears the monster's bit and resets the colour.
    EXPECT_EQ(NBtlDarkenSlot(4, kRed, kGreen, kBlue), 1);
    EXPECT_EQ(EmuMapRead8(kShownMask), 0);
    EXPECT_EQ(A(4)[3], 255);
    EXPECT_EQ(B(4)[3], 0);
    EXPECT_EQ(GfxGetSlotMesh(4)->hideFrames, 5);

    // Red runs out first: it stops at 0 while green and blue go on darkening.
    EmuMapWrite16(kRed, 31);
    EmuMapWrite16(kGreen, 8 << 5);
    EmuMapWrite16(kBlue, 8 << 10);
    // Red falls from 255 to 7 and would then reach -241, so it is held at 0. Green and blue lose
    // 64 twice and stand at 127.
    ASSERT_EQ(NBtlDarkenSlot(5, kRed, kGreen, kBlue), 0);
    ASSERT_EQ(NBtlDarkenSlot(5, kRed, kGreen, kBlue), 0);
    EXPECT_EQ(A(5)[0], 0);
    EXPECT_EQ(A(5)[1], 127);
    EXPECT_EQ(A(5)[2], 127);
    // The alpha follows the mean of the three channels, here 254 / 3 = 84.
    EXPECT_EQ(A(5)[3], (0 + 127 + 127) / 3);
}

TEST_F(MonsterTintsTest, TheFadeOfEffect148FlashesEveryFlaggedMonsterWhateverTheTarget) {
    // A monster is flagged when bits 1 to 3 of its byte hold exactly 3. 0x06 does, while 0x04
    // further down holds 2 there.
    EmuMapWrite8(kFlags + 2 * 1, 0x06);  // monster 1 flagged
    EmuMapWrite8(kFlags + 2 * 3, 0xF7);  // bits 1-3 give 3: flagged
    EmuMapWrite8(kFlags + 2 * 4, 0x04);  // not flagged
    // Slot 5 starts with an alpha below the step of 10 to reach the lower bound. Slot 7 keeps 255
    // and shows the plain step to 245.
    GfxFillSlotMeshColorA(5, 200, 100, 50, 5);
    SetWords(31);
    Target(9, 148);
    NBtlFadeTarget(kRed, kGreen, kBlue);
    EXPECT_EQ(A(5)[0], 200);
    EXPECT_EQ(A(5)[3], 0) << "alpha 5 - 10 held at 0";
    EXPECT_EQ(B(5)[0], 255);
    EXPECT_EQ(B(5)[1], 0);
    EXPECT_EQ(A(7)[3], 245);
    EXPECT_EQ(B(7)[0], 255);
    EXPECT_EQ(B(8)[0], 0) << "an unflagged monster keeps its colours";
    EXPECT_EQ(A(9)[3], 255) << "the target is not faded";
}

TEST_F(MonsterTintsTest, TargetsWithoutAMeshAreLeftAlone) {
    // A target picked from mask bits 6-11 names slots 10-15.
    Target(10, 375);
    NBtlSplitTarget();
    NBtlSwingTarget();
    NBtlWaveTarget(1, 0, 30);
    NBtlResetTargetTint();
    BattleEffectState.effectType = 106;
    NBtlSinkMonster(12);  // monster 6: slot 10
    // By the same halving, -2 stands for monster -1, which would be slot 3, below the range.
    NBtlSinkMonster(-2);
    EXPECT_EQ(EmuMapRead8(kSplitPhase), 0);
}

TEST_F(MonsterTintsTest, TheShearGrowsByOneACall) {
    Target(5, 92);
    for (int v = 1; v <= 3; ++v) {
        NBtlShearTarget();
        // SetUp made a mesh of one row, so the six rows come from the shear call itself.
        ASSERT_EQ(GfxGetSlotMesh(5)->rows, 6);
        for (int row = 0; row < 6; ++row)
            for (int j = 0; j < 4; ++j) ASSERT_EQ(Dx(5, row, j), row % 2 ? -v : v) << row << " " << j;
    }
    Target(5, 93);
    NBtlShearTarget();
    EXPECT_EQ(Dx(5, 0, 0), 3) << "other effects leave it";
    // Summon number 12 turns the shear on even though the effect type is still 93, and the amount
    // goes on from 3 to 4.
    BattleEffectState.summonNumber = 12;
    NBtlShearTarget();
    EXPECT_EQ(Dx(5, 0, 0), 4);
}

TEST_F(MonsterTintsTest, TheWaveFollowsTheSineOfItsPhase) {
    // Rows take angles 50 apart: row i's top edge at 50 (i + 1), its bottom at 50 i.
    const int offsets[] = {0, 11, 14, 7, -5, -14, -12};  // trunc(sin(50 k x 3.1415 / 180) x 15)
    // A phase past 360 starts again at 0, so 361 must give the same rows and the same end value of
    // 4 as a start at 0.
    for (int start : {0, 361}) {
        GfxSetSlotMeshUserValue(4, start);
        Target(4, 5);
        // The first two arguments switch the horizontal and the vertical displacement, and the
        // third is added to the phase once the rows are set.
        NBtlWaveTarget(0, 1, 4);
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(Dy(4, row, 0), offsets[row + 1]) << start << " row " << row;
            EXPECT_EQ(Dy(4, row, 3), offsets[row]) << start << " row " << row;
            EXPECT_EQ(Dx(4, row, 0), 0);
        }
        EXPECT_EQ(GfxGetSlotMeshUserValue(4), 4);
    }
    NBtlWaveTarget(1, 0, 30);  // from angle 4, horizontally
    EXPECT_EQ(Dx(4, 0, 2), 1);   // trunc(sin 4 deg x 15)
    EXPECT_EQ(Dx(4, 0, 0), 12);  // trunc(sin 54 deg x 15)
    EXPECT_EQ(Dy(4, 0, 0), 0);
    EXPECT_EQ(GfxGetSlotMeshUserValue(4), 34);
}

TEST_F(MonsterTintsTest, TheSplitOpensOnePixelACallAndCloses) {
    // Cells count row by row, six to a row, so cell 6 is row 1, column 0 and cell 7 is row 1,
    // column 1. A width of 60 over six columns makes a cell 10 wide, the distance at which the
    // split stops here.
    GfxAllocSlotMesh(7, 6, 6);
    GfxGetSlotMesh(7)->extentWidth = 60;
    EmuMapWrite8(kSplitPhase, 0x08);
    Target(7, 375);
    for (int call = 1; call <= 10; ++call) NBtlSplitTarget();
    EXPECT_EQ(Dx(7, 0, 1), -10);
    EXPECT_EQ(Dx(7, 0, 3), -10);
    EXPECT_EQ(Dx(7, 1, 0), 10);   // even row, odd column
    EXPECT_EQ(Dx(7, 6, 2), 10);   // odd row, even column
    EXPECT_EQ(Dx(7, 7, 3), -10);  // odd row, odd column
    EXPECT_EQ(Dx(7, 0, 0), 0) << "the other corners keep their values";
    // The eleventh call finds the split fully open, so it moves nothing and toggles bit 3 of the
    // phase instead.
    NBtlSplitTarget();
    EXPECT_EQ(Dx(7, 0, 1), -10) << "held open";
    EXPECT_EQ(EmuMapRead8(kSplitPhase), 0x00) << "the phase bit toggled";

    // Effect 376 starts fully open and closes one pixel a call.
    Target(7, 376);
    NBtlSplitTarget();
    EXPECT_EQ(EmuMapRead8(kSplitPhase), 0x08);
    EXPECT_EQ(Dx(7, 0, 1), -10);
    // Ten calls close the 10 pixels. The two further calls check that the corner does not run past
    // 0.
    for (int call = 1; call <= 12; ++call) NBtlSplitTarget();
    EXPECT_EQ(Dx(7, 0, 1), 0);
}

TEST_F(MonsterTintsTest, TheSinkStopsAtTheMeshHeight) {
    GfxGetSlotMesh(8)->extentHeight = 5;
    // The target is slot 4, yet slot 8 sinks: the monster comes from the argument, which is twice
    // its number.
    Target(4, 106);
    NBtlSinkMonster(8);  // monster 4: slot 8
    EXPECT_EQ(GfxGetSlotMesh(8)->cropBottom, 2);
    NBtlSinkMonster(8);
    NBtlSinkMonster(8);
    // The crop grows by 2 a call, so the third call would reach 6 and is held at the height of 5.
    EXPECT_EQ(GfxGetSlotMesh(8)->cropBottom, 5);
    EXPECT_EQ(GfxGetSlotMesh(8)->cropRight, 0);
}

TEST_F(MonsterTintsTest, GraphicsNumbersMapToImageFiles) {
    const int cases[][2] = {{270, 269}, {271, 271}, {360, 301}, {343, 294}, {354, 294}, {355, 355},
                            {377, 1},   {282, 0},   {383, 0},   {381, 381}, {384, 420}, {-3, -3}};
    for (const auto& c : cases) EXPECT_EQ(NBtlMonsterImageNumber(c[0]), c[1]) << c[0];
    // Every number below 384: the 37 redirected ones and all others unchanged.
    std::map<int, int> redirected = {{270, 269}, {272, 271}, {274, 273}, {277, 276}, {302, 301}, {360, 301},
                                     {316, 283}, {318, 317}, {363, 362}, {364, 362}, {365, 362}, {371, 330},
                                     {377, 1},   {378, 265}};
    for (int n = 343; n <= 354; ++n) redirected[n] = 294;
    for (int n : {282, 366, 367, 368, 370, 372, 375, 376, 380, 382, 383}) redirected[n] = 0;
    // 14 entries written out, 12 from the run 343 to 354 and 11 zeros make 37. A smaller size
    // would mean that two entries share a number.
    ASSERT_EQ(redirected.size(), 37u);
    for (int n = 0; n < 384; ++n) {
        const auto r = redirected.find(n);
        EXPECT_EQ(NBtlMonsterImageNumber(n), r == redirected.end() ? n : r->second) << n;
    }
}

}  // namespace

}  // namespace monster_tints_test
