// The scene programs' circle windows and scene-buffer uploads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "support/flight_fixture.h"

namespace scene_graphics_test {

namespace {

using namespace flight;

// Runs the routines that build a circular window in work RAM, and the two that copy a scene buffer
// to video RAM, then checks the bytes they leave behind. Two tables are involved: half-widths by
// distance from the centre at kHalfWidths, and four edge bytes per screen line at kEdges. The
// half-width builder is compared with a true circle, while the edge tests plant their own
// half-widths, so the two stages are tested apart. Both tables start out filled with 0xCC, which
// tells an untouched entry from a written one.
constexpr uint32_t kHalfWidths = 0x0200BC62, kEdges = 0x0200620E;

class SceneGraphicsTest : public FlightFixture {
protected:
    void SetUp() override {
        FlightFixture::SetUp();
        std::memset(EmuMemory::WorkRam() + (kHalfWidths - kEmuWorkRamBase), 0xCC, 256);
        // The window table and a margin after its 224 lines.
        std::memset(EmuMemory::WorkRam() + (kEdges - kEmuWorkRamBase), 0xCC, 4 * 240);
    }
    // Arguments go in through work RAM words, and the half-width table must be filled beforehand.
    // 0x02000058 is the column here but the radius for the half-width builder; the radius here
    // counts lines, not 1/256 pixels.
    static void Circle(uint32_t column, uint32_t line, uint32_t radius, uint32_t offset = 0) {
        SetW(0x02000058, column);
        SetW(0x0200005A, line);
        SetW(0x0200005C, offset);
        SetW(0x0200005E, radius);
        WmBuildCircleWindowLines();
    }
    static uint32_t Left(uint32_t line) { return B(kEdges + 4 * line); }
    static uint32_t Right(uint32_t line) { return B(kEdges + 4 * line + 1); }
    // A line counts as untouched while both edges hold 0xCC, so a single edge that comes out as
    // 204 does not hide a write.
    static bool Written(uint32_t line) { return Left(line) != 0xCC || Right(line) != 0xCC; }
};

TEST_F(SceneGraphicsTest, HalfWidthsFollowTheQuarterCircle) {
    const uint32_t stack = EmuStackPointer;
    SetW(0x02000058, 0x00FF);  // below one pixel: nothing
    WmBuildCircleHalfWidths();
    EXPECT_EQ(B(kHalfWidths), 0xCC);
    EXPECT_EQ(EmuStackPointer, stack);
    for (uint32_t r : {0x2000u, 0x5000u, 0x9000u}) {
        SCOPED_TRACE(r);
        std::memset(EmuMemory::WorkRam() + (kHalfWidths - kEmuWorkRamBase), 0xCC, 256);
        SetW(0x02000058, r);
        WmBuildCircleHalfWidths();
        // The radius is in 1/256 pixel: 0x2000 gives 32 pixels and entries 0 to 32, from about 32
        // at the centre down to about 0 at the rim. The largest radius, 144, keeps real values
        // away from the fill value 204.
        const uint32_t whole = r >> 8;
        for (uint32_t d = 0; d <= whole; ++d) {
            ASSERT_NE(B(kHalfWidths + d), 0xCC) << d;
            const double exact = std::sqrt(double(whole) * whole - double(d) * d);
            EXPECT_NEAR(B(kHalfWidths + d), exact, 3.0) << d;
        }
        EXPECT_EQ(B(kHalfWidths + whole + 1), 0xCC);
        EXPECT_EQ(EmuStackPointer, stack);
    }
}

TEST_F(SceneGraphicsTest, EdgesAreClippedToTheScreenColumns) {
    for (uint32_t d = 0; d < 8; ++d) SetB(kHalfWidths + d, 30);
    const uint32_t stack = EmuStackPointer;
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    // 20 - 30 is held at 0 and 20 + 30 gives 50. At column 240 below, 270 is held at 255.
    Circle(20, 100, 4);
    EXPECT_EQ(EmuStackPointer, stack) << "status and data bank pulled again";
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x12);
    EXPECT_EQ(Left(100), 0u);
    EXPECT_EQ(Right(100), 50u);
    Circle(240, 50, 4);
    EXPECT_EQ(Left(50), 210u);
    EXPECT_EQ(Right(50), 0xFFu);
    // The offset selects the second window's columns.
    Circle(100, 10, 1, 2);
    EXPECT_EQ(B(kEdges + 40 + 2), 70);
    EXPECT_EQ(B(kEdges + 40 + 3), 130);
}

TEST_F(SceneGraphicsTest, UpperHalfIsWholeAndTheLowerHalfSquashed) {
    // The mask keeps 128 + entry at 255 or less, so clipping cannot disturb the right edges
    // compared below.
    for (uint32_t d = 0; d < 256; ++d) SetB(kHalfWidths + d, d & 0x7F);
    const struct {
        uint32_t centre, radius;
        uint32_t top, bottom;  // first and last line written
    } cases[] = {{200, 60, 141, 223}, {100, 40, 61, 119}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        std::memset(EmuMemory::WorkRam() + (kEdges - kEmuWorkRamBase), 0xCC, 4 * 240);
        Circle(128, c.centre, c.radius);
        for (uint32_t line = 0; line < 240; ++line) EXPECT_EQ(Written(line), line >= c.top && line <= c.bottom) << line;
        for (uint32_t line = c.top; line <= c.centre; ++line) EXPECT_EQ(Right(line), 128 + (c.centre - line)) << line;
        for (uint32_t line = c.centre; line <= c.bottom; ++line) EXPECT_EQ(Right(line), 128 + 2 * (line - c.centre)) << line;
    }
}

TEST_F(SceneGraphicsTest, CentreLinesAtTheScreenEdgesWriteOnlyScreenLines) {
    for (uint32_t d = 0; d < 256; ++d) SetB(kHalfWidths + d, 10);
    // Centre line 0: the lower half alone.
    Circle(128, 0, 40);
    for (uint32_t line = 0; line < 240; ++line) EXPECT_EQ(Written(line), line < 20) << line;
    // Centre line 230: lines 223 down to 191 of the upper half, nothing past line 223.
    std::memset(EmuMemory::WorkRam() + (kEdges - kEmuWorkRamBase), 0xCC, 4 * 240);
    Circle(128, 230, 40);
    for (uint32_t line = 0; line < 240; ++line) EXPECT_EQ(Written(line), line >= 191 && line <= 223) << line;
    // A lower half longer than the table stops at entry 254: lines 0-127, not 0-199.
    std::memset(EmuMemory::WorkRam() + (kEdges - kEmuWorkRamBase), 0xCC, 4 * 240);
    Circle(128, 0, 400);
    for (uint32_t line = 0; line < 240; ++line) EXPECT_EQ(Written(line), line < 128) << line;
}

TEST_F(SceneGraphicsTest, SceneBufferUploadsUseChannelZeroAndLeaveAAndX) {
    for (uint32_t i = 0; i < 0x2000; ++i) SetB(0x02002000 + i, static_cast<uint8_t>(i * 3 + 7));
    const struct {
        void (*upload)();
        uint32_t vramByte, bytes;
    } cases[] = {{WmDmaSceneBuffer8K, 0xA000, 0x2000}, {WmDmaSceneBuffer4K, 0x8800, 0x1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        // The high byte 0xAB must survive, since the upload sets just the low half of A.
        EmuSetA(0xAB00);
        c.upload();
        for (uint32_t i = 0; i < c.bytes; ++i) ASSERT_EQ(B(0x06000000 + c.vramByte + i), static_cast<uint8_t>(i * 3 + 7)) << i;
        // The pattern's next byte would be 7, so a copy running one byte too far shows up against
        // the cleared memory.
        EXPECT_EQ(B(0x06000000 + c.vramByte + c.bytes), 0);
        EXPECT_EQ(EmuGetA(), 0xAB01) << "A = 1 in its low half";
        EXPECT_EQ(EmuGetX(), c.bytes);
        EXPECT_EQ(W(0x03007305), c.bytes);
        EXPECT_EQ(B(0x03007301), 0x18);
    }
}

}  // namespace

}  // namespace scene_graphics_test
