// Screen 35 ("UI_COMMON_FIELD_VITUALPAD"): the on-screen virtual pad.
#pragma once

#include <cstdint>

#include "ui/ui_flb_base.h"

class cBaseTexture;

class cUiFlbFieldVirtualPad : public cUiFlbBase {
public:
    // Base load, then the arrow pictures and the knob picture go into their places (each
    // picture is loaded once and kept).
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    // Pad styles 0 to 3; other values are ignored.
    void SetStyle(int style);
    int Style() const { return style_; }
    // 0 hides every part of the pad, 1 shows the parts of the selected pad style.
    void SetMode(int mode);
    // 1 while its parts are shown.
    int32_t GetMode();
    void ShowKnob(bool on);
    void ShowCentre(bool on);
    // The arrow of direction 0 to 7 (others: nothing); the four-way style 3 shows only
    // the even directions. Every other arrow is hidden.
    void ShowArrow(bool on, int direction);
    // The style's part image 0 or 1 (null for other i), and the knob's instance.
    const char* PartName(int i) const;
    const char* KnobName() const;

    // Never set here; the host reads it.
    int32_t hostValue = 0;

private:
    void HideArrows();

    int32_t mode_ = 0;
    int32_t style_ = 0;
    cBaseTexture* arrows4_[4] = {};
    cBaseTexture* arrows8_[8] = {};
    cBaseTexture* centre_ = nullptr;
};
