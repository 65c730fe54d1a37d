// The sword technique selection (one button per learned technique, a tap to point, a
// second to choose) and the charge gauge beside a character's row.
#include "battle_ui/parts/battle_sword.h"

#include <string>

#include "store/param_record.h"
#include "render/picture.h"
#include "store/buttons.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// The row, priority and group values are handed to the screen and tap group calls below. The gauge
// row and its effect row serve both charge layouts; only their parent screen differs.
constexpr int kSelectRow = 133;
constexpr int kChargeRow = 134;
constexpr int kGaugeRow = 135;
constexpr int kGaugeEffectRow = 136;
constexpr int kButtonEffectRow = 199;
constexpr uint32_t kSelectPriority = 0x800410;
constexpr uint32_t kEffectPriority = 0x800420;
constexpr int kSelectGroup = 9;
constexpr int kMirroredLayout = 2;
// The techniques stand in a row: left and right walk it.
constexpr uint32_t kKeyPrevious = kButtonLeft;
constexpr uint32_t kKeyNext = kButtonRight;
// One charge level lasts this many Step calls. With maximumLevel 2 the gauge in the new layout
// spans 2 * 180 + 180 = 540 frames.
constexpr int kFramesPerLevel = 180;
constexpr int kTapStyleButton = 2;

// Indexed by technique, not by screen position. This set marks the buttons of the unmirrored row,
// kIconsB those of the mirrored one, and each also anchors its button's highlight effect.
const char* const kIconsA[8] = {"IMG_Ico_Vorar_Kiba_00_Ins0000", "IMG_Ico_Vorar_Sora_00_Ins0001",
                                "IMG_Ico_Vorar_Tora_00_Ins0002", "IMG_Ico_Vorar_Mai_00_Ins0003",
                                "IMG_Ico_Vorar_Ryu_00_Ins0004",  "IMG_Ico_Vorar_Tsuki_00_Ins0005",
                                "IMG_Ico_Vorar_Retsu_00_Ins0006", "IMG_Ico_Vorar_Dan_00_Ins0007"};
const char* const kIconsB[8] = {"IMG_Ico_Vorar_Kiba_00_Ins0010", "IMG_Ico_Vorar_Sora_00_Ins0011",
                                "IMG_Ico_Vorar_Tora_00_Ins0012", "IMG_Ico_Vorar_Mai_00_Ins0013",
                                "IMG_Ico_Vorar_Ryu_00_Ins0014",  "IMG_Ico_Vorar_Tsuki_00_Ins0015",
                                "IMG_Ico_Vorar_Retsu_00_Ins0016", "IMG_Ico_Vorar_Dan_00_Ins0017"};
// Indexed by levelsShown. There are seven icons, so UpdateLevel checks for less than 7 before each
// access.
const char* const kLevelIcons[7] = {"IMG_Ico_Vorar_Sora_00_Ins0000", "IMG_Ico_Vorar_Tora_00_Ins0001",
                                    "IMG_Ico_Vorar_Mai_00_Ins0002",  "IMG_Ico_Vorar_Ryu_00_Ins0003",
                                    "IMG_Ico_Vorar_Tsuki_00_Ins0004", "IMG_Ico_Vorar_Retsu_00_Ins0005",
                                    "IMG_Ico_Vorar_Dan_00_Ins0006"};
constexpr const char* kSilver = "NULL_IMG_Ico_Vorar_Silver_00_Ins0000";
constexpr const char* kGold = "NULL_IMG_Ico_Vorar_Gold_00_Ins0000";
constexpr const char* kGaugeBase = "IMG_Ico_BattleGauge_Base_00_Ins0000";
constexpr const char* kGaugeGray = "IMG_Ico_BattleGauge_Gray_00_Ins0000";
constexpr const char* kGaugeYellow = "IMG_Ico_BattleGauge_Yellow_00_Ins0000";
constexpr const char* kGaugeTrans = "IMG_Ico_BattleGauge_Trans_00_Ins0000";
constexpr const char* kGaugeAnchor = "COMMON_Common_anime_Buttlegage_Ins0000";
constexpr const char* kGaugeEffectAnchor = "COMMON_Common_anime_BattleGauge_On_Ins0000";

// Read live at each call. Build places the taps by it and PositionOf maps them back by it, so the
// option has to stay the same from Build until the choice.
int CommandLayout() { return cMobileAdditionalParam::GetInstance()->Options().GetCommandLayout(); }

std::string Numbered(const char* stem, int n) { return stem + std::to_string(n); }

// Handle -1 stands for a screen that was not created and gives null, so the helpers and pause
// loops can be run over unfilled handles.
cUiFlbBase* ScreenOf(int handle) { return handle != -1 ? UiGetScreen(handle) : nullptr; }

void SetShown(int handle, bool shown) {
    if (cUiFlbBase* s = ScreenOf(handle)) shown ? s->Show() : s->Hide();
}

}  // namespace

// ---- selection ----------------------------------------------------------------------------

int cUiFlbBattleMotalSwordSelect::PositionOf(int technique) {
    // The mapping is its own inverse, so it turns a technique into a position and a position back
    // into a technique. Mirrored, technique 2 sits at position 5, and position 5 gives 7 - 5 = 2.
    return CommandLayout() == kMirroredLayout ? 7 - technique : technique;
}

cUiFlbBattleMotalSwordSelect::~cUiFlbBattleMotalSwordSelect() { Destroy(); }

bool cUiFlbBattleMotalSwordSelect::Create(int parent, const char* anchor) {
    const int h = UiCreateScreen(kSelectRow, parent, anchor, kSelectPriority);
    // A screen of another type is treated as a failure: it is destroyed again, and screen and view
    // keep their old values.
    auto* s = h > 0 ? dynamic_cast<cBattleCommandUi*>(UiGetScreen(h)) : nullptr;
    if (s == nullptr) {
        if (h > 0) UiDestroyScreen(h);
        return false;
    }
    screen = h;
    view = s;
    // The screen starts hidden and without input; Open reverses both. Its listener is a member of
    // this object, so the object has to stay in place while the screen exists.
    s->DisableInputOnce();
    s->Hide();
    s->listener = &controller;
    return true;
}

void cUiFlbBattleMotalSwordSelect::SetUp(int s, int n, int c) {
    slot = s;
    // A count of -1 becomes 0xFF in the byte, which Build reads as no learned technique.
    count = static_cast<uint8_t>(n);
    // The remembered technique comes from a saved option byte: one past the learned ones
    // would point at a button that is not there.
    cursor = c < 0 || c >= n ? 0 : c;
}

void cUiFlbBattleMotalSwordSelect::ClearButtons() {
    for (int i = 0; i < 8; ++i) {
        // Removing a tap needs the screen it belongs to, so this has to run before the screen
        // handle is cleared. The handles go back to -1, which makes repeated calls harmless.
        if (taps[i] != -1 && screen != -1) UiRemoveTap(screen, taps[i]);
        if (effects[i] != -1) UiDestroyScreen(effects[i]);
        taps[i] = -1;
        effects[i] = -1;
    }
}

void cUiFlbBattleMotalSwordSelect::Build() {
    cBattleCommandUi* s = view;
    const int layout = CommandLayout();
    const bool mirrored = layout == kMirroredLayout;
    // Build runs at every Open, so the previous taps and effects go first; otherwise they would
    // pile up on the same screen.
    ClearButtons();
    for (int n = 0; n < 4; ++n) {
        const std::string frame = "IMG_Win_Battle_SpecialSkill_0" + std::to_string(n) + "_Ins0000";
        if (n == slot && layout == 0) s->ShowInstance(frame.c_str());
        else s->HideInstance(frame.c_str());
    }
    for (int i = 0; i < 8; ++i) {
        s->HideInstance(kIconsA[i]);
        s->HideInstance(kIconsB[i]);
    }
    cTapGroupTable* table = UiNewTapGroupTable(8, 1);
    // Entries are added in technique order, which runs against the position order when mirrored,
    // so the two keys swap to keep moving in the direction pressed.
    if (mirrored) table->SetButtonMasks(0, 0, kKeyNext, kKeyPrevious);
    else table->SetButtonMasks(0, 0, kKeyPrevious, kKeyNext);
    // Limits the loop to the eight buttons: a count of 0xFF gives 0, and 12 would give 8.
    const int learned = count == 0xFF ? 0 : count > 8 ? 8 : count;
    for (int p = 0; p < learned; ++p) {
        // From here p is the technique and i its position. Icons and table entries go by p, while
        // taps and effects are stored by i, which is what the controller searches.
        const int i = mirrored ? 7 - p : p;
        s->ShowInstance(kIconsA[p]);
        s->ShowInstance(Numbered("IMG_Btn_023_Df_Ins000", p).c_str());
        const char* icon = mirrored ? kIconsB[p] : kIconsA[p];
        if (mirrored) {
            s->ShowInstance(kIconsB[p]);
            s->HideInstance(kIconsA[p]);
        } else {
            s->HideInstance(kIconsB[p]);
        }
        // The effect is created before its tap because the tap is given the effect's handle. A
        // failed creation is stored as -1, and the button then works without a highlight.
        const int effect = UiCreateScreen(kButtonEffectRow, screen, icon, kEffectPriority);
        effects[i] = effect > 0 ? effect : -1;
        SetShown(effects[i], p == cursor);
        taps[i] = UiAddTapEx(screen, kTapStyleButton, Numbered("TAP_Ins000", i).c_str(), effects[i], -1, -1, nullptr, 0);
        table->AddEntry(screen, taps[i]);
    }
    // The table is deleted here only when there is no tap group controller to receive it.
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->SetGroup(kSelectGroup, table);
    else delete table;
    for (int c = learned; c < 8; ++c) {
        const int x = mirrored ? 7 - c : c;
        s->HideInstance(kIconsA[x]);
        s->HideInstance(Numbered("IMG_Btn_023_Df_Ins000", x).c_str());
        s->HideInstance(Numbered("COMMON_Common_anime_Btn_023_On_Ins000", x).c_str());
    }
}

void cUiFlbBattleMotalSwordSelect::Open() {
    if (view == nullptr) return;
    view->EnableInputOnce();
    view->Show();
    Build();
    // Has to follow Build, which registers the group. Entries stand in technique order, so cursor
    // is passed without PositionOf.
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->SelectGroup(kSelectGroup, cursor);
    controller.waiting = 1;
    open = 1;
}

// Leaves cursor and the controller's waiting flag alone, so a decided technique can still be read
// through GetChoice after closing.
void cUiFlbBattleMotalSwordSelect::Close() {
    if (view != nullptr) {
        view->DisableInputOnce();
        view->Hide();
    }
    ClearButtons();
    open = 0;
}

// Answers -1 from Open until OnTapDecide clears waiting, then the technique counted from 0.
int cUiFlbBattleMotalSwordSelect::GetChoice() const { return controller.waiting ? -1 : cursor; }

void cUiFlbBattleMotalSwordSelect::SetPaused(bool on) {
    if (cUiFlbBase* s = ScreenOf(screen)) s->SetPaused(on);
    for (int32_t h : effects)
        if (cUiFlbBase* e = ScreenOf(h)) e->SetPaused(on);
}

void cUiFlbBattleMotalSwordSelect::Destroy() {
    // The buttons go while the screen handle is still valid, since ClearButtons skips tap removal
    // once it is -1.
    ClearButtons();
    if (screen != -1) UiDestroyScreen(screen);
    screen = -1;
    view = nullptr;
}

void cUiFlbBattleMotalSwordSelect::cController::OnTapDown(int id) {
    for (int i = 0; i < 8; ++i) {
        // Unused positions hold -1 and are skipped, so an id of -1 cannot match one of them.
        if (owner->taps[i] == -1 || owner->taps[i] != id) continue;
        // Pointing lights this position alone and moves the cursor; waiting stays set, so
        // GetChoice still answers -1.
        for (int k = 0; k < 8; ++k) SetShown(owner->effects[k], k == i);
        owner->cursor = PositionOf(i);
        return;
    }
}

// Sets the cursor itself, so the result follows the decided button whatever was pointed at before.
// Answers 1 for one of its own taps and 0 for an unknown id.
int cUiFlbBattleMotalSwordSelect::cController::OnTapDecide(int id) {
    for (int i = 0; i < 8; ++i) {
        if (owner->taps[i] == -1 || owner->taps[i] != id) continue;
        owner->cursor = PositionOf(i);
        waiting = 0;
        return 1;
    }
    return 0;
}

// ---- charge -------------------------------------------------------------------------------

cUiFlbBattleMotalSwordWait::~cUiFlbBattleMotalSwordWait() {
    // The screens are destroyed before the textures, because the charge screen's instances were
    // given those textures.
    Close();
    delete silver;
    delete gold;
}

bool cUiFlbBattleMotalSwordWait::Open(int parent, const char* anchor) {
    // The old layout hangs gauge and effect under a charge screen; the new one makes the gauge
    // itself the parent. The other methods branch on newLayout too, so it must be set before Open
    // and kept until Close.
    if (!newLayout) {
        const int charge = UiCreateScreen(kChargeRow, parent, anchor, kSelectPriority);
        if (charge <= 0) return false;
        chargeScreen = charge;
        silver = GfxLoadPng("Graphic/Ui/Vorar/Ico_Vorar_Silver_00.png");
        gold = GfxLoadPng("Graphic/Ui/Vorar/Ico_Vorar_Gold_00.png");
        UiSetInstanceTexture(charge, kSilver, silver);
        UiSetInstanceTexture(charge, kGold, gold);
        const int gauge = UiCreateScreen(kGaugeRow, charge, kGaugeAnchor, kSelectPriority);
        gaugeScreen = gauge > 0 ? gauge : -1;
        const int effect = UiCreateScreen(kGaugeEffectRow, charge, kGaugeEffectAnchor, kEffectPriority);
        effectScreen = effect > 0 ? effect : -1;
        SetShown(chargeScreen, false);
        UiDisableScreenInput(chargeScreen);
    } else {
        const int gauge = UiCreateScreen(kGaugeRow, parent, anchor, kSelectPriority);
        if (gauge <= 0) return false;
        gaugeScreen = gauge;
        const int effect = UiCreateScreen(kGaugeEffectRow, gauge, kGaugeEffectAnchor, kEffectPriority);
        effectScreen = effect > 0 ? effect : -1;
        SetShown(effectScreen, false);
    }
    // The gauge is required, the effect is not. If the gauge fails in the old layout, the charge
    // screen remains and Close releases it.
    return gaugeScreen != -1;
}

void cUiFlbBattleMotalSwordWait::SetUp(int s, int technique) {
    slot = s;
    // Technique counts from 1 here: 1 gives maximumLevel 0, a charge of a single level, and 3
    // gives maximumLevel 2.
    maximumLevel = static_cast<uint8_t>(technique - 1);
    Reset();
}

void cUiFlbBattleMotalSwordWait::Reset() {
    levelsShown = 0;
    cUiFlbBase* gauge = ScreenOf(gaugeScreen);
    if (newLayout) {
        if (gauge != nullptr) {
            gauge->HideInstance(kGaugeTrans);
            gauge->HideInstance(kGaugeGray);
            gauge->ShowInstance(kGaugeYellow);
            gauge->ShowInstance(kGaugeBase);
        }
        return;
    }
    if (cUiFlbBase* charge = ScreenOf(chargeScreen)) {
        charge->HideInstance(kSilver);
        charge->HideInstance(kGold);
        // With maximumLevel 0 the first level is already the last, so gold shows at once;
        // UpdateLevel would never make the swap.
        charge->ShowInstance(maximumLevel == 0 ? kGold : kSilver);
        for (const char* icon : kLevelIcons) charge->HideInstance(icon);
        charge->ShowInstance(kLevelIcons[0]);
        charge->HideInstance(kGaugeAnchor);
    }
    if (gauge != nullptr) {
        for (const char* part : {kGaugeBase, kGaugeGray, kGaugeYellow, kGaugeTrans}) gauge->HideInstance(part);
        gauge->ShowInstance(kGaugeBase);
        gauge->ShowInstance(kGaugeGray);
    }
}

void cUiFlbBattleMotalSwordWait::Start() {
    const int shown = newLayout ? gaugeScreen : chargeScreen;
    SetShown(shown, true);
    UiEnableScreenInput(shown);
    SetShown(effectScreen, false);
    Reset();
    frames = 0;
    active = 1;
}

int cUiFlbBattleMotalSwordWait::Step() {
    // The counter stops one past ChargeFrames(), and that extra frame marks the charge as run out.
    if (frames <= ChargeFrames()) frames += 1;
    if (frames <= ChargeFrames()) {
        Update();
        return 1;
    }
    // After the frames run out, Step keeps answering 1 until the effect reaches its last frame.
    // Without an effect screen it answers 0 right away.
    const cUiFlbBase* effect = ScreenOf(effectScreen);
    if (effect == nullptr || effect->GetCurrentFrame() >= effect->GetFrameCount() - 1) return 0;
    Update();
    return 1;
}

void cUiFlbBattleMotalSwordWait::Update() {
    // The gauge is drawn before the level rises. At frame 180 it still counts from level 0 and
    // shows full; frame 181 then starts the next level at 0.
    UpdateGauge();
    UpdateLevel();
}

void cUiFlbBattleMotalSwordWait::UpdateGauge() {
    cUiFlbBase* gauge = ScreenOf(gaugeScreen);
    int a = 0;
    if (newLayout) {
        // One sweep covers all levels. With maximumLevel 2, frame 270 gives 270 / 540 * 99 = 49.5,
        // cut to 49; only frame 540 reaches 99 and shows the effect.
        a = static_cast<int>(frames / static_cast<double>(maximumLevel * kFramesPerLevel + kFramesPerLevel) * 99.0);
        if (a > 98) {
            SetShown(effectScreen, true);
            a = 99;
        }
    } else {
        // The gauge refills for each level. Frame 176 of a level gives 97 and stays gray; frame
        // 177 gives 98, which turns it yellow and jumps to 99.
        a = (frames - levelsShown * kFramesPerLevel) * 100 / kFramesPerLevel;
        if (gauge != nullptr) {
            if (a < 98) {
                gauge->ShowInstance(kGaugeGray);
                gauge->HideInstance(kGaugeYellow);
            } else {
                gauge->HideInstance(kGaugeGray);
                gauge->ShowInstance(kGaugeYellow);
            }
        }
        if (a >= 98) {
            // Only the last level starts the effect; with maximumLevel 2 that is from frame 360 +
            // 177 = 537.
            if (levelsShown == maximumLevel) SetShown(effectScreen, true);
            a = 99;
        }
    }
    if (gauge != nullptr) gauge->GotoAndStop(a);
}

void cUiFlbBattleMotalSwordWait::UpdateLevel() {
    // Rises by at most one level per call, which suffices because Step adds one frame at a time.
    // Stopping at maximumLevel also keeps the old gauge full afterwards instead of starting
    // another level.
    if (levelsShown == frames / kFramesPerLevel || levelsShown == maximumLevel) return;
    cUiFlbBase* charge = newLayout ? nullptr : ScreenOf(chargeScreen);
    if (charge != nullptr && levelsShown < 7) charge->HideInstance(kLevelIcons[levelsShown]);
    levelsShown += 1;
    if (charge != nullptr && levelsShown < 7) charge->ShowInstance(kLevelIcons[levelsShown]);
    if (charge != nullptr && levelsShown == maximumLevel) {
        charge->HideInstance(kSilver);
        charge->ShowInstance(kGold);
    }
}

void cUiFlbBattleMotalSwordWait::Close() {
    SetShown(chargeScreen, false);
    SetShown(effectScreen, false);
    // The gauge and its effect lie under the charge screen (old layout) or under the gauge.
    const int top = chargeScreen != -1 ? chargeScreen : gaugeScreen;
    if (top != -1) UiDestroyScreen(top);
    // Cleared handles make a second Close, such as the destructor's, do nothing.
    chargeScreen = gaugeScreen = effectScreen = -1;
    active = 0;
}

void cUiFlbBattleMotalSwordWait::SetPaused(bool on) {
    for (int32_t h : {chargeScreen, gaugeScreen, effectScreen})
        if (cUiFlbBase* s = ScreenOf(h)) s->SetPaused(on);
}
