#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "battle_menu/target_screen_fixture.h"
#include "game/battle/battle_menu_dispatch.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"

namespace target_search_test {

using namespace targettest;

constexpr uint32_t kBestDistance = 0x02000073, kBestPosition = 0x02000075;
constexpr uint16_t kNone = 0xFFFF;

struct Found {
    bool carry;
    uint8_t bit;
    uint16_t position;
    bool operator==(const Found&) const = default;
};
void PrintTo(const Found& f, std::ostream* os) {
    *os << "{carry " << f.carry << ", bit 0x" << std::hex << int(f.bit) << ", position " << std::dec << f.position
        << "}";
}

class DefaultTargets : public TargetScreenTest {
protected:
    void SetUp() override {
        TargetScreenTest::SetUp();
        SetTargetable(0x0F, 0x3F);
    }
    // A search with A marked, so that a search that finds nothing shows it left A; its
    // position (X) counts only with the carry set.
    static Found Run(void (*search)()) {
        emu::Put<16>(emu::kA, 0x5A5A);
        search();
        const bool carry = emu::Carry();
        return {carry, static_cast<uint8_t>(emu::Get<8>(emu::kA)),
                static_cast<uint16_t>(carry ? emu::Get<16>(emu::kX) : kNone)};
    }
};

TEST_F(DefaultTargets, TheFirstSelectableEntryOfTheOrderWinsAtItsFirstRowPosition) {
    SetGroups({5, 2, 1}, {}, {}, {});
    SetOrder(1, {2});
    EXPECT_EQ(Run(BMenuDefaultTargetGroup0), (Found{true, 0x04, 1}));

    SetOrder(1, {0xFF, 0x80, 4, 1, 2});  // empty entries skipped, slot 4 stands in no row position
    EXPECT_EQ(Run(BMenuDefaultTargetGroup0), (Found{true, 0x02, 2}));

    SetTargetable(0x0F, 0x3D);  // slot 1 cannot be chosen: the next entry wins
    EXPECT_EQ(Run(BMenuDefaultTargetGroup0), (Found{true, 0x04, 1}));
}

TEST_F(DefaultTargets, AnOrderOfEmptyEntriesFindsNothingAndLeavesA) {
    SetGroups({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3});
    for (uint32_t k : {0u, 1u, 6u}) SetOrder(k, {});
    for (auto search : {BMenuDefaultTargetGroup0, BMenuDefaultTargetGroup1, BMenuDefaultTargetGroup2,
                        BMenuDefaultTargetGroup2Alt, BMenuDefaultTargetGroup3})
        EXPECT_EQ(Run(search), (Found{false, 0x5A, kNone}));
}

TEST_F(DefaultTargets, EachEntryWalksItsOrderOverItsGroupWithItsSidesMask) {
    SetGroups({0, 1}, {2, 3}, {4, 5}, {0, 1});
    SetOrder(0, {5, 4});      // group B by order 0
    SetOrder(1, {1, 4, 0});   // group A and group B's alternative by order 1
    SetOrder(6, {3, 1, 0});   // both party groups by order 6
    SetTargetable(0x0B, 0x3F);
    EXPECT_EQ(Run(BMenuDefaultTargetGroup0), (Found{true, 0x02, 1}));
    EXPECT_EQ(Run(BMenuDefaultTargetGroup2), (Found{true, 0x20, 1}));
    EXPECT_EQ(Run(BMenuDefaultTargetGroup2Alt), (Found{true, 0x10, 0}));
    EXPECT_EQ(Run(BMenuDefaultTargetGroup1), (Found{true, 0x08, 1}));
    EXPECT_EQ(Run(BMenuDefaultTargetGroup3), (Found{true, 0x02, 1}));

    // The party side is the AND of its four masks.
    SetB(kPartyMasks[2], 0x05);
    EXPECT_EQ(Run(BMenuDefaultTargetGroup1), (Found{false, 0x5A, kNone}));
    EXPECT_EQ(Run(BMenuDefaultTargetGroup3), (Found{true, 0x01, 0}));
}

TEST_F(DefaultTargets, ASlotBeyondTheBitTableIsNeverSelectable) {
    SetGroups({}, {}, {}, {});
    for (uint32_t p = 0; p < 6; ++p) SetB(kGroups + p, 6 + p);  // slots 6-11 in the row
    SetB(kGroups + 5, 3);
    SetOrder(1, {6, 7, 0x7F, 3});
    SetTargetable(0x0F, 0xFF);
    EXPECT_EQ(Run(BMenuDefaultTargetGroup0), (Found{true, 0x08, 5}));
}

TEST_F(DefaultTargets, GroupTestTakesTheLowTwoBitsAndTheSidesMask) {
    const struct {
        uint8_t a, party, monsters;
        bool carry;
    } cases[] = {
        {6, 0, 0x01, true}, {6, 0x0F, 0, false}, {1, 0x02, 0, true}, {7, 0, 0x3F, false}, {0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SetTargetable(c.party, c.monsters);
        emu::Put<16>(emu::kA, c.a);
        emu::Put<16>(emu::kX, 0x1234);
        const uint32_t stack = EmuStackPointer;
        BMenuGroupHasTargets();
        EXPECT_EQ(emu::Carry(), c.carry) << "A " << int(c.a);
        EXPECT_EQ(emu::Get<8>(emu::kA), c.a & 3u);
        EXPECT_EQ(emu::Get<16>(emu::kX), c.a & 3u);
        EXPECT_EQ(EmuStackPointer, stack);
    }
}

TEST_F(DefaultTargets, StepsWrapThroughFourPositionsIntoTheSidesOtherGroup) {
    const struct {
        void (*step)();
        uint8_t group, position, toGroup, toPosition;
    } cases[] = {
        {BMenuStepTargetBack, 1, 0, 3, 3},    {BMenuStepTargetBack, 1, 2, 1, 1},
        {BMenuStepTargetBack, 0, 0, 2, 3},    {BMenuStepTargetForward, 2, 3, 0, 0},
        {BMenuStepTargetForward, 3, 1, 3, 2}, {BMenuStepTargetForward, 1, 3, 3, 0},
    };
    for (const auto& c : cases) {
        SetB(kGroupIndex, c.group);
        SetB(kCursorIndex, c.position);
        c.step();
        EXPECT_EQ(B(kGroupIndex), c.toGroup) << int(c.group) << "/" << int(c.position);
        EXPECT_EQ(B(kCursorIndex), c.toPosition) << int(c.group) << "/" << int(c.position);
    }
}

// ---- the direction search -------------------------------------------------------------

class DirectionSearch : public TargetScreenTest {
protected:
    void SetUp() override {
        TargetScreenTest::SetUp();
        SetGroups({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3}, {}, {});
        SetTargetable(0x0F, 0x3F);
        // Every monster far off below, where only the down search could see them.
        for (uint32_t slot = 0; slot < 6; ++slot) SetScreenPosition(slot, 128, 208);
        Cursor(0, 0, 128, 96);
    }
    // The cursor on position p of group g, its target's figure at (x, y).
    static void Cursor(uint32_t g, uint32_t p, uint32_t x, uint32_t y) {
        SetB(kGroupIndex, g);
        SetB(kCursorIndex, p);
        SetScreenPosition(B(kGroups + 6 * g + p), x, y);
    }
    static uint8_t Find(void (*find)()) {
        find();
        return B(kBestPosition);
    }
};

TEST_F(DirectionSearch, WithOnlyTheCursorsOwnTargetNothingIsFoundOrMoved) {
    SetTargetable(0x0F, 0x01);
    for (auto find : {BMenuFindTargetDown, BMenuFindTargetLeft, BMenuFindTargetRight, BMenuFindTargetUp})
        EXPECT_EQ(Find(find), 0xFF);
    SetB(kPartyChoice, 0x44);
    SetB(kMonsterChoice, 0x01);
    SetB(kGroupFlag, 1);
    for (auto move : {BMenuMoveTargetLeftInGroup, BMenuMoveTargetRightInGroup}) {
        move();
        EXPECT_FALSE(emu::Carry());
        EXPECT_EQ(Chosen(), (Choice{0x44, 0x01, 1, 0, 0}));
    }
}

TEST_F(DirectionSearch, EachDirectionAdmitsItsConeTheDiagonalsInBothAndTiesGoToTheLowerPosition) {
    // In tiles from the cursor (16, 12): monster 1 on the up-left diagonal (-4, -4), 2 right
    // and a little down (5, 2), 3 up (1, -6); 4 and 5 level far below (0, 14).
    SetScreenPosition(1, 96, 64);
    SetScreenPosition(2, 168, 112);
    SetScreenPosition(3, 136, 48);
    EXPECT_EQ(Find(BMenuFindTargetLeft), 1);
    EXPECT_EQ(Find(BMenuFindTargetUp), 1);  // nearer than monster 3
    EXPECT_EQ(B(kBestDistance), 32);
    EXPECT_EQ(Find(BMenuFindTargetRight), 2);
    EXPECT_EQ(Find(BMenuFindTargetDown), 4);  // monster 2 is outside the cone; 4 and 5 tie
    EXPECT_EQ(W(kBestDistance), 196);
}

TEST_F(DirectionSearch, DistancesAreTakenInTiles) {
    Cursor(0, 0, 129, 96);        // tile 16
    SetScreenPosition(1, 127, 96);  // tile 15: two pixels, one tile to the left
    SetScreenPosition(2, 135, 96);  // tile 16: six pixels right, the same tile
    EXPECT_EQ(Find(BMenuFindTargetLeft), 1);
    EXPECT_EQ(Find(BMenuFindTargetRight), 0xFF);
    SetScreenPosition(1, 200, 96);
    EXPECT_EQ(Find(BMenuFindTargetLeft), 0xFF);
}

TEST_F(DirectionSearch, EmptyPositionsAndSlotsOutsideEitherMaskAreSkipped) {
    SetScreenPosition(1, 120, 96);  // each one tile left of the one before
    SetScreenPosition(2, 112, 96);
    SetScreenPosition(3, 104, 96);
    SetScreenPosition(4, 96, 96);
    SetB(kGroups + 1, 0xFF);               // position 1 empty
    SetB(kMasks + 0, 0x3F & ~0x04);        // slot 2 not in the group
    SetTargetable(0x0F, 0x3F & ~0x08);     // slot 3 not selectable
    EXPECT_EQ(Find(BMenuFindTargetLeft), 4);
}

TEST_F(DirectionSearch, InGroupMovesPutTheCursorAndTheSingleMonsterChoice) {
    SetGroups({}, {0, 1, 2, 3}, {5, 3, 1}, {});
    SetScreenPosition(5, 40, 96);
    Cursor(2, 1, 128, 96);  // slot 3
    SetScreenPosition(1, 200, 100);
    SetB(kPartyChoice, 0x44);
    SetB(kGroupFlag, 1);
    BMenuMoveTargetLeftInGroup();
    EXPECT_TRUE(emu::Carry());
    EXPECT_EQ(Chosen(), (Choice{0, 0x20, 0, 2, 0}));
    BMenuMoveTargetRightInGroup();  // from slot 5 now: slot 3 is nearer than slot 1
    EXPECT_TRUE(emu::Carry());
    EXPECT_EQ(Chosen(), (Choice{0, 0x08, 0, 2, 1}));
}

TEST_F(DirectionSearch, TheSlotAtTheCursorComesWithItsRowIndexAndGroup) {
    SetGroups({}, {0, 1, 2, 3}, {5, 3, 1}, {});
    SetB(kGroupIndex, 2);
    SetB(kCursorIndex, 2);
    emu::Put<16>(emu::kA, 0x7700);
    BMenuTargetAtCursor();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x7701);
    EXPECT_EQ(emu::Get<16>(emu::kX), 14);
    EXPECT_EQ(emu::Get<16>(emu::kY), 2);

    // A group above 3 has no row: no target there, and nothing for the search.
    SetB(kGroupIndex, 5);
    BMenuTargetAtCursor();
    EXPECT_EQ(emu::Get<8>(emu::kA), 0xFF);
    EXPECT_EQ(Find(BMenuFindTargetDown), 0xFF);
    emu::Put<16>(emu::kY, 0);
    BMenuTestTargetCandidate();
    EXPECT_FALSE(emu::Carry());
}

}  // namespace target_search_test
