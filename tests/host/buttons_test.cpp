// Logical buttons from the driver mask, the key register of the field, the menus' key
// auto-repeat and the small input services. Keys reach the buttons through the
// keyboard handler and the PC driver, as they do in a host frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include "support/held_keys.h"
#include "support/touch_overlay.h"

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "common/pending_call.h"
#include "bridges/ui_bridges.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "ui/mes_mgr.h"
#include "store/menu_game_data.h"

namespace buttons_test {

namespace {

void MakeKeyboardRecord() {
    const struct {
        int slot;
        SDL_Scancode key;
    } defaults[] = {
        {0, SDL_SCANCODE_RETURN}, {1, SDL_SCANCODE_BACKSPACE}, {2, SDL_SCANCODE_X},     {3, SDL_SCANCODE_ESCAPE},
        {4, SDL_SCANCODE_TAB},    {6, SDL_SCANCODE_SPACE},     {9, SDL_SCANCODE_LSHIFT}, {10, SDL_SCANCODE_RSHIFT},
        {11, SDL_SCANCODE_UP},    {12, SDL_SCANCODE_DOWN},     {13, SDL_SCANCODE_LEFT}, {14, SDL_SCANCODE_RIGHT},
    };
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    for (int slot = 0; slot < kInputSlotCount; ++slot) store->SetKeyPair(kKeyboardRecordName, slot, -1, -1, false);
    for (const auto& d : defaults) store->SetKeyPair(kKeyboardRecordName, d.slot, d.key, -1, false);
}

uint16_t KeyInput() { return EmuMapRead16(kKeyInputAddress); }
void SetKeyInput(uint16_t v) { EmuMapWrite16(kKeyInputAddress, v); }

class InputButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        MakeKeyboardRecord();
        AppResetControllerStates(InputDevicesGet());
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);
        AppSuppressInput(0);
        SetKeyInput(0xFFFF);
    }
    void TearDown() override {
        AppResetControllerStates(InputDevicesGet());
        PendingReset();
    }

    // Exactly these keys are held; then one input update.
    void Hold(std::initializer_list<SDL_Scancode> keys) {
        HoldKeys(keys);
    }
    const ButtonState& Buttons() { return *AppGetButtonState(); }
};

TEST_F(InputButtonsTest, DriverBitsMapToGameButtons) {
    struct Case {
        uint32_t driver, style1, style2;
    };
    const Case cases[] = {
        {0x10000, 0x1, 0x1}, {0x4, 0x4, 0x4},         {0x1, 0x8, 0x8},       {0x10, 0x10, 0x10},
        {0x20, 0x20, 0x20},  {0x40, 0x40, 0x40},      {0x80, 0x80, 0x80},    {0x100, 0x100, 0x100},
        {0x800, 0x200, 0x200}, {0x4000, 0x400, 0x400}, {0x8000, 0x800, 0x800}, {0x80000, 0x4000, 0x4000},
        {0x40000, 0, 0},     {0x2, 0x1, 0x2},         {0x8, 0x2, 0x1},       {0x200, 0, 0},
        {0xA, 0x3, 0x3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        AppSetConfirmStyle(1);
        EXPECT_EQ(AppMapDriverButtons(c.driver), c.style1);
        AppSetConfirmStyle(2);
        EXPECT_EQ(AppMapDriverButtons(c.driver), c.style2);
    }
}

TEST_F(InputButtonsTest, KeysBecomeButtonsThroughTheDriver) {
    Hold({SDL_SCANCODE_SPACE});
    EXPECT_EQ(Buttons().held, kButtonStart | kButtonStart2);
    Hold({SDL_SCANCODE_RETURN, SDL_SCANCODE_LEFT});
    EXPECT_EQ(Buttons().held, kButtonConfirm | kButtonLeft);
    Hold({SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB});  // back reaches no game button
    EXPECT_EQ(Buttons().held, kButtonCancel);
    Hold({SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_X, SDL_SCANCODE_ESCAPE});
    EXPECT_EQ(Buttons().held, kButtonLeftShoulder | kButtonRightShoulder | kButtonFourth | kButtonThird);

    AppSetConfirmStyle(1);  // controller B (Backspace) confirms, A (Return) cancels
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().held, kButtonCancel);
    Hold({SDL_SCANCODE_BACKSPACE});
    EXPECT_EQ(Buttons().held, kButtonConfirm);
}

TEST_F(InputButtonsTest, PressedReleasedAndRepeatFollowTheCore) {
    std::vector<int> repeats;
    for (int frame = 0; frame <= 41; ++frame) {
        Hold({SDL_SCANCODE_DOWN});
        if (frame == 0) {
            EXPECT_EQ(Buttons().pressed, kButtonDown);
        }
        if (frame == 1) {
            EXPECT_EQ(Buttons().pressed, 0u);
        }
        if (Buttons().repeat & kButtonDown) repeats.push_back(frame);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 30, 40}));
    Hold({});
    EXPECT_EQ(Buttons().released, kButtonDown);
    EXPECT_EQ(Buttons().held, 0u);
}

TEST_F(InputButtonsTest, SuppressEmptiesFramesMinusOneUpdates) {
    AppSuppressInput(1);
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().held, kButtonConfirm);

    AppSuppressInput(3);
    EXPECT_EQ(AppMapDriverButtons(0x8), 0u);
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().held, 0u);
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().held, 0u);
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().held, kButtonConfirm);
    EXPECT_EQ(AppMapDriverButtons(0x8), kButtonConfirm);
}

TEST_F(InputButtonsTest, ClearingButtonsAndInputState) {
    Hold({SDL_SCANCODE_RETURN, SDL_SCANCODE_UP});
    AppClearButtons(kButtonConfirm);
    EXPECT_EQ(Buttons().held, kButtonUp);
    EXPECT_EQ(Buttons().pressed, kButtonUp);
    EXPECT_EQ(Buttons().repeat, kButtonConfirm | kButtonUp);  // only held and pressed are cleared

    // After the core's masks are cleared, a key still held counts as newly pressed.
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().pressed, 0u);
    AppClearInputState();
    EXPECT_EQ(AppGetInputObject()->Held(), 0u);
    Hold({SDL_SCANCODE_RETURN});
    EXPECT_EQ(Buttons().pressed, kButtonConfirm);
    EXPECT_EQ(Buttons().repeat, kButtonConfirm);
}

TEST_F(InputButtonsTest, KeyInputModeAndSmallServices) {
    AppSetKeyInputMode(1);
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    AppSetKeyInputMode(0);
    EXPECT_EQ(AppIsKeyInputMode(), 0);
    AppSetKeyInputMode(5);
    EXPECT_EQ(AppIsKeyInputMode(), 1);
    Hold({SDL_SCANCODE_RETURN});
    AppCreateInputObjects();  // clears the buttons and the mode
    EXPECT_EQ(AppIsKeyInputMode(), 0);
    EXPECT_EQ(Buttons().held, 0u);

    EXPECT_EQ(AppGetInputDriverStatus(), 0);
    EXPECT_EQ(AppIsBackRequested(), 0);
    AppAckBackRequest(1);
    AppAckMenuRequest(1);
    AppResetMenuRequest();
    EXPECT_EQ(AppLockKeyRequests(), 0);
    EXPECT_EQ(AppIsBackRequested(), 0);
}

struct RegisterCase {
    const char* what;
    std::vector<SDL_Scancode> keys;
    int blowMode;
    int touchState;
    int configByte;  // -1: no game-data view
    uint16_t before;
    uint16_t after;
    uint8_t cancel, up, down, shoulder;
};

TEST_F(InputButtonsTest, HeldButtonsReachTheKeyRegister) {
    using K = SDL_Scancode;
    const K kUp = SDL_SCANCODE_UP, kDown = SDL_SCANCODE_DOWN, kLeft = SDL_SCANCODE_LEFT, kRight = SDL_SCANCODE_RIGHT;
    const K kOk = SDL_SCANCODE_RETURN, kBack = SDL_SCANCODE_BACKSPACE, kR = SDL_SCANCODE_RSHIFT;
    const RegisterCase cases[] = {
        // field
        {"up+left, no view: diagonal", {kUp, kLeft}, 0, 0, -1, 0xFFFF, 0xFF9F, 0, 0, 0, 0},
        {"up+left, diagonal on", {kUp, kLeft}, 0, 0, 1, 0xFFFF, 0xFF9F, 0, 0, 0, 0},
        {"up+left, diagonal off: left wins", {kUp, kLeft}, 0, 0, 0, 0xFFFF, 0xFFDF, 0, 0, 0, 0},
        {"down+right", {kDown, kRight}, 0, 0, 1, 0xFFFF, 0xFF6F, 0, 0, 0, 0},
        {"up+right", {kUp, kRight}, 0, 0, 1, 0xFFFF, 0xFFAF, 0, 0, 0, 0},
        {"down+left", {kDown, kLeft}, 0, 0, 1, 0xFFFF, 0xFF5F, 0, 0, 0, 0},
        {"up+down: up first", {kUp, kDown}, 0, 0, 1, 0xFFFF, 0xFFBF, 0, 0, 0, 0},
        {"down alone", {kDown}, 0, 0, 0, 0xFFFF, 0xFF7F, 0, 0, 0, 0},
        {"confirm", {kOk}, 0, 0, 1, 0xFFFF, 0xFFFE, 0, 0, 0, 0},
        {"cancel and shoulder stay out", {kBack, kR, SDL_SCANCODE_SPACE}, 0, 0, 1, 0xFFFF, 0xFFFF, 0, 0, 0, 0},
        {"directions released, other keys kept", {}, 0, 0, 1, 0xFF00, 0xFFF0, 0, 0, 0, 0},
        // blow-icon overlay: down never written, confirm ignored
        {"blow icon", {kBack, kLeft, kRight, kUp, kDown, kOk}, 1, 0, 1, 0xFFFF, 0xFF8F, 1, 0, 0, 0},
        // touch-movement overlay
        {"strafe", {kR, kLeft, kUp}, 0, 1, 1, 0xFFFF, 0xFF9F, 0, 0, 0, 1},
        {"strafe right+down", {kR, kRight, kDown, kBack}, 0, 2, 1, 0xFFFF, 0xFF6F, 0, 0, 0, 1},
        {"confirm climbs, up flags", {kOk, kBack, kLeft, kUp}, 0, 1, 1, 0xFFFF, 0xFF9F, 1, 1, 0, 0},
        {"descend", {kDown, kRight}, 0, 2, 1, 0xFFFF, 0xFFEF, 0, 0, 1, 0},
        {"up before down", {kUp, kDown}, 0, 1, 1, 0xFFFF, 0xFFFF, 0, 1, 0, 0},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(c.what);
        PendingReset();
        EmuSetBlowIconKeyMode(c.blowMode);
        touchoverlay::EnterState(c.touchState);
        // The menus' game-data view and its option 11 (bit 7 of 0x02001D4F), or none.
        MenuGameData::Release();
        if (c.configByte >= 0) {
            const uint8_t config = EmuMapRead8(0x02001D4F);
            EmuMapWrite8(0x02001D4F, c.configByte ? config | 0x80 : config & 0x7F);
            ASSERT_NE(MenuGameData::Get(), nullptr);
            EmuMapWrite8(0x02001D4F, config);
        }
        HoldKeys(c.keys);
        SetKeyInput(c.before);
        AppMapKeysToKeyRegister();
        EXPECT_EQ(KeyInput(), c.after);
        EXPECT_EQ(AppGetMoveOverlayCancel(), c.cancel);
        EXPECT_EQ(AppGetMoveOverlayUp(), c.up);
        EXPECT_EQ(AppGetMoveOverlayDown(), c.down);
        EXPECT_EQ(AppGetMoveOverlayShoulder(), c.shoulder);
        EXPECT_EQ(AppIsWmActionHeld(), c.cancel);
        EXPECT_EQ(AppIsWmClimbHeld(), c.up);
        EXPECT_EQ(AppIsWmDescendHeld(), c.down);
        EXPECT_EQ(AppIsWmStrafeHeld(), c.shoulder);
    }
    MenuGameData::Release();

    // The flags are cleared by the next write.
    PendingReset();
    touchoverlay::EnterState(1);
    Hold({SDL_SCANCODE_RSHIFT});
    AppMapKeysToKeyRegister();
    ASSERT_EQ(AppGetMoveOverlayShoulder(), 1);
    PendingReset();
    Hold({});
    SetKeyInput(0xFFFF);
    AppMapKeysToKeyRegister();
    EXPECT_EQ(AppGetMoveOverlayShoulder(), 0);
    EXPECT_EQ(KeyInput(), 0xFFFF);
    touchoverlay::LeaveState();
}

TEST_F(InputButtonsTest, MenuKeyRepeatReportsOnPressThenFourteenThenEveryFour) {
    AppResetKeyRepeat();
    const KeyRepeatState* s = AppGetKeyRepeatState();
    EXPECT_EQ(s->delayLimit, 10);
    EXPECT_EQ(s->repeatLimit, 3);

    std::vector<int> reports, pressed;
    for (int frame = 0; frame <= 30; ++frame) {
        // A held from frame 0; L (bit 9) joins on frame 5.
        SetKeyInput(frame >= 5 ? 0xFDFE : 0xFFFE);
        uint32_t mask = AppUpdateKeyRepeat();
        EXPECT_EQ(mask, s->repeating);
        if (mask & 0x1) reports.push_back(frame);
        if (s->pressed & 0x1) pressed.push_back(frame);
        if (frame == 5) {
            EXPECT_EQ(s->pressed, 0x200);
        }
        if (frame == 19) {
            EXPECT_EQ(mask & 0x200, 0x200u);
        }  // 14 frames after its own press
        EXPECT_EQ(s->held, frame >= 5 ? 0x201 : 0x001);
    }
    EXPECT_EQ(reports, (std::vector<int>{0, 14, 18, 22, 26, 30}));
    EXPECT_EQ(pressed, (std::vector<int>{0}));

    // Released for one frame and pressed again: reports at once, then waits again.
    SetKeyInput(0xFFFF);
    EXPECT_EQ(AppUpdateKeyRepeat(), 0u);
    SetKeyInput(0xFFFE);
    EXPECT_EQ(AppUpdateKeyRepeat(), 1u);
    EXPECT_EQ(AppUpdateKeyRepeat(), 0u);

    // Bits above the ten keys never count.
    AppResetKeyRepeat();
    SetKeyInput(0x03FF);
    EXPECT_EQ(AppUpdateKeyRepeat(), 0u);
    EXPECT_EQ(s->held, 0);
}

// The default confirm style is taken from the message language once per process, so
// each language is tried in a fresh copy of the process: a forked one, which costs far
// less than starting the test program again. Death tests run before all others, when
// nothing has started a thread yet. The message manager takes its language from the
// settings when it is made; -65536 stands for no manager.
void MakeMessageManager(int language) {
    UiMesMgrShutdown();
    AppGetSettings()->words[SettingsBlock::kLanguageWord] = language;
    if (language >= 0) UiMesMgrInit();
}

int DefaultStyleCheck(int language, int expected) {
    MakeMessageManager(language);
    if (UiMesLanguage() != language) return 6;
    if (AppGetConfirmStyle() != expected) return 1;  // still -1: takes the default
    MakeMessageManager(expected == 2 ? 3 : 0);
    if (AppDefaultConfirmStyle() != expected) return 2;  // cached
    AppSetConfirmStyle(expected == 2 ? 1 : 2);
    AppSetConfirmStyle(-5);  // negative: back to the cached default
    if (AppGetConfirmStyle() != expected) return 3;
    // Controller A (driver bit 0x8): confirm with style 2, cancel with style 1.
    uint32_t a = AppMapDriverButtons(0x8);
    if (a != (expected == 2 ? kButtonConfirm : kButtonCancel)) return 4;
    return 0;
}

TEST(InputButtonsDeathTest, DefaultConfirmStyleFollowsTheLanguage) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const struct {
        int language, style;
    } cases[] = {{0, 2}, {1, 2}, {3, 1}, {6, 1}, {7, 2}, {10, 2}, {11, 1}, {-65536, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EXIT(std::exit(DefaultStyleCheck(c.language, c.style)), ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace

}  // namespace buttons_test
