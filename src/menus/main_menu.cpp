// The touch main field menu.
#include "menus/main_menu.h"

#include <cstdio>
#include <new>
#include <string>

#include "store/buttons.h"
#include "menus/character_panel.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "screens/field_menu_top.h"
#include "store/rom_views.h"
#include "screens/screen_factories.h"
#include "screens/screen_panels.h"
#include "sound/sound_bridge.h"
#include "ui/list_screen.h"
#include "ui/mes_mgr.h"
#include "ui/tap_group.h"
#include "ui/ui_icons.h"
#include "ui/ui_mgr.h"

extern "C" {
// Teardown saves the list's top row here and the next Setup scrolls back to it. MenuRunMain zeroes
// it first when the previous menu id maps to no command.
int32_t MenuMainListPosition = 0;
}

namespace {

constexpr uint32_t kLabelColour = 0xFF58D8E0;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGrey = 0xFF808080;
constexpr int kSoundMove = 356;
constexpr int kSoundRefused = 358;
constexpr int kFadeSteps = 16;
constexpr int kRequestSaveAllowed = 0x80;
constexpr int kPhantomBeasts = 31;
constexpr int kFirstGuestActor = 14;
constexpr int kStatusScreen = 10, kProgressScreen = 11, kTopScreen = 90, kCommandScreen = 91, kFaceScreen = 92;
constexpr int kHighlightScreen = 182, kPositionEffect = 185, kFingerScreen = 216;
// Groups 0 to 2 must stay consecutive and in this order: MoveBetweenColumns finds the neighbouring
// column by adding to the group number, modulo 3. The faces and back groups lie outside that range
// on purpose of the same arithmetic.
constexpr int kGroupCommands = 0, kGroupPanels = 1, kGroupPositions = 2, kGroupFaces = 3, kGroupBack = 7;

// Button of each command and the command of each button.
constexpr int kButtonCommand[cMainMenu::kButtons] = {kMainItem,   kMainSpecial,  kMainEquip,
                                                     kMainStatus, kMainSave,     kMainSaveAny,
                                                     kMainLibrary, kMainAlbum,   kMainConfig};
// Help label index of each button (0: none).
constexpr int kHelpLabels[cMainMenu::kButtons] = {5661, 5662, 5664, 0, 0, 0, 0, 0, 0};

// The number is padded to four digits, so Ins("TAP", 12) gives "TAP_Ins0012". A name longer than
// the buffer would be cut short, not overrun it.
std::string Ins(const char* stem, int n) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s_Ins%04d", stem, n);
    return buffer;
}

// The answer is -1 for commands without a button of their own, such as kMainPhantomBeast, which is
// chosen on a status panel, and for kMainNone and kMainLeave.
int ButtonOfCommand(int command) {
    for (int b = 0; b < cMainMenu::kButtons; ++b)
        if (kButtonCommand[b] == command) return b;
    return -1;
}

// Negative entries are skipped, so a slot whose screen or tap was not created (-1) cannot match,
// even when the value searched for is itself -1.
int IndexOf(const int32_t* taps, int count, int tap) {
    for (int i = 0; i < count; ++i)
        if (taps[i] >= 0 && taps[i] == tap) return i;
    return -1;
}

// The fade the loop waits for has ended; without a fade manager or a fade layer nothing
// would ever end it.
bool FadeDone() {
    return GfxGetFadeManager() == nullptr || GfxIsFadeLayerEnabled() == 0 || GfxIsFadeFinished() != 0;
}

// Null both when there is no such screen and when the screen is of another type, so callers test
// the result before use.
cUiFlbFieldMenuFace* Face(int handle) { return dynamic_cast<cUiFlbFieldMenuFace*>(UiGetScreen(handle)); }

// A column of the first page (commands, status panels, positions): Up and Down move
// along it; a move past either end is left to the menu's frame step, which takes the
// cursor on to the next column.
class cMainMenuColumn : public cTapGroupTable {
public:
    cMainMenuColumn() : cTapGroupTable(1, 1) {}

    bool Update() override {
        const ButtonState* b = AppGetButtonState();
        if (ready != 0 && b != nullptr && Inside(cursor)) {
            // Down wins when both directions repeat in the same frame.
            const int delta = (b->repeat & kButtonDown) != 0 ? 1 : (b->repeat & kButtonUp) != 0 ? -1 : 0;
            // The test looks at selectable entries, not only at the bounds. With four entries and
            // the cursor on 1, Down counts as past the end when 2 and 3 are both disabled.
            // Returning here keeps the base table from handling the move as well;
            // MoveBetweenColumns picks up pastEnd later.
            if (delta != 0 && Selectable(cursor + delta, delta) < 0) {
                pastEnd = delta;
                return true;
            }
        }
        return cTapGroupTable::Update();
    }
    void Deactivate() override {
        // A move still pending when the column loses the focus is dropped, otherwise it would be
        // carried out as soon as the column became current again.
        pastEnd = 0;
        cTapGroupTable::Deactivate();
    }
    // The first selectable entry from `from` on in the direction, -1 when none.
    int Selectable(int from, int delta) const {
        // The step must not be 0: the index would then stay on a disabled entry and the loop would
        // not end. A start outside the table gives -1 at once, which is what Update relies on at
        // either end.
        for (int i = from; Inside(i); i += delta)
            if (IsEntrySelectable(i)) return i;
        return -1;
    }

    int pastEnd = 0;  // 1 past the last entry, -1 past the first
};

// The menu whose screens are up (between its set-up and teardown), for the cursor
// group's callback.
cMainMenu* g_shown = nullptr;

// Pad focus on a command highlights it as a press does.
bool MainMenuCommandFocus(int32_t, int code, int index, int, int) {
    // Entries were added in button order, so the entry index is the button number. The null test
    // covers a call made outside the time between Setup and Teardown.
    if (code == 0 && g_shown != nullptr) g_shown->FocusCommand(index);
    return false;
}

}  // namespace

// The ids match the upper 16 bits of the words from MainMenuWord: 0x1A0000 has 26 there, which
// comes back as kMainPhantomBeast. A change to one of the two tables needs the same change in the
// other.
int MainMenuReturnCommand(int previousId) {
    switch (previousId) {
    case 2: return kMainItem;
    case 3: return kMainSpecial;
    case 4: return kMainEquip;
    case 6: return kMainStatus;
    case 9: return kMainSave;
    case 10: return kMainSaveAny;
    case 26: return kMainPhantomBeast;
    case 21: return kMainLibrary;
    case 27: return kMainAlbum;
    case 8: return kMainConfig;
    default: return kMainNone;
    }
}

// The upper half selects the menu and the lower half carries the party position, for the commands
// that concern one member: kMainStatus at position 2 gives 0x60002. The mask keeps a negative
// position from spilling into the upper half.
uint32_t MainMenuWord(int command, int position) {
    const uint32_t p = static_cast<uint32_t>(position) & 0xFFFF;
    switch (command) {
    case kMainItem: return 0x20000;
    case kMainSpecial: return 0x30000 | p;
    case kMainEquip: return 0x40000 | p;
    case kMainStatus: return 0x60000 | p;
    case kMainSave: return 0x90000;
    case kMainSaveAny: return 0xA0000;
    case kMainPhantomBeast: return 0x1A0000 | p;
    case kMainLibrary: return 0x150000;
    case kMainAlbum: return 0x1B0000;
    case kMainConfig: return 0x80000;
    case kMainLeave: return 0x2000000;
    default: return 0;
    }
}

cMainMenu::cMainMenu(int returnCommand) : cGradation(1), ReturnCommand(returnCommand) {}

cMainMenu::~cMainMenu() = default;

// Setup builds the screens, taps and pad groups, Pass then runs the loop state frame by frame, and
// Teardown takes everything down again. The result stays in ChosenCommand and ChosenPosition for
// the caller to read. The menu is the current interrupt for the whole stay, and the earlier one is
// put back last.
void cMainMenu::Run() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    if (ReturnCommand == 0) FadeScreen(0, 1);
    Setup();
    while (Pass()) {
    }
    WaitSoundEffects(true);
    Teardown();
    cInterrupt::SetCurrent(previousInterrupt);
}

void cMainMenu::Setup() {
    // States: 1 starts the fade-in, 2 waits for it, 3 takes input, 4 starts the fade-out, 5 waits
    // for it, 6 is the end. A return from another menu skips the fade-in and takes input at once.
    loopState = ReturnCommand == 0 ? 1 : 3;
    if (loopState == 1) GfxDisableBrightnessOverlay();
    AppResetKeyRepeat();
    decided = 0;
    ChosenCommand = 0;
    ChosenPosition = 0;
    data = MenuGameData::Get();
    g_shown = this;

    // The top screen stands one above the field menus' base priority; the command list one
    // above it, the faces at 0x800010; the background three below it and the press effects
    // one above it, as on every field-menu screen.
    const uint32_t p = MenuFieldMenuPriority + 1;
    topHandle = UiCreateScreen(kTopScreen, -1, nullptr, p);
    if (MenuScreenFailed(topHandle, "main menu")) {
        // Leave as Back would, through the fade-out.
        ChosenCommand = kMainLeave;
        // State 4 bypasses FrameStep, so no input is handled with the remaining handles still at
        // -1. Teardown copes with this early exit because it tests handles and taps before
        // removing them.
        loopState = 4;
        return;
    }
    commandHandle = UiCreateScreen(kCommandScreen, topHandle, "COMMON_Common_Fieldmenu_Cmd_Ins0000", p + 1);
    if (auto* list = dynamic_cast<cUiFlbCommonFieldMenuCommand*>(UiGetScreen(commandHandle))) {
        UiCommonListSetup setup{};
        setup.hitScreen = topHandle;
        setup.hitName = "AREA_Ins0000";
        setup.cellScreen = commandHandle;
        setup.cellName = "AREA_Ins0000";
        setup.barScreen = topHandle;
        setup.thumbName = "IMG_Scrollbar_00_Ins0000";
        setup.trackName = "AREA_Ins0001";
        setup.visibleRows = 6;
        setup.visibleColumns = 1;
        setup.totalRows = kButtons;
        setup.totalColumns = 1;
        // The whole command screen moves with the scroll.
        list->SetUpLinkedList(commandHandle, setup);
        // The position is restored only after the list knows its rows and scroll bar from the
        // set-up above.
        list->SetScrollPos(MenuMainListPosition, 0);
    }
    faceHandle = UiCreateScreen(kFaceScreen, topHandle, "COMMON_Common_Fieldmenu_chara_Ins0000", p + 13);
    if (cUiFlbFieldMenuFace* face = Face(faceHandle)) {
        face->Init(faceHandle);
        UiHideScreen(faceHandle);
    }
    for (int i = 0; i < kPositions; ++i)
        statusHandles[i] = UiCreateScreen(kStatusScreen, topHandle, Ins("COMMON_Common_Status", i).c_str(), p + 1);
    backgroundHandle = UiCreateScreen(UiGetBackgroundScreenId(), topHandle, "COMMON_Common_Bg_Ins0000", p - 3);
    // The position taps are TAP_Ins0010 to TAP_Ins0013 of the top screen; TAP_Ins0000 of the same
    // screen is the back tap.
    for (int i = 0; i < kPositions; ++i) {
        positionButtons[i] = UiCreateScreen(kPositionEffect, topHandle, Ins("IMG_Btn_Position_00", i).c_str(), p + 1);
        UiHideScreen(positionButtons[i]);
        // The press effect already follows its own position's button; a press places it at
        // the tap's effect offset from there, which must stay (0, 0): the screen place of
        // the top screen's one press-effect instance, taken as that offset, would draw
        // every position's effect that far away from its button.
        positionTaps[i] = UiAddTap(topHandle, Ins("TAP", 10 + i).c_str(), positionButtons[i], -1);
    }
    highlightHandle = UiCreateScreen(kHighlightScreen, commandHandle, nullptr, p + 2);
    UiHideScreen(highlightHandle);
    // The index b ties together the tap, kButtonCommand, kHelpLabels and the entry in the pad
    // group, so all of them must keep the same order.
    for (int b = 0; b < kButtons; ++b) commandTaps[b] = UiAddTap(commandHandle, Ins("TAP", b).c_str(), -1, -1);
    backTap = UiAddTapAt(topHandle, "TAP_Ins0000", -1, -1, "COMMON_Common_BtmPanel_S_Ins0000");
    selectionCursor = UiCreateScreen(kFingerScreen, topHandle, nullptr, p + 8);
    positionCursor = UiCreateScreen(kFingerScreen, topHandle, nullptr, p + 8);
    UiHideScreen(selectionCursor);
    UiHideScreen(positionCursor);
    // Each panel's tap has the same name but sits on its own screen, which is why OnTap identifies
    // the panel by the screen handle first.
    for (int i = 0; i < kPositions; ++i) statusTaps[i] = UiAddTap(statusHandles[i], "TAP_Ins0000", -1, -1);

    anyPhantomBeast = 0;
    // The search stops at the first one found; without game data the flag stays 0.
    // RefreshCharacterRows uses it to decide whether the status panels can be pressed at all.
    for (int n = 0; n < kPhantomBeasts && data != nullptr && anyPhantomBeast == 0; ++n)
        if (data->HasPhantomBeast(MenuPhantomBeastFromOrder(n))) anyPhantomBeast = 1;

    // This hides the help text, so it has to come before HighlightButton below, which shows the
    // text again for a button that has one.
    ShowListChrome(true);

    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        // Entry numbers in these three columns equal button or position numbers;
        // RefreshCharacterRows enables and disables entries by those numbers. A failed allocation
        // leaves the group null, and MoveBetweenColumns steps over such a column.
        auto* commands = new (std::nothrow) cMainMenuColumn();
        if (commands != nullptr) {
            for (int b = 0; b < kButtons; ++b) commands->AddEntry(commandHandle, commandTaps[b]);
            commands->callback = MainMenuCommandFocus;
        }
        ctrl->SetGroup(kGroupCommands, commands);
        auto* panels = new (std::nothrow) cMainMenuColumn();
        if (panels != nullptr)
            for (int i = 0; i < kPositions; ++i) panels->AddEntry(statusHandles[i], statusTaps[i]);
        ctrl->SetGroup(kGroupPanels, panels);
        auto* positions = new (std::nothrow) cMainMenuColumn();
        if (positions != nullptr)
            for (int i = 0; i < kPositions; ++i) positions->AddEntry(topHandle, positionTaps[i]);
        ctrl->SetGroup(kGroupPositions, positions);
        cTapGroupTable* faces = UiNewTapGroupTable(1, 1);
        const cUiFlbFieldMenuFace* face = Face(faceHandle);
        for (int b = 0; b < cUiFlbFieldMenuFace::kButtons && face != nullptr; ++b) faces->AddEntry(faceHandle, face->GetTapId(b));
        if (face != nullptr && face->CountShown(true) >= 2) faces->SetSounds(kSoundMove, kUiGroupNoSound);
        ctrl->SetGroup(kGroupFaces, faces);
        cTapPassiveButton* back = UiNewTapPassiveButton(topHandle, backTap, kButtonCancel);
        if (back != nullptr) back->SetPassive(1);
        ctrl->SetGroup(kGroupBack, back);
    }

    // Coming back from another menu puts the highlight on its command again. After
    // kMainPhantomBeast there is no such button, so nothing is highlighted here and the pad focus
    // starts on entry 0.
    const int returned = ButtonOfCommand(ReturnCommand);
    if (returned >= 0) HighlightButton(returned);
    // Without key input no group gets the focus yet; FrameStep gives it when a direction is first
    // held.
    if (AppIsKeyInputMode() != 0)
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(kGroupCommands, returned >= 0 ? returned : 0);

    // Has to follow the creation of taps and groups, since it enables or disables them for each
    // party position.
    RefreshCharacterRows();
    RefreshProgress();
    SetTitleText(topHandle, nullptr);
}

// The help line with its window and the scroll bar pieces trade places: with true the scroll bar
// shows and the help is hidden, with false the reverse.
void cMainMenu::ShowListChrome(bool list) {
    const char* scroll[] = {"IMG_Scrollbar_00_Ins0000", "IMG_Scrollbase_00_Ins0000", "IMG_Scrollbase_01_Ins0000",
                            "IMG_Scrollbase_02_Ins0000"};
    for (const char* name : {"MES_CC_hcamp_str_Ins0000", "IMG_Win_FieldMenu_Top_01_Ins0000"})
        list ? UiHideInstance(topHandle, name) : UiShowInstance(topHandle, name);
    for (const char* name : scroll) list ? UiShowInstance(topHandle, name) : UiHideInstance(topHandle, name);
}

bool cMainMenu::Pass() {
    switch (loopState) {
    case 1:
        GfxFadeIn(0, kFadeSteps);
        loopState = 2;
        break;
    case 2:
        if (FadeDone()) {
            // Only the finished fade-in is cancelled here. The fade-out is left in place at its
            // end until Teardown has destroyed the screens.
            GfxCancelFade();
            loopState = 3;
        }
        break;
    case 3:
        FrameStep();
        // A decided command goes straight to the end without a fade-out; only leaving passes
        // through states 4 and 5. ChosenCommand alone does not end the loop, because
        // EnterCharacterSelection sets it while the member is still to be picked.
        if (decided != 0)
            loopState = 6;
        else if (ChosenCommand == kMainLeave)
            loopState = 4;
        break;
    case 4:
        GfxFadeOut(0, kFadeSteps);
        loopState = 5;
        break;
    case 5:
        if (FadeDone()) loopState = 6;
        break;
    default: break;
    }
    // The frame wait also runs in the pass that reaches state 6, so that last state is on screen
    // for a frame before the loop ends.
    WaitFrame(true);
    return loopState != 6;
}

void cMainMenu::FrameStep() {
    // Tested before any input, so no tap is acted on in the frame the timer runs out. A half-made
    // position swap is dropped.
    if (MenuGameData::IsTimerExpired(0)) {
        firstPositionPicked = 0;
        UiHideScreen(positionCursor);
        ChosenCommand = kMainLeave;
        return;
    }
    // The way back is the cancel button alone, through the back tap's passive button: the
    // input devices' button 1 is the same key with one confirm style, which would count
    // one press twice, and the confirm key with the other, which would back out of a pick.

    AppUpdateKeyRepeat();
    // A negative group means the pad has no focus, as after touch input. The first direction held
    // gives it to the faces during character selection and to the commands otherwise.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl(); ctrl != nullptr && ctrl->GetCurrentGroup() < 0) {
        const ButtonState* buttons = AppGetButtonState();
        const uint32_t directions = kButtonUp | kButtonDown | kButtonLeft | kButtonRight;
        if (buttons != nullptr && (buttons->held & directions) != 0)
            ctrl->SelectGroup(characterSelection != 0 ? kGroupFaces : kGroupCommands, 0);
    }
    MoveBetweenColumns();

    OnTap();
    // Cheap to call each frame: it returns early while the displayed time is unchanged.
    RefreshProgress();
}

void cMainMenu::MoveBetweenColumns() {
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    const int group = ctrl != nullptr ? ctrl->GetCurrentGroup() : -1;
    // Also returns for no focus (-1) and for the faces and back groups, which are not columns.
    if (group < kGroupCommands || group > kGroupPositions) return;
    auto* column = dynamic_cast<cMainMenuColumn*>(ctrl->Group(group));
    if (column == nullptr || column->pastEnd == 0) return;
    const int delta = column->pastEnd;
    // Cleared before the search, so a move that finds no target is not tried again in each
    // following frame.
    column->pastEnd = 0;
    // The next column that offers an entry; the columns wrap outside character selection.
    for (int step = 1; step < 3; ++step) {
        // The two steps try the other two columns in turn. Up past the first command gives 0 - 1 =
        // -1, wrapped to 2, the positions; if nothing there is selectable, the second step gives
        // -2, wrapped to 1, the panels. During character selection a move off either side ends the
        // search.
        int next = group + delta * step;
        if (characterSelection == 0)
            next = (next + 3) % 3;
        else if (next < kGroupCommands || next > kGroupPositions)
            return;
        auto* target = dynamic_cast<cMainMenuColumn*>(ctrl->Group(next));
        if (target == nullptr) continue;
        // Moving down enters a column at its first selectable entry, moving up at its last, so the
        // cursor seems to run on in one direction. With all panels disabled, Down from the last
        // command lands on the positions.
        const int entry = delta > 0 ? target->Selectable(0, 1) : target->Selectable(target->GetEntryCount() - 1, -1);
        if (entry < 0) continue;
        ctrl->SelectGroup(next, entry);
        return;
    }
}

void cMainMenu::FocusCommand(int button) {
    HighlightButton(button);
    // The list scrolls so that the focused command shows.
    auto* list = dynamic_cast<cUiFlbCommonFieldMenuCommand*>(UiGetScreen(commandHandle));
    if (list == nullptr || button < 0 || button >= kButtons) return;
    // The minimum of 1 keeps the sum below sensible if the list reports no visible rows. With 6
    // rows shown and row 0 on top, focus on button 8 scrolls to 8 - 6 + 1 = 3, so rows 3 to 8
    // show; a button above the top row becomes the top row.
    const int shown = list->visibleRows > 0 ? list->visibleRows : 1;
    if (button < list->topRow)
        list->SetScrollPos(button, 0);
    else if (button >= list->topRow + shown)
        list->SetScrollPos(button - shown + 1, 0);
}

// Goes back one level at a time: out of character selection, then clearing the command the menu
// returned with, then leaving. After a return from another menu, the first press in the list
// therefore does not leave yet.
void cMainMenu::Back() {
    if (characterSelection != 0) {
        LeaveCharacterSelection();
        // EnterCharacterSelection had already stored the pending command here.
        ChosenCommand = kMainNone;
    } else if (ReturnCommand != 0) {
        ReturnCommand = 0;
    } else {
        ChosenCommand = kMainLeave;
    }
}

void cMainMenu::Decide(int command) {
    ChosenCommand = command;
    // This flag is what ends the loop in Pass. ChosenPosition is not touched, so callers whose
    // command needs a position set it themselves.
    decided = 1;
}

void cMainMenu::OnTap() {
    int handle = -1, tap = -1;
    const uint32_t event = UiGetActiveTap(&handle, &tap);
    if (event == 0 || tap < 0) return;
    // A decided tap acts and then has its state reset, even when the current mode ignores it. A
    // finger merely inside a tap only moves the highlight or the position cursor.
    if ((event & kUiTapEventDecided) != 0) {
        if (handle == commandHandle) {
            const int button = IndexOf(commandTaps, kButtons, tap);
            if (button >= 0 && characterSelection == 0) RunCommand(button);
        } else if (handle == faceHandle && characterSelection != 0) {
            const cUiFlbFieldMenuFace* face = Face(faceHandle);
            const int position = face != nullptr ? face->GetPartyPosition(tap) : -1;
            // The check plays a sound for either answer, so it is made once per decided tap, and
            // only for a face that shows a member.
            if (position >= 0 && MenuCanChooseCharacter(position)) {
                ChosenPosition = position;
                Decide(pendingCommand);
            }
        } else if (handle == topHandle) {
            // The back tap works in both modes, unlike the commands, positions and panels, which
            // are ignored during character selection.
            if (tap == backTap) {
                Back();
            } else {
                const int position = IndexOf(positionTaps, kPositions, tap);
                if (position >= 0 && characterSelection == 0) OnPositionTap(position);
            }
        } else {
            const int panel = IndexOf(statusHandles, kPositions, handle);
            if (panel >= 0 && tap == statusTaps[panel] && characterSelection == 0) {
                ChosenPosition = panel;
                Decide(kMainPhantomBeast);
            }
        }
        UiResetTapState(handle, tap);
        return;
    }
    if ((event & kUiTapEventInside) != 0) {
        if (handle == commandHandle) {
            const int button = IndexOf(commandTaps, kButtons, tap);
            if (button >= 0) HighlightButton(button);
        } else if (handle == topHandle) {
            const int position = IndexOf(positionTaps, kPositions, tap);
            if (position >= 0) ShowPositionCursor(position);
        }
    }
}

void cMainMenu::HighlightButton(int button) {
    highlightedButton = button;
    // A number outside the list leaves the highlight where it was and takes the help text away.
    if (button >= 0 && button < kButtons) UiAnchorScreen(highlightHandle, commandHandle, Ins("TAP", button).c_str());
    UiShowScreen(highlightHandle);
    // Only buttons 0 to 2 have help; for 3 to 8 the index is 0 and the text is hidden.
    if (button < 0 || button >= kButtons || kHelpLabels[button] == 0) {
        UiHideInstance(topHandle, "MES_CC_hcamp_str_Ins0000");
        return;
    }
    const char* label = UiMesLabelByIndex(kHelpLabels[button]);
    if (label != nullptr) UiSetInstanceLabel(topHandle, "MES_CC_hcamp_str_Ins0000", label);
    UiSetInstanceTextColour(topHandle, "MES_CC_hcamp_str_Ins0000", kLabelColour);
    UiShowInstance(topHandle, "MES_CC_hcamp_str_Ins0000");
}

void cMainMenu::RunCommand(int button) {
    const cUiFlbFieldMenuFace* face = Face(faceHandle);
    switch (button) {
    case 0: Decide(kMainItem); break;
    case 1:
    case 2:
        // Without a character to show, the press does nothing. This is the same test that greys
        // the two labels in RefreshCharacterRows.
        if (face != nullptr && face->CountShown(false) > 0) EnterCharacterSelection(kButtonCommand[button], false);
        break;
    case 3: EnterCharacterSelection(kMainStatus, true); break;
    case 4: Decide(kMainSave); break;
    case 5:
        // The test is needed here as well: RefreshCharacterRows disables only the pad entry and
        // greys the label, while the tap on the screen stays active.
        if (data != nullptr && data->TestRequestFlags(kRequestSaveAllowed) != 0) {
            UiTitleMenuSetChoice(AppGetConfirmStyle());
            Decide(kMainSaveAny);
        }
        break;
    case 6: Decide(kMainLibrary); break;
    case 7: Decide(kMainAlbum); break;
    case 8: Decide(kMainConfig); break;
    default: break;
    }
}

// Nothing is decided yet. The command waits in pendingCommand until OnTap gets a member that
// MenuCanChooseCharacter accepts, or until Back drops it.
void cMainMenu::EnterCharacterSelection(int command, bool guests) {
    pendingCommand = command;
    ChosenCommand = command;
    characterSelection = 1;
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (cUiFlbFieldMenuFace* face = Face(faceHandle)) {
        // The faces are refreshed first, because the loop below asks them which party position
        // each one shows.
        face->Refresh(guests);
        UiShowScreen(faceHandle);
        // The pad reaches only the faces that show a member; the others are blank.
        for (int b = 0; b < cUiFlbFieldMenuFace::kButtons && ctrl != nullptr; ++b)
            ctrl->SetEntryEnabled(kGroupFaces, b, face->GetPartyPosition(face->GetTapId(b)) >= 0);
    }
    ShowListChrome(false);
    if (AppIsKeyInputMode() != 0 && ctrl != nullptr) ctrl->SelectGroup(kGroupFaces, 0);
}

void cMainMenu::LeaveCharacterSelection() {
    characterSelection = 0;
    pendingCommand = 0;
    UiHideScreen(faceHandle);
    ShowListChrome(true);
    // The pad focus returns to the command highlighted last, or to the first one if none was.
    if (AppIsKeyInputMode() != 0)
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->SelectGroup(kGroupCommands, highlightedButton >= 0 ? highlightedButton : 0);
}

bool cMainMenu::MenuCanChooseCharacter(int position) {
    bool can = data != nullptr;
    // Without game data the member becomes kMenuNoCharacter, so the record stays null and the
    // later tests, which read it, are skipped.
    const int member = can ? data->GetPartyMember(position) : kMenuNoCharacter;
    const uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
    if (record == nullptr) can = false;
    if (can && pendingCommand == kMainSpecial) {
        bool any = false;
        // For kMainSpecial one available command among the seven numbers 0 to 6 is enough.
        for (int e = 0; e <= 6 && !any; ++e) any = data->HasCommand(member, e);
        can = any;
    }
    // Any one of the bits 0x80, 0x40 and 0x02 refuses the member for both commands: a value of
    // 0x40 refuses, 0x20 does not. kMainStatus is not subject to this test.
    if (can && (pendingCommand == kMainSpecial || pendingCommand == kMainEquip) && (record[20] & 0xC2) != 0) can = false;
    if (can && pendingCommand == kMainEquip && record[0] >= kFirstGuestActor) can = false;
    SndPlaySoundById(can ? kSoundMove : kSoundRefused);
    return can;
}

void cMainMenu::OnPositionTap(int position) {
    // The first tap only marks a position and the second one acts. Taps on 1 and then 3 swap those
    // positions; two taps on 1 toggle the row of the member there.
    if (firstPositionPicked == 0) {
        firstPositionPicked = 1;
        pickedPosition = position;
        ShowPositionCursor(position);
        return;
    }
    if (data != nullptr) {
        if (position == pickedPosition)
            data->ToggleRow(position);
        else
            data->SwapPartyPositions(pickedPosition, position);
    }
    firstPositionPicked = 0;
    pickedPosition = -1;
    UiHideScreen(positionCursor);
    // A swap or a row change affects faces, buttons, panels and numbers together, so all positions
    // are drawn anew.
    RefreshCharacterRows();
}

void cMainMenu::ShowPositionCursor(int position) {
    // On the position's button of the row the member stands in.
    const int member = data != nullptr ? data->GetPartyMember(position) : kMenuNoCharacter;
    const uint8_t* partyBytes = data != nullptr ? data->GetPartyBytes() : nullptr;
    // The party bytes are indexed by member, not by position, and bit 0x20 marks the back row. An
    // empty position or missing data falls back to the front button.
    const bool back = member != kMenuNoCharacter && partyBytes != nullptr && (partyBytes[member] & 0x20) != 0;
    UiAnchorScreen(positionCursor, topHandle, Ins(back ? "IMG_Btn_Position_01" : "IMG_Btn_Position_00", position).c_str());
    UiShowScreen(positionCursor);
}

void cMainMenu::RefreshCharacterRows() {
    const uint8_t* partyBytes = data != nullptr ? data->GetPartyBytes() : nullptr;
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    for (int p = 0; p < kPositions; ++p) {
        const int member = data != nullptr ? data->GetPartyMember(p) : kMenuNoCharacter;
        const uint8_t* record = member != kMenuNoCharacter ? data->Record(member) : nullptr;
        // Index 0 is the front row and 1 the back row, for faces and buttons alike. Position 2
        // uses NULL_FACE_M_Ins0002 in front and NULL_FACE_M_Ins0012 behind.
        const std::string faces[2] = {Ins("NULL_FACE_M", p), Ins("NULL_FACE_M", 10 + p)};
        const std::string buttons[2] = {Ins("IMG_Btn_Position_00", p), Ins("IMG_Btn_Position_01", p)};
        const std::string label = Ins("MES_LC_hcamp_str_table600", p);
        const std::string number = Ins("MES_LC_num", p);
        // An empty position loses its face, buttons, numbers and panel, and its panel can no
        // longer be pressed or focused. The position tap itself is left alone, so the position can
        // still be picked in OnPositionTap.
        if (record == nullptr) {
            for (const std::string& name : {faces[0], faces[1], buttons[0], buttons[1], label, number})
                UiHideInstance(topHandle, name.c_str());
            UiHideScreen(statusHandles[p]);
            UiDisableTap(statusHandles[p], statusTaps[p]);
            if (ctrl != nullptr) ctrl->SetEntryEnabled(kGroupPanels, p, false);
            continue;
        }
        const bool front = partyBytes == nullptr || (partyBytes[member] & 0x20) == 0;
        const int shown = front ? 0 : 1;
        UiShowInstance(topHandle, faces[shown].c_str());
        UiHideInstance(topHandle, faces[1 - shown].c_str());
        UiShowInstance(topHandle, buttons[shown].c_str());
        UiHideInstance(topHandle, buttons[1 - shown].c_str());
        // The position's press effect goes with the button of the row the member stands in.
        UiAnchorScreen(positionButtons[p], topHandle, buttons[shown].c_str());
        UiShowScreen(statusHandles[p]);
        // A panel can be pressed only when the flag from Setup is set and the member's first
        // record byte is at most 11.
        const bool panelTap = anyPhantomBeast != 0 && record[0] <= 11;
        if (panelTap)
            UiEnableTap(statusHandles[p], statusTaps[p]);
        else
            UiDisableTap(statusHandles[p], statusTaps[p]);
        // Tap and pad entry are switched together, so touch and pad reach the same panels.
        if (ctrl != nullptr) ctrl->SetEntryEnabled(kGroupPanels, p, panelTap);
        MenuFillCharacterPanelOnce(statusHandles[p], member, true);
        UiSetInstanceTextColour(topHandle, label.c_str(), kLabelColour);
        UiShowInstance(topHandle, label.c_str());
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(data->GetExpToNextLevel(record)));
        UiSetInstanceText(topHandle, number.c_str(), text);
        UiShowInstance(topHandle, number.c_str());
        // Bit 0x20 of this record byte replaces the member's own picture with number 15. The cast
        // is there because MenuCharacterRef takes a pointer to non-const bytes.
        const int picture = (record[20] & 0x20) != 0 ? 15 : MenuCharacterRef(const_cast<uint8_t*>(record)).GetGraphicIndex();
        if (const char* path = UiFacePathM(picture)) UiSetInstanceTexture(topHandle, faces[shown].c_str(), UiGetPngTexture(path));
    }

    const bool saveAllowed = data != nullptr && data->TestRequestFlags(kRequestSaveAllowed) != 0;
    UiSetInstanceTextColour(commandHandle, "MES_CC_hcamp_str_table7_Ins0000", saveAllowed ? kWhite : kGrey);
    // Entry 5 is the button of kMainSaveAny, the command that RunCommand guards with the same
    // flag.
    if (ctrl != nullptr) ctrl->SetEntryEnabled(kGroupCommands, 5, saveAllowed);
    const cUiFlbFieldMenuFace* face = Face(faceHandle);
    const bool anyCharacter = face != nullptr && face->CountShown(false) > 0;
    // These two commands are only greyed; the pad can still focus them and read their help, and
    // RunCommand refuses the press.
    for (const char* name : {"MES_CC_hcamp_str_table2_Ins0000", "MES_CC_hcamp_str_table3_Ins0000"})
        UiSetInstanceTextColour(commandHandle, name, anyCharacter ? kWhite : kGrey);
}

void cMainMenu::RefreshProgress() {
    int a = 0, b = 0;
    // With the timer running the two numbers are minutes and seconds, otherwise hours and minutes.
    // A count of 7500 gives 125 seconds, shown as 2 and 5.
    if (MenuIsTimerActive(0) != 0) {
        const int seconds = MenuGameData::GetTimerCount(0) / 60;
        a = seconds / 60;
        b = seconds % 60;
    } else {
        a = MenuGameData::GetLiveHours();
        b = MenuGameData::GetLiveMinutes();
    }
    // Both start at -1, so the first call goes on to create and fill the panel. Location, steps
    // and money are brought up to date only along with a change of the time.
    if (a == lastA && b == lastB) return;
    lastA = a;
    lastB = b;
    // The panel is created on the first call that gets here. If that fails, the handle stays
    // negative and the next change of time tries again.
    if (progressHandle < 0)
        progressHandle = UiCreateScreen(kProgressScreen, topHandle, "COMMON_Common_Progress_Ins0000", MenuFieldMenuPriority + 2);
    auto* progress = dynamic_cast<cUiFlbCommonProgress*>(UiGetScreen(progressHandle));
    if (progress == nullptr) return;
    if (data != nullptr) {
        char label[32];
        std::snprintf(label, sizeof label, "h_location_disp%03d",
                      cUiFlbCommonProgress::RemapLocation(data, data->GetMapId()));
        progress->SetLocationLabel(label);
    }
    progress->SetTime(a, b);
    if (data != nullptr) {
        progress->SetSteps(static_cast<int>(data->GetSteps()));
        progress->SetGold(static_cast<int>(data->GetGold()));
    }
}

void cMainMenu::Teardown() {
    // The groups refer to the screens and taps removed below, so they go first.
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    // The scroll position has to be read while the command screen still exists.
    if (const auto* list = dynamic_cast<cUiFlbCommonFieldMenuCommand*>(UiGetScreen(commandHandle)))
        MenuMainListPosition = list->topRow;
    UiResetAllTaps();
    HideTitleText();
    for (int b = 0; b < kButtons; ++b)
        if (commandTaps[b] >= 0) UiRemoveTap(commandHandle, commandTaps[b]);
    for (int i = 0; i < kPositions; ++i) {
        if (positionTaps[i] >= 0) UiRemoveTap(topHandle, positionTaps[i]);
        if (statusTaps[i] >= 0) UiRemoveTap(statusHandles[i], statusTaps[i]);
    }
    if (backTap >= 0) UiRemoveTap(topHandle, backTap);
    // The face screen releases what it holds before the top screen, its parent, is destroyed.
    if (cUiFlbFieldMenuFace* face = Face(faceHandle)) face->Release();
    if (topHandle >= 0) UiDestroyScreen(topHandle);
    // With the handles and taps back at -1, the guards above would skip them if this ran a second
    // time.
    topHandle = commandHandle = faceHandle = progressHandle = backgroundHandle = highlightHandle = -1;
    selectionCursor = positionCursor = backTap = -1;
    for (int i = 0; i < kPositions; ++i) statusHandles[i] = positionButtons[i] = positionTaps[i] = statusTaps[i] = -1;
    for (int32_t& t : commandTaps) t = -1;
    GfxCancelFade();
    // Undoes what Setup did on a fresh opening, but only when the menu system is left; going on to
    // another menu keeps the overlay off.
    if (ChosenCommand == kMainLeave) GfxEnableBrightnessOverlay();
    // From here on the focus callback does nothing, so it cannot reach a menu object that is about
    // to go.
    if (g_shown == this) g_shown = nullptr;
}

// The main menu's whole stay: runs it again while no command is chosen and answers the
// dispatcher word of the chosen command.
extern "C" uint32_t MenuRunMain(int previousId) {
    const int returnCommand = MainMenuReturnCommand(previousId);
    if (returnCommand == kMainNone) MenuMainListPosition = 0;
    int command = kMainNone, position = 0;
    do {
        // Each turn builds a new menu, so its state starts from the defaults; only the list
        // position carries over.
        cMainMenu menu(returnCommand);
        menu.Run();
        command = menu.ChosenCommand;
        position = menu.ChosenPosition;
    } while (command < kMainItem || command > kMainLeave);
    return MainMenuWord(command, position);
}
