// Window shapes: the shape table's transfer into the window line records, circles in their
// variants and triangles, observed in the table, the records and the data port.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/battle.h"

namespace window_shapes_test {

// Each test pokes shape parameters into emulated memory, calls one builder, and reads back what it
// left there. A shape is first built as 256 table entries of a left and a right byte, entry 128
// being the first row below the centre. Drawing a circle of nonzero size or a triangle then also
// transfers the table to the line records, shifted by the placement byte, so one call can be
// checked in both places. The transfer counter tells a refreshed window from one left alone.
constexpr uint32_t kTable = 0x020095F4;
// Records are 4 bytes long and a span sits in bytes 2 and 3. The records of lines -128 to -1 lie
// directly below this address, from 0x020097F4, which is where the 512-byte table ends.
constexpr uint32_t kRecords = 0x020099F4;  // line 0
constexpr uint32_t kChanged = 0x0200616A;
constexpr uint32_t kHalfWidths = 0x02009DF4;
// Stored low byte first, this is left 0xFF and right 0x00. Left above right covers no column.
constexpr uint16_t kEmpty = 0x00FF;

struct Span {
    int left, right;
    bool operator==(const Span&) const = default;
};

class WindowShapesTest : public frame_steps_test::FrameStepsTest {
protected:
    static Span Entry(int i) { return {B(kTable + 2 * i), B(kTable + 2 * i + 1)}; }
    static Span Line(int line) { return {B(kRecords + 4 * line + 2), B(kRecords + 4 * line + 3)}; }
    static bool EmptyEntry(int i) { return W(kTable + 2 * i) == kEmpty; }
    // The entries holding a span (left below right).
    static int SpanEntries() {
        int n = 0;
        // An entry whose left is equal to or above its right is not counted, so crossed edges such
        // as 120 and 119 count as no span even though they differ from the empty word.
        for (int i = 0; i < 256; ++i) n += Entry(i).left < Entry(i).right;
        return n;
    }
    // The placement is fixed at 0x80, which puts entry i on line i. Phase and amplitude are
    // rewritten on each call, so a phase advanced by an earlier draw doesn't carry over into the
    // next one.
    static void Circle(uint8_t size, uint8_t cx, uint8_t variant, uint8_t phase = 0, uint8_t amplitude = 0) {
        SetB(0x020095E8, size);
        SetB(0x020095E9, cx);
        SetB(0x020095EA, 0x80);
        SetB(0x020095EE, amplitude);
        SetB(0x020095EF, phase);
        SetB(0x020095F0, variant);
        BGfxDrawCircleWindow();
    }
    // Returns a copy, which a test must take before the next draw overwrites the table.
    static std::vector<uint8_t> TableBytes() { return Bytes(kTable, 512); }
    // Rows written down from the centre line through the data port.
    static uint32_t PortRows() { return (W(kEmuWramPort + 1) - 0x96F4) / 2; }
};

// ---- clear and transfer ------------------------------------------------------------------------

TEST_F(WindowShapesTest, ClearEmptiesEveryEntryAndLeavesItsRegisters) {
    Fill(kTable, 512, 0x12);
    // The high byte starts nonzero to show that it is lost: 0x3456 comes back as 0x56.
    emu::Put<16>(emu::kY, 0x3456);
    BGfxClearShapeTable();
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(EmptyEntry(i)) << i;
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x40u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x56u);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x00FFu);
}

struct TransferCase {
    uint8_t placement, variant;
    int firstShapeLine;  // line that receives entry 0
    uint16_t fill;       // written to lines 0 .. firstShapeLine - 1
};

class WindowShapesTransferTest : public WindowShapesTest, public ::testing::WithParamInterface<TransferCase> {};

TEST_P(WindowShapesTransferTest, EntryILandsOnPlacementPlusIMinus128UpToLine150) {
    const TransferCase c = GetParam();
    Fill(kRecords - 4 * 128, 4 * 384, 0xAB);
    // Each entry gets a value of its own, so a shift by a single line cannot go unnoticed.
    for (int i = 0; i < 256; ++i) SetW(kTable + 2 * i, 0x4000 + i);
    SetB(0x020095EA, c.placement);
    SetB(0x020095F0, c.variant);
    BGfxCopyShapeToWindowLines();
    for (int line = -128; line <= 255; ++line) {
        const uint32_t r = kRecords + 4 * line;
        ASSERT_EQ(W(r), 0xABABu) << line;  // bytes 0-1 belong to the screen set-up
        uint16_t expected = 0xABAB;
        if (line <= 150) {
            const int entry = line - c.firstShapeLine;
            if (entry < 0 && line >= 0) expected = c.fill;
            else if (entry >= 0) expected = entry < 256 ? 0x4000 + entry : kEmpty;
        }
        ASSERT_EQ(W(r + 2), expected) << "line " << line;
    }
    EXPECT_EQ(B(kChanged), 1);
}

INSTANTIATE_TEST_SUITE_P(Placements, WindowShapesTransferTest,
                         ::testing::Values(TransferCase{0x80, 0, 0, kEmpty}, TransferCase{0x00, 0, -128, kEmpty},
                                           TransferCase{0xFF, 0, 127, kEmpty},
                                           TransferCase{0x81, 3, 1, 0x4000},  // variant 3 continues its top line
                                           TransferCase{0x83, 0x83, 3, kEmpty},  // 0x83 is not variant 3 here
                                           TransferCase{23, 0, -105, kEmpty}));

// The counter goes up by one per transfer, from 4 to 5 here, whatever the table holds.
TEST_F(WindowShapesTest, AnEmptyTableStillCountsAsAChange) {
    BGfxClearShapeTable();
    SetB(0x020095EA, 0x80);
    SetB(kChanged, 4);
    BGfxCopyShapeToWindowLines();
    EXPECT_EQ(B(kChanged), 5);
    EXPECT_EQ(Line(0), (Span{0xFF, 0x00}));
}

// ---- circles -----------------------------------------------------------------------------------

TEST_F(WindowShapesTest, SizeZeroLeavesTheWindowAsItWas) {
    // Size 0x80 behaves like 0. In both cases the records keep 0x44 and the counter stays 0, so no
    // transfer has taken place.
    for (uint8_t size : {0x00, 0x80}) {
        Fill(kTable, 512, 0x33);
        Fill(kRecords, 4 * 151, 0x44);
        Circle(size, 128, 0);
        EXPECT_EQ(SpanEntries(), 0) << int{size};
        EXPECT_EQ(Line(10), (Span{0x44, 0x44}));
        EXPECT_EQ(B(kChanged), 0);
    }
}

// Half-width k serves the row k below the centre and its mirror above it, entries 128 + k and 127
// - k. Two half-widths of 1 therefore fill entries 126 to 129, each reaching from 128 - 1 to 128 +
// 1.
TEST_F(WindowShapesTest, RadiusOneCoversFourLines) {
    Circle(1, 128, 0);
    EXPECT_EQ(B(kHalfWidths), 1);
    EXPECT_EQ(B(kHalfWidths + 1), 1);
    for (int i : {126, 127, 128, 129}) EXPECT_EQ(Entry(i), (Span{127, 129})) << i;
    EXPECT_EQ(SpanEntries(), 4);
    EXPECT_EQ(Line(128), (Span{127, 129}));  // placement 0x80: the centre on line 128
    EXPECT_EQ(Line(126), (Span{127, 129}));
    EXPECT_EQ(Line(125), (Span{0xFF, 0x00}));
}

TEST_F(WindowShapesTest, RadiusTwentyAtTheScreenCentre) {
    Circle(20, 128, 0);
    // The first six rows keep the full half-width of 20, which gives 108 and 148.
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(Entry(128 + k), (Span{108, 148})) << k;
        EXPECT_EQ(Entry(127 - k), (Span{108, 148})) << k;
    }
    // The last row, k = 19, has half-width 6, close to the square root of 400 - 361. Its mirror is
    // entry 127 - 19 = 108.
    EXPECT_EQ(Entry(128 + 19), (Span{122, 134}));
    EXPECT_EQ(Entry(128 - 20), (Span{122, 134}));
    EXPECT_TRUE(EmptyEntry(128 + 20));
    EXPECT_TRUE(EmptyEntry(128 - 21));
    EXPECT_EQ(PortRows(), 20u);
}

TEST_F(WindowShapesTest, RowsPerHalfFollowTheRadius) {
    Circle(20, 128, 0);
    EXPECT_EQ(PortRows(), 20u);
    Circle(127, 128, 0);
    EXPECT_EQ(PortRows(), 127u);
    // Phase 64 is the sine's peak of 127, and 127 x 127 / 256 gives the 63 added. The 191 rows run
    // from entry 128 to entry 318, past the table's last entry and into the records of the
    // negative lines.
    Circle(127, 128, 2, 64);  // pulsed by 63 to radius 190
    EXPECT_EQ(B(kHalfWidths), 190);
    EXPECT_EQ(PortRows(), 191u);
}

// With the centre at 8 even the narrowest row would start at 8 - 6 = 2, so all 40 rows are held at
// 8. At 250 that row would end at 256, so all of them are held at 247.
TEST_F(WindowShapesTest, SpansStopAtTheScreenEdges) {
    Circle(20, 8, 0);
    for (int i = 108; i < 148; ++i) EXPECT_EQ(Entry(i).left, 8) << i;
    Circle(20, 250, 0);
    for (int i = 108; i < 148; ++i) EXPECT_EQ(Entry(i).right, 247) << i;
}

// Entry 0 holds the centre row's span too, and the transfer repeats entry 0 on the lines above the
// shape. The opening therefore reaches the top of the screen for placements below the middle as
// well.
TEST_F(WindowShapesTest, VariantThreeFillsEverythingAboveTheCentreWithItsLine) {
    Circle(20, 128, 3);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(Entry(i), (Span{108, 148})) << i;
    EXPECT_EQ(Entry(147), (Span{122, 134}));
    EXPECT_TRUE(EmptyEntry(148));
}

TEST_F(WindowShapesTest, VariantFourDrawsEachRowTwice) {
    Circle(20, 128, 0);
    const std::vector<uint8_t> plain = TableBytes();
    Circle(20, 128, 4);
    // Row k takes entries 128 + 2k and 129 + 2k, mirrored at 127 - 2k and 126 - 2k. The last row,
    // 19, ends on entries 167 and 88, which makes 40 rows per half.
    for (int k = 0; k < 20; ++k) {
        const Span row{plain[2 * (128 + k)], plain[2 * (128 + k) + 1]};
        EXPECT_EQ(Entry(128 + 2 * k), row) << k;
        EXPECT_EQ(Entry(129 + 2 * k), row) << k;
        EXPECT_EQ(Entry(127 - 2 * k), row) << k;
        EXPECT_EQ(Entry(126 - 2 * k), row) << k;
    }
    EXPECT_EQ(PortRows(), 40u);
}

// Variant 6 keeps every second row in both halves, 10 + 10 entries. Variant 7 does so only below
// the centre and leaves the upper half whole, 10 + 20.
TEST_F(WindowShapesTest, VariantsSixAndSevenHalveTheirRows) {
    Circle(20, 128, 0);
    const std::vector<uint8_t> plain = TableBytes();
    auto row = [&](int k) { return Span{plain[2 * (128 + k)], plain[2 * (128 + k) + 1]}; };
    Circle(20, 128, 6);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Entry(128 + k), row(2 * k)) << k;
        EXPECT_EQ(Entry(127 - k), row(2 * k)) << k;
    }
    EXPECT_EQ(SpanEntries(), 20);
    Circle(20, 128, 7);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(Entry(128 + k), row(2 * k)) << k;
    for (int k = 0; k < 20; ++k) EXPECT_EQ(Entry(127 - k), row(k)) << k;
    EXPECT_EQ(SpanEntries(), 30);
}

TEST_F(WindowShapesTest, VariantsNineAndUpDrawAsSeven) {
    Circle(30, 100, 7);
    const std::vector<uint8_t> seven = TableBytes();
    for (uint8_t v : {9, 127}) {
        Circle(30, 100, v);
        EXPECT_EQ(TableBytes(), seven) << int{v};
    }
}

TEST_F(WindowShapesTest, WaveVariantsPulseOnlyForTheWholeByte) {
    // 40 x 127 / 256 is 19.8, cut to 19, so the radius becomes 59. Circle does not write the three
    // bytes after the variant, so the values checked there come from the draw itself.
    Circle(40, 128, 2, 64);  // pulsed: 40 + 40 x 127 / 256
    EXPECT_EQ(B(kHalfWidths), 59);
    EXPECT_EQ(B(0x020095EF), 72);  // the phase moved by 8
    EXPECT_EQ(B(0x020095F1), 8);
    EXPECT_EQ(B(0x020095F2), 4);
    EXPECT_EQ(B(0x020095F3), 32);
    Circle(40, 128, 0x82, 64);  // drawn as 2 without the pulse
    EXPECT_EQ(B(kHalfWidths), 40);
    // Every line shifted by the wave and kept inside the edges.
    for (int i = 0; i < 256; ++i) {
        const Span s = Entry(i);
        // Empty entries have right 0 and would fail the edge checks.
        if (s.right == 0) continue;
        ASSERT_GE(s.left, 8) << i;
        ASSERT_LE(s.right, 247) << i;
    }
    // The wave moves both edges by the same amount, so the centre row keeps its width of 2 x 40.
    EXPECT_EQ(Entry(128).right - Entry(128).left, 80);
}

// Variant 1 moves the phase by 2 per draw. The sway shifts a row without changing its width: with
// amplitude 64 the centre row leaves 108 but stays 40 wide.
TEST_F(WindowShapesTest, VariantOneSwaysTheInnerRows) {
    Circle(20, 128, 1, 0, 0);
    EXPECT_EQ(B(0x020095EF), 2);
    Circle(20, 128, 0);
    const std::vector<uint8_t> plain = TableBytes();
    Circle(20, 128, 1, 0, 0);  // amplitude 0: the plain disc
    EXPECT_EQ(TableBytes(), plain);
    Circle(20, 128, 1, 0, 64);
    EXPECT_NE(Entry(128).left, 108);
    EXPECT_EQ(Entry(128).right - Entry(128).left, 40);
}

// No builder writes outside the shape table, the scratch records and the half-width table
// (besides the lines it transfers, its parameters and the direct page).
TEST_F(WindowShapesTest, BuildersStayInsideTheirTables) {
    struct Case {
        uint8_t size, variant, phase;
    };
    // These cases reach furthest: 127 is the largest size, variant 4 doubles its rows and phase 64
    // gives the strongest pulse.
    for (const Case c : {Case{127, 4, 0}, Case{127, 2, 64}, Case{127, 5, 64}, Case{127, 8, 64}, Case{127, 7, 0}}) {
        // Memory is refilled for each case, so a change is charged to the variant that made it.
        Fill(0x02000000, 0x10000, 0x5C);
        const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
        Circle(c.size, 128, c.variant, c.phase);
        for (uint32_t i = 0; i < 0x10000; ++i) {
            const uint32_t a = 0x02000000 + i;
            if (B(a) == before[i]) continue;
            // Direct page: the work words and the signed sine's sign byte.
            const bool direct = (a >= 0x02000010 && a <= 0x02000029) || a == 0x02000067;
            const bool params = a >= 0x020095E8 && a <= 0x020095F3;
            const bool shapes = a >= 0x020095F4 && a <= 0x020099F3;
            const bool widths = a >= 0x02009DF4 && a <= 0x02009E7F;
            // Of the lines, only records 0 to 150 may change, and in them only bytes 2 and 3.
            const bool lines = a >= kRecords && a <= kRecords + 4 * 150 + 3 && (a - kRecords) % 4 >= 2;
            ASSERT_TRUE(direct || params || shapes || widths || lines || a == kChanged)
                << std::hex << a << " variant " << int{c.variant};
        }
    }
}

// ---- triangles ---------------------------------------------------------------------------------

void Triangle(int x0, int y0, int x1, int y1, int x2, int y2, uint8_t c = 0x80) {
    // The vertices go in as x, y byte pairs. c shifts the shape sideways by c - 128, so the
    // default 0x80 leaves each x as given.
    const int v[6] = {x0, y0, x1, y1, x2, y2};
    for (int i = 0; i < 6; ++i) EmuMapWrite8(0x0200612E + i, v[i]);
    EmuMapWrite8(0x02006127, c);
    EmuMapWrite8(0x02006128, 0x80);
    BGfxDrawTriangleWindow();
}

TEST_F(WindowShapesTest, TriangleCoversItsTopLineToTheLineAboveItsLowest) {
    Triangle(100, 20, 160, 60, 120, 90);
    // The builder works on a reordered copy that starts with the top vertex; here the other two
    // change places.
    EXPECT_EQ(Bytes(0x02006134, 6), (std::vector<uint8_t>{100, 20, 120, 90, 160, 60}));
    EXPECT_TRUE(EmptyEntry(19));
    EXPECT_EQ(Entry(20), (Span{100, 101}));
    EXPECT_EQ(Entry(60), (Span{111, 159}));
    for (int i = 20; i < 89; ++i) ASSERT_LT(Entry(i).left, Entry(i).right) << i;
    // On the last line drawn the edges have crossed, left 120 over right 119. That is no visible
    // span, yet not the empty word either, which is why the loop above stops at 88.
    EXPECT_EQ(Entry(89), (Span{120, 119}));
    for (int i = 90; i < 256; ++i) ASSERT_TRUE(EmptyEntry(i)) << i;
    EXPECT_EQ(Line(20), (Span{100, 101}));  // placement 0x80: vertex line i on line i
    EXPECT_EQ(B(kChanged), 1);
}

// With two vertices on the top line, the first row already has the full width from 100 to 140
// instead of starting one column wide.
TEST_F(WindowShapesTest, TriangleWithAFlatTop) {
    Triangle(100, 20, 140, 20, 120, 90);
    EXPECT_EQ(Entry(20), (Span{100, 140}));
    EXPECT_EQ(Entry(89), (Span{120, 119}));
    EXPECT_TRUE(EmptyEntry(19));
}

// Unlike a circle of size zero, a triangle without height still transfers its empty table and so
// closes the window.
TEST_F(WindowShapesTest, TriangleOnOneLineDrawsNothingButRefreshes) {
    Fill(kRecords, 4 * 151, 0x44);
    Triangle(100, 50, 140, 50, 120, 50);
    EXPECT_EQ(SpanEntries(), 0);
    EXPECT_EQ(Line(50), (Span{0xFF, 0x00}));
    EXPECT_EQ(B(kChanged), 1);
}

TEST_F(WindowShapesTest, TriangleEdgesOffTheScreenAreReplaced) {
    // With c = 0 the top vertex lies at 100 - 128 = -28 and its left edge is set to 8.
    Triangle(100, 20, 200, 60, 150, 90, 0x00);  // x + c - 128 below 9: 8
    EXPECT_EQ(Entry(20).left, 8);
    for (int i = 20; i < 89; ++i) ASSERT_GE(Entry(i).left, 8) << i;
    // 0xC0 adds 64: the vertex at 200 moves to 264 and is held at 247, while the top at 164 is on
    // the screen and stays.
    Triangle(100, 20, 200, 60, 150, 90, 0xC0);  // 184 and more reach 248: 247
    EXPECT_EQ(Entry(60).right, 247);
    EXPECT_EQ(Entry(20).left, 164);
}

}  // namespace window_shapes_test
