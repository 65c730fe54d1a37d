// The monster picture drop: the whole effect's frames and state, and one-row fixtures of
// its masked move, its layer shift and its scroll step.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/screen_setup_fixture.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace picture_drop_test {

// Tests an effect that takes bits out of a picture by masks, moves them into a second layer and
// lowers that layer pixel row by pixel row, with scrolling on the way and a dimmed screen at the
// end. Two tests play the whole effect and check its frame count and the state it leaves; the
// others prepare work RAM and registers by hand and call one step each. Steps receive and return
// values in the emulated CPU registers, so A, X and Y are checked too.
constexpr uint32_t kPicture = 0x0200AE14;
constexpr uint32_t kLayer = 0x0201C400;
// These 0x800 bytes end exactly where kLayer begins, so a step that read above the layer would
// read here.
constexpr uint32_t kBlankRows = 0x0201BC00;
constexpr uint32_t kBrightness = 0x0200E9CE;
constexpr uint32_t kPassCounter = 0x0200ECC1;

constexpr uint8_t kMaskTable[64] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0x7F, 0xFF, 0xFB, 0xFF, 0xEF, 0xFF, 0xDF, 0xFF, 0xFD, 0xFF, 0xF7, 0xFF, 0xFE, 0xFF, 0xBF, 0xFF,
    0xFF, 0xFD, 0xFF, 0xEF, 0xFF, 0xF7, 0xFF, 0xBF, 0xFF, 0xFE, 0xFF, 0x7F, 0xFF, 0xDF, 0xFF, 0xFB,
    0x7F, 0xFF, 0xFB, 0xFF, 0xEF, 0xFF, 0xDF, 0xFF, 0xFD, 0xFF, 0xF7, 0xFF, 0xFE, 0xFF, 0xBF, 0xFF};
// Words are stored low byte first. The table holds 32 of them, so n must stay below 32; the
// largest used is 23 + 7 = 30.
uint16_t MaskWord(uint32_t n) { return kMaskTable[2 * n] | kMaskTable[2 * n + 1] << 8; }

class PictureDropTest : public screen_setup_fixture::ScreenSetUpTest {
protected:
    static uint32_t A() { return emu::Get<16>(emu::kA); }
    static uint32_t X() { return emu::Get<16>(emu::kX); }
    static uint32_t Y() { return emu::Get<16>(emu::kY); }
};

TEST_F(PictureDropTest, WholeEffectTakesItsFramesAndLeavesTheScreenDark) {
    // Starting from all ones leaves each picture word equal to the AND of the masks applied to it,
    // which the loop further down works out.
    Fill(kPicture, 0x2000, 0xFF);
    SetB(kBrightness, 3);
    SetW(0x020080A3, 0x0040);
    SetB(0x02007ED4, 0x12);
    // With the line before, the first and last byte of a 32-byte colour row; both should turn up
    // 0xA0 lower, at 0x02007E34 and 0x02007E53.
    SetB(0x02007EF3, 0x34);
    for (uint32_t i = 0; i < 40; ++i) SetB(0x020079F2 + i, 0x40 + i);  // a figure order to take
    // Work RAM at the frame that sends the tile map's first piece.
    snapshot.clear();
    framesAtSnapshot = -1;
    insideFrame = [] {
        // 0xB000 is the map's first word, so finding it in video memory tells that the first piece
        // has gone out.
        if (VramWord(0x4000) == 0xB000) Snapshot();
    };
    BGfxPlayPictureDrop();
    // The last term is the dimming, 16 frames for each of the 3 brightness levels set above; the
    // dark-screen test has the same sum without it.
    EXPECT_EQ(frames, 1 + 4 + 8 + 360 + 128 + 3 * 16);  // the tile map sent in four pieces
    EXPECT_EQ(X(), 0x016Du);

    // The layer's tile map as it was sent to VRAM word 0x4000, 0x1000 bytes: a 16 x 16 block
    // of tiles from 0xB000.
    ASSERT_FALSE(snapshot.empty());
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t col = 0; col < 32; ++col) {
            // Row 2, column 3 gives 0xB000 + 35 = 0xB023. Cells outside the block repeat its first
            // tile.
            const uint16_t expected = row < 16 && col < 16 ? 0xB000 + 16 * row + col : 0xB000;
            ASSERT_EQ(VramWord(0x4000 + 32 * row + col), expected) << row << ", " << col;
        }
    EXPECT_EQ(VramWord(0x4800), 0) << "nothing past the block";

    // Every entry made its 24 steps: each picture word keeps the bits no mask cleared.
    for (uint32_t k = 0; k < 16; ++k) {
        EXPECT_EQ(B(0x0200EC91 + k), 0) << k;
        EXPECT_EQ(B(0x0200ECA1 + k), 24) << k;
    }
    for (uint32_t j = 0; j < 8; ++j) {
        uint16_t kept = 0xFFFF;
        // Step s masks pixel row j with word s + j, so each row runs one word ahead of the row
        // above it. The two words 16 bytes apart in a tile take the same mask.
        for (uint32_t s = 0; s < 24; ++s) kept &= MaskWord(s + j);
        for (uint32_t tile = 0; tile < 256; ++tile) {
            ASSERT_EQ(W(kPicture + 32 * tile + 2 * j), kept) << tile << " row " << j;
            ASSERT_EQ(W(kPicture + 32 * tile + 16 + 2 * j), kept) << tile << " row " << j;
        }
    }

    EXPECT_EQ(W(kPassCounter), 90);
    EXPECT_EQ(B(kBrightness), 0);
    EXPECT_EQ(B(0x0200E9C2), 0);
    // Passes 12 to 89 make the 78, and 117 is three quarters of 156, two calls a pass. The next
    // word, slot 0's vertical position, moves by the same amount the other way.
    EXPECT_EQ(W(0x02006489), 0xFFE0 - 117);  // 78 passes of scroll steps, three in four
    EXPECT_EQ(W(0x020080A3), 0x0040 + 117);
    EXPECT_EQ(W(0x02006487), 0xFFF0);
    EXPECT_EQ(W(0x02007AE9), 0xFFF0);
    EXPECT_EQ(W(0x02007AEB), 0xFFF0);
    EXPECT_EQ(B(0x02008961), 0x17);
    EXPECT_EQ(B(0x02008945), 0x42);
    EXPECT_EQ(B(0x02008951), 0x10);
    EXPECT_EQ(B(0x0200009A), 1);
    EXPECT_EQ(B(0x0200625E), 1);
    // The figure order was marked waiting: the next frame's sprites took it over.
    EXPECT_EQ(B(0x02007ADF), 0);
    for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(B(0x02007A1A + i), 0x40 + i) << i;
    EXPECT_EQ(Bytes(0x02004001, 4), (std::vector<uint8_t>(4, 0xFF)));
    EXPECT_EQ(B(0x02007E34), 0x12);
    EXPECT_EQ(B(0x02007E53), 0x34);
}

TEST_F(PictureDropTest, AlreadyDarkScreenEndsAfterThePause) {
    SetB(0x02008943, 0xFF);
    BGfxPlayPictureDrop();
    EXPECT_EQ(frames, 1 + 4 + 8 + 360 + 128);  // the tile map sent in four pieces
    // From 0xFF to 0xAF, bits 4 and 6 are cleared and the others stand.
    EXPECT_EQ(B(0x02008943), 0xAF);
}

TEST_F(PictureDropTest, MaskedMoveTakesTheClearedBitsIntoTheLayer) {
    for (uint32_t i = 0; i < 0x200; ++i) {
        SetB(kPicture + i, static_cast<uint8_t>(0xA5 ^ i));
        SetB(kLayer + i, static_cast<uint8_t>(i * 7));
    }
    // 0xFFFF moves nothing and 0x0000 moves a whole word. Word 3 of the picture is 0xA2A3 and
    // falls to 0 under mask 0, while the layer's 0x312A becomes 0x312A | 0xA2A3 = 0xB3AB: moved
    // bits are added to what the layer holds.
    const uint16_t masks[8] = {0xFFFF, 0x7FFF, 0xFFFB, 0x0000, 0x00FF, 0xFF00, 0x1234, 0xEDCB};
    for (uint32_t j = 0; j < 8; ++j) SetW(0x0200ECB1 + 2 * j, masks[j]);
    SetW(0x02000010, kPicture & 0xFFFF);
    SetW(0x02000012, kLayer & 0xFFFF);
    // The bank that goes with the layer's 16-bit pointer; both pointers carry just the low half of
    // an address.
    SetB(0x02000014, 0x7F);
    emu::Put<16>(emu::kX, 5);
    BGfxMoveMaskedTileRow();
    // 256 words are 0x200 bytes, one row of 16 tiles at 32 bytes each; the 8 masks repeat for
    // every half tile.
    for (uint32_t w = 0; w < 256; ++w) {
        const uint16_t m = masks[w % 8];
        const uint16_t picture = static_cast<uint16_t>(((0xA5 ^ 2 * w) & 0xFF) | ((0xA5 ^ (2 * w + 1)) & 0xFF) << 8);
        const uint16_t layer = static_cast<uint16_t>(((2 * w) * 7 & 0xFF) | ((2 * w + 1) * 7 & 0xFF) << 8);
        ASSERT_EQ(W(kPicture + 2 * w), picture & m) << w;
        ASSERT_EQ(W(kLayer + 2 * w), (picture & ~m & 0xFFFF) | layer) << w;
    }
    EXPECT_EQ(B(kPicture + 0x200), 0);  // one row only
    EXPECT_EQ(X(), 5u);
    EXPECT_EQ(A(), 0u);
    EXPECT_EQ(Y(), 0x200u);
}

TEST_F(PictureDropTest, LayerShiftMovesEveryColumnDownOnePixelRow) {
    auto value = [](uint32_t tile, uint32_t word) { return static_cast<uint16_t>(tile * 37 + word * 1009 + 1); };
    for (uint32_t t = 0; t < 256; ++t)
        for (uint32_t w = 0; w < 16; ++w) SetW(kLayer + 32 * t + 2 * w, value(t, w));
    // A shift that fetched the top tiles' new row from above the layer would bring in this fill
    // instead of the zeros expected below.
    Fill(kBlankRows, 0x800, 0x5A);
    emu::Put<16>(emu::kA, 0x1234);
    BGfxShiftDropLayerDown();
    for (uint32_t t = 0; t < 256; ++t) {
        const bool top = t < 16;
        for (uint32_t w = 0; w < 16; ++w) {
            uint16_t expected;
            // Words 0 and 8 hold a tile's top pixel row in its two halves, and take the bottom row
            // of the tile 16 places back, the one directly above. Tile 20's word 8 gets tile 4's
            // word 15: 148 + 15135 + 1 = 15284.
            if (w == 0 || w == 8)
                expected = top ? 0 : value(t - 16, w + 7);
            else
                expected = value(t, w - 1);
            ASSERT_EQ(W(kLayer + 32 * t + 2 * w), expected) << "tile " << t << " word " << w;
        }
    }
    for (uint32_t i = 0; i < 0x800; ++i) ASSERT_EQ(B(kBlankRows + i), 0x5A) << i;
    EXPECT_EQ(A(), 0u);
    EXPECT_EQ(X(), 0u);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
}

TEST_F(PictureDropTest, ScrollStepsFromPassTwelveThreeCallsInFour) {
    // One pass too early: the scroll, A and the counter at 0x0200ECC3 stay as they are, and X is
    // left with the pass number.
    SetW(kPassCounter, 11);
    SetB(0x0200ECC3, 1);
    SetW(0x02006489, 0xFFE0);
    emu::Put<16>(emu::kA, 0x5555);
    BGfxStepPictureDropScroll();
    EXPECT_EQ(A(), 0x5555u);
    EXPECT_EQ(X(), 11u);
    EXPECT_EQ(B(0x0200ECC3), 1);

    SetW(kPassCounter, 12);
    std::vector<uint16_t> offsets;
    for (int call = 0; call < 9; ++call) {
        BGfxStepPictureDropScroll();
        offsets.push_back(W(0x02006489));
        // The counter at 0x0200ECC3 began at 1, so call 0 and each fourth call after it make no
        // step and leave 4 in A. Nine calls thus give six steps, from 0xFFE0 to 0xFFDA.
        if (call == 0 || call == 4 || call == 8) EXPECT_EQ(emu::Get<8>(emu::kA), 4u) << call;
        else EXPECT_EQ(A(), 0u) << call;
    }
    EXPECT_EQ(offsets, (std::vector<uint16_t>{0xFFE0, 0xFFDF, 0xFFDE, 0xFFDD, 0xFFDD, 0xFFDC, 0xFFDB, 0xFFDA, 0xFFDA}));
    EXPECT_EQ(W(0x020080A3), 6);
}

TEST_F(PictureDropTest, WaitBattleFramesCountsZeroAs256) {
    emu::Put<16>(emu::kA, 0x1203);
    BGfxWaitBattleFrames();
    EXPECT_EQ(frames, 3);
    // The count is A's low byte, which ends at 0 while the high byte 0x12 survives. A count of 0
    // is lowered before it is tested, wraps to 255 and so lasts 256 frames.
    EXPECT_EQ(A(), 0x1200u);
    emu::Put<16>(emu::kA, 0);
    BGfxWaitBattleFrames();
    EXPECT_EQ(frames, 3 + 256);
}

}  // namespace picture_drop_test
