// The layouts of the battle list window (screen 131), its list widget (16), the widget's
// rows (15) and cursor (187), and the finger of its tap groups (216).
#pragma once

#include <vector>

#include "../ui/screen_layout_builder.h"

namespace battlelist {

// The scroll bar's track (AREA_Ins0001) is 210 pixels long and its thumb 70 high, so that
// the thumb's height and step come out in whole pixels for the counts the tests use.
inline std::vector<screenlayout::Instance> WindowLayout() {
    std::vector<screenlayout::Instance> layout = screenlayout::Names(
        {"TAP_Ins0000", "TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0003", "TAP_Ins0004", "TAP_Ins0010", "TAP_Ins0011",
         "IMG_Btn_008_Df_Ins0000", "IMG_Btn_008_Df_Ins0001", "COMMON_Common_anime_Btn_008_On_Ins0000",
         "COMMON_Common_anime_Btn_008_On_Ins0001", "AREA_Ins0000", "AREA_Ins0001", "IMG_Scrollbar_00_Ins0000",
         "SCISSOR_Ins0000", "SCISSOR_Ins0001", "COMMON_Common_Item_Ins0000", "IMG_Win_Battle_Masic_00_Ins0000",
         "IMG_Win_Battle_Masic_01_Ins0000", "IMG_Win_Battle_Masic_02_Ins0000", "IMG_Win_Battle_Masic_03_Ins0000",
         "IMG_Win_Battle_Masic_04_Ins0000", "IMG_Icon_Battle_Masic_00_Ins0000", "IMG_Icon_Battle_Masic_00_Ins0001",
         "IMG_Icon_Battle_Masic_01_Ins0000", "IMG_Icon_Battle_Masic_01_Ins0001", "IMG_Icon_Battle_Masic_02_Ins0000",
         "IMG_Icon_Battle_Masic_02_Ins0001", "NULL_IMG_Icon_Battle_Masic_03_Ins0000",
         "NULL_IMG_Icon_Battle_Masic_03_Ins0001", "MES_RC_maxmp", "MES_RC_mp", "MES_CC_hcamp_str_table557",
         "MES_LC_hcamp_str_table103", "IMG_Ico_BattleCom_Original_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000",
         "IMG_Ico_BattleCom_Item_00_Ins0000", "IMG_Ico_BattleCom_Equip_00_Ins0000", "IMG_Win_Battle_Equip_00_Ins0000",
         "MES_RC_hcamp_str_table590_Ins0000", "MES_RC_hcamp_str_table591_Ins0000", "MES_LC_h_itm_mes_Ins0000",
         "MES_LC_h_itm_mes_Ins0001"});
    for (screenlayout::Instance& i : layout) {
        if (i.name == "AREA_Ins0001") i.height = 210;
        if (i.name == "IMG_Scrollbar_00_Ins0000") i.height = 70;
    }
    return layout;
}

inline void WriteListLayouts(const render_test::DataFolder& folder) {
    EXPECT_TRUE(screenlayout::WriteRows(
        folder, {{131, WindowLayout()},
                 {16, screenlayout::Names({"AREA_Ins0000", "COMMON_Common_anime_Btn_010_On_Ins0000"})},
                 {15, screenlayout::Names({"AREA_Ins0000", "MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000",
                                           "MES_LC_h_rare_mes_Ins0000", "MES_LC_hcamp_str_table103_Ins0000",
                                           "MES_RC_num_Ins0001"})},
                 {187, {}},
                 {216, {}}}));
}

}  // namespace battlelist
