// The touch battle command interface as the battle code reaches it. The interface is built
// above the battle code, so it hands its entry points to this port when the program starts
// (BCmdInstallPort, through AppRegisterLayers); an entry called before that names itself and
// ends the process.
#pragma once

#include <cstdint>

#include "common/hook.h"

struct BattleCommandPort {
    // True while the touch command interface owns command input in this battle.
    Hook<int()> isActive{"BattleCommandPort.isActive"};
    // Non-zero while the interface holds the battle paused, and while its tutorial is open.
    Hook<int()> isPaused{"BattleCommandPort.isPaused"};
    Hook<int()> isTutorialOpen{"BattleCommandPort.isTutorialOpen"};
    // While the interface is active: 0x02002F41 := 1 when its command view is busy (its
    // target selection or a list of its palette open), else 0.
    Hook<void()> publishBusy{"BattleCommandPort.publishBusy"};
    // The target cursor: close its view, open it, move it onto target n (party slot 0-3,
    // or 4 + monster number).
    Hook<void()> targetCursorClose{"BattleCommandPort.targetCursorClose"};
    Hook<void()> targetCursorOpen{"BattleCommandPort.targetCursorOpen"};
    Hook<void(int target)> targetCursorMoveTo{"BattleCommandPort.targetCursorMoveTo"};
    // The message-window request: raised while a battle message is up (the interface
    // closes its current command view), withdrawn when the menu windows come back; the
    // interface's message lines shown blank while the message window is up, and again.
    Hook<void()> requestMessageWindow{"BattleCommandPort.requestMessageWindow"};
    Hook<void()> clearMessageWindowRequest{"BattleCommandPort.clearMessageWindowRequest"};
    Hook<void()> blankMessageLines{"BattleCommandPort.blankMessageLines"};
    Hook<void()> restoreMessageLines{"BattleCommandPort.restoreMessageLines"};
    // The action flag, which allows one item take per command: cleared, tested (1 while
    // an item was taken during the current command), set.
    Hook<void()> clearActionFlag{"BattleCommandPort.clearActionFlag"};
    Hook<int()> testActionFlag{"BattleCommandPort.testActionFlag"};
    Hook<void()> setActionFlag{"BattleCommandPort.setActionFlag"};
    // Copies the battle item list's first entry whose id byte equals key (0xFF, 0, 0, 0, 0
    // when none does) into the 5-byte record and answers the record.
    Hook<uint8_t*(uint8_t* record, int key)> findItemEntry{"BattleCommandPort.findItemEntry"};
    // 1 when bit 13 (or bit 1) of the first status word of combatant 2n is set, else 0.
    Hook<int(int n)> testStatusWord2Bit13{"BattleCommandPort.testStatusWord2Bit13"};
    Hook<int(int n)> testStatusWord2Bit1{"BattleCommandPort.testStatusWord2Bit1"};
    // Sets (ready non-zero) or clears the command-ready bit of party slot 0..3.
    Hook<void(int slot, int ready)> setSlotReady{"BattleCommandPort.setSlotReady"};
    // The battle's mode of the interface: 1 entering, 2 in battle, 0 after it.
    Hook<void(int mode)> setMode{"BattleCommandPort.setMode"};
    // The auto and escape corner buttons usable or not while the battle blocks them.
    Hook<void()> allowCornerButtons{"BattleCommandPort.allowCornerButtons"};
    Hook<void()> disallowCornerButtons{"BattleCommandPort.disallowCornerButtons"};
    // Turn gauge additions per step: 4 while the automatic-battle button is on, else 1.
    Hook<int()> turnSteps{"BattleCommandPort.turnSteps"};
    // The 5-byte first-hand (A) or second-hand (B) equipment entry of party member 0..3,
    // its first byte the item id (null: none).
    Hook<uint8_t*(int member)> handItemA{"BattleCommandPort.handItemA"};
    Hook<uint8_t*(int member)> handItemB{"BattleCommandPort.handItemB"};
    // The character number of party slot 0..3 (255 for an empty slot).
    Hook<int(int slot)> slotCharacter{"BattleCommandPort.slotCharacter"};
};

// The port's entries, set all at once by the interface at start-up.
const BattleCommandPort& BCmdPort();
void BCmdSetPort(const BattleCommandPort& port);

extern "C" {
// The target mask of the last command the interface pushed for each party slot; the turn
// runner reads it and clears a slot's mask at the end of its turn.
extern uint16_t BCmdPushedTargetMasks[4];
}
