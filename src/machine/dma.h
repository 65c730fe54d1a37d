// DMA channels, the VRAM and work-RAM data ports, the hardware divider and block moves.
//
// On the console, writing certain registers starts work in hardware; here a register
// write is a plain store, and translated code follows it with a call of one of these
// services. Every transfer is clamped to the region it writes: it never runs on into
// the next region of the memory block or into host state (VRAM destinations wrap
// inside video RAM).
#pragma once

#include <cstdint>

#include "machine/wram.h"

// The registers are in machine/wram.h; palette DMA writes the game's colours (kEmuGameColours).
inline constexpr uint32_t kEmuObjVram = 0x06010000u;

struct EmuObjVramWindowState {
    uint16_t start;     // first word address of the object window
    uint16_t end;       // first word address past it
    uint8_t exclusive;  // 1: data bound there is not also written to its plain place
};

extern "C" {

extern EmuObjVramWindowState EmuObjVramWindow;

void EmuRunDmaChannels();
void EmuDmaCopy(uint32_t channelRecord);   // emulated address of a 16-byte channel record
void EmuDmaFill(uint32_t channelRecord);
void EmuDmaVramColumns();
void EmuSetObjVramWindow(uint32_t start, uint32_t end, uint32_t exclusive);
// Copies `bytes` from the emulated source into object VRAM laid out as the object window
// lays it: word w of the window goes to 0x06010000 + (w >> 8) x 1024 + (w AND 0xFF) x 2, so
// the data runs on in 512-byte pieces at 1 KB steps. Pieces past video RAM are dropped.
void EmuCopyToObjectRows(uint32_t source, uint32_t wordAddress, uint32_t bytes);
void EmuClearObjVramWindow();
void EmuVramAddressToBytes();
void EmuVramAddressToBytesInWindow();
void EmuWriteVramPort();
void EmuWriteObjVramPort();
void EmuWriteWramPort();
// `count` bytes through the work-RAM data port, as many stores of the data register each
// followed by EmuWriteWramPort: the data register ends holding the last byte.
void EmuWriteWramPortBytes(const uint8_t* bytes, uint32_t count);
void EmuLatchWramPortAddress();
void EmuHardwareDivide();
void EmuPostSoundCommand();
uint32_t EmuBlockMove(uint32_t sourceBank, uint32_t destinationBank);
void EmuBlockMoveFromHost(uint32_t hostPage, uint32_t destinationBank);

}  // extern "C"

// The multipliers translated code computes inline, as plain helpers.
void EmuMultiplyInline();       // at the write of $4203
void EmuMode7MultiplyInline(uint32_t byteWritten);  // at the write of $211C

extern "C" {
// DMA channel 0 into the packed mode-7 tile map (one byte an entry at 0x06000000 + the
// VRAM word address): a plain copy, or with bit 1 of the increment register a pair of
// map columns (halfwords of source bytes i and i + 128 at + 128 i). The word address
// register is not advanced.
void EmuRunMode7MapDma();
}
