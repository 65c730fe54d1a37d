// The player's side of the opcode contract, for the opcode tests: a script placed in a bank
// of work RAM, and the player's own command dispatch run on its command byte 0x80 (or 0x00,
// which masks to the same command), so that every opcode reaches the interpreter through
// the player's command and whatever that command does on the way is under test; then the
// player's one-byte step.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/anim_player/anim_commands.h"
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

// Command 0 at the pointer for the slot at offset `slot`, through the player's dispatch
// (A = the command byte, X = the slot), then the player's step: the pointer is left on the
// next command byte.
inline void RunCommand0(uint32_t slot) {
    const uint32_t command =
        EmuMapRead8(EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get()) + wram::btl::kAnimScriptPtr.Get());
    EXPECT_EQ(command & 0x7F, 0u) << "the script holds no command 0 at the pointer";
    EmuRegisterFileHost()[kEmuRegWidthBits] = 0;  // 16-bit A, X and Y
    EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
    emu::Put<16>(emu::kA, command);
    emu::Put<16>(emu::kX, slot);
    BAnimRunCommand();
    EXPECT_EQ(emu::Get<16>(emu::kX), slot) << "the command returns with X = the slot";
    StepPointer();
}

// Work RAM and internal RAM cleared for each test and put back after it; data bank 0x7E.
class AnimOpcodeTest : public frame_steps_test::FrameStepsTest {};

}  // namespace anim_command_driver
