// What the outcome tests share: states written as tables of work-RAM bytes, a quiet battle
// to start from, and the display scripts the display played logged with the message cells
// as they stood then.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "battle_fixture.h"

namespace battletest {

// One byte (or word) of a state.
struct Poke {
    uint32_t address;
    uint16_t value;
    bool word = false;
};
void Apply(std::initializer_list<Poke> state);

// One display script the display played, with what it saw.
struct ScriptPlay {
    uint8_t script[5];   // 0x02002D6E-0x02002D72
    uint8_t cells[12];   // 0x02002F35-0x02002F40
};

class BattleEndTest : public BattleTest {
protected:
    // A battle whose four party slots are empty, whose characters are not in it, with no
    // chained formation, no end request, no tracked combatant and no formation to mark seen.
    void SetUp() override;

    static const std::vector<ScriptPlay>& Plays();
    // The end flags (0x02003EBC) at the first emulated frame; -1: none ran.
    static int FirstFrameEndFlags();
    // The battle messages shown, in order: those the display was asked to show (display
    // command 2 in a played script), or, while the message routine is not built, those it
    // was handed (255 shows nothing).
    static std::vector<int> Messages();
    // Whether the victory results ran since the last question: their frames run with the
    // corner buttons let through, which are blocked again after them.
    static bool ResultsRan();
    // The global queue's actions from its head, command | argument << 8.
    static std::vector<uint16_t> GlobalActions();
};

}  // namespace battletest
