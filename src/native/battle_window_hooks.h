// Native battle hooks of the battle windows and animation scripts: the built-in window
// texts, the object-window strip and the wait for the B button.
#pragma once

#include <cstdint>

extern "C" {
// Copies built-in battle window text `index` (low byte, 0-34) to 0x020056D6 and fills the
// battle window text drawer's position record; other indexes change nothing.
void NBtlLoadWindowText(uint32_t index);
// NBtlLoadWindowText of the index the battle menu left in 0x02000010.
void NBtlLoadWindowTextFromDp();
}
