// Commands that change the make-up of the battle: a new formation, monsters in and out,
// a combatant's values as messages, and party members leaving.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "action_fixture.h"
#include "display_script_watch.h"
#include "common/pending_call.h"
#include "game/battle/battle_actions.h"
#include "game/battle/battle_flow.h"
#include "game/battle/command_handlers.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace battletest::battle_state_commands_test {
namespace {

// Runs single battle commands on planted combatant bytes and checks both the state they leave and
// the display records they write. Most tests go through RunCommand; the first calls the presence
// handler directly with its operands in the registers. Combatants lie two bytes apart, with party
// members at offsets 0 to 6 and monsters from 8, while masks hold one bit per member or monster:
// monster 2 is offset 12 and bit 0x04. Records are appended at the position held in 0x02003A72, so
// a test that reads the first record of a second command sets it back to 0.
constexpr uint32_t kArgument = 0x020000B6, kMask = 0x020000B8, kCommand = 0x020000B5;
constexpr uint32_t kShownRemoved = 0x02003A2A, kShownBrought = 0x02003A2B;
constexpr uint32_t kMonsterSet = 0x02002F2F, kHidden = 0x02002F4D, kBringIn = 0x02002F4F, kTargetable = 0x02003409;
constexpr uint32_t kFallen = 0x02003A3A, kIdle = 0x02003A95, kFormationMonsters = 0x02003A73;
constexpr uint32_t kStatus1 = 0x02003EE4, kStatus2High = 0x02003EF9, kHp = 0x02003BF4, kMaxHp = 0x02003C1C;

class BattleStateCommands : public ActionTest {
protected:
    void SetUp() override {
        ActionTest::SetUp();
        SetOwnBits();
        SetB(0x02003A72, 0);
    }
    // Records are four bytes: command, first operand, then a 16-bit word. Record 1 therefore
    // starts at 0x02002D72.
    static ScriptRecord Record(uint32_t i) {
        const uint32_t a = 0x02002D6E + 4 * i;
        return {B(a), B(a + 1), static_cast<uint16_t>(W(a + 2))};
    }
};

TEST_F(BattleStateCommands, MonsterPresenceByOperation) {
    struct Case {
        uint8_t x;
        bool broughtIn, hidden, fullHp, idleFF, statusBit;
    } const cases[] = {
        {0, true, false, true, false, false}, {2, false, true, false, false, false}, {4, true, false, false, false, false},
        {6, false, false, false, false, false}, {8, false, false, false, true, false}, {10, false, false, false, false, true},
        {12, false, false, false, true, false}, {0xFE, false, false, false, true, false},
    };
    // X 0 and 4 bring the monster in, and only 0 also restores its HP. The others take it out: 2
    // hides it, 10 sets status bit 0x80, 6 does neither, and 8, 12 and 0xFE set the idle byte to
    // 0xFF.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "X " << int(c.x));
        Fresh();
        // Monster 2 starts outside the set but targetable and marked as fallen, so entering has a
        // fallen bit to clear and leaving has a targetable bit to clear.
        SetB(kMonsterSet, 0x01);
        SetB(kTargetable, 0x05);
        SetB(kFallen, 0x04);
        SetB(kHidden, 0);
        SetB(kBringIn, 0);
        SetW(kShownRemoved, 0);
        // Neither 0 nor 0xFF, so an untouched idle byte can be told from a written one.
        SetB(kIdle, 0x33);
        SetW(kHp + 12, 5);
        SetW(kMaxHp + 12, 900);
        SetW(kStatus1 + 12, 0);
        SetB(kStatus2High + 12, 0);
        // The handler takes the operation in X, the combatant offset in Y and the monster's mask
        // bit in A; Y and A must name the same monster.
        EmuSetX(c.x);
        EmuSetY(12);
        EmuSetA(0x04);
        BtlActChangeMonsterPresence();
        if (c.broughtIn) {
            EXPECT_EQ(B(kMonsterSet), 0x05);
            EXPECT_EQ(B(kTargetable), 0x05);
            EXPECT_EQ(B(kFallen), 0);
            EXPECT_EQ(B(kBringIn), 0x04);
            // The word spans two neighbouring masks, removed in the low byte and brought in in the
            // high byte, so 0x0400 means that monster 2 came in and nobody left.
            EXPECT_EQ(W(kShownRemoved), 0x0400);
            EXPECT_EQ(B(kIdle), 0);
            EXPECT_EQ(B(kStatus2High + 12), 0);
        } else {
            EXPECT_EQ(B(kMonsterSet), 0x01);
            EXPECT_EQ(B(kTargetable), 0x01);
            EXPECT_EQ(W(kShownRemoved), 0x0004);
            EXPECT_EQ(B(kStatus2High + 12), 0x20);
            EXPECT_EQ(B(kIdle), c.idleFF ? 0xFF : 0x33);
        }
        EXPECT_EQ(B(kHidden), c.hidden ? 0x04 : 0);
        EXPECT_EQ(W(kHp + 12), c.fullHp ? 900 : 5);
        EXPECT_EQ(B(kStatus1 + 12), c.statusBit ? 0x80 : 0);
    }
}

TEST_F(BattleStateCommands, Command36ActsOnFormationMonstersOnly) {
    // Monsters 0, 1 and 3. Of the requested 0x07 only 0x07 & 0x0B = 0x03 is carried out.
    SetB(kFormationMonsters, 0x0B);
    SetB(kTargetable, 0);
    SetB(kMonsterSet, 0);
    // Stale bits in both masks: the record's 0x0300 shows that the command clears them before
    // adding its own.
    SetW(kShownRemoved, 0xFFFF);
    // Monsters 0, 1, 2 asked; 2 is not in the formation. Operation 2 brings in.
    RunCommand(36, 10, 0x44, 2, 0x07);
    EXPECT_EQ(B(kTargetable), 0x03);
    EXPECT_EQ(B(kMask + 1), 0x03);
    EXPECT_EQ(Record(0), (ScriptRecord{19, 0x44, 0x0300}));
    // These offsets belong to the party, whose status must not be touched by a mask that counts
    // monsters from bit 0.
    for (uint32_t x = 0; x < 8; x += 2) EXPECT_EQ(B(kStatus2High + x), 0) << x;

    // Operation 7 acts as 4.
    SetB(0x02003A72, 0);
    SetB(kIdle, 0);
    RunCommand(36, 10, 0x45, 7, 0x01);
    // Monster 0 leaves the 0x03 of the first command, and monster 1 stays.
    EXPECT_EQ(B(kTargetable), 0x02);
    EXPECT_EQ(B(kIdle), 0xFF);
    EXPECT_EQ(Record(0), (ScriptRecord{19, 0x45, 0x0001}));
}

TEST_F(BattleStateCommands, Command32TakesTheNewFormationAndShowsIt) {
    SetB(0x02003A47, 0x85);
    // The last two arguments form the number low byte first: 0x34 and 0x81 make 0x8134. The second
    // run passes 0x0134, with bit 15 clear, and expects bit 7 of the option byte to be set again.
    RunCommand(32, 10, 0x61, 0x34, 0x81);
    EXPECT_EQ(B(0x02003A47), 0x05);  // bit 15 of the number clears the option
    const ScriptRecord shown = Record(0);
    EXPECT_EQ(shown.command, 18);
    EXPECT_EQ(shown.first, 0x61);
    // Compared with live RAM, because both bytes depend on the formation just loaded.
    EXPECT_EQ(shown.second >> 8, B(0x02003A75));
    EXPECT_EQ(shown.second & 0xFF, B(0x0200201E));

    SetB(0x02003A47, 0x05);
    SetB(0x02003A72, 0);
    RunCommand(32, 10, 0x61, 0x34, 0x01);
    EXPECT_EQ(B(0x02003A47), 0x85);
}

struct Shown {
    uint8_t message;
    uint16_t first, second;
    bool operator==(const Shown&) const = default;
};
std::vector<Shown> g_shown;
void SeeMessage() {
    // The second number is read three cells after the first, the distance between the two number
    // fields of a message.
    g_shown.push_back({EmuMapRead8(0x02002D6F), static_cast<uint16_t>(EmuMapRead16(0x02002F35)), static_cast<uint16_t>(EmuMapRead16(0x02002F38))});
}

TEST_F(BattleStateCommands, Command39ShowsTheValuesItHas) {
    // A maximum MP of 0 leaves out message 0x31, but its two numbers still reach the cells, so
    // later messages are expected with 12 and 0 there.
    for (const uint16_t maxMp : {0, 40}) {
        Fresh();
        g_shown.clear();
        battletest::DisplayScriptWatch::Start(SeeMessage);
        SetB(0x02003B18 + 8, 7);
        SetW(kHp + 8, 300);
        SetW(kMaxHp + 8, 500);
        SetW(0x02003C08 + 8, 12);
        SetW(0x02003C30 + 8, maxMp);
        SetB(0x02003BE0 + 8, 0x8B);  // bits 0, 1, 3, 7
        SetB(0x02003BE1 + 8, 0x01);
        SetB(0x02003BCC + 8, 0x02);
        SetB(0x02003BCD + 8, 0x00);
        RunCommand(39, 10, 8, 0);
        std::vector<Shown> want = {{0x34, 7, 0}, {0x30, 300, 500}};
        if (maxMp) want.push_back({0x31, 12, maxMp});
        // A status bit n is announced as 0x15 + n, so bits 3 and 7 give 0x18 and 0x1C; bits 0 and
        // 1 give no message here. These messages load no numbers, so the MP values remain in the
        // cells.
        want.push_back({0x15 + 3, 12, maxMp});
        want.push_back({0x15 + 7, 12, maxMp});
        EXPECT_EQ(g_shown.size(), want.size()) << maxMp;
        // A size mismatch does not stop the test, so the loop is held to the shorter list.
        for (size_t i = 0; i < std::min(g_shown.size(), want.size()); ++i) {
            EXPECT_EQ(g_shown[i].message, want[i].message) << i;
            EXPECT_EQ(g_shown[i].first, want[i].first) << i;
            // The first message has only one number; the second field is not checked for it.
            if (i > 0) { EXPECT_EQ(g_shown[i].second, want[i].second) << i; }
        }
        EXPECT_EQ(B(0x02002D6E), 2);
        EXPECT_EQ(B(0x02002D72), 0xFF);
    }
    // No combatant: nothing shown.
    for (const uint8_t x : {9, 20, 0xFF}) {
        // 9 is odd, 20 lies past the last combatant at 18, and 0xFF is far outside the range.
        Fresh();
        g_shown.clear();
        battletest::DisplayScriptWatch::Start(SeeMessage);
        RunCommand(39, 10, x, 0);
        EXPECT_TRUE(g_shown.empty()) << int(x);
    }
}

TEST_F(BattleStateCommands, Command42LetsOnlyMembersWhoMayLeaveGo) {
    for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
    SetB(0x02002F45, 1);
    SetB(0x020000B1, 0);
    SetB(0x02003A39, 0);
    SetB(0x02002F4C, 0);
    for (uint32_t x = 0; x < 8; x += 2) SetB(0x02003219 + x, 0);
    SetB(0x02003219 + 2, 1);       // member 1 cannot leave
    SetW(kStatus1 + 4, 0x0002);     // nor member 2
    // All four members ask. Members 1 and 2 are held back, leaving 0x0F - 0x02 - 0x04 = 0x09,
    // members 0 and 3.
    SetB(0x02003A38, 0x0F);
    SetB(0x02003AA1 + 0, 0);
    RunCommand(42, 0, 0, 0);
    // The requests of the refused members are dropped too, not kept for a later try.
    EXPECT_EQ(B(0x02003A38), 0);
    EXPECT_EQ(B(kMask), 0x09);
    EXPECT_EQ(B(0x02003A39), 0x09);
    EXPECT_EQ(B(0x02002F4C), 0x09);
    EXPECT_EQ(B(0x02003AA1 + 0), 0x40);
    EXPECT_EQ(B(0x02003AA1 + 2) & 0x40, 0);
    EXPECT_EQ(B(0x02003204 + 6) & 0x40, 0x40);
    // The two departures share a single action record.
    ASSERT_EQ(ActionRecords().size(), 1u);
    EXPECT_EQ(ActionRecords()[0][1], 0);  // the last member let go, member 0
    EXPECT_EQ(Record(0), (ScriptRecord{6, 0x22, static_cast<uint16_t>(W(0x02003A2A))}));

    // Nobody may leave: nothing queued, and the request is not kept.
    Fresh();
    for (uint32_t x = 0; x <= 18; x += 2) SetCombatant(x, {});
    SetB(0x02002F45, 1);
    SetB(0x02003A72, 0);
    SetB(0x02003A38, 0x02);
    SetB(0x02003219 + 2, 1);
    RunCommand(42, 0, 0, 0);
    EXPECT_EQ(B(0x02003A38), 0);
    EXPECT_EQ(B(0x02003A72), 0);
    EXPECT_TRUE(ActionRecords().empty());
}

TEST_F(BattleStateCommands, Command42InAnEventBattleOnlyShowsTheMessage) {
    SetB(0x02002F45, 1);
    SetB(0x02003A38, 0x01);
    BtlEventBattleFlag = 1;
    RunCommand(42, 0, 0, 0);
    BtlEventBattleFlag = 0;
    // Unlike in an ordinary battle, the request survives and nobody is marked as leaving.
    EXPECT_EQ(B(0x02003A38), 0x01);
    EXPECT_EQ(Record(0).command, 2);
    EXPECT_EQ(Record(0).first, 9);
    // One four-byte record was written, the message alone.
    EXPECT_EQ(B(0x02003A72), 4);
    EXPECT_EQ(B(0x02003A39) & 0x01, 0);
}

}  // namespace
}  // namespace battletest::battle_state_commands_test
