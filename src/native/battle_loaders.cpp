// Tile, map and mode-7 loaders of the battle display: fixed blocks from the ROM image,
// packed blocks through the LZSS decoder, tile rearrangements inside VRAM, map patches,
// and the conversion of background graphics into the rotating background's 8-bit tiles
// and byte map.
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "bridges/screen_setup.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "native/battle_video.h"
#include "wram/native.h"

namespace {

// Copies, unpacks and rearranges battle graphics in the emulated machine's memory. Plain loaders
// move fixed blocks out of the ROM image, while the two relocated loaders build their addresses
// from the native parameter block and check them before use. The VRAM routines regroup tiles that
// are already loaded, so the graphics must be in place before they run. The mode-7 routines share
// the battle map buffer, the unpack buffer and the tile and byte-map areas, and there a later step
// may overwrite what an earlier one read.
constexpr uint32_t kRomEnd = kEmuRomBase + kEmuRomSize;

// A 16x5 ellipse of colour 12 over two 4-bit tiles (rows of 4 bytes, low nibble left).
constexpr uint8_t kEllipseTiles[64] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0xCC,
    0x00, 0xC0, 0xCC, 0xCC, 0x00, 0xCC, 0xCC, 0xCC, 0x00, 0xC0, 0xCC, 0xCC, 0x00, 0x00, 0xC0, 0xCC,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCC, 0x0C, 0x00, 0x00,
    0xCC, 0xCC, 0x0C, 0x00, 0xCC, 0xCC, 0xCC, 0x00, 0xCC, 0xCC, 0x0C, 0x00, 0xCC, 0x0C, 0x00, 0x00,
};

// Map entries of the three 4 x 4 blocks the battle patches into the map at 0x0600DC52.
constexpr uint16_t kMapBlock[4][4] = {
    {0x1300, 0x1300, 0x1300, 0x1300},
    {0x1301, 0x1302, 0x1303, 0x1304},
    {0x1305, 0x1306, 0x1307, 0x1308},
    {0xA0B9, 0xA0BA, 0xA0B9, 0xA0BA},
};
constexpr uint32_t kMapBlockPlaces[3] = {0x0600DC52, 0x0600DC5C, 0x0600DC66};
constexpr uint32_t kMapRowBytes = 64;

// Eight 512-byte pieces of 4 KB, one per KB of object VRAM from 0x06011000 (word 0x400).
void LoadObjectTiles(uint32_t source) { EmuCopyToObjectRows(source, 0x400, 0x1000); }

// Relocated maps and graphics are addressed from these bases of the image.
constexpr uint32_t kRelocatedMapBase = 0x08680000;
constexpr uint32_t kRelocatedGraphicsBase = 0x085D0000;

// The sum is taken in 64 bits so that it cannot wrap back into range. The end is exclusive: a
// block whose last byte is the last byte of the image still passes.
bool InRom(uint64_t start, uint64_t bytes) { return start >= kEmuRomBase && start + bytes <= kRomEnd; }

// The subtraction is unsigned, so an address below a region's base wraps to a huge value and fails
// the same comparison that tests the upper end. Only the one address is tested, not the length of
// what will be written there.
bool InMappedRegion(uint32_t address) {
    for (const EmuRegionInfo& r : kEmuRegions)
        if (address - r.base < r.mapped) return true;
    return false;
}

void RefuseSource(const char* what, uint64_t source) {
    std::fprintf(stderr, "[native] battle %s at 0x%09" PRIX64 " lies outside the ROM image; not loaded\n", what, source);
}

constexpr uint32_t kTileBlock = 0x060103C0;
constexpr uint32_t kTilePiece = 64;

// Swaps the two 4-bit pixels of a byte: 0x1C becomes 0xC1.
uint8_t MirrorByte(uint8_t b) { return static_cast<uint8_t>(b << 4 | b >> 4); }

// Mirrors 16 rows of eight 4-bit pixels left to right in place. Both the byte order and the pixels
// inside each byte turn round: 12 34 56 78 becomes 87 65 43 21.
void MirrorStrip(uint32_t strip) {
    constexpr uint32_t kRows = 16, kRowBytes = 4;
    for (uint32_t row = 0; row < kRows; ++row) {
        const uint32_t at = strip + kRowBytes * row;
        uint8_t b[kRowBytes];
        // The whole row is read before anything is written, since the row is its own destination
        // and early writes would destroy bytes still needed.
        for (uint32_t i = 0; i < kRowBytes; ++i) b[i] = EmuMapRead8(at + i);
        for (uint32_t i = 0; i < kRowBytes; ++i) EmuMapWrite8(at + i, MirrorByte(b[kRowBytes - 1 - i]));
    }
}

// The 4-bit pixel pair b as two 8-bit pixels of colours 0xB0 to 0xBF; a pair whose left
// pixel is 0 stays clear.
uint16_t Mode7PixelPair(uint8_t b) {
    if ((b & 0x0F) == 0) return 0;
    // The left pixel lands in the low byte: 0x5C gives 0xB5BC. A right pixel of 0 beside a visible
    // left one becomes 0xB0, so 0x0C gives 0xB0BC.
    return static_cast<uint16_t>(((b & 0x0F) | 0xB0) | ((b >> 4) | 0xB0) << 8);
}
constexpr uint32_t kMode7SourceBytes = 2016;  // 63 tiles of 32 bytes
constexpr uint32_t kMode7TileBytes = 64;

constexpr uint32_t kMode7MapStream = 0x08712690;
constexpr uint32_t kMode7TileStream = 0x0873DEDE;
constexpr uint32_t kPlanarBytes = 6144;

}  // namespace

extern "C" {

void NBtlLoadWindowTiles() {
    EmuCopy(0x0879F840, 0x0600E400, 1632);
    EmuCopy(0x0879FEA0, 0x0600E000, 288);
}

void NBtlLoadObjectTilesA() { LoadObjectTiles(0x086F9866); }
void NBtlLoadObjectTilesB() { LoadObjectTiles(0x086FB8A6); }
void NBtlLoadObjectTilesC() { LoadObjectTiles(0x086FC8C6); }

void NBtlLoadObjectTilesD() {
    // The source is contiguous, but the destination advances 1 KB for each 512 bytes, leaving the
    // second half of every 1 KB row untouched.
    for (uint32_t k = 0; k < 4; ++k) EmuCopy(0x0873E9D0 + 0x200 * k, 0x06014200 + 0x400 * k, 0x200);
    EmuCopy(0x087469D0, wram::kObjectTilesPalette, 32);
}

void NBtlCopyRelocatedMap() {
    EmuNativeParamBlock[7] = 0;
    // Bytes 4 to 6 form a 24-bit offset, low byte first: 0x34, 0x12, 0x01 give 0x011234 and so the
    // source 0x08691234.
    const uint32_t word = EmuNativeParamBlock[4] | EmuNativeParamBlock[5] << 8 | EmuNativeParamBlock[6] << 16;
    const uint64_t source = uint64_t{kRelocatedMapBase} + word;
    if (!InRom(source, wram::kBattleMapBufferBytes)) return RefuseSource("map", source);
    EmuCopy(static_cast<uint32_t>(source), wram::kBattleMapBuffer, wram::kBattleMapBufferBytes);
}

void NBtlDecodeRelocatedGraphics() {
    const uint8_t* p = EmuNativeParamBlock;
    const uint64_t source = uint64_t{kRelocatedGraphicsBase} + (p[4] | p[5] << 8 | p[6] << 16);
    // The packed length is not known before decoding, so only the first source byte is checked
    // here.
    if (!InRom(source, 1)) return RefuseSource("graphics", source);
    // Byte 2 selects the bank, and bytes 0 and 1 are the 16-bit offset added to that bank's base.
    const uint32_t destination = EmuBankToRegionBase(p[2]) + (p[0] | p[1] << 8);
    if (!InMappedRegion(destination)) {
        std::fprintf(stderr, "[native] battle graphics for 0x%08" PRIX32 " outside emulated memory; not unpacked\n",
                     destination);
        return;
    }
    // The background decode buffer holds 8 KB: a damaged block stops there (the decoder
    // reports the cut) rather than running on through work RAM.
    if (destination == wram::kBattleMapBuffer)
        EmuLzssDecode(static_cast<uint32_t>(source), destination, wram::kBattleMapBufferBytes);
    else
        EmuLzssDecodeTo(static_cast<uint32_t>(source), destination);
}

void NBtlCopyObjectTilesToBg() {
    // Packs the first half of each of sixteen 1 KB rows into one contiguous 8 KB block; row 1, for
    // instance, goes from 0x06014400 to 0x06006200.
    for (uint32_t k = 0; k < 16; ++k) EmuCopy(0x06014000 + 1024 * k, 0x06006000 + 512 * k, 512);
}

// Separates 64-byte pieces that alternate in the source: h = 0 gathers the even ones, h = 1 the
// odd ones, 2 KB further on. With h = 1, r = 0, k = 2 the piece at 0x06010140 goes to 0x06010A80.
// Sources and destinations do not overlap, so the loop order is free.
void NBtlSplitObjectTileRows() {
    for (uint32_t h = 0; h < 2; ++h)
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t k = 0; k < 4; ++k)
                EmuCopy(0x06010000 + 64 * h + 1024 * r + 128 * k, 0x06010200 + 2048 * h + 1024 * r + 64 * k, 64);
}

// The argument is the address of the selecting byte, not its value.
void NBtlCopyVramTileBlock(uint32_t blockByte) {
    const uint32_t n = EmuMapRead8(blockByte);
    EmuCopy(kTileBlock, 0x06008000, kTilePiece);
    // Values 0 to 3 pick one of four blocks 128 bytes apart; 2 reads 0x06010500, 0x06010140 and
    // 0x06010540. Any larger value repeats the kTileBlock piece in all four places.
    const bool own = n <= 3;
    EmuCopy(own ? 0x06010400 + 128 * n : kTileBlock, 0x06008200, kTilePiece);
    EmuCopy(own ? 0x06010040 + 128 * n : kTileBlock, 0x06008040, kTilePiece);
    EmuCopy(own ? 0x06010440 + 128 * n : kTileBlock, 0x06008240, kTilePiece);
}

// Lays out all four blocks side by side, 128 bytes apart, with the same arrangement that
// NBtlCopyVramTileBlock gives a single one.
void NBtlCopyVramTileBlocks() {
    for (uint32_t k = 0; k < 4; ++k) {
        EmuCopy(kTileBlock, 0x06008000 + 128 * k, kTilePiece);
        EmuCopy(0x06010400 + 128 * k, 0x06008200 + 128 * k, kTilePiece);
        EmuCopy(0x06010040 + 128 * k, 0x06008040 + 128 * k, kTilePiece);
        EmuCopy(0x06010440 + 128 * k, 0x06008240 + 128 * k, kTilePiece);
    }
}

void NBtlDuplicateTileRows() {
    EmuCopy(0x06009710, 0x06009780, 16);
    EmuCopy(0x06009730, 0x060097A0, 16);
    EmuCopy(0x06009770, 0x060097C0, 16);
}

void NBtlUploadTileRows() {
    EmuCopy(wram::kTileRowsA, 0x0600B448, 16);
    EmuCopy(wram::kTileRowsB, 0x0600B4C8, 16);
}

void NBtlLoadEllipseTiles() {
    for (uint32_t i = 0; i < sizeof kEllipseTiles; ++i) EmuMapWrite8(0x06010980 + i, kEllipseTiles[i]);
    // The cleared 64 bytes lie exactly 0x400 after the ellipse, at the same position in the next 1
    // KB row.
    EmuFill(0, 0x06010D80, 64);
}

// Mirroring is its own inverse, so a second call with the same X restores the strips.
void NBtlMirrorTileStrips() {
    const uint32_t x = EmuGetXWidth();
    MirrorStrip(wram::kMirrorStripA + x);
    MirrorStrip(wram::kMirrorStripB + x);
}

void NBtlWriteMapBlocks() {
    // The places are 10 bytes, or five entries, apart, so one map column between neighbouring
    // blocks is left as it was.
    for (const uint32_t place : kMapBlockPlaces)
        for (uint32_t r = 0; r < 4; ++r)
            for (uint32_t c = 0; c < 4; ++c) EmuMapWrite16(place + kMapRowBytes * r + 2 * c, kMapBlock[r][c]);
}

void NBtlRebaseMaskMap() {
    const uint8_t land = wram::kBattleLand.Get();
    if (land < 52 || land > 54) return;
    constexpr uint32_t kEntries = 1024;
    for (uint32_t i = 0; i < kEntries; ++i) {
        const uint32_t at = wram::kBattleMapBuffer + 2 * i;
        const uint32_t w = EmuMapRead16(at);
        // Keeps the top six bits less 0x2000 and moves the low eight bits up by 0x0201: 0x2405
        // becomes 0x0606. The moved part is at most 0x0300, so it cannot carry into the upper
        // bits. Running this twice on one map would shift the entries twice.
        EmuMapWrite16(at, (((w & 0xFC00) - 0x2000) + ((w & 0x00FF) + 0x0201)) & 0xFFFF);
    }
}

void NBtlConvertMode7Tiles(uint32_t source) {
    BattleVideoState.mode7Dirty = 1;
    for (uint32_t i = 0; i < kMode7SourceBytes; ++i)
        EmuMapWrite16(wram::kMode7Tiles + 2 * i, Mode7PixelPair(EmuMapRead8(source + i)));
    // Clears the tile after the 63 converted ones, number 0x3F, which NBtlBuildMode7Background
    // uses as its filler.
    EmuFill(0, wram::kMode7Tiles + 2 * kMode7SourceBytes, kMode7TileBytes);
}

// The map must already be in the battle map buffer, because only the tiles come from the argument.
void NBtlConvertMode7TilesAndMap(uint32_t source) {
    NBtlConvertMode7Tiles(source);
    EmuPackMode7Map(wram::kBattleMapBuffer, wram::kBattleMapBufferBytes, wram::kMode7ByteMap);
}

void NBtlBuildMode7Background() {
    const uint32_t x = EmuGetXWidth(), y = EmuGetYWidth();
    // Fills every cell with tile 0x3F, so whatever the 32 x 32 map does not cover shows the
    // cleared tile.
    EmuFill(0x3F3F3F3F, wram::kBattleMapBuffer, wram::kBattleMapBufferBytes);
    EmuLzssDecodeTo(kMode7MapStream, wram::kMode7Unpack);
    // Widens 32-byte rows to 128-byte rows, with Y as the byte offset of the wanted map. This must
    // come before the next decode, which reuses the unpack buffer.
    for (uint32_t r = 0; r < 32; ++r) EmuCopy(wram::kMode7Unpack + y + 32 * r, wram::kBattleMapBuffer + 128 * r, 32);
    EmuLzssDecodeTo(kMode7TileStream, wram::kMode7Unpack);
    EmuConvertPlanarTiles(wram::kMode7Unpack, kPlanarBytes);
    // Brings the tile set at offset X to the front of the buffer, where the conversion below reads
    // it; at X = 0 it is there already.
    if (x != 0) EmuCopy(wram::kMode7Unpack + x, wram::kMode7Unpack, 2048);
    EmuFill(0, wram::kMode7UnpackTail, 0x1000);
    NBtlConvertMode7Tiles(wram::kMode7Unpack);
    // This map already has one byte per cell, so it is copied as it is instead of going through
    // EmuPackMode7Map.
    EmuCopy(wram::kBattleMapBuffer, wram::kMode7ByteMap, wram::kBattleMapBufferBytes);
}

}  // extern "C"
