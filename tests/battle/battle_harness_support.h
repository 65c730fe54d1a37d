// A headless battle: the set-up runs (no character of the game state is in the active
// party), and when it starts the display (command 0) the work RAM the test planted is put
// back, but for the places the main loop's one-time preparation writes, as if the set-up
// had left exactly the planted state; the battle display runs for real, and each battle
// frame (display command 1, told apart from the frames of the other display commands)
// advances the frame counter 0x0200000E and runs the per-frame logic step; the outcome check ends the battle at its first call, through an end
// request that only writes the outcome back, unless a test lets passes go on first; and
// the pending calls of the run, without the display's own and with the display commands
// marked as "BGfxRunCommand(n)", are cut into passes, one per battle frame, so that a test
// reads what each pass did.
//
// Also the small pool helpers the main-loop tests share: lists of queued actions written
// straight into the pool, and ring entries.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "support/battle_display_state.h"

namespace battletest {

// One queued action as a test plants it.
struct Planted {
    uint8_t entry;
    uint8_t command;
    uint8_t argument = 0;
    uint16_t targets = 0;
    uint8_t wait = 0;
};

// Writes the entries as one list (in order, the last linking to itself) and points the
// head byte at the first; no entries empties the list.
void PlantList(uint32_t head, std::initializer_list<Planted> entries);
// The commands of the list from its head, following the links (at most 128 steps).
std::vector<uint8_t> ListCommands(uint32_t head);
// Appends combatant indexes (bit 7 set: struck) to a ring at its write index.
void PlantRing(uint32_t base, uint32_t writeIndex, std::initializer_list<uint8_t> combatants);

// What one pass did: the pending calls after its battle frame, in order, as "Name" or
// "Name(arg, ...)" when the call carried arguments; the frame's own calls (the frame
// step) are left out, and the last pass ends where the exit closes the display. An action
// the performer performs shows as "BtlActPerformAction(actor)" right before the play of
// its display script ("BGfxRunCommand(4)"), after the pending calls the action makes; the
// actor is the combatant whose turn or follow-up it is, 255 for the global queue's.
struct PassLog {
    std::vector<std::string> work;
    bool Did(const std::string& call) const;
};

class BattleHarnessTest : public BattleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The outcome check lets the passes before `pass` go on (no end request, the battle held
    // open by the hold byte 0x02003A95, set at each of their frames) and ends the battle
    // from `pass` on (end request 10, set at each frame).
    void GoOnUntilPass(int pass);
    // Runs inside every battle frame, after the outcome check's state is set, with the
    // number of the pass (1 for the first).
    void OnFrame(std::function<void(int)> hook);
    // Runs the battle and cuts its pending calls into passes.
    void RunBattle();

    std::vector<PassLog> passes;
    int framesRun = 0;

private:
    BattleDisplayStateKeeper displayState_;  // the display's start enters the battle screen
    bool drawersWereOn_ = false;

protected:
    // The pending call log of the run as "Name(args)" strings.
    static std::vector<std::string> Calls();
};

// The second flag byte OR A, as the frame step's helper does it.
void OrCombatantFlags2AsTheStepDoes();

}  // namespace battletest
