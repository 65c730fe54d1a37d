// The base of every field menu: a VBlank task queue, the palette buffer and the state
// fields of a menu (cBase), the per-frame counters, the brightness gradation and the
// palette fades (cGradation), and the back-button part of the handheld-style menus.
#pragma once

#include <cstdint>

#include "menus/interrupt.h"
#include "menus/vblank_tasks.h"

class cBase : public cInterrupt {
public:
    uint8_t setupDone = 0;
    uint8_t state = 0xFF;
    cInterrupt* previousInterrupt = nullptr;
    cTaskList tasks;
    uint16_t palette[512] = {};  // 256 background then 256 sprite colours
};

class cGradation : public cBase {
public:
    explicit cGradation(int request = 1);
    ~cGradation() override;
    void OnVBlank() override;
    void StartGradation();
    void StopGradation();
    void FadeInPalette();
    void FadeOutPalette();
};

class cBackButton {};
