// The once-per-repeat special effects that decide whom the attack reaches, the attacker's
// leave and the battle's end behind the screen transition.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/battle/special_effects.h"
#include "special_effects_b_support.h"

namespace special_effects_b_targets_test {
namespace {

using namespace effectbtest;
using battletest::After;
using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;

using TargetEffects = EffectBTest;

void ClearStatuses() {
    for (uint32_t x = 0; x <= 18; x += 2) {
        EmuMapWrite16(kStatus1 + x, 0);
        EmuMapWrite16(kStatus2 + x, 0);
    }
}

TEST_F(TargetEffects, StatusesDropCombatantsFromBothSets) {
    ClearStatuses();
    SetW(kStatus1 + 0, 0x8000);
    SetW(kStatus2 + 2, 0x0200);
    SetW(kStatus2 + 4, 0x0010);
    SetW(kStatus1 + 8, 0x0040);
    SetW(kStatus2 + 10, 0x2000);
    SetW(kStatus1 + 12, 0x7FBF);  // every other bit
    SetW(kStatus2 + 14, 0xDDEF);
    SetW(kTargeted, 0x3F0F);
    SetW(kHit, 0x3F0F);
    Run(0x26);
    EXPECT_EQ(W(kTargeted), 0x3C08);
    EXPECT_EQ(W(kHit), 0x3C08);
    EXPECT_EQ(B(kTurnControl), 0x10);
}

TEST_F(TargetEffects, OnlyCombatantsWithTheStatusStay) {
    ClearStatuses();
    SetW(kStatus2 + 6, 0x0080);
    SetW(kStatus2 + 18, 0xFFFF);
    SetW(kStatus2 + 16, 0xFF7F);
    SetW(kHit, 0x3F0F);
    Run(0x38);
    EXPECT_EQ(W(kHit), 0x2008);
    EXPECT_EQ(W(kTargeted), 0x0103);
}

// A monster's own bit is in the high byte: its leave changes no set, but it still asks
// for its statuses and loses its HP and MP; the carry it was entered with becomes bit 7
// of its note.
TEST_F(TargetEffects, AMonsterLeavesTheBattle) {
    for (const bool carry : {true, false}) {
        SCOPED_TRACE(testing::Message() << "carry " << carry);
        Restage();
        SetCombatant(10, {true, 0, 0, 800, 40});
        SetB(kNote + 10, 0);
        EXPECT_EQ(Run(0x2C, 10, carry), 10u);
        EXPECT_EQ(W(kHp + 10), 0);
        EXPECT_EQ(W(kMp + 10), 0);
        EXPECT_EQ(B(kNote + 10), carry ? 0x85 : 0x05);
        EXPECT_EQ(B(kAdd1 + 10), 0x80);
        EXPECT_EQ(B(kAdd2 + 11), 0x20);
        EXPECT_EQ(W(kTargeted), 0x0103);
        EXPECT_EQ(W(kHit), 0x0103);
        EXPECT_EQ(W(kRemoved), 0);
    }
}

TEST_F(TargetEffects, TheKnockOutRequestKeepsXAndYAndNotesOnce) {
    struct Case {
        uint16_t x, y;
        bool carry;
        uint8_t noteBefore, noteAfter;
    } const cases[] = {{8, 4, true, 0x00, 0x84}, {8, 4, false, 0x11, 0x04}, {6, 6, true, 0x92, 0x92}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " y " << c.y << " carry " << c.carry);
        Restage();
        SetB(kNote + c.y, c.noteBefore);
        SetB(kAdd1 + c.x, 0x01);
        SetB(kAdd2 + c.x + 1, 0x02);
        CallUnderContract(BtlActRequestKnockOutStatuses, Regs(0, c.x, c.y, c.carry),
                          Contract()
                              .Reads(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                              .Keeps(battletest::kX | battletest::kY | battletest::kCarry)
                              .Undefined(battletest::kA));
        EXPECT_EQ(B(kNote + c.y), c.noteAfter);
        EXPECT_EQ(B(kAdd1 + c.x), 0x81);
        EXPECT_EQ(B(kAdd2 + c.x + 1), 0x22);
    }
}

TEST_F(TargetEffects, TheBattleEndsBehindTheTransition) {
    struct Case {
        uint8_t value;
        int state, frames;  // the load's timing follows the state set before it
    } const cases[] = {{0x30, 7, 240}, {0x31, 7, 240}, {0x9A, 8, 180}, {0x9B, 8, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << int(c.value));
        Restage();
        Run(c.value);
        EXPECT_EQ(B(kEndRequest), 2);
        const MosaicView view = GfxGetMosaicView();
        EXPECT_EQ(view.state, c.state);
        EXPECT_EQ(view.picture, 2);
        EXPECT_EQ(view.framesLeft, c.frames);
        EXPECT_EQ(W(kHit), 0x0103);
        EXPECT_EQ(B(kMessage), 0xFF);
    }
}

TEST_F(TargetEffects, NoTransitionInAnEventBattleOrUnderBattleFlag04) {
    for (int which = 0; which < 2; ++which) {
        for (const uint8_t value : {0x30, 0x9A}) {
            SCOPED_TRACE(testing::Message() << "value " << int(value) << (which ? " flag 0x04" : " event battle"));
            Restage();
            if (which == 0)
                BtlEventBattleFlag = 1;
            else
                SetB(kBattleFlags2, 0x04);
            Run(value);
            EXPECT_EQ(B(kMessage), 0x0A);
            EXPECT_EQ(W(kHit), 0);
            EXPECT_EQ(B(kEndRequest), 0);
            EXPECT_EQ(GfxGetMosaicView().state, 0);
            EXPECT_EQ(GfxGetMosaicView().picture, -1);
        }
    }
}

TEST_F(TargetEffects, ANewTargetSparesMarkedMonsters) {
    struct Case {
        const char* what;
        uint16_t targeted;
        uint8_t draw;
        uint16_t mask;
        uint8_t recordFlags;  // 0x40: no party member targeted
    } const cases[] = {
        {"monster 8 spared, the second of two", 0x0103, 0xFF, 0x0002, 0x00},
        {"monster 8 spared, the first of two", 0x0103, 0x00, 0x0001, 0x00},
        {"all spared: the whole set", 0x0100, 0x00, 0x0100, 0x40},
        {"nobody targeted", 0x0000, 0x00, 0x0000, 0x40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        SetB(kMonsterWord + 0, 0x04);  // a party member is never spared
        SetW(kTargeted, c.targeted);
        ForceNextRandom(c.draw);
        EXPECT_EQ(Run(0x60), kAttacker);
        EXPECT_EQ(W(kMask), c.mask);
        EXPECT_EQ(W(kTargeted), c.mask);
        EXPECT_EQ(W(kHit), c.mask);
        EXPECT_EQ(B(kRecordActor), 1);
        EXPECT_EQ(B(kBattleFlags), 0);  // set, then taken by the record
        EXPECT_EQ(B(kRecordFlags), c.recordFlags);
    }
}

TEST_F(TargetEffects, OneMoreAttackClassIsCancelled) {
    struct Case {
        uint8_t cancelled, draw;
        uint8_t after, message;
        uint16_t hit;
    } const cases[] = {
        {0xFE, 0x00, 0xFF, 0x37, 0x0103},
        {0x7F, 0x00, 0xFF, 0x3E, 0x0103},
        {0x0F, 0x00, 0x1F, 0x3B, 0x0103},
        {0x0F, 0xFF, 0x8F, 0x3E, 0x0103},
        {0xFF, 0x00, 0xFF, 0xFF, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cancelled " << int(c.cancelled) << " draw " << int(c.draw));
        Restage();
        SetB(kCancelled, c.cancelled);
        ForceNextRandom(c.draw);
        Run(0x62);
        EXPECT_EQ(B(kCancelled), c.after);
        EXPECT_EQ(B(kMessage), c.message);
        EXPECT_EQ(W(kHit), c.hit);
    }
}

// The lowest-indexed present party member with one of the statuses 0xC2 and not passed
// over becomes the target, while the party has a member counted; without one the attack
// stays as it was only while two or more are counted.
TEST_F(TargetEffects, AimAtAStrickenPartyMember) {
    struct Case {
        const char* what;
        uint16_t status2, status6, status0;
        bool absent2;
        uint8_t passedOver, counted;
        uint16_t mask, hit;
    } const cases[] = {
        {"2 and 6 match: 2", 0x0080, 0x0040, 0, false, 0, 1, 0x0002, 0x0002},
        {"2 and 6 match, nobody counted", 0x0080, 0x0040, 0, false, 0, 0, 0x0103, 0x0000},
        {"2 absent: 6", 0x0002, 0x0040, 0, true, 0, 2, 0x0008, 0x0008},
        {"2 passed over: 6", 0x0002, 0x0040, 0, false, 0x02, 2, 0x0008, 0x0008},
        {"status bit 0x20 is none of them", 0, 0, 0x0020, false, 0, 2, 0x0103, 0x0103},
        {"no match, two counted", 0, 0, 0, false, 0, 2, 0x0103, 0x0103},
        {"no match, one counted", 0, 0, 0, false, 0, 1, 0x0103, 0x0000},
        {"no match, none counted", 0, 0, 0, false, 0, 0, 0x0103, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        ClearStatuses();
        SetW(kStatus1 + 2, c.status2);
        SetW(kStatus1 + 6, c.status6);
        SetW(kStatus1 + 0, c.status0);
        if (c.absent2) SetB(kFlag + 2, 0);
        SetB(kPassedOver, c.passedOver);
        SetB(kPartyCount, c.counted);
        EXPECT_EQ(Run(0x66), kAttacker);
        EXPECT_EQ(W(kMask), c.mask);
        EXPECT_EQ(W(kHit), c.hit);
    }
}

// The link byte names the combatant aimed at; a monster's bit is not in the low byte, so
// a monster link aims at no one. A link byte that names no combatant counts as none.
TEST_F(TargetEffects, AimAtTheLinkedCombatant) {
    struct Case {
        const char* what;
        uint8_t link;
        uint16_t mask, targeted, hit;
    } const cases[] = {
        {"party member 6", 6, 0x0008, 0x0008, 0x0008},
        {"monster 8: nobody", 8, 0x0000, 0x0000, 0x0000},
        {"no link", 0xFF, 0x0103, 0x0103, 0x0000},
        {"no link, bit 7", 0x86, 0x0103, 0x0103, 0x0000},
        {"odd: none", 3, 0x0103, 0x0103, 0x0000},
        {"past the monsters: none", 20, 0x0103, 0x0103, 0x0000},
        {"far past them: none", 0x7E, 0x0103, 0x0103, 0x0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restage();
        SetB(kLink + kAttacker, c.link);
        EXPECT_EQ(Run(0x88), kAttacker);
        EXPECT_EQ(W(kMask), c.mask);
        EXPECT_EQ(W(kTargeted), c.targeted);
        EXPECT_EQ(W(kHit), c.hit);
        EXPECT_EQ(B(kFlags3), 0x20);
    }
}

}  // namespace
}  // namespace special_effects_b_targets_test
