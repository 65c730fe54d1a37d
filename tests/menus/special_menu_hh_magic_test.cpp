// The handheld-style special menu's magic: the list's colours and refusals, the target
// screen's all-targets switch, casting until the MP runs out, the accessory guard, the
// pooled spells of character 12, the exit spell, and which spells act on whom.
#include <gtest/gtest.h>

#include <cstdint>

#include "special_menu_hh_fixture.h"

namespace special_menu_hh_magic_test {
namespace {

using namespace special_menu_hh_fixture;

constexpr int kOrderB = 4;  // magic-order option 4: spells 24-44 first, 35 at place 11, 42 at 18

// Casts from the magic list and from the target screen behind it. Each test sets a spell's learned
// value, its ROM record and the caster's MP, opens the list on that spell and judges the outcome
// by state, sound and MP left. Learned value 255 means fully learned. On the target screen the
// menu's list cursor counts party positions.
class SpecialMenuHhMagicTest : public SpecialMenuHhTest {
protected:
    // The magic list of the member at position 0 with the cursor on list place `place`.
    void OpenMagicAt(int option, int place) {
        MenuGameData* data = MenuGameData::Get();
        data->SetOption(kMenuOptMagicOrder, option);
        data->CursorMemory()[8] = static_cast<uint8_t>(place);
        // The top is the cursor's own row, held at 26 so that five rows remain below it: place 11
        // gives 5, place 57 would give 28 and gets 26.
        data->CursorMemory()[9] = static_cast<uint8_t>(place / 2 < 26 ? place / 2 : 26);
        Open(0);
        OpenEntry(1);
        ASSERT_EQ(M().stateWord, kSpecialHhMagic);
    }
    // From the magic list to the target screen.
    void Choose() {
        Press(kA);
        // The target screen is ready one idle frame after the choice.
        Frame(0);
        ASSERT_EQ(M().stateWord, kSpecialHhTarget);
    }
};

// Colour 0 is a usable spell, 2 one learned but not usable now, and 4 one still being learned. A
// on either of the last two plays the refusal sound 358 and stays in the list.
TEST_F(SpecialMenuHhMagicTest, TheListColoursSpellsByStateAndRefusesThoseNotUsable) {
    SpellTable(0)[0] = 255;
    Spell(0, 5);
    SpellTable(0)[1] = 255;
    Spell(1, 5, false);  // learned, not for the field
    SpellTable(0)[2] = 40;
    Spell(2, 5);
    SetMp(0, 50);
    OpenMagicAt(2, 0);
    const auto text = Text();
    EXPECT_EQ(ColourOf(text, G(667)), 0);
    EXPECT_EQ(ColourOf(text, G(668)), 2);
    EXPECT_EQ(ColourOf(text, G(669)), 4);
    EXPECT_EQ(ColourOf(text, G(61)), 4) << "the progress mark";
    EXPECT_EQ(ColourOf(text, G(670)), -1) << "spell 3 is not learned";
    const std::optional<Drawn> partly = Find(text, G(669));
    ASSERT_TRUE(partly);
    for (const Drawn& d : text) {
        if (d.colourSet == 4) {
            EXPECT_EQ(d.y, partly->y) << "colour 4 only on the partly learned spell's row";
        }
    }

    Press(kRight);
    Press(kA);
    EXPECT_EQ(M().stateWord, kSpecialHhMagic);
    EXPECT_EQ(LastSound(), 358);
    Press(kLeft);
    Press(kDown);
    ASSERT_EQ(M().listCursor, 2);
    Press(kA);
    EXPECT_EQ(M().stateWord, kSpecialHhMagic);
    EXPECT_EQ(LastSound(), 358);
    Press(kUp);
    Press(kA);
    Frame(0);
    EXPECT_EQ(M().stateWord, kSpecialHhTarget);
}

// Both conditions are needed: a spell without the bit keeps to one target, and with a single
// member there is nobody to add.
TEST_F(SpecialMenuHhMagicTest, AllTargetsNeedsTheSpellsBitAndTwoMembers) {
    struct Case {
        bool bit;
        int members;
        bool on;
    };
    for (const Case& c : {Case{true, 3, true}, Case{false, 3, false}, Case{true, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "bit " << c.bit << ", members " << c.members);
        // A nonzero byte puts a member at position m. Both positions are written on each pass, so
        // no case depends on the one before.
        for (int m = 1; m < 3; ++m) *BlockAt(592 + m) = m < c.members ? static_cast<uint8_t>(0x40 | m << 3) : 0;
        SpellTable(0)[35] = 255;
        Spell(35, 1, true, c.bit);
        SetMp(0, 50);
        OpenMagicAt(kOrderB, 11);
        Choose();
        Press(kRight);
        EXPECT_EQ(M().allTargets, c.on ? 1 : 0);
        EXPECT_EQ(Obj(6).used, c.on ? 1 : 0);
    }
}

// Spell 50 acts on a member with status 0x04, and here nobody has it. The cast must be refused
// before any MP is taken.
TEST_F(SpecialMenuHhMagicTest, AnAllTargetsCastAffectingNobodyIsRefusedAndCostsNothing) {
    SpellTable(0)[50] = 255;
    Spell(50, 5, true, true);
    SetMp(0, 50);
    OpenMagicAt(2, 52 + 50 - 45);  // option 2: spells 45-53 from place 52
    Choose();
    Press(kRight);
    ASSERT_EQ(M().allTargets, 1);
    Press(kA);
    EXPECT_EQ(LastSound(), 358);
    EXPECT_EQ(Mp(0), 50);
    EXPECT_EQ(M().stateWord, kSpecialHhTarget);
}

// Spell 35 also acts on a member with full HP, so it can be repeated. With 25 MP the first cast
// leaves 15, enough for another; the second leaves 5, below the cost of 10, and the menu returns
// to the list.
TEST_F(SpecialMenuHhMagicTest, CastsGoOnWhileTheMpLastsAndGoBackToTheSameSpell) {
    SpellTable(0)[35] = 255;
    Spell(35, 10);
    SetMp(0, 25);
    OpenMagicAt(kOrderB, 11);
    Choose();
    Press(kA);
    EXPECT_EQ(Mp(0), 15);
    EXPECT_EQ(M().stateWord, kSpecialHhTarget);
    Press(kA);
    EXPECT_EQ(Mp(0), 5);
    EXPECT_EQ(M().stateWord, kSpecialHhMagic);
    EXPECT_EQ(M().listCursor, 11);
    Frame(0);
    EXPECT_EQ(ColourOf(Text(), G(667 + 35)), 2) << "greyed now";
}

// Item 180 or 202 in record byte 35 blocks a cast aimed at that member alone. A cast on all goes
// through, and its cost is paid once: 50 becomes 40.
TEST_F(SpecialMenuHhMagicTest, TheAccessoryGuardRefusesOneTargetButNotAll) {
    SpellTable(0)[35] = 255;
    Spell(35, 10, true, true);
    SetMp(0, 50);
    for (int item : {180, 202}) {
        SCOPED_TRACE(item);
        RecordOf(1)[35] = static_cast<uint8_t>(item);
        OpenMagicAt(kOrderB, 11);
        Choose();
        Press(kDown);
        ASSERT_EQ(M().listCursor, 1);
        Press(kA);
        EXPECT_EQ(LastSound(), 358);
        EXPECT_EQ(Mp(0), 50);
        Press(kRight);
        Press(kA);
        EXPECT_EQ(Mp(0), 40);
        // MP and item are put back so that the second item starts from the same state.
        SetMp(0, 50);
        RecordOf(1)[35] = 255;
    }
}

// Only character 1 has learned spell 35, yet character 12 can list and cast it. The MP comes from
// the caster, so character 1 keeps its 30.
TEST_F(SpecialMenuHhMagicTest, CharacterTwelveCastsThePartysSpellsFromItsOwnMp) {
    *BlockAt(592 + 0) = 0;
    RecordOf(12)[0] = 12;
    RecordOf(12)[22] = 2;
    RecordOf(12)[23] = RecordOf(12)[24] = RecordOf(12)[25] = 255;
    Join(12, 0);
    SpellTable(1)[35] = 255;
    Spell(35, 10);
    SetMp(12, 30);
    SetMp(1, 30);
    OpenMagicAt(kOrderB, 11);
    EXPECT_EQ(M().ShownCharacter(), 12);
    Choose();
    Press(kA);
    EXPECT_EQ(Mp(12), 20);
    EXPECT_EQ(Mp(1), 30);
}

TEST_F(SpecialMenuHhMagicTest, TheExitSpellLeavesWithResult3AndPaysItsCost) {
    SpellTable(0)[42] = 255;
    Spell(42, 5);
    SetMp(0, 50);
    EmuMapWrite8(0x02000201, 2);  // the request allows the exit spell
    OpenMagicAt(kOrderB, 18);
    // The exit spell has no target screen: A in the list casts it, takes the 5 MP and ends the
    // menu at once.
    Press(kA);
    EXPECT_EQ(last_, 0x02000000u);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 3);
    EXPECT_EQ(Mp(0), 45);
    for (int s = 0; s < 62; ++s) ASSERT_EQ(SpellTable(12)[s], 0) << s;
}

TEST_F(SpecialMenuHhMagicTest, WhichSpellsActOnWhom) {
    struct Case {
        int status, hp, spell;
        bool affected;
    };
    // Pairs of cases show the condition: 48 needs status 0x80, which stops 35; 34 is stopped by
    // 0x8000; 44 needs 0x10; 51 answers to 0x01 but not 0x02. HP 50 stands against the 100 the
    // fixture stores at offset 11, so 45 has something to heal.
    const Case cases[] = {
        {0x80, 100, 48, true},   {0x80, 100, 35, false}, {0, 100, 34, true},   {0x8000, 100, 34, false},
        {0, 100, 35, true},      {0x10, 100, 44, true},  {0, 100, 44, false},  {0, 50, 45, true},
        {0, 100, 46, false},     {0x40, 50, 47, false},  {0x04, 100, 50, true}, {0x01, 100, 51, true},
        {0x02, 100, 51, false},  {0, 100, 48, false},    {0, 50, 60, false},
    };
    // One open menu serves all cases, because CanSpellAffect looks at the record when it is
    // called.
    Open(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "spell " << c.spell << ", status " << c.status << ", HP " << c.hp);
        Put16(RecordOf(1) + 20, static_cast<uint16_t>(c.status));
        Put16(RecordOf(1) + 9, static_cast<uint16_t>(c.hp));
        EXPECT_EQ(M().CanSpellAffect(c.spell, 1), c.affected);
    }
    // 255 stands for no character, and the answer must be no even for a spell that acts on healthy
    // members.
    EXPECT_FALSE(M().CanSpellAffect(35, 255));
}

}  // namespace
}  // namespace special_menu_hh_magic_test
