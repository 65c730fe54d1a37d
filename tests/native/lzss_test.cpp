// Native unpacking of packed blocks named by the parameter block, and the clean-up of
// transparent pixels in map graphics.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "native/field_mode.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"

namespace lzss_test {

namespace {

// Packs known data, places it in emulated work RAM or the ROM image, and checks what the native
// unpackers and the transparent-pixel clean-up write. Source and destination reach the routines
// through the parameter block rather than as arguments, so SetPointer has to run before a decode;
// the source sits at offset 4 and the destination at offset 0. Work RAM is filled with 0x55
// beforehand, and a byte still holding it marks where output stopped.
uint8_t* At(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

// Stores a 24-bit pointer, low byte first. Bank 0x7E stands for 0x02000000, 0x7F for 0x02010000,
// and banks from 0x80 count 64 KB steps of the ROM image, so 0x85 with 0x0400 is 0x08050400.
void SetPointer(uint32_t offset, uint32_t bank, uint32_t address) {
    EmuNativeParamBlock[offset] = static_cast<uint8_t>(address);
    EmuNativeParamBlock[offset + 1] = static_cast<uint8_t>(address >> 8);
    EmuNativeParamBlock[offset + 2] = static_cast<uint8_t>(bank);
}

// Repeats every 29 bytes, which gives the packer earlier data to refer to. The values are
// multiples of 9 up to 252, so they fit a byte and never equal the 0x55 fill.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>((i * 7 + seed) % 29 * 9);
    return v;
}

class NativeLzssTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Covers the 128 KB of both banks. The map number is set after the fill because it lives
        // in work RAM, and the clean-up picks its fill colour from it.
        std::memset(At(0x02000000), 0x55, 0x20000);
        wram::kFieldMapNumber.Set(1);
        std::memset(EmuNativeParamBlock, 0, sizeof EmuNativeParamBlock);
    }
};

TEST_F(NativeLzssTest, DecodesFromBank7EIntoBank7FAndFromTheRomImage) {
    const std::vector<uint8_t> data = Pattern(300, 3);
    const std::vector<uint8_t> packed = LzssEncode(data);
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    SetPointer(4, 0x7E, 0x1000);
    SetPointer(0, 0x7F, 0x2000);
    NFldDecompressLzss();
    EXPECT_EQ(std::vector<uint8_t>(At(0x02012000), At(0x02012000) + 300), data);
    EXPECT_EQ(*At(0x02012000 + 300), 0x55);  // the stream's own length decides the end

    RomImageSandbox rom;
    std::memcpy(&RomImageSandbox::At(0x08050400), packed.data(), packed.size());
    SetPointer(4, 0x85, 0x0400);
    SetPointer(0, 0x7E, 0x3000);
    NFldDecompressLzss();
    EXPECT_EQ(std::vector<uint8_t>(At(0x02003000), At(0x02003000) + 300), data);

    // The relocated form addresses the same stream 0xE81B2 higher.
    const uint32_t shifted = 0x08050400 + 0xE81B2 - 0x08000000;
    // The shifted offset is 0x1385B2, so the pointer is bank 0x93, address 0x85B2. The stream
    // itself stays at 0x08050400, and the routine has to take 0xE81B2 off again to find it.
    SetPointer(4, 0x80 + (shifted >> 16), shifted & 0xFFFF);
    SetPointer(0, 0x7E, 0x5000);
    NFldDecompressRelocatedLzss();
    EXPECT_EQ(std::vector<uint8_t>(At(0x02005000), At(0x02005000) + 300), data);
}

TEST_F(NativeLzssTest, ShortStreamsWriteNothing) {
    // A length word of 0, 1 or 2 must end the decode at once, even though more bytes follow it in
    // the stream.
    for (uint8_t length : {0, 1, 2}) {
        const uint8_t stream[] = {length, 0, 0xFF, 0xAB, 0xCD};
        std::memcpy(At(0x02001000), stream, sizeof stream);
        SetPointer(4, 0x7E, 0x1000);
        SetPointer(0, 0x7E, 0x2000);
        NFldDecompressLzss();
        EXPECT_EQ(*At(0x02002000), 0x55) << int{length};
    }
}

TEST_F(NativeLzssTest, CapacityCutsTheOutput) {
    const std::vector<uint8_t> packed = LzssEncode(Pattern(0x100, 5));
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    SetPointer(4, 0x7E, 0x1000);
    SetPointer(0, 0x7E, 0x2000);
    // The return value is the number of bytes written. The untouched byte at 0x80 has to be
    // checked before the second call, which reuses the same pointers and unpacks the full 0x100
    // bytes over it.
    EXPECT_EQ(NFldDecompressLzssWithin(0x80, "tile properties"), 0x80u);
    EXPECT_EQ(*At(0x02002080), 0x55);
    EXPECT_EQ(NFldDecompressLzssWithin(0x200, "tile properties"), 0x100u);
}

// Only a block longer than the capacity is reported as cut; one that fills it exactly
// (a whole 512-byte tile property table) is not.
TEST_F(NativeLzssTest, OnlyABlockLongerThanTheCapacityIsReportedCut) {
    const std::vector<uint8_t> packed = LzssEncode(Pattern(0x100, 5));
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    SetPointer(4, 0x7E, 0x1000);
    SetPointer(0, 0x7E, 0x2000);
    // Only one stderr capture can be open at a time, so each is read and closed before the next
    // starts.
    testing::internal::CaptureStderr();
    EXPECT_EQ(NFldDecompressLzssWithin(0x100, "tile properties"), 0x100u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(NFldDecompressLzssWithin(0xFF, "tile properties"), 0xFFu);
    // The message names the block and an address. The prefix 0x0200 fits the source and the
    // destination alike, so the check does not settle which of them is printed.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("tile properties at 0x0200"), std::string::npos);
}

// A byte holds two 4-bit pixels, and a pixel whose low two bits are 0 becomes the map's fill: 0 on
// maps 1 and 2, 0xC on the others listed. On map 405, 0xF8 keeps its F and turns 8 into C, giving
// 0xFC; on map 2 it gives 0xF0.
TEST_F(NativeLzssTest, TransparentPixelsTakeTheMapsFill) {
    struct Case {
        uint16_t map;
        uint8_t in, out;
    } const cases[] = {
        {1, 0x40, 0x00}, {336, 0x40, 0xCC}, {1, 0x51, 0x51}, {336, 0x51, 0x51}, {411, 0x84, 0xCC},
        {404, 0x07, 0xC7}, {1, 0xC7, 0x07},   {356, 0x3C, 0x3C}, {405, 0xF8, 0xFC}, {2, 0xF8, 0xF0},
    };
    for (const Case& c : cases) {
        // The length passed is one byte, so the second 0x40 would change only if the routine ran
        // past it.
        wram::kFieldMapNumber.Set(c.map);
        *At(0x02002000) = c.in;
        *At(0x02002001) = 0x40;
        NFldFixTransparentPixels(0x02002000, 1);
        EXPECT_EQ(*At(0x02002000), c.out) << c.map << " " << int{c.in};
        EXPECT_EQ(*At(0x02002001), 0x40);  // past the length
    }
}

TEST_F(NativeLzssTest, MapGraphicsWrappersCleanPastThePaletteAndWithinTheirCapacity) {
    // Layer-3 graphics: a 64-byte palette of 0x40 kept, pixels after it cleaned.
    std::vector<uint8_t> data(0x80, 0x40);
    std::vector<uint8_t> packed = LzssEncode(data);
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    SetPointer(4, 0x7E, 0x1000);
    SetPointer(0, 0x7E, 0x4000);
    NFldDecompressBg3Graphics();
    EXPECT_EQ(*At(0x0200403F), 0x40);
    EXPECT_EQ(*At(0x02004040), 0x00);
    EXPECT_EQ(*At(0x0200407F), 0x00);
    EXPECT_EQ(*At(0x02004080), 0x55);

    // Shorter than its palette: nothing cleaned, nothing beyond written.
    packed = LzssEncode(std::vector<uint8_t>(40, 0x40));
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    // Restores the fill over the first result, so the bytes after the 40 unpacked ones show
    // whether anything was written. Those 40 keep 0x40, since the palette part is not cleaned.
    std::memset(At(0x02004000), 0x55, 0x100);
    NFldDecompressBg3Graphics();
    EXPECT_EQ(*At(0x02004027), 0x40);
    EXPECT_EQ(*At(0x02004028), 0x55);
    EXPECT_EQ(*At(0x02004040), 0x55);

    // Animation graphics: cleaned from the start and kept to their 0x2000 bytes.
    packed = LzssEncode(std::vector<uint8_t>(0x2100, 0x40));
    std::memcpy(At(0x02001000), packed.data(), packed.size());
    // The source pointer still stands from before; only the destination moves, to 0x02010000. Of
    // the 0x2100 bytes packed, the last 0x100 must be dropped.
    SetPointer(0, 0x7F, 0x0000);
    NFldDecompressBgAnimation();
    EXPECT_EQ(*At(0x02010000), 0x00);
    EXPECT_EQ(*At(0x02011FFF), 0x00);
    EXPECT_EQ(*At(0x02012000), 0x55);
}

}  // namespace

}  // namespace lzss_test
