/*
 * Runs a key-driven party screen, drawn with Game Boy Advance tiles and sprites, where characters
 * are swapped between a two-page pool and up to three groups of four, or chosen one by one into an
 * order. Start loads the party bytes into pool and slots, RunState calls one handler a frame, and
 * Cleanup writes the result back. stateWord holds the page wanted and state the page drawn: a
 * handler that finds them different draws first and ignores the keys of that frame. In pool and
 * slots, 255 means empty.
 */
#include "menus/party_menu_hh.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "machine/memory_map.h"
#include "menus/handheld_graphics.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/sprite_objects.h"
#include "menus/window_layer.h"
#include "store/rom_views.h"
#include "sound/sound_bridge.h"

namespace {

constexpr int kSoundMove = 356, kSoundRefused = 358, kSoundBack = 360;
// Start reads this halfword once and merges it into lockedMask, which PickOrPlace consults through
// Locked.
constexpr uint32_t kRequestCharacterMask = 0x02000202;
constexpr int kPartyBytes = 592;  // party byte of character c at this block offset
constexpr int kCharacters = 14;
constexpr int kFormationMap = 11, kDetailMap = 6;
constexpr uint32_t kGroupFramesVram = 0x06006000;
constexpr int kGroupFramesEntries = 640;
// The frame map is 30 entries wide, so entry 390 is the start of its row 13 (13 * 30).
// ComposeGroupFrames copies to the same row of a buffer that is 32 entries wide, hence the
// separate stride.
constexpr int kGroupFrameFirstEntry = 390, kGroupFrameStride = 30;
constexpr int kFirstFigure = 64;

constexpr uint32_t kDispcnt = 0x04000000;
// Mode 0 with BG0, BG2 and sprites on, then BG0's control and scroll. The last two select
// darkening for BG2 at level 0, so nothing is darkened to begin with.
const cReg16SetTask::Record kStartRegisters[] = {
    {kDispcnt, 0x1540}, {0x04000008, 0x0F49}, {0x04000010, 0}, {0x04000012, 0}, {0x04000050, 0x04C4}, {0x04000054, 0},
};

// The grid position's group slot, by group count.
constexpr int8_t kGridSlots[3][12] = {{0, 1, 2, 3, -1, -1, -1, -1, -1, -1, -1, -1},
                                      {0, 1, 4, 5, 2, 3, 6, 7, -1, -1, -1, -1},
                                      {0, 1, 4, 5, 8, 9, 2, 3, 6, 7, 10, 11}};
// The grid column reached from a pool column going down, by group count.
constexpr uint8_t kPoolToGrid[3][7] = {{0, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 2, 3, 3, 3}, {0, 1, 1, 2, 3, 4, 5}};
// The pool column (second row) reached from a grid column going up.
constexpr uint8_t kGridToPool[6] = {0, 1, 2, 3, 5, 6};

// Titles by state, and the order mode's two button labels.
const MenuParamNode kButtonNodes[2] = {{111, nullptr}, {140, nullptr}};
const MenuParamNode kTitleNodes[6] = {{40, nullptr}, {40, nullptr}, {5, nullptr},
                                      {5, nullptr},  {40, kButtonNodes}, {40, nullptr}};
const MenuParamNode kRootNodes[6] = {{0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, nullptr}, {0, kTitleNodes}};
// Only child 5 of the root carries data here. The text methods look for titles under it, indexed
// by state, and title 4 in turn carries the two button labels of the order mode.
const MenuParamNode kRoot(0, kRootNodes);

// A null node or a node without data gives null, so lookups can be nested and tested once at the
// end. The array length is not known here: i must be within the table that data points to.
const MenuParamNode* Child(const MenuParamNode* node, int i) {
    if (node == nullptr || node->data == nullptr || i < 0) return nullptr;
    return static_cast<const MenuParamNode*>(node->data) + i;
}

uint8_t* TextTiles() { return MenuHandheldTextTiles(); }

// Clears whole text rows, last included. A row is 32 tiles of 32 bytes, so rows 3 to 10 are 8 *
// 1024 = 8192 bytes, which covers y 24 to 87 on the screen.
void ClearTextRows(int first, int last) {
    if (uint8_t* t = TextTiles()) std::memset(t + first * 32 * 32, 0, static_cast<size_t>((last - first + 1) * 32 * 32));
}

// Bits 4 to 7 are the four directions. A diagonal gives 0, since d & (d - 1) is nonzero when two
// bits are set: 0x50 & 0x4F leaves 0x40. Callers then handle one axis at a time.
int SingleDirection(uint32_t repeat) {
    const uint32_t d = repeat & 0xF0;
    return d != 0 && (d & (d - 1)) == 0 ? static_cast<int>(d) : 0;
}

// The low three bits of a party byte are the party number, 0 for none. Number 4 is read as party
// 3, so both land in the third group.
int PartyNumber(uint8_t b) {
    const int n = b & 7;
    return n == 4 ? 3 : n;
}

}  // namespace

// ---------------------------------------------------------------------------- texts

void cMenuStringParty::DrawPartyTitle(const MenuParamNode* root, int state) {
    const MenuParamNode* title = Child(Child(root, 5), state);
    if (title == nullptr) return;
    drawer1_.SetAlignment(2);
    drawer1_.SetColor(1);
    drawer1_.DrawMessage(title->id, 198, state == kPartyStatusPage ? 12 : 8);
    drawer1_.SetColor(0);
    drawer1_.SetAlignment(0);
}

void cMenuStringParty::DrawFormationTexts(const MenuParamNode* root, int state, int groupsCode, int character) {
    DrawPartyTitle(root, state);
    // The three group codes take consecutive messages: 241 to 243 here and 244 to 246 in
    // DrawPartyNotice. The order mode uses 247, so a further group code would run into the next
    // set.
    drawer1_.DrawMessage(241 + groupsCode, 8, 8);
    DrawCharacterDetails(character);
}

void cMenuStringParty::DrawCharacterDetails(int character) {
    if (data_ == nullptr || data_->Record(character) == nullptr) return;
    DrawCharacterNameColoured(character, 64, 32);
    DrawCharacterCondition(character, 64, 44, true);
    const int beast = MenuCharacterRef(data_->Record(character)).GetPhantomBeast();
    // 255 means the character has no phantom beast, and the line stays empty.
    if (beast != 255) drawer1_.DrawMessage(PhantomBeastDataRef(beast).GetNameMessageId(), 64, 56);
    DrawCharacterNumbers(character, 140, 40);
}

void cMenuStringParty::DrawPartyStatusPage(const MenuParamNode* root, int state, int character) {
    DrawPartyTitle(root, state);
    DrawCharacterSummary(character, 16, 8, 56, 17);
    DrawExperience(character, 56, 42);
    DrawStatTable(root, character, 12, 72, 92, 72);
    DrawStatRowMarks(92, 72);
    DrawCommandList(character, 136, 71);
    drawer1_.DrawMessage(210, 178, 144);
}

void cMenuStringParty::DrawPartyEquipmentPage(int character) {
    DrawEquipmentBlock(character, 40, 76);
    drawer1_.DrawMessage(210, 178, 144);
}

void cMenuStringParty::DrawPartyNotice(const MenuParamNode* root, int state, int groupsCode) {
    DrawPartyTitle(root, state);
    drawer1_.DrawMessage(244 + groupsCode, 8, 8);
}

void cMenuStringParty::DrawRowNumber(int n, int x, int y) { drawer3_.DrawNumber(static_cast<uint32_t>(n), x, y, 2, false, 1); }

void cMenuStringParty::DrawOrderPool(const uint8_t* pool, const uint8_t* order) {
    for (int i = 0; i < cPartyMenuHh::kSlots; ++i) {
        const int y = 32 + 8 * i;
        const int c = pool[i];
        // An empty pool row must not count as chosen: unfilled order places hold 255 too, so the
        // search alone would find a match for it.
        const bool chosen = c != 255 && std::find(order, order + cPartyMenuHh::kSlots, c) != order + cPartyMenuHh::kSlots;
        // The colours are saved and restored for each row, so a row in colour 2 does not tint the
        // next one or whatever the caller draws afterwards.
        const uint8_t colour1 = drawer1_.colourSet, colour3 = drawer3_.colourSet;
        if (chosen) {
            drawer1_.SetColor(2);
            drawer3_.SetColor(2);
        }
        DrawRowNumber(i + 1, 24, y);
        if (c != 255) DrawCharacterName(c, 52, y);
        drawer1_.SetColor(colour1);
        drawer3_.SetColor(colour3);
    }
}

void cMenuStringParty::DrawOrderList(const uint8_t* order) {
    for (int i = 0; i < cPartyMenuHh::kSlots; ++i) {
        const int y = 32 + 8 * i;
        DrawRowNumber(i + 1, 140, y);
        if (order[i] != 255) DrawCharacterName(order[i], 168, y);
    }
}

void cMenuStringParty::DrawOrderLists(const uint8_t* pool, const uint8_t* order) {
    DrawOrderPool(pool, order);
    DrawOrderList(order);
}

void cMenuStringParty::DrawOrderTexts(const MenuParamNode* root, int state, const uint8_t* pool, const uint8_t* order) {
    DrawPartyTitle(root, state);
    drawer1_.DrawMessage(247, 8, 8);
    DrawOrderLists(pool, order);
    if (const MenuParamNode* a = Child(Child(Child(root, 5), 4), 0)) drawer1_.DrawMessage(a->id, 48, 144);
    if (const MenuParamNode* b = Child(Child(Child(root, 5), 4), 1)) drawer1_.DrawMessage(b->id, 164, 144);
}

// ---------------------------------------------------------------------------- menu

const MenuParamNode* cPartyMenuHh::DefaultParams() { return &kRoot; }

// The low seven bits select the group count or the order mode. Bit 7 moves to bit 15 of
// lockedMask, clear of the bits for characters 0 to 13, and makes Start leave everyone in the
// pool.
cPartyMenuHh::cPartyMenuHh(uint32_t word) {
    groupsCode = static_cast<uint8_t>(word & 0x7F);
    lockedMask = (word & 0x80) != 0 ? 0x8000 : 0;
}

// Grid positions run along a whole screen row across the groups, while slots run group by group.
// With two groups, position 2 is the top left of the second group, slot 4, and position 4 is the
// bottom left of the first, slot 2. Returns -1 outside the grid and in the order mode.
int cPartyMenuHh::SlotOfGridPosition(int p) const {
    if (groupsCode > 2 || p < 0 || p >= 4 * GroupCount()) return -1;
    return kGridSlots[groupsCode][p];
}

int cPartyMenuHh::CursorCharacter() const {
    if (!InGrid()) return pool[rowCursor];
    const int slot = SlotOfGridPosition(gridCursor);
    return slot < 0 ? 255 : slots[slot];
}

// Packs the characters whose party byte has bit 6 set into the front of pool and returns their
// number. With requirePartyNumber, those without a party are left out and slots is emptied as
// well, so calling it that way throws away an order already chosen.
int cPartyMenuHh::BuildPool(bool requirePartyNumber) {
    std::memset(pool, 255, sizeof pool);
    if (requirePartyNumber) std::memset(slots, 255, sizeof slots);
    int count = 0;
    const uint8_t* bytes = data != nullptr ? data->GetPartyBytes() : nullptr;
    for (int c = 0; bytes != nullptr && c < kCharacters; ++c) {
        if ((bytes[c] & 0x40) == 0 || (requirePartyNumber && PartyNumber(bytes[c]) == 0)) continue;
        pool[count++] = static_cast<uint8_t>(c);
    }
    return count;
}

void cPartyMenuHh::Start() {
    BeginScreen();
    windowLayer->QueueBgControl();
    if (Params() == nullptr) optionTree = const_cast<MenuParamNode*>(DefaultParams());
    rowCursor = 0;
    gridCursor = drawnPage = shownPage = 0;
    stateWord = groupsCode == kOrderMode ? kPartyOrder : kPartyFormation;
    // 0xFF stands for no page drawn, which makes the next draw a full one. PickOrPlace uses the
    // same value to force a redraw.
    state = 0xFF;
    lockedMask = static_cast<uint16_t>(lockedMask | EmuMapRead16(kRequestCharacterMask));
    std::memset(pool, 255, sizeof pool);
    std::memset(slots, 255, sizeof slots);
    // With bit 15 set, slots stays as cleared above and every available character starts in the
    // pool, whatever party the bytes name.
    if ((lockedMask & 0x8000) != 0) {
        poolCount = static_cast<uint8_t>(BuildPool(false));
    } else if (data != nullptr) {
        const uint8_t* bytes = data->GetPartyBytes();
        poolCount = 0;
        for (int c = 0; c < kCharacters; ++c) {
            if ((bytes[c] & 0x40) == 0) continue;
            const int n = PartyNumber(bytes[c]);
            // A character from a party beyond the ones shown goes to the pool, so it can still be
            // placed and is not lost from the screen.
            if (n == 0 || n > GroupCount()) {
                pool[poolCount++] = static_cast<uint8_t>(c);
                continue;
            }
            // Bits 3 and 4 hold the position within the party. Byte 0x4A is party 2, position 1,
            // so the character goes to slot 4 * 1 + 1 = 5. WriteBackGroups packs the same layout
            // again.
            const int slot = 4 * (n - 1) + (bytes[c] >> 3 & 3);
            if (slot < kSlots) slots[slot] = static_cast<uint8_t>(c);
        }
    }
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);

    // The group frames: the party screen map as it comes with the program, into video
    // memory whole, and seven rows of ten entries a group into the map buffer.
    uint32_t bytes = 0;
    const cAsc frames(MenuProgramData("party_groups_asc", &bytes), bytes);
    // The copy is limited to 640 two-byte entries, 1280 bytes, even if the map is larger. The
    // count passed on below is in halfwords, hence the division by 2.
    const uint32_t frameBytes = std::min(frames.GetSize(0), 2u * kGroupFramesEntries);
    if (frames.EntryBytes() == 2 && frameBytes != 0)
        MenuHostCpuSet(EmuHostAddress(frames.GetMapEntry(0)), EmuHostAddress(EmuMemory::Vram() + (kGroupFramesVram - 0x06000000)),
                       frameBytes / 2);
    windowLayer->Setup(kFormationMap, 13, 0, 0, false);

    sprites->LoadObjectGraphics(0, 0, 0, true);
    for (int e : {5, 6}) sprites->SetObject(e, 0, 20, 0, 255);
    sprites->objects[6].objFlags = 2;
    sprites->SetObject(14, 0, 3, 0, 255);
    sprites->SetObject(10, 0, 12, 6, 255);
    sprites->SetObject(11, 0, 14, 7, 255);
    sprites->objects[10].player.playFlags |= 3;
    sprites->objects[11].player.playFlags |= 3;
    PlaceObject(14, 164, 142);
    PlaceObject(10, 116, 68);
    PlaceObject(11, 116, 100);
    for (int e = 36; e < 64; ++e) HideObject(e);
    ShowCursorCharacter(pool[0], true);
    CancelPick();
    strings.Init(TextTiles(), 15, 2);

    strings.SetWindowColors(reinterpret_cast<uint8_t*>(palette));
    const uint8_t* partyBytes = data != nullptr ? data->GetPartyBytes() : nullptr;
    // PlaceFigures uploads no tiles of its own, so the tile set of each available character goes
    // up here, before the first panel is drawn.
    for (int c = 0; partyBytes != nullptr && c < kCharacters; ++c)
        if ((partyBytes[c] & 0x40) != 0 && data->Record(c) != nullptr)
            sprites->UploadTileSet(MenuCharacterRef(data->Record(c)).GetGraphicIndex(), c);
    sprites->LoadPalettes(reinterpret_cast<uint16_t*>(palette));
    if (stateWord == kPartyOrder)
        DrawOrderPanel(false);
    else
        DrawFormationPanel();
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    // The registers are handed over last, when the map, sprites and text of the first page are
    // already prepared.
    StartScreen(kStartRegisters, sizeof kStartRegisters / sizeof kStartRegisters[0]);
}

// Runs once a frame. Text and sprites are sent after the handler, so what it drew goes out in the
// same frame. A stateWord without a case, such as kPartyLeave, changes nothing more on the page.
void cPartyMenuHh::RunState(const MenuKeys& keys) {
    switch (stateWord) {
    case 0:
    case kPartyFormation: HandleFormation(keys); break;
    case kPartyStatusPage:
    case kPartyEquipmentPage: HandleDetails(keys); break;
    case kPartyOrder: HandleOrder(keys); break;
    case kPartyNotice: HandleNotice(keys); break;
    default: break;
    }
    strings.MarkForUpload();
    strings.FlushUpload(&tasks);
    if (sprites != nullptr) sprites->BuildOam(frameCount);
}

// ---------------------------------------------------------------------------- formation

void cPartyMenuHh::HandleFormation(const MenuKeys& keys) {
    if (state != kShowFormation) {
        DrawFormationPanel();
        return;
    }
    // MoveCursor only changes shownPage; the figures and arrows of the new pool page follow here,
    // on the next frame.
    if (shownPage != drawnPage) DrawFormationPanel();
    // Only one of the three keys at a time is acted on. With two pressed together no case matches
    // and the frame does nothing, not even move the cursor.
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyStart)) {
    case 0: MoveCursor(keys.repeat); break;
    case kMenuKeyA: {
        const int next = PickOrPlace();
        if (next == kPartyStatusPage || next == kPartyEquipmentPage) {
            SndPlaySoundById(kSoundMove);
            stateWord = static_cast<uint16_t>(next);
        }
        break;
    }
    // B first drops a pick in progress. With nothing picked it falls through and leaves like
    // Start, through the same check for empty groups.
    case kMenuKeyB:
        if ((pickFlags & 1) != 0) {
            SndPlaySoundById(kSoundMove);
            CancelPick();
            break;
        }
        [[fallthrough]];
    case kMenuKeyStart:
        // Start is ignored while something is picked, so the menu cannot be left halfway through a
        // swap.
        if ((pickFlags & 1) != 0) break;
        if (CheckGroups() == 0) {
            SndPlaySoundById(kSoundMove);
            stateWord = kPartyLeave;
        } else {
            SndPlaySoundById(kSoundRefused);
            stateWord = kPartyNotice;
        }
        break;
    default: break;
    }
}

// The pool is two rows of seven, shown one row at a time as a page, with the grid below. Down from
// the second pool row enters the grid, and Up from the grid's top row returns to the second pool
// row. Moves that are stopped at an edge make no sound.
void cPartyMenuHh::MoveCursor(uint32_t repeat) {
    const int direction = SingleDirection(repeat);
    if (direction == 0) return;
    const int groups = GroupCount();
    if (!InGrid()) {
        const int before = rowCursor;
        int row = rowCursor / 7, column = rowCursor % 7;
        if (direction == kMenuKeyRight) column = std::min(column + 1, 6);
        if (direction == kMenuKeyLeft) column = std::max(column - 1, 0);
        if (direction == kMenuKeyUp) row = std::max(row - 1, 0);
        if (direction == kMenuKeyDown) row = std::min(row + 1, 2);
        if (row == 2) {
            gridCursor = groupsCode <= 2 ? kPoolToGrid[groupsCode][column] : 0;
            // A rowCursor of kPool, one past the last pool cell, is what marks the cursor as being
            // in the grid. gridCursor has to be set along with it.
            rowCursor = kPool;
        } else {
            rowCursor = static_cast<uint16_t>(7 * row + column);
            // With page 0 drawn, Down from cell 3 gives 7 + 3 = 10, which is past cell 6, so page
            // 1 is asked for. Left and Right stay in their row and never turn the page.
            if (rowCursor >= 7 * drawnPage + 7) shownPage = 1;
            if (rowCursor < 7 * drawnPage) shownPage = 0;
        }
        if (rowCursor != before) SndPlaySoundById(kSoundMove);
    } else {
        const int before = gridCursor;
        int row = gridCursor / (2 * groups), column = gridCursor % (2 * groups);
        if (direction == kMenuKeyRight) column = std::min(column + 1, 2 * groups - 1);
        if (direction == kMenuKeyLeft) column = std::max(column - 1, 0);
        if (direction == kMenuKeyDown) row = std::min(row + 1, 1);
        if (direction == kMenuKeyUp) {
            if (row == 1) {
                row = 0;
            } else {
                SndPlaySoundById(kSoundMove);
                // Adding 7 enters the second pool row: grid column 4 maps to column 5 and so to
                // cell 12. rowCursor now lies below kPool, which is why InGrid is tested again
                // before gridCursor is stored.
                rowCursor = static_cast<uint16_t>(kGridToPool[std::min(column, 5)] + 7);
                if (rowCursor >= 7 * drawnPage + 7) shownPage = 1;
            }
        }
        if (InGrid()) {
            gridCursor = static_cast<uint8_t>(row * 2 * groups + column);
            if (gridCursor != before) SndPlaySoundById(kSoundMove);
        }
    }
    PlaceCursor();
    ClearTextRows(3, 10);
    strings.DrawCharacterDetails(CursorCharacter());
    ShowCursorCharacter(CursorCharacter(), false);
}

// The first press remembers a cell and the second swaps it with the cell under the cursor. Empty
// cells can be picked as well, so a swap also serves to move a character or to take one out. The
// return value is the page to go to, which is the current one unless the same occupied cell was
// pressed twice.
int cPartyMenuHh::PickOrPlace() {
    const bool cursorInGrid = InGrid();
    if ((pickFlags & 1) == 0) {
        SndPlaySoundById(kSoundMove);
        // Both cursors share one byte: pool cell 9 with grid position 3 gives 0x93. Bit 1 of
        // pickFlags tells which half counts, and bit 0 that a pick is active.
        pick = static_cast<uint8_t>(rowCursor << 4 | gridCursor);
        pickFlags = static_cast<uint8_t>(1 | (cursorInGrid ? 2 : 0));
        PlacePickMarker();
        SetObjectBlink(6, true);
        return stateWord;
    }
    const bool pickedInGrid = (pickFlags & 2) != 0;
    const int pickedPool = pick >> 4, pickedGrid = pick & 15;
    uint8_t* from = pickedInGrid ? (SlotOfGridPosition(pickedGrid) < 0 ? nullptr : &slots[SlotOfGridPosition(pickedGrid)])
                                 : &pool[pickedPool];
    uint8_t* to = cursorInGrid ? (SlotOfGridPosition(gridCursor) < 0 ? nullptr : &slots[SlotOfGridPosition(gridCursor)])
                               : &pool[rowCursor];
    if (from == nullptr || to == nullptr) return stateWord;
    // Pressing A twice on a character opens its status page. On an empty cell it is refused, and
    // the pick is kept.
    if (from == to) {
        if (*from == 255) {
            Refuse();
            return stateWord;
        }
        SndPlaySoundById(kSoundMove);
        CancelPick();
        return kPartyStatusPage;
    }
    // Locked characters stay in the groups: they may change groups but never go to the
    // pool, and no pool character takes their place.
    if (!pickedInGrid && cursorInGrid && Locked(*to)) {
        Refuse();
        return stateWord;
    }
    if (pickedInGrid && !cursorInGrid && Locked(*from)) {
        Refuse();
        return stateWord;
    }
    SndPlaySoundById(kSoundMove);
    std::swap(*from, *to);
    // The page stays the same but its contents do not, so state is made invalid and
    // HandleFormation redraws the whole panel on the next frame.
    state = 0xFF;
    ShowCursorCharacter(*to, false);
    CancelPick();
    return stateWord;
}

void cPartyMenuHh::CancelPick() {
    SetObjectBlink(6, false);
    HideObject(6);
    pick = 255;
    pickFlags = 0;
}

// Returns 0 when every shown group has at least one character, otherwise the state of the notice
// page. Party 1 full and party 2 empty gives the notice.
int cPartyMenuHh::CheckGroups() const {
    for (int g = 0; g < GroupCount() && g < 3; ++g) {
        bool any = false;
        for (int s = 0; s < 4; ++s) any = any || slots[4 * g + s] != 255;
        if (!any) return kPartyNotice;
    }
    return 0;
}

void cPartyMenuHh::ShowCursorCharacter(int character, bool atOnce) {
    uint8_t* record = data != nullptr ? data->Record(character) : nullptr;
    if (character == 255 || record == nullptr) {
        HideObject(26);
        return;
    }
    const int slot = 4 + MenuCharacterRef(record).GetGraphicIndex();
    sprites->LoadObjectGraphics(slot, 6, 1, atOnce);
    sprites->SetObject(26, slot, 0, 0, 255);
    // The place depends on the page drawn, so callers set state before they call. On the detail
    // pages, bit 5 of the party byte moves the figure 8 pixels to the right.
    if (state == kShowStatus || state == kShowEquipment) {
        const uint8_t* bytes = data->GetPartyBytes();
        PlaceObject(26, (bytes[character] & 0x20) != 0 ? 16 : 8, 23);
    } else {
        PlaceObject(26, 20, 30);
    }
}

void cPartyMenuHh::PlaceCursor() {
    if (!InGrid()) {
        PlaceObject(5, 32 * (rowCursor - shownPage * 7) + 4, 80);
        return;
    }
    const int groups = GroupCount();
    const int c = gridCursor % (2 * groups), r = gridCursor / (2 * groups);
    // Cells are 32 pixels apart with 16 more between groups. With three groups, position 9 is
    // column 3, row 1: x is 96 + 4 + 16 = 116 and y is 24 + 112 = 136.
    PlaceObject(5, 32 * c + 4 + 16 * ((c > 1) + (c > 3)), 24 * r + 112);
}

void cPartyMenuHh::PlacePickMarker() {
    if ((pickFlags & 2) != 0) {
        const int groups = GroupCount();
        const int p = pick & 15;
        const int c = p % (2 * groups), r = p / (2 * groups);
        PlaceObject(6, 32 * c + 6 + 16 * ((c > 1) + (c > 3)), 24 * r + 110);
        return;
    }
    const int position = pick >> 4;
    // A pick made on the other pool page stays active, but its marker is hidden until that page is
    // shown again.
    if (position / 7 != shownPage) {
        HideObject(6);
        return;
    }
    PlaceObject(6, 32 * (position - shownPage * 7) + 6, 78);
}

void cPartyMenuHh::PlaceFigures() {
    // Each character has one figure object of its own, so all are hidden first. Otherwise someone
    // on the pool page not shown would stay visible at the old place.
    for (int e = kFirstFigure; e < kFirstFigure + kCharacters; ++e) HideObject(e);
    auto figure = [&](int c, int x, int y) {
        uint8_t* record = data != nullptr ? data->Record(c) : nullptr;
        if (c == 255 || c >= kCharacters || record == nullptr) return;
        sprites->SetObject(kFirstFigure + c, cAobAnmSys::kFirstFigureSlot + MenuCharacterRef(record).GetGraphicIndex(), 0, 0, 255);
        PlaceObject(kFirstFigure + c, x, y);
    };
    for (int i = 7 * shownPage; i < 7 * shownPage + 7; ++i) figure(pool[i], 32 * (i % 7) + 20, 76);
    // Slot 6 is group 1, position 2: x is 20 + 80 = 100 and y is 108 + 24 = 132. The 80 pixels
    // match the ten map columns that ComposeGroupFrames gives each group.
    for (int g = 0; g < GroupCount() && g < 3; ++g)
        for (int s = 0; s < 4; ++s) figure(slots[4 * g + s], 20 + 80 * g + 32 * (s % 2), 108 + 24 * (s / 2));
}

void cPartyMenuHh::ComposeGroupFrames() {
    // The layout's rows go into the buffer first and the frames over them: the queued
    // copy takes the buffer as it stands at the next VBlank.
    windowLayer->scrollY = 27;
    windowLayer->DrawMapRows(kFormationMap, 0, 13, 13, 7 << 10);
    windowLayer->scrollY = 0;
    uint32_t bytes = 0;
    const cAsc frames(MenuProgramData("party_groups_asc", &bytes), bytes);
    uint16_t* buffer = windowLayer->MapBuffer();
    for (int g = 0; g < GroupCount() && g < 3 && frames.EntryBytes() == 2; ++g)
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 10; ++k) {
                const uint32_t n = static_cast<uint32_t>(kGroupFrameFirstEntry + 10 * g + kGroupFrameStride * r + k);
                // Group 1, row 2, column 3 reads entry 390 + 10 + 60 + 3 = 463 and writes to
                // buffer index 32 * 15 + 13 = 493, the same row and column in the wider map.
                const uint8_t* entry = n < kGroupFramesEntries ? frames.GetMapEntry(n) : nullptr;
                if (entry != nullptr) buffer[32 * (13 + r) + 10 * g + k] = static_cast<uint16_t>(entry[0] | entry[1] << 8);
            }
}

// The arrow toward the pool page not shown.
void cPartyMenuHh::PlacePageArrows() {
    if (shownPage == 0) {
        PlaceObject(11, 116, 100);
        HideObject(10);
    } else {
        PlaceObject(10, 116, 68);
        HideObject(11);
    }
}

void cPartyMenuHh::DrawFormationPanel() {
    if (state == kShowFormation) {
        // Only the shown pool page changed: its figures and the pick marker follow.
        drawnPage = shownPage;
        PlaceFigures();
        // Only a pick from the pool depends on the page; a marker in the grid stays where it is.
        if ((pickFlags & 3) == 1) PlacePickMarker();
        PlacePageArrows();
        return;
    }
    // This has to be worked out before state is overwritten. Only the detail pages replace the
    // window map, so only coming from them needs a new Setup and the fade around it.
    const bool fromDetails = state == kShowStatus || state == kShowEquipment;
    if (fromDetails) {
        FadeOutPalette();
        windowLayer->Setup(kFormationMap, 13, 0, 0, true);
    }
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    ComposeGroupFrames();
    // Set before ShowCursorCharacter below, which would otherwise use the position for the detail
    // pages.
    state = kShowFormation;
    drawnPage = shownPage;
    PlaceCursor();
    for (int e : {6, 7, 16, 17, 14}) HideObject(e);
    if ((pickFlags & 1) != 0) PlacePickMarker();
    PlacePageArrows();
    ShowCursorCharacter(CursorCharacter(), false);
    PlaceFigures();
    strings.DrawFormationTexts(Params(), stateWord == 0 ? 0 : kPartyFormation, groupsCode, CursorCharacter());
    if (fromDetails) FadeInPalette();
}

// ---------------------------------------------------------------------------- details

void cPartyMenuHh::HandleDetails(const MenuKeys& keys) {
    if (state != stateWord) {
        DrawDetailPanel();
        return;
    }
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB)) {
    case kMenuKeyA:
        SndPlaySoundById(kSoundMove);
        stateWord = stateWord == kPartyStatusPage ? kPartyEquipmentPage : kPartyStatusPage;
        break;
    case kMenuKeyB:
        SndPlaySoundById(kSoundMove);
        stateWord = kPartyFormation;
        break;
    default: break;
    }
}

void cPartyMenuHh::DrawDetailPanel() {
    const int character = CursorCharacter();
    // The equipment page replaces only the lower part, from text row 8 down, so the title,
    // portrait and summary of the status page remain. It can therefore only follow the status
    // page.
    if (stateWord == kPartyEquipmentPage) {
        ClearTextRows(8, 20);
        windowLayer->scrollY = 32;
        windowLayer->DrawMapRows(kDetailMap, 0, 8, 8, 12 << 10);
        windowLayer->scrollY = 0;
        state = kShowEquipment;
        strings.DrawPartyEquipmentPage(character);
        return;
    }
    const bool fromFormation = state != kShowEquipment;
    // Coming back from the equipment page, only the lower map rows need restoring, so the fade and
    // the full Setup are skipped. The text is redrawn whole in both cases.
    if (fromFormation) {
        FadeOutPalette();
        windowLayer->Setup(kDetailMap, 13, 0, 0, true);
    } else {
        windowLayer->scrollY = 8;
        windowLayer->DrawMapRows(kDetailMap, 0, 8, 8, 12 << 10);
        windowLayer->scrollY = 0;
    }
    if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
    for (int e : {5, 10, 11}) HideObject(e);
    for (int e = kFirstFigure; e < kFirstFigure + kCharacters; ++e) HideObject(e);
    PlaceObject(14, 164, 142);
    // ShowCursorCharacter reads state to place the figure, so it must already name the status
    // page.
    state = kShowStatus;
    ShowCursorCharacter(character, true);
    strings.DrawPartyStatusPage(Params(), kPartyStatusPage, character);
    if (fromFormation) FadeInPalette();
}

// ---------------------------------------------------------------------------- notice

void cPartyMenuHh::HandleNotice(const MenuKeys& keys) {
    if (state != kShowNotice) {
        DrawNoticePanel();
        return;
    }
    // Any key closes the notice. state still names the notice then, so HandleFormation draws the
    // formation panel in full, but without a fade.
    if (keys.pressed != 0) stateWord = kPartyFormation;
}

void cPartyMenuHh::DrawNoticePanel() {
    ClearTextRows(0, 2);
    strings.DrawPartyNotice(Params(), kPartyNotice, groupsCode);
    // The formation screen stays behind the notice: back from it nothing is redrawn but
    // the title rows.
    state = kShowNotice;
}

// ---------------------------------------------------------------------------- order mode

void cPartyMenuHh::HandleOrder(const MenuKeys& keys) {
    if (state != kShowOrder) {
        DrawOrderPanel(true);
        return;
    }
    switch (keys.pressed & (kMenuKeyA | kMenuKeyB | kMenuKeyStart)) {
    case 0: MoveOrderCursor(keys.repeat); break;
    case kMenuKeyA:
        if (rowCursor == kResetButton) {
            SndPlaySoundById(kSoundBack);
            poolCount = static_cast<uint8_t>(BuildPool(true));
            listsDirty = 1;
            rowCursor = 0;
            gridCursor = 0;
        } else if (rowCursor == kEndButton) {
            SndPlaySoundById(kSoundMove);
            // The order may be left incomplete, as WriteBackOrder fills in the rest. CheckGroups
            // is not asked in this mode.
            stateWord = kPartyLeave;
        } else if (rowCursor < kSlots) {
            const int c = pool[rowCursor];
            // This refuses a character already chosen and also an empty pool row: its 255 matches
            // the order place still free at gridCursor.
            if (std::find(slots, slots + kSlots, c) != slots + kSlots || gridCursor >= kSlots) {
                Refuse();
                break;
            }
            SndPlaySoundById(kSoundMove);
            slots[gridCursor] = static_cast<uint8_t>(c);
            listsDirty = 1;
            // After the last character, the cursor jumps to the end button. With five in the pool,
            // the fifth choice finds gridCursor 4, and 4 + 1 < 5 fails, so gridCursor becomes 5. B
            // then steps back to 4 and clears that place.
            if (gridCursor + 1 < poolCount) {
                ++gridCursor;
            } else {
                gridCursor = poolCount;
                rowCursor = kEndButton;
            }
        }
        break;
    case kMenuKeyB:
        if (gridCursor > 0) {
            SndPlaySoundById(kSoundBack);
            --gridCursor;
        }
        if (gridCursor < kSlots) slots[gridCursor] = 255;
        listsDirty = 1;
        break;
    // Start only moves the cursor to the end button; leaving still takes A.
    case kMenuKeyStart:
        SndPlaySoundById(kSoundMove);
        listsDirty = 1;
        rowCursor = kEndButton;
        break;
    default: break;
    }
    DrawOrderPanel(true);
}

void cPartyMenuHh::MoveOrderCursor(uint32_t repeat) {
    const int direction = SingleDirection(repeat);
    if (direction == 0) return;
    // Vertically the two buttons act as one line below the list: Up goes to the last row and Down
    // to the first. Left and Right only switch between the buttons.
    const bool onButton = rowCursor >= kResetButton;
    if (direction == kMenuKeyUp) {
        SndPlaySoundById(kSoundMove);
        rowCursor = static_cast<uint16_t>(onButton ? kSlots - 1 : rowCursor == 0 ? kResetButton : rowCursor - 1);
    } else if (direction == kMenuKeyDown) {
        SndPlaySoundById(kSoundMove);
        rowCursor = static_cast<uint16_t>(onButton ? 0 : rowCursor + 1);
    } else if (onButton) {
        SndPlaySoundById(kSoundMove);
        rowCursor = static_cast<uint16_t>(rowCursor == kResetButton ? kEndButton : kResetButton);
    }
    PlaceOrderCursor(rowCursor);
}

void cPartyMenuHh::PlaceOrderCursor(int cursor) {
    if (cursor < kSlots)
        PlaceObject(5, 36, 32 + 8 * cursor);
    else
        PlaceObject(5, cursor == kResetButton ? 32 : 148, 144);
}

void cPartyMenuHh::DrawOrderPanel(bool waitFirst) {
    if (state != kShowOrder) {
        if (waitFirst) WaitFrame(true);
        windowLayer->scrollY = 20;
        windowLayer->ComposeMap(kFormationMap, 3, 20 << 10);
        windowLayer->UploadWindowTiles(3, 20 << 10, false);
        windowLayer->scrollY = 0;
        if (uint8_t* t = TextTiles()) std::memset(t, 0, kMenuTextBufferSize);
        PlaceOrderCursor(rowCursor);
        for (int e : {6, 7, 10, 11, 14, 15, 16, 17, 26}) HideObject(e);
        for (int e = kFirstFigure; e < kFirstFigure + kCharacters; ++e) HideObject(e);
        // The full draw rebuilds the pool from the characters that have a party and empties the
        // order. In this mode it replaces the pool and slots that Start loaded.
        poolCount = static_cast<uint8_t>(BuildPool(true));
        gridCursor = 0;
        strings.DrawOrderTexts(Params(), kPartyOrder, pool, slots);
        state = kShowOrder;
        listsDirty = 0;
        return;
    }
    if (listsDirty != 0) {
        // Rows 4 to 16 hold the two lists, which begin at y 32. The title above and the button
        // labels at y 144 are left alone.
        ClearTextRows(4, 16);
        PlaceOrderCursor(rowCursor);
        strings.DrawOrderLists(pool, slots);
        listsDirty = 0;
    }
}

// ---------------------------------------------------------------------------- leaving

void cPartyMenuHh::WriteBackGroups() {
    if (data == nullptr || data->Block() == nullptr) return;
    uint8_t* bytes = data->Block() + kPartyBytes;
    // Bits 5 and 6 are kept and the party number and position cleared, so anyone not found in a
    // slot below ends up in no party.
    for (int c = 0; c < kCharacters; ++c) bytes[c] &= 0x60;
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 4; ++s) {
            const int c = slots[4 * g + s];
            // The test skips empty slots, since 255 is above the last character. Slot 5 is group
            // 1, position 1, and adds 8 | 2 to the byte.
            if (c < kCharacters) bytes[c] = static_cast<uint8_t>(bytes[c] | s << 3 | (g + 1));
        }
    data->SetPartyNumber(1);
}

void cPartyMenuHh::WriteBackOrder() {
    if (data == nullptr) return;
    // Chosen characters are taken out of the pool first, so that filling the open places below
    // cannot report anyone twice.
    for (int i = 0; i < kSlots; ++i)
        if (slots[i] != 255)
            for (int k = 0; k < kSlots; ++k)
                if (pool[k] == slots[i]) pool[k] = 255;
    for (int i = 0; i < kSlots; ++i) {
        int c = 255;
        if (slots[i] != 255) {
            c = slots[i];
            slots[i] = 255;
        } else {
            // An open place takes the first character left in the pool. With pool 0, 1, 2, 3 and
            // only 2 chosen, the result words are 2, 0, 1, 3 and then 255. Both arrays are used up
            // on the way, so this can run only once.
            for (int k = 0; k < kSlots; ++k)
                if (pool[k] != 255) {
                    c = pool[k];
                    pool[k] = 255;
                    break;
                }
        }
        data->SetResultWord(i, static_cast<uint16_t>(c));
    }
}

// The result is written however the menu ends, and before EndScreen. groupsCode decides whether it
// goes into the party bytes or the result words.
void cPartyMenuHh::Cleanup() {
    if (groupsCode == kOrderMode)
        WriteBackOrder();
    else
        WriteBackGroups();
    EndScreen();
}

uint32_t MenuRunPartyHh(uint32_t word) { return MenuRunHhToEnd<cPartyMenuHh>(cPartyMenuHh::DefaultParams(), word); }
