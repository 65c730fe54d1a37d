// Register and long-address helpers that the scene engines' translated routines share:
// the data bank register, the carry as a task body's answer, and reads through a bank
// byte by the game's bank rule.
#pragma once

#include <cstdint>

#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/wram.h"

namespace scene {

inline uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
inline void SetDataBank(uint32_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = static_cast<uint8_t>(bank); }

// SEC / CLC at the end of a task body: set = the task stays alive.
inline void SetCarry(bool set) { EmuFlags = (EmuFlags & ~1u) | (set ? 1u : 0u); }

// The emulated address of bank:offset; the offset wraps inside its bank.
inline uint32_t LongAddress(uint32_t bank, uint32_t offset) { return EmuLongToAddress(offset & 0xFFFF, bank); }
inline uint8_t ReadLong8(uint32_t bank, uint32_t offset) { return EmuMapRead8(LongAddress(bank, offset)); }
inline uint16_t ReadLong16(uint32_t bank, uint32_t offset) { return EmuMapRead16(LongAddress(bank, offset)); }

// A place of work RAM's first 64 KB (bank 0x7E, or any bank below it through the data
// bank register).
inline uint32_t Bank7E(uint32_t offset) { return 0x02000000u + (offset & 0xFFFF); }

// The register bracket of the scene routines: the status flags, A, X, Y (16 bits each),
// the data bank and the direct page (always 0) pushed on the emulated stack in that
// order, the zero flag's source kept beside them on the value stack; PullRegisters takes
// them back in reverse order and leaves every register and flag as it was.
inline void PushRegisters() {
    EmuPushValue(static_cast<int32_t>(EmuZeroSource));
    emu::Push<8>(EmuFlags & 3);
    emu::PushReg<16>(emu::kA);
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    emu::Push<8>(DataBank());
    emu::Push<16>(0);
}
inline void PullRegisters() {
    emu::PullRaw<16>();
    SetDataBank(emu::PullRaw<8>());
    EmuSetY(emu::PullRaw<16>());
    EmuSetX(emu::PullRaw<16>());
    EmuSetA(emu::PullRaw<16>());
    EmuFlags = (EmuFlags & ~3u) | (emu::PullRaw<8>() & 3);
    EmuZeroSource = static_cast<uint32_t>(EmuPopValue());
}

// DMA channel 0 started at once: control, target port, source bank:address, byte count.
inline constexpr uint32_t kDmaPortOam = 0x04;
inline constexpr uint32_t kDmaPortVram = 0x18;
inline constexpr uint32_t kDmaPortPalette = 0x22;
inline void RunDmaChannel0(uint32_t control, uint32_t port, uint32_t source, uint32_t bank, uint32_t count) {
    EmuMapWrite8(kEmuDmaChannels + 0, control);
    EmuMapWrite8(kEmuDmaChannels + 1, port);
    EmuMapWrite16(kEmuDmaChannels + 2, source);
    EmuMapWrite8(kEmuDmaChannels + 4, bank);
    EmuMapWrite16(kEmuDmaChannels + 5, count);
    EmuMapWrite8(kEmuMdmaen, 1);
    emu::CallNative(EmuRunDmaChannels);
}

}  // namespace scene
