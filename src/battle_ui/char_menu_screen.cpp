// The character menus on the screen: their buttons and list table, the per-frame update,
// opening a menu whose slot became ready, the focus that follows the cursor, target marks
// on the list rows and the list's touch areas.
#include <algorithm>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/char_menu_grid.h"
#include "battle_ui/parts/command_sub_windows.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

using Menu = cBattleCommand::cCharMenu;
using Model = cBattleCommand::cCharMenu::cModel;
using Button = cBattleCommand::cCommandButton;

// The same base number as in the New layout's CreateNew, since Table() checks the tables of both
// layouts against it.
constexpr int kFirstCharMenuGroup = 11;
constexpr uint32_t kFingerPriority = 0x800200;
constexpr uint32_t kYellow = 0xFFF8D800;
constexpr uint32_t kWhite = 0xFFFFFFFF;
// The answer of BCmdFirstMonsterInMask that is taken to mean no monster; it must be tested before
// the value is used as an entry.
constexpr int kNoMonster = 0xFFFF;
// Entries 0 to 6 hold commands. In the grid, entry 7 is the member button, so searches for a
// command stop before it.
constexpr int kCommandEntries = 7;
constexpr int kBlankIcon = 7;
constexpr int kBlankLabel = 5923;
constexpr int kAllTargetsLabel = 6081;
constexpr const char* kNameLabel = "MES_CC_h_mon_mes_Ins0000";
constexpr const char* kCommandLabel = "MES_LC_h_com_mes_Ins0000";
constexpr const char* kButtonArea = "AREA_Ins0000";
constexpr const char* kPartyTaps[4] = {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003"};

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }
int LayoutSetting() { return cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout(); }

cBattleCommand::cSelectTarget* Target(const Menu& menu) { return menu.owner->model->selectTarget; }

// A missing target object counts as no selection, so callers need no null check of their own.
bool Selecting(const Menu& menu) {
    const cBattleCommand::cSelectTarget* t = Target(menu);
    return t != nullptr && t->IsSelecting();
}

// Without a target object the scope reads 0, the same as for a single target.
int Scope(const Menu& menu) {
    const cBattleCommand::cSelectTarget* t = Target(menu);
    return t != nullptr ? t->Scope() : 0;
}

bool PaletteOpen(const cBattleCommand& tree) {
    const cBattleCommand::cCommandPallete* p = tree.model->palette;
    return p != nullptr && p->IsSubWindowOpen();
}

}  // namespace

// ---- the model's screen side ---------------------------------------------------------------

Model::cModel(cCharMenu* owner) : cBattleClassAccessor<cCharMenu>(owner) {}

// The model owns its buttons: they are made with new in Create or CreateNew and deleted here.
Model::~cModel() {
    for (cCommandButton* b : buttons) delete b;
    buttons.clear();
}

// Modes 1, 2, 3 and 5 are the target lists and map to kinds 0 to 3. The command list (0) and the
// sub-list (4) choose no target and give -1.
int Model::TargetKindOfMode(int mode) {
    switch (mode) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 5: return 3;
        default: return -1;
    }
}

// Builds the classic one-column list, or leaves everything to CreateNew in the New layout. The
// view must exist already, because its handle goes into the list and the touch areas.
bool Model::Create() {
    if (Tree().newLayout != 0) return CreateNew();
    cCharMenu& menu = *owner;
    const int window = menu.view->handle;
    for (int i = 0; i < menu.buttonCount; ++i) {
        auto* button = new cCommandButton(owner);
        button->view->CreateButton(false);
        button->view->SetIndex(i);
        buttons.push_back(button);
    }
    // Comes after the buttons, whose first one supplies the cell size, and counts extraRows on top
    // of the buttons.
    SetUpList(menu.buttonCount + extraRows, 1);
    touchAreas[0] = {window, menu.view->GetTouchAreaName()};
    touchAreas[1] = touchAreas[0];
    // Places in touchAreas are fixed: 0 and 1 for the list's own area modes, 2 for the field, 3 to
    // 6 for slots 0 to 3. The methods that add and remove areas reckon with 3 + slot.
    const int root = Tree().view->handle;
    touchAreas[2] = {root, "AREA_Ins0000"};
    for (int k = 0; k < 4; ++k) touchAreas[static_cast<size_t>(3 + k)] = {root, kPartyTaps[k]};
    // Area 0 alone is put in place, in keeping with areaMode 0 below. Update takes fewer than two
    // areas as the sign that the field areas are not in use.
    list.areas.Add(&touchAreas[0]);

    auto* t = new cTapGroupCharaMenuListTable(1);
    t->AttachFinger(-1, nullptr, kFingerPriority);
    table = t;
    SetMode(0);
    areaMode = 0;
    t->callback = BCmdClassicListFocus;
    t->callbackUser = Slot();
    if (cTapGroupCtrl* g = Groups()) g->SetGroup(kFirstCharMenuGroup + Slot(), t);
    return menu.view->handle != -1;
}

// Hands the list its measures, taken from the first button and the view's named parts. Two rows
// are visible in both layouts: the grid has just two rows in total, while the classic list scrolls
// through the rest.
void Model::SetUpList(int rows, int columns) {
    const cCharMenu::cView& view = *owner->view;
    const int item = buttons.empty() ? -1 : buttons[0]->view->handle;
    list.SetRowPitchFromInstance(item, kButtonArea);
    UiCommonListSetup setup{};
    setup.hitScreen = view.handle;
    setup.hitName = view.GetButtonAnchorName();
    setup.cellScreen = item;
    setup.cellName = kButtonArea;
    setup.barScreen = view.handle;
    setup.thumbName = view.GetScrollBarName();
    setup.trackName = view.GetScrollAreaName();
    setup.visibleRows = 2;
    setup.visibleColumns = columns;
    setup.totalRows = rows;
    setup.totalColumns = columns;
    list.SetupFromRecord(setup);
}

// Without input the list base's own update is passed over and only the plain base runs.
// Model::Update sets input after calling this, so a change takes effect at the next update.
void Model::cUiList::Update() {
    if (input == 0) {
        cUiFlbBase::Update();
        return;
    }
    cUiFlbListBase::Update();
}

// Turns a cell number into column and row and adds the scroll offset, so that the button moves
// along with the list. With four per row, cell 6 is column 2 of row 1; with one per row, cell 3 is
// row 3. A column count of 0 is taken as 1 to avoid dividing by zero.
void Model::cUiList::PlaceAt(cUiFlbBase* screen, int cell) const {
    if (screen == nullptr) return;
    const int perRow = visibleColumns > 0 ? visibleColumns : 1;
    screen->SetPosition(static_cast<int>(scrollX) + cell % perRow * (columnWidth + columnGap),
                        static_cast<int>(scrollY) + cell / perRow * static_cast<int>(rowPitch));
}

// Gives the table only while it is registered in this slot's group. Callers must expect null, both
// before Create and when the group holds something else.
cTapGroupCharaMenuListTable* Model::Table() const {
    const cTapGroupCtrl* g = Groups();
    if (g == nullptr || table == nullptr || g->Group(kFirstCharMenuGroup + Slot()) != table) return nullptr;
    return table;
}

// Entries outside the button list, such as -1, give null.
Button* Model::ButtonAt(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(buttons.size())) return nullptr;
    return buttons[static_cast<size_t>(entry)];
}

// Carries the entries over to the buttons: content first, then the enabled state, then visibility
// and tap style. Whoever changes entries must call this for the screen to follow.
void Model::SyncButtons() {
    const int scope = Scope(*owner);
    const bool acting = listMode != 0 && listMode != 4;
    // The grid's member button keeps the tap style it was made with; the classic list's
    // command and sub-list builds reach the first seven buttons.
    const int memberPosition = Tree().newLayout != 0 ? BCmdMemberPosition(LayoutSetting()) : -1;
    for (int i = 0; i < static_cast<int>(buttons.size()) && i < kButtons; ++i) {
        Button& b = *buttons[static_cast<size_t>(i)];
        const Entry& e = entries[static_cast<size_t>(i)];
        if (e.shown) {
            // Target numbers 0 to 3 are party slots and 4 upwards are monsters, so target 6 is
            // monster 2. A negative target means a command, or a sub-list entry in mode 4; the
            // member button is set as a command there too.
            if (e.target >= 4) b.model->SetMonster(e.target - 4, BCmdMonsterId(e.target - 4));
            else if (e.target >= 0) b.model->SetPartyMember(e.target, BCmdSlotCharacter(e.target));
            else if (listMode == 4 && !e.member) b.model->SetSubEntry(e.id, e.value, e.targeting);
            else b.model->SetCommand(e.id, e.value, e.targeting);
            // Must follow the setters above, which would otherwise put the real icon and label
            // back over the blank ones.
            if (e.blank) {
                b.view->SetIcon(kBlankIcon);
                b.view->SetLabel(kBlankLabel);
                b.model->icon = kBlankIcon;
                b.model->label = kBlankLabel;
                b.model->id = 255;  // shown again in full by the next command set on it
            }
            // This entry also carries a member's number, so the button has just been set up as
            // that member; the command label is now given the text for all targets.
            if (e.allTargets) {
                UiSetInstanceText(b.view->handle, kCommandLabel, BCmdMessageText(kAllTargetsLabel, UiMesGetText).c_str());
                UiShowInstance(b.view->handle, kCommandLabel);
                UiSetInstanceTextColour(b.view->handle, kCommandLabel, kYellow);
            }
        }
        b.view->SetEnabled(e.enabled);
        // A list marked not shown holds its rows as they are: a closed menu's buttons stay
        // closed, and a pause keeps the rows of a target choice up, so that the update
        // does not read the paused list as a list without candidates and drop the choice.
        if (!e.shown) b.view->SetVisible(false);
        else if (list.listActive != 0) b.view->SetVisible(true);
        const bool learns = acting || memberPosition >= 0 || i < kCommandEntries;
        if (learns && i != memberPosition) b.view->SetTapStyleFor(listMode, scope);
    }
}

// Enters every button, shown or not, so that a table entry has the same number as its button;
// hidden ones are merely disabled. Returns the first enabled entry, or 0 when there is none, so 0
// alone does not prove that entry 0 can be used.
int Model::RebuildTable() {
    cTapGroupCharaMenuListTable* table = Table();
    if (table == nullptr) return 0;
    table->ClearEntries();
    // One condition for the whole table: while the slot is not ready or the battle graphics are
    // busy, no entry accepts input.
    const bool enabled = FlagsReady(Slot()) && BCmdIsBattleGfxIdle();
    int first = -1;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        const Button& b = *buttons[static_cast<size_t>(i)];
        table->AddEntry(b.view->handle, b.view->tapId);
        const bool on = enabled && i < kButtons && entries[static_cast<size_t>(i)].shown;
        table->SetEntryEnabled(i, on);
        if (on && first < 0) first = i;
    }
    return first < 0 ? 0 : first;
}

// An entry out of range goes to 0, not to the nearest end: with eight buttons, 9 becomes 0 and not
// 7.
void Model::SetCursorClamped(int entry) {
    cursorEntry = entry >= 0 && entry < static_cast<int>(buttons.size()) ? entry : 0;
}

// The common gate of FocusEntry, MarkAllTargets and MarkTargetGroup: without all three conditions
// a menu may not take the cursor.
bool Model::IsReadyUnblockedShown() const {
    return owner->IsSlotReady() && !owner->IsSlotBlocked() && owner->IsViewShownWithInput();
}

void Model::FocusEntry(int entry, bool flag) {
    cBattleCommand::cModel& tree = *Tree().model;
    if (!IsReadyUnblockedShown()) {
        // The New layout still brings a shown menu to the front when asked to.
        if (Tree().newLayout == 0 || !flag || !owner->IsViewShownWithInput()) return;
        // The menu moves to the front but gets no focus, as its slot cannot act. A choice begun by
        // another slot is cancelled, just as in the normal course below.
        tree.QueueToFront(Slot());
        cSelectTarget* target = tree.selectTarget;
        if (target != nullptr && target->IsSelecting() && target->ActingSlot() != Slot()) target->Cancel();
        return;
    }
    // The other menus go back to their command lists and lose their list focus before this one
    // takes it, so that two menus do not show a cursor at once.
    for (cCharMenu* other : tree.charMenus) {
        if (other == owner) continue;
        other->SetMode(0);
        other->ResetListFocus();
    }
    const bool member = Tree().newLayout != 0 && entry == BCmdMemberPosition(LayoutSetting());
    // Only places in the command list are remembered, and not the member button, so that backing
    // out of a sub-list or target list returns to a command.
    if (listMode == 0 && !member) rememberedEntry = entry;
    currentEntry = entry;
    // Commands and sub-list entries just take the focus. Target lists go through HighlightTarget,
    // which checks the target and may mark a whole group.
    if (listMode == 0 || listMode == 4) {
        if (Button* b = ButtonAt(entry)) b->view->Focus();
    } else {
        HighlightTarget(entry);
    }
    cursorEntry = entry;
    // The row right below the top one needs no movement. For another row settledScroll is set to
    // where the list should come to rest, and IsListScrolling answers true until the scroll has
    // reached it.
    if (entry != TopRow() + 1) settledScroll = static_cast<int>(Scroll()) + RowOfEntry(entry) / Columns() * RowPitch();
    tree.QueueToFront(Slot());
    cSelectTarget* target = tree.selectTarget;
    // If slot 2 was choosing a target and slot 0's entry gets the focus, slot 2's choice ends
    // here; a choice of this slot itself goes on.
    if (target != nullptr && target->IsSelecting() && target->ActingSlot() != Slot()) target->Cancel();
}

// Carries out a press on an entry. Commands and sub-list entries are decided by their button,
// targets by the target selection, which receives the id held in the button's model.
void Model::DecideEntry(int entry) {
    cSelectTarget* target = Tree().model->selectTarget;
    // With scope 1 or 2 the single monster pressed does not matter: the first monster in the mask
    // stands for the group. If there is none, the pressed entry is kept.
    if (listMode == 2 && target != nullptr && (target->Scope() == 1 || target->Scope() == 2)) {
        const int first = BCmdFirstMonsterInMask();
        if (first != kNoMonster) entry = first;
    }
    Button* b = ButtonAt(entry);
    if (b == nullptr) return;
    const cBattleCommandUi* s = b->view->Screen();
    // A press is dropped when the button has no screen or the lowest bit of its flags is not set.
    if (s == nullptr || (s->flags & 1) == 0) return;
    if (listMode == 3 && !BCmdIsFallenTarget(entry)) return;
    if (listMode == 0 || listMode == 4) b->control->Decide();
    else if (target != nullptr) target->DecideTarget(b->model->id);
}

// Tells whether entry n may be marked in the present list mode. An n outside the entries gives
// target -1, which fails the tests for a single target; modes 0 and 4 have no targets and give
// false.
bool Model::TargetValid(int n) const {
    const cSelectTarget* target = Tree().model->selectTarget;
    const int scope = target != nullptr ? target->Scope() : 0;
    const int t = n >= 0 && n < kButtons ? entries[static_cast<size_t>(n)].target : -1;
    switch (listMode) {
        case 1: {
            // When the acting slot is itself the entry's target, with scope 0 and kind 5, it is
            // tested less strictly than the other members.
            const bool loose = target != nullptr && scope == 0 && target->Kind() == 5 && t == target->ActingSlot();
            return t >= 0 && t < 4 && BCmdIsPartyTargetable(t, !loose);
        }
        case 3: return t >= 0 && t < 4 && BCmdIsFallenTarget(t);
        case 2:
            // For scopes 1 and 2 one monster in the mask is enough, even if entry n itself holds
            // no valid target.
            return (t >= 4 && BCmdIsMonsterTargetable(t - 4)) ||
                   ((scope == 1 || scope == 2) && BCmdFirstMonsterInMask() != kNoMonster);
        case 5: return scope == 1 || scope == 2;
        default: return false;
    }
}

// A target of a group marked: it takes no focus, which stays on the target the group was
// marked from (focusing each in turn would leave the focus and the pad on the last one).
void Model::MarkOne(Button& b, int n) {
    (void)n;
    b.view->RequestTapReset();
    UiSetInstanceTextColour(b.view->handle, NameInstance(), kYellow);
    b.view->Open();
    UiResetTapState(b.view->handle, b.view->tapId);
}

const char* Model::NameInstance() const {
    // The New layout's single all-targets entry is labelled in its command label.
    return Tree().newLayout != 0 && listMode == 5 ? kCommandLabel : kNameLabel;
}

// Marks entry n as the current target and, depending on the scope, its group. An invalid target
// changes nothing, not even the present marks.
void Model::HighlightTarget(int n) {
    if (!TargetValid(n)) return;
    Button* b = ButtonAt(n);
    if (b == nullptr) return;
    b->view->RequestTapReset();
    UiSetInstanceTextColour(b->view->handle, NameInstance(), kYellow);
    // Monster buttons take the focus here, whether or not a selection is running. The other lists
    // get it further down, after the group has been marked, and only during a selection.
    if (listMode == 2) b->view->Focus();
    if (Selecting(*owner)) {
        const int scope = Scope(*owner);
        const int side = BCmdFormationSide();
        if (scope == 0) {
            // With a single target the name marked before must turn white again; n is spared, as
            // it has just been coloured.
            ClearHighlights(n);
        } else if (scope == 1 && ((listMode == 1 && side == 3) || ((listMode == 2 || listMode == 3) && side == 2))) {
            // Reached when formation side 3 meets the party list, or side 2 the monster or fallen
            // list. With another side, scope 1 marks just the entry itself.
            MarkTargetGroup(n);
        }
        if (listMode != 2) b->view->Focus();
    }
    b->view->Open();
    UiResetTapState(b->view->handle, b->view->tapId);
}

// A target entry that the list's mode can mark.
bool Model::Markable(int i) const {
    // Unlike TargetValid this looks at the entry alone, not at the scope, and has no exception for
    // the acting slot. Monsters are tested alike in every mode, party members for being fallen in
    // mode 3 and for being targetable otherwise.
    if (i < 0 || i >= kButtons || !entries[static_cast<size_t>(i)].shown) return false;
    const int t = entries[static_cast<size_t>(i)].target;
    if (t >= 4) return BCmdIsMonsterTargetable(t - 4);
    if (t < 0) return false;
    return listMode == 3 ? BCmdIsFallenTarget(t) : BCmdIsPartyTargetable(t, true);
}

// n is the entry of the current target, the one the list cursor stands on: its button takes
// the focus (and the pad cursor), not the n-th button marked, which differs as soon as a
// target before it is missing or the grid is mirrored.
void Model::HighlightAllTargets(int n) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (!Markable(i)) continue;
        Button& b = *buttons[static_cast<size_t>(i)];
        b.view->RequestTapReset();
        UiSetInstanceTextColour(b.view->handle, NameInstance(), kYellow);
        // In mode 5 the New layout's entry takes the focus whatever n is, while the classic list
        // gives none here. In the other modes the focus goes to entry n.
        const bool focus = listMode == 5 ? Tree().newLayout != 0 : i == n;
        if (focus && Selecting(*owner)) b.view->Focus();
        b.view->Open();
        UiResetTapState(b.view->handle, b.view->tapId);
    }
}

// Marks the targets that belong together with entry n. All names turn white first, so that nothing
// of a group marked earlier stays yellow.
void Model::HighlightTargetGroup(int n) {
    ClearHighlights();
    if (listMode == 5) {
        HighlightAllTargets(n);
        return;
    }
    const int reference = n >= 0 && n < kButtons ? entries[static_cast<size_t>(n)].target : -1;
    int valid = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (!Markable(i)) continue;
        const int t = entries[static_cast<size_t>(i)].target;
        bool take = false;
        if (listMode == 2) {
            // Monsters belong together when their group numbers match that of entry n. If n holds
            // no monster, none is marked.
            take = reference >= 4 && BCmdMonsterGroup(t - 4) == BCmdMonsterGroup(reference - 4);
        } else {
            // The first two valid members for n 0-1, the rest for n 2 and up.
            take = n <= 1 ? valid < 2 : valid >= 2;
            // Counts markable members, not slots. With members 0, 2 and 3 markable, n 0 marks
            // members 0 and 2, and n 2 marks member 3 alone.
            ++valid;
        }
        if (take) MarkOne(*buttons[static_cast<size_t>(i)], i);
    }
}

// Turns the names white on the buttons, hidden ones included, except on the entry given.
void Model::ClearHighlights(int except) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (i != except) UiSetInstanceTextColour(buttons[static_cast<size_t>(i)]->view->handle, NameInstance(), kWhite);
}

// Gives the entry that shows a target, and 0 when none does, which a caller cannot tell from a
// target found at entry 0.
int Model::EntryOfTarget(int target) const {
    for (int i = 0; i < kButtons; ++i)
        if (entries[static_cast<size_t>(i)].shown && entries[static_cast<size_t>(i)].target == target) return i;
    return 0;
}

// Does for a target list what FocusEntry does for one entry: marks, moves the cursor and brings
// the menu to the front. It leaves currentEntry and the other menus alone.
void Model::MarkAllTargets(int n) {
    if (!IsReadyUnblockedShown() || listMode == 0 || listMode == 4) return;
    HighlightAllTargets(n);
    cursorEntry = n;
    settledScroll = static_cast<int>(Scroll()) + RowOfEntry(n) / Columns() * RowPitch();
    Tree().model->QueueToFront(Slot());
}

// Same course as MarkAllTargets, but only for the group of entry n. HighlightTarget comes through
// here for scope 1, so the conditions are tested again.
void Model::MarkTargetGroup(int n) {
    if (!IsReadyUnblockedShown() || listMode == 0 || listMode == 4) return;
    HighlightTargetGroup(n);
    cursorEntry = n;
    settledScroll = static_cast<int>(Scroll()) + RowOfEntry(n) / Columns() * RowPitch();
    Tree().model->QueueToFront(Slot());
}

// ---- touch areas ---------------------------------------------------------------------------

void Model::SetAreaMode(int mode) {
    if (Tree().newLayout != 0 || (mode != 0 && mode != 1)) return;
    // Both list areas are taken out before one is added, so that exactly one is in place whichever
    // mode was set before.
    list.areas.Remove(&touchAreas[0]);
    list.areas.Remove(&touchAreas[1]);
    list.areas.Add(&touchAreas[static_cast<size_t>(mode)]);
    areaMode = mode;
}

// The field area stays out while a sub window of the palette is open, so that presses meant for
// that window do not also count for the field. AddOtherMenuAreas tests the same by itself.
void Model::AddFieldArea() {
    if (Tree().newLayout != 0) return;
    if (!PaletteOpen(Tree())) list.areas.Add(&touchAreas[2]);
    AddOtherMenuAreas();
}

void Model::AddOtherMenuAreas() {
    if (Tree().newLayout != 0 || PaletteOpen(Tree())) return;
    for (int k = 0; k < 4; ++k) {
        if (k == Slot()) continue;
        // The area of a slot whose menu is not shown; the hit test visits every area, so
        // an area already in place stays where it is.
        BCmdTouchArea* area = &touchAreas[static_cast<size_t>(3 + k)];
        // A slot's own menu takes the presses while it is shown, so its area is needed only while
        // the menu is hidden. Update calls this again and again, which lets the areas follow menus
        // that open and close.
        const bool wanted = !Tree().model->charMenus[static_cast<size_t>(k)]->IsViewShownWithInput();
        if (wanted == list.areas.Contains(area)) continue;
        if (wanted) list.areas.Add(area);
        else list.areas.Remove(area);
    }
}

bool Model::RemoveOtherMenuAreas() {
    bool any = false;
    for (int k = 0; k < 4; ++k) {
        if (k == Slot()) continue;
        // Remove stands before any in the expression, so it runs for each hidden menu even after
        // one area was already found. Areas of shown menus are left to AddOtherMenuAreas.
        if (!Tree().model->charMenus[static_cast<size_t>(k)]->IsViewShownWithInput())
            any = list.areas.Remove(&touchAreas[static_cast<size_t>(3 + k)]) || any;
    }
    return any;
}

// The two removals are kept in variables, because joining the calls with || would skip the second
// as soon as the first succeeded.
bool Model::RemoveFieldAreas() {
    const bool field = list.areas.Remove(&touchAreas[2]);
    const bool others = RemoveOtherMenuAreas();
    return field || others;
}

// ---- scrolling and layout ------------------------------------------------------------------

void Model::ScrollToEntry(int entry, bool settle, bool force) {
    cursorEntry = entry;
    const int row = RowOfEntry(entry);
    // With top row 2, row 3 leaves the list where it is and row 5 scrolls it; force scrolls in
    // either case.
    if (row != TopRow() + 1 || force) ScrollToRow(row);
    if (settle) Settle();
}

// The classic list closes gaps, the grid keeps them: with entries 0, 2 and 3 shown, the classic
// list uses cells 0, 1 and 2, the grid cells 0, 2 and 3. With all set, hidden buttons are placed
// as well.
void Model::LayoutButtons(bool all) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        Button& b = *buttons[static_cast<size_t>(i)];
        const bool shown = i < kButtons && entries[static_cast<size_t>(i)].shown;
        if (!all && !shown) continue;
        list.PlaceAt(b.view->Screen(), Tree().newLayout != 0 ? i : n);
        ++n;
    }
}

// Puts one target's button on a given cell, for the party and monster lists only. Unless the
// layout setting is 1, the cell is mirrored within its row: 1 becomes 2, and 4 becomes 7.
void Model::PlaceButton(int entry, int cell) {
    if (entry < 0 || entry >= static_cast<int>(buttons.size()) || cell < 0 || cell >= static_cast<int>(buttons.size())) return;
    if (listMode != 1 && listMode != 2) return;
    static constexpr int kMirror[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    if (LayoutSetting() != 1 && cell < 8) cell = kMirror[cell];
    Button& b = *buttons[static_cast<size_t>(entry)];
    if (b.view->IsShownWithInput()) list.PlaceAt(b.view->Screen(), cell);
}

// The order matters: a dead target choice is dropped first, the entries are refreshed next, then
// the list moves and the buttons are laid out on its new position. Tap styles and resets are
// passed on last, when the buttons' contents are settled.
void Model::Update() {
    cCharMenu& menu = *owner;
    cCharMenu::cView& view = *menu.view;
    view.SetHp(hp, maxHp);
    view.SetMaxHp(maxHp);
    view.SetMp(mp, maxMp);
    view.SetMaxMp(maxMp);
    view.SetGauge(gauge);
    view.SetSubGauge(subGauge);
    cSelectTarget* target = Tree().model->selectTarget;
    if (target != nullptr && target->IsSelecting() && target->ActingSlot() == Slot()) {
        const bool anyShown = std::any_of(buttons.begin(), buttons.end(), [](const Button* b) { return b->view->IsShownWithInput(); });
        // The choice ends when the slot is no longer ready or no button is left on the screen. A
        // menu without buttons is not taken as one without candidates.
        if (!menu.IsSlotReady() || (!buttons.empty() && !anyShown)) {
            Tree().CloseCommandButtonFocus();
            target->Cancel();
            SetMode(0);
            Tree().model->OnMenuDone(Slot());
        }
    }
    // A control byte other than 255 means that the slot controls a monster, so the command list
    // gives way to the sub-list before the refresh.
    if (listMode == 0 && BCmdSlotControlByte(Slot()) != 255) SetMode(4);
    Refresh(false, true);
    // With a single area or none, a list at rest between two rows is drawn to a row; one that is
    // being dragged, coasting or already snapping is left to finish. With more areas, those of the
    // hidden menus are brought up to date instead.
    if (list.areas.Count() < 2) {
        const int state = list.state;
        if (!list.IsOnRow() && state != CPartsFlick::kDragging && state != CPartsFlick::kCoasting &&
            state != CPartsFlick::kSnapping)
            list.SnapToRow();
    } else {
        AddOtherMenuAreas();
    }
    list.Update();
    if ((list.input != 0 && list.listActive != 0) || dirty != 0) {
        // Hidden buttons are placed too when the grid is dirty, so that they stand in the right
        // place once they are shown.
        LayoutButtons(Tree().newLayout != 0 && dirty != 0);
        dirty = 0;
    }
    Settle();
    // Set after list.Update, so the list reacts to it at the next update.
    list.input = menu.IsSlotReady() && !menu.IsSlotBlocked() && BCmdIsBattleGfxIdle() ? 1 : 0;
    for (Button* b : buttons) {
        cCommandButton::cView& v = *b->view;
        // The style is passed on only when it differs from the one registered, and not before the
        // button has a tap id.
        if (v.tapStyle != v.registeredStyle && v.tapId >= 0) {
            UiSetTapStyle(v.handle, v.tapId, v.tapStyle);
            v.registeredStyle = v.tapStyle;
        }
        if (v.tapResetPending != 0) {
            UiResetTapState(v.handle, v.tapId);
            v.tapResetPending = 0;
        }
    }
}

// ---- the menu ------------------------------------------------------------------------------

bool Menu::Create() {
    // The view comes first, because the model reads its handle. Both results are kept in
    // variables, so the model is created even when the view failed.
    const bool viewMade = view->Create();
    if (cBattleCommandUi* s = view->Screen()) s->listener = &control->tapEvent;
    const bool modelMade = model->Create();
    return viewMade && modelMade;
}

void Menu::Update() { model->Update(); }

// The view has nothing of its own to do per frame.
void Menu::UpdateView() {}

bool Menu::IsUsable() const { return IsSlotReady(); }

bool Menu::IsViewShownWithInput() const { return view->IsShownWithInput(); }

bool Menu::HasViewScreen() const { return view->handle != -1; }

int Menu::ViewHandle() const { return view->handle; }

const char* Menu::ChargeAnchor() const { return view->GetWaitGaugeName(slot); }

void Menu::SetTabActive(bool active) { view->SetTabActive(active); }

void Menu::SetTabOpen(bool open) { view->SetTabOpen(open); }

void Menu::OpenView() { view->Open(); }

void Menu::CloseView() { view->Close(); }

void Menu::OpenButtons() {
    for (cCommandButton* b : model->buttons) b->view->Open();
}

void Menu::CloseButtons() {
    for (cCommandButton* b : model->buttons) b->view->Close();
}

// Changes the flag alone. SyncButtons makes rows visible only while it is set, but goes on hiding
// entries that are no longer shown.
void Menu::SetListShown(bool shown) { model->list.listActive = shown ? 1 : 0; }

// The entries are emptied before SyncButtons, which then hides the buttons; the table's count
// follows so that no entry is left to the cursor.
void Menu::ClearList() {
    for (cModel::Entry& e : model->entries) e = cModel::Entry{};
    model->entryCount = 0;
    model->SyncButtons();
    if (model->Table() != nullptr) model->Table()->SetEntryCount(0);
}

// Compares whole numbers, so a rest of less than one does not count as scrolling.
bool Menu::IsListScrolling() const { return static_cast<int>(model->Scroll()) != model->settledScroll; }

// Accepts the present scroll as the resting place, which makes IsListScrolling answer false.
void Menu::ResetListFlick() { model->settledScroll = static_cast<int>(model->Scroll()); }

// The number is an entry, fit for ButtonAt, and in the grid not a row of the two.
int Menu::RememberedRow() const { return model->rememberedEntry; }

// The focus lands on a button the list shows. A place handed in from elsewhere can be
// empty in the list the menu shows now: the remembered command's place while the grid
// holds a controlled monster's spells, where the mirrored grid leaves that place empty.
void Menu::FocusEntry(int entry, bool keep) { model->FocusEntry(ShownStart(entry), keep); }

void Menu::DecideEntry(int entry) { model->DecideEntry(entry); }

void Menu::SetAreaMode(int mode) { model->SetAreaMode(mode); }

bool Menu::RemoveFieldAreas() { return model->RemoveFieldAreas(); }

void Menu::AddFieldArea() { model->AddFieldArea(); }

// A focus given by the program is no press: the entry a button's release returns to stays
// the one its last press saved.
void Menu::FocusButton(int entry) {
    if (cCommandButton* b = model->ButtonAt(entry)) b->view->Focus();
}

// Undoes ResetListFocus: the finger is allowed, made opaque and the table enabled. The three go
// together, as ReapplyListFocus relies on fingerAllowed to know whether the focus is in use.
void Menu::ShowWaitingFocus() {
    cTapGroupCharaMenuListTable* t = model->Table();
    if (t == nullptr) return;
    t->fingerAllowed = 1;
    t->SetFingerAlpha(255);
    t->SetEnabled(true);
}

void Menu::ShowListFocus() { ShowWaitingFocus(); }

// The cursor moves before the finger appears, so that it does not show on its old entry.
void Menu::ShowListFocusAt(int cursor) {
    if (model->Table() != nullptr) model->Table()->SetCursor(cursor);
    ShowWaitingFocus();
}

void Menu::ResetListFocus() {
    cTapGroupCharaMenuListTable* t = model->Table();
    if (t == nullptr) return;
    t->fingerAllowed = 0;
    t->SetFingerAlpha(0);
    t->SetEnabled(false);
}

// Makes the finger transparent and no more: the table stays enabled and fingerAllowed is kept,
// unlike in ResetListFocus.
void Menu::HideListFocus() {
    if (cTapGroupCharaMenuListTable* t = model->Table()) t->SetFingerAlpha(0);
}

void Menu::ReapplyListFocus() {
    cTapGroupCharaMenuListTable* t = model->Table();
    // Setting the cursor to where it already stands applies it again without moving it. A table
    // whose finger is not allowed is passed over.
    if (t != nullptr && t->fingerAllowed != 0) t->SetCursor(t->GetCursor());
}

// Finds the first entry with the command and turns its number into a place with PositionOf. A
// command the slot does not have leaves the cursor on place 0.
void Menu::FocusCommandEntry(int command) {
    int entry = 0;
    for (int e = 0; e < kCommandEntries; ++e)
        if (BCmdSlotCommandEntry(slot, e).command == command) {
            entry = PositionOf(e);
            break;
        }
    SetCursor(entry, false);
    FocusButton(entry);
}

void Menu::SetScissor(bool on) {
    const int root = owner->view->handle;
    if (cBattleCommandUi* s = view->Screen())
        s->SetScissor(root, on ? (owner->newLayout ? "SCISSOR_Ins0004" : "SCISSOR_Ins0000") : "SCISSOR_Ins0003", root,
                      "SCISSOR_Ins0001", 0, 0);
    // Turning the scissor off touches the menu's own screen only; the buttons keep theirs and the
    // button focus is not closed.
    if (!on) return;
    for (cCommandButton* b : model->buttons)
        if (cBattleCommandUi* s = b->view->Screen()) s->SetScissor(root, "SCISSOR_Ins0002", root, "SCISSOR_Ins0001", 0, 0);
    owner->CloseCommandButtonFocus();
}

void Menu::Open(int) {
    // Read before anything is opened, so that the end of the method can tell whether the focus was
    // up beforehand and close it only if it was not.
    const bool focusShown = owner->IsCommandButtonFocusShown();
    for (cCommandButton* b : model->buttons) b->view->Open();
    model->list.scrollEnabled = 1;
    view->Open();
    // The entries must be rebuilt before the loop below, which places buttons according to what is
    // shown.
    model->Refresh(true, false);
    model->list.Update();
    // The shown buttons packed onto the list's cells, in both layouts.
    int n = 0;
    for (int i = 0; i < static_cast<int>(model->buttons.size()) && i < cModel::kButtons; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (model->entries[at].shown) model->list.PlaceAt(model->buttons[at]->view->Screen(), n++);
    }
    // The first command's place, as at the battle's start and after a turn: in the
    // mirrored grid the grid's first place holds another command.
    int entry = PositionOf(0);
    if (MenuConfigRef::IsCursorMemoryOn()) {
        BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(slot));
        // The search runs only for a record that passes the check; otherwise, or if no entry holds
        // the command, the cursor stays on the first command's place.
        if (owner->model->ValidateRememberedCommand(slot, r, false))
            for (int e = 0; e < kCommandEntries; ++e)
                if (BCmdSlotCommandEntry(slot, e).command == r.command) {
                    entry = PositionOf(e);
                    break;
                }
    }
    SetCursor(entry, false);
    // A second refresh, now unforced, lets the list take in the cursor just set.
    model->Refresh(false, false);
    if (!focusShown) owner->CloseCommandButtonFocus();
}

// Chooses the starting place as Open does, but opens nothing and passes on to SetCursor whether a
// remembered command was found. The search runs whatever the check of the record answers.
void Menu::PlaceFirstCursor() {
    int entry = PositionOf(0);
    bool remembered = false;
    if (MenuConfigRef::IsCursorMemoryOn()) {
        BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(slot));
        owner->model->ValidateRememberedCommand(slot, r, false);
        for (int e = 0; e < kCommandEntries; ++e)
            if (BCmdSlotCommandEntry(slot, e).command == r.command) {
                entry = PositionOf(e);
                remembered = true;
                break;
            }
    }
    // The table gets its entries before the cursor is set on one of them.
    model->RebuildTable();
    SetCursor(entry, remembered);
}

void Menu::ReturnToRememberedCommand(bool active) {
    // Back to the command list first, because rememberedEntry is a place in that list and means
    // nothing in a sub-list or target list.
    SetMode(0);
    const int entry = model->rememberedEntry;
    // The active menu's list starts again from its top before the cursor goes back, not
    // after as the back-out's steps were first laid down: set the other way round, the
    // reset would leave the list at its top with the remembered entry out of sight, and
    // settle the cursor onto a row the top shows.
    if (active) {
        owner->ResetListFocuses();
        ResetList();
        model->Refresh(false, false);
    }
    SetCursor(entry, false);
    // The table keeps a cursor of its own, which must be set along with the model's.
    if (model->Table() != nullptr) model->Table()->SetCursor(entry);
    if (active) ShowListFocus();
    const cTapGroupCtrl* groups = Groups();
    // The button takes the focus itself only when no tap group is current, or there is no
    // controller, and at least one menu can be used.
    if ((groups == nullptr || groups->GetCurrentGroup() == -1) && !owner->model->AllMenusNotUsable()) FocusButton(entry);
}

// Decides the remembered entry again without a press. It gives false for a slot outside 0 to 3 and
// for a button that is missing or disabled; true says that Decide was called, not what came of it.
bool cBattleCommand::RepeatRememberedCommand(int slot) {
    if (slot < 0 || slot > 3) return false;
    cCharMenu& menu = *model->charMenus[static_cast<size_t>(slot)];
    cCommandButton* b = menu.model->ButtonAt(menu.RememberedRow());
    if (b == nullptr || !b->view->IsEnabled()) return false;
    b->control->Decide();
    return true;
}
