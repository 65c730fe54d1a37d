// The battle actions as the battle flow calls them.
#pragma once

extern "C" {
// A = 0x36 + a random number below 25 (2 more from 11 on): a random argument of command 0x0F.
void BtlActPickRandomArg0F();
}
