// The touch status menu over planted party records: the position of the request (bounded
// to the four places), the words it leaves with, the commands offered on the command page,
// cycling past empty places and the weapon-bound commands; run by the dispatcher over its
// screens, its page up and the cancel key leaving it; and, run through its runner over its
// screens, the title on the text layer of the emulated picture; and the command page by
// keys: its cursors, and the texts of a slot emptied there.
#include "menus/status_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../ui/mes_test_support.h"
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/memory_map.h"
#include "menus/main_menu.h"
#include "menus/menu_entry.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menu_frame_driver.h"
#include "menu_text_font.h"
#include "menus/interrupt.h"
#include "composed_picture.h"
#include "frame_keys.h"
#include "support/main_menu_answer.h"
#include "support/rom_image.h"
#include "status_menu_layouts.h"
#include "touch_menu_fixture.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"

namespace status_menu_test {

namespace {

constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kCharacterFlags = 0x02001EDC;
constexpr uint32_t kCommandTable = 0x0862A5D8;
constexpr uint32_t kItems = 0x0862CC64;

class StatusMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
    }
    void TearDown() override {
        menu_.reset();
        MenuFrameTest::TearDown();
    }
    static void Member(int c, int position, std::vector<uint8_t> commands = {255, 255, 255, 255}) {
        uint8_t* r = RecordOf(c);
        std::memset(r, 0, kMenuRecordSize);
        r[0] = static_cast<uint8_t>(c);
        r[1] = static_cast<uint8_t>(c);
        for (int i = 0; i < 4; ++i) r[22 + i] = commands[i];
        r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        if (position >= 0) Join(c, position);
    }
    static void Usable(int command) { RomImageSandbox::At(kCommandTable + 2 * command) = 1; }

    cStatusMenu& Open(uint32_t operand) {
        menu_ = std::make_unique<cStatusMenu>(0x60000u | operand);
        last_ = menu_->Step(record_);
        return *menu_;
    }
    uint32_t Frame() { return last_ = menu_->Step(record_); }

    RomImageSandbox rom_;
    std::unique_ptr<cStatusMenu> menu_;
    StatusRunRecord record_;
    uint32_t last_ = 0;
};

TEST_F(StatusMenuTest, TheOperandGivesThePositionAndTheWayBack) {
    for (int p = 0; p < 4; ++p) Member(p, p);
    struct Case {
        uint32_t operand;
        int position;
        bool party;
        uint32_t back;
    };
    for (const Case& c : {Case{0x82, 2, true, 0x02100000u}, Case{0x02, 2, false, 0x02010000u},
                          Case{0x03, 3, false, 0x02010000u}, Case{0x05, 0, false, 0x02010000u},
                          Case{0xFF, 0, true, 0x02100000u}}) {
        cStatusMenu& menu = Open(c.operand);
        EXPECT_EQ(menu.showIndex, c.position) << std::hex << c.operand;
        EXPECT_EQ(menu.returnToParty != 0, c.party) << std::hex << c.operand;
        EXPECT_EQ(last_, 0x01000000u);
        menu.OnTapDecide(0);
        EXPECT_EQ(Frame(), c.back) << std::hex << c.operand;
    }
}

TEST_F(StatusMenuTest, AnExpiredCountdownEndsTheMenuSystemOrGoesBackToThePartyMenu) {
    Member(0, 0);
    Open(0);
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    EXPECT_EQ(Frame(), 0x02000000u);
    EXPECT_EQ(MenuRunStatus(0x60000), 0x02000000u) << "the runner too";
    EXPECT_EQ(MenuRunStatus(0x60080), 0x02100000u) << "the party menu that sent us ends the menus itself";
}

TEST_F(StatusMenuTest, CyclingSkipsEmptyPlacesAndALoneMemberStays) {
    Member(3, 0);
    Member(5, 2);
    cStatusMenu& menu = Open(0);
    menu.OnTapDecide(2);
    EXPECT_EQ(menu.showIndex, 2);
    menu.OnTapDecide(2);
    EXPECT_EQ(menu.showIndex, 0) << "wraps past the empty place 3";
    menu.OnTapDecide(1);
    EXPECT_EQ(menu.showIndex, 2);
    menu.OnFlickPage(0);
    EXPECT_EQ(menu.showIndex, 0) << "a flick to the left is the next member";
    menu.OnFlickPage(1);
    EXPECT_EQ(menu.showIndex, 2);

    Member(5, -1);
    *BlockAt(592 + 5) = 0;  // left the party
    menu.OnTapDecide(2);
    EXPECT_EQ(menu.showIndex, 0);
    menu.OnTapDecide(2);
    EXPECT_EQ(menu.showIndex, 0) << "alone: the page stays";
    menu.OnTapDecide(3);
    EXPECT_EQ(menu.auxWord1, kStatusCommandPage);
}

TEST_F(StatusMenuTest, TheCommandPageOffersTheOtherCharactersUsableCommands) {
    for (int c : {5, 7, 9, 10, 16, 18, 19, 20, 33}) Usable(c);
    Member(0, 0, {5, 7, 1, 255});
    Member(1, -1, {9, 8, 18, 19});  // 8 is not usable; 18 never; 19 only once learned
    Member(2, -1, {10, 255, 255, 255});  // not in the character flags
    Member(12, -1, {16, 255, 255, 255});  // the character who takes the commands over
    Member(4, -1, {7, 20, 3, 0});  // 7 once only; 3 and 0 are always there
    EmuMapWrite16(kCharacterFlags, 1 << 0 | 1 << 1 | 1 << 4 | 1 << 12);
    cStatusMenu& menu = Open(0);
    EXPECT_EQ(std::vector<uint8_t>(menu.mimicCommands, menu.mimicCommands + menu.mimicCommandCount),
              (std::vector<uint8_t>{0xFF, 0, 1, 2, 5, 7, 9, 20}));
    *BlockAt(1868) = 1;
    menu.BuildMimicCommands();
    EXPECT_EQ(std::vector<uint8_t>(menu.mimicCommands, menu.mimicCommands + menu.mimicCommandCount),
              (std::vector<uint8_t>{0xFF, 0, 1, 2, 5, 7, 9, 19, 20}));
    EXPECT_EQ(menu.mimicCommands[menu.mimicCommandCount], 0xFF);
}

TEST_F(StatusMenuTest, WeaponBoundCommandsNeedAHandItemWithTheirBit) {
    Member(0, 0);
    auto weapon = [](int id, int kind, int flags19) {
        RomImageSandbox::At(kItems + 30 * id) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(kItems + 30 * id + 19) = static_cast<uint8_t>(flags19);
    };
    weapon(10, 1, 0x02);
    weapon(11, 1, 0x80);
    weapon(12, 2, 0x82);  // not a weapon
    struct Case {
        int hand0, hand1, command;
        bool usable;
    };
    for (const Case& c : {Case{255, 255, 5, true}, Case{255, 255, 7, false}, Case{255, 255, 11, false},
                          Case{10, 255, 7, true}, Case{10, 255, 11, false}, Case{255, 11, 11, true},
                          Case{255, 11, 7, false}, Case{12, 12, 7, false}, Case{12, 12, 11, false}}) {
        RecordOf(0)[31] = static_cast<uint8_t>(c.hand0);
        RecordOf(0)[32] = static_cast<uint8_t>(c.hand1);
        EXPECT_EQ(cMenuStringStatus::IsCommandUsable(0, c.command), c.usable)
            << c.hand0 << "/" << c.hand1 << " command " << c.command;
    }
}

// The menu over layouts of its screens, with one member in the party.
class StatusMenuRunTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        std::vector<screenlayout::Instance> names = {{"SCISSOR_Ins0100"}, {"SCISSOR_Ins0101"},
                                                     {"COMMON_Common_CharaInfo_Status_Ins0000"}};
        for (int n = 0; n <= 3; ++n) names.push_back({Ins("TAP", n)});
        for (int n = 0; n <= 6; ++n) names.push_back({Ins("MES_LC_h_com_mes", n)});
        for (int n = 0; n <= 5; ++n) names.push_back({Ins("MES_LC_h_itm_mes", n)});
        for (const char* name : {"MES_LC_num_Ins0000", "MES_LC_num_Ins0001", "COMMON_Common_Status_Ins0000",
                                 "COMMON_Common_Parameter_Ins0000", "COMMON_Common_anime_Btn_008_On_Ins0000",
                                 "IMG_Btn_008_Df_Ins0000", "MES_CC_hcamp_str_table830_Ins0000"})
            names.push_back({name});
        Layouts(status_menu_layouts::MenuScreens(names));
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        uint8_t* r = RecordOf(0);
        std::memset(r, 0, kMenuRecordSize);
        r[22] = r[23] = r[24] = r[25] = r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        Join(0, 0);
    }
};

// What the dispatcher's run of the status menu showed, frame by frame.
struct DispatchedRun {
    int statusFrames = 0;  // host frames with the status menu current
    int pageShownAt = -1;  // the first of them with its status page shown
};
DispatchedRun g_dispatched;

// Once the status page has been up for a few frames, the cancel key goes down and up
// through the host's keyboard; a menu still up long after is ended by the countdown. The
// main menu that follows is answered.
void PressCancelOnTheStatusPage() {
    if (auto* menu = dynamic_cast<cStatusMenu*>(cInterrupt::Current())) {
        const int frame = ++g_dispatched.statusFrames;
        if (g_dispatched.pageShownAt < 0 && menu->statusScreen >= 0 && UiIsScreenShown(menu->statusScreen) != 0)
            g_dispatched.pageShownAt = frame;
        const int shownFor = g_dispatched.pageShownAt > 0 ? frame - g_dispatched.pageShownAt : -1;
        if (shownFor == 3) framekeys::Push(SDL_SCANCODE_BACKSPACE, true);
        if (shownFor == 4) framekeys::Push(SDL_SCANCODE_BACKSPACE, false);
        if (frame == 120) {
            EmuMapWrite8(kTimer0, 0x10);
            EmuMapWrite16(kTimer0 + 1, 0);
        }
    }
    mainmenuanswer::MainMenuAnswer::Frame();
}

// Id 6 in touch style runs the status menu: its page comes up, and the cancel key, which
// presses its back button, leaves it for the main menu.
TEST_F(StatusMenuRunTest, TheDispatcherRunsTheStatusMenuThatTheCancelKeyLeavesForTheMainMenu) {
    const framekeys::FrameKeyboard keyboard;
    const int style = AppGetConfirmStyle();
    AppSetConfirmStyle(2);  // Backspace gives the cancel button
    Layouts({{90, {}}});  // the main menu's top screen, so that it opens
    mainmenuanswer::MainMenuAnswer main(nullptr, false);
    g_dispatched = DispatchedRun{};
    PendingReset();
    MenuUseTouchUi = 1;
    SetFrameAction(&PressCancelOnTheStatusPage);
    MenuDispatch(6, 0);
    SetFrameAction(nullptr);
    AppSetConfirmStyle(style);
    EXPECT_GT(g_dispatched.pageShownAt, 0) << "the status page came up";
    EXPECT_LT(g_dispatched.statusFrames, 120) << "the cancel key left the status menu";
    ASSERT_EQ(main.Openings(), 1);
    const std::vector<PendingCallRecord>& log = PendingCallLog();
    const auto opened = std::find_if(log.begin(), log.end(),
                                     [](const PendingCallRecord& r) { return r.name == mainmenuanswer::kOpenedMark; });
    ASSERT_NE(opened, log.end());
    EXPECT_EQ(opened->args, (std::vector<int64_t>{MainMenuReturnCommand(6)})) << "back from the status menu";
}

// The menu run through its runner over layouts of its screens: the picture of its first
// frame is kept, then the back tap ends it.
class StatusPictureTest : public StatusMenuRunTest {
protected:
    static constexpr int kTitleGlyph = 300;

    void SetUp() override {
        StatusMenuRunTest::SetUp();
        // The title, message 5, as one glyph.
        ASSERT_TRUE(menu_text_font::RegisterTestText({{5, {kTitleGlyph}}}));
        picture() = composed_picture::Picture();
        SetFrameAction(&KeepFirstFrameAndGoBack);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        menu_text_font::UnregisterText();
        StatusMenuRunTest::TearDown();
    }
    static composed_picture::Picture& picture() {
        static composed_picture::Picture p;
        return p;
    }
    static void KeepFirstFrameAndGoBack() {
        auto* menu = dynamic_cast<cStatusMenu*>(cInterrupt::Current());
        if (menu == nullptr || picture().Drawn()) return;
        picture() = composed_picture::Picture::Compose();
        menu->OnTapDecide(0);
    }
};

TEST_F(StatusPictureTest, TheTitleReachesTheTextLayerInItsColours) {
    EXPECT_EQ(MenuRunStatus(0x60000), 0x02010000u) << "the back tap: the main menu";
    const composed_picture::Picture& p = picture();
    ASSERT_TRUE(p.Drawn());
    // Centred on x 198, in the label colours of palette 15.
    EXPECT_TRUE(p.ShowsGlyph(198 - menu_text_font::kGlyphWidth / 2, 12, kTitleGlyph, 1));
    // The label colours: entries 4, 5 and 6 of palette 15.
    EXPECT_EQ(p.PaletteEntry(15 * 16 + 4), 0x7360);
    EXPECT_EQ(p.PaletteEntry(15 * 16 + 5), 0x0000);
    EXPECT_EQ(p.PaletteEntry(15 * 16 + 6), 0x41F0);
}

// The command page opened from the status page over layouts of both screens.
class StatusCommandPageTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        std::vector<screenlayout::Instance> status = {{"SCISSOR_Ins0100"}, {"SCISSOR_Ins0101"},
                                                      {"COMMON_Common_CharaInfo_Status_Ins0000"}};
        for (int n = 0; n <= 3; ++n) status.push_back({Ins("TAP", n)});
        for (int n = 0; n <= 3; ++n) status.push_back({Ins("MES_LC_h_com_mes", n)});
        std::vector<screenlayout::Instance> page = {{"TAP_Ins0030"}};
        for (int n = 0; n <= 2; ++n) page.push_back({Ins("MES_LC_hcamp_str_table849", n)});
        for (int n : {0, 1, 2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
            page.push_back({Ins("TAP", n)});
            page.push_back({Ins("COMMON_Common_anime_Btn_010_On", n)});
            page.push_back({Ins("COMMON_Common_anime_Cur_S", n)});
        }
        auto screens = status_menu_layouts::MenuScreens(status);
        screens.push_back({cUiFlbFieldMenuStatusZire::kScreenId, page});
        screens.push_back({187, {}});
        Layouts(screens);
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
    }
    void TearDown() override {
        menu_.reset();
        MenuTouchTest::TearDown();
    }
    static void Member(int c, int position, std::vector<uint8_t> commands) {
        uint8_t* r = RecordOf(c);
        std::memset(r, 0, kMenuRecordSize);
        r[0] = r[1] = static_cast<uint8_t>(c);
        for (int i = 0; i < 4; ++i) r[22 + i] = commands[i];
        for (int k = 30; k < 37; ++k) r[k] = 255;
        if (position >= 0) Join(c, position);
    }
    static bool Shown(int handle) { return handle >= 0 && UiIsScreenShown(handle) != 0; }
    // One menu step, which runs one host frame.
    void Step() { ASSERT_EQ(menu_->Step(record_), 0x01000000u); }
    // A key pressed as the player presses it: down for one step, up in the next, then
    // steps until a shoulder's passive button, which decides ten frames after the press,
    // has acted.
    void Press(SDL_Scancode key) {
        framekeys::Press(key, [&] { Step(); });
        for (int n = 0; n < 10; ++n) Step();
    }
    // Whether the tap under the pad cursor of a screen's current group is the given one.
    static bool PadOn(int handle, int tap) {
        const cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
        const cTapGroupCtrl::cTapGroup* group = ctrl->Group(ctrl->GetCurrentGroup());
        if (group == nullptr || !group->Inside(group->GetCursor())) return false;
        const UiTapGroupEntry& e = group->entries[group->GetCursor()];
        return e.screen == handle && e.tapId == tap;
    }
    static int EffectOf(cUiFlbFieldMenuStatusZire* page, int tap) {
        const UiTapArea* area = page->FindTapArea(tap);
        return area != nullptr ? area->effect1 : -1;
    }

    RomImageSandbox rom_;
    std::unique_ptr<cStatusMenu> menu_;
    StatusRunRecord record_;
};

// The keyboard of these runs: confirm, cancel, the arrows and both shoulders.
class CommandPageKeysTest : public StatusCommandPageTest {
protected:
    void SetUp() override {
        StatusCommandPageTest::SetUp();
        keyboard_ = std::make_unique<KeyboardSlotsInUse>(std::initializer_list<std::pair<int, SDL_Scancode>>{
            {0, SDL_SCANCODE_RETURN}, {1, SDL_SCANCODE_BACKSPACE}, {9, SDL_SCANCODE_LSHIFT},
            {10, SDL_SCANCODE_RSHIFT}, {11, SDL_SCANCODE_UP}, {12, SDL_SCANCODE_DOWN}});
        AppSetKeyInputMode(1);  // the menus were reached by key
    }
    void TearDown() override {
        keyboard_.reset();
        StatusCommandPageTest::TearDown();
    }
    std::unique_ptr<KeyboardSlotsInUse> keyboard_;
};

// The command-change button takes the confirm whenever its character is shown: reached
// with R, and again with R then L back to it after the page was left.
TEST_F(CommandPageKeysTest, TheConfirmKeyOpensTheCommandPageAfterAMemberSwitch) {
    RomImageSandbox::At(kCommandTable + 2 * 5) = 1;
    Member(0, 0, {5, 255, 255, 255});
    Member(12, 1, {18, 5, 255, 255});
    EmuMapWrite16(kCharacterFlags, 1 << 0 | 1 << 12);
    menu_ = std::make_unique<cStatusMenu>(0x60000u);
    Step();
    ASSERT_EQ(menu_->showIndex, 0);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(menu_->commandObject, nullptr) << "no button for this member";

    Press(SDL_SCANCODE_RSHIFT);
    ASSERT_EQ(menu_->showIndex, 1);
    cUiFlbFieldMenuStatus* status = menu_->statusObject;
    EXPECT_TRUE(PadOn(menu_->statusScreen, status->TapId(cUiFlbFieldMenuStatus::kCommandTap)));
    EXPECT_TRUE(Shown(status->CommandEffect())) << "the button is lit";
    Press(SDL_SCANCODE_RETURN);
    ASSERT_NE(menu_->commandObject, nullptr) << "the command page opened";
    EXPECT_TRUE(Shown(menu_->commandScreen));
    EXPECT_FALSE(Shown(menu_->statusScreen));

    Press(SDL_SCANCODE_BACKSPACE);
    ASSERT_EQ(menu_->commandObject, nullptr) << "the page is left";
    EXPECT_TRUE(Shown(menu_->statusScreen));
    Press(SDL_SCANCODE_RSHIFT);
    ASSERT_EQ(menu_->showIndex, 0);
    EXPECT_FALSE(Shown(status->CommandEffect()));
    Press(SDL_SCANCODE_LSHIFT);
    ASSERT_EQ(menu_->showIndex, 1);
    EXPECT_TRUE(Shown(status->CommandEffect()));
    Press(SDL_SCANCODE_RETURN);
    EXPECT_NE(menu_->commandObject, nullptr) << "the page opens again";
}

// On the page the grid cursor stands on the command of the slot chosen, whichever of the
// grid's commands are offered: here command 7 (position 4) but not command 5 (position 3).
TEST_F(CommandPageKeysTest, TheGridCursorStandsOnTheSlotsCommandAndTheConfirmSetsIt) {
    RomImageSandbox::At(kCommandTable + 2 * 7) = 1;
    Member(0, 0, {7, 255, 255, 255});
    Member(12, 1, {18, 7, 255, 255});
    EmuMapWrite16(kCharacterFlags, 1 << 0 | 1 << 12);
    menu_ = std::make_unique<cStatusMenu>(0x60001u);
    Step();
    const uint8_t* record = RecordOf(12);
    const auto gridOn = [&](int position) {
        cUiFlbFieldMenuStatusZire* page = menu_->commandObject;
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->CursorMode(), 1) << "on the grid";
        EXPECT_EQ(page->CurrentPosition(), position);
        EXPECT_TRUE(PadOn(menu_->commandScreen, page->GridTap(position))) << "the pad on position " << position;
        EXPECT_TRUE(Shown(EffectOf(page, page->GridTap(position)))) << "position " << position << " lit";
    };
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Press(SDL_SCANCODE_RETURN);  // the command page
        ASSERT_NE(menu_->commandObject, nullptr);
        Press(SDL_SCANCODE_RETURN);  // slot 0, which holds command 7
        gridOn(4);
        Press(SDL_SCANCODE_RETURN);
        EXPECT_EQ(record[23], 7) << "the slot keeps its command";
        EXPECT_EQ(menu_->commandObject->CursorMode(), 0) << "back on the slots";
        Press(SDL_SCANCODE_DOWN);
        Press(SDL_SCANCODE_RETURN);  // slot 1, empty
        gridOn(cUiFlbFieldMenuStatusZire::kEmptyPosition);
        Press(SDL_SCANCODE_UP);  // a row up: position 2, command 1
        gridOn(2);
        Press(SDL_SCANCODE_RETURN);
        EXPECT_EQ(record[24], 1) << "the empty slot takes command 1";
        EXPECT_EQ(record[23], 7);
        Press(SDL_SCANCODE_BACKSPACE);  // off the page
        EXPECT_EQ(menu_->commandObject, nullptr);
        RecordOf(12)[24] = 255;  // the second opening finds slot 1 empty again
    }
}

// The same runs with the message texts in place, so that the pages' labels take them.
class CommandPageTextsTest : public CommandPageKeysTest {
protected:
    void SetUp() override {
        CommandPageKeysTest::SetUp();
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
    }
    void TearDown() override {
        CommandPageKeysTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }
    // The label a text instance of a screen shows.
    static std::string Text(int handle, const std::string& name) {
        const cUiFlbBase* screen = UiGetScreen(handle);
        const CFlbShapeRecord* record = screen != nullptr ? screen->FindInstance(name.c_str()) : nullptr;
        return record != nullptr ? std::string(record->label) : std::string("(none)");
    }
};

// A slot emptied on the command page shows what a slot that was empty when the page opened
// shows, not the command it held; the status page shows no command there, and the page
// opened again shows the slot as it showed it; twice.
TEST_F(CommandPageTextsTest, AnEmptiedSlotShowsWhatAnEmptySlotShows) {
    RomImageSandbox::At(kCommandTable + 2 * 5) = 1;
    Member(0, 0, {5, 255, 255, 255});
    Member(12, 1, {18, 1, 5, 255});
    EmuMapWrite16(kCharacterFlags, 1 << 0 | 1 << 12);
    menu_ = std::make_unique<cStatusMenu>(0x60001u);
    Step();
    const auto slot = [&](int n) { return Text(menu_->commandScreen, Ins("MES_LC_hcamp_str_table849", n)); };
    // A command's name is text id command + 346.
    const std::string command1 = std::string("MES_LC_") + UiMesLabelById(346 + 1, 1);
    const std::string command5 = std::string("MES_LC_") + UiMesLabelById(346 + 5, 1);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round + 1);
        RecordOf(12)[23] = 1;  // the first slot holds command 1 again
        Press(SDL_SCANCODE_RETURN);  // the command page
        ASSERT_NE(menu_->commandObject, nullptr);
        ASSERT_EQ(slot(0), command1);
        ASSERT_EQ(slot(1), command5);
        const std::string empty = slot(2);  // the third slot, empty on the fresh page
        ASSERT_NE(empty, command1);
        Press(SDL_SCANCODE_RETURN);  // the first slot: the grid on command 1
        ASSERT_EQ(menu_->commandObject->CurrentPosition(), 2);
        Press(SDL_SCANCODE_DOWN);  // the position that empties the slot
        ASSERT_EQ(menu_->commandObject->CurrentPosition(), cUiFlbFieldMenuStatusZire::kEmptyPosition);
        Press(SDL_SCANCODE_RETURN);
        ASSERT_EQ(RecordOf(12)[23], 255) << "the slot is empty";
        EXPECT_EQ(slot(0), empty) << "the emptied slot shows what an empty slot shows";
        EXPECT_EQ(slot(1), command5);
        EXPECT_EQ(slot(2), empty);
        EXPECT_FALSE(Visible(menu_->statusObject, "MES_LC_h_com_mes_Ins0001")) << "the status page shows it empty";
        EXPECT_TRUE(Visible(menu_->statusObject, "MES_LC_h_com_mes_Ins0002"));
        Press(SDL_SCANCODE_BACKSPACE);  // off the page
        ASSERT_EQ(menu_->commandObject, nullptr);
        Press(SDL_SCANCODE_RETURN);  // and on again: the slot as the page showed it
        ASSERT_NE(menu_->commandObject, nullptr);
        EXPECT_EQ(slot(0), empty);
        EXPECT_EQ(slot(1), command5);
        Press(SDL_SCANCODE_BACKSPACE);
        ASSERT_EQ(menu_->commandObject, nullptr);
    }
}

TEST_F(StatusCommandPageTest, TheCommandPageOpensOnTheFirstSlotAndItsCommand) {
    // Another member knows command 5, so the page offers it (position 3 of the grid).
    RomImageSandbox::At(kCommandTable + 2 * 5) = 1;
    Member(12, 0, {18, 5, 255, 255});
    Member(0, 1, {5, 255, 255, 255});
    EmuMapWrite16(kCharacterFlags, 1 << 0 | 1 << 12);
    menu_ = std::make_unique<cStatusMenu>(0x60000u);
    ASSERT_EQ(menu_->Step(record_), 0x01000000u);
    menu_->OnTapDecide(3);
    ASSERT_EQ(menu_->Step(record_), 0x01000000u);
    cUiFlbFieldMenuStatusZire* page = menu_->commandObject;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->CurrentSlot(), 0);
    EXPECT_TRUE(Shown(EffectOf(page, page->SlotTap(0)))) << "the first slot is lit";
    EXPECT_FALSE(Shown(EffectOf(page, page->SlotTap(1))));
    EXPECT_EQ(page->CurrentPosition(), 3) << "the grid stands on the first slot's command";
    EXPECT_TRUE(Shown(EffectOf(page, page->GridTap(3))));
}

}  // namespace

}  // namespace status_menu_test
