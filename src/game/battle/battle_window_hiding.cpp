// The battle menu windows put away around a battle message: the message is drawn into the
// video memory that holds the menu windows, so their rows are blanked before it and their
// rows and graphics restored after it.
#include <cstdint>

#include "game/battle/battle_window_geometry.h"
#include "game/battle_display/battle_display_services.h"
#include "game/battle_display/battle_effects.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "native/battle_video.h"
#include "wram/battle.h"

namespace {

using namespace wram;
namespace dp = wram::btl;  // the battle's direct page

constexpr uint32_t kWorkRamBankByte = 0x7E;
constexpr uint32_t kBlankRowBytes = 128;
// Ten tile-map rows of the menu windows, two at a time.
constexpr uint16_t kWindowRowAddresses[] = {0x5C00, 0x5C40, 0x5C80, 0x5CC0, 0x5D00};
// The window graphics the message overwrites: 8 KB at game address 0xF2D618.
constexpr uint32_t kWindowGraphicsBank = 0xF2;
constexpr uint32_t kWindowGraphicsOffset = 0xD618;
constexpr uint32_t kWindowGraphicsBytes = 0x2000;
constexpr uint32_t kWindowGraphicsVram = 0x7000;

constexpr uint32_t kHideState = 59, kRestoreState = 60;
constexpr uint32_t kStateAwaitWindowModes = 1, kStateNext = 2;

void QueueStates(uint32_t first, uint32_t next) {
    EmuMapWrite8(kBMenuStateQueue, next);
    kBMenuStateByte.Set(first);
}

}  // namespace

extern "C" {

void BMenuHideWindows() {
    // No command menu may open while the message is coming.
    for (;;) {
        EmuMapWrite16(kReadyBytes, 0xFFFF);
        EmuMapWrite16(kReadyBytes + 2, 0xFFFF);
        if (kMemberMenuOpen.Get() == 0) break;
        BGfxWaitFrame();
    }
    if (kWindowsAway.Get() != 0) return;
    BMenuBlankWindowRows();
    kWindowsAway.Set(kWindowsAway.Get() + 1);
    QueueStates(kStateAwaitWindowModes, kHideState);
    while (kBMenuWindowMode.Get() != 0 || kBMenuStateByte.Get() != 0) BGfxWaitFrame();
    BCmdPort().requestMessageWindow();
}

void BMenuRestoreWindows() {
    if (kWindowsAway.Get() == 0) return;
    BMenuReloadWindowGraphics();
    QueueStates(kStateNext, kRestoreState);
    kWindowsAway.Set(0);
}

void BMenuRestoreWindowsAndWait() {
    BMenuReloadWindowGraphics();
    QueueStates(kStateNext, kRestoreState);
    BGfxWaitFrame();
    kWindowsAway.Set(0);
}

void BMenuReloadWindowGraphics() {
    BCmdPort().clearMessageWindowRequest();
    BMenuBlankWindowRows();
    dp::kDmaByteCount.Set(kWindowGraphicsBytes);
    emu::Put<8>(emu::kA, kWindowGraphicsBank);
    emu::Put<16>(emu::kX, kWindowGraphicsOffset);
    emu::Put<16>(emu::kY, kWindowGraphicsVram);
    BGfxDmaToVram();
    NBtlLoadWindowTiles();
}

void BMenuBlankWindowRows() {
    BFxClearMapBuffer();
    for (uint16_t address : kWindowRowAddresses) {
        emu::Put<16>(emu::kY, address);
        BMenuSendBlankRow();
    }
}

void BMenuSendBlankRow() {
    dp::kSlotArgument.Word().Set(kBlankRowBytes);
    emu::Put<8>(emu::kA, kWorkRamBankByte);
    emu::Put<16>(emu::kX, kBlankRowBuffer & 0xFFFF);
    BGfxQueueVramTransfer();
}

}  // extern "C"
