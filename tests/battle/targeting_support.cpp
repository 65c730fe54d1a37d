/*
 * Writes test values into a synthetic ROM image and work RAM so that targeting routines run on
 * known tables and known random draws. The Plant functions overwrite only the bytes they name, at
 * a table's base plus record size times number. A test states what its draws must give; NextDraws
 * searches the random table for a matching run and stores the index before it, and RandomAdvance
 * later measures how far the routine moved that index.
 */
#include "targeting_support.h"

#include <gtest/gtest.h>

#include "machine/cpu_state.h"
#include "native/random_table.h"

namespace targetingtest {

namespace {
constexpr uint32_t kRandomIndex = 0x020000BE;

bool Gives(const Draw& d, uint8_t b) {
    switch (d.kind) {
    case Draw::kCarry: return (b & 1) == d.want;
    case Draw::kByte: return b == d.n;
    // A bounded draw scales the byte to the bound: 0x80 with bound 4 gives 0x200 >> 8 = 2.
    case Draw::kBelow: return (b * d.n) >> 8 == d.want;
    }
    return false;
}
}  // namespace

void PlantCommandMode(uint8_t command, uint8_t mode) { RomImageSandbox::At(kCommandRecords + 2 * command + 1) = mode; }

void PlantAttackRecord(uint32_t n, const std::array<uint8_t, 14>& record) {
    for (uint32_t i = 0; i < 14; ++i) RomImageSandbox::At(kAttackRecords + 14 * n + i) = record[i];
}

void PlantArgumentRecord(uint8_t n, uint8_t mode, uint8_t attack, uint8_t flags) {
    const uint32_t r = kArgumentRecords + 30 * n;
    RomImageSandbox::At(r + 14) = mode;
    RomImageSandbox::At(r + 18) = attack;
    RomImageSandbox::At(r + 21) = flags;
}

void PlantCommand13Arguments(uint8_t kind, const std::array<uint8_t, 4>& arguments) {
    for (uint32_t i = 0; i < 4; ++i) RomImageSandbox::At(kCommand13Arguments + 4 * kind + i) = arguments[i];
}

void PlantCommand10Arguments(uint8_t kind, uint8_t first, uint8_t second) {
    RomImageSandbox::At(kCommand10Arguments + 2 * kind) = first;
    RomImageSandbox::At(kCommand10Arguments + 2 * kind + 1) = second;
}

void PlantAttackChoices(uint16_t id, const std::array<uint8_t, 4>& choices) {
    for (uint32_t i = 0; i < 4; ++i) RomImageSandbox::At(kMonsterAttackChoices + 4 * id + i) = choices[i];
}

uint8_t IndexFor(const std::vector<Draw>& draws) {
    for (uint32_t start = 0; start < 256; ++start) {
        bool all = true;
        // The index is stepped before a byte is read and wraps at 256, so start 0xFF makes entry 0
        // the first draw.
        for (size_t k = 0; k < draws.size() && all; ++k) all = Gives(draws[k], RandomTable[(start + 1 + k) & 0xFF]);
        if (all) return static_cast<uint8_t>(start);
    }
    ADD_FAILURE() << "no run of the random table gives these draws";
    return 0;
}

void TargetingTest::SetUp() {
    BattleTest::SetUp();
    PlainBattle();
}

void TargetingTest::PlainBattle() {
    for (uint32_t x = 0; x <= 18; x += 2) SetB(0x02003AA0 + x, 0x01);
    SetB(0x02003403, 0x0F);    // allowed party half
    SetB(0x02002F46, 0x3F);    // allowed monster half
    SetW(0x02003A78, 0x3F0F);  // in the battle
    SetW(0x02003408, 0x3F0F);  // counted and targeted
    SetB(0x0200201F, 0);       // arrangement
}

void TargetingTest::NextDraws(const std::vector<Draw>& draws) {
    startIndex_ = IndexFor(draws);
    SetB(kRandomIndex, startIndex_);
}

// The difference is taken modulo 256, so a wrap does no harm: from 0xFE to 0x03 is 5 draws. It
// needs NextDraws to have set the start.
uint32_t TargetingTest::RandomAdvance() const { return static_cast<uint8_t>(B(kRandomIndex) - startIndex_); }

void TargetingTest::Regs(uint16_t a, uint16_t x, uint16_t y) {
    EmuSetA(a);
    EmuSetX(x);
    EmuSetY(y);
}

}  // namespace targetingtest
