// The window colour sets of a new game.
#include "machine/window_colours.h"

#include "machine/memory_map.h"

extern "C" void EmuInitWindowColourSets() {
    for (uint32_t i = 0; i < kEmuWindowColourSetCount; ++i)
        for (uint32_t b = 0; b < kEmuWindowColourSetBytes; ++b)
            EmuMapWrite8(kEmuWindowColourSets + kEmuWindowColourSetBytes * i + b,
                         EmuMapRead8(kEmuWindowColourSource + 32 * i + b));
}
