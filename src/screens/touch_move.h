// The touch overlay of vehicle travel on the world map: a compass, an arrow on the
// ground, ascend and descend buttons, the blow icon and the field menu icon, with the
// long-press detector that steers by touch. The hooks are declared in field_overlays.h.
#pragma once

#include <cstdint>

#include "ui/tap_screen.h"

// Screen 242: the compass ("UI_COMMON_FIELD_COMPASS"); its timeline's frames are its
// headings.
class cUiFlbFieldCompass : public cUiFlbBase {
public:
    // Base load, then the timeline stops at the heading.
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void SetHeading(int heading);
    int Heading() const { return heading_; }

private:
    int32_t heading_ = 0;
};

// Screen 240: the ascend and descend buttons ("UI_COMMON_FIELD_RD"). A press of either
// marks the overlay's ascend/descend activity for the per-frame tap detection.
class cUiFlbFieldRd : public cUiFlbTapBase {
public:
    // Registers both taps with their press effects (screens 212 and 211).
    void SetUpButtons();
    // Removes both taps and destroys both effects.
    void ReleaseButtons();
    void OnTapDown(int id) override;
    void OnTapUp(int id) override;
    void OnTapDecide(int id) override;

    int AscendTap() const { return ascendTap_; }
    int DescendTap() const { return descendTap_; }
    bool AscendHeld() const { return ascendHeld_ != 0; }
    bool DescendHeld() const { return descendHeld_ != 0; }

private:
    int ascendTap_ = 0;
    int descendTap_ = 0;
    int ascendEffect_ = 0;
    int descendEffect_ = 0;
    int32_t ascendHeld_ = 0;
    int32_t descendHeld_ = 0;
};

extern "C" {
// Forgets the overlay's screens and state (between tests, with the UI manager gone).
void UiResetTouchMoveState();
}
