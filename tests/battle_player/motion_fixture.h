// The motion commands' tests: a command run on a script in work RAM as the fetch runs it
// (BAnimRunCommand, A = the command byte, X = the slot), the player's one-byte step after
// it, the distance table the battle screen's set-up fills (8 x sqrt(row^2 + column^2) per
// 8 x 8 cell), and the slot and figure fields by slot number.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle_anim/anim_command_driver.h"
#include "game/battle_display/anim_player/anim_commands.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace motion_fixture {

inline constexpr uint32_t kScript = 0x2000;

// Direct page of the motion routines.
inline constexpr uint32_t kDp = 0x02000000;

inline void FillDistanceTable() {
    for (uint32_t row = 0; row < 32; ++row)
        for (uint32_t column = 0; column < 32; ++column)
            EmuMapWrite16(wram::kAnimDistanceTable + 2 * (row * 32 + column),
                          static_cast<uint32_t>(std::lround(8.0 * std::sqrt(double(row * row + column * column)))));
}
inline uint16_t Distance(uint32_t row, uint32_t column) {
    return EmuMapRead16(wram::kAnimDistanceTable + 2 * (row * 32 + column));
}

// factor x sine(angle) as the animation scripts' scaled sine gives it (a signed word).
inline uint16_t Sine(uint32_t angle, uint32_t factor) {
    EmuMapWrite16(kDp + 0x24, factor);
    emu::Put<16>(emu::kA, angle & 0xFF);
    BAnimScaledSine();
    return EmuMapRead16(kDp + 0x28);
}

class MotionTest : public anim_command_driver::AnimOpcodeTest {
protected:
    void SetUp() override {
        AnimOpcodeTest::SetUp();
        FillDistanceTable();
    }

    // The command at the start of `bytes` run for slot n: afterwards X must be the slot;
    // returns where the player's step leaves the pointer, relative to the command byte.
    int32_t Run(const std::vector<uint8_t>& bytes, uint32_t n) {
        anim_command_driver::PlaceScript(kScript, bytes);
        anim_command_driver::SetPointer(kScript);
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        emu::Put<16>(emu::kA, bytes[0]);
        emu::Put<16>(emu::kX, n * 16);
        BAnimRunCommand();
        EXPECT_EQ(emu::Get<16>(emu::kX), n * 16) << "command " << std::hex << int(bytes[0]);
        anim_command_driver::StepPointer();
        return static_cast<int16_t>(anim_command_driver::PointerOffset() - kScript);
    }
    // A routine called with slot n current.
    static void Current(uint32_t n) {
        wram::kAnimCurrentSlot.Set(n * 16);
        emu::Put<16>(emu::kX, n * 16);
    }

    static uint8_t B(uint32_t field, uint32_t n) { return EmuMapRead8(field + n * 16); }
    static uint16_t W(uint32_t field, uint32_t n) { return EmuMapRead16(field + n * 16); }
    static void SetB(uint32_t field, uint32_t n, uint32_t v) { EmuMapWrite8(field + n * 16, v); }
    static void SetW(uint32_t field, uint32_t n, uint32_t v) { EmuMapWrite16(field + n * 16, v); }
    static uint8_t Dp(uint32_t a) { return EmuMapRead8(kDp + a); }
    static uint16_t DpW(uint32_t a) { return EmuMapRead16(kDp + a); }
    static void SetDp(uint32_t a, uint32_t v) { EmuMapWrite8(kDp + a, v); }
    static void SetDpW(uint32_t a, uint32_t v) { EmuMapWrite16(kDp + a, v); }
    // Party figure f's words (32-byte records).
    static uint16_t Fig(uint32_t field, uint32_t f) { return EmuMapRead16(field + 32 * f); }
    static void SetFig(uint32_t field, uint32_t f, uint32_t v) { EmuMapWrite16(field + 32 * f, v); }
};

}  // namespace motion_fixture
