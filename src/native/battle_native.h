// Native battle routines as the renderer uses them.
#pragma once

#include <cstdint>

// Battle logic hooks. The item chosen for party slot s's item command (command 8), a 9-bit
// item kept across frames and battles; the touch command interface writes it as well.
// Per-combatant words read by the native battle routines; entry 5 + slot holds the
// argument of a remembered command 8 issued automatically for that party slot.
extern uint16_t NBtlCombatantWords[10];
extern uint16_t ChosenItemIds[4];
// The chosen item of the party slot whose item action runs.
extern uint16_t ActiveItemId;

extern "C" {
// The attacker the battle's record loader was called for, read by the record substitute.
extern uint8_t BtlActLoadingAttacker;
// The meter end test: A (low byte) := 0 when the meter owner (0x02003EE2) has any of the
// statuses that stop it, else 0xFF; 0x02003F30 := 0.
void NBtlCheckActorStatus();
// X: the current HP and MP words at 0x020015E6 + X and + 4 (bytes 9 and 13 of a character
// record) are lowered to the maximum words that follow each, compared whole.
void NBtlClampCurrentValues();
// Y + 1 = offset of a battle item record in the work area: a record counting 0 that still
// names an item becomes (0xFF, 0, 0, 0, 0).
void NBtlClearEmptyItemRecord();
// 0x020011A0 := the party's spell bytes (0x02002726 + spell) in the order the configuration
// byte 0x02001D54 chooses, each group padded to a multiple of three: 60 bytes.
void NBtlOrderMagicList();
// X = offset of the item command's source: ChosenItemIds[slot entering a command] := its item.
void NBtlStoreChosenItem();
// A = command, X = combatant: for command 8 of a party member, that slot's chosen item
// becomes the active item.
void NBtlTakeChosenItem();
// For a party member (X below 8) of command 8: the staged display entry's value word
// 0x02003A2A := the active item; else nothing.
void NBtlWriteActiveItem();
// For a party attacker (BtlActLoadingAttacker below 8) of command 8: X := 30 x the active
// item, its record offset; else X is kept.
void NBtlActiveItemOffset();
// Y = a battle menu list entry: one of its item (the chosen item for command 8, else the
// entry's own item byte) is taken out of the battle item list's inventory records.
void NBtlUseUpChosenItem();
// A = party slot: X := 1 + the item of its first hand record, else of its second, whose
// byte 1 has bit 4; 0xFF when neither has (and for a slot above 3).
void NBtlHandItemCode();
// Y = column: X := 10 x (0x0200891B + Y) + 5 x (0x0200891F + Y) + 10 x (0x02008923 + Y).
void NBtlMenuWeightedSum();
}
