// The sound system's lifecycle.
#pragma once

#include <cstdint>

extern "C" {
// Starts the sound system; the byte read as signed is negative (255) on failure.
uint8_t SndSystemInitialize();
// Starts the sound update thread (only after a successful start).
void SndStartUpdateThread();
// Releases the sound system and stops its threads.
void SndSystemRelease();
// Pause and resume the sound output (focus loss and regain).
void SndSuspendSystemCall();
void SndResumeSystemCall();
}
