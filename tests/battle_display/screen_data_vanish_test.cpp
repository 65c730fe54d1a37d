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

// What the vanish shows in the first battle frame after its sound is requested: the display
// bytes of the six slots, the request, the figure tables and colour 2 of its palette row.
struct AtSound {
    std::vector<uint8_t> flags;
    uint8_t effect = 0, parameter = 0, count = 0, tablesMode = 0xEE;
    uint16_t tablesValue = 0xEEEE, colour2 = 0;
    std::vector<uint16_t> row;  // the vanishing row's 16 colours
};
AtSound g_atSound;
// Colour 2 of the vanishing row in every battle frame.
std::vector<uint16_t> g_colour2;
void WatchFrame() {
    g_colour2.push_back(EmuMapRead16(kRow11 + 4));
    if (!g_atSound.flags.empty() || EmuMapRead8(0x0200E9BD) != 0x18) return;
    for (uint32_t a = 0x020080AF; a <= 0x020080BA; ++a) g_atSound.flags.push_back(EmuMapRead8(a));
    g_atSound.effect = EmuMapRead8(0x0200E9BE);
    g_atSound.parameter = EmuMapRead8(0x0200E9BF);
    g_atSound.count = EmuMapRead8(0x0200E9C1);
    g_atSound.tablesMode = EmuMapRead8(0x02008962);
    g_atSound.tablesValue = EmuMapRead16(0x02008969);
    g_atSound.colour2 = EmuMapRead16(kRow11 + 4);
    for (uint32_t i = 0; i < 16; ++i) g_atSound.row.push_back(EmuMapRead16(kRow11 + 2 * i));
}

class MonsterVanish : public frame_loop_harness::FrameLoopTest {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        g_atSound = {};
        g_colour2.clear();
        insideFrame = WatchFrame;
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
    ASSERT_EQ(g_atSound.flags.size(), 12u);
    EXPECT_EQ(g_atSound.flags[2], 0xF7) << "slot 1: palette 3, priority 3, outer bits kept";
    EXPECT_EQ(g_atSound.flags[3], 1);
    EXPECT_EQ(g_atSound.flags[0], 0xC9) << "slot 0 stays";
    EXPECT_EQ(g_atSound.effect, 0x2D);
    EXPECT_EQ(g_atSound.parameter, 0x21) << "slot 1's x low byte";
    EXPECT_EQ(g_atSound.count, 1) << "one request";
    EXPECT_EQ(g_atSound.tablesMode, 0x10);
    EXPECT_EQ(g_atSound.tablesValue, 0x0202);
    EXPECT_EQ(g_atSound.colour2, 0x7C1F) << "not greyed in a battle in colour";
    // The row the ramp starts from.
    EXPECT_EQ(g_atSound.row, (std::vector<uint16_t>{0x318C, 0x0401, 0x7C1F, 0x741D, 0x6419, 0x5C17, 0x5415, 0x4C13,
                                                     0x4411, 0x3C0F, 0x340D, 0x2C0B, 0x2409, 0x1C07, 0x1405, 0x0C03}));
    // One frame before the ramp, one per darkening step, two after it, two for each of the
    // text buffer's uploads (blanked to VRAM word 0, then blanked again to 0x6000).
    EXPECT_EQ(frames, 1 + 32 + 2 + 2 + 2);
    EXPECT_EQ(Bytes(0x06000000 + 2 * 0x6000, 0x4C0), Bytes(0x0200A954, 0x4C0));
    // Each frame of the ramp one step darker: red and blue 31 of colour 2 down to 0.
    size_t ramp = 0;
    while (ramp < g_colour2.size() && g_colour2[ramp] != 0x7C1F) ++ramp;
    ASSERT_GE(g_colour2.size(), ramp + 32);
    for (uint16_t k = 0; k < 32; ++k) EXPECT_EQ(g_colour2[ramp + k], (31 - k) * 0x0401) << k;
    EXPECT_EQ(Bytes(kRow11, 32), std::vector<uint8_t>(32, 0)) << "the ramp ends black";
    EXPECT_EQ(B(kShown), 0x3D);
    EXPECT_EQ(B(0x02007B3A), 0);
    EXPECT_EQ(B(0x02008962), 0) << "the figure tables set back";
    EXPECT_EQ(W(0x02008969), 0);
    ExpectDisplayBytesOfEveryFrame();
}

TEST_F(MonsterVanish, TwoLeavingTogetherSoundAtTheLastOnesPlace) {
    Masks(0x2D, 0x3F, 0x3F);
    SetB(0x0200625D, 1);  // monochrome battle: the ramp is greyed
    BGfxRunMonsterVanish();
    ASSERT_EQ(g_atSound.flags.size(), 12u);
    EXPECT_EQ(g_atSound.flags[2], 0xF7);
    EXPECT_EQ(g_atSound.flags[8], 0xF7);
    EXPECT_EQ(g_atSound.effect, 0x2D);
    EXPECT_EQ(g_atSound.parameter, 0x54) << "slot 4's x low byte";
    EXPECT_EQ(g_atSound.colour2, 0x0294) << "the row greyed: (31 + 31) / 3 in red and green";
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
