#include "menus/accessory_menu.h"

#include <cstring>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/equip_candidates.h"
#include "menus/menu_runners.h"
#include "menus/menu_string_equip.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {


constexpr int kSoundMove = 356;
constexpr int kSoundRemoved = 360;
constexpr uint32_t kListScroll = 0x04000016;  // BG1 vertical offset
constexpr int kFirstAccessoryType = 4;
constexpr int kTwoWeaponsItem = 188;
constexpr uint16_t kStatusTwoWeapons = 0x100;
constexpr int kLabelColour = 1;
constexpr int kStatsLabel = 67;
constexpr int kCountLabel = 9;

// The candidate list, which the candidate builder writes through the memory map.
uint32_t CandidateList() {
    static const uint32_t list = EmuArenaAlloc(2 * kMenuEquipListCapacity, 4);
    return list;
}

void FillZero(uint32_t address, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; i += 4) EmuMapWrite32(address + i, 0);
}

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringAccess::DrawSlots(const MenuAccessTree& tree, int entry) {
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(4, 196, 4);
    drawer1_.SetAlignment(0);
    drawer1_.SetColor(0);
    if (tree.headings[0] != 0) drawer1_.DrawMessage(tree.headings[0], 32, 4);
    if (tree.headings[1] != 0) drawer1_.DrawMessage(tree.headings[1], 104, 4);
    drawer1_.SetColor(kLabelColour);
    for (int s = 0; s < 2; ++s)
        if (tree.slotLabels[s] != 0) drawer1_.DrawMessage(tree.slotLabels[s], 16, 24 + 14 * s);
    drawer1_.SetColor(0);
    uint8_t* record = data_ != nullptr ? data_->Record(entry) : nullptr;
    if (record == nullptr) return;
    const MenuCharacterRef member(record);
    for (int s = 0; s < 2; ++s) {
        const int item = member.GetEquip(kFirstAccessoryType + s);
        if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), 80, 24 + 14 * s);
    }
}

void cMenuStringAccess::DrawHelp(int item) {
    if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetHelpMessageId(), 8, 140);
}

void cMenuStringAccess::DrawCandidate(int d, uint16_t word) {
    const int y = 8 + 8 * d;
    const int position = word & 0x7FFF;
    if (position >= kMenuInventorySlots) return;
    const InventorySlotRef slot(position);
    drawer1_.SetColor((word & kMenuCannotChoose) != 0 ? 2 : 0);
    drawer1_.DrawMessage(ItemDataRef(slot.GetItemId()).GetNameMessageId(), 16, y);
    drawer1_.DrawMessage(kCountLabel, 96, y);
    drawer1_.DrawNumber(slot.GetCount(), 106, y, 2, 0, 0);
    drawer1_.SetColor(0);
}

void cMenuStringAccess::DrawComparison(int entry, int type, int item, bool hidden) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    data_->ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    int now[9];
    for (int i = 0; i < 9; ++i) now[i] = stats.GetStat(i);
    int with[9];
    cMenuStringEquip::PreviewStats(data_, entry, type, item, with);
    for (int i = 0; i < 9; ++i) {
        const int y = 60 + 8 * i;
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(kStatsLabel, 210, y);
        if (hidden) continue;
        drawer1_.SetColor(with[i] > now[i] ? 3 : with[i] < now[i] ? 2 : 0);
        drawer1_.DrawNumber(with[i], 218, y, 3, 0, 0);
    }
    drawer1_.SetColor(0);
}

void cMenuStringAccess::DrawNotice(bool leaveEmpty) {
    drawer1_.DrawMessage(leaveEmpty ? kNoticeRemoved : kNoticeReequip, 8, 140);
    drawer1_.DrawMessage(kNoticeSecondLine, 8, 148);
}

// ---------------------------------------------------------------------------- menu

cAccessMenu::cAccessMenu(uint32_t word, const MenuAccessTree& given)
    : position(static_cast<int>(word & 0xFF)), listAddress(CandidateList()), tree(given) {
    // The tree may give no counts: the menu always has two actions and two slots.
    if (tree.actionCount <= 0) tree.actionCount = 2;
    if (tree.slotCount <= 0) tree.slotCount = 2;
}

int cAccessMenu::Entry() const { return data != nullptr && position >= 0 && position < 4 ? data->GetPartyMember(position) : kMenuNoCharacter; }

uint16_t cAccessMenu::Candidate(int i) const {
    return i >= 0 && i < count ? static_cast<uint16_t>(EmuMapRead16(listAddress + 2u * static_cast<uint32_t>(i))) : 0;
}

int cAccessMenu::HandModeOf(int entry) {
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr || view->Record(entry) == nullptr) return 0;
    view->ComputeCharacterStats(entry);
    const int flags = MenuStatBlock().Byte(56);
    return (flags >> 5 & 1) | (flags >> 4 & 1) << 1 | (flags >> 3 & 1) << 2;
}

void cAccessMenu::Start() {
    BeginScreen();
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    stateWord = kAccessAction;
    windowLayer->Setup(5, 13, 0, 0, true);
    // Wearing the two-weapon accessory shows in the status word.
    for (int p = 0; p < 4 && data != nullptr; ++p) {
        const int member = data->GetPartyMember(p);
        uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        if (record == nullptr) continue;
        MenuCharacterRef ref(record);
        if (ref.GetAccessory0() == kTwoWeaponsItem || ref.GetAccessory1() == kTwoWeaponsItem)
            ref.SetStatusWord(static_cast<uint16_t>(ref.GetStatusWord() | kStatusTwoWeapons));
    }
    if (Entry() == kMenuNoCharacter) {
        // No member at that position: back to the main menu.
        stateWord = kAccessToMain;
        return;
    }
    handMode = handModeBefore = HandModeOf(Entry());
    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    strings.DrawSlots(tree, Entry());
    StartGradation();
    FadeInPalette();
}

void cAccessMenu::RunState(const MenuKeys& keys) {
    switch (stateWord) {
    case kAccessAction: ActionState(keys.pressed, keys.repeat, keys.held); break;
    case kAccessEquip:
    case kAccessRemove: SlotState(keys.pressed, keys.repeat, keys.held); break;
    case kAccessCandidates: CandidateState(keys.pressed, keys.repeat, keys.held); break;
    case kAccessNotice: NoticeState(keys.pressed); break;
    case kAccessScroll: ScrollState(); break;
    default: break;
    }
    strings.FlushUpload(&tasks);
    if (sprites != nullptr) sprites->BuildOam(0);
}

void cAccessMenu::SwitchMember(int direction) {
    const int before = position;
    for (int step = 1; step <= 4; ++step) {
        const int p = ((before + direction * step) % 4 + 4) % 4;
        const int member = data != nullptr ? data->GetPartyMember(p) : kMenuNoCharacter;
        uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        if (record == nullptr || (record[20] & 0xC2) != 0) continue;
        const MenuCharacterRef ref(record);
        if (ref.GetGraphicIndex() >= 14 || ref.GetActor() >= 14) continue;
        position = p;
        break;
    }
    if (position != before) handMode = handModeBefore = HandModeOf(Entry());
    displayState = 0;
    strings.DrawSlots(tree, Entry());
}

void cAccessMenu::ShowNotice() {
    strings.DrawNotice(data != nullptr && data->GetOption(kMenuOptReequip) == 1);
    stateWord = kAccessNotice;
}

void cAccessMenu::ShoulderKeys(uint32_t pressed, uint32_t held) {
    if ((pressed & (kMenuKeyR | kMenuKeyL)) == 0 || (held & (kMenuKeyR | kMenuKeyL)) == (kMenuKeyR | kMenuKeyL)) return;
    SndPlaySoundById(kSoundMove);
    // The member changes only while the hand mode is as it was.
    if (HandModeChanged())
        ShowNotice();
    else
        SwitchMember((pressed & kMenuKeyR) != 0 ? 1 : -1);
}

void cAccessMenu::ActionState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        SndPlaySoundById(kSoundMove);
        action = ((action + (sideways == kMenuKeyRight ? 1 : -1)) % tree.actionCount + tree.actionCount) % tree.actionCount;
    } else if ((pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        slot = 0;
        displayState = 0;
        stateWord = static_cast<uint16_t>(kAccessEquip + action);
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        if (HandModeChanged())
            ShowNotice();
        else
            stateWord = kAccessToMain;
    } else {
        ShoulderKeys(pressed, held);
    }
    cursorX = 32 + 72 * action;
    cursorY = 4;
}

void cAccessMenu::RebuildSlotView() {
    uint8_t* tiles = MenuHandheldTextTiles();
    if (tiles != nullptr) std::memset(tiles, 0, 0x1000);
    FillZero(0x06000C00, 10 * 1024);
    FillZero(0x06003C00, 10 * 1024);
    if (tiles != nullptr) std::memset(tiles + 0x1000, 0, 0x1000);
    const int entry = Entry();
    strings.DrawSlots(tree, entry);
    uint8_t* record = data != nullptr ? data->Record(entry) : nullptr;
    const int worn = record != nullptr ? MenuCharacterRef(record).GetEquip(kFirstAccessoryType + slot) : kMenuEmptyItem;
    strings.DrawHelp(worn);
    if (stateWord == kAccessRemove) strings.DrawComparison(entry, kFirstAccessoryType + slot, kMenuEmptyItem, false);
    strings.MarkForUpload();
    displayState = stateWord;
}

void cAccessMenu::SlotState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    if (displayState != stateWord) RebuildSlotView();
    const int entry = Entry();
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        SndPlaySoundById(kSoundMove);
        slot = ((slot + (vertical == kMenuKeyDown ? 1 : -1)) % tree.slotCount + tree.slotCount) % tree.slotCount;
        displayState = 0;
    } else if ((pressed & kMenuKeyA) != 0) {
        if (stateWord == kAccessEquip) {
            count = MenuBuildEquipPositions(listAddress, position, kFirstAccessoryType + slot);
            if (count > 0) {
                SndPlaySoundById(kSoundMove);
                listCursor = firstRow = targetRow = 0;
                scrollY = 0;
                EmuMapWrite16(kListScroll, 0);
                DrawRows();
                ShowCandidate();
                stateWord = kAccessCandidates;
            } else {
                Refuse();
            }
        } else if (data != nullptr && data->UnequipSlot(entry, kFirstAccessoryType + slot) == 1) {
            SndPlaySoundById(kSoundRemoved);
            data->RefreshCharacter(entry);
            handMode = HandModeOf(entry);
            displayState = 0;
        } else {
            Refuse();
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        slot = 0;
        stateWord = kAccessAction;
        strings.DrawSlots(tree, entry);
    } else {
        ShoulderKeys(pressed, held);
    }
    if (stateWord == kAccessEquip || stateWord == kAccessRemove) {
        cursorX = 64;
        cursorY = 24 + 14 * slot;
    }
}

void cAccessMenu::DrawRows() {
    for (int d = 0; d < kVisibleRows && firstRow + d < count; ++d) strings.DrawCandidate(d, Candidate(firstRow + d));
    strings.MarkForUpload();
}

void cAccessMenu::ShowCandidate() {
    const uint16_t word = Candidate(listCursor);
    const int item = (word & 0x7FFF) < kMenuInventorySlots ? InventorySlotRef(word & 0x7FFF).GetItemId() : kMenuEmptyItem;
    strings.DrawHelp(item);
    strings.DrawComparison(Entry(), kFirstAccessoryType + slot, item, false);
    cursorX = 8;
    cursorY = 8 + kRowPixels * (listCursor - firstRow);
}

void cAccessMenu::CandidateState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    const int entry = Entry();
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    const bool pageKey = (pressed & (kMenuKeyR | kMenuKeyL)) != 0 && (held & (kMenuKeyR | kMenuKeyL)) != (kMenuKeyR | kMenuKeyL);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        const int next = listCursor + (vertical == kMenuKeyDown ? 1 : -1);
        if (next < 0 || next >= count) return;
        SndPlaySoundById(kSoundMove);
        listCursor = next;
        ShowCandidate();
        if (listCursor < firstRow || listCursor >= firstRow + kVisibleRows) {
            // One row out of the window: the list scrolls by a row.
            targetRow = listCursor < firstRow ? firstRow - 1 : firstRow + 1;
            scrollFrames = 0;
            stateWord = kAccessScroll;
        }
    } else if (pageKey) {
        SndPlaySoundById(kSoundMove);
        const int step = (pressed & kMenuKeyR) != 0 ? kVisibleRows : -kVisibleRows;
        listCursor = listCursor + step < 0 ? 0 : listCursor + step >= count ? count - 1 : listCursor + step;
        const int lastFirst = count > kVisibleRows ? count - kVisibleRows : 0;
        firstRow = firstRow + step < 0 ? 0 : firstRow + step > lastFirst ? lastFirst : firstRow + step;
        if (listCursor < firstRow) firstRow = listCursor;
        targetRow = firstRow;
        scrollY = kRowPixels * firstRow;
        EmuMapWrite16(kListScroll, static_cast<uint32_t>(scrollY));
        DrawRows();
        ShowCandidate();
    } else if ((pressed & kMenuKeyA) != 0) {
        const uint16_t word = Candidate(listCursor);
        const int from = word & 0x7FFF;
        uint8_t* record = data != nullptr ? data->Record(entry) : nullptr;
        if (record == nullptr || (word & kMenuCannotChoose) != 0 || from >= kMenuInventorySlots) {
            Refuse();
            return;
        }
        MenuCharacterRef member(record);
        const int type = kFirstAccessoryType + slot;
        const int old = member.GetEquip(type);
        // The old accessory must find a place first; when it cannot, nothing changes.
        if (old != kMenuEmptyItem && data->AddItem(old, 1) == -1) {
            Refuse();
            return;
        }
        SndPlaySoundById(kSoundMove);
        member.SetEquip(type, InventorySlotRef(from).GetItemId());
        data->RemoveItemAt(from, 1);
        data->RefreshCharacter(entry);
        handMode = HandModeOf(entry);
        displayState = 0;
        stateWord = kAccessEquip;
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        displayState = 0;
        stateWord = kAccessEquip;
    }
}

void cAccessMenu::ScrollState() {
    const int target = kRowPixels * targetRow;
    scrollY += scrollY < target ? kScrollPixels : -kScrollPixels;
    EmuMapWrite16(kListScroll, static_cast<uint32_t>(scrollY) & 0x1FF);
    if (++scrollFrames % 2 == 0) {
        firstRow = targetRow;
        DrawRows();
    }
    if (scrollY == target) {
        firstRow = targetRow;
        scrollFrames = 0;
        stateWord = kAccessCandidates;
        cursorY = 8 + kRowPixels * (listCursor - firstRow);
    }
}

void cAccessMenu::NoticeState(uint32_t pressed) {
    if (pressed == 0) return;
    const int entry = Entry();
    if (data != nullptr) {
        for (int type = 0; type < 4; ++type) data->UnequipSlot(entry, type);
        if (data->GetOption(kMenuOptReequip) == 0) MenuEquipOptimum(entry);
        data->RefreshCharacter(entry);
    }
    operand = static_cast<uint16_t>(position);
    stateWord = kAccessToEquip;
}

uint32_t MenuRunAccessory(uint32_t word) {
    // The runner's tree gives no counts and no texts here.
    return MenuRunToEnd<cAccessMenu>(word, MenuAccessTree{0, {0, 0}, 0, {0, 0}});
}
