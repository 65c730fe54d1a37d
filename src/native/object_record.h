// The field object record (FieldObjectRecord, 41 bytes, record n at 0x02000867 + 41 n),
// addressed by record offset as the game code does, and the one door through which the
// objects reach the object grid.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"

namespace obj {
// Record offsets with a meaning of their own.
inline constexpr uint32_t kCameraRecord = 0x07B0;     // object 48: listed and moved, never in the grid
inline constexpr uint32_t kNullRecord = 0x07D9;       // object 49: an empty party slot
inline constexpr uint32_t kFirstMapObject = 0x0290;   // object 16
inline constexpr uint32_t kCharacterCount = 16;
inline constexpr uint32_t kMaxListEntries = 49;

// Fields of the record.
inline constexpr uint32_t kStatus = 0;        // bit 7 present, 6 in use, 3-4 rank, 0-2 party
inline constexpr uint32_t kBehaviour = 1;
inline constexpr uint32_t kXFraction = 2;
inline constexpr uint32_t kX = 3;             // u16 pixels
inline constexpr uint32_t kYFraction = 5;
inline constexpr uint32_t kY = 6;             // u16 pixels
inline constexpr uint32_t kXSpeed = 10;       // s16
inline constexpr uint32_t kYSpeed = 12;       // s16
inline constexpr uint32_t kSpeedLevel = 14;
inline constexpr uint32_t kPose = 16;
inline constexpr uint32_t kTileX = 19;        // the word +19/+20 is the object's cell
inline constexpr uint32_t kTileY = 20;
inline constexpr uint32_t kControl = 21;      // bits 0-3 the control mode
inline constexpr uint32_t kSavedControl = 22;
inline constexpr uint32_t kDirection = 23;
inline constexpr uint32_t kFacing = 24;
inline constexpr uint32_t kUpperAttribute = 25;
inline constexpr uint32_t kLowerAttribute = 26;
inline constexpr uint32_t kWait = 27;
inline constexpr uint32_t kScriptPointer = 28;  // u24: low, high, bank
inline constexpr uint32_t kSteps = 31;
inline constexpr uint32_t kJump = 32;
inline constexpr uint32_t kGround = 33;
inline constexpr uint32_t kEventAddress = 34;   // u16
inline constexpr uint32_t kIdleBits = 37;
inline constexpr uint32_t kMap = 38;            // u16

// Control modes (record +21 bits 0-3).
inline constexpr uint32_t kModeIdle = 0;
inline constexpr uint32_t kModeScript = 1;
inline constexpr uint32_t kModePlayer = 2;
inline constexpr uint32_t kModeRandomWalk = 3;
inline constexpr uint32_t kModeHeld = 4;

// Emulated address of field f of the record at offset r.
inline uint32_t Field(uint32_t r, uint32_t f) { return wram::kFieldObjectRecords + (r & 0xFFFF) + f; }
inline uint8_t Get8(uint32_t r, uint32_t f) { return EmuMapRead8(Field(r, f)); }
inline uint16_t Get16(uint32_t r, uint32_t f) { return EmuMapRead16(Field(r, f)); }
inline void Set8(uint32_t r, uint32_t f, uint32_t v) { EmuMapWrite8(Field(r, f), v); }
inline void Set16(uint32_t r, uint32_t f, uint32_t v) { EmuMapWrite16(Field(r, f), v); }
}  // namespace obj

extern "C" {
// The object grid by cell index (tile x + 256 x tile y). The grid has 64 rows, but tile y
// can be masked with 0x7F; an index from 0x4000 on would land on the palettes and tile
// properties behind the grid, so it is refused and logged: a refused read answers 0x7E
// (taken by no object: a step there is blocked, no contact is seen), a refused write is
// dropped.
uint8_t ObjGridGet(uint32_t cell);
void ObjGridSet(uint32_t cell, uint32_t value);
// How many grid indexes were refused since start-up.
uint32_t ObjGridRefusedCount();
// Object number (record offset / 41) through the emulated divider.
uint32_t ObjNumberOf(uint32_t recordOffset);
// Whether the object never enters the grid: control bit 7, own images (+1 & 0xE0 = 0x80)
// or +37 bits 6-7.
int ObjIsGridExempt(uint32_t recordOffset);
}
