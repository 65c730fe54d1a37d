// The AI script conditions as one table of battle states, plus the ones that pick targets
// at random or change the run's mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle_fixture.h"
#include "game/battle/monsters.h"
#include "machine/cpu_state.h"

namespace {

using battletest::IndexBefore;
using battletest::OwnBit;

// An even combatant offset: monsters run from 8 to 18, so this is the third monster slot, bit 2 of
// the monster set bytes.
constexpr uint32_t kOwner = 12;
constexpr uint16_t kBefore = 0x5A5A;  // the default targets before the test

// Fixture that starts with every slot filled and runs one condition at a time through Test, which
// also resets the default targets so that a change can be seen.
class AiConditionsTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // A row empties a slot again by writing 0xFFFF to its word.
        for (uint32_t y = 8; y <= 18; y += 2) SetW(0x02001FF9 + y, 0x0001);  // every monster slot filled
        for (uint32_t x = 0; x <= 6; x += 2) SetB(0x02003ED8 + x, x);        // every party slot filled
    }

    // Condition byte with parameters, owner Y: the carry afterwards.
    bool Test(uint8_t condition, uint8_t p1, uint8_t p2, uint32_t owner = kOwner) {
        SetB(0x02003A2E, p1);
        SetB(0x02003A2F, p2);
        SetW(0x020000FC, kBefore);
        // Test enters the routine as if the condition byte had been shifted left: X holds the
        // doubled number and the carry holds bit 7. For 0x85 that is X = 0x0A with the carry set.
        // The carry matters, because some conditions hand it back unchanged or add it to an
        // address.
        EmuSetX((condition << 1) & 0xFF);
        EmuSetY(owner);
        EmuFlags = condition >> 7;
        BtlTestAiCondition();
        return (EmuFlags & 1) != 0;
    }
    uint16_t Targets() { return W(0x020000FC); }
};

TEST_F(AiConditionsTest, ConditionBytesOutsideTheTableGiveTheirBit7) {
    for (uint32_t c = 0; c < 256; ++c) {
        const uint32_t n = c & 0x7F;
        // Keeps only the numbers without a test of their own: 0, 10 and 0x1D to 0x7F. For these
        // the incoming carry must come back, so 0x0A gives false and 0x8A true.
        if (n != 0 && n != 10 && n < 0x1D) continue;
        EXPECT_EQ(Test(static_cast<uint8_t>(c), 0, 0), c >= 0x80) << c;
        EXPECT_EQ(Targets(), kBefore) << c;
    }
}

// One row: state changes memory after a fresh set-up, then the condition runs with p1 and p2. The
// targets are an int so that -1 lies outside the range of 16-bit masks.
struct Case {
    const char* what;
    std::function<void()> state;
    uint8_t condition, p1, p2;
    bool holds;
    int targets;  // the default targets afterwards; -1: unchanged
};

TEST_F(AiConditionsTest, EachConditionAgainstABattleStateThatMakesItHoldOrFail) {
    // These helpers return the write instead of doing it, since the table is built before the
    // set-up of each row. They capture by value because their arguments are gone when the write
    // finally runs.
    auto set = [](uint32_t a, uint32_t v) { return [=] { EmuMapWrite8(a, v); }; };
    auto setW = [](uint32_t a, uint32_t v) { return [=] { EmuMapWrite16(a, v); }; };
    // Fills the owner's entry in two tables: who holds a combatant offset, or 0xFF for no one, and
    // value holds what came with it.
    auto hit = [](uint32_t who, uint32_t value, uint8_t c, uint8_t v) {
        return [=] {
            EmuMapWrite8(who + kOwner, c);
            EmuMapWrite8(value + kOwner, v);
        };
    };
    // Most conditions sit next to their limit: the first pool holds at 256 against 2 x 128 and
    // fails at 257. A failed comparison still leaves the chosen target behind, while an empty slot
    // leaves the targets as they were. Bit 7 moves the hit conditions one byte on, so 0x83 reads
    // 0x020032A5 instead of 0x020032A4. Where a row says the carry is kept, the result is simply
    // bit 7 of the condition.
    const Case cases[] = {
        {"hit 0 value p2", hit(0x02003290, 0x02003D48, 14, 0x07), 1, 0x05, 0x07, true, OwnBit(14)},
        {"hit 0 no one", hit(0x02003290, 0x02003D48, 0xFF, 0x07), 0x81, 0x07, 0x07, false, -1},
        {"hit 0 other value", hit(0x02003290, 0x02003D48, 14, 0x08), 1, 0x05, 0x07, false, -1},
        {"hit 1 value p1", hit(0x02003291, 0x02003D49, 2, 0x05), 2, 0x05, 0x07, true, OwnBit(2)},
        {"hit 2", hit(0x020032A4, 0x02003D5C, 4, 0x05), 3, 0x05, 0x00, true, OwnBit(4)},
        {"hit 2 bit 7 reads hit 3", hit(0x020032A5, 0x02003D5D, 6, 0x05), 0x83, 0x05, 0x00, true, OwnBit(6)},
        {"hit 3 bits", hit(0x020032A5, 0x02003D5D, 8, 0x06), 4, 0x02, 0x00, true, OwnBit(8)},
        {"hit 3 no bits", hit(0x020032A5, 0x02003D5D, 8, 0x06), 4, 0x01, 0x00, false, -1},
        {"hit 3 bit 7 one further", hit(0x020032A6, 0x02003D5E, 16, 0x06), 0x84, 0x02, 0x00, true, OwnBit(16)},
        {"link", set(0x0200327C + kOwner, 18), 5, 0, 0, true, OwnBit(18)},
        {"no link keeps the carry", set(0x0200327C + kOwner, 0xFF), 0x85, 0, 0, true, -1},
        {"first pool 256 <= 2 x 128", setW(0x02003BF4 + 10, 256), 6, 0x31, 2, true, OwnBit(10)},
        {"first pool 257", setW(0x02003BF4 + 10, 257), 6, 0x31, 2, false, OwnBit(10)},
        {"first pool, empty slot", setW(0x02001FF9 + 10, 0xFFFF), 6, 0x31, 2, false, -1},
        {"second pool 9 <= 9", setW(0x02003C08 + 2, 9), 7, 0x02, 9, true, OwnBit(2)},
        {"second pool 10", setW(0x02003C08 + 2, 10), 7, 0x02, 9, false, OwnBit(2)},
        {"own time 0x204 / 2 >= 0x102", setW(0x02003DC0 + kOwner, 0x0204), 11, 0x02, 0x01, true, -1},
        {"own time 0x203 / 2", setW(0x02003DC0 + kOwner, 0x0203), 11, 0x02, 0x01, false, -1},
        {"variable 3 = 4 not below 4", set(0x02003EB3, 4), 12, 3, 4, false, -1},
        {"variable 3 = 4 at least 4", set(0x02003EB3, 4), 13, 3, 4, true, -1},
        {"owner's variable 40", set(0x02003DAC + kOwner, 4), 13, 40, 5, false, -1},
        {"target byte 5 below 6", set(0x02003B18 + 14, 5), 14, 0x33, 6, true, OwnBit(14)},
        {"target byte 6 at least 6", set(0x02003B18 + 14, 6), 15, 0x33, 6, true, OwnBit(14)},
        {"one kind", set(0x02003ECA, 1), 16, 0, 0, true, -1},
        {"two kinds", set(0x02003ECA, 2), 16, 0, 0, false, -1},
        {"owner in the monster set", set(0x02003A75, 0x04), 17, 0, 0, true, -1},
        {"owner not in the monster set", set(0x02003A75, 0x03), 17, 0, 0, false, -1},
        {"owner loaded and gone", set(0x02003A73, 0x04), 18, 0, 0, true, -1},
        {"slots 0 and 1 gone, 1 still there", [] { EmuMapWrite8(0x02003A73, 0x03); EmuMapWrite8(0x02003A75, 0x02); }, 18, 0x03, 0, false, -1},
        {"one monster left, at most 1", set(0x02003A77, 1), 19, 1, 1, true, -1},
        {"two monsters left", set(0x02003A77, 2), 19, 1, 1, false, -1},
        {"party of 3 at least 3", set(0x02003A76, 3), 19, 0, 3, true, -1},
        {"party of 2", set(0x02003A76, 2), 19, 0, 3, false, -1},
        {"variable bit 2 set", set(0x02003EB5, 0x04), 20, 5, 2, true, -1},
        {"variable bit 2 clear", set(0x02003EB5, 0x04), 21, 5, 2, false, -1},
        {"battle time", setW(0x02003A44, 0x0020), 22, 0x10, 0, true, -1},
        {"battle time short", setW(0x02003A44, 0x001F), 22, 0x10, 0, false, -1},
        {"target found", [] {}, 23, 0x30, 0, true, OwnBit(8)},
        {"no target", setW(0x02001FF9 + 8, 0xFFFF), 23, 0x30, 0, false, -1},
        {"game bit 3 clear", set(0x02001EDF, 0xF7), 24, 0, 0, true, -1},
        {"game bit 3 set keeps the carry", set(0x02001EDF, 0x08), 24, 0, 0, false, -1},
        {"owner bit in p1", [] {}, 25, 0x04, 0, true, -1},
        {"owner bit not in p1", [] {}, 0x99, 0x03, 0, true, -1},
        {"target bits meet", set(0x02003BE0 + 16, 0x30), 26, 0x34, 0x10, true, OwnBit(16)},
        {"target bits miss", set(0x02003BE0 + 16, 0x30), 26, 0x34, 0x01, false, OwnBit(16)},
        {"formation", setW(0x020011E0, 0x0123), 27, 0x23, 0x01, true, -1},
        {"other formation", setW(0x020011E0, 0x0124), 27, 0x23, 0x01, false, -1},
        {"28", [] {}, 28, 0, 0, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets a fresh battle, otherwise a slot emptied or a variable set by one row
        // would decide later ones. The row's own state must come after SetUp, which fills the
        // slots again.
        TearDown();
        SetUp();
        c.state();
        EXPECT_EQ(Test(c.condition, c.p1, c.p2), c.holds);
        EXPECT_EQ(Targets(), c.targets < 0 ? kBefore : c.targets);
    }
}

TEST_F(AiConditionsTest, TheActorCodeLeavesNoPartyMemberInTheTargets) {
    for (uint8_t n : {6, 7, 8, 14, 15, 23, 26}) {
        SCOPED_TRACE(int(n));
        // Gives the owner at offset 2 status bit 3, the bit that condition 8 looks for with p2 =
        // 3. The owner would match, and still must not appear among the targets.
        SetW(0x02003EE4 + 2, 0x0008);
        // The result is ignored here; only the low byte of the mask, which holds the party, is of
        // interest.
        Test(n, 0x36, 0x03, 2);
        EXPECT_EQ(Targets() & 0x00FF, 0);
    }
    // The same code with a monster as the owner does choose the owner.
    EXPECT_TRUE(Test(23, 0x36, 0, 10));
    EXPECT_EQ(Targets(), OwnBit(10));
}

TEST_F(AiConditionsTest, StatusBitTestsNarrowToTheSetsAndPickOneAtRandom) {
    SetW(0x02003EF8 + 10, 0x0008);  // second status word, bit 3
    SetW(0x02003EF8 + 14, 0x0008);
    // One word covers both sets: the low byte is the party's and the high byte the monsters'.
    // Combatant 14 has the status bit too but is outside the set, so 10 is the only candidate and
    // no luck is involved.
    SetW(0x02003A74, OwnBit(10));  // party set empty, monster set with 10 only
    EXPECT_TRUE(Test(8, 0x38, 0x13));
    EXPECT_EQ(Targets(), OwnBit(10));
    // The routine strips the 0x10 from p2 in memory and leaves the bit number 3. Test writes p2
    // anew for each call, so the next one starts from 0x13 again.
    EXPECT_EQ(B(0x02003A2F), 0x03);
    EXPECT_FALSE(Test(9, 0x38, 0x13));

    SetW(0x02003EE4 + 10, 0x0008);  // first status word, bit 3, both; no narrowing
    // Combatant 16 is not in the monster set planted above, so its being picked shows that p2
    // without 0x10 skips the narrowing.
    SetW(0x02003EE4 + 16, 0x0008);
    uint16_t seen = 0;
    // The lowest and the highest draw must land on different candidates. Each run leaves a single
    // target, and the two together make up both bits.
    for (uint8_t drawn : {0x00, 0xFF}) {
        SetB(0x020000BE, IndexBefore(drawn));
        EXPECT_TRUE(Test(8, 0x38, 0x03));
        EXPECT_TRUE(Targets() == OwnBit(10) || Targets() == OwnBit(16)) << Targets();
        seen |= Targets();
    }
    EXPECT_EQ(seen, OwnBit(10) | OwnBit(16));
    // No one has bit 4, so the condition fails and the targets end up empty instead of keeping
    // their old value.
    EXPECT_FALSE(Test(8, 0x38, 0x04));
    EXPECT_EQ(Targets(), 0);
}

TEST_F(AiConditionsTest, Condition18LiftsRestrictedModeBeforeItsTest) {
    SetB(0x020000F8, 0xFF);
    // The condition itself fails, yet the mode byte is cleared, so the lifting does not depend on
    // the result.
    EXPECT_FALSE(Test(18, 0x01, 0));
    EXPECT_EQ(B(0x020000F8), 0);
    // The first call cleared the byte, so it is set again before condition 28 is tried.
    SetB(0x020000F8, 0xFF);
    EXPECT_TRUE(Test(28, 0, 0));
    EXPECT_EQ(B(0x020000F8), 0);
}

TEST_F(AiConditionsTest, BitForIndex16RepeatsEvery17) {
    // The index is taken modulo 17, not 16: 16 gives no bit at all, 17 starts over at bit 0, and
    // 0xEF is 239 = 14 * 17 + 1, which gives 2.
    const std::pair<uint8_t, uint16_t> cases[] = {{0, 1}, {3, 8}, {15, 0x8000}, {16, 0}, {17, 1}, {0xEF, 1u << (0xEF % 17)}};
    for (const auto& [n, bit] : cases) {
        EmuSetX(n);
        BtlBitForIndex16();
        EXPECT_EQ(EmuGetA() & 0xFFFF, bit) << int(n);
    }
}

}  // namespace
