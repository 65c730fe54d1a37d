/*
 * Builds the rename frame: Init creates the background and two button effects, adds three taps and
 * puts them into two finger tap groups. GetTapId and RemoveTaps work on the ids it stores, so Init
 * has to run first. The factories at the end only construct their screens.
 */
#include "screens/input_screens.h"

#include "screens/common_chara_select.h"
#include "screens/screen_factories.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kHelpLabelIndex = 5906;

// Collects count taps of one screen into a new group, beginning at the id that taps points to, and
// attaches the finger at the given priority.
cTapGroupFinger* FingerGroup(int own, const int32_t* taps, int count, uint32_t priority) {
    cTapGroupFinger* group = UiNewTapGroupFinger(1, 1);
    for (int i = 0; i < count; ++i) group->AddEntry(own, taps[i]);
    group->AttachFinger(own, nullptr, priority);
    return group;
}

}  // namespace

void cUiFlbInput::Init(int own) {
    ownHandle = own;
    // The background goes one priority below the screen and the button effects one above it.
    background = UiCreateScreen(UiGetBackgroundScreenId(), own, "COMMON_Common_Bg_Ins0000", priority - 1);
    defaultEffect = UiCreateScreen(kEffectScreenId, own, "COMMON_Common_anime_Btn_010_On_Ins0000", priority + 1);
    okEffect = UiCreateScreen(kEffectScreenId, own, "COMMON_Common_anime_Btn_010_On_Ins0001", priority + 1);
    UiHideScreen(defaultEffect);
    UiHideScreen(okEffect);
    taps[1] = UiAddTapEx(own, 2, "TAP_Ins0000", defaultEffect, -1, -1, nullptr, 0);
    taps[2] = UiAddTapEx(own, 2, "TAP_Ins0002", okEffect, -1, -1, nullptr, 0);
    taps[3] = UiAddTapEx(own, 2, "TAP_Ins0003", -1, -1, -1, nullptr, 0);

    ShowInstance("NULL_FACE_L_Ins0000");
    ShowInstance("MES_LT_hcamp_str_table816_Ins0000");
    HideInstance("IMG_Ico_Back_00_Ins0000");
    HideInstance("IMG_Btn_025_Df_Ins0000");
    if (const char* help = UiMesLabelByIndex(kHelpLabelIndex)) SetInstanceLabel("MES_LC_hcamp_str_table763_Ins0000", help);
    SetInstanceTextColour("MES_LC_hcamp_str_table763_Ins0000", kUiLabelColour);
    UiEnableTap(own, taps[1]);
    ShowInstance("IMG_Win_Input_Common_00_Ins0000");

    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Without a group controller the taps exist but join no group.
    if (ctrl == nullptr) return;
    ctrl->SetGroupEnabled(7, false);
    // Starting at taps[1] with a count of 2 takes indexes 1 and 2; the name field gets group 1 to
    // itself.
    ctrl->SetGroup(0, FingerGroup(own, &taps[1], 2, priority + 513));
    cTapGroupFinger* field = FingerGroup(own, &taps[3], 1, priority + 1);
    field->SetButtonMasks(0, 0, 0, 0);
    ctrl->SetGroup(1, field);
}

void cUiFlbInput::SetFace(cBaseTexture* picture) { SetInstanceImage("NULL_FACE_L_Ins0000", picture); }

int cUiFlbInput::GetTapId(int index) const { return index >= 1 && index < kTaps ? taps[index] : -1; }

void cUiFlbInput::RemoveTaps() {
    for (int i = 1; i < kTaps; ++i) {
        if (taps[i] >= 0) UiRemoveTap(ownHandle, taps[i]);
        // With the id back at -1, a second call skips the removal.
        taps[i] = -1;
    }
}

cUiFlbBase* UiNewInput() { return new cUiFlbInput(); }
cUiFlbBase* UiNewPartyEdit() { return new cUiFlbPartyEdit(); }
cUiFlbBase* UiNewDebugEditorBg() { return new cUiFlbDebugEditorBg(); }
