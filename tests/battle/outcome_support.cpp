/*
 * Logs what the display does while a test runs the end of a battle, and answers questions about
 * it. SetUp clears the logs and hooks in two watchers: one stores each played script with its
 * message cells, the other looks at each emulated frame. The queries read these file-wide logs, so
 * SetUp has to run again before the next battle or earlier plays would still be counted.
 */
#include "outcome_support.h"

#include "display_script_watch.h"


#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "common/pending_call.h"
#include "machine/cpu_state.h"

namespace battletest {

namespace {

std::vector<ScriptPlay> g_plays;
int g_firstFrameEndFlags = -1;
// Emulated frames run while the corner buttons were let through (the results).
int g_cornerButtonFrames = 0;

void SeePlay() {
    ScriptPlay c{};
    for (uint32_t i = 0; i < 5; ++i) c.script[i] = EmuMapRead8(0x02002D6E + i);
    for (uint32_t i = 0; i < 12; ++i) c.cells[i] = EmuMapRead8(0x02002F35 + i);
    g_plays.push_back(c);
}

void SeeFrame() {
    // -1 means no frame seen yet; a byte read is 0 or more, so only the first frame is kept.
    if (g_firstFrameEndFlags < 0) g_firstFrameEndFlags = EmuMapRead8(0x02003EBC);
    if (BCmdManagerGet()->cornerOverride) ++g_cornerButtonFrames;
}

}  // namespace

void Apply(std::initializer_list<Poke> state) {
    for (const Poke& p : state) {
        if (p.word)
            EmuMapWrite16(p.address, p.value);
        else
            EmuMapWrite8(p.address, p.value);
    }
}

void BattleEndTest::SetUp() {
    BattleTest::SetUp();
    g_plays.clear();
    g_firstFrameEndFlags = -1;
    g_cornerButtonFrames = 0;
    BCmdDisallowCornerButtons();
    DisplayScriptWatch::Start(SeePlay);
    DisplayScriptWatch::OnEachFrame(SeeFrame);
    for (uint32_t x = 0; x < 8; x += 2) EmuMapWrite16(0x02003ED8 + x, 0xFFFF);
    for (uint32_t s = 0; s < 4; ++s) EmuMapWrite8(0x02002F30 + s, 0);  // no item slot changed
    EmuMapWrite8(0x02003EE0, 0xFF);
    EmuMapWrite8(0x02003EE1, 0xFF);
    EmuMapWrite8(0x02003EE2, 0xFF);  // no meter owner
    EmuMapWrite8(0x02003A95, 0);
    EmuMapWrite8(0x02003A6E, 0);
}

const std::vector<ScriptPlay>& BattleEndTest::Plays() { return g_plays; }

int BattleEndTest::FirstFrameEndFlags() { return g_firstFrameEndFlags; }

std::vector<int> BattleEndTest::Messages() {
    std::vector<int> out;
    for (const ScriptPlay& c : g_plays)
        if (c.script[0] == 2) out.push_back(c.script[1]);
    return out;
}

bool BattleEndTest::ResultsRan() {
    // Asking resets the frame count, so a second question answers false until the results run
    // again.
    const bool ran = g_cornerButtonFrames > 0 && BCmdManagerGet()->cornerOverride == 0;
    g_cornerButtonFrames = 0;
    return ran;
}

std::vector<uint16_t> BattleEndTest::GlobalActions() {
    std::vector<uint16_t> out;
    // The queue is a chain of indices: entry 3 has its action at 0x02003426 and its successor at
    // 0x02003187. Bit 7 ends it; an entry linked to itself or 128 steps also stop the walk, so a
    // damaged chain cannot hang the test.
    uint8_t e = EmuMapRead8(0x0200340A);
    for (int steps = 0; (e & 0x80) == 0 && steps < 128; ++steps) {
        out.push_back(EmuMapRead16(0x02003420 + 2u * e));
        const uint8_t next = EmuMapRead8(0x02003184 + e);
        if (next == e) break;
        e = next;
    }
    return out;
}

}  // namespace battletest
