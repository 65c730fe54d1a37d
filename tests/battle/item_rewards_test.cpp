// Item rewards: the fixed item of a listed formation, the monsters' drops gathered into
// one entry per item, and the entries and messages they produce.
#include "battle_results_support.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "native/random_table.h"

namespace item_rewards_test {

namespace {

using namespace resultstest;

// The message cells start cleared, as the results leave them.
class ItemRewards : public ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        for (uint32_t i = 0; i < 12; ++i) SetB(kMessageCells + i, 0);
    }
};

constexpr uint32_t kDefeated = 0x02;  // any of 0xC2

// The random index from which the next draws are below 32 (true) or not, in order.
int IndexForRun(std::initializer_list<bool> rare) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t k = 0;
        bool ok = true;
        for (const bool r : rare) {
            const uint8_t v = RandomTable[(i + 1 + k++) & 0xFF];
            ok = ok && (v < 32) == r;
        }
        if (ok) return static_cast<int>(i);
    }
    return -1;
}

TEST_F(ItemRewards, ListedFormationGivesItsItemOnce) {
    SetW(kFormation, 0x0275);
    Monster(0, 7, kDefeated, 0, 0);
    Drops(7, 0x20, 0x20);
    const uint8_t index = B(kRandomIndex);
    ASSERT_TRUE(BtlSetGiveFormationReward());
    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{32, 0x100, 1}}));
    ASSERT_EQ(QueuedEntries().size(), 1u);
    EXPECT_EQ(QueuedEntries()[0][0], 0x00);
    EXPECT_EQ(QueuedEntries()[0][3], 0x81) << "count 1 with the item's ninth bit";
    EXPECT_EQ(B(kRandomIndex), index) << "no drop is rolled";

    SetW(kFormation, 0x0274);  // between the listed ones
    PlayLog().clear();
    EXPECT_FALSE(BtlSetGiveFormationReward());
    EXPECT_TRUE(PlayLog().empty());
}

TEST_F(ItemRewards, EqualDropsBecomeOneEntryAnnouncedFromSlotFiveDown) {
    const int index = IndexForRun({false, false, false, false, false});
    ASSERT_GE(index, 0);
    SetB(kRandomIndex, index);
    Monster(5, 10, kDefeated, 0, 0);
    Monster(4, 11, 0x80, 0, 0);  // defeated through bit 7
    Monster(3, 12, 0x40, 0, 0);  // and bit 6
    Monster(2, 13, 0x3D, 0, 0);  // not defeated: never drops, draws nothing
    Monster(1, 14, kDefeated, 0, 0);
    Monster(0, 15, kDefeated, 0, 0);
    Drops(10, 0x40, 0x31);
    Drops(11, 0x40, 0x31);
    Drops(12, 0x40, 0x22);
    Drops(13, 0x55, 0x55);
    Drops(14, 0x40, 0x31);
    Drops(15, 0x22, 0xFF);  // the rolled byte is 255: nothing, though the other names an item
    BtlSetGiveMonsterDrops();
    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{33, 0x31, 3}, {32, 0x22, 1}}));
    const auto entries = QueuedEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0][0], 0x31);
    EXPECT_EQ(entries[0][3], 3);
    EXPECT_EQ(entries[1][3], 1);
    EXPECT_EQ(B(kRandomIndex), static_cast<uint8_t>(index + 5)) << "one draw per defeated monster";
    // Each entry is queued before its message is shown.
    std::vector<int> queued;
    for (const ScriptPlay& c : PlayLog()) queued.push_back(c.queued);
    EXPECT_EQ(queued, (std::vector<int>{1, 2}));
}

TEST_F(ItemRewards, DrawBelow32TakesTheRareDrop) {
    // Slot 1 rolls first (rare), slot 0 second (common).
    const int index = IndexForRun({true, false});
    ASSERT_GE(index, 0);
    SetB(kRandomIndex, index);
    Monster(1, 300, kDefeated, 0, 0);
    Monster(0, 301, kDefeated, 0, 0);
    Drops(300, 0x61, 0x62);
    Drops(301, 0x71, 0x72);
    BtlSetGiveMonsterDrops();
    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{32, 0x61, 1}, {32, 0x72, 1}}));
}

}  // namespace

}  // namespace item_rewards_test
