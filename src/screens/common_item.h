// cUiFlbCommonItem: the scrolling list of item-like rows shared by the field menus, the
// shop, the menu string providers and the battle windows. Every row is a screen of the
// same class made from the same layout; the list adds to the common list its row texts,
// the colour of each row state and a per-kind test of which entries are enabled.
#pragma once

#include <cstdint>

#include "ui/common_list.h"

class cUiFlbBase;

// Row states of the item-like lists.
enum UiRowState : uint8_t {
    kUiRowNormal = 0,
    kUiRowHighlighted = 1,
    kUiRowDisabled = 2,
    kUiRowMarked = 3,
};

// Text colours of the row states (ARGB).
inline constexpr uint32_t kUiRowColourNormal = 0xFFFFFFFFu;
inline constexpr uint32_t kUiRowColourHighlighted = 0xFFF8D800u;
inline constexpr uint32_t kUiRowColourDisabled = 0xFF808080u;
inline constexpr uint32_t kUiRowColourMarked = 0xFFD0AAD8u;

// Row text parts of an item row, by mask bit.
enum UiItemRowText : uint32_t {
    kUiItemTextNumber = 1,        // right-aligned number
    kUiItemTextName = 2,          // name
    kUiItemTextRareName = 4,      // second name
    kUiItemTextFixedLabel = 8,    // fixed label
    kUiItemTextSecondNumber = 16, // right-aligned second number
};

// What an owner gives for building a list: where its touch area and scroll bar are, the
// instance its rows are placed at, its two clipping instances and its size.
struct UiCommonItemSetup {
    int32_t areaScreen = -1;
    const char* areaName = "AREA_Ins0000";
    int32_t barScreen = -1;
    const char* barImageName = "IMG_Scrollbar_00_Ins0000";
    const char* barAreaName = "AREA_Ins0001";
    const char* rowName = "COMMON_Common_Item_Ins0000";
    const char* scissorA = "SCISSOR_Ins0000";
    const char* scissorB = "SCISSOR_Ins0001";
    int32_t visibleRows = 0;
    int32_t visibleColumns = 1;
    int32_t rows = 0;
    int32_t columns = 1;
};

// Shows or hides a named instance of a screen (nothing for a null screen).
void UiSetInstanceShown(cUiFlbBase* screen, const char* name, bool shown);

// The text colour of a row state.
uint32_t UiRowStateColour(int state);
// The slot of the row of a common list that shows index n, -1 when none does (the list
// maps an index one ring out of range onto a slot; only the slot that shows n counts).
int UiListSlotOf(const cUiFlbCommonListBase* list, int n);
// Colours the named texts of the row in a slot and records its state; nothing for a slot
// without a row screen.
void UiSetListRowState(cUiFlbCommonListBase* list, int slot, uint8_t state, const char* const* names, int count);

// Builds a common list from an owner's set-up with its row screen id, cursor screen id
// and cursor instance; answers the row count.
int UiSetUpCommonList(cUiFlbCommonListBase* list, cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup,
                      int rowScreenId, int cursorScreenId, const char* cursorName);

class cUiFlbCommonItem : public cUiFlbCommonListBase {
public:
    static constexpr int kScreenId = 15;
    static constexpr int kCursorScreenId = 187;
    // A number text this long or longer is written without its unit.
    static constexpr int kUnitNumberLimit = 26;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    bool IsItemEnabled(int n) const override;
    // The list's own cursor and reset hooks reach the row states.
    void OnItemDeselect(int n) override { SetRowNormal(n); }
    void OnListReset() override { SetAllRowsNormal(); }
    void OnItemSelect(int n) override { SetRowHighlighted(n); }
    virtual void SetRowNormal(int n);
    virtual void SetAllRowsNormal();
    virtual void SetRowHighlighted(int n);
    virtual void SetRowDisabled(int n);
    virtual void SetListKind(int kind);
    virtual int GetListKind() const { return listKind_; }
    virtual void SetData(const uint8_t* data) { kindData_ = data; }
    virtual void SetCharacter(int character) { character_ = character; }

    int SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup);
    void SetRowMarked(int n);

    void SetRowItemName(int n, const char* label);
    void SetRowRareName(int n, const char* label);
    void SetRowSecondLabel(int n, const char* label);
    void SetRowNumber(int n, int value);
    void SetRowNumberWithUnit(int n, int value);
    // The value as "%d" followed by the text of message 5720 (a learning progress).
    void SetRowPercent(int n, int value);
    void ShowRowTexts(uint32_t mask);
    void HideRowTexts(uint32_t mask);
    void SetRowTextsVisible(uint32_t mask, int n, bool visible);
    void SetRowsTapPriority(uint32_t priority);

protected:
    cUiFlbBase* RowOf(int n) const;

private:

    int32_t listKind_ = -1;
    int32_t character_ = -1;
    const uint8_t* kindData_ = nullptr;
};

// The byte length of the longest start of a UTF-8 text that holds only whole characters
// and is at most `room` bytes long (a sequence cut short in the text ends it).
int UiWholeCharsPrefix(const char* text, int room);

// The number text with the unit text appended when the number is shorter than the
// limit, cut on a character boundary so that it fits a layout text.
void UiNumberWithUnit(char* out, int size, int value, const char* unit);
