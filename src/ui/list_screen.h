// cUiFlbListBase: a tap screen with a touch-scrolled grid. It embeds a CPartsMultiList
// (its second base) that turns drags into a scroll position, keeps an optional scroll bar
// (a thumb instance of some screen, scaled and moved along a track instance) and tells
// its owner when the list starts and stops moving. The game's menu lists build on it.
#pragma once

#include <cstdint>

#include "ui/parts.h"
#include "ui/tap_screen.h"

// What a list's set-up is given (the common list's Create takes it whole): the list's instances, counts and the screens of its rows and
// cursor.
struct UiCommonListSetup {
    int32_t hitScreen;
    const char* hitName;
    int32_t cellScreen;
    const char* cellName;
    int32_t barScreen;
    const char* thumbName;
    const char* trackName;
    int32_t visibleRows;
    int32_t visibleColumns;
    int32_t totalRows;
    int32_t totalColumns;
    const char* rowName;
    int32_t rowScreenId;
    int32_t cursorScreenId;
    const char* cursorName;
    const char* cursorClipName;
    const char* secondClipName;
};

class cUiFlbListBase : public cUiFlbTapBase, public CPartsMultiList {
public:
    // Hears false when the list starts moving and true when it comes to rest.
    using ScrollCallback = void (*)(bool atRest, int32_t user);

    cUiFlbListBase();

    // The screen's update and the part's: positions, clips and steps the layout, then
    // (while updating and active) runs the part, places the thumb and reports movement.
    void Update() override;
    virtual void SetListSize(int visibleRows, int visibleColumns, int totalRows, int totalColumns);
    virtual void SetScrollPos(int row, int column);
    virtual void UpdateScrollBar();

    void SetScrollCallback(ScrollCallback callback, int32_t user) {
        scrollCallback = callback;
        scrollUserData = user;
    }
    void SetRowPitchFromInstance(int handle, const char* name);
    void SetHitRectFromInstance(int handle, const char* name);
    void SetCellSizeFromInstance(int handle, const char* name);
    void SetScrollBar(int barHandle, const char* thumb, const char* track);
    // Hit rectangle, cell size, bounds, the four counts and the scroll bar from one record;
    // answers whether the list scrolls (fewer visible rows than rows).
    bool SetupFromRecord(const UiCommonListSetup& setup);
    void SetScrollBarTrack(int barHandle, int left, int top, int right, int bottom);
    void PlaceScrollBar();
    bool HasThumb() const { return thumbName[0] != '\0'; }

    int32_t barScreen = 0;
    int32_t barX = 0, barY = 0;
    float barStep = 0.0f;
    int32_t trackLeft = 0, trackRight = 0, trackTop = 0, trackBottom = 0;
    char thumbName[128] = {};
    int32_t barMin = 0, barMax = 0;
    uint8_t listActive = 1;
    ScrollCallback scrollCallback = nullptr;
    int32_t scrollUserData = 0;
    uint8_t reportedMoving = 0;

protected:
    // The bar's fields from the track, visible and total rows; the thumb is scaled when
    // asked and it exists.
    void LayoutScrollBar(bool scaleThumb);
};
