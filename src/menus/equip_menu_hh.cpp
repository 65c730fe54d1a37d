/*
 * Runs the handheld equip menu as a state machine. Each frame RunState passes the keys to the
 * handler for stateWord, and the handler returns the next stateWord. A second value, state,
 * records which panel is already on screen: the Draw...Panel methods return at once when it
 * matches, and setting it to 0xFF forces a full redraw. The handlers change equipment and
 * inventory through data, while cMenuStringEquipHh turns the result into text, either in the main
 * tile buffer or, for the candidate list, on a separate canvas in video memory. Start has to run
 * first, because it sets up the sprites, the text drawers and the copy tasks that the handlers
 * rely on.
 */
#include "menus/equip_menu_hh.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "machine/memory_map.h"
#include "menus/equip_candidates.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_string_equip.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356, kSoundRemoved = 360;
constexpr int kSlotTypes = 4;  // hands, head and body
constexpr int kWindowMap = 4, kOverviewMap = 15;
constexpr int kStatArrow = 67, kCountSeparator = 9, kBothHandsEmpty = 633;
constexpr int kPreviewColour = 3, kGreyedColour = 2, kLabelColour = 1;
constexpr uint32_t kCanvas = 0x06003C00;
constexpr uint32_t kScratch = 0x06000C00, kListShown = 0x0600D400;
// A canvas row is 32 tiles of 32 bytes, so ten rows make 0x2800 bytes and the nine rows moved by a
// one-row shift make 0x2400. The 800 bytes are 25 tiles.
constexpr uint32_t kCanvasBytes = 0x2800, kShiftBytes = 0x2400, kRowClearBytes = 800;
// List rows start at canvas y 8. Row 0 (y 0) and row 9 (y 72) are spare: DrawScrollPanel puts the
// row that is about to scroll in there.
constexpr int kCanvasRows = 10;

// The last four entries clip the list. Window 0 spans x 0 to 120 and y 72 to 136, which is eight
// text rows, and the outside mask 0x003D leaves background 1, the list layer, switched off
// elsewhere. The canvas's two spare rows lie just above and below that window, so a row drawn
// there stays hidden until the scroll offset brings it in.
const cReg16SetTask::Record kStartRegisters[] = {
    {0x04000000, 0x3740}, {0x04000008, 0x0F49}, {0x0400000A, 0x0E4E}, {0x04000010, 0},      {0x04000012, 0},
    {0x04000014, 0},      {0x04000016, 0},      {0x04000050, 0x00C4}, {0x04000054, 0},      {0x04000048, 0x3F3F},
    {0x0400004A, 0x003D}, {0x04000040, 0x0078}, {0x04000044, 0x4888},
};

// The parameter tree's texts: title 3, commands 3, 72-74, equipment rows 75-78. The stat
// labels come from the fifth top-level node, which this tree does not carry.
const MenuParamNode kRowLabels[4] = {{75, nullptr}, {76, nullptr}, {77, nullptr}, {78, nullptr}};
const MenuParamNode kCommandLabels[4] = {{3, nullptr}, {72, nullptr}, {73, nullptr}, {74, nullptr}};
const MenuParamNode kFirstNodes[3] = {{0, kRowLabels}, {0, nullptr}, {3, kCommandLabels}};
// The draw code walks this tree by position, not by id. Two Children steps from the root reach
// kFirstNodes, where entry 0 leads to the row labels and entry 2 holds the title and leads to the
// commands. Moving an entry changes which text is drawn.
const MenuParamNode kTopNodes[5] = {{0, kFirstNodes}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}};
const MenuParamNode kRoot(0, kTopNodes);

// A node's data is read as the array of its children. Null passes straight through, so a chain
// such as Children(Children(root)) ends in null when a level is absent, and callers test just the
// final result.
const MenuParamNode* Children(const MenuParamNode* node) {
    return node != nullptr ? static_cast<const MenuParamNode*>(node->data) : nullptr;
}

// Turns a console video memory address into a host pointer, so the code can keep using the
// hardware's own addresses.
uint8_t* Vram(uint32_t address) { return EmuMemory::Vram() + (address - kEmuVramBase); }

// The candidate list as the candidate builder writes it, through the memory map.
uint32_t CandidateBuffer() {
    // Allocated on the first call and reused afterwards, at two bytes per list entry.
    static const uint32_t list = EmuArenaAlloc(2 * kMenuEquipListCapacity, 4);
    return list;
}

// Both tests have to pass: the low two bits of data byte 0 equal 1, and bit 0x40 of the flags is
// set. The empty item is answered before its data is looked up.
bool TwoHanded(int item) {
    if (item == kMenuEmptyItem) return false;
    const ItemDataRef ref(item);
    return (ref.GetByte(0) & 3) == 1 && (ref.GetFlags19() & 0x40) != 0;
}

// The added 4 keeps negative input in range, since % keeps the sign: -1 gives -1 + 4 = 3, and 4
// gives 0.
int Wrap4(int value) { return (value % 4 + 4) % 4; }

}  // namespace

// ---------------------------------------------------------------------------- texts

int cMenuStringEquipHh::Member(int position) const {
    // Any position outside 0 to 3 yields kMenuNoCharacter. Callers pass the result to Record and
    // stop when that returns null.
    return data_ != nullptr && position >= 0 && position < 4 ? data_->GetPartyMember(position) : kMenuNoCharacter;
}

void cMenuStringEquipHh::DrawHelp(int item) {
    // The text at y 148 lies in text rows 18 to 20, the ones ClearHelpRows wipes. An empty item
    // draws nothing, so the previous help stays visible unless the caller has cleared those rows.
    if (item != kMenuEmptyItem) drawer1_.DrawMessage(ItemDataRef(item).GetHelpMessageId(), 8, 148);
}

void cMenuStringEquipHh::DrawStatBlock(const MenuParamNode* root, int position) {
    DrawStatTable(root, Member(position), 130, 68, 192, 68);
}

void cMenuStringEquipHh::DrawCommandPanel(const MenuParamNode* root, int position) {
    const MenuParamNode* first = Children(Children(root));
    if (first != nullptr) {
        // Alignment and colour stay set in the drawer, so both go back to 0 before the command
        // labels are drawn.
        drawer1_.SetAlignment(2);
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(first[2].id, 206, 8);
        drawer1_.SetAlignment(0);
        drawer1_.SetColor(0);
        if (const MenuParamNode* labels = Children(first + 2))
            for (int i = 0; i < 4; ++i) drawer1_.DrawMessage(labels[i].id, 32 + 64 * (i % 2), 4 + 8 * (i / 2));
    }
    DrawEquipmentRows(root, position);
    DrawStatBlock(root, position);
}

void cMenuStringEquipHh::DrawEquipmentRows(const MenuParamNode* root, int position) {
    const int entry = Member(position);
    uint8_t* record = data_ != nullptr ? data_->Record(entry) : nullptr;
    if (record == nullptr) return;
    const MenuCharacterRef member(record);
    // MenuStatBlock takes no member, so it reads whatever the last computation left behind. This
    // call has to come before byte 56 is read, or the bit could belong to another member.
    data_->ComputeCharacterStats(entry);
    const bool handRows = (MenuStatBlock().Byte(56) & 0x08) != 0;
    const int h0 = member.GetEquip0(), h1 = member.GetEquip1();
    const bool bothEmpty = h0 == kMenuEmptyItem && h1 == kMenuEmptyItem;
    const MenuParamNode* labels = Children(Children(Children(root)));
    for (int i = 0; i < kSlotTypes; ++i) {
        const int y = 28 + 8 * i;
        int text = -1;
        bool greyed = false;
        if (i >= 2) {
            const int item = member.GetEquip(i);
            if (item != kMenuEmptyItem) text = ItemDataRef(item).GetNameMessageId();
        } else if (bothEmpty) {
            // With both hands empty, rows 0 and 1 show the same message instead of two blank
            // names.
            text = kBothHandsEmpty;
        } else {
            // An empty hand beside a filled one shows no name. Its label turns grey when bit 0x08
            // of stat byte 56 is set and the other hand holds a two-handed item.
            const int mine = i == 0 ? h0 : h1, other = i == 0 ? h1 : h0;
            if (mine != kMenuEmptyItem)
                text = ItemDataRef(mine).GetNameMessageId();
            else if (handRows)
                greyed = TwoHanded(other);
        }
        if (labels != nullptr) {
            drawer1_.SetColor(greyed ? kGreyedColour : kLabelColour);
            drawer1_.DrawMessage(labels[i].id, 16, y);
            drawer1_.SetColor(0);
        }
        if (text >= 0) drawer1_.DrawMessage(text, 80, y);
    }
}

void cMenuStringEquipHh::DrawSlotItemHelp(int position, int slot) {
    uint8_t* record = data_ != nullptr ? data_->Record(Member(position)) : nullptr;
    if (record != nullptr) DrawHelp(MenuCharacterRef(record).GetEquip(slot));
}

void cMenuStringEquipHh::DrawSlotPanel(const MenuParamNode* root, int position, int slot) {
    DrawEquipmentRows(root, position);
    DrawSlotItemHelp(position, slot);
    DrawStatBlock(root, position);
}

// Draws what depends on the chosen slot. HandleSlots calls this alone when the cursor moves in
// remove mode, while DrawRemovePanel adds the stat block for a full redraw.
void cMenuStringEquipHh::DrawRemoveDetails(const MenuParamNode* root, int position, int slot) {
    DrawEquipmentRows(root, position);
    DrawSlotItemHelp(position, slot);
    uint8_t* record = data_ != nullptr ? data_->Record(Member(position)) : nullptr;
    // An empty slot has nothing to remove, so the preview shows its arrows without new values.
    const bool empty = record == nullptr || MenuCharacterRef(record).GetEquip(slot) == kMenuEmptyItem;
    DrawStatPreview(position, slot, kMenuEmptyItem, empty);
}

void cMenuStringEquipHh::DrawRemovePanel(const MenuParamNode* root, int position, int slot) {
    DrawRemoveDetails(root, position, slot);
    DrawStatBlock(root, position);
}

// Draws an arrow and the would-be value for each of nine stats, as if item were in the slot;
// kMenuEmptyItem previews a removal. With noValues set only the arrows appear, as for greyed
// candidates and empty slots.
void cMenuStringEquipHh::DrawStatPreview(int position, int slot, int item, bool noValues) {
    const int entry = Member(position);
    if (data_ == nullptr || data_->Record(entry) == nullptr) return;
    data_->ComputeCharacterStats(entry);
    int before[9];
    const MenuStatBlock stats;
    // The current values are copied out before PreviewStats runs, so the comparison does not
    // depend on what the preview leaves in the shared stat block.
    for (int i = 0; i < 9; ++i) before[i] = stats.GetStat(i);
    int after[9];
    cMenuStringEquip::PreviewStats(data_, entry, slot, item, after);
    for (int i = 0; i < 9; ++i) {
        const int y = 68 + 8 * i;
        drawer1_.SetColor(kLabelColour);
        drawer1_.DrawMessage(kStatArrow, 210, y);
        drawer1_.SetColor(0);
        if (noValues) continue;
        const uint8_t colour = drawer3_.colourSet;
        // A rise from 12 to 15 is drawn in colour 3, a drop to 9 in colour 2, and an unchanged 12
        // in colour 0.
        drawer3_.SetColor(after[i] > before[i] ? kPreviewColour : after[i] < before[i] ? kGreyedColour : 0);
        drawer3_.DrawNumber(static_cast<uint32_t>(after[i]), 218, y, 3, false, 1);
        drawer3_.SetColor(colour);
    }
}

// A list entry packs two things: the low 15 bits are an inventory slot and bit 15 marks an item
// that is listed but cannot be chosen. For example, 0x8005 is inventory slot 5, drawn grey here
// and refused by HandleList.
void cMenuStringEquipHh::DrawCandidateRow(uint16_t entry, int y) {
    const int slot = entry & 0x7FFF;
    if (slot >= kMenuInventorySlots) return;
    const InventorySlotRef inventory(slot);
    const bool greyed = (entry & 0x8000) != 0;
    const uint8_t colour1 = drawer1_.colourSet, colour3 = drawer3_.colourSet;
    if (greyed) {
        drawer1_.SetColor(kGreyedColour);
        drawer3_.SetColor(kGreyedColour);
    }
    drawer1_.DrawMessage(ItemDataRef(inventory.GetItemId()).GetNameMessageId(), 16, y);
    drawer1_.DrawMessage(kCountSeparator, 96, y);
    drawer3_.DrawNumber(static_cast<uint32_t>(inventory.GetCount()), 106, y, 2, false, 1);
    drawer1_.SetColor(greyed ? 0 : colour1);
    drawer3_.SetColor(greyed ? 0 : colour3);
}

// Draws help and stat preview for the entry under the cursor, on the main text buffer. An
// out-of-range cursor, a bad inventory slot or an emptied one draws nothing.
void cMenuStringEquipHh::DrawCandidateDetails(int position, int slot, int cursor, const uint16_t* list, int count) {
    if (list == nullptr || cursor < 0 || cursor >= count) return;
    const uint16_t entry = list[cursor];
    if ((entry & 0x7FFF) >= kMenuInventorySlots) return;
    const int item = InventorySlotRef(entry & 0x7FFF).GetItemId();
    if (item == kMenuEmptyItem) return;
    DrawHelp(item);
    DrawStatPreview(position, slot, item, (entry & 0x8000) != 0);
}

void cMenuStringEquipHh::DrawListPanel(int position, int slot, int cursor, int top, const uint16_t* list, int count,
                                       uint8_t* canvas) {
    if (canvas != nullptr && list != nullptr) {
        // The drawers are pointed at the list canvas for the rows and then back at the main
        // buffer. Without the switch back, the help and stat text below would land on the canvas.
        SetCanvas(canvas, 32, kCanvasRows);
        for (int r = 0; r < cEquipMenuHh::kShownRows && top + r < count; ++r) DrawCandidateRow(list[top + r], 8 + 8 * r);
        SetCanvas(tiles_, 32, 21);
    }
    DrawCandidateDetails(position, slot, cursor, list, count);
}

void cMenuStringEquipHh::DrawScrollPanel(int position, int slot, int cursor, int top, int direction,
                                         const uint16_t* list, int count, uint8_t* canvas) {
    if (canvas != nullptr && list != nullptr) {
        SetCanvas(canvas, 32, kCanvasRows);
        // Here top is still the old first row. Going down, entry top + kShownRows goes to y 72,
        // just under the visible rows; going up, entry top - 1 goes to y 0, just above them.
        const int index = direction > 0 ? top + cEquipMenuHh::kShownRows : top - 1;
        if (index >= 0 && index < count) DrawCandidateRow(list[index], direction > 0 ? 72 : 0);
        SetCanvas(tiles_, 32, 21);
    }
    DrawCandidateDetails(position, slot, cursor, list, count);
}

// ---------------------------------------------------------------------------- menu

const MenuParamNode* cEquipMenuHh::DefaultParams() { return &kRoot; }

// Keeps the low byte only. Values of 4 and above are no party position; Start turns them into the
// overview.
cEquipMenuHh::cEquipMenuHh(uint32_t word) : position(static_cast<uint8_t>(word & 0xFF)) {}

int cEquipMenuHh::Member() const {
    return data != nullptr && position < 4 ? data->GetPartyMember(position) : kMenuNoCharacter;
}

uint8_t* cEquipMenuHh::Canvas() const { return Vram(kCanvas); }

void cEquipMenuHh::LoadMemberSprite(bool atOnce) {
    uint8_t* record = data != nullptr ? data->Record(Member()) : nullptr;
    if (record == nullptr) {
        HideObject(26);
        return;
    }
    // Bit 0x20 of record byte 20 selects graphics slot 19; otherwise the slot is 4 plus the
    // graphic index, so index 2 loads slot 6. ChangeMember accepts indexes below 14, which keeps
    // these slots at 17 or less.
    const int slot = (record[20] & 0x20) != 0 ? 19 : 4 + MenuCharacterRef(record).GetGraphicIndex();
    sprites->LoadObjectGraphics(slot, 6, 1, atOnce);
    sprites->SetObject(26, slot, 0, 0, 255);
    PlaceObject(26, 187, 27);
}

void cEquipMenuHh::Start() {
    BeginScreen();
    if (uint8_t* t = MenuHandheldTextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    // 0xFF matches no panel, so the first Draw...Panel call below cannot return early.
    state = 0xFF;
    // The overview belongs to no single member, so position goes back to 0 to stay a valid party
    // index.
    if (position >= 4) {
        position = 0;
        stateWord = kEquipHhOverview;
    } else {
        stateWord = kEquipHhCommands;
    }
    rowCursor = 0;
    windowLayer->QueueBgControl();
    sprites->ClearObjects();
    windowLayer->Setup(kWindowMap, 13, 0, 0, false);
    sprites->LoadObjectGraphics(0, 0, 0, true);
    sprites->LoadObjectGraphics(1, 14, 5, true);
    // Object numbers are fixed across the menu: 5, 6 and 7 are the command, slot and list cursors,
    // 10 and 11 the list's up and down arrows, 16 and 17 the previous and next member arrows, and
    // 26 the member's sprite.
    for (int e : {5, 6, 7}) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->SetObject(10, 0, 12, 6, 255);
    sprites->SetObject(11, 0, 14, 7, 255);
    sprites->SetObject(16, 0, 6, 4, 255);
    sprites->SetObject(17, 0, 8, 5, 255);
    for (int e : {10, 11, 16, 17}) sprites->objects[e].player.playFlags |= 3;
    PlaceObject(10, 56, 64);
    PlaceObject(11, 56, 136);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    HideObject(7);
    LoadMemberSprite(true);

    strings.Init(MenuHandheldTextTiles(), 15, 2);
    // The list layer's map: tiles 160-479 in palette 15, rows 8-17 of screen block 14.
    for (uint32_t i = 0; i < 320; ++i) EmuMapWrite16(0x06007200 + 2 * i, (160 + i) | 0xF000);
    std::memset(Vram(0x06007D40), 0, 0x06008000 - 0x06007D40);
    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    if (stateWord == kEquipHhOverview)
        DrawOverviewPanel();
    else
        DrawCommandPanel();
    // The list is drawn on the canvas and copied from there to the tiles on screen. The map above
    // starts at tile 160, and 160 * 32 = 0x1400 past 0x0600C000 is kListShown; its 320 tiles are
    // exactly the 0x2800 bytes copied.
    listUploadTask.Set(Vram(kListShown), Vram(kCanvas), kCanvasBytes);
    rowShiftTask.Set(Vram(kCanvas), Vram(kScratch), kShiftBytes);
    // The task keeps a pointer to scrollRecord, so SetScrollOffset can change the value without
    // setting the task up again.
    scrollTask.records = &scrollRecord;
    scrollTask.count = 1;
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

void cEquipMenuHh::RunState(const MenuKeys& keys) {
    switch (stateWord) {
    // A stateWord of 0 behaves as the command state; ChangeMember makes the same allowance.
    case 0:
    case kEquipHhCommands: stateWord = HandleCommand(keys); break;
    case kEquipHhSlots:
    case kEquipHhRemove: stateWord = HandleSlots(keys); break;
    // Optimum and remove-all take no keys. Each does its work in a single frame and returns to the
    // commands.
    case kEquipHhOptimum: stateWord = DoOptimum(); break;
    case kEquipHhRemoveAll: stateWord = DoRemoveAll(); break;
    case kEquipHhList: stateWord = HandleList(keys); break;
    case kEquipHhOverview: stateWord = HandleOverview(keys); break;
    case kEquipHhScroll: stateWord = HandleScroll(); break;
    default: break;
    }
    FinishListFrame(keys, strings, listUploadTask);
}


// Bit 0 of rowCursor is the column and bit 1 the row, so 3 gives x 80, y 12. The cursor stands 16
// pixels left of its label, which DrawCommandPanel draws at x 32 or 96.
void cEquipMenuHh::PlaceCommandCursor() { PlaceObject(5, (rowCursor & 1) != 0 ? 80 : 16, 4 + 8 * (rowCursor >> 1 & 1)); }

void cEquipMenuHh::ClearHelpRows() {
    // Rows 18 to 20 are the last three of the 21-row buffer; a row is 32 tiles of 32 bytes.
    if (uint8_t* t = MenuHandheldTextTiles()) std::memset(t + 18 * 32 * 32, 0, 3 * 32 * 32);
}

void cEquipMenuHh::ClearStatColumn() {
    uint8_t* t = MenuHandheldTextTiles();
    // Clears tiles 27 to 30 (x 216 to 247) in rows 8 to 18, where the preview values at x 218
    // stand. The current stats further left are kept.
    for (int row = 8; t != nullptr && row <= 18; ++row) std::memset(t + (row * 32 + 27) * 32, 0, 4 * 32);
}

void cEquipMenuHh::SetScrollOffset(int offset) {
    scrollRecord.value = static_cast<uint16_t>(offset);
    // A task that is already queued picks up the new value from scrollRecord, so it is not
    // appended a second time.
    if (!scrollTask.IsQueued()) tasks.Append(&scrollTask);
}

void cEquipMenuHh::PlaceListArrows(int top) {
    if (top != 0)
        PlaceObject(10, 56, 64);
    else
        HideObject(10);
    // With 12 entries and eight shown rows the down arrow disappears at top 4, because 4 + 8
    // reaches the count.
    if (top + kShownRows < count)
        PlaceObject(11, 56, 136);
    else
        HideObject(11);
}

// ---------------------------------------------------------------------------- handlers

uint16_t cEquipMenuHh::HandleCommand(const MenuKeys& keys) {
    uint16_t next = stateWord;
    if ((keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyR | kMenuKeyL)) != 0) {
        // The whole pressed word is compared, so A pressed in the same frame as any other key
        // matches no case and does nothing.
        switch (keys.pressed) {
        case kMenuKeyA:
            SndPlaySoundById(kSoundMove);
            // The four states from kEquipHhSlots on have to follow the order of the command
            // labels: rowCursor 0 opens kEquipHhSlots itself, 1 the state after it.
            next = static_cast<uint16_t>(rowCursor + kEquipHhSlots);
            break;
        case kMenuKeyB:
            SndPlaySoundById(kSoundMove);
            next = kEquipHhToMain;
            break;
        case kMenuKeyR:
        case kMenuKeyL:
            SndPlaySoundById(kSoundMove);
            ChangeMember(keys.pressed == kMenuKeyR ? 1 : -1);
            break;
        default: break;
        }
    } else {
        const uint32_t d = keys.repeat & 0xF0;
        if (d == kMenuKeyRight || d == kMenuKeyLeft || d == kMenuKeyUp || d == kMenuKeyDown) {
            // Left or right flips the column bit and up or down the row bit, so the cursor wraps
            // in the 2 by 2 grid: from 1, down gives 3, and right from there gives 2.
            rowCursor = static_cast<uint16_t>(rowCursor ^ (d == kMenuKeyRight || d == kMenuKeyLeft ? 1 : 2));
            SndPlaySoundById(kSoundMove);
            PlaceCommandCursor();
        }
    }
    // On a change of state nothing is drawn here; the next state's handler draws its own panel on
    // the following frame.
    if (next == stateWord) DrawCommandPanel();
    return next;
}

void cEquipMenuHh::ChangeMember(int direction) {
    // The pressed arrow gets its animation, and the sprite list is rebuilt before the fade so that
    // the change can show.
    sprites->SetObject(direction > 0 ? 17 : 16, 0, direction > 0 ? 8 : 6, direction > 0 ? 5 : 4, 255);
    sprites->objects[direction > 0 ? 17 : 16].player.playFlags |= 3;
    sprites->BuildOam(frameCount);
    FadeOutPalette();
    // At most one round: when no other member passes, the position stays.
    for (int step = 1; step <= 4; ++step) {
        // From position 0 going back, the steps try 3, 2, 1 and finally 0 again.
        const int p = Wrap4(position + direction * step);
        const int member = data != nullptr ? data->GetPartyMember(p) : kMenuNoCharacter;
        uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        // Members with any of the bits 0xC2 in record byte 20 are passed over, as are empty
        // positions.
        if (record == nullptr || (record[20] & 0xC2) != 0) continue;
        const MenuCharacterRef ref(record);
        if (ref.GetGraphicIndex() >= 14 || record[0] >= 13) continue;
        position = static_cast<uint8_t>(p);
        break;
    }
    LoadMemberSprite(false);
    // The new member's panel is redrawn and its text queued between the two fades. The caller's
    // own draw call afterwards finds state already matching and returns.
    state = 0xFF;
    if (stateWord == kEquipHhCommands || stateWord == 0)
        DrawCommandPanel();
    else
        DrawSlotPanel();
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    FadeInPalette();
}

uint16_t cEquipMenuHh::HandleSlots(const MenuKeys& keys) {
    uint16_t next = stateWord;
    const bool removing = stateWord == kEquipHhRemove;
    const uint32_t keysUsed = keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyR | kMenuKeyL);
    const int member = Member();
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    if (keysUsed != 0) {
        switch (keysUsed) {
        case kMenuKeyA:
            if (!removing) {
                const uint32_t buffer = CandidateBuffer();
                // The builder's count is capped at kCandidates and unused entries are zeroed, so
                // nothing remains from a longer earlier list.
                count = static_cast<uint8_t>(std::min(MenuBuildEquipPositions(buffer, position, slotCursor), kCandidates));
                for (int i = 0; i < kCandidates; ++i)
                    candidates[i] = i < count ? static_cast<uint16_t>(EmuMapRead16(buffer + 2u * static_cast<uint32_t>(i))) : 0;
                if (count > 0) {
                    SndPlaySoundById(kSoundMove);
                    listTop = targetTop = listCursor = 0;
                    next = kEquipHhList;
                } else {
                    Refuse();
                }
            } else if (record == nullptr || MenuCharacterRef(record).GetEquip(slotCursor) == kMenuEmptyItem ||
                       !InventoryTakesBack(slotCursor) || data->UnequipSlot(member, slotCursor) != 1) {
                // The checks above stop at the first failure. UnequipSlot stands last because it
                // performs the removal, so it runs only once the slot is known to be filled and
                // the inventory able to take the item.
                Refuse();
            } else {
                SndPlaySoundById(kSoundRemoved);
                data->RefreshCharacter(member);
                // The cursor has not moved, but the equipment has changed, so a full redraw of the
                // panel is forced.
                state = 0xFF;
            }
            break;
        case kMenuKeyB:
            SndPlaySoundById(kSoundMove);
            slotCursor = 0;
            next = kEquipHhCommands;
            break;
        case kMenuKeyR:
        case kMenuKeyL:
            SndPlaySoundById(kSoundMove);
            ChangeMember(keysUsed == kMenuKeyR ? 1 : -1);
            break;
        default: break;
        }
    } else {
        // Equip mode keeps all four directions in the mask, so up together with right matches
        // neither test. Remove mode masks the sideways keys out, and the same press moves up.
        const uint32_t d = keys.repeat & (removing ? 0xC0u : 0xF0u);
        if (d == kMenuKeyUp || d == kMenuKeyDown) {
            slotCursor = static_cast<uint8_t>(Wrap4(slotCursor + (d == kMenuKeyDown ? 1 : -1)));
            SndPlaySoundById(kSoundMove);
            PlaceObject(6, 64, 28 + 8 * slotCursor);
            // Only the parts that depend on the slot are redrawn. The state value still matches,
            // so DrawSlotPanel below does nothing.
            ClearHelpRows();
            if (removing) {
                ClearStatColumn();
                strings.DrawRemoveDetails(Params(), position, slotCursor);
            } else {
                strings.DrawSlotItemHelp(position, slotCursor);
            }
        }
    }
    if (next == stateWord) DrawSlotPanel();
    return next;
}

// Tells whether the inventory can hold the item of one slot, or with a negative type those of all
// four together. An item already held must not pass 99 in its stack; one not held needs a free
// slot.
bool cEquipMenuHh::InventoryTakesBack(int type) const {
    uint8_t* record = data != nullptr ? data->Record(Member()) : nullptr;
    if (record == nullptr) return false;
    const MenuCharacterRef member(record);
    int items[kSlotTypes];
    int n = 0;
    for (int t = 0; t < kSlotTypes; ++t)
        if ((type < 0 || t == type) && member.GetEquip(t) != kMenuEmptyItem) items[n++] = member.GetEquip(t);
    int freeNeeded = 0;
    for (int i = 0; i < n; ++i) {
        bool seen = false;
        for (int k = 0; k < i; ++k) seen = seen || items[k] == items[i];
        // Equal items share one stack and are counted at their first occurrence. Two of an item
        // with 98 held make 100 and fail; with 97 held they just fit, and with none held they need
        // one free slot, not two.
        if (seen) continue;
        int same = 0;
        for (int k = i; k < n; ++k) same += items[k] == items[i];
        int holding = -1;
        for (int p = 0; p < kMenuInventorySlots && holding < 0; ++p)
            if (InventorySlotRef(p).GetItemId() == items[i]) holding = p;
        if (holding < 0)
            ++freeNeeded;
        else if (InventorySlotRef(holding).GetCount() + same > 99)
            return false;
    }
    int free = 0;
    // Counting stops once enough free slots are found. With nothing to place, freeNeeded is 0 and
    // the answer is true.
    for (int p = 0; p < kMenuInventorySlots && free < freeNeeded; ++p) free += InventorySlotRef(p).GetItemId() == kMenuEmptyItem;
    return free >= freeNeeded;
}

uint16_t cEquipMenuHh::DoOptimum() {
    const int member = Member();
    // Nothing is taken off unless the inventory can hold all of it.
    if (data == nullptr || data->Record(member) == nullptr || !InventoryTakesBack(-1)) {
        Refuse();
        return kEquipHhCommands;
    }
    // Everything comes off first, so the member's present items are in the inventory too when
    // MenuEquipOptimum makes its choice.
    for (int t = 0; t < kSlotTypes; ++t) data->UnequipSlot(member, t);
    MenuEquipOptimum(member);
    data->RefreshCharacter(member);
    // Any value but kShowCommands makes the command panel redraw with the new equipment; not using
    // 0xFF spares reloading the member's sprite.
    state = kShowOptimum;
    rowCursor = 0;
    return kEquipHhCommands;
}

uint16_t cEquipMenuHh::DoRemoveAll() {
    const int member = Member();
    // All four slots are checked together before the first one is emptied, so a refusal leaves the
    // member fully equipped.
    if (data == nullptr || data->Record(member) == nullptr || !InventoryTakesBack(-1)) {
        Refuse();
        return kEquipHhCommands;
    }
    SndPlaySoundById(kSoundRemoved);
    for (int t = 0; t < kSlotTypes; ++t) data->UnequipSlot(member, t);
    data->RefreshCharacter(member);
    state = kShowRemoveAll;
    rowCursor = 0;
    return kEquipHhCommands;
}

bool cEquipMenuHh::PageList(int amount) {
    // Short lists keep top at 0, which also keeps the clamp's upper bound from going negative.
    // With 20 entries, eight rows, top 8 and cursor 10, a page down gives top 12 (16 clamped) and
    // cursor 18.
    const int top = count < 9 ? 0 : std::clamp(targetTop + amount, 0, count - kShownRows);
    const int cursor = std::clamp(listCursor + amount, 0, std::max(count - 1, 0));
    if (cursor == listCursor) return false;
    SndPlaySoundById(kSoundMove);
    // Both tops are set together, so a page turn jumps there through a full redraw instead of
    // entering the scroll state.
    targetTop = listTop = static_cast<uint16_t>(top);
    listCursor = static_cast<uint16_t>(cursor);
    state = 0xFF;
    return true;
}

uint16_t cEquipMenuHh::HandleList(const MenuKeys& keys) {
    uint16_t next = stateWord;
    const uint32_t decide = keys.pressed & (kMenuKeyA | kMenuKeyB);
    const int member = Member();
    uint8_t* record = data != nullptr ? data->Record(member) : nullptr;
    if (decide == kMenuKeyA) {
        // A cursor beyond the list is given an entry with bit 15 set, so it takes the same refusal
        // path as a greyed item.
        const uint16_t entry = listCursor < count ? candidates[listCursor] : 0x8000;
        const int from = entry & 0x7FFF;
        if ((entry & 0x8000) != 0 || record == nullptr || from >= kMenuInventorySlots) {
            Refuse();
        } else {
            MenuCharacterRef ref(record);
            const int old = ref.GetEquip(slotCursor);
            // The old item is put back before anything else changes, because this is the step that
            // can fail. An empty slot skips it.
            if (old != kMenuEmptyItem && data->AddItem(old, 1) == -1) {
                // The replaced item has nowhere to go: nothing changes.
                SndPlaySoundById(kSoundMove);
                PulseMosaic();
            } else {
                SndPlaySoundById(kSoundMove);
                // The new item's id is read while its inventory slot still holds it; only then is
                // one taken away.
                ref.SetEquip(slotCursor, InventorySlotRef(from).GetItemId());
                data->RemoveItemAt(from, 1);
                listTop = targetTop = listCursor = 0;
                data->RefreshCharacter(member);
                next = kEquipHhSlots;
            }
        }
    } else if (decide == kMenuKeyB) {
        SndPlaySoundById(kSoundMove);
        listTop = targetTop = listCursor = 0;
        next = kEquipHhSlots;
    } else if (decide == 0 && !StartupRegistersQueued()) {
        const uint32_t shoulder = keys.repeat & (kMenuKeyR | kMenuKeyL);
        // Paging needs the other shoulder button to be up, so holding both does not flip the list
        // back and forth.
        if (shoulder == kMenuKeyR && (keys.held & kMenuKeyL) == 0) {
            PageList(kShownRows);
        } else if (shoulder == kMenuKeyL && (keys.held & kMenuKeyR) == 0) {
            PageList(-kShownRows);
        } else if (shoulder == 0) {
            const uint32_t d = keys.repeat & (kMenuKeyUp | kMenuKeyDown);
            if (d == kMenuKeyUp || d == kMenuKeyDown) {
                // Unlike the slot cursor, this one stops at both ends of the list instead of
                // wrapping.
                const int cursor = std::clamp(listCursor + (d == kMenuKeyDown ? 1 : -1), 0, std::max(count - 1, 0));
                if (cursor != listCursor) {
                    listCursor = static_cast<uint16_t>(cursor);
                    SndPlaySoundById(kSoundMove);
                    // The cursor has left the visible rows. targetTop names the wanted first row
                    // while listTop still names the drawn one; HandleScroll closes the gap from
                    // the next frame on.
                    if (listCursor >= listTop + kShownRows) {
                        ++targetTop;
                        next = kEquipHhScroll;
                    } else if (listCursor < listTop) {
                        --targetTop;
                        next = kEquipHhScroll;
                    } else {
                        // The first visible entry stands at y 72, the top of the list window, and
                        // the eighth at y 128.
                        PlaceObject(7, 0, 8 * (listCursor - targetTop + 9));
                        ClearHelpRows();
                        ClearStatColumn();
                        strings.DrawCandidateDetails(position, slotCursor, listCursor, candidates, count);
                    }
                }
            }
        }
    }
    if (next == stateWord) DrawListPanel();
    return next;
}

uint16_t cEquipMenuHh::HandleScroll() {
    // Draws the incoming row on the first frame of a scroll; on the second, state already matches
    // and the call does nothing.
    DrawScrollPanel();
    const bool down = targetTop > listTop;
    // The direction comes from the two tops, which differ for as long as this state lasts.
    if (down) {
        ++scrollStep;
        SetScrollOffset(4 * scrollStep);
    } else {
        --scrollStep;
        // Going up, the counter steps below 0 and wraps, so the high values stand for small
        // negative steps and get their own offset.
        SetScrollOffset(scrollStep >= 254 ? 251 : 4 * scrollStep);
    }
    // One row takes two frames. Going down, the first sets offset 4; on the second the canvas
    // itself moves by a row and the offset returns to 0. These two belong together, as either one
    // alone would make the list jump by a row.
    if (scrollStep % 2 == 0) {
        ShiftListCanvas(rowShiftTask, kCanvas, kScratch, kShiftBytes, kRowClearBytes, down);
        listTop = static_cast<uint16_t>(listTop + (down ? 1 : -1));
        scrollStep = 0;
        SetScrollOffset(0);
    }
    if (listTop != targetTop) return kEquipHhScroll;
    // The canvas already shows the right rows, so state is set to match and DrawListPanel does not
    // draw them again.
    state = kShowList;
    PlaceObject(7, 0, 8 * (listCursor - targetTop + 9));
    return kEquipHhList;
}

uint16_t cEquipMenuHh::HandleOverview(const MenuKeys& keys) {
    if ((keys.pressed & kMenuKeyB) != 0) {
        SndPlaySoundById(kSoundMove);
        return kEquipHhToMain;
    }
    DrawOverviewPanel();
    return stateWord;
}

// ---------------------------------------------------------------------------- panels

void cEquipMenuHh::DrawCommandPanel() {
    if (state == kShowCommands) return;
    // Taken before state is overwritten below: the sprite is reloaded only on a forced redraw, not
    // when coming back from the slots.
    const bool first = state == 0xFF;
    if (uint8_t* t = MenuHandheldTextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    // Wipes the list canvas and then its scratch area, so no candidate rows stay behind on the
    // list layer.
    std::memset(Vram(0x06003C00), 0, 10240);
    std::memset(Vram(0x06000C00), 0, 10240);
    PlaceCommandCursor();
    SetObjectBlink(5, false);
    for (int e : {6, 10, 11}) HideObject(e);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    if (first) LoadMemberSprite(false);
    strings.DrawCommandPanel(Params(), position);
    state = kShowCommands;
}

void cEquipMenuHh::DrawSlotPanel() {
    const uint8_t mode = stateWord == kEquipHhRemove ? kShowRemove : kShowSlots;
    if (state == mode) return;
    uint8_t* t = MenuHandheldTextTiles();
    ClearHelpRows();
    // Rows 0 to 2 with the title and commands are kept. Rows 3 to 7 hold the equipment, and the
    // loop below clears rows 8 to 18 from column 11 on, where the stats stand.
    if (t != nullptr) std::memset(t + 3 * 32 * 32, 0, 5 * 32 * 32);
    std::memset(Vram(0x06003C00), 0, 10240);
    std::memset(Vram(0x06000C00), 0, 10240);
    for (int row = 8; t != nullptr && row <= 18; ++row) std::memset(t + (row * 32 + 11) * 32, 0, 21 * 32);
    PlaceCommandCursor();
    // The command cursor stays visible but blinks while the slot cursor has the input;
    // DrawListPanel does the same to the slot cursor.
    SetObjectBlink(5, true);
    PlaceObject(6, 64, 28 + 8 * slotCursor);
    SetObjectBlink(6, false);
    for (int e : {7, 10, 11}) HideObject(e);
    PlaceObject(16, 0, 0);
    PlaceObject(17, 224, 0);
    if (mode == kShowRemove)
        strings.DrawRemovePanel(Params(), position, slotCursor);
    else
        strings.DrawSlotPanel(Params(), position, slotCursor);
    state = mode;
}

void cEquipMenuHh::DrawListPanel() {
    if (state == kShowList) return;
    ClearHelpRows();
    std::memset(Vram(0x06003C00), 0, 10240);
    std::memset(Vram(0x06000C00), 0, 10240);
    // The equipment rows and current stats stay as the slot panel left them, so just the help and
    // preview areas are cleared.
    ClearStatColumn();
    SetObjectBlink(6, true);
    PlaceObject(7, 0, 8 * (listCursor - targetTop + 9));
    HideObject(16);
    HideObject(17);
    PlaceListArrows(listTop);
    SetScrollOffset(0);
    strings.DrawListPanel(position, slotCursor, listCursor, targetTop, candidates, count, Canvas());
    // The canvas now starts at targetTop, so listTop has to follow, or the next cursor move would
    // be measured against the wrong rows.
    listTop = targetTop;
    state = kShowList;
}

void cEquipMenuHh::DrawScrollPanel() {
    if (state == kShowScroll) return;
    ClearHelpRows();
    ClearStatColumn();
    PlaceListArrows(targetTop);
    // listTop is passed as the old top and the difference as the direction, so the new row lands
    // on the spare row on the side it scrolls in from.
    strings.DrawScrollPanel(position, slotCursor, listCursor, listTop, targetTop - listTop, candidates, count, Canvas());
    state = kShowScroll;
}

void cEquipMenuHh::DrawOverviewPanel() {
    if (state == kShowOverview) return;
    if (uint8_t* t = MenuHandheldTextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    // Hides the whole object table, since none of the cursors, arrows or member sprites belong to
    // the overview.
    for (int e = 0; e < cAobAnmSys::kObjects; ++e) HideObject(e);
    windowLayer->DrawMapRows(kOverviewMap, 0, 0, 0, 0x5000);
    strings.DrawPartyOverview();
    state = kShowOverview;
}

uint32_t MenuRunEquipHh(uint32_t word) { return MenuRunHhToEnd<cEquipMenuHh>(cEquipMenuHh::DefaultParams(), word); }
