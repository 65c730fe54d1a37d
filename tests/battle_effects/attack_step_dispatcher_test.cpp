// Display command 6: every step kind's effects for a party subject with and without record
// data and for a monster subject, what every step leaves behind, the step without a kind,
// and the kinds with parameters and motions of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "battle_effects/attack_step_trace.h"
#include "common/pending_call.h"
#include "game/battle/targeting.h"
#include "game/battle_display/battle_effects.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "native/random_table.h"
#include "render/monster_image.h"

namespace attack_step_dispatcher_test {

using namespace attack_step_trace;
using Effects = std::vector<int>;

// Each test plants a command 6 with its kind, P and Q plus an action record, runs one step and
// compares the effects started, in order, with an expected list. The first fixture sweeps the
// kinds with default parameters over three sorts of subject. The second builds on it and varies
// parameters, ROM table bytes and record contents for kinds that read them. Memory is otherwise
// blank, so table lookups that a test does not plant give zero.
constexpr int A = kMainAttack;
constexpr int S0 = kSummon;  // summon row 0
constexpr uint8_t kParty = 0x00, kMonster = 0x80;
constexpr uint32_t kSlotPlaneA = 0x020064B1;

class AttackStepKinds : public AttackStepTrace {
protected:
    // Any flag selects subject number 5, no flag party member 1. Byte 7 of the record is what
    // makes it count as holding data; without it many kinds fall back to effect 282 for a party
    // subject.
    void Subject(uint8_t flags, bool data) {
        Plant(kind, p, q, {flags, static_cast<uint8_t>(flags ? 5 : 1)});
        if (data) SetB(kRecord + 7, 0x40);
    }
    uint8_t kind = 0, p = 0, q = 0xFF;
};

// The lists are compared in order and in full, so an extra effect fails as surely as a missing
// one. An empty list means that the step starts no effect.
struct KindCase {
    uint8_t kind;
    Effects partyData, partyEmpty, monster;
};

// P = 0 (follow-up class 284 for the magic effect), Q = 0xFF (no background change).
const KindCase kKinds[] = {
    {0, {A}, {A}, {A}},
    {1, {282, 0}, {282}, {0}},  // P below 0xE0: special entry 224 (offset 0 in a blank ROM)
    {2, {284, 0}, {284}, {0}},
    {3, {283}, {283}, {283}},
    {4, {288}, {288}, {288}},
    {5, {289}, {282, 405}, {405}},
    {6, {386, A, 387}, {282}, {}},
    {7, {290, 85}, {290}, {290, 85}},
    {8, {312}, {312}, {312}},
    {9, {328}, {282}, {328}},
    {10, {291, 93}, {291}, {291, 93}},
    {11, {292}, {292}, {}},
    {12, {287, 284, 0}, {287}, {0}},
    {13, {300}, {300}, {300}},
    {14, {404}, {282}, {404}},
    {15, {282, 284, 0}, {282, 284}, {282}},
    {16, {293, 284, 0}, {293}, {0}},
    {17, {301}, {282}, {301}},
    {18, {}, {}, {}},
    {19, {293, 284, 0}, {293}, {0}},
    {20, {}, {}, {}},
    {21, {}, {}, {}},
    {22, {298}, {298}, {299}},
    {23, {284, 0}, {284}, {0}},
    {24, {296}, {282}, {296}},
    {25, {286, S0}, {286}, {S0}},
    {26, {282, 302}, {282}, {282, 302}},
    {27, {130}, {282}, {130}},
    {28, {278}, {282}, {278}},
    {29, {256}, {256}, {256}},
    {30, {}, {}, {}},
    {31, {}, {}, {}},
    {32, {379}, {379}, {379}},
    {33, {}, {}, {}},
    {34, {303}, {303}, {303}},
    {35, {277}, {282}, {277}},
    {36, {276}, {}, {276}},  // no member with actor 13: ends after its prepare step
    {37, {275}, {275}, {275}},
    {38, {380}, {380}, {380}},
    {39, {256}, {256}, {256}},
    {127, {256}, {256}, {256}},
};

TEST_F(AttackStepKinds, EveryKindPlaysItsEffectsAndConsumesOneRecord) {
    for (const KindCase& c : kKinds) {
        const struct {
            const char* what;
            uint8_t flags;
            bool data;
            const Effects& rows;
        } subjects[] = {{"party with data", kParty, true, c.partyData},
                        {"party without data", kParty, false, c.partyEmpty},
                        {"monster with data", kMonster, true, c.monster}};
        for (const auto& s : subjects) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", " << s.what);
            kind = c.kind;
            Subject(s.flags, s.data);
            // This and the next three lines plant leftovers of an earlier step: a slot byte, the
            // set copy, a running weapon effect and an image state. The step has to clear or
            // replace them.
            SetB(kSlotPlaneA + 0x40, 0x33);
            SetB(kAltSetCopy, 0x44);
            GfxStartFlbEffect(7, "weapon");
            GfxAddMonsterImageState(1);
            RunStep();
            EXPECT_EQ(AttackStepTrace::Rows(), s.rows);
            // Kind 20 is the only one with a motion of its own: 7 frames for a party member, 1 for
            // a monster.
            const int nudgeFrames = c.kind == 20 ? (s.flags ? 1 : 7) : 0;
            // Effects bring frames of their own, and so does a monster's flash at an effect
            // start; a party kind that plays none passes only its own.
            if (plays.empty() && s.flags == kParty) {
                EXPECT_EQ(frames, nudgeFrames);
            }
            EXPECT_EQ(GfxFlbEffectNumber(), -1);
            EXPECT_EQ(GfxGetMonsterImageState(), 0);
            // The record pointer moves on by 16 bytes, one whole record, even when the step ended
            // early.
            EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
            EXPECT_EQ(emu::Get<16>(emu::kA), 0);
            EXPECT_EQ(B(kStepActive), 0);
            // These three kinds leave the copy at 1; the others must bring the planted 0x44 down
            // to 0.
            const bool raised = c.kind == 13 || c.kind == 16 || c.kind == 19;
            EXPECT_EQ(B(kAltSetCopy), raised ? 1 : 0);
            // Kinds 0 and 6 are the ones in the table that can run the main attack, and the slot
            // byte is not checked after them.
            if (c.kind != 0 && c.kind != 6) {
                EXPECT_EQ(B(kSlotPlaneA + 0x40), 0);
            }
        }
    }
}

// Bit 7 marks a step without a kind and is not masked off: 0x86 does not act as kind 6. Kind 127,
// by contrast, does play an effect.
TEST_F(AttackStepKinds, AStepWithoutAKindOnlyClearsTheSlotsAndConsumesItsRecord) {
    for (uint8_t k : {0x80, 0x86, 0xFF}) {
        SCOPED_TRACE(int(k));
        kind = k;
        Subject(kParty, true);
        SetB(kSlotPlaneA + 0x540, 0x33);
        SetB(kAltSetCopy, 0x44);
        GfxStartFlbEffect(7, "weapon");
        RunStep();
        EXPECT_TRUE(plays.empty());
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(B(kSlotPlaneA + 0x540), 0);
        EXPECT_EQ(B(kAltSetCopy), 0);
        EXPECT_EQ(GfxFlbEffectNumber(), 7) << "no flb effect end";
        EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0);
    }
    // The step left the weapon effect running, so the test ends it to keep it from the next test.
    GfxEndFlbEffect();
}

}  // namespace attack_step_dispatcher_test

namespace attack_step_dispatcher_test {

// The weapon table holds one byte per entry, the special step table one word per entry. The
// per-member fields below are 32 bytes apart, so member 2's actor number is at offset 64.
constexpr uint32_t kWeaponAnimBytes = 0x08629CAA, kSpecialSteps = 0x08629DBA;
constexpr uint32_t kArrangement = 0x0200201F, kNudgeFlags = 0x02002EC5, kActorIds = 0x02002EC6;
constexpr uint32_t kFigureByte19 = 0x02006193, kFigureWord28 = 0x0200619C;
constexpr uint32_t kBackground = 0x0200EC8D, kSkipFlag = 0x0200EBE5, kNibbles = 0x0200EBD0;
constexpr uint32_t kRandomIndex = 0x02000072;

class AttackStepParameters : public AttackStepKinds {
protected:
    // Only plants the step; the test calls RunStep itself, after adding any table bytes or memory
    // it needs.
    void Run(uint8_t k, uint8_t pValue, uint8_t qValue, std::initializer_list<uint8_t> record) {
        kind = k;
        p = pValue;
        q = qValue;
        Plant(kind, p, q, record);
    }
    // Low byte first. No address is remembered, so the test writes zero back when it is done with
    // an entry.
    static void PlantRomWord(uint32_t a, uint16_t v) {
        SetB(a, v & 0xFF);
        SetB(a + 1, v >> 8);
    }
};

TEST_F(AttackStepParameters, SpecialStepsReadEntry224BelowE0AndEntries0To31Above) {
    struct Case {
        uint8_t p;
        uint32_t entry;
        uint16_t offset;
        Effects rows;
    };
    // An offset is the effect number times 15, so 150 leads to effect 10. P picks entry P - 0xE0
    // from 0xE0 on, as 0xE3 picks entry 3, and 0xFFFF means that nothing follows effect 282.
    const Case cases[] = {{0x00, 224, 10 * 15, {282, 10}},
                          {0xDF, 224, 10 * 15, {282, 10}},
                          {0xE0, 0, 11 * 15, {282, 11}},
                          {0xFF, 31, 12 * 15, {282, 12}},
                          {0xE3, 3, 0xFFFF, {282}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.p));
        Run(1, c.p, 0, {kParty, 1, 0, 0, 0, 0, 0, 0x40});
        PlantRomWord(kSpecialSteps + 2 * c.entry, c.offset);
        RunStep();
        EXPECT_EQ(AttackStepTrace::Rows(), c.rows);
        EXPECT_EQ(B(kStepCounts + 1), 1) << "effect 282 counted for the member";
        PlantRomWord(kSpecialSteps + 2 * c.entry, 0);
    }
}

// The entry read is P + 1 within a byte: 0xFF wraps to 0 and 0x10 reads 0x11.
TEST_F(AttackStepParameters, WeaponStepsPlayAStepAnimationOrRewriteTheCommandForTheMainAttack) {
    // P = 0xFF reads entry 0; bit 7 puts 0 and the entry number into command bytes 2 and 3.
    Run(8, 0xFF, 0x77, {kParty, 1});
    SetB(kWeaponAnimBytes + 0, 0x80);
    RunStep();
    EXPECT_EQ(attackCommands, (std::vector<std::vector<uint8_t>>{{6, 8, 0x00, 0x00}}));
    SetB(kWeaponAnimBytes + 0, 0);

    Run(8, 0x10, 0x77, {kParty, 1});
    // The low nibble 5 plays no part once bit 7 is set; the command receives the entry number
    // 0x11, replacing the planted 0x77.
    SetB(kWeaponAnimBytes + 0x11, 0x85);
    RunStep();
    EXPECT_EQ(attackCommands, (std::vector<std::vector<uint8_t>>{{6, 8, 0x00, 0x11}}));
    SetB(kWeaponAnimBytes + 0x11, 0);

    // Bit 7 clear: step animation 20 + the low nibble (effects 312-327), counted.
    Run(8, 0xFF, 0x77, {kParty, 1});
    // Bits 4 to 6 are ignored here: 0x7F gives animation 20 + 15, effect 312 + 15 = 327, and the
    // command keeps its own bytes.
    SetB(kWeaponAnimBytes + 0, 0x7F);
    RunStep();
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{327}));
    EXPECT_EQ(B(kStepCounts + 1), 1);
    EXPECT_EQ(Bytes(kScript, 4), (std::vector<uint8_t>{6, 8, 0xFF, 0x77}));
    SetB(kWeaponAnimBytes + 0, 0);
}

TEST_F(AttackStepParameters, TheMemberNudgeMovesTwelveUnitsOverSixFramesAndTurnsBackNextTime) {
    struct Case {
        uint8_t arrangement, member;
        int16_t first;  // the whole move of the first nudge
    };
    // Codes above 3 nudge as their low two bits say.
    const Case cases[] = {{0, 1, 12}, {1, 1, -12}, {2, 1, 0}, {3, 1, 12}, {3, 2, -12}, {7, 2, -12}, {0xFE, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrangement " << int(c.arrangement) << " member " << int(c.member));
        for (int use = 0; use < 2; ++use) {
            // Only the first use plants the scene. The second has to find the flag and position
            // the first one left, or it could not turn back.
            if (use == 0) {
                Run(20, 0, 0, {kParty, c.member});
                SetB(kArrangement, c.arrangement);
                SetW(kFigureWord28 + 32 * c.member, 0x1000);
            }
            // Static, like the watched address, so that the hook can reach them without capturing
            // anything.
            static std::vector<uint8_t> during;
            during.clear();
            static uint32_t watched;
            watched = kFigureByte19 + 32 * c.member;
            insideFrame = [] { during.push_back(B(watched)); };
            frames = 0;
            RunStep();
            insideFrame = nullptr;
            EXPECT_EQ(frames, 7);
            // The figure byte is 4 during the six moving frames and back at 0 in a seventh.
            EXPECT_EQ(during, (std::vector<uint8_t>{4, 4, 4, 4, 4, 4, 0}));
            // The flag remembers that the member stands displaced: the first nudge sets it, and
            // the second clears it and returns the figure to 0x1000.
            EXPECT_EQ(B(kNudgeFlags + 32 * c.member), use == 0 ? 1 : 0);
            const int16_t expected = use == 0 ? c.first : 0;
            EXPECT_EQ(static_cast<int16_t>(W(kFigureWord28 + 32 * c.member) - 0x1000), expected);
            // Puts the record pointer back so that the second use reads the same record again.
            SetW(0x02000078, 0x2C6E);
        }
    }
    // A monster subject only waits a frame.
    Run(20, 0, 0, {kMonster, 5});
    RunStep();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(Bytes(kFigureByte19, 128), std::vector<uint8_t>(128, 0));
}

TEST_F(AttackStepParameters, TheSkipFlagAndTheWeaponChoiceOfTheSwingStep) {
    // A party subject with targets: the step animation from bits 4-6 of the weapon byte of
    // its hand item (no hand item: index 0xFF).
    Run(22, 0, 0, {0x02, 1, 0x01, 0x00});
    // Bits 4 to 6 of 0xB5 are 3; bit 7 and the low nibble are not used.
    SetB(kWeaponAnimBytes + 0xFF, 0xB5);
    RunStep();
    EXPECT_EQ(B(kSkipFlag), 2);
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{306}));  // anim 43 + 3
    EXPECT_EQ(B(kStepCounts + 1), 1);
    SetB(kWeaponAnimBytes + 0xFF, 0);
    // A monster with a second target word: anim 9; the skip flag from bit 1 only.
    Run(22, 0, 0, {kMonster, 5, 0, 0, 0x00, 0x01});
    SetB(kSkipFlag, 0x55);
    RunStep();
    // The monster's flags are 0x80, so bit 1 is clear and the planted 0x55 becomes 0. The party
    // subject above had flags 0x02 and got 2.
    EXPECT_EQ(B(kSkipFlag), 0);
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{297}));
}

TEST_F(AttackStepParameters, TheTargetCursorIsArmedWithARandomTimerOf128To255) {
    for (const uint8_t random : {0x00, 0x05, 0xFF}) {
        SCOPED_TRACE(int(random));
        Run(33, 0, 0, {kParty, 1});
        for (uint32_t i = 0; i < 8; ++i) SetB(0x02006288 + i, 0x11);
        // The random table's index put on the entry holding `random`.
        const uint8_t index = static_cast<uint8_t>(std::find(RandomTable, RandomTable + 256, random) - RandomTable);
        SetB(kRandomIndex, index);
        RunStep();
        // 0x00 gives 0x80, 0x05 gives 0x85 and 0xFF stays 0xFF: the top bit is forced on and the
        // rest is kept.
        const uint8_t r = static_cast<uint8_t>((random & 0x7F) + 0x80);
        // The first byte counts up from 0x11 and the third is not touched. One timer value goes
        // into two places, which is why just one random number is used up.
        EXPECT_EQ(Bytes(0x02006288, 8), (std::vector<uint8_t>{0x12, 0, 0x11, r, 0, r, 0, 0}));
        EXPECT_EQ(B(kRandomIndex), static_cast<uint8_t>(index + 1)) << "one random number taken";
        EXPECT_TRUE(plays.empty());
    }
}

TEST_F(AttackStepParameters, TheActorStepFindsActor13ForAnEmptyRecord) {
    Run(36, 0, 0, {kParty, 0});
    // Offsets 64 and 96 are members 2 and 3. Both match, so the result shows that the search stops
    // at the lower one.
    SetB(kActorIds + 64, 13);
    SetB(kActorIds + 96, 13);
    RunStep();
    EXPECT_EQ(B(kRecord + 1), 2) << "the first member with actor 13";
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{282}));  // the empty record's effect, for member 2
    EXPECT_EQ(B(kStepCounts + 2), 1);
    EXPECT_EQ(B(kStepCounts + 0), 0);

    // Member 2 is again actor 13, but the data in byte 7 keeps the search from running, and the
    // step plays 276 for member 0.
    Run(36, 0, 0, {kParty, 0, 0, 0, 0, 0, 0, 0x40});
    SetB(kActorIds + 64, 13);
    RunStep();
    EXPECT_EQ(B(kRecord + 1), 0) << "a record with data keeps its subject";
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{276}));
}

TEST_F(AttackStepParameters, TheNibbleStepSplitsItsParametersAndRewritesTheCommand) {
    static std::vector<uint8_t> seen;
    OnAnimPlay([] {
        // The command bytes are sampled when the effect starts, to show that the rewrite comes
        // before it.
        seen = Bytes(kScript, 4);
        PlayToEnd();
    });
    Run(38, 0x3F, 0xA5, {kParty, 1});
    RunStep();
    // The low nibble of P, then the high and low nibbles of Q: 0x3F and 0xA5 give 15, 10 and 5. In
    // the rewritten command P keeps only its high nibble, 0x30.
    EXPECT_EQ(Bytes(kNibbles, 3), (std::vector<uint8_t>{0x0F, 0x0A, 0x05}));
    EXPECT_EQ(seen, (std::vector<uint8_t>{6, 38, 0x30, 0x51}));
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{381}));
    Run(38, 0xFE, 0x00, {kParty, 1});
    RunStep();
    EXPECT_EQ(Bytes(kNibbles, 3), (std::vector<uint8_t>{0x0E, 0x00, 0x00}));
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{380}));
}

TEST_F(AttackStepParameters, TheBackgroundStepChangesOnlyUnlockedBackgrounds) {
    struct Case {
        uint8_t background, q, after;
    };
    // Numbers past the 56-entry lock table count as unlocked.
    const Case cases[] = {{0, 5, 5}, {7, 5, 7}, {55, 5, 55}, {54, 9, 54}, {56, 5, 5}, {200, 5, 5}, {0, 0xFF, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.background) << " " << int(c.q));
        Run(19, 0, c.q, {kParty, 1});
        SetB(kBackground, c.background);
        RunStep();
        EXPECT_EQ(B(kBackground), c.after);
        EXPECT_EQ(AttackStepTrace::Rows(), (Effects{293}));
        EXPECT_EQ(B(kAltSetCopy), 1);
    }
    // The locked ones among the 56.
    const std::set<uint8_t> locked = {7, 13, 15, 31, 32, 33, 37, 41, 44, 50, 51, 52, 53, 54, 55};
    for (uint8_t background = 0; background < 56; ++background) {
        SCOPED_TRACE(int{background});
        // 60 is outside the 56 numbers tried, so a change can always be told from a background
        // that was kept.
        Run(19, 0, 60, {kParty, 1});
        SetB(kBackground, background);
        RunStep();
        EXPECT_EQ(B(kBackground), locked.count(background) ? background : 60);
    }
}

TEST_F(AttackStepParameters, TheSummonStepFollowsTheSummonFlagAndClearsIt) {
    // The action's word (command, argument) goes through the targeting set-up's remap, as
    // every action's does: command 15 with an argument 0x36 to 0x50 is a summon.
    struct Case {
        uint16_t action;
        Effects rows;
    };
    // The low byte is the command, the high byte its argument. 0x36 and 0x50 are the ends of the
    // summon range, 0x35 and 0x51 lie just outside it, and 0x4019 has an argument within the range
    // but another command.
    for (const Case& c : {Case{0x360F, {282, 286, S0}}, Case{0x500F, {282, 286, S0}}, Case{0x350F, {282, 284, 0}},
                          Case{0x510F, {282, 284, 0}}, Case{0x4019, {282, 284, 0}}}) {
        SCOPED_TRACE(c.action);
        Run(15, 0, 0, {kParty, 1, 0, 0, 0, 0, 0, 0x40});
        emu::Put<16>(emu::kA, c.action);
        // The flag is raised by the targeting code itself, not by hand, so the test also ties the
        // step to the remap that feeds it.
        BtlRemapActionCommand();
        RunStep();
        EXPECT_EQ(AttackStepTrace::Rows(), c.rows);
        EXPECT_EQ(BtlRemappedCommandFlag, 0);
    }
    // A monster subject stops after effect 282 and leaves the flag.
    Run(15, 0, 0, {kMonster, 5, 0, 0, 0, 0, 0, 0x40});
    BtlRemappedCommandFlag = 1;
    RunStep();
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{282}));
    EXPECT_EQ(BtlRemappedCommandFlag, 1);
    // The monster path did not clear the flag, so the test does, or the next summon check would
    // start with it set.
    BtlRemappedCommandFlag = 0;
}

// With P = 0 and no second targets this kind plays 256 alone. P = 0x86 adds the magic effect of
// that number, and a nonzero second target word brings one in for the low P = 0x10 too, with 284
// before it.
TEST_F(AttackStepParameters, TheFallbackKindPlaysTheMagicEffectForHighParametersOrSecondTargets) {
    Run(29, 0x86, 0, {kParty, 1, 0, 0, 0, 0, 0, 0x40});
    RunStep();
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{256, 0x86}));  // no follow-up from 0x51 on
    Run(29, 0x10, 0, {kParty, 1, 0, 0, 0x00, 0x02});
    RunStep();
    EXPECT_EQ(AttackStepTrace::Rows(), (Effects{284, 0x10}));
}

TEST_F(AttackStepParameters, TheCountedAttackRaisesTheMembersCountOnlyAroundTheMainAttack) {
    static uint8_t atAttack;
    OnAnimPlay([] {
        // Effects 386 and 387 play around the main attack, so the count is sampled only while the
        // attack itself runs.
        if (MainAttackPlaying()) atAttack = B(kStepCounts + 1);
        PlayEffectOrAttack();
    });
    Run(6, 0, 0, {kParty, 1, 0, 0, 0, 0, 0, 0x40});
    // From 2, the kind raises the count to 3 and the main attack to 4; after the step it is 0.
    SetB(kStepCounts + 1, 2);
    RunStep();
    // Raised by the kind, then counted once more by the main attack itself (record bit 0
    // clear).
    EXPECT_EQ(atAttack, 4);
    EXPECT_EQ(B(kStepCounts + 1), 0);
    // Held: the count is neither raised nor cleared.
    Run(6, 0, 0, {kParty, 1, 0, 0, 0, 0, 0, 0x40});
    SetB(kStepCounts + 1, 2);
    // The hold blocks both raises as well as the final clearing, so 2 is seen during the attack
    // and after it.
    SetB(kCountHold, 1);
    RunStep();
    EXPECT_EQ(atAttack, 2);
    EXPECT_EQ(B(kStepCounts + 1), 2);
}

}  // namespace attack_step_dispatcher_test
