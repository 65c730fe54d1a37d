// A small assembler for battle animation scripts, for tests and benchmarks: it turns a
// listing into the bytes the animation player walks (or, in the opcode syntax, the bytes the
// extended-opcode interpreter walks) at a bank and 16-bit address, and plants them in the ROM
// image or in work RAM.
//
// Listing, one item a line (a list of lines, or one text with a line per '\n'):
//   name:                 a label: the 16-bit script address of the next byte; a line may
//                         follow on the same line
//   cmd 84 03             a player command and exactly its operand bytes
//   cmd 80 1A 05          command 0x80: the extended opcode and that opcode's operands
//   cmd D1 20             0xD1 with an operand below 0x80: the ordinary command
//   cmd D1 84 40 60 01    0xD1 with a byte 0x80 or above: a native screen-effect sub-command
//   fx 84 40 60 01        the same sub-command, 0xD1 written for you
//   cmd C7 06 10 20       0xC7 (sub-command path): the sub-command and its operands
//   cmd FA @loop          @name: the label's 16-bit address, low byte first
//   op 72 05              (opcode syntax only) 0x00, then an extended opcode and its operands
//   db 05 1234 @name FF   raw bytes: frame bytes, the end byte, tables, data
//   ; text                a comment (also after an item)
// Operands of four hex digits are words (low byte first). A line whose operand bytes
// disagree with its command's length, an unknown or duplicate label and a malformed line are
// refused: the program then carries the error, naming the line, and no bytes; planting a
// refused program throws with that error.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle_display/anim_scripts/anim_script_operands.h"
#include "machine/bank.h"
#include "machine/memory_map.h"

namespace animasm {

inline constexpr uint8_t kNativeFamily = 0xD1;
inline constexpr uint8_t kSubCommands = 0xC7;
inline constexpr uint8_t kEndByte = 0xFF;

// Which line words a listing may use: player scripts ("cmd", "fx", "db") or the opcode
// interpreter's scripts ("op", "db").
enum class Syntax { kCommands, kOpcodes };

// Operand bytes of a native screen-effect sub-command (0x80 or above after 0xD1).
inline uint32_t NativeLength(uint8_t sub) { return sub == 0x84 ? 3 : 1; }

// Operand bytes of a 0xC7 sub-command byte (its own byte not counted); only bits 0-6 count
// and values above 0x11 act as 0x11.
inline uint32_t SubCommandLength(uint8_t sub) {
    static constexpr uint8_t kOperands[0x12] = {1, 0, 0, 0, 0, 1, 2, 0, 2, 0, 1, 3, 2, 1, 1, 0, 1, 0};
    return kOperands[std::min<uint32_t>(sub & 0x7Fu, 0x11)];
}

// Operand bytes of the player command that starts `bytes` (the command byte first), for the
// commands of fixed length; nullopt for a byte that is no command (below 0x80, the end byte).
// The commands whose length depends on their operands (0x80, 0xC5, 0xC7, 0xD1, 0xEB) are
// measured from the bytes given; with too few bytes to tell, the shortest form's length.
inline std::optional<uint32_t> CommandOperandBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes[0] < 0x80 || bytes[0] == kEndByte) return std::nullopt;
    const bool hasSecond = bytes.size() >= 2;
    switch (bytes[0]) {
    case 0x80: return 1 + (hasSecond ? anim_script::OperandsOf(bytes[1]).bytes : 0);
    case 0xC5: return 1 + 2 * ((hasSecond ? bytes[1] : 0) + 1u);  // count n, then n + 1 addresses
    case kSubCommands: return 1 + (hasSecond ? SubCommandLength(bytes[1]) : 0);
    case kNativeFamily: return hasSecond && bytes[1] >= 0x80 ? 1 + NativeLength(bytes[1]) : 1;
    case 0xEB: {  // a table of as many addresses as the slot's index takes, at least one
        const uint32_t given = static_cast<uint32_t>(bytes.size() - 1);
        return std::max<uint32_t>(2, (given + 1) & ~1u);
    }
    default: break;
    }
    // Fixed lengths of 0x81-0xFE (0x80, 0xC5, 0xC7, 0xD1, 0xEB above); the tint commands
    // (0xAA-0xAB, 0xAF-0xBC, 0xCC-0xCF, 0xFB-0xFE) take their one tint operand.
    static constexpr uint8_t kLength[0x7F] = {
        /*80*/ 0, 2, 2, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0, 2, 1, 1,
        /*90*/ 1, 0, 2, 1, 0, 0, 1, 1, 2, 1, 0, 1, 1, 2, 2, 1,
        /*A0*/ 2, 2, 1, 2, 2, 7, 3, 0, 0, 2, 1, 1, 2, 1, 1, 1,
        /*B0*/ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
        /*C0*/ 0, 2, 1, 0, 1, 0, 2, 0, 1, 1, 1, 1, 1, 1, 1, 1,
        /*D0*/ 1, 0, 2, 0, 3, 1, 2, 1, 3, 1, 2, 1, 0, 4, 0, 0,
        /*E0*/ 4, 1, 2, 2, 0, 3, 3, 0, 2, 2, 1, 0, 1, 2, 1, 2,
        /*F0*/ 10, 1, 0, 10, 1, 0, 0, 1, 4, 3, 2, 1, 1, 1, 1,
    };
    return kLength[bytes[0] - 0x80];
}

struct Program {
    uint32_t bank = 0;                        // the script's bank
    uint32_t origin = 0;                      // 16-bit address of the first byte
    std::vector<uint8_t> bytes;
    std::map<std::string, uint16_t> labels;   // 16-bit script addresses in the bank
    std::string error;                        // empty when the listing assembled
    bool ok() const { return error.empty(); }
    uint16_t operator[](const std::string& label) const { return labels.at(label); }
};

// One hex token of 2 or 4 digits into bytes (a word low byte first); false when it is neither.
inline bool HexToken(std::string_view token, std::vector<uint8_t>& out) {
    if (token.size() != 2 && token.size() != 4) return false;
    uint32_t value = 0;
    for (char c : token) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                                                                                : (c | 0x20) - 'a' + 10);
    }
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    if (token.size() == 4) out.push_back(static_cast<uint8_t>(value >> 8));
    return true;
}

namespace detail {

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

inline bool IsLabel(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

inline std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!(line = Trim(line)).empty()) {
        size_t end = 0;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

// Checks one item's bytes against its word's rule; returns why it is refused, or "".
inline std::string CheckItem(std::string_view word, std::vector<uint8_t>& bytes, Syntax syntax,
                             bool firstIsLiteral) {
    if (word == "db") return bytes.empty() ? "no bytes" : "";
    if (bytes.empty()) return "no command byte";
    if (!firstIsLiteral) return "the first byte must be two hex digits";
    const uint32_t given = static_cast<uint32_t>(bytes.size() - 1);
    auto disagree = [&](const char* what, uint32_t wanted) {
        return std::string(what) + " takes " + std::to_string(wanted) + " operand bytes, not " + std::to_string(given);
    };
    if (syntax == Syntax::kOpcodes) {
        if (word != "op") return "neither \"op\" nor \"db\"";
        const uint32_t wanted = anim_script::OperandsOf(bytes[0]).bytes;
        if (given != wanted) return disagree("the opcode", wanted);
        bytes.insert(bytes.begin(), 0x00);
        return "";
    }
    if (word == "fx") {
        if (bytes[0] < 0x80) return "a screen-effect sub-command is 0x80 or above";
        if (given != NativeLength(bytes[0])) return disagree("the sub-command", NativeLength(bytes[0]));
        bytes.insert(bytes.begin(), kNativeFamily);
        return "";
    }
    if (word != "cmd") return "neither \"cmd\", \"fx\" nor \"db\"";
    const std::optional<uint32_t> wanted = CommandOperandBytes(bytes);
    if (!wanted) return "not a command byte";
    if (given != *wanted) return disagree("the command", *wanted);
    return "";
}

}  // namespace detail

// Assembles the lines for a script at bank:origin (two passes: labels, then bytes).
inline Program Assemble(uint32_t bank, uint32_t origin, const std::vector<std::string_view>& lines,
                        Syntax syntax = Syntax::kCommands) {
    using namespace detail;
    Program p;
    p.bank = bank & 0xFF;
    p.origin = origin & 0xFFFF;
    for (int pass = 0; pass < 2; ++pass) {
        p.bytes.clear();
        int number = 0;
        for (std::string_view raw : lines) {
            ++number;
            auto fail = [&](const std::string& why) {
                p.error = "line " + std::to_string(number) + " \"" + std::string(Trim(raw)) + "\": " + why;
                p.bytes.clear();
                return p;
            };
            std::string_view line = raw.substr(0, raw.find(';'));
            const uint16_t here = static_cast<uint16_t>(p.origin + p.bytes.size());
            if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
                const std::string name(Trim(line.substr(0, colon)));
                if (!IsLabel(name)) return fail("\"" + name + "\" is no label name");
                if (pass == 0 && !p.labels.emplace(name, here).second) return fail("label " + name + " defined twice");
                line.remove_prefix(colon + 1);
            }
            const std::vector<std::string_view> words = Words(line);
            if (words.empty()) continue;
            std::vector<uint8_t> bytes;
            const bool firstIsLiteral = words.size() > 1 && words[1].size() == 2 && words[1][0] != '@';
            for (size_t i = 1; i < words.size(); ++i) {
                const std::string_view w = words[i];
                if (w[0] == '@') {
                    const auto found = p.labels.find(std::string(w.substr(1)));
                    if (found == p.labels.end() && pass == 1) return fail("unknown label " + std::string(w.substr(1)));
                    const uint16_t at = found == p.labels.end() ? 0 : found->second;
                    bytes.push_back(static_cast<uint8_t>(at));
                    bytes.push_back(static_cast<uint8_t>(at >> 8));
                } else if (!HexToken(w, bytes)) {
                    return fail("\"" + std::string(w) + "\" is not a byte, a word or a label");
                }
            }
            if (const std::string why = CheckItem(words[0], bytes, syntax, firstIsLiteral); !why.empty())
                return fail(why);
            p.bytes.insert(p.bytes.end(), bytes.begin(), bytes.end());
        }
    }
    return p;
}

inline Program Assemble(uint32_t bank, uint32_t origin, std::initializer_list<std::string_view> lines,
                        Syntax syntax = Syntax::kCommands) {
    return Assemble(bank, origin, std::vector<std::string_view>(lines), syntax);
}

// A listing as one text, a line per '\n'.
inline Program AssembleListing(uint32_t bank, uint32_t origin, std::string_view listing,
                               Syntax syntax = Syntax::kCommands) {
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= listing.size();) {
        const size_t end = std::min(listing.find('\n', start), listing.size());
        lines.push_back(listing.substr(start, end - start));
        start = end + 1;
    }
    return Assemble(bank, origin, lines, syntax);
}

// The emulated address of script address bank:offset, as the player reads it.
inline uint32_t ScriptAddress(uint32_t bank, uint32_t offset) { return EmuBankToRegionBase(bank) + (offset & 0xFFFF); }

// Writes bytes at bank:offset, wrapping inside the bank as the player's pointer does: ROM
// banks into the ROM image (a test keeps the image it changes in a sandbox), other banks
// into work RAM.
inline void PlantBytes(uint32_t bank, uint32_t offset, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint32_t a = ScriptAddress(bank, offset + static_cast<uint32_t>(i));
        if (a >= kEmuRomBase && a < kEmuRomBase + kEmuRomSize)
            EmuMemory::Rom()[a - kEmuRomBase] = bytes[i];
        else
            EmuMapWrite8(a, bytes[i]);
    }
}

// Plants an assembled program at its bank and origin; a refused one throws its error.
inline void Plant(const Program& p) {
    if (!p.ok()) throw std::invalid_argument("animation script refused: " + p.error);
    PlantBytes(p.bank, p.origin, p.bytes);
}

inline Program AssembleAndPlant(uint32_t bank, uint32_t origin, std::initializer_list<std::string_view> lines,
                                Syntax syntax = Syntax::kCommands) {
    Program p = Assemble(bank, origin, lines, syntax);
    Plant(p);
    return p;
}

}  // namespace animasm
