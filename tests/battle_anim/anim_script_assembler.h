// Animation opcode scripts for the tests, written as lines and assembled into the bytes the
// opcode interpreter walks (tools/anim_script_asm.h in its opcode syntax). A line is one of:
//   "op 72 05"        command 0, then opcode 0x72 and its operands;
//   "op 32 1234 0010" operands of four hex digits are words (low byte first);
//   "db 01 FF"        raw bytes (the player's own commands, data, filler).
// An "op" line whose operand bytes disagree with the opcode's count is refused, as is a
// malformed line: the result then carries the error and no bytes.
#pragma once

#include <initializer_list>
#include <string_view>

#include "../../tools/anim_script_asm.h"

namespace anim_script_assembler {

using Assembled = animasm::Program;
using animasm::HexToken;

inline Assembled AssembleAnimScript(std::initializer_list<std::string_view> lines) {
    return animasm::Assemble(0, 0, lines, animasm::Syntax::kOpcodes);
}

}  // namespace anim_script_assembler
