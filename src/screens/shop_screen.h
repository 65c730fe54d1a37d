// cUiFlbShop: the touch shop, one screen with a Buy tab and a Sell tab. It owns the shop
// widgets (buy list and detail, the character row, sale list and detail, one number
// selector per tab), runs the notice line at the top and makes the purchase or the sale
// on the game state. The shop hooks create it, give it the shop number and the shop
// menu's record, poll its close request and destroy it after Release.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

class cUiFlbCommonBuyDef;
class cUiFlbCommonBuyItem;
class cUiFlbCommonCharaList;
class cUiFlbCommonNumselect;
class cUiFlbCommonSellDef;
class cUiFlbCommonSellItem;
class cShopMenu;

// Notice codes of the shop's notice line.
enum UiShopNotice : int {
    kUiShopWelcome = 0,
    kUiShopHowMany = 1,
    kUiShopThanks = 2,
    kUiShopNoMoney = 3,
    kUiShopCannotCarry = 4,
    kUiShopOnlyOne = 5,
    kUiShopSellWhat = 6,
    kUiShopSellHowMany = 7,
};

// True while a number selector of the shop is open.
extern bool UiShopNumberEntry;

// Where the shop finds the title table of the shop menu's record (entries 12 bytes apart,
// the first 16-bit word of each a message id; null when the record has none). The menus
// give it at start-up (RegisterMenuHooks).
void UiShopSetTitleTableSource(const uint8_t* (*titles)(const cShopMenu* record));

class cUiFlbShop : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 151;
    static constexpr int kNoticeFrames = 120;
    // Message ids of the notices by code.
    static constexpr int kNoticeMessages[8] = {150, 151, 154, 156, 155, 152, 274, 153};

    cUiFlbShop();
    ~cUiFlbShop() override;

    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void Update() override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    void Init();
    void SetShopRecord(const cShopMenu* record);
    virtual void Release();

    // For the widgets.
    void ShowNotice(int code);
    void SetNoticeTimer(int code, int frames);
    void Decide(int entry);
    void NumberResult(bool confirm, int count);
    static int BuyPrice(int shop, int basePrice);
    static int SellPrice(int basePrice) { return basePrice / 2; }
    static int CountWorn(int item);
    void RefreshBuyDetail();
    void RefreshCharaList();
    cUiFlbCommonSellDef* SellDetail() const;

    void ShowTab(int tab);
    void HideTab(int tab);

    int32_t backTap = -1, buyTap = -1, sellTap = -1;
    int32_t background = -1, backEffect = -1;
    int32_t charaListHandle = -1, buyDefHandle = -1, buyItemHandle = -1;
    int32_t sellDefHandle = -1, sellItemHandle = -1;
    int32_t numselectHandles[2] = {-1, -1};
    int32_t selected = 0;
    int32_t buySelection = 0, sellSelection = 0;
    uint32_t shopNumber = 0;
    int32_t closeRequest = 0;
    int32_t listReleased = 0;
    int32_t noticeSuppress = 0;
    int32_t firstUpdate = -1;
    int32_t numberMode = 0;
    int32_t savedGroup[2] = {-1, -1};
    int32_t savedCursor[2] = {-1, -1};
    const cShopMenu* shopRecord = nullptr;
    int32_t mode = 1;  // 0 Buy, 1 Sell
    uint8_t noticeRunning = 0;
    int32_t noticeFrames = 0;
    int32_t noticeDelay = 0;
    int32_t noticePending = 0;
    int32_t shownNotice = -1;  // the code on the notice line, -1 none yet

    cUiFlbCommonCharaList* CharaList() const;
    cUiFlbCommonBuyDef* BuyDetail() const;
    cUiFlbCommonBuyItem* BuyList() const;
    cUiFlbCommonSellItem* SellList() const;
    cUiFlbCommonNumselect* NumberSelector(int tab) const;

private:
    void CreateBuyWidgets();
    void SwitchTab(int tab);
    void SetTabButtonsEnabled(bool on);
    void ReturnPadFocus();
    // False when the goods would not fit: nothing is bought and no money taken.
    bool Buy(int count);
    void Sell(int count);
    // The sub-screens of a tab (Buy: detail, list, character row; Sell: detail, list).
    int TabScreens(int tab, int32_t out[3]) const;
};
