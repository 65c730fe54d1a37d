/*
 * Fills and drives the shop's widgets: the goods list with its detail panel, the character row
 * that rates an item for each character, the sale list over the inventory, and the number
 * selector. Touch and pad input both end in the shop's Decide with an entry number, and the
 * selector hands its count back through NumberResult; buying and selling themselves are left to
 * the shop. Widgets keep screen handles instead of pointers and look them up at each use, so a
 * lookup that fails skips the work. LoadLayout resets those handles, so it has to run before the
 * calls that create screens and taps.
 */
#include "screens/shop_widgets.h"

#include <cstdio>
#include <string>

#include "store/menu_game_data.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "store/rom_views.h"
#include "screens/screen_factories.h"
#include "screens/shop_screen.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/mes_override.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kCursorScreenId = 187;
constexpr int kArrowEffectId = 203;
constexpr int kStatusArrowId = 167;
constexpr int kFirstFaceId = 153;
// Limit on how many of one item can be held. The goods list and the number selector both go by it,
// so an entry marked as full and the selector's highest count agree.
constexpr int kMaxHeld = 99;
constexpr const char* kBuyCursorAnchor = "COMMON_Common_anime_Btn_010_On_Ins0000";

// Pads the number to four digits, so stem TAP and 3 give TAP_Ins0003. A name longer than 95
// characters would be cut off by the buffer.
std::string Numbered(const char* stem, int n) {
    char text[96];
    std::snprintf(text, sizeof text, "%s_Ins%04d", stem, n);
    return text;
}

void SetNumber(cUiFlbBase* screen, const char* name, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    screen->SetInstanceText(name, text);
}

// Asks by item id, where InventorySlotRef gives the count of one slot. Without game data the
// answer is 0, as if nothing were held.
int HeldCount(int item) {
    MenuGameData* data = MenuGameData::Get();
    return data != nullptr ? data->GetItemCount(item) : 0;
}

int Gold() {
    MenuGameData* data = MenuGameData::Get();
    return data != nullptr ? static_cast<int>(data->GetGold()) : 0;
}

// The empty id is tested before the item data is looked up, so an empty entry costs 0.
int BasePrice(int item) { return item == kMenuEmptyItem ? 0 : ItemDataRef(item).GetPrice(); }

// Gives null for a negative handle, a handle with no screen, or a screen of another type; callers
// have to test the result.
cUiFlbShop* ShopOf(int32_t handle) { return handle >= 0 ? dynamic_cast<cUiFlbShop*>(UiGetScreen(handle)) : nullptr; }

// An empty hand answers false without a lookup in the item data.
bool WeaponLike(int item) { return item != kMenuEmptyItem && ItemDataRef(item).IsWeaponLike(); }

}  // namespace

// ---------------------------------------------------------------------------- comparison

int UiShopCompareEquip(int character, int item) {
    // Picks the equipment place the item would compete for, going by its kind, then rates it
    // against what is worn there. Where there is nothing to compare with, including a character
    // without a record, the answer is kUiEquipBetter.
    MenuGameData* data = MenuGameData::Get();
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (record == nullptr) return kUiEquipBetter;
    // Has to come before the flags are read: the stat block is not tied to a character by any
    // argument, so the byte could otherwise belong to the one computed last.
    data->ComputeCharacterStats(character);
    const int flags = MenuStatBlock().Byte(56);
    const MenuCharacterRef member(record);
    const ItemDataRef offered(item);
    const int kind = offered.GetKind();
    int place = -1;
    switch (kind) {
    case 1: {
        const int first = member.GetEquip0(), second = member.GetEquip1();
        const bool a = WeaponLike(first), b = WeaponLike(second);
        if (a && b) {
            // With a weapon in each hand the weaker one is the one to beat: ratings 30 and 20 give
            // place 1. On a tie the first hand is taken.
            place = ItemDataRef(second).GetRating() < ItemDataRef(first).GetRating() ? 1 : 0;
        } else if (b || a) {
            // One hand holds a weapon: the other hand's item counts only under the
            // two-handed or two-weapon abilities.
            const int held = b ? 1 : 0, other = 1 - held;
            const int heldItem = b ? second : first, otherItem = b ? first : second;
            if ((flags & 0x08) != 0 && ItemDataRef(heldItem).IsTwoHandable())
                place = held;
            else if ((flags & 0x10) != 0 && WeaponLike(otherItem))
                place = other;
            else
                place = held;
        } else {
            return kUiEquipBetter;
        }
        break;
    }
    // Kind 3 is compared with the hand that holds no weapon. When both hands hold weapons there is
    // no such hand, and the item counts as better.
    case 3:
        if (WeaponLike(member.GetEquip0()) && WeaponLike(member.GetEquip1())) return kUiEquipBetter;
        place = WeaponLike(member.GetEquip0()) ? 1 : 0;
        break;
    // Kinds and places cross over here: kind 2 goes to place 3 and kind 4 to place 2.
    case 2: place = 3; break;
    case 4: place = 2; break;
    // Kind 5 has two places, 4 and 5, and is looked for by name rather than by rating. If neither
    // place holds an item of the same name there is no rival, so the result is kUiEquipBetter.
    case 5:
        for (int type : {4, 5}) {
            const int worn = member.GetEquip(type);
            if (worn != kMenuEmptyItem && ItemDataRef(worn).GetNameMessageId() == offered.GetNameMessageId()) {
                place = type;
                break;
            }
        }
        if (place < 0) return kUiEquipBetter;
        break;
    default: return kUiEquipBetter;
    }
    const int worn = member.GetEquip(place);
    if (worn == kMenuEmptyItem) return kUiEquipBetter;
    const ItemDataRef current(worn);
    // The rating decides first. On equal ratings the name message id separates the same item from
    // a different one: 40 against 40 with different names gives kUiEquipEqual, with the same name
    // kUiEquipWorn.
    if (offered.GetRating() < current.GetRating()) return kUiEquipWorse;
    if (offered.GetRating() > current.GetRating()) return kUiEquipBetter;
    return offered.GetNameMessageId() == current.GetNameMessageId() ? kUiEquipWorn : kUiEquipEqual;
}

// Counts up to the last occupied slot and adds eight spare entries, capped at the inventory size.
// If the last item is in slot 20, last is 21 and 29 entries are shown; an empty inventory shows 8.
// Empty slots in between are counted too, because an entry's number is its slot number.
int UiSaleListShown() {
    int last = 0;
    for (int p = kMenuInventorySlots - 1; p >= 0; --p) {
        if (InventorySlotRef(p).GetItemId() != kMenuEmptyItem) {
            last = p + 1;
            break;
        }
    }
    return last + 8 < kMenuInventorySlots ? last + 8 : kMenuInventorySlots;
}

// Rounds up so that a partly filled last row still counts: were kColumns two, 29 entries would
// take 15 rows. Short lists are padded to six rows.
int UiSaleListRows() {
    const int rows = (UiSaleListShown() + cUiFlbCommonSellItem::kColumns - 1) / cUiFlbCommonSellItem::kColumns;
    return rows < 6 ? 6 : rows;
}

// ---------------------------------------------------------------------------- buy list

namespace {
// The instance number runs one ahead of the entry, entry 0 using Ins0001, unlike the names from
// BuyNamesOf, which carry the entry number itself. The array is indexed by entry, so kEntries may
// not exceed its eight names.
const char* const kPriceLabels[8] = {
    "MES_LC_hcamp_str_table13_Ins0001", "MES_LC_hcamp_str_table13_Ins0002", "MES_LC_hcamp_str_table13_Ins0003",
    "MES_LC_hcamp_str_table13_Ins0004", "MES_LC_hcamp_str_table13_Ins0005", "MES_LC_hcamp_str_table13_Ins0006",
    "MES_LC_hcamp_str_table13_Ins0007", "MES_LC_hcamp_str_table13_Ins0008"};

struct BuyNames {
    std::string tap, button, effect, name, price;
};
// The strings own their text, so a c_str() taken from the result is valid just as long as the
// returned struct lives.
BuyNames BuyNamesOf(int i) {
    return {Numbered("TAP", i), Numbered("IMG_Btn_010_Df", i), Numbered("COMMON_Common_anime_Btn_010_On", i),
            Numbered("MES_LC_h_itm_mes", i), Numbered("MES_RC_num_buy", i)};
}
}  // namespace

cUiFlbShop* cUiFlbCommonBuyItem::Shop() const { return ShopOf(shopHandle); }

int32_t cUiFlbCommonBuyItem::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    cursorScreen = -1;
    for (int i = 0; i < kEntries; ++i) {
        taps[i] = -1;
        press[i] = state[i] = 0;
    }
    firstUpdate = 1;
    return cUiFlbTapBase::LoadLayout(file, size, path);
}

void cUiFlbCommonBuyItem::Update() {
    // Puts the highlight on entry 0 once, on the first update after a load. The flag is cleared
    // even when there is no cursor screen yet, so Open has to come before that update for this to
    // take effect.
    if (firstUpdate != 0) {
        firstUpdate = 0;
        if (cursorScreen >= 0) UiAnchorScreen(cursorScreen, handle, kBuyCursorAnchor);
    }
    cUiFlbTapBase::Update();
}

// Entries without goods keep -1 in taps and are passed over, so an id of -1 matches none of them.
int cUiFlbCommonBuyItem::EntryOfTap(int id) const {
    for (int i = 0; i < kEntries; ++i)
        if (taps[i] >= 0 && taps[i] == id) return i;
    return -1;
}

// press is 0 for an idle entry, 1 for the selected one and 2 for one that the next decide will
// accept. Code that raises an entry clears the array first, so at most one entry is above 0.
void cUiFlbCommonBuyItem::ClearPress() {
    for (uint8_t& p : press) p = 0;
}

void cUiFlbCommonBuyItem::Open() {
    cursorScreen = UiCreateScreen(kCursorScreenId, shopHandle, nullptr, 0x909001);
    UiShowScreen(cursorScreen);
    const ShopDataRef shop(shopNumber);
    for (int i = 0; i < kEntries; ++i) {
        const BuyNames n = BuyNamesOf(i);
        if (shop.GetItem(i) != kMenuEmptyItem) {
            ShowInstance(n.button.c_str());
            IncludeInstance(n.tap.c_str());
            // The cursor screen is the selection highlight, which Select anchors on the
            // entry's press-effect instance; it is not the tap's press effect, whose place
            // would then count a second time as an offset from that anchor.
            taps[i] = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, n.tap.c_str(), -1, -1, n.effect.c_str(), -1,
                                   nullptr, 0);
        } else {
            ExcludeInstance(n.tap.c_str());
            ExcludeInstance(n.effect.c_str());
            HideInstance(n.button.c_str());
        }
    }
    // Comes after the taps are made, because it sets their sounds as well as working out each
    // entry's state.
    Refresh();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupFinger* group = UiNewTapGroupFinger(2, 1);
    if (ctrl == nullptr || group == nullptr) return;
    for (int i = 0; i < kEntries; ++i)
        if (taps[i] > 0) group->AddEntry(handle, taps[i]);
    group->callback = OnPad;
    // The group gets the screen handle and not a pointer, so OnPad can look the widget up and drop
    // the call when it is gone.
    group->callbackUser = handle;
    group->AttachFinger(handle, nullptr, 0xA00000);
    // The goods list is pad group 1 and the sale list group 0; Reopen and Hide of both lists rely
    // on these numbers.
    ctrl->SetGroup(1, group);
    ctrl->SelectGroup(1, 0);
}

// Works out prices, states and colours afresh from the shop data, the gold and the held counts. It
// has to run again after anything changes these, which is why Reopen calls it.
void cUiFlbCommonBuyItem::Refresh() {
    const ShopDataRef shop(shopNumber);
    for (int i = 0; i < kEntries; ++i) {
        const BuyNames n = BuyNamesOf(i);
        const int item = shop.GetItem(i);
        // An empty entry is marked kUiBuyable but has no tap, so no input leads to it.
        if (item == kMenuEmptyItem) {
            for (const std::string* name : {&n.name, &n.price, &n.button}) HideInstance(name->c_str());
            HideInstance(kPriceLabels[i]);
            ExcludeInstance(n.tap.c_str());
            state[i] = kUiBuyable;
            continue;
        }
        const ItemDataRef data(item);
        SetInstanceLabel(n.name.c_str(), UiMesLabelById(data.GetNameMessageId(), 1));
        const int price = cUiFlbShop::BuyPrice(shopNumber, data.GetPrice());
        SetNumber(this, n.price.c_str(), price);
        // Goods of kind 0 can be held once, others up to kMaxHeld. The order of the tests picks
        // the notice: at price 500 with 300 gold and 99 held, the entry is too dear and not full.
        // A price equal to the gold can still be paid.
        const int held = HeldCount(item);
        // Held first, then too dear, then full.
        if (data.GetKind() == 0 && held >= 1)
            state[i] = kUiBuyHeld;
        else if (price > Gold())
            state[i] = kUiBuyTooDear;
        else if (held >= kMaxHeld)
            state[i] = kUiBuyFull;
        else
            state[i] = kUiBuyable;
        const bool buyable = state[i] == kUiBuyable;
        SetInstanceTextColour(n.name.c_str(), buyable ? kUiValueColour : kUiGreyColour);
        SetInstanceTextColour(n.price.c_str(), buyable ? kUiValueColour : kUiGreyColour);
        SetInstanceTextColour(kPriceLabels[i], buyable ? kUiLabelColour : kUiGreyColour);
        if (taps[i] >= 0) SetTapSounds(taps[i], buyable ? 356 : 358, 358, 356);
    }
}

// Moves the highlight to the entry and brings the shop's panels along. An entry out of range hides
// the highlight, and the loop at the end then returns the raised entry to its normal colour.
void cUiFlbCommonBuyItem::Select(int entry) {
    if (entry < 0 || entry >= kEntries) {
        UiHideScreen(cursorScreen);
    } else {
        UiAnchorScreen(cursorScreen, handle, BuyNamesOf(entry).effect.c_str());
        UiShowScreen(cursorScreen);
        ClearPress();
        PlaceTapEffect(taps[entry]);
        press[entry] = 1;
        if (cUiFlbShop* shop = Shop()) {
            // Stored before the two refreshes, so that a panel which goes by the shop's selection
            // finds the new entry.
            shop->selected = entry;
            shop->RefreshBuyDetail();
            shop->RefreshCharaList();
        }
    }
    for (int i = 0; i < kEntries; ++i) {
        const BuyNames n = BuyNamesOf(i);
        // Grey comes before the raised colour: a selected entry that cannot be bought stays grey.
        const uint32_t colour = state[i] != kUiBuyable ? kUiGreyColour : i == entry ? kUiRaisedColour : kUiValueColour;
        SetInstanceTextColour(n.name.c_str(), colour);
        SetInstanceTextColour(n.price.c_str(), colour);
    }
}

// Takes the same path as a touch, so goods that cannot be bought give their notice here too. The
// presses are cleared first so that OnTapDown sees 0 and selects the entry; a press left at 1
// would be moved on to 2 instead. The group is searched by tap id because empty goods add no entry
// to it, so positions there can differ from entry numbers.
void cUiFlbCommonBuyItem::SelectByPad(int entry) {
    ClearPress();
    if (entry < 0 || entry >= kEntries || taps[entry] < 0) return;
    // The finger goes with the selection, so that A decides the entry the panels show.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl())
        if (cTapGroupCtrl::cTapGroup* group = ctrl->Group(1))
            for (int i = 0; i < group->GetEntryCount(); ++i)
                if (group->entries[i].screen == handle && group->entries[i].tapId == taps[entry]) group->SetCursor(i);
    OnTapDown(taps[entry]);
}

void cUiFlbCommonBuyItem::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    const int e = EntryOfTap(id);
    if (e < 0) return;
    cUiFlbShop* shop = Shop();
    // Goods that cannot be bought are still selected, so that the panels describe them, and the
    // reason goes on the notice line. Their press ends at 1, which OnTapDecide turns down.
    if (state[e] != kUiBuyable) {
        Select(e);
        // Indexed by the entry's state, so the state values have to keep this order: held 1, too
        // dear 2, full 3. Index 0 is not reached in this branch.
        static constexpr int kNotices[4] = {0, kUiShopOnlyOne, kUiShopNoMoney, kUiShopCannotCarry};
        if (shop != nullptr) {
            shop->ShowNotice(kNotices[state[e]]);
            shop->SetNoticeTimer(kUiShopWelcome, cUiFlbShop::kNoticeFrames);
        }
        return;
    }
    // Buying by touch takes two taps. The first finds press at 0 and selects, which leaves it at
    // 1; the second raises it to 2, and the decide that follows goes through. One more tap down
    // clears it to 0, and the entry has to be selected again.
    if (press[e] == 0) {
        Select(e);
    } else if (press[e] == 1) {
        ClearPress();
        press[e] = 2;
    } else {
        ClearPress();
    }
    if (shop != nullptr) shop->ShowNotice(kUiShopWelcome);
}

void cUiFlbCommonBuyItem::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    const int e = EntryOfTap(id);
    // The state is tested as well as the press, because OnPad sets press to 2 without looking at
    // the state.
    if (e < 0 || press[e] != 2 || state[e] != kUiBuyable) return;
    if (cUiFlbShop* shop = Shop()) shop->Decide(e);
}

// The pad has no need of the two taps: code 2 puts the entry straight to 2, and OnTapDecide does
// the rest. That is why this returns false without calling Decide, unlike the sale list's OnPad.
bool cUiFlbCommonBuyItem::OnPad(int32_t user, int code, int, int, int tapId) {
    auto* self = dynamic_cast<cUiFlbCommonBuyItem*>(UiGetScreen(user));
    if (self == nullptr || code != 2) return false;
    const int e = self->EntryOfTap(tapId);
    self->ClearPress();
    if (e >= 0) self->press[e] = 2;
    return false;
}

void cUiFlbCommonBuyItem::Reopen() {
    UiShowScreen(cursorScreen);
    cUiFlbBase::Show();
    for (int32_t tap : taps)
        if (tap >= 0) EnableTap(tap);
    // Gold and held counts may have changed while the list was hidden, so states and prices are
    // worked out again.
    Refresh();
    // Group 1 is selected just when another group is current; otherwise the pad would be sent back
    // to entry 0.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl(); ctrl != nullptr && ctrl->GetCurrentGroup() != 1) ctrl->SelectGroup(1, 0);
}

// Turns the taps off but keeps them and the cursor screen, so that Reopen can switch the same ones
// on. Close is the one that removes them.
bool cUiFlbCommonBuyItem::Hide() {
    UiHideScreen(cursorScreen);
    const bool shown = cUiFlbTapBase::Hide();
    for (int32_t tap : taps)
        if (tap >= 0) DisableTap(tap);
    return shown;
}

// Handles go back to -1 once their tap or screen is gone, so a second call finds nothing left to
// remove.
void cUiFlbCommonBuyItem::Close() {
    if (cursorScreen >= 0) UiDestroyScreen(cursorScreen);
    cursorScreen = -1;
    for (int i = 0; i < kEntries; ++i) {
        if (taps[i] >= 0) {
            UiRemoveTap(handle, taps[i]);
            ExcludeInstance(BuyNamesOf(i).tap.c_str());
        }
        taps[i] = -1;
    }
    ClearPress();
}

// ---------------------------------------------------------------------------- detail panels

void cUiFlbCommonBuyDef::ShowEntry(int entry) {
    // An entry without goods gets a blank in place of the help text, so the previous item's
    // description does not stay on the panel. The numbers are written in either case.
    const int item = ShopDataRef(shopNumber).GetItem(entry);
    if (item != kMenuEmptyItem)
        SetInstanceLabel("MES_LT_h_itm2_mes_Ins0000", UiMesLabelById(ItemDataRef(item).GetHelpMessageId(), 1));
    else
        SetInstanceText("MES_LT_h_itm2_mes_Ins0000", " ");
    SetNumber(this, "MES_RC_num_stock_Ins0000", HeldCount(item));
    SetNumber(this, "MES_RC_num_equ_Ins0000", cUiFlbShop::CountWorn(item));
    SetNumber(this, "MES_RC_num_gold_Ins0000", Gold());
    for (const char* label : {"MES_LC_hcamp_str_table13_Ins0000", "MES_LC_hcamp_str_table750_Ins0000",
                              "MES_LC_hcamp_str_table751_Ins0000"})
        SetInstanceTextColour(label, kUiLabelColour);
}

void cUiFlbCommonSellDef::ShowSlot(int slot) {
    const InventorySlotRef at(slot);
    // An index outside the inventory yields the empty id, and the order of the tests below then
    // keeps the slot's count from being read.
    const int item = slot >= 0 && slot < kMenuInventorySlots ? at.GetItemId() : kMenuEmptyItem;
    if (item != kMenuEmptyItem && at.GetCount() != 0 && HeldCount(item) > 0)
        SetInstanceLabel("MES_LT_h_itm2_mes_Ins0000", UiMesLabelById(ItemDataRef(item).GetHelpMessageId(), 1));
    else
        SetInstanceText("MES_LT_h_itm2_mes_Ins0000", " ");
    SetNumber(this, "MES_RC_num_gold_Ins0000", Gold());
    SetInstanceTextColour("MES_LC_hcamp_str_table13_Ins0000", kUiLabelColour);
}

// ---------------------------------------------------------------------------- sale list

cUiFlbShop* cUiFlbCommonSellItem::Shop() const { return ShopOf(shopHandle); }

// Null before Open has made the list and after Close, so each user tests it.
cUiFlbCommonItem* cUiFlbCommonSellItem::List() const {
    return listHandle >= 0 ? dynamic_cast<cUiFlbCommonItem*>(UiGetScreen(listHandle)) : nullptr;
}

int32_t cUiFlbCommonSellItem::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    listHandle = -1;
    rows = 0;
    // The top row for which the entries were last filled; Update compares it with the list's
    // current top row.
    filledRow = 0;
    return cUiFlbTapBase::LoadLayout(file, size, path);
}

// Entry i stands for inventory slot i, so a gap in the inventory becomes a disabled entry and not
// a shorter list. Indexes out of range are ignored, which lets Reopen run its loop past the end of
// the inventory.
void cUiFlbCommonSellItem::FillEntry(int i) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr || i < 0 || i >= kMenuInventorySlots) return;
    const InventorySlotRef slot(i);
    const int item = slot.GetItemId();
    if (item != kMenuEmptyItem && HeldCount(item) > 0) {
        list->SetItemEnabled(i, true);
        list->SetRowInputEnabled(i, true);
        list->SetRowItemName(i, UiMesLabelById(ItemDataRef(item).GetNameMessageId(), 1));
        list->SetRowNumber(i, slot.GetCount());
        list->SetRowTextsVisible(kUiItemTextName | kUiItemTextNumber, i, true);
    } else {
        list->SetRowTextsVisible(kUiItemTextName | kUiItemTextNumber, i, false);
        list->SetItemEnabled(i, false);
        list->SetRowInputEnabled(i, false);
    }
}

void cUiFlbCommonSellItem::Open() {
    rows = UiSaleListRows();
    const int shown = UiSaleListShown();
    listHandle = UiCreateScreen(cUiFlbCommonItem::kScreenId, handle, "COMMON_Common_Item_Ins0000", 0x819000);
    cUiFlbCommonItem* list = List();
    if (list == nullptr) return;
    UiCommonItemSetup setup;
    setup.areaScreen = setup.barScreen = handle;
    setup.visibleRows = kVisibleRows;
    setup.visibleColumns = kColumns;
    setup.rows = rows;
    setup.columns = kColumns;
    list->SetUpList(this, listHandle, setup);
    list->SetSelectMode(2);
    // Fills just the entries around the first window; Update fills the others as scrolling reaches
    // them.
    for (int i = 0; i < kFilledEntries; ++i) FillEntry(i);
    // Entries past the shown count merely pad the rows and take no input. With an empty inventory
    // 8 are shown, so those from 8 up to the end of the sixth row are switched off here.
    for (int i = shown; i < rows * kColumns; ++i) {
        list->SetItemEnabled(i, false);
        list->SetRowInputEnabled(i, false);
    }
    filledRow = 0;
    list->selectCallback = OnSelect;
    list->selectUser = handle;
    list->SetCursor(0);
    list->SetListKind(0);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupListTable* group = UiNewTapGroupListTable(kColumns, 1);
    if (ctrl == nullptr || group == nullptr) return;
    group->rowInstanceName = "TAP_Ins0000";
    group->BindList(list);
    group->callback = OnPad;
    group->callbackUser = handle;
    ctrl->SetGroup(0, group);
    group->AttachFinger(handle, "AREA_Ins0000", priority + 0x10000);
}

void cUiFlbCommonSellItem::Update() {
    cUiFlbTapBase::Update();
    cUiFlbCommonItem* list = List();
    if (list == nullptr) return;
    const int now = list->topRow;
    if (now < filledRow) {
        // Scrolled up: the rows that came into view, down to the ones filled before.
        for (int i = kColumns * now; i < kColumns * now + kColumns * kVisibleRows && i < kColumns * filledRow; ++i)
            FillEntry(i);
    } else if (now > filledRow) {
        // Scrolled down: starts where the previous fill ended and goes on for as many rows as the
        // list moved. From top row 2 to 4 that is two rows of kColumns entries, cut off at the
        // last inventory slot.
        for (int i = kColumns * filledRow + kFilledEntries; i < kColumns * now + kFilledEntries && i < kMenuInventorySlots;
             ++i)
            FillEntry(i);
    }
    filledRow = now;
}

void cUiFlbCommonSellItem::Reopen() {
    cUiFlbCommonItem* list = List();
    if (list != nullptr) {
        list->Open(false);
        list->EnableAllItemTaps();
    }
    cUiFlbBase::Show();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const int sellable = FirstSellable();
    // The pad is moved just when it is not on this list already and there is something to sell;
    // otherwise the list stays where it was scrolled.
    const bool focus = ctrl != nullptr && ctrl->GetCurrentGroup() != 0 && sellable >= 0;
    // The pad's slot is brought into the window first: a row outside it takes no focus.
    if (focus) ScrollToShow(sellable);
    // Taken after the scroll, so the refill starts at the row now on top. Entries already filled
    // are done again, because a sale may have lowered or emptied their slots.
    const int first = list != nullptr ? kColumns * list->topRow : 0;
    for (int i = first; i < first + kFilledEntries; ++i) FillEntry(i);
    if (focus) {
        // Hide switched the group off, so it is enabled again before it is selected.
        ctrl->SetGroupEnabled(0, true);
        ctrl->SelectGroup(0, sellable);
    }
}

bool cUiFlbCommonSellItem::Hide() {
    if (cUiFlbCommonItem* list = List()) {
        list->Close();
        list->DisableAllItemTaps();
    }
    // Without this the pad could still act on the hidden list.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupEnabled(0, false);
    return cUiFlbTapBase::Hide();
}

void cUiFlbCommonSellItem::Close() {
    // The list is found through listHandle, so its items go before the screen is destroyed and the
    // handle reset.
    if (cUiFlbCommonItem* list = List()) list->RemoveAllItems();
    if (listHandle >= 0) UiDestroyScreen(listHandle);
    listHandle = -1;
}

// Moves the cursor to a slot that holds something; an empty slot or one out of range leaves no
// cursor.
void cUiFlbCommonSellItem::SelectSlot(int slot) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr) return;
    if (slot >= 0)
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupEnabled(0, true);
    // The old row is reset while cursorIndex still names it, before SetCursor moves on.
    list->SetRowNormal(list->cursorIndex);
    const bool holds = slot >= 0 && slot < kMenuInventorySlots && InventorySlotRef(slot).GetCount() != 0;
    list->SetCursor(holds ? slot : -1);
}

void cUiFlbCommonSellItem::Deselect() {
    if (cUiFlbCommonItem* list = List()) list->SetCursor(-1);
}

// Lowest slot with a count above 0, or -1 when there is nothing to sell. Reopen uses it as the
// pad's starting place.
int cUiFlbCommonSellItem::FirstSellable() {
    for (int p = 0; p < kMenuInventorySlots; ++p)
        if (InventorySlotRef(p).GetCount() != 0) return p;
    return -1;
}

void cUiFlbCommonSellItem::ScrollUpToShow(int y) {
    if (cUiFlbCommonItem* list = List()) list->ScrollUpToShow(y);
}

void cUiFlbCommonSellItem::ScrollToShow(int slot) {
    cUiFlbCommonItem* list = List();
    if (list == nullptr || slot < 0) return;
    // Measured from the list's top row: the window top that the list's own scrolls go by
    // is set only once the list has run, and a list hidden since the shop opened has not.
    const int row = slot / kColumns;
    // ScrollToRow is given a distance in rows, not a target. With top row 4, row 1 asks for -3.
    // Below the window the row is brought just to its last line: were six rows visible, row 12
    // would ask for 12 - 4 - 6 + 1 = 3, which makes 7 the top row. A row already in the window
    // causes no scroll.
    if (row < list->topRow)
        list->ScrollToRow(row - list->topRow);
    else if (row >= list->topRow + kVisibleRows)
        list->ScrollToRow(row - list->topRow - kVisibleRows + 1);
}

void cUiFlbCommonSellItem::OnSelect(int code, int item, int, int32_t user) {
    auto* self = dynamic_cast<cUiFlbCommonSellItem*>(UiGetScreen(user));
    cUiFlbShop* shop = self != nullptr ? self->Shop() : nullptr;
    if (shop == nullptr) return;
    shop->selected = item;
    // Code 2 decides the entry; other codes just show the slot in the detail panel. The shop's
    // selection is set beforehand in both cases.
    if (code == 2) {
        shop->Decide(item);
    } else if (cUiFlbCommonSellDef* detail = shop->SellDetail()) {
        detail->ShowSlot(item);
    }
}

bool cUiFlbCommonSellItem::OnPad(int32_t user, int code, int, int, int) {
    auto* self = dynamic_cast<cUiFlbCommonSellItem*>(UiGetScreen(user));
    if (self == nullptr || code != 2) return false;
    // This path does not go through a tap, so the sound is played here, unless tap sounds are
    // muted.
    if (UiGetTapSoundMute() == 0) SndPlaySoundById(356);
    cUiFlbCommonItem* list = self->List();
    // With no list the item is -1, and that value is handed on to the shop.
    const int item = list != nullptr ? list->cursorIndex : -1;
    if (cUiFlbShop* shop = self->Shop()) {
        shop->selected = item;
        shop->Decide(item);
    }
    return true;
}

// ---------------------------------------------------------------------------- number selector

cUiFlbShop* cUiFlbCommonNumselect::Shop() const { return ShopOf(shopHandle); }

int32_t cUiFlbCommonNumselect::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    arrowEffects[0] = arrowEffects[1] = buttonEffects[0] = buttonEffects[1] = -1;
    incrementTap = decrementTap = cancelTap = confirmTap = -1;
    holdCounter = repeatCounter = 0;
    // Which arrow is held down: 0 for more, 1 for fewer, -1 for none. The values are those that
    // Step takes as its direction.
    heldArrow = -1;
    return cUiFlbTapBase::LoadLayout(file, size, path);
}

// entry means different things in the two modes: a place in the shop's goods when mode is 0, an
// inventory slot otherwise.
int cUiFlbCommonNumselect::ItemOfEntry() const {
    if (mode == 0) return ShopDataRef(shopNumber).GetItem(entry);
    return entry >= 0 && entry < kMenuInventorySlots ? InventorySlotRef(entry).GetItemId() : kMenuEmptyItem;
}

void cUiFlbCommonNumselect::SetConfirmSounds() {
    if (confirmTap >= 0) SetTapSounds(confirmTap, 291, 358, 356);
}

void cUiFlbCommonNumselect::SetTapsEnabled(bool on) {
    for (int32_t tap : {incrementTap, decrementTap, cancelTap, confirmTap}) {
        // Taps not yet created, or removed by Destroy, are passed over.
        if (tap < 0) continue;
        if (on)
            EnableTap(tap);
        else
            DisableTap(tap);
    }
}

// mode has to be set beforehand, since it picks the anchor. The effect screens are made first
// because the taps are given their handles.
void cUiFlbCommonNumselect::Create() {
    const char* anchor = mode == 0 ? "COMMON_Common_NumSelect_Ins0000" : "COMMON_Common_NumSelect_Ins0001";
    for (int k = 0; k < 2; ++k) {
        arrowEffects[k] = UiCreateScreen(kArrowEffectId, shopHandle, anchor, 0x81A012);
        buttonEffects[k] = UiCreateScreen(kCursorScreenId, shopHandle, anchor, 0x81A012);
    }
    incrementTap = UiAddTapAt(handle, "TAP_Ins0001", arrowEffects[0], -1, "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000");
    decrementTap = UiAddTapAt(handle, "TAP_Ins0002", arrowEffects[1], -1, "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001");
    cancelTap = UiAddTapAt(handle, "TAP_Ins0010", buttonEffects[0], -1, "COMMON_Common_anime_Btn_010_On_Ins0000");
    confirmTap = UiAddTapAt(handle, "TAP_Ins0011", buttonEffects[1], -1, "COMMON_Common_anime_Btn_010_On_Ins0001");
    SetConfirmSounds();
}

// Starts at one item without checking gold or room: when buying by touch, the goods list has let
// just buyable entries through to the shop's Decide. The unit price is fixed here for as long as
// the selector is open. A sale gives half the base price, rounded down, so 25 sells for 12.
void cUiFlbCommonNumselect::Open(int at) {
    entry = at;
    count = 1;
    const int base = BasePrice(ItemOfEntry());
    unitPrice = mode == 0 ? cUiFlbShop::BuyPrice(shopNumber, base) : cUiFlbShop::SellPrice(base);
    Refresh();
    cUiFlbBase::Show();
    SetTapsEnabled(true);
    SetConfirmSounds();
}

void cUiFlbCommonNumselect::Step(int direction) {
    cUiFlbShop* shop = Shop();
    auto notice = [shop](int code) {
        if (shop != nullptr) shop->ShowNotice(code);
    };
    // Direction 0 adds one and any other value takes one away.
    if (direction == 0) {
        ++count;
        const int item = ItemOfEntry();
        if (mode == 0) {
            const int most = kMaxHeld - HeldCount(item);
            // The total is worked out in 64 bits, so a high price times the count cannot overflow
            // and pass for affordable. With 97 held, most is 2, and asking for 3 puts the count
            // back to 2. At 300 each with 1000 gold, 4 would cost 1200, so the count returns to 3.
            if (count > most || static_cast<int64_t>(unitPrice) * count > Gold()) {
                if (count > most) {
                    notice(kUiShopCannotCarry);
                    count = most;
                } else {
                    notice(kUiShopNoMoney);
                    --count;
                }
                if (shop != nullptr) shop->SetNoticeTimer(kUiShopHowMany, cUiFlbShop::kNoticeFrames);
            } else {
                notice(kUiShopHowMany);
            }
        } else {
            // A sale is limited by the one slot chosen, not by the total held, and reaching the
            // limit brings no notice. An empty slot gives a count of 0, which OnTapDecide will not
            // confirm.
            const int held = entry >= 0 && entry < kMenuInventorySlots ? InventorySlotRef(entry).GetCount() : 0;
            if (count > held) count = held;
        }
        SetConfirmSounds();
    } else {
        // Stops at 1, so stepping down cannot reach an amount of nothing.
        count = count - 1 < 1 ? 1 : count - 1;
        notice(mode == 0 ? kUiShopHowMany : kUiShopSellHowMany);
    }
    Refresh();
}

void cUiFlbCommonNumselect::Refresh() {
    const int item = ItemOfEntry();
    if (item != kMenuEmptyItem)
        SetInstanceLabel("MES_LC_h_itm_mes_Ins0000", UiMesLabelById(ItemDataRef(item).GetNameMessageId(), 1));
    SetNumber(this, "MES_RC_num_how_Ins0000", count);
    // Shows the total and not the unit price: three at 250 read 750.
    SetNumber(this, "MES_RC_num_buy_Ins0000", unitPrice * count);
    SetInstanceTextColour("MES_LC_hcamp_str_table13_Ins0001", kUiLabelColour);
}

bool cUiFlbCommonNumselect::Hide() {
    const bool shown = cUiFlbTapBase::Hide();
    SetTapsEnabled(false);
    return shown;
}

void cUiFlbCommonNumselect::Destroy() {
    // Taps are removed before the effect screens they were given. The loops go through pointers so
    // that the members themselves are set back to -1.
    for (int32_t* tap : {&incrementTap, &decrementTap, &cancelTap, &confirmTap}) {
        if (*tap >= 0) UiRemoveTap(handle, *tap);
        *tap = -1;
    }
    for (int32_t* screen : {&arrowEffects[0], &arrowEffects[1], &buttonEffects[0], &buttonEffects[1]}) {
        if (*screen >= 0) UiDestroyScreen(*screen);
        *screen = -1;
    }
}

void cUiFlbCommonNumselect::Update() {
    // Repeats the step while an arrow is held: first the hold count runs up to kHoldFrames, then
    // one step follows after each kRepeatFrames updates. OnTapDown starts the hold count at 1, so
    // with 30 and 5 the first repeat would come on the 34th update: 29 to fill the hold count and
    // 5 more.
    if (heldArrow >= 0) {
        if (holdCounter < kHoldFrames) {
            ++holdCounter;
        } else if (++repeatCounter >= kRepeatFrames) {
            repeatCounter = 0;
            Step(heldArrow);
        }
    }
    cUiFlbTapBase::Update();
}

// Pressing an arrow just starts the hold count; the single step of a short tap is made in
// OnTapDecide.
void cUiFlbCommonNumselect::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    if (id != incrementTap && id != decrementTap) return;
    holdCounter = 1;
    repeatCounter = 0;
    heldArrow = id == incrementTap ? 0 : 1;
    PlaceTapEffect(id);
}

void cUiFlbCommonNumselect::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    heldArrow = -1;
}

void cUiFlbCommonNumselect::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    heldArrow = -1;
    if (id == incrementTap || id == decrementTap) {
        Step(id == incrementTap ? 0 : 1);
    } else if (id == cancelTap) {
        if (cUiFlbShop* shop = Shop()) shop->NumberResult(false, 0);
    } else if (id == confirmTap && count > 0) {
        // The shop is given the count before it is reset, so the selector shows 1 again once the
        // result has been dealt with.
        if (cUiFlbShop* shop = Shop()) shop->NumberResult(true, count);
        count = 1;
        Refresh();
    }
}

// ---------------------------------------------------------------------------- character row

namespace {
std::string Worn(int family, int p) { return Numbered(family == 2 ? "IMG_Ico_Equip_02" : family == 1 ? "IMG_Ico_Equip_01" : "IMG_Ico_Equip_00", p); }
// Numbered by character and not by place in the row: character 4 gives
// IMG_Common_anime_chara_04_Ins0000.
std::string FacePicture(int character) {
    char text[48];
    std::snprintf(text, sizeof text, "IMG_Common_anime_chara_%02d_Ins0000", character);
    return text;
}
}  // namespace

int32_t cUiFlbCommonCharaList::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    // The three arrays share one index, the place in the row; characters tells which character
    // stands there, -1 for an empty place.
    for (int p = 0; p < kPositions; ++p) faces[p] = arrows[p] = characters[p] = -1;
    return cUiFlbBase::LoadLayout(file, size, path);
}

void cUiFlbCommonCharaList::UnloadLayout() {
    for (int p = 0; p < kPositions; ++p) {
        for (int32_t* h : {&faces[p], &arrows[p]}) {
            // The lookup skips a face or arrow screen that has already gone. The child screens are
            // destroyed before the row's own layout is unloaded.
            if (*h >= 0 && UiGetScreen(*h) != nullptr) UiDestroyScreen(*h);
            *h = -1;
        }
    }
    cUiFlbBase::UnloadLayout();
}

void cUiFlbCommonCharaList::CreateArrows() {
    for (int p = 0; p < kPositions; ++p) {
        arrows[p] = UiCreateScreen(kStatusArrowId, handle, Numbered("COMMON_Common_anime_StatusUpDown", p).c_str(), 0x818000);
        // Both directions start hidden; ShowResult turns one on when an item is compared.
        UiHideInstance(arrows[p], "IMG_Ico_Status_Up_00_Ins0000");
        UiHideInstance(arrows[p], "IMG_Ico_Status_Down_00_Ins0000");
    }
}

void cUiFlbCommonCharaList::CreateFaces() {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    int position = 0;
    for (int c = 0; c < kPositions; ++c) {
        const uint8_t* record = data->Record(c);
        // Characters who fail these tests take no place, so the row has no gaps: if 0, 1 and 3
        // pass, character 3 stands in place 2. From here on place and character number can differ.
        if (record == nullptr || record[0] >= kPositions || MenuTestCharacterFlag(c) == 0) continue;
        characters[position] = c;
        // Face screen ids follow the character number, so character 2 uses 153 + 2 = 155.
        faces[position] = UiCreateScreen(kFirstFaceId + c, handle,
                                         Numbered("COMMON_Common_anime_character", position).c_str(), 0x81A000);
        if (cUiFlbBase* face = UiGetScreen(faces[position])) {
            face->GotoAndStop(0);
            face->SetInstanceNoLoop(FacePicture(c).c_str());
        }
        ++position;
    }
    // The party marks are all hidden first, then shown for the members who have a place in the
    // row. The mark for no character is tested before the record is looked up.
    for (int p = 0; p < kPositions; ++p) HideInstance(Numbered("IMG_Ico_Party_00", p).c_str());
    uint8_t members[4];
    data->GetPartyMembers(members);
    for (uint8_t member : members) {
        const uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        if (record == nullptr || MenuCharacterRef(const_cast<uint8_t*>(record)).GetGraphicIndex() >= kPositions) continue;
        const int p = PositionOf(member);
        if (p >= 0) ShowInstance(Numbered("IMG_Ico_Party_00", p).c_str());
    }
}

int cUiFlbCommonCharaList::PositionOf(int character) const {
    // Empty places hold -1 and are skipped, so asking for -1 does not find one of them.
    for (int p = 0; p < kPositions; ++p)
        if (characters[p] >= 0 && characters[p] == character) return p;
    return -1;
}

// The face and arrow anchors only place the face and arrow screens: hidden here once, they
// stay hidden, so nothing the layout keeps at them shows beneath those screens.
void cUiFlbCommonCharaList::HideAll() {
    for (int p = 0; p < kPositions; ++p) {
        for (const char* stem : {"COMMON_Common_anime_character", "IMG_Ico_Equip_00", "IMG_Ico_Equip_01",
                                 "IMG_Ico_Equip_02", "IMG_Ico_Status_Equal_00", "COMMON_Common_anime_StatusUpDown",
                                 "IMG_Ico_Party_00"})
            HideInstance(Numbered(stem, p).c_str());
    }
}

void cUiFlbCommonCharaList::ShowResult(int p, int result, bool accessory) {
    // For an accessory just the worn mark is shown. UiShopCompareEquip answers better for one that
    // is not worn, so an arrow would appear without any comparison behind it.
    if (accessory && result != kUiEquipWorn) return;
    const int language = UiGetLanguageSetting();
    // Picks which of the three sets of worn icons to show: language 3 uses set 2, language 4 set
    // 1, and the rest set 0.
    const int family = language == 3 ? 2 : language == 4 ? 1 : 0;
    switch (result) {
    case kUiEquipEqual:
    case kUiEquipWorn:
        for (int f = 0; f < 3; ++f) HideInstance(Worn(f, p).c_str());
        HideInstance(Numbered("IMG_Ico_Status_Equal_00", p).c_str());
        ShowInstance(result == kUiEquipEqual ? Numbered("IMG_Ico_Status_Equal_00", p).c_str() : Worn(family, p).c_str());
        break;
    default:
        UiShowScreen(arrows[p]);
        // Both instances are set each time, so the arrow from an earlier result cannot stay on
        // beside the new one.
        if (result == kUiEquipBetter) {
            UiShowInstance(arrows[p], "IMG_Ico_Status_Up_00_Ins0000");
            UiHideInstance(arrows[p], "IMG_Ico_Status_Down_00_Ins0000");
        } else {
            UiHideInstance(arrows[p], "IMG_Ico_Status_Up_00_Ins0000");
            UiShowInstance(arrows[p], "IMG_Ico_Status_Down_00_Ins0000");
        }
        break;
    }
}

void cUiFlbCommonCharaList::ShowEntry(int entry) {
    // Marks from the previous item are cleared at all places first, since ShowResult is not called
    // for characters who cannot wear the new one.
    for (int p = 0; p < kPositions; ++p) {
        UiHideInstance(arrows[p], "IMG_Ico_Status_Up_00_Ins0000");
        UiHideInstance(arrows[p], "IMG_Ico_Status_Down_00_Ins0000");
        for (int f = 0; f < 3; ++f) HideInstance(Worn(f, p).c_str());
        HideInstance(Numbered("IMG_Ico_Status_Equal_00", p).c_str());
    }
    const int item = ShopDataRef(shopNumber).GetItem(entry);
    const int wearers = item != kMenuEmptyItem ? ItemDataRef(item).GetMask() : 0;
    const bool accessory = item != kMenuEmptyItem && ItemDataRef(item).GetKind() == 5;
    for (int p = 0; p < kPositions; ++p) {
        const int c = characters[p];
        cUiFlbBase* face = faces[p] >= 0 ? UiGetScreen(faces[p]) : nullptr;
        if (c < 0 || face == nullptr) continue;
        // One bit for each character, lowest first: a mask of 5 lets characters 0 and 2 wear the
        // item. Their faces play, the others stop at frame 0. An empty entry has mask 0, so all
        // faces stop.
        if (c < 16 && (wearers >> c & 1) != 0) {
            ShowResult(p, UiShopCompareEquip(c, item), accessory);
            face->GotoAndPlay(0);
            face->SetInstanceLoop(FacePicture(c).c_str());
        } else {
            face->GotoAndStop(0);
            face->SetInstanceNoLoop(FacePicture(c).c_str());
        }
    }
}

// These functions return a new object and keep no pointer to it, so ownership passes to the
// caller.
cUiFlbBase* UiNewCommonBuyItem() { return new cUiFlbCommonBuyItem(); }
cUiFlbBase* UiNewCommonBuyDef() { return new cUiFlbCommonBuyDef(); }
cUiFlbBase* UiNewCommonSellItem() { return new cUiFlbCommonSellItem(); }
cUiFlbBase* UiNewCommonSellDef() { return new cUiFlbCommonSellDef(); }
cUiFlbBase* UiNewCommonNumselect() { return new cUiFlbCommonNumselect(); }
cUiFlbBase* UiNewCommonCharaList() { return new cUiFlbCommonCharaList(); }
