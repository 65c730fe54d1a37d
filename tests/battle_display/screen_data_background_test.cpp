// The battle background's tile sets, map and colours: at once, queued, and incoming.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"

namespace screen_data_background_test {

// Checks how a background number becomes tiles, a map and colours. The number picks a 6-byte
// record, whose bytes pick up to three tile sets, a map and a colour set; pointer tables then give
// each block's place and whether a set is packed. Blocks pass through the decode buffer to video
// memory: at once during set-up, queued with the third set trimmed on a reload, or into spare
// areas for an incoming background. The tests plant records, pointers and data in a ROM sandbox
// before the call and read video memory and palette bytes afterwards.
constexpr uint32_t kPacked = 0x085D0000;
constexpr uint32_t kRaw = 0x08680000;
constexpr uint32_t kGraphicsPointers = 0x085D1650;
constexpr uint32_t kMapPointers = 0x085D1848;
// Records start at kPacked, so 0x150 / 6 = 56 of them fit before this address; a planted record
// with a higher number overlaps the colour sets.
constexpr uint32_t kColourSets = 0x085D0150;
constexpr uint32_t kDecodeBuffer = 0x0201C400;

constexpr uint32_t Vram(uint32_t word) { return 0x06000000 + 2 * word; }

std::vector<uint8_t> Pattern(uint32_t bytes, uint32_t seed) {
    std::vector<uint8_t> out(bytes);
    // The i / 256 * 13 term makes neighbouring 256-byte pages differ, so data taken from the wrong
    // page shows up; the seed tells the blocks of one test apart.
    for (uint32_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>((i * 7 + i / 256 * 13 + seed) & 0xFF);
    return out;
}

class BackgroundLoading : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // The incoming load changes this global window, so the old value is kept and restored
        // after each test.
        savedWindow_ = EmuObjVramWindow;
        EmuSetObjVramWindow(0, 0, 1);
    }
    void TearDown() override {
        EmuObjVramWindow = savedWindow_;
        FrameStepsTest::TearDown();
    }

    static void Put(uint32_t address, const std::vector<uint8_t>& bytes) {
        for (uint32_t i = 0; i < bytes.size(); ++i) RomImageSandbox::At(address + i) = bytes[i];
    }
    // Bytes 0 to 2 name the sets for VRAM words 0x1000, 0x1800 and 0x0800, byte 3 the map and byte
    // 5 the colours. 0xFF in the first four means none. Bit 7 of a set byte sends 8 KB instead of
    // 4 KB, and bit 7 of the colour byte ends up in 0x02006256.
    static void Record(uint32_t number, std::vector<uint8_t> bytes) { Put(kPacked + 6 * number, bytes); }
    // Set g (its table offset formed in 8 bits) as a packed block at `offset` from the
    // packed base, or as raw bytes from the raw base.
    static void PackedSet(uint32_t g, uint32_t offset, const std::vector<uint8_t>& data) {
        Put(kGraphicsPointers + ((3 * g) & 0xFF), {uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16)});
        Put(kPacked + offset, LzssEncode(data));
    }
    static void RawSet(uint32_t g, uint32_t offset, const std::vector<uint8_t>& data) {
        // Bit 7 of the entry's third byte marks the set as raw, and the offset then counts from
        // kRaw instead of kPacked.
        Put(kGraphicsPointers + ((3 * g) & 0xFF), {uint8_t(offset), uint8_t(offset >> 8), uint8_t(0x80 | offset >> 16)});
        Put(kRaw + offset, data);
    }
    // A map entry has two bytes, so the offset must stay below 0x10000. The map number uses all 8
    // bits: 0x80 is map 128 and not map 0 with a flag.
    static void Map(uint32_t m, uint32_t offset, const std::vector<uint8_t>& data) {
        Put(kMapPointers + ((2 * m) & 0xFF), {uint8_t(offset), uint8_t(offset >> 8)});
        Put(kPacked + offset, LzssEncode(data));
    }
    static std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, uint32_t from, uint32_t n) {
        return {v.begin() + from, v.begin() + from + n};
    }
    // Colour set p: bytes p, p + 1, ...
    static std::vector<uint8_t> Colours(uint32_t p) { return Pattern(96, 3 * p + 1); }

    RomImageSandbox rom_;
    EmuObjVramWindowState savedWindow_{};
};

TEST_F(BackgroundLoading, SetUpSendsSetsAndMapAtOnce) {
    const auto set4k = Pattern(0x1000, 1), raw = Pattern(0x2000, 2), map = Pattern(0x800, 3);
    PackedSet(1, 0x4000, set4k);
    RawSet(5, 0x1000, raw);
    Map(3, 0x6000, map);
    Put(kColourSets + 96 * 2, Colours(2));
    // 0x85 is set 5 at 8 KB, and 0x82 is colour set 2 with its bit 7 on.
    Record(2, {0x01, 0x85, 0xFF, 0x03, 0x00, 0x82});
    // Set-up finds its number here, whereas the reloads and the incoming load take theirs from A.
    SetB(0x0200EC8D, 2);
    Fill(Vram(0x0800), 0x1000, 0x5A);
    Fill(0x02007C74, 96, 0x11);
    for (uint32_t a : {0x0200E9B1u, 0x0200E9B2u, 0x0200E9B3u}) SetB(a, 1);
    BGfxLoadBackground();

    EXPECT_EQ(Bytes(Vram(0x1000), 0x1000), set4k);
    EXPECT_EQ(Bytes(Vram(0x1800), 0x2000), raw) << "an 8 KB set, never trimmed at set-up";
    EXPECT_EQ(Bytes(Vram(0x0800), 0x1000), std::vector<uint8_t>(0x1000, 0x5A)) << "0xFF: no set";
    EXPECT_EQ(Bytes(Vram(0x4C00), 0x800), map);
    EXPECT_EQ(Bytes(0x02007E74, 96), Colours(2));
    EXPECT_EQ(Bytes(0x02007C74, 96), std::vector<uint8_t>(96, 0x11)) << "the palette copy is left";
    EXPECT_EQ(B(0x02006256), 0x80);
    // The first and last word of an area of 0x800 bytes.
    EXPECT_EQ(W(0x0600A000), 0x00BF);
    EXPECT_EQ(W(0x0600A7FE), 0x00BF);
    for (uint32_t a : {0x0200E9B1u, 0x0200E9B2u, 0x0200E9B3u}) EXPECT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(Bytes(0x0201C400, 0x800), map) << "every block goes out from the decode buffer, the tile map last";
}

TEST_F(BackgroundLoading, ReloadQueuesAndTrimsTheThirdSet) {
    const auto a = Pattern(0x1000, 4), b = Pattern(0x2000, 5), c = Pattern(0x1000, 6), map = Pattern(0x800, 7);
    // Set 86 and map 128 reach their entries through the 8-bit wrap: offsets 2 and 0.
    PackedSet(0x56, 0x4000, a);
    PackedSet(4, 0x5000, b);
    RawSet(7, 0x3000, Pattern(0x2000, 8));
    Map(0x80, 0x7000, map);
    Put(kColourSets + 96 * 9, Colours(9));
    Record(4, {0x56, 0x84, 0x07, 0x80, 0x00, 0x09});
    Fill(Vram(0x0800), 0x1000, 0x5A);
    SetB(0x02006256, 0x80);
    // Just the low byte of A counts, so 0xAB04 loads background 4.
    emu::Put<16>(emu::kA, 0xAB04);
    BGfxReloadBackground();

    EXPECT_EQ(Bytes(Vram(0x1000), 0x1000), a);
    EXPECT_EQ(Bytes(Vram(0x1800), 0x2000), b);
    EXPECT_EQ(Bytes(Vram(0x0800), 0x0FE0), Slice(Pattern(0x2000, 8), 0, 0x0FE0)) << "4 KB of a raw set, trimmed";
    // Set 7 is 8 KB long in ROM, but its record byte lacks bit 7, so 0x1000 - 0x20 bytes go out
    // and the last 32 of the area keep the fill.
    EXPECT_EQ(Bytes(Vram(0x0800) + 0x0FE0, 0x20), std::vector<uint8_t>(0x20, 0x5A));
    EXPECT_EQ(Bytes(Vram(0x4C00), 0x800), map);
    EXPECT_EQ(Bytes(0x02007E74, 96), Colours(9));
    // Unlike set-up, a reload writes the colours to the palette copy as well.
    EXPECT_EQ(Bytes(0x02007C74, 96), Colours(9));
    EXPECT_EQ(B(0x02006256), 0);
    EXPECT_EQ(B(0x0200E9B1), 1);
    EXPECT_EQ(B(0x0200E9B2), 1);
    EXPECT_EQ(B(0x0200E9B3), 0);
}

TEST_F(BackgroundLoading, EightKilobyteSetTrimsToOneFE0) {
    const auto big = Pattern(0x2000, 9);
    PackedSet(2, 0x4000, big);
    // 0x82 is set 2 at 8 KB in third place, the place that gets trimmed: 0x2000 - 0x20 = 0x1FE0.
    Record(1, {0xFF, 0xFF, 0x82, 0xFF, 0x00, 0x00});
    Fill(Vram(0x0800), 0x2000, 0x5A);
    emu::Put<8>(emu::kA, 1);
    BGfxReloadBackgroundAlt();
    EXPECT_EQ(Bytes(Vram(0x0800), 0x1FE0), Slice(big, 0, 0x1FE0));
    EXPECT_EQ(Bytes(Vram(0x0800) + 0x1FE0, 0x20), std::vector<uint8_t>(0x20, 0x5A));
}

TEST_F(BackgroundLoading, RawSetsAreCopiedWholeWhateverIsSent) {
    RawSet(7, 0x3000, Pattern(0x2000, 8));
    // The record names no map on purpose: a map would be unpacked over the start of the decode
    // buffer, which is compared below.
    Record(3, {0xFF, 0xFF, 0x07, 0xFF, 0x00, 0x00});
    SetB(0x0200EC8D, 3);
    BGfxLoadBackground();
    EXPECT_EQ(Bytes(kDecodeBuffer, 0x2000), Pattern(0x2000, 8));
    EXPECT_EQ(Bytes(Vram(0x0800), 0x1000), Slice(Pattern(0x2000, 8), 0, 0x1000));
}

TEST_F(BackgroundLoading, IncomingGoesToTheSpareAreasAndRowsThreeAndFour) {
    const auto a = Pattern(0x1000, 10), c = Pattern(0x1000, 11), map = Pattern(0x800, 12);
    PackedSet(1, 0x4000, a);
    PackedSet(3, 0x5000, c);
    Map(4, 0x6000, map);
    Put(kColourSets + 96 * 3, Colours(3));
    Record(6, {0x01, 0xFF, 0x03, 0x04, 0x00, 0x03});
    Fill(0x02007E74, 96, 0x22);
    Fill(Vram(0x1000), 0x1000, 0x5A);
    Fill(Vram(0x39A0), 0x800, 0x5A);
    emu::Put<8>(emu::kA, 6);
    BGfxLoadIncomingBackground();

    EXPECT_EQ(Bytes(Vram(0x2010), 0x1000), a);
    // 0x0FE0 bytes are 0x7F0 words, so this set ends at word 0x2000, short of the first set at
    // 0x2010.
    EXPECT_EQ(Bytes(Vram(0x1810), 0x0FE0), Slice(c, 0, 0x0FE0));
    EXPECT_EQ(Bytes(Vram(0x1000), 0x1000), std::vector<uint8_t>(0x1000, 0x5A)) << "the shown set stays";
    // 0x4C0 bytes are 19 rows of 32 map words; the rest of the 0x800-byte map is not sent.
    EXPECT_EQ(Bytes(Vram(0x39A0), 0x4C0), Slice(map, 0, 0x4C0));
    EXPECT_EQ(Bytes(Vram(0x39A0) + 0x4C0, 4), std::vector<uint8_t>(4, 0x5A));
    // Two colour rows of 32 bytes, which end at 0x02007E74, just where the shown colours begin.
    EXPECT_EQ(Bytes(0x02007E34, 64), Slice(Colours(3), 0, 64));
    EXPECT_EQ(Bytes(0x02007C34, 64), Slice(Colours(3), 0, 64));
    EXPECT_EQ(Bytes(0x02007E74, 96), std::vector<uint8_t>(96, 0x22)) << "the shown colours stay";
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
}

TEST_F(BackgroundLoading, NumberFFLoadsNothingButSetsFlagsAndTheVariant) {
    // A usable record is planted at number 255, so a load that failed to treat 0xFF as none would
    // reach video memory.
    Record(0xFF, {0x01, 0x01, 0x01, 0x01, 0x00, 0x01});
    PackedSet(1, 0x4000, Pattern(0x1000, 13));
    Fill(Vram(0x1000), 16, 0x5A);
    SetB(0x0200E9B2, 1);
    // The variant at 0x02007FE1 follows from this number and not from the 0xFF in A: 0x0F gives
    // 0x0A.
    SetB(0x0200EC8D, 0x0F);  // a background with its own line table
    emu::Put<8>(emu::kA, 0xFF);
    BGfxReloadBackground();
    EXPECT_EQ(Bytes(Vram(0x1000), 16), std::vector<uint8_t>(16, 0x5A));
    EXPECT_EQ(B(0x0200E9B1), 1);
    EXPECT_EQ(B(0x0200E9B2), 0);
    EXPECT_EQ(B(0x02007FE1), 0x0A);
}

// Damaged tables: a set whose data would lie past the image is skipped, and a packed block
// never unpacks past the 8 KB decode buffer.
TEST_F(BackgroundLoading, SetsOutsideTheImageAndOverlongBlocksStayOut) {
    Put(kGraphicsPointers + 3, {0x00, 0x00, 0xFF});  // raw, 0x08680000 + 0x7F0000
    Put(kGraphicsPointers + 6, {0x00, 0x00, 0x7F});  // packed, 0x085D0000 + 0x7F0000
    PackedSet(3, 0x4000, Pattern(0x3000, 14));       // unpacks to 12 KB
    // Sets 1 and 2 would go to words 0x1000 and 0x1800, the range filled on the next line. Without
    // a map, set 3 is the last block in the decode buffer.
    Record(0, {0x01, 0x02, 0x03, 0xFF, 0x00, 0x00});
    Fill(Vram(0x1000), 0x2000, 0x5A);
    // Guard bytes directly behind the 8 KB buffer; a 12 KB block unpacked in full would run over
    // them.
    Fill(kDecodeBuffer + 0x2000, 16, 0x77);
    BGfxLoadBackground();
    EXPECT_EQ(Bytes(Vram(0x1000), 0x2000), std::vector<uint8_t>(0x2000, 0x5A));
    EXPECT_EQ(Bytes(Vram(0x0800), 0x1000), Slice(Pattern(0x3000, 14), 0, 0x1000));
    EXPECT_EQ(Bytes(kDecodeBuffer, 0x2000), Slice(Pattern(0x3000, 14), 0, 0x2000));
    EXPECT_EQ(Bytes(kDecodeBuffer + 0x2000, 16), std::vector<uint8_t>(16, 0x77));
}

}  // namespace screen_data_background_test
