// The instances of the special-move screen, with the nine arrow taps on a 3 x 3 pad.
#pragma once

#include <string>
#include <vector>

#include "../ui/screen_layout_builder.h"

namespace battlespecial {

// The pad place of each code (0 right, clockwise; 8 the confirm in the middle).
inline constexpr int kPadColumn[9] = {2, 2, 1, 0, 0, 0, 1, 2, 1};
inline constexpr int kPadRow[9] = {1, 2, 2, 2, 1, 0, 0, 0, 1};
inline constexpr int kPadPitch = 60;
inline constexpr int kPadLeft = 100;
inline constexpr int kPadTop = 60;

inline std::vector<screenlayout::Instance> SpecialMoveLayout() {
    std::vector<screenlayout::Instance> rows;
    for (int i = 0; i < 9; ++i)
        rows.push_back({"TAP_Ins000" + std::to_string(i), kPadLeft + kPadPitch * kPadColumn[i], kPadTop + kPadPitch * kPadRow[i]});
    rows.push_back({"TAP_Ins0009"});
    for (int i = 0; i < 8; ++i) {
        rows.push_back({"IMG_Ico_Mash_Arrow_1" + std::to_string(i) + "_Ins0000"});
        rows.push_back({"IMG_Ico_Mash_Arrow_2" + std::to_string(i) + "_Ins0000"});
        rows.push_back({"COMMON_Common_anime_Killtehniqu_Ins000" + std::to_string(i)});
    }
    rows.push_back({"Ico_mash_punch_01"});
    rows.push_back({"IMG_BG_Black_00_Ins0000"});
    return rows;
}

}  // namespace battlespecial
