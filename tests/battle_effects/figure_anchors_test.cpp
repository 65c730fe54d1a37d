// Anchor points of animation slots: every position mode for a party figure and a monster,
// as subject and as target, the raise of party anchors, the clamps of the shifted modes
// and the offsets that follow the subject's side.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "battle_effects/figure_placement_fixture.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace figure_anchors_test {

using namespace figure_placement_fixture;

constexpr uint32_t kSlot = 0x0130;
constexpr uint32_t kMapRow = 0x02006A03;  // + slot offset
constexpr uint32_t kRaiseFlag = 0x0200648D, kScratch = 0x0200EC86;
constexpr uint16_t kFixedX = 0x1234, kFixedY = 0x5678;

struct Point {
    uint16_t x, y;
    bool operator==(const Point&) const = default;
};
void PrintTo(const Point& p, std::ostream* os) { *os << std::hex << "(0x" << p.x << ", 0x" << p.y << ")"; }

class FigureAnchors : public FigurePlacementTest {
protected:
    void SetUp() override {
        FigurePlacementTest::SetUp();
        SetW(0x02007AF5, kFixedX);
        SetW(0x02007AF7, kFixedY);
        SetB(kMapRow + kSlot, 2);  // 16 pixels
    }
    // The anchor of `code` as subject (target = false) or as target, in position mode `mode`;
    // the subject's code is `subject` either way.
    static Point Anchor(uint8_t mode, bool target, uint8_t code, uint8_t subject) {
        Animation(0x4000, mode | 0x1F);  // the low bits are no part of the mode
        SetB(0x02000010, subject);
        SetB(0x02000012, code);
        emu::Put<16>(emu::kA, 0xBEEF);
        emu::Put<16>(emu::kX, kSlot);
        target ? BFxTargetAnchorPosition() : BFxSubjectAnchorPosition();
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
        EXPECT_EQ(emu::Get<16>(emu::kX), kSlot);
        return {W(0x02000014), W(0x02000016)};
    }
};

TEST_F(FigureAnchors, EveryModeOfAPartyFigureWithAndWithoutTheRaise) {
    SetW(kPartyA + 2, 0x50);
    SetW(kPartyB + 2, 0x60);
    SetW(kPartyC + 2, 0x70);
    struct Case {
        uint8_t mode;
        bool target;
        Point at;
        bool raised;  // the raise applies
        uint16_t scratch;
    };
    const Case cases[] = {
        {0x00, false, {0x50, 0x70 + 8 - 16}, true, 1},
        {0x20, false, {0x50, 0x60}, true, 1},
        {0x40, true, {0x50, 0x70 - 8}, true, 1},
        {0x60, true, {0x50, 0x70}, true, 0},
        {0x80, false, {0x50, 0x70}, true, 0},  // the subject gets no offset
        {0x80, true, {0x50 + 24, 0x70}, true, 24},
        {0xC0, true, {0x50 + 24, 0x70}, true, 24},
        {0xA0, false, {0x50, 0x70}, true, 0},  // as mode 0x60
        {0xA0, true, {kFixedX, kFixedY}, false, 1},
        {0xE0, true, {0x50 - 8, 0x60 - 8}, true, 1},
    };
    for (uint8_t raise : {0, 1}) {
        SetB(kRaiseFlag, raise);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " target " << c.target << " raise "
                                            << int{raise});
            Point want = c.at;
            if (raise && c.raised) want.y -= 12;
            EXPECT_EQ(Anchor(c.mode, c.target, 1, 0x01), want);
            EXPECT_EQ(W(0x02000018), raise ? 0xFFF4 : 0);
            EXPECT_EQ(W(kScratch), c.scratch);
        }
    }
}

TEST_F(FigureAnchors, ShiftedPartyAnchorsAreClampedToTheScreen) {
    struct Case {
        uint16_t a;
        uint8_t side;  // of the subject, party member 3
        bool target;
        uint16_t x;
    };
    const Case cases[] = {
        {0xF0, 0, true, 0xFC},    // 0xF0 + 24 clamped
        {0x10, 1, true, 0x0000},  // 0x10 - 24 below the left edge
        {0x30, 1, true, 0x18},
        {0x100, 1, false, 0xFC},  // the subject: clamped, not shifted
        {0xFFF0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        SetW(kPartyA, c.a);      // the target, member 0
        SetW(kPartyA + 6, c.a);  // the subject, member 3
        SetB(kFigureSide + 3, c.side);
        EXPECT_EQ(Anchor(0x80, c.target, 0, 0x03).x, c.x);
        if (c.target) {
            EXPECT_EQ(W(kScratch), c.side ? 0xFFE8 : 24);
        }
    }
}

TEST_F(FigureAnchors, EveryModeOfAMonsterNeverRaised) {
    constexpr uint32_t k2 = 2 * 2;  // monster 2, code 0x86
    SetW(kMonsterA + k2, 0x90);
    SetW(kMonsterB + k2, 0xA0);
    SetW(kMonsterC + k2, 0xB0);
    SetW(kMonsterPosY + k2, 0xC0);
    SetB(0x02008103 + k2, 4);  // 32 pixels wide
    SetB(kRaiseFlag, 1);
    struct Case {
        uint8_t mode;
        Point at;
    };
    const Case cases[] = {
        {0x00, {0x90, 0xB0 + 8 - 16}}, {0x20, {0x90, 0xA0}},      {0x60, {0x90, 0xA0}},
        {0xE0, {0x90, 0xA0}},          {0x40, {0x90, 0xC0}},      {0x80, {0x90 + 16 + 16, 0xB0}},
        {0xC0, {0x90 + 16 + 32, 0xB0}}, {0xA0, {kFixedX, kFixedY}},
    };
    for (const Case& c : cases)
        for (bool target : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << int{c.mode} << " target " << target);
            EXPECT_EQ(Anchor(c.mode, target, 0x86, 0x86), c.at);
            EXPECT_EQ(W(kScratch), 0x86) << "the code stays";
        }
}

TEST_F(FigureAnchors, MonsterOffsetsWrapAndFollowTheSideOfPartyMemberCodeAndThree) {
    SetW(kMonsterA, 0x90);
    SetW(kMonsterC, 0xB0);
    SetB(0x02008103, 0x3C);  // x 4 = 0xF0
    // Subject 0x85 reads party member 1's side; the target is monster 0.
    SetB(kFigureSide + 1, 0);
    EXPECT_EQ(Anchor(0x80, true, 0x84, 0x85).x, 0x90) << "0xF0 + 16 wraps to 0 in 8 bits";
    EXPECT_EQ(Anchor(0xC0, true, 0x84, 0x85).x, 0x90 + 0x110);
    SetB(kFigureSide + 1, 1);
    EXPECT_EQ(Anchor(0xC0, true, 0x84, 0x85).x, static_cast<uint16_t>(0x90 - 0x110));
    SetB(kFigureSide + 2, 1);  // another member's side changes nothing
    SetB(kFigureSide + 1, 0);
    EXPECT_EQ(Anchor(0xC0, true, 0x84, 0x85).x, 0x90 + 0x110);
}

TEST_F(FigureAnchors, AMapRowOfThirtyTwoTilesWrapsToNoShift) {
    SetW(kPartyC, 0x70);
    SetB(kMapRow + kSlot, 0x20);
    EXPECT_EQ(Anchor(0x00, false, 0, 0).y, 0x78);
    SetB(kMapRow + kSlot, 0x21);
    EXPECT_EQ(Anchor(0x00, false, 0, 0).y, 0x70);
}

}  // namespace figure_anchors_test
