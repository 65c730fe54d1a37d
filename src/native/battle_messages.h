// The battle message window: battle messages (action, item and spell names, numbers) run
// in the machine's native message window, named by the window kind and index that the
// battle display's game code sets. The window's text engine calls back here for the
// numbers and the acting character's name that a message inserts, and for the signal
// byte it leaves for the game.
#pragma once

#include <cstdint>

extern "C" {
// Opens the message that the window kind and index name (nothing without a kind): clears
// its text area, lays the window out by its kind and, for message 4030, clears the four
// command-ready bits. Clears BattleDisplayFlags.messageKind.
void NBtlStartBattleMessage();
// One frame of the running message: 1 while it runs, 0 once it has ended (or when no
// message is set).
int NBtlUpdateBattleMessage();
// The 24-bit value of battle message cell 0..3 (0 for any other cell).
int32_t NBtlReadMessageCell(int cell);
// The acting character's name (party slot in message cell 1's low byte) into the
// buffer, zero-filled over `length` bytes.
void NBtlCopyActorName(char* buffer, int length);
// Player-given name of the character record holding character `id`; a buffer that no
// record matches is left as it was.
void NBtlCopyCharacterName(int id, char* buffer, int length);
// Leaves 1 in the message signal byte for the game.
void NBtlSetMessageSignal();
}

// Gives the message window the battle's message cells; the program's start calls it (as
// every test program does before its tests).
void RegisterNativeHooks();
