// The battle main loop and its turns: the per-action reset and the party steps.
#pragma once

extern "C" {
// Clears the per-action scratch (display script offset, repeat counter, action record
// queue offset, remembered target masks) at the start of every action; flags kept.
void BtlResetActionRecords();
// For party members 6, 4, 2, 0: runs a member's pending item event once. No input.
void BtlRunPendingPartyEvents();
}
