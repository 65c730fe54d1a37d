// Named work-RAM places of the field engine. Places that other subsystems named first
// keep their names (machine/wram.h: the current map, the party tile, the active leader,
// the object records, the pad registers; render/wram.h: the circle-mask flags, the event
// flash, the wave mode and phase, the event script pointer bytes, the mask bytes 0xB2
// and 0xB8); include those headers for them.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/wram.h"

namespace wram {
// ---- frame services ----------------------------------------------------------------------
inline constexpr EmuByte kFieldFrameCounterA{0x02000045};  // bit 0 picks the tile animation's work
inline constexpr EmuByte kFieldFrameCounterC{0x02000055};
// (field frame counter B is the wave phase 0x02000046 of render/wram.h)

// ---- requests the top loop polls ----------------------------------------------------------
inline constexpr EmuByte kBattleRequest{0x02000056};
inline constexpr EmuByte kMainMenuRequest{0x02000059};
inline constexpr EmuByte kFieldFadeControl{0x0200004A};  // bit 7 fade out, bits 0-4 the step
inline constexpr EmuByte kExitLatch{0x02000084};         // set while an exit is being taken
inline constexpr EmuByte kExitBlock{0x02000085};         // non-zero: no exit is taken
inline constexpr EmuByte kFieldBusy{0x0200055E};
inline constexpr EmuByte kMenuOperand{0x02000201};
inline constexpr EmuByte kEventFlags448{0x02001EB8};     // event flags 448-455; bit 2 keeps the field busy

// ---- map exits -------------------------------------------------------------------------------
inline constexpr EmuWord kWorldArrivalPosition{0x02001F60};  // x low, y high
inline constexpr EmuWord kMapLoadPosition{0x02001F66};     // the saved place on a return to a field map
inline constexpr EmuByte kArrivalFacing{0x02000743};
inline constexpr EmuByte kArrivalMode{0x02000744};         // 1, or 2
inline constexpr EmuByte kArrivalFlag{0x02000745};         // 0 or 0x08
inline constexpr EmuByte kMapEntryMode{0x020011FA};        // 0x80 for a field destination
inline constexpr EmuWord kExitMarker{0x0200078E};
// The return point an exit may save and a later exit to map 0x1FF goes back to.
inline constexpr EmuWord kReturnMap{0x02001F69};
inline constexpr EmuByte kReturnX{0x02001F6B};
inline constexpr EmuByte kReturnY{0x02001F6C};
inline constexpr EmuByte kReturnMovement{0x02001FD2};      // the leader's byte +23; bits 0-1 a direction
inline constexpr EmuByte kReturnFacing{0x02001F68};
// Zero-page scratch of the long-exit scan.
inline constexpr EmuWord kExitSpanLength{0x0200001A};
inline constexpr EmuWord kExitDeltaX{0x02000026};
inline constexpr EmuWord kExitDeltaY{0x02000028};
// The exit tables of the ROM image: one offset word per map, then the entries.
inline constexpr uint32_t kShortExitTable = 0x08735A9E;  // 6-byte entries
inline constexpr uint32_t kLongExitTable = 0x085FD5D2;   // 7-byte entries

// ---- the leader's object record (offsets from its first byte) ---------------------------------
inline constexpr uint32_t kRecordXFraction = 2;
inline constexpr uint32_t kRecordXPixel = 3;
inline constexpr uint32_t kRecordYFraction = 5;
inline constexpr uint32_t kRecordYPixel = 6;
inline constexpr uint32_t kRecordMovement = 23;

// ---- buttons ---------------------------------------------------------------------------------
inline constexpr EmuWord kRawPadWord{0x02000004};
inline constexpr EmuWord kHeldButtons{0x02000006};
inline constexpr EmuWord kPressedButtons{0x02000008};
inline constexpr EmuWord kRepeatButtons{0x0200000A};
inline constexpr EmuWord kPreviousHeld{0x0200000C};
inline constexpr uint32_t kButtonMap = 0x02000220;        // 4 bytes, two action nibbles each
inline constexpr EmuByte kPadConfig{0x02001D54};          // bit 7 two pads, bit 6 custom map
inline constexpr EmuByte kPad2Slots{0x02001D4F};          // bit n: party slot n uses pad 2
inline constexpr uint32_t kCustomButtonMap = 0x02001D50;  // 4 bytes, saved with the game
inline constexpr EmuByte kSlowRepeatDelayCounter{0x02000225};
inline constexpr EmuByte kSlowRepeatRateCounter{0x02000226};
inline constexpr EmuByte kRepeatDelayCounter{0x02000227};
inline constexpr EmuByte kRepeatRateCounter{0x02000228};
inline constexpr EmuByte kRepeatDelay{0x02000229};
inline constexpr EmuByte kRepeatRate{0x0200022A};
// The mapping borrows four words of the event interpreter's zero page (previous held
// & 0xFFF0, the group's two raw masks, the raw word) and keeps them at 0x02000213 meanwhile.
inline constexpr uint32_t kPadBorrowedWords[4] = {0x020000E0, 0x020000E7, 0x020000E9, 0x020000EB};
inline constexpr uint32_t kPadBorrowedKept = 0x02000213;
// Battle pad state.
inline constexpr EmuWord kBattlePreviousRaw{0x02006239};
inline constexpr EmuWord kBattleInputWord{0x0200623B};
inline constexpr EmuByte kBattleSlotByte{0x0200629D};  // bits 0-1: the slot entering a command

// ---- play-time clock -------------------------------------------------------------------------
inline constexpr EmuByte kPlayHours{0x0200021B};
inline constexpr EmuByte kPlayMinutes{0x0200021C};
inline constexpr EmuByte kPlaySeconds{0x0200021D};
inline constexpr EmuByte kPlayFrames{0x0200021E};
}  // namespace wram
