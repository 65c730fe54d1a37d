// The game's text tables and glyph fonts bound for translated code.
#pragma once

#include <cstdint>

extern "C" {
void EmuInitTextTables();
}
