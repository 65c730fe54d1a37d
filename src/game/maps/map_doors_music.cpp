// State the map files do not hold: the doors opened earlier on the map (the changed-tile
// list survives in a saved game) and the map's music.
#include <cstdio>
#include <cstring>

#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "machine/bank.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/bg_layers.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/maps.h"
#include "wram/objects.h"
#include "wram/sound.h"

namespace {

// The open-door blocks {width, height, cells row by row}, by the tile found at the entry:
// 0x05, 0x07, anything else.
constexpr uint8_t kChangedTileBlocks[3][8] = {
    {1, 2, 0x04, 0x14},
    {1, 2, 0x06, 0x16},
    {3, 2, 0x08, 0x09, 0x0A, 0x18, 0x19, 0x1A},
};
// The renderer's cells under each block are cleared.
constexpr uint8_t kClearedCellBlocks[3][8] = {
    {1, 2, 0, 0},
    {1, 2, 0, 0},
    {3, 2, 0, 0, 0, 0, 0, 0},
};
constexpr uint32_t kLayerRows = 64;
// The door opening keeps at most 23 entries; nothing sound writes more than the 24 doors a
// map can hold.
constexpr uint32_t kChangedTileListMax = 0x30;

constexpr uint8_t kKeepMusicBit = 0x10;  // event flag 0x1CC
constexpr uint8_t kPlaySongCommand = 0x10;

// The blocks sit in arena storage so that the tile-block writer reaches them through the
// host page of bank 0x7D, as the game reaches its own constant data.
uint32_t BlockAddress(int which) {
    static const uint32_t base = [] {
        const uint32_t a = EmuArenaAlloc(sizeof kChangedTileBlocks, 32);
        for (uint32_t i = 0; i < sizeof kChangedTileBlocks; ++i)
            EmuMapWrite8(a + i, (&kChangedTileBlocks[0][0])[i]);
        return a;
    }();
    return base + 8u * static_cast<uint32_t>(which);
}

int BlockFor(uint8_t tile) { return tile == 0x05 ? 0 : tile == 0x07 ? 1 : 2; }

}  // namespace

extern "C" {

void MapReplayTileChanges() {
    const uint32_t length = wram::kChangedTileListLength.Get();
    if (length > kChangedTileListMax || (length & 1) != 0)
        std::fprintf(stderr, "[map] changed-tile list of %u bytes; only its first whole entries up to 24 are replayed\n",
                     length);
    const uint32_t end = length < kChangedTileListMax ? length : kChangedTileListMax;
    for (uint32_t y = 0; y + 2 <= end; y += 2) {
        const uint16_t cell = EmuMapRead16(wram::kChangedTileList + y);
        wram::kTileBlockX.Word().Set(cell);
        const int which = BlockFor(static_cast<uint8_t>(EmuMapRead8(wram::kLayerMap0 + cell)));
        const uint8_t tileX = wram::kTileBlockX.Get(), tileY = wram::kTileBlockY.Get();
        // A block reaching past row 63 would write into the next layer's map.
        if (tileY + kChangedTileBlocks[which][1] > kLayerRows) {
            std::fprintf(stderr, "[map] opened door at (%u, %u) leaves the map; skipped\n", tileX, tileY);
            continue;
        }
        EmuValue = BlockAddress(which);
        EmuAddrMapped = 0;
        EmuAddressToBankByte();
        const uint32_t address = BlockAddress(which);
        wram::kTileBlockAddress.Set(address & 0xFFFF);
        wram::kTileBlockBank.Set(EmuValue & 0xFF);
        wram::kCommandScratch.Set(0);
        GfxWriteMapCells(0, tileX, tileY, kClearedCellBlocks[which]);
        FldPutTileBlock();
    }
}

void MapStartMapMusic() {
    uint8_t song;
    if (wram::kEventFlags456.Get() & kKeepMusicBit) {
        song = wram::kSavedSong.Get();
    } else {
        song = wram::kMapMusic.Get();
        if (song == 0) return;
        wram::kSavedSong.Set(song);
    }
    wram::kSoundArgument1.Set(song);
    wram::kSoundCommand.Set(kPlaySongCommand);
    wram::kSoundArgument2.Set(0xFF);
    EmuPostSoundCommand();
}

}  // extern "C"
