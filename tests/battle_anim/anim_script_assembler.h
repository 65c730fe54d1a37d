// Animation scripts for the tests, written as lines and assembled into the bytes the player
// walks. A line is one of:
//   "op 72 05"        command 0, then opcode 0x72 and its operands;
//   "op 32 1234 0010" operands of four hex digits are words (low byte first);
//   "db 01 FF"        raw bytes (the player's own commands, data, filler).
// An "op" line whose operand bytes disagree with the opcode's count is refused, as is a
// malformed line: the result then carries the error and no bytes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle_display/anim_scripts/anim_script_operands.h"

namespace anim_script_assembler {

struct Assembled {
    std::vector<uint8_t> bytes;
    std::string error;  // empty when every line assembled
    bool ok() const { return error.empty(); }
};

// One hex token of 2 or 4 digits into bytes; false when it is neither.
inline bool HexToken(const std::string& token, std::vector<uint8_t>& out) {
    if (token.size() != 2 && token.size() != 4) return false;
    uint32_t value = 0;
    for (char c : token) {
        const int digit = (c >= '0' && c <= '9') ? c - '0'
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                   : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    if (token.size() == 4) out.push_back(static_cast<uint8_t>(value >> 8));
    return true;
}

// One script line split into its leading word, its tokens and their bytes; `error` names the
// line (as `where` does) when a token is neither a byte nor a word.
struct ScriptLine {
    std::string word;
    std::vector<std::string> tokens;
    std::vector<uint8_t> bytes;
    std::string where;
    std::string error;
};

inline ScriptLine SplitScriptLine(std::string_view line, int number) {
    ScriptLine out;
    std::istringstream in{std::string(line)};
    in >> out.word;
    for (std::string t; in >> t;) out.tokens.push_back(t);
    out.where = "line " + std::to_string(number) + " \"" + std::string(line) + "\": ";
    for (const std::string& t : out.tokens)
        if (!HexToken(t, out.bytes)) {
            out.error = out.where + "\"" + t + "\" is not a byte or a word";
            break;
        }
    return out;
}

inline Assembled AssembleAnimScript(std::initializer_list<std::string_view> lines) {
    Assembled result;
    int number = 0;
    for (std::string_view line : lines) {
        ScriptLine split = SplitScriptLine(line, ++number);
        if (!split.error.empty()) return {{}, split.error};
        const std::string& word = split.word;
        const std::vector<std::string>& tokens = split.tokens;
        const std::string& where = split.where;
        const std::vector<uint8_t>& bytes = split.bytes;
        if (word == "db") {
            if (bytes.empty()) return {{}, where + "no bytes"};
            result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
        } else if (word == "op") {
            if (tokens.empty() || tokens[0].size() != 2) return {{}, where + "no opcode byte"};
            const uint32_t opcode = bytes[0];
            const uint32_t given = static_cast<uint32_t>(bytes.size() - 1);
            const uint32_t wanted = anim_script::OperandsOf(opcode).bytes;
            if (given != wanted)
                return {{}, where + "the opcode takes " + std::to_string(wanted) + " operand bytes, not " +
                                std::to_string(given)};
            result.bytes.push_back(0x00);
            result.bytes.insert(result.bytes.end(), bytes.begin(), bytes.end());
        } else {
            return {{}, where + "neither \"op\" nor \"db\""};
        }
    }
    return result;
}

}  // namespace anim_script_assembler
