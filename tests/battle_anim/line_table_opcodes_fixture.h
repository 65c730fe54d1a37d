// The line table, video register and colour line opcode tests: a script of assembled lines
// placed in the script bank and run command by command for one slot, as the player runs it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "battle_anim/anim_command_driver.h"
#include "battle_anim/anim_script_assembler.h"

namespace line_table_opcodes_fixture {

class LineTableOpcodeTest : public anim_command_driver::AnimOpcodeTest {
protected:
    LineTableOpcodeTest(uint32_t slot, uint32_t script) : slot_(slot), script_(script) {}

    // The lines placed at the script offset; command 0 run `commands` times from there.
    void Run(std::initializer_list<std::string_view> lines, int commands = 1) {
        const auto script = anim_script_assembler::AssembleAnimScript(lines);
        ASSERT_TRUE(script.ok()) << script.error;
        anim_command_driver::PlaceScript(script_, script.bytes);
        anim_command_driver::SetPointer(script_);
        for (int i = 0; i < commands; ++i) anim_command_driver::RunCommand0(slot_);
    }

private:
    uint32_t slot_;
    uint32_t script_;
};

}  // namespace line_table_opcodes_fixture
