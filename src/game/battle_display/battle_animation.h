// Battle animation script services that the battle display calls.
#pragma once

extern "C" {
// A = the next byte of the battle graphics random sequence (its index byte 0x02000072 moves
// on); X is kept.
void BAnimRandom();
}
