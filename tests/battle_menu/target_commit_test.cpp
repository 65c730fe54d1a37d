/*
 * Checks how BMenuCommitCommandTarget turns the chosen argument, party mask and monster mask into
 * an eight-byte command record. The fixture points the counter at record 2 and fills that record
 * with 0xEE, so a test can tell written bytes from untouched ones. Choose puts the three inputs in
 * memory, Commit runs the call, and Rec or Record8 reads the result back. The later tests follow
 * the item that command 1 spends, from the list or from a hand.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/item_picks_fixture.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace target_commit_test {

using namespace itempicks;

constexpr uint32_t kCounter = 0x02007B53, kRecordBase = 0x02002BAE;
constexpr uint32_t kArgument = 0x02007A58, kPartyChoice = 0x02007B50, kMonsterChoice = 0x02007B51;
constexpr uint32_t kMerged = 0x02002F47, kTwoChoices = 0x02007ABB, kSecondChoice = 0x02007ABC;
constexpr uint32_t kFromHand = 0x020079F1;
constexpr uint32_t kSlot = 3;

class TargetCommit : public ItemPicksTest {
protected:
    void SetUp() override {
        ItemPicksTest::SetUp();
        Acting(kSlot);
        SetB(kCounter, 6);  // record 2
        for (uint32_t k = 0; k < 8; ++k) SetB(Rec(k), 0xEE);
    }
    // Record 2 starts 2 * 8 = 16 bytes past the base. Byte 0 takes the combatant, byte 1 holds the
    // command, bytes 2-4 take the first choice and bytes 5-7 the second.
    static uint32_t Rec(uint32_t k) { return kRecordBase + 16 + k; }
    static Bytes Record8() {
        Bytes out;
        for (uint32_t k = 0; k < 8; ++k) out.push_back(B(Rec(k)));
        return out;
    }
    static void Choose(uint8_t argument, uint8_t party, uint8_t monsters) {
        SetB(kArgument, argument);
        SetB(kPartyChoice, party);
        SetB(kMonsterChoice, monsters);
    }
    static void Commit() {
        BMenuCommitCommandTarget();
        EXPECT_EQ(emu::Get<16>(emu::kY), 16);
    }
};

TEST_F(TargetCommit, ASideByteMergesIntoTheLowTargetByteWhenBit5AsksForIt) {
    // With 0x40 to merge, monsters 0x21 has bit 5 set: party 0x01 becomes 0x41 and the monster
    // byte keeps 0x01. Without bit 5, or with nothing to merge, both bytes pass unchanged. The
    // 0xE0 case shows bits 6 and 7 dropped as well.
    const struct {
        uint8_t merged, high, low3, high4;
    } cases[] = {{0x40, 0x21, 0x41, 0x01}, {0x40, 0x01, 0x01, 0x01}, {0x00, 0x21, 0x01, 0x21}, {0x40, 0xE0, 0x41, 0x00}};
    for (const auto& c : cases) {
        SetB(kMerged, c.merged);
        Choose(0x07, 0x01, c.high);
        Commit();
        EXPECT_EQ(B(Rec(3)), c.low3) << std::hex << int(c.merged) << "/" << int(c.high);
        EXPECT_EQ(B(Rec(4)), c.high4) << std::hex << int(c.merged) << "/" << int(c.high);
    }
}

TEST_F(TargetCommit, TwoChoicesFillTheFirstThenTheSecondTripleAndTheCombatantLast) {
    SetB(Rec(1), 0x0C);
    SetB(kTwoChoices, 1);
    Choose(0x11, 0x02, 0x00);
    Commit();
    EXPECT_EQ(Record8(), (Bytes{0xEE, 0x0C, 0x11, 0x02, 0x00, 0xEE, 0xEE, 0xEE}));
    SetB(kSecondChoice, 1);
    Choose(0x22, 0x00, 0x18);
    Commit();
    EXPECT_EQ(Record8(), (Bytes{kSlot, 0x0C, 0x11, 0x02, 0x00, 0x22, 0x00, 0x18}));

    // A one-choice command writes the combatant with its first choice.
    SetB(kTwoChoices, 0);
    SetB(kSecondChoice, 0);
    // The mark goes back in because the second commit above already wrote the slot here.
    SetB(Rec(0), 0xEE);
    Commit();
    EXPECT_EQ(B(Rec(0)), kSlot);
}

TEST_F(TargetCommit, OnlyCommandOneSpendsItsItemAndOnlyOnTheFirstChoice) {
    // The whole command byte counts, so 0x81 spends nothing although its low bits equal 1.
    const struct {
        uint8_t command, second;
        uint8_t countAfter;
    } cases[] = {{1, 0, 2}, {1, 1, 3}, {2, 0, 3}, {0x81, 0, 3}, {9, 0, 3}};
    for (const auto& c : cases) {
        Put(0, {0x121, 3});  // the argument holds the id byte only: an id of 256 or more is not it
        Put(5, {0x021, 3});
        SetB(Rec(1), c.command);
        SetB(kSecondChoice, c.second);
        Choose(0x21, 0, 0x01);
        Commit();
        EXPECT_EQ(Record(5), (Item{0x021, c.countAfter}.Record())) << "command " << int(c.command);
        EXPECT_EQ(Record(0), (Item{0x121, 3}.Record()));
    }
    // The last one frees the record.
    Put(5, {0x021, 1});
    SetB(Rec(1), 1);
    SetB(kSecondChoice, 0);
    Commit();
    EXPECT_EQ(Record(5)[0], 0xFF);
}

TEST_F(TargetCommit, AnItemFromAHandComesOutOfThatHand) {
    SetB(Rec(1), 1);
    SetB(kFromHand, 1);
    Put(5, {0x021, 3});
    PutHand(kSlot, 1, {0x021, 2});
    PutHand(kSlot, 0, {0x021, 1});
    // The column byte of the acting slot picks the hand: 1 takes hand 1 from two to one, and 0
    // below empties hand 0, which held its last.
    SetB(kColumns + kSlot, 1);
    Choose(0x21, 0, 0x01);
    BMenuCommitCommandTarget();
    EXPECT_EQ(Hand(kSlot, 1), (Item{0x021, 1}.Record()));
    SetB(kColumns + kSlot, 0);
    BMenuCommitCommandTarget();
    EXPECT_EQ(Hand(kSlot, 0), kFree);
    EXPECT_EQ(Record(5), (Item{0x021, 3}.Record()));  // the list keeps its count
}

}  // namespace target_commit_test
