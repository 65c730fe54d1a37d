// The game-facing sound bridge: emulated sound ports and commands.
#pragma once

#include <cstdint>

extern "C" {
void SndResetBridge();
void SndProcessSoundCommand();
}
