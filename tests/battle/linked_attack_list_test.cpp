// The battle list of a party member linked to a monster: the monster's attacks with their
// MP flags, written into the member's own block only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "machine/cpu_state.h"

namespace linked_attack_list_test {
namespace {

using namespace battletest;

// Plants a monster's list number, its four attack ids and their records, runs the routine that
// rebuilds a linked member's list, and compares memory afterwards. Data goes from list number to
// attack ids to attack records, and ends as four groups of three bytes: attack id, MP flag, record
// byte 0. One test checks those values; the other two check which bytes may change at all.
constexpr uint32_t kLists = 0x0200205E;
constexpr uint32_t kMonsterList = 0x02001FF9;  // + monster: its list number
constexpr uint32_t kMp = 0x02003C08;
constexpr uint32_t kListRom = 0x08726B86;
constexpr uint32_t kCostRom = 0x0862BC34;
constexpr uint32_t kMonster = 10, kListNumber = 0x0123;

class LinkedAttackList : public ActionTest {
protected:
    // The monster's list: attacks a0-a3; attack n costs `cost` and has record byte 0 = n + 1.
    void PlantList(std::vector<uint8_t> attacks, std::vector<uint8_t> costs) {
        // The list number needs more than a byte, so a routine reading only its low half would
        // look up list 0x23 instead.
        SetW(kMonsterList + kMonster, kListNumber);
        for (uint32_t i = 0; i < 4; ++i) {
            PlantRom(kListRom + 4 * kListNumber + i, {{0, attacks[i]}});
            // 0xFF marks an empty entry, which has no record to plant. The MP cost is byte 5 of a
            // 14-byte record.
            if (attacks[i] != 0xFF) PlantRom(kCostRom + 14 * attacks[i], {{0, uint8_t(attacks[i] + 1)}, {5, costs[i]}});
        }
    }
    static std::vector<uint8_t> Block(uint32_t member) {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < 12; ++i) out.push_back(B(kLists + 6 * member + i));
        return out;
    }
};

TEST_F(LinkedAttackList, EachAttackIsFlaggedWhenTheMonstersMpDoesNotCoverIt) {
    struct Case {
        const char* what;
        uint16_t mp;
        // The middle byte of each group follows from MP + 1. While that fits in a byte, the flag
        // is the cost halved, with bit 7 set if the cost is at least MP + 1: 40 MP gives 0x14 for
        // cost 40 and 0x94 for cost 41. Otherwise it is the high byte halved: 0x0300 MP gives
        // 0x0301, and 3 becomes 1.
        std::vector<uint8_t> block;
    };
    // Costs 40, 41, 0xFF and an empty entry.
    const Case cases[] = {
        {"cost equal to MP usable, one above not", 40,
         {0x20, 0x14, 0x21, 0x30, 0x94, 0x31, 0x40, 0xFF, 0x41, 0xFF, 0xFF, 0x00}},
        {"254 MP", 254, {0x20, 0x14, 0x21, 0x30, 0x14, 0x31, 0x40, 0xFF, 0x41, 0xFF, 0xFF, 0x00}},
        {"255 MP covers all", 255, {0x20, 0x00, 0x21, 0x30, 0x00, 0x31, 0x40, 0x00, 0x41, 0xFF, 0xFF, 0x00}},
        {"0x0300 MP", 0x0300, {0x20, 0x01, 0x21, 0x30, 0x01, 0x31, 0x40, 0x01, 0x41, 0xFF, 0xFF, 0x00}},
        {"no MP", 0, {0x20, 0x94, 0x21, 0x30, 0x94, 0x31, 0x40, 0xFF, 0x41, 0xFF, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        PlantList({0x20, 0x30, 0x40, 0xFF}, {40, 41, 0xFF, 0});
        SetW(kMp + kMonster, c.mp);
        CallUnderContract(BtlActRebuildLinkedList, Regs(0, 4, kMonster),
                          Contract().Reads(kXLo | kYLo).Keeps(kX | kY | kCarry).Undefined(kA));
        EXPECT_EQ(Block(4), c.block);
    }
}

TEST_F(LinkedAttackList, OnlyTheMembersOwnTwelveBytesAreWritten) {
    PlantList({0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0});
    // 0x5A differs from both bytes an empty entry writes, 0xFF and 0, so each write shows up in
    // the diff, including one into another member's block.
    for (uint32_t i = 0; i < 48; ++i) SetB(kLists + i, 0x5A);
    SetW(kMp + kMonster, 7);
    // The snapshot comes after the planting, or the test's own writes would count as changes.
    const MemoryDiff diff;
    EmuSetX(4);
    EmuSetY(kMonster);
    BtlActRebuildLinkedList();
    std::vector<ByteChange> expected;
    for (uint32_t i = 0; i < 12; ++i) expected.push_back({kLists + 24 + i, 0x5A, uint8_t(i % 3 == 2 ? 0 : 0xFF)});
    // Apart from the scratch word (MP + 1), only the block of member 4 changes.
    std::vector<ByteChange> listChanges;
    for (const ByteChange& c : diff.Changes())
        if (c.address != 0x020000EE && c.address != 0x020000EF) listChanges.push_back(c);
    EXPECT_EQ(W(0x020000EE), 8);
    EXPECT_EQ(listChanges, expected);
}

TEST_F(LinkedAttackList, APairThatIsNotAMemberAndAMonsterWritesNothing) {
    PlantList({0x20, 0x20, 0x20, 0x20}, {1, 1, 1, 1});
    struct Case {
        uint16_t x, y;
    };
    for (const Case& c : {Case{8, kMonster}, Case{1, kMonster}, Case{0xFF, kMonster}, Case{2, 4}, Case{2, 9},
                          Case{2, 20}, Case{2, 0xFF}}) {
        const MemoryDiff diff;
        EmuSetX(c.x);
        EmuSetY(c.y);
        BtlActRebuildLinkedList();
        // The MP + 1 scratch word is unchanged too, so the pair is turned down before the costs
        // are looked at.
        EXPECT_EQ(diff.Changes(), std::vector<ByteChange>{}) << c.x << ", " << c.y;
        EXPECT_EQ(EmuGetX(), c.x);
        EXPECT_EQ(EmuGetY(), c.y);
    }
}

}  // namespace
}  // namespace linked_attack_list_test
