// What the machine core asks of the layers above it.
//
// The core runs the reset, the end of a frame, the VBlank work and the ports, but the
// work they hand on (a host frame, the sound bridge, the renderer's fades, the field,
// the framework's menus and screens) lives in folders above it, which the core does not
// include. It calls them through these tables instead; the program and the shared test
// set-up fill them at start-up (InstallMachineBridges, src/app/machine_bridges.h).
// An entry nobody filled names itself and ends the process when it is called.
#pragma once

#include <cstdint>

#include "common/hook.h"

// The routine the reset enters last: the game's top routine FldRunGame, set at start-up
// by InstallMachineBridges. Tests put a stand-in of their own here.
extern Hook<void()> EmuTopRoutine;

// The machine reset's steps beyond the CPU state and the display registers (EmuReset).
struct EmuResetHooks {
    // Step 4, after the text tables: the save staging state.
    Hook<void()> resetSaveStaging{"EmuResetHooks.resetSaveStaging"};
    // Steps 8-10, after the polygon window: the framework's own state, the interrupts,
    // the notice about repaired save data and the start logo.
    Hook<void()> startFramework{"EmuResetHooks.startFramework"};
    // Step 11, before the fresh stack and the game's top routine: field mode.
    Hook<void()> enterFieldMode{"EmuResetHooks.enterFieldMode"};
};

// The end of a game frame and the emulated VBlank work (vblank.cpp).
struct EmuFrameHooks {
    // Non-zero while the host runs its frames.
    Hook<int()> hostRunning{"EmuFrameHooks.hostRunning"};
    // Exactly one host frame (it calls EmuVBlankHandler when the interrupt gates are open).
    Hook<void()> runHostFrame{"EmuFrameHooks.runHostFrame"};
    // The field's work at the end of a field frame, after the palette upload.
    Hook<void()> fieldFrameEnd{"EmuFrameHooks.fieldFrameEnd"};
    // The number of the field map shown (the colour maths leaves two maps alone).
    Hook<int()> fieldMapNumber{"EmuFrameHooks.fieldMapNumber"};
    // The sound bridge's VBlank tick: the pitch warble and the music fade.
    Hook<void()> soundTick{"EmuFrameHooks.soundTick"};
    // The VBlank handlers of the framework's menus (only in their screen modes).
    Hook<void()> menuVBlank{"EmuFrameHooks.menuVBlank"};
};

// The renderer's fade state, driven by the palette pipeline (vblank.cpp).
struct EmuFadeHooks {
    // When the faded palette is all black: asks for a black frame and a black fade
    // colour and answers true.
    Hook<bool()> blackFrame{"EmuFadeHooks.blackFrame"};
    // Ends a fade that covers the picture, if one does.
    Hook<void()> cancelCoveringFade{"EmuFadeHooks.cancelCoveringFade"};
    // The brightness register (INIDISP) of this frame.
    Hook<void(uint8_t inidisp)> brightness{"EmuFadeHooks.brightness"};
};

// What the data ports hand on (dma.cpp).
struct EmuPortHooks {
    // A transfer to the sprite port: converts the console sprite table at `source`.
    Hook<void(uint32_t source, uint32_t count)> convertSpriteTable{"EmuPortHooks.convertSpriteTable"};
    // The sound command posted in the work-RAM sound command block.
    Hook<void()> soundCommand{"EmuPortHooks.soundCommand"};
};

// The text tables' neighbours (text_tables.cpp).
struct EmuTextHooks {
    // The language texts are read in (the settings' language).
    Hook<int()> language{"EmuTextHooks.language"};
    // Sets up the message window once the tables are bound.
    Hook<void()> initMessageWindow{"EmuTextHooks.initMessageWindow"};
};

// Screen services that folders below the bridges use (the renderer opens its own screens
// and places the event blow icon; the message window restarts the tap clock). The
// functions of the same names below call them. The bridges fill the two screen entries,
// the screens the overlay entries (RegisterScreens).
struct EmuUiHooks {
    Hook<int(int id)> openScreen{"EmuUiHooks.openScreen"};
    Hook<int(int handle)> closeScreen{"EmuUiHooks.closeScreen"};
    Hook<void(int x, int y)> placeEventBlowIcon{"EmuUiHooks.placeEventBlowIcon"};
    Hook<int()> blowIconAnchor{"EmuUiHooks.blowIconAnchor"};
    Hook<void()> resetTapClock{"EmuUiHooks.resetTapClock"};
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
