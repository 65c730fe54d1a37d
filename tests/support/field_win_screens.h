// The field message windows on a headless UI manager, for tests of the code that drives
// them (the message driver, the native message routine, the event hooks): every window,
// frame and cursor row gets a layout holding the instance names the windows look up, and
// helpers observe what is on screen and tap a choice as a finger would.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "app/app.h"
#include "store/display.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/field_win.h"
#include "screens/field_win_screens.h"
#include "ui/ui_mgr.h"

namespace fieldwin {

using screenlayout::Instance;

// Frame anchors: the normal one at y 200, the alternate ones at 100 to 170. Choice i of
// a window is tapped at (20 + 40 i, 40) in the window; its page cursor sits at (300, 120).
inline void WriteLayouts(const render_test::DataFolder& folder) {
    std::vector<Instance> window;
    for (int i = 0; i < 6; ++i) window.push_back({"TAP_Ins000" + std::to_string(i), 20 + 40 * i, 40});
    for (const char* family : {"014", "016", "017"})
        for (int i = 0; i < 6; ++i)
            window.push_back({std::string("COMMON_Common_anime_Btn_") + family + "_On_Ins000" + std::to_string(i), 20 + 40 * i, 40});
    for (int i : {0, 1, 2, 3, 10, 11, 12, 13})
        window.push_back({"MES_LT_S000M_Ins00" + std::string(i < 10 ? "0" : "") + std::to_string(i)});
    for (int i = 0; i < 6; ++i) window.push_back({"MES_LC_S000M_Ins000" + std::to_string(i)});
    window.push_back({"NULL_FACE_L_Ins0000"});
    window.push_back({"IMG_Btn_014_Df_Ins0005"});
    window.push_back({"COMMON_Common_anime_Cur_Page_00_Ins0000", 300, 120});
    std::vector<std::pair<int, std::vector<Instance>>> rows;
    rows.push_back({37, {{"COMMON_Common_Field_Win_Mes_Ins0000", 0, 200}, {"COMMON_Common_Field_Win_Mes_Ins0001", 0, 100},
                         {"COMMON_Common_Field_Win_Mes_Ins0002", 0, 150}, {"COMMON_Common_Field_Win_Mes_Ins0003", 0, 160},
                         {"COMMON_Common_Field_Win_Mes_Ins0004", 0, 170}}});
    for (int row : {191, 193, 194, 214}) rows.push_back({row, {}});
    for (int row = 244; row <= 259; ++row) rows.push_back({row, window});
    EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
}

// A UI manager over a private data folder with the window layouts, for one test.
class Screens {
public:
    Screens() {
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        mgr = UiGetMgr();
        WriteLayouts(folder);
    }
    ~Screens() {
        UiFieldWinCloseAll();
        // The menu icon, the navigation hint and the map a test may have opened.
        UiFieldMenuIconClose();
        UiNaviHintClose();
        UiNaviMapClose();
        for (int n = 0; n < 3; ++n) UiNaviMapMarkerClose(n);
        UiResetFieldNavigationState();
        touch_test::ClearTouches();
        mgr = UiGetMgr();  // another fixture inside this one may have taken the manager down
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
    }
    Screens(const Screens&) = delete;
    Screens& operator=(const Screens&) = delete;

    // The live screens of a screen-table id string (ids are kept to 31 characters).
    std::vector<cUiFlbBase*> All(const char* id) const {
        std::vector<cUiFlbBase*> out;
        for (const auto& r : mgr->Records())
            if (r.screen != nullptr && std::strncmp(r.screen->idString, id, sizeof r.screen->idString - 1) == 0)
                out.push_back(r.screen);
        return out;
    }
    cUiFlbBase* One(const char* id) const {
        const auto all = All(id);
        return all.size() == 1 ? all.front() : nullptr;
    }
    bool Shown(const char* id) const {
        const cUiFlbBase* s = One(id);
        return s != nullptr && (s->flags & kUiScreenShown) != 0;
    }
    // A finger down and up on choice `index` of the window of `type`, each with a tap
    // dispatch; false when the window or the choice is missing.
    bool TapChoice(int type, int index) const {
        IUiFlbCommonFieldWin_Msg* msg = UiFieldWinGetMsg(type);
        auto* screen = dynamic_cast<cUiFlbBase*>(msg);
        int left = 0, top = 0, right = 0, bottom = 0;
        if (screen == nullptr || UiGetTapBounds(screen->handle, msg->ChoiceTap(index), &left, &top, &right, &bottom) == 0)
            return false;
        const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
        touch_test::Touch(touch_test::Ev::kDown, x, y);
        mgr->UpdateScreens();
        touch_test::Touch(touch_test::Ev::kUp, x, y);
        mgr->UpdateScreens();
        return true;
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
    cUiMgr* mgr = nullptr;
};

}  // namespace fieldwin
