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

// What the searches answer: each its own mark, so the result names the search that ran.
constexpr int64_t kG0 = FoundAt(0x04, 2), kG1 = FoundAt(0x02, 1), kG2 = FoundAt(0x10, 4),
                  kG2Alt = FoundAt(0x20, 5), kG3 = FoundAt(0x01, 0);
enum Found : uint8_t { kAll = 0x1F, kNoG0 = 0x1E, kNoG1 = 0x1D, kNoG2Alt = 0x17, kMovedInGroup = 0x20 | kAll };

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
        const char* names[] = {"BMenuDefaultTargetGroup0", "BMenuDefaultTargetGroup1", "BMenuDefaultTargetGroup2",
                               "BMenuDefaultTargetGroup2Alt", "BMenuDefaultTargetGroup3"};
        const int64_t answers[] = {kG0, kG1, kG2, kG2Alt, kG3};
        for (int i = 0; i < 5; ++i)
            if (found & 1 << i) PendingSetAnswer(names[i], answers[i]);
        const int64_t moved = found & kMovedInGroup & 0x20 ? 1 : 0;
        PendingSetAnswer("BMenuMoveTargetLeftInGroup", moved);
        PendingSetAnswer("BMenuMoveTargetRightInGroup", moved);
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
        {0, 1, kCross, kNoG0, Unchanged(1)},
        {0, 0, kCross, kAll, Unchanged(0)},              // only within the group
        {5, 1, kCross, kAll, OnMonster(0, 2, 0x04)},     // above 3 as 0
        {1, 1, kCross, kAll, Unchanged(1)},              // the party is leftmost
        {1, 2, kCross, kMovedInGroup, Unchanged(2)},
        {1, 2, kCross, kAll, OnParty(1, 1, 0x02)},
        {1, 2, kNoCross, kAll, Unchanged(2)},
        {2, 0, kCross, kAll, Unchanged(0)},
        {2, 2, kCross, kAll, OnParty(1, 1, 0x02)},
        {2, 2, kNoCross, kAll, OnMonster(0, 2, 0x04)},   // over the party to group A
        {2, 2, kCross, kNoG1, OnMonster(0, 2, 0x04)},
        {2, 1, kCross, kAll, OnMonster(0, 2, 0x04)},
        {3, 2, kCross, kAll, OnParty(1, 1, 0x02)},
        {3, 2, kNoCross, kAll, Unchanged(2)},
        {3, 1, kCross, kAll, Unchanged(1)},
        {3, 3, kCross, kAll, OnMonster(2, 5, 0x20)},     // from the right party group, rightmost
        {3, 3, kCross, kNoG2Alt, Unchanged(3)},
        {3, 3, kNoCross, kAll, OnParty(1, 1, 0x02)},
        {3, 3, kNoCross, kNoG1, Unchanged(3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Move(BMenuMoveTargetLeft, c.code, c.group, c.kind, c.found), c.expected)
            << "arrangement " << int(c.code) << ", group " << int(c.group) << ", kind " << int(c.kind)
            << ", found 0x" << std::hex << int(c.found);
}

TEST_F(TargetMoves, RightCrossesByArrangementSideAndKind) {
    const struct {
        uint8_t code, group, kind, found;
        Cursor expected;
    } cases[] = {
        {0, 1, kCross, kAll, Unchanged(1)},              // the party is rightmost
        {0, 0, kCross, kAll, OnParty(1, 1, 0x02)},
        {0, 0, kNoCross, kAll, Unchanged(0)},
        {0, 0, kCross, kMovedInGroup, Unchanged(0)},
        {1, 1, kCross, kAll, OnMonster(2, 4, 0x10)},     // to monster group B, leftmost
        {1, 1, kNoCross, kAll, Unchanged(1)},
        {1, 2, kCross, kAll, Unchanged(2)},
        {2, 0, kNoCross, kAll, OnMonster(2, 4, 0x10)},   // over the party to group B
        {2, 0, kCross, kAll, OnParty(1, 1, 0x02)},
        {2, 2, kCross, kAll, Unchanged(2)},
        {2, 1, kCross, kAll, OnMonster(2, 4, 0x10)},
        {3, 2, kCross, kAll, OnParty(3, 0, 0x01)},
        {3, 2, kNoCross, kAll, Unchanged(2)},
        {3, 1, kCross, kAll, OnMonster(2, 4, 0x10)},
        {3, 1, kNoCross, kAll, OnParty(3, 0, 0x01)},
        {3, 3, kCross, kAll, Unchanged(3)},
        {5, 0, kCross, kAll, Unchanged(0)},              // above 3: only within the group
        {5, 1, kCross, kAll, Unchanged(1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Move(BMenuMoveTargetRight, c.code, c.group, c.kind, c.found), c.expected)
            << "arrangement " << int(c.code) << ", group " << int(c.group) << ", kind " << int(c.kind)
            << ", found 0x" << std::hex << int(c.found);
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
        PendingReset();
        AnswerPartyCursor();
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
    AnswerPartyCursor();
    Screen(0);
    SetB(kMonsterChoice, 0x01);
    PendingSetAnswer("BMenuFindTargetDown", 0xFF);
    BMenuMoveTargetDown();
    EXPECT_EQ(B(kMonsterChoice), 0x01);
    EXPECT_EQ(B(kCursorIndex), 0);
    PendingSetAnswer("BMenuFindTargetUp", 4);
    SetB(kGroupFlag, 1);
    BMenuMoveTargetUp();
    EXPECT_EQ(B(kMonsterChoice), 0x10);
    EXPECT_EQ(B(kCursorIndex), 4);
    EXPECT_EQ(B(kGroupFlag), 0);
}

}  // namespace targets_moves_test
