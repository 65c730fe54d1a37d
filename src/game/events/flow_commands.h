// Script flow commands: the stop in place, the end of a frame's run and the pop of the
// call stack (0xFB-0xFF), loops, calls, the choice jump, the state bits and the flag loop
// (0xB0-0xB3, 0xB6-0xB9, 0xBC), and the call-stack services other commands share.
#pragma once

#include <cstdint>

#include "game/events/command_end.h"

// The call stack holds 15 entries; a 16th would overlap the first one's loop start.
inline constexpr uint32_t kEvtStackEntries = 15;

EvtEnd EvtCmdStopInPlace();       // 0x6D-0x6F, 0x76, 0x9E, 0x9F, 0xA3-0xA5, 0xEC-0xEE, 0xFC, 0xFF
EvtEnd EvtCmdEndFrame();          // 0xFB, 0xFD
EvtEnd EvtCmdReturn();            // 0xFE
EvtEnd EvtCmdLoopStart();         // 0xB0
EvtEnd EvtCmdLoopEnd();           // 0xB1
EvtEnd EvtCmdCall();              // 0xB2
EvtEnd EvtCmdCallRepeat();        // 0xB3
EvtEnd EvtCmdChoiceJump();        // 0xB6
EvtEnd EvtCmdStateBitBranch();    // 0xB7
EvtEnd EvtCmdSetStateBit();       // 0xB8
EvtEnd EvtCmdClearStateBit();     // 0xB9
EvtEnd EvtCmdFlagLoopEnd();       // 0xBC

// The pop of the call stack (command 0xFE).
EvtEnd EvtPopCallStack();
// The call body: the return address is the pointer + length, the target (24 bits) becomes
// the pointer and the loop start of a new entry with the repeat count. `partyRule`: the
// body of 0xB2 (which command 0x4B enters too) rebuilds the party-membership bytes for
// one target.
EvtEnd EvtCallScript(uint32_t length, uint32_t target, uint32_t repeat, bool partyRule);
// Pushes the pointer advanced by `length` as the loop start of a new entry (the entry's
// count is the caller's). False, with the event ended, when the stack is full or the
// advance would pass the last script bank.
bool EvtPushLoopStart(uint32_t length);
