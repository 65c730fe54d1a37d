// The equipment screen of the equip menu.
#include "menus/equip_screen.h"

#include "menus/equip_menu.h"
#include "screens/field_menu_screens.h"
#include "menus/menu_screen_factories.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kHeadingColour = 0xFF58D8E0;
constexpr int kButtonEffectRow = 183;
constexpr int kArrowEffectRow = 203;

// effectRow is the screen id handed to UiCreateScreen, and effectAnchor the instance it is
// attached to. A row of 0 creates nothing, so that tap is registered with the effect handle -1.
struct EquTap {
    const char* tap;
    int effectRow;  // 0: none
    const char* effectAnchor;
};
// By index: back, the three buttons (the first two share an anchor), the two arrows.
constexpr EquTap kEquTaps[cUiFlbFieldMenuEqu::kTaps] = {
    {"TAP_Ins0000", 0, nullptr},
    {"TAP_Ins0012", kButtonEffectRow, "COMMON_Common_anime_Btn_006_On_Ins0000"},
    {"TAP_Ins0010", kButtonEffectRow, "COMMON_Common_anime_Btn_006_On_Ins0000"},
    {"TAP_Ins0011", kButtonEffectRow, "COMMON_Common_anime_Btn_006_On_Ins0001"},
    {"TAP_Ins0020", kArrowEffectRow, "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000"},
    {"TAP_Ins0021", kArrowEffectRow, "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001"},
};
// Indexed by the button number 0-2 that SelectButton takes, while the taps of the buttons occupy
// indexes 1-3.
constexpr const char* kActivePictures[3] = {"IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001",
                                            "IMG_Btn_006_Ac_Ins0002"};

}  // namespace

cUiFlbBase* UiNewFieldMenuEqu() { return new cUiFlbFieldMenuEqu(); }

// Builds the child screens, the taps and the pad groups around ownHandle, which is stored first
// because each of them is attached through it. SetUpList and SetMode work on the panels found here
// and skip those that are null.
void cUiFlbFieldMenuEqu::Init(int ownHandle) {
    own_ = ownHandle;
    const uint32_t p = priority;
    // The effects must exist before the taps, because each tap is registered with the handle of
    // its effect. They start hidden.
    for (int i = 0; i < kTaps; ++i) {
        if (kEquTaps[i].effectRow == 0) continue;
        effects_[i] = UiCreateScreen(kEquTaps[i].effectRow, own_, kEquTaps[i].effectAnchor, p + 1);
        UiHideScreen(effects_[i]);
    }
    for (int i = 0; i < kTaps; ++i) taps_[i] = UiAddTapEx(own_, 2, kEquTaps[i].tap, effects_[i], -1, -1, nullptr, 0);

    // The offsets from p set the stacking: background p - 3, character panel p - 2, list p + 1 and
    // parameter panel p + 2.
    background_ = UiCreateScreen(UiGetBackgroundScreenId(), own_, "COMMON_Common_Bg_Ins0000", p - 3);
    parameterHandle_ = UiCreateScreen(cUiFlbCommonParameter::kScreenId, own_, "COMMON_Common_Parameter_Ins0000", p + 2);
    listHandle_ = UiCreateScreen(cUiFlbCommonEqu::kScreenId, own_, "COMMON_Common_Equ_Ins0000", p + 1);
    charaInfoHandle_ = UiCreateScreen(cUiFlbCommonCharaInfoEqu::kScreenId, own_,
                                      "COMMON_Common_CharaInfo_Equ_Ins0000", p - 2);
    // A panel that could not be created, or is of another type, becomes null here, hence the null
    // tests throughout the class.
    parameter_ = dynamic_cast<cUiFlbCommonParameter*>(UiGetScreen(parameterHandle_));
    list_ = dynamic_cast<cUiFlbCommonEqu*>(UiGetScreen(listHandle_));
    charaInfo_ = dynamic_cast<cUiFlbCommonCharaInfoEqu*>(UiGetScreen(charaInfoHandle_));

    if (list_ != nullptr) list_->SetSelectMode(2);
    if (parameter_ != nullptr) parameter_->SetPreviewVisible(true);
    if (charaInfo_ != nullptr) {
        charaInfo_->Create(own_);
        // From here on the presses on the equipment places arrive through PlacePressed,
        // PlaceReleased and PlaceDecided.
        charaInfo_->listener = this;
        charaInfo_->SetScissor(own_, "SCISSOR_Ins0100", own_, "SCISSOR_Ins0101");
        // The arrow taps are passed by id, so this has to come after the loop that adds the taps.
        charaInfo_->AddGuardedTap(own_, taps_[4]);
        charaInfo_->AddGuardedTap(own_, taps_[5]);
    }
    SetInstanceTextColour("MES_CC_hcamp_str_table3_Ins0000", kHeadingColour);
    // Leaves only the picture of button 0 active, matching the group cursor that is set to entry 0
    // below.
    HideInstance(kActivePictures[1]);
    HideInstance(kActivePictures[2]);

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Without a group controller only the pad groups are missing; panels and taps are already
    // complete.
    if (ctrl == nullptr) return;
    if (cTapGroupFinger* buttons = UiNewTapGroupFinger(3, 1)) {
        for (int i = 1; i <= 3; ++i) buttons->AddEntry(own_, taps_[i]);
        buttons->AttachFinger(own_, nullptr, p + 16);
        buttons->SetShowCursor(true);
        buttons->SetFingerAlpha(128);
        buttons->SetButtonMasks(0, 0, kUiLineStepBack, kUiLineStepOn);
        buttons->callback = OnButtonGroup;
        // The screen's handle is passed instead of a pointer; OnListGroup gets the same value and
        // looks the screen up again.
        buttons->callbackUser = own_;
        ctrl->SetGroup(kButtonGroup, buttons);
        ctrl->SelectGroup(kButtonGroup, 0);
    }
    ctrl->SetGroup(7, UiNewTapPassiveButton(own_, taps_[0], 0x2));
    ctrl->SetGroup(3, UiNewTapPassiveButton(own_, taps_[4], 0x200));
    ctrl->SetGroup(4, UiNewTapPassiveButton(own_, taps_[5], 0x100));
}

// Needs the list panel from Init and does nothing without it. Decisions made in the list group
// come back through OnListGroup.
void cUiFlbFieldMenuEqu::SetUpList(int visibleRows, int visibleColumns, int rows, int columns) {
    if (list_ == nullptr) return;
    list_->SetUpList(this, listHandle_,
                     UiFieldMenuListSetup(own_, "COMMON_Common_Equ_Ins0000", visibleRows, visibleColumns, rows, columns));
    UiFieldMenuListGroup(list_, columns, OnListGroup, own_, kListGroup);
}

void cUiFlbFieldMenuEqu::SelectButton(int button) {
    // An invalid number leaves the present picture as it is, since the test precedes the hiding.
    if (button < 0 || button >= 3) return;
    for (const char* picture : kActivePictures) HideInstance(picture);
    ShowInstance(kActivePictures[button]);
}

bool cUiFlbFieldMenuEqu::IsTapEnabled(int index) const {
    // The range test guards the array access. The base class is named explicitly because its
    // function takes a tap id, while this one takes an index and hides it.
    return index >= 0 && index < kTaps && taps_[index] >= 0 && cUiFlbTapBase::IsTapEnabled(taps_[index]);
}

void cUiFlbFieldMenuEqu::SetMode(int mode) {
    mode_ = mode;
    // Other modes are recorded but leave the panel, picture and sounds of the previous mode in
    // place; Inert refuses taps in mode 1 only.
    if (mode != 0 && mode != 1) return;
    if (charaInfo_ != nullptr) charaInfo_->SetRestricted(mode);
    if (mode == 1) {
        ShowInstance("IMG_Btn_024_Off_Ins0000");
        SetTapSounds(taps_[kOptimumIndex], 358, 358, 356);
    } else {
        HideInstance("IMG_Btn_024_Off_Ins0000");
        SetTapSounds(taps_[kOptimumIndex], 356, 358, 356);
    }
}

void cUiFlbFieldMenuEqu::Release() {
    if (list_ != nullptr) list_->RemoveAllItems();
    if (charaInfo_ != nullptr) charaInfo_->RemoveTaps();
    UiFieldMenuRemoveTaps(own_, taps_, kTaps);
}

void cUiFlbFieldMenuEqu::OnTapDown(int id) {
    const int index = IndexOf(id);
    // Only the back tap and the arrows get the base class's handling; the three command buttons go
    // to the listener alone.
    if (index == 0 || index == 4 || index == 5) cUiFlbTapBase::OnTapDown(id);
    if (!Inert(index) && listener != nullptr) listener->OnTapDown(index);
}

void cUiFlbFieldMenuEqu::OnTapUp(int id) {
    const int index = IndexOf(id);
    if (index == 0 || index == 4 || index == 5) cUiFlbTapBase::OnTapUp(id);
    if (!Inert(index) && listener != nullptr) listener->OnTapUp(index);
}

void cUiFlbFieldMenuEqu::OnTapDecide(int id) {
    const int index = IndexOf(id);
    if (Inert(index)) return;
    if (listener != nullptr) listener->OnTapDecide(index);
    // The listener acts on the decision before the flash of buttons 2 and 3 starts. An inert
    // optimum button has already returned above, so it causes no flash.
    if ((index == 2 || index == 3) && charaInfo_ != nullptr) charaInfo_->PlayFlash();
}

void cUiFlbFieldMenuEqu::PlacePressed(int place) {
    // Places share the listener with the taps but are numbered from 7, so they can't collide with
    // 0-5: place 3 arrives as 10, and a place outside 1-5 as 7.
    if (listener != nullptr) listener->OnTapDown(PlaceIndex(place));
}
void cUiFlbFieldMenuEqu::PlaceReleased(int place) {
    if (listener != nullptr) listener->OnTapUp(PlaceIndex(place));
}
void cUiFlbFieldMenuEqu::PlaceDecided(int place) {
    if (listener != nullptr) listener->OnTapDecide(PlaceIndex(place));
}
void cUiFlbFieldMenuEqu::FlashFinished() {
    if (list_ != nullptr) list_->ShowCursor();
}

// The pad cursor only points at a button; a decide presses it as a finger would.
bool cUiFlbFieldMenuEqu::OnButtonGroup(int32_t, int code, int, int screen, int tapId) {
    if (code == 0) {
        if (UiTapSoundMute == 0) SndPlaySoundById(356);
        return true;
    }
    if (code == 1) return true;
    if (code == 2) {
        // The previous mute value is put back instead of 0, so a mute already in force outlasts
        // the simulated press.
        const uint8_t mute = UiGetTapSoundMute();
        UiSetTapSoundMute(1);
        if (cUiMgr* mgr = UiGetMgr()) mgr->FocusTap(screen, tapId);
        UiSetTapSoundMute(mute);
    }
    return false;
}

bool cUiFlbFieldMenuEqu::OnListGroup(int32_t user, int code, int, int, int) {
    if (code != 2) return false;
    // A handle that yields no screen of this type is ignored, as is a listener that is not a
    // cEquipMenu; the decision still counts as handled.
    auto* self = dynamic_cast<cUiFlbFieldMenuEqu*>(UiGetScreen(user));
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (self != nullptr && ctrl != nullptr)
        if (auto* menu = dynamic_cast<cEquipMenu*>(self->listener)) menu->DecideCandidate(ctrl->GetGroupCursor(kListGroup));
    return true;
}
