// The ending's backdrops: the map block copy and the floor map build, the word copies'
// ends, the unpack buffer's room, each set-up's video memory (sprite tiles, object
// tiles, tile rows, both map halves from its layout table and source), a set-up run twice,
// where each tile set comes from, the floor picture, and the grassland floor of the world-map scenes.
#include "game/ending/ending_backdrop.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ending_frame_driver.h"
#include "game/ending/ending_run.h"
#include "machine/dma.h"
#include "machine/screen_mode.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"
#include "support/ending_rom.h"
#include "wram/ending.h"

namespace ending_backdrop_test {

namespace {

using namespace endframe;
using namespace wram::end;

// Staging for the map, where bank 0x7F address 0x2000 lies: the pointer the tests put at
// 0x020000F1. The tile staging starts 0x2000 bytes lower, at 0x02019800.
constexpr uint32_t kStaging = 0x0201B800;
constexpr uint32_t kBuffer = 0x0200C000;

const std::vector<uint8_t>& Backdrop() {
    // Built once and kept for the whole run, so the expected cells are read from the same bytes
    // that `SetUp` plants in packed form.
    static const std::vector<uint8_t> bytes = endrom::BackdropBytes(0x7E00);
    return bytes;
}
const std::vector<uint8_t>& PackedBackdrop() {
    static const std::vector<uint8_t> packed = LzssEncode(Backdrop());
    return packed;
}
// 0x0C00 bytes of 2-bit tiles, every byte nonzero.
std::vector<uint8_t> SpriteTileBytes() {
    std::vector<uint8_t> bytes(0x0C00);
    // Values run from 0x11 to 0xD8 and cannot wrap to zero, which lets `AnyNonZero` detect the
    // copied tiles.
    for (uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(0x11 + i % 200);
    return bytes;
}

class EndBackdropTest : public EndingFrameTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because it resets memory and the ROM image that the
        // following lines fill.
        EndingFrameTest::SetUp();
        endrom::PutBytes(endrom::kBackdropBlock, PackedBackdrop());
        endrom::PlantPacked(endrom::kSpriteTileBlock, SpriteTileBytes());
        for (uint32_t i = 0; i < 0x200; ++i) RomImageSandbox::At(0x0872D818 + i) = 0x77;
        for (int t = 1; t <= 4; ++t) endrom::PlantLayoutTable(t, Layout(t));
        EmuSetObjVramWindow(0x6000, 0x8000, 1);
    }
    // Table t's blocks overlap, 0x80 source bytes apart from 0x10 t on, so that every table
    // stays inside the buffer and two tables never give the same map.
    static std::vector<endrom::LayoutEntry> Layout(int t) {
        std::vector<endrom::LayoutEntry> entries = endrom::TiledLayout();
        // Table 4's last block starts at 0x40 + 0x380 = 0x3C0 and takes 0x400 bytes. Even from the
        // highest base used, 0x6CFA, that ends at 0x74BA, inside the 0x7E00 backdrop bytes.
        for (uint16_t k = 0; k < 8; ++k) entries[k].source = static_cast<uint16_t>(0x10 * t + 0x80 * k);
        return entries;
    }
    // The map byte the table and base give cell (row, column) of a half-map.
    static uint8_t ExpectedCell(int table, uint32_t baseOffset, uint32_t row, uint32_t column) {
        // A half-map is 128 by 64 cells, laid out as two rows of four 32 by 32 blocks. Row 33,
        // column 70 is in block 4 + 2 = 6, at byte 32 + 6 = 38 of that block.
        const uint32_t block = (row / 32) * 4 + column / 32;
        return Backdrop()[baseOffset + Layout(table)[block].source + (row % 32) * 32 + column % 32];
    }
    static const uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }
    // Tells whether anything arrived, not what, so it means something only where the range was
    // zero beforehand.
    static bool AnyNonZero(uint32_t address, uint32_t bytes) {
        const uint8_t* at = Vram(address);
        for (uint32_t i = 0; i < bytes; ++i)
            if (at[i] != 0) return true;
        return false;
    }
};

TEST_F(EndBackdropTest, ABlockCopyWrites32By32CellsAndEightBlocksFill64StagingRows) {
    for (uint32_t i = 0; i < 0x4000; ++i) W8(kStaging + i, 0xEE);
    for (uint32_t i = 0; i < 0x1400; ++i) W8(0x02012000 + i, static_cast<uint8_t>(i * 3 + 1));
    W16(0x020000F1, 0x2000);
    W8(0x020000F3, 0x7F);
    // The destination offset counts bytes, with 2 per cell and 0x100 per row: 0x0310 is 3 x 0x100
    // + 8 x 2, hence row 3, column 8 in the check below. Thirty-two rows later it has grown by
    // 0x2000.
    W16(0x020000E7, 0x0310);
    EmuSetY(0x0123);
    EndCopyMapBlock();
    EXPECT_EQ(EmuGetY(), 0x0123u + 1024) << "the source runs on without a gap";
    EXPECT_EQ(R16(0x020000E7), 0x0310u + 32 * 0x100);
    int written = 0;
    for (uint32_t at = 0; at < 0x4000; ++at) {
        const uint32_t cell = at / 2, row = cell / 128, column = cell % 128;
        // Map cells take the even bytes alone, because a mode-7 word holds the map in its low byte
        // and tile pixels in its high byte. The odd bytes must keep 0xEE, or a map build would
        // damage tile data.
        const bool inBlock = at % 2 == 0 && row >= 3 && row < 35 && column >= 8 && column < 40;
        const uint8_t expected = inBlock ? static_cast<uint8_t>((0x0123 + (row - 3) * 32 + (column - 8)) * 3 + 1) : 0xEE;
        ASSERT_EQ(R8(kStaging + at), expected) << "byte " << at;
        written += inBlock;
    }
    EXPECT_EQ(written, 32 * 32);

    // The second half refills the staging and builds from table 2, with the source ramp still in
    // place. Neighbouring blocks overlap in the source, so each cell is checked through its own
    // block's start rather than as one running sequence.
    for (uint32_t i = 0; i < 0x4000; ++i) W8(kStaging + i, 0xEE);
    EmuSetA(0);
    EndSelectMapTable2();
    W16(0x020000F1, 0x2000);
    W8(0x020000F3, 0x7F);
    EndBuildFloorMap();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t column = 0; column < 128; ++column) {
            const uint32_t block = (row / 32) * 4 + column / 32;
            const uint32_t index = Layout(2)[block].source + (row % 32) * 32 + column % 32;
            ASSERT_EQ(R8(kStaging + 2 * (128 * row + column)), static_cast<uint8_t>(index * 3 + 1)) << row << "," << column;
            ASSERT_EQ(R8(kStaging + 2 * (128 * row + column) + 1), 0xEE);
        }
}

// A position that steps by two meets 6 but passes over 7, so an end test by equality would miss an
// odd length. The expected result for 7 is that nothing is copied, the same as for 0.
TEST_F(EndBackdropTest, WordCopiesTestTheirEndBeforeEachWordAndRefuseOddLengths) {
    struct Case {
        uint32_t length;
        uint32_t copied;
    };
    for (const Case& c : {Case{0, 0}, Case{6, 6}, Case{7, 0}}) {
        for (uint32_t i = 0; i < 16; ++i) W8(0x02009000 + i, 0x40 + i), W8(0x02009100 + i, 0);
        W16(0x020000E7, 0x9000);
        W8(0x020000E9, 0x7E);
        W16(0x020000EB, 0x9100);
        W8(0x020000ED, 0x7E);
        W16(0x020000EF, c.length);
        // A leftover addend would show: the first word, 0x4140, would arrive as 0x5251 if 0x1111
        // were added.
        W16(0x020000F1, 0x1111);
        EndCopyWords();
        EXPECT_EQ(R16(0x020000F1), 0) << "the addend is cleared first";
        for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(R8(0x02009100 + i), i < c.copied ? 0x40 + i : 0) << c.length;

        std::memset(EmuMemory::Vram() + 0x10000, 0, 0x100);
        // The same work words mean something else to this routine: 0xEB is now the length and 0xED
        // the addend, while Y carries the destination word. They must be set again after
        // `EndCopyWords`. With addend 0x0100 the first word, 0x4140, arrives as 0x4240.
        W16(0x020000E7, 0x9000);
        W8(0x020000E9, 0x7E);
        W16(0x020000EB, c.length);
        W16(0x020000ED, 0x0100);
        EmuSetY(0x6000);
        EndWriteObjectTiles();
        for (uint32_t i = 0; i < 16; i += 2) {
            const uint32_t expected = i < c.copied ? ((0x40 + i) | (0x41 + i) << 8) + 0x0100 : 0;
            EXPECT_EQ(Vram(kEmuObjVram)[i] | Vram(kEmuObjVram)[i + 1] << 8, expected) << c.length << " word " << i;
        }
    }
}

// Neither loader is preceded by an unpack here, so each has to fill the buffer itself. The sets
// are 199 and 119 tiles of 32 bytes and end at 0x6CFA and 0x3C1A, the offsets where the sea and
// cloud maps begin. The 0xEE fill catches a copy that runs too far.
TEST_F(EndBackdropTest, EachTileSetIsCopiedFromItsPlaceInTheUnpackedBackdrop) {
    struct Case {
        void (*load)();
        uint32_t offset, bytes;
    };
    for (const Case& c : {Case{&EndLoadBackdropTilesA, 0x541A, 0x18E0}, Case{&EndLoadBackdropTilesB, 0x2D3A, 0x0EE0}}) {
        for (uint32_t i = 0; i < 0x2000; ++i) W8(0x02019800 + i, 0xEE);
        c.load();
        for (uint32_t i = 0; i < 0x2000; ++i)
            ASSERT_EQ(R8(0x02019800 + i), i < c.bytes ? Backdrop()[c.offset + i] : 0xEE) << std::hex << c.offset << " byte " << i;
    }
}

TEST_F(EndBackdropTest, AnUnpackStopsAtTheSavedWorkBlock) {
    for (uint32_t i = 0; i < 0x100; ++i) W8(0x02014000 + i, 0xC3);
    // The data is 0x9000 bytes long, but the buffer has 0x8000 from 0x0200C000 up to the saved
    // block. The last 0x1000 bytes must be dropped, while byte 0x02013FFF is still written.
    endrom::PlantPacked(0x08600000, std::vector<uint8_t>(0x9000, 0x5A));
    EmuSetA(0xE0);
    EmuSetY(0x0000);
    EndUnpackToBuffer();
    EXPECT_EQ(R8(kBuffer), 0x5A);
    EXPECT_EQ(R8(0x02013FFF), 0x5A);
    for (uint32_t i = 0; i < 0x100; ++i) ASSERT_EQ(R8(0x02014000 + i), 0xC3) << i;
}

TEST_F(EndBackdropTest, EachSetUpFillsVideoMemoryFromItsTilesAndLayoutTableAndASecondRunGivesTheSame) {
    struct Case {
        const char* name;
        void (*setUp)();
        // `tileSetA` false means tile set B. The flags are checked both ways, so a set-up that
        // loads sprite or object tiles it should leave out fails as well.
        bool spriteTiles, objectTiles, tileSetA;
        int table;
        uint32_t baseOffset;
    };
    const Case cases[] = {
        {"grassland", &EndSetupGrasslandBackdrop, true, true, true, 3, 0x1D3A},
        {"sea A", &EndSetupSeaBackdropA, true, true, true, 2, 0x6CFA},
        {"sea B", &EndSetupSeaBackdropB, true, true, true, 1, 0x6CFA},
        {"cloud", &EndSetupCloudBackdrop, true, true, false, 1, 0x3C1A},
        {"cloud airship", &EndSetupCloudAirshipBackdrop, true, false, false, 4, 0x3C1A},
        {"airship", &EndSetupAirshipBackdrop, false, false, false, 3, 0x441A},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since tiles left by the one before would satisfy the nonzero
        // checks and break the zero ones.
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        c.setUp();
        EXPECT_EQ(AnyNonZero(0x0600E000, 0x1800), c.spriteTiles) << c.name << ": sprite tiles at word 0x7000";
        EXPECT_EQ(AnyNonZero(kEmuObjVram, 0x17BA), c.objectTiles) << c.name << ": object tiles at word 0x6000";
        EXPECT_EQ(R16(0x02000091), c.tileSetA ? 0x083Cu : 0x07C4u) << c.name;
        EXPECT_TRUE(AnyNonZero(0x06004000, 0x4000)) << c.name << ": 8-bit tiles";
        // Both halves, 0x2000 bytes each, must hold the same map, so a cell is compared with one
        // expected value at two addresses.
        for (uint32_t half : {0x06000000u, 0x06002000u})
            for (uint32_t row = 0; row < 64; ++row)
                for (uint32_t column = 0; column < 128; ++column)
                    ASSERT_EQ(Vram(half)[128 * row + column], ExpectedCell(c.table, c.baseOffset, row, column))
                        << c.name << " half " << std::hex << half << std::dec << " cell " << row << "," << column;
        // Tile set B fills 119 of the 256 staging tiles; the conversion works in place on
        // all 256, so the tiles past the set are converted again on a second run.
        const uint32_t tail = c.tileSetA ? 0x8000 : 0x4000 + 64 * (0x0EE0 / 32);
        std::vector<uint8_t> first(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        c.setUp();
        std::vector<uint8_t> second(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        // The part past the tile set is blanked in both pictures before comparing. For set B it
        // starts at 0x4000 + 64 x 119 = 0x5DC0; for set A the range is empty and the whole of
        // video memory is compared.
        std::fill(first.begin() + tail, first.begin() + 0x8000, 0);
        std::fill(second.begin() + tail, second.begin() + 0x8000, 0);
        EXPECT_TRUE(first == second) << c.name << ": run twice";
    }
}

TEST_F(EndBackdropTest, TheFloorPictureIsMadeOnceAndSwitchedOnInMode17) {
    EmuScreenMode = kScreenModeNone;
    EndShowFloorPicture(kEndFloorPictureSlot, kEndCloudPicture);
    EXPECT_EQ(EmuScreenMode, kScreenModeEnding);
    EXPECT_EQ(GfxHasMode7Floor(), 1);
    EXPECT_EQ(GfxIsMode7FloorEnabled(), 1);
    EXPECT_EQ(EndFloorActive, 1);
    // Switches the layer off without destroying it, so the second call meets an existing picture
    // and must enable it rather than rely on creating it.
    GfxSetMode7FloorEnabled(0);
    EndShowFloorPicture(kEndFloorPictureSlot, kEndCloudPicture);
    EXPECT_EQ(GfxHasMode7Floor(), 1);
    EXPECT_EQ(GfxIsMode7FloorEnabled(), 1) << "the layer is switched on again";
}

TEST_F(EndBackdropTest, TheWorldMapGrasslandFloorHasTheGrasslandMapsAndTheFloorOn) {
    EndSetupGrasslandFloor();
    // Steps of 7 and 5 sample ten rows and 26 columns across all eight blocks. Being odd, they
    // also land at varying places inside the 32-cell blocks.
    for (uint32_t row = 0; row < 64; row += 7)
        for (uint32_t column = 0; column < 128; column += 5)
            ASSERT_EQ(Vram(0x06002000)[128 * row + column], ExpectedCell(3, 0x1D3A, row, column)) << row << "," << column;
    EXPECT_FALSE(AnyNonZero(0x0600E000, 0x1800)) << "no sprite tiles";
    EXPECT_EQ(EmuScreenMode, kScreenModeEnding);
    EXPECT_EQ(GfxIsMode7FloorEnabled(), 1);
    EXPECT_EQ(EndFloorActive, 1);
}

}  // namespace

}  // namespace ending_backdrop_test
