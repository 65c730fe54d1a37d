// The special monster's tile picture from its packed map and two tile sources, and the
// conversion of game tiles into one pixel byte per pixel.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "support/lzss_encoder.h"

namespace special_monster_picture_test {

using frame_steps_test::FrameStepsRomTest;
using frame_steps_test::FrameStepsTest;
using frame_steps_test::PlanarTile;

// One 16-bit monster number per slot, so slot 5 is read at kMonsters + 10.
constexpr uint32_t kMonsters = 0x02002001;
constexpr uint32_t kPicture = 0x0200AE14, kMap = 0x0201C400;
constexpr uint32_t kRecord = 0x085D012C;
// Where the planted table entries end up: bank 0xE9 with offset 0x0000 is 0x08690000, and bank
// 0xE8 with offset 0x2000 is 0x08682000.
constexpr uint32_t kSourceA = 0x08690000, kSourceB = 0x08682000;

class SpecialMonsterPicture : public FrameStepsRomTest {
protected:
    void SetUp() override {
        FrameStepsRomTest::SetUp();
        // The tile sources' banks: byte i of 0x08680000-0x086AFFFF is a mix of its address.
        for (uint32_t i = 0; i < 0x30000; ++i) RomImageSandbox::At(0x08680000 + i) = static_cast<uint8_t>(i ^ i >> 8 ^ i >> 16);
        RomImageSandbox::At(kRecord + 0) = 0x82;  // source A: entry 2 (bit 7 ignored)
        RomImageSandbox::At(kRecord + 2) = 5;     // source B: entry 5
        RomImageSandbox::At(kRecord + 3) = 4;     // map entry 4
        PlantSource(2, 0x0000, 0x81);             // bank 0xE9
        PlantSource(5, 0x2000, 0x80);             // bank 0xE8 (bit 7 ignored)
        // Map pointers take two bytes each, so entry 4 sits 8 bytes in. Its value 0x4000 must
        // match the place where PlantMap writes the packed stream, 0x085D4000.
        RomImageSandbox::At(0x085D1848 + 8) = 0x00;
        RomImageSandbox::At(0x085D1849 + 8) = 0x40;
    }
    // An entry is three bytes: offset low, offset high, bank. The bank gets 0xE8 added and is kept
    // to 8 bits: 0x81 + 0xE8 = 0x169, which leaves 0xE9.
    static void PlantSource(uint32_t n, uint16_t offset, uint8_t bank) {
        RomImageSandbox::At(0x085D1650 + 3 * n) = offset & 0xFF;
        RomImageSandbox::At(0x085D1651 + 3 * n) = offset >> 8;
        RomImageSandbox::At(0x085D1652 + 3 * n) = bank;
    }
    // Words are stored low byte first before packing. The extra 0xAB bytes make the stream unpack
    // past the 512 bytes that 256 map words need.
    static void PlantMap(const std::vector<uint16_t>& words, size_t extra = 0) {
        std::vector<uint8_t> bytes;
        for (uint16_t w : words) bytes.push_back(w & 0xFF), bytes.push_back(w >> 8);
        for (size_t i = 0; i < extra; ++i) bytes.push_back(0xAB);
        const std::vector<uint8_t> packed = LzssEncode(bytes);
        std::memcpy(&RomImageSandbox::At(0x085D4000), packed.data(), packed.size());
    }
    // Bit 8 of a word picks source A, whose tiles count from 0x100; with the bit clear, source B
    // is used and its tiles count from 0x80.
    static std::vector<uint16_t> UsualMap() {
        std::vector<uint16_t> m(256);
        for (uint32_t n = 0; n < 256; ++n) m[n] = static_cast<uint16_t>(0x0100 + n);
        m[0] = 0x0100;
        m[1] = 0x0080;
        // Below source B's first number: (0 - 0x80) * 32 is 0xF000 in 16 bits. That is added to
        // the full source address, so it carries into the next bank, 0x08682000 + 0xF000 =
        // 0x08691000, instead of stepping back.
        m[2] = 0x0000;
        m[3] = 0xFE81;  // bits 9 and above ignored: source B tile 1
        return m;
    }
    static std::vector<uint8_t> Tile(uint32_t address) { return RomImageSandbox::Read(address, 32); }
    static void Build(uint32_t slot) {
        emu::Put<16>(emu::kX, 2 * slot);
        // A starts nonzero so that the zero the tests expect must come from the call.
        emu::Put<16>(emu::kA, 0xFFFF);
        BGfxBuildSpecialMonsterPicture();
    }
};

TEST_F(SpecialMonsterPicture, OtherMonstersTouchNothing) {
    PlantMap(UsualMap());
    // Near misses of 0x0106: two share its low byte and two its high byte, so both bytes have to
    // be compared.
    for (uint16_t number : {0x0105, 0x0006, 0xFF06, 0x0107}) {
        SCOPED_TRACE(number);
        SetW(kMonsters + 4, number);
        const std::vector<uint8_t> before = Bytes(0x02000000, kEmuWorkRamSize);
        Build(2);
        EXPECT_EQ(EmuGetA(), 0);
        EXPECT_TRUE(Bytes(0x02000000, kEmuWorkRamSize) == before);
    }
}

TEST_F(SpecialMonsterPicture, MapWordsPickTilesOfEitherSource) {
    PlantMap(UsualMap());
    SetW(kMonsters + 10, 0x0106);
    Build(5);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(Bytes(kPicture, 32), Tile(kSourceA));
    EXPECT_EQ(Bytes(kPicture + 32, 32), Tile(kSourceB));
    EXPECT_EQ(Bytes(kPicture + 64, 32), Tile(kSourceB + 0xF000));
    EXPECT_EQ(Bytes(kPicture + 96, 32), Tile(kSourceB + 32));
    // Entry n lands at 32 n whatever its source.
    for (uint32_t n : {4u, 100u, 255u}) EXPECT_EQ(Bytes(kPicture + 32 * n, 32), Tile(kSourceA + 32 * n)) << n;
    EXPECT_EQ(W(kMap + 2 * 3), 0xFE81) << "the map stays in its buffer";
}

TEST_F(SpecialMonsterPicture, AMapLongerThanItsBufferIsCut) {
    PlantMap(UsualMap(), 64);
    // Guard bytes right behind the map's 512; they differ from the 0xAB filler, so an overrun
    // would show.
    Fill(kMap + 512, 64, 0x11);
    SetW(kMonsters, 0x0106);
    Build(0);
    EXPECT_EQ(Bytes(kMap + 512, 64), std::vector<uint8_t>(64, 0x11));
    // The cut drops only the excess: the last real map word still yields its tile.
    EXPECT_EQ(Bytes(kPicture + 32 * 255, 32), Tile(kSourceA + 32 * 255));
}

TEST_F(SpecialMonsterPicture, TilesOutsideTheImageComeOutBlank) {
    PlantMap(UsualMap());
    PlantSource(5, 0x2000, 0x7F);  // 0x7F + 0xE8 wraps to bank 0x67: work RAM
    // With work RAM filled with 0x99, a tile copied from there could not pass for a blank one.
    Fill(0x02010000, 0x10000, 0x99);
    SetW(kMonsters, 0x0106);
    Build(0);
    EXPECT_EQ(Bytes(kPicture + 32, 32), std::vector<uint8_t>(32, 0));
    EXPECT_EQ(Bytes(kPicture, 32), Tile(kSourceA));
}

// ---- pixel bytes ----

class PixelBytes : public FrameStepsTest {
protected:
    // Converts `tiles` tiles from work RAM bank 0x7E at `offset`.
    static void Convert(uint16_t offset, uint8_t tiles) {
        SetB(0x02000014, tiles);
        emu::Put<16>(emu::kA, 0x7E);
        emu::Put<16>(emu::kX, offset);
        BGfxConvertTilesToPixelBytes();
    }
    // Each pixel owns a two-byte cell and its value is the high byte, hence the odd start address
    // and the step of 2.
    static std::vector<uint8_t> Pixels(uint32_t first, uint32_t n) {
        std::vector<uint8_t> out;
        for (uint32_t p = first; p < first + n; ++p) out.push_back(B(0x0201C401 + 2 * p));
        return out;
    }
};

TEST_F(PixelBytes, RowsOfPlanes) {
    struct Case {
        uint8_t p0, p1, p2, p3;
        std::vector<uint8_t> row;
    };
    // Plane n gives bit n of a pixel, with bit 7 of each plane byte leftmost. Nonzero pixels get
    // 0x30 added and zero stays zero: in the last case the second pixel has only plane 2 set, so 4
    // becomes 0x34.
    const Case cases[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, std::vector<uint8_t>(8, 0x3F)},
        {0x00, 0x00, 0x00, 0x00, std::vector<uint8_t>(8, 0x00)},
        {0x80, 0x00, 0x00, 0x00, {0x31, 0, 0, 0, 0, 0, 0, 0}},
        {0x00, 0x00, 0x00, 0x01, {0, 0, 0, 0, 0, 0, 0, 0x38}},
        {0x0F, 0x33, 0x55, 0x00, {0x00, 0x34, 0x32, 0x36, 0x31, 0x35, 0x33, 0x37}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.p0) << " " << int(c.p1) << " " << int(c.p2) << " " << int(c.p3));
        // This is row 3 of the tile: planes 0 and 1 are at 2 * 3 and the next byte, planes 2 and 3
        // sixteen bytes later. Its pixels start at 3 * 8 = 24.
        SetB(0x02001000 + 6, c.p0);
        SetB(0x02001000 + 7, c.p1);
        SetB(0x02001000 + 22, c.p2);
        SetB(0x02001000 + 23, c.p3);
        Convert(0x1000, 1);
        EXPECT_EQ(Pixels(24, 8), c.row);
    }
}

TEST_F(PixelBytes, WholeTilesKeepTheLowBytesAndEndWhereTheCountSays) {
    // The output begins at the address of the unpacked map, so converting replaces the high bytes
    // of the map words. The filler 0xC5 is no possible pixel value, which makes untouched bytes
    // recognisable.
    Fill(0x0201C400, 0x2000, 0xC5);
    std::array<uint8_t, 64> grid{};
    // Values step by 5 to the right and by 9 downwards, modulo 16, so swapped rows or columns
    // would be noticed.
    for (uint32_t i = 0; i < 64; ++i) grid[i] = static_cast<uint8_t>((i * 5 + i / 8) & 15);
    const std::array<uint8_t, 32> tile = PlanarTile(grid);
    for (uint32_t t = 0; t < 63; ++t)
        for (uint32_t i = 0; i < 32; ++i) SetB(0x0200AE14 + 32 * t + i, tile[i]);
    // 0xAE14 is the picture buffer's offset in bank 0x7E, the same place the picture builder
    // fills.
    Convert(0xAE14, 63);
    // X ends as the output index, 64 two-byte cells per tile, while the count byte runs down to
    // zero and the source pointer stops just past the last tile.
    EXPECT_EQ(EmuGetX(), 63 * 128);
    EXPECT_EQ(B(0x02000014), 0);
    EXPECT_EQ(W(0x02000010), 0xAE14 + 63 * 32);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    for (uint32_t t : {0u, 62u})
        for (uint32_t i = 0; i < 64; ++i)
            ASSERT_EQ(B(0x0201C401 + 128 * t + 2 * i), grid[i] ? (grid[i] | 0x30) : 0) << t << " " << i;
    for (uint32_t p = 0; p < 63 * 64; ++p) ASSERT_EQ(B(0x0201C400 + 2 * p), 0xC5) << p;
    // The output is 63 * 128 = 0x1F80 bytes long, so the last pixel is at 0x0201E37F and the next
    // high byte, 0x0201E381, must keep its filler.
    EXPECT_NE(B(0x0201E37F), 0xC5);
    EXPECT_EQ(B(0x0201E381), 0xC5);
}

}  // namespace special_monster_picture_test
