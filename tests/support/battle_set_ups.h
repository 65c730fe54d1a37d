// Battles that the field and world-map tests run: the battle set-up ends by starting the
// battle display (graphics command 0), so each set-up shows as one such call among the
// pending calls.
#pragma once

#include <string>

#include "common/pending_call.h"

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

// A call's name in order lists, with a set-up's display start shown as "BattleSetUp".
inline std::string CallLabel(const PendingCallRecord& r) { return IsSetUpDisplayStart(r) ? "BattleSetUp" : r.name; }

}  // namespace battletrace
