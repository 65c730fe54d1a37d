// What the scene programs share inside the world map's code: the start of a scene and
// the calls of native services (the frame wait and the brightness step are the world
// map's own, worldmap_core.h).
#pragma once

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace wmscene {

inline constexpr uint32_t kDisplayControl = 0x03007100;
inline constexpr uint32_t kBgMode = 0x03007105;
inline constexpr uint32_t kBg2VScrollPort = 0x03007110;
inline constexpr uint32_t kWindowMask12 = 0x03007123;
inline constexpr uint32_t kWindowMask34 = 0x03007124;
inline constexpr uint32_t kColourWindow = 0x03007125;
inline constexpr uint32_t kMainLayers = 0x0300712C;
inline constexpr uint32_t kSubLayers = 0x0300712D;
inline constexpr uint32_t kMainWindowMask = 0x0300712E;
inline constexpr uint32_t kSubWindowMask = 0x0300712F;
inline constexpr uint32_t kColourMathsControl = 0x03007130;
inline constexpr uint32_t kColourMathsLayers = 0x03007131;
inline constexpr uint32_t kFixedColour = 0x03007132;
inline constexpr uint32_t kInterruptEnable = 0x03007200;
inline constexpr uint32_t kHorizontalTimer = 0x03007207;
inline constexpr uint32_t kVerticalTimer = 0x03007209;
inline constexpr uint32_t kHdmaEnable = 0x0300720C;
inline constexpr uint32_t kInterruptStatus1 = 0x03007210;
inline constexpr uint32_t kInterruptStatus2 = 0x03007212;

// A native service with A, the zero source and the flags kept around it.
template <typename F>
inline void Native(F&& fn) {
    const uint16_t a = EmuGetA();
    emu::CallNative(fn);
    EmuSetA(a);
}

inline uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

// Display control 0x8F, interrupts off, HDMA off, joypad read off.
void StartScene();
// The interrupt status reads after a set-up (no effect here), then the interrupt enable.
void EnableInterrupts(uint32_t value);
// The sound command (0x18, effect, 0x80) on the ports and in the game's copy, processed.
void PlaySoundEffect(uint32_t effect);
// Both window tables filled with a 16-bit word.
void FillWindowTables(uint32_t word);
// A line message once per process for each distinct text.
void LogOnce(bool& said, const char* text);

}  // namespace wmscene
