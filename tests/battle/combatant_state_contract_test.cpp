// Register contracts of the combatant-state routines that other routines call: what each
// takes, what it gives back unchanged, and that nothing else depends on junk in the
// registers it does not read.
#include "combatant_state_support.h"
#include "game/battle/combatant_state.h"

namespace combatant_state_contract_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
using namespace battletest;  // register parts

class ContractTest : public CombatantStateTest {
protected:
    // Party member 2 and monster 10 present and busy: turn due, statuses, requests,
    // partners, a filled gauge, an empty chain, ring entries, a list and a menu.
    void SetUp() override {
        CombatantStateTest::SetUp();
        // The two combatants are filled with work on purpose. With idle ones a routine could leave
        // early, and a register spoiled on its longer path would go unseen.
        for (uint32_t x : {2u, 10u}) {
            SetB(0x02003AA0 + x, 0x8F);
            SetB(0x02003AA1 + x, 0xC1);
            SetW(0x02003EE4 + x, 0x02C2);
            SetW(0x02003EF8 + x, 0x2B1F);
            SetB(0x02003204 + x, 0xFF);
            SetB(0x02003205 + x, 0x82);
            SetW(0x02003218 + x, 0x0010);
            SetW(0x02003DD4 + x, 0x8421);
            SetW(0x02003DE8 + x, 0x0A0C);
            SetW(0x02003DFC + x, 0x0240);
            SetW(0x02003E10 + x, 0x0804);
            SetW(0x0200331C + x, 0xFFFF);
            SetW(0x02003330 + x, 0xFFFF);
            SetB(0x02003C59 + x, 0x07);
            SetW(0x02003C1C + x, 400);
            SetW(0x02003BF4 + x, 40);
        }
        // This link is unmarked and agrees at both ends. The next pair of cells forms a marked one
        // between the same two combatants: 0x82 is 0x80 | 2 and 0x8A is 0x80 | 10, which gives
        // BtlEndMarkedLinks something to end.
        SetB(0x0200336C + 2, 10);
        SetB(0x0200336D + 10, 2);
        SetB(0x020032B9 + 10, 0x82);
        SetB(0x020032B8 + 2, 0x8A);
        SetB(0x02003A65, 4);
        // The four entries match the count of 4 set above and alternate between 10 and 2, so work
        // on one combatant's entries meets the other's in between.
        for (uint32_t i = 0; i < 4; ++i) SetB(0x02003720 + i, i % 2 ? 2 : 10);
        SetB(0x02003A67, 2);
        SetB(0x02003820, 10);
        SetW(0x0200302C + 2, 0x6000);
        // The list has 89 entries of four bytes. The last byte is the entry's own index, while the
        // first wraps at 64, so entry 70 starts with 6.
        for (uint32_t k = 0; k < 89; ++k) {
            SetB(0x02006000 + 4 * k, k & 0x3F);
            SetB(0x02006003 + 4 * k, k);
        }
        SetW(0x02003C08 + 2, 30);
        for (uint32_t e = 0; e < 4; ++e) SetB(0x0200203A + 3 * e, static_cast<uint8_t>(0x03 + 3 * e));
        SetB(0x02001CF6, 20);
    }
};

// Regs takes A, X and Y in that order. A register part in neither Keeps nor Undefined carries a
// result, such as A's low byte after the AND routines. Check the callers before letting a routine
// disturb more than its row allows. BtlShiftMonsterBitSets, for one, reads Y and spoils it, so a
// caller has to reload it.
TEST_F(ContractTest, SmallRoutinesKeepWhatTheirCallersRelyOn) {
    struct Case {
        const char* name;
        void (*routine)();
        Regs in;
        Contract contract;
    } const cases[] = {
        {"BtlAndCombatantFlags", BtlAndCombatantFlags, Regs(0x00F3, 2),
         Contract().Reads(kALo | kXLo).Keeps(kAHi | kX | kY).Undefined(kCarry)},
        {"BtlAndCombatantFlags2", BtlAndCombatantFlags2, Regs(0x00F3, 10),
         Contract().Reads(kALo | kXLo).Keeps(kAHi | kX | kY).Undefined(kCarry)},
        {"BtlAndCombatantFlags16", BtlAndCombatantFlags16, Regs(0xBFD3, 2),
         Contract().Reads(kA | kXLo).Keeps(kX | kY).Undefined(kCarry)},
        {"BtlClearFlags2Bit1", BtlClearFlags2Bit1, Regs(0, 2), Contract().Reads(kXLo).Keeps(kAHi | kX | kY).Undefined(kCarry)},
        {"BtlRequestUpdate", BtlRequestUpdate, Regs(0x0088, 0, 10),
         Contract().Reads(kA | kYLo).Keeps(kX | kY).Undefined(kCarry)},
        {"BtlOrFlagWord", BtlOrFlagWord, Regs(0x4000, 0, 2), Contract().Reads(kA | kYLo).Keeps(kX | kY).Undefined(kCarry)},
        {"BtlRequestStatusClear", BtlRequestStatusClear, Regs(0xFE15, 0, 2),
         Contract().Reads(kA | kYLo).Keeps(kA | kX | kY).Undefined(kCarry)},
        {"BtlCancelTurnMarks", BtlCancelTurnMarks, Regs(0, 0, 2), Contract().Reads(kYLo).Keeps(kY).Undefined(kA | kX | kCarry)},
        {"BtlShiftMonsterBitSets", BtlShiftMonsterBitSets, Regs(0, 0, 10),
         Contract().Reads(kYLo).Keeps(kX).Undefined(kA | kY | kCarry)},
        {"BtlOnStatusSet1", BtlOnStatusSet1, Regs(0, 14, 2), Contract().Reads(kXLo | kYLo).Keeps(kX).Undefined(kA | kY | kCarry)},
        {"BtlOnStatusClear1", BtlOnStatusClear1, Regs(0, 12, 10),
         Contract().Reads(kXLo | kYLo).Keeps(kX).Undefined(kA | kY | kCarry)},
        {"BtlCheckListEntry", BtlCheckListEntry, Regs(0, 0x6008), Contract().Reads(kX).Keeps(kX).Undefined(kA | kY)},
    };
    // The last row passes a whole 16-bit address in X, not a combatant offset: 0x6008 is list
    // entry 2, at 0x6000 + 2 * 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set inside the loop so that each routine starts from 5 here, whatever the one before it
        // left.
        SetB(0x02003A4C, 5);
        CallUnderContract(c.routine, c.in, c.contract);
    }
}

TEST_F(ContractTest, PerCombatantRoutinesKeepX) {
    struct Case {
        const char* name;
        void (*routine)();
        uint32_t x;
        // Whatever is not named here is declared undefined below, so this mask is the routine's
        // full promise. The rows with 0 promise nothing, and a caller walking the combatants must
        // save its own X around them.
        uint32_t kept;
    } const cases[] = {
        {"BtlDropCombatantPartners", BtlDropCombatantPartners, 2, kX},
        {"BtlEndMarkedLinks", BtlEndMarkedLinks, 10, kX},
        {"BtlResetCombatantTurn", BtlResetCombatantTurn, 2, kX},
        {"BtlReleaseCombatantWait", BtlReleaseCombatantWait, 10, kX},
        {"BtlUpdatePartyReadiness", BtlUpdatePartyReadiness, 2, kX},
        {"BtlUpdateReadyBits", BtlUpdateReadyBits, 10, kX},
        {"BtlCancelCombatantActions", BtlCancelCombatantActions, 2, kX},
        {"BtlStartWaitGauge", BtlStartWaitGauge, 10, kX},
        {"BtlQueueTriggeredActions", BtlQueueTriggeredActions, 2, kX},
        {"BtlUpdateCommandAvailability", BtlUpdateCommandAvailability, 2, kX | kCarry},
        {"BtlUpdateListAvailability", BtlUpdateListAvailability, 2, kX | kY | kCarry},
        {"BtlMarkStatusWord", BtlMarkStatusWord, 10, 0},
        {"BtlMaskStatusSets", BtlMaskStatusSets, 2, 0},
        {"BtlSetUpPartyMemberValues", BtlSetUpPartyMemberValues, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto after = CallUnderContract(
            c.routine, Regs(0, static_cast<uint16_t>(c.x)),
            Contract().Reads(kXLo).Keeps(c.kept).Undefined((kA | kX | kY | kCarry) & ~c.kept));
        // The contract leaves Y open for this routine, yet it must come back as 2, the combatant's
        // offset that went in through X, so that is checked separately.
        if (c.routine == BtlUpdateCommandAvailability) { EXPECT_EQ(after.regs.y, 2); }
    }
}

// The walks read no registers and find their combatants themselves. Only BtlRecalcCombatantRecords
// promises anything back, X and carry; around the other four a caller must save whatever it still
// needs.
TEST_F(ContractTest, WholeWalksKeepWhatTheySay) {
    CallUnderContract(BtlRecalcCombatantRecords, Regs(), Contract().Keeps(kX | kCarry).Undefined(kA | kY));
    CallUnderContract(BtlUpdateCombatantStates, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
    CallUnderContract(BtlRefreshCombatantFlags, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
    CallUnderContract(BtlRefreshTargetSets, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
    CallUnderContract(BtlUpdateAllCombatants, Regs(), Contract().Undefined(kA | kX | kY | kCarry));
}

}  // namespace

}  // namespace combatant_state_contract_test
