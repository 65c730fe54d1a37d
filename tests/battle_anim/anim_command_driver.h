// The player's side of the opcode contract, for the opcode tests: a script placed in a bank
// of work RAM, and command 0 run on it as the player runs it (the pointer stepped past the
// command byte, the opcode read, X = opcode x 2, A = 0, Y = 1, the interpreter called, X
// reloaded from the current slot), followed by the player's one-byte step.
#pragma once

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace anim_command_driver {

// Scripts live in bank 0x7F: the second 64 KB of work RAM, clear of the direct page.
inline constexpr uint32_t kScriptBank = 0x7F;

// The emulated address of offset `offset` of the script bank.
inline uint32_t ScriptAddress(uint32_t offset) { return EmuBankToRegionBase(kScriptBank) + (offset & 0xFFFF); }

// Bytes from `offset` of the script bank on, wrapping at its end.
inline void PlaceScript(uint32_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) EmuMapWrite8(ScriptAddress(offset + static_cast<uint32_t>(i)), bytes[i]);
}

inline void SetPointer(uint32_t offset, uint32_t bank = kScriptBank) {
    wram::btl::kAnimScriptPtr.Set(offset & 0xFFFF);
    wram::btl::kAnimScriptBank.Set(bank);
}
inline uint32_t PointerOffset() { return wram::btl::kAnimScriptPtr.Get(); }
inline uint32_t PointerBank() { return wram::btl::kAnimScriptBank.Get(); }

inline void StepPointer() { wram::btl::kAnimScriptPtr.Set((wram::btl::kAnimScriptPtr.Get() + 1) & 0xFFFF); }

// Command 0 at the pointer for the slot at offset `slot`, then the player's step: the
// pointer is left on the next command byte.
inline void RunCommand0(uint32_t slot) {
    wram::kAnimCurrentSlot.Set(slot);
    StepPointer();
    const uint32_t opcode =
        EmuMapRead8(EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get()) + wram::btl::kAnimScriptPtr.Get());
    EmuRegisterFileHost()[kEmuRegWidthBits] = 0;  // 16-bit A, X and Y
    EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
    emu::Put<16>(emu::kX, opcode * 2);
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, 1);
    BAnimRunOpcode();
    emu::Put<16>(emu::kX, wram::kAnimCurrentSlot.Get());
    StepPointer();
}

// Work RAM and internal RAM cleared for each test and put back after it; data bank 0x7E.
class AnimOpcodeTest : public frame_steps_test::FrameStepsTest {};

}  // namespace anim_command_driver
