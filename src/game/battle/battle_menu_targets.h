// The battle menu's targets: the target groups, orders and masks built at battle set-up,
// the initial targets of a chosen action, the target selection state and the target
// cursor moves. Translated routines on the emulated machine (A 8 bits, X and Y 16 bits
// wide); work RAM at the addresses of wram/battle.h.
#pragma once

extern "C" {
// Builds the four target groups, their masks and the eight direction orders for the
// monsters now on screen, mirroring or moving the monster figures by the encounter
// arrangement; places the first monster of formation 0x23F. A, X, Y not kept.
void BMenuSetUpTargets();
// Fills the four target groups with 0xFF and clears the six edge-offset words.
void BMenuClearTargetGroups();
// X = twice the arrangement code: fills the groups and mirrors, moves or offsets the
// monster figures by the arrangement (codes above 3 as code 0).
void BMenuApplyArrangement();
// Write slots 0 to 5 (0 to 3) into monster group A, monster group B (party group A).
void BMenuFillMonsterGroupA();
void BMenuFillMonsterGroupB();
void BMenuFillPartyGroupA();
// Builds the eight direction orders and ORs the groups' member bits into their masks.
void BMenuBuildTargetOrders();
// Numbers the six sort records and sorts them by key, stable, ascending. A = 0.
void BMenuSortTargetKeys();

// Every confirmed action ends here: saves the running state as the return state, sets the
// initial targets from the target kind and enters state 56. Ends the state step.
void BMenuBeginTargeting();
// The same with A = the state to enter.
void BMenuBeginTargetingInto();
void BMenuBeginTargetingFromList();  // state 65: saves 64 as the return state, then 56
void BMenuRunTargetSelection();      // state 56

// The target cursor moves of state 56, one per pad direction.
void BMenuMoveTargetUp();
void BMenuMoveTargetDown();
void BMenuMoveTargetLeft();
void BMenuMoveTargetRight();
}  // extern "C"
