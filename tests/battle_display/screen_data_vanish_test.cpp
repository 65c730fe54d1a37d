// Monsters that leave the battle vanish from the screen; the slot flag mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_loop_harness.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace screen_data_vanish_test {

constexpr uint32_t kPresent = 0x02002F2F, kShown = 0x0200201E, kMayVanish = 0x0200617E;
constexpr uint32_t kRow11 = 0x02007F34;

// What the vanish shows while its sound is requested: the display bytes of the six slots.
std::vector<uint8_t> g_flagsAtSound;
void CaptureAtSound() {
    g_flagsAtSound.clear();
    for (uint32_t a = 0x020080AF; a <= 0x020080BA; ++a) g_flagsAtSound.push_back(EmuMapRead8(a));
}
// The blend of the animation scripts, still to come: each field one less, stopping at 0.
void BlendDownOne() {
    uint32_t c = emu::Get<16>(emu::kA), out = 0;
    for (uint32_t shift : {0u, 5u, 10u}) {
        const uint32_t f = (c >> shift) & 31;
        out |= (f ? f - 1 : 0) << shift;
    }
    emu::Put<16>(emu::kA, out);
}

class MonsterVanish : public frame_loop_harness::FrameLoopTest {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        PendingSetAction("BAnimRequestSoundEffect", CaptureAtSound);
        PendingSetAction("BAnimBlendColour", BlendDownOne);
        g_flagsAtSound.clear();
        for (uint32_t s = 0; s < 6; ++s) {
            SetB(0x020080AF + 2 * s, 0xC9);  // palette 4, priority 0, the outer bits set
            SetW(0x02008097 + 2 * s, 0x0110 + 0x11 * s);
        }
        SetB(0x02002F54, 0x05);
    }
    static void Masks(uint32_t present, uint32_t shown, uint32_t mayVanish) {
        SetB(kPresent, present);
        SetB(kShown, shown);
        SetB(kMayVanish, mayVanish);
    }
    static void ExpectDisplayBytesOfEveryFrame() {
        for (uint32_t s = 0; s < 6; ++s) {
            EXPECT_EQ(B(0x020080B0 + 2 * s), 0x21) << s;
            EXPECT_EQ(B(0x02006151 + 2 * s), (0x05 >> s) & 1) << s;
        }
    }
};

TEST_F(MonsterVanish, NothingToVanishWritesOnlyTheMasksOfEveryFrame) {
    Masks(0x3F, 0x3F, 0x3F);
    SetB(0x02002F44, 0x0C);
    SetB(0x02007B3A, 0x55);
    Fill(kRow11, 32, 0x11);
    BGfxRunMonsterVanish();
    EXPECT_EQ(B(0x0200E9BB), 0xF3);
    EXPECT_EQ(B(kShown), 0x3F);
    EXPECT_EQ(B(0x02007B3A), 0x55);
    EXPECT_EQ(Bytes(kRow11, 32), std::vector<uint8_t>(32, 0x11));
    EXPECT_EQ(frames, 0);
    ExpectDisplayBytesOfEveryFrame();

    SetB(0x02006255, 1);  // a special formation targets no monster
    BGfxRunMonsterVanish();
    EXPECT_EQ(B(0x0200E9BB), 0);
}

TEST_F(MonsterVanish, ALeavingMonsterVanishesOverThirtyTwoFrames) {
    Masks(0x3D, 0x3F, 0x3F);
    SetB(0x02007B3A, 0x55);
    BGfxRunMonsterVanish();
    ASSERT_EQ(g_flagsAtSound.size(), 12u);
    EXPECT_EQ(g_flagsAtSound[2], 0xF7) << "slot 1: palette 3, priority 3, outer bits kept";
    EXPECT_EQ(g_flagsAtSound[3], 1);
    EXPECT_EQ(g_flagsAtSound[0], 0xC9) << "slot 0 stays";
    const auto sound = Calls("BAnimRequestSoundEffect");
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0], (std::vector<int64_t>{0x2D, 0x21})) << "slot 1's x low byte";
    // One frame before the ramp, one per darkening step, two after it, two for each of the
    // text buffer's uploads (blanked to VRAM word 0, then blanked again to 0x6000).
    EXPECT_EQ(frames, 1 + 32 + 2 + 2 + 2);
    EXPECT_EQ(Bytes(0x06000000 + 2 * 0x6000, 0x4C0), Bytes(0x0200A954, 0x4C0));
    EXPECT_EQ(PendingCallCount("BAnimPrepareBlend"), 32);
    EXPECT_EQ(Bytes(kRow11, 32), std::vector<uint8_t>(32, 0)) << "the ramp ends black";
    EXPECT_EQ(B(kShown), 0x3D);
    EXPECT_EQ(B(0x02007B3A), 0);
    EXPECT_EQ(Calls("BAnimInitFigureTables"), (std::vector<std::vector<int64_t>>{{0x10, 0x0202}, {0, 0}}));
    EXPECT_EQ(PendingCallCount("BAnimScalePalette"), 0);
    ExpectDisplayBytesOfEveryFrame();
}

TEST_F(MonsterVanish, TwoLeavingTogetherSoundAtTheLastOnesPlace) {
    Masks(0x2D, 0x3F, 0x3F);
    SetB(0x0200625D, 1);  // monochrome battle: the ramp is greyed
    BGfxRunMonsterVanish();
    ASSERT_EQ(g_flagsAtSound.size(), 12u);
    EXPECT_EQ(g_flagsAtSound[2], 0xF7);
    EXPECT_EQ(g_flagsAtSound[8], 0xF7);
    EXPECT_EQ(Calls("BAnimRequestSoundEffect")[0], (std::vector<int64_t>{0x2D, 0x54})) << "slot 4's x low byte";
    EXPECT_EQ(Calls("BAnimScalePalette"), (std::vector<std::vector<int64_t>>{{0x0160, 0x0180}}));
    EXPECT_EQ(B(kShown), 0x2D);
}

TEST_F(MonsterVanish, MasksDecideWhoVanishesAndWhoJoins) {
    const struct {
        const char* what;
        uint32_t present, shown, mayVanish, shownAfter;
    } cases[] = {
        {"not allowed to vanish: stays shown", 0x3D, 0x3F, 0x3D, 0x3F},
        {"a joining monster is shown at once", 0x3F, 0x1F, 0x3F, 0x3F},
        {"not shown: nothing to vanish", 0x1D, 0x1D, 0x3F, 0x1D},
    };
    for (const auto& c : cases) {
        PendingReset();
        frames = 0;
        Masks(c.present, c.shown, c.mayVanish);
        BGfxRunMonsterVanish();
        EXPECT_EQ(B(kShown), c.shownAfter) << c.what;
        EXPECT_EQ(frames, 0) << c.what;
    }
}

TEST_F(MonsterVanish, FlagMaskPacksTheSlotFlags) {
    const uint8_t flags[] = {1, 0, 0, 1, 0, 1};
    for (uint32_t s = 0; s < 6; ++s) SetB(0x020080C8 + 2 * s, flags[s]);
    emu::Put<16>(emu::kA, 0xAB00);
    BGfxMonsterFlagMask();
    EXPECT_EQ(emu::Get<8>(emu::kA), 0x29u);
    EXPECT_EQ(B(0x02000024), 0x29);
    EXPECT_EQ(emu::Get<16>(emu::kX), 12u);
}

}  // namespace screen_data_vanish_test
