// The party's known magic list and each member's magic list.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "game/battle/battle_setup.h"
#include "support/rom_image.h"

namespace magic_lists_test {

namespace {

using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;

// Builds the magic lists from planted ROM records and party data, in two stages. The party-wide
// build turns learned spells and insight bits into one list of 88 positions, notes each attack's
// position + 1, and writes the same entries into the lists of all four slots. The member step then
// works in place on one slot's list: it drops what that character cannot use, adjusts the costs
// and fills entry 0 from the phantom beast. Since both stages write over their own input, the
// tests refill or replant between runs.
constexpr uint32_t kSpellRecords = 0x0862BC34;
// This table starts right behind the 256 attack records of 14 bytes each (0xE00 bytes).
constexpr uint32_t kBeastRecords = 0x0862CA34;
constexpr uint32_t kKnownList = 0x02002726;
constexpr uint32_t kPositions = 0x02003084;  // by attack id: position + 1
constexpr uint32_t kInsightCount = 0x02003A87;
// The lists lie 356 bytes apart, which is 89 entries of 4 bytes: entry 0 and one for each of the
// 88 positions.
constexpr uint32_t kListBases[4] = {0x0200208E, 0x020021F2, 0x02002356, 0x020024BA};
constexpr uint32_t kSpellTables = 0x02001869;
constexpr uint32_t kConfig = 0x02001D54;

class MagicListTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Every attack's record byte 0 is 0x40 + id low bits, its MP cost 2 x id low bits.
        for (uint32_t id = 0; id < 256; ++id) PlantRecord(kSpellRecords, id, 0x40 + (id & 0x3F), 2 * (id & 0x3F));
        for (uint32_t b = 0; b < 32; ++b) PlantRecord(kBeastRecords, b, 0x90 + b, 10 + b);
        // Each test then names only the party members it needs; 0xFF is no character's id here.
        for (uint32_t x = 0; x < 8; x += 2) SetB(0x02003ED8 + x, 0xFF);
        SetB(kInsightCount, 0);
    }

    // The set-up's fill under the lists, which every build starts from.
    static void Refill() {
        for (uint32_t a = battletest::kFilledFirst; a <= battletest::kFilledLast; ++a) SetB(a, 0xFF);
    }
    static void PlantRecord(uint32_t table, uint32_t n, uint8_t byte0, uint8_t cost) {
        // Attacks and beasts share this layout: 14 bytes a record, with the MP cost at byte 5.
        RomImageSandbox::At(table + 14 * n) = byte0;
        RomImageSandbox::At(table + 14 * n + 5) = cost;
    }
    static void Learn(uint32_t id, std::initializer_list<uint32_t> spells) {
        // 0xFF in a character's 64-byte table means the spell is learned.
        for (uint32_t n : spells) SetB(kSpellTables + 64 * id + n, 0xFF);
    }
    static std::vector<uint8_t> Entry(uint32_t slot, uint32_t k) {
        std::vector<uint8_t> out;
        // An entry is four bytes: id, 0xFF, record byte 0, MP cost.
        for (uint32_t b = 0; b < 4; ++b) out.push_back(B(kListBases[slot] + 4 * k + b));
        return out;
    }

private:
    RomImageSandbox rom_;
};

using V = std::vector<uint8_t>;

// A row of three is listed when at least one of its spells is known, and the unknown ones stay as
// 0xFF holes. Spell 5 therefore sits at position 8: one row of group A, the row of spell 0, then
// two holes before it.
TEST_F(MagicListTest, RowsKeepTheirHolesAndInsightsTheirPlaces) {
    SetB(0x02003ED8 + 0, 1);
    SetB(0x02003ED8 + 2, 1);     // knows the same spells: one entry each
    SetB(0x02003ED8 + 4, 0x0D);  // no spell-learning table
    Learn(1, {0, 5, 46, 0x39});  // 0x39 is in none of the order's groups
    Learn(0x0D, {7});
    Learn(2, {8});  // not in the party
    SetB(kConfig, 0);
    // Insight n is bit n % 8 of byte n / 8, so 0x40 in the second byte is insight 8 + 6 = 14.
    SetB(0x02001D29, 0x01);  // insights 0, 14 and 23
    SetB(0x02001D2A, 0x40);
    SetB(0x02001D2B, 0x80);
    SetB(0x02001863, 7);
    SetB(0x02001864, 29);
    // A marker value, so that the check at the end can tell that this byte was given back.
    SetB(0x020011DF, 0x5A);

    CallUnderContract(BtlSetBuildMagicList, Regs(), Contract().Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));

    // Group A's first row (45, 46, 47), group B's first two rows (0, 1, 2) and (3, 4, 5).
    V spells;
    for (uint32_t p = 0; p < 12; ++p) spells.push_back(B(kKnownList + p));
    EXPECT_EQ(spells, (V{0xFF, 46, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0xFF, 5, 0xFF, 0xFF, 0xFF}));
    for (uint32_t p = 12; p < 64; ++p) EXPECT_EQ(B(kKnownList + p), 0xFF) << p;
    // Insights are never packed: insight n always has position 64 + n and attack id 0x8B + n, so
    // insight 14 is 0x99 at position 78.
    EXPECT_EQ(B(kKnownList + 64), 0x8B);
    EXPECT_EQ(B(kKnownList + 65), 0xFF);
    EXPECT_EQ(B(kKnownList + 78), 0x99);
    EXPECT_EQ(B(kKnownList + 87), 0xA2);
    EXPECT_EQ(B(kInsightCount), 3);

    EXPECT_EQ(B(kPositions + 46), 2);
    EXPECT_EQ(B(kPositions + 0), 4);
    EXPECT_EQ(B(kPositions + 5), 9);
    EXPECT_EQ(B(kPositions + 0x39), 0xFF);
    EXPECT_EQ(B(kPositions + 7), 0xFF);
    EXPECT_EQ(B(kPositions + 8), 0xFF);
    EXPECT_EQ(B(kPositions + 0x8B), 65);
    EXPECT_EQ(B(kPositions + 0x99), 79);
    EXPECT_EQ(B(kPositions + 0xA2), 88);

    // The build does not look at who is in a slot: the character without a spell table and the
    // empty slot 3 get the full list as well. Entry k holds position k - 1.
    for (uint32_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Entry(slot, 1), (V{0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(Entry(slot, 2), (V{46, 0xFF, 0x40 + 46, 92}));
        EXPECT_EQ(Entry(slot, 3), (V{0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(Entry(slot, 4), (V{0, 0xFF, 0x40, 0}));
        EXPECT_EQ(Entry(slot, 9), (V{5, 0xFF, 0x45, 10}));
        // An insight's entry carries its number, 0, and not its attack id 0x8B, while byte 2 and
        // the cost come from the record of 0x8B.
        EXPECT_EQ(Entry(slot, 65), (V{0, 0xFF, 0x40 + (0x8B & 0x3F), 2 * (0x8B & 0x3F)}));
        EXPECT_EQ(Entry(slot, 66), (V{0xFF, 0xFF, 0xFF, 0xFF}));
        // The record of 0x99 says cost 50; the play time replaces it with 14.
        EXPECT_EQ(Entry(slot, 79), (V{14, 0xFF, 0x40 + (0x99 & 0x3F), 14}));  // 2 x 7 hours
        EXPECT_EQ(Entry(slot, 88), (V{23, 0xFF, 0x40 + (0xA2 & 0x3F), 2 * (0xA2 & 0x3F)}));
    }
    // Entry 0 is the member step's.
    EXPECT_EQ(Entry(0, 0), (V{0xFF, 0xFF, 0xFF, 0xFF}));
    // The order hook's rows stay in the work area; its last byte is given back.
    EXPECT_EQ(B(0x020011A1), 46);
    EXPECT_EQ(B(0x020011DF), 0x5A);
}

TEST_F(MagicListTest, InsightCostFollowsTheKeptPlayTime) {
    SetB(0x02001D2A, 0x40);  // insight 14 only
    SetB(0x02001863, 7);
    // The cost is twice the hours, plus 1 from minute 30 on: 7:29 gives 14 and 7:30 gives 15. The
    // last round goes back to 14, so the cost is worked out anew in each build.
    for (const auto& [minutes, cost] : {std::pair{29, 14}, std::pair{30, 15}, std::pair{0, 14}}) {
        SetB(0x02001864, minutes);
        SetB(kInsightCount, 0);
        BtlSetBuildMagicList();
        EXPECT_EQ(Entry(2, 79)[3], cost) << minutes;
        EXPECT_EQ(B(kInsightCount), 1);
    }
}

TEST_F(MagicListTest, PartyWithoutLearnersListsInsightsOnly) {
    SetB(0x02003ED8 + 6, 0x0C);
    Learn(0x0C, {1, 2, 3});  // past the learners' tables: never read as one
    SetB(0x02001D29, 0x02);
    BtlSetBuildMagicList();
    for (uint32_t p = 0; p < 64; ++p) EXPECT_EQ(B(kKnownList + p), 0xFF) << p;
    EXPECT_EQ(B(kKnownList + 65), 0x8C);
    EXPECT_EQ(Entry(3, 66)[0], 1);
    EXPECT_EQ(B(kInsightCount), 1);

    // The byte after the 88 positions is no position: an id there changes no member's list.
    auto lists = [] {
        std::vector<uint8_t> out;
        // Covers the four lists in full, as each ends where the next begins.
        for (uint32_t a = kListBases[0]; a < kListBases[3] + 356; ++a) out.push_back(B(a));
        return out;
    };
    const std::vector<uint8_t> before = lists();
    Refill();
    SetB(kInsightCount, 0);
    // 0x20 has a valid record. A build that went one position too far would write its entry behind
    // entry 88, which is entry 0 of the next slot's list.
    SetB(kKnownList + 88, 0x20);
    BtlSetBuildMagicList();
    EXPECT_EQ(lists(), before);
}

TEST_F(MagicListTest, TheConfiguredOrderLaysTheGroupsOut) {
    SetB(0x02003ED8 + 0, 3);
    // Each of the three spells is the first of its row and belongs to a different group, so the
    // places they land in show the order of the groups.
    Learn(3, {45, 24, 0});
    struct Case {
        uint8_t order;
        V first;  // positions 0 to 8
    } const cases[] = {
        {0, {45, 0xFF, 0xFF, 0, 0xFF, 0xFF, 24, 0xFF, 0xFF}},  // A, B, C
        {1, {45, 0xFF, 0xFF, 24, 0xFF, 0xFF, 0, 0xFF, 0xFF}},  // A, C, B
        {5, {24, 0xFF, 0xFF, 0, 0xFF, 0xFF, 45, 0xFF, 0xFF}},  // C, B, A
    };
    for (const Case& c : cases) {
        SetB(kConfig, c.order);
        Refill();
        BtlSetBuildMagicList();
        V first;
        for (uint32_t p = 0; p < 9; ++p) first.push_back(B(kKnownList + p));
        EXPECT_EQ(first, c.first) << int{c.order};
    }
}

TEST_F(MagicListTest, RecordReadersKeepX) {
    struct Case {
        void (*routine)();
        uint8_t n;
        // The MP cost is in the high byte and record byte 0 in the low one: attack 0xFF has cost 2
        // x 63 = 0x7E and byte 0 0x7F.
        uint16_t a;
    } const cases[] = {
        {BtlSetReadSpellInfo, 0, 0x0040},
        {BtlSetReadSpellInfo, 0xFF, 0x7E7F},
        {BtlSetReadPhantomBeastInfo, 3, 0x0D93},
    };
    for (const Case& c : cases) {
        const After after = CallUnderContract(c.routine, Regs(c.n), Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry));
        EXPECT_EQ(after.regs.a, c.a) << int{c.n};
    }
}

TEST_F(MagicListTest, MpCostAdjustment) {
    struct Case {
        // Flag 0x20 halves the cost and rounds up, so 5 becomes 3; the 1 added first wraps in
        // eight bits, so 255 becomes 0. Flag 0x40 makes any cost 1, even 0, and wins when both are
        // set. The other bits change nothing.
        uint8_t flags, cost, adjusted;
    } const cases[] = {
        {0x00, 7, 7},     {0x20, 5, 3},     {0x20, 4, 2},   {0x20, 1, 1},   {0x20, 0, 0},
        {0x20, 255, 0},   {0x40, 0, 1},     {0x40, 200, 1}, {0x60, 9, 1},   {0x9F, 9, 9},
    };
    for (const Case& c : cases) {
        SetB(0x020000F8, c.flags);
        const After after = CallUnderContract(BtlSetAdjustMpCost, Regs(c.cost), Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry));
        // The flags come back in the high byte of A.
        EXPECT_EQ(after.regs.a, c.flags << 8 | c.adjusted) << int{c.flags} << " " << int{c.cost};
    }
}

// A member's step on a party-wide list in slot 1's magic list.
class MemberMagicTest : public MagicListTest {
protected:
    // The byte offset of slot 1 in the per-member word arrays, not the register mask
    // battletest::kX.
    static constexpr uint32_t kX = 2;
    static constexpr uint32_t kRecordOffset = 37 * 4;

    void SetUp() override {
        MagicListTest::SetUp();
        // The step finds the list and the character record through these two words. Record 4 is
        // used for slot 1 so that mixing up the two numbers would fail.
        SetW(0x0200302C + kX, kListBases[1] & 0xFFFF);
        SetW(0x02003010 + kX, kRecordOffset);
        PlantList();
    }
    // Entries 1, 2, 65 and 66 of the party's list, the rest of entries 0 to 88 empty, and
    // no phantom beast.
    static void PlantList() {
        for (uint32_t k = 0; k <= 88; ++k) PutEntry(k, 0xFF, 0xFF, 0xFF);
        PutEntry(1, 3, 0x43, 5);
        PutEntry(2, 7, 0x47, 4);
        PutEntry(65, 0, 0x4B, 1);
        PutEntry(66, 1, 0x4C, 0);
        SetB(0x02001600 + kRecordOffset + 30, 0xFF);
    }
    static void PutEntry(uint32_t k, uint8_t id, uint8_t byte2, uint8_t cost) {
        const uint32_t at = kListBases[1] + 4 * k;
        SetB(at, id);
        SetB(at + 1, 0xFF);
        SetB(at + 2, byte2);
        SetB(at + 3, cost);
    }
    static void Run(uint8_t id, uint8_t flags) {
        SetB(0x02003ED8 + kX, id);
        SetB(0x02003C45 + kX, flags);
        // Only the low byte of X is promised back, unlike in the party-wide build.
        CallUnderContract(BtlSetPrepareMemberMagic, Regs(0, kX),
                          Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
    }
    static V Entry1(uint32_t k) { return Entry(1, k); }
};

// Character 0x0C keeps everything and 0x0D nothing. The learners 2 and 5 keep the insights and
// only the spells in their own tables. The count covers spells alone, so 0x0C counts 2 although
// four entries stay.
TEST_F(MemberMagicTest, CharacterKindDecidesTheEntriesKept) {
    Learn(2, {3});
    struct Case {
        uint8_t id;
        V e1, e2, e65, e66;
        uint8_t count;
    } const cases[] = {
        {0x0C, {3, 0xFF, 0x43, 5}, {7, 0xFF, 0x47, 4}, {0, 0xFF, 0x4B, 1}, {1, 0xFF, 0x4C, 0}, 2},
        {0x0D, {0xFF, 0xFF, 0x43, 0}, {0xFF, 0xFF, 0x47, 0}, {0xFF, 0xFF, 0x4B, 0}, {0xFF, 0xFF, 0x4C, 0}, 0},
        {2, {3, 0xFF, 0x43, 5}, {0xFF, 0xFF, 0x47, 0}, {0, 0xFF, 0x4B, 1}, {1, 0xFF, 0x4C, 0}, 1},
        {5, {0xFF, 0xFF, 0x43, 0}, {0xFF, 0xFF, 0x47, 0}, {0, 0xFF, 0x4B, 1}, {1, 0xFF, 0x4C, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.id});
        // The previous case emptied entries in place, so each case needs the list planted again.
        PlantList();
        Run(c.id, 0);
        EXPECT_EQ(Entry1(1), c.e1);
        EXPECT_EQ(Entry1(2), c.e2);
        // An empty entry has its cost set to 0 too, so only the id tells that it is unused.
        EXPECT_EQ(Entry1(3), (V{0xFF, 0xFF, 0xFF, 0}));
        EXPECT_EQ(Entry1(65), c.e65);
        EXPECT_EQ(Entry1(66), c.e66);
        EXPECT_EQ(B(0x02003CF8 + kX), c.count);
        EXPECT_EQ(Entry1(0), (V{0xFF, 0xFF, 0xFF, 0xFF}));  // no phantom beast
        EXPECT_EQ(B(0x020000F6), c.count);
        EXPECT_EQ(B(0x020000F7), 0xFF);
    }
}

TEST_F(MemberMagicTest, CostModifiersApplyToEveryKeptEntry) {
    Run(0x0C, 0x20);
    EXPECT_EQ(Entry1(1)[3], 3);
    EXPECT_EQ(Entry1(2)[3], 2);
    EXPECT_EQ(Entry1(65)[3], 1);
    EXPECT_EQ(Entry1(66)[3], 0);
    // Without this the second run would start from costs that are already halved.
    PlantList();
    Run(0x0C, 0x60);
    for (uint32_t k : {1, 2, 65, 66}) EXPECT_EQ(Entry1(k)[3], 1) << k;
}

TEST_F(MemberMagicTest, EquippedPhantomBeastFillsEntryZero) {
    SetB(0x02001600 + kRecordOffset + 30, 3);
    // Character 0x0D loses its magic list but still gets the beast, which does not add to the
    // spell count.
    Run(0x0D, 0x20);
    EXPECT_EQ(Entry1(0), (V{3, 0xFF, 0x93, 7}));  // cost 13 halved
    EXPECT_EQ(B(0x02003344 + kX), 3);
    EXPECT_EQ(B(0x02003345 + kX), 0x93);
    EXPECT_EQ(B(0x020000F7), 3);
    EXPECT_EQ(B(0x02003CF8 + kX), 0);

    PlantList();
    SetB(0x02001600 + kRecordOffset + 30, 0x80);
    // With 0x80 as the beast byte nothing is equipped: these two bytes must keep their marker
    // values and entry 0 stays empty, yet the raw 0x80 is still passed on in 0x020000F7.
    SetB(0x02003344 + kX, 0x11);
    SetB(0x02003345 + kX, 0x22);
    Run(0x0C, 0);
    EXPECT_EQ(Entry1(0), (V{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(B(0x02003344 + kX), 0x11);
    EXPECT_EQ(B(0x02003345 + kX), 0x22);
    EXPECT_EQ(B(0x020000F7), 0x80);
}

}  // namespace

}  // namespace magic_lists_test
