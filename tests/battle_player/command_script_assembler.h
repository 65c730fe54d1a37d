// Animation player scripts for the tests, written as lines and assembled into the bytes the
// player walks (tools/anim_script_asm.h, which also takes labels and plants scripts). A line
// is one of:
//   "cmd 84 03"          a player command and its operands;
//   "cmd 80 1A 05"       command 0x80: the extended opcode and that opcode's operands;
//   "fx 84 40 60 01"     0xD1, then a native screen-effect sub-command (0x80 or above) and
//                        its operands;
//   "db 05 FF"           raw bytes (frame bytes, the end byte, data).
// Operands of four hex digits are words (low byte first). A line whose operand bytes disagree
// with the command's length, a byte that is no command and a malformed line are refused: the
// result then carries the error and no bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "../../tools/anim_script_asm.h"

namespace command_script_assembler {

using Assembled = animasm::Program;

inline constexpr uint8_t kNativeFamily = animasm::kNativeFamily;

// Operand bytes of the command that starts `bytes`; nullopt for a byte that is no command.
inline std::optional<uint32_t> CommandLength(const std::vector<uint8_t>& bytes) {
    return animasm::CommandOperandBytes(bytes);
}

// Operand bytes of a native screen-effect sub-command.
inline uint32_t NativeLength(uint8_t sub) { return animasm::NativeLength(sub); }

inline Assembled AssembleCommandScript(std::initializer_list<std::string_view> lines) {
    return animasm::Assemble(0, 0, lines);
}

}  // namespace command_script_assembler
