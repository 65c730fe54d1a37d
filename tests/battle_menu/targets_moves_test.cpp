#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "battle_menu/target_screen_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu_targets.h"

namespace targets_moves_test {

using namespace targettest;

using Cursor = Choice;

// The choice before every move: marks that any write shows.
constexpr uint8_t kMarkIndex = 7, kMarkParty = 0x40, kMarkMonsters = 0x80;
constexpr Cursor Unchanged(uint8_t group) { return {kMarkParty, kMarkMonsters, 1, group, kMarkIndex}; }
constexpr Cursor OnMonster(uint8_t group, uint8_t index, uint8_t bit) { return {0, bit, 0, group, index}; }
constexpr Cursor OnParty(uint8_t group, uint8_t index, uint8_t bit) { return {bit, 0, 0, group, index}; }

// Which preference orders hold anyone: order 1 serves the searches of group A and group
// B's alternative, order 0 group B's, order 6 both party groups'. Each order names
// different slots, so a result tells which search ran.
enum Found : uint8_t { kAll, kNoOrder1, kNoOrder6 };

class TargetMoves : public TargetScreenTest {
protected:
    static void Screen(uint8_t code) {
        SetB(kArrangement, code);
        switch (code) {
            case 1: SetGroups({}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {}); break;
            case 2: SetGroups({0, 1, 2}, {0, 1, 2, 3}, {3, 4, 5}, {}); break;
            case 3: SetGroups({}, {2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1}); break;
            default: SetGroups({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {}, {}); break;
        }
        SetTargetable(0x0F, 0x3F);
    }
    static Cursor Move(void (*move)(), uint8_t code, uint8_t group, uint8_t kind, uint8_t found) {
        ClearWorkRam();
        PendingReset();
        Screen(code);
        SetOrder(1, found == kNoOrder1 ? Bytes{} : Bytes{2});
        SetOrder(0, {4});
        SetOrder(6, found == kNoOrder6 ? Bytes{} : Bytes{1, 0, 3});
        SetB(kKind, kind);
        return MoveFrom(move, group, kMarkIndex, kMarkMonsters);
    }
    // The move from a marked choice with the cursor at `group`, `index`.
    static Cursor MoveFrom(void (*move)(), uint8_t group, uint8_t index, uint8_t monsters) {
        SetB(kGroupIndex, group);
        SetB(kCursorIndex, index);
        SetB(kPartyChoice, kMarkParty);
        SetB(kMonsterChoice, monsters);
        SetB(kGroupFlag, 1);
        move();
        return Chosen();
    }
};

constexpr uint8_t kCross = 0x01, kNoCross = 0x03;

TEST_F(TargetMoves, LeftCrossesByArrangementSideAndKind) {
    const struct {
        uint8_t code, group, kind, found;
        Cursor expected;
    } cases[] = {
        {0, 1, kCross, kAll, OnMonster(0, 2, 0x04)},     // party to monster group A
        {0, 1, kNoCross, kAll, Unchanged(1)},
        {0, 1, kCross, kNoOrder1, Unchanged(1)},
        {0, 0, kCross, kAll, Unchanged(0)},              // only within the group
        {5, 1, kCross, kAll, OnMonster(0, 2, 0x04)},     // above 3 as 0
        {1, 1, kCross, kAll, Unchanged(1)},              // the party is leftmost
        {1, 2, kCross, kAll, OnParty(1, 1, 0x02)},
        {1, 2, kNoCross, kAll, Unchanged(2)},
        {2, 0, kCross, kAll, Unchanged(0)},
        {2, 2, kCross, kAll, OnParty(1, 1, 0x02)},
        {2, 2, kNoCross, kAll, OnMonster(0, 2, 0x04)},   // over the party to group A
        {2, 2, kCross, kNoOrder6, OnMonster(0, 2, 0x04)},
        {2, 1, kCross, kAll, OnMonster(0, 2, 0x04)},
        {3, 2, kCross, kAll, OnParty(1, 1, 0x08)},
        {3, 2, kNoCross, kAll, Unchanged(2)},
        {3, 1, kCross, kAll, Unchanged(1)},
        {3, 3, kCross, kAll, OnMonster(2, 2, 0x04)},     // from the right party group: order 1
        {3, 3, kCross, kNoOrder1, Unchanged(3)},
        {3, 3, kNoCross, kAll, OnParty(1, 1, 0x08)},
        {3, 3, kNoCross, kNoOrder6, Unchanged(3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Move(BMenuMoveTargetLeft, c.code, c.group, c.kind, c.found), c.expected)
            << "arrangement " << int(c.code) << ", group " << int(c.group) << ", kind " << int(c.kind)
            << ", found " << int(c.found);
}

TEST_F(TargetMoves, RightCrossesByArrangementSideAndKind) {
    const struct {
        uint8_t code, group, kind, found;
        Cursor expected;
    } cases[] = {
        {0, 1, kCross, kAll, Unchanged(1)},              // the party is rightmost
        {0, 0, kCross, kAll, OnParty(1, 1, 0x02)},
        {0, 0, kNoCross, kAll, Unchanged(0)},
        {1, 1, kCross, kAll, OnMonster(2, 4, 0x10)},     // to monster group B, leftmost
        {1, 1, kNoCross, kAll, Unchanged(1)},
        {1, 2, kCross, kAll, Unchanged(2)},
        {2, 0, kNoCross, kAll, OnMonster(2, 1, 0x10)},   // over the party to group B
        {2, 0, kCross, kAll, OnParty(1, 1, 0x02)},
        {2, 2, kCross, kAll, Unchanged(2)},
        {2, 1, kCross, kAll, OnMonster(2, 1, 0x10)},
        {3, 2, kCross, kAll, OnParty(3, 1, 0x02)},
        {3, 2, kNoCross, kAll, Unchanged(2)},
        {3, 1, kCross, kAll, OnMonster(2, 4, 0x10)},
        {3, 1, kNoCross, kAll, OnParty(3, 1, 0x02)},
        {3, 3, kCross, kAll, Unchanged(3)},
        {5, 0, kCross, kAll, Unchanged(0)},              // above 3: only within the group
        {5, 1, kCross, kAll, Unchanged(1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Move(BMenuMoveTargetRight, c.code, c.group, c.kind, c.found), c.expected)
            << "arrangement " << int(c.code) << ", group " << int(c.group) << ", kind " << int(c.kind)
            << ", found " << int(c.found);
}

TEST_F(TargetMoves, RightFromAMonsterWithNoPartyTargetableChangesNothing) {
    ClearWorkRam();
    Screen(0);
    SetTargetable(0, 0x3F);
    SetB(kKind, kCross);
    SetB(kPartyChoice, kMarkParty);
    BMenuMoveTargetRight();
    EXPECT_EQ(B(kGroupIndex), 0);
    EXPECT_EQ(B(kPartyChoice), kMarkParty);
}

class PartyRows : public TargetMoves {
protected:
    static Cursor Step(void (*move)(), uint8_t party, uint8_t index) {
        ClearWorkRam();
        Screen(0);
        SetTargetable(party, 0x3F);
        return MoveFrom(move, 1, index, 0);
    }
};

TEST_F(PartyRows, UpAndDownStepOverTheEmptyGroupAndUntargetableMembers) {
    EXPECT_EQ(Step(BMenuMoveTargetDown, 0x0F, 1), OnParty(1, 2, 0x04));
    EXPECT_EQ(Step(BMenuMoveTargetDown, 0x0F, 3), OnParty(1, 0, 0x01));  // round through group B
    EXPECT_EQ(Step(BMenuMoveTargetDown, 0x0E, 3), OnParty(1, 1, 0x02));
    EXPECT_EQ(Step(BMenuMoveTargetUp, 0x0F, 0), OnParty(1, 3, 0x08));
    EXPECT_EQ(Step(BMenuMoveTargetUp, 0x05, 2), OnParty(1, 0, 0x01));
    EXPECT_EQ(Step(BMenuMoveTargetDown, 0x04, 2), OnParty(1, 2, 0x04));  // the member itself
    // Nobody to step onto: a round of eight rows ends where it began.
    EXPECT_EQ(Step(BMenuMoveTargetDown, 0, 2), (Cursor{kMarkParty, 0, 1, 1, 2}));
}

TEST_F(PartyRows, MonsterRowsTakeTheDirectionSearch) {
    ClearWorkRam();
    Screen(0);
    // Monster 0 under the cursor, monster 4 above it, the others level with it.
    for (uint32_t slot = 0; slot < 6; ++slot) SetScreenPosition(slot, 40 + 24 * slot, 100);
    SetScreenPosition(4, 100, 40);
    SetB(kMonsterChoice, 0x01);
    BMenuMoveTargetDown();  // no one below
    EXPECT_EQ(B(kMonsterChoice), 0x01);
    EXPECT_EQ(B(kCursorIndex), 0);
    SetB(kGroupFlag, 1);
    BMenuMoveTargetUp();
    EXPECT_EQ(B(kMonsterChoice), 0x10);
    EXPECT_EQ(B(kCursorIndex), 4);
    EXPECT_EQ(B(kGroupFlag), 0);
}

TEST_F(TargetMoves, AMoveWithinTheMonsterGroupTakesTheNearestMonsterThere) {
    ClearWorkRam();
    Screen(1);  // monster group B holds all six
    SetB(kKind, kCross);
    for (uint32_t slot = 0; slot < 6; ++slot) SetScreenPosition(slot, 120, 200);  // straight below
    SetScreenPosition(3, 120, 60);
    SetScreenPosition(1, 80, 60);
    SetScreenPosition(5, 160, 64);
    EXPECT_EQ(MoveFrom(BMenuMoveTargetLeft, 2, 3, kMarkMonsters), OnMonster(2, 1, 0x02));
    EXPECT_EQ(MoveFrom(BMenuMoveTargetRight, 2, 3, kMarkMonsters), OnMonster(2, 5, 0x20));
}

}  // namespace targets_moves_test
