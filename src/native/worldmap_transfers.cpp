// Small transfers of the world map: the screen mode, data read from its moved place in
// the ROM image, palettes, graphics converted for the port's VRAM layout, fixed blocks,
// hidden sprites and the palette of the current party's first member.
#include <algorithm>

#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "render/world_scene.h"
#include "wram/field.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kRomEnd = kEmuRomBase + kEmuRomSize;
constexpr uint32_t kLeaderPaletteRows = 0x086FD8E6;

// The relocated place named by a pointer whose bytes are given; 0 when the pointer does
// not name ROM or its relocated place falls outside the ROM image.
uint32_t Relocate(uint32_t low, uint32_t high, uint32_t bank) {
    const uint32_t named = EmuBankToRegionBase(bank) + (high << 8 | low);
    if (named < kEmuRomBase + kWmRelocation || named >= kRomEnd) return 0;
    return named - kWmRelocation;
}

uint32_t RelocatedSource() {
    const uint8_t* p = EmuNativeParamBlock + 4;
    return Relocate(p[0], p[1], p[2]);
}

void CopyMapped(uint32_t from, uint32_t to, uint32_t bytes) {
    if (from == 0) return;  // nothing relocatable: the destination keeps its bytes
    EmuCopy(from, to, bytes);
}

}  // namespace

extern "C" {

void NFldSetScreenMode(int mode) {
    EmuScreenMode = static_cast<uint8_t>(mode);
    GfxSetWorld3dMode(mode);
}

uint32_t NFldReadRelocatedPointer(uint32_t record) {
    return Relocate(EmuMapRead8(record), EmuMapRead8(record + 1), EmuMapRead8(record + 2));
}

void NFldLoadRelocatedPalette(int which) {
    const uint32_t source = RelocatedSource();
    if (which == 0)
        CopyMapped(source, wram::wm::kWmPaletteWork, 256);
    else if (which == 1)
        CopyMapped(source, wram::wm::kWmPaletteWork + 0x140, 32);
}

void NFldLoadRelocatedFullPalette() {
    const uint32_t source = NFldReadRelocatedPointer(wram::wm::kWmLongPointer);
    CopyMapped(source, 0x02021E00, 512);
    CopyMapped(source, wram::wm::kWmPaletteWork, 512);
}

void NFldCopyPaletteBlock() { EmuCopy(wram::wm::kWmPaletteWork, 0x02021D00, 256); }

void NFldCopyFixedRomBlock() { EmuCopy(0x087FF144, 0x02010800, 696); }

void NFldRelocateSourcePointer() {
    const uint32_t p = RelocatedSource();
    if (p == 0) return;  // no source outside the ROM image is relocated
    const uint32_t v = (p - kEmuRomBase) | 0x800000;
    uint8_t* record = EmuNativeParamBlock + 4;
    record[0] = static_cast<uint8_t>(v);
    record[1] = static_cast<uint8_t>(v >> 8);
    record[2] = static_cast<uint8_t>(v >> 16);
    record[3] = 0;
}

void NFldExpandWorldTiles() {
    // 4-bit pixel pairs become 8-bit pixels of palettes 128-143.
    for (uint32_t i = 0; i < 8192; ++i) {
        const uint32_t b = EmuMapRead8(0x02002000 + i);
        EmuMapWrite16(0x0600C000 + 2 * i, ((b >> 4) | 0x80) << 8 | ((b & 15) | 0x80));
    }
    EmuFill(0, 0x0600C000, 64);
}

void NFldBuildDoubledTileBlocks() {
    for (uint32_t t = 0; t < 64; ++t)
        for (uint32_t j = 0; j < 32; ++j) {
            const uint32_t b = EmuMapRead8(0x02002000 + 64 * t + 2 * j);
            EmuMapWrite8(0x06009000 + 64 * t + j, b);
            EmuMapWrite8(0x06009020 + 64 * t + j, b);
        }
    EmuFill(0, 0x06009380, 128);
    EmuFill(0, 0x06009800, 2048);
}

void NFldCopyMapRowsToVram() {
    for (uint32_t k = 0; k < 78; ++k) EmuCopy(0x02019618 + 256 * k, 0x06000D18 + 128 * k, 80);
}

void NFldSaveVramPatches() {
    EmuCopy(0x06005100, 0x0200B750, 128);
    EmuCopy(0x06005500, 0x0200B7D0, 128);
}

void NFldRestoreVramPatches() {
    EmuCopy(0x0200B750, 0x06005100, 128);
    EmuCopy(0x0200B7D0, 0x06005500, 128);
}

void NFldHideSpritesFrom() {
    // The table has 512 bytes: an offset past them hides nothing.
    const uint32_t w = std::min<uint32_t>(wram::wm::kWmFreeSpriteOffset.Get(), 512);
    for (uint32_t i = w; i < 512; ++i) EmuMapWrite8(wram::wm::kWmSpriteTableBuffer + i, 0xE0);
}

void NFldHideSpritesAtScriptMark() {
    if (!WmHideArmed || EmuGetY() != 0x43) return;
    const uint32_t p = wram::wm::kWmScriptPointer;
    if (EmuMapRead8(p) != 0x4F || EmuMapRead8(p + 1) != 0x29 || EmuMapRead8(p + 2) != 0xFB) return;
    WmHideArmed = 0;
    // Every entry x 0, y 0xE0: below the screen, as the set-up parks entry 127.
    EmuFill(0xE000E000, wram::wm::kWmSpriteTableBuffer, 512);
    WmDisplayOverride = 24;
}

void NFldLoadLeaderPalette() {
    const uint32_t party = wram::kCurrentParty.Get();
    uint32_t chosen = 0;  // no member of the party: character 0's palette
    uint32_t best = 4;
    for (uint32_t c = 0; c < 16; ++c) {
        const uint32_t b = EmuMapRead8(wram::kCharacterStatusCopy + c);
        if (!(b & 0x40) || (b & 7) != party) continue;
        const uint32_t order = (b >> 3) & 3;
        if (order < best) {
            best = order;
            chosen = c;
        }
    }
    const uint32_t row = (EmuMapRead8(wram::kStoredGraphicBits + chosen) >> 1) & 7;
    EmuCopy(kLeaderPaletteRows + 32 * row, wram::wm::kWmPaletteWork + 0x100, 32);
    EmuMapWrite8(0x03007131, EmuMapRead8(0x03007131) | 0x40);
}

}  // extern "C"
