// The target choice as one table: actor, mode, flags, preset mask, the battle's state and
// what the random draws give, against the mask chosen and the number of draws made.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "targeting_support.h"

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using namespace targetingtest;

// The mask word is both input and output: it holds the preset targets before the call and the
// chosen ones after it.
constexpr uint32_t kMask = 0x020000B8, kFlags = 0x020000BA, kMode = 0x020000BB;
constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8, kPresent = 0x02003AA0;
constexpr uint32_t kOnMonsterSide = 0x02003A40, kControl = 0x02003A46, kFallback = 0x02003A4E;
constexpr uint32_t kArrangement = 0x0200201F, kGroup1 = 0x02002EAC, kGroup2 = 0x02002EAD;
constexpr uint32_t kPairCBackLink = 0x02003395, kLinkedMember = 0x020032B9;
constexpr uint32_t kRecordOffset = 0x02003A32, kRecords = 0x02002C6E;

void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// One scenario. `state` is a plain function pointer, so a lambda in the table cannot capture
// anything. `draws` scripts the random results in the order they are used, and its length is also
// the number of draws the call must make.
struct ChoiceRow {
    const char* name;
    uint8_t actor;
    uint8_t mode;
    uint8_t flags;
    uint16_t preset;
    void (*state)();
    std::vector<Draw> draws;
    uint16_t expected;
};

void Nothing() {}
void Monster10Absent() { SetB(kPresent + 10, 0); }
void Monster10AbsentFallback() {
    Monster10Absent();
    SetW(kFallback, 0x0800);
}
// The allowed byte 0x1F leaves out the monster with mask bit 0x2000. The control bit lets a preset
// of 0x2000 through all the same; Monster5NotAllowed is the same state without that bit.
void SkipOneFilterPass() {
    SetB(0x02002F46, 0x1F);
    SetB(kControl, 0x02);
}
void Monster5NotAllowed() { SetB(0x02002F46, 0x1F); }
void Arrangement3() { SetB(kArrangement, 3); }
// The group bytes hold monster bits without the party half: 0x07 stands for 0x0700 in the target
// mask and 0x38 for 0x3800.
void Arrangement2() {
    SetB(kArrangement, 2);
    SetB(kGroup1, 0x07);
    SetB(kGroup2, 0x38);
}
void Member0OnMonsterSide() { SetB(kOnMonsterSide, 0x01); }
void Monster8IsAPartner() { SetB(kPairCBackLink + 8, 0x02); }
void Monster8StatusBit1() { SetW(kStatus1 + 8, 0x0002); }
// The same bit on a monster and on a member, so one row shows both outcomes: 0x3F0F loses the
// monster's 0x0200 but keeps the member's 0x0002.
void OnlyBit6Statuses() {
    SetW(kStatus1 + 10, 0x0040);
    SetW(kStatus1 + 2, 0x0040);
}
void Monster10Unconscious() { SetW(kStatus1 + 10, 0x0080); }
void Member2SecondBit13() { SetW(kStatus2 + 2, 0x2000); }
void Monster8LedByMember2() { SetB(kLinkedMember + 8, 2); }
void Monster8LedByMonster10() { SetB(kLinkedMember + 8, 10); }
// A second display record names actor slot `slot`.
void RecordedActor(uint8_t slot) {
    // The offset points past the last record, which begins 0x10 lower; its second byte holds the
    // slot.
    SetB(kRecordOffset, 0x20);
    SetB(kRecords + 0x10 + 1, slot);
}
// Slots count members 0 to 3, then monsters from 4, so slot 6 is the third monster, offset 12 and
// mask bit 0x0400.
void LastActorMonster6() { RecordedActor(6); }
void LastActorBeyondTheCombatants() { RecordedActor(0x0C); }
void EmptyDisplayQueue() {
    // With offset 0 the same arithmetic, 0x02002C6E - 0x10 + 1, lands on 0x02002C5F. A valid slot
    // is planted there so that a read without the empty check would strike back at 0x0400 and fail
    // the row.
    SetB(kRecordOffset, 0);
    SetB(0x02002C5F, 6);  // what the byte before the queue holds is no actor
}
// A valid last actor is recorded as well, so only the status bit can be what rules the chance out.
// The row lists no draws: here the random number is not even asked for, unlike with an empty
// queue.
void ActorStatusBit13() {
    LastActorMonster6();
    SetW(kStatus1 + 0, 0x2000);
}

// In the masks bits 0 to 3 are the members at offsets 0, 2, 4 and 6, and bits 8 to 13 the monsters
// at offsets 8 to 18. Actor 8 is thus 0x0100 and monster 10 is 0x0200, which is why losing it
// turns 0x3F00 into 0x3D00.
const std::vector<ChoiceRow>& Rows() {
    // Below(n, k) scripts a pick among n remaining candidates, counted from the lowest bit:
    // Below(6, 5) on 0x3F00 gives 0x2000. With arrangement 2, Carry(1) first drops 0x0700 and
    // leaves 0x3800, then Below(3, 1) takes the middle bit, 0x1000. A single candidate still costs
    // a draw, as Below(1, 0) in the second row shows.
    static const std::vector<ChoiceRow> rows = {
        {"mode 02 is the actor alone whatever else", 2, 0x02, 0xFF, 0x3F0F,
         [] { SetW(kStatus1 + 2, 0x0080); SetB(kControl, 0x02); }, {}, 0x0002},
        {"a preset target that passes stays", 0, 0x40, 0x00, 0x0400, Nothing, {Below(1, 0)}, 0x0400},
        {"a preset emptied by the filters is rebuilt by side", 0, 0x48, 0x00, 0x0200, Monster10Absent, {}, 0x3D00},
        {"flag bit 2 keeps an emptied preset empty", 0, 0x48, 0x04, 0x0200, Monster10Absent, {}, 0x0000},
        {"flag bit 5 brings in the fallback", 0, 0x48, 0x24, 0x0200, Monster10AbsentFallback, {}, 0x0800},
        {"bit 1 of 0x2003A46 skips one filter pass", 0, 0x48, 0x00, 0x2000, SkipOneFilterPass, {}, 0x2000},
        {"without it the filter empties the preset", 0, 0x48, 0x00, 0x2000, Monster5NotAllowed, {}, 0x1F00},
        {"flag bit 6 drops a preset that passes", 0, 0x48, 0x40, 0x0002, Nothing, {}, 0x3F00},
        {"mode 44: everybody remains", 0, 0x44, 0x00, 0, Nothing, {}, 0x3F0F},
        {"mode 48: a member takes all monsters", 0, 0x48, 0x00, 0, Nothing, {}, 0x3F00},
        {"mode 48, arrangement 3: carry 1 drops party group 1", 8, 0x48, 0x00, 0, Arrangement3, {Carry(1)}, 0x000C},
        {"mode 48, arrangement 3: carry 0 drops party group 2", 8, 0x48, 0x00, 0, Arrangement3, {Carry(0)}, 0x0003},
        {"mode 40, arrangement 2: a group dropped, then one picked", 0, 0x40, 0x00, 0, Arrangement2,
         {Carry(1), Below(3, 1)}, 0x1000},
        {"mode 48, arrangement 2: a monster keeps its own group", 10, 0x48, 0x00, 0,
         [] { Arrangement2(); SetB(kPairCBackLink + 10, 0); }, {}, 0x0700},
        {"mode 60: carry 1 keeps the whole side", 0, 0x60, 0x00, 0, Nothing, {Carry(1)}, 0x3F00},
        {"mode 60: carry 0 picks one", 0, 0x60, 0x00, 0, Nothing, {Carry(0), Below(6, 5)}, 0x2000},
        {"a member on the monsters' side targets the other members", 0, 0x48, 0x00, 0, Member0OnMonsterSide, {},
         0x000E},
        {"a monster that is somebody's partner targets its own side", 8, 0x48, 0x00, 0, Monster8IsAPartner, {},
         0x3F00},
        {"a monster targets the party", 8, 0x48, 0x00, 0, Nothing, {}, 0x000F},
        {"status bit 1 widens to everybody; an even byte drops the party", 8, 0x48, 0x00, 0, Monster8StatusBit1,
         {Even()}, 0x3E00},
        {"status bit 1 widens to everybody; an odd byte drops the monsters", 8, 0x48, 0x00, 0, Monster8StatusBit1,
         {Odd()}, 0x000F},
        {"actor status bit 13 turns the side", 0, 0x48, 0x00, 0, [] { SetW(kStatus1 + 0, 0x2000); }, {}, 0x000F},
        {"flag bit 4: a member aims at the monsters whatever the mode", 0, 0x08, 0x10, 0, Nothing, {}, 0x3F00},
        {"flag bit 4: a monster aims at the party whatever the mode", 8, 0x48, 0x10, 0, Nothing, {}, 0x000F},
        {"only 0x0040 drops a monster, not a member", 0, 0x44, 0x00, 0, OnlyBit6Statuses, {}, 0x3D0F},
        {"an unconscious monster is dropped", 0, 0x48, 0x00, 0, Monster10Unconscious, {}, 0x3D00},
        {"flag bit 3 keeps the untargetable", 0, 0x48, 0x08, 0, Monster10Unconscious, {}, 0x3F00},
        {"second-word bit 13 drops a member", 8, 0x48, 0x00, 0, Member2SecondBit13, {}, 0x000D},
        {"flags 81: no party half, not the actor", 8, 0x44, 0x81, 0, Nothing, {}, 0x3E00},
        {"mode 41: a monster led by a member aims at the monsters", 8, 0x41, 0x00, 0, Monster8LedByMember2,
         {Below(6, 5)}, 0x2000},
        {"mode 41: a monster led by a monster aims at the party", 8, 0x41, 0x00, 0, Monster8LedByMonster10,
         {Below(4, 3)}, 0x0008},
        {"mode 41: an unled monster aims at the party", 8, 0x41, 0x00, 0, Nothing, {Below(4, 0)}, 0x0001},
        {"flags 12: the last recorded actor is struck back", 0, 0x48, 0x12, 0, LastActorMonster6, {Carry(0)},
         0x0400},
        {"flags 12: carry 1 leaves the side", 0, 0x48, 0x12, 0, LastActorMonster6, {Carry(1)}, 0x3F00},
        {"flags 12: no chance with an empty display queue", 0, 0x48, 0x12, 0, EmptyDisplayQueue, {Carry(0)},
         0x3F00},
        {"flags 12: no chance for a record byte beyond the combatants", 0, 0x48, 0x12, 0,
         LastActorBeyondTheCombatants, {Carry(0)}, 0x3F00},
        {"flags 12: no chance under actor status bit 13", 0, 0x48, 0x12, 0, ActorStatusBit13, {}, 0x3F00},
        {"flags 10 without bit 1: no chance", 0, 0x48, 0x10, 0, LastActorMonster6, {}, 0x3F00},
    };
    return rows;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// failures instead of its raw bytes.
void PrintTo(const ChoiceRow& row, std::ostream* out) { *out << row.name; }

class ChoiceTest : public TargetingTest {};
// Only the parameter interface is added, because TargetingTest already brings in the test base
// class and a second one would be ambiguous.
class ChoiceTable : public TargetingTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(ChoiceTable, ChoosesTheTargets) {
    const ChoiceRow& row = GetParam();
    // The state goes in before mode, flags and mask, so the row's own columns have the last word
    // on those three.
    row.state();
    SetB(kMode, row.mode);
    SetB(kFlags, row.flags);
    SetW(kMask, row.preset);
    NextDraws(row.draws);
    Regs(0xABCD, row.actor, 0x33);
    BtlChooseTargets();
    EXPECT_EQ(W(kMask), row.expected);
    // An empty list asserts that no random number was used. A surplus draw would shift every later
    // random result even where the mask came out right.
    EXPECT_EQ(RandomAdvance(), row.draws.size()) << "draws made";
    // Mode 02 is exempt: its row sets the skip bit and expects the actor alone.
    if (row.mode != 0x02) {
        EXPECT_EQ(B(kControl) & 0x02, 0) << "the skip request is used up";
    }
    EXPECT_EQ(EmuGetX(), row.actor);
    EXPECT_EQ(EmuGetY(), 0x33);
}

// Test names may not contain spaces, so the suite uses the row's index and leaves the readable
// name to PrintTo.
INSTANTIATE_TEST_SUITE_P(Rows, ChoiceTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<ChoiceRow>& info) { return "Row" + std::to_string(info.index); });

TEST_F(ChoiceTest, SuspendedCombatantsAreLeftOutUnderTheGate) {
    SetW(0x02003F2C, 0x0300);
    SetW(kMask, 0x3F0F);
    // Bit 15 of this word is the gate. With it set, 0x3F0F loses the suspended 0x0300 and becomes
    // 0x3C0F; 0x7FFF sets all the other bits and still removes nothing.
    SetW(0x0200341A, 0x8000);
    BtlMaskAllowedTargets();
    EXPECT_EQ(W(kMask), 0x3C0F);
    // The routine narrows the mask in place, so it has to be filled again for the second call.
    SetW(kMask, 0x3F0F);
    SetW(0x0200341A, 0x7FFF);
    BtlMaskAllowedTargets();
    EXPECT_EQ(W(kMask), 0x3F0F);
}

// The three calls share one memory state and run in order. Each contract lists the registers that
// the routine reads, those it must preserve and those its callers may not rely on afterwards.
TEST_F(ChoiceTest, RegisterContracts) {
    SetB(kMode, 0x60);
    NextDraws({Carry(0), Below(6, 2)});
    CallUnderContract(BtlChooseTargets, {0, 0x02, 0x33},
                      Contract().Reads(battletest::kXLo | battletest::kYLo)
                          .Keeps(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                          .Undefined(battletest::kA));
    EXPECT_EQ(EmuGetX(), 0x02);
    SetW(kMask, 0x3F0F);
    SetW(kStatus1 + 10, 0x0080);
    CallUnderContract(BtlDropUntargetable, {0, 0x04},
                      Contract().Keeps(battletest::kX | battletest::kCarry).Undefined(battletest::kA | battletest::kY));
    EXPECT_EQ(W(kMask), 0x3D0F);
    // Flag bit 0 drops the actor. The mask still holds 0x3D0F from the call before, and the actor
    // at offset 4 owns 0x0004, which leaves 0x3D0B.
    SetB(kFlags, 0x01);
    CallUnderContract(BtlFilterTargets, {0, 0x04},
                      Contract().Reads(battletest::kXLo).Keeps(battletest::kCarry)
                          .Undefined(battletest::kA | battletest::kX | battletest::kY));
    EXPECT_EQ(W(kMask), 0x3D0B);
}

}  // namespace
