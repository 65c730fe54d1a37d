// The item screen of the item menu.
#include "menus/item_screen.h"

#include <string>

#include "menus/item_menu.h"
#include "screens/shop_widgets.h"
#include "screens/field_menu_screens.h"
#include "menus/menu_screen_factories.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// Builds the item screen out of child screens created under its own handle and joins two input
// paths to it. Touches arrive in the OnTap overrides, which turn a tap id into an index and pass
// it to the listener. The pad arrives in static group callbacks, which find the screen again from
// the handle in user and call cItemMenu directly. Init has to run before SetUpList, because it
// finds the list the latter fills. activeTab_ and the locked state of the list tie the two paths
// together, and Release and UnloadLayout both take the tap groups down.
constexpr uint32_t kHeadingColour = 0xFF58D8E0;
constexpr const char* kHeading = "MES_CC_hcamp_str_table1_Ins0000";
constexpr const char* kSortFlashPicture = "IMG_Btn_006_Ac_Ins0001";
constexpr const char* kUseActive = "IMG_Btn_006_Ac_Ins0000";
constexpr const char* kRareActive = "IMG_Btn_006_Ac_Ins0002";
// In button order: button n of SetButtonOff uses entry n - 1.
constexpr const char* kOffPictures[3] = {"IMG_Btn_006_Off_Ins0000", "IMG_Btn_006_Off_Ins0001",
                                         "IMG_Btn_006_Off_Ins0002"};
constexpr uint32_t kTabPriority = 0x800010;
constexpr uint32_t kCloseButtonPriority = 0x80000F;

// Honours the tap mute flag, so group callbacks that run while Init has the flag set stay silent.
void PlayUnlessMuted(int sound) {
    if (UiGetTapSoundMute() == 0) SndPlaySoundById(sound);
}

}  // namespace

cUiFlbBase* UiNewFieldMenuItem() { return new cUiFlbFieldMenuItem(); }

void cUiFlbFieldMenuItem::Init(int ownHandle, bool simple) {
    own_ = ownHandle;
    simple_ = simple;
    const uint32_t p = priority;
    // Children are given priorities relative to this screen's own: background 3 below, information
    // panel level with it, list 16 above, character selections 32 above with their fingers at 33
    // and 34.
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    listHandle_ = UiCreateScreen(cUiFlbCommonItem::kScreenId, own_, "COMMON_Common_Item_Ins0000", p + 16);
    infoHandle_ = UiCreateScreen(cUiFlbCommonItemInfo::kScreenId, own_, "COMMON_Common_ItemInfo_Ins0000", p);
    // The casts give null when a handle does not lead to the expected screen type, which is why
    // the list and the panel are tested before each use.
    list_ = dynamic_cast<cUiFlbCommonItem*>(UiGetScreen(listHandle_));
    info_ = dynamic_cast<cUiFlbCommonItemInfo*>(UiGetScreen(infoHandle_));
    if (list_ != nullptr) list_->SetSelectMode(2);
    if (info_ != nullptr) {
        info_->Hide();
        info_->DisableInput(false);
    }

    if (simple) {
        // The reduced screen registers no taps, so the labels and pictures of the three buttons
        // are hidden, and the heading takes another text.
        for (const char* name : {"MES_CC_hcamp_str_table560_Ins0000", "MES_CC_hcamp_str_table561_Ins0000",
                                 "MES_CC_hcamp_str_table562_Ins0000", "IMG_Btn_006_Df_Ins0000",
                                 "IMG_Btn_006_Df_Ins0001", "IMG_Btn_006_Df_Ins0002", kUseActive, kRareActive,
                                 kOffPictures[0], kOffPictures[1], kOffPictures[2]})
            HideInstance(name);
        char text[256] = {};
        UiMesGetText(5806, text, sizeof text);
        SetInstanceText(kHeading, text);
    } else {
        // Selection 0 gets pad group 3 and selection 1 gets group 4; neither is created on the
        // simple screen.
        SetUpSelection(0, UiCreateScreen(cUiFlbCommonCharaSelect::kScreenId, own_,
                                         "COMMON_Common_CharaSelect_Ins0001", p + 32),
                       p + 33, 3);
        SetUpSelection(1, UiCreateScreen(cUiFlbCommonCharaSelect::kScreenId, own_,
                                         "COMMON_Common_CharaSelect_Ins0000", p + 32),
                       p + 34, 4);
        HideInstance("MES_LC_hcamp_str_table663_Ins0000");
        // Created ahead of the taps because its handle is an argument of the Sort tap below.
        sortEffect_ = UiCreateScreen(183, own_, "COMMON_Common_anime_Btn_006_On_Ins0001", p + 1);
        UiHideScreen(sortEffect_);
        taps_[1] = UiAddTapPlain(own_, "TAP_Ins0010");
        taps_[2] = UiAddTapEx(own_, 2, "TAP_Ins0011", sortEffect_, -1, -1, nullptr, 0);
        taps_[3] = UiAddTapPlain(own_, "TAP_Ins0012");
        taps_[4] = UiAddTapPlain(own_, "TAP_Ins0020");
        taps_[5] = UiAddTapPlain(own_, "TAP_Ins0021");
        // Starts at 1 because index 0 is the back slot, which stays -1. A failed registration is
        // brought to the same -1, so one sign test covers both cases later.
        for (int i = 1; i < kTaps; ++i) {
            if (taps_[i] < 0) taps_[i] = -1;
            UiSetTapPriority(own_, taps_[i], i <= 3 ? kTabPriority : kCloseButtonPriority);
        }
        UiDisableTap(own_, taps_[4]);
        UiDisableTap(own_, taps_[5]);
        // The same picture state that SelectTab(kUseTab) leaves, so screen and activeTab_ agree
        // from the start.
        IncludeInstance(kUseActive);
        ExcludeInstance(kRareActive);
        activeTab_ = kUseTab;
    }
    SetInstanceTextColour(kHeading, kHeadingColour);
    HideInstance(kSortFlashPicture);

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Without a controller the touch side is already complete; what is skipped is the pad groups.
    if (ctrl == nullptr) return;
    // On the simple screen these three are still -1, so neither tab group is made there. The back
    // entry below is made in both modes, and OnBack turns it away when simple_ is set.
    if (taps_[1] >= 0 && taps_[2] >= 0 && taps_[3] >= 0) {
        if (cTapGroupFinger* tabs = UiNewTapGroupFinger(3, 1)) {
            // Entries count from 0 while taps count from 1: entry 0 is Use, 1 is Sort, 2 is Rare.
            // OnTabGroup relies on this order when it compares its index.
            for (int i = 1; i <= 3; ++i) tabs->AddEntry(own_, taps_[i]);
            tabs->AttachFinger(own_, nullptr, 0x802000);
            tabs->SetFingerAlpha(128);
            tabs->SetShowCursor(true);
            tabs->callback = OnTabGroup;
            tabs->callbackUser = own_;
            tabs->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
            // Brought to its first entry silently, then left for the list.
            const uint8_t mute = UiGetTapSoundMute();
            UiSetTapSoundMute(1);
            tabs->Activate(0);
            tabs->Deactivate();
            // Puts back the value found before instead of clearing it, so a mute that was already
            // on survives.
            UiSetTapSoundMute(mute);
            tabGroup_ = tabs;
            ctrl->SetGroup(kTabGroup, tabs);
        }
        // Holds the two tabs without Sort, so entry 1 here is tap 3.
        if (cTapGroupTable* tabSwitch = UiNewTapGroupTable(1, 1)) {
            tabSwitch->AddEntry(own_, taps_[1]);
            tabSwitch->AddEntry(own_, taps_[3]);
            tabSwitch->SetButtonMasks(4, 8, 0, 0);
            tabSwitch->SetDecideMask(kUiTabSwitchDecideMask);
            tabSwitch->SetPassive(1);
            tabSwitch->SetCursor(0);
            tabSwitch->callback = OnTabSwitch;
            tabSwitch->callbackUser = own_;
            ctrl->SetGroup(kTabSwitchGroup, tabSwitch);
        }
    }
    if (cTapPassiveButton* back = UiNewTapPassiveButton(own_, backTap_, 0x2)) {
        back->callback = OnBack;
        back->callbackUser = own_;
        ctrl->SetGroup(7, back);
    }
}

// Prepares one character selection with its entries hidden and none enabled, then gives it a pad
// group of its own. which indexes two-element arrays unchecked, so it must be 0 or 1. The pointer
// is stored even when null, and callers test it.
void cUiFlbFieldMenuItem::SetUpSelection(int which, int handle, uint32_t fingerPriority, int group) {
    selectionHandles_[which] = handle;
    auto* selection = dynamic_cast<cUiFlbCommonCharaSelect*>(UiGetScreen(handle));
    selections_[which] = selection;
    if (selection == nullptr) return;
    selection->Create(handle);
    selection->Hide();
    selection->DisableInput(false);
    selection->SetEntryVisible(cUiFlbCommonCharaSelect::kAll, false);
    selection->enabledMask = 0;
    selection->SetDecideSounds(false);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupFinger* fingers = UiNewTapGroupFinger(1, 1);
    // The fingers may exist without a controller to take them; they are still owned here then and
    // have to be deleted. Deleting null does nothing, so one branch serves both failures.
    if (ctrl == nullptr || fingers == nullptr) {
        delete fingers;
        return;
    }
    for (int e = 0; e < 4; ++e) fingers->AddEntry(handle, selection->taps[e]);
    fingers->SetSounds(356, kUiGroupNoSound);
    fingers->AttachFinger(handle, nullptr, fingerPriority);
    ctrl->SetGroup(group, fingers);
}

// Does nothing until Init has found the list. The list's pad group reports to OnListGroup with
// own_ as user, which is how that static callback gets back to this object.
void cUiFlbFieldMenuItem::SetUpList(int visibleRows, int visibleColumns, int rows, int columns) {
    if (list_ == nullptr) return;
    list_->SetUpList(this, listHandle_,
                     UiFieldMenuListSetup(own_, "COMMON_Common_Item_Ins0000", visibleRows, visibleColumns, rows, columns));
    if (cTapGroupListTable* group = UiFieldMenuListGroup(list_, columns, OnListGroup, own_, kListGroup))
        group->AttachFinger(own_, "AREA_Ins0000", priority + 32);
}

// Ignored on the simple screen, where Init has hidden these pictures. Button 2, for example, works
// on kOffPictures[1].
void cUiFlbFieldMenuItem::SetButtonOff(int button, bool flag) {
    if (simple_ || button < 1 || button > 3) return;
    if (flag)
        ExcludeInstance(kOffPictures[button - 1]);
    else
        IncludeInstance(kOffPictures[button - 1]);
}

// Takes any tap index from 0 to 5, not just the tabs. Index 0 and failed registrations hold -1 and
// are skipped, which lets DisableAllTaps loop over all of them untested.
void cUiFlbFieldMenuItem::SetTabEnabled(int index, bool on) {
    if (index < 0 || index >= kTaps || taps_[index] < 0) return;
    if (on)
        EnableTap(taps_[index]);
    else
        DisableTap(taps_[index]);
}

// Keeps one of the two active pictures included and the other excluded. Any other value, Sort's 2
// among them, changes neither the pictures nor activeTab_.
void cUiFlbFieldMenuItem::SelectTab(int tab) {
    if (tab == kUseTab) {
        IncludeInstance(kUseActive);
        ExcludeInstance(kRareActive);
    } else if (tab == kRareTab) {
        IncludeInstance(kRareActive);
        ExcludeInstance(kUseActive);
    } else {
        return;
    }
    activeTab_ = tab;
}

void cUiFlbFieldMenuItem::DisableAllTaps() {
    for (int i = 0; i < kTaps; ++i) SetTabEnabled(i, false);
}

void cUiFlbFieldMenuItem::SetScrollBarIncluded(bool on) {
    for (const char* name : {"IMG_Scrollbar_00_Ins0000", "IMG_Scrollbase_00_Ins0000", "IMG_Scrollbase_01_Ins0000",
                             "IMG_Scrollbase_02_Ins0000"}) {
        if (on)
            IncludeInstance(name);
        else
            ExcludeInstance(name);
    }
}
void cUiFlbFieldMenuItem::ShowScrollBar() { SetScrollBarIncluded(true); }
void cUiFlbFieldMenuItem::HideScrollBar() { SetScrollBarIncluded(false); }

bool cUiFlbFieldMenuItem::IsTapEnabled(int index) const {
    // The range and sign tests come first so that taps_ is not read out of bounds. The qualified
    // call asks the base about a tap id; unqualified, it would call this index version again.
    return index >= 0 && index < kTaps && taps_[index] >= 0 && cUiFlbTapBase::IsTapEnabled(taps_[index]);
}

void cUiFlbFieldMenuItem::UnloadLayout() {
    // The groups go before the layout does, and tabGroup_ is cleared with them because OnTabGroup
    // uses it directly.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    tabGroup_ = nullptr;
    cUiFlbTapBase::UnloadLayout();
}

void cUiFlbFieldMenuItem::Update() {
    cUiFlbTapBase::Update();
    // OnTapDecide sets the counter to 15, so the 15th update after it hides the picture. The test
    // for above zero keeps the counter from running negative and the hide from repeating.
    if (sortFlash_ > 0 && --sortFlash_ == 0) HideInstance(kSortFlashPicture);
}

void cUiFlbFieldMenuItem::Release() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    tabGroup_ = nullptr;
    if (!simple_)
        for (cUiFlbCommonCharaSelect* selection : selections_)
            if (selection != nullptr) selection->RemoveTaps();
    if (list_ != nullptr) list_->RemoveAllItems();
    UiFieldMenuRemoveTaps(own_, taps_, kTaps);
}

void cUiFlbFieldMenuItem::OnTapDown(int id) {
    if (listener != nullptr) listener->OnTapDown(IndexOf(id));
}

void cUiFlbFieldMenuItem::OnTapUp(int id) {
    if (listener != nullptr) listener->OnTapUp(IndexOf(id));
}

// The tab is switched before the listener hears of it, so ActiveTab() already gives the new tab
// inside its callback. The Sort flash starts after the listener returns, and the tab group's
// cursor goes back to entry 0.
void cUiFlbFieldMenuItem::OnTapDecide(int id) {
    const int index = IndexOf(id);
    if (index == kUseTab || index == kRareTab) SelectTab(index);
    if (listener != nullptr) listener->OnTapDecide(id, index);
    if (index == kSortIndex) {
        sortFlash_ = kSortFlashFrames;
        ShowInstance(kSortFlashPicture);
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetGroupCursor(kTabGroup, 0);
    }
}

void cUiFlbFieldMenuItem::OnTapExtra(int id) {
    if (listener != nullptr) listener->OnTapExtra(IndexOf(id));
}

void cUiFlbFieldMenuItem::OnTapCancel(int id) {
    if (listener != nullptr) listener->OnTapCancel(IndexOf(id));
}

// Acts on code 2 alone and reports it as handled even without a listener. The chosen row is read
// from the group's cursor, not from the index argument, and reaches the menu when the listener is
// a cItemMenu.
bool cUiFlbFieldMenuItem::OnListGroup(int32_t user, int code, int, int, int) {
    if (code != 2) return false;
    auto* self = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(user));
    if (self == nullptr || self->listener == nullptr) return true;
    PlayUnlessMuted(356);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (auto* menu = dynamic_cast<cItemMenu*>(self->listener); menu != nullptr && ctrl != nullptr)
        menu->OnRowDecided(ctrl->GetGroupCursor(kListGroup));
    return true;
}

bool cUiFlbFieldMenuItem::OnTabGroup(int32_t user, int code, int index, int, int) {
    if (code == 0) {
        PlayUnlessMuted(356);
        return true;
    }
    if (code != 2) return false;
    auto* self = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(user));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (self == nullptr || ctrl == nullptr) return false;
    const bool holdsItems = cUiFlbCommonSellItem::FirstSellable() != -1;
    // Deciding an entry moves the pad into the list when FirstSellable finds something. Entry 2,
    // Rare, does so even when it finds nothing.
    if (holdsItems || index == 2) {
        ctrl->SelectGroup(kListGroup, -1);
        if (auto* menu = dynamic_cast<cItemMenu*>(self->listener))
            menu->OnRowFocused(ctrl->GetGroupCursor(kListGroup));
    }
    if (index == 1 && self->tabGroup_ != nullptr) {
        self->tabGroup_->Activate(0);
        self->tabGroup_->Deactivate();
    }
    cUiFlbCommonItem* list = self->list_;
    bool consumed = false;
    if (self->activeTab_ == kUseTab || self->activeTab_ == kRareTab) {
        const bool useTab = self->activeTab_ == kUseTab;
        if (list != nullptr && (holdsItems || !useTab)) list->ShowCursor();
        ctrl->SetGroupCursor(kTabSwitchGroup, useTab ? 1 : 0);
        SndPlaySoundById(356);
        // True when the decided entry is the tab already showing: entry 0 with Use active, or
        // entry 2 with Rare active. Going from Use to Rare gives index 2 against 0, so false, and
        // Sort's entry 1 gives false on either tab.
        consumed = index == (useTab ? 0 : 2);
    }
    // Stays locked until OnBack returns the pad to the tabs.
    if (list != nullptr) list->SetLocked(true);
    return consumed;
}

// Select and Start move between the two tabs; moving onto one decides it at once.
bool cUiFlbFieldMenuItem::OnTabSwitch(int32_t user, int code, int, int, int tapId) {
    if (code != 0) return false;
    // Goes through the touch handler, so a pad switch changes the pictures and informs the
    // listener just as a tap does.
    if (auto* self = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(user))) self->OnTapDecide(tapId);
    return true;
}

bool cUiFlbFieldMenuItem::OnBack(int32_t user, int code, int, int, int) {
    auto* self = dynamic_cast<cUiFlbFieldMenuItem*>(UiGetScreen(user));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (self == nullptr || self->simple_ || ctrl == nullptr) return false;
    const bool inList = ctrl->GetCurrentGroup() == kListGroup;
    if (code == 0 && inList) {
        if (self->list_ != nullptr) self->list_->HideCursor();
        return true;
    }
    if (code != 2) return false;
    // All refusals come before the sound, so a busy menu, or a press outside the list, stays
    // silent and unhandled.
    if (auto* menu = dynamic_cast<cItemMenu*>(self->listener); menu != nullptr && menu->busy != 0) return false;
    if (!inList) return false;
    PlayUnlessMuted(356);
    cUiFlbCommonCharaSelect* a = self->selections_[0];
    cUiFlbCommonCharaSelect* b = self->selections_[1];
    // Evaluated left to right: the second selection is hidden only if the first Hide returned
    // true. Both must return true before the list is unlocked and the tabs get the pad; otherwise
    // the press still counts as handled.
    if (a != nullptr && a->Hide() && b != nullptr && b->Hide()) {
        if (self->list_ != nullptr) self->list_->SetLocked(false);
        ctrl->SelectGroup(kTabGroup, -1);
    }
    return true;
}
