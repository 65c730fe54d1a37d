// The menus that read the key register, run by the dispatcher in real host frames with
// the keyboard's keys: the accessory menu, the name entry and the share screen (which
// exist only in the handheld style) and the touch configuration menu's two-choice
// question of id 18 each take the key that ends them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "app/frame.h"
#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "menus/accessory_menu.h"
#include "menus/config_menu.h"
#include "menus/interrupt.h"
#include "menus/menu_entry.h"
#include "menus/name_entry_menu.h"
#include "menus/share_screen.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/menu_game_data.h"
#include "store/settings.h"
#include "menu_fixture.h"
#include "menu_frame_driver.h"
#include "menu_key_hold.h"
#include "support/main_menu_answer.h"
#include "support/title_screens.h"
#include "frame_keys.h"

namespace key_register_menus_test {
namespace {

using mainmenuanswer::MainMenuAnswer;

constexpr uint32_t kKeyB = 0x002, kKeyStart = 0x008;

// The script of one run: while the menu under test is current, its key is pressed on the
// keyboard every 16 frames for 2 frames. Should the key never reach the menu, the key is
// put straight into the key register from frame kNoKeyLimit on, so that the run ends.
constexpr int kNoKeyLimit = 400;
struct Script {
    bool (*current)() = nullptr;
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    uint32_t key = 0;  // the key register's bit of that key
    int frames = 0;    // frames the menu under test was current
    bool down = false;
};
Script g_script;

void PlayScript() {
    Script& s = g_script;
    if (!s.current()) {
        if (s.down) framekeys::Push(s.code, false);
        s.down = false;
        MainMenuAnswer::Frame();
        titlescreens::AnswerTitle();
        return;
    }
    const int frame = ++s.frames;
    if (frame % 16 == 0) {
        framekeys::Push(s.code, true);
        s.down = true;
    } else if (frame % 16 == 2 && s.down) {
        framekeys::Push(s.code, false);
        s.down = false;
    }
    if (frame >= kNoKeyLimit) MenuKeyHold::Hold(frame % 2 != 0 ? s.key : 0);
}

template <class Menu>
bool Current() {
    return dynamic_cast<Menu*>(cInterrupt::Current()) != nullptr;
}

class KeyRegisterMenusTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppInstallDefaultKeyboardMap();
        AppResetControllerStates(InputDevicesGet());
        ASSERT_EQ(AppCreateInputObjects(), 1);
        style_ = AppGetConfirmStyle();
        AppSetConfirmStyle(2);  // Return confirms, Backspace cancels
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        MenuUseTouchUi = 1;
        // A member at party position 0 for the accessory menu.
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        for (int k = 31; k < 37; ++k) RecordOf(0)[k] = 0xFF;
        Join(0, 0);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppRunFrame();
        AppSetConfirmStyle(style_);
        MenuKeyHold::Hold(0);
        MenuFrameTest::TearDown();
    }
    // Runs the menu system from `id` with the script's key; answers the frames the menu
    // under test was current.
    static int Run(int id, int operand, bool (*current)(), SDL_Scancode code, uint32_t key) {
        g_script = Script{current, code, key};
        PendingReset();
        SetFrameAction(&PlayScript);
        MenuDispatch(id, operand);
        SetFrameAction(nullptr);
        return g_script.frames;
    }

    int style_ = 0;
};

TEST_F(KeyRegisterMenusTest, TheHandheldStyleMenusOfEitherStyleTakeTheKeyboard) {
    const struct Case {
        const char* name;
        int id;
        bool (*current)();
        SDL_Scancode code;
        uint32_t key;
    } cases[] = {
        // B in the choice of action goes back to the main menu.
        {"accessory", 5, &Current<cAccessMenu>, SDL_SCANCODE_BACKSPACE, kKeyB},
        // Start keeps the name and goes back to the main menu.
        {"name entry", 15, &Current<cVorarMenu>, SDL_SCANCODE_SPACE, kKeyStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int touch : {1, 0}) {
            MenuUseTouchUi = touch;
            MainMenuAnswer main(nullptr, false);
            const int frames = Run(c.id, 0, c.current, c.code, c.key);
            EXPECT_GT(frames, 0);
            EXPECT_LT(frames, kNoKeyLimit) << "the menu got its key from the keyboard, touch " << touch;
            EXPECT_EQ(main.Openings(), 1) << "and went back to the main menu";
            EXPECT_EQ(AppIsMenuKeyRegister(), 0);
        }
    }
}

TEST_F(KeyRegisterMenusTest, TheTouchConfigurationQuestionOfId18TakesTheKeyboard) {
    MenuGameData::Get()->SetResultWord(0, 7);
    const int frames = Run(18, 0, &Current<cConfigMenu>, SDL_SCANCODE_BACKSPACE, kKeyB);
    EXPECT_LT(frames, kNoKeyLimit) << "the question got B from the keyboard";
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255) << "cancelled";
    EXPECT_EQ(AppIsMenuKeyRegister(), 0);
}

TEST_F(KeyRegisterMenusTest, TheShareScreenTakesTheKeyboardAndGoesBackToTheTitle) {
    titlescreens::Screens screens;
    titlescreens::DecideState(1);
    const int frames = Run(22, 0, &Current<cQXShareMP>, SDL_SCANCODE_BACKSPACE, kKeyB);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, kNoKeyLimit) << "the share screen got B from the keyboard";
    EXPECT_EQ(titlescreens::TitlesSeen(), 1) << "then the title";
    EXPECT_EQ(AppIsMenuKeyRegister(), 0);
}

}  // namespace
}  // namespace key_register_menus_test
