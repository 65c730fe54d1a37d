// The item screen of the item menu (and, reduced, of the colosseum's item choice): the
// item list, the item information panel, the two character selections, the Use and Rare
// tabs and the Sort button. Taps reach the item menu by index; the pad reaches the list,
// the tabs and the back slot through fixed tap groups.
#pragma once

#include <cstdint>

#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "screens/field_menu_screens.h"
#include "ui/tap_screen.h"

class cTapGroupFinger;

class cUiFlbFieldMenuItem : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 94;
    static constexpr int kTaps = 6;
    static constexpr int kUseTab = 1;
    static constexpr int kSortIndex = 2;
    static constexpr int kRareTab = 3;
    static constexpr int kSortFlashFrames = 15;
    static constexpr int kListGroup = 0;
    static constexpr int kTabGroup = 1;
    static constexpr int kTabSwitchGroup = 2;

    class cTapListener {
    public:
        virtual ~cTapListener() = default;
        virtual void OnTapDown(int) {}
        virtual void OnTapUp(int) {}
        virtual void OnTapDecide(int /*tapId*/, int /*index*/) {}
        virtual void OnTapExtra(int) {}
        virtual void OnTapCancel(int) {}
    };

    // Simple: the colosseum's item choice, without tabs, Sort and character selections.
    void Init(int ownHandle, bool simple);
    void SetUpList(int visibleRows, int visibleColumns, int rows, int columns);
    // Button 1-3; a set flag takes the button's off picture away.
    void SetButtonOff(int button, bool flag);
    void SetTabEnabled(int index, bool on);
    void SelectTab(int tab);
    void DisableAllTaps();
    void ShowScrollBar();
    void HideScrollBar();
    bool IsTapEnabled(int index) const;
    virtual void Release();

    void UnloadLayout() override;
    void Update() override;
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    cUiFlbCommonItem* ItemList() const { return list_; }
    cUiFlbCommonItemInfo* ItemInfo() const { return info_; }
    // 0 the left selection (A), 1 the right one (B).
    cUiFlbCommonCharaSelect* CharaSelect(int which) const {
        return which == 0 || which == 1 ? selections_[which] : nullptr;
    }
    int TapId(int index) const { return index >= 0 && index < kTaps ? taps_[index] : -1; }
    int ActiveTab() const { return activeTab_; }
    int SortFlash() const { return sortFlash_; }
    bool Simple() const { return simple_; }

    cTapListener* listener = nullptr;  // not owned

private:
    // The back slot (index 0) has no tap.
    int IndexOf(int id) const { return UiFieldMenuTapIndex(taps_, kTaps, id); }
    void SetScrollBarIncluded(bool on);
    void SetUpSelection(int which, int handle, uint32_t fingerPriority, int group);
    static bool OnListGroup(int32_t user, int code, int index, int screen, int tapId);
    static bool OnTabGroup(int32_t user, int code, int index, int screen, int tapId);
    static bool OnTabSwitch(int32_t user, int code, int index, int screen, int tapId);
    static bool OnBack(int32_t user, int code, int index, int screen, int tapId);

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t listHandle_ = -1;
    int32_t infoHandle_ = -1;
    int32_t selectionHandles_[2] = {-1, -1};
    int32_t backTap_ = 0;  // never registered: the B entry works through its callback
    int32_t taps_[kTaps] = {-1, -1, -1, -1, -1, -1};
    int32_t sortEffect_ = -1;
    int32_t activeTab_ = 0;
    bool simple_ = false;
    cUiFlbCommonItem* list_ = nullptr;
    cUiFlbCommonItemInfo* info_ = nullptr;
    cUiFlbCommonCharaSelect* selections_[2] = {nullptr, nullptr};
    cTapGroupFinger* tabGroup_ = nullptr;
    int32_t sortFlash_ = 0;
};
