/*
 * Runs the title menu with its four possible entries and the pair of corner buttons beside it.
 * Loading the menu hides all entries; the owner then adds the ones it wants with AddEntry, which
 * registers their taps. A decided tap is turned back into its entry, which is published through
 * `state` or, for the last entry, as a request to quit. The remembered entry and the saved confirm
 * style sit in a module-level record, so they outlast the menu object and carry over to the next
 * title. Release drops the taps and the cursor bar, while the finger screen stays until the
 * destructor.
 */
#include "screens/title_screens.h"

#include <cstring>

#include "common/hook.h"
#include "store/buttons.h"
#include "screens/screen_factories.h"
#include "store/run_state.h"
#include "ui/mes_override.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// Instance names of one entry in the layout, and the text label put into its label instance.
struct TitleEntry {
    const char* tap;
    const char* cursorBar;
    const char* labelInstance;
    const char* label;
};
// Entry 3's label instance carries another table's name than its label: both as laid out.
constexpr TitleEntry kTitleEntries[4] = {
    {"TAP_Ins0000", "COMMON_Common_anime_Cur_Bar_00_Ins0000", "MES_CC_hcamp2_str_table1_Ins0000", "hcamp2_str_table1"},
    {"TAP_Ins0001", "COMMON_Common_anime_Cur_Bar_00_Ins0001", "MES_CC_hcamp2_str_table2_Ins0000", "hcamp2_str_table2"},
    {"TAP_Ins0002", "COMMON_Common_anime_Cur_Bar_00_Ins0002", "MES_CC_hcamp2_str_table3_Ins0000", "hcamp2_str_table3"},
    {"TAP_Ins0003", "COMMON_Common_anime_Cur_Bar_00_Ins0003", "MES_CC_hcamp2_str_table9_Ins0000", "hcamp2_str_table10"},
};
constexpr const char* kFooter = "MES_CC_hcamp_str_table857_Ins0000";
constexpr uint32_t kTitleTextColour = 0xFF000000u;
constexpr const char* kCornerPictures[2] = {"IMG_Ico_Help_00_Ins0000", "IMG_Ico_Cup_01_Ins0000"};

// Lives across title visits.
struct TitleModule {
    // An entry number, not a row on screen; negative when none is remembered. GetVisibleRow turns
    // it into a row.
    int rememberedEntry = -1;
    // -1 means nothing is saved. Set when a tap is decided and used up by the next LoadLayout.
    int savedConfirmStyle = -1;
};
TitleModule titleModule;
constinit Hook<void()> titleOpened{"UiSetTitleOpenedHook"};
const HookList kTitleOpenedHook{titleOpened};

}  // namespace

void UiSetTitleOpenedHook(void (*opened)()) { titleOpened = opened; }

extern "C" {
void UiTitleMenuSetCursor(int entry) { titleModule.rememberedEntry = entry; }
void UiTitleMenuSetChoice(int choice) { titleModule.savedConfirmStyle = choice; }
int UiTitleMenuGetChoice() { return titleModule.savedConfirmStyle; }
void UiTitleMenuClearChoice() { titleModule.savedConfirmStyle = -1; }
}

// ---------------------------------------------------------------------------- title menu

cUiFlbTitleMenu::~cUiFlbTitleMenu() {
    // The finger may already have been destroyed elsewhere, so its handle is looked up first.
    if (finger >= 0 && UiGetScreen(finger) != nullptr) UiDestroyScreen(finger);
}

int32_t cUiFlbTitleMenu::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    for (int e = 0; e < kEntries; ++e) {
        // -1 marks an entry as not added; EntryOfTap, GetVisibleRow and Release all rely on it.
        taps[e] = -1;
        for (const char* name : {kTitleEntries[e].tap, kTitleEntries[e].cursorBar, kTitleEntries[e].labelInstance}) {
            // Entries start both excluded and hidden, and AddEntry undoes both for the label and
            // the tap area.
            ExcludeInstance(name);
            HideInstance(name);
        }
    }
    IncludeInstance(kFooter);
    // Setting 0 picks the Japanese title picture; every other language gets the US one.
    const bool japanese = UiGetLanguageSetting() == 0;
    if (japanese) {
        IncludeInstance("IMG_Title_JP_00_Ins0000");
        ExcludeInstance("IMG_Title_US_00_Ins0000");
    } else {
        IncludeInstance("IMG_Title_US_00_Ins0000");
        ExcludeInstance("IMG_Title_JP_00_Ins0000");
    }
    // 0 means no entry chosen yet; OnTapDecide stores the entry plus one.
    state = 0;
    // A new title starts the battle list's remembered positions afresh.
    titleOpened();
    cursorBar = UiCreateScreen(kCursorBarId, -1, nullptr, 0x801001);
    UiHideScreen(cursorBar);
    // Puts back the confirm style saved at the last decision, then clears it so that it is applied
    // only once.
    if (titleModule.savedConfirmStyle != -1) {
        AppSetConfirmStyle(titleModule.savedConfirmStyle);
        titleModule.savedConfirmStyle = -1;
    }
    finger = UiCreateScreen(kFingerId, -1, nullptr, 0x802000);
    fingerScreen = UiGetScreen(finger);
    UiHideScreen(finger);
    return result;
}

void cUiFlbTitleMenu::ShowFooter() {
    SetInstanceLabel(kFooter, "hcamp_str_table857");
    SetInstanceTextColour(kFooter, kTitleTextColour);
}

void cUiFlbTitleMenu::AddEntry(int entry) {
    if (entry < 0 || entry >= kEntries) return;
    const TitleEntry& e = kTitleEntries[entry];
    IncludeInstance(e.labelInstance);
    ShowInstance(e.labelInstance);
    SetInstanceLabel(e.labelInstance, e.label);
    SetInstanceTextColour(e.labelInstance, kTitleTextColour);
    IncludeInstance(e.tap);
    ShowInstance(e.tap);
    // The returned id is what later tap callbacks are matched against, and a value of 0 or more
    // marks the entry as added.
    taps[entry] = UiAddTapExAt(handle, kUiTapButtonReleaseOnLeave, e.tap, -1, -1, e.cursorBar, -1, nullptr, 0);
    HideInstance(e.cursorBar);
}

// Counts the added entries up to and including the remembered one. With entries 0, 2 and 3 added
// and 2 remembered, the count is 2 and the row is 1. If the remembered entry was not added, the
// row is that of the nearest added entry before it, or 0 when there is none.
int cUiFlbTitleMenu::GetVisibleRow() const {
    const int remembered = titleModule.rememberedEntry;
    if (remembered < 0) return 0;
    int added = 0;
    for (int e = 0; e <= remembered && e < kEntries; ++e) added += taps[e] >= 0 ? 1 : 0;
    return added > 0 ? added - 1 : 0;
}

int cUiFlbTitleMenu::EntryOfTap(int id) const {
    // The check for 0 or more keeps an id of -1 from matching an entry that was never added.
    for (int e = 0; e < kEntries; ++e)
        if (taps[e] >= 0 && taps[e] == id) return e;
    return -1;
}

void cUiFlbTitleMenu::Release() {
    UiResetAllTaps();
    if (cursorBar >= 0) UiDestroyScreen(cursorBar);
    // Handles go back to -1 once released, so a second call destroys and removes nothing twice.
    cursorBar = -1;
    for (int32_t& tap : taps) {
        if (tap >= 0) UiRemoveTap(handle, tap);
        tap = -1;
    }
}

void cUiFlbTitleMenu::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    const int e = EntryOfTap(id);
    if (e < 0) return;
    int left = 0, top = 0, right = 0, bottom = 0;
    // Places the finger 50 to the right of the tap area's left edge, at half its height: left 100,
    // top 200 and bottom 240 give (150, 220). Without bounds it keeps its old position but is
    // still shown.
    if (GetInstanceBounds(kTitleEntries[e].tap, &left, &top, &right, &bottom))
        UiSetScreenPos(finger, left + 50, top + (bottom - top) / 2);
    UiShowScreen(finger);
    HideInstance(kTitleEntries[e].cursorBar);
}

void cUiFlbTitleMenu::OnTapDecide(int id) {
    UiSetColourSource(0);
    // Saved before the entry is looked at, so it happens for every decided tap, including the one
    // that quits.
    titleModule.savedConfirmStyle = AppGetConfirmStyle();
    const int e = EntryOfTap(id);
    // Quitting leaves `state` and the remembered entry untouched.
    if (e == 3) {
        // The event pump shuts the program down at its next event.
        AppQuitRequest = 1;
    } else if (e >= 0) {
        // Entries 0 to 2 become states 1 to 3, which keeps 0 free for "nothing chosen".
        state = e + 1;
        titleModule.rememberedEntry = e;
    }
}

// ---------------------------------------------------------------------------- corner

int32_t cUiFlbTitleRightBottomCorner::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbTapBase::LoadLayout(file, size, path);
    for (const char* name : {"IMG_Ico_Cup_00_Ins0000", "IMG_Ico_Cup_01_Ins0000"}) {
        HideInstance(name);
        ExcludeInstance(name);
    }
    return result;
}

void cUiFlbTitleRightBottomCorner::SetButtonState(int on, int button) {
    // Rejects a button other than 0 or 1, which would index past the arrays, and skips the work
    // when the state is already the one asked for.
    if ((button != 0 && button != 1) || buttonStates[button] == on) return;
    buttonStates[button] = static_cast<uint8_t>(on);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    // Only 1 switches the button on; any other value takes the branch that switches it off.
    if (on == 1) {
        IncludeInstance(kCornerPictures[button]);
        ShowInstance(kCornerPictures[button]);
        // The picture can change before a tap is registered, so the tap is touched only when it
        // has an id.
        if (taps[button] >= 0) EnableTap(taps[button]);
    } else {
        ExcludeInstance(kCornerPictures[button]);
        HideInstance(kCornerPictures[button]);
        if (taps[button] >= 0) DisableTap(taps[button]);
    }
    // Keeps the button's entry in tap group 2 in step with its picture and tap.
    if (ctrl != nullptr) ctrl->SetEntryEnabled(2, button, on == 1);
}

// Resets the tap state first, then removes the taps that were registered and marks them as gone.
void cUiFlbTitleRightBottomCorner::Release() {
    UiResetAllTaps();
    for (int32_t& tap : taps) {
        if (tap >= 0) UiRemoveTap(handle, tap);
        tap = -1;
    }
}

void cUiFlbTitleRightBottomCorner::OnTapDown(int id) {
    cUiFlbTapBase::OnTapDown(id);
    pressed = true;
}

void cUiFlbTitleRightBottomCorner::OnTapUp(int id) {
    cUiFlbTapBase::OnTapUp(id);
    pressed = false;
}

void cUiFlbTitleRightBottomCorner::OnTapDecide(int id) {
    cUiFlbTapBase::OnTapDecide(id);
    // Keeps the tap's id, not the button number, and it stays until another tap is decided.
    lastDecided = id;
    // Cleared here as well as in OnTapUp, so a decided press does not depend on the release to
    // end.
    pressed = false;
}

cUiFlbBase* UiNewTitleMenu() { return new cUiFlbTitleMenu(); }
cUiFlbBase* UiNewTitleRightBottomCorner() { return new cUiFlbTitleRightBottomCorner(); }
cUiFlbBase* UiNewTitleRightTopCorner() { return new cUiFlbTitleRightTopCorner(); }
cUiFlbBase* UiNewKORVLogo() { return new cUiFlbKORVLogo(); }
