// Two further lists on the common list: the equipment candidates of the equipment menu,
// with a finger cursor beside the row cursor, and the event album with an entry number,
// a title, a face picture and a "new" badge per row.
#pragma once

#include <cstdint>

#include "screens/common_item.h"
#include "ui/common_list.h"

class cBaseTexture;
class cPng;

// Row text parts of an equipment row, by mask bit.
enum UiEquRowText : uint32_t {
    kUiEquTextName = 1,
    kUiEquTextCount = 2,
    kUiEquTextFixedLabel = 4,  // stands in place of name and count
};

class cUiFlbCommonEqu : public cUiFlbCommonListBase {
public:
    static constexpr int kScreenId = 44;
    static constexpr int kCursorScreenId = 185;
    static constexpr int kFingerScreenId = 216;

    bool IsItemEnabled(int) const override { return true; }
    void ShowCursor() override;
    void HideCursor() override;
    void OnItemDeselect(int n) override { SetRowNormal(n); }
    void OnListReset() override { SetAllRowsNormal(); }
    void OnItemSelect(int n) override { SetRowHighlighted(n); }
    // Events 0 and 1 move the finger to the row cursor's place, event 2 shows it.
    void OnCursorPlaced(int event, int x, int y) override;
    virtual void SetRowNormal(int n);
    virtual void SetAllRowsNormal();
    virtual void SetRowHighlighted(int n);
    virtual void SetRowDisabled(int n);

    int SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup);
    void ShowRowTexts(uint32_t mask);
    void HideRowTexts(uint32_t mask);
    // Kind 0 shows name and count; 1 and 2 a fixed label in their place.
    void SetRowKind(int n, int kind);
    // With the pad as input and the item list not the current pad group: the row cursor
    // goes and the list is unlocked.
    void ResumeForPad();

    int32_t fingerHandle = -1;

private:
    void SetState(int n, uint8_t state);

    UiScreenCache<cUiFlbBase> finger_;
};

class cUiFlbCommonEventAlbum : public cUiFlbCommonListBase {
public:
    static constexpr int kScreenId = 51;
    static constexpr int kCursorScreenId = 198;
    static constexpr int kBadgeIcon = 44;

    ~cUiFlbCommonEventAlbum() override;
    void OnItemDeselect(int n) override { SetRowNormal(n); }
    void OnListReset() override { SetAllRowsNormal(); }
    void OnItemSelect(int n) override { SetRowHighlighted(n); }
    virtual void SetRowNormal(int n);
    virtual void SetAllRowsNormal();
    virtual void SetRowHighlighted(int n);
    // Album rows are never greyed.
    virtual void SetRowDisabled(int) {}

    int SetUpList(cUiFlbBase* parent, int listHandle, const UiCommonItemSetup& setup);
    void SetRow(int n, int number, const char* titleLabel, cBaseTexture* face, bool isNew);
    void SetRowLocked(int n, int number);
    void SetRowNew(int n, bool on);
    const cPng* Badge() const { return badge_; }

private:
    cUiFlbBase* RowOf(int n) const { return RowScreen(UiListSlotOf(this, n)); }
    void SetNumber(cUiFlbBase* row, int number);

    cPng* badge_ = nullptr;  // loaded on the first set-up, owned
};
