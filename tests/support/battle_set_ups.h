// Battles that the field and world-map tests run: the battle set-up ends by starting the
// battle display (graphics command 0), so each set-up shows as one such call among the
// pending calls.
#pragma once

#include <string>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletrace {

inline bool IsSetUpDisplayStart(const PendingCallRecord& r) {
    return r.name == "BGfxRunCommand" && !r.args.empty() && (r.args[0] & 0xFF) == 0;
}

// Battles set up since the last PendingReset.
inline int BattleSetUps() {
    int n = 0;
    for (const PendingCallRecord& r : PendingCallLog()) n += IsSetUpDisplayStart(r) ? 1 : 0;
    return n;
}

// A battle the party loses, as the pending battle display's action: when the set-up starts
// the display (command 0) the battle's actions ask to end it lost (end request 6, heard as
// no chained formation runs), so the first outcome check ends it so and its write-back
// marks the loss (bit 0 of 0x02001DD1). The party's records keep what they held.
inline void LoseAtTheDisplayStart() {
    if ((EmuGetA() & 0xFF) == 0) EmuMapWrite8(0x02003A6E, 6);
}

// A call's name in order lists, with a set-up's display start shown as "BattleSetUp".
inline std::string CallLabel(const PendingCallRecord& r) { return IsSetUpDisplayStart(r) ? "BattleSetUp" : r.name; }

}  // namespace battletrace
