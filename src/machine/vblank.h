// End of frame and the emulated VBlank work.
#pragma once

#include <cstdint>

extern "C" {
void EmuSetKeyRepeatMask(uint32_t mask);
void EmuResetDisplayState();
void EmuInstallInterrupts();
}
