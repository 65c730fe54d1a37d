// Per-line floor tables and the scene routines of the ending, the cinematics and the
// opening that drive them, the opening's credit text and the final picture.
//
// The console drew its perspective floors by rewriting the mode-7 matrix, the rotation
// centre and a few other registers on every screen line (line DMA). Here the same per-line
// values become:
//   - the affine words of the scroll records of the line tables (PA, PB, PC, PD at record
//     bytes 0x18-0x1F, the origin X and Y at 0x20 and 0x24), written only when the record
//     size holds them (the ending and the opening use 40-byte records);
//   - the floor lines: one EmuFloorLine per screen line in arena storage, the per-line
//     affine tables that the scanline-layer renderer reads, in register units.
// Both hold the values of the handheld line, whose line k shows console line k + 32.
//
// An origin is that of its own line, as when the registers are rewritten between lines:
// X[k] = base X + PB x k and Y[k] = base Y + PD x k, the base being what the display
// conversion computes for the whole frame from the line's matrix, centre and scroll.
//
// Line DMA (the console's HDMA) is walked from the channel registers game code left in
// the internal-RAM mirrors (0x03007300 + 16 n): control (bit 6 indirect, bits 0-2 the
// transfer pattern), target register $21xx, table address, table bank and indirect bank.
// A table entry is a line-count byte (bit 7: write on every line, else once; 0 ends the
// table; 0x80 is 128 lines), then the data (direct) or a 16-bit data address (indirect).
// Tables and data are read through the memory map, so a damaged table ends at worst with
// wrong values, never outside memory; the walk stops after the console's 224 lines.
#pragma once

#include <cstdint>

#include "machine/floor_lines.h"
#include "machine/wram.h"

inline constexpr uint32_t kEmuConsoleLineCount = 224;
// First console line shown on handheld line 0.
inline constexpr uint32_t kEmuFirstShownConsoleLine = 32;

// Affine words inside a scroll record (register offset - 8).
inline constexpr uint32_t kEmuRecordPa = 0x18;
inline constexpr uint32_t kEmuRecordX = 0x20;
inline constexpr uint32_t kEmuRecordY = 0x24;



// The opening's credits: the strip slide of the emulated text layer and the pages.
inline constexpr uint32_t kEmuCreditTextVram = 0x0600C000;
inline constexpr uint32_t kEmuCreditTextBytes = 8192;
inline constexpr int kEmuCreditSlideFrames = 16;  // 16 pixels a frame over 256
inline constexpr int kEmuCreditHoldFrames = 160;
inline constexpr int kEmuCreditLinesPerPage = 4;

// The final picture.
// Room of the staging area: the LZSS decoder's ring starts 16 KB further on.
inline constexpr uint32_t kEmuFinalStagingBytes = 0x4000;
inline constexpr int kEmuFinalBlockCount = 2;
inline constexpr uint32_t kEmuFinalPackedCapacity = 0x8000;  // both packed blocks together
inline constexpr uint32_t kEmuFinalWaveFirstLine = 68;
inline constexpr uint32_t kEmuFinalWaveLines = 24;

// The state bytes of a scene routine family.
struct EmuSceneFloorState {
    // Ending: the line kind, written by the ending's scenes (0 and 16 the line-DMA form,
    // 1 the perspective form, 2 one matrix on every line; 16 adds the window and
    // display-control columns). Cinematics: the floor type (0 scroll lines, 1 floor).
    uint8_t state;
    // 2 after a set-up; while it is not 0 an update writes both buffers of the line
    // tables (the set-up filled both), then it counts down.
    uint8_t countdown;
    // Cinematics: the credit strips, 0 still, 1 sliding in, 2 sliding out.
    uint8_t subState;
    uint8_t step;     // frames of the current slide
    uint8_t horizon;  // ending: first console line of the floor (0: no sky; 224: all sky)
};

extern "C" {
extern EmuSceneFloorState EmuEndingFloor;
extern EmuSceneFloorState EmuDemoFloor;
}

// Program data that this code base does not carry; each registration copies what it
// needs and answers 1, or refuses malformed data with a message and answers 0, keeping
// what was registered before:
// - the credit pages: little-endian u16 words, groups of a line count (1 to 4) followed
//   by that many message ids; the groups are read up to the end of the data. Entries at
//   word 26 and word 30 of the table name label indexes instead of message ids. Nothing
//   registered: the credits end at once.
// - the final picture's LZSS-packed graphics: block 0 goes to VRAM 0x06000000, block 1 to
//   the object tiles at 0x06010000; each unpacks to at most 16 KB. Nothing registered:
//   the picture stays empty and the rest of the scene runs.
// null / 0 clears a registration (and answers 1).
int EmuSetCreditPageData(const uint8_t* words, uint32_t size);
int EmuSetFinalScreenData(int block, const uint8_t* packed, uint32_t size);

// The credit sequence back to its start (the opening's floor set-up calls it).
void EmuResetCreditsText();
