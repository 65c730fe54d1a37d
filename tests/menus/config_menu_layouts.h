// The screens the configuration menu opens, for the tests that run it over layouts of
// them: the configuration screen with the instances a test gives it, the widget (its
// pages inside a clip group of its own) and its two pages with every tap their entries
// name (with the pages' images and labels), and the others empty.
#pragma once

#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"

namespace config_menu_layouts {

inline std::vector<std::pair<int, std::vector<screenlayout::Instance>>> MenuScreens(
    std::vector<screenlayout::Instance> config) {
    using screenlayout::Joined;
    using screenlayout::Names;
    using screenlayout::Numbered;
    return {{102, std::move(config)},
            {1, Names({"SCISSOR_Ins0000", "COMMON_Common_Config_Top_Ins0000", "COMMON_Common_Config_Bottom_Ins0000",
                       "SCISSOR_Ins0001"})},
            {2, Joined({Numbered("TAP_Ins", 0, 2), Numbered("TAP_Ins", 10, 12), Numbered("TAP_Ins", 20, 26),
                        Numbered("TAP_Ins", 30, 36), Numbered("TAP_Ins", 40, 42), Numbered("TAP_Ins", 50, 52),
                        Numbered("TAP_Ins", 60, 62), Numbered("TAP_Ins", 120, 124), Numbered("TAP_Ins", 130, 134),
                        Numbered("TAP_Ins", 150, 153), Numbered("COMMON_Common_anime_Btn_026_Ins", 0, 13)})},
            {5, Joined({Numbered("TAP_Ins", 70, 82), Numbered("TAP_Ins", 90, 93), Numbered("TAP_Ins", 100, 102),
                        Numbered("TAP_Ins", 202, 202),
                        Names({"COMMON_Common_anime_Btn_027_Ins0000", "COMMON_Common_anime_Btn_026_Ins0007",
                               "COMMON_Common_anime_Btn_026_Ins0008", "MES_CC_h_music_nam_Ins0000",
                               "IMG_Btn_014_Ac_Ins0000"})})},
            {7, {}},
            {180, {}},
            {185, {}},
            {191, {}},
            {200, {}},
            {201, {}},
            {203, {}},
            {204, {}},
            {216, {}}};
}

}  // namespace config_menu_layouts
