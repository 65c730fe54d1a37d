// The touch field's small buttons (dash shoes, party change, play time, left/right
// selector, virtual pad, name plate) on a headless UI manager, for tests of the screens and
// of the code that drives them: layouts with the instance names the buttons look up, and
// fingers as the player puts them on a button.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "field_win_screens.h"
#include "screens/field_buttons.h"
#include "screens/field_overlays.h"
#include "screens/virtual_pad_screen.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/flb_player.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"

namespace fieldbuttons {

constexpr int kPartyChangeRow = 32;
constexpr int kTimeRow = 33;
constexpr int kPadRow = 35;
constexpr int kSnakeRow = 36;
constexpr int kDashoesRow = 40;
constexpr int kNamePlateRow = 261;
constexpr int kSnakeCursorRow = 186;
constexpr int kPartyChangeEffectRow = 196;
constexpr int kDashoesEffectRow = 202;

inline std::vector<screenlayout::Instance> PadNames() {
    std::vector<screenlayout::Instance> names;
    for (const char* n : {"IMG_Virtualpad_00_Ins0000", "IMG_Virtualpad_01_Ins0000", "IMG_Virtualpad_03_Ins0000",
                          "IMG_Virtualpad_04_Ins0000", "IMG_Virtualpad_05_Ins0000", "IMG_Virtualpad_06_Ins0000",
                          "IMG_Virtualpad_08_Ins0000", "IMG_Virtualpad_09_Ins0000", "AREA_Ins0000", "AREA_Ins0001",
                          "AREA_Ins0002", "NULL_POS_Ins0020", "NULL_POS_Ins0021", "IMG_pad_base_center_b_Ins0000",
                          "IMG_pad_base_center_r_Ins0000"})
        names.push_back({n});
    for (int i = 0; i < 8; ++i) names.push_back({"NULL_POS_Ins000" + std::to_string(i)});
    for (int i = 0; i < 4; ++i) names.push_back({"NULL_POS_Ins001" + std::to_string(i)});
    return names;
}

// The buttons' rows; the field windows' rows come with fieldwin::Screens. Taps: the dash
// shoes at (400, 250), the party change at (400, 200), the selector's left at (100, 100)
// and right at (300, 100).
class Buttons : public fieldwin::Screens {
public:
    Buttons() {
        UiResetFieldButtonState();
        std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
        rows.push_back({kDashoesRow,
                        {{"TAP_Ins0000", 400, 250}, {"IMG_Btn_029_Df_Ins0000", 400, 250}, {"NULL_Ico_Dashoes_01_Ins0000", 400, 250}}});
        rows.push_back({kPartyChangeRow,
                        {{"TAP_Ins0000", 400, 200},
                         {"IMG_Ico_PatyChange_00_Ins0000", 400, 200},
                         {"COMMON_Common_anime_Btn_019_On_Ins0000", 400, 200},
                         {"IMG_Btn_019_Df_Ins0000", 400, 200}}});
        rows.push_back({kTimeRow, {{"MES_LC_num_time_Ins0000", 200, 10}}});
        rows.push_back({kSnakeRow,
                        {{"TAP_Ins0000", 100, 100},
                         {"TAP_Ins0001", 300, 100},
                         {"IMG_Ico_Select_Left_00_Ins0000", 100, 100},
                         {"IMG_Ico_Select_Right_00_Ins0000", 300, 100},
                         {"IMG_Btn_009_Df_Ins0000", 100, 100},
                         {"IMG_Btn_009_Df_Ins0001", 300, 100},
                         {"COMMON_Common_anime_Btn_009_On_Ins0000", 96, 104},
                         {"COMMON_Common_anime_Btn_009_On_Ins0001", 296, 104}}});
        rows.push_back({kPadRow, PadNames()});
        rows.push_back({kNamePlateRow, {{"MES_CC_sname_Ins0000", 10, 10}}});
        for (int row : {kSnakeCursorRow, kPartyChangeEffectRow, kDashoesEffectRow}) rows.push_back({row, {}});
        EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    ~Buttons() {
        touch_test::ClearTouches();
        UiDashShoesClose();
        UiPartyChangeClose();
        UiPlayTimeClose();
        UiLrSelectClose();
        UiResetFieldButtonState();
    }

    cUiFlbBase* Row(int row) const { return One(UiScreenTable[row].id); }
    bool Live(int row) const { return !All(UiScreenTable[row].id).empty(); }
    cUiFlbFieldDashoes* Dash() const { return dynamic_cast<cUiFlbFieldDashoes*>(Row(kDashoesRow)); }
    cUiFlbFieldPartyChange* Party() const { return dynamic_cast<cUiFlbFieldPartyChange*>(Row(kPartyChangeRow)); }
    cUiFlbFieldTime* Time() const { return dynamic_cast<cUiFlbFieldTime*>(Row(kTimeRow)); }
    cUiFlbFieldSnake* Snake() const { return dynamic_cast<cUiFlbFieldSnake*>(Row(kSnakeRow)); }

    // Whether the named instance is in the screen's picture: included and not hidden.
    static bool Visible(const cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr || layout->GetRootTimeline().IsExcluded(name)) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }
    static bool Excluded(const cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        return layout != nullptr && layout->GetRootTimeline().IsExcluded(name);
    }
    // The label or text a MES_ instance shows (its name after "MES_" and the anchor field).
    static std::string TextOf(const cUiFlbBase* screen, const char* name) {
        const CFlbShapeRecord* record = screen != nullptr ? screen->FindInstance(name) : nullptr;
        if (record == nullptr) return "";
        std::string shown = std::string(record->instanceName).substr(4);
        // The anchor field is three characters ending in '_' ("LC_", "CC_", ...).
        if (shown.size() >= 3 && shown[2] == '_') return shown.substr(3);
        return shown;
    }

    // A finger down on a tap of a screen, with one update of the screens.
    bool Down(int handle, int tapId) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (UiGetTapBounds(handle, tapId, &left, &top, &right, &bottom) == 0) return false;
        x_ = (left + right) / 2.0f;
        y_ = (top + bottom) / 2.0f;
        touch_test::Touch(touch_test::Ev::kDown, x_, y_);
        mgr->UpdateScreens();
        return true;
    }
    // The finger lifted where it went down, with one update.
    void Up() {
        touch_test::Touch(touch_test::Ev::kUp, x_, y_);
        mgr->UpdateScreens();
        touch_test::ClearTouches();
    }
    bool Tap(int handle, int tapId) {
        if (!Down(handle, tapId)) return false;
        Up();
        return true;
    }
    // One host frame without a finger.
    void Frame() { mgr->UpdateScreens(); }

private:
    float x_ = 0, y_ = 0;
};

}  // namespace fieldbuttons
