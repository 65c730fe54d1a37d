// A character's level and the values that fit it: the average level of the mask, the
// experience, the HP and MP bases of a level and the effective maximum MP, as register
// contracts on planted tables.
#include "event_test_support.h"
#include "game/events/character_levels.h"
#include "support/character_tables.h"

namespace character_levels_test {

namespace {

constexpr uint32_t kRecords = 0x02001600, kRecordSize = 37;
constexpr uint32_t kMask = 0x02001EDE;

class CharacterLevels : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        std::vector<uint16_t> steps(98, 1);
        for (uint32_t k = 0; k < 5; ++k) steps[k] = std::vector<uint16_t>{10, 20, 0x8000, 0x9000, 0xFFFF}[k];
        chartables::PlantExperienceSteps(steps);
        std::vector<uint8_t> hp(98, 2), mp(98, 1);
        hp[0] = 30, hp[1] = 31, mp[0] = 5, mp[1] = 6;
        chartables::PlantHpGains(hp);
        chartables::PlantMpGains(mp);
        chartables::StartEntry e;
        e.hpBase = 40;
        e.mpBase = 12;
        chartables::PlantStartEntry(7, e);
    }
    static uint32_t Character(uint32_t c) { return kRecords + kRecordSize * c; }
    static void SetLevel(uint32_t c, uint8_t level) { EmuMapWriteByte(Character(c) + 8, level); }
    static uint32_t Experience(uint32_t c) {
        return Byte(Character(c) + 19) << 16 | Byte(Character(c) + 18) << 8 | Byte(Character(c) + 17);
    }
    // Runs a record routine for character c; checks that Y and X come back as they went in.
    static void RunOn(uint32_t c, void (*routine)()) {
        EmuSetY(kRecordSize * c);
        EmuSetX(0x1357);
        routine();
        EXPECT_EQ(EmuGetY(), kRecordSize * c);
        EXPECT_EQ(EmuGetX(), 0x1357);
    }
};

TEST_F(CharacterLevels, AverageOfTheMask) {
    struct Case {
        uint16_t mask;
        std::vector<std::pair<uint32_t, uint8_t>> levels;
        uint16_t average;
    } const cases[] = {
        {0x0000, {{0, 50}}, 3},
        {0x0003, {{0, 10}, {1, 13}}, 11},
        {0x2001, {{0, 40}, {13, 41}}, 40},
        {0x0007, {{0, 99}, {1, 99}, {2, 99}}, 99},
        {0x0003, {{0, 255}, {1, 255}}, 99},
        // Bits 14 and 15 name no character: only character 2 counts.
        {0xC004, {{2, 7}, {14, 90}, {15, 90}}, 7},
    };
    for (const Case& c : cases) {
        for (uint32_t n = 0; n < 16; ++n) SetLevel(n, 0);
        for (auto [n, level] : c.levels) SetLevel(n, level);
        EmuMapWrite16(kMask, c.mask);
        EmuSetA(0xFFFF);
        EmuSetY(0x2468);
        EvtAverageCharacterLevel();
        EXPECT_EQ(EmuGetA(), c.average) << std::hex << c.mask;
        EXPECT_EQ(EmuGetY(), 0x2468);
        EXPECT_EQ(EmuGetX(), 13 * 37);
        EXPECT_EQ(EmuMapRead16(kMask), c.mask) << "the mask itself is kept";
    }
}

TEST_F(CharacterLevels, ExperienceIsEightTimesTheStepsBelowTheLevel) {
    struct Case {
        uint8_t level;
        uint32_t experience;
    } const cases[] = {
        {1, 0},
        {2, 8 * 10},
        {3, 8 * 30},
        // The 24-bit sum carries into its high byte; the shifts lose what passes bit 23.
        {5, (8 * (30 + 0x8000 + 0x9000)) & 0xFFFFFF},
        {6, (8 * (30 + 0x8000 + 0x9000 + 0xFFFF)) & 0xFFFFFF},
        {99, (8 * (30 + 0x8000 + 0x9000 + 0xFFFF + 93)) & 0xFFFFFF},
        // Levels outside 1-99 read as the nearest end, not as 255 steps past the table.
        {0, 0},
        {150, (8 * (30 + 0x8000 + 0x9000 + 0xFFFF + 93)) & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SetLevel(4, c.level);
        EmuMapWriteByte(Character(4) + 20, 0xAB);
        RunOn(4, EvtSetExperienceForLevel);
        EXPECT_EQ(Experience(4), c.experience) << int(c.level);
        EXPECT_EQ(Byte(Character(4) + 8), c.level) << "the level itself is kept";
        EXPECT_EQ(Byte(Character(4) + 20), 0xAB);
    }
}

TEST_F(CharacterLevels, BaseHpAndMpOfTheLevel) {
    struct Case {
        uint8_t level;
        uint16_t hp, mp;
    } const cases[] = {
        {1, 40, 12},
        {2, 40 + 30, 12 + 5},
        {3, 40 + 30 + 31, 12 + 5 + 6},
        {10, 40 + 30 + 31 + 2 * 7, 12 + 5 + 6 + 7},
        {0, 40, 12},
        {200, 40 + 30 + 31 + 2 * 96, 12 + 5 + 6 + 96},
    };
    EmuMapWriteByte(Character(6), 7);  // start data record 7
    for (const Case& c : cases) {
        SetLevel(6, c.level);
        EmuMapWrite16(Character(6) + 11, 0xC123);  // bonus bits set: the word is written whole
        EmuMapWrite16(Character(6) + 15, 0x4321);
        RunOn(6, EvtSetBaseHpForLevel);
        EXPECT_EQ(EmuMapRead16(Character(6) + 11), c.hp) << int(c.level);
        EXPECT_EQ(EmuMapRead16(Character(6) + 15), 0x4321) << "the HP routine leaves the MP word";
        RunOn(6, EvtSetBaseMpForLevel);
        EXPECT_EQ(EmuMapRead16(Character(6) + 15), c.mp) << int(c.level);
        EXPECT_EQ(EmuMapRead16(Character(6) + 11), c.hp);
    }
}

TEST_F(CharacterLevels, MaximumMpFromTheBaseAndItsBonusCode) {
    struct Case {
        uint16_t word, maximum;
    } const cases[] = {
        {0x0190, 400}, {0x4190, 500}, {0x8190, 600}, {0xC190, 450},
        {0xC3E8, 999},  // 1000 + 125, capped
        {0x4000, 0},    {0x03E7, 999}, {0x83E7, 999},
    };
    for (const Case& c : cases) {
        EmuMapWrite16(Character(9) + 15, c.word);
        EmuMapWrite16(Character(9) + 13, 0x1111);
        RunOn(9, EvtComputeMaxMp);
        EXPECT_EQ(EmuMapRead16(0x0200001E), c.maximum) << std::hex << c.word;
        const uint16_t base = c.word & 0x3FFF;
        EXPECT_EQ(EmuMapRead16(0x02000020), base / 2);
        EXPECT_EQ(EmuMapRead16(0x02000022), base / 4);
        EXPECT_EQ(EmuMapRead16(0x02000024), base / 8);
        EXPECT_EQ(EmuMapRead16(Character(9) + 15), c.word) << "the record is only read";
        EXPECT_EQ(EmuMapRead16(Character(9) + 13), 0x1111);
    }
}

}  // namespace

}  // namespace character_levels_test
