// The per-target special effects on statuses: the instant knock-out and its follow-up,
// the random status, and the exchange of statuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "game/battle/battle_actions.h"
#include "game/battle/special_effects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace special_effects_a_status_test {
namespace {

using namespace battletest;

// Runs special effects for one attacker and one target and checks what they request. The effect
// number goes to kEffect, the attacker's index to X and the target's to Y, and
// BtlActRunSpecialEffectA carries out the effect. Results are read from the request words for
// adding and removing statuses, and for the knock-out also from the display script and the action
// queue. Cases in a loop call Fresh() and then Prepare(), because the requests, the attack data
// and the random index are shared memory.
constexpr uint32_t kEffect = 0x020011A9, kPower = 0x020011A6, kStatusA = 0x020011AA, kStatusB = 0x020011AC;
constexpr uint32_t kRecordFlags = 0x020000A0, kHitSet = 0x020000A4, kB4 = 0x020000B4, kB6 = 0x020000B6;
constexpr uint32_t kMask = 0x020000B8, kRemembered = 0x02003A4E, kEmptyMessage = 0x0200341D;
constexpr uint32_t kGlobalHead = 0x0200340A, kWords = 0x02003420, kTargets = 0x02003520;
constexpr uint32_t kDraws = 0x02003A5C;
// Per combatant (+ index).
constexpr uint32_t kFlags = 0x02003AA0, kFlags2 = 0x02003AA1, kKeep = 0x02003C95, kResistance = 0x02003B40;
constexpr uint32_t kHp = 0x02003BF4, kMaxHp = 0x02003C1C, kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8;
// One request word for each status word, with the same bit positions. A byte access at + 1 reaches
// the upper half, so 0x20 there is status 0x2000.
constexpr uint32_t kAdd1 = 0x02003DD4, kAdd2 = 0x02003DE8, kRemove1 = 0x02003DFC, kRemove2 = 0x02003E10;

class SpecialEffectStatus : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    // Kept apart from SetUp so that loops can plant the attack again after Fresh(). The display
    // words and the power are chosen to be recognisable when a test checks that they came back.
    static void Prepare() {
        SetB(kB4, 6);
        SetB(0x020000B5, 3);
        SetW(kB6, 0x4433);
        SetW(kMask, 0x0004);
        SetB(kPower, 50);
    }
    static void Run(uint8_t effect, uint32_t attacker, uint32_t target) {
        SetB(kEffect, effect);
        EmuSetX(attacker);
        EmuSetY(target);
        BtlActRunSpecialEffectA();
    }
};

// ---- instant knock-out ------------------------------------------------------------------------

TEST_F(SpecialEffectStatus, ABlockedTargetFailsBeforeAnyDrawAndTheSavedPowerComesBack) {
    for (const uint8_t effect : {0x06, 0x1A}) {
        Fresh();
        Prepare();
        SetB(kFlags2 + 10, 0x04);
        // The reversal bit would let the target be taken without a roll, so this shows that the
        // block is tested first.
        SetB(kKeep + 10, 0x80);
        BtlActSavedPowerFlag = 1;
        BtlActSavedPower = 77;
        SetB(0x020000BE, 0);
        Run(effect, 2, 10);
        EXPECT_EQ(Draws(), 0) << int(effect);
        EXPECT_EQ(B(kPower), 77) << int(effect);
        EXPECT_EQ(B(kAdd1 + 10), 0) << int(effect);
        EXPECT_EQ(B(0x02003A72), 0) << int(effect);  // nothing shown
    }
}

TEST_F(SpecialEffectStatus, AFailedRollRestoresThePowerOnlyWhenFlagged) {
    for (const bool flagged : {false, true}) {
        Fresh();
        Prepare();
        BtlActSavedPowerFlag = flagged;
        BtlActSavedPower = 77;
        // The passing cases use a first draw below 0x40, and 0x40 itself already fails. The second
        // draw is then never made.
        ForceNextRandom(0x40);
        Run(0x1A, 2, 10);
        EXPECT_EQ(Draws(), 1);
        EXPECT_EQ(B(kPower), flagged ? 77 : 50);
        EXPECT_EQ(B(kAdd1 + 10), 0);
    }
}

TEST_F(SpecialEffectStatus, AResistedRollFails) {
    // The second draw counts with its low seven bits and must exceed the resistance. 0x7F is their
    // highest value, so it resists any draw, and only the first one needs forcing.
    SetB(kResistance + 10, 0x7F);
    ForceDrawsWhere(2, [](const std::vector<uint8_t>& d) { return d[0] < 0x40; });
    Run(0x1A, 2, 10);
    EXPECT_EQ(Draws(), 2);
    EXPECT_EQ(B(kAdd1 + 10), 0);
    EXPECT_EQ(B(kPower), 50);
}

// A passing roll requests and shows the knock-out; only a monster shown with 0xEE also
// gets status 0x2000.
TEST_F(SpecialEffectStatus, APassingRollRequestsAndShowsTheKnockOut) {
    for (const uint32_t target : {10u, 4u}) {
        SCOPED_TRACE(target);
        Fresh();
        Prepare();
        SetW(kHitSet, 0x0001);
        SetW(kRemembered, 0xFFFF);
        // Even at resistance 0 a second draw of 0 in its low seven bits is resisted, so such draws
        // are left out.
        ForceDrawsWhere(2, [](const std::vector<uint8_t>& d) { return d[0] < 0x40 && (d[1] & 0x7F) != 0; });
        Run(0x1A, 2, target);
        EXPECT_EQ(Draws(), 2);
        EXPECT_EQ(B(kAdd1 + target), 0x80);
        EXPECT_EQ(B(kAdd2 + target + 1), target >= 8 ? 0x20 : 0);
        // The target joins the hit set and leaves the remembered mask. Bits of other combatants
        // must stay in both.
        EXPECT_EQ(W(kHitSet), 0x0001 | OwnBit(target));
        EXPECT_EQ(W(kRemembered), 0xFFFF & ~OwnBit(target));
        EXPECT_EQ(B(kEmptyMessage), 0);
        EXPECT_EQ(B(kPower), 0);
        // The display entry with command 2 and the byte, then the display words as before.
        ASSERT_GE(Script().size(), 1u);
        // The 6 is the low byte of kB4, and 0xEE replaces the low byte of kB6 below the 0x44. Both
        // words are borrowed for the display and must be put back, which the next checks confirm.
        EXPECT_EQ(Script()[0], (ScriptRecord{6, 2, 0x44EE}));
        EXPECT_EQ(W(kB4), 0x0306);
        EXPECT_EQ(W(kB6), 0x4433);
        const std::vector<std::vector<uint8_t>> records = ActionRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0][0] & 0x10, 0x10);
    }
}

TEST_F(SpecialEffectStatus, AReversedPartyMemberIsKnockedOutAndHealedWhole) {
    // Bit 7 is the reversal bit: the target is taken without a roll, and for a party member the
    // knock-out turns into full healing.
    SetB(kKeep + 4, 0x80);
    SetW(kHp + 4, 10);
    SetW(kMaxHp + 4, 900);
    SetB(0x020000BE, 0);
    Run(0x06, 2, 4);
    EXPECT_EQ(Draws(), 0);
    // Shown as a knock-out, then the request is withdrawn.
    ASSERT_GE(Script().size(), 1u);
    EXPECT_EQ(Script()[0], (ScriptRecord{6, 2, 0x447E}));
    EXPECT_EQ(B(kAdd1 + 4), 0);
    EXPECT_EQ(W(kHp + 4), 900);
    EXPECT_EQ(B(kAdd2 + 5), 0);
    // 0xFF is the empty queue, so unlike a monster the party member gets no action.
    EXPECT_EQ(B(kGlobalHead), 0xFF);
}

TEST_F(SpecialEffectStatus, AReversedMonsterIsTakenWithoutARollAndGetsAnActionAimedAtItself) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone);
        Fresh();
        Prepare();
        SetB(kKeep + 12, 0x80);
        SetB(kFlags + 12, 0x01);
        // Whether another monster is present decides if the old mask is saved at the end.
        if (!alone) SetB(kFlags + 14, 0x01);
        SetW(kMask, 0x0003);
        SetB(0x020000BE, 0);
        Run(0x06, 2, 12);
        EXPECT_EQ(Draws(), 0);
        EXPECT_EQ(B(kAdd1 + 12), 0x80);
        EXPECT_EQ(B(kAdd2 + 13), 0x20);
        ASSERT_GE(Script().size(), 1u);
        EXPECT_EQ(Script()[0], (ScriptRecord{6, 2, 0x447E}));
        // The first entry taken is 127, and its words lie at byte offset 2 x 127 = 254 in both
        // tables. The target word 0x0400 is combatant 12's own bit.
        EXPECT_EQ(B(kGlobalHead), 127);
        EXPECT_EQ(W(kWords + 254), 0x0A24);
        EXPECT_EQ(W(kTargets + 254), 0x0400);
        EXPECT_EQ(W(kMask), 0x0400);
        // The last monster standing keeps the mask it was aimed with for later.
        EXPECT_EQ(BtlActSavedTargetMask, alone ? 0x0003 : 0);
    }
}

TEST_F(SpecialEffectStatus, TheFollowUpDoesNothingWithoutTheReversalBitOrWhenBlocked) {
    struct Case {
        uint8_t keep, flags2;
    };
    // The first case sets every bit but the reversal bit. The second sets that bit but also the
    // block, which wins.
    for (const Case& c : {Case{0x7F, 0x00}, Case{0x80, 0x04}}) {
        Fresh();
        Prepare();
        SetB(kKeep + 4, c.keep);
        SetB(kFlags2 + 4, c.flags2);
        // With this request and the maximum HP planted, a follow-up that ran would show at once:
        // the request would be gone and the HP would be 900.
        SetB(kAdd1 + 4, 0x80);
        SetW(kMaxHp + 4, 900);
        Run(0x6A, 2, 4);
        EXPECT_EQ(B(kAdd1 + 4), 0x80);
        EXPECT_EQ(W(kHp + 4), 0);
    }
}

// ---- random status ------------------------------------------------------------------------------

TEST_F(SpecialEffectStatus, ARandomStatusComesFromEitherWordWithEqualChancePerBit) {
    struct Case {
        uint16_t a, b;
    };
    for (const Case& c : {Case{0x0001, 0}, Case{0, 0}, Case{0x0101, 0x8000}}) {
        // Steps of 5 take 52 draws from 0 to 255, spread over the whole range.
        for (uint32_t draw = 0; draw < 256; draw += 5) {
            Fresh();
            Prepare();
            SetW(kStatusA, c.a);
            SetW(kStatusB, c.b);
            SetW(kAdd1 + 10, 0x0040);
            ForceNextRandom(static_cast<uint8_t>(draw));
            EmuSetY(10);
            BtlActInflictRandomStatus();
            // 0x0040 was requested before the call and is masked out, so that just the new status
            // is counted.
            const uint16_t added1 = W(kAdd1 + 10) & ~0x0040, added2 = W(kAdd2 + 10);
            // Exactly one bit may be added over both words together, and none when the attack
            // offers no status at all.
            EXPECT_EQ(__builtin_popcount(added1) + __builtin_popcount(added2), c.a | c.b ? 1 : 0) << draw;
            EXPECT_EQ(added1 & ~c.a, 0);
            EXPECT_EQ(added2 & ~c.b, 0);
            EXPECT_EQ(EmuGetY(), 10);
        }
    }
}

TEST_F(SpecialEffectStatus, Effect76ReplacesTheRequestsByOneRandomStatus) {
    // With a single status on offer the result is certain whatever is drawn. The 0x0F00 planted
    // below must vanish, since the old requests are dropped first.
    SetW(kStatusA, 0x0001);
    SetW(kAdd1 + 10, 0x0F00);
    SetW(kAdd2 + 10, 0x0F00);
    SetW(kRemove1 + 10, 0x0F00);
    SetW(kRemove2 + 10, 0x0F00);
    Run(0x76, 2, 10);
    EXPECT_EQ(W(kAdd1 + 10), 0x0001);
    EXPECT_EQ(W(kAdd2 + 10), 0);
    EXPECT_EQ(W(kRemove1 + 10), 0);
    EXPECT_EQ(W(kRemove2 + 10), 0);
}

// Effect 0x50 gives a target one random status per draw that chose it: each takes two
// random numbers (which word, which bit).
TEST_F(SpecialEffectStatus, Effect50AddsOneStatusPerDrawThatChoseTheTarget) {
    struct Case {
        // Four target masks, one for each draw. A draw counts as soon as the target's bit is in
        // it, so own | 0x0001 counts too.
        uint16_t draws[4];
        int chosen;
    };
    const uint16_t own = OwnBit(10);
    for (const Case& c : {Case{{0x0001, 0x0002, 0x0100, 0x0400}, 0}, Case{{own, 0x0001, own | 0x0001, 0x0004}, 2},
                          Case{{own, own, own, own}, 4}}) {
        SCOPED_TRACE(c.chosen);
        Fresh();
        Prepare();
        for (int i = 0; i < 4; ++i) SetW(kDraws + 2 * i, c.draws[i]);
        SetW(kStatusA, 0x0001);
        SetW(kStatusB, 0x0000);
        SetW(kAdd1 + 10, 0x0F00);
        SetW(kRemove1 + 10, 0x0F00);
        SetB(0x020000BE, 0);
        Run(0x50, 2, 10);
        EXPECT_EQ(Draws(), 2 * c.chosen);
        // Four picks of the same single status still leave one bit. With no pick the old requests
        // are cleared all the same.
        EXPECT_EQ(W(kAdd1 + 10), c.chosen ? 0x0001 : 0);
        EXPECT_EQ(W(kRemove1 + 10), 0);
    }
}

// ---- status exchange ----------------------------------------------------------------------------

TEST_F(SpecialEffectStatus, EqualStatusesExchangeNothingAndZeroAllEightRequests) {
    // Nonzero requests for both sides make it visible that they are cleared even when there is
    // nothing to exchange.
    for (const uint32_t x : {2u, 10u})
        for (const uint32_t base : {kAdd1, kAdd2, kRemove1, kRemove2}) SetW(base + x, 0x1234);
    SetW(kStatus1 + 2, 0x0F0F);
    SetW(kStatus1 + 10, 0x0F0F);
    SetW(kStatus2 + 2, 0x00F0);
    SetW(kStatus2 + 10, 0x00F0);
    Run(0x42, 2, 10);
    for (const uint32_t x : {2u, 10u})
        for (const uint32_t base : {kAdd1, kAdd2, kRemove1, kRemove2}) EXPECT_EQ(W(base + x), 0) << x << " " << base;
}

TEST_F(SpecialEffectStatus, StatusesOnlyOneHasMoveAndTheKeptBitsStay) {
    // Of the attacker's 0x0006, bit 0x0004 moves: it is requested for the target and removed from
    // the attacker. The kept 0x0002 and the shared 0x0010 appear in no request.
    SetW(kStatus1 + 2, 0x0006 | 0x0010);   // 0x0002 is kept, 0x0010 both have
    SetW(kStatus1 + 10, 0x0100 | 0x0010);
    SetW(kStatus2 + 2, 0x0100 | 0x0080);   // 0x0100 is kept
    SetW(kStatus2 + 10, 0x0001);
    Run(0x42, 2, 10);
    EXPECT_EQ(W(kAdd1 + 10), 0x0004);
    EXPECT_EQ(W(kRemove1 + 2), 0x0004);
    EXPECT_EQ(W(kAdd1 + 2), 0x0100);
    EXPECT_EQ(W(kRemove1 + 10), 0x0100);
    EXPECT_EQ(W(kAdd2 + 10), 0x0080);
    EXPECT_EQ(W(kRemove2 + 2), 0x0080);
    EXPECT_EQ(W(kAdd2 + 2), 0x0001);
    EXPECT_EQ(W(kRemove2 + 10), 0x0001);
    // The mask of movable bits for the second word is left here as 0x86FF. The kept 0x0100 is one
    // of the bits it leaves out.
    EXPECT_EQ(W(0x020000EE), static_cast<uint16_t>(~0x7900));
}

}  // namespace
}  // namespace special_effects_a_status_test
