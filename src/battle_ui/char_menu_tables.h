// The pad cursor groups of the character menus' lists: a one-column table for the classic
// list and a table that walks an order of grid positions for the New layout. Both leave
// the pad to the first table that used it in a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/tap_group.h"

class cTapGroupCharaMenuListTable : public cTapGroupFinger {
public:
    explicit cTapGroupCharaMenuListTable(int columns) : cTapGroupFinger(columns, 1) {}
    bool Update() override;
    virtual void SetEntryCount(int n) { entryCount = n; }

    uint8_t fingerAllowed = 0;
    int32_t entryCount = 0;

protected:
    // The frame's pad already went to another table (or none exists to note it in).
    static bool PadConsumed();
    static void ConsumePad();
    // Not ready until none of the four directions nor decide is held; true while waiting.
    bool WaitForRelease();
    // The direction input: true when the cursor moved.
    bool StepDirections(int rowStep, int step);
    void FocusMove(int old);
    void DecideIfPressed();
    void UpdateFingerCountdown();
};

class cTapGroupNewCharaMenuListTable : public cTapGroupCharaMenuListTable {
public:
    explicit cTapGroupNewCharaMenuListTable(int columns) : cTapGroupCharaMenuListTable(columns) {}
    bool Update() override;
    // Puts the cursor on an entry of the order; nothing when the order lacks it.
    void SetCursor(int entry) override;
    // Over the order; count -1 means the order's length. An empty order leaves the cursor.
    void MoveCursor(int delta, bool byRows, int count) override;
    void ClearOrder() { order.clear(), orderPosition = 0; }
    void AddToOrder(int entry) { order.push_back(entry); }
    void SetVerticalStep(int n) { verticalStep = n; }
    void SetHorizontalStep(int n) { horizontalStep = n; }
    void SetSpecialFocusScreen(int handle) { specialFocusScreen = handle; }
    void SetSpecialEntry(int entry) { specialEntry = entry; }
    void SetFocusScreen(int handle) { focusScreen = handle; }
    void SetSpecialEnabled(bool on) { specialEnabled = on ? 1 : 0; }
    void SetWrapKind(int kind) { wrapKind = kind; }
    void HideSpecialFocus();

    int32_t orderPosition = 0;
    std::vector<int32_t> order;
    int32_t verticalStep = 0;
    int32_t horizontalStep = 0;
    int32_t specialFocusScreen = -1;
    int32_t specialEntry = -1;
    uint8_t specialEnabled = 0;
    int32_t focusScreen = -1;
    int32_t wrapKind = 0;

private:
    // The cursor off a hidden entry onto the first selectable one; true when it moved.
    bool LeaveUnselectable();
    void ShowFocusScreens();
};
