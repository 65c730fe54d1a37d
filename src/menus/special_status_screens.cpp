// The abilities, status and command-setting screens.
#include "menus/special_status_screens.h"

#include <string>

#include "store/buttons.h"
#include "store/menu_game_data.h"
#include "menus/special_menu.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "menus/menu_screen_factories.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kHeadingColour = 0xFF58D8E0;
constexpr int kArrowEffectRow = 203;
constexpr int kBackEffectRow = 204;
constexpr int kCommandEffectRow = 185;
constexpr int kSlotEffectRow = 187;
constexpr int kFingerRow = 216;
// Priority of taps 9 and 10 of the abilities screen, which Init also leaves disabled.
constexpr uint32_t kReservedPriority = 0x80000F;
constexpr const char* kArrowAnchors[2] = {"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000",
                                          "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"};

// Pads the number to four digits, so the layout names must be spelled that way: "TAP_Ins" with 12
// gives "TAP_Ins0012". A result longer than 79 characters would be cut off.
std::string Numbered(const char* stem, int n) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s%04d", stem, n);
    return buffer;
}

// Keeps the selection panels' sound under the tap mute. OnListGroup plays its sounds directly and
// so ignores the mute.
void PlayUnlessMuted(int sound) {
    if (UiGetTapSoundMute() == 0) SndPlaySoundById(sound);
}

// Buttons 1-3 are the "011" family, the command buttons 4-6 the "002" family.
std::string ButtonPicture(int button, const char* kind) {
    // Both families number their pictures from 0. Button 3 with "Off" gives
    // "IMG_Btn_011_Off_Ins0002", and button 5 gives "IMG_Btn_002_Off_Ins0001". Nothing is checked
    // here, so callers keep the button within 1-6.
    const bool command = button >= 4;
    const std::string stem = std::string(command ? "IMG_Btn_002_" : "IMG_Btn_011_") + kind + "_Ins";
    return Numbered(stem.c_str(), command ? button - 4 : button - 1);
}

}  // namespace

// The factories only construct the object. Its handles and panels come from Init, which needs the
// handle of the finished screen.
cUiFlbBase* UiNewFieldMenuSpecial() { return new cUiFlbFieldMenuSpecial(); }
cUiFlbBase* UiNewFieldMenuStatus() { return new cUiFlbFieldMenuStatus(); }
cUiFlbBase* UiNewFieldMenuStatusZire() { return new cUiFlbFieldMenuStatusZire(); }

// ---- abilities screen ---------------------------------------------------------------------

void cUiFlbFieldMenuSpecial::Init(int ownHandle) {
    // Builds the abilities screen in a fixed order: effects, taps, child screens, then tap groups,
    // because each stage passes on handles made by the one before. Afterwards the screen is mostly
    // a relay: it turns tap ids into indices of taps_, updates its own pictures and calls the
    // listener.
    own_ = ownHandle;
    // Children are placed relative to the screen's own priority: background p - 3, back effect p -
    // 1, arrows p + 1, list and character panel p + 16, target panels p + 32 and their fingers p +
    // 544.
    const uint32_t p = priority;
    // The back effect sits at the root, at its layout's own position.
    backEffect_ = UiCreateScreen(kBackEffectRow, -1, nullptr, p - 1);
    arrowEffects_[1] = UiCreateScreen(kArrowEffectRow, own_, kArrowAnchors[1], p + 1);
    arrowEffects_[0] = UiCreateScreen(kArrowEffectRow, own_, kArrowAnchors[0], p + 1);
    for (int effect : {backEffect_, arrowEffects_[0], arrowEffects_[1]}) UiHideScreen(effect);

    // The index in taps_ is the number the listener receives: 0 is back, 1-6 the buttons (layout
    // marks 10-15), 7 and 8 the arrows. Renumbering them means changing EffectOf, SelectButton and
    // the listeners as well.
    taps_[0] = UiAddTapEx(own_, 2, "TAP_Ins0000", backEffect_, -1, -1, nullptr, 0);
    for (int i = 1; i <= 6; ++i) taps_[i] = UiAddTapPlain(own_, Numbered("TAP_Ins", 9 + i).c_str());
    taps_[7] = UiAddTapEx(own_, 2, "TAP_Ins0020", arrowEffects_[0], -1, -1, nullptr, 0);
    taps_[8] = UiAddTapEx(own_, 2, "TAP_Ins0021", arrowEffects_[1], -1, -1, nullptr, 0);
    taps_[9] = UiAddTapPlain(own_, "TAP_Ins0030");
    taps_[10] = UiAddTapPlain(own_, "TAP_Ins0031");
    // Folds every negative result into -1, the one value that stands for a missing tap.
    for (int32_t& tap : taps_)
        if (tap < 0) tap = -1;
    for (int i : {9, 10}) {
        UiDisableTap(own_, taps_[i]);
        UiSetTapPriority(own_, taps_[i], kReservedPriority);
    }

    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    listHandle_ = UiCreateScreen(cUiFlbCommonItem::kScreenId, own_, "COMMON_Common_Item_Ins0000", p + 16);
    // The anchors are crossed: panel 0 sits on mark 0001 and panel 1 on mark 0000.
    selectionHandles_[0] =
        UiCreateScreen(cUiFlbCommonCharaSelect::kScreenId, own_, "COMMON_Common_CharaSelect_Ins0001", p + 32);
    selectionHandles_[1] =
        UiCreateScreen(cUiFlbCommonCharaSelect::kScreenId, own_, "COMMON_Common_CharaSelect_Ins0000", p + 32);
    infoHandle_ = UiCreateScreen(cUiFlbCommonCharaInfoSpecial::kScreenId, own_,
                                 "COMMON_Common_CharaInfo_Special_Ins0000", p + 16);
    // A child that could not be made, or has another type, leaves a null pointer here. Later code
    // tests the pointer and goes on without that panel.
    list_ = dynamic_cast<cUiFlbCommonItem*>(UiGetScreen(listHandle_));
    info_ = dynamic_cast<cUiFlbCommonCharaInfoSpecial*>(UiGetScreen(infoHandle_));
    if (list_ != nullptr) list_->SetSelectMode(2);

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    for (int which = 0; which < 2; ++which) {
        auto* selection = dynamic_cast<cUiFlbCommonCharaSelect*>(UiGetScreen(selectionHandles_[which]));
        selections_[which] = selection;
        if (selection == nullptr) continue;
        selection->Create(selectionHandles_[which]);
        selection->Hide();
        selection->DisableInput(false);
        // Without a tap group controller the panel still exists but gets no finger group.
        cTapGroupFinger* fingers = ctrl != nullptr ? UiNewTapGroupFinger(1, 1) : nullptr;
        if (fingers == nullptr) continue;
        // The entries follow the order of the panel's own taps, so a group entry number is an
        // index into selection->taps.
        for (int32_t tap : selection->taps) fingers->AddEntry(selectionHandles_[which], tap);
        fingers->callback = OnSelectionGroup;
        fingers->callbackUser = own_;
        fingers->AttachFinger(selectionHandles_[which], nullptr, p + 544);
        // Group numbers on this screen: 2 and 3 are the arrows, 4 and 5 the target panels, 7 is
        // back, and kButtonGroup and kListGroup hold the buttons and the list.
        ctrl->SetGroup(which == 0 ? 4 : 5, fingers);
    }
    if (info_ != nullptr) {
        info_->Create(infoHandle_);
        info_->AddGuardedTap(own_, taps_[7]);
        info_->AddGuardedTap(own_, taps_[8]);
        UiSetScreenScissor(infoHandle_, own_, "SCISSOR_Ins0100", own_, "SCISSOR_Ins0101");
    }
    SetInstanceTextColour("MES_CC_hcamp_str_table2_Ins0000", kHeadingColour);

    if (ctrl == nullptr) return;
    if (cTapGroupFinger* buttons = UiNewTapGroupFinger(3, 1)) {
        // Button b becomes entry b - 1. SetCommandButton relies on this order when it switches an
        // entry on or off.
        for (int i = 1; i <= 6; ++i) buttons->AddEntry(own_, taps_[i]);
        buttons->AttachFinger(own_, nullptr, 0x820000);
        buttons->SetShowCursor(true);
        buttons->SetFingerAlpha(128);
        buttons->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
        ctrl->SetGroup(kButtonGroup, buttons);
        ctrl->SelectGroup(kButtonGroup, 1);
    }
    ctrl->SetGroup(7, UiNewTapPassiveButton(own_, taps_[0], 0x2));
    ctrl->SetGroup(2, UiNewTapPassiveButton(own_, taps_[7], 0x200));
    ctrl->SetGroup(3, UiNewTapPassiveButton(own_, taps_[8], 0x100));
}

// Needs the list made by Init and does nothing without it. Decisions in the list come back through
// OnListGroup, with the screen handle as user value.
void cUiFlbFieldMenuSpecial::SetUpList(int visibleRows, int visibleColumns, int rows, int columns) {
    if (list_ == nullptr) return;
    list_->SetUpList(this, listHandle_,
                     UiFieldMenuListSetup(own_, "COMMON_Common_Item_Ins0000", visibleRows, visibleColumns, rows, columns));
    list_->SetListKind(2);
    if (cTapGroupListTable* group = UiFieldMenuListGroup(list_, columns, OnListGroup, own_, kListGroup))
        group->AttachFinger(own_, "AREA_Ins0000", priority + 32);
    list_->HideCursor();
}

void cUiFlbFieldMenuSpecial::HideOffPictures() {
    for (int button = 1; button <= 6; ++button) HideInstance(ButtonPicture(button, "Off").c_str());
}

void cUiFlbFieldMenuSpecial::ShowOffPictures() {
    for (int button = 1; button <= 6; ++button) ShowInstance(ButtonPicture(button, "Off").c_str());
}

// A true flag hides the "Off" picture and a false one shows it, so true stands for the normal
// look. Only the picture changes; the tap and the group entry keep their state.
void cUiFlbFieldMenuSpecial::SetButtonOff(int button, bool flag) {
    if (button < 1 || button > 6) return;
    if (flag)
        HideInstance(ButtonPicture(button, "Off").c_str());
    else
        ShowInstance(ButtonPicture(button, "Off").c_str());
}

// Applies to buttons 4-6 only. It switches the label, the pictures, the group entry and the
// visible_ flag together, but leaves the tap itself to EnableButton and DisableButton.
void cUiFlbFieldMenuSpecial::SetCommandButton(int button, bool visible) {
    if (button < 4 || button > 6) return;
    const std::string label = Numbered("MES_CC_h_com_mes_Ins", button - 4);
    const std::string standing = ButtonPicture(button, "Df");
    const std::string active = ButtonPicture(button, "Ac");
    const std::string off = ButtonPicture(button, "Off");
    if (visible) {
        ShowInstance(label.c_str());
        ShowInstance(standing.c_str());
        HideInstance(off.c_str());
    } else {
        HideInstance(label.c_str());
        HideInstance(standing.c_str());
    }
    // In every case the "Ac" and "Off" pictures end up hidden. A button that should be highlighted
    // therefore needs SelectButton after this call.
    if (button != 4 || !visible) {
        HideInstance(active.c_str());
        HideInstance(off.c_str());
    } else {
        HideInstance(active.c_str());
    }
    // Button 5, for example, is entry 4 of the group and visible_[1].
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SetEntryEnabled(kButtonGroup, button - 1, visible);
    visible_[button - 4] = visible ? 1 : 0;
}

// Counts from 0, unlike its neighbours: label 0 belongs to button 4 and label 2 to button 6.
void cUiFlbFieldMenuSpecial::SetCommandLabel(int button, const char* label) {
    if (button >= 0 && button <= 2) SetInstanceLabel(Numbered("MES_CC_h_com_mes_Ins", button).c_str(), label);
}

// Moves the highlight by rewriting all six "Ac" pictures, so at most one stays lit. Choosing a
// command button that is not visible puts them all out; a number outside 1-6 keeps the old
// highlight. The listener is not told.
void cUiFlbFieldMenuSpecial::SelectButton(int button) {
    if (button < 1 || button > 6) return;
    for (int b = 1; b <= 6; ++b) {
        const std::string active = ButtonPicture(b, "Ac");
        if (b == button && (b < 4 || visible_[b - 4] != 0))
            ShowInstance(active.c_str());
        else
            HideInstance(active.c_str());
    }
}

// Takes an index into taps_, so it reaches the back and arrow taps as well as the buttons. Missing
// taps are skipped.
void cUiFlbFieldMenuSpecial::EnableButton(int index) {
    if (index >= 0 && index < kTaps && taps_[index] >= 0) UiEnableTap(own_, taps_[index]);
}

void cUiFlbFieldMenuSpecial::DisableButton(int index) {
    if (index >= 0 && index < kTaps && taps_[index] >= 0) UiDisableTap(own_, taps_[index]);
}

bool cUiFlbFieldMenuSpecial::IsTapEnabled(int index) const {
    return index >= 0 && index < kTaps && taps_[index] >= 0 && cUiFlbTapBase::IsTapEnabled(taps_[index]);
}

// Affects the arrows' key groups only; their taps 7 and 8 are switched separately with
// EnableButton and DisableButton.
void cUiFlbFieldMenuSpecial::SetArrowGroupsEnabled(bool on) {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        ctrl->SetGroupEnabled(2, on);
        ctrl->SetGroupEnabled(3, on);
    }
}

void cUiFlbFieldMenuSpecial::Release() {
    // The groups hold tap handles of this screen and of its panels, so they go before the taps do.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    for (cUiFlbCommonCharaSelect* selection : selections_)
        if (selection != nullptr) selection->RemoveTaps();
    if (list_ != nullptr) list_->RemoveAllItems();
    UiFieldMenuRemoveTaps(own_, taps_, kTaps);
}

// Taps without a press effect give -1, which OnTapDown and OnTapUp pass on as the screen handle.
int cUiFlbFieldMenuSpecial::EffectOf(int index) const {
    switch (index) {
    case 0: return backEffect_;
    case 7: return arrowEffects_[0];
    case 8: return arrowEffects_[1];
    default: return -1;
    }
}

void cUiFlbFieldMenuSpecial::OnTapDown(int id) {
    const int index = IndexOf(id);
    UiShowScreen(EffectOf(index));
    if (listener != nullptr) listener->OnTapDown(index);
}

void cUiFlbFieldMenuSpecial::OnTapUp(int id) {
    const int index = IndexOf(id);
    UiHideScreen(EffectOf(index));
    if (listener != nullptr) listener->OnTapUp(index);
}

void cUiFlbFieldMenuSpecial::OnTapDecide(int id) {
    const int index = IndexOf(id);
    // The highlight moves before the listener runs, so whatever the listener then does to the
    // buttons stands.
    if (index >= 1 && index <= 6) SelectButton(index);
    if (listener != nullptr) listener->OnTapDecide(index);
}

void cUiFlbFieldMenuSpecial::OnTapExtra(int id) {
    if (listener != nullptr) listener->OnTapExtra(IndexOf(id));
}

void cUiFlbFieldMenuSpecial::OnTapCancel(int id) {
    if (listener != nullptr) listener->OnTapCancel(IndexOf(id));
}

// The user value is a screen handle, looked up again on each call, rather than a pointer to the
// object. If it no longer leads to this kind of screen, code 2 is still reported as handled and
// nothing else happens.
bool cUiFlbFieldMenuSpecial::OnListGroup(int32_t user, int code, int, int, int) {
    if (code != 2) return false;
    auto* self = dynamic_cast<cUiFlbFieldMenuSpecial*>(UiGetScreen(user));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (self == nullptr || ctrl == nullptr) return true;
    if (auto* menu = dynamic_cast<cSpecialMenu*>(self->listener)) {
        const int index = ctrl->GetGroupCursor(kListGroup);
        // The sound is picked before OnMagicDecide runs, since the decision may change what can be
        // used. OnMagicDecide is called for refused entries too and has to deal with them itself.
        SndPlaySoundById(menu->CanUseEntry(index) ? 356 : 358);
        menu->OnMagicDecide(index);
    }
    return true;
}

// Only plays the sound for code 0 and reports every code as not handled, in contrast to
// OnListGroup.
bool cUiFlbFieldMenuSpecial::OnSelectionGroup(int32_t, int code, int, int, int) {
    if (code == 0) PlayUnlessMuted(356);
    return false;
}

// ---- status screen -------------------------------------------------------------------------

void cUiFlbFieldMenuStatus::Init(int ownHandle, int statusHolder) {
    // The status panel is attached to statusHolder, a screen supplied by the caller, while the
    // parameter panel belongs to this one. The status panel is nevertheless clipped by this
    // screen's scissor marks.
    own_ = ownHandle;
    const uint32_t p = priority;
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 4);
    for (int i = 0; i < 2; ++i) arrowEffects_[i] = UiCreateScreen(kArrowEffectRow, own_, kArrowAnchors[i], p + 32);
    statusHandle_ = UiCreateScreen(cUiFlbCommonStatus::kScreenId, statusHolder, "COMMON_Common_Status_Ins0000", p - 3);
    parameterHandle_ = UiCreateScreen(cUiFlbCommonParameter::kScreenId, own_, "COMMON_Common_Parameter_Ins0000", p);
    status_ = dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(statusHandle_));
    parameter_ = dynamic_cast<cUiFlbCommonParameter*>(UiGetScreen(parameterHandle_));
    if (status_ != nullptr) status_->ColourLabels();
    UiSetScreenScissor(statusHandle_, own_, "SCISSOR_Ins0100", own_, "SCISSOR_Ins0101");

    taps_[0] = UiAddTapEx(own_, 2, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
    taps_[1] = UiAddTapEx(own_, 2, "TAP_Ins0001", arrowEffects_[0], -1, -1, nullptr, 0);
    taps_[2] = UiAddTapEx(own_, 2, "TAP_Ins0002", arrowEffects_[1], -1, -1, nullptr, 0);
    UiHideScreen(arrowEffects_[0]);
    UiHideScreen(arrowEffects_[1]);
    commandEffect_ = UiCreateScreen(kCommandEffectRow, own_, "COMMON_Common_anime_Btn_008_On_Ins0000", p + 16);
    UiHideScreen(commandEffect_);
    // This tap gets the command effect, and SetUpGroups puts the command tap in a finger group of
    // its own instead of making it a passive button.
    taps_[3] = UiAddTapEx(own_, 0, "TAP_Ins0003", commandEffect_, -1, -1, nullptr, 0xFFFFFFFFu);
    for (int32_t& tap : taps_)
        if (tap < 0) tap = -1;
    // Must come after the taps are added, because the groups take over their handles.
    SetUpGroups();
}

void cUiFlbFieldMenuStatus::SetUpGroups() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    // Starting from an empty controller lets this be called again to restore the whole set. The
    // arrows are groups 1 and 2 here, not 2 and 3 as on the abilities screen.
    ctrl->DeleteAllGroups();
    ctrl->SetGroup(7, UiNewTapPassiveButton(own_, taps_[0], 0x2));
    ctrl->SetGroup(1, UiNewTapPassiveButton(own_, taps_[1], 0x200));
    ctrl->SetGroup(2, UiNewTapPassiveButton(own_, taps_[2], 0x100));
    if (cTapGroupFinger* command = UiNewTapGroupFinger(1, 1)) {
        command->AddEntry(own_, taps_[kCommandTap]);
        command->AttachFinger(own_, nullptr, 0x802010);
        ctrl->SetGroup(0, command);
        ctrl->SelectGroup(0, -1);
    }
}

void cUiFlbFieldMenuStatus::DisableTap(int index) {
    if (index < 0 || index >= kTaps) return;
    // Drops the current group before the command tap goes off, so the keys do not stay on a
    // disabled tap. DisableAllTaps has this effect too.
    if (index == kCommandTap)
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(-1, -1);
    UiDisableTap(own_, taps_[index]);
}

void cUiFlbFieldMenuStatus::DisableAllTaps() {
    for (int i = 0; i < kTaps; ++i) DisableTap(i);
}

// Turning on the command tap does more than the others: with a listener set, it selects group 0
// and acts out a press. The listener's OnTapDown thus runs inside this call, before the tap is
// enabled. EnableAllTaps goes the same way.
void cUiFlbFieldMenuStatus::EnableTap(int index) {
    if (index < 0 || index >= kTaps) return;
    if (index == kCommandTap && listener != nullptr) {
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(0, 0);
        OnTapDown(taps_[kCommandTap]);
    }
    UiEnableTap(own_, taps_[index]);
}

void cUiFlbFieldMenuStatus::EnableAllTaps() {
    for (int i = 0; i < kTaps; ++i) EnableTap(i);
}

// Shuts off both routes to the arrows, the taps and their key groups. EnableTap brings back a tap
// alone; the groups return through SetGroupEnabled or SetUpGroups.
void cUiFlbFieldMenuStatus::DisableArrows() {
    UiDisableTap(own_, taps_[1]);
    UiDisableTap(own_, taps_[2]);
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        ctrl->SetGroupEnabled(1, false);
        ctrl->SetGroupEnabled(2, false);
    }
}

void cUiFlbFieldMenuStatus::HideEffects() {
    for (int effect : {commandEffect_, arrowEffects_[0], arrowEffects_[1]}) UiHideScreen(effect);
}

bool cUiFlbFieldMenuStatus::IsTapEnabled(int index) const {
    return index >= 0 && index < kTaps && taps_[index] >= 0 && cUiFlbTapBase::IsTapEnabled(taps_[index]);
}

// Swaps pictures only. Whether the arrows react is a separate matter, handled by DisableArrows and
// EnableTap.
void cUiFlbFieldMenuStatus::ShowFirstPage() {
    ShowInstance("IMG_Win_FieldMenu_Status_00_Ins0000");
    HideInstance("IMG_Win_FieldMenu_Status_00_Ins0001");
    ShowInstance("IMG_Btn_Arrow_Left_00_Ins0000");
    ShowInstance("IMG_Btn_Arrow_Right_00_Ins0000");
}

void cUiFlbFieldMenuStatus::ShowSecondPage() {
    HideInstance("IMG_Win_FieldMenu_Status_00_Ins0000");
    ShowInstance("IMG_Win_FieldMenu_Status_00_Ins0001");
    HideInstance("IMG_Btn_Arrow_Left_00_Ins0000");
    HideInstance("IMG_Btn_Arrow_Right_00_Ins0000");
}

// Works on the screen whose handle is passed in, which need not be this one.
void cUiFlbFieldMenuStatus::SetFace(int screenHandle, cBaseTexture* picture) {
    UiSetInstanceTexture(screenHandle, "NULL_FACE_M_Ins0000", picture);
}

void cUiFlbFieldMenuStatus::Release() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    UiFieldMenuRemoveTaps(own_, taps_, kTaps);
}

void cUiFlbFieldMenuStatus::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    if (listener != nullptr) listener->OnTapDown(IndexOf(id));
}

void cUiFlbFieldMenuStatus::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    if (listener != nullptr) listener->OnTapUp(IndexOf(id));
}

// No second effect on a decide.
void cUiFlbFieldMenuStatus::OnTapDecide(int id) {
    if (listener != nullptr) listener->OnTapDecide(IndexOf(id));
}

void cUiFlbFieldMenuStatus::OnTapExtra(int id) {
    if (listener != nullptr) listener->OnTapExtra(IndexOf(id));
}

void cUiFlbFieldMenuStatus::OnTapCancel(int id) {
    if (listener != nullptr) listener->OnTapCancel(IndexOf(id));
}

// ---- command-setting screen ----------------------------------------------------------------

namespace {

struct GridPosition {
    uint8_t command;
    const char* label;
};
// The index is the grid position, which does not follow the command number: position 1 holds
// command 0x02 and position 2 holds 0x01. Going from a command to its position therefore takes a
// search, as in SelectSlot.
constexpr GridPosition kGrid[cUiFlbFieldMenuStatusZire::kPositions] = {
    {0x00, "MES_LC_h_com_mes00_Ins0000"}, {0x02, "MES_LC_h_com_mes02_Ins0000"},
    {0x01, "MES_LC_h_com_mes01_Ins0000"}, {0x05, "MES_LC_h_com_mes05_Ins0000"},
    {0x07, "MES_LC_h_com_mes07_Ins0000"}, {0x08, "MES_LC_h_com_mes08_Ins0000"},
    {0x09, "MES_LC_h_com_mes09_Ins0000"}, {0x0A, "MES_LC_h_com_mes0a_Ins0000"},
    {0x0B, "MES_LC_h_com_mes0b_Ins0000"}, {0x0C, "MES_LC_h_com_mes0c_Ins0000"},
    {0x0D, "MES_LC_h_com_mes0d_Ins0000"}, {0x0F, "MES_LC_h_com_mes0f_Ins0000"},
    {0x13, "MES_LC_h_com_mes13_Ins0000"}, {0x10, "MES_LC_h_com_mes10_Ins0000"},
    {0xFF, "MES_LC_hcamp_str_table588_Ins0000"},
};
// The button pictures of the positions: "IMG_Btn_010_Df_Ins00" followed by 10 + position.
constexpr const char* kGridPictures[cUiFlbFieldMenuStatusZire::kPositions] = {
    "IMG_Btn_010_Df_Ins0010", "IMG_Btn_010_Df_Ins0011", "IMG_Btn_010_Df_Ins0012", "IMG_Btn_010_Df_Ins0013",
    "IMG_Btn_010_Df_Ins0014", "IMG_Btn_010_Df_Ins0015", "IMG_Btn_010_Df_Ins0016", "IMG_Btn_010_Df_Ins0017",
    "IMG_Btn_010_Df_Ins0018", "IMG_Btn_010_Df_Ins0019", "IMG_Btn_010_Df_Ins0020", "IMG_Btn_010_Df_Ins0021",
    "IMG_Btn_010_Df_Ins0022", "IMG_Btn_010_Df_Ins0023", "IMG_Btn_010_Df_Ins0024",
};
// Slots and grid positions share the name stems for cursors, effects and taps. Slot s uses number
// s and position p uses 10 + p, so position 3 is "TAP_Ins0013" and cannot be mistaken for slot 3.
constexpr const char* kSlotCursorStem = "COMMON_Common_anime_Cur_S_Ins";

}  // namespace

// Sets up the slots, the cursors and the face, but leaves the grid empty. The caller then adds
// positions with AddCommand and finishes with BuildGridGroup; until then group 1 does not exist
// and SelectGridGroup does nothing.
void cUiFlbFieldMenuStatusZire::Init(int ownHandle) {
    own_ = ownHandle;
    const uint32_t p = priority;
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    backTap_ = UiAddTapEx(own_, 2, "TAP_Ins0030", -1, -1, -1, nullptr, 0);
    if (backTap_ < 0) backTap_ = -1;
    SetInstanceTextColour("MES_CC_hcamp_str_table830_Ins0000", kHeadingColour);
    for (int s = 0; s < kSlots; ++s) {
        // The effect has to exist before the tap, which receives its handle.
        slotEffects_[s] = UiCreateScreen(kSlotEffectRow, own_, Numbered("COMMON_Common_anime_Btn_010_On_Ins", s).c_str(), p + 1);
        UiHideScreen(slotEffects_[s]);
        slotTaps_[s] = UiAddTapEx(own_, 2, Numbered("TAP_Ins", s).c_str(), slotEffects_[s], slotEffects_[s], -1, nullptr, 0);
        if (slotTaps_[s] < 0) slotTaps_[s] = -1;
    }
    slotCursor_ = UiCreateScreen(kFingerRow, own_, Numbered(kSlotCursorStem, currentSlot_).c_str(), p + 2);
    gridCursor_ = UiCreateScreen(kFingerRow, own_, Numbered(kSlotCursorStem, 10 + currentPosition_).c_str(), p + 2);

    MenuGameData* data = MenuGameData::Get();
    const uint8_t* record = data != nullptr ? data->Record(kCharacter) : nullptr;
    // Bit 0x20 of record byte 20 chooses face 15. Without the bit, or without a record, face 12 is
    // used.
    const int face = record != nullptr && (record[20] & 0x20) != 0 ? 15 : 12;
    if (const char* path = UiFacePathM(face)) UiSetInstanceTexture(own_, "NULL_FACE_M_Ins0000", UiGetPngTexture(path));

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl != nullptr) {
        if (cTapGroupTable* slots = UiNewTapGroupTable(1, 1)) {
            // Slots enter in order, so entry s is slot s. ReturnToSlots uses currentSlot_ directly
            // as the entry number.
            for (int32_t tap : slotTaps_) slots->AddEntry(own_, tap);
            ctrl->SetGroup(0, slots);
        }
        ctrl->SetGroup(7, UiNewTapPassiveButton(own_, backTap_, 0x2));
    }
    // cursorMode_ is 0 while the keys choose a slot and 1 while the grid is in play. Outside key
    // input mode it is 1 from the start, because a press may land on a slot or a position at any
    // time and both cursors stay visible.
    if (AppIsKeyInputMode()) {
        if (ctrl != nullptr) ctrl->SelectGroup(0, -1);
        cursorMode_ = 0;
        UiHideScreen(gridCursor_);
        for (int effect : gridEffects_) UiHideScreen(effect);
    } else {
        cursorMode_ = 1;
    }
}

// Makes one grid position available. Call it after Init, once per position: a second call would
// overwrite the stored handles. The command is stored as given, without comparison with kGrid.
void cUiFlbFieldMenuStatusZire::AddCommand(int position, int command) {
    if (position < 0 || position >= kPositions) return;
    const int effect =
        UiCreateScreen(kSlotEffectRow, own_, Numbered("COMMON_Common_anime_Btn_010_On_Ins", 10 + position).c_str(),
                       priority + 1);
    gridEffects_[position] = effect < 0 ? -1 : effect;
    UiHideScreen(effect);
    const int tap = UiAddTapEx(own_, 2, Numbered("TAP_Ins", 10 + position).c_str(), effect, effect, -1, nullptr,
                               0xFFFFFFFFu);
    gridTaps_[position] = tap < 0 ? -1 : tap;
    gridCommands_[position] = static_cast<uint8_t>(command);
}

// Call after the last AddCommand, since positions without a tap are left out. With positions 0, 3
// and 14 on offer, the group has entries 0, 1 and 2.
void cUiFlbFieldMenuStatusZire::BuildGridGroup() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupTable* grid = ctrl != nullptr ? UiNewTapGroupTable(2, 1) : nullptr;
    if (grid == nullptr) return;
    for (int32_t tap : gridTaps_)
        if (tap >= 0) grid->AddEntry(own_, tap);
    ctrl->SetGroup(1, grid);
}

// Packs the visible commands from record bytes 22-25 to the front of out. If byte 23 is hidden,
// out[1] comes from byte 24. Entries from the returned count onward are not written, and a missing
// record gives 0.
int cUiFlbFieldMenuStatusZire::GetCommands(uint8_t out[4]) {
    MenuGameData* data = MenuGameData::Get();
    const uint8_t* record = data != nullptr ? data->Record(kCharacter) : nullptr;
    int count = 0;
    if (record == nullptr) return 0;
    for (int i = 22; i <= 25; ++i)
        if (record[i] != kHiddenCommand) out[count++] = record[i];
    return count;
}

// The empty position and anything out of range both give kNoCommand, so the caller cannot tell
// them apart by the result.
int cUiFlbFieldMenuStatusZire::CommandOfPosition(int position) {
    return position >= 0 && position < kEmptyPosition ? kGrid[position].command : kNoCommand;
}

const char* cUiFlbFieldMenuStatusZire::PictureOfPosition(int position) {
    return position >= 0 && position < kPositions ? kGridPictures[position] : nullptr;
}

const char* cUiFlbFieldMenuStatusZire::LabelOfPosition(int position) {
    return position >= 0 && position < kPositions ? kGrid[position].label : nullptr;
}

// Expects a checked slot number. It shows the new slot's effect without hiding the previous one,
// so callers that change slots run HideAllEffects first.
void cUiFlbFieldMenuStatusZire::AnchorSlotCursor(int slot) {
    if (slotEffects_[slot] < 0) return;
    UiAnchorScreen(slotCursor_, own_, Numbered(kSlotCursorStem, slot).c_str());
    UiShowScreen(slotEffects_[slot]);
}

void cUiFlbFieldMenuStatusZire::SelectSlot(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    uint8_t commands[4] = {};
    const int count = GetCommands(commands);
    // The count has to be tested because the unused places in commands are 0, and 0 is a real
    // command, the one at position 0.
    const uint8_t c = slot < count ? commands[slot] : kNoCommand;
    AnchorSlotCursor(slot);
    currentSlot_ = slot;
    // While the keys are still choosing a slot, the grid cursor stays where it was.
    if (cursorMode_ != 1) return;
    // An empty slot leads to kEmptyPosition; otherwise the grid is searched. Command 0x05 stops at
    // position 3. A command that is not in the grid leaves -1, and the grid cursor does not move.
    int position = c == kNoCommand ? kEmptyPosition : -1;
    for (int p = 0; position < 0 && p < kEmptyPosition; ++p)
        if (kGrid[p].command == c) position = p;
    if (position >= 0) SelectPosition(position);
}

// Marks the slot without moving the grid cursor to that slot's command, which SelectSlot may do.
void cUiFlbFieldMenuStatusZire::ShowSlotCursor(int slot) {
    if (slot < 0 || slot >= kSlots) return;
    AnchorSlotCursor(slot);
    currentSlot_ = slot;
}

void cUiFlbFieldMenuStatusZire::SelectPosition(int position) {
    if (position < 0 || position >= kPositions) return;
    if (gridEffects_[position] >= 0) {
        UiAnchorScreen(gridCursor_, own_, Numbered(kSlotCursorStem, 10 + position).c_str());
        UiShowScreen(gridEffects_[position]);
    }
    // Recorded even when the position is not on offer and has no effect to show. SelectGridGroup
    // copes with that by falling back to the group's own cursor.
    currentPosition_ = position;
}

// Clears the lit pictures only; currentSlot_ and currentPosition_ survive, so the marks can be
// shown again.
void cUiFlbFieldMenuStatusZire::HideAllEffects() {
    for (int effect : slotEffects_) UiHideScreen(effect);
    for (int effect : gridEffects_) UiHideScreen(effect);
}

void cUiFlbFieldMenuStatusZire::Release() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    for (int32_t& effect : slotEffects_) {
        UiDestroyScreen(effect);
        effect = -1;
    }
    for (int p = 0; p < kPositions; ++p) {
        UiDestroyScreen(gridEffects_[p]);
        gridEffects_[p] = -1;
        gridCommands_[p] = kNoCommand;
    }
    closeRequested = 0;
    // The handle is copied because own_ is reset first. All member writes have to come before the
    // final destroy call, and nothing may touch the object after it.
    const int own = own_;
    own_ = background_ = backTap_ = slotCursor_ = gridCursor_ = -1;
    for (int32_t& tap : slotTaps_) tap = -1;
    for (int32_t& tap : gridTaps_) tap = -1;
    UiDestroyScreenKeepTextures(own);  // this object goes with it
}

int cUiFlbFieldMenuStatusZire::SlotOf(int id) const {
    // The test on id stops a missing tap's -1 from matching a slot that is itself marked -1.
    // PositionOf does the same for the grid.
    for (int s = 0; s < kSlots; ++s)
        if (id >= 0 && slotTaps_[s] == id) return s;
    return -1;
}

int cUiFlbFieldMenuStatusZire::PositionOf(int id) const {
    for (int p = 0; p < kPositions; ++p)
        if (id >= 0 && gridTaps_[p] == id) return p;
    return -1;
}

void cUiFlbFieldMenuStatusZire::SelectGridGroup() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const cTapGroupCtrl::cTapGroup* grid = ctrl != nullptr ? ctrl->Group(1) : nullptr;
    if (grid == nullptr) return;
    // The group holds only the positions on offer, so its entries are not positions: the
    // entry of the current position, else where the group's cursor was. Its focus brings
    // the current position along.
    int entry = grid->Inside(grid->GetCursor()) ? grid->GetCursor() : 0;
    // If positions 0, 3 and 14 are on offer and the current one is 3, the loop finds entry 1.
    const int tap = GridTap(currentPosition_);
    for (int i = 0; i < grid->GetEntryCount(); ++i)
        if (tap >= 0 && grid->entries[i].screen == own_ && grid->entries[i].tapId == tap) entry = i;
    ctrl->SelectGroup(1, entry);
}

void cUiFlbFieldMenuStatusZire::ReturnToSlots() {
    // The mode changes first: if selecting the group leads back to SelectSlot, that stops after
    // the slot cursor and leaves the grid alone. The effects are likewise cleared before the slot
    // is selected, so its own effect can stay lit.
    cursorMode_ = 0;
    HideAllEffects();
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(0, currentSlot_);
    UiHideScreen(gridCursor_);
}

void cUiFlbFieldMenuStatusZire::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    if (const int slot = SlotOf(id); slot >= 0) {
        HideAllEffects();
        SelectSlot(slot);
    } else if (const int position = PositionOf(id); position >= 0) {
        HideAllEffects();
        // HideAllEffects also put out the slot's effect, so it is lit again to show which slot the
        // command is for.
        ShowSlotCursor(currentSlot_);
        SelectPosition(position);
        // Outside key input mode a press is already the choice. With keys, reaching a position
        // only moves the cursor, and OnTapDecide makes the choice.
        if (!AppIsKeyInputMode()) commandChosen = 1;
    }
}

void cUiFlbFieldMenuStatusZire::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    const bool keys = AppIsKeyInputMode() != 0;
    // In key input mode, back first leaves the grid for the slots and asks to close only from
    // there. Otherwise it asks at once. The close itself is left to whoever reads closeRequested.
    if (id >= 0 && id == backTap_) {
        if (keys && cursorMode_ == 1)
            ReturnToSlots();
        else
            closeRequested = 1;
        return;
    }
    if (!keys) return;
    if (cursorMode_ == 0) {
        const int slot = SlotOf(id);
        if (slot < 0) return;
        // The mode must be 1 before SelectSlot, or it would not look up the slot's position.
        // SelectGridGroup then starts from the position just found.
        cursorMode_ = 1;
        HideAllEffects();
        SelectSlot(slot);
        SelectGridGroup();
        UiShowScreen(gridCursor_);
    } else if (PositionOf(id) >= 0) {
        // The flag is set before the return to the slots, and currentSlot_ still names the slot
        // being changed.
        commandChosen = 1;
        ReturnToSlots();
    }
}

// Handles the change between input kinds. Outside key input mode no group should be current; a
// press of a key in mask 0xF0 switches to keys and starts in the grid, while a group still current
// from key use is released below.
void cUiFlbFieldMenuStatusZire::Update() {
    cUiFlbTapBase::Update();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (AppIsKeyInputMode() || ctrl == nullptr || own_ < 0) return;
    const int current = ctrl->GetCurrentGroup();
    if (current == -1) {
        const ButtonState* buttons = AppGetButtonState();
        if (buttons != nullptr && (buttons->pressed & 0xF0) != 0) {
            AppSetKeyInputMode(1);
            SelectGridGroup();
            ctrl->SetGroupReady(1);
        }
        return;
    }
    if (current != 0 && current != 1) return;
    // Key use ended among the slots, where the grid cursor is hidden and the mode is 0. Both are
    // put back to the state that direct presses expect.
    if (current == 0) {
        cursorMode_ = 1;
        UiShowScreen(gridCursor_);
    }
    ctrl->SetCurrentGroup(-1);
    ShowSlotCursor(currentSlot_);
    // Carries the group's cursor back to a position by way of its tap, because entry numbers are
    // not positions. If the tap is unknown, PositionOf gives -1 and SelectPosition ignores it.
    if (const cTapGroupCtrl::cTapGroup* grid = ctrl->Group(1)) {
        const int entry = grid->GetCursor();
        if (grid->Inside(entry)) SelectPosition(PositionOf(grid->entries[entry].tapId));
    }
}
