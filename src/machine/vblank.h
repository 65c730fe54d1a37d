// End of frame and the emulated VBlank work.
#pragma once

#include <cstdint>

extern "C" {
void EmuSetKeyRepeatMask(uint32_t mask);
void EmuResetDisplayState();
void EmuInstallInterrupts();
// Number of emulated VBlanks since start; the game's frame clock.
extern uint32_t EmuFrameCounter;
}
