// The battle command manager as the host reaches it.
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
// The manager's per-frame update (once every full host frame).
void BCmdUpdate();
// Non-zero while the interface holds the battle paused.
int BCmdIsPaused();
// Non-zero while the interface's tutorial is open.
int BCmdIsTutorialOpen();
// The 5-byte first-hand (A) or second-hand (B) equipment entry of party member 0..3;
// its first byte is the item id.
uint8_t* BCmdHandItemA(int member);
uint8_t* BCmdHandItemB(int member);
// The character number of party slot 0..3 (255 for an empty slot).
int BCmdSlotCharacter(int slot);
// Sets the pause flag; with update (the host's focus loss and regain) also pauses or
// resumes the command tree. A pause with update while the rounds run brings up the pause
// screen; a resume with update leaves a battle under that screen paused (the player
// resumes from it).
void BCmdSetPaused(int pause, int update);
// True while the touch command interface owns command input in this battle.
int BCmdIsActive();
// While the touch interface is active: 0x02002F41 := 1 when its command view is busy (its
// target selection or a list of its palette open), else 0.
void BCmdPublishBusy();
// The touch interface's target cursor: close its view, open it, move it onto target n
// (party slot 0-3, or 4 + monster number). Nothing when no command interface exists.
void BCmdTargetCursorClose();
void BCmdTargetCursorOpen();
void BCmdTargetCursorMoveTo(int target);
// BCmdIsActive and the pause icon exists.
int BCmdIsPauseIconActive();
// True when the logical point hits the pause icon.
int BCmdHitPauseIcon(int x, int y);
// The message-window request: raised while a battle message is up (the touch interface
// closes its current command view), withdrawn when the menu windows come back.
void BCmdRequestMessageWindow();
// The touch interface's message lines shown blank while the battle message window is up,
// and shown again.
void BCmdBlankMessageLines();
void BCmdRestoreMessageLines();
void BCmdClearMessageWindowRequest();
// Clears the manager's action flag, which allows one item take per command.
void BCmdClearActionFlag();
// 1 while an item was taken during the current command (bit 0 of the action flag).
int BCmdTestActionFlag();
// Sets the action flag: the command has taken its item.
void BCmdSetActionFlag();
// Copies the battle item list's first entry whose id byte equals key (0xFF, 0, 0, 0, 0
// when none does) into the 5-byte record and answers the record.
uint8_t* BCmdFindItemEntry(uint8_t* record, int key);
// 1 when bit 13 (or bit 1) of the first status word of combatant 2n is set, else 0.
int BCmdTestStatusWord2Bit13(int n);
int BCmdTestStatusWord2Bit1(int n);
// Sets (ready non-zero) or clears the command-ready bit of party slot 0..3.
void BCmdSetSlotReady(int slot, int ready);
// The battle's mode of the manager: 1 entering, 2 in battle, 0 after it.
void BCmdSetMode(int mode);
// The auto and escape corner buttons usable (1) or not (0) while the battle blocks them.
void BCmdAllowCornerButtons();
void BCmdDisallowCornerButtons();
// Turn gauge additions per step: 4 while the automatic-battle button is on, else 1.
int BCmdTurnSteps();
}

// Hands the manager's entry points to the battle code's port (native/battle_command_port.h):
// the program does it when it starts, before any battle.
void BCmdInstallPort();

