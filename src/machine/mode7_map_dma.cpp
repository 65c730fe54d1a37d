// The mode-7 tile-map transfer of the world map's frame.
#include "machine/dma.h"

extern "C" void EmuRunMode7MapDma() { EmuDmaVramColumns(); }
