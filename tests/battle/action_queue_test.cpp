// The action pool with its lists and the three combatant rings.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "common/pending_call.h"
#include "game/battle/action_queue.h"
#include "game/battle/battle_regs.h"
#include "machine/cpu_ops.h"
#include "support/rom_image.h"
#include "wram/battle.h"

namespace action_queue_test {

namespace {

using battletest::CallUnderContract;
using battletest::Contract;
using battletest::Regs;
namespace dp = wram::btl;

// Checks the pool of action entries, the linked lists built from it and the three rings of waiting
// combatants. An action is staged in work RAM, a queueing routine takes a free entry, links it at
// the tail of a list and copies the action in; a follow-up list that was empty also puts its
// combatant into ring C. The fixture's helpers read these structures straight from memory and act
// as the consumer. One long random test compares them with a model, and the others cover register
// contracts, wait bytes, a full pool, broken lists and full rings.
constexpr uint32_t kPool = wram::kActionPoolEntries;

// Serves both as the action a test stages and as what it reads back from an entry. The defaulted
// comparison includes the wait byte, so an expected action must state the stored wait, which is
// often 0 and not the one passed in.
struct Action {
    uint16_t word;    // command, argument << 8
    uint16_t target;  // target mask
    uint8_t wait;
    bool operator==(const Action&) const = default;
};
// Keeps the entry number beside the action, so a test can check which entry was handed out as well
// as what went into it.
struct Entry {
    uint8_t number;
    Action action;
};

// x is a combatant's even offset, 0 to 18, which gives ten combatants with two lists apiece.
uint32_t ActionHead(uint32_t x) { return wram::kActionQueueHead.address + x; }
uint32_t FollowUpHead(uint32_t x) { return wram::kFollowUpQueueHead.address + x; }

class ActionQueueTest : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The fault counts are cleared on both sides of a test, because the tests compare them
        // with exact numbers. The reset also lets the one-time messages be printed again.
        BtlResetActionQueueFaults();
    }
    void TearDown() override {
        BtlResetActionQueueFaults();
        BattleTest::TearDown();
    }

    // A link byte has three meanings: bit 7 set marks a free entry, the entry's own number marks
    // the tail, and any other value is the next entry.
    static uint8_t Link(uint32_t e) { return B(wram::kActionEntryLinks + e); }
    static Action DataOf(uint32_t e) {
        // Words, targets and waits are separate tables with a stride of two bytes, so the wait of
        // entry 127 sits at offset 254 although it is a single byte.
        return {W(wram::kActionEntryWords + 2 * e), W(wram::kActionEntryTargets + 2 * e),
                B(wram::kActionEntryWaits + 2 * e)};
    }
    // The list from its head along the links to the self-linked tail.
    static std::vector<Entry> Walk(uint32_t head) {
        std::vector<Entry> out;
        uint32_t e = B(head);
        // Bit 7 in the head means an empty list; it has to be tested before the head is used as an
        // index.
        if (e & 0x80) return out;
        // A sound list has at most 128 entries, so the bound turns a loop in the links into a test
        // failure instead of a hang.
        for (uint32_t steps = 0; steps <= kPool; ++steps) {
            if (Link(e) & 0x80) {
                ADD_FAILURE() << "a free entry " << e << " in the list at 0x" << std::hex << head;
                return out;
            }
            out.push_back({static_cast<uint8_t>(e), DataOf(e)});
            // The tail is recognised only after it has been added, so a list of one entry yields
            // that entry.
            if (Link(e) == e) return out;
            e = Link(e);
        }
        ADD_FAILURE() << "the list at 0x" << std::hex << head << " has no tail";
        return out;
    }
    // A consumer takes the head: the next entry becomes the head (none after the tail) and
    // the entry is freed.
    static Entry TakeHead(uint32_t head) {
        // The list must not be empty, since a head of 0xFF would be used as an entry number.
        const uint8_t e = B(head);
        const Entry taken{e, DataOf(e)};
        // The head has to move on before the entry is freed, because freeing overwrites the link
        // that names the next entry.
        SetB(head, Link(e) == e ? 0xFF : Link(e));
        SetB(wram::kActionEntryLinks + e, 0xFF);
        return taken;
    }
    // Stages an action for the per-combatant queueing routines. Bit 6 of 0x020000B1 gives
    // the next queued action the wait byte 0, whatever its command.
    static void Stage(const Action& a) {
        wram::kStagedCommand.Word().Set(a.word);
        dp::kTargetMask.Set(a.target);
        // The bit is added with OR so that the other flags a test has set stay in force.
        dp::kBattleFlags2.Set(dp::kBattleFlags2.Get() | 0x40);
    }
    static std::vector<uint8_t> RingContents(uint32_t ring, EmuByte read, EmuByte write) {
        std::vector<uint8_t> out;
        // The index is a byte and wraps as the ring does: with read 0xFE and write 0x01 it visits
        // 0xFE, 0xFF and 0x00. Equal indices mean an empty ring.
        for (uint8_t i = read.Get(); i != write.Get(); ++i) out.push_back(B(ring + i));
        return out;
    }
    static std::vector<uint8_t> RingC() {
        return RingContents(wram::kCombatantRingC, wram::kRingCReadIndex, wram::kRingCWriteIndex);
    }
    static std::vector<uint8_t> Pool() {
        std::vector<uint8_t> out;
        // Takes the whole span from the first link to the end of the wait table as raw bytes, so a
        // comparison shows any change within it, not just changes to listed entries.
        for (uint32_t a = wram::kActionEntryLinks; a < wram::kActionEntryWaits + 2 * kPool; ++a) out.push_back(B(a));
        return out;
    }
};

TEST_F(ActionQueueTest, ActionsComeOutInOrderFromEntriesHandedOutFrom127Down) {
    const Action actions[3] = {{0x0401, 0x0100, 0}, {0x0502, 0x0200, 0}, {0x0603, 0x0400, 0}};
    for (const Action& a : actions) {
        dp::kTargetMask.Set(a.target);
        // This routine takes the command in A and the argument in X and stages them itself, while
        // the target mask must already be in place. For 0x0401 that is A = 0x01 and X = 0x04.
        EmuSetA(a.word & 0xFF);
        EmuSetX(a.word >> 8);
        BtlQueueAction();
    }
    std::vector<Entry> list = Walk(wram::kGlobalQueueHead.address);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].number, 127 - i);
        EXPECT_EQ(list[i].action, actions[i]);
    }
    EXPECT_EQ(Link(125), 125) << "the tail links to itself";
    EXPECT_EQ(wram::kStagedCommand.Word().Get(), 0x0603) << "the last action stays staged";

    // The first entry freed at the head is the highest free one, and is handed out next.
    EXPECT_EQ(TakeHead(wram::kGlobalQueueHead.address).number, 127);
    EmuSetA(0x09);
    BtlQueueAction();
    list = Walk(wram::kGlobalQueueHead.address);
    ASSERT_EQ(list.size(), 3u);
    // The list is now 126, 125, 127: the freed entry is reused at once but joins at the tail, so
    // entry numbers say nothing about order.
    EXPECT_EQ(list[0].number, 126);
    EXPECT_EQ(list[2].number, 127);
}

// Random queueing, taking and front insertion on all 21 lists, checked after every step
// against a model of the pool: entries from 127 down, first in first out, every entry free
// or in exactly one list, ring C holding a combatant once for each time its follow-up
// queue stopped being empty, and a full pool dropping the action.
TEST_F(ActionQueueTest, ThePoolAndRingCFollowAModelOverRandomSequences) {
    std::map<uint32_t, std::deque<Entry>> model;  // by head address
    // The set is ordered, so its last element is the highest free entry, the one the pool must
    // hand out next.
    std::set<uint8_t> free;
    for (uint32_t e = 0; e < kPool; ++e) free.insert(static_cast<uint8_t>(e));
    std::deque<uint8_t> ringC;
    uint32_t drops = 0;
    std::vector<uint32_t> heads = {wram::kGlobalQueueHead.address};
    for (uint32_t x = 0; x <= 18; x += 2) {
        heads.push_back(ActionHead(x));
        heads.push_back(FollowUpHead(x));
    }

    // The fixed seed replays the same sequence on each run, so a failing step number can be
    // reproduced.
    std::mt19937 random(61);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    // Mirrors one allocation and must be called once for each attempt the real code makes; -1
    // stands for a full pool.
    auto alloc = [&]() -> int {
        if (free.empty()) return -1;
        const uint8_t e = *free.rbegin();
        free.erase(e);
        return e;
    };

    for (int step = 0; step < 4000; ++step) {
        const bool filling = (step / 400) % 2 == 0;  // phases that fill the pool and drain it
        // In a filling phase 7 of the 8 operations try to add an entry and one takes. In the other
        // phase 7 of 12 add and 4 take, and only there can operation 11 read ring C.
        const uint32_t op = pick(filling ? 8 : 12);
        const uint32_t x = 2 * pick(10);
        // Braces evaluate their parts from left to right, so the three draws fall in a fixed
        // order.
        const Action a{static_cast<uint16_t>(random()), static_cast<uint16_t>(random()),
                       static_cast<uint8_t>(random())};
        std::string what;
        if (op < 6) {
            // Queueing: through each routine, with the registers the caller keeps.
            uint32_t head;
            bool followUp = false;
            const uint8_t y = static_cast<uint8_t>(random());
            const bool carry = pick(2) == 1;
            // Staging sets the one-shot wait, which is why the model expects a wait of 0 for
            // queued actions whatever a.wait holds.
            Stage(a);
            EmuSetX(x);
            EmuSetY(y);
            EmuFlags = carry ? 1u : 0u;
            const uint32_t stack = EmuStackPointer;
            if (op == 0) {
                what = "BtlQueueAction";
                head = wram::kGlobalQueueHead.address;
                EmuSetA(a.word & 0xFF);
                // Replaces the combatant in X with the argument, so the check on X below expects
                // the argument for this operation.
                EmuSetX(a.word >> 8);
                BtlQueueAction();
            } else if (op < 3) {
                what = "BtlQueueCombatantAction";
                head = ActionHead(x);
                BtlQueueCombatantAction();
            } else if (op < 5) {
                what = "BtlQueueFollowUpAction";
                head = FollowUpHead(x);
                followUp = true;
                BtlQueueFollowUpAction();
            } else {
                what = "BtlQueueScriptAction";
                followUp = pick(2) == 1;
                head = followUp ? FollowUpHead(x) : ActionHead(x);
                // Bit 0 selects the follow-up list. The plain store overwrites the flags that
                // staging left, so bit 6 has to be given again.
                dp::kBattleFlags2.Set(followUp ? 0x41 : 0x40);
                BtlQueueScriptAction();
                EmuFlags = (EmuFlags & ~1u) | (carry ? 1u : 0u);  // it leaves the selecting bit there
            }
            EXPECT_EQ(EmuGetX(), op == 0 ? a.word >> 8 : x) << what;
            EXPECT_EQ(EmuGetY(), y) << what;
            EXPECT_EQ(EmuFlags & 1u, carry ? 1u : 0u) << what;
            EXPECT_EQ(EmuStackPointer, stack) << what;
            const int e = alloc();
            if (e < 0) {
                ++drops;
            } else {
                // The emptiness test must come before the push, as only the step from empty to not
                // empty enters the combatant in ring C. A dropped action never gets here, so it
                // leaves ring C alone.
                if (followUp && model[head].empty()) ringC.push_back(static_cast<uint8_t>(x));
                model[head].push_back({static_cast<uint8_t>(e), {a.word, a.target, 0}});
            }
        } else if (op < 7) {
            // Front insertion, as the effect handler does it.
            what = "front insertion";
            BtlAllocActionEntry();
            const uint8_t e = EmuGetA() & 0xFF;
            const int expected = alloc();
            // A full pool answers 0xFF. The assertion stops the test before a wrong number could
            // be used to write into the lists.
            ASSERT_EQ(e, expected < 0 ? 0xFF : expected) << what;
            if (expected < 0) {
                ++drops;
            } else {
                const uint8_t old = B(ActionHead(x));
                SetB(ActionHead(x), e);
                // With an empty list the new entry keeps the link to itself that allocation gave
                // it, and so is already the tail. Otherwise it must point to the old head.
                if (!(old & 0x80)) SetB(wram::kActionEntryLinks + e, old);
                SetW(wram::kActionEntryWords + 2 * e, a.word);
                SetW(wram::kActionEntryTargets + 2 * e, a.target);
                // Here the wait is written by hand, so the model holds a.wait itself and not 0.
                SetB(wram::kActionEntryWaits + 2 * e, a.wait);
                model[ActionHead(x)].push_front({e, a});
            }
        } else if (op < 11) {
            // A consumer takes the head of a list that has one.
            what = "take";
            const uint32_t head = heads[pick(heads.size())];
            // Nothing has changed in this case, so the checks at the end of the step can be
            // skipped.
            if (model[head].empty()) continue;
            const Entry taken = TakeHead(head);
            EXPECT_EQ(taken.number, model[head].front().number);
            EXPECT_EQ(taken.action, model[head].front().action);
            model[head].pop_front();
            free.insert(taken.number);
        } else {
            // The follow-up runner reads ring C.
            what = "ring C read";
            if (ringC.empty()) continue;
            ringC.pop_front();
            // Reading only moves the index, and the byte stays in the ring. Stored as a byte, the
            // index goes from 255 to 0.
            wram::kRingCReadIndex.Set(wram::kRingCReadIndex.Get() + 1);
        }

        SCOPED_TRACE(testing::Message() << "step " << step << ": " << what);
        // Collects entry numbers across all 21 lists, so an entry shared by two of them fails on
        // its second insertion.
        std::set<uint8_t> listed;
        for (const uint32_t head : heads) {
            const std::vector<Entry> list = Walk(head);
            const std::deque<Entry>& expected = model[head];
            ASSERT_EQ(list.size(), expected.size()) << "list at 0x" << std::hex << head;
            for (size_t i = 0; i < list.size(); ++i) {
                ASSERT_EQ(list[i].number, expected[i].number);
                ASSERT_EQ(list[i].action, expected[i].action);
                ASSERT_TRUE(listed.insert(list[i].number).second) << "entry in two lists";
            }
        }
        // Together with the check above this accounts for the whole pool: an entry that is in no
        // list must carry the free mark, or it would be lost for good.
        for (uint32_t e = 0; e < kPool; ++e)
            if (!listed.count(static_cast<uint8_t>(e))) {
                ASSERT_TRUE(Link(e) & 0x80) << "entry " << e << " is neither free nor listed";
            }
        ASSERT_EQ(RingC(), std::vector<uint8_t>(ringC.begin(), ringC.end()));
        ASSERT_EQ(BtlGetActionQueueFaults().poolFull, drops);
    }
    // Without a drop the full-pool branches would have gone untested, so the sequence must reach
    // that state at least once.
    EXPECT_GT(drops, 0u) << "the sequence filled the pool";
}

TEST_F(ActionQueueTest, QueueingRoutinesKeepTheirRegisterContract) {
    const uint32_t keep = battletest::kXLo | battletest::kYLo | battletest::kCarry;
    struct Case {
        // The global routine reads its command from A and its argument from X; the other two read
        // only the combatant in X and take the action from the staged bytes.
        const char* name;
        void (*routine)();
        uint32_t reads;
    } const cases[] = {
        {"BtlQueueAction", BtlQueueAction, battletest::kALo | battletest::kXLo},
        {"BtlQueueCombatantAction", BtlQueueCombatantAction, battletest::kXLo},
        {"BtlQueueFollowUpAction", BtlQueueFollowUpAction, battletest::kXLo},
    };
    for (const bool full : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (full ? ", pool full" : ""));
            // The condition groups as (full or e < 100): either all entries link to themselves and
            // count as used, or 100 to 127 stay free. The contract has to hold for a dropped
            // action too.
            for (uint32_t e = 0; e < kPool; ++e) SetB(wram::kActionEntryLinks + e, full || e < 100 ? e : 0xFF);
            Stage({0x1234, 0x0102, 9});
            const battletest::After after = CallUnderContract(
                c.routine, Regs(0x0007, 6), Contract().Reads(c.reads).Keeps(keep).Undefined(battletest::kA));
            EXPECT_EQ(after.regs.x >> 8, 0) << "X comes back from an 8-bit pull";
            EXPECT_EQ(after.regs.y >> 8, 0) << "so does Y";
        }
    // The script routine leaves the bit that chose the queue in the carry.
    for (const uint8_t flags2 : {0x00, 0x01}) {
        // Carry is left out of the kept registers here, because it comes back as bit 0 of these
        // flags: 0 for the combatant's list, 1 for the follow-up list.
        dp::kBattleFlags2.Set(flags2);
        const battletest::After after =
            CallUnderContract(BtlQueueScriptAction, Regs(0, 6),
                              Contract()
                                  .Reads(battletest::kXLo)
                                  .Keeps(battletest::kXLo | battletest::kYLo)
                                  .Undefined(battletest::kA));
        EXPECT_EQ(after.regs.carry, flags2 == 1);
    }
}

TEST_F(ActionQueueTest, TheWaitByteComesFromTheStagedActionAndIsStoredInTheEntry) {
    RomImageSandbox rom;
    // Combatant 4's command 0x19 takes the entry byte of the first entry of its list; a
    // battle-wide command 0x02 with the argument 0x30 in X that of attack 0x30.
    SetW(0x0200302C + 4, 0x5000);
    SetB(0x02005003, 0x33);
    // Attack records are 14 bytes apart, so attack 0x30 lies 14 * 48 = 672 bytes into the table.
    SetB(0x0862BC39 + 14 * 0x30, 0x44);
    // The word is set directly, without the staging helper, because that helper would force both
    // waits to 0.
    wram::kStagedCommand.Word().Set(0x2219);
    dp::kTargetMask.Set(0x0008);
    EmuSetX(4);
    BtlQueueCombatantAction();
    EmuSetA(0x02);
    EmuSetX(0x30);
    BtlQueueAction();

    // Entries are handed out from the top, so the first action sits in 127 and the second in 126.
    EXPECT_EQ(B(wram::kActionEntryWaits + 2 * 127), 0x33);
    EXPECT_EQ(B(wram::kActionEntryWaits + 2 * 126), 0x44);
}

TEST_F(ActionQueueTest, LinkingTakesTheNewEntryFromTheStackAndGivesBackTheCallersStatusAndY) {
    // The queueing routine has pushed Y and the status, then the new entry 127, a one-entry
    // list; the combatant's queue holds 3 -> 9.
    SetB(wram::kActionEntryLinks + 127, 127);
    SetB(wram::kActionEntryLinks + 3, 9);
    SetB(wram::kActionEntryLinks + 9, 9);
    Stage({0x0517, 0x0300, 0x21});
    const battletest::After after = CallUnderContract(
        BtlLinkActionEntry, Regs(3, 8),
        Contract()
            .Reads(battletest::kALo | battletest::kXLo)
            .Keeps(battletest::kX)
            .Undefined(battletest::kA)
            .Pushes(8, 0x5A)
            .Pushes(8, 1)
            .Pushes(8, 127));
    EXPECT_EQ(after.regs.y, 0x5A);
    EXPECT_TRUE(after.regs.carry);
    // The walk from 3 ends at 9, whose link now names the new entry, while 127 still links to
    // itself as the new tail.
    EXPECT_EQ(Link(9), 127);
    EXPECT_EQ(Link(127), 127);
    // The staged wait of 0x21 is not used: the one-shot bit makes the stored wait 0.
    EXPECT_EQ(DataOf(127), (Action{0x0517, 0x0300, 0}));
}

TEST_F(ActionQueueTest, AFollowUpQueueGoesToRingCOnlyWhenItWasEmpty) {
    Stage({0x0022, 0x0004, 0});
    for (const uint32_t x : {8u, 8u, 2u, 8u}) {
        EmuSetX(x);
        BtlQueueFollowUpAction();
    }
    // Combatant 8 enters once for its three actions, since its list was empty only at the first.
    EXPECT_EQ(RingC(), (std::vector<uint8_t>{8, 2}));
    TakeHead(FollowUpHead(2));
    EmuSetX(2);
    BtlQueueFollowUpAction();
    // Taking the only entry emptied the list, so 2 is entered again. Nothing has moved the read
    // index, so its earlier entry is still there.
    EXPECT_EQ(RingC(), (std::vector<uint8_t>{8, 2, 2}));
    EXPECT_EQ(Walk(FollowUpHead(8)).size(), 3u);
}

TEST_F(ActionQueueTest, AFullPoolDropsTheActionAndUsesUpTheOneShotWait) {
    // The dropped action still takes the one-shot "wait 0" of bit 6 of 0x020000B1 with it, so
    // the next, unrelated action keeps its own wait; nothing else is written.
    for (uint32_t e = 0; e < kPool; ++e) SetB(wram::kActionEntryLinks + e, e);
    const std::vector<uint8_t> pool = Pool();
    testing::internal::CaptureStderr();
    BtlAllocActionEntry();
    EXPECT_EQ(EmuGetA() & 0xFF, 0xFF);
    struct Case {
        const char* what;
        void (*queue)();
        uint32_t x;
    } const cases[] = {
        {"follow-up queue", BtlQueueFollowUpAction, 2},
        {"combatant queue", BtlQueueCombatantAction, 4},
        {"global queue", BtlQueueAction, 0x00},  // A and X are the staged command and argument
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dp::kBattleFlags2.Set(0xBF);  // the other flags stay as they are
        Stage({0x0001, 0x0100, 1});
        // The copy is made after staging, so the one difference allowed in the whole of work RAM
        // is the cleared bit 6.
        std::vector<uint8_t> expected(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        expected[dp::kBattleFlags2.address - kEmuWorkRamBase] &= ~0x40;
        // The same command and argument as the staged word 0x0001, so the global routine staging
        // them again changes no byte.
        EmuSetA(0x01);
        EmuSetX(c.x);
        c.queue();
        EXPECT_EQ(dp::kBattleFlags2.Get() & 0x40, 0);
        for (uint32_t i = 0; i < kEmuWorkRamSize; ++i)
            if (EmuMemory::WorkRam()[i] != expected[i]) {
                ADD_FAILURE() << "0x" << std::hex << kEmuWorkRamBase + i << " was written";
                break;
            }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Pool(), pool);
    EXPECT_EQ(B(FollowUpHead(2)), 0xFF);
    EXPECT_EQ(B(ActionHead(4)), 0xFF);
    EXPECT_EQ(wram::kGlobalQueueHead.Get(), 0xFF);
    EXPECT_TRUE(RingC().empty());
    // One direct allocation and three queueing calls make four failures, but the message is
    // printed only for the first.
    EXPECT_EQ(BtlGetActionQueueFaults().poolFull, 4u);
    EXPECT_EQ(err, "[battle] all 128 action entries are in use; the action is dropped\n") << "said once";
}

TEST_F(ActionQueueTest, AListWhoseLinksReachNoTailDropsTheAction) {
    struct Case {
        const char* what;
        // In these cases the walk from entry 3 either circles between 3 and 9 or meets a link with
        // bit 7 set, which must not be followed as an entry number.
        std::vector<std::pair<uint8_t, uint8_t>> links;  // entry, link
    } const cases[] = {
        {"a loop", {{3, 9}, {9, 3}}},
        {"a free entry on the way", {{3, 9}, {9, 0xFF}}},
        {"a free head", {{3, 0xFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting for each case starts the count at 0 and lets the message appear again, as the
        // exact text expected below requires.
        BtlResetActionQueueFaults();
        for (uint32_t e = 0; e < kPool; ++e) SetB(wram::kActionEntryLinks + e, 0xFF);
        for (const auto& [e, link] : c.links) SetB(wram::kActionEntryLinks + e, link);
        SetB(ActionHead(6), 3);
        const std::vector<uint8_t> pool = Pool();
        Stage({0x0001, 0x0100, 1});
        testing::internal::CaptureStderr();
        CallUnderContract(BtlQueueCombatantAction, Regs(0, 6),
                          Contract()
                              .Reads(battletest::kXLo)
                              .Keeps(battletest::kXLo | battletest::kYLo | battletest::kCarry)
                              .Undefined(battletest::kA));
        const std::string err = testing::internal::GetCapturedStderr();
        // The routine had already taken an entry when the walk failed, so it must give it back or
        // the pool would shrink with each failure.
        EXPECT_EQ(Pool(), pool) << "the new entry is free again";
        EXPECT_EQ(B(ActionHead(6)), 3);
        EXPECT_EQ(dp::kBattleFlags2.Get() & 0x40, 0) << "the one-shot wait is used up";
        // The contract check runs the routine twice and the count adds up over both runs, while
        // the message is still printed once.
        EXPECT_EQ(BtlGetActionQueueFaults().brokenList, 2u) << "both runs";
        EXPECT_EQ(err, "[battle] an action list reaches no tail; the action is dropped\n");
    }
}

// ---- rings --------------------------------------------------------------------------------

struct Ring {
    const char* name;
    void (*append)();
    uint32_t base;
    EmuByte read, write;
};
// A ring append keeps X and leaves A, Y and the carry undefined.
const Contract kRingContract = Contract()
                                   .Reads(battletest::kXLo)
                                   .Keeps(battletest::kXLo)
                                   .Undefined(battletest::kA | battletest::kY | battletest::kCarry);

// The ring tests go through this table, so a rule checked in them holds for all three rings unless
// a test singles one out.
const Ring kRings[] = {
    {"ring A", BtlAppendRingA, wram::kCombatantRingA, wram::kRingAReadIndex, wram::kRingAWriteIndex},
    {"ring B", BtlAppendRingB, wram::kCombatantRingB, wram::kRingBReadIndex, wram::kRingBWriteIndex},
    {"ring C", BtlAppendRingC, wram::kCombatantRingC, wram::kRingCReadIndex, wram::kRingCWriteIndex},
};

TEST_F(ActionQueueTest, RingAppendsStoreTheCombatantAndWrapTheirWriteIndex) {
    for (const Ring& r : kRings) {
        SCOPED_TRACE(r.name);
        PendingReset();
        r.read.Set(0x10);  // the reader has taken 16
        // Two slots before the end: the first append fills 0xFE and the second 0xFF, after which
        // the index must return to 0.
        r.write.Set(0xFE);
        // All bits are set beforehand, so a bit that an append clears shows up, and so does one
        // cleared by mistake.
        SetB(0x02003AA1 + 12, 0xFF);
        SetB(0x02003AA1 + 14, 0xFF);
        const battletest::After after = CallUnderContract(r.append, Regs(0, 12), kRingContract);
        EXPECT_EQ(after.regs.x, 12) << "an 8-bit X";
        EXPECT_EQ(B(r.base + 0xFE), 12);
        EXPECT_EQ(r.write.Get(), 0xFF);
        EmuSetX(14);
        r.append();
        EXPECT_EQ(B(r.base + 0xFF), 14);
        EXPECT_EQ(r.write.Get(), 0x00) << "wraps";
        EXPECT_EQ(r.read.Get(), 0x10);
        // Only ring A clears bit 0 of the combatant's second flag byte.
        const uint8_t flags2 = r.append == BtlAppendRingA ? 0xFE : 0xFF;
        EXPECT_EQ(B(0x02003AA1 + 12), flags2);
        EXPECT_EQ(B(0x02003AA1 + 14), flags2);
    }
}

TEST_F(ActionQueueTest, ARingRefusesTheAppendThatWouldMakeItLookEmpty) {
    testing::internal::CaptureStderr();
    for (const Ring& r : kRings) {
        SCOPED_TRACE(r.name);
        r.read.Set(0x40);
        r.write.Set(0x40);
        // Equal indices mean empty, so 255 is the most a ring can hold. From 0x40 that many
        // appends lead to 0x3F, and one more would bring the index back to 0x40 and hide all the
        // unread combatants.
        for (uint32_t i = 0; i < 255; ++i) {
            EmuSetX(2 * (i % 10));
            r.append();
        }
        EXPECT_EQ(r.write.Get(), 0x3F) << "255 unread";
        // This is the slot a further append would fill, so it has to keep its value when the
        // append is refused.
        const uint8_t last = B(r.base + 0x3F);
        CallUnderContract(r.append, Regs(0, 18), kRingContract);
        EXPECT_EQ(r.write.Get(), 0x3F);
        EXPECT_EQ(B(r.base + 0x3F), last);
        EXPECT_EQ(RingContents(r.base, r.read, r.write).size(), 255u);
    }
    std::string err = testing::internal::GetCapturedStderr();
    // A pending neighbour announces itself once per process, in whichever test calls it
    // first; which test that is depends on how the tests are split into shards.
    for (size_t at; (at = err.find("[pending] ")) != std::string::npos;) err.erase(at, err.find('\n', at) + 1 - at);
    // Three rings with one refused append each, run twice by the contract check, give 6.
    EXPECT_EQ(BtlGetActionQueueFaults().ringFull, 6u);
    EXPECT_EQ(err, "[battle] a combatant ring holds 255 unread combatants; the append is refused\n");
}

}  // namespace

}  // namespace action_queue_test
