// The snapshot of the visible tiles of both layer maps on the maps whose events change
// them, and the map-175 latch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_mode.h"

namespace tile_snapshot_test {

namespace {

uint8_t* At(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }
constexpr uint32_t kLayer1 = 0x02010000, kLayer2 = 0x02014000, kSnap1 = 0x02030B80, kSnap2 = 0x02030C80;

class TileSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every cell of both maps tells its layer, row and column.
        for (uint32_t y = 0; y < 64; ++y)
            for (uint32_t x = 0; x < 256; ++x) {
                *At(kLayer1 + y * 256 + x) = static_cast<uint8_t>(x ^ y << 2);
                *At(kLayer2 + y * 256 + x) = static_cast<uint8_t>(x + 3 * y + 1);
            }
        std::memset(At(kSnap1), 0xEE, 512);
        // Layer 1: centre (3, 20) on a 64 x 32 map; layer 2: centre (100, 10), 128 x 64.
        const uint8_t centres[4] = {3, 20, 100, 10}, masks[4] = {63, 31, 127, 63};
        std::memcpy(At(0x02000541), centres, 4);
        std::memcpy(At(0x02000086), masks, 4);
        NFldSnapshotEnable = 0;
    }
    void TearDown() override {
        NFldSnapshotEnable = 0;
        wram::kFieldMapNumber.Set(0);
    }
    static std::vector<uint8_t> Layers() {
        std::vector<uint8_t> v(At(kLayer1), At(kLayer1) + 0x8000);
        return v;
    }
};

TEST_F(TileSnapshotTest, WindowsWrapWithTheMasksAndGoBackWhereTheyCameFrom) {
    wram::kFieldMapNumber.Set(262);
    NFldUpdateSnapshotEnable();
    ASSERT_EQ(NFldSnapshotEnable, 1);
    NFldSnapshotVisibleTiles();
    // Layer 1 starts at column 60 (wrapping to 0-11), row 13.
    const uint32_t columns[16] = {60, 61, 62, 63, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (uint32_t r = 0; r < 16; ++r)
        for (uint32_t c = 0; c < 16; ++c) {
            ASSERT_EQ(*At(kSnap1 + 16 * r + c), *At(kLayer1 + ((13 + r) & 31) * 256 + columns[c])) << r << "," << c;
            ASSERT_EQ(*At(kSnap2 + 16 * r + c), *At(kLayer2 + (3 + r) * 256 + 93 + c)) << r << "," << c;
        }

    // Events change the tiles; a rebuilt map gets them back, and nothing else.
    std::vector<uint8_t> before = Layers();
    for (uint32_t i = 0; i < 512; ++i) *At(kSnap1 + i) ^= 0x5A;
    NFldRestoreVisibleTiles();
    std::vector<uint8_t> after = Layers();
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
    EXPECT_EQ(changed, 512);
    EXPECT_EQ(*At(kLayer1 + 13 * 256 + 60), static_cast<uint8_t>(before[13 * 256 + 60] ^ 0x5A));
    EXPECT_EQ(*At(kLayer1 + 13 * 256 + 12), before[13 * 256 + 12]);
}

TEST_F(TileSnapshotTest, OtherMapsAreLeftAlone) {
    for (uint32_t m : {83u, 85u, 261u, 263u, 0u}) {
        NFldSnapshotEnable = 1;
        wram::kFieldMapNumber.Set(m);
        NFldUpdateSnapshotEnable();
        EXPECT_EQ(NFldSnapshotEnable, 0) << m;
        const std::vector<uint8_t> before = Layers();
        NFldSnapshotVisibleTiles();
        NFldRestoreVisibleTiles();
        EXPECT_EQ(Layers(), before);
        EXPECT_EQ(*At(kSnap1), 0xEE);
    }
    wram::kFieldMapNumber.Set(84);
    NFldUpdateSnapshotEnable();
    EXPECT_EQ(NFldSnapshotEnable, 1);
    NFldDisableMapSnapshot();
    EXPECT_EQ(NFldSnapshotEnable, 0);
    EXPECT_EQ(NFldGetMapNumber(), 84);
}

TEST_F(TileSnapshotTest, Map175LatchSetsOnlyThere) {
    MapFieldEffectLatch = 0;
    wram::kFieldMapNumber.Set(176);
    NFldLatchMap175();
    EXPECT_EQ(MapFieldEffectLatch, 0);
    wram::kFieldMapNumber.Set(175);
    NFldLatchMap175();
    EXPECT_EQ(MapFieldEffectLatch, 1);
    wram::kFieldMapNumber.Set(176);
    NFldLatchMap175();
    EXPECT_EQ(MapFieldEffectLatch, 1);
    MapFieldEffectLatch = 0;
}

}  // namespace

}  // namespace tile_snapshot_test
