// Window pieces and the window transfer: each piece copies exactly its rectangle into
// rows 64 bytes apart; a new transfer waits, running reduced battle frames, until the one
// pending has been sent, and then records its kind's count, address and source.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_menu/window_images_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_window_images.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"

namespace window_images_pieces_test {

// Work RAM holding every window buffer and tile map the pieces touch.
constexpr uint32_t kRegionFirst = 0x02005000, kRegionEnd = 0x02009000;
constexpr uint32_t kRectSource = 0x02000010, kRectDestination = 0x02000012;
constexpr uint32_t kRectRowBytes = 0x02000014, kRectRows = 0x02000016;

struct Piece {
    uint16_t source, destination, rowBytes, rows;
};
constexpr Piece kPieces[19] = {
    {0x5AD6, 0x585A, 24, 8}, {0x5B96, 0x5872, 14, 8}, {0x5C06, 0x5880, 8, 8},  {0x5C46, 0x5888, 12, 8},
    {0x5D32, 0x8CEA, 14, 5}, {0x5D32, 0x8D6A, 14, 5}, {0x5D32, 0x8DEA, 14, 5}, {0x5D32, 0x8E6A, 14, 5},
    {0x5D78, 0x8CF6, 14, 5}, {0x5D78, 0x8D76, 14, 5}, {0x5D78, 0x8DF6, 14, 5}, {0x5D78, 0x8E76, 14, 5},
    {0x5C06, 0x8D52, 8, 8},  {0x5C46, 0x8D5A, 12, 8}, {0x5DBE, 0x8D2C, 24, 6}, {0x5D32, 0x8CEC, 14, 5},
    {0x5D78, 0x8D04, 14, 5}, {0x5ECE, 0x8D2C, 14, 8}, {0x5B96, 0x8D44, 14, 8},
};

class WindowPieces : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        for (uint32_t a = kRegionFirst; a < kRegionEnd; ++a) SetB(a, (a * 7 + 3) & 0xFF);
    }
    static std::vector<uint8_t> Region() { return Bytes(kRegionFirst, kRegionEnd - kRegionFirst); }
};

TEST_F(WindowPieces, EachPieceCopiesItsRectangleAndNothingElse) {
    for (uint32_t n = 0; n < 19; ++n) {
        SCOPED_TRACE(n);
        std::vector<uint8_t> expected = Region();
        const Piece& p = kPieces[n];
        for (uint32_t row = 0; row < p.rows; ++row)
            for (uint32_t i = 0; i < p.rowBytes; ++i)
                expected[0x02000000u + p.destination + 64 * row + i - kRegionFirst] =
                    expected[0x02000000u + p.source + p.rowBytes * row + i - kRegionFirst];
        EmuSetA(0xC300 | n);
        const uint32_t sp = EmuStackPointer;
        BMenuCopyWindowPiece();
        EXPECT_EQ(EmuGetA(), 0xC300 | n) << "A is kept";
        EXPECT_EQ(EmuStackPointer, sp);
        ASSERT_EQ(Region(), expected);
    }
}

TEST_F(WindowPieces, PiecesFourteenAndSeventeenShareATileMapAndTheLastCopyWins) {
    EmuSetA(14);
    BMenuCopyWindowPiece();
    EmuSetA(17);
    BMenuCopyWindowPiece();
    EXPECT_EQ(Bytes(0x02008D2C, 14), Bytes(0x02005ECE, 14));
    EXPECT_EQ(Bytes(0x02008D2C + 14, 10), Bytes(0x02005DBE + 14, 10)) << "piece 14's wider rows keep their ends";
}

TEST_F(WindowPieces, TileRectCopyAdvancesItsPointersAndReturnsAZero) {
    SetW(kRectSource, 0x5000);
    SetW(kRectDestination, 0x6000);
    SetW(kRectRowBytes, 6);
    SetW(kRectRows, 0xFF02);  // only the low byte counts
    EmuSetA(0x5555);
    EmuSetX(0xABCD);
    EmuSetY(0x1234);
    BMenuCopyTileRect();
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetX(), 0);
    EXPECT_EQ(EmuGetY(), 6);
    EXPECT_EQ(W(kRectSource), 0x500C);
    EXPECT_EQ(W(kRectDestination), 0x6080);
    EXPECT_EQ(Bytes(0x02006040, 6), Bytes(0x02005006, 6));
    EXPECT_NE(B(0x02006046), B(0x0200500C));
}

TEST_F(WindowPieces, PieceNumberPastTheTableIsRefused) {
    for (uint32_t n : {19u, 0x80u, 0xFFu}) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> before = Region();
        EmuSetA(n);
        EmuSetX(0x1111);
        EmuSetY(0x2222);
        BMenuCopyWindowPiece();
        EXPECT_EQ(Region(), before);
        EXPECT_EQ(EmuGetA(), n);
        EXPECT_EQ(EmuGetX(), 0x1111);
        EXPECT_EQ(EmuGetY(), 0x2222);
    }
}

// ---- the window transfer -----------------------------------------------------------------

constexpr uint32_t kTransferFlag = 0x02007B8E, kTransferCount = 0x02007B8F;
constexpr uint32_t kTransferVram = 0x02007B91, kTransferSource = 0x02007B93;
// What the latches show: the shadow brightness reaches the video register block, the
// battle palette the game's colours.
constexpr uint32_t kShadowBrightness = 0x0200E9CE, kVideoBrightness = 0x03007100;
constexpr uint32_t kWorkPalette = 0x02007DD4, kGameColours = 0x02021E00;
// The frame effect step leaves channel 7 enabled in the line-effect enable shadow.
constexpr uint32_t kLineEffectShadow = 0x02007BC3;

// The reduced frames as seen from the end of each frame: frame n (from 1) finds the mark n
// in the video brightness (the shadow latched before it ended), the frame buffers still as
// frame n - 1 latched them, the display update of every frame before it run once, and the
// old request untouched; it then leaves the mark n + 1 in the shadow brightness and n in the
// palette for the latches to come.
struct FrameTrace {
    int frames = 0;
    std::vector<std::string> faults;
    uint16_t oldVram = 0;
};
FrameTrace g_trace;

// The display update counts its passes in the frame phase byte.
constexpr uint32_t kDisplayPhase = 0x02000098;

void Fault(const char* what) { g_trace.faults.push_back(std::to_string(g_trace.frames + 1) + ": " + what); }
uint8_t FrameMark() { return static_cast<uint8_t>(g_trace.frames + 1); }

int EndFrame() {
    if (EmuMapRead8(kVideoBrightness) != FrameMark()) Fault("frame ended before the video registers were latched");
    if (!(EmuMapRead8(kLineEffectShadow) & 0x80)) Fault("frame ended before the effect step");
    if (EmuMapRead8(kGameColours) != g_trace.frames) Fault("frame buffers not latched once a frame after its end");
    if (EmuMapRead8(kDisplayPhase) != g_trace.frames) Fault("a frame without its display update");
    if (EmuMapRead16(kTransferVram) != g_trace.oldVram) Fault("new request written while the old one was pending");
    EmuMapWrite8(kLineEffectShadow, 0);
    ++g_trace.frames;
    EmuMapWrite8(kShadowBrightness, FrameMark());
    EmuMapWrite8(kWorkPalette, g_trace.frames);
    return 1;
}

class WindowTransfer : public window_images::WindowImagesTest {
protected:
    void SetUp() override {
        WindowImagesTest::SetUp();
        g_trace = FrameTrace{};
        g_trace.oldVram = 0x1234;
        SetW(kTransferCount, 0x0111);
        SetW(kTransferVram, 0x1234);
        SetW(kTransferSource, 0x4321);
        SetB(kShadowBrightness, 1);
        SetB(kWorkPalette, 1);
        EmuEndFrameHook = EndFrame;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        WindowImagesTest::TearDown();
    }
};

TEST_F(WindowTransfer, QueueingWhileATransferIsPendingRunsReducedFramesUntilItIsSent) {
    SetB(kTransferFlag, 1);
    EmuSetA(0xEE02);
    EmuSetY(0x5856);
    const uint32_t sp = EmuStackPointer;
    BMenuQueueWindowTransfer();
    EXPECT_EQ(EmuStackPointer, sp);
    EXPECT_EQ(g_trace.frames, 8);
    EXPECT_EQ(B(kDisplayPhase), 8) << "the last frame's display update too";
    EXPECT_EQ(g_trace.faults, std::vector<std::string>{});
    EXPECT_EQ(W(kTransferCount), 0x0200);
    EXPECT_EQ(W(kTransferVram), 0x5A00);
    EXPECT_EQ(W(kTransferSource), 0x5856);
    EXPECT_EQ(B(kTransferFlag), 0) << "the caller raises the flag";
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetY(), 0x5856);
}

TEST_F(WindowTransfer, EachKindRecordsItsCountAndAddressWithoutAFrameWhenNothingIsPending) {
    const uint16_t counts[4] = {0x0200, 0x0200, 0x0200, 0x0280};
    const uint16_t addresses[4] = {0x5800, 0x5900, 0x5A00, 0x5C00};
    for (uint32_t kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        EmuSetA(0x7700 | kind);
        EmuSetY(0x8D28 + kind);
        BMenuQueueWindowTransfer();
        EXPECT_EQ(W(kTransferCount), counts[kind]);
        EXPECT_EQ(W(kTransferVram), addresses[kind]);
        EXPECT_EQ(W(kTransferSource), 0x8D28 + kind);
        EXPECT_EQ(EmuGetA(), 0);
        EXPECT_EQ(EmuGetY(), 0x8D28 + kind);
    }
    EXPECT_EQ(g_trace.frames, 0);
}

TEST_F(WindowTransfer, KindPastTheTableStillWaitsAndRecordsTheSourceButNoCountOrAddress) {
    // Only the kind's count and address depend on the kind; the wait for the pending
    // transfer, the source and the A = 0 a caller relies on do not.
    SetB(kTransferFlag, 1);
    EmuSetA(0xEE04);
    EmuSetY(0x5856);
    const uint32_t sp = EmuStackPointer;
    BMenuQueueWindowTransfer();
    EXPECT_EQ(EmuStackPointer, sp);
    EXPECT_EQ(g_trace.frames, 8);
    EXPECT_EQ(g_trace.faults, std::vector<std::string>{});
    EXPECT_EQ(B(kTransferFlag), 0);
    EXPECT_EQ(W(kTransferCount), 0x0111);
    EXPECT_EQ(W(kTransferVram), 0x1234);
    EXPECT_EQ(W(kTransferSource), 0x5856);
    EXPECT_EQ(EmuGetA(), 0);
    EXPECT_EQ(EmuGetY(), 0x5856);
}

}  // namespace window_images_pieces_test
