// The classes under every field menu: `cBase` (VBlank task queue, palette buffers, the
// small state fields of the menus' state machines) and `cGradation` (the per-frame
// work, a per-scanline brightness gradation fed to the emulated HBlank DMA, palette and
// screen fades, bounded waits and a touch guard that swallows taps while a menu waits).
#pragma once

#include <cstdint>

#include "menus/interrupt.h"
#include "menus/vblank_tasks.h"

// The empty second base of every field menu.
class cBackButton {};

extern "C" {
// The screen priority the field menus derive theirs from.
extern uint32_t MenuFieldMenuPriority;
// Unless the flag is set, resets the host's menu request state.
void MenuResetUiState(int flag);
}

inline constexpr uint32_t kMenuPaletteBytes = 1024;  // 256 background then 256 sprite colours

class cBase : public cInterrupt {
public:
    cBase();
    ~cBase() override;
    cBase(const cBase&) = delete;
    cBase& operator=(const cBase&) = delete;

    // One sound tick; the queued tasks when a frame wait of this object is on.
    void OnVBlank() override;

    uint8_t setupDone = 0;
    uint8_t state = 0xFF;
    cInterrupt* previousInterrupt = nullptr;
    cTaskList tasks;
    // Arena storage (the BIOS copy and the palette task reach them by raw address).
    uint16_t* palette = nullptr;       // composed, 512 colours
    uint16_t* fadedPalette = nullptr;  // after a brightness step, 512 colours
    cDma32CpyTask paletteTask;
    cReg16SetTask regTask;
    uint16_t auxWord0 = 0;  // the touch menus: operand of the next request
    uint16_t auxWord1 = 0;  // the touch menus: step state (bit 15 leave, low byte next id)

protected:
    // The rest of this menu's arena slot, behind the two palettes.
    uint8_t* SlotTail() const { return slot_ + 2 * kMenuPaletteBytes; }

private:
    uint8_t* slot_ = nullptr;
};

class cGradation : public cBase {
public:
    // A request value of 0 also resets the host's menu request state.
    explicit cGradation(int requestValue = 1);
    // Unlinks the tasks and frees the gradation blocks; a DMA0 still reading this
    // menu's table is switched off (its storage goes back to the pool).
    ~cGradation() override;

    // Frame count, timers, play time, the DMA0 re-arm and, during a frame wait, the tasks.
    void OnVBlank() override;

    // A ramp from level 0 at the top line to 31 at line 159, levels worth n / 3; waits
    // one frame so the table is in place.
    void StartGradation();
    void SetGradationRamp(int firstLine, int lineCount);
    // Builds the back half and queues its copy to the front half for the next VBlank.
    void BuildGradation();
    void StopGradation();
    void RearmGradation();

    // Nine frames each: from black to `palette`, and from the palette on screen to black.
    void FadeInPalette();
    void FadeOutPalette();

    // The fade manager's fade (colour 0 black, 1 white), waited for at most 600 frames.
    void FadeInScreen(int colour, int frames);
    void FadeOutScreen(int colour, int frames);
    // Direction 0 fades the screen out to black, any other in from black; waited for.
    void FadeScreen(int direction, int steps);
    // Waits (at least one frame, at most 600) while a menu sound effect plays, with the
    // touch guard on; switches the guard off after when asked.
    void WaitSoundEffects(bool disableGuardAfter);

    // Where the menu's title text belongs (a screen and one of its instances); hiding it
    // forgets the place.
    void SetTitleText(int screen, const char* instance);
    void HideTitleText();

    void SetTouchGuard(int screen, const char* instance);
    void EnableTouchGuard();
    void DisableTouchGuard();
    void RemoveTouchGuard();

    void* optionTree = nullptr;  // for the derived menu
    uint16_t rowCursor = 0;      // for the derived menu
    uint16_t* gradationTable = nullptr;  // front half (DMA0 reads it), then back half
    uint16_t gradationOn = 0;
    uint16_t* lineLevel = nullptr;  // 256 lines
    uint16_t levelValue[128] = {};
    cDma32CpyTask gradationTask;
    int guardScreen = -1;
    char guardName[128] = {};
    int guardTap = -1;
    uint16_t frameCount = 0;
    int titleScreen = -1;
    char titleInstance[64] = {};

private:
    void WaitFadeFinished();
};
