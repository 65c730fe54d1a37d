// The flyers of the flight view: the steered flyer (types 12 and 13) and the flyer with
// its fixed frame cycle (types 18 and 19), both in special sprite slot 0.
#include <gtest/gtest.h>

#include "machine/native_params.h"
#include "support/rom_image.h"
#include "worldmap_sequence_test_support.h"

namespace worldmap_flyer_objects_test {

namespace {

using namespace wmseqtest;

class FlyerTest : public SequenceTest {};

TEST_F(FlyerTest, SteeredFlyerSetUpLoadsItsPaletteAndRunsTheFirstFrame) {
    RomImageSandbox rom;
    // The palette pointer names 0xC00000; its data lies the relocation offset below.
    RomImageSandbox::At(0x0873AEC2) = 0x00;
    RomImageSandbox::At(0x0873AEC3) = 0x00;
    RomImageSandbox::At(0x0873AEC4) = 0xC0;
    const uint32_t data = 0x08400000 - 0xE81B2;
    for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(data + i) = static_cast<uint8_t>(0x30 + i);
    SetW(kSlot0, 12);
    SetB(kParams + 0, 6);  // the animation bytes the vehicle left
    SetB(kParams + 2, 2);
    SetB(0x02000027, 8);
    WmFrameTrace trace;
    const WmTraceFrame t = trace.Step();
    EXPECT_EQ(EmuNativeParamBlock[4], 0x00);
    EXPECT_EQ(EmuNativeParamBlock[5], 0x00);
    EXPECT_EQ(EmuNativeParamBlock[6], 0xC0);
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(B(0x0200E140 + i), 0x30 + i) << i;
    EXPECT_EQ(W(kSlot0), 13);
    EXPECT_EQ(B(0x02006B39), 0xE0);
    EXPECT_EQ(B(0x02006B3D), 0xE0);
    EXPECT_EQ(B(kPieces), 1);
    // The animation goes on from the vehicle's bytes: countdown 2 -> 1, frame 78 + (6 & 1).
    EXPECT_EQ(B(kParams + 2), 1);
    EXPECT_EQ(t.StageFrame(0), 78);
    ASSERT_TRUE(t.Slot(0));
    EXPECT_EQ(*t.Slot(0), (WmPlacedSprite{0xF100 + 78, 0x80, 128}));
    // From the next frame on, type 13 runs.
    const WmTraceFrame next = trace.Step();
    EXPECT_EQ(next.StageFrame(0), 79);
    EXPECT_EQ(B(kParams + 2), 3);
}

TEST_F(FlyerTest, SteeredFlyerLeansWithTheTurnAndRisesWithTheAltitude) {
    struct Lean {
        uint16_t turn;
        uint8_t frame;
    } leans[] = {{170, 80}, {169, 78}, {0xFF56, 78}, {0xFF55, 82}, {0x0200, 80}, {0xFE00, 82}};
    for (const Lean& l : leans) {
        SCOPED_TRACE(l.turn);
        SetW(0x02000029, l.turn);
        SetB(kParams + 0, 2);  // even counter: the first frame of the pair
        SetB(kParams + 2, 5);
        RunType(13);
        EXPECT_EQ(B(kStage), l.frame);
        EXPECT_EQ(W(0x02000058), l.frame);
    }
    struct Period {
        uint8_t speedHigh, period;
    } periods[] = {{8, 3}, {0, 7}, {4, 5}};
    for (const Period& p : periods) {
        SetB(0x02000027, p.speedHigh);
        RunType(13);
        EXPECT_EQ(B(kParams + 4), p.period) << int(p.speedHigh);
    }
    struct Height {
        uint8_t altitude, y;
    } heights[] = {{0, 128}, {0x40, 108}, {0x7E, 89}};
    for (const Height& h : heights) {
        SetB(0x02000030, h.altitude);
        SetB(0x020000E7, 0);
        const WmTraceFrame t = WmFrameTrace([] { RunType(13); }).Step();
        EXPECT_EQ(t.StageY(0), h.y) << int(h.altitude);
        ASSERT_TRUE(t.Slot(0));
        EXPECT_EQ(t.Slot(0)->y, h.y);
    }
    // Bit 5 of the script flags: still placed, below the view.
    SetB(0x020000E7, 0x20);
    const WmTraceFrame hidden = WmFrameTrace([] { RunType(13); }).Step();
    ASSERT_TRUE(hidden.Slot(0));
    EXPECT_EQ(hidden.Slot(0)->y, 240);
}

TEST_F(FlyerTest, SteeredFlyerCountdownOfZeroWaits255Frames) {
    SetB(0x02000027, 8);
    SetB(kParams + 0, 10);
    SetB(kParams + 2, 1);  // expires now: the counter steps, the countdown takes the period
    RunType(13);
    EXPECT_EQ(B(kParams + 0), 9);
    EXPECT_EQ(B(kParams + 2), 3);
    SetB(kParams + 2, 0);
    RunType(13);
    EXPECT_EQ(B(kParams + 2), 255);
    for (int i = 0; i < 254; ++i) RunType(13);
    EXPECT_EQ(B(kParams + 0), 9);
    EXPECT_EQ(B(kParams + 2), 1);
    RunType(13);
    EXPECT_EQ(B(kParams + 0), 8);
}

TEST_F(FlyerTest, FlyerCyclesItsFramesEvery3FramesFromItsSetUp) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    SetW(kSlot0, 18);
    SetB(0x02000030, 0x7E);
    WmFrameTrace trace;
    std::vector<int> frames;
    for (int i = 0; i < 15; ++i) {
        const WmTraceFrame t = trace.Step();
        frames.push_back(t.StageFrame(0));
        ASSERT_TRUE(t.Slot(0));
        EXPECT_EQ(*t.Slot(0), (WmPlacedSprite{0xF000 + t.StageFrame(0), 0x80, 0x59}));
    }
    EXPECT_EQ(frames, (std::vector<int>{96, 96, 96, 97, 97, 97, 96, 96, 96, 95, 95, 95, 96, 96, 96}));
    EXPECT_EQ(W(kSlot0), 19);
    EXPECT_EQ(B(0x02006B39), 0xE0);
    EXPECT_EQ(B(0x02006B3D), 0xE0);
    for (uint32_t k = 0; k < 32; ++k) EXPECT_EQ(B(0x0200E140 + k), RomImageSandbox::At(0x086FD966 + k)) << k;

    SetB(0x02000030, 0);
    const WmTraceFrame low = trace.Step();
    EXPECT_EQ(low.StageY(0), 0x80);

    // A step byte another type left (the shaking vehicle keeps frames there) shows the
    // frame of its low two bits until the cycle moves on.
    SetB(kPieces + 0, 91);
    SetB(kPieces + 2, 3);
    EXPECT_EQ(WmFrameTrace([] { RunType(19); }).Step().StageFrame(0), 96);
}

TEST_F(FlyerTest, FlyersTakeSlot0WhateverWasPlacedThereFirst) {
    for (int type : {13, 19}) {
        SCOPED_TRACE(type);
        WmClearSpecialSpriteSlots();
        WmSpecialSpriteSlot[0] = WmSpecialSpriteSlotRecord{18, 0x0512, 10, 20, 1.0f, 0, 0, 0};
        WmObjectSpriteIndex = 0;
        SetB(0x020000E7, 0);
        SetB(0x02000030, 0);
        const int sheet = type == 13 ? 0xF100 : 0xF000;
        const WmTraceFrame after = WmFrameTrace(type == 13 ? +[] { RunType(13); } : +[] { RunType(19); }).Step();
        ASSERT_TRUE(after.Slot(0));
        EXPECT_EQ(after.Slot(0)->id & 0xFF00, sheet);
        EXPECT_EQ(after.Slot(0)->y, 128);
    }
}

}  // namespace

}  // namespace worldmap_flyer_objects_test
