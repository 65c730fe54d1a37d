// The screens that game code, the start-up routine and the ending open through plain
// hooks (event flash, staff-roll flashes and face, start-up notice, maker logo), on a
// headless UI manager, for tests of the code that calls those hooks: each row gets a
// layout, and helpers tell which rows have a live screen.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "field_win_screens.h"
#include "screens/field_overlays.h"
#include "screens/notice.h"
#include "screens/screen_hooks.h"
#include "screens/staffroll_flash.h"
#include "ui/screen_table.h"
#include "ui/ui_flb_base.h"

namespace hookscreens {

constexpr int kNoticeFrameRow = 37;
constexpr int kLogoRow = 64;
constexpr int kStaffrollFaceRow = 144;
constexpr int kNoticeRow = 260;
constexpr int kEventFlashRow = 275;
constexpr int kFirstStaffrollFlashRow = 278;  // to 292

class Screens : public fieldwin::Screens {
public:
    Screens() {
        UiResetScreenHookState();
        std::vector<std::pair<int, std::vector<screenlayout::Instance>>> rows;
        for (int row : {kLogoRow, kStaffrollFaceRow, kNoticeRow, kEventFlashRow}) rows.push_back({row, {}});
        for (int n = 0; n < 15; ++n) rows.push_back({kFirstStaffrollFlashRow + n, {}});
        EXPECT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    ~Screens() {
        UiStaffrollFlashClose();
        UiStaffrollFaceClose();
        UiEventFlashClose();
        UiNoticeClose();
        UiResetScreenHookState();
    }

    // Whether a screen of that screen-table row is alive.
    bool Live(int row) const { return !All(UiScreenTable[row].id).empty(); }
};

}  // namespace hookscreens
