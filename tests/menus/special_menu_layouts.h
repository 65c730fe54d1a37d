// The instances the touch special menu's screens look up by name, for the tests that build
// their layouts: the special screen itself, a row of its list and the character selection.
#pragma once

#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "menus/special_status_screens.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "ui/ui_mgr.h"

namespace special_menu_layouts {

// Builds the lists of instance names that serve as layouts for the touch special menu's screens. A
// test fixture passes MenuScreens() to its Layouts call in SetUp, before the menu opens, and the
// screens then look up buttons, labels and panels by these names, so the strings must match. The
// functions are inline so that several test files can include them.
inline std::vector<screenlayout::Instance> SpecialScreen() {
    using screenlayout::Joined;
    using screenlayout::Names;
    using screenlayout::Numbered;
    // Numbered counts both ends: 0 to 2 gives Ins0000 to Ins0002, one for each of the three magic
    // tabs (Btn_011) or command buttons (Btn_002). The two CharaSelect instances are the target
    // panels, Ins0000 for list columns 0 and 1, Ins0001 for column 2.
    return Joined({Numbered("TAP_Ins", 10, 15), Numbered("TAP_Ins", 20, 21), Numbered("TAP_Ins", 30, 31),
                   Numbered("IMG_Btn_011_Ac_Ins", 0, 2), Numbered("IMG_Btn_011_Off_Ins", 0, 2),
                   Numbered("IMG_Btn_002_Ac_Ins", 0, 2), Numbered("IMG_Btn_002_Df_Ins", 0, 2),
                   Numbered("IMG_Btn_002_Off_Ins", 0, 2), Numbered("MES_CC_h_com_mes_Ins", 0, 2),
                   Names({"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                          "COMMON_Common_Item_Ins0000", "COMMON_Common_CharaSelect_Ins0000",
                          "COMMON_Common_CharaSelect_Ins0001", "COMMON_Common_CharaInfo_Special_Ins0000",
                          "MES_LT_help_Ins0000", "AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001",
                          "IMG_Scrollbar_00_Ins0000"})});
}

inline std::vector<screenlayout::Instance> ListRow() {
    // The long ability list's test reads an entry's text from MES_LC_h_rare_mes_Ins0000; without
    // that name its lookup yields an empty label.
    return screenlayout::Names({"MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000", "MES_LC_h_rare_mes_Ins0000",
                                "MES_LC_hcamp_str_table103_Ins0000", "MES_RC_num_Ins0001", "AREA_Ins0000"});
}

inline std::vector<screenlayout::Instance> CharacterSelect() {
    using screenlayout::Numbered;
    // Taps run to 4 but the member buttons and status panels to 3: one each for four party
    // positions, and one further tap.
    return screenlayout::Joined({Numbered("TAP_Ins", 0, 4), Numbered("COMMON_Common_anime_Btn_CharaSelect_00_On_Ins", 0, 3),
                                 Numbered("COMMON_Common_CharaSelect_Status_Ins", 0, 3),
                                 screenlayout::Names({"COMMON_Common_anime_Btn_012_On_Ins0000"})});
}

// Every screen the menu opens, by screen id: the three above with their instances, the
// others empty.
inline std::vector<std::pair<int, std::vector<screenlayout::Instance>>> MenuScreens() {
    return {{cUiFlbFieldMenuSpecial::kScreenId, SpecialScreen()},
            {UiGetBackgroundScreenId(), {}},
            {203, {}},
            {204, {}},
            {cUiFlbCommonItem::kScreenId, ListRow()},
            {cUiFlbCommonItem::kCursorScreenId, {}},
            {cUiFlbCommonCharaSelect::kScreenId, CharacterSelect()},
            {cUiFlbCommonCharaSelectStatus::kScreenId, {}},
            {205, {}},
            {189, {}},
            {cUiFlbCommonCharaInfoSpecial::kScreenId, {}},
            {cUiFlbCommonStatus::kScreenId, {}},
            {216, {}}};
}

}  // namespace special_menu_layouts
