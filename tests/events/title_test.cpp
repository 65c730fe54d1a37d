// The title: 0xA9's title-logo scene and title menu, 0xAB's choices, and the way back to
// the title. The menus are stubs here (the menus' title runs, a finger deciding on its
// screen in its first frame); the end of frame after each (the blanking that
// closes the visit) gives their answers from a queue. The title-logo scene runs without
// its layout screen, which ends it at once as a skip; its frames (in its own screen
// mode) give its answer in the menu id byte.
#include <deque>
#include <optional>

#include "common/pending_call.h"
#include "event_test_support.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "menus/menu_entry.h"
#include "menus/save_menu.h"
#include "support/title_screens.h"

namespace title_test {

namespace {

struct Answer {
    uint8_t value;        // menus: the exit code; the logo: 0xFF to ask for the title menu
    int operand = -1;     // menus: the operand byte left (the slot scan's bits), -1 unchanged
};
std::deque<Answer> g_answers;
std::vector<std::string> g_visits;  // "menu 12", "logo", ... in order
uint8_t g_logoAnswer = 0;           // what the logo's frames leave in the menu id byte
bool g_inLogo = false;
int g_touchAtLoad = -1;             // the menus' touch switch when the loading menu came back

Answer NextAnswer() {
    const Answer a = g_answers.empty() ? Answer{0} : g_answers.front();
    if (!g_answers.empty()) g_answers.pop_front();
    return a;
}

int AnsweringFrame() {
    if (EmuScreenMode == kScreenModeTitleDemo) {
        if (!g_inLogo) {
            g_visits.push_back("logo");
            g_logoAnswer = NextAnswer().value == 0xFF ? 0xFF : 0x00;
        }
        g_inLogo = true;
        EmuMapWriteByte(0x02000200, g_logoAnswer);
        return 1;
    }
    g_inLogo = false;
    const auto& log = PendingCallLog();
    std::string last;
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        const bool menus =
            it->name.rfind("MenuRun", 0) == 0 || it->name == "TitleOnScreen" || it->name == "SaveMenuJudged";
        if (menus || it->name == "EmuEndFrame") {
            last = menus ? "menus" : it->name;  // any menu runner or the title: the menus ran
            break;
        }
    }
    PendingCall("EmuEndFrame", 0);
    if (last != "menus") return 1;
    const Answer a = NextAnswer();
    g_visits.push_back("menu " + std::to_string(EmuMapReadByte(0x02000200)));
    if (EmuMapReadByte(0x02000200) == 14) g_touchAtLoad = MenuUseTouchUi;
    EmuMapWriteByte(0x02000205, a.value);
    if (a.operand >= 0) EmuMapWriteByte(0x02000201, a.operand);
    EmuMapWriteByte(0x02001600, 0x99);  // the menus change the game state
    return 1;
}

// The touch save menus run for real over these: nothing saved, and a mark in the call log
// that the menus ran (without a UI manager they leave at once).
int JudgeNoQuicksave() { return static_cast<int>(PendingCall("SaveMenuJudged", 0)); }
int JudgeNoFile(int, uint8_t*, uint8_t*, int) { return static_cast<int>(PendingCall("SaveMenuJudged", 0)); }
int NoFileSaved() { return 0; }
int RefuseWrite() { return 1; }
int RefuseFileWrite(int) { return 1; }

class Title : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        g_answers.clear();
        g_visits.clear();
        g_inLogo = false;
        EmuEndFrameHook = AnsweringFrame;
        MenuSaveStore = {&JudgeNoQuicksave, &JudgeNoFile, &NoFileSaved, &RefuseWrite,
                         &RefuseFileWrite,  &RefuseFileWrite, &RefuseWrite};
        // The menus' title: its screen, found up, marks the call log; then it is decided.
        titles_.emplace();
        titlescreens::DecideAny();
        titlescreens::ThePlan().before = [] { PendingCall("TitleOnScreen", 0); };
        paced_.emplace();
        EvtGameStartDone = 1;
        FldSoftResetArmed = 0;
        touchUi_ = MenuUseTouchUi;
        MenuUseTouchUi = 0;  // as the menu key leaves it on the field
        g_touchAtLoad = -1;
        SaveLoadPending = 1;
        EvtTitle = EvtTitleState{};
        EmuMapWriteByte(0x02001600, 0x11);  // the game state the title backs up
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        paced_.reset();
        titles_.reset();
        MenuSaveStore = SaveMenuRealStore();
        EvtGameStartDone = 0;
        FldSoftResetArmed = 0;
        MenuUseTouchUi = touchUi_;
        SaveLoadPending = 0;
        EventTest::TearDown();
    }
    void Answers(std::initializer_list<Answer> answers) { g_answers.assign(answers); }
    static std::vector<std::string> Visits() { return g_visits; }
    static bool Started() { return (Byte(0x02001EDF) & 0x80) != 0; }

    std::optional<titlescreens::Screens> titles_;
    std::optional<titlescreens::AnswerAtSleeps> paced_;
    int touchUi_ = 1;
};

TEST_F(Title, FirstTitlePlaysTheLogoSceneOnMap23) {
    EvtGameStartDone = 0;
    wram::kFieldMapNumber.Set(5);
    Answers({{0}});  // the scene ends without asking for the menu
    Load("A9\nD0 01\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Visits(), (std::vector<std::string>{"logo"}));
    EXPECT_EQ(wram::kFieldMapNumber.Get(), 23);
    EXPECT_EQ(EmuMapRead16(0x02001F64), 23);
    EXPECT_EQ(EmuMapRead16(0x02001FC0), 0);
    EXPECT_EQ(EvtGameStartDone, 1);
    EXPECT_EQ(FldSoftResetArmed, 1) << "the title-skip flag";
    EXPECT_EQ(Pointer(), kScriptBase + 3) << "the next command ran in the same call";
    EXPECT_EQ(SaveLoadPending, 1) << "no title menu, no clearing";
}

TEST_F(Title, MenuAndLogoAlternateUntilAChoice) {
    Answers({{0}, {0xFF}, {0}, {0xFF}, {3}});
    FldSoftResetArmed = 1;  // as an earlier title left it: the command clears it when it starts
    Load("A9\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Visits(), (std::vector<std::string>{"menu 12", "logo", "menu 12", "logo", "menu 12"}));
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_TRUE(Started());
    EXPECT_EQ(EvtTitle.choice, 3);
    EXPECT_EQ(EvtTitle.scriptPointer, kScriptBase);
    EXPECT_EQ(FldSoftResetArmed, 0);
    EXPECT_EQ(SaveLoadPending, 0);
    EXPECT_EQ(Byte(0x02001600), 0x99) << "choices above 1 keep what the menus did";
}

TEST_F(Title, ChoiceOneWithAndWithoutTheLoadingMenu) {
    struct Case {
        const char* what;
        std::initializer_list<Answer> answers;
        std::vector<std::string> visits;
        int touchAtLoad;    // the touch switch the loading menu ran with, -1 no loading menu
        uint8_t gameState;  // the backup taken before the last title menu comes back
    };
    const Case cases[] = {
        {"no saves: no loading menu", {{1, 0x00}}, {"menu 12"}, -1, 0x11},
        {"loading menu taken", {{1, 0x0F}, {0x00}}, {"menu 12", "menu 14"}, 1, 0x11},
        {"loading menu cancelled, then a choice", {{1, 0x0F}, {0xFF}, {1, 0x00}}, {"menu 12", "menu 14", "menu 12"}, 1, 0x99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Answers(c.answers);
        Load("A9\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Visits(), c.visits);
        EXPECT_EQ(Pointer(), kScriptBase + 1);
        EXPECT_TRUE(Started());
        EXPECT_EQ(Byte(0x02001600), c.gameState) << "the backed-up game state came back";
        // The loading menu runs in its touch version even after the menu key.
        EXPECT_EQ(g_touchAtLoad, c.touchAtLoad);
        EXPECT_EQ(MenuUseTouchUi, c.touchAtLoad == -1 ? 0 : 1);
        EXPECT_EQ(EvtTitle.choice, 1);
    }
}

TEST_F(Title, NewGameSeedsTheRandomSources) {
    EvtTitle = {kScriptBase, 1};
    EmuFrameCounter = 0x1234F5;
    EmuMapWriteByte(0x02001EDF, 0xC1);
    EmuMapWriteByte(0x02000058, 1);
    Load("AB\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    for (uint32_t a : {0x02001F6D, 0x02001FA1, 0x02001FA2, 0x02001FA3, 0x02001FA4, 0x02001FA5})
        EXPECT_EQ(Byte(a), 0x02) << std::hex << a;  // 0xF5 + 13
    EXPECT_EQ(Byte(0x02001EDF), 0x41) << "bit 7 cleared";
    EXPECT_EQ(Byte(0x02000058), 0);
    EXPECT_TRUE(Visits().empty());
}

TEST_F(Title, OtherChoicesOpenTheirMenus) {
    struct Case {
        uint8_t choice;
        uint8_t exitCode;
        const char* visit;
        bool back;     // the pointer went back to the title
        bool started;  // bit 7 of 0x02001EDF
    };
    const Case cases[] = {
        {4, 0x00, "menu 9", false, true},
        {4, 0x80, "menu 9", true, false},
        {2, 0x05, "menu 2", false, false},  // seeded with the exit code's bit 7 (clear)
        {2, 0x85, "menu 2", false, true},
        {3, 0x00, "menu 2", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.choice) << " " << int(c.exitCode));
        TearDown();
        SetUp();
        EvtTitle = {0xFA3000, c.choice};
        evtasm::AssembleAndPlant(0xFA3000, "FF");  // the title's place
        EmuMapWriteByte(0x0200AC8E, 0x11);          // the game state the title backed up
        Answers({{c.exitCode}});
        Load("AB\nFF");
        EvtRunEventScript();
        EXPECT_EQ(Visits(), (std::vector<std::string>{c.visit}));
        EXPECT_EQ(Pointer(), c.back ? 0xFA3000u : kScriptBase + 1);
        EXPECT_EQ(Started(), c.started);
        if (c.back) {
            EXPECT_EQ(Byte(0x02001600), 0x11) << "the game state came back";
        }
    }
}

TEST_F(Title, CancelledSystemMenuGoesBackToTheTitleInTheSameCall) {
    // The title menu gives 4, the system menu is cancelled, the title menu (the same 0xA9,
    // run again in this call) gives 2 and the slot menu loads a game.
    Answers({{4}, {0x80}, {2}, {0x01}});
    Load("A9\nAB\nD0 01\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Visits(), (std::vector<std::string>{"menu 12", "menu 9", "menu 12", "menu 2"}));
    EXPECT_EQ(Pointer(), kScriptBase + 4);
    EXPECT_EQ(Byte(0x02001E80) & 0x02, 0x02);
}

TEST_F(Title, ChoiceWithoutATitleEndsTheEvent) {
    EvtTitle = {0, 3};
    Answers({{0}});
    Load("AB\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kEvtIdlePosition);
}

}  // namespace

}  // namespace title_test
