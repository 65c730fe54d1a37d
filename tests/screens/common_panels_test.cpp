// The text panels: preview colours, signed numbers, the attribute grid of the item
// details with its bounds, and the status block's own pictures.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "../render/render_test_support.h"
#include "common_widget_fixture.h"
#include "screens/common_chara_select.h"
#include "screens/common_panels.h"
#include "support/test_paths.h"

namespace common_panels_test {

namespace {

using screenlayout::Instance;
using screenlayout::Names;

// Joins one digit for the row and one for the element, so row 3 and element 7 give
// MES_LC_attr_nam00_Ins0037. The name keeps its four digits only while both numbers stay below 10,
// as the 4 by 8 loops do.
std::string Attribute(int row, int element) {
    return "MES_LC_attr_nam00_Ins00" + std::to_string(row) + std::to_string(element);
}

TEST(CommonPanelsText, PreviewColoursAndSignedNumbers) {
    // The second number is judged against the first: equal keeps the plain value colour, 11
    // against 10 is raised and 9 against 10 turns grey.
    EXPECT_EQ(UiPreviewColour(10, 10), kUiValueColour);
    EXPECT_EQ(UiPreviewColour(10, 11), kUiRaisedColour);
    EXPECT_EQ(UiPreviewColour(10, 9), kUiGreyColour);

    // Zero takes neither sign. INT_MIN is here because its magnitude does not fit an int, so a
    // plain negation would overflow before the digits are written.
    struct Case {
        int value;
        const char* text;
    } const cases[] = {{0, "0"}, {5, "+5"}, {-5, "-5"}, {INT_MIN, "-2147483648"}, {INT_MAX, "+2147483647"}};
    char out[32];
    for (const Case& c : cases) {
        UiSignedNumberText(out, sizeof out, c.value, "+", "-");
        EXPECT_STREQ(out, c.text) << c.value;
    }
    // A sign of several bytes that does not fit whole is left out, never cut.
    UiSignedNumberText(out, 5, 12, "\xE2\x88\x92\xE2\x88\x92", "-");
    // Even the first three-byte character of the sign needs 3 + 2 + 1 = 6 bytes with the digits
    // and the end, one more than the five given.
    EXPECT_STREQ(out, "12");
    UiSignedNumberText(out, 7, -12, "+", "\xE2\x88\x92\xE2\x88\x92");
    // Seven bytes hold one character of the sign (3 + 2 + 1 = 6) but not both (9), so the sign is
    // shortened between characters. The literal is split because the hex escape would otherwise
    // swallow the digits 12.
    EXPECT_STREQ(out, "\xE2\x88\x92" "12");
    // A buffer without room is left alone; one byte holds only the end.
    char tiny[2] = {'x', 'x'};
    UiSignedNumberText(tiny, 0, 5, "+", "-");
    EXPECT_EQ(tiny[0], 'x');
    UiSignedNumberText(tiny, 1, 5, "+", "-");
    EXPECT_EQ(tiny[0], '\0');
    // The array is larger than the size passed, so the untouched second byte proves that nothing
    // is written past that size.
    EXPECT_EQ(tiny[1], 'x');
}

// Adds nothing of its own; it gives these tests a suite name over the shared set-up with zeroed
// work RAM and an empty inventory.
class CommonPanelsTest : public widgettest::WidgetTest {};

TEST_F(CommonPanelsTest, AttributesTakeValuesUpTo8AndPlacesInsideTheGrid) {
    std::vector<Instance> names;
    for (int r = 0; r < 4; ++r) {
        for (int e = 0; e < 8; ++e) names.push_back({Attribute(r, e)});
    }
    for (int n = 0; n < 9; ++n) names.push_back({"MES_RC_num_Ins000" + std::to_string(n)});
    names.push_back({"MES_LC_h_cha_mes_Ins0000"});
    names.push_back({"MES_LC_h_cha_mes_Ins0013"});
    names.push_back({"MES_LC_hcamp_str_table773_Ins0000"});
    // The layout has to be in the data folder before the screen is made. Visible also answers
    // false for a missing instance, so a name left out here would pass the hidden checks
    // unnoticed.
    Layouts({{cUiFlbCommonItemInfo::kScreenId, names}});
    auto* info = Make<cUiFlbCommonItemInfo>(cUiFlbCommonItemInfo::kScreenId);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(Visible(info, "MES_LC_attr_nam00_Ins0037")) << "hidden after loading";
    EXPECT_FALSE(Visible(info, "MES_LC_h_cha_mes_Ins0013"));

    // The highest allowed value in the last row and last element: all three upper limits are met
    // in one call.
    info->SetAttribute(3, 7, 8);
    EXPECT_TRUE(Visible(info, "MES_LC_attr_nam00_Ins0037"));
    // Each of these four calls breaks a single limit: value 9, row 4, element 8 and row -1.
    info->SetAttribute(1, 2, 9);
    info->SetAttribute(4, 0, 1);
    info->SetAttribute(0, 8, 1);
    info->SetAttribute(-1, 0, 1);
    // The whole grid is searched, not just the cells asked for, because a badly checked index
    // could light a neighbour.
    for (int r = 0; r < 4; ++r) {
        for (int e = 0; e < 8; ++e) {
            const std::string name = Attribute(r, e);
            EXPECT_EQ(Visible(info, name.c_str()), r == 3 && e == 7) << name;
        }
    }
    // Out-of-range indexes choose nothing; the others are shown or hidden.
    info->SetVisible(9, 14, 4, 8, true);
    // The four indexes pick a number, a h_cha_mes text, and the row and element of an attribute.
    EXPECT_FALSE(Visible(info, "MES_LC_h_cha_mes_Ins0013"));
    info->SetVisible(8, 13, 0, 0, true);
    EXPECT_TRUE(Visible(info, "MES_LC_h_cha_mes_Ins0013"));
    EXPECT_TRUE(Visible(info, "MES_LC_attr_nam00_Ins0000"));
    // An index of -1 leaves its kind alone, so only number 8 is hidden and attribute 0000 stays on
    // for Reset to clear.
    info->SetVisible(8, -1, -1, -1, false);
    EXPECT_FALSE(Visible(info, "MES_RC_num_Ins0008"));
    // Reset shows numbers 0-7, leaves 8 and hides every attribute.
    info->SetVisible(2, -1, -1, -1, false);
    // Number 2 has just been hidden, number 8 is hidden too and attribute 0000 is on, so the three
    // checks tell showing, leaving and hiding apart.
    info->Reset();
    EXPECT_TRUE(Visible(info, "MES_RC_num_Ins0002"));
    EXPECT_FALSE(Visible(info, "MES_RC_num_Ins0008"));
    EXPECT_FALSE(Visible(info, "MES_LC_attr_nam00_Ins0000"));
    info->SetHeadingMode(1);
    EXPECT_TRUE(Visible(info, "MES_LC_hcamp_str_table773_Ins0000"));
    info->SetHeadingMode(0);
    EXPECT_FALSE(Visible(info, "MES_LC_hcamp_str_table773_Ins0000"));
    EXPECT_EQ(info->headingMode, 0);
}

TEST_F(CommonPanelsTest, TheStatusBlockLoadsItsPicturesHiddenAndShowsTheCrystalWithItsName) {
    // Both icons get the same picture bytes, since the test asks only whether each was loaded, not
    // what it looks like.
    const auto quarter = render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "effects" / "quarter.png");
    render_test::WriteFile(folder.Path("Graphic/Ui/ICON/Ico_Crystal_00.png"), quarter);
    render_test::WriteFile(folder.Path("Graphic/Ui/ICON/Ico_Star_00.png"), quarter);
    Layouts({{cUiFlbCommonStatus::kScreenId, Names({"NULL_IMG_Ico_Crystal_00_Ins0000", "MES_LC_h_magna_mes_Ins0000",
                                                   "NULL_STAR_Ins0000", "IMG_Btn_008_Df_Ins0000"})}});
    auto* status = Make<cUiFlbCommonStatus>(cUiFlbCommonStatus::kScreenId);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->CrystalPicture(), nullptr);
    EXPECT_NE(status->StarPicture(), nullptr);
    // Loading and showing are separate steps: the pictures exist already, but their instances stay
    // hidden until the calls below.
    EXPECT_FALSE(Visible(status, "NULL_IMG_Ico_Crystal_00_Ins0000"));
    EXPECT_FALSE(Visible(status, "NULL_STAR_Ins0000"));
    // One flag drives the crystal and its name together, while the button picture of the same
    // layout stays hidden.
    status->SetBeastCrystal(true);
    EXPECT_TRUE(Visible(status, "NULL_IMG_Ico_Crystal_00_Ins0000"));
    EXPECT_TRUE(Visible(status, "MES_LC_h_magna_mes_Ins0000"));
    EXPECT_FALSE(Visible(status, "IMG_Btn_008_Df_Ins0000"));
    status->SetBeastCrystal(false);
    EXPECT_FALSE(Visible(status, "MES_LC_h_magna_mes_Ins0000"));
    status->ShowStar();
    EXPECT_TRUE(Visible(status, "NULL_STAR_Ins0000"));
}

TEST_F(CommonPanelsTest, PreviewsShowAndHideTheirColumnWithBothUnits) {
    std::vector<Instance> names;
    for (int n = 0; n < 9; ++n) {
        names.push_back({"MES_RC_num_cha_Ins000" + std::to_string(n)});
        names.push_back({"MES_CC_hcamp_str_table829_Ins000" + std::to_string(n)});
    }
    names.push_back({"MES_LC_hcamp_str_table576_Ins0000"});
    names.push_back({"MES_LC_hcamp_str_table576_Ins0001"});
    Layouts({{cUiFlbCommonParameter::kScreenId, names}});
    auto* parameter = Make<cUiFlbCommonParameter>(cUiFlbCommonParameter::kScreenId);
    ASSERT_NE(parameter, nullptr);
    parameter->SetPreviewVisibleFlag(2);  // only exactly 1 counts as on
    EXPECT_FALSE(Visible(parameter, "MES_RC_num_cha_Ins0008"));
    EXPECT_FALSE(Visible(parameter, "MES_LC_hcamp_str_table576_Ins0001"));
    parameter->SetPreviewVisibleFlag(1);
    EXPECT_TRUE(Visible(parameter, "MES_RC_num_cha_Ins0008"));
    EXPECT_TRUE(Visible(parameter, "MES_CC_hcamp_str_table829_Ins0000"));
    EXPECT_TRUE(Visible(parameter, "MES_LC_hcamp_str_table576_Ins0000"));
    // No expectation follows these two calls; they pass by returning, for an unknown parameter as
    // well as for parameter 6.
    parameter->SetPreview(0, 9, 5);  // no parameter 9: nothing
    parameter->SetPreview(0, 6, 5);
}

}  // namespace

}  // namespace common_panels_test
