// Field picture passes, layer depths, backdrop, tints and the palette command rings.
#include "render/field_picture.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/blend.h"
#include "render/character_sheets.h"
#include "render/field_sprites.h"
#include "render/gl_palette.h"
#include "render/layer_pass.h"
#include "render/palette_effects.h"
#include "render/palette_queue.h"
#include "render/quads.h"
#include "render/screen_tint.h"
#include "render/texture_slots.h"
#include "wram/render.h"

// Draws the field picture one pass at a time, handing each layer and sprite pass a depth, and
// keeps the tints and palette command rings that go with it. GfxDrawFieldPicture drives a frame:
// it resets the depth table, drains the slot ring, refreshes textures, paints the backdrop, then
// lets GfxDrawFieldPasses pick a drawing order from the map number, the layer 2 effect and BG2
// priority. Depths are given out in the order they are first requested, so the reset must come
// before any pass. Tints are drawn later against those recorded depths. Palette effects are pushed
// as small commands and applied when their ring is read.
FieldPassSeam* g_fieldPassSeam = nullptr;

namespace {

constexpr int kFieldTileSheetSlot = 146;

// Starts in the state GfxResetLayerDepths(250, 200) would leave, so a depth can be requested
// before the first frame.
LayerDepthTable g_depths = {250, 200, 5, 250, {}, 0};

cBlend g_screenBlend, g_fixedBlend, g_layerBlends[8], g_paletteBlends[8];
FieldTint g_screenTint{&g_screenBlend, false, {}};
FieldTint g_fixedTint{&g_fixedBlend, false, {}};
FieldTint g_layerTints[8] = {
    {&g_layerBlends[0], false, {}}, {&g_layerBlends[1], false, {}}, {&g_layerBlends[2], false, {}},
    {&g_layerBlends[3], false, {}}, {&g_layerBlends[4], false, {}}, {&g_layerBlends[5], false, {}},
    {&g_layerBlends[6], false, {}}, {&g_layerBlends[7], false, {}}};
FieldTint g_paletteTints[8] = {
    {&g_paletteBlends[0], false, {}}, {&g_paletteBlends[1], false, {}}, {&g_paletteBlends[2], false, {}},
    {&g_paletteBlends[3], false, {}}, {&g_paletteBlends[4], false, {}}, {&g_paletteBlends[5], false, {}},
    {&g_paletteBlends[6], false, {}}, {&g_paletteBlends[7], false, {}}};
int16_t g_screenTintPrevious[3] = {};
bool g_depthTintsEnabled = true;

PaletteRing g_fieldRing, g_slotRing;
bool g_ringsCleared = false;
int g_refusedCommands = 0;

// Runs before every push and take, but wipes the rings only the first time. Anything written
// straight into a ring before that first push or take is lost.
void ClearRingsOnce() {
    if (g_ringsCleared) return;
    std::memset(&g_fieldRing, 0, sizeof g_fieldRing);
    std::memset(&g_slotRing, 0, sizeof g_slotRing);
    g_ringsCleared = true;
}

// Joins three bytes into a 24-bit address: low 0x34, mid 0x12 and high 0xC0 give 0xC01234. It is
// read while the command is being queued, so the command keeps the address of that moment.
uint32_t EventSource() {
    return wram::kEventAddressLow.Get() | (wram::kEventAddressMid.Get() << 8) |
           (uint32_t(wram::kEventAddressHigh.Get()) << 16);
}

// A ring holds at most 255 commands: a push into a full ring would make it read as empty
// and lose every pending command, so it is refused (and counted).
void Push(PaletteRing& ring, const PaletteCommand& command) {
    ClearRingsOnce();
    // One slot always stays free, because read equal to write means empty. With 256 slots, read 0
    // and write 255, next wraps to 0 and the push is refused.
    const uint32_t next = (ring.write + 1) % PaletteRing::kSize;
    if (next == ring.read) {
        // Only the first refusal is printed; later ones just raise the count that
        // GfxRefusedPaletteCommands returns.
        if (g_refusedCommands++ == 0)
            std::fprintf(stderr, "[warn] palette command ring full; command of type %d dropped\n", command.type);
        return;
    }
    ring.commands[ring.write] = command;
    ring.write = next;
}

// Arguments are cut to their low 8 bits, so -1 is stored as 255. GfxRunSlotPaletteQueue turns the
// first byte back into a signed value.
PaletteCommand Bytes3(int type, int a, int b, int c, int d, int e, uint32_t source) {
    PaletteCommand cmd{};
    cmd.type = static_cast<uint8_t>(type);
    cmd.param.bytes[0] = static_cast<uint8_t>(a);
    cmd.param.bytes[1] = static_cast<uint8_t>(b);
    cmd.param.bytes[2] = static_cast<uint8_t>(c);
    cmd.d = static_cast<uint8_t>(d);
    cmd.e = static_cast<uint8_t>(e);
    cmd.source = source;
    return cmd;
}

LayerDepthRecord* FindRecord(int kind, int layer, int pass) {
    for (int i = 0; i < g_depths.cursor; ++i) {
        LayerDepthRecord& r = g_depths.records[i];
        if (r.kind == kind && r.layer == layer && r.pass == pass) return &r;
    }
    return nullptr;
}

// Repeating a request returns the depth already recorded, so a pass keeps one depth until the next
// reset. A new request takes the next step down: after a reset to 250 and 200 the first gets 250,
// the second 245.
int TakeDepth(int kind, int layer, int pass) {
    if (LayerDepthRecord* r = FindRecord(kind, layer, pass)) return r->depth;
    // The table holds the ten requests a field frame can make; anything beyond that
    // goes to the bottom depth without a record.
    if (g_depths.cursor >= LayerDepthTable::kRecords) return g_depths.bottom;
    LayerDepthRecord& r = g_depths.records[g_depths.cursor++];
    // Sprite records always store layer 0 and keep their priority in the pass field, so lookups
    // for kind 1 must pass layer 0 too.
    r = {kind, kind == 0 ? layer : 0, pass, g_depths.next, 0};
    g_depths.next -= g_depths.step;
    return r.depth;
}

bool IsWorld3dMode(uint8_t mode) { return (mode >= 2 && mode <= 5) || mode == 11 || (mode >= 13 && mode <= 15); }

void DrawTint(const FieldTint& t, int z, uint32_t func) { t.blend->DrawAtDepth(static_cast<float>(z), func); }

// ---- the passes of the map table ------------------------------------------------------

void L(int layer, int pass) { GfxDrawBgLayer(layer, pass); }
void S(int priority) { GfxDrawSpritesAtPriority(priority); }
// The seam callback is optional and is told before the flag changes.
void DepthTints(int on) {
    if (g_fieldPassSeam && g_fieldPassSeam->depthTints) g_fieldPassSeam->depthTints(on);
    GfxSetDepthTintsEnabled(on);
}

bool MapIn(uint16_t map, std::initializer_list<uint16_t> list) {
    for (uint16_t m : list)
        if (m == map) return true;
    return false;
}

void DrawMap300() {
    S(3);
    L(1, 0);
    L(2, 0);
    L(0, 0);
    // Every character sheet drawn with its depth test on for the priority-2 sprites.
    uint8_t saved[128];
    // Covers slots 18 to 145, ending just before the field tile sheet in slot 146. The old flags
    // are put back right after S(2), so sprites of priority 1 and 0 draw with each sheet's own
    // setting.
    for (int i = 0; i < 128; ++i) {
        saved[i] = g_textureSlots[18 + i].depthTest;
        g_textureSlots[18 + i].depthTest = 1;
    }
    S(2);
    for (int i = 0; i < 128; ++i) g_textureSlots[18 + i].depthTest = saved[i];
    // One depth is taken for layer 1 pass 1 and passed to both draws, so layers 1 and 2 share it
    // here.
    const int z = GfxLayerDepth(1, 1);
    GfxDrawBgLayerAtDepth(1, 1, z);
    GfxDrawBgLayerAtDepth(2, 1, z);
    // Map 300 draws its masked layer-1 pass only while these two halfwords match.
    if (wram::kLayer2ScrollY.Get() == wram::kLayer0ScrollY.Get()) GfxDrawBgLayerMasked(1, 1, -1, 2);
    L(0, 1);
    S(1);
    S(0);
}

// The last row of the map table; `withBackSprites` false starts after its S(3).
void DrawOrdinary(int p, bool withBackSprites = true) {
    if (withBackSprites) S(3);
    L(1, 0);
    if (p == 3) L(2, 0);
    L(0, 0);
    if (p == 2) L(2, 0);
    S(2);
    L(1, 1);
    L(0, 1);
    S(1);
    if (p <= 1) L(2, 0);
    S(0);
}

}  // namespace

const LayerDepthTable& GfxGetLayerDepthTable() { return g_depths; }
FieldTint& GfxScreenTint() { return g_screenTint; }
FieldTint& GfxFixedColourTint() { return g_fixedTint; }
// The mask keeps the index within the eight entries; 8 wraps to 0.
FieldTint& GfxLayerTint(int index) { return g_layerTints[index & 7]; }
FieldTint& GfxPaletteTint(int index) { return g_paletteTints[index & 7]; }
int16_t* GfxScreenTintPrevious() { return g_screenTintPrevious; }
PaletteRing& GfxFieldPaletteQueue() { return g_fieldRing; }
PaletteRing& GfxSlotPaletteQueue() { return g_slotRing; }
int GfxRefusedPaletteCommands() { return g_refusedCommands; }

// Commands come out in the order they were pushed. On an empty ring it returns false and leaves
// out untouched.
bool GfxTakePaletteCommand(PaletteRing& ring, PaletteCommand& out) {
    ClearRingsOnce();
    if (ring.read == ring.write) return false;
    out = ring.commands[ring.read % PaletteRing::kSize];
    ring.read = (ring.read + 1) % PaletteRing::kSize;
    return true;
}

// The order of the tests matters. Map 398 wins over layer 2 effect 12, and that effect wins over
// every map tested below it, so a special row such as map 300 applies only while the effect is not
// 12.
void GfxDrawFieldPasses() {
    const uint16_t map = GfxGetMapId();
    const int p = wram::kBg2Control.Get() & 3;
    if (map == 398) {
        L(1, 0), L(0, 0), S(3), L(2, 0), S(2), S(1), L(1, 1), L(0, 1), S(0);
    } else if (wram::kLayer2Effect.Get() == 12) {
        L(2, 0), S(3), L(1, 0), L(0, 0), S(2), L(1, 1), L(0, 1), S(1), S(0);
    } else if (map == 114) {
        S(3), L(1, 0), L(0, 0), L(2, 0), S(2), L(1, 1), L(0, 1), S(1), S(0);
    } else if (map == 159) {
        S(3), L(1, 0), L(1, 1), L(2, 0), L(0, 0), S(2), L(0, 1), S(1), S(0);
    } else if (map == 300) {
        DrawMap300();
    } else if (map == 323 || map == 324) {
        S(3);
        // Layer 0 pass 0 is drawn in two masked goes with the last two arguments swapped, so
        // layers 2 and 1 can go between them.
        GfxDrawBgLayerMasked(0, 0, 2, -1);
        L(2, 0), L(1, 0);
        GfxDrawBgLayerMasked(0, 0, -1, 2);
        S(2), L(1, 1), L(0, 1), S(1), S(0);
    } else if (MapIn(map, {287, 293, 294, 295, 303, 334, 338, 339})) {
        S(3);
        GfxDrawTiledPicture();
        // S(3) has already been drawn beneath the tiled picture, so false stops it being drawn a
        // second time.
        DrawOrdinary(p, false);
    } else if (map == 410) {
        S(3), L(1, 0);
        if (p == 3) L(2, 0);
        // Depth tints are off only while layer 0 pass 0 draws; they must be switched on again,
        // since the flag outlives the frame.
        DepthTints(0);
        L(0, 0);
        DepthTints(1);
        if (p == 2) L(2, 0);
        S(2), L(1, 1), L(0, 1), S(1);
        // Layer 2 borrows the depth recorded for layer 0 pass 0 instead of asking for one of its
        // own.
        if (p <= 1) GfxDrawBgLayerAtDepth(2, 0, GfxLayerDepth(0, 0));
        S(0);
    } else if (map == 236) {
        L(1, 0), L(0, 0), S(2), L(1, 1), L(0, 1), S(1), S(0);
    } else {
        DrawOrdinary(p);
    }
}

extern "C" {

// Returns 1 after a full picture. Without pixels in the tile sheet slot it returns 0 after drawing
// only backdrop and tints; that path skips the reset, so the tints use whatever records the table
// already holds.
int GfxDrawFieldPicture() {
    const TextureSlot* sheet = GfxGetTextureSlot(kFieldTileSheetSlot);
    if (!sheet || !sheet->pixels) {
        GfxDrawBackdrop(255);
        GfxDrawTintsAtLayerDepths();
        return 0;
    }
    GfxResetLayerDepths(250, 200);
    GfxRunSlotPaletteQueue();
    GfxUploadVisibleSheetCells();
    GfxUpdateFieldBgTextures();
    if (GfxMapHasBackdrop()) GfxDrawBackdrop(255);
    GfxDrawFieldPasses();
    return 1;
}

void GfxResetLayerDepths(int top, int bottom) {
    g_depths.top = top;
    g_depths.bottom = bottom;
    // With 250 and 200 the step is 5, so ten requests get 250 down to 205 and 200 stays free for
    // the overflow. The division drops fractions: a span under 10 gives step 0 and every request
    // gets the top depth.
    g_depths.step = (top - bottom) / 10;
    g_depths.next = top;
    // Kind -1 matches neither layers (0) nor sprites (1).
    for (LayerDepthRecord& r : g_depths.records) r = {-1, 0, 0, 0, 0};
    g_depths.cursor = 0;
}

int GfxLayerDepth(int layer, int pass) { return TakeDepth(0, layer, pass); }
int GfxSpriteDepth(int priority) { return TakeDepth(1, 0, priority); }

// The count is kept only if the pass has already taken a depth; otherwise the call does nothing.
void GfxSetLayerDrawnCount(int layer, int pass, int count) {
    if (LayerDepthRecord* r = FindRecord(0, layer, pass)) r->drawn = count;
}

// Lists passes that took a depth and have a nonzero drawn count, in layer and pass order rather
// than depth order. Either array may be null; the return value still counts the entries. A
// non-null array needs room for kRecords entries.
int GfxCollectActiveDepths(int* depths, uint32_t* functions, int which) {
    int n = 0;
    auto add = [&](int kind, int layer, int pass) {
        const LayerDepthRecord* r = FindRecord(kind, layer, pass);
        if (!r || r->drawn == 0 || n >= LayerDepthTable::kRecords) return;
        if (depths) depths[n] = r->depth;
        if (functions) functions[n] = GL_EQUAL;
        ++n;
    };
    if (which & 1)
        for (int layer = 0; layer < 3; ++layer)
            for (int pass = 0; pass < 2; ++pass) add(0, layer, pass);
    if (which & 2)
        for (int priority = 0; priority < 3; ++priority) add(1, 0, priority);
    return n;
}

int GfxMapHasBackdrop() {
    switch (GfxGetMapId()) {
    case 217: case 236: case 254: case 255: case 256: case 258: case 260: case 261: case 268:
    case 345: case 346: case 347: case 348: case 349: case 350: case 410:
        return 0;
    default:
        return 1;
    }
}

// Gates GfxDrawTintsAtDepth only; GfxDrawLayerTint and GfxDrawTintsAtLayerDepths do not look at
// it.
void GfxSetDepthTintsEnabled(int on) { g_depthTintsEnabled = on != 0; }

void GfxGetBackdropColor(int* red, int* green, int* blue) {
    const uint16_t c = EmuMapRead16(BackdropColourAddress(BackdropColourOffset));
    // The colour holds five bits per channel with red lowest. Scaling by 255/31 maps 31 to 255 and
    // 16 to 131.
    if (red) *red = (c & 31) * 255 / 31;
    if (green) *green = ((c >> 5) & 31) * 255 / 31;
    if (blue) *blue = ((c >> 10) & 31) * 255 / 31;
}

void GfxDrawBackdrop(int z) {
    if (IsWorld3dMode(EmuScreenMode)) return;
    int r, g, b;
    GfxGetBackdropColor(&r, &g, &b);
    const uint16_t map = GfxGetMapId();
    if (map == 280 || map == 424) r = 8, g = 22, b = 15;
    glEnable(GL_DEPTH_TEST);
    // The rectangle must pass whatever the depth buffer holds, so that the GL_EQUAL tints below
    // can match the depth it leaves.
    glDepthFunc(GL_ALWAYS);
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    GfxDrawFlatRect(0, 0, 480, 320, z);
    // The current colour persists in OpenGL and would tint later draws, so it goes back to white.
    glColor4f(1, 1, 1, 1);
    GfxDrawTintsAtDepth(z, GL_EQUAL);
}

void GfxRestoreStandardState(uint32_t depthFunction) {
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    glDepthFunc(depthFunction);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.1f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_SCISSOR_TEST);
}

// When nothing is to be drawn it returns without touching GL state. Otherwise it leaves the depth
// function at GL_ALWAYS, unlike GfxDrawTintsAtLayerDepths, which leaves GL_LEQUAL.
void GfxDrawTintsAtDepth(int z, uint32_t func) {
    if (!(g_screenTint.on || g_fixedTint.on) || !g_depthTintsEnabled) return;
    if (g_screenTint.on) DrawTint(g_screenTint, z, func);
    if (g_fixedTint.on) DrawTint(g_fixedTint, z, func);
    GfxRestoreStandardState(GL_ALWAYS);
}

void GfxDrawLayerTint(int layer, int pass, int z, uint32_t func) {
    // Two entries per layer, one for each pass: layer 2 pass 1 uses entry 5.
    const FieldTint& t = g_layerTints[(layer * 2 + pass) & 7];
    if (!t.on) return;
    DrawTint(t, z, func);
    GfxRestoreStandardState(GL_ALWAYS);
}

void GfxDrawTintsAtLayerDepths() {
    if (!(g_screenTint.on || g_fixedTint.on)) return;
    int depths[LayerDepthTable::kRecords];
    uint32_t funcs[LayerDepthTable::kRecords];
    const int n = GfxCollectActiveDepths(depths, funcs, 1);
    for (int i = 0; i < n; ++i) {
        if (g_screenTint.on) DrawTint(g_screenTint, depths[i], funcs[i]);
        if (g_fixedTint.on) DrawTint(g_fixedTint, depths[i], funcs[i]);
    }
    GfxRestoreStandardState(GL_LEQUAL);
}

// Gives the difference per channel, so a delta of 12 after a previous 8 yields 4. The previous
// values are not updated here, and null outputs are skipped.
void GfxGetScreenTintChange(int16_t* red, int16_t* green, int16_t* blue) {
    int16_t* out[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        if (out[i]) *out[i] = static_cast<int16_t>(g_screenTint.delta[i] - g_screenTintPrevious[i]);
}

// Clears the screen, layer and palette tints. The fixed-colour tint and the previous screen values
// keep their state.
void GfxResetColorEffects() {
    g_screenTint.on = false;
    std::memset(g_screenTint.delta, 0, sizeof g_screenTint.delta);
    for (FieldTint* set : {g_layerTints, g_paletteTints})
        for (int i = 0; i < 8; ++i) {
            set[i].on = false;
            std::memset(set[i].delta, 0, sizeof set[i].delta);
        }
}

// Empties the ring and returns 1 if it took any command, even one whose type is neither 5 nor 6,
// which is dropped.
int GfxRunSlotPaletteQueue() {
    ClearRingsOnce();
    bool took = false;
    PaletteCommand cmd;
    while (GfxTakePaletteCommand(g_slotRing, cmd)) {
        took = true;
        const int a = static_cast<int8_t>(cmd.param.bytes[0]);
        if (cmd.type == 5)
            GfxApplySheetPaletteEffect(a, cmd.param.bytes[1], cmd.param.bytes[2]);
        else if (cmd.type == 6)
            GfxApplySheetPaletteRangeEffect(a, cmd.param.bytes[1], cmd.param.bytes[2], cmd.d, cmd.e);
    }
    return took ? 1 : 0;
}

void GfxQueueFieldPaletteEffect(int a, int b, int c) { Push(g_fieldRing, Bytes3(1, a, b, c, 4, 120, EventSource())); }
void GfxQueueFieldPaletteProgram(int a, int b, int c, int d, int e) {
    Push(g_fieldRing, Bytes3(2, a, b, c, d, e, EventSource()));
}
// The first argument is kept as 16 bits rather than split into bytes, and the source stays 0
// because no event address is recorded.
void GfxQueueFieldPaletteGrey(int a, int b, int c) {
    PaletteCommand cmd{};
    cmd.type = 3;
    cmd.param.value = static_cast<uint16_t>(a);
    cmd.d = static_cast<uint8_t>(b);
    cmd.e = static_cast<uint8_t>(c);
    Push(g_fieldRing, cmd);
}
void GfxQueueFieldPaletteLoad(int a, int b) {
    PaletteCommand cmd{};
    cmd.type = 4;
    cmd.param.halves[0] = static_cast<uint16_t>(a);
    cmd.param.halves[1] = static_cast<uint16_t>(b);
    Push(g_fieldRing, cmd);
}
void GfxQueueSheetPaletteEffect(int a, int b, int c) { Push(g_slotRing, Bytes3(5, a, b, c, 0, 0, EventSource())); }
void GfxQueueSheetPaletteRangeEffect(int a, int b, int c, int d, int e) {
    Push(g_slotRing, Bytes3(6, a, b, c, d, e, EventSource()));
}

void GfxBindTexture(uint32_t target, uint32_t texture) { glBindTexture(target, texture); }
void GfxGenTextures(int count, uint32_t* textures) { glGenTextures(count, textures); }
void GfxDeleteTextures(int count, const uint32_t* textures) { glDeleteTextures(count, textures); }
void GfxTexImage2D(uint32_t target, int level, int internalFormat, int width, int height, int border,
                   uint32_t format, uint32_t type, const void* pixels) {
    glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void GfxTexSubImage2D(uint32_t target, int level, int x, int y, int width, int height, uint32_t format,
                      uint32_t type, const void* pixels) {
    glTexSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void GfxCompressedTexImage2D(uint32_t target, int level, uint32_t, int width, int height, int, int size,
                             const void* data) {
    std::fputs("CompressedTexImage2D \n", stdout);
    // A size of zero or less must stop here, since a negative one would become huge when cast to
    // size_t. The internal format and border arguments are ignored, and the data is handled as an
    // 8-bit palette texture.
    if (size > 0) GfxUploadPalette8Texture(target, level, width, height, data, static_cast<size_t>(size));
}

}  // extern "C"
