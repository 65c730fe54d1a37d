// Monsters and their AI (declarations their neighbours use).
#pragma once

extern "C" {
// A (8 bits) = v: A = 0xFF for 0, 0x100 - 2v for 1 to 0x7F, 1 from 0x80.
void BtlDoubleAndNegate();
}
