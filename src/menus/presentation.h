// The base of the full-screen presentations (title logo, share screen): one object per
// run, current for the run, five steps in a fixed order, a VBlank task list and a fade of
// the whole emulated palette between black and a target palette.
#pragma once

#include <cstdint>

#include "menus/interrupt.h"
#include "menus/vblank_tasks.h"

class cMPBase : public cInterrupt {
public:
    cMPBase() = default;
    ~cMPBase() override = default;

    // Runs when the wait flag is set: the task list, once.
    void OnVBlank() override;

    // Direction 0: from the palette on screen to the target palette; 1: from the target
    // palette to black; one frame per step.
    virtual void Fade(int direction);
    virtual void OnFadeStep(int direction, int step) {}
    virtual void Init() {}
    virtual void Main() {}
    virtual void Cleanup() {}

    // Makes the object current, runs Init, the fade-in, Main, the fade-out and Cleanup,
    // and restores the object current before.
    void Run();

    // The fade's steps (read at every step) and colour, for every presentation.
    static inline uint16_t fadeLength = 8;
    static inline uint16_t fadeColour = 0;

    cInterrupt* previousInterrupt = nullptr;
    cTaskList tasks;
    uint16_t targetPalette[512] = {};  // background then object colours, 15-bit
    cReg16SetTask regTask;
};
