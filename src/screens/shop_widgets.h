// The widgets of the touch shop: the buy list of the shop's eight entries with its detail
// panel, the sale list over the whole inventory with its detail panel, the number
// selector that picks how many to buy or sell, and the row of character faces that shows
// who can wear the offered item and whether it is better or worse than what they wear.
// The shop screen owns them, gives each its own handle and the shop number, and is called
// back (found again by its handle) for prices, notices, decisions and the number chosen.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cUiFlbCommonItem;
class cUiFlbShop;

// States of a buy entry.
enum UiBuyEntryState : uint8_t {
    kUiBuyable = 0,
    kUiBuyHeld = 1,     // an item of kind 0 that the party already holds
    kUiBuyTooDear = 2,  // its price is above the money
    kUiBuyFull = 3,     // the party holds 99
};

// Results of comparing an offered item with what a character wears.
enum UiEquipCompare : int {
    kUiEquipEqual = 0,
    kUiEquipWorn = 1,
    kUiEquipBetter = 2,
    kUiEquipWorse = 3,
};

// How the offered item compares with what character c wears (the character's stats are
// computed first: the hand rules read their flags).
int UiShopCompareEquip(int character, int item);

// The sale list's entries that show inventory positions: up to the last occupied
// position and eight more, at most every position.
int UiSaleListShown();
// The count of the sale list's rows for the inventory as it is now: one row of three per
// occupied position up to the last, eight positions more, at least six rows.
int UiSaleListRows();

class cUiFlbCommonBuyItem : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 169;
    static constexpr int kEntries = 8;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;
    // Hides the cursor screen and the widget and disables the eight taps.
    bool Hide() override;

    void Open();
    void Refresh();
    void Select(int entry);
    void SelectByPad(int entry);
    void Reopen();
    void Close();
    int EntryOfTap(int id) const;

    uint8_t shopNumber = 0;
    int32_t shopHandle = -1;
    int32_t cursorScreen = -1;
    int32_t taps[kEntries] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t press[kEntries] = {};  // 0 none, 1 selected, 2 armed for purchase
    uint8_t state[kEntries] = {};  // UiBuyEntryState
    uint8_t firstUpdate = 0;

private:
    static bool OnPad(int32_t user, int code, int index, int screen, int tapId);
    cUiFlbShop* Shop() const;
    void ClearPress();
};

class cUiFlbCommonBuyDef : public cUiFlbBase {
public:
    static constexpr int kScreenId = 170;
    void ShowEntry(int entry);
    uint8_t shopNumber = 0;
};

class cUiFlbCommonSellDef : public cUiFlbBase {
public:
    static constexpr int kScreenId = 172;
    void ShowSlot(int slot);
};

class cUiFlbCommonSellItem : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 171;
    static constexpr int kColumns = 3;
    static constexpr int kVisibleRows = 5;
    static constexpr int kFilledEntries = 18;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    // Hides the list and the widget and disables the list's taps and its pad group.
    bool Hide() override;

    void Open();
    void Reopen();
    void Close();
    void SelectSlot(int slot);
    void Deselect();
    static int FirstSellable();
    void ScrollUpToShow(int y);
    // Scrolls the list so that the slot's row is in the window: the top row when it lay
    // above, the last when it lay below.
    void ScrollToShow(int slot);
    // Fills sale entry i from the inventory.
    void FillEntry(int i);
    cUiFlbCommonItem* List() const;

    int32_t shopHandle = -1;
    uint8_t shopNumber = 0;
    int32_t listHandle = -1;
    int32_t rows = 0;
    int32_t filledRow = 0;

private:
    static void OnSelect(int code, int item, int rowHandle, int32_t user);
    static bool OnPad(int32_t user, int code, int index, int screen, int tapId);
    cUiFlbShop* Shop() const;
};

class cUiFlbCommonNumselect : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 152;
    static constexpr int kHoldFrames = 20;
    static constexpr int kRepeatFrames = 6;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    // Hides the widget and disables the four taps.
    bool Hide() override;

    void Create();
    void Open(int entry);
    // 0 one more, 1 one less.
    void Step(int direction);
    void Refresh();
    void Destroy();

    int32_t shopHandle = -1;
    uint8_t shopNumber = 0;
    int32_t mode = 0;  // 0 buy, 1 sell
    int32_t count = 1;
    int32_t entry = 0;  // buy: shop entry 0-7; sell: inventory slot
    int32_t arrowEffects[2] = {-1, -1};
    int32_t buttonEffects[2] = {-1, -1};
    int32_t incrementTap = -1, decrementTap = -1, cancelTap = -1, confirmTap = -1;
    int32_t holdCounter = 0;
    int32_t heldArrow = -1;
    int32_t repeatCounter = 0;
    int32_t unitPrice = 0;

private:
    cUiFlbShop* Shop() const;
    int ItemOfEntry() const;
    void SetConfirmSounds();
    void SetTapsEnabled(bool on);
};

class cUiFlbCommonCharaList : public cUiFlbBase {
public:
    static constexpr int kScreenId = 168;
    static constexpr int kPositions = 14;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void UnloadLayout() override;

    void CreateArrows();
    void CreateFaces();
    void HideAll();
    void ShowEntry(int entry);
    // The position that shows character c, -1 when none does.
    int PositionOf(int character) const;

    uint8_t shopNumber = 0;
    int32_t faces[kPositions];
    int32_t arrows[kPositions];
    int32_t characters[kPositions];

private:
    void ShowResult(int position, int result, bool accessory);
};
