// Monster data for the battle tests, planted in a sandboxed ROM image: monster records,
// group records, attack choices, formations and their remaps, script offsets, and AI
// scripts written as mnemonics.
//
// A script is one instruction a line, a mnemonic and its operands in hexadecimal:
//   atk 10          attack 0x10 (0x00-0xEF)      pick3 a b c   0xF0 one of three attacks
//   target 36       0xF1 default targets           cmd20 a l h   0xF2 (and cmd21 a l, cmd24,
//   cmds3 a b c     0xF4 one of three commands     cmd23 a, cmd2e a l, cmd2f, cmd2b, cmd30 a l)
//   pickv k v1 v2   0xF6                           if n p1 p2    0xFC condition
//   pause / end / stop    0xFD / 0xFE / 0xFF       db xx ...     raw bytes, unchecked
// A line whose byte count disagrees with the instruction length table is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/rom_image.h"

namespace battletest {

inline constexpr uint32_t kScriptArea = 0x08728326;

struct AssembledScript {
    std::vector<uint8_t> bytes;
    std::string error;  // empty when every line was accepted
    bool ok() const { return error.empty(); }
};
AssembledScript AssembleScript(const std::string& text);

class MonsterData {
public:
    explicit MonsterData(RomImageSandbox::Fill fill = RomImageSandbox::Fill::Zero) : rom_(fill) {}

    // The 32-byte record of a monster: bytes at their field offsets.
    MonsterData& Record(uint16_t id, const std::vector<uint8_t>& bytes);
    MonsterData& RecordByte(uint16_t id, uint32_t field, uint8_t v);
    MonsterData& RecordWord(uint16_t id, uint32_t field, uint16_t v);
    // The four words compared to group monsters.
    MonsterData& Group(uint16_t id, uint16_t w0, uint16_t w1, uint16_t w2, uint16_t w3);
    MonsterData& AttackChoice(uint16_t id, uint16_t word);
    MonsterData& SideByte(uint16_t id, uint8_t v);
    MonsterData& ScriptOffset(uint16_t id, uint16_t offset);
    // Assembles and plants a script at the offset; a refused script fails the test and
    // plants nothing.
    MonsterData& Script(uint16_t offset, const std::string& text);
    // Formation f: its two flags words and its 15-byte record.
    MonsterData& Formation(uint16_t f, uint16_t flags1, uint16_t flags2, const std::vector<uint8_t>& record = {});
    MonsterData& Remap(uint32_t entry, uint16_t from, uint16_t to);

    static uint32_t RecordAddress(uint16_t id) { return 0x087379A6 + ((32u * id) & 0xFFFF); }

private:
    RomImageSandbox rom_;
};

}  // namespace battletest
