// Graphics routines of the ending's scenes: the sine lookup, the 2-bit tile expansion,
// map runs and the streamed block, the sprite tile block and the block sources.
#include "game/ending/ending_scene_graphics.h"

#include <vector>

#include "bridges/screen_setup.h"
#include "ending_frame_driver.h"
#include "wram/ending.h"

namespace ending_scene_graphics_test {

namespace {

using namespace endframe;
using namespace wram::end;

using EndGraphicsTest = EndingFrameTest;

// The lookup index is the low byte alone, so 0x0140 reads the same entry as 0x0040, and 0xFF00
// reads entry 0. The lowest value, 0x8001, is -0x7FFF as a signed word, so both peaks have the
// same size.
TEST_F(EndGraphicsTest, SineTakesTheLowByteOfA) {
    const std::pair<uint32_t, uint32_t> cases[] = {{0x0040, 0x7FFF}, {0x00C0, 0x8001}, {0x0140, 0x7FFF}, {0xFF00, 0}};
    for (auto [in, out] : cases) {
        EmuSetA(in);
        EndSine();
        EXPECT_EQ(EmuGetA(), out) << std::hex << in;
    }
}

TEST_F(EndGraphicsTest, TwoBitTilesExpandToSixteenBytesAndSixteenZeros) {
    // The index list alternates 0 and 1, so even tiles must start at source byte 0x80 and odd ones
    // at 0x90, sixteen bytes further on.
    for (uint32_t n = 0; n < 64; ++n) RomImageSandbox::At(kEndTileIndexList + n) = n & 1;
    for (uint32_t i = 0; i < 32; ++i) W8(0x0200C000 + i, 0x80 + i);
    // The fill runs 16 bytes past the 64 * 32 = 0x800 bytes of output. The zero halves must
    // therefore be written, not left over, and 0x0200CC00 shows a write past the end.
    for (uint32_t i = 0x0200C400; i < 0x0200CC10; ++i) W8(i, 0xEE);
    SetDataBank(0x12);
    EndExpandTwoBitTiles();
    EXPECT_EQ(DataBank(), 0x12);
    for (uint32_t n = 0; n < 64; ++n) {
        const uint32_t tile = 0x0200C400 + 32 * n;
        for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(R8(tile + i), 0x80 + 16 * (n & 1) + i) << n << " " << i;
        for (uint32_t i = 16; i < 32; ++i) ASSERT_EQ(R8(tile + i), 0) << n << " " << i;
    }
    EXPECT_EQ(R8(0x0200CC00), 0xEE);
}

// One run of map entries: the offsets to fill, and the offset that Y must hold afterwards.
struct MapRun {
    uint32_t start, end;
    std::vector<uint32_t> written;  // offsets written, values counting from 0x0100
    uint32_t y;
};

TEST_F(EndGraphicsTest, MapRunsWriteWhileBelowTheirEnd) {
    // The end is exclusive and tested before each write, so an end at or below the start writes
    // nothing. With the odd end 0x15, offset 0x14 is still below it and gets its word, which
    // leaves Y at 0x16.
    const MapRun runs[] = {{0x10, 0x16, {0x10, 0x12, 0x14}, 0x16},
                        {0x10, 0x10, {}, 0x10},
                        {0x10, 0x08, {}, 0x10},
                        {0x10, 0x15, {0x10, 0x12, 0x14}, 0x16}};
    for (const MapRun& r : runs) {
        SCOPED_TRACE(testing::Message() << std::hex << r.start << "-" << r.end);
        for (uint32_t i = 0; i < 0x40; i += 2) W16(0x02005000 + i, 0xEEEE);
        W16(0x020000E0, 0x0100);
        // The word 0x5000 and the bank byte 0x7E form the map pointer, which lands on 0x02005000;
        // Y is the offset added to it.
        W16(0x020000EB, 0x5000);
        W8(0x020000ED, 0x7E);
        W16(0x020000E7, r.end);
        EmuSetY(r.start);
        EndFillMapRun();
        EXPECT_EQ(EmuGetY(), r.y);
        for (uint32_t i = 0; i < 0x40; i += 2) {
            uint32_t expected = 0xEEEE;
            for (uint32_t k = 0; k < r.written.size(); ++k)
                if (r.written[k] == i) expected = 0x0100 + k;
            EXPECT_EQ(R16(0x02005000 + i), expected) << std::hex << i;
        }
    }
}

TEST_F(EndGraphicsTest, TheStreamedBlockIsSixByTwoPriorityEntries) {
    for (uint32_t i = 0x580; i < 0x600; i += 2) W16(kEndStreamedMap + i, 0x1111);
    EndDrawStreamedBlock();
    for (uint32_t k = 0; k < 6; ++k) {
        EXPECT_EQ(R16(kEndStreamedMap + 0x5A0 + 2 * k), 0x8010 + k);
        EXPECT_EQ(R16(kEndStreamedMap + 0x5E0 + 2 * k), 0x8030 + k);
    }
    // These are the words just before and after each row of six. The rows lie 0x40 bytes apart,
    // which is 32 two-byte entries.
    for (uint32_t i : {0x59Eu, 0x5ACu, 0x5DEu, 0x5ECu}) EXPECT_EQ(R16(kEndStreamedMap + i), 0x1111) << std::hex << i;
}

TEST_F(EndGraphicsTest, TheSpriteTileBlockIsConvertedInPlaceForItsWriter) {
    for (uint32_t i = 0; i < 0x580; ++i) {
        W8(0x0200D7BA + i, i * 13 + 7);
        // A second copy of the same bytes goes through the converter directly and serves as the
        // expected result.
        W8(0x02005000 + i, i * 13 + 7);
    }
    W8(0x0200D7BA + 0x580, 0x99);
    EmuConvertPlanarTiles(0x02005000, 0x580);
    // Starting from 0xFFFF, the zero checked below can only come from the routine.
    W16(0x020000ED, 0xFFFF);
    EndLoadSpriteTileBlock();
    for (uint32_t i = 0; i < 0x580; ++i) ASSERT_EQ(R8(0x0200D7BA + i), R8(0x02005000 + i)) << i;
    EXPECT_EQ(R8(0x0200D7BA + 0x580), 0x99);
    EXPECT_EQ(R16(0x020000E7), 0xD7BA);
    EXPECT_EQ(R8(0x020000E9), 0x7E);
    EXPECT_EQ(R16(0x020000EB), 0x580);
    EXPECT_EQ(R16(0x020000ED), 0);
    EXPECT_EQ(EmuGetY(), 0x6C00);
    EndSetTileSourceC000();
    EXPECT_EQ(R16(0x020000E7), 0xC000);
    EXPECT_EQ(R8(0x020000E9), 0x7E);
}

TEST_F(EndGraphicsTest, EachBlockSetTakesItsSource) {
    const std::pair<void (*)(), uint32_t> sets[] = {
        {&EndDrawMode7BlocksA, 0x7EFC1A}, {&EndDrawMode7BlocksB, 0x7F041A}, {&EndDrawMode7BlocksC, 0x7F2CFA}};
    for (auto [routine, source] : sets) {
        routine();
        // The source is a 24-bit address, with the low word at F1 and the bank byte at F3: 0xFC1A
        // and 0x7E give 0x7EFC1A.
        EXPECT_EQ(R16(0x020000F1) | R8(0x020000F3) << 16, source);
    }
}

}  // namespace

}  // namespace ending_scene_graphics_test
