// The branch, sound and state opcodes, entered as the interpreter enters them: where the
// script pointer is left (the player steps once more), the sound requests they leave, the
// state bytes they set and the monster mark.
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_anim/common_routines_fixture.h"
#include "game/battle_display/anim_scripts/anim_opcodes.h"
#include "machine/cpu_ops.h"

namespace branch_sound_state_opcodes_test {

using common_routines_fixture::AnimRoutinesTest;

constexpr uint16_t kScript = 0x3000;
// The sound opcodes leave a request in these bytes: a command, an effect number, a parameter and a
// running count. ExpectRequest reads all four.
constexpr uint32_t kRequestCommand = 0x0200E9BD;
constexpr uint32_t kRequestEffect = 0x0200E9BE;
constexpr uint32_t kRequestParameter = 0x0200E9BF;
constexpr uint32_t kRequestCount = 0x0200E9C1;
constexpr uint32_t kSkipFlag = 0x0200EBE5;
constexpr uint32_t kHitSound = 0x0200E9BC;
constexpr uint32_t kAltSet = 0x0200EC90;
constexpr uint32_t kMonsterMask = 0x02006282;
constexpr uint16_t kSlot = 0x0030;  // slot 3
// Slot records are 16 bytes apart, so offset 0x30 is slot 3. The tests fill these two fields as
// words, and the requests take only the low byte.
constexpr uint32_t kSlotC00 = 0x02006F51 + kSlot;
constexpr uint32_t kSlotC02 = 0x02006F53 + kSlot;

class BranchSoundStateOpcodes : public AnimRoutinesTest {
protected:
    // The count is not cleared between requests, so a test that makes several passes the running
    // total: 1, 2, 3 and so on. The command byte is 0x18 for each of the opcodes checked through
    // here.
    void ExpectRequest(uint8_t effect, uint8_t parameter, uint8_t count) {
        EXPECT_EQ(B(kRequestCommand), 0x18);
        EXPECT_EQ(B(kRequestEffect), effect);
        EXPECT_EQ(B(kRequestParameter), parameter);
        EXPECT_EQ(B(kRequestCount), count);
    }
};

TEST_F(BranchSoundStateOpcodes, SkipPassesTheCountedBytesOnlyWhileTheFlagIsSet) {
    struct Case { uint8_t flag; uint8_t count; uint16_t after; };
    // The expected pointer is one short of the next byte to run, because the player steps once
    // more. With the flag set and a count of 3, the count byte at +1 plus 3 gives +4, and the step
    // lands on +5, just past the three skipped bytes. The last case shows that the count is
    // unsigned: 0xFF moves forward by 255 and not back by one.
    const Case cases[] = {
        {0, 3, kScript + 1}, {1, 3, kScript + 4},
        {1, 0, kScript + 1},  // nothing to skip: as with the flag clear
        {0xFF, 0xFF, kScript + 0x100},
    };
    for (const Case& c : cases) {
        SetB(kSkipFlag, c.flag);
        PutScript(kScript, {0x7D, c.count});
        EXPECT_EQ(RunOpcode(BAnimOpcode7D, kScript), c.after) << "flag " << int{c.flag} << " count " << int{c.count};
    }
    // The skip wraps inside the bank.
    SetB(kSkipFlag, 1);
    // The count byte sits at 0xFFFF, so 0xFFFF + 4 = 0x10003 must be cut to 16 bits, which gives
    // 0x0003.
    PutScript(0xFFFE, {0x7D, 0x04});
    EXPECT_EQ(RunOpcode(BAnimOpcode7D, 0xFFFE), 0x0003);
}

TEST_F(BranchSoundStateOpcodes, StateBytesAreSetWithoutMovingThePointer) {
    SetB(0x0200617E, 0x3F);
    // Starting from 0xFF, the two runs give 0x00 and then 0x01, which tells an increment that
    // wraps from a plain clear.
    SetB(0x02006254, 0xFF);
    SetB(0x0200607F, 7);
    // Three opcodes without operands lie side by side, and each is run at its own offset. The
    // pointer stays on the opcode byte, and the player's step is what passes it.
    PutScript(kScript, {0x7F, 0x8B, 0xAA});
    EXPECT_EQ(RunOpcode(BAnimOpcode7F, kScript), kScript);
    EXPECT_EQ(B(0x0200617E), 0);
    EXPECT_EQ(RunOpcode(BAnimOpcode8B, kScript + 1), kScript + 1);
    EXPECT_EQ(B(0x02006254), 0x00) << "an 8-bit count";
    EXPECT_EQ(RunOpcode(BAnimOpcode8B, kScript + 1), kScript + 1);
    EXPECT_EQ(B(0x02006254), 0x01);
    EXPECT_EQ(RunOpcode(BAnimOpcodeAA, kScript + 2), kScript + 2);
    EXPECT_EQ(B(0x0200607F), 0);
}

TEST_F(BranchSoundStateOpcodes, SoundEffectRequestsTakeTheirSecondParameterAndTheHitSound) {
    // All four bytes of the two words differ, so a parameter of 0x54 can only be the low byte of
    // the first word.
    SetW(kSlotC00, 0x1254);
    SetW(kSlotC02, 0x3466);
    SetB(kHitSound, 0x33);

    PutScript(kScript, {0x86, 0x21});
    EXPECT_EQ(RunOpcode(BAnimOpcode86, kScript, kSlot), kScript + 1);
    ExpectRequest(0x21, 0x54, 1);

    // Operand 0 asks for the effect held in the hit sound byte, here 0x33, and not for effect 0.
    PutScript(kScript, {0x86, 0x00});
    EXPECT_EQ(RunOpcode(BAnimOpcode86, kScript, kSlot), kScript + 1);
    ExpectRequest(0x33, 0x54, 2);
    SetB(kHitSound, 0);
    RunOpcode(BAnimOpcode86, kScript, kSlot);
    ExpectRequest(0x00, 0x54, 3);  // effect 0 is still asked for

    // This opcode's parameter is a fixed 0x80: both slot words are still set, and none of their
    // bytes has that value.
    PutScript(kScript, {0x8C, 0x42});
    EXPECT_EQ(RunOpcode(BAnimOpcode8C, kScript, kSlot), kScript + 1);
    ExpectRequest(0x42, 0x80, 4);
}

TEST_F(BranchSoundStateOpcodes, AlternateSetSoundIsAskedForOnlyDuringAnAlternateSetAttack) {
    // This opcode takes its parameter from the second slot word, 0x66 here, where 0x86 uses the
    // first.
    SetW(kSlotC02, 0x3466);
    PutScript(kScript, {0x87, 0x21});
    EXPECT_EQ(RunOpcode(BAnimOpcode87, kScript, kSlot), kScript + 1) << "the operand is consumed";
    EXPECT_EQ(B(kRequestCount), 0);
    EXPECT_EQ(B(kRequestCommand), 0);

    SetB(kAltSet, 2);
    EXPECT_EQ(RunOpcode(BAnimOpcode87, kScript, kSlot), kScript + 1);
    ExpectRequest(0x21, 0x66, 1);
}

TEST_F(BranchSoundStateOpcodes, FourWayBranchFollowsTheArrangementsLowBits) {
    // The targets are words, low byte first: 0x3111, 0x3222, 0x0001 and 0x3444. The pointer is
    // left one below the target to allow for the player's step, so 0x3111 becomes 0x3110.
    PutScript(kScript, {0x9B, 0x11, 0x31, 0x22, 0x32, 0x01, 0x00, 0x44, 0x34});
    struct Case { uint8_t arrangement; uint16_t pointer; };
    const Case cases[] = {{0, 0x3110}, {1, 0x3221}, {2, 0x0000}, {3, 0x3443}, {6, 0x0000}};
    for (const Case& c : cases) {
        SetB(0x0200201F, c.arrangement);
        EXPECT_EQ(RunOpcode(BAnimOpcode9B, kScript), c.pointer) << "arrangement " << int{c.arrangement};
        // The scratch word holds the offset of the chosen two-byte target: arrangement 6 keeps its
        // low bits, 2, and gives 4.
        EXPECT_EQ(W(0x02000022), 2 * (c.arrangement & 3));
    }
    // Target 0x0000 leaves the pointer at 0xFFFF of the same bank: the player's step lands on 0.
    PutScript(kScript, {0x9B, 0x00, 0x00});
    SetB(0x0200201F, 0);
    EXPECT_EQ(RunOpcode(BAnimOpcode9B, kScript), 0xFFFF);
}

TEST_F(BranchSoundStateOpcodes, SoundWordReachesTheSoundLibraryInX) {
    PutScript(kScript, {0xAB, 0x05, 0x80});
    EXPECT_EQ(RunOpcode(BAnimOpcodeAB, kScript), kScript + 2);
    // The registers are read after the opcode has returned, so nothing that runs after the call is
    // set up may change X or A. The two scripts differ only in bit 15 of the word.
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x8005u) << "stop sound 5";
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u) << "at once";
    PutScript(kScript, {0xAB, 0x05, 0x00});
    EXPECT_EQ(RunOpcode(BAnimOpcodeAB, kScript), kScript + 2);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x0005u) << "play sound 5";
}

TEST_F(BranchSoundStateOpcodes, MonsterMarkSetsTheFirstTargetMonstersBitOnly) {
    PutScript(kScript, {0xAC});
    // One bit is set beforehand to show that the mark is added to the mask: 0x01 with bit 2 gives
    // 0x05.
    SetB(kMonsterMask, 0x01);
    SetB(0x02006111, 0x0C);  // monsters 2 and 3: the first is 2
    EXPECT_EQ(RunOpcode(BAnimOpcodeAC, kScript), kScript);
    EXPECT_EQ(B(kMonsterMask), 0x05);
    RunOpcode(BAnimOpcodeAC, kScript);
    EXPECT_EQ(B(kMonsterMask), 0x05) << "marking again changes nothing";

    SetB(0x02006111, 0x20);
    RunOpcode(BAnimOpcodeAC, kScript);
    EXPECT_EQ(B(kMonsterMask), 0x25) << "monster 5";

    SetB(0x02006111, 0x00);
    // The party's target byte lies just before the monsters'. With the monster byte at 0 there is
    // no first monster to mark.
    SetB(0x02006110, 0x02);
    RunOpcode(BAnimOpcodeAC, kScript);
    EXPECT_EQ(B(kMonsterMask), 0x25) << "a party target marks nothing";
}

}  // namespace branch_sound_state_opcodes_test
