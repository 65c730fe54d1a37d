// Closed doors: a door tile faced up or down opens at once when nobody stands in the
// doorway. Its open block goes into the layer-1 map and the renderer's cells, the change is
// recorded so that a reload of the map shows it open again, and the door sound plays; the
// leader waits while the layer redraws the cells.
#include <cstdio>

#include "game/field/field_game.h"
#include "game/objects/leader_steps.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/object_record.h"
#include "render/bg_layers.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/objects.h"
#include "wram/render.h"

namespace {

constexpr uint8_t kDoorSound = 0x2C;
constexpr uint8_t kNoTile = 0xF7;
constexpr uint8_t kDoorBit = 0x20;
constexpr uint8_t kLayerRedraw = 4;

// A closed door tile, the open block put in its place ({width, height, cells row by row}),
// the renderer's block of the same size, and where the block starts left of the leader.
struct Door {
    uint8_t tile;
    uint8_t block[8];
    uint8_t blockSize;
    uint8_t rendererBlock[8];
    uint8_t columnsLeft;
};
constexpr Door kDoors[] = {
    {0x15, {1, 2, 0x04, 0x14}, 4, {1, 2, 0, 0}, 0},
    {0x17, {1, 2, 0x06, 0x16}, 4, {1, 2, 0, 0}, 0},
    {0x1C, {3, 2, 0x08, 0x09, 0x0A, 0x18, 0x19, 0x1A}, 8, {3, 2, 0, 0, 0, 0, 0, 0}, 1},
};
constexpr uint32_t kDoorCount = sizeof kDoors / sizeof kDoors[0];

// The open blocks where translated code reaches them: host storage behind bank 0x7D.
uint32_t BlockStorage(uint32_t door) {
    static uint32_t base = 0;
    if (base == 0) {
        base = EmuArenaAlloc(8 * kDoorCount, 32);
        for (uint32_t d = 0; d < kDoorCount; ++d)
            for (uint32_t i = 0; i < kDoors[d].blockSize; ++i) EmuWrite8(base + 8 * d + i, kDoors[d].block[i], 0);
    }
    return base + 8 * door;
}

// The long pointer 0x0200008C-0x0200008E to a block in host storage.
void PointAtBlock(uint32_t raw) {
    EmuValue = raw;
    EmuAddrMapped = 0;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    wram::kTileBlockAddress.Set(raw & 0xFFFF);
    wram::kTileBlockBank.Set(EmuGetA() & 0xFF);
}

void Answer(uint32_t result) { emu::LoadImm<16>(emu::kA, result); }

uint32_t g_unrecordedDoors = 0;

}  // namespace

extern "C" {

void ObjOpenFacedDoor() {
    const uint32_t leader = EmuGetY();
    if ((EmuMapRead8(wram::kMaskFlagsB8) & 0x04) != 0 && EmuMapRead8(wram::kMaskFlagB2) == 2) return Answer(0);

    const uint8_t facing = obj::Get8(leader, obj::kFacing);
    const uint8_t x = wram::kPartyTileX.Get(), y = wram::kPartyTileY.Get();
    uint8_t row = 0, tile = 0;
    if (facing == 2) {
        row = y;
        tile = EmuMapRead8(wram::kLeaderNeighbourTiles + 10);
    } else if (facing == 0) {
        // The block covers the door's row and the row above it; near row 0 that would wrap
        // to rows 0xFE-0xFF, off the map and the object grid.
        if (y < 2) {
            std::fprintf(stderr, "[objects] door above row %u not opened: its block would leave the map\n", y);
            return Answer(0);
        }
        row = static_cast<uint8_t>(y - 2);
        tile = EmuMapRead8(wram::kLeaderNeighbourTiles + 4);
    } else {
        return Answer(0);  // facing left or right
    }
    wram::kTileBlockY.Set(row);

    uint32_t d = 0;
    while (d < kDoorCount && kDoors[d].tile != tile) ++d;
    if (d == kDoorCount) return Answer(0);
    const uint8_t property = EmuMapRead8(wram::kMetatileAttrB + tile);
    if (property == kNoTile || (property & kDoorBit) == 0) return Answer(0);
    const Door& door = kDoors[d];
    const uint8_t column = static_cast<uint8_t>(x - door.columnsLeft);
    wram::kTileBlockX.Set(column);

    const uint32_t doorway = x + 256u * static_cast<uint8_t>(row + 1);
    if (ObjGridGet(doorway) != 0xFF) return Answer(0);

    // The list holds 24 cells, its length word counting bytes. A full (or damaged) list
    // takes no more: the door opens all the same, only a reload shows it closed again.
    const uint32_t length = wram::kChangedTileListLength.Get();
    if (length + 2 <= wram::kChangedTileListCapacity && (length & 1) == 0) {
        EmuMapWrite16(wram::kChangedTileList + length, column + 256u * row);
        wram::kChangedTileListLength.Set(length + 2);
    } else if (g_unrecordedDoors++ == 0) {
        std::fprintf(stderr, "[objects] changed-tile list full (length 0x%X): door at (%u, %u) not recorded\n",
                     length, column, row);
    }

    PointAtBlock(BlockStorage(d));
    wram::kCommandScratch.Set(0);
    EmuMapWrite8(wram::kLayerRefreshStates, kLayerRedraw);

    GfxWriteMapCells(0, column, row, door.rendererBlock);
    FldPutTileBlock();
    EmuSetA(kDoorSound);
    FldPlaySoundEffect();
    Answer(1);
}

}  // extern "C"
