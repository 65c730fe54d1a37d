// The battle tutorial page and the battle time display.
#include "battle_ui/parts/battle_tutorial.h"

#include "battle_ui/parts/battle_time.h"
#include "battle_ui/parts/screen_factories.h"
#include "bridges/ui_bridges.h"
#include "store/buttons.h"
#include "render/picture.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kEffectRow = 185;
constexpr uint32_t kEffectPriority = 0x800601;
constexpr uint32_t kTapPriority = 0x800100;
constexpr int kTutorialGroup = 16;
constexpr uint32_t kDirectionKeys = kButtonUp | kButtonDown | kButtonLeft | kButtonRight;
constexpr const char* kPictureNames[2] = {"NULL_IMG_Tutorial_Battle_00_Ins0000", "NULL_IMG_Tutorial_Battle_01_Ins0000"};
constexpr const char* kTextNames[2] = {"MES_LT_hcamp_str_table918_Ins0000", "MES_LT_hcamp_str_table919_Ins0000"};

// Index i of both arrays belongs to the same half of the page: Open pairs pictures[i] with
// kPictureNames[i] and messages[i] with kTextNames[i].
struct Variant {
    int pictures[2];
    int messages[2];
};
constexpr Variant kVariants[2] = {{{11, 12}, {6057, 6058}}, {{13, 14}, {6077, 6078}}};

constexpr const char* kTimeText = "MES_LC_num_time_Ins0000";

// Tap group 16's focus moves the finger without the tap's sound.
bool TutorialGroupEvent(int32_t, int code, int, int screen, int tapId) {
    cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return true;
    switch (code) {
    case 0: {
        // The earlier mute value is put back rather than cleared, so a mute that was already on
        // before this focus stays on.
        const uint8_t muted = UiTapSoundMute;
        UiTapSoundMute = 1;
        mgr->FocusTap(screen, tapId);
        UiTapSoundMute = muted;
        break;
    }
    case 1: mgr->UnfocusTap(screen, tapId); break;
    default: mgr->DecideTap(screen, tapId); break;
    }
    return true;
}

}  // namespace

// The group goes first because its only entry names this screen's tap; the tap area follows, then
// the pictures. A page that was never opened still has tap at -1 and null pictures, so those two
// steps do nothing.
cUiFlbBattleTutorial::~cUiFlbBattleTutorial() {
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->DeleteGroup(kTutorialGroup);
    if (tap != -1) RemoveTapArea(tap);
    for (cPng*& p : pictures) delete p, p = nullptr;
}

void cUiFlbBattleTutorial::Open(int variant) {
    // Every variant other than 0 takes the second row, so the index can't leave the table: variant
    // 5 shows pictures 13 and 14 with messages 6077 and 6078.
    const Variant& v = kVariants[variant == 0 ? 0 : 1];
    effect = UiCreateScreen(kEffectRow, screen, "COMMON_Common_anime_Btn_008_On_Ins0000", kEffectPriority);
    // Zero and negative results both count as failure and are stored as -1, the value the tap
    // below is given when there is no effect.
    if (effect > 0) UiHideScreen(effect);
    else effect = -1;
    tap = UiAddTapEx(screen, kUiTapButtonReleaseOnLeave, "TAP_Ins0000", effect, -1, -1, nullptr, 0);
    UiSetTapPriority(screen, tap, kTapPriority);
    for (int i = 0; i < 2; ++i) {
        const char* path = UiOtherPicturePath(v.pictures[i]);
        // The page owns these pictures until its destructor. A missing path leaves a null pointer,
        // and the instance is still given that null, shown and labelled.
        pictures[i] = path != nullptr ? GfxLoadPng(path) : nullptr;
        UiSetInstanceTexture(screen, kPictureNames[i], pictures[i]);
        ShowInstance(kPictureNames[i]);
        SetInstanceLabel(kTextNames[i], UiMesLabelByIndex(v.messages[i]));
    }
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) {
        cTapGroupTable* group = UiNewTapGroupTable(1, 0);
        group->AddEntry(screen, tap);
        group->callback = TutorialGroupEvent;
        g->SetGroup(kTutorialGroup, group);
        // In touch mode nothing is focused here; Update selects the group once a key is pressed.
        if (AppIsKeyInputMode()) g->SelectGroup(kTutorialGroup, 0);
    }
    open = 1;
}

void cUiFlbBattleTutorial::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    // Only the flag falls here. The tap, the group and the pictures stay until the page is
    // destroyed, so the owner can poll open and then delete the page.
    if (id == tap) open = 0;
}

void cUiFlbBattleTutorial::Update() {
    cUiFlbTapBase::Update();
    cTapGroupCtrl* g = UiGetTapGroupCtrl();
    if (g == nullptr) return;
    if (AppIsKeyInputMode()) {
        // The group is selected only while none is current, so a selection that already stands
        // isn't made again each frame.
        if (g->GetCurrentGroup() < 0) g->SelectGroup(kTutorialGroup, 0);
        return;
    }
    if (g->GetCurrentGroup() != -1) g->SetCurrentGroup(-1);
    // Every player here has keys: a direction brings the cursor onto the close button, and
    // the confirm takes that button at once, as it does in key mode.
    const ButtonState* keys = AppGetButtonState();
    const uint32_t pressed = keys != nullptr ? keys->pressed : 0;
    if ((pressed & (kDirectionKeys | kButtonConfirm)) == 0) return;
    // The mode has to change before the next Update: in touch mode that call would drop the group
    // selected here.
    AppSetKeyInputMode(1);
    g->SelectGroup(kTutorialGroup, 0);
    if ((pressed & kButtonConfirm) != 0) g->SetGroupReady(kTutorialGroup);
}

cUiFlbBattleTime::cUiFlbBattleTime() { ExcludeInstance(kTimeText); }

int32_t cUiFlbBattleTime::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t r = cUiFlbBase::LoadLayout(file, size, path);
    // The text is excluded again after the layout is loaded, unless mode is 1. A value that is
    // only kept, such as 5, therefore leaves a shown text alone until the next load, which hides
    // it.
    if (mode != 1) ExcludeInstance(kTimeText);
    return r;
}

void cUiFlbBattleTime::SetTimeVisible(int m) {
    mode = m;
    if (m == -1) {
        ExcludeInstance(kTimeText);
    } else if (m == 1) {
        IncludeInstance(kTimeText);
        // The countdown text is fetched only here, so a caller has to pass 1 again to show a newer
        // time.
        SetInstanceText(kTimeText, EmuGetCountdownText());
    }
}

cUiFlbBase* BCmdNewBattleTutorial() { return new cUiFlbBattleTutorial(); }
cUiFlbBase* BCmdNewBattleTime() { return new cUiFlbBattleTime(); }
