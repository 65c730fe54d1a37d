// The event script interpreter's flag services.
#pragma once

extern "C" {
// Clears bit n of the flag page at work RAM 0x02001EE0.
void EvtClearFlagB(int n);
// Non-zero when event flag n (bit n mod 8 of work-RAM byte 0x02001E80 + n / 8) is set.
int EvtTestFlag(int n);
}
