// The character menu's view: the portrait each character id takes, the sub gauge shown only
// while the slot's party sheet has battle graphic 18, the New layout's tab pieces as the tab
// opens and closes, its gauge with the time gauge hidden, and the active tab's drawing order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/flb_test_support.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_view.h"
#include "game/battle_display/battle_frame_loop.h"
#include "render/char_sheets.h"
#include "render/picture.h"
#include "ui/screen_table.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/flb_player.h"

namespace char_menu_view_test {
namespace {

using Menu = cBattleCommand::cCharMenu;

// A 2 x 2 RGBA picture, not reference counted (the screens leave it alone).
class Picture : public cBaseTexture {
public:
    Picture() : cBaseTexture(false) {
        data_[0] = pixels;
        size_[0] = sizeof pixels;
        width_[0] = 2;
        height_[0] = 2;
        levelCount_ = 1;
    }
    int Load(const char*) override { return 1; }
    uint8_t pixels[16] = {};
};

// A classic view that records the frames its sub gauge is put to.
class SubGaugeSpy : public Menu::cView {
public:
    using Menu::cView::cView;
    void SetSubGaugeFrame(int n) override { frames.push_back(n); }
    std::vector<int> frames;
};

// Whether the named instance is in the screen's picture: included and not hidden.
bool Visible(int handle, const std::string& name) {
    const cUiFlbBase* screen = UiGetScreen(handle);
    CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
    if (layout == nullptr || layout->GetRootTimeline().IsExcluded(name.c_str())) return false;
    CFlbObjectManager& objects = layout->GetObjectManager();
    const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name.c_str()));
    return object != nullptr && object->overrides.visible != 0;
}

constexpr const char* kOpenBody = "IMG_Win_Battle_Command_Bl_00_00_Ins0000";
constexpr const char* kQuietBody = "IMG_Win_Battle_Command_Bl_00_00_Ins0001";
constexpr const char* kClosedBody = "IMG_Win_Battle_Command_Br_00_00_Ins0000";

class CharMenuView : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantPartyWithoutCommands();
        BattleGfxBusyWord = 0;
        // The New layout's tab strip with the pieces of every slot.
        std::vector<battletree::Instance> tab;
        for (int k = 0; k < 4; ++k)
            for (const char* piece : {kOpenBody, kQuietBody, kClosedBody, "IMG_Win_Battle_Command_Bl_00_01_Ins0000",
                                      "IMG_Win_Battle_Command_Br_00_01_Ins0000"})
                tab.push_back({BCmdTabPieceName(piece, k)});
        ASSERT_TRUE(screenlayout::WriteRows(folder, {{145, tab}}));
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        Options().SetCommandLayout(0);
        TreeTest::TearDown();
    }
    static Menu& M(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
};

TEST_F(CharMenuView, EachCharacterShowsThePortraitOfItsGroup) {
    StartBattle();
    std::vector<cBaseTexture*>& portraits = Tree().view->portraits;
    const std::vector<cBaseTexture*> loaded = portraits;
    Picture picture;
    const struct {
        int character, portrait;
    } cases[] = {{0, 0},   {13, 13}, {14, 15}, {15, 18}, {16, 17}, {17, 17}, {18, 10}, {28, 10},
                 {30, 14}, {32, 14}, {33, 14}, {41, 20}, {47, 20}, {29, 0},  {31, 0},  {63, 0}};
    for (const auto& c : cases) {
        // Only the expected portrait exists: the menu shows one only when it asks for that one.
        portraits.assign(23, nullptr);
        portraits[static_cast<size_t>(c.portrait)] = &picture;
        M(0).character = c.character;
        EXPECT_TRUE(M(0).view->ShowPortrait()) << "character " << c.character;
    }
    portraits.assign(23, &picture);
    M(0).character = 255;
    EXPECT_FALSE(M(0).view->ShowPortrait()) << "no character, no portrait";
    portraits = loaded;
}

TEST_F(CharMenuView, TheSubGaugeMovesOnlyWhileThePartySheetShowsGraphic18) {
    StartBattle();
    PartySheet* sheet = GfxGetPartySheet(0);
    ASSERT_NE(sheet, nullptr);
    const int graphic = sheet->battleGraphic;
    SubGaugeSpy view(&M(0));
    sheet->battleGraphic = 18;
    for (int value : {255, 128, 1}) view.SetSubGauge(value);
    EXPECT_EQ(view.frames, (std::vector<int>{99, 49, 0}));
    EXPECT_EQ(view.gaugeStyle, 2);
    view.SetSubGauge(0);
    EXPECT_EQ(view.gaugeStyle, 1);
    sheet->battleGraphic = 17;
    view.frames.clear();
    view.SetSubGauge(200);
    view.SetSubGauge(0);
    EXPECT_EQ(view.frames, std::vector<int>{0}) << "another graphic: only the clearing to 0";
    EXPECT_EQ(view.gaugeStyle, 1);
    sheet->battleGraphic = graphic;
}

TEST_F(CharMenuView, TheNewTabShowsTheOpenOrTheClosedPiecesOnly) {
    Options().SetCommandLayout(1);
    StartBattle();
    ASSERT_EQ(Tree().newLayout, 1);
    auto* view = dynamic_cast<Menu::cViewNew*>(M(0).view);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tabHandle, -1);
    view->SetTabActive(true);
    ASSERT_TRUE(view->IsBlinking());
    view->SetTabOpen(true);
    EXPECT_TRUE(Visible(view->tabHandle, kOpenBody));
    EXPECT_FALSE(Visible(view->tabHandle, kQuietBody)) << "the blinking frame takes the plain open body";
    EXPECT_FALSE(Visible(view->tabHandle, kClosedBody));
    view->SetTabOpen(false);
    EXPECT_EQ(view->open, 0);
    EXPECT_TRUE(Visible(view->tabHandle, kClosedBody));
    EXPECT_FALSE(Visible(view->tabHandle, kOpenBody)) << "the open body goes with the closing";
    EXPECT_FALSE(Visible(view->tabHandle, kQuietBody));
}

// The New gauge shows the filling a battle frame reads from the slot's gauge only while the
// time gauge is shown: hidden, it stays at frame 0 (the layout here has five frames, so a
// value of 2000, frame 3 of 99, is still seen). The window stays at its place although the
// set-up gave it a slide offset (slot 1's closed place 300, open place 220 in the fixture's
// command screen).
TEST_F(CharMenuView, HiddenTimeGaugeKeepsTheNewGaugeAtFrameZero) {
    folder.Write(UiScreenTable[149].layoutPath, flbtest::Layout("frames"));
    Options().SetCommandLayout(1);
    StartBattle();
    ASSERT_EQ(Tree().newLayout, 1);
    Menu::cView& view = *M(1).view;
    ASSERT_EQ(view.slideOffset, 300.0f - 220.0f) << "the set-up passes the slide offset on to the view";
    const cUiFlbBase* gauge = UiGetScreen(view.gauge.handle);
    ASSERT_NE(gauge, nullptr);
    ASSERT_NE(gauge->Layout(), nullptr);
    const auto frame = [&] { return static_cast<int>(gauge->Layout()->GetRootTimeline().nextFrame); };
    SetGauge(1, 2000);
    Frame();
    EXPECT_EQ(frame(), 3) << "2000 / 65535 of 99 frames";
    SetB(0x02001D4E, 0x80);
    Frame();
    EXPECT_EQ(frame(), 0) << "hidden time gauge";
    int x = 0, open = 0, drawn = 0;
    ASSERT_EQ(UiGetInstancePos(Tree().view->handle, "COMMON_Common_Battle_Cmd_Ins0021", &x, &open), 0);
    ASSERT_EQ(UiGetInstancePos(view.handle, "NULL_SDCHARA_Ins0000", &x, &drawn), 0);
    EXPECT_EQ(drawn, open) << "the New window never slides";
}

// The active menu's tab is drawn over its neighbours.
TEST_F(CharMenuView, TheActiveNewTabRisesAboveTheOthers) {
    Options().SetCommandLayout(1);
    StartBattle();
    auto* view = dynamic_cast<Menu::cViewNew*>(M(1).view);
    ASSERT_NE(view, nullptr);
    const cUiFlbBase* tab = UiGetScreen(view->tabHandle);
    ASSERT_NE(tab, nullptr);
    view->SetTabActive(true);
    EXPECT_EQ(tab->priority, 0x800182u);
    view->SetTabActive(false);
    EXPECT_EQ(tab->priority, 0x800181u);
}

}  // namespace
}  // namespace char_menu_view_test
