// The world map's scene programs called directly, each running its own frames through the
// real frame interrupt. The scene number a scene puts into object slot 0 runs that real
// object every pass; where a test moves a scene word itself, it parks slot 0 on the idle
// object type (25) at the end of the set-up frame, so the word is the test's alone.
#include "../support/navigation_screens.h"
#include "worldmap_scene_support.h"

#include "../support/worldmap_scene_rom.h"
#include "machine/line_tables.h"
#include "machine/screen_mode.h"
#include "machine/tile_map_convert.h"
#include "native/random_table.h"
#include "native/worldmap_view.h"

namespace worldmap_scenes_test {

namespace {

using namespace scenetest;

constexpr uint32_t kIdleObjectType = 25;
// BG1VOFS in a line table's scroll record, which starts at BG0CNT.
constexpr uint32_t kRecordBg1Vofs = 7;
constexpr uint32_t kObjectCounter = kSceneWord0 + 0x0E;  // the rising figure's passes

// Parks object slot 0 on the idle type once the scene's set-up has put its number there.
void ParkObjectAfterSetUp(int frame) {
    if (frame == 1) SetW(kSceneNumber, kIdleObjectType);
}

// ---- fly-by and cruise ----------------------------------------------------------------------

class FlybyScene : public SceneTest {};

TEST_F(FlybyScene, FadesInHoldsAndEndsOnlyBelowItsThreshold) {
    // The scene's own object (the rising figure, type 23) carries the first scene word from
    // 0xC000 leftwards; the scene holds until the pass that sees it below 0x3800.
    SetW(kSceneWord0, 0x3800);
    SetB(kViewFlags, 0x41);
    SetW(kHdmaFlags, 0xAB84);  // the high byte is the script offset's
    std::vector<int> brightness;
    std::vector<uint16_t> word;
    int setUpNumber = -1, setUpSpeed = -1;
    OnFrame([&](int frame) {
        brightness.push_back(B(kBrightness));
        word.push_back(W(kSceneWord0));
        if (frame == 1) {
            setUpNumber = B(kSceneNumber);
            setUpSpeed = W(0x02000026);
        }
    });
    WmRunFlybyScene();
    // The first end of frame whose pass saw the word below the threshold.
    int passed = 0;
    for (size_t i = 0; i < word.size() && passed == 0; ++i)
        if (word[i] < 0x3800) passed = static_cast<int>(i) + 1;
    ASSERT_GT(passed, 17) << "the figure passes only after the fade-in";
    // Set-up frame, 15 frames of fade-in, the hold, then 15 frames of fade-out.
    EXPECT_EQ(Frames(), passed + 14);
    // The brightness seen at the end of frame f + 1 is the one pass f - 1 left.
    EXPECT_EQ(brightness[2], 1);
    EXPECT_EQ(brightness[16], 15);
    EXPECT_EQ(brightness[passed - 1], 15);
    EXPECT_EQ(brightness[passed], 14) << "the pass that sees the word below starts the fade-out";
    EXPECT_EQ(B(kBrightness), 0);
    EXPECT_EQ(B(kTarget), 0);
    EXPECT_EQ(B(kViewFlags), 0x61);
    EXPECT_EQ(W(kHdmaFlags), 0xAB85);
    EXPECT_EQ(W(0x02000075), 100);
    EXPECT_EQ(setUpSpeed, 0x0400);
    // The climbing figure speeds the view up from its 152nd pass, 32 a pass for 32 passes.
    const int counter = W(kObjectCounter);
    ASSERT_GE(counter, 0xB7);
    EXPECT_EQ(W(0x02000026), 0x0400 + 31 * 32);
    EXPECT_EQ(setUpNumber, 0x17) << "the set-up starts the rising figure";
    EXPECT_EQ(B(kSceneNumber), 0x18) << "which took its frame type";
    EXPECT_EQ(EmuScreenMode, 9);
    EXPECT_EQ(B(kDisplayControl), 0x8F);
    EXPECT_EQ(B(kInterruptEnable), 0);
    EXPECT_EQ(B(kHdmaEnable), 0);
    EXPECT_EQ(EmuJoypadAutoRead, 0);
    // The set-up built the HDMA table heads and the haze gradient (blue 0x12, red-green 9
    // on line 0, one step less on the next blue level every line).
    EXPECT_EQ(B(0x02006000), 0xFC);
    EXPECT_EQ(B(0x02006207), 0xFC);
    EXPECT_EQ(B(0x02006007), 0x92);
    EXPECT_EQ(B(0x02006008), 0x69);
    EXPECT_EQ(W(kObjectCounter), Frames() - 1) << "the objects ran once every pass";
}

TEST_F(FlybyScene, TurnsBackMidFadeInAndEndsAtOnceBelowTheThreshold) {
    struct Case {
        int moveAt;  // end of frame at which the object passes; 0: before the scene
        int frames;
    };
    // Moved at the end of frame 5: the fade-in has reached 4, the fade-out takes 4 frames.
    bool first = true;
    for (const Case& c : {Case{5, 9}, Case{0, 2}}) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        SetW(kSceneWord0, c.moveAt == 0 ? 0x1000 : 0x5000);
        int peak = 0;
        OnFrame([&](int frame) {
            ParkObjectAfterSetUp(frame);
            peak = std::max<int>(peak, B(kBrightness));
            if (frame == c.moveAt) SetW(kSceneWord0, 0x1000);
        });
        WmRunFlybyScene();
        EXPECT_EQ(Frames(), c.frames) << c.moveAt;
        EXPECT_EQ(peak, c.moveAt == 0 ? 0 : 4) << "never shown when already past";
    }
}

TEST_F(FlybyScene, RestoresTheWorkBlockAndClosesTheOverlaysAtItsEnd) {
    for (uint32_t i = 0; i < 1760; ++i) {
        SetB(0x0200F120 + i, (i * 3) & 0xFF);  // what the view saved
        SetB(0x02000520 + i, 0xEE);
    }
    SetW(kSceneWord0, 0);
    navscreens::Screens screens;
    UiNaviMapOpen();
    WmRunFlybyScene();
    for (uint32_t i = 0; i < 1760; ++i) ASSERT_EQ(B(0x02000520 + i), (i * 3) & 0xFF) << i;
    EXPECT_EQ(screens.Map(), nullptr) << "the overlays close on the way out";
    // The scene returns with the registers the restore leaves.
    EXPECT_EQ(EmuGetA(), 0x06DF);
    EXPECT_EQ(EmuGetX(), 0xF800);
    EXPECT_EQ(EmuGetY(), 0x0C00);
}

TEST_F(FlybyScene, AnObjectThatNeverMovesEndsTheHoldAtTheLimit) {
    SetW(kSceneWord0, 0x9000);
    OnFrame(ParkObjectAfterSetUp);
    WmRunFlybyScene();
    EXPECT_EQ(Frames(), 1 + kWmSceneHoldLimit + 15);
    EXPECT_EQ(B(kBrightness), 0);
}

class CruiseScene : public SceneTest {};

TEST_F(CruiseScene, HoldsAtTheInheritedBrightnessWithThePadReadAndFadesBelowItsThreshold) {
    SetB(kBrightness, 15);
    SetB(kTarget, 15);
    SetW(kSceneWord0, 0x6000);
    for (uint32_t i = 0; i < 32; ++i) {
        SetB(kPalette + 0x1C0 + i, 0xC0 + i);
        SetB(kPalette + 0x100 + i, 0x40 + i);
    }
    // The scene's own object (the emerging figure, type 14) rises at 0x8000 and hands over
    // to the fly-away, which carries the first scene word below 0x6000.
    bool padRead = true;
    int setUpNumber = -1, passed = 0, dimmedBefore = 0;
    OnFrame([&](int frame) {
        padRead = padRead && EmuJoypadAutoRead != 0;
        if (frame == 1) setUpNumber = B(kSceneNumber);
        if (passed == 0 && B(kBrightness) != 15) ++dimmedBefore;
        if (passed == 0 && W(kSceneWord0) < 0x6000) passed = frame;
    });
    WmRunCruiseScene();
    ASSERT_GT(passed, 1);
    EXPECT_EQ(dimmedBefore, 0) << "held at the inherited brightness until the word passed";
    EXPECT_EQ(Frames(), passed + 14);
    EXPECT_TRUE(padRead);
    EXPECT_EQ(EmuJoypadAutoRead, 0);
    EXPECT_EQ(EmuScreenMode, 15);
    EXPECT_EQ(setUpNumber, 0x0E) << "the set-up starts the emerging figure";
    EXPECT_EQ(B(kSceneNumber), 20) << "the figure ended as the fly-away that moved the word";
    EXPECT_EQ(B(kHdmaEnable), 0);
    for (uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(B(kPalette + 0x140 + i), 0xC0 + i);
        EXPECT_EQ(B(kPalette + 0x120 + i), 0x40 + i);
    }
}

TEST_F(CruiseScene, InheritedDarknessEndsAfterOnePassAndTheHoldIsBounded) {
    SetW(kSceneWord0, 0x9000);
    WmRunCruiseScene();
    EXPECT_EQ(Frames(), 2);
    TearDown();
    SetUp();
    SetB(kBrightness, 15);
    SetB(kTarget, 15);
    SetW(kSceneWord0, 0x9000);
    OnFrame(ParkObjectAfterSetUp);
    WmRunCruiseScene();
    EXPECT_EQ(Frames(), 1 + kWmSceneHoldLimit + 15);
}

// ---- beam --------------------------------------------------------------------------------

class BeamScene : public SceneTest {};

TEST_F(BeamScene, RunsItsFramesDrawsTheBeamsAndFadesOut) {
    RomImageSandbox rom;
    const scenerom::BeamData data = scenerom::PlantBeamData();
    std::memset(EmuMemory::Vram(), 0xEE, kEmuVramSize);
    for (uint32_t a = kWindowTable; a < kWindowTable + 0x380; ++a) SetB(a, 0x55);
    SetB(kBrightness, 15);
    SetB(kTarget, 15);
    SetW(0x02000031, 2);  // the previous pad shares the word of the beam drawn
    std::vector<int> target;
    int lastActive = 0;
    uint8_t firstLine[4] = {}, line78 = 0, line79[2] = {};
    std::vector<uint16_t> skyOffset;  // the top sky line's vertical offset, each frame
    OnFrame([&](int frame) {
        target.push_back(B(kTarget));
        skyOffset.push_back(W(EmuLineTables.scrollBuffer + 2 * kRecordBg1Vofs));
        if (GfxIsEventEffectActive()) lastActive = frame;
        if (frame == 2) {
            for (uint32_t c = 0; c < 4; ++c) firstLine[c] = B(kWindowTable + c);
            line78 = B(kWindowTable + 4 * 78 + 2);
            line79[0] = B(kWindowTable + 4 * 79 + 2);
            line79[1] = B(kWindowTable + 4 * 79 + 3);
        }
        // A handler scribbling over a beam's angle word: the angle is brought back into range.
        if (frame == 10) SetW(0x0200B660 + 16, 0xFFFF);
    });
    WmRunBeamScene();
    EXPECT_EQ(Frames(), 1 + 1216);

    // Beam 1 is drawn first, in window 2, from the top its start angle gives (30 degrees).
    const uint32_t d = WmSineTable()[30] >> 3;
    EXPECT_EQ(firstLine[2], 0x8C + d - 7);
    EXPECT_EQ(firstLine[3], 0x8C + d + 7);
    EXPECT_EQ(firstLine[0], 0x55) << "window 1 waits for beam 2";
    EXPECT_EQ(line78, 0x55) << "the end line keeps its value";
    EXPECT_EQ(line79[0], 0xFF);
    EXPECT_EQ(line79[1], 0x00);
    for (uint32_t k = 0; k < 4; ++k) EXPECT_LT(W(0x0200B660 + 8 * k), 360) << k;

    // The renderer's effect runs until 128 frames are left; the fade starts at 127.
    EXPECT_EQ(lastActive, 1 + 1088);
    EXPECT_FALSE(GfxIsEventEffectActive());
    EXPECT_EQ(target[1 + 1088], 15);
    EXPECT_EQ(target[1 + 1089], 7);
    EXPECT_EQ(B(kTarget), 0);
    EXPECT_EQ(B(kBrightness), 0);

    // The gradient below the horizon line.
    for (uint32_t line = 0; line < 78; ++line) EXPECT_EQ(W(0x02006007 + 2 * line), 0) << line;
    EXPECT_EQ(B(0x02006007 + 2 * 78), 0x26);
    EXPECT_EQ(B(0x02006007 + 2 * 78 + 1), 0xC9);
    EXPECT_EQ(B(0x02006007 + 2 * 223), 0x23);
    EXPECT_EQ(B(0x02006007 + 2 * 223 + 1), 0xC4);

    // Graphics: the colours, the converted tile map, the cleared second half of the map.
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(B(kPalette + 0xE0 + i), data.colours[i]) << i;
    for (uint32_t i = 0; i < 0x800; i += 97) {
        const uint32_t word = data.tileMap[2 * i] | data.tileMap[2 * i + 1] << 8;
        SetW(0x02030000, word);
        EmuConvertTileMap(0x02030000, 2, 0x100);
        EXPECT_EQ(W(0x02002000 + 2 * i), W(0x02030000)) << i;
    }
    for (uint32_t a = 0x06009000; a < 0x06009800; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x06009800), 0xEE);
    // The tiles went up first (8 KB at VRAM word 0x5000), then the map the buffer still
    // holds (4 KB at word 0x4400, its second half cleared afterwards).
    for (uint32_t i = 0; i < 0x800; ++i) ASSERT_EQ(B(0x06008800 + i), B(0x02002000 + i)) << i;
    uint32_t untouched = 0;
    for (uint32_t a = 0x0600A000; a < 0x0600C000; ++a) untouched += B(a) == 0xEE ? 1 : 0;
    EXPECT_LT(untouched, 0x2000u);

    EXPECT_EQ(EmuScreenMode, 11);
    EXPECT_EQ(B(kDisplayControl), 0x8F);
    EXPECT_EQ(B(kHdmaEnable), 0);
    EXPECT_EQ(B(kInterruptEnable), 0xB1);
    EXPECT_EQ(B(0x02001504), 5);
    EXPECT_EQ(B(kHdmaFlags) & 3, 3);
    // The sky (background 2, drawn on the sky lines) scrolls by the high byte of its 8.8
    // word: 0xF0 on the first loop frame, rising 0x0E a frame up to 0x2FFC, then still;
    // the camera shows it 35 lines further on.
    EXPECT_EQ(EmuPpuRegisters.scroll[5], 0x2F) << "background 2's vertical word";
    ASSERT_EQ(skyOffset.size(), 1u + 1216u);
    EXPECT_EQ(skyOffset[1], 0xF0 + 35);
    EXPECT_EQ(skyOffset[19], 0xF0 + 35) << "0xF0FC";
    EXPECT_EQ(skyOffset[20], 0xF1 + 35) << "0xF10A";
    EXPECT_EQ(skyOffset.back(), 0x2F + 35);
}

TEST_F(BeamScene, APalettePointerPastTheImageLoadsNoColours) {
    RomImageSandbox rom;
    scenerom::PlantBeamData();
    scenerom::PlantMovedPointer(0x0873AEBC, 0x087FFFF0);  // 16 bytes before the end
    for (uint32_t i = 0; i < 32; ++i) SetB(kPalette + 0xE0 + i, 0x3C);
    WmRunBeamScene();
    for (uint32_t i = 0; i < 32; ++i) EXPECT_EQ(B(kPalette + 0xE0 + i), 0x3C) << i;
    EXPECT_EQ(Frames(), 1 + 1216) << "the scene runs as ever";
}

// ---- shake ---------------------------------------------------------------------------------

class ShakeScene : public SceneTest {};

TEST_F(ShakeScene, BothVariantsRunOneHundredTwentyEightFramesAndFadeTwoStepsAFrame) {
    struct Case {
        bool f3;
        uint32_t heading, word0, word2, word4;
    };
    for (const Case& c : {Case{true, 60, 0xD000 - 0x180, 0x7000 - 0x60, 0xF000 - 0x120},
                          Case{false, 310, 0x2000 + 0x180, 0xA000 - 0x100, 0x2000 + 0xE0}}) {
        SCOPED_TRACE(c.f3 ? "0xF3" : "0xF5");
        if (!c.f3) {
            TearDown();
            SetUp();
        }
        SetB(kBrightness, 15);
        SetB(kTarget, 15);
        SetB(kHdmaFlags, c.f3 ? 0x08 : 0x00);
        std::vector<int> brightness, target, colour, randomIndex;
        uint16_t afterFirst[3] = {};
        uint8_t window2 = 0, line200[2] = {};
        OnFrame([&](int frame) {
            brightness.push_back(B(kBrightness));
            target.push_back(B(kTarget));
            colour.push_back(B(kFixedColour));
            randomIndex.push_back(B(0x02001F6D));
            if (frame == 2) {
                for (int i = 0; i < 3; ++i) afterFirst[i] = W(kSceneWord0 + 2 * i);
                window2 = B(kWindowTable + 4 * 100 + 2);
                line200[0] = B(kWindowTable + 4 * 200);
                line200[1] = B(kWindowTable + 4 * 200 + 1);
            }
        });
        if (c.f3) {
            WmRunShakeScene();
        } else {
            WmRunShakeSceneEntry();
        }
        EXPECT_EQ(Frames(), 129);
        EXPECT_EQ(W(0x02000075), c.heading);
        EXPECT_EQ(afterFirst[0], c.word0);
        EXPECT_EQ(afterFirst[1], c.word2);
        EXPECT_EQ(afterFirst[2], c.word4);
        EXPECT_EQ(window2, 0x01) << "window 2 stays empty";
        // Window 1's two edges, the right one a jitter's width or two right of the left.
        EXPECT_GT(line200[1], line200[0]);
        EXPECT_LE(line200[1] - line200[0], 6);
        // Passes 121-128 set the targets 14 down to 0, the brightness follows two steps a frame.
        for (int pass = 121; pass <= 128; ++pass) EXPECT_EQ(target[pass], 2 * (128 - pass)) << pass;
        EXPECT_EQ(target[120], 15);
        EXPECT_EQ(brightness[122], 14);
        EXPECT_EQ(brightness[123], 12);
        EXPECT_EQ(B(kBrightness), 0);
        // The scene sets the random index to 0x40; its trail object (type 21) counts it
        // down once a pass, and each pass tints the fixed colour from where it stands.
        ASSERT_EQ(randomIndex.size(), 129u);
        EXPECT_EQ(randomIndex[0], 0x40);
        for (int pass = 1; pass <= 128; ++pass) {
            ASSERT_EQ(randomIndex[pass], (randomIndex[pass - 1] - 1) & 0xFF) << pass;
            ASSERT_EQ(colour[pass], 0x60 | (RandomTable[randomIndex[pass - 1]] & 0x0F)) << pass;
        }
        EXPECT_EQ(B(0x02001F6D), 0xC0);
        EXPECT_EQ(B(0x2140), 0x18);
        EXPECT_EQ(B(0x2141), 0x51);
        EXPECT_EQ(B(0x02001301), 0x51);
        EXPECT_EQ(B(0x02001302), 0x80);
        EXPECT_EQ(EmuScreenMode, 13);
        EXPECT_EQ(B(kDisplayControl), 0x80);
        EXPECT_EQ(B(kHdmaEnable), 0);
        EXPECT_EQ(B(kFixedColour) & 0xF0, 0x60);
        EXPECT_EQ(B(kFixedColour) & 0x0F, RandomTable[0xC1] & 0x0F) << "the last pass's index";
    }
}

TEST_F(ShakeScene, ALowBrightnessRisesTwoStepsAFrame) {
    SetB(kBrightness, 3);
    SetB(kTarget, 15);
    std::vector<int> brightness;
    OnFrame([&](int) { brightness.push_back(B(kBrightness)); });
    WmRunShakeScene();
    EXPECT_EQ(brightness[2], 5);
    EXPECT_EQ(brightness[3], 7);
    EXPECT_EQ(brightness[7], 15);
}

// ---- dome ----------------------------------------------------------------------------------

class DomeScene : public SceneTest {};

TEST_F(DomeScene, CountsDownPlaysItsSoundGrowsDimsAndEnds) {
    SetB(kTarget, 15);
    for (uint32_t a = 0x0200620E; a < 0x0200620E + 2 * 0x380; ++a) SetB(a, 0x55);
    for (uint32_t i = 0; i < 128; ++i) SetW(kPalette + 2 * i, 0x7FFF);
    std::vector<int> red(400, -1);
    std::vector<int> sound(400, -1);
    bool shownNeverDrawn = true;
    OnFrame([&](int frame) {
        red[frame] = W(kPalette + 10) & 31;
        sound[frame] = B(0x02001301);
        if (frame > 33) {
            const bool showsSecond = W(kLinePointerTop) == 0x658E;
            shownNeverDrawn = shownNeverDrawn && (W(0x02000064) == (showsSecond ? 0 : 0x380));
        }
    });
    WmRunDomeScene();
    EXPECT_EQ(Frames(), 1 + 2 * (16 + 128));
    EXPECT_EQ(sound[2 * 15], 0);
    EXPECT_EQ(sound[2 * 16], 0x74) << "the sound starts in the 16th pass";
    EXPECT_EQ(B(0x02001302), 0x80);
    EXPECT_EQ(B(0x2140), 0x18) << "the sound ports";
    EXPECT_EQ(B(0x2141), 0x74);
    EXPECT_EQ(B(0x2142), 0x80);
    // Dome pass n scales by 0xF0 - 12n for the first eight passes, then the palette stays.
    for (int n = 1; n <= 9; ++n) {
        const int f = 0xF0 - 12 * std::min(n, 8);
        EXPECT_EQ(red[2 * (16 + n)], (31 * f) >> 8) << "pass " << n;
    }
    EXPECT_EQ(W(0x0200B658), 0x84);
    EXPECT_TRUE(shownNeverDrawn);
    // The domes' circles were drawn into the window tables.
    uint32_t drawn = 0;
    for (uint32_t a = 0x0200620E; a < 0x0200620E + 2 * 0x380; ++a) drawn += B(a) != 0x55 ? 1 : 0;
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(W(kSceneWord0), 0) << "the radius wrapped in the last pass";
    EXPECT_FALSE(GfxIsEventEffectActive());
    EXPECT_EQ(EmuScreenMode, 14);
    EXPECT_EQ(B(kDisplayControl), 0x80);
    EXPECT_EQ(B(kHdmaEnable), 0);
    EXPECT_EQ(B(kInterruptEnable), 0x81);
}

TEST_F(DomeScene, AnInheritedTargetOfZeroEndsBeforeTheSound) {
    SetB(kTarget, 0);
    bool effectShown = false;
    OnFrame([&](int) { effectShown = effectShown || GfxIsEventEffectActive(); });
    WmRunDomeScene();
    EXPECT_EQ(Frames(), 1 + 2 * 3);
    EXPECT_EQ(B(0x02001301), 0);
    EXPECT_TRUE(effectShown);
    EXPECT_FALSE(GfxIsEventEffectActive());
}

// ---- circle --------------------------------------------------------------------------------

class CircleScene : public SceneTest {};

TEST_F(CircleScene, WedgeThenCirclesForEver) {
    SetB(kBrightness, 15);
    SetB(kTarget, 15);
    std::vector<int> fixed(400, -1);
    bool shownNeverDrawn = true;
    int steps = 0;
    OnFrame([&](int frame) {
        fixed[frame] = B(kFixedColour);
        if (fixed[frame] == 0x80) {
            const bool showsSecond = W(kLinePointerTop) == 0x658E;
            shownNeverDrawn = shownNeverDrawn && (W(0x02000064) == (showsSecond ? 0 : 0x380));
            steps = W(kSceneWord0);
        }
    });
    g_log.budget = 1 + 71 + 2 * 40;
    EXPECT_THROW(WmRunCircleScene(), BudgetSpent) << "the scene never returns";
    EXPECT_EQ(fixed[72], 0xF0) << "the wedge stage lasts 71 frames";
    EXPECT_EQ(fixed[73], 0x80);
    EXPECT_EQ(steps, 40);
    EXPECT_TRUE(shownNeverDrawn);
    // Every circle has reached the largest radius below its maximum.
    const int finalRadius[9] = {31, 27, 29, 23, 21, 19, 15, 13, 11};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(B(0x0200B660 + 12 * n + 5), finalRadius[n]) << n;
    // The wedge: its tip stopped at (47, 62), the right edge's top dropped by 64 lines.
    EXPECT_EQ(B(kDisplayControl), 15) << "the wedge stage writes the brightness itself";
}

// ---- path ----------------------------------------------------------------------------------

class PathScene : public SceneTest {};

TEST_F(PathScene, TurnsByTheTableShrinksTheScaleAndFades) {
    RomImageSandbox rom;
    scenerom::PlantTurnTable({0, 1, 2, 3, 1, 1});
    std::vector<int> heading, scale, shown;
    OnFrame([&](int) {
        heading.push_back(W(0x02000073));
        scale.push_back(W(0x0200008B));
        shown.push_back(B(kDisplayControl));
    });
    WmRunPathScene();
    EXPECT_EQ(Frames(), 1 + 549);
    // Pass p's heading is seen at the end of frame p + 1: 0 turned by -1 is 359, 359 plus
    // one on an odd pass wraps to 0, entries 2 and 3 both turn by +1.
    const std::vector<int> expected = {359, 0, 359, 0, 0, 1, 1, 2, 1, 2, 1, 2};
    EXPECT_EQ(std::vector<int>(heading.begin() + 1, heading.begin() + 13), expected);
    EXPECT_EQ(scale[492], 0x0314);
    EXPECT_EQ(scale[493], 0) << "from pass 493 the scale is 0";
    EXPECT_EQ(scale.back(), 0);
    EXPECT_EQ(shown[1 + 56], 15) << "full brightness after 56 passes";
    EXPECT_EQ(B(kDisplayControl), 0x80);
    EXPECT_EQ(B(kTarget), 15);
    EXPECT_EQ(B(kBrightness), 0);
    EXPECT_EQ(B(kHdmaEnable), 0);
    EXPECT_EQ(B(kInterruptEnable), 0xB1);
}

}  // namespace

}  // namespace worldmap_scenes_test
