// The event script interpreter's flag services.
#pragma once

extern "C" {
// Clears bit n of the flag page at work RAM 0x02001EE0.
void EvtClearFlagB(int n);
}
