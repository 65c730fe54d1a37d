// The ready queue of the party members whose turn has come, the opening of the head
// member's menu, and the refresh of the name list window and the window tile map.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_window_images.h"
#include "game/battle/battle_window_text.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"

namespace {

constexpr uint32_t kMembers = 4;
constexpr uint8_t kNotWaiting = 0xFF;
// Values the compaction looks for: positions 0-4.
constexpr uint32_t kLookedFor = 5;
constexpr uint32_t kWindowRegions = 4;
constexpr uint32_t kNameListText = 0;
// The menu a ready member opens with: state 1, then state 4.
constexpr uint8_t kOpenState = 1, kOpenNextState = 4;

// A redraw waits a battle frame; that frame's input handler may ask for one again.
bool redrawWaiting = false;

bool RosterChanged() {
    for (uint32_t i = 0; i < wram::kRosterBytes; ++i)
        if (EmuMapRead8(wram::kRosterIds.address + i) != EmuMapRead8(wram::kRosterShownCopy + i)) return true;
    return false;
}

}  // namespace

extern "C" {

void BGfxOpenReadyMemberMenu() {
    BGfxCompactReadyQueue();
    uint32_t head = 0;
    while (head < kMembers && EmuMapRead8(wram::kReadyBytes + head) != 0) ++head;
    if (head == kMembers) return;
    const uint8_t busy = wram::kDisplayRequestBusy.Get() | wram::kBMenuWindowMode.Get() |
                         wram::kActionDisplayBusy.Get() | wram::kMemberMenuOpen.Get() |
                         wram::kTileAnimBRequest.Get() | wram::kMenuPassFlag.Get();
    emu::Put<16>(emu::kA, busy);
    emu::Put<16>(emu::kX, head);
    if (busy != 0) return;
    wram::kBMenuCloseRequest.Set(0);
    EmuMapWrite16(wram::kBattleSlotByte.address, head);
    wram::kListWindowFlag.Set(1);
    BMenuMergePendingItems();
    BGfxRefreshWindowRegions();
    EmuMapWrite8(wram::kBMenuStateQueue, kOpenNextState);
    wram::kBMenuStateByte.Set(kOpenState);
    wram::kTileAnimBRequest.Set(static_cast<uint8_t>(wram::kTileAnimBRequest.Get() + 1));
    wram::kMemberMenuOpen.Set(static_cast<uint8_t>(wram::kMemberMenuOpen.Get() + 1));
}

void BGfxCompactReadyQueue() {
    uint32_t c = 0;
    for (uint32_t v = 0; v < kLookedFor; ++v) {
        wram::btl::kSlotArgument.Set(static_cast<uint8_t>(v));
        wram::btl::kWordCounter.Low().Set(static_cast<uint8_t>(c));
        BGfxRenumberReadySlot();
        if (emu::Carry()) ++c;
    }
    for (uint32_t v = c; v < kLookedFor; ++v) {
        wram::btl::kSlotArgument.Set(static_cast<uint8_t>(v));
        wram::btl::kWordCounter.Low().Set(kNotWaiting);
        BGfxRenumberReadySlot();
    }
    wram::btl::kSlotArgument.Set(static_cast<uint8_t>(kLookedFor));
    emu::Put<16>(emu::kA, 0);
}

void BGfxRenumberReadySlot() {
    emu::Put<16>(emu::kA, 0);
    const uint8_t looked = wram::btl::kSlotArgument.Get();
    for (uint32_t m = 0; m < kMembers; ++m) {
        emu::Put<16>(emu::kX, m);
        if (EmuMapRead8(wram::kReadyBytes + m) == looked) {
            EmuMapWrite8(wram::kReadyBytes + m, wram::btl::kWordCounter.Low().Get());
            emu::Sec();
            return;
        }
    }
    emu::Put<16>(emu::kX, kMembers);
    emu::Clc();
}

void BGfxRedrawOnChange() {
    emu::Put<16>(emu::kA, 0);
    if (!RosterChanged()) return;
    if (wram::kMemberMenuOpen.Get() != 0) return;
    BGfxRedrawNameList();
}

void BGfxRedrawNameList() {
    // The frame this waits runs the menu's input handler, which may start a redraw again:
    // the one under way covers it.
    if (redrawWaiting) return;
    redrawWaiting = true;
    BGfxDrawNameListText();
    BGfxRefreshWindowRegions();
    wram::kTileAnimBRequest.Set(static_cast<uint8_t>(wram::kTileAnimBRequest.Get() + 1));
    BGfxWaitFrame();
    BGfxRefreshShownCopy();
    redrawWaiting = false;
}

void BGfxRefreshShownCopy() {
    for (uint32_t i = 0; i < wram::kRosterBytes; ++i)
        EmuMapWrite8(wram::kRosterShownCopy + i, EmuMapRead8(wram::kRosterIds.address + i));
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kX, wram::kRosterBytes);
}

void BGfxDrawNameListText() {
    emu::Put<16>(emu::kA, kNameListText);
    BMenuLoadTextTemplate();
    BMenuDrawText();
}

void BGfxRefreshWindowRegions() {
    emu::Put<16>(emu::kA, 0);
    for (uint32_t r = 0; r < kWindowRegions; ++r) {
        emu::Put<8>(emu::kA, r);
        BMenuCopyWindowPiece();
    }
    emu::Put<16>(emu::kA, 0);
    emu::Put<16>(emu::kY, wram::kCommandWindowImage & 0xFFFF);
    BMenuQueueWindowTransfer();
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
