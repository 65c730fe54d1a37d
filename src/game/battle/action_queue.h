// The battle's pool of 128 pending actions, threaded into first-in-first-out lists (the
// global queue, and an action queue and a follow-up queue per combatant), and the three
// combatant rings through which the frame step and the state routines hand combatants to
// the main loop. Index registers are 8 bits wide in every routine here.
#pragma once

#include <cstdint>

extern "C" {
// A = command, X = argument, target mask in 0x020000B8: stages A and X in 0x02003A7A and
// 0x02003A7B and appends the action to the global queue. Keeps X, Y and the carry.
void BtlQueueAction();
// X = combatant, the action staged: appends it to X's action queue. Keeps X, Y, the carry.
void BtlQueueCombatantAction();
// As above on X's follow-up queue; when that queue was empty, X also goes to ring C.
void BtlQueueFollowUpAction();
// The follow-up queue while bit 0 of 0x020000B1 is set (an action from the global queue
// or a follow-up runs), else the action queue. The carry leaves as that bit.
void BtlQueueScriptAction();
// A := the highest-numbered free entry, now a one-entry list (linked to itself); X kept.
// With no free entry, A := 0xFF and nothing is written.
void BtlAllocActionEntry();
// A = head of the list; on the emulated stack the new entry's number above the queueing
// routine's saved status and Y: links the entry behind the tail, stores the staged action
// in it, pulls the status and Y. X kept.
void BtlLinkActionEntry();
// X = combatant: appends X to ring A (the turn start) and clears bit 0 of its second flag
// byte; to ring B (the turn runner); to ring C (the follow-up runner). X kept.
void BtlAppendRingA();
void BtlAppendRingB();
void BtlAppendRingC();
}

// Faults the pool and the rings refuse rather than corrupt, counted since the last reset;
// each is reported on stderr the first time it happens.
struct BtlActionQueueFaults {
    uint32_t poolFull;    // an action was dropped: all 128 entries in use
    uint32_t ringFull;    // an append was refused: the ring held 255 unread combatants
    uint32_t brokenList;  // an action was dropped: a list's links reached no tail
};
BtlActionQueueFaults BtlGetActionQueueFaults();
void BtlResetActionQueueFaults();
