// Where a screen's layout is drawn: the quads its drawer holds live, read back as the top-left
// corner of each in screen pixels, so that a test sees where a picture of the screen lands
// (an effect on its button, a highlight on its row) rather than where the code meant it to.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "ui/flb_gl_drawer.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"

namespace screenquads {

// The top-left corners of the quads a shown screen draws; none for a hidden screen.
inline std::vector<std::pair<int, int>> DrawnQuads(int handle) {
    std::vector<std::pair<int, int>> corners;
    const cUiFlbBase* screen = UiIsScreenShown(handle) != 0 ? UiGetScreen(handle) : nullptr;
    if (screen == nullptr || screen->Drawer() == nullptr) return corners;
    for (const UiPrimitive* p : screen->Drawer()->Primitives()) {
        if (p->kind != kUiPrimitiveQuad || p->live == 0) continue;
        const float* at = p->quad.GetPosition(0);
        corners.emplace_back(static_cast<int>(std::lround(at[0])), static_cast<int>(std::lround(at[1])));
    }
    return corners;
}

}  // namespace screenquads
