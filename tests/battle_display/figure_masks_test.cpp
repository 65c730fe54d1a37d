// The shown-monster mask, the dropping of target-bound effect entries, and the mask from the
// monsters' flag bytes.
#include <gtest/gtest.h>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_frame_steps.h"
#include "machine/cpu_ops.h"

namespace figure_masks_test {

using frame_steps_test::FrameStepsTest;

// Plants mask bytes, effect entries and monster flags in emulated memory, calls the mask update or
// the flag collection, and reads the result back from the same memory. Every test starts from full
// masks, so a dropped entry can be put down to what the test itself changed. An effect entry is a
// byte at kActive + n paired with a target at kTarget + n; dropping it zeroes the first byte.
constexpr uint32_t kShown = 0x020088A5;
constexpr uint32_t kBattleMonsters = 0x0200201E, kDisplayMonsters = 0x0200617E, kThirdMonsters = 0x0200607C;
constexpr uint32_t kBattleParty = 0x0200201D, kDisplayParty = 0x0200617F;
// Targets 0 to 3 are party members and 4 to 9 are monsters 0 to 5, so monster 2 is target 6.
constexpr uint32_t kActive = 0x020062ED, kTarget = 0x020062F1;
constexpr uint32_t kRule = 0x02007B3A;

class FigureMasks : public FrameStepsTest {
protected:
    // Some tests also call this by hand inside their loops, to refill masks that the case before
    // had narrowed.
    void SetUp() override {
        FrameStepsTest::SetUp();
        // 0x3F has one bit for each of the six monsters, 0x0F one for each of the four party
        // members.
        for (uint32_t a : {kBattleMonsters, kDisplayMonsters, kThirdMonsters}) SetB(a, 0x3F);
        for (uint32_t a : {kBattleParty, kDisplayParty}) SetB(a, 0x0F);
    }
};

TEST_F(FigureMasks, ShownMaskIsTheThreeMonsterMasksTogether) {
    SetB(kBattleMonsters, 0x3B);
    SetB(kDisplayMonsters, 0x1F);
    SetB(kThirdMonsters, 0x2E);
    BGfxUpdateFigureMasks();
    // 0x3B & 0x1F is 0x1B, and 0x1B & 0x2E is 0x0A: only monsters 1 and 3 are in all three masks.
    EXPECT_EQ(B(kShown), 0x0A);
}

TEST_F(FigureMasks, EntriesWhoseTargetIsGoneAreDropped) {
    struct Case {
        const char* what;
        uint8_t target;
        uint32_t maskPlace;  // cleared bit of the target in this mask
        bool dropped;
    };
    const Case cases[] = {
        {"monster 2, battle mask", 6, kBattleMonsters, true},
        {"monster 2, display mask", 6, kDisplayMonsters, true},
        {"monster 2, third mask", 6, kThirdMonsters, true},
        {"monster 2, party mask does not matter", 6, kBattleParty, false},
        {"member 1, battle party mask", 1, kBattleParty, true},
        {"member 1, display party mask", 1, kDisplayParty, true},
        {"member 1, monster masks do not matter", 1, kBattleMonsters, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Target 6 gives bit 2, so a monster mask goes from 0x3F to 0x3B; member 1 gives bit 1, so
        // a party mask goes from 0x0F to 0x0D.
        const uint8_t bit = static_cast<uint8_t>(1u << (c.target >= 4 ? c.target - 4 : c.target));
        SetB(c.maskPlace, B(c.maskPlace) & ~bit);
        SetB(kActive + 2, 0x05);
        SetB(kTarget + 2, c.target);
        BGfxUpdateFigureMasks();
        EXPECT_EQ(B(kActive + 2), c.dropped ? 0 : 0x05);
        EXPECT_EQ(B(kTarget + 2), c.target);
    }
}

TEST_F(FigureMasks, AnEntryWithOnlyBit7IsInactive) {
    SetB(kBattleMonsters, 0);
    SetB(kActive, 0x80);
    // Target 4 is monster 0, which the empty battle mask has removed, so an entry that counted as
    // active would be zeroed here.
    SetB(kTarget, 4);
    BGfxUpdateFigureMasks();
    EXPECT_EQ(B(kActive), 0x80);
}

TEST_F(FigureMasks, ATargetPastTheLastMonsterDropsTheEntry) {
    // The masks are full here, so the drop comes from the target number alone.
    for (uint8_t t : {10, 12, 0xFF}) {
        SCOPED_TRACE(t);
        SetB(kActive + 1, 0x01);
        SetB(kTarget + 1, t);
        BGfxUpdateFigureMasks();
        EXPECT_EQ(B(kActive + 1), 0);
    }
    // The last monster is still a target.
    SetB(kActive + 1, 0x01);
    SetB(kTarget + 1, 9);
    BGfxUpdateFigureMasks();
    EXPECT_EQ(B(kActive + 1), 0x01);
}

TEST_F(FigureMasks, FlagByteRuleForSelectorsOneAnd0x81) {
    for (uint8_t rule : {0x01, 0x81, 0x02}) {
        SCOPED_TRACE(rule);
        SetUp();
        SetB(kRule, rule);
        SetB(0x020080C8, 0x01);
        SetB(0x020080CA, 0x00);
        // Without the third mask the step-1 mask is empty: the entry on monster 1 is judged
        // against that, even though the flag rule shows monster 1.
        SetB(kThirdMonsters, 0);
        SetB(kActive, 0x01);
        SetB(kTarget, 5);
        BGfxUpdateFigureMasks();
        // Under selectors 0x01 and 0x81 a set bit 0 in a flag byte hides its monster: only monster
        // 0 has it, so 0x3F loses bit 0 and becomes 0x3E. Selector 0x02 keeps the mask result,
        // which is empty.
        EXPECT_EQ(B(kShown), rule == 0x02 ? 0x00 : 0x3E);
        EXPECT_EQ(B(kActive), 0);
    }
}

TEST_F(FigureMasks, CollectedFlagsPutMonster0InBit0) {
    // Only bit 0 of each byte counts: it is set for monsters 0, 2, 4 and 5, which gives 0x35,
    // while 0xFE adds nothing.
    const uint8_t flags[6] = {0x01, 0xFE, 0x03, 0x00, 0x81, 0x01};
    for (uint32_t n = 0; n < 6; ++n) SetB(0x020080C8 + 2 * n, flags[n]);
    emu::Put<16>(emu::kA, 0xAB00);
    BGfxCollectMonsterFlags();
    EXPECT_EQ(B(kShown), 0x35);
    EXPECT_EQ(EmuGetA() & 0xFF, 0x35);
}

}  // namespace figure_masks_test
