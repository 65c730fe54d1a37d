// Event flag set and clear commands: the seven pages of main flags (0xD0-0xDD) and the
// port flags (0xE5, 0xE6).
#pragma once

#include "game/events/command_end.h"

EvtEnd EvtCmdSetFlagPage0();    // 0xD0
EvtEnd EvtCmdClearFlagPage0();  // 0xD1
EvtEnd EvtCmdSetFlagPage1();    // 0xD2
EvtEnd EvtCmdClearFlagPage1();  // 0xD3
EvtEnd EvtCmdSetFlagPage2();    // 0xD4
EvtEnd EvtCmdClearFlagPage2();  // 0xD5
EvtEnd EvtCmdSetFlagPage3();    // 0xD6
EvtEnd EvtCmdClearFlagPage3();  // 0xD7
EvtEnd EvtCmdSetFlagPage4();    // 0xD8
EvtEnd EvtCmdClearFlagPage4();  // 0xD9
EvtEnd EvtCmdSetFlagPage5();    // 0xDA
EvtEnd EvtCmdClearFlagPage5();  // 0xDB
EvtEnd EvtCmdSetFlagPage6();    // 0xDC
EvtEnd EvtCmdClearFlagPage6();  // 0xDD
EvtEnd EvtCmdSetPortFlag();     // 0xE5
EvtEnd EvtCmdClearPortFlag();   // 0xE6
