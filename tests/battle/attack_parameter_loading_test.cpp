// Loading the attack data block: the 30-byte record loader with its variants, the weapon
// slot loader and the attacker's stat bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "action_fixture.h"
#include "common/pending_call.h"
#include "game/battle/attack_data.h"
#include "machine/cpu_state.h"
#include "native/battle_native.h"


namespace battletest::attack_parameter_loading_test {
namespace {

// Checks how the attack block at 0x020011A0 is filled, either from an attack record or from a
// weapon slot. The record tests plant a record and go through Load, which passes the attack number
// in A, the attacker in X and the choice of formula in the carry. The weapon tests fill
// per-combatant arrays and call BtlActPrepareWeaponAttack, where the carry picks the slot instead:
// X indexes the first slot and X + 1 the second. Both ways write the same power, flag, effect,
// level and multiplier bytes.
constexpr uint32_t kFlags1 = 0x020011A2, kFlags2 = 0x020011A3, kFlags3 = 0x020011A4, kPower = 0x020011A6;
constexpr uint32_t kHitRate = 0x020011A8, kEffect = 0x020011A9, kStatusA = 0x020011AA, kStatusB = 0x020011AC;
constexpr uint32_t kLevel = 0x020011AE, kMultiplier = 0x020011AF, kArgument = 0x020000B6;

class AttackRecordLoader : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Begin();
    }
    // Tests that load several records call this before each one. The 0x99 fill exposes a byte the
    // loader fails to write, and 0xFF at 0x02003417 means no override, so the multiplier is
    // attacker 4's own.
    void Begin() {
        Fresh();
        for (uint32_t a = 0x020011A0; a < 0x020011B0; ++a) SetB(a, 0x99);  // left by an earlier attack
        SetStat(0x02003B2C, 4, 0x2C);
        SetStat(0x02003B18, 4, 0x18);
        SetB(0x02003417, 0xFF);
    }
    // Loads attack n for attacker 4.
    static void Load(uint8_t n, bool withStats) {
        EmuSetA(n);
        EmuSetX(4);
        // The carry is bit 0 of EmuFlags: set asks for a physical attack with the attacker's
        // stats, clear for the magic formula.
        EmuFlags = (EmuFlags & ~1u) | (withStats ? 1u : 0u);
        BtlActLoadAttackRecord();
    }
};

// Record byte 20 lands in the power and byte 15 in 0x020011A1, while 0x020011A0 and 0x020011A5
// must lose their 0x99 fill.
TEST_F(AttackRecordLoader, KeepsARegistersFlagsAndStack) {
    PlantAttackRecord(0x34, {{0, 1}, {15, 0x0F}, {19, 0x18}, {20, 0x40}, {21, 0x81}, {27, 0x05}});
    for (bool carry : {false, true}) {
        CallUnderContract(BtlActLoadAttackRecord, Regs(0x1234, 4, 0, carry),
                          Contract().Reads(kALo | kXLo | kCarry).Keeps(kA | kXLo | kY | kCarry));
        EXPECT_EQ(BtlActLoadingAttacker, 4);
        EXPECT_EQ(B(kPower), 0x40);
        EXPECT_EQ(B(0x020011A1), 0x0F);
        EXPECT_EQ(B(0x020011A0), 0);
        EXPECT_EQ(B(0x020011A5), 0);
    }
}

TEST_F(AttackRecordLoader, WithTheCarryTheAttackIsPhysicalAndTakesTheAttackersStats) {
    // The flag and status bytes are all ones, so any of them leaking into the physical attack
    // would show.
    PlantAttackRecord(0x34, {{0, 1}, {19, 0xFF}, {21, 0xFF}, {22, 0xFF}, {23, 0xFF}, {24, 0xFF}, {27, 0x05}});
    Load(0x34, true);
    EXPECT_EQ(B(kFlags1), 0x21);
    EXPECT_EQ(B(kFlags2), 0x22);
    EXPECT_EQ(B(kFlags3), 0x20);
    EXPECT_EQ(B(kEffect), 0);
    EXPECT_EQ(W(kStatusA), 0);
    EXPECT_EQ(W(kStatusB), 0);
    EXPECT_EQ(B(kLevel), 0x2C);
    EXPECT_EQ(B(kMultiplier), 0x18);

    Begin();
    PlantAttackRecord(0x34, {{0, 1}, {21, 0x12}, {22, 0x34}, {23, 0x56}, {24, 0x78}});
    Load(0x34, false);
    EXPECT_EQ(B(kFlags1), 0x20) << "the magic formula";
    EXPECT_EQ(W(kStatusA), 0x3412);
    EXPECT_EQ(W(kStatusB), 0x7856);
    EXPECT_EQ(B(kLevel), 0);
    EXPECT_EQ(B(kMultiplier), 0);
}

// The effect is 2 * e + 0x90 cut to eight bits: 0x37 gives 0x6E + 0x90 = 0xFE, and 0x38 wraps from
// 0x100 to 0. The rows with bit 7 set give 0 instead; by the formula 0x80 would become 0x90.
TEST_F(AttackRecordLoader, TheEffectByteBecomesAnEffectNumber) {
    struct Case {
        uint8_t e, want;
    };
    for (const Case& c : {Case{0x00, 0x90}, Case{0x37, 0xFE}, Case{0x38, 0x00}, Case{0x7F, 0x8E}, Case{0x80, 0}, Case{0xC0, 0}}) {
        Begin();
        PlantAttackRecord(0x10, {{0, 1}, {27, c.e}});
        Load(0x10, false);
        EXPECT_EQ(B(kEffect), c.want) << int(c.e);
    }
}

// Read each row against the plain result 0x20, 0x22, 0x20. Flag 0x10 sets bit 7 of the second byte
// and bit 0 of the third, 0x08 only the latter. The bits of 0x45 change nothing, and status bit 7
// adds bits 2 and 3 to the first byte.
TEST_F(AttackRecordLoader, TheFlagByteSetsItsBits) {
    struct Case {
        uint8_t f, status;
        uint8_t flags1, flags2, flags3;
    };
    const Case cases[] = {
        {0x08, 0, 0x20, 0x22, 0x21}, {0x10, 0, 0x20, 0xA2, 0x21}, {0x80, 0, 0x20, 0x22, 0xA0},
        {0x20, 0, 0x20, 0x22, 0x24}, {0x02, 0, 0x28, 0x22, 0x20}, {0x45, 0, 0x20, 0x22, 0x20},
        {0x00, 0x80, 0x2C, 0x22, 0x20},
    };
    for (const Case& c : cases) {
        Begin();
        PlantAttackRecord(0x10, {{0, 1}, {19, c.f}, {21, c.status}});
        Load(0x10, false);
        EXPECT_EQ(B(kFlags1), c.flags1) << int(c.f);
        EXPECT_EQ(B(kFlags2), c.flags2) << int(c.f);
        EXPECT_EQ(B(kFlags3), c.flags3) << int(c.f);
    }
}

// The bit must go in after a physical load has zeroed the statuses, or the carry case would lose
// it. The second Load runs without Begin and still gives exactly 0x0400, so the word is rebuilt
// each time.
TEST_F(AttackRecordLoader, TwoAttackNumbersAddAStatusBit) {
    for (bool carry : {false, true}) {
        Begin();
        PlantAttackRecord(0xAE, {{0, 1}});
        PlantAttackRecord(0xAF, {{0, 1}});
        Load(0xAE, carry);
        EXPECT_EQ(W(kStatusA), 0x0010) << carry;
        Load(0xAF, carry);
        EXPECT_EQ(W(kStatusA), 0x0400) << carry;
    }
}

// Record byte 0 of 0x08 marks a variant. The indexes noted in the table fit (n - 0xA3) & 7: 0xA6
// gives 3 and 0xAB wraps to 0. Index 1 is the baseline; read the other rows as differences from
// it.
TEST_F(AttackRecordLoader, VariantRecordsTakeTheirNumbersChanges) {
    struct Case {
        uint8_t n, random;
        uint8_t flags1, flags3, effect, power, statusLow, statusHigh, argument;
        int draws;
    };
    // Record bytes: power 0x40, first status word 0x1181 (also the hit rate 0x81), flag
    // byte 0x20 (bit 2 of the third flag byte); bits 5 of the first and third flag bytes
    // are cleared for every variant.
    const Case cases[] = {
        {0xAB, 0, 0x0C, 0x04, 0, 0x40, 0x81, 0x20, 0x77, 0},    // index 0
        {0xA4, 0, 0x0C, 0x04, 0, 0x40, 0x81, 0x11, 0x77, 0},    // index 1: nothing
        {0xA6, 0x01, 0x2C, 0x04, 0, 0x40, 0x81, 0x11, 0x77, 1}, // index 3, no hit
        {0xA6, 0x04, 0x2E, 0x10, 0, 0x00, 0x81, 0x11, 0x08, 1}, // index 3, the one in four
        {0xA7, 0, 0x0C, 0x04, 0xAC, 0x40, 0x81, 0x11, 0x77, 0},
        {0xA8, 0, 0x2C, 0x04, 0, 0x40, 0x81, 0x11, 0x77, 0},
        {0xA9, 0, 0x0C, 0x04, 0xAE, 0x40, 0x81, 0x11, 0x77, 0},
        {0xAA, 0, 0x4C, 0x04, 0, 0x40, 0x81, 0x11, 0x77, 0},
    };
    for (const Case& c : cases) {
        Begin();
        // Byte 27 of 0xFF loads as effect 0, so 0xAC and 0xAE can only come from the variant.
        PlantAttackRecord(c.n, {{0, 0x08}, {19, 0x20}, {20, 0x40}, {21, 0x81}, {22, 0x11}, {27, 0xFF}});
        SetB(kArgument, 0x77);
        ForceNextRandom(c.random);
        Load(c.n, false);
        EXPECT_EQ(B(kFlags1), c.flags1) << int(c.n);
        EXPECT_EQ(B(kFlags3), c.flags3) << int(c.n);
        EXPECT_EQ(B(kEffect), c.effect) << int(c.n);
        EXPECT_EQ(B(kPower), c.power) << int(c.n);
        EXPECT_EQ(B(kStatusA), c.statusLow) << int(c.n);
        EXPECT_EQ(B(kStatusA + 1), c.statusHigh) << int(c.n);
        EXPECT_EQ(B(kHitRate), 0x81) << int(c.n);
        EXPECT_EQ(B(kArgument), c.argument) << int(c.n);
        EXPECT_EQ(Draws(), c.draws) << int(c.n);
    }
    // Not a variant record: no draw.
    Begin();
    PlantAttackRecord(0xA6, {{0, 0x09}});
    ForceNextRandom(0);
    Load(0xA6, false);
    EXPECT_EQ(Draws(), 0);
}

// The native substitute points the loader at the record of the item chosen for a party
// member's item command.
TEST_F(AttackRecordLoader, TheSubstituteOffsetSelectsTheRecordRead) {
    // Load asks for 0x34, so a power of 0x77 proves that record 7 was read in its place.
    PlantAttackRecord(7, {{0, 1}, {20, 0x77}});
    ActiveItemId = 7;
    SetB(0x020000B5, 8);
    Load(0x34, false);
    EXPECT_EQ(B(kPower), 0x77);
    EXPECT_EQ(EmuGetX(), 4);
}

// ---- weapon slots and the attacker's bytes ---------------------------------------------------

class WeaponAttack : public ActionTest {
protected:
    // Attacker x with different bytes in its two slots.
    static void Slots(uint32_t x) {
        // The second slot's filler is 0x20 plus the last digit of the array's address, which helps
        // tell the arrays apart. 0x02003B68 and 0x02003CA8 both give 0x28, so the slot test plants
        // its own power of 0x30.
        const uint32_t arrays[] = {0x02003B68, 0x02003B90, 0x02003B7C, 0x02003CBC, 0x02003D34, 0x02003CA8, 0x02003BA4};
        for (uint32_t base : arrays) {
            SetStat(base, x, 0x10);
            SetStat(base, x + 1, 0x20 + (base & 0x0F));
        }
        SetStat(0x02003BA4, x, 0x40);
        SetStat(0x02003BA4, x + 1, 0x20);
        SetStat(0x02003B2C, x, 0x2C);
        SetStat(0x02003B18, x, 0x18);
    }
};

// The argument moves right by one bit and the carry enters at bit 7: 0x03 becomes 0x01 for the
// first slot and 0x81 for the second.
TEST_F(WeaponAttack, TheCarryChoosesTheSlotAndTheArgumentIsRotated) {
    for (bool second : {false, true}) {
        Fresh();
        Slots(10);
        SetB(0x02003417, 0xFF);
        SetB(kArgument, 0x03);
        SetStat(0x02003B68, 11, 0x30);
        EmuSetX(10);
        EmuFlags = (EmuFlags & ~1u) | (second ? 1u : 0u);
        BtlActPrepareWeaponAttack();
        EXPECT_EQ(EmuGetX(), 10);
        EXPECT_EQ(B(kArgument), second ? 0x81 : 0x01);
        EXPECT_EQ(B(kPower), second ? 0x30 : 0x10);
        EXPECT_EQ(B(0x020011A1), second ? 0x20 : 0x10);
        EXPECT_EQ(B(kHitRate), second ? 0x2C : 0x10);
        EXPECT_EQ(B(kEffect), second ? 0x04 : 0x02);
        EXPECT_EQ(B(0x02003A89), second ? 0x24 : 0x10);
        EXPECT_EQ(B(0x020000B7), second ? 0x29 : 0x11);
        EXPECT_EQ(B(0x020000B3), second ? 0x62 : 0x02) << "bits 5 and 6 from the slot's flags";
        EXPECT_EQ(B(kLevel), 0x2C);
        EXPECT_EQ(B(kMultiplier), 0x18);
    }
}

// The drop needs a monster, status bit 5, a clear bit 6 in the keep byte and some power: a power
// of 0 is not raised to 1.
TEST_F(WeaponAttack, AMonstersPowerFallsToOneUnderStatusBitFive) {
    struct Case {
        const char* name;
        uint32_t x;
        uint8_t status, keep, power, want;
    };
    const Case cases[] = {
        {"monster", 10, 0x20, 0x00, 0x10, 1},          {"monster that keeps it", 10, 0x20, 0x40, 0x10, 0x10},
        {"party member", 2, 0x20, 0x00, 0x10, 0x10},   {"no status", 10, 0x00, 0x00, 0x10, 0x10},
        {"no power", 10, 0x20, 0x00, 0x00, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        Slots(c.x);
        SetStat(0x02003B68, c.x, c.power);
        SetStat(0x02003EE4, c.x, c.status);
        SetStat(0x02003C95, c.x, c.keep);
        EmuSetX(c.x);
        EmuFlags &= ~1u;  // the first slot
        BtlActPrepareWeaponAttack();
        EXPECT_EQ(B(kPower), c.want) << c.name;
    }
}

// Both ability bytes are planted in one run, so the checks show their joint result; the follow-up
// byte becomes 0 although the slot holds 0x10. In the second half status bit 5 suppresses the
// swing name, and the kind stays at its planted 0xFF.
TEST_F(WeaponAttack, AbilityBitsAndTheSwingName) {
    Slots(2);
    SetStat(0x02003C58, 2, 0x01);
    SetStat(0x02003C45, 2, 0x10);
    SetB(kArgument, 0xEF);
    SetB(0x020000BA, 0);
    SetB(0x020000B2, 0);
    EmuSetX(2);
    EmuFlags &= ~1u;
    BtlActPrepareWeaponAttack();
    EXPECT_EQ(B(kFlags3) & 0x20, 0x20);
    EXPECT_EQ(B(0x020000BA), 0x40);
    EXPECT_EQ(B(0x020000B2), 0x02);
    EXPECT_EQ(B(0x02003A89), 0) << "no follow-up attack";
    EXPECT_EQ(B(0x02003412), 6);

    Fresh();
    Slots(2);
    SetB(kArgument, 0xEF);
    SetB(0x02003412, 0xFF);
    SetStat(0x02003EE4, 2, 0x20);
    EmuSetX(2);
    EmuFlags &= ~1u;
    BtlActPrepareWeaponAttack();
    EXPECT_EQ(B(0x02003412), 0xFF);
}

// Bit 7 set in the override means none, so 0xFF and 0x80 both leave attacker 4's 0x18. The value
// 12 is itself the index read, giving 0xC0.
TEST_F(WeaponAttack, TheMultiplierComesFromTheOverrideWhenOneIsSet) {
    SetStat(0x02003B18, 4, 0x18);
    SetStat(0x02003B18, 12, 0xC0);
    for (uint8_t override : {0xFF, 0x80, 12}) {
        SetB(0x02003417, override);
        CallUnderContract(BtlActLoadAttackerMultiplier, Regs(0, 4), Contract().Reads(kXLo).Keeps(kX | kY | kCarry).Undefined(kA));
        EXPECT_EQ(B(kMultiplier), override == 12 ? 0xC0 : 0x18) << int(override);
    }
    BtlActClearAttackerStats();
    EXPECT_EQ(B(kMultiplier), 0);
    EXPECT_EQ(B(kLevel), 0);
}

// An action of the global queue names no combatant (X = 0xFE or 0xFF): the bytes past the
// arrays are not its stats.
TEST_F(WeaponAttack, AnActionOfTheGlobalQueueHasNoStats) {
    // The fill covers where such an index would land, such as 0x02003B18 + 0xFF = 0x02003C17. An
    // unguarded read would return 0x5A, not a zero that passes by chance.
    for (uint32_t a = 0x02003B18; a < 0x02003D60; ++a) SetB(a, 0x5A);
    SetB(0x02003417, 0xFF);
    SetB(0x020011A2, 0x01);
    for (uint16_t x : {0xFE, 0xFF}) {
        EmuSetX(x);
        BtlActLoadAttackerStats();
        EXPECT_EQ(B(kLevel), 0) << x;
        EXPECT_EQ(B(kMultiplier), 0) << x;
        EmuSetX(x);
        EmuFlags |= 1u;
        BtlActPrepareWeaponAttack();
        EXPECT_EQ(B(kPower), 0) << x;
        EXPECT_EQ(B(kHitRate), 0) << x;
    }
}

}  // namespace
}  // namespace battletest::attack_parameter_loading_test
