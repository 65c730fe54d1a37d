// Branch commands: the random branch (0xBD), the conditional call from a list (0xBE), the
// world-map scene (0xBF), and the flag-condition branches 0xC0-0xC7 (every condition
// holds) and 0xC8-0xCF (some condition holds).
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdRandomBranch();     // 0xBD
EvtEnd EvtCmdCallFirstMember();  // 0xBE
EvtEnd EvtCmdWorldMapScene();    // 0xBF
EvtEnd EvtCmdBranchIfAll();      // 0xC0-0xC7
EvtEnd EvtCmdBranchIfAny();      // 0xC8-0xCF
