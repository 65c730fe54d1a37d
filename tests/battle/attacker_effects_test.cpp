// The special effects that work on the attacker: MP for the double boost, the weapon
// break, and the random attack number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace attacker_effects_test {
namespace {

using namespace battletest;

// Runs three attacker routines against battle memory set up by the fixture and checks the bytes
// and registers they leave. A case usually calls Fresh(), writes the few bytes that matter, fixes
// the next random byte where the draw decides the result, puts the attacker's offset in Y and
// calls the routine. Combatant offsets are even: they index word tables such as HP and MP
// directly, while the slot power bytes use the offset and the offset plus one. Expected values are
// literals worked out by hand, so a change to a formula has to be traced through the tables again.
constexpr uint32_t kBattleFlags = 0x020000B1, kActionFlags = 0x020000B2, kActionFlagsB3 = 0x020000B3;
constexpr uint32_t kScratch = 0x020000EE, kMessage = 0x02003401, kRepeatCounter = 0x02003A70;
constexpr uint32_t kTargetCount = 0x02003EC9, kBreakCounter = 0x02002F30;
constexpr uint32_t kHp = 0x02003BF4, kMp = 0x02003C08, kFlags = 0x02003AA0, kSlotPower = 0x02003B68;
constexpr uint32_t kSlotRecords = 1440;  // in the work area
constexpr uint32_t kRandomIndex = 0x020000BE;

class AttackerEffects : public ActionTest {
protected:
    // Points straight at emulated memory, so a write through it changes what the routine reads.
    // The weapon records are five bytes apart.
    static uint8_t* Records() { return EmuHostPtr(EmuGetWorkArea()) + kSlotRecords; }
};

// The result is 54 + r, plus 2 once the sum reaches 65. With r = draw * 25 / 256, draw 0x69 (105)
// gives 10 and attack 64, while 0x71 (113) gives 11, so 65 moves on to 67.
TEST_F(AttackerEffects, TheRandomAttackSkips65And66AndKeepsTheRest) {
    struct Case {
        uint8_t draw, attack;
    };
    // Draws giving r = 0, 10, 11 and 24 of 25.
    for (const Case& c : {Case{0x00, 54}, Case{0x69, 64}, Case{0x71, 67}, Case{0xFF, 80}}) {
        Fresh();
        ForceNextRandom(c.draw);
        // Only the low byte of A carries the answer; the 0xAB in the high byte has to survive,
        // along with X and Y.
        const After after = CallUnderContract(BtlActPickRandomAttack, Regs(0xAB00, 0x0012, 0x0034),
                                              Contract().Keeps(kAHi | kX | kY));
        EXPECT_EQ(after.regs.a & 0xFF, c.attack) << int(c.draw);
        EXPECT_FALSE(after.regs.carry);
        EXPECT_EQ(Draws(), 1);
    }
    // Goes through every possible random byte, so neither skipped number can hide behind a draw
    // the table above leaves out.
    for (uint32_t draw = 0; draw < 256; ++draw) {
        ForceNextRandom(static_cast<uint8_t>(draw));
        BtlActPickRandomAttack();
        const uint32_t attack = EmuGetA() & 0xFF;
        EXPECT_TRUE((attack >= 54 && attack <= 64) || (attack >= 67 && attack <= 80)) << draw << " -> " << attack;
    }
}

TEST_F(AttackerEffects, TheDoubleBoostCostsMpWhenTheAttackerHasThem) {
    struct Case {
        const char* what;
        uint8_t effect;
        uint8_t actionFlags, targets;
        uint16_t mp;
        uint16_t mpAfter;
        uint8_t b3After;
        // The scratch word shows the cost even when it isn't paid. It is the base alone, 12 or 28,
        // after a miss or without a target, and base plus 5 once the draw has been added.
        uint16_t scratch;
    };
    // The draw 0x0D adds 5 to the base cost.
    const Case cases[] = {
        {"0x0E, exactly the cost", 0x0E, 0, 1, 17, 0, 0xFD, 17},
        {"0x0E, one short", 0x0E, 0, 1, 16, 16, 0xFF, 17},
        {"0x0F runs 0x0E", 0x0F, 0, 1, 100, 83, 0xFD, 17},
        {"0x1E", 0x1E, 0, 3, 1000, 967, 0xFD, 33},
        {"missed", 0x0E, 0x02, 1, 1000, 1000, 0xFF, 12},
        {"missed 0x1E", 0x1E, 0x02, 1, 1000, 1000, 0xFF, 28},
        {"no target", 0x0E, 0, 0, 1000, 1000, 0xFF, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetB(kActionFlags, c.actionFlags);
        // Starting from all ones makes a cleared bit visible: a paid boost takes out bit 1 (0xFF
        // to 0xFD), and an unpaid one must leave the byte alone.
        SetB(kActionFlagsB3, 0xFF);
        SetB(kTargetCount, c.targets);
        SetW(kMp + 12, c.mp);
        ForceNextRandom(0x0D);
        EmuSetX(c.effect);
        // Y is the attacker's offset, hence the MP word at kMp + 12. Three targets in the 0x1E row
        // still cost 28 + 5 = 33, so the price doesn't grow with the target count.
        EmuSetY(12);
        BtlActPayDoubleBoostMp();
        EXPECT_EQ(W(kMp + 12), c.mpAfter);
        EXPECT_EQ(B(kActionFlagsB3), c.b3After);
        EXPECT_EQ(W(kScratch), c.scratch);
    }
}

// HP 129 ends in 9, so the draw is out of 10 and only 0 breaks the weapon: 0x1A gives 26 * 10 /
// 256 = 1 and it holds. HP 120 ends in 0, leaving a draw out of 1 that is 0 for any byte.
TEST_F(AttackerEffects, TheWeaponBreaksWithChanceOneInTheLastDigitOfHpPlusOne) {
    struct Case {
        const char* what;
        uint8_t attacker;
        uint16_t hp;
        uint8_t draw;
        // An odd repeat count selects the first slot, an even one the second, so 3 acts like 1.
        uint8_t repeat;
        bool breaks;
        // The two offsets are laid out differently. Power bytes of one member are neighbours, but
        // the second-slot records follow the first-slot records of all four members: attacker 6 is
        // member 3, so its second slot is power byte 7 and record 3 * 5 + 20 = 35.
        uint32_t slot, record;  // power byte index and record offset when it breaks
    };
    const Case cases[] = {
        {"HP 120 whatever the draw", 2, 120, 0xFF, 1, true, 2, 5},
        {"HP 129, draw 0", 2, 129, 0x00, 1, true, 2, 5},
        {"HP 129, draw 1 of 10", 2, 129, 0x1A, 1, false, 0, 0},
        {"second slot", 6, 120, 0x80, 2, true, 7, 35},
        {"first member, first slot", 0, 10, 0x80, 3, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        SetW(kHp + c.attacker, c.hp);
        SetB(kRepeatCounter, c.repeat);
        for (uint32_t i = 0; i < 10; ++i) SetB(kSlotPower + i, 0x30);
        for (uint32_t i = 0; i < 10; ++i) SetB(kBreakCounter + i, 0);
        // Each record begins with 0x17, the weapon that can break, and has 0x66 elsewhere, so the
        // bytes a break must not touch (2 and 4) would show up as changes.
        for (uint32_t i = 0; i < 40; ++i) Records()[i] = i % 5 == 0 ? 0x17 : 0x66;
        SetW(kScratch, 0);
        SetB(kMessage, 0xFF);
        ForceNextRandom(c.draw);
        // Taken after the setup and before the call, so the comparison covers the routine's own
        // writes and also catches stray ones.
        const MemoryDiff diff;
        EmuSetY(c.attacker);
        BtlActBreakWeapon();
        std::vector<ByteChange> expected;
        if (c.breaks) {
            expected = {
                {kScratch, 0, uint8_t(c.record)},
                {kBreakCounter + c.attacker / 2u, 0, 1},
                {kSlotPower + c.slot, 0x30, 0},
                {kMessage, 0xFF, 0x44},
                {kWorkAreaChange + kSlotRecords + c.record, 0x17, 0xFF},
                {kWorkAreaChange + kSlotRecords + c.record + 1, 0x66, 0xFF},
                {kWorkAreaChange + kSlotRecords + c.record + 3, 0x66, 0x00},
            };
            // The list is compared element by element, so it has to be in address order like the
            // changes.
            std::sort(expected.begin(), expected.end(),
                      [](const ByteChange& l, const ByteChange& r) { return l.address < r.address; });
            // Writing 0 over 0 is no change, so that entry must go. Erasing the first element
            // relies on the scratch word having the lowest address in the list.
            if (c.record == 0) expected.erase(expected.begin());  // the scratch stays 0
        }
        // The random index moves with the draw in every row, broken or not, and is left out here;
        // Draws() checks it separately.
        std::vector<ByteChange> changes;
        for (const ByteChange& ch : diff.Changes())
            if (ch.address != kRandomIndex) changes.push_back(ch);
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(Draws(), 1);
    }
}

// A break counts and clears the slot's power whatever the record holds; only a party
// member's record holding the breakable weapon is emptied.
TEST_F(AttackerEffects, ABreakKeepsRecordsThatAreNotThePartyMembersBreakableWeapon) {
    struct Case {
        const char* what;
        uint8_t attacker, repeat, recordByte;
        uint32_t slot;
    };
    const Case cases[] = {
        {"party member, another weapon", 4, 1, 0x16, 4},
        {"monster, first slot", 14, 1, 0x17, 14},
        {"monster, second slot", 14, 2, 0x17, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // HP 500 ends in 0, so the break is certain and no draw has to be forced.
        SetW(kHp + c.attacker, 500);
        SetB(kRepeatCounter, c.repeat);
        SetB(kSlotPower + c.attacker, 0x30);
        SetB(kSlotPower + c.attacker + 1, 0x30);
        // The monster rows fill the records with the breakable 0x17 itself, which shows that the
        // attacker's side, not just the weapon, decides whether a record is emptied.
        for (uint32_t i = 0; i < 40; ++i) Records()[i] = c.recordByte;
        SetB(kBreakCounter + c.attacker / 2, 0);
        const uint8_t message = B(kMessage);
        EmuSetY(c.attacker);
        BtlActBreakWeapon();
        EXPECT_EQ(B(kBreakCounter + c.attacker / 2), 1);
        EXPECT_EQ(B(kSlotPower + c.slot), 0);
        // XOR 1 gives the same combatant's other slot, which must keep its power.
        EXPECT_EQ(B(kSlotPower + (c.slot ^ 1)), 0x30);
        EXPECT_EQ(B(kMessage), message);
        for (uint32_t i = 0; i < 40; ++i) EXPECT_EQ(Records()[i], c.recordByte) << i;
    }
}

TEST_F(AttackerEffects, NoBreakWhenTheBattleOrTheAttackerForbidsIt) {
    for (int which = 0; which < 2; ++which) {
        Fresh();
        SetB(which == 0 ? kBattleFlags : kFlags + 2, which == 0 ? 0x01 : 0x05);
        // HP ending in 0 would break the weapon on any draw, so only the flag under test can
        // prevent it.
        SetW(kHp + 2, 120);
        SetB(kSlotPower + 2, 0x30);
        const MemoryDiff diff;
        EmuSetY(2);
        BtlActBreakWeapon();
        // The random index isn't filtered out here, so an empty list also proves that the routine
        // gives up before drawing.
        EXPECT_EQ(diff.Changes(), std::vector<ByteChange>{}) << which;
    }
}

}  // namespace
}  // namespace attacker_effects_test
