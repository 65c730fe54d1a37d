/*
 * Shows the two monster lists as a touch-scrolled grid of cells in three sizes, with a key cursor
 * that walks the same cells. Build creates the cells of both lists; SelectList then picks one,
 * sorts its cells into rows and sets the scroll range. In each frame Update samples the touch,
 * runs a state machine that changes scrollY, and lays the cells out from it, loading and freeing
 * icons as they come and go. Taps exist only on visible cells and are rebuilt after scrolling, so
 * Layout, UpdateVisibleRange, RemoveTaps and AddVisibleTaps belong together in that order.
 */
#include "menus/monster_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "store/buttons.h"
#include "native/monster_tints.h"
#include "render/picture.h"
#include "screens/common_small_widgets.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

namespace {

// Indexed by size class 0 to 2, like the other three-element tables here; this is why the class is
// capped at 2 before use.
constexpr int kCellRows[3] = {54, 55, 56};
constexpr int kHighlightRows[3] = {208, 207, 206};
constexpr uint32_t kCellPriority = 0x800005;
constexpr uint32_t kHighlightPriority = 0x800006;
constexpr const char* kGridAnchor = "COMMON_Common_MonsterList_Ins0000";
constexpr const char* kClip = "SCISSOR_Ins0000";
constexpr const char* kClipB = "SCISSOR_Ins0001";
constexpr const char* kArea = "AREA_Ins0000";
constexpr const char* kTap = "TAP_Ins0000";
constexpr const char* kFallbackIcon = "Graphic/Ui/Monster_S/mon00a_S_a.png";
constexpr const char* kIconFormats[3] = {"Graphic/Ui/Monster_S/mon%03x_S_%s.png", "Graphic/Ui/Monster_M/mon%03x_M_%s.png",
                                         "Graphic/Ui/Monster_L/mon%03x_L_%s.png"};
// A mirrored icon is drawn leftward from its position, so it is first moved right by this much to
// land in the cell again.
constexpr int kMirrorX[3] = {44, 64, 84};
// Printed with %03x, so the file name reads mon999.
constexpr int kPlaceholderPicture = 0x999;
constexpr int kNewIcon = 44;
constexpr int kMedalIcon[4] = {0, 47, 46, 45};    // by medal: bronze, silver, gold
constexpr int kMedalFrameBase[4] = {0, 6, 3, 0};  // + size class
constexpr int kDragPoints = 7;
constexpr int kDragFrames = 120;
constexpr float kDecay = 0.025f;

// Null when the cell's screen is not of this class; callers then leave the widgets alone but still
// keep the cell's data.
const cUiFlbCommonMonsterListBase* CellScreen(const cMonsterListItem& cell) {
    return dynamic_cast<const cUiFlbCommonMonsterListBase*>(UiGetScreen(cell.handle));
}

// An instance that cannot be measured counts as 0 high.
int Height(int handle, const char* name) {
    int l = 0, t = 0, r = 0, b = 0;
    return UiGetInstanceBounds(handle, name, &l, &t, &r, &b) == 0 ? b - t : 0;
}

int Width(int handle, const char* name) {
    int l = 0, t = 0, r = 0, b = 0;
    return UiGetInstanceBounds(handle, name, &l, &t, &r, &b) == 0 ? r - l : 0;
}

void DeleteTexture(cBaseTexture*& texture) {
    delete texture;
    texture = nullptr;
}

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

}  // namespace

// ---------------------------------------------------------------------------- look-ups

int MenuMonsterGridColumns(int sizeClass) { return sizeClass == 0 ? 7 : sizeClass == 1 ? 5 : 4; }

// Works out what a cell shows from the library entry and the saved counts, without touching the
// UI. An index outside the list gives the default look.
MonsterCellLook MenuMonsterCellLook(int list, int index) {
    MonsterCellLook look;
    const MonsterLibraryEntry* entry = MenuMonsterLibraryEntry(list, index);
    if (entry == nullptr) return look;
    const int monster = entry->monster;
    const int sizeClass = std::min<int>(entry->sizeClass, 2);
    look.count = MenuMonsterDefeatCount(monster);
    look.defeated = look.count != 0;
    look.newMark = look.defeated && !MenuMonsterIsViewed(monster);
    // Tested from the top down once bronze is reached: with limits 10, 50 and 100, a count of 60
    // is silver. A count of 0 earns no medal even if the bronze limit were 0.
    if (look.defeated && look.count >= entry->bronze)
        look.medal = look.count >= entry->gold ? kMedalGold : look.count >= entry->silver ? kMedalSilver : kMedalBronze;
    // An undefeated cell of the second list shows a placeholder, which is never mirrored.
    const bool placeholder = list == 1 && !look.defeated;
    look.mirrored = MenuMonsterIsMirrored(monster) && !placeholder;
    // Shared pictures are filed under the monster number itself; the others go through the image
    // number. Image 26 in size class 1, undefeated, gives Graphic/Ui/Monster_M/mon01a_M_a.png.
    int file = MenuMonsterIsSharedPicture(monster) ? monster : NBtlMonsterImageNumber(monster);
    if (placeholder) file = kPlaceholderPicture;
    std::snprintf(look.iconPath, sizeof look.iconPath, kIconFormats[sizeClass], file, look.defeated ? "b" : "a");
    return look;
}

namespace {

// The first entry of each size class of a list, and the entry after the list.
struct ClassBounds {
    int first[4] = {};
};

// Requires the list to be ordered by size class. Classes 0, 0, 0, 2, 2 give 0, 3, 3, 5; an empty
// class shows as two equal neighbours, which MenuMonsterGridRowMove tests for.
ClassBounds BoundsOf(int list) {
    ClassBounds b;
    const int n = MenuMonsterLibraryEntryCount(list);
    for (int c = 0; c < 3; ++c) {
        int i = 0;
        while (i < n && MenuMonsterLibraryEntry(list, i)->sizeClass < c) ++i;
        b.first[c] = i;
    }
    b.first[3] = n;
    return b;
}

}  // namespace

// Moves one row up or down and keeps the column where it can, crossing between classes of
// different widths. At the top or bottom the index comes back unchanged; there is no wrapping.
int MenuMonsterGridRowMove(int list, int index, bool down) {
    const int n = MenuMonsterLibraryEntryCount(list);
    if (index < 0 || index >= n) return index;
    const ClassBounds b = BoundsOf(list);
    int c = 0;
    while (c < 2 && index >= b.first[c + 1]) ++c;
    const int columns = MenuMonsterGridColumns(c);
    const int first = b.first[c], end = b.first[c + 1];
    // Row and column count from the start of the class, since each class begins a row of its own.
    const int row = (index - first) / columns, column = (index - first) % columns;
    const int lastRow = (end - 1 - first) / columns;
    if (down) {
        // A short last row catches the cursor at its end: in a class of 10 entries with 7 columns,
        // index 6 goes to min(13, 9) = 9.
        if (row < lastRow) return std::min(index + columns, end - 1);
        // The first row of the next class that has entries.
        for (int next = c + 1; next < 3; ++next) {
            if (b.first[next] == b.first[next + 1]) continue;
            const int rowEnd = std::min(b.first[next] + MenuMonsterGridColumns(next), b.first[next + 1]);
            // Column 6 of a 7-wide row entering a 5-wide class that starts at 21 lands on min(27,
            // 25) = 25.
            return std::min(b.first[next] + column, rowEnd - 1);
        }
        return index;
    }
    if (row > 0) return index - columns;
    for (int previous = c - 1; previous >= 0; --previous) {
        const int pFirst = b.first[previous], pEnd = b.first[previous + 1];
        if (pFirst == pEnd) continue;
        const int pColumns = MenuMonsterGridColumns(previous);
        // Start of the previous class's last row. Entries 0 to 9 in 7 columns give 7, so moving up
        // in column 4 lands on min(11, 9) = 9.
        const int rowFirst = pFirst + (pEnd - 1 - pFirst) / pColumns * pColumns;
        return std::min(rowFirst + column, pEnd - 1);
    }
    return index;
}

// ---------------------------------------------------------------------------- cells

cMonsterListItem::~cMonsterListItem() { Release(); }

int cMonsterListItem::Monster() const {
    const MonsterLibraryEntry* entry = Entry();
    return entry != nullptr ? entry->monster : 0;
}

// The index is stored first because Entry() looks the entry up by it. If the screen cannot be made
// the handle stays -1, yet Fill still runs so that the cell has its count and icon path.
void cMonsterListItem::Create(int rootHandle, int index) {
    entryIndex = index;
    parent = rootHandle;
    const MonsterLibraryEntry* entry = Entry();
    sizeClass = entry != nullptr ? std::min<int>(entry->sizeClass, 2) : 0;
    const int h = UiCreateScreen(kCellRows[sizeClass], rootHandle, kGridAnchor, kCellPriority);
    if (h >= 0 && UiGetScreen(h) != nullptr) {
        handle = h;
        screenObject = UiGetScreen(h);
        width = Width(h, kArea);
        height = Height(h, kArea);
    }
    created = 1;
    Fill();
}

void cMonsterListItem::Fill() {
    look = MenuMonsterCellLook(listId, entryIndex);
    // Kept on the cell for StepSelection and IsTappableCell, which treat 0 as not defeated; it is
    // therefore set before the test for a screen.
    defeatCount = static_cast<uint16_t>(look.count);
    const cUiFlbCommonMonsterListBase* cell = CellScreen(*this);
    if (cell == nullptr) {
        std::snprintf(iconPath, sizeof iconPath, "%s", look.iconPath);
        return;
    }
    // Hidden first, so that a cell filled again without a medal does not keep the old one.
    UiHideInstance(handle, cell->MedalIconName());
    UiHideInstance(handle, cell->MedalFrameName());
    if (look.medal != kMedalNone) {
        // The cell owns its medal textures; the previous pair is deleted before its pointers are
        // overwritten.
        DeleteTexture(medalIcon);
        DeleteTexture(medalFrame);
        const char* iconFile = UiIconPath(kMedalIcon[look.medal]);
        // Three frames per medal, one for each size: silver in class 2 is picture 3 + 2 = 5.
        const char* frameFile = UiOtherPicturePath(kMedalFrameBase[look.medal] + sizeClass);
        medalIcon = iconFile != nullptr ? GfxLoadPng(iconFile) : nullptr;
        medalFrame = frameFile != nullptr ? GfxLoadPng(frameFile) : nullptr;
        UiSetInstanceTexture(handle, cell->MedalIconName(), medalIcon);
        UiSetInstanceTexture(handle, cell->MedalFrameName(), medalFrame);
        UiShowInstance(handle, cell->MedalIconName());
        UiShowInstance(handle, cell->MedalFrameName());
    }
    // Loaded once and kept, as the picture is the same whatever the cell shows.
    if (newMark == nullptr) {
        const char* path = UiIconPath(kNewIcon);
        newMark = path != nullptr ? GfxLoadPng(path) : nullptr;
    }
    UiSetInstanceTexture(handle, cell->NewBadgeName(), newMark);
    if (look.newMark)
        UiShowInstance(handle, cell->NewBadgeName());
    else
        UiHideInstance(handle, cell->NewBadgeName());
    if (look.mirrored) {
        UiSetInstanceScale(handle, cell->MonsterIconName(), -1.0f, 1.0f);
        UiSetInstancePos(handle, cell->MonsterIconName(), static_cast<float>(kMirrorX[sizeClass]), 0.0f);
    } else {
        UiSetInstanceScale(handle, cell->MonsterIconName(), 1.0f, 1.0f);
    }
    std::snprintf(iconPath, sizeof iconPath, "%s", look.iconPath);
}

// The texture is borrowed from the grid's icon slot, so the cell must not delete it. The first
// icon also writes the list number, which then stays.
void cMonsterListItem::SetIcon(cBaseTexture* texture) {
    icon = texture;
    const cUiFlbCommonMonsterListBase* cell = CellScreen(*this);
    if (cell == nullptr) return;
    UiSetInstanceTexture(handle, cell->MonsterIconName(), texture);
    UiShowInstance(handle, cell->MonsterIconName());
    if (numberWritten == 0) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", entryIndex + 1);
        UiSetInstanceText(handle, cell->NumberName(), number);
        numberWritten = 1;
    }
}

// Changes this cell only; the viewed flag of the monster is set by the caller.
void cMonsterListItem::HideNewMark() {
    look.newMark = false;
    if (const cUiFlbCommonMonsterListBase* cell = CellScreen(*this)) UiHideInstance(handle, cell->NewBadgeName());
}

// Undoes Create: the tap goes before the screen that carries it, then the textures the cell owns.
// The icon pointer is merely cleared because its slot in the grid deletes it.
void cMonsterListItem::Release() {
    if (tap != -1 && handle != -1) UiRemoveTap(handle, tap);
    tap = -1;
    if (handle != -1 && UiGetMgr() != nullptr) UiDestroyScreen(handle);
    handle = -1;
    screenObject = nullptr;
    DeleteTexture(newMark);
    DeleteTexture(medalIcon);
    DeleteTexture(medalFrame);
    icon = nullptr;
    created = 0;
}

// ---------------------------------------------------------------------------- grid

cMonsterList::cMonsterList() { snapEnabled = 1; }

cMonsterList::~cMonsterList() { Release(); }

// Both arrays are made once; a second call keeps the existing cells and their screens.
void cMonsterList::AllocateCells() {
    if (cells0 != nullptr) return;
    cells0 = new cMonsterListItem[static_cast<size_t>(count0)];
    cells1 = new cMonsterListItem[static_cast<size_t>(count1)];
    for (int i = 0; i < count0; ++i) {
        cells0[i].listId = 0;
        cells0[i].entryIndex = i;
    }
    for (int i = 0; i < count1; ++i) {
        cells1[i].listId = 1;
        cells1[i].entryIndex = i;
    }
}

// Creates the screens of both lists up front and measures the clip and touch areas. SelectList
// must come after it, because ComputeRows breaks rows by clipWidth.
void cMonsterList::Build(int rootHandle) {
    AllocateCells();
    root = rootHandle;
    for (int i = 0; i < count0; ++i) cells0[i].Create(rootHandle, i);
    for (int i = 0; i < count1; ++i) cells1[i].Create(rootHandle, i);
    int l = 0, t = 0, r = 0, b = 0;
    if (UiGetInstanceBounds(rootHandle, kClip, &l, &t, &r, &b) == 0) {
        clipWidth = r - l;
        clipHeight = b - t;
    }
    if (UiGetInstanceBounds(rootHandle, kArea, &l, &t, &r, &b) == 0) {
        hitX = l;
        hitY = t;
        hitWidth = r - l;
        hitHeight = b - t;
    }
    built = 1;
}

// The common range check: callers hand in -1 or an index past the end and test for null.
cMonsterListItem* cMonsterList::Cell(int index) const {
    return cells != nullptr && index >= 0 && index < count ? &cells[index] : nullptr;
}

int cMonsterList::SelectedMonster() const {
    const cMonsterListItem* cell = Cell(selected);
    return cell != nullptr ? cell->Monster() : 0;
}

// Counts entries in the library tables rather than cells, so it does not depend on Build. A
// monster listed twice counts twice.
int cMonsterList::CountDefeated() const {
    int n = 0;
    for (int list : {0, 1})
        for (int i = 0; i < MenuMonsterLibraryEntryCount(list); ++i)
            if (MenuMonsterDefeatCount(MenuMonsterLibraryEntry(list, i)->monster) != 0) ++n;
    return n;
}

void cMonsterList::SelectList(int list) {
    // Taps and icons are dropped while `cells` and `count` still name the old list. Icon slots
    // store a bare index, which would point at cells of the other list after the switch.
    RemoveTaps();
    ReleaseAllIcons();
    // Gives pictures that failed to load another try each time a list is chosen.
    for (cMonsterListItem* array : {cells0, cells1})
        for (int i = 0; array != nullptr && i < (array == cells0 ? count0 : count1); ++i) array[i].iconMissing = 0;
    listId = list == 1 ? 1 : 0;
    cells = listId == 0 ? cells0 : cells1;
    count = cells != nullptr ? (listId == 0 ? count0 : count1) : 0;
    cMonsterListItem* other = listId == 0 ? cells1 : cells0;
    const int otherCount = listId == 0 ? count1 : count0;
    for (int i = 0; i < count; ++i) {
        if (cells[i].handle == -1) continue;
        UiStartScreenAnimation(cells[i].handle);
        UiShowScreen(cells[i].handle);
        UiEnableScreenInput(cells[i].handle);
        UiStopScreenAnimation(cells[i].handle);
    }
    for (int i = 0; other != nullptr && i < otherCount; ++i) {
        if (other[i].handle == -1) continue;
        UiHideScreen(other[i].handle);
        UiDisableScreenInput(other[i].handle);
    }
    // Fills rowsPerClass and firstOfClass, which the height sum below needs.
    ComputeRows();
    int w = 0;
    {
        int l = 0, t = 0, r = 0, b = 0;
        if (UiGetInstanceBounds(root, kArea, &l, &t, &r, &b) == 0) w = r - l;
    }
    // An empty class has firstOfClass equal to count and contributes height 0.
    const int small = count > firstOfClass[0] ? cells[firstOfClass[0]].height : 0;
    const int medium = count > firstOfClass[1] ? cells[firstOfClass[1]].height : 0;
    const int large = count > firstOfClass[2] ? cells[firstOfClass[2]].height : 0;
    // One large row is left out so that the last one can still scroll up to the top and no
    // further. With 3 rows of 48, 2 of 68 and 2 of 88 the range is 144 + 136 + 88 = 368.
    const int h = rowsPerClass[0] * small + rowsPerClass[1] * medium + std::max(rowsPerClass[2] - 1, 0) * large;
    SetBounds(0, 0, w, h);
    ResetScroll();
    SetRowPitch(count > 0 ? static_cast<float>(cells[0].height) : 1.0f);
    DestroyHighlight();
    selected = -1;
    // Layout sets the cell positions, the visible range is read from those, and the taps go on
    // that range.
    Layout();
    UpdateVisibleRange();
    AddVisibleTaps();
}

// Marks the cells that begin a row. These breaks come from measured widths, while key moves use
// MenuMonsterGridColumns; the two must agree or the cursor jumps out of its column.
void cMonsterList::ComputeRows() {
    for (int c = 0; c < 3; ++c) {
        rowsPerClass[c] = 0;
        // Stands for "no such class", which the tests `count > firstOfClass[c]` reject.
        firstOfClass[c] = count;
    }
    int accumulated = 0;
    int previousClass = -1;
    for (int i = 0; i < count; ++i) {
        cMonsterListItem& cell = cells[i];
        const int c = cell.sizeClass;
        // With a clip width of 320 and cells 44 wide, seven make 308 and the eighth would reach
        // 352, so it starts a new row. A change of class starts one as well.
        const bool fresh = c != previousClass || accumulated + cell.width > clipWidth;
        cell.rowStart = fresh ? 1 : 0;
        if (fresh) {
            ++rowsPerClass[c];
            accumulated = 0;
        }
        if (c != previousClass) firstOfClass[c] = i;
        accumulated += cell.width;
        previousClass = c;
    }
}

// One height per row, taken from its first cell; the cells of a row share a class and so their
// screen layout.
std::vector<float> cMonsterList::RowHeights() const {
    std::vector<float> heights;
    for (int i = 0; i < count; ++i)
        if (cells[i].rowStart != 0) heights.push_back(static_cast<float>(cells[i].height));
    return heights;
}

// Places each cell from scrollY, hides those far from the view and keeps icons only for the near
// ones. It also updates rowPitch, but not the visible range or the taps.
void cMonsterList::Layout() {
    if (cells == nullptr) return;
    const int large = count > firstOfClass[2] ? cells[firstOfClass[2]].height : 0;
    float y = scrollY;
    int x = 0;
    for (int i = 0; i < count; ++i) {
        cMonsterListItem& cell = cells[i];
        if (cell.rowStart != 0) {
            // Adds the height of the row just finished, which may belong to another class than the
            // new one.
            if (i > 0) y += static_cast<float>(cells[i - 1].height);
            x = 0;
        }
        cell.x = x;
        // Rounding down keeps the movement even through zero, where a plain cast would turn both
        // -0.5 and 0.5 into 0.
        cell.y = static_cast<int>(std::floor(y));
        x += cell.width;
        if (cell.handle != -1) UiSetScreenPos(cell.handle, cell.x, cell.y);
        // Cells slightly outside the view stay loaded, so that icons are ready when they scroll
        // in. With large cells of 88 and a clip of 240, rows between -132 and 328 are kept.
        const bool away = y < -1.5f * static_cast<float>(large) || y > static_cast<float>(large + clipHeight);
        if (away) {
            if (cell.handle != -1) UiHideScreen(cell.handle);
            cell.shown = 0;
            ReleaseIcon(i);
        } else {
            if (cell.handle != -1) UiShowScreen(cell.handle);
            cell.shown = 1;
            // When the slots are full this does nothing, and a later Layout tries again once cells
            // that left the view have given theirs back.
            LoadIcon(i);
        }
    }
    // The pitch follows the class of the top row.
    const int top = std::min(std::max(RowsAbove(), 0), 1 << 20);
    int rowIndex = 0;
    for (int i = 0; i < count; ++i) {
        if (cells[i].rowStart == 0) continue;
        // Counts row starts until the row at the top is found; if everything has scrolled past,
        // the old pitch stays.
        if (rowIndex++ == top) {
            const float pitch = static_cast<float>(cells[i].height);
            rowPitch = pitch >= 1.0f ? pitch : 1.0f;
            break;
        }
    }
}

// Cell positions are relative to this anchor, while the clip bounds are not, so it is added before
// comparing them.
int cMonsterList::AnchorY() const {
    int x = 0, y = 0;
    return UiGetInstancePos(root, kGridAnchor, &x, &y) == 0 ? y : 0;
}

int cMonsterList::ClipTop() const {
    int l = 0, t = 0, r = 0, b = 0;
    return UiGetInstanceBounds(root, kClip, &l, &t, &r, &b) == 0 ? t : 0;
}

int cMonsterList::ClipBottom() const {
    int l = 0, t = 0, r = 0, b = 0;
    return UiGetInstanceBounds(root, kClip, &l, &t, &r, &b) == 0 ? b : clipHeight;
}

// A cell counts as visible when its top edge lies within the clip, both ends included. One cut off
// at the top is out, one cut off at the bottom is in.
void cMonsterList::UpdateVisibleRange() {
    const int anchor = AnchorY(), top = ClipTop(), bottom = ClipBottom();
    firstVisible = 0;
    lastVisible = count - 1;
    int i = 0;
    for (; i < count; ++i) {
        const int cellTop = cells[i].y + anchor;
        if (cellTop >= top && cellTop <= bottom) break;
    }
    if (i == count) {
        // First greater than last is the empty range: loops over it do not run and range tests
        // fail for each index.
        firstVisible = count;
        lastVisible = count - 1;
        return;
    }
    firstVisible = i;
    for (int j = i + 1; j < count; ++j) {
        const int cellTop = cells[j].y + anchor;
        if (cellTop < top || cellTop > bottom) {
            lastVisible = j - 1;
            return;
        }
    }
}

// Skips cells that already have a tap, so repeating the call adds no second one. It does not take
// taps off cells that left the range; RemoveTaps does that beforehand.
void cMonsterList::AddVisibleTaps() {
    for (int i = firstVisible; i <= lastVisible && i < count; ++i) {
        cMonsterListItem& cell = cells[i];
        if (cell.tap != -1 || cell.handle == -1) continue;
        const int tap = UiAddTapEx(cell.handle, 0, kTap, -1, -1, -1, nullptr, 0);
        cell.tap = tap >= 0 ? tap : -1;
    }
}

// Goes through the whole list, not just the visible range, since the range may have changed after
// the taps were added.
void cMonsterList::RemoveTaps() {
    for (int i = 0; i < count; ++i) {
        cMonsterListItem& cell = cells[i];
        if (cell.tap == -1) continue;
        UiRemoveTap(cell.handle, cell.tap);
        cell.tap = -1;
    }
}

int cMonsterList::IconsInUse() const {
    int n = 0;
    for (const IconSlot& slot : icons)
        if (slot.cell != -1) ++n;
    return n;
}

void cMonsterList::LoadIcon(int index) {
    cMonsterListItem* cell = Cell(index);
    // Layout asks in every frame, so a cell with an icon or with a known missing picture must
    // leave at once.
    if (cell == nullptr || cell->icon != nullptr || cell->iconMissing != 0) return;
    for (IconSlot& slot : icons) {
        if (slot.cell != -1) continue;
        cBaseTexture* texture = GfxLoadPng(cell->iconPath);
        if (texture == nullptr) texture = GfxLoadPng(kFallbackIcon);
        // Without a picture the slot stays free; the files are not tried again every
        // frame, only when the list is shown anew.
        if (texture == nullptr) {
            cell->iconMissing = 1;
            return;
        }
        slot.texture = texture;
        slot.cell = index;
        cell->SetIcon(texture);
        return;
    }
}

void cMonsterList::ReleaseIcon(int index) {
    for (IconSlot& slot : icons) {
        if (slot.cell != index) continue;
        // The cell lets go of the texture and hides the instance before the texture is deleted, so
        // that the screen does not draw from freed memory.
        if (cMonsterListItem* cell = Cell(index)) {
            cell->icon = nullptr;
            if (const cUiFlbCommonMonsterListBase* screen = CellScreen(*cell))
                UiHideInstance(cell->handle, screen->MonsterIconName());
        }
        DeleteTexture(slot.texture);
        slot.cell = -1;
    }
}

void cMonsterList::ReleaseAllIcons() {
    for (IconSlot& slot : icons) {
        if (slot.cell == -1) continue;
        ReleaseIcon(slot.cell);
    }
}

float cMonsterList::ContentHeight() const {
    float h = 0.0f;
    for (float row : RowHeights()) h += row;
    return h;
}

// Counts rows that have scrolled past completely. With rows of 48 and scrollY at -100, two rows
// (96) fit and the third would reach 144, so the answer is 2.
int cMonsterList::RowsAbove() const {
    const float offset = std::fabs(scrollY);
    float accumulated = 0.0f;
    int n = 0;
    for (float row : RowHeights()) {
        if (accumulated + row > offset) break;
        accumulated += row;
        ++n;
    }
    return n;
}

float cMonsterList::HeightOfRows(int n) const {
    float h = 0.0f;
    const std::vector<float> rows = RowHeights();
    for (int i = 0; i < n && i < static_cast<int>(rows.size()); ++i) h += rows[static_cast<size_t>(i)];
    return h;
}

// Finds the nearest row edge, as a scroll offset. With rows of 48, -100 has passed 96 and lies
// before the middle at 120, so it goes to -96; -125 is beyond it and goes to -144.
float cMonsterList::SnapTargetFor(float offset) const {
    const std::vector<float> rows = RowHeights();
    const float distance = std::fabs(offset);
    float d = 0.0f;
    size_t n = 0;
    while (n < rows.size() && d + rows[n] <= distance) d += rows[n++];
    const float c = n < rows.size() ? rows[n] : 0.0f;
    float target = c / 2.0f + d > distance ? -d : -(d + c);
    const float bottom = static_cast<float>(originY - extentY), top = static_cast<float>(originY);
    // Keeps the target inside the scroll range, which brings the list back after it coasted past
    // an end.
    return std::min(std::max(target, bottom), top);
}

void cMonsterList::ComputeSnapTarget() { snapTarget = SnapTargetFor(scrollY); }

// The previous touch is stored after the machine has run, because dragging measures the step
// between the two. Layout comes last so that the cells show this frame's scrollY.
void cMonsterList::Update() {
    SampleTouch();
    previousState = state;
    RunMachine();
    previousTouchX = touchX;
    previousTouchY = touchY;
    previousTouching = touching;
    Layout();
}

// A touch goes from idle to pressed, then either to a tap or to dragging, coasting and snapping,
// and back to idle. Dragging takes the taps away; settling after the snap puts them back.
void cMonsterList::RunMachine() {
    switch (state) {
    case kIdle:
        if (touching == 0) break;
        velocity = speed = 0.0f;
        countdown = kDragFrames;
        dragDistance = 0.0f;
        // A touch that starts outside may still become a drag once it comes inside.
        state = TouchHits() ? kPressed : kTouchOutside;
        break;
    case kPressed:
        --countdown;
        // Released before it became a drag: the taps are still in place, so the touch can count as
        // a tap on a cell.
        if (touching == 0) {
            state = kTapReleased;
            break;
        }
        dragDistance = std::fabs(touchY - pressY);
        // Moving 7 points starts a drag, and so does holding still for 120 frames.
        if (countdown <= 0 || dragDistance >= static_cast<float>(kDragPoints)) {
            // A drag never taps a cell.
            RemoveTaps();
            state = kDragging;
            // Applies the whole way since the press, so the list catches up with the finger
            // instead of lagging by the start distance.
            ScrollBy(0.0f, touchY - pressY);
        }
        break;
    case kDragging:
        direction = previousTouchY > touchY ? 1 : 2;
        speed = std::fabs(touchY - previousTouchY);
        if (touching == 0) {
            state = kReleasedAfterDrag;
            direction = previousTouchY > releaseY ? 1 : 2;
            // On release the last step is measured to the release point, and this becomes the
            // speed the list coasts with.
            speed = std::fabs(releaseY - previousTouchY);
            break;
        }
        ScrollBy(0.0f, SignedByDirection(speed));
        // Leaving the touch area ends the drag as if the finger had been lifted.
        if (!TouchHits()) state = kCoasting;
        break;
    case kReleasedAfterDrag:
        velocity = SignedByDirection(speed);
        state = touching != 0 ? kPressed : kCoasting;
        break;
    case kCoasting: {
        velocity = SignedByDirection(speed);
        scrollY += velocity;
        // Loses 2.5 percent a frame: 20 becomes 19.5, then about 19.01. Since this only approaches
        // zero, coasting ends at 0.5.
        speed -= speed * kDecay;
        const float half = rowPitch * 0.5f;
        // Coasting may overshoot either end by half a row before it is stopped; the snap then
        // pulls it back.
        const bool past = scrollY <= static_cast<float>(originY - extentY) - half || scrollY >= static_cast<float>(originY) + half;
        if (speed <= 0.5f || past) {
            velocity = speed = 0.0f;
            direction = 0;
            ComputeSnapTarget();
            state = kSnapping;
        }
        // Tested last so that a new touch wins over the change to snapping made just above.
        if (touching != 0 && TouchHits()) state = kDragging;
        break;
    }
    case kTouchOutside:
        if (touching == 0) {
            state = kIdle;
        } else if (TouchHits()) {
            RemoveTaps();
            state = kDragging;
        }
        break;
    case kSnapping: {
        // Covers a quarter of the remaining way each frame: a gap of 40 becomes 30, then 22.5.
        scrollY += (snapTarget - scrollY) * 0.25f;
        const float d = snapTarget - scrollY;
        if (touching != 0 && TouchHits()) {
            state = kDragging;
        } else if (d >= -0.5f && d <= 0.5f) {
            // Lands exactly on the row edge, as the steps alone would leave a fraction over.
            scrollY = snapTarget;
            if (touching == 0) {
                // The cells must be placed at the final scrollY before the visible range is read
                // and the taps are rebuilt from it.
                Layout();
                UpdateVisibleRange();
                RemoveTaps();
                AddVisibleTaps();
                state = kIdle;
            } else {
                state = kTouchOutside;
            }
        }
        break;
    }
    case kTapReleased:
        state = kIdle;
        break;
    default:
        if (touching == 0) state = kIdle;
        break;
    }
}

// A tap of no cell gives -1, which is below firstVisible and fails before the array is read.
// Monsters not yet defeated do not answer to a tap.
bool cMonsterList::IsTappableCell(int screen, int tapId) const {
    const int index = CellOfTap(screen, tapId);
    return index >= firstVisible && index <= lastVisible && cells[index].defeatCount != 0;
}

int cMonsterList::CellOfTap(int screen, int tapId) const {
    for (int i = 0; i < count; ++i)
        if (cells[i].handle == screen && cells[i].tap == tapId && tapId != -1) return i;
    return -1;
}

// Pressing the selected cell again changes nothing unless `force` asks for the highlight to be
// rebuilt.
void cMonsterList::PressCell(int screen, int tapId, bool force) {
    const int index = CellOfTap(screen, tapId);
    if (index < firstVisible || index > lastVisible) return;
    if (index != selected || force) ShowHighlight(index, true);
}

// Selects a cell and replaces the highlight, which hangs under the cell's screen. An index outside
// the list removes the highlight but keeps the old selection.
void cMonsterList::ShowHighlight(int index, bool shown) {
    DestroyHighlight();
    cMonsterListItem* cell = Cell(index);
    if (cell == nullptr) return;
    selected = index;
    if (cell->handle != -1) {
        const cUiFlbCommonMonsterListBase* screen = CellScreen(*cell);
        const int h = UiCreateScreen(kHighlightRows[cell->sizeClass], cell->handle,
                                     screen != nullptr ? screen->EffectAnchorName() : nullptr, kHighlightPriority);
        if (h >= 0 && UiGetScreen(h) != nullptr) {
            highlight = h;
            // The highlight is clipped to areas of the root screen, so it does not show outside
            // the list when its cell is partly scrolled away.
            UiSetScreenScissor(h, root, kClip, root, kClipB);
            if (shown) {
                UiShowScreen(h);
                UiEnableScreenInput(h);
            } else {
                UiHideScreen(h);
                UiDisableScreenInput(h);
            }
        }
    }
    // Keeps the key cursor on the cell chosen by touch, so the next key press continues from
    // there.
    if (cTapGroupCtrl* groups = Groups()) groups->SetGroupCursor(kMonsterGridKeyGroup, index);
}

void cMonsterList::DestroyHighlight() {
    if (highlight != -1 && UiGetMgr() != nullptr) UiDestroyScreen(highlight);
    highlight = -1;
}

// The selection is kept, which lets Reenter restore the highlight.
void cMonsterList::HideAll() {
    DestroyHighlight();
    for (int i = 0; i < count; ++i)
        if (cells[i].handle != -1) UiHideScreen(cells[i].handle);
}

void cMonsterList::ScrollSelectedToTop() {
    const cMonsterListItem* cell = Cell(selected);
    if (cell == nullptr) return;
    // cell->y already contains scrollY: at scrollY -48 a cell at 96 gives -144, and the next
    // Layout puts it at 0. Calling this twice without a Layout between would subtract the stale
    // position again.
    scrollY -= static_cast<float>(cell->y);
    scrollY = std::min(std::max(scrollY, static_cast<float>(originY - extentY)), static_cast<float>(originY));
}

void cMonsterList::Reenter(int scrollToTop) {
    // Shows each cell for the moment; the Layout below hides the far ones again.
    for (int i = 0; i < count; ++i)
        if (cells[i].handle != -1) UiShowScreen(cells[i].handle);
    if (scrollToTop != 0) ScrollSelectedToTop();
    Layout();
    UpdateVisibleRange();
    // The page's shoulder keys may have chosen a monster whose cell the rows shown do not
    // hold: its row goes to the top, so that the highlight and the pad stand on a cell
    // that carries its tap.
    if (selected != -1 && (selected < firstVisible || selected > lastVisible)) {
        ScrollSelectedToTop();
        Layout();
        UpdateVisibleRange();
    }
    RemoveTaps();
    AddVisibleTaps();
    if (selected != -1) ShowHighlight(selected, true);
}

// Moves to the next defeated entry in the given direction, passing over the ends of the list. Only
// `selected` changes; scrolling and highlight follow in Reenter.
bool cMonsterList::StepSelection(int direction) {
    if (count <= 0) return false;
    const int step = direction < 0 ? -1 : 1;
    int index = selected;
    for (int n = 0; n < count; ++n) {
        // Adding count before the second remainder keeps the index from going negative: from 0 a
        // step back in a list of 5 gives 4. After count steps the start itself is tried, so a lone
        // defeated entry is found again.
        index = ((index + step) % count + count) % count;
        if (cells[index].defeatCount != 0) {
            selected = index;
            return true;
        }
    }
    return false;
}

void cMonsterList::Release() {
    DestroyHighlight();
    // Icons go before the arrays, since ReleaseIcon reaches into the cells.
    ReleaseAllIcons();
    delete[] cells0;
    delete[] cells1;
    // `cells` is an alias of one of the two arrays, so it is cleared with them and not deleted.
    cells0 = cells1 = cells = nullptr;
    count = 0;
    built = 0;
}

// ---------------------------------------------------------------------------- key cursor

cTapGroupMonsterList::cTapGroupMonsterList(cMonsterList* owner) : cTapGroupFinger(1, 1), grid(owner) {}

// Puts the finger at the left edge of the cell, 10 above its middle: a cell from 100 to 160 gives
// 120. If the cell cannot be measured the finger stays where it was.
void cTapGroupMonsterList::PlaceFinger() {
    cUiFlbBase* finger = Finger();
    const cMonsterListItem* cell = grid != nullptr ? grid->Cell(cursor) : nullptr;
    if (finger == nullptr || cell == nullptr || cell->handle == -1) return;
    int l = 0, t = 0, r = 0, b = 0;
    if (UiGetInstanceBounds(cell->handle, "AREA_Ins0000", &l, &t, &r, &b) != 0) return;
    UiSetScreenPos(fingerScreen, l, (t + b) / 2 - 10);
    UiShowScreen(fingerScreen);
}

bool cTapGroupMonsterList::Update() {
    if (grid == nullptr) return true;
    entryCount = grid->count;
    const ButtonState* b = AppGetButtonState();
    const uint32_t masks = decideMask | previousRowMask | nextRowMask | previousMask | nextMask;
    // After activation nothing happens until the group's keys have all been let go, so the press
    // that led here does not also move the cursor or decide.
    if (armed == 0) {
        if ((b->held & masks) == 0) armed = 1;
        return true;
    }
    const int old = cursor < 0 ? 0 : cursor;
    int index = old;
    if (b->repeat & nextRowMask)
        index = MenuMonsterGridRowMove(grid->listId, old, true);
    else if (b->repeat & previousRowMask)
        index = MenuMonsterGridRowMove(grid->listId, old, false);
    else if (b->repeat & nextMask)
        index = old + 1 < entryCount ? old + 1 : old;
    else if (b->repeat & previousMask)
        index = old > 0 ? old - 1 : old;
    if (index != old) {
        const cMonsterListItem* cell = grid->Cell(index);
        const cMonsterListItem* first = grid->Cell(grid->firstVisible);
        const cMonsterListItem* last = grid->Cell(grid->lastVisible);
        const int cursorClass = cell != nullptr ? cell->sizeClass : 0;
        const int firstClass = first != nullptr ? first->sizeClass : 0;
        int margin = 0;
        // Scrolls one row early, counted in the cursor's class, when medium rows are involved:
        // with lastVisible 30 and a margin of 5, index 26 already scrolls.
        if ((firstClass == 0 && cursorClass == 1) || firstClass == 1) margin = MenuMonsterGridColumns(cursorClass);
        if (firstClass == 0 && last != nullptr && last->sizeClass == 0 && cursorClass == 1) {
            // The cursor steps from a view of small cells alone into the taller medium row; one
            // small row would not make enough room, so two are scrolled.
            doubleStep = 1;
            margin = 0;
        }
        bool scrolled = false;
        if (index > grid->lastVisible - margin) {
            const cMonsterListItem* top = grid->Cell(grid->firstVisible);
            int columns = MenuMonsterGridColumns(top != nullptr ? top->sizeClass : 0);
            if (doubleStep != 0) {
                columns *= 2;
                doubleStep = 0;
            }
            // `selected` serves for a moment as the scroll target, one or two rows below the
            // present top. Focus sets it to the cursor's cell afterwards.
            grid->selected = std::min(grid->firstVisible + columns, grid->count - 1);
            grid->ScrollSelectedToTop();
            scrolled = true;
        } else if (index < grid->firstVisible) {
            grid->selected = index;
            grid->ScrollSelectedToTop();
            scrolled = true;
        }
        // The taps are rebuilt before Focus, which passes on cell->tap and would otherwise hand
        // over an old id or -1.
        if (scrolled) {
            grid->Layout();
            grid->UpdateVisibleRange();
            grid->RemoveTaps();
            grid->AddVisibleTaps();
        }
        const cMonsterListItem* oldCell = grid->Cell(old);
        Unfocus(old, oldCell != nullptr ? oldCell->handle : -1, oldCell != nullptr ? oldCell->tap : -1);
        cursor = index;
        Focus(index, cell != nullptr ? cell->handle : -1, cell != nullptr ? cell->tap : -1);
        moved = 1;
    } else if ((b->pressed & decideMask) != 0) {
        const cMonsterListItem* cell = grid->Cell(old);
        if (cell != nullptr) Decide(old, cell->handle, cell->tap);
    }
    // Repeated each frame because the cell moves under the finger while the list scrolls.
    PlaceFinger();
    return true;
}

// ShowHighlight also sets the grid's selection, so cursor and selection agree after each move.
void cTapGroupMonsterList::Focus(int index, int screen, int tapId) {
    if (grid != nullptr && grid->Cell(index) != nullptr) grid->ShowHighlight(index, true);
    cTapGroupCtrl::cTapGroup::Focus(index, screen, tapId);
}

// Hides the finger alone; the highlight stays until the next ShowHighlight replaces it.
void cTapGroupMonsterList::Unfocus(int index, int screen, int tapId) {
    (void)index;
    (void)screen;
    (void)tapId;
    if (fingerScreen != -1) UiHideScreen(fingerScreen);
}

// An argument of -1 returns to the remembered cursor, or to the first cell when there is none yet.
void cTapGroupMonsterList::Activate(int newCursor) {
    active = 1;
    if (newCursor != -1) cursor = newCursor;
    if (cursor == -1) cursor = 0;
    const cMonsterListItem* cell = grid != nullptr ? grid->Cell(cursor) : nullptr;
    if (cell != nullptr) Focus(cursor, cell->handle, cell->tap);
}

void cTapGroupMonsterList::Deactivate() {
    active = 0;
    const cMonsterListItem* cell = grid != nullptr ? grid->Cell(cursor) : nullptr;
    if (cell != nullptr) Unfocus(cursor, cell->handle, cell->tap);
    // Makes the next activation wait for released keys again; the cursor itself is kept.
    armed = 0;
}

// A step that would leave the list is dropped, not shortened. entryCount is the value from the
// last Update that ran with a grid.
void cTapGroupMonsterList::MoveCursor(int delta, bool byRows, int countGiven) {
    (void)byRows;
    (void)countGiven;
    const int next = cursor + delta;
    if (next >= 0 && next < entryCount) cursor = next;
}
