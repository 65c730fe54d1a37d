// The window modes of the command, list, short, header, reel, side, gauge and bit-list
// windows and of the menu put away for a message, from the line tables of a battle's
// start.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_menu/window_geometry_support.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/cpu_ops.h"
#include "native/battle_display.h"

namespace window_geometry_modes_test {

using namespace window_geometry;

// Runs the battle menu's window open and close handlers against emulated work RAM and checks what
// they leave there: a strip record with two values and a pair count, an exchange record with two
// addresses, and the request, transfer and head bytes. RunMode calls one handler, and its records
// are checked before anything consumes them. RunSteps then plays the frame steps until both
// requests are zero, after which the line tables themselves can be checked. Handlers share all
// this memory, so table-driven cases clear the machine and rebuild the line tables before the next
// case.
constexpr uint32_t kActingMember = 0x0200629D, kAlternateList = 0x0200629F, kCrossLayout = 0x02002F2E;
// The cursors are one byte per party slot, so slot 1's cursor is at kCommandCursors + 1; the
// alternate-list flags are indexed the same way.
constexpr uint32_t kCommandCursors = 0x020088E3, kGaugeLevel = 0x02002020, kListKind = 0x0200EC8F;
// The first and second strip values are 16-bit words and must be read with W; the pair count and
// the request flags are single bytes.
constexpr uint32_t kStripFirst = 0x02007BA6, kStripSecond = 0x02007BA8, kStripPairs = 0x02007BAA;
constexpr uint32_t kStripRequest = 0x02007BA5, kExchangeRequest = 0x02007BB1, kTransferFlag = 0x02007B8E;
constexpr uint32_t kSkipByte = 0x02007BC2, kHead = 0x02007BC4, kTripleStep = 0x02007B58;

class WindowModes : public WindowGeometryTest {
protected:
    // The base SetUp zeroes work RAM, so the line tables can only be built after it.
    void SetUp() override {
        WindowGeometryTest::SetUp();
        StartOfBattle();
    }
    static void StartOfBattle() {
        BMenuInitLineTables();
        BMenuRestoreWindowLineTable();
    }
    // A window mode as the window-mode handler runs it: the order flag cleared first.
    static void RunMode(void (*handler)()) {
        SetW(0x02000010, 0);
        handler();
    }
    // The frame update's steps until both requests are done (the transfer taken as sent).
    static void RunSteps() {
        SetB(kTransferFlag, 0);
        // A raised request can need more than one frame, since the command window sets both to 2.
        // The limit of four frames turns a request that never ends into a failed assertion instead
        // of an endless loop.
        for (int frame = 0; frame < 4 && (B(kStripRequest) || B(kExchangeRequest)); ++frame) {
            BMenuDrawScrollStrips();
            BMenuRunBandExchange();
        }
        // A fatal assertion in a helper only returns from the helper; the calling test carries on
        // with its next statement.
        ASSERT_EQ(B(kStripRequest), 0);
        ASSERT_EQ(B(kExchangeRequest), 0);
    }
    static void SetSlot(uint32_t slot) { SetW(kActingMember, slot); }
};

TEST_F(WindowModes, TheCommandWindowTakesStrip22OnlyInTheCrossLayoutWithoutTheAlternateList) {
    struct Case {
        uint8_t cross, alternate;
        uint8_t pairs;
    };
    // Only cross 1 with alternate 0 gives 7 pairs; the other three combinations give 8, so neither
    // flag decides alone.
    for (const Case& c : {Case{1, 0, 7}, Case{0, 0, 8}, Case{1, 1, 8}, Case{0, 1, 8}}) {
        SCOPED_TRACE(testing::Message() << "cross " << int{c.cross} << " alternate " << int{c.alternate});
        // Clearing the machine wipes the line tables too, so StartOfBattle has to follow, and the
        // slot and flags can only be set after that.
        ClearMachine();
        StartOfBattle();
        SetSlot(2);
        SetB(kCrossLayout, c.cross);
        SetB(kAlternateList + 2, c.alternate);
        // Starts at 0 because this handler must raise it to 1; the table of the other handlers
        // starts it at 1 and expects 0.
        SetB(kTripleStep, 0);
        RunMode(BMenuOpenCommandWindow);
        EXPECT_EQ(B(kStripPairs), c.pairs);
        EXPECT_EQ(W(kStripSecond), 0x00B8);
        EXPECT_EQ(W(0x02007BBD), 0x4D62);  // exchange 0: copy 1 over line table 3
        EXPECT_EQ(W(0x02007BBB), 0x4E86);
        // Window transfer 1 of the command window image, and everything raised twice.
        EXPECT_EQ(W(0x02007B91), 0x5900);
        EXPECT_EQ(W(0x02007B93), 0x5856);
        EXPECT_EQ(B(kTransferFlag), 2);
        EXPECT_EQ(B(kStripRequest), 2);
        EXPECT_EQ(B(kExchangeRequest), 2);
        EXPECT_EQ(B(kHead), 1);
        EXPECT_EQ(B(kTripleStep), 1);
        EXPECT_EQ(B(0x02000093), 1);
    }
}

TEST_F(WindowModes, ClosingTheReelWindowEndsExactlyAsClosingTheListWindow) {
    RunMode(BMenuOpenReelWindow);
    RunSteps();
    // This byte, the caption flag and the head get values that differ from the expected ending, so
    // a handler that leaves them alone is caught.
    SetB(0x02008966, 1);
    BMenuListCaptionFlag = 1;
    SetB(kHead, 6);
    const std::vector<uint8_t> start = Bytes(0x02000000, 0x10000);

    RunMode(BMenuCloseListWindow);
    const std::vector<uint8_t> asList = Bytes(0x02000000, 0x10000);
    EXPECT_EQ(BMenuListCaptionFlag, 0);
    EXPECT_EQ(B(kSkipByte), 1);
    EXPECT_EQ(B(kHead), 2);

    // Puts all 64 KB back so that both closes start from the same memory. The caption flag was
    // cleared by the first close and is raised again separately.
    for (uint32_t i = 0; i < start.size(); ++i) SetB(0x02000000 + i, start[i]);
    BMenuListCaptionFlag = 1;
    RunMode(BMenuCloseReelWindow);
    EXPECT_EQ(BMenuListCaptionFlag, 0);
    EXPECT_EQ(BattleDisplayFlags.bottomArea, 0);
    EXPECT_EQ(B(0x02008966), 0);
    // The lower line pair (0, 0) on line table 1 records 163-210 and its scratch words are
    // the only other difference.
    std::vector<uint8_t> mended = asList;
    // Builds the expected memory from the list close: 48 records of 4 bytes, both values zero.
    // 0x43F6 is line table 1 as an offset into the snapshot.
    for (uint32_t n = 163; n <= 210; ++n)
        for (uint32_t k = 0; k < 4; ++k) mended[0x43F6 + 4 * n + k] = 0;
    mended[0x8966] = 0;
    // Copies the scratch bytes 0x22 to 0x25 from the actual result, which leaves them out of the
    // comparison; a difference anywhere else in the 64 KB fails.
    for (uint32_t k = 0x22; k < 0x26; ++k) mended[k] = B(0x02000000 + k);
    EXPECT_EQ(Bytes(0x02000000, 0x10000), mended);
}

TEST_F(WindowModes, TheReelWindowFlagStaysUpFromTheReelWindowOpeningToItsClose) {
    RunMode(BMenuOpenReelWindow);
    EXPECT_EQ(BattleDisplayFlags.bottomArea, 1);
    EXPECT_EQ(First(kLine1, 163), 0x0100);
    EXPECT_EQ(Second(kLine1, 210), 0x004C);
    EXPECT_EQ(W(kStripFirst), 0x0100);
    EXPECT_EQ(W(kStripSecond), 0x00E8);
    EXPECT_EQ(B(kHead), 1);
    RunSteps();
    RunMode(BMenuOpenListWindow);  // states in between open and close other windows
    RunSteps();
    RunMode(BMenuCloseListWindow);
    RunSteps();
    EXPECT_EQ(BattleDisplayFlags.bottomArea, 1);
    RunMode(BMenuCloseReelWindow);
    EXPECT_EQ(BattleDisplayFlags.bottomArea, 0);
    EXPECT_EQ(First(kLine1, 163), 0);
}

TEST_F(WindowModes, PuttingTheMenuAwayAndBringingItBackRestoresLineTable3) {
    // A list window is open when the message comes.
    RunMode(BMenuOpenListWindow);
    RunSteps();
    // Records 155 to 210 of line table 3, 56 records of 4 bytes, as they stand with the list
    // window open.
    const std::vector<uint8_t> shown = Bytes(kLine3 + 4 * 155, 4 * 56);
    RunMode(BMenuPutMenuAway);
    // Must be checked before RunSteps, while line table 3 still holds the list window. The saved
    // run is 64 records, 151 to 214, wider than the 56 compared at the end.
    EXPECT_EQ(Bytes(kSaved, 256), Bytes(kLine3 + 4 * 151, 256));
    RunSteps();
    EXPECT_EQ(Second(kLine3, 155), 0x0060);  // the reset band is shown
    EXPECT_EQ(Second(kDirect, 0), 0x0060);
    EXPECT_EQ(B(kHead), 1);

    RunMode(BMenuBringMenuBack);
    // Bringing the menu back only fills the band from the saved copy; line table 3 changes when
    // the exchange runs in RunSteps.
    EXPECT_EQ(Bytes(kBandB, 256), Bytes(kSaved, 256));
    EXPECT_EQ(B(kSkipByte), 1);
    EXPECT_EQ(B(kHead), 2);
    RunSteps();
    EXPECT_EQ(Bytes(kLine3 + 4 * 155, 4 * 56), shown);
}

TEST_F(WindowModes, OpenAndCloseHandlersLeaveTheirRecordsAndEndings) {
    struct Case {
        void (*handler)();
        uint16_t first, second;
        uint8_t pairs;
        uint16_t keptFrom, keptTo;  // the exchange record's place and band, row 1
        uint8_t head, skip;
    };
    const Case cases[] = {
        {BMenuOpenListWindow, 0x0000, 0x0128, 8, 0x4D62, 0x51E6, 1, 0},
        {BMenuCloseListWindow, 0x0000, 0x00B8, 8, 0x4D62, 0x51E6, 2, 1},
        {BMenuOpenShortWindow, 0x0100, 0x0128, 3, 0x4D62, 0x5486, 1, 0},
        {BMenuCloseShortWindow, 0x0000, 0x0128, 3, 0x4D62, 0x5486, 2, 0},
        {BMenuOpenMarkedListWindow, 0x0100, 0x0068, 8, 0x4D62, 0x51E6, 1, 0},
        {BMenuOpenHeaderWindow, 0x0100, 0x0128, 3, 0x4D62, 0x53E6, 1, 0},
        {BMenuCloseHeaderWindow, 0x0100, 0x0068, 3, 0x4D62, 0x53E6, 2, 0},
        {BMenuCloseCommandWindow, 0x0000, 0x0068, 8, 0x4D62, 0x4E86, 2, 1},
    };
    for (const Case& c : cases) {
        ClearMachine();
        StartOfBattle();
        SetB(kTripleStep, 1);
        BMenuListCaptionFlag = 1;
        RunMode(c.handler);
        SCOPED_TRACE(testing::Message() << "strip " << std::hex << c.first << " " << c.second);
        EXPECT_EQ(W(kStripFirst), c.first);
        EXPECT_EQ(W(kStripSecond), c.second);
        EXPECT_EQ(B(kStripPairs), c.pairs);
        EXPECT_EQ(W(0x02007BBD), c.keptFrom);
        EXPECT_EQ(W(0x02007BBB), c.keptTo);
        EXPECT_EQ(B(kHead), c.head);
        EXPECT_EQ(B(kSkipByte), c.skip);
        EXPECT_EQ(B(kTripleStep), 0);
        EXPECT_EQ(B(kStripRequest), 1);
        EXPECT_EQ(B(kExchangeRequest), 1);
        // The close order walks its strips in from both ends.
        const bool closing = c.head == 2;
        // Compares two truth values, so a closing handler must leave one of the two numbers and an
        // opening handler must leave neither.
        EXPECT_EQ(W(0x02007BAD) == 0x25C || W(0x02007BAD) == 0x264, closing);
    }
}

TEST_F(WindowModes, SideWindowsOpenAtTheCommandCursorRow) {
    SetSlot(1);
    SetB(kCommandCursors + 1, 2);
    // The 140 bytes are two buffers of 5 rows by 14 bytes, all with different values. Left at zero
    // they would match the cleared tile map, and PieceCopied would hold for pieces that were never
    // copied.
    for (uint32_t a = 0x02005D32; a < 0x02005DBE; ++a) SetB(a, a & 0xFF);  // both side buffers
    // Both runs of the exchange, 32 records each, kept to show that closing swaps them back.
    const auto rows = Bytes(0x02004D92, 128), band = Bytes(0x02004FB6, 128);

    RunMode(BMenuOpenLeftSideWindow);
    EXPECT_EQ(B(0x02007BAF), 1);  // line table 1
    EXPECT_EQ(W(0x02007BBD), 0x4D92);  // exchange 7: records 167-198 of line table 3
    EXPECT_EQ(W(0x02007BBB), 0x4FB6);
    // The left window's pieces 4 to 7 lie 0x80 bytes apart, one for each cursor row, so cursor 2
    // picks piece 4 + 2 = 6. The right window's start at 8, which gives piece 10 below.
    EXPECT_TRUE(PieceCopied(6));
    EXPECT_FALSE(PieceCopied(5));
    EXPECT_FALSE(PieceCopied(7));
    EXPECT_EQ(W(0x02007B91), 0x5A00);  // window transfer 2 of the image buffer
    EXPECT_EQ(W(0x02007B93), 0x8D28);
    EXPECT_EQ(B(kTransferFlag), 1);
    EXPECT_EQ(B(kHead), 1);
    EXPECT_EQ(B(0x02008BC6), 0x83);
    RunSteps();
    // Walks all 224 lines, so a strip that spills outside 167 to 198 fails as well.
    for (uint32_t n = 0; n < 224; ++n) {
        const bool in = n >= 167 && n <= 198;
        ASSERT_EQ(First(kLine1, n), in ? 0xFFF8 : 0) << n;
        ASSERT_EQ(Second(kLine1, n), in ? 0xFF58 : 0) << n;
    }

    RunMode(BMenuCloseSideWindow);
    EXPECT_EQ(W(0x02007BA8), 0);
    EXPECT_EQ(W(0x02007BBD), 0x4D92);
    EXPECT_EQ(B(kHead), 2);
    RunSteps();
    for (uint32_t n = 167; n <= 198; ++n) ASSERT_EQ(W(kLine1 + 4 * n), 0) << n;
    EXPECT_EQ(Bytes(0x02004D92, 128), rows);  // the second exchange puts both runs back
    EXPECT_EQ(Bytes(0x02004FB6, 128), band);
    EXPECT_EQ(Bytes(0x02005856, 512), Bytes(0x02008D28, 512));  // the command image back

    RunMode(BMenuOpenRightSideWindow);
    EXPECT_EQ(W(kStripFirst), 0xFFC8);
    EXPECT_TRUE(PieceCopied(10));
    EXPECT_FALSE(PieceCopied(9));
    EXPECT_FALSE(PieceCopied(11));
}

TEST_F(WindowModes, SideWindowsInTheCrossLayoutShiftTheRightWindowFurther) {
    SetSlot(0);
    SetB(kCrossLayout, 1);
    SetB(kCommandCursors, 3);  // the cross layout ignores the cursor
    for (uint32_t a = 0x02005D32; a < 0x02005DBE; ++a) SetB(a, a & 0xFF);
    RunMode(BMenuOpenRightSideWindow);
    // As a signed word this is -112, against -56 (0xFFC8) in the plain layout; the left window
    // goes from -8 to -16.
    EXPECT_EQ(W(kStripFirst), 0xFF90);
    EXPECT_EQ(W(kStripSecond), 0xFF68);
    EXPECT_EQ(W(0x02007BBD), 0x4D62);  // exchange 5
    EXPECT_TRUE(PieceCopied(16));
    // Piece 11 is what cursor 3 would pick in the plain layout (8 + 3), so its absence shows that
    // the cursor was not used.
    EXPECT_FALSE(PieceCopied(11));

    RunMode(BMenuOpenLeftSideWindow);
    EXPECT_EQ(W(kStripFirst), 0xFFF0);
    EXPECT_TRUE(PieceCopied(15));
}

TEST_F(WindowModes, TheGaugeLightsTheCellsUpToItsLevel) {
    struct Case {
        uint8_t level;
        uint8_t lit;
    };
    // The lit count is level + 1, at most 8: level 3 lights cells 0 to 3, and 7 or more lights all
    // eight. Level 0xFF covers the case where adding 1 in a byte would wrap to 0.
    for (const Case& c : {Case{0, 1}, Case{3, 4}, Case{7, 8}, Case{9, 8}, Case{0xFF, 8}}) {
        SCOPED_TRACE(int{c.level});
        ClearMachine();
        StartOfBattle();
        SetB(kGaugeLevel, c.level);
        RunMode(BMenuOpenGaugeWindow);
        // The attribute bytes sit at odd addresses, one in each two-byte cell.
        for (uint32_t k = 0; k < 8; ++k) EXPECT_EQ(B(0x02005DDB + 2 * k), k < c.lit ? 0x01 : 0x11) << k;
        EXPECT_EQ(B(0x02005DDA), 0);  // the tile bytes stay
        EXPECT_EQ(W(kStripFirst), 0xFFF0);
        EXPECT_EQ(W(kStripSecond), 0xFFA8);
        EXPECT_EQ(B(0x02007BAF), 1);
        EXPECT_EQ(B(kTransferFlag), 1);
        // The gauge cells lie inside this piece's source rows, so the match also shows that the
        // copy carries the new attributes; copying before colouring would fail here.
        EXPECT_TRUE(PieceCopied(14));
    }
}

TEST_F(WindowModes, ClosingTheBitListWindowReturnsToTheListThatWasOpen) {
    struct Case {
        uint8_t kind;
        uint16_t first, second;
    };
    // The expected values are those of the plain list window for kind 0 and of the marked list
    // window for kind 1.
    for (const Case& c : {Case{0, 0x0000, 0x0128}, Case{1, 0x0100, 0x0068}}) {
        ClearMachine();
        StartOfBattle();
        SetB(kListKind, c.kind);
        RunMode(BMenuOpenBitListWindow);
        EXPECT_EQ(W(kStripSecond), 0x0068);
        EXPECT_EQ(B(0x02007BAF), 0);  // line table 2
        EXPECT_EQ(W(0x02007BAB), 0x25C + 16 * 7);  // the open order, whatever the pieces left
        RunSteps();
        RunMode(BMenuCloseBitListWindow);
        EXPECT_EQ(W(kStripFirst), c.first);
        EXPECT_EQ(W(kStripSecond), c.second);
        EXPECT_EQ(B(kStripPairs), 8);
        EXPECT_EQ(W(0x02007BBB), 0x50A6);  // exchange 10: copy 3
        EXPECT_EQ(B(kHead), 2);
    }
}

TEST_F(WindowModes, BlockAttributesTouchEveryFourthByteOfTheFourBlocks) {
    for (uint32_t a = 0x02008BC6; a < 0x02008BC6 + 4 * 72; ++a) SetB(a, 0xEE);
    emu::Put<8>(emu::kA, 0x82);
    BMenuSetBlockAttributes();
    // X ends at 72, the length of one block in bytes.
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x48);
    for (uint32_t i = 0; i < 4 * 72; ++i) ASSERT_EQ(B(0x02008BC6 + i), i % 4 == 0 ? 0x82 : 0xEE) << i;
    // The bytes just before and just after the four blocks keep the zero from the fixture, so an
    // overrun at either end shows.
    EXPECT_EQ(B(0x02008BC5), 0);
    EXPECT_EQ(B(0x02008BC6 + 4 * 72), 0);
}

TEST_F(WindowModes, TheCommandImageIsCopiedIntoTheImageBuffer) {
    for (uint32_t i = 0; i < 512; ++i) SetB(0x02005856 + i, i * 3);
    // A starts at a nonzero value so that the 0 expected afterwards has to come from the routine.
    emu::Put<16>(emu::kA, 0xFFFF);
    BMenuCopyCommandImage();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    EXPECT_EQ(Bytes(0x02008D28, 512), Bytes(0x02005856, 512));
    EXPECT_EQ(B(0x02008D28 + 512), 0);
}

}  // namespace window_geometry_modes_test
