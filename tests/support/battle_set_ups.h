// Battles that the field and world-map tests run. The battle display runs for real: it
// starts by entering the battle screen (screen mode 6) with the interrupt stubs pointing at
// their handlers, and its close turns the stubs into returns. The tests' end-of-frame hooks
// ask BattleFrame() first: a battle's frames are the battle's, not the field's or the world
// map's, and the first frame of each battle marks its set-up in the call log.
#pragma once

#include <string>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletrace {

inline constexpr const char* kBattleSetUpMark = "probe: a battle display started";

inline bool IsSetUpDisplayStart(const PendingCallRecord& r) { return r.name == kBattleSetUpMark; }

// Battles set up since the last PendingReset.
inline int BattleSetUps() {
    int n = 0;
    for (const PendingCallRecord& r : PendingCallLog()) n += IsSetUpDisplayStart(r) ? 1 : 0;
    return n;
}

inline bool InBattleDisplay() { return EmuScreenMode == 6 && EmuMapRead8(0x02001500) == 0x5C; }

// The tests' ROM images hold no action display scripts: bank E7 is empty, so every entry
// of its script table names the bank's first byte. An end byte there makes every script
// (the opening's and each action's) end at once instead of running the bank's zeros as
// thousands of records, each with its message hold.
inline constexpr uint32_t kActionScriptBank = 0x08670000;
inline void EndEveryActionScriptAtOnce() { EmuMapWrite8(kActionScriptBank, 0xFF); }

// Run at the first frame of the next battle only.
inline void (*&AtNextBattleStart())() {
    static void (*action)() = nullptr;
    return action;
}

// For an end-of-frame hook: whether this frame is a battle display's.
inline bool BattleFrame() {
    static bool wasInBattle = false;
    const bool in = InBattleDisplay();
    if (in && !wasInBattle) {
        PendingCall(kBattleSetUpMark, 0);
        EndEveryActionScriptAtOnce();  // before the opening plays
        if (void (*action)() = AtNextBattleStart()) {
            AtNextBattleStart() = nullptr;
            action();
        }
    }
    wasInBattle = in;
    return in;
}

// A battle the party loses, set as the next battle's start: its actions ask to end it lost
// (end request 6, heard as no chained formation runs), so the first outcome check ends it
// so and its write-back marks the loss (bit 0 of 0x02001DD1). The party's records keep what
// they held.
inline void LoseAtTheDisplayStart() { EmuMapWrite8(0x02003A6E, 6); }

// A call's name in order lists, with a set-up's display start shown as "BattleSetUp".
inline std::string CallLabel(const PendingCallRecord& r) { return IsSetUpDisplayStart(r) ? "BattleSetUp" : r.name; }

}  // namespace battletrace
