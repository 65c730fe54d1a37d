// The field engine: the game's top loop.
#pragma once

#include <cstdint>

extern "C" {
void FldRunGame();
}
