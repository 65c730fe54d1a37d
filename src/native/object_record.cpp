// The object grid's door and the record helpers every object routine shares.
#include "native/object_record.h"

#include <cstdio>

#include "wram/objects.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace {

// Guards byte access to the object grid and works out an object's number and grid exemption from
// its record. Both grid calls share this refusal count, so only the first refusal of either kind
// is logged.
uint32_t g_gridRefused = 0;

}  // namespace

extern "C" {

uint8_t ObjGridGet(uint32_t cell) {
    if (cell >= wram::kObjectGridSize) {
        if (g_gridRefused++ == 0) std::fprintf(stderr, "[objects] grid index 0x%X refused (read)\n", cell);
        return 0x7E;
    }
    return EmuMapRead8(wram::kObjectGrid + cell);
}

void ObjGridSet(uint32_t cell, uint32_t value) {
    if (cell >= wram::kObjectGridSize) {
        if (g_gridRefused++ == 0) std::fprintf(stderr, "[objects] grid index 0x%X refused (write)\n", cell);
        return;
    }
    EmuMapWrite8(wram::kObjectGrid + cell, value);
}

uint32_t ObjGridRefusedCount() { return g_gridRefused; }

uint32_t ObjNumberOf(uint32_t recordOffset) {
    // Both operands must be written before EmuHardwareDivide runs. Offset 0x07B0 is 1968, and 1968
    // / 41 gives 48.
    EmuMapWrite16(kEmuDividend, recordOffset);
    EmuMapWrite8(kEmuDivisor, wram::kFieldObjectRecordSize);
    EmuHardwareDivide();
    return EmuMapRead16(kEmuQuotient);
}

// One matching test is enough.
int ObjIsGridExempt(uint32_t r) {
    return (obj::Get8(r, obj::kControl) & 0x80) != 0 || (obj::Get8(r, obj::kBehaviour) & 0xE0) == 0x80 ||
           (obj::Get8(r, obj::kIdleBits) & 0xC0) != 0;
}

}  // extern "C"
