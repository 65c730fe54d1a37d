/*
 * Runs the shop: a buying tab and a selling tab that share a notice line, plus a number selector
 * for either. Init builds the taps and the sale side; the first Update builds the buying side and
 * switches to it. From then on mode is the open tab and selected is its shop entry or inventory
 * slot, while the other tab's selection waits in buySelection or sellSelection. Decide opens the
 * selector for the open tab, and NumberResult carries out or cancels the deal and puts the tab
 * back. Widgets are reached through stored handles, which Release gives up.
 */
#include "screens/shop_screen.h"

#include "common/hook.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/menu_game_data.h"
#include "screens/common_chara_select.h"
#include "store/rom_views.h"
#include "screens/screen_factories.h"
#include "screens/shop_widgets.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

// True from Decide until NumberResult, and it turns the back button into a cancel. Being global it
// outlives the screen, so LoadLayout and Release clear it too.
bool UiShopNumberEntry = false;

namespace {

constexpr int kBackEffectId = 204;
constexpr const char* kNoticeLine = "MES_LC_hcamp_str_table665_Ins0000";
// This pair and the ones below are indexed by tab number, 0 for buying and 1 for selling, the same
// values that mode takes.
constexpr const char* kWindows[2] = {"IMG_Win_Shop_00_Ins0000", "IMG_Win_Shop_01_Ins0000"};
constexpr const char* kActiveButtons[2] = {"IMG_Btn_015_On_Ins0000", "IMG_Btn_015_On_Ins0001"};
constexpr const char* kOffButtons[2] = {"IMG_Btn_015_Off_Ins0000", "IMG_Btn_015_Off_Ins0001"};
constexpr const char* kSelectorAnchors[2] = {"COMMON_Common_NumSelect_Ins0000", "COMMON_Common_NumSelect_Ins0001"};
// Pad groups of the screen.
constexpr int kSellGroup = 0;
// A pad group number, not a tab number: as a tab, 1 is the sale side.
constexpr int kBuyGroup = 1;
constexpr int kTabGroup = 2;
constexpr int kIncrementGroup = 3;
constexpr int kDecrementGroup = 4;
constexpr int kSelectorGroup = 5;
constexpr int kBackGroup = 7;

// The title table of a shop menu record (UiShopSetTitleTableSource).
constinit Hook<const uint8_t*(const cShopMenu*)> g_titleTable{"UiShopSetTitleTableSource"};
const HookList kTitleTableHook{g_titleTable};

// Looks the screen up afresh on every call instead of keeping a pointer. The result is null for a
// handle of -1 or a screen of another class, so callers test it before use.
template <class T>
T* ScreenOf(int32_t handle) {
    return handle >= 0 ? dynamic_cast<T*>(UiGetScreen(handle)) : nullptr;
}

}  // namespace

// Starts from an empty set of pad groups, so that no group of an earlier screen keeps taking keys;
// Init then adds the shop's own.
cUiFlbShop::cUiFlbShop() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    AppResetMenuRequest();
}

cUiFlbShop::~cUiFlbShop() { AppAckMenuRequest(0); }

cUiFlbCommonCharaList* cUiFlbShop::CharaList() const { return ScreenOf<cUiFlbCommonCharaList>(charaListHandle); }
cUiFlbCommonBuyDef* cUiFlbShop::BuyDetail() const { return ScreenOf<cUiFlbCommonBuyDef>(buyDefHandle); }
cUiFlbCommonBuyItem* cUiFlbShop::BuyList() const { return ScreenOf<cUiFlbCommonBuyItem>(buyItemHandle); }
cUiFlbCommonSellDef* cUiFlbShop::SellDetail() const { return ScreenOf<cUiFlbCommonSellDef>(sellDefHandle); }
cUiFlbCommonSellItem* cUiFlbShop::SellList() const { return ScreenOf<cUiFlbCommonSellItem>(sellItemHandle); }
// The range test keeps a tab other than 0 or 1 from indexing past the two handles.
cUiFlbCommonNumselect* cUiFlbShop::NumberSelector(int tab) const {
    return tab == 0 || tab == 1 ? ScreenOf<cUiFlbCommonNumselect>(numselectHandles[tab]) : nullptr;
}

// Fills out with the tab's screens and returns how many were written. Selling has no character
// row, so out[2] stays unset and callers must loop only up to the result.
int cUiFlbShop::TabScreens(int tab, int32_t out[3]) const {
    if (tab == 0) {
        out[0] = buyDefHandle;
        out[1] = buyItemHandle;
        out[2] = charaListHandle;
        return 3;
    }
    out[0] = sellDefHandle;
    out[1] = sellItemHandle;
    return 2;
}

// Puts the handles and state at their starting values before the base class loads the layout. The
// shop number is not touched here; Init and CreateBuyWidgets hand it to the widgets, so it must be
// set before they run.
int32_t cUiFlbShop::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    backTap = buyTap = sellTap = -1;
    background = backEffect = -1;
    charaListHandle = buyDefHandle = buyItemHandle = sellDefHandle = sellItemHandle = -1;
    numselectHandles[0] = numselectHandles[1] = -1;
    selected = buySelection = sellSelection = 0;
    closeRequest = listReleased = noticeSuppress = 0;
    firstUpdate = -1;
    numberMode = 0;
    savedGroup[0] = savedGroup[1] = savedCursor[0] = savedCursor[1] = -1;
    // Starting on the sale tab makes the first Update see a tab other than 0 and go through
    // SwitchTab(0), which hides the sale widgets that Init built.
    mode = 1;
    noticeRunning = 0;
    noticeFrames = noticeDelay = noticePending = 0;
    shownNotice = -1;
    UiShopNumberEntry = false;
    return cUiFlbTapBase::LoadLayout(file, size, path);
}

// ---------------------------------------------------------------------------- building

void cUiFlbShop::Init() {
    // The effect screen comes before the taps because the back tap is given its handle.
    background = UiCreateScreen(UiGetBackgroundScreenId(), handle, "COMMON_Common_Bg_Ins0000", 0x817FFF);
    backEffect = UiCreateScreen(kBackEffectId, -1, nullptr, 0x818001);
    UiHideScreen(backEffect);

    for (const char* tap : {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002"}) IncludeInstance(tap);
    backTap = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", backEffect, -1,
                           "COMMON_Common_BtmPanel_Ins0000", -1, nullptr, 0);
    buyTap = UiAddTapPlain(handle, "TAP_Ins0001");
    sellTap = UiAddTapPlain(handle, "TAP_Ins0002");
    UiSetTapSounds(handle, buyTap, 356, 358, 356);
    UiSetTapSounds(handle, sellTap, 356, 358, 356);
    for (const char* off : kOffButtons) HideInstance(off);
    // Goes from -1 to 0 here and to 1 in the first Update, so the buying widgets are built once
    // and not before Init has run.
    firstUpdate = 0;

    sellDefHandle = UiCreateScreen(cUiFlbCommonSellDef::kScreenId, handle, "COMMON_Common_Sell_Def_Ins0000", 0x819000);
    if (cUiFlbCommonSellDef* detail = SellDetail()) detail->ShowSlot(0);
    sellItemHandle = UiCreateScreen(cUiFlbCommonSellItem::kScreenId, handle, "COMMON_Common_Sell_Item_Ins0000", 0x819000);
    if (cUiFlbCommonSellItem* list = SellList()) {
        list->shopHandle = handle;
        list->shopNumber = static_cast<uint8_t>(shopNumber);
        list->Update();
        list->Open();
        list->Update();
    }
    for (int t = 0; t < 2; ++t) {
        // Both tabs get their own selector, made now and kept hidden until Decide opens it.
        numselectHandles[t] = UiCreateScreen(cUiFlbCommonNumselect::kScreenId, handle, kSelectorAnchors[t], 0x81A000);
        if (cUiFlbCommonNumselect* selector = NumberSelector(t)) {
            selector->shopHandle = handle;
            selector->shopNumber = static_cast<uint8_t>(shopNumber);
            selector->mode = t;
            selector->Create();
            selector->Hide();
        }
    }

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Without a group controller the taps already exist and only the pad groups are left out.
    if (ctrl == nullptr) return;
    ctrl->SetGroup(kBackGroup, UiNewTapPassiveButton(handle, backTap, 0x2));
    cTapGroupFinger* tabs = UiNewTapGroupFinger(2, 1);
    // The order of entries fixes the cursor positions: 0 is the buying tab and 1 the selling tab.
    tabs->AddEntry(handle, buyTap);
    tabs->AddEntry(handle, sellTap);
    tabs->AttachFinger(handle, nullptr, 0x828000);
    tabs->SetShowCursor(true);
    tabs->SetFingerAlpha(128);
    tabs->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
    ctrl->SetGroup(kTabGroup, tabs);
    ctrl->SelectGroup(kTabGroup, -1);
}

// Called from the first Update ahead of SwitchTab(0), because ShowTab needs these handles to show
// the buying side and reopen its list.
void cUiFlbShop::CreateBuyWidgets() {
    const auto number = static_cast<uint8_t>(shopNumber);
    charaListHandle = UiCreateScreen(cUiFlbCommonCharaList::kScreenId, handle, "COMMON_Common_CharaList_Ins0000", 0x818004);
    if (cUiFlbCommonCharaList* row = CharaList()) {
        row->shopNumber = number;
        row->HideAll();
        row->CreateArrows();
        row->CreateFaces();
        row->ShowEntry(0);
    }
    buyDefHandle = UiCreateScreen(cUiFlbCommonBuyDef::kScreenId, handle, "COMMON_Common_Buy_Def_Ins0000", 0x818004);
    if (cUiFlbCommonBuyDef* detail = BuyDetail()) {
        detail->shopNumber = number;
        detail->ShowEntry(0);
    }
    buyItemHandle = UiCreateScreen(cUiFlbCommonBuyItem::kScreenId, handle, "COMMON_Common_Buy_Item_Ins0000", 0x818004);
    if (cUiFlbCommonBuyItem* list = BuyList()) {
        list->shopHandle = handle;
        list->shopNumber = number;
        list->Open();
    }
}

// SetShopRecord calls this source at once for a non-null record, so it has to be installed before
// a record is set.
void UiShopSetTitleTableSource(const uint8_t* (*titles)(const cShopMenu* record)) { g_titleTable = titles; }

// Keeps the record and writes the shop's title from its table. With a null record or no table the
// title label stays as it was.
void cUiFlbShop::SetShopRecord(const cShopMenu* record) {
    shopRecord = record;
    const uint8_t* titles = record != nullptr ? g_titleTable(record) : nullptr;
    if (titles == nullptr) return;
    const int kind = ShopDataRef(static_cast<int>(shopNumber & 0xFF)).GetKind() & 7;
    // The low three bits of the kind pick the title: kinds 1 to 5 use entries 0 to 4, and 0, 6 and
    // 7 fall back to entry 0.
    const int entry = kind >= 1 && kind <= 5 ? kind - 1 : 0;
    // Entries are 12 bytes apart and begin with a message number, low byte first. Kind 3 uses
    // entry 2, bytes 24 and 25; if these hold 0x34 and 0x12, the message is 0x1234.
    const int message = titles[12 * entry] | titles[12 * entry + 1] << 8;
    SetInstanceLabel("MES_CC_h_map_mes01_Ins0000", UiMesLabelById(message, 1));
    SetInstanceTextColour("MES_CC_h_map_mes01_Ins0000", kUiLabelColour);
}

// ---------------------------------------------------------------------------- frame

void cUiFlbShop::Update() {
    // Outside key input mode the tab cursor is hidden and the tab group loses the focus. The
    // button test is in the else branch, so the frame that drops the focus does not also switch
    // key input on; a press seen in a later frame does.
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (AppIsKeyInputMode() == 0 && ctrl != nullptr) {
        ctrl->SetGroupShowCursor(kTabGroup, false);
        if (ctrl->GetCurrentGroup() == kTabGroup) {
            ctrl->SetCurrentGroup(-1);
        } else if (const ButtonState* buttons = AppGetButtonState(); buttons != nullptr && (buttons->pressed & 0xF3) != 0) {
            AppSetKeyInputMode(1);
        }
    }
    // The count must pass the delay: counted from 0, a delay of 3 fires on the fourth update. The
    // running flag is cleared before ShowNotice because ShowNotice arms the timer again, and
    // clearing it afterwards would stop the new one.
    if (noticeRunning != 0 && ++noticeFrames > noticeDelay) {
        noticeRunning = 0;
        noticeFrames = 0;
        ShowNotice(noticePending);
    }
    if (firstUpdate == 0) {
        firstUpdate = 1;
        CreateBuyWidgets();
        if (mode != 0) SwitchTab(0);
        // Cleared after SwitchTab, which raises a notice of its own, so that the one swallowed is
        // the next notice, from the selection below.
        noticeSuppress = 0;
        if (cUiFlbCommonBuyItem* list = BuyList()) list->SelectByPad(0);
    }
    cUiFlbTapBase::Update();
}

void cUiFlbShop::ShowNotice(int code) {
    // The notice raised by a selection the screen makes itself is swallowed: the counter
    // is cleared right before such a selection.
    if (noticeSuppress++ == 0) return;
    // The code indexes kNoticeMessages. The counter above has already moved, so a code out of
    // range still uses up the swallowed turn.
    if (code < 0 || code > 7) return;
    shownNotice = code;
    SetInstanceLabel(kNoticeLine, UiMesLabelById(kNoticeMessages[code], 1));
    SetInstanceTextColour(kNoticeLine, kUiValueColour);
    // Arms the timer with the same code, so a notice is written again after the delay unless a
    // caller sets another code to follow it.
    SetNoticeTimer(code, kNoticeFrames);
}

void cUiFlbShop::SetNoticeTimer(int code, int frames) {
    noticePending = code;
    noticeDelay = frames;
    noticeRunning = 1;
}

// ---------------------------------------------------------------------------- tabs

void cUiFlbShop::HideTab(int tab) {
    // Works on the tab passed in and not on mode, since SwitchTab hides the old tab before it
    // changes mode.
    if (tab != 0 && tab != 1) return;
    for (const char* name : {kWindows[tab], kActiveButtons[tab]}) {
        ExcludeInstance(name);
        HideInstance(name);
    }
    int32_t screens[3];
    const int n = TabScreens(tab, screens);
    for (int i = 0; i < n; ++i) UiHideScreen(screens[i]);
    if (tab == 0) {
        if (cUiFlbCommonBuyItem* list = BuyList()) list->Hide();
    } else if (cUiFlbCommonSellItem* list = SellList()) {
        list->Hide();
    }
}

void cUiFlbShop::ShowTab(int tab) {
    if (tab != 0 && tab != 1) return;
    ShowNotice(tab == 0 ? kUiShopWelcome : kUiShopSellWhat);
    for (const char* name : {kWindows[tab], kActiveButtons[tab]}) {
        IncludeInstance(name);
        ShowInstance(name);
    }
    int32_t screens[3];
    const int n = TabScreens(tab, screens);
    // The screens are shown before the list is reopened, and reopening may move the selection;
    // callers that need a certain entry select it after ShowTab.
    for (int i = 0; i < n; ++i) UiShowScreen(screens[i]);
    if (tab == 0) {
        if (cUiFlbCommonBuyItem* list = BuyList()) list->Reopen();
    } else if (cUiFlbCommonSellItem* list = SellList()) {
        list->Reopen();
    }
}

// Also valid for the tab already open, which is then hidden and shown again. OnTapDecide relies on
// this when the pad returns from the tab line to the same list.
void cUiFlbShop::SwitchTab(int tab) {
    UiResetAllTaps();
    HideTab(mode);
    mode = tab;
    ShowTab(tab);
}

void cUiFlbShop::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    if (id == backTap) UiHideScreen(backEffect);
}

// listReleased is 1 while the pad is on the tab line instead of in a list. A tap on the open tab
// is ignored unless that flag is set, in which case it leads back into the list.
void cUiFlbShop::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (id == buyTap) {
        if (mode == 0 && listReleased == 0) return;
        // The selections change places only when the tab changes: taken again from the
        // tab line, the tab keeps its own.
        if (mode != 0) {
            sellSelection = selected;
            selected = buySelection;
        }
        // Showing the tab focuses the list's first entry, which selects it: the tab's own
        // selection is kept aside and selected after.
        const int entry = selected;
        SwitchTab(0);
        noticeSuppress = 0;
        if (cUiFlbCommonBuyItem* list = BuyList()) list->SelectByPad(entry);
        listReleased = 0;
    } else if (id == sellTap) {
        if (mode == 1 && listReleased == 0) return;
        if (mode != 1) {
            // With buying entry 4 selected and slot 10 parked for selling, this leaves 4 in
            // buySelection and 10 in selected; going back swaps them again.
            buySelection = selected;
            selected = sellSelection;
        }
        SwitchTab(1);
        if (cUiFlbCommonSellItem* list = SellList()) list->SelectSlot(selected);
        if (cUiFlbCommonSellDef* detail = SellDetail()) detail->ShowSlot(selected);
        // An empty sale list takes no pad cursor: the keys stay on the tabs.
        listReleased = cUiFlbCommonSellItem::FirstSellable() < 0 ? 1 : 0;
    } else if (id == backTap) {
        // Back does the first thing that applies: cancel an open number entry, ask to close when
        // the pad is on the tabs or key input is off, or else move the pad from the list to the
        // tabs. With keys, leaving from a list therefore takes two presses.
        if (UiShopNumberEntry) {
            NumberResult(false, 0);
        } else if (listReleased != 0 || AppIsKeyInputMode() == 0) {
            // Only a request: the screen stays alive here and its widgets remain until Release.
            closeRequest = 1;
        } else {
            // The pad cursor lets go of the list and goes to the tabs.
            if (mode == 1) {
                if (cUiFlbCommonSellItem* list = SellList()) {
                    list->SelectSlot(-1);
                    list->ScrollUpToShow(-1);
                    list->Deselect();
                }
                sellSelection = selected;
            } else {
                if (cUiFlbCommonBuyItem* list = BuyList()) list->Select(-1);
                buySelection = selected;
            }
            listReleased = 1;
            if (ctrl != nullptr) ctrl->SelectGroup(kTabGroup, -1);
        }
    }
}

// ---------------------------------------------------------------------------- number entry

void cUiFlbShop::SetTabButtonsEnabled(bool on) {
    // Pending taps are reset first, so a press begun on a tab button does not carry over the
    // change. The off images are shown exactly while the buttons are disabled.
    UiResetAllTaps();
    for (int32_t tap : {buyTap, sellTap}) {
        if (on)
            EnableTap(tap);
        else
            DisableTap(tap);
    }
    for (const char* off : kOffButtons) {
        if (on)
            HideInstance(off);
        else
            ShowInstance(off);
    }
}

// Opens the selector for an entry of the current tab. The list is hidden, the tab buttons are
// disabled and the pad groups change; NumberResult undoes all of this, so the two must stay in
// step.
void cUiFlbShop::Decide(int entry) {
    cUiFlbCommonNumselect* selector = NumberSelector(mode);
    if (selector == nullptr) return;
    numberMode = mode;
    ShowNotice(mode == 0 ? kUiShopHowMany : kUiShopSellHowMany);
    selector->Open(entry);
    if (mode == 0) {
        if (cUiFlbCommonBuyItem* list = BuyList()) list->Hide();
    } else if (cUiFlbCommonSellItem* list = SellList()) {
        list->Hide();
    }
    SetTabButtonsEnabled(false);
    UiShopNumberEntry = true;

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    // Read before the selector's group takes the focus, or ReturnPadFocus would return to a group
    // it has just deleted. With no current group both values are -1.
    savedGroup[mode] = ctrl->GetCurrentGroup();
    savedCursor[mode] = savedGroup[mode] >= 0 ? ctrl->GetGroupCursor(savedGroup[mode]) : -1;
    ctrl->SetGroupShowCursor(kTabGroup, false);
    // Right counts up and Left down; Up and Down move between confirm and cancel.
    ctrl->SetGroup(kIncrementGroup, UiNewTapPassiveButton(selector->handle, selector->incrementTap, kButtonRight));
    ctrl->SetGroup(kDecrementGroup, UiNewTapPassiveButton(selector->handle, selector->decrementTap, kButtonLeft));
    cTapGroupFinger* buttons = UiNewTapGroupFinger(2, 1);
    buttons->AddEntry(selector->handle, selector->confirmTap);
    buttons->AddEntry(selector->handle, selector->cancelTap);
    buttons->SetButtonMasks(0, 0, kButtonUp, kButtonDown);
    buttons->AttachFinger(handle, nullptr, priority + 0x10000);
    ctrl->SetGroup(kSelectorGroup, buttons);
    // Entry 0 is confirm, since it was added first.
    ctrl->SelectGroup(kSelectorGroup, 0);
}

// False means only that the purchase was refused. An empty entry, a count of 0 or missing game
// data returns true, so NumberResult shows no refusal for them.
bool cUiFlbShop::Buy(int count) {
    MenuGameData* data = MenuGameData::Get();
    const int item = ShopDataRef(static_cast<int>(shopNumber & 0xFF)).GetItem(selected);
    if (data == nullptr || item == kMenuEmptyItem || count <= 0) return true;
    const uint32_t price = static_cast<uint32_t>(BuyPrice(static_cast<int>(shopNumber), ItemDataRef(item).GetPrice()));
    // The goods must fit before any money is taken: a full inventory or a stack that
    // would pass 99 refuses the purchase.
    int position = 0;
    const bool found = data->FindItemSlot(item, &position);
    const int held = found ? data->GetItemCount(item) : 0;
    // With 95 held, 4 more make 99 and pass, while 5 make 100 and are refused. At a price of 300,
    // 3 pieces need 900 gold, and exactly 900 is enough.
    if ((!found && position == 0xFFFF) || held + count > 99 || price * static_cast<uint32_t>(count) > data->GetGold()) {
        return false;
    }
    data->AddItem(item, count);
    data->SubtractGold(price * static_cast<uint32_t>(count));
    RefreshBuyDetail();
    AppAchievementCheckItems();
    return true;
}

// Here selected is an inventory slot, not a shop entry as in Buy.
void cUiFlbShop::Sell(int count) {
    MenuGameData* data = MenuGameData::Get();
    const int slot = selected;
    if (data == nullptr || slot < 0 || slot >= kMenuInventorySlots) return;
    const InventorySlotRef at(slot);
    const int item = at.GetItemId();
    if (item == kMenuEmptyItem || count <= 0) return;
    // The count is cut to what the slot holds, so gold is paid only for goods that exist: asking
    // for 5 from a slot of 3 sells 3, and at a sale price of 50 adds 150.
    const int sold = count < at.GetCount() ? count : at.GetCount();
    data->AddGold(static_cast<uint32_t>(sold * SellPrice(ItemDataRef(item).GetPrice())));
    data->RemoveItemAt(slot, sold);
    // The slot is read again after the removal; once nothing is left it is cleared, which
    // ReturnPadFocus and the list then see as an empty slot.
    if (InventorySlotRef(slot).GetCount() == 0) data->ClearItemSlot(slot);
    if (cUiFlbCommonSellDef* detail = SellDetail()) detail->ShowSlot(slot);
}

// Deletes the selector's groups and gives the focus back to the group and cursor that Decide
// saved. If no group had the focus then, none is selected now.
void cUiFlbShop::ReturnPadFocus() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    for (int group : {kIncrementGroup, kDecrementGroup, kSelectorGroup}) ctrl->DeleteGroup(group);
    ctrl->SetGroupShowCursor(kTabGroup, true);
    const int group = savedGroup[mode];
    int cursor = savedCursor[mode];
    if (group < 0) return;
    // A sale can empty the slot the cursor was on, whereas buying removes no shop entry. If slot
    // 12 sold out and the first sellable slot is 3, both selected and the cursor become 3; with
    // nothing left to sell the pad goes to the tabs.
    if (mode == 1 && cursor >= 0 && cursor < kMenuInventorySlots && InventorySlotRef(cursor).GetCount() == 0) {
        const int first = cUiFlbCommonSellItem::FirstSellable();
        if (first < 0) {
            ctrl->SelectGroup(kTabGroup, -1);
            listReleased = 1;
            return;
        }
        selected = first;
        if (cUiFlbCommonSellItem* list = SellList()) list->ScrollUpToShow(first);
        // The list is hidden under the selector and takes no focus: the panel is told.
        if (cUiFlbCommonSellDef* detail = SellDetail()) detail->ShowSlot(first);
        cursor = first;
    }
    ctrl->SelectGroup(group, cursor);
}

// Ends the number entry for confirm and cancel alike; the back button calls it with false and 0.
// The deal comes first because the later steps depend on what is left in the inventory.
void cUiFlbShop::NumberResult(bool confirm, int count) {
    bool refused = false;
    if (confirm) {
        ShowNotice(kUiShopThanks);
        if (mode == 0)
            refused = !Buy(count);
        else
            Sell(count);
        SetNoticeTimer(mode == 0 ? kUiShopHowMany : kUiShopSellHowMany, kNoticeFrames);
    }
    if (cUiFlbCommonNumselect* selector = NumberSelector(mode)) selector->Hide();
    SetTabButtonsEnabled(true);
    UiShopNumberEntry = false;
    // Must come before the list selection below, since it may move selected away from a slot that
    // was just sold out.
    ReturnPadFocus();
    ShowTab(mode);
    if (mode == 0) {
        noticeSuppress = 0;
        if (cUiFlbCommonBuyItem* list = BuyList()) list->SelectByPad(selected);
    } else if (cUiFlbCommonSellItem* list = SellList()) {
        list->SelectSlot(selected);
    }
    if (refused) {
        // The refusal stays on the notice line over the tab's own notice for a while.
        ShowNotice(kUiShopCannotCarry);
        // Replaces the repeat that ShowNotice has just armed, so the welcome line follows the
        // refusal instead of the refusal again.
        SetNoticeTimer(kUiShopWelcome, kNoticeFrames);
    }
}

// ---------------------------------------------------------------------------- for the widgets

int cUiFlbShop::BuyPrice(int shop, int basePrice) {
    // The discount needs 0x30 in bits 3 to 5 of the shop's kind: 0x32 qualifies, 0x2A does not. It
    // also needs the first byte of the found party member's record to be 4. Halving drops the
    // remainder, so 75 becomes 37; in other cases the base price stands.
    if ((ShopDataRef(shop & 0xFF).GetKind() & 0x38) != 0x30) return basePrice;
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return basePrice;
    const int position = data->FindPartySlotWithStatus(0);
    const int member = data->GetPartyMember(position);
    const uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
    return record != nullptr && record[0] == 4 ? basePrice / 2 : basePrice;
}

// Goes through all character records, not just the current party, and skips those whose flag is 0.
// It counts places and not wearers: one character with the item in two of the six places adds 2.
int cUiFlbShop::CountWorn(int item) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr || item == kMenuEmptyItem) return 0;
    int n = 0;
    for (int c = 0; c < kMenuCharacters; ++c) {
        uint8_t* record = data->Record(c);
        if (record == nullptr || MenuTestCharacterFlag(c) == 0) continue;
        const MenuCharacterRef member(record);
        for (int type = 0; type < 6; ++type) n += member.GetEquip(type) == item ? 1 : 0;
    }
    return n;
}

void cUiFlbShop::RefreshBuyDetail() {
    if (cUiFlbCommonBuyDef* detail = BuyDetail()) detail->ShowEntry(selected);
}

// Does nothing before the first Update has built the row, because its handle is still -1.
void cUiFlbShop::RefreshCharaList() {
    if (cUiFlbCommonCharaList* row = CharaList()) row->ShowEntry(selected);
}

// ---------------------------------------------------------------------------- teardown

void cUiFlbShop::Release() {
    // The groups go first, as they refer to taps and screens removed below.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    for (int t = 0; t < 2; ++t) {
        // Destroy and the lists' Close are called while the objects can still be found by handle,
        // so they must precede UiDestroyScreen. Setting handles to -1 keeps a second Release from
        // destroying them twice.
        if (cUiFlbCommonNumselect* selector = NumberSelector(t)) selector->Destroy();
        if (numselectHandles[t] >= 0) UiDestroyScreen(numselectHandles[t]);
        numselectHandles[t] = -1;
    }
    UiResetAllTaps();
    if (cUiFlbCommonSellItem* list = SellList()) list->Close();
    UiResetAllTaps();
    if (cUiFlbCommonBuyItem* list = BuyList()) list->Close();
    for (int32_t* screen : {&sellItemHandle, &sellDefHandle, &buyItemHandle, &buyDefHandle, &charaListHandle}) {
        if (*screen >= 0) UiDestroyScreen(*screen);
        *screen = -1;
    }
    UiResetAllTaps();
    // Taps are removed before the effect screen that the back tap was given.
    for (int32_t* tap : {&backTap, &buyTap, &sellTap}) {
        if (*tap >= 0) UiRemoveTap(handle, *tap);
        *tap = -1;
    }
    for (int32_t* screen : {&background, &backEffect}) {
        if (*screen >= 0) UiDestroyScreen(*screen);
        *screen = -1;
    }
    UiShopNumberEntry = false;
}

cUiFlbBase* UiNewShop() { return new cUiFlbShop(); }
