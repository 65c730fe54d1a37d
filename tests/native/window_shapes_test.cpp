// The field's window shapes on tiny cases: the circle's radius steps, half-widths and
// clipping, the beam's swapped bytes and crossings, the spotlight triangle, and the small
// helpers (zero lines, edge slope).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "native/field_mode.h"
#include "support/hook_screens.h"
#include "support/memory_snapshot.h"

namespace window_shapes_test {

namespace {

constexpr uint32_t kBufferA = 0x02008CBC, kBufferB = 0x02008E5C;

class WindowShapesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        EmuMapWrite16(0x02000002, 0xFFFF);
        for (uint32_t i = 0; i < 2 * 208 + 8; ++i) EmuMapWrite16(kBufferA - 8 + 2 * i, 0xDEAD);
        PendingReset();
    }
    void TearDown() override { std::memcpy(g_emuArena, saved_.data(), saved_.size()); }
    // The buffer the last builder wrote.
    static std::vector<uint16_t> Lines() {
        const uint32_t base = (EmuMapRead8(0x02000566) & 1) ? kBufferB : kBufferA;
        std::vector<uint16_t> v;
        for (uint32_t i = 0; i < 208; ++i) v.push_back(static_cast<uint16_t>(EmuMapRead16(base + 2 * i)));
        return v;
    }
    // The party leader (record 0) at screen position (cx, cy) of the circle.
    static void Circle(uint8_t control, uint8_t radius, int cx, int cy) {
        EmuMapWrite8(0x0200077B, control);
        EmuMapWrite8(0x0200077C, radius);
        EmuMapWrite16(0x02000803, 0);
        EmuMapWrite8(0x0200086A, static_cast<uint8_t>(cx - 8));
        EmuMapWrite8(0x0200086D, static_cast<uint8_t>(cy + 8));
    }
    MemorySnapshot saved_;
};

// Half-widths of the radius-8 circle by distance from its centre line.
constexpr int kHalf8[9] = {8, 8, 8, 7, 6, 6, 4, 3, 0};
uint16_t Entry(int cx, int h) {
    const int left = cx < h ? 0 : cx - h, right = cx + h > 255 ? 255 : cx + h;
    return static_cast<uint16_t>(left << 8 | right);
}

TEST_F(WindowShapesTest, CircleShrinksToZeroThenSwitchesOff) {
    Circle(0x80, 6, 100, 80);
    for (int expect : {4, 2}) {
        NFldUpdateCircleWindow();
        EXPECT_EQ(EmuMapRead8(0x0200077C), expect);
        EXPECT_EQ(EmuMapRead8(0x0200001A), expect);
    }
    NFldUpdateCircleWindow();
    EXPECT_EQ(Lines(), std::vector<uint16_t>(208, 0));
    EXPECT_EQ(EmuMapRead8(0x0200077B), 0);
    EXPECT_EQ(EmuMapRead8(0x02000566), 3);  // one buffer a frame
    const std::vector<uint16_t> before = Lines();
    NFldUpdateCircleWindow();  // off: nothing
    EXPECT_EQ(EmuMapRead8(0x02000566), 3);
}

TEST_F(WindowShapesTest, CircleRadiusNeverStepsPastItsTarget) {
    struct Case {
        uint8_t control, radius, next;
    } const cases[] = {{0x82, 5, 4}, {0x82, 3, 4}, {0x80, 1, 0}, {0x85, 9, 10}, {0x85, 14, 12}, {0x85, 10, 10}};
    for (const Case& c : cases) {
        Circle(c.control, c.radius, 100, 80);
        NFldUpdateCircleWindow();
        EXPECT_EQ(EmuMapRead8(0x0200077C), c.next) << int{c.radius};
    }
    EXPECT_EQ(EmuMapRead8(0x0200077B), 0x85);
    Circle(0x80, 1, 100, 80);
    NFldUpdateCircleWindow();
    EXPECT_EQ(EmuMapRead8(0x0200077B), 0) << "a radius of 1 closes the circle";
}

TEST_F(WindowShapesTest, CircleHalfWidthsAndClipping) {
    struct Case {
        const char* what;
        int cx, cy;
    } const cases[] = {{"middle", 100, 40}, {"cy 1", 100, 1}, {"cy 0", 100, 0}, {"cy + R = 208", 100, 200},
                       {"centre below the buffer", 100, 210}, {"left edge", 3, 60}, {"right edge", 250, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Circle(0x84, 8, c.cx, c.cy);
        NFldUpdateCircleWindow();
        EXPECT_EQ(EmuMapRead8(0x0200077D), c.cx);
        EXPECT_EQ(EmuMapRead8(0x0200077E), c.cy);
        for (int d = 0; d <= 8; ++d) ASSERT_EQ(EmuMapRead8(0x02007B00 + d), kHalf8[d]) << d;
        std::vector<uint16_t> expect(208, 0);
        const int centre = c.cy - 1;
        for (int d = 1; d <= std::min(8, c.cy) - 1; ++d)
            if (centre - d >= 0 && centre - d < 208) expect[centre - d] = Entry(c.cx, kHalf8[d]);
        for (int d = 0; d < 8; ++d)
            if (centre + d >= 0 && centre + d < 208) expect[centre + d] = Entry(c.cx, kHalf8[d]);
        EXPECT_EQ(Lines(), expect);
    }
    // Spot checks of the clipping rules themselves.
    Circle(0x84, 8, 100, 0);
    NFldUpdateCircleWindow();
    EXPECT_EQ(Lines()[0], Entry(100, kHalf8[1]));
    Circle(0x84, 8, 100, 200);
    NFldUpdateCircleWindow();
    EXPECT_EQ(Lines()[206], Entry(100, kHalf8[7]));
    EXPECT_EQ(Lines()[207], 0);
    // Neither buffer is written past its 208 lines.
    EXPECT_EQ(EmuMapRead16(kBufferA - 2), 0xDEADu);
    EXPECT_EQ(EmuMapRead16(kBufferB + 2 * 208), 0xDEADu);
}

TEST_F(WindowShapesTest, BeamPutsTheRightEdgeHighAndCrossedLinesGetFF) {
    // Counter even, phase A to 0: top edge 0x40, slope -24 left and +24 right.
    EmuMapWrite8(0x02000521, 0x20);
    EmuMapWrite16(0x02000790, 0);
    EmuMapWrite16(0x02000783, 0xFFCE);
    NFldUpdateWaveLines();
    EXPECT_EQ(EmuMapRead16(0x02000790), 1u);
    EXPECT_EQ(EmuMapRead8(0x02000027), 0x40);
    std::vector<uint16_t> lines = Lines();
    for (int t = 0; t < 104; ++t) {
        const int left = 0x4000 - 24 * (t + 1), right = 0x4C00 + 24 * (t + 1);
        ASSERT_EQ(lines[2 * t], (right >> 8) << 8 | left >> 8) << t;
        ASSERT_EQ(lines[2 * t + 1], lines[2 * t]);
    }
    EXPECT_EQ(lines[0], 0x4C3F);
    EXPECT_EQ(lines[207], 0x5536);

    // Counter odd at its wrap, phase B to 0: top edge 0xEF, both edges run into 0xFFFF.
    EmuMapWrite16(0x02000790, 0xFFFF);
    EmuMapWrite16(0x02000785, 0xFFE2);
    NFldUpdateWaveLines();
    EXPECT_EQ(EmuMapRead8(0x02000027), 0xEF);
    lines = Lines();
    EXPECT_EQ(lines[0], 0xFCEF);
    EXPECT_EQ(lines[32], 0xFFFE);
    for (int i = 34; i < 208; ++i) ASSERT_EQ(lines[i], 0x00FF) << i;

    // The beam is off: nothing changes.
    EmuMapWrite8(0x02000521, 0xDF);
    const uint8_t toggle = EmuMapRead8(0x02000566);
    NFldUpdateWaveLines();
    EXPECT_EQ(EmuMapRead8(0x02000566), toggle);
}

TEST_F(WindowShapesTest, BeamNegationGoesThroughTheMaskWord) {
    // s = S[64 + 64] ... a negative sine: counter 0x00FF gives k = 128 + 64 = 192, S = -127.
    EmuMapWrite8(0x02000521, 0x20);
    EmuMapWrite16(0x02000790, 0x00FF);
    EmuMapWrite16(0x02000785, 0x7FE2);  // phase high byte 0x80 after the step: top edge 0x70
    NFldUpdateWaveLines();
    std::vector<uint16_t> lines = Lines();
    // f = -278, g = -230: both edges move left, the left one stops at 0.
    int left = 0x7000, right = 0x7C00;
    for (int t = 0; t < 104; ++t) {
        left = std::max(0, left - 278);
        right = std::max(0, right - 230);
        const int l = left >> 8, r = right >> 8;
        ASSERT_EQ(lines[2 * t], l < r ? (r << 8 | l) : 0x00FF) << t;
    }
}

TEST_F(WindowShapesTest, SpotlightFollowsItsObjectAndFillsATriangle) {
    hookscreens::Screens screens;
    UiEventFlashOpen();
    const cUiFlbBase* flash = screens.One(UiScreenTable[hookscreens::kEventFlashRow].id);
    ASSERT_NE(flash, nullptr);
    EmuMapWrite8(0x02000781, 1);
    EmuMapWrite16(0x0200077F, 41 * 2);
    EmuMapWrite8(0x0200086A + 41 * 2, 92);   // cx = 100
    EmuMapWrite8(0x0200086D + 41 * 2, 120);  // cy = 120
    EmuMapWrite16(0x02000790, 0x00C0);
    NFldUpdateSpotlightWindow();
    EXPECT_EQ(EmuMapRead16(0x02000790), 0x0100u);
    // The event flash follows the object, moved by the hook.s own offset (-48, -96).
    EXPECT_EQ(flash->offsetX, 2 * 100 - 16 - 48);
    EXPECT_EQ(flash->offsetY, 2 * 120 - 64 - 96);
    // Phase 0x0100: a = 2, corners at a -/+ 0x20.
    EXPECT_EQ(EmuMapRead8(0x0200075C), 100);
    EXPECT_EQ(EmuMapRead8(0x0200075D), 72);
    const int topY = EmuMapRead8(0x0200002C), bottomY = EmuMapRead8(0x0200002F);
    EXPECT_EQ(topY, 72);
    EXPECT_LE(EmuMapRead8(0x02000032), bottomY);
    const std::vector<uint16_t> lines = Lines();
    for (int i = 0; i < 208; ++i) {
        if (i < topY || i >= bottomY) {
            ASSERT_EQ(lines[i], 0) << i;
        } else if (lines[i] != 0) {
            ASSERT_LT(lines[i] >> 8, lines[i] & 0xFF) << i;  // left edge in the high byte
        }
    }
    // Just under the apex the window is narrow and holds the apex's column.
    EXPECT_LE(lines[topY + 1] >> 8, 100);
    EXPECT_GE(lines[topY + 4] & 0xFF, 100);

    // Low on the screen the triangle is cut at line 207 and nothing past the buffer moves.
    EmuMapWrite8(0x0200086D + 41 * 2, 240);
    NFldUpdateSpotlightWindow();
    EXPECT_EQ(EmuMapRead16(kBufferA - 2), 0xDEADu);
    EXPECT_EQ(EmuMapRead16(kBufferB + 2 * 208), 0xDEADu);
}

TEST_F(WindowShapesTest, ZeroLinesClearNextBufferAndEdgeSlope) {
    EXPECT_EQ(NFldZeroWindowLines(3, kBufferA), kBufferA + 6);
    EXPECT_EQ(EmuMapRead16(kBufferA + 4), 0u);
    EXPECT_EQ(EmuMapRead16(kBufferA + 6), 0xDEADu);
    EXPECT_EQ(NFldZeroWindowLines(0x8001, kBufferA + 6), kBufferA + 6);
    EXPECT_EQ(EmuMapRead16(kBufferA + 6), 0xDEADu);
    NFldClearNextWindowBuffer();  // toggle 0 -> 1: buffer B
    EXPECT_EQ(EmuMapRead8(0x02000566), 1);
    EXPECT_EQ(Lines(), std::vector<uint16_t>(208, 0));
    EXPECT_EQ(EmuMapRead16(kBufferA + 8), 0xDEADu);

    struct Slope {
        uint8_t end, start, lines;
        uint16_t result;
        int answer;
    } const slopes[] = {{30, 10, 4, 0x0500, 0}, {10, 30, 3, static_cast<uint16_t>(-20 * 256 / 3), 1},
                        {7, 7, 5, 0, 0}, {9, 2, 0, 0x1234, 0}};
    for (const Slope& s : slopes) {
        EmuMapWrite8(0x02000026, s.end);
        EmuMapWrite8(0x02000027, s.start);
        EmuMapWrite8(0x02000028, s.lines);
        uint16_t result = 0x1234;
        EXPECT_EQ(NFldComputeEdgeSlope(&result), s.answer);
        EXPECT_EQ(result, s.result) << int{s.end} << " " << int{s.start};
    }
}

}  // namespace

namespace {

// The half-width table of a large circle runs into the unused line table 0, never into
// line table 1 (the layer-base channel's table at 0x02007B9C).
TEST_F(WindowShapesTest, LargeCirclesStayClearOfLineTable1) {
    for (uint32_t a = 0x02007B9C; a < 0x02007BF8; ++a) EmuMapWrite8(a, 0x77);
    for (uint8_t radius : {63, 100, 127}) {
        Circle(0x80 | (radius / 2), radius, 120, 100);
        NFldUpdateCircleWindow();
        for (uint32_t a = 0x02007B9C; a < 0x02007BF8; ++a) ASSERT_EQ(EmuMapRead8(a), 0x77) << int{radius};
    }
}

}  // namespace

namespace {

// Edge positions in 8.8 fixed point, the slope added before each line's entry.
std::vector<uint16_t> Segment(int lines, int left, int leftSlope, int right, int rightSlope) {
    std::vector<uint16_t> out;
    for (int j = 0; j < lines; ++j) {
        left += leftSlope;
        right += rightSlope;
        const int l = (left & 0xFFFF) >> 8, r = (right & 0xFFFF) >> 8;
        out.push_back(static_cast<uint16_t>(l < r ? (l << 8 | r) : 0));
    }
    return out;
}

TEST_F(WindowShapesTest, SpotlightFlatBottomAndGeneralTriangles) {
    EmuMapWrite8(0x02000781, 1);
    EmuMapWrite16(0x0200077F, 0);
    EmuMapWrite8(0x0200086A, 92);  // cx = 100
    EmuMapWrite8(0x0200086D, 100);  // cy = 100
    // Phase 0x40: both lower corners on line 111, at x 77 and 122; apex (100, 52).
    EmuMapWrite16(0x02000790, 0x0000);
    NFldUpdateSpotlightWindow();
    EXPECT_EQ(EmuMapRead8(0x0200075E + 1), 111);
    EXPECT_EQ(EmuMapRead8(0x02000760 + 1), 111);
    std::vector<uint16_t> expect(208, 0);
    const std::vector<uint16_t> flat = Segment(59, 100 << 8, (77 - 100) * 256 / 59, 100 << 8, (122 - 100) * 256 / 59);
    std::copy(flat.begin(), flat.end(), expect.begin() + 52);
    EXPECT_EQ(Lines(), expect);

    // Phase 0x100 with cy = 120: apex (100, 72), corners (123, 109) and (121, 131). The
    // right edge ends first and goes on along the third edge.
    EmuMapWrite8(0x0200086D, 120);
    EmuMapWrite16(0x02000790, 0x00C0);
    NFldUpdateSpotlightWindow();
    expect.assign(208, 0);
    const int leftSlope = (121 - 100) * 256 / 59;
    const std::vector<uint16_t> first = Segment(37, 100 << 8, leftSlope, 100 << 8, (123 - 100) * 256 / 37);
    const std::vector<uint16_t> second =
        Segment(22, (100 << 8) + 37 * leftSlope, leftSlope, 123 << 8, (121 - 123) * 256 / 22);
    std::copy(first.begin(), first.end(), expect.begin() + 72);
    std::copy(second.begin(), second.end(), expect.begin() + 109);
    EXPECT_EQ(Lines(), expect);

    // Phase 0x80: both lower corners lie left of the apex, (77, 108) and (77, 131). Both
    // edges lean left, so the edge to the upper corner is the left one; it ends first and
    // the left edge goes on straight down to the lower corner.
    EmuMapWrite16(0x02000790, 0x0040);
    NFldUpdateSpotlightWindow();
    expect.assign(208, 0);
    const int rightSlope = (77 - 100) * 256 / 59;
    const std::vector<uint16_t> upper = Segment(36, 100 << 8, (77 - 100) * 256 / 36, 100 << 8, rightSlope);
    const std::vector<uint16_t> lower = Segment(23, 77 << 8, 0, (100 << 8) + 36 * rightSlope, rightSlope);
    std::copy(upper.begin(), upper.end(), expect.begin() + 72);
    std::copy(lower.begin(), lower.end(), expect.begin() + 108);
    EXPECT_EQ(Lines(), expect);
}

}  // namespace

}  // namespace window_shapes_test
