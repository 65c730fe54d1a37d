// A small assembler for event scripts (and, with FlightCommandLength, the world map's
// flight scripts), for tests and benchmarks: it turns a listing into
// script bytes at a script address and plants them in the ROM image.
//
// Listing, one command a line:
//   name:                 a label; a command may follow on the same line
//   B2 @name              command bytes in hexadecimal; @name is a script target, emitted
//                         as low, high, bank - 0xFA; @FA1234 is an absolute target
//   D5 02 &name           &name (or &FA1234): the target's own low, high and bank bytes
//   db 01 02 03           data bytes, not checked against any command
//   ; text                a comment (also after a command)
// Every command line must hold exactly the bytes of its command: the length comes from the
// command's byte (object commands 0x00-0x34: (argument 1 AND 0x7F) + 2; the few commands
// of variable length from their arguments); a line that disagrees is refused with its line
// number. A command whose handler only stops in place takes one byte.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/memory_map.h"

namespace evtasm {

// Length of the command that starts with these bytes, or nullopt when the bytes given do
// not yet tell it (a variable command without its counting argument).
inline std::optional<uint32_t> CommandLength(const std::vector<uint8_t>& b) {
    if (b.empty()) return std::nullopt;
    const uint32_t c = b[0];
    auto arg = [&](size_t n) -> std::optional<uint32_t> {
        if (b.size() <= n) return std::nullopt;
        return b[n];
    };
    if (c < 0x35) {
        if (auto a = arg(1)) return (*a & 0x7F) + 2;
        return std::nullopt;
    }
    switch (c) {
    case 0x73: case 0x74: {  // a tile block: 5 + width x height
        auto w = arg(3), h = arg(4);
        if (!w || !h) return std::nullopt;
        return 5 + *w * *h;
    }
    case 0xB6:  // 1 + 3 per choice target
        if (b.size() < 4 || (b.size() - 1) % 3 != 0) return std::nullopt;
        return static_cast<uint32_t>(b.size());
    case 0xBE: {  // 2 + 3 per listed entry
        auto n = arg(1);
        if (!n) return std::nullopt;
        return 3 * *n + 2;
    }
    default: break;
    }
    if (c >= 0xC0 && c <= 0xC7) return 2 * (c - 0xBF) + 4;
    if (c >= 0xC8 && c <= 0xCF) return 2 * (c - 0xC7) + 4;
    // Fixed lengths of 0x35-0xFF; 1 also for the commands that stop in place.
    static constexpr uint8_t kLength[0x100 - 0x35] = {
        /*35*/ 2, 2, 3, 1, 1, 1, 1, 5, 2, 2, 3,
        /*40*/ 3, 2, 2, 3, 3, 1, 2, 1, 3, 1, 1, 3, 3, 3, 1, 1,
        /*50*/ 2, 4, 2, 4, 1, 2, 2, 2, 2, 2, 2, 1, 1, 3, 3, 3,
        /*60*/ 3, 4, 2, 2, 3, 3, 1, 1, 2, 5, 6, 6, 6, 1, 1, 1,
        /*70*/ 3, 3, 3, 0, 0, 1, 1, 2, 2, 4, 5, 1, 2, 2, 3, 3,
        /*80*/ 2, 2, 1, 3, 3, 3, 2, 2, 4, 4, 4, 3, 3, 2, 1, 1,
        /*90*/ 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 1, 2, 2, 1, 1, 1,
        /*A0*/ 6, 2, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1,
        /*B0*/ 2, 1, 4, 5, 2, 2, 0, 5, 2, 2, 2, 1, 3, 4, 0, 1,
        /*C0*/ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        /*D0*/ 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1,
        /*E0*/ 1, 1, 1, 1, 1, 2, 2, 2, 4, 4, 4, 4, 1, 1, 1, 3,
        /*F0*/ 2, 3, 2, 2, 2, 4, 4, 1, 1, 2, 1, 1, 1, 1, 1, 1,
    };
    return kLength[c - 0x35];
}

// Length of a world-map ground-script command from its first bytes (the world map's own
// opcode numbers; pass it to Assemble to check a ground-script listing).
inline std::optional<uint32_t> GroundCommandLength(const std::vector<uint8_t>& b) {
    if (b.empty()) return std::nullopt;
    const uint32_t c = b[0];
    if (c >= 0xAC && c <= 0xBF) return 2 * ((c & 7) + 1) + 4;  // n flag words and a target
    if (c >= 0xC5 && c <= 0xC9) return 3;
    if (c == 0xD2 || c == 0xD3) return 6;
    if (c == 0xD4) return 4;
    if (c == 0xD5) return 5;
    if (c == 0xE0) return 2;
    return 1;
}

// How a listing's commands are measured: the field's event commands by default.
using CommandLengthRule = std::optional<uint32_t> (*)(const std::vector<uint8_t>&);

struct Program {
    uint32_t origin = 0;                       // 24-bit script address of the first byte
    std::vector<uint8_t> bytes;
    std::map<std::string, uint32_t> labels;    // 24-bit script addresses
    std::string error;                         // empty when the listing assembled
    bool ok() const { return error.empty(); }
    uint32_t operator[](const std::string& label) const { return labels.at(label); }
};

namespace detail {

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

inline bool IsHex(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

inline bool IsLabel(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace detail

// Length of the flight-script command that starts with these bytes (the world map's
// flight script): movement 2, conditional jumps 2n + 4 with n = (op & 7) + 1, and the
// fixed lengths of the single commands.
inline std::optional<uint32_t> FlightCommandLength(const std::vector<uint8_t>& b) {
    if (b.empty()) return std::nullopt;
    const uint32_t c = b[0];
    if (c < 0x80) return 2;
    if (c < 0xC0) return 2 * ((c & 7) + 1) + 4;
    switch (c) {
    case 0xC0: case 0xE0: return 2;
    case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6: case 0xC7:
    case 0xC8: case 0xC9: case 0xCA: case 0xCB: case 0xCC: case 0xCD: case 0xCE: case 0xCF:
    case 0xDE: return 3;
    case 0xD2: case 0xD3: return 6;
    default: return 1;
    }
}

// Two passes: the first places the labels, the second emits the bytes.
inline Program Assemble(uint32_t origin, std::string_view listing, CommandLengthRule lengthOf = CommandLength) {
    using namespace detail;
    Program p;
    p.origin = origin & 0xFFFFFF;
    for (int pass = 0; pass < 2; ++pass) {
        p.bytes.clear();
        size_t start = 0;
        int lineNumber = 0;
        while (start <= listing.size()) {
            size_t end = listing.find('\n', start);
            if (end == std::string_view::npos) end = listing.size();
            std::string_view line = listing.substr(start, end - start);
            const std::string_view raw = line;
            start = end + 1;
            ++lineNumber;
            auto fail = [&](const std::string& why) {
                p.error = "line " + std::to_string(lineNumber) + ": " + why + ": " + std::string(Trim(raw));
            };
            if (size_t semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
            line = Trim(line);
            if (size_t colon = line.find(':'); colon != std::string_view::npos) {
                const std::string_view name = Trim(line.substr(0, colon));
                if (!IsLabel(name)) return fail("bad label"), p;
                const uint32_t at = (p.origin + static_cast<uint32_t>(p.bytes.size())) & 0xFFFFFF;
                if (pass == 0 && !p.labels.emplace(std::string(name), at).second) return fail("label defined twice"), p;
                line = Trim(line.substr(colon + 1));
            }
            if (line.empty()) {
                if (end == listing.size()) break;
                continue;
            }
            bool data = false;
            if (line.substr(0, 3) == "db " || line == "db") {
                data = true;
                line = Trim(line.substr(2));
            }
            std::vector<uint8_t> out;
            while (!line.empty()) {
                size_t space = 0;
                while (space < line.size() && !std::isspace(static_cast<unsigned char>(line[space]))) ++space;
                const std::string_view word = line.substr(0, space);
                line = Trim(line.substr(space));
                if (word[0] == '@' || word[0] == '&') {
                    const bool absolute = word[0] == '&';
                    const std::string_view name = word.substr(1);
                    uint32_t target = 0;
                    if (IsHex(name) && name.size() == 6) {
                        target = static_cast<uint32_t>(std::stoul(std::string(name), nullptr, 16));
                    } else if (IsLabel(name)) {
                        auto it = p.labels.find(std::string(name));
                        if (it != p.labels.end()) target = it->second;
                        else if (pass == 1) return fail("unknown label " + std::string(name)), p;
                    } else {
                        return fail("bad target"), p;
                    }
                    out.push_back(static_cast<uint8_t>(target));
                    out.push_back(static_cast<uint8_t>(target >> 8));
                    out.push_back(static_cast<uint8_t>((target >> 16) - (absolute ? 0 : 0xFA)));
                } else if (IsHex(word) && word.size() <= 2) {
                    out.push_back(static_cast<uint8_t>(std::stoul(std::string(word), nullptr, 16)));
                } else {
                    return fail("bad byte " + std::string(word)), p;
                }
            }
            if (!data) {
                const std::optional<uint32_t> length = lengthOf(out);
                if (!length || *length != out.size())
                    return fail("the command takes " + (length ? std::to_string(*length) : std::string("more")) +
                                " bytes, the line has " + std::to_string(out.size())),
                           p;
            }
            p.bytes.insert(p.bytes.end(), out.begin(), out.end());
            if (end == listing.size()) break;
        }
    }
    return p;
}

// The ROM image byte of a script address in banks 0x80-0xFF.
inline uint32_t RomAddress(uint32_t scriptAddress) {
    return kEmuRomBase + (((scriptAddress >> 16) & 0x7F) << 16) + (scriptAddress & 0xFFFF);
}

// Writes the program's bytes into the ROM image (byte by byte, so a program may cross a
// bank); false when it would run past the image.
inline bool Plant(const Program& p) {
    if (!p.ok() || (p.origin >> 16) < 0x80) return false;
    for (size_t i = 0; i < p.bytes.size(); ++i) {
        const uint32_t at = RomAddress((p.origin + static_cast<uint32_t>(i)) & 0xFFFFFF);
        if ((p.origin + i) > 0xFFFFFF) return false;
        EmuMemory::Rom()[at - kEmuRomBase] = p.bytes[i];
    }
    return true;
}

// Assembles and plants in one step.
inline Program AssembleAndPlant(uint32_t origin, std::string_view listing,
                                CommandLengthRule lengthOf = CommandLength) {
    Program p = Assemble(origin, listing, lengthOf);
    if (p.ok() && !Plant(p)) p.error = "the program does not fit the ROM image";
    return p;
}

}  // namespace evtasm
