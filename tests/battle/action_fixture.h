// Fixture of the battle action tests: combatants set up as the battle set-up leaves them,
// ROM records planted (and put back after the test), the next battle random byte forced
// with its draws counted, and the action's display script, its queued actions and the
// pending calls read back.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "support/memory_snapshot.h"

namespace battletest {

struct ScriptRecord {
    uint8_t command, first;
    uint16_t second;
    bool operator==(const ScriptRecord&) const = default;
};

// One action of the pool as queued: command, argument and target mask.
struct QueuedAction {
    uint8_t command, argument;
    uint16_t targets;
    bool operator==(const QueuedAction&) const = default;
};

// One byte that changed: work RAM by its emulated address, the host work area (the battle
// menus' weapon-slot records and the rest) as kWorkAreaChange + offset, the boost flags
// of the combatants as kBoostFlagChange + combatant number.
struct ByteChange {
    uint32_t address;
    uint8_t before, after;
    bool operator==(const ByteChange&) const = default;
};
inline constexpr uint32_t kWorkAreaChange = 0x80000000u;
inline constexpr uint32_t kBoostFlagChange = 0x90000000u;

// Work RAM and the host arrays when made; Changes() lists every byte changed since, in
// address order, so a table row can state all that an effect changed.
class MemoryDiff {
public:
    MemoryDiff();
    std::vector<ByteChange> Changes() const;

private:
    MemorySnapshot wram_;
    std::vector<uint8_t> workArea_, boostFlags_;
};

struct Combatant {
    bool present = true;
    uint16_t status1 = 0, status2 = 0;
    uint16_t hp = 0, mp = 0;
};

class ActionTest : public BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Memory, registers, ROM and pending calls as SetUp left them: one case of a table.
    void Fresh();

    // Flag bit 0 (present), status words, HP and MP of combatant x.
    static void SetCombatant(uint32_t x, const Combatant& c);
    // The byte of a per-combatant array at base + x.
    static void SetStat(uint32_t base, uint32_t x, uint8_t v) { SetB(base + x, v); }
    // Every combatant's own bit word as the battle set-up gives it.
    static void SetOwnBits() {
        for (uint32_t x = 0; x <= 18; x += 2) SetW(0x02003018 + x, x < 8 ? 1u << (x / 2) : 0x100u << ((x - 8) / 2));
    }
    // Runs `command` through the command loop for actor y, with the argument and the two
    // target-mask bytes given.
    static void RunCommand(uint8_t command, uint32_t y, uint8_t argument, uint8_t low, uint8_t high = 0);

    // Writes bytes into the ROM image; the test's end puts the old bytes back.
    void PlantRom(uint32_t address, std::initializer_list<std::pair<uint32_t, uint8_t>> bytes);
    // Record n of the 30-byte attack records, given as (byte number, value).
    void PlantAttackRecord(uint32_t n, std::initializer_list<std::pair<uint32_t, uint8_t>> bytes);
    // Party member m's battle picture names the character `number`.
    void SetMemberCharacter(int member, int number);

    // The next BtlRandom answers `value`; Draws counts the draws since.
    void ForceNextRandom(uint8_t value);
    // The next draws are the first `n` table values in a row that pass `fits` (a failure
    // when none do); answers them.
    std::vector<uint8_t> ForceDrawsWhere(int n, const std::function<bool(const std::vector<uint8_t>&)>& fits);
    int Draws() const;

    // The display script up to and including its end record (at most 64 records).
    static std::vector<ScriptRecord> Script();
    // The 16-byte action records queued for the display, up to the write offset.
    static std::vector<std::vector<uint8_t>> ActionRecords();
    // The actions queued on combatant x's own list, in order.
    static std::vector<QueuedAction> OwnActions(uint32_t x);

private:
    void PutRomBack();

    std::vector<uint8_t> freshWram_, freshIram_, savedWorkArea_;
    std::vector<std::pair<uint32_t, uint8_t>> savedRom_;
    std::vector<int> pictureSlots_;
    uint8_t drawStart_ = 0;
};

}  // namespace battletest
