// The character menus' list tables: pad input over the list entries, one table taking the
// pad per frame, the finger shown once the cursor has rested for five frames.
#include "battle_ui/char_menu_tables.h"

#include <algorithm>

#include "battle_ui/battle_command.h"
#include "store/buttons.h"
#include "ui/ui_mgr.h"

namespace {

// Reload value for countdown. The frame of a move sets 5, later frames count 4, 3, 2, 1, 0, and
// the finger may show at 0.
constexpr int kFingerRest = 5;

// The % operator keeps the sign of p, so a step left of 0 needs the second round: p = -1, n = 6
// gives (-1 + 6) % 6 = 5. n must not be 0.
int NonNegativeModulo(int p, int n) { return (p % n + n) % n; }

}  // namespace

// ---- the classic table ---------------------------------------------------------------------

bool cTapGroupCharaMenuListTable::PadConsumed() {
    // Without a command object the answer is false, so the table still reads the pad and
    // ConsumePad has nowhere to record it.
    const cBattleCommand* tree = BCmdGetCommand();
    return tree != nullptr && tree->padConsumed != 0;
}

void cTapGroupCharaMenuListTable::ConsumePad() {
    if (cBattleCommand* tree = BCmdGetCommand()) tree->padConsumed = 1;
}

bool cTapGroupCharaMenuListTable::WaitForRelease() {
    // Once ready is set this check costs nothing more. The frame that first sees the buttons up
    // still returns true, so input acts from the next Update on.
    if (ready != 0) return false;
    const uint32_t watched = previousRowMask | nextRowMask | previousMask | nextMask | decideMask;
    if ((AppGetButtonState()->held & watched) == 0) ready = 1;
    return true;
}

bool cTapGroupCharaMenuListTable::StepDirections(int rowStep, int step) {
    // One direction is taken per frame, rows before columns and next before previous. Sideways
    // input is ignored in a table of fewer than two columns.
    const ButtonState* b = AppGetButtonState();
    if (b->repeat & nextRowMask) return MoveToSelectable(rowStep, true, -1);
    if (b->repeat & previousRowMask) return MoveToSelectable(-rowStep, true, -1);
    if (columns >= 2 && (b->repeat & nextMask)) return MoveToSelectable(step, false, -1);
    if (columns >= 2 && (b->repeat & previousMask)) return MoveToSelectable(-step, false, -1);
    return false;
}

void cTapGroupCharaMenuListTable::FocusMove(int old) {
    // Releasing the old entry's button can hand the focus, and this table's cursor, back
    // to the entry that button saved when it was pressed; the move still ends where the
    // pad took it.
    const int reached = cursor;
    // An old value of -1 skips the release, which the New table uses after it has left an
    // unselectable entry.
    if (Inside(old)) {
        const UiTapGroupEntry e = entries[static_cast<size_t>(old)];
        Unfocus(old, e.screen, e.tapId);
    }
    if (cursor != reached) SetCursor(reached);
    if (Inside(reached)) {
        const UiTapGroupEntry e = entries[static_cast<size_t>(reached)];
        Focus(reached, e.screen, e.tapId);
    }
}

void cTapGroupCharaMenuListTable::DecideIfPressed() {
    if ((AppGetButtonState()->pressed & decideMask) == 0) return;
    // The press is used up even when the cursor is on no entry, so no later table acts on it in
    // this frame.
    ConsumePad();
    if (!Inside(cursor)) return;
    const UiTapGroupEntry e = entries[static_cast<size_t>(cursor)];
    Decide(cursor, e.screen, e.tapId);
}

void cTapGroupCharaMenuListTable::UpdateFingerCountdown() {
    // Any move restarts the wait, so the finger stays hidden while the cursor keeps travelling.
    countdown = moved != 0 ? kFingerRest : std::max(0, countdown - 1);
    if (countdown == 0 && showCursor != 0 && Inside(cursor) && IsEntrySelectable(cursor) && fingerAllowed != 0)
        UpdateFinger(255);
    else
        HideFinger();
}

bool cTapGroupCharaMenuListTable::Update() {
    if (PadConsumed() || CountEnabledEntries() == 0) {
        HideFinger();
        return true;
    }
    if (WaitForRelease()) return true;
    // Kept before StepDirections changes the cursor, because FocusMove needs the entry that was
    // left.
    const int old = cursor;
    moved = StepDirections(columns, 1) ? 1 : 0;
    if (moved != 0) {
        ConsumePad();
        FocusMove(old);
    }
    // Decide runs after the move, so a direction and decide pressed in the same frame act on the
    // entry just reached.
    DecideIfPressed();
    UpdateFingerCountdown();
    return true;
}

// ---- the New layout's table ----------------------------------------------------------------

void cTapGroupNewCharaMenuListTable::SetCursor(int entry) {
    // cursor and orderPosition change together, since MoveCursor counts from the position and not
    // from the entry. If an entry is in the order twice, its first place is taken.
    const auto it = std::find(order.begin(), order.end(), entry);
    if (it == order.end()) return;
    cursor = entry;
    orderPosition = static_cast<int32_t>(it - order.begin());
}

void cTapGroupNewCharaMenuListTable::MoveCursor(int delta, bool byRows, int count) {
    const int length = static_cast<int>(order.size());
    // A cleared order that was not filled again has nowhere to go.
    if (length == 0) return;
    if (count == -1) count = length;
    const int first = orderPosition + delta;
    int p = first;
    if (wrapKind == 1) {
        if (byRows) {
            // With 3 columns and 6 places, down from 4 gives 7, then 7 - 6 = 1, the same column at
            // the top. With one row of 3, down from 1 gives 4, then -2, so first - columns returns
            // to 1.
            if (delta > 0 && p >= length) {
                p -= 2 * columns;
                if (p < 0) p = first - columns;
            } else if (delta < 0 && p < 0) {
                p += 2 * columns;
            }
        } else if (delta > 0 && p >= count) {
            p = 0;
        } else if (delta < 0 && p < 0) {
            p += count;
        }
    } else {
        if (byRows) {
            // Rows here are pairs of neighbouring places. With delta 1, down from 1 gives 2, which
            // is even, so it returns to 0; up from 2 gives 1, which is odd, so it goes to 3.
            if (delta > 0 && p % 2 == 0) p -= 2;
            else if (delta < 0 && (p < 0 || p % 2 != 0)) p += 2;
        } else if (delta > 0) {
            // Leaving the end changes row as well. With count 6 and delta 2, going on from 4 gives
            // 6 and lands on 1, while 5 gives 7 and lands on 0. Going back mirrors this: 0 lands
            // on 5 and 1 on 4.
            if (p == count) p = 1;
            else if (p == count + delta - 1) p = 0;
        } else if (delta < 0) {
            if (p == delta) p = count - 1;
            else if (p == delta + 1) p = delta + count;
        }
        p = NonNegativeModulo(p, length);
    }
    // Steps wider than the order are brought back inside it.
    if (p < 0 || p >= length) p = NonNegativeModulo(p, length);
    orderPosition = p;
    cursor = order[static_cast<size_t>(p)];
}

void cTapGroupNewCharaMenuListTable::HideSpecialFocus() {
    if (specialFocusScreen != -1) UiHideScreen(specialFocusScreen);
}

bool cTapGroupNewCharaMenuListTable::LeaveUnselectable() {
    // The cursor is left alone on the special entry, while the special state is enabled, without a
    // special focus screen, or on a selectable entry.
    if (cursor == specialEntry || specialEnabled != 0 || specialFocusScreen == -1 || IsEntrySelectable(cursor))
        return false;
    if (focusScreen == -1 || UiIsScreenShown(focusScreen) == 0) return false;
    UiHideScreen(focusScreen);
    // If the search finds nothing, the cursor stays at -1, which Update recognises by comparing it
    // with the value from before the call.
    cursor = -1;
    for (int i = 0; i < GetEntryCount(); ++i)
        if (IsEntrySelectable(i)) {
            SetCursor(i);
            cursor = i;
            return true;
        }
    return false;
}

void cTapGroupNewCharaMenuListTable::ShowFocusScreens() {
    if (specialFocusScreen == -1) return;
    if (cursor == specialEntry) {
        UiShowScreen(specialFocusScreen);
        if (focusScreen != -1) UiHideScreen(focusScreen);
    } else if (specialEnabled == 0) {
        UiHideScreen(specialFocusScreen);
    }
}

bool cTapGroupNewCharaMenuListTable::Update() {
    // Unlike the classic table, this one leaves the finger as it is when another table has used
    // the pad.
    if (PadConsumed()) return true;
    if (CountEnabledEntries() == 0) {
        HideFinger();
        HideSpecialFocus();
        return true;
    }
    if (WaitForRelease()) return true;
    int old = cursor;
    bool went = StepDirections(verticalStep, horizontalStep);
    const int before = cursor;
    if (LeaveUnselectable()) {
        went = true;
        // The entry left here gets no Unfocus from FocusMove, because -1 is outside the table.
        old = -1;
    } else if (before != cursor) {
        went = false;  // nothing selectable: the cursor rests at -1
    }
    moved = went ? 1 : 0;
    if (went) {
        ConsumePad();
        const int place = cursor == specialEntry ? specialFocusScreen : focusScreen;
        if (cUiFlbBase* s = place != -1 ? UiGetScreen(place) : nullptr) s->Update();
        FocusMove(old);
    }
    ShowFocusScreens();
    DecideIfPressed();
    UpdateFingerCountdown();
    return true;
}
