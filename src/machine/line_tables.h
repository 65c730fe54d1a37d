// Per-line copies of the display registers and the polygon window.
//
// The console changed picture registers line by line; here, for each of the 160 screen
// lines, three tables hold a copy of a group of display registers, and the renderer
// applies them line by line:
//   scroll table           one record per line, covering the registers from 0x04000008
//                          (background controls, scrolls, the affine words of a longer
//                          record); record size = last register offset - 6 bytes
//   window table           24 bytes per line from 0x04000040 (window edges and controls,
//                          mosaic, blending)
//   display-control table  one DISPCNT halfword per line
// Each table is double-buffered: game code writes the current buffer of the frame, the
// end of frame swaps.
#pragma once

#include <cstdint>

inline constexpr uint32_t kEmuLineCount = 160;

inline constexpr uint32_t kEmuScrollTableA = 0x0203A000u;
inline constexpr uint32_t kEmuScrollTableB = 0x0203B900u;
inline constexpr uint32_t kEmuWindowTableA = 0x03005000u;
inline constexpr uint32_t kEmuWindowTableB = 0x03005F00u;
inline constexpr uint32_t kEmuDispcntTableA = 0x03006E00u;
inline constexpr uint32_t kEmuDispcntTableB = 0x03006F40u;

inline constexpr uint32_t kEmuScrollRecordMax = 40;  // room per line in a scroll buffer
inline constexpr uint32_t kEmuWindowRecordSize = 24;
// Accepted range of the last register offset: record sizes 0 to 40 bytes.
inline constexpr uint32_t kEmuLastRegisterOffsetMin = 6;
inline constexpr uint32_t kEmuLastRegisterOffsetMax = 46;

struct EmuLineTablesState {
    uint8_t lastRegisterOffset;  // n: the scroll record covers 0x04000008 .. 0x04000000 + n + 1
    uint16_t recordSize;         // n - 6
    uint8_t selector;            // bit 0: 0 buffers A, 1 buffers B
    uint32_t scrollBuffer;       // current buffers (the ones game code writes this frame)
    uint32_t windowBuffer;
    uint32_t dispcntBuffer;
    uint8_t scrollPresent;  // set by the screen-mode set-ups and native routines,
    uint8_t windowPresent;  // read by the renderer
    uint8_t dispcntPresent;
};

// The rotating polygon that one field effect draws into the window table.
struct EmuPolygonWindowState {
    uint16_t vertexCount;  // at most 4
    int16_t centreX;
    int16_t centreY;
    uint32_t vertices;  // address of vertexCount (x, y) pairs of i16
};

extern "C" {
extern EmuLineTablesState EmuLineTables;
extern EmuPolygonWindowState EmuPolygonWindow;
// Kind of the sliding window effect, 255 for none. Nothing in this system starts one, so it
// stays 255; the battle's line effects read it.
extern uint8_t EmuSlidingWindowKind;

void EmuInitLineTables();
void EmuSwapLineTables();
// Flips the selector twice, so that it ends where it was, and binds the current buffers
// (map loading, after the work of a loop that ends no frame).
void EmuRebindLineTables();
// Refuses (and keeps the current size) an n outside 6..46: the buffers hold records of
// at most 40 bytes. Answers 1 when taken, 0 when refused.
int EmuSetLineRecordSize(uint32_t n);
void EmuFillLineTables();
void EmuFillCurrentLineTables();
uint32_t EmuWriteLineColumn(uint32_t registerOffset, uint32_t runList);
uint32_t EmuWriteLineColumnScaled(uint32_t registerOffset, uint32_t runList);
void EmuSetLineDisplayControl(uint32_t split, uint32_t upper, uint32_t end, uint32_t lower);
void EmuResetPolygonWindow();
void EmuDrawPolygonWindow(uint32_t angle, int32_t scale, uint32_t size);
}

// trunc(256 x sin(2 pi i / 256)) for i = 0..319: a quarter turn more than one turn, so
// that the cosine of any 8-bit angle is entry angle + 64.
int16_t EmuSineTable(uint32_t index);
