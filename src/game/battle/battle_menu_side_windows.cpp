// The two side commands beside the command window (states 36 and 39): confirm enters the
// side command and closes the member's menu, backing out returns to the command window.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_inputs.h"
#include "game/battle/battle_menu_inputs_internal.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"

namespace {

using namespace btl::inputs;

struct SideWindow {
    uint8_t command;       // the command byte entered
    uint8_t backValue;     // the cancel pad byte that backs out in the list layout
    uint8_t keepButton;    // the side-window button that keeps the state (cross layout)
    uint8_t listX;         // cursor x in the list layout
    uint8_t crossX;        // cursor x in the cross layout
    uint8_t closingState;  // written on a close request
    uint8_t backMode;      // window mode on backing out
};

constexpr SideWindow kLeftWindow{0x14, 1, 0x20, 0x08, 0x10, 35, 24};
constexpr SideWindow kRightWindow{0x15, 2, 0x10, 0x38, 0x70, 38, 26};

// The command window's list-layout cursor rows, by command position.
constexpr uint8_t kCommandRowY[4] = {0x9C, 0xA4, 0xAC, 0xB4};
constexpr uint8_t kCrossLayoutY = 0x9C;

void RunSideWindow(const SideWindow& w) {
    kCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(w.closingState);
        return;
    }
    if (Pressed(kPadLow)) {
        Raise(wram::btl::kMenuCursorSound);
        const uint32_t record = CommandRecord();
        EmuMapWrite8(record + kRecordCommand, w.command);
        EmuMapWrite8(record + kRecordSlot, ActingSlot() & 0xFF);
        Raise(wram::kBMenuCommandCounter);
        Raise(wram::kBMenuCloseRequest);
        return;
    }
    const bool cross = wram::kBattleMenuMode.Get() != 0;
    bool stay;
    if (cross) {
        stay = (wram::btl::kMenuPadHeld.Get() & 0x30) == w.keepButton;
    } else {
        const uint32_t cancel = wram::btl::kMenuPadCancel.Get();
        stay = (cancel & 0x80) == 0 && cancel != w.backValue;
    }
    if (!stay) {
        Raise(wram::btl::kMenuCursorSound);
        wram::kBMenuWindowMode.Set(w.backMode);
        emu::LoadImm<8>(emu::kA, 0);
        BMenuLoadStateScript();
        return;
    }
    if (cross)
        PlaceCursor(w.crossX, kCrossLayoutY);
    else
        PlaceCursor(w.listX, kCommandRowY[EmuMapRead8(kCommandCursor + ActingSlot()) & 3]);
}

}  // namespace

extern "C" {

void BMenuRunLeftCommandState() { RunSideWindow(kLeftWindow); }
void BMenuRunRightCommandState() { RunSideWindow(kRightWindow); }

}  // extern "C"
