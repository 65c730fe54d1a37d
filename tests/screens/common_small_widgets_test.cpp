// The monster list cells name the instances their owner fills, by cell size; every row
// makes its class.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common_widget_fixture.h"
#include "screens/common_small_widgets.h"

namespace common_small_widgets_test {

namespace {

// A suite of its own over the shared fixture, with no extra state.
class SmallWidgetsTest : public widgettest::WidgetTest {};

TEST_F(SmallWidgetsTest, MonsterCellsNameTheirInstancesAndRowsMakeTheirClasses) {
    std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
    // The rows get empty layouts, which is enough here: the cells only report instance names and
    // nothing looks them up.
    for (int row : {46, 47, 48, 49, 50, 54, 55, 56, 57, 58, 59}) rows.push_back({row, {}});
    Layouts(rows);
    struct Case {
        int row;
        const char* effect;
    } const cells[] = {{54, "COMMON_Common_anime_Btn_FieldMenu_MonsterList_S_On_Ins0000"},
                       {55, "COMMON_Common_anime_Btn_FieldMenu_MonsterList_M_On_Ins0000"},
                       {56, "COMMON_Common_anime_Btn_FieldMenu_MonsterList_L_On_Ins0000"}};
    for (const Case& c : cells) {
        // Make casts with dynamic_cast, so a result other than null proves that the row created
        // this very class.
        auto* cell = Make<cUiFlbCommonMonsterListBase>(c.row);
        ASSERT_NE(cell, nullptr) << c.row;
        EXPECT_EQ(cell->owner, -1);
        // One class serves all three rows and only the effect name follows the row: S for 54, M
        // for 55 and L for 56. The tap, number and icon names are the same for each size.
        EXPECT_STREQ(cell->EffectAnchorName(), c.effect);
        EXPECT_STREQ(cell->TapName(), "TAP_Ins0000");
        EXPECT_STREQ(cell->NumberName(), "MES_CC_num_Ins0000");
        EXPECT_STREQ(cell->MonsterIconName(), "NULL_ICON_MONS_Ins0000");
    }
    // A cell built directly belongs to no row and so has no size to choose an effect by; callers
    // must expect null.
    EXPECT_EQ(cUiFlbCommonMonsterListBase().EffectAnchorName(), nullptr);
    EXPECT_NE(Make<cUiFlbCommonMonsterContents>(57), nullptr);
    EXPECT_NE(Make<cUiFlbCommonMonsterPicture>(58), nullptr);
    EXPECT_EQ(Make<cUiFlbCommonPhantomBeast>(46)->owner, -1);
    EXPECT_EQ(Make<cUiFlbCommonPhantomBeastChange>(47)->owner, -1);
    EXPECT_NE(Make<cUiFlbCommonPartySet>(48), nullptr);
    EXPECT_NE(Make<cUiFlbCommonPartyOrder>(49), nullptr);
    EXPECT_NE(Make<cUiFlbCommonPartyEditChara>(50), nullptr);
    EXPECT_NE(Make<cUiFlbCommonTutorialPartyEdit>(59), nullptr);
}

}  // namespace

}  // namespace common_small_widgets_test
