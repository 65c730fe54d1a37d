// Party figure sheet update: the graphic the status asks for, hide and show wipes under the
// shared lock, the pose and status mark tables, and the status bytes last shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/figure_rom_fixture.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "render/char_sheets.h"

namespace party_figures_update_test {

using figure_rom_fixture::FigureRomTest;

// Checks single visits of the figure update, which handles the figure numbered in kRotation and
// then moves that number on. A visit can load a new graphic into the figure's sheet, start a hide
// or show wipe if the shared lock is free, and record the status bytes it showed. SetUp makes each
// figure's wanted and loaded graphic agree, so a sheet is rebuilt only for the reason a test
// plants. No frame loop runs here, so a test that needs a wipe to end clears the countdown and the
// lock itself.
constexpr uint32_t kRotation = 0x02007B4B, kLock = 0x02007B3D, kLoaded = 0x02007B3F, kHidden = 0x02007B43;
// These are figure 0's addresses and figure n's lie 32 * n further on, as with kGraphic and
// kStatus. kLoaded and kHidden are plain byte arrays indexed by n.
constexpr uint32_t kOverride = 0x0200618E, kPose = 0x02006192, kCountdown = 0x020061A0, kBusy = 0x020061A1,
                   kMark = 0x020061A2;
constexpr uint32_t kGraphic = 0x02002EAE, kStatus = 0x02002EBD, kLastShown = 0x02002EC1;

class FigureSheetUpdate : public FigureRomTest {
protected:
    void SetUp() override {
        FigureRomTest::SetUp();
        GfxResetBattleSheets();
        for (uint32_t n = 0; n < 4; ++n) {
            SetB(kGraphic + 32 * n, n);
            SetB(kLoaded + n, n);
        }
    }
    void TearDown() override {
        GfxResetBattleSheets();
        FigureRomTest::TearDown();
    }
    // Bit 0x10 of s1 asks for the figure to be hidden; bit 0x20 of s1 asks for another graphic,
    // and bit 0x08 of s4 then decides which.
    static void Status(uint32_t n, uint8_t s1, uint8_t s2, uint8_t s3, uint8_t s4) {
        SetB(kStatus + 32 * n, s1);
        SetB(kStatus + 32 * n + 1, s2);
        SetB(kStatus + 32 * n + 2, s3);
        SetB(kStatus + 32 * n + 3, s4);
    }
    // The rotation has to be set before each call, because every visit moves it on.
    static void Update(uint8_t figure) {
        SetB(kRotation, figure);
        BGfxUpdateFigureSheet();
    }
    // The graphic whose tiles are in figure n's sheet (tile 0 carries it), 0xEE for none.
    static uint8_t SheetGraphic(uint32_t n) { return B(0x02010000 + 0x2000 * n + 2); }
};

TEST_F(FigureSheetUpdate, PoseAndStatusMarkTablesFirstRuleWins) {
    struct Case {
        uint8_t s1, s2, s4, override;
        uint8_t pose, mark;
    };
    // Row one sets nearly every bit and still gives pose 1, so that rule beats the rest. Row two
    // loses 0x80 in s1 and falls to pose 0x0A, while the mark stays 6. The last row sets bits that
    // no rule reads and ends like a row of zeros.
    const Case cases[] = {
        {0x85, 0xFF, 0xFF, 7, 0x01, 6}, {0x05, 0xA0, 0x00, 7, 0x0A, 6}, {0x05, 0x30, 0x00, 7, 0x25, 2},
        {0x05, 0x10, 0x10, 7, 0x09, 4}, {0x05, 0x00, 0x01, 7, 0x0A, 4}, {0x01, 0x02, 0x00, 7, 0x0A, 3},
        {0x00, 0x08, 0x00, 7, 0x07, 5}, {0x00, 0x00, 0x00, 7, 0x07, 0}, {0x00, 0x00, 0x00, 0, 0x06, 0},
        {0x40, 0x41, 0xEE, 0, 0x06, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.s1) << " " << int(c.s2) << " " << int(c.s4));
        Status(2, c.s1, c.s2, 0xFF, c.s4);
        SetB(kOverride + 64, c.override);
        // X carries figure 2's offset into both calls, so the second depends on the first leaving
        // it alone.
        emu::Put<16>(emu::kX, 64);
        BGfxChooseFigurePose();
        BGfxChooseFigureStatusMark();
        EXPECT_EQ(B(kPose + 64), c.pose);
        EXPECT_EQ(B(kMark + 64), c.mark);
        EXPECT_EQ(EmuGetX(), 64);
    }
}

TEST_F(FigureSheetUpdate, TheStatusPicksTheGraphicAndTheFlagKeeps0x12) {
    struct Case {
        uint8_t loaded, s1, s4, flag;
        uint8_t want;
        bool rebuilt;
    };
    // With the flag at 0, bit 0x20 of s1 gives 0x0F, or 0x12 if s4 has 0x08 too; otherwise figure
    // 1 keeps its own graphic, 1. With the flag at 1, a loaded 0x12 stays while the status still
    // asks for it, but a loaded 0x0F returns to 1 even though 0x20 is set.
    const Case cases[] = {
        {1, 0x20, 0x08, 0, 0x12, true},  {1, 0x20, 0x00, 0, 0x0F, true}, {1, 0x00, 0x00, 0, 1, false},
        {0x12, 0x20, 0x08, 1, 0x12, false}, {0x12, 0x00, 0x00, 1, 1, true}, {0x0F, 0x20, 0x00, 1, 1, true},
        {1, 0x20, 0xF7, 0, 0x0F, true},  // status byte 4's other bits do not count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.loaded) << " " << int(c.s1) << " " << int(c.s4) << " "
                                        << int(c.flag));
        Fill(0x02012000, 0x2000, 0xEE);
        SetB(kLoaded + 1, c.loaded);
        SetB(kHidden + 1, 1);
        SetB(kLock, 1);  // no wipe starts
        SetB(0x02002F4B, c.flag);
        Status(1, c.s1, 0, 0, c.s4);
        Update(1);
        EXPECT_EQ(B(kLoaded + 1), c.want);
        EXPECT_EQ(SheetGraphic(1), c.rebuilt ? c.want : 0xEE);
        // The rebuild itself clears the hidden flag; a show wipe cannot have done it while the
        // lock is taken.
        EXPECT_EQ(B(kHidden + 1), c.rebuilt ? 0 : 1);
        if (c.rebuilt) { EXPECT_EQ(GfxGetPartySheet(1)->battleGraphic, c.want); }
        EXPECT_EQ(B(kRotation), 2);
        EXPECT_EQ(B(kBusy + 32), 0);
    }
}

TEST_F(FigureSheetUpdate, TwoHidingFiguresShareTheLock) {
    // The o >> 8 term makes the two sheets differ by 0x20 at equal offsets, so the copy at
    // 0x02018000 shows which figure it came from.
    for (uint32_t o = 0; o < 0x4000; ++o) SetB(0x02010000 + o, o * 5 + (o >> 8));
    Status(0, 0x10, 0, 0, 0);
    Status(1, 0x10, 0, 0, 0);
    Update(0);
    EXPECT_EQ(B(kLock), 1);
    EXPECT_EQ(B(kHidden), 1);
    EXPECT_EQ(B(kCountdown), 30);
    EXPECT_EQ(GfxGetPartySheet(0)->pendingWipe, 1);
    EXPECT_EQ(Bytes(0x02018000, 0x2000), Bytes(0x02010000, 0x2000));
    Update(1);
    // Figure 1 asks to hide as well, but figure 0 holds the lock, so its request waits for a later
    // visit.
    EXPECT_EQ(B(kHidden + 1), 0);
    EXPECT_EQ(B(kCountdown + 32), 0);
    // While its wipe runs figure 0 is left alone.
    Status(0, 0, 0, 0x55, 0);
    Update(0);
    EXPECT_EQ(B(kLastShown + 2), 0);
    EXPECT_EQ(B(kRotation), 1);
    // The frame loop ends the wipe and frees the lock: figure 1 starts on its next visit.
    SetB(kCountdown, 0);
    SetB(kLock, 0);
    Update(1);
    EXPECT_EQ(B(kHidden + 1), 1);
    EXPECT_EQ(B(kCountdown + 32), 30);
    EXPECT_EQ(Bytes(0x02018000, 0x2000), Bytes(0x02012000, 0x2000));
    // Figure 0's status now shows, as last shown, once it passes again.
    Update(0);
    // Figure 0 now wants to be shown while figure 1 has the lock; no wipe starts, yet the status
    // is recorded.
    EXPECT_EQ(B(kLastShown + 2), 0x55);
}

TEST_F(FigureSheetUpdate, AChangeWhileHiddenLoadsAndHidesAgain) {
    SetB(kHidden + 3, 1);
    SetB(kGraphic + 96, 5);
    // Loading graphic 5 clears the hidden flag, and bit 0x10 then hides the figure again in the
    // same visit.
    Status(3, 0x10, 0, 0, 0);
    Update(3);
    EXPECT_EQ(B(kLoaded + 3), 5);
    EXPECT_EQ(SheetGraphic(3), 5);
    EXPECT_EQ(B(kHidden + 3), 1);
    EXPECT_EQ(B(kCountdown + 96), 30);
    EXPECT_EQ(B(kLock), 1);
    // The previous look is the new sheet.
    EXPECT_EQ(B(0x02018002), 5);
}

TEST_F(FigureSheetUpdate, AShowWipeRebuildsTheLoadedSheet) {
    Fill(0x02014000, 0x2000, 0xEE);
    SetB(kHidden + 2, 1);
    // Wanted and loaded graphic agree, so the rebuild is the show wipe's own. The old tiles must
    // be copied away before it, or 0x02018002 would read 2. A pending wipe of 2 is a show, where
    // hiding gave 1.
    Update(2);
    EXPECT_EQ(B(kHidden + 2), 0);
    EXPECT_EQ(B(kCountdown + 64), 30);
    EXPECT_EQ(GfxGetPartySheet(2)->pendingWipe, 2);
    EXPECT_EQ(B(0x02018002), 0xEE);  // the hidden look kept
    EXPECT_EQ(SheetGraphic(2), 2);
    EXPECT_EQ(B(kPose + 64), 6);
}

TEST_F(FigureSheetUpdate, NoGraphicIsRecordedWithoutASheet) {
    Fill(0x02010000, 0x2000, 0xEE);
    // 0xFF differs from the loaded 0 and so counts as a change, but just the number is stored.
    SetB(kGraphic, 0xFF);
    Update(0);
    EXPECT_EQ(B(kLoaded), 0xFF);
    EXPECT_EQ(SheetGraphic(0), 0xEE);
    EXPECT_EQ(B(kHidden), 0);
}

}  // namespace party_figures_update_test
