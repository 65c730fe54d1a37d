// The world map's mode-7 tile map: the ring window built whole and streamed a row or a
// column a frame at both map sizes, the tile block upload, the animated tiles and colour
// cycle, the event-flag map patches and the camera wrappers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "support/rom_image.h"

namespace worldmap_tilemap_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
uint8_t* Wr(uint32_t a) { return EmuMemory::WorkRam() + (a - kEmuWorkRamBase); }
uint8_t* Vram(uint32_t a) { return EmuMemory::Host(EmuRegion::Vram) + (a - kEmuVramBase); }

constexpr uint32_t kPosX = 0x02000034, kPosY = 0x02000038, kAccX = 0x0200003C, kAccY = 0x02000040;
constexpr uint32_t kAddrA = 0x02000044, kAddrB = 0x02000046;
constexpr uint32_t kMap = 0x02010000, kMetatiles = 0x02006F50, kTileBuffer = 0x02002000;
constexpr uint32_t kRowBuf = 0x02006D50, kColBuf = 0x02006E50;

// A map size: metatiles a side.
struct Size {
    uint32_t side;  // 256 or 128
    void (*build)();
    void (*stream)();
};
const Size kFull{256, &WmBuildMode7Tilemap, &WmStreamMapTiles};
const Size kHalf{128, &WmLoadSmallMapTiles, &WmStreamSmallMapTiles};

// Metatile numbers mix the row and the column so that neighbours differ; the table's
// four tiles of a metatile are distinct and differ from the neighbouring metatiles'.
uint8_t MapCell(uint32_t i, uint32_t j) { return static_cast<uint8_t>(i * 37 + j * 11 + (i >> 4) * 3 + (j >> 5)); }
uint8_t TileOf(uint32_t m, uint32_t q) { return static_cast<uint8_t>(m * 97 + q * 61 + 5); }

class WorldMapTilemapTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        std::memset(g_emuArena, 0, kEmuRomOffset);
        // A window an earlier battle or screen set-up left would send the transfers into
        // the object rows.
        EmuClearObjVramWindow();
        savedTables_ = EmuLineTables;
        EmuLineTables.selector = 0;
        EmuInitLineTables();
        ASSERT_EQ(EmuSetLineRecordSize(46), 1);
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = savedTables_;
        PendingReset();
    }

    static void PlantMap(const Size& s) {
        for (uint32_t i = 0; i < s.side; ++i)
            for (uint32_t j = 0; j < s.side; ++j) Wr(kMap)[i * s.side + j] = MapCell(i, j);
        for (uint32_t m = 0; m < 256; ++m)
            for (uint32_t q = 0; q < 4; ++q) Wr(kMetatiles)[4 * m + q] = TileOf(m, q);
    }
    // The tile map a window around (x, y) must hold, worked out from the ring rule: the
    // world's metatile (i, j) within the 64 x 64 window from the origin sits at tile rows
    // 2(i mod 64), +1 and columns 2(j mod 64), +1.
    static std::vector<uint8_t> Expected(const Size& s, uint32_t x, uint32_t y) {
        const uint32_t pixels = 16 * s.side;
        const uint32_t ox = ((x - 0x200) & (pixels - 1)) >> 4, oy = ((y - 0x200) & (pixels - 1)) >> 4;
        std::vector<uint8_t> out(0x4000);
        for (uint32_t di = 0; di < 64; ++di)
            for (uint32_t dj = 0; dj < 64; ++dj) {
                const uint32_t i = (oy + di) % s.side, j = (ox + dj) % s.side;
                const uint32_t r = 2 * (i % 64), c = 2 * (j % 64);
                const uint8_t m = MapCell(i, j);
                out[r * 128 + c] = TileOf(m, 0);
                out[r * 128 + c + 1] = TileOf(m, 1);
                out[(r + 1) * 128 + c] = TileOf(m, 2);
                out[(r + 1) * 128 + c + 1] = TileOf(m, 3);
            }
        return out;
    }
    // The tile-map block of the frame interrupt's VBlank pass: a prepared row (256 bytes,
    // two map rows) or else a prepared column pair (128 halfwords) into the packed map.
    static void FrameTileTransfer() {
        const uint32_t a = W(kAddrA), b = W(kAddrB);
        if (!(a & 0x8000)) {
            SetW(kEmuVmadd, a);
            SetW(kEmuDmaChannels + 2, kRowBuf & 0xFFFF);
            SetW(kEmuDmaChannels + 5, 0x100);
            SetB(kEmuVmain, 0);
        } else if (!(b & 0x8000)) {
            SetW(kEmuVmadd, b);
            SetW(kEmuDmaChannels + 2, kColBuf & 0xFFFF);
            SetW(kEmuDmaChannels + 5, 0x80);
            SetB(kEmuVmain, 2);
        } else {
            return;
        }
        SetB(kEmuDmaChannels, 0);
        SetB(kEmuDmaChannels + 1, 0x18);
        SetB(kEmuDmaChannels + 4, 0x7E);
        SetB(kEmuMdmaen, 1);
        EmuDmaVramColumns();
    }
    static std::vector<uint8_t> VramMap() { return std::vector<uint8_t>(Vram(0x06000000), Vram(0x06000000) + 0x4000); }
    static std::vector<uint8_t> TileBuffer() { return std::vector<uint8_t>(Wr(kTileBuffer), Wr(kTileBuffer) + 0x4000); }

    std::vector<uint8_t> saved_;
    EmuLineTablesState savedTables_{};
};

// ---- building the whole window ---------------------------------------------------------

TEST_F(WorldMapTilemapTest, BuildFillsEveryTileOfTheRingWindowAndSendsItToVram) {
    const struct {
        const Size* size;
        uint32_t x, y;
        uint16_t originX, originY;
    } cases[] = {
        {&kFull, 0x200, 0x200, 0x000, 0x000},  {&kFull, 0x100, 0x200, 0xF00, 0x000},
        {&kFull, 0x200, 0x100, 0x000, 0xFF00},  // the full builder leaves y unmasked
        {&kFull, 0xA37, 0x5C2, 0x837, 0x3C2},  {&kFull, 0x0F0, 0xFFF, 0xEF0, 0xDFF},
        {&kHalf, 0x200, 0x200, 0x000, 0x000},  {&kHalf, 0x100, 0x100, 0x700, 0x700},
        {&kHalf, 0x6A5, 0x013, 0x4A5, 0x613},
    };
    for (const auto& c : cases) {
        std::memset(Wr(kMap), 0, 0x10000);
        PlantMap(*c.size);
        std::memset(Vram(0x06000000), 0xCC, 0x4000);
        SetW(kPosX, c.x);
        SetW(kPosY, c.y);
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
        EmuFlags = 2;
        c.size->build();
        EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x12);  // pushed and pulled
        EXPECT_EQ(EmuFlags, 2u);
        const auto expected = Expected(*c.size, c.x, c.y);
        EXPECT_EQ(TileBuffer(), expected) << c.size->side << " " << c.x << "," << c.y;
        EXPECT_EQ(VramMap(), expected) << c.size->side << " " << c.x << "," << c.y;
        EXPECT_EQ(W(0x0200005A), c.originX);
        EXPECT_EQ(W(0x0200005C), c.originY);
        EXPECT_EQ(B(0x02000060), 0x7F);
    }
    // The window at (0x200, 0x200) starts with metatile (0, 0) at the buffer's start.
    PlantMap(kFull);
    SetW(kPosX, 0x200);
    SetW(kPosY, 0x200);
    WmBuildMode7Tilemap();
    EXPECT_EQ(B(0x02002000), TileOf(MapCell(0, 0), 0));
    EXPECT_EQ(B(0x02002081), TileOf(MapCell(0, 0), 3));
    // x 0x100: the first column is 0xF0 at tile column 0x60, and column 0 follows 16
    // metatiles later, at tile column 0.
    SetW(kPosX, 0x100);
    WmBuildMode7Tilemap();
    EXPECT_EQ(B(0x02002060), TileOf(MapCell(0, 0xF0), 0));
    EXPECT_EQ(B(0x02002000), TileOf(MapCell(0, 0x00), 0));
}

// ---- streaming -------------------------------------------------------------------------

TEST_F(WorldMapTilemapTest, StreamingPreparesOneRowOrColumnByTheAccumulators) {
    const struct {
        const Size* size;
        uint32_t x, y, accX, accY;
        uint16_t addrA, addrB, accXAfter, accYAfter;
    } cases[] = {
        {&kFull, 0x200, 0x200, 0x0000, 0x0000, 0x8000, 0x8000, 0x0000, 0x0000},
        {&kFull, 0x200, 0x200, 0x0FFF, 0x0FFF, 0x8000, 0x8000, 0x0FFF, 0x0FFF},
        {&kFull, 0x200, 0x200, 0xF000, 0x1000, 0x3F00, 0x8000, 0xF000, 0x0000},  // row first
        {&kFull, 0x200, 0x200, 0x0000, 0x9000, 0x0000, 0x8000, 0x0000, 0xA000},  // 0x9000: up
        {&kFull, 0x200, 0x200, 0x8FFF, 0x0000, 0x8000, 0x007E, 0x7FFF, 0x0000},  // right
        {&kFull, 0x200, 0x200, 0xF000, 0x0000, 0x8000, 0x0000, 0x0000, 0x0000},  // left
        {&kFull, 0x100, 0x100, 0x0000, 0x2345, 0x2F00, 0x8000, 0x0000, 0x1345},
        {&kFull, 0x100, 0x100, 0x0000, 0xFFFF, 0x3000, 0x8000, 0x0000, 0x0FFF},
        {&kFull, 0x100, 0x100, 0x1000, 0x0000, 0x8000, 0x005E, 0x0000, 0x0000},
        {&kFull, 0x100, 0x100, 0xFF00, 0x0000, 0x8000, 0x0060, 0x0F00, 0x0000},
        {&kHalf, 0x200, 0x200, 0x0FFF, 0x0FFF, 0x8000, 0x8000, 0x0FFF, 0x0FFF},
        {&kHalf, 0x200, 0x200, 0x1000, 0x1000, 0x3F00, 0x8000, 0x1000, 0x0000},
        {&kHalf, 0x100, 0x100, 0x0000, 0x9000, 0x3000, 0x8000, 0x0000, 0xA000},
        {&kHalf, 0x100, 0x100, 0x1000, 0x0000, 0x8000, 0x005E, 0x0000, 0x0000},
    };
    for (const auto& c : cases) {
        PlantMap(*c.size);
        std::memset(Wr(kRowBuf), 0xEE, 0x200);
        SetW(kPosX, c.x);
        SetW(kPosY, c.y);
        SetW(kAccX, c.accX);
        SetW(kAccY, c.accY);
        SetW(kAddrA, 0x1234);
        SetW(kAddrB, 0x1234);
        c.size->stream();
        const auto at = ::testing::Message() << c.size->side << " " << c.x << " " << c.accX << " " << c.accY;
        EXPECT_EQ(W(kAddrA), c.addrA) << at;
        EXPECT_EQ(W(kAddrB), c.addrB) << at;
        EXPECT_EQ(W(kAccX), c.accXAfter) << at;
        EXPECT_EQ(W(kAccY), c.accYAfter) << at;
        if (c.addrA == 0x8000 && c.addrB == 0x8000) {
            for (uint32_t i = 0; i < 0x200; ++i) ASSERT_EQ(Wr(kRowBuf)[i], 0xEE) << at << " byte " << i;
        }
    }
    // The column held back by a row comes on the next call.
    PlantMap(kFull);
    SetW(kPosX, 0x200);
    SetW(kPosY, 0x200);
    SetW(kAccX, 0xF000);
    SetW(kAccY, 0x1000);
    WmStreamMapTiles();
    WmStreamMapTiles();
    EXPECT_EQ(W(kAddrA), 0x8000);
    EXPECT_EQ(W(kAddrB), 0x0000);
    EXPECT_EQ(W(kAccX), 0x0000);
}

TEST_F(WorldMapTilemapTest, ARowFillStartingAtTheLastColumnWrapsToIndexZero) {
    PlantMap(kFull);
    SetW(kPosX, 0x5F0);  // origin x 0x3F0: tile column 0x7E, metatile column 0x3F
    SetW(kPosY, 0x200);
    SetW(kAccY, 0x1000);
    WmStreamMapTiles();
    const uint32_t row = 63;  // the window's last metatile row
    EXPECT_EQ(Wr(kRowBuf)[0x7E], TileOf(MapCell(row, 0x3F), 0));
    EXPECT_EQ(Wr(kRowBuf)[0x7F], TileOf(MapCell(row, 0x3F), 1));
    EXPECT_EQ(Wr(kRowBuf)[0xFE], TileOf(MapCell(row, 0x3F), 2));
    EXPECT_EQ(Wr(kRowBuf)[0x00], TileOf(MapCell(row, 0x40), 0));
    EXPECT_EQ(Wr(kRowBuf)[0x81], TileOf(MapCell(row, 0x40), 3));
}

// Walking a metatile a frame across the map's seam, one streamer call and one tile
// transfer a frame, keeps VRAM equal to a fresh build at the new position.
TEST_F(WorldMapTilemapTest, WalkingAcrossTheSeamKeepsVramEqualToAFreshBuild) {
    const struct {
        int dx, dy;
    } directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Size* size : {&kFull, &kHalf}) {
        const uint32_t pixels = 16 * size->side;
        PlantMap(*size);
        for (const auto& d : directions) {
            // Start 20 metatiles before the seam in the walking direction.
            uint32_t x = d.dx > 0 ? pixels - 20 * 16 : d.dx < 0 ? 20 * 16 : 0x3A0;
            uint32_t y = d.dy > 0 ? pixels - 20 * 16 : d.dy < 0 ? 20 * 16 : 0x150;
            SetW(kPosX, x);
            SetW(kPosY, y);
            SetW(kAccX, 0);
            SetW(kAccY, 0);
            size->build();
            SetW(kAddrA, 0x8000);
            SetW(kAddrB, 0x8000);
            for (int step = 0; step < 40; ++step) {
                x = (x + 16 * d.dx) & 0xFFF;
                y = (y + 16 * d.dy) & 0xFFF;
                SetW(kPosX, x);
                SetW(kPosY, y);
                SetW(kAccX, W(kAccX) + 0x1000 * d.dx);
                SetW(kAccY, W(kAccY) + 0x1000 * d.dy);
                size->stream();
                FrameTileTransfer();
                if (step % 8 == 7 || step == 39) {
                    ASSERT_EQ(VramMap(), Expected(*size, x, y))
                        << size->side << " direction " << d.dx << "," << d.dy << " step " << step;
                }
            }
            EXPECT_EQ(W(kAccX), 0);
            EXPECT_EQ(W(kAccY), 0);
        }
    }
}

// ---- tile block ------------------------------------------------------------------------

TEST_F(WorldMapTilemapTest, TileBlockUploadSetsBit7OfEveryByteAndLandsAt0x06004000) {
    for (uint32_t i = 0; i < 0x4000; ++i) Wr(0x02007350)[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    SetB(0x0200734F, 0x11);
    SetB(0x0200B350, 0x22);
    std::memset(Vram(0x06003FF0), 0x33, 0x10);
    std::memset(Vram(0x06008000), 0x44, 0x10);
    WmUploadTileBlock();
    for (uint32_t i = 0; i < 0x4000; ++i) {
        const uint8_t want = static_cast<uint8_t>(i * 13 + (i >> 8)) | 0x80;
        ASSERT_EQ(Wr(0x02007350)[i], want) << i;
        ASSERT_EQ(Vram(0x06004000)[i], want) << i;
    }
    EXPECT_EQ(B(0x0200734F), 0x11);
    EXPECT_EQ(B(0x0200B350), 0x22);
    EXPECT_EQ(Vram(0x06003FFF)[0], 0x33);
    EXPECT_EQ(Vram(0x06008000)[0], 0x44);
}

// ---- animated tiles ------------------------------------------------------------------

// The 16 bytes of animation row r: row r of the first tile of its block, then row r of
// the second tile.
std::array<uint8_t, 16> AnimRow(uint32_t r) {
    const uint32_t base = 0x0200B750 + (r < 8 ? 8 * r : 0x80 + 8 * (r - 8));
    std::array<uint8_t, 16> out{};
    for (uint32_t i = 0; i < 8; ++i) out[i] = B(base + i), out[8 + i] = B(base + 0x40 + i);
    return out;
}

TEST_F(WorldMapTilemapTest, AnimatedRowsMoveOneAFrameInTheirOrderAndComeBackAfter16Turns) {
    for (uint32_t i = 0; i < 128; ++i) {
        Vram(0x06005100)[i] = static_cast<uint8_t>(i + 1);
        Vram(0x06005500)[i] = static_cast<uint8_t>(0x80 + i);
    }
    SetW(0x02001F64, 1);  // no colour cycle
    WmInitTileAnimation();
    std::vector<uint8_t> phases(Wr(0x0200B850), Wr(0x0200B850) + 16);
    EXPECT_EQ(phases, (std::vector<uint8_t>{0x80, 0x00, 0x40, 0x10, 0xA0, 0x60, 0x30, 0xB0, 0xF0, 0x20, 0x70, 0xC0,
                                            0xD0, 0x50, 0x90, 0xE0}));
    std::array<std::array<uint8_t, 16>, 16> start{};
    for (uint32_t r = 0; r < 16; ++r) start[r] = AnimRow(r);
    EXPECT_EQ(start[9][0], 0x80 + 8);  // row 9: the second block's row 1

    std::vector<int> order;
    for (int call = 0; call < 16; ++call) {
        std::array<std::array<uint8_t, 16>, 16> before{};
        for (uint32_t r = 0; r < 16; ++r) before[r] = AnimRow(r);
        WmAnimateTiles();
        for (uint32_t r = 0; r < 16; ++r)
            if (AnimRow(r) != before[r]) order.push_back(static_cast<int>(r));
    }
    EXPECT_EQ(order, (std::vector<int>{8, 15, 12, 11, 7, 4, 14, 0, 10, 5, 13, 2, 6, 9, 3, 1}));
    EXPECT_EQ(std::vector<uint8_t>(Wr(0x0200B850), Wr(0x0200B850) + 16), phases);
    for (uint32_t r = 0; r < 16; ++r) {
        std::array<uint8_t, 16> rotated{};
        for (uint32_t i = 0; i < 16; ++i) rotated[i] = start[r][(i + 1) % 16];
        EXPECT_EQ(AnimRow(r), rotated) << r;
    }
    for (int call = 16; call < 256; ++call) WmAnimateTiles();
    for (uint32_t r = 0; r < 16; ++r) EXPECT_EQ(AnimRow(r), start[r]) << r;
    // The first block is back byte for byte as VRAM gave it.
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(B(0x0200B750 + i), i + 1) << i;
}

TEST_F(WorldMapTilemapTest, ColourCycleRotatesEvery16CallsOnWorldMap0Only) {
    const struct {
        uint16_t map, timer;
        bool rotates;
        uint16_t timerAfter;
    } cases[] = {
        {0, 1, true, 0x10}, {0, 0, false, 0x0F}, {0, 0x10, false, 0x0F}, {0x0104, 1, true, 0x10},
        {1, 1, false, 1},   {2, 1, false, 1},    {3, 0, false, 0},
    };
    for (const auto& c : cases) {
        SetW(0x02001F64, c.map);
        SetW(0x0200B860, c.timer);
        SetW(0x0200E0DA, 0x1111);
        SetW(0x0200E0DC, 0x2222);
        SetW(0x0200E0DE, 0x3333);
        WmAnimateTiles();
        EXPECT_EQ(W(0x0200B860), c.timerAfter) << c.map << " " << c.timer;
        const uint16_t want[3] = {static_cast<uint16_t>(c.rotates ? 0x2222 : 0x1111),
                                  static_cast<uint16_t>(c.rotates ? 0x3333 : 0x2222),
                                  static_cast<uint16_t>(c.rotates ? 0x1111 : 0x3333)};
        for (int k = 0; k < 3; ++k) EXPECT_EQ(W(0x0200E0DA + 2 * k), want[k]) << c.map << " " << c.timer;
    }
    SetW(0x02001F64, 0);
    SetW(0x0200B860, 0x10);
    int rotations = 0;
    for (int call = 0; call < 48; ++call) {
        const uint16_t before = W(0x0200E0DA);
        WmAnimateTiles();
        rotations += W(0x0200E0DA) != before;
    }
    EXPECT_EQ(rotations, 3);
}

// ---- map patches -----------------------------------------------------------------------

class WorldMapPatchTest : public WorldMapTilemapTest {
protected:
    void SetUp() override {
        WorldMapTilemapTest::SetUp();
        for (uint32_t i = 0; i < 0x10000; ++i) Wr(kMap)[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
        // Every entry of both lists names a flag past the event flags until a test says
        // otherwise.
        for (uint32_t e = 0; e < 18; ++e) SetEntry(e, 0x7FFF, 0);
        // Whatever lies where a third list would be must never be read as one.
        for (uint32_t i = 0; i < 0x40; ++i) RomImageSandbox::At(0x0875B948 + i) = 0x01;
    }
    static void SetEntry(uint32_t e, uint32_t flag, uint32_t record) {
        const uint32_t at = 0x0875B900 + 4 * e;
        RomImageSandbox::At(at) = flag & 0xFF, RomImageSandbox::At(at + 1) = flag >> 8;
        RomImageSandbox::At(at + 2) = record & 0xFF, RomImageSandbox::At(at + 3) = record >> 8;
    }
    // A record at ROM 0x0875B900 + p whose data bytes are first, first + 1, ...
    static void SetRecord(uint32_t p, uint32_t d, uint32_t w, uint32_t h, uint8_t first) {
        const uint32_t at = 0x0875B900 + p;
        RomImageSandbox::At(at) = d & 0xFF, RomImageSandbox::At(at + 1) = d >> 8;
        RomImageSandbox::At(at + 2) = static_cast<uint8_t>(w << 4 | h);
        for (uint32_t k = 0; k < w * h; ++k) RomImageSandbox::At(at + 3 + k) = static_cast<uint8_t>(first + k);
    }
    static void SetFlag(uint32_t f) { SetB(kEmuEventFlags + (f >> 3), B(kEmuEventFlags + (f >> 3)) | 1u << (f & 7)); }
    static std::vector<uint8_t> Map() { return std::vector<uint8_t>(Wr(kMap), Wr(kMap) + 0x10000); }

    RomImageSandbox rom_;
};

TEST_F(WorldMapPatchTest, PatchesOfSetFlagsOverwriteTheirRectanglesInListOrder) {
    SetRecord(0x100, 0x1010, 3, 2, 0xA0);  // entry 2
    SetRecord(0x110, 0x1011, 2, 2, 0xB0);  // entry 5 overlaps it and comes later
    SetRecord(0x120, 0x2345, 1, 1, 0xC0);  // 1 x 1
    SetRecord(0x130, 0x10FE, 4, 2, 0xD0);  // runs into the next map row
    SetRecord(0x140, 0xFFFE, 4, 2, 0xE0);  // wraps within bank 0x7F
    SetRecord(0x150, 0x3000, 2, 2, 0xF0);  // flag clear
    SetEntry(2, 10, 0x100);
    SetEntry(5, 0x8000 | 11, 0x110);  // bit 15 of the flag word is ignored
    SetEntry(7, 12, 0x120);
    SetEntry(9, 13, 0x130);
    SetEntry(14, 1791, 0x140);  // the last event flag
    SetEntry(3, 14, 0x150);
    SetW(0x02001F64, 0x0500);  // high byte ignored: map 0
    const auto before = Map();
    WmApplyMapPatches();
    EXPECT_EQ(Map(), before);  // no flag set yet
    for (uint32_t f : {10u, 11u, 12u, 13u, 1791u}) SetFlag(f);
    WmApplyMapPatches();
    // The list pointer (bank 0xF5) and the list's length stay in the zero page.
    EXPECT_EQ(W(0x0200006A), 0xB900);
    EXPECT_EQ(B(0x0200006C), 0xF5);
    EXPECT_EQ(W(0x02000066), 0x3C);

    auto want = before;
    for (uint32_t c = 0; c < 3; ++c) want[0x1010 + c] = 0xA0 + c, want[0x1110 + c] = 0xA3 + c;
    for (uint32_t c = 0; c < 2; ++c) want[0x1011 + c] = 0xB0 + c, want[0x1111 + c] = 0xB2 + c;
    want[0x2345] = 0xC0;
    for (uint32_t c = 0; c < 4; ++c) want[0x10FE + c] = 0xD0 + c, want[0x11FE + c] = 0xD4 + c;
    for (uint32_t c = 0; c < 4; ++c) want[(0xFFFE + c) & 0xFFFF] = 0xE0 + c, want[0x00FE + c] = 0xE4 + c;
    EXPECT_EQ(Map(), want);
}

TEST_F(WorldMapPatchTest, OnlyWorldMaps0And1HaveListsAndFlagsPastTheEventFlagsAreClear) {
    SetRecord(0x100, 0x0505, 1, 1, 0x99);
    SetEntry(16, 0x0700, 0x100);  // map 1's second entry: flag 1792, past the event flags
    std::memset(Wr(kEmuEventFlags), 0, 0xE0);
    std::memset(Wr(0x02001F60), 0xFF, 0x04);  // the bytes behind the flags are set
    SetW(0x02001F64, 1);
    auto before = Map();
    WmApplyMapPatches();
    EXPECT_EQ(Map(), before);
    // With every event flag set map 1 applies its entry once the flag is a real one.
    std::memset(Wr(kEmuEventFlags), 0xFF, 0xE0);
    SetEntry(16, 0x06FF, 0x100);
    for (uint16_t map : {2, 3, 0xFF}) {
        SetW(0x02001F64, map);
        WmApplyMapPatches();
        EXPECT_EQ(Map(), before) << map;
    }
    SetW(0x02001F64, 1);
    WmApplyMapPatches();
    before[0x0505] = 0x99;
    EXPECT_EQ(Map(), before);
}

// ---- camera wrappers -------------------------------------------------------------------

class WorldMapCameraTest : public WorldMapTilemapTest {
protected:
    static void SetRegisters() {
        EmuSetA(0xBEEF);
        EmuSetX(0x1234);
        EmuSetY(0x5678);
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        EmuFlags = 3;
        EmuZeroSource = 0x55;
    }
    static void ExpectRegistersKept(const char* what) {
        EXPECT_EQ(EmuGetA(), 0xBEEF) << what;
        EXPECT_EQ(EmuGetX(), 0x1234) << what;
        EXPECT_EQ(EmuGetY(), 0x5678) << what;
        EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E) << what;
        EXPECT_EQ(EmuFlags, 3u) << what;
        EXPECT_EQ(EmuZeroSource, 0x55u) << what;
    }
    static void SetView(uint32_t lines, uint32_t scale, uint32_t near, uint32_t far) {
        SetW(0x02000087, lines);
        SetW(0x0200008B, scale);
        SetW(0x0200008D, near);
        SetW(0x0200008F, far);
        SetW(0x02000073, 30);
        SetW(0x02000034, 0x800);
        SetW(0x02000038, 0x900);
        SetB(0x02000030, 0x40);
        SetW(0x020000DF, 0x700);
        SetW(0x020000E1, 0x600);
    }
    static std::vector<uint8_t> Below() { return std::vector<uint8_t>(g_emuArena, g_emuArena + kEmuRomOffset); }
};

TEST_F(WorldMapCameraTest, WrappersRunTheScalesThenTheCameraKeepingRegistersAndFlags) {
    const struct {
        void (*wrapper)();
        void (*scales)();
        void (*camera)();
        const char* name;
    } wrappers[] = {{&WmUpdateAerialView, &NFldBuildPerspectiveScales, &NFldSetAerialCamera, "aerial"},
                    {&WmUpdateGroundView, &NFldBuildFlatScales, &NFldSetGroundCamera, "ground"}};
    for (const auto& w : wrappers) {
        SetView(160, 0x9000, 0x4000, 0xF000);
        const auto start = Below();
        w.scales();
        w.camera();
        const auto direct = Below();
        std::memcpy(g_emuArena, start.data(), start.size());
        SetRegisters();
        const uint32_t stack = EmuValueStackIndex();
        w.wrapper();
        ExpectRegistersKept(w.name);
        EXPECT_EQ(EmuValueStackIndex(), stack) << w.name;
        EXPECT_TRUE(Below() == direct) << w.name;
    }
}

TEST_F(WorldMapCameraTest, NoLinesOrNoDistanceLeaveTheScaleTablesAlone) {
    const struct {
        uint32_t lines, near, far;
    } cases[] = {{0, 0x4000, 0xF000}, {448, 0x4000, 0xF000}, {160, 0x0080, 0x0080}, {224, 0x00FF, 0x00FF}};
    for (const auto& c : cases) {
        for (void (*wrapper)() : {&WmUpdateAerialView, &WmUpdateGroundView}) {
            for (uint32_t i = 0; i < 3 * 0x1C0; ++i) Wr(0x02000300)[i] = static_cast<uint8_t>(i * 5 + 1);
            const std::vector<uint8_t> tables(Wr(0x02000300), Wr(0x02000300) + 3 * 0x1C0);
            SetView(c.lines, 0x9000, c.near, c.far);
            SetRegisters();
            wrapper();
            ExpectRegistersKept("no lines");
            EXPECT_EQ(std::vector<uint8_t>(Wr(0x02000300), Wr(0x02000300) + 3 * 0x1C0), tables)
                << c.lines << " " << c.near;
        }
    }
}

TEST_F(WorldMapCameraTest, GroundViewFixedCaseAndTheDividedScalesBesideIt) {
    SetView(224, 0x9000, 0x8FFF, 0xFFFF);
    WmUpdateGroundView();
    const uint16_t first[6] = {257, 256, 256, 254, 254, 252};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(W(0x02000300 + 2 * i), first[i]) << i;
    SetView(224, 0x9000, 0x8FFF, 0xFFFE);
    WmUpdateGroundView();
    const uint32_t step = (0xFFFE - 0x8FFF) / 224;
    for (uint32_t i = 0; i < 224; ++i) {
        const uint32_t d = ((0x8FFF + i * step) & 0xFFFF) >> 8;
        ASSERT_EQ(W(0x02000300 + 2 * i), 0x9000 / d) << i;
        ASSERT_EQ(W(0x02000680 + 2 * i), 0) << i;
    }
}

}  // namespace

}  // namespace worldmap_tilemap_test
