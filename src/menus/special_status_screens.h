// The screens of the special (abilities) and status menus: the abilities screen with its
// six command buttons, ability list, two character selections and information panel; the
// two-page status screen with the arrows and the command-setting button; and the
// command-setting screen, three command slots over a grid of fifteen commands.
#pragma once

#include <cstdint>

#include "screens/field_menu_screens.h"
#include "ui/tap_screen.h"

class cBaseTexture;
class cUiFlbCommonCharaInfoSpecial;
class cUiFlbCommonCharaSelect;
class cUiFlbCommonItem;
class cUiFlbCommonParameter;
class cUiFlbCommonStatus;

class cUiFlbFieldMenuSpecial : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 95;
    static constexpr int kTaps = 11;
    static constexpr int kListGroup = 0;
    static constexpr int kButtonGroup = 1;

    using cTapListener = UiFieldMenuTapListener;

    void Init(int ownHandle);
    void SetUpList(int visibleRows, int visibleColumns, int rows, int columns);
    void HideOffPictures();
    void ShowOffPictures();
    // Button 1-6: a set flag hides its off picture, a cleared one shows it.
    void SetButtonOff(int button, bool flag);
    // Command button 4-6 shown or hidden, with its pad entry.
    void SetCommandButton(int button, bool visible);
    void SetCommandLabel(int button, const char* label);
    // Shows the active picture of button 1-6 alone (a hidden command button shows none).
    void SelectButton(int button);
    void EnableButton(int index);
    void DisableButton(int index);
    bool IsTapEnabled(int index) const;
    void SetArrowGroupsEnabled(bool on);
    virtual void Release();

    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    int TapId(int index) const { return index >= 0 && index < kTaps ? taps_[index] : -1; }
    cUiFlbCommonItem* List() const { return list_; }
    cUiFlbCommonCharaSelect* CharaSelect(int which) const { return which == 0 || which == 1 ? selections_[which] : nullptr; }
    cUiFlbCommonCharaInfoSpecial* CharaInfo() const { return info_; }
    bool CommandVisible(int button) const { return button >= 4 && button <= 6 && visible_[button - 4] != 0; }

    cTapListener* listener = nullptr;  // not owned

private:
    int IndexOf(int id) const { return UiFieldMenuTapIndex(taps_, kTaps, id); }
    int EffectOf(int index) const;
    static bool OnListGroup(int32_t user, int code, int index, int screen, int tapId);
    static bool OnSelectionGroup(int32_t user, int code, int index, int screen, int tapId);

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t listHandle_ = -1;
    int32_t selectionHandles_[2] = {-1, -1};
    int32_t infoHandle_ = -1;
    int32_t taps_[kTaps] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t arrowEffects_[2] = {-1, -1};
    int32_t backEffect_ = -1;
    uint8_t visible_[3] = {1, 1, 1};
    cUiFlbCommonItem* list_ = nullptr;
    cUiFlbCommonCharaSelect* selections_[2] = {nullptr, nullptr};
    cUiFlbCommonCharaInfoSpecial* info_ = nullptr;
};

class cUiFlbFieldMenuStatus : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 97;
    static constexpr int kTaps = 4;
    static constexpr int kCommandTap = 3;

    using cTapListener = UiFieldMenuTapListener;

    // statusHolder: the screen that holds the status panel.
    void Init(int ownHandle, int statusHolder);
    void SetUpGroups();
    void DisableTap(int index);
    void DisableAllTaps();
    void EnableTap(int index);
    void EnableAllTaps();
    void DisableArrows();
    void HideEffects();
    bool IsTapEnabled(int index) const;
    void ShowFirstPage();
    void ShowSecondPage();
    void SetFace(int screenHandle, cBaseTexture* picture);
    virtual void Release();

    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;
    void OnTapExtra(int id) override;
    void OnTapCancel(int id) override;

    int TapId(int index) const { return index >= 0 && index < kTaps ? taps_[index] : -1; }
    cUiFlbCommonStatus* StatusPanel() const { return status_; }
    cUiFlbCommonParameter* ParameterPanel() const { return parameter_; }
    int CommandEffect() const { return commandEffect_; }

    cTapListener* listener = nullptr;  // not owned

private:
    int IndexOf(int id) const { return UiFieldMenuTapIndex(taps_, kTaps, id); }

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t arrowEffects_[2] = {-1, -1};
    int32_t statusHandle_ = -1;
    int32_t parameterHandle_ = -1;
    int32_t commandEffect_ = -1;
    int32_t taps_[kTaps] = {-1, -1, -1, -1};
    cUiFlbCommonStatus* status_ = nullptr;
    cUiFlbCommonParameter* parameter_ = nullptr;
};

class cUiFlbFieldMenuStatusZire : public cUiFlbTapBase {
public:
    static constexpr int kScreenId = 98;
    static constexpr int kSlots = 3;
    static constexpr int kPositions = 15;
    static constexpr int kEmptyPosition = 14;  // empties the slot
    static constexpr uint8_t kNoCommand = 0xFF;
    static constexpr uint8_t kHiddenCommand = 18;  // never shown as a slot
    // The screen's character: the one who takes over the others' commands.
    static constexpr int kCharacter = 12;

    void Init(int ownHandle);
    void AddCommand(int position, int command);
    void BuildGridGroup();
    // The character's command bytes without 18, at most four; answers their count.
    static int GetCommands(uint8_t out[4]);
    static int CommandOfPosition(int position);
    static const char* PictureOfPosition(int position);
    static const char* LabelOfPosition(int position);
    void SelectSlot(int slot);
    void ShowSlotCursor(int slot);
    void SelectPosition(int position);
    void HideAllEffects();
    // Destroys the screen itself: its handle is gone afterwards.
    virtual void Release();

    void Update() override;
    void OnTapDown(int id) override;
    void OnTapDecide(int id) override;

    int SlotTap(int slot) const { return slot >= 0 && slot < kSlots ? slotTaps_[slot] : -1; }
    int GridTap(int position) const { return position >= 0 && position < kPositions ? gridTaps_[position] : -1; }
    int BackTap() const { return backTap_; }
    int SlotCursor() const { return slotCursor_; }
    int GridCursor() const { return gridCursor_; }
    int CurrentSlot() const { return currentSlot_; }
    int CurrentPosition() const { return currentPosition_; }
    int CursorMode() const { return cursorMode_; }

    uint8_t closeRequested = 0;  // read and cleared by the driver
    uint8_t commandChosen = 0;

private:
    int SlotOf(int id) const;
    int PositionOf(int id) const;
    void AnchorSlotCursor(int slot);
    void ReturnToSlots();
    // Group 1 made current with its cursor on the current grid position.
    void SelectGridGroup();

    int32_t own_ = -1;
    int32_t background_ = -1;
    int32_t backTap_ = -1;
    int32_t slotEffects_[kSlots] = {-1, -1, -1};
    int32_t gridEffects_[kPositions] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t slotTaps_[kSlots] = {-1, -1, -1};
    int32_t gridTaps_[kPositions] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t gridCommands_[kPositions] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    int32_t slotCursor_ = -1;
    int32_t gridCursor_ = -1;
    int32_t currentSlot_ = 0;
    int32_t currentPosition_ = 0;
    int32_t cursorMode_ = 0;
};
