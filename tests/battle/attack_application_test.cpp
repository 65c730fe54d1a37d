// Applying an attack to its targets and again from a set of combatants; substitutes.
#include "attack_resolution_support.h"
#include "machine/cpu_ops.h"

namespace {

using namespace resolvetest;
using battletest::IndexBefore;
using battletest::OwnBit;

constexpr uint32_t kKindByte = 0x0200322D, kModelByte = 0x02003C81, kNameKind = 0x02003412;
constexpr uint32_t kSkipped = 0x020033F8, kSkipWord = 0x02003A48, kRecordQueue = 0x02002C6E;
constexpr uint32_t kLearner = 0x02003007, kLearned = 0x02001D29, kLearnedHere = 0x02003A84;
constexpr uint32_t kDesignated = 0x0200336C, kExtraSet = 0x020000A6, kReplaced = 0x020000A8;
// Per-target special effects that leave a trace of each target they ran for: 0x5A links
// the attacker forward to the target (0x0200336C + attacker) and the target back to the
// attacker (0x0200336D + target); 0x5E notes the target in 0x020032F5 + attacker; 0x3E
// halves the target's stat byte 0x02003B18, rounding up; 0x60 leaves a target with bit 2
// of 0x02003C80 out, into the missed set 0x02003A5A.
constexpr uint32_t kEffect = 0x020011A9, kForward = 0x0200336C, kBack = 0x0200336D, kNoted = 0x020032F5;
constexpr uint32_t kStat = 0x02003B18, kMonsterFlags = 0x02003C80, kMissed = 0x02003A5A;

class Application : public ResolutionTest {
protected:
    void SetUp() override {
        ResolutionTest::SetUp();
        for (uint32_t x = 0; x <= 18; x += 2) Present(x);
        SetB(kSkipped, 0xFF);
        SetB(kTargeting, 0);
        SetB(kFlags1, 0x40);  // no halving unless a test asks for it
        SetB(0x020000B4, 6);   // as every action starts
    }
    static void Apply(uint32_t x, uint16_t mask) {
        SetW(kMask, mask);
        EmuSetX(x);
        BtlActApplyAttackToTargets();
    }
    static uint32_t Draws(uint8_t before) { return static_cast<uint8_t>(B(kRandomIndex) - before); }
};

TEST_F(Application, StepsInOrder) {
    SetB(kFlags1, 0x00);
    SetB(kEffect, 0x5A);
    Apply(8, 0x0003);
    // The first table ran for targets 2 and 0, in that order, with attacker 8.
    EXPECT_EQ(B(kBack + 2), 8);
    EXPECT_EQ(B(kBack + 0), 8);
    EXPECT_EQ(B(kForward + 8), 0);
    // The reserved entry holds the action's display words; the record went to the display:
    // attacker 4, both targets hit.
    EXPECT_EQ(Script(), std::vector<uint16_t>{0x0006});
    EXPECT_EQ(B(kRecordQueue + 1), 4);
    EXPECT_EQ(W(kRecordQueue + 4), 0x0003);
    EXPECT_EQ(B(kTargetCount), 2);
}

TEST_F(Application, SavedMaskStandsInForNoTarget) {
    BtlActSavedTargetMask = 0x0004;
    SetB(kTargeting, 0x04);  // an empty choice stays empty
    SetB(0x02003A32, 0);
    Apply(8, 0x0000);
    EXPECT_EQ(W(kRecordQueue + 4), 0x0004);
    SetB(0x02003A32, 0);
    Apply(8, 0x0001);
    EXPECT_EQ(W(kRecordQueue + 4), 0x0001);
}

TEST_F(Application, MpCostPaidToZeroOrFailing) {
    struct Case {
        uint32_t x;
        uint16_t mp, cost;
        bool paid;
    } const cases[] = {{2, 30, 30, true}, {2, 30, 31, false}, {10, 30, 31, false}, {10, 5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attacker " << c.x << " mp " << c.mp << " cost " << c.cost);
        PendingReset();
        SetB(0x02003A32, 0);
        SetB(0x02003A72, 0);
        SetW(kMp + c.x, c.mp);
        SetW(kCost, c.cost);
        SetW(0x02003204 + c.x, 0);
        SetB(kCommand, 3);
        SetB(kFlags4, 0x02);
        SetB(kEffect, 0x5E);
        SetB(kNoted + c.x, 0xFF);
        Apply(c.x, 0x0001);
        EXPECT_EQ(W(kCost), 0);
        EXPECT_EQ(W(kMp + c.x), c.paid ? c.mp - c.cost : c.mp);
        EXPECT_EQ(W(0x02003204 + c.x), c.paid && c.cost ? 0x0080 : 0);
        EXPECT_EQ(B(kNoted + c.x), c.paid ? 0 : 0xFF);  // the first table ran for target 0
        if (!c.paid) {
            const uint16_t command = c.x >= 8 ? 0x12 : 3;
            EXPECT_EQ(Script(), (std::vector<uint16_t>{static_cast<uint16_t>(command << 8 | 6), 0x2802}));
            EXPECT_EQ(B(kCommand), c.x >= 8 ? 0x12 : 3);
            EXPECT_EQ(W(kRecordQueue + 2), 0);
            EXPECT_EQ(W(kRecordQueue + 4), 0);
            EXPECT_EQ(B(kFlags4), 0);
        }
    }
}

TEST_F(Application, KindByteOfActionKindSix) {
    struct Case {
        uint8_t k;
        uint8_t boost, flags2, flags3, power, flags4;
        uint32_t status;  // 0x020011AA-0x020011AD
    } const cases[] = {
        {0x20, 1, 0x00, 0x00, 9, 0, 0},          {0x2F, 16, 0x00, 0x00, 9, 0, 0},
        {0x30, 0, 0x00, 0x02, 9, 0, 0},          {0x31, 0, 0x80, 0x02, 9, 0, 0},
        {0x32, 0, 0x00, 0x04, 9, 0, 1u << 23},   {0x3F, 0, 0x00, 0x04, 9, 0, 1u << 23},
        {0x05, 0, 0x00, 0x00, 9, 0, 1u << 5},    {0xC0, 0, 0x00, 0x20, 0, 1, 1u << 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind byte " << int(c.k));
        SetB(kNameKind, 6);
        SetB(kKindByte + 4, c.k);
        SetB(kModelByte + 4, 0x33);
        SetB(kBoost, 0);
        SetB(kFlags2, 0);
        SetB(kFlags3, 0);
        SetB(kFlags4, 0);
        SetB(kPower, 9);
        EmuMapWrite32(kStatusA, 0);
        SetB(kRepeatCount, 0);  // stops after the second table's effect
        Apply(4, 0x0100);
        EXPECT_EQ(B(kBoost), c.boost);
        EXPECT_EQ(B(kFlags2), c.flags2);
        EXPECT_EQ(B(kFlags3), c.flags3);
        EXPECT_EQ(B(kPower), c.power);
        EXPECT_EQ(B(kFlags4), c.flags4);
        EXPECT_EQ(EmuMapRead32(kStatusA), c.status);
        EXPECT_EQ(B(0x020000B7), 0x33);
        EXPECT_EQ(B(kB2) & 0x02, 0x02);
    }
}

// The second table runs once, before the targets: what it changes reaches them.
TEST_F(Application, TheSecondTableRunsBeforeTheTargets) {
    SetB(0x020011A9, 0x38);  // only targets with second status bit 0x0080 stay
    SetB(kFlags2, 0x02);       // which the hit test then lets through
    SetW(kStatus2 + 0, 0x0080);
    Apply(8, 0x0003);
    EXPECT_EQ(W(kRecordQueue + 4), 0x0001);
}

TEST_F(Application, RepeatCountStopsAfterTheSecondTable) {
    // A repeat count set before, or by the second table's own effect 0x58.
    for (const auto& [count, effect] : {std::pair<uint8_t, uint8_t>{0, 0x00}, {0xFF, 0x58}}) {
        SCOPED_TRACE(testing::Message() << "effect " << int(effect));
        PendingReset();
        SetB(kRepeatCount, count);
        SetB(0x020011A9, effect);
        const uint8_t offset = B(0x02003A32);
        Apply(4, 0x0100);
        EXPECT_EQ(B(0x02003A32), offset);
        EXPECT_EQ(B(kRepeatCount), effect == 0x58 ? 7 : count);
    }
    // No target reaches the first table: effect 0x5E would note it.
    SetB(kRepeatCount, 0);
    SetB(kEffect, 0x5E);
    Apply(4, 0x0100);
    EXPECT_EQ(B(kNoted + 4), 0xFF);
}

TEST_F(Application, TargetCountBeforeTheSubstituteHalvesAndQuarters) {
    SetB(kFlags1, 0x00);
    SetB(kB2, 0xFD);
    SetB(kDesignated + 10, 12);
    SetW(kAmount, 1000);
    SetB(kRepeatCount, 0);
    Apply(0, 0x0300);  // monsters 8 and 10; 10 is the first target
    EXPECT_EQ(B(kTargetCount), 2);
    EXPECT_EQ(W(kMask), OwnBit(12));
    EXPECT_EQ(W(kReplaced), 5);
    EXPECT_EQ(W(kAmount), 500);

    SetB(kB3, 0xDF);
    SetB(kFlag2 + 0, 0x20);
    SetW(kAmount, 1000);
    Apply(0, 0x0300);
    EXPECT_EQ(W(kAmount), 250);
}

TEST_F(Application, DoubleBoostRuleThreeDrawsOnlyWhenAllowed) {
    struct Case {
        uint8_t b2;
        uint32_t x;
        uint16_t mask;  // a party member on a monster sets bit 1 of the targeting byte
        uint8_t draw;
        uint32_t draws;
        bool doubled;
    } const cases[] = {
        {0xFF, 0, 0x0100, 7, 0, false},  // bit 1 of 0x020000B2 set
        {0xFD, 0, 0x0002, 7, 0, false},  // targeting bit 1 clear
        {0xFD, 0, 0x0100, 7, 1, true},   {0xFD, 0, 0x0100, 8, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "b2 " << int(c.b2) << " mask " << c.mask << " draw " << int(c.draw));
        SetB(kB2, c.b2);
        SetB(kTargeting, 0);
        SetW(kAmount, 1000);
        SetB(kBoost, 0);
        SetB(kLastAttacker + 2 * (c.mask == 0x0002) + 8 * (c.mask == 0x0100), 0);
        SetB(kRandomIndex, IndexBefore(c.draw));
        const uint8_t before = B(kRandomIndex);
        Apply(c.x, c.mask);
        EXPECT_EQ(Draws(before), c.draws);
        EXPECT_EQ(W(kAmount), c.doubled ? 2000 : 1000);
        EXPECT_EQ(B(kRecord) & 0x20, c.doubled ? 0x20 : 0);
    }
}

TEST_F(Application, SkippedTargetsAreRecordedButNotHit) {
    SetB(kSkipped, 2);
    // Targets 0 and 2 would be left out by the first table; 2 never reaches it.
    SetB(kEffect, 0x4A);  // leaves out targets with bit 15 of status word 2
    SetW(kStatus2 + 0, 0x8000);
    SetW(kStatus2 + 2, 0x8000);
    SetB(kLastAttacker + 0, 0);
    SetB(kLastAttacker + 2, 0);
    Apply(8, 0x0007);
    EXPECT_EQ(W(kMissed), OwnBit(0));
    EXPECT_EQ(W(kSkipWord), OwnBit(0));
    EXPECT_EQ(W(kRecordQueue + 4), 0x0004);
    EXPECT_EQ(B(0x02003290 + 2), 8);  // recorded on all the same
    EXPECT_EQ(B(kLastAttacker + 0), 0x84);
}

TEST_F(Application, MissesEmptyTheHitSet) {
    SetB(kHitRate, 0);  // party targets without an evade kind miss
    SetB(kFlags4, 0x02);
    SetB(0x0200341C, 0);
    SetB(kCommand, 3);
    SetB(kEffect, 0x5E);
    Apply(8, 0x0003);
    EXPECT_EQ(W(kRecordQueue + 4), 0);
    EXPECT_EQ(W(kRecordQueue + 2), 0x0003);
    EXPECT_EQ(B(kFlags4), 0);
    EXPECT_EQ(B(kCommand), 0x12);
    EXPECT_EQ(B(kNoted + 8), 0xFF);  // no target reached the first table
}

TEST_F(Application, AlignedTargetGetsOneStep) {
    // A physical attack by a monster in the split arrangement: with no orientation bits
    // every party member is aligned with it. Nothing in this attack's amount step uses the
    // step up, so it is still there afterwards.
    for (const bool aligned : {false, true}) {
        SCOPED_TRACE(aligned);
        SetB(0x02003A32, 0);
        SetB(0x02003A72, 0);
        SetB(kBoost, 0);
        SetB(kFlags1, 0x41);
        SetB(0x0200201F, aligned ? 2 : 0);
        SetB(0x02002F50, 0);
        SetB(0x02002F51, 0);
        Apply(8, 0x0001);
        EXPECT_EQ(B(kBoost), aligned ? 1 : 0);
    }
}

// The aligned marks' carry reaches the second table: the attacker's leave (0x2C) notes it
// as bit 7 of the attacker's own note.
TEST_F(Application, MarksCarryReachesTheSecondTable) {
    for (const auto& [arrangement, note] : {std::pair<uint8_t, uint8_t>{3, 0x81}, {1, 0x01}}) {
        SCOPED_TRACE(testing::Message() << "arrangement " << int(arrangement));
        SetB(kFlags1, 0x41);
        SetB(0x020011A9, 0x2C);
        SetB(0x0200201F, arrangement);
        SetB(kLastAttacker + 2, 0);
        Apply(2, 0x0100);
        EXPECT_EQ(B(kLastAttacker + 2), note);
    }
}

TEST_F(Application, LearnedAttacks) {
    struct Case {
        uint8_t n;
        uint32_t byte;
        uint8_t bit;
    } const cases[] = {{0x8B, 0, 0x01}, {0xA2, 2, 0x80}, {0x93, 1, 0x01}, {0x8A, 0, 0}, {0xA3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attack " << int(c.n));
        EmuMapWrite32(kLearnedHere, 0);
        SetB(kFlags2, 0x04);
        SetB(kLearner, 6);
        SetB(kArgument, c.n);
        EmuSetX(4);
        BtlActMarkLearnedAttack();
        EXPECT_EQ(EmuGetX(), 4);
        EXPECT_EQ(EmuMapRead32(kLearnedHere), c.bit ? uint32_t{c.bit} << (8 * c.byte) : 0u);
    }
    struct Blocked {
        const char* what;
        void (*set)();
    } const blocked[] = {
        {"already learned", [] { EmuMapWrite8(kLearned, 0x01); }},
        {"no learner", [] { EmuMapWrite8(kLearner, 0xFF); }},
        {"learner status", [] { EmuMapWrite16(kStatus2 + 6, 0x0010); }},
        {"not learnable", [] { EmuMapWrite8(kFlags2, 0xFB); }},
    };
    for (const Blocked& b : blocked) {
        SCOPED_TRACE(b.what);
        EmuMapWrite32(kLearnedHere, 0);
        SetB(kLearned, 0);
        SetB(kFlags2, 0x04);
        SetB(kLearner, 6);
        SetW(kStatus2 + 6, 0);
        SetB(kArgument, 0x8B);
        b.set();
        EmuSetX(4);
        BtlActMarkLearnedAttack();
        EXPECT_EQ(EmuMapRead32(kLearnedHere), 0u);
    }
}

// ---- re-application -------------------------------------------------------------------------

class Reapplication : public Application {
protected:
    // Monsters send at the other side, where only party member 4 is left to target.
    void SetUp() override {
        Application::SetUp();
        for (const uint32_t x : {0u, 2u, 6u}) SetB(kFlag + x, 0);
    }
    static void Reapply(uint16_t sources, uint32_t x) {
        SetW(kAmount, 1001);
        EmuSetA(sources);
        EmuSetX(x);
        BtlActReapplyAttackFromSet();
    }
    static std::vector<uint8_t> Slots() {
        std::vector<uint8_t> v;
        for (uint32_t i = 0; i < 10; ++i) v.push_back(EmuMapRead8(kRecordQueue + i));
        return v;
    }
};

TEST_F(Reapplication, TwoSourcesFillTheirSlots) {
    Reapply(OwnBit(8) | OwnBit(12), 18);
    const std::vector<uint8_t> want = {0xFF, 0xFF, 0xFF, 0xFF, 2, 0xFF, 2, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Slots(), want);
    ASSERT_FALSE(Script().empty());
    EXPECT_EQ(Script().front() & 0xFF, 9);
    EXPECT_EQ(W(kRecordQueue + 14), OwnBit(8) | OwnBit(12));
    EXPECT_EQ(W(kAmount), 500);
    EXPECT_EQ(EmuGetX() & 0xFF, 18);
}

TEST_F(Reapplication, RepeatModeSendsCountPlusOneTimes) {
    SetB(kRepeatCount, 2);
    SetB(kEffect, 0x3E);
    SetB(kStat + 4, 200);
    Reapply(OwnBit(10), 10);
    EXPECT_EQ(B(kStat + 4), 25);  // the first table ran three times: 200, 100, 50, 25
    const std::vector<uint8_t> want = {2, 2, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(Slots(), want);
    ASSERT_FALSE(Script().empty());
    EXPECT_EQ(Script().front() & 0xFF, 0x15);
    EXPECT_EQ(W(kRecordQueue + 14), OwnBit(10));
    EXPECT_EQ(W(kRecordQueue + 10), 0);
    EXPECT_EQ(B(kRepeatCount), 0xFF);
    EXPECT_EQ(BtlActGetResolutionFaults().repeatCountLeft, 0u);
}

TEST_F(Reapplication, SourceWithoutTargetLeavesNoCountBehind) {
    SetB(kFlag + 4, 0);
    SetB(kRepeatCount, 2);
    SetB(kEffect, 0x3E);
    SetB(kStat + 4, 200);
    Reapply(OwnBit(10), 10);
    EXPECT_EQ(B(kStat + 4), 200);
    EXPECT_EQ(B(kRepeatCount), 0xFF);
    EXPECT_EQ(BtlActGetResolutionFaults().repeatCountLeft, 1u);
}

// ---- substitutes ------------------------------------------------------------------------------

class Substitute : public Application {
protected:
    static void Pick(uint32_t attacker, uint16_t mask) {
        SetW(kMask, mask);
        SetW(kExtraSet, 0);
        SetW(kReplaced, 0);
        EmuSetX(attacker);
        BtlActPickSubstituteTarget();
    }
    void SetUp() override {
        Application::SetUp();
        SetB(kB2, 0xFD);
        for (uint32_t x = 0; x <= 18; x += 2) SetW(kHp + x, 100);
    }
};

TEST_F(Substitute, DesignatedCandidateWhateverTheTargetsStatuses) {
    SetB(kDesignated + 2, 6);
    SetW(kHp + 6, 0);
    Pick(8, 0x0002 | 0x0001);
    EXPECT_EQ(W(kMask), OwnBit(6));
    EXPECT_EQ(W(kReplaced), 1);
    EXPECT_EQ(W(kExtraSet), OwnBit(6));
    EXPECT_EQ(EmuGetX() & 0xFF, 8);
}

TEST_F(Substitute, GeneralSearchTiesGoToTheLowestIndex) {
    SetW(kStatus1 + 12, 0x0200);
    for (const uint32_t x : {8u, 10u, 14u}) SetB(kStatBits + x, 0x40);
    SetW(kStatus1 + 10, 0x0002);  // may not stand in
    Pick(0, OwnBit(12));
    EXPECT_EQ(W(kMask), OwnBit(8));
    EXPECT_EQ(W(kReplaced), 6);
    EXPECT_EQ(W(kExtraSet), OwnBit(8) | OwnBit(14));
}

TEST_F(Substitute, GeneralSearchNeverTakesZeroHp) {
    SetW(kStatus1 + 12, 0x0200);
    SetB(kStatBits + 8, 0x40);
    SetW(kHp + 8, 0);
    Pick(0, OwnBit(12));
    EXPECT_EQ(W(kMask), OwnBit(12));
    EXPECT_EQ(W(kExtraSet), OwnBit(8));
}

TEST_F(Substitute, OnlyOneSubstitution) {
    SetW(kStatus1 + 12, 0x0200);
    SetB(kDesignated + 12, 16);
    SetB(kStatBits + 8, 0x40);
    SetW(kHp + 8, 500);
    Pick(0, OwnBit(12));
    EXPECT_EQ(W(kMask), OwnBit(16));
    EXPECT_EQ(W(kExtraSet), OwnBit(16) | OwnBit(8));
}

TEST_F(Substitute, NoneWhenTheActionForbidsIt) {
    SetB(kB2, 0xFF);
    SetB(kDesignated + 12, 16);
    Pick(0, OwnBit(12));
    EXPECT_EQ(W(kMask), OwnBit(12));
    EXPECT_EQ(W(kExtraSet), 0);
}

}  // namespace
