// The main menu's first page: party faces packed from the left, guests only when asked.
// (The command list that carries its screen along is seen through the main menu.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_widget_fixture.h"
#include "screens/field_menu_top.h"

namespace field_menu_top_test {

namespace {

using screenlayout::Names;

// Checks how the face screen maps party positions to its four slots. Join writes a member straight
// into the emulated memory blocks, Faces builds and initialises the screen over a made-up layout,
// and the test then calls Refresh and reads back the slots. Members must be joined before Refresh,
// and a slot's tap id is the key for asking which party position it shows.
class FieldMenuTopTest : public widgettest::WidgetTest {
protected:
    // Character c in party 0 at a position, with an actor id.
    static void Join(int c, int position, int actor) {
        // The shift binds tighter than the OR, so position 3 gives 0x40 | 0x18 = 0x58.
        BlockAt(592 + c)[0] = static_cast<uint8_t>(0x40 | position << 3);
        BlockAt(kMenuRecordSize * c)[0] = static_cast<uint8_t>(actor);
    }
    cUiFlbFieldMenuFace* Faces() {
        std::vector<screenlayout::Instance> names;
        for (int b = 0; b < 4; ++b) {
            for (const char* prefix : {"TAP_Ins000", "COMMON_Common_anime_Btn_007_On_Ins000", "MES_CC_h_cha_mes_Ins000",
                                       "IMG_Btn_007_Df_Ins000"}) {
                // Each prefix ends in three zeros, so b = 2 gives "Ins0002", the form the
                // visibility checks look up.
                names.push_back({prefix + std::to_string(b), 40 * b, -1});
            }
        }
        Layouts({{cUiFlbFieldMenuFace::kScreenId, names}, {cUiFlbFieldMenuFace::kEffectScreenId, Names({})}});
        const int h = UiCreateScreen(cUiFlbFieldMenuFace::kScreenId, -1, nullptr, 0x800010);
        // A failed cast is returned as null, and the caller's ASSERT_NE stops the test there.
        auto* faces = dynamic_cast<cUiFlbFieldMenuFace*>(UiGetScreen(h));
        if (faces != nullptr) faces->Init(h);
        return faces;
    }
};

TEST_F(FieldMenuTopTest, FacesPackFromTheLeftAndShowGuestsOnlyWhenAsked) {
    Join(3, 0, 2);
    Join(5, 2, 14);  // a guest
    Join(7, 3, 4);
    cUiFlbFieldMenuFace* faces = Faces();
    ASSERT_NE(faces, nullptr);
    EXPECT_EQ(faces->positions[0], 255);
    EXPECT_EQ(faces->TapSound(faces->GetTapId(0), 1), -1) << "the faces play no sound of their own";
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(UiGetTapStyle(faces->ownHandle, faces->GetTapId(b)), kUiTapButtonReleaseOnLeave) << b;

    faces->Refresh(false);
    EXPECT_EQ(faces->CountShown(false), 2);
    // Position 1 is empty and position 2 holds the guest, so slot 1 shows position 3 and slot 2
    // stays unused.
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(0)), 0);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(1)), 3);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(2)), -1);
    EXPECT_TRUE(faces->IsTapEnabled(faces->GetTapId(1)));
    EXPECT_FALSE(faces->IsTapEnabled(faces->GetTapId(2)));
    EXPECT_TRUE(Visible(faces, "IMG_Btn_007_Df_Ins0001"));
    EXPECT_FALSE(Visible(faces, "IMG_Btn_007_Df_Ins0002"));

    // Refreshing the same screen repacks it: the guest takes slot 1 and position 3 moves on to
    // slot 2.
    faces->Refresh(true);
    EXPECT_EQ(faces->CountShown(true), 3);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(1)), 2);
    EXPECT_EQ(faces->GetPartyPosition(faces->GetTapId(2)), 3);
    EXPECT_TRUE(Visible(faces, "MES_CC_h_cha_mes_Ins0002"));

    EXPECT_EQ(faces->GetTapId(4), -1);
    EXPECT_EQ(faces->GetTapId(-1), -1);
    EXPECT_EQ(faces->GetPartyPosition(-1), -1);
    // The object is still read after Release, which must leave no tap id behind.
    faces->Release();
    EXPECT_EQ(faces->GetTapId(0), -1);
}

}  // namespace

}  // namespace field_menu_top_test
