// The touch main menu over headless screens: the word of each command, the party faces
// it sets up and fills for the character pick, the pick and its refusals, the party order
// and rows, the pad cursor and where the positions' press effects are drawn under it, the
// command list that scrolls its buttons by flick and by pad focus and keeps its place, the way back from
// another menu, the countdown shown on the progress panel, the expired countdown that
// leaves the menu system and the runner's answer.
#include "menus/main_menu.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "store/buttons.h"
#include "store/controllers.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "screens/field_menu_top.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "../ui/touch_support.h"
#include "menu_fixture.h"
#include "touch_menu_fixture.h"
#include "frame_keys.h"
#include "support/screen_quads.h"

namespace main_menu_test {
namespace {

constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kRequestOperand = 0x02000201;
constexpr int kListX = 100, kListY = 100, kCell = 12;  // the command list's area and cell

// The menu with every fade brought to its end at each blank (the frozen picture draws
// none) and the frames counted.
class Menu : public cMainMenu {
public:
    using cMainMenu::cMainMenu;
    void OnVBlank() override {
        cMainMenu::OnVBlank();
        ++blanks;
        if (cFadeMgr* f = GfxGetFadeManager(); f != nullptr && f->active != 0) {
            f->currentFrame = f->frameCount;
            f->finishCounter = 2;
        }
    }
    int blanks = 0;
};

class MainMenuTest : public TouchMenuTest {
protected:
    void SetUp() override {
        TouchMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        for (int c = 0; c < 3; ++c) {
            RecordOf(c)[0] = static_cast<uint8_t>(c);
            RecordOf(c)[22] = 2;  // a command of the abilities list
            Join(c, c);
        }
        // The command list: its area on the top screen holds six rows of 12 points; the
        // command screen sits on the area's corner with one 12-point cell and nine buttons
        // of 10 points, one a cell.
        std::vector<screenlayout::Instance>& top = topLayout;
        top = {{"AREA_Ins0000", kListX, kListY, 40, 6 * kCell},
               {"AREA_Ins0001", kListX + 50, kListY, 4, 6 * kCell},
               {"COMMON_Common_Fieldmenu_Cmd_Ins0000", kListX, kListY}};
        for (const char* name : {"IMG_Scrollbar_00_Ins0000", "COMMON_Common_Bg_Ins0000", "COMMON_Common_Progress_Ins0000",
                                 "COMMON_Common_BtmPanel_S_Ins0000", "COMMON_Common_anime_Btn_008_On_Ins0000",
                                 "MES_CC_hcamp_str_Ins0000"})
            top.push_back({name, -1, 0});
        for (int i = 0; i < 4; ++i) {
            for (const std::string& name : {Ins("TAP", 10 + i), Ins("COMMON_Common_Status", i),
                                            Ins("IMG_Btn_Position_00", i), Ins("IMG_Btn_Position_01", i)})
                top.push_back({name, -1, 0});
        }
        // The character pick's faces below the list, apart from the position buttons.
        top.push_back({"COMMON_Common_Fieldmenu_chara_Ins0000", 0, 250});
        std::vector<screenlayout::Instance> list = {{"AREA_Ins0000", 0, 0, 40, kCell},
                                                    {"MES_CC_hcamp_str_table7_Ins0000", 60, 0}};
        for (int b = 0; b < 9; ++b) list.push_back({Ins("TAP", b), 0, kCell * b, 20, 10});
        std::vector<std::string> faces;
        for (int b = 0; b < 4; ++b) {
            faces.push_back(Ins("TAP", b));
            faces.push_back(Ins("COMMON_Common_anime_Btn_007_On", b));
            faces.push_back(Ins("MES_CC_h_cha_mes", b));
            faces.push_back(Ins("IMG_Btn_007_Df", b));
        }
        ASSERT_TRUE(screenlayout::WriteRows(folder, {{90, top},
                                                     {91, list},
                                                     {92, Named(faces)},
                                                     {10, {}},
                                                     {11, Named({"MES_LC_num_Ins0000"})},
                                                     {7, {}},
                                                     {182, {}},
                                                     {184, {}},
                                                     {185, {}},
                                                     {216, {}}}));
    }
    void TearDown() override {
        if (menu != nullptr && menu->topHandle >= 0) menu->Teardown();
        menu.reset();
        touch_test::ClearTouches();
        MenuMainListPosition = 0;
        TouchMenuTest::TearDown();
    }
    // Moves instances of the top screen's layout to places of their own and writes the
    // layout again, for a test that reads where things are drawn on it.
    void PlaceOnTop(const std::vector<screenlayout::Instance>& places) {
        for (const screenlayout::Instance& place : places)
            for (screenlayout::Instance& i : topLayout)
                if (i.name == place.name) i.x = place.x, i.y = place.y;
        ASSERT_TRUE(screenlayout::WriteRow(folder, 90, topLayout));
    }
    void Open(int returnCommand = 0) {
        menu = std::make_unique<Menu>(returnCommand);
        menu->Setup();
        ASSERT_GE(menu->topHandle, 0);
        ASSERT_GE(menu->commandHandle, 0);
    }
    cUiFlbFieldMenuFace* Faces() const { return dynamic_cast<cUiFlbFieldMenuFace*>(UiGetScreen(menu->faceHandle)); }
    void TapCommand(int button) { Tap(menu->commandHandle, menu->commandTaps[button]); }
    void TapPosition(int p) { Tap(menu->topHandle, menu->positionTaps[p]); }
    void TapFace(int button) {
        cUiFlbFieldMenuFace* face = Faces();
        ASSERT_NE(face, nullptr);
        Tap(menu->faceHandle, face->GetTapId(button));
    }
    // A finger on a tap where a screen update placed it, then the menu's frame step.
    void Tap(int handle, int tap) {
        UiUpdateScreens();
        TouchTap(handle, tap);
        menu->FrameStep();
    }
    // One pad press as the host frame hands it on: the cursor groups, then the menu's
    // frame step, then the key let go.
    void Pad(uint32_t button) {
        mgr->ResetTaps(-1, 2);
        Buttons(button, button);
        UiGetTapGroupCtrl()->Update();
        menu->FrameStep();
        Buttons(0, 0);
        UiGetTapGroupCtrl()->Update();
    }
    // The command buttons that show whole inside the list's area, where the last frame drew
    // them.
    std::vector<int> ShownCommands() {
        int areaTop = 0, areaBottom = 0;
        EXPECT_EQ(UiGetInstanceBounds(menu->topHandle, "AREA_Ins0000", nullptr, &areaTop, nullptr, &areaBottom), 0);
        std::vector<int> shown;
        for (int b = 0; b < 9; ++b) {
            int top = 0, bottom = 0;
            EXPECT_EQ(UiGetInstanceBounds(menu->commandHandle, Ins("TAP", b).c_str(), nullptr, &top, nullptr, &bottom), 0);
            if (top >= areaTop && bottom <= areaBottom) shown.push_back(b);
        }
        return shown;
    }
    static int Group() { return UiGetTapGroupCtrl()->GetCurrentGroup(); }
    static int Cursor() { return UiGetTapGroupCtrl()->GetGroupCursor(Group()); }
    static int LastEffect() { return SndGetChannel(2)->soundId; }
    static bool BackRow(int c) { return (*BlockAt(592 + c) & 0x20) != 0; }
    static int PositionOf(int c) { return *BlockAt(592 + c) >> 3 & 3; }

    std::unique_ptr<Menu> menu;
    std::vector<screenlayout::Instance> topLayout;  // the top screen's instances, as written
};

TEST(MainMenuWords, EachCommandAndEachPreviousMenu) {
    const std::pair<int, uint32_t> words[] = {{1, 0x20000},  {2, 0x30002},  {3, 0x40002},   {4, 0x60002},
                                              {5, 0x90000},  {6, 0xA0000},  {7, 0x1A0002},  {8, 0x150000},
                                              {9, 0x1B0000}, {10, 0x80000}, {11, 0x2000000}, {0, 0}};
    for (auto [command, word] : words) EXPECT_EQ(MainMenuWord(command, 2), word) << command;
    const std::pair<int, int> returns[] = {{2, 1}, {3, 2}, {4, 3},  {6, 4},  {9, 5}, {10, 6},
                                           {26, 7}, {21, 8}, {27, 9}, {8, 10}, {1, 0}, {5, 0}};
    for (auto [id, command] : returns) EXPECT_EQ(MainMenuReturnCommand(id), command) << id;
}

TEST_F(MainMenuTest, CommandsWithoutACharacterDecideAtOnce) {
    const std::pair<int, int> cases[] = {{0, kMainItem}, {4, kMainSave}, {6, kMainLibrary}, {7, kMainAlbum}, {8, kMainConfig}};
    for (auto [button, command] : cases) {
        Open();
        TapCommand(button);
        EXPECT_EQ(menu->decided, 1) << button;
        EXPECT_EQ(menu->ChosenCommand, command) << button;
        menu->Teardown();
    }
}

TEST_F(MainMenuTest, TheSaveAnywhereCommandNeedsRequestFlag0x80) {
    Open();
    TapCommand(5);
    EXPECT_EQ(menu->decided, 0) << "greyed: tapping it does nothing";
    menu->Teardown();
    EmuMapWrite8(kRequestOperand, 0x80);
    Open();
    TapCommand(5);
    EXPECT_EQ(menu->decided, 1);
    EXPECT_EQ(MainMenuWord(menu->ChosenCommand, menu->ChosenPosition), 0xA0000u);
}

TEST_F(MainMenuTest, BackLeavesTheCharacterPickThenTheMenu) {
    Open();
    TapCommand(1);
    ASSERT_EQ(menu->characterSelection, 1);
    ASSERT_EQ(menu->ChosenCommand, kMainSpecial);
    Tap(menu->topHandle, menu->backTap);
    EXPECT_EQ(menu->characterSelection, 0);
    EXPECT_EQ(menu->ChosenCommand, kMainNone);
    Tap(menu->topHandle, menu->backTap);
    EXPECT_EQ(menu->ChosenCommand, kMainLeave);
    EXPECT_EQ(menu->decided, 0) << "leaving fades out first";
}

// The menu run whole while the keyboard's keys are pressed in its frames, as a player
// presses them: each press goes down at its frame and up two frames later; the menu's
// state is noted at the frames to look at; countdown timer 0 runs out at the last frame
// so that a menu that does not leave by itself ends.
struct KeyPress {
    int frame;
    SDL_Scancode code;
};
struct Look {
    int frame, returnCommand, characterSelection, chosenCommand, decided;
    int group, cursor;
    unsigned litFaces;  // bit b: face b's press effect shows
    std::vector<std::pair<int, int>> positionEffects[4];  // where each position's press effect is drawn
};
struct KeyRun {
    std::vector<KeyPress> presses;
    std::vector<int> lookAt;
    int lastFrame = 120;
    int frames = 0;
    std::vector<Look> looks;
};
KeyRun g_keyRun;

void PlayKeys() {
    auto* menu = dynamic_cast<cMainMenu*>(cInterrupt::Current());
    if (menu == nullptr) return;
    KeyRun& run = g_keyRun;
    const int frame = ++run.frames;
    for (const KeyPress& p : run.presses) {
        if (p.frame == frame) framekeys::Push(p.code, true);
        if (p.frame + 2 == frame) framekeys::Push(p.code, false);
    }
    for (int at : run.lookAt) {
        if (at != frame) continue;
        cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
        const int group = ctrl->GetCurrentGroup();
        unsigned lit = 0;
        if (const auto* face = dynamic_cast<cUiFlbFieldMenuFace*>(UiGetScreen(menu->faceHandle)))
            for (int b = 0; b < cUiFlbFieldMenuFace::kButtons; ++b)
                if (UiIsScreenShown(face->effects[b]) != 0) lit |= 1u << b;
        run.looks.push_back({frame, menu->ReturnCommand, menu->characterSelection, menu->ChosenCommand, menu->decided,
                             group, ctrl->GetGroupCursor(group), lit, {}});
        for (int p = 0; p < cMainMenu::kPositions; ++p)
            run.looks.back().positionEffects[p] = screenquads::DrawnQuads(menu->positionButtons[p]);
    }
    if (frame == run.lastFrame) {
        EmuMapWrite8(kTimer0, 0x10);
        EmuMapWrite16(kTimer0 + 1, 0);
    }
}

class MainMenuKeysTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        AppInstallDefaultKeyboardMap();
        AppResetControllerStates(InputDevicesGet());
        style_ = AppGetConfirmStyle();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppSetKeyInputMode(1);  // the menu was opened by key
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppSetConfirmStyle(style_);
        EmuMapWrite8(kTimer0, 0);
        MainMenuTest::TearDown();
    }
    // Runs a menu coming back from `returnCommand` through the keys pressed, noting its
    // state at the frames to look at, until it leaves or `lastFrame` ends it.
    Menu& RunWithKeys(int returnCommand, std::vector<KeyPress> presses, std::vector<int> lookAt, int lastFrame) {
        g_keyRun = KeyRun{};
        g_keyRun.presses = std::move(presses);
        g_keyRun.lookAt = std::move(lookAt);
        g_keyRun.lastFrame = lastFrame;
        EmuMapWrite8(kTimer0, 0);  // no countdown left over from an earlier run
        ran = std::make_unique<Menu>(returnCommand);
        SetFrameAction(&PlayKeys);
        ran->Run();
        SetFrameAction(nullptr);
        return *ran;
    }
    static const Look* LookAt(int frame) {
        for (const Look& l : g_keyRun.looks)
            if (l.frame == frame) return &l;
        return nullptr;
    }

    // The position buttons on the top screen: the front row's in one column, the back row's
    // in another, a pitch apart; the press effect's own instance on the first button and the
    // press effect's picture at the effect's own corner.
    static constexpr int kFrontX = 30, kBackX = 70, kTop = 60, kPitch = 50;
    void PlacePositionButtons() {
        std::vector<screenlayout::Instance> places = {{"COMMON_Common_anime_Btn_008_On_Ins0000", kFrontX, kTop}};
        for (int p = 0; p < 4; ++p) {
            places.push_back({Ins("IMG_Btn_Position_00", p), kFrontX, kTop + kPitch * p});
            places.push_back({Ins("IMG_Btn_Position_01", p), kBackX, kTop + kPitch * p});
        }
        PlaceOnTop(places);
        ASSERT_TRUE(screenlayout::WriteRow(folder, 185, {{"TAP_Ins0000", 0, 0}, {"IMG_Btn_008_On_Ins0000", 0, 0}}));
    }
    // The pad's group and cursor at a frame; on the positions (group 2) the press effect of
    // the position under it is drawn at x on that position's line, and no other is drawn.
    struct PadAt {
        int frame, group, cursor, x;
    };
    static void ExpectPad(const std::vector<PadAt>& pad) {
        for (const PadAt& e : pad) {
            const Look* look = LookAt(e.frame);
            ASSERT_NE(look, nullptr) << e.frame;
            EXPECT_EQ(look->group, e.group) << e.frame;
            EXPECT_EQ(look->cursor, e.cursor) << e.frame;
            for (int p = 0; p < 4; ++p) {
                using Corners = std::vector<std::pair<int, int>>;
                const Corners want = e.group == 2 && p == e.cursor ? Corners{{e.x, kTop + kPitch * p}} : Corners{};
                EXPECT_EQ(look->positionEffects[p], want) << "frame " << e.frame << ": the press effect of position " << p;
            }
        }
    }

    std::unique_ptr<Menu> ran;
    int style_ = 0;
};

TEST_F(MainMenuKeysTest, OneCancelPressStepsBackOnce) {
    AppSetConfirmStyle(2);  // Return confirms, Backspace cancels
    // From the character pick of the special command (Down to it, Return), one B leaves
    // the pick and nothing more.
    Menu& pick = RunWithKeys(0, {{5, SDL_SCANCODE_DOWN}, {15, SDL_SCANCODE_RETURN}, {30, SDL_SCANCODE_BACKSPACE}},
                             {28, 70}, 100);
    const Look* before = LookAt(28);
    const Look* after = LookAt(70);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->characterSelection, 1) << "in the pick";
    ASSERT_NE(after, nullptr) << "the menu left on the one press";
    EXPECT_EQ(after->characterSelection, 0) << "the pick is left";
    EXPECT_EQ(after->chosenCommand, kMainNone) << "and the menu stays";
    EXPECT_EQ(pick.decided, 0);
    // Coming back from the equip menu: the first B forgets it, the second leaves.
    Menu& back = RunWithKeys(MainMenuReturnCommand(4), {{5, SDL_SCANCODE_BACKSPACE}, {50, SDL_SCANCODE_BACKSPACE}}, {45}, 200);
    ASSERT_NE(LookAt(45), nullptr);
    EXPECT_EQ(LookAt(45)->returnCommand, 0);
    EXPECT_EQ(LookAt(45)->chosenCommand, kMainNone);
    EXPECT_EQ(back.ChosenCommand, kMainLeave);
    EXPECT_LT(g_keyRun.frames, 200) << "left by the second press, before the countdown";
}

TEST_F(MainMenuKeysTest, TheConfirmKeyOfEitherStylePicksAMember) {
    // With style 1 Backspace confirms and Return cancels.
    for (int style : {2, 1}) {
        SCOPED_TRACE(style);
        AppSetConfirmStyle(style);
        const SDL_Scancode confirm = style == 2 ? SDL_SCANCODE_RETURN : SDL_SCANCODE_BACKSPACE;
        Menu& run = RunWithKeys(0, {{5, SDL_SCANCODE_DOWN}, {15, confirm}, {30, confirm}}, {}, 100);
        EXPECT_EQ(run.decided, 1);
        EXPECT_EQ(MainMenuWord(run.ChosenCommand, run.ChosenPosition), 0x30000u) << "the special menu of position 0";
    }
}

// The pad walks only the faces that show a member, and wraps round on them: two members
// for the abilities menu (the guest is left out), three for the status menu, in one run.
TEST_F(MainMenuKeysTest, ThePadOfTheCharacterPickStaysOnTheFacesShown) {
    AppSetConfirmStyle(2);
    RecordOf(2)[0] = 14;  // a guest at position 2
    const SDL_Scancode down = SDL_SCANCODE_DOWN, confirm = SDL_SCANCODE_RETURN, cancel = SDL_SCANCODE_BACKSPACE;
    Menu& run = RunWithKeys(0,
                            {{5, down}, {15, confirm},                   // the abilities command's pick
                             {25, down}, {35, down},                     // face 1, then round to face 0
                             {45, cancel},                               // out of the pick
                             {68, down}, {78, down}, {88, confirm},      // the status command's pick
                             {98, down}, {108, down}, {118, down},       // faces 1, 2, then round to 0
                             {128, down}, {138, confirm}},               // face 1: the member at position 1
                            {32, 42, 65, 115, 125}, 220);
    struct Expected {
        int frame, cursor;
        unsigned lit;
    } const pad[] = {{32, 1, 0x2}, {42, 0, 0x1}, {115, 2, 0x4}, {125, 0, 0x1}};
    for (const Expected& e : pad) {
        const Look* look = LookAt(e.frame);
        ASSERT_NE(look, nullptr) << e.frame;
        EXPECT_EQ(look->characterSelection, 1) << e.frame;
        EXPECT_EQ(look->group, 3) << e.frame << ": the faces";
        EXPECT_EQ(look->cursor, e.cursor) << e.frame;
        EXPECT_EQ(look->litFaces, e.lit) << e.frame << ": the face under the pad is lit";
    }
    ASSERT_NE(LookAt(65), nullptr);
    EXPECT_EQ(LookAt(65)->characterSelection, 0);
    EXPECT_EQ(run.decided, 1);
    EXPECT_EQ(MainMenuWord(run.ChosenCommand, run.ChosenPosition), 0x60001u) << "the status menu of position 1";
}

// A position's press effect is drawn on that position's button, wherever the top screen
// puts the press effect's own instance (here on the first button): as the pad walks the
// positions, before and after a member is sent to the back row, whose buttons stand apart
// from the front row's.
TEST_F(MainMenuKeysTest, ThePositionPressEffectIsDrawnOnTheButtonUnderThePad) {
    PlacePositionButtons();
    RecordOf(3)[0] = 3;  // a fourth member, so that the pad reaches every position
    Join(3, 3);
    AppSetConfirmStyle(2);
    const SDL_Scancode up = SDL_SCANCODE_UP, down = SDL_SCANCODE_DOWN, confirm = SDL_SCANCODE_RETURN;
    RunWithKeys(0,
                {{5, up}, {15, up},             // past the first command to the positions: 3, then 2
                 {25, confirm}, {35, confirm},  // position 2 picked, then its member to the back row
                 {45, up}, {55, down}},         // position 1, then 2 again
                {12, 22, 52, 62}, 80);
    ASSERT_TRUE(BackRow(2)) << "the member at position 2 went to the back row";
    ExpectPad({{12, 2, 3, kFrontX}, {22, 2, 2, kFrontX}, {52, 2, 1, kFrontX}, {62, 2, 2, kBackX}});
}

TEST_F(MainMenuTest, AnEquipPickRefusesTheUnfitAndTakesAFitMember) {
    RecordOf(0)[20] = 0x80;  // knocked out
    Open();
    TapCommand(2);
    ASSERT_EQ(menu->characterSelection, 1);
    TapFace(0);
    EXPECT_EQ(menu->decided, 0) << "refused: still choosing";
    EXPECT_EQ(menu->characterSelection, 1);
    TapFace(1);
    EXPECT_EQ(menu->decided, 1);
    EXPECT_EQ(MainMenuWord(menu->ChosenCommand, menu->ChosenPosition), 0x40001u);
}

TEST_F(MainMenuTest, OnlyTheStatusCommandOffersGuests) {
    RecordOf(2)[0] = 14;  // a guest
    Open();
    TapCommand(2);
    auto* face = dynamic_cast<cUiFlbFieldMenuFace*>(UiGetScreen(menu->faceHandle));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->GetPartyPosition(face->GetTapId(2)), -1) << "no third face for the equip menu";
    menu->Teardown();
    Open();
    TapCommand(3);
    TapFace(2);
    EXPECT_EQ(menu->decided, 1);
    EXPECT_EQ(MainMenuWord(menu->ChosenCommand, menu->ChosenPosition), 0x60002u);
}

TEST_F(MainMenuTest, TheFacesPackFromTheLeftAndShowGuestsOnlyForTheStatusCommand) {
    for (int c = 0; c < 3; ++c) *BlockAt(592 + c) = 0;
    struct Member {
        int character, position, actor;
    } const party[] = {{3, 0, 2}, {5, 2, 14 /* a guest */}, {7, 3, 4}};
    for (const Member& m : party) {
        RecordOf(m.character)[0] = static_cast<uint8_t>(m.actor);
        Join(m.character, m.position);
    }
    Open();
    cUiFlbFieldMenuFace* faces = Faces();
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->ownHandle, menu->faceHandle);
    EXPECT_EQ(faces->positions[0], 255) << "no member shown before a command asks for one";
    EXPECT_EQ(faces->TapSound(faces->GetTapId(0), 1), -1) << "the faces play no sound of their own";
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(UiGetTapStyle(menu->faceHandle, faces->GetTapId(b)), kUiTapButtonReleaseOnLeave) << b;

    TapCommand(2);  // equip: members only
    ASSERT_EQ(menu->characterSelection, 1);
    EXPECT_EQ(faces->CountShown(false), 2);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(0)), 0);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(1)), 3);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(2)), -1);
    EXPECT_TRUE(faces->IsTapEnabled(faces->GetTapId(1)));
    EXPECT_FALSE(faces->IsTapEnabled(faces->GetTapId(2)));
    EXPECT_TRUE(Visible(faces, "IMG_Btn_007_Df_Ins0001"));
    EXPECT_FALSE(Visible(faces, "IMG_Btn_007_Df_Ins0002"));

    Tap(menu->topHandle, menu->backTap);
    ASSERT_EQ(menu->characterSelection, 0);
    TapCommand(3);  // status: guests too
    ASSERT_EQ(menu->characterSelection, 1);
    EXPECT_EQ(faces->CountShown(true), 3);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(1)), 2);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(2)), 3);
    EXPECT_TRUE(Visible(faces, "MES_CC_h_cha_mes_Ins0002"));

    EXPECT_EQ(faces->GetTapId(4), -1);
    EXPECT_EQ(faces->GetTapId(-1), -1);
    EXPECT_EQ(faces->GetPartyPosition(-1), -1);
    faces->Release();
    EXPECT_EQ(faces->GetTapId(0), -1);
}

TEST_F(MainMenuTest, AStatusPanelOpensThePhantomBeastMenuOnlyWhenABeastIsOwned) {
    Open();
    EXPECT_EQ(UiIsTapEnabled(menu->statusHandles[1], menu->statusTaps[1]), 0) << "no beast owned";
    menu->Teardown();
    EmuMapWrite8(0x02039000, 0x01);  // the first beast of the album order
    Open();
    ASSERT_EQ(menu->anyPhantomBeast, 1);
    EXPECT_NE(UiIsTapEnabled(menu->statusHandles[1], menu->statusTaps[1]), 0);
    Tap(menu->statusHandles[1], menu->statusTaps[1]);
    EXPECT_EQ(menu->decided, 1);
    EXPECT_EQ(MainMenuWord(menu->ChosenCommand, menu->ChosenPosition), 0x1A0001u);
}

TEST_F(MainMenuTest, TheSamePositionTwiceFlipsTheRowTwoPositionsSwap) {
    Open();
    MenuGameData* data = MenuGameData::Get();
    data->CursorMemory()[7] = 0x11;   // position 0's cursors
    data->CursorMemory()[10] = 0x22;  // position 1's
    TapPosition(1);
    EXPECT_EQ(menu->firstPositionPicked, 1);
    TapPosition(1);
    EXPECT_TRUE(BackRow(1));
    EXPECT_EQ(menu->firstPositionPicked, 0);
    TapPosition(0);
    TapPosition(1);
    EXPECT_EQ(PositionOf(0), 1);
    EXPECT_EQ(PositionOf(1), 0);
    EXPECT_EQ(data->CursorMemory()[7], 0x22);
    EXPECT_EQ(data->CursorMemory()[10], 0x11);
}

TEST_F(MainMenuTest, RefusedPicksSound358AndStayInTheCharacterPick) {
    RecordOf(1)[20] = 0x40;  // petrified: no special nor equip menu
    RecordOf(2)[22] = 0;     // no command of the abilities list: no special menu
    const struct {
        int button, refusedFace, acceptedFace;
    } cases[] = {{1, 1, 0}, {1, 2, 0}, {2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " face " << c.refusedFace);
        Open();
        TapCommand(c.button);
        SndGetChannel(2)->soundId = 0;
        TapFace(c.refusedFace);
        EXPECT_EQ(LastEffect(), 358);
        EXPECT_EQ(menu->decided, 0);
        EXPECT_EQ(menu->characterSelection, 1);
        TapFace(c.acceptedFace);
        EXPECT_EQ(LastEffect(), 356) << "accepted";
        EXPECT_EQ(menu->decided, 1);
        menu->Teardown();
    }
}

TEST_F(MainMenuTest, ThePadMovesAlongAColumnAndPastItsEndIntoTheNext) {
    AppSetKeyInputMode(1);
    Open();
    ASSERT_NE(UiGetTapGroupCtrl(), nullptr);
    ASSERT_EQ(Group(), 0) << "the commands first";
    ASSERT_EQ(Cursor(), 0);
    UiGetTapGroupCtrl()->Update();  // the cursor takes keys once they were all let go
    // Up from the first command wraps round to the last position; Down from there comes
    // back to the first command.
    Pad(kButtonUp);
    EXPECT_EQ(Group(), 2);
    EXPECT_EQ(Cursor(), 3);
    Pad(kButtonDown);
    EXPECT_EQ(Group(), 0);
    EXPECT_EQ(Cursor(), 0);
    // Along the commands: the greyed save-anywhere command is passed over, and the focused
    // command is highlighted and scrolled into the six rows shown.
    menu->WaitFrame(true);
    EXPECT_EQ(ShownCommands(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int n = 0; n < 5; ++n) Pad(kButtonDown);
    EXPECT_EQ(Cursor(), 6);
    EXPECT_EQ(menu->highlightedButton, 6);
    menu->WaitFrame(true);
    EXPECT_EQ(ShownCommands(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    Pad(kButtonDown);
    Pad(kButtonDown);
    EXPECT_EQ(Cursor(), 8);
    menu->WaitFrame(true);
    EXPECT_EQ(ShownCommands(), (std::vector<int>{3, 4, 5, 6, 7, 8})) << "the last commands come into view";
    // Past the last command: the status panels offer nothing without a phantom beast, so
    // the positions follow.
    Pad(kButtonDown);
    EXPECT_EQ(Group(), 2);
    EXPECT_EQ(Cursor(), 0);
}

TEST_F(MainMenuTest, AFlickBringsTheLastCommandsIntoViewAndTheNextOpeningKeepsThem) {
    Open(MainMenuReturnCommand(2));  // straight to the running frame step
    menu->Pass();
    EXPECT_EQ(ShownCommands(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // A finger drags the list up from its lower end, beside the buttons, and lets go.
    const float x = kListX + 30;
    float y = kListY + 5 * kCell + 5;
    touch_test::Queue(0, touch_test::Ev::kDown, x, y);
    menu->Pass();
    for (int n = 0; n < 5; ++n) {
        y -= 10;
        touch_test::Queue(0, touch_test::Ev::kMove, x, y);
        menu->Pass();
        if (n == 2) {
            const std::vector<int> shown = ShownCommands();
            EXPECT_TRUE(!shown.empty() && shown.front() > 0) << "the buttons follow the finger";
        }
    }
    touch_test::Queue(0, touch_test::Ev::kUp, x, y);
    for (int frame = 0; frame < 40; ++frame) menu->Pass();
    EXPECT_EQ(menu->decided, 0) << "a drag decides no command";
    EXPECT_EQ(ShownCommands(), (std::vector<int>{3, 4, 5, 6, 7, 8})) << "the last commands come into view";
    // Back from another menu, the list stands where it was left.
    menu->Teardown();
    Open(MainMenuReturnCommand(4));
    menu->Pass();
    EXPECT_EQ(ShownCommands(), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

TEST_F(MainMenuTest, TheFirstPageStandsAtItsPriorities) {
    Open();
    const auto priority = [](int handle) {
        const cUiFlbBase* screen = UiGetScreen(handle);
        return screen != nullptr ? screen->priority : 0u;
    };
    EXPECT_EQ(priority(menu->topHandle), 0x800003u);
    EXPECT_EQ(priority(menu->commandHandle), 0x800004u);
    EXPECT_EQ(priority(menu->faceHandle), 0x800010u);
    EXPECT_EQ(priority(menu->backgroundHandle), 0x800000u) << "three below the top screen";
    for (int i = 0; i < 4; ++i) EXPECT_EQ(priority(menu->positionButtons[i]), 0x800004u) << "a press effect, one above";
}

TEST_F(MainMenuTest, ThePadPicksAPositionAndFlipsItsRowOnTheSecondDecide) {
    AppSetKeyInputMode(1);
    Open();
    UiGetTapGroupCtrl()->SelectGroup(2, 1);
    UiGetTapGroupCtrl()->Update();
    Pad(kButtonConfirm);
    EXPECT_EQ(menu->firstPositionPicked, 1);
    EXPECT_EQ(UiIsScreenShown(menu->positionCursor), 1);
    Pad(kButtonConfirm);
    EXPECT_TRUE(BackRow(1));
    EXPECT_FALSE(BackRow(0));
    EXPECT_EQ(menu->firstPositionPicked, 0);
    EXPECT_EQ(UiIsScreenShown(menu->positionCursor), 0);
}

TEST_F(MainMenuTest, ComingBackFromTheEquipMenuHighlightsEquipWithoutFadeIn) {
    Open(MainMenuReturnCommand(4));
    EXPECT_EQ(menu->loopState, 3);
    EXPECT_EQ(menu->highlightedButton, 2);
    menu->Teardown();
    Open(0);
    EXPECT_EQ(menu->loopState, 1) << "a fresh opening fades in";
    EXPECT_EQ(menu->highlightedButton, -1);
}

TEST_F(MainMenuTest, TheCountdownShowsMinutesAndSeconds) {
    EmuMapWrite8(kTimer0, 0x10);  // active
    EmuMapWrite16(kTimer0 + 1, 3600);
    Open();
    EXPECT_EQ(menu->lastA, 1);
    EXPECT_EQ(menu->lastB, 0);
    ASSERT_GE(menu->progressHandle, 0);
}

// Decides the configuration command once the running main menu takes taps.
cUiMgr* g_mgr = nullptr;
void DecideTheConfigurationCommand() {
    auto* menu = dynamic_cast<cMainMenu*>(cInterrupt::Current());
    if (menu != nullptr && menu->loopState == 3) g_mgr->DecideTap(menu->commandHandle, menu->commandTaps[8]);
}

TEST_F(MainMenuTest, TheRunnerAnswersTheWordOfTheDecidedCommand) {
    // Countdown timer 0 runs out after 120 frames: a tap that never arrives fails the
    // test with the leaving word instead of holding it up.
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 120);
    g_mgr = mgr;
    SetFrameAction(&DecideTheConfigurationCommand);
    EXPECT_EQ(MenuRunMain(2), 0x80000u) << "back from the item menu, on to the configuration";
    SetFrameAction(nullptr);
    EXPECT_LT(HostFrames(), 20);
    EmuMapWrite8(kTimer0, 0);
}

TEST_F(MainMenuTest, AnExpiredCountdownLeavesTheMenuSystem) {
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    Menu run(MainMenuReturnCommand(2));
    run.Run();
    EXPECT_EQ(run.ChosenCommand, kMainLeave);
    EXPECT_EQ(MainMenuWord(run.ChosenCommand, run.ChosenPosition), 0x2000000u);
    EXPECT_LT(run.blanks, 40) << "it leaves after the fade-out";
    EXPECT_EQ(run.topHandle, -1);
    // The runner over the plain menu: without a fade layer no fade holds it up.
    GfxDisableFadeLayer();
    EXPECT_EQ(MenuRunMain(1), 0x2000000u);
}

}  // namespace
}  // namespace main_menu_test
