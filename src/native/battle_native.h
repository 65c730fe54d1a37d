// Native battle routines as the renderer uses them.
#pragma once

#include <cstdint>

extern "C" {
// The current battle effect (animation) type, -1 when none.
int32_t NBtlGetEffectType();
// Raises the battle's message flag.
void NBtlSetMessageFlag();
// The value at the emulated address the battle's value table holds for the index.
int32_t NBtlReadValue(int index);
// Copies the current battle character's name (at most `size` bytes).
void NBtlCopyActorName(char* destination, int size);
// True while the current effect shifts its target's picture (effect types 218 and 241).
int NBtlIsShiftedTargetEffect();
// Screen position (handheld pixels) of monster n (0 to 5).
int NBtlMonsterScreenX(int n);
int NBtlMonsterScreenY(int n);
// The texture slot (4 to 9) of the current effect's target monster; -1 after a reset.
extern int8_t NBtlSelectedTargetSlot;
// Clears the double-buffered monster screen positions and the buffer index.
void NBtlResetMonsterPositions();
// Non-zero while the battle graphics are busy; the battle command interface issues
// commands only while it is 0.
extern int32_t NBtlGfxBusy;
// The loader of 30-byte attack records: for a party attacker (BtlActLoadingAttacker below
// 8) of command 8, X := 30 x the attack number chosen for that member; else X is kept.
void NBtlActiveItemOffset();
// For a party member (X below 8) of command 8: the staged display entry's value word
// 0x02003A2A := the attack number chosen for that member; else nothing.
void NBtlWriteActiveItem();
// A = command, X = combatant: for command 8 of a party member, that slot's chosen item
// becomes the active item.
void NBtlTakeChosenItem();
// Picks the effect's target from the mask (0: none selected).
void NBtlSelectEffectTarget(int mask);
// Resets the battle image state: monster meshes, selected target, effect and summon numbers.
void NBtlResetMonsterImages();
// The meter end test: A = 0 when the meter owner (0x02003EE2) has any of the statuses it
// tests, else 0xFF; sets 0x02003F30 to 0.
void NBtlCheckActorStatus();
// X = offset from 0x020015E6 of a character record's current HP: current HP and MP
// lowered to their maximum words where above them (whole words, boost bits included).
void NBtlClampCurrentValues();
}
