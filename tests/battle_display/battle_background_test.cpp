// The battle background once a frame: the slice of its images streamed to VRAM by frame
// phase, and the palette copy and animation chosen by the background number.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "native/random_table.h"
#include "support/memory_snapshot.h"

namespace battle_background_test {

using frame_steps_test::FrameStepsTest;

constexpr uint32_t kFrame = 0x0200000E, kRequest = 0x0200009A;
constexpr uint32_t kChannel7 = 0x03007370;

class BackgroundStream : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // VRAM is shared with other tests, so it is saved whole before being zeroed, and TearDown
        // puts it back.
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        for (uint32_t i = 0; i < 0x2000; ++i) {
            SetB(0x0200AE14 + i, i * 7 + 1);
            SetB(0x0201C400 + i, i * 13 + 5);
        }
    }
    void TearDown() override {
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), kEmuVramSize);
        FrameStepsTest::TearDown();
    }
    static std::vector<uint8_t> Vram(uint32_t wordAddress, uint32_t n) { return Bytes(0x06000000 + 2 * wordAddress, n); }

private:
    MemorySnapshot savedVram_;
};

// Phase p is the frame's low three bits: 0x0107 is 7 and 0x00FB is 3. A slice is 0x800 bytes, or
// 0x400 VRAM words, and quarter 3 - p % 4 of an image goes to the same quarter of its VRAM area.
// Phase 0 thus sends 0x0200AE14 + 0x1800 to word 0x3000 + 0xC00, and eight frames in a row cover
// both images.
TEST_F(BackgroundStream, TheFramePhaseChoosesTheSlice) {
    struct Case {
        uint16_t frame;
        uint32_t source, vramWord;
    };
    // Phases 0-3: the work-RAM image's quarters from the last; 4-7: the other image's.
    const Case cases[] = {{0x0107, 0x0201C400, 0x0000}, {0x0000, 0x0200C614, 0x3C00}, {0x00FB, 0x0200AE14, 0x3000},
                          {0x0004, 0x0201DC00, 0x0C00}, {0x0001, 0x0200BE14, 0x3800}, {0x0002, 0x0200B614, 0x3400},
                          {0x0005, 0x0201D400, 0x0800}, {0x0006, 0x0201CC00, 0x0400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        SetW(kFrame, c.frame);
        SetB(kRequest, 1);
        BGfxStreamBackgroundVram();
        EXPECT_EQ(Vram(c.vramWord, 0x800), Bytes(c.source, 0x800));
        EXPECT_EQ(B(kChannel7), 0x01);
        EXPECT_EQ(B(kChannel7 + 1), 0x18);
    }
}

// Phase 7 would write at VRAM word 0, so that is where the test looks for a copy. SetUp zeroed the
// area and the image's first byte is 5, so a copy would show.
TEST_F(BackgroundStream, NoRequestLeavesChannel7Alone) {
    Fill(kChannel7, 8, 0x5A);
    SetW(kFrame, 7);
    SetB(kRequest, 0);
    BGfxStreamBackgroundVram();
    EXPECT_EQ(Bytes(kChannel7, 8), std::vector<uint8_t>(8, 0x5A));
    EXPECT_EQ(Vram(0, 0x800), std::vector<uint8_t>(0x800, 0));
}

// ---- animation ----

constexpr uint32_t kWork5 = 0x02007E74, kShown5 = 0x0200EBE6, kShown7 = 0x0200EC26;
constexpr uint32_t kBackground = 0x0200EC8D;
constexpr uint32_t kScrollX = 0x02006483, kScrollY = 0x02006485, kAltX = 0x02006487, kMonsterX = 0x02008097;

class BackgroundAnimation : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // Work colour n of palette 5 + p is 0x1000 x p + n.
        for (uint32_t p = 0; p < 3; ++p)
            for (uint32_t n = 0; n < 16; ++n) SetW(kWork5 + 32 * p + 2 * n, 0x1000 * (p + 1) + n);
    }
    static void Run(uint16_t background, uint16_t frame) {
        SetW(kBackground, background);
        SetW(kFrame, frame);
        BGfxAnimateBackground();
    }
    static uint16_t Shown(uint32_t palette, uint32_t n) { return W(palette + 2 * n); }
    // The unrotated colour n of palette 5 or 7.
    static uint16_t Old5(uint32_t n) { return static_cast<uint16_t>(0x1000 + n); }
    static uint16_t Old7(uint32_t n) { return static_cast<uint16_t>(0x3000 + n); }
};

TEST_F(BackgroundAnimation, NumbersWithoutAnAnimationOnlyCopyThePalettes) {
    for (uint16_t k : {56, 63, 0, 0x40}) {
        SCOPED_TRACE(k);
        SetW(kScrollX, 0x1111);
        SetW(kScrollY, 0x2222);
        Run(k, 5);
        for (uint32_t i = 0; i < 48; ++i) EXPECT_EQ(W(kShown5 + 2 * i), W(kWork5 + 2 * i)) << i;
        EXPECT_EQ(W(kScrollX), 0x1111);
        EXPECT_EQ(W(kScrollY), 0x2222);
    }
}

TEST_F(BackgroundAnimation, DriftsAccumulate) {
    struct Case {
        uint16_t background;
        uint32_t place;
        uint16_t before, after;
    };
    // 0x47 drifts like 7, so bit 6 of the number makes no difference there. Both add 6, and 0xFFFE
    // wraps to 4; 15 and 33 take 4 away, and 2 wraps to 0xFFFE. Background 51 instead lands on
    // 0xFFE8 from 5.
    const Case cases[] = {{0x47, kScrollY, 0xFFFE, 0x0004}, {7, kScrollY, 10, 16},  {15, kScrollX, 0x0002, 0xFFFE},
                          {33, kScrollX, 0x0010, 0x000C},   {51, kScrollY, 5, 0xFFE8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background);
        SetW(c.place, c.before);
        Run(c.background, 0);
        EXPECT_EQ(W(c.place), c.after);
    }
}

TEST_F(BackgroundAnimation, FourColourRotationsOfCase13) {
    // Colours 1-4 and 5-8 turn as two separate groups: place j of a group shows place (p + j) % 4.
    // With p = 3, colour 1 takes colour 4 and colour 5 takes colour 8. Eight frames later p has
    // dropped to 2. Colour 9 lies outside both groups.
    Run(13, 0);  // p = 3
    EXPECT_EQ(Shown(kShown5, 1), Old5(4));
    EXPECT_EQ(Shown(kShown5, 2), Old5(1));
    EXPECT_EQ(Shown(kShown5, 5), Old5(8));
    EXPECT_EQ(Shown(kShown5, 8), Old5(7));
    EXPECT_EQ(Shown(kShown5, 9), Old5(9));
    Run(13, 8);  // p = 2
    EXPECT_EQ(Shown(kShown5, 1), Old5(3));
    EXPECT_EQ(Shown(kShown5, 4), Old5(2));
    EXPECT_EQ(Shown(kShown5, 6), Old5(8));
    EXPECT_EQ(EmuGetA(), 0);
}

TEST_F(BackgroundAnimation, EightColourRotationOfCase31DriftsToo) {
    SetW(kScrollY, 0);
    // Colours 1-8 form a single group here, moved on by one: place 8 wraps round to colour 1, and
    // colour 0 stays outside.
    Run(31, 4);  // p = 1
    EXPECT_EQ(Shown(kShown5, 1), Old5(2));
    EXPECT_EQ(Shown(kShown5, 7), Old5(8));
    EXPECT_EQ(Shown(kShown5, 8), Old5(1));
    EXPECT_EQ(Shown(kShown5, 0), Old5(0));
    EXPECT_EQ(W(kScrollY), 6);
}

TEST_F(BackgroundAnimation, Case46RotatesPalettes5And7) {
    // Frame 24 gives p = 24 >> 3 = 3, and both palettes turn by the same p.
    Run(46, 3 << 3);  // p = 3
    for (uint32_t j = 0; j < 8; ++j) {
        EXPECT_EQ(Shown(kShown5, 1 + j), Old5(1 + (3 + j) % 8)) << j;
        EXPECT_EQ(Shown(kShown7, 1 + j), Old7(1 + (3 + j) % 8)) << j;
    }
    EXPECT_EQ(Shown(kShown7, 9), Old7(9));
}

// The battle display's random index on the table entry that holds `value`.
void NextRandomIs(uint8_t value) {
    // The scan does not stop at a match, so with duplicates the last entry's index stands. A value
    // the table lacks would leave the index as it was.
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] == value) EmuMapWrite8(0x02000072, i);
}

TEST_F(BackgroundAnimation, Case44DriftsLeftAndJittersByTheRandomByte) {
    NextRandomIs(0x86);
    // X drifts by -8 and wraps from 4 to 0xFFFC. Y is set afresh: no add of one byte could take
    // 0x1234 to 0xFFFE.
    SetW(kScrollX, 0x0004);
    SetW(kScrollY, 0x1234);
    Run(44, 0);
    EXPECT_EQ(W(kScrollX), 0xFFFC);
    EXPECT_EQ(W(kScrollY), 0xFFFE);
}

TEST_F(BackgroundAnimation, Case54WobblesOnlyWhileTheStreamWordIsSet) {
    SetW(kAltX, 0x7777);
    SetW(kMonsterX, 0x7777);
    Run(54, 3);
    EXPECT_EQ(W(kAltX), 0x7777);
    EXPECT_EQ(W(kMonsterX), 0x7777);
    SetW(kRequest, 0x0100);  // the high byte alone counts
    Run(54, 3);
    EXPECT_EQ(W(kAltX), 0xFFF0);
    EXPECT_EQ(W(kMonsterX), 0x0010);
    // The two scrolls are set 0x20 apart and move together: -16 and 16 at frame 3, -14 and 18 at
    // frame 7.
    Run(54, 7);
    EXPECT_EQ(W(kAltX), 0xFFF2);
    EXPECT_EQ(W(kMonsterX), 0x0012);
}

}  // namespace battle_background_test
