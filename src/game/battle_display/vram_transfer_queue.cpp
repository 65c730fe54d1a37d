// The VRAM transfer queue: a large block reaches video memory one piece of at most 1024
// bytes a battle frame, so that no frame carries more than one piece. The caller hands the
// block over and waits; the frame update serves the pending piece.
#include <cstdint>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;
using namespace wram;

namespace {

constexpr uint32_t kPieceBytes = 0x400;
constexpr uint32_t kPieceWords = kPieceBytes / 2;

}  // namespace

extern "C" {

void BGfxQueueVramTransfer() {
    emu::PushReg<16>(kX);
    emu::PushReg<16>(kY);
    emu::PushReg<8>(kA);
    emu::Push<16>(btl::kQueueByteCount.Get());
    while (kVramRequestFlag.Get() != 0) BGfxWaitFrame();
    kVramRequestRemaining.Set(emu::PullRaw<16>());
    kVramRequestBank.Set(emu::PullRaw<8>());
    kVramRequestDestination.Set(emu::PullRaw<16>());
    kVramRequestSource.Set(emu::PullRaw<16>());
    emu::Put<16>(kY, kVramRequestDestination.Get());
    emu::Put<16>(kX, kVramRequestSource.Get());
    kVramRequestLastPiece.Set(0);
    do {
        const uint32_t remaining = kVramRequestRemaining.Get();
        if (remaining <= kPieceBytes) {
            kVramRequestLength.Set(remaining);
            // Raised as a word: the byte after the flag keeps its value.
            kVramRequestLastPiece.Word().Set(kVramRequestLastPiece.Word().Get() + 1);
        } else {
            kVramRequestLength.Set(kPieceBytes);
        }
        emu::LoadImm<16>(kA, 0);
        kVramRequestFlag.Set(kVramRequestFlag.Get() + 1);
        do BGfxWaitFrame();
        while (kVramRequestFlag.Get() != 0);
        // The bank never moves on: a block that crosses the end of its bank wraps to its start.
        kVramRequestSource.Set((kVramRequestSource.Get() + kPieceBytes) & 0xFFFF);
        kVramRequestDestination.Set((kVramRequestDestination.Get() + kPieceWords) & 0xFFFF);
        kVramRequestRemaining.Set((kVramRequestRemaining.Get() - kPieceBytes) & 0xFFFF);
        emu::LoadImm<16>(kA, 0);
        emu::LoadImm<8>(kA, kVramRequestLastPiece.Get());
    } while (emu::Get<8>(kA) == 0);
}

void BGfxServeVramTransfer() {
    if (kVramRequestFlag.Get() == 0) return;
    btl::kDmaByteCount.Set(kVramRequestLength.Get());
    emu::Put<16>(kX, kVramRequestSource.Get());
    emu::Put<16>(kY, kVramRequestDestination.Get());
    emu::Put<8>(kA, kVramRequestBank.Get());
    BGfxDmaToVram();
    kVramRequestFlag.Set(0);
}

}  // extern "C"
