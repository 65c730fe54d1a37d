// What the small command inputs of the battle menu share: the menu cursor, the sound
// requests, the acting member and the command record the menu fills.
#pragma once

#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/native.h"

namespace btl::inputs {

// The menu cursor record: shown flag, x, y in pixels.
inline constexpr EmuByte kCursorShown{wram::btl::kPointerRecords};
inline constexpr EmuByte kCursorX{wram::btl::kPointerRecords + 1};
inline constexpr EmuByte kCursorY{wram::btl::kPointerRecords + 2};

// The menu pad bytes: low byte bit 7 confirm, high byte the directions.
inline constexpr EmuByte kPadLow{wram::btl::kMenuPadPressed.address};
inline constexpr EmuByte kPadHigh{wram::btl::kMenuPadPressed.address + 1};

// The remembered cursor arrays, one byte per party slot each.
inline constexpr uint32_t kCommandCursor = wram::kBMenuRememberedCursors;
inline constexpr uint32_t kThreeColumnColumn = wram::kBMenuRememberedCursors + 0x08;
inline constexpr uint32_t kGridColumn = wram::kBMenuRememberedCursors + 0x28;
inline constexpr uint32_t kGridRow = wram::kBMenuRememberedCursors + 0x2C;
inline constexpr uint32_t kPairPosition = wram::kBMenuRememberedCursors + 0x3C;

// The command record's bytes.
inline constexpr uint32_t kRecordSlot = 0;
inline constexpr uint32_t kRecordCommand = 1;
inline constexpr uint32_t kRecordArgument = 2;
inline constexpr uint32_t kRecordPartyMask = 3;
inline constexpr uint32_t kRecordMonsterMask = 4;

inline bool Pressed(EmuByte pad) { return (pad.Get() & 0x80) != 0; }
inline void Raise(EmuByte request) { request.Set(request.Get() + 1); }

inline uint32_t ActingSlot() { return wram::kBattleSlotByte.Word().Get(); }

inline void PlaceCursor(uint32_t x, uint32_t y) {
    kCursorX.Set(x);
    kCursorY.Set(y);
    kCursorShown.Set(1);
}

// The address of the menu's command record, through the record offset routine.
inline uint32_t CommandRecord() {
    BMenuCommandRecordOffset();
    return wram::kCommandInputQueue + EmuGetY();
}

}  // namespace btl::inputs
