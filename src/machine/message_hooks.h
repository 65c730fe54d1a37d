// Message-window services the field's message hooks need that the machine does not
// offer yet (pending).
#pragma once

#include <cstdint>

extern "C" {
// Two start parameters of the message driver: the text of message 4558 + a, or of
// message 5101 + b, is inserted where a message asks for it.
void EmuSetMessageStartParams(int a, int b);
// When the name plate is open and not yet notified, passes the value to it once.
void EmuNotifyNamePlate(int value);
// The 16-bit state word of the message window's text driver.
int EmuGetMessageDriverState();
}
