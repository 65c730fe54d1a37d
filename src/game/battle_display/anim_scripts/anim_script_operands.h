// The operands of the animation script opcodes: how many bytes follow each opcode byte, and
// how a handler reads them and moves the script pointer. Everything stays inside the 64 KB
// bank of the script: an operand past the bank's last byte is read from its first bytes,
// and a pointer moved past either end wraps in its low word; the bank byte never changes.
#pragma once

#include <array>
#include <cstdint>

#include "machine/bank.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace anim_script {

inline constexpr uint32_t kOpcodeCount = 0xAD;  // 0x00-0xAC; bytes above run 0xAC
inline constexpr uint32_t kLastOpcode = 0xAC;

// What an opcode does to the pointer besides stepping over its operand bytes.
enum class PointerMove : uint8_t {
    kOperands,  // steps over its operands, nothing else
    kJump,      // lands on one of the script addresses among its operands (less 1)
    kSkip,      // steps over its operand, then over the distance it gives when the test holds
    kWait,      // stays on the opcode, or moves back 3 bytes while its condition fails
};

struct OpcodeOperands {
    uint8_t bytes;
    PointerMove move;
};

// Operand bytes of each opcode, in rows of 16. Where the pointer ends up depends on the
// script for 0x2D, 0x32 and 0x9B (they jump to one of their 3, 2 or 4 address words), for
// 0x72, 0x74 and 0x7D (a skip adds the distance in their operand) and for 0x3F (back 3 bytes
// while it waits). 0x50 steps over its operand without reading it; 0x4D moves the pointer
// back and forth by one and leaves it on the opcode.
inline constexpr uint8_t kOperandBytes[kOpcodeCount] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,  // 0x10
    0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 6, 2, 2,  // 0x20
    1, 1, 4, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0,  // 0x30
    1, 4, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0,  // 0x40
    1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 1,  // 0x50
    4, 3, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0x60
    0, 0, 1, 1, 1, 3, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0,  // 0x70
    3, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0,  // 0x80
    1, 0, 1, 0, 0, 0, 0, 1, 2, 0, 1, 8, 1, 2, 0, 1,  // 0x90
    1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 2, 0,           // 0xA0
};

constexpr PointerMove MoveOf(uint32_t opcode) {
    switch (opcode) {
    case 0x2D: case 0x32: case 0x9B: return PointerMove::kJump;
    case 0x72: case 0x74: case 0x7D: return PointerMove::kSkip;
    case 0x3F: return PointerMove::kWait;
    default: return PointerMove::kOperands;
    }
}

// The operands of an opcode byte as the dispatch sees it (bytes above 0xAC are 0xAC).
constexpr OpcodeOperands OperandsOf(uint32_t opcodeByte) {
    const uint32_t opcode = opcodeByte > kLastOpcode ? kLastOpcode : opcodeByte;
    return {kOperandBytes[opcode], MoveOf(opcode)};
}

// The script byte `k` bytes after the pointer, inside the pointer's bank.
inline uint8_t Operand(uint32_t k) {
    const uint32_t bank = EmuBankToRegionBase(wram::btl::kAnimScriptBank.Get());
    return EmuMapRead8(bank + ((wram::btl::kAnimScriptPtr.Get() + k) & 0xFFFF));
}
// Operands k and k + 1 as a word, low byte first.
inline uint16_t OperandWord(uint32_t k) { return static_cast<uint16_t>(Operand(k) | Operand(k + 1) << 8); }

// The low word of the pointer moved by `bytes` (negative: back); the bank byte stays.
inline void Advance(int32_t bytes) {
    wram::btl::kAnimScriptPtr.Set(static_cast<uint32_t>(wram::btl::kAnimScriptPtr.Get() + bytes) & 0xFFFF);
}
// A jump to script address `target` of the same bank: the player's step lands on it.
inline void JumpTo(uint16_t target) { wram::btl::kAnimScriptPtr.Set((target - 1u) & 0xFFFF); }

}  // namespace anim_script
