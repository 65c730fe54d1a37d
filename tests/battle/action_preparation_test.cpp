// Action preparation (staging, the command value sum, targeting) and the monsters'
// random attack.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/pending_call.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "targeting_support.h"

namespace action_preparation_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using namespace targetingtest;

// Checks how an action word is prepared for a combatant, and how a monster's random attack is
// picked, queued and prepared. The tests plant bytes in emulated work RAM, set the registers, call
// the routine and read the same addresses back. The target mask steers the set-up: a mask that is
// not zero keeps the choice of targets, and any random draw it costs, out of the run. The attack
// tests share one helper that empties the pool, forces the draw and checks the queued entry before
// it hands back the attack.
constexpr uint32_t kMask = 0x020000B8, kFlags = 0x020000BA, kMode = 0x020000BB;
constexpr uint32_t kStagedCommand = 0x02003A7A, kStagedArgument = 0x02003A7B;
constexpr uint32_t kSum = 0x0200322C, kFallback = 0x02003A4E, kRecordNumber = 0x02003410;
constexpr uint32_t kChoices = 0x020000F0, kPassCounter = 0x020000EE;

class PreparationTest : public TargetingTest {
protected:
    // The low byte of the word is the command and the high byte its argument. x is the combatant's
    // even byte offset, so combatant 4 owns bit 4 / 2 = 2 of the target mask.
    void Prepare(uint16_t word, uint8_t x) {
        Regs(word, x, 0);
        BtlPrepareAction();
    }
};

TEST_F(PreparationTest, SumsAreCappedBelowNone) {
    struct Row {
        uint8_t before, command, after;
    };
    // Command 2 adds 0x20, command 0 adds 0x10, and command 3 adds nothing. 0xF0 + 0x20 overflows
    // the byte and 0xEF + 0x10 gives exactly 0xFF; both end at 0xFE. 0xDE + 0x20 reaches 0xFE
    // without the cap, and 0xDD + 0x20 stays at 0xFD.
    const Row rows[] = {{0xF0, 0x02, 0xFE}, {0xEF, 0x00, 0xFE}, {0x00, 0x16, 0xE0}, {0x20, 0x16, 0xFE},
                        {0x10, 0x03, 0x10}, {0xDD, 0x0C, 0xFD}, {0xDE, 0x0C, 0xFE}, {0x00, 0x1D, 0x10}};
    for (const Row& row : rows) {
        SetB(kSum + 6, row.before);
        SetW(kMask, 0x0100);
        Prepare(row.command, 6);
        EXPECT_EQ(B(kSum + 6), row.after) << int{row.before} << " + command " << int{row.command};
        EXPECT_EQ(W(kMask), 0x0100) << "a mask that is left is kept";
    }
}

TEST_F(PreparationTest, CommandsFrom1EAreOnlyStaged) {
    // Only the low byte decides: 0x1E is the first command past the limit, and 0x80 and 0xFF would
    // fall below it if the comparison were signed.
    for (uint16_t word : {0x121E, 0x001F, 0x4480, 0xFFFF}) {
        SCOPED_TRACE(word);
        SetB(kSum + 8, 0x30);
        SetB(kFlags, 0x5A);
        SetB(kMode, 0x5A);
        SetW(kMask, 0);
        SetW(kFallback, 0x1234);
        SetB(kRecordNumber, 0x77);
        // With no draws supplied and an advance of 0 expected below, the empty mask must not lead
        // to a target choice for these commands.
        NextDraws({});
        Prepare(word, 8);
        EXPECT_EQ(B(kStagedCommand), word & 0xFF);
        EXPECT_EQ(B(kStagedArgument), word >> 8);
        EXPECT_EQ(B(kSum + 8), 0x30);
        EXPECT_EQ(B(kFlags), 0x5A);
        EXPECT_EQ(B(kMode), 0x5A);
        EXPECT_EQ(W(kMask), 0);
        EXPECT_EQ(W(kFallback), 0x1234);
        EXPECT_EQ(B(kRecordNumber), 0x77);
        EXPECT_EQ(EmuGetA(), word) << "A kept";
        EXPECT_EQ(RandomAdvance(), 0u);
    }
}

TEST_F(PreparationTest, AnEmptyMaskClearsTheFallbackAndChoosesTargets) {
    PlantCommandMode(0, 0x02);  // the actor alone
    SetW(kFallback, 0x1234);
    SetW(kMask, 0);
    Prepare(0x0000, 4);
    // The actor at offset 4 is bit 2, hence mask 0x0004.
    EXPECT_EQ(W(kMask), 0x0004);
    EXPECT_EQ(W(kFallback), 0);

    SetW(kFallback, 0x1234);
    SetW(kMask, 0x0200);
    Prepare(0x0000, 4);
    EXPECT_EQ(W(kMask), 0x0200) << "no choice for a mask that is left";
    EXPECT_EQ(W(kFallback), 0x1234);
}

TEST_F(PreparationTest, FlagBit2IsClearedAfterTheSetUp) {
    SetW(kMask, 0x0100);
    Prepare(0x0003, 0);  // command 3: flags 0x0C
    // The set-up gives 0x0C, and clearing bit 2 (0x04) afterwards leaves 0x08. Clearing it before
    // the set-up would let the command's flags bring it back.
    EXPECT_EQ(B(kFlags), 0x08);
}

TEST_F(PreparationTest, StagedValuesStayThoseOfTheWordGiven) {
    SetW(kMask, 0x0100);
    Prepare(0x3C0F, 0);
    EXPECT_EQ(B(kStagedCommand), 0x0F);
    EXPECT_EQ(B(kStagedArgument), 0x3C);
    // The argument 0x3C is 60, and 60 - 54 = 6 is what targeting stores, while the staged bytes
    // checked above still hold the original word.
    EXPECT_EQ(B(0x020000B6), 0x3C - 54) << "the targeting works on the remapped word";
    EXPECT_EQ(BtlRemappedCommandFlag, 1);
    // The run leaves the flag set, so it is put back here instead of being left for a later test
    // to see.
    BtlRemappedCommandFlag = 0;
}

TEST_F(PreparationTest, RegisterContract) {
    PlantCommandMode(0, 0x40);
    NextDraws({Below(6, 3)});
    CallUnderContract(BtlPrepareAction, {0x0000, 0x02, 0x42},
                      Contract().Reads(battletest::kA | battletest::kXLo)
                          .Keeps(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                          .Undefined(battletest::kA));
    // The draw of 3 out of 6 lands on mask bit 8 + 3 = 11, which is 0x0800.
    EXPECT_EQ(W(kMask), 0x0800);
    // Command 0x20 is only staged, so the contract is stricter than above: A survives, X and Y
    // survive at full width, and X is not read at all.
    CallUnderContract(BtlPrepareAction, {0x3320},
                      Contract().Reads(battletest::kA).Keeps(battletest::kA | battletest::kX | battletest::kY | battletest::kCarry));
}

// ---- the random monster attack -----------------------------------------------------------

class RandomAttackTest : public TargetingTest {
protected:
    void SetUp() override {
        TargetingTest::SetUp();
        // Gives the monster the id under which the tests plant their four attack choices.
        SetW(0x02001FF9 + kMonster, kId);
    }
    // The attack queued for the monster when its draw starts the scan at `start`; the
    // pool starts empty.
    uint8_t Run(uint8_t start) {
        // With all 128 entries free and the monster's list empty, the next entry handed out is
        // 127, which the checks below rely on.
        for (uint32_t e = 0; e < 128; ++e) SetB(0x02003184 + e, 0xFF);
        SetB(0x020032CC + kMonster, 0xFF);
        SetB(kSum + kMonster, 0);
        SetW(kMask, 0x0100);  // targets already chosen: the draw below is the scan's only one
        // The byte drawn is 4 to 7, yet the scan must begin at 0 to 3: a draw of 7 starts at
        // choice 3.
        NextDraws({Byte(static_cast<uint8_t>(4 + start))});
        Regs(0, kMonster, 0);
        BtlQueueRandomMonsterAttack();
        EXPECT_EQ(EmuGetX(), kMonster) << "X kept";
        const uint8_t head = B(0x020032CC + kMonster);
        EXPECT_EQ(head, 127);
        EXPECT_EQ(B(0x02003184 + 127), 127) << "one action queued";
        const uint8_t attack = B(0x02003421 + 2 * 127);
        // The attacks these tests use are all of command 2's range but 0xEE, command 0's.
        const uint8_t command = attack == 0xEE ? 0x00 : 0x02;
        EXPECT_EQ(B(0x02003420 + 2 * 127), command) << "the attack made into its command's word";
        EXPECT_EQ(B(kStagedCommand), command) << "and prepared";
        EXPECT_EQ(B(kStagedArgument), attack);
        // The sum starts at 0, so preparing the action twice would show as 0x40 for command 2 or
        // 0x20 for command 0.
        EXPECT_EQ(B(kSum + kMonster), command == 0x02 ? 0x20 : 0x10) << "the command's value summed once";
        return attack;
    }
    static constexpr uint8_t kMonster = 10;
    static constexpr uint16_t kId = 0x0123;
};

TEST_F(RandomAttackTest, ScansDownwardFromTheRandomStart) {
    PlantAttackChoices(kId, {0xFF, 0x12, 0xFF, 0xFF});
    for (uint8_t start = 0; start < 4; ++start) {
        // From start 0 the scan meets 0xFF, goes round to 3, passes 2 and stops at choice 1.
        EXPECT_EQ(Run(start), 0x12) << "start " << int{start};
        EXPECT_EQ(B(kChoices + 1), 0x12) << "the choices copied to the scratch bytes";
    }
    PlantAttackChoices(kId, {0x05, 0x06, 0x07, 0x08});
    EXPECT_EQ(Run(2), 0x07);
    EXPECT_EQ(Run(0), 0x05);
    EXPECT_EQ(Run(3), 0x08);
}

TEST_F(RandomAttackTest, FourEmptyChoicesGiveFFAfter256Passes) {
    PlantAttackChoices(kId, {0xFF, 0xFF, 0xFF, 0xFF});
    // A start value other than 0 makes the final 0 prove that the routine wrote the counter.
    SetB(kPassCounter, 0x55);
    EXPECT_EQ(Run(3), 0xFF);
    EXPECT_EQ(B(kPassCounter), 0) << "the pass counter went round";
}

TEST_F(RandomAttackTest, StatusBit12ForcesEE) {
    PlantAttackChoices(kId, {0x05, 0x06, 0x07, 0x08});
    // The bit overrides the choices whether they are filled or empty, and the attack then goes out
    // under command 0 instead of 2.
    SetW(0x02003EE4 + kMonster, 0x1000);
    EXPECT_EQ(Run(1), 0xEE);
    PlantAttackChoices(kId, {0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(Run(0), 0xEE);
}

}  // namespace

}  // namespace action_preparation_test
