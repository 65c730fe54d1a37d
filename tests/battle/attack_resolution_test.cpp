// Attack resolution: repeats, weapon reloads, the attacker gate, the override, closing
// words; and the base amounts with their arithmetic.
#include <algorithm>
#include <utility>

#include "attack_resolution_support.h"
#include "machine/cpu_ops.h"

namespace {

using namespace resolvetest;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using Resolution = ResolutionTest;
using BaseAmount = ResolutionTest;

constexpr uint32_t kPendingFollowUp = 0x02003400, kClosing = 0x02003401, kWeaponRepeat = 0x02003413;
constexpr uint32_t kOverride = 0x02003417, kActionNumber = 0x02003A7C, kRemembered = 0x02003A30;
constexpr uint32_t kRedirectMarks = 0x02003E4C, kNoKnockOutMark = 0x02003205, kNameKind = 0x02003412;
constexpr uint32_t kTargetMemory = 0x02003414, kAccumulated = 0x02003A4E;


class ResolutionRun : public ResolutionTest {
protected:
    void SetUp() override {
        ResolutionTest::SetUp();
        for (uint32_t x = 0; x <= 18; x += 2) Present(x);
        SetB(kPower, 10);
        SetB(kSplitPower, 0);
        SetB(0x020011A2, 0x01);
    }
    // Combatant 18 marked to receive a redirected attack: the redirection takes place,
    // keeps the mask it met in the accumulated targets and clears bit 2 of the mark.
    static void MarkForRedirection() {
        SetB(kFlags2, 0x08);
        SetB(kRedirectMarks + 18, 0x04);
        SetW(kTargetMemory, 0xFFFF);
        SetW(kAccumulated, 0);
    }
    static uint16_t Run(uint32_t x) {
        EmuSetX(x);
        BtlActResolveAttack();
        return EmuGetX();
    }
};

// Each repeat that runs queues one action record; a repeat whose slot has no power is
// skipped, which shows the slot it reloads.
TEST_F(ResolutionRun, RepeatsReloadTheFirstSlotThenTheSecond) {
    struct Case {
        uint8_t counter, first, second;
        uint8_t repeats, power;  // repeats applied, power of the last reload
    } const cases[] = {
        {1, 11, 22, 2, 22}, {1, 11, 0, 1, 0}, {1, 0, 22, 1, 22}, {0, 11, 22, 1, 22}, {0, 11, 0, 0, 0},
    };
    SetB(kWeaponRepeat, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << int(c.counter) << " slots " << int(c.first) << ", "
                                        << int(c.second));
        SetB(0x02003B68 + 4, c.first);
        SetB(0x02003B69 + 4, c.second);
        SetB(0x02003A32, 0);
        SetB(kRepeatCounter, c.counter);
        EXPECT_EQ(Run(4), 4);
        EXPECT_EQ(B(kRepeatCounter), 0xFF);
        EXPECT_EQ(B(0x02003A32), 16 * c.repeats);
        EXPECT_EQ(B(kPower), c.power);
        EXPECT_EQ(B(kCommand), 2);
    }
}

TEST_F(ResolutionRun, KeepsTheAttackerAndTheStack) {
    SetB(kRepeatCounter, 1);
    SetW(kMask, 0x0101);
    const auto after = CallUnderContract(BtlActResolveAttack, Regs(0, 8, 0),
                                         Contract().Reads(battletest::kXLo).Keeps(battletest::kXLo).Undefined(battletest::kA | battletest::kY | battletest::kCarry));
    EXPECT_EQ(after.regs.x, 8);
    EXPECT_EQ(B(kRepeatCounter), 0xFF);
}

TEST_F(ResolutionRun, SlotWithoutPowerSkipsTheRepeatButCountsDown) {
    SetB(kWeaponRepeat, 2);
    SetB(kRepeatCounter, 1);
    SetB(0x02003414, 0);
    SetB(0x0200341C, 0);
    SetB(0x02003A83, 6);
    Run(4);
    EXPECT_EQ(B(kPower), 0);
    EXPECT_TRUE(Script().empty()) << "the repeat did nothing more";
    EXPECT_EQ(B(kRepeatCounter), 0xFF);
    // The per-repeat bytes are reset all the same; the evade slot is reset at each start.
    EXPECT_EQ(W(0x02003414), 0xFFFF);
    EXPECT_EQ(B(0x0200341C), 0xFF);
    EXPECT_EQ(B(0x02003A83), 0xFF);
}

TEST_F(ResolutionRun, PendingFollowUpStopsTheReload) {
    SetB(kWeaponRepeat, 2);
    SetB(0x02003B69 + 4, 22);
    SetB(kPendingFollowUp, 5);
    SetB(0x02003A32, 0);
    Run(4);
    // The follow-up attack takes the repeat in place of the second slot: one repeat, with
    // the follow-up's own power.
    EXPECT_EQ(B(0x02003A32), 16);
    EXPECT_NE(B(kPower), 22);
    EXPECT_EQ(B(kArgument), 5);
    EXPECT_EQ(B(kPendingFollowUp), 0xFF);
}

TEST_F(ResolutionRun, AttackerGateQueuesOneWordAndSkipsTheClosing) {
    struct Case {
        uint16_t status;
        uint8_t attack;
        bool held;
    } const cases[] = {
        {0x0800, 0xFF, true}, {0x0020, 0xFF, true}, {0x0020, 0x23, false}, {0x0800, 0x23, true}, {0x0000, 0xFF, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " attack " << int(c.attack));
        PendingReset();
        SetB(0x02003A72, 0);
        SetB(kSplitPower, 3);
        SetW(kStatus1 + 10, c.status);
        SetB(0x02003410, c.attack);
        SetW(kMask, 0x0001);
        SetW(kRemembered, 0x1234);
        SetB(kClosing, 7);
        SetB(kRepeatCounter, 0);
        MarkForRedirection();
        Run(10);
        if (c.held) {
            EXPECT_EQ(Script(), std::vector<uint16_t>{0x050E});
            EXPECT_EQ(B(kRedirectMarks + 18), 0x04);  // no redirection
            EXPECT_EQ(W(kMask), 0x0001);
            EXPECT_EQ(B(kClosing), 7);
        } else {
            EXPECT_EQ(B(kRedirectMarks + 18), 0x00);
            EXPECT_EQ(B(kClosing), 0xFF);
        }
        EXPECT_EQ(B(kRepeatCounter), 0xFF);
    }
}

TEST_F(ResolutionRun, OverrideServesGateFormulasAndClosingNotTheNextRepeat) {
    SetB(kOverride, 12);
    SetW(kMask, 0x0001);
    SetB(kRepeatCounter, 1);
    SetB(kFlags4, 0x02);
    SetB(kArgument, 0x41);
    // The name shows bytes of the attacker it is given; the self knock-out mark is the
    // override's. (Name kind 6 also adds the attacker's kind byte to the attack, so the
    // closing is seen on a run without a name.)
    SetB(kNameKind, 6);
    SetB(0x020033A8 + 2, 0x35);
    SetB(0x020033A8 + 12, 0x36);
    SetB(kNoKnockOutMark + 2, 0);
    SetB(kNoKnockOutMark + 12, 0);
    EXPECT_EQ(Run(2), 2);
    EXPECT_EQ(Script().front(), 0x3511);
    EXPECT_EQ(B(kNoKnockOutMark + 2), 0);
    EXPECT_EQ(B(kNoKnockOutMark + 12), 0x04);

    SetB(kNameKind, 0xFF);
    SetW(kMask, 0x0001);
    SetB(kRepeatCounter, 1);
    SetB(kFlags4, 0x02);
    SetB(0x020011A6, 10);
    EXPECT_EQ(Run(2), 2);
    // The override is a monster: the closing word of a monster attacker.
    const std::vector<uint16_t> script = Script();
    EXPECT_NE(std::find(script.begin(), script.end(), 0x4102), script.end());

    PendingReset();
    SetB(0x02003A72, 0);
    SetB(kSplitPower, 1);
    SetW(kStatus1 + 12, 0x0800);
    SetB(kRepeatCounter, 0);
    Run(2);
    EXPECT_EQ(Script(), std::vector<uint16_t>{0x060E});
}

TEST_F(ResolutionRun, ActionOneEEmptiesTheMaskAfterTheName) {
    SetW(kMask, 0x0003);
    SetB(kNameKind, 0);
    MarkForRedirection();
    Run(0);
    EXPECT_EQ(W(kAccumulated), 0x0003);
    SetB(kActionNumber, 0x1E);
    SetW(kMask, 0x0003);
    SetB(kB2, 0xFF);
    SetB(0x02003A72, 0);
    MarkForRedirection();
    Run(0);
    // The name is queued first; the mask is emptied after it and nothing accumulates.
    ASSERT_FALSE(Script().empty());
    EXPECT_EQ(Script().front(), 0x0001);
    EXPECT_EQ(W(kMask), 0);
    EXPECT_EQ(W(kAccumulated), 0);
}

// While the target memory is on (bit 7 of its second byte clear) the target choice of the
// repeat goes by side (bit 6 of the targeting byte), whatever mask it meets.
TEST_F(ResolutionRun, AnOpenTargetMemoryMakesTheTargetChoiceGoBySide) {
    const std::pair<uint8_t, bool> cases[] = {{0x00, true}, {0x7F, true}, {0x80, false}, {0xFF, false}};
    for (const auto& [memory, bySide] : cases) {
        SCOPED_TRACE(int(memory));
        SetB(kTargetMemory + 1, memory);
        SetB(kTargeting, 0);
        SetW(kMask, 0x0100);
        Run(0);
        EXPECT_EQ((B(kTargeting) & 0x40) != 0, bySide);
    }
}

TEST_F(ResolutionRun, ClosingWordOfAPendingParameter) {
    SetB(kClosing, 7);
    SetW(kRemembered, 0x0104);
    SetW(0x02003414, 0);  // the target memory recalls the remembered mask
    Run(0);
    const std::vector<uint16_t> script = Script();
    ASSERT_FALSE(script.empty());
    EXPECT_EQ(script.back(), 0x0702);
    EXPECT_EQ(B(kClosing), 0xFF);
    EXPECT_EQ(W(kMask), 0x0104);
}

TEST_F(ResolutionRun, OnSelfTargetsTheAttackerAlone) {
    SetB(kNameKind, 0);
    SetB(kTargeting, 0);
    EmuSetX(14);
    BtlActResolveAttackOnSelf();
    ASSERT_FALSE(Script().empty());
    EXPECT_EQ(Script().front(), 0x0001) << "the name is queued";
    EXPECT_EQ(W(kMask), 0x0800);
    EXPECT_EQ(B(kB3) & 0x80, 0);
    EXPECT_EQ(B(0x0200341B), 0);
}

// ---- base amounts --------------------------------------------------------------------------

struct Attack {
    uint8_t p, l, m;
    bool physical;
    uint32_t x;
    bool bonus;  // bit 6 of 0x020000B3 clear
};

uint16_t Amount(const Attack& a, bool carry = false) {
    EmuMapWrite8(kPower, a.p);
    EmuMapWrite8(kLevel, a.l);
    EmuMapWrite8(kMultiplier, a.m);
    EmuMapWrite8(kFlags1, a.physical ? 0x01 : 0x00);
    EmuMapWrite8(kB3, a.bonus ? 0x00 : 0x40);
    EmuSetX(a.x);
    carry ? emu::Sec() : emu::Clc();
    BtlActCalcPhysicalDamage();
    return EmuMapRead16(kAmount);
}

TEST_F(BaseAmount, Formulas) {
    // A monster's power 255 with the bonus becomes 1785 before the products.
    // With M = 1 the amount is the sum itself >> 8, the sum left in the product bytes.
    Amount({255, 0, 1, true, 8, true});
    EXPECT_EQ(W(kAmount), 1785 >> 8);
    EXPECT_EQ(W(kProduct), 1785);
    EXPECT_EQ(Amount({255, 255, 255, true, 0, false}), 65535);
    EXPECT_EQ(Amount({255, 255, 255, false, 0, false}), 63766);
    // Power 0 still gives (M x min(M x L, 0xFFFF)) >> 8 for a monster.
    EXPECT_EQ(Amount({0, 10, 20, true, 8, false}), 20 * 200 >> 8);
    // A magic attack has no power multiplier when handed over from the physical routine.
    EXPECT_EQ(Amount({100, 0, 0, false, 8, false}, true), 100);
    EmuMapWrite8(kPower, 100);
    emu::Sec();
    BtlActCalcMagicDamage();
    EXPECT_EQ(W(kAmount), 400);
}

TEST_F(BaseAmount, PartyAdjustmentHalvesThenTakesAQuarter) {
    const uint16_t plain = Amount({40, 20, 30, true, 2, false});
    SetW(kStatBits + 2, 0x0011);
    const uint16_t half = plain >> 1;
    EXPECT_EQ(Amount({40, 20, 30, true, 2, false}), half - (half >> 2));
}

TEST_F(BaseAmount, PhysicalKeepsTheFlags) {
    SetB(kFlags1, 0x01);
    for (const bool carry : {false, true}) {
        const auto after = CallUnderContract(BtlActCalcPhysicalDamage, Regs(0, 4, 0, carry),
                                             Contract().Reads(battletest::kXLo | battletest::kCarry).Keeps(battletest::kX | battletest::kY | battletest::kCarry).Undefined(battletest::kA));
        EXPECT_EQ(after.regs.carry, carry);
    }
}

TEST_F(BaseAmount, AttackerBoostsSaturate) {
    struct Case {
        uint16_t d, bits;
        uint8_t flags1, flags2, flags3;
        uint16_t want;
    } const cases[] = {
        {0xFFF0, 0x0002, 0x00, 0x00, 0x00, 0xFFFF},  // magic half saturates
        {1000, 0x0002, 0x00, 0x00, 0x00, 1500},
        {1000, 0x0200, 0x00, 0x00, 0x00, 1250},      // magic quarter
        {1000, 0x0203, 0x01, 0x00, 0x00, 1250},      // physical: only the quarter bit
        {1000, 0x0002, 0x01, 0x00, 0x00, 1000},
        {1000, 0x0002, 0x01, 0x80, 0x00, 1500},      // MP attacks count as magic
        {1000, 0x0203, 0x00, 0x00, 0x01, 1000},      // no boosts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " bits " << c.bits);
        SetW(kAmount, c.d);
        SetW(0x02003C44 + 6, c.bits);
        SetB(kFlags1, c.flags1);
        SetB(kFlags2, c.flags2);
        SetB(kFlags3, c.flags3);
        EmuSetX(6);
        BtlActApplyAttackerBoosts();
        EXPECT_EQ(W(kAmount), c.want);
    }
}

TEST_F(BaseAmount, ShiftProductRight) {
    for (const uint32_t n : {0u, 3u, 4u}) {
        SetW(kProduct, 0x5678);
        SetW(kProduct + 2, 0x1234);
        const auto after = CallUnderContract(BtlActShiftProductRight, Regs(n, 9, 0),
                                             Contract().Reads(battletest::kALo).Keeps(battletest::kXLo | battletest::kY | battletest::kCarry));
        EXPECT_EQ(after.regs.a, (0x12345678u >> (n + 1)) & 0xFFFF) << n;
        EXPECT_EQ(W(kProduct + 2), 0x1234u >> (n + 1));
        EXPECT_EQ(W(kProduct), 0x5678);
    }
}

TEST_F(BaseAmount, SixteenthsSaturateAboveSixteenBits) {
    struct Case {
        uint16_t a;
        uint8_t factor;
        uint16_t want;
    } const cases[] = {
        {100, 16, 100}, {0xFFFF, 16, 0xFFFF}, {9999, 255, 0xFFFF}, {4113, 255, 0xFFFF}, {4112, 255, 0xFFFF}, {7, 3, 1},
    };
    for (const Case& c : cases) {
        SetB(kProduct, c.factor);
        SetB(kProduct + 3, 0xA5);
        EmuSetA(c.a);
        BtlActScaleBySixteenths();
        EXPECT_EQ(EmuGetA(), c.want) << c.a << " x " << int(c.factor);
    }
    EXPECT_EQ(BtlActGetResolutionFaults().scaleSaturated, 2u);
}

}  // namespace
