// Turn start, action choice and targeting.
#pragma once

extern "C" {
// A (16 bits) = action word: 0x8C0C becomes 0x8C1E, anything else passes. Flags kept.
void BtlSubstituteActionWord();
// A (16 bits) = action word, X = combatant, targets in 0x020000B8: stages the action and
// fills its targeting; an empty mask gets targets chosen. Flags kept.
void BtlPrepareAction();
// Narrow the target mask 0x020000B8 in place (who may be targeted; who cannot be). Flags
// kept; the second keeps X.
void BtlMaskAllowedTargets();
void BtlDropUntargetable();
}
