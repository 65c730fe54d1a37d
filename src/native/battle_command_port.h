// The touch battle command interface as the battle code reaches it. The interface is built
// above the battle code, so it hands its entry points to this port when the program starts;
// until then the port answers as if no command interface existed: every question answers 0
// (turn steps 1, no item entry found, no hand entry, slot character 255) and every order
// does nothing.
#pragma once

#include <cstdint>

struct BattleCommandPort {
    // True while the touch command interface owns command input in this battle.
    int (*isActive)();
    // Non-zero while the interface holds the battle paused, and while its tutorial is open.
    int (*isPaused)();
    int (*isTutorialOpen)();
    // While the interface is active: 0x02002F41 := 1 when its command view is busy (its
    // target selection or a list of its palette open), else 0.
    void (*publishBusy)();
    // The target cursor: close its view, open it, move it onto target n (party slot 0-3,
    // or 4 + monster number).
    void (*targetCursorClose)();
    void (*targetCursorOpen)();
    void (*targetCursorMoveTo)(int target);
    // The message-window request: raised while a battle message is up (the interface
    // closes its current command view), withdrawn when the menu windows come back; the
    // interface's message lines shown blank while the message window is up, and again.
    void (*requestMessageWindow)();
    void (*clearMessageWindowRequest)();
    void (*blankMessageLines)();
    void (*restoreMessageLines)();
    // The action flag, which allows one item take per command: cleared, tested (1 while
    // an item was taken during the current command), set.
    void (*clearActionFlag)();
    int (*testActionFlag)();
    void (*setActionFlag)();
    // Copies the battle item list's first entry whose id byte equals key (0xFF, 0, 0, 0, 0
    // when none does) into the 5-byte record and answers the record.
    uint8_t* (*findItemEntry)(uint8_t* record, int key);
    // 1 when bit 13 (or bit 1) of the first status word of combatant 2n is set, else 0.
    int (*testStatusWord2Bit13)(int n);
    int (*testStatusWord2Bit1)(int n);
    // Sets (ready non-zero) or clears the command-ready bit of party slot 0..3.
    void (*setSlotReady)(int slot, int ready);
    // The battle's mode of the interface: 1 entering, 2 in battle, 0 after it.
    void (*setMode)(int mode);
    // The auto and escape corner buttons usable or not while the battle blocks them.
    void (*allowCornerButtons)();
    void (*disallowCornerButtons)();
    // Turn gauge additions per step: 4 while the automatic-battle button is on, else 1.
    int (*turnSteps)();
    // The 5-byte first-hand (A) or second-hand (B) equipment entry of party member 0..3,
    // its first byte the item id (null: none).
    uint8_t* (*handItemA)(int member);
    uint8_t* (*handItemB)(int member);
    // The character number of party slot 0..3 (255 for an empty slot).
    int (*slotCharacter)(int slot);
};

// The port's entries: the interface's once it has set them (every entry), the answers of no
// interface before.
const BattleCommandPort& BCmdPort();
void BCmdSetPort(const BattleCommandPort& port);

extern "C" {
// The target mask of the last command the interface pushed for each party slot; the turn
// runner reads it and clears a slot's mask at the end of its turn.
extern uint16_t BCmdPushedTargetMasks[4];
}
