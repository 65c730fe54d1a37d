// Battle messages and small effect routines: a battle message shown through the native
// message window and waited for, the message window's tile buffer cleared and sent to video
// memory, a magic effect started from the effect record base, the head action display
// record cleared, and the native hook that does nothing.
#include <cstdint>

#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/worldmap/worldmap_graphics.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_messages.h"
#include "wram/battle.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

constexpr uint32_t kTileBufferRowBytes = 0x100;
constexpr uint32_t kTileBufferRows = 4;
constexpr uint32_t kTileBufferBytes = kTileBufferRows * kTileBufferRowBytes;
constexpr uint32_t kActionRecordBytes = 16;
constexpr int kFramesBeforeMessage = 2;

// One battle message step natively: 1 while the message is still showing, else 0.
void StepMessage() { emu::Put<16>(kA, static_cast<uint32_t>(NBtlUpdateBattleMessage()) & 0xFF); }

}  // namespace

extern "C" {

void BFxShowBattleMessage() {
    // A skip asked for before this message must not cut the next message's hold short.
    wram::kMessageHoldSkip.Set(0);
    dp::kMessageTextWidth.Set(0);
    for (int i = 0; i < kFramesBeforeMessage; ++i) BGfxWaitFrame();
    emu::CallNative(NBtlStartBattleMessage);
    StepMessage();
    while (emu::Get<8>(kA) != 0) {
        BFxWaitFrames();
        StepMessage();
    }
}

void BFxClearMessageTileBuffer() {
    emu::LoadImm<16>(kA, 0);
    emu::LoadImm<16>(kX, 0);
    while (emu::Get<16>(kX) != kTileBufferRowBytes) {
        for (uint32_t row = 0; row < kTileBufferRows; ++row)
            EmuMapWrite16(wram::kMessageTileBuffer + kTileBufferRowBytes * row + emu::Get<16>(kX), emu::Get<16>(kA));
        emu::Put<16>(kX, emu::Get<16>(kX) + 2);
    }
}

void BFxUploadMessageTileBuffer() {
    dp::kDmaByteCount.Set(kTileBufferBytes);
    emu::LoadImm<16>(kX, wram::kMessageTileBuffer & 0xFFFF);
    EmuValue = wram::kMessageTileBuffer;
    EmuDestSelector = kEmuRegA;
    EmuStoreBankByte();
    emu::Put<16>(kY, wram::kWindowMapVramAddress.Get());
    BGfxDmaToVram();
}

void BFxStartMagicEffect() {
    wram::kFollowUpEffect.Set(0);
    emu::Put<16>(kX, dp::kEffectRowBase.Get());
    emu::LoadImm<16>(kA, 0);
    BFxStartMagicLayout();
    BFxSetUpEffect();
}

void BFxClearActionDisplayRecord() {
    emu::LoadImm<16>(kA, 0);
    for (uint32_t x = 0; x < kActionRecordBytes; ++x) EmuMapWrite8(wram::kBattleActionDisplayQueue + x, 0);
    emu::Put<16>(kX, kActionRecordBytes);
}

void BFxEmptyNativeHook() { emu::CallNative(EmptyFunction); }

}  // extern "C"
