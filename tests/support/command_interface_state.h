// The touch command interface's manager as tests set it up without running its update:
// active (a battle mode above 0 after an update), paused, with its tutorial shown, or with
// a command tree.
#pragma once

#include "battle_ui/battle_command.h"

namespace cmdui {

inline void SetActive(bool active) {
    BattleCommandManager& m = *BCmdManagerGet();
    m.mode = active ? 1 : 0;
    m.hasRun = active ? 1 : m.hasRun;
}
inline void SetPaused(bool paused) { BCmdManagerGet()->paused = paused ? 1 : 0; }
inline void SetTutorialShown(bool shown) { BCmdManagerGet()->state = shown ? 4 : 0; }
// A command tree without screens (no UI manager needed); neighbours not built yet answer
// through their pending calls.
inline cBattleCommand* BuildTree() {
    BattleCommandManager& m = *BCmdManagerGet();
    if (m.command == nullptr) m.command = new cBattleCommand(false);
    return m.command;
}
// Back to the manager outside battle, without a tree.
inline void Reset() {
    BattleCommandManager& m = *BCmdManagerGet();
    delete m.command;
    m.command = nullptr;
    m.mode = 0;
    m.paused = 0;
    m.pausedLastFrame = 0;
    m.state = 0;
    m.pauseRequested = 0;
}

}  // namespace cmdui
