// Fixture of the common battle-display routine and opcode tests: the display step fixture
// (work RAM and internal RAM cleared and put back, the battle's data bank, the pending log
// empty) and the interpreter's entry contract for calling one opcode handler directly, with
// its script in work RAM (bank 0x7E).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "battle_display/frame_steps_fixture.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace common_routines_fixture {

inline constexpr uint32_t kScriptBank = 0x7E;

class AnimRoutinesTest : public frame_steps_test::FrameStepsTest {
protected:
    // The script bytes at `offset` of bank 0x7E, the opcode byte first.
    static void PutScript(uint16_t offset, std::initializer_list<uint8_t> bytes) {
        uint16_t at = offset;
        for (uint8_t b : bytes) EmuMapWrite8(EmuLongToAddress(at++, kScriptBank), b);
    }
    // Enters `handler` as the interpreter does: the pointer on the opcode byte at `offset`,
    // the current slot, X = opcode x 2, A = 0, Y = 1. Answers the pointer's low word after.
    static uint16_t RunOpcode(void (*handler)(), uint16_t offset, uint16_t slot = 0) {
        wram::btl::kAnimScriptPtr.Set(offset);
        wram::btl::kAnimScriptBank.Set(kScriptBank);
        wram::kAnimCurrentSlot.Set(slot);
        const uint8_t opcode = EmuMapRead8(EmuLongToAddress(offset, kScriptBank));
        emu::Put<16>(emu::kX, 2u * opcode);
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kY, 1);
        handler();
        EXPECT_EQ(wram::btl::kAnimScriptBank.Get(), kScriptBank) << "the bank byte never moves";
        return wram::btl::kAnimScriptPtr.Get();
    }
};

}  // namespace common_routines_fixture
