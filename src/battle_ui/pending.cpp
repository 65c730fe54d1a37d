// Battle command interface entry points that are not built yet; see common/pending_call.h.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/command_sub_windows.h"
#include "battle_ui/screen_factories.h"
#include "common/pending_call.h"

// Screen classes of the battle command interface: no factory can make one yet.
cUiFlbBase* BCmdNewBattleCommonWindowList() { return reinterpret_cast<cUiFlbBase*>(static_cast<intptr_t>(PendingCall("BCmdNewBattleCommonWindowList", 0))); }

// Command palette: its sub-windows and what it calls of the character menus and target selection.
void cUiFlbBattleCommonWindowList::SetUp(int handle) { PendingCall("cUiFlbBattleCommonWindowList::SetUp", 0, {handle}); }
void cUiFlbBattleCommonWindowList::OpenKind(int k, int s, int c, int fresh) { PendingCall("cUiFlbBattleCommonWindowList::OpenKind", 0, {k, s, c, fresh}); }
void cUiFlbBattleCommonWindowList::Close() { PendingCall("cUiFlbBattleCommonWindowList::Close", 0); }
bool cUiFlbBattleCommonWindowList::Decide() { return PendingCall("cUiFlbBattleCommonWindowList::Decide", 0) != 0; }
void cUiFlbBattleCommonWindowList::TakeCursorRow() { PendingCall("cUiFlbBattleCommonWindowList::TakeCursorRow", 0); }
bool cUiFlbBattleCommonWindowList::IsCursorRowUsable() { return PendingCall("cUiFlbBattleCommonWindowList::IsCursorRowUsable", 0) != 0; }
void cUiFlbBattleCommonWindowList::HideListCursor() { PendingCall("cUiFlbBattleCommonWindowList::HideListCursor", 0); }
void cUiFlbBattleCommonWindowList::SetExtraArea(int index, int screen, const char*) { PendingCall("cUiFlbBattleCommonWindowList::SetExtraArea", 0, {index, screen}); }
// The palette's inventory bookkeeping of an issued command.
void cBattleCommand::cCommandPallete::NoteIssuedCommand(int slot, int command, int argument) { PendingCall("cCommandPallete::NoteIssuedCommand", 0, {slot, command, argument}); }
