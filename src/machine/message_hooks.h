// Message-window services the field's message hooks need that the machine does not
// offer yet (pending).
#pragma once

extern "C" {
// The 16-bit state word of the message window's text driver.
int EmuGetMessageDriverState();
}
