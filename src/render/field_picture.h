// Field picture passes, layer depths, the backdrop and the tints laid over passes.
//
// The field picture is drawn as textured quads: background layer passes and sprite
// priorities in each map's own order, every pass at a depth of its own handed out per
// frame (top 250, 5 less for every new pass). Tints are drawn with an equal-depth test
// at a pass's depth, so they cover exactly the pixels whose visible layer is that pass.
#pragma once

#include <cstdint>

class cBlend;

// One depth request of a frame.
struct LayerDepthRecord {
    int32_t kind;   // -1 free, 0 background-layer pass, 1 sprite priority
    int32_t layer;  // 0..2, kind 0 only
    int32_t pass;   // kind 0: 0 low, 1 high priority pass; kind 1: the priority 0..3
    int32_t depth;
    int32_t drawn;  // vertex count the pass reported; 0 when it drew nothing
};

struct LayerDepthTable {
    static constexpr int kRecords = 10;
    int32_t top, bottom, step, next;
    LayerDepthRecord records[kRecords];
    int32_t cursor;
};

// The depth table of the current field frame.
const LayerDepthTable& GfxGetLayerDepthTable();

// The tints (cBlend objects with an on flag each).
struct FieldTint {
    cBlend* blend;
    bool on;
    int16_t delta[3];  // signed deltas red, green, blue (-255..255)
};
FieldTint& GfxScreenTint();
FieldTint& GfxFixedColourTint();
FieldTint& GfxLayerTint(int index);    // layer x 2 + pass, 0..7
FieldTint& GfxPaletteTint(int index);  // background palette 0..7
// The screen tint's deltas before its last change.
int16_t* GfxScreenTintPrevious();

// A recorder that tests put in place of the drawing of passes: each layer pass, sprite
// pass and tiled picture reports here (with its depth) instead of drawing. Null draws.
struct FieldPassSeam {
    void (*layer)(int layer, int pass, int onlyWhere, int notWhere, int z);
    void (*sprites)(int priority, int z);
    void (*tiledPicture)(int z);
    void (*depthTints)(int on);
};
extern FieldPassSeam* g_fieldPassSeam;

// The passes of the current map (step 7 of the field picture).
void GfxDrawFieldPasses();

// One command of the palette rings.
struct PaletteCommand {
    uint8_t type;  // 1..6
    union {
        uint8_t bytes[3];     // a, b, c
        uint32_t value;       // type 3
        uint16_t halves[2];   // type 4
    } param;
    uint8_t d, e;
    uint32_t source;  // address of the issuing event command, or 0
};

struct PaletteRing {
    static constexpr int kSize = 256;
    PaletteCommand commands[kSize];
    uint32_t write, read;
};
PaletteRing& GfxFieldPaletteQueue();
PaletteRing& GfxSlotPaletteQueue();
// Takes the oldest command; false when the ring is empty (zeroes both rings first on
// the first use).
bool GfxTakePaletteCommand(PaletteRing& ring, PaletteCommand& out);
// How many pushes were refused because their ring was full (a ring holds 255).
int GfxRefusedPaletteCommands();

extern "C" {
// The field branch of the frame draw. Answers 1 when the field picture was drawn, 0 when
// the field tile sheet is missing (then only the backdrop and the tints were drawn and
// nothing may follow in the field branch).
int GfxDrawFieldPicture();
// Draws the backdrop colour over the whole screen at depth z.
void GfxDrawBackdrop(int z);
// Drains the slot palette queue; 1 when it took at least one command.
int GfxRunSlotPaletteQueue();
// Draws the screen and fixed-colour tints at their layer depths (outside field mode).
void GfxDrawTintsAtLayerDepths();

void GfxResetLayerDepths(int top, int bottom);
int GfxLayerDepth(int layer, int pass);
int GfxSpriteDepth(int priority);
void GfxSetLayerDrawnCount(int layer, int pass, int count);
int GfxCollectActiveDepths(int* depths, uint32_t* depthFunctions, int which);
int GfxMapHasBackdrop();
void GfxSetDepthTintsEnabled(int on);
// The backdrop colour as 8-bit channels.
void GfxGetBackdropColor(int* red, int* green, int* blue);

void GfxDrawTintsAtDepth(int z, uint32_t depthFunction);
void GfxDrawLayerTint(int layer, int pass, int z, uint32_t depthFunction);
void GfxResetColorEffects();
// Standard state after a tint draw, with the given depth function.
void GfxRestoreStandardState(uint32_t depthFunction);

void GfxQueueFieldPaletteEffect(int a, int b, int c);
void GfxQueueFieldPaletteProgram(int a, int b, int c, int d, int e);
void GfxQueueFieldPaletteGrey(int a, int b, int c);
void GfxQueueFieldPaletteLoad(int a, int b);
void GfxQueueSheetPaletteEffect(int a, int b, int c);

// Thin OpenGL wrappers.
void GfxBindTexture(uint32_t target, uint32_t texture);
void GfxGenTextures(int count, uint32_t* textures);
void GfxDeleteTextures(int count, const uint32_t* textures);
void GfxTexImage2D(uint32_t target, int level, int internalFormat, int width, int height, int border,
                   uint32_t format, uint32_t type, const void* pixels);
void GfxTexSubImage2D(uint32_t target, int level, int x, int y, int width, int height, uint32_t format,
                      uint32_t type, const void* pixels);
// The paletted compressed upload: palette + indices expanded to RGBA (desktop GL has
// no paletted textures).
void GfxCompressedTexImage2D(uint32_t target, int level, uint32_t internalFormat, int width, int height,
                             int border, int size, const void* data);
}

extern "C" {
// The depth of background layer `layer`, pass `pass` in this field frame: the first
// request of a pair takes the next depth, later requests answer the same value.
int GfxLayerDepth(int layer, int pass);
}
