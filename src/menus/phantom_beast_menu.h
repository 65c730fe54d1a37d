// The phantom beast menu (menu id 26): one party member at a time is given a phantom
// beast, or has it taken away, from a scrolling list of an "unequip" row and 30 beast
// rows; a beast held by another character is moved only after a confirmation. The
// character changes with arrows, shoulder keys or a flick of the character panel.
#pragma once

#include <cstdint>

#include "menus/character_panel.h"
#include "menus/menu_base.h"
#include "ui/list_screen.h"
#include "ui/tap_screen.h"

class MenuGameData;
class cBaseTexture;

// The order position a beast row shows (row 1-30 as r = row - 1): position 26 takes
// the place of position 22 once its beast is owned; 255 for anything else.
int MenuPhantomBeastRowPosition(int r);

extern "C" {
bool MenuPhantomBeastRowKeys(int32_t user, int code, int index, int screen, int tapId);
void MenuPhantomBeastListMoving(bool atRest, int32_t user);
}

class cPhantomBeastItem {
public:
    enum Kind : int32_t { kUnequip = 1, kOwned = 2, kNotOwned = 3 };

    cPhantomBeastItem() = default;
    cPhantomBeastItem(const cPhantomBeastItem&) = delete;
    cPhantomBeastItem& operator=(const cPhantomBeastItem&) = delete;
    virtual ~cPhantomBeastItem();

    // Row i's kind and texts (the row screen when the UI allows one).
    void Create(int root, int row);
    void ShowIcons();
    void Release();
    const char* LabelInstance() const;

    int32_t row = 0;
    int32_t kind = kUnequip;
    int32_t position = 255;  // order position, 255 for the unequip row
    int32_t beast = 255;
    int32_t handle = -1;
    int32_t tap = -1;
    void* screenObject = nullptr;
    cBaseTexture* crystal = nullptr;
    cBaseTexture* star = nullptr;
};

class cPhantomBeastMenu : public cGradation, public cBackButton, public cUiFlbFlickControl::cEvent {
public:
    static constexpr int kRows = 31;
    enum State : int32_t { kStart = 0, kList = 1, kConfirm = 2 };

    // The list of rows: its touch scrolling without a layout of its own.
    class cUiList : public cUiFlbListBase {
    public:
        void Update() override;
    };

    cPhantomBeastMenu();
    ~cPhantomBeastMenu() override;

    uint32_t Step(uint8_t* parameters);

    void Init();
    void ListStep();
    void ConfirmStep();
    // The first press on a row selects it; a press on the selected row arms the decide.
    void PressRow(int row);
    void SelectRow(int row);
    void Decide();
    void Equip(int beast);
    // The first character 0-13 holding the beast, 255 none.
    int FindHolder(int beast) const;
    void ChangeCharacter(int direction);
    void ConfirmYes();
    void CloseConfirm();
    void Highlight(int row);
    void ShowDetail();
    void ShowSummonPicture(int position, bool owned);
    void ShowFace();
    void ShowHolderFaces();
    void ShowStars();
    void ShowList();
    void HideList();
    void ShowChangePanel();
    void HideChangePanel();
    void FillChangeText();
    void RefreshStatus();
    void KeepSelectionVisible();
    void Cleanup();

    void OnFlickPage(int direction) override;
    bool OnFlickSettle(int direction) override;
    void OnFlickBegin() override;
    void OnFlickEnd() override;

    MenuGameData* data = nullptr;
    int32_t menuState = kList;
    int32_t nextState = kList;
    uint8_t pressedSelected = 0;
    int32_t partyPosition = 0;
    int32_t character = 0;
    int32_t selectedPosition = 255;
    int32_t selectedRow = 0;
    int32_t holder = 255;
    int32_t root = -1, background = -1, changePanel = -1, statusPanel = -1, characterPanel = -1;
    int32_t listCursor = -1, panelCursor = -1, arrows[2] = {-1, -1}, highlight = -1, buttons[2] = {-1, -1};
    int32_t previousTap = -1, nextTap = -1, yesTap = -1, noTap = -1;
    cPhantomBeastItem* items = nullptr;
    cUiList list;
    uint8_t listMoving = 0;
    cCommonMenu common;
    cBaseTexture* face = nullptr;
    cBaseTexture* smallFaces[14] = {};
    uint32_t keyFlags = 0;  // the held keys of this frame, without the directions
    uint8_t initialised = 0;
    uint8_t timerExit = 0;
};
