// Shared fixture of the battle tests: work RAM as the battle set-up leaves it before it
// queues anything, and a register-contract check for the battle's shared routines.
//
// The set-up fills 0x02002000-0x0200341F with 0xFF (every pool entry free, every queue
// head, pause byte, script pointer and recorded combatant "none") and clears
// 0x02003A20-0x02003ED3 (rings, positions and counters empty), and it gives each
// combatant its own bit in 0x02003018 + X. Everything else starts at 0; the data bank
// is 0x7E. Work RAM and internal RAM are put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace battletest {

inline constexpr uint32_t kFilledFirst = 0x02002000, kFilledLast = 0x0200341F;   // 0xFF
inline constexpr uint32_t kClearedFirst = 0x02003A20, kClearedLast = 0x02003ED3;  // 0

// Combatant X's own bit: party member X bit X / 2, monster slot (X - 8) / 2 bit 8 + slot.
constexpr uint16_t OwnBit(uint32_t x) { return static_cast<uint16_t>(1u << (x < 8 ? x / 2 : 8 + (x - 8) / 2)); }

// The battle random index that makes the next draw read the table entry `value`.
uint8_t IndexBefore(uint8_t value);

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }


private:
    MemorySnapshot savedWram_;
    MemorySnapshot savedIram_;
    uint8_t romScriptEnd_ = 0;
};

// ---- register contracts ----------------------------------------------------------------
//
// A shared battle routine takes some parts of the registers as input, gives some back
// unchanged and leaves its results in others; callers rely on all three. CallUnderContract
// runs a routine twice from the same memory: the parts it reads hold the given inputs,
// every other part holds junk, different in each run (the carry clear in the first run,
// set in the second, unless it is an input). After each run it checks that every kept
// part came back as it went in, that the emulated stack pointer is where it was before
// the stack arguments were pushed, and that the data bank, the width bits and the value
// stack are unchanged. After the second run it checks that the junk changed nothing
// else: the result parts (neither kept nor declared undefined), work RAM, internal RAM
// and the pending calls of the run are the same as after the first. It answers what the
// first run left, and leaves memory as the second run left it (the same). The pending
// call log then holds both runs' calls.

enum RegisterPart : uint32_t {
    kALo = 1u << 0,
    kAHi = 1u << 1,
    kXLo = 1u << 2,
    kXHi = 1u << 3,
    kYLo = 1u << 4,
    kYHi = 1u << 5,
    kCarry = 1u << 6,
};
inline constexpr uint32_t kA = kALo | kAHi, kX = kXLo | kXHi, kY = kYLo | kYHi;

struct Regs {
    constexpr Regs(uint16_t a_ = 0, uint16_t x_ = 0, uint16_t y_ = 0, bool carry_ = false)
        : a(a_), x(x_), y(y_), carry(carry_) {}
    uint16_t a, x, y;
    bool carry;
};

// A stack argument: pushed 8 or 16 bits wide, in the order listed, before the call.
struct StackArg {
    int bits;
    uint16_t value;
};

// Contract().Reads(kXLo).Keeps(kXLo | kCarry).Pushes(16, mask) ...
struct Contract {
    uint32_t reads = 0;      // parts of the inputs the routine takes
    uint32_t kept = 0;       // parts it gives back unchanged
    uint32_t undefined = 0;  // parts whose value afterwards the caller may not use
    std::vector<StackArg> pushed;

    Contract& Reads(uint32_t parts) { reads |= parts; return *this; }
    Contract& Keeps(uint32_t parts) { kept |= parts; return *this; }
    Contract& Undefined(uint32_t parts) { undefined |= parts; return *this; }
    Contract& Pushes(int bits, uint16_t value) { pushed.push_back({bits, value}); return *this; }
};

struct After {
    Regs regs;
    bool zero = false;      // the zero flag (EmuZeroSource == 0)
    bool negative = false;  // the negative flag
};

After CallUnderContract(void (*routine)(), const Regs& in, const Contract& contract);

}  // namespace battletest
