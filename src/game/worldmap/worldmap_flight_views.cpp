// The set-ups of the three flight-type views, each run after its opening: music, colours,
// the packed graphics and map of the world map, the view's own start values and
// overlays; each then continues into the shared flight-type loop.
#include <cstdio>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/field/field_game.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_exit.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_views.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "native/random_table.h"
#include "native/worldmap_view.h"
#include "screens/field_overlays.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

namespace {

using namespace wram;
using namespace wram::wm;

constexpr uint32_t kGraphicsPointerTable = 0x0873AE8C;  // 3-byte game addresses
constexpr uint32_t kWorldColours = 0x0871CF4C;          // 4 blocks of 256 bytes
constexpr uint32_t kLeaderSheets = 0x08760180;          // 0x16A0 bytes a graphics number
constexpr uint32_t kLeaderSheetBytes = 0x16A0;
constexpr uint32_t kLeaderPalettes = 0x086FD8E6;        // 32 bytes a row
constexpr uint32_t kSmallMapColours = 0x085FE06A;       // packed, read without relocation
constexpr uint32_t kLeaderPaletteWork = 0x0200E140;     // colours 160-175

constexpr uint32_t kVmain = 0x03007115, kVmadd = 0x03007116, kVmdata = 0x03007118, kCgadsub = 0x03007131;
constexpr uint32_t kDmaChannel0 = 0x03007300, kDmaEnable = 0x0300720B;

constexpr uint8_t kStateBattle = 0x02, kStateKeepMap = 0x04, kStateKeepTileBlock = 0x08;

// The riding view's music while event flag 443 is set.
constexpr uint8_t kMusicForcedByFlag443 = 0x19;

uint8_t MapByte() { return kWmDestinationMap.Low().Get(); }
bool OtherWorld() { return MapByte() != 0; }
bool Flag440() { return kEventFlags440.Get() & 0x01; }
bool Flag443() { return kEventFlags440.Get() & 0x08; }
bool Flag460() { return kEventFlags456.Get() & 0x10; }
uint8_t StateFlags() { return kWmStateFlags.Get(); }

void PostMusic(uint8_t id) {
    kSoundCommand.Set(0x10);
    kSoundArgument2.Set(0xFF);
    kSoundArgument1.Set(id);
    EmuPostSoundCommand();
}

// The row entry of a large world map; the rows hold maps 0 and 1, and any other map
// takes map 1's entry as the colours do.
uint8_t LargeMapMusic(const uint8_t (&row)[4]) {
    uint32_t index = (MapByte() & 3) * 2 + (Flag440() ? 1 : 0);
    if (index >= 4) index = 2 + (index & 1);
    return row[index];
}

void CopyRomWords(uint32_t from, uint32_t to, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 2) EmuMapWrite16(to + i, EmuMapRead16(from + i));
}

// Both halves of the palette work copy from the world colours of map 0 or the others.
void LoadWorldColours() {
    uint8_t& dataBank = EmuRegisterFileHost()[kEmuRegDataBank];
    const uint8_t saved = dataBank;
    dataBank = 0x7E;
    const uint32_t other = OtherWorld() ? 0x100 : 0;
    CopyRomWords(kWorldColours + other, kWmPaletteWork, 0x100);
    CopyRomWords(kWorldColours + 0x200 + other, kWmPaletteWork + 0x100, 0x100);
    dataBank = saved;
}

void SetDestination(uint8_t bank, uint16_t offset) {
    EmuNativeParamBlock[0] = offset & 0xFF;
    EmuNativeParamBlock[1] = offset >> 8;
    EmuNativeParamBlock[2] = bank;
}

void SetSourceFromTable(uint32_t entry) {
    const uint32_t record = kGraphicsPointerTable + 3 * entry;
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(record + i);
}

// One packed block of the graphics pointer table into work RAM, then the step's follow-up.
struct LoadStep {
    uint8_t entryMap0, entryOthers;  // the table entry on map 0 and on the others
    uint8_t bank;
    uint16_t offset;
    void (*then)();
    uint8_t skipBit;  // a state bit that skips the step once (and is cleared), or 0
};

void LoadTileBlock() {
    WmUploadTileBlock();
    WmInitTileAnimation();
}

void ExpandWorldTiles() { emu::CallNative(NFldExpandWorldTiles); }
void BuildDoubledTileBlocks() { emu::CallNative(NFldBuildDoubledTileBlocks); }

void RunLoadSteps(const LoadStep* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const LoadStep& s = steps[i];
        if (s.skipBit != 0 && (StateFlags() & s.skipBit)) {
            kWmStateFlags.Set(StateFlags() & ~s.skipBit);
            continue;
        }
        SetSourceFromTable(OtherWorld() ? s.entryOthers : s.entryMap0);
        SetDestination(s.bank, s.offset);
        WmDecompressRelocatedData();
        if (s.then != nullptr) s.then();
    }
}

constexpr LoadStep kFlightSteps[] = {
    {0, 0, 0x7E, 0x2000, ExpandWorldTiles, 0},
    {1, 1, 0x7E, 0x2000, BuildDoubledTileBlocks, 0},
    {20, 20, 0x7E, 0x2000, nullptr, 0},
    {2, 25, 0x7E, 0x2800, nullptr, 0},
    {23, 24, 0x7E, 0x4000, WmCopyEventPaletteColour, 0},
    {21, 21, 0x7E, 0x4800, WmUploadTileBuffer, 0},
    {4, 8, 0x7E, 0x6F50, LoadTileBlock, kStateKeepTileBlock},
    {3, 10, 0x7F, 0x0000, WmApplyMapPatches, kStateKeepMap},
};

constexpr LoadStep kRidingSteps[] = {
    {0, 0, 0x7E, 0x2000, ExpandWorldTiles, 0},
    {1, 1, 0x7E, 0x2000, BuildDoubledTileBlocks, 0},
    {20, 20, 0x7E, 0x2000, nullptr, 0},
    {14, 14, 0x7E, 0x2800, nullptr, 0},
    {23, 24, 0x7E, 0x4000, WmCopyEventPaletteColour, 0},
    {22, 22, 0x7E, 0x4800, WmUploadTileBuffer, 0},
    {4, 8, 0x7E, 0x6F50, LoadTileBlock, kStateKeepTileBlock},
    {3, 10, 0x7F, 0x0000, WmApplyMapPatches, kStateKeepMap},
};

constexpr LoadStep kSmallMapSteps[] = {
    {20, 20, 0x7E, 0x2000, nullptr, 0},
    {2, 2, 0x7E, 0x2800, nullptr, 0},
    {21, 21, 0x7E, 0x4800, WmUploadTileBuffer, 0},
    {12, 12, 0x7E, 0x6F50, WmUploadTileBlock, 0},
    {11, 11, 0x7F, 0x0000, WmLoadSmallMapTiles, 0},
};

// Four spots of the flight view drawn from the random table; neighbouring spots share a
// table byte.
void DrawRandomSpots() {
    const uint8_t s = static_cast<uint8_t>(kFieldRandomIndex.Get() + 3);
    kFieldRandomIndex.Set(s);
    for (uint32_t k = 0; k < 4; ++k) {
        EmuMapWrite16(kWmRandomSpots + 4 * k, RandomTable[(s + k) & 0xFF] & 0x3F);
        EmuMapWrite16(kWmRandomSpots + 4 * k + 2, RandomTable[(s + k + 1) & 0xFF] >> 2);
    }
}

// The ROM address of the leader's sprite sheet. A graphics number whose sheet would run
// past the ROM image (the game's pointer then wraps into work RAM) takes sheet 0.
uint32_t LeaderSheet() {
    uint32_t n = kWmLeaderGraphics.Get();
    if (kLeaderSheets + kLeaderSheetBytes * n + 0x100 > kEmuRomBase + kEmuRomSize) {
        std::fprintf(stderr, "[worldmap] leader graphics %u has no sheet in the ROM image; sheet 0 is used\n", n);
        n = 0;
        kWmLeaderGraphics.Set(0);
    }
    // The game address the sheet is read through: 0xF6:0180 + 0x16A0 n.
    const uint32_t sheet = kLeaderSheets + kLeaderSheetBytes * n;
    const uint32_t game = 0x800000 + (sheet - kEmuRomBase);
    EmuMapWrite8(kWmLongPointer, game & 0xFF);
    EmuMapWrite8(kWmLongPointer + 1, (game >> 8) & 0xFF);
    EmuMapWrite8(kWmLongPointer + 2, (game >> 16) & 0xFF);
    return sheet;
}

// Two of the leader's 8x8 tiles (64 bytes of the sheet) into object video memory.
void UploadLeaderTiles(uint32_t source, uint16_t vramWord) {
    EmuMapWrite8(kVmain, 0x80);
    EmuMapWrite16(kVmadd, vramWord);
    EmuVramAddressToBytesInWindow();
    for (uint32_t y = 0; y < 0x40; y += 2) {
        EmuMapWrite16(kVmdata, EmuMapRead16(source + y));
        EmuWriteObjVramPort();
    }
}

// Fills VRAM from `vramWord` with `bytes` of the fill word at 0x7E:2000.
void ClearVram(uint16_t vramWord, uint16_t bytes) {
    EmuMapWrite8(kVmain, 0x80);
    EmuMapWrite16(kVmadd, vramWord);
    EmuMapWrite8(kDmaChannel0 + 0, 0x09);
    EmuMapWrite8(kDmaChannel0 + 1, 0x18);
    EmuMapWrite16(kDmaChannel0 + 2, 0x2000);
    EmuMapWrite8(kDmaChannel0 + 4, 0x7E);
    EmuMapWrite16(kDmaChannel0 + 5, bytes);
    EmuMapWrite8(kDmaEnable, 1);
    EmuRunDmaChannels();
}

}  // namespace

extern "C" {

int WmRunFlightView() {
    kWmSceneNumber.Set(1);
    kWmViewKind.Set(1);
    kWmSceneWord2.Low().Set(1);
    const uint8_t music = Flag460() ? kWmCurrentMusic.Get() : LargeMapMusic(kWmViewMusicTable.flight);
    if (!Flag460()) kWmCurrentMusic.Set(music);
    PostMusic(music);
    LoadWorldColours();
    RunLoadSteps(kFlightSteps, std::size(kFlightSteps));
    WmBuildMode7Tilemap();
    DrawRandomSpots();
    return WmRunFlightTypeLoop();
}

int WmRunRidingView() {
    uint8_t music = kWmCurrentMusic.Get();
    if (!Flag460()) {
        music = Flag443() ? kMusicForcedByFlag443 : LargeMapMusic(kWmViewMusicTable.riding);
        kWmCurrentMusic.Set(music);
    }
    PostMusic(music);

    // The heading the ride starts with, from the destination's bits 13-14, kept within a
    // turn. Back from a battle the restored zero page holds the ride's own heading.
    if (!(StateFlags() & kStateBattle)) {
        const uint32_t d = (kWmDestinationMap.Get() & 0x6000) >> 13;
        kWmPresetHeading.Set(0x8000 | ((180 * d) % 360));
        kWmPresetAltitude.Set(0);
    }
    const uint16_t world = kWmWorldPosition.Get();
    kWmPositionX.Set(((world << 4) & 0x0FF0) + 8);
    kWmPositionY.Set(((world >> 4) & 0x0FF0) + 8);

    LoadWorldColours();
    RunLoadSteps(kRidingSteps, std::size(kRidingSteps));
    WmBuildMode7Tilemap();
    kWmSceneNumber.Set(2);
    kWmViewKind.Set(2);

    UiFieldCompassOpen();
    EmuOpenBlowIcon();
    EmuSetBlowIconValue(0);
    EmuSetBlowIconPos(240, 200);
    EmuSetBlowIconParams(-30, 0, 30, 100);
    EmuSetBlowIconKeyMode(1);  // the key step passes cancel on as the ride's action
    UiNaviHintOpen();
    UiFieldMenuIconClose();

    kWmScreenOriginX.Low().Set(0x80);
    kWmScreenOriginY.Low().Set(0xD0);
    if (kWmLeaderGraphics.Get() == 0x11) {
        kWmLeaderGraphics.Set(0);
        kWmLeaderPalette.Set(2);
    }
    const uint32_t sheet = LeaderSheet();
    UploadLeaderTiles(sheet, 0x6AC0);
    UploadLeaderTiles(sheet + 0xC0, 0x6BC0);
    CopyRomWords(kLeaderPalettes + 32 * (kWmLeaderPalette.Get() & 7), kLeaderPaletteWork, 32);
    return WmRunFlightTypeLoop();
}

int WmRunSmallMapView() {
    kWmSceneNumber.Set(4);
    kWmViewKind.Set(4);
    if (!Flag460()) {
        const uint8_t music = kWmViewMusicTable.smallMap[Flag440() ? 1 : 0];
        kSoundCommand.Set(0x10);
        kWmCurrentMusic.Set(music);
        kSoundArgument1.Set(music);
        kSoundArgument2.Set(0xFF);
        EmuPostSoundCommand();
    }
    EmuMapWrite8(kCgadsub, 0xA3);

    // The fill source: the machine's fill repeats the first four bytes, so all four are 0
    // (the buffer is decompressed into right after).
    EmuMapWrite16(kWmTileBuffer, 0);
    EmuMapWrite16(kWmTileBuffer + 2, 0);
    ClearVram(0x5000, 0x4000);
    ClearVram(0x4400, 0x1000);

    SetDestination(0x7E, 0xE000);
    EmuNativeParamBlock[4] = kSmallMapColours & 0xFF;
    EmuNativeParamBlock[5] = (kSmallMapColours >> 8) & 0xFF;
    EmuNativeParamBlock[6] = static_cast<uint8_t>(0x80 + ((kSmallMapColours - kEmuRomBase) >> 16));
    FldDecompressLzssBlock();

    // Everything is reloaded here, so the keep bits a landing on this map set are spent:
    // left standing they would make the next large-map view skip its map and tiles.
    kWmStateFlags.Set(StateFlags() & ~(kStateKeepMap | kStateKeepTileBlock));
    RunLoadSteps(kSmallMapSteps, std::size(kSmallMapSteps));
    return WmRunFlightTypeLoop();
}

}  // extern "C"
