/*
 * Turns touch samples into a scroll position, and that position into selected rows and cells. Each
 * update samples the touch, runs one step of a state machine that presses, drags, coasts and
 * snaps, and then stores the sample as the previous one for the next frame's differences. The
 * lists run this base update first and then read previousState, the state just processed, to
 * decide whether to select or to report a release. Scrolling towards later rows makes scrollY
 * smaller, so limits and row numbers work on values at or below the origin. Parts also enter a
 * shared registry on construction and leave it on destruction, which lets a serial be resolved
 * without keeping a pointer.
 */
#include "ui/parts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "store/display.h"

namespace {

// Every live part by serial, so that a tap linked to a part can tell whether it still
// exists. Parts come and go with screens, not per frame.
struct LivePart {
    // Never 0, and not reused until the 32-bit counter wraps, so an old serial does not find a
    // newer part that happens to have the same address.
    uint32_t serial;
    CPartsFlick* part;
};
// The vector is a local static, built on first use, so a part constructed during static
// initialisation can already register.
std::vector<LivePart>& LiveParts() {
    static std::vector<LivePart> parts;
    return parts;
}
uint32_t g_lastPartSerial = 0;

uint32_t RegisterPart(CPartsFlick* part) {
    uint32_t serial = ++g_lastPartSerial;
    // Zero stands for no part in UiFindLivePart, so the counter skips it when it wraps: 0xFFFFFFFF
    // is followed by 1.
    if (serial == 0) serial = ++g_lastPartSerial;
    LiveParts().push_back({serial, part});
    return serial;
}

void UnregisterPart(uint32_t serial) {
    std::vector<LivePart>& parts = LiveParts();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].serial == serial) {
            // The last entry fills the gap, which avoids shifting the rest but does not keep the
            // order; lookups go by serial and do not depend on it.
            parts[i] = parts.back();
            parts.pop_back();
            return;
        }
    }
}

constexpr int kTouchIdle = 0;

}  // namespace

// Null for 0 and for a part already destroyed. The pointer is good only while the part lives, so
// callers keep the serial and ask again.
CPartsFlick* UiFindLivePart(uint32_t serial) {
    if (serial == 0) return nullptr;
    for (const LivePart& p : LiveParts()) {
        if (p.serial == serial) return p.part;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------- CPartsFlick

CPartsFlick::CPartsFlick() : serial_(RegisterPart(this)) {}

CPartsFlick::~CPartsFlick() { UnregisterPart(serial_); }

void CPartsFlick::SetBounds(int ox, int oy, int ex, int ey) {
    originX = ox;
    originY = oy;
    extentX = ex;
    extentY = ey;
}

// Both edges count: hitX 10 with hitWidth 20 accepts x from 10 to 30, which is 21 values.
bool CPartsFlick::HitTest(int x, int y) {
    return x >= hitX && x <= hitX + hitWidth && y >= hitY && y <= hitY + hitHeight;
}

void CPartsFlick::SetRowPitch(float pitch) {
    // Written as a negated test so that a NaN pitch also becomes 1. The snapping code divides by
    // rowPitch and relies on this.
    if (!(pitch >= 1.0f)) pitch = 1.0f;
    rowPitch = pitch;
    upperMargin = pitch * 0.5f;
    lowerMargin = pitch * 0.5f;
}

// Keeps scrollY between Lower and Upper. With originY 0, extentY 100 and a pitch of 20 the range
// is -110 to 10, half a row beyond each end.
void CPartsFlick::ClampScroll() {
    if (scrollY <= Lower()) {
        scrollY = Lower();
    } else if (scrollY >= Upper()) {
        scrollY = Upper();
    }
}

void CPartsFlick::ScrollBy(float dx, float dy) {
    if (scrollEnabled == 0) return;
    // Only the vertical position is limited; scrollX takes the whole distance.
    scrollX += dx;
    scrollY += dy;
    ClampScroll();
}

void CPartsFlick::SnapToRow() {
    // For positions at or below 0 this rounds to the nearest row: with a pitch of 20, -47 gives
    // -57 / 20 = -2.85, cut to -2, so -40, while -51 gives -60. Small positive positions, the
    // overshoot at the top, go to 0.
    scrollY = std::trunc((scrollY - rowPitch * 0.5f) / rowPitch) * rowPitch;
    ClampScroll();
}

bool CPartsFlick::IsOnRow() const {
    // Repeats the rounding of SnapToRow and asks whether it would leave scrollY where it is; the
    // two formulas have to stay alike.
    return std::fabs(std::trunc((scrollY - rowPitch * 0.5f) / rowPitch) * rowPitch - scrollY) < 1e-7f;
}

bool CPartsFlick::IsMoving() const {
    return previousState == kDragging || previousState == kCoasting || previousState == kSnapping;
}

// Returns the scroll to the origin and forgets the touch in progress. Bounds, pitch and the enable
// flags stay; velocity and speed are not cleared here but by kIdle when the next touch begins.
void CPartsFlick::ResetScroll() {
    previousState = 0;
    state = 0;
    touchX = touchY = 0.0f;
    touching = 0;
    previousTouchX = previousTouchY = 0.0f;
    previousTouching = 0;
    pressX = pressY = 0.0f;
    releaseX = releaseY = 0.0f;
    direction = 0;
    secondTouchSeen = 0;
    countdown = 0;
    dragDistance = 0.0f;
    snapTarget = 0.0f;
    scrollX = static_cast<float>(originX);
    scrollY = static_cast<float>(originY);
}

// Speed is kept without a sign; direction 1, towards smaller y, makes it negative.
float CPartsFlick::SignedByDirection(float value) const { return direction == 1 ? -value : value; }

void CPartsFlick::WindowToLogical(float* x, float* y) {
    // Without a drawn view there is no scale to divide by: the point stays where it is.
    const float sx = AppGetViewScaleX();
    const float sy = AppGetViewScaleY();
    // The viewport offset is in window pixels, so it comes off before the division: with offset 40
    // and scale 2, a window x of 240 becomes 100.
    if (x != nullptr && sx > 0.0f) *x = (*x - static_cast<float>(AppGetViewportOffsetX())) / sx;
    if (y != nullptr && sy > 0.0f) *y = (*y - static_cast<float>(AppGetViewportOffsetY())) / sy;
}

bool CPartsFlick::TouchHits() {
    return HitTest(static_cast<int>(std::trunc(touchX)), static_cast<int>(std::trunc(touchY)));
}

void CPartsFlick::SampleTouch() {
    int wx = 0, wy = 0;
    const int slot0 = AppGetTouchPosition(0, &wx, &wy);
    touching = (slot0 == kAppTouchStateDown || slot0 == kAppTouchStateMove) ? 1 : 0;
    touchX = static_cast<float>(wx);
    touchY = static_cast<float>(wy);
    WindowToLogical(&touchX, &touchY);
    if (touching != 0 && previousTouching == 0) {
        // A new touch sets the previous point to the press point, so the first frame has no
        // movement left over from an earlier touch.
        previousTouchX = pressX = touchX;
        previousTouchY = pressY = touchY;
    } else if (touching == 0 && previousTouching != 0) {
        // On lifting, the last position moves to the release point and the touch point becomes 0.
        // Code that handles a lift therefore has to use releaseX and releaseY.
        releaseX = touchX;
        releaseY = touchY;
        touchX = touchY = 0.0f;
    }
}

void CPartsFlick::Update() {
    SampleTouch();

    // Lifting a second finger must not make the position jump.
    const int slot1 = AppGetTouchState(1);
    if (secondTouchSeen != 0 && slot1 == kTouchIdle) {
        // Making the previous point equal to the current one gives this frame a movement of 0.
        previousTouchX = touchX;
        previousTouchY = touchY;
        previousTouching = touching;
    }
    secondTouchSeen = slot1 != kTouchIdle ? 1 : 0;

    // Stored before the machine runs, so after the update it names the state that was processed,
    // not the one that follows. The lists and IsMoving depend on this.
    previousState = state;
    RunMachine();

    // Only after the machine, which needs the old point to work out direction and speed.
    previousTouchX = touchX;
    previousTouchY = touchY;
    previousTouching = touching;
}

// Runs the case of the current state once; a state set here is processed in the next update. That
// gives short states such as kReleasedAfterDrag a frame of their own in which a derived class can
// see them.
void CPartsFlick::RunMachine() {
    switch (state) {
    case kIdle:
        if (touching == 0) break;
        velocity = 0.0f;
        speed = 0.0f;
        // Updates a still finger may rest on the part before the press counts as a drag.
        countdown = 120;
        dragDistance = 0.0f;
        // A press that begins outside waits in kPressedOutside until it lifts, so sliding onto the
        // part later does not scroll it.
        state = TouchHits() ? kPressed : kPressedOutside;
        break;
    case kPressed:
        --countdown;
        if (touching == 0) {
            // A lift before any drag ends through kTapReleased in kIdle, so a tap does not set the
            // part coasting.
            state = kTapReleased;
            direction = previousTouchY > releaseY ? 1 : 2;
            speed = std::fabs(releaseY - previousTouchY);
            break;
        }
        dragDistance = std::fabs(touchY - pressY);
        // Movement below 7 points is still a press, which keeps an unsteady finger from scrolling.
        if (countdown <= 0 || dragDistance >= 7.0f) {
            state = kDragging;
            // Now signed and measured from the press point, so the content catches up with the
            // finger: pressed at 100 and now at 108 scrolls by 8 at once.
            dragDistance = touchY - pressY;
            ScrollBy(0.0f, dragDistance);
        }
        break;
    case kDragging:
        direction = previousTouchY > touchY ? 1 : 2;
        speed = std::fabs(touchY - previousTouchY);
        if (touching == 0) {
            state = kReleasedAfterDrag;
            // Worked out again from the release point, because touchY is already 0 after a lift
            // and would give a false speed for the coasting.
            direction = previousTouchY > releaseY ? 1 : 2;
            speed = std::fabs(releaseY - previousTouchY);
            break;
        }
        velocity = SignedByDirection(speed);
        ScrollBy(0.0f, velocity);
        // A finger that leaves the part lets go of it: the content coasts on with the last speed
        // although the finger is still down.
        if (!TouchHits()) state = scrollEnabled != 0 ? kCoasting : kTouchOutside;
        break;
    case kReleasedAfterDrag:
        velocity = SignedByDirection(speed);
        // One frame after the lift, coasting starts with the speed of the last movement; without
        // scrolling there is nothing to coast.
        state = scrollEnabled != 0 ? kCoasting : kIdle;
        if (touching != 0) state = kPressed;
        break;
    case kCoasting: {
        velocity = SignedByDirection(speed);
        if (scrollEnabled != 0) scrollY += velocity;
        // Each frame takes off a share of the speed: with the default damping of 0.1, 10 becomes
        // 9, then 8.1, until it is 0.5 or less.
        speed -= speed * damping;
        if (speed <= 0.5f || scrollY <= Lower() || scrollY >= Upper()) {
            velocity = 0.0f;
            speed = 0.0f;
            direction = 0;
            if (snapEnabled != 0) {
                state = kSnapping;
                // The same rounding as SnapToRow, but kept as a target so that kSnapping can glide
                // there over several frames.
                snapTarget = std::trunc((scrollY - rowPitch * 0.5f) / rowPitch) * rowPitch;
                const float bottom = static_cast<float>(originY - extentY);
                const float top = static_cast<float>(originY);
                // The target is held to the range without the margins, so content left in the
                // half-row overshoot is drawn back to the real end.
                if (snapTarget <= bottom) {
                    snapTarget = bottom;
                } else if (snapTarget >= top) {
                    snapTarget = top;
                }
                ClampScroll();
            } else {
                state = kIdle;
                if (touching != 0 && !TouchHits()) state = kTouchOutside;
            }
        }
        // A finger on the part catches it.
        if (touching != 0 && TouchHits()) state = kDragging;
        break;
    }
    // The finger is still down but off the part; coming back onto it resumes the drag without a
    // new press.
    case kTouchOutside:
        if (touching == 0) {
            state = kIdle;
        } else if (TouchHits()) {
            state = kDragging;
        }
        break;
    case kSnapping: {
        // Covers a quarter of the remaining way each frame: 8 points left become 6, then 4.5. It
        // would only approach the target, so within half a point SnapToRow sets the exact row.
        scrollY += (snapTarget - scrollY) * 0.25f;
        const float d = snapTarget - scrollY;
        if (touching != 0 && TouchHits()) {
            state = kDragging;
        } else if (d >= -0.5f && d <= 0.5f) {
            SnapToRow();
            velocity = 0.0f;
            // A finger still down at this point is off the part, since the branch above has taken
            // the other case.
            state = touching != 0 ? kTouchOutside : kIdle;
        }
        break;
    }
    case kTapReleased:
        state = kIdle;
        break;
    case kPressedOutside:
        if (touching == 0) state = kIdle;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------- CPartsList

void CPartsList::Update() {
    CPartsFlick::Update();
    // Selection follows the finger while the press lasts and stops once it becomes a drag. The
    // release is reported one update after the lift, when the release point is still stored.
    if (previousState == kPressed) {
        SelectAt(static_cast<int>(std::trunc(touchX)), static_cast<int>(std::trunc(touchY)));
    } else if (previousState == kReleasedAfterDrag) {
        OnRelease(static_cast<int>(std::trunc(releaseX)), static_cast<int>(std::trunc(releaseY)));
    }
}

// Clears the touched row and the top row, but keeps selectedIndex, the scroll position and the
// machine's current state.
void CPartsList::Reset() {
    previousState = 0;
    countdown = 0;
    indexUnderTouch = 0;
    topRow = 0;
}

int CPartsList::RowAt(int x, int y) {
    if (!HitTest(x, y)) return -1;
    int c = hitY;
    for (int i = 0; i < visibleRows; ++i) {
        // Both edges belong to a row, so with no gap the upper row wins a shared edge: at height
        // 20, y 20 is the first row and 21 the second. With a gap of 4, offsets 21 to 23 hit no
        // row. The answer is not checked against totalRows.
        if (c <= y && y <= c + rowHeight) return topRow + i;
        c += rowHeight + rowGap;
    }
    return -1;
}

void CPartsList::SelectAt(int x, int y) {
    indexUnderTouch = RowAt(x, y);
    // A point on no row keeps the old selection, and staying on the selected row does not call
    // OnSelect again.
    if (indexUnderTouch != -1 && indexUnderTouch != selectedIndex) {
        selectedIndex = indexUnderTouch;
        OnSelect(0);
    }
}

void CPartsList::ScrollTo(int, float y) {
    int row = static_cast<int>(std::trunc(y / rowPitch));
    if (row < 0) {
        row = 0;
    } else {
        // With 10 rows in total and 4 visible the result is at most 5.
        row = std::min(row, totalRows - visibleRows - 1);
        // A list that all fits has no row to scroll to but the first.
        if (row < 0) row = 0;
    }
    topRow = row;
}

void CPartsList::OnRelease(int, int) {
    // indexUnderTouch comes from the last SelectAt, so the release confirms only if that touch was
    // on the selected row; the release point itself is not used.
    if (selectedIndex == indexUnderTouch) OnSelect(1);
}

void CPartsList::SetTotalRows(int n) {
    if (n <= 0) n = 1;
    // A list that shrinks above the top row is pulled back to show its end: top row 8, 4 visible
    // and 6 rows left give top row 2.
    if (n < topRow) topRow = std::max(0, n - visibleRows);
    if (n != totalRows) {
        totalRows = n;
        // Called after both totalRows and topRow are updated, so an override sees the new layout.
        OnSelect(2);
    }
}

// ---------------------------------------------------------------------------- CPartsMultiList

void CPartsMultiList::Update() {
    CPartsList::Update();
    // Until the cell size is known the positions stay as they are.
    if (columnWidth != 0) leftColumn = static_cast<int32_t>(std::trunc(std::fabs(scrollX / static_cast<float>(columnWidth))));
    if (rowHeight != 0) {
        // Rows further down have negative positions, hence the absolute value: -45 with height 20
        // gives row 2. The test keeps a positive position of a row or more from being read as a
        // row further down.
        topRow = scrollY >= static_cast<float>(rowHeight)
                     ? 0
                     : static_cast<int32_t>(std::trunc(std::fabs(scrollY / static_cast<float>(rowHeight))));
    }
}

void CPartsMultiList::Reset() {
    CPartsList::Reset();
    selectedSecondIndex = 0;
    secondIndexUnderTouch = 0;
    leftColumn = 0;
}

// Finds the cell by division from the corner of the hit rectangle, without adding topRow or
// leftColumn. In a grid selectedIndex is the column and selectedSecondIndex the row, unlike the
// plain list, where selectedIndex is the row.
void CPartsMultiList::SelectAt(int x, int y) {
    if (!HitTest(x, y)) return;
    // Nothing can be picked before the cell size is known.
    if (rowHeight == 0 || columnWidth == 0 || totalColumns == 0) return;
    const int r = (y - hitY) / rowHeight;
    const int c = (x - hitX) / columnWidth;
    // Folds row and column into one number and splits it again below: with 3 columns, row 2 and
    // column 1 give 7, and then 7 % 3 = 1 and 7 / 3 = 2.
    const int cell = r * totalColumns + c;
    if (cell == -1) return;
    indexUnderTouch = cell % totalColumns;
    secondIndexUnderTouch = cell / totalColumns;
    if (indexUnderTouch == selectedIndex && secondIndexUnderTouch == selectedSecondIndex) return;
    if (indexUnderTouch != -1) {
        selectedIndex = indexUnderTouch;
        selectedSecondIndex = secondIndexUnderTouch;
    }
    OnSelect(0);
}

void CPartsMultiList::OnRelease(int, int) {
    // Both indexes have to match, as the same column in another row is a different cell.
    if (selectedIndex == indexUnderTouch && selectedSecondIndex == secondIndexUnderTouch) OnSelect(1);
}

// The counterpart of RowAt for columns: edges are inclusive, a gap gives -1 and leftColumn is
// added, so the answer is a column of the whole grid.
int CPartsMultiList::ColumnAt(int x, int y) {
    if (!HitTest(x, y)) return -1;
    int c = hitX;
    for (int i = 0; i < visibleColumns; ++i) {
        if (c <= x && x <= c + columnWidth) return leftColumn + i;
        c += columnWidth + columnGap;
    }
    return -1;
}

// At least one column always remains, which keeps the divisor in SelectAt above 0. Unlike
// SetTotalRows this does not call OnSelect.
void CPartsMultiList::SetTotalColumns(int n) {
    if (n <= 0) n = 1;
    if (n < leftColumn) leftColumn = std::max(0, n - visibleColumns);
    totalColumns = n;
}
