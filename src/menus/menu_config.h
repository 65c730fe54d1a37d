// Menu framework entry points.
#pragma once

#include <cstdint>

extern "C" {
void MenuResetConfig(int which);
}

extern "C" {
// The message speed: bits 4 to 6 of the live configuration byte 0 (0 to 7).
int MenuGetMessageSpeed();
// Set by the shop menu while it runs; the text fetch applies the overrides of message
// 5670 only then.
extern uint8_t MenuShopActiveFlag;
}
