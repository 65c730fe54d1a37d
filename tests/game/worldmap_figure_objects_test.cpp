// The large figure of sheet 239 with its pieces: the rising figure (types 23 and 24), the
// emerging figure (types 14 and 15) and the fly-away (type 20).
#include <gtest/gtest.h>

#include <map>

#include "worldmap_sequence_test_support.h"

namespace worldmap_figure_objects_test {

namespace {

using namespace wmseqtest;

constexpr uint32_t kCounter = 0x0200B65E;

class RisingFigureTest : public SequenceTest {};

TEST_F(RisingFigureTest, SetUpRunsTheFirstFrameWithTheFigureBehindAtTheRight) {
    SetW(kSlot0, 23);
    SetB(0x02006B39, 0x10);
    SetB(0x02001F6D, 0xFF);  // the draws wrap round to the start of the random table
    WmFrameTrace trace;
    const WmTraceFrame t = trace.Step();
    EXPECT_EQ(W(kSlot0), 24);
    EXPECT_EQ(B(0x02006B39), 0xE0);
    EXPECT_EQ(B(0x02006B3D), 0xE0);
    EXPECT_EQ(W(kCounter), 1);
    EXPECT_EQ(B(kParams + 0xA), 2);  // phase
    EXPECT_EQ(B(kParams + 0xB), 4);  // its countdown
    EXPECT_EQ(t.StageFrame(6), 102);
    EXPECT_EQ(t.StageX(6) & 0xFF, 192);
    EXPECT_EQ(t.StageY(6), 128);
    ASSERT_TRUE(t.ObjectSprite());
    EXPECT_EQ(*t.ObjectSprite(), (WmPlacedSprite{239 * 256, 192, 128}));
    EXPECT_EQ(WmSpriteBackFlag, 1);
    // Motion: x 0xC000 + 0x60, y 0x8000 - 0x100; y is above line 128, so it bobs back down.
    EXPECT_EQ(W(kParams + 0), 0xC060);
    EXPECT_EQ(W(kParams + 2), 0x7F00);
    EXPECT_EQ(W(kParams + 4), 0x005F);
    EXPECT_EQ(W(kParams + 6), 0xFF05);
    // A piece in record 0 from the draws at 1, 2 and 3; the other bank is next.
    EXPECT_EQ(B(0x02001F6D), 0);
    EXPECT_EQ(B(kPieces + 0), 1);
    EXPECT_EQ(B(kPieces + 6), (RandomTable[1] & 3) + 6);
    EXPECT_EQ(B(kPieces + 1), (RandomTable[2] & 1) + 1);
    EXPECT_EQ(B(kPieces + 2), (RandomTable[2] & 1) + 1);
    EXPECT_EQ(B(kPieces + 3), (RandomTable[3] & 7) + 0x8C);
    EXPECT_EQ(W(kParams + 0xC), 0x28);
    // The pieces read the frame table at their state alone: they show frame 0.
    for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(t.StageFrame(r), 0) << r;
}

TEST_F(RisingFigureTest, TheVehicleSpeedsUpFrom0x400To0x7E0AndTheFigureClimbsAway) {
    SetW(kSlot0, 23);
    WmFrameTrace trace;
    const auto frames = trace.Run(0xB9, {0x97, 0x98, 0xB7, 0xB8});
    EXPECT_EQ(frames[0].ParamWord(0xE), 0x97);
    EXPECT_NE(W(0x02000026), 0);
    SetW(0x02000026, 0x1234);
    trace.Run(1, {});
    EXPECT_EQ(W(0x02000026), 0x1234);  // from 0xB8 on it is no longer written

    SetW(kCounter, 0x97);
    RunType(24);
    EXPECT_EQ(W(0x02000026), 0x400);
    SetW(kCounter, 0xB6);
    RunType(24);
    EXPECT_EQ(W(0x02000026), 0x7E0);

    // Counter 0x77 with y below 0x8000: y velocity + 5; from 0x78 the climb: x -4, y -6.
    SetW(kCounter, 0x76);
    SetW(kParams + 2, 0x7000);
    SetW(kParams + 4, 0x10);
    SetW(kParams + 6, 0x20);
    RunType(24);
    EXPECT_EQ(W(kParams + 4), 0x0F);
    EXPECT_EQ(W(kParams + 6), 0x25);
    RunType(24);
    EXPECT_EQ(W(kParams + 4), 0x0B);
    EXPECT_EQ(W(kParams + 6), 0x1F);
    // The phase changes every 2 frames from counter 0x98 on.
    SetW(kCounter, 0x97);
    SetB(kParams + 0xB, 1);
    RunType(24);
    EXPECT_EQ(B(kParams + 0xB), 2);
}

TEST_F(RisingFigureTest, PiecesAgeInTheirBankAndTakeTheSlotsAfterTheFigure) {
    // Piece 0 of bank 0 busy with 2 frames a state; the new piece goes to piece 1.
    SetB(kPieces + 0, 6);
    SetB(kPieces + 1, 2);
    SetB(kPieces + 2, 2);
    SetB(kPieces + 3, 141);
    SetW(kPieces + 4, 0x40);
    SetW(kPieces + 6, 7);
    SetB(kParams + 0xB, 9);
    RunType(24);
    EXPECT_EQ(B(kPieces + 0), 6);
    EXPECT_EQ(B(kPieces + 2), 1);
    EXPECT_EQ(B(kPieces + 8), 1);
    EXPECT_EQ(W(kStage + 2), W(kPieces + 4));
    EXPECT_EQ(B(kStage + 4), 141);
    // Its bank comes round again after the other bank's frame: state 6 expires and frees
    // it, and with the rest of the bank busy the frame's new piece takes that record.
    RunType(24);
    for (uint32_t r = 1; r < 5; ++r) {
        SetB(kPieces + 8 * r, 1);
        SetB(kPieces + 8 * r + 2, 9);
    }
    RunType(24);
    EXPECT_EQ(B(kPieces + 0), 1);
    EXPECT_EQ(B(kPieces + 4), (B(kParams + 1) + B(kParams + 8)) & 0xFF);
    EXPECT_GE(B(kPieces + 3), 140);
    EXPECT_EQ(B(kStage + 0), 0);

    // With the object sprite in slot 6 only the first piece (slot 7) is placed.
    const WmTraceFrame t = WmFrameTrace([] {
                               WmClearSpecialSpriteSlots();
                               WmObjectSpriteIndex = 6;
                               RunType(24);
                           }).Step();
    ASSERT_TRUE(t.Slot(7));
    EXPECT_EQ(t.Slot(7)->id, 0xEB00 + t.StageFrame(0));
}

TEST_F(RisingFigureTest, StatesLeftByAnotherFamilyShowNoFrameAndTheSetUpClearsHighBytes) {
    // The shaking vehicle keeps frames 91-94 in the state byte: no lookup past the table.
    for (uint32_t r = 0; r < 5; ++r) {
        SetB(kPieces + 8 * r, 91 + r % 4);
        SetB(kPieces + 8 * r + 2, 5);
    }
    const WmTraceFrame t = WmFrameTrace([] { RunType(24); }).Step();
    for (uint32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(t.StageFrame(r), 0) << r;
        const auto slot = t.Slot(t.ObjectIndex() + 1 + static_cast<int>(r));
        ASSERT_TRUE(slot) << r;
        EXPECT_EQ(slot->id, 0xEB00);
    }

    // Bytes another type left in the pieces' x high bytes and the drift's high byte are
    // cleared by the set-up: the pieces start beside the figure and drift 6-9 pixels.
    for (uint32_t r = 0; r < 16; ++r) SetB(kPieces + 8 * r + 5, 0x01);
    SetB(kPieces + 7, 0x01);
    SetW(kSlot0, 23);
    SetB(kParams + 8, 0x10);
    WmFrameTrace trace;
    trace.Run(3, {});
    for (uint32_t r = 0; r < 16; ++r) EXPECT_EQ(B(kPieces + 8 * r + 5), 0) << r;
    EXPECT_EQ(B(kPieces + 7), 0);
    EXPECT_LT(W(kPieces + 4), 0x100);
}

// ---- the emerging figure ----------------------------------------------------------------------

class EmergingFigureTest : public SequenceTest {};

TEST_F(EmergingFigureTest, FirstFrameStartsHiddenBehindTheHorizonWithAPieceBesideIt) {
    SetW(kSlot0, 14);
    SetB(0x02001F6D, 0x40);
    WmFrameTrace trace;
    const uint32_t stack = EmuStackPointer;
    const WmTraceFrame t = trace.Step();
    EXPECT_EQ(EmuStackPointer, stack) << "the status and data bank pushed at the start are pulled";
    EXPECT_EQ(W(kSlot0), 15);
    EXPECT_EQ(B(kParams + 0xA), 2);
    EXPECT_EQ(B(kParams + 0xB), 4);
    EXPECT_EQ(t.StageFrame(6), 102);
    EXPECT_EQ(t.StageY(6), 167);
    EXPECT_EQ(W(kParams + 2), 0xA6E0);
    EXPECT_EQ(B(kParams + 4), 105);  // horizon frame
    EXPECT_EQ(B(kParams + 6), 30);   // row offset
    EXPECT_EQ(B(kParams + 8), 0xED); // piece offset
    EXPECT_EQ(B(kPieces + 0), 1);
    EXPECT_EQ(B(kPieces + 4), 0x6D);
    EXPECT_EQ(B(kPieces + 3), (RandomTable[0x44] & 7) + 140);
    EXPECT_EQ(W(kParams + 0xC), 40);
    // The figure takes the horizon frame; the horizon is staged in record 5 at y 144.
    ASSERT_TRUE(t.ObjectSprite());
    EXPECT_EQ(*t.ObjectSprite(), (WmPlacedSprite{239 * 256 + 105, 128, 167}));
    EXPECT_EQ(t.StageFrame(5), 105);
    EXPECT_EQ(t.StageY(5), 144);
    EXPECT_EQ(t.StageX(5) & 0xFF, 128);
}

TEST_F(EmergingFigureTest, TheRiseTakes376FramesToY120ThenTheFlyAwayGlidesAndFliesOff) {
    SetW(kSlot0, 14);
    WmFrameTrace trace;
    std::map<int, int> horizonFrames;
    int handOver = 0;
    for (int f = 1; f <= 400 && handOver == 0; ++f) {
        const WmTraceFrame t = trace.Step();
        const uint8_t v = B(kParams + 3);
        const uint8_t expected = v < 144 ? 0 : 103 + ((v - 144) >> 3);
        if (W(kSlot0) == 15) {
            EXPECT_EQ(B(kParams + 4), expected) << f;
        }
        ASSERT_TRUE(t.ObjectSprite());
        if (W(kSlot0) == 15) {
            EXPECT_EQ(t.ObjectSprite()->id, 239 * 256 + B(kParams + 4)) << f;
            if (v >= 144 && v <= 167) ++horizonFrames[B(kParams + 4)];
        }
        if (W(kSlot0) == 20) handOver = f;
    }
    EXPECT_EQ(handOver, 376);
    // Eight pixels (64 frames) for each of the horizon frames 103 and 104.
    EXPECT_EQ(horizonFrames[103], 64);
    EXPECT_EQ(horizonFrames[104], 64);
    EXPECT_GT(horizonFrames[105], 0);
    EXPECT_EQ(W(kParams + 2), 0x7800);
    EXPECT_EQ(W(kParams + 0), 0x8000);
    for (uint32_t o : {0x4u, 0x6u, 0x8u, 0xCu}) EXPECT_EQ(W(kParams + o), 0) << o;

    // 90 frames of glide add 10889 to the x accumulator: pixel 128 to 170.
    const auto glide = trace.Run(92, {89, 90, 91, 92});
    EXPECT_EQ(glide[0].ParamWord(0xC), 178);
    EXPECT_EQ(glide[1].ParamWord(0xC), 180);
    EXPECT_EQ(glide[1].ParamWord(0), 0x8000 + 10889);
    EXPECT_EQ(glide[1].ParamWord(4), 17);  // the first fly-away step, speeds from 0
    EXPECT_EQ(glide[1].ParamWord(6), 5);
    EXPECT_EQ(glide[1].StageX(6), 170);
    EXPECT_EQ(glide[2].ParamWord(0), 0x8000 + 10889 - 17);
    EXPECT_EQ(glide[2].ParamWord(2), 0x7800 - 5);
    EXPECT_EQ(glide[2].ParamWord(4), 34);
    EXPECT_EQ(glide[3].ParamWord(6), 15);
}

TEST_F(EmergingFigureTest, ClampAtTheFinalHeightHandsOverInTheSameFrame) {
    SetW(kParams + 2, 0x7810);
    SetW(kParams + 0xC, 40);
    SetB(kParams + 0xB, 3);
    SetW(kSlot0, 15);
    RunType(15);
    EXPECT_EQ(W(kParams + 2), 0x7800);
    EXPECT_EQ(W(kSlot0), 20);
    EXPECT_EQ(W(kParams + 0xC), 0);
    EXPECT_EQ(W(kParams + 4), 0);

    // Pixel y 144 shows horizon frame 103, 143 none.
    for (auto [y, frame] : {std::pair{0x9020, 103}, std::pair{0x9000 + 0x1F, 0}}) {
        SetW(kParams + 2, y);
        RunType(15);
        EXPECT_EQ(B(kParams + 4), frame) << y;
    }
}

TEST_F(EmergingFigureTest, AFigureBelowTheHorizonRowsShowsItsPiecesWithoutReadingPastTheTable) {
    // Pixel y 176: the row offset would be 42 + state, beyond the 42 frames.
    SetW(kParams + 2, 0xB020);
    for (uint32_t r = 0; r < 5; ++r) {
        SetB(kPieces + 8 * r, 1 + r);
        SetB(kPieces + 8 * r + 2, 9);
    }
    SetB(kParams + 0xB, 3);
    RunType(15);
    EXPECT_EQ(B(kParams + 3), 0xB0);
    EXPECT_GE(B(kParams + 6), 42);
    for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(B(kStage + 8 * r), 0) << r;
    // Within the rows the frames come from the row of the figure's height: y 136 is row 2.
    SetW(kParams + 2, 0x8820);
    SetW(kParams + 0xC, 0);
    for (uint32_t r = 0; r < 5; ++r) SetB(kPieces + 8 * r + 2, 9);
    RunType(15);
    EXPECT_EQ(B(kParams + 6), 12);
    const uint8_t row2[6] = {0, 0x57, 0x57, 0x56, 0x56, 0x56};
    for (uint32_t r = 0; r < 5; ++r) EXPECT_EQ(B(kStage + 8 * r), row2[1 + r]) << r;
}

TEST_F(EmergingFigureTest, SetUpClearsTheDriftAndPieceHighBytes) {
    for (uint32_t r = 0; r < 16; ++r) SetB(kPieces + 8 * r + 5, 0x01);
    SetB(kPieces + 7, 0x01);
    SetW(kSlot0, 14);
    WmFrameTrace trace;
    const auto frames = trace.Run(3, {3});
    EXPECT_EQ(B(kPieces + 7), 0);
    EXPECT_GE(frames[0].StageX(0), 0x6D + 6);
    EXPECT_LE(frames[0].StageX(0), 0x6D + 9);
}

// ---- the fly-away ------------------------------------------------------------------------------

class FlyAwayTest : public SequenceTest {};

TEST_F(FlyAwayTest, GlideAddsTheHalfSineSpeedAndCarriesIntoTheHighWord) {
    struct Case {
        uint16_t angle, x, xHigh;
        uint16_t angleAfter, xAfter, xHighAfter;
    } cases[] = {
        {0, 0x8000, 0, 2, 0x8006, 0},
        {88, 0x8000, 0, 90, 0x8000 + 191, 0},
        {88, 0xFF80, 0, 90, 0x003F, 1},
        {178, 0x8000, 0, 180, 0x8000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        SetW(kParams + 0xC, c.angle);
        SetW(kParams + 0, c.x);
        SetW(kParams + 8, c.xHigh);
        SetW(kParams + 4, 0);
        SetW(kParams + 6, 0);
        SetB(kParams + 0xB, 5);
        const WmTraceFrame t = WmFrameTrace([] { RunType(20); }).Step();
        EXPECT_EQ(W(kParams + 0xC), c.angleAfter);
        EXPECT_EQ(W(kParams + 0), c.xAfter);
        EXPECT_EQ(W(kParams + 8), c.xHighAfter);
        EXPECT_EQ(t.StageX(6), (c.xHighAfter << 8 | c.xAfter >> 8) & 0xFFFF);
        ASSERT_TRUE(t.ObjectSprite());
        EXPECT_EQ(t.ObjectSprite()->x, t.StageX(6));
    }
    // The first fly-away step with speeds 0: x and y stay, the speeds become 17 and 5.
    EXPECT_EQ(W(kParams + 4), 17);
    EXPECT_EQ(W(kParams + 6), 5);
}

TEST_F(FlyAwayTest, FlyAwaySpeedsGrowBy17And5AndThePhaseQuickens) {
    SetW(kParams + 0xC, 180);
    SetW(kParams + 0, 0x8000);
    SetW(kParams + 2, 0x7800);
    SetW(kParams + 4, 100);
    SetW(kParams + 6, 50);
    SetB(kParams + 0xA, 0);
    SetB(kParams + 0xB, 1);
    RunType(20);
    EXPECT_EQ(W(kParams + 0), 0x8000 - 100);
    EXPECT_EQ(W(kParams + 2), 0x7800 - 50);
    EXPECT_EQ(W(kParams + 4), 117);
    EXPECT_EQ(W(kParams + 6), 55);
    EXPECT_EQ(B(kParams + 0xA), 2);
    EXPECT_EQ(B(kParams + 0xB), 2);
    EXPECT_EQ(B(kStage + 0x30), 102);
    // A subtraction that borrows adds one less.
    SetW(kParams + 0, 10);
    SetW(kParams + 8, 0);
    SetW(kParams + 2, 10);
    RunType(20);
    EXPECT_EQ(W(kParams + 4), 117 + 16);
    EXPECT_EQ(W(kParams + 6), 55 + 4);
    EXPECT_EQ(W(kParams + 8), 0xFFFF);
    // Away from angle 180 the phase reloads 6.
    SetW(kParams + 0xC, 10);
    SetB(kParams + 0xB, 1);
    RunType(20);
    EXPECT_EQ(B(kParams + 0xB), 6);
}

}  // namespace

}  // namespace worldmap_figure_objects_test
