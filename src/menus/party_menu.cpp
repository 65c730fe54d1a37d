/*
 * Lets the player arrange characters into one to three parties of four, or into a numbered order,
 * and writes the arrangement to the game data. Each run calls Step frame by frame: the first call
 * loads pool and places and builds the screens, later ones read input until an exit word with bit
 * 15 appears. Touch and keys both go through PickUp and Drop, which keep places, chip anchors and
 * the key grid's cell maps in agreement. On the way to the status menu the object is hidden and
 * kept in g_keptMenu, and the next run resumes it. Characters are named by pool index in the chip
 * arrays and the grid, but by character number in pool and places.
 */
#include "menus/party_menu.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "store/buttons.h"
#include "store/display.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "render/picture.h"
#include "screens/common_panels.h"
#include "screens/screen_panels.h"
#include "sound/sound_bridge.h"
#include "ui/mes_mgr.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// The row constants pick the screen that UiCreateScreen builds; they have nothing to do with rows
// of the key grid.
constexpr int kMainRow = 103;
constexpr int kPartyBoardRow = 48;
constexpr int kOrderBoardRow = 49;
constexpr int kChipRow = 50;
constexpr int kTutorialRow = 59;
constexpr int kStatusPanelRow = 10;
constexpr int kBottomPanelRow = 8;
constexpr int kOkEffectRow = 204;
constexpr int kStatusEffectRow = 181;
constexpr int kTutorialButtonRow = 185;
constexpr int kChipCursorRow = 195;

constexpr int kCharacters = 14;
// Offset in the game data block of one byte per character. Bits 0-2 hold the party, bits 3-4 the
// position in it, and bit 6 must be set for the character to appear here. For example 0x4A is
// party 2, position 1, which is place 4 * 1 + 1 = 5.
constexpr int kPartyBytes = 592;
// Given for all three sounds of the OK tap and the chip taps, because the menu plays a move or
// refuse sound itself once it knows the outcome.
constexpr int kSilent = 0xFFFFFF;
constexpr int kMoveSound = 356;
constexpr int kRefuseSound = 358;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kWarningColour = 0xFFF8D800u;
constexpr uint32_t kSecondLabelColour = 0xFF58D8E0u;
constexpr int kFacePictureWithFlag = 15;
// Face picture numbers run from 0 to 22; LoadPictures leaves the face null for a number outside
// that range.
constexpr int kFaceCount = 23;

constexpr const char* kTitleInstance = "MES_LC_hcamp_str_table756_Ins0000";
constexpr const char* kSecondLabel = "MES_CC_hcamp_str_table555_Ins0000";
constexpr const char* kFaceInstance = "NULL_FACE_M_Ins0000";
constexpr const char* kChipArea = "AREA_Ins0000";
// Indexed by position in a party. The instance numbers are not consecutive, so the name can't be
// formed from the position.
constexpr const char* kPartyPositionInstances[4] = {"IMG_Btn_018_Flame_Ins0000", "IMG_Btn_018_Flame_Ins0001",
                                                    "IMG_Btn_018_Flame_Ins0007", "IMG_Btn_018_Flame_Ins0008"};
// Runs parallel to kOrderFrames, with the order place as index; CreateScreens removes label and
// frame together for places that have no character to fill them.
constexpr const char* kOrderLabels[12] = {
    "MES_CC_hcamp_str_table605_Ins0000", "MES_CC_hcamp_str_table606_Ins0000", "MES_CC_hcamp_str_table607_Ins0000",
    "MES_CC_hcamp_str_table608_Ins0000", "MES_CC_hcamp_str_table609_Ins0000", "MES_CC_hcamp_str_table610_Ins0000",
    "MES_CC_hcamp_str_table611_Ins0000", "MES_CC_hcamp_str_table612_Ins0000", "MES_CC_hcamp_str_table834_Ins0000",
    "MES_CC_hcamp_str_table835_Ins0000", "MES_CC_hcamp_str_table836_Ins0000", "MES_CC_hcamp_str_table837_Ins0000"};

constexpr const char* kOrderFrames[12] = {
    "IMG_Btn_018_Flame_Ins0000", "IMG_Btn_018_Flame_Ins0001", "IMG_Btn_018_Flame_Ins0002", "IMG_Btn_018_Flame_Ins0003",
    "IMG_Btn_018_Flame_Ins0004", "IMG_Btn_018_Flame_Ins0005", "IMG_Btn_018_Flame_Ins0006", "IMG_Btn_018_Flame_Ins0007",
    "IMG_Btn_018_Flame_Ins0008", "IMG_Btn_018_Flame_Ins0009", "IMG_Btn_018_Flame_Ins0010", "IMG_Btn_018_Flame_Ins0011"};

// Mode 0 with one-dimensional sprites, backgrounds 0 and 2 and sprites shown, background 0
// unscrolled, and the brightness effect at strength 0.
const cReg16SetTask::Record kPartyRegisters[6] = {
    {0x04000000, 0x1540}, {0x04000008, 0x0F49}, {0x04000010, 0},
    {0x04000012, 0},      {0x04000050, 0x04C4}, {0x04000054, 0},
};

// Owns the one menu hidden behind the status menu, between two calls of MenuRunParty; null while a
// menu is running.
cPartyMenu* g_keptMenu = nullptr;

// Pads the number to four digits, so stem "AREA_Ins" with 3 gives "AREA_Ins0003". The buffer cuts
// off names longer than 79 characters.
std::string Numbered(const char* stem, int n) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%s%04d", stem, n);
    return buffer;
}

// A handle that names a live screen, else -1 (without a UI manager creation answers 0).
int Made(int handle) { return handle >= 0 && UiGetScreen(handle) != nullptr ? handle : -1; }

// Resets the handle through the reference, so a second call on the same field does nothing.
void DestroyScreen(int32_t& handle) {
    if (handle >= 0 && UiGetScreen(handle) != nullptr) UiDestroyScreen(handle);
    handle = -1;
}

// Needs the screen handle to be still valid, so taps are removed before their screens are
// destroyed.
void RemoveTap(int screen, int32_t& tap) {
    if (screen >= 0 && tap >= 0) UiRemoveTap(screen, tap);
    tap = -1;
}

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

// Values 3 and 4 both mean the third party, while WriteBack stores 3. Values 5 to 7 pass through
// unchanged, and 0 means no party.
int PartyNumber(uint8_t partyByte) {
    const int d = partyByte & 7;
    return d == 4 ? 3 : d;
}

}  // namespace

// ---------------------------------------------------------------------------- key grid

cTapGroupParty::cTapGroupParty(cPartyMenu* owner) : cTapGroupTable(7, -1), menu(owner) {
    // An empty cell holds -1 in the maps. The byte-wise fill works because the entries are single
    // signed bytes, and pool indexes fit in them too.
    entries.assign(kCells, UiTapGroupEntry{});
    std::memset(poolCellMap, -1, sizeof poolCellMap);
    std::memset(placeCellMap, -1, sizeof placeCellMap);
}

// Ignores cells outside the grid, so callers need no range check.
void cTapGroupParty::SetEntry(int cell, const UiTapGroupEntry& entry) {
    if (Inside(cell)) entries[cell] = entry;
}

// Rebuilds maps and entries from the menu's places. It copies screen and tap handles by value, so
// it has to run after the chips and the OK tap were created.
void cTapGroupParty::Fill() {
    entries.assign(kCells, UiTapGroupEntry{});
    std::memset(poolCellMap, -1, sizeof poolCellMap);
    std::memset(placeCellMap, -1, sizeof placeCellMap);
    if (menu == nullptr) return;
    for (int a = 0; a < menu->poolCount && a < kPoolCells; ++a) {
        // Pool cell a is reserved for pool index a. A character that stands in a place leaves that
        // cell empty, and nobody else moves up into it. In order mode everyone starts in the pool.
        int cell = a;
        const int place = menu->orderMode != 0 ? -1 : menu->PlaceOf(a);
        if (place >= 0) cell = PartyCell(place / 4, place % 4);
        if (cell >= kFirstPlaceCell)
            placeCellMap[cell - kFirstPlaceCell] = static_cast<int8_t>(a);
        else
            poolCellMap[cell] = static_cast<int8_t>(a);
        SetEntry(cell, UiTapGroupEntry{menu->chipScreens[a], menu->chipTaps[a], 1, 0, 0});
    }
    // The OK button takes part in the grid as a cell with a tap but without a character, so
    // CharacterInCell answers -1 for it.
    SetEntry(kOkCell, UiTapGroupEntry{menu->mainScreen, menu->okTap, 1, 0, 0});
}

int cTapGroupParty::CharacterInCell(int cell) const {
    if (cell >= 0 && cell < kPoolCells) return poolCellMap[cell];
    if (cell >= kFirstPlaceCell && cell < kFirstPlaceCell + kPlaceCells) return placeCellMap[cell - kFirstPlaceCell];
    return -1;
}

int cTapGroupParty::CellOfCharacter(int a) const {
    // Needed because empty cells hold -1: a search for -1 would otherwise return the first empty
    // cell.
    if (a < 0) return -1;
    for (int k = 0; k < kPoolCells; ++k)
        if (poolCellMap[k] == a) return k;
    for (int k = 0; k < kPlaceCells; ++k)
        if (placeCellMap[k] == a) return kFirstPlaceCell + k;
    return -1;
}

// Turns a place cell into a place. Both modes use rows of seven cells whose last column stays
// unused. In party mode *place is the party and *position the place within it; in order mode
// *position is -1 and *place is the whole answer.
bool cTapGroupParty::PlaceOfCell(int cell, int* place, int* position) const {
    if (cell < kFirstPlaceCell || cell >= kFirstPlaceCell + kPlaceCells || menu == nullptr) return false;
    // With k = 9, row is 1 and column 2. Order mode gives place 1 * 6 + 2 = 8; party mode gives
    // party 1 and position 2 * 1 + 0 = 2, which is places[6].
    const int k = cell - kFirstPlaceCell, row = k / 7, column = k % 7;
    if (column == 6) return false;
    if (menu->orderMode != 0) {
        *place = row * 6 + column;
        *position = -1;
    } else {
        *place = column / 2;
        *position = 2 * row + column % 2;
    }
    return true;
}

// Finds the screen position of the instance a cell stands for. It fails for the unused column, for
// a party without a board and for the OK cell.
bool cTapGroupParty::CellPosition(int cell, int* x, int* y) const {
    if (menu == nullptr) return false;
    if (cell >= 0 && cell < kPoolCells)
        return UiGetInstancePos(menu->mainScreen, Numbered("COMMON_Common_PartyEditChara_Ins", cell).c_str(), x, y) == 0;
    int place = 0, position = 0;
    if (!PlaceOfCell(cell, &place, &position)) return false;
    int screen = -1;
    const char* instance = nullptr;
    // A negative position marks order mode, where the place needs no conversion; otherwise party
    // and position are joined into the index that places uses.
    if (!menu->PlaceInstance(position < 0 ? place : 4 * place + position, &screen, &instance)) return false;
    return UiGetInstancePos(screen, instance, x, y) == 0;
}

bool cTapGroupParty::IsValidPlaceCell(int cell) const {
    // 26 is the last usable place cell, since 27 falls in the unused seventh column.
    if (cell < kFirstPlaceCell || cell > 26 || menu == nullptr) return false;
    if (menu->orderMode != 0) return cell % 7 != 6;
    // Each party takes two columns: mode 0 allows columns 0 and 1, mode 2 allows columns 0 to 5.
    return cell % 7 < 2 * menu->mode + 2;
}

// Stays within the cell's row of seven, looking right first and then left. From cell 9 it tries 9
// to 13, then 9 down to 7. A row without characters gives the cell back unchanged, so the result
// may still be empty.
int cTapGroupParty::NearestOccupied(int cell) const {
    if (cell < 0 || cell >= kOkCell) return cell;
    const int rowStart = cell - cell % 7;
    for (int c = cell; c < rowStart + 7; ++c)
        if (CharacterInCell(c) >= 0) return c;
    for (int c = cell; c >= rowStart; --c)
        if (CharacterInCell(c) >= 0) return c;
    return cell;
}

// Chooses where a carried character goes when it leaves the pool area by key: the lowest place
// that is free or already its own. A locked character still occupies its place while carried,
// hence the second test.
int cTapGroupParty::FirstTarget(int a) const {
    if (menu == nullptr || a < 0 || a >= cPartyMenu::kPool) return kFirstPlaceCell;
    const int character = menu->pool[a];
    auto freeFor = [&](int place) { return menu->places[place] == cPartyMenu::kNone || menu->places[place] == character; };
    if (menu->orderMode != 0) {
        for (int s = 0; s < cPartyMenu::kUsedPlaces; ++s)
            if (freeFor(s)) return OrderCell(s);
        return 13;
    }
    for (int p = 0; p <= menu->mode && p < 3; ++p)
        for (int j = 0; j < 4; ++j)
            if (freeFor(4 * p + j)) return PartyCell(p, j);
    return kFirstPlaceCell;
}

// Shows the marker for a pool cell only; the other markers are not hidden here.
void cTapGroupParty::SetCursor(int cell) {
    cursor = NearestOccupied(cell);
    const int a = cursor >= 0 && cursor < kPoolCells ? CharacterInCell(cursor) : -1;
    if (a >= 0 && menu != nullptr && a < cPartyMenu::kPool) UiShowScreen(menu->chipCursors[a]);
}

// Moves a character's cell after Drop has changed the places; a negative place means back to the
// pool. It works on the maps and entries alone and never touches places or anchors.
void cTapGroupParty::MoveCharacter(int a, int place, int position) {
    const int from = CellOfCharacter(a);
    int to = a;
    if (place >= 0) to = menu != nullptr && menu->orderMode != 0 ? OrderCell(place) : PartyCell(place, position);
    // Cleared before the early return below, so that a finished drop never sends the cursor back
    // to the pick-up cell. A refused drop doesn't come here, and the next Update restores the
    // cursor from it.
    pendingCursor = -1;
    if (from < 0 || from == to || to < 0 || to >= kFirstPlaceCell + kPlaceCells) return;
    const UiTapGroupEntry empty{};
    if (to >= kFirstPlaceCell) {
        const int occupant = placeCellMap[to - kFirstPlaceCell];
        if (from < kFirstPlaceCell) {
            // From the pool: an occupant goes back to its own pool cell.
            if (occupant >= 0 && occupant < kPoolCells) {
                // The occupant's pool cell has its own index, and it is free because the occupant
                // stood in a place. Its entry must be copied before entries[to] is overwritten
                // below.
                poolCellMap[occupant] = static_cast<int8_t>(occupant);
                entries[occupant] = entries[to];
            }
            placeCellMap[to - kFirstPlaceCell] = static_cast<int8_t>(a);
            entries[to] = entries[from];
            poolCellMap[from] = -1;
            entries[from] = empty;
        } else {
            // Between two places: the two change cells.
            placeCellMap[from - kFirstPlaceCell] = static_cast<int8_t>(occupant);
            // The occupant may be -1, in which case the cell left behind becomes empty and the
            // swap below carries the empty entry there.
            placeCellMap[to - kFirstPlaceCell] = static_cast<int8_t>(a);
            std::swap(entries[from], entries[to]);
        }
    } else {
        poolCellMap[to] = static_cast<int8_t>(a);
        entries[to] = entries[from];
        // Clears whichever map held the character before. Left in place, the old cell would still
        // answer for it in CharacterInCell.
        if (from >= kFirstPlaceCell) placeCellMap[from - kFirstPlaceCell] = -1;
        else poolCellMap[from] = -1;
        entries[from] = empty;
    }
    cursor = to;
}

// Repeats the move until it reaches a selectable cell. The number of tries is bounded, and the
// cursor returns to its start if nothing can be selected.
bool cTapGroupParty::StepRows(int delta) {
    const int start = cursor;
    for (int n = 0; n < 2 * kCells; ++n) {
        const int before = cursor;
        MoveCursor(delta, true, -1);
        // Cells are treated in blocks of 14. Crossing into block 2 goes to the OK cell; crossing
        // into another block looks for a character in the row reached. A step from 12 to 19, for
        // example, tries 19 and 20, then goes back down to 14.
        if (cursor >= 0 && before >= 0 && cursor / 14 != before / 14) cursor = cursor / 14 == 2 ? kOkCell : NearestOccupied(cursor);
        if (IsEntrySelectable(cursor)) return true;
    }
    cursor = start;
    return false;
}

bool cTapGroupParty::StepColumns(int delta) {
    const int start = cursor;
    for (int n = 0; n < kCells; ++n) {
        MoveCursor(delta, false, -1);
        if (IsEntrySelectable(cursor)) return true;
    }
    cursor = start;
    return false;
}

bool cTapGroupParty::Update() {
    if (menu == nullptr) return true;
    // While a character is carried by key, the cursor moves over empty places as well, so the
    // ordinary movement below is skipped.
    if (menu->keyHolding != 0) {
        UpdateCarrying();
        return true;
    }
    // Still set here when the drop was refused or the carry ended without a move; the cursor then
    // goes back to where the character was picked up.
    if (pendingCursor != -1) {
        cursor = pendingCursor;
        pendingCursor = -1;
    }
    // A chip dragged by touch takes the cursor along.
    if (menu->dragged >= 0) cursor = CellOfCharacter(menu->dragged);
    const ButtonState* b = AppGetButtonState();
    if (b == nullptr) return true;
    const uint32_t keys = decideMask | previousRowMask | nextRowMask | previousMask | nextMask;
    // Keys already held when the group becomes active do nothing until all of them are released;
    // otherwise the press that led here would act a second time.
    if (ready == 0) {
        if ((b->held & keys) == 0) ready = 1;
        return true;
    }
    // While this is set, Step answers an up or down press by clearing it instead of switching from
    // the status group to the grid.
    menu->groupSwitchLock = 1;
    const int old = cursor;
    bool moved = false;
    if ((b->repeat & nextRowMask) != 0) {
        moved = StepRows(columns) || moved;
    } else if ((b->pressed & kButtonFourth) != 0) {
        // This button hands control to the status button, so no chip may keep its marker. The lock
        // is released to let the next up or down press lead back to the grid.
        menu->HideChipCursors();
        if (cTapGroupCtrl* ctrl = Groups()) {
            ctrl->SetGroupEnabled(cPartyMenu::kStatusGroup, true);
            ctrl->SelectGroup(cPartyMenu::kStatusGroup, 0);
        }
        menu->groupSwitchLock = 0;
        return true;
    }
    if ((b->repeat & previousRowMask) != 0) {
        moved = StepRows(-columns) || moved;
    } else if (columns > 1) {
        if ((b->repeat & nextMask) != 0)
            moved = StepColumns(1) || moved;
        else if ((b->repeat & previousMask) != 0)
            moved = StepColumns(-1) || moved;
    }
    // StepRows and StepColumns can succeed and still end on the starting cell, so the cursor is
    // compared too; this avoids a sound and a panel refill without movement.
    if (moved && cursor != old) {
        if (old == kOkCell && Inside(old)) Unfocus(old, entries[old].screen, entries[old].tapId);
        const int a = CharacterInCell(cursor);
        if (a >= 0) {
            menu->ShowCharacter(a);
            SndPlaySoundById(kMoveSound);
        } else if (cursor == kOkCell) {
            menu->HideChipCursors();
            Focus(cursor, entries[cursor].screen, entries[cursor].tapId);
            SndPlaySoundById(kMoveSound);
        }
    } else if ((b->pressed & decideMask) != 0) {
        const int a = CharacterInCell(cursor);
        if (a >= 0) {
            // Starts a carry by key: this flag sends later updates to UpdateCarrying and keeps
            // DragByTouch from dropping the character when no finger is down.
            menu->keyHolding = 1;
            AppSetKeyInputMode(1);
            // Remembers the pick-up cell for a cancelled or refused carry.
            pendingCursor = cursor;
            menu->PickUp(a);
            int x = 0, y = 0;
            CellPosition(cursor, &x, &y);
            // The cell's position at pick-up is the origin from which UpdateCarrying computes the
            // chip's offset.
            menu->dragStartX = x;
            menu->dragStartY = y;
            SndPlaySoundById(kMoveSound);
        } else if (cursor == kOkCell && Inside(cursor)) {
            Decide(cursor, entries[cursor].screen, entries[cursor].tapId);
        }
    }
    if (menu->keyHolding != 0)
        if (cTapGroupCtrl* ctrl = Groups()) ctrl->SetGroupEnabled(cPartyMenu::kStatusGroup, false);
    return true;
}

// Finds the next usable place cell. Row steps that leave the place area, up or down, return -1;
// column steps wrap from the last place cell to the first and back, which also carries them from
// one row into the other.
int cTapGroupParty::CarryStep(int cell, int delta, bool rows) const {
    int c = cell;
    for (int n = 0; n < kCells; ++n) {
        c += delta;
        if (rows) {
            if (c < kFirstPlaceCell || c >= kOkCell) return -1;
        } else if (c >= kOkCell) {
            c = kFirstPlaceCell;
        } else if (c < kFirstPlaceCell) {
            c = kOkCell - 1;
        }
        if (IsValidPlaceCell(c)) return c;
    }
    return cell;
}

// Moves the cursor and the chip during a carry by key. It doesn't drop the character: it clears
// keyHolding, and DragByTouch then calls Drop, so keys and touch share one set of rules.
void cTapGroupParty::UpdateCarrying() {
    if (menu == nullptr) return;
    const ButtonState* b = AppGetButtonState();
    const int a = menu->dragged;
    if (b == nullptr || a < 0 || a >= cPartyMenu::kPool) return;
    const int old = cursor;
    if (cursor >= 0 && cursor < kPoolCells) {
        // From the pool area either row key leads to the first suitable place; the column keys do
        // nothing there.
        if ((b->pressed & (nextRowMask | previousRowMask)) != 0) cursor = FirstTarget(a);
    } else if (cursor >= kFirstPlaceCell && cursor < kOkCell) {
        int next = cursor;
        if ((b->repeat & nextRowMask) != 0)
            next = CarryStep(cursor, columns, true);
        else if ((b->repeat & previousRowMask) != 0)
            next = CarryStep(cursor, -columns, true);
        else if ((b->repeat & nextMask) != 0)
            next = CarryStep(cursor, 1, false);
        else if ((b->repeat & previousMask) != 0)
            next = CarryStep(cursor, -1, false);
        // Out of the place area: back to the character's pool cell.
        cursor = next < 0 ? a : next;
    }
    if (cursor != old) SndPlaySoundById(kMoveSound);

    cUiFlbBase* chip = UiGetScreen(menu->chipScreens[a]);
    if (chip != nullptr) {
        chip->priority = cPartyMenu::Base() + 7;
        int x = 0, y = 0;
        // The offset is relative to the chip's own anchor. Picked up at (100, 300) with the cursor
        // at (220, 180), the chip is set to (125, -125); the extra 5 pixels shift it slightly off
        // the cell.
        if (CellPosition(cursor, &x, &y)) chip->SetPosition(x - menu->dragStartX + 5, y - menu->dragStartY - 5);
    }
    if ((b->pressed & kButtonCancel) != 0) {
        menu->keyHolding = 0;
        // Cancelling also ends in Drop. Putting the chip back at rest first makes Drop find the
        // place it came from, or none if it came from the pool. Without this the character would
        // land under the last cursor position.
        menu->SetChipRest(a);
        if (chip != nullptr) chip->Update();
        cursor = pendingCursor;
        pendingCursor = -1;
        SndPlaySoundById(kMoveSound);
    } else if ((b->pressed & decideMask) != 0) {
        menu->keyHolding = 0;
    }
    if (menu->keyHolding == 0)
        if (cTapGroupCtrl* ctrl = Groups()) ctrl->SetGroupEnabled(cPartyMenu::kStatusGroup, true);
}

// ---------------------------------------------------------------------------- menu

uint32_t cPartyMenu::Base() { return MenuFieldMenuPriority; }

cPartyMenu* cPartyMenu::KeptMenu() { return g_keptMenu; }

// The destructor clears g_keptMenu as well, and deleting null is harmless, so this may be called
// when no menu is kept.
void cPartyMenu::ResetKeptMenu() {
    delete g_keptMenu;
    g_keptMenu = nullptr;
}

cPartyMenu::cPartyMenu(uint32_t argument) : cGradation(0) {
    // The low seven bits are the mode and bit 7 becomes bit 15 of the mask: 0x82 gives mode 2 and
    // lockedMask 0x8000.
    mode = static_cast<uint8_t>(argument & 0x7F);
    lockedMask = static_cast<uint16_t>((argument & 0x80) << 8);
    std::memset(pool, kNone, sizeof pool);
    std::memset(places, kNone, sizeof places);
    std::memset(savedPartyBytes, 0, sizeof savedPartyBytes);
    for (int i = 0; i < kPool; ++i) chipScreens[i] = chipTaps[i] = chipCursors[i] = -1;
    UiResetAllTaps();
}

cPartyMenu::~cPartyMenu() {
    // Keeps the global from pointing at a deleted menu, whoever deletes it.
    if (g_keptMenu == this) g_keptMenu = nullptr;
    // Kept for the status menu: its groups were put aside and come back to go with it.
    if (setupDone == 3 && screensBuilt != 0)
        if (cTapGroupCtrl* ctrl = Groups()) {
            ctrl->DeleteAllGroups();
            ctrl->PopGroups();
        }
    DestroyScreens();
    // WriteBack and HideForStatus have already given the interrupt object back; this covers a menu
    // deleted while it is still the current one.
    if (cInterrupt::Current() == this) cInterrupt::SetCurrent(previousInterrupt);
}

// Modes from 3 up, other than the order mode, share the texts of mode 0. Mode 2 has title 5901 and
// warning 5904.
int cPartyMenu::TitleId() const { return mode == kOrderMode ? 5905 : 5899 + (mode < 3 ? mode : 0); }
int cPartyMenu::WarningId() const { return mode == kOrderMode ? 6004 : 5902 + (mode < 3 ? mode : 0); }

int cPartyMenu::PoolIndexOf(int character) const {
    for (int i = 0; i < poolCount && i < kPool; ++i)
        if (pool[i] == character) return i;
    return -1;
}

int cPartyMenu::PlaceOf(int i) const {
    // An unused pool slot holds kNone, which would otherwise match the first empty place.
    if (i < 0 || i >= kPool || pool[i] == kNone) return -1;
    for (int k = 0; k < kUsedPlaces; ++k)
        if (places[k] == pool[i]) return k;
    return -1;
}

// Fills pool and places from the party bytes. Without game data both stay empty and poolCount is
// 0, which the loops over the pool accept.
void cPartyMenu::Load() {
    orderMode = mode == kOrderMode ? 1 : 0;
    auxWord1 = orderMode != 0 ? 4 : 1;
    gameData = MenuGameData::Get();
    if (gameData != nullptr) lockedMask = static_cast<uint16_t>(lockedMask | gameData->GetResultWord(0));
    std::memset(pool, kNone, sizeof pool);
    std::memset(places, kNone, sizeof places);
    poolCount = 0;
    const uint8_t* bytes = gameData != nullptr && gameData->Block() != nullptr ? gameData->GetPartyBytes() : nullptr;
    if (bytes == nullptr) return;
    int count = 0;
    // With bit 15 set the current parties are ignored: every available character starts in the
    // pool and all places are empty.
    if ((lockedMask & 0x8000) != 0) {
        for (int c = 0; c < kCharacters; ++c)
            if ((bytes[c] & 0x40) != 0) pool[count++] = static_cast<uint8_t>(c);
    } else {
        for (int c = 0; c < kCharacters; ++c) {
            if ((bytes[c] & 0x40) == 0) continue;
            const int d = PartyNumber(bytes[c]);
            // Characters in no party, or in a party this mode doesn't show, wait in the pool. In
            // mode 0 a member of party 2 is therefore offered as free.
            if (d == 0 || d > mode + 1) {
                pool[count++] = static_cast<uint8_t>(c);
                continue;
            }
            // Party 3 position 3 is place 11 at most: every place index stays inside.
            const int place = 4 * (d - 1) + (bytes[c] >> 3 & 3);
            if (places[place] == kNone) {
                places[place] = static_cast<uint8_t>(c);
            } else {
                // Two characters claim one place: the later one waits in the pool.
                pool[count++] = static_cast<uint8_t>(c);
            }
        }
        // Placed characters join the pool list after the free ones, since every chip needs a pool
        // index. Characters 3 and 8 free with 0 in place 0 give the pool 3, 8, 0.
        for (int k = 0; k < kPlaces && count < kPool; ++k)
            if (places[k] != kNone) pool[count++] = places[k];
    }
    // The order mode starts over: its pool holds the characters that belong to some party, by
    // character number, and no place is filled.
    if (mode == kOrderMode) {
        std::memset(pool, kNone, sizeof pool);
        std::memset(places, kNone, sizeof places);
        count = 0;
        for (int c = 0; c < kCharacters; ++c)
            if ((bytes[c] & 0x40) != 0 && PartyNumber(bytes[c]) != 0) pool[count++] = static_cast<uint8_t>(c);
    }
    poolCount = static_cast<uint8_t>(count);
}

void cPartyMenu::LoadPictures() {
    for (int i = 0; i < kPool; ++i) {
        // Both pictures are cleared first, so a slot without a character, record or valid picture
        // number ends up null instead of keeping an old pointer.
        smallPictures[i] = faces[i] = nullptr;
        if (i >= poolCount || pool[i] >= kCharacters) continue;
        if (const char* path = UiSdCharaPath(pool[i])) smallPictures[i] = UiGetPngTexture(path);
        uint8_t* record = gameData != nullptr ? gameData->Record(pool[i]) : nullptr;
        if (record == nullptr) continue;
        const int picture = (record[20] & 0x20) != 0 ? kFacePictureWithFlag : MenuCharacterRef(record).GetGraphicIndex();
        if (picture >= 0 && picture < kFaceCount)
            if (const char* path = UiFacePathM(picture)) faces[i] = UiGetPngTexture(path);
    }
}

// The task refers to the table by pointer and is appended only if it isn't already waiting, so one
// queue never holds it twice.
void cPartyMenu::QueueRegisters() {
    regTask.records = kPartyRegisters;
    regTask.count = 6;
    if (!regTask.IsQueued()) tasks.Append(&regTask);
}

void cPartyMenu::Start() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    GfxDisableBrightnessOverlay();
    GfxFadeOut(0, 1);
    for (int n = 0; n < 4; ++n) WaitFrame(true);
    GfxCancelFade();
    Load();
    const uint8_t* bytes = gameData != nullptr && gameData->Block() != nullptr ? gameData->GetPartyBytes() : nullptr;
    // Saved before anything can change the bytes: HideForStatus overwrites them, and Resume needs
    // this copy in order mode.
    if (bytes != nullptr) std::memcpy(savedPartyBytes, bytes, kCharacters);
    // Pictures come after Load, which decides the pool, and before CreateScreens, which puts them
    // on the chips.
    LoadPictures();
    CreateScreens();
    QueueRegisters();
    GfxDisableBrightnessOverlay();
    FadeInScreen(0, 16);
    GfxDisableBrightnessOverlay();
    GfxCancelFade();
    setupDone = 1;
}

// Names the screen and instance of a place: one board for the whole order, or one board per party
// with four places each. The result is false when that board doesn't exist, and callers must not
// use the outputs then.
bool cPartyMenu::PlaceInstance(int place, int* screen, const char** instance) const {
    if (place < 0 || place >= kUsedPlaces) return false;
    if (orderMode != 0) {
        *screen = boardScreens[0];
        *instance = kOrderFrames[place];
    } else {
        *screen = boardScreens[place / 4];
        *instance = kPartyPositionInstances[place % 4];
    }
    return *screen >= 0;
}

// A place of -1, or one without a board, anchors the chip at its own numbered pool spot.
void cPartyMenu::AnchorChip(int i, int place) {
    if (i < 0 || i >= kPool) return;
    int screen = -1;
    const char* instance = nullptr;
    if (place >= 0 && PlaceInstance(place, &screen, &instance)) {
        UiAnchorScreen(chipScreens[i], screen, instance);
        return;
    }
    UiAnchorScreen(chipScreens[i], mainScreen, Numbered("COMMON_Common_PartyEditChara_Ins", i).c_str());
}

void cPartyMenu::SetChipRest(int i) {
    if (i < 0 || i >= kPool) return;
    if (cUiFlbBase* chip = UiGetScreen(chipScreens[i])) {
        // The same priority the chip was created with; PickUp and UpdateCarrying raise it to
        // Base() + 7 so that a carried chip lies above the others.
        chip->priority = Base() + 5;
        chip->SetPosition(0, 0);
    }
}

void cPartyMenu::ShowTitle(bool warning) {
    UiSetInstanceLabel(mainScreen, kTitleInstance, UiMesLabelById(warning ? WarningId() : TitleId(), 1));
    UiSetInstanceTextColour(mainScreen, kTitleInstance, warning ? kWarningColour : kWhite);
    // ReadInput looks at this to bring the normal title back at the next touch.
    warningShown = warning ? 1 : 0;
}

void cPartyMenu::CreateScreens() {
    // All priorities here are offsets from one base: background 0, main screen 3, boards 4, chips
    // 5, chip markers 8, tutorial 9 and 10.
    const uint32_t base = Base();
    screensBuilt = 1;
    const int made = UiCreateScreen(kMainRow, -1, nullptr, base + 3);
    if (MenuScreenFailed(made, "party")) {
        // Nothing could be arranged or confirmed: leave, the parties as they were.
        screenFailed = 1;
        auxWord1 = kExitLeave;
        return;
    }
    // Everything below hangs on the main screen. Past the next test its handle is known to be
    // live, which is why main is used without a null check.
    mainScreen = Made(made);
    if (mainScreen < 0) return;
    ShowTitle(false);
    UiSetInstanceTextColour(mainScreen, kSecondLabel, kSecondLabelColour);
    backgroundScreen = Made(UiCreateScreen(UiGetBackgroundScreenId(), mainScreen, "COMMON_Common_Bg_Ins0000", base));
    cUiFlbBase* main = UiGetScreen(mainScreen);
    if (orderMode != 0) {
        boardScreens[0] = Made(UiCreateScreen(kOrderBoardRow, mainScreen, "COMMON_Common_PartyOrder_Ins0000", base + 4));
        if (cUiFlbBase* board = UiGetScreen(boardScreens[0]))
            for (int k = poolCount; k < kUsedPlaces; ++k) {
                // The order has as many places as there are characters. Drop limits its candidates
                // to the same number, so a removed frame can't be a target.
                board->ExcludeInstance(kOrderFrames[k]);
                board->ExcludeInstance(kOrderLabels[k]);
            }
        main->ExcludeInstance("IMG_Win_Vertical_00_Ins0000");
    } else {
        for (int p = 0; p <= mode && p < 3; ++p) {
            boardScreens[p] = Made(UiCreateScreen(kPartyBoardRow, mainScreen,
                                                  Numbered("COMMON_Common_PartySet_Ins", p).c_str(), base + 4));
            UiSetInstanceLabel(boardScreens[p], "MES_CC_hcamp_str_table852_Ins0000", UiMesLabelById(5995 + p, 1));
        }
    }
    statusPanel = Made(UiCreateScreen(kStatusPanelRow, mainScreen, "COMMON_Common_Status_Ins0000", base + 4));
    bottomPanel = Made(UiCreateScreen(kBottomPanelRow, mainScreen, "COMMON_Common_BtmPanel_Ins0000", base + 1));
    if (auto* panel = dynamic_cast<cUiFlbCommonBtmPanel*>(UiGetScreen(bottomPanel))) panel->SetBackStyle(1);
    okEffect = Made(UiCreateScreen(kOkEffectRow, mainScreen, "COMMON_Common_BtmPanel_Ins0000", base + 2));
    UiHideScreen(okEffect);
    okTap = UiAddTap(mainScreen, "TAP_Ins0030", okEffect, -1);
    UiSetTapSounds(mainScreen, okTap, kSilent, kSilent, kSilent);
    statusEffect = Made(UiCreateScreen(kStatusEffectRow, mainScreen, "COMMON_Common_anime_Btn_004_On_Ins0000", base + 4));
    UiHideScreen(statusEffect);
    statusTap = UiAddTap(mainScreen, "TAP_Ins0000", statusEffect, -1);
    for (int i = 0; i < poolCount && i < kPool; ++i) {
        const int place = PlaceOf(i);
        int parent = mainScreen;
        const char* anchor = nullptr;
        // Needs a name of its own: anchor may point into this string until UiCreateScreen below
        // has used it.
        const std::string poolInstance = Numbered("COMMON_Common_PartyEditChara_Ins", i);
        if (place < 0 || !PlaceInstance(place, &parent, &anchor)) {
            parent = mainScreen;
            anchor = poolInstance.c_str();
        }
        chipScreens[i] = Made(UiCreateScreen(kChipRow, parent, anchor, base + 5));
        if (chipScreens[i] < 0) continue;
        chipCursors[i] = Made(UiCreateScreen(kChipCursorRow, chipScreens[i], "COMMON_Common_anime_Btn_018_On_Ins0000", base + 8));
        UiHideScreen(chipCursors[i]);
        chipTaps[i] = UiAddTap(chipScreens[i], "TAP_Ins0000", -1, -1);
        UiSetTapSounds(chipScreens[i], chipTaps[i], kSilent, kSilent, kSilent);
        UiSetInstanceTexture(chipScreens[i], "NULL_SDCHARA_Ins0000", smallPictures[i]);
    }
    for (int i = poolCount; i < kPool; ++i) main->ExcludeInstance(Numbered("COMMON_Common_PartyEditChara_Ins", i).c_str());

    if (poolCount > 0) ShowCharacter(0);
    uint8_t* flags = cMobileAdditionalParam::GetInstance()->Flags().area;
    const bool tutorial = flags != nullptr && flags[kFlagFirstShowing] == 0;
    cTapGroupCtrl* ctrl = Groups();
    if (tutorial) {
        // Set as soon as the tutorial is built, not when it is closed, so it appears once even if
        // the menu is left early.
        flags[kFlagFirstShowing] = 1;
        tutorialScreen = Made(UiCreateScreen(kTutorialRow, mainScreen, "COMMON_Common_Tutorial_PartyEdit_Ins0000", base + 9));
        tutorialButton =
            Made(UiCreateScreen(kTutorialButtonRow, tutorialScreen, "COMMON_Common_anime_Btn_008_On_Ins0000", base + 10));
        tutorialTap = tutorialScreen >= 0 ? UiAddTap(tutorialScreen, "TAP_Ins0000", tutorialButton, -1) : -1;
        for (int k = 0; k < 2; ++k) {
            const char* path = UiOtherPicturePath(9 + k);
            tutorialPictures[k] = path != nullptr ? GfxLoadPng(path) : nullptr;
        }
        UiSetInstanceTexture(tutorialScreen, "NULL_IMG_Tutorial_PartyEdit_00_Ins0000", tutorialPictures[0]);
        UiSetInstanceTexture(tutorialScreen, "NULL_IMG_Tutorial_PartyEdit_01_Ins0000", tutorialPictures[1]);
        if (ctrl != nullptr && tutorialScreen >= 0) ctrl->SetGroup(kTutorialGroup, UiNewTapPassiveButton(tutorialScreen, tutorialTap, kButtonConfirm));
        // The menu's own taps stay off until OnTutorialTap turns them on again.
        SetAppTapsEnabled(false);
    }
    SetTouchGuard(mainScreen, "AREA_Ins0000");
    if (ctrl == nullptr) return;
    if (cTapGroupFinger* finger = UiNewTapGroupFinger(1, 1)) {
        finger->AddEntry(mainScreen, statusTap);
        ctrl->SetGroup(kStatusGroup, finger);
        finger->AttachFinger(-1, nullptr, base + 32);
    }
    // The tap group controller takes over the group; DestroyScreens deletes it through the
    // controller and then just forgets this pointer.
    partyGroup = new cTapGroupParty(this);
    partyGroup->Fill();
    ctrl->SetGroup(kGridGroup, partyGroup);
    if (tutorial)
        ctrl->SetGroupEnabled(kStatusGroup, false);
    else
        ctrl->SelectGroup(kGridGroup, 0);
}

// Handles of -1 are skipped, so it can be called for chips that were never created.
void cPartyMenu::SetAppTapsEnabled(bool on) {
    auto set = [on](int screen, int tap) {
        if (screen < 0 || tap < 0) return;
        if (on)
            UiEnableTap(screen, tap);
        else
            UiDisableTap(screen, tap);
    };
    set(mainScreen, okTap);
    set(mainScreen, statusTap);
    for (int i = 0; i < kPool; ++i) set(chipScreens[i], chipTaps[i]);
}

void cPartyMenu::HideChipCursors() {
    for (int i = 0; i < kPool; ++i)
        if (chipCursors[i] >= 0) UiHideScreen(chipCursors[i]);
}

void cPartyMenu::ShowCharacter(int i) {
    if (i < 0 || i >= kPool || i >= poolCount) return;
    shownCharacter = pool[i];
    characterPanel.MenuFillCharacterPanel(dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(statusPanel)), shownCharacter, false);
    // Without a face picture the previous one stays on the screen.
    if (faces[i] != nullptr) UiSetInstanceTexture(mainScreen, kFaceInstance, faces[i]);
    HideChipCursors();
    if (chipCursors[i] >= 0) UiShowScreen(chipCursors[i]);
}

// Starts a carry for touch and keys alike. The place is emptied here, so from now on Drop must
// either fill a place or leave the character in the pool.
void cPartyMenu::PickUp(int i) {
    if (i < 0 || i >= kPool || i >= poolCount) return;
    dragged = i;
    origin = PlaceOf(i);
    if (cUiFlbBase* chip = UiGetScreen(chipScreens[i])) chip->priority = Base() + 7;
    // A locked character never leaves its place.
    if (origin >= 0 && !IsLocked(places[origin])) places[origin] = kNone;
}

// Ends a carry by touch or key. It picks the target from where the chip lies on the screen, then
// updates places, anchors and the key grid together. Dropping outside every place returns the
// character to the pool.
void cPartyMenu::Drop() {
    const int d = dragged;
    if (d < 0 || d >= kPool) return;
    const int character = pool[d];
    const int o = origin;
    // The overlapping place with the nearest centre; the earlier one on a tie.
    int target = -1;
    float best = 0.0f;
    // Only places that are on display count: four per shown party, or one per character in order
    // mode.
    const int candidates = orderMode != 0 ? (poolCount < kUsedPlaces ? poolCount : kUsedPlaces) : 4 * (mode + 1);
    for (int k = 0; k < candidates && k < kUsedPlaces; ++k) {
        const int board = orderMode != 0 ? boardScreens[0] : boardScreens[k / 4];
        if (board < 0) continue;
        const std::string area = Numbered("AREA_Ins", orderMode != 0 ? k : k % 4);
        if (UiInstancesOverlap(board, area.c_str(), chipScreens[d], kChipArea) == 0) continue;
        const float distance = UiGetInstanceDistance(board, area.c_str(), chipScreens[d], kChipArea);
        if (distance < 0.0f) continue;
        if (target < 0 || distance < best) {
            target = k;
            best = distance;
        }
    }
    const bool fromPlace = o >= 0;
    const bool lockedAtOrigin = fromPlace && IsLocked(character);
    if (orderMode != 0) {
        SndPlaySoundById(kMoveSound);
        if (target >= 0) {
            const int x = places[target];
            if (x != kNone && x != character) {
                const int xi = PoolIndexOf(x);
                if (fromPlace) {
                    // The occupant moves to the place the character came from, so the two swap.
                    // Picked up from place 2 and dropped on place 5, the occupant of 5 ends up in
                    // 2.
                    places[o] = static_cast<uint8_t>(x);
                    AnchorChip(xi, o);
                } else {
                    AnchorChip(xi, -1);
                }
            }
            places[target] = static_cast<uint8_t>(character);
            AnchorChip(d, target);
            if (partyGroup != nullptr) partyGroup->MoveCharacter(d, target, -1);
        } else {
            AnchorChip(d, -1);
            if (partyGroup != nullptr) partyGroup->MoveCharacter(d, -1, -1);
        }
    } else if (target >= 0) {
        const int z = places[target];
        // A locked occupant can't be pushed out. PickUp had emptied the origin, so it is filled
        // again; a character from the pool needs nothing beyond SetChipRest.
        if (z != kNone && IsLocked(z)) {
            SndPlaySoundById(kRefuseSound);
            if (fromPlace) {
                places[o] = static_cast<uint8_t>(character);
                AnchorChip(d, o);
            }
        } else if (lockedAtOrigin) {
            // Nothing to restore: PickUp left a locked character's place filled and its anchor was
            // never changed.
            SndPlaySoundById(kRefuseSound);
        } else {
            SndPlaySoundById(kMoveSound);
            if (z != kNone && z != character) {
                const int zi = PoolIndexOf(z);
                if (fromPlace) {
                    places[o] = static_cast<uint8_t>(z);
                    AnchorChip(zi, o);
                } else {
                    AnchorChip(zi, -1);
                }
            }
            places[target] = static_cast<uint8_t>(character);
            AnchorChip(d, target);
            // The place index is split again for the grid: target 6 is party 1, position 2.
            if (partyGroup != nullptr) partyGroup->MoveCharacter(d, target / 4, target % 4);
        }
    } else if (lockedAtOrigin) {
        SndPlaySoundById(kRefuseSound);
    } else {
        SndPlaySoundById(kMoveSound);
        AnchorChip(d, -1);
        if (partyGroup != nullptr) partyGroup->MoveCharacter(d, -1, -1);
    }
    // DragByTouch turns the OK tap off during a drag, so every path through Drop has to turn it on
    // again.
    if (mainScreen >= 0 && okTap >= 0) UiEnableTap(mainScreen, okTap);
    SetChipRest(d);
    dragged = -1;
}

// Leaves dragged set on purpose: the chip is back at rest, and DragByTouch then drops it where it
// came from.
void cPartyMenu::CancelCarry() {
    if (mainScreen >= 0 && okTap >= 0) UiEnableTap(mainScreen, okTap);
    if (dragged >= 0 && dragged < kPool) {
        SetChipRest(dragged);
        if (cUiFlbBase* chip = UiGetScreen(chipScreens[dragged])) chip->Update();
    }
    keyHolding = 0;
}

void cPartyMenu::DragByTouch(uint32_t event, int screen, int tap) {
    const int touch = AppGetTouchState(0);
    // A drag starts with the first movement inside a chip's tap, not with the touch itself. The
    // chip must match by both screen and tap.
    if (touch == kAppTouchStateMove && dragged < 0 && (event & kUiTapEventInside) != 0) {
        for (int i = 0; i < poolCount && i < kPool; ++i) {
            if (chipScreens[i] < 0 || screen != chipScreens[i] || tap != chipTaps[i]) continue;
            ShowCharacter(i);
            if (mainScreen >= 0 && okTap >= 0) UiDisableTap(mainScreen, okTap);
            int x = 0, y = 0;
            AppGetTouchDrag(0, &x, &y);
            // The starting point is kept in logical coordinates, the same as each later point, so
            // their difference is the chip's offset.
            AppWindowToLogical(&dragStartX, &dragStartY, x, y);
            PickUp(i);
            return;
        }
        return;
    }
    if (touch == kAppTouchStateMove && dragged >= 0) {
        int x = 0, y = 0, lx = 0, ly = 0;
        AppGetTouchDrag(0, &x, &y);
        AppWindowToLogical(&lx, &ly, x, y);
        if (cUiFlbBase* chip = UiGetScreen(chipScreens[dragged])) chip->SetPosition(lx - dragStartX, ly - dragStartY);
        return;
    }
    // Neither down nor moving means the finger is gone, which is also the normal state when keys
    // are used. keyHolding therefore has to be 0, and this is where a carry by key ends too.
    if (touch != kAppTouchStateDown && touch != kAppTouchStateMove && dragged >= 0 && keyHolding == 0) Drop();
}

void cPartyMenu::OnTutorialTap() {
    WaitSoundEffects(true);
    RemoveTap(tutorialScreen, tutorialTap);
    // The two tutorial pictures belong to the menu and are deleted in DestroyScreens, so the
    // screens are destroyed without their textures.
    if (tutorialButton >= 0) UiDestroyScreenKeepTextures(tutorialButton);
    if (tutorialScreen >= 0) UiDestroyScreenKeepTextures(tutorialScreen);
    // With the handles at -1, ReadInput no longer stops at the tutorial.
    tutorialButton = tutorialScreen = -1;
    if (cTapGroupCtrl* ctrl = Groups()) {
        ctrl->DeleteGroup(kTutorialGroup);
        ctrl->SelectGroup(kGridGroup, 0);
        ctrl->SetGroupEnabled(kStatusGroup, true);
    }
    SetAppTapsEnabled(true);
    UiResetAllTaps();
}

void cPartyMenu::ReadInput() {
    if (keyHolding != 0) {
        if (AppIsKeyInputMode() != 0) return;
        // The keys were left for touch while carrying: the carry is called off.
        CancelCarry();
    }
    int screen = -1, tap = -1;
    const uint32_t event = UiGetActiveTap(&screen, &tap);
    // While the tutorial is open it takes all input; nothing below runs.
    if (tutorialScreen >= 0 && tutorialTap >= 0 && UiIsTapEnabled(tutorialScreen, tutorialTap) != 0) {
        if ((event & kUiTapEventDecided) != 0 && screen == tutorialScreen && tap == tutorialTap) OnTutorialTap();
        return;
    }
    if (warningShown != 0 && AppGetTouchState(0) == kAppTouchStateDown) ShowTitle(false);
    if ((event & kUiTapEventDecided) != 0 && screen == mainScreen && screen >= 0) {
        if (tap == okTap) {
            // The OK button leaves only with a complete arrangement. Otherwise the warning
            // replaces the title and the menu goes on.
            if (Check() == 0) {
                SndPlaySoundById(kMoveSound);
                auxWord1 = kExitLeave;
            } else {
                UiResetAllTaps();
                SndPlaySoundById(kRefuseSound);
                ShowTitle(true);
            }
            return;
        }
        if (tap == statusTap) {
            auxWord1 = kExitStatus;
            if (cTapGroupCtrl* ctrl = Groups()) {
                ctrl->SelectGroup(kGridGroup, -1);
                ctrl->SetGroupCursor(kGridGroup, -1);
                ctrl->SetGroupEnabled(kStatusGroup, false);
            }
            return;
        }
    }
    DragByTouch(event, screen, tap);
}

// Returns 0 when the arrangement may be confirmed and 5 when it may not.
int cPartyMenu::Check() const {
    if (mode == kOrderMode) {
        // Places 0 to 12 are counted (12 is never used).
        int filled = 0;
        for (int k = 0; k <= 12; ++k) filled += places[k] != kNone ? 1 : 0;
        // Complete when every character in the pool has an order place.
        return filled == poolCount ? 0 : 5;
    }
    int parties = 0;
    for (int p = 0; p <= mode && p < 3; ++p) {
        bool any = false;
        for (int j = 0; j < 4; ++j) any = any || places[4 * p + j] != kNone;
        parties += any ? 1 : 0;
    }
    // Each of the mode + 1 parties needs at least one member: in mode 1 two parties must be
    // filled, and 2 > 1 passes while 1 > 1 does not.
    return parties > mode ? 0 : 5;
}

void cPartyMenu::WriteBack() {
    FadeOutScreen(0, 16);
    GfxEnableBrightnessOverlay();
    // Without the screens nothing was arranged: the parties stay as the game had them.
    if (screenFailed == 0 && gameData != nullptr && gameData->Block() != nullptr) {
        if (mode != kOrderMode) {
            uint8_t* bytes = gameData->Block() + kPartyBytes;
            // Keeps bits 5 and 6 and clears party and position for everyone, so characters in no
            // place end up in no party.
            for (int c = 0; c < kCharacters; ++c) bytes[c] &= 0x60;
            for (int p = 0; p <= mode && p < 3; ++p)
                for (int j = 0; j < 4; ++j) {
                    const int c = places[4 * p + j];
                    // The third character of party 2 (p = 1, j = 2) gets 2 << 3 | 2 = 0x12 added.
                    // The range test also skips empty places.
                    if (c < kCharacters) bytes[c] = static_cast<uint8_t>(bytes[c] | j << 3 | (p + 1));
                }
            gameData->SetPartyNumber(1);
        } else {
            // Collects the characters without a place. They matter when the timer ends the menu,
            // since that way out doesn't ask Check.
            uint8_t rest[kUsedPlaces];
            std::memcpy(rest, pool, kUsedPlaces);
            for (int k = 0; k < kUsedPlaces; ++k)
                for (int s = 0; s < kUsedPlaces; ++s)
                    if (rest[k] != kNone && places[s] == rest[k]) rest[k] = kNone;
            // Each result word gets the character placed there, or else the next one left over in
            // pool order. With pool 2, 5, 7 and only 5 placed, in place 1, the words are 2, 5, 7
            // and then kNone.
            for (int k = 0; k < kUsedPlaces; ++k) {
                int c = kNone;
                if (places[k] != kNone) {
                    c = places[k];
                    places[k] = kNone;
                } else {
                    for (uint8_t& r : rest)
                        if (r != kNone) {
                            c = r;
                            r = kNone;
                            break;
                        }
                }
                gameData->SetResultWord(k, static_cast<uint16_t>(c));
            }
        }
    }
    StopGradation();
    DestroyScreens();
    cInterrupt::SetCurrent(previousInterrupt);
}

// Puts the menu aside without destroying anything; places and handles stay as they are for Resume.
void cPartyMenu::HideForStatus() {
    if (gameData != nullptr && gameData->Block() != nullptr) {
        uint8_t* bytes = gameData->Block() + kPartyBytes;
        for (int c = 0; c < kCharacters; ++c) bytes[c] &= 0x60;
        // The shown character becomes the sole member of party 1, at position 0, while the status
        // menu is open.
        if (shownCharacter < kCharacters) bytes[shownCharacter] |= 1;
        if (mode != kOrderMode) gameData->SetPartyNumber(1);
    }
    StopGradation();
    SetAppTapsEnabled(false);
    for (int h : {mainScreen, backgroundScreen, boardScreens[0], boardScreens[1], boardScreens[2], statusPanel, bottomPanel,
                  okEffect, statusEffect, tutorialScreen, tutorialButton})
        if (h >= 0) UiHideScreen(h);
    for (int i = 0; i < kPool; ++i) {
        if (chipScreens[i] >= 0) UiHideScreen(chipScreens[i]);
        if (chipCursors[i] >= 0) UiHideScreen(chipCursors[i]);
    }
    cInterrupt::SetCurrent(previousInterrupt);
}

void cPartyMenu::Resume() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    auxWord1 = orderMode != 0 ? 4 : 1;
    // The order mode never writes party bytes when it ends, so the parties changed by
    // HideForStatus must be restored here. The party modes don't need this, as WriteBack rebuilds
    // the bytes from places.
    if (mode == kOrderMode && gameData != nullptr && gameData->Block() != nullptr)
        std::memcpy(gameData->Block() + kPartyBytes, savedPartyBytes, kCharacters);
    SetAppTapsEnabled(true);
    // The two button effects are missing from this list because they start hidden and are not part
    // of the resting screen.
    for (int h : {mainScreen, backgroundScreen, boardScreens[0], boardScreens[1], boardScreens[2], statusPanel, bottomPanel,
                  tutorialScreen, tutorialButton})
        if (h >= 0) UiShowScreen(h);
    for (int i = 0; i < kPool; ++i) {
        if (chipScreens[i] >= 0) UiShowScreen(chipScreens[i]);
        if (chipCursors[i] >= 0 && (i >= poolCount || pool[i] != shownCharacter)) UiHideScreen(chipCursors[i]);
    }
    QueueRegisters();
}

void cPartyMenu::DestroyScreens() {
    // WriteBack and the destructor both come here; the flag lets the second call do nothing.
    if (screensBuilt == 0) return;
    screensBuilt = 0;
    // Groups go first, because their entries hold the handles of screens and taps removed below.
    if (cTapGroupCtrl* ctrl = Groups()) ctrl->DeleteAllGroups();
    partyGroup = nullptr;
    for (cBaseTexture*& picture : tutorialPictures) {
        delete picture;
        picture = nullptr;
    }
    RemoveTouchGuard();
    guardTap = -1;
    RemoveTap(mainScreen, okTap);
    RemoveTap(mainScreen, statusTap);
    RemoveTap(tutorialScreen, tutorialTap);
    for (int i = 0; i < kPool; ++i) RemoveTap(chipScreens[i], chipTaps[i]);
    DestroyScreen(okEffect);
    DestroyScreen(statusEffect);
    DestroyScreen(tutorialButton);
    DestroyScreen(tutorialScreen);
    // Screens are destroyed from the inside out: markers before their chips, chips before the
    // boards they may hang on, and the main screen last.
    for (int i = 0; i < kPool; ++i) {
        DestroyScreen(chipCursors[i]);
        DestroyScreen(chipScreens[i]);
    }
    for (int32_t& board : boardScreens) DestroyScreen(board);
    DestroyScreen(statusPanel);
    DestroyScreen(bottomPanel);
    DestroyScreen(backgroundScreen);
    DestroyScreen(mainScreen);
}

// Runs one frame. setupDone is 0 before the first call, 1 while running and 3 while hidden for the
// status menu. The top byte of the result is 2 when the run is over.
uint32_t cPartyMenu::Step(const PartyRunRecord&) {
    cTapGroupCtrl* ctrl = Groups();
    if (setupDone == 0) {
        Start();
    } else if (setupDone == 3) {
        if (ctrl != nullptr) {
            // Whatever the status menu left goes; ours come back.
            ctrl->DeleteAllGroups();
            ctrl->PopGroups();
            ctrl->SetGroupEnabled(kStatusGroup, true);
        }
        Resume();
        setupDone = 1;
        LoadPictures();
        HideChipCursors();
        if (ctrl != nullptr) {
            ctrl->SetGroupEnabled(kStatusGroup, true);
            ctrl->SelectGroup(kStatusGroup, 0);
        }
        // Control is back on the status button, and the next up or down press should lead to the
        // grid at once.
        groupSwitchLock = 0;
    }

    const ButtonState* b = AppGetButtonState();
    const uint32_t upDown = b != nullptr ? b->repeat & (kButtonUp | kButtonDown) : 0;
    if (upDown != 0) {
        if (ctrl != nullptr && ctrl->GetCurrentGroup() == kStatusGroup && groupSwitchLock == 0) {
            ctrl->SetGroupEnabled(kStatusGroup, false);
            ctrl->SetGroupEnabled(kGridGroup, true);
            // Up enters the grid at the OK cell, down at the first pool character, wherever that
            // character stands now.
            if ((upDown & kButtonUp) != 0) {
                ctrl->SelectGroup(kGridGroup, cTapGroupParty::kOkCell);
            } else {
                const int cell = partyGroup != nullptr ? partyGroup->CellOfCharacter(0) : 0;
                ctrl->SelectGroup(kGridGroup, cell < 0 ? 0 : cell);
                ShowCharacter(0);
            }
        } else {
            groupSwitchLock = 0;
        }
    }

    AppUpdateKeyRepeat();
    WaitFrame(true);
    // An expired timer leaves like a confirmed OK but without Check, so WriteBack has to cope with
    // an incomplete arrangement.
    if (MenuGameData::IsTimerExpired(0)) auxWord1 = kExitLeave;
    ReadInput();

    if ((auxWord1 & 0x8000) == 0) return static_cast<uint32_t>(setupDone) << 24;
    if ((auxWord1 & 0x7F) == 6) {
        WaitSoundEffects(true);
        UiResetAllTaps();
        HideForStatus();
        // Tells the next Step to resume, and tells the destructor that the groups have been put
        // aside.
        setupDone = 3;
        if (ctrl != nullptr) {
            ctrl->PushGroups();
            ctrl->DeleteAllGroups();
        }
        // This is 0x02060080: finished, with 6 in bits 16-22, by which MenuRunParty knows to keep
        // the menu.
        return (6u << 16) | 0x02000080u;
    }
    WaitSoundEffects(false);
    WriteBack();
    // The mask drops bit 15 of the exit word; shifted up it would land in the top byte, and the
    // loop in MenuRunParty would never see its 2.
    return 0x02000000u | static_cast<uint32_t>(auxWord1 & 0x7DFF) << 16 | auxWord0;
}

uint32_t MenuRunParty(uint32_t word) {
    cPartyMenu* menu = g_keptMenu;
    g_keptMenu = nullptr;
    // A kept menu continues with the mode it was created with; the argument counts only for a new
    // one.
    if (menu == nullptr) menu = new cPartyMenu(word & 0xFF);
    AppAckMenuRequest(0);
    PartyRunRecord record;
    uint32_t result = 0;
    do {
        result = menu->Step(record);
    } while ((result & 0xFF000000u) != 0x02000000u);
    // Ownership goes back to g_keptMenu for the status menu; in every other case the menu ends
    // here.
    if ((result >> 16 & 0x7F) == 6)
        g_keptMenu = menu;
    else
        delete menu;
    return result;
}
