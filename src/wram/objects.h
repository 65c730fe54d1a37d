// Named work-RAM places of the field objects: the records and lists, the object grid, the
// object pass's zero page and the party contact request.
//
// Places that other subsystems named first keep their names and are not repeated here:
// machine/wram.h (the object records kFieldObjectRecords, the party slots kPartyObjectSlots,
// the active-object list's first word kActiveLeader, the current map and party, the
// layer-1 tile map kLayerMap0, the event flags kEmuEventFlags), wram/render.h (the layer-1
// size masks, the first tile-property table kMetatileAttrB, the leader's level and tile
// property bytes kMaskFlagB2 and kMaskFlagsB8), wram/field.h (the record-offset table
// kObjectRecordOffsetTable, the status copy kCharacterStatusCopy, the visited record
// kCurrentObject, the contact request kPartyContactRequest, the main-menu and map-load
// requests, event flags 456-463)
// and wram/events.h (the event script pointer and call stack, the frame counter
// kEventCallCounter, the rebuild request kPartyListRebuildPending). The zero-page scratch
// words are the field's (kScratch1A, kScratch1E: the step's target cell; kScratch2D: cleared
// before a table command of the action script) and the interpreter's (kCommandScratch: the
// script pointer as read).
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

namespace wram {
// ---- records and lists ------------------------------------------------------------------
inline constexpr EmuByte kActiveListLength{0x020000DD};  // entries x 2
inline constexpr uint32_t kObjectGrid = 0x02002000;     // 64 rows of 256 cells; 0xFF free, else 2n
inline constexpr uint32_t kObjectGridSize = 0x4000;
inline constexpr uint32_t kTileProperties2 = 0x02007700;  // second property byte of tile t at +t

// ---- the object pass --------------------------------------------------------------------
inline constexpr EmuByte kVisitPosition{0x020000DC};     // list position being visited, x 2
inline constexpr EmuByte kVisitsLeft{0x020000DE};        // positions still to visit in this call
inline constexpr EmuByte kLeaderStepDirection{0x020000B3};  // direction of the step being started

// ---- the leader's surroundings ----------------------------------------------------------
// Twelve layer-1 tile numbers around the leader: index 3 r + c is the tile at row y - 2 + r,
// column x - 1 + c of the leader's tile (x, y); 7 is its own tile (render's kPlayerMetatile).
inline constexpr uint32_t kLeaderNeighbourTiles = 0x020000A3;
// The two property bytes of the tile above the leader, and the second of its own tile (the
// first is render's kMaskFlagsB8).
inline constexpr EmuByte kLeaderAboveProperty1{0x020000B6};
inline constexpr EmuByte kLeaderAboveProperty2{0x020000B7};
inline constexpr EmuByte kLeaderOwnProperty2{0x020000B9};
// The leader's sprite-table slot: 0x00F8 normally, 0x01B8 while drawn behind other sprites.
inline constexpr EmuWord kLeaderSpriteSlot{0x020000B4};

// ---- party contact ------------------------------------------------------------------------
inline constexpr EmuByte kContactSide{0x0200055F};       // 0 above, 1 right, 2 below, 3 left
inline constexpr EmuWord kContactCharacter{0x02000560};  // record offset of the character
inline constexpr EmuWord kContactObject{0x02000562};     // record offset of the object

// ---- leader movement --------------------------------------------------------------------
inline constexpr EmuByte kLeaderOwnLevelBits{0x020000B1};  // the leader's tile property AND 3
inline constexpr uint32_t kStepCounter = 0x02001866;        // u24, little-endian
// Cells of opened doors that a reload of the map shows open again: a length in bytes, then
// up to 24 cell words (column + 256 x row of a changed block's top-left cell).
inline constexpr EmuWord kChangedTileListLength{0x02001127};
inline constexpr uint32_t kChangedTileList = 0x02001129;
inline constexpr uint32_t kChangedTileListCapacity = 0x30;  // bytes
inline constexpr EmuByte kEventFlags712{0x02001ED9};  // event flags 712-719: party 2 and 3 step flags
}  // namespace wram

namespace wram {
// ---- leader actions and party control -------------------------------------------------------
// The leader level each party had when control left it: byte + p for party p = 1-3.
inline constexpr uint32_t kPartyLeaderLevels = 0x02001FF3;
}  // namespace wram
