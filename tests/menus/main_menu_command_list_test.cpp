// The main menu's command list, opened by the menu's runner as the field opens it and
// dragged by a finger through host frames: the command screen follows the scroll while
// the list moves and stays where it was last placed once the list has stopped.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menus/main_menu.h"
#include "menus/menu_runners.h"
#include "screens/field_menu_top.h"
#include "ui/ui_mgr.h"
#include "../ui/touch_support.h"
#include "touch_menu_fixture.h"

namespace main_menu_command_list_test {
namespace {

constexpr uint32_t kTimer0 = 0x02001188;
constexpr int kListX = 100, kListY = 100, kCell = 12;  // the command list's area and cell

// What the frames saw of the command screen: its place after each frame's work, and
// whether the list reported itself moving in that frame.
struct Frame {
    bool moving;
    int screenY;
    int scrollY;  // the list's own scroll offset, truncated
};
std::vector<Frame> g_frames;
int g_restFrames = 0;

class MainMenuCommandListTest : public TouchMenuTest {
protected:
    void SetUp() override {
        TouchMenuTest::SetUp();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        RecordOf(0)[0] = 0;
        Join(0, 0);
        // The command list: its area on the top screen holds six rows of 12 points; the
        // command screen sits on the area's corner with one 12-point cell and nine buttons
        // of 10 points, one a cell.
        std::vector<screenlayout::Instance> top = {
            {"AREA_Ins0000", kListX, kListY, 40, 6 * kCell}, {"AREA_Ins0001", kListX + 50, kListY, 4, 6 * kCell},
            {"COMMON_Common_Fieldmenu_Cmd_Ins0000", kListX, kListY}};
        for (const char* name : {"IMG_Scrollbar_00_Ins0000", "COMMON_Common_Fieldmenu_chara_Ins0000",
                                 "COMMON_Common_Bg_Ins0000", "COMMON_Common_Progress_Ins0000",
                                 "COMMON_Common_BtmPanel_S_Ins0000", "COMMON_Common_anime_Btn_008_On_Ins0000"})
            top.push_back({name, -1, 0});
        for (int i = 0; i < 4; ++i) {
            for (const std::string& name : {Ins("TAP", 10 + i), Ins("COMMON_Common_Status", i),
                                            Ins("IMG_Btn_Position_00", i), Ins("IMG_Btn_Position_01", i)})
                top.push_back({name, -1, 0});
        }
        std::vector<screenlayout::Instance> list = {{"AREA_Ins0000", 0, 0, 40, kCell}};
        for (int b = 0; b < 9; ++b) list.push_back({Ins("TAP", b), 0, kCell * b, 20, 10});
        ASSERT_TRUE(screenlayout::WriteRows(folder, {{90, top}, {91, list}, {92, {}}, {10, {}}, {11, {}}, {7, {}},
                                                     {182, {}}, {184, {}}, {185, {}}, {216, {}}}));
        g_frames.clear();
        g_restFrames = 0;
        MenuMainListPosition = 0;
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        touch_test::ClearTouches();
        MenuMainListPosition = 0;
        EmuMapWrite8(kTimer0, 0);
        TouchMenuTest::TearDown();
    }

    // Each frame of the run, after the frame's work: the finger drags the list up from its
    // lower end, beside the buttons, and lets go; the frames watch the command screen
    // until the list has been at rest for a while, then countdown timer 0 ends the menus.
    static void OnFrame() {
        FinishFade();
        auto* menu = dynamic_cast<cMainMenu*>(cInterrupt::Current());
        if (menu == nullptr || menu->loopState != 3) return;
        auto* list = dynamic_cast<cUiFlbCommonFieldMenuCommand*>(UiGetScreen(menu->commandHandle));
        if (list == nullptr) return;
        const int f = static_cast<int>(g_frames.size());
        g_frames.push_back({list->moving, list->offsetY, static_cast<int>(list->scrollY)});
        const float x = kListX + 30;
        const float y = kListY + 5 * kCell + 5;
        if (f == 0)
            touch_test::Queue(0, touch_test::Ev::kDown, x, y);
        else if (f <= 5)
            touch_test::Queue(0, touch_test::Ev::kMove, x, y - 10.0f * f);
        else if (f == 6)
            touch_test::Queue(0, touch_test::Ev::kUp, x, y - 50.0f);
        if (f > 6 && !list->moving) ++g_restFrames;
        if (g_restFrames >= 10 || f > 200) {
            EmuMapWrite8(kTimer0, 0x10);  // active, count 0: the menus end
            EmuMapWrite16(kTimer0 + 1, 0);
        }
    }
};

TEST_F(MainMenuCommandListTest, TheCommandScreenMovesOnlyWhileTheListMoves) {
    SetFrameAction(&OnFrame);
    MenuRunMain(0);
    SetFrameAction(nullptr);
    ASSERT_GT(g_frames.size(), 8u);
    bool followed = false, heldWhileScrolled = false;
    for (size_t n = 1; n < g_frames.size(); ++n) {
        const Frame& now = g_frames[n];
        const Frame& before = g_frames[n - 1];
        if (now.moving) {
            followed = followed || now.screenY != before.screenY;
            EXPECT_EQ(now.screenY, now.scrollY) << "frame " << n << ": the screen follows the list";
        } else {
            EXPECT_EQ(now.screenY, before.screenY) << "frame " << n << ": at rest the screen stays where it was placed";
            heldWhileScrolled = heldWhileScrolled || now.scrollY != now.screenY;
        }
    }
    EXPECT_TRUE(followed) << "the screen never went with the finger";
    EXPECT_LT(g_frames.back().screenY, g_frames.front().screenY) << "the drag took the screen up";
    EXPECT_TRUE(heldWhileScrolled) << "no frame had the list scrolled while it reported rest";
    EXPECT_GE(g_restFrames, 10) << "the list never came to rest";
}

}  // namespace
}  // namespace main_menu_command_list_test
