// The fight commands: command 0's one chance of a special attack and command 6's ways of
// fighting.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>

#include "action_fixture.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletest::fight_commands_test {
namespace {

// The tests run fight commands with forced random numbers and read back the command each became,
// its power and the swings displayed. Command 0 may turn into command 2; command 6, used by
// character 13 as member 0, picks one of four options: a partner's attack (0x24), command 2 with
// attack 0x54, command 0x23 or the plain fight. Combatant cells are indexed by even numbers, 0 to
// 6 for members and 8 to 18 for monsters, while display records carry half the index. Looped cases
// call Fresh and then Prepare, in that order.
constexpr uint32_t kFlags = 0x020000B0, kCommand = 0x020000B5, kArgument = 0x020000B6;
constexpr uint32_t kAttackNumber = 0x02003410, kWeaponRepeat = 0x02003413;
constexpr uint32_t kCharacter = 0x02003ED8, kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8, kStepHigh = 0x02003A3F;
// kUsed holds one bit per combatant, numbered by half the index: index 2 owns bit 1, the value
// 0x02.
constexpr uint32_t kUsed = 0x02003F2F, kRecord1 = 0x02003CD0, kRecord2 = 0x02003CD1, kPartyTargets = 0x02003A74;
// kSlotPower has two bytes per combatant, at index + 0 and + 1, one for each weapon.
constexpr uint32_t kPower = 0x020011A6, kSlotPower = 0x02003B68, kAbility = 0x02003C58, kRemembered = 0x02003A30;

class FightCommands : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        Prepare();
    }
    static void Prepare() {
        SetOwnBits();
        for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
        SetB(0x02003A72, 0);
        // 0xFF differs from the 0 that command 0's plain fight leaves here and from the 6 that
        // command 6's leaves, so a test can tell whether a plain fight ran and which command it
        // belonged to.
        SetB(kWeaponRepeat, 0xFF);
    }
    // Command 6 by member 0, character 13, with its record bytes and the party targets given.
    static void Chooser(uint8_t record1, uint8_t record2, uint8_t partyTargets) {
        SetB(kCharacter, 13);
        // In either record byte, 0xC6 offers option 0 and 0xC5 offers option 1. Option 0 also
        // needs another member who can join.
        SetB(kRecord1, record1);
        SetB(kRecord2, record2);
        SetB(kPartyTargets, partyTargets);
    }
    // The attacks the display shows, one per swing.
    static size_t Swings() {
        size_t n = 0;
        for (const ScriptRecord& r : Script()) n += r.command == 0;
        return n;
    }
    // The combatant numbers named as attacker by the action records.
    static std::set<uint8_t> Attackers() {
        // Byte 1 is half the combatant index, so the member at index 4 appears as 2. The set
        // merges the repeats of an attacker who swings several times.
        std::set<uint8_t> out;
        for (const auto& r : ActionRecords()) out.insert(r[1]);
        return out;
    }
};

TEST_F(FightCommands, Command0TestsInOrderAndDrawsOnlyAfterTheTargetTest) {
    // A case with draws false must be stopped by a test made before the random number is taken. Of
    // the draws, 0x30 converts and 0x01 does not, so the size of the number is not what decides.
    struct Case {
        const char* what;
        uint32_t y;
        uint8_t character, step;
        uint16_t status, mask;
        uint8_t drawn, usedBefore;
        bool draws, converts;
        uint8_t usedAfter;
    } const cases[] = {
        {"converts", 2, 5, 3, 0x0200, 0x0100, 0x30, 0x00, true, true, 0x02},
        {"character 0", 2, 0, 3, 0x0200, 0x0100, 0x00, 0x00, true, true, 0x02},
        {"character 10", 2, 10, 3, 0x0200, 0x0100, 0x00, 0x00, true, true, 0x02},
        {"12 gives 11", 2, 12, 3, 0x0200, 0x0100, 0x00, 0x00, true, true, 0x02},
        {"a monster", 8, 5, 3, 0x0200, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"too early", 2, 5, 2, 0x0200, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"without status bit 9", 2, 5, 3, 0x0000, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"status", 2, 5, 3, 0x0210, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"status 0x2000", 2, 5, 3, 0x2200, 0x0100, 0x00, 0x00, false, false, 0x00},
        {"no monster targeted", 2, 5, 3, 0x0200, 0x00FF, 0x00, 0x00, false, false, 0x00},
        {"draw", 2, 5, 3, 0x0200, 0x0100, 0x01, 0x00, true, false, 0x00},
        {"chance used", 2, 5, 3, 0x0200, 0x0100, 0x00, 0x02, true, false, 0x02},
        {"11 uses the chance", 2, 11, 3, 0x0200, 0x0100, 0x00, 0x01, true, false, 0x03},
        {"13 uses the chance", 2, 13, 3, 0x0200, 0x0100, 0x00, 0x00, true, false, 0x02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        SetB(kCharacter + c.y, c.character);
        SetB(kStepHigh, c.step);
        SetW(kStatus1 + c.y, c.status);
        SetB(kUsed, c.usedBefore);
        SetB(kFlags, 0x10);
        // Cases that must not draw are given 0, a number that converts elsewhere in the table, so
        // a test that wrongly let one through would show as a conversion.
        ForceNextRandom(c.drawn);
        const int drawsBefore = Draws();
        // The mask's low byte names party members and its high byte monsters, so 0x00FF targets no
        // monster.
        RunCommand(0, c.y, 0, c.mask & 0xFF, c.mask >> 8);
        // A stopped case must leave the random sequence untouched, the plain fight that follows
        // included.
        if (!c.draws) {
            EXPECT_EQ(Draws(), drawsBefore);
        }
        // A failed draw keeps the chance, while characters 11 and 13 spend it without converting.
        // The bits of others survive: 0x01 before and index 2 give 0x03.
        EXPECT_EQ(B(kUsed), c.usedAfter);
        if (c.converts) {
            const uint8_t argument = c.character == 12 ? 0xFB : 0xF0 | c.character;
            EXPECT_EQ(B(kCommand), 2);
            EXPECT_EQ(B(kFlags) & 0x10, 0);
            EXPECT_EQ(B(kAttackNumber), argument);  // command 2's attack for that argument
            EXPECT_EQ(B(kWeaponRepeat), 0xFF);
        } else {
            EXPECT_EQ(B(kWeaponRepeat), 0);  // the plain fight of command 0
            EXPECT_EQ(B(kFlags) & 0x10, 0x10);
        }
    }
}

TEST_F(FightCommands, Command6ChoosesByTheWeightsOfItsMask) {
    // The shares of a row add up to 256. Without options 0 and 1 it is 96 and 160; one of them
    // offered takes 96 and leaves 64 and 96; both offered make four shares of 64.
    struct Case {
        uint8_t record1, record2, partyTargets;
        std::array<int, 4> counts;  // options 0 to 3
    } const cases[] = {
        {0, 0, 0x03, {0, 0, 96, 160}},
        {0xC6, 0, 0x03, {96, 0, 64, 96}},
        {0, 0xC6, 0x02, {96, 0, 64, 96}},  // the actor's bit toggled in: still someone
        {0xC6, 0, 0x01, {0, 0, 96, 160}},  // nobody else to join
        {0, 0xC5, 0x03, {0, 96, 64, 96}},
        {0xC5, 0xC6, 0x03, {64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.record1) << " " << int(c.record2) << " " << int(c.partyTargets));
        std::array<int, 4> counts{};
        // Running each value of the random byte once turns the weights into exact counts, with no
        // tolerance needed.
        for (int r = 0; r < 256; ++r) {
            Fresh();
            Prepare();
            Chooser(c.record1, c.record2, c.partyTargets);
            ForceNextRandom(static_cast<uint8_t>(r));
            RunCommand(6, 0, 0, 0x00, 0x01);
            const uint8_t command = B(kCommand);
            // Each option is recognised by what it leaves behind. An outcome that fits none is not
            // counted, so the total falls below 256 and the comparison fails.
            if (B(kWeaponRepeat) == 6) ++counts[3];
            else if (command == 0x23) ++counts[2];
            else if (B(kAttackNumber) == 0x54) ++counts[1];
            else if (command == 0x24) ++counts[0];
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST_F(FightCommands, ThePlainFightSwingsTwiceOrEightTimes) {
    struct Case {
        uint32_t y;
        uint8_t character, ability;
        size_t swings;
    } const cases[] = {
        {0, 12, 0x00, 2}, {0, 12, 0x01, 8}, {12, 13, 0x00, 2}, {12, 13, 0x01, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "actor " << c.y << " ability " << int(c.ability));
        Fresh();
        Prepare();
        SetB(kCharacter + c.y, c.character);
        // 0xC5 would offer option 1 in the weighted choice, yet both actors, character 12 as a
        // member and character 13 among the monsters, must end in the plain fight.
        SetB(kRecord1 + c.y, 0xC5);
        SetB(kAbility + c.y, c.ability);
        SetB(kSlotPower + c.y, 10);
        SetB(kSlotPower + c.y + 1, 10);
        // The preset 0x55 makes sure that the 0xFF expected below was written by the command.
        SetB(0x02003A70, 0x55);
        // The remembered mask names the opposing side: the first monster for a member, member 0
        // for a monster. The command itself is given an empty mask.
        SetW(kRemembered, c.y < 8 ? 0x0100 : 0x0001);
        RunCommand(6, c.y, 0, 0x00, 0x00);  // the remembered mask is recalled
        EXPECT_EQ(B(kWeaponRepeat), 6);
        EXPECT_EQ(B(0x02003A70), 0xFF);
        EXPECT_EQ(Swings(), c.swings);
    }
}

TEST_F(FightCommands, APartnerJoinsWithSaturatedPowerAndAttacksInPlaceOfTheActor) {
    struct Case {
        // Power is the sum of both fighters' weapons, plus 1 when the partner is character 10, and
        // it stops at 0xFF. 10 + 20 + 30 gives 60 or 61, and 0 + 0xFF + 0 with character 10 gives
        // 0xFF where a byte would wrap to 0.
        uint8_t actorPower, partnerPower1, partnerPower2, partnerCharacter, want;
    } const cases[] = {
        {10, 20, 30, 3, 60}, {10, 20, 30, 10, 61}, {200, 30, 30, 3, 0xFF}, {0, 0xFF, 0x01, 3, 0xFF}, {0, 0xFF, 0x00, 10, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.actorPower) << " + " << int(c.partnerPower1) << " + " << int(c.partnerPower2));
        Fresh();
        Prepare();
        Chooser(0xC6, 0, 0x05);  // the actor and member 2
        SetB(kSlotPower + 0, c.actorPower);
        SetB(kSlotPower + 1, 0);
        SetB(kSlotPower + 4, c.partnerPower1);
        SetB(kSlotPower + 5, c.partnerPower2);
        SetB(kCharacter + 4, c.partnerCharacter);
        SetW(kStatus1 + 4, 0xA000);
        ForceNextRandom(0xFF);  // row 4: the last 96 numbers pick option 0
        RunCommand(6, 0, 0, 0x00, 0x01);
        EXPECT_EQ(B(kCommand), 0x24);
        EXPECT_EQ(B(kPower), c.want);
        EXPECT_EQ(W(kStatus1 + 4) & 0xA000, 0);  // the partner's statuses were asked off
        EXPECT_EQ(Swings(), 1u);
        EXPECT_EQ(Attackers(), std::set<uint8_t>{2});  // the partner attacks, the actor not
        // X comes back as the partner's index, not the actor's 0.
        EXPECT_EQ(EmuGetX() & 0xFF, 4u);
    }
}

TEST_F(FightCommands, ThePartnerIsAMarkedMemberAloneOrAnyOtherMemberPresent) {
    struct Case {
        const char* what;
        uint8_t partyTargets;
        // Index 0 can stand for none because it belongs to the actor, who is not a candidate for
        // partner.
        uint32_t marked, takenOut;  // combatant indexes, 0 for none
        uint8_t wantCommand, wantAttacker;
        uint16_t mark = 0x8000;  // the marked member's status word 1
    } const cases[] = {
        {"member 1 marked", 0x0F, 2, 0, 0x24, 1},
        {"member 2 marked", 0x0F, 4, 0, 0x24, 2},
        {"member 3 marked", 0x0F, 6, 0, 0x24, 3},
        {"a taken-out member drops out", 0x09, 6, 6, 0x23, 0},
        {"nobody else: option 2", 0x01, 0, 0, 0x23, 0},
        {"status bit 8 is no mark; the draw picks member 1 of 1 and 3", 0x0B, 6, 0, 0x24, 1, 0x0100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prepare();
        Chooser(0xC6, 0, c.partyTargets);
        SetB(kSlotPower + 0, 7);
        SetB(kSlotPower + 1, 8);
        if (c.marked) SetW(kStatus1 + c.marked, c.mark);
        // Bit 0x2000 of status word 2 rules a member out even when marked. With mask 0x09 that
        // leaves the actor alone, so option 0 is no longer offered.
        if (c.takenOut) SetW(kStatus2 + c.takenOut, 0x2000);
        // 0xFF falls in the last share of the row: option 0 while a partner is available, option 2
        // when nobody is.
        ForceNextRandom(0xFF);
        RunCommand(6, 0, 0, 0x00, 0x01);
        EXPECT_EQ(B(kCommand), c.wantCommand);
        if (c.wantCommand == 0x23) {
            EXPECT_EQ(B(kPower), 15);  // the actor's own two weapons
        }
        EXPECT_EQ(Swings(), 1u);
        EXPECT_EQ(Attackers(), std::set<uint8_t>{c.wantAttacker});
    }
}

TEST_F(FightCommands, OptionOneIsCommand2WithAttack0x54) {
    // The actor is the only member in the mask, which shows that option 1 needs no partner.
    Chooser(0, 0xC5, 0x01);
    SetB(0x02003415, 0x80);
    ForceNextRandom(0xFF);  // row 8: the last 96 numbers pick option 1
    RunCommand(6, 0, 0, 0x00, 0x01);
    EXPECT_EQ(B(kCommand), 2);
    EXPECT_EQ(B(kArgument), 0x54);
    EXPECT_EQ(B(kAttackNumber), 0x54);
    EXPECT_EQ(B(kWeaponRepeat), 0xFF);
}

}  // namespace
}  // namespace battletest::fight_commands_test
