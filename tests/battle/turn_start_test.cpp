// The turn start: the monsters' placeholder, the scripted members, the automatic command
// from status bits or the member's own menu with its sets, port checks and acceptance
// test, and the queued actions prepared again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/action_queue.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "monster_data_support.h"
#include "targeting_support.h"

namespace turn_start_test {

namespace {

using namespace targetingtest;

constexpr uint8_t kMember = 2;  // party slot 1
constexpr uint32_t kMenu = 0x0200202E + 12;
// A head byte per combatant leads into linked entries: links hold one byte per entry, words and
// targets two. A head of 128 or more means an empty queue, and an entry whose link is its own
// number ends the list.
constexpr uint32_t kHeads = 0x020032CC, kLinks = 0x02003184, kWords = 0x02003420, kTargets = 0x02003520;
constexpr uint32_t kSum = 0x0200322C, kTurnFlags = 0x02003E4C, kScript = 0x02003254;
constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2 = 0x02003EF8;
// The candidate count includes the fixed command 0. The table after it has two bytes per menu
// position, command then argument, so position 3 starts at offset 6.
constexpr uint32_t kFreeChoice = 0x02003A97, kCount = 0x020000F5, kCandidates = 0x020000F6;
// Slot records are 32 bytes apart and combatant numbers go up by two per slot, hence the halving.
constexpr uint32_t kSlotFlags = 0x02002EC2 + 32 * (kMember / 2);
constexpr uint16_t kListPointer = 0x2100;
constexpr uint32_t kList = 0x02000000 + kListPointer;

// Fixture that puts one member into a known state: empty lists, empty menu, zero sum. Each test
// then sets only what it needs, and the helpers check the registers and the number of draws along
// with the result.
class TurnStartTest : public TargetingTest {
protected:
    void SetUp() override {
        TargetingTest::SetUp();
        SetW(0x0200302C + kMember, kListPointer);
        // 0xFF marks an empty list place. The fill covers the offsets 0xFC and 0x160, where tests
        // later put single entries.
        for (uint32_t i = 0; i < 0x200; ++i) SetB(kList + i, 0xFF);
        Menu({0xFF, 0xFF, 0xFF, 0xFF});
        SetB(kSum + kMember, 0);
        // Every command targets its actor alone, so preparing needs no draw.
        for (uint8_t c = 0; c < 30; ++c) PlantCommandMode(c, 0x02);
        // The battle item list in the host work area starts empty.
        uint8_t* list = EmuHostPtr(EmuGetWorkArea());
        // This list is in host memory, so its bytes are kept here and put back in TearDown;
        // otherwise an item planted by one test would reach the next.
        savedItems_.assign(list, list + kItemListBytes);
        // Entries are five bytes long, and 0xFF in the first byte alone makes one empty.
        for (uint32_t i = 0; i < kItemListBytes; i += 5) list[i] = 0xFF;
    }
    void TearDown() override {
        std::copy(savedItems_.begin(), savedItems_.end(), EmuHostPtr(EmuGetWorkArea()));
        TargetingTest::TearDown();
    }
    static void Menu(std::vector<uint8_t> commands) {
        // Menu positions are three bytes apart and only the command byte is written. The vector
        // must hold at least four commands, as it is read without a size check.
        for (uint32_t i = 0; i < 4; ++i) SetB(kMenu + 3 * i, commands[i]);
    }
    // The action words queued for combatant x, in order.
    static std::vector<uint16_t> Queued(uint8_t x) {
        std::vector<uint16_t> words;
        uint8_t e = B(kHeads + x);
        // The size limit keeps a looped list from hanging the test, since a loop never reaches an
        // entry linked to itself.
        while (e < 128 && words.size() < 130) {
            words.push_back(W(kWords + 2 * e));
            if (B(kLinks + e) == e) break;
            e = B(kLinks + e);
        }
        return words;
    }
    // Runs the random menu choice; answers its acceptance result and the word.
    std::pair<int, uint16_t> Choose(const std::vector<Draw>& draws) {
        // Draws are listed in the order they are consumed: those for the arguments of menu
        // commands first, then the one among the candidates. A draw too many or too few fails the
        // check below.
        NextDraws(draws);
        Regs(0, kMember, 0x55);
        const int refused = BtlPickRandomMenuCommand();
        EXPECT_EQ(EmuGetX(), kMember) << "X kept";
        EXPECT_EQ(RandomAdvance(), draws.size()) << "draws made";
        return {refused, EmuGetA()};
    }
    // Runs a whole turn start for x and checks that it makes exactly the listed draws, keeps X and
    // leaves the stack pointer balanced.
    void StartTurn(uint8_t x, const std::vector<Draw>& draws) {
        NextDraws(draws);
        const uint32_t stack = EmuStackPointer;
        Regs(0, x, 0);
        BtlStartTurn();
        EXPECT_EQ(EmuGetX(), x) << "X kept: the turn start hands the combatant on";
        EXPECT_EQ(RandomAdvance(), draws.size()) << "draws made";
        EXPECT_EQ(EmuStackPointer, stack);
    }
    // Queues an action for combatant x as the battle's other code does.
    static void QueueFor(uint8_t x, uint16_t word, uint16_t targets) {
        // The action word and its target mask are staged in memory and the combatant goes in X. A
        // mask of 0 leaves the targets to be chosen when the action is prepared.
        SetW(0x02003A7A, word);
        SetW(0x020000B8, targets);
        EmuSetX(x);
        BtlQueueCombatantAction();
    }
    // Makes the battle item list hold one entry: its id and its second byte.
    static void ItemListHolds(uint8_t id, uint8_t second) {
        uint8_t* list = EmuHostPtr(EmuGetWorkArea());
        // Entry 7 is used, so a search has to pass the empty entries before it.
        list[5 * 7] = id;
        list[5 * 7 + 1] = second;
    }
    static constexpr uint32_t kItemListBytes = 288 * 5;
    std::vector<uint8_t> savedItems_;
};

TEST_F(TurnStartTest, AMonsterWithNothingQueuedGetsOnePlaceholder) {
    // This is the high byte of the staged word. It is left as it was, so the placeholder, command
    // 0x1F, is queued as 0x441F.
    SetB(0x02003A7B, 0x44);
    SetB(kSum + 10, 0xFF);
    SetB(kTurnFlags + 10, 0xFF);
    SetB(0x02003AA1 + 10, 0xFF);
    // A stale target mask, which must not reach the placeholder: its stored targets are expected
    // to be 0.
    SetW(0x020000B8, 0x0F0F);
    StartTurn(10, {});
    EXPECT_EQ(Queued(10), std::vector<uint16_t>{0x441F});
    EXPECT_EQ(W(kTargets + 2 * B(kHeads + 10)), 0);
    EXPECT_EQ(B(kSum + 10), 0) << "no sum becomes 0";
    // From 0xFF to 0xFA: bits 0 and 2 are cleared and the others kept.
    EXPECT_EQ(B(kTurnFlags + 10), 0xFA);
    EXPECT_EQ(B(0x02003AA1 + 10), 0xFD) << "bit 1 of the second flag byte cleared";
}

TEST_F(TurnStartTest, QueuedActionsArePreparedAgainEntryByEntry) {
    // A monster and a member take the same path once something is queued.
    for (uint8_t x : {uint8_t{12}, kMember}) {
        SCOPED_TRACE(int{x});
        QueueFor(x, 0x0502, 0x0100);
        QueueFor(x, 0x0600, 0x0000);
        QueueFor(x, 0x0703, 0x0400);
        SetB(kSum + x, 0xFF);
        // 0xFFFF stands for no turn script, so the member goes on to its queued actions.
        SetW(kScript + x, 0xFFFF);
        StartTurn(x, {});
        EXPECT_EQ(Queued(x), (std::vector<uint16_t>{0x0502, 0x0600, 0x0703}));
        const uint8_t first = B(kHeads + x), second = B(kLinks + first), third = B(kLinks + second);
        EXPECT_EQ(W(kTargets + 2 * first), 0x0100);
        EXPECT_EQ(W(kTargets + 2 * second), battletest::OwnBit(x)) << "an empty mask was chosen and written back";
        EXPECT_EQ(W(kTargets + 2 * third), 0x0400);
        // Command 0x02 adds 0x20, 0x00 adds 0x10 and 0x03 adds nothing. The starting 0xFF counts
        // as no sum and is replaced by 0 first; added to as a number, it would have wrapped to
        // 0x2F.
        EXPECT_EQ(B(kSum + x), 0x20 + 0x10 + 0x00);
        EXPECT_EQ(B(0x02003A7A), 0x03) << "the last one prepared is staged";
    }
}

TEST_F(TurnStartTest, ABrokenQueueEndsTheWalk) {
    QueueFor(12, 0x0005, 0x0100);
    QueueFor(12, 0x0005, 0x0200);
    const uint8_t first = B(kHeads + 12), second = B(kLinks + first);
    SetB(kLinks + second, first);  // a loop
    StartTurn(12, {});
    // Each pass over a command 0x05 adds 0x10. Plain byte addition would keep the low digit of the
    // start value and wrap, so 0xFE shows that the sum stops at a ceiling just below 0xFF, the
    // mark for no sum.
    EXPECT_EQ(B(kSum + 12), 0xFE) << "the walk stopped after as many entries as the pool has";

    // The second entry's own link is now 0xFF, which marks that entry itself as free. It is
    // therefore not prepared, and only the first one's 0x10 is added.
    SetB(kLinks + second, 0xFF);  // the list runs into a free entry
    // The sum carries over between runs, so the 0xFE from the loop has to go first.
    SetB(kSum + 12, 0);
    StartTurn(12, {});
    EXPECT_EQ(B(kSum + 12), 0x10) << "only the entry before it";
}

TEST_F(TurnStartTest, AScriptedMemberRunsItsTurnScript) {
    // A turn script that queues one action of its own, command 0x21.
    battletest::MonsterData data;
    data.Script(0x0100, "cmd21 07 03\nend\nstop");
    SetW(kScript + kMember, 0x0100);
    SetW(0x02003D0C + kMember, 0);     // no resume point
    SetB(0x02003240 + kMember, 0xFF);  // no pause section
    // The status test uses this same value to reach command 0x13. Here only the script's action
    // may be queued, which shows that the script comes before the status bits.
    SetW(kStatus2 + kMember, 0x0101);
    SetB(0x02003A4A, 0x0F);
    StartTurn(kMember, {});
    EXPECT_EQ(Queued(kMember), std::vector<uint16_t>{0x0721}) << "the script's action alone: one run, nothing else";
    EXPECT_EQ(B(0x02003A4A), 0x0D) << "its re-target bit cleared";
}

TEST_F(TurnStartTest, StatusBitsChooseFixedCommands) {
    struct Row {
        uint16_t status1, status2;
        uint8_t command;
        Draw draw;
    };
    SetB(0x020032E1 + kMember, 0);
    SetB(0x020033A8 + kMember, 0);
    // Status word 1 is the same in all rows, so the order of precedence shows: bit 0 of status
    // word 2 gives 0x13, else its bit 8 gives 0x10, else bit 3 of status word 1 gives 0x1D.
    const Row rows[] = {{0x0008, 0x0101, 0x13, Byte(0x20)}, {0x0008, 0x0100, 0x10, Carry(0)},
                        {0x0008, 0x0000, 0x1D, Below(3, 1)}};
    for (const Row& row : rows) {
        // Empties the queue again. With the last row's action still queued, the turn start would
        // prepare that one instead of choosing a command.
        SetB(kHeads + kMember, 0xFF);
        SetW(kStatus1 + kMember, row.status1);
        SetW(kStatus2 + kMember, row.status2);
        StartTurn(kMember, {row.draw});
        ASSERT_EQ(Queued(kMember).size(), 1u);
        EXPECT_EQ(Queued(kMember)[0] & 0xFF, row.command);
    }
    // The argument is 0x83 plus the number drawn: 1 gives 0x84 here, and 2 gives 0x85 in the menu
    // test for this command.
    EXPECT_EQ(Queued(kMember)[0], 0x841D);
}

TEST_F(TurnStartTest, FourUsableCommandsGiveFiveCandidates) {
    SetB(kFreeChoice, 0x80);
    Menu({0x05, 0x06, 0x0D, 0x14});
    // Draw 0 is the fixed command 0; higher draws count the usable positions from the last one
    // back. With four usable, draw 1 is position 3, draw 2 position 2 and draw 4 position 0.
    EXPECT_EQ(Choose({Below(5, 0)}), std::make_pair(0, uint16_t{0x0000})) << "the fixed command 0";
    EXPECT_EQ(Choose({Below(5, 1)}), std::make_pair(0, uint16_t{0x0014})) << "position 3";
    EXPECT_EQ(Choose({Below(5, 4)}), std::make_pair(0, uint16_t{0x0005})) << "position 0";
    EXPECT_EQ(B(kCount), 5);
    StartTurn(kMember, {Below(5, 2)});
    EXPECT_EQ(Queued(kMember), std::vector<uint16_t>{0x000D});
}

// The picker row of command 0x1D is the last one looked at; a menu 0x1D takes its argument
// from it like the status choice does.
TEST_F(TurnStartTest, AMenuCommand1DTakesItsArgumentFromItsPicker) {
    Menu({0x1D, 0xFF, 0xFF, 0xFF});
    // The first draw picks the argument, 0x83 + 2, and the second picks between command 0 and the
    // single menu candidate.
    EXPECT_EQ(Choose({Below(3, 2), Below(2, 1)}), std::make_pair(0, uint16_t{0x851D}));
}

TEST_F(TurnStartTest, WithNoUsablePositionTheChoiceIsCommand0) {
    SetB(kFreeChoice, 0x80);
    // Free choice allows the full set, yet all eight fail: 0x80 and 0xFF have the top bit set,
    // 0x01 and 0x04 are not in the set, and the second menu lies above 0x1F.
    for (std::vector<uint8_t> menu : {std::vector<uint8_t>{0xFF, 0x80, 0x01, 0x04},
                                      std::vector<uint8_t>{0x20, 0x21, 0x3F, 0x7F}}) {
        Menu(menu);
        // Even with a single candidate left, the draw among the candidates is still made.
        EXPECT_EQ(Choose({Below(1, 0)}), std::make_pair(0, uint16_t{0}));
        EXPECT_EQ(B(kCount), 1);
        for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(B(kCandidates + 2 * i), 0xFF) << i;
    }
}

// Which commands 0x00-0x1F stay usable: the full set when it is allowed, the restricted
// set otherwise, and the restricted set under status bit 12 whatever else allows.
TEST_F(TurnStartTest, CommandSets) {
    const std::vector<uint8_t> full = {0x00, 0x02, 0x03, 0x05, 0x06, 0x07, 0x0A, 0x0C, 0x0D,
                                       0x10, 0x13, 0x14, 0x16, 0x17, 0x18, 0x1A, 0x1B, 0x1D};
    const std::vector<uint8_t> restricted = {0x00, 0x06, 0x10, 0x16, 0x1D};
    // Nothing refuses: lists with entries, gear, meter.
    SetB(kList + 0xFC, 0x01);
    SetB(0x02003CF8 + kMember, 1);
    SetB(kList + 0x160, 0x01);
    SetB(0x02003A87, 1);
    SetB(0x02003BA4 + kMember, 0x02);
    SetB(0x02001CF6, 0x10);
    SetB(0x020032E1 + kMember, 0);
    SetB(0x020033A8 + kMember, 0);
    struct Case {
        const char* name;
        uint8_t freeChoice, status1High, backLink;
        const std::vector<uint8_t>* usable;
    };
    // The last row's 0x30 sets status bits 12 and 13 together, along with free choice and a
    // back-link, so bit 12 has to win over all three permissions at once.
    const Case cases[] = {{"free choice", 0x80, 0x00, 0xFF, &full},
                          {"status bit 13", 0x00, 0x20, 0xFF, &full},
                          {"a partner back-link", 0x00, 0x00, 0x02, &full},
                          {"none of them", 0x00, 0x00, 0xFF, &restricted},
                          {"status bit 12 over free choice", 0x80, 0x30, 0x02, &restricted}};
    for (const Case& c : cases) {
        SetB(kFreeChoice, c.freeChoice);
        SetB(kStatus1 + kMember + 1, c.status1High);
        SetB(0x02003395 + kMember, c.backLink);
        for (uint8_t command = 0; command < 0x20; ++command) {
            // Commands 0x0B and 0x12 count as usable but are stored as command 0, so they would
            // fail the candidate check below; 0x09 depends on the item list. They have tests of
            // their own.
            if (command == 0x09 || command == 0x0B || command == 0x12) continue;  // port checks
            Menu({command, 0xFF, 0xFF, 0xFF});
            NextDraws({Byte(0)});
            Regs(0, kMember, 0);
            BtlPickRandomMenuCommand();
            const bool expected = std::find(c.usable->begin(), c.usable->end(), command) != c.usable->end();
            EXPECT_EQ(B(kCount), expected ? 2 : 1) << c.name << ", command " << int{command};
            // A refused position keeps 0xFF in its candidate place, so the comparison tells both
            // outcomes apart, even for command 0.
            EXPECT_EQ(B(kCandidates) == command, expected) << c.name << ", command " << int{command};
        }
    }
}

TEST_F(TurnStartTest, Commands0BAnd12AreDrawnAsCommand0) {
    SetB(kFreeChoice, 0x80);
    Menu({0x0B, 0x12, 0xFF, 0xFF});
    EXPECT_EQ(Choose({Below(3, 1)}), std::make_pair(0, uint16_t{0}));
    // Both positions still count, which gives command 0 three places among the candidates.
    EXPECT_EQ(B(kCount), 3);
    EXPECT_EQ(W(kCandidates), 0);
    EXPECT_EQ(W(kCandidates + 2), 0);
}

TEST_F(TurnStartTest, ItemsComeUpOnlyWithAUsableEntry) {
    SetB(kFreeChoice, 0x80);
    // The argument is 0xA3 plus the number of the set bit: bit 2 gives 0xA5 here, and bit 0 gives
    // 0xA3 in the acceptance test.
    SetB(0x02003A9B, 0x04);  // argument 0xA5
    Menu({0x09, 0xFF, 0xFF, 0x09});
    // Without a usable item, both positions stay in the count as command 0 and make no draw of
    // their own, so the only draw is among three.
    Choose({Below(3, 0)});
    EXPECT_EQ(B(kCandidates), 0x00) << "no list entry at all";
    EXPECT_EQ(B(kCandidates + 6), 0x00);

    ItemListHolds(0x21, 0x00);
    Choose({Below(3, 0)});
    EXPECT_EQ(B(kCandidates), 0x00) << "an entry without bit 6 is no use";

    ItemListHolds(0x21, 0x40);
    // Each of the two 0x09 positions now makes its own draw before the choice among the three
    // candidates.
    Choose({Below(1, 0), Below(1, 0), Below(3, 0)});
    EXPECT_EQ(W(kCandidates), 0xA509);
    EXPECT_EQ(W(kCandidates + 6), 0xA509);
}

TEST_F(TurnStartTest, AcceptanceTest) {
    struct Row {
        uint8_t command, argument, slotFlags;
        int refused;
    };
    // Bit 5 of the slot flags refuses argument 0x9E of command 0x0C and 0xA3 of command 0x09, but
    // not 0x9F. The row with 0xDF sets every bit except that one and is accepted.
    const Row rows[] = {
        {0x02, 0x2A, 0, 1}, {0x02, 0x30, 0, 1}, {0x02, 0x33, 0, 1}, {0x02, 0x34, 0, 0}, {0x02, 0x29, 0x20, 0},
        {0x0C, 0x9D, 0, 1}, {0x0C, 0xA2, 0, 1}, {0x0C, 0x9E, 0, 0}, {0x0C, 0x9E, 0x20, 1}, {0x0C, 0x9F, 0x20, 0},
        {0x09, 0xA3, 0, 0}, {0x09, 0xA3, 0x20, 1}, {0x09, 0xA3, 0xDF, 0},
    };
    SetB(kFreeChoice, 0x80);
    SetB(0x02003CF8 + kMember, 1);
    SetB(0x02003A87, 1);
    SetB(0x02003A9B, 0x01);
    ItemListHolds(0x05, 0x40);
    for (const Row& row : rows) {
        Menu({row.command, 0xFF, 0xFF, 0xFF});
        SetB(kList + 0xFC, row.argument);
        // This list holds its arguments less 0x8B, so 0x9D is stored as 0x12. Both lists are
        // written for each row, and the command decides which one is read; the difference wraps
        // for command 0x02, which doesn't read it.
        SetB(kList + 0x160, row.argument - 0x8B);
        SetB(kSlotFlags, row.slotFlags);
        const uint16_t word = row.argument << 8 | row.command;
        // A refused word is still handed back in A, so the expected word is the same formula for
        // both outcomes.
        EXPECT_EQ(Choose({Below(1, 0), Below(2, 1)}), std::make_pair(row.refused, word))
            << int{row.command} << "/" << int{row.argument} << " flags " << int{row.slotFlags};
    }
}

TEST_F(TurnStartTest, ARefusedChoiceIsDrawnAgain) {
    SetB(kFreeChoice, 0x80);
    Menu({0x02, 0xFF, 0xFF, 0xFF});
    SetB(kList + 0xFC, 0x2A);
    SetB(0x02003CF8 + kMember, 1);
    // The first pair of draws gives 0x2A02, which is refused. The whole choice then starts over,
    // including the argument draw, and its second pair ends on command 0.
    StartTurn(kMember, {Below(1, 0), Below(2, 1), Below(1, 0), Below(2, 0)});
    EXPECT_EQ(Queued(kMember), std::vector<uint16_t>{0x0000});
}

TEST_F(TurnStartTest, Command17QueuesACommand02First) {
    SetB(kFreeChoice, 0x80);
    Menu({0x17, 0xFF, 0xFF, 0xFF});
    SetB(kList + 0xFC, 0x05);
    SetB(0x02003CF8 + kMember, 1);
    // The third draw picks the argument of the added command 0x02. The list has one entry, so both
    // actions carry argument 0x05.
    StartTurn(kMember, {Below(1, 0), Below(2, 1), Below(1, 0)});
    EXPECT_EQ(Queued(kMember), (std::vector<uint16_t>{0x0502, 0x0517}));
    const uint8_t first = B(kHeads + kMember);
    EXPECT_EQ(W(kTargets + 2 * first), 0x0002);
    EXPECT_EQ(W(kTargets + 2 * B(kLinks + first)), 0x0002);
    // Both actions count towards the sum: 0x20 for command 0x02 and another 0x20 for 0x17.
    EXPECT_EQ(B(kSum + kMember), 0x40);
}

TEST_F(TurnStartTest, Word8C0CIsQueuedAs8C1E) {
    SetB(kFreeChoice, 0x80);
    Menu({0x0C, 0xFF, 0xFF, 0xFF});
    SetB(kList + 0x160, 0x8C - 0x8B);
    SetB(0x02003A87, 1);
    StartTurn(kMember, {Below(1, 0), Below(2, 1)});
    EXPECT_EQ(Queued(kMember), std::vector<uint16_t>{0x8C1E});

    // Only the exact word 0x8C0C is replaced; matching just the command or just the argument is
    // not enough, and a word already replaced stays as it is.
    const std::pair<uint16_t, uint16_t> words[] = {{0x8C0C, 0x8C1E}, {0x8C0D, 0x8C0D}, {0x0C0C, 0x0C0C}, {0x8C1E, 0x8C1E}};
    for (const auto& w : words) {
        EmuSetA(w.first);
        // Known flag values are set beforehand to show that the substitution changes nothing but
        // the word in A.
        EmuFlags = 3;
        EmuZeroSource = 0;
        BtlSubstituteActionWord();
        EXPECT_EQ(EmuGetA(), w.second);
        EXPECT_EQ(EmuFlags, 3u);
        EXPECT_EQ(EmuZeroSource, 0u);
    }
}

}  // namespace

}  // namespace turn_start_test
