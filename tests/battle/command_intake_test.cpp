// The command intake: records taken from the input ring in ring order, each releasing its
// member to ring A and queued on the member's action queue as the battle rules rewrite it,
// and the entry byte every queued action gets.
#include "frame_step_support.h"
#include "game/battle/frame_step.h"
#include "support/rom_image.h"
#include "targeting_support.h"

namespace command_intake_test {

namespace {

// A ring record is 8 bytes: slot, command, argument, a target word, then a second argument and
// target word that command 0x17 uses. Four records fill the 32-byte ring, so position 24 is
// followed by 0. A slot byte of 0xFF marks a free record.
constexpr uint32_t kQueue = 0x02002BAE;
constexpr uint32_t kReadPosition = 0x02003A6A;
constexpr uint32_t kTargetMask = 0x020000B8;
constexpr uint32_t kBattleFlags2 = 0x020000B1;
constexpr uint32_t kUsableSet = 0x02001D28;
constexpr uint32_t kOpposingSet = 0x02003A40;
constexpr uint32_t kRandomIndex = 0x020000BE;
constexpr uint32_t kListPointer = 0x0200302C;
constexpr uint32_t kArgumentListIndex = 0x02003084;
constexpr uint32_t kAttackEntryBytes = 0x0862BC39;

// Members are addressed by slot in a record but by twice the slot everywhere else: slot 3 is index
// 6 in ring A, in the action queues and in the per-member words.
class CommandIntakeTest : public ClockTest {
protected:
    static void Record(uint32_t position, uint32_t slot, uint32_t command, uint32_t argument, uint32_t targets,
                       uint32_t argument2 = 0, uint32_t targets2 = 0) {
        const uint32_t r = kQueue + position;
        SetB(r, slot);
        SetB(r + 1, command);
        SetB(r + 2, argument);
        SetW(r + 3, targets);
        SetB(r + 5, argument2);
        SetW(r + 6, targets2);
    }
    // A 4-byte entry list for member x at 0x02005000 + 0x100 x whose entry i has entry byte b.
    static void ListEntry(uint32_t x, uint32_t i, uint32_t b) {
        // The list pointer is a word that holds the low half of an address in work RAM, so 0x5000
        // stands for 0x02005000. The entry byte is the last of an entry's four bytes: entry 2 of
        // member 2 has it at 0x0200520B.
        SetW(kListPointer + x, 0x5000 + 0x100 * x);
        SetB(0x02005000 + 0x100 * x + 4 * i + 3, b);
    }
    // Command 0x13's kind 2 and command 0x10's kind 3 give 0x55 and 0x66 whatever the draw;
    // the kinds beside them give other arguments, so a pick for another member shows.
    static void PlantPickedArguments() {
        using targetingtest::PlantCommand10Arguments;
        using targetingtest::PlantCommand13Arguments;
        for (uint8_t kind = 0; kind < 8; ++kind) {
            const uint8_t a = kind == 2 ? 0x55 : 0x30 + kind;
            PlantCommand13Arguments(kind, {a, a, a, a});
            const uint8_t b = kind == 3 ? 0x66 : 0x40 + kind;
            PlantCommand10Arguments(kind, b, b);
        }
    }
};

// The read position alone decides whether there is input. A record waiting elsewhere in the ring
// must not be searched for, and the comparison of all work RAM also catches a moved read position
// or a stray scratch write.
TEST_F(CommandIntakeTest, AnEmptyQueueChangesNothing) {
    SetB(kReadPosition, 8);
    Record(0, 0, 0x05, 0, 0);  // filled, but not at the read position
    const std::vector<uint8_t> before(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    BtlTakeCommandInputs();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), EmuMemory::WorkRam()));
}

TEST_F(CommandIntakeTest, FourRecordsAreTakenInOneCallInRingOrder) {
    // Starting at 16 makes the call cross the end of the ring: 16, 24, 0, 8. The slots there are
    // 0, 3, 1, 2, so ring A must read 0, 6, 2, 4. Ring order and slot order differ on purpose,
    // which shows up an intake that walks members instead.
    SetB(kReadPosition, 16);
    Record(16, 0, 0x05, 0x00, 0x0100);
    Record(24, 3, 0x05, 0x01, 0x0200);
    Record(0, 1, 0x05, 0x02, 0x0400);
    Record(8, 2, 0x05, 0x03, 0x0800);
    for (uint32_t x = 0; x < 8; x += 2) SetB(0x02003AA0 + x, 0x8D);  // waiting for a command
    BtlTakeCommandInputs();
    EXPECT_EQ(RingA(), (std::vector<int>{0, 6, 2, 4}));
    // Four steps of 8 wrap back to the starting position, so the position alone cannot tell a full
    // pass from none. The freed slot bytes checked next do.
    EXPECT_EQ(B(kReadPosition), 16);
    for (uint32_t p = 0; p < 32; p += 8) EXPECT_EQ(B(kQueue + p), 0xFF) << p;
    // A queued action word has the command in its low byte and the argument in its high byte:
    // command 0x05 with argument 1 is 0x0105.
    EXPECT_EQ(ActionQueue(0), (std::vector<Queued>{{0x0005, 0x0100, 0}}));
    EXPECT_EQ(ActionQueue(6), (std::vector<Queued>{{0x0105, 0x0200, 0}}));
    EXPECT_EQ(ActionQueue(2), (std::vector<Queued>{{0x0205, 0x0400, 0}}));
    EXPECT_EQ(ActionQueue(4), (std::vector<Queued>{{0x0305, 0x0800, 0}}));
    // 0x8D becomes 0x09: bits 7 and 2 are cleared, while bits 3 and 0 must survive.
    for (uint32_t x = 0; x < 8; x += 2) EXPECT_EQ(B(0x02003AA0 + x), 0x09) << "request and pending turn end for " << x;
}

TEST_F(CommandIntakeTest, DualCommandQueuesCommand2ThenCommand17) {
    // Argument 0x21 is given list index 2, and entry 2 of member 2 holds 0x77, which the first
    // action must carry. The second action has its own argument 5 and so looks up its own entry
    // byte, here 0.
    SetB(kArgumentListIndex + 0x21, 2);
    ListEntry(2, 2, 0x77);
    Record(0, 1, 0x17, 0x21, 0x0100, 0x05, 0x0200);
    BtlTakeCommandInputs();
    EXPECT_EQ(ActionQueue(2), (std::vector<Queued>{{0x2102, 0x0100, 0x77}, {0x0517, 0x0200, 0}}));
    EXPECT_EQ(RingA(), (std::vector<int>{2})) << "one record, one hand-over";
}

TEST_F(CommandIntakeTest, StatusBits1And13ClearTheTargetsOfBothActions) {
    // The fixture is torn down and set up again in each pass, so the queue filled under the first
    // status bit cannot add to the count of two under the second.
    for (const uint32_t status : {0x0002u, 0x2000u}) {
        TearDown();
        SetUp();
        // The status word belongs to index 4, the member of slot 2 that gives the command. Both
        // records' target words are nonzero, so a zero in the queue can come from the clearing
        // alone.
        SetW(0x02003EE4 + 4, status);
        Record(0, 2, 0x17, 0x21, 0x0100, 0x05, 0x0200);
        BtlTakeCommandInputs();
        const std::vector<Queued> q = ActionQueue(4);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_EQ(q[0].targets, 0) << status;
        EXPECT_EQ(q[1].targets, 0) << status;
    }
}

// Several rows are plain offsets on the argument: 0x0A adds 0x5D (3 gives 0x60), 0x0C adds 0x8B,
// 0x1D adds 0x83 and 0x07 adds 0x55. For 0x0C, 0x74 reaches 0xFF, while 0x75 would carry out of
// the byte and gives 0xEE, the same argument an unusable 0x0A gets.
TEST_F(CommandIntakeTest, CommandsAreRewrittenAsTheBattleRulesWant) {
    struct Case {
        const char* what;
        uint32_t command, argument, targets, randomIndex;
        uint16_t action, targetsAfter;
    } const cases[] = {
        {"0x0A usable", 0x0A, 3, 0x1234, 0, 0x600A, 0x0000},
        {"0x0A not usable", 0x0A, 2, 0x1234, 0, 0xEE0A, 0x0000},
        {"0x0A beyond the usable bits", 0x0A, 8, 0x1234, 0, 0xEE0A, 0x0000},
        {"0x0A with bit 7 kept", 0x0A, 0x80, 0x1234, 0, 0xDD0A, 0x0000},
        {"0x0C in range", 0x0C, 0x74, 0x1234, 0, 0xFF0C, 0x1234},
        {"0x0C carrying", 0x0C, 0x75, 0x1234, 0, 0xEE0C, 0x1234},
        {"0x1D offset", 0x1D, 0x10, 0x1234, 0, 0x931D, 0x1234},
        {"0x07 offset, targets dropped", 0x07, 0x20, 0x1234, 0, 0x7507, 0x0000},
        {"0x11 targets dropped", 0x11, 0x20, 0x1234, 0, 0x2011, 0x0000},
        {"0x0F argument 0", 0x0F, 0, 0x1234, 0, 0x940F, 0x120D},
        {"0x0F argument 1", 0x0F, 1, 0x1234, 0, 0x940F, 0x3F36},
        {"0x0F argument 2", 0x0F, 2, 0x1234, 0, 0x430F, 0x1234},
        {"0x0F argument 3 random", 0x0F, 3, 0x1234, 0, 0x400F, 0x1234},
        {"0x0F argument 7", 0x0F, 7, 0x1234, 0, 0xFE0F, 0x1234},
        {"0x0F argument beyond the map", 0x0F, 9, 0x1234, 0, 0x400F, 0x1234},
        {"0x19 default argument", 0x19, 0xFF, 0x1234, 0, 0x1B19, 0x1234},
        {"0x19 0x1C low draw", 0x19, 0x1C, 0x1234, 0xFF, 0x1C19, 0x1234},
        {"0x19 0x1C high draw", 0x19, 0x1C, 0x1234, 0x00, 0x2219, 0x1234},
        {"0x19 0x1E below 0x49", 0x19, 0x1E, 0x1234, 0xFF, 0x1E19, 0x1234},
        {"0x19 0x1E below 0x92", 0x19, 0x1E, 0x1234, 0x0F, 0x2119, 0x1234},
        {"0x19 0x1E below 0xDB", 0x19, 0x1E, 0x1234, 0x00, 0x2019, 0x1234},
        {"0x19 0x1E from 0xDB", 0x19, 0x1E, 0x1234, 0x01, 0x1F19, 0x1234},
        {"0x13 picked", 0x13, 0x02, 0x1234, 0, 0x5513, 0x0000},
        {"0x10 picked", 0x10, 0x03, 0x1234, 0, 0x6610, 0x0000},
        {"0x18 not in the clearing set", 0x18, 0x07, 0x1234, 0, 0x0718, 0x1234},
        {"0x20 not in the clearing set", 0x20, 0x07, 0x1234, 0, 0x0720, 0x1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The pickers' tables for the kinds the commands name: every draw gives one argument.
        RomImageSandbox rom;
        PlantPickedArguments();
        // Set 0x08 makes argument 3 usable and argument 2 not. For argument 8 all eight bits are
        // set, so its 0xEE must come from the range and not from a clear bit.
        SetB(kUsableSet, c.argument == 8 ? 0xFF : 0x08);
        SetB(kOpposingSet, 0x02);
        // The byte planted for member 2 is what command 0x19 takes when its argument is 0xFF,
        // hence 0x1B19.
        SetB(0x02003344 + 2, 0x1B);
        // A random argument of command 0x0F: a draw of 0x69 picks attack 0x40.
        SetB(kRandomIndex, c.command == 0x0F ? battletest::IndexBefore(0x69) : c.randomIndex);
        Record(0, 1, c.command, c.argument, c.targets);
        BtlTakeCommandInputs();
        const std::vector<Queued> q = ActionQueue(2);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].action, c.action);
        EXPECT_EQ(q[0].targets, c.targetsAfter);
    }
}

// The rewriting replaces the argument in the queue, so the original kind or item has to be kept in
// per-member bytes. One call handles four members, each with a different command, so a note stored
// under the wrong index lands where another value is expected.
TEST_F(CommandIntakeTest, RewritingNotesWhatLaterStepsRead) {
    RomImageSandbox rom;
    PlantPickedArguments();
    Record(0, 1, 0x13, 0x02, 0);
    Record(8, 2, 0x10, 0x03, 0);
    Record(16, 3, 0x08, 0x2C, 0);
    Record(24, 0, 0x19, 0x1B, 0);
    // Bit 1 is set beforehand so that the result 0x03 proves member 0's bit is added to the set
    // and does not replace it.
    SetB(0x02003F2E, 0x02);
    BtlTakeCommandInputs();
    EXPECT_EQ(B(0x020032E1 + 2), 0x02) << "member 2's kind for command 0x13";
    EXPECT_EQ(B(0x02003A6F), 0x02);
    ASSERT_EQ(ActionQueue(2).size(), 1u);
    EXPECT_EQ(ActionQueue(2)[0].action, 0x5513) << "picked with Y = the member, from its kind";
    EXPECT_EQ(B(0x020033A8 + 4), 0x03) << "member 4's kind for command 0x10";
    ASSERT_EQ(ActionQueue(4).size(), 1u);
    EXPECT_EQ(ActionQueue(4)[0].action, 0x6610) << "picked with Y = the member, from its kind";
    EXPECT_EQ(B(0x020032F4 + 6), 0x2C) << "member 6's reserved item";
    EXPECT_EQ(B(0x02003F2E), 0x03) << "member 0 joins the list entry 0 block set";
}

// The rewrite takes the action word in A and returns it there. The caller's X and Y must come back
// unchanged, even on a path that draws a random number; index 0 gives the high draw, so 0x1C
// becomes 0x22.
TEST_F(CommandIntakeTest, AdjustKeepsXAndY) {
    SetB(kRandomIndex, 0);
    EmuSetX(4);
    EmuSetY(0x18);
    EmuSetA(0x1C19);
    BtlAdjustInputCommand();
    EXPECT_EQ(EmuGetA(), 0x2219);
    EXPECT_EQ(EmuGetX(), 4);
    EXPECT_EQ(EmuGetY(), 0x18);
}

TEST_F(CommandIntakeTest, ARecordForNoPartySlotIsDroppedAndTheNextIsTaken) {
    // Slot 4 would double to index 8, the first queue past the party's, so an unchecked slot would
    // queue an action for somebody else. Such a record is still freed and stepped over; otherwise
    // it would block the ring for good.
    Record(0, 4, 0x05, 0, 0x0100);
    Record(8, 0x7F, 0x05, 0, 0x0100);
    Record(16, 1, 0x05, 0x09, 0x0100);
    BtlTakeCommandInputs();
    EXPECT_EQ(RingA(), (std::vector<int>{2}));
    EXPECT_EQ(B(kQueue), 0xFF);
    EXPECT_EQ(B(kQueue + 8), 0xFF);
    EXPECT_EQ(B(kReadPosition), 24);
    for (uint32_t x = 8; x < 20; x += 2) EXPECT_TRUE(ActionQueue(x).empty()) << x;
    EXPECT_EQ(Actions(ActionQueue(2)), (std::vector<uint16_t>{0x0905}));
}

TEST_F(CommandIntakeTest, EntryBytesComeFromTheListsOrTheAttackRecords) {
    RomImageSandbox rom;
    // Member 2's list has different bytes at entries 0 and 5. Command 0x19 reads entry 0 whatever
    // the argument, while 0x02, 0x0C and 0x17 go through the argument's list index, 5. Indexes 10
    // and 12 lie outside the party and read the attack record, 14 bytes each.
    SetB(kArgumentListIndex + 0x30, 5);
    ListEntry(2, 0, 0x11);
    ListEntry(2, 5, 0x22);
    ListEntry(2, 0xFF, 0x5A);  // an index of 0xFF names no entry, not this one
    SetB(kAttackEntryBytes + 14 * 0x30, 0x33);
    struct Case {
        uint32_t x, command, argument, entry;
    } const cases[] = {
        {2, 0x19, 0x30, 0x11}, {10, 0x19, 0x30, 0x33}, {2, 0x0C, 0x30, 0x22}, {2, 0x02, 0x30, 0x22},
        {2, 0x17, 0x30, 0x22}, {2, 0x02, 0x31, 0x00}, {12, 0x17, 0x30, 0x33}, {2, 0x05, 0x30, 0x00},
    };
    for (const Case& c : cases) {
        SetB(0x02003A7A, c.command);
        SetB(0x02003A7B, c.argument);
        EmuSetX(c.x);
        // A starts as 0xFFFF so that a routine which loads the low byte and leaves the high one
        // fails the comparison.
        EmuSetA(0xFFFF);
        BtlGetActionEntryByte();
        EXPECT_EQ(EmuGetA(), c.entry) << std::hex << c.x << " " << c.command;
        EXPECT_EQ(EmuGetX(), c.x);
    }
}

// Bit 6 is a one-shot: the first action queued uses it up. Two identical records show it, with
// entry bytes 0 and then 0x44, and bit 0 of the same flag byte has to stay set.
TEST_F(CommandIntakeTest, Bit6GivesOnlyTheNextActionEntryByte0) {
    SetB(kArgumentListIndex + 0x30, 1);
    ListEntry(0, 1, 0x44);
    SetB(kBattleFlags2, 0x41);
    Record(0, 0, 0x02, 0x30, 0);
    Record(8, 0, 0x02, 0x30, 0);
    BtlTakeCommandInputs();
    const std::vector<Queued> q = ActionQueue(0);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].entryByte, 0);
    EXPECT_EQ(q[1].entryByte, 0x44);
    EXPECT_EQ(B(kBattleFlags2), 0x01);
}

}  // namespace

}  // namespace command_intake_test
