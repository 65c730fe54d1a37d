// The menu icon, the navigation hint and the navigation map on a headless UI manager,
// for tests of the code that drives them: their rows get layouts holding the instance
// names the screens look up, and helpers tell what is up and put a finger on a tap.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "field_win_screens.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "screens/field_navigation.h"
#include "screens/field_overlays.h"
#include "screens/screen_panels.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"

namespace navscreens {

constexpr int kHintRow = 30;
constexpr int kMenuIconRow = 31;
constexpr int kMapRow = 34;
constexpr int kBubbleRow = 241;
constexpr int kMarkerRows[3] = {238, 237, 239};

// Layouts for the menu icon and the navigation hint with their effects and bubble (no
// instances of their own), for tests on another fixture's UI manager.
inline void WriteIconAndHintLayouts(const render_test::DataFolder& folder) {
    std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
    for (int row : {kHintRow, kMenuIconRow, 196, 197, kBubbleRow}) rows.push_back({row, {}});
    EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
}
// The same, then both opened; the fixture's screens close them again.
inline void OpenIconAndHint(const render_test::DataFolder& folder) {
    WriteIconAndHintLayouts(folder);
    UiFieldMenuIconOpen();
    UiNaviHintOpen();
}

// Layouts for the menu icon, the navigation hint, the navigation map and their effects,
// bubble and markers, each holding the instance names the screens look up. Where the taps
// sit: the menu icon's at (400, 10), the hint's two at (20, 10) and (40, 10), the map's
// four at (300 + 30 i, 200).
inline void WriteLayouts(const render_test::DataFolder& folder) {
    using screenlayout::Instance;
    std::vector<std::pair<int, std::vector<Instance>>> rows;
    rows.push_back({kMenuIconRow,
                    {{"TAP_Ins0000", 400, 10},
                     {"COMMON_Common_anime_Btn_019_On_Ins0000", 400, 10},
                     {"IMG_Ico_menu_00_Ins0000"},
                     {"NULL_IMG_Ico_airship_a_00_Ins0000"},
                     {"NULL_IMG_Ico_airship_b_00_Ins0000"},
                     {"IMG_Btn_019_Df_Ins0000"}}});
    rows.push_back({kHintRow,
                    {{"TAP_Ins0000", 20, 10},
                     {"TAP_Ins0001", 40, 10},
                     {"COMMON_Common_anime_Btn_019_On_Ins0000", 20, 10},
                     {"COMMON_Common_anime_Btn_020_On_Ins0000", 40, 10},
                     {"IMG_Btn_019_Df_Ins0000"},
                     {"IMG_Ico_question_00_Ins0000"},
                     {"NULL_IMG_Ico_navi_vodo_Ins0000"},
                     {"MES_LC_navi_mes_Ins0000"}}});
    std::vector<Instance> map;
    for (int i = 0; i < 4; ++i) map.push_back({"TAP_Ins000" + std::to_string(i), 300 + 30 * i, 200});
    for (const char* family : {"00_Ins000", "00_Ins001", "00_Ins002"})
        for (const char* frame : {"0", "1", "2", "3"}) map.push_back({std::string("IMG_Navimap_") + family + frame});
    for (const char* kind : {"03", "04", "05", "06"})
        for (const char* frame : {"0", "1", "2", "3"})
            map.push_back({std::string("IMG_Navimap_") + kind + "_Ins000" + frame});
    for (const char* corner : {"01_Ins0000", "01_Ins0001", "00_Ins0001", "00_Ins0000"})
        map.push_back({std::string("IMG_Navimap_Corner_") + corner});
    rows.push_back({kMapRow, map});
    rows.push_back({kBubbleRow, {{"IMG_Btn_020_Df_Ins0000"}, {"IMG_Btn_020_Df_Ins0001"}}});
    for (int row : {196, 197}) rows.push_back({row, {}});
    for (int row : kMarkerRows) rows.push_back({row, {{"IMG_Navimap_Plus_00_Ins0000"}}});
    EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
}

// A UI manager with those layouts, for one test.
class Screens : public fieldwin::Screens {
public:
    Screens() {
        UiResetFieldNavigationState();
        cMobileAdditionalParam::GetInstance()->Reset();
        WriteLayouts(folder);
    }
    ~Screens() {
        cMobileAdditionalParam::GetInstance()->Reset();
        // The window layouts of the screens made the menus' game-data view for their colour.
        MenuGameData::Release();
    }

    bool Live(int row) const { return !All(UiScreenTable[row].id).empty(); }
    cUiFlbFieldMenuIcon* Icon() const { return dynamic_cast<cUiFlbFieldMenuIcon*>(One(UiScreenTable[kMenuIconRow].id)); }
    cUiFlbFieldQuestion* Hint() const { return dynamic_cast<cUiFlbFieldQuestion*>(One(UiScreenTable[kHintRow].id)); }
    cUiFlbFieldNaviMap* Map() const { return dynamic_cast<cUiFlbFieldNaviMap*>(One(UiScreenTable[kMapRow].id)); }
    cUiFlbCommonNaviMapPoint* Marker(int n) const {
        return dynamic_cast<cUiFlbCommonNaviMapPoint*>(One(UiScreenTable[kMarkerRows[n]].id));
    }

    // Whether the named instance of a screen is visible (false when it has none).
    static bool Visible(const cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }

    // The centre of a registered tap; false when it is not registered.
    static bool TapCentre(const cUiFlbBase* screen, int tap, float* x, float* y) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (screen == nullptr || UiGetTapBounds(screen->handle, tap, &left, &top, &right, &bottom) == 0) return false;
        *x = (left + right) / 2.0f;
        *y = (top + bottom) / 2.0f;
        return true;
    }
    // One frame of the screens with a finger event of slot 0.
    void Frame(touch_test::Ev ev, float x = 0, float y = 0) const {
        touch_test::Touch(ev, x, y);
        mgr->UpdateScreens();
    }
    // A finger down on a tap of a screen, `dy` pixels of drag, and up; each step one frame.
    bool Tap(const cUiFlbBase* screen, int tap, float dy = 0) const {
        float x = 0, y = 0;
        if (!TapCentre(screen, tap, &x, &y)) return false;
        Frame(touch_test::Ev::kDown, x, y);
        if (dy != 0) Frame(touch_test::Ev::kMove, x, y + dy);
        Frame(touch_test::Ev::kUp, x, y + dy);
        touch_test::ClearTouches();
        return true;
    }
};

}  // namespace navscreens
