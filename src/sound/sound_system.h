// The sound system's lifecycle, as the host starts and ends it.
#pragma once

#include <cstdint>

extern "C" {
// Starts the sound system: 0, or 255 (also when it is running already).
uint8_t SndSystemInitialize();
// Starts the sound update thread (only after a successful start): 0 or 255.
uint8_t SndStartUpdateThread();
// Stops every sound and the threads and releases the sound system: 0, or 255 when it
// was not started.
uint8_t SndSystemRelease();
// Pause and resume the sound output (focus loss and regain).
uint8_t SndSuspendSystemCall();
uint8_t SndResumeSystemCall();
}
