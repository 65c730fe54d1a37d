// Battle command interface entry points that are not built yet; see common/pending_call.h.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/command_sub_windows.h"
#include "battle_ui/screen_factories.h"
#include "common/pending_call.h"

extern "C" {
// Passes calls of the battle command interface to PendingCall under a name, with a number and the
// integers that describe the call. A bool method compares the answer with 0, an int method casts
// it, and a void method drops it. Nothing here changes a menu, the target selection or the list
// window itself. Most menu methods put their own slot first among the integers, which tells the
// four menus apart. The ready queue drives many of these, so the order in which it calls them is
// what an implementation has to fit.
void BCmdTargetCursorClose() { PendingCall("BCmdTargetCursorClose", 0); }
void BCmdTargetCursorOpen() { PendingCall("BCmdTargetCursorOpen", 0); }
void BCmdTargetCursorMoveTo(int target) { PendingCall("BCmdTargetCursorMoveTo", 0, {target}); }
}

// Screen classes of the battle command interface: no factory can make one yet.
cUiFlbBase* BCmdNewBattleCommonWindowList() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleCommonWindowList", 0))); }

// The character menus, target selection, the command palette, the ready queue and the
// command buttons' shared focus are built with their own parts of the interface.
using CharMenu = cBattleCommand::cCharMenu;
bool CharMenu::Create() { return PendingCall("cCharMenu::Create", 0, {slot}) != 0; }
void CharMenu::Update() { PendingCall("cCharMenu::Update", 0, {slot}); }
void CharMenu::UpdateView() { PendingCall("cCharMenu::UpdateView", 0, {slot}); }
void CharMenu::PlaceFirstCursor() { PendingCall("cCharMenu::PlaceFirstCursor", 0, {slot}); }
void CharMenu::ReturnToRememberedCommand(bool active) { PendingCall("cCharMenu::ReturnToRememberedCommand", 0, {slot, active}); }
// Two callers in the ready queue depend on this: auto-battle issues nothing for a slot while it is
// false, and UpdateTapRegions wants a member's tap region open just when it is false and the
// all-select region is shown.
bool CharMenu::IsViewShownWithInput() const { return PendingCall("cCharMenu::IsViewShownWithInput", 0, {slot}) != 0; }
void CharMenu::ResetListFocus() { PendingCall("cCharMenu::ResetListFocus", 0, {slot}); }
void CharMenu::ReapplyListFocus() { PendingCall("cCharMenu::ReapplyListFocus", 0, {slot}); }
// Passes the parameter rather than the member slot, unlike the neighbouring methods.
void CharMenu::Open(int s) { PendingCall("cCharMenu::Open", 0, {s}); }
void CharMenu::OpenView() { PendingCall("cCharMenu::OpenView", 0, {slot}); }
void CharMenu::CloseView() { PendingCall("cCharMenu::CloseView", 0, {slot}); }
void CharMenu::OpenButtons() { PendingCall("cCharMenu::OpenButtons", 0, {slot}); }
void CharMenu::CloseButtons() { PendingCall("cCharMenu::CloseButtons", 0, {slot}); }
void CharMenu::SetListShown(bool shown) { PendingCall("cCharMenu::SetListShown", 0, {slot, shown}); }
void CharMenu::ClearList() { PendingCall("cCharMenu::ClearList", 0, {slot}); }
// PruneReadyQueue erases every queued slot whose menu answers false here, and ProcessReadyQueue
// moves a slot to the front only on true.
bool CharMenu::IsUsable() const { return PendingCall("cCharMenu::IsUsable", 0, {slot}) != 0; }
bool CharMenu::RemoveFieldAreas() { return PendingCall("cCharMenu::RemoveFieldAreas", 0, {slot}) != 0; }
void CharMenu::AddFieldArea() { PendingCall("cCharMenu::AddFieldArea", 0, {slot}); }
// Hands over -1 instead of 0, because 0 would read as the first row.
int CharMenu::RememberedRow() const { return static_cast<int>(PendingCall("cCharMenu::RememberedRow", -1, {slot})); }
bool CharMenu::IsListScrolling() const { return PendingCall("cCharMenu::IsListScrolling", 0, {slot}) != 0; }
void CharMenu::SetScissor(bool on) { PendingCall("cCharMenu::SetScissor", 0, {slot, on}); }

using SelectTarget = cBattleCommand::cSelectTarget;
bool SelectTarget::Create() { return PendingCall("cSelectTarget::Create", 0) != 0; }
void SelectTarget::Update() { PendingCall("cSelectTarget::Update", 0); }
// ResetMenuToFirstCommand asks this before ActingSlot and ends the selection only when it is
// running for the slot being reset.
bool SelectTarget::IsSelecting() const { return PendingCall("cSelectTarget::IsSelecting", 0) != 0; }
// Slots run from 0 to 3, so the number handed over is -1, which names no slot.
int SelectTarget::ActingSlot() const { return static_cast<int>(PendingCall("cSelectTarget::ActingSlot", -1)); }
// Command 0 is a real command, hence -1 here too.
int SelectTarget::PendingCommand() const { return static_cast<int>(PendingCall("cSelectTarget::PendingCommand", -1)); }
void SelectTarget::Cancel() { PendingCall("cSelectTarget::Cancel", 0); }
// Callers in the ready queue open the all-select region and refresh the members' regions right
// after this, in that order.
void SelectTarget::End() { PendingCall("cSelectTarget::End", 0); }
void SelectTarget::DisableViewInput() { PendingCall("cSelectTarget::DisableViewInput", 0); }
void SelectTarget::EnableViewInput() { PendingCall("cSelectTarget::EnableViewInput", 0); }
void cBattleCommand::cControl::CancelTargetSelection() { PendingCall("cBattleCommand::cControl::CancelTargetSelection", 0); }

bool cBattleCommand::RepeatRememberedCommand(int slot) { return PendingCall("cBattleCommand::RepeatRememberedCommand", 0, {slot}) != 0; }
// Has to bear being called with no focus shown, and twice in a row: ActivateNext calls it on an
// empty queue without asking first, and may call it again further down in the new layout.
void cBattleCommand::CloseCommandButtonFocus() { PendingCall("cBattleCommand::CloseCommandButtonFocus", 0); }
void cBattleCommand::SetCommandButtonFocusPaused(bool paused) { PendingCall("cBattleCommand::SetCommandButtonFocusPaused", 0, {paused}); }

// Touch battle character menus: the menu model, view and buttons, target selection and
// the palette parts that the ready queue calls.
bool cBattleCommand::IsCommandButtonFocusShown() const { return PendingCall("cBattleCommand::IsCommandButtonFocusShown", 0) != 0; }
// ActivateNext passes keep as false for a slot taken from the queue and true when it falls back on
// the active or first ready slot; UpkeepActiveMenu passes true as well.
void CharMenu::FocusEntry(int entry, bool keep) { PendingCall("cCharMenu::FocusEntry", 0, {slot, entry, keep}); }
// Follows FocusEntry with the same entry when ActivateNext is asked to issue at once.
void CharMenu::DecideEntry(int entry) { PendingCall("cCharMenu::DecideEntry", 0, {slot, entry}); }
// Called for a slot that is appended while the queue already holds something; a slot that enters
// an empty queue goes through ActivateNext instead.
void CharMenu::ShowWaitingFocus() { PendingCall("cCharMenu::ShowWaitingFocus", 0, {slot}); }
void CharMenu::FocusButton(int entry) { PendingCall("cCharMenu::FocusButton", 0, {slot, entry}); }
void CharMenu::ShowListFocus() { PendingCall("cCharMenu::ShowListFocus", 0, {slot}); }
// SetActiveSlot asks this before it touches a menu's tab, and ActivateNext before it asks whether
// the view is shown.
bool CharMenu::HasViewScreen() const { return PendingCall("cCharMenu::HasViewScreen", 0, {slot}) != 0; }
void CharMenu::SetTabActive(bool active) { PendingCall("cCharMenu::SetTabActive", 0, {slot, active}); }
// When pruning empties the queue, the former front's tab is set not open first and active second.
void CharMenu::SetTabOpen(bool open) { PendingCall("cCharMenu::SetTabOpen", 0, {slot, open}); }
int SelectTarget::Scope() const { return static_cast<int>(PendingCall("cSelectTarget::Scope", 0)); }
// Kind 5 together with scope 0 makes ValidateRememberedCommand treat the acting slot apart when it
// draws a random target.
int SelectTarget::Kind() const { return static_cast<int>(PendingCall("cSelectTarget::Kind", 0)); }
// Command palette: its sub-windows and what it calls of the character menus and target selection.
void CharMenu::SetAreaMode(int mode) { PendingCall("cCharMenu::SetAreaMode", 0, {slot, mode}); }
void CharMenu::FocusCommandEntry(int command) { PendingCall("cCharMenu::FocusCommandEntry", 0, {slot, command}); }
void CharMenu::ShowListFocusAt(int cursor) { PendingCall("cCharMenu::ShowListFocusAt", 0, {slot, cursor}); }
void CharMenu::ResetListFlick() { PendingCall("cCharMenu::ResetListFlick", 0, {slot}); }
int CharMenu::ViewHandle() const { return static_cast<int>(PendingCall("cCharMenu::ViewHandle", -1, {slot})); }
// The answer is dropped and the result is null in every case, so a caller must be able to take
// null.
const char* CharMenu::ChargeAnchor() const { PendingCall("cCharMenu::ChargeAnchor", 0, {slot}); return nullptr; }
void SelectTarget::SetPendingCommand(int command, int argument) { PendingCall("cSelectTarget::SetPendingCommand", 0, {command, argument}); }
void SelectTarget::StartForCommand(int slot, int targetByte, int initialTarget) { PendingCall("cSelectTarget::StartForCommand", 0, {slot, targetByte, initialTarget}); }
void cUiFlbBattleCommonWindowList::SetUp(int handle) { PendingCall("cUiFlbBattleCommonWindowList::SetUp", 0, {handle}); }
void cUiFlbBattleCommonWindowList::OpenKind(int k, int s, int c, int fresh) { PendingCall("cUiFlbBattleCommonWindowList::OpenKind", 0, {k, s, c, fresh}); }
void cUiFlbBattleCommonWindowList::Close() { PendingCall("cUiFlbBattleCommonWindowList::Close", 0); }
bool cUiFlbBattleCommonWindowList::Decide() { return PendingCall("cUiFlbBattleCommonWindowList::Decide", 0) != 0; }
void cUiFlbBattleCommonWindowList::TakeCursorRow() { PendingCall("cUiFlbBattleCommonWindowList::TakeCursorRow", 0); }
bool cUiFlbBattleCommonWindowList::IsCursorRowUsable() { return PendingCall("cUiFlbBattleCommonWindowList::IsCursorRowUsable", 0) != 0; }
void cUiFlbBattleCommonWindowList::HideListCursor() { PendingCall("cUiFlbBattleCommonWindowList::HideListCursor", 0); }
// The text parameter has no name and is not passed on; only the two integers are.
void cUiFlbBattleCommonWindowList::SetExtraArea(int index, int screen, const char*) { PendingCall("cUiFlbBattleCommonWindowList::SetExtraArea", 0, {index, screen}); }
// Character menus: target selection and palette parts not built yet.
void SelectTarget::DecideTarget(int id) { PendingCall("cSelectTarget::DecideTarget", 0, {id}); }
void SelectTarget::ShowDelayedCursor(int which, int target) { PendingCall("cSelectTarget::ShowDelayedCursor", 0, {which, target}); }
// Takes no target, unlike ShowDelayedCursor: which alone picks the cursor to close.
void SelectTarget::CloseDelayedCursor(int which) { PendingCall("cSelectTarget::CloseDelayedCursor", 0, {which}); }
void cBattleCommand::cCommandPallete::NoteIssuedCommand(int slot, int command, int argument) { PendingCall("cCommandPallete::NoteIssuedCommand", 0, {slot, command, argument}); }

// The title screen: the battle list window's remembered positions
void cUiFlbBattleCommonWindowList::ClearCursorMemories() { PendingCall("cUiFlbBattleCommonWindowList::ClearCursorMemories", 0); }
