// The display switches: picture channels hidden, held and anchored, the mosaic, figure
// attributes, pose and facing, the figure order hold, after-images, the shake, the figure
// tables and the sound request.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/switch_command_driver.h"
#include "game/battle_display/battle_animation_player.h"
#include "machine/cpu_ops.h"
#include "machine/wram.h"
#include "render/battle_bg.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace display_setting_commands_test {

using namespace switch_command_driver;

// Runs single player commands, with bytes from 0xBD to 0xD6, on slot kSlot and checks the memory
// they write. Where a command may have to leave bytes alone, a test first puts a marker value
// there, then sets the slot fields the command reads, passes the bytes to Run() and compares.
// Left() is expected to equal the number of operand bytes, and X() must still be kSlot afterwards.
// The background shake is held by the renderer's manager, so TearDown() switches it off before the
// base class tears down; otherwise it could carry over into the next test.
class DisplaySettingCommands : public SwitchCommandTest {
protected:
    void TearDown() override {
        GfxSetBattleBgShake(0);
        SwitchCommandTest::TearDown();
    }
    // Bit 0 of the manager's flags is the state that GfxSetBattleBgShake() switches.
    static bool Shaking() { return (GfxGetBattleBgManager()->flags & 1) != 0; }
};

// Bit 7 selects layer 1 and bit 6 layer 2. A selected layer takes bit 5 (0x20) or bit 4 (0x10) of
// the operand as its new value, and an unselected one keeps 0x55. So 0xE0 gives 0x20 and 0x00,
// 0xD0 gives 0x00 and 0x10, and 0x30 selects neither layer, so its two value bits have no effect.
TEST_F(DisplaySettingCommands, PictureChannelsAreHiddenByTheirOwnBits) {
    struct Case { uint8_t b, hidden1, hidden2; };
    for (const Case& c : {Case{0xE0, 0x20, 0x00}, {0x80, 0x00, 0x55}, {0x40, 0x55, 0x00}, {0xD0, 0x00, 0x10},
                          {0x30, 0x55, 0x55}}) {
        wram::kEffectLayer1Suppress.Set(0x55);
        wram::kEffectLayer2Suppress.Set(0x55);
        Run({0xBD, c.b});
        EXPECT_EQ(wram::kEffectLayer1Suppress.Get(), c.hidden1) << int(c.b);
        EXPECT_EQ(wram::kEffectLayer2Suppress.Get(), c.hidden2) << int(c.b);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(DisplaySettingCommands, MosaicByteIsTheOperand) {
    Run({0xBE, 0x4F});
    EXPECT_EQ(wram::kBtlShadowMosaic.Get(), 0x4F);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

// Bits 7, 6 and 5 each take one hold from 1 to 0, and a clear bit leaves its hold as it was. 0x1F
// has none of the three, so the low five bits must change nothing.
TEST_F(DisplaySettingCommands, HoldsAreOnlyReleased) {
    struct Case { uint8_t b, hold1, hold2, normal; };
    for (const Case& c : {Case{0xE0, 0, 0, 0}, {0x80, 0, 1, 1}, {0x40, 1, 0, 1}, {0x20, 1, 1, 0}, {0x1F, 1, 1, 1}}) {
        wram::kFigureEffectCounter.Set(1);
        wram::kLayer2SlotsHeld.Set(1);
        wram::btl::kAnimHoldNormalSlots.Set(1);
        Run({0xC2, c.b});
        EXPECT_EQ(wram::kFigureEffectCounter.Get(), c.hold1) << int(c.b);
        EXPECT_EQ(wram::kLayer2SlotsHeld.Get(), c.hold2) << int(c.b);
        EXPECT_EQ(wram::btl::kAnimHoldNormalSlots.Get(), c.normal) << int(c.b);
        EXPECT_EQ(X(), kSlot);
    }
    // A hold that is already 0 stays 0 even with all bits set: the command neither sets it nor
    // counts it below zero.
    wram::kFigureEffectCounter.Set(0);
    Run({0xC2, 0xFF});
    EXPECT_EQ(wram::kFigureEffectCounter.Get(), 0u);
}

// The drawn position goes in as both position and anchor: the layer's scroll is 0.
TEST_F(DisplaySettingCommands, ChannelAnchorsTakeTheDrawnPosition) {
    // The sums are 16-bit: 0x0100 + 0xFFF0 wraps to 0x00F0, so the offset acts as -16, and 0x0050
    // + 0x0003 gives 0x0053.
    SetSlotWord(wram::kAnimSlotX, 0x0100);
    SetSlotWord(wram::kAnimSlotOffsetX, 0xFFF0);
    SetSlotWord(wram::kAnimSlotY, 0x0050);
    SetSlotWord(wram::kAnimSlotOffsetY, 0x0003);
    for (uint8_t b : {uint8_t{0x80}, uint8_t{0x40}, uint8_t{0xC0}}) {
        // Four bytes from each X word also cover the Y word, which must read 0x7777 when its
        // channel is not chosen.
        for (uint32_t a : {wram::kEffectLayer1ReferenceX.address, wram::kEffectLayer2ReferenceX.address}) Fill(a, 4, 0x77);
        wram::kTargetShiftX.Set(0x7777);
        wram::kTargetShiftY.Set(0x7777);
        wram::kEffectLayer2ScreenX.Set(0x7777);
        wram::kEffectLayer2ScreenY.Set(0x7777);
        Run({0xC4, b});
        // Bit 7 writes layer 1's reference point and the target shift, bit 6 writes layer 2's
        // reference point and screen position. 0xC0 must write both pairs in one run.
        const bool one = (b & 0x80) != 0, two = (b & 0x40) != 0;
        EXPECT_EQ(wram::kEffectLayer1ReferenceX.Get(), one ? 0x00F0u : 0x7777u) << int(b);
        EXPECT_EQ(wram::kTargetShiftX.Get(), one ? 0x00F0u : 0x7777u);
        EXPECT_EQ(wram::kEffectLayer1ReferenceY.Get(), one ? 0x0053u : 0x7777u);
        EXPECT_EQ(wram::kTargetShiftY.Get(), one ? 0x0053u : 0x7777u);
        EXPECT_EQ(wram::kEffectLayer2ReferenceX.Get(), two ? 0x00F0u : 0x7777u);
        EXPECT_EQ(wram::kEffectLayer2ScreenX.Get(), two ? 0x00F0u : 0x7777u);
        EXPECT_EQ(wram::kEffectLayer2ReferenceY.Get(), two ? 0x0053u : 0x7777u);
        EXPECT_EQ(wram::kEffectLayer2ScreenY.Get(), two ? 0x0053u : 0x7777u);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
        EXPECT_EQ(X(), kSlot);
    }
}

// The pose and the work byte of the actor's figure record (offset (actor x 32) AND 0xFF).
TEST_F(DisplaySettingCommands, PoseAndWorkByteOfTheActorsFigure) {
    struct Case { uint8_t actor; uint32_t offset; };
    // Actor 9 gives 9 x 32 = 0x120, whose low byte 0x20 is the offset of record 1, so a large
    // actor number wraps instead of reaching far past the records.
    for (const Case& c : {Case{kMember2, 0x40}, {0x09, 0x20}}) {
        SetSlot(wram::kAnimSlotActor, c.actor);
        Run({0xC8, 0x0C});
        EXPECT_EQ(B(wram::kPartyFigureRowB + c.offset), 0x0C) << int(c.actor);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
        Run({0xCA, 0x0D});
        EXPECT_EQ(B(wram::kPartyFigureFullSpeed + c.offset), 0x0D) << int(c.actor);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

// Operand 0 plays the current effect's sound; the second parameter is the to-point's x.
TEST_F(DisplaySettingCommands, SoundRequestWithTheToPointAsParameter) {
    struct Case { uint8_t b, sound; };
    for (const Case& c : {Case{0x00, 0x2A}, {0x11, 0x11}}) {
        wram::kEffectRowByte9Copy.Set(0x2A);
        SetSlotWord(wram::kAnimSlotToX, 0x01C3);
        const uint8_t count = wram::kBattleSoundRequestCount.Get();
        Run({0xC9, c.b});
        // The to-point's x is a word but the request holds one byte of it, so 0x01C3 arrives as
        // 0xC3.
        EXPECT_EQ(Bytes(wram::kBattleSoundRequest, 3), (std::vector<uint8_t>{24, c.sound, 0xC3})) << int(c.b);
        EXPECT_EQ(wram::kBattleSoundRequestCount.Get(), count + 1);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

// Bit 7 of the operand switches the trail on and the low bits become the hold bits, so 0x83 gives
// 0x80 and 3. The trail also records which party member it follows.
TEST_F(DisplaySettingCommands, AfterimagesOfAPartyActor) {
    SetSlot(wram::kAnimSlotActor, kMember2);
    Fill(wram::kTrailHistory, 64, 0x99);
    Run({0xCB, 0x83});
    EXPECT_EQ(wram::kTrailSlot.Get(), kMember2);
    EXPECT_EQ(wram::kTrailOn.Get(), 0x80);
    EXPECT_EQ(wram::kTrailHoldBits.Get(), 3);
    EXPECT_EQ(Bytes(wram::kTrailHistory, 64), std::vector<uint8_t>(64, 0x99)) << "on keeps the history";
    EXPECT_EQ(X(), kSlot);

    SetB(wram::kTrailHistory + 64, 0x99);  // the byte after the history
    // Switching off also clears the history. It still holds 0x99 from the fill above because
    // switching on kept it, so the order of the two runs matters.
    Run({0xCB, 0x00});
    EXPECT_EQ(wram::kTrailOn.Get(), 0);
    EXPECT_EQ(wram::kTrailHoldBits.Get(), 0);
    EXPECT_EQ(Bytes(wram::kTrailHistory, 64), std::vector<uint8_t>(64, 0));
    EXPECT_EQ(B(wram::kTrailHistory + 64), 0x99);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

// An actor outside the party must leave the trail as it is. Operand 0x00 is the stricter choice
// here, since for a party member it would clear the history.
TEST_F(DisplaySettingCommands, AfterimagesNothingForAMonsterActor) {
    for (uint8_t actor : {kMonster0, kNobody}) {
        SetSlot(wram::kAnimSlotActor, actor);
        // The fill and the check treat the trail as one block, so they cover the history only
        // while its 64 bytes directly follow the three that start at kTrailSlot.
        Fill(wram::kTrailSlot.address, 3 + 64, 0x99);
        Run({0xCB, 0x00});
        EXPECT_EQ(Bytes(wram::kTrailSlot.address, 3 + 64), std::vector<uint8_t>(3 + 64, 0x99)) << int(actor);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(DisplaySettingCommands, ClearingTheHistoryLeavesItsRegisters) {
    Fill(wram::kTrailHistory, 64, 0x99);
    // X and A start with values that differ from the expected results of a write, so the checks
    // can tell a kept register from a changed one. X must survive, since the commands are expected
    // to end with the slot still in it; A ends at 0 and Y at 0x40, the number of bytes cleared.
    emu::Put<16>(emu::kX, 0x0123);
    emu::Put<16>(emu::kA, 0x4567);
    BAnimClearAfterimageHistory();
    EXPECT_EQ(Bytes(wram::kTrailHistory, 64), std::vector<uint8_t>(64, 0));
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x40u);
    EXPECT_EQ(X(), 0x0123u);
}

TEST_F(DisplaySettingCommands, AttributesOfEveryFigure) {
    // The four party records, 32 bytes apart, take the operand itself, while the six monster
    // entries, two bytes apart, take 0x31 for 0x30, that is, with bit 0 set as well.
    Run({0xD0, 0x30});
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(wram::kPartyFigureShadowAttribute + 32 * n), 0x30) << n;
    for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(B(wram::kMonsterAttribute + 2 * k), 0x31) << k;
    // Nothing in the test writes this byte beforehand, so the expected 0 relies on the memory
    // being zero when the test starts.
    EXPECT_EQ(B(wram::kMonsterAttribute + 1), 0) << "the bytes between the monsters' stay";
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

// Below 0x80 the byte after 0xD1 is the figure order hold; the native family is not touched.
TEST_F(DisplaySettingCommands, FigureOrderHoldIsThePlainD1) {
    Run({0xD1, 0x7F});
    EXPECT_EQ(wram::kAnimKeepFigureOrder.Get(), 0x7F);
    // A second run with 0 shows that the byte replaces the old hold and is not merged into it.
    Run({0xD1, 0x00});
    EXPECT_EQ(wram::kAnimKeepFigureOrder.Get(), 0);
    EXPECT_EQ(Left(), 1);
    EXPECT_EQ(X(), kSlot);
}

// The first two operands form a word, low byte first, so 34 12 is read as 0x1234. It is checked at
// the start of the table and 96 bytes further on, and the third operand goes to the sub-layer
// byte.
TEST_F(DisplaySettingCommands, FigureTablesTakeTheWordAndTheByte) {
    Run({0xD4, 0x34, 0x12, 0x05});
    EXPECT_EQ(W(wram::kColourLineTable), 0x1234);
    EXPECT_EQ(W(wram::kColourLineTable + 96), 0x1234);
    EXPECT_EQ(wram::kBtlShadowSubLayers.Get(), 5);
    EXPECT_EQ(Left(), 3) << "with the player's step the script goes on four bytes after the command";
    EXPECT_EQ(X(), kSlot);
}

// Monster k's facing byte XOR b XOR its base facing, for the monster targets only.
TEST_F(DisplaySettingCommands, MonsterFacingOfTheTarget) {
    struct Case { uint8_t target; uint32_t m; uint8_t after; };
    // Monsters are numbered from 0x84 with two bytes each, so 0x85 uses offset 2 and gets 0x01 XOR
    // 0x04 XOR 0x02 = 0x07. The other targets must leave 0x01 in place, even at offsets that the
    // same sum would reach: 0x80 gives -8, or 0xF8 as a byte, and 0x8A gives 12, just past monster
    // 5 at 10.
    for (const Case& c : {Case{0x85, 2, 0x07}, {kMonster5, 10, 0x07}, {kMember1, 2, 0x01}, {0x80, 0xF8, 0x01},
                          {0x8A, 12, 0x01}, {0x94, 0, 0x01}, {kNobody, 22, 0x01}}) {
        SetB(wram::btl::kMonsterFlipA + c.m, 0x01);
        SetB(wram::kMonsterFlip + c.m, 0x02);
        SetSlot(wram::kAnimSlotTarget, c.target);
        Run({0xD5, 0x04});
        EXPECT_EQ(B(wram::btl::kMonsterFlipA + c.m), c.after) << int(c.target);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

TEST_F(DisplaySettingCommands, ShakeLinesAndTheBackgroundShake) {
    struct Case { uint8_t flip, a, b; uint16_t across, down; bool shaking; };
    // A flip of 0x40 negates the sideways amount as a byte, so 3 becomes 0x00FD and not 0xFFFD.
    // The last row has only a downward amount: the lines still take 5, but the background shake
    // goes off, so the first operand alone decides it.
    for (const Case& c : {Case{0x40, 0x03, 0x00, 0x00FD, 0x0000, true}, {0x00, 0x03, 0x02, 0x0003, 0x0002, true},
                          {0x40, 0x00, 0x05, 0x0000, 0x0005, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.flip) << " " << int(c.a) << " " << int(c.b));
        SetSlot(wram::kAnimSlotFlip, c.flip);
        // These two bytes hold leftovers on purpose. The words expected below have a zero high
        // byte, so nothing of 0x99 may reach them.
        SetB(0x02000011, 0x99);
        SetB(0x02000013, 0x99);
        // The shake starts in the opposite state, so the check below fails if the command never
        // touches it.
        GfxSetBattleBgShake(c.shaking ? 0 : 1);
        Run({0xD6, c.a, c.b});
        // Each line takes four bytes, the sideways word and then the downward word, so 32 lines
        // fill 128 bytes.
        for (uint32_t i = 0; i < 32; ++i) {
            EXPECT_EQ(W(wram::kBtlBackScrollSource + 4 * i), c.across) << i;
            EXPECT_EQ(W(wram::kBtlBackScrollSource + 4 * i + 2), c.down) << i;
        }
        EXPECT_EQ(Shaking(), c.shaking);
        EXPECT_EQ(Left(), 2);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
        EXPECT_EQ(X(), kSlot);
    }
    EXPECT_EQ(B(wram::kBtlBackScrollSource + 128), 0) << "nothing past the 32 lines";
}

}  // namespace display_setting_commands_test
