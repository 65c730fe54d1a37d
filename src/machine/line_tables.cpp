/*
 * Fills the per-line register tables and computes a rotated polygon's edges into one of them. One
 * shared state, EmuLineTables, holds the record size, the selector and the addresses of the
 * current buffers, and the writers here take their target and stride from it. Bind therefore has
 * to follow a selector change, and the record size has to be settled before lines are written. The
 * usual path is to fill from the display shadow, overwrite single columns or edges, then swap.
 * Writers refuse input that would not fit a record.
 */
#include "machine/line_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

extern "C" {
// The same values EmuInitLineTables sets, with the A buffers bound, so the tables are usable
// before that call.
EmuLineTablesState EmuLineTables = {30, 24, 0, kEmuScrollTableA, kEmuWindowTableA, kEmuDispcntTableA, 0, 0, 0};
EmuPolygonWindowState EmuPolygonWindow = {};
uint8_t EmuSlidingWindowKind = 255;
}

namespace {

constexpr uint32_t kDefaultLastRegisterOffset = 30;
constexpr uint32_t kScrollFirstRegister = 0x08;
constexpr uint32_t kWindowFirstRegister = 0x40;

// The A and B buffers of a table are adjacent, so these distances prove that a full A buffer ends
// where B begins, for example 160 lines x 40 bytes = 0x1900 for the scroll table.
static_assert(kEmuScrollTableB - kEmuScrollTableA == kEmuLineCount * kEmuScrollRecordMax);
static_assert(kEmuWindowTableB - kEmuWindowTableA == kEmuLineCount * kEmuWindowRecordSize);
static_assert(kEmuDispcntTableB - kEmuDispcntTableA == kEmuLineCount * 2);
static_assert(kEmuLastRegisterOffsetMax - kEmuLastRegisterOffsetMin == kEmuScrollRecordMax);

// ---- the default polygon -------------------------------------------------------------

constexpr int16_t kDefaultVertices[4][2] = {{128, -128}, {-128, -128}, {-128, 128}, {128, 128}};
constexpr uint32_t kMaxVertices = 4;

// 0 means not allocated yet. The arena never frees, so the address is kept and reused instead of
// allocating on each reset.
uint32_t g_defaultVertices = 0;  // raw host address of the default vertex table

uint32_t DefaultVertexStorage() {
    if (g_defaultVertices == 0) g_defaultVertices = EmuArenaAlloc(sizeof kDefaultVertices, 16);
    return g_defaultVertices;
}

// Runs during static initialisation, which works because the arena is mapped by an
// earlier-priority constructor. It gives EmuPolygonWindow a valid vertex table before any caller
// draws.
[[maybe_unused]] const bool g_polygonReady = [] {
    DefaultVertexStorage();
    EmuResetPolygonWindow();
    return true;
}();

// ---- sine table -----------------------------------------------------------------------

struct SineTable {
    // 16-bit entries are needed because the peak, entry 64, is 256.
    int16_t value[320];
    SineTable() {
        for (int i = 0; i < 320; ++i)
            value[i] = static_cast<int16_t>(std::trunc(256.0 * std::sin(2.0 * std::numbers::pi * i / 256.0)));
    }
};
const SineTable g_sine;

// ---- buffers ----------------------------------------------------------------------------

void Bind() {
    // Only bit 0 selects. All three addresses change together, so the tables never point at
    // different sides.
    const bool b = (EmuLineTables.selector & 1) != 0;
    EmuLineTables.scrollBuffer = b ? kEmuScrollTableB : kEmuScrollTableA;
    EmuLineTables.windowBuffer = b ? kEmuWindowTableB : kEmuWindowTableA;
    EmuLineTables.dispcntBuffer = b ? kEmuDispcntTableB : kEmuDispcntTableA;
}

// Host pointer of a buffer (the buffers are fixed places inside work or internal RAM).
uint8_t* Buffer(uint32_t address) { return EmuResolveMapped(address); }

// Copies the shadow into every line of one buffer of each table.
void FillBuffers(uint32_t scroll, uint32_t window, uint32_t dispcnt) {
    const uint8_t* shadow = EmuDisplayShadow::Host();
    const uint16_t control = EmuDisplayShadow::Read16(kShadowDispcnt);
    // The scroll record is at most 40 bytes from offset 8, well inside the shadow; the
    // window record runs 2 bytes past the 86 held (the blend brightness register), which
    // are written as 0.
    const uint32_t recordSize = std::min<uint32_t>(EmuLineTables.recordSize, kEmuScrollRecordMax);
    // Zeroed first, because the shadow supplies only 22 of the 24 bytes.
    uint8_t windowRecord[kEmuWindowRecordSize] = {};
    std::memcpy(windowRecord, shadow + kWindowFirstRegister, kEmuDisplayShadowSize - kWindowFirstRegister);
    uint8_t* s = Buffer(scroll);
    uint8_t* w = Buffer(window);
    uint8_t* d = Buffer(dispcnt);
    for (uint32_t line = 0; line < kEmuLineCount; ++line) {
        std::memcpy(s + line * recordSize, shadow + kScrollFirstRegister, recordSize);
        std::memcpy(w + line * kEmuWindowRecordSize, windowRecord, kEmuWindowRecordSize);
        // Low byte first, the order in which EmuMapRead16 reads a halfword back.
        d[2 * line] = static_cast<uint8_t>(control);
        d[2 * line + 1] = static_cast<uint8_t>(control >> 8);
    }
}

// Emulated address of a register column in line 0 of the current buffers, and the
// distance between lines; false for an offset that names no column of either table.
bool LocateColumn(uint32_t registerOffset, uint32_t* address, uint32_t* stride) {
    // Offsets between the end of the scroll record and 0x40 belong to no table. With n = 30,
    // offset 0x10 is scroll column 8, 0x20 is refused and 0x42 is window column 2.
    const uint32_t n = EmuLineTables.lastRegisterOffset;
    if (EmuLineTables.recordSize > kEmuScrollRecordMax) return false;
    if (registerOffset >= kScrollFirstRegister && registerOffset <= n) {
        // An odd offset is rounded down to the halfword that contains it.
        const uint32_t at = (registerOffset - kScrollFirstRegister) & ~1u;
        if (at + 2 > EmuLineTables.recordSize) return false;
        *address = EmuLineTables.scrollBuffer + at;
        *stride = EmuLineTables.recordSize;
        return true;
    }
    if (registerOffset >= kWindowFirstRegister && registerOffset > n) {
        // The last window column starts at byte 22, register offset 0x56; anything beyond would
        // spill into the next line's record.
        const uint32_t at = (registerOffset - kWindowFirstRegister) & ~1u;
        if (at + 2 > kEmuWindowRecordSize) return false;
        *address = EmuLineTables.windowBuffer + at;
        *stride = kEmuWindowRecordSize;
        return true;
    }
    return false;
}

uint32_t WriteColumn(uint32_t registerOffset, uint32_t runList, bool scaled) {
    uint32_t column = 0, stride = 0;
    if (!LocateColumn(registerOffset, &column, &stride)) {
        std::fprintf(stderr, "[emu] line column at register offset 0x%X refused: no table holds it\n", registerOffset);
        return runList;
    }
    // 1 to 16, so full brightness 15 leaves a value as it is, while brightness 7 turns 100 into (8
    // x 100) >> 4 = 50.
    const uint32_t brightness = (ppu::kInidisp.Get() & 15) + 1;
    uint32_t pos = runList;
    uint16_t remaining = 0;
    uint16_t value = 0;
    for (uint32_t line = 0; line < kEmuLineCount; ++line) {
        if (remaining == 0) {
            remaining = EmuMapRead16(pos);
            value = EmuMapRead16(pos + 2);
            pos += 4;
            if (scaled) value = static_cast<uint16_t>((brightness * value) >> 4);
        }
        EmuMapWrite16(column + line * stride, value);
        // A count of 0 wraps to 65535 here, so such a run covers all the remaining lines.
        --remaining;
    }
    return pos;
}

// ---- polygon edges ----------------------------------------------------------------------

// Stores the x of an edge, clamped to 0..240, in byte `edge` of the window record of every
// screen line the edge crosses.
void DrawEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t edge) {
    // Also keeps the slope below from dividing by zero.
    if (y0 == y1) return;  // horizontal
    const int64_t top = std::max<int64_t>(0, std::min(y0, y1));
    const int64_t bottom = std::min<int64_t>(kEmuLineCount - 1, std::max(y0, y1));
    if (top > bottom) return;  // crosses no screen line
    const double slope = static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
    for (int64_t y = top; y <= bottom; ++y) {
        const double x = std::floor(static_cast<double>(x0) + static_cast<double>(y - y0) * slope + 0.5);
        const uint32_t clamped = static_cast<uint32_t>(std::clamp(x, 0.0, 240.0));
        EmuMapWrite8(EmuLineTables.windowBuffer + static_cast<uint32_t>(y) * kEmuWindowRecordSize + edge, clamped);
    }
}

// The signed high half of a wrapped product; negative values round down, so 0xFFFFFFFF gives -1.
int32_t Shift16(uint32_t product) { return static_cast<int32_t>(product) >> 16; }

}  // namespace

int16_t EmuSineTable(uint32_t index) { return index < 320 ? g_sine.value[index] : 0; }

// Leaves the selector and the buffer contents alone: the side in use stays in use, and its lines
// still need a fill.
void EmuInitLineTables() {
    EmuLineTables.scrollPresent = 0;
    EmuLineTables.windowPresent = 0;
    EmuLineTables.dispcntPresent = 0;
    EmuLineTables.lastRegisterOffset = kDefaultLastRegisterOffset;
    EmuLineTables.recordSize = kDefaultLastRegisterOffset - 6;
    Bind();
}

// Contents are not copied across, so the new current buffers still hold what was last written to
// them.
void EmuSwapLineTables() {
    EmuLineTables.selector = (EmuLineTables.selector ^ 1) & 1;
    Bind();
}

void EmuRebindLineTables() {
    EmuLineTables.selector = (EmuLineTables.selector ^ 1) & 1;
    EmuLineTables.selector = (EmuLineTables.selector ^ 1) & 1;
    Bind();
}

// Only the low byte of n counts. Lines already written are not moved, so after a size change the
// scroll buffers need refilling to match the new stride.
int EmuSetLineRecordSize(uint32_t n) {
    n &= 0xFF;
    if (n < kEmuLastRegisterOffsetMin || n > kEmuLastRegisterOffsetMax) {
        std::fprintf(stderr, "[emu] line record size refused: last register offset %u gives %d bytes (0 to %u held)\n", n,
                     static_cast<int>(n) - 6, kEmuScrollRecordMax);
        return 0;
    }
    EmuLineTables.lastRegisterOffset = static_cast<uint8_t>(n);
    EmuLineTables.recordSize = static_cast<uint16_t>(n - 6);
    return 1;
}

// Fills both sides, so a swap afterwards does not bring up older lines.
void EmuFillLineTables() {
    FillBuffers(kEmuScrollTableA, kEmuWindowTableA, kEmuDispcntTableA);
    FillBuffers(kEmuScrollTableB, kEmuWindowTableB, kEmuDispcntTableB);
}

void EmuFillCurrentLineTables() {
    FillBuffers(EmuLineTables.scrollBuffer, EmuLineTables.windowBuffer, EmuLineTables.dispcntBuffer);
}

uint32_t EmuWriteLineColumn(uint32_t registerOffset, uint32_t runList) {
    return WriteColumn(registerOffset, runList, false);
}

uint32_t EmuWriteLineColumnScaled(uint32_t registerOffset, uint32_t runList) {
    return WriteColumn(registerOffset, runList, true);
}

void EmuSetLineDisplayControl(uint32_t split, uint32_t upper, uint32_t end, uint32_t lower) {
    // Lines past the 160 of the table would land in the other buffer or in the register
    // mirrors behind it.
    split = std::min(split, kEmuLineCount);
    end = std::min(end, kEmuLineCount);
    const uint32_t table = EmuLineTables.dispcntBuffer;
    for (uint32_t line = 0; line < split; ++line) EmuMapWrite16(table + 2 * line, upper);
    EmuLineTables.dispcntPresent = 1;
    for (uint32_t line = split; line < end; ++line) EmuMapWrite16(table + 2 * line, lower);
}

// Rewrites the vertices as well as the state, which undoes changes made to the table in the arena.
// The centre (120, 80) is the middle of a 240 x 160 screen.
void EmuResetPolygonWindow() {
    const uint32_t table = DefaultVertexStorage();
    for (uint32_t j = 0; j < kMaxVertices; ++j) {
        EmuMapWrite16(table + 4 * j, static_cast<uint16_t>(kDefaultVertices[j][0]));
        EmuMapWrite16(table + 4 * j + 2, static_cast<uint16_t>(kDefaultVertices[j][1]));
    }
    EmuPolygonWindow = {4, 120, 80, table};
}

void EmuDrawPolygonWindow(uint32_t angle, int32_t scale, uint32_t size) {
    // 1: clear the two edge bytes of every line.
    for (uint32_t line = 0; line < kEmuLineCount; ++line)
        EmuMapWrite16(EmuLineTables.windowBuffer + line * kEmuWindowRecordSize, 0);

    // Checked after the clearing, so a refused polygon leaves both edges 0 on every line.
    const uint32_t count = EmuPolygonWindow.vertexCount;
    if (count == 0 || count > kMaxVertices) {
        std::fprintf(stderr, "[emu] polygon window with %u vertices refused (1 to %u held)\n", count, kMaxVertices);
        return;
    }

    // 2: rotate and scale the vertices.
    static constexpr int32_t kFx[kMaxVertices] = {10, 4, -10, -4};
    // Per-corner factors for `size`, used with kFx. On the default square, growing size pushes
    // corners 0 and 2 outwards and first draws corners 1 and 3 towards the centre, stretching it
    // along one diagonal.
    static constexpr int32_t kFy[kMaxVertices] = {-10, 4, 10, -4};
    // Keeps angle + 64, the cosine index, within the 320 sine entries.
    angle &= 0xFF;
    const uint32_t s = static_cast<uint32_t>(EmuSineTable(angle));
    const uint32_t c = static_cast<uint32_t>(EmuSineTable(angle + 64));
    const uint32_t sc = static_cast<uint32_t>(static_cast<int16_t>(scale));
    size &= 0xFFFF;
    int32_t px[kMaxVertices], py[kMaxVertices];
    for (uint32_t j = 0; j < count; ++j) {
        const int32_t vx = static_cast<int16_t>(EmuMapRead16(EmuPolygonWindow.vertices + 4 * j));
        const int32_t vy = static_cast<int16_t>(EmuMapRead16(EmuPolygonWindow.vertices + 4 * j + 2));
        // The products wrap at 32 bits, as the original arithmetic does.
        const uint32_t dx = static_cast<uint32_t>(kFx[j]) * size + static_cast<uint32_t>(vx);
        const uint32_t dy = static_cast<uint32_t>(kFy[j]) * size + static_cast<uint32_t>(vy);
        // Scale 256 is life size, since 256 x 256 is cancelled by the shift: at angle 0 and size
        // 0, corner (128, -128) stays put. Each product is shifted on its own, so rounding happens
        // before the sum.
        px[j] = Shift16(dy * sc * s) + Shift16(c * sc * dx);
        py[j] = Shift16(0u - sc * s * dx) + Shift16(c * dy * sc);
    }

    // 3: the top vertex: the first with the smallest Y below 240.
    uint32_t top = 0;
    // These Y values are still relative to the centre. If none is below 240, vertex 0 serves as
    // the top.
    int32_t best = 240;
    for (uint32_t j = 0; j < count; ++j) {
        if (py[j] < best) {
            best = py[j];
            top = j;
        }
    }

    // 4-5: walk down both sides from the top vertex.
    const int64_t cx = EmuPolygonWindow.centreX, cy = EmuPolygonWindow.centreY;
    uint32_t left = top, right = top;
    // Four vertices take two steps a side, and both walks end at the vertex opposite the top.
    for (uint32_t step = 0; step < (count + 1) / 2; ++step) {
        const uint32_t prev = left == 0 ? count - 1 : left - 1;
        const uint32_t next = right + 1 == count ? 0 : right + 1;
        // Byte 0 gets the larger x for the default square despite the name `left`: at angle 0,
        // scale 256 and size 0, it stores 248 clamped to 240, and byte 1 stores -8 clamped to 0.
        DrawEdge(px[left] + cx, py[left] + cy, px[prev] + cx, py[prev] + cy, 0);
        DrawEdge(px[right] + cx, py[right] + cy, px[next] + cx, py[next] + cy, 1);
        left = prev;
        right = next;
    }
}
