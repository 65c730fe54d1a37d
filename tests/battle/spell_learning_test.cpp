// Spell learning by magic points from worn items and the phantom beast, the announcement
// of learned spells, and what characters learn by reaching a level.
#include <cstdint>
#include <vector>

#include "game/battle/battle_setup.h"
#include "level_learning_support.h"
#include "machine/cpu_ops.h"

namespace spell_learning_test {

using battletest::MessageNumbers;
using battletest::ShownMessages;
using itemrom::ItemRecord;

constexpr uint32_t kMember = 4;
constexpr uint32_t kCharacter = 3;
constexpr uint32_t kCounter = 0x02003EC0;

class SpellLearningTest : public battletest::LevelLearningTest {
protected:
    void SetUp() override {
        LevelLearningTest::SetUp();
        PutCharacter(kMember, kCharacter, 10);
        // Advance, Announce and the learning routines find the progress table through the pointer
        // this sets, so it has to name the character before they run; the level test calls it
        // again for each character.
        Point(kCharacter);
        SetB(kMagicPointsMessage, 0x08);
    }
    static void Point(uint32_t character) {
        EmuSetA(character);
        BtlSetPointLearnTable();
    }
    static void Advance(uint8_t rate, uint8_t spell) {
        EmuSetA(rate);
        EmuSetY(spell);
        BtlSetAdvanceSpell();
    }
    static void Announce() { BtlSetAnnounceLearnedSpells(); }
    static void FromEquipment() {
        EmuSetX(Offset(kMember));
        BtlSetLearnFromEquipment();
    }
    static void LearnAt(uint32_t level, uint32_t character) {
        EmuSetA(level << 8 | character);
        BtlSetLearnAtLevel();
    }
    // One byte for each spell: 0 to 99 is progress, 0x80 is complete but not yet announced, and
    // 0xFF is learned.
    static uint8_t Progress(uint32_t spell, uint32_t character = kCharacter) { return B(Table(character) + spell); }
    static void SetProgress(uint32_t spell, uint8_t v, uint32_t character = kCharacter) {
        SetB(Table(character) + spell, v);
    }
};

TEST_F(SpellLearningTest, TheTablePointerNamesTheCharactersTableAndKeepsTheFlags) {
    const battletest::After after = battletest::CallUnderContract(
        BtlSetPointLearnTable, battletest::Regs(11),
        battletest::Contract().Reads(battletest::kALo).Keeps(battletest::kX | battletest::kY | battletest::kCarry));
    // Each character's table takes 64 bytes, one for each spell: 64 * 11 is 0x2C0, and 0x2C0 +
    // 0x1869 is 0x1B29. The same word comes back in A.
    EXPECT_EQ(W(kLearnTablePointer), 64 * 11 + 0x1869);
    EXPECT_EQ(after.regs.a, 64 * 11 + 0x1869);
}

// Rate times points is cut to eight bits before it is added: 10 x 30 is 300, a step of 44. The sum
// completes the spell at 100 or more, and also when it overflows: 50 + 250 is 300, whose low byte
// 44 alone would look unfinished.
TEST_F(SpellLearningTest, ProgressAdvancesByTheLowByteOfRateTimesMagicPoints) {
    struct Case {
        const char* what;
        uint8_t before, rate, points, after;
    };
    const Case cases[] = {
        {"95 + 10 completes", 95, 10, 1, 0x80},
        {"90 + 9 stays short", 90, 9, 1, 99},
        {"10 x 30 is a step of 44", 0, 10, 30, 44},
        {"an 8-bit carry completes", 50, 1, 250, 0x80},
        {"a completed spell stays completed", 0x80, 1, 1, 0x80},
        {"a learned spell never changes", 0xFF, 50, 2, 0xFF},
        {"rate 0 changes nothing", 98, 0, 200, 98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetProgress(7, c.before);
        SetB(kBattleMagicPoints, c.points);
        SetB(kResultOnceFlags, 0);
        Advance(c.rate, 7);
        EXPECT_EQ(Progress(7), c.after);
        // A spell at 0x80 counts as stepped although its byte reads the same afterwards: 0x80 + 1
        // is above 99 and is set back to 0x80. Rate 0 and a learned spell record nothing.
        const bool stepped = c.rate != 0 && c.before != 0xFF;
        EXPECT_EQ(B(kResultOnceFlags), stepped ? 0x08 : 0) << "the magic points were used";
    }
    SetB(kMagicPointsMessage, 0);
    SetB(kResultOnceFlags, 0x40);
    Advance(1, 8);
    EXPECT_EQ(B(kResultOnceFlags), 0x40) << "message disabled: nothing recorded";
}

TEST_F(SpellLearningTest, LearnedSpellsAreAnnouncedHighestFirstOnce) {
    SetProgress(3, 0x80);
    SetProgress(40, 0x80);
    SetProgress(63, 0x80);
    SetProgress(20, 0xFF);
    SetProgress(21, 99);
    EmuSetY(0x0123);
    Announce();
    EXPECT_EQ(EmuGetY(), 0x0123);
    // An ASSERT, as the lines below index the list from 0 to 2. Spell 20 at 0xFF and spell 21 at
    // 99 give no message, since only 0x80 is announced; showing a spell turns it to 0xFF, which is
    // why the second call is silent.
    ASSERT_EQ(MessageNumbers(), (std::vector<uint8_t>{50, 50, 50}));
    EXPECT_EQ(ShownMessages()[0].Cell16(0), 63u);
    EXPECT_EQ(ShownMessages()[1].Cell16(0), 40u);
    EXPECT_EQ(ShownMessages()[2].Cell16(0), 3u);
    for (uint32_t s : {3u, 40u, 63u, 20u}) EXPECT_EQ(Progress(s), 0xFF) << s;
    EXPECT_EQ(Progress(21), 99);

    ShownMessages().clear();
    Announce();
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(SpellLearningTest, TwoWornItemsAndTheBeastAdvanceOneSpellThrice) {
    SetB(kBattleMagicPoints, 1);
    ItemRecord().Byte(3, 10).Byte(4, 9).Plant(20);
    ItemRecord().Byte(3, 11).Byte(4, 9).Plant(21);
    ItemRecord().Byte(3, 7).Byte(4, 12).Plant(22);
    // Five pairs of rate and spell. Spell 0xFF marks a pair as unused even when it has a rate, as
    // in {9, 0xFF}, and {0, 0} names spell 0 at rate 0, which leaves it at 0.
    PlantBeast(3, {{{5, 12}}, {{4, 9}}, {{0, 0xFF}}, {{9, 0xFF}}, {{0, 0}}}, 0x80);
    SetB(Rec(kMember, 31), 20);
    SetB(Rec(kMember, 33), 21);
    SetB(Rec(kMember, 36), 22);
    SetB(Rec(kMember, 30), 3);

    FromEquipment();
    EXPECT_EQ(EmuGetX(), Offset(kMember));
    EmuSetA(3);
    EmuSetX(0x0155);
    BtlSetLearnFromBeast();
    EXPECT_EQ(EmuGetX(), 0x0155);

    // FromEquipment covers the worn items alone: if it also taught from the beast in record byte
    // 30, the beast's 4 would count twice and give 29.
    EXPECT_EQ(Progress(9), 10 + 11 + 4);
    EXPECT_EQ(Progress(12), 7 + 5);
    EXPECT_EQ(Progress(0), 0) << "pairs without a spell teach nothing";
}

TEST_F(SpellLearningTest, WornItem102BecomesItem103WhenItsCounterWraps) {
    SetB(kBattleMagicPoints, 1);
    ItemRecord().Byte(3, 10).Byte(4, 5).Plant(102);
    ItemRecord().Byte(3, 20).Byte(4, 6).Plant(103);
    SetB(Rec(kMember, 32), 102);
    SetB(kCounter, 254);
    FromEquipment();
    EXPECT_EQ(B(kCounter), 255);
    EXPECT_EQ(B(Rec(kMember, 32)), 102);
    EXPECT_EQ(Progress(5), 10);
    EXPECT_EQ(B(kResultOnceFlags) & 1, 0);

    // The counter wraps to 0 and the slot changes before the teaching, so this call gives spell 6
    // its 20 and leaves spell 5 at the 10 from the call before.
    FromEquipment();
    EXPECT_EQ(B(kCounter), 0);
    EXPECT_EQ(B(Rec(kMember, 32)), 103);
    EXPECT_EQ(B(kResultOnceFlags) & 1, 1);
    EXPECT_EQ(Progress(5), 10) << "the changed item teaches as item 103";
    EXPECT_EQ(Progress(6), 20);

    // Worn in two places, the counter advances twice in one battle.
    SetB(Rec(kMember, 32), 102);
    SetB(Rec(kMember, 35), 102);
    SetB(kCounter, 10);
    FromEquipment();
    EXPECT_EQ(B(kCounter), 12);
}

TEST_F(SpellLearningTest, AWornCodeOfAnItemAbove255TeachesFromThatItemsRecord) {
    // Code 231 stands for item 256; item 231's record teaches something else.
    SetB(kBattleMagicPoints, 1);
    ItemRecord().Byte(3, 30).Byte(4, 2).Plant(256);
    ItemRecord().Byte(3, 40).Byte(4, 3).Plant(231);
    SetB(Rec(kMember, 34), 231);
    FromEquipment();
    EXPECT_EQ(Progress(2), 30);
    EXPECT_EQ(Progress(3), 0);
    EXPECT_EQ(B(Rec(kMember, 34)), 231) << "the worn byte stays a code";
}

TEST_F(SpellLearningTest, Characters0And6LearnTheSpellsListedForTheirLevel) {
    // The arguments are entry, spell and level. Entries 0 to 15 are character 0's and 16 to 31
    // character 6's, so entry 31 checks that the search goes on to the last one.
    PlantLevelSpell(0, 1, 12);
    PlantLevelSpell(5, 2, 12);
    PlantLevelSpell(6, 3, 13);
    PlantLevelSpell(7, 4, 12);
    PlantLevelSpell(16, 10, 12);  // character 6's part
    PlantLevelSpell(31, 11, 12);

    Point(0);
    SetProgress(4, 0xFF, 0);
    // Reaching the level completes a half-learned spell at once, 50 to 0x80, while 0xFF must not
    // drop back to 0x80, or the spell would be announced again.
    SetProgress(2, 50, 0);
    EmuSetY(0x0042);
    LearnAt(12, 0);
    EXPECT_EQ(EmuGetY(), 0x0042);
    EXPECT_EQ(Progress(1, 0), 0x80);
    EXPECT_EQ(Progress(2, 0), 0x80);
    EXPECT_EQ(Progress(3, 0), 0);
    EXPECT_EQ(Progress(4, 0), 0xFF) << "learned before";
    EXPECT_EQ(Progress(10, 0), 0);

    Point(6);
    LearnAt(12, 6);
    EXPECT_EQ(Progress(10, 6), 0x80);
    EXPECT_EQ(Progress(11, 6), 0x80);
    EXPECT_EQ(Progress(1, 6), 0);

    Point(1);
    LearnAt(12, 1);
    EXPECT_EQ(Progress(1, 1), 0) << "other characters learn nothing by level";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(SpellLearningTest, Characters2And5RecordEveryLevelAbilityAndShowTheirMessageOnce) {
    // The first eight levels are character 2's and the last eight character 5's; an entry's place
    // in its half is its bit. Levels 10 and 15 give 0x02 | 0x04, which is 0x06, and levels 21 and
    // 56 give 0x04 | 0x80, which is 0x84. Level 11 is not listed and adds nothing.
    const uint8_t levels[16] = {5, 10, 15, 20, 25, 30, 35, 40, 7, 14, 21, 28, 35, 42, 49, 56};
    for (uint32_t k = 0; k < 16; ++k) chartables::Rom(kAbilityLevels + k) = levels[k];

    LearnAt(10, 2);
    LearnAt(15, 2);
    LearnAt(11, 2);
    EXPECT_EQ(B(0x02001CF7), 0x06);
    LearnAt(21, 5);
    LearnAt(56, 5);
    EXPECT_EQ(B(0x02001D28), 0x84);
    EXPECT_EQ(MessageNumbers(), (std::vector<uint8_t>{66, 51}));
    // One bit for each character's message. It is already set when the second ability comes, so
    // four abilities give two messages.
    EXPECT_EQ(B(kResultOnceFlags), 0xC0);

    // An ability learned before gives no message even in a new battle.
    ShownMessages().clear();
    SetB(kResultOnceFlags, 0);
    LearnAt(15, 2);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(B(kResultOnceFlags), 0);
}

TEST_F(SpellLearningTest, TheLevelAbilitySearchAnswersTheFirstMatchingEntrysBit) {
    // Level 10 stands at places 1 and 3; the search stops at the first and answers 0x02, not 0x08.
    // X = 8 starts it at the second group of eight, and the low byte 0x33 in A must be ignored.
    const uint8_t levels[8] = {5, 10, 15, 10, 25, 30, 35, 40};
    for (uint32_t k = 0; k < 8; ++k) chartables::Rom(kAbilityLevels + 8 + k) = levels[k];
    struct Case {
        uint32_t level;
        uint16_t mask;
    };
    for (const Case& c : {Case{5, 0x01}, Case{10, 0x02}, Case{40, 0x80}, Case{11, 0}}) {
        SCOPED_TRACE(c.level);
        EmuSetA(c.level << 8 | 0x33);
        EmuSetX(8);
        BtlSetFindLevelAbility();
        EXPECT_EQ(EmuGetA(), c.mask);
        EXPECT_EQ(emu::Zero(), c.mask == 0);
    }
}

}  // namespace spell_learning_test
