// Animation player scripts for the tests, written as lines and assembled into the bytes the
// player walks. A line is one of:
//   "cmd 84 03"          a player command and its operands (commands whose length is known);
//   "cmd 80 1A 05"       command 0x80: the extended opcode and that opcode's operands;
//   "fx 84 40 60 01"     0xD1, then a native screen-effect sub-command (0x80 or above) and
//                        its operands;
//   "db 05 FF"           raw bytes (frame bytes, the end byte, data, commands of unknown length).
// Operands of four hex digits are words (low byte first). A line whose operand bytes disagree
// with the command's length, a command whose length is not known here, and a malformed line
// are refused: the result then carries the error and no bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle_anim/anim_script_assembler.h"
#include "game/battle_display/anim_scripts/anim_script_operands.h"

namespace command_script_assembler {

using anim_script_assembler::Assembled;

inline constexpr uint8_t kNativeFamily = 0xD1;

// Operand bytes of the commands whose length is known; 0x80's depend on its opcode.
inline std::optional<uint32_t> CommandLength(const std::vector<uint8_t>& bytes) {
    switch (bytes[0]) {
    case 0x80:
        if (bytes.size() < 2) return 1;
        return 1 + anim_script::OperandsOf(bytes[1]).bytes;
    case 0x81: case 0x82: return 2;
    case 0x83: case 0x84: return 1;
    case 0x85: return 0;
    default: return std::nullopt;
    }
}

// Operand bytes of a native screen-effect sub-command.
inline uint32_t NativeLength(uint8_t sub) { return sub == 0x84 ? 3 : 1; }

inline Assembled AssembleCommandScript(std::initializer_list<std::string_view> lines) {
    Assembled result;
    int number = 0;
    for (std::string_view line : lines) {
        const anim_script_assembler::ScriptLine split = anim_script_assembler::SplitScriptLine(line, ++number);
        if (!split.error.empty()) return {{}, split.error};
        const std::string& word = split.word;
        const std::string& where = split.where;
        const std::vector<uint8_t>& bytes = split.bytes;
        if (bytes.empty()) return {{}, where + "no bytes"};
        const uint32_t given = static_cast<uint32_t>(bytes.size() - 1);
        if (word == "db") {
            result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
            continue;
        }
        if (word == "cmd") {
            if (bytes[0] < 0x80 || bytes[0] == 0xFF) return {{}, where + "not a command byte"};
            const std::optional<uint32_t> wanted = CommandLength(bytes);
            if (!wanted) return {{}, where + "the command's length is not known; write it with db"};
            if (given != *wanted)
                return {{}, where + "the command takes " + std::to_string(*wanted) + " operand bytes, not " +
                                std::to_string(given)};
        } else if (word == "fx") {
            if (bytes[0] < 0x80) return {{}, where + "a screen-effect sub-command is 0x80 or above"};
            if (given != NativeLength(bytes[0]))
                return {{}, where + "the sub-command takes " + std::to_string(NativeLength(bytes[0])) +
                                " operand bytes, not " + std::to_string(given)};
            result.bytes.push_back(kNativeFamily);
        } else {
            return {{}, where + "neither \"cmd\", \"fx\" nor \"db\""};
        }
        result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
    }
    return result;
}

}  // namespace command_script_assembler
