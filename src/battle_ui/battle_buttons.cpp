// The buttons in the lower corners of the battle screen: auto-battle (left, alternating
// with return), escape (right, alternating with select-all), and the palette-back button.
// Each is a button screen with one tap and a focus-effect screen shown while it is
// pressed, reachable by its key through a passive button of its own tap group.
#include <cmath>

#include "battle_ui/battle_command.h"
#include "battle_ui/battle_cmd.h"
#include "battle_ui/parts/battle_views.h"
#include "store/buttons.h"
#include "store/display.h"
#include "store/param_record.h"
#include "ui/tap_group.h"

namespace {

constexpr const char* kAnchor013 = "COMMON_Common_anime_Btn_013_On_Ins0000";
constexpr const char* kAnchor006 = "COMMON_Common_anime_Btn_006_On_Ins0000";
constexpr const char* kAnchor000 = "COMMON_Common_anime_Btn_000_On_Ins0000";
constexpr const char* kAutoOn = "NULL_IMG_Ico_BattleCom_Auto_01_Ins0000";
constexpr const char* kAutoOff = "IMG_Ico_BattleCom_Auto_00_Ins0000";
constexpr const char* kEscapeOn = "NULL_IMG_Ico_BattleCom_Escape_01_Ins0000";
constexpr const char* kEscapeOff = "IMG_Ico_BattleCom_Escape_00_Ins0000";
constexpr const char* kOneTarget = "IMG_Ico_All_00_Ins0000";
constexpr const char* kAllTargets = "IMG_Ico_All_01_Ins0000";
constexpr const char* kGreyCover = "IMG_Btn_000_Off_Ins0000";
constexpr int kSoundDecide = 356;
constexpr int kSoundRefused = 358;

constexpr BCmdButtonLayout kAutoLayout{118, 0x800400, 125, 0x800410, kAnchor013, 4, 8};
constexpr BCmdButtonLayout kEscapeLayout{119, 0x800400, 124, 0x800410, kAnchor013, 3, 256};
constexpr BCmdButtonLayout kReturnLayout{118, 0x800480, 126, 0x800490, kAnchor013, 6, 8192};
constexpr BCmdButtonLayout kPaletteBackLayout{120, 0x800480, 121, 0x800490, kAnchor006, 7, 2};
constexpr BCmdButtonLayout kSelectAllLayout{119, 0x800400, 123, 0x800410, kAnchor000, 15, 768, false};

void ShowInstance(cBattleCommandUi* s, const char* name) {
    s->IncludeInstance(name);
    s->ShowInstance(name);
}

void HideInstance(cBattleCommandUi* s, const char* name) {
    s->ExcludeInstance(name);
    s->HideInstance(name);
}

// Shows one of two icons and hides the other.
void ShowIconPair(cBattleCommandUi* s, const char* shown, const char* hidden) {
    if (s == nullptr) return;
    ShowInstance(s, shown);
    HideInstance(s, hidden);
}

// The focus effect at the press-effect anchor of the button screen.
void PlaceAtAnchor(cBattleCommandButton& b, const char* anchor) {
    cBattleCommandUi* focus = b.view->focus.Screen();
    cBattleCommandUi* button = b.view->Screen();
    int x = 0, y = 0;
    if (focus != nullptr && button != nullptr && button->GetInstancePos(anchor, &x, &y)) focus->SetPosition(x, y);
}

}  // namespace

// ---- the common button ---------------------------------------------------------------------

cBattleCommandButton::cBattleCommandButton(cBattleCommand* owner, const BCmdButtonLayout& layout)
    : cBattleClassAccessor<cBattleCommand>(owner), layout(layout), view(new cView(this)), control(new cControl(this)) {}

cBattleCommandButton::~cBattleCommandButton() {
    delete control;
    delete view;
}

void cBattleCommandButton::SetGroupEnabled(bool enabled) const {
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->SetGroupEnabled(layout.group, enabled);
}

void cBattleCommandButton::SetActive(bool on) {
    active = on ? 1 : 0;
    SetGroupEnabled(on);
    if (on) view->Open();
    else view->Close();
}

void cBattleCommandButton::ShowIcon(bool) {}

// A pause turns every button's input off; a button that can still be used gets it back at
// the next per-frame pass, as the corner buttons do.
void BCmdUpdateBackButton(cBattleCommandButton& b) {
    if (b.active && !b.view->IsShownWithInput()) b.view->Open();
}

bool cBattleCommandButton::cView::Create() {
    cBattleCommandButton& b = *owner;
    const BCmdButtonLayout& l = b.layout;
    const bool hasFocus = focus.CreateScreen(l.focusRow, -1, nullptr, l.focusPriority);
    if (!CreateScreen(l.buttonRow, -1, nullptr, l.buttonPriority)) return hasFocus;
    cBattleCommandUi* s = Screen();
    s->Update();
    s->Close();
    b.PlaceFocus();
    if (cBattleCommandUi* f = focus.Screen()) {
        f->Update();
        f->Close();
    }
    const int effect = l.pressEffect ? focus.handle : -1;
    tapId = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effect, -1, l.anchor, -1, nullptr, 0);
    UiSetTapPriority(handle, tapId, l.buttonPriority);
    s->listener = &b.control->tapEvent;
    b.HideOtherInstances();
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) {
        g->SetGroup(l.group, UiNewTapPassiveButton(handle, tapId, l.keyMask));
        g->SetGroupEnabled(l.group, false);
    }
    return true;
}

void cBattleCommandButton::Press(int id) {
    if (!ReleasesWhilePaused() || !BCmdIsPaused()) return;
    if (cBattleCommandUi* s = view->Screen()) s->OnTapUp(id);
}

void cBattleCommandButton::cControl::cTapEvent::OnTapDown(int id) { owner->owner->Press(id); }

void cBattleCommandButton::cControl::cTapEvent::OnTapUp(int) { owner->owner->Release(); }

int cBattleCommandButton::cControl::cTapEvent::OnTapDecide(int) {
    cBattleCommandButton& b = *owner->owner;
    // A press released because the battle is paused decides nothing.
    if (b.ReleasesWhilePaused() && BCmdIsPaused()) return 0;
    b.Decide();
    return 0;
}

void BCmdUpdateCornerButton(cBattleCommandButton& b) {
    // While paused the buttons stay as the pause left them. The pause icon keeps the tap
    // groups as they were before the pause: a group switched on again meanwhile (one that
    // an open sub-window had switched off) would be kept on and come back with the resume.
    if (BCmdIsPaused()) return;
    const bool blocked = BCmdIsCornerBlocked() && !BCmdManagerGet()->cornerOverride;
    const bool shown = b.view->IsShownWithInput();
    if (blocked || !b.available) {
        if (shown) {
            b.SetGroupEnabled(false);
            b.view->Close();
        }
    } else if (!shown) {
        b.SetGroupEnabled(true);
        b.view->Open();
    }
}

// ---- auto ----------------------------------------------------------------------------------

cBattleCommand::cButtonAuto::cButtonAuto(cBattleCommand* owner) : cBattleCommandButton(owner, kAutoLayout) { available = 1; }

void cBattleCommand::cButtonAuto::ShowIcon(bool isOn) {
    if (isOn) ShowIconPair(view->Screen(), kAutoOn, kAutoOff);
    else ShowIconPair(view->Screen(), kAutoOff, kAutoOn);
}

void cBattleCommand::cButtonAuto::Decide() {
    on = !on;
    ShowIcon(on);
    cMobileAdditionalParam::GetInstance()->Options().SetAutoBattle(on != 0);
    if (on) {
        if (owner->newLayout) owner->PruneReadyQueue();
        owner->CancelAll();
    }
    owner->CloseCommandButtonFocus();
}

void cBattleCommand::cButtonAuto::HideOtherInstances() {
    if (cBattleCommandUi* s = view->Screen()) HideInstance(s, "IMG_Ico_BattleCom_Back_00_Ins0000");
    ShowIcon(false);
}

void cBattleCommand::cButtonAuto::PlaceFocus() { PlaceAtAnchor(*this, kAnchor013); }

// ---- escape --------------------------------------------------------------------------------

cBattleCommand::cButtonEscape::cButtonEscape(cBattleCommand* owner) : cBattleCommandButton(owner, kEscapeLayout) {}

void cBattleCommand::cButtonEscape::ShowIcon(bool isOn) {
    if (isOn) ShowIconPair(view->Screen(), kEscapeOn, kEscapeOff);
    else ShowIconPair(view->Screen(), kEscapeOff, kEscapeOn);
}

void cBattleCommand::cButtonEscape::Toggle() {
    on = !on;
    ShowIcon(on);
}

void cBattleCommand::cButtonEscape::Decide() { Toggle(); }

void cBattleCommand::cButtonEscape::HideOtherInstances() {
    cBattleCommandUi* s = view->Screen();
    if (s == nullptr) return;
    for (const char* name : {"IMG_Btn_000_Df_Ins0000", "IMG_Ico_All_00_Ins0000", "IMG_Ico_All_01_Ins0000",
                             "COMMON_Common_anime_Btn_000_On_Ins0000", "IMG_Btn_000_Off_Ins0000"})
        HideInstance(s, name);
}

// The escape button and its focus effect are moved by the part of the drawn view that
// reaches past the layout's 480 x 320 screen, so that they stay in its lower right corner.
// The view is letterboxed to the screen's proportions, so nothing reaches past it and the
// button keeps the place its layout gives it at every window size.
void cBattleCommand::cButtonEscape::PlaceFocus() {
    int width = 0, height = 0;
    AppGetViewport(nullptr, nullptr, &width, &height);
    const float scaleX = AppGetViewScaleX(), scaleY = AppGetViewScaleY();
    const int dx = scaleX > 0.0f ? static_cast<int>(std::lround(width / scaleX)) - kAppVirtualWidth : 0;
    const int dy = scaleY > 0.0f ? static_cast<int>(std::lround(height / scaleY)) - kAppVirtualHeight : 0;
    if (cBattleCommandUi* focus = view->focus.Screen()) focus->SetPosition(dx, dy);
    if (cBattleCommandUi* button = view->Screen()) button->SetPosition(dx, dy);
}

// ---- return and palette back ---------------------------------------------------------------

cBattleCommand::cButtonReturn::cButtonReturn(cBattleCommand* owner) : cBattleCommandButton(owner, kReturnLayout) {}

void cBattleCommand::cButtonReturn::Decide() { owner->Back(); }

void cBattleCommand::cButtonReturn::HideOtherInstances() {
    cBattleCommandUi* s = view->Screen();
    if (s == nullptr) return;
    HideInstance(s, kAutoOff);
    HideInstance(s, kAutoOn);
}

cBattleCommand::cButtonCmdPltBack::cButtonCmdPltBack(cBattleCommand* owner) : cBattleCommandButton(owner, kPaletteBackLayout) {}

void cBattleCommand::cButtonCmdPltBack::Decide() { owner->Back(); }

void cBattleCommand::cButtonCmdPltBack::PlaceFocus() { PlaceAtAnchor(*this, kAnchor006); }

// ---- select-all ----------------------------------------------------------------------------

cBattleCommand::cButtonSelectAll::cButtonSelectAll(cBattleCommand* owner) : cBattleCommandButton(owner, kSelectAllLayout) {}

void cBattleCommand::cButtonSelectAll::ShowIcon(bool all) {
    mode = all ? 1 : 0;
    if (all) ShowIconPair(view->Screen(), kAllTargets, kOneTarget);
    else ShowIconPair(view->Screen(), kOneTarget, kAllTargets);
}

void cBattleCommand::cButtonSelectAll::ShowAllowed(bool allowed) {
    cBattleCommandUi* s = view->Screen();
    if (s == nullptr) return;
    ShowInstance(s, kOneTarget);
    HideInstance(s, kAllTargets);
    if (allowed) {
        view->EnableInput();
        s->EnableTap(view->tapId);
        HideInstance(s, kGreyCover);
    } else {
        view->DisableInput();
        s->DisableTap(view->tapId);
        ShowInstance(s, kGreyCover);
    }
    // Only the decide sound tells the two apart; release and reset keep theirs.
    if (const UiTapArea* area = s->FindTapArea(view->tapId))
        s->SetTapSounds(view->tapId, allowed ? kSoundDecide : kSoundRefused, area->sound2, area->sound3);
}

// The focus effect has no tap of its own: the press shows it over the button's anchor.
void cBattleCommand::cButtonSelectAll::Press(int) {
    if (BCmdIsPaused()) return;
    view->focus.Open();
    if (cBattleCommandUi* focus = view->focus.Screen()) focus->AnchorTo(view->Screen(), kAnchor000);
}

void cBattleCommand::cButtonSelectAll::Release() { CloseFocus(); }

void cBattleCommand::cButtonSelectAll::CloseFocus() { view->focus.Close(); }

void cBattleCommand::cButtonSelectAll::Decide() {
    CloseFocus();
    owner->model->selectTarget->SwitchScope();
}

void cBattleCommand::cButtonSelectAll::HideOtherInstances() {
    cBattleCommandUi* s = view->Screen();
    if (s == nullptr) return;
    for (const char* name : {"IMG_Btn_013_Df_Ins0000", kEscapeOff, kEscapeOn, kAnchor013, kGreyCover}) HideInstance(s, name);
    ShowIcon(false);
}
