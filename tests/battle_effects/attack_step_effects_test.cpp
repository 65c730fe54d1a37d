// Magic and summon attack steps: the triple main attack, the follow-up classes and counts,
// records without parameters, the tile layers put back, and the small flag routines'
// register exits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/attack_step_fixture.h"
#include "battle_effects/display_commands_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace attack_step_effects_test {

using namespace attack_step_fixture;
using display_commands_fixture::Vram;

// The blank tile words of layers 1/2 and 3/4 under the tile base bytes the tests set.
constexpr uint16_t kBlankA = 0x03EE, kBlankB = 0x01EE;
constexpr uint32_t kTileBaseA = 0x02008951, kTileBaseB = 0x02008952;
constexpr uint8_t kTileBaseForBlankA = 0x04, kTileBaseForBlankB = 0x06;

// Each case goes through Prepare, then Step, then one routine call. The fixture logs every effect
// that reaches the animation player in `plays`, so the tests judge order and flags from that log
// and from the work RAM left behind.
class AttackSteps : public AttackEffectsTest {
protected:
    // A party or monster subject's record with parameters (a data byte) or none.
    void Prepare(uint8_t flags, uint8_t subject, bool params) {
        // Reset clears work RAM, so it comes before everything planted here, and a test must call
        // Step after Prepare or its row byte would be wiped.
        Reset();
        SetB(kTileBaseA, kTileBaseForBlankA);
        SetB(kTileBaseB, kTileBaseForBlankB);
        RecordBytes({flags, subject});
        // The flags and subject in bytes 0 and 1 do not count as parameters, so this one nonzero
        // byte decides whether the step's own row plays.
        if (params) SetB(kRecord + 7, 0x40);
        // Flag bytes lie 32 apart, one per party member. Marking all four with 0x5A shows both the
        // byte that is cleared and the ones that must stay.
        for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0x5A);
    }
    // Both `word` and `words` count 16-bit VRAM words, not bytes: 0x400 words are 0x800 bytes.
    static bool VramFilled(uint32_t word, uint32_t words, uint16_t value) {
        for (uint32_t w = word; w < word + words; ++w)
            if (EmuMapRead16(Vram(w)) != value) return false;
        return true;
    }
};

TEST_F(AttackSteps, RowF9RewritesTheStepAndRunsOnlyTheMainAttackThreeTimes) {
    // What each play finds: the step's bytes 2 and 3 and the weapon animation the main
    // attack took from them; a magic row played would add a play of its own.
    static std::vector<std::vector<uint8_t>> seen;
    // The vector is static so the captureless callback can reach it, and it must be emptied
    // because it outlives a run of the test.
    seen.clear();
    // This callback replaces the fixture's player, so `plays` stays empty here and `seen` is the
    // only record of the plays.
    OnAnimPlay([] { seen.push_back({B(kScript + 2), B(kScript + 3), B(0x02007AC8)}); });
    Prepare(0, 1, true);
    Step(0xF9, 0x11);
    SetB(0x02006283, 0x55);
    for (uint32_t w = 0x6000; w < 0x6400; ++w) EmuMapWrite16(Vram(w), 0xAAAA);
    BFxPlayMagicStep();
    // The planted F9 11 has become 00 4E by the first play and stays so for all three. The third
    // byte is the animation, equal to the new parameter 4E. A fourth entry would mean that a magic
    // row had played too.
    EXPECT_EQ(seen, (std::vector<std::vector<uint8_t>>(3, {0x00, 0x4E, 0x4E})));
    // Ordinary magic rows leave this byte at 0, as the next test checks; here the planted 0x55
    // must survive.
    EXPECT_EQ(B(0x02006283), 0x55);
    EXPECT_TRUE(VramFilled(0x6000, 0x400, 0xAAAA)) << "no tile layer reset";
    EXPECT_EQ(B(kMemberFlags + 32), 0) << "the main attack clears its subject's flag byte";
}

TEST_F(AttackSteps, FollowUpClassesPlayBeforeTheStepsRowAndCountForThePartySubject) {
    struct Case {
        uint8_t row;
        int followUp;  // 0: none
    };
    // The rows sit on both sides of each change of class: 0x17 gives 284 and 0x18 gives 285, 0x36
    // and 0x37 fall back to 284, 0x38 is 285 again, 0x39 to 0x50 give 286, and from 0x51 on
    // nothing precedes the row.
    const Case cases[] = {{0x00, 284}, {0x17, 284}, {0x18, 285}, {0x20, 285}, {0x35, 285}, {0x36, 284}, {0x37, 284},
                          {0x38, 285}, {0x39, 286}, {0x50, 286}, {0x51, 0},   {0xF8, 0},   {0xFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.row));
        Prepare(0x00, 2, true);
        Step(c.row);
        SetB(0x02006283, 0x55);
        BFxPlayMagicStep();
        std::vector<int> rows;
        if (c.followUp) rows.push_back(c.followUp);
        rows.push_back(c.row);
        EXPECT_EQ(Rows(), rows);
        ASSERT_EQ(plays.size(), rows.size());
        if (c.followUp) { EXPECT_EQ(plays[0].followUp, 1) << "the follow-up flag is up while it plays"; }
        // The last play is the step's own row. With no follow-up it is also the first, so the flag
        // must be down in both situations.
        EXPECT_EQ(plays.back().followUp, 0);
        // Subject 2 selects the third counter, which starts at 0 after the reset; a row without a
        // follow-up must leave it there.
        EXPECT_EQ(B(kFollowUpCounts + 2), c.followUp ? 1 : 0);
        EXPECT_EQ(B(kFollowUpFlag), 0);
        EXPECT_EQ(B(0x02006283), 0);
        EXPECT_EQ(B(kMemberFlags + 64), 0) << "the subject's effect flag";
        EXPECT_EQ(B(kMemberFlags + 32), 0x5A);
    }
}

TEST_F(AttackSteps, NoFollowUpForAMonsterOrAFlaggedRecordAndNoCountWhileHeld) {
    struct Case {
        uint8_t flags, subject, hold;
        int summonOrMagicFollowUp;  // 0: none
        uint8_t count;
    };
    const Case cases[] = {
        {0x00, 4, 0, 0, 0},    // a monster: no follow-up, no flag cleared
        {0x84, 4, 0, 0, 0},    // the same with the monster bit
        {0x10, 1, 0, 0, 0},    // bit 4: no follow-up
        {0x6F, 1, 0, 285, 1},  // other bits do not stop it
        {0x00, 1, 1, 285, 0},  // counting held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flags) << " " << int(c.subject) << " " << int(c.hold));
        Prepare(c.flags, c.subject, true);
        SetB(0x02006277, c.hold);
        // Row 0x20 would bring follow-up 285 for a plain party record, so its absence can only
        // come from the flags or the subject.
        Step(0x20);
        BFxPlayMagicStep();
        std::vector<int> rows;
        if (c.summonOrMagicFollowUp) rows.push_back(c.summonOrMagicFollowUp);
        rows.push_back(0x20);
        EXPECT_EQ(Rows(), rows);
        for (uint32_t m = 0; m < 4; ++m) {
            // Subject 4 matches none of the four indexes, so for a monster every count must be 0
            // and every flag byte still 0x5A. For a party member the flag byte is cleared even
            // when the follow-up is suppressed or the count is held.
            EXPECT_EQ(B(kFollowUpCounts + m), m == c.subject ? c.count : 0);
            EXPECT_EQ(B(kMemberFlags + 32 * m), m == c.subject ? 0 : 0x5A);
        }
    }
}

TEST_F(AttackSteps, SummonStepsFollowUpWithRow286AndPlayTheSummonRow) {
    Prepare(0x00, 3, true);
    // A magic step with row 0 would be preceded by 284; the summon step takes 286 instead.
    Step(0);
    BFxPlaySummonStep();
    EXPECT_EQ(Rows(), (std::vector<int>{286, kSummon + 0}));
    EXPECT_EQ(B(kFollowUpCounts + 3), 1);

    // 0xF9 is an ordinary row for a summon step.
    Prepare(0x00, 4, true);
    // The monster subject rules out a follow-up, so a single play is the summon row itself. Bytes
    // F9 11 must stay as planted, where a magic step would rewrite them.
    Step(0xF9, 0x11);
    BFxPlaySummonStep();
    EXPECT_EQ(Bytes(kScript + 2, 2), (std::vector<uint8_t>{0xF9, 0x11}));
    EXPECT_EQ(plays.size(), 1u);
    EXPECT_EQ(BattleEffectIsSummon, 1);
}

TEST_F(AttackSteps, ARecordWithoutParametersPlaysOnlyTheFollowUpButStillResetsTheTileLayers) {
    for (bool summon : {false, true}) {
        SCOPED_TRACE(summon);
        Prepare(0x00, 0, false);
        // Row 0x40 lies in the magic class that gives 286, the same follow-up a summon step uses,
        // so one expectation serves both routines.
        Step(0x40);
        // Twice the expected 0x400 words are filled in each area, so a reset that ran too far
        // would show in the upper half.
        for (uint32_t w = 0; w < 0x800; ++w) EmuMapWrite16(Vram(w), 0xAAAA);
        for (uint32_t w = 0x6000; w < 0x6800; ++w) EmuMapWrite16(Vram(w), 0xBBBB);
        summon ? BFxPlaySummonStep() : BFxPlayMagicStep();
        EXPECT_EQ(Rows(), std::vector<int>{286});
        EXPECT_TRUE(VramFilled(0x0000, 0x400, kBlankA));
        EXPECT_TRUE(VramFilled(0x0400, 0x400, 0xAAAA)) << "0x800 bytes only";
        EXPECT_TRUE(VramFilled(0x6000, 0x400, kBlankB));
        EXPECT_TRUE(VramFilled(0x6400, 0x400, 0xBBBB));
    }
}

TEST_F(AttackSteps, FlagRoutinesLeaveTheirRegisters) {
    Fill(0x02007AE1, 2, 0x77);
    for (uint32_t a : {0x0200607Bu, 0x0200607Du, 0x0200607Eu, 0x02000099u}) SetB(a, 0x77);
    emu::Put<16>(emu::kA, 0xAB00);
    BFxResetEffectFlags();
    // Only the low byte of A changes, to 1; the high byte AB is kept.
    EXPECT_EQ(emu::Get<16>(emu::kA), 0xAB01);
    EXPECT_EQ(Bytes(0x02007AE1, 2), (std::vector<uint8_t>{1, 1}));
    for (uint32_t a : {0x0200607Bu, 0x0200607Du, 0x0200607Eu, 0x02000099u}) EXPECT_EQ(B(a), 0) << std::hex << a;

    // None of these subjects is a member index from 0 to 3, so all 128 bytes of the four member
    // blocks must stay unchanged, while Y still ends at 1.
    for (uint8_t subject : {4, 0x84, 0xFF}) {
        Prepare(0, subject, true);
        const std::vector<uint8_t> before = Bytes(kMemberFlags, 128);
        emu::Put<16>(emu::kY, 0x1234);
        BFxClearSubjectEffectFlag();
        EXPECT_EQ(emu::Get<16>(emu::kY), 1);
        EXPECT_EQ(Bytes(kMemberFlags, 128), before);
    }
    Prepare(0, 3, true);
    BFxClearSubjectEffectFlag();
    for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), m == 3 ? 0 : 0x5A);
}

}  // namespace attack_step_effects_test
