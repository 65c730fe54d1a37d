// The texture slot table: 237 numbered picture slots (0 to 236) in one static table.
//
// A slot holds one picture (or one block of raw data) read from a data file, its
// palette, a working copy of that palette that colour effects rewrite, and the GL
// textures made from it. Callers name a file and a load kind, load, and draw by slot
// number. Slot numbers by convention: 0 virtual pad, 1 ROM image, 2-3 battle
// backgrounds, 4-9 battle monsters, 10 second monster picture, 17 large monster
// picture, 18-145 character sheets (sheet n in slot 18 + n), 146-155 field map
// pictures, 159 mosaic, 160-193 ending, 194-236 battle overlays.
//
// Pixel blocks, working palettes and cell buffers are std::malloc'ed and freed with
// std::free. All palettes and pixels in memory are R, G, B, A bytes.
//
// Every operation checks its slot numbers: a number outside 0 to 236 does nothing (an
// answering operation answers as for a slot that could not be loaded), and
// GfxGetTextureSlot answers null for it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kTextureSlotCount = 237;

// Load kinds (TextureSlot::kind).
enum : uint16_t {
    kSlotKindBmp8 = 0,        // 8-bit BMP: palette, then index rows top row first
    kSlotKindRom = 1,         // the emulated ROM region itself
    kSlotKindTgaMapped = 2,   // 8-bit colour-mapped TGA, converted at load into kind 7
    kSlotKindTgaRgba = 3,     // 24- or 32-bit TGA as RGBA pixels
    kSlotKindFieldMap = 4,    // field map file
    kSlotKindRaw = 5,         // a file's bytes
    kSlotKindExpanded = 7,    // RGBA made from a paletted picture through the working palette
};

// Sizes of the field map file (kind 4).
inline constexpr uint32_t kFieldMapBaseSize = 279552;     // palette, 512 x 512 indices, 4096 colours
inline constexpr uint32_t kFieldMapExtraFixed = 804864;   // base + palette + two 512 x 512 pictures
inline constexpr uint32_t kFieldMapColourTable = 263168;  // block offset of the 4096 colours

struct TextureSlot {
    uint16_t number;          // the slot's own number
    uint16_t kind;            // load kind and pixel layout
    uint16_t width, height;   // picture size in pixels
    uint16_t paletteBytes;    // palette bytes at the start of the pixel block
    uint16_t extraLength;     // kind 4: cell-data length of the extra block
    uint32_t blockSize;       // bytes of the pixel block
    uint32_t markFlag;        // free word for callers; cleared on release
    uint8_t* pixels;          // the pixel block (kind 1: the emulated ROM region)
    uint8_t* allocation;      // the block to free; null when nothing is owned
    int32_t texture;          // GL texture drawn with; -1 when none
    int32_t bufferTexture[2]; // the two GL names of a double-buffered slot; -1 when none
    uint32_t bufferFlags;     // bit 0: current buffer; bit 1: swapped during this frame
    char fileName[64];        // data-file path, NUL-terminated (at most 63 characters)
    uint8_t* extra;           // kind 4: the extra block inside the pixel block, or null
    int16_t drawOffsetX, drawOffsetY;  // added to a sprite's position when drawn as a sprite
    int16_t sourceX, sourceY;          // top-left of the part a sprite shows
    int16_t drawWidth, drawHeight;     // size of that part
    uint8_t* workingPalette;  // 1024 bytes, 256 RGBA entries; null for kinds 1, 3, 4, 5
    uint8_t* cellBuffer;      // RGBA staging area of cellWidth x cellHeight pixels
    int16_t cellWidth, cellHeight;
    uint8_t depthTest;        // non-zero: quads of this slot are drawn with the depth test on
};

// The table itself (index = slot number).
extern TextureSlot g_textureSlots[kTextureSlotCount];

// The record of a slot, or null outside 0..236.
TextureSlot* GfxGetTextureSlot(int slot);

// Reads a whole data file (gzip names inflated). With `buffer` null a buffer of the
// file's length is std::malloc'ed; a given buffer must hold `capacity` bytes and a
// longer file is refused. Stores 0 into *outSize, reads, then stores the length.
// Answers the buffer, or null when the file cannot be opened or read (a buffer
// allocated here is then freed; *outSize is left untouched when the file cannot be
// opened).
uint8_t* GfxReadWholeFile(const char* path, uint8_t* buffer, uint32_t* outSize, size_t capacity = 0);

extern "C" {
// Zeroes every record, writes its number, texture and both buffer textures -1, clears
// the sheets' pending-upload bytes and sets the add textures of slots 4 to 10 to -1.
void GfxInitTextureSlots();

// Copies path (cut to 63 characters) into fileName and sets kind.
void GfxSetTextureSlotName(int slot, const char* path, int kind);
// 0 when fileName already equals path and the slot has pixels; else names it and
// answers 1. Callers load only on 1.
int GfxSetTextureSlotSource(int slot, const char* path, int kind);

// Releases the slot, then loads fileName by kind. Success shows as non-null pixels;
// a missing or damaged file leaves the slot released (GfxLastPictureError says why).
void GfxLoadTextureSlot(int slot);

// Convenience for start-up: names slot 1 "misc/rom.bin.gz" with kind 1 and loads it
// into the emulated ROM region. 1 when the image was read, 0 otherwise.
int GfxLoadRomImageSlot();

// Reads 256 palette entries from a BMP (path containing ".bmp"/".BMP", entries at 54)
// or a TGA (".tga"/".TGA", entries at 18) into `out` (1024 bytes RGBA), entry 0 made
// 0, 0, 0, 0. 1 on success or for a path with neither text (output untouched); 0 when
// the file cannot be read or is too short (output untouched).
int GfxLoadPaletteFile(uint8_t* out, const char* path);

// Kinds 0, 2, 7 with pixels: makes a new zero-filled RGBA texture of the picture size,
// stores its name in texture and refreshes the whole picture into it. A slot that
// already has a texture keeps that GL name (its storage is made anew), so repeated
// uploads never lose a name.
void GfxUploadTextureSlot(int slot);
// Replaces the cell buffer by a zeroed one of w x h RGBA pixels.
void GfxSetSlotCellSize(int slot, int w, int h);
// Kinds 0, 2, 7 with pixels: refreshes the rectangle of the current texture in cells.
// A non-positive w or h means "up to the edge".
void GfxRefreshTextureSlotRect(int slot, int x, int y, int w, int h);
// Writes the w x h rectangle at (x, y) as packed RGBA rows into the cell buffer (kind 7
// copies pixels, paletted kinds look indices up in the working palette). Nothing without
// a working palette or when the rectangle does not fit the picture and the cell buffer.
void GfxConvertSlotCell(int slot, int x, int y, int w, int h);
// Converts a paletted slot into kind 7 through its working palette (entry 255 cleared).
void GfxExpandSlotToRgba(int slot);

// Double buffering: flips a slot to its other buffer once per frame.
void GfxSwapSlotTexture(int slot);
// Clears bit 1 of bufferFlags in every slot (start of every drawn frame).
void GfxClearSlotSwapFlags();

void GfxCopyTextureSlot(int destination, int source);
void GfxCopySlotPalette(int destination, int source, int withBlockPalette);
void GfxCopySlotRect(int destination, int dx, int dy, int source, int sx, int sy, int w, int h, int withPalette);
void GfxFillSlotRect(int slot, int x, int y, int w, int h, int index);
void GfxCreateBlankSlot(int slot, int w, int h);

// Frees what the slot owns; fileName, kind, sizes, draw fields and bufferFlags stay.
void GfxReleaseTextureSlot(int slot);
void GfxReleaseAllTextureSlots();
// Releases the slot, then ends the battle code's monster dissolve for it.
void GfxReleaseMonsterImageSlot(int slot);

// The current field map number: work-RAM byte 0x02000083 high, 0x02000082 low.
uint16_t GfxGetMapId();

// The add texture of slots 4 to 10 (second texture of a two-pass mesh draw): a pointer
// to the GL name (-1 when none), or null for any other slot.
int32_t* GfxSlotAddTexture(int slot);
}
