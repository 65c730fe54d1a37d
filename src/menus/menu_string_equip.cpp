// The equip screen's texts and stat preview.
#include "menus/menu_string_equip.h"

#include <cstdio>

#include "store/menu_game_data.h"
#include "menus/equip_screen.h"
#include "store/rom_views.h"
#include "ui/mes_mgr.h"

namespace {

constexpr int kSlotTypes = 6;
// The info panel's place for each slot type.
constexpr int kSlotPlace[kSlotTypes] = {0, 2, 1, 3, 4, 5};
constexpr int kBothHandsEmptyMessage = 633;
constexpr const char* kHelpLine = "MES_LT_h_itm2_mes_Ins0000";
constexpr const char* kRowName = "MES_LC_h_itm_mes_Ins0000";
constexpr const char* kRowNumber = "MES_RC_num_Ins0000";
constexpr int kRowHeight = 24;
// Index into the character record; the byte there is 255 when no phantom beast is attached.
constexpr int kPhantomBeastByte = 30;

const char* Label(int messageId) { return UiMesLabelById(messageId, 1); }

}  // namespace

// Positions run 0-3. Anything else, or no game data, gives kMenuNoCharacter, so callers test the
// entry or its record before drawing.
int cMenuStringEquip::Entry(int position) const {
    if (data_ == nullptr || position < 0 || position > 3) return kMenuNoCharacter;
    return data_->GetPartyMember(position);
}

// Slot types and panel places differ: kSlotPlace sends type 1 to place 2 and type 2 to place 1,
// the rest keep their number.
void cMenuStringEquip::DrawSlots(int position) {
    const int entry = Entry(position);
    if (screen_ == nullptr || data_ == nullptr || data_->Record(entry) == nullptr) return;
    cUiFlbCommonCharaInfoEqu* panel = screen_->CharaInfoPanel();
    if (panel == nullptr) return;
    const MenuCharacterRef member(data_->Record(entry));
    // Only when both hands are empty do both hand places show message 633. With one hand filled,
    // the empty one is hidden like any other empty slot.
    const bool handsEmpty = member.GetEquip(0) == kMenuEmptyItem && member.GetEquip(1) == kMenuEmptyItem;
    for (int type = 0; type < kSlotTypes; ++type) {
        const int place = kSlotPlace[type];
        const int item = member.GetEquip(type);
        if (type < 2 && handsEmpty) {
            panel->SetPlaceName(place, Label(kBothHandsEmptyMessage));
            panel->SetPlaceNameVisible(place, true);
        } else if (item == kMenuEmptyItem) {
            panel->SetPlaceNameVisible(place, false);
        } else {
            panel->SetPlaceName(place, Label(ItemDataRef(item).GetNameMessageId()));
            panel->SetPlaceNameVisible(place, true);
        }
    }
}

// Previews the chosen slot emptied, the same preview ShowCandidate gives for row 0, so the panel
// matches a list opened at its first row.
void cMenuStringEquip::DrawMember(int position, int slot) {
    DrawSlots(position);
    const int entry = Entry(position);
    if (screen_ == nullptr || entry == kMenuNoCharacter) return;
    if (cUiFlbCommonParameter* panel = screen_->ParameterPanel()) panel->SetCharacter(entry);
    Preview(position, slot, kMenuEmptyItem, false);
    screen_->HideInstance(kHelpLine);
}

// An empty slot hides the help line; a bad slot or missing character leaves it as it was.
void cMenuStringEquip::DrawSlotHelp(int position, int slot) {
    const int entry = Entry(position);
    if (screen_ == nullptr || data_ == nullptr || data_->Record(entry) == nullptr || slot < 0 || slot >= kSlotTypes)
        return;
    const int item = MenuCharacterRef(data_->Record(entry)).GetEquip(slot);
    if (item == kMenuEmptyItem) {
        screen_->HideInstance(kHelpLine);
        return;
    }
    screen_->SetInstanceLabel(kHelpLine, Label(ItemDataRef(item).GetHelpMessageId()));
    screen_->ShowInstance(kHelpLine);
}

// Row 0 stands for no item, so candidates start at row 1 and row r reads candidates[r - 1].
// screen_ is used unchecked; FillRowRange tests it before calling.
void cMenuStringEquip::FillRow(int row, const MenuEquipCandidate* candidates, int count, int slot) {
    cUiFlbCommonEqu* list = screen_->EquipList();
    if (list == nullptr) return;
    if (row == 0) {
        // The two hand slots use another row kind than the remaining slots. Row 0 can always be
        // chosen.
        list->SetRowKind(0, slot == 0 || slot == 1 ? 1 : 2);
        list->SetRowNormal(0);
        list->SetRowInputEnabled(0, true);
        return;
    }
    if (row > count || candidates == nullptr) return;
    const MenuEquipCandidate& candidate = candidates[row - 1];
    const int held = CandidateCount(candidate.word);
    list->SetRowKind(row, 0);
    // Only a row that shows this candidate takes its texts: the list has fewer rows than a
    // long candidate list, and fills the others as they scroll into view.
    if (cUiFlbCommonListBase* rowScreen = list->RowScreen(UiListSlotOf(list, row))) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", held);
        rowScreen->SetInstanceLabel(kRowName, Label(ItemDataRef(candidate.item).GetNameMessageId()));
        rowScreen->SetInstanceText(kRowNumber, number);
    }
    // A marked candidate or one with none left is greyed and also refuses input; both states are
    // set on each fill because a row may have held another candidate before.
    const bool enabled = (candidate.word & kMenuCannotChoose) == 0 && held != 0;
    if (enabled)
        list->SetRowNormal(row);
    else
        list->SetRowDisabled(row);
    list->SetRowInputEnabled(row, enabled);
}

void cMenuStringEquip::FillRowRange(int firstRow, int rowCount, const MenuEquipCandidate* candidates, int count,
                                    int slot, int position) {
    (void)position;
    if (screen_ == nullptr || firstRow < 0) return;
    // The bound includes count because row 0 comes on top of the candidates: with 5 candidates, a
    // start at row 3 and 7 rows asked for, rows 3, 4 and 5 are filled.
    for (int row = firstRow; row < firstRow + rowCount && row <= count; ++row) FillRow(row, candidates, count, slot);
}

// Fills one visible page. The row count is the list area's height over 24 pixels, rounded down, so
// 200 gives 8. Without the list or the area's bounds it is 0 and nothing is filled.
void cMenuStringEquip::FillRows(int firstRow, const MenuEquipCandidate* candidates, int count, int slot,
                                int position) {
    if (screen_ == nullptr) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    cUiFlbCommonEqu* list = screen_->EquipList();
    const int pageRows =
        list != nullptr && screen_->GetInstanceBounds("AREA_Ins0000", &left, &top, &right, &bottom)
            ? (bottom - top) / kRowHeight
            : 0;
    FillRowRange(firstRow, pageRows, candidates, count, slot, position);
}

// The index is the list row, so count itself is valid and names the last candidate. A marked
// candidate still shows its help, but its stat preview is hidden.
void cMenuStringEquip::ShowCandidate(int position, int slot, int index, const MenuEquipCandidate* candidates,
                                     int count) {
    if (screen_ == nullptr || index < 0 || index > count) return;
    if (index == 0) {
        Preview(position, slot, kMenuEmptyItem, false);
        screen_->HideInstance(kHelpLine);
        return;
    }
    if (candidates == nullptr) return;
    const MenuEquipCandidate& candidate = candidates[index - 1];
    screen_->SetInstanceLabel(kHelpLine, Label(ItemDataRef(candidate.item).GetHelpMessageId()));
    screen_->ShowInstance(kHelpLine);
    Preview(position, slot, candidate.item, (candidate.word & kMenuCannotChoose) != 0);
}

// Gets the stats by really equipping the item for a moment: back up, change the slot, compute,
// read, put back. The record differs from the saved state in between, so no early return may be
// added there. On bad input all nine results are 0.
void cMenuStringEquip::PreviewStats(MenuGameData* data, int entry, int slot, int item, int out[9]) {
    for (int i = 0; i < 9; ++i) out[i] = 0;
    if (data == nullptr || data->Record(entry) == nullptr || slot < 0 || slot >= kSlotTypes) return;
    MenuCharacterRef member(data->Record(entry));
    data->SaveBackup(entry);
    const int previous = member.GetEquip(slot);
    member.SetEquip(slot, item);
    data->ComputeCharacterStats(entry);
    // Takes no entry, so it reads the result of the latest computation; the values must be copied
    // out before anything else computes stats.
    const MenuStatBlock stats;
    for (int i = 0; i < 9; ++i) out[i] = stats.GetStat(i);  // 4 is the battle power
    member.SetEquip(slot, previous);
    data->RestoreBackup(entry);
}

// kMenuEmptyItem previews the slot with nothing in it. A marked item hides the preview figures
// instead of showing new ones.
void cMenuStringEquip::Preview(int position, int slot, int item, bool marked) {
    const int entry = Entry(position);
    if (screen_ == nullptr || data_ == nullptr || data_->Record(entry) == nullptr) return;
    int values[9];
    PreviewStats(data_, entry, slot, item, values);
    cUiFlbCommonParameter* panel = screen_->ParameterPanel();
    if (panel == nullptr) return;
    if (marked) {
        panel->SetPreviewVisible(false);
        return;
    }
    panel->SetPreviewVisible(true);
    for (int n = 0; n < 9; ++n) panel->SetPreview(entry, n, values[n]);
}

// The low 15 bits of the word are an inventory position: word 18 gives the count of inventory slot
// 18. A marked word or a position past the inventory counts as 0, which makes FillRow disable the
// row.
int cMenuStringEquip::CandidateCount(int word) {
    if ((word & kMenuCannotChoose) != 0) return 0;
    const int position = word & 0x7FFF;
    if (position >= kMenuInventorySlots) return 0;
    return InventorySlotRef(position).GetCount();
}

void cMenuStringEquip::DrawPartyOverview() {
    if (!MenuTextBlocksRegistered() || data_ == nullptr) return;
    for (int p = 0; p < 4; ++p) {
        const int entry = data_->GetPartyMember(p);
        if (data_->Record(entry) == nullptr) continue;
        const MenuCharacterRef member(data_->Record(entry));
        // Members are 36 pixels apart, at y 10, 46, 82 and 118. Each block needs 32: the name line
        // and three item lines.
        const int y = 36 * p + 10;
        DrawCharacterName(entry, 16, y);
        const int beast = data_->Record(entry)[kPhantomBeastByte];
        if (beast != 255) drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), 72, y);
        // Two columns, x 24 and 136, three lines: slot 5 lands at x 136, y + 24. An empty slot
        // leaves its place blank, so the others do not move up.
        for (int k = 0; k < kSlotTypes; ++k) {
            const int item = member.GetEquip(k);
            if (item == kMenuEmptyItem) continue;
            drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), 24 + 112 * (k % 2), y + 8 + 8 * (k / 2));
        }
    }
}
