// What the player's loop, jump and branch commands share: the current slot's fields, the
// return convention (X = the slot, A = 0) and the jump through a table of script addresses.
// Every pointer move changes the low word of kAnimScriptPtr only; the bank stays.
#pragma once

#include <cstdint>

#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace anim_flow {

// Direct page scratch: the table offset (word 0x22) and the count byte of 0xC5 (0x10).
inline constexpr EmuWord kTableOffset{0x02000022};
inline constexpr EmuByte kRunningKinds{0x02000022};
inline constexpr EmuByte kTableCount{0x02000010};

inline uint32_t Slot() { return wram::kAnimCurrentSlot.Get(); }
inline uint32_t SlotByte(uint32_t field) { return EmuMapRead8(field + Slot()); }
inline uint32_t SlotWord(uint32_t field) { return EmuMapRead16(field + Slot()); }
inline void SetSlotByte(uint32_t field, uint32_t v) { EmuMapWrite8(field + Slot(), v & 0xFF); }
inline void SetSlotWord(uint32_t field, uint32_t v) { EmuMapWrite16(field + Slot(), v & 0xFFFF); }

inline uint32_t PointerWord() { return wram::btl::kAnimScriptPtr.Get(); }
inline void SetPointerWord(uint32_t v) { wram::btl::kAnimScriptPtr.Set(v & 0xFFFF); }

// X = the slot, as every command leaves it; `clearA` also leaves A = 0.
inline void Leave(bool clearA) {
    emu::Put<16>(emu::kX, Slot());
    if (clearA) emu::Put<16>(emu::kA, 0);
}

// The pointer on entry 0 of a table of script addresses: continue at entry i.
inline void JumpThroughTable(uint32_t i) {
    kTableOffset.Set((i * 2) & 0xFFFF);
    anim_script::Advance(static_cast<int32_t>(kTableOffset.Get()));
    anim_script::JumpTo(anim_script::OperandWord(0));
    Leave(true);
}

}  // namespace anim_flow
