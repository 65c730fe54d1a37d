// The battle's tile, map and mode-7 loaders: blocks from the ROM image, relocated maps and
// packed graphics (with sources outside the image refused), tile rearrangements inside
// VRAM, map patches and the rotating background's 8-bit tiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "native/battle_video.h"
#include "support/lzss_encoder.h"
#include "support/memory_snapshot.h"

namespace battle_loaders_test {

namespace {

// Each test places known bytes in emulated memory, runs one or more of the battle's native loaders
// and reads the result back at fixed addresses. A loader gets its input from the eight-byte
// parameter block, from the X and Y registers, from an address argument or from fixed addresses.
// All of these are shared state, so the fixture snapshots the arena, the block and the video
// record before a test and puts them back afterwards. Several destinations are filled with a
// pattern first, so that a cleared byte, or one left alone, can be told from old contents.
constexpr uint32_t kMapBuffer = 0x0201C400, kMode7Tiles = 0x02033480;

class BattleLoadersTest : public ::testing::Test {
protected:
    // The CPU registers are reset here rather than saved, so a test that depends on X or Y must
    // set it itself.
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuMemorySize);
        std::memcpy(savedBlock_, EmuNativeParamBlock, sizeof savedBlock_);
        savedState_ = BattleVideoState;
        EmuResetCpuState();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        std::memcpy(EmuNativeParamBlock, savedBlock_, sizeof savedBlock_);
        BattleVideoState = savedState_;
    }
    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void Put(uint32_t at, const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) EmuMapWrite8(at + static_cast<uint32_t>(i), bytes[i]);
    }
    // Packs two 24-bit addresses low byte first: the destination in bytes 0-2, the source in bytes
    // 4-6 and the spare top byte in byte 7. SetBlock(0x7E4000, 0x000100, 0) gives 00 40 7E 00 00
    // 01 00 00.
    static void SetBlock(uint32_t destination, uint32_t source, uint8_t top) {
        const uint8_t block[8] = {uint8_t(destination), uint8_t(destination >> 8), uint8_t(destination >> 16), 0,
                                  uint8_t(source),      uint8_t(source >> 8),      uint8_t(source >> 16),      top};
        std::memcpy(EmuNativeParamBlock, block, sizeof block);
    }

    MemorySnapshot saved_;
    uint8_t savedBlock_[8] = {};
    BattleVideoStateRecord savedState_{};
};

TEST_F(BattleLoadersTest, Mode7PixelsBecomeColoursB0ToBF) {
    // A source byte holds two pixels, so 2016 bytes give 4032 pixels, which is 63 tiles of 64
    // bytes. The 64th tile has no source and must come out as zeros.
    std::vector<uint8_t> source(2016, 0x21);
    source[0] = 0xF0;  // left pixel 0: the pair stays clear
    source[1] = 0x0F;
    source[2015] = 0x5A;
    Put(0x02010000, source);
    // A non-zero fill makes the zeros expected below prove that the loader wrote them.
    EmuFill(0x77777777, kMode7Tiles, 0x1000);
    BattleVideoState.mode7Dirty = 0;
    NBtlConvertMode7Tiles(0x02010000);
    EXPECT_EQ(BattleVideoState.mode7Dirty, 1);
    EXPECT_EQ(W(kMode7Tiles), 0x0000);
    // The low nibble is the left pixel. 0x0F gives 0xBF on the left and 0xB0 on the right: a zero
    // right pixel is still coloured when the left one is not zero.
    EXPECT_EQ(W(kMode7Tiles + 2), 0xB0BF);
    EXPECT_EQ(W(kMode7Tiles + 4), 0xB2B1);
    EXPECT_EQ(W(kMode7Tiles + 2 * 2015), 0xB5BA);
    for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(B(kMode7Tiles + 4032 + i), 0) << "tile 63 cleared";
}

TEST_F(BattleLoadersTest, ConvertingTilesAndMapPacksTheLowBytes) {
    // Each halfword has 0x01 as its high byte and a running number as its low byte, so a high byte
    // leaking into the packed map would show up as 0x01 in the wrong place.
    for (uint32_t i = 0; i < 4096; ++i) EmuMapWrite16(kMapBuffer + 2 * i, 0x0100 + (i & 0xFF));
    NBtlConvertMode7TilesAndMap(0x02010000);
    EXPECT_EQ(W(0x02034480), 0x0100) << "bytes 0 and 2 of the first four";
    EXPECT_EQ(W(0x02034482), 0x0302);
}

TEST_F(BattleLoadersTest, TheRotatingBackgroundIsBuiltFromTwoPackedStreams) {
    // The map stream: 32 rows of 32 bytes from offset Y; the tile stream: planar tiles.
    std::vector<uint8_t> map(64 * 32 + 16);
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i / 32 + 1);
    std::vector<uint8_t> tiles(6144 + 64, 0);
    const std::vector<uint8_t> packedMap = LzssEncode(map), packedTiles = LzssEncode(tiles);
    Put(0x08712690, packedMap);
    Put(0x0873DEDE, packedTiles);
    EmuSetX(0);
    // Y skips the first 32-byte row of the unpacked map, so row r of the result holds the value r
    // + 2.
    EmuSetY(32);
    NBtlBuildMode7Background();
    EXPECT_EQ(BattleVideoState.mode7Dirty, 1);
    // The byte map is a copy of the map buffer: row r from the stream's row r + 1.
    EXPECT_EQ(B(0x02034480), 2);
    EXPECT_EQ(B(0x02034480 + 31), 2);
    EXPECT_EQ(B(0x02034480 + 32), 0x3F) << "the rest of a row keeps the fill";
    // Rows lie 128 bytes apart in the result, although the stream supplies 32 bytes for each. Row
    // 5 therefore starts at byte 640 and holds 7.
    EXPECT_EQ(B(0x02034480 + 128 * 5), 7);
    EXPECT_EQ(B(kMapBuffer + 128 * 31), 33);
    EXPECT_EQ(B(0x02034480 + 0x1FFF), 0x3F);
    EXPECT_EQ(W(kMode7Tiles), 0) << "clear tiles convert to 0";
}

TEST_F(BattleLoadersTest, RelocatedMapsComeFromTheImageOnly) {
    std::vector<uint8_t> block(0x2000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
    // The loader adds the block's 24-bit source to 0x08680000, so this data is found through
    // source 0x012345. The destination in the block is 0, yet the map lands in the map buffer.
    Put(0x08680000 + 0x12345, block);
    SetBlock(0, 0x012345, 0xAB);
    NBtlCopyRelocatedMap();
    EXPECT_EQ(EmuNativeParamBlock[7], 0) << "byte 7 is cleared and ignored";
    EXPECT_EQ(B(kMapBuffer + 1), 7);
    EXPECT_EQ(B(kMapBuffer + 0x1FFF), static_cast<uint8_t>(0x1FFF * 7));

    // A source past the image's end is refused and changes nothing.
    EmuFill(0x11111111, kMapBuffer, 0x2000);
    SetBlock(0, 0x180000, 0);  // 0x08800000
    NBtlCopyRelocatedMap();
    EXPECT_EQ(W(kMapBuffer), 0x1111);
    // This source starts inside the image at 0x087FF000, but the copy needs 0x2000 bytes and
    // 0x1000 remain. The whole copy is refused, not shortened.
    SetBlock(0, 0x17F000, 0);  // only 4 KB left in the image
    NBtlCopyRelocatedMap();
    EXPECT_EQ(W(kMapBuffer), 0x1111);
}

TEST_F(BattleLoadersTest, RelocatedGraphicsAreUnpackedIntoMappedMemoryOnly) {
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const std::vector<uint8_t> packed = LzssEncode(data);
    Put(0x085D0000 + 0x100, packed);
    SetBlock(0x7E4000, 0x000100, 0);  // bank 0x7E: work RAM 0x02004000
    NBtlDecodeRelocatedGraphics();
    for (uint32_t i = 0; i < data.size(); ++i) EXPECT_EQ(B(0x02004000 + i), data[i]);

    // Clearing the first result lets the next check show that the refused source unpacked nothing.
    EmuFill(0, 0x02004000, 16);
    SetBlock(0x7E4000, 0xFFFF00, 0);  // 0x095CFF00: past the image
    NBtlDecodeRelocatedGraphics();
    EXPECT_EQ(B(0x02004000), 0);
    // Comparing the stray-write count shows that the bad destination is turned down before any
    // write is attempted, not merely dropped by the memory layer.
    const uint64_t strays = EmuStrayWriteCount();
    SetBlock(0x7D0000, 0x000100, 0);  // the host page is not emulated memory
    NBtlDecodeRelocatedGraphics();
    EXPECT_EQ(EmuStrayWriteCount(), strays);
}

TEST_F(BattleLoadersTest, ObjectTilesGoInHalfKilobytePiecesPerKilobyte) {
    std::vector<uint8_t> tiles(0x1000);
    // Every 512-byte piece is filled with its own number from 1 to 8, so the value found at a
    // destination tells which piece arrived there.
    for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(i / 512 + 1);
    Put(0x086FB8A6, tiles);
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    NBtlLoadObjectTilesB();
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(B(0x06011000 + 0x400 * k), k + 1) << k;
        EXPECT_EQ(B(0x06011000 + 0x400 * k + 511), k + 1) << k;
        EXPECT_EQ(B(0x06011000 + 0x400 * k + 512), 0) << k;
    }
    // The re-lay of object rows stops at the end of video RAM.
    const uint64_t strays = EmuStrayWriteCount();
    // The first piece goes to 0x06017C00, the last kilobyte of video RAM. With a step of 1 KB the
    // second would start at 0x06018000, just past the end, so the copy has to stop there without
    // stray writes.
    EmuCopyToObjectRows(0x086FB8A6, 0x1F00, 0x1000);
    EXPECT_EQ(B(0x06017C00), 1);
    EXPECT_EQ(EmuStrayWriteCount(), strays);
}

TEST_F(BattleLoadersTest, TileBlockCopiesUseTheBlockByte) {
    // Every 64-byte piece holds its own index, so a value read at a destination names the piece it
    // came from: 0x06010480 is piece 18.
    for (uint32_t i = 0; i < 0x800; ++i) EmuMapWrite8(0x06010000 + i, static_cast<uint8_t>(i >> 6));
    EmuMapWrite8(0x02000010, 1);
    // The argument is the address of the block byte, not its value. Byte 1 moves the source by 128
    // bytes while the destination stays at 0x06008000; the top left piece is replaced by piece 15.
    NBtlCopyVramTileBlock(0x02000010);
    EXPECT_EQ(B(0x06008000), 0x0F);                     // 0x060103C0
    EXPECT_EQ(B(0x06008200), (0x400 + 128) >> 6);       // 0x06010480
    EXPECT_EQ(B(0x06008040), (0x040 + 128) >> 6);
    EXPECT_EQ(B(0x06008240 + 63), (0x440 + 128) >> 6);
    // With block byte 4 all four destination pieces become copies of piece 15.
    EmuMapWrite8(0x02000010, 4);
    NBtlCopyVramTileBlock(0x02000010);
    for (uint32_t at : {0x06008000u, 0x06008200u, 0x06008040u, 0x06008240u}) EXPECT_EQ(B(at), 0x0F) << std::hex << at;
    NBtlCopyVramTileBlocks();
    // Here the destination advances too, by 128 bytes a block, so block 3 starts at 0x06008180.
    // Its lower left piece is (0x400 + 384) >> 6 = 22.
    EXPECT_EQ(B(0x06008000 + 128 * 3), 0x0F);
    EXPECT_EQ(B(0x06008200 + 128 * 3), (0x400 + 384) >> 6);
}

TEST_F(BattleLoadersTest, ObjectTileRowsSplitIntoFourPiecesAHalfAndARow) {
    // Adding the page number keeps offsets 256 bytes apart from sharing a value, which offset * 7
    // alone would allow in a byte.
    auto pattern = [](uint32_t offset) { return static_cast<uint8_t>(offset * 7 + (offset >> 8)); };
    for (uint32_t o = 0x10000; o < 0x11000; ++o) EmuMapWrite8(0x06000000 + o, pattern(o));
    NBtlSplitObjectTileRows();
    // h picks the even or odd 64-byte pieces of a row's first half. Even ones go to the second
    // half of the same row, odd ones 2 KB further on. For h = 1, r = 0, k = 1 the bytes move from
    // 0x060100C0 to 0x06010A40. Sources and destinations do not overlap, so the source pattern
    // stays valid.
    for (uint32_t h = 0; h < 2; ++h)
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t k = 0; k < 4; ++k)
                for (uint32_t i = 0; i < 64; ++i)
                    ASSERT_EQ(B(0x06010200 + 2048 * h + 1024 * r + 64 * k + i), pattern(0x10000 + 64 * h + 1024 * r + 128 * k + i))
                        << h << " " << r << " " << k << " " << i;
}

TEST_F(BattleLoadersTest, MirroringTwiceRestoresTheStrips) {
    std::vector<uint8_t> strip(64);
    for (size_t i = 0; i < strip.size(); ++i) strip[i] = static_cast<uint8_t>(i * 37 + 5);
    Put(0x020103C0 + 0x20, strip);
    Put(0x020110C0 + 0x20, strip);
    // X is an offset added to both strip bases. It is not set again before the second call, which
    // relies on the loader leaving it at 0x20.
    EmuSetX(0x20);
    NBtlMirrorTileStrips();
    // Row 0: bytes reversed, nibbles swapped.
    EXPECT_EQ(B(0x020103E0), static_cast<uint8_t>(strip[3] << 4 | strip[3] >> 4));
    EXPECT_EQ(B(0x020110E3), static_cast<uint8_t>(strip[0] << 4 | strip[0] >> 4));
    NBtlMirrorTileStrips();
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(B(0x020103E0 + i), strip[i]);
        EXPECT_EQ(B(0x020110E0 + i), strip[i]);
    }
}

TEST_F(BattleLoadersTest, TheMaskMapIsRebasedOnlyOnLands52To54) {
    // 51 and 55 sit just outside the range and check both of its edges.
    for (uint8_t land : {51, 52, 53, 54, 55}) {
        EmuMapWrite16(kMapBuffer, 0x2C05);
        // Offset 0x7FE is entry 1023, the last one rebased; 0x800 is the first that must stay as
        // it was.
        EmuMapWrite16(kMapBuffer + 0x7FE, 0x2C05);
        EmuMapWrite16(kMapBuffer + 0x800, 0x2C05);
        EmuMapWrite8(0x0200EC8D, land);
        NBtlRebaseMaskMap();
        const uint16_t want = land >= 52 && land <= 54 ? 0x0E06 : 0x2C05;
        EXPECT_EQ(W(kMapBuffer), want) << +land;
        EXPECT_EQ(W(kMapBuffer + 0x7FE), want) << +land;
        EXPECT_EQ(W(kMapBuffer + 0x800), 0x2C05) << "1024 entries only";
    }
}

TEST_F(BattleLoadersTest, PatchesAndFixedCopies) {
    NBtlWriteMapBlocks();
    // The three blocks start five entries apart, and map rows are 64 bytes apart. The checks below
    // read row 1, column 3 of the second block and row 3, column 1 of the third.
    EXPECT_EQ(W(0x0600DC52), 0x1300);
    EXPECT_EQ(W(0x0600DC5C + 64 + 6), 0x1304);
    EXPECT_EQ(W(0x0600DC66 + 192 + 2), 0xA0BA);
    // The area 1 KB after the ellipse must be cleared by the loader, so it starts out non-zero.
    std::memset(EmuMemory::Vram() + 0x10D80, 0x77, 64);
    NBtlLoadEllipseTiles();
    const uint8_t ellipse[64] = {
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xCC,
        0x00, 0xC0, 0xCC, 0xCC, 0x00, 0xCC, 0xCC, 0xCC, 0x00, 0xC0, 0xCC, 0xCC, 0x00, 0x00, 0xC0, 0xCC,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x0C, 0x00, 0x00,
        0xCC, 0xCC, 0x0C, 0x00, 0xCC, 0xCC, 0xCC, 0x00, 0xCC, 0xCC, 0x0C, 0x00, 0xCC, 0x0C, 0x00, 0x00,
    };
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(B(0x06010980 + i), ellipse[i]) << i;
        EXPECT_EQ(B(0x06010D80 + i), 0) << i;
    }
    // One marked byte at offset 15 is followed from work RAM to the same offset in video RAM.
    EmuMapWrite8(0x02005DDA + 15, 0x42);
    NBtlUploadTileRows();
    EXPECT_EQ(B(0x0600B448 + 15), 0x42);
    // The duplicate lies 0x50 bytes after its source, again at an equal offset.
    EmuMapWrite8(0x06009770 + 3, 0x99);
    NBtlDuplicateTileRows();
    EXPECT_EQ(B(0x060097C0 + 3), 0x99);
}

}  // namespace

}  // namespace battle_loaders_test
