/*
 * Checks what the start of targeting writes: the party and monster masks, the group flag, the
 * cursor's group and index, and the states to enter and to return to. Prepare rebuilds the screen
 * and plants stale values, then Begin stores the kind and the acting slot, calls
 * BMenuBeginTargeting and returns the resulting choice. One test goes on into
 * BMenuRunTargetSelection to see an empty choice end without a commit.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_menu/target_screen_fixture.h"
#include "common/pending_call.h"
#include "game/battle/battle_menu_targets.h"
#include "machine/cpu_state.h"

namespace targets_initial_test {

using namespace targettest;

using Initial = Choice;

class InitialTargets : public TargetScreenTest {
protected:
    void SetUp() override {
        TargetScreenTest::SetUp();
        Prepare();
    }
    static void Prepare() {
        ClearWorkRam();
        PendingReset();
        // Arrangement 2: monsters 0-2 left, 3-5 right; the party in group A except slot 3.
        SetGroups({0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {3});
        SetTargetable(0x0B, 0x36);
        SetB(kStateByte, 14);
        // Leftovers of an earlier selection, all to be cleared.
        for (uint32_t a : {kPartyChoice, kMonsterChoice, kGroupFlag, kGroupIndex, kCursorIndex}) SetB(a, 0x77);
        for (uint32_t a : {0x02006284u, 0x02006285u, 0x02006287u}) SetB(a, 9);
    }
    static Initial Begin(uint8_t kind, uint32_t acting = 1) {
        SetB(kKind, kind);
        SetW(kActing, acting);
        BMenuBeginTargeting();
        return Chosen();
    }
};

TEST_F(InitialTargets, KindSetsMasksGroupAndCursor) {
    // Whole-side masks come from the targetable ones, and group masks are also cut to the row:
    // 0x07 & 0x36 = 0x06 for kind 0x48. An acting slot is not filtered: slot 2 is chosen as 0x04
    // though 0x0B excludes it. For kind 0x03 the cursor index is the slot number itself, so slot 3
    // gives 3.
    const struct {
        uint8_t kind;
        uint32_t acting;
        Initial expected;
    } cases[] = {
        {0x80, 1, {0x02, 0, 0, 0, 0}},      {0x82, 1, {0x02, 0, 0, 0, 0}},    {0x02, 3, {0x08, 0, 0, 0, 0}},
        {0xDC, 1, {0x02, 0, 0, 0, 0}},      {0x4C, 1, {0, 0x36, 1, 0, 0}},    {0x5C, 1, {0, 0x36, 0, 0, 0}},
        {0x0C, 1, {0x0B, 0, 1, 0, 0}},      {0x04, 1, {0x0B, 0x36, 1, 0, 0}}, {0x44, 1, {0x0B, 0x36, 1, 0, 0}},
        {0x48, 1, {0, 0x06, 1, 0, 0}},      {0x08, 1, {0x03, 0, 1, 1, 0}},    {0x08, 3, {0x08, 0, 1, 3, 0}},
        {0x03, 2, {0x04, 0, 0, 1, 2}},      {0x03, 3, {0x08, 0, 0, 3, 3}},    {0x13, 3, {0x08, 0, 0, 3, 3}},
    };
    for (const auto& c : cases) {
        Prepare();
        EXPECT_EQ(Begin(c.kind, c.acting), c.expected) << "kind 0x" << std::hex << int(c.kind);
        EXPECT_EQ(B(kStateByte), 56);
        EXPECT_EQ(B(kReturnState), 14);
        for (uint32_t a : {0x02006284u, 0x02006285u, 0x02006287u}) EXPECT_EQ(B(a), 0);
    }
}

TEST_F(InitialTargets, OneGroupOfMonstersTakesGroupBWhenGroupAHasNone) {
    // Group A covers slots 0-2 (0x07), which shares no bit with 0x30; group B covers slots 3-5
    // (0x38) and gives 0x30.
    SetTargetable(0x0B, 0x30);
    EXPECT_EQ(Begin(0x48), (Initial{0, 0x30, 1, 2, 0}));
    Prepare();
    SetTargetable(0x0B, 0x40);  // no one in either group
    EXPECT_EQ(Begin(0x48), (Initial{0, 0, 1, 2, 0}));
}

TEST_F(InitialTargets, OneMonsterComesFromTheSearchesInGroupAThenB) {
    // Group A walks order 1, group B order 0: the first selectable slot of each wins.
    SetOrder(1, {5, 0, 2, 1});
    SetOrder(0, {0, 3, 5, 4});
    EXPECT_EQ(Begin(0x41), (Initial{0, 0x04, 0, 0, 2}));

    Prepare();
    SetOrder(1, {5, 0, 2, 1});
    SetOrder(0, {0, 3, 5, 4});
    SetTargetable(0x0B, 0x30);  // group A has no one
    EXPECT_EQ(Begin(0x41), (Initial{0, 0x20, 0, 2, 2}));
}

TEST_F(InitialTargets, NoTargetableMonsterLeavesAnEmptyChoiceThatEndsTheSelection) {
    SetTargetable(0x0B, 0);
    SetB(0x02007A58, 0x33);  // an argument a commit would write into the record
    // A search that finds nothing leaves A alone, so these register values must not leak into the
    // choice or the cursor.
    EmuSetX(0x1234);
    EmuSetA(0x7F);
    EXPECT_EQ(Begin(0x41), (Initial{0, 0, 0, 2, 0}));
    BMenuRunTargetSelection();
    EXPECT_EQ(B(kStateByte), 14);
    EXPECT_EQ(B(0x02007B53), 0);  // nothing committed
    EXPECT_EQ(B(0x02002BB0), 0);  // the record's argument byte
}

TEST_F(InitialTargets, EntriesSaveTheStateToReturnTo) {
    SetB(kStateByte, 65);
    SetB(kKind, 0x80);
    BMenuBeginTargetingFromList();
    // The list entry saves the current state less one, 65 - 1 = 64, while the entry below saves it
    // as it is and takes the state to enter from A.
    EXPECT_EQ(B(kReturnState), 64);
    EXPECT_EQ(B(kStateByte), 56);

    SetB(kStateByte, 5);
    EmuSetA(61);
    BMenuBeginTargetingInto();
    EXPECT_EQ(B(kReturnState), 5);
    EXPECT_EQ(B(kStateByte), 61);
}

}  // namespace targets_initial_test
