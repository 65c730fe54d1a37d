// The battle command screen: changes of visibility and input only when the state
// changes (so opening an open screen neither re-shows it nor re-enables its input), and
// the tap callbacks handed to the screen's listener after the press effects.
#include "battle_ui/parts/battle_command_ui.h"

#include "battle_ui/parts/screen_factories.h"

namespace {
constexpr uint32_t kInputBit = kUiScreenInput;
constexpr uint32_t kShownBit = kUiScreenShown;
}  // namespace

bool cBattleCommandUi::Show() {
    if (flags & kShownBit) return true;
    return cUiFlbTapBase::Show();
}

bool cBattleCommandUi::Hide() {
    if ((flags & kShownBit) == 0) return true;
    return cUiFlbTapBase::Hide();
}

bool cBattleCommandUi::EnableInputOnce() {
    if (flags & kInputBit) return true;
    return EnableInput(false);
}

bool cBattleCommandUi::DisableInputOnce() {
    if ((flags & kInputBit) == 0) return true;
    return DisableInput(false);
}

void cBattleCommandUi::Open() {
    EnableInputOnce();
    Show();
}

void cBattleCommandUi::Close() {
    DisableInputOnce();
    Hide();
}

void cBattleCommandUi::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    if (listener) listener->OnTapDown(id);
}

void cBattleCommandUi::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    if (listener) listener->OnTapUp(id);
}

void cBattleCommandUi::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    lastDecide_ = listener ? listener->OnTapDecide(id) : 0;
}

void cBattleCommandUi::OnTapExtra(int id) {
    if (listener) listener->OnTapExtra(id);
}

void cBattleCommandUi::OnTapCancel(int id) {
    if (listener) listener->OnTapCancel(id);
}

cUiFlbBase* BCmdNewBattleCommandUi() { return new cBattleCommandUi(); }
cUiFlbBase* BCmdNewBattleMotalSwordSelectUi() { return new cUiFlbBattleMotalSwordSelectUi(); }
cUiFlbBase* BCmdNewBattleMotalSwordWaitUi() { return new cUiFlbBattleMotalSwordWaitUi(); }
cUiFlbBase* BCmdNewBattlePauseIconUi() { return new cUiFlbBattlePauseIconUi(); }
