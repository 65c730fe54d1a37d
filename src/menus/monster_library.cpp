/*
 * Runs a touch menu that browses two monster lists and a detail page, one frame per Step call,
 * until Step returns a word whose top byte is 0x02. The first Step builds screens, taps and key
 * groups; after that menuState picks the list or the detail page, and a change put in nextState
 * takes effect after the frame wait. Leaving is signalled by bit 15 of auxWord1, which Step tests
 * near its end before tearing the menu down. The key-group callbacks are free functions, so they
 * reach the menu through g_library, which must be set while groups exist.
 */
#include "menus/monster_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "store/buttons.h"
#include "store/controllers.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kRootRow = 100;
constexpr uint32_t kRootPriority = 0x800005;
constexpr uint32_t kBackgroundPriority = 0x800002;
constexpr uint32_t kTitleColour = 0xFF58D8E0;
constexpr const char* kTabNames[2] = {"TAP_Ins0010", "TAP_Ins0011"};
constexpr const char* kTabPictures[2] = {"IMG_Btn_024_Ac_Ins0000", "IMG_Btn_024_Ac_Ins0002"};
constexpr const char* kScrollBar = "IMG_Scrollbar_00_Ins0000";
constexpr int kSoundMove = 356;
constexpr uint32_t kRunning = 0x01000000;
constexpr uint16_t kDone = 0x8000;
constexpr uint16_t kDoneToMain = 0x8001;
constexpr int kParameterBytes = 144;

// The menu whose key-group callbacks run (one library at a time).
cMonsterLibraryMenu* g_library = nullptr;

cTapGroupCtrl* Groups() { return UiGetTapGroupCtrl(); }

// Acts on code 0 alone and does nothing while no library is registered. ChooseTab changes the
// selected groups from inside this callback, so nothing after the call may rely on the group that
// was current before it.
bool TabKeys(int32_t user, int code, int index, int screen, int tapId) {
    (void)user;
    (void)index;
    cMonsterLibraryMenu* menu = g_library;
    if (menu == nullptr || code != 0) return false;
    if (screen == menu->root && tapId == menu->tabTaps[0]) menu->ChooseTab(0);
    if (screen == menu->root && tapId == menu->tabTaps[1]) menu->ChooseTab(1);
    SndPlaySoundById(kSoundMove);
    return false;
}

bool KeyBack(int32_t user, int code, int index, int screen, int tapId) {
    (void)user;
    (void)index;
    (void)screen;
    (void)tapId;
    cMonsterLibraryMenu* menu = g_library;
    cTapGroupCtrl* groups = Groups();
    // With the tabs current this returns at once, and the cancel test in Step leaves the menu
    // instead. With the grid current, codes 0 and 2 are claimed and other codes are passed on.
    if (menu == nullptr || groups == nullptr || groups->GetCurrentGroup() != kMonsterGridKeyGroup) return false;
    if (code == 0) return true;
    if (code == 2) {
        // Back from the grid's cursor returns the cursor to the tabs first.
        SndPlaySoundById(kSoundMove);
        groups->SelectGroup(0, -1);
        menu->grid.DestroyHighlight();
        return true;
    }
    return false;
}

}  // namespace

extern "C" {
bool MenuMonsterLibraryTabKeys(int32_t user, int code, int index, int screen, int tapId) {
    return TabKeys(user, code, index, screen, tapId);
}
bool MenuMonsterLibraryKeyBack(int32_t user, int code, int index, int screen, int tapId) {
    return KeyBack(user, code, index, screen, tapId);
}
}

// The detail page keeps working on this menu's own grid. Because grid is declared before detail,
// it is constructed first and destroyed last, so the pointer given here stays valid for the detail
// page's whole life.
cMonsterLibraryMenu::cMonsterLibraryMenu() : cGradation(0) {
    UiResetAllTaps();
    grid.AllocateCells();
    detail.SetList(&grid);
}

cMonsterLibraryMenu::~cMonsterLibraryMenu() {
    // The comparison keeps a menu that is no longer the registered one from clearing another
    // menu's registration.
    if (g_library == this) g_library = nullptr;
}

int cMonsterLibraryMenu::CompletionPercent(int defeatedEntries, int totalEntries) {
    // Guards the division below. The quotient is cut, not rounded: 249 of 250 gives 99, so 100
    // appears only when nothing is left to defeat.
    if (totalEntries <= 0) return 0;
    int value = defeatedEntries * 100 / totalEntries;
    if (value == 0 && defeatedEntries > 0) value = 1;
    // A share of the entries: 0 to 100 whatever the counts (the shown number has room
    // for three digits).
    return std::clamp(value, 0, 100);
}

uint32_t cMonsterLibraryMenu::Step(uint8_t* parameters) {
    if (initialised == 0) {
        // One-time setup is done here and not in the constructor, because Init can end the menu
        // through auxWord1. g_library has to be set before Init, which creates the key groups
        // whose callbacks read it.
        previousInterrupt = cInterrupt::SetCurrent(this);
        data = MenuGameData::Get();
        // The block starts with the runner's parameter record, kept for the menu base.
        optionTree = nullptr;
        if (parameters != nullptr) std::memcpy(&optionTree, parameters, sizeof optionTree);
        g_library = this;
        Init();
        initialised = 1;
    }
    AppUpdateKeyRepeat();
    keyFlags = MenuKeyFlags();
    cTapGroupCtrl* groups = Groups();
    // In touch mode the finger cursor of group 0 stays hidden and the focus is moved off the tabs
    // to the grid. The first press among the low eight button bits switches to key mode and shows
    // that cursor again.
    if (AppIsKeyInputMode() == 0) {
        if (groups != nullptr) {
            groups->SetGroupShowCursor(0, false);
            if (groups->GetCurrentGroup() == 0) groups->SelectGroup(kMonsterGridKeyGroup, -1);
        }
        if ((AppGetButtonState()->pressed & 0xFF) != 0) {
            AppSetKeyInputMode(1);
            if (groups != nullptr) groups->SetGroupShowCursor(0, true);
        }
    }
    // kStart uses up one frame without touching the grid. That also covers a failed Init: the
    // frame it was called in runs no list code and then ends at the bit 15 test.
    switch (menuState) {
    case kStart: nextState = kGrid; break;
    case kGrid: ListStep(); break;
    case kDetail: DetailStep(); break;
    default: break;
    }
    WaitFrame(true);
    menuState = nextState;
    timerExit = MenuGameData::IsTimerExpired(0) ? 1 : 0;
    if (timerExit != 0) auxWord1 = kDone;
    if (InputDevicesGet()->IsButtonDown(UiCancelInputSlot(), true) != 0) {
        if (menuState == kDetail) {
            EnterList(0);
            // Both states are set because menuState is copied from nextState after the next
            // frame's wait; with menuState alone the detail page would come back one frame later.
            nextState = menuState = kGrid;
            SndPlaySoundById(kSoundMove);
        } else if (menuState == kGrid && groups != nullptr && groups->GetCurrentGroup() == 0) {
            auxWord1 = kDoneToMain;
        }
    }
    if ((auxWord1 & 0x8000) == 0) return kRunning;
    if (timerExit != 0) {
        FadeOutScreen(0, 16);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(false);
    Cleanup();
    StopGradation();
    cInterrupt::SetCurrent(previousInterrupt);
    if (g_library == this) g_library = nullptr;
    // Bit 15 is dropped and 0x200 set, so the top byte becomes 0x02: kDoneToMain 0x8001 gives
    // 0x0201 and a word of 0x02010000 plus auxWord0, while kDone gives 0x02000000 plus auxWord0.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

void cMonsterLibraryMenu::Init() {
    const int h = UiCreateScreen(kRootRow, -1, nullptr, kRootPriority);
    if (MenuScreenFailed(h, "monster library")) {
        // Nothing could be browsed: back to the main menu as the back key would.
        auxWord1 = kDoneToMain;
        return;
    }
    root = h >= 0 && UiGetScreen(h) != nullptr ? h : -1;
    if (cUiFlbBase* screen = UiGetScreen(root)) screen->Update();
    UiSetInstanceTextColour(root, "MES_CC_hcamp_str_table741_Ins0000", kTitleColour);
    grid.Build(root);
    detail.Init(root);
    for (int t = 0; t < 2; ++t) {
        // Failed taps are normalised to -1, the one value the rest of the menu tests for before it
        // enables, disables or removes a tap.
        const int tap = root != -1 ? UiAddTapEx(root, 0, kTabNames[t], -1, -1, -1, nullptr, 0) : -1;
        tabTaps[t] = tap >= 0 ? tap : -1;
    }
    const int b = UiCreateScreen(UiGetBackgroundScreenId(), root, "COMMON_Common_Bg_Ins0000", kBackgroundPriority);
    background = b >= 0 && UiGetScreen(b) != nullptr ? b : -1;
    SetTouchGuard(root, "SCISSOR_Ins0001");
    // A drag that starts on a tab does not switch lists.
    if (auto* screen = dynamic_cast<cUiFlbTapBase*>(UiGetScreen(root)))
        for (int tap : tabTaps)
            if (tap != -1) screen->SetTapScrollLink(tap, &grid, kUiTapWatchScroll);
    defeated = grid.CountDefeated();
    total = MenuMonsterLibraryEntryCount(1) + MenuMonsterLibraryEntryCount(0);
    percent = CompletionPercent(defeated, total);
    char text[8];
    std::snprintf(text, sizeof text, "%d", percent);
    UiSetInstanceText(root, "MES_RC_num_Ins0000", text);
    ShowList(0);
    EnterList(1);
    // EnterList leaves the grid's group selected. On the first visit the focus belongs on the
    // tabs, so group 0 is selected again, after BuildKeyGroups has created it, and the grid's
    // highlight is taken down.
    if (cTapGroupCtrl* groups = Groups()) groups->SelectGroup(0, 0);
    grid.DestroyHighlight();
}

// The list must be selected first, since the scroll bar depends on its content height. The shown
// tab's own tap is disabled so that it cannot be chosen again, and listId has to be 0 or 1 because
// the other tab is found as 1 - listId.
void cMonsterLibraryMenu::ShowList(int list) {
    grid.SelectList(list);
    for (int t = 0; t < 2; ++t) {
        if (tabTaps[t] == -1) continue;
        if (t == grid.listId)
            UiDisableTap(root, tabTaps[t]);
        else
            UiEnableTap(root, tabTaps[t]);
    }
    UiShowInstance(root, kTabPictures[grid.listId]);
    UiHideInstance(root, kTabPictures[1 - grid.listId]);
    UpdateScrollBar();
    grid.ComputeSnapTarget();
}

// The ratio turns distances in the list into distances on the bar. With an area 400 high and
// content of 1000 it is 0.4, so 250 of rows above put the bar at 100. Content shorter than the
// area would give more than 1 and is held at the bar's full height; an empty list gets 1 without
// dividing.
void cMonsterLibraryMenu::UpdateScrollBar() {
    int l = 0, t = 0, r = 0, b = 0;
    const int area = UiGetInstanceBounds(root, "AREA_Ins0001", &l, &t, &r, &b) == 0 ? b - t : 0;
    const float content = grid.ContentHeight();
    scrollBarRatio = content > 0.0f ? static_cast<float>(area) / content : 1.0f;
    if (scrollBarRatio < 0.0f) scrollBarRatio = 0.1f;
    if (scrollBarRatio > 1.0f) scrollBarRatio = 1.0f;
    UiSetInstanceScale(root, kScrollBar, 1.0f, scrollBarRatio);
    UiSetInstancePos(root, kScrollBar, 0.0f, scrollBarRatio * grid.HeightOfRows(grid.RowsAbove()));
}

// Undoes LeaveList and also serves the first entry from Init. The key groups are built anew
// because LeaveList deletes them, and their cursors can be placed only after that: on the shown
// tab, and on grid.selected, the monster whose page was open.
void cMonsterLibraryMenu::EnterList(int scrollToTop) {
    UiEnableScreenInput(root);
    UiEnableScreenInput(background);
    UiShowScreen(root);
    UiShowScreen(background);
    for (int tap : tabTaps)
        if (tap != -1) UiEnableTap(root, tap);
    grid.Reenter(scrollToTop);
    detail.Hide();
    BuildKeyGroups();
    if (cTapGroupCtrl* groups = Groups()) {
        groups->SelectGroup(0, grid.listId);
        groups->SelectGroup(kMonsterGridKeyGroup, grid.selected);
        groups->SetGroupCursor(1, grid.listId);
    }
}

// The menu keeps no pointers to these groups; LeaveList and Cleanup drop them through
// DeleteAllGroups. The tabs are entered in two groups, 1 for the switching keys and 0 for the
// finger cursor, so their cursors must be kept in step.
void cMonsterLibraryMenu::BuildKeyGroups() {
    cTapGroupCtrl* groups = Groups();
    if (groups == nullptr) return;
    cTapGroupTable* tabs = UiNewTapGroupTable(1, 1);
    for (int tap : tabTaps) tabs->AddEntry(root, tap);
    tabs->SetButtonMasks(0x04, 0x08, 0, 0);
    tabs->SetDecideMask(kUiTabSwitchDecideMask);
    tabs->SetPassive(1);
    tabs->SetCursor(0);
    tabs->callback = MenuMonsterLibraryTabKeys;
    groups->SetGroup(1, tabs);

    auto* cursor = new cTapGroupMonsterList(&grid);
    cursor->AttachFinger(-1, nullptr, 0x802001);
    groups->SetGroup(kMonsterGridKeyGroup, cursor);

    cTapPassiveButton* back = UiNewTapPassiveButton(-1, -1, 0x02);
    back->callback = MenuMonsterLibraryKeyBack;
    groups->SetGroup(7, back);

    cTapGroupFinger* finger = UiNewTapGroupFinger(2, 1);
    for (int tap : tabTaps) finger->AddEntry(root, tap);
    finger->AttachFinger(-1, nullptr, 0x802000);
    finger->SetShowCursor(true);
    finger->SetFingerAlpha(128);
    finger->SetButtonMasks(0, 0, 0x40, 0x80);
    groups->SetGroup(0, finger);
}

// The key event comes from group 1, so it is the finger group 0 whose cursor is moved to match. A
// tap in ListStep moves group 1's cursor instead.
void cMonsterLibraryMenu::ChooseTab(int list) {
    ShowList(list);
    if (cTapGroupCtrl* groups = Groups()) {
        groups->SelectGroup(0, list);
        groups->SelectGroup(kMonsterGridKeyGroup, 0);
        groups->SetGroupCursor(0, list);
    }
}

// The bar's position follows scrolling in each frame, but its ratio is left alone because it
// changes with the list, not with the scroll position. A finished tap (bit 2) is handled in
// preference to a press (bit 1).
void cMonsterLibraryMenu::ListStep() {
    grid.Update();
    UiSetInstancePos(root, kScrollBar, 0.0f, scrollBarRatio * grid.HeightOfRows(grid.RowsAbove()));
    int screen = -1, tap = -1;
    const uint32_t active = UiGetActiveTap(&screen, &tap);
    if ((active & 2) != 0) {
        if (screen == root && (tap == tabTaps[0] || tap == tabTaps[1])) {
            const int list = tap == tabTaps[0] ? 0 : 1;
            ShowList(list);
            if (cTapGroupCtrl* groups = Groups()) {
                groups->SelectGroup(0, list);
                groups->SelectGroup(kMonsterGridKeyGroup, 0);
                groups->SetGroupCursor(1, list);
            }
        } else if (grid.IsTappableCell(screen, tap)) {
            // The selection has to be stored before LeaveList, which calls detail.Load without
            // arguments; the detail page has nothing but the grid to tell it which monster to
            // show.
            grid.selected = grid.CellOfTap(screen, tap);
            WaitSoundEffects(true);
            LeaveList();
            nextState = kDetail;
        }
        UiResetAllTaps();
    } else if ((active & 1) != 0) {
        grid.PressCell(screen, tap, false);
    }
}

void cMonsterLibraryMenu::LeaveList() {
    if (cTapGroupCtrl* groups = Groups()) groups->DeleteAllGroups();
    UiHideScreen(root);
    UiHideScreen(background);
    for (int tap : tabTaps)
        if (tap != -1) UiDisableTap(root, tap);
    UiDisableScreenInput(background);
    UiDisableScreenInput(root);
    grid.DestroyHighlight();
    grid.HideAll();
    detail.Load();
}

void cMonsterLibraryMenu::DetailStep() {
    detail.Update();
    int screen = -1, tap = -1;
    const uint32_t active = UiGetActiveTap(&screen, &tap);
    if ((active & 2) != 0) {
        WaitSoundEffects(true);
        detail.HandleTap(screen, tap);
        UiResetAllTaps();
    } else if ((active & 1) != 0) {
        detail.StopOnPress(screen, tap);
    } else if (detail.plateEvent == 1) {
        detail.plateEvent = 0;
        WaitSoundEffects(true);
        detail.HandleTap(detail.root, detail.flickDirection == 1 ? detail.previousMonsterTap : detail.nextMonsterTap);
        UiResetAllTaps();
    }
}

// Taps are removed while their screen still exists, and the handles go back to -1 so that nothing
// refers to destroyed screens.
void cMonsterLibraryMenu::Cleanup() {
    if (cTapGroupCtrl* groups = Groups()) groups->DeleteAllGroups();
    grid.Release();
    for (int& tap : tabTaps) {
        if (tap != -1) UiRemoveTap(root, tap);
        tap = -1;
    }
    RemoveTouchGuard();
    if (background != -1) UiDestroyScreen(background);
    if (root != -1) UiDestroyScreen(root);
    background = root = -1;
}

uint32_t MenuRunMonsterLibrary() {
    auto* menu = new cMonsterLibraryMenu();
    uint8_t parameters[kParameterBytes] = {};
    uint32_t word = 0;
    // The loop runs until the top byte is 0x02; the running word 0x01000000 lies below that range.
    // The parameter block is all zero, so the menu base gets a zeroed record.
    do {
        word = menu->Step(parameters);
    } while (word < 0x02000000u || word > 0x02FFFFFFu);
    delete menu;
    return word;
}
