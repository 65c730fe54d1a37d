// The touch field's overlays up on a headless UI manager, for the event commands that close
// them as a battle starts: the menu icon, the navigation hint, the party change and the
// dash shoes, and the event blow icon, which stays up while the UI word holds a blow-icon
// request and goes at the next frame's update without one.
#pragma once

#include <string>
#include <vector>

#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "support/field_buttons_screens.h"
#include "support/navigation_screens.h"
#include "ui/screen_table.h"

namespace fieldoverlays {

constexpr int kEventBlowRow = 39;

class OverlaysUp : public fieldbuttons::Buttons {
public:
    OverlaysUp() {
        navscreens::WriteIconAndHintLayouts(folder);
        EXPECT_TRUE(screenlayout::WriteRows(
            folder, {{kEventBlowRow,
                      {{"IMG_Ico_blow_down_00_Ins0000"}, {"IMG_Ico_blow_exclamation_00_Ins0000"},
                       {"IMG_Ico_blow_ride_00_Ins0000"}, {"IMG_Ico_Blow_Pop_00_Ins0000"}}}}));
    }
    // Opens them all, the event blow icon by a blow-icon request and a frame's update.
    void Open() const {
        UiFieldMenuIconOpen();
        UiNaviHintOpen();
        UiPartyChangeOpen();
        UiDashShoesOpen();
        UiSetFlags(3);
        EmuUpdateEventBlowIcon();
    }
    // The overlays that are up, by name, after a frame's update of the event blow icon.
    std::vector<std::string> Up() const {
        EmuUpdateEventBlowIcon();
        const struct {
            int row;
            const char* name;
        } rows[] = {{navscreens::kMenuIconRow, "menu icon"},
                    {navscreens::kHintRow, "navigation hint"},
                    {fieldbuttons::kPartyChangeRow, "party change"},
                    {fieldbuttons::kDashoesRow, "dash shoes"},
                    {kEventBlowRow, "event blow icon"}};
        std::vector<std::string> up;
        for (const auto& r : rows)
            if (Live(r.row)) up.push_back(r.name);
        return up;
    }
    static std::vector<std::string> All() {
        return {"menu icon", "navigation hint", "party change", "dash shoes", "event blow icon"};
    }
};

}  // namespace fieldoverlays
