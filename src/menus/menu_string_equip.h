// The equip screen's texts: the item in each of the six slots, the rows of the candidate
// list, the help line, and the preview of the nine stats a candidate would give. Also
// the party equipment overview of the handheld-style equip menu, drawn with the text
// drawers.
#pragma once

#include "menus/equip_candidates.h"
#include "menus/menu_string.h"

class cUiFlbFieldMenuEqu;

class cMenuStringEquip : public cMenuStringUse {
public:
    void SetScreen(cUiFlbFieldMenuEqu* screen) { screen_ = screen; }

    // The six slot rows of the member at a party position.
    void DrawSlots(int position);
    // Slot rows, the parameter panel's member, an empty preview, the help line hidden.
    void DrawMember(int position, int slot);
    // The help line of the item in the slot (hidden for an empty slot).
    void DrawSlotHelp(int position, int slot);
    // List rows from `firstRow` to the end of the visible page; row 0 is the remove
    // row, row j >= 1 shows candidate j - 1.
    void FillRows(int firstRow, const MenuEquipCandidate* candidates, int count, int slot, int position);
    void FillRowRange(int firstRow, int rowCount, const MenuEquipCandidate* candidates, int count, int slot,
                      int position);
    // Help line and preview of list index `index`.
    void ShowCandidate(int position, int slot, int index, const MenuEquipCandidate* candidates, int count);
    // The nine stats with `item` (255 empty) in the slot against the current ones; the
    // member's record is left as it was.
    void Preview(int position, int slot, int item, bool marked);
    // The inventory count at the candidate's position; 0 for a word with bit 15 or a
    // position of 288 or above.
    static int CandidateCount(int word);
    // Handheld style: names, phantom beasts and the six items of each party member.
    void DrawPartyOverview();

    // The nine values the stat block gives with `item` in the slot of character entry
    // `entry`, in the parameter panel's order; the record is left as it was.
    static void PreviewStats(MenuGameData* data, int entry, int slot, int item, int out[9]);

private:
    void FillRow(int row, const MenuEquipCandidate* candidates, int count, int slot);
    int Entry(int position) const;

    cUiFlbFieldMenuEqu* screen_ = nullptr;
};
