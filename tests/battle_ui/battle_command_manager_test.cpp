// The manager's update over mode sequences, the tutorial, the end of a battle and the C
// questions the battle code asks.
#include <gtest/gtest.h>

#include <string>

#include "../ui/mes_test_support.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_pause_icon.h"
#include "battle_ui/parts/battle_tutorial.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "ui/flb_shape.h"

namespace battle_command_manager_test {

using battletree::TreeTest;

class Manager : public TreeTest {
protected:
    void SetRemembered(int character, uint16_t command, uint16_t mask, uint16_t value, uint16_t extra,
                       std::array<uint8_t, 4> flags) {
        const uint16_t words[5] = {command, 7, mask, value, extra};
        uint8_t bytes[10];
        for (int i = 0; i < 5; ++i) bytes[2 * i] = words[i] & 0xFF, bytes[2 * i + 1] = words[i] >> 8;
        Options().SetCommandMemory(character, bytes);
        Options().SetCommandMemoryFlags(character, flags.data());
    }
    static uint16_t Remembered(int character, int word) {
        const uint8_t* r = cMobileAdditionalParam::GetInstance()->Options().GetCommandMemory(character);
        return static_cast<uint16_t>(r[2 * word] | r[2 * word + 1] << 8);
    }
};

TEST_F(Manager, ModeSequenceBuildsRunsAndDeletesTheTree) {
    EXPECT_EQ(BCmdTurnSteps(), 1) << "outside battle";
    BCmdSetMode(1);
    BCmdUpdate();
    EXPECT_EQ(State(), 2);
    ASSERT_NE(BCmdGetCommand(), nullptr);
    cUiFlbBase* main = ScreenNamed("UI_BATTLE_CMD");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->priority, 0x800100u);
    EXPECT_EQ(BCmdIsActive(), 1);
    BCmdUpdate();
    EXPECT_EQ(State(), 2) << "mode 1 waits for the rounds";

    BCmdSetMode(2);
    BCmdUpdate();
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(Tree().view->IsShownWithInput());

    BCmdSetMode(0);
    BCmdUpdate();
    EXPECT_EQ(State(), 0);
    EXPECT_EQ(BCmdGetCommand(), nullptr);
    EXPECT_TRUE(mgr->Records().empty()) << "no screen of the tree is left";
    EXPECT_TRUE(mgr->TapRecords().empty() || std::all_of(mgr->TapRecords().begin(), mgr->TapRecords().end(),
                                                          [](const UiTapRecord& t) { return t.removed != 0; }));
    cTapGroupCtrl* g = UiGetTapGroupCtrl();
    ASSERT_NE(g, nullptr);
    for (int slot = 0; slot < g->SlotCount(); ++slot) EXPECT_EQ(g->Group(slot), nullptr) << "group " << slot;
    EXPECT_EQ(BCmdIsActive(), 0);
}

TEST_F(Manager, TutorialShowsOncePerLayout) {
    mes_test::SetLanguage(1);
    ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
    UiMesMgrInit();
    cUiFlbBase* tutorial = nullptr;
    {
        // The messages go down with this block, also when an assertion in it fails.
        struct MessagesDown {
            ~MessagesDown() {
                UiMesMgrShutdown();
                mes_test::Unregister();
            }
        } down;
        BCmdSetTutorialRequest(1);
        StartBattle();
        EXPECT_EQ(State(), 4);
        tutorial = ScreenNamed("UI_BATTLE_TUTORIAL");
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->priority, 0x800600u);
        // Layout 0's page: messages 6057 and 6058 in its two text fields.
        const char* fields[2] = {"MES_LT_hcamp_str_table918_Ins0000", "MES_LT_hcamp_str_table919_Ins0000"};
        for (int i = 0; i < 2; ++i) {
            const char* label = UiMesLabelByIndex(6057 + i);
            ASSERT_NE(label, nullptr);
            CFlbShapeRecord* record = tutorial->FindInstance(fields[i]);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(std::string(record->label), std::string("MES_LT_") + label);
        }
    }
    EXPECT_EQ(Flag(129), 1) << "layout 0's flag";
    EXPECT_EQ(BCmdIsPaused(), 1);
    EXPECT_EQ(BCmdIsTutorialOpen(), 1);
    BCmdRequestPause();
    BCmdUpdate();
    EXPECT_EQ(BCmdManagerGet()->pauseRequested, 0) << "pause requests are dropped while it shows";

    auto* page = dynamic_cast<cUiFlbBattleTutorial*>(tutorial);
    ASSERT_NE(page, nullptr);
    page->OnTapDecide(page->tap);
    BCmdUpdate();
    EXPECT_EQ(ScreenNamed("UI_BATTLE_TUTORIAL"), nullptr);
    EXPECT_EQ(BCmdIsPaused(), 0);
    BCmdUpdate();
    EXPECT_EQ(State(), 3) << "no tutorial is due any more";

    BCmdSetMode(0);
    BCmdUpdate();
    Options().SetCommandLayout(1);
    StartBattle();
    EXPECT_EQ(State(), 4) << "the other layout's tutorial";
    EXPECT_EQ(Flag(149), 1);
    BCmdSetMode(0);
    BCmdUpdate();
    Options().SetCommandLayout(0);
    StartBattle();
    EXPECT_EQ(State(), 3) << "both shown: none, though the request stays";
}

TEST_F(Manager, TheTutorialClosesFromThePadToo) {
    BCmdSetTutorialRequest(1);
    BCmdSetMode(1);
    BCmdUpdate();
    AppSetKeyInputMode(1);
    BCmdSetMode(2);
    BCmdUpdate();
    ASSERT_EQ(State(), 4);
    cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    ASSERT_NE(groups.Group(16), nullptr) << "the close button has its tap group";
    auto* page = dynamic_cast<cUiFlbBattleTutorial*>(ScreenNamed("UI_BATTLE_TUTORIAL"));
    ASSERT_NE(page, nullptr);
    groups.Group(16)->Decide(0, page->screen, page->tap);
    UiUpdateScreens();
    EXPECT_EQ(page->open, 0);
    BCmdUpdate();
    EXPECT_EQ(ScreenNamed("UI_BATTLE_TUTORIAL"), nullptr);
    EXPECT_EQ(groups.Group(16), nullptr) << "its tap group goes with it";
    AppSetKeyInputMode(0);
}

// A screen whose layout is missing leaves its view without screen (-1); the rest of the
// tree is built and runs, and the tutorial that cannot be made is left at the next update.
TEST_F(Manager, MissingScreensLeaveTheirViewsEmpty) {
    folder.Remove(UiScreenTable[118].layoutPath);  // the left corner: auto and return
    folder.Remove(UiScreenTable[143].layoutPath);  // the tutorial
    BCmdSetTutorialRequest(1);
    StartBattle();
    ASSERT_NE(BCmdGetCommand(), nullptr);
    EXPECT_EQ(Tree().model->autoButton->view->handle, -1);
    EXPECT_EQ(Tree().model->autoButton->view->tapId, -1);
    EXPECT_NE(Tree().model->escapeButton->view->handle, -1);
    Tree().model->autoButton->view->Open();  // nothing to open
    EXPECT_FALSE(Tree().model->autoButton->view->IsShownWithInput());
    EXPECT_EQ(State(), 4) << "the tutorial was due";
    EXPECT_EQ(BCmdManagerGet()->tutorialHandle, -1);
    BCmdUpdate();
    BCmdUpdate();
    EXPECT_EQ(State(), 3) << "a tutorial that could not be made is left";
    EXPECT_EQ(BCmdIsPaused(), 0);
}

TEST_F(Manager, ABattleLeftBeforeTheRoundsShowsNoTutorial) {
    BCmdSetTutorialRequest(1);
    BCmdSetMode(1);
    BCmdUpdate();
    BCmdSetMode(0);
    BCmdUpdate();
    EXPECT_EQ(Flag(129), 0);
    EXPECT_EQ(ScreenNamed("UI_BATTLE_TUTORIAL"), nullptr);
}

TEST_F(Manager, BattleEndTrimsRememberedCommands) {
    SetRemembered(1, 5, 0x0301, 0x22, 0x1234, {1, 0, 1, 0});
    SetRemembered(2, 6, 0x0301, 0x22, 0x1234, {0, 0, 0, 0});
    StartBattle();
    BCmdSetMode(0);
    BCmdUpdate();
    EXPECT_EQ(Remembered(1, 2), 0x01) << "monster bits dropped";
    EXPECT_EQ(Remembered(1, 4), 0x34) << "high byte of the extra word dropped";
    EXPECT_EQ(Remembered(2, 2), 0x0301);
    EXPECT_EQ(Remembered(2, 4), 0x1234);

    for (uint16_t word : {uint16_t{0x180}, uint16_t{0x1F8}}) {
        SetRemembered(2, 6, 0x0301, 0x22, 0x1234, {0, 0, 0, 0});
        Options().SetAutoBattle(true);
        SndSetCurrentMusic(0x24);  // keeps auto-battle at the rounds' start
        StartBattle();
        SetW(battleram::kBattleWord3ED4, word);
        BCmdSetMode(0);
        BCmdUpdate();
        EXPECT_EQ(Remembered(2, 0), 254) << std::hex << word;
        EXPECT_EQ(Remembered(2, 1), 0);
        EXPECT_EQ(Remembered(2, 2), 0x0301);
        EXPECT_EQ(Remembered(2, 3), 0x22);
        EXPECT_EQ(Remembered(2, 4), 0);
        EXPECT_FALSE(Options().IsAutoBattle());
    }
}

TEST_F(Manager, AutoBattleAtTheRoundsStart) {
    struct Case {
        int music, timer;
        bool kept;
    } const cases[] = {{0x10, 0, false}, {0x24, 0, true}, {0x19, 0, true}, {0x10, 1, true}};
    for (const Case& c : cases) {
        Options().SetAutoBattle(true);
        SndSetCurrentMusic(c.music);
        EmuMapWrite8(wram::kEventTimers, c.timer != 0 ? 0x10 : 0);  // timer 0 running or not
        StartBattle();
        EXPECT_EQ(Options().IsAutoBattle(), c.kept) << std::hex << c.music;
        EXPECT_EQ(BCmdTurnSteps(), c.kept ? 4 : 1) << std::hex << c.music;
        BCmdSetMode(0);
        BCmdUpdate();
        EXPECT_EQ(BCmdTurnSteps(), 1) << "no tree, one step";
    }
}

TEST_F(Manager, PublishBusyWritesTheBusyByte) {
    BCmdPublishBusy();
    EXPECT_EQ(B(battleram::kBusyByte), 0);
    SetB(battleram::kBusyByte, 9);
    BCmdPublishBusy();
    EXPECT_EQ(B(battleram::kBusyByte), 9) << "nothing outside battle";
    StartBattle();
    BCmdGetCommand()->model->selectTarget->active = 1;
    BCmdPublishBusy();
    EXPECT_EQ(B(battleram::kBusyByte), 1);
    BCmdGetCommand()->model->selectTarget->active = 0;
    BCmdPublishBusy();
    EXPECT_EQ(B(battleram::kBusyByte), 0);
}

TEST_F(Manager, PauseRequestPausesOnceAndNotRightAfterAResume) {
    StartBattle();
    BCmdRequestPause();
    BCmdUpdate();
    EXPECT_EQ(BCmdIsPaused(), 1);
    BCmdUpdate();
    cUiFlbBattlePauseIcon& icon = *Tree().model->pauseIcon;
    EXPECT_EQ(icon.state, 1) << "the icon flips at its next update";
    // The player resumes: the frame that takes the key ends with the battle running.
    ASSERT_TRUE(Press(kButtonConfirm, [] { return BCmdIsPaused() == 0; }));
    BCmdRequestPause();
    BCmdUpdate();
    EXPECT_EQ(BCmdIsPaused(), 0) << "the frame right after a resume drops the request";
    EXPECT_EQ(BCmdManagerGet()->pauseRequested, 0);
}

// The first menu of the battle whose slot is ready with its gauge below 255 is put back on
// its command list, once a battle.
TEST_F(Manager, FirstReadyMenuOfTheBattleGoesBackToItsCommands) {
    PlantReadyParty();
    SetB(battleram::kReadyMask, 0x01);
    SetGauge(0, 300);
    StartBattle();
    ASSERT_EQ(State(), 3);
    cBattleCommand::cCharMenu::cModel& menu = *Tree().model->charMenus[0]->model;
    menu.SetMode(2);
    BCmdUpdate();
    EXPECT_EQ(menu.listMode, 2) << "gauge 300";
    SetGauge(0, 100);
    BCmdUpdate();
    EXPECT_EQ(menu.listMode, 0) << "gauge 100";
    menu.SetMode(2);
    BCmdUpdate();
    EXPECT_EQ(menu.listMode, 2) << "once a battle";
}

TEST_F(Manager, CornerOverrideEndsWithTheBattle) {
    BCmdAllowCornerButtons();
    BCmdSetMode(1);
    BCmdUpdate();
    EXPECT_EQ(BCmdManagerGet()->cornerOverride, 0) << "a new battle starts without the override";
}

TEST_F(Manager, PushedCommandsWaitingForTheRingAreWrittenByTheUpdate) {
    for (int i = 0; i < 5; ++i) BCmdPushCommand(0, i, 0, 0, 0, 0);
    EXPECT_EQ(TakeRecords().size(), 4u);
    BCmdUpdate();
    const std::vector<battleram::RingRecord> fifth = TakeRecords();
    ASSERT_EQ(fifth.size(), 1u);
    EXPECT_EQ(fifth[0].command, 4);
}

// The pause buttons press the icon only while it takes touches: pressed while the tutorial
// is up, they leave no pause screen behind over the rounds that follow.
TEST_F(Manager, PauseButtonsDoNothingWhileTheTutorialIsUp) {
    BCmdSetTutorialRequest(1);
    StartBattle();
    ASSERT_EQ(State(), 4);
    battletree::Buttons(0x4000);
    for (int frame = 0; frame < 15; ++frame) {
        UiUpdateScreens();
        BCmdUpdate();
        battletree::Buttons(0);
    }
    ASSERT_NE(dynamic_cast<cUiFlbBattleTutorial*>(ScreenNamed("UI_BATTLE_TUTORIAL")), nullptr);
    ASSERT_EQ(AppIsKeyInputMode(), 0);
    // The confirm closes the page, as it does outside key mode.
    ASSERT_TRUE(Press(kButtonConfirm, [&] { return ScreenNamed("UI_BATTLE_TUTORIAL") == nullptr; }));
    for (int frame = 0; frame < 4 && State() != 3; ++frame) Frame();
    ASSERT_EQ(State(), 3);
    BCmdUpdate();
    EXPECT_EQ(BCmdIsPaused(), 0);
    EXPECT_EQ(Tree().model->pauseIcon->state, 0);
    EXPECT_FALSE(dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"))->IsShownWithInput());
    EXPECT_TRUE(Tree().model->pauseIcon->IsIconShownWithInput());
}

// A focus loss while the battle is still being set up, with the tutorial due: nothing can
// bring up the pause screen before the rounds, so the pause holds the battle only until the
// focus comes back; the tutorial follows, and after it the rounds run with their command
// menus, no pause screen over them.
TEST_F(Manager, AFocusLossBeforeTheRoundsHoldsTheBattleUntilTheFocusComesBack) {
    TakeFocusEvents();
    PlantReadyParty();
    SetB(battleram::kReadyMask, 0x0F);
    BCmdSetTutorialRequest(1);
    BCmdSetMode(1);
    Frame();
    ASSERT_EQ(State(), 2);
    FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_EQ(BCmdIsPaused(), 1) << "the set-up waits while the window is away";
    FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_EQ(BCmdIsPaused(), 0) << "and goes on when it is back";

    BCmdSetMode(2);
    Frame();
    ASSERT_EQ(State(), 4);
    // The player closes the page with the confirm.
    cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    ASSERT_NE(dynamic_cast<cUiFlbBattleTutorial*>(ScreenNamed("UI_BATTLE_TUTORIAL")), nullptr);
    ASSERT_TRUE(Press(kButtonConfirm, [&] { return ScreenNamed("UI_BATTLE_TUTORIAL") == nullptr; }));
    for (int frame = 0; frame < 4; ++frame) Frame();
    ASSERT_EQ(State(), 3);
    EXPECT_EQ(BCmdIsPaused(), 0);
    EXPECT_FALSE(dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"))->IsShownWithInput());
    EXPECT_TRUE(Tree().model->pauseIcon->IsIconShownWithInput());
    int on = 0;
    for (int g = 11; g < 15; ++g) on += groups.IsGroupEnabled(g) ? 1 : 0;
    EXPECT_EQ(on, 4) << "the four command menus take keys";
}

}  // namespace battle_command_manager_test
