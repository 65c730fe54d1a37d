// The command window of a member's menu (state 5): the command cursor in the cross and
// the list layout, the pass button, the side windows, the confirm and the hand-off to the
// touch command interface.
#include <cstdint>

#include "game/battle/battle_menu.h"
#include "game/battle/battle_menu_commands.h"
#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint32_t kPositions = 4;
constexpr uint32_t kCommandListStride = 12;
constexpr uint32_t kAlternateCommand = 0x0E;
constexpr uint32_t kPassButton = 0x40;
constexpr uint32_t kCloseState = 15;

// Cursor places by position: cross layout top, left, right, bottom; the list layout's rows.
constexpr uint8_t kCrossPlaces[kPositions][2] = {{56, 156}, {24, 164}, {88, 164}, {56, 172}};
constexpr uint8_t kListPlaces[kPositions][2] = {{24, 156}, {24, 164}, {24, 172}, {24, 180}};

// Cross layout: the position each direction key aims at, in the order the keys apply.
struct Aim {
    uint8_t key;
    uint8_t position;
};
constexpr Aim kCrossAims[] = {{0x08, 0}, {0x04, 3}, {0x02, 1}, {0x01, 2}};

void Increment(EmuByte b) { b.Set(b.Get() + 1); }

class CommandWindow {
public:
    CommandWindow()
        : slot_(wram::kBattleSlotByte.Word().Get()),
          cursor_{wram::kCommandCursors + slot_},
          padLow_(dp::kMenuPadPressed.Get() & 0xFF),
          padHigh_(dp::kMenuPadPressed.Get() >> 8) {}

    void Run();

private:
    // Tests the entry under the cursor (the test keeps the cursor to 0-3): true when it
    // can be chosen.
    bool Choosable() const {
        EmuSetX(slot_);
        EmuSetY(kCommandListStride * slot_);
        alternate_ ? BMenuTestAltCommandSlot() : BMenuTestCommandSlot();
        return !emu::Carry();
    }
    // Moves the cursor one way until it rests on a choosable entry; at most one round of
    // the four entries, so a list with none choosable cannot hold the menu. False then.
    bool Step(bool up) const {
        for (uint32_t i = 0; i < kPositions; ++i) {
            cursor_.Set((cursor_.Get() + (up ? kPositions - 1 : 1)) % kPositions);
            if (Choosable()) return true;
        }
        return false;
    }
    void PlaceCursor(const uint8_t (&places)[kPositions][2]) const {
        const uint32_t p = cursor_.Get() % kPositions;
        dp::kMenuCursorX.Set(places[p][0]);
        dp::kMenuCursorY.Set(places[p][1]);
        dp::kMenuCursorShown.Set(1);
    }

    // The list layout's cursor: on to a choosable entry, then up or down by the pad (up
    // wins). False when no entry can be chosen.
    bool MoveInList() const {
        if (!Choosable()) return Step(false);
        if ((padHigh_ & 0x0C) == 0) return true;
        Increment(dp::kMenuCursorSound);
        return Step((padHigh_ & 0x08) != 0);
    }

    void RunCross();
    void RunList();
    void RunAlternate();
    void OpenSideWindow(uint32_t mode, uint32_t script) const;
    void ConfirmMain() const;
    void ConfirmAlternate() const;

    uint32_t slot_;
    EmuByte cursor_;
    uint32_t padLow_;
    uint32_t padHigh_;
    bool alternate_ = false;
};

void CommandWindow::Run() {
    wram::kInputBusy.Set(0);
    dp::kMenuCursorShown.Set(0);
    if (wram::kBMenuCloseRequest.Get() != 0) {
        wram::kBMenuStateByte.Set(kCloseState);
        return;
    }
    wram::kTwoPartCommand.Set(0);
    wram::kCommandSecondPart.Set(0);
    if (padHigh_ == kPassButton) {
        Increment(dp::kMenuCursorSound);
        Increment(wram::kBMenuCloseRequest);
        wram::kMenuPassFlag.Set(1);
        return;
    }
    if (EmuMapRead8(wram::kAlternateListBytes + slot_) != 0) {
        alternate_ = true;
        RunAlternate();
    } else if (wram::kBattleMenuMode.Get() != 0) {
        RunCross();
    } else {
        RunList();
    }
}

void CommandWindow::RunCross() {
    bool any = false;
    for (uint32_t i = 0; i < kPositions && !(any = Choosable()); ++i) cursor_.Set((cursor_.Get() + 1) % kPositions);
    if (any) {
        for (const Aim& aim : kCrossAims) {
            if ((padHigh_ & aim.key) == 0) continue;
            const uint32_t old = cursor_.Get();
            EmuMapWrite8(dp::kBMenuListCursorFrame, old);
            cursor_.Set(aim.position);
            if (!Choosable())
                cursor_.Set(old);
            else if (aim.position != old)
                Increment(dp::kMenuCursorSound);
        }
    }
    switch (padLow_ & 0x30) {
    case 0x20: return OpenSideWindow(23, 11);
    case 0x10: return OpenSideWindow(25, 12);
    default: break;
    }
    if (!any) return;
    if (padLow_ & 0x80) return ConfirmMain();
    PlaceCursor(kCrossPlaces);
}

void CommandWindow::RunList() {
    const bool any = MoveInList();
    if (any && (padLow_ & 0x80)) return ConfirmMain();
    switch (padHigh_ & 0x0F) {
    case 0x02: return OpenSideWindow(23, 11);
    case 0x01: return OpenSideWindow(25, 12);
    default: break;
    }
    if (BCmdPort().isActive() == 1) {
        BCmdPort().publishBusy();
        return;
    }
    if (any) PlaceCursor(kListPlaces);
}

void CommandWindow::RunAlternate() {
    const bool any = MoveInList();
    if (!any) return;
    if (padLow_ & 0x80) return ConfirmAlternate();
    PlaceCursor(kListPlaces);
}

void CommandWindow::OpenSideWindow(uint32_t mode, uint32_t script) const {
    Increment(dp::kMenuCursorSound);
    BMenuResetMemberCommand();
    wram::kBMenuWindowMode.Set(mode);
    emu::Put<8>(emu::kA, script);
    BMenuLoadStateScript();
}

void CommandWindow::ConfirmMain() const {
    Increment(dp::kMenuConfirmSound);
    Increment(wram::kInputBusy);
    BMenuRunChosenCommand();
}

void CommandWindow::ConfirmAlternate() const {
    Increment(dp::kMenuConfirmSound);
    BMenuCommandSlotOffset();
    const uint32_t entry = wram::kLinkedAttackLists + EmuGetX();
    BMenuResetMemberCommand();
    const uint32_t record = wram::kCommandInputQueue + EmuGetY();
    wram::kBMenuTargetKind.Set(EmuMapRead8(entry + 2));
    EmuMapWrite8(record + 1, kAlternateCommand);
    wram::kBMenuActionArgument.Set(EmuMapRead8(entry));
    BMenuBeginTargeting();
}

}  // namespace

extern "C" void BMenuRunCommandWindow() { CommandWindow().Run(); }
