// The line and window commands seen from the test: one command routine run on a script
// planted in work RAM as the fetch enters it, the signed sine answered while it pends, and
// a figure fixture: the party and monster figure points the line set-up reads, the figure
// displacement arrays the jumps walk, and a slot's measured line.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/window_shapes_stand_ins.h"
#include "battle_player/script_flow_driver.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace line_window_fixture {

using namespace script_flow_driver;

inline constexpr uint32_t kScript = 0x4000;

// The scaled sine's value for an angle and factor, as the table and the high byte of the
// product give it.
inline int ScaledSineOf(uint8_t angle, uint8_t factor) {
    const int s = window_shapes_stand_ins::SineByte(angle);
    return s >= 0 ? s * factor / 256 : -((static_cast<uint8_t>(s) ^ 0xFF) * factor / 256);
}

class LineWindowTest : public ScriptFlowTest {
protected:
    void SetUp() override {
        ScriptFlowTest::SetUp();
        BattleDisplayFlags.window0Request = 0;
    }
    void TearDown() override {
        BattleDisplayFlags.window0Request = 0;
        ScriptFlowTest::TearDown();
    }

    // `bytes` (the command byte first) planted at kScript and the command run for `slot`
    // with the player's step after it: the distance of the next byte run from the command.
    static int32_t Run(void (*command)(), uint32_t slot, const std::vector<uint8_t>& bytes) {
        Plant(kRamBank, kScript, bytes);
        SetPointer(kRamBank, kScript);
        wram::kAnimCurrentSlot.Set(slot);
        StepPointer();
        EmuRegisterFileHost()[kEmuRegWidthBits] = 0;  // 16-bit A, X and Y
        EmuRegisterFileHost()[kEmuRegWidthBits + 1] = 0;
        emu::Put<16>(emu::kX, (bytes[0] & 0x7Fu) * 2);
        emu::Put<16>(emu::kA, (bytes[0] & 0x7Fu) * 2);
        emu::Put<16>(emu::kY, PointerOffset());
        command();
        EXPECT_EQ(emu::Get<16>(emu::kX), slot) << "command " << std::hex << int(bytes[0]);
        StepPointer();
        return static_cast<int16_t>(PointerOffset() - kScript);
    }

    static uint8_t SlotB(uint32_t field, uint32_t slot) { return B(field + slot); }
    static uint16_t SlotW(uint32_t field, uint32_t slot) { return W(field + slot); }
    static void SetSlotB(uint32_t field, uint32_t slot, uint32_t v) { SetB(field + slot, v); }
    static void SetSlotW(uint32_t field, uint32_t slot, uint32_t v) { SetW(field + slot, v); }

    // Figure points the line set-up reads (one byte each, entries two bytes apart).
    static void SetPartyPoint(uint32_t n, uint8_t x, uint8_t y) {
        SetB(wram::kPartyAnchorX + 2 * n, x);
        SetB(wram::kFigureDepthKey + 2 * n, y);
    }
    static void SetMonsterPoint(uint32_t offset, uint8_t x, uint8_t y) {
        SetB(wram::kMonsterAnchorX + offset, x);
        SetB(wram::kMonsterAnchorY + offset, y);
    }

    // A measured line in the slot: directions, distances, error term 0, and the distance
    // left and total of the jumps.
    static void SetLine(uint32_t slot, uint8_t stepX, uint8_t stepY, uint8_t distX, uint8_t distY, uint16_t left,
                        uint8_t total) {
        SetSlotB(wram::kAnimSlotVarAD, slot, stepX);
        SetSlotB(wram::kAnimSlotVarAE, slot, stepY);
        SetSlotB(wram::kAnimSlotVarAF, slot, distX);
        SetSlotB(wram::kAnimSlotVarB0, slot, distY);
        SetSlotB(wram::kAnimSlotVarA9, slot, 0);
        SetSlotW(wram::kAnimSlotVarAA, slot, left);
        SetSlotB(wram::kAnimSlotVarAC, slot, total);
    }
};

}  // namespace line_window_fixture
