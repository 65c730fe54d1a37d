// The flight frame of the perspective views and the mount's terrain collision.
#include <gtest/gtest.h>

#include "game/worldmap/flight_travel.h"
#include "screens/field_overlays.h"
#include "screens/touch_move.h"

#include <cstdlib>
#include <vector>

#include "support/field_buttons_screens.h"
#include "support/flight_fixture.h"

namespace flight_update_test {

namespace {

using namespace flight;

// A set bit in kLocks holds a step back: 0x01 the vehicle control, 0x02 the heading, 0x04 the view
// angle, 0x08 the bank, 0x10 the pitch, 0x40 the altitude. The tests combine them to isolate one
// step, so 0x43 leaves control, heading and altitude alone while bank and pitch are still
// computed.
constexpr uint32_t kLocks = 0x0200001E, kKind = 0x02000020, kSpeed = 0x02000026, kClimb = 0x0200002D,
                   kAltitude = 0x0200002F, kProps = 0x020000C2, kScriptFlags = 0x020000E7, kTravelFlags = 0x020000E8;

// Kind 1 is the default here because blocking terrain does not stop it, so a frame can be tested
// without the map's tiles getting in the way. The collision fixture further down derives from this
// one and switches to kind 2.
class FlightUpdateTest : public FlightFixture {
protected:
    void SetUp() override {
        FlightFixture::SetUp();
        SetB(kKind, 1);
    }
};

TEST_F(FlightUpdateTest, TerrainComesFromTheTileUnderThePositionAndTheWorldsHalf) {
    const struct {
        uint32_t world;
        uint32_t half, props;
    } cases[] = {
        {0x0000, 0x000, 0x0004},
        {0x0001, 0x200, 0x8019},
        {0x0201, 0x200, 0x8019},  // only the low 9 bits name the world
        {0x0002, 0x000, 0x0004},
    };
    // A tile is 16 pixels, so x 0x9A7 lies in column 0x9A and y 0x3C2 in row 0x3C, the tile set on
    // the next line.
    SetPosition(0x9A7, 0x3C2);
    SetTile(0x9A, 0x3C, 0x65);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.world);
        SetWorld(c.world);
        SetW(kLocks, 0x41);  // no control, no altitude step
        WmUpdateFlight();
        // The half is a byte offset into the property table: 256 tiles of one word each make 0x200
        // bytes. World 0x201 masks to 1 and takes the second half, while world 2 falls back to the
        // first.
        EXPECT_EQ(W(0x02000064), c.half);
        EXPECT_EQ(W(0x020000C4), 0x65);
        EXPECT_EQ(W(kProps), c.props);
        EXPECT_EQ(W(0x020000C6), 0x9A7);
        EXPECT_EQ(W(0x020000C8), 0x3C2);
    }
}

// Compares the whole table with a written-out copy, so a changed word is reported with its world
// and tile number.
TEST(FlightTerrainTable, EachTileOfEachWorldHasItsPropertyWord) {
    // 16 tiles a row; the first 16 rows serve world 0, the next 16 world 1.
    static const char* const kRows[32] = {
        // World 0.
        "0004 0004 0044 0004 0004 0004 0053 0053 0042 0053 0044 0044 0044 0046 0246 0046",
        "0004 0046 001B 0046 0004 0044 0044 0053 0044 0053 0044 0044 0044 0246 0246 0246",
        "0046 001B 001B 001B 0046 0044 0044 0053 0042 0053 0044 0044 0044 0046 0246 0046",
        "0004 0057 001B 0057 0004 0007 0007 0007 0007 0046 0046 0046 0046 0366 0366 0366",
        "0004 0007 0046 0007 0004 0007 0007 0007 0007 0046 0046 0044 0044 0366 0366 0366",
        "001B 001B 0007 0007 0004 0004 0046 0046 0017 0017 0017 0046 0046 0366 0366 0366",
        "001B 001B 0007 0007 0004 0004 0046 0046 0017 0017 0017 0246 0246 0004 0004 0004",
        "0004 0004 0004 0004 0016 0017 0016 0004 0017 0044 0017 0246 0246 0004 0004 0004",
        "0004 0004 0017 0004 0016 0017 0016 0004 0004 0004 0004 0004 0004 0006 0006 0006",
        "0004 0017 0017 0017 0016 0017 0016 0007 0007 0004 0004 0004 0004 0004 0004 0642",
        "0017 0017 0017 0017 0017 0004 0004 0007 0007 0004 0646 0004 2644 0004 0004 2644",
        "0004 0017 0017 0017 0004 0004 0004 0004 2644 0004 0004 0004 0004 0004 0004 0642",
        "0004 0004 0017 0004 0004 0004 0004 0646 0004 0646 0646 0004 2646 0004 2644 2644",
        "0004 0004 0004 0004 0004 0004 0646 0004 0004 0004 0646 2644 2644 2644 2644 2644",
        "0046 0046 0004 0004 0004 0004 0004 0004 0004 0004 0004 2644 2644 2644 2644 2644",
        "0046 0046 0004 0004 0004 0004 0004 0004 0646 0004 0004 2644 2644 2644 2644 2644",
        // World 1.
        "0004 0004 0444 0004 0004 0004 0753 0553 0544 0553 0444 0544 0444 0546 0246 0546",
        "0004 0446 001B 0446 0004 0544 0544 0544 0544 0544 0544 0544 0544 0246 0246 0246",
        "0446 001B 001B 001B 0446 0544 0544 0553 0544 0553 0444 0544 0444 0546 0246 0546",
        "0004 0417 001B 0417 0007 0007 0007 0007 0007 0546 0546 0546 0546 0166 0166 0166",
        "0004 0007 0446 0007 0004 0007 0007 0007 0007 0546 0546 0544 0544 0166 0166 0166",
        "001B 001B 000B 0007 0004 0006 0546 0007 0007 0017 0017 0546 0546 0166 0166 0166",
        "001B 001B 0007 0007 0444 8019 0546 0007 0007 0017 0017 0246 0246 0004 0004 0004",
        "0553 2544 0553 0004 0016 8019 0016 0004 0017 0544 0057 0246 0246 0004 0004 0004",
        "2544 2544 2544 0004 0016 8015 0016 0004 0004 0004 0004 0004 0004 0006 0006 0006",
        "0553 2544 0553 0017 0016 0017 0016 0004 0004 0004 0004 0004 0004 0004 0004 0004",
        "0444 0544 0444 0017 0017 0004 2644 2544 2644 0004 0004 2644 0004 0004 4444 4444",
        "0544 0444 0544 0017 0004 0004 2544 2644 2544 0004 0646 001B 0646 0004 4515 4515",
        "0444 0544 0444 0004 0004 0004 2644 2544 2644 0646 0004 0646 0004 0646 0004 4019",
        "0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004",
        "0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004",
        "0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004 0004",
    };
    // The index is row * 16 + col over both worlds: world 1's tile 0x65 is row 16 + 6, column 5,
    // which is word 0x165 and holds 0x8019.
    const uint16_t* table = WmTerrainTable();
    for (int row = 0; row < 32; ++row) {
        const char* text = kRows[row];
        for (int col = 0; col < 16; ++col) {
            char* end = nullptr;
            const unsigned long expected = std::strtoul(text, &end, 16);
            // strtoul leaves end at text when it finds no digits, so a row with fewer than 16
            // words stops the test here instead of comparing zeros.
            ASSERT_NE(end, text);
            text = end;
            EXPECT_EQ(table[row * 16 + col], expected)
                << "world " << row / 16 << " tile 0x" << std::hex << (row % 16) * 16 + col;
        }
    }
}

// The rate counts 1/256 degree: -0x200 takes 2 degrees off heading 1 and gives 359, and 0x80 added
// to a fraction of 0x80 makes one whole degree.
TEST_F(FlightUpdateTest, HeadingTurnsByTheRateAndWrapsOnce) {
    const struct {
        uint32_t heading, fraction;
        int32_t rate;
        uint32_t degrees, fractionAfter;
    } cases[] = {
        {1, 0, -0x200, 359, 0},
        {359, 0, 0x200, 1, 0},
        {10, 0x80, 0x80, 11, 0},        // the fraction carries into the degrees
        {0, 0, -0x10, 359, 0xF0},       // a fraction below 0 borrows a whole degree
        {700, 0, 0, 340, 0},            // a stored heading past 360 loses 360 once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        SetW(kLocks, 0x01);
        SetHeading(c.heading);
        SetB(0x02000072, c.fraction);
        SetTurnRate(c.rate);
        WmUpdateFlight();
        EXPECT_EQ(Heading(), c.degrees);
        EXPECT_EQ(B(0x02000072), c.fractionAfter);
    }
}

TEST_F(FlightUpdateTest, ViewAngleRepeatsEveryHalfTurn) {
    const struct {
        // The angle runs up to 510 at 180 degrees and starts over above that: 270 gives the 254 of
        // 90, and 359 the 508 of 179. The horizon is 511 minus the angle, so it stays within 1 to
        // 511.
        uint32_t heading, angle, horizon;
    } cases[] = {{0, 0, 511}, {90, 254, 257}, {180, 510, 1}, {270, 254, 257}, {359, 508, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        SetW(kLocks, 0x13);  // heading and pitch stay, so the angle is left in the scratch word
        SetHeading(c.heading);
        WmUpdateFlight();
        EXPECT_EQ(W(0x02000058), c.angle);
        EXPECT_EQ(W(0x02000070), c.horizon);
    }
}

TEST_F(FlightUpdateTest, BankAndPitchComeFromComplementedRatesAndTheSpeed) {
    // A negative rate is complemented, not negated: -0x100 gives one step less than 0x100.
    const struct {
        uint32_t turn, climb, speed;
        uint32_t bank, pitch;
    } cases[] = {
        {0x0100, 0x0100, 0x800, 0xFFF1, 131},
        {0xFF00, 0xFF00, 0x800, 14, 160},
        {0x0000, 0x0000, 0x800, 0, 146},
        {0x0100, 0x0100, 0x00F, 0, 146},  // below 16 the speed term is 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        // Heading and altitude are held so that the two rates set below show up in bank and pitch
        // alone.
        SetW(kLocks, 0x43);
        SetW(0x02000029, c.turn);
        SetW(kClimb, c.climb);
        SetW(kSpeed, c.speed);
        WmUpdateFlight();
        // The bank is a signed word: 0xFFF1 is -15 for rate 0x100. The complement of 0xFF00 is
        // 0xFF, not 0x100, hence 14 the other way. The pitch moves by the same steps around 146:
        // 146 - 15 = 131 and 146 + 14 = 160.
        EXPECT_EQ(W(0x02000083), c.bank);
        EXPECT_EQ(B(0x02000085), c.pitch);
    }
}

// A step that would leave the range is dropped whole. 0x7D00 + 0x200 would be 0x7F00 and stays
// 0x7D00, not the nearest allowed value; 0x0100 - 0x200 would fall below 0 and stays 0x0100.
// Landing exactly on 0 is accepted.
TEST_F(FlightUpdateTest, AltitudeOutsideItsRangeIsRefusedNotClamped) {
    const struct {
        uint32_t altitude, climb, after;
    } cases[] = {
        {0x7C00, 0x0200, 0x7E00},
        {0x7D00, 0x0200, 0x7D00},
        {0x0100, 0xFE00, 0x0100},
        {0x0200, 0xFE00, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        SetW(kLocks, 0x01);
        SetW(kAltitude, c.altitude);
        SetW(kClimb, c.climb);
        WmUpdateFlight();
        EXPECT_EQ(W(kAltitude), c.after);
        // Both derived words follow the altitude that was kept, also after a refused step.
        EXPECT_EQ(W(0x0200008B), (c.after + 0x3000) & 0xFFFF);
        // Just the high byte of the altitude counts here: 0x7E00 gives 126 * 79 + 0x1800 = 0x3EE2.
        EXPECT_EQ(W(0x0200008D), (c.after >> 8) * 79 + 0x1800);
    }
}

TEST_F(FlightUpdateTest, EachLockBitSkipsItsStep) {
    const struct {
        uint32_t bit;
        const char* what;
    } cases[] = {{0x02, "heading"}, {0x04, "view angle"}, {0x08, "bank"}, {0x10, "pitch"}, {0x40, "altitude"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bit 0 is set in every case so that the vehicle control cannot disturb the inputs below.
        SetW(kLocks, 0x01 | c.bit);
        SetHeading(100);
        SetTurnRate(0x300);
        SetW(kClimb, 0x100);
        SetW(kSpeed, 0x800);
        SetW(kAltitude, 0x1000);
        // The outputs are preloaded with marks that the steps do not produce from these inputs;
        // 0x1234, for one, is above the horizon's largest value of 511. A mark that survives
        // therefore proves the step was skipped.
        SetW(0x02000070, 0x1234);
        SetW(0x02000083, 0x1234);
        SetB(0x02000085, 0x77);
        SetW(0x0200008B, 0x1111);
        SetW(0x0200008D, 0x2222);
        SetPosition(0x808, 0x808);
        WmUpdateFlight();
        // Each comparison checks both directions: the value must stay when its own bit is set and
        // must change when another bit is.
        EXPECT_EQ(Heading() == 100, c.bit == 0x02);
        EXPECT_EQ(W(0x02000070) == 0x1234, c.bit == 0x04);
        EXPECT_EQ(W(0x02000083) == 0x1234, c.bit == 0x08);
        EXPECT_EQ(B(0x02000085) == 0x77, c.bit == 0x10);
        EXPECT_EQ(W(kAltitude) == 0x1000, c.bit == 0x40);
        // The altitude lock also holds the two words derived from the altitude, so they cannot
        // drift apart from it.
        EXPECT_EQ(W(0x0200008B) == 0x1111 && W(0x0200008D) == 0x2222, c.bit == 0x40);
        // Both coordinates are packed into one number, so a move along either axis makes it
        // differ.
        EXPECT_NE(PixelX() * 0x10000 + PixelY(), 0x808u * 0x10000 + 0x808u) << "the position moves in any case";
    }
    // Bit 0 keeps the vehicle control out.
    UiResetTouchMoveState();
    SetW(kLocks, 0x01);
    WmUpdateFlight();
    EXPECT_EQ(UiTouchMoveState(), 0) << "no overlay opened";
    SetW(kLocks, 0x00);
    WmUpdateFlight();
    EXPECT_EQ(UiTouchMoveState(), 1);
    UiResetTouchMoveState();
}

TEST_F(FlightUpdateTest, SelectorResultDecidesEventFlag439WhileTheSelectorIsUp) {
    // The selector's choice: 0 left, 1 right; any other value changes nothing. Without
    // travel flag 4 the choice is not asked for.
    const struct {
        uint32_t travelFlags;
        int choice;
        bool before, after;
    } cases[] = {
        {0x04, 0, false, true}, {0x04, 1, true, false}, {0x04, 2, true, true},
        {0x04, 2, false, false}, {0x00, 0, false, false}, {0x03, 1, true, true},
    };
    fieldbuttons::Buttons buttons;
    UiLrSelectOpen();
    ASSERT_NE(buttons.Snake(), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // The choice is set anew for every case, before the frame that reads it.
        buttons.Snake()->SetSelection(c.choice);
        SetW(kLocks, 0x41);
        // The last case sets both bits below 4 together with choice 1, which would clear the flag
        // if those bits counted as a request.
        SetB(kTravelFlags, c.travelFlags);
        SetEventFlag(439, c.before);
        WmUpdateFlight();
        EXPECT_EQ(EventFlag(439), c.after);
        // Flag 439 is bit 7 of byte 0x02001E80 + 54, because 439 = 54 * 8 + 7. The seven flags
        // beside it must not be touched by the write.
        EXPECT_EQ(B(0x02001EB6) & 0x7F, 0) << "only bit 7 of the byte";
    }
}

// Whether the control may run must not be judged by bit 0 after the script step: this script
// clears the bit within the frame, yet the control has to wait for the next one.
TEST_F(FlightUpdateTest, AScriptFrameNeverRunsTheControlAndTheStacksStayBalanced) {
    Script("D4\nFF");
    StartScript(kScriptBase);
    // Both stacks are noted after the script has started and compared after two frames, one with
    // the script and one with the control, so an unmatched push or pop on either path shows.
    const uint32_t stack = EmuStackPointer, values = EmuValueStackIndex();
    UiResetTouchMoveState();
    WmUpdateFlight();  // D4 and the end: the script cleared bit 0 in this frame
    EXPECT_FALSE(ScriptRuns());
    EXPECT_EQ(UiTouchMoveState(), 0) << "the vehicle control did not run";
    WmUpdateFlight();
    EXPECT_EQ(UiTouchMoveState(), 1);
    UiResetTouchMoveState();
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuValueStackIndex(), values);
}

TEST_F(FlightUpdateTest, OnlyTheMountIsStoppedByBlockingTerrain) {
    // Row 0x7F above the position blocks the mount (world 0 tile 6: property bit 0).
    for (uint32_t column = 0; column < 256; ++column) SetTile(column, 0x7F, 0x06);
    for (uint32_t kind : {1u, 2u, 4u}) {
        SCOPED_TRACE(kind);
        SetB(kKind, kind);
        SetW(kLocks, 0x01);
        SetHeading(0);
        SetW(kSpeed, 0x800);
        SetPosition(0x808, 0x808);
        // Heading 0 moves toward smaller y, from row 0x80 into the blocked row. Kinds 1 and 4 go
        // on for more than 6 pixels, while kind 2 is put back to where the frame began.
        WmUpdateFlight();
        EXPECT_EQ(PixelX(), 0x808u);
        if (kind == 2) {
            EXPECT_EQ(PixelY(), 0x808u) << "heading 0 does not slide";
        } else {
            EXPECT_LT(PixelY(), 0x802u);
        }
    }
}

// ---- mount collision -------------------------------------------------------------------

class MountCollisionTest : public FlightUpdateTest {
protected:
    void SetUp() override {
        FlightUpdateTest::SetUp();
        SetB(kKind, 2);
        SetW(kSpeed, 0x800);
    }
    // The flight frame's save of the position, before a blocked move was undone.
    static void SaveHere() {
        // The order matters: entry i is saved at 0x02000048 + 2 * i, and the restore reads the
        // words back in the same order. The addresses are not evenly spaced, as 0x0200003B is left
        // out. Without this save a failed slide would go back to stale words.
        const uint32_t words[8] = {0x02000033, 0x02000035, 0x02000037, 0x02000039,
                                   0x0200003C, 0x0200003E, 0x02000040, 0x02000042};
        for (uint32_t i = 0; i < 8; ++i) SetW(0x02000048 + 2 * i, W(words[i]));
    }
    static void BlockColumn(uint32_t column) {
        // A full column makes a wall, so the small y part of a slide cannot carry the mount around
        // it.
        for (uint32_t row = 0; row < 256; ++row) SetTile(column, row, 0x06);
    }
    static void BlockRow(uint32_t row) {
        for (uint32_t column = 0; column < 256; ++column) SetTile(column, row, 0x06);
    }
};

// The two sides are the heading plus and minus 90 degrees, and the one tried first depends on the
// sector: 10 + 90 = 100 before 280, but 80 - 90, which is 350, before 170. Heading 90 points
// toward smaller x, so 100 gives a negative dx and a slightly positive dy.
TEST_F(MountCollisionTest, SlideTriesTheSidesInTheOrderOfTheHeadingsSector) {
    // At 10 degrees 100 (toward smaller x) comes first, then 280; at 80 degrees 350
    // (toward smaller y) comes first, then 170.
    const struct {
        uint32_t heading;
        std::vector<uint32_t> columns, rows;  // blocked
        int dx, dy;  // sign of the move kept, 0 for none
    } cases[] = {
        {10, {}, {}, -1, +1},
        {10, {0x7F}, {}, +1, -1},
        {80, {}, {}, +1, -1},
        {80, {}, {0x7F}, -1, +1},
        {10, {0x7F, 0x81}, {}, 0, 0},  // both sides blocked: back where it was
        {90, {}, {}, 0, 0},            // square headings never slide
        {0, {}, {}, 0, 0},
        {180, {}, {}, 0, 0},
        {270, {}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.columns.size() << " " << c.rows.size());
        // Removes the walls of the previous case; tile 0x00 is 0x0004 in world 0, with bit 0
        // clear.
        FillTiles(0x00);
        for (uint32_t column : c.columns) BlockColumn(column);
        for (uint32_t row : c.rows) BlockRow(row);
        SetPosition(0x808, 0x808);
        SetHeading(c.heading);
        SaveHere();
        WmSlideAlongObstacle();
        // The slide tries other directions, but the mount must still face the way it did before.
        EXPECT_EQ(Heading(), c.heading);
        const int dx = static_cast<int>(PixelX()) - 0x808, dy = static_cast<int>(PixelY()) - 0x808;
        // Just the sign is compared, since the length of the move depends on the speed and the
        // angle.
        EXPECT_EQ(dx > 0 ? 1 : dx < 0 ? -1 : 0, c.dx);
        EXPECT_EQ(dy > 0 ? 1 : dy < 0 ? -1 : 0, c.dy);
    }
}

TEST_F(MountCollisionTest, ProbeSkipsCornersNearExemptPointsAndTruncatesTowardZero) {
    // World 0's first exempt point is (0x790, 0x950): standing on it, every corner is
    // skipped and only the centre tile counts.
    SetWorld(0);
    SetPosition(0x790, 0x950);
    SetTile(0x78, 0x94, 0x06);  // the top-left corner's tile
    WmProbeTerrain();
    // The probe answers in A with a terrain property word, and bit 0 of it means blocked.
    EXPECT_EQ(EmuGetA() & 1, 0);
    SetTile(0x79, 0x95, 0x06);  // the centre
    WmProbeTerrain();
    // 0x0053 is the full property word of tile 6 in world 0, so the answer names the terrain that
    // blocked.
    EXPECT_EQ(EmuGetA(), 0x0053);
    // Away from it the same corner blocks.
    FillTiles(0x00);
    SetPosition(0x400, 0x402);
    // The centre lies in tile (0x40, 0x40), which is open, so a blocking answer has to come from a
    // corner in the column to its left.
    SetTile(0x3F, 0x40, 0x06);
    WmProbeTerrain();
    EXPECT_EQ(EmuGetA(), 0x0053);
    // x = 1 probes x = -3, which is column 0, not column 255.
    FillTiles(0x00);
    SetPosition(1, 0x808);
    // Rounding down would turn -3 / 16 into -1 and wrap to column 0xFF, which is blocked here to
    // expose that; truncation gives 0.
    BlockColumn(0xFF);
    WmProbeTerrain();
    EXPECT_EQ(EmuGetA() & 1, 0);
    // The second world's half: tile 0x65 is 0x8019 there (bit 0 set), 0x0004 in world 0.
    FillTiles(0x65);
    SetWorld(1);
    WmProbeTerrain();
    EXPECT_EQ(EmuGetA(), 0x8019);
    SetWorld(0);
    WmProbeTerrain();
    EXPECT_EQ(EmuGetA(), 0x0004);
}

// An area reaches 15 pixels to either side of its point, 15 + 1 + 15 = 31, so an offset of 15 is
// still exempt and 16 is not. The answer 0 means the corner is skipped and 1 that it counts. World
// 2 shares world 1's point (0x200, 0xB70) here, although its terrain comes from world 0's half of
// the table.
TEST_F(MountCollisionTest, ExemptAreasAre31PixelsSquarePerWorld) {
    const struct {
        uint32_t world;
        int x, y, used;
    } cases[] = {
        {0, 0x790, 0x950, 0}, {0, 0x790 + 15, 0x950 - 15, 0}, {0, 0x790 + 16, 0x950, 1}, {0, 0x790, 0x950 - 16, 1},
        {0, 0x9C0, 0x530, 0}, {0, 0x1A0, 0x270, 0},           {0, 0x190, 0x350, 1},       {1, 0x190, 0x350, 0},
        {1, 0x6E0, 0xCB0, 0}, {1, 0x200, 0xB70, 0},           {1, 0x790, 0x950, 1},       {2, 0x200, 0xB70, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << " " << c.x << " " << c.y);
        SetWorld(c.world);
        EXPECT_EQ(WmIsProbePointUsed(c.x, c.y), c.used);
    }
}

TEST_F(MountCollisionTest, RestoreBringsBackSevenWordsAndLoadsTheEighth) {
    // Eight different values, so that swapped or shifted words are noticed.
    for (uint32_t i = 0; i < 8; ++i) SetW(0x02000048 + 2 * i, 0x1100 + i);
    // A mark in the eighth word's home shows whether the restore writes there.
    SetW(0x02000042, 0xBEEF);
    WmRestorePosition();
    EXPECT_EQ(W(0x02000033), 0x1100);
    EXPECT_EQ(W(0x02000035), 0x1101);
    EXPECT_EQ(W(0x02000037), 0x1102);
    EXPECT_EQ(W(0x02000039), 0x1103);
    EXPECT_EQ(W(0x0200003C), 0x1104);
    EXPECT_EQ(W(0x0200003E), 0x1105);
    EXPECT_EQ(W(0x02000040), 0x1106);
    EXPECT_EQ(W(0x02000042), 0xBEEF) << "the eighth word is only loaded";
    // The last saved value, 0x1100 + 7, ends up in A instead of in memory.
    EXPECT_EQ(EmuGetA(), 0x1107);
}

}  // namespace

}  // namespace flight_update_test
