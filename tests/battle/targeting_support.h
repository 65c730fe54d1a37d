// Test support of the action choice and targeting: the battle's ROM tables planted in a
// synthetic image, the present and targetable combatants of a plain battle, and random
// draws asked for by what they must give.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle_fixture.h"
#include "support/rom_image.h"

namespace targetingtest {

// ROM tables the targeting and the argument pickers read.
inline constexpr uint32_t kCommandRecords = 0x0862A5D8;      // 2 bytes a command; the second its mode
inline constexpr uint32_t kAttackRecords = 0x0862BC34;       // 14 bytes, records 0-511
inline constexpr uint32_t kArgumentRecords = 0x0862CC64;     // 30 bytes: mode +14, attack +18, flags +21
inline constexpr uint32_t kCommand13Arguments = 0x0862CC20;  // 4 bytes a kind
inline constexpr uint32_t kCommand10Arguments = 0x085FCE18;  // 2 bytes a kind
inline constexpr uint32_t kMonsterAttackChoices = 0x08726B86;  // 4 bytes a monster id

void PlantCommandMode(uint8_t command, uint8_t mode);
void PlantAttackRecord(uint32_t n, const std::array<uint8_t, 14>& record);
void PlantArgumentRecord(uint8_t n, uint8_t mode, uint8_t attack, uint8_t flags);
void PlantCommand13Arguments(uint8_t kind, const std::array<uint8_t, 4>& arguments);
void PlantCommand10Arguments(uint8_t kind, uint8_t first, uint8_t second);
void PlantAttackChoices(uint16_t id, const std::array<uint8_t, 4>& choices);

// One random draw of a routine, by what it has to give.
struct Draw {
    enum Kind { kCarry, kByte, kBelow } kind;
    uint8_t n;     // kBelow: the bound; kByte: the byte itself
    uint8_t want;  // kCarry: the carry; kBelow: the number drawn
};
inline constexpr Draw Carry(bool c) { return {Draw::kCarry, 0, static_cast<uint8_t>(c)}; }
inline constexpr Draw Byte(uint8_t b) { return {Draw::kByte, b, 0}; }
inline constexpr Draw Below(uint8_t n, uint8_t r) { return {Draw::kBelow, n, r}; }
// A parity of a byte draw: the first byte of the wanted parity.
inline constexpr Draw Even() { return {Draw::kCarry, 0, 0}; }
inline constexpr Draw Odd() { return {Draw::kCarry, 0, 1}; }

// The battle random index from which the next draws give `draws`, in order; the test
// fails when the table has no such run.
uint8_t IndexFor(const std::vector<Draw>& draws);

class TargetingTest : public battletest::BattleTest {
protected:
    void SetUp() override;

    // Every combatant present, allowed and in the battle; arrangement 0.
    static void PlainBattle();
    // The next draws give `draws`; RandomAdvance() then counts the draws made.
    void NextDraws(const std::vector<Draw>& draws);
    uint32_t RandomAdvance() const;

    static void Regs(uint16_t a, uint16_t x, uint16_t y);

private:
    RomImageSandbox rom_;
    uint8_t startIndex_ = 0;
};

}  // namespace targetingtest
