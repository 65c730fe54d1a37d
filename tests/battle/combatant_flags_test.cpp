// Combatant flag refresh and target sets: set-aside and removed combatants, fallen
// combatants and their partners, suspended status, command 0x26, marked links.
#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace combatant_flags_test {

namespace {

using namespace statetest;
// Combatants are named by even offsets, 0 to 6 for the party and 8 to 18 for monsters. A link is
// stored at both ends: one combatant's forward cell names the other, whose back cell names the
// first.
constexpr uint32_t kPairABack = 0x020032B8, kPairBForward = 0x0200336C, kPairBBack = 0x0200336D, kPairCForward = 0x02003394;
// In these words member x owns bit x / 2 and monster x owns bit 8 + (x - 8) / 2, so monster 12 is
// 0x0400. A monster byte such as kFallen uses the high half alone, where it is 0x04.
constexpr uint32_t kSetAside = 0x02002F4E, kInBattle = 0x02003A78, kMayCount = 0x02003408, kOpposing = 0x02003A40;

class CombatantFlagsTest : public CombatantStateTest {
protected:
    void SetUp() override {
        CombatantStateTest::SetUp();
        Clear();
    }
    // Every combatant absent without statuses or requests, no set filled, no action queued.
    void Clear() {
        for (uint32_t e = 0; e < 128; ++e) SetB(0x02003184 + e, 0xFF);
        SetB(0x0200340A, 0xFF);
        for (uint32_t x = 0; x < 20; x += 2) {
            SetB(kFlag + x, 0);
            SetW(kStatus1 + x, 0);
            SetW(kStatus2 + x, 0);
            SetB(kRequest + x, 0);
            SetB(kRequest2 + x, 0);
        }
        SetW(kRemoved, 0);
        SetW(kSetAside, 0);
        SetW(kSuspended, 0);
    }
    // The pool of 500 lets a test tell an emptied pool from one left alone.
    void Present(uint32_t x, uint16_t status1 = 0) {
        SetB(kFlag + x, 0x01);
        SetW(kStatus1 + x, status1);
        SetW(kPool + x, 500);
    }
};

// Being in the battle and being counted are separate. The word 0x2B0F holds the four members and
// monsters 8, 10, 14 and 18, fallen or not. Counting then drops the fallen 4, 10 and 14, and also
// 18, whose bit 0x2000 is outside kMayCount. kOpposing moves member 2 across, so each side counts
// two: members 0 and 6, then monster 8 with member 2.
TEST_F(CombatantFlagsTest, TargetSetsCountEachSideAsItsMembersStand) {
    SetW(kMayCount, 0x1F0F);
    SetB(kOpposing, 0x02);
    SetB(0x02003A43, 0x55);
    SetB(kFallen, 0x08);
    Present(0);
    Present(2);                 // counts on the monsters' side
    Present(4, 0x0080);         // fallen: in the battle, not counted
    SetW(kSetAside, 0x0408);    // member 6 (absent) and monster 12 ...
    SetW(kRemoved, 0x0400);     // ... which is removed as well
    Present(8);
    Present(10, 0x0040);        // fallen
    Present(14);                // in the fallen-monster set
    Present(18);                // not among those that may count
    BtlRefreshTargetSets();
    EXPECT_EQ(W(kSetAside), 0x0008);
    EXPECT_EQ(W(kInBattle), 0x2B0F);
    EXPECT_EQ(B(0x02003A74), 0x09);
    EXPECT_EQ(B(0x02003A42), 0x02);
    EXPECT_EQ(B(0x02003A43), 0x00);  // cleared with the word
    EXPECT_EQ(B(0x02003A75), 0x01);
    EXPECT_EQ(B(0x02003A76), 2);
    EXPECT_EQ(B(0x02003A77), 2);
}

// Status bits 0x82 would otherwise empty the pool and drop the partners. The set-aside bit 0x0200
// overrides both status and presence, so the refresh gives the same result with the combatant
// absent and then present.
TEST_F(CombatantFlagsTest, SetAsideCombatantsAreSkippedButCountedWhateverTheirState) {
    SetW(kMayCount, 0xFFFF);
    Present(10, 0x00C2);
    SetB(kFlag + 10, 0x00);  // absent, too
    SetB(kPairBForward + 10, 4);
    SetB(kPairBBack + 4, 10);
    SetW(kSetAside, 0x0200);
    BtlRefreshCombatantFlags();
    EXPECT_EQ(W(kPool + 10), 500);
    EXPECT_EQ(B(kFallen), 0x00);
    EXPECT_EQ(B(kPairBForward + 10), 4);
    SetB(kFlag + 10, 0x01);
    BtlRefreshCombatantFlags();
    EXPECT_EQ(W(kPool + 10), 500);
    BtlRefreshTargetSets();
    EXPECT_EQ(B(0x02003A75), 0x02);
    EXPECT_EQ(B(0x02003A77), 1);
}

// BtlRefreshTargetSets leaves kFallen alone; BtlRefreshCombatantFlags is what records monster 12
// there, as 0x04. Member 6 also has bit 0x40 but is not recorded, since the byte holds monsters.
TEST_F(CombatantFlagsTest, AMonsterWithBit0040IsInTheBattleButNotCountedAndRecordedFallen) {
    SetW(kMayCount, 0xFFFF);
    Present(12, 0x0040);
    BtlRefreshTargetSets();
    EXPECT_EQ(W(kInBattle), 0x0400);
    EXPECT_EQ(B(0x02003A75), 0x00);
    EXPECT_EQ(B(kFallen), 0x00);
    Present(6, 0x007D);  // every bit but 0x82
    BtlRefreshCombatantFlags();
    EXPECT_EQ(B(kFallen), 0x04);
    EXPECT_EQ(W(kPool + 12), 500);  // only bits 0x82 empty the pool
    EXPECT_EQ(W(kPool + 6), 500);
}

// Links are emptied to 0xFF at both ends, so no partner keeps naming a combatant that is out. Slot
// identifier 0x0E is planted to show that the step belonging to status bit 0x80, which would store
// the offset 2 in 0x02003A6E, is not reached.
TEST_F(CombatantFlagsTest, Bit0002AloneEmptiesThePoolAndDropsThePartners) {
    Present(2, 0x0002);
    SetB(kSlotId + 2, 0x0E);
    SetB(0x02003A6E, 0x11);
    SetB(kPairBForward + 2, 10);
    SetB(kPairBBack + 10, 2);
    SetB(kPairCBack + 2, 12);
    SetB(kPairCForward + 12, 2);
    SetB(kPairBBack + 2, 0xFF);
    SetB(kPairCForward + 2, 0x86);  // a marked value names no partner
    SetB(0x02003404, 2);
    SetB(0x02003402, 3);
    const uint32_t sp = EmuStackPointer;
    BtlRefreshCombatantFlags();
    EXPECT_EQ(EmuStackPointer, sp);
    EXPECT_EQ(W(kPool + 2), 0);
    for (uint32_t a : {kPairBForward + 2, kPairBBack + 10, kPairCBack + 2, kPairCForward + 12, 0x02003404u, 0x02003402u})
        EXPECT_EQ(B(a), 0xFF) << std::hex << a;
    EXPECT_EQ(B(kPairCForward + 2), 0x86);
    EXPECT_EQ(B(0x02003A6E), 0x11);  // bit 7 clear: the rest does not run
    EXPECT_EQ(W(0x02002E78 + 2), 0);  // the display copy ran last
}

// Bit 0x80 is dropped when bit 0x02 accompanies it or the suspended set holds the combatant, here
// 0x0100 for monster 8; only a bit that remains queues the action. Entry 0x0826 has combatant 8 in
// its high byte and the command in its low byte. Queueing also takes 0x0400 out of the second
// status word, 0x0514 to 0x0114.
TEST_F(CombatantFlagsTest, Bit0080QueuesCommand26UnlessBit0002OrTheSuspendedSetClearsIt) {
    struct Case {
        const char* what;
        uint16_t status1;
        bool suspended, queues;
    } const cases[] = {
        {"bit 7", 0x0080, false, true},
        {"bits 7 and 1", 0x0082, false, false},
        {"suspended", 0x0080, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so the statuses and queue entries of the previous case have
        // to go first.
        Clear();
        Present(8, c.status1);
        SetW(kStatus2 + 8, 0x0514);
        SetB(kRequest + 8, 0xFF);
        SetB(kRequest2 + 8, 0xFF);
        SetW(kSuspended, c.suspended ? 0x0100 : 0);
        SetW(0x02002F2F, 0xEE0F);
        SetW(kTargetMask, 0x7700);
        BtlRefreshCombatantFlags();
        EXPECT_EQ(B(kStatus1 + 8) & 0x80, c.queues ? 0x80 : 0x00);
        EXPECT_EQ(B(kRequest + 8), c.queues ? 0xFF : 0xBF);
        EXPECT_EQ(B(kRequest2 + 8), c.suspended ? 0xFB : 0xFF);
        const auto queue = GlobalQueue();
        if (c.queues) {
            ASSERT_EQ(queue.size(), 1u);
            EXPECT_EQ(queue[0], (std::pair<uint16_t, uint16_t>{0x0826, 0x7730}));
            EXPECT_EQ(W(kStatus2 + 8), 0x0114);
            EXPECT_EQ(W(0x02002F2F), 0xEE0E);
        } else {
            EXPECT_TRUE(queue.empty());
            EXPECT_EQ(W(kStatus2 + 8), 0x0514);
        }
    }
    Clear();
    // A member whose slot identifier is 0x0E marks 0x2003A6E.
    Present(6, 0x0080);
    SetB(kSlotId + 6, 0x0E);
    BtlRefreshCombatantFlags();
    EXPECT_EQ(B(0x02003A6E), 6);
}

// One call must do all of it: clear flag bit 0x80 on both combatants, empty both link cells, take
// status 0x1000 from the linked one and raise bit 0x40 in both request bytes. Monster 8's bit also
// leaves 0x02002F54, 0x33 to 0x32.
TEST_F(CombatantFlagsTest, AMarkedLinkEndsOnTheSameRefreshWithBothRequests) {
    Present(8);
    Present(2);
    SetW(kStatus2 + 8, 0x0001);  // a status of the link mask
    SetW(kStatus2 + 2, 0x1000);
    SetB(kPairAForward + 8, 2);
    SetB(kPairABack + 2, 8);
    SetB(kPairABack + 8, 0xFF);
    SetB(kPairAForward + 2, 0xFF);
    SetB(kFlag + 8, 0x81);
    SetB(kFlag + 2, 0x81);
    SetB(0x02002F54, 0x33);
    BtlRefreshCombatantFlags();
    EXPECT_EQ(B(kPairAForward + 8), 0xFF);
    EXPECT_EQ(B(kPairABack + 2), 0xFF);
    EXPECT_EQ(W(kStatus2 + 2), 0x0000);
    EXPECT_EQ(B(0x02002F54), 0x32);
    for (uint32_t x : {8u, 2u}) {
        EXPECT_EQ(B(kFlag + x), 0x01) << x;
        EXPECT_EQ(B(kRequest + x), 0x40) << x;
    }
    for (uint32_t x : {8u, 2u}) EXPECT_EQ(B(kFlag + x + 1) & 0x40, 0x40) << "turn-reset request of " << x;
}

// Only the back cell of member 2 differs between the passes: 0xFF keeps the link from 10 to 4, and
// 0x00 lets it end. Offset 0 is a real combatant, so it cannot stand for none.
TEST_F(CombatantFlagsTest, TheHeldPartyLinkRuleKeepsALinkAsBuilt) {
    // Party slot 1 carries the byte 8 and its hold state is on.
    SetB(0x02002EC6 + 32, 8);
    SetW(kStatus2 + 2, 0x2000);
    GfxSetMemberFlag(1, 1);
    for (uint8_t linking : {0xFF, 0x00}) {
        SCOPED_TRACE(int{linking});
        SetB(kPairABack + 2, linking);  // "none" answers -1, which is not 0
        SetB(kPairAForward + 10, 4);
        SetB(kPairABack + 4, 10);
        EmuSetX(10);
        EmuSetY(4);
        BtlEndLink();
        EXPECT_EQ(B(kPairAForward + 10), linking == 0xFF ? 4 : 0xFF);
    }
}

// Both entries carry command 0x24 and monster 10's bit 0x0200 in the target word. Member 4's own
// bit 0x80 adds no 0x26 entry. The two cells end as 0xFF, so a later refresh finds no watched
// pair.
TEST_F(CombatantFlagsTest, TheWatchedCombatantsFallQueuesTwoActionsAgainstTheSkippedOne) {
    Present(4, 0x0080);
    SetB(0x020033F9, 4);
    SetB(0x020033F8, 10);  // own bit 0x0200
    BtlRefreshCombatantFlags();
    const std::vector<std::pair<uint16_t, uint16_t>> want = {{0x0024, 0x0204}, {0x0824, 0x0202}};
    EXPECT_EQ(GlobalQueue(), want);
    EXPECT_EQ(B(0x020033F8), 0xFF);
    EXPECT_EQ(B(0x020033F9), 0xFF);
}

// Each result feeds the next step. The byte form masks the low half, 0xF0 & 0x3C = 0x30, and keeps
// A's high byte 0x12. The word form gives 0xF030 & 0xBFD3 = 0xB010, whose high half 0xB0 is the
// second flag byte used after it.
TEST_F(CombatantFlagsTest, AndRoutinesLeaveTheNewValueInA) {
    SetW(kFlag + 6, 0xF0F0);
    EmuSetX(6);
    EmuSetA(0x123C);
    BtlAndCombatantFlags();
    EXPECT_EQ(W(kFlag + 6), 0xF030);
    EXPECT_EQ(EmuGetA(), 0x1230);
    EmuSetA(0xBFD3);
    BtlAndCombatantFlags16();
    EXPECT_EQ(W(kFlag + 6), 0xB010);
    EXPECT_EQ(EmuGetA(), 0xB010);
    EmuSetA(0x55FD);
    BtlClearFlags2Bit1();
    EXPECT_EQ(B(kFlag2 + 6), 0xB0);
    EmuSetA(0x550F);
    BtlAndCombatantFlags2();
    EXPECT_EQ(B(kFlag2 + 6), 0x00);
    EXPECT_EQ(EmuGetA(), 0x5500);
    EXPECT_EQ(EmuGetX(), 6);
}

}  // namespace

}  // namespace combatant_flags_test
