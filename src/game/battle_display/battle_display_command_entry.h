// The battle display's one entry from the battle logic.
#pragma once

extern "C" {
// A (low byte) = display command 0 to 13 (start, one battle frame, a party member's
// command request, item and display-script steps, window refresh, results, close...).
// A, X, Y and the flags are not kept; the battle logic reaches it only through
// BtlRunGraphicsCommand, which keeps them.
void BGfxRunCommand();
}
