// The battle menu's choices: command records, dispatch, list cursor memory and entry
// offsets. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits wide).
#pragma once

extern "C" {
// X := offset of the three-column list entry under the acting member's cursor.
void BMenuEntryOffset3x4();
// X := offset of the member list entry under the acting member's cursor.
void BMenuEntryOffset2x4();
// Drains the pending item ring into the battle item list.
void BMenuMergePendingItems();
}  // extern "C"
