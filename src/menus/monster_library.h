// The touch monster library (menu id 21): two lists of monsters as picture grids under
// two tabs, the completion percentage, and a detail page for every defeated monster.
// It leaves to the main menu by the back button from the tabs, or the menus altogether
// when the game's countdown timer 0 runs out.
#pragma once

#include <cstdint>

#include "menus/menu_base.h"
#include "menus/monster_detail.h"
#include "menus/monster_grid.h"

class MenuGameData;

extern "C" {
// Key group 1 (the tab keys): a focus on a tab switches to its list; never consumed.
bool MenuMonsterLibraryTabKeys(int32_t user, int code, int index, int screen, int tapId);
// Key group 7 (back): while the grid's cursor is current, back returns it to the tabs.
bool MenuMonsterLibraryKeyBack(int32_t user, int code, int index, int screen, int tapId);
}

class cMonsterLibraryMenu : public cGradation, public cBackButton {
public:
    enum State : int32_t { kStart = 0, kGrid = 1, kDetail = 2 };

    cMonsterLibraryMenu();
    ~cMonsterLibraryMenu() override;

    // One frame: 0x01000000 while running, the next request word when finished.
    uint32_t Step(uint8_t* parameters);

    // defeated x 100 / total, 1 when that is 0 but something was defeated, at most 100.
    static int CompletionPercent(int defeated, int total);

    void Init();
    void ShowList(int list);
    void UpdateScrollBar();
    void EnterList(int scrollToTop);
    void LeaveList();
    void BuildKeyGroups();
    void ListStep();
    void DetailStep();
    void Cleanup();
    // A tab chosen by tap or key: its list, the cursors of the key groups on it.
    void ChooseTab(int list);

    MenuGameData* data = nullptr;
    int32_t menuState = kStart;
    int32_t nextState = kStart;
    int32_t root = -1;
    int32_t background = -1;
    int32_t tabTaps[2] = {-1, -1};
    cMonsterList grid;
    cMonsterDetail detail;
    float scrollBarRatio = 1.0f;
    int32_t defeated = 0;
    int32_t total = 0;
    int32_t percent = 0;
    uint32_t keyFlags = 0;  // the held keys of this frame, without the directions
    uint8_t initialised = 0;
    uint8_t timerExit = 0;
};
