// A member's experience share, the level-ups it buys with their growth, and the phantom
// beasts' level-up bonuses.
#include <cstdint>
#include <vector>

#include "game/battle/battle_setup.h"
#include "level_learning_support.h"

namespace experience_test {

using battletest::MessageNumbers;
using battletest::ShownMessages;

// Each test plants a member's record, experience and growth tables, calls one of three battle
// routines directly and reads the record back. Add sums a share into the experience, LevelUps
// compares the total with the requirements and may raise several levels, and LevelUp makes one
// rise with no experience planted. The routines find the member through X, a record offset. Steps,
// gains and beast bonuses must be planted before the call whose results depend on them.
constexpr uint32_t kMember = 3;
// The share is 24 bits wide, low byte first: a word here and the top byte at + 2. Both parts must
// be written, since a stale top byte would add multiples of 65536.
constexpr uint32_t kShare = 0x02002F35;

class ExperienceTest : public battletest::LevelLearningTest {
protected:
    static void Add(uint32_t share, uint32_t member = kMember) {
        SetW(kShare, share);
        SetB(kShare + 2, share >> 16);
        EmuSetX(Offset(member));
        BtlSetAddExperience();
    }
    // The byte at 0x020000F2 is input and state at once: the first rise shows the message it names
    // and leaves 0 there. Passing 0 therefore stands for a call after the message was already
    // shown.
    static void LevelUps(uint8_t message = 46, uint32_t member = kMember) {
        SetB(0x020000F2, message);
        EmuSetX(Offset(member));
        BtlSetApplyLevelUps();
    }
    static void LevelUp(uint32_t member = kMember) {
        EmuSetX(Offset(member));
        BtlSetLevelUp();
    }
    static uint8_t Level(uint32_t member = kMember) { return B(Rec(member, 8)); }
};

TEST_F(ExperienceTest, TheShareIsAddedAndExperienceStopsAt15Million) {
    struct Case {
        uint32_t have, share, after;
    };
    // The cap 15000000 is 0xE4E1C0, and the cases lie around its bytes. 0xE3FFFF + 0x10000 gives
    // 0xE4FFFF: the top bytes agree and the middle byte, 0xFF against 0xE1, already decides for
    // the cap.
    const Case cases[] = {
        {1000, 234, 1234},
        {0x00FFF0, 0x20, 0x010010},          // the low 16 bits carry into the top byte
        {14999990, 50, 15000000},            // capped
        {14999990, 10, 15000000},            // exactly the cap stands
        {15000000, 0, 15000000},
        {0xE4E0FF, 1, 0xE4E100},             // a lower middle byte: the low byte does not matter
        {0xE3FFFF, 0x10000, 15000000},       // a higher middle byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.have);
        PutCharacter(kMember, 1, 10);
        SetExperience(kMember, c.have);
        Add(c.share);
        EXPECT_EQ(Experience(kMember), c.after);
    }
}

TEST_F(ExperienceTest, AddingExperienceKeepsXAndTheFlags) {
    PutCharacter(kMember, 1, 10);
    SetExperience(kMember, 500);
    SetW(kShare, 7);
    SetB(kShare + 2, 0);
    // A caller may keep using X and the carry after the call but must reload A and Y.
    battletest::CallUnderContract(BtlSetAddExperience, battletest::Regs(0, Offset(kMember)),
                                  battletest::Contract()
                                      .Reads(battletest::kX)
                                      .Keeps(battletest::kX | battletest::kCarry)
                                      .Undefined(battletest::kA | battletest::kY));
    EXPECT_EQ(Experience(kMember), 507u);
}

TEST_F(ExperienceTest, SeveralLevelsInOneCallShowTheMessageOnceAndLearnAtEachLevel) {
    // Steps of 10, 20, 30 (x 8): level 2 at 80, 3 at 240, 4 at 480.
    chartables::PlantExperienceSteps({10, 20, 30, 40});
    chartables::PlantHpGains({5, 6, 7, 8});
    chartables::PlantMpGains({1, 2, 3, 4});
    PlantLevelSpell(0, 12, 2);  // character 0 learns spell 12 at level 2, 30 at 3
    PlantLevelSpell(1, 30, 3);
    PlantLevelSpell(2, 31, 5);
    PutCharacter(kMember, 0, 1, 100, 10);
    // The learn table pointer holds an offset into work RAM, hence the subtraction of its base.
    SetW(kLearnTablePointer, Table(0) - 0x02000000);
    // 300 lies between 240 and 480, so the member rises twice, from 1 to 3, taking the first two
    // gains of each table. Spell 31 waits for level 5 and must stay unlearned.
    SetExperience(kMember, 300);
    SetB(0x02002F38, 2);
    // The level byte is sampled when the message appears; a sample of 1 proves that the text comes
    // before the level changes.
    battletest::WatchedAddress() = Rec(kMember, 8);

    LevelUps();

    EXPECT_EQ(Level(), 3);
    EXPECT_EQ(W(Rec(kMember, 11)), 100 + 5 + 6);
    EXPECT_EQ(W(Rec(kMember, 15)), 10 + 1 + 2);
    ASSERT_EQ(MessageNumbers(), std::vector<uint8_t>{46});
    EXPECT_EQ(ShownMessages()[0].cells[3], 2) << "the party slot for the text";
    EXPECT_EQ(ShownMessages()[0].watched, 1) << "shown before the first rise";
    EXPECT_EQ(B(0x020000F2), 0);
    EXPECT_EQ(B(Table(0) + 12), 0x80);
    EXPECT_EQ(B(Table(0) + 30), 0x80);
    EXPECT_EQ(B(Table(0) + 31), 0);

    // Emptying the list first makes the last check cover the second call alone.
    ShownMessages().clear();
    SetExperience(kMember, 480);
    LevelUps(0);
    EXPECT_EQ(Level(), 4) << "exactly the requirement is enough";
    EXPECT_TRUE(ShownMessages().empty()) << "no message once it was shown";
}

TEST_F(ExperienceTest, Level99RisesNoFurtherWhileExperienceStillGrows) {
    // 98 steps of 1 put level 99 at 98 x 8 = 784 points, far below the experience used here, so in
    // the first call it is the level limit that prevents a rise.
    chartables::PlantExperienceSteps(std::vector<uint16_t>(98, 1));
    PutCharacter(kMember, 1, 99);
    SetExperience(kMember, 14999000);
    Add(5000);
    LevelUps();
    EXPECT_EQ(Level(), 99);
    EXPECT_EQ(Experience(kMember), 15000000u);
    EXPECT_TRUE(ShownMessages().empty());

    PutCharacter(kMember, 1, 98);
    LevelUps();
    EXPECT_EQ(Level(), 99) << "98 still rises, once";
}

TEST_F(ExperienceTest, TheRequirementLosesTheBitsAboveBit23) {
    // 33 steps of 0xFFFF: 8 x 2 162 655 = 17 301 240, which 24 bits keep as 524 024;
    // at level 34 the requirement wraps to 1 048 304.
    chartables::PlantExperienceSteps(std::vector<uint16_t>(40, 0xFFFF));
    PutCharacter(kMember, 1, 33);
    // 600000 lies between the two wrapped requirements, so exactly one rise follows. Unwrapped,
    // level 34 would need more than the cap of 15000000 and could not be reached.
    SetExperience(kMember, 600000);
    LevelUps();
    EXPECT_EQ(Level(), 34);
}

TEST_F(ExperienceTest, MaximaKeepTheirSelectorBitsAndStopAt9999And999) {
    chartables::PlantHpGains({30});
    chartables::PlantMpGains({20});
    // The top two bits must stay out of the sum and the comparison: 9990 + 30 = 10020 stops at
    // 9999 and 990 + 20 = 1010 at 999. Taken as a whole word, 0x8000 | 9990 would be 42758 and
    // already past the cap.
    PutCharacter(kMember, 1, 1, 0x8000 | 9990, 0x4000 | 990);
    LevelUp();
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(W(Rec(kMember, 11)), 0x8000 | 9999);
    EXPECT_EQ(W(Rec(kMember, 15)), 0x4000 | 999);

    PutCharacter(kMember, 1, 1, 0xC000 | 100, 0x8000 | 50);
    LevelUp();
    EXPECT_EQ(W(Rec(kMember, 11)), 0xC000 | 130);
    EXPECT_EQ(W(Rec(kMember, 15)), 0x8000 | 70);
}

TEST_F(ExperienceTest, ABeastsBonusRaisesTheGainsOrAStat) {
    struct Case {
        const char* what;
        uint8_t bonus, hpGain, mpGain;
        uint16_t hpAfter, mpAfter;
        uint32_t stat;  // record byte 26 + stat, 4 = none
        uint8_t statBefore, statAfter;
    };
    // A bonus comes on top of the table's gain, and fractions round down: 40 x 78 / 256 is 12.19,
    // so HP becomes 100 + 40 + 12 = 152. A stat stops at 128, so 127 + 2 gives 128 and 128 + 1
    // stays.
    const Case cases[] = {
        {"HP a tenth of nothing is still 1", 0, 0, 0, 101, 10, 4, 0, 0},
        {"HP a tenth of 20 is 2", 0, 20, 0, 122, 10, 4, 0, 0},
        {"HP 78/256 of 40", 1, 40, 0, 152, 10, 4, 0, 0},
        {"HP half of 41", 2, 41, 0, 161, 10, 4, 0, 0},
        {"MP a tenth of 20", 3, 20, 20, 120, 32, 4, 0, 0},
        {"MP 78/256 of 40", 4, 0, 40, 100, 62, 4, 0, 0},
        {"MP half of 40", 5, 0, 40, 100, 70, 4, 0, 0},
        {"HP doubled", 6, 25, 5, 150, 15, 4, 0, 0},
        {"bonus 7 gives nothing", 7, 25, 5, 125, 15, 4, 0, 0},
        {"bonus 8 gives nothing", 8, 25, 5, 125, 15, 4, 0, 0},
        {"stat 1 + 1", 9, 0, 0, 100, 10, 0, 40, 41},
        {"stat 1 + 2", 10, 0, 0, 100, 10, 0, 40, 42},
        {"stat 2 + 1", 11, 0, 0, 100, 10, 1, 40, 41},
        {"stat 2 + 2", 12, 0, 0, 100, 10, 1, 127, 128},
        {"stat 3 + 1", 13, 0, 0, 100, 10, 2, 128, 128},
        {"stat 3 + 2", 14, 0, 0, 100, 10, 2, 40, 42},
        {"stat 4 + 1", 15, 0, 0, 100, 10, 3, 40, 41},
        {"stat 4 + 2", 16, 0, 0, 100, 10, 3, 99, 101},
        {"above 16 acts as 3", 40, 0, 20, 100, 32, 4, 0, 0},
        {"bit 7: no bonus", 0x80, 20, 20, 120, 30, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chartables::PlantHpGains({c.hpGain});
        chartables::PlantMpGains({c.mpGain});
        PlantBeast(5, {}, c.bonus);
        PutCharacter(kMember, 1, 1, 100, 10);
        SetB(Rec(kMember, 30), 5);
        // Stats the bonus does not name start at 50 and must still be 50 afterwards. With c.stat
        // at 4 this holds for all four, which shows that HP and MP bonuses leave them alone.
        for (uint32_t s = 0; s < 4; ++s) SetB(Rec(kMember, 26 + s), s == c.stat ? c.statBefore : 50);
        LevelUp();
        EXPECT_EQ(W(Rec(kMember, 11)), c.hpAfter);
        EXPECT_EQ(W(Rec(kMember, 15)), c.mpAfter);
        for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(B(Rec(kMember, 26 + s)), s == c.stat ? c.statAfter : 50) << s;
    }
}

TEST_F(ExperienceTest, ALevelUpKeepsXYAndTheFlags) {
    chartables::PlantHpGains({9});
    PlantBeast(2, {}, 9);
    PutCharacter(kMember, 1, 1, 100, 10);
    SetB(Rec(kMember, 30), 2);
    // A level-up must preserve Y too, which adding experience need not. Bonus 9 sends the call
    // through the stat path, so the contract covers that branch as well.
    battletest::CallUnderContract(BtlSetLevelUp, battletest::Regs(0, Offset(kMember), 0x1234),
                                  battletest::Contract()
                                      .Reads(battletest::kX)
                                      .Keeps(battletest::kX | battletest::kY | battletest::kCarry)
                                      .Undefined(battletest::kA));
    EXPECT_EQ(Level(), 2);
    EXPECT_EQ(W(Rec(kMember, 11)), 109);
    EXPECT_EQ(B(Rec(kMember, 26)), 1) << "the stat bonus of beast 2, once per run";
}

}  // namespace experience_test
