// The status look of one party member a frame: the member served, the countdown, the tints,
// the looks by priority, and the palette colours the step may touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "battle_display/member_sheet_keeper.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "native/battle_pointers.h"
#include "render/char_sheets.h"

namespace member_status_look_test {

using frame_steps_test::FrameStepsTest;

// The member served is (frame byte + 1) & 3.
constexpr uint32_t kFrame = 0x02000098;
// One row of 32 bytes per member in each: 12 base colours to copy from, and the 16 palette colours
// shown.
constexpr uint32_t kBase = 0x02008181, kPalette = 0x02007F54;
constexpr uint32_t kCountdown = 0x020061A0, kStatus = 0x02002EC1, kWipeLock = 0x02007B3D;

// The look a member's palette row shows: a fixed status pair in colours 6 and 7, or a tint
// in colour 1 (the frame counter at 0 leaves a tint undarkened).
struct LookCall {
    std::string routine;
    uint16_t look, y;
    bool operator==(const LookCall&) const = default;
};
constexpr char kFixed[] = "fixed", kByFrame[] = "frame", kByWipe[] = "wipe";
// Row k is fixed look k: the values of colours 6 and 7.
constexpr uint16_t kPairs[3][2] = {{0x7EDB, 0x4DD3}, {0x3AF5, 0x3210}, {0x013F, 0x001F}};
constexpr uint16_t kTintBase[8] = {0x6A60, 0x031F, 0x0B64, 0x001A, 0x7FFF, 0x7FFF, 0x001A, 0x7C1F};

class MemberStatusLook : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        savedCounter_ = *BattlePortFrameCounter;
        *BattlePortFrameCounter = 0;
        GfxResetBattleSheets();
        // No colour set on the members' sheets, whatever an earlier battle load left.
        for (int m = 0; m < kPartySheetCount; ++m) GfxGetSheetState(18 + m)->colorSet = 0;
        // Base colours 0x0100 + n, the palette all 0x7777.
        for (uint32_t y = 0; y < 128; y += 32) {
            for (uint32_t n = 0; n < 12; ++n) SetW(kBase + y + 2 * n, 0x0100 + n);
            // Colours 12 to 15 have no base colour, so they should still read 0x7777 after a step;
            // 0x7777 in colours 0 to 11 means the row was not refreshed.
            for (uint32_t n = 0; n < 16; ++n) SetW(kPalette + y + 2 * n, 0x7777);
        }
    }
    void TearDown() override {
        *BattlePortFrameCounter = savedCounter_;
        GfxResetBattleSheets();
        FrameStepsTest::TearDown();
    }
    // Writes the member's four status bytes as two words, b0 and b2 being the low halves.
    static void Status(uint32_t slot, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        SetW(kStatus + 32 * slot, b0 | b1 << 8);
        SetW(kStatus + 2 + 32 * slot, b2 | b3 << 8);
    }
    static uint16_t Colour(uint32_t slot, uint32_t n) { return W(kPalette + 32 * slot + 2 * n); }
    // The looks the member's row shows, fixed pair first.
    static std::vector<LookCall> Looks(uint32_t slot) {
        // Works back from the palette to the looks, so the tests check the colours written and not
        // the calls made. An empty list means neither a fixed pair nor an undarkened tint is
        // showing.
        std::vector<LookCall> out;
        const uint16_t y = static_cast<uint16_t>(32 * slot);
        for (uint16_t k = 0; k < 3; ++k)
            if (Colour(slot, 6) == kPairs[k][0] && Colour(slot, 7) == kPairs[k][1]) out.push_back({kFixed, k, y});
        // Tints 5 and 6 are left out because their base colours equal those of 4 and 3; with them
        // one colour would be reported as two looks.
        for (const uint16_t l : {0, 1, 2, 3, 4, 7})
            if (Colour(slot, 1) == kTintBase[l]) out.push_back({kByFrame, l, y});
        return out;
    }

private:
    // Made with the fixture object, before SetUp zeroes the colour sets, and destroyed after
    // TearDown has reset the sheets, so its restore comes last.
    MemberSheetKeeper memberSheets_;
    uint16_t savedCounter_ = 0;
};

TEST_F(MemberStatusLook, TheFrameByteChoosesTheMember) {
    struct Case {
        uint8_t frame;
        uint32_t slot;
    };
    // (3 + 1) & 3 = 0, 0xFF + 1 wraps to member 0, 0 gives member 1, and (6 + 1) & 3 = 3.
    for (const Case c : {Case{3, 0}, Case{0xFF, 0}, Case{0, 1}, Case{6, 3}}) {
        SCOPED_TRACE(c.frame);
        SetUp();
        SetB(kFrame, c.frame);
        Status(c.slot, 0x04, 0, 0, 0);
        BGfxUpdateMemberStatusLook();
        const std::vector<LookCall> want = {{kFixed, 0, static_cast<uint16_t>(32 * c.slot)}};
        EXPECT_EQ(Looks(c.slot), want);
        // The step refreshes colours 0 to 11 from the base row; the fixed pair then replaces only
        // 6 and 7, and 12 to 15 are not written.
        for (uint32_t n = 0; n < 6; ++n) EXPECT_EQ(Colour(c.slot, n), 0x0100 + n) << n;
        for (uint32_t n = 8; n < 12; ++n) EXPECT_EQ(Colour(c.slot, n), 0x0100 + n) << n;
        for (uint32_t n = 12; n < 16; ++n) EXPECT_EQ(Colour(c.slot, n), 0x7777) << n;
        EXPECT_EQ(Colour((c.slot + 1) & 3, 0), 0x7777) << "other members untouched";
    }
}

TEST_F(MemberStatusLook, ACountdownSkipsTheStatusBytesAndClearsTheLockAtZero) {
    SetB(kFrame, 3);
    // Each call takes 2 off, so the first leaves 2 with the lock still held and the second reaches
    // 0 and releases it.
    SetB(kCountdown, 4);
    SetB(kWipeLock, 1);
    // Without the countdown these bits would give the fixed pair, the grey colour set and a tint.
    Status(0, 0x44, 0, 0x80, 0);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(B(kCountdown), 2);
    EXPECT_EQ(B(kWipeLock), 1);
    // Tint 5 (white) at the countdown's phase 0x48: each field 31 - 27.
    EXPECT_EQ(Colour(0, 1), 0x1084);
    // 0x0106 is the plain base colour 6, so the 0x04 status bit was ignored.
    EXPECT_EQ(Colour(0, 6), 0x0106) << "no status pair";
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(B(kCountdown), 0);
    EXPECT_EQ(B(kWipeLock), 0);
    EXPECT_EQ(Colour(0, 1), 0x0000);  // phase 0x40: darkest
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0) << "no tint while counting down";
}

TEST_F(MemberStatusLook, GreyWinsOverEveryLook) {
    SetB(kFrame, 0);
    // Grey comes from 0x40 in the first byte. The other bits ask for fixed looks 0 and 2, tint 0
    // and the blue set, and all of them must lose.
    Status(1, 0x44, 0x10, 0x80, 0x02);
    BGfxUpdateMemberStatusLook();
    EXPECT_TRUE(Looks(1).empty());
    EXPECT_EQ(GfxGetSheetState(19)->colorSet, 4);
    // Greys have three equal five-bit fields: 0x0842 is 2, 2, 2 and 0x294A is 10, 10, 10. Colour 0
    // keeps its base value, and colours from 12 up are outside the tint.
    EXPECT_EQ(Colour(1, 1), 0x0842);
    EXPECT_EQ(Colour(1, 11), 0x294A);
    EXPECT_EQ(Colour(1, 0), 0x0100);
    EXPECT_EQ(Colour(1, 12), 0x7777);
}

TEST_F(MemberStatusLook, BlueCombinesWithALook) {
    SetB(kFrame, 1);
    // 0x02 in the last byte selects the blue set and 0x80 in the third selects tint 0. Blue shows
    // in colours 2 and 11, while colour 1 carries the tint.
    Status(2, 0, 0, 0x80, 0x02);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(20)->colorSet, 5);
    EXPECT_EQ(Colour(2, 2), 0x7FFF);
    EXPECT_EQ(Colour(2, 11), 0x7D29);
    const std::vector<LookCall> want = {{kByFrame, 0, 64}};
    EXPECT_EQ(Looks(2), want);
}

TEST_F(MemberStatusLook, FirstMatchingLookWins) {
    struct Case {
        uint8_t b0, b1, b2;
        LookCall call;
    };
    // Each row also sets bits of lower priority. 0x06 holds 0x04 and 0x02, and 0x04 wins with pair
    // 0; 0x18 holds 0x10 and 0x08, and 0x10 wins with tint 7; 0x0C then shows 0x08, tint 3, ahead
    // of 0x04, tint 4.
    const Case cases[] = {
        {0x06, 0x10, 0xFF, {kFixed, 0, 0}}, {0x02, 0x10, 0xFF, {kFixed, 1, 0}},  {0x00, 0x10, 0xFF, {kFixed, 2, 0}},
        {0x00, 0x00, 0xC0, {kByFrame, 0, 0}}, {0x00, 0x00, 0x40, {kByFrame, 1, 0}}, {0x00, 0x00, 0x20, {kByFrame, 2, 0}},
        {0x00, 0x00, 0x18, {kByFrame, 7, 0}}, {0x00, 0x00, 0x0C, {kByFrame, 3, 0}}, {0x00, 0x00, 0x04, {kByFrame, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.b0) << " " << int(c.b1) << " " << int(c.b2));
        SetB(kFrame, 3);
        Status(0, c.b0, c.b1, c.b2, 0);
        BGfxUpdateMemberStatusLook();
        EXPECT_EQ(Looks(0), std::vector<LookCall>{c.call});
    }
    // The second, third and fourth bytes hold just the bits that select nothing: 0xEF lacks 0x10,
    // 0x03 lacks the six tint bits and 0xFD lacks 0x02. The frame byte is still 3, so member 0 is
    // served again.
    Status(0, 0x01, 0xEF, 0x03, 0xFD);
    BGfxUpdateMemberStatusLook();
    EXPECT_TRUE(Looks(0).empty()) << "no look";
}

TEST_F(MemberStatusLook, ATintGoesOnceTheStatusIsGone) {
    SetB(kFrame, 3);
    Status(0, 0x40, 0, 0, 0);
    BGfxUpdateMemberStatusLook();
    // The step does not advance the frame byte, so this serves member 0 again: a tint already set
    // must stay while its status lasts.
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 4);
    Status(0, 0, 0, 0, 0);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0);
    // Base colour 1 is back, so the palette row has lost the grey along with the sheet.
    EXPECT_EQ(Colour(0, 1), 0x0101);
}

}  // namespace member_status_look_test
