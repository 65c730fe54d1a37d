/*
 * Turns mnemonic text into script bytes and writes test data into the tables of a sandboxed ROM
 * image. Script text is looked up line by line in the mnemonic map and each instruction's size is
 * checked against a separate length table; the bytes reach the image only when the whole text was
 * accepted. The setters work out an address from a table base and a scaled id, store words low
 * byte first and return the object so that calls can be chained. Planting a script does not attach
 * it to a monster: ScriptOffset must be called with the same offset.
 */
#include "monster_data_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace battletest {

namespace {

struct Mnemonic {
    int opcode;  // -1: the attack number is the opcode
    uint32_t operands;
};

// The map is built on the first call and shared by later ones, so it does not depend on the order
// in which globals are initialised.
const std::map<std::string, Mnemonic>& Mnemonics() {
    static const std::map<std::string, Mnemonic> m = {
        {"atk", {-1, 0}},     {"pick3", {0xF0, 3}}, {"target", {0xF1, 1}}, {"cmd20", {0xF2, 3}},
        {"cmd21", {0xF3, 2}}, {"cmds3", {0xF4, 3}}, {"cmd24", {0xF5, 3}},  {"pickv", {0xF6, 3}},
        {"cmd23", {0xF7, 1}}, {"cmd2e", {0xF8, 2}}, {"cmd2f", {0xF9, 3}},  {"cmd2b", {0xFA, 3}},
        {"cmd30", {0xFB, 2}}, {"if", {0xFC, 3}},    {"pause", {0xFD, 0}},  {"end", {0xFE, 0}},
        {"stop", {0xFF, 0}},
    };
    return m;
}

// The interpreter's length table, kept apart from it so that a script and the table can
// disagree.
uint32_t Length(uint8_t op) {
    // Lengths count the opcode byte itself. An opcode below 0xF0 is an attack and takes the last
    // entry, 1, the same as 0xFF.
    static constexpr uint8_t kLengths[16] = {4, 2, 4, 3, 4, 4, 4, 2, 3, 4, 4, 3, 4, 1, 1, 1};
    return kLengths[op >= 0xF0 ? op - 0xF0 : 15];
}

}  // namespace

// On a refused line the result still holds the bytes of the lines before it, so callers must test
// ok() before using them.
AssembledScript AssembleScript(const std::string& text) {
    AssembledScript out;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string name;
        // Blank lines give no bytes but still count, so an error names the line as it stands in
        // the text.
        if (!(words >> name)) continue;
        std::vector<uint8_t> bytes;
        std::string word;
        std::vector<uint32_t> values;
        while (words >> word) values.push_back(static_cast<uint32_t>(std::strtoul(word.c_str(), nullptr, 16)));
        if (name == "db") {
            for (uint32_t v : values) out.bytes.push_back(static_cast<uint8_t>(v));
            continue;
        }
        const auto found = Mnemonics().find(name);
        if (found == Mnemonics().end()) {
            out.error = "line " + std::to_string(number) + ": unknown mnemonic " + name;
            return out;
        }
        const Mnemonic& m = found->second;
        uint8_t op;
        if (m.opcode < 0) {
            // The empty test must come first, since values[0] needs an element. The range is
            // tested on the full value, before the cut to a byte, so 110 is refused and not taken
            // as 10.
            if (values.empty() || values[0] >= 0xF0) {
                out.error = "line " + std::to_string(number) + ": an attack number is 00 to EF";
                return out;
            }
            op = static_cast<uint8_t>(values[0]);
            // The attack number has become the opcode and must not be counted again as an operand:
            // "atk 10" leaves no values, and 1 + 0 matches the length 1.
            values.erase(values.begin());
        } else {
            op = static_cast<uint8_t>(m.opcode);
        }
        if (1 + values.size() != Length(op)) {
            out.error = "line " + std::to_string(number) + ": " + name + " takes " + std::to_string(Length(op) - 1) +
                        " operand bytes, not " + std::to_string(values.size());
            return out;
        }
        out.bytes.push_back(op);
        for (uint32_t v : values) out.bytes.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

MonsterData& MonsterData::Record(uint16_t id, const std::vector<uint8_t>& bytes) {
    // Stops at 32 bytes so that a long vector cannot run into the next id's record; a short one
    // leaves the rest of the record as it was.
    for (size_t i = 0; i < bytes.size() && i < 32; ++i) RomImageSandbox::At(RecordAddress(id) + i) = bytes[i];
    return *this;
}
MonsterData& MonsterData::RecordByte(uint16_t id, uint32_t field, uint8_t v) {
    RomImageSandbox::At(RecordAddress(id) + field) = v;
    return *this;
}
MonsterData& MonsterData::RecordWord(uint16_t id, uint32_t field, uint16_t v) {
    RecordByte(id, field, static_cast<uint8_t>(v));
    return RecordByte(id, field + 1, static_cast<uint8_t>(v >> 8));
}
MonsterData& MonsterData::Group(uint16_t id, uint16_t w0, uint16_t w1, uint16_t w2, uint16_t w3) {
    // The scaled id wraps to 16 bits, so ids 0x2000 apart share a record: 8 * 0x2001 is 0x10008,
    // which lands on the record of id 1.
    const uint32_t a = 0x08722C94 + ((8u * id) & 0xFFFF);
    const uint16_t w[4] = {w0, w1, w2, w3};
    for (uint32_t i = 0; i < 4; ++i) {
        RomImageSandbox::At(a + 2 * i) = static_cast<uint8_t>(w[i]);
        RomImageSandbox::At(a + 2 * i + 1) = static_cast<uint8_t>(w[i] >> 8);
    }
    return *this;
}
MonsterData& MonsterData::AttackChoice(uint16_t id, uint16_t word) {
    // Entries are four bytes apart, and only the first two are written.
    const uint32_t a = 0x0871BB9C + ((4u * id) & 0xFFFF);
    RomImageSandbox::At(a) = static_cast<uint8_t>(word);
    RomImageSandbox::At(a + 1) = static_cast<uint8_t>(word >> 8);
    return *this;
}
MonsterData& MonsterData::SideByte(uint16_t id, uint8_t v) {
    // One byte for each id, so a 16-bit id needs no wrapping here.
    RomImageSandbox::At(0x0871C238 + id) = v;
    return *this;
}
MonsterData& MonsterData::ScriptOffset(uint16_t id, uint16_t offset) {
    const uint32_t a = 0x08727FD8 + ((2u * id) & 0xFFFF);
    RomImageSandbox::At(a) = static_cast<uint8_t>(offset);
    RomImageSandbox::At(a + 1) = static_cast<uint8_t>(offset >> 8);
    return *this;
}
MonsterData& MonsterData::Script(uint16_t offset, const std::string& text) {
    const AssembledScript s = AssembleScript(text);
    EXPECT_TRUE(s.ok()) << s.error;
    // EXPECT_TRUE records the failure and runs on, so this return is what keeps a partly assembled
    // script out of the image.
    if (!s.ok()) return *this;
    for (size_t i = 0; i < s.bytes.size(); ++i) RomImageSandbox::At(kScriptArea + offset + i) = s.bytes[i];
    return *this;
}
MonsterData& MonsterData::Formation(uint16_t f, uint16_t flags1, uint16_t flags2, const std::vector<uint8_t>& record) {
    const uint32_t a = 0x0861B928 + ((4u * f) & 0xFFFF);
    RomImageSandbox::At(a) = static_cast<uint8_t>(flags1);
    RomImageSandbox::At(a + 1) = static_cast<uint8_t>(flags1 >> 8);
    RomImageSandbox::At(a + 2) = static_cast<uint8_t>(flags2);
    RomImageSandbox::At(a + 3) = static_cast<uint8_t>(flags2 >> 8);
    // 15 does not divide 0x10000, so a wrapped index can land inside another record: 15 * 0x1112
    // is 0x1000E, the last byte of formation 0. An empty record, the default, leaves these bytes
    // untouched.
    const uint32_t r = 0x0861C33C + ((15u * f) & 0xFFFF);
    for (size_t i = 0; i < record.size() && i < 15; ++i) RomImageSandbox::At(r + i) = record[i];
    return *this;
}
MonsterData& MonsterData::Remap(uint32_t entry, uint16_t from, uint16_t to) {
    // Unlike the tables indexed by id, the entry number is not wrapped; each entry is the word to
    // match followed by its replacement.
    const uint32_t a = 0x085FC2A0 + 4 * entry;
    RomImageSandbox::At(a) = static_cast<uint8_t>(from);
    RomImageSandbox::At(a + 1) = static_cast<uint8_t>(from >> 8);
    RomImageSandbox::At(a + 2) = static_cast<uint8_t>(to);
    RomImageSandbox::At(a + 3) = static_cast<uint8_t>(to >> 8);
    return *this;
}

}  // namespace battletest
