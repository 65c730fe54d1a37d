// DMA channels, the VRAM and work-RAM data ports, the hardware divider and block moves.
//
// On the console, writing certain registers starts work in hardware; here a register
// write is a plain store, and translated code follows it with a call of one of these
// services. Every transfer is clamped to the region it writes: it never runs on into
// the next region of the memory block or into host state (VRAM destinations wrap
// inside video RAM).
#pragma once

#include <cstdint>

// Registers in the internal-RAM mirrors.
inline constexpr uint32_t kEmuVmain = 0x03007115u;     // $2115
inline constexpr uint32_t kEmuVmadd = 0x03007116u;     // $2116-$2117 (u16)
inline constexpr uint32_t kEmuVmdata = 0x03007118u;    // $2118-$2119 (u16)
inline constexpr uint32_t kEmuCgadd = 0x03007121u;     // $2121
inline constexpr uint32_t kEmuMode7Product = 0x03007134u;  // $2134-$2137 (u32)
inline constexpr uint32_t kEmuWramPort = 0x03007180u;  // $2180-$2183 (u32)
inline constexpr uint32_t kEmuMultiplicandA = 0x03007202u;  // $4202
inline constexpr uint32_t kEmuMultiplicandB = 0x03007203u;  // $4203
inline constexpr uint32_t kEmuDividend = 0x03007204u;  // $4204-$4205 (u16)
inline constexpr uint32_t kEmuDivisor = 0x03007206u;   // $4206
inline constexpr uint32_t kEmuMdmaen = 0x0300720Bu;    // $420B
inline constexpr uint32_t kEmuQuotient = 0x03007214u;  // $4214-$4215 (u16)
inline constexpr uint32_t kEmuRemainder = 0x03007216u; // $4216-$4217 (u16)
inline constexpr uint32_t kEmuDmaChannels = 0x03007300u;  // 8 x 16 bytes

inline constexpr uint32_t kEmuPaletteBuffer = 0x02021E00u;  // palette DMA target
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
void EmuClearObjVramWindow();
void EmuVramAddressToBytes();
void EmuVramAddressToBytesInWindow();
void EmuWriteVramPort();
void EmuWriteObjVramPort();
void EmuWriteWramPort();
void EmuLatchWramPortAddress();
void EmuHardwareDivide();
void EmuPostSoundCommand();
uint32_t EmuBlockMove(uint32_t sourceBank, uint32_t destinationBank);
void EmuBlockMoveFromHost(uint32_t hostPage, uint32_t destinationBank);

}  // extern "C"

// The multipliers translated code computes inline, as plain helpers.
void EmuMultiplyInline();       // at the write of $4203
void EmuMode7MultiplyInline(uint32_t byteWritten);  // at the write of $211C
