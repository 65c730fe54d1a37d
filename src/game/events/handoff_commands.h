// Event commands that hand the game to another part of it: map changes, messages,
// battles, menu visits, timers and the event flash, scenes, the ending and the title.
// Requests are left in work RAM for the field top loop; menus and scenes run inside the
// command, within the zero-page bracket.
#pragma once

#include <cstdint>

#include "game/events/command_end.h"

extern "C" {
// Set by an event command once the new game's start has run; cleared on an event restart.
extern uint8_t EvtGameStartDone;
// Prepares a battle an event asks for: the formation from the event formation table
// (argument 1 the entry, its rare formation for 64 random bytes in 256), the battle bytes
// from argument 2, the battle request, and the field's touch screens closed. X is left at
// the table offset, A at the random byte.
void EvtSetUpScriptedBattle();
}

// The shared body of 0x6A and 0x6B: destination, arrival and return point from the
// argument bytes; ends the run with the pointer past the 6 bytes.
EvtEnd EvtEventMapChange();

// 0x48-0x4F: messages, their waits, battles and the slot reload.
EvtEnd EvtCmdStartMessage();        // 0x48
EvtEnd EvtCmdWaitForMessage();      // 0x49
EvtEnd EvtCmdWaitForReply();        // 0x4A
EvtEnd EvtCmdMessageThenCall();     // 0x4B
EvtEnd EvtCmdBattleAtScrollTarget();  // 0x4C
EvtEnd EvtCmdBattleHere();          // 0x4D
EvtEnd EvtCmdBattleAsPrepared();    // 0x4E
EvtEnd EvtCmdReloadSlot();          // 0x4F
// 0x66, 0x67, 0x69-0x6C: restart, the mode-15 menu, the event battle, map changes and
// the return point.
EvtEnd EvtCmdRestartMapCycle();     // 0x66
EvtEnd EvtCmdMenuMode15();          // 0x67
EvtEnd EvtCmdEventBattle();         // 0x69
EvtEnd EvtCmdChangeMap();           // 0x6A
EvtEnd EvtCmdChangeMapAtOnce();     // 0x6B
EvtEnd EvtCmdSetReturnPoint();      // 0x6C
// 0x8E, 0x98-0x9D, 0xAF: battles and menu visits.
EvtEnd EvtCmdBattleFromTile();      // 0x8E
EvtEnd EvtCmdRenameMenu();          // 0x98
EvtEnd EvtCmdPartyMenuWithOperands();  // 0x99
EvtEnd EvtCmdItemMenu();            // 0x9A
EvtEnd EvtCmdShopMenu();            // 0x9B
EvtEnd EvtCmdOptimumEquipment();    // 0x9C
EvtEnd EvtCmdPartyMenu();           // 0x9D
EvtEnd EvtCmdBattleByOperand();     // 0xAF
// 0xA0-0xA2, 0xA6-0xA8, 0xAA, 0xAC-0xAE, 0xBA, 0xBB: timers, the event flash and scenes.
EvtEnd EvtCmdStartTimer();          // 0xA0
EvtEnd EvtCmdClearTimer();          // 0xA1
EvtEnd EvtCmdStopScreenEffects();   // 0xA2
EvtEnd EvtCmdEndEventFlash();       // 0xA6
EvtEnd EvtCmdStartEventFlash();     // 0xA7
EvtEnd EvtCmdSkyIslandScene();      // 0xA8
EvtEnd EvtCmdOpeningScene();        // 0xAA
EvtEnd EvtCmdRebuildCharacters();   // 0xAC
EvtEnd EvtCmdWorldDestructionScene();  // 0xAD
EvtEnd EvtCmdRailRide();            // 0xAE
EvtEnd EvtCmdEnding();              // 0xBA
EvtEnd EvtCmdClosingScreen();       // 0xBB
// 0xA9, 0xAB: the title.
EvtEnd EvtCmdTitle();               // 0xA9
EvtEnd EvtCmdActOnTitleChoice();    // 0xAB

// The title's state between 0xA9 and 0xAB (host state; the title-shown flag is
// EvtGameStartDone, the title-skip flag the field's FldSoftResetArmed).
struct EvtTitleState {
    uint32_t scriptPointer;  // the 0xA9's address, taken before the title menu
    uint8_t choice;          // the title menu's exit code
};
extern EvtTitleState EvtTitle;
