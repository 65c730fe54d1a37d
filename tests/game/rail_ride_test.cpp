// The rail ride: track records streamed into the rings, the commands of the records, and
// the segments and trackside objects built from the rings each frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/worldmap/rail_ride.h"
#include "machine/memory_map.h"
#include "native/random_table.h"
#include "support/rail_ride_fixture.h"
#include "support/rom_image.h"

namespace rail_ride_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// The position runs from 0 to 63 around the rings. kNext and kLoading hold byte offsets into the
// track, not record numbers: with five bytes a record, record 17 is 85.
constexpr uint32_t kPosition = 0x02000036, kNext = 0x02000034, kCommand = 0x020000F0, kLoading = 0x02000064;

std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
    std::vector<uint8_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = B(a + i);
    return v;
}

// Runs each test on zeroed machine memory with the fixture's ride registered. The arena is saved
// and cleared only below the ROM, so a test that needs ROM bytes plants them through its own
// sandbox.
class RailRideTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        std::memset(g_emuArena, 0, kEmuRomOffset);
        // The frame counter lives outside the arena, so the copy above does not cover it and it is
        // saved and restored by itself.
        savedCounter_ = WmRailFrameCounter;
        ASSERT_EQ(WmRegisterRailRide(ride_.blocks.data(), ride_.kinds.data(), ride_.track.data(),
                                     static_cast<uint32_t>(ride_.track.size())),
                  1);
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        WmRailFrameCounter = savedCounter_;
        WmForgetRailRide();
    }

    // The ride's start as the world-map loop runs it.
    static void StartRide(uint32_t firstRecord, uint32_t position) {
        // Bit 0x20 of the position tells which half of the rings the viewer is in. The first
        // record goes to that half and the following one to the other: position 40 fills offset 32
        // first, then 0. The loader is called directly, so the records' commands are stored but
        // not run.
        SetB(kPosition, position);
        SetW(kNext, 5 * firstRecord);
        for (uint32_t half : {position & 0x20, 0x20 - (position & 0x20)}) {
            SetW(0x02000058, half);
            SetW(kLoading, W(kNext));
            WmLoadRailTrackRecord();
            SetW(kNext, W(kNext) + 5);
        }
    }
    // One frame that loads the record at `record`.
    static void LoadFrame(uint32_t record) {
        // Records load only at position 0 or 32 on sub-step 0, so both are forced here, while the
        // counter's higher bits are kept. At position 0 the record goes to the upper half of the
        // rings. Afterwards kNext is one record further, unless the record's command moved it
        // again.
        SetB(kPosition, 0);
        WmRailFrameCounter &= ~3u;
        SetW(kNext, 5 * record);
        WmUpdateRailRide();
    }
    const uint8_t* Block(uint32_t n) const { return ride_.blocks.data() + 32 * n; }
    std::vector<uint8_t> BlockBytes(uint32_t n) const { return {Block(n), Block(n) + 32}; }

    RailRideFixture ride_;
    std::vector<uint8_t> saved_;
    uint32_t savedCounter_ = 0;
};

TEST_F(RailRideTest, TheStartFillsBothHalvesOfEveryRing) {
    StartRide(2, 0);  // record 2: 0x02, 1, 2, 1; record 3: 0, 0, 1, 0
    // The blocks follow from the record bytes: the first picks elevation block b0 and view height
    // block 13 + b0, the second bend block 29 + b1, the third kind block 32 + b2, the fourth
    // profile block 28 + b3. Record 2 thus gives 2, 15, 30 and 34.
    EXPECT_EQ(Bytes(kWmRailElevationRing, 32), BlockBytes(2));
    EXPECT_EQ(Bytes(kWmRailElevationRing + 32, 32), BlockBytes(0));
    EXPECT_EQ(Bytes(kWmRailViewHeightRing, 32), BlockBytes(15));
    EXPECT_EQ(Bytes(kWmRailViewHeightRing + 32, 32), BlockBytes(13));
    EXPECT_EQ(Bytes(kWmRailBendRing, 32), BlockBytes(30));
    EXPECT_EQ(Bytes(kWmRailBendRing + 32, 32), BlockBytes(29));
    EXPECT_EQ(Bytes(kWmRailKindRing, 32), BlockBytes(34));
    EXPECT_EQ(Bytes(kWmRailKindRing + 32, 32), BlockBytes(33));
    EXPECT_EQ(Bytes(kWmRailBendProfile, 32), BlockBytes(28));  // the last load's profile
    // Still the command of record 3, waiting: loading only stores it, and no update has run.
    EXPECT_EQ(B(kCommand), 0xE0);
    EXPECT_EQ(W(0x0200005A), 0);
    EXPECT_EQ(W(kNext), 20);
    EXPECT_EQ(B(0x02010C58), 0);  // nothing past the kind ring

    StartRide(2, 40);  // viewer in the upper half: record 2 goes there
    EXPECT_EQ(Bytes(kWmRailElevationRing + 32, 32), BlockBytes(2));
    EXPECT_EQ(Bytes(kWmRailElevationRing, 32), BlockBytes(0));
}

TEST_F(RailRideTest, DepthTablesLiveInCurveBlocksTwentySixAndTwentySeven) {
    SetW(kLoading, 15 * 5);  // b0 = 0x0D: view height block 26
    WmLoadRailTrackRecord();
    // Nearest first: entry 0 is the scale of segment 0 and entry 22, 0x38, that of segment 22.
    const std::vector<uint8_t> scales = {0xFF, 0xE0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x76, 0x70, 0x6A, 0x65, 0x5E,
                                         0x59, 0x52, 0x4C, 0x48, 0x45, 0x42, 0x3F, 0x3D, 0x3B, 0x39, 0x38, 0x37};
    EXPECT_EQ(Bytes(kWmRailViewHeightRing, 24), scales);
    SetW(kLoading, 16 * 5);  // b0 = 0x0E: block 27, weights farthest first from byte 8
    WmLoadRailTrackRecord();
    const std::vector<uint8_t> weights = {0x38, 0x38, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x59, 0x59, 0x59, 0x59,
                                          0x65, 0x65, 0x70, 0x70, 0x80, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xE0, 0xFF};
    // The 24 weights end at byte 31, so the nearest one, 0xFF, is the block's last byte. The eight
    // bytes before them are ordinary block data, checked through byte 0.
    EXPECT_EQ(Bytes(kWmRailViewHeightRing + 8, 24), weights);
    EXPECT_EQ(B(kWmRailViewHeightRing + 31), 0xFF);
    EXPECT_EQ(B(kWmRailViewHeightRing + 0), Block(27)[0]);
}

TEST_F(RailRideTest, SkipCommandsMoveTheNextRecord) {
    LoadFrame(10);  // 0x45
    // After record 10 the next offset is 55; the command adds six records, 30 bytes, to reach 85.
    // The command byte is cleared once it has run, so it cannot skip again on the next frame.
    EXPECT_EQ(W(kNext), 85);
    EXPECT_EQ(B(kCommand), 0);
    // At position 32 the viewer has left the lower half, so record 17 is loaded there, at the
    // start of the ring.
    SetB(kPosition, 32);
    WmRailFrameCounter &= ~3u;
    WmUpdateRailRide();
    EXPECT_EQ(W(kLoading), 85);  // record 17
    EXPECT_EQ(Bytes(kWmRailElevationRing, 32), BlockBytes(0x17));

    // This skip depends on the word at 0x020000E7. With 0 the next offset stays at 40, the record
    // after 7; with 1 it moves five records on, to 65.
    for (uint32_t status : {0u, 1u}) {
        SetW(0x020000E7, status);
        LoadFrame(7);  // 0x05
        EXPECT_EQ(W(kNext), status ? 40 + 25 : 40) << status;
        EXPECT_EQ(B(kCommand), 0) << status;
    }
}

TEST_F(RailRideTest, TurnCommandsSetTurnAndHeadingAndOtherBytesStay) {
    // A nonzero high byte shows whether the heading is written as a byte or as a word.
    SetB(0x02000074, 0x01);
    LoadFrame(1);  // 0x8B
    EXPECT_EQ(W(0x02000029), 0x0004);
    EXPECT_EQ(B(0x02000073), 6);
    EXPECT_EQ(B(0x02000074), 0x01);  // only the heading's low byte
    LoadFrame(2);  // 0xBE
    // 0xFFFD is -3 in 16 bits: this command turns the other way from the one before, which gave 4.
    EXPECT_EQ(W(0x02000029), 0xFFFD);
    EXPECT_EQ(B(0x02000073), 90);
    EXPECT_EQ(B(kCommand), 0);

    LoadFrame(6);  // 0xC5 stays and does nothing
    SetW(0x02000029, 0x1234);
    // Twenty frames advance the position by only about five, far short of 32, so no new record
    // loads and an unknown command has to survive by itself. The turn is overwritten first so that
    // a repeated write would show.
    for (int i = 0; i < 20; ++i) WmUpdateRailRide();
    EXPECT_EQ(B(kCommand), 0xC5);
    EXPECT_EQ(W(0x02000029), 0x1234);
    EXPECT_EQ(W(kNext), 35);
}

TEST_F(RailRideTest, BattleCommandsPickFormationsAndRequestTheBattle) {
    RomImageSandbox rom;
    // Filling the groups by offset lets the expected word be worked out from where it should be
    // read.
    for (uint32_t i = 0; i < 0x400; ++i) RomImageSandbox::At(kWmRailFormationGroups + i) = static_cast<uint8_t>(i * 3 + 1);
    // Finds a table index holding the wanted random value, so that a case can steer the pick by
    // setting the random index.
    auto indexOf = [](uint8_t value) {
        for (uint32_t i = 0; i < 256; ++i)
            if (RandomTable[i] == value) return i;
        return 0u;
    };
    struct Case {
        uint32_t record;
        uint8_t random;
        uint32_t offset;
        uint8_t flags;
    };
    // A group is four bytes, two formation words. A random value below 0xC0 picks the first and
    // 0xC0 or more the second, so record 3 reads 0xA4 with 0xBF and 0xA6 with 0xC0. Record 5 takes
    // the first word even with 0xFF, because it makes no random pick.
    for (const Case& c : {Case{3, 0xBF, 0xA4, 8}, Case{3, 0xC0, 0xA6, 8}, Case{4, 0x00, 0x240, 8}, Case{5, 0xFF, 0x124, 0}}) {
        const uint32_t index = indexOf(c.random);
        SetB(0x02001F6D, index);
        // The request byte starts with other bits set: 0x41 must become 0x43, so bit 1 is added
        // and the rest kept. The flags byte starts at 0x55 and must be replaced outright.
        SetB(0x020011F6, 0x41);
        SetB(0x020011E4, 0x55);
        LoadFrame(c.record);
        // The word is little-endian. For offset 0xA4 its bytes are 0xED and 0xF0, giving 0xF0ED.
        const uint32_t want = static_cast<uint8_t>(c.offset * 3 + 1) | static_cast<uint8_t>((c.offset + 1) * 3 + 1) << 8;
        EXPECT_EQ(W(0x020011E0), want) << c.record;
        EXPECT_EQ(B(0x020011E2), 0x2C);
        EXPECT_EQ(B(0x020011E3), 0);
        EXPECT_EQ(B(0x020011E4), c.flags);
        EXPECT_EQ(B(0x020011F6), 0x43);
        // The random index moves on only when a value was drawn, and wraps from 255 to 0.
        EXPECT_EQ(B(0x02001F6D), c.flags ? (index + 1) & 0xFF : index) << c.record;
        EXPECT_EQ(B(kCommand), 0);
    }
}

TEST_F(RailRideTest, TheEndRecordAndEveryPlacePastTheTrackEndTheRide) {
    SetB(0x02000022, 0x0F);
    // Each end adds one to the word at 0x02000019, so the running count shows that every one of
    // these loads ended the ride again.
    LoadFrame(19);
    EXPECT_EQ(W(0x02000019), 1);
    EXPECT_EQ(B(0x02000022), 0);
    LoadFrame(20);  // past the track
    EXPECT_EQ(W(0x02000019), 2);
    // A marker in the upper half, where a load at position 0 writes. It shows that a place far
    // past the track still fills the rings. The offset 5 * 0x3000 = 0xF000 still fits in 16 bits.
    SetW(kWmRailElevationRing + 32, 0x7777);
    LoadFrame(0x3000);
    EXPECT_EQ(W(0x02000019), 3);
    EXPECT_EQ(B(kWmRailElevationRing + 32), ride_.blocks[0]);  // a record of block 0s

    // Nothing registered: the program's own track, records 0 to 40, the end in record 37.
    WmForgetRailRide();
    // The count is not reset, so 3 after loading record 0 means that a plain record adds nothing,
    // and 4 that record 41 lies past the end.
    StartRide(0, 0);
    LoadFrame(0);
    EXPECT_EQ(W(0x02000019), 3);
    LoadFrame(41);  // past the program's own track
    EXPECT_EQ(W(0x02000019), 4);
}

TEST_F(RailRideTest, RecordsLoadOnlyAtPositionsZeroAndThirtyTwoOnSubStepZero) {
    // Records 11 and 12 fill the rings, so the next offset is 65.
    StartRide(11, 0);
    WmRailFrameCounter = 0xFFFFFFFE;  // left by an earlier ride: sub-step 2, and it wraps
    std::vector<uint32_t> loads;
    // Two frames finish the interrupted position, then 512 frames go twice around 64 positions of
    // four sub-steps. That passes 32 and 0 twice each, hence four loads. The counter ends at -2 +
    // 514 = 512.
    for (int frame = 0; frame < 2 + 4 * 64 * 2; ++frame) {
        const uint32_t before = W(kNext);
        const uint32_t position = B(kPosition);
        const uint32_t sub = WmRailFrameCounter & 3;
        WmUpdateRailRide();
        // A moved kNext is the sign of a load; the position and sub-step were read before the call
        // because the update advances them.
        if (W(kNext) != before) {
            EXPECT_TRUE((position == 0 || position == 32) && sub == 0) << frame;
            loads.push_back(W(kLoading));
        }
    }
    EXPECT_EQ(loads, (std::vector<uint32_t>{65, 70, 75, 80}));
    EXPECT_EQ(WmRailFrameCounter, 512u);
}

TEST_F(RailRideTest, RegistrationRefusesDataThatWouldReadOutsideTheRide) {
    // The fixture is taken by value, so a case can spoil its own copy and leave ride_ as it was.
    auto tryTrack = [&](std::vector<uint8_t> track, RailRideFixture r) {
        return WmRegisterRailRide(r.blocks.data(), r.kinds.data(), track.data(), static_cast<uint32_t>(track.size()));
    };
    const std::vector<uint8_t> end = {0, 0, 0, 0, 0xFF};
    // Appending a valid end record leaves the first record as the only possible reason for a
    // refusal.
    auto with = [&](std::vector<uint8_t> first) {
        first.insert(first.end(), end.begin(), end.end());
        return first;
    };
    EXPECT_EQ(tryTrack(end, ride_), 1);
    // The ride has 37 blocks, 0 to 36. Each of these four values is the first to reach block 37:
    // 13 + 24, 29 + 8, 32 + 5 and 28 + 9.
    EXPECT_EQ(tryTrack(with({24, 0, 0, 0, 0}), ride_), 0);
    EXPECT_EQ(tryTrack(with({0, 8, 0, 0, 0}), ride_), 0);
    EXPECT_EQ(tryTrack(with({0, 0, 5, 0, 0}), ride_), 0);
    EXPECT_EQ(tryTrack(with({0, 0, 0, 9, 0}), ride_), 0);
    EXPECT_EQ(tryTrack(with({0, 0, 0, 0, 0x01}), ride_), 0);  // skips past the end record
    // Both skips move one record on from the record after the first, which is the end record here,
    // and so land outside the two-record track.
    EXPECT_EQ(tryTrack(with({0, 0, 0, 0, 0x40}), ride_), 0);
    EXPECT_EQ(tryTrack({0, 0, 0, 0, 0}, ride_), 0);  // no end record
    // The end record need not be the last: a track may go on past it, as the ride's own does.
    EXPECT_EQ(tryTrack({0, 0, 0, 0, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ride_), 1);
    EXPECT_EQ(tryTrack({0, 0, 0, 0xFF}, ride_), 0);  // not whole records
    EXPECT_EQ(tryTrack({}, ride_), 0);
    // Blocks 32 to 36 hold kinds, and the highest valid kind is 19, so a 20 anywhere in them must
    // be refused.
    for (uint32_t at : {32u * 32, 32u * 35 + 3, 37u * 32 - 1}) {  // the first, a middle and the last kind byte
        RailRideFixture badKind;
        badKind.blocks[at] = 20;
        EXPECT_EQ(tryTrack(end, badKind), 0) << at;
    }
    EXPECT_EQ(WmRegisterRailRide(nullptr, ride_.kinds.data(), end.data(), 5), 0);
}

// ---- Geometry ----------------------------------------------------------------------------

uint32_t Pull(uint32_t v, uint32_t t, uint32_t s) {
    // Moves v, whose high byte is a whole row or column, towards t by the share s / 0x10000. Only
    // the whole part of v counts for the distance. With v = 0x4000, t = 0x14 and s = 0xFF00 the
    // distance is 44, the move 44 * 255 = 0x2BD4 and the result 0x142C. The result is cut to 16
    // bits.
    const uint32_t h = v >> 8;
    return (h <= t ? v + (t - h) * s / 256 : v - (h - t) * s / 256) & 0xFFFF;
}

// With nothing registered the track's own rows run: record 0 is plain track, records 3 and
// 9 start battles from groups 0x29 and 0x90, record 35 the first formation of group 0x49,
// and record 37 ends the ride; the track goes on to record 40, and those records after the
// end are track like any other (none of them ends the ride a second time).
TEST_F(RailRideTest, TheTracksOwnRowsRunWithNothingRegistered) {
    RomImageSandbox rom;
    for (uint32_t i = 0; i < 0x400; ++i) RomImageSandbox::At(kWmRailFormationGroups + i) = static_cast<uint8_t>(i * 3 + 1);
    WmForgetRailRide();
    // With the random index at 0, the first draw is RandomTable[0], by record 3, and the second
    // RandomTable[1], by record 9. The order of the cases therefore matters.
    SetB(0x02001F6D, 0);
    const uint8_t r = RandomTable[0];
    struct Case {
        uint32_t record;
        uint32_t offset;  // of the formation word in the groups
        uint8_t flags;
    } const cases[] = {{3, 4 * 0x29u + (r >= 0xC0 ? 2u : 0u), 8}, {9, 4 * 0x90u, 8}, {35, 4 * 0x49u, 0}};
    // The request byte and the end count are cleared for each case, so a 2 in the request byte
    // comes from this record alone.
    for (const Case& c : cases) {
        SetB(0x020011F6, 0);
        SetW(0x02000019, 0);
        LoadFrame(c.record);
        const uint32_t want = static_cast<uint8_t>(c.offset * 3 + 1) | static_cast<uint8_t>((c.offset + 1) * 3 + 1) << 8;
        if (c.record == 9) {
            // The second random pick of the test.
            const uint8_t r2 = RandomTable[1];
            const uint32_t o = c.offset + (r2 >= 0xC0 ? 2u : 0u);
            EXPECT_EQ(W(0x020011E0), static_cast<uint8_t>(o * 3 + 1) | static_cast<uint8_t>((o + 1) * 3 + 1) << 8);
        } else {
            EXPECT_EQ(W(0x020011E0), want) << c.record;
        }
        EXPECT_EQ(B(0x020011E2), 0x2C) << c.record;
        EXPECT_EQ(B(0x020011E4), c.flags) << c.record;
        EXPECT_EQ(B(0x020011F6), 2) << c.record;
        EXPECT_EQ(W(0x02000019), 0) << c.record;
    }
    // Neither an end nor a battle may come from these records, the ones after record 37 included.
    for (uint32_t record : {0u, 1u, 36u, 38u, 39u, 40u}) {
        SetB(0x020011F6, 0);
        LoadFrame(record);
        EXPECT_EQ(W(0x02000019), 0) << record;
        EXPECT_EQ(B(0x020011F6), 0) << record;
    }
    SetB(0x02000022, 0x0F);
    LoadFrame(37);
    EXPECT_EQ(W(0x02000019), 1);
    EXPECT_EQ(B(0x02000022), 0);
}

// Adds rings with plain contents to the ride fixture, so that a test changes just the bytes it is
// about and can work out the result by hand.
class RailGeometryTest : public RailRideTest {
protected:
    // Rings for a frame at position p: view height 10, flat, no bend, all kinds 0.
    void SetUp() override {
        RailRideTest::SetUp();
        // Ten is the neutral view height: it puts the base row at 40 + 10 = 50, or 0x3200, and
        // makes the depth weights count for nothing.
        for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailViewHeightRing + i, 10);
        SetB(kCommand, 0);
    }
    // Frame(0, 0) also meets the condition for loading a record. That load fills the upper half of
    // the rings, while the 24 positions drawn from 0 stay in the lower half, so the bytes a test
    // has set there survive.
    static void Frame(uint32_t p, uint32_t sub) {
        SetB(kPosition, p);
        WmRailFrameCounter = (WmRailFrameCounter & ~3u) | sub;
        WmUpdateRailRide();
    }
    static uint32_t Objects() {
        // An entry with picture 0 ends the list; the bound covers a list that is completely full.
        uint32_t n = 0;
        while (n < kWmRailObjects && WmRailObject[n].picture != 0) ++n;
        return n;
    }
};

TEST_F(RailGeometryTest, ScalesMoveTowardsTheNearerSegmentOverTheSubSteps) {
    Frame(5, 0);
    EXPECT_EQ(WmRailSegment[0].scale, 0xFF00u);
    EXPECT_EQ(WmRailSegment[22].scale, 0x3800u);
    Frame(5, 2);
    // Each sub-step adds a quarter of the difference to the nearer segment's scale. Segment 1 goes
    // from 0xE000 towards 0xFF00, so at sub-step 2 it is at 0xEF80. Segment 0 passes 0xFFFF, so a
    // scale needs more than 16 bits.
    EXPECT_EQ(WmRailSegment[0].scale, 0x12380u);
    EXPECT_EQ(WmRailSegment[1].scale, 0xE000u + (0x1F00u * 2 >> 2));
}

TEST_F(RailGeometryTest, ViewHeightTenAndNoBendGiveTheCentreLines) {
    const uint32_t p = 50;  // the 24 positions cross the ring's end
    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailElevationRing + i, (i * 5) & 0xFF);
    Frame(p, 1);
    for (uint32_t s = 0; s < kWmRailSegments; ++s) {
        const uint32_t idx = (p + s) & 63;
        // d runs on from the height reached when the next half starts.
        uint32_t d = (B(kWmRailElevationRing + idx) - B(kWmRailElevationRing + p)) & 0xFFFF;
        // Past the ring's end the height must not jump back to the raw byte. Byte 50 is 250 and
        // byte 63 is 59, so d reaches -191 there; index 1, five above byte 0, gives -186. The row
        // is then 0x3200 + 0xBA00 = 0xEC00.
        if (idx < 50) d = (B(kWmRailElevationRing + idx) - (B(kWmRailElevationRing) - ((B(kWmRailElevationRing + 63) - B(kWmRailElevationRing + p)) & 0xFFFF))) & 0xFFFF;
        const uint32_t row = (0x3200 - 256 * d) & 0xFFFF;
        EXPECT_EQ(WmRailSegment[s].centreY, Pull(row, 0x68, WmRailSegment[s].scale)) << s;
        EXPECT_EQ(WmRailSegment[s].centreX, 0x4000) << s;
        EXPECT_EQ(WmRailSegment[s].railY, 0) << s;
    }
    EXPECT_EQ(Objects(), 0u);
}

TEST_F(RailGeometryTest, TheFirstNegativeProfileEntryTurnsTheBendForTheRest) {
    // Only the viewer's position has a bend, so its value 2 is applied to the whole profile.
    SetB(kWmRailBendRing + 5, 2);
    SetB(kWmRailBendProfile + 0, 0xFC);
    SetB(kWmRailBendProfile + 1, 0x00);
    SetB(kWmRailBendProfile + 2, 0x03);
    Frame(5, 0);
    // The entries are -4, 0 and 3. The first gives 2 * -4 = -8. As it is negative, the bend's sign
    // turns from there on, so 3 gives -6 and not 6.
    const uint32_t cols[3] = {0x4000 - 8, 0x4000, 0x4000 - 6};
    for (uint32_t s = 0; s < 3; ++s) EXPECT_EQ(WmRailSegment[s].centreX, Pull(cols[s], 0x40, WmRailSegment[s].scale)) << s;
    SetB(kWmRailElevationRing + 5, 0);
    SetB(kWmRailViewHeightRing + 5, 0x14);  // view height 20: the weights pull down
    Frame(5, 0);
    // View height 20 puts the base row at 60, or 0x3C00. The nearest weight 0xFF times the 10
    // above neutral takes off 0x9F6, which leaves 0x320A.
    EXPECT_EQ(WmRailSegment[0].centreY, Pull((0x3C00 - 0xFF * 10) & 0xFFFF, 0x68, 0xFF00));
}

TEST_F(RailGeometryTest, AnchorsFollowTheKindsOfTheSegments) {
    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 1);
    Frame(0, 0);
    for (uint32_t s = 0; s < kWmRailSegments; ++s) EXPECT_EQ(WmRailSegment[s].railY != 0, s % 2 == 0) << s;
    EXPECT_EQ(WmRailSegment[0].railX, Pull(0x4000, 0x40, 0xFF00));

    // Kind 19 cuts the anchors off for the segments beyond it, while those nearer to the viewer
    // keep theirs.
    SetB(kWmRailKindRing + 6, 19);
    Frame(0, 0);
    for (uint32_t s = 7; s < kWmRailSegments; ++s) EXPECT_EQ(WmRailSegment[s].railY, 0) << s;
    EXPECT_NE(WmRailSegment[4].railY, 0);

    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 6 + (i % 13));  // entry-10 anchors
    Frame(0, 0);
    for (uint32_t s = 0; s < kWmRailSegments; ++s)
        EXPECT_EQ(WmRailSegment[s].railX, Pull(0x4000, 0x44 + 4 * (s % 13), WmRailSegment[s].scale)) << s;
    // The same anchor twice moves halfway towards the next position's entry 10.
    SetB(kWmRailKindRing + 1, 6);
    // Positions 0 and 1 now share kind 6's anchor, 0x44. Kind 10 at position 2 has 0x44 + 4 * 4 =
    // 0x54, so segment 1 lands midway, at 0x4C.
    SetB(kWmRailKindRing + 2, 10);
    Frame(0, 0);
    EXPECT_EQ(WmRailSegment[1].railX, Pull(0x4000, 0x44 + (0x54 - 0x44) / 2, WmRailSegment[1].scale));
}

// With nothing registered the ride's own kind records give the anchors and objects:
// kind 1 its entry-11 anchor on every second segment and two objects a segment (entry 5's
// sprite 0x2B8, picture 11, then entry 0's sprite 0, picture 1); kinds 6 to 18 their
// entry-10 anchors; kind 0 nothing.
TEST_F(RailGeometryTest, TheRidesOwnKindRecordsWorkWithNothingRegistered) {
    WmForgetRailRide();
    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 1);
    Frame(0, 0);
    for (uint32_t s = 0; s < kWmRailSegments; ++s) EXPECT_EQ(WmRailSegment[s].railY != 0, s % 2 == 0) << s;
    ASSERT_EQ(Objects(), 2 * kWmRailSegments);
    for (uint32_t s = 0; s < kWmRailSegments; ++s) {
        EXPECT_EQ(WmRailObject[2 * s].picture, 11) << s;
        EXPECT_EQ(WmRailObject[2 * s + 1].picture, 1) << s;
        EXPECT_EQ(WmRailObject[2 * s + 1].segment, s) << s;
    }
    // Object 1 is the second of segment 0. Its column 0x1C is shifted by the -8 that belongs to
    // sprite 0.
    EXPECT_EQ(WmRailObject[1].x, Pull(0x4000, 0x1C - 8, 0xFF00));

    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 6 + (i % 13));
    Frame(0, 0);
    for (uint32_t s = 0; s < kWmRailSegments; ++s)
        EXPECT_EQ(WmRailSegment[s].railX, Pull(0x4000, 0x44 + 4 * (s % 13), WmRailSegment[s].scale)) << s;
    // The frame before left two objects a segment, so a count of 0 also shows that the list is
    // built anew.
    EXPECT_EQ(Objects(), 0u);

    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 0);
    Frame(0, 0);
    for (uint32_t s = 0; s < kWmRailSegments; ++s) EXPECT_EQ(WmRailSegment[s].railY, 0) << s;
}

TEST_F(RailGeometryTest, ARepeatedPictureOfKindTwoMakesOneObject) {
    SetB(kWmRailKindRing + 3, 2);
    Frame(3, 0);
    ASSERT_EQ(Objects(), 3u);
    // Picture 6 may still appear twice in the list, with picture 2 in between.
    const uint8_t pictures[3] = {WmRailObject[0].picture, WmRailObject[1].picture, WmRailObject[2].picture};
    EXPECT_EQ(pictures[0], 6);
    EXPECT_EQ(pictures[1], 2);
    EXPECT_EQ(pictures[2], 6);
    // Sprite 0x0138 has the offsets -8 and -26 that go with picture 6. The object belongs to
    // segment 0 because the frame is drawn from position 3, where the kind was set.
    EXPECT_EQ(WmRailObject[0].x, Pull(0x4000, 0x30 - 8, 0xFF00));
    EXPECT_EQ(WmRailObject[0].y, Pull(0x3200, 0x50 - 26, 0xFF00));
    EXPECT_EQ(WmRailObject[0].segment, 0);
    EXPECT_EQ(WmRailObject[0].scale, 0xFF00u);
}

TEST_F(RailGeometryTest, EachSpriteMapRowGivesItsPictureAndOffsets) {
    struct Row {
        uint16_t id;
        int dx, dy;
        uint8_t picture;
    };
    const Row rows[] = {
        {0x0000, -8, 12, 1},   {0x0090, -1, -26, 2},  {0x00D8, 0, -8, 3},    {0x0108, -5, -16, 4},
        {0x0120, 0, -16, 5},   {0x0138, -8, -26, 6},  {0x0198, 2, 12, 7},    {0x0228, 1, -26, 8},
        {0x0270, 0, -8, 9},    {0x02A0, 5, -16, 10},  {0x02B8, 8, 12, 11},   {0x0078, -1, -29, 12},
        {0x00A8, -1, -14, 13}, {0x0210, 1, -29, 14},  {0x0240, 1, -14, 15},
    };
    for (const Row& r : rows) {
        RailRideFixture ride;
        // The entry keeps the same column and row in every pass, so a difference in the result
        // comes from the sprite id alone.
        ride.SetEntry(4, 0, 0x40, 0x50, r.id);
        ASSERT_EQ(WmRegisterRailRide(ride.blocks.data(), ride.kinds.data(), ride.track.data(),
                                     static_cast<uint32_t>(ride.track.size())),
                  1);
        // Just one position has the kind, so a single object is expected, on the nearest segment.
        SetB(kWmRailKindRing + 3, 4);
        Frame(3, 0);
        ASSERT_EQ(Objects(), 1u) << r.id;
        EXPECT_EQ(WmRailObject[0].picture, r.picture) << r.id;
        // The sums are taken modulo 256, as the coordinates are bytes before the pull.
        EXPECT_EQ(WmRailObject[0].x, Pull(0x4000, (0x40 + r.dx) & 0xFF, 0xFF00)) << r.id;
        EXPECT_EQ(WmRailObject[0].y, Pull(0x3200, (0x50 + r.dy) & 0xFF, 0xFF00)) << r.id;
    }
}

TEST_F(RailGeometryTest, ObjectsStopAtSixtyFourAndKindsPastNineteenCountAsZero) {
    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 3);
    Frame(0, 0);
    EXPECT_EQ(Objects(), 64u);
    // Five segments use 55 entries, so the last nine go to segment 5 and its remaining two objects
    // are dropped. Segment 22's scale below shows that a full list does not stop the segments from
    // being worked out.
    EXPECT_EQ(WmRailObject[63].segment, 5);  // 11 a segment
    EXPECT_EQ(WmRailSegment[22].scale, 0x3800u);

    for (uint32_t i = 0; i < 64; ++i) SetB(kWmRailKindRing + i, 0xC8);
    Frame(0, 0);
    EXPECT_EQ(Objects(), 0u);
    // The list was full a frame earlier, so this checks that old entries are cleared to the very
    // end and not just cut short by a first empty one.
    for (const WmRailObjectRecord& o : WmRailObject) EXPECT_EQ(o.picture, 0);
    for (const WmRailSegmentRecord& s : WmRailSegment) EXPECT_EQ(s.railY, 0);
}

}  // namespace

}  // namespace rail_ride_test
