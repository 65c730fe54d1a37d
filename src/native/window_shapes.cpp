// The field's shaped windows, one 208-line buffer a frame: the circle around the party
// leader, the swaying beam from the top of the screen and the spotlight triangle that
// follows an object (with the event flash). The line effects copy the visible lines into
// the window registers.
#include <cmath>
#include <cstdint>

#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/byte_sine.h"
#include "native/field_mode.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kLines = wram::kFieldWindowLines;
constexpr EmuByte kSlopeEndX{0x02000026};
constexpr EmuByte kSlopeStartX{0x02000027};  // also the beam's top edge
constexpr EmuByte kSlopeLines{0x02000028};
constexpr EmuByte kSpotTopLine{0x0200002C};
constexpr EmuByte kSpotBottomLine{0x0200002F};
constexpr EmuByte kSpotMiddleLine{0x02000032};
constexpr EmuWord kSpotlightObject{0x0200077F};
constexpr EmuWord kShapePhase{0x02000790};  // spotlight phase, beam frame counter
constexpr EmuWord kBeamPhaseA{0x02000783};
constexpr EmuWord kBeamPhaseB{0x02000785};
constexpr uint32_t kSpotlightCorners = 0x0200075C;
constexpr uint32_t kObjectXLow = 0x0200086A, kObjectYLow = 0x0200086D;
constexpr uint8_t kCircleOn = 0x80, kBeamOn = 0x20;

const int8_t* Sine() { return NativeByteSine(); }
// The index wraps at 256. Callers XOR the raw byte with 0x80 for an unsigned swing: -127, 0 and
// 127 become 1, 128 and 255.
inline uint8_t SineByte(uint32_t i) { return static_cast<uint8_t>(Sine()[i & 0xFF]); }

// Advances the toggle and answers the buffer it now selects.
uint32_t NextBuffer() {
    wram::kFieldWindowBufferToggle.Set(wram::kFieldWindowBufferToggle.Get() + 1);
    return wram::SelectedFieldWindowBuffer();
}

void WriteLines(uint32_t buffer, const uint16_t (&lines)[kLines]) {
    for (uint32_t i = 0; i < kLines; ++i) EmuMapWrite16(buffer + 2 * i, lines[i]);
}

// Screen position of an object's low position bytes against layer 1's scroll.
uint8_t ScreenX(uint32_t record) {
    // Only low bytes take part, so the result wraps at 256: an object at 0x10 with the scroll at
    // 0xF8 lands at 0x20.
    return static_cast<uint8_t>(EmuMapRead8(kObjectXLow + record) - wram::kLayer0ScrollX.Low().Get() + 8);
}
uint8_t ScreenY(uint32_t record) { return static_cast<uint8_t>(EmuMapRead8(kObjectYLow + record) - wram::kLayer0ScrollY.Low().Get()); }

// The field's complement negation: -v through the mask word the top loop keeps at 0xFFFF.
inline uint32_t Negate(uint32_t v, uint32_t w) { return ((w ^ v) + 1) & 0xFFFF; }

}  // namespace

const int8_t* NativeByteSine() {
    static const auto table = [] {
        struct T {
            int8_t v[256];
        } t{};
        for (int i = 0; i < 256; ++i) t.v[i] = static_cast<int8_t>(std::lround(127.0 * std::sin(2.0 * M_PI * i / 256.0)));
        return t;
    }();
    return table.v;
}

extern "C" {

// Returns the address just past the cleared lines, 416 bytes on for 208 lines. A count with bit 15
// set counts as negative and, like 0, writes nothing.
uint32_t NFldZeroWindowLines(uint32_t count, uint32_t address) {
    if (count & 0x8000) return address;
    for (uint32_t i = 0; i < count; ++i) EmuMapWrite16(address + 2 * i, 0);
    return address + 2 * count;
}

void NFldClearNextWindowBuffer() { NFldZeroWindowLines(kLines, NextBuffer()); }

// Gives the x step per line in 8.8 fixed point from the three slope bytes, which the caller must
// set first. From x 100 to 40 over 30 lines is -60 * 256 / 30 = -512, stored as 0xFE00. With zero
// lines the result is left untouched, so callers preset it. The return value is 1 when the edge
// runs left.
int NFldComputeEdgeSlope(uint16_t* result) {
    const int a = kSlopeEndX.Get(), b = kSlopeStartX.Get(), c = kSlopeLines.Get();
    if (c != 0 && result) *result = static_cast<uint16_t>((a - b) * 256 / c);
    return a < b ? 1 : 0;
}

void NFldUpdateCircleWindow() {
    const uint8_t control = wram::kCircleMaskFlags.Get();
    if ((control & kCircleOn) == 0) return;
    const int target = (control & 0x1F) * 2;
    int radius = wram::kCircleMaskSize.Get();
    // Two pixels a frame, never past the target: an odd radius would swing round an even
    // target for ever, and a radius of 1 would wrap to 255 instead of closing.
    if (radius < target) radius = target - radius < 2 ? target : radius + 2;
    else if (radius > target) radius = radius - target < 2 ? target : radius - 2;
    wram::kCircleMaskSize.Set(radius);

    const uint32_t leader = wram::kActiveLeader.Get();
    const uint8_t cx = ScreenX(leader);
    const uint8_t cy = static_cast<uint8_t>(EmuMapRead8(kObjectYLow + leader) - wram::kLayer0ScrollY.Low().Get() - 8);
    wram::kCircleMaskCentreX.Set(cx);
    wram::kCircleMaskCentreY.Set(cy);

    const uint32_t buffer = NextBuffer();
    wram::kScratch1A.Set(radius);
    // The radius reaches 0 only with a target of 0. Clearing the flags ends the effect: later
    // calls return before they touch the toggle or a buffer, until the circle is switched on
    // again.
    if (radius == 0) {
        NFldZeroWindowLines(kLines, buffer);
        wram::kCircleMaskFlags.Set(0);
        return;
    }

    // From 128 up the start value would already have bit 15 set, which is the loop's stop sign, so
    // the half widths already in the table are used instead.
    if (radius < 128) {
        const uint32_t step = 256 / radius;
        // Steps round a quarter circle: m is the half width and o the distance from the centre
        // line, both in 8.8. Radius 20 starts with step 12 and m 0x1480; two passes bring o to
        // 480, so entry 1 comes next, again with 20. step * (m >> 8) is at most 256, so i never
        // skips an entry.
        uint32_t m = radius * 256 + 0x80, o = 0, i = 0;
        for (;;) {
            EmuMapWrite8(wram::kCircleHalfWidths + i, m >> 8);
            EmuMapWrite8(wram::kCircleHalfWidths + i + 1, m & 0xFF);
            o += step * (m >> 8);
            m = (m - step * (o >> 8)) & 0xFFFF;
            if (m & 0x8000) break;
            i = o >> 8;
        }
    }

    uint16_t lines[kLines] = {};
    // d is the distance from the centre line and picks the half width. Lines off the buffer are
    // dropped and the edges are held to 0 and 255: centre 10 with half width 20 gives 0x001E, left
    // in the high byte.
    auto put = [&](int line, int d) {
        if (line < 0 || line >= static_cast<int>(kLines)) return;
        const int h = EmuMapRead8(wram::kCircleHalfWidths + static_cast<uint32_t>(d));
        const int left = cx < h ? 0 : cx - h;
        const int right = cx + h > 255 ? 255 : cx + h;
        lines[line] = static_cast<uint16_t>(left << 8 | right);
    };
    const int centre = cy - 1;
    const int upper = (radius < cy ? radius : cy) - 1;
    for (int d = 1; d <= upper; ++d) put(centre - d, d);
    for (int d = 0; d < radius; ++d) put(centre + d, d);
    WriteLines(buffer, lines);
}

void NFldUpdateWaveLines() {
    if ((wram::kWaveMode.Get() & kBeamOn) == 0) return;
    const uint32_t buffer = NextBuffer();
    kSlopeEndX.Set(0);
    uint32_t n = kShapePhase.Get();
    uint32_t d, k;
    // Odd and even frames draw two separate beams. Even frames move phase A by 50 and sway over x
    // 0 to 127; odd frames move phase B by 30, add a quarter turn and sway over 112 to 239.
    if (n & 1) {
        const uint32_t phase = (kBeamPhaseB.Get() + 30) & 0xFFFF;
        kBeamPhaseB.Set(phase);
        d = ((((SineByte((phase >> 8) + 64) ^ 0x80) & 0xFF) >> 1) + 0x70) & 0xFF;
        n = (n + 1) & 0xFFFF;
        k = ((n >> 1) + 64) & 0xFF;
    } else {
        const uint32_t phase = (kBeamPhaseA.Get() + 50) & 0xFFFF;
        kBeamPhaseA.Set(phase);
        d = ((SineByte(phase >> 8) ^ 0x80) & 0xFF) >> 1;
        n = (n + 1) & 0xFFFF;
        k = (n >> 1) & 0xFF;
    }
    kSlopeStartX.Set(d);
    kShapePhase.Set(n);

    const uint32_t w = wram::kOnesWord.Get();
    const int s = Sine()[k];
    uint32_t f;
    // Both branches come to 2 * s - 24 in 16 bits while w is 0xFFFF. For s = -10 the second one
    // gets 0xFFEC, then 0xFFD4, which is -44.
    if (s >= 0) {
        f = static_cast<uint32_t>(2 * s - 24) & 0xFFFF;
    } else {
        const uint32_t sb = static_cast<uint32_t>(s) & 0xFF;
        f = ((((((w ^ sb) * 2 + 2) & 0xFFFF) ^ w) + 1) | 0xFE00) & 0xFFFF;
        f = (f - 24) & 0xFFFF;
    }
    const uint32_t g = (f + 48) & 0xFFFF;
    const bool fNegative = (f & 0x8000) != 0, gNegative = (g & 0x8000) != 0;

    uint32_t left = d * 256, right = d * 256 + 0xC00;
    auto add = [](uint32_t v, uint32_t by) { return v + by > 0xFFFF ? 0xFFFFu : v + by; };
    auto sub = [](uint32_t v, uint32_t by) { return by >= v ? 0u : v - by; };
    uint16_t lines[kLines] = {};
    for (uint32_t t = 0; t < kLines / 2; ++t) {
        if (!fNegative) {
            left = add(left, f);
            right = add(right, g);
        } else {
            left = sub(left, Negate(f, w));
            right = gNegative ? sub(right, Negate(g, w)) : add(right, g);
        }
        const uint32_t l = left >> 8, r = right >> 8;
        // Here the right edge is in the high byte, the reverse of the circle and the spotlight. An
        // empty line is 0x00FF, with left 255 beyond right 0.
        const uint16_t entry = static_cast<uint16_t>(l < r ? (r << 8 | l) : 0x00FF);
        lines[2 * t] = lines[2 * t + 1] = entry;
    }
    WriteLines(buffer, lines);
}

void NFldUpdateSpotlightWindow() {
    if (wram::kEventFlash.Get() == 0) return;
    const uint32_t record = kSpotlightObject.Get();
    const uint8_t cx = ScreenX(record), cy = ScreenY(record);
    wram::kCircleMaskCentreX.Set(cx);
    wram::kCircleMaskCentreY.Set(cy);
    UiEventFlashSetPos(2 * cx - 16, 2 * cy - 64);
    const uint32_t phase = (kShapePhase.Get() + 0x40) & 0xFFFF;
    kShapePhase.Set(phase);

    struct Corner {
        int x, y;
    };
    // Bits 6 and 7 jump a quarter turn a frame while the high byte adds a slow turn: phases 0,
    // 0x40, 0x80, 0xC0 and 0x100 give angles 0, 64, 128, 192 and 2.
    const uint32_t a = ((phase & 0xC0) + 2 * (phase >> 8)) & 0xFF;
    auto swing = [&](uint32_t angle) {
        // Walks an ellipse round the object, 0 to 63 pixels from cx - 32 and 0 to 31 from cy - 16.
        // Angle 0 gives cx + 31 and cy.
        return Corner{(cx - 32 + (((SineByte(angle + 64) ^ 0x80) & 0xFF) >> 2)) & 0xFF,
                      (cy - 16 + (((SineByte(angle) ^ 0x80) & 0xFF) >> 3)) & 0xFF};
    };
    Corner c[3] = {{cx, (cy - 48) & 0xFF}, swing((a - 0x20) & 0xFF), swing((a + 0x20) & 0xFF)};
    for (uint32_t i = 0; i < 3; ++i) {
        EmuMapWrite8(kSpotlightCorners + 2 * i, c[i].x);
        EmuMapWrite8(kSpotlightCorners + 2 * i + 1, c[i].y);
    }

    const uint32_t buffer = NextBuffer();
    // By y; on equal y the later corner of a comparison goes first.
    auto order = [&](int i, int j) {
        if (c[j].y <= c[i].y) {
            const Corner t = c[i];
            c[i] = c[j];
            c[j] = t;
        }
    };
    order(0, 1);
    order(1, 2);
    order(0, 1);
    const Corner top = c[0], middle = c[1], bottom = c[2];
    kSpotTopLine.Set(top.y);
    kSpotMiddleLine.Set(middle.y);
    kSpotBottomLine.Set(bottom.y);

    uint16_t lines[kLines] = {};
    int line = top.y;
    struct Edge {
        uint32_t pos;
        uint16_t slope;
    };
    auto edge = [](Corner from, Corner to) {
        Edge e{static_cast<uint32_t>(from.x) << 8, 0};
        kSlopeEndX.Set(to.x);
        kSlopeStartX.Set(from.x);
        kSlopeLines.Set(to.y - from.y);
        NFldComputeEdgeSlope(&e.slope);  // a flat edge keeps slope 0
        return e;
    };
    // The line counter is shared by all calls, so a second run goes on where the first stopped;
    // lastLine itself is not drawn. Positions add up in 16 bits, where a slope of 0xFE00 works as
    // minus two pixels.
    auto run = [&](Edge& l, Edge& r, int lastLine) {
        for (; line < lastLine; ++line) {
            l.pos = (l.pos + l.slope) & 0xFFFF;
            r.pos = (r.pos + r.slope) & 0xFFFF;
            if (line >= static_cast<int>(kLines)) continue;
            const uint32_t lx = l.pos >> 8, rx = r.pos >> 8;
            lines[line] = static_cast<uint16_t>(lx < rx ? (lx << 8 | rx) : 0);
        }
    };
    if (top.y == middle.y) {
        const bool middleLeft = middle.x <= top.x;
        Edge l = edge(middleLeft ? middle : top, bottom), r = edge(middleLeft ? top : middle, bottom);
        run(l, r, bottom.y);
    } else {
        const bool bottomLeft = bottom.x <= middle.x;
        const Corner lc = bottomLeft ? bottom : middle, rc = bottomLeft ? middle : bottom;
        Edge l = edge(top, lc), r = edge(top, rc);
        Corner lEnd = lc, rEnd = rc;
        if (lc.y == rc.y) {
            run(l, r, lc.y);
        } else {
            // The end corners lie on different lines, so their x alone does not tell which edge is
            // on the left. When both lean the same way the slopes decide: from (100, 0) to (120,
            // 10) and (140, 60) they are 512 and 170, so the longer edge becomes the left one.
            const bool sameSign = ((l.slope ^ r.slope) & 0x8000) == 0;
            if (sameSign && static_cast<int16_t>(l.slope) >= static_cast<int16_t>(r.slope)) {
                const Edge t = l;
                l = r;
                r = t;
                lEnd = rc;
                rEnd = lc;
            }
            // The edge that reaches the middle corner first is replaced by one from there to the
            // bottom, while the other keeps its position and slope.
            if (lEnd.y < rEnd.y) {
                run(l, r, lEnd.y);
                l = edge(lEnd, rEnd);
                run(l, r, rEnd.y);
            } else {
                run(l, r, rEnd.y);
                r = edge(rEnd, lEnd);
                run(l, r, lEnd.y);
            }
        }
    }
    WriteLines(buffer, lines);
}

}  // extern "C"
