// The results of a won battle: the prize of a wager battle, the experience share, money
// with its doubling and cap, magic points and the reserve, the abilities taught, and the
// order of the messages that announce them.
#include <cstring>
#include <vector>

#include "battle_results_support.h"
#include "game/battle/battle_setup.h"
#include "store/achievements.h"
#include "machine/cpu_ops.h"

namespace battle_results_test {

namespace {

using namespace resultstest;

class BattleResults : public ResultsTest {};

constexpr uint32_t kDefeated = 0x02;
constexpr uint32_t kGold = 0x02001860;
constexpr uint32_t kEndFlags = 0x02003EBC;
constexpr uint32_t kBattleFlags = 0x020011E4;
constexpr uint32_t kReserve = 0x02001CF6;
constexpr uint32_t kFormationMagicPoints = 0x0879F400;
constexpr uint32_t kLearnedThisBattle = 0x02003A84;
constexpr uint32_t kLearnedAbilities = 0x02001D29;
constexpr uint32_t kBackgroundLearned = 0x02001D4C;
constexpr uint32_t kBackgroundAbilities = 0x0862AAB8;
constexpr uint32_t kBackground = 0x020011E2;
constexpr uint32_t kCharacter10Slot = 0x0200300A;
constexpr uint32_t kPrizeLow = 0x02000207, kPrizeHigh = 0x0200020C;

// The amount message 38 showed (cells 0x02002F38-0x02002F3A).
uint32_t MoneyShown() {
    for (const ScriptPlay& c : PlayLog())
        if (c.script[0] == 2 && c.script[1] == 38) return c.cells[3] | c.cells[4] << 8 | c.cells[5] << 16;
    return 0;
}

TEST_F(BattleResults, WagerBattleGivesOnlyItsPrize) {
    AchievementTracker* tracker = AchievementTracker::Get();
    if (tracker == nullptr) {
        AppAchievementsInit();
        tracker = AchievementTracker::Get();
    }
    std::vector<uint8_t> record(64, 0);
    uint8_t* const saved = tracker->record;
    tracker->record = record.data();

    SetB(kWagerMode, 0xFF);
    SetB(kPrizeLow, 0x07);
    SetB(kPrizeHigh, 0x01);
    Member(0, 0, 0);
    Monster(0, 5, kDefeated, 500, 700);
    Drops(5, 0x20, 0x20);
    Write24(kGold, 1000);
    SetB(kEndFlags, 0x08);
    SetW(kFormation, 0x0275);  // a listed formation gives nothing either
    const uint8_t index = B(kRandomIndex);
    BtlSetShowResults();
    tracker->record = saved;

    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{32, 0x107, 0}}));
    ASSERT_EQ(QueuedEntries().size(), 1u);
    EXPECT_EQ(QueuedEntries()[0][0], 0x07);
    EXPECT_EQ(QueuedEntries()[0][3], 0x81);
    EXPECT_EQ(record[kAchBattleCounter], 1);
    EXPECT_EQ(Read24(kGold), 1000u);
    EXPECT_EQ(B(kRandomIndex), index);
}

TEST_F(BattleResults, ExperienceIsSharedAmongTheMembersAbleToAct) {
    struct Case {
        std::vector<uint16_t> experience;  // of defeated monsters, slot 0 up
        int members;
        uint8_t flags;
        uint32_t share;
        std::vector<Shown> want;           // before the money message
        bool firstDoubles = false;         // slot 0 has the experience-doubling bit
    } const cases[] = {
        {{4, 6}, 3, 0, 3, {{39, 3, 0}}},
        {{4, 6}, 3, 0, 3, {{39, 3, 0}}, true},
        {{1}, 2, 0, 0, {}},                                        // a share of 0 is not shown
        {{4, 6}, 3, 0x02, 0, {}, true},                            // no experience in this battle
        {{65535, 65535, 65535, 65535, 65535, 65535}, 4, 0, 98302, {{39, 98302, 0}}},
        {{65535, 65535, 65535, 65535, 65535, 65535}, 1, 0, 393210, {{39, 393210, 0}}},
    };
    // Character n's record holds experience 1000 n before the battle.
    const auto experienceOf = [](uint32_t n) { return Read24(0x02001600 + 37 * n + 17); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " members, flags " << int(c.flags) << ", doubled " << c.firstDoubles);
        TearDown();
        SetUp();
        for (int s = 0; s < c.members; ++s) {
            Member(s, 1 + s, 1 + s, s == 0 && c.firstDoubles ? 0x08 : 0);
            Write24(0x02001600 + 37 * (1 + s) + 17, 1000 * (1 + s));
        }
        // A member in slot 3 that cannot act receives nothing.
        if (c.members < 4) {
            SetB(kPartySlotIds + 2 * 3, 9);
            SetW(kRecordOffsets + 2 * 3, 37 * 9);
            Write24(0x02001600 + 37 * 9 + 17, 9000);
        }
        for (uint32_t m = 0; m < c.experience.size(); ++m) Monster(m, 20 + m, kDefeated, c.experience[m], 10);
        if (c.experience.size() < 6) Monster(5, 40, 0x3D, 999, 999);  // not defeated: gives nothing
        SetB(kBattleFlags, c.flags);
        BtlSetShowResults();
        std::vector<Shown> want = c.want;
        want.push_back({38, 0, 0});
        std::vector<Shown> shown = ShownMessages();
        for (Shown& s : shown)
            if (s.message == 38) s = {38, 0, 0};
        EXPECT_EQ(shown, want);
        EXPECT_EQ(MoneyShown(), 10u * c.experience.size());
        for (int s = 0; s < c.members; ++s) {
            const uint32_t times = s == 0 && c.firstDoubles ? 2 : 1;
            EXPECT_EQ(experienceOf(1 + s), 1000u * (1 + s) + times * c.share) << "slot " << s;
        }
        if (c.members < 4) { EXPECT_EQ(experienceOf(9), 9000u); }
    }
}

TEST_F(BattleResults, MoneyIsDoubledOnceAndStopsAtTheCap) {
    struct Case {
        uint32_t gold, money;
        uint8_t doublers;  // members with the money-doubling bit
        uint32_t shown, after;
    } const cases[] = {
        {100, 50, 0, 50, 150},
        {100, 50, 2, 100, 200},
        {9999990, 50, 0, 50, 9999999},
        {9999999, 1, 0, 1, 9999999},
        {9000000, 0, 1, 0, 9000000},  // no money: no message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " + " << c.money);
        TearDown();
        SetUp();
        for (uint32_t s = 0; s < 3; ++s) Member(s, 1 + s, 1 + s, s < c.doublers ? 0x10 : 0);
        Monster(0, 20, kDefeated, 0, c.money);
        Write24(kGold, c.gold);
        BtlSetShowResults();
        EXPECT_EQ(MoneyShown(), c.shown);
        EXPECT_EQ(MessageNumbers().empty(), c.money == 0);
        EXPECT_EQ(Read24(kGold), c.after);
    }
}

TEST_F(BattleResults, MagicPointsFillTheReserveOfCharacterZero) {
    struct Case {
        uint16_t formation;
        uint8_t endFlags;
        uint32_t leaderId;
        uint8_t reserve;
        bool message;
        uint8_t reserveAfter;
    } const cases[] = {
        {5, 0x08, 0, 100, true, 255},    // 100 + 2 x 200, held at 255
        {5, 0x08, 0, 10, true, 255},
        {6, 0x08, 0, 10, true, 30},      // formation 6 gives 10
        {5, 0x00, 0, 100, false, 100},   // no magic points message in this battle
        {5, 0x08, 3, 100, false, 100},   // character 0 not in the party
        {512, 0x08, 0, 100, false, 100}, // formations from 512 give none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "formation " << c.formation << " flags " << int(c.endFlags) << " id " << c.leaderId);
        TearDown();
        SetUp();
        SetRom(kFormationMagicPoints + 5, 200);
        SetRom(kFormationMagicPoints + 6, 10);
        SetRom(kFormationMagicPoints + 512, 77);  // past the table: never read
        SetW(kFormation, c.formation);
        SetB(kEndFlags, c.endFlags);
        SetB(kReserve, c.reserve);
        Member(2, c.leaderId, 0);
        BtlSetShowResults();
        const std::vector<Shown> shown = ShownMessages();
        const uint32_t points = c.formation == 5 ? 200 : 10;
        const std::vector<Shown> want = c.message ? std::vector<Shown>{{53, points, 0}} : std::vector<Shown>{};
        EXPECT_EQ(shown, want);
        EXPECT_EQ(B(kReserve), c.reserveAfter);
    }
}

TEST_F(BattleResults, AbilitiesTaughtInTheBattleAreLearnedAndAnnounced) {
    Member(0, 1, 1);
    SetB(kLearnedThisBattle + 0, 0x01);  // ability 0
    SetB(kLearnedThisBattle + 2, 0x82);  // abilities 17 and 23
    SetB(kLearnedAbilities + 2, 0x02);   // already learned: announced all the same
    SetB(kLearnedAbilities + 1, 0x80);
    SetB(kCharacter10Slot, 2);
    SetB(kBackground, 3);
    SetRom(kBackgroundAbilities + 3, 5);
    BtlSetShowResults();
    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{45, 139 + 23, 0}, {45, 139 + 17, 0}, {45, 139, 0}, {64, 139, 0}}));
    EXPECT_EQ(B(kLearnedAbilities + 0), 0x01);
    EXPECT_EQ(B(kLearnedAbilities + 1), 0x80);
    EXPECT_EQ(B(kLearnedAbilities + 2), 0x82);
    EXPECT_EQ(B(kBackgroundLearned), 0x20);

    // A background ability already learned, none taught there, or character 10 absent:
    // no message 64.
    struct Case {
        uint8_t slot, ability, learned;
    } const cases[] = {{2, 5, 0x20}, {2, 0x85, 0x00}, {0x82, 5, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.slot) << " " << int(c.ability));
        TearDown();
        SetUp();
        Member(0, 1, 1);
        SetB(kCharacter10Slot, c.slot);
        SetB(kBackground, 3);
        SetRom(kBackgroundAbilities + 3, c.ability);
        SetB(kBackgroundLearned, c.learned);
        BtlSetShowResults();
        EXPECT_TRUE(ShownMessages().empty());
        EXPECT_EQ(B(kBackgroundLearned), c.learned);
    }
}

// The phantom beast's spells advance by the battle's magic points, a level gained shows
// message 46 once, and a spell that reaches 100 is announced; a character from id 12 on
// has no learning table, so the bytes where one would lie are neither advanced nor
// announced.
TEST_F(BattleResults, MembersLearnFromTheirBeastAndRiseALevel) {
    constexpr uint32_t kLearnTables = 0x02001869, kBeastRecords = 0x0862A480, kItemRecords = 0x0862CC64;
    SetW(kFormation, 5);
    SetRom(kFormationMagicPoints + 5, 10);
    Member(2, 3, 3);
    SetB(0x02001600 + 37 * 3 + 30, 2);  // phantom beast 2
    SetB(0x02001600 + 37 * 3 + 8, 98);  // the experience steps are 0: level 99 is due
    SetRom(kBeastRecords + 11 * 2 + 0, 5);  // rate 5, spell 7
    SetRom(kBeastRecords + 11 * 2 + 1, 7);
    SetRom(kBeastRecords + 11 * 2 + 2, 1);  // rate 1, spell 9
    SetRom(kBeastRecords + 11 * 2 + 3, 9);
    for (uint32_t k = 2; k < 5; ++k) SetRom(kBeastRecords + 11 * 2 + 2 * k + 1, 0xFF);
    SetB(kLearnTables + 64 * 3 + 9, 95);
    // Character 12 wears item 40, which teaches spell 7 at rate 5.
    Member(1, 12, 12);
    SetB(0x02001600 + 37 * 12 + 31, 40);
    for (uint32_t b = 32; b <= 36; ++b) SetB(0x02001600 + 37 * 12 + b, 0xFF);
    SetRom(kItemRecords + 30 * 40 + 3, 5);
    SetRom(kItemRecords + 30 * 40 + 4, 7);
    SetB(kLearnTables + 64 * 12 + 7, 20);
    SetB(kLearnTables + 64 * 12 + 8, 0x80);

    BtlSetShowResults();
    EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{46, 0, 2}, {50, 9, 2}}));
    EXPECT_EQ(B(0x02001600 + 37 * 3 + 8), 99);
    EXPECT_EQ(B(kLearnTables + 64 * 3 + 7), 50);
    EXPECT_EQ(B(kLearnTables + 64 * 3 + 9), 0xFF);
    EXPECT_EQ(B(kLearnTables + 64 * 12 + 7), 20);
    EXPECT_EQ(B(kLearnTables + 64 * 12 + 8), 0x80);
}

TEST_F(BattleResults, MessagesComeInTheOrderOfTheRewards) {
    SetW(kFormation, 0x027C);  // item 0x109, no magic points
    SetB(kEndFlags, 0x08);
    Member(3, 0, 0);
    Member(1, 5, 5);
    Monster(2, 30, kDefeated, 40, 25);
    Drops(30, 0x11, 0x11);  // the formation's item comes instead
    SetB(kLearnedThisBattle, 0x04);
    SetB(kCharacter10Slot, 4);
    SetRom(kBackgroundAbilities, 1);
    // Member 1 wears the counted item as its count wraps: the worn item changes (message 42).
    SetB(0x02001600 + 37 * 5 + 31, 102);
    SetB(0x02003EC0, 0xFF);
    EmuFlags |= 1;  // carry set: the status register comes back as it went in
    EmuSetX(0x0004);
    BtlSetShowResults();
    EXPECT_EQ(MessageNumbers(), (std::vector<int>{39, 45, 64, 42, 32, 38}));
    EXPECT_TRUE(emu::Carry());
    const std::vector<Shown> shown = ShownMessages();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], (Shown{39, 20, 0}));
    EXPECT_EQ(shown[4], (Shown{32, 0x109, 1}));
    EXPECT_EQ(QueuedEntries().size(), 1u);
    EXPECT_EQ(Read24(kGold), 25u);
}

TEST_F(BattleResults, FormationsWithTheRenamedMonsterDropFromMonster281) {
    for (const uint16_t formation : {424, 452}) {
        SCOPED_TRACE(formation);
        TearDown();
        SetUp();
        SetW(kFormation, formation);
        Member(0, 1, 1);
        Monster(0, 60, kDefeated, 0, 0);
        Drops(60, 0x44, 0x44);
        Drops(281, 0x66, 0x66);
        BtlSetShowResults();
        EXPECT_EQ(ShownMessages(), (std::vector<Shown>{{32, 0x66, 1}}));
    }
}

}  // namespace

}  // namespace battle_results_test
