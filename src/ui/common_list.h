// cUiFlbCommonListBase: the lists of the game's menus. Every item is shown by a row
// screen of its own (created from a screen-table row, itself a common list in passive
// form), positioned in the grid each frame from the scroll position, with a cursor
// screen on the current item and a select callback for presses and decisions. Long
// lists reuse a ring of at most 42 row screens while scrolling; the owner refills the
// rows that come into view through a callback. Row and cursor screens are screens of the
// UI manager in their own right and are reached by handle.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/list_screen.h"

class cUiFlbCommonListBase;

struct UiListRow {
    int32_t handle = -1;
    int32_t tapId = -1;  // of the row's "TAP_Ins0000" area
    uint8_t state = 0;   // 2 and 3: disabled for the select hooks
    int32_t tapSound = 356;
    int32_t restoreSound = 356;
    UiScreenCache<cUiFlbCommonListBase> screen;  // found again by handle when needed
};

inline constexpr int kUiListRing = 42;

class cUiFlbCommonListBase : public cUiFlbListBase {
public:
    // (code 0 pressed, 1 decided, 2 decided again; item; row handle; user)
    using SelectCallback = void (*)(int code, int item, int rowHandle, int32_t user);
    // (first slot, columns, first item, user): the owner fills the recycled rows.
    using RefillCallback = void (*)(int slot, int columns, int firstItem, int32_t user);
    // (ring base, row count, user)
    using WindowCallback = void (*)(int ringBase, int rows, int32_t user);

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapUp(int) override {}
    void OnTapDecide(int id) override;
    void OnTapExtra(int) override {}
    void OnTapCancel(int) override {}
    void SetListSize(int visibleRows, int visibleColumns, int totalRows, int totalColumns) override;
    void SetScrollPos(int row, int column) override;
    void UpdateScrollBar() override;
    // As UpdateScrollBar, but only for a list longer than a page: one that fits leaves the
    // bar and its fields as they are.
    void RefreshScrollBar();
    virtual bool IsItemEnabled(int item) const;
    virtual void ShowCursor();
    virtual void HideCursor();
    virtual void OnItemDeselect(int) {}
    virtual void OnListReset() {}
    virtual void OnItemSelect(int) {}
    virtual int RemoveAllItems();
    virtual int DisableAllItemTaps();
    virtual int EnableAllItemTaps();
    virtual void ScrollToRow(int rows);
    virtual bool ScrollDownToShow(int item);
    virtual bool ScrollUpToShow(int item);
    virtual int AddItem(int rowScreenId, const char* name);
    virtual void OnCursorPlaced(int, int, int) {}

    // Answers the result of the first row refresh (the row count).
    int Create(int rowParent, int ownHandle, const UiCommonListSetup& setup);
    void Open(bool resetScroll);
    void Close();
    void SetItemCount(int n);
    int SetItemEnabled(int item, bool enabled);
    void SetRowInputEnabled(int item, bool enabled);
    void SetCursor(int item);
    void SetSelectMode(int mode);
    void SetLocked(bool hooksEnabled);
    int RowOfIndex(int item, bool wrap) const;
    int IndexOfRow(int slot) const;
    UiListRow* GetRow(int slot);
    int GetRowHandle(int slot) const;
    // The row screen of a slot when it is a common list (the only kind that takes part;
    // a row of another class counts as a row without screen).
    cUiFlbCommonListBase* RowScreen(int slot) const {
        if (slot < 0 || slot >= RowCount()) return nullptr;
        return rows_[slot].screen.Get(rows_[slot].handle);
    }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    bool RingMode() const { return RowCount() >= kUiListRing && itemCount >= kUiListRing; }
    int HideAllRows();
    int RefreshRows();
    void RecycleRows(int firstSlot, int firstItem);
    void UpdateRows();
    int SetRowTapSound(int item, int32_t sound);
    int32_t SetRowTapSounds(int item, int32_t sound, int32_t restore);
    int MuteRowTapSounds();
    int RestoreRowTapSounds();
    int SetStoredRowTapSounds(int32_t sound, int32_t restore);

    int32_t ownHandle = -1;
    int32_t rowParent = -1;
    int32_t itemCount = 0;
    int32_t selectMode = 1;
    int32_t cursorIndex = 0;
    int32_t currentIndex = 0;
    int32_t lastDecided = 0;
    uint8_t cursorVisible = 1;
    int32_t pressedRow = -1;
    uint32_t touchEvents = 0;
    uint8_t pressArmed = 0;
    uint8_t selectHooksEnabled = 1;
    int32_t cursorScreen = -1;
    int32_t cursorOffsetX = 0, cursorOffsetY = 0;
    SelectCallback selectCallback = nullptr;
    int32_t selectUser = 0;
    int32_t ringStart = 0;
    int32_t ringEnd = 0;
    RefillCallback refillCallback = nullptr;
    int32_t refillUser = 0;
    int32_t windowTop = 0;
    int32_t previousTopRow = 0;
    float previousScrollY = 0.0f;
    int32_t ringBase = 0;
    // In a row screen: the handle of the list that owns it (-1: not a row), found again
    // when used.
    int32_t ownerHandle = -1;
    cUiFlbCommonListBase* OwnerList() const;
    WindowCallback windowCallback = nullptr;
    int32_t windowUser = 0;

protected:
    void ResetRing();
    // In select mode 3 the part counts rows past the last item (visible rows - 1 of them),
    // so that scrolling can bring the last item to the top row.
    void AddCursorScrollRows();
    // Keeps one enabled bit per item, the bits of the items kept unchanged.
    void SizeItemBits();
    bool RowStateAllowsHooks(int item) const;
    void PlaceCursor(int x, int y);

    std::vector<UiListRow> rows_;
    UiScreenCache<cUiFlbBase> cursor_;
    std::vector<bool> enabledItems_;
};
