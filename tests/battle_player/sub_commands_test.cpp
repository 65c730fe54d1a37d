// The animation sub-commands behind 0xC7: which one a sub-command byte runs, the actor
// figure's facing, position and pose, the slot's points, the sprite sheet and party bits,
// the colour-cycle phase and the background shake; monster actors leave the figures alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/anim_frame_log.h"
#include "battle_player/colour_effects_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_animation_player.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"
#include "wram/sound.h"

namespace sub_commands_test {

using colour_effects_fixture::kSlot;

// Plays single 0xC7 sub-commands on one slot and compares the figure records, slot points, colours
// and flags they touch. Run returns how many bytes after 0xC7 were consumed, the sub-command byte
// included, so 1 means no operands. Helpers plant the slot's actor and a figure record and read
// them back as lists. Party records lie 32 bytes apart, which makes offsets 32, 64 and 96 members
// 1, 2 and 3. Several tests chain runs, each building on the state the one before left. The last
// test instead plays a whole script and searches the logged frames.
constexpr uint32_t kFigure1 = 32;  // party figure 1's record offset

class SubCommands : public colour_effects_fixture::ColourEffectsTest {
protected:
    static void SetActor(uint32_t actor) { SetB(wram::kAnimSlotActor + kSlot, actor); }
    // Figure record F's base point and its four offsets.
    static void SetFigure(uint32_t f, uint16_t x, uint16_t y, uint16_t dx1, uint16_t dy1, uint16_t dx2, uint16_t dy2) {
        SetW(wram::kPartyFigureRecord + f, x);
        SetW(wram::kPartyFigureGroundY + f, y);
        SetW(wram::kPartyFigureOffsetX + f, dx1);
        SetW(wram::kPartyFigureOffsetY + f, dy1);
        SetW(wram::kPartyFigureSecondX + f, dx2);
        SetW(wram::kPartyFigureHeight + f, dy2);
    }
    // The six words come back in SetFigure's argument order: base x and y, then the two pairs of
    // offsets.
    static std::vector<uint16_t> Figure(uint32_t f) {
        return {W(wram::kPartyFigureRecord + f), W(wram::kPartyFigureGroundY + f), W(wram::kPartyFigureOffsetX + f),
                W(wram::kPartyFigureOffsetY + f), W(wram::kPartyFigureSecondX + f), W(wram::kPartyFigureHeight + f)};
    }
    static std::vector<uint16_t> ToPoint() { return {W(wram::kAnimSlotToX + kSlot), W(wram::kAnimSlotToY + kSlot)}; }
    static std::vector<uint16_t> FromPoint() { return {W(wram::kAnimSlotFromX + kSlot), W(wram::kAnimSlotFromY + kSlot)}; }
};

// Only bits 0-6 of the sub-command byte count; 0x12-0x7F act as 0x11.
TEST_F(SubCommands, TheSubCommandByteSelectsByItsLowSevenBits) {
    SetActor(1);
    // Folding adds both offset pairs to the base and clears them: x is 100 + 3 - 2 = 101, with
    // 0xFFFE as -2, and y is 50 + 4 + 6 = 60. The slot's from-point receives the same sum.
    SetFigure(kFigure1, 100, 50, 3, 4, 0xFFFE, 6);
    EXPECT_EQ(Run({0xC7, 0x81}), 1u);
    EXPECT_EQ(Figure(kFigure1), (std::vector<uint16_t>{101, 60, 0, 0, 0, 0})) << "0x81 folds the offsets as 0x01";
    EXPECT_EQ(FromPoint(), (std::vector<uint16_t>{101, 60}));
    for (uint8_t sub : {0x11, 0x12, 0x7F}) {
        // Bit 6 is set beforehand to show that the sub-command ORs in bit 0 and keeps the rest.
        wram::kBattleFlagsF4B.Set(0x40);
        EXPECT_EQ(Run({0xC7, sub}), 1u);
        EXPECT_EQ(wram::kBattleFlagsF4B.Get(), 0x41u) << int(sub);
    }
}

TEST_F(SubCommands, FacingTogglesTheFigureFlipOnlyOnAChange) {
    SetActor(1);
    SetB(wram::btl::kPartyNumberFlip + 1, 1);  // already mirrored
    // The figure's flip is bit 6, toggled and not assigned, so it stays right only if the stored
    // facing changes along with it. 0x20 is another bit that has to survive.
    SetB(wram::kMemberShadowFlip.address + kFigure1, 0x20);
    EXPECT_EQ(Run({0xC7, 0x00, 0x01}), 2u);
    EXPECT_EQ(B(wram::kMemberShadowFlip.address + kFigure1), 0x20u);
    // The slot's own flip is written on a change of facing only: the request matches the stored
    // facing, so it stays 0 even though the member is mirrored.
    EXPECT_EQ(B(wram::kAnimSlotFlip + kSlot), 0u) << "nothing changes";

    Run({0xC7, 0x00, 0x00});
    EXPECT_EQ(B(wram::btl::kPartyNumberFlip + 1), 0u);
    EXPECT_EQ(B(wram::kMemberShadowFlip.address + kFigure1), 0x60u);
    EXPECT_EQ(B(wram::kAnimSlotFlip + kSlot), 0u);

    // Operand 0x05 is stored as 1, so the 0x01 that follows counts as no change; stored as 5 it
    // would toggle a second time.
    Run({0xC7, 0x00, 0x05});
    Run({0xC7, 0x00, 0x01});
    EXPECT_EQ(B(wram::btl::kPartyNumberFlip + 1), 1u);
    EXPECT_EQ(B(wram::kMemberShadowFlip.address + kFigure1), 0x20u) << "two in a row toggle once";
    EXPECT_EQ(B(wram::kAnimSlotFlip + kSlot), 1u);
}

TEST_F(SubCommands, SavePlaceAndRestoreTheActorFigure) {
    SetActor(1);
    SetFigure(kFigure1, 100, 50, 3, 4, 5, 6);
    Run({0xC7, 0x02});
    // The save area holds four bytes per member, so member 1 starts at 4. The bare base point is
    // saved, without the offsets.
    EXPECT_EQ(W(wram::kAnimFigureSave + 4), 100u);
    EXPECT_EQ(W(wram::kAnimFigureSave + 6), 50u);
    EXPECT_EQ(Run({0xC7, 0x06, 0xF0, 0x20}), 3u);
    EXPECT_EQ(Figure(kFigure1), (std::vector<uint16_t>{0xF0, 0x20, 0, 0, 0, 0})) << "unsigned bytes, offsets cleared";
    // The to-point comes from the saved place, not from 0xF0, 0x20 where the figure now stands.
    Run({0xC7, 0x04});
    EXPECT_EQ(ToPoint(), (std::vector<uint16_t>{100, 50}));
    SetFigure(kFigure1, 1, 2, 3, 4, 5, 6);
    Run({0xC7, 0x03});
    // A restore brings back the base and zeroes the offsets, since those were not part of the
    // save.
    EXPECT_EQ(Figure(kFigure1), (std::vector<uint16_t>{100, 50, 0, 0, 0, 0}));
}

// A monster actor has no figure record here: the figure sub-commands only consume operands.
TEST_F(SubCommands, AMonsterActorLeavesTheFiguresAlone) {
    SetActor(0x85);
    SetFigure(kFigure1, 1, 2, 3, 4, 5, 6);  // where (0x85 x 32) mod 256 would lead
    const std::vector<uint8_t> before = Bytes(0x02006000, 0x300);
    // Operands are consumed even when nothing is done; otherwise the script would go on in the
    // middle of this command.
    EXPECT_EQ(Run({0xC7, 0x00, 0x01}), 2u);
    for (uint8_t sub : {0x01, 0x02, 0x03, 0x04, 0x07, 0x09}) EXPECT_EQ(Run({0xC7, sub}), 1u) << int(sub);
    EXPECT_EQ(Run({0xC7, 0x06, 0x10, 0x20}), 3u);
    EXPECT_EQ(Bytes(0x02006000, 0x300), before);
    // Index 5 is 0x85 without its top bit, the entry a monster would hit if it were taken for a
    // party number.
    EXPECT_EQ(B(wram::btl::kPartyNumberFlip + 5), 0u);
}

TEST_F(SubCommands, ToPartyMemberUsesMemberZeroForAnUnknownIdentifier) {
    SetB(wram::kMemberCharacter.address + 64, 0x07);
    // The to-point includes both offset pairs: 10 + 1 + 3 = 14 and 20 + 2 + 4 = 26. Identifier
    // 0x09 matches no member, so member 0's 30 and 40 + 1 are used.
    SetFigure(64, 10, 20, 1, 2, 3, 4);
    SetFigure(0, 30, 40, 0, 0, 0, 1);
    EXPECT_EQ(Run({0xC7, 0x05, 0x07}), 2u);
    EXPECT_EQ(ToPoint(), (std::vector<uint16_t>{14, 26}));
    Run({0xC7, 0x05, 0x09});
    EXPECT_EQ(ToPoint(), (std::vector<uint16_t>{30, 41}));
}

TEST_F(SubCommands, FacingTheMotionTakesThePoseOfItsOctant) {
    // The heading from the slot's from-point to its to-point picks the octant: straight
    // down is 0x40 (octant 2), straight left 0x80 (octant 4), straight right 0 (octant 0).
    struct Case {
        uint16_t toX, toY;
        uint8_t mirrored, pose, pose2;
    };
    SetActor(1);
    SetW(wram::kAnimSlotFromX + kSlot, 100);
    SetW(wram::kAnimSlotFromY + kSlot, 100);
    // Mirroring swaps the sideways poses: left on a mirrored slot gives 3 instead of 4, and right
    // on a mirrored slot gives the 4 of left on a plain one. Down looks the same either way.
    // Sub-command 0x09 picks the pose 0x16 above that of 0x07, such as 0x18 for 0x02.
    for (const Case c : {Case{100, 150, 0, 0x02, 0x18}, Case{100, 150, 1, 0x02, 0x18}, Case{50, 100, 0, 0x04, 0x1A},
                         Case{50, 100, 1, 0x03, 0x19}, Case{150, 100, 1, 0x04, 0x1A}}) {
        SCOPED_TRACE(::testing::Message() << "to " << c.toX << "," << c.toY << " mirrored " << int(c.mirrored));
        SetW(wram::kAnimSlotToX + kSlot, c.toX);
        SetW(wram::kAnimSlotToY + kSlot, c.toY);
        SetB(wram::kAnimSlotFlip + kSlot, c.mirrored);
        Run({0xC7, 0x07});
        EXPECT_EQ(B(wram::kPartyFigureRowB + kFigure1), c.pose);
        Run({0xC7, 0x09});
        EXPECT_EQ(B(wram::kPartyFigureRowB + kFigure1), c.pose2);
    }
}

TEST_F(SubCommands, ShiftingTheToPointNegatesDxOnAMirroredSlot) {
    SetW(wram::kAnimSlotToX + kSlot, 100);
    SetW(wram::kAnimSlotToY + kSlot, 100);
    // Both operands are signed: 0xF0 is -16 and 0xFE is -2, so 100, 100 moves to 84, 98.
    EXPECT_EQ(Run({0xC7, 0x08, 0xF0, 0xFE}), 3u);
    EXPECT_EQ(ToPoint(), (std::vector<uint16_t>{84, 98}));
    SetB(wram::kAnimSlotFlip + kSlot, 1);
    Run({0xC7, 0x08, 0xF0, 0x03});
    // This continues from 84, 98: dx turns into +16 and gives 100, while dy is not negated and
    // gives 101.
    EXPECT_EQ(ToPoint(), (std::vector<uint16_t>{100, 101}));
}

TEST_F(SubCommands, SoundCommandIsHandedOverAndTheRequestHoldDropped) {
    wram::kBattleSoundRequestHold.Set(3);
    // The three sound bytes are consumed along with the sub-command byte; the second and third end
    // up in the sound arguments.
    EXPECT_EQ(Run({0xC7, 0x0B, 0x00, 0x12, 0x34}), 4u);
    EXPECT_EQ(wram::kBattleSoundRequestHold.Get(), 0u);
    EXPECT_EQ(wram::kSoundArgument1.Get(), 0x12u);
    EXPECT_EQ(wram::kSoundArgument2.Get(), 0x34u);
}

TEST_F(SubCommands, SpriteSheetOfAPartyMember) {
    SetB(wram::kMemberCharacter.address + 96, 0x0A);
    SetB(wram::kFigureModeByte + 96, 5);  // its wipe runs: the refresh only moves on
    // An unknown identifier changes nothing here, unlike sub-command 0x05, which falls back to
    // member 0.
    EXPECT_EQ(Run({0xC7, 0x0C, 0x0B, 0x33}), 3u);
    EXPECT_EQ(B(wram::kPartySlotRecord.address + 96), 0u) << "no member has identifier 0x0B";
    EXPECT_EQ(wram::kSheetUpdateMember.Get(), 0u);
    EXPECT_EQ(Run({0xC7, 0x0C, 0x0A, 0x33}), 3u);
    EXPECT_EQ(B(wram::kPartySlotRecord.address + 96), 0x33u);
    EXPECT_EQ(wram::kSheetUpdateMember.Get(), 4u) << "member 3 refreshed, the counter moved on";
}

TEST_F(SubCommands, ColourCyclePhaseWithAndWithoutAPalettedPicture) {
    // A row holds colours 0-6 of one phase; colours 7-15 are in the table after it.
    constexpr uint16_t kPhases[5][7] = {{0x2529, 0x0843, 0x7FFE, 0x7F32, 0x5A2A, 0x4544, 0x30A2},
                                        {0x2D6B, 0x0843, 0x5A2A, 0x7FFE, 0x7F32, 0x5A2A, 0x4544},
                                        {0x2D6B, 0x0843, 0x4544, 0x5A2A, 0x7FFE, 0x7F32, 0x5A2A},
                                        {0x2D6B, 0x0843, 0x5A2A, 0x4544, 0x5A2A, 0x7FFE, 0x7F32},
                                        {0x2D6B, 0x0843, 0x6EF1, 0x5A2A, 0x4544, 0x5A2A, 0x7FFE}};
    constexpr uint16_t kSameInEveryPhase[9] = {0x56F2, 0x2A0A, 0x1121, 0x19D9, 0x10D2, 0x0C8A, 0x0EBD, 0x09F1, 0x050A};
    for (uint8_t phase = 0; phase < 5; ++phase) {
        Run({0xC7, 0x0D, phase});
        for (uint32_t c = 0; c < 16; ++c) {
            EXPECT_EQ(W(wram::kBtlSpriteColours + 2 * c), c < 7 ? kPhases[phase][c] : kSameInEveryPhase[c - 7])
                << int(phase) << " " << c;
        }
    }
    // The low three bits of the operand choose the phase, so 9 is 1. Colour 0 tells it apart from
    // phase 0, which has 0x2529 there.
    Run({0xC7, 0x0D, 0x09});
    EXPECT_EQ(W(wram::kBtlSpriteColours + 4), 0x5A2Au) << "phase 9 acts as 1";
    EXPECT_EQ(W(wram::kBtlSpriteColours + 6), 0x7FFEu);
    EXPECT_EQ(W(wram::kBtlSpriteColours), 0x2D6Bu);

    // Colour 1 and colours 7-15 are the same in every phase.
    const std::vector<uint8_t> fixed = Bytes(wram::kBtlSpriteColours + 14, 18);
    // These are the words of kSameInEveryPhase with the low byte first, 0x56F2 as F2 56: nine
    // colours from byte 14 on, 18 bytes in all.
    EXPECT_EQ(fixed, (std::vector<uint8_t>{0xF2, 0x56, 0x0A, 0x2A, 0x21, 0x11, 0xD9, 0x19, 0xD2, 0x10, 0x8A, 0x0C,
                                           0xBD, 0x0E, 0xF1, 0x09, 0x0A, 0x05}));
    for (uint8_t phase = 0; phase < 5; ++phase) {
        // The palette is overwritten first so that a colour the phase fails to write shows up as
        // 0xEEEE instead of passing on an earlier run's value.
        for (uint32_t i = 0; i < 32; ++i) SetB(wram::kBtlSpriteColours + i, 0xEE);
        Run({0xC7, 0x0D, phase});
        EXPECT_EQ(W(wram::kBtlSpriteColours + 2), 0x0843u) << int(phase);
        EXPECT_EQ(Bytes(wram::kBtlSpriteColours + 14, 18), fixed) << int(phase);
    }

    // From here the picture has a palette of its own, four bytes an entry, and the phase has to
    // reach it as well as the sprite colours.
    GivePictureAPalette();
    EXPECT_EQ(Run({0xC7, 0x0D, 0x02}), 2u);
    EXPECT_EQ(W(wram::kBtlSpriteColours + 4), 0x4544u);
    EXPECT_EQ(std::vector<uint8_t>(PictureColour(243), PictureColour(243) + 4), (std::vector<uint8_t>{0x2E, 0x80, 0xA9, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(PictureColour(255), PictureColour(255) + 4), (std::vector<uint8_t>{0xFF, 0x00, 0xFF, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(PictureColour(233), PictureColour(233) + 4), (std::vector<uint8_t>{0x53, 0x41, 0x41, 0xFF}));
    EXPECT_EQ(PictureColour(0)[3], 0xFF);

    // Phases 5-7 have no colours: nothing changes.
    const std::vector<uint8_t> colours = Bytes(wram::kBtlSpriteColours, 32);
    // All 256 entries of four bytes are copied, so a stray write anywhere in the picture's palette
    // would be seen.
    const std::vector<uint8_t> picture(PictureColour(0), PictureColour(0) + 1024);
    EXPECT_EQ(Run({0xC7, 0x0D, 0x05}), 2u);
    EXPECT_EQ(Bytes(wram::kBtlSpriteColours, 32), colours);
    EXPECT_EQ(std::vector<uint8_t>(PictureColour(0), PictureColour(0) + 1024), picture);
}

TEST_F(SubCommands, ShakeOffClearsTheBackgroundWords) {
    wram::kBtlBackScrollX.Set(7);
    wram::kBtlBackScrollY.Set(8);
    // Switching the shake on stores the operand and sets flag bit 0 but keeps the scroll words;
    // they are zeroed when operand 0 switches it off.
    EXPECT_EQ(Run({0xC7, 0x0E, 0x02}), 2u);
    EXPECT_EQ(wram::kBattleBgShake.Get(), 2u);
    EXPECT_EQ(GfxGetBattleBgManager()->flags & 1, 1);
    EXPECT_EQ(wram::kBtlBackScrollX.Get(), 7u);
    Run({0xC7, 0x0E, 0x00});
    EXPECT_EQ(wram::kBattleBgShake.Get(), 0u);
    EXPECT_EQ(GfxGetBattleBgManager()->flags & 1, 0);
    EXPECT_EQ(wram::kBtlBackScrollX.Get(), 0u);
    EXPECT_EQ(wram::kBtlBackScrollY.Get(), 0u);
}

TEST_F(SubCommands, DisplayBitsAndThePartyBitOfAnIdentifier) {
    wram::kBattleFlagsF52.Set(0x81);
    EXPECT_EQ(Run({0xC7, 0x0F}), 1u);
    // Bit 0 is cleared and bit 7 kept.
    EXPECT_EQ(wram::kBattleFlagsF52.Get(), 0x80u);
    SetB(wram::kMemberCharacter.address + 64, 0x21);
    wram::kListableSlots.Set(0x01);
    EXPECT_EQ(Run({0xC7, 0x10, 0x21}), 2u);
    // The identifier belongs to member 2, so bit 2 is ORed in: 0x01 becomes 0x05.
    EXPECT_EQ(wram::kListableSlots.Get(), 0x05u);
}

// The background change runs its own 31 battle frames inside the slot's step; the slot goes
// on with its next byte in the same step.
class SubCommandsPlayed : public anim_frame_log::AnimPlayerTest {};

TEST_F(SubCommandsPlayed, TheBackgroundChangePassesItsFramesInsideTheStep) {
    // Operand 0x03 belongs to sub-command 0x0A; 0x04 is the frame shown next and 0xFF ends the
    // script.
    Plant(0x1000, {0xC7, 0x0A, 0x03, 0x04, 0xFF});
    StartSlot(2, 0x1000);
    BAnimPlay();
    EXPECT_EQ(wram::kBattleLand.Get(), 3u);
    // Finds the first logged frame in which slot 2 is shown; its index is the number of frames
    // that passed before.
    size_t first = 0;
    while (first < log.size() && Spr(log[first], wram::kAnimSprShown, 2) == 0) ++first;
    // Has to stop the test here, because log[first] below would read past the end if the slot
    // never appeared.
    ASSERT_LT(first, log.size());
    EXPECT_GE(first, 31u) << "the change's frames pass before the step ends";
    EXPECT_EQ(Spr(log[first], wram::kAnimSprFrame, 2), 4u) << "the frame after the change ends the same step";
}

}  // namespace sub_commands_test
