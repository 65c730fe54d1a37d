/*
 * Runs the accessory screen for one party member: choose equip or remove, choose one of two slots,
 * then take an item from a scrolling list. Each frame RunState hands the keys to the handler of
 * stateWord, and ShowView then redraws if displayState no longer matches, so a handler asks for a
 * redraw by changing stateWord or zeroing displayState. Candidates are inventory position words in
 * a shared list, drawn on a canvas in video memory, while the other texts go to the text layer.
 * handMode is recomputed after an equipment change; once it differs from handModeBefore, leaving
 * or switching member leads through a notice to the equip menu.
 */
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
// Slot numbers 0 and 1 become equipment types 4 and 5 by adding this; NoticeState empties types 0
// to 3, so it leaves the accessories on.
constexpr int kFirstAccessoryType = 4;
constexpr int kTwoWeaponsItem = 188;
constexpr uint16_t kStatusTwoWeapons = 0x100;
constexpr int kLabelColour = 1;
constexpr int kHeading = 4;
constexpr int kStatsLabel = 67;
constexpr int kCountLabel = 9;
constexpr int kWindowLayout = 5;

// The list layer (BG1): a 32 x 10 tile canvas drawn in video memory, copied each frame to
// character block 3 from tile 160, which rows 8-17 of screen block 14 show; canvas row r
// lies at screen y 64 + 8 r before scrolling, and window 0 lets rows 1-8 through.
constexpr uint32_t kCanvas = 0x06003C00, kScratch = 0x06000C00, kListShown = 0x0600D400;
// A row is 32 tiles of 32 bytes, 0x400. The canvas is ten rows, 0x2800, and a scroll moves nine of
// them, 0x2400.
constexpr uint32_t kCanvasBytes = 0x2800, kShiftBytes = 0x2400, kRowBytes = 0x400;
constexpr int kCanvasRows = 10;
// This is the map entry of row 8 in the screen block: eight rows of 32 two-byte entries, 0x200
// bytes, past its start.
constexpr uint32_t kListMap = 0x06007200;
constexpr int kListMapEntries = 320, kListFirstTile = 160;
constexpr int kListTop = 64;

// Text rows of the help line and the stats column.
constexpr int kHelpFirstRow = 17, kHelpRows = 3;
// Rows 7 to 16 and columns 24 to 31 cover y 56 to 135 from x 192 on, which holds the nine stat
// lines at y 60 to 124 without touching the slot texts or the help line.
constexpr int kStatsFirstRow = 7, kStatsRows = 10, kStatsFirstColumn = 24;

// Window 0 spans x 0 to 119 and y 72 to 135. The outside mask 0x3D lacks the BG1 bit, so the
// list's spare rows stay hidden above and below the window until a scroll brings one in.
const cReg16SetTask::Record kStartRegisters[] = {
    {0x04000000, 0x3740}, {0x04000008, 0x0F49}, {0x04000010, 0},      {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},
    {0x04000048, 0x3F3F}, {0x0400004A, 0x003D}, {0x04000040, 0x0078}, {0x04000044, 0x4888},
};

// The candidate list, which the candidate builder writes through the memory map.
uint32_t CandidateList() {
    // Allocated on first use and kept for the whole run, so every menu instance shares one list,
    // and building a new list overwrites the previous one.
    static const uint32_t list = EmuArenaAlloc(2 * kMenuEquipListCapacity, 4);
    return list;
}

uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// Clears from firstColumn to the right edge of each row. With firstColumn 24, eight tiles or 256
// bytes go per row, and the columns to the left keep their text.
void ClearTextRows(int first, int rows, int firstColumn = 0) {
    uint8_t* tiles = MenuHandheldTextTiles();
    for (int r = first; tiles != nullptr && r < first + rows; ++r)
        std::memset(tiles + (r * 32 + firstColumn) * 32, 0, static_cast<size_t>(32 * (32 - firstColumn)));
}

void ClearCanvases() {
    std::memset(Vram(kScratch), 0, kCanvasBytes);
    std::memset(Vram(kCanvas), 0, kCanvasBytes);
}

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringAccess::DrawSlots(const MenuAccessTree& tree, int entry) {
    drawer1_.SetColor(kLabelColour);
    drawer1_.SetAlignment(2);
    drawer1_.DrawMessage(kHeading, 196, 4);
    drawer1_.SetAlignment(0);
    drawer1_.SetColor(0);
    if (tree.headings[0] != 0) drawer1_.DrawMessage(tree.headings[0], 32, 4);
    if (tree.headings[1] != 0) drawer1_.DrawMessage(tree.headings[1], 104, 4);
    drawer1_.SetColor(kLabelColour);
    for (int s = 0; s < 2; ++s)
        if (tree.slotLabels[s] != 0) drawer1_.DrawMessage(tree.slotLabels[s], 16, 24 + 14 * s);
    drawer1_.SetColor(0);
    // The headings and labels above are drawn even without a member; only the worn accessories
    // need a record.
    uint8_t* record = data_ != nullptr ? data_->Record(entry) : nullptr;
    if (record == nullptr) return;
    const MenuCharacterRef member(record);
    for (int s = 0; s < 2; ++s) {
        const int item = member.GetEquip(kFirstAccessoryType + s);
        if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetNameMessageId(), 80, 24 + 14 * s);
    }
}

void cMenuStringAccess::DrawStats(int entry) { DrawStatValues(entry, 192, 60); }

void cMenuStringAccess::DrawHelp(int item) {
    if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetHelpMessageId(), 8, 140);
}

void cMenuStringAccess::DrawCandidate(uint8_t* canvas, int canvasRow, uint16_t word) {
    // The low 15 bits are the inventory position, and the flag for an item that cannot be chosen
    // is kept apart from them. A position past the inventory draws nothing.
    const int position = word & 0x7FFF;
    if (canvas == nullptr || position >= kMenuInventorySlots) return;
    const InventorySlotRef slot(position);
    const int y = 8 * canvasRow;
    // The drawer is pointed at the list canvas for this row only. It must be set back to the text
    // tiles at the end, or the next help or stats text would land in the list.
    SetCanvas(canvas, 32, kCanvasRows);
    drawer1_.SetColor((word & kMenuCannotChoose) != 0 ? 2 : 0);
    drawer1_.DrawMessage(ItemDataRef(slot.GetItemId()).GetNameMessageId(), 16, y);
    drawer1_.DrawMessage(kCountLabel, 96, y);
    drawer1_.DrawNumber(slot.GetCount(), 106, y, 2, 0, 0);
    drawer1_.SetColor(0);
    SetCanvas(tiles_, 32, 21);
}

void cMenuStringAccess::DrawComparison(int entry, int type, int item, bool hidden) {
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    // The stat block is not told which character it describes; it holds what was computed last, so
    // the computation has to come right before the reading.
    data_->ComputeCharacterStats(entry);
    const MenuStatBlock stats;
    int now[9];
    // The current values are copied out before the preview runs, so the comparison does not depend
    // on what the preview leaves in the stat block.
    for (int i = 0; i < 9; ++i) now[i] = stats.GetStat(i);
    int with[9];
    cMenuStringEquip::PreviewStats(data_, entry, type, item, with);
    for (int i = 0; i < 9; ++i) {
        const int y = 60 + 8 * i;
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(kStatsLabel, 210, y);
        if (hidden) continue;
        // Colour 3 marks a gain, 2 a loss and 0 no change: going from 12 to 15 is drawn in colour
        // 3, from 12 to 10 in colour 2.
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
    // Both counts are divisors when the cursors wrap, so neither may stay zero. Two actions also
    // match the states: kAccessEquip plus action gives equip or remove.
    if (tree.slotCount <= 0) tree.slotCount = 2;
}

// Turns the party position into a character entry. The position comes from a whole byte of the
// start word, so values of 4 and up are possible and give no character.
int cAccessMenu::Entry() const { return data != nullptr && position >= 0 && position < 4 ? data->GetPartyMember(position) : kMenuNoCharacter; }

// An index outside the list gives 0, which is also a valid word for inventory position 0. Callers
// therefore keep the index below count rather than test the result.
uint16_t cAccessMenu::Candidate(int i) const {
    return i >= 0 && i < count ? static_cast<uint16_t>(EmuMapRead16(listAddress + 2u * static_cast<uint32_t>(i))) : 0;
}

int cAccessMenu::HandModeOf(int entry) {
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr || view->Record(entry) == nullptr) return 0;
    view->ComputeCharacterStats(entry);
    const int flags = MenuStatBlock().Byte(56);
    // Bits 5, 4 and 3 become bits 0, 1 and 2, in reversed order. Flags 0x28 have bits 5 and 3 set,
    // which gives 1 + 4 = 5. The result is only compared for equality.
    return (flags >> 5 & 1) | (flags >> 4 & 1) << 1 | (flags >> 3 & 1) << 2;
}

void cAccessMenu::LoadMemberSprite(bool atOnce) {
    uint8_t* record = data != nullptr ? data->Record(Entry()) : nullptr;
    if (record == nullptr) {
        HideObject(kFace);
        return;
    }
    // The flag 0x20 in record byte 20 selects face 19 whatever the member is; otherwise graphic
    // index 3, for example, gives face 7.
    const int face = (record[20] & 0x20) != 0 ? 19 : 4 + MenuCharacterRef(record).GetGraphicIndex();
    sprites->LoadObjectGraphics(face, 6, 1, atOnce);
    sprites->SetObject(kFace, face, 0, 0, 255);
    PlaceObject(kFace, 187, 27);
}

void cAccessMenu::Start() {
    BeginScreen();
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    stateWord = kAccessAction;
    displayState = 0;
    windowLayer->QueueBgControl();
    windowLayer->Setup(kWindowLayout, 13, 0, 0, true);
    // Wearing the two-weapon accessory shows in the status word.
    for (int p = 0; p < 4 && data != nullptr; ++p) {
        const int member = data->GetPartyMember(p);
        uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        if (record == nullptr) continue;
        MenuCharacterRef ref(record);
        if (ref.GetAccessory0() == kTwoWeaponsItem || ref.GetAccessory1() == kTwoWeaponsItem)
            ref.SetStatusWord(static_cast<uint16_t>(ref.GetStatusWord() | kStatusTwoWeapons));
    }
    // This leaves before the sprites, the list map and the first view are set up. The end state
    // has bit 15 set, which ShowView takes as nothing to draw.
    if (Entry() == kMenuNoCharacter) {
        // No member at that position: back to the main menu.
        stateWord = kAccessToMain;
        return;
    }
    // Both values start equal, so only a change made in this menu can later count as a changed
    // hand mode.
    handMode = handModeBefore = HandModeOf(Entry());

    // Cursors and arrows from graphics slot 0, the member's face from its own slot.
    sprites->LoadObjectGraphics(0, 0, 0, true);
    for (int e : {kActionCursor, kSlotCursor, kListCursor}) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->SetObject(kMoreAbove, 0, 12, 6, 255);
    sprites->SetObject(kMoreBelow, 0, 14, 7, 255);
    sprites->SetObject(kPreviousMember, 0, 6, 4, 255);
    sprites->SetObject(kNextMember, 0, 8, 5, 255);
    for (int e : {kMoreAbove, kMoreBelow, kPreviousMember, kNextMember}) sprites->objects[e].player.playFlags |= 3;
    LoadMemberSprite(true);

    strings.Init(MenuHandheldTextTiles(), 15, 2);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    // Maps the ten list rows once to consecutive tiles 160 to 479 with palette 15. From then on
    // list changes only rewrite tile data, never the map.
    for (int n = 0; n < kListMapEntries; ++n)
        EmuMapWrite16(kListMap + 2u * static_cast<uint32_t>(n), static_cast<uint32_t>((kListFirstTile + n) | 0xF000));
    listUpload.Set(Vram(kListShown), Vram(kCanvas), kCanvasBytes);
    // The task keeps a pointer to scrollRecord, so SetScrollOffset changes the offset by writing
    // the record and needs just one queued task.
    scrollTask.records = &scrollRecord;
    scrollTask.count = 1;
    // The first view is drawn and its text queued before the screen starts, so that the opening
    // picture is already complete.
    ShowView();
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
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
    // Drawing after the handler shows a new state in the same frame as the key that caused it.
    ShowView();
    FinishListFrame(keys, strings, listUpload);
}

// ---------------------------------------------------------------------------- views

void cAccessMenu::ShowView() {
    // Words with bit 15 end the menu and have no view. The scroll state falls through to the
    // default below, so the list view stays up while it moves.
    if ((stateWord & 0x8000) != 0 || displayState == stateWord) return;
    switch (stateWord) {
    case kAccessAction: DrawActionView(); break;
    case kAccessEquip:
    case kAccessRemove: DrawSlotView(); break;
    case kAccessCandidates: DrawListView(); break;
    case kAccessNotice: DrawNoticeView(); break;
    default: break;
    }
}

void cAccessMenu::DrawActionView() {
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    ClearCanvases();
    PlaceObject(kActionCursor, 16 + 72 * action, 4);
    SetObjectBlink(kActionCursor, false);
    for (int e : {kSlotCursor, kListCursor, kMoreAbove, kMoreBelow}) HideObject(e);
    PlaceObject(kPreviousMember, 0, 0);
    PlaceObject(kNextMember, 224, 0);
    const int entry = Entry();
    strings.DrawSlots(tree, entry);
    strings.DrawStats(entry);
    displayState = kAccessAction;
}

void cAccessMenu::DrawSlotView() {
    if (uint8_t* tiles = MenuHandheldTextTiles()) std::memset(tiles, 0, kMenuTextBufferSize);
    ClearCanvases();
    PlaceObject(kActionCursor, 16 + 72 * action, 4);
    SetObjectBlink(kActionCursor, true);
    PlaceObject(kSlotCursor, 64, 24 + 14 * slot);
    SetObjectBlink(kSlotCursor, false);
    for (int e : {kListCursor, kMoreAbove, kMoreBelow}) HideObject(e);
    PlaceObject(kPreviousMember, 0, 0);
    PlaceObject(kNextMember, 224, 0);
    // A list left behind may have queued another offset; the layer goes back to rest before the
    // list is opened again.
    SetScrollOffset(0);
    const int entry = Entry();
    strings.DrawSlots(tree, entry);
    uint8_t* record = data != nullptr ? data->Record(entry) : nullptr;
    const int worn = record != nullptr ? MenuCharacterRef(record).GetEquip(kFirstAccessoryType + slot) : kMenuEmptyItem;
    strings.DrawHelp(worn);
    strings.DrawStats(entry);
    // Only the remove action previews the stats with the slot empty; for equip the comparison
    // waits until a candidate is under the cursor.
    if (stateWord == kAccessRemove) strings.DrawComparison(entry, kFirstAccessoryType + slot, kMenuEmptyItem, false);
    // Equip and remove share this view, so the actual state is recorded; otherwise ShowView would
    // redraw it each frame for one of them.
    displayState = stateWord;
}

void cAccessMenu::DrawListView() {
    // Only the canvases are cleared. The headings and worn accessories from the slot view stay on
    // the text layer beside the list, and ShowCandidate replaces just the help and stats areas.
    ClearCanvases();
    SetObjectBlink(kSlotCursor, true);
    HideObject(kPreviousMember);
    HideObject(kNextMember);
    SetScrollOffset(0);
    // The cursor is placed relative to targetRow, so the two must agree whenever no scroll is
    // running.
    targetRow = firstRow;
    // Candidates fill canvas rows 1 to 8. Rows 0 and 9 stay empty for the line that a scroll
    // brings in.
    for (int d = 0; d < kVisibleRows && firstRow + d < count; ++d)
        strings.DrawCandidate(Vram(kCanvas), 1 + d, Candidate(firstRow + d));
    PlaceListArrows(firstRow);
    ShowCandidate();
    displayState = kAccessCandidates;
}

void cAccessMenu::DrawNoticeView() {
    ClearTextRows(kHelpFirstRow, kHelpRows);
    strings.DrawNotice(data != nullptr && data->GetOption(kMenuOptReequip) == 1);
    displayState = kAccessNotice;
}

// Called on every cursor move, so the old help and stats are wiped first; text is drawn over the
// tiles and would otherwise mix with the previous item's.
void cAccessMenu::ShowCandidate() {
    const uint16_t word = Candidate(listCursor);
    const int item = (word & 0x7FFF) < kMenuInventorySlots ? InventorySlotRef(word & 0x7FFF).GetItemId() : kMenuEmptyItem;
    const int entry = Entry();
    ClearTextRows(kHelpFirstRow, kHelpRows);
    ClearTextRows(kStatsFirstRow, kStatsRows, kStatsFirstColumn);
    strings.DrawHelp(item);
    strings.DrawStats(entry);
    strings.DrawComparison(entry, kFirstAccessoryType + slot, item, false);
    PlaceListCursor();
}

// Measured from targetRow, so at the start of a scroll the cursor already stands where it will
// end. Moving to candidate 8 with targetRow 1 gives y 64 + 8 * 8 = 128, the last visible row.
void cAccessMenu::PlaceListCursor() { PlaceObject(kListCursor, 0, kListTop + 8 * (1 + listCursor - targetRow)); }

// Takes the top row as an argument so that a scroll can show the arrows of its end position at
// once. With 12 candidates and top 4, 4 + 8 is not below 12, so the lower arrow is hidden.
void cAccessMenu::PlaceListArrows(int top) {
    if (top != 0)
        PlaceObject(kMoreAbove, 56, 64);
    else
        HideObject(kMoreAbove);
    if (top + kVisibleRows < count)
        PlaceObject(kMoreBelow, 56, 136);
    else
        HideObject(kMoreBelow);
}

void cAccessMenu::SetScrollOffset(int offset) {
    // The scroll register takes nine bits, so an offset of -4 is written as 508, which wraps round
    // to the same place.
    scrollRecord.value = static_cast<uint16_t>(offset & 0x1FF);
    if (!scrollTask.IsQueued()) tasks.Append(&scrollTask);
}

// ---------------------------------------------------------------------------- states

void cAccessMenu::SwitchMember(int direction) {
    const int before = position;
    for (int step = 1; step <= 4; ++step) {
        // The double remainder keeps the result in 0 to 3 for negative steps too: from position 0
        // going back, -1 becomes 3. The fourth step lands on the starting position, so with no
        // other fitting member the position stays.
        const int p = ((before + direction * step) % 4 + 4) % 4;
        const int member = data != nullptr ? data->GetPartyMember(p) : kMenuNoCharacter;
        uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        // Empty places and members with any of the 0xC2 bits in record byte 20 are passed over, as
        // are those whose graphic index or actor is 14 or more.
        if (record == nullptr || (record[20] & 0xC2) != 0) continue;
        const MenuCharacterRef ref(record);
        if (ref.GetGraphicIndex() >= 14 || ref.GetActor() >= 14) continue;
        position = p;
        break;
    }
    if (position != before) {
        // The new member brings a new baseline. Keeping the old one would make a mere difference
        // between two members look like a changed hand mode.
        handMode = handModeBefore = HandModeOf(Entry());
        LoadMemberSprite(false);
    }
    displayState = 0;
}

void cAccessMenu::ShoulderKeys(uint32_t pressed, uint32_t held) {
    // A fresh press of R or L is needed, and holding both at once does nothing.
    if ((pressed & (kMenuKeyR | kMenuKeyL)) == 0 || (held & (kMenuKeyR | kMenuKeyL)) == (kMenuKeyR | kMenuKeyL)) return;
    SndPlaySoundById(kSoundMove);
    // The member changes only while the hand mode is as it was.
    if (HandModeChanged())
        stateWord = kAccessNotice;
    else
        SwitchMember((pressed & kMenuKeyR) != 0 ? 1 : -1);
}

void cAccessMenu::ActionState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    const uint32_t sideways = repeat & (kMenuKeyLeft | kMenuKeyRight);
    // Left and right together match neither case, so they do not move the cursor and the other
    // keys are still looked at.
    if (sideways == kMenuKeyLeft || sideways == kMenuKeyRight) {
        SndPlaySoundById(kSoundMove);
        action = ((action + (sideways == kMenuKeyRight ? 1 : -1)) % tree.actionCount + tree.actionCount) % tree.actionCount;
        PlaceObject(kActionCursor, 16 + 72 * action, 4);
    } else if ((pressed & kMenuKeyA) != 0) {
        SndPlaySoundById(kSoundMove);
        slot = 0;
        // The actions follow the order of the states: action 0 gives kAccessEquip, action 1 gives
        // kAccessRemove.
        stateWord = static_cast<uint16_t>(kAccessEquip + action);
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        // Going back to the main menu is allowed only with the hand mode unchanged; otherwise the
        // notice comes first and the way leads to the equip menu.
        stateWord = HandModeChanged() ? kAccessNotice : kAccessToMain;
    } else {
        ShoulderKeys(pressed, held);
    }
}

void cAccessMenu::SlotState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    const int entry = Entry();
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        SndPlaySoundById(kSoundMove);
        slot = ((slot + (vertical == kMenuKeyDown ? 1 : -1)) % tree.slotCount + tree.slotCount) % tree.slotCount;
        // The state stays the same, so zeroing displayState is what gets the slot cursor, help and
        // comparison redrawn.
        displayState = 0;
    } else if ((pressed & kMenuKeyA) != 0) {
        if (stateWord == kAccessEquip) {
            // The list is built afresh for the chosen slot each time, as equipping changes the
            // inventory. An empty list is refused, so the candidate state can rely on at least one
            // entry.
            count = MenuBuildEquipPositions(listAddress, position, kFirstAccessoryType + slot);
            if (count > 0) {
                SndPlaySoundById(kSoundMove);
                listCursor = firstRow = targetRow = 0;
                stateWord = kAccessCandidates;
            } else {
                Refuse();
            }
        } else if (data != nullptr && data->UnequipSlot(entry, kFirstAccessoryType + slot) == 1) {
            SndPlaySoundById(kSoundRemoved);
            data->RefreshCharacter(entry);
            // Taken after the refresh, as removing an accessory can change the hand mode; B and
            // the shoulder keys test the difference later.
            handMode = HandModeOf(entry);
            displayState = 0;
        } else {
            Refuse();
        }
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        slot = 0;
        stateWord = kAccessAction;
    } else {
        ShoulderKeys(pressed, held);
    }
}

void cAccessMenu::CandidateState(uint32_t pressed, uint32_t repeat, uint32_t held) {
    const int entry = Entry();
    const uint32_t vertical = repeat & (kMenuKeyUp | kMenuKeyDown);
    const bool pageKey = (pressed & (kMenuKeyR | kMenuKeyL)) != 0 && (held & (kMenuKeyR | kMenuKeyL)) != (kMenuKeyR | kMenuKeyL);
    if (vertical == kMenuKeyUp || vertical == kMenuKeyDown) {
        const int next = listCursor + (vertical == kMenuKeyDown ? 1 : -1);
        // Unlike the action and slot cursors, the list cursor stops at both ends instead of
        // wrapping, without a sound.
        if (next < 0 || next >= count) return;
        SndPlaySoundById(kSoundMove);
        listCursor = next;
        if (listCursor < firstRow || listCursor >= firstRow + kVisibleRows) {
            // One row out of the window: the row coming into view is drawn above or below
            // the visible rows, and the list scrolls by a row.
            const bool down = listCursor >= firstRow + kVisibleRows;
            targetRow = firstRow + (down ? 1 : -1);
            // The incoming candidate goes to spare row 9 when moving down or row 0 when moving up,
            // outside the window. It has to be there before the first scroll step moves it into
            // view.
            strings.DrawCandidate(Vram(kCanvas), down ? kCanvasRows - 1 : 0, Candidate(listCursor));
            scrollStep = 0;
            PlaceListArrows(targetRow);
            stateWord = kAccessScroll;
        }
        // The help and stats change at once, also when a scroll begins, and do not wait for the
        // list to stop.
        ShowCandidate();
    } else if (pageKey) {
        SndPlaySoundById(kSoundMove);
        const int step = (pressed & kMenuKeyR) != 0 ? kVisibleRows : -kVisibleRows;
        // The cursor and the top row move by a page and are clamped separately. With 20
        // candidates, top 8 and cursor 10, R gives cursor 18, while the top would be 16 but stops
        // at 12, the last full page.
        listCursor = listCursor + step < 0 ? 0 : listCursor + step >= count ? count - 1 : listCursor + step;
        const int lastFirst = count > kVisibleRows ? count - kVisibleRows : 0;
        firstRow = firstRow + step < 0 ? 0 : firstRow + step > lastFirst ? lastFirst : firstRow + step;
        if (listCursor < firstRow) firstRow = listCursor;
        // A page jump rebuilds the whole list view instead of scrolling row by row.
        displayState = 0;
    } else if ((pressed & kMenuKeyA) != 0) {
        const uint16_t word = Candidate(listCursor);
        const int from = word & 0x7FFF;
        uint8_t* record = data != nullptr ? data->Record(entry) : nullptr;
        // Refused before anything is touched: no member, an entry marked as not to be chosen, or a
        // position outside the inventory.
        if (record == nullptr || (word & kMenuCannotChoose) != 0 || from >= kMenuInventorySlots) {
            Refuse();
            return;
        }
        MenuCharacterRef member(record);
        const int type = kFirstAccessoryType + slot;
        const int old = member.GetEquip(type);
        // The old accessory must find a place first; when it cannot, nothing changes (with
        // the move sound, not the refusal's).
        if (old != kMenuEmptyItem && data->AddItem(old, 1) == -1) {
            SndPlaySoundById(kSoundMove);
            PulseMosaic();
            return;
        }
        SndPlaySoundById(kSoundMove);
        // The item is read from its inventory place before one is removed there, since that
        // removal may empty the place.
        member.SetEquip(type, InventorySlotRef(from).GetItemId());
        data->RemoveItemAt(from, 1);
        data->RefreshCharacter(entry);
        handMode = HandModeOf(entry);
        // The slot view comes back and is redrawn with the new accessory. The candidate list is
        // now out of date, but pressing A there builds it again.
        stateWord = kAccessEquip;
    } else if ((pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        stateWord = kAccessEquip;
    }
}

// A scroll takes two frames and ignores the keys meanwhile. Moving down, the first frame shifts
// the layer by 4 pixels and the second replaces that by a full 8-pixel row of canvas movement.
void cAccessMenu::ScrollState() {
    const bool down = targetRow > firstRow;
    if (++scrollStep < 2) {
        SetScrollOffset(down ? kScrollPixels : -kScrollPixels);
        return;
    }
    // The second step: the canvas moves by the whole row and the offset goes back to 0.
    ShiftListCanvas(rowShift, kCanvas, kScratch, kShiftBytes, kRowBytes, down);
    // The canvas shift and the return to offset 0 belong together; a leftover offset would show
    // the moved list 4 pixels off its rows.
    SetScrollOffset(0);
    scrollStep = 0;
    firstRow += down ? 1 : -1;
    if (firstRow != targetRow) return;
    stateWord = kAccessCandidates;
    // The canvas already holds the right rows, so the view is marked as shown and ShowView does
    // not clear and rebuild it.
    displayState = kAccessCandidates;
}

void cAccessMenu::NoticeState(uint32_t pressed) {
    // Any newly pressed key goes on; there is no way to turn back from the notice.
    if (pressed == 0) return;
    const int entry = Entry();
    if (data != nullptr) {
        // Types 0 to 3 are taken off whatever the option says. Option value 0 then has the best
        // equipment put on again, and the refresh comes last so that it covers the final set.
        for (int type = 0; type < 4; ++type) data->UnequipSlot(entry, type);
        if (data->GetOption(kMenuOptReequip) == 0) MenuEquipOptimum(entry);
        data->RefreshCharacter(entry);
    }
    // Passes the party position on with the end state, so that the equip menu can open on the same
    // member.
    operand = static_cast<uint16_t>(position);
    stateWord = kAccessToEquip;
}

// The low byte of word is the party position to open on. The zero counts passed here become two in
// the constructor, and zero text numbers make DrawSlots skip those headings and labels.
uint32_t MenuRunAccessory(uint32_t word) {
    // The runner's tree gives no counts and no texts here.
    return MenuRunToEnd<cAccessMenu>(word, MenuAccessTree{0, {0, 0}, 0, {0, 0}});
}
