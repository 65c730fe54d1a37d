// The battle effect state: target selection from a monster mask, the target overlay, the
// frame pacing of the effects that must show every frame, the reset of the monster
// images, and the double-buffered monster positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/pending_call.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/programmed_effects.h"
#include "render/quads.h"
#include "render/sketch.h"
#include "render/texture_slots.h"
#include "support/memory_snapshot.h"

namespace battle_effect_state_test {

namespace {

// Five work RAM bytes with one bit per monster, bit 0 for monster 0. The overlay becomes visible
// only for a monster whose bit is set in all five.
constexpr uint32_t kMasks[5] = {0x02006164, 0x0200E9BB, 0x0200617E, 0x0200201E, 0x020088A5};

// Tests start with no overlay, no target and cleared positions. SetUp saves the state before it
// calls the resets, because those write to the same record that TearDown puts back.
class BattleEffectStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        saved_ = BattleEffectState;
        PendingReset();
        GfxDestroyMeshOverlay();
        NBtlResetMonsterImages();
        NBtlClearMonsterPositions();
    }
    void TearDown() override {
        GfxDestroyMeshOverlay();
        BattleEffectState = saved_;
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), kEmuWorkRamSize);
        PendingReset();
    }
    static double Lag() { return AppGetFramePacing().lag; }
    // The pacing is handed out as const, so the cast is what lets a test plant a lag. 0.5 has an
    // exact binary form, so the tests may compare it for equality.
    static void MakeLag() { const_cast<AppFramePacingState&>(AppGetFramePacing()).lag = 0.5; }

    MemorySnapshot wram_;
    BattleEffectStateRecord saved_{};
};

TEST_F(BattleEffectStateTest, TheLowestOfTwelveMaskBitsPicksTheTarget) {
    struct Case {
        int type, mask, slot;
    };
    // Bit n of the mask selects texture slot 4 + n. 0x0C06 has bits 1, 2, 10 and 11 set; the
    // lowest is 1, so the slot is 5. Some effect types give -1 for a mask that would select a slot
    // under another type, as 0x0002 does for 359 but not for 360.
    const Case cases[] = {
        {5, 0x0000, -1},   // nothing selected
        {5, 0xF000, -1},   // bits 12-15 are not targets
        {5, 0x0080, 11},   // bit 7
        {5, 0x0C06, 5},    // the lowest bit wins
        {340, 0x0001, -1}, // an effect that never selects
        {337, 0x0002, -1},
        {359, 0x0002, -1},
        {360, 0x0002, 5},
        {300, 0x0004, -1}, // the image copy takes the monster instead
    };
    for (const Case& c : cases) {
        NBtlSetEffectType(c.type);
        // 9 is not among the expected results, so -1 proves that the call cleared the old target
        // rather than leaving it alone.
        BattleEffectState.targetSlot = 9;
        NBtlSelectEffectTarget(c.mask);
        EXPECT_EQ(BattleEffectState.targetSlot, c.slot) << c.type << " " << c.mask;
    }
}

TEST_F(BattleEffectStateTest, TheImageCopyEffectCopiesTheLowestMonster) {
    // The copy is placed by formation and acting member: ones the placement table holds,
    // whatever earlier tests wrote there.
    EmuMapWrite8(0x0200201F, 0);  // formation
    EmuMapWrite8(0x02006113, 1);  // acting member
    GfxResetSketch();
    NBtlSetEffectType(300);
    NBtlPickEffectTarget(0);
    EXPECT_EQ(GfxGetSketchState().slot, -1) << "no monster, no copy";
    // 0x30 has bits 4 and 5; the lower wins, and monster 4 sits in slot 4 + 4 = 8.
    NBtlPickEffectTarget(0x0030);
    EXPECT_EQ(GfxGetSketchState().slot, 8) << "monster 4's picture";
    // The copy is forgotten when the next effect of its kind begins, not by another effect.
    NBtlSetEffectType(13);
    NBtlBeginEffect();
    EXPECT_EQ(GfxGetSketchState().slot, 8);
    NBtlSetEffectType(300);
    NBtlBeginEffect();
    EXPECT_EQ(GfxGetSketchState().slot, -1);
}

TEST_F(BattleEffectStateTest, TheOverlayIsHalfTransparentOnlyWithTheBitInAllFiveMasks) {
    for (uint32_t m : kMasks) EmuMapWrite8(m, 0x04);  // monster 2
    NBtlSetEffectType(13);
    NBtlSelectEffectTarget(0x04);
    ASSERT_EQ(GfxGetMeshOverlaySlot(), 6);
    ASSERT_NE(GfxGetMeshOverlayColors(), nullptr);
    EXPECT_EQ(GfxGetMeshOverlayColors()[3], 128);
    EXPECT_EQ(GfxGetMeshOverlayColors()[0], 255);
    for (uint32_t cleared : kMasks) {
        // The cleared mask gets 0xFB, every bit but monster 2's, which shows that the target's own
        // bit decides and not whether the byte is non-zero. The overlay stays in place and only
        // its alpha drops to 0.
        for (uint32_t m : kMasks) EmuMapWrite8(m, m == cleared ? 0xFB : 0x04);
        NBtlSelectEffectTarget(0x04);
        EXPECT_EQ(GfxGetMeshOverlayColors()[3], 0) << std::hex << cleared;
    }
    // Other effects draw no overlay; a mask of 0 creates none.
    GfxDestroyMeshOverlay();
    NBtlSetEffectType(14);
    NBtlSelectEffectTarget(0x04);
    EXPECT_EQ(GfxGetMeshOverlayColors(), nullptr);
    NBtlSetEffectType(247);
    NBtlSelectEffectTarget(0);
    EXPECT_EQ(GfxGetMeshOverlayColors(), nullptr);
    // The reset of the monster images releases it.
    NBtlSelectEffectTarget(0x01);
    EXPECT_NE(GfxGetMeshOverlayColors(), nullptr);
    NBtlResetMonsterImages();
    EXPECT_EQ(GfxGetMeshOverlayColors(), nullptr);
}

TEST_F(BattleEffectStateTest, PacedEffectsResetThePacingEveryThirdCall) {
    NBtlSetEffectType(89);
    // Before calls 1, 4 and 7 the counter stands at 0, 3 and 6, and those calls reset the pacing.
    // Each call adds one, which makes 8. The lag is planted anew each round, since a reset leaves
    // 0 behind.
    for (int call = 1; call <= 8; ++call) {
        MakeLag();
        NBtlStepEffectPacing();
        const bool reset = call == 1 || call == 4 || call == 7;
        EXPECT_EQ(Lag() == 0.0, reset) << call;
    }
    EXPECT_EQ(BattleEffectState.effectFrameCounter, 8);
    // A new summon starts the count again; other effects neither reset nor count.
    NBtlSetSummonNumber(3);
    EXPECT_EQ(BattleEffectState.effectFrameCounter, 0);
    NBtlSetEffectType(90);
    MakeLag();
    NBtlStepEffectPacing();
    EXPECT_EQ(Lag(), 0.5);
    EXPECT_EQ(BattleEffectState.effectFrameCounter, 0);
    // TearDown restores work RAM and the effect record but not the pacing, so the planted lag is
    // removed by hand.
    const_cast<AppFramePacingState&>(AppGetFramePacing()).lag = 0;
}

// A latch stores the current positions while readers get those of the latch before. Monster 3's x
// goes in as 103, then as 0xFFF0: it reads 0 after the first latch, 103 after the second and
// 0xFFF0 after the third.
TEST_F(BattleEffectStateTest, PositionsAreReadOneLatchBehindTheWriter) {
    for (int n = 0; n < 6; ++n) {
        EmuMapWrite16(0x02008097 + 2 * n, 100 + n);
        EmuMapWrite16(0x020080A3 + 2 * n, 200 + n);
    }
    NBtlLatchMonsterPositions();
    EXPECT_EQ(NBtlMonsterScreenX(3), 0) << "the first latch is not read yet";
    EmuMapWrite16(0x02008097 + 6, 0xFFF0);
    NBtlLatchMonsterPositions();
    EXPECT_EQ(NBtlMonsterScreenX(3), 103);
    EXPECT_EQ(NBtlMonsterScreenY(5), 205);
    NBtlLatchMonsterPositions();
    EXPECT_EQ(NBtlMonsterScreenX(3), 0xFFF0) << "unsigned 16 bits";
    // Valid numbers are 0 to 5; 6 and -1 read as 0 instead of reaching past the positions.
    EXPECT_EQ(NBtlMonsterScreenX(6), 0);
    EXPECT_EQ(NBtlMonsterScreenY(-1), 0);
    NBtlClearMonsterPositions();
    EXPECT_EQ(NBtlMonsterScreenX(3), 0);
    EXPECT_EQ(BattleEffectState.positionBank, 0);
}

TEST_F(BattleEffectStateTest, SmallHooksKeepTheRegistersAndFlags) {
    // Distinct values that the checks at the end expect unchanged: the hooks called in between may
    // not disturb the emulated registers or flags.
    EmuSetA(0x1234);
    EmuSetX(0x5678);
    EmuFlags = 3;
    EmuZeroSource = 0;
    NBtlSetEffectType(218);
    EXPECT_EQ(NBtlIsTargetOffsetEffect(), 1);
    NBtlSetEffectType(241);
    EXPECT_EQ(NBtlIsTargetOffsetEffect(), 1);
    NBtlSetEffectType(219);
    EXPECT_EQ(NBtlIsTargetOffsetEffect(), 0);
    EXPECT_EQ(NBtlGetEffectType(), 219);
    NBtlSelectEffectTarget(0x02);
    NBtlForgetTargetSlot(6);
    EXPECT_EQ(BattleEffectState.targetSlot, 5) << "another slot changes nothing";
    NBtlForgetTargetSlot(5);
    EXPECT_EQ(BattleEffectState.targetSlot, -1);
    NBtlStepEffectPacing();
    NBtlLatchMonsterPositions();
    EXPECT_EQ(EmuGetA(), 0x1234);
    EXPECT_EQ(EmuGetX(), 0x5678);
    EXPECT_EQ(EmuFlags, 3u);
    EXPECT_EQ(EmuZeroSource, 0u);
}

TEST_F(BattleEffectStateTest, TheResetClearsNumbersAndTargetButKeepsCounterAndPositions) {
    NBtlSetEffectType(89);
    NBtlSetSummonNumber(7);
    // Setting the summon number zeroes the counter, so this single paced step brings it to exactly
    // 1, the value the reset must keep.
    NBtlStepEffectPacing();
    NBtlSelectEffectTarget(0x01);
    BattleEffectState.monsterX[0][1] = 44;
    NBtlResetMonsterImages();
    EXPECT_EQ(BattleEffectState.effectType, -1);
    EXPECT_EQ(BattleEffectState.summonNumber, -1);
    EXPECT_EQ(BattleEffectState.targetSlot, -1);
    EXPECT_EQ(BattleEffectState.effectFrameCounter, 1);
    EXPECT_EQ(BattleEffectState.monsterX[0][1], 44);
}

TEST_F(BattleEffectStateTest, TheResetGivesLoadedMonsterSlotsASingleCellMesh) {
    // Slot 5 holds a picture (pixels without a measurable block), slot 6 none.
    static uint8_t pixels[16];
    TextureSlot* loaded = GfxGetTextureSlot(5);
    const TextureSlot savedSlot = *loaded;
    loaded->pixels = pixels;
    loaded->blockSize = 0;
    for (int slot : {5, 6}) {
        GfxAllocSlotMesh(slot, 2, 3);
        // The 2 by 3 mesh and the value 9 differ from what the reset installs, so the replaced
        // mesh of slot 5 and the untouched one of slot 6 can be told apart.
        GfxSetSlotMeshUserValue(slot, 9);
    }
    NBtlResetMonsterImages();
    EXPECT_EQ(GfxGetSlotMeshUserValue(5), 0);
    EXPECT_EQ(GfxGetSlotMesh(5)->columns, 1);
    EXPECT_EQ(GfxGetSlotMesh(5)->rows, 1);
    EXPECT_EQ(GfxGetSlotMeshColorA(5, 0)[0], 255);
    EXPECT_EQ(GfxGetSlotMeshUserValue(6), 9) << "a slot without a picture is left alone";
    EXPECT_EQ(GfxGetSlotMesh(6)->columns, 2);
    // The fixture restores neither meshes nor texture slots, so the test cleans up both itself.
    for (int slot : {5, 6}) GfxFreeSlotMesh(slot);
    *loaded = savedSlot;
}

TEST_F(BattleEffectStateTest, TheEffectEndReleasesEveryProgrammedEffect) {
    GfxStartProgrammedEffect(128);
    ASSERT_EQ(GfxGetProgrammedEffectNumber(0), 128);
    // The type differs from the programmed effect's 128, so the release can't hinge on the two
    // numbers matching.
    NBtlSetEffectType(5);
    NBtlEndEffect();
    EXPECT_EQ(GfxGetProgrammedEffectNumber(0), -1);
}

}  // namespace

}  // namespace battle_effect_state_test
