// The map loader's graphics, palette, animation and layer steps on a planted ROM image:
// what lands in video memory and work RAM, the 8-bit index folds, the capacities of the
// unpacked blocks, and the guards on numbers and spans past the program's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/bg_layers.h"
#include "render/texture_slots.h"
#include "support/lzss_encoder.h"
#include "support/rom_image.h"
#include "support/test_paths.h"
#include "wram/maps.h"

namespace map_loading_steps_test {

namespace {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

constexpr uint32_t kRecord = 0x02000520;

uint8_t R8(uint32_t a) { return static_cast<uint8_t>(EmuMapRead8(a)); }
uint16_t R16(uint32_t a) { return static_cast<uint16_t>(EmuMapRead16(a)); }
void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
Bytes Read(uint32_t a, uint32_t n) {
    Bytes out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = R8(a + i);
    return out;
}
void Write(uint32_t a, const Bytes& b) {
    for (uint32_t i = 0; i < b.size(); ++i) W8(a + i, b[i]);
}
void PlantRom(uint32_t a, const Bytes& b) { std::memcpy(&RomImageSandbox::At(a), b.data(), b.size()); }
// A byte that tells where in the image it came from.
uint8_t P(uint32_t a) { return static_cast<uint8_t>(a * 7 + (a >> 8) * 3 + (a >> 16)); }
Bytes Expected(uint32_t from, uint32_t n) {
    Bytes out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = P(from + i);
    return out;
}
Bytes Pattern(uint32_t n, uint32_t seed) {
    Bytes out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i * 13 + seed) % 251);
    return out;
}
// The 48 bits of packed graphics numbers at record offset 0x07.
void PackGraphics(uint64_t s1, uint64_t s2, uint64_t s3, uint64_t s4, uint64_t bg3, uint64_t f1, uint64_t f2) {
    const uint64_t v = s1 | s2 << 7 | s3 << 14 | s4 << 21 | bg3 << 28 | f1 << 34 | f2 << 41;
    for (int i = 0; i < 6; ++i) W8(kRecord + 7 + i, static_cast<uint8_t>(v >> (8 * i)));
}

class MapStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0, EmuMemory::Size(EmuRegion::Vram));
        // A window an earlier battle or screen set-up left would send the transfers into
        // the object rows.
        EmuClearObjVramWindow();
        W16(0x02000002, 0xFFFF);
        EmuResetCpuState();
        PendingReset();
        wram::kFieldMapNumber.Set(1);
    }
    RomImageSandbox rom_;
};

// ---- background graphics --------------------------------------------------------------------

TEST_F(MapStepsTest, GraphicsSetsCrossTheirBankAndLaterSetsOverlapTheEarlier) {
    for (uint32_t a = 0x08680000; a < 0x086C0000; ++a) RomImageSandbox::At(a) = P(a);
    auto entry = [](uint32_t index, uint32_t offset, uint32_t bankByte) {
        PlantRom(0x08722B9E + index, {uint8_t(offset), uint8_t(offset >> 8), uint8_t(bankByte)});
    };
    entry(3 * 1, 0xF000, 1);  // crosses from bank 0xE9 into 0xEA
    entry(3 * 2, 0x0000, 0);  // offset 0: one transfer of 8 KB
    entry(3 * 3, 0x1234, 2);
    entry(3 * 4, 0x8000, 0);
    entry(0x100 + 3 * 1, 0x4000, 0);  // set 1 read with A's high byte 1
    const uint8_t* vram = EmuMemory::Vram();

    PackGraphics(1, 2, 3, 4, 0, 0, 0);
    EmuSetA(0x0000);
    MapLoadBgGraphicsSets();
    EXPECT_EQ(Bytes(vram, vram + 0x2000), Expected(0x0869F000, 0x2000)) << "one continuous block";
    EXPECT_EQ(Bytes(vram + 0x2000, vram + 0x3000), Expected(0x08680000, 0x1000));
    EXPECT_EQ(Bytes(vram + 0x3000, vram + 0x4000), Expected(0x086A1234, 0x1000)) << "set 3's first half";
    EXPECT_EQ(Bytes(vram + 0x4000, vram + 0x6000), Expected(0x08688000, 0x2000)) << "set 4 over set 3's second half";

    // Set 4 equal to set 3 is not sent: set 3 keeps its 8 KB.
    std::memset(EmuMemory::Vram(), 0, 0x6000);
    PackGraphics(1, 2, 3, 3, 0, 0, 0);
    EmuSetA(0x0100);
    MapLoadBgGraphicsSets();
    EXPECT_EQ(Bytes(vram, vram + 0x2000), Expected(0x08684000, 0x2000)) << "index 0x0103";
    EXPECT_EQ(Bytes(vram + 0x3000, vram + 0x5000), Expected(0x086A1234, 0x2000));
    EXPECT_EQ(Bytes(vram + 0x5000, vram + 0x6000), Bytes(0x1000, 0));
    EXPECT_EQ(EmuMapRead16(kEmuVmadd), 0x2800);
    EXPECT_EQ(EmuGetX(), 9) << "the index of the last set sent";
    EXPECT_EQ(R8(0x0200001A), 3);
}

TEST_F(MapStepsTest, TilePropertiesFoldTheSetAndWrapInTheirBankWithinTheirCapacity) {
    // Set 200: index (400 & 0xFF) = 144, the entry of set 72; offset 0x4204 wraps to 0xF5:0000.
    PlantRom(0x085F589A + 144, {0x04, 0x42});
    W8(kRecord + 0x04, 200);
    const Bytes table = Pattern(0x180, 5);
    PlantRom(0x08750000, LzssEncode(table));
    MapLoadTileProperties();
    EXPECT_EQ(Read(0x02007600, 0x180), table);

    // A block longer than the table stops where the sprite lookups begin.
    Write(0x02007800, Bytes(16, 0xAA));
    const Bytes tooLong = Pattern(0x300, 9);
    PlantRom(0x08750000, LzssEncode(tooLong));
    MapLoadTileProperties();
    EXPECT_EQ(Read(0x02007600, 0x200), Bytes(tooLong.begin(), tooLong.begin() + 0x200));
    EXPECT_EQ(Read(0x02007800, 16), Bytes(16, 0xAA));

    // An odd offset is taken as it is: 0x4205 wraps to 0xF5:0001.
    PlantRom(0x085F589A + 144, {0x05, 0x42});
    PlantRom(0x08750001, LzssEncode(table));
    MapLoadTileProperties();
    EXPECT_EQ(Read(0x02007600, 0x180), table);
}

TEST_F(MapStepsTest, FormationTablesSetTheirPriorityBitsAndKeepTheOldOnesAsFlags) {
    // Layer-1 set 100 folds to index 300 & 0xFF = 44; layer-2 set 3 reads index 9.
    const uint32_t sets[2] = {100, 3}, index[2] = {44, 9}, offset[2] = {0x1000, 0x9000};
    std::vector<uint16_t> words[2];
    for (int layer = 0; layer < 2; ++layer) {
        Bytes block(0x800);
        for (uint32_t i = 0; i < 1024; ++i) {
            const uint16_t w = static_cast<uint16_t>((i * 37 + 11 * layer) & 0x7FFF) | ((i + layer) % 3 == 0 ? 0x8000 : 0);
            words[layer].push_back(w);
            block[i] = static_cast<uint8_t>(w);
            block[0x400 + i] = static_cast<uint8_t>(w >> 8);
        }
        PlantRom(0x0853B3E8 + index[layer], {uint8_t(offset[layer]), uint8_t(offset[layer] >> 8), 1});
        PlantRom(0x08530000 + offset[layer], LzssEncode(block));
    }
    PackGraphics(0, 0, 0, 0, 0, sets[0], sets[1]);
    const uint32_t stack = EmuValueStackIndex();
    EmuFlags = 3;
    EmuZeroSource = 0;
    MapLoadFormationTables();
    EXPECT_EQ(EmuValueStackIndex(), stack);
    EXPECT_EQ(EmuFlags, 3u) << "the unpacking keeps the flags";
    EXPECT_EQ(EmuZeroSource, 0u);
    for (int layer = 0; layer < 2; ++layer)
        for (uint32_t i = 0; i < 1024; ++i) {
            const uint32_t n = 1024 * layer + i;
            ASSERT_EQ(R16(0x0201C000 + 2 * n), words[layer][i] | 0x8000) << layer << " " << i;
            ASSERT_EQ(R8(0x02020000 + n), words[layer][i] >> 15) << layer << " " << i;
        }
}

// The field is rebuilt after a battle, which leaves its own bytes in the shared unpack
// buffer: a formation block shorter than its table (here an empty one and one of 0x100
// bytes) gives zero tile words for the rest, the same on every load, and is reported once.
TEST_F(MapStepsTest, AShortFormationBlockGivesZerosNotWhatABattleLeftInTheUnpackBuffer) {
    const uint32_t sets[2] = {21, 22}, offset[2] = {0x2000, 0x3000};
    const Bytes shortBlock = Pattern(0x100, 3);
    for (int layer = 0; layer < 2; ++layer)
        PlantRom(0x0853B3E8 + 3 * sets[layer], {uint8_t(offset[layer]), uint8_t(offset[layer] >> 8), 1});
    PlantRom(0x08530000 + offset[0], {0x00, 0x00});  // a length word of 0: nothing unpacks
    PlantRom(0x08530000 + offset[1], LzssEncode(shortBlock));
    PackGraphics(0, 0, 0, 0, 0, sets[0], sets[1]);

    for (int load = 0; load < 2; ++load) {
        Write(0x0201D040, Bytes(0x800, 0xEE));  // what the battle left
        testing::internal::CaptureStderr();
        MapLoadFormationTables();
        const std::string log = testing::internal::GetCapturedStderr();
        for (uint32_t i = 0; i < 1024; ++i) {
            ASSERT_EQ(R16(0x0201C000 + 2 * i), 0x8000) << "layer 1, word " << i << ", load " << load;
            const uint16_t low = i < shortBlock.size() ? shortBlock[i] : 0;
            ASSERT_EQ(R16(0x0201C800 + 2 * i), low | 0x8000) << "layer 2, word " << i << ", load " << load;
        }
        for (uint32_t n = 0; n < 2048; ++n) ASSERT_EQ(R8(0x02020000 + n), 0) << n;
        if (load == 0) {
            EXPECT_NE(log.find("formation set 21 unpacks to 0 of its 2048 bytes"), std::string::npos) << log;
            EXPECT_NE(log.find("formation set 22 unpacks to 256 of its 2048 bytes"), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "") << "a short set is reported once";
        }
    }
}

TEST_F(MapStepsTest, LayerThreeGraphicsKeepTheirPaletteHeadAndCleanTheirPixels) {
    PlantRom(0x08799300 + 6, {0x00, 0x01});  // number 2: bank 0xF9, address 0x3100
    PackGraphics(0, 0, 0, 0, 2, 0, 0);
    Bytes block = Pattern(64, 1);
    for (uint32_t i = 0; i < 0x2000; ++i) block.push_back(i & 1 ? 0x40 : 0x51);
    PlantRom(0x08793100, LzssEncode(block));
    MapLoadBg3Graphics();
    EXPECT_EQ(Read(0x0201D000, 64), Bytes(block.begin(), block.begin() + 64));
    const uint8_t* vram = EmuMemory::Vram() + 0x6000;
    for (uint32_t i = 0; i < 0x2000; ++i) ASSERT_EQ(vram[i], i & 1 ? 0x00 : 0x51) << i;
    EXPECT_EQ(EmuGetA(), 0);
}

// The tiles are copied whole from the unpack buffer a battle shares: a block shorter than
// palette head and tiles leaves zeros behind it in video memory, not the battle's bytes.
TEST_F(MapStepsTest, AShortLayerThreeBlockGivesZeroTilesNotWhatABattleLeftInTheUnpackBuffer) {
    PlantRom(0x08799300 + 6, {0x00, 0x01});  // number 2: bank 0xF9, address 0x3100
    PackGraphics(0, 0, 0, 0, 2, 0, 0);
    const Bytes block = Pattern(64 + 0x100, 1);
    PlantRom(0x08793100, LzssEncode(block));
    Write(0x0201D040, Bytes(0x2040, 0xEE));  // what the battle left
    MapLoadBg3Graphics();
    const uint8_t* vram = EmuMemory::Vram() + 0x6000;
    for (uint32_t i = 0x100; i < 0x2000; ++i) ASSERT_EQ(vram[i], 0) << i;
}

// ---- palettes and animations -------------------------------------------------------------------

TEST_F(MapStepsTest, BackgroundPaletteThreeGoesToBothCopiesWithTheBackdropBlack) {
    const Bytes colours = Pattern(256, 77);
    PlantRom(0x0873AEDE + 3 * 256, colours);
    W8(kRecord + 0x19, 3);
    EmuSetA(0);
    MapLoadBgPalette();
    Bytes expected = colours;
    expected[0] = expected[1] = 0;
    EXPECT_EQ(Read(0x02007200, 256), expected);
    EXPECT_EQ(Read(0x02007400, 256), expected);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuHostRead8(EmuRegisterFilePtr + kEmuRegDataBank), 0);
}

TEST_F(MapStepsTest, SpritePaletteIsTheSameForEveryMapInBothCopies) {
    const Bytes colours = Pattern(256, 3);
    PlantRom(0x086FD8E6, colours);
    Write(0x02007200, Bytes(256, 0x11));
    MapLoadSpritePalette();
    EXPECT_EQ(Read(0x02007300, 256), colours);
    EXPECT_EQ(Read(0x02007500, 256), colours);
    EXPECT_EQ(Read(0x02007200, 256), Bytes(256, 0x11)) << "the background colours stay";
}

// The animation tables as the loaders read them: the registered frame records, then the
// program's layer-3 sets, layer-3 frames and palette animation sets.
Bytes FrameRecords() {
    const uint16_t speeds[] = {0x0001, 0x0080, 0x0100, 0x0200, 0x0400};
    Bytes b;
    for (uint32_t r = 0; r < 144; ++r) {
        const uint16_t v[5] = {speeds[r % 5], uint16_t(r * 0x100), uint16_t(r * 0x100 + 0x80), uint16_t(0x4000 + r),
                               uint16_t(0x8000 + r)};
        for (uint16_t x : v) b.push_back(uint8_t(x)), b.push_back(uint8_t(x >> 8));
    }
    return b;
}
Bytes AnimationBlock() {
    Bytes b = FrameRecords();
    for (uint16_t x : {0, 20, 40, 60, 80, 100, 120, 0}) b.push_back(uint8_t(x)), b.push_back(uint8_t(x >> 8));
    const uint16_t bg3[6][10] = {
        {0x0100, 0x0700, 0x0000, 0x0700, 0x0E00, 0x1500, 0x0000, 0x0700, 0x0E00, 0x1500},
        {0x0100, 0x0300, 0x0000, 0x0300, 0x0600, 0x0900, 0x0000, 0x0300, 0x0600, 0x0900},
        {0x0100, 0x0180, 0x0000, 0x0180, 0x0300, 0x0480, 0x0600, 0x0780, 0x0900, 0x0A80},
        {0x0200, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500, 0x0000, 0x0500},
        {0x0040, 0x0300, 0x0000, 0x0300, 0x0600, 0x0900, 0x0C00, 0x0F00, 0x1200, 0x1500},
        {0x0080, 0x0780, 0x0000, 0x0780, 0x0F00, 0x1680, 0x0000, 0x0780, 0x0F00, 0x1680}};
    for (auto& r : bg3)
        for (uint16_t x : r) b.push_back(uint8_t(x)), b.push_back(uint8_t(x >> 8));
    const Bytes palettes = RomImageSandbox::Hex(
        "1404020A00001404" "8E0A0000" "1410C20E00008000" "00000000" "1410620400008000" "00000000"
        "2810C01E00008000" "00000000" "8000000000008000" "00000000" "2430A01E00012430" "E00E8001"
        "1410020600008000" "00000000" "3F04BA0000008000" "00000000" "3F10A21000003F08" "22000000"
        "3F103E0000008000" "00000000");
    b.insert(b.end(), palettes.begin(), palettes.end());
    return b;
}
uint16_t Le16(const Bytes& b, uint32_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

class MapAnimationTest : public MapStepsTest {
protected:
    void SetUp() override {
        MapStepsTest::SetUp();
        const Bytes frames = FrameRecords();
        ASSERT_EQ(MapSetTileAnimationFrames(frames.data(), uint32_t(frames.size())), 1);
    }
    void TearDown() override { MapResetTileAnimationFrames(); }
};

// The program carries records 0, 32 and 108 of the frame table; the others are 0 until a
// full table is given.
TEST_F(MapStepsTest, TileAnimationTableCarriesItsKnownRecordsBeforeAnyIsGiven) {
    MapResetTileAnimationFrames();
    struct Case {
        uint32_t set, k;
        uint16_t speed, frames[4];
    };
    // Set 0 starts at record 0, set 4 at record 32, set 14 at record 106 (108 is its third).
    const Case cases[] = {{0, 0, 0x0100, {0x0000, 0x0080, 0x0100, 0x0180}},
                          {4, 0, 0x0400, {0x1B00, 0x1B00, 0x1B00, 0x1B00}},
                          {14, 2, 0x0080, {0x7980, 0x7900, 0x7880, 0x7800}},
                          {0, 1, 0, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << " record " << c.k);
        W8(kRecord + 0x1B, c.set);
        MapLoadTileAnimation();
        const uint32_t at = 0x02001069 + 13 * c.k;
        EXPECT_EQ(R16(at + 2), c.speed);
        for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(R16(at + 5 + 2 * f), c.frames[f]);
    }
    // The first frames in video memory follow the records: record 108 is set 14's third.
    for (uint32_t a = 0x08547980; a < 0x08547A00; ++a) RomImageSandbox::At(a) = P(a);
    W8(kRecord + 0x1B, 14);
    MapLoadTileAnimation();
    EXPECT_EQ(Read(0x06005000 + 2 * 128, 128), Expected(0x08547980, 128)) << "record 108's first frame";
}

TEST_F(MapAnimationTest, TileAnimationRecordsAndFirstFramesForSetsThatShareAndRunPastTheRecords) {
    for (uint32_t a = 0x08540000; a < 0x08550000; ++a) RomImageSandbox::At(a) = P(a);
    const Bytes block = AnimationBlock();
    // Every set 0-23 by its first record's byte offset.
    const uint32_t firstRecord[] = {0,   80,  160, 240,  320,  400,  480, 560,  580, 660,  740, 820,
                                    820, 900, 1060, 1170, 1250, 820, 1360, 820, 1440, 0, 0, 0};
    for (uint32_t set = 0; set < 24; ++set) {
        std::memset(EmuMemory::Vram() + 0x5000, 0, 0x800);
        W8(kRecord + 0x1B, 0xE0 | set);  // the layer-3 bits do not matter here
        MapLoadTileAnimation();
        const uint32_t r = firstRecord[set];
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t at = 0x02001069 + 13 * k, from = r + 10 * k;
            SCOPED_TRACE(testing::Message() << "set " << set << " record " << k);
            EXPECT_EQ(R16(at), 0);
            EXPECT_EQ(R16(at + 2), Le16(block, from));
            EXPECT_EQ(R8(at + 4), 0xD4);
            for (uint32_t f = 0; f < 4; ++f) EXPECT_EQ(R16(at + 5 + 2 * f), Le16(block, from + 2 + 2 * f));
        }
        for (uint32_t j = 0; j < 16; ++j) {
            const uint32_t frame = Le16(block, r + 10 * j + 2);
            const uint8_t* tile = EmuMemory::Vram() + 0x5000 + 128 * j;
            Bytes expected;
            for (uint32_t i = 0; i < 128; ++i) expected.push_back(P(0x08540000 + ((frame + i) & 0xFFFF)));
            ASSERT_EQ(Bytes(tile, tile + 128), expected) << "set " << set << " tile " << j;
        }
    }

    // Sets 24-31 are past the set table: no animation, no tiles sent.
    std::memset(EmuMemory::Vram() + 0x5000, 0x33, 0x800);
    W8(kRecord + 0x1B, 24);
    MapLoadTileAnimation();
    for (uint32_t k = 0; k < 8; ++k) {
        EXPECT_EQ(R16(0x02001069 + 13 * k + 2), 0) << "speed of record " << k;
        EXPECT_EQ(R16(0x02001069 + 13 * k + 5), 0);
    }
    EXPECT_EQ(EmuMemory::Vram()[0x5000], 0x33);
}

TEST_F(MapAnimationTest, FrameTableRegistrationChecksSizeAndSpeeds) {
    Bytes frames = FrameRecords();
    EXPECT_EQ(MapSetTileAnimationFrames(frames.data(), 1430), 0);
    EXPECT_EQ(MapSetTileAnimationFrames(nullptr, 1440), 0);
    frames[10 * 5] = 0x03;  // speed 0x0003 in record 5
    EXPECT_EQ(MapSetTileAnimationFrames(frames.data(), 1440), 0);
    // The table registered before stays.
    W8(kRecord + 0x1B, 0);
    MapLoadTileAnimation();
    EXPECT_EQ(R16(0x02001069 + 13 * 5 + 2), 0x0001);
}

TEST_F(MapAnimationTest, LayerThreeAnimationRecordsAndGraphics) {
    const Bytes block = AnimationBlock();
    for (uint32_t b = 1; b <= 6; ++b) {
        SetUp();
        W16(0x020010D1, 0x5555);
        W8(kRecord + 0x1B, b << 5 | 7);
        PlantRom(0x0875B888 + (b - 1) * 3, {0x00, uint8_t(b)});  // bank 0xF5, 0x9000 + b x 0x100
        Bytes graphics(96, 0x51);
        graphics[3] = 0x40;
        PlantRom(0x08759000 + b * 0x100, LzssEncode(graphics));
        MapLoadBgAnimations();
        EXPECT_EQ(R16(0x020010D1), 0);
        for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(R16(0x020010D3 + 2 * i), Le16(block, 1456 + 20 * (b - 1) + 2 * i)) << b;
        graphics[3] = 0x00;  // transparent pixels cleaned
        EXPECT_EQ(Read(0x0200BF00, 96), graphics) << b;
    }
    // Number 7 is past the six records: no layer-3 record.
    W16(0x020010D1, 0x5555);
    W16(0x020010D3, 0x6666);
    W8(kRecord + 0x1B, 7 << 5 | 7);
    MapLoadBgAnimations();
    EXPECT_EQ(R16(0x020010D1), 0x5555);
    EXPECT_EQ(R16(0x020010D3), 0x6666);
}

TEST_F(MapAnimationTest, PaletteAnimationRecordsByteForByte) {
    const Bytes block = AnimationBlock();
    for (uint32_t p = 1; p <= 10; ++p) {
        W8(kRecord + 0x1A, p);
        MapLoadPaletteAnimation();
        for (uint32_t k = 0; k < 2; ++k) {
            const uint8_t* t = block.data() + 1576 + 12 * (p - 1) + 6 * k;
            EXPECT_EQ(Read(0x020010E7 + 8 * k, 8), (Bytes{0, t[1], 0, t[0], t[2], t[3], t[4], t[5]})) << p << " " << k;
        }
    }
    // 0 keeps the records; numbers past 10 give two empty records.
    const Bytes before = Read(0x020010E7, 16);
    W8(kRecord + 0x1A, 0);
    MapLoadPaletteAnimation();
    EXPECT_EQ(Read(0x020010E7, 16), before);
    W8(kRecord + 0x1A, 11);
    MapLoadPaletteAnimation();
    EXPECT_EQ(Read(0x020010E7, 16), (Bytes{0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0}));
}

// ---- layers and entry ------------------------------------------------------------------------

TEST_F(MapStepsTest, LayerSizeMasksFromTheSizeCodes) {
    W8(kRecord + 0x17, 0xE4);
    W8(kRecord + 0x18, 0x9F);
    MapSetLayerSizes();
    EXPECT_EQ(Read(0x02000086, 6), (Bytes{0x7F, 0x3F, 0x1F, 0x0F, 0x3F, 0x1F}));
}

TEST_F(MapStepsTest, UnpackTakesSixtyFourRowsOfTheWidthWhateverTheHeight) {
    struct Case {
        uint32_t mask, x, width;
    } const cases[] = {{0x0F, 0, 16}, {0x1F, 0, 32}, {0x3F, 0, 64}, {0x7F, 0, 128}, {0xFF, 0, 128}, {0x3F, 0x4000, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " x " << c.x);
        std::memset(EmuMemory::WorkRam() + 0x10000, 0xEE, 0xC000);
        const Bytes data = Pattern(64 * 128 + 64, c.mask);
        Write(0x0201D040, data);
        EmuSetA(0x1200 | c.mask);
        EmuSetX(c.x);
        MapUnpackLayerMap();
        const uint32_t base = 0x02010000 + c.x;
        for (uint32_t r = 0; r < 64; ++r) {
            ASSERT_EQ(Read(base + 256 * r, c.width), Bytes(data.begin() + r * c.width, data.begin() + (r + 1) * c.width)) << r;
            if (c.width < 256) {
                ASSERT_EQ(R8(base + 256 * r + c.width), 0xEE) << r;
            }
        }
        EXPECT_EQ(R8(base + 64 * 256), 0xEE) << "the 65th row";
        EXPECT_EQ(EmuGetX(), c.x + 0x4000);
    }
}

TEST_F(MapStepsTest, EntryPositionIsClampedToTheScrollLimits) {
    struct Case {
        uint8_t width, height, x, y;
        Bytes limits;
        uint8_t outX, outY;
    } const cases[] = {
        {0x40, 0x20, 3, 2, {8, 0x39, 6, 0x1A}, 8, 6},
        {0x40, 0x20, 0x50, 0x30, {8, 0x39, 6, 0x1A}, 0x39, 0x1A},
        {0x40, 0x20, 0x20, 0x10, {8, 0x39, 6, 0x1A}, 0x20, 0x10},
        {0x00, 0x20, 0x20, 0x10, {8, 0xF9, 6, 0x1A}, 0x20, 0x10},
        {0x00, 0x00, 0x00, 0xFF, {0, 0xFF, 0, 0xFF}, 0x00, 0xFF},
    };
    for (const Case& c : cases) {
        W8(kRecord + 0x1E, c.width);
        W8(kRecord + 0x1F, c.height);
        W8(0x02001FC0, c.x);
        W8(0x02001FC1, c.y);
        MapClampEntryPosition();
        EXPECT_EQ(Read(0x0200062C, 4), c.limits) << int(c.width) << " " << int(c.x);
        EXPECT_EQ(R8(0x02001F66), c.outX) << int(c.width) << " " << int(c.x);
        EXPECT_EQ(R8(0x02001F67), c.outY) << int(c.width) << " " << int(c.x);
    }
}

// A map sheet with cell data in slot 146, so that the renderer's cells can be watched.
class ChestTest : public MapStepsTest {
protected:
    void SetUp() override {
        MapStepsTest::SetUp();
        GfxReleaseAllTextureSlots();  // a battle earlier in the binary may own slots
        GfxInitTextureSlots();
        old_ = fs::current_path();
        char tmpl[] = "/tmp/qx7-chests-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ / "obb" / "field" / "map");
        fs::copy_file(fs::path(QX7_TEST_DATA) / "fieldmaps" / "map_picture.bin.gz", dir_ / "obb/field/map/map007.bin.gz");
        fs::current_path(dir_);
        W8(0x02000086, 15);
        W8(0x02000087, 15);
        W8(0x02000088, 15);
        W8(0x02000089, 15);
        GfxSetTextureSlotSource(146, "field/map/map007.bin.gz", kSlotKindFieldMap);
        GfxLoadTextureSlot(146);
        GfxLoadPictureMaps();
    }
    void TearDown() override {
        GfxReleaseAllTextureSlots();
        GfxInitTextureSlots();
        fs::current_path(old_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path old_, dir_;
};

TEST_F(ChestTest, OpenedChestsBecomeOpenOnlyWhereTheClosedChestStands) {
    ASSERT_TRUE(GfxHasMapPicture());
    uint8_t* cells = GfxGetFieldAtlas().pictureMap[0];
    std::memset(cells, 0xEE, 256);
    // Map 7's entries: opened on a closed chest, opened elsewhere, closed on a chest, and a
    // fourth entry cut short by the span's end.
    wram::kFieldMapNumber.Set(7);
    PlantRom(0x0862B2BC + 14, {0x10, 0x00, 0x10 + 3 * 5 + 2, 0x00});
    PlantRom(0x0862B61C + 0x10, {2, 3, 0x05, 0x01, 0, 4, 5, 0x06, 0x00, 0, 6, 7, 0x07, 0x00, 0, 8, 9});
    W8(0x02001E40 + (0x105 >> 3), 1 << (0x105 & 7));  // treasure 0x105
    W8(0x02001E40 + 0, 1 << 6);                       // treasure 6
    W8(0x02010000 + 3 * 256 + 2, 0x13);
    W8(0x02010000 + 5 * 256 + 4, 0x14);
    W8(0x02010000 + 7 * 256 + 6, 0x13);
    W8(0x02010000 + 9 * 256 + 8, 0x13);
    MapMarkOpenedTreasures();
    EXPECT_EQ(R8(0x02010000 + 3 * 256 + 2), 0x12);
    EXPECT_EQ(R8(0x02010000 + 5 * 256 + 4), 0x14);
    EXPECT_EQ(R8(0x02010000 + 7 * 256 + 6), 0x13);
    EXPECT_EQ(R8(0x02010000 + 9 * 256 + 8), 0x13);
    EXPECT_EQ(cells[3 * 16 + 2], 0) << "the renderer's cell of the opened chest";
    int changed = 0;
    for (int i = 0; i < 256; ++i) changed += cells[i] != 0xEE;
    EXPECT_EQ(changed, 1);

    // A span whose end lies before its start, and map 431 (past the index), mark nothing.
    W8(0x02010000 + 3 * 256 + 2, 0x13);
    PlantRom(0x0862B2BC + 14, {0x10, 0x00, 0x00, 0x00});
    MapMarkOpenedTreasures();
    EXPECT_EQ(R8(0x02010000 + 3 * 256 + 2), 0x13);
    wram::kFieldMapNumber.Set(431);
    PlantRom(0x0862B2BC + 862, {0x10, 0x00, 0x20, 0x00});
    MapMarkOpenedTreasures();
    EXPECT_EQ(R8(0x02010000 + 3 * 256 + 2), 0x13);
}

TEST_F(MapStepsTest, InitialScreenDrawsSixteenRowsAndLeavesThePositions) {
    W8(0x02000086, 0x3F), W8(0x02000087, 0x3F), W8(0x02000088, 0x3F), W8(0x02000089, 0x3F);
    W8(0x0200008A, 0x3F), W8(0x0200008B, 0x3F);
    const Bytes positions = {10, 20, 11, 21, 12, 22};
    Write(0x02000541, positions);
    MapDrawInitialScreen();
    EXPECT_EQ(Read(0x02000541, 6), positions);
    // Every row's strips were requested and then taken up by the flush after it: no
    // request is left over for the field frame.
    EXPECT_EQ(R8(0x02000585), 0);
    EXPECT_EQ(R8(0x02000587), 0);
    EXPECT_EQ(R8(0x02000589), 0);
    // The last rows drawn are 8 below the positions: the same as building those rows alone.
    const uint16_t vram1 = R16(0x02021C00), vram2 = R16(0x02021C02), vram3 = R16(0x0200009D);
    W16(0x02021C00, 0), W16(0x02021C02, 0), W16(0x0200009D, 0);
    FldBuildLayer1Row(1);
    FldBuildLayer2Row(1);
    FldBuildLayer3Row(1);
    EXPECT_EQ(R16(0x02021C00), vram1);
    EXPECT_EQ(R16(0x02021C02), vram2);
    EXPECT_EQ(R16(0x0200009D), vram3);
}

TEST_F(MapStepsTest, ScrollRegistersFromTheScrollAndShakeWords) {
    W16(0x0200005C, 0), W16(0x02000064, 0x0100), W16(0x0200006C, 0x0004);
    W16(0x02000060, 0xFFF0), W16(0x02000068, 0x0020), W16(0x02000070, 0x0030);
    W16(0x0200074C, 0x0020), W16(0x0200074E, 0x0003), W16(0x02000750, 0xFFFF);
    EmuSetA(0x1234);
    MapSetLayerScrollRegisters();
    const uint16_t* s = EmuPpuRegisters.scroll;
    EXPECT_EQ(s[2], 0xFFF8);
    EXPECT_EQ(s[3], 0x0010);
    EXPECT_EQ(s[4], 0x00F8);
    EXPECT_EQ(s[5], 0x0023);
    EXPECT_EQ(s[6], 0xFFFC);
    EXPECT_EQ(s[7], 0x002F);
    EXPECT_EQ(EmuGetA(), 0);
}

}  // namespace

}  // namespace map_loading_steps_test
