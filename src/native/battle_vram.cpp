// Blank tiles and the battle's video memory routines: the blank map entry of a layer's
// tile base, fills and clears of VRAM pages, save and restore pairs of map pages and tile
// areas, and the object window of the VRAM port.
#include <cstdint>

#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "native/battle_video.h"
#include "render/monster_effects.h"
#include "wram/native.h"

BattleVideoStateRecord BattleVideoState = {};

namespace {

// The blank map entry by (tile-base byte >> 1) AND 7. The battle's tile bases give 0 to
// 3; the indexes above have no entry and answer 0.
constexpr uint16_t kBlankTileWords[4] = {0x0200, 0x0000, 0x03EE, 0x01EE};
uint16_t BlankTileWord(uint8_t tileBase) {
    const uint32_t index = (tileBase >> 1) & 7;
    return index < 4 ? kBlankTileWords[index] : 0;
}
uint16_t BlankWordA() { return BlankTileWord(wram::kBattleBg12TileBase.Get()); }
uint16_t BlankWordB() { return BlankTileWord(wram::kBattleBg34TileBase.Get()); }

// A halfword in both halves of a fill word.
uint32_t Both(uint32_t halfword) { return (halfword & 0xFFFF) * 0x10001u; }

// A := value; the value as the accumulator's width shows it.
uint16_t LoadA(uint16_t value) {
    EmuSetA(value);
    return EmuGetAWidth();
}

constexpr uint32_t kVramPage = 0x06000000;
constexpr uint32_t kBgPageA = 0x06005000;
constexpr uint32_t kBg3Tiles = 0x06004000;
constexpr uint32_t kBg3Map = 0x0600C000;
constexpr uint32_t kBgMapPage = 0x06000800;
constexpr uint32_t kBg3MapPage = 0x0600C800;
constexpr uint32_t kBgTiles = 0x06001000;
constexpr uint32_t kObjectTiles = 0x06010000;
constexpr uint32_t kMapA000 = 0x0600A000;
constexpr uint32_t kMapB000 = 0x0600B000;
constexpr uint32_t kMapPageBytes = 0x800;
constexpr uint32_t kBgTileBytes = 0x2000;
constexpr uint32_t kObjectTileBytes = 0x800;
constexpr uint32_t kMaskBufferBytes = 0x800;
constexpr uint32_t kBattleVramBytes = 0x10000;
constexpr uint16_t kEmptyMapEntry = 0x00BF;
constexpr uint16_t kMapB000Entry = 0x01EE;

// Word addresses of the VRAM port that go to object memory in battle.
constexpr uint32_t kObjWindowStart = 0x2000, kObjWindowEnd = 0x4000;

}  // namespace

extern "C" {

void NBtlBlankTileWordA() { EmuSetA(BlankWordA()); }
void NBtlBlankTileWordB() { EmuSetA(BlankWordB()); }

void NBtlClearVramPage() { EmuFill(Both(LoadA(BlankWordA())), kVramPage, 0x1000); }

void NBtlFillBgPageA() { EmuFill(Both(LoadA(BlankWordA())), kBgPageA, 0x2000); }

void NBtlClearBg3Pages() {
    const uint16_t blank = LoadA(BlankWordB());
    EmuFill(0, kBg3Tiles, 0x1800);
    EmuFill(Both(blank), kBg3Map, 0x800);
}

void NBtlChangeBlankTile(uint32_t tileBaseByte) {
    const uint16_t old = LoadA(BlankWordA());
    wram::kBattleBg12TileBase.Set(EmuMapRead8(tileBaseByte));
    const uint16_t fresh = LoadA(BlankWordA());
    for (uint32_t at = wram::kBattleMapBuffer; at < wram::kBattleMapBuffer + wram::kBattleMapBufferBytes; at += 2)
        if (EmuMapRead16(at) == old) EmuFill(Both(fresh), at, 2);
}

void NBtlFillVram() {
    // The fill stops at the end of video RAM; a start past it writes nothing.
    EmuFill(Both(EmuGetA()), kVramPage + 2u * EmuGetX(), 2u * EmuGetY());
    EmuSetY(0);
}

void NBtlSaveAndBlankMaps() {
    if (BattleVideoState.mapsSaved) return;
    BattleVideoState.mapsSaved = 1;
    EmuCopy(kBgMapPage, wram::kSavedBgMapPage, kMapPageBytes);
    EmuFill(Both(BlankWordA()), kBgMapPage, kMapPageBytes);
    EmuCopy(kBg3MapPage, wram::kSavedBg3MapPage, kMapPageBytes);
    EmuFill(Both(BlankWordB()), kBg3MapPage, kMapPageBytes);
}

void NBtlRestoreMaps() {
    if (!BattleVideoState.mapsSaved) return;
    BattleVideoState.mapsSaved = 0;
    EmuCopy(wram::kSavedBgMapPage, kBgMapPage, kMapPageBytes);
    EmuCopy(wram::kSavedBg3MapPage, kBg3MapPage, kMapPageBytes);
}

void NBtlSaveTiles() {
    if (BattleVideoState.tilesSaved) return;
    BattleVideoState.tilesSaved = 1;
    EmuCopy(kBgTiles, wram::kSavedBgTiles, kBgTileBytes);
    EmuCopy(kObjectTiles, wram::kSavedObjectTiles, kObjectTileBytes);
}

void NBtlRestoreTiles() {
    if (!BattleVideoState.tilesSaved) return;
    BattleVideoState.tilesSaved = 0;
    EmuCopy(wram::kSavedBgTiles, kBgTiles, kBgTileBytes);
    EmuCopy(wram::kSavedObjectTiles, kObjectTiles, kObjectTileBytes);
}

void NBtlSaveMaskBuffer() {
    if ((EmuGetA() & 0x0F) == 0) {
        EmuCopy(wram::kMaskBuffer, wram::kSavedBgTiles, kMaskBufferBytes);
        EmuFill(0, wram::kMaskBuffer, kMaskBufferBytes);
    } else {
        EmuCopy(wram::kSavedBgTiles, wram::kMaskBuffer, kMaskBufferBytes);
    }
    GfxStepMonsterDissolve();
}

void NBtlClearBattleVram() {
    EmuFill(0, kVramPage, kBattleVramBytes);
    EmuFill(Both(kEmptyMapEntry), kVramPage, 0x800);
    EmuFill(Both(kMapB000Entry), kMapB000, 0x1000);
    EmuFill(Both(kEmptyMapEntry), kMapA000, 0x1000);
}

void NBtlFillMapA000() { EmuFill(Both(kEmptyMapEntry), kMapA000, 0x800); }

void NBtlVramWindowOn() { EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 1); }
void NBtlVramWindowOff() { EmuSetObjVramWindow(kObjWindowStart, kObjWindowEnd, 0); }

}  // extern "C"
