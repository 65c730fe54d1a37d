// The touch equip menu.
#include "menus/equip_menu.h"

#include <algorithm>
#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/handheld_menu.h"
#include "store/menu_game_data.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/common_equ.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr int kSoundMove = 356, kSoundRefused = 358, kSoundRemoved = 360;
constexpr int kFadeFrames = 16;
constexpr int kColumns = 2;
constexpr int kVisibleRows = 4;
constexpr int kListRows = 72;
// The member whose accessories alone can change.
constexpr int kAccessoryOnlyEntry = 13;
constexpr int kAccessoryOnlyPicture = 13;
constexpr int kStatusBit8Accessory = 188;
constexpr int kSubstituteFace = 15;
constexpr uint32_t kPadWakeMask = 0xF3;
constexpr int kButtonGroup = cUiFlbFieldMenuEqu::kButtonGroup;
constexpr int kPlaceGroup = cUiFlbCommonCharaInfoEqu::kPlaceGroup;
constexpr int kListGroup = cUiFlbFieldMenuEqu::kListGroup;
constexpr const char* kHelpLine = "MES_LT_h_itm2_mes_Ins0000";
constexpr uint32_t kMessageColour = 0xFFF8D800;
constexpr int kOptimumRefilled = 157, kHandsEmptied = 273;
constexpr int kStatGripByte = 56;
// The info panel's place of each slot type, and the slot type of each place. The panel's
// pad group runs through the places' taps in instance order, which is slot order: the
// group's entry of a slot is the slot type itself.
constexpr int kPlaceOfSlot[6] = {0, 2, 1, 3, 4, 5};
constexpr int kSlotOfPlace[6] = {0, 2, 1, 3, 4, 5};
// The background text map: 320 entries of tile 160 + n in palette 15, screen block 15.
constexpr uint32_t kTextMap = 0x06007800;
constexpr int kTextMapEntries = 320;
constexpr int kTextMapFirstTile = 160;

bool AccessorySlot(int slot) { return slot >= 4; }

}  // namespace

extern "C" uint32_t MenuRunEquip(uint32_t word) { return MenuRunToEnd<cEquipMenu>(word); }

cEquipMenu::cEquipMenu(uint32_t word) : gameData_(MenuGameData::Get()), position_(static_cast<int>(word & 0xFF) & 3) {
    SetEquipState(kEquipOpen);
}

cEquipMenu::~cEquipMenu() {
    if (equipScreen_ != nullptr) {
        equipScreen_->listener = nullptr;
        if (cUiFlbFlickControl* flick = equipScreen_->CharaInfoPanel(); flick != nullptr && flick->listener == this)
            flick->listener = nullptr;
        if (cUiFlbCommonEqu* list = equipScreen_->EquipList()) {
            list->selectCallback = nullptr;
            list->refillCallback = nullptr;
            list->windowCallback = nullptr;
        }
        equipScreen_->Release();
    }
    SetScreen(nullptr);
    equipScreen_ = nullptr;
    if (screenHandle_ >= 0) UiDestroyScreen(screenHandle_);
    HideTitleText();
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
}

int cEquipMenu::EditedEntry() const {
    return gameData_ != nullptr ? gameData_->GetPartyMember(position_) : kMenuNoCharacter;
}

int cEquipMenu::ComputeHandMode(int entry) const {
    if (gameData_ == nullptr || gameData_->Record(entry) == nullptr) return 0;
    gameData_->ComputeCharacterStats(entry);
    const int bits = MenuStatBlock().Byte(kStatGripByte);
    return (bits >> 5 & 1) | (bits >> 4 & 1) << 1 | (bits >> 3 & 1) << 2;
}

// ---------------------------------------------------------------------------- frame

uint32_t cEquipMenu::Step() {
    if (setupDone == 0) {
        setupDone = 1;
        Start();
    }
    AppUpdateKeyRepeat();
    if ((EquipState() & 0x8000) == 0) RunState();
    UpdatePadMode();
    WaitFrame(true);
    const bool timer = MenuGameData::IsTimerExpired(0);
    if (timer) SetEquipState(kEquipLeaveAll);
    if ((EquipState() & 0x8000) == 0) return kRunning;
    if (timer) {
        FadeOutScreen(0, kFadeFrames);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    return static_cast<uint32_t>((EquipState() & 0x7DFF) | 0x200) << 16 | auxWord0;
}

void cEquipMenu::Start() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    Bind();
    CreateScreen();
}

void cEquipMenu::Bind() {
    std::memset(EmuMemory::Vram(), 0, 96 * 1024);
    std::memset(EmuMemory::Palette(), 0, 1024);
    uint8_t* tiles = MenuHandheldTextTiles();
    std::memset(tiles, 0, kMenuTextBufferSize);
    SetEquipState(kEquipOpen);
    gameData_ = MenuGameData::Get();
    if (gameData_ != nullptr) {
        // Item 188 worn as an accessory shows as status bit 8.
        for (int p = 0; p < 4; ++p) {
            uint8_t* record = gameData_->Record(gameData_->GetPartyMember(p));
            if (record == nullptr) continue;
            MenuCharacterRef member(record);
            if (member.GetAccessory0() == kStatusBit8Accessory || member.GetAccessory1() == kStatusBit8Accessory)
                member.SetStatusWord(static_cast<uint16_t>(member.GetStatusWord() | 0x100));
        }
    }
    handMode_ = ComputeHandMode(EditedEntry());
    Init(tiles, 15, 2);
    for (int n = 0; n < kTextMapEntries; ++n)
        EmuMapWrite16(kTextMap + 2u * static_cast<uint32_t>(n), static_cast<uint32_t>((kTextMapFirstTile + n) | 0xF000));
}

void cEquipMenu::CreateScreen() {
    screenHandle_ = UiCreateScreen(cUiFlbFieldMenuEqu::kScreenId, -1, nullptr, 0x800000);
    if (MenuScreenFailed(screenHandle_, "equipment")) {
        screenHandle_ = -1;
        // Nothing could be chosen: back to the main menu as the back button would.
        SetEquipState(kEquipLeaveToMain);
        return;
    }
    equipScreen_ = dynamic_cast<cUiFlbFieldMenuEqu*>(UiGetScreen(screenHandle_));
    if (equipScreen_ == nullptr) {
        if (screenHandle_ >= 0) UiDestroyScreen(screenHandle_);
        screenHandle_ = -1;
        return;
    }
    equipScreen_->Init(screenHandle_);
    equipScreen_->listener = this;
    SetScreen(equipScreen_);
    equipScreen_->SetUpList(kVisibleRows, kColumns, kListRows, kColumns);
    if (cUiFlbCommonEqu* list = List()) {
        list->SetSelectMode(2);
        list->selectCallback = OnListSelect;
        list->selectUser = screenHandle_;
        list->refillCallback = OnListRefill;
        list->refillUser = screenHandle_;
        list->windowCallback = OnListWindow;
        list->windowUser = screenHandle_;
        list->SetStoredRowTapSounds(kSoundMove, kUiGroupNoSound);
    }
    SetTitleText(screenHandle_, nullptr);
    if (gameData_ != nullptr) {
        for (int p = 0; p < 4; ++p)
            if (uint8_t* record = gameData_->Record(gameData_->GetPartyMember(p)))
                faces_[p] = UiGetPngTexture(UiFacePathM(MenuCharacterRef(record).GetGraphicIndex()));
    }
    substituteFace_ = UiGetPngTexture(UiFacePathM(kSubstituteFace));
    PutFace();
    if (cUiFlbCommonCharaInfoEqu* panel = equipScreen_->CharaInfoPanel()) {
        panel->SetSlotMode(0);
        // The panel's flicks switch the member.
        static_cast<cUiFlbFlickControl*>(panel)->listener = this;
    }
}

void cEquipMenu::PutFace() {
    cUiFlbCommonCharaInfoEqu* panel = equipScreen_ != nullptr ? equipScreen_->CharaInfoPanel() : nullptr;
    uint8_t* record = gameData_ != nullptr ? gameData_->Record(EditedEntry()) : nullptr;
    if (panel == nullptr || record == nullptr) return;
    const bool substitute = (MenuCharacterRef(record).GetStatusWord() & 0x20) != 0;
    panel->SetInstanceImage("NULL_FACE_M_Ins0000", substitute ? substituteFace_ : faces_[position_]);
}

void cEquipMenu::UpdatePadMode() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl == nullptr) return;
    if (AppIsKeyInputMode() == 0) {
        ctrl->SetGroupShowCursor(kButtonGroup, false);
        if (ctrl->GetCurrentGroup() == kButtonGroup)
            ctrl->SetCurrentGroup(kPlaceGroup);
        else if (ctrl->GetCurrentGroup() == kPlaceGroup)
            ctrl->SetCurrentGroup(kListGroup);
        const ButtonState* buttons = AppGetButtonState();
        if (buttons != nullptr && (buttons->pressed & kPadWakeMask) != 0) {
            AppSetKeyInputMode(1);
            ctrl->SetGroupShowCursor(kButtonGroup, true);
        }
        return;
    }
    if (ctrl->GetCurrentGroup() == kListGroup) FollowPad(ctrl->GetGroupCursor(kListGroup));
    // Back on the command buttons, neither the list nor the panel keeps a cursor.
    cUiFlbCommonCharaInfoEqu* panel = equipScreen_ != nullptr ? equipScreen_->CharaInfoPanel() : nullptr;
    if (ctrl->GetCurrentGroup() == kButtonGroup && panel != nullptr && panel->flickState == cUiFlbFlickControl::kIdle) {
        if (cUiFlbCommonEqu* list = List()) list->ResumeForPad();
        panel->HideCursorsForPad();
    }
}

// The confirm on a place puts the pad on the list's first entry while the list may show
// the page of the cursor it kept further down: the list shows the pad's row, where the
// list's cursor and the preview join the pad.
void cEquipMenu::FollowPad(int index) {
    cUiFlbCommonEqu* list = List();
    if (list == nullptr || index < 0 || index > count_) return;
    const int row = index / kColumns;
    if (row >= list->topRow && row < list->topRow + kVisibleRows) return;
    list->ScrollToRow(std::max(0, row - (kVisibleRows - 1)) - list->topRow);
}

void cEquipMenu::RunState() {
    switch (EquipState()) {
    case kEquipOpen: {
        const int entry = EditedEntry();
        slot_ = entry == kAccessoryOnlyEntry ? 4 : 0;
        if (equipScreen_ != nullptr) equipScreen_->SetMode(entry == kAccessoryOnlyEntry ? 1 : 0);
        OpenSlot(true);
        break;
    }
    case kEquipShowList:
    case kEquipShowAccessoryList: OpenSlot(false); break;
    case kEquipList:
    case kEquipAccessoryList:
        if (state != EquipState()) {
            state = static_cast<uint8_t>(EquipState());
            FillAllRows();
            if (cUiFlbCommonEqu* list = List()) {
                list->SetCursor(listCursor_);
                list->ResumeForPad();
            }
        }
        break;
    default: break;
    }
}

// The list of the chosen slot: candidates, rows from the first, the slot rows.
void cEquipMenu::OpenSlot(bool resetCursor) {
    BuildCandidates();
    if (resetCursor) listCursor_ = 0;
    listCursor_ = std::min(listCursor_, count_);
    firstRow_ = 0;
    if (cUiFlbCommonEqu* list = List()) {
        list->SetListSize(kVisibleRows, kColumns, std::max(kVisibleRows, (count_ + 2) / kColumns), kColumns);
        list->SetItemCount(count_ + 1);
        // Sizing put the list back at its first row; a kept cursor further down is shown on
        // its page, its row the page's last.
        const int top = std::max(0, listCursor_ / kColumns - (kVisibleRows - 1));
        if (top > 0) list->ScrollToRow(top - list->topRow);
    }
    FillAllRows();
    if (cUiFlbCommonEqu* list = List()) list->SetCursor(listCursor_);
    // Slot rows, the member's values and the preview of the row under the cursor (the
    // remove row's: the slot emptied).
    DrawMember(position_, slot_);
    if (listCursor_ != 0) ShowCandidate(position_, slot_, listCursor_, candidates_, count_);
    if (equipScreen_ != nullptr)
        if (cUiFlbCommonCharaInfoEqu* panel = equipScreen_->CharaInfoPanel()) panel->Select(kPlaceOfSlot[slot_]);
    if (cUiFlbCommonEqu* list = List()) list->ResumeForPad();
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        // The pad group took the list's size when it was bound; it moves over this slot's
        // rows only.
        ctrl->RefreshGroup(kListGroup, -1, false);
        ctrl->SetGroupCursor(kListGroup, listCursor_);
    }
    SetEquipState(AccessorySlot(slot_) ? kEquipAccessoryList : kEquipList);
    state = static_cast<uint8_t>(EquipState());
}

void cEquipMenu::BuildCandidates() { count_ = MenuBuildEquipCandidates(candidates_, position_, slot_); }

// ---------------------------------------------------------------------------- taps

void cEquipMenu::OnTapDown(int index) {
    if (index >= cUiFlbFieldMenuEqu::kPlaceIndex && index < cUiFlbFieldMenuEqu::kPlaceIndex + 6) {
        slot_ = kSlotOfPlace[index - cUiFlbFieldMenuEqu::kPlaceIndex];
        BuildCandidates();
        // The list cursor stays where the player left it; on a list too short for it,
        // opening the slot puts it on the last row, the nearest to where it was.
        SetEquipState(AccessorySlot(slot_) ? kEquipShowAccessoryList : kEquipShowList);
        return;
    }
    if (index == 2 || index == 3) {
        if (equipScreen_ != nullptr)
            if (cUiFlbCommonCharaInfoEqu* panel = equipScreen_->CharaInfoPanel()) panel->SetSlotMode(index == 2 ? 1 : 2);
        if (cUiFlbCommonEqu* list = List()) list->HideCursor();
    }
}

void cEquipMenu::OnTapUp(int index) {
    if (index != 2 && index != 3) return;
    if (equipScreen_ != nullptr)
        if (cUiFlbCommonCharaInfoEqu* panel = equipScreen_->CharaInfoPanel()) panel->SetSlotMode(0);
    if (cUiFlbCommonEqu* list = List()) list->ShowCursor();
}

void cEquipMenu::OnTapDecide(int index) {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const bool pad = AppIsKeyInputMode() != 0 && ctrl != nullptr;
    const int entry = EditedEntry();
    switch (index) {
    case 0:
        if (!pad) {
            SetEquipState(kEquipLeaveToMain);
        } else if (ctrl->GetCurrentGroup() == kListGroup) {
            ctrl->SelectGroup(kPlaceGroup, slot_);
        } else if (ctrl->GetCurrentGroup() == kPlaceGroup) {
            ctrl->SelectGroup(kButtonGroup, ctrl->GetGroupCursor(kButtonGroup));
        } else {
            SetEquipState(kEquipLeaveToMain);
        }
        return;
    case 1:
        if (pad) ctrl->SelectGroup(kPlaceGroup, slot_);
        return;
    case 2:
    case 3: {
        if (gameData_ == nullptr || gameData_->Record(entry) == nullptr) return;
        const int previousCount = count_;
        // A slot whose item the inventory cannot take back keeps it; the optimum fills
        // only the slots that were emptied.
        const int first = index == 3 && entry == kAccessoryOnlyEntry ? 4 : 0;
        const int last = index == 2 ? 3 : 5;
        for (int type = first; type <= last; ++type) gameData_->UnequipSlot(entry, type);
        if (index == 2) MenuEquipOptimum(entry);
        handMode_ = ComputeHandMode(entry);
        gameData_->RefreshCharacter(entry);
        RefillAfterChange(previousCount);
        if (pad) ctrl->SelectGroup(kButtonGroup, ctrl->GetGroupCursor(kButtonGroup));
        return;
    }
    case 4: SwitchMember(-1); return;
    case 5: SwitchMember(+1); return;
    default: return;
    }
}

void cEquipMenu::OnFlickPage(int direction) { SwitchMember(direction == 0 ? +1 : -1); }

// ---------------------------------------------------------------------------- list

cEquipMenu* cEquipMenu::OfScreen(int32_t handle) {
    auto* screen = dynamic_cast<cUiFlbFieldMenuEqu*>(UiGetScreen(handle));
    return screen != nullptr ? dynamic_cast<cEquipMenu*>(screen->listener) : nullptr;
}

void cEquipMenu::OnListSelect(int code, int item, int, int32_t user) {
    cEquipMenu* menu = OfScreen(user);
    if (menu == nullptr) return;
    if (code == 0)
        menu->FocusCandidate(item);
    else if (code == 2)
        menu->DecideCandidate(item);
}

void cEquipMenu::OnListRefill(int, int columns, int firstItem, int32_t user) {
    if (cEquipMenu* menu = OfScreen(user))
        menu->FillRowRange(firstItem, columns, menu->candidates_, menu->count_, menu->slot_, menu->position_);
}

void cEquipMenu::OnListWindow(int ringBase, int, int32_t user) {
    if (cEquipMenu* menu = OfScreen(user)) menu->firstRow_ = ringBase / kColumns;
}

void cEquipMenu::FocusCandidate(int index) {
    if (EquipState() != kEquipList && EquipState() != kEquipAccessoryList) return;
    if (index < 0 || index > count_) return;
    listCursor_ = index;
    ShowCandidate(position_, slot_, index, candidates_, count_);
}

void cEquipMenu::DecideCandidate(int index) {
    if (index < 0 || index > count_ || gameData_ == nullptr) return;
    const int entry = EditedEntry();
    uint8_t* record = gameData_->Record(entry);
    if (record == nullptr) return;
    MenuCharacterRef member(record);
    const int previousCount = count_;
    if (index == 0) {
        if (gameData_->UnequipSlot(entry, slot_) == 0) {
            SndPlaySoundById(kSoundRefused);
            return;
        }
        SndPlaySoundById(kSoundRemoved);
        gameData_->RefreshCharacter(entry);
    } else {
        const MenuEquipCandidate& c = candidates_[index - 1];
        if ((c.word & kMenuCannotChoose) != 0 || cMenuStringEquip::CandidateCount(c.word) == 0) {
            SndPlaySoundById(kSoundRefused);
            return;
        }
        // The old item goes back first; an inventory that cannot take it stops the
        // exchange and nothing changes. That stop plays the move sound, as the handheld
        // equip and accessory menus do, not the refusal of an unusable row.
        const int old = member.GetEquip(slot_);
        if (old != kMenuEmptyItem && gameData_->AddItem(old, 1) == -1) {
            SndPlaySoundById(kSoundMove);
            return;
        }
        SndPlaySoundById(kSoundMove);
        const int before = handMode_;
        member.SetEquip(slot_, c.item);
        gameData_->RemoveItemAt(c.word, 1);
        gameData_->RefreshCharacter(entry);
        const int after = ComputeHandMode(entry);
        if (AccessorySlot(slot_) && after != before && member.GetGraphicIndex() != kAccessoryOnlyPicture) {
            for (int type = 0; type <= 3; ++type) gameData_->UnequipSlot(entry, type);
            const bool refill = gameData_->GetOption(kMenuOptReequip) == 0;
            if (refill) MenuEquipOptimum(entry);
            gameData_->RefreshCharacter(entry);
            if (equipScreen_ != nullptr) {
                equipScreen_->SetInstanceLabel(kHelpLine, UiMesLabelById(refill ? kOptimumRefilled : kHandsEmptied, 1));
                equipScreen_->SetInstanceTextColour(kHelpLine, kMessageColour);
                equipScreen_->ShowInstance(kHelpLine);
            }
        }
    }
    RefillAfterChange(previousCount);
    handMode_ = ComputeHandMode(entry);
}

// Candidates, slot rows and list rows again; the scroll stays unless the list became
// shorter than one page.
void cEquipMenu::RefillAfterChange(int previousCount) {
    BuildCandidates();
    DrawSlots(position_);
    cUiFlbCommonEqu* list = List();
    if (list != nullptr) {
        list->SetItemCount(count_ + 1);
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->RefreshGroup(kListGroup, -1, false);
        if (count_ < previousCount && (count_ + 2) / kColumns <= kVisibleRows) {
            list->ScrollToRow(-list->topRow);
            firstRow_ = 0;
        }
    }
    listCursor_ = std::min(listCursor_, count_);
    FillAllRows();
    ShowValues();
}

// The member's values as they are now, and the preview of the row under the cursor
// against them; the help line stays as it is.
void cEquipMenu::ShowValues() {
    cUiFlbCommonParameter* panel = equipScreen_ != nullptr ? equipScreen_->ParameterPanel() : nullptr;
    if (panel == nullptr || gameData_ == nullptr || gameData_->Record(EditedEntry()) == nullptr) return;
    panel->SetCharacter(EditedEntry());
    if (listCursor_ >= 1 && listCursor_ <= count_) {
        const MenuEquipCandidate& c = candidates_[listCursor_ - 1];
        Preview(position_, slot_, c.item, (c.word & kMenuCannotChoose) != 0);
    } else {
        Preview(position_, slot_, kMenuEmptyItem, false);
    }
}

// Every row of the list: a list of at most 145 rows is filled whole, so no row shows a
// candidate of before.
void cEquipMenu::FillAllRows() { FillRowRange(0, count_ + 1, candidates_, count_, slot_, position_); }

// ---------------------------------------------------------------------------- members

void cEquipMenu::SwitchMember(int direction) {
    if (gameData_ == nullptr) return;
    const int start = position_;
    int found = -1;
    for (int step = 1; step <= 4 && found < 0; ++step) {
        const int p = ((start + direction * step) % 4 + 4) % 4;
        uint8_t* record = gameData_->Record(gameData_->GetPartyMember(p));
        if (record == nullptr) continue;
        const MenuCharacterRef member(record);
        const int picture = member.GetGraphicIndex();
        if ((record[20] & 0xC2) != 0 || picture > kAccessoryOnlyPicture) continue;
        if (member.GetActor() >= 13 && picture != kAccessoryOnlyPicture) continue;
        found = p;
    }
    if (found < 0 || found == start) {
        SndPlaySoundById(kSoundRefused);
        return;
    }
    position_ = found;
    const int entry = EditedEntry();
    const bool accessoriesOnly = MenuCharacterRef(gameData_->Record(entry)).GetGraphicIndex() == kAccessoryOnlyPicture;
    if (equipScreen_ != nullptr) equipScreen_->SetMode(accessoriesOnly ? 1 : 0);
    if (accessoriesOnly && slot_ < 4) slot_ = 4;
    PutFace();
    handMode_ = ComputeHandMode(entry);
    // Both pad groups start again: the list at its first entry, the places at the slot
    // the panel marks (an accessory-only member's moved to the first accessory).
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        ctrl->SetGroupCursor(kListGroup, 0);
        ctrl->SetGroupCursor(kPlaceGroup, slot_);
    }
    listCursor_ = 0;
    SetEquipState(AccessorySlot(slot_) ? kEquipShowAccessoryList : kEquipShowList);
    DrawMember(position_, slot_);
    BuildCandidates();
}
