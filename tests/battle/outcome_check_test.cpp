// The outcome check: which state decides the answer and the ending, the formation chain
// with the re-set-up of the combatants, the two character checks of a victory, and the
// record of a formation's monsters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "display_script_watch.h"
#include "native/battle_command_port.h"
#include "native/random_table.h"
#include "outcome_support.h"
#include "support/command_interface_state.h"

namespace outcome_check_test {

namespace {

using battletest::Apply;
using battletest::Poke;

constexpr uint32_t kRequest = 0x02003A6E, kChained = 0x02003EE0, kStage = 0x02003EE1;
constexpr uint32_t kTimer = 0x02001DD1, kHold = 0x02003A95, kParty = 0x02003A74, kPartyCount = 0x02003A76;
// Zero in kParty or kMonsters stands for that side being gone, so a state that sets neither is a
// loss and one that sets kParty alone is a victory.
constexpr uint32_t kMonsters = 0x02003A77, kEndFlags = 0x02003EBC, kCheckFlags = 0x02003EBD;
constexpr uint32_t kLeftKept = 0x02003A8A, kStarting = 0x02003A8D, kTakenOut = 0x02003A39;
constexpr uint32_t kMode = 0x02003A97, kWager = 0x02000205, kFormation = 0x020011E0, kArmed = 0x020011E4;
constexpr uint32_t kRandomIndex = 0x020000BE, kPartyBytes = 0x02001850;

class OutcomeCheck : public battletest::BattleEndTest {
protected:
    // Party slot X holds character `id`, record number `number`, present and unhurt.
    static void Member(uint32_t x, uint8_t id, uint8_t number) {
        // X is a slot's byte offset, 0, 2, 4 or 6, because the tables are spaced in words; id and
        // record number share one word. The byte at 0x02003000 + id leads back from a character to
        // its slot, so it has to agree with X.
        SetB(0x02003ED8 + x, id);
        SetB(0x02003ED9 + x, number);
        SetW(0x02003010 + x, 37 * number);
        SetB(0x02003AA0 + x, 0x01);
        SetB(0x02000000 + 0x1600 + 37 * number + 30, 0x07);  // a phantom beast equipped
        SetB(kPartyBytes + number, 0x41);
        SetB(0x02003000 + id, x);
    }
    // The next draws read a, then b.
    static void NextDraws(uint8_t a, int b = -1) {
        // A draw steps the index before it reads the table, so the index is set one below the
        // wanted value. With b at its default of -1 just the first draw is fixed. The & 0xFF lets
        // the draws wrap from 255 to 0.
        for (uint32_t i = 0; i < 256; ++i) {
            if (RandomTable[(i + 1) & 0xFF] != a) continue;
            if (b >= 0 && RandomTable[(i + 2) & 0xFF] != b) continue;
            SetB(kRandomIndex, i);
            return;
        }
        ADD_FAILURE() << "no such draws";
    }
};

// One row: the bytes to plant on a quiet battle, then the answer and the traces the ending leaves.
// closedOut stands for the 32 frames of the close-out, bestiary for one count added to monster 7's
// counter.
struct Case {
    const char* what;
    std::initializer_list<Poke> state;
    int answer;
    uint8_t endFlags;
    uint8_t wager;
    std::vector<int> messages;
    bool closedOut, results, bestiary;
};

// The rows pin an order. The timer and an end request are seen even under the hold, the hold goes
// before loss and victory, and loss goes before victory. In the two rows about leaving, only
// kLeftKept differs: 0x03 equals kStarting and gives 0x80 with the wager untouched, while 0x01
// does not and gives 0x10 with the wager set to 0xFF.
TEST_F(OutcomeCheck, TheFirstConditionThatHoldsDecidesTheAnswerAndTheEnding) {
    const Case cases[] = {
        {"the monsters are beaten but the event timer ran out", {{kParty, 1}, {kTimer, 0x20}}, 3, 0x20, 0x42, {}, true, false, true},
        {"the hold answers 0 with the party gone", {{kHold, 1}}, 0, 0, 0x42, {}, false, false, false},
        {"the hold answers 0 with the monsters beaten", {{kHold, 1}, {kParty, 1}}, 0, 0, 0x42, {}, false, false, false},
        {"the hold does not stop the timer", {{kHold, 1}, {kTimer, 0x20}}, 3, 0x20, 0x42, {}, true, false, true},
        {"the hold does not stop an end request", {{kHold, 1}, {kRequest, 8}}, 3, 0, 0x42, {}, true, false, true},
        {"party gone wins over monsters gone", {}, 3, 0x01, 0x42, {0x29}, true, false, false},
        {"every member left: escape, the wager kept",
         {{kLeftKept, 0x03}, {kStarting, 0x03}, {kTakenOut, 0x01}}, 3, 0x80, 0x42, {}, true, false, true},
        {"a member removed: no wager taken",
         {{kLeftKept, 0x01}, {kStarting, 0x03}, {kTakenOut, 0x01}}, 3, 0x10, 0xFF, {}, true, false, true},
        {"lost in a special mode without a message", {{kMode, 0xFF}, {kWager, 0xFF}}, 3, 0x01, 0xFF, {}, true, false, false},
        {"lost in a special mode with its message", {{kMode, 0x30}, {kWager, 0xFF}}, 3, 0x01, 0xFF, {0x30}, true, false, false},
        {"end request 6", {{kRequest, 6}, {kParty, 1}, {kMonsters, 1}}, 3, 0x01, 0x42, {0x36}, true, false, false},
        {"end requests wait while a chain runs", {{kChained, 0}, {kRequest, 8}, {kParty, 1}, {kMonsters, 1}}, 0, 0, 0x42, {}, false, false, false},
        {"end request 14 is none", {{kRequest, 14}, {kParty, 1}, {kMonsters, 1}}, 0, 0, 0x42, {}, false, false, false},
        {"end request 1 is none", {{kRequest, 1}, {kParty, 1}, {kMonsters, 1}}, 0, 0, 0x42, {}, false, false, false},
        {"end request 2", {{kRequest, 2}, {kParty, 1}, {kMonsters, 1}}, 3, 0x10, 0xFF, {}, true, false, true},
        {"end request 3 acts as 2", {{kRequest, 3}, {kParty, 1}, {kMonsters, 1}}, 3, 0x10, 0xFF, {}, true, false, true},
        {"end request 10 only writes back", {{kRequest, 10}, {kParty, 1}, {kMonsters, 1}}, 3, 0, 0x42, {}, false, false, false},
        {"the monsters' side still fights", {{kParty, 1}, {kMonsters, 2}}, 0, 0, 0x42, {}, false, false, false},
        // The results close the battle out themselves; a member of record 0 at the top level
        // beat monsters worth nothing, so they have nothing to announce.
        {"a victory gives the results", {{kParty, 1}, {kPartyCount, 1}, {0x02003010, 0, true}, {0x02001608, 99}},
         3, 0, 0x42, {}, true, true, false},
    };
    // The special end counts slot 1's monster for formation 439 whatever its status.
    constexpr uint32_t kBestiaryFormation = 0x02003ED4, kSlot1Monster = 0x02002003, kCounter7 = 0x02039800 + 2 * 7;
    for (const Case& c : cases) {
        // 0x42 is planted before the row's own bytes, so a row may overwrite it. A row that starts
        // from 0x42 and ends at 0xFF has dropped the wager.
        SetB(kWager, 0x42);
        SetW(kBestiaryFormation, 439);
        SetW(kSlot1Monster, 7);
        SetW(kCounter7, 0);
        Apply(c.state);
        const int answer = BtlSetCheckOutcome(0);
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(B(kEndFlags), c.endFlags) << c.what;
        EXPECT_EQ(B(kWager), c.wager) << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        // The results (display command 8) wait a frame for the menus to close and one for the
        // name list redraw before the close-out's 32.
        const int resultsFrames = c.results ? 2 : 0;
        EXPECT_EQ(battletest::DisplayScriptWatch::BattleFrames(), (c.closedOut ? 32 : 0) + resultsFrames) << c.what;
        EXPECT_EQ(ResultsRan(), c.results) << c.what;
        EXPECT_EQ(W(kCounter7), c.bestiary ? 1 : 0) << c.what << ": the special end counts the monsters";
        // kEndFlags is byte 8 of the block at 0x02003EB4 and kTimer is byte 8 of the event bytes
        // at 0x02001DC9. The write-back copies one block onto the other, so the two agree after
        // answer 3.
        if (answer == 3) { EXPECT_EQ(B(kTimer), c.endFlags) << c.what << ": the end flags reach the event byte"; }
        // googletest sets up once per test, not per row. Calling the pair by hand gives each row a
        // fresh battle, and the last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// The flags are sampled at the first emulated frame, so 0x01 there shows that they were written
// before the close-out ran its frames.
TEST_F(OutcomeCheck, TheLossIsMarkedBeforeTheBattleClosesOut) {
    BtlSetCheckOutcome(0);
    EXPECT_EQ(FirstFrameEndFlags(), 0x01);
}

// Character 11 leaves the battle by request 4 (or 5): it leaves the party, event flag 763
// is cleared and the formation's monsters are recorded.
TEST_F(OutcomeCheck, EndRequestFourTakesCharacterElevenOutOfTheParty) {
    for (const uint8_t code : {4, 5}) {
        Member(2, 11, 11);
        // Event flag n is bit n % 8 of byte n / 8: 763 is 95 * 8 + 3, which gives the mask 0x08.
        SetB(0x02001EDF, 0x08);
        // Monster 0x12 is 18 = 2 * 8 + 2, so its mark is bit 2 of byte 2, the 0x04 checked below.
        SetW(0x02002001, 0x0012);
        Apply({{kRequest, code}, {kParty, 1}, {kMonsters, 1}});
        EXPECT_EQ(BtlSetCheckOutcome(0), 3);
        EXPECT_EQ(B(kPartyBytes + 11), 0) << int{code};
        EXPECT_EQ(B(0x02001EDF), 0) << "event flag 763";
        EXPECT_EQ(B(0x02001D2C + 2), 0x04) << "monster 0x12 recorded";
        EXPECT_EQ(battletest::DisplayScriptWatch::BattleFrames(), 0);
        TearDown();
        SetUp();
    }
}

// Without character 11 the slot byte is 0xFF; the slot it would name holds another
// character's number, whose party byte stays.
TEST_F(OutcomeCheck, EndRequestFourWithoutCharacterElevenRemovesNobody) {
    for (uint32_t n = 0; n < 16; ++n) SetB(kPartyBytes + n, 0x41);
    SetB(0x02003ED9 + 0xFF, 3);
    SetB(0x02001EDF, 0x08);
    Apply({{kRequest, 4}, {kParty, 1}, {kMonsters, 1}});
    EXPECT_EQ(BtlSetCheckOutcome(0), 3);
    for (uint32_t n = 0; n < 16; ++n) EXPECT_EQ(B(kPartyBytes + n), 0x41) << n;
    EXPECT_EQ(B(0x02001EDF), 0) << "the rest of the ending still runs";
}

// Victories in the chain move it on one formation each, answer 4 with X on the entry, and
// the call with argument 1 readies the combatants for the next set-up.
TEST_F(OutcomeCheck, TheChainMovesOnAFormationPerVictoryAndEndsWithTheResults) {
    Member(0, 1, 1);                  // stays
    Member(2, 2, 2);                  // present, but not marked to stay
    Member(4, 3, 3);                  // out of action
    // The slot at offset 2 loses its stay mark and the one at offset 4 gets the status 0x80.
    // Either is enough for its slot to be emptied before the next formation.
    SetB(0x02003205 + 2, 0x00);
    SetB(0x02003EE4 + 4, 0x80);
    // Filled with ones to show which statuses a kept member loses: 0xFFFF comes back as 0xEEFE, so
    // bits 0, 8 and 12 are cleared.
    SetW(0x02003EF8 + 0, 0xFFFF);
    SetW(0x02003EF8 + 2, 0xFFFF);
    SetW(0x02003EE4 + 10, 0x1234);
    // One bit per party slot: 0xFF & ~0x0E = 0xF1 drops slots 1 to 3 and leaves bit 0, the kept
    // member's.
    for (uint32_t a : {0x02003F2C, 0x02003F2E, 0x02003F2F}) SetB(a, 0xFF);
    Apply({{kChained, 0}, {kParty, 1}, {kFormation, 0x01D7, true}});

    struct Step {
        uint16_t next;
        uint8_t display;
    };
    // Each step starts from the formation the last one left: 0x01D7, 0x0200, 0x0201. The third
    // shows 0x8F instead of 0x90, and nothing follows 0x0202.
    const Step steps[] = {{0x0200, 0x90}, {0x0201, 0x90}, {0x0202, 0x8F}};
    for (uint32_t e = 0; e < 3; ++e) {
        for (uint16_t& m : BCmdPushedTargetMasks) m = 0xFFFF;
        EmuSetX(0x1234);
        BCmdSetMode(2);
        ASSERT_EQ(BtlSetCheckOutcome(0), 4) << e;
        EXPECT_EQ(W(kFormation), steps[e].next);
        EXPECT_EQ(B(kStage), steps[e].display);
        EXPECT_EQ(EmuGetX(), 2 * e) << "the entry's offset, for the call that follows";
        // This call takes X as the first one left it, so nothing that changes X may come between
        // them. X = 2 * e then clears the mask of slot e at the end of the turn.
        EXPECT_EQ(BtlSetCheckOutcome(1), 2) << e;
        EXPECT_EQ(BCmdManagerGet()->mode, 0) << "the touch interface told this formation's battle ended";
        EXPECT_EQ(BCmdPushedTargetMasks[e], 0) << "X came through to the end of the turn";
        EXPECT_EQ(battletest::DisplayScriptWatch::EndSequences(), static_cast<int>(e + 1));
    }
    EXPECT_EQ(B(0x02003ED8), 1) << "kept";
    EXPECT_EQ(W(0x02003EF8), 0xEEFE);
    EXPECT_EQ(B(0x02003ED8 + 2), 0xFF);
    EXPECT_EQ(B(0x02003ED8 + 4), 0xFF);
    EXPECT_EQ(W(0x02003EF8 + 2), 0) << "an emptied slot's statuses cleared";
    EXPECT_EQ(B(0x02003EE4 + 4), 0);
    EXPECT_EQ(W(0x02003EE4 + 10), 0) << "a monster's statuses cleared";
    for (uint32_t a : {0x02003F2C, 0x02003F2E, 0x02003F2F}) EXPECT_EQ(B(a), 0xF1) << std::hex << a << ": slots 1 to 3 emptied";

    // kParty is still 1 and the monsters are gone, so with the chain used up the same state counts
    // as an ordinary victory.
    EXPECT_EQ(BtlSetCheckOutcome(0), 3) << "no entry for 0x0202";
    EXPECT_TRUE(ResultsRan());
}

// The party is as gone here as in the loss row of the table, so this request is decided before the
// loss. Unlike the chain, one call does the whole turn: it answers 2 at once, without a 4 and a
// second call with argument 1.
TEST_F(OutcomeCheck, EndRequestTwelveSetsTheBattleUpAgain) {
    for (uint16_t& m : BCmdPushedTargetMasks) m = 0xFFFF;
    Apply({{kRequest, 12}});
    EXPECT_EQ(BtlSetCheckOutcome(0), 2);
    EXPECT_EQ(battletest::DisplayScriptWatch::EndSequences(), 1);
    EXPECT_EQ(battletest::DisplayScriptWatch::BattleFrames(), 32);
    for (uint16_t m : BCmdPushedTargetMasks) EXPECT_EQ(m, 0xFFFF) << "X = 12 names no party slot";
}

// ---- the character checks -----------------------------------------------------------------

class CharacterChecks : public OutcomeCheck {
protected:
    void SetUp() override {
        OutcomeCheck::SetUp();
        // A victory with two members able to act, the state in which both checks are reached.
        // 0x0200201F has to be 0 or character 3 stays. The last two bytes are results, cleared so
        // that marks seen later come from the check.
        Apply({{kParty, 0x03}, {kPartyCount, 2}, {0x0200201F, 0}, {0x02002F4E, 0}, {0x02002F49, 0}});
    }
    // The index is one byte, so the difference is cut back to 8 bits: going from 255 to 0 counts
    // as one draw.
    static uint8_t Draws(uint8_t before) { return static_cast<uint8_t>(B(kRandomIndex) - before); }
};

// The limit lies between 159 and 160. With one member able the draw is still spent but the check
// does not fire, unless kCheckFlags has 0x02. Without the arming no draw is made.
TEST_F(CharacterChecks, CharacterElevenDrawsOnlyWhenArmedAndSpendsTheArming) {
    struct ElevenCase {
        const char* what;
        uint8_t armed, draw, count, checkFlags;
        bool fires;
        uint8_t draws;
    } const cases[] = {
        {"not armed", 0x00, 0, 2, 0, false, 0},
        {"armed, drawn 159", 0x01, 159, 2, 0, true, 1},
        {"armed, drawn 160", 0x01, 160, 2, 0, false, 1},
        {"one member able", 0x01, 0, 1, 0, false, 1},
        {"one member able, flag set", 0x01, 0, 1, 0x02, true, 1},
    };
    for (const ElevenCase& c : cases) {
        Member(2, 11, 11);
        // Bit 4 rides along as a bystander: kArmed has to end as 0x10, so bit 0 alone is cleared,
        // whether or not the check fires.
        Apply({{kArmed, static_cast<uint16_t>(c.armed | 0x10)}, {kPartyCount, c.count}, {kCheckFlags, c.checkFlags}});
        NextDraws(c.draw);
        const uint8_t before = B(kRandomIndex);
        EXPECT_EQ(BtlSetCheckOutcome(0), c.fires ? 1 : 3) << c.what;
        EXPECT_EQ(Draws(before), c.draws) << c.what;
        EXPECT_EQ(B(kArmed), 0x10) << c.what;
        EXPECT_EQ(ResultsRan(), !c.fires) << c.what;
        if (c.fires) {
            EXPECT_EQ(GlobalActions(), std::vector<uint16_t>{0x1B23}) << c.what;
            EXPECT_EQ(B(0x02002F4E), 0x02) << c.what;
            EXPECT_EQ(B(0x02003A40), 0x02) << c.what;
            EXPECT_EQ(B(0x02003A46), 0x04) << c.what;
        }
        TearDown();
        SetUp();
    }
}

// Rows that cannot fire still make exactly one draw, so it comes before the other conditions. A
// draw of 15 passes and 16 does not. Character 3 has record number 5 here, hence the party byte
// and record checked are number 5's.
TEST_F(CharacterChecks, CharacterThreeDrawsAsSoonAsFoundAndLeavesThePartyWhenEverythingAllows) {
    struct ThreeCase {
        const char* what;
        std::initializer_list<Poke> state;
        bool fires;
    } const cases[] = {
        {"every condition", {}, true},
        {"drawn 16", {{0, 0}}, false},
        {"an arrangement", {{0x0200201F, 1}}, false},
        {"one member able", {{kPartyCount, 1}}, false},
        {"out of action", {{0x02003EE4 + 4, 0x02}}, false},
        {"kept by the battle", {{kCheckFlags, 0x08}}, false},
        {"event flag 755 clear", {{0x02001EDE, 0x00}}, false},
    };
    for (const ThreeCase& c : cases) {
        Member(4, 3, 5);
        // Event flag 755 is 94 * 8 + 3, bit 3 of the byte before flag 763's. It is set ahead of
        // the row's own bytes so that a row can clear it again.
        SetB(0x02001EDE, 0x08);
        NextDraws(15);
        bool highDraw = false;
        // Address 0 is a mark and not a place to write: it asks for a draw of 16 instead of 15,
        // and the loop below skips it.
        for (const Poke& p : c.state) highDraw |= p.address == 0;
        if (highDraw) NextDraws(16);
        for (const Poke& p : c.state)
            if (p.address != 0) Apply({p});
        const uint8_t before = B(kRandomIndex);
        EXPECT_EQ(BtlSetCheckOutcome(0), c.fires ? 1 : 3) << c.what;
        EXPECT_EQ(Draws(before), 1) << c.what;
        if (c.fires) {
            EXPECT_EQ(GlobalActions(), std::vector<uint16_t>{0x0B23});
            EXPECT_EQ(B(0x02001EDE), 0) << "event flag 755 spent";
            EXPECT_EQ(B(kPartyBytes + 5), 0);
            EXPECT_EQ(B(0x02001600 + 37 * 5 + 30), 0xFF) << "no phantom beast";
            EXPECT_EQ(B(0x02003AA0 + 4), 0x00) << "no longer present";
            EXPECT_EQ(B(0x02002F49) & 0x02, 0x02);
        } else {
            EXPECT_EQ(B(kPartyBytes + 5), 0x41) << c.what;
            EXPECT_TRUE(ResultsRan()) << c.what;
        }
        TearDown();
        SetUp();
    }
}

// Character 11 looks first and spends its arming; character 3 then fires in the same call,
// and the next call finds neither able to leave.
TEST_F(CharacterChecks, AfterCharacterThreeFiresCharacterElevenCannot) {
    Member(2, 11, 11);
    Member(4, 3, 5);
    SetB(0x02001EDE, 0x08);
    SetB(kArmed, 0x01);
    uint32_t at = 0;
    for (uint32_t i = 0; i < 256; ++i)
        if (RandomTable[i] >= 160 && RandomTable[(i + 1) & 0xFF] < 16) at = i;
    // The first draw has to fail character 11 (160 or more) and the second has to pass character 3
    // (below 16). The index starts one below the first; for at = 0 that wraps to 255.
    SetB(kRandomIndex, at - 1);
    EXPECT_EQ(BtlSetCheckOutcome(0), 1);
    EXPECT_EQ(GlobalActions(), std::vector<uint16_t>{0x0B23}) << "character 3's, not 11's";
    EXPECT_EQ(B(kRandomIndex), static_cast<uint8_t>(at + 1)) << "two draws";

    // 0xFF at the head empties the global queue, so the action queued by the first call is no
    // longer waiting. Character 11's arming is spent and character 3 is no longer present, which
    // leaves the plain victory.
    SetB(0x0200340A, 0xFF);
    EXPECT_EQ(BtlSetCheckOutcome(0), 3);
    EXPECT_TRUE(ResultsRan());
}

// ---- small routines -------------------------------------------------------------------------

TEST_F(OutcomeCheck, TheFormationsMonstersBelow256AreRecorded) {
    // The monster words are two bytes apart. 5 sets bit 5 of byte 0, which is 0x20; 0x00FF is 255
    // = 31 * 8 + 7 and sets bit 7 of byte 31, which is 0x80. 0x0105 and 0xFFFF are 256 or more and
    // leave no mark.
    SetW(0x02002001 + 0, 0x0005);
    SetW(0x02002001 + 2, 0x0105);
    SetW(0x02002001 + 4, 0xFFFF);
    SetW(0x02002001 + 10, 0x00FF);
    BtlSetRecordFormationMonsters();
    for (uint32_t i = 0; i < 32; ++i)
        EXPECT_EQ(B(0x02001D2C + i), i == 0 ? 0x20 : i == 31 ? 0x80 : 0) << i;
}

TEST_F(OutcomeCheck, ClearingACombatantsStatusTouchesOnlyItsFourBytes) {
    for (uint32_t i = 0; i < 20; ++i) {
        SetB(0x02003EE4 + i, 0x5A);
        SetB(0x02003EF8 + i, 0x5A);
    }
    // X is the combatant's byte offset, so 10 names bytes 10 and 11 in both tables, while the
    // neighbours keep the filler 0x5A.
    EmuSetX(10);
    BtlSetClearStatus();
    for (uint32_t i = 0; i < 20; ++i) {
        const bool mine = i == 10 || i == 11;
        EXPECT_EQ(B(0x02003EE4 + i), mine ? 0 : 0x5A) << i;
        EXPECT_EQ(B(0x02003EF8 + i), mine ? 0 : 0x5A) << i;
    }
    EXPECT_EQ(EmuGetX(), 10);
}

}  // namespace

}  // namespace outcome_check_test
