// The event flag store: main flags and port flags, one bit each in work RAM.
#include "store/event_flags.h"

#include "machine/cpu_ops.h"
#include "machine/wram.h"

namespace {

constexpr uint32_t kPageBytes = 32;

// Read-modify-write of one flag byte: written back even when the bit already holds the
// wanted value.
void Change(uint32_t base, uint32_t n, bool set) {
    const uint32_t address = base + (n >> 3);
    const uint8_t byte = EmuMapReadByte(address);
    EmuMapWriteByte(address, set ? byte | EvtFlagBit(n) : byte & static_cast<uint8_t>(~EvtFlagBit(n)));
}

}  // namespace

extern "C" {

int EvtTestFlag(uint32_t n) {
    if (n >= kEvtMainFlagCount) return 0;
    return EmuMapReadByte(kEmuEventFlags + (n >> 3)) & EvtFlagBit(n);
}

void EvtSetFlag(uint32_t n) {
    if (n < kEvtMainFlagCount) Change(kEmuEventFlags, n, true);
}

void EvtClearFlag(uint32_t n) {
    if (n < kEvtMainFlagCount) Change(kEmuEventFlags, n, false);
}

void EvtClearFlagB(int index) {
    if (index >= 0 && index < 256) Change(EvtFlagPageBase(3), static_cast<uint32_t>(index), false);
}

void EvtChangeFlagInArray(int type, int index, int set) {
    if (type < 0 || type > 3 || index < 0 || index > 255) return;
    Change(EvtFlagPageBase(3 + static_cast<uint32_t>(type)), static_cast<uint32_t>(index), set != 0);
}

int EvtTestPortFlag(int n) {
    const uint32_t k = static_cast<uint32_t>(n) & 0x7F;
    return EmuMapReadByte(kEmuPortFlagArray + (k >> 3)) & EvtFlagBit(k);
}

int EvtTestFlagMapped(int n) {
    const uint32_t k = static_cast<uint32_t>(n) & 0xFFFF;
    if (k >= kEvtMainFlagCount) return 0;
    return EmuRead8(kEmuEventFlags + (k >> 3), 1) & EvtFlagBit(k);
}

int EvtTestPortFlagMapped(int n) {
    const uint32_t k = static_cast<uint32_t>(n) & 0xFFFF;
    if (k >= kEvtPortFlagCount) return 0;
    return EmuRead8(kEmuPortFlagArray + (k >> 3), 1) & EvtFlagBit(k);
}

}  // extern "C"
