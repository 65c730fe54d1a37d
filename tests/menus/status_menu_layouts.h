// The screens the status menu opens, for the tests that run it over layouts of them: its
// status screen with the instances a test names, the others empty.
#pragma once

#include <utility>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "menus/special_status_screens.h"
#include "screens/common_panels.h"
#include "ui/ui_mgr.h"

namespace status_menu_layouts {

inline std::vector<std::pair<int, std::vector<screenlayout::Instance>>> MenuScreens(
    std::vector<screenlayout::Instance> status) {
    return {{cUiFlbFieldMenuStatus::kScreenId, std::move(status)},
            {262, {}},
            {UiGetBackgroundScreenId(), {}},
            {203, {}},
            {185, {}},
            {cUiFlbCommonStatus::kScreenId, {}},
            {cUiFlbCommonParameter::kScreenId, {}},
            {216, {}}};
}

}  // namespace status_menu_layouts
