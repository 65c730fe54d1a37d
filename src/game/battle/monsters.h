// Monsters and their AI: monster records, the AI script's action words.
#pragma once

extern "C" {
// A = attack number n: A (16 bits) := action word, command by n's range, argument n.
// X kept.
void BtlAttackToActionWord();
// X = combatant: when it may start a turn at once, marks it activated and starts it.
void BtlQueueImmediateTurn();
// X = 32 x model number, Y = combatant: applies the model record to the combatant's
// battle values and refreshes its picture. Y kept.
void BtlApplyMonsterStatusFields();
}
