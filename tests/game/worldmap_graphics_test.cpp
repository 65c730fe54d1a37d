// Graphics loaders of the world-map views: the tile buffer upload and the scene
// metasprite tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/lzss_encoder.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"

namespace worldmap_graphics_test {

namespace {

uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

class WorldMapGraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        savedWindow_ = EmuObjVramWindow;
        std::memset(EmuMemory::WorkRam(), 0xCC, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), savedVram_.size());
        EmuObjVramWindow = savedWindow_;
    }
    std::vector<uint8_t> savedWram_, savedIram_, savedVram_;
    EmuObjVramWindowState savedWindow_{};
};

TEST_F(WorldMapGraphicsTest, TileBufferReachesVramWordSixThousand) {
    for (uint32_t i = 0; i < 0x4000; ++i) SetB(0x02002000 + i, (i * 13 + 1) & 0xFF);
    // Outside a sprite-tile window: the plain place, byte offset 2 x 0x6000. Channel 0 is
    // left set for a fill by an earlier transfer: the upload sets its own control.
    SetB(kEmuDmaChannels, 0x08);
    EmuClearObjVramWindow();
    WmUploadTileBuffer();
    EXPECT_EQ(B(kEmuDmaChannels), 0x01);
    for (uint32_t i = 0; i < 0x4000; ++i) ASSERT_EQ(B(0x06000000 + 0xC000 + i), (i * 13 + 1) & 0xFF) << i;
    // Inside the window a view's reset sets, the bytes are laid into the sprite tiles.
    std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    EmuSetObjVramWindow(0x6000, 0x8000, 1);
    WmUploadTileBuffer();
    // The window keeps 256 words a row, one row per KB of sprite-tile VRAM.
    for (uint32_t i = 0; i < 0x4000; ++i) {
        const uint32_t word = i >> 1;
        ASSERT_EQ(B(kEmuObjVram + (word >> 8) * 1024 + (word & 0xFF) * 2 + (i & 1)), (i * 13 + 1) & 0xFF) << i;
    }
    EXPECT_EQ(B(0x06000000 + 0xC000), 0);  // exclusive: the plain place keeps its bytes
}

TEST_F(WorldMapGraphicsTest, MetaspriteTablesRegisteredAreCopiedExactlyAndTheGapKept) {
    std::vector<uint8_t> index(wram::wm::kWmMetaspriteIndexBytes, 0), data(wram::wm::kWmMetaspriteDataBytes, 0);
    for (uint32_t n = 2; n < 108; ++n) {
        const uint32_t offset = 5 * n;
        index[2 * n] = offset & 0xFF;
        index[2 * n + 1] = offset >> 8;
        data[offset] = 1;
        for (uint32_t k = 1; k < 5; ++k) data[offset + k] = static_cast<uint8_t>(n + k);
    }
    data[wram::wm::kWmMetaspriteDataBytes - 1] = 0x77;
    // Wrong sizes and a record that runs past the end are refused.
    EXPECT_EQ(WmRegisterSceneMetasprites(index.data(), 214, data.data(), data.size()), 0);
    EXPECT_EQ(WmRegisterSceneMetasprites(index.data(), index.size(), data.data(), 5077), 0);
    std::vector<uint8_t> bad = index;
    bad[4] = 0xD5;  // offset 5077: a count byte with no room for its pieces
    bad[5] = 0x13;
    std::vector<uint8_t> badData = data;
    badData[5077] = 1;
    EXPECT_EQ(WmRegisterSceneMetasprites(bad.data(), bad.size(), badData.data(), badData.size()), 0);
    bad[4] = 0xD1;  // offset 5073: one piece that ends with the data
    badData[5073] = 1;
    EXPECT_EQ(WmRegisterSceneMetasprites(bad.data(), bad.size(), badData.data(), badData.size()), 1);
    ASSERT_EQ(WmRegisterSceneMetasprites(index.data(), index.size(), data.data(), data.size()), 1);

    WmLoadSceneMetasprites();
    for (uint32_t i = 0; i < index.size(); ++i) ASSERT_EQ(B(0x020093D0 + i), index[i]) << i;
    for (uint32_t i = 0; i < data.size(); ++i) ASSERT_EQ(B(0x020095D0 + i), data[i]) << i;
    for (uint32_t a = 0x020094A8; a < 0x020095D0; ++a) ASSERT_EQ(B(a), 0xCC) << std::hex << a;
    EXPECT_EQ(B(0x020093CF), 0xCC);
    EXPECT_EQ(B(0x0200A9A6), 0xCC);
    EXPECT_EQ(EmuGetX(), 0x13D6);

    // Forgotten: the tables copy as zeros again.
    ASSERT_EQ(WmRegisterSceneMetasprites(nullptr, 0, nullptr, 0), 1);
    WmLoadSceneMetasprites();
    EXPECT_EQ(B(0x020093D0 + 4), 0);
    EXPECT_EQ(B(0x020095D0 + 10), 0);
}

}  // namespace

namespace {

// A packed block at ROM offset 0x200000, addressed as the game does: 0xE81B2 higher
// (bank 0xAE, offset 0x81B2).
constexpr uint32_t kRomAt = 0x200000;

class WorldMapDecompressTest : public WorldMapGraphicsTest {
protected:
    void SetUp() override {
        WorldMapGraphicsTest::SetUp();
        savedRom_.assign(EmuMemory::Rom() + kRomAt, EmuMemory::Rom() + kRomAt + 0x10000);
    }
    void TearDown() override {
        std::memcpy(EmuMemory::Rom() + kRomAt, savedRom_.data(), savedRom_.size());
        WorldMapGraphicsTest::TearDown();
    }
    std::vector<uint8_t> Place(uint32_t bytes) {
        std::vector<uint8_t> data(bytes);
        for (uint32_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>((i * 7) ^ (i >> 5));
        return Place(data);
    }
    std::vector<uint8_t> Place(const std::vector<uint8_t>& data) {
        const std::vector<uint8_t> packed = LzssEncode(data);
        EXPECT_LE(packed.size(), savedRom_.size());
        std::memcpy(EmuMemory::Rom() + kRomAt, packed.data(), packed.size());
        return data;
    }
    void Point(uint32_t destination, uint32_t sourceBank, uint32_t sourceOffset) {
        EmuNativeParamBlock[0] = destination & 0xFF;
        EmuNativeParamBlock[1] = (destination >> 8) & 0xFF;
        EmuNativeParamBlock[2] = destination >> 16;
        EmuNativeParamBlock[4] = sourceOffset & 0xFF;
        EmuNativeParamBlock[5] = sourceOffset >> 8;
        EmuNativeParamBlock[6] = sourceBank;
    }
    std::vector<uint8_t> savedRom_;
};

TEST_F(WorldMapDecompressTest, FillsItsDestinationAndLeavesAZeroAndTheCarry) {
    const auto data = Place(0x4000);
    Point(0x7E2000, 0xAE, 0x81B2);
    EmuSetA(0x1234);
    EmuFlags = 3;
    WmDecompressRelocatedData();
    for (uint32_t i = 0; i < data.size(); ++i) ASSERT_EQ(B(0x02002000 + i), data[i]) << i;
    EXPECT_EQ(B(0x02006000), 0xCC);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuFlags, 1u);  // carry kept, negative clear
    EXPECT_EQ(EmuZeroSource, 0u);
}

TEST_F(WorldMapDecompressTest, ALongStreamStopsAtTheEndOfItsArea) {
    const struct {
        uint32_t destination, first, end;
    } cases[] = {{0x7E2000, 0x02002000, 0x02006000}, {0x7EA000, 0x0200A000, 0x0200E000}, {0x7EE100, 0x0200E100, 0x0200E200}};
    for (const auto& c : cases) {
        std::memset(EmuMemory::WorkRam(), 0xCC, kEmuWorkRamSize);
        const auto data = Place(0x5000);
        Point(c.destination, 0xAE, 0x81B2);
        WmDecompressRelocatedData();
        for (uint32_t a = c.first; a < c.end; ++a) ASSERT_EQ(B(a), data[a - c.first]) << std::hex << a;
        for (uint32_t a = c.end; a < c.end + 0x100; ++a) ASSERT_EQ(B(a), 0xCC) << std::hex << a;
    }
}

// Only a block the decoder had to stop at the end of its area was cut: one that fills its
// area to the last byte (the 64 KB world map in bank 0x7F, a 16 KB tile block) is whole.
TEST_F(WorldMapDecompressTest, ABlockThatFillsItsAreaExactlyIsKeptWholeAndOnlyALongerOneIsReported) {
    const struct {
        uint32_t destination, first, bytes, kept;
        const char* line;  // the report, or null for none
    } cases[] = {
        {0x7F0000, 0x02010000, 0x10000, 0x10000, nullptr},
        {0x7E2000, 0x02002000, 0x4000, 0x4000, nullptr},
        {0x7EE000, 0x0200E000, 0x200, 0x200, nullptr},
        {0x7E2000, 0x02002000, 0x4001, 0x4000, "[worldmap] packed block at 0x08200000 kept to the 0x4000 bytes of its area"},
        {0x7EE000, 0x0200E000, 0x240, 0x200, "[worldmap] packed block at 0x08200000 kept to the 0x200 bytes of its area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.destination << " " << c.bytes);
        std::memset(EmuMemory::WorkRam(), 0xCC, kEmuWorkRamSize);
        // Every 2 KB reads apart, so a block kept at the wrong place or cut short shows.
        std::vector<uint8_t> data(c.bytes);
        for (uint32_t i = 0; i < c.bytes; ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 11) * 0x35);
        Place(data);
        Point(c.destination, 0xAE, 0x81B2);
        testing::internal::CaptureStderr();
        WmDecompressRelocatedData();
        const std::string said = testing::internal::GetCapturedStderr();
        for (uint32_t i = 0; i < c.kept; ++i) ASSERT_EQ(B(c.first + i), data[i]) << std::hex << c.first + i;
        EXPECT_EQ(B(c.first + c.kept), 0xCC);
        if (c.line == nullptr) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.line), std::string::npos) << said;
        }
        EXPECT_EQ(EmuGetA(), 0);
    }
}

TEST_F(WorldMapDecompressTest, SourcesOutsideTheImageAndStrayDestinationsDecodeNothing) {
    Place(0x100);
    Point(0x7E2000, 0x80, 0x0000);  // moved down it falls below the image
    WmDecompressRelocatedData();
    EXPECT_EQ(B(0x02002000), 0xCC);
    Point(0x7E0100, 0xAE, 0x81B2);  // the world map's zero page and stack are no area
    WmDecompressRelocatedData();
    EXPECT_EQ(B(0x02000100), 0xCC);
    EXPECT_EQ(EmuGetA(), 0);
}

}  // namespace

}  // namespace worldmap_graphics_test
