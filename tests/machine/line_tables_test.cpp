// Line tables: buffers and their swap, record sizes (and the refusal of sizes the buffers
// cannot hold), column writes from run lists, the display-control split, fills from the
// display shadow, and the polygon window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/bios.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace line_tables_test {

namespace {

// Every test starts on cleared emulated memory with the A buffers current and stray-write counting
// at zero, and hands back the earlier memory and table state at the end. A test that wants buffer
// B swaps once itself.
class LineTablesTest : public ::testing::Test {
protected:
    // The arena is copied before it is cleared, and the table state is kept separately because it
    // is a global outside that memory. The selector goes to 0 before the set-up so that the A
    // buffers are bound whatever an earlier test left selected.
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        savedTables_ = EmuLineTables;
        EmuLineTables.selector = 0;
        EmuInitLineTables();
        EmuResetPolygonWindow();
        EmuResetStrayCounts();
        PendingReset();
    }
    // The stray-write check covers the whole test, since the counter was reset in SetUp, so a
    // write outside mapped memory fails a test even if its own expectations hold. The count is
    // read before it is reset for the next test.
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = savedTables_;
        EmuResetPolygonWindow();
        EXPECT_EQ(EmuStrayWriteCount(), 0u);
        EmuResetStrayCounts();
    }

    // Writes a run list of u16 values at an emulated address and answers the address.
    static uint32_t RunList(uint32_t address, std::vector<uint16_t> values) {
        // Values lie 2 bytes apart. The column writers read them as pairs of line count and value,
        // so {80, 1, 0, 2} means 80 lines of 1, then 2 for all the remaining lines.
        for (size_t i = 0; i < values.size(); ++i) EmuMapWrite16(address + 2 * static_cast<uint32_t>(i), values[i]);
        return address;
    }
    // The stride is the record size at the time of the call, so reading after a size change
    // addresses other bytes than those written before it. The buffer is passed in, which lets a
    // test look at the one that is not current.
    static uint16_t ScrollAt(uint32_t buffer, uint32_t line, uint32_t byte) {
        return EmuMapRead16(buffer + line * EmuLineTables.recordSize + byte);
    }
    // Follows the current window buffer, unlike ScrollAt. In the polygon tests byte 0 of a record
    // is the right edge and byte 1 the left edge.
    static uint8_t WindowByte(uint32_t line, uint32_t byte) {
        return EmuMapRead8(EmuLineTables.windowBuffer + line * kEmuWindowRecordSize + byte);
    }

    MemorySnapshot saved_;
    EmuLineTablesState savedTables_{};
};

// All lists in emulated memory are built at this one address, each overwriting the last. The
// writers answer the address behind the pairs they used, so the result minus kList is the number
// of bytes consumed.
constexpr uint32_t kList = 0x02030000;

TEST_F(LineTablesTest, InitSetsDefaultsAndSwapAlternatesTheBufferPairs) {
    // The flags and a 34-byte record size are set first, so that the defaults seen afterwards must
    // come from the second set-up and not from the one in SetUp.
    EmuLineTables.scrollPresent = EmuLineTables.windowPresent = EmuLineTables.dispcntPresent = 1;
    EmuSetLineRecordSize(40);
    EmuInitLineTables();
    EXPECT_EQ(EmuLineTables.lastRegisterOffset, 30);
    EXPECT_EQ(EmuLineTables.recordSize, 24);
    EXPECT_EQ(EmuLineTables.scrollPresent + EmuLineTables.windowPresent + EmuLineTables.dispcntPresent, 0);

    struct Buffers {
        uint32_t scroll, window, dispcnt;
    };
    const Buffers a{0x0203A000, 0x03005000, 0x03006E00}, b{0x0203B900, 0x03005F00, 0x03006F40};
    // Even frames expect the A set and odd frames the B set, with all three buffers changing
    // together. Four swaps end on A again, so the single swap after the loop selects B.
    for (int frame = 0; frame < 4; ++frame) {
        const Buffers& want = frame % 2 == 0 ? a : b;
        EXPECT_EQ(EmuLineTables.scrollBuffer, want.scroll) << frame;
        EXPECT_EQ(EmuLineTables.windowBuffer, want.window) << frame;
        EXPECT_EQ(EmuLineTables.dispcntBuffer, want.dispcnt) << frame;
        EmuSwapLineTables();
    }
    EmuSwapLineTables();  // B
    // Rebinding has to derive the buffer addresses from the selector without flipping it: selector
    // 1 still gives the B scroll buffer.
    EmuRebindLineTables();
    EXPECT_EQ(EmuLineTables.selector, 1);
    EXPECT_EQ(EmuLineTables.scrollBuffer, b.scroll);
}

// The argument is the last register offset of a record, and the size is that offset minus 6,
// accepted from 0 to 40 bytes. 46 gives 40 and fits, 47 would give 41, and 5 would go below zero.
// 0x12E is cut to 0x2E, which is 46, and is taken.
TEST_F(LineTablesTest, RecordSizeIsTakenOnlyWhenTheBuffersHoldIt) {
    struct Case {
        uint32_t n;
        bool taken;
        uint16_t recordSize;
    };
    const Case cases[] = {
        {30, true, 24}, {40, true, 34}, {46, true, 40}, {6, true, 0}, {0x12E, true, 40},  // low 8 bits kept
        {5, false, 0},  {0, false, 0},  {47, false, 0}, {200, false, 0}, {255, false, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from offset 40 and 34-byte records, values no refused case could
        // produce by itself, so a refusal that changed either field would show.
        EmuInitLineTables();
        EmuSetLineRecordSize(40);
        EXPECT_EQ(EmuSetLineRecordSize(c.n), c.taken ? 1 : 0) << c.n;
        if (c.taken) {
            EXPECT_EQ(EmuLineTables.recordSize, c.recordSize) << c.n;
            EXPECT_EQ(EmuLineTables.lastRegisterOffset, c.n & 0xFF) << c.n;
        } else {
            EXPECT_EQ(EmuLineTables.recordSize, 34) << c.n << ": a refused size keeps the current one";
            EXPECT_EQ(EmuLineTables.lastRegisterOffset, 40) << c.n;
        }
    }
}

TEST_F(LineTablesTest, RefusedRecordSizesNeverWritePastTheScrollBuffers) {
    // Sentinels right behind buffer B and in front of buffer A.
    const uint32_t behind = kEmuScrollTableB + kEmuLineCount * kEmuScrollRecordMax;
    EmuFill(0xA5A5A5A5, behind, 64);
    EmuFill(0xA5A5A5A5, kEmuScrollTableA - 64, 64);
    EmuSwapLineTables();  // B current
    // These offsets would give records too large for the buffers or, for 2, a negative size. The
    // fills and the column write run after each refusal because they use the stored size as their
    // stride.
    for (uint32_t n : {47u, 100u, 255u, 2u}) {
        EmuSetLineRecordSize(n);
        EmuFillLineTables();
        EmuFillCurrentLineTables();
        EmuWriteLineColumn(n, RunList(kList, {0, 0x7777}));
    }
    for (uint32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(EmuMapRead8(behind + i), 0xA5) << i;
        EXPECT_EQ(EmuMapRead8(kEmuScrollTableA - 64 + i), 0xA5) << i;
    }
    // The largest size still fits: its last column of line 159 is the buffer's last halfword.
    EmuSetLineRecordSize(46);
    EmuWriteLineColumn(46, RunList(kList, {0, 0x1234}));
    EXPECT_EQ(EmuMapRead16(behind - 2), 0x1234);
    EXPECT_EQ(EmuMapRead8(behind), 0xA5);
}

TEST_F(LineTablesTest, ColumnRunsFillAllLines) {
    // One pair for all lines.
    uint32_t next = EmuWriteLineColumn(0x10, RunList(kList, {160, 5}));
    EXPECT_EQ(next, kList + 4);
    for (uint32_t line = 0; line < kEmuLineCount; ++line) ASSERT_EQ(ScrollAt(kEmuScrollTableA, line, 8), 5) << line;

    // Two runs; a count of 0 serves every remaining line.
    next = EmuWriteLineColumn(0x12, RunList(kList, {80, 1, 0, 2, 0xEEEE, 0xEEEE}));
    EXPECT_EQ(next, kList + 8);
    for (uint32_t line = 0; line < kEmuLineCount; ++line)
        ASSERT_EQ(ScrollAt(kEmuScrollTableA, line, 10), line < 80 ? 1 : 2) << line;

    // Several short runs; an odd offset takes the halfword at the even byte below it.
    next = EmuWriteLineColumn(0x15, RunList(kList, {10, 7, 150, 9}));
    EXPECT_EQ(next, kList + 8);
    EXPECT_EQ(ScrollAt(kEmuScrollTableA, 9, 12), 7);
    EXPECT_EQ(ScrollAt(kEmuScrollTableA, 10, 12), 9);

    // The other buffer was not touched.
    EXPECT_EQ(EmuMapRead16(kEmuScrollTableB + 8), 0);
}

// Scroll columns start at offset 0x08 and window columns at 0x40, so 0x1E is scroll byte 22 and
// 0x56 is window byte 22. The upper limit of the scroll range moves with the record size, while
// the window range is fixed.
TEST_F(LineTablesTest, ColumnOffsetsChooseTheTable) {
    struct Case {
        uint32_t n, offset;
        bool window;  // else scroll
        uint32_t byte;
    };
    const Case cases[] = {
        {30, 0x08, false, 0}, {30, 0x1E, false, 22}, {46, 0x28, false, 32}, {46, 0x2E, false, 38},
        {40, 0x28, false, 32},  // 34-byte records: 0x28 still lands in the scroll table
        {30, 0x40, true, 0},  {30, 0x48, true, 8},   {30, 0x56, true, 22},
    };
    for (const Case& c : cases) {
        // Memory is cleared for each case, so 0xBEEF left by the previous column cannot satisfy a
        // later one. The set-up has to follow, as it puts the record size back to 24 before the
        // case chooses its own.
        std::memset(g_emuArena, 0, kEmuMemorySize);
        EmuInitLineTables();
        EmuSetLineRecordSize(c.n);
        EXPECT_EQ(EmuWriteLineColumn(c.offset, RunList(kList, {0, 0xBEEF})), kList + 4) << c.offset;
        const uint32_t stride = c.window ? kEmuWindowRecordSize : EmuLineTables.recordSize;
        const uint32_t table = c.window ? kEmuWindowTableA : kEmuScrollTableA;
        for (uint32_t line : {0u, 77u, 159u})
            EXPECT_EQ(EmuMapRead16(table + line * stride + c.byte), 0xBEEF) << c.offset << " line " << line;
    }
}

TEST_F(LineTablesTest, ColumnOffsetsOutsideBothTablesAreRefused) {
    EmuFill(0x5A5A5A5A, kEmuScrollTableA, kEmuLineCount * 24);
    EmuFill(0x5A5A5A5A, kEmuWindowTableA, kEmuLineCount * kEmuWindowRecordSize);
    // With 24-byte records the columns are 0x08 to 0x1E and 0x40 to 0x56, so these values sit just
    // outside each range, in the gap between them, or far beyond. A refusal answers the unchanged
    // list address, which tells the caller that no pair was consumed.
    for (uint32_t offset : {0x00u, 0x06u, 0x20u, 0x3Eu, 0x58u, 0x100u}) {
        EXPECT_EQ(EmuWriteLineColumn(offset, RunList(kList, {0, 0x1111})), kList) << offset;
        EXPECT_EQ(EmuWriteLineColumnScaled(offset, kList), kList) << offset;
    }
    for (uint32_t i = 0; i < kEmuLineCount * 24; ++i) ASSERT_EQ(EmuMapRead8(kEmuScrollTableA + i), 0x5A) << i;
    for (uint32_t i = 0; i < kEmuLineCount * kEmuWindowRecordSize; ++i)
        ASSERT_EQ(EmuMapRead8(kEmuWindowTableA + i), 0x5A) << i;
}

TEST_F(LineTablesTest, RunListMayLieInHostStorage) {
    // The address comes from the arena allocator instead of the emulated map, so the writer must
    // resolve both kinds. It is static so that repeated runs of the test reuse one allocation.
    static const uint32_t host = EmuArenaAlloc(16);
    EmuWrite16(host, 0, 0);
    EmuWrite16(host + 2, 0x4321, 0);
    EXPECT_EQ(EmuWriteLineColumn(0x40, host), host + 4);
    EXPECT_EQ(EmuMapRead16(kEmuWindowTableA + 159 * kEmuWindowRecordSize), 0x4321);
}

// The value is multiplied by the low four bits of the brightness byte plus 1, then divided by 16
// with the remainder dropped. Brightness 7 turns 100 into 100 * 8 / 16 = 50, and 0 still leaves a
// sixteenth. 0x8F counts as 15. 0xFFFF at 3 gives 0x3FFF, which shows that values are scaled
// unsigned and the product is wider than 16 bits.
TEST_F(LineTablesTest, ScaledColumnsFollowTheBrightness) {
    struct Case {
        uint8_t inidisp;
        uint16_t value, want;
    };
    const Case cases[] = {{15, 100, 100}, {7, 100, 50}, {0, 160, 10}, {0x8F, 100, 100}, {3, 0xFFFF, 0x3FFF}};
    for (const Case& c : cases) {
        EmuMapWrite8(0x03007100, c.inidisp);
        EmuWriteLineColumnScaled(0x50, RunList(kList, {100, c.value, 0, c.value}));
        EXPECT_EQ(EmuMapRead16(kEmuWindowTableA + 16), c.want) << int{c.inidisp};
        EXPECT_EQ(EmuMapRead16(kEmuWindowTableA + 159 * kEmuWindowRecordSize + 16), c.want) << int{c.inidisp};
    }
}

TEST_F(LineTablesTest, DisplayControlSplitsTheCurrentTable) {
    EmuSwapLineTables();  // B is current
    EmuFill(0x77777777, kEmuDispcntTableA, 2 * kEmuLineCount);
    EmuFill(0x77777777, kEmuDispcntTableB, 2 * kEmuLineCount);
    EmuFill(0x66666666, kEmuDispcntTableB + 2 * kEmuLineCount, 64);  // beyond: register mirrors

    // With both bounds at 0 no line is written, yet the table is still marked present.
    EmuSetLineDisplayControl(0, 0x1111, 0, 0x2222);
    EXPECT_EQ(EmuLineTables.dispcntPresent, 1);
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB), 0x7777) << "nothing written";

    // The first value covers the lines before the split, the second those from the split up to the
    // end line, which is excluded. Here that is 0 to 39 and 40 to 99, while lines from 100 on keep
    // their fill.
    EmuSetLineDisplayControl(40, 0x1111, 100, 0x2222);
    for (uint32_t line = 0; line < kEmuLineCount; ++line) {
        const uint16_t want = line < 40 ? 0x1111 : line < 100 ? 0x2222 : 0x7777;
        ASSERT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * line), want) << line;
        ASSERT_EQ(EmuMapRead16(kEmuDispcntTableA + 2 * line), 0x7777) << line;
    }

    EmuSetLineDisplayControl(90, 0x3333, 50, 0x4444);  // end before split: lower part not written
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * 89), 0x3333);
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * 90), 0x2222);

    // Lines past the table are not written.
    EmuSetLineDisplayControl(500, 0x5555, 1000, 0x6666);
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * 159), 0x5555);
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(EmuMapRead8(kEmuDispcntTableB + 2 * kEmuLineCount + i), 0x66) << i;
    EmuSetLineDisplayControl(10, 0x5555, 1000, 0x6666);
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * 159), 0x6666);
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(EmuMapRead8(kEmuDispcntTableB + 2 * kEmuLineCount + i), 0x66) << i;
}

TEST_F(LineTablesTest, FillsCopyTheDisplayShadow) {
    uint8_t* shadow = EmuDisplayShadow::Host();
    // Each shadow byte holds 0x80 plus its own offset, so a byte read from a table tells where it
    // came from: 0x88 is offset 0x08, the start of a scroll record, and 0xC0 is offset 0x40, the
    // start of a window record. The halfword 0x8180 is offsets 0 and 1 in little-endian order.
    for (uint32_t i = 0; i < kEmuDisplayShadowSize; ++i) shadow[i] = static_cast<uint8_t>(0x80 + i);
    EmuSetLineRecordSize(46);  // 40-byte records: the affine words too

    EmuFillCurrentLineTables();
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableA + 2 * 159), 0x8180);
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB), 0) << "only the current buffers";
    for (uint32_t line : {0u, 159u}) {
        for (uint32_t i = 0; i < 40; ++i)
            ASSERT_EQ(EmuMapRead8(kEmuScrollTableA + 40 * line + i), 0x88 + i) << line << " " << i;
        for (uint32_t i = 0; i < 22; ++i)
            ASSERT_EQ(EmuMapRead8(kEmuWindowTableA + 24 * line + i), 0xC0 + i) << line << " " << i;
        // The last two bytes of a window record lie past the 86 bytes of the shadow.
        EXPECT_EQ(EmuMapRead16(kEmuWindowTableA + 24 * line + 22), 0) << line;
    }

    EmuFillLineTables();
    EXPECT_EQ(EmuMapRead16(kEmuDispcntTableB + 2 * 80), 0x8180);
    EXPECT_EQ(EmuMapRead8(kEmuScrollTableB + 40 * 159 + 39), 0x88 + 39);
    EXPECT_EQ(EmuMapRead8(kEmuWindowTableB + 24 * 159 + 21), 0xC0 + 21);

    // The default 24-byte records lie back to back.
    EmuSetLineRecordSize(30);
    // The earlier fill with 40-byte records reached further than 24-byte ones do, so the whole
    // buffer is cleared first. Otherwise old bytes would fail the check behind the last record.
    std::memset(EmuResolveMapped(kEmuScrollTableA), 0, kEmuLineCount * kEmuScrollRecordMax);
    EmuFillCurrentLineTables();
    for (uint32_t line : {1u, 159u})
        for (uint32_t i = 0; i < 24; ++i) ASSERT_EQ(EmuMapRead8(kEmuScrollTableA + 24 * line + i), 0x88 + i) << line << " " << i;
    EXPECT_EQ(EmuMapRead8(kEmuScrollTableA + 24 * kEmuLineCount), 0) << "nothing behind the last record";
}

// ---- polygon window ------------------------------------------------------------------------

void SetVertices(std::vector<std::pair<int16_t, int16_t>> v) {
    // One static block of 64 bytes has room for 16 vertices of two signed halfwords. Each call
    // overwrites it, and the polygon state keeps its address, so the vertices of an earlier call
    // are gone afterwards. Coordinates are relative to the polygon's centre.
    static const uint32_t table = EmuArenaAlloc(64);
    for (size_t j = 0; j < v.size(); ++j) {
        EmuWrite16(table + 4 * static_cast<uint32_t>(j), static_cast<uint16_t>(v[j].first), 0);
        EmuWrite16(table + 4 * static_cast<uint32_t>(j) + 2, static_cast<uint16_t>(v[j].second), 0);
    }
    EmuPolygonWindow.vertices = table;
    EmuPolygonWindow.vertexCount = static_cast<uint16_t>(v.size());
}

// A turn has 256 steps and the amplitude is 256, with fractions dropped towards zero: entry 255 is
// -6.28 and reads -6, entry 319 is 255.9 and reads 255. The extra quarter lets a cosine be read 64
// entries after its sine for any angle without wrapping the index.
TEST_F(LineTablesTest, SineTableHoldsATurnAndAQuarter) {
    const std::pair<uint32_t, int> cases[] = {{0, 0},     {32, 181}, {64, 256},  {96, 181},  {128, 0},
                                              {160, -181}, {192, -256}, {255, -6}, {256, 0}, {319, 255}};
    for (auto [i, want] : cases) EXPECT_EQ(EmuSineTable(i), want) << i;
}

TEST_F(LineTablesTest, DefaultPolygonCoversTheScreenWithinItsClamp) {
    EXPECT_EQ(EmuPolygonWindow.vertexCount, 4);
    EXPECT_EQ(EmuPolygonWindow.centreX, 120);
    EXPECT_EQ(EmuPolygonWindow.centreY, 80);
    EmuFill(0x33333333, kEmuWindowTableA, kEmuLineCount * kEmuWindowRecordSize);
    // Angle 0, scale 256 and size 0 leave the vertices as they are: scale is a fraction of 256, so
    // 256 means full size.
    EmuDrawPolygonWindow(0, 256, 0);
    for (uint32_t line = 0; line < kEmuLineCount; ++line) {
        ASSERT_EQ(WindowByte(line, 0), 240) << line;  // right edge at 248, clamped
        ASSERT_EQ(WindowByte(line, 1), 0) << line;    // left edge at -8, clamped
        ASSERT_EQ(WindowByte(line, 2), 0x33) << line << ": only the edge bytes change";
    }
}

TEST_F(LineTablesTest, PolygonEdgesFollowRotationScaleAndSize) {
    struct Case {
        const char* name;
        std::vector<std::pair<int16_t, int16_t>> vertices;
        uint32_t angle;
        int32_t scale;
        uint32_t size;
        uint32_t top, bottom;  // lines covered
        uint8_t right, left;   // edge bytes 0 and 1 on a covered line
    };
    const Case cases[] = {
        {"square", {{20, -20}, {-20, -20}, {-20, 20}, {20, 20}}, 0, 256, 0, 60, 100, 140, 100},
        {"wide rectangle turned a quarter", {{20, -10}, {-20, -10}, {-20, 10}, {20, 10}}, 64, 256, 0, 60, 100, 130, 110},
        {"half scale", {{40, -40}, {-40, -40}, {-40, 40}, {40, 40}}, 0, 128, 0, 60, 100, 140, 100},
        {"half turn", {{30, -20}, {-30, -20}, {-30, 20}, {30, 20}}, 128, 256, 0, 60, 100, 150, 90},
        // Sine and cosine 181: the negative products shift down to -29, the positive to 28.
        {"diamond turned an eighth", {{0, -40}, {-40, 0}, {0, 40}, {40, 0}}, 32, 256, 0, 51, 108, 148, 91},
        // The size factors (10, 4, -10, -4) / (-10, 4, 10, -4) move the vertices outward.
        {"sized square", {{10, -10}, {-10, -10}, {-10, 10}, {10, 10}}, 0, 256, 1, 60, 100, 140, 100},
    };
    for (const Case& c : cases) {
        SetVertices(c.vertices);
        EmuFill(0x99999999, kEmuWindowTableA, kEmuLineCount * kEmuWindowRecordSize);
        EmuDrawPolygonWindow(c.angle, c.scale, c.size);
        if (std::string(c.name) == "sized square") {
            // (20, -20), (-6, -6), (-20, 20), (6, 6): a kite; check the span at its widest line.
            EXPECT_EQ(WindowByte(60, 0), 140) << c.name;
            EXPECT_EQ(WindowByte(100, 1), 100) << c.name;
            EXPECT_EQ(WindowByte(59, 0), 0) << c.name;
            EXPECT_EQ(WindowByte(101, 1), 0) << c.name;
            continue;
        }
        for (uint32_t line = 0; line < kEmuLineCount; ++line) {
            // Both the top and the bottom line count as covered. All other lines must have their
            // edge bytes set to 0, replacing the 0x99 fill, or a span drawn earlier would remain
            // visible.
            const bool in = line >= c.top && line <= c.bottom;
            ASSERT_EQ(WindowByte(line, 0), in ? c.right : 0) << c.name << " line " << line;
            ASSERT_EQ(WindowByte(line, 1), in ? c.left : 0) << c.name << " line " << line;
            ASSERT_EQ(WindowByte(line, 2), 0x99) << c.name;
        }
    }
}

TEST_F(LineTablesTest, SlantedEdgesAreSteppedLineByLine) {
    // A diamond: the right edges run from (120, 40) to (160, 80) and back to (120, 120).
    SetVertices({{0, -40}, {-40, 0}, {0, 40}, {40, 0}});
    EmuDrawPolygonWindow(0, 256, 0);
    for (uint32_t line = 40; line <= 120; ++line) {
        const uint32_t half = line <= 80 ? line - 40 : 120 - line;
        ASSERT_EQ(WindowByte(line, 0), 120 + half) << line;
        ASSERT_EQ(WindowByte(line, 1), 120 - half) << line;
    }
    EXPECT_EQ(WindowByte(39, 0), 0);
    EXPECT_EQ(WindowByte(121, 0), 0);
}

TEST_F(LineTablesTest, PolygonOffTheScreenOrWithBadVertexCountsDrawsNothing) {
    SetVertices({{20, -20}, {-20, -20}, {-20, 20}, {20, 20}});
    // The vertices reach 20 lines up and down, so the polygon spans lines -220 to -180. Nothing is
    // visible, but the edge bytes of all 160 lines must still be cleared.
    EmuPolygonWindow.centreY = -200;  // wholly above the screen
    EmuFill(0x99999999, kEmuWindowTableA, kEmuLineCount * kEmuWindowRecordSize);
    EmuDrawPolygonWindow(0, 256, 0);
    for (uint32_t line = 0; line < kEmuLineCount; ++line) ASSERT_EQ(EmuMapRead16(kEmuWindowTableA + 24 * line), 0);

    // The centre goes back on screen so that the vertex count is the one reason left for an empty
    // result. The same four vertices with a count of 4 would draw the square.
    EmuPolygonWindow.centreY = 80;
    for (uint16_t count : {0, 5, 0xFFFF}) {
        EmuPolygonWindow.vertexCount = count;
        EmuFill(0x99999999, kEmuWindowTableA, kEmuLineCount * kEmuWindowRecordSize);
        EmuDrawPolygonWindow(0, 256, 0);
        for (uint32_t line = 0; line < kEmuLineCount; ++line)
            ASSERT_EQ(EmuMapRead16(kEmuWindowTableA + 24 * line), 0) << count << " line " << line;
    }
}

}  // namespace

}  // namespace line_tables_test
