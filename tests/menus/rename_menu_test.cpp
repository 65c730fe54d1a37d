// The rename menu over host frames, the real name input screen and the store stand-in's
// gamepad text input: the quiet and the game's form, the buttons, how a name is stored,
// the gamepad input submitted, cancelled or absent, and the end of countdown timer 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>
#include <cstring>
#include <memory>
#include <string>

#include "store/buttons.h"
#include "store/param_record.h"
#include "store/text_input.h"
#include "menus/menu_entry.h"
#include "menus/menu_runners.h"
#include "menus/rename_menu.h"
#include "platform/store_client.h"
#include "platform/store_lifecycle.h"
#include "screens/input_screens.h"
#include "ui/tap_group.h"
#include "touch_menu_fixture.h"

namespace rename_menu_test {
namespace {

using screenlayout::Names;

// These are indexes for the screen's GetTapId(), which Tap() turns into the id of the area to
// touch.
constexpr int kDefaultTap = 1, kConfirmTap = 2, kFieldTap = 3;
const std::string kGrin = "\xF0\x9F\x98\x80";  // one 4-byte character

// The buffer starts zeroed and its last byte is held back from the call, so the text read is ended
// even at full length.
std::string TextInput() {
    char text[kTextInputCapacity] = {};
    AppGetTextInput(text, kTextInputCapacity - 1);
    return text;
}

std::string StoredName(int c) { return cMobileAdditionalParam::GetInstance()->Names().GetName(c); }

// Holds one menu at a time and moves it by hand, one Step() per frame. The answer 0x01000000 means
// the menu is still running; a word starting with 0x02 is an exit.
class RenameMenuTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        Layouts({{cUiFlbInput::kScreenId,
                  Names({"TAP_Ins0000", "TAP_Ins0002", "TAP_Ins0003", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_anime_Btn_010_On_Ins0000", "COMMON_Common_anime_Btn_010_On_Ins0001",
                         "NULL_FACE_L_Ins0000", "MES_LC_h_cha_mes_Ins0000"})},
                 {cUiFlbInput::kEffectScreenId, {}},
                 {UiGetBackgroundScreenId(), {}},
                 {216, {}}});
        // The store is closed and started again so that each test begins with a fresh client. The
        // utilities are switched on explicitly because one test turns them off.
        store::Shutdown();
        ASSERT_TRUE(store::Init());
        store::SetUtilsAvailable(true);
        store::ResetGamepadTextInput();
        AppSetTextInput(nullptr);
        MenuRenameCharacter = -1;
        MenuRenameEditing = 0;
    }
    void TearDown() override {
        // The menu is destroyed first, while the store and the text input it works with are still
        // up.
        menu_.reset();
        store::ResetGamepadTextInput();
        store::SetUtilsAvailable(true);
        store::Shutdown();
        AppSetTextInput(nullptr);
        MenuRenameCharacter = -1;
        MenuRenameEditing = 0;
        MenuTouchTest::TearDown();
    }

    // The opening includes the first step, which already creates the screen and asks for the
    // gamepad text. With a menu still in menu_, the new one would be constructed before the old
    // one is destroyed, so tests that open several reset it in between.
    uint32_t Open(uint32_t operand) {
        menu_ = std::make_unique<cReNameMenu>(operand);
        return menu_->Step(nullptr);
    }
    // A finger on one of the screen's buttons, then the menu's next frame.
    uint32_t Tap(int index) {
        // The touch takes effect only in the step that follows. The screen must exist, so this is
        // for use between Open() and the closing.
        TouchTap(menu_->screenHandle, menu_->screen->GetTapId(index));
        return menu_->Step(nullptr);
    }
    // Steps until the menu answers a word outside the running one (at most `limit` frames).
    uint32_t RunOut(int limit = 100) {
        // Starting from the running word makes the loop step at least once. If the limit is
        // reached the running word comes back, and a comparison with an exit word fails instead of
        // hanging.
        uint32_t word = 0x01000000;
        for (int i = 0; i < limit && word == 0x01000000; ++i) word = menu_->Step(nullptr);
        return word;
    }

    std::unique_ptr<cReNameMenu> menu_;
};

TEST_F(RenameMenuTest, TheQuietFormAndTheGamesFormStartCloseAndLeaveTheirOwnWays) {
    struct Case {
        // The low digit is the character, 2 in both cases, and 0x80 selects the quiet form, which
        // starts from the stored name, skips the fades and leaves with a different word.
        uint32_t operand;
        const char* start;  // the default name is message text, empty without messages
        uint32_t word;
        bool fades;
    } const cases[] = {
        {0x82, "Terra", 0x02010000, false},
        {0x02, "", 0x02000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operand);
        PendingReset();
        cMobileAdditionalParam::GetInstance()->Names().SetName(2, "Terra", 27);
        // Clears the request count, so that the single show expected below belongs to this pass
        // alone.
        store::ResetGamepadTextInput();
        ASSERT_EQ(Open(c.operand), 0x01000000u);
        ASSERT_NE(menu_->screen, nullptr);
        EXPECT_EQ(TextInput(), c.start);
        EXPECT_EQ(MenuRenameCharacter, 2);
        EXPECT_EQ(MenuRenameEditing, 1);
        const store::GamepadTextRequest shown = store::LastGamepadTextRequest();
        EXPECT_EQ(shown.shows, 1);
        EXPECT_EQ(shown.description, "ReName");
        EXPECT_EQ(shown.maxCharacters, 6u);
        EXPECT_EQ(shown.existingText, c.start);

        // The opening step has already started the fade-in. Its 16 frames must pass before the
        // next step can enter the editing state.
        if (c.fades) {
            EXPECT_EQ(FadeDirection(), 0);
            EXPECT_EQ(FadeFrames(), 16);
            for (int i = 0; i < 16; ++i) menu_->Step(nullptr);
            EndFadeAsDrawn();
        }
        menu_->Step(nullptr);  // into the editing state
        EXPECT_EQ(menu_->auxWord1, 2);
        AppSetTextInput("Tina");
        EXPECT_EQ(menu_->Step(nullptr), 0x01000000u);
        EXPECT_STREQ(menu_->shownText, "Tina") << "the typed text reached the screen";
        // Read before the tap so that the confirming frame is counted too.
        const int before = HostFrames();
        EXPECT_EQ(Tap(kConfirmTap), 0x01000000u);
        // The name is stored and both globals are cleared in the confirming frame itself, before
        // any closing fade.
        EXPECT_EQ(StoredName(2), "Tina");
        EXPECT_EQ(MenuRenameEditing, 0);
        EXPECT_EQ(MenuRenameCharacter, -1);
        // One step starts the fade-out and 16 more let it run, all answering the running word; the
        // exit word comes only afterwards.
        if (c.fades) {
            EXPECT_EQ(menu_->Step(nullptr), 0x01000000u);
            EXPECT_EQ(FadeDirection(), 1);
            EXPECT_EQ(FadeFrames(), 16);
            for (int i = 0; i < 16; ++i) EXPECT_EQ(menu_->Step(nullptr), 0x01000000u);
            EndFadeAsDrawn();
        }
        EXPECT_EQ(RunOut(), c.word);
        const int closing = HostFrames() - before;
        if (!c.fades) {
            EXPECT_EQ(closing, 3) << "confirm, close, leave";
            EXPECT_EQ(FadeDirection(), -1) << "no fade at all";
        }
        menu_.reset();
    }
}

TEST_F(RenameMenuTest, DefaultSettingAndAnEmptyConfirm) {
    cMobileAdditionalParam::GetInstance()->Names().SetName(4, "Locke", 27);
    Open(0x84);
    menu_->Step(nullptr);
    EXPECT_EQ(TextInput(), "Locke");
    // The default button replaces only the text being edited; the stored "Locke" is still there at
    // the end.
    Tap(kDefaultTap);
    EXPECT_EQ(TextInput(), "") << "the default name at once (no message data here: empty)";
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 1) << "the name field";
    menu_->Step(nullptr);
    EXPECT_STREQ(menu_->shownText, "");
    // The default button left group 1 selected. Clearing it here proves that the empty confirm
    // selects the field by itself.
    UiGetTapGroupCtrl()->SelectGroup(-1, -1);
    EXPECT_EQ(Tap(kConfirmTap), 0x01000000u);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 1) << "an empty name selects the field";
    EXPECT_EQ(StoredName(4), "Locke");
    EXPECT_EQ(MenuRenameEditing, 1);
    // The field's tap deselects it and starts the text input again.
    Tap(kFieldTap);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), -1);
    EXPECT_EQ(menu_->Step(nullptr), 0x01000000u);
}

TEST_F(RenameMenuTest, InKeyModeLeftOrRightMovesBetweenTheFieldAndTheButtons) {
    // Key mode is set before opening because the field is expected to be selected by the opening
    // step.
    AppSetKeyInputMode(1);
    Open(0x80);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1) << "the name field first";
    // 0x40 and 0x80 are the sideways buttons: the first moves from the field (group 1) to the
    // buttons (group 0), the second back.
    Buttons(0x40, 0);
    menu_->Step(nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    Buttons(0x80, 0);
    menu_->Step(nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    Buttons(0x10, 0);  // up: no change
    menu_->Step(nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    // In touch mode no group is current, and a button press turns key mode on.
    AppSetKeyInputMode(0);
    // The press only switches the mode: after this step key mode is on, yet no group has been
    // selected.
    Buttons(0x01, 0);
    menu_->Step(nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
    EXPECT_NE(AppIsKeyInputMode(), 0);
}

// The limit is in bytes, not characters: six 4-byte characters take 24 and fit, while 23 letters
// plus one such character would need 27, so that character is dropped whole.
TEST_F(RenameMenuTest, AStoredNameKeepsWholeCharactersWithinTwentySixBytes) {
    struct Case {
        std::string typed, stored;
    } const cases[] = {
        {kGrin + kGrin + kGrin + kGrin + kGrin + kGrin, kGrin + kGrin + kGrin + kGrin + kGrin + kGrin},  // 24 bytes
        {std::string(26, 'a'), std::string(26, 'a')},
        {std::string(30, 'b'), std::string(26, 'b')},
        {std::string(23, 'c') + kGrin, std::string(23, 'c')},  // the character would end at byte 27
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.size());
        cMobileAdditionalParam::GetInstance()->Names().SetName(1, "Edgar", 27);
        Open(0x81);
        AppSetTextInput(c.typed.c_str());
        // Called with no step after the typing, so the name has to come from the text input
        // itself, not from shownText.
        menu_->StoreName();
        // Each character's name takes 27 bytes, 26 of text and an ending zero, so character 1
        // starts 27 bytes into the name area.
        const uint8_t* entry = cMobileAdditionalParam::GetInstance()->Record() + kParamNameAreaOffset + 27;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry)), c.stored);
        for (size_t i = c.stored.size(); i < 27; ++i) EXPECT_EQ(entry[i], 0) << i;
        menu_.reset();
    }
}

TEST_F(RenameMenuTest, TheGamepadTextInputSubmittedCancelledOrAbsent) {
    Open(0x83);
    menu_->Step(nullptr);
    ASSERT_TRUE(store::SubmitGamepadText("Sabin"));
    menu_->Step(nullptr);  // its frame runs the callbacks
    EXPECT_EQ(TextInput(), "Sabin") << "a submitted text replaces the text";
    // The request made at opening has been answered, so the test opens another itself; the menu
    // still receives its result.
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, "Sabin"));
    ASSERT_TRUE(store::CancelGamepadText());
    menu_->Step(nullptr);
    EXPECT_EQ(TextInput(), "Sabin") << "a cancelled one keeps it";
    // An entered text of 128 bytes or more is cut to 127 and ended.
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, ""));
    ASSERT_TRUE(store::SubmitGamepadText(std::string(200, 'z')));
    menu_->Step(nullptr);
    EXPECT_EQ(TextInput(), std::string(127, 'z'));
    menu_.reset();
    EXPECT_FALSE(store::LastGamepadTextRequest().open);

    // Without the utilities only the keyboard is there.
    store::ResetGamepadTextInput();
    // Switched off before opening, since the opening step is the one that would make the request.
    store::SetUtilsAvailable(false);
    Open(0x83);
    EXPECT_EQ(store::LastGamepadTextRequest().shows, 0);
    menu_->Step(nullptr);
    AppSetTextInput("Cyan");
    menu_->Step(nullptr);
    Tap(kConfirmTap);
    EXPECT_EQ(StoredName(3), "Cyan");
}

TEST_F(RenameMenuTest, TheEndOfCountdownTimerZeroLeavesWithTheOldName) {
    cMobileAdditionalParam::GetInstance()->Names().SetName(6, "Gau", 27);
    Open(0x86);
    menu_->Step(nullptr);
    // Typed but never confirmed, and different from "Gau", so a store on the way out would show.
    AppSetTextInput("Mog");
    EmuMapWrite8(0x02001188, 0x10);  // timer 0 running, at 0
    EmuMapWrite16(0x02001189, 0);
    EXPECT_EQ(menu_->Step(nullptr), 0x02000000u) << "to the field, even in the quiet form";
    EXPECT_EQ(StoredName(6), "Gau");
}

TEST_F(RenameMenuTest, TheRunnerAndTheDispatcherGiveTheOperand) {
    // The timer is already at its end, so the runner's menu leaves by itself without any input.
    EmuMapWrite8(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
    // The low byte 0x85 is character 5 in the quiet form. Unlike a confirm, this exit leaves
    // MenuRenameCharacter set, which lets the test read the character afterwards.
    EXPECT_EQ(MenuRunRename(0x0D0085), 0x02000000u);
    EXPECT_EQ(MenuRenameCharacter, 5);
    // Cleared so that the 7 below can only come from the dispatcher's operand.
    MenuRenameCharacter = -1;
    MenuDispatch(13, 0x0007);
    EXPECT_EQ(MenuRenameCharacter, 7);
}

}  // namespace
}  // namespace rename_menu_test
