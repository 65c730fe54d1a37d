// The pass after an attack's targets: HP and MP changes with knock-outs and attacker
// notes, and the numbers queued for the display singly or as a group.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/battle_actions.h"
#include "game/battle/target_outcome.h"
#include "target_outcome_support.h"

namespace battletest::pending_changes_test {
namespace {

// Fills the damage, healing and missed arrays, indexed by the doubled combatant number, then runs
// either the whole pass through Apply or the step for one target through Run. The results are read
// from HP and MP, the attacker notes, the damage pool and the display script. Reset gives the ten
// combatants 500 of 999 HP, and tests with several cases call it between them so that no request
// or note carries over.
constexpr uint32_t kPool = 0x02003A36, kGroupSlot = 0x02003A34, kGroups = 0x02002BCE;
constexpr uint32_t kDisplayQueue = 0x02002C6E, kZeroSet = 0x02003A3C, kReversal = 0x02003C95;
constexpr uint32_t kNoted = 0x020032E0, kLastDamager = 0x0200327C, kUpdate = 0x02003204;
constexpr ScriptRecord kEnd{0xFF, 0xFF, 0xFFFF};  // what the script held after the records

class PendingChanges : public OutcomeTest {
protected:
    void Reset() override {
        OutcomeTest::Reset();
        // The refusal count is compared with exactly 1 in one test, so refusals from earlier runs
        // must not add to it.
        BtlActResetGroupSlotsRefused();
        for (uint32_t x = 0; x <= 18; x += 2) {
            SetW(kHp + x, 500);
            SetW(kMaxHp + x, 999);
            SetB(kNoted + x, 0);
        }
    }
    static void Apply(uint32_t attacker) {
        EmuSetX(attacker);
        // An arbitrary marker: the first test checks that the pass returns with X and Y as they
        // were.
        EmuSetY(0x33);
        BtlActApplyPendingChanges();
    }
    static void ExpectArraysEmpty() {
        // 0xFFFF marks a word without a value, whereas 0 is a real amount that gets displayed.
        for (uint32_t x = 0; x < 40; x += 2) EXPECT_EQ(W(kDamage + x), 0xFFFF) << x;
    }
};

TEST_F(PendingChanges, FourValuesShowSinglyHighestFirst) {
    SetW(kDamage + 0, 0);
    SetW(kDamage + 8, 12);
    SetW(kHealing + 12, 40);
    SetW(kMissed, OwnBit(18) | OwnBit(8));
    Apply(2);
    // Records carry the halved offset, so 18 becomes combatant 9. A miss is shown as 0x4000 and
    // healing has bit 15 set. Offset 8 is marked as missed but also has damage, and only its 12
    // appears.
    EXPECT_EQ(Script(), (std::vector<ScriptRecord>{{0x0B, 9, 0x4000}, {0x0B, 6, 0x8000 | 40}, {0x0B, 4, 12}, {0x0B, 0, 0}, kEnd}));
    EXPECT_EQ(B(kGroupSlot), 0);
    EXPECT_EQ(W(kHp + 0), 500);
    EXPECT_EQ(W(kHp + 8), 488);
    EXPECT_EQ(W(kHp + 12), 540);
    ExpectArraysEmpty();
    EXPECT_EQ(EmuGetX(), 2);
    EXPECT_EQ(EmuGetY(), 0x33);
}

TEST_F(PendingChanges, FiveValuesMakeOneGroupAndDamageThenHealingTwoBatches) {
    for (uint32_t x : {0, 2, 4, 6, 8}) SetW(kDamage + x, x + 1);
    SetW(kHealing + 8, 100);
    SetB(kGroupSlot, 1);
    Apply(10);
    // Command 3 for the first batch and 0x0B for the healing alone.
    const auto script = Script();
    // The two batches plus the end marker. Five damage values are enough for a group, while the
    // single healing value gets a record of its own.
    ASSERT_EQ(script.size(), 3u);
    EXPECT_EQ(script[0].command, 3);
    EXPECT_EQ(script[1], (ScriptRecord{0x0B, 4, 0x8000 | 100}));
    EXPECT_EQ(B(kGroupSlot), 2);
    // A group takes 20 bytes, one word per combatant, so index 1 starts at offset 20. Combatants
    // without damage are filled with 0xFFFF.
    const uint32_t slot = kGroups + 20;
    for (uint32_t x = 0; x < 20; x += 2) EXPECT_EQ(W(slot + x), x <= 8 ? x + 1 : 0xFFFF) << x;
    EXPECT_EQ(W(kHp + 8), 500 - 9 + 100);
    ExpectArraysEmpty();
}

// A ninth group would be written over the action display queue: the numbers are shown
// singly instead.
TEST_F(PendingChanges, NoGroupSlotLeftShowsSingly) {
    for (uint32_t x : {0, 2, 4, 6, 8}) SetW(kDamage + x, 7);
    SetB(kGroupSlot, 8);
    // Eight groups of 20 bytes from 0x02002BCE end at 0x02002C6E, exactly where this queue begins;
    // the marker word would reveal a write past the last group.
    SetW(kDisplayQueue, 0xBEEF);
    Apply(10);
    EXPECT_EQ(Script().size(), 6u);
    EXPECT_EQ(B(kGroupSlot), 8);
    EXPECT_EQ(W(kDisplayQueue), 0xBEEF);
    EXPECT_EQ(BtlActGetGroupSlotsRefused(), 1u);
}

TEST_F(PendingChanges, PoolLosesTheSlotTargetsDamageDownToZero) {
    struct Case {
        uint16_t pool, damage, left;
    } const cases[] = {{100, 30, 70}, {20, 30, 0}, {30, 30, 0}};
    for (const Case& c : cases) {
        Reset();
        SetW(kPool, c.pool);
        SetB(kSlotA, 2);
        SetW(kDamage + 2, c.damage);
        // Damage to someone other than the slot target must not drain the pool: counting this 50
        // as well would leave 20 in the first case instead of 70.
        SetW(kDamage + 4, 50);
        Apply(10);
        EXPECT_EQ(W(kPool), c.left);
        EXPECT_EQ(W(kHp + 2), 500);  // a filled slot spares everyone
        EXPECT_EQ(W(kHp + 4), 500);
    }
}

// Damage and healing are netted first, and the carry reports a net loss. The result is held
// between 0 and the maximum: 500 + 600 stops at 999 and 500 - 600 at 0. Reaching 0 HP requests
// 0x0080 unless status 0x0002 is present. MP running out leaves HP alone unless the reversal bit
// is set, in which case HP drops to 0 too.
TEST_F(PendingChanges, ChangeHpOrMp) {
    struct Case {
        const char* what;
        uint32_t kind;  // 0 HP, 2 MP
        uint16_t damage, healing, value, max;
        uint16_t status1;
        uint8_t reversal;
        bool carry;
        uint16_t after, hpAfter, knockOutRequest;
    } const cases[] = {
        {"net 0", 0, 30, 30, 500, 999, 0, 0, false, 500, 500, 0},
        {"healing caps at the maximum", 0, 0xFFFF, 600, 500, 999, 0, 0, false, 999, 999, 0},
        {"healing at full", 0, 0xFFFF, 1, 999, 999, 0, 0, false, 999, 999, 0},
        {"damage", 0, 100, 0xFFFF, 500, 999, 0, 0, true, 400, 400, 0},
        {"damage past HP knocks out", 0, 600, 0xFFFF, 500, 999, 0, 0, true, 0, 0, 0x0080},
        {"status 0x0002 requests nothing", 0, 500, 0xFFFF, 500, 999, 0x0002, 0, true, 0, 0, 0},
        {"MP at 0 without the bit", 2, 60, 0xFFFF, 50, 99, 0, 0, true, 0, 500, 0},
        {"MP at 0 with the bit", 2, 50, 0xFFFF, 50, 99, 0, 0x01, true, 0, 0, 0x0080},
        {"MP healing", 2, 0xFFFF, 10, 50, 55, 0, 0, false, 55, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const uint32_t valueAt = c.kind ? kMp : kHp, maxAt = c.kind ? kMaxMp : kMaxHp;
        SetW(kDamage + 8, c.damage);
        SetW(kHealing + 8, c.healing);
        SetW(valueAt + 8, c.value);
        SetW(maxAt + 8, c.max);
        SetW(kStatus1 + 8, c.status1);
        SetB(kReversal + 8, c.reversal);
        SetW(kUpdate + 8, 0);
        EXPECT_EQ(Run(BtlActChangeHpOrMp, c.kind, 8), c.carry);
        EXPECT_EQ(W(valueAt + 8), c.after);
        EXPECT_EQ(W(kHp + 8), c.hpAfter);
        EXPECT_EQ(W(kAddRequest1 + 8), c.knockOutRequest);
        if (c.hpAfter == 0) { EXPECT_EQ(EmuGetX(), 0) << "a knock-out leaves X at 0"; }
        // The update bit belongs to MP changes; HP rows leave the word at 0 even when the value
        // moves.
        const bool changed = c.damage != c.healing;
        EXPECT_EQ(W(kUpdate + 8), c.kind && changed ? 0x0080 : 0);
    }
}

TEST_F(PendingChanges, DamageNotesTheAttacker) {
    // Net 0: no attacker noted.
    SetW(kDamage + 8, 30);
    SetW(kHealing + 8, 30);
    SetB(kLastDamager + 8, 0xEE);
    Run(BtlActApplyTargetChange, 2, 8);
    EXPECT_EQ(B(kNoted + 8), 0);
    EXPECT_EQ(B(kLastDamager + 8), 0xEE);

    Reset();
    SetW(kDamage + 8, 30);
    SetB(0x02003419, 0xFF);
    Run(BtlActApplyTargetChange, 2, 8);
    // The note is 0x80 plus the attacker's halved offset, so attacker 2 gives 0x81, while the
    // last-damager byte keeps the offset 2 itself.
    EXPECT_EQ(B(kNoted + 8), 0x81);
    EXPECT_EQ(B(kLastDamager + 8), 2);
    EXPECT_EQ(EmuGetX(), 2);

    // A combatant hurting itself is noted, but not as its last damager, and keeps its
    // reaction bit.
    Reset();
    SetW(kDamage + 4, 30);
    SetB(kLastDamager + 4, 0xEE);
    SetB(0x02003419, 0xFF);
    Run(BtlActApplyTargetChange, 4, 4);
    EXPECT_EQ(B(kNoted + 4), 0x82);
    EXPECT_EQ(B(kLastDamager + 4), 0xEE);
    EXPECT_EQ(B(0x02003419), 0xFF);
}

TEST_F(PendingChanges, ForcedZeroDamageShowsZeroAndCostsNothing) {
    SetW(kDamage + 8, 250);
    SetW(kZeroSet, OwnBit(8));
    Apply(2);
    EXPECT_EQ(W(kHp + 8), 500);
    // The 250 is replaced by 0 and not discarded, so the target still gets a display record.
    EXPECT_EQ(Script(), (std::vector<ScriptRecord>{{0x0B, 4, 0}, kEnd}));
}

}  // namespace
}  // namespace battletest::pending_changes_test
