// The command palette: opens the sub-window a command needs for its second choice, watches
// it every frame and hands its result on as an issued command or a target selection.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_sword.h"
#include "battle_ui/parts/battle_views.h"
#include "store/achievements.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"

namespace {

// Row and priority pairs that CreateSubScreens hands to UiCreateScreen through MakeScreen. The
// special move has the larger priority value, 0x800420 against the 0x800300 shared by the list and
// the reels.
constexpr int kListRow = 131;
constexpr int kSpecialMoveRow = 137;
constexpr int kSlotRow = 138;
constexpr uint32_t kListPriority = 0x800300;
constexpr uint32_t kSpecialMovePriority = 0x800420;
constexpr uint32_t kSlotPriority = 0x800300;

// Tap group numbers. The per-slot groups follow on from kFirstCharMenuGroup, so slot 2 uses group
// 13. kAllSelectRegion is not a group but an index: the entry after the four slot regions in
// tapRegions and backgroundTaps.
constexpr int kEscapeGroup = 3;
constexpr int kAutoGroup = 4;
constexpr int kFirstCharMenuGroup = 11;
constexpr int kAllSelectRegion = 4;
constexpr int kNoKind = -1;

constexpr int kSwordCommand = 7;
constexpr int kSpecialMoveCommand = 10;
constexpr int kReelCommand = 15;
constexpr int kTwoPickCommand = 23;

// Indexed by slot. HandOffList gives these areas to the list window for slots that are not ready.
const char* const kSlotTaps[4] = {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003"};

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

void SetGroupEnabled(int group, bool on) {
    if (cTapGroupCtrl* g = Groups()) g->SetGroupEnabled(group, on);
}

// Returns the new screen only if it really is a T. A screen of another type is destroyed at once,
// since nobody would hold its handle, and `handle` is written only on success, so after a failure
// it keeps the value it had.
template <class T>
T* MakeScreen(int row, uint32_t priority, int32_t& handle) {
    const int h = UiCreateScreen(row, -1, nullptr, priority);
    T* s = h > 0 ? dynamic_cast<T*>(UiGetScreen(h)) : nullptr;
    if (s == nullptr) {
        if (h > 0) UiDestroyScreen(h);
        return nullptr;
    }
    handle = h;
    return s;
}

}  // namespace

cBattleCommand::cCommandPallete::cCommandPallete(cBattleCommand* owner) : cBattleClassAccessor<cBattleCommand>(owner) {
    // The stored byte 255 stands for "no technique remembered" and becomes -1; other values are
    // taken as they are. HandOffSword writes the same byte after each choice.
    const uint8_t remembered = cMobileAdditionalParam::GetInstance()->Options().GetByte0();
    rememberedTechnique = remembered == 255 ? -1 : remembered;
}

cBattleCommand::cCommandPallete::~cCommandPallete() {
    // Uses DropSwordCharge for each slot because DropSwordCharges would keep charges whose slot is
    // still fit to act.
    for (int slot = 0; slot < 4; ++slot) DropSwordCharge(slot);
    if (swordSelect != nullptr) {
        swordSelect->Destroy();
        delete swordSelect;
    }
    // The three windows belong to the UI manager and are released by handle, so their pointers are
    // not deleted here, unlike the charges and the selection, which this class allocates itself.
    for (int32_t h : {listHandle, specialHandle, slotHandle})
        if (h != -1) UiDestroyScreen(h);
}

// ---- the tables -----------------------------------------------------------------------------

int cBattleCommand::cCommandPallete::CommandListKind(int command) {
    // Commands 2, 25 and 23 share list kind 0, so the kind alone does not tell them apart. kNoKind
    // makes OpenSubWindow look among the commands that have a window of their own.
    switch (command) {
    case 1: return 2;
    case 2: case 25: case kTwoPickCommand: return 0;
    case 8: return 3;
    case 9: return 5;
    case 12: return 1;
    case 16: return 7;
    case 19: return 8;
    case 29: return 4;
    case 30: return 6;
    default: return kNoKind;
    }
}

// The way back from a list kind to the command to issue. Kind 0 needs more than the kind: with
// repeat above 0 it is 23 whatever the tab, otherwise tab 3 gives 25 and the other tabs give 2.
// Kind 6 gives -1, on which HandOffList stops without issuing.
int cBattleCommand::cCommandPallete::ListKindCommand(int kind, int repeat, int mode) {
    switch (kind) {
    case 0: return repeat > 0 ? kTwoPickCommand : mode == 3 ? 25 : 2;
    case 1: return 12;
    case 2: return 1;
    case 3: return 8;
    case 4: return 29;
    case 5: return 9;
    case 6: return -1;
    case 7: return 16;
    case 8: return 19;
    default: return 0;
    }
}

// ---- creation, pause ------------------------------------------------------------------------

bool cBattleCommand::cCommandPallete::CreateSubScreens() {
    // A window that fails to appear does not stop the others from being made, and the palette
    // becomes active either way. The other methods therefore test these pointers before using
    // them.
    listWindow = MakeScreen<cUiFlbBattleCommonWindowList>(kListRow, kListPriority, listHandle);
    if (listWindow != nullptr) listWindow->SetUp(listHandle);
    specialMove = MakeScreen<cUiFlbBattleSpecialMove>(kSpecialMoveRow, kSpecialMovePriority, specialHandle);
    if (specialMove != nullptr) specialMove->Create(specialHandle);
    slotReel = MakeScreen<cUiFlbBattleSlot>(kSlotRow, kSlotPriority, slotHandle);
    if (slotReel != nullptr) slotReel->SetUp(slotHandle);
    active = 1;
    return listWindow != nullptr && specialMove != nullptr && slotReel != nullptr;
}

// Clearing `active` stops Update, and with it the hand-off of results and the stepping of charges.
// The charges are paused directly, without the active test that PauseSwordCharge makes.
void cBattleCommand::cCommandPallete::Pause() {
    active = 0;
    reelPaused = 1;
    if (slotReel != nullptr && slotReel->open) slotReel->SetReelsPaused(true);
    if (swordSelect != nullptr) swordSelect->SetPaused(true);
    for (cUiFlbBattleMotalSwordWait* charge : swordWait)
        if (charge != nullptr) charge->SetPaused(true);
}

void cBattleCommand::cCommandPallete::Resume() {
    active = 1;
    reelPaused = 0;
    if (slotReel != nullptr && slotReel->open) slotReel->SetReelsPaused(false);
    if (specialMove != nullptr && specialMove->open) specialMove->Resume();
    if (swordSelect != nullptr) swordSelect->SetPaused(false);
    for (cUiFlbBattleMotalSwordWait* charge : swordWait)
        if (charge != nullptr) charge->SetPaused(false);
}

// ---- open tests -----------------------------------------------------------------------------

bool cBattleCommand::cCommandPallete::IsSwordSelectionOpen() const { return swordSelect != nullptr && swordSelect->open; }

// A running sword charge does not count as a sub-window, so the other members can keep choosing
// while it runs.
bool cBattleCommand::cCommandPallete::IsSubWindowOpen() const {
    return (slotReel != nullptr && slotReel->open) || (specialMove != nullptr && specialMove->open) ||
           (listWindow != nullptr && listWindow->IsOpen()) || IsSwordSelectionOpen();
}

// Both tests are needed: HandOffList closes the list without resetting openSlot, so the slot
// number can outlive its window.
bool cBattleCommand::cCommandPallete::IsOpenForSlot(int slot) const { return slot == openSlot && IsSubWindowOpen(); }

// ---- opening --------------------------------------------------------------------------------

bool cBattleCommand::cCommandPallete::OpenSubWindow(int command, int slot, int character, int fresh) {
    // Tries the list kinds first, then the sword selection, then the special move and the reels.
    // The steps after the branches, including the recording of openSlot and openCommand, run even
    // if nothing opened; only the return value tells whether a window did.
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;
    const int kind = CommandListKind(command);
    bool opened = false;
    if (kind != kNoKind) {
        if (listWindow != nullptr) {
            // Command 23 has the same kind as plain magic, so it has to be picked out by its
            // number to start the two-pick mode.
            if (command == kTwoPickCommand) listWindow->OpenTwoPickMagic(slot, character, fresh);
            else listWindow->OpenKind(kind, slot, character, fresh);
            opened = true;
            tree.CloseCommandButtonFocus();
            // The list is left through the palette's back button, the other windows through the
            // return button. Exactly one of the two is switched on for an opened window.
            m.paletteBackButton->SetActive(true);
            m.returnButton->SetActive(false);
        }
    } else if (command == kSwordCommand) {
        OpenSwordSelect(slot);
        // OpenSwordSelect returns nothing and can fail to create its screen, so success is read
        // from the window itself.
        opened = IsSwordSelectionOpen();
        if (opened) {
            tree.CloseCommandButtonFocus();
            m.returnButton->SetActive(true);
            m.paletteBackButton->SetActive(false);
            SetGroupEnabled(kAutoGroup, false);
        }
    } else if (command == kSpecialMoveCommand || command == kReelCommand) {
        if (command == kSpecialMoveCommand && specialMove != nullptr) {
            specialMove->Open(slot);
            opened = true;
            // Only the special move switches this group off; CloseAll switches it on again.
            SetGroupEnabled(kEscapeGroup, false);
        } else if (command == kReelCommand && slotReel != nullptr) {
            slotReel->Open(slot);
            opened = true;
        }
        if (opened) {
            tree.CloseCommandButtonFocus();
            // The slot regions and the all-select region are closed while the special move or the
            // reels are open. CloseAll opens the latter again and has the tree update its regions.
            for (int i = 0; i < 4; ++i) m.tapRegions[i]->view->Close();
            m.tapRegions[kAllSelectRegion]->view->Close();
            m.returnButton->SetActive(true);
            m.paletteBackButton->SetActive(false);
            SetGroupEnabled(kAutoGroup, false);
            for (cCharMenu* menu : m.charMenus) menu->ResetListFlick();
        }
    }
    // Menus whose character is 255 are left out of the area changes, here as in CloseAll and
    // CloseSubWindow.
    for (cCharMenu* menu : m.charMenus) {
        if (menu->character == 255) continue;
        menu->SetAreaMode(1);
        menu->RemoveFieldAreas();
    }
    openSlot = static_cast<int16_t>(slot);
    openCommand = command;
    return opened;
}

void cBattleCommand::cCommandPallete::OpenSwordSelect(int slot) {
    cBattleCommand& tree = *owner;
    // The selection is built on demand, because CloseSwordSelect destroys it each time. If Create
    // fails the pointer goes back to null, so IsSwordSelectionOpen stays false and the next call
    // tries again.
    if (swordSelect == nullptr) {
        swordSelect = new cUiFlbBattleMotalSwordSelect();
        const char* anchor = tree.newLayout ? "COMMON_Common_Battle_MortalSword_select_Ins0001"
                                            : "COMMON_Common_Battle_MortalSword_select_Ins0000";
        if (!swordSelect->Create(tree.view->handle, anchor)) {
            delete swordSelect;
            swordSelect = nullptr;
            return;
        }
    }
    swordSelect->SetUp(slot, BCmdLearnedTechniqueCount(), rememberedTechnique);
    swordSelect->Open();
    // Paired with SetScissor(false) in CloseSwordSelect.
    tree.SetScissor(true);
}

// ---- closing --------------------------------------------------------------------------------

void cBattleCommand::cCommandPallete::CloseSwordSelect() {
    if (swordSelect == nullptr) return;
    // The scissor and the auto group are restored only if the selection was open, but the object
    // is deleted in either case. Callers must copy its slot and choice beforehand.
    if (swordSelect->open) {
        swordSelect->Close();
        owner->SetScissor(false);
        SetGroupEnabled(kAutoGroup, true);
    }
    swordSelect->Destroy();
    delete swordSelect;
    swordSelect = nullptr;
}

// Closes whichever windows exist and restores the main screen's controls without asking which one
// was open. With resetSlot false, openSlot survives, which CloseSubWindow needs to return the
// cursor to the right menu.
void cBattleCommand::cCommandPallete::CloseAll(bool resetSlot) {
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;
    if (listWindow != nullptr) listWindow->Close();
    if (specialMove != nullptr) {
        specialMove->Close();
        SetGroupEnabled(kEscapeGroup, true);
        for (cCharMenu* menu : m.charMenus)
            if (menu->character != 255) menu->SetListShown(true);
    }
    if (slotReel != nullptr) {
        slotReel->Close();
        for (cCharMenu* menu : m.charMenus)
            if (menu->character != 255) menu->SetListShown(true);
    }
    CloseSwordSelect();
    // Not every charge ends here: one whose slot is still fit carries on while the battle graphics
    // are idle, so closing a window does not cancel another member's charge.
    DropSwordCharges();

    m.paletteBackButton->SetActive(false);
    m.returnButton->SetActive(false);
    m.autoButton->available = 1;
    m.backgroundTaps[kAllSelectRegion]->swipeEnabled = 1;
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
    SetGroupEnabled(kAutoGroup, true);

    for (cCharMenu* menu : m.charMenus) {
        if (menu->character == 255) continue;
        menu->SetAreaMode(1);
        menu->ReapplyListFocus();
    }
    if (resetSlot) openSlot = -1;
}

int cBattleCommand::cCommandPallete::CloseSubWindow(int command, int slot, int character, bool reopen) {
    // Returns 1 if a window was opened again and 0 if control went back to the slot's menu.
    cModel& m = *owner->model;
    CloseAll(false);
    // `repeat` is read after CloseAll has closed the list, so the list's Close must leave it
    // alone. With repeat at 2, reopen true lowers it to 1 and opens the list again below, while
    // reopen false sets it to 0 and starts again from the first pick. With repeat at 0 or 1 and
    // reopen false, control goes back to the menu.
    if (command == kTwoPickCommand && listWindow != nullptr) {
        if (reopen) {
            listWindow->repeat -= 1;
        } else if (listWindow->repeat == 2) {
            listWindow->repeat = 0;
            OpenSubWindow(kTwoPickCommand, slot, character, 0);
            return 1;
        }
    }
    if (reopen) {
        OpenSubWindow(command, slot, character, 0);
        return 1;
    }
    for (cCharMenu* menu : m.charMenus)
        if (menu->character != 255) menu->SetAreaMode(1);
    // OpenSubWindow removed the field areas of the menus; only the slot that had the window gets
    // its area back here. SelectSlotGroup works from openSlot, so openSlot may be cleared only
    // after this block.
    if (openSlot >= 0 && openSlot < 4) {
        cCharMenu& menu = *m.charMenus[openSlot];
        menu.AddFieldArea();
        if (command == kSwordCommand) menu.FocusCommandEntry(kSwordCommand);
        const int cursor = menu.RememberedRow();
        SelectSlotGroup(cursor);
        menu.ShowListFocusAt(cursor);
    }
    openSlot = -1;
    return 0;
}

bool cBattleCommand::cCommandPallete::BackFromList() {
    // True means the step back was used up by moving from the list to the strip above it. False
    // leaves the closing to the caller. Only kinds 0 and 6 have such a strip.
    if (!AppIsKeyInputMode() || listWindow == nullptr || !listWindow->IsOpen()) return false;
    if (listWindow->kind != 0 && listWindow->kind != 6) return false;
    cTapGroupCtrl* g = Groups();
    if (g == nullptr) return false;
    // The list has the keys while it is open: back from it goes up to the tabs (magic) or
    // the hands (equipment), where the directions choose and the confirm takes one; back
    // from there closes the list.
    const int strip = listWindow->kind == 6 ? 2 : 1;
    if (g->GetCurrentGroup() == strip) {
        if (strip == 1) g->SetGroupShowCursor(1, false);
        return false;
    }
    listWindow->HideListCursor();
    g->SelectGroup(strip, listWindow->kind == 6 ? listWindow->hand : listWindow->magicTab);
    // Asks for the group that is now current, so the cursor of group 2 is hidden only if the
    // selection above took effect.
    if (g->GetCurrentGroup() == 2) g->SetGroupShowCursor(2, false);
    return true;
}

// A cursor of -1 selects the slot's group and leaves the group's own cursor where it was. Does
// nothing while openSlot is outside 0 to 3.
void cBattleCommand::cCommandPallete::SelectSlotGroup(int cursor) {
    cTapGroupCtrl* g = Groups();
    if (g == nullptr || openSlot < 0 || openSlot > 3) return;
    g->SetCurrentGroup(kFirstCharMenuGroup + openSlot);
    if (cursor != -1) g->SetGroupCursor(kFirstCharMenuGroup + openSlot, cursor);
}

int cBattleCommand::cCommandPallete::DecideFromBackground() {
    // Three results: -1 when no list is open, even if the sword selection was told to go on; 0
    // when the list's row cannot be used; 1 when the row was taken.
    if (listWindow == nullptr || !listWindow->IsOpen()) {
        // Without a list the sword technique selection stops waiting: the technique under
        // its cursor is taken.
        if (IsSwordSelectionOpen()) swordSelect->controller.waiting = 0;
        return -1;
    }
    const bool usable = listWindow->IsCursorRowUsable();
    if (usable) listWindow->TakeCursorRow();
    return usable ? 1 : 0;
}

// ---- sword techniques -----------------------------------------------------------------------

void cBattleCommand::cCommandPallete::StartSwordTechnique(int slot, int technique) {
    // A technique other than 0 is issued with a first argument of 0 and starts a charge;
    // UpdateSwordCharges sends the closing command when the charge runs out. Technique 0 has no
    // charge and is issued with a first argument of 1 straight away.
    if (technique != 0) {
        BCmdIssueCommand(0, 1, slot, kSwordCommand, technique, 0, 0, 0);
        StartSwordCharge(slot, technique);
    } else {
        BCmdIssueCommand(1, 1, slot, kSwordCommand, 0, 0, 0, 0);
    }
}

bool cBattleCommand::cCommandPallete::StartSwordCharge(int slot, int technique) {
    if (slot < 0 || slot > 3) return false;
    cCharMenu& menu = *owner->model->charMenus[slot];
    if (!menu.IsViewShownWithInput()) return false;
    // A slot holds one charge at most, so an earlier one is dropped first. The new one is stored
    // only after Open succeeds, which leaves the slot empty on failure.
    DropSwordCharge(slot);
    auto* charge = new cUiFlbBattleMotalSwordWait(owner->newLayout != 0);
    if (!charge->Open(menu.ViewHandle(), menu.ChargeAnchor())) {
        delete charge;
        return false;
    }
    charge->SetUp(slot, technique);
    charge->Start();
    swordWait[slot] = charge;
    return true;
}

void cBattleCommand::cCommandPallete::DropSwordCharge(int slot) {
    // An empty slot is accepted, so dropping twice does no harm. The pointer must be cleared after
    // the delete because the loops over swordWait test it.
    if (slot < 0 || slot > 3 || swordWait[slot] == nullptr) return;
    swordWait[slot]->Close();
    delete swordWait[slot];
    swordWait[slot] = nullptr;
}

void cBattleCommand::cCommandPallete::DropSwordCharges() {
    // Drops the charge of a slot whose status puts it out, and the charges of all slots when the
    // battle graphics are not idle.
    for (int slot = 0; slot < 4; ++slot)
        if (swordWait[slot] != nullptr && (BCmdIsSlotStatusOut(slot) || !BCmdIsBattleGfxIdle())) DropSwordCharge(slot);
}

void cBattleCommand::cCommandPallete::PauseSwordCharge(int slot, bool on) {
    if (slot < 0 || slot > 3 || swordWait[slot] == nullptr) return;
    // A pause is ignored for a charge that is not active, while a release is passed on regardless.
    if (on && !swordWait[slot]->active) return;
    swordWait[slot]->SetPaused(on);
}

void cBattleCommand::cCommandPallete::NoteIssuedCommand(int slot, int command, int argument) {
    if (listWindow == nullptr) return;
    // Commands 1 and 8 report their argument to the list as a used item. Command 25 marks the
    // summon as used for that slot.
    if (command == 1 || command == 8) listWindow->UseItem(command, argument);
    if (command == 25 && slot >= 0 && slot < 4) listWindow->usedSummon[static_cast<size_t>(slot)] = 1;
}

// ---- per frame ------------------------------------------------------------------------------

void cBattleCommand::cCommandPallete::HandOffList() {
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;
    // Repeated every frame the list is open, because readiness can change meanwhile: a slot that
    // is not ready lends its tap area to the list, a ready one passes -1 and no name.
    for (int i = 0; i < 4; ++i)
        listWindow->SetExtraArea(i, BCmdIsSlotReady(i) ? -1 : tree.view->handle, BCmdIsSlotReady(i) ? nullptr : kSlotTaps[i]);
    listWindow->SetExtraArea(4, tree.view->handle, "AREA_Ins0000");
    const bool keyDecided = listWindow->keyDecided != 0;
    // A decision by key skips the call to Decide. The flag is cleared right after, so one key
    // press is handed on once.
    if (!keyDecided && !listWindow->Decide()) return;
    listWindow->keyDecided = 0;
    const int kind = listWindow->kind;
    const int command = ListKindCommand(kind, listWindow->repeat, listWindow->magicTab);
    if (command < 0) return;
    if (kind == 0)
        if (cTapGroupCtrl* g = Groups()) g->SetGroupShowCursor(1, false);
    m.paletteBackButton->SetActive(false);
    m.returnButton->SetActive(false);
    m.autoButton->available = 1;
    // The slot is copied while the list is open and used again after its Close. The pending
    // command is set before target selection starts, and only the low byte of decidedTarget is
    // passed: 0x0102 would give 0x02.
    const int slot = listWindow->slot;
    m.selectTarget->SetPendingCommand(command, listWindow->decidedId);
    m.selectTarget->StartForCommand(slot, listWindow->decidedTarget & 0xFF, 0xFFFF);
    listWindow->Close();
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
    // All field areas go first, then the acting slot's own area is added back, so that it alone
    // has one.
    tree.RemoveAllFieldAreas();
    if (slot >= 0 && slot < 4) m.charMenus[slot]->AddFieldArea();
    SelectSlotGroup(-1);
}

void cBattleCommand::cCommandPallete::HandOffSword() {
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;
    // -1 means no choice yet. 0 is a real choice and goes through to StartSwordTechnique.
    const int choice = swordSelect->GetChoice();
    if (choice == -1) return;
    // Read before CloseSwordSelect, which deletes the selection.
    const int slot = swordSelect->slot;
    CloseSwordSelect();
    rememberedTechnique = choice;
    StartSwordTechnique(slot, choice);
    m.returnButton->SetActive(false);
    m.autoButton->available = 1;
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
    cMobileAdditionalParam::GetInstance()->Options().SetByte0(static_cast<uint8_t>(choice));
}

void cBattleCommand::cCommandPallete::UpdateSwordCharges() {
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;
    for (int slot = 0; slot < 4; ++slot) {
        cUiFlbBattleMotalSwordWait* charge = swordWait[slot];
        if (charge == nullptr || !charge->active) continue;
        // A charge counts down while no target is being selected and no sub-window is open. If the
        // option bit is 0 it also counts down during those.
        const bool quiet = !m.selectTarget->IsSelecting() && !IsSubWindowOpen();
        if ((quiet || MenuConfigRef::GetOption0Bit() == 0) && charge->Step() == 0) {
            // Saved before the drop deletes the charge. The command carries the level plus one, so
            // a maximumLevel of 2 is issued as 3, clear of the 0 that StartSwordTechnique sends
            // for no technique.
            const int level = charge->maximumLevel;
            DropSwordCharge(slot);
            m.charMenus[slot]->AddFieldArea();
            BCmdIssueCommand(1, 0, slot, kSwordCommand, level + 1, 0, 0, 0);
            continue;
        }
        cCharMenu& menu = *m.charMenus[slot];
        // A charge whose member can no longer act, or whose menu is hidden, is dropped without
        // issuing a command.
        if (!menu.IsViewShownWithInput() || !menu.IsSlotAble()) {
            DropSwordCharge(slot);
            continue;
        }
        bool anyReady = false;
        for (int i = 0; i < 4; ++i)
            if (m.charMenus[i]->character == 2 && m.charMenus[i]->IsSlotReady()) anyReady = true;
        // With no slot active and no menu of character 2 ready, the focus is taken away from the
        // charging member's menu.
        if (!anyReady && m.activeSlot == -1) {
            tree.CloseCommandButtonFocus();
            menu.ResetListFocus();
        }
    }
}

void cBattleCommand::cCommandPallete::Update() {
    if (!active) return;
    cBattleCommand& tree = *owner;
    cModel& m = *tree.model;

    // Finds the slot that owns the open window; if several were open, the later tests would win.
    // When its member can no longer act, everything is closed, and the checks below test for open
    // windows afresh.
    int owning = -1;
    if (slotReel != nullptr && slotReel->open) owning = slotReel->slot;
    if (specialMove != nullptr && specialMove->open) owning = specialMove->slot;
    if (listWindow != nullptr && listWindow->IsOpen()) owning = listWindow->slot;
    if (IsSwordSelectionOpen()) owning = swordSelect->slot;
    if (owning >= 0 && owning < 4) {
        cCharMenu& menu = *m.charMenus[owning];
        if (!menu.IsViewShownWithInput() || !menu.IsSlotAble()) CloseAll(true);
    }

    // A decided reel or special move closes and sends its command once (its next opening
    // starts undecided). Closed first, as the sword technique selection is, so that the
    // turn can pass on to the next member; a screen left open would keep the keys from
    // every menu and send its command again.
    if (slotReel != nullptr && slotReel->open) {
        // Once the first reel reaches state 2 the return button goes, so the choice can no longer
        // be backed out of that way.
        if (slotReel->reelState[0] == 2) m.returnButton->SetActive(false);
        if (slotReel->decided) {
            const int slot = slotReel->slot;
            const int result = slotReel->result;
            CloseAll(true);
            AppAchievementCommandUsed(result);
            BCmdIssueCommand(1, 1, slot, kReelCommand, result, 0, 0, 0);
        }
    }
    if (specialMove != nullptr && specialMove->open) {
        if (specialMove->state == 1) m.returnButton->SetActive(false);
        if (specialMove->decided) {
            const int slot = specialMove->slot;
            const int move = specialMove->result & 0xFFFF;
            CloseAll(true);
            // The monster bits sit one byte up in the target mask: a value of 0x3F becomes 0x3F00.
            const int mask = wram::kMonstersCounted.Get() << 8;
            BCmdIssueCommand(1, 1, slot, kSpecialMoveCommand, move, mask, 0, 0);
        }
    }
    // HandOffList and HandOffSword use their windows without a null test and rely on these checks.
    // The charges come last, so they already see a target selection started in this frame.
    if (listWindow != nullptr && listWindow->IsOpen()) HandOffList();
    if (IsSwordSelectionOpen()) HandOffSword();
    UpdateSwordCharges();
}
