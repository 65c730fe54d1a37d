// The configuration menu of the touch interface, and the configuration reset applied at
// machine start and when a new game begins.
#include "menus/config_menu.h"

#include <cstdint>
#include <new>

#include "store/buttons.h"
#include "machine/memory_map.h"
#include "menus/menu_config.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/menu_utils.h"
#include "render/fade_controls.h"
#include "screens/config_album_screens.h"
#include "menus/config_widget.h"
#include "sound/sound_bridge.h"
#include "ui/ui_mgr.h"

extern "C" {
// A non-negative value means a restart is pending. Step sets both before it leaves with
// kConfigRestart, CreateScreens of the next menu restores the list from them, and Cleanup sets
// both back to -1 when neither the pattern nor the size has changed.
int32_t ConfigRestartScrollRow = -1;
int32_t ConfigRestartFocusEntry = -1;

// The argument is not read. A null result from Get ends the function before anything is written,
// and without a matching Release.
void MenuResetConfig(int) {
    MenuGameData* data = MenuGameData::Get();
    if (data == nullptr) return;
    data->SetDefaultConfig();
    data->StoreConfig();
    MenuGameData::Release();
}
}

namespace {

constexpr uint32_t kRunning = 0x01000000;
constexpr uint16_t kLeaveBit = 0x8000;
constexpr uint32_t kLabelColour = 0xFF58D8E0;
constexpr int kSoundMove = 356;
constexpr int kRestartFadeFrames = 15;
constexpr int kTimerFadeSteps = 16;
constexpr int kVisibleRows = 4;
constexpr int kListRows = 12;
constexpr int kHelpRow = 13;
constexpr int kPatternEntry = 29;
constexpr int kSizeEntry = 46;
constexpr int kPlayEntry = 44;
constexpr int kMusicRow = 12;
constexpr int kGroupRows = 0, kGroupLeftArrow = 1, kGroupRightArrow = 2, kGroupBack = 7;
constexpr uint32_t kPromptByte = 0x0200021F;
constexpr uint32_t kKeyA = 1, kKeyB = 2, kKeyUp = 64, kKeyDown = 128;

// The widget's focused row as an entry of the row cursor group (the window size row has
// no entry while the wide layout is off).
int GroupEntryOfRow(int row) { return row > 10 ? row - 1 : row; }

// The key cursor on a row of the widget, taking the keys once those held are let go.
void WakeRowCursor(cTapGroupCtrl& ctrl, int row) {
    // Row 12, the music row, becomes entry 11 of the group, while rows 0 to 10 keep their numbers.
    ctrl.SetGroupCursor(kGroupRows, GroupEntryOfRow(row));
    ctrl.SetGroupEnabled(kGroupRows, true);
    if (cTapGroupCtrl::cTapGroup* group = ctrl.Group(kGroupRows)) {
        // With ready at zero, cTapGroupConfig::Update returns before its own key handling, so the
        // press that brings the cursor up does not also change a value.
        group->ready = 0;
        group->Update();
    }
}

}  // namespace

// Only the low byte of the flag counts: 0x100 opens the touch screen just as 0 does.
cConfigMenu::cConfigMenu(int promptFlag) : cGradation(0) {
    UiResetAllTaps();
    auxWord1 = (promptFlag & 0xFF) != 0 ? kConfigPrompt : kConfigTouch;
}

cConfigMenu::~cConfigMenu() = default;

// Looks the widget up by its handle on each call instead of keeping a pointer. It gives null
// before CreateScreens, after Cleanup and for a screen of another type, so callers have to test
// the result.
cUiFlbCommonConfig* cConfigMenu::Widget() const {
    return widgetHandle >= 0 ? dynamic_cast<cUiFlbCommonConfig*>(UiGetScreen(widgetHandle)) : nullptr;
}

cUiFlbFieldMenuConfig* cConfigMenu::ConfigScreen() const {
    return configHandle >= 0 ? dynamic_cast<cUiFlbFieldMenuConfig*>(UiGetScreen(configHandle)) : nullptr;
}

// The first call runs Start, then goes on as a normal frame. The state handler chooses the next
// state word before the frame wait; the timer and a pending restart are looked at after it and can
// still replace that word. Once bit 15 is set, the same call runs Cleanup, so Step must not be
// called again after an end word.
uint32_t cConfigMenu::Step(void*) {
    if (setupDone == 0) {
        Start();
        setupDone = 1;
    }
    AppUpdateKeyRepeat();

    // Touch mode until a button is pressed; that press only wakes the pad cursor.
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (ctrl != nullptr && AppIsKeyInputMode() == 0) {
        ctrl->SetGroupEnabled(kGroupRows, false);
        ctrl->SetGroupEnabled(kGroupLeftArrow, false);
        ctrl->SetGroupEnabled(kGroupRightArrow, false);
        const ButtonState* buttons = AppGetButtonState();
        if (buttons != nullptr && buttons->pressed != 0) {
            AppSetKeyInputMode(1);
            const cUiFlbCommonConfig* widget = Widget();
            WakeRowCursor(*ctrl, widget != nullptr ? widget->FocusedRow() : 0);
        }
    }

    switch (auxWord1) {
    case 0:
    case kConfigTouch: auxWord1 = UpdateTouch(); break;
    case kConfigPrompt: auxWord1 = UpdateChoicePrompt(); break;
    default: break;
    }

    WaitFrame(true);
    if (GfxIsFadeIn() != 0 && GfxIsFadeFinished() != 0) GfxCancelFade();

    const bool expired = MenuGameData::IsTimerExpired(0);
    // The timer overrides whatever the handler has just chosen, even another leave word. As this
    // value has the leave bit set, the restart loop below is skipped too.
    if (expired) auxWord1 = kConfigLeaveSystem;

    if (cUiFlbCommonConfig* widget = Widget()) {
        const uint8_t flags[2] = {widget->patternChanged, widget->sizeChanged};
        // The pattern is tested before the size, and the first one taken sets the leave bit, which
        // ends the loop. If both have changed, the pattern's entry is the one reopened. A change
        // made during a fade waits here until the fade has finished.
        for (int k = 0; k < 2 && (auxWord1 & kLeaveBit) == 0; ++k) {
            if (flags[k] == 0 || GfxIsFadeFinished() == 0) continue;
            const cUiFlbFieldMenuConfig* screen = ConfigScreen();
            ConfigRestartScrollRow = screen != nullptr ? screen->topRow : 0;
            ConfigRestartFocusEntry = k == 0 ? kPatternEntry : kSizeEntry;
            // The ways out through Back store the widget's values themselves. A restart does not
            // pass through them, so the new values have to reach the data here, before Cleanup
            // writes the configuration.
            widget->StoreSettings(data);
            auxWord1 = kConfigRestart;
        }
    }

    if ((auxWord1 & kLeaveBit) == 0) return kRunning;
    if (expired) {
        // The fade runs while the screens still exist, since Cleanup destroys them.
        FadeScreen(0, kTimerFadeSteps);
        GfxEnableBrightnessOverlay();
    }
    WaitSoundEffects(true);
    Cleanup();
    // kConfigBackToMain, 0x8001, loses its top bit and gains 0x200, giving 0x0201 and an end word
    // of 0x02010000 with auxWord0 in the low half. The top byte 0x02 is what MenuRunConfig waits
    // for.
    return static_cast<uint32_t>((auxWord1 & 0x7DFF) | 0x200) << 16 | auxWord0;
}

// The interrupt object found here is kept so that Cleanup can put it back. Bind has to come before
// CreateScreens, which loads the widget from data and shows the help of rowCursor.
void cConfigMenu::Start() {
    previousInterrupt = cInterrupt::SetCurrent(this);
    Bind();
    CreateScreens();
    state = auxWord1 == kConfigPrompt ? kConfigPrompt : kConfigTouch;
    if (MenuScreenFailed(configHandle, "configuration")) {
        // Nothing could be shown or tapped: leave as cancel (the prompt) or back would.
        if (auxWord1 == kConfigPrompt && data != nullptr) data->SetResultWord(0, 255);
        // A leave word matches no case of the switch in Step, so the call that ran Start goes
        // straight on to Cleanup and returns the end word.
        auxWord1 = auxWord1 == kConfigPrompt ? kConfigLeavePrompt : kConfigBackToMain;
    }
}

void cConfigMenu::Bind() {
    state = 255;
    rowCursor = kHelpRow;
    data = MenuGameData::Get();
}

// The configuration screen comes first because the button, the widget and the background are all
// created on its handle. They take the priorities p - 1, p - 2 and p - 3 in that order.
void cConfigMenu::CreateScreens() {
    const uint32_t p = MenuFieldMenuPriority;
    configHandle = UiCreateScreen(102, -1, nullptr, p);
    UiSetInstanceTextColour(configHandle, "MES_CC_hcamp_str_table6_Ins0000", kLabelColour);

    backButton = UiCreateScreen(204, configHandle, "COMMON_Common_BtmPanel_Ins0000", p - 1);
    UiHideScreen(backButton);
    backTap = UiAddTapEx(configHandle, 2, "TAP_Ins0000", backButton, -1, -1, nullptr, 0);

    widgetHandle = UiCreateScreen(1, configHandle, "COMMON_Common_Config_Ins0000", p - 2);
    cUiFlbCommonConfig* widget = Widget();
    if (widget != nullptr) {
        widget->scissorParent = configHandle;
        widget->configScreen = configHandle;
        widget->SetMusic(SndGetCurrentMusic());
        widget->CreatePages(2);
        widget->LoadValues(data);
        widget->Open(widgetHandle, p + 1, this);
    }

    backgroundHandle = UiCreateScreen(UiGetBackgroundScreenId(), configHandle, "COMMON_Common_Bg_Ins0000", p - 3);

    cUiFlbFieldMenuConfig* screen = ConfigScreen();
    // The row pitch and the scrolling list are measured on the widget's top page, so both screens
    // must exist. With 12 list rows and 4 in view, the last full view starts at row 8.
    if (screen != nullptr && widget != nullptr) {
        screen->SetRowPitchFromInstance(widget->TopPage(), "TAP_Ins0002");
        screen->SetUpLinkedList(widgetHandle, configHandle, "AREA_Ins0000", widget->TopPage(), "TAP_Ins0002",
                                configHandle, "IMG_Scrollbar_00_Ins0000", "AREA_Ins0001", kVisibleRows, 1, kListRows,
                                1);
    }
    // Row 0 is a valid place to restart from, which is why the test is for -1 and not for zero.
    if (ConfigRestartScrollRow >= 0) {
        GfxFadeIn(0, kRestartFadeFrames);
        if (screen != nullptr) screen->SetScrollPos(ConfigRestartScrollRow, 0);
    }

    if (screen != nullptr) {
        // Without data the options stay zero and the help is still shown.
        uint8_t options[kMenuOptionCount] = {};
        for (int n = 0; n < kMenuOptionCount && data != nullptr; ++n) options[n] = static_cast<uint8_t>(data->GetOption(n));
        screen->ShowHelpForRow(options, rowCursor);
    }
    // This comes before the cursor is woken below, where the widget is asked for its focused row.
    if (ConfigRestartFocusEntry >= 0 && widget != nullptr) widget->FocusHeader(ConfigRestartFocusEntry);

    SetTitleText(configHandle, "SCISSOR_Ins0001");

    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) {
        ctrl->SetGroup(kGroupBack, UiNewTapPassiveButton(configHandle, backTap, kButtonCancel));
        ctrl->SelectGroup(kGroupRows, -1);
        ctrl->SetGroupShowCursor(kGroupRows, false);
        // A restart from the keys keeps the key cursor on the row it was on, whose values
        // are open again, with the list scrolled back: from row 0 the cursor would pull the
        // list up to the top.
        if (ConfigRestartFocusEntry >= 0 && AppIsKeyInputMode() != 0 && widget != nullptr)
            WakeRowCursor(*ctrl, widget->FocusedRow());
    }
}

// Returns the next state word, which is the current one unless the player goes back. There are two
// ways back, a back request and a tap on the button, and both store the widget's values into data
// before leaving.
uint16_t cConfigMenu::UpdateTouch() {
    const uint16_t stay = auxWord1;
    if (GfxIsFadeCovering() != 0) return stay;
    cUiFlbCommonConfig* widget = Widget();

    AppLockKeyRequests();
    // While a pattern change waits for its restart in Step, a back request is neither taken nor
    // answered here.
    const bool backRequested = AppIsBackRequested() != 0 && (widget == nullptr || widget->patternChanged == 0);
    if (backRequested) {
        if (UiIsTapEnabled(configHandle, backTap) != 0) {
            if (widget != nullptr) {
                widget->closing = 1;
                SndPlaySoundById(kSoundMove);
                widget->StoreSettings(data);
            }
            // A request that is taken is answered with 1. If the button's tap is disabled, it is
            // answered with 0 further down and the menu stays.
            AppAckBackRequest(1);
            AppAckMenuRequest(1);
            AppLockKeyRequests();
            return kConfigBackToMain;
        }
        AppAckBackRequest(0);
        AppLockKeyRequests();
        return stay;
    }
    AppLockKeyRequests();

    int handle = -1, tap = -1;
    const uint32_t active = UiGetActiveTap(&handle, &tap);
    // tap starts at -1, so a backTap of -1 would match it without the last test.
    if ((active & kUiTapEventDecided) != 0 && handle == configHandle && tap == backTap && backTap >= 0) {
        if (widget != nullptr) {
            widget->closing = 1;
            widget->StoreSettings(data);
        }
        return kConfigBackToMain;
    }
    return stay;
}

uint16_t cConfigMenu::UpdateChoicePrompt() {
    const KeyRepeatState* keys = AppGetKeyRepeatState();
    if (keys == nullptr) return auxWord1;
    if ((keys->repeating & (kKeyUp | kKeyDown)) != 0) {
        // There are two choices, 0 and 1, so Up and Down do the same: either key turns 0 into 1
        // and 1 back into 0.
        promptChoice ^= 1;
        return auxWord1;
    }
    if ((keys->pressed & kKeyA) != 0) {
        // B leaves both this byte and the option as they are. The caller can tell the two ways out
        // by result word 0, which is 0 after A and 255 after B.
        EmuMapWrite8(kPromptByte, 0);
        if (data != nullptr) {
            // As the handheld-style prompt stores it: the option reads the other way round
            // in the first language.
            data->SetOption(kMenuOptMessageScript, MenuLanguage() == 0 ? promptChoice ^ 1 : promptChoice);
            data->SetResultWord(0, 0);
        }
        return kConfigLeavePrompt;
    }
    if ((keys->pressed & kKeyB) != 0) {
        if (data != nullptr) data->SetResultWord(0, 255);
        return kConfigLeavePrompt;
    }
    return auxWord1;
}

void cConfigMenu::Cleanup() {
    if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
    StopGradation();
    if (data != nullptr) {
        // With the cursor memory option off, the remembered positions are reset before the
        // configuration is stored.
        if (data->GetOption(kMenuOptCursorMemory) == 0) data->ResetCursorMemory();
        data->StoreConfig();
    }
    cInterrupt::SetCurrent(previousInterrupt);

    // The flags live in the widget, so they are copied before its screen is destroyed and its
    // handle cleared.
    bool patternChanged = false, sizeChanged = false;
    if (cUiFlbCommonConfig* widget = Widget()) {
        patternChanged = widget->patternChanged != 0;
        sizeChanged = widget->sizeChanged != 0;
    }
    if (backTap >= 0) UiRemoveTap(configHandle, backTap);
    backTap = -1;
    if (backButton >= 0) UiDestroyScreen(backButton);
    backButton = -1;
    if (cUiFlbCommonConfig* widget = Widget()) widget->Close();
    // The configuration screen goes last, as the others were created on it.
    for (int32_t* handle : {&widgetHandle, &backgroundHandle, &configHandle}) {
        if (*handle >= 0) UiDestroyScreen(*handle);
        *handle = -1;
    }
    UiResetAllTaps();
    HideTitleText();

    // After a pattern or size change the restart position is kept for the next menu. Any other way
    // out clears it, so the next opening starts at the top of the list.
    if (patternChanged) {
        UiDropWindowLayouts();
    } else if (!sizeChanged) {
        ConfigRestartScrollRow = -1;
        ConfigRestartFocusEntry = -1;
    }
}

// ---------------------------------------------------------------------------- row cursor

bool cConfigMenu::cTapGroupConfig::Update() {
    const ButtonState* buttons = AppGetButtonState();
    const uint32_t pressed = buttons != nullptr ? buttons->pressed : 0;
    const uint32_t repeat = buttons != nullptr ? buttons->repeat : 0;
    // Taken before the base class runs, so the test below does not depend on what that call does
    // to the flag.
    const bool wasReady = ready != 0;
    // The base class is left out on a frame with a confirm press. The one use made of that press
    // here is on the music row.
    if ((pressed & kButtonConfirm) == 0) cTapGroupFinger::Update();
    // The press that woke the cursor does nothing more.
    if (owner == nullptr || !wasReady) return true;
    cUiFlbCommonConfig* widget = owner->Widget();
    cUiFlbFieldMenuConfig* screen = owner->ConfigScreen();
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    if (widget == nullptr || screen == nullptr || !Inside(cursor)) return true;

    const int r = cursor;
    const int top = screen->topRow;
    // A cursor outside the view scrolls the list and ends the frame, so no value changes on a row
    // that is out of sight. With top 3 and the cursor on 7, the list moves to 4 and shows rows 4
    // to 7.
    if (r < top) {
        screen->SetScrollPos(r, 0);
        return true;
    }
    if (r >= top + kVisibleRows) {
        screen->SetScrollPos(r - (kVisibleRows - 1), 0);
        return true;
    }
    // List positions and widget rows can differ, so the tables below are indexed by the widget's
    // row.
    const int row = widget->RowOfListIndex(r);
    if (row >= 0 && row < kConfigOptionRows) {
        int step = 0;
        if ((repeat & kButtonRight) != 0)
            step = 1;
        else if ((repeat & kButtonLeft) != 0)
            step = -1;
        if (step != 0) {
            const int value = widget->CycleValue(row, step);
            SndPlaySoundById(kSoundMove);
            // CycleValue gives the index of the new value, and the change is then sent to the
            // widget as a tap on that value's entry.
            widget->SendTap(2, ConfigOptionValueEntries[row][value]);
        }
    }
    if (row == kMusicRow) {
        // The arrow groups belong to the music row and are switched off again as soon as the
        // cursor is on another row in view.
        if (ctrl != nullptr) {
            ctrl->SetGroupEnabled(kGroupLeftArrow, true);
            ctrl->SetGroupEnabled(kGroupRightArrow, true);
        }
        if ((pressed & kButtonConfirm) != 0) widget->SendTap(2, kPlayEntry);
    } else if (ctrl != nullptr) {
        ctrl->SetGroupEnabled(kGroupLeftArrow, false);
        ctrl->SetGroupEnabled(kGroupRightArrow, false);
    }
    return true;
}

cTapGroupFinger* UiNewTapGroupConfig(int columns, int orientation) {
    return new (std::nothrow) cConfigMenu::cTapGroupConfig(columns, orientation);
}

void ConfigTapGroupSetOwner(cTapGroupFinger* group, cConfigMenu* owner) {
    if (auto* config = dynamic_cast<cConfigMenu::cTapGroupConfig*>(group)) config->owner = owner;
}

// Runs the menu to its end. Each leave state has 0x80 as its high byte, which Step turns into
// 0x02, so the loop ends for all of them.
extern "C" uint32_t MenuRunConfig(int promptFlag) {
    auto* menu = new cConfigMenu(promptFlag);
    uint32_t word = 0;
    do {
        word = menu->Step(nullptr);
    } while ((word & 0xFF000000u) != 0x02000000u);
    delete menu;
    return word;
}
