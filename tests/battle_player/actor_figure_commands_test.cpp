// The actor's figure attribute, the jump unless the actor is a party member at rest, and the
// actor's bit in the figure masks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_player/switch_command_driver.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace actor_figure_commands_test {

using namespace switch_command_driver;

class ActorFigureCommands : public SwitchCommandTest {};

// (actor x 32) AND 0xFF: a monster actor writes into a party record too.
TEST_F(ActorFigureCommands, AttributeOfTheActorsFigure) {
    struct Case { uint8_t actor; uint32_t offset; };
    for (const Case& c : {Case{kMember2, 0x40}, {0x00, 0x00}, {kMonster0, 0x80}, {kMonster5, 0x20}}) {
        SetSlot(wram::kAnimSlotActor, c.actor);
        Run({0xD9, 0x2C});
        EXPECT_EQ(B(wram::kPartyFigureShadowAttribute + c.offset), 0x2C) << int(c.actor);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
        SetB(wram::kPartyFigureShadowAttribute + c.offset, 0);
    }
}

// The pointer ends d past the operand when the jump is taken; the player's step adds 1.
TEST_F(ActorFigureCommands, JumpUnlessAPartyMemberAtRest) {
    struct Case { uint8_t actor, state, d; int32_t left; };
    const Case cases[] = {
        {kMember1, 0, 5, 1}, {kMember1, 3, 5, 6}, {kMember1, 0x80, 0x20, 0x21},
        {kMonster0, 0, 5, 6}, {kNobody, 0, 5, 6}, {kMonster5, 0, 0, 1},  // monsters: the state is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.actor) << " " << int(c.state) << " d " << int(c.d));
        SetB(wram::kFigureStepMarks.address + kMember1, c.state);
        SetSlot(wram::kAnimSlotActor, c.actor);
        Run({0xDB, c.d});
        EXPECT_EQ(Left(), c.left);
        EXPECT_EQ(X(), kSlot);
    }
}

struct MaskCase {
    uint8_t actor, m;
    uint8_t partyBefore, monstersBefore, recordBefore;
    uint8_t party, monsters, record;
};

TEST_F(ActorFigureCommands, FigureMasksOfTheActor) {
    const MaskCase cases[] = {
        {kMember2, 0x01, 0x01, 0x00, 0xFF, 0x05, 0x00, 0xDF},   // party member 2 hidden
        {kMember2, 0x00, 0x05, 0x00, 0xDF, 0x01, 0x00, 0xFF},   // and shown again
        {kMember2, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF},   // monster form on a party actor
        {kMonster0, 0x01, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF},  // party form on a monster
        {0x86, 0x81, 0x00, 0x01, 0xFF, 0x00, 0x05, 0xFF},       // monster 2 hidden
        {0x86, 0x80, 0x00, 0x05, 0xFF, 0x00, 0x01, 0xFF},
        {0x8B, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x80, 0xFF},       // k = 7 still has a bit
        {0x80, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF},       // k outside 0-7: nothing
        {0x8C, 0x81, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF},
        {kNobody, 0x80, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0xFF},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.actor) << " m " << int(c.m));
        SetSlot(wram::kAnimSlotActor, c.actor);
        SetB(wram::kBattleSheetShown, c.partyBefore);
        wram::kMonsterFigureMask.Set(c.monstersBefore);
        SetB(wram::kPartyFigureStatusA + 0x40, c.recordBefore);
        Run({0xE1, c.m});
        EXPECT_EQ(B(wram::kBattleSheetShown), c.party);
        EXPECT_EQ(wram::kMonsterFigureMask.Get(), c.monsters);
        EXPECT_EQ(B(wram::kPartyFigureStatusA + 0x40), c.record);
        EXPECT_EQ(Left(), 1);
        EXPECT_EQ(X(), kSlot);
    }
}

}  // namespace actor_figure_commands_test
