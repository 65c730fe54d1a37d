// The New layout of the character menus: eight buttons in a fixed grid of two rows of four,
// the command list filled up with the character's templates and the member button, the
// other lists on their grid positions, and a list shown only for the slot in front of the
// ready queue.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/char_menu_grid.h"
#include "battle_ui/parts/command_sub_windows.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "render/char_sheets.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

using Model = cBattleCommand::cCharMenu::cModel;
using Button = cBattleCommand::cCommandButton;

// List tables go into tap group 11 + slot, so slots 0 to 3 use 11 to 14. Model::Table() looks the
// table up under the same number, so the two constants must stay equal.
constexpr int kFirstCharMenuGroup = 11;
// Member buttons go into 17 + slot, apart from the list tables, so that the member button can be
// switched on and off without touching the list.
constexpr int kFirstMemberGroup = 17;
constexpr int kGridButtons = 8;
// An index into the command list, not a grid place: BCmdGridPosition still decides where entry 7
// stands.
constexpr int kMemberEntry = 7;
constexpr uint32_t kFingerPriority = 0x800200;
constexpr uint32_t kPassiveFlags = 8;
constexpr int kBlankIcon = 7;
constexpr int kBlankLabel = 5923;
constexpr int kPartySheetGraphic18 = 1;
constexpr int kIdsOffset = 22;

int LayoutSetting() { return cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout(); }
bool AutoBattle() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }
cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

void SetGroupEnabled(int group, bool on) {
    if (cTapGroupCtrl* g = Groups()) g->SetGroupEnabled(group, on);
}

// Commands that character 12 shows as what they stand for in its current state.
bool HasEffectiveCommand(int command) { return (command >= 3 && command <= 16) || command == 19 || command == 24; }

}  // namespace

// Builds the eight buttons first, then the list and its table, because SetUpList measures its
// cells on the first button. The result tells whether the menu's view has a window handle; a
// missing tap controller does not make it fail.
bool Model::CreateNew() {
    cCharMenu& menu = *owner;
    const int setting = LayoutSetting();
    const int memberPosition = BCmdMemberPosition(setting);
    auto* t = new cTapGroupNewCharaMenuListTable(4);
    t->AttachFinger(-1, nullptr, kFingerPriority);
    table = t;
    for (int i = 0; i < kGridButtons; ++i) {
        auto* button = new Button(owner);
        const bool member = i == memberPosition;
        button->view->CreateButton(member);
        button->view->SetIndex(i);
        buttons.push_back(button);
        // What follows is for the member button: it becomes the table's special entry and gets a
        // passive button of its own, whose callback receives the slot.
        if (!member) continue;
        t->SetSpecialEntry(i);
        t->SetSpecialFocusScreen(button->view->privateFocus.handle);
        t->SetFocusScreen(BCmdSharedFocusHandle());
        if (cTapGroupCtrl* g = Groups()) {
            cTapPassiveButton* passive = UiNewTapPassiveButton(button->view->handle, button->view->tapId, kPassiveFlags);
            if (passive != nullptr) {
                passive->callback = BCmdMemberFocus;
                passive->callbackUser = Slot();
                g->SetGroup(kFirstMemberGroup + Slot(), passive);
            }
        }
    }
    SetUpList(2, kGridColumns);
    const int window = menu.view->handle;
    touchAreas[0] = {window, menu.view->GetTouchAreaName()};
    // Both area modes share one area here. SetAreaMode and AddFieldArea return at once in this
    // layout, so the areas are not exchanged later.
    touchAreas[1] = touchAreas[0];
    SetMode(0);
    areaMode = 0;
    t->callback = BCmdNewListFocus;
    t->callbackUser = Slot();
    // Table() hands the table out only while this group holds it, so without a tap controller the
    // list works without a table.
    if (cTapGroupCtrl* g = Groups()) g->SetGroup(kFirstCharMenuGroup + Slot(), t);
    if (menu.character == 12) {
        MenuGameData* data = MenuGameData::Get();
        const uint8_t* record = data != nullptr ? data->Record(12) : nullptr;
        // Reads the four bytes from offset 22 of the record. An id such as 2 is kept as it is,
        // while 19 is looked up and replaced, unless the lookup answers 255. Without a record
        // commandIds stay untouched.
        for (int i = 0; i < 4 && record != nullptr; ++i) {
            int id = record[kIdsOffset + i];
            if (HasEffectiveCommand(id)) {
                const int effective = data->GetEffectiveCommand(12, id);
                if (effective != 255) id = effective;
            }
            commandIds[static_cast<size_t>(i)] = id;
        }
    }
    return window != -1;
}

// Fills the grid from the slot's commands and returns how many entries count as present. Here i
// numbers the commands and position the places, so with another layout setting the same command
// can land on another button.
int Model::BuildCommandListNew() {
    const int slot = Slot();
    const int setting = LayoutSetting();
    const int character = owner->character;
    const bool graphic18 = GfxIsPartySheetKind18(slot) == kPartySheetGraphic18;
    // Worked out once for the whole list: a command is asked for its own usability only when the
    // slot is ready and the battle graphics are idle.
    const bool ready = owner->IsSlotReady() && BCmdIsBattleGfxIdle();
    for (Entry& e : entries) e = Entry{};
    int count = 0;
    for (int i = 0; i < kGridButtons; ++i) {
        const int position = BCmdGridPosition(i, true, 0, setting);
        Entry& e = entries[static_cast<size_t>(position)];
        if (i == kMemberEntry) {
            e = MemberEntry();
            ++count;
            continue;
        }
        const BCmdEntry c = BCmdSlotCommandEntry(slot, i);
        switch (GridShowsEntry(i, c)) {
            case GridShows::kCommand:
                ShowCommand(e, c, ready && owner->IsCommandUsable(c.command));
                ++count;
                break;
            case GridShows::kTemplate:
                // An empty entry still shows which command belongs there. It is not enabled here,
                // so SyncButtons draws it as a disabled button.
                e.id = BCmdTemplateCommand(character, i, graphic18);
                e.shown = true;
                // Entry 2 is blank for each character that gets templates, entry 1 just for
                // character 0 while the state byte is 0. Without menu data entry 1 is not blank.
                // SyncButtons then puts the blank icon and label over the template's own.
                e.blank = i == 2 || (i == 1 && character == 0 && MenuGameData::Get() != nullptr &&
                                     MenuGameData::Get()->GetStateByte1782() == 0);
                ++count;
                break;
            case GridShows::kOwnId:
                // Shown disabled, and not counted.
                e.id = commandIds[static_cast<size_t>(i)];
                e.shown = true;
                break;
            case GridShows::kNothing: break;
        }
    }
    return count;
}

// Decides what one place shows, in order of precedence: a real command, then the template, then
// character 12's own id. 255 stands for empty. Character 5 with an empty entry gets a template;
// character 12 with an empty entry 2 shows commandIds[2], unless that is 255 too.
Model::GridShows Model::GridShowsEntry(int i, const BCmdEntry& c) const {
    if (c.command != 255) return GridShows::kCommand;
    const int character = owner->character;
    if (character >= 0 && character <= 11) return GridShows::kTemplate;
    if (character == 12 && i >= 1 && i <= 3 && commandIds[static_cast<size_t>(i)] != 255) return GridShows::kOwnId;
    // Entry 0 of character 12 and the empty entries of the characters above it.
    return GridShows::kNothing;
}

// The member button is enabled as soon as one of the menus is usable, this menu's own included,
// since it serves to hand the list on and does not depend on the state of this slot alone.
Model::Entry Model::MemberEntry() const {
    Entry e;
    e.id = kBCmdMemberCommand;
    e.shown = true;
    e.member = true;
    for (const cCharMenu* m : Tree().model->charMenus) e.enabled = e.enabled || m->IsUsable();
    return e;
}

// Builds a single entry that stands for the whole party. It carries the number of the first
// targetable member, because Markable needs a real target to accept the entry. The acting slot is
// tested less strictly when scope is 0 and kind is 5, as in TargetValid.
int Model::BuildAllTargetsListNew() {
    const cSelectTarget* target = Tree().model->selectTarget;
    const int acting = target != nullptr ? target->ActingSlot() : -1;
    const bool loose = target != nullptr && target->Scope() == 0 && target->Kind() == 5;
    for (Entry& e : entries) e = Entry{};
    for (int s = 0; s < 4; ++s) {
        if (!BCmdIsPartyTargetable(s, !(loose && s == acting))) continue;
        Entry& e = entries[static_cast<size_t>(BCmdGridPosition(0, true, 5, LayoutSetting()))];
        e.id = s;
        e.target = s;
        e.shown = true;
        e.enabled = BCmdIsBattleGfxIdle();
        e.allTargets = true;
        break;
    }
    // The count is 1 even when no member was targetable and no entry is shown.
    return 1;
}

// Turns a list packed from entry 0 into one indexed by grid place. In list mode 1 with target kind
// 5 the shown entry goes to the place of the first entry instead of its own; places outside 0 to 7
// are dropped.
void Model::PlaceOnGrid() {
    const int setting = LayoutSetting();
    const cSelectTarget* target = Tree().model->selectTarget;
    const bool actorOnly = listMode == 1 && target != nullptr && target->Kind() == 5;
    // A separate array, because moving entries within the one being read could overwrite an entry
    // not yet moved.
    std::array<Entry, kButtons> grid = {};
    for (int j = 0; j < kButtons; ++j) {
        const Entry& e = entries[static_cast<size_t>(j)];
        if (!e.shown) continue;
        const int position = actorOnly ? BCmdGridPosition(0, false, 1, setting) : BCmdGridPosition(j, true, listMode, setting);
        if (position >= 0 && position < kGridButtons) grid[static_cast<size_t>(position)] = e;
    }
    // The sub-list leaves the member position to the member button, so that a slot
    // controlling a monster can still hand the list to another member.
    if (listMode == 4) grid[static_cast<size_t>(BCmdMemberPosition(setting))] = MemberEntry();
    entries = grid;
}

// The grid packs the targets anew when one before the current target comes or goes: the
// focus, the pad cursor and the menu's entries go along with the current target's button,
// so that the keys move on from the target marked and not from the place it stood on.
void Model::FollowCurrentTarget() {
    const cSelectTarget* target = Tree().model->selectTarget;
    // Only the menu whose slot is choosing the target may move the focus; the others would pull it
    // to their own buttons.
    if (target == nullptr || !target->IsSelecting() || target->ActingSlot() != Slot()) return;
    if (listMode != 1 && listMode != 2 && listMode != 3) return;
    const auto shows = [&](int p) {
        return p >= 0 && p < kGridButtons && entries[static_cast<size_t>(p)].shown &&
               entries[static_cast<size_t>(p)].target == target->current;
    };
    // Nothing to do while the button still shows the target, which avoids giving the focus anew.
    if (shows(currentEntry)) return;
    // Say target 6 stood on place 2 and now stands on place 1: place 2 no longer shows it, the
    // search stops at 1, and both entries and the focus move there. If no place shows the target,
    // everything stays as it was.
    for (int p = 0; p < kGridButtons; ++p) {
        if (!shows(p)) continue;
        currentEntry = p;
        cursorEntry = p;
        owner->FocusButton(p);
        return;
    }
}

// Returns what RefreshList answers for the slot that owns the grid, and -1 for the other slots,
// whose lists are emptied.
int Model::RefreshNew(bool force, bool closeFocus) {
    cBattleCommand::cModel& tree = *Tree().model;
    const int slot = Slot();
    const int front = tree.QueueFront();
    const int memberGroup = kFirstMemberGroup + slot;
    const cCommandPallete* palette = tree.palette;
    const bool swordOpen = palette != nullptr && palette->IsSwordSelectionOpen();
    int result = -1;
    // The front of the ready queue owns the grid. With an empty queue the active slot keeps it, so
    // that its list does not vanish between turns.
    if (front == slot || (tree.readyQueue.empty() && tree.activeSlot == slot)) {
        result = RefreshList(force, closeFocus);
        if (tree.readyQueue.empty() && BCmdIsSlotReady(slot)) {
            owner->view->SetTabOpen(false);
            owner->view->SetTabActive(true);
        }
        SetGroupEnabled(memberGroup, true);
        if ((front == slot && !owner->IsSlotReady()) || swordOpen) Tree().CloseCommandButtonFocus();
        if (result >= 0) {
            if (auto* t = dynamic_cast<cTapGroupNewCharaMenuListTable*>(Table())) {
                // The order is laid down anew as 0 to 7. A vertical step of 4 is one row of the
                // grid, so places 2 and 6 are neighbours up and down, and a horizontal step of 1
                // is the next button.
                t->ClearOrder();
                for (int i = 0; i < kGridButtons; ++i) t->AddToOrder(i);
                t->SetWrapKind(1);
                t->SetVerticalStep(4);
                t->SetHorizontalStep(1);
                if (result == currentEntry) t->SetCursor(result);
            }
        }
        FollowCurrentTarget();
    } else {
        // Emptying the entries first makes SyncButtons hide the buttons and RebuildTable disable
        // their table entries. Setting settledScroll to the present scroll keeps IsListScrolling
        // from reporting movement.
        for (Entry& e : entries) e = Entry{};
        SyncButtons();
        entryCount = 0;
        settledScroll = static_cast<int>(Scroll());
        cursorEntry = TopEntry();
        SetGroupEnabled(memberGroup, false);
        RebuildTable();
    }
    const BattleCommandManager* manager = BCmdManagerGet();
    const bool paused = manager != nullptr && manager->paused != 0;
    // Mode 4 is left out on purpose of the rule: from a sub-list the member button must still
    // work. This check comes after the group was enabled above, so it has the last word.
    const bool targetList = listMode == 1 || listMode == 2 || listMode == 3 || listMode == 5;
    if (targetList || paused || (palette != nullptr && palette->IsSubWindowOpen()) || !owner->IsViewShownWithInput())
        SetGroupEnabled(memberGroup, false);
    if (AutoBattle())
        if (auto* t = dynamic_cast<cTapGroupNewCharaMenuListTable*>(Table())) t->HideSpecialFocus();
    return result;
}
