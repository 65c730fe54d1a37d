// The register sequences the map loader repeats: pointing the work-RAM data port,
// stepping it, handing long pointers to the native unpackers and sending a block to
// video memory through DMA channel 0.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/wram.h"
#include "wram/maps.h"

namespace maps {

// The port's address bytes = the emulated address's game address and bank; then latched.
inline void PointWramPort(uint32_t address) {
    EmuMapWrite16(kEmuWramPort + 1, address & 0xFFFF);
    EmuValue = address;
    EmuAddrMapped = 1;
    const uint32_t savedA = EmuGetA();
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    EmuMapWrite8(kEmuWramPort + 3, EmuGetA() & 0xFF);
    EmuSetA(savedA);
    EmuLatchWramPortAddress();
}

// The inline accesses of the data port: at the latched address, which each moves up by one.
inline uint32_t LatchedPortAddress() { return EmuRead32(EmuRegisterFilePtr + kEmuRegWramPortAddress, 0); }
inline void AdvancePort(uint32_t at) { EmuWrite32(EmuRegisterFilePtr + kEmuRegWramPortAddress, at + 1, 0); }
inline void WramPortWrite(uint32_t byte) {
    const uint32_t at = LatchedPortAddress();
    EmuMapWrite8(at, byte);
    AdvancePort(at);
}
inline uint32_t WramPortRead() {
    const uint32_t at = LatchedPortAddress();
    const uint32_t byte = EmuMapRead8(at);
    AdvancePort(at);
    return byte;
}

// Long pointer `offset` (0 destination, 4 source) of the native parameter block.
inline void SetLongPointer(uint32_t offset, uint32_t bank, uint32_t address) {
    EmuNativeParamBlock[offset] = static_cast<uint8_t>(address);
    EmuNativeParamBlock[offset + 1] = static_cast<uint8_t>(address >> 8);
    EmuNativeParamBlock[offset + 2] = static_cast<uint8_t>(bank);
}

inline void SetDataBank(uint32_t bank) { EmuWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank, 0); }

// Channel 0 as a VRAM copy (control 0x41, port 0x18) with the increment control 0x80.
inline void PrepareVramChannel(uint32_t wordAddress) {
    EmuMapWrite8(kEmuMdmaen, 0);
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, wordAddress);
    EmuMapWrite8(kEmuDmaChannels + 0, 0x41);
    EmuMapWrite8(kEmuDmaChannels + 1, 0x18);
}
inline void SetChannelSource(uint32_t bank, uint32_t address) {
    EmuMapWrite16(kEmuDmaChannels + 2, address);
    EmuMapWrite8(kEmuDmaChannels + 4, bank);
    EmuMapWrite8(kEmuDmaChannels + 7, bank);
}
inline void RunChannel0(uint32_t size) {
    EmuMapWrite16(kEmuDmaChannels + 5, size);
    EmuMapWrite8(kEmuMdmaen, 1);
    EmuRunDmaChannels();
}

}  // namespace maps

// The current map's property record, read at an offset (maprec::k...).
namespace maprec {
inline uint32_t Byte(uint32_t offset) { return EmuMapRead8(wram::kMapPropertyRecord + offset); }
inline uint32_t Word(uint32_t offset) { return EmuMapRead16(wram::kMapPropertyRecord + offset); }
}  // namespace maprec
