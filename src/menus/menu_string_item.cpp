// The item menus' texts.
#include "menus/menu_string_item.h"

#include <algorithm>

#include "store/menu_game_data.h"
#include "menus/item_screen.h"
#include "store/rom_views.h"
#include "ui/mes_mgr.h"
#include "ui/ui_mgr.h"

namespace {

// Fills the touch item screen's lists, help line, detail view and character panels, and draws the
// handheld-style texts through drawer1_. The touch methods work on screen_ and return quietly
// while it or the widget they need is null. Inventory rows pass from OpenList or OpenWagerList
// through FillRows and FillRange to FillRow, which asks LooksUsable how a row should look. Rare
// items take another path: BuildRareList packs the set flags into rareList_, which FillRareRows
// and ShowRareHelp then read, so it has to run first. Party panels are refreshed by
// DrawPartyStatus, while their names come separately from DrawPartyNames.
constexpr const char* kHelpLine = "MES_LT_h_itm2_mes_Ins0000";
constexpr const char* kIconPaths[kMenuStatusIcons] = {
    "Graphic/Ui/Ico_Status/Ico_Status_Rebiteto_00.png",  "Graphic/Ui/Ico_Status/Ico_Status_Stone_00.png",
    "Graphic/Ui/Ico_Status/Ico_Status_Goblin_00.png",    "Graphic/Ui/Ico_Status/Ico_Status_Limpidity_00.png",
    "Graphic/Ui/Ico_Status/Ico_Status_Poison_00.png",    "Graphic/Ui/Ico_Status/Ico_Status_Zombie_00.png",
    "Graphic/Ui/Ico_Status/Ico_Status_Darkness_00.png",
};
// The status-word bit of each icon, in icon order.
constexpr uint16_t kIconMasks[kMenuStatusIcons] = {0x8000, 0x40, 0x20, 0x10, 0x04, 0x02, 0x01};
// Fewer places than the seven icons, so DrawPanels has to stop early when a character has many
// conditions.
constexpr int kIconSlots = 5;
constexpr int kUserSlots = 14;
constexpr uint32_t kItemRecords = 0x0862CC64;
// Item n's record starts 30 * n bytes after kItemRecords, so item 2 begins at offset 60.
constexpr uint32_t kItemRecordSize = 30;
constexpr int kSoundMove = 356;
constexpr int kSoundRefused = 358;
constexpr int kWeaponKind = 1;

const char* Label(int messageId) { return UiMesLabelById(messageId, 1); }

// A signed bonus of three bits with a sign bit above them.
int SignedBonus(int bits) { return (bits & 8) != 0 ? -(bits & 7) : bits & 7; }

}  // namespace

cMenuStringItem::cMenuStringItem() {
    // 255 marks an unused entry. Setting it here lets the rare-list readers run before
    // BuildRareList and find an empty list.
    for (uint8_t& entry : rareList_) entry = 255;
    for (int i = 0; i < kMenuStatusIcons; ++i) icons_[i] = UiGetPngTexture(kIconPaths[i]);
}

// Packs the indices of the set flags to the front: flags 2, 5, 9 and 20 give 2, 5, 9, 20 and then
// 255 to the end. The 30 flags cannot overflow the 32 entries.
void cMenuStringItem::BuildRareList() {
    for (uint8_t& entry : rareList_) entry = 255;
    rareCount_ = 0;
    MenuGameData* data = MenuGameData::Get();
    for (int j = 0; j < kMenuRareFlags && data != nullptr; ++j)
        if (data->TestFlagAt2234(j)) rareList_[rareCount_++] = static_cast<uint8_t>(j);
    // Rounds up to whole rows of three: 4 items need (4 + 2) / 3 = 2 rows, and none need 0.
    rareRows_ = (rareCount_ + 2) / 3;
}

// Entries past the packed part hold 255, so their rows are switched off for both display and
// input; their name is not rewritten.
void cMenuStringItem::FillRareRows(int count) {
    cUiFlbCommonItem* list = screen_ != nullptr ? screen_->ItemList() : nullptr;
    if (list == nullptr) return;
    for (int i = 0; i < count && i < kMenuRareListSize; ++i) {
        const bool present = rareList_[i] != 255;
        list->SetItemEnabled(i, present);
        list->SetRowInputEnabled(i, present);
        if (present) list->SetRowItemName(i, Label(MenuLevelTextMessageId(rareList_[i])));
    }
}

void cMenuStringItem::ShowRareList(int position, int count) {
    FillRareRows(count);
    ShowRareHelp(position);
}

void cMenuStringItem::ShowRareHelp(int index) {
    if (screen_ == nullptr) return;
    // No rare item there: no help line, rather than the line the Use list left.
    if (index < 0 || index >= kMenuRareListSize || rareList_[index] == 255) {
        screen_->HideInstance(kHelpLine);
        return;
    }
    screen_->SetInstanceLabel(kHelpLine, Label(MenuMessageId1870(rareList_[index])));
    screen_->ShowInstance(kHelpLine);
}

void cMenuStringItem::ShowHelp(int position) {
    if (screen_ == nullptr) return;
    const InventorySlotRef slot(position);
    if (slot.GetCount() == 0) {
        screen_->HideInstance(kHelpLine);
        return;
    }
    screen_->SetInstanceLabel(kHelpLine, Label(ItemDataRef(slot.GetItemId()).GetHelpMessageId()));
    screen_->ShowInstance(kHelpLine);
}

// Positions are inventory indices, and the loop stops at kMenuInventorySlots even when the range
// runs past it. A negative start refuses the whole range, which is why FillRows clamps before
// calling.
void cMenuStringItem::FillRange(bool wager, int firstIndex, int count) {
    cUiFlbCommonItem* list = screen_ != nullptr ? screen_->ItemList() : nullptr;
    if (list == nullptr || firstIndex < 0) return;
    for (int i = firstIndex; i < firstIndex + count && i < kMenuInventorySlots; ++i) {
        // An empty slot skips FillRow, so its old name and number stay in the row; disabling the
        // row and its input is what takes it out of use.
        const bool held = InventorySlotRef(i).GetCount() != 0;
        if (held) FillRow(wager, i, i);
        list->SetItemEnabled(i, held);
        list->SetRowInputEnabled(i, held);
    }
}

void cMenuStringItem::FillRows(bool wager, int firstRow, int rowCount) {
    (void)rowCount;  // the page is as long as the list has row screens
    cUiFlbCommonItem* list = screen_ != nullptr ? screen_->ItemList() : nullptr;
    if (list == nullptr) return;
    // A window that starts above the list's first row holds no position there.
    const int first = std::max(firstRow * 3, 0);
    // The end is worked out from the unclamped start, so a window above the list shrinks instead
    // of sliding down. With 12 row screens, firstRow 2 fills positions 6 to 17, and firstRow -1
    // fills only 0 to 8.
    const int end = firstRow * 3 + list->RowCount();
    if (end > first) FillRange(wager, first, end - first);
}

void cMenuStringItem::OpenList(int position, int firstRow) {
    ShowHelp(position);
    cUiFlbCommonItem* list = screen_ != nullptr ? screen_->ItemList() : nullptr;
    if (list == nullptr) return;
    // The reset has to come before FillRows, which then gives unusable items their disabled look
    // and refused sound.
    list->SetAllRowsNormal();
    list->SetStoredRowTapSounds(kSoundMove, kSoundMove);
    FillRows(false, firstRow, 0);
}

void cMenuStringItem::OpenWagerList(int position, int firstRow) {
    ShowHelp(position);
    FillRows(true, firstRow, 0);
}

// Kinds 1 to 5 pass at once. Other kinds need bit 0x40 of the record's first byte: 0x06 fails,
// 0x46 goes on to the request flags. There item 253 needs flag 0x02, and items 246 and 247 need
// flag 0x80. With no game data both flags count as clear, so just those three are turned down.
bool cMenuStringItem::LooksUsable(int item) {
    const int byte0 = MenuRomByte(kItemRecords + kItemRecordSize * static_cast<uint32_t>(item));
    const int kind = byte0 & 15;
    if (kind >= 1 && kind <= 5) return true;
    if ((byte0 & 0x40) == 0) return false;
    MenuGameData* data = MenuGameData::Get();
    const bool flag02 = data != nullptr && data->TestRequestFlags(0x02) != 0;
    const bool flag80 = data != nullptr && data->TestRequestFlags(0x80) != 0;
    return (flag02 || item != 253) && (flag80 || (item != 246 && item != 247));
}

void cMenuStringItem::FillRow(bool wager, int position, int rowIndex) {
    (void)rowIndex;  // the list addresses its rows by inventory position
    cUiFlbCommonItem* list = screen_ != nullptr ? screen_->ItemList() : nullptr;
    if (list == nullptr) return;
    const InventorySlotRef slot(position);
    const int item = slot.GetItemId();
    list->SetRowItemName(position, Label(ItemDataRef(item).GetNameMessageId()));
    list->SetRowNumber(position, slot.GetCount());
    // A wager row gets its name and count only; usability plays no part in the wager list.
    if (wager) return;
    if (LooksUsable(item)) {
        list->SetRowNormal(position);
        list->SetRowTapSounds(position, kSoundMove, kSoundMove);
    } else {
        list->SetRowDisabled(position);
        list->SetRowTapSounds(position, kSoundMove, kSoundRefused);
    }
}

// Works from the item's 30-byte record. An empty slot returns before Reset, so the view keeps what
// it showed.
void cMenuStringItem::ShowDetail(int position) {
    cUiFlbCommonItemInfo* info = screen_ != nullptr ? screen_->ItemInfo() : nullptr;
    const InventorySlotRef slot(position);
    if (info == nullptr || slot.GetCount() == 0) return;
    const int item = slot.GetItemId();
    const ItemDataRef ref(item);
    const uint32_t base = kItemRecords + kItemRecordSize * static_cast<uint32_t>(item);
    auto r = [base](int offset) { return MenuRomByte(base + static_cast<uint32_t>(offset)); };
    const bool weapon = ref.GetKind() == kWeaponKind;

    // Must come first: the element loops below set places but never clear the ones they leave out.
    info->Reset();
    // Element icons: one group for a weapon, four for anything else.
    info->SetHeadingMode(weapon ? 0 : 1);
    const int groupBytes[4] = {15, 22, 23, 24};
    for (int group = 0; group < (weapon ? 1 : 4); ++group) {
        int next = 0;
        // Goes from the high bit down and closes the gaps: 0x81 puts icon 0 in place 0 and icon 7
        // in place 1.
        for (int bit = 7; bit >= 0; --bit)
            if ((r(groupBytes[group]) >> bit & 1) != 0) info->SetAttribute(group, next++, 7 - bit);
    }

    // Who can equip it.
    MenuGameData* data = MenuGameData::Get();
    // One bit per character entry, low byte first. Bytes 0x05 and 0x20 make 0x2005, which is
    // entries 0, 2 and 13.
    const int mask = r(1) | r(2) << 8;
    int users = 0;
    // The mask is tested by entry index j. An entry is listed only if it has a record, that
    // record's first byte is below 14 and its character flag is set. Names are packed, so users
    // counts the places taken.
    for (int j = 0; j < kUserSlots && data != nullptr; ++j) {
        const uint8_t* record = data->Record(j);
        if (record == nullptr || record[0] >= kUserSlots || (mask >> j & 1) == 0 || !MenuTestCharacterFlag(j)) continue;
        info->SetUserName(users, data->Name(j));
        info->SetVisible(-1, users++, -1, -1, true);
    }
    // Hides the remaining places so that names from the item shown before do not stay.
    for (int n = users; n < kUserSlots; ++n) info->SetVisible(-1, n, -1, -1, false);

    info->SetDescription(ref.GetNameMessageId());

    // Four bonuses, then battle power, defence, evasion, magic defence, magic evasion.
    const int bonuses[4] = {SignedBonus(r(16) & 15), SignedBonus(r(16) >> 4), SignedBonus(r(17) & 15),
                            SignedBonus(r(17) >> 4)};
    // Each nibble is one bonus, low nibble first: 0x3 shows as 3 and 0xB, with its sign bit set,
    // as -3.
    for (int n = 0; n < 4; ++n) info->SetSignedNumber(n, bonuses[n]);
    // These three items get no battle power figure at all, where a non-weapon gets 0.
    if (item == 28 || item == 81 || item == 82)
        info->SetNumberNone(4);
    else
        info->SetNumber(4, weapon ? ref.GetRating() : 0);
    // The one rating value serves both figures: a weapon shows it as number 4, anything else as
    // number 5.
    info->SetNumber(5, weapon ? 0 : ref.GetRating());
    // Both evasions share a byte and count in tens: 0x21 gives evasion 10 and magic evasion 20.
    const int evasion = (ref.GetByte26() & 15) * 10;
    const int magicEvasion = (ref.GetByte26() >> 4) * 10;
    if (evasion != 0)
        info->SetSignedNumber(6, evasion);
    else
        info->SetNumber(6, 0);
    info->SetNumber(7, weapon ? 0 : ref.GetByte21());
    if (magicEvasion != 0)
        info->SetSignedNumber(8, magicEvasion);
    else
        info->SetNumber(8, 0);

    // Weapon flags.
    const int flags = ref.GetFlags19();
    // The weapon test also switches the labels off for other items, whatever their flag bits hold.
    info->SetResistLabel(0, weapon && (flags & 0x02) != 0);
    info->SetResistLabel(1, weapon && (flags & 0x80) != 0);
    info->SetResistLabel(2, weapon && (flags & 0x40) != 0);

    // The spell it teaches.
    if (r(3) != 0 && r(4) != 255) {
        // Reached only when byte 3 is nonzero and byte 4 is not 255; otherwise the magic part is
        // hidden.
        info->SetMagic(Label(SpellDataRef(r(4)).GetNameMessageId()), r(3));
        info->SetMagicVisible(true);
    } else {
        info->SetMagicVisible(false);
    }
}

// The position picks both the party member and the panel on each side. Both panels get the same
// numbers, but only the showing one gets status icons.
void cMenuStringItem::DrawPanels(int position) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr || screen_ == nullptr) return;
    const int entry = data->GetPartyMember(position);
    uint8_t* record = data->Record(entry);
    if (record == nullptr) return;
    cUiFlbCommonCharaSelectStatus* panels[2] = {nullptr, nullptr};
    for (int which = 0; which < 2; ++which)
        if (cUiFlbCommonCharaSelect* select = screen_->CharaSelect(which)) panels[which] = select->Panel(position);
    // Selection 1 (B) is the right panel.
    cUiFlbCommonCharaSelectStatus* showing = panels[panelSide_ == 0 ? 1 : 0];

    // Must run before the MenuStatBlock below, which is given no entry and so reads the stats
    // computed last.
    data->ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    const MenuCharacterRef member(record);
    const bool magic = data->CanUseMagic(entry);
    // Bit 0x80 of byte 20 disables both panels and suppresses the status icons.
    const bool out = (record[20] & 0x80) != 0;
    for (cUiFlbCommonCharaSelectStatus* panel : panels) {
        if (panel == nullptr) continue;
        panel->SetHp(member.GetHp(), member.GetMaxHp());
        panel->SetMaxHp(member.GetMaxHp());
        if (magic) {
            panel->SetMp(member.GetMp(), member.GetMaxMp());
            panel->SetMaxMp(member.GetMaxMp());
        }
        panel->SetMpVisible(magic);
        panel->SetDisabled(out ? 1 : 0);
    }

    int filled = 0;
    if (!out && showing != nullptr) {
        const uint16_t status = member.GetStatusWord();
        // Icons fill the places from the left in table order. With all seven conditions set, the
        // last two, masks 0x02 and 0x01, find no place.
        for (int icon = 0; icon < kMenuStatusIcons && filled < kIconSlots; ++icon) {
            // The first icon has a second source: bit 0 of stat block byte 52 lights it even when
            // status bit 0x8000 is clear.
            const bool hit = (status & kIconMasks[icon]) != 0 || (icon == 0 && (stats.Byte(52) & 1) != 0);
            if (!hit) continue;
            showing->SetStatusIcon(filled, icons_[icon]);
            showing->SetStatusIconVisible(filled++, true);
        }
    }
    for (cUiFlbCommonCharaSelectStatus* panel : panels) {
        if (panel == nullptr) continue;
        // Clears leftovers from an earlier draw: the showing panel from its first unused place on,
        // the other panel completely.
        for (int slot = panel == showing ? filled : 0; slot < kIconSlots; ++slot) panel->SetStatusIconVisible(slot, false);
    }
}

void cMenuStringItem::DrawPartyStatus(int position) {
    if (position == 4) {
        for (int p = 0; p < 4; ++p) DrawPanels(p);
    } else {
        DrawPanels(position);
    }
}

void cMenuStringItem::DrawPartyNames() {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr || screen_ == nullptr) return;
    for (int p = 0; p < 4; ++p) {
        const int entry = data->GetPartyMember(p);
        // A party position without a record is skipped, and its panels keep the name they had.
        if (data->Record(entry) == nullptr) continue;
        for (int which = 0; which < 2; ++which) {
            cUiFlbCommonCharaSelect* select = screen_->CharaSelect(which);
            if (cUiFlbCommonCharaSelectStatus* panel = select != nullptr ? select->Panel(p) : nullptr)
                panel->SetName(data->Name(entry));
        }
    }
}

// A prize of 255 draws message 298 in place of an item name. Opponent -1 draws the name of
// character entry 3; any other value indexes messages from 1039, so opponent 5 is message 1044.
void cMenuStringItem::DrawWagerSummary(int memberPosition, int opponent, int item, int prize) {
    if (!MenuTextBlocksRegistered() || data_ == nullptr) return;
    drawer1_.DrawMessage(prize == 255 ? 298 : ItemDataRef(prize).GetNameMessageId(), 8, 4);
    drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), 128, 4);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(264, 120, 116);
    if (opponent == -1)
        DrawCharacterName(3, 36, 104);
    else
        drawer1_.DrawMessage(1039 + opponent, 60, 104);
    drawer1_.SetAlignment(0);
    DrawCharacterName(data_->GetPartyMember(memberPosition), 168, 104);
    // The four party names stand 52 apart, at x 28, 80, 132 and 184.
    for (int i = 0; i < 4; ++i) DrawCharacterName(data_->GetPartyMember(i), 28 + 52 * i, 148);
}

// This list has two positions a row, not three as in FillRows. Row 5 fills positions 8 and 9 when
// moving up, and 28 and 29 when moving down. At row 0 moving up gives -2 and -1, which the range
// test drops.
void cMenuStringItem::FillScrollRows(bool wager, int row, int direction) {
    const int first = direction <= 0 ? row * 2 - 2 : row * 2 + 18;
    for (int position = first; position < first + 2; ++position)
        if (position >= 0 && position < kMenuInventorySlots) FillRow(wager, position, position);
}

// The children lie in one array at node->data, and no end mark is checked, so childCount must not
// exceed their number.
void cMenuStringItem::DrawCommandBar(const MenuParamNode* node, int childCount, uint8_t* canvas) {
    if (!MenuTextBlocksRegistered() || node == nullptr || canvas == nullptr) return;
    drawer1_.SetCanvas(canvas, 32, 4);
    drawer1_.SetColor(1);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(node->id, 204, 8);
    drawer1_.SetColor(0);
    drawer1_.SetAlignment(0);
    const auto* children = static_cast<const MenuParamNode*>(node->data);
    for (int i = 0; i < childCount && children != nullptr; ++i) drawer1_.DrawMessage(children[i].id, 20 + 48 * i, 8);
    // drawer1_ is shared with the other texts; left on the bar's canvas, the next draw would miss
    // tiles_.
    drawer1_.SetCanvas(tiles_, 32, 21);
}
