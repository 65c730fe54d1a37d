// Monster roster, AI scripts, target codes, formation and monster records.
#pragma once

extern "C" {
// A (8 bits) = attack number: A (16 bits) := its action word (command by the number's
// range, argument the number).
void BtlAttackToActionWord();
}
