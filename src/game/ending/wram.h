// Work-RAM places of the ending's scenes.
//
// The ending and the cinematics run inside the game-mode bracket with a direct page of
// their own (the field's zero page is kept aside meanwhile), so their places in the zero
// page are other places in time than the field's at the same addresses: they are declared
// in wram::end (the ending), wram::demo (the cinematics, src/game/demos/wram.h) and
// wram::scene (what both engines share), and scripts/wram-names checks each namespace
// only against itself. The zero word (always 0 while a scene runs) is the field's
// wram::kZeroWord.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

// Places both scene engines share (they never run at the same time).
namespace wram::scene {
// The scene sprite table: 128 entries {x, y, tile, attributes}, then 32 bytes of size
// bits (entry 4k + j in bits 2j and 2j + 1 of byte k). A hidden entry starts 0xE001.
inline constexpr uint32_t kSceneSpriteTable = 0x02000300;
inline constexpr uint32_t kSceneSpriteHighTable = 0x02000500;
// Scratch of the scene routines, time-shared: the sprite drawers keep the piece being
// written at E0-E3, the piece count at E6, the frame pointer at E7-E9 and the script
// pointer at EB-ED; the colour fades, the video-memory writers and the long copy keep
// their operands at E0-F1 (each routine names its roles beside its code).
inline constexpr EmuByte kScratchE0{0x020000E0};
inline constexpr EmuByte kScratchE1{0x020000E1};
inline constexpr EmuByte kScratchE2{0x020000E2};
inline constexpr EmuByte kScratchE3{0x020000E3};
inline constexpr EmuByte kScratchE5{0x020000E5};
inline constexpr EmuByte kScratchE6{0x020000E6};
inline constexpr EmuWord kScratchE7{0x020000E7};
inline constexpr EmuWord kScratchE9{0x020000E9};
inline constexpr EmuWord kScratchEB{0x020000EB};
inline constexpr EmuWord kScratchED{0x020000ED};
inline constexpr EmuWord kScratchEF{0x020000EF};
inline constexpr EmuWord kScratchF1{0x020000F1};
}  // namespace wram::scene

// The ending's task engine: twelve parallel arrays of 64 words, indexed by slot offset.
namespace wram::end {
inline constexpr uint32_t kEndTaskTag = 0x0200324A;        // 0: the slot is free
inline constexpr uint32_t kEndTaskScript = 0x020032CA;     // animation script address
inline constexpr uint32_t kEndTaskCounter = 0x0200334A;    // the body's own counter
inline constexpr uint32_t kEndTaskPosX = 0x020033CA;       // 8.8; pixel in the high byte
inline constexpr uint32_t kEndTaskPosY = 0x0200344A;
inline constexpr uint32_t kEndTaskVelX = 0x020034CA;
inline constexpr uint32_t kEndTaskVelY = 0x0200354A;
inline constexpr uint32_t kEndTaskBank = 0x020035CA;       // high byte: script and frame bank
inline constexpr uint32_t kEndTaskState = 0x0200364A;      // low byte; high byte the sprite flags
inline constexpr uint32_t kEndTaskAnimIndex = 0x020036CA;  // low byte; high byte frames left
inline constexpr uint32_t kEndTaskAttr = 0x0200374A;       // low byte: attribute override
inline constexpr uint32_t kEndTaskFade = 0x020037CA;       // the palette-fade task's own word
inline constexpr uint32_t kEndTaskSlotsEnd = 0x80;         // slot offsets 0 .. 0x7E

// The engine's direct page.
inline constexpr EmuWord kEndSpriteCursor{0x0200000E};      // next sprite entry (bank 0x7E)
inline constexpr EmuWord kEndSpriteHighCursor{0x02000010};  // high-table byte being filled
inline constexpr EmuWord kEndCurrentTask{0x0200002D};
inline constexpr EmuWord kEndLiveTasks{0x0200002F};
inline constexpr EmuWord kEndFreeSprites{0x02000031};
inline constexpr EmuByte kEndHighSlot{0x02000033};          // 3 down to 0
inline constexpr EmuByte kEndHighBits{0x02000034};
}  // namespace wram::end
