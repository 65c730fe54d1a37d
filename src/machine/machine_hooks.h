// What the machine core asks of the layers above it.
//
// The core runs the reset, the end of a frame, the VBlank work and the ports, but the
// work they hand on (a host frame, the sound bridge, the renderer's fades, the field,
// the framework's menus and screens) lives in folders above it, which the core does not
// include. It calls them through these tables instead; the program and the shared test
// set-up fill them at start-up (InstallMachineBridges, src/app/machine_bridges.h).
// An entry nobody filled does nothing and answers 0, so a machine without the layers
// above runs its own part of the work alone.
#pragma once

#include <cstdint>

// The machine reset's steps beyond the CPU state and the display registers (EmuReset).
struct EmuResetHooks {
    // Step 4, after the text tables: the save staging state.
    void (*resetSaveStaging)() = [] {};
    // Steps 8-10, after the polygon window: the framework's own state, the interrupts,
    // the notice about repaired save data and the start logo.
    void (*startFramework)() = [] {};
    // Step 11, before the fresh stack and the game's top routine: field mode.
    void (*enterFieldMode)() = [] {};
};

// The end of a game frame and the emulated VBlank work (vblank.cpp).
struct EmuFrameHooks {
    // Non-zero while the host runs its frames.
    int (*hostRunning)() = [] { return 0; };
    // Exactly one host frame (it calls EmuVBlankHandler when the interrupt gates are open).
    void (*runHostFrame)() = [] {};
    // The field's work at the end of a field frame, after the palette upload.
    void (*fieldFrameEnd)() = [] {};
    // The number of the field map shown (the colour maths leaves two maps alone).
    int (*fieldMapNumber)() = [] { return 0; };
    // The sound bridge's VBlank tick: the pitch warble and the music fade.
    void (*soundTick)() = [] {};
    // The VBlank handlers of the framework's menus (only in their screen modes).
    void (*menuVBlank)() = [] {};
};

// The renderer's fade state, driven by the palette pipeline (vblank.cpp).
struct EmuFadeHooks {
    // When the faded palette is all black: asks for a black frame and a black fade
    // colour and answers true.
    bool (*blackFrame)() = [] { return false; };
    // Ends a fade that covers the picture, if one does.
    void (*cancelCoveringFade)() = [] {};
    // The brightness register (INIDISP) of this frame.
    void (*brightness)(uint8_t inidisp) = [](uint8_t) {};
};

// What the data ports hand on (dma.cpp).
struct EmuPortHooks {
    // A transfer to the sprite port: converts the console sprite table at `source`.
    void (*convertSpriteTable)(uint32_t source, uint32_t count) = [](uint32_t, uint32_t) {};
    // The sound command posted in the work-RAM sound command block.
    void (*soundCommand)() = [] {};
};

// The text tables' neighbours (text_tables.cpp).
struct EmuTextHooks {
    // The language texts are read in (the settings' language).
    int (*language)() = [] { return 0; };
    // Sets up the message window once the tables are bound.
    void (*initMessageWindow)() = [] {};
};

// Screen services that folders below the bridges use (the renderer opens its own screens
// and places the event blow icon; the message window restarts the tap clock). The
// functions of the same names below call them. The bridges fill the two screen entries,
// the screens the overlay entries (RegisterScreens).
struct EmuUiHooks {
    int (*openScreen)(int id) = [](int) { return 0; };
    int (*closeScreen)(int handle) = [](int) { return 0; };
    void (*placeEventBlowIcon)(int x, int y) = [](int, int) {};
    int (*blowIconAnchor)() = [] { return 0; };
    void (*resetTapClock)() = [] {};
};

struct EmuUpperHooks {
    EmuResetHooks reset;
    EmuFrameHooks frame;
    EmuFadeHooks fade;
    EmuPortHooks port;
    EmuTextHooks text;
    EmuUiHooks ui;
};

// The hooks in use; filled at start-up, read by the core.
extern EmuUpperHooks EmuUpper;

extern "C" {
// Opens table row `id` under the root, no anchor, priority 0x800000; answers the handle.
int EmuOpenUiScreen(int id);
// 1 when the UI manager destroyed the screen (answered 0), else 0.
int EmuCloseUiScreen(int handle);
// Places the event blow icon beside the sprite at (x, y); nothing while it is closed.
void EmuPlaceEventBlowIcon(int x, int y);
// The sprite the event blow icon stands beside.
int EmuGetBlowIconAnchor();
// Forgets the time of the last touch, so that no short tap is detected from it.
void EmuResetTapClock();
}
