// The pause icon and the pause screen. A decided tap only requests the flip; the next
// per-frame update opens or closes the pause screen and switches the command interface's
// tap groups off (remembering which were on) or back to what they were.
//
// No pointer reaches this program, so the pause screen's tap must have keys of its own:
// the icon's button group is moved onto the pause screen's tap for as long as it is up,
// where the pause buttons and the confirm button decide it (the resume) as a touch would,
// and goes back onto the icon with the resume.
#include "battle_ui/battle_pause_icon.h"

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "store/buttons.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kIconRow = 140;
constexpr int kPauseRow = 141;
constexpr int kEffectRow = 142;
constexpr uint32_t kIconPriority = 0x800410;
constexpr uint32_t kPausePriority = 0x800500;
constexpr uint32_t kTapPriority = 0x800400;
constexpr int kIconGroup = 5;
constexpr uint32_t kIconKeys = 0x4800;
constexpr uint32_t kPauseScreenKeys = kIconKeys | kButtonConfirm;
constexpr const char* kEffectAnchor = "COMMON_Common_anime_Btn_013_On_Ins0000";

int CreateClosed(int row, int parent, const char* anchor, uint32_t priority) {
    const int h = UiCreateScreen(row, parent, anchor, priority);
    auto* s = h > 0 ? dynamic_cast<cBattleCommandUi*>(UiGetScreen(h)) : nullptr;
    if (s == nullptr) {
        if (h > 0) UiDestroyScreen(h);
        return -1;
    }
    s->Close();
    return h;
}

}  // namespace

cUiFlbBattlePauseIcon::~cUiFlbBattlePauseIcon() {
    if (iconHandle != -1 && taps[0] != -1) UiRemoveTap(iconHandle, taps[0]);
    if (pauseHandle != -1 && taps[1] != -1) UiRemoveTap(pauseHandle, taps[1]);
    if (pauseHandle != -1) UiDestroyScreen(pauseHandle);
    if (effectHandle != -1) UiDestroyScreen(effectHandle);
    if (iconHandle != -1) UiDestroyScreen(iconHandle);
}

cBattleCommandUi* cUiFlbBattlePauseIcon::ScreenOf(int handle) const {
    return handle == -1 ? nullptr : dynamic_cast<cBattleCommandUi*>(UiGetScreen(handle));
}

bool cUiFlbBattlePauseIcon::Create(int parent, const char* anchor) {
    iconHandle = CreateClosed(kIconRow, parent, anchor, kIconPriority);
    if (iconHandle == -1) return false;
    pauseHandle = CreateClosed(kPauseRow, parent, anchor, kPausePriority);
    if (pauseHandle == -1) return false;
    effectHandle = CreateClosed(kEffectRow, iconHandle, kEffectAnchor, kPausePriority);
    if (effectHandle == -1) return false;
    ScreenOf(iconHandle)->listener = &controller;
    ScreenOf(pauseHandle)->listener = &pauseController;
    return true;
}

void cUiFlbBattlePauseIcon::Reset() {
    state = 0;
    if (cBattleCommandUi* e = ScreenOf(effectHandle)) e->Hide();
    if (tapsRegistered || iconHandle == -1 || pauseHandle == -1) {
        tapsRegistered = 1;
        return;
    }
    taps[0] = UiAddTapEx(iconHandle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effectHandle, -1, -1, nullptr, 0);
    UiSetTapPriority(iconHandle, taps[0], kTapPriority);
    taps[1] = UiAddTapEx(pauseHandle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", -1, -1, -1, nullptr, 0);
    UiSetTapPriority(pauseHandle, taps[1], kTapPriority);
    BindKeys(0);
    tapsRegistered = 1;
}

void cUiFlbBattlePauseIcon::BindKeys(int screen) {
    cTapGroupCtrl* g = UiGetTapGroupCtrl();
    if (g == nullptr || taps[screen] == -1) return;
    if (screen == 0) g->SetGroup(kIconGroup, UiNewTapPassiveButton(iconHandle, taps[0], kIconKeys));
    else g->SetGroup(kIconGroup, UiNewTapPassiveButton(pauseHandle, taps[1], kPauseScreenKeys));
}

void cUiFlbBattlePauseIcon::Show() {
    if (cBattleCommandUi* icon = ScreenOf(iconHandle)) icon->Open();
}

void cUiFlbBattlePauseIcon::RequestPause() {
    if (state == 0) request = 1;
}

bool cUiFlbBattlePauseIcon::IsIconShownWithInput() const {
    const cBattleCommandUi* s = ScreenOf(iconHandle);
    return s != nullptr && s->IsShownWithInput();
}

bool cUiFlbBattlePauseIcon::HitIcon(int x, int y) const {
    if (!IsIconShownWithInput() || taps[0] == -1) return false;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!UiGetTapBounds(iconHandle, taps[0], &left, &top, &right, &bottom)) return false;
    return x >= left && x < right && y >= top && y < bottom;
}

int cUiFlbBattlePauseIconController::OnTapDecide(int id) {
    holder->Decide(screen, id);
    return 0;
}

void cUiFlbBattlePauseIcon::Decide(int screen, int tapId) {
    const int live = state == 0 ? 0 : 1;
    if (screen != live || tapId != taps[live]) return;
    // The pause buttons press the icon through its tap group whether or not the icon is
    // up; like a touch, they count only while it takes input (not before the rounds, nor
    // under the tutorial).
    if (state == 0 && !IsIconShownWithInput()) return;
    if (state == 0) {
        request = 1;
        UiPauseScreens(1);
        BCmdSetPaused(1, 0);
        command->Pause();
        AppClearButtons(1);
    } else if (!BCmdIsResumeBlocked()) {
        request = 1;
        UiPauseScreens(0);
        BCmdSetPaused(0, 0);
        command->Resume();
    }
}

void cUiFlbBattlePauseIcon::Update() {
    if (!request) return;
    cTapGroupCtrl* g = UiGetTapGroupCtrl();
    cBattleCommandUi* icon = ScreenOf(iconHandle);
    cBattleCommandUi* pause = ScreenOf(pauseHandle);
    if (state == 0) {
        if (icon) icon->DisableInputOnce();
        if (pause) pause->Open();
        state = 1;
        for (size_t i = 0; i < kSavedGroups.size(); ++i) {
            savedGroups[i] = g != nullptr && g->IsGroupEnabled(kSavedGroups[i]) ? 1 : 0;
            if (g) g->SetGroupEnabled(kSavedGroups[i], false);
        }
        BindKeys(1);
    } else {
        if (icon) icon->EnableInputOnce();
        if (pause) pause->Close();
        state = 0;
        for (size_t i = 0; i < kSavedGroups.size(); ++i)
            if (g) g->SetGroupEnabled(kSavedGroups[i], savedGroups[i] != 0);
        BindKeys(0);
        AppClearButtons(0xFFFFFFFFu);
    }
    request = 0;
}
