// Tap groups and the pad cursor: every tap of the touch screens can also be reached with
// the keyboard or a controller. A tap group is an ordered set of taps (screen handle and
// tap id) with a cursor; the direction buttons move the cursor between the group's taps,
// the decide button decides the tap under it, and the UI manager shows the same focus
// and decide effects as for a touch. The controller, one per process, keeps the groups
// in numbered slots, one of them current, and updates them once a host frame after the
// touch dispatch. Main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "store/buttons.h"
#include "ui/ui_flb_base.h"

class cUiFlbBase;

struct UiTapGroupEntry {
    int32_t screen = -1;
    int32_t tapId = -1;
    uint8_t enabled = 1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

inline constexpr int32_t kUiGroupNoSound = 0xFFFFFF;

// The step masks of a pad group over one line of taps (the previous and next masks of
// SetButtonMasks): up or left steps back, down or right steps on, so the line answers
// the arrows whichever way its layout lays it out.
inline constexpr uint32_t kUiLineStepBack = kButtonUp | kButtonLeft;
inline constexpr uint32_t kUiLineStepOn = kButtonDown | kButtonRight;

// The decide mask of a tab switch: a passive one-column table over two tabs that the
// third and fourth face buttons step back and on. Its decide buttons are those two, which
// always step it, so it never decides: a passive group is updated ahead of the groups in
// later slots, and with confirm as its decide button it would take the confirm from the
// group that holds the cursor.
inline constexpr uint32_t kUiTabSwitchDecideMask = kButtonThird | kButtonFourth;

// The input devices' slot whose button is the game's cancel: controller B (slot 1), or
// controller A (slot 0) under the confirm style that swaps the two. A screen that asks the
// devices for back directly takes this slot, so the confirm button never backs out.
inline int UiCancelInputSlot() { return AppGetConfirmStyle() == 1 ? 0 : 1; }

class cTapGroupCtrl {
public:
    // Answers true when it handled the event itself. Codes: 0 focus, 1 unfocus, 2 decide.
    using Callback = bool (*)(int32_t user, int code, int index, int screen, int tapId);

    class cTapGroup {
    public:
        cTapGroup() = default;
        cTapGroup(const cTapGroup&) = delete;
        cTapGroup& operator=(const cTapGroup&) = delete;
        virtual ~cTapGroup() = default;

        virtual bool Update() = 0;
        // No duplicate (screen, tap id): the count is answered unchanged.
        virtual int AddEntry(int screen, int tapId, int offsetX = 0, int offsetY = 0);
        virtual int AddEntries(const int32_t (*pairs)[2], int n);
        virtual int RemoveEntry(int screen, int tapId);
        virtual void ClearEntries() { entries.clear(); }
        virtual void Activate(int cursor);
        virtual void Deactivate();
        virtual int IsPassive() const { return passive; }
        virtual void SetPassive(int value) { passive = value; }
        virtual bool IsEntryEnabled(int index) const;
        virtual bool FindEntry(int screen, int tapId) const;
        virtual void SetEntryEnabled(int index, bool enabled);
        virtual void SetEntryEnabledByKey(int screen, int tapId, bool enabled);
        virtual bool IsEnabled() const { return enabled != 0; }
        virtual void SetEnabled(bool value) { enabled = value ? 1 : 0; }
        virtual void Focus(int index, int screen, int tapId);
        virtual void Unfocus(int index, int screen, int tapId);
        virtual void Decide(int index, int screen, int tapId);
        virtual int GetCursor() const { return cursor; }
        virtual void SetCursor(int index) { cursor = index; }
        virtual void Refresh(int, bool) {}
        virtual void SetShowCursor(bool value) { showCursor = value ? 1 : 0; }
        virtual bool GetShowCursor() const { return showCursor != 0; }
        virtual void SetSounds(int32_t focus, int32_t decide) {
            focusSound = focus;
            decideSound = decide;
        }
        virtual void SetReady() { ready = 1; }
        virtual int GetEntryCount() const { return static_cast<int>(entries.size()); }
        virtual int CountEnabledEntries() const;
        virtual bool IsConsumed() const { return consumed != 0; }
        virtual void SetConsumed(bool value) { consumed = value ? 1 : 0; }
        virtual bool IsEntrySelectable(int index) const;

        bool Inside(int index) const { return index >= 0 && index < static_cast<int>(entries.size()); }

        int32_t passive = 0;
        int32_t cursor = -1;
        uint8_t ready = 0;
        uint8_t enabled = 1;
        uint8_t active = 0;
        uint8_t showCursor = 0;
        uint8_t consumed = 0;
        Callback callback = nullptr;
        int32_t callbackUser = 0;
        int32_t focusSound = kUiGroupNoSound;
        int32_t decideSound = kUiGroupNoSound;
        std::vector<UiTapGroupEntry> entries;
    };

    cTapGroupCtrl() { groups_.reserve(24); }
    cTapGroupCtrl(const cTapGroupCtrl&) = delete;
    cTapGroupCtrl& operator=(const cTapGroupCtrl&) = delete;
    virtual ~cTapGroupCtrl();

    // Slot -1: every group.
    virtual void SetEntryEnabled(int slot, int index, bool enabled);
    virtual void SetEntryEnabledByKey(int slot, int screen, int tapId, bool enabled);

    // The controller owns the group from here on.
    bool SetGroup(int slot, cTapGroup* group);
    void DeleteGroup(int slot);
    void DeleteAllGroups();
    void SelectGroup(int slot, int cursor);
    int GetCurrentGroup() const { return current_; }
    void SetCurrentGroup(int slot) { current_ = slot; }
    void PushGroups();
    void PopGroups();
    void Update();
    void UpdateGroup(int slot);
    cTapGroup* Group(int slot) const;
    int SlotCount() const { return static_cast<int>(groups_.size()); }

    bool IsGroupEnabled(int slot) const;
    void SetGroupEnabled(int slot, bool enabled);
    int GetGroupCursor(int slot) const;
    void SetGroupCursor(int slot, int cursor);
    void SetGroupShowCursor(int slot, bool show);
    bool GetGroupShowCursor(int slot) const;
    void SetGroupSounds(int slot, int32_t focus, int32_t decide);
    void SetGroupReady(int slot);
    int CountEnabledEntries(int slot) const;
    bool FindGroupEntry(int slot, int screen, int tapId) const;
    void RefreshGroup(int slot, int cursor, bool activate);
    int FirstEnabledEntry(int slot) const;

private:
    // Groups replaced or deleted while the groups update are freed after the pass: the
    // update that removed them may still be running.
    void Discard(cTapGroup* group);

    int current_ = -1;
    std::vector<cTapGroup*> groups_;
    std::vector<std::pair<int, std::vector<cTapGroup*>>> saved_;
    int updating_ = 0;
    std::vector<cTapGroup*> discarded_;
};

// A grid of taps moved by the direction buttons.
class cTapGroupTable : public cTapGroupCtrl::cTapGroup {
public:
    // Orientation not 0: row-major (up and down move by a row); 0: column-major.
    cTapGroupTable(int columns, int orientation);
    bool Update() override;
    virtual void SetButtonMasks(uint32_t previousRow, uint32_t nextRow, uint32_t previous, uint32_t next);
    virtual void SetDecideMask(uint32_t mask) { decideMask = mask; }
    // Moves by delta (by rows: wrapping within the column); count -1: the entry count.
    virtual void MoveCursor(int delta, bool byRows, int count);

    int32_t columns;
    int32_t orientation;
    uint32_t decideMask = 0x1;
    uint32_t previousRowMask, nextRowMask, previousMask, nextMask;
    uint8_t moved = 0;

protected:
    // The entry that shows the cursor's position (the same index in a plain table).
    virtual int EntryOf(int position) const { return position; }
    // Between a move and the focus of the new position.
    virtual void AfterMove() {}
    // Runs the direction and decide input over `count` positions; true when it ends the
    // update early (not ready yet).
    bool StepInput(int count);
    // Moves until the cursor is selectable; after a full turn without one the cursor is
    // put back and false answered.
    bool MoveToSelectable(int delta, bool byRows, int count);
};

// A table with a finger-cursor screen that points at the current tap.
class cTapGroupFinger : public cTapGroupTable {
public:
    cTapGroupFinger(int columns, int orientation) : cTapGroupTable(columns, orientation) {}
    ~cTapGroupFinger() override;
    bool Update() override;
    void Activate(int cursor) override;
    void Deactivate() override;
    void SetShowCursor(bool value) override;
    // The finger is a screen of row 216 under the parent, anchored at the instance.
    virtual void AttachFinger(int parent, const char* instance, uint32_t priority);
    virtual void SetFingerAlpha(int alpha) { fingerAlpha = alpha; }
    virtual void DetachFinger();
    virtual void UpdateFinger(int alpha);
    cUiFlbBase* Finger() const;

    int32_t fingerScreen = -1;
    int32_t fingerAlpha = 160;
    int32_t clipLeft = -1, clipRight = -1, clipTop = -1, clipBottom = -1;
    uint8_t clipRequired = 0;
    int32_t countdown = 5;
    int32_t lastAlpha = 0;

protected:
    void HideFinger();
};

class cUiFlbCommonListBase;

// A finger table bound to a common list: the cursor counts items, each shown by the
// entry of its row screen, and moving it scrolls the list.
class cTapGroupListTable : public cTapGroupFinger {
public:
    cTapGroupListTable(int columns, int orientation) : cTapGroupFinger(columns, orientation) {}
    bool Update() override;
    void Activate(int cursor) override;
    void Deactivate() override;
    void SetEntryEnabled(int item, bool enabled) override;
    void SetEnabled(bool value) override;
    void SetCursor(int item) override;
    void Refresh(int cursor, bool activate) override;
    bool IsEntrySelectable(int item) const override;
    // One entry per row screen of the list, in row-slot order.
    virtual void BindList(cUiFlbCommonListBase* list);
    void PlaceFinger(int slot);
    // The bound list while it lives (kept by handle), else null.
    cUiFlbCommonListBase* List() const;

    int32_t boundList = -1;
    UiScreenCache<cUiFlbCommonListBase> listCache;
    int32_t itemCount = -1;
    uint8_t clipDirty = 1;
    const char* rowInstanceName = nullptr;  // set by the owner

protected:
    int EntryOf(int item) const override;
    void AfterMove() override;
    void FingerAlphaZero();
};

// One tap decided by a button, without cursor; updated whether current or not.
class cTapPassiveButton : public cTapGroupCtrl::cTapGroup {
public:
    cTapPassiveButton(int screen, int tapId, uint32_t mask);
    bool Update() override;
    bool IsConsumed() const override { return consumed != 0 || countdown > 0; }
    virtual void SetPressTime(int frames) { pressTime = frames; }
    virtual void SetTouchParamFlag(bool value) { touchParamFlag = value ? 1 : 0; }
    virtual void SetUseRepeat(bool value) { useRepeat = value ? 1 : 0; }
    virtual bool GetUseRepeat() const { return useRepeat != 0; }

    uint32_t buttonMask;
    int32_t countdown = 0;
    int32_t pressTime = 10;
    uint8_t savedSound = 0;
    uint8_t touchParamFlag = 0;
    uint8_t useRepeat = 0;
};

// The controller, or null before UiTapGroupCtrlInit.
cTapGroupCtrl* UiGetTapGroupCtrl();
cTapGroupTable* UiNewTapGroupTable(int columns, int orientation);
cTapGroupFinger* UiNewTapGroupFinger(int columns, int orientation);
cTapGroupListTable* UiNewTapGroupListTable(int columns, int orientation);
cTapPassiveButton* UiNewTapPassiveButton(int screen, int tapId, uint32_t mask);

extern "C" {
// Creates the controller (UI manager start-up); nothing when it exists.
void UiTapGroupCtrlInit();
// The controller's per-frame step when it exists (after the tap dispatch).
void UiTapGroupCtrlUpdate();
}
