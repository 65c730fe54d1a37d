// The display-register shadow and its conversion from the console's picture registers.
//
// The game programs the console's picture registers (the $21xx mirrors in internal RAM);
// the renderer works from the handheld's display registers at 0x04000000. The shadow is
// a host copy of those registers (0x04000000-0x04000055), rebuilt by the conversion and by
// native routines and copied into the I/O region at each emulated VBlank.
//
// The shadow lives in the arena so that block services can copy it by raw host address.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEmuDisplayShadowSize = 86;

// Register offsets inside the shadow (as in the handheld's I/O block).
inline constexpr uint32_t kShadowDispcnt = 0x00;
inline constexpr uint32_t kShadowBg0Cnt = 0x08;
inline constexpr uint32_t kShadowBg1Cnt = 0x0A;
inline constexpr uint32_t kShadowBg2Cnt = 0x0C;
inline constexpr uint32_t kShadowBg3Cnt = 0x0E;
inline constexpr uint32_t kShadowScroll = 0x10;  // 8 halfwords: H and V of backgrounds 0-3
inline constexpr uint32_t kShadowBg2Pa = 0x20;
inline constexpr uint32_t kShadowBg2Pb = 0x22;
inline constexpr uint32_t kShadowBg2Pc = 0x24;
inline constexpr uint32_t kShadowBg2Pd = 0x26;
inline constexpr uint32_t kShadowBg2X = 0x28;  // 32-bit
inline constexpr uint32_t kShadowBg2Y = 0x2C;  // 32-bit
inline constexpr uint32_t kShadowWin0H = 0x40;
inline constexpr uint32_t kShadowWin1H = 0x42;
inline constexpr uint32_t kShadowWin0V = 0x44;
inline constexpr uint32_t kShadowWin1V = 0x46;
inline constexpr uint32_t kShadowWinIn = 0x48;
inline constexpr uint32_t kShadowWinOut = 0x4A;
inline constexpr uint32_t kShadowMosaic = 0x4C;
inline constexpr uint32_t kShadowBldCnt = 0x50;
inline constexpr uint32_t kShadowBldAlpha = 0x52;

// `EmuDisplayShadow`: accessors of the 86 bytes. Offsets past the shadow read 0 and
// writes there are dropped, so that no caller can reach the storage behind it.
namespace EmuDisplayShadow {
uint32_t Address();  // raw host address of byte 0
uint8_t* Host();     // host pointer of byte 0
uint16_t Read16(uint32_t offset);
uint32_t Read32(uint32_t offset);
void Write16(uint32_t offset, uint32_t value);
void Write32(uint32_t offset, uint32_t value);
void Clear();
}  // namespace EmuDisplayShadow

// Picture-register values that the scene code keeps on the host side: the scroll words of
// the four backgrounds, the affine factors and the affine centre.
struct EmuPpuRegistersState {
    uint16_t scroll[8];  // H0, V0, H1, V1, H2, V2, H3, V3
    int16_t pa, pb, pc, pd;  // 256, 0, 0, 256 after reset
    int16_t centreX;         // E
    int16_t centreY;         // F
};

// Per-mode display defaults that the screen-mode set-ups leave for the conversion.
struct EmuDisplayDefaultsState {
    uint8_t bgPriority[4];     // handheld backgrounds 0-3
    uint8_t mode7Backdrop;     // the scene code forces BG0CNT 0x0F04 in some modes
    uint8_t dispcntExtraBits;  // ORed into the enable byte of DISPCNT
};

extern "C" {
extern EmuPpuRegistersState EmuPpuRegisters;
extern EmuDisplayDefaultsState EmuDisplayDefaults;
// Fixed-colour state left by the end of frame: 1 when the fixed colour was applied to the
// palette this frame, and the colour-maths register remembered when it was not.
extern uint8_t EmuFixedColorApplied;
extern uint8_t EmuRememberedCgadsub;
// Selects the sprite sizes and the priority remap of the sprite-table conversion; the
// machine reset sets 0.
extern uint32_t EmuObjSizeSelect;
// A copy of a 512-byte work-RAM area kept across an effect routine; zeroed when the
// blend manager is created.
extern uint8_t PaletteSave[512];

// Builds the shadow from the console registers and the port state above.
void EmuConvertPpuRegisters();
}
