// The emulated picture of the framework menus.
//
// The key-driven menus (and the text layer of some touch menus) draw the way the handheld
// machine does: tiles and maps in emulated video memory, colours in palette memory,
// sprites in the sprite table, and the display registers of the I/O block saying what is
// shown. In menu mode the frame draw shows that picture beneath the UI screens: when
// what it reads changed, it is composed here on the CPU, 240 x 160 pixels, by the
// handheld's rules and uploaded into one texture; every drawn frame draws that texture
// as a 480 x 320 quad at the picture's depth.
//
// What the composer reads:
// - DISPCNT: the mode (0: four text backgrounds; 1: backgrounds 0 and 1; the affine and
//   bitmap layers of modes 1 to 5 are not drawn, no menu uses them), forced blank (bit
//   7), one-dimensional sprite mapping (bit 6), backgrounds 0-3 (bits 8-11), sprites
//   (bit 12), windows 0 and 1 and the sprite window (bits 13-15);
// - BG0CNT-BG3CNT: priority, character block, mosaic, 256 colours, screen block, size;
//   BGnHOFS/BGnVOFS; the sprite table with its tiles from video memory 0x10000 (read
//   modulo those 32 KB), regular and affine sprites, every shape and size, flips,
//   priorities against the backgrounds; a sprite's box covers the lines from its Y down
//   modulo 256;
// - WIN0H, WIN1H, WIN0V, WIN1V, WININ, WINOUT (window 0 in front of window 1; a first
//   edge past the second wraps around the screen); MOSAIC, its blocks on a grid fixed to
//   the screen for backgrounds and sprites alike; BLDCNT, BLDALPHA, BLDY: alpha blending,
//   brightness up and down, half-transparent sprites;
// - BLDY line by line where DMA0 is armed to write it at every HBlank, repeating: line i
//   takes entry i of the table DMA0 reads (the menus' gradation).
// Forced blank, or no background and no sprites switched on, draws nothing at all: the
// frame stays as the rest of the frame draw leaves it.
#pragma once

#include <cstdint>

inline constexpr int kEmuPictureWidth = 240;
inline constexpr int kEmuPictureHeight = 160;
inline constexpr int kEmuPictureBytes = kEmuPictureWidth * kEmuPictureHeight * 4;

// What one picture is composed from: host bytes laid out as the emulated regions.
struct EmuPictureSources {
    const uint8_t* io = nullptr;       // the I/O block from 0x04000000 (at least 0x56 bytes)
    const uint8_t* vram = nullptr;     // 96 KB of video memory
    const uint8_t* palette = nullptr;  // 1 KB: background colours 0-255, sprite colours 256-511
    const uint8_t* oam = nullptr;      // 1 KB: the sprite table
    // BLDY line by line (16-bit little-endian entries, entry i for line i), or null for
    // the register's own value on every line; lines from `lineBldyCount` on take the
    // register's value too.
    const uint8_t* lineBldy = nullptr;
    int lineBldyCount = 0;
};

// The table DMA0 writes into BLDY at every HBlank: when DMA0 is on, starts at HBlank,
// repeats, moves 16-bit units and has BLDY (0x04000054) as its destination, the host
// bytes of its source and, in *entries, how many whole entries the storage there holds
// (at most one a line). Null (and 0) otherwise, or when the source lies in no storage.
const uint8_t* GfxHBlankBldyTable(const uint8_t* io, int* entries);

// The emulated memories as the display reads them now, DMA0's BLDY table included.
EmuPictureSources GfxCurrentPictureSources();

// Composes the picture into `rgba` (kEmuPictureBytes: rows top first, R, G, B, A = 255,
// each 5-bit channel as c x 255 / 31). Answers 1; answers 0 and leaves `rgba` alone under
// forced blank or with no background and no sprites switched on.
int GfxComposeEmulatedPicture(const EmuPictureSources& sources, uint8_t* rgba);

// How many times the menu-mode pass has composed the picture and uploaded it into its
// texture since the program started.
struct EmuPictureDrawCounts {
    uint64_t composes = 0;
    uint64_t uploads = 0;
};
EmuPictureDrawCounts GfxEmulatedPictureDrawCounts();

extern "C" {
// The menu-mode pass of the frame draw: draws the current picture over the whole virtual
// screen at depth 250 with nearest filtering, in the scene state, every frame. It composes
// the picture again only when a byte the composer reads (the display's and DMA0's
// registers, video memory, palette memory, the sprite table, the line table of BLDY)
// differs from the ones the last picture was composed from, and uploads it only then or
// into a texture just made (a new context, a texture lost). Does nothing when the
// composer draws nothing or without a current OpenGL context.
void GfxDrawEmulatedPicture();
}
