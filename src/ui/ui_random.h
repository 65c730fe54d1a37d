// Random numbers of the layout and screen framework (the C library generator, seeded at
// game init).
#pragma once

extern "C" {
// A pseudo-random integer from a to b inclusive; (0, 32767) answers the raw generator value.
int UiRandomRange(int a, int b);
}
