// The battle tutorial: one page on the touch battle commands, shown once per command
// layout, with a single close button.
#pragma once

#include <array>
#include <cstdint>

#include "ui/tap_screen.h"

class cPng;

class cUiFlbBattleTutorial : public cUiFlbTapBase {
public:
    ~cUiFlbBattleTutorial() override;
    void Update() override;
    void OnTapDecide(int id) override;

    // Builds and shows the page of variant 0 (the classic layout) or 1.
    void Open(int variant);

    int32_t screen = -1;
    int32_t effect = -1;
    int32_t tap = -1;
    uint8_t open = 0;
    std::array<cPng*, 2> pictures = {};
};
