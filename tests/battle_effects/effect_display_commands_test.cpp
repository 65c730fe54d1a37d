// Effect display commands 9, 12 and 21: the target masks and converted bytes of the
// per-slot record, target and marker animations, the sprite group with no listed slot,
// the nesting bytes and the action record step, and command 12's member flag.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_effects/attack_step_fixture.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace effect_display_commands_test {

using namespace attack_step_fixture;
using effect_slots_fixture::kBlockA;
using effect_slots_fixture::kBlockB;
using effect_slots_fixture::kBlockC;
using effect_slots_fixture::kBlockP;

constexpr uint32_t kNesting = 0x020062A3;  // and 0x020062A4
constexpr uint16_t kMarkerScript = 0x1000, kTargetScript = 0x2000;

struct Seen {
    uint8_t monstersDrawn, nestingA, nestingB;
};

class EffectCommands : public AttackEffectsTest {
protected:
    void SetUp() override {
        AttackEffectsTest::SetUp();
        OnAnimPlay(SeeAndPlay);
        seen.clear();
    }
    void Prepare(std::initializer_list<uint8_t> record) {
        Reset();
        RecordBytes(record);
        PlantScript(0x48, kMarkerScript, 0);
        PlantScript(0xC1, kTargetScript, 0);  // magic row 0's target animation
        for (uint32_t m = 0; m < 4; ++m) SetB(kMemberFlags + 32 * m, 0x5A);
    }
    static void Run(uint8_t code, uint8_t op1, uint8_t op2) {
        SetB(kScript, code);
        SetB(kScript + 1, op1);
        SetB(kScript + 2, op2);
        EmuSetA(code);
        BGfxRunDisplayCommand();
    }
    static void SeeAndPlay() {
        seen.push_back({B(0x02006282), B(kNesting), B(kNesting + 1)});
        PlayToEnd();
    }
    // The script a slot was started on: its two header bytes are behind its position, and
    // so is the frame byte (a zero in this ROM) that slot 0 showed in the player's first
    // frame; the other slots start later (waits of 9 and more), so the player had not run
    // them yet when the fixture ended the play.
    static uint16_t Script(uint32_t x) { return SlotAW(x, 3) - (x == 0 ? 3 : 2); }
    static inline std::vector<Seen> seen;
};

TEST_F(EffectCommands, TargetEffectTakesThePerSlotListAndMarksAPartySlotOutsideTheMask) {
    Prepare({0x02, 0xFF, 0xFF, 0xFF, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 3, 0, 0, 0x23, 0x04});
    Run(9, 0, 0);
    EXPECT_EQ(B(0x02006110), 0x01);
    EXPECT_EQ(B(0x02006111), 0x01);
    EXPECT_EQ(Bytes(0x02006115, 10), (std::vector<uint8_t>{0x82, 0xFF, 0xFF, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    // Combined mask 0x0011: slots 0 and 4 get the row's target animation; party slot 1 the
    // marker although its bit is clear. The row's effect (37) trails two copies behind each
    // figure of the target masks (party member 0, monster 0) in its next two slots.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].slots, (std::vector<uint32_t>{0x000, 0x010, 0x020, 0x080, 0x200, 0x210, 0x220}));
    for (uint32_t x : {0x000, 0x010, 0x020, 0x200, 0x210, 0x220}) EXPECT_EQ(Script(x), kTargetScript) << x;
    EXPECT_EQ(Script(0x080), kMarkerScript);
    EXPECT_EQ(SlotAW(0x080, 1), 0x0101);

    // Bytes 14 and 15 = the effect mask 0x0043 (combatants 0, 1 and 6), which the set-up
    // finish trims by: the others' slots leave their loops.
    for (uint32_t c = 0; c < 10; ++c)
        EXPECT_EQ(SlotB(0x80 * c, 10) & 0x80, (c == 0 || c == 1 || c == 6) ? 0 : 0x80) << "combatant " << c;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].monstersDrawn, 4);
    EXPECT_EQ(seen[0].nestingA, 0);
    EXPECT_EQ(seen[0].nestingB, 1);
    EXPECT_EQ(Bytes(kNesting, 2), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
}

TEST_F(EffectCommands, SubjectEffectMarksByTheListedMemberUnlessAFollowUpRuns) {
    for (uint8_t followUp : {0, 1}) {
        SCOPED_TRACE(int(followUp));
        // Slot 0 lists member 2, whose marker byte (12) is 3; the alternate subject is member 3.
        Prepare({0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 3, 0, 0x08, 0x00});
        SetB(kFollowUpFlag, followUp);
        Run(21, 0, 0);
        // Slot 0 and the two copies that the row's effect (37) trails behind it.
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].slots, (std::vector<uint32_t>{0x000, 0x010, 0x020}));
        for (uint32_t x : {0x000, 0x010, 0x020}) EXPECT_EQ(Script(x), followUp ? kTargetScript : kMarkerScript) << x;
        for (uint32_t m = 0; m < 4; ++m) EXPECT_EQ(B(kMemberFlags + 32 * m), m == 3 ? 0 : 0x5A);
        EXPECT_EQ(seen[0].nestingA, 1);
        EXPECT_EQ(seen[0].nestingB, 1);
        EXPECT_EQ(Bytes(kNesting, 2), (std::vector<uint8_t>{0, 0}));
        EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
    }
}

TEST_F(EffectCommands, WithoutParametersOrTargetAnimationTheEffectStillPlaysAndFinishes) {
    for (uint8_t code : {9, 21}) {
        SCOPED_TRACE(int(code));
        Prepare({0x02, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
        Run(code, 0, 2);  // magic row 2: no animations at all
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_TRUE(plays[0].slots.empty());
        EXPECT_EQ(Bytes(kNesting, 2), (std::vector<uint8_t>{0, 0}));
        EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
    }
}

TEST_F(EffectCommands, TheSpriteGroupGoesOnTheFirstListedSlotOrOnTheAlternateSubject) {
    // Slot 4 lists monster 1; the alternate subject (byte 14) is member 1.
    struct Case {
        uint8_t code;
        uint32_t groupSlot;
    };
    for (const Case& c : {Case{9, 0x200 + 0x10}, Case{21, 0x080 + 0x10}}) {
        SCOPED_TRACE(int(c.code));
        Prepare({0xFF, 0xFF, 0xFF, 0xFF, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x02, 0});
        Run(c.code, 0, kGroupRow);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].slots, (std::vector<uint32_t>{c.groupSlot, 0x500}));
    }
    // Each slot listed first: the group goes on that combatant's block, one slot on.
    for (uint32_t s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        Prepare({});
        for (uint32_t i = 0; i < 16; ++i) SetB(kRecord + i, i >= 10 ? 0 : i < s ? 0xFF : 0x05);
        Run(9, 0, kGroupRow);
        ASSERT_EQ(plays.size(), 1u);
        EXPECT_EQ(plays[0].slots, (std::vector<uint32_t>{0x80 * s + 0x10, 0x500}));
    }
}

TEST_F(EffectCommands, ASpriteGroupWithNoListedSlotIsRefusedAndWritesNoSlot) {
    // The row's layer 1 animation 0x74 and sprite group 0x75 (effect 0x11); record byte 9
    // = 0xFF gives the slot offset 0xFFFF.
    Prepare({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0});
    Run(9, 0, kGroupRow);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].slots, std::vector<uint32_t>{0x500}) << "the layer slot alone";
    // Outside slot 80 only the leave-loop bits of the set-up finish (block B byte 10, bit 7).
    for (uint32_t block : {kBlockP, kBlockA, kBlockB, kBlockC})
        for (uint32_t i = 0; i < 0x550; ++i) {
            const uint8_t kept = block == kBlockB && i % 16 == 10 ? 0x7F : 0xFF;
            if (i < 0x500 || i >= 0x510) { ASSERT_EQ(B(block + i) & kept, 0) << std::hex << block << " + " << i; }
        }
    EXPECT_EQ(W(0x02007AC9), 0x0500);
    EXPECT_EQ(W(0x02000078), 0x2C6E + 16);
}

TEST_F(EffectCommands, RecordEffectSetsThePartySubjectsFlagFromItsTable) {
    struct Case {
        uint8_t operand, subject;
        int row;       // extra row played, 0: none
        int flag;      // member flag written, -1: none
    };
    const Case cases[] = {
        {2, 1, 0, 0x09},  {25, 0, 0, 0x09}, {26, 3, 0, 0x09},  {29, 2, 0, 0x00},  {0, 3, 0, 0x0B},
        {40, 1, 0, 0x0B}, {2, 5, 0, -1},    {22, 5, 295, -1},  {22, 1, 280, 0x0B}, {0xFF, 1, 0, -1},
        {41, 1, 0, -1},   {200, 2, 0, -1},  {0xFE, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.operand) << " " << int(c.subject));
        Prepare({0x00, c.subject});
        SetB(0x02006283, 0x55);
        Run(12, c.operand, 0);
        EXPECT_EQ(Rows(), c.row ? std::vector<int>{c.row} : std::vector<int>{});
        for (uint32_t m = 0; m < 4; ++m)
            EXPECT_EQ(B(kMemberFlags + 32 * m), (m == c.subject && c.flag >= 0) ? c.flag : 0x5A) << "member " << m;
        EXPECT_EQ(B(0x02006283), 0);
        EXPECT_EQ(W(0x02000078), 0x2C6E) << "the action record pointer stays";
    }
}

}  // namespace effect_display_commands_test
