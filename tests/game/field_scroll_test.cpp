// Layer scrolling with its tile crossings, the screen shake and the map sprites.
#include <gtest/gtest.h>

#include "field_rules_support.h"
#include "game/field/field_game.h"
#include "native/random_table.h"
#include "render/screen_offsets.h"

namespace field_scroll_test {

namespace {

using ScrollTest = FieldRulesTest;

// Each field is a work RAM address, not a value. The two speed words `base` and `extra` are added
// together, `position` is a 32-bit long, `counter` and `flag` are single bytes.
struct Channel {
    uint32_t base, extra, position, counter, flag;
};
// The flag addresses run swapped within each pair: channel 0 uses ...586 and channel 1 uses
// ...585, while speeds, positions and counters rise in step. Keep that order when editing the
// table.
constexpr Channel kChannels[6] = {
    {0x02000073, 0x02000547, 0x0200005B, 0x02000541, 0x02000586},
    {0x02000075, 0x02000549, 0x0200005F, 0x02000542, 0x02000585},
    {0x02000077, 0x0200054B, 0x02000063, 0x02000543, 0x02000588},
    {0x02000079, 0x0200054D, 0x02000067, 0x02000544, 0x02000587},
    {0x0200007B, 0x0200054F, 0x0200006B, 0x02000545, 0x0200058A},
    {0x0200007D, 0x02000551, 0x0200006F, 0x02000546, 0x02000589},
};

// A tile is 0x1000 position units. The speed is base plus extra, wrapped to 16 bits and taken as
// signed: 0xFFF0 is -16, so 0x00010000 becomes 0x0000FFF0 and leaves its tile backwards. Landing
// exactly on a tile's start counts as a crossing going forward (0x10F00 + 0x100 = 0x11000) but not
// going back (0x10FFF - 0xFFF = 0x10000).
TEST_F(ScrollTest, EachChannelCountsItsOwnTileCrossings) {
    struct Case {
        const char* what;
        uint16_t base, extra;
        uint32_t position, expected;
        uint8_t counter, flag;
    } const cases[] = {
        {"back across a boundary", 0xFFF0, 0, 0x00010000, 0x0000FFF0, 3, 1},
        {"back inside the tile", 0xFFF0, 0, 0x00010020, 0x00010010, 4, 0},
        {"back to the start of the tile", 0x0000, 0xF001, 0x00010FFF, 0x00010000, 4, 0},
        {"forward inside the tile", 0x0100, 0, 0x00010000, 0x00010100, 4, 0},
        {"forward onto the next tile", 0x0080, 0x0080, 0x00010F00, 0x00011000, 5, 1},
        {"forward, base and extra summed", 0x0010, 0x0FF0, 0x00010000, 0x00011000, 5, 1},
        {"speeds that cancel", 0x0100, 0xFF00, 0x00010000, 0x00010000, 4, 0},
        {"a 32-bit carry", 0x0100, 0, 0x00FFFF00, 0x01000000, 5, 1},
    };
    for (uint32_t k = 0; k < 6; ++k) {
        const Channel& ch = kChannels[k];
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "channel " << k << ": " << c.what);
            // Clearing the block zeroes the speeds of the other five channels, so they stand still
            // and their flags must stay 0.
            std::memset(EmuMemory::WorkRam(), 0, 0x600);
            SetW(ch.base, c.base);
            SetW(ch.extra, c.extra);
            EmuMapWrite32(ch.position, c.position);
            // Starting from 4 tells the directions apart: a crossing back leaves 3, one forward
            // leaves 5.
            SetB(ch.counter, 4);
            // A nonzero A beforehand shows that the 0 checked below comes from the routine.
            EmuSetA(0x7777);
            FldUpdateLayerScroll();
            EXPECT_EQ(EmuMapRead32(ch.position), c.expected);
            EXPECT_EQ(B(ch.counter), c.counter);
            // Looks at all six flags, so a crossing reported in the neighbour's flag of a swapped
            // pair is caught too.
            for (const Channel& other : kChannels) EXPECT_EQ(B(other.flag), &other == &ch ? c.flag : 0);
            EXPECT_EQ(EmuGetA(), 0);
        }
    }
}

// At 0x0100 a frame, 16 frames make the 0x1000 of one tile, so frames 16 and 32 cross.
TEST_F(ScrollTest, ASixteenthOfATilePerFrameCrossesOnTheSixteenthFrame) {
    SetW(0x02000073, 0x0100);
    EmuMapWrite32(0x0200005B, 0x00020000);
    for (int frame = 1; frame <= 32; ++frame) {
        // The flag is cleared by hand before each update, so a 1 can come only from the current
        // frame.
        SetB(0x02000586, 0);
        FldUpdateLayerScroll();
        EXPECT_EQ(B(0x02000586), frame % 16 == 0 ? 1 : 0) << frame;
    }
    EXPECT_EQ(B(0x02000541), 2);
}

class ShakeTest : public FieldRulesTest {
protected:
    // The offsets are created after the base fixture is up, and TearDown destroys them before the
    // base goes down.
    void SetUp() override {
        FieldRulesTest::SetUp();
        GfxCreateScreenOffsets();
    }
    void TearDown() override {
        GfxDestroyScreenOffsets();
        FieldRulesTest::TearDown();
    }
    // One field frame of the shake, then the frame counter moves on.
    static void Frame() {
        FldUpdateScreenShake();
        // The shake reads the parity of this counter, so a frame that did not advance it would
        // repeat the same half of the jolt.
        SetB(0x02000046, B(0x02000046) + 1);
    }
};

// In the control byte, bits 0-1 are the intensity, bits 2-3 the randomness and bits 4-7 choose
// what shakes. Intensity 3 starts at 12. Even frames show the amplitude, odd frames show 0 and cut
// it to three quarters rounded down: 12, 9, 6 (from 6.75), 4 (from 4.5), 3, 2, 1, 0.
TEST_F(ShakeTest, OneJoltDecaysByAQuarterOnOddFrames) {
    SetB(0x0200074A, 0x13);  // intensity 3, one jolt, layer 1
    std::vector<int> shown, amplitudes;
    for (int frame = 0; frame < 16; ++frame) {
        Frame();
        if (frame % 2 == 0) shown.push_back(GfxGetScreenOffsetY(0));
        else EXPECT_EQ(GfxGetScreenOffsetY(0), 0) << frame;
        if (frame % 2 == 1) amplitudes.push_back(B(0x0200074B));
        EXPECT_EQ(GfxGetScreenOffsetY(1), 0);
        EXPECT_EQ(GfxGetScreenOffsetY(2), 0);
        EXPECT_EQ(GfxGetScreenOffsetX(0), 0);
    }
    EXPECT_EQ(shown, (std::vector<int>{12, 9, 6, 4, 3, 2, 1, 0}));
    EXPECT_EQ(amplitudes, (std::vector<int>{9, 6, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(B(0x0200074A), 0x10);  // the intensity cleared by the jolt
}

// The high four bits stand for layers 1 to 3 and the sprites, from bit 4 up: 0x22 moves layer 2
// alone, 0xF2 moves all four. Intensity 2 gives an amplitude of 6.
TEST_F(ShakeTest, LayerBitsChooseTheShakenLayersAndTheSpriteOffset) {
    struct Case {
        uint8_t control;
        int layer1, layer2, layer3, sprites;
    } const cases[] = {{0x02, 0, 0, 0, 0}, {0x22, 0, 6, 0, 0}, {0x42, 0, 0, 6, 0}, {0x82, 0, 0, 0, 6}, {0xF2, 6, 6, 6, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.control});
        SetB(0x0200074A, c.control);
        // Both bytes of each offset word start nonzero, so a byte the routine fails to clear shows
        // up in the checks.
        for (uint32_t w : {0x0200074Cu, 0x0200074Eu, 0x02000750u, 0x0200007Fu}) SetW(w, 0x0505);
        SetB(0x02000046, 1);
        FldUpdateScreenShake();  // an odd frame clears every offset
        for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(GfxGetScreenOffsetY(layer), 0);
        SetB(0x02000046, 2);
        // The odd frame before this one has not worn the jolt down: the full 6 still shows.
        FldUpdateScreenShake();
        EXPECT_EQ(GfxGetScreenOffsetY(0), c.layer1);
        EXPECT_EQ(GfxGetScreenOffsetY(1), c.layer2);
        EXPECT_EQ(GfxGetScreenOffsetY(2), c.layer3);
        for (int layer = 0; layer < 3; ++layer) EXPECT_EQ(GfxGetScreenOffsetX(layer), 0);
        EXPECT_EQ(W(0x0200007F), c.sprites);
    }
    // On an even frame only the high bytes clear: an unshaken layer keeps its low byte.
    for (uint32_t w : {0x0200074Cu, 0x0200074Eu, 0x02000750u, 0x0200007Fu}) SetW(w, 0x0505);
    // Layer 1 alone is chosen. Its low byte becomes 6, while the other words go from 0x0505 to
    // 0x0005.
    SetB(0x0200074A, 0x12);
    FldUpdateScreenShake();
    EXPECT_EQ(GfxGetScreenOffsetY(0), 6);
    EXPECT_EQ(GfxGetScreenOffsetY(1), 5);
    EXPECT_EQ(GfxGetScreenOffsetX(1), 0);
    EXPECT_EQ(W(0x0200007F), 0x0005);
}

TEST_F(ShakeTest, RandomShakesDrawNewAmplitudes) {
    // Randomness 1 (mask 3), intensity 3 (mask 12): a first draw with its low two bits clear
    // lets a second draw choose the amplitude.
    uint8_t pass = 0, fail = 0;
    // The routine advances its table index before reading, so the index to plant is one less than
    // the entry wanted. The second draw wraps from 255 to 0.
    for (int i = 1; i < 256; ++i) {
        if ((RandomTable[i] & 3) == 0 && (RandomTable[(i + 1) & 0xFF] & 12) != 0 && pass == 0) pass = static_cast<uint8_t>(i - 1);
        if ((RandomTable[i] & 3) != 0 && fail == 0) fail = static_cast<uint8_t>(i - 1);
    }
    SetB(0x0200074A, 0x17);
    // The mask 12 can never yield 1, so an amplitude still at 1 means that no new one was drawn.
    SetB(0x0200074B, 1);
    SetB(0x02001F6D, pass);
    FldUpdateScreenShake();
    // Two draws move the index by two; the failing case further down stops after one.
    EXPECT_EQ(B(0x02001F6D), static_cast<uint8_t>(pass + 2));
    EXPECT_EQ(B(0x0200074B), RandomTable[(pass + 2) & 0xFF] & 12);
    EXPECT_EQ(B(0x0200074A), 0x17);  // a random shake keeps its intensity

    SetB(0x0200074B, 1);
    SetB(0x02001F6D, fail);
    FldUpdateScreenShake();
    EXPECT_EQ(B(0x02001F6D), static_cast<uint8_t>(fail + 1));
    EXPECT_EQ(B(0x0200074B), 1);
    EXPECT_EQ(GfxGetScreenOffsetY(0), 1);
}

using MapSpriteTest = FieldRulesTest;

// Each map entry packs x, y, tile and attribute from the low byte up. Entry n goes to sprite slot
// 56 + n or 104 + n, and the other slot of the pair gets just y = 0xEF. Of the entries here, the
// one whose attribute has bit 0 set takes the upper slot.
TEST_F(MapSpriteTest, SpritesGoToTheirSlotPairAndMoveWithTheScroll) {
    constexpr uint32_t kSprites = 0x02000300;
    // The marker fills all 128 four-byte slots, so an untouched slot or byte can be recognised.
    for (uint32_t i = 0; i < 128 * 4; ++i) SetB(kSprites + i, 0x5A);
    // This is the second byte of the first channel's position. With 0x1000 units to a tile, its
    // low four bits are the pixel within the tile.
    SetB(0x0200005C, 0x23);  // x: 3 pixels into the tile
    SetB(0x02000060, 0x45);  // y: 5 pixels into the tile
    // The low byte 2 is taken off y; the high byte 7 enters none of the expected values.
    SetW(0x0200007F, 0x0702);
    // Entry 0 has no tile; entry 1 the upper group; entry 2 the lower one.
    EmuMapWrite32(0x02000763, 0x31004030);
    EmuMapWrite32(0x02000767, 0x31224030);
    EmuMapWrite32(0x0200076B, 0xF2238010);
    FldPlaceMapSprites();
    EXPECT_EQ(EmuMapRead32(kSprites + 4 * 56), 0x5A5A5A5Au);
    EXPECT_EQ(EmuMapRead32(kSprites + 4 * 104), 0x5A5A5A5Au);
    EXPECT_EQ(EmuMapRead32(kSprites + 4 * 105), 0x0022392Du);  // {0x30 - 3, 0x40 - 5 - 2, 0x22, 0x31 & 0xCE}
    EXPECT_EQ(B(kSprites + 4 * 57 + 1), 0xEF);
    EXPECT_EQ(B(kSprites + 4 * 57), 0x5A);
    EXPECT_EQ(EmuMapRead32(kSprites + 4 * 58), 0xC223790Du);  // {0x10 - 3, 0x80 - 5 - 2, 0x23, 0xF2 & 0xCE}
    EXPECT_EQ(B(kSprites + 4 * 106 + 1), 0xEF);
    EXPECT_EQ(EmuMapRead32(kSprites + 4 * 59), 0x5A5A5A5Au);
}

// At pixel 0 of a tile the fine scroll counts as 16 when the layer moves forward by a whole pixel
// (0x0100) or more a frame: x 0x80 becomes 0x70. Slower speeds such as 0x0080, a standstill and
// backward speeds such as 0x8100 give 0. Other pixels are used as they are.
TEST_F(MapSpriteTest, ForwardScrollCountsATileBoundaryAsSixteen) {
    struct Case {
        uint8_t pixel;
        uint16_t speed;
        uint8_t fine;
    } const cases[] = {{0x20, 0x0100, 16}, {0x20, 0x7F00, 16}, {0x20, 0x0080, 0}, {0x20, 0x8100, 0},
                       {0x20, 0x0000, 0},  {0x25, 0x0100, 5},  {0x25, 0x0000, 5}, {0x2F, 0x0200, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.pixel} << " at speed " << c.speed);
        EmuMapWrite32(0x02000763, 0x00014080);
        // One axis is tried at a time with the other at pixel 0 and speed 0, so a mix-up of the
        // two shows in the unmoved coordinate.
        for (bool vertical : {false, true}) {
            SetB(0x0200005C, vertical ? 0 : c.pixel);
            SetB(0x02000060, vertical ? c.pixel : 0);
            SetW(0x02000073, vertical ? 0 : c.speed);
            SetW(0x02000075, vertical ? c.speed : 0);
            FldPlaceMapSprites();
            EXPECT_EQ(B(0x02000300 + 4 * 56), vertical ? 0x80 : 0x80 - c.fine);
            EXPECT_EQ(B(0x02000300 + 4 * 56 + 1), vertical ? 0x40 - c.fine : 0x40);
        }
    }
}

}  // namespace

}  // namespace field_scroll_test
