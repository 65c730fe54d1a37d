// Scanline layers and perspective-floor lines.
#include "render/scanline_layers.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstring>

#include "machine/floor_lines.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "render/mosaic.h"
#include "render/obj_tile_images.h"
#include "render/quads.h"
#include "render/texture_slots.h"

namespace {

constexpr int kLines = static_cast<int>(kEmuLineCount);  // emulated lines
constexpr float kLayerDepth = 250.0f;

// The register copy: display control at 0, background controls from 8, scrolls from
// 0x10, the 24-byte block of the window table at 0x40 (a little past the 84 bytes
// taken from the I/O block).
constexpr int kRegisterBytes = 84;
constexpr int kWindowBlock = 0x40;
uint8_t g_registers[kWindowBlock + kEmuWindowRecordSize];

uint16_t Reg16(int offset) { return static_cast<uint16_t>(g_registers[offset] | g_registers[offset + 1] << 8); }

// This frame's line tables (the current buffers), null when absent.
struct LineTables {
    const uint8_t* scroll = nullptr;
    uint32_t scrollRecord = 0;
    const uint8_t* window = nullptr;
    const uint8_t* dispcnt = nullptr;
};

// The host bytes of a table when it lies whole inside one region.
const uint8_t* TableBytes(bool present, uint32_t address, uint32_t bytes) {
    if (!present) return nullptr;
    uint8_t* host = nullptr;
    return EmuSpan(address, &host) >= bytes ? host : nullptr;
}

LineTables CurrentTables() {
    const EmuLineTablesState& t = EmuLineTables;
    LineTables out;
    const uint32_t record = std::min<uint32_t>(t.recordSize, kEmuScrollRecordMax);
    out.scroll = record ? TableBytes(t.scrollPresent, t.scrollBuffer, record * kEmuLineCount) : nullptr;
    out.scrollRecord = record;
    out.window = TableBytes(t.windowPresent, t.windowBuffer, kEmuWindowRecordSize * kEmuLineCount);
    out.dispcnt = TableBytes(t.dispcntPresent, t.dispcntBuffer, 2 * kEmuLineCount);
    return out;
}

void ApplyLine(const LineTables& t, int k) {
    if (t.scroll) std::memcpy(g_registers + 8, t.scroll + size_t(k) * t.scrollRecord, t.scrollRecord);
    if (t.window) std::memcpy(g_registers + kWindowBlock, t.window + size_t(k) * kEmuWindowRecordSize, kEmuWindowRecordSize);
    if (t.dispcnt) std::memcpy(g_registers, t.dispcnt + size_t(k) * 2, 2);
}

// Whether line k starts a new run after line s: the priorities of backgrounds 2 and 3
// (record bytes 4 and 6, bits 0-1) or the display control differ.
bool Breaks(const LineTables& t, int s, int k) {
    if (t.scroll && t.scrollRecord > 6) {
        const uint8_t* a = t.scroll + size_t(s) * t.scrollRecord;
        const uint8_t* b = t.scroll + size_t(k) * t.scrollRecord;
        if (((a[4] ^ b[4]) & 3) != 0 || ((a[6] ^ b[6]) & 3) != 0) return true;
    }
    if (t.dispcnt && std::memcmp(t.dispcnt + size_t(s) * 2, t.dispcnt + size_t(k) * 2, 2) != 0) return true;
    return false;
}

// ---- floor lines -------------------------------------------------------------------------

FloorLine g_floorLines[kFloorLineCount];
int g_lowest = kFloorLineCount;
int g_highest = 0;
uint8_t g_floorEnabled = 0;

FloorPictureInfo CurrentFloor() {
    return {GfxGetMode7FloorTexture(), GfxGetMode7FloorWidth(), GfxGetMode7FloorHeight()};
}

void BuildFloorLines(const FloorPictureInfo* floor, int x0, int y0, int x1, int y1) {
    // The records hold 320 screen lines (160 emulated lines): keep the range inside.
    y0 = std::clamp(y0, 0, kFloorLineCount);
    y1 = std::clamp(y1, y0, kFloorLineCount);
    g_lowest = std::min(g_lowest, y0);
    g_highest = std::max(g_highest, y1);
    // No floor object, or one whose picture never loaded: nothing to sample.
    if (!floor || floor->width <= 0 || floor->height <= 0 || y0 == y1) return;

    const float W = static_cast<float>(floor->width), H = static_cast<float>(floor->height);
    const float span = static_cast<float>(x1 - x0);
    const EmuFloorLine* lines = EmuFloorLines();
    float yRun = 256.0f * static_cast<float>(y0);
    float yPrevious = yRun;
    for (int i = y0; i < y1; ++i) {
        const EmuFloorLine& l = lines[i / 2];
        const float X = static_cast<float>(l.x) * 2.0f / 256.0f;
        const float yTable = static_cast<float>(l.y) * 2.0f / 256.0f;
        const float A = l.pa / 256.0f, B = l.pb / 256.0f, C = l.pc / 256.0f, D = l.pd / 256.0f;
        if (yTable != yPrevious) yRun = yTable;
        yPrevious = yTable;
        FloorLine& r = g_floorLines[i];
        r.texture = floor->texture;
        r.valid = 1;
        r.top[0] = (static_cast<float>(x0) * A + X + static_cast<float>(i) * B) / W;
        r.top[1] = yRun / H;
        r.top[2] = (r.top[0] * W + span * A) / W;
        r.top[3] = (yRun + span * C) / H;
        std::memcpy(r.bottom, r.top, sizeof r.top);
        yRun += D;
    }
    // Seams: each line's bottom edge meets the next line's top edge; the last line of
    // the range continues the step of the line before it.
    for (int i = y0; i < y1; ++i) {
        FloorLine& r = g_floorLines[i];
        if (i != y1 - 1) {
            const FloorLine& n = g_floorLines[i + 1];
            if (n.texture == r.texture && r.top[0] * r.top[0] - n.top[0] * n.top[0] < 1.0f)
                std::memcpy(r.bottom, n.top, sizeof r.top);
        } else if (i > 0) {
            const FloorLine& p = g_floorLines[i - 1];
            if (p.texture == r.texture && r.top[0] * r.top[0] - p.top[0] * p.top[0] < 1.0f)
                for (int c = 0; c < 4; ++c) r.bottom[c] = 2.0f * r.top[c] - p.top[c];
        }
    }
}

// A character background of a run drawn from its slot.
void DrawSlotBackground(int slot, int y, int height, float u, float v) {
    GfxDrawSlotQuadRepeat(slot, 0.0f, static_cast<float>(y), 480.0f, static_cast<float>(height), u, v, 480.0f,
                          static_cast<float>(height), kLayerDepth);
}

void DrawCharacterBackgrounds(int s, int e, ScanlineBackgroundDrawer draw) {
    const uint16_t dispcnt = Reg16(0);
    // Five places by priority; a background whose place is taken takes the next one.
    int places[5] = {-1, -1, -1, -1, -1};
    for (int bg = 0; bg < 2; ++bg) {
        if ((dispcnt & (0x100 << bg)) == 0) continue;
        int place = Reg16(8 + 2 * bg) & 3;
        while (place < 5 && places[place] != -1) ++place;
        if (place < 5) places[place] = bg;
    }
    for (int bg : places) {
        if (bg < 0) continue;
        const int slot = GfxGetObjBlockTag((Reg16(8 + 2 * bg) >> 8) & 31);
        if (slot < 0) continue;
        const TextureSlot* t = GfxGetTextureSlot(slot);
        // A tag whose slot holds no picture draws nothing (its size would divide).
        if (!t || !t->pixels || t->width == 0 || t->height == 0) continue;
        const int u = (2 * (Reg16(0x10 + 4 * bg) & 0x1FF)) % t->width;
        const int v = (2 * (Reg16(0x12 + 4 * bg) & 0xFF)) % t->height;
        if (draw) draw(slot, 0, 2 * (e - s), static_cast<float>(u), static_cast<float>(v));
    }
}

}  // namespace

extern "C" {

void GfxSetMode7FloorEnabled(int on) { g_floorEnabled = on != 0 ? 1 : 0; }
int GfxIsMode7FloorEnabled() { return g_floorEnabled; }

void GfxDrawScanlineLayers() {
    const FloorPictureInfo floor = CurrentFloor();
    GfxRunScanlineLayers(GfxHasMode7Floor() ? &floor : nullptr, DrawSlotBackground);
}

void GfxBuildFloorLines(int /*layer*/, int x0, int y0, int x1, int y1) {
    const FloorPictureInfo floor = CurrentFloor();
    BuildFloorLines(GfxHasMode7Floor() ? &floor : nullptr, x0, y0, x1, y1);
}

void GfxDrawFloorLines() {
    glEnable(GL_TEXTURE_2D);
    const int last = std::min(g_highest, kFloorLineCount - 1);
    for (int i = g_lowest; i <= last; ++i) {
        const FloorLine& r = g_floorLines[i];
        if (!r.valid) continue;
        GfxDrawTexturedQuadUV(r.texture, 0, i, 480, 1, &r.top[0], &r.top[2], &r.bottom[0], &r.bottom[2],
                              static_cast<int>(kLayerDepth));
    }
}

}  // extern "C"

void GfxRunScanlineLayers(const FloorPictureInfo* floor, ScanlineBackgroundDrawer drawBackground) {
    std::memcpy(g_registers, EmuMemory::Io(), kRegisterBytes);
    // Forced blank: nothing drawn, nothing rebuilt; the floor keeps last frame's lines.
    if ((g_registers[0] & 0x80) != 0) return;

    const LineTables tables = CurrentTables();
    for (FloorLine& r : g_floorLines) {
        r.texture = 0;
        r.valid = 0;
    }
    g_lowest = kFloorLineCount;
    g_highest = 0;

    for (int s = 0; s < kLines;) {
        ApplyLine(tables, s);
        int e = s + 1;
        if (tables.scroll || tables.dispcnt)
            while (e < kLines && !Breaks(tables, s, e)) ++e;
        else
            e = kLines;

        DrawCharacterBackgrounds(s, e, drawBackground);
        const uint16_t dispcnt = Reg16(0);
        const int mode = dispcnt & 3;
        if ((mode == 1 || mode == 2) && (dispcnt & 0x400) != 0) BuildFloorLines(floor, 0, 2 * s, 480, 2 * e);
        if (mode == 2 && (dispcnt & 0x800) != 0) BuildFloorLines(floor, 0, 2 * s, 480, 2 * e);
        s = e;
    }
}

const FloorLine* GfxGetFloorLines() { return g_floorLines; }

void GfxGetFloorLineRange(int* lowest, int* highest) {
    if (lowest) *lowest = g_lowest;
    if (highest) *highest = g_highest;
}
