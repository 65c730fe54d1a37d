// The shaking vehicle with its falling pieces (types 16 and 17) and the trail (types 21
// and 22), and the register contract that every sequence type keeps.
#include <gtest/gtest.h>

#include <vector>

#include "game/field/field_regs.h"
#include "support/rom_image.h"
#include "worldmap_sequence_test_support.h"

namespace worldmap_piece_objects_test {

namespace {

using namespace wmseqtest;

constexpr uint32_t kRandomIndex = 0x0200B654, kJitterCountdown = 0x0200B656, kBaseY = 0x0200B65B,
                   kFirstPiece = 0x0200B65C;

class ShakingVehicleTest : public SequenceTest {};

TEST_F(ShakingVehicleTest, SetUpFrameStagesTheVehicleAndAimsAtTheLastRecord) {
    for (uint32_t k = 0; k < 32; ++k) SetB(0x0200E1C0 + k, 0x80 + k);
    for (uint32_t r = 0; r < 16; ++r) SetB(kPieces + 8 * r, 91);
    SetB(kRandomIndex + 1, 0);
    SetW(kSlot0, 16);
    WmFrameTrace trace;
    const WmTraceFrame t = trace.Step();
    for (uint32_t k = 0; k < 32; ++k) EXPECT_EQ(B(0x0200E140 + k), 0x80 + k) << k;
    EXPECT_EQ(W(kSlot0), 17);
    EXPECT_EQ(B(kJitterCountdown), 1);  // no jitter step yet
    EXPECT_EQ(B(0x0200B652), 9);
    EXPECT_EQ(t.StageX(6) & 0xFF, 0x80);
    EXPECT_EQ(t.StageY(6), 0x59);
    ASSERT_TRUE(t.ObjectSprite());
    EXPECT_EQ(t.ObjectSprite()->y, 0x59);
    EXPECT_EQ(W(kFirstPiece), 8);
    // Records 6-15 keep their bytes; the spawn target is the record at offset 32.
    for (uint32_t r = 6; r < 16; ++r) EXPECT_EQ(B(kPieces + 8 * r), 91) << r;
    const bool started = RandomTable[0] >= 0x20;
    EXPECT_EQ(B(kPieces + 32), started ? 91 : 0);
    if (started) {
        EXPECT_EQ(W(kPieces + 32 + 5), 0x8400);
        EXPECT_EQ(B(kPieces + 32 + 7), 0x59);
    }
}

TEST_F(ShakingVehicleTest, JittersEvery3FramesAndSinksAPixelEvery24) {
    SetW(kSlot0, 16);
    SetW(0x0200B65A, 0x0000);
    WmFrameTrace trace;
    std::vector<int> steps;
    uint16_t lastIndex = 0;
    for (int f = 1; f <= 49; ++f) {
        trace.Step();
        if (W(kRandomIndex) != lastIndex) steps.push_back(f);
        lastIndex = W(kRandomIndex);
    }
    ASSERT_GE(steps.size(), 16u);
    EXPECT_EQ(steps[0], 2);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 3);
    // 16 jitter steps: 16 x 0x20 = 0x200, two pixels.
    EXPECT_EQ(W(0x0200B65A), 0x5B00);
    EXPECT_EQ(B(kBaseY), 0x5B);

    // 0x59E0 before a step: the base y goes from 0x59 to 0x5A.
    SetW(0x0200B65A, 0x59E0);
    SetB(kJitterCountdown, 1);
    RunType(17);
    EXPECT_EQ(W(0x0200B65A), 0x5A00);
    EXPECT_EQ(B(kBaseY), 0x5A);
}

TEST_F(ShakingVehicleTest, JitterOffsetsComeFromTheRandomTableWrappedToItsSize) {
    struct Case {
        uint16_t index;
        uint8_t first, second;  // the entries read
    } cases[] = {
        {RandomIndexOf(0x10), 0x10, RandomTable[(RandomIndexOf(0x10) + 1) & 0xFF]},
        {RandomIndexOf(0x13), 0x13, RandomTable[(RandomIndexOf(0x13) + 1) & 0xFF]},
        {0x00FF, RandomTable[0xFF], RandomTable[0x00]},
        {0x0105, RandomTable[0x05], RandomTable[0x06]},  // a stale high byte
        {0xFFFF, RandomTable[0xFF], RandomTable[0x00]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        SetW(kRandomIndex, c.index);
        SetB(kJitterCountdown, 1);
        SetB(kBaseY, 0x60);
        const WmTraceFrame t = WmFrameTrace([] { RunType(17); }).Step();
        EXPECT_EQ(W(kRandomIndex), (c.index + 2) & 0xFFFF);
        EXPECT_EQ(B(0x0200B658), ((c.first & 3) - 1) & 0xFF);
        EXPECT_EQ(B(0x0200B659), ((c.second & 3) - 1) & 0xFF);
        EXPECT_EQ(t.StageX(6) & 0xFF, (0x80 + (c.first & 3) - 1) & 0xFF);
        EXPECT_EQ(t.StageY(6), (0x60 + (c.second & 3) - 1) & 0xFF);
    }
    // & 3 = 0 gives x 0x7F; & 3 = 3 gives 0x82.
    SetW(kRandomIndex, RandomIndexOf(0x10));
    SetB(kJitterCountdown, 1);
    RunType(17);
    EXPECT_EQ(B(kStage + 0x32), 0x7F);
    SetW(kRandomIndex, RandomIndexOf(0x13));
    SetB(kJitterCountdown, 1);
    RunType(17);
    EXPECT_EQ(B(kStage + 0x32), 0x82);
}

TEST_F(ShakingVehicleTest, SpawnGateAndTargetRotation) {
    struct Case {
        uint16_t first;
        uint16_t firstAfter, target;
    } rotation[] = {{0, 8, 32}, {8, 16, 0}, {16, 24, 8}, {24, 32, 16}, {32, 0, 32}};
    for (const Case& c : rotation) {
        SCOPED_TRACE(c.first);
        for (uint32_t r = 0; r < 5; ++r) SetB(kPieces + 8 * r, 0);
        SetW(kFirstPiece, c.first);
        SetB(kJitterCountdown, 3);
        SetW(kRandomIndex, RandomIndexOf(0x20));
        RunType(17);
        EXPECT_EQ(W(kFirstPiece), c.firstAfter);
        for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(B(kPieces + 8 * r), 8 * r == c.target ? 91 : 0) << r;
    }
    // 0x20: a piece with period 1; 0x1F: nothing starts.
    const uint16_t i = RandomIndexOf(0x20);
    EXPECT_EQ(B(kPieces + 32 + 1), 1);
    const uint16_t w = (0x20 | RandomTable[(i + 1) & 0xFF] << 8) & 0x1FF;
    EXPECT_EQ(W(kPieces + 32 + 3), (0x100 - w) & 0xFFFF);
    for (uint32_t r = 0; r < 5; ++r) SetB(kPieces + 8 * r, 0);
    SetW(kFirstPiece, 0);
    SetB(kJitterCountdown, 3);
    SetW(kRandomIndex, RandomIndexOf(0x1F));
    RunType(17);
    EXPECT_EQ(B(kPieces + 32), 0);
    // A busy target starts nothing either.
    SetW(kFirstPiece, 0);
    SetB(kJitterCountdown, 3);
    SetW(kRandomIndex, RandomIndexOf(0x20));
    SetB(kPieces + 32, 93);
    SetB(kPieces + 32 + 2, 4);
    SetB(kPieces + 32 + 7, 0x10);
    RunType(17);
    EXPECT_EQ(B(kPieces + 32), 93);
    EXPECT_EQ(B(kPieces + 32 + 7), 0x13);  // it keeps falling
}

TEST_F(ShakingVehicleTest, PiecesFallDriftAndTakeTheSlotsAfterTheVehicle) {
    // Piece at record 8 (staged first when the first-piece offset is 8).
    SetW(kFirstPiece, 8);
    SetB(kJitterCountdown, 3);
    SetW(kRandomIndex, RandomIndexOf(0x05));  // below the gate: no spawn
    SetB(kPieces + 8, 94);
    SetB(kPieces + 9, 3);
    SetB(kPieces + 10, 1);  // expires: frame 94 becomes free
    SetW(kPieces + 11, 0xFF80);  // -0.5 pixel a frame
    SetW(kPieces + 13, 0x8400);
    SetB(kPieces + 15, 100);
    SetB(kPieces + 16, 92);
    SetB(kPieces + 18, 2);
    SetW(kPieces + 21, 0x4000);
    SetB(kPieces + 23, 50);
    const WmTraceFrame t = WmFrameTrace([] {
                               WmClearSpecialSpriteSlots();
                               WmObjectSpriteIndex = 4;
                               RunType(17);
                           }).Step();
    EXPECT_EQ(B(kPieces + 8), 0);
    EXPECT_EQ(t.StageFrame(0), 0);
    EXPECT_EQ(t.StageY(0), 103);
    EXPECT_EQ(W(kPieces + 13), 0x8380);
    EXPECT_EQ(t.StageX(0) & 0xFF, 0x83);
    EXPECT_EQ(t.StageFrame(1), 92);
    EXPECT_EQ(B(kPieces + 18), 1);
    EXPECT_EQ(t.StageY(1), 53);
    EXPECT_EQ(t.StageX(1) & 0xFF, 0x40);
    // With the vehicle in slot 4, the pieces staged at 0, 8 and 16 take slots 5-7.
    ASSERT_TRUE(t.Slot(5));
    EXPECT_EQ(*t.Slot(5), (WmPlacedSprite{0xE800, 0x83, 103}));
    ASSERT_TRUE(t.Slot(6));
    EXPECT_EQ(*t.Slot(6), (WmPlacedSprite{0xE800 + 92, 0x40, 53}));
    ASSERT_TRUE(t.Slot(7));
}

TEST_F(ShakingVehicleTest, PiecesShowFrames91To94AndThenAreFree) {
    SetW(kFirstPiece, 0);
    SetB(kPieces + 0, 93);
    SetB(kPieces + 1, 1);  // period 1
    SetB(kPieces + 2, 1);  // expires this frame
    for (uint8_t want : {94, 0}) {
        SetB(kJitterCountdown, 3);
        SetW(kRandomIndex, RandomIndexOf(0x05));  // below the gate: no spawn
        RunType(17);
        EXPECT_EQ(B(kPieces + 0), want);
    }
}

// ---- the trail ------------------------------------------------------------------------------

class TrailTest : public SequenceTest {
protected:
    void PlaceAnchor(uint8_t x, uint8_t y, bool rightwards) {
        SetB(kParams + 1, x);
        SetB(kParams + 3, y);
        SetB(0x020000E9, rightwards ? 0x08 : 0x00);
    }
};

TEST_F(TrailTest, FirstFrameFillsSlots0To4AndStartsAPieceBesideTheAnchor) {
    PlaceAnchor(0x20, 0x70, false);
    SetB(0x02001F6D, 0);  // counted down to 0xFF: draws at 0xFE, 0xFD, 0xFC
    SetB(kPieces + 7, 0x02);
    SetW(kSlot0, 21);
    for (int s = 0; s < 8; ++s) WmSpecialSpriteSlot[s] = WmSpecialSpriteSlotRecord{18, 0x0101, 1, 1, 0, 0, 0, 0};
    const WmTraceFrame t = WmFrameTrace([] {
                               RunType(W(kSlot0) & 0xFF);
                           }).Step();
    EXPECT_EQ(W(kSlot0), 22);
    EXPECT_EQ(B(0x02006B39), 0xE0);
    EXPECT_EQ(B(0x02001F6D), 0xFF);
    EXPECT_EQ(B(kPieces + 0), 1);
    EXPECT_EQ(B(kPieces + 6), (RandomTable[0xFE] & 3) + 5);
    EXPECT_EQ(B(kPieces + 7), 0);
    EXPECT_EQ(B(kPieces + 1), (RandomTable[0xFD] & 1) + 1);
    EXPECT_EQ(B(kPieces + 3), (0x70 - ((RandomTable[0xFC] & 7) + 7) - 1) & 0xFF);
    EXPECT_EQ(W(kPieces + 4), 0x28);
    EXPECT_EQ(W(kParams + 0xC), 40);
    for (int s = 0; s < 5; ++s) {
        ASSERT_TRUE(t.Slot(s)) << s;
        EXPECT_EQ(t.Slot(s)->id, 0xE900) << s;  // all pieces were free when staged
    }
}

TEST_F(TrailTest, StartXFollowsTheDirectionBit) {
    struct Case {
        uint8_t anchor;
        bool rightwards;
        uint16_t startX;
    } cases[] = {{0x20, false, 0x28}, {0x20, true, 0x18}, {0x04, true, 0xFFFC}, {0xFC, false, 0x0104}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor);
        for (uint32_t r = 0; r < 16; ++r) SetB(kPieces + 8 * r, 0);
        SetW(kParams + 0xC, 0);
        PlaceAnchor(c.anchor, 0x70, c.rightwards);
        RunType(22);
        EXPECT_EQ(W(kPieces + 4), c.startX);
    }
    // The piece moves every second frame by the drift, sinking 4 (right) or 6 (left).
    for (bool rightwards : {false, true}) {
        SCOPED_TRACE(rightwards);
        SetW(kParams + 0xC, 0);
        SetB(kPieces + 0, 1);
        SetB(kPieces + 1, 2);
        SetB(kPieces + 2, 2);
        SetB(kPieces + 3, 50);
        SetW(kPieces + 4, 0x80);
        SetW(kPieces + 6, 7);
        for (uint32_t r = 1; r < 5; ++r) SetB(kPieces + 8 * r, 1);  // no spawn into bank 0
        PlaceAnchor(0x20, 0x70, rightwards);
        RunType(22);
        EXPECT_EQ(W(kPieces + 4), rightwards ? 0x87 : 0x79);
        EXPECT_EQ(B(kPieces + 3), rightwards ? 54 : 56);
    }
}

TEST_F(TrailTest, PiecesShrinkThroughFrames89To86AndVanish) {
    SetW(kParams + 0xC, 0);
    SetB(kPieces + 0, 1);
    SetB(kPieces + 1, 1);
    SetB(kPieces + 2, 2);
    for (uint32_t r = 1; r < 5; ++r) {
        SetB(kPieces + 8 * r, 6);
        SetB(kPieces + 8 * r + 2, 200);
    }
    PlaceAnchor(0x80, 0x80, false);
    std::vector<int> frames;
    for (int i = 0; i < 14; ++i) {
        const WmTraceFrame t = WmFrameTrace([] { RunType(22); }).Step();
        if (i % 2 == 0) {
            frames.push_back(t.StageFrame(0));
            ASSERT_TRUE(t.Slot(0));
            EXPECT_EQ(t.Slot(0)->id, 0xE900 + t.StageFrame(0));
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{89, 88, 87, 86, 86, 0, 0}));
    // Free again after state 6, the record took the new piece of that frame.
    EXPECT_EQ(B(kPieces + 0), 1);
    EXPECT_EQ(W(kPieces + 4), 0x88);
}

TEST_F(TrailTest, StaleStatesAndHighBytesAreHarmless) {
    // A state left by the shaking vehicle shows nothing instead of reading past the table.
    for (uint32_t r = 0; r < 5; ++r) {
        SetB(kPieces + 8 * r, 91 + r % 4);
        SetB(kPieces + 8 * r + 2, 9);
    }
    PlaceAnchor(0x40, 0x60, true);
    const WmTraceFrame t = WmFrameTrace([] { RunType(22); }).Step();
    for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(t.StageFrame(r), 0) << r;

    // The set-up clears the drift's high byte and the pieces' x high bytes, and no byte
    // past the sixteen records.
    SetB(kPieces + 7, 0x01);
    for (uint32_t r = 0; r < 16; ++r) SetB(kPieces + 8 * r + 5, 0x01);
    SetB(kPieces + 8 * 16, 0x5A);
    SetB(kPieces + 8 * 16 + 5, 0x5B);
    SetW(kSlot0, 21);
    WmFrameTrace trace;
    const auto frames = trace.Run(3, {3});
    EXPECT_EQ(B(kPieces + 7), 0);
    EXPECT_EQ(B(kPieces + 8 * 16), 0x5A);
    EXPECT_EQ(B(kPieces + 8 * 16 + 5), 0x5B);
    EXPECT_LE(frames[0].StageX(0), 0x40 - 8 + 8);
    EXPECT_GE(frames[0].StageX(0), 0x40 - 8 + 5);
}

// ---- every sequence type -----------------------------------------------------------------

class SequenceContractTest : public SequenceTest {};

// Each type leaves the emulated stack, the status flags and the data bank as it found
// them, on every path (set-ups that run their successor's frame included).
TEST_F(SequenceContractTest, EveryTypeLeavesStackStatusAndDataBankAsFound) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    struct Entry {
        uint32_t flags, zero;
    } entries[] = {{3, 0}, {0, 5}, {1, 0}};
    for (int type = 6; type <= 24; ++type) {
        for (const Entry& e : entries) {
            SCOPED_TRACE(type);
            // Starters' values where a type needs them to run its full path.
            SetW(0x0200B664, 1);
            SetW(0x0200B66C, 0x28);
            SetB(kJitterCountdown, 1);
            DataBank() = 0x35;
            EmuFlags = e.flags;
            EmuZeroSource = e.zero;
            const uint32_t sp = EmuStackPointer;
            const uint64_t faults = EmuStackFaults();
            RunType(type);
            EXPECT_EQ(EmuStackPointer, sp);
            EXPECT_EQ(EmuStackFaults(), faults);
            EXPECT_EQ(DataBank(), 0x35);
            EXPECT_EQ(EmuFlags & 3, e.flags);
            EXPECT_EQ(EmuZeroSource == 0, e.zero == 0);
        }
    }
}

}  // namespace

}  // namespace worldmap_piece_objects_test
