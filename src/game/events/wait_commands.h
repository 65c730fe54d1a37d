// Fixed and given waits, the field fade starts and two single state bytes: commands
// 0x8F-0x97, 0xB4 and 0xB5.
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdMarkAbilitiesChar2();  // 0x8F
EvtEnd EvtCmdMarkAbilitiesChar5();  // 0x90
EvtEnd EvtCmdWait15();              // 0x91
EvtEnd EvtCmdWait30();              // 0x92
EvtEnd EvtCmdWait45();              // 0x93
EvtEnd EvtCmdWait60();              // 0x94
EvtEnd EvtCmdWait120();             // 0x95
EvtEnd EvtCmdFieldFadeIn();         // 0x96
EvtEnd EvtCmdFieldFadeOut();        // 0x97: also ends the real-time sync
EvtEnd EvtCmdWaitFrames();          // 0xB4: argument 1 frames, with catch-up
EvtEnd EvtCmdWaitSteps();           // 0xB5: argument 1 x 15 frames, with catch-up
