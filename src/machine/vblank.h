// The end of a game frame and the emulated VBlank work.
//
// Game code ends each of its frames with EmuEndFrame: the frame's colour work
// (brightness or white fade, and in the field the fixed-colour maths) goes into the
// faded palette buffer, exactly one host frame runs, and once that frame has done the
// emulated VBlank work the palette goes to palette RAM and the line tables swap.
//
// The host frame runs the VBlank work (EmuVBlankHandler) only while the emulated
// interrupt gates are open: IME non-zero, IE bit 0 and DISPSTAT bit 3 set. The work
// counts the frame, ticks the sound bridge and, once per game frame, converts the key
// register and copies the display-register shadow into the I/O registers.
//
// Palette pipeline in work RAM (BGR555, 2 bytes a colour):
//   0x02021D00  the port's background palettes 0-7, unfaded (256 bytes)
//   0x02021E00  the game's colours, unfaded (832 bytes)
//   0x02022100  the port's palettes after fade and colour maths
//   0x02022200  the game's colours after the brightness fade
// 832 bytes reach palette RAM once per frame.
#pragma once

#include <cstdint>

// Emulated interrupt registers in the I/O region.
inline constexpr uint32_t kEmuDispstat = 0x04000004u;  // bit 3 VBlank IRQ, bits 8-15 VCount
inline constexpr uint32_t kEmuIe = 0x04000200u;        // bit 0 VBlank, 1 HBlank, 2 VCount
inline constexpr uint32_t kEmuIme = 0x04000208u;
inline constexpr uint32_t kEmuTimer3Control = 0x0400010Eu;
inline constexpr uint32_t kEmuKeyInput = 0x04000130u;  // active low

// Palette pipeline.
inline constexpr uint32_t kEmuPortPalettes = 0x02021D00u;
inline constexpr uint32_t kEmuGameColours = 0x02021E00u;  // also the palette DMA target
inline constexpr uint32_t kEmuFadedPortPalettes = 0x02022100u;
inline constexpr uint32_t kEmuFadedGameColours = 0x02022200u;
inline constexpr uint32_t kEmuFadedOffset = 0x400u;
inline constexpr uint32_t kEmuPaletteUploadBytes = 832;

// Key state of the handheld's key bits (0 A, 1 B, 2 Select, 3 Start, 4 Right, 5 Left,
// 6 Up, 7 Down, 8 R, 9 L), active high. Native menus and battle routines read it.
struct EmuKeyStateRecord {
    uint16_t held;
    uint16_t newOrRepeated;
    uint16_t repeatMask;     // 0x00F0 after reset: the four directions
    uint16_t lastRepeating;  // the repeating set being counted
    int16_t repeatCounter;
};

extern "C" {
// Bit 0 set: this frame's emulated VBlank has been done.
extern uint16_t EmuFrameSync;
// Emulated VBlanks since start: the game's frame clock.
extern uint32_t EmuFrameCounter;
// While set, the VBlank work also fills the emulated joypad register.
extern uint8_t EmuJoypadAutoRead;
extern EmuKeyStateRecord EmuKeyState;
// Low byte non-zero: white fade on; high byte: white level.
extern uint16_t EmuFadeControl;

// End of a game frame; nothing while the host is not running. The argument (some game
// code passes 5) is not read.
void EmuEndFrame(int unused = 0);
// Called first by every EmuEndFrame while set (null in the program); when it answers
// non-zero it takes the frame's place and no host frame runs. Tests run game loops
// without a host through it, and leave a loop that never returns by throwing from it.
extern int (*EmuEndFrameHook)();
// The same without the running test and without the line-table swap (native battle code);
// it consults EmuEndFrameHook as EmuEndFrame does.
void EmuEndFrameNoSwap();
// Clears the frame-sync bit and runs one host frame. When the interrupt gates are shut
// the host frame does no VBlank work; the wait then ends with that frame instead of
// spinning forever.
void EmuWaitVBlank();
// The emulated VBlank work (called by the host frame).
void EmuVBlankHandler();
// 1 while IME is non-zero and IE bit 0 and DISPSTAT bit 3 are set.
int EmuVBlankGatesOpen();
// The interrupt registers to their running values (machine reset).
void EmuInstallInterrupts();
// With IME held at 0: IE |= mask (on) or IE &= ~mask (off); answers the old IE.
uint32_t EmuEnableInterrupts(uint32_t mask, uint32_t on);

void EmuUpdateKeys();
void EmuSetKeyRepeatMask(uint32_t mask);
void EmuEnableJoypadRead();
void EmuDisableJoypadRead();

void EmuSetWhiteFade(uint32_t on, uint32_t level);
// White fade off, affine factors 256, 0, 0, 256, display shadow cleared (machine reset).
void EmuResetDisplayState();
void EmuApplyBrightness();
void EmuApplyWhiteFade(uint32_t level);
void EmuApplyFixedColor(uint32_t value, uint32_t subtract);
void EmuUploadPalette();
// Scales bytes / 32 blocks of 16 colours by level / 15 (level 0 fills with 0).
void EmuFadePalette(uint32_t source, uint32_t destination, uint32_t level, uint32_t bytes);
// Moves bytes / 32 blocks of 16 non-black colours toward white by (15 - level) / 16.
void EmuLightenPalette(uint32_t source, uint32_t destination, uint32_t level, uint32_t bytes);
}

// Frames whose VBlank wait ended without the VBlank work (interrupt gates shut).
uint64_t EmuMissedVBlankCount();
void EmuResetMissedVBlankCount();
