// Work-RAM places that the layout framework reads.
#pragma once

#include "machine/memory_map.h"

#include "machine/wram.h"  // kConfigByte1
