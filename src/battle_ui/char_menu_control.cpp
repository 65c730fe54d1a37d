// Touches and pad focus on the character menus: a tapped button selects its entry and makes
// its menu the active one; the list tables' focus callbacks scroll the list to the focused
// row and move the menu's focus (and target selection's mark) with it.
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/char_menu_grid.h"
#include "store/param_record.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

using Menu = cBattleCommand::cCharMenu;
using Model = cBattleCommand::cCharMenu::cModel;

constexpr int kAllSelectRegion = 4;
constexpr int kSoundMove = 356;

bool AutoBattle() { return cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle(); }

// The palette has a sub-screen open for the slot: it closes them all.
void ClosePaletteFor(cBattleCommand& tree, int slot) {
    cBattleCommand::cCommandPallete* palette = tree.model->palette;
    if (palette != nullptr && palette->IsOpenForSlot(slot)) palette->CloseAll(false);
}

Menu* MenuOfSlot(int32_t slot) {
    cBattleCommand* tree = BCmdGetCommand();
    if (tree == nullptr || slot < 0 || slot > 3) return nullptr;
    return tree->model->charMenus[static_cast<size_t>(slot)];
}

// Target selection follows the focused row: its current target and its mark. The current
// target is the row's target index (party slot, or 4 + monster), not the row's place in
// the list: a switch to all targets and back returns to it, and the monster rows' places
// are no target indices at all.
void TargetFocusSync(Menu& menu, int entry) {
    cBattleCommand::cSelectTarget* target = menu.owner->model->selectTarget;
    if (target == nullptr || !target->IsSelecting()) return;
    const int marked = entry >= 0 && entry < Model::kButtons ? menu.model->entries[static_cast<size_t>(entry)].target : -1;
    if (marked >= 0) {
        target->SetCurrent(marked);
        target->Mark(target->Scope(), target->Kind(), marked, false);
    }
    menu.model->FocusEntry(entry, false);
}

}  // namespace

void Menu::cControl::SelectEntry(int entry) {
    Menu& menu = *owner;
    cBattleCommand& tree = *menu.owner;
    cBattleCommand::cModel& m = *tree.model;
    for (Menu* other : m.charMenus) {
        if (other == &menu) continue;
        other->SetMode(0);
        ClosePaletteFor(tree, other->slot);
    }
    // Buttons stand at their places: in the New layout the entry is already a grid position.
    cBattleCommand::cCommandButton* button = menu.model->ButtonAt(entry);
    const int position = entry;
    if (position != menu.model->currentEntry) ClosePaletteFor(tree, menu.slot);
    if (menu.model->listMode == 0 || menu.model->listMode == 4) menu.model->rememberedEntry = position;
    menu.model->currentEntry = position;
    if (button != nullptr) {
        button->view->Focus();
        button->model->savedCursor = menu.model->cursorEntry;
    }
    menu.model->SetCursorClamped(position);
    m.QueueToFront(menu.slot);
    cBattleCommand::cSelectTarget* target = m.selectTarget;
    if (target != nullptr && target->IsSelecting() && target->ActingSlot() != menu.slot) {
        target->End();
        m.tapRegions[kAllSelectRegion]->view->Open();
        tree.UpdateTapRegions(true);
    }
}

int Menu::cControl::TapEvent::OnTapDecide(int id) {
    Menu& menu = *owner->owner;
    cBattleCommand& tree = *menu.owner;
    cBattleCommand::cCommandPallete* palette = tree.model->palette;
    if (tree.newLayout == 0) {
        if (palette != nullptr && palette->IsSwordSelectionOpen() && palette->OpenSlot() != -1 && palette->OpenSlot() != menu.slot)
            palette->CloseAll(false);
        return 0;
    }
    if (AutoBattle()) return 0;
    owner->SelectEntry(menu.PositionOf(0));
    if (id == menu.view->tapId) tree.model->tappedSlot = menu.slot;
    tree.model->RestoreCursors(menu.slot, false);
    return 0;
}

bool BCmdClassicListFocus(int32_t slot, int code, int entry, int, int) {
    Menu* menu = MenuOfSlot(slot);
    if (menu == nullptr || code != 0) return false;
    if (!UiGetTapSoundMute()) SndPlaySoundById(kSoundMove);
    Model& model = *menu->model;
    const int row = model.RowOfEntry(entry);
    const int position = menu->PositionOf(entry);
    const int top = model.TopRow();
    if (row < top || row > top + 1) {
        model.ScrollToRow(row < top ? row : row - 1);
        model.list.Update();
    }
    if (!BCmdTestCombatantFlag(menu->slot, 2)) return true;
    if (model.listMode == 0 || model.listMode == 4) model.rememberedEntry = position;
    model.currentEntry = position;
    model.FocusEntry(position, false);
    TargetFocusSync(*menu, position);
    return true;
}

bool BCmdNewListFocus(int32_t slot, int code, int entry, int, int) {
    Menu* menu = MenuOfSlot(slot);
    if (menu == nullptr || code != 0) return false;
    if (!UiGetTapSoundMute()) SndPlaySoundById(kSoundMove);
    menu->model->FocusEntry(entry, false);
    TargetFocusSync(*menu, entry);
    return true;
}

bool BCmdMemberFocus(int32_t slot, int code, int, int, int) {
    Menu* menu = MenuOfSlot(slot);
    if (menu == nullptr || code != 0) return false;
    const int member = menu->PositionOf(7);
    if (menu->model->Table() != nullptr) menu->model->Table()->SetCursor(member);
    menu->model->currentEntry = member;
    return true;
}
