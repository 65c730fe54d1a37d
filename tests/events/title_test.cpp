// The title: 0xA9's title-logo scene and title menu, 0xAB's choices, and the way back to
// the title. The menus are stubs here (the menus' title runs, a finger deciding on its
// screen in its first frame); the end of frame after each (the blanking that
// closes the visit) gives their answers from a queue. The title-logo scene runs without
// its layout screen, which ends it at once as a skip; its frames (in its own screen
// mode) give its answer in the menu id byte.
#include <deque>
#include <memory>
#include <optional>

#include "app/app.h"
#include "bridges/screen_setup.h"
#include "common/pending_call.h"
#include "event_test_support.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "machine/display_regs.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "menus/menu_entry.h"
#include "menus/save_menu.h"
#include "store/buttons.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "support/store_sandbox.h"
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

TEST_F(Title, ChoiceOneWithAndWithoutTheNewGameConfirmation) {
    struct Case {
        const char* what;
        std::initializer_list<Answer> answers;
        std::vector<std::string> visits;
        int touchAtLoad;    // the touch switch the confirmation ran with, -1 no confirmation
        uint8_t gameState;  // the backup taken before the last title menu comes back
    };
    const Case cases[] = {
        {"no quicksave: no confirmation", {{1, 0x00}}, {"menu 12"}, -1, 0x11},
        {"confirmed over a quicksave", {{1, 0x0F}, {0x00}}, {"menu 12", "menu 14"}, 1, 0x11},
        {"confirmation cancelled, then a choice", {{1, 0x0F}, {0xFF}, {1, 0x00}}, {"menu 12", "menu 14", "menu 12"}, 1, 0x99},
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
        // The confirmation runs in its touch version even after the menu key.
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


// ---- what a game leaves, and what the title starts from ---------------------------------

// The places a played game changes and a new game starts again: money 0x02001860-62,
// the play time kept in the game block 0x02001863-65, steps 0x02001866-68, the play
// time 0x0200021B-1E, the button map 0x02001D50-53 with the pad byte 0x02001D54 and the
// window colour after it, the configuration bytes 0x02001D4D-4F, and the party bytes
// 0x02001850 + character.
struct Played {
    uint8_t money[3], keptTime[3], steps[3], playTime[4];
    uint8_t buttonMap[4], padConfig;
    uint16_t windowColour;
    uint8_t config[3];
    uint8_t party[16];
};

const Played kLastGame = {
    {0x40, 0x42, 0x0F}, {12, 34, 56}, {0x10, 0x27, 0x00}, {12, 34, 56, 7},
    {0x21, 0x43, 0x65, 0x07}, 0x40, 0x1234, {0x17, 0x51, 0x00},
    {0x41, 0x49, 0, 0x51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
const Played kSaved = {
    {0x99, 0x01, 0x00}, {3, 4, 5}, {0x88, 0x13, 0x00}, {3, 4, 5, 0},
    {0x12, 0x34, 0x56, 0x70}, 0x40, 0x4321, {0x23, 0x45, 0x01},
    {0, 0x41, 0x51, 0, 0x49, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

void Put(uint32_t address, const uint8_t* bytes, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) EmuMapWriteByte(address + i, bytes[i]);
}
std::vector<uint8_t> Get(uint32_t address, uint32_t n) {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(EmuMapReadByte(address + i));
    return v;
}
template <size_t N>
std::vector<uint8_t> Bytes(const uint8_t (&b)[N]) { return std::vector<uint8_t>(b, b + N); }

void Play(const Played& p) {
    Put(0x02001860, p.money, 3);
    Put(0x02001863, p.keptTime, 3);
    Put(0x02001866, p.steps, 3);
    Put(0x0200021B, p.playTime, 4);
    Put(0x02001D50, p.buttonMap, 4);
    EmuMapWriteByte(0x02001D54, p.padConfig);
    EmuMapWrite16(0x02001D55, p.windowColour);
    Put(0x02001D4D, p.config, 3);
    Put(0x02001850, p.party, 16);
}

// What the last game left on the display: a white fade, scaled affine factors and a
// display shadow with windows, mosaic and blending in it.
void LeaveDisplay() {
    EmuSetWhiteFade(1, 12);
    EmuPpuRegisters.pa = 128;
    EmuPpuRegisters.pb = 7;
    EmuPpuRegisters.pc = -7;
    EmuPpuRegisters.pd = 512;
    for (uint32_t offset = 0; offset < kEmuDisplayShadowSize; offset += 2)
        EmuDisplayShadow::Write16(offset, 0x1111 * (1 + offset % 7));
}
std::vector<uint8_t> ShadowBytes() {
    const uint8_t* shadow = EmuDisplayShadow::Host();
    return std::vector<uint8_t>(shadow, shadow + kEmuDisplayShadowSize);
}

// The title with a private save data folder: the slot scan, the quicksave and the file
// loads run on the real save image.
class TitleWithSaves : public Title {
protected:
    void SetUp() override {
        Title::SetUp();
        sandbox_ = std::make_unique<StoreSandbox>("title");
        ASSERT_TRUE(sandbox_->Ok());
        SaveDeviceKind = 1;
        ResetSaves();
    }
    void TearDown() override {
        AppRegisterLayers();  // the program's menus again, where a test put in its own
        ResetSaves();
        AppSetConfirmStyle(-1);
        sandbox_.reset();
        Title::TearDown();
    }
    static void ResetSaves() {
        SaveContainer::Instance().Reset(false);
        cMobileAdditionalParam::GetInstance()->Reset();
        AppResetSaveState();
    }
    // Saves the running game into file 0 and as the quicksave.
    static void SaveBoth() {
        ASSERT_EQ(AppSaveGameToSlot(0), 0);
        ASSERT_EQ(AppSaveGlobalData(2), 0);
    }
    static MobileFlagView& PortFlags() { return cMobileAdditionalParam::GetInstance()->Flags(); }

    std::unique_ptr<StoreSandbox> sandbox_;
};

TEST_F(TitleWithSaves, NewGameStartsFromTheNewGameState) {
    struct Case {
        const char* what;
        bool quicksave;
        std::initializer_list<Answer> answers;
        std::vector<std::string> visits;
    };
    const Case cases[] = {
        {"no quicksave", false, {{1}}, {"menu 12"}},
        {"over a quicksave, confirmed", true, {{1}, {0x00}}, {"menu 12", "menu 14"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The new game's start records in the ROM image: 14 bytes of every 32.
        for (uint32_t i = 0; i < 256; ++i) EmuMapWriteByte(0x086ED2B2 + i, static_cast<uint8_t>(0x80 + i));
        if (c.quicksave) {
            Play(kSaved);
            PortFlags().SetEventFlag(0x8000 + 7, true);
            SaveBoth();
        }
        // The last game, played on until the return to the title: its own money, steps,
        // play time, button map, configuration, confirm style and port flags.
        Play(kLastGame);
        EmuMapWriteByte(0x0200021F, 1);
        EmuMapWrite16(0x02001DC7, 0xBEEF);
        PortFlags().SetEventFlag(0x8000 + 5, true);
        AppSetConfirmStyle(1);
        LeaveDisplay();
        Answers(c.answers);
        Load("A9\nAB\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Visits(), c.visits);
        EXPECT_EQ(Pointer(), kScriptBase + 2);

        EXPECT_EQ(Get(0x02001860, 9), std::vector<uint8_t>(9, 0)) << "money, kept play time, steps";
        EXPECT_EQ(EmuMapRead32(0x0200021B), 0u) << "play time";
        EXPECT_EQ(EmuMapRead32(0x02001D50), 0x06563412u) << "button map";
        EXPECT_EQ(EmuMapReadByte(0x02001D54), 0);
        EXPECT_EQ(EmuMapRead16(0x02001D55), 0x7FFF);
        EXPECT_EQ(EmuMapRead16(0x02001DC7), 0);
        EXPECT_EQ(EmuMapReadByte(0x0200021F), 0);
        // The default configuration: Wait, speeds 2 and 2, remember, 8 directions.
        EXPECT_EQ(EmuMapRead16(0x02001D4D), 0x402A);
        EXPECT_EQ(EmuMapReadByte(0x02001D4F), 0x81);
        EXPECT_EQ(AppGetConfirmStyle(), 2);
        EXPECT_EQ(PortFlags().TestEventFlag(0x8000 + 5), 0) << "the parameter record is reset";
        EXPECT_EQ(PortFlags().TestEventFlag(0x8000 + 7), 0);
        // The start records arrive back to back from 0x02001F57 (over the arrival map
        // 0x02001F64 and place 0x02001FC0: the new game's); the six random bytes among
        // them are seeded after, all with one value (the title's frames move the frame
        // counter the seed comes from).
        const uint8_t seed = Byte(0x02001F6D);
        std::vector<uint8_t> records;
        for (uint32_t k = 0; k < 8 * 14; ++k) records.push_back(static_cast<uint8_t>(0x80 + 32 * (k / 14) + k % 14));
        for (uint32_t a : {0x02001F6D, 0x02001FA1, 0x02001FA2, 0x02001FA3, 0x02001FA4, 0x02001FA5})
            records[a - 0x02001F57] = seed;
        EXPECT_EQ(Get(0x02001F57, 8 * 14), records);
        EXPECT_FALSE(Started());
        // The display starts from its defaults: no white fade, the affine factors of an
        // unscaled picture, the display shadow cleared.
        EXPECT_EQ(EmuFadeControl, 0);
        EXPECT_EQ(EmuPpuRegisters.pa, 256);
        EXPECT_EQ(EmuPpuRegisters.pb, 0);
        EXPECT_EQ(EmuPpuRegisters.pc, 0);
        EXPECT_EQ(EmuPpuRegisters.pd, 256);
        EXPECT_EQ(ShadowBytes(), std::vector<uint8_t>(kEmuDisplayShadowSize, 0));
    }
}

// What the Load Game (2) and Continue (9) menus open with: the confirm style, and the
// configuration bytes 0x02001D4D-4F with the button map, pad byte and window colour after.
struct AtLoadingMenu {
    int confirmStyle = -1;
    std::vector<uint8_t> setup;
};
AtLoadingMenu g_atLoadingMenu;

// The menu system as the player leaves it when a file or the quicksave is chosen: each
// visit takes the next answer as its exit code, where the menus leave it (for Load Game
// the file chosen), so that the loading after the menus takes the player's choice; the
// loading menus note what they open with.
void ChoosingMenus(void*, uint32_t) {
    const Answer a = NextAnswer();
    const uint8_t id = EmuMapReadByte(0x02000200);
    g_visits.push_back("menu " + std::to_string(id));
    if (id == 2 || id == 9) g_atLoadingMenu = {AppGetConfirmStyle(), Get(0x02001D4D, 10)};
    EmuMapWriteByte(0x02000205, a.value);
}

TEST_F(TitleWithSaves, AGameLoadedFromTheTitleKeepsWhatItLoaded) {
    struct Case {
        const char* what;
        std::initializer_list<Answer> answers;  // the title's choice, then file 0 or go on
        std::vector<std::string> visits;
        bool quicksaveFirst;  // the quicksave is read before the menu
    };
    const Case cases[] = {
        {"Load Game, file 0", {{2}, {0}}, {"menu 12", "menu 2"}, false},
        {"Continue", {{4}, {0}}, {"menu 12", "menu 9"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EmuSetMenuRun(ChoosingMenus);
        g_atLoadingMenu = {};
        for (uint32_t i = 0; i < 256; ++i) EmuMapWriteByte(0x086ED2B2 + i, static_cast<uint8_t>(0x80 + i));
        Play(kSaved);
        EmuMapWrite16(0x02001F64, 0x0123);  // saved on a town map
        SaveBoth();
        Play(kLastGame);
        const int players = 3 - AppDefaultConfirmStyle();  // the player's confirm button, not the default
        AppSetConfirmStyle(players);
        Answers(c.answers);
        Load("A9\nAB\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        EXPECT_EQ(Visits(), c.visits);
        EXPECT_EQ(Pointer(), kScriptBase + 2);
        EXPECT_TRUE(Started());

        EXPECT_EQ(Get(0x02001860, 3), Bytes(kSaved.money)) << "money";
        EXPECT_EQ(Get(0x02001866, 3), Bytes(kSaved.steps)) << "steps";
        EXPECT_EQ(Get(0x0200021B, 3), Bytes(kSaved.keptTime)) << "play time";
        EXPECT_EQ(Get(0x02001D50, 4), Bytes(kSaved.buttonMap)) << "button map";
        EXPECT_EQ(EmuMapReadByte(0x02001D54), kSaved.padConfig);
        EXPECT_EQ(EmuMapRead16(0x02001D55), kSaved.windowColour);
        EXPECT_EQ(Get(0x02001850, 16), Bytes(kSaved.party)) << "party";
        EXPECT_EQ(EmuMapRead16(0x02001F64), 0x0123) << "no start record over the loaded place";
        // Nothing of a new game's start came before the loading menu: it opened with the
        // player's confirm button and the running game's configuration, button map and
        // window colour (Continue has read the quicksave before its menu).
        const Played& running = c.quicksaveFirst ? kSaved : kLastGame;
        std::vector<uint8_t> setup = Bytes(running.config);
        setup.insert(setup.end(), std::begin(running.buttonMap), std::end(running.buttonMap));
        setup.push_back(running.padConfig);
        setup.push_back(static_cast<uint8_t>(running.windowColour));
        setup.push_back(static_cast<uint8_t>(running.windowColour >> 8));
        EXPECT_EQ(g_atLoadingMenu.confirmStyle, players) << "the confirm button in the loading menu";
        EXPECT_EQ(g_atLoadingMenu.setup, setup) << "the configuration in the loading menu";
    }
}

}  // namespace

}  // namespace title_test
