// The map's overlay block and overlay sprites: the block unpacked by the mask number (made
// with the test's own LZSS encoder), the per-map table fixes, and the sixteen sprites as
// packed pixels in object VRAM against a reference conversion written here.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/native_params.h"
#include "support/field_objects.h"
#include "support/lzss_encoder.h"

namespace map_overlay_test {

namespace {

// A table of 16-bit words, low byte first, indexed by the low seven bits of the mask number.
constexpr uint32_t kOffsets = 0x0879E034;
// The block is 272 bytes, 16 sprite pattern numbers and then 256 tile entries, so it ends right
// before 0x02000743.
constexpr uint32_t kBlock = 0x02000633;
constexpr uint32_t kTileTable = 0x02000643;
// Eight bytes per pattern: four 16-bit offsets, one for each quadrant, counted from kPatterns.
constexpr uint32_t kPatternRecords = 0x085F58F0;
constexpr uint32_t kPatterns = 0x08712DD6;

// Shares the object window set-up and the helpers that plant a packed block in ROM and read the
// unpacked one back from work RAM.
class Overlay : public ::testing::Test {
protected:
    FieldObjectWorld world_;
    void SetUp() override {
        std::memset(EmuMemory::Vram(), 0xAA, kEmuVramSize);
        EmuSetObjVramWindow(0x8000, 0xA000, 1);
    }
    void TearDown() override { EmuClearObjVramWindow(); }

    // The block of offset entry `entry` (word w), placed where the game looks for it.
    static void PlantBlock(uint32_t entry, uint16_t w, const std::vector<uint8_t>& unpacked) {
        RomImageSandbox::At(kOffsets + 2 * entry) = static_cast<uint8_t>(w);
        RomImageSandbox::At(kOffsets + 2 * entry + 1) = static_cast<uint8_t>(w >> 8);
        const std::vector<uint8_t> packed = LzssEncode(unpacked);
        // The sum is cut to 16 bits and so never leaves the bank: word 0x1000 gives 0x8796, which
        // is ROM 0x08728796.
        const uint32_t at = 0x08720000 + ((w + 0x7796) & 0xFFFF);
        std::memcpy(&RomImageSandbox::At(at), packed.data(), packed.size());
    }
    static std::vector<uint8_t> Block(uint8_t seed, size_t size = 272) {
        std::vector<uint8_t> b(size);
        // At the same position, blocks with different small seeds differ in every byte, so
        // unpacking the wrong block cannot match by chance.
        for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed + i * 5 + (i >> 3));
        return b;
    }
    static std::vector<uint8_t> Unpacked(size_t n = 272) {
        return std::vector<uint8_t>(EmuMemory::WorkRam() + (kBlock - kEmuWorkRamBase), EmuMemory::WorkRam() + (kBlock - kEmuWorkRamBase) + n);
    }
};

TEST_F(Overlay, TheMaskNumberPicksTheBlock) {
    PlantBlock(5, 0x1000, Block(1));
    PlantBlock(6, 0x2000, Block(2));
    EmuMapWrite8(0x02000743, 0xEE);
    struct Case {
        uint8_t mask;
        uint8_t seed;
    };
    // 128 + 5 must pick the same block as 5, which shows that bit 7 of the mask number has no part
    // in the choice.
    for (const Case c : {Case{5, 1}, Case{6, 2}, Case{128 + 5, 1}, Case{128 + 6, 2}}) {
        SCOPED_TRACE(c.mask);
        // Cleared for each case, or the block left by the case before could pass for a fresh one.
        std::memset(EmuMemory::WorkRam() + 0x633, 0, 272);
        EmuMapWrite8(0x02000531, c.mask);
        emu::Put<16>(emu::kA, 0);
        MapLoadOverlayBlock();
        EXPECT_EQ(Unpacked(), Block(c.seed));
        EXPECT_EQ(EmuMapRead8(0x02000743), 0xEE) << "the map-change bytes after the block";
    }
}

TEST_F(Overlay, TheBlockStartWrapsInsideBankF2) {
    // 0x9000 + 0x7796 passes 0xFFFF: the block is at ROM 0x08720796, not in bank 0xF3.
    PlantBlock(0, 0x9000, Block(9));
    EmuMapWrite8(0x02000531, 0);
    MapLoadOverlayBlock();
    EXPECT_EQ(Unpacked(), Block(9));
    // The bank byte of the source has to stay 0xF2 although the 16-bit address wrapped.
    EXPECT_EQ(EmuNativeParamBlock[6], 0xF2);
}

TEST_F(Overlay, ALongerStreamIsCutAtTheBlocksEndAndSaidSo) {
    PlantBlock(3, 0x0100, Block(4, 400));
    // The stream is 128 bytes too long and would run on to 0x020007C2 if it were not cut; the
    // guarded bytes cover all of that and a little more.
    for (uint32_t a = 0x02000743; a < 0x020007D0; ++a) EmuMapWrite8(a, 0xEE);
    EmuMapWrite8(0x02000531, 3);
    testing::internal::CaptureStderr();
    MapLoadOverlayBlock();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Unpacked(), Block(4, 272));
    for (uint32_t a = 0x02000743; a < 0x020007D0; ++a) ASSERT_EQ(EmuMapRead8(a), 0xEE) << std::hex << a;
    EXPECT_NE(err.find("output is full"), std::string::npos) << err;
}

// Runs the table fixes alone on a block filled with one value, so exactly the listed entries may
// become zero.
TEST_F(Overlay, PerMapFixesClearListedEntries) {
    struct Case {
        uint32_t map;
        std::vector<uint8_t> tiles;
    };
    const std::vector<uint8_t> t141 = {0x1E, 0x1F, 0x2E, 0x2F, 0x4C, 0xB2, 0xB5, 0xC2, 0xC5};
    const std::vector<uint8_t> t340 = {0x75, 0x76, 0x7E, 0x7F, 0x8E, 0x8F, 0x9E, 0x9F, 0xC6, 0xC8, 0xD6, 0xD8, 0xE6, 0xE8, 0xEF};
    // The last four maps have no fixes. 0x200 + 141 keeps 141 in its low nine bits and gets that
    // map's list, while 0x200 + 21 comes down to 21 and gets none.
    const Case cases[] = {
        {20, {0x04}},  {74, {0x04}},  {75, {0x04}},  {141, t141},
        {0x200 + 141, t141},  // the low nine bits of the map word
        {142, {0x1E, 0x1F, 0x2E, 0x2F, 0xB2, 0xB5}},
        {262, {0xF0}}, {409, {0xF0}}, {340, t340}, {344, t340}, {21, {}}, {143, {}}, {0x200 + 20 + 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        std::memset(EmuMemory::WorkRam() + 0x633, 0x5A, 272);
        wram::kFieldMapNumber.Set(c.map);
        MapPatchOverlayTable();
        for (uint32_t t = 0; t < 256; ++t) {
            bool listed = false;
            for (uint8_t l : c.tiles) listed |= l == t;
            ASSERT_EQ(EmuMapRead8(kTileTable + t), listed ? 0 : 0x5A) << "tile " << t;
        }
        // The 16 pattern numbers sit directly before the tile table, so an index that is off to
        // the low side would show here.
        for (uint32_t k = 0; k < 16; ++k) ASSERT_EQ(EmuMapRead8(kBlock + k), 0x5A);
    }
}

// Packed 4-bit pixels of a planar tile whose first plane is `rows` and whose other planes
// are empty: pixel x of row r is bit 7 - x, the left pixel in the low nibble.
std::vector<uint8_t> PackedOnePlane(const uint8_t rows[8]) {
    std::vector<uint8_t> out(32, 0);
    // Row 0x81 has its first and last pixels set: pixel 0 puts 0x01 in byte 0 and pixel 7 puts
    // 0x10 in byte 3, so the row packs to 01 00 00 10.
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x)
            if (rows[r] >> (7 - x) & 1) out[4 * r + x / 2] |= static_cast<uint8_t>(1 << (4 * (x & 1)));
    return out;
}

TEST_F(Overlay, SixteenSpritesOfOneColourInObjectTilesC0ToFF) {
    // Pattern numbers 3k + 1; quadrant q of pattern v uses offset 40 v + 8 q.
    std::vector<uint8_t> block(272, 0xFF);
    // The numbers run from 1 to 46, within the 64 patterns planted below, and are spaced so that
    // no two sprites share a pattern.
    for (uint32_t k = 0; k < 16; ++k) block[k] = static_cast<uint8_t>(3 * k + 1);
    PlantBlock(2, 0x0400, block);
    // Patterns are 40 bytes apart though only 32 are used, so a loader that worked out the place
    // from the number instead of reading the record would miss.
    for (uint32_t v = 0; v < 64; ++v)
        for (uint32_t q = 0; q < 4; ++q) {
            const uint32_t off = 40 * v + 8 * q;
            RomImageSandbox::At(kPatternRecords + 8 * v + 2 * q) = static_cast<uint8_t>(off);
            RomImageSandbox::At(kPatternRecords + 8 * v + 2 * q + 1) = static_cast<uint8_t>(off >> 8);
        }
    for (uint32_t i = 0; i < 64 * 40 + 32; ++i) RomImageSandbox::At(kPatterns + i) = static_cast<uint8_t>(i * 37 + 11);
    EmuMapWrite8(0x02000531, 2);
    wram::kFieldMapNumber.Set(7);
    // A planar tile elsewhere in the converted range, and one after it.
    uint8_t* obj = EmuMemory::Vram() + 0x10000;
    // This clears 0x1800 up to 0x4000. The byte at 0x4000 keeps its 0xAA and marks where the
    // conversion has to stop.
    std::memset(obj + 0x1800, 0, 0x2800);
    const uint8_t planar[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    // In a planar tile the first plane has the even bytes of the first 16, one per row; the other
    // planes stay zero from the clear above.
    for (int r = 0; r < 8; ++r) obj[0x1800 + 2 * r] = planar[r];
    emu::Put<16>(emu::kA, 0x7777);

    MapLoadOverlaySprites();

    // Word offsets of the four tiles of a sprite: 0x10 words are one 32-byte tile to the right,
    // 0x100 words one tile row down.
    static constexpr uint16_t kQuadrant[4] = {0, 0x10, 0x100, 0x110};
    for (uint32_t k = 0; k < 16; ++k)
        for (uint32_t q = 0; q < 4; ++q) {
            SCOPED_TRACE("sprite " + std::to_string(k) + " quadrant " + std::to_string(q));
            // Eight sprites fill a row of 0x100 words and each is two tile rows high. Sprite 9
            // starts at 0x8C00 + 0x200 + 0x20 = 0x8E20, which is byte 0x3840 of object VRAM.
            const uint32_t word = 0x8C00 + 0x200 * (k / 8) + 0x20 * (k % 8) + kQuadrant[q];
            const uint32_t at = ((word - 0x8000) >> 8) * 0x400 + (word & 0xFF) * 2;
            const uint32_t v = 3 * k + 1;
            const std::vector<uint8_t> expected = PackedOnePlane(&RomImageSandbox::At(kPatterns + 40 * v + 8 * q));
            ASSERT_EQ(std::vector<uint8_t>(obj + at, obj + at + 32), expected);
        }
    // Checked against a fixed address as well, so a mistake in the address sum of the loop cannot
    // hide. Sprite 0 has pattern 1, whose first quadrant is at offset 40.
    EXPECT_EQ(std::vector<uint8_t>(obj + 0x3000, obj + 0x3020), PackedOnePlane(&RomImageSandbox::At(kPatterns + 40 + 0)))
        << "sprite 0 starts at 0x06013000";
    EXPECT_EQ(std::vector<uint8_t>(obj + 0x1800, obj + 0x1820), PackedOnePlane(planar)) << "the whole range is converted";
    uint32_t nonZero = 0;
    // These rows held zeroes before the conversion, and a planar tile of zeroes packs to zeroes.
    for (uint32_t i = 0x1820; i < 0x3000; ++i) nonZero += obj[i] != 0;
    EXPECT_EQ(nonZero, 0u) << "zeroed rows stay zero";
    EXPECT_EQ(obj[0x4000], 0xAA) << "past the converted range";
    EXPECT_EQ(obj[0x3200], 0x00) << "the second half of the 1 KB row belongs to the range, not to a sprite";
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(Overlay, MaskZeroStillUnpacksAndDrawsAndTheFixesFollow) {
    // With 0xFF in every entry, the one that the fix for map 20 clears, tile 4, stands out from
    // its neighbour. Had the fix run first, the unpacking would have put 0xFF back.
    std::vector<uint8_t> block(272, 0xFF);
    PlantBlock(0, 0x0000, block);
    wram::kFieldMapNumber.Set(20);
    EmuMapWrite8(0x02000531, 0);
    const std::vector<uint8_t> before(EmuMemory::Vram() + 0x13000, EmuMemory::Vram() + 0x13020);
    MapLoadOverlaySprites();
    EXPECT_EQ(EmuMapRead8(kTileTable + 4), 0) << "the fix runs after the unpacking";
    EXPECT_EQ(EmuMapRead8(kTileTable + 5), 0xFF);
    EXPECT_NE(std::vector<uint8_t>(EmuMemory::Vram() + 0x13000, EmuMemory::Vram() + 0x13020), before) << "sixteen sprites drawn";
}

}  // namespace

}  // namespace map_overlay_test
