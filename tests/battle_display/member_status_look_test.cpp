// The status look of one party member a frame: the member served, the countdown, the tints,
// the looks by priority, and the palette colours the step may touch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"
#include "render/char_sheets.h"

namespace member_status_look_test {

using frame_steps_test::FrameStepsTest;

constexpr uint32_t kFrame = 0x02000098;
constexpr uint32_t kBase = 0x02008181, kPalette = 0x02007F54;
constexpr uint32_t kCountdown = 0x020061A0, kStatus = 0x02002EC1, kWipeLock = 0x02007B3D;

// Each look routine called, with its look and Y, and colour 1 of the member's palette at
// the time (the pulse rewrites it after the tint).
struct LookCall {
    std::string routine;
    uint16_t look, y;
    bool operator==(const LookCall&) const = default;
};
std::vector<LookCall> looks;
template <const char* Name>
void Record() {
    looks.push_back({Name, EmuGetA(), EmuGetY()});
}
constexpr char kFixed[] = "fixed", kByFrame[] = "frame", kByWipe[] = "wipe";

class MemberStatusLook : public FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        looks.clear();
        PendingSetAction("BGfxSetFigureStatusColours", Record<kFixed>);
        PendingSetAction("BGfxTintFigureByFrame", Record<kByFrame>);
        PendingSetAction("BGfxTintFigureByWipe", Record<kByWipe>);
        GfxResetBattleSheets();
        // Base colours 0x0100 + n, the palette all 0x7777.
        for (uint32_t y = 0; y < 128; y += 32) {
            for (uint32_t n = 0; n < 12; ++n) SetW(kBase + y + 2 * n, 0x0100 + n);
            for (uint32_t n = 0; n < 16; ++n) SetW(kPalette + y + 2 * n, 0x7777);
        }
    }
    void TearDown() override {
        GfxResetBattleSheets();
        FrameStepsTest::TearDown();
    }
    static void Status(uint32_t slot, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        SetW(kStatus + 32 * slot, b0 | b1 << 8);
        SetW(kStatus + 2 + 32 * slot, b2 | b3 << 8);
    }
    static uint16_t Colour(uint32_t slot, uint32_t n) { return W(kPalette + 32 * slot + 2 * n); }
};

TEST_F(MemberStatusLook, TheFrameByteChoosesTheMember) {
    struct Case {
        uint8_t frame;
        uint32_t slot;
    };
    for (const Case c : {Case{3, 0}, Case{0xFF, 0}, Case{0, 1}, Case{6, 3}}) {
        SCOPED_TRACE(c.frame);
        SetUp();
        SetB(kFrame, c.frame);
        Status(c.slot, 0x04, 0, 0, 0);
        BGfxUpdateMemberStatusLook();
        const std::vector<LookCall> want = {{kFixed, 0, static_cast<uint16_t>(32 * c.slot)}};
        EXPECT_EQ(looks, want);
        for (uint32_t n = 0; n < 12; ++n) EXPECT_EQ(Colour(c.slot, n), 0x0100 + n) << n;
        for (uint32_t n = 12; n < 16; ++n) EXPECT_EQ(Colour(c.slot, n), 0x7777) << n;
        EXPECT_EQ(Colour((c.slot + 1) & 3, 0), 0x7777) << "other members untouched";
    }
}

TEST_F(MemberStatusLook, ACountdownSkipsTheStatusBytesAndClearsTheLockAtZero) {
    SetB(kFrame, 3);
    SetB(kCountdown, 4);
    SetB(kWipeLock, 1);
    Status(0, 0x44, 0, 0x80, 0);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(B(kCountdown), 2);
    EXPECT_EQ(B(kWipeLock), 1);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(B(kCountdown), 0);
    EXPECT_EQ(B(kWipeLock), 0);
    const std::vector<LookCall> want = {{kByWipe, 5, 0}, {kByWipe, 5, 0}};
    EXPECT_EQ(looks, want);
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0) << "no tint while counting down";
}

TEST_F(MemberStatusLook, GreyWinsOverEveryLook) {
    SetB(kFrame, 0);
    Status(1, 0x44, 0x10, 0x80, 0x02);
    BGfxUpdateMemberStatusLook();
    EXPECT_TRUE(looks.empty());
    EXPECT_EQ(GfxGetSheetState(19)->colorSet, 4);
    EXPECT_EQ(Colour(1, 1), 0x0842);
    EXPECT_EQ(Colour(1, 11), 0x294A);
    EXPECT_EQ(Colour(1, 0), 0x0100);
    EXPECT_EQ(Colour(1, 12), 0x7777);
}

TEST_F(MemberStatusLook, BlueCombinesWithALook) {
    SetB(kFrame, 1);
    Status(2, 0, 0, 0x80, 0x02);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(20)->colorSet, 5);
    EXPECT_EQ(Colour(2, 1), 0x44C6);
    EXPECT_EQ(Colour(2, 11), 0x7D29);
    const std::vector<LookCall> want = {{kByFrame, 0, 64}};
    EXPECT_EQ(looks, want);
}

TEST_F(MemberStatusLook, FirstMatchingLookWins) {
    struct Case {
        uint8_t b0, b1, b2;
        LookCall call;
    };
    const Case cases[] = {
        {0x06, 0x10, 0xFF, {kFixed, 0, 0}}, {0x02, 0x10, 0xFF, {kFixed, 1, 0}},  {0x00, 0x10, 0xFF, {kFixed, 2, 0}},
        {0x00, 0x00, 0xC0, {kByFrame, 0, 0}}, {0x00, 0x00, 0x40, {kByFrame, 1, 0}}, {0x00, 0x00, 0x20, {kByFrame, 2, 0}},
        {0x00, 0x00, 0x18, {kByFrame, 7, 0}}, {0x00, 0x00, 0x0C, {kByFrame, 3, 0}}, {0x00, 0x00, 0x04, {kByFrame, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.b0) << " " << int(c.b1) << " " << int(c.b2));
        looks.clear();
        SetB(kFrame, 3);
        Status(0, c.b0, c.b1, c.b2, 0);
        BGfxUpdateMemberStatusLook();
        ASSERT_EQ(looks.size(), 1u);
        EXPECT_EQ(looks[0], c.call);
    }
    looks.clear();
    Status(0, 0x01, 0xEF, 0x03, 0xFD);
    BGfxUpdateMemberStatusLook();
    EXPECT_TRUE(looks.empty()) << "no look";
}

TEST_F(MemberStatusLook, ATintGoesOnceTheStatusIsGone) {
    SetB(kFrame, 3);
    Status(0, 0x40, 0, 0, 0);
    BGfxUpdateMemberStatusLook();
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 4);
    Status(0, 0, 0, 0, 0);
    BGfxUpdateMemberStatusLook();
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0);
    EXPECT_EQ(Colour(0, 1), 0x0101);
}

}  // namespace member_status_look_test
