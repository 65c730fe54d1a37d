// Casting a spell on a character outside battle through the menus' bridge: the battle's
// magic formula and the fraction of the maximum, the split, the status modes, and the
// shared field effect's register contract.
#include <cstdint>

#include "field_rules_support.h"
#include "game/battle/field_rules.h"
#include "machine/cpu_ops.h"

namespace field_magic_use_test {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using itemrom::CharacterRecord;

constexpr uint32_t kSpellRecords = 0x0862BC34;  // 14 bytes per spell
constexpr uint8_t kSpell = 0x21;
constexpr uint32_t kTarget = 3;

struct Spell {
    uint8_t flags = 0;  // record byte 4: bit 7 a fraction of the maximum, bits 2-3 the mode
    uint8_t power = 0;
    uint16_t status1 = 0, status2 = 0;
};

class MagicUseTest : public battletest::FieldRulesTest {
protected:
    static void PlantSpell(const Spell& s) {
        const uint32_t at = kSpellRecords + 14 * kSpell;
        RomImageSandbox::At(at + 4) = s.flags;
        RomImageSandbox::At(at + 6) = s.power;
        RomImageSandbox::At(at + 10) = static_cast<uint8_t>(s.status1);
        RomImageSandbox::At(at + 11) = static_cast<uint8_t>(s.status1 >> 8);
        RomImageSandbox::At(at + 12) = static_cast<uint8_t>(s.status2);
        RomImageSandbox::At(at + 13) = static_cast<uint8_t>(s.status2 >> 8);
    }
    static void Target(uint16_t hp, uint16_t maxHp, uint8_t status1 = 0, uint8_t status2 = 0) {
        CharacterRecord c;
        c.hp = hp, c.maxHp = maxHp;
        c.status1 = status1, c.status2 = status2;
        itemrom::PutCharacterRecord(kTarget, c);
    }
    // The menu's preparation: the caster's magic value and level, the target's status
    // bytes, the split flag; then the bridge.
    static void Cast(uint8_t magic, uint8_t level, bool split = false) {
        SetB(0x020011AE, magic);
        SetB(0x020011AF, level);
        SetB(0x020000F8, B(Record(kTarget) + 20));
        SetB(0x020000FB, B(Record(kTarget) + 21));
        SetB(0x0200009C, split ? 1 : 0);
        EmuSaveContext();
        RuleTargetCell().Set(kTarget);
        RuleArgumentCell().Set(kSpell);
        BtlSetBridgeCastSpell();
    }
    static uint16_t Hp() { return W(Record(kTarget) + 9); }
};

TEST_F(MagicUseTest, TheMagicFormulaHealsAndTheSplitHalvesRoundingUp) {
    PlantSpell({0x00, 10});
    Target(100, 500);
    Cast(30, 20);
    EXPECT_EQ(W(0x020011B0), 227);
    EXPECT_EQ(Hp(), 327);
    Target(100, 500);
    Cast(30, 20, true);
    EXPECT_EQ(Hp(), 214);
}

TEST_F(MagicUseTest, AFractionOfTheEffectiveMaximum) {
    PlantSpell({0x80, 4});
    Target(100, 500);
    Cast(30, 20);
    EXPECT_EQ(W(0x020011B0), 125);
    EXPECT_EQ(Hp(), 225);

    PlantSpell({0x80, 16});
    Target(100, 0x81F4);
    Cast(30, 20);
    EXPECT_EQ(W(0x020011B0), 750);
    EXPECT_EQ(Hp(), 750);
    EXPECT_EQ(W(Record(kTarget) + 11), 0x81F4);
}

TEST_F(MagicUseTest, AnAmountThatWouldWrapPast65535ReachesTheMaximum) {
    // 1020 + 2046563 / 32 = 64975; 5000 more would wrap to 4439.
    PlantSpell({0x00, 255});
    Target(5000, 9999);
    Cast(255, 99);
    EXPECT_EQ(W(0x020011B0), 64975);
    EXPECT_EQ(Hp(), 9999);
}

TEST_F(MagicUseTest, StatusModesAddRemoveOrToggle) {
    struct Case {
        const char* what;
        uint8_t flags;
        uint16_t effect;
        uint8_t before, after;
    };
    const Case cases[] = {
        {"mode 2 toggles", 0x08, 0x05, 0x04, 0x01},
        {"mode 0 with the bits present", 0x00, 0x05, 0x05, 0x05},
        {"mode 1 with the bits absent", 0x04, 0x05, 0x02, 0x02},
        {"mode 1 removes", 0x04, 0x05, 0x07, 0x02},
        {"mode 3 changes nothing", 0x0C, 0x05, 0x02, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlantSpell({c.flags, 0, c.effect, 0});
        Target(100, 500, c.before, 0x40);
        SetB(0x020000F9, 0xFF);  // the halves the record does not hold may hold anything
        SetB(0x020000FA, 0xFF);
        Cast(0, 1);
        EXPECT_EQ(B(Record(kTarget) + 20), c.after);
        EXPECT_EQ(B(Record(kTarget) + 21), 0x40);
    }
}

TEST_F(MagicUseTest, TheFieldEffectKeepsItsIndexRegistersAndFlags) {
    PlantSpell({0x08, 0, 0x05, 0});
    SetB(0x020000F8, 0x04);
    const battletest::After after = CallUnderContract(
        BtlSetRunFieldEffect, Regs(kSpell, 0), Contract().Reads(battletest::kALo | battletest::kX).Keeps(battletest::kXLo | battletest::kYLo | battletest::kCarry).Undefined(battletest::kA | battletest::kXHi | battletest::kYHi));
    (void)after;
    EXPECT_EQ(B(0x020000FC), 0x01);
}

}  // namespace field_magic_use_test
