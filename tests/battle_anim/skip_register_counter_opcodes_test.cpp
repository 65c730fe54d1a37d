// The conditional skips (0x72 on the slot's flag byte, 0x74 on its target), the register and
// byte stores (0x57, 0x58), the counters (0x6D, 0x6F) and the frame addend choice (0x73),
// run from assembled scripts as the player runs them.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace skip_register_counter_opcodes_test {

using namespace anim_command_driver;
using anim_script_assembler::AssembleAnimScript;

constexpr uint32_t kSlot = 0x120;  // slot 18
constexpr uint32_t kScript = 0x3000;

class SkipRegisterCounterOpcodes : public AnimOpcodeTest {
protected:
    // Places the lines at kScript and runs command 0 at the pointer `commands` times.
    void Run(std::initializer_list<std::string_view> lines, int commands = 1, uint32_t at = kScript) {
        const auto script = AssembleAnimScript(lines);
        ASSERT_TRUE(script.ok()) << script.error;
        PlaceScript(at, script.bytes);
        SetPointer(at);
        for (int i = 0; i < commands; ++i) RunCommand0(kSlot);
    }
};

// 0x72 skips the block after its operand unless bit 7 of the slot's flag byte is set; the
// skip lands on the next command, which then runs.
TEST_F(SkipRegisterCounterOpcodes, SkipOnTheSlotFlagLandsOnTheCommandAfterTheBlock) {
    struct Case { uint8_t flags; const char* skip; uint32_t next; uint8_t counted; };
    const Case cases[] = {
        {0x00, "op 72 05", kScript + 8, 1},  // the block skipped, 0x6D runs
        {0x80, "op 72 05", kScript + 3, 0},  // the block is next
        {0x7F, "op 72 05", kScript + 8, 1},  // only bit 7 counts
        {0x00, "op 72 00", kScript + 3, 0},  // nothing to skip
        {0x80, "op 72 00", kScript + 3, 0},
    };
    for (const Case& c : cases) {
        wram::kActionDisplayBusy.Set(0);
        SetB(wram::kAnimSlotFacingXor + kSlot, c.flags);
        Run({c.skip, "db 01 01 01 01 01", "op 6D"});
        EXPECT_EQ(PointerOffset(), c.next) << c.skip << " flags " << int(c.flags);
        if (PointerOffset() == kScript + 8) RunCommand0(kSlot);
        EXPECT_EQ(wram::kActionDisplayBusy.Get(), c.counted) << c.skip << " flags " << int(c.flags);
    }
}

// 0x74 skips for a monster target, and for a party target whose figure is marked.
TEST_F(SkipRegisterCounterOpcodes, SkipOnTheTargetTakesMonstersAndMarkedPartyFigures) {
    struct Case { uint8_t target; uint8_t mark; bool skips; };
    const Case cases[] = {
        {0x85, 0, true},  // a monster: its mark is not looked at
        {0x02, 0, false},
        {0x02, 1, true},
        {0x00, 0xFF, true},
    };
    for (const Case& c : cases) {
        for (uint32_t f = 0; f < 4; ++f) SetB(wram::kFigureStepMarks.address + f, 0);
        SetB(wram::kFigureStepMarks.address + (c.target & 3), c.mark);
        SetB(wram::kAnimSlotTarget + kSlot, c.target);
        Run({"op 74 03", "db 01 01 01", "op 6F"});
        EXPECT_EQ(PointerOffset(), c.skips ? kScript + 6 : kScript + 3)
            << "target " << int(c.target) << " mark " << int(c.mark);
    }
}

// A skip past the bank's end wraps in the low word; the bank byte stays.
TEST_F(SkipRegisterCounterOpcodes, SkipsWrapInsideTheBank) {
    SetB(wram::kAnimSlotTarget + kSlot, 0x84);
    Run({"op 74 20"}, 1, 0xFFF0);
    EXPECT_EQ(PointerOffset(), 0x0013u);  // 0xFFF1 + 2 + 0x20
    EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
    Run({"op 72 FF"}, 1, 0xFFFD);
    EXPECT_EQ(PointerOffset(), 0x00FFu);  // 0xFFFE + 2 + 0xFF
    EXPECT_EQ(PointerBank(), anim_command_driver::kScriptBank);
}

// The stores take their operand unchanged; the counters wrap at 256; each is followed by
// the next command.
TEST_F(SkipRegisterCounterOpcodes, StoresAndCounters) {
    wram::kActionDisplayBusy.Set(0xFF);
    wram::kHdmaReloadChannel5.Set(0x41);
    Run({"op 57 A3", "op 58 81", "op 6D", "op 6F", "db 42"}, 4);
    EXPECT_EQ(ppu::kW34Sel.Get(), 0xA3);
    EXPECT_EQ(wram::kBtlWindowRequest.Get(), 0x81);
    EXPECT_EQ(wram::kActionDisplayBusy.Get(), 0x00);
    EXPECT_EQ(wram::kHdmaReloadChannel5.Get(), 0x42);
    EXPECT_EQ(PointerOffset(), kScript + 10u);
}

// 0x73: the operand picks one of the attack step's three nibble parameters, the parameter
// picks the frame addend; a parameter above 15 has none, and the slot keeps its addend.
TEST_F(SkipRegisterCounterOpcodes, FrameAddendFromTheStepParameters) {
    SetB(wram::kStepNibbleParams + 0, 3);
    SetB(wram::kStepNibbleParams + 1, 15);
    SetB(wram::kStepNibbleParams + 2, 16);
    struct Case { const char* line; uint8_t addend; };
    const Case cases[] = {{"op 73 00", 0x05}, {"op 73 01", 0x3B}, {"op 73 02", 0x77}};
    for (const Case& c : cases) {
        SetB(wram::kAnimSlotFrameBase + kSlot, 0x77);
        Run({c.line});
        EXPECT_EQ(B(wram::kAnimSlotFrameBase + kSlot), c.addend) << c.line;
        EXPECT_EQ(PointerOffset(), kScript + 3u) << c.line;
    }
}

}  // namespace skip_register_counter_opcodes_test
