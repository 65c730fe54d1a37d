// The touch shop on a headless UI manager: the layouts of the shop screen and of every
// widget it builds (tab windows, lists, details, the character row, the number
// selectors), each holding the instance names the screens look up, for the shop's own
// tests and for tests of the code that opens it through its hooks.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "field_win_screens.h"
#include "screens/screen_hooks.h"
#include "screens/shop_screen.h"
#include "screens/shop_widgets.h"
#include "ui/tap_group.h"

namespace shopscreens {

using screenlayout::Instance;
using screenlayout::Names;

inline std::string N(const char* stem, int n) {
    char text[96];
    std::snprintf(text, sizeof text, "%s_Ins%04d", stem, n);
    return text;
}

inline std::vector<Instance> Numbered(std::initializer_list<const char*> stems, int from, int to) {
    std::vector<Instance> out;
    for (int i = from; i <= to; ++i)
        for (const char* stem : stems) out.push_back({N(stem, i)});
    return out;
}

inline std::vector<Instance> Plus(std::vector<Instance> a, const std::vector<Instance>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<std::pair<int, std::vector<Instance>>> LayoutRows() {
    std::vector<std::pair<int, std::vector<Instance>>> rows = {
        {cUiFlbShop::kScreenId,
         Names({"TAP_Ins0001", "TAP_Ins0002", "COMMON_Common_Bg_Ins0000", "COMMON_Common_BtmPanel_Ins0000",
                "IMG_Btn_015_Off_Ins0000", "IMG_Btn_015_Off_Ins0001", "IMG_Btn_015_On_Ins0000",
                "IMG_Btn_015_On_Ins0001", "IMG_Win_Shop_00_Ins0000", "IMG_Win_Shop_01_Ins0000",
                "COMMON_Common_Sell_Def_Ins0000", "COMMON_Common_Sell_Item_Ins0000",
                "COMMON_Common_NumSelect_Ins0000", "COMMON_Common_NumSelect_Ins0001",
                "COMMON_Common_CharaList_Ins0000", "COMMON_Common_Buy_Def_Ins0000",
                "COMMON_Common_Buy_Item_Ins0000", "MES_LC_hcamp_str_table665_Ins0000"})},
        {7, {}},
        {204, {}},
        {170, Names({"MES_LT_h_itm2_mes_Ins0000"})},
        {172, Names({"MES_LT_h_itm2_mes_Ins0000"})},
        {187, {}},
        {203, {}},
        {216, {{"TAP_Ins0000", 0, 0}, {"IMG_Cur_S_Ins0000", 0, 0}}},  // the finger, drawn at its place
        {167, Names({"IMG_Ico_Status_Up_00_Ins0000", "IMG_Ico_Status_Down_00_Ins0000"})},
        {cUiFlbCommonSellItem::kScreenId,
         Names({"AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001", "IMG_Scrollbar_00_Ins0000",
                "COMMON_Common_Item_Ins0000"})},
        {15, Names({"MES_RC_num_Ins0000", "MES_LC_h_itm_mes_Ins0000", "AREA_Ins0000"})},
        {cUiFlbCommonNumselect::kScreenId,
         Names({"TAP_Ins0001", "TAP_Ins0002", "TAP_Ins0010", "TAP_Ins0011", "MES_LC_h_itm_mes_Ins0000",
                "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                "COMMON_Common_anime_Btn_010_On_Ins0000", "COMMON_Common_anime_Btn_010_On_Ins0001"})},
        {cUiFlbCommonBuyItem::kScreenId,
         Plus(Numbered({"TAP", "IMG_Btn_010_Df", "COMMON_Common_anime_Btn_010_On", "MES_LC_h_itm_mes", "MES_RC_num_buy"},
                       0, 7),
              Numbered({"MES_LC_hcamp_str_table13"}, 1, 8))},
        {cUiFlbCommonCharaList::kScreenId,
         Numbered({"COMMON_Common_anime_character", "COMMON_Common_anime_StatusUpDown", "IMG_Ico_Equip_00",
                   "IMG_Ico_Status_Equal_00", "IMG_Ico_Party_00"},
                  0, 13)},
    };
    for (int c = 0; c < 14; ++c) {
        char picture[48];
        std::snprintf(picture, sizeof picture, "IMG_Common_anime_chara_%02d_Ins0000", c);
        rows.push_back({153 + c, Names({picture})});
    }
    return rows;
}

// The shop screen up now, or none.
inline cUiFlbShop* OpenShop() {
    const cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return nullptr;
    for (const auto& r : mgr->Records())
        if (auto* shop = dynamic_cast<cUiFlbShop*>(r.screen)) return shop;
    return nullptr;
}

// A finger on the open shop's back tap, in touch mode: the shop asks to close. False
// when no shop is up.
inline bool TapBack() {
    cUiFlbShop* shop = OpenShop();
    if (shop == nullptr || shop->backTap < 0) return false;
    UiGetMgr()->DecideTap(shop->handle, shop->backTap);
    return true;
}

// A UI manager over a private data folder with the shop's layouts, for one test.
class Screens : public fieldwin::Screens {
public:
    Screens() {
        UiResetScreenHookState();
        EXPECT_TRUE(screenlayout::WriteRows(folder, LayoutRows()));
    }
    ~Screens() {
        UiShopClose();
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        UiResetScreenHookState();
    }
};

}  // namespace shopscreens
