// The character menus' model: which entries a slot's list shows and enables, the slot's
// availability tests, the ready cycle driven by the action gauge, the list modes and the
// cursor that follows a scrolling list.
#include <cstdlib>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/parts/battle_sword.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/char_menu_grid.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "render/battle_state.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"

namespace {

using Menu = cBattleCommand::cCharMenu;
using Model = cBattleCommand::cCharMenu::cModel;

// The gauge counts down towards a turn: a value of 256 or more is still filling, and a drop below
// it is the moment SetGauge looks for.
constexpr int kGaugeFull = 256;
constexpr int kGridButtons = 8;
constexpr int kSoundReady = 364;
constexpr int kNoMonster = 0xFFFF;
constexpr int kModeCommands = 0;
constexpr int kModeParty = 1;
constexpr int kModeMonsters = 2;
constexpr int kModeFallen = 3;
constexpr int kModeSubList = 4;
constexpr int kModeAllTargets = 5;
constexpr int kKindActorOnly = 5;
constexpr int kOwnSlotExcludedArgument = 18;


// Commands barred by the stop flag of the New layout and by status A5.
bool BarredByBattleFlag(int c) {
    // Consulted by IsCommandUsable in the New layout while GfxReadBattleFlag is nonzero.
    return c == 0 || (c >= 3 && c <= 17) || c == 19 || c == 22 || c == 24 || (c >= 26 && c <= 29);
}
// Close to the list above but not the same: it leaves commands 0 and 22 usable and bars 25 as
// well, so an edit to one list must not be copied blindly to the other.
bool BarredByStatusA5(int c) { return (c >= 3 && c <= 17) || c == 19 || (c >= 24 && c <= 29); }

}  // namespace

bool Model::FlagsReady(int slot) {
    for (int bit = 0; bit < 4; ++bit)
        if (!BCmdTestCombatantFlag(slot, bit)) return false;
    return !BCmdTestCombatantFlag(slot, 5);
}

void Model::ShowCommand(Entry& e, const BCmdEntry& c, bool enabled) {
    e.id = c.command;
    // The parameter word packs two bytes: 0x1234 gives value 0x34 and targeting 0x12. The target
    // field is not touched, so a caller must reset the entry first or a target index from an
    // earlier target list would survive.
    e.value = c.param & 0xFF;
    e.targeting = c.param >> 8 & 0xFF;
    e.shown = true;
    e.enabled = enabled;
    e.command = true;
}

// ---- the menu ------------------------------------------------------------------------------

Menu::cCharMenu(cBattleCommand* owner, int slot)
    : cBattleClassAccessor<cBattleCommand>(owner), slot(slot), model(new cModel(this)) {
    // The layout picks the view class and the button count here, while the other methods test
    // newLayout again on each call, so the flag has to agree with what was built.
    const bool newLayout = owner != nullptr && owner->newLayout != 0;
    view = newLayout ? new cViewNew(this) : new cView(this);
    control = new cControl(this);
    buttonCount = newLayout ? 8 : 10;
}

// The menu owns its three parts and frees the model first, while the view and the control it can
// reach through its owner still exist.
Menu::~cCharMenu() {
    delete model;
    delete control;
    delete view;
}

void Menu::Prepare(int c, int offset) {
    character = c;
    model->SetSlideOffset(static_cast<float>(offset));
    model->hp = model->maxHp = 9999;
    // Written directly rather than through SetGauge, so no ready hook runs. 0xFFFF counts as
    // filling, which makes the next value below 256 register as the slot becoming ready.
    model->gauge = 0xFFFF;
}

// A running sword charge counts as ready even when the flags do not, so the member is still
// treated as having a turn. IsSlotBlocked and IsCommandUsable then hold back its input for the
// same charge.
bool Menu::IsSlotReady() const { return cModel::FlagsReady(slot) || IsSwordChargeRunning(); }

bool Menu::IsSlotBlocked() const {
    if (!BCmdTestCombatantFlag(slot, 2)) return true;
    if (IsSwordChargeRunning()) return true;
    // Beyond the flag and the charge, two characters can be blocked by a delayed slot kept in
    // target selection: character 7 looks at index 0, character 12 at index 1. Without a target
    // selection nothing is delayed.
    const cSelectTarget* target = owner->model->selectTarget;
    if (target == nullptr) return false;
    if (character == 7) return target->DelayedSlot(0) == slot;
    if (character == 12) return target->DelayedSlot(1) == slot;
    return false;
}

bool Menu::IsSlotAble() const {
    // One condition that holds is enough to make the slot unable. The last test has the opposite
    // sense to its neighbours: it reports a flag that is clear.
    return !(BCmdSlotStatusB4(slot) || BCmdSlotStatusB5(slot) || BCmdSlotStatusA1(slot) || BCmdSlotStatusB7(slot) ||
             BCmdSlotMemoryFlag(slot) || BCmdSlotStatusA6(slot) || BCmdStatusWord3Bit0(slot) ||
             BCmdIsCombatantFlag1Clear(slot));
}

bool Menu::IsSwordChargeRunning() const {
    const cCommandPallete* palette = owner->model->palette;
    // The range test guards the index into swordWait, which holds a charge per party slot.
    if (palette == nullptr || slot < 0 || slot > 3) return false;
    const cUiFlbBattleMotalSwordWait* charge = palette->swordWait[static_cast<size_t>(slot)];
    return charge != nullptr && charge->active != 0;
}

// Three filters in turn: a condition tied to the single command, then the sword charge, which bars
// every command, then the two lists of barred commands. A command missing from the switch passes
// the first filter.
bool Menu::IsCommandUsable(int command) const {
    bool usable = true;
    switch (command) {
        case 2:
        case 12:
        case 23:
        case 26: usable = !BCmdSlotStatusB3(slot); break;
        case 3: usable = BCmdIsByte1CF6High(); break;
        case 7: usable = BCmdCombatantPairBit1(slot); break;
        case 11: usable = BCmdCombatantPairBit7(slot); break;
        default: break;
    }
    if (!usable || IsSwordChargeRunning()) return false;
    // The battle flag matters in the New layout alone; status A5 below applies in both layouts.
    if (owner->newLayout && GfxReadBattleFlag() != 0 && BarredByBattleFlag(command)) return false;
    return !(BCmdSlotStatusA5(slot) && BarredByStatusA5(command));
}

int Menu::PositionOf(int entry) const {
    if (owner->newLayout == 0) return entry;
    const int setting = cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout();
    // The place depends on the list mode and on the player's layout setting, so a position worked
    // out in one mode must not be reused as the place of the same entry in another.
    return BCmdGridPosition(entry, true, model->listMode, setting);
}

void Menu::SetCursor(int entry, bool force) {
    model->cursorEntry = entry;
    const int row = model->RowOfEntry(entry);
    // A row that is already the second visible one is left there, so stepping down does not jump
    // the list. With the top at row 2, row 3 stays put; with the top at row 0, the list scrolls to
    // bring row 3 up. Force scrolls regardless.
    if (row != model->TopRow() + 1 || force) model->ScrollToRow(row);
    const int setting = cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout();
    // A sub-list entry is normally not remembered, as that would overwrite the remembered command.
    // The member button reached with the keys is the exception, and RefreshList makes the matching
    // one when it picks the entry to focus.
    const bool memberInKeyMode = owner->newLayout != 0 && model->listMode == kModeSubList && AppIsKeyInputMode() != 0 &&
                                 entry == BCmdMemberPosition(setting);
    if (model->listMode == kModeCommands || memberInKeyMode) model->rememberedEntry = entry;
    model->currentEntry = entry;
}

void Menu::ResetList() {
    model->SetListSize(model->entryCount);
    if (owner->newLayout == 0) {
        model->list.SetScrollPos(0, 0);
        return;
    }
    // Taking the present offset as settled makes the next Settle see no movement, so it does not
    // shift the cursor chosen here.
    model->settledScroll = static_cast<int>(model->Scroll());
    model->cursorEntry = model->TopEntry();
}

int Menu::CursorEntry() const { return model->cursorEntry; }
int Menu::RememberedEntry() const { return model->rememberedEntry; }

int Menu::FrontEntry() const {
    if (owner->newLayout == 0 || model->listMode != kModeCommands) return ShownStart(model->cursorEntry);
    // A grid behind the queue's front is emptied, and a rebuilt one has its cursor on the
    // grid's first place: the command the member had, or is given at the end of a turn, is
    // the place the menu remembers. The member button is never remembered; a cursor the
    // keys took there stays.
    const int member = BCmdMemberPosition(cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout());
    return model->cursorEntry == member ? member : model->rememberedEntry;
}

int Menu::ShownStart(int entry) const {
    const bool grid = owner->newLayout != 0;
    const int mode = model->listMode;
    // Target lists keep the entry as given; the search below is for command lists and sub-lists.
    if (mode != kModeSubList && mode != kModeCommands) return entry;
    // An empty entry shows no button: the classic list closes up under the entries shown,
    // the grid leaves their places empty. The first entry shown is the first place the
    // list's pad order meets.
    const int setting = cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout();
    const int member = grid ? BCmdMemberPosition(setting) : -1;
    if (grid && entry == member) return entry;
    // The grid's command list has a button at every place but those it leaves empty; a
    // place outside the grid is no place the list shows, and is left as it is.
    if (grid && mode == kModeCommands && (entry < 0 || entry >= kGridButtons)) return entry;
    const int count = mode == kModeSubList ? 4 : cModel::kCommandEntries;
    // The scan returns at once when the wanted place is shown, and otherwise keeps the lowest
    // shown place. It compares places because the grid can order them differently from the
    // entries. In the classic list with entries 0 and 1 empty and 2 filled, asking for 1 gives 2.
    int first = -1;
    for (int j = 0; j < count; ++j) {
        if (!ListShowsEntry(j)) continue;
        const int place = grid ? BCmdGridPosition(j, true, mode, setting) : j;
        if (place == entry) return entry;
        if (first < 0 || place < first) first = place;
    }
    // With nothing shown, the grid falls back on its member button and the classic list returns
    // the entry unchanged.
    if (first >= 0) return first;
    return grid ? member : entry;
}

// Reads the slot's sub-list or command data instead of the entries array, so the answer does not
// wait for the next rebuild. An id of 255 marks an empty entry.
bool Menu::ListShowsEntry(int j) const {
    if (model->listMode == kModeSubList) return BCmdSlotSubListEntry(slot, j).command != 255;
    const BCmdEntry c = BCmdSlotCommandEntry(slot, j);
    if (owner->newLayout == 0) return c.command != 255;
    return model->GridShowsEntry(j, c) != cModel::GridShows::kNothing;
}

void Menu::SetRememberedFlags(const BCmdTargetFlags& flags) { model->rememberedFlags = flags; }

void Menu::SetMode(int mode) { model->SetMode(mode); }
void Menu::SetHp(int v) { model->hp = static_cast<uint16_t>(v); }
void Menu::SetMaxHp(int v) { model->maxHp = static_cast<uint16_t>(v); }
void Menu::SetMp(int v) { model->mp = static_cast<uint16_t>(v); }
void Menu::SetMaxMp(int v) { model->maxMp = static_cast<uint16_t>(v); }
// The cut to 16 bits turns a negative value into a large one, for example -1 into 65535, which the
// model takes as filling.
void Menu::SetGauge(int v) { model->SetGauge(static_cast<uint16_t>(v)); }
void Menu::SetSubGauge(int v) { model->subGauge = static_cast<uint16_t>(v); }

// ---- the model -----------------------------------------------------------------------------

void Model::SetSlideOffset(float offset) {
    slideOffset = offset;
    owner->view->SetSlideOffset(offset);
}

void Model::SetGauge(int value) {
    // Kept before the overwrite, because the hooks depend on the step from the old value to the
    // new. From 300 to 200 is the crossing into ready; from 200 to 100 is a slot that was already
    // past it.
    const int previous = gauge;
    gauge = static_cast<uint16_t>(value);
    const int slot = Slot();
    const bool wasFilling = previous >= kGaugeFull;
    if (wasFilling && value < kGaugeFull) {
        if (owner->IsSlotAble() && owner->IsSlotReady()) {
            OnBecameReady();
            // The sound has stricter conditions than the queueing above it: a slot can become
            // ready silently while the battle is busy or the command view takes no input.
            if (BCmdIsBattleGfxIdle() && Tree().view->IsShownWithInput() && !BCmdIsCornerBlocked() &&
                !BCmdIsSpecialFormation())
                SndPlaySoundById(kSoundReady);
        } else {
            // The hook may put the old gauge value back. The next SetGauge then sees the same
            // crossing again, so a slot that cannot act yet is retried rather than lost.
            OnReadyLost(previous);
        }
        return;
    }
    // The crossing has returned above, so wasFilling here means the gauge is still at 256 or more.
    // A filling slot with a pending target is not dropped from the cycle but goes through the two
    // branches below.
    if (wasFilling && !BCmdIsPendingTargetSlot(slot)) OnNotReady();
    else if (!owner->IsSlotBlocked() && BCmdIsBattleGfxIdle()) Tree().model->QueueEnsure(slot);
    else OnStillWaiting();
    // A sub-list still open while the gauge fills goes back to commands once its control byte is
    // 255.
    if (wasFilling && listMode == kModeSubList && BCmdSlotControlByte(slot) == 255) SetMode(kModeCommands);
}

namespace {

bool AbleAndReady(const Menu& menu) { return menu.IsSlotAble() && menu.IsSlotReady(); }
bool AutoBattleOn() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }

}  // namespace

// Classic keeps plain order of readiness. In the New layout the slot may go to the front, but it
// does not displace a front member who can act.
void Model::OnBecameReady() {
    cBattleCommand::cModel& tree = *Tree().model;
    const int slot = Slot();
    if (Tree().newLayout == 0) {
        tree.QueueAppend(slot);
        return;
    }
    bool free = true;
    // The slot is free to lead when no other member is both able and ready.
    for (int i = 0; i < 4; ++i)
        if (i != slot && AbleAndReady(*tree.charMenus[static_cast<size_t>(i)])) free = false;
    const int front = tree.QueueFront();
    // The range test comes first because front is used as an index into the menus.
    const bool frontIdle = front < 0 || front > 3 || !AbleAndReady(*tree.charMenus[static_cast<size_t>(front)]);
    if (front == -1 && tree.activeSlot == -1) tree.SetActiveSlot(slot);
    // An idle front is still respected when it is the member the player tapped; the newcomer then
    // joins at the back.
    if (free || (frontIdle && front != tree.tappedSlot)) {
        // Removed before it is pushed, so the slot does not stand in the queue twice. The active
        // slot is set after ActivateNext so that this slot is the last one named.
        tree.QueueRemove(slot);
        tree.readyQueue.push_front(slot);
        tree.ActivateNext(false);
        tree.SetActiveSlot(slot);
    } else if (front != slot) {
        tree.QueueAppend(slot);
    }
}

void Model::OnReadyLost(int previous) {
    cBattleCommand::cModel& tree = *Tree().model;
    if (Tree().newLayout == 0) {
        // Restoring the old value keeps the crossing pending: after 300 to 200 the gauge holds 300
        // again, and the next 200 is tested afresh.
        gauge = static_cast<uint16_t>(previous);
        tree.OnMenuDone(Slot());
        return;
    }
    const int flags = BCmdCombatantFlags(Slot());
    // Bit 0x20 refuses outright. Otherwise bits 0x109 must be set, whatever the rest, or the word
    // must be exactly 9 or 0x1009: 0x10B passes, 0xB does not.
    const bool flagsAllow = (flags & 0x20) == 0 && ((flags & 0x109) == 0x109 || flags == 9 || flags == 0x1009);
    // Leaving here keeps the new low gauge, so later updates take the QueueEnsure or
    // OnStillWaiting path instead of a second crossing.
    if (!BCmdIsBattleGfxIdle() || !(owner->IsSlotAble() || flagsAllow)) return;
    gauge = static_cast<uint16_t>(previous);
    tree.OnMenuDone(Slot());
}

void Model::OnStillWaiting() {
    if (Tree().newLayout == 0) return;
    cBattleCommand::cModel& tree = *Tree().model;
    const bool front = tree.QueueFront() == Slot();
    // Outside auto battle the front slot keeps its turn whatever its state. A slot further back
    // stays only if no sword charge runs and it is able and ready; auto battle ends the stay for
    // both.
    const bool stays = !AutoBattleOn() && (!owner->IsSwordChargeRunning() || front) && (front || AbleAndReady(*owner));
    if (!stays) tree.OnMenuDone(Slot());
}

void Model::OnNotReady() {
    cBattleCommand::cModel& tree = *Tree().model;
    // In the New layout the front slot keeps its place while its gauge fills, unless auto battle
    // is on.
    if (Tree().newLayout == 0 || tree.QueueFront() != Slot() || AutoBattleOn()) tree.OnMenuDone(Slot());
}

void Model::SetMode(int mode) {
    const int slot = Slot();
    // The control byte holds a combatant number above its lowest bit, so 10 means combatant 5.
    // When that combatant's flag 0 is set, a request for commands opens the sub-list instead.
    if (mode == kModeCommands && BCmdTestCombatantFlag(BCmdSlotControlByte(slot) >> 1, 0)) mode = kModeSubList;
    // Must come before listMode changes and Refresh rebuilds the entries, since TopEntry reads the
    // list that is being left. RefreshList scrolls back to it when the commands return.
    if (listMode == kModeCommands) savedCommandRow = TopEntry();
    bool changed = mode != listMode;
    // The all-targets list is sticky: a request for a party, monster or fallen list leaves it in
    // place, and only commands or the sub-list end it.
    if (listMode == kModeAllTargets) {
        changed = mode == kModeCommands || mode == kModeSubList;
        if (!changed) mode = kModeAllTargets;
    }
    // The button focus is kept in one case: a change into the sub-list after a command was issued.
    const bool closeFocus = !(changed && mode == kModeSubList) || commandIssued == 0;
    listMode = mode;
    // Runs even when the mode is unchanged, so the entries follow the current battle state; the
    // change only decides whether the layout is forced.
    Refresh(changed, closeFocus);
    if (changed) dirty = 1;
}

// Scroll is zero or negative below the top, hence the sign. At -120 with a pitch of 60 and one
// column the top row is 2. With several columns the result counts cells, not lines. A pitch of 0
// gives 0 instead of a division by zero.
int Model::TopRow() const { return RowPitch() > 0 ? -static_cast<int>(Scroll()) * Columns() / RowPitch() : 0; }

int Model::TopEntry() const { return EntryAtRow(TopRow()); }

void Model::ScrollToRow(int row) {
    // The row counts cells as TopRow does, so it is divided by the columns to get the list's line.
    list.SetScrollPos(row / Columns(), 0);
    settledScroll = static_cast<int>(Scroll()) + row / Columns() * RowPitch();
}

void Model::SetListSize(int count) {
    // The grid has a fixed size and ignores the count. In the classic list five entries and one
    // extra row make six rows, so with two visible the last entry can still stand at the top.
    if (Tree().newLayout != 0) list.SetListSize(2, kGridColumns, 2, kGridColumns);
    else list.SetListSize(2, 1, count + extraRows, 1);
}

int Model::Refresh(bool force, bool closeFocus) {
    return Tree().newLayout != 0 ? RefreshNew(force, closeFocus) : RefreshList(force, closeFocus);
}

int Model::RefreshList(bool force, bool closeFocus) {
    // Done before the rebuild, and AutoFocus below gives the focus anew, as it does nothing while
    // a focus is shown.
    if (force && closeFocus) Tree().CloseCommandButtonFocus();
    const bool grid = Tree().newLayout != 0;
    int count = 0;
    switch (listMode) {
        case kModeCommands: count = grid ? BuildCommandListNew() : BuildCommandList(); break;
        case kModeParty: count = BuildPartyList(false); break;
        case kModeMonsters: count = BuildMonsterList(); break;
        case kModeFallen: count = BuildPartyList(true); break;
        case kModeSubList: count = BuildSubList(); break;
        case kModeAllTargets: count = grid ? BuildAllTargetsListNew() : BuildAllTargetsList(); break;
        default: break;
    }
    // The shared builders fill entries by slot, monster or command order, so they are moved to
    // grid places afterwards. The New layout's own two builders are left out of this step.
    if (grid && listMode != kModeCommands && listMode != kModeAllTargets) PlaceOnGrid();
    // A menu without a character shows nothing. This has to precede SyncButtons, which carries the
    // shown state to the buttons.
    if (owner->character == 255)
        for (Entry& e : entries) e.shown = e.enabled = false;
    SyncButtons();
    if (force) AutoFocus();
    int result = 0;
    if (Table() != nullptr) {
        result = RebuildTable();
    } else {
        // Without a table the result is the first shown entry, enabled or not, and 0 when the slot
        // is not waiting for a command.
        const bool tableEnabled = FlagsReady(Slot()) && BCmdIsBattleGfxIdle();
        for (int i = 0; i < kButtons; ++i)
            if (tableEnabled && entries[static_cast<size_t>(i)].shown) {
                result = i;
                break;
            }
    }
    // By now the buttons and the table are up to date; what is skipped is the scroll, the cursor
    // and the list size. Only the number of entries is compared, so a swap of one command for
    // another leaves the scroll alone.
    if (!force && count == entryCount) return -1;
    SetListSize(count);
    entryCount = count;
    if (cTapGroupCharaMenuListTable* t = Table()) t->SetEntryCount(count);
    const cCommandPallete* palette = Tree().model->palette;
    const cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    const bool groupZero = groups != nullptr && groups->GetCurrentGroup() == 0;
    // The remembered entry is not offered while a palette sub-window is open and tap group 0 is
    // current.
    if (palette == nullptr || !palette->IsSubWindowOpen() || !groupZero) {
        const int setting = cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout();
        const bool memberInKeyMode = Tree().newLayout != 0 && AppIsKeyInputMode() != 0 &&
                                     rememberedEntry == BCmdMemberPosition(setting);
        if (listMode == kModeCommands || (listMode == kModeSubList && memberInKeyMode)) result = rememberedEntry;
    }
    settledScroll = static_cast<int>(Scroll());
    cursorEntry = TopEntry();
    if (listMode == kModeCommands) {
        ScrollToRow(savedCommandRow);
    } else if (listMode == kModeParty) {
        // The party list opens on the acting member's own slot, scrolled into view unless it is
        // already the second visible row.
        cursorEntry = Slot();
        const int row = RowOfEntry(Slot());
        if (row != TopRow() + 1) ScrollToRow(row);
    }
    return result;
}

void Model::AutoFocus() {
    if (Tree().IsCommandButtonFocusShown()) return;
    const bool grid = Tree().newLayout != 0;
    int focus = -1;
    if (listMode == kModeCommands) {
        // The remembered command; the classic list leaves command 14 and a disabled entry
        // without focus.
        const int e = rememberedEntry;
        if (e >= 0 && e < kButtons) {
            const Entry& en = entries[static_cast<size_t>(e)];
            if (en.shown && en.command && (grid || (en.id != 14 && en.enabled))) focus = e;
        }
    } else {
        // The first entry the list was built with: in the grid the lowest target, or the
        // first sub-list entry in the command order.
        const int setting = cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout();
        // Picks the shown entry with the lowest order value, not the lowest place. In a grid with
        // target 6 at place 0 and target 4 at place 1, place 1 wins. The member button is passed
        // over.
        int best = 0;
        for (int i = 0; i < kButtons; ++i) {
            const Entry& en = entries[static_cast<size_t>(i)];
            if (!en.shown || en.member) continue;
            const int order = !grid ? i : listMode == kModeSubList ? BCmdGridEntry(i, kModeSubList, setting) : en.target;
            if (focus < 0 || order < best) focus = i, best = order;
        }
    }
    if (focus >= 0) owner->FocusButton(focus);
}

int Model::BuildCommandList() {
    const int slot = Slot();
    // When the slot is not ready the commands are still shown, but disabled.
    const bool ready = owner->IsSlotReady() && BCmdIsBattleGfxIdle();
    int count = 0;
    for (int i = 0; i < kButtons; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        // All ten entries are reset, including those past the commands, so nothing remains from a
        // longer target list.
        e = Entry{};
        if (i >= kCommandEntries) continue;
        const BCmdEntry c = BCmdSlotCommandEntry(slot, i);
        // An empty entry leaves a gap in the array. With entries 0, 1 and 3 filled the count is 3,
        // and entry 3 stands on row 2, which RowOfEntry and EntryAtRow work out.
        if (c.command == 255) continue;
        ShowCommand(e, c, ready && owner->IsCommandUsable(c.command));
        ++count;
    }
    return count;
}

int Model::BuildSubList() {
    const int slot = Slot();
    // The MP test below uses the combatant named by the control byte, while readiness is that of
    // the slot.
    const int combatant = BCmdSlotControlByte(slot) >> 1;
    const bool ready = owner->IsSlotReady() && BCmdIsBattleGfxIdle();
    int count = 0;
    for (int i = 0; i < kButtons; ++i) {
        Entry& e = entries[static_cast<size_t>(i)];
        e = Entry{};
        if (i >= 4) continue;
        const BCmdEntry c = BCmdSlotSubListEntry(slot, i);
        if (c.command == 255) continue;
        const BCmdSpellRecordBytes record = BCmdSpellRecord(c.command);
        // Byte 5 of the record is compared with the MP: at 20, a combatant with 19 gets a disabled
        // entry and one with 20 an enabled one. A record whose byte 0 is 255 skips the test.
        ShowCommand(e, c, ready && (record[0] == 255 || BCmdCombatantMp(combatant) >= record[5]));
        ++count;
    }
    return count;
}

int Model::BuildPartyList(bool fallen) {
    const cSelectTarget* target = Tree().model->selectTarget;
    const int acting = target != nullptr ? target->ActingSlot() : -1;
    const bool idle = BCmdIsBattleGfxIdle();
    int count = 0;
    for (Entry& e : entries) e = Entry{};
    // The entry index is the party slot itself, so a missing member leaves a gap and the others
    // keep their index.
    const auto show = [&](int s, bool enabled) {
        Entry& e = entries[static_cast<size_t>(s)];
        e.id = s;
        e.target = s;
        e.shown = true;
        e.enabled = enabled;
        ++count;
    };
    // This kind lists the acting slot alone, or nothing when that slot is out of range or not
    // targetable.
    if (!fallen && target != nullptr && target->Kind() == kKindActorOnly) {
        if (acting >= 0 && acting < 4 && BCmdIsPartyTargetable(acting, false)) show(acting, idle);
        return count;
    }
    const bool ownExcluded = target != nullptr && target->argument == kOwnSlotExcludedArgument;
    for (int s = 0; s < 4; ++s) {
        const bool valid = fallen ? BCmdIsFallenTarget(s) : BCmdIsPartyTargetable(s, true);
        // An excluded own slot stays visible and counted but cannot be chosen.
        if (valid) show(s, idle && !(ownExcluded && s == acting));
    }
    return count;
}

int Model::BuildMonsterList() {
    const bool idle = BCmdIsBattleGfxIdle();
    int count = 0;
    for (Entry& e : entries) e = Entry{};
    for (int m = 0; m < 6; ++m) {
        if (!BCmdIsMonsterTargetable(m)) continue;
        Entry& e = entries[static_cast<size_t>(m)];
        e.id = m;
        // Monster 2 sits at entry 2 with id 2 but target 6, so code that marks a target must use
        // the target field, not the entry index.
        e.target = 4 + m;
        e.shown = true;
        e.enabled = idle;
        ++count;
    }
    return count;
}

int Model::BuildAllTargetsList() {
    const cSelectTarget* target = Tree().model->selectTarget;
    const int acting = target != nullptr ? target->ActingSlot() : -1;
    const bool actorLoose = target != nullptr && target->Scope() == 0 && target->Kind() == kKindActorOnly;
    const bool idle = BCmdIsBattleGfxIdle();
    int count = 0;
    for (Entry& e : entries) e = Entry{};
    for (int n = 0; n < kButtons; ++n) {
        // The acting slot is tested with the looser argument that BuildPartyList uses for the
        // actor-only kind; the other slots get the strict one.
        const bool valid = n < 4 ? BCmdIsPartyTargetable(n, !(actorLoose && n == acting)) : BCmdIsMonsterTargetable(n - 4);
        if (!valid) continue;
        Entry& e = entries[static_cast<size_t>(n)];
        // Here the entry index equals the target index: entry 6 has target 6 and id 2, the
        // monster's own number.
        e.id = n < 4 ? n : n - 4;
        e.target = n;
        e.shown = true;
        e.enabled = idle;
        ++count;
    }
    return count;
}

int Model::ShownCount() const {
    int n = 0;
    for (const Entry& e : entries) n += e.shown ? 1 : 0;
    return n;
}

int Model::EntryAtRow(int n) const {
    const int shown = ShownCount();
    // With entries 0, 2 and 5 shown, row 1 is entry 2 and row 3 gives the last one, entry 5. Row 4
    // gives 0, which a caller cannot tell from a real entry 0.
    if (n == shown && n > 0) return EntryAtRow(n - 1);
    if (n < 0 || n > shown) return 0;
    int row = 0;
    for (int i = 0; i < kButtons; ++i) {
        if (!entries[static_cast<size_t>(i)].shown) continue;
        if (row == n) return i;
        ++row;
    }
    return 0;
}

int Model::RowOfEntry(int entry) const {
    // The grid does not scroll by entry, so its entries share row 0.
    if (Tree().newLayout != 0) return 0;
    const int last = entry < kButtons ? entry : kButtons - 1;
    int row = 0;
    for (int i = 0; i < last; ++i) row += entries[static_cast<size_t>(i)].shown ? 1 : 0;
    return row;
}

int BCmdSettleRow(const BCmdSettleInput& in) {
    const int s = in.scroll;
    // The pitch test also protects the divisions and the remainder below.
    if (s == in.settled || in.rowPitch <= 0) return -1;
    // Division cuts towards zero: with a pitch of 60 and one column, -40 is still top row 0 and
    // -70 is row 1.
    const int top = -(in.columns * s / in.rowPitch);
    const int settledTop = -(in.columns * in.settled / in.rowPitch);
    int c = in.cursorRow;
    const int r = std::abs(s) % in.rowPitch;
    const int half = in.rowPitch / 2;
    if (top < c) {
        // A cursor below the two visible rows is pulled up once the top row is less than half
        // scrolled away: at -70 the top is 1, so cursor row 3 becomes 2. At -100 the remainder is
        // 40 and row 3 stays.
        if (top + 1 < c && r < half) c = top + 1;
    } else if (r >= half) {
        // The cursor's row is at or above the top and at least half gone, so the cursor moves to
        // the next one: at -40 row 0 gives way to row 1.
        c = top + 1;
    }
    // A list pulled down beyond its top has a positive offset. At 40 a cursor on row 1 steps back
    // to 0, and one on row 0, just moved to 1 above, returns to 0.
    if (settledTop == 0 && top == 0 && s > 0 && c > 0 && r >= half) --c;
    return c;
}

void Model::Settle() {
    const int s = static_cast<int>(Scroll());
    const int row = BCmdSettleRow({s, settledScroll, RowPitch(), Columns(), RowOfEntry(cursorEntry)});
    if (row < 0) return;
    const int e = EntryAtRow(row);
    if (e != cursorEntry) {
        cSelectTarget* target = Tree().model->selectTarget;
        const bool commands = listMode == kModeCommands || listMode == kModeSubList;
        const int marked = e >= 0 && e < kButtons ? entries[static_cast<size_t>(e)].target : -1;
        // In a target list the selection follows the cursor by the entry's target index, and the
        // current target is set before it is marked.
        if (!commands && target != nullptr && target->IsSelecting() && marked >= 0) {
            target->SetCurrent(marked);
            target->Mark(target->Scope(), TargetKindOfMode(listMode), marked, false);
        }
        if (commands || (target != nullptr && target->IsSelecting())) owner->FocusEntry(e, false);
        cursorEntry = e;
        cCommandPallete* palette = Tree().model->palette;
        if (palette != nullptr && palette->IsSubWindowOpen()) palette->CloseAll(false);
    }
    // Updated even when the cursor stays, so that the next call measures movement from here.
    settledScroll = s;
}
