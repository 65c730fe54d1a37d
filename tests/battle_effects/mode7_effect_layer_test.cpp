// The mode-7 effect layer: video memory saved once, the image blanked, BG1 off the main
// screen, the identity matrix, the data bank kept; and the picture load's bookkeeping.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/effect_slots_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"

namespace mode7_effect_layer_test {

constexpr uint32_t kImage = 0x0201C400, kImageWords = 4096;
constexpr uint32_t kMatrix = 0x0200E999;  // six words
constexpr uint32_t kMain = 0x02008961;
constexpr uint32_t kBgTiles = 0x06001000, kSavedBgTiles = 0x0202B900;
constexpr uint32_t kObjectTiles = 0x06010000, kSavedObjectTiles = 0x0202D900;

// The record of what has been saved is a global of the program, so the fixture puts it back after
// each test. Clearing tilesSaved makes the first set-up call in a test the one that saves video
// memory.
class Mode7EffectLayer : public effect_slots_fixture::EffectSlotsTest {
protected:
    void SetUp() override {
        EffectSlotsTest::SetUp();
        savedVideo_ = BattleVideoState;
        BattleVideoState.tilesSaved = 0;
    }
    void TearDown() override {
        BattleVideoState = savedVideo_;
        EffectSlotsTest::TearDown();
    }
    static std::vector<uint16_t> Matrix() {
        std::vector<uint16_t> out;
        for (uint32_t i = 0; i < 6; ++i) out.push_back(W(kMatrix + 2 * i));
        return out;
    }
    static bool ImageBlank() {
        for (uint32_t w = 0; w < kImageWords; ++w)
            if (W(kImage + 2 * w) != 0x003F) return false;
        return true;
    }

private:
    BattleVideoStateRecord savedVideo_{};
};

TEST_F(Mode7EffectLayer, SetUpSavesOnceBlanksAndResetsTheMatrix) {
    const std::vector<uint16_t> identity = {0x0100, 0, 0, 0x0100, 0, 0};
    // The fill begins one word before the image and ends one word after it: 2 x 4096 + 4 bytes
    // from kImage - 2. The two outer words must still read 0x5A5A afterwards, which catches a
    // blanking loop that starts early or runs one word too far.
    Fill(kImage - 2, 2 * kImageWords + 4, 0x5A);
    // Twelve different bytes, none of them zero, so a matrix word that the set-up leaves alone
    // can't pass for an identity value.
    for (uint32_t i = 0; i < 12; ++i) SetB(kMatrix + i, 0x70 + i);
    Fill(kBgTiles, 4096, 0xB1);
    Fill(kObjectTiles, 1024, 0xB2);
    SetB(kMain, 0x17);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    // Together with the data bank set above, this checks that the routine leaves the emulated
    // registers balanced for its caller.
    const uint32_t stack = EmuStackPointer;
    BGfxSetUpMode7Layer();
    EXPECT_TRUE(ImageBlank());
    EXPECT_EQ(W(kImage - 2), 0x5A5A);
    EXPECT_EQ(W(kImage + 2 * kImageWords), 0x5A5A);
    EXPECT_EQ(Matrix(), identity);
    // Only bit 0, BG1, goes: 0x17 becomes 0x16. The second call below starts from 0x13 and must
    // give 0x12, so storing a fixed value would fail.
    EXPECT_EQ(B(kMain), 0x16);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(Bytes(kSavedBgTiles, 4096), std::vector<uint8_t>(4096, 0xB1));
    EXPECT_EQ(Bytes(kSavedObjectTiles, 1024), std::vector<uint8_t>(1024, 0xB2));

    // Again before the blocks are copied back: no second save, but blanked and reset again.
    Fill(kBgTiles, 4096, 0xC1);
    Fill(kImage, 64, 0x11);
    SetW(kMatrix + 2, 0x1234);
    SetB(kMain, 0x13);
    BGfxSetUpMode7Layer();
    // Video memory now holds 0xC1, so a second save would show up here as 0xC1 and the original
    // tiles would be lost.
    EXPECT_EQ(Bytes(kSavedBgTiles, 4096), std::vector<uint8_t>(4096, 0xB1));
    EXPECT_TRUE(ImageBlank());
    EXPECT_EQ(Matrix(), identity);
    EXPECT_EQ(B(kMain), 0x12);
}

// Only the bytes kept beside the picture are checked, not its pixels. Each starts at a value other
// than the expected one, so a byte that is never written fails.
TEST_F(Mode7EffectLayer, ThePictureLoadMarksTheRadiusAndCountsItself) {
    SetB(0x0200E9C5, 0x40);
    SetB(0x0200E9C3, 0x02);
    SetB(0x02007AE1, 6), SetB(0x02007AE2, 6);
    emu::Put<16>(emu::kX, 0x0800);
    emu::Put<16>(emu::kY, 0);
    BGfxLoadMode7EffectPicture();
    EXPECT_EQ(B(0x0200E9C5), 0xFF);
    EXPECT_EQ(B(0x0200E9C3), 0x03);
    EXPECT_EQ(B(0x02007AE1), 2);
    EXPECT_EQ(B(0x02007AE2), 2);
}

}  // namespace mode7_effect_layer_test
