// The battle menu's window-mode queue and its handler. The state machine and the list
// handlers queue window modes; the handler runs the head once per battle frame, after the
// state machine, and a mode's work leaves a wait mode at the head that pops once the
// line-strip and band-exchange steps it requested are done.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_window_geometry.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/events.h"
#include "wram/native.h"

namespace {

using emu::kA;
using emu::kX;

constexpr uint32_t kLastMode = 44;
constexpr uint32_t kPartySlots = 4;
constexpr uint8_t kNotReady = 0xFF;

void Raise(const EmuByte& request) { request.Set(request.Get() + 1); }

void Nothing() {}

// Modes 1 and 2: wait until both steps are done, then pop; mode 1 also ends the
// list-window flag of a menu that was opening.
template <bool ClearsListWindowFlag>
void WaitForSteps() {
    if (wram::kStripRequest.Get() != 0 || wram::kExchangeRequest.Get() != 0) return;
    if (ClearsListWindowFlag) wram::kListWindowFlag.Set(0);
    BMenuPopWindowMode();
}

// Mode 31: the command window image into the window image buffer.
void CopyCommandImage() {
    BMenuCopyCommandImage();
    BMenuPopWindowMode();
}

// Mode 41: the command tile set of the acting member's layout.
void ChooseCommandTiles() {
    const uint32_t slot = wram::kBattleSlotByte.Word().Get();
    uint32_t set = 2;
    if (EmuMapRead8(wram::kAlternateListBytes + slot) != 0)
        set = 3;
    else if (wram::kBattleMenuMode.Get() != 0)
        set = 1;  // cross layout
    wram::kTileAnimARequest.Set(set);
    BMenuPopWindowMode();
}

// Mode 42.
void ListCommandTiles() {
    wram::kTileAnimARequest.Set(2);
    BMenuPopWindowMode();
}

// Mode 34: the end of a member's menu. The ready bytes say who gets a menu next: 0 ready,
// 0xFF none. A normal end leaves the member without one, the pass button (1) puts it back
// in line with 4, and 2 ages every waiting member and makes the longest waiting ready.
void EndMemberMenu() {
    const uint32_t pass = wram::kMenuPassFlag.Get();
    uint32_t index = wram::kBattleSlotByte.Word().Get();
    uint32_t value = 4;
    if (pass == 0) {
        value = kNotReady;
    } else if (pass == 2) {
        for (uint32_t s = 0; s < kPartySlots; ++s) {
            const uint32_t b = EmuMapRead8(wram::kReadyBytes + s);
            if (b != kNotReady) EmuMapWrite8(wram::kReadyBytes + s, b + 1);
        }
        uint32_t best = 0;
        index = 0;
        for (uint32_t s = 0; s < kPartySlots; ++s) {
            const uint32_t b = EmuMapRead8(wram::kReadyBytes + s);
            if (b != kNotReady && b >= best) {
                best = b;
                index = s;
            }
        }
        value = 0;
    }
    if (EmuMapRead8(wram::kReadyBytes + index) != kNotReady) EmuMapWrite8(wram::kReadyBytes + index, value);
    wram::kInputBusy.Set(0);
    wram::kMemberMenuOpen.Set(0);
    wram::kMenuPassFlag.Set(0);
    BMenuPopWindowMode();
    BGfxRedrawOnChange();
}

using Work = void (*)();

// The 45 window modes, by number.
constexpr Work kModes[kLastMode + 1] = {
    Nothing,                    // 0
    WaitForSteps<true>,         // 1
    WaitForSteps<false>,        // 2
    BMenuOpenCommandWindow,     // 3
    BMenuOpenReelWindow,        // 4
    BMenuCloseCommandWindow,    // 5
    BMenuCloseReelWindow,       // 6
    BMenuOpenListWindow,        // 7
    BMenuCloseListWindow,       // 8
    BMenuOpenShortWindow,       // 9
    BMenuCloseShortWindow,      // 10
    BMenuOpenMarkedListWindow,  // 11
    BMenuCloseListWindow,       // 12
    BMenuOpenHeaderWindow,      // 13
    BMenuCloseHeaderWindow,     // 14
    Nothing,                    // 15
    BMenuPopWindowMode,         // 16
    BMenuOpenMarkedListWindow,  // 17
    BMenuCloseListWindow,       // 18
    BMenuOpenListWindow,        // 19
    BMenuCloseListWindow,       // 20
    BMenuOpenListWindow,        // 21
    BMenuCloseListWindow,       // 22
    BMenuOpenLeftSideWindow,    // 23
    BMenuCloseSideWindow,       // 24
    BMenuOpenRightSideWindow,   // 25
    BMenuCloseSideWindow,       // 26
    BMenuOpenListWindow,        // 27
    BMenuCloseListWindow,       // 28
    BMenuOpenListWindow,        // 29
    BMenuCloseListWindow,       // 30
    CopyCommandImage,           // 31
    BMenuOpenListWindow,        // 32
    BMenuCloseListWindow,       // 33
    EndMemberMenu,              // 34
    Nothing,                    // 35
    Nothing,                    // 36
    BMenuOpenGaugeWindow,       // 37
    BMenuCloseGaugeWindow,      // 38
    BMenuPutMenuAway,           // 39
    BMenuBringMenuBack,         // 40
    ChooseCommandTiles,         // 41
    ListCommandTiles,           // 42
    BMenuOpenBitListWindow,     // 43
    BMenuCloseBitListWindow,    // 44
};

// The endings: the running mode is replaced at the head by its wait mode; the modes
// queued behind it stay.
void RequestSteps(uint8_t waitMode) {
    wram::kBMenuWindowMode.Set(waitMode);
    wram::kTripleStepFlag.Set(0);
    Raise(wram::kExchangeRequest);
    Raise(wram::kStripRequest);
}

}  // namespace

extern "C" {

void BMenuRunWindowMode() {
    // Nothing of the queue runs while a window image is on its way to video memory.
    if (wram::kTileAnimBRequest.Get() != 0) return;
    wram::btl::kSlotArgument.Word().Set(wram::kZeroWord.Get());  // open order
    const uint32_t mode = wram::kBMenuWindowMode.Get();
    if (mode > kLastMode) return;
    kModes[mode]();
}

void BMenuPopWindowMode() {
    const uint32_t head = wram::kBMenuWindowMode.address;
    const uint32_t last = wram::kWindowModeQueueLength - 1;
    EmuMapWrite8(head + last, 0);
    for (uint32_t i = 0; i < last; ++i) {
        emu::LoadImm<8>(kA, EmuMapRead8(head + 1 + i));
        EmuMapWrite8(head + i, emu::Get<8>(kA));
    }
    emu::Put<16>(kX, last);
}

void BMenuRequestStepsAndWait() { RequestSteps(2); }

void BMenuRequestStepsAndRelease() { RequestSteps(1); }

void BMenuRequestTransferAndSteps() {
    Raise(wram::kTileAnimBRequest);
    BMenuRequestStepsAndRelease();
}

}  // extern "C"
