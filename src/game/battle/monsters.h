// Monsters and their AI (declarations their neighbours use).
#pragma once

extern "C" {
// A (8 bits) = v: A = 0xFF for 0, 0x100 - 2v for 1 to 0x7F, 1 from 0x80.
void BtlDoubleAndNegate();
// A = attack number n: A (16 bits) := action word, command by n's range, argument n.
// X kept.
void BtlAttackToActionWord();
// X = combatant: when it may start a turn at once, marks it activated and starts it.
void BtlQueueImmediateTurn();
// X = 32 x model number, Y = combatant: applies the model record to the combatant's
// battle values and refreshes its picture. Y kept.
void BtlApplyMonsterStatusFields();
}
