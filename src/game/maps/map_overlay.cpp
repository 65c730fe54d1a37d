// The map's overlay block: sixteen overlay pattern numbers and `OverlayTileTable` (one
// byte per layer-1 tile: 0xFF none, else the overlay tile and its attribute bits),
// unpacked by the map's mask number; a few maps' fixes of the table; and the sixteen
// one-colour 16 x 16 overlay sprites drawn into object tiles 0xC0-0xFF.
#include <cstdio>

#include "bridges/screen_setup.h"
#include "game/maps/map_loading.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/render.h"

namespace {

// The zero-page long pointer (low, high, bank) at 0x0200002A, the interpreter's command
// scratch word at other times.
constexpr uint32_t kLongPointer = wram::kCommandScratch.address;

constexpr uint32_t kOverlayBlockOffsets = 0x0879E034u;  // 16-bit words by mask number
constexpr uint32_t kOverlayBlockBank = 0xF2;
constexpr uint32_t kOverlayBlockBase = 0x7796;          // the words count from 0xF27796
constexpr uint32_t kPatternRecordBank = 0xDF;           // 8 bytes a pattern: four quadrant offsets
constexpr uint32_t kPatternRecordBase = 0x58F0;
constexpr uint32_t kOnebitPatterns = 0x08712DD6u;       // 8 bytes a tile, one bit a pixel

// The overlay tile table is the renderer's kMetatileAttrA: the tile byte of layer-1 tile t
// at +t.
constexpr uint32_t kOverlayTileTable = wram::kMetatileAttrA;

constexpr uint32_t kConvertedStart = 0x06011800u;  // object VRAM rows 6-15
constexpr uint32_t kConvertedBytes = 0x2800;

// `OverlaySpriteVramTable`: VRAM words of the four quadrants of each overlay sprite, two
// bands of eight 16 x 16 sprites.
constexpr uint16_t OverlaySpriteWord(uint32_t k, uint32_t q) {
    constexpr uint16_t kQuadrant[4] = {0, 0x10, 0x100, 0x110};
    return static_cast<uint16_t>(0x8C00 + 0x200 * (k / 8) + 0x20 * (k % 8) + kQuadrant[q]);
}

// Tiles whose overlay entry some maps clear, by map.
struct OverlayPatch {
    uint16_t maps[2];
    uint8_t count;
    uint8_t tiles[15];
};
// clang-format off
constexpr OverlayPatch kOverlayPatches[] = {
    {{20, 74}, 1, {0x04}},
    {{75, 75}, 1, {0x04}},
    {{141, 141}, 9, {0x1E, 0x1F, 0x2E, 0x2F, 0x4C, 0xB2, 0xB5, 0xC2, 0xC5}},
    {{142, 142}, 6, {0x1E, 0x1F, 0x2E, 0x2F, 0xB2, 0xB5}},
    {{262, 409}, 1, {0xF0}},
    {{340, 344}, 15, {0x75, 0x76, 0x7E, 0x7F, 0x8E, 0x8F, 0x9E, 0x9F, 0xC6, 0xC8, 0xD6, 0xD8, 0xE6, 0xE8, 0xEF}},
};
// clang-format on

void PutObjVramWord(uint32_t value) {
    EmuMapWrite16(kEmuVmdata, value);
    EmuWriteObjVramPort();
}

}  // namespace

extern "C" {

void MapLoadOverlayBlock() {
    const uint32_t x = (2 * wram::kMapMaskPicture.Get()) & 0xFF;  // an 8-bit shift: 128 and up alias
    const uint32_t w = EmuMapRead16(kOverlayBlockOffsets + x);
    const uint32_t source = (w + kOverlayBlockBase) & 0xFFFF;  // wraps inside bank 0xF2
    EmuNativeParamBlock[0] = wram::kOverlayPatternNumbers & 0xFF;
    EmuNativeParamBlock[1] = (wram::kOverlayPatternNumbers >> 8) & 0xFF;
    EmuNativeParamBlock[2] = 0x7E;
    EmuNativeParamBlock[4] = source & 0xFF;
    EmuNativeParamBlock[5] = source >> 8;
    EmuNativeParamBlock[6] = kOverlayBlockBank;
    // The block ends where the map-change bytes begin; a longer stream is cut there (the
    // decoder says so).
    EmuLzssDecode(EmuNativeParamAddress(4), EmuNativeParamAddress(0), wram::kOverlayBlockSize);
}

void MapPatchOverlayTable() {
    const uint32_t map = wram::kFieldMapNumber.Get() & 0x1FF;
    for (const OverlayPatch& p : kOverlayPatches) {
        if (map != p.maps[0] && map != p.maps[1]) continue;
        for (uint32_t i = 0; i < p.count; ++i) EmuMapWrite8(kOverlayTileTable + p.tiles[i], 0);
    }
}

void MapLoadOverlaySprites() {
    MapLoadOverlayBlock();
    MapPatchOverlayTable();

    // The game walks the VRAM table with a long pointer at 0x0200002D into the program's
    // own data; here the table is indexed directly and that pointer is not kept.
    EmuMapWrite8(kEmuVmain, 0x80);
    for (uint32_t k = wram::kZeroWord.Get(); k < 16; ++k) {
        const uint32_t v = EmuMapRead8(wram::kOverlayPatternNumbers + k);
        const uint32_t record = ((v << 3) + kPatternRecordBase) & 0xFFFF;
        EmuMapWrite8(kLongPointer, record);
        EmuMapWrite8(kLongPointer + 1, record >> 8);
        EmuMapWrite8(kLongPointer + 2, kPatternRecordBank);
        const uint32_t recordAddress = EmuBankToRegionBase(kPatternRecordBank) + record;
        for (uint32_t q = 0; q < 4; ++q) {
            EmuMapWrite16(kEmuVmadd, OverlaySpriteWord(k, q));
            EmuVramAddressToBytesInWindow();
            const uint32_t pattern = EmuMapRead16(recordAddress + 2 * q);
            // One planar tile: the pattern as bit plane 0, the other three planes empty.
            for (uint32_t r = 0; r < 8; ++r) PutObjVramWord(EmuMapRead8(kOnebitPatterns + pattern + r));
            for (uint32_t r = 0; r < 8; ++r) PutObjVramWord(0);
        }
    }
    EmuConvertPlanarTiles(kConvertedStart, kConvertedBytes);
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
