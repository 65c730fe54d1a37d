/*
 * Shows a list of items through a limited set of row screens and turns touches on those rows into
 * select callbacks and hooks. Create builds the rows and the cursor; after that Update lets the
 * base list scroll, and UpdateRows recycles rows, places them and the cursor, and handles the
 * touch stored since the last pass. ringStart, ringEnd and ringBase together say which slot shows
 * which item, so they have to move as one; RowOfIndex and IndexOfRow translate through them. Row
 * screens are lists of the same class that only hand their taps to the owner, whose handlers
 * record them for UpdateRows.
 */
#include "ui/common_list.h"

#include <cmath>

#include "ui/ui_mgr.h"

namespace {
constexpr const char* kRowTap = "TAP_Ins0000";
}  // namespace

// Answers null for a screen of another class as well as for a list that is no row, so callers test
// the result before using it.
cUiFlbCommonListBase* cUiFlbCommonListBase::OwnerList() const {
    return ownerHandle >= 0 ? dynamic_cast<cUiFlbCommonListBase*>(UiGetScreen(ownerHandle)) : nullptr;
}

int32_t cUiFlbCommonListBase::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    listActive = 0;
    return result;
}

// ---------------------------------------------------------------------------- set-up

void cUiFlbCommonListBase::SizeItemBits() { enabledItems_.resize(itemCount > 0 ? static_cast<size_t>(itemCount) : 0, false); }

// Needs the rows and itemCount in place, since RingMode reads both. With 42 rows, 3 columns and 50
// items it gives ringEnd 39 and ringBase -6: slots 0 to 5 stand for items -6 to -1, two spare grid
// rows above the top, and slot 6 shows item 0.
void cUiFlbCommonListBase::ResetRing() {
    ringStart = 0;
    ringEnd = RowCount() - totalColumns;
    if (ringEnd < 0) ringEnd += RowCount();
    ringBase = RingMode() ? -2 * totalColumns : 0;
}

int cUiFlbCommonListBase::Create(int parent, int own, const UiCommonListSetup& setup) {
    drawEnabled = 0;
    rowParent = parent;
    ownHandle = own;
    SetRowPitchFromInstance(own, setup.cellName);
    SetupFromRecord(setup);
    itemCount = totalRows * totalColumns;
    // One bit per item, not per row: a list of 100 items has 100 bits but only 42 row screens.
    enabledItems_.assign(static_cast<size_t>(itemCount), false);
    cursorScreen = UiCreateScreen(setup.cursorScreenId, own, setup.cursorName, priority + 2);
    if (cursorScreen < 0) cursorScreen = -1;
    cursorOffsetX = cursorOffsetY = 0;
    UiSetScreenScissor(cursorScreen, parent, setup.cursorClipName, parent, setup.secondClipName);
    rows_.reserve(kUiListRing);
    for (int i = 0; i < itemCount && i < kUiListRing; ++i) AddItem(setup.rowScreenId, setup.rowName);
    // Comes after the rows are made, because the ring is computed from their number, and before
    // RefreshRows, which asks the ring what each slot shows.
    ResetRing();
    const int result = RefreshRows();
    listActive = 1;
    return result;
}

// The new row takes slot k, the count before it is added; with 3 columns, slot 7 goes to column 1
// of grid row 2. The answer is the new row count, not the slot.
int cUiFlbCommonListBase::AddItem(int rowScreenId, const char* name) {
    const int k = RowCount();
    const int columns = totalColumns > 0 ? totalColumns : 1;
    const int x = (k % columns) * columnWidth;
    const int y = (k / columns) * rowHeight;
    const int h = UiCreateScreen(rowScreenId, rowParent, name, priority + 1);
    UiListRow row;
    row.handle = h;
    row.tapId = UiAddTapPlain(h, kRowTap);
    rows_.push_back(row);
    // The row is already in rows_, as RowScreen refuses a slot past the count. Clearing listActive
    // makes UpdateRows return at once in the row, and ownerHandle with ownHandle lets its tap
    // handlers report to this list under the handle stored in UiListRow.
    if (cUiFlbCommonListBase* screen = RowScreen(k)) {
        screen->snapEnabled = 0;
        screen->scrollEnabled = 0;
        screen->listActive = 0;
        screen->SetPosition(static_cast<int>(std::trunc(scrollX)) + x, static_cast<int>(std::trunc(scrollY)) + y);
        screen->ownerHandle = handle;
        screen->ownHandle = h;
    }
    return RowCount();
}

// ---------------------------------------------------------------------------- rows and items

int cUiFlbCommonListBase::RowOfIndex(int item, bool wrap) const {
    // With wrap, an item outside the window still gets a slot, the one a whole ring away; without
    // it such an item answers -1. With 42 rows, ringStart 3 and ringBase -3, item 0 is in slot 6
    // either way, while item 39 gives slot 3 with wrap and -1 without.
    const int n = RowCount();
    if (n == 0) return -1;
    if (wrap) {
        int s = (item + ringStart - ringBase) % n;
        // The remainder keeps the sign of a negative dividend, so it is lifted back into 0 to n -
        // 1.
        if (s < 0) s += n;
        return s;
    }
    // Only the items of the window have rows: one a ring of rows away would land on the
    // row of another item.
    const int place = item - ringBase;
    if (place < 0 || place >= n) return -1;
    const int s = place + ringStart;
    return s >= n ? s - n : s;
}

// The inverse of RowOfIndex without wrap. Slots before ringStart hold the end of the window: with
// 42 rows, ringStart 3 and ringBase -3, slot 2 shows item 38. The answer may be negative or past
// the last item, so callers compare it with itemCount.
int cUiFlbCommonListBase::IndexOfRow(int slot) const { return ringBase + slot - ringStart + (slot < ringStart ? RowCount() : 0); }

// The pointer leads into rows_ and must not be kept across a call that adds or removes rows.
UiListRow* cUiFlbCommonListBase::GetRow(int slot) { return slot >= 0 && slot < RowCount() ? &rows_[slot] : nullptr; }

int cUiFlbCommonListBase::GetRowHandle(int slot) const { return slot >= 0 && slot < RowCount() ? rows_[slot].handle : -1; }

namespace {
// Visibility, input and the draw flag change together. Null is accepted because RowScreen gives it
// for a slot without a common-list screen.
void ShowRow(cUiFlbBase* screen, bool show) {
    if (screen == nullptr) return;
    if (show) {
        screen->Show();
        screen->EnableInput(false);
        screen->drawEnabled = 1;
    } else {
        screen->Hide();
        screen->DisableInput(false);
        screen->drawEnabled = 0;
    }
}
}  // namespace

// Goes by the item range alone and does not read the enabled bits, so a row hidden through
// SetItemEnabled is shown again here.
int cUiFlbCommonListBase::RefreshRows() {
    for (int slot = 0; slot < RowCount(); ++slot) {
        const int item = IndexOfRow(slot);
        ShowRow(RowScreen(slot), item >= 0 && item < itemCount);
    }
    return RowCount();
}

int cUiFlbCommonListBase::HideAllRows() {
    for (int slot = 0; slot < RowCount(); ++slot) {
        if (cUiFlbCommonListBase* s = RowScreen(slot)) {
            s->DisableInput(false);
            s->Hide();
        }
    }
    return RowCount();
}

// Expects the ring fields to have moved already, otherwise RowOfIndex would not find the new
// items. Visibility is set before the callback, so what the owner does to a row while refilling it
// stands. firstItem can be negative or past the end, and the callback has to allow for that.
void cUiFlbCommonListBase::RecycleRows(int firstSlot, int firstItem) {
    for (int item = firstItem; item < firstItem + totalColumns; ++item) {
        const int slot = RowOfIndex(item, false);
        if (slot < 0) continue;
        ShowRow(RowScreen(slot), item >= 0 && item < itemCount);
    }
    if (refillCallback != nullptr) refillCallback(firstSlot, totalColumns, firstItem, refillUser);
}

// Neither creates rows nor moves the ring; SetListSize is the call that starts the ring over.
void cUiFlbCommonListBase::SetItemCount(int n) {
    itemCount = n;
    SizeItemBits();
    RefreshRows();
}

int cUiFlbCommonListBase::SetItemEnabled(int item, bool enabled) {
    // The bit is the item's, kept while no row shows it: the pad reads it to reach the item.
    if (item >= 0 && item < itemCount && static_cast<size_t>(item) < enabledItems_.size()) enabledItems_[item] = enabled;
    // An item outside the window answers -1 although its bit has been stored above.
    const int slot = RowOfIndex(item, false);
    if (slot < 0) return -1;
    if (cUiFlbCommonListBase* s = RowScreen(slot)) {
        if (enabled) {
            s->Show();
        } else {
            s->Hide();
        }
        s->drawEnabled = enabled ? 1 : 0;
    }
    return 0;
}

void cUiFlbCommonListBase::SetRowInputEnabled(int item, bool enabled) {
    cUiFlbCommonListBase* s = RowScreen(RowOfIndex(item, false));
    if (s == nullptr) return;
    if (enabled) {
        s->EnableInput(false);
    } else {
        s->DisableInput(false);
    }
}

bool cUiFlbCommonListBase::IsItemEnabled(int item) const {
    return item >= 0 && item < itemCount && static_cast<size_t>(item) < enabledItems_.size() && enabledItems_[item];
}

// An item that no row shows answers false, so a caller that asks first skips the hook for it.
bool cUiFlbCommonListBase::RowStateAllowsHooks(int item) const {
    const int slot = RowOfIndex(item, false);
    return slot >= 0 && rows_[slot].state != 2 && rows_[slot].state != 3;
}

// ---------------------------------------------------------------------------- cursor and modes

void cUiFlbCommonListBase::ShowCursor() {
    cursorVisible = 1;
    UiShowScreen(cursorScreen);
}

void cUiFlbCommonListBase::HideCursor() {
    // The next press handled by UpdateRows finds this 0 and shows the cursor again.
    cursorVisible = 0;
    UiHideScreen(cursorScreen);
}

void cUiFlbCommonListBase::PlaceCursor(int x, int y) {
    if (cUiFlbBase* cursor = cursor_.Get(cursorScreen)) cursor->SetPosition(x, y);
}

// Moves the cursor without the select callback, and without a deselect hook for the item it
// leaves.
void cUiFlbCommonListBase::SetCursor(int item) {
    cursorIndex = currentIndex = item;
    if (selectMode == 2 && RowStateAllowsHooks(item)) OnItemSelect(item);
    ShowCursor();
}

void cUiFlbCommonListBase::SetSelectMode(int mode) {
    selectMode = mode;
    if (mode == 3) {
        // Reads visibleRows and rowPitch, so the sizes must be set first: 5 visible rows of pitch
        // 40 give margins of 160 and 20. Leaving mode 3 does not put the earlier margins back.
        upperMargin = static_cast<float>(visibleRows - 1) * rowPitch;
        lowerMargin = rowPitch * 0.5f;
    }
}

// True turns the hooks on, whatever the method's name suggests. The flag holds back only the
// select hook that UpdateRows repeats on each pass; a press and SetCursor call the hooks
// regardless of it.
void cUiFlbCommonListBase::SetLocked(bool hooksEnabled) {
    selectHooksEnabled = hooksEnabled ? 1 : 0;
    if (!hooksEnabled && RowStateAllowsHooks(cursorIndex)) OnItemDeselect(cursorIndex);
}

void cUiFlbCommonListBase::Open(bool resetScroll) {
    EnableInput(false);
    Show();
    RefreshRows();
    if (resetScroll) ResetScroll();
    scrollEnabled = 1;
    listActive = 1;
    UiShowScreen(cursorScreen);
}

void cUiFlbCommonListBase::Close() {
    DisableInput(false);
    Hide();
    for (const UiListRow& row : rows_) UiHideScreen(row.handle);
    UiHideScreen(cursorScreen);
    listActive = 0;
}

// Takes the taps off and forgets the rows; it does not destroy their screens, and itemCount and
// the ring fields keep their values.
int cUiFlbCommonListBase::RemoveAllItems() {
    for (const UiListRow& row : rows_) UiRemoveTap(row.handle, row.tapId);
    rows_.clear();
    return 0;
}

int cUiFlbCommonListBase::DisableAllItemTaps() {
    for (const UiListRow& row : rows_) UiDisableTap(row.handle, row.tapId);
    return RowCount();
}

int cUiFlbCommonListBase::EnableAllItemTaps() {
    for (const UiListRow& row : rows_) UiEnableTap(row.handle, row.tapId);
    return RowCount();
}

// ---------------------------------------------------------------------------- row sounds

int cUiFlbCommonListBase::SetRowTapSound(int item, int32_t sound) {
    // The sounds belong to the slot, not to the item: a recycled row carries them over to the next
    // item it shows.
    UiListRow* row = GetRow(RowOfIndex(item, false));
    if (row == nullptr) return -1;
    UiSetTapSounds(row->handle, row->tapId, sound, 358, 356);
    row->tapSound = row->restoreSound = sound;
    return RowCount();
}

// Keeps two sounds apart: in select mode 2 a first decision uses sound and a repeated one restore,
// which is also what RestoreRowTapSounds sets.
int32_t cUiFlbCommonListBase::SetRowTapSounds(int item, int32_t sound, int32_t restore) {
    UiListRow* row = GetRow(RowOfIndex(item, false));
    if (row == nullptr) return -1;
    UiSetTapSounds(row->handle, row->tapId, sound, 358, 356);
    row->tapSound = sound;
    row->restoreSound = restore;
    return restore;
}

// The stored sounds stay untouched, which is what lets RestoreRowTapSounds undo this.
int cUiFlbCommonListBase::MuteRowTapSounds() {
    for (const UiListRow& row : rows_) UiSetTapSounds(row.handle, row.tapId, kUiNoSound, 358, 356);
    return RowCount();
}

int cUiFlbCommonListBase::RestoreRowTapSounds() {
    for (const UiListRow& row : rows_) UiSetTapSounds(row.handle, row.tapId, row.restoreSound, 358, 356);
    return RowCount();
}

// Changes only the stored values; the taps follow at the next decision in select mode 2 or through
// RestoreRowTapSounds.
int cUiFlbCommonListBase::SetStoredRowTapSounds(int32_t sound, int32_t restore) {
    for (UiListRow& row : rows_) {
        row.tapSound = sound;
        row.restoreSound = restore;
    }
    return RowCount();
}

// ---------------------------------------------------------------------------- taps of the rows

void cUiFlbCommonListBase::OnTapDown(int id) {
    // A row passes on its own handle instead of the id it was given, because the owner finds the
    // pressed row by comparing handles.
    if (ownerHandle >= 0) {
        if (cUiFlbCommonListBase* owner = OwnerList()) owner->OnTapDown(ownHandle);
        return;
    }
    pressedRow = id;
    touchEvents = 1;
}

void cUiFlbCommonListBase::OnTapDecide(int id) {
    if (ownerHandle >= 0) {
        if (cUiFlbCommonListBase* owner = OwnerList()) owner->OnTapDecide(ownHandle);
        return;
    }
    pressedRow = id;
    touchEvents = 2;
    // The sound has to be picked here, while lastDecided still names the decision before this one;
    // UpdateRows overwrites it later.
    if (selectMode != 2) return;
    for (int slot = 0; slot < RowCount(); ++slot) {
        const UiListRow& row = rows_[slot];
        if (row.handle != id) continue;
        // Deciding the same item again plays the restore sound.
        const int32_t sound = IndexOfRow(slot) == lastDecided ? row.restoreSound : row.tapSound;
        UiSetTapSounds(row.handle, row.tapId, sound, kUiNoSound, kUiNoSound);
        break;
    }
}

// ---------------------------------------------------------------------------- scrolling

void cUiFlbCommonListBase::SetListSize(int vr, int vc, int tr, int tc) {
    // The new list's items first: the base sizing lays the scroll bar out, whose
    // select-mode-3 step counts the rows of the list being sized.
    itemCount = tr * tc;
    SizeItemBits();
    cUiFlbListBase::SetListSize(vr, vc, tr, tc);
    if (selectMode == 3) SetBounds(0, 0, (totalColumns - visibleColumns) * columnWidth, (totalRows - 1) * rowHeight);
    ResetRing();
    windowTop = 0;
    topRow = 0;
    // The ring now stands at row 0: a scroll that follows in this frame recycles from
    // there, not from the row the list showed in the frame before.
    previousTopRow = 0;
    // With lastDecided 0, item 0 counts as decided already: in a mode other than 1 and 3 its first
    // decision is reported with code 2.
    cursorIndex = currentIndex = lastDecided = 0;
    RefreshRows();
    OnListReset();
}

void cUiFlbCommonListBase::SetScrollPos(int row, int column) {
    // Has to come first, since the ring below is placed from topRow. The cursor instead follows
    // the row and column passed in.
    cUiFlbListBase::SetScrollPos(row, column);
    windowTop = topRow - 2;
    cursorIndex = currentIndex = column + row * totalColumns;
    ResetRing();
    const int n = RowCount();
    if (RingMode() && n > 0) {
        // With 42 rows, 3 columns and topRow 20 this gives ringStart 18, ringEnd 15 and ringBase
        // 54, so item 60, the first of row 20, is in slot 24, again two grid rows below the ring
        // start.
        ringStart = (totalColumns * topRow) % n;
        ringEnd = (ringEnd + totalColumns * topRow) % n;
        ringBase += totalColumns * topRow;
    }
    previousTopRow = topRow;  // the ring stands at this row now
    const int columns = totalColumns > 0 ? totalColumns : 1;
    for (int i = 0; i < n; ++i) {
        const int slot = (ringStart + i) % n;
        const int x = (i % columns) * columnWidth;
        int y = (i / columns) * rowHeight;
        if (!RingMode()) y = static_cast<int>(std::trunc(static_cast<float>(y) + scrollY));
        if (cUiFlbCommonListBase* s = RowScreen(slot)) s->SetPosition(x, y);
        if (IndexOfRow(slot) == currentIndex) PlaceCursor(x + cursorOffsetX, y + cursorOffsetY);
    }
    RefreshRows();
    if (windowCallback != nullptr) windowCallback(ringBase, itemCount < n ? itemCount : n, windowUser);
}

void cUiFlbCommonListBase::AddCursorScrollRows() {
    if (selectMode != 3) return;
    // From the list's own counts each time, so that repeated calls agree.
    const int columns = totalColumns > 0 ? totalColumns : 1;
    // Rounds up to whole rows: 20 items in 3 columns make 7, and with 5 visible rows totalRows
    // becomes 11.
    const int itemRows = (itemCount + columns - 1) / columns;
    if (visibleRows < itemRows) totalRows = visibleRows + itemRows - 1;
}

void cUiFlbCommonListBase::UpdateScrollBar() {
    AddCursorScrollRows();
    LayoutScrollBar(true);
    PlaceScrollBar();
}

void cUiFlbCommonListBase::RefreshScrollBar() {
    AddCursorScrollRows();
    // A list that fits on one page leaves its bar as it is.
    if (visibleRows >= totalRows) return;
    LayoutScrollBar(true);
    PlaceScrollBar();
}

// The argument is a distance from topRow, not a row number. Calling the base version keeps the
// cursor and the ring, so UpdateRows recycles from previousTopRow; both flags are forced on
// because it would otherwise return at once.
void cUiFlbCommonListBase::ScrollToRow(int rows) {
    cUiFlbListBase::SetScrollPos(topRow + rows, 0);
    updateEnabled = 1;
    listActive = 1;
    UpdateRows();
}

// windowTop + 2 is the top row, and the scroll puts the item on the last visible one. With 5
// visible rows, 1 column and the top at row 0, item 7 scrolls by 3, so rows 3 to 7 show. Answers
// false when no scroll down is needed.
bool cUiFlbCommonListBase::ScrollDownToShow(int item) {
    const int r = item / (visibleColumns > 0 ? visibleColumns : 1);
    if (r - windowTop - 2 < visibleRows) return false;
    ScrollToRow(r - windowTop - visibleRows - 1);
    return true;
}

// Handles both directions: an item below the page scrolls as in ScrollDownToShow, one above it
// becomes the top row. From top row 10, an item in row 4 gives d = -6.
bool cUiFlbCommonListBase::ScrollUpToShow(int item) {
    const int r = item / (visibleColumns > 0 ? visibleColumns : 1);
    const int d = r - windowTop - 2;
    if (d >= visibleRows) {
        ScrollToRow(r - windowTop - visibleRows - 1);
        return true;
    }
    if (r >= windowTop + 2) return false;
    ScrollToRow(d);
    return true;
}

void cUiFlbCommonListBase::Update() {
    // Saved before the base class scrolls, because the difference to the new topRow is the number
    // of row groups to recycle.
    previousTopRow = topRow;
    previousScrollY = scrollY;
    cUiFlbListBase::Update();
    UpdateRows();
}

void cUiFlbCommonListBase::UpdateRows() {
    if (updateEnabled == 0 || listActive == 0) return;
    const int n = RowCount();
    const int columns = totalColumns > 0 ? totalColumns : 1;
    const int h0 = static_cast<int>(std::trunc(scrollY + 0.5f));
    const int R = rowHeight;
    // The touch is taken and cleared up front, so a callback that leads back here through
    // ScrollToRow does not handle it twice.
    const uint32_t events = touchEvents;
    touchEvents = 0;
    const int pressed = pressedRow;
    pressedRow = -1;
    windowTop = topRow - 2;
    const int V = visibleRows;
    const bool ring = RingMode();

    // Recycling: one row group per row scrolled.
    if (ring && n > 0 && topRow != previousTopRow) {
        // A jump of several rows is walked one at a time, with one refill callback per step.
        const int d = topRow - previousTopRow;
        for (int k = 0; k < (d > 0 ? d : -d); ++k) {
            // The current item leaving the window is deselected while its row still shows
            // it: the row goes on to show another item, which must not look selected.
            const int leaving = d > 0 ? ringBase : ringBase + n - columns;
            if (selectMode == 2 && currentIndex >= leaving && currentIndex < leaving + columns &&
                RowStateAllowsHooks(currentIndex))
                OnItemDeselect(currentIndex);
            // The ring moves before the recycled slot is refilled, so that the owner's
            // row operations find the slot under the item it shows from now on.
            if (d > 0) {
                // Slot and item are read before the ring moves. With 42 rows and 3 columns, going
                // from top row 2 to 3 takes slot 6, which showed item 0, and gives it item 42;
                // ringStart becomes 9 and ringBase 3. The wrap to 0 relies on the column count
                // dividing the row count.
                const int slot = ringStart, item = n + ringBase;
                ringStart += columns;
                if (ringStart >= n) ringStart = 0;
                ringEnd += columns;
                if (ringEnd >= n) ringEnd = 0;
                ringBase += columns;
                RecycleRows(slot, item);
            } else {
                // The mirror case: the last group of the ring moves in front of the first. Going
                // back from top row 3 to 2, slot 6 changes from item 42 to item 0.
                const int slot = ringEnd, item = ringBase - columns;
                ringStart -= columns;
                if (ringStart < 0) ringStart = n - columns;
                ringEnd -= columns;
                if (ringEnd < 0) ringEnd = n - columns;
                ringBase -= columns;
                RecycleRows(slot, item);
            }
        }
    }
    // The ring stands at this row now: a further scroll in this frame goes on from here.
    previousTopRow = topRow;

    bool cursorShown = false;
    int pressedSlot = -1, px = 0, py = 0;
    // The slot, column and grid row of the i-th visited row, counted along (no division
    // per row: this runs every frame).
    int slot = n > 0 ? ringStart % n : 0;
    int column = 0, gridRow = 0;
    // In ring mode the first visited row lies two rows above topRow: with R 40, topRow 20 and h0
    // -810 it stands at y -90.
    const int firstY = ring ? R * (topRow - 2) + h0 : h0;
    // With R 40 and 5 visible rows, rows from y -60 to 260 are drawn, a little more than the page,
    // so rows sliding in or out are not cut off early.
    const int drawTop = -R - R / 2, drawBottom = R / 2 + R * (V + 1);
    UiListRow* const rowData = rows_.data();  // slot stays within [0, n): no bounds test per row
    for (int i = 0; i < n; ++i, ++slot, ++column) {
        if (slot == n) slot = 0;
        if (column == columns) {
            column = 0;
            ++gridRow;
        }
        const int x = column * columnWidth;
        const int y = firstY + gridRow * R;
        const int item = ringBase + i;  // the slots from ring start show the items from ring base on
        UiListRow& row = rowData[slot];
        if (cUiFlbCommonListBase* s = row.screen.Get(row.handle)) {
            s->SetPosition(x, y);
            if (ring) {
                s->drawEnabled = (y >= drawTop && y <= drawBottom) ? 1 : 0;
                if (item < 0 && (s->flags & kUiScreenShown) != 0) s->Hide();
            }
        }
        // A press counts only on a row whose top lies on the page: y 0 to 179 for R 40 and 5
        // visible rows.
        const bool inBand = y >= 0 && y < R * V - R / 2;
        if (item == currentIndex) {
            cursorShown = true;
            int cy = y + cursorOffsetY;
            PlaceCursor(x + cursorOffsetX, cy);
            OnCursorPlaced(0, x, y);
            // Here scrolling carries the cursor along. Moving to a later item lets this same loop
            // meet it again, so a fast scroll can advance several rows in one pass; moving to an
            // earlier item goes one row per pass, since that row has been visited.
            if (selectMode == 3) {
                if (cy < -R / 2 && itemCount >= currentIndex + visibleColumns) {
                    currentIndex += visibleColumns;
                    cursorIndex += visibleColumns;
                    PlaceCursor(x + cursorOffsetX, cy + R);
                } else if (cy > R * V - R / 2 && currentIndex - visibleColumns >= 0) {
                    currentIndex -= visibleColumns;
                    cursorIndex -= visibleColumns;
                    PlaceCursor(x + cursorOffsetX, cy - R);
                }
            }
        }
        if (pressed >= 0 && row.handle == pressed && inBand && (ring || i < itemCount)) {
            pressedSlot = slot;
            px = x;
            py = y;
        }
    }

    if (cursorShown) {
        // Runs on each pass while a row shows the current item, not just on a change, so an
        // override must bear being repeated.
        if (selectMode == 2 && RowOfIndex(currentIndex, false) >= 0 && RowStateAllowsHooks(currentIndex) &&
            selectHooksEnabled != 0)
            OnItemSelect(currentIndex);
    } else {
        PlaceCursor(cursorOffsetX - 100, cursorOffsetY - 100);
        // The item has no row at this point, so an override that looks one up gets -1.
        if (selectMode == 2 && RowOfIndex(currentIndex, false) < 0) OnItemDeselect(currentIndex);
    }

    // A touch that turned into scrolling must not decide an item. This comes before the press
    // handling, so a press in this same pass arms again.
    if (previousState == kDragging || previousState == kCoasting || previousState == kTouchOutside ||
        previousState == kSnapping)
        pressArmed = 0;

    if ((events & 1) != 0 && pressedSlot >= 0) {
        PlaceCursor(px + cursorOffsetX, py + cursorOffsetY);
        OnCursorPlaced(1, px, py);
        const int item = IndexOfRow(pressedSlot);
        const int previous = cursorIndex;
        currentIndex = item;
        // Modes 1 and 3 report each press, the others only a press on a different item. During the
        // callback cursorIndex is still the old item while currentIndex is the new one.
        if (selectMode == 1 || selectMode == 3 || previous != item) {
            if (selectCallback != nullptr) selectCallback(0, item, pressed, selectUser);
        }
        if (selectMode == 2) {
            // Deselect goes first, so pressing the selected item again ends with it selected.
            if (RowStateAllowsHooks(previous)) OnItemDeselect(previous);
            if (RowStateAllowsHooks(item)) OnItemSelect(item);
        }
        if (cursorVisible == 0) {
            UiShowScreen(cursorScreen);
            cursorVisible = 1;
            OnCursorPlaced(2, px, py);
        }
        // Copied from currentIndex rather than item, so that a change made by the callback or a
        // hook is kept.
        cursorIndex = currentIndex;
        pressArmed = 1;
    }
    if ((events & 2) != 0 && pressArmed != 0 && pressedSlot >= 0) {
        const int m = IndexOfRow(pressedSlot);
        // lastDecided changes only after the callback, which can still read the previous decision
        // there.
        const int code = (selectMode != 1 && selectMode != 3 && m == lastDecided) ? 2 : 1;
        if (selectCallback != nullptr) selectCallback(code, m, pressed, selectUser);
        lastDecided = m;
    }
}
