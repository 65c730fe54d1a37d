// Window shapes: a circle (nine variants) or a triangle drawn as one span a line into the
// 256-line shape table, and the table carried into the battle's window line records, from
// which the frame wait's native step makes the renderer's window spans.
#include <cstdint>
#include <utility>
#include <vector>

#include "game/battle_display/battle_animation_player.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace {

constexpr uint32_t kTable = wram::kBattleWindowShapeTable;
constexpr uint32_t kEntries = 256;
// A circle grows outward from the border between entries 127 and 128: its first row lands on both
// sides, the upper half running down to entry 0 and the lower half up towards 255.
constexpr uint32_t kCentreEntry = 128;
// An entry is a left byte followed by a right byte, so this word stores left 255 and right 0. Left
// beyond right covers no pixel, and WavePass recognises an empty entry by its right byte of 0.
constexpr uint16_t kEmptySpan = 0x00FF;
// Line records from line -128 (record k = line k - 128); the transfer stops at line 150.
constexpr uint32_t kFirstRecord = wram::kBattleWindowLineRecords - 4 * 128;
constexpr uint32_t kLastRecord = 128 + 150;
constexpr uint8_t kExtendTopVariant = 3;

// Spans are kept inside the screen's window edges.
constexpr uint8_t kLeftEdge = 8;
constexpr uint8_t kRightEdge = 247;

// Direct-page work of the circle build.
constexpr EmuByte kBuildStep{0x02000010};   // 2j - 1
constexpr EmuByte kBuildCount{0x02000012};  // previous error, then the row count, then h
constexpr EmuByte kBuildError{0x02000014};  // the radius, then the error term
constexpr EmuByte kLeftCentre{0x02000016};
constexpr EmuByte kRightCentre{0x02000018};
constexpr EmuByte kCentreCopy{0x0200001A};
constexpr EmuByte kBuildX{0x0200001E};
constexpr EmuByte kBuildJ{0x02000020};
constexpr EmuByte kRowLeft{0x02000022};
constexpr EmuByte kRowRight{0x02000023};
constexpr EmuByte kSineAmplitude{0x02000024};
constexpr EmuByte kPhase{0x02000026};  // or the row counter of variants 6 and 7
constexpr EmuByte kLineStep{0x02000028};
// Shares its two bytes with kRowLeft and kRowRight, and with kEdgeDx and kEdgeDy, so it is set
// only once the shape has been drawn.
constexpr EmuWord kTransferCounter{0x02000022};

// Direct-page work of the triangle's edge writers.
constexpr EmuWord kEdgeShift{0x02000010};  // c - 128
constexpr EmuWord kEdgeScreenX{0x02000012};
constexpr EmuWord kEdgeReplacement{0x02000014};
constexpr EmuWord kEdgeX{0x0200001E};
constexpr EmuByte kEdgeStartLine{0x02000020};
constexpr EmuByte kEdgeDx{0x02000022};
constexpr EmuByte kEdgeDy{0x02000023};
constexpr EmuByte kEdgeError{0x02000024};
constexpr EmuByte kEdgeLinesLeft{0x02000025};

// The line set-up of the edge in hand.
constexpr uint32_t kLineStartX = wram::kAnimLineX0.address;
constexpr uint32_t kLineStartLine = wram::kAnimLineY0.address;
constexpr uint32_t kLineEndX = wram::kAnimLineX1.address;
constexpr uint32_t kLineEndLine = wram::kAnimLineY1.address;
constexpr EmuByte kLineXDirection = wram::kAnimLineStepX;
constexpr EmuByte kLineDx = wram::kAnimLineDistX;
constexpr EmuByte kLineDy = wram::kAnimLineDistY;

uint8_t Low(int v) { return static_cast<uint8_t>(v & 0xFF); }

// ---- the circle's rows -------------------------------------------------------------------

struct Row {
    uint8_t halfWidth;
    // True for rows of the inner pass. Only these move the centre in a swaying circle; outer rows
    // keep the centre that the last inner row left.
    bool inner;
};

// The inner octant's half-widths W[0..count-1] (kept at kShapeHalfWidths), in 8-bit
// arithmetic as the game steps them.
void BuildHalfWidths(uint8_t r) {
    // Radius 10 gives the half-widths 10, 10, 10, 10, 10, 9, 9, 8 and stops at j = 8, where x has
    // fallen to 7.
    uint8_t err = r, x = r, prev = 0xFF;
    uint32_t j = 0;
    kBuildError.Set(r);
    kBuildX.Set(r);
    while (j < kEntries && x >= j) {
        EmuMapWrite8(wram::kShapeHalfWidths + j, x);
        // For j = 0 this is 0xFF, so the subtraction below adds one to the error: radius 10 starts
        // with 11. The initial prev of 0xFF keeps that rise from counting as a borrow.
        const uint8_t t = Low(2 * static_cast<int>(j) - 1);
        kBuildStep.Set(t);
        ++j;
        const uint8_t e2 = Low(err - t);
        // The 8-bit subtraction borrowed if the result did not get smaller. With radius 10, error
        // 2 minus step 7 gives 251, so x drops to 9 and the error becomes 251 + 18 = 13 in eight
        // bits.
        if (e2 < prev) {
            err = e2;
        } else {
            --x;
            err = Low(e2 + 2 * x);
        }
        prev = err;
    }
    kBuildError.Set(err);
    kBuildX.Set(x);
    kBuildJ.Set(j);
    // CircleRows takes its row count from here, so this must run before any of the drawing
    // routines.
    kBuildCount.Set(j);
}

// The rows of the shape from the half-widths and their count: the inner pass, then the
// outer pass (half-widths falling by one a row where the octant steps).
std::vector<Row> CircleRows() {
    const uint32_t count = kBuildCount.Get();
    std::vector<Row> rows;
    if (count == 0) return rows;
    auto w = [](uint32_t j) { return EmuMapRead8(wram::kShapeHalfWidths + j); };
    for (uint32_t j = 0; j < count; ++j) rows.push_back({w(j), true});
    EmuMapWrite8(wram::kShapeHalfWidths + count, 0);
    uint8_t h = Low(w(count - 1) - 1);
    // For radius 10, h runs from 7 down to 1 while j goes from 7 to 1. The half-widths differ at j
    // = 7 and j = 5, which adds rows of 7 and 5 to the eight inner ones: ten rows in all.
    for (uint32_t j = count - 1; j >= 1; --j) {
        if (w(j) != w(j - 1)) rows.push_back({h, false});
        --h;
    }
    // The count is overwritten here, so the rows can be taken only once for each BuildHalfWidths;
    // radius 10 leaves 0 behind.
    kBuildCount.Set(h);
    return rows;
}

uint8_t AbsoluteLeft(uint8_t centre, uint8_t h) {
    // The subtraction is done in a signed int, so a span running off the left side is clamped and
    // does not wrap: centre 20 with half-width 30 gives -10, and so 8.
    const int v = centre - h;
    return v < kLeftEdge ? kLeftEdge : Low(v);
}
uint8_t AbsoluteRight(uint8_t centre, uint8_t h) {
    const int v = centre + h;
    return v >= kRightEdge ? kRightEdge : Low(v);
}

// The lower half goes down from the centre line through the work-RAM data port; the upper
// half up from the line above it through an 8-bit index that folds at 0.
void AimPortAtCentreLine() {
    // The port keeps its own position between writes, so it has to be aimed once before the rows
    // are drawn, and the lower half must then be written strictly in row order.
    const uint32_t at = kTable + 2 * kCentreEntry - kEmuWorkRamBase;
    EmuMapWrite16(kEmuWramPort + 1, at & 0xFFFF);
    EmuMapWrite8(kEmuWramPort + 3, at >> 16);
}
void PortPut(uint8_t b) {
    EmuMapWrite8(kEmuWramPort, b);
    EmuWriteWramPort();
}
void LowerLine(uint8_t left, uint8_t right) {
    PortPut(left);
    PortPut(right);
}
void UpperLine(uint8_t x, uint8_t left, uint8_t right) {
    // The byte index x reaches only the first 256 bytes, entries 0 to 127. Callers start near 0xFE
    // and step down; past 0 the index wraps to entry 127 again.
    EmuMapWrite8(kTable + x, left);
    EmuMapWrite8(kTable + Low(x + 1), right);
}

uint8_t ScaledSine(uint8_t angle) {
    emu::Put<16>(emu::kA, angle);
    BAnimScaleSineByte();
    return static_cast<uint8_t>(emu::Get<8>(emu::kA));
}

// Variants 0 and 3 (and the rows of 1, 6 and 7 that reach both halves): absolute spans.
void DrawAbsoluteRows(bool sway) {
    uint8_t x = 0xFE;
    uint8_t l = kLeftCentre.Get(), r = kRightCentre.Get();
    for (const Row& row : CircleRows()) {
        if (sway && row.inner) {
            // The phase moves by 4 a row and both centres take the same offset, so the row shifts
            // sideways without changing its width.
            kPhase.Set(Low(kPhase.Get() + 4));
            emu::Put<16>(emu::kX, x);
            emu::PushReg<16>(emu::kX);
            const uint8_t d = ScaledSine(kPhase.Get());
            emu::Pull<16>(emu::kX);
            l = r = Low(kCentreCopy.Get() + d);
            kLeftCentre.Set(l);
            kRightCentre.Set(r);
        }
        const uint8_t left = AbsoluteLeft(l, row.halfWidth), right = AbsoluteRight(r, row.halfWidth);
        LowerLine(left, right);
        UpperLine(x, left, right);
        x = Low(x - 2);
    }
    emu::Put<16>(emu::kX, x);
}

// Variants 6 and 7: a row counter over both passes picks the even rows.
void DrawHalvedRows(bool fullUpperHalf) {
    uint8_t x = 0xFE;
    kRowLeft.Set(0);
    kPhase.Set(0);
    const uint8_t l = kLeftCentre.Get(), r = kRightCentre.Get();
    for (const Row& row : CircleRows()) {
        const bool even = (kPhase.Get() & 1) == 0;
        kPhase.Set(Low(kPhase.Get() + 1));
        // A skipped row leaves x where it is, so the upper half closes up to half its height: ten
        // rows fill five lines. With fullUpperHalf set, only the lower half is halved.
        if (!even && !fullUpperHalf) continue;
        const uint8_t left = AbsoluteLeft(l, row.halfWidth), right = AbsoluteRight(r, row.halfWidth);
        if (even) LowerLine(left, right);
        UpperLine(x, left, right);
        x = Low(x - 2);
    }
    emu::Put<16>(emu::kX, x);
}

// Variant 4: every row on two lines of each half.
void DrawDoubledRows() {
    // Starts at entry 126, because each row also fills the entry after it; the first row therefore
    // covers entries 126 and 127.
    uint8_t x = 0xFC;
    const uint8_t l = kLeftCentre.Get(), r = kRightCentre.Get();
    for (const Row& row : CircleRows()) {
        const uint8_t left = AbsoluteLeft(l, row.halfWidth), right = AbsoluteRight(r, row.halfWidth);
        LowerLine(left, right);
        LowerLine(left, right);
        kRowLeft.Set(left);
        kRowRight.Set(right);
        UpperLine(x, left, right);
        UpperLine(Low(x + 2), left, right);
        x = Low(x - 4);
    }
    emu::Put<16>(emu::kX, x);
}

// Variant 3: the centre line's span over every entry above it.
void ExtendCentreLineToTop() {
    // Read after the circle is drawn, since entry 128 holds the first row. The upper half is then
    // overwritten, leaving a straight column above the lower half.
    const uint16_t centre = EmuMapRead16(kTable + 2 * kCentreEntry);
    for (uint32_t x = 0; x < 0x40; x += 2)
        for (uint32_t run = 0; run < 0x100; run += 0x40) EmuMapWrite16(kTable + run + x, centre);
    emu::Put<16>(emu::kX, 0);
}

// Variants 2, 5 and 8: every non-empty line shifted by a wave along the lines, then
// clamped to the screen.
void WavePass(uint8_t speed, uint8_t height, uint8_t step) {
    wram::kShapeWaveSpeed.Set(speed);
    wram::kShapeWaveHeight.Set(height);
    wram::kShapeWaveStep.Set(step);
    // The phase is kept from one build to the next, so the wave travels by `speed` each time the
    // shape is rebuilt.
    wram::kShapeWavePhase.Set(Low(wram::kShapeWavePhase.Get() + speed));
    kPhase.Set(wram::kShapeWavePhase.Get());
    kSineAmplitude.Set(height);
    kLineStep.Set(step);
    for (uint32_t i = 0; i < kEntries; ++i) {
        // Advanced for empty entries too, which ties the wave to the table position and not to the
        // shape. With step 4 the 8-bit phase repeats every 64 entries, with step 8 every 32.
        kPhase.Set(Low(kPhase.Get() + step));
        const uint32_t entry = kTable + 2 * i;
        if (EmuMapRead8(entry + 1) == 0) continue;
        const uint8_t c = Low(kLeftCentre.Get() + ScaledSine(kPhase.Get()));
        kRowLeft.Set(c);
        // The stored left is -h as a byte, so a sum below 0x100 means a position left of the
        // screen. With h = 10 and centre 100, 246 + 100 = 346 gives 90; with centre 5 the sum is
        // 251 and the edge 8 is used.
        const int left = EmuMapRead8(entry) + c;
        EmuMapWrite8(entry, left < 0x100 || Low(left) < kLeftEdge ? kLeftEdge : Low(left));
        const int right = EmuMapRead8(entry + 1) + c;
        EmuMapWrite8(entry + 1, right >= kRightEdge ? kRightEdge : Low(right));
    }
    emu::Put<16>(emu::kX, kEntries);
}

// ---- the triangle's edges ------------------------------------------------------------------

void DrawEdge(bool rightByte) {
    const uint8_t c = wram::kTriangleScreenX.Get();
    kEdgeReplacement.Set(c & 0x80 ? kRightEdge : kLeftEdge);
    kEdgeX.Set(kEdgeX.Get() & 0xFF);
    uint32_t y = 2 * kEdgeStartLine.Get();
    // Vertex x values are relative to 128, so x = 128 lands on screen column c. The shift is a
    // 16-bit word: c = 40 gives -88 in wrapped form.
    kEdgeShift.Set(static_cast<uint16_t>(c - 0x80));
    const uint8_t dx = kLineDx.Get(), dy = kLineDy.Get();
    kEdgeDx.Set(dx);
    kEdgeDy.Set(dy);
    kEdgeError.Set(dx);
    kEdgeLinesLeft.Set(dy);
    emu::Put<16>(emu::kY, y);
    // A level edge covers no line. The return also keeps the loop below from subtracting zero
    // without end.
    if (dy == 0) return;
    const bool decreasing = (kLineXDirection.Get() & 0x80) != 0;
    do {
        uint8_t a = kEdgeError.Get();
        uint8_t x = static_cast<uint8_t>(kEdgeX.Get());
        // Spreads dx steps over dy lines. With dx = 5 and dy = 3, x moves by 1, 2 and 2, reaching
        // the end vertex's x on the last line written.
        while (a >= dy) {
            a = Low(a - dy);
            x = Low(decreasing ? x - 1 : x + 1);
        }
        kEdgeX.Set(x);
        kEdgeError.Set(Low(a + dx));
        uint16_t sx = static_cast<uint16_t>(x + kEdgeShift.Get());
        // A sum below zero wraps to a large word, so the upper test catches it as well: x = 60
        // with shift -88 becomes 0xFFE4 and is replaced by the edge chosen above.
        if (sx < 9 || sx >= 248) sx = kEdgeReplacement.Get();
        kEdgeScreenX.Set(sx);
        uint8_t v = Low(sx);
        const uint32_t entry = kTable + y;
        if (rightByte) {
            // Where both edges meet on one column, the right byte goes one below the left, which
            // makes the span empty instead of one pixel wide. The left writer does the same by
            // going one above the right.
            if (v == EmuMapRead8(entry)) v = Low(v - 1);
            EmuMapWrite8(entry + 1, v);
        } else {
            if (v == EmuMapRead8(entry + 1)) v = Low(v + 1);
            EmuMapWrite8(entry, v);
        }
        y += 2;
        kEdgeLinesLeft.Set(Low(kEdgeLinesLeft.Get() - 1));
    } while (kEdgeLinesLeft.Get() != 0);
    emu::Put<16>(emu::kY, y);
}

struct Vertex {
    uint8_t x, line;
};

Vertex VertexAt(uint32_t address) { return {EmuMapRead8(address), EmuMapRead8(address + 1)}; }
void PutVertex(uint32_t address, Vertex v) {
    EmuMapWrite8(address, v.x);
    EmuMapWrite8(address + 1, v.line);
}

// One edge from `from` to `to` through the line set-up and the given writer.
void Edge(Vertex from, Vertex to, void (*writer)()) {
    PutVertex(kLineStartX, from);
    PutVertex(kLineEndX, to);
    // Must come between placing the two end points and calling the writer, which reads kLineDx,
    // kLineDy and kLineXDirection.
    BAnimMeasureLine();
    kEdgeX.Set(from.x);
    kEdgeStartLine.Set(from.line);
    writer();
}

}  // namespace

extern "C" {

void BGfxClearShapeTable() {
    // Clears eight runs of 0x40 bytes side by side, which together cover all 512 bytes of the
    // table.
    for (uint32_t x = 0; x < 0x40; x += 2)
        for (uint32_t run = 0; run < 2 * kEntries; run += 0x40) EmuMapWrite16(kTable + run + x, kEmptySpan);
    emu::Put<16>(emu::kA, kEmptySpan);
    emu::Put<16>(emu::kX, 0x40);
    emu::Put<16>(emu::kY, emu::Get<8>(emu::kY));
}

void BGfxCopyShapeToWindowLines() {
    const uint32_t p = wram::kShapePlacement.Get();
    // For variant 3, entry 0 holds the centre line's span, so the column continues up to the top
    // of the screen.
    const uint16_t fill =
        wram::kEffectWindowMode.Get() == kExtendTopVariant ? EmuMapRead16(kTable) : kEmptySpan;
    for (uint32_t k = kCentreEntry; k < p; ++k) EmuMapWrite16(kFirstRecord + 4 * k + 2, fill);
    uint32_t entry = 0;
    uint16_t w = fill;
    for (uint32_t k = p; k <= kLastRecord; ++k, ++entry) {
        // A placement below 23 needs more than 256 entries to reach the last record; the lines
        // beyond the table are made empty.
        w = entry < kEntries ? EmuMapRead16(kTable + 2 * entry) : kEmptySpan;
        EmuMapWrite16(kFirstRecord + 4 * k + 2, w);
    }
    kTransferCounter.Set(static_cast<uint16_t>(entry < kEntries ? kEntries - entry : 0));
    wram::kBattleWindowLinesChanged.Set(wram::kBattleWindowLinesChanged.Get() + 1);
    emu::Put<16>(emu::kA, w);
    emu::Put<16>(emu::kX, 4 * (kLastRecord + 1));
}

void BGfxDrawCircleWindow() { BGfxBuildCircleWindow(); }

void BGfxBuildCircleWindow() {
    BGfxClearShapeTable();
    const uint8_t n = wram::kShapeSize.Get() & 0x7F;
    // Size 0 ends here with a cleared table: the line records and their change count stay as they
    // were.
    if (n == 0) return;
    const uint8_t cx = wram::kShapeCentreX.Get();
    kBuildError.Set(n);
    kBuildX.Set(n);
    kCentreCopy.Set(cx);
    kBuildJ.Set(0);
    kSineAmplitude.Set(wram::kShapeWaveAmplitude.Get());
    uint8_t r = n;
    const uint8_t mode = wram::kEffectWindowMode.Get();
    if (mode == 8 || mode == 5 || mode == 2) {
        // In these three variants the radius itself swings with the stored phase. The size serves
        // as amplitude, and the result is added to it in eight bits.
        kSineAmplitude.Set(n);
        const uint8_t d = ScaledSine(wram::kShapeWavePhase.Get());
        kSineAmplitude.Set(d);
        r = Low(n + d);
    }
    BuildHalfWidths(r);
    AimPortAtCentreLine();
    emu::Put<16>(emu::kA, emu::Get<8>(emu::kA));
    emu::Put<16>(emu::kY, 0);
    kLeftCentre.Set(cx);
    kRightCentre.Set(cx);
    BGfxDrawCircleVariant();
    BGfxCopyShapeToWindowLines();
}

void BGfxDrawCircleVariant() {
    uint8_t v = wram::kEffectWindowMode.Get() & 0x7F;
    // Mode numbers above 8, after bit 7 is dropped, are drawn as variant 7.
    if (v > 8) v = 7;
    switch (v) {
    case 0: BGfxDrawPlainCircle(); break;
    case 1:
        wram::kShapeWavePhase.Set(Low(wram::kShapeWavePhase.Get() + 2));
        kPhase.Set(wram::kShapeWavePhase.Get());
        DrawAbsoluteRows(true);
        break;
    // The relative circle has no centre yet; WavePass has to follow it to add the centre and clamp
    // the spans to the screen.
    case 2: BGfxDrawRelativeCircle(); WavePass(8, 32, 4); break;
    case 3: BGfxDrawPlainCircle(); ExtendCentreLineToTop(); break;
    case 4: DrawDoubledRows(); break;
    case 5: BGfxDrawRelativeCircle(); WavePass(4, 10, 8); break;
    case 6: DrawHalvedRows(false); break;
    case 7: DrawHalvedRows(true); break;
    case 8: BGfxDrawRelativeCircle(); WavePass(8, 16, 4); break;
    }
}

void BGfxDrawPlainCircle() { DrawAbsoluteRows(false); }

void BGfxDrawRelativeCircle() {
    uint8_t x = 0xFE;
    for (const Row& row : CircleRows()) {
        // The span is stored around 0: half-width 10 becomes 0xF6 and 0x0A.
        const uint8_t left = Low(-row.halfWidth), right = row.halfWidth;
        LowerLine(left, right);
        UpperLine(x, left, right);
        x = Low(x - 2);
    }
    emu::Put<16>(emu::kX, x);
}

void BGfxDrawTriangleWindow() { BGfxBuildTriangleWindow(); }

void BGfxBuildTriangleWindow() {
    BGfxClearShapeTable();
    const Vertex v[3] = {VertexAt(wram::kTriangleVertices), VertexAt(wram::kTriangleVertices + 2),
                         VertexAt(wram::kTriangleVertices + 4)};
    int top;
    if (v[0].line > v[1].line)
        top = v[2].line > v[1].line ? 1 : 2;
    else
        top = v[0].line > v[2].line ? 2 : 0;
    Vertex a = v[top == 0 ? 1 : 0], b = v[top == 2 ? 1 : 2];
    // The other two are ordered by x alone, so either of them may be the lowest vertex.
    if (a.x > b.x) std::swap(a, b);
    const Vertex topV = v[top], left = a, right = b;
    PutVertex(wram::kTriangleOrdered, topV);
    PutVertex(wram::kTriangleOrdered + 2, left);
    PutVertex(wram::kTriangleOrdered + 4, right);
    // An edge writes from its start line up to, but not including, its end line, so the third edge
    // carries on at the middle vertex without touching lines already written.
    Edge(topV, left, BGfxDrawTriangleLeftEdge);
    Edge(topV, right, BGfxDrawTriangleRightEdge);
    // The side whose vertex is higher up ends first and is the one continued. With equal lines the
    // last edge has no height and draws nothing.
    if (left.line > right.line)
        Edge(right, left, BGfxDrawTriangleRightEdge);
    else
        Edge(left, right, BGfxDrawTriangleLeftEdge);
    wram::kShapePlacement.Set(wram::kTrianglePlacement.Get());
    BGfxCopyShapeToWindowLines();
}

// Edge takes these two as its writer, so each one fixes which byte of the entry DrawEdge stores.
void BGfxDrawTriangleLeftEdge() { DrawEdge(false); }
void BGfxDrawTriangleRightEdge() { DrawEdge(true); }

}  // extern "C"
