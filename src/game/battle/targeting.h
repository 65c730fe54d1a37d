// Action targeting set-up and target choice.
#pragma once

extern "C" {
// A (16 bits) = action word: targeting flags, target mode and attack record of the action.
// Carry set when only an argument record was read. A's low byte, X and Y kept.
void BtlSetupActionTargeting();
// X = actor: turns the preset mask in 0x020000B8 into the action's targets. X, Y and the
// flags kept.
void BtlChooseTargets();
}
