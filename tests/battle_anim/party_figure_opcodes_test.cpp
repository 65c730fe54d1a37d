// Figure and party-character opcodes: the figure masks (monster codes outside 0-5 leave the
// mask), the nudge by arrangement (codes above 3 taken as their low two bits) and its way
// back, the status toggle with its graphic refresh, the sprite flags and the priorities.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_anim/figure_opcode_fixture.h"

namespace party_figure_opcodes_test {

using namespace figure_opcode_fixture;

constexpr uint32_t kPartyMask = 0x0200616F, kMonsterMask = 0x02006170;
constexpr uint32_t kArrangement = 0x0200201F;
constexpr uint32_t kNudgeFlag = 0x02002EC5;  // + 32 c
constexpr uint32_t kStatus = 0x02002EBD, kLastShown = 0x02002EC1, kRefreshFigure = 0x02007B4B;
constexpr uint32_t kBgMode = 0x02008943;
constexpr uint32_t kDrawOrder = 0x020079F4;  // figure byte of entry k at + 4 k

class PartyFigure : public FigureOpcodeTest {
protected:
    // Bit 7 marks a monster, whose low bits run from 4 to 9, while party members are plain 0-3.
    // Tests give the two bytes different kinds to show which one an opcode follows.
    static void Figures(uint8_t figure, uint8_t target) {
        SetSlotB(kFigure, figure);
        SetSlotB(kTarget, target);
    }
};

TEST_F(PartyFigure, Opcode51MarksTheSlotsFiguresAndANonZeroOperandClearsBoth) {
    struct Case {
        uint8_t figure, target, party, monster;
    };
    // A party member c sets bit c and a monster sets bit number - 4, so 0x85 gives 0x02. The
    // target is handled after the figure and replaces a mask of the same kind: 0x84 then 0x89
    // leaves 0x20, not 0x21. Codes 0x8A, 0x83 and 0x80 fall outside monsters 0-5, so the 0xEE mark
    // stays.
    for (const Case& c : {Case{1, 0x85, 0x02, 0x02}, Case{0, 2, 0x04, 0xEE}, Case{0x84, 0x89, 0xEE, 0x20},
                          Case{3, 0x8A, 0x08, 0xEE}, Case{0x83, 0x80, 0xEE, 0xEE}}) {
        SetB(kPartyMask, 0xEE);
        SetB(kMonsterMask, 0xEE);
        Figures(c.figure, c.target);
        EXPECT_EQ(Run(0x51, {0x00}), 1u);
        EXPECT_EQ(B(kPartyMask), c.party) << int(c.figure) << " " << int(c.target);
        EXPECT_EQ(B(kMonsterMask), c.monster) << int(c.figure) << " " << int(c.target);
    }
    Run(0x51, {0x01});
    EXPECT_EQ(B(kPartyMask), 0);
    EXPECT_EQ(B(kMonsterMask), 0);
}

// The order of the runs matters: 0x54 sets the flag that reverses the next 0x53, so the step word
// goes from 0x0100 to 0x00FE and back. Member 2's record lies 64 bytes in, at 32 bytes a member.
TEST_F(PartyFigure, Opcode53NudgesByTheArrangementAnd54TurnsItsWay) {
    SetB(kArrangement, 3);
    Figures(0, 2);
    SetW(kStep + 64, 0x0100);
    EXPECT_EQ(Run(0x53), 0u);
    EXPECT_EQ(W(kStep + 64), 0x00FE);
    EXPECT_EQ(B(kByte19 + 64), 4);
    EXPECT_EQ(Run(0x54), 0u);
    EXPECT_EQ(B(kNudgeFlag + 64), 1);
    EXPECT_EQ(B(kByte19 + 64), 0);
    Run(0x53);
    EXPECT_EQ(W(kStep + 64), 0x0100) << "the way back adds +2";
}

TEST_F(PartyFigure, Opcode53TakesTheArrangementAsOneOfFour) {
    struct Case {
        uint8_t arrangement, member;
        int nudge;
    };
    // Arrangement 7 acts as 3 and 0xFD as 1, so a large code still picks one of the four layouts.
    // Arrangement 2 leaves member 0 where it is.
    for (const Case& c : {Case{0, 1, 2}, Case{1, 3, -2}, Case{2, 0, 0}, Case{3, 1, 2}, Case{7, 3, -2}, Case{0xFD, 0, -2}}) {
        SetB(kArrangement, c.arrangement);
        Figures(0, c.member);
        SetW(kStep + 32 * c.member, 0x0010);
        Run(0x53);
        EXPECT_EQ(W(kStep + 32 * c.member), Signed(0x10 + c.nudge)) << int(c.arrangement) << " " << int(c.member);
    }
}

TEST_F(PartyFigure, Opcodes53And54LeaveAMonsterTargetAlone) {
    // Monster 0x84 is the first one, so the record of member 0 is watched for a stray write.
    Figures(0, 0x84);
    SetB(kByte19, 7);
    SetW(kStep, 0x0040);
    Run(0x53);
    Run(0x54);
    EXPECT_EQ(B(kByte19), 7);
    EXPECT_EQ(W(kStep), 0x0040);
    EXPECT_EQ(B(kNudgeFlag), 0);
}

TEST_F(PartyFigure, Opcode60TogglesTheStatusAndRefreshesTheGraphic) {
    Figures(0x02, 0x84);
    const std::vector<uint8_t> status = {0x00, 0x10, 0x80, 0x0F};
    for (uint32_t k = 0; k < 4; ++k) SetB(kStatus + 64 + k, status[k]);
    Fill(kLastShown + 64, 4, 0x55);
    // Each operand is exclusive-ored into its status byte: 0x80 with 0x80 gives 0x00, and 0x0F
    // with 0xFF gives 0xF0. The record is chosen by the slot's figure, 2, and not by its monster
    // target.
    EXPECT_EQ(Run(0x60, {0x01, 0x00, 0x80, 0xFF}), 4u);
    EXPECT_EQ(Bytes(kStatus + 64, 4), (std::vector<uint8_t>{0x01, 0x10, 0x00, 0xF0}));
    EXPECT_EQ(Bytes(kLastShown + 64, 4), (std::vector<uint8_t>{0x01, 0x10, 0x00, 0xF0})) << "sheet updated";
    EXPECT_EQ(B(kRefreshFigure), 3) << "figure 2 refreshed, the turn moved on";
}

TEST_F(PartyFigure, Opcode60WithZeroMasksStillRefreshes) {
    Figures(0x01, 0x01);
    SetB(kStatus + 32, 0x21);
    // The 0x55 marks differ from the real status, so their replacement proves that the refresh ran
    // although no status bit changed.
    Fill(kLastShown + 32, 4, 0x55);
    Run(0x60, {0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(B(kStatus + 32), 0x21);
    EXPECT_EQ(Bytes(kLastShown + 32, 4), (std::vector<uint8_t>{0x21, 0, 0, 0}));
    EXPECT_EQ(B(kRefreshFigure), 2);
}

TEST_F(PartyFigure, Opcode60ForAMonsterOnlyStepsOverItsMasks) {
    Figures(0x85, 0x00);
    SetB(kRefreshFigure, 0x40);
    Fill(kStatus, 128, 0x33);
    // All four mask bytes must still be consumed, or the script would go on reading in the middle
    // of the operands. The 128 bytes checked cover the four party records, including member 0, who
    // is the target here.
    EXPECT_EQ(Run(0x60, {0xFF, 0xFF, 0xFF, 0xFF}), 4u);
    EXPECT_EQ(Bytes(kStatus, 128), std::vector<uint8_t>(128, 0x33));
    EXPECT_EQ(B(kRefreshFigure), 0x40);
}

TEST_F(PartyFigure, Opcode64ClearsTheSpriteFlagsAndTheLayerBit) {
    SetSlotB(kSpriteFlags, 0x31);
    SetB(kBgMode, 0xFF);
    EXPECT_EQ(Run(0x64), 0u);
    EXPECT_EQ(SlotB(kSpriteFlags), 0);
    // Only bit 4 of the mode byte is cleared, whereas the sprite flags are zeroed as a whole.
    EXPECT_EQ(B(kBgMode), 0xEF);
}

TEST_F(PartyFigure, Opcode69LowersTheSlotsFigureAndThoseDrawnAfterIt) {
    // What counts is the place in this list, not the figure number. The slot's figure 5 stands
    // fourth, so 4, 2 and 0 ahead of it get 0x30, while 5 and those after it get 0x20. Monster
    // attributes lie two bytes apart from number 4 on, so figure 9 is at + 10, and their bit 0
    // stays set.
    const uint8_t order[10] = {4, 2, 0, 5, 1, 3, 6, 7, 8, 9};  // figure numbers, monsters 4-9
    for (uint32_t k = 0; k < 10; ++k) SetB(kDrawOrder + 4 * k, order[k]);
    Figures(0x85, 0);
    EXPECT_EQ(Run(0x69), 0u);
    EXPECT_EQ(B(kMonsterAttr), 0x31) << "drawn before: raised";
    EXPECT_EQ(B(kPriority + 64), 0x30);
    EXPECT_EQ(B(kPriority), 0x30);
    EXPECT_EQ(B(kMonsterAttr + 2), 0x21) << "the slot's figure";
    EXPECT_EQ(B(kPriority + 32), 0x20);
    EXPECT_EQ(B(kPriority + 96), 0x20);
    EXPECT_EQ(B(kMonsterAttr + 10), 0x21);
}

}  // namespace party_figure_opcodes_test
