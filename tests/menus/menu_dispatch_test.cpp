// The menu dispatcher over its runners (most still pending): which runner and argument each id
// gets in touch and handheld style, the previous id, the ends, the map number around the
// destination saves, the title logo's results and the handheld-style bestiary flows (the
// title runs for real over host frames, a finger deciding on its screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "app/frame.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menus/main_menu.h"
#include "menus/menu_entry.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/save_menu.h"
#include "menus/save_menu_hh.h"
#include "sound/sound_bridge.h"
#include "support/store_sandbox.h"
#include "support/title_screens.h"
#include "menu_fixture.h"
#include "menu_frame_driver.h"
#include "menu_key_hold.h"
#include "support/main_menu_answer.h"

namespace menu_dispatch_test {
namespace {

using Call = std::pair<std::string, std::vector<int64_t>>;

using mainmenuanswer::MainMenuAnswer;
// The main menu runs for real: each opening is marked with the command it comes back
// from (0: opened fresh), and it leaves the menu system.
constexpr const char* kMain = mainmenuanswer::kOpenedMark;

// The runners and the main menu's openings, in order.
std::vector<Call> Menus() {
    std::vector<Call> out;
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name.rfind("MenuRun", 0) == 0 || r.name == kMain) out.emplace_back(r.name, r.args);
    return out;
}

// The host play state while the title screen is up.
int g_titlePlayState = -1;
void SeeTitlePlayState() { g_titlePlayState = AppGetPlayState(); }

class MenuDispatchTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        MenuUseTouchUi = 1;
    }
    void TearDown() override {
        MenuUseTouchUi = 1;
        MenuFrameTest::TearDown();
    }
    static void Dispatch(int id, int operand, int touch) {
        PendingReset();
        MenuUseTouchUi = touch;
        MenuDispatch(id, operand);
    }
};

TEST_F(MenuDispatchTest, EachIdRunsItsRunnerInTheChosenStyle) {
    constexpr int kW = 0x1234;  // operand
    struct Case {
        int id, touch;
        Call runner;
    } const cases[] = {
        {1, 1, {kMain, {0}}},
        {1, 0, {kMain, {0}}},  // the main menu's own switch forces touch
    };
    {
        MainMenuAnswer main(nullptr, false);
        SetFrameAction(&MainMenuAnswer::Frame);
        for (const Case& c : cases) {
            Dispatch(c.id, kW, c.touch);
            EXPECT_EQ(Menus(), std::vector<Call>{c.runner}) << c.id << " touch " << c.touch;
        }
        SetFrameAction(nullptr);
    }
    // Ids 2 and 11 (the item menu in its two modes), 4 (the equip menu), and by touch 21
    // and 26 (the monster library and the phantom beast menu), 3 and 6 (the special and
    // status menus), 16 and 17 (the party menu, by touch in either style) and 12 (the
    // colosseum, which without its screen leaves at once) run for real; with countdown
    // timer 0 run out each leaves the menus after its first frame, and no other runner is
    // asked for.
    EmuMapWrite8(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
    const int real[][2] = {{2, 0}, {11, 0}, {4, 1}, {21, 1}, {26, 1}, {3, 1}, {6, 1}, {16, 1}, {17, 0}, {12, 0}};
    for (const auto& r : real) {
        const int id = r[0];
        Dispatch(id, kW, r[1]);
        EXPECT_TRUE(Menus().empty()) << id;
    }
    EmuMapWrite8(0x02001188, 0);
    // Id 24 by key: the handheld-style save menu (left at once with B: no file).
    MenuKeyHold hold(0x002);
    Dispatch(24, kW, 0);
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255);
}

// Backspace (cancel) as a key event of the host's keyboard.
void PushBackspace(bool down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    e.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&e);
}

// The keyboard through the host frames while a handheld-style menu runs: cancel, held
// since before the menu (the press that opened it) and well into the menu's reading of
// keys, let go at frame 60, pressed again at frame 70. Should the key never reach the
// menu, B is put into the key register from frame 600 on so that the test ends.
constexpr int kLetGoFrame = 60;
constexpr int kCancelAgainFrame = 70;
constexpr int kNoKeyLimit = 600;
int g_keyboardFrames = 0;
void CancelThroughTheKeyboard() {
    const int frame = ++g_keyboardFrames;
    if (frame == kLetGoFrame) PushBackspace(false);
    if (frame == kCancelAgainFrame) PushBackspace(true);
    if (frame >= kNoKeyLimit) MenuKeyHold::Hold(frame % 2 != 0 ? 0x002 : 0);
}

// What the touch main menu's frames show of the key register.
uint32_t g_touchMenuKeys = 0;
int g_touchMenuSwitch = 0;
int g_touchMenuFrames = 0;
void WatchTheTouchMainMenu() {
    ++g_touchMenuFrames;
    g_touchMenuKeys |= ~EmuMapRead16(kKeyInputAddress) & 0x3FFu;
    g_touchMenuSwitch |= AppIsMenuKeyRegister();
    MainMenuAnswer::Frame();
}

TEST_F(MenuDispatchTest, AHandheldStyleMenuTakesTheKeyboardThroughTheHostFrames) {
    AppInstallDefaultKeyboardMap();
    AppResetControllerStates(InputDevicesGet());
    ASSERT_EQ(AppCreateInputObjects(), 1);
    const int style = AppGetConfirmStyle();
    AppSetConfirmStyle(2);  // Return confirms, Backspace cancels
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EmuMapWrite8(0x02001188, 0);
    PushBackspace(true);
    AppRunFrame();
    ASSERT_NE(AppGetButtonState()->held & kButtonCancel, 0u);

    // Id 24 by key: the handheld-style save menu, which leaves with B when no file is
    // chosen; the touch menus' register stays released after it.
    PendingReset();
    MenuUseTouchUi = 0;
    g_keyboardFrames = 0;
    SetFrameAction(&CancelThroughTheKeyboard);
    MenuDispatch(24, 0);
    SetFrameAction(nullptr);
    const int frames = g_keyboardFrames;
    EXPECT_LT(frames, kNoKeyLimit) << "the menu got the key from the frame";
    EXPECT_GT(frames, kCancelAgainFrame) << "the press held over from before the menu was not taken";
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255);
    EXPECT_EQ(AppIsMenuKeyRegister(), 0);

    // The touch main menu, by key too (its own switch forces the touch version), with
    // the key still held: it reads the buttons itself, the register stays released.
    {
        MainMenuAnswer main(nullptr, false);
        g_touchMenuKeys = 0;
        g_touchMenuSwitch = 0;
        g_touchMenuFrames = 0;
        SetFrameAction(&WatchTheTouchMainMenu);
        MenuDispatch(1, 0);
        SetFrameAction(nullptr);
        EXPECT_EQ(main.Openings(), 1);
        EXPECT_GT(g_touchMenuFrames, 0);
    }
    EXPECT_NE(AppGetButtonState()->held & kButtonCancel, 0u);
    EXPECT_EQ(g_touchMenuKeys, 0u);
    EXPECT_EQ(g_touchMenuSwitch, 0);
    PushBackspace(false);
    AppRunFrame();
    AppResetControllerStates(InputDevicesGet());
    AppSetConfirmStyle(style);
}

TEST_F(MenuDispatchTest, TheTouchConfigurationMenuRunsForIds8And18) {
    // An expired countdown timer 0 makes the touch menu leave the menu system at once;
    // the handheld-style menu would wait for a key.
    EmuMapWrite8(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
    for (int id : {8, 18}) {
        Dispatch(id, 0, 1);
        EXPECT_TRUE(Menus().empty()) << id;
    }
}

// B for the handheld-style menus in real host frames, the main menu answered once it is
// current. In the menus' screen mode the key register is read as it stands and every host
// frame starts it released, so B is put back at each frame's end, in every other frame so
// that each menu state sees it pressed anew.
void PressBUntilTheMainMenu() {
    static int frame = 0;
    if (dynamic_cast<cMainMenu*>(cInterrupt::Current()) == nullptr) MenuKeyHold::Hold(++frame % 2 != 0 ? 0x002 : 0);
    MainMenuAnswer::Frame();
}

TEST_F(MenuDispatchTest, TheMainMenuIsGivenThePreviousIdAndIdsNoMenuHasEndTheCall) {
    // The handheld-style status menu, left with B, goes back to the main menu, which is
    // told where it came from and then leaves the menu system. The status menu's word
    // carries the handheld menus' end mark above the id: a word's bits above the id are
    // ignored.
    MainMenuAnswer main(nullptr, false);
    SetFrameAction(&PressBUntilTheMainMenu);
    MenuUseTouchUi = 0;
    MenuTouchUiByMenu[8] = 0;
    MenuKeyHold::Hold(0x002);
    EXPECT_EQ(MenuRunStatusHh(0x60000), 0x02010000u);
    PendingReset();
    MenuKeyHold::Hold(0x002);
    MenuDispatch(6, 0);
    MenuTouchUiByMenu[8] = 1;
    MenuUseTouchUi = 1;
    SetFrameAction(nullptr);
    EXPECT_EQ(Menus(), (std::vector<Call>{{kMain, {MainMenuReturnCommand(6)}}}));
    EXPECT_EQ(main.Openings(), 1);

    for (int id : {7, 0, 29, 127}) {
        Dispatch(id, 0, 1);
        EXPECT_TRUE(Menus().empty()) << id;
    }
}

// The touch save menu runs for real over a recording stand-in of the save functions;
// without a UI manager it cannot build its screen and leaves at once, after judging its
// first file or the quicksave.
std::vector<std::string> g_saveCalls;
uint16_t g_mapDuringSave = 0;
int RecordQuick() {
    g_saveCalls.push_back("quicksave");
    g_mapDuringSave = EmuMapRead16(0x02000082);
    EmuMapWrite16(0x02000082, 0x0777);  // the menu wrote the game state
    return 1;
}
int RecordRead(int file, uint8_t*, uint8_t*, int) {
    g_saveCalls.push_back("file " + std::to_string(file));
    return 0;
}
int RecordLast() {
    g_saveCalls.push_back("last saved");
    return 4;
}
int Refuse() { return 1; }
int RefuseFile(int) { return 1; }

class SaveStoreHold {
public:
    SaveStoreHold() {
        g_saveCalls.clear();
        MenuSaveStore = {&RecordQuick, &RecordRead, &RecordLast, &Refuse, &RefuseFile, &RefuseFile, &Refuse};
    }
    ~SaveStoreHold() { MenuSaveStore = SaveMenuRealStore(); }
};

TEST_F(MenuDispatchTest, TheSaveIdsRunTheTouchSaveMenuInTheirModes) {
    EmuMapWrite8(0x02000224, 3);  // the last file used: file 2
    const struct {
        int id, touch;
        std::vector<std::string> calls;
        std::vector<Call> after;  // the saves opened from the main menu go back to it
    } cases[] = {
        {9, 1, {"quicksave"}, {{kMain, {5}}}},            // mode 1: the quicksave question
        {10, 1, {"file 2"}, {{kMain, {6}}}},              // mode 0: the last file used
        {19, 1, {"last saved", "file 3"}, {}},            // mode 2: the last file saved
        {24, 1, {"quicksave"}, {}},                       // mode 4: the new-game question
        {25, 0, {"file 2"}, {}},                          // mode 6: touch whatever the style
    };
    MainMenuAnswer main(nullptr, false);
    SetFrameAction(&MainMenuAnswer::Frame);
    for (const auto& c : cases) {
        SaveStoreHold store;
        Dispatch(c.id, 0x1234, c.touch);
        EXPECT_EQ(Menus(), c.after) << c.id;
        EXPECT_EQ(g_saveCalls, c.calls) << c.id;
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 255) << c.id << ": left as Back would";
    }
}

TEST_F(MenuDispatchTest, TheDestinationSavesRunOnTheDestinationMapAndPutTheMapBack) {
    for (int id : {20, 24}) {
        for (int touch : {1, 0}) {
            EmuMapWrite16(0x02000082, 0x0123);
            EmuMapWrite16(0x02001F64, 0xFF45);  // masked to 9 bits: 0x145
            PendingReset();
            g_mapDuringSave = 0;
            SaveStoreHold store;
            MenuUseTouchUi = touch;
            {
                MenuKeyHold hold(0x002);  // the handheld-style save menu (id 24 by key) runs for real
                MenuDispatch(id, 0);
            }
            if (touch || id == 20) {
                EXPECT_EQ(g_mapDuringSave, 0x0145) << id;
            }
            EXPECT_EQ(EmuMapRead16(0x02000082), 0x0123) << id;
        }
    }
}

TEST_F(MenuDispatchTest, TheTitleLogosResultEndsTheCallAsTheMenuResult) {
    // The title screen's decided state gives the title's result.
    const std::pair<int, uint8_t> cases[] = {{1, 4}, {2, 1}, {3, 2}};
    for (const auto& [state, result] : cases) {
        PendingReset();
        titlescreens::Screens screens;
        EmuMapWrite8(0x02000201, 3);  // every entry of the title shown
        EmuMapWrite8(0x02039009, 1);  // read once, at the start (storing the configuration clears it)
        titlescreens::DecideState(state);
        titlescreens::ThePlan().before = SeeTitlePlayState;
        g_titlePlayState = -1;
        SetFrameAction(titlescreens::AnswerTitle);
        MenuDispatch(23, 0x2A);
        SetFrameAction(nullptr);
        EXPECT_TRUE(Menus().empty()) << state;
        EXPECT_EQ(g_titlePlayState, 5) << "the play state of the title";
        EXPECT_EQ(AppGetPlayState(), 0) << "and back to 0 when the call ends";
        EXPECT_EQ(titlescreens::TitlesSeen(), 1);
        EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), result);
        EXPECT_EQ(MenuGameData::Get()->GetOption(kMenuOptMessageScript), 1);
    }
}

TEST_F(MenuDispatchTest, TheHandheldBestiaryFromTheTitleShowsAChosenSlotAndClearsItsCounters) {
    // No slot chosen in the handheld-style save menu (left with B): straight back to the
    // title, the counters as they were. The held key keeps the host frames short, so the
    // title (here without its screen: one destroyed in such frames keeps its layout) runs
    // to its time-out.
    PendingReset();
    MenuUseTouchUi = 0;
    std::memset(EmuMemory::WorkRam() + 0x39800, 0x5A, 2048 + 2);
    SndSetMusicVolume(0.25f);
    {
        MenuKeyHold hold(0x002);
        MenuDispatch(21, 0xFFFF);
    }
    EXPECT_FLOAT_EQ(SndGetMusicVolume(), AppVolumeFactor(0)) << "the title ran";
    EXPECT_TRUE(Menus().empty());
    EXPECT_EQ(AppGetPlayState(), 0) << "and back to 0 when the call ends";
    EXPECT_EQ(EmuMapRead8(0x02039800), 0x5A);
    EXPECT_TRUE(MenuGameData::Get()->IsLiveBlock());

    // From the menus: the bestiary (left at once with B) and then the configuration (in its
    // touch version: its own switch forces it) both run for real; with countdown timer 0
    // run out the configuration ends the call at once, whatever the byte at 0x02001305.
    EmuMapWrite8(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
    for (uint8_t byte : {7, 255}) {
        PendingReset();
        EmuMapWrite8(0x02001305, byte);
        MenuKeyHold hold(0x002);  // the handheld-style bestiary is left with B
        MenuDispatch(21, 0);
        EXPECT_TRUE(Menus().empty()) << int(byte);
    }
}

// The keys of the chosen-slot flow, one press every other host frame: in the handheld-style
// save menu A on the file, Up to Yes, A; B everywhere else (the bestiary, the title).
int g_slotFlowFrames = 0;
void ChooseTheFirstFileThenB() {
    uint32_t key = 0x002;
    if (const auto* save = dynamic_cast<const cSaveMenuHh*>(cInterrupt::Current()))
        key = save->auxWord1 == 10 && save->yesNo == 1 ? 0x040 : 0x001;
    MenuKeyHold::Hold(++g_slotFlowFrames % 2 != 0 ? key : 0);
}

TEST_F(MenuDispatchTest, TheHandheldBestiaryOfAChosenSlotClearsTheCountersItRead) {
    StoreSandbox sandbox("menu_dispatch");
    ASSERT_TRUE(sandbox.Ok());
    SaveDeviceKind = 1;
    SaveContainer::Instance().Reset(false);
    AppResetSaveState();
    uint8_t* counters = EmuMemory::WorkRam() + 0x39800;
    std::memset(counters, 0x5A, 2048 + 2);
    ASSERT_EQ(AppSaveGameToSlot(0), 0);  // the file keeps these counters
    std::memset(counters, 0x33, 2048);
    PendingReset();
    MenuUseTouchUi = 0;
    g_slotFlowFrames = 0;
    SetFrameAction(&ChooseTheFirstFileThenB);
    MenuDispatch(21, 0xFFFF);
    SetFrameAction(nullptr);
    MenuKeyHold::Hold(0);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 0) << "the first file was chosen";
    EXPECT_TRUE(MenuGameData::Get()->IsLiveBlock());
    EXPECT_EQ(std::count(counters, counters + 2048, 0), 2048) << "neither the file's counters nor the live ones stay";
    EXPECT_EQ(counters[2048], 0x5A);
    SaveContainer::Instance().Reset(false);
    AppResetSaveState();
    cMobileAdditionalParam::GetInstance()->Reset();
}

}  // namespace
}  // namespace menu_dispatch_test
