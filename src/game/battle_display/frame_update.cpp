// The battle display's work right after each host frame: the sprite table and pending
// tiles go to the picture, the queued VRAM pieces and the timer row are sent, figures,
// poses and status looks are rebuilt, the menu runs one step, the frame counters and the
// play-time clock move on, the background shakes and animates and the pad is read.
#include <array>
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_frame_steps.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "game/battle_display/battle_screen_windows.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/battle_display.h"
#include "native/battle_figures.h"
#include "native/battle_pointers.h"
#include "native/battle_sprites.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kWorkRamBank = 0x7E;
// Channel 7's indirect-table bank.
constexpr uint32_t kChannel7IndirectBank = kEmuDmaChannels + 16 * 7 + 7;
// Window positions of the battle screen: left 0x08, right 0xF7; the second window off.
constexpr uint32_t kWindow1Position = 0x03007126;
constexpr uint16_t kWindow1Edges = 0xF708;
constexpr uint32_t kWindow2Position = 0x03007128;
constexpr uint16_t kWindow2Edges = 0x00FF;

constexpr uint8_t kTimerRowShown = 0x40;
constexpr uint16_t kTimerRowVram = 0x58E4;
constexpr uint32_t kTimerRowWords = 5;

constexpr uint8_t kNotWaiting = 0xFF;
constexpr uint8_t kSpriteStart = 0x10;
constexpr uint32_t kExtraRowStepPasses = 2;

constexpr uint8_t kShakeSideways = 0x80;
// Offsets of the background shake, as low bytes under a high byte of 0xFF.
constexpr std::array<uint8_t, 17> kShake = {0xFF, 0xFD, 0xFE, 0xFD, 0xFC, 0xFE, 0xFF, 0xFD, 0xFC,
                                            0xFE, 0xFD, 0xFF, 0xFD, 0xFE, 0xFF, 0xFE, 0xFF};

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

void SendTimerRow() {
    if ((wram::kTimerRowFlags.Get() & kTimerRowShown) == 0) return;
    EmuMapWrite16(kEmuVmadd, kTimerRowVram);
    EmuVramAddressToBytes();
    for (uint32_t i = 0; i < kTimerRowWords; ++i) {
        EmuMapWrite16(kEmuVmdata, EmuMapRead16(wram::kTimerRowTiles + 2 * i));
        EmuWriteVramPort();
    }
}

// The open menu's member has left the ready queue: ask the menu to close.
void RequestMenuClose() {
    if (wram::kMemberMenuOpen.Get() == 0) return;
    const uint32_t member = EmuMapRead16(wram::kBattleSlotByte.address);
    if (EmuMapRead8(wram::kReadyBytes + member) == kNotWaiting) wram::kBMenuCloseRequest.Set(1);
}

void Shake() {
    const uint32_t f = wram::btl::kFrameCounter.Get() & 0x0F;
    const uint8_t s = wram::kBattleBgShake.Get();
    if (s == 0) return;
    if (s != kShakeSideways) wram::kBtlBackScrollY.Set(0xFF00u | kShake[f + 1]);
    wram::kBtlBackScrollX.Set(0xFF00u | kShake[f]);
}

}  // namespace

extern "C" {

void BGfxFrameUpdate() {
    const uint32_t zero = EmuZeroSource;
    btl::PushStatus();
    emu::PushReg<16>(emu::kA);
    emu::PushReg<16>(emu::kX);
    emu::PushReg<16>(emu::kY);
    emu::Push<8>(DataBank());

    cpureg::kHdmaEnable.Set(0);
    EmuMapWrite8(kChannel7IndirectBank, kWorkRamBank);
    emu::CallNative(NBtlConvertBattleSprites);
    SetDataBank(kWorkRamBank);
    emu::CallNative(NBtlServeFrameTransfers);
    emu::CallNative(NBtlRefreshEffectLayers);
    BGfxServeVramTransfer();
    BGfxStreamBackgroundVram();
    EmuMapWrite16(kWindow1Position, kWindow1Edges);
    EmuMapWrite16(kWindow2Position, kWindow2Edges);
    SendTimerRow();
    emu::CallNative(NBtlRunPendingTransfer);
    BGfxSendActorInfoRows();
    wram::kBtlLineTableCopy.Set(0);
    emu::CallNative(NBtlWaitWhilePaused);
    RequestMenuClose();
    emu::CallNative(NBtlClearBattleSprites);
    wram::kSpriteEmissionCounter.Set(kSpriteStart);
    emu::CallNative(NBtlUpdateTargetRoulette);
    BGfxUpdateFigureMasks();
    emu::CallNative(NBtlUpdateFigureAnchors);
    emu::CallNative(NBtlBuildPointerSprites);
    BGfxRefreshPartyPoses();
    BGfxBuildActorInfoRows();
    if (wram::kBattlePaletteFadeHold.Get() == 0) BGfxUpdateMemberStatusLook();
    const uint32_t passes = wram::kTripleStepFlag.Get() != 0 ? 1 + kExtraRowStepPasses : 1;
    for (uint32_t i = 0; i < passes; ++i) {
        BMenuDrawScrollStrips();
        BMenuRunBandExchange();
    }
    BMenuRunState();
    BGfxServeSoundRequests();
    BGfxUpdateFrameCounters();
    const uint8_t bank = DataBank();
    FldTickPlayTime();
    SetDataBank(bank);
    Shake();
    BGfxAnimateBackground();
    emu::Put<16>(emu::kA, 0);
    FldReadBattlePad();
    wram::btl::kBattleFramePhase.Set(wram::btl::kBattleFramePhase.Get() + 1);

    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    emu::Put<16>(emu::kY, emu::PullRaw<16>());
    emu::Put<16>(emu::kX, emu::PullRaw<16>());
    emu::Put<16>(emu::kA, emu::PullRaw<16>());
    btl::PullStatus();
    EmuZeroSource = zero;
}

}  // extern "C"
