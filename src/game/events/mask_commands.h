// Party-membership mask commands (0xDE-0xE4), the map set-up byte (0xE7) and the event
// variables (0xE8-0xEB).
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdMarkPartyObjects();      // 0xDE
EvtEnd EvtCmdMarkPresentObjects();    // 0xDF
EvtEnd EvtCmdLoadStoredMaskA();       // 0xE0
EvtEnd EvtCmdLoadStoredMaskB();       // 0xE1
EvtEnd EvtCmdMarkPartyLeader();       // 0xE2
EvtEnd EvtCmdMarkGroupedObjects();    // 0xE3
EvtEnd EvtCmdMarkPartyNumber();       // 0xE4
EvtEnd EvtCmdSetMapSetupByte();       // 0xE7
EvtEnd EvtCmdSetVariable();           // 0xE8
EvtEnd EvtCmdAddToVariable();         // 0xE9
EvtEnd EvtCmdSubtractFromVariable();  // 0xEA
EvtEnd EvtCmdCompareVariable();       // 0xEB
