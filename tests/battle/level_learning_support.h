// Shared by the tests of experience, level-ups and learning: a battle test with a
// sandboxed ROM image, character records, the ROM tables these rules read, and the battle
// messages they show, each logged with the message cells as the display received them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle_fixture.h"
#include "display_script_watch.h"
#include "common/pending_call.h"
#include "game/battle/battle_graphics_command_bridge.h"
#include "machine/cpu_state.h"
#include "support/character_tables.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"

namespace battletest {

// One graphics command 4 as the display saw it: the display string 0x02002D6E-0x02002D72
// and the message cells 0x02002F35-0x02002F40.
struct ShownMessage {
    std::array<uint8_t, 5> script{};
    std::array<uint8_t, 12> cells{};
    uint8_t watched = 0;  // the byte at WatchedAddress() then
    uint8_t Number() const { return script[1]; }
    uint32_t Cell16(uint32_t k) const { return cells[k] | cells[k + 1] << 8; }
};

inline std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

// A byte each logged message notes as it stood when the message was shown (0: none).
inline uint32_t& WatchedAddress() {
    static uint32_t address = 0;
    return address;
}

// Runs at each display script the display plays.
inline void RecordDisplayCommand() {
    ShownMessage m;
    for (uint32_t k = 0; k < 5; ++k) m.script[k] = EmuMapRead8(0x02002D6E + k);
    for (uint32_t k = 0; k < 12; ++k) m.cells[k] = EmuMapRead8(0x02002F35 + k);
    if (WatchedAddress() != 0) m.watched = EmuMapRead8(WatchedAddress());
    ShownMessages().push_back(m);
}

inline std::vector<uint8_t> MessageNumbers() {
    std::vector<uint8_t> out;
    for (const ShownMessage& m : ShownMessages()) out.push_back(m.Number());
    return out;
}

class LevelLearningTest : public BattleTest {
protected:
    static constexpr uint32_t kRecords = 0x02001600;
    static constexpr uint32_t kBeastRecords = 0x0862A480;
    static constexpr uint32_t kSpellsByLevel = 0x0862AAFC;
    static constexpr uint32_t kAbilityLevels = 0x0862ABB8;
    static constexpr uint32_t kResultOnceFlags = 0x020000F0;
    static constexpr uint32_t kMagicPointsMessage = 0x020000F1;
    static constexpr uint32_t kBattleMagicPoints = 0x020000FB;
    static constexpr uint32_t kLearnTablePointer = 0x020000F4;

    void SetUp() override {
        BattleTest::SetUp();
        ShownMessages().clear();
        WatchedAddress() = 0;
        DisplayScriptWatch::Start(RecordDisplayCommand);
    }

    // Character record n at offset 37 n from 0x02001600.
    static uint32_t Offset(uint32_t n) { return 37 * n; }
    static uint32_t Rec(uint32_t n, uint32_t k) { return kRecords + Offset(n) + k; }
    static void SetExperience(uint32_t n, uint32_t v) {
        SetW(Rec(n, 17), v);
        SetB(Rec(n, 19), v >> 16);
    }
    static uint32_t Experience(uint32_t n) { return W(Rec(n, 17)) | B(Rec(n, 19)) << 16; }
    // A character with an id, a level, maxima and no phantom beast or worn items.
    static void PutCharacter(uint32_t n, uint8_t id, uint8_t level, uint16_t maxHp = 100, uint16_t maxMp = 10) {
        SetB(Rec(n, 0), id);
        SetB(Rec(n, 8), level);
        SetW(Rec(n, 11), maxHp);
        SetW(Rec(n, 15), maxMp);
        SetB(Rec(n, 30), 0xFF);
        for (uint32_t k = 31; k <= 36; ++k) SetB(Rec(n, k), 0xFF);
    }

    // Beast b's teaching record: five {rate, spell} pairs (unset ones teach nothing) and
    // the level-up bonus.
    static void PlantBeast(uint32_t b, std::vector<std::array<uint8_t, 2>> spells, uint8_t bonus) {
        const uint32_t at = kBeastRecords + 11 * b;
        for (uint32_t k = 0; k < 5; ++k) {
            chartables::Rom(at + 2 * k) = k < spells.size() ? spells[k][0] : 0;
            chartables::Rom(at + 2 * k + 1) = k < spells.size() ? spells[k][1] : 0xFF;
        }
        chartables::Rom(at + 10) = bonus;
    }
    // Entry e of the spell-by-level list (0-15 character 0, 16-31 character 6).
    static void PlantLevelSpell(uint32_t e, uint8_t spell, uint8_t level) {
        chartables::Rom(kSpellsByLevel + 2 * e) = spell;
        chartables::Rom(kSpellsByLevel + 2 * e + 1) = level;
    }

    // The spell learning table of character id c.
    static uint32_t Table(uint32_t c) { return 0x02001869 + 64 * c; }

private:
    RomImageSandbox rom_;
};

}  // namespace battletest
