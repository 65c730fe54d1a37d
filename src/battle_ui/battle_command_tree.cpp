// The command tree's root: construction and destruction of its elements, the set-up after
// the main screen exists, the per-frame update, pause and resume, back, the scissor and the
// busy test.
#include <cstdio>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/battle_windows.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "render/picture.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kCommandRow = 104;
constexpr uint32_t kCommandPriority = 0x800100;
constexpr int kPortraits = 23;
// Slot 0 to 3 have the groups 11 to 14. Key navigation and the return of the keys turn a group
// back into a slot by subtracting this base, so the four numbers must stay consecutive and in slot
// order.
constexpr int kFirstCharMenuGroup = 11;
constexpr int kReturnGroup = 6;
constexpr int kPaletteBackGroup = 7;
constexpr int kSoundMove = 356;
constexpr int kTapRegionPriority = 128;
// Index of the fifth entry in both tapRegions and backgroundTaps. Loops over 0 to 3 leave it out
// because it is placed, scaled, opened and polled on its own.
constexpr int kAllSelectRegion = 4;
// Left and right step between the menus; up and down move inside one.
constexpr uint32_t kKeyForward = kButtonRight;
constexpr uint32_t kKeyBackward = kButtonLeft;

// The closed and open tables are both indexed by slot. SetUp subtracts the heights of the two
// entries with the same index, so their order must match.
const char* const kClosedPlace[4] = {"COMMON_Common_Battle_Cmd_Ins0010", "COMMON_Common_Battle_Cmd_Ins0020",
                                     "COMMON_Common_Battle_Cmd_Ins0030", "COMMON_Common_Battle_Cmd_Ins0040"};
const char* const kOpenPlace[4] = {"COMMON_Common_Battle_Cmd_Ins0011", "COMMON_Common_Battle_Cmd_Ins0021",
                                   "COMMON_Common_Battle_Cmd_Ins0031", "COMMON_Common_Battle_Cmd_Ins0041"};

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

void SetGroupEnabled(int group, bool on) {
    if (cTapGroupCtrl* g = Groups()) g->SetGroupEnabled(group, on);
}

// The height is 0 when the screen does not exist, so a caller cannot tell that from an instance
// placed at 0.
int InstanceY(int handle, const char* name) {
    int x = 0, y = 0;
    const cUiFlbBase* s = UiGetScreen(handle);
    if (s != nullptr) s->GetInstancePos(name, &x, &y);
    return y;
}

// The pointer is dereferenced without a test, so the manager must exist before the tree's first
// update or Back call.
BattleCommandManager& Manager() { return *BCmdManagerGet(); }

}  // namespace

// ---- construction --------------------------------------------------------------------------

cBattleCommand::cModel::cModel(cBattleCommand* owner) : cBattleClassAccessor<cBattleCommand>(owner) {
    // The owner's model pointer is assigned only after this constructor returns. A part may keep
    // the owner here, but must not reach its sibling parts through it while it is being
    // constructed.
    for (int slot = 0; slot < 4; ++slot) charMenus[slot] = new cCharMenu(owner, slot);
    selectTarget = new cSelectTarget(owner);
    actionWindow = new cBattleCommandActionWindow(owner);
    eventWindow = new cBattleCommandEventWindow(owner);
    palette = new cCommandPallete(owner);
    escapeButton = new cButtonEscape(owner);
    autoButton = new cButtonAuto(owner);
    returnButton = new cButtonReturn(owner);
    paletteBackButton = new cButtonCmdPltBack(owner);
    autoIconTexture = GfxLoadPng("Graphic/Ui/ICON/Ico_BattleCom_Auto_01.png");
    escapeIconTexture = GfxLoadPng("Graphic/Ui/ICON/Ico_BattleCom_Escape_01.png");
    for (int i = 0; i < 5; ++i) {
        backgroundTaps[i] = new cBackGroundTapControl(owner);
        tapRegions[i] = new cTapRegion(owner, kTapRegionPriority);
    }
    pauseIcon = new cUiFlbBattlePauseIcon(owner);
    // Seeding with the present state makes the first Update react only to changes. A slot that is
    // already out at construction does not get its menu reset as if it had just gone out.
    for (int slot = 0; slot < 4; ++slot) statusOutLast[slot] = BCmdIsSlotStatusOut(slot) ? 1 : 0;
}

cBattleCommand::cModel::~cModel() {
    for (cCharMenu*& m : charMenus) delete m, m = nullptr;
    for (cBackGroundTapControl*& c : backgroundTaps) delete c, c = nullptr;
    for (cTapRegion*& r : tapRegions) delete r, r = nullptr;
    readyQueue.clear();
    delete pauseIcon;
    delete paletteBackButton;
    delete returnButton;
    delete autoButton;
    delete escapeButton;
    delete palette;
    delete eventWindow;
    delete actionWindow;
    delete selectTarget;
    // The icon textures go once no button screen can show them any more.
    delete autoIconTexture;
    delete escapeIconTexture;
}

// The parameter hides the member of the same name, so the initialiser turns the argument into the
// stored 0 or 1. The groups are cleared last, so tap groups meant to last must be registered after
// this constructor.
cBattleCommand::cBattleCommand(bool newLayout) : newLayout(newLayout ? 1 : 0) {
    model = new cModel(this);
    view = new cView(this);
    control = new cControl(this);
    if (cTapGroupCtrl* g = Groups()) g->DeleteAllGroups();
}

cBattleCommand::~cBattleCommand() {
    // Taps and groups are dropped while the parts still exist. The model goes before the view, so
    // the parts are destroyed while the view object is still there.
    UiResetAllTaps();
    if (cTapGroupCtrl* g = Groups()) g->DeleteAllGroups();
    delete model;
    delete control;
    delete view;
}

// The portraits are loaded only when the screen was created. They are appended to a list of raw
// pointers that the view owns and its destructor deletes, so a second successful call would add a
// second set.
bool cBattleCommand::cView::Create() {
    if (!CreateScreen(kCommandRow, -1, nullptr, kCommandPriority)) return true;
    if (cBattleCommandUi* s = Screen()) s->Update();
    for (int i = 0; i < kPortraits; ++i) {
        char path[64];
        // The number is written in hexadecimal with two digits: index 9 gives SdBattle_09000.png,
        // 10 gives SdBattle_0a000.png and the last, 22, gives SdBattle_16000.png.
        std::snprintf(path, sizeof path, "Graphic/Ui/SdBattle/SdBattle_%02x000.png", i);
        portraits.push_back(GfxLoadPng(path));
    }
    return true;
}

cBattleCommand::cView::~cView() {
    for (cBaseTexture* p : portraits) delete p;
}

// ---- set-up --------------------------------------------------------------------------------

bool cBattleCommand::SetUp() {
    // The command screen must exist by now, because the menu offsets and the size of the
    // all-select region are measured on it. The result turns false only when a character menu
    // cannot be created, and the remaining slots are still set up.
    cModel& m = *model;
    bool ok = true;
    for (int slot = 0; slot < 4; ++slot) {
        // Closed height minus open height: with 500 and 380 the menu gets 120. The value is
        // positive when the open place has the smaller y.
        const int offset = InstanceY(view->handle, kClosedPlace[slot]) - InstanceY(view->handle, kOpenPlace[slot]);
        m.charMenus[slot]->Prepare(BCmdSlotCharacter(slot), offset);
    }

    m.escapeButton->view->Create();
    m.escapeButton->available = 1;
    UiSetInstanceTexture(m.escapeButton->view->handle, "NULL_IMG_Ico_BattleCom_Escape_01_Ins0000", m.escapeIconTexture);
    m.autoButton->view->Create();
    m.autoButton->available = 1;
    // The auto-battle option outlives the button, so a new tree has to take its on state and icon
    // from the option.
    if (cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle()) {
        m.autoButton->on = 1;
        m.autoButton->ShowIcon(true);
    }
    UiSetInstanceTexture(m.autoButton->view->handle, "NULL_IMG_Ico_BattleCom_Auto_01_Ins0000", m.autoIconTexture);
    m.returnButton->view->Create();
    // Both back buttons start inactive with their groups off. Back returns without effect as long
    // as neither is active.
    m.returnButton->active = 0;
    m.paletteBackButton->view->Create();
    m.paletteBackButton->active = 0;
    SetGroupEnabled(kReturnGroup, false);
    SetGroupEnabled(kPaletteBackGroup, false);
    m.pauseIcon->Create(-1, nullptr);
    m.pauseIcon->Reset();

    for (int slot = 0; slot < 4; ++slot) {
        cCharMenu& menu = *m.charMenus[slot];
        if (!menu.Create()) {
            ok = false;
            continue;
        }
        menu.Update();
        menu.PlaceFirstCursor();
        // Each pass overwrites the current group, so after the loop it is the one of the last menu
        // created: 14 when all four succeed.
        if (cTapGroupCtrl* g = Groups()) g->SetCurrentGroup(kFirstCharMenuGroup + slot);
    }

    m.actionWindow->Create();
    m.eventWindow->Create();
    m.palette->CreateSubScreens();
    m.selectTarget->Create();
    m.selectTarget->ResetSelectAll();

    cTapRegion& all = *m.tapRegions[kAllSelectRegion];
    all.view->layoutIndex = kAllSelectRegion;
    all.view->Create();
    if (cBattleCommandUi* s = all.view->Screen()) {
        s->SetPosition(-44, InstanceY(view->handle, kOpenPlace[0]));
        // The cast comes before the division so that the fraction is kept: a height of 300 gives a
        // scale of 4.6875, where integer division would give 4.
        s->SetScale(8.875f, static_cast<float>(InstanceY(view->handle, kOpenPlace[0])) / 64.0f);
        s->listener = m.backgroundTaps[kAllSelectRegion];
    }
    UiSetTapStyle(all.view->handle, all.view->tapId, kUiTapButton);
    // Region i reports to background tap i, so a touch reaches the listener with the index of its
    // own region.
    for (int i = 0; i < 4; ++i) {
        m.tapRegions[i]->view->layoutIndex = i;
        m.tapRegions[i]->view->Create();
        if (cBattleCommandUi* s = m.tapRegions[i]->view->Screen()) s->listener = m.backgroundTaps[i];
    }
    UpdateTapRegions(true);
    if (newLayout) MakeFirstReadySlotActive();
    return ok;
}

// ---- per frame -----------------------------------------------------------------------------

namespace {

// The next character menu to take the keys: forward or backward from the current one,
// wrapping over the four slots; -1 when none qualifies.
int NextKeySlot(cBattleCommand& tree, int from, int step) {
    int slot = from;
    for (int i = 0; i < 4; ++i) {
        // Adding 4 keeps the remainder from going negative: slot 0 with step -1 gives 3, then 2, 1
        // and 0. The starting slot is tested last, so it is chosen again when no other menu
        // qualifies.
        slot = (slot + step + 4) % 4;
        cBattleCommand::cCharMenu& menu = *tree.model->charMenus[slot];
        if (menu.IsViewShownWithInput() && BCmdIsSlotReady(slot) && menu.IsUsable() && !menu.IsSwordChargeRunning())
            return slot;
    }
    return -1;
}

// The cursor a menu takes the keys with: its remembered command while it lists its
// commands; while it lists the targets of its own choice, the row of the target marked,
// for the remembered command's place is no row of that list (the place of a monster
// killed, or of another monster than the one marked).
int KeyCursor(cBattleCommand& tree, int slot) {
    cBattleCommand::cCharMenu& menu = *tree.model->charMenus[slot];
    const cBattleCommand::cSelectTarget* target = tree.model->selectTarget;
    if (target == nullptr || !target->IsSelecting() || target->ActingSlot() != slot) return menu.RememberedRow();
    return menu.model->EntryOfTarget(target->current);
}

void KeyNavigation(cBattleCommand& tree) {
    if (tree.newLayout || Manager().paused || !BCmdIsBattleGfxIdle()) return;
    if (tree.model->palette->IsSubWindowOpen()) return;
    const ButtonState* keys = AppGetButtonState();
    if (keys == nullptr) return;
    // Right wins when both keys are pressed in the same frame.
    const int step = (keys->pressed & kKeyForward) ? 1 : (keys->pressed & kKeyBackward) ? -1 : 0;
    if (step == 0) return;
    const int group = Groups() ? Groups()->GetCurrentGroup() : -1;
    // Group 13 gives slot 2. A group outside 11 to 14 counts as slot 0, so from there Right tests
    // slot 1 first and Left tests slot 3.
    const int current = group >= kFirstCharMenuGroup && group < kFirstCharMenuGroup + 4 ? group - kFirstCharMenuGroup : 0;
    const int slot = NextKeySlot(tree, current, step);
    if (slot < 0) return;
    SndPlaySoundById(kSoundMove);
    if (Groups()) Groups()->SelectGroup(kFirstCharMenuGroup + slot, KeyCursor(tree, slot));
}

}  // namespace

void cBattleCommand::Update() {
    cModel& m = *model;
    padConsumed = 0;
    const uint8_t idle = BCmdIsBattleGfxIdle() ? 1 : 0;
    // This runs only on the frame where the battle graphics change between idle and busy. The
    // target choice is therefore cancelled once at the start of a busy spell, while the button
    // focus further down is closed on each busy frame.
    if (idle != m.gfxIdleLast) {
        m.gfxIdleLast = idle;
        if (!idle) {
            control->CancelTargetSelection();
            ResetListFocuses();
        }
    }
    // In a special formation the character menus are not updated at all, and both corner buttons
    // become unavailable.
    if (BCmdIsSpecialFormation()) {
        CloseCommandButtonFocus();
        m.escapeButton->available = 0;
        m.autoButton->available = 0;
    } else {
        for (cCharMenu* menu : m.charMenus) {
            menu->Update();
            menu->UpdateView();
        }
    }
    KeyNavigation(*this);
    if (!idle) CloseCommandButtonFocus();
    for (int i = 0; i < 4; ++i) m.backgroundTaps[i]->TrackDrag();
    m.backgroundTaps[kAllSelectRegion]->CheckTouchCount();
    m.selectTarget->Update();
    if (m.selectTarget->IsSelecting()) {
        const int acting = m.selectTarget->ActingSlot();
        // The acting character can stop being ready in the middle of a target choice. The choice
        // is then ended and the background regions are opened again, since there is no longer a
        // command to finish.
        if (acting >= 0 && acting < 4 && !BCmdIsSlotReady(acting)) {
            m.selectTarget->End();
            m.tapRegions[kAllSelectRegion]->view->Open();
            UpdateTapRegions(true);
        }
    }
    m.actionWindow->Update();
    m.eventWindow->Update();
    m.palette->Update();
    if (m.escapeButton->on) BCmdSetEscapeHeld();
    BCmdUpdateCornerButton(*m.escapeButton);
    BCmdUpdateCornerButton(*m.autoButton);
    BCmdUpdateBackButton(*m.returnButton);
    BCmdUpdateBackButton(*m.paletteBackButton);
    // The cancel button backs out, whichever key the confirm style gives it, and once: the
    // press is taken here, so that the palette-back button's own cancel key does not back
    // out a second time.
    if ((AppGetButtonState()->pressed & kButtonCancel) != 0 && Manager().paused == 0 &&
        (m.returnButton->active || m.paletteBackButton->active)) {
        AppClearButtons(kButtonCancel);
        Back();
    }
    m.pauseIcon->Update();
    // While a sword is being chosen, the four slot regions are closed. On other frames they are
    // refreshed according to whether the all-select region is taking input.
    if (m.palette->IsSwordSelectionOpen()) {
        for (int i = 0; i < 4; ++i) m.tapRegions[i]->view->Close();
    } else {
        UpdateTapRegions(m.tapRegions[kAllSelectRegion]->view->IsShownWithInput());
    }
    for (int slot = 0; slot < 4; ++slot) {
        // The latch lets MenuDone run at most once per slot. With an empty ready queue the latch
        // stays clear, so the slot is tested again on later frames.
        if (m.removedOnce[slot] || !BCmdSlotByteEC0Is20(slot) || m.readyQueue.empty()) continue;
        MenuDone(slot);
        m.removedOnce[slot] = 1;
    }
    for (int slot = 0; slot < 4; ++slot) {
        const uint8_t out = BCmdIsSlotStatusOut(slot) ? 1 : 0;
        if (out == m.statusOutLast[slot]) continue;
        m.statusOutLast[slot] = out;
        // Only going out resets the menu and the slot's memory word; coming back just updates the
        // remembered state.
        if (out) {
            ResetMenuToFirstCommand(slot);
            BCmdClearSlotMemoryWord(slot);
        }
    }
    // The idle value is the one sampled at the start of this update. Keys are not handed back
    // during a target choice, an open palette window, a pause or auto battle.
    if (idle && Manager().paused == 0 && !IsBusy() && !cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle())
        ReturnKeysToMenus();
    // This has to follow ReturnKeysToMenus, which in the new layout may only clear the current
    // group; the upkeep can then focus the active menu in the same frame.
    if (newLayout) UpkeepActiveMenu();
}

// ---- pause, back, scissor, busy ------------------------------------------------------------

void cBattleCommand::Pause() {
    // The pause icon calls this from the decided tap, after setting the paused state. Its own next
    // update then opens the pause screen and switches the tap groups off.
    cModel& m = *model;
    for (cCharMenu* menu : m.charMenus) menu->SetListShown(false);
    SetCommandButtonFocusPaused(true);
    m.selectTarget->DisableViewInput();
    m.escapeButton->view->DisableInput();
    m.autoButton->view->DisableInput();
    m.returnButton->view->DisableInput();
    m.paletteBackButton->view->DisableInput();
    m.palette->Pause();
}

void cBattleCommand::Resume() {
    cModel& m = *model;
    for (cCharMenu* menu : m.charMenus) menu->SetListShown(true);
    SetCommandButtonFocusPaused(false);
    m.selectTarget->EnableViewInput();
    m.palette->Resume();
}

// An active palette-back button is served first, and one call undoes only that level. Otherwise
// the return button cancels the target choice. Nothing happens while the battle is paused.
void cBattleCommand::Back() {
    cModel& m = *model;
    const bool paused = Manager().paused != 0;
    auto giveBackFieldArea = [&](int slot) {
        m.tapRegions[kAllSelectRegion]->view->Open();
        UpdateTapRegions(true);
        // The areas of all menus are removed before one is added, so that only the given slot's
        // area remains. A slot outside 0 to 3 leaves none.
        RemoveAllFieldAreas();
        if (slot >= 0 && slot < 4) m.charMenus[slot]->AddFieldArea();
    };
    if (m.paletteBackButton->active) {
        if (paused) return;
        // With key input, the palette may use the press to step back inside its list; the window
        // then stays open.
        if (AppIsKeyInputMode() && m.palette->BackFromList()) return;
        const int slot = m.palette->OpenSlot();
        const int result = m.palette->CloseSubWindow(m.palette->OpenCommand(), slot, BCmdSlotCharacter(slot), false);
        // Only the low byte decides: 0x100 counts as zero and gives the field area back, 0x101
        // does not.
        if ((result & 0xFF) == 0) giveBackFieldArea(slot);
        if (slot >= 0 && slot < 4) m.charMenus[slot]->SetMode(0);
        return;
    }
    if (!m.returnButton->active || paused) return;
    // The selecting state and the acting slot are read before Cancel, because the steps after it
    // need the values that held during the choice.
    const bool wasSelecting = m.selectTarget->IsSelecting();
    const int acting = m.selectTarget->ActingSlot();
    m.selectTarget->Cancel();
    // A control byte other than 255 gives the field area back at once. With 255 the palette's sub
    // window is closed first, and the area is given back only if the low byte of that result is
    // zero.
    bool give = BCmdSlotControlByte(acting) != 255;
    if (!give) give = (m.palette->CloseSubWindow(m.selectTarget->PendingCommand(), acting, BCmdSlotCharacter(acting), wasSelecting) & 0xFF) == 0;
    if (give) giveBackFieldArea(acting);
    if (acting >= 0 && acting < 4) m.charMenus[acting]->ReturnToRememberedCommand(acting == m.activeSlot);
}

void cBattleCommand::SetScissor(bool on) {
    cModel& m = *model;
    if (on) {
        ResetListFocuses();
        UiSetScreenScissor(view->handle, view->handle, newLayout ? "SCISSOR_Ins0004" : "SCISSOR_Ins0000", view->handle,
                           "SCISSOR_Ins0001");
    } else {
        // Only the finger hides: the scissor comes off when another member's menu opens,
        // and the active menu, maybe in the middle of a target choice, keeps its keys.
        if (m.activeSlot >= 0 && m.activeSlot < 4) m.charMenus[m.activeSlot]->HideListFocus();
        if (cBattleCommandUi* s = view->Screen()) s->SetScissor(-1, nullptr, -1, nullptr, 0, 0);
    }
    for (int slot = 0; slot < 4; ++slot) {
        // Only ready slots have their scissor switched; the others just lose their list focus,
        // whether the scissor goes on or off.
        if (BCmdIsSlotReady(slot)) m.charMenus[slot]->SetScissor(on);
        else m.charMenus[slot]->ResetListFocus();
    }
    if (on) CloseCommandButtonFocus();
}

bool cBattleCommand::IsBusy() const { return model->selectTarget->IsSelecting() || model->palette->IsSubWindowOpen(); }

bool cBattleCommand::RemoveAllFieldAreas() {
    bool any = false;
    // The call stands to the left of the or, so it runs for each menu. The other way round, the
    // first true result would skip the removal for the remaining menus.
    for (cCharMenu* menu : model->charMenus) any = menu->RemoveFieldAreas() || any;
    return any;
}

void cBattleCommand::ResetListFocuses() {
    for (cCharMenu* menu : model->charMenus) menu->ResetListFocus();
}

void cBattleCommand::CloseAllCharMenus() {
    for (cCharMenu* menu : model->charMenus) {
        // A menu with character 255 is left alone here; ReopenCharMenus closes such menus itself,
        // so they stay shut when the others come back.
        if (menu->character == 255) continue;
        menu->CloseView();
        menu->CloseButtons();
        menu->SetListShown(false);
    }
}

void cBattleCommand::ReopenCharMenus() {
    for (cCharMenu* menu : model->charMenus) {
        if (menu->character == 255) {
            menu->CloseView();
            menu->CloseButtons();
            menu->SetListShown(false);
        } else {
            menu->OpenView();
            menu->OpenButtons();
            menu->SetListShown(true);
            menu->SetMode(0);
        }
    }
    CloseCommandButtonFocus();
}

void cBattleCommand::ReturnKeysToMenus() {
    cTapGroupCtrl* g = Groups();
    if (g == nullptr) return;
    const auto takesKeys = [this](int slot) {
        const cCharMenu& menu = *model->charMenus[static_cast<size_t>(slot)];
        return menu.IsViewShownWithInput() && BCmdIsSlotReady(slot) && menu.IsUsable() && !menu.IsSlotBlocked() &&
               !menu.IsSwordChargeRunning();
    };
    const int current = g->GetCurrentGroup();
    // Unlike key navigation, a group outside 11 to 14 gives -1 here, so a menu is then looked for
    // in the ready queue.
    int slot = current >= kFirstCharMenuGroup && current < kFirstCharMenuGroup + 4 ? current - kFirstCharMenuGroup : -1;
    if (slot >= 0 && !takesKeys(slot)) slot = -1;
    // A menu whose table has the keys and is switched on goes on as it was.
    if (slot >= 0 && g->IsGroupEnabled(current)) return;
    if (newLayout) {
        // The New layout's upkeep focuses the active menu once no group has the keys.
        g->SetCurrentGroup(-1);
        return;
    }
    // The search is skipped when the current group's menu can still take keys and only its group
    // is off; that menu is focused again. Otherwise the first fitting slot in queue order wins,
    // not the lowest slot number.
    for (auto it = model->readyQueue.begin(); slot < 0 && it != model->readyQueue.end(); ++it)
        if (*it >= 0 && *it < 4 && takesKeys(*it)) slot = *it;
    if (slot < 0) return;
    // The focus of the menu's cursor entry gives it the keys and switches its table on.
    cCharMenu& menu = *model->charMenus[static_cast<size_t>(slot)];
    menu.FocusEntry(menu.CursorEntry(), false);
}

void cBattleCommand::ShortBackgroundTap() {
    cModel& m = *model;
    if (cMobileAdditionalParam::GetInstance()->Options().IsAutoBattle()) return;
    if (m.palette->IsSubWindowOpen()) {
        // The answer has three cases: negative makes no sound, zero plays sound 358 and a positive
        // value plays the move sound.
        const int choosable = m.palette->DecideFromBackground();
        if (choosable >= 0) SndPlaySoundById(choosable ? kSoundMove : 358);
        return;
    }
    if (m.readyQueue.empty()) return;
    const int slot = m.readyQueue.front();
    if (slot < 0 || slot > 3) return;
    // A negative row means there is no remembered command to repeat, so the tap ends without a
    // sound, as it does while the battle graphics are busy.
    if (m.charMenus[slot]->RememberedRow() < 0 || !BCmdIsBattleGfxIdle()) return;
    SndPlaySoundById(RepeatRememberedCommand(slot) ? kSoundMove : 358);
}
