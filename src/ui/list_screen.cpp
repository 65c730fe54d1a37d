/*
 * Turns touch drags into the top row and left column of a grid and moves a scroll bar thumb to
 * match. Set-up reads instance bounds from screens for the hit area, cell size and track, then
 * derives scroll limits in pixels and the thumb's step per row. Cell size and counts have to be in
 * place before the bounds and the bar are worked out, because both are computed once from them.
 * After that a frame's Update steps the scrolling part, places the thumb from topRow and tells the
 * owner about changes between moving and resting.
 */
#include "ui/list_screen.h"

#include <cmath>
#include <cstring>

#include "store/display.h"
#include "ui/ui_mgr.h"

cUiFlbListBase::cUiFlbListBase() {
    int w = 0, h = 0;
    AppGetViewSize(&w, &h);
    hitX = 0;
    hitY = 0;
    hitWidth = w;
    hitHeight = h;
    SetBounds(0, 0, w, h);
    SetRowPitch(1.0f);
    visibleRows = 1;
    totalRows = 1;
    visibleColumns = 1;
    totalColumns = 1;
}

void cUiFlbListBase::Update() {
    cUiFlbBase::Update();
    // An inactive list still gets its screen update above; its scrolling, thumb and callback stand
    // still.
    if (updateEnabled == 0 || listActive == 0) return;
    CPartsMultiList::Update();
    PlaceScrollBar();
    // The callback may call back into the list.
    switch (previousState) {
    // reportedMoving makes the callback fire on changes alone: dragging, coasting, snapping, idle
    // gives one false and then one true. The flag is set before the call, so a callback that
    // re-enters Update does not report the same change twice.
    case kIdle:
        if (reportedMoving != 0) {
            reportedMoving = 0;
            if (scrollCallback != nullptr) scrollCallback(true, scrollUserData);
        }
        break;
    case kDragging:
    case kCoasting:
    case kSnapping:
        if (reportedMoving == 0) {
            reportedMoving = 1;
            if (scrollCallback != nullptr) scrollCallback(false, scrollUserData);
        }
        break;
    default:
        break;
    }
}

void cUiFlbListBase::SetListSize(int vr, int vc, int tr, int tc) {
    SetVisibleRows(vr);
    SetVisibleColumns(vc);
    SetTotalRows(tr);
    SetTotalColumns(tc);
    // Limits are in pixels, so the cell size must be known by now: 20 rows, 5 visible, 40 high
    // give (20 - 5) * 40 = 600.
    SetBounds(0, 0, (totalColumns - visibleColumns) * columnWidth, (totalRows - visibleRows) * rowHeight);
    UpdateScrollBar();
    ResetScroll();
    scrollEnabled = visibleRows < totalRows ? 1 : 0;
}

void cUiFlbListBase::SetScrollPos(int row, int column) {
    ResetScroll();
    Reset();
    // Offsets grow negative as the list moves on: row 3 at height 40 gives -120, and the division
    // below brings back topRow 3.
    scrollY = -static_cast<float>(row * rowHeight);
    scrollX = -static_cast<float>(column * columnWidth);
    // Until the cell size is known the positions stay at the start.
    if (rowHeight != 0) topRow = static_cast<int32_t>(std::trunc(std::fabs(scrollY / static_cast<float>(rowHeight))));
    if (columnWidth != 0)
        leftColumn = static_cast<int32_t>(std::trunc(std::fabs(scrollX / static_cast<float>(columnWidth))));
}

void cUiFlbListBase::LayoutScrollBar(bool scaleThumb) {
    const int length = trackBottom - trackTop;
    barX = 0;
    barY = 0;
    // Worked example: a track of 200 with 5 of 20 rows visible gives ratio 0.25, travel 150,
    // barStep 10 and barMax 150. No rows at all count as a full-length thumb, which also avoids
    // dividing by zero.
    float ratio = totalRows > 0 ? static_cast<float>(visibleRows) / static_cast<float>(totalRows) : 1.0f;
    if (ratio > 1.0f) ratio = 1.0f;
    barMin = 0;
    const float travel = static_cast<float>(length) - ratio * static_cast<float>(length);
    // A list that all fits has nothing to travel: the thumb stays at its minimum.
    barStep = totalRows > visibleRows ? travel / static_cast<float>(totalRows - visibleRows) : 0.0f;
    barMax = static_cast<int32_t>(std::trunc(travel));
    if (scaleThumb && HasThumb()) {
        if (cUiFlbBase* bar = UiGetScreen(barScreen)) bar->SetInstanceScale(thumbName, 1.0f, ratio);
    }
}

void cUiFlbListBase::UpdateScrollBar() {
    if (!HasThumb()) return;
    LayoutScrollBar(true);
}

void cUiFlbListBase::PlaceScrollBar() {
    if (!HasThumb()) return;
    // The thumb follows whole rows, not pixels: topRow 4 with barStep 10 puts it at 40. The clamp
    // below keeps it within the travel.
    int y = static_cast<int>(std::trunc(static_cast<float>(topRow) * barStep + static_cast<float>(barY)));
    if (y < barMin) y = barMin;
    if (y > barMax) y = barMax;
    UiSetInstancePos(barScreen, thumbName, static_cast<float>(barX), static_cast<float>(y));
}

void cUiFlbListBase::SetRowPitchFromInstance(int handle, const char* name) {
    if (name == nullptr) return;
    int top = 0, bottom = 0;
    // A nonzero answer means the bounds were not found, and the previous pitch stays.
    if (UiGetInstanceBounds(handle, name, nullptr, &top, nullptr, &bottom) != 0) return;
    SetRowPitch(static_cast<float>(bottom - top));
}

void cUiFlbListBase::SetHitRectFromInstance(int handle, const char* name) {
    if (name == nullptr) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (UiGetInstanceBounds(handle, name, &left, &top, &right, &bottom) != 0) return;
    hitX = left;
    hitY = top;
    hitWidth = right - left;
    hitHeight = bottom - top;
}

void cUiFlbListBase::SetCellSizeFromInstance(int handle, const char* name) {
    if (name == nullptr) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    if (UiGetInstanceBounds(handle, name, &left, &top, &right, &bottom) != 0) return;
    rowHeight = bottom - top;
    columnWidth = right - left;
    rowGap = 0;
    columnGap = 0;
}

void cUiFlbListBase::SetScrollBar(int barHandle, const char* thumb, const char* track) {
    barScreen = barHandle;
    if (thumb == nullptr) {
        thumbName[0] = '\0';
    } else {
        // strncpy writes no terminator when the name fills the buffer, hence the explicit one;
        // names are cut to 127 characters. An empty name switches the thumb off through HasThumb.
        std::strncpy(thumbName, thumb, sizeof thumbName - 1);
        thumbName[sizeof thumbName - 1] = '\0';
    }
    int left = 0, top = 0, right = 0, bottom = 0;
    if (UiGetInstanceBounds(barHandle, track, &left, &top, &right, &bottom) == 0) {
        trackLeft = left;
        trackTop = top;
        trackRight = right;
        trackBottom = bottom;
    }
    LayoutScrollBar(true);
}

void cUiFlbListBase::SetScrollBarTrack(int barHandle, int left, int top, int right, int bottom) {
    barScreen = barHandle;
    trackLeft = left;
    trackTop = top;
    trackRight = right;
    trackBottom = bottom;
    LayoutScrollBar(true);
}

bool cUiFlbListBase::SetupFromRecord(const UiCommonListSetup& s) {
    SetHitRectFromInstance(s.hitScreen, s.hitName);
    SetCellSizeFromInstance(s.cellScreen, s.cellName);
    // The record's counts are used because the members still hold the old ones here, while
    // columnWidth and rowHeight were just read.
    SetBounds(0, 0, (s.totalColumns - s.visibleColumns) * columnWidth, (s.totalRows - s.visibleRows) * rowHeight);
    SetVisibleRows(s.visibleRows);
    SetVisibleColumns(s.visibleColumns);
    SetTotalRows(s.totalRows);
    SetTotalColumns(s.totalColumns);
    // Comes after the counts, since LayoutScrollBar derives the thumb's ratio and step from them.
    SetScrollBar(s.barScreen, s.thumbName, s.trackName);
    scrollEnabled = s.visibleRows < s.totalRows ? 1 : 0;
    return scrollEnabled != 0;
}
