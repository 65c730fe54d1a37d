// The battle display's shared services: the VRAM copy through DMA channel 7, the byte
// multiply on the emulated multiplier, and the packed block decoder behind the native call.
#include "game/battle_display/battle_display_services.h"

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_video.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

constexpr uint32_t kDmaByteCount = 0x02000036;  // word: bytes of the next copy
constexpr uint32_t kFactorA = 0x02000022;
constexpr uint32_t kFactorB = 0x02000024;
constexpr uint32_t kProduct = 0x02000026;

// Channel 7's registers.
constexpr uint32_t kChannel7 = kEmuDmaChannels + 7 * 16;
constexpr uint32_t kChannel7Control = kChannel7 + 0;
constexpr uint32_t kChannel7Port = kChannel7 + 1;
constexpr uint32_t kChannel7Source = kChannel7 + 2;
constexpr uint32_t kChannel7Bank = kChannel7 + 4;
constexpr uint32_t kChannel7Count = kChannel7 + 5;

// Two-register mode, incrementing source, memory to port; port 0x18 the VRAM data pair.
constexpr uint32_t kVramCopyControl = 0x01;
constexpr uint32_t kVramDataPort = 0x18;
constexpr uint32_t kChannel7Only = 0x80;

uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

}  // namespace

extern "C" {

void BGfxDmaToVram() {
    // The register writes run in data bank 0; the caller's bank comes back at the end.
    emu::Push<8>(DataBank());
    DataBank() = 0;
    EmuMapWrite16(kEmuVmadd, emu::Get<16>(kY));
    EmuMapWrite16(kChannel7Source, emu::Get<16>(kX));
    EmuMapWrite8(kChannel7Bank, emu::Get<8>(kA));
    EmuMapWrite8(kChannel7Control, kVramCopyControl);
    EmuMapWrite8(kChannel7Port, kVramDataPort);
    emu::At(kDmaByteCount);
    emu::Load<16>(kX);
    EmuMapWrite16(kChannel7Count, emu::Get<16>(kX));
    emu::LoadImm<8>(kA, kChannel7Only);
    EmuMapWrite8(kEmuMdmaen, kChannel7Only);
    emu::CallNative(EmuRunDmaChannels);
    DataBank() = static_cast<uint8_t>(emu::PullRaw<8>());
}

void BGfxMultiply8x8() {
    emu::At(kFactorA);
    emu::Load<8>(kA);
    EmuMapWrite8(kEmuMultiplicandA, emu::Get<8>(kA));
    emu::At(kFactorB);
    emu::Load<8>(kA);
    EmuMapWrite8(kEmuMultiplicandB, emu::Get<8>(kA));
    EmuMultiplyInline();
    emu::At(kEmuRemainder);
    emu::Load<16>(kA);
    EmuMapWrite16(kProduct, emu::Get<16>(kA));
    emu::LoadImm<16>(kA, 0);
}

void BGfxMultiply8x8Alias() { BGfxMultiply8x8(); }

void BGfxDecompressLzssBlock() { emu::CallNative(NBtlDecodeRelocatedGraphics); }

}  // extern "C"
