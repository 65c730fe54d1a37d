// The instances of the slot reel screen.
#pragma once

#include <vector>

#include "../ui/screen_layout_builder.h"

namespace battleslot {

inline std::vector<screenlayout::Instance> SlotLayout() {
    return screenlayout::Names({"TAP_Ins0000", "COMMON_Common_anime_Slot_Left_Ins0000", "COMMON_Common_anime_Slot_Center_Ins0000",
                                "COMMON_Common_anime_Slot_Right_Ins0000", "COMMON_Common_Battle_Slot_Ins0000"});
}

}  // namespace battleslot
