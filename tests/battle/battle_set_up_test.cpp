// The whole set-up of a formation: the work area cleared and filled, the constant table,
// the event bytes, the random seed and the combatants' bytes, the configuration, the start
// message, the ready members and the start of the display.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "battle_fixture.h"
#include "display_script_watch.h"
#include "common/pending_call.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_setup.h"
#include "machine/cpu_state.h"
#include "monster_data_support.h"
#include "native/random_table.h"
#include "render/battle_drawers.h"
#include "set_up_support.h"
#include "support/battle_display_state.h"

namespace battle_set_up_test {

namespace {

using battletest::PartyByte;
using battletest::PlantCharacter;

// Runs the complete battle set-up against planted work RAM and reads back what it left there. The
// fixture plants one formation and two party members, a test changes the few bytes it is about,
// and Run() calls the set-up with wide index registers. How the display started can't be read from
// RAM afterwards, so two hooks, one per frame and one per played script, append snapshots to a
// shared global list. The order matters: the formation number has to be in RAM before its
// arrangement is planted, and test-specific bytes have to be written after the fixture has filled
// the area with 0xFF.
constexpr uint32_t kFormationNumber = 0x020011E0;
constexpr uint32_t kChainMode = 0x02003EE0, kStageValue = 0x02003EE1, kMarked = 0x02003EE2;
constexpr uint32_t kSettings = 0x02001D4D, kConfig = 0x02001D4E;
constexpr uint32_t kFrameByte = 0x0200021E;
constexpr uint32_t kRandomIndex = 0x020000BE;
constexpr uint32_t kDisplayScript = 0x02002D6E;
constexpr uint32_t kReadySlots = 0x02003F2C;
constexpr uint32_t kGlobalHead = 0x0200340A, kActionLinks = 0x02003184, kActionWords = 0x02003420;

// How the display started, with the stage display bytes and the turn runner's ring
// position at that moment: display command 0 enters the battle screen (screen mode 6) and
// runs a frame; display command 4 plays the stage script.
struct DisplayStart {
    // Stays -1 until a hook fills it in, so an empty record can't pass for display command 0.
    int command = -1;
    uint8_t script[5] = {};
    uint8_t ringB = 0;
};
// The hooks are plain functions without access to the fixture, so what they see is kept in globals
// that SetUp resets for the next test.
std::vector<DisplayStart> g_starts;
// Latches at the first frame in screen mode 6. Without it, later frames in that mode would add
// more starts and the checks for exactly one start would fail.
bool g_inBattleScreen = false;

void SeeDisplayStart(int command) {
    DisplayStart d;
    d.command = command;
    for (uint32_t i = 0; i < 5; ++i) d.script[i] = EmuMapRead8(kDisplayScript + i);
    // Taken at the moment of the start, because the final value alone could not show whether ready
    // members were queued before or after it.
    d.ringB = EmuMapRead8(0x02003A67);
    g_starts.push_back(d);
}
void SeeFrame() {
    if (g_inBattleScreen || EmuScreenMode != 6) return;
    g_inBattleScreen = true;
    SeeDisplayStart(0);
}
void SeePlay() { SeeDisplayStart(4); }

// The actions of the global queue as (command, argument).
std::vector<std::pair<uint8_t, uint8_t>> GlobalActions() {
    std::vector<std::pair<uint8_t, uint8_t>> out;
    // Head and links are entry indexes; bit 7 set means there is no entry, so a head of 0xFF gives
    // an empty list.
    uint8_t e = EmuMapRead8(kGlobalHead);
    // Valid indexes run from 0 to 127, so a chain longer than 128 steps must be a loop; the limit
    // keeps a damaged queue from hanging the test.
    for (int steps = 0; (e & 0x80) == 0 && steps < 128; ++steps) {
        // Entries are two bytes apart: entry 3 has its command at offset 6 and its argument at
        // offset 7.
        out.push_back({EmuMapRead8(kActionWords + 2u * e), EmuMapRead8(kActionWords + 2u * e + 1)});
        const uint8_t next = EmuMapRead8(kActionLinks + e);
        // An entry linked to itself also ends the chain. It was added before this check, so it is
        // counted once.
        if (next == e) break;
        e = next;
    }
    return out;
}

// Gives the tests a formation with one permitted arrangement and a party of two, and puts the
// battle drawers back afterwards. The display hooks are started last, once the state they look at
// has been reset.
class SetUpBattle : public battletest::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        g_starts.clear();
        // Covers 0x02003ED4 to 0x02003EE3, which includes the party slots and the chain, stage and
        // marked bytes. A test that needs another value there must write it after SetUp.
        for (uint32_t i = 0; i < 16; ++i) SetB(0x02003ED4 + i, 0xFF);  // the one-time preparation
        SetW(kFormationNumber, 100);
        Allow(0);
        SetB(0x02003F4B, 0xFF);
        SetB(battletest::kActiveParty, 1);
        PlantCharacter(0, 1, PartyByte(1, 0));
        PlantCharacter(1, 2, PartyByte(1, 1, true));
        drawersWereOn_ = GfxIsBattleDrawActive() != 0;
        // Any mode other than 6 would do: a 6 seen by SeeFrame must then come from the set-up
        // itself.
        EmuScreenMode = 0;
        g_inBattleScreen = false;
        battletest::DisplayScriptWatch::Start(SeePlay);
        battletest::DisplayScriptWatch::OnEachFrame(SeeFrame);
    }
    void TearDown() override {
        // Entering the battle screen may switch the drawers on; they are switched off only if they
        // were off before the test.
        if (!drawersWereOn_) GfxSetBattleDrawers(0);
        BattleTest::TearDown();
    }
    // The formation allows only this arrangement; `flags3` is its last flags byte.
    void Allow(uint8_t code, uint8_t flags3 = 0) {
        // A set bit in the high nibble forbids an arrangement, and the XOR leaves just one clear:
        // code 2 gives 0x40 ^ 0xF0 = 0xB0. The record is picked by the formation number now in
        // RAM, so a test that changes the number must call this again.
        data_.Formation(W(kFormationNumber), (0x10 << code) ^ 0xF0, flags3 << 8);
    }
    void Run() {
        // Both registers start with a nonzero high byte, so a zero there afterwards shows that the
        // set-up narrowed them.
        EmuSetX(0x1234);
        EmuSetY(0x5678);
        BtlSetSetUpBattle();
    }
    battletest::MonsterData data_;

private:
    BattleDisplayStateKeeper displayState_;  // the display start enters the battle screen
    bool drawersWereOn_ = false;
};

TEST_F(SetUpBattle, PreparesTheWorkAreaAndStartsTheDisplay) {
    // Two bytes that must change and two that must not: 0x02003420 lies directly after the filled
    // byte 0x0200341F, so a fill running one byte too far is caught.
    SetB(0x02003ED3, 0x55);
    SetB(0x0200341F, 0x00);
    SetB(0x02001FFF, 0x66);
    SetB(0x02003420, 0x66);
    // With every source bit set, the copy shows which bits are cleared: bit 7 of byte 7 (0x7F),
    // and bits 0, 4 and 7 of byte 8 (0x6E).
    for (uint32_t i = 0; i < 20; ++i) SetB(0x02001DC9 + i, 0xFF);
    SetB(kFrameByte, 10);
    // Names the combatant at offset 6, whose control byte is then expected as 0xBE instead of
    // 0xBC, that is, with bit 1 added.
    SetB(kMarked, 6);
    const uint32_t stack = EmuStackPointer;
    EmuFlags = 1;
    Run();

    EXPECT_EQ(B(0x02003ED3), 0) << "cleared";
    EXPECT_EQ(B(0x0200341F), 0xFF) << "filled";
    EXPECT_EQ(B(0x02001FFF), 0x66);
    EXPECT_EQ(B(0x02003420), 0x66);
    const uint16_t table[14] = {1, 2, 4, 8, 0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x208E, 0x21F2, 0x2356, 0x24BA};
    for (uint32_t i = 0; i < 14; ++i) EXPECT_EQ(W(0x02003018 + 2 * i), table[i]) << i;
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_EQ(B(0x02003EB4 + i), i == 7 ? 0x7F : i == 8 ? 0x6E : 0xFF) << "event byte copy " << i;

    // Seeded with 4 x 10, then one draw per combatant, monster 5 first.
    for (uint32_t x = 0; x <= 18; x += 2) EXPECT_EQ(B(0x02003AF0 + x), RandomTable[40 + 1 + (18 - x) / 2]) << x;
    // The control bytes of the two present members are carried out by the state update.
    for (uint32_t x = 4; x <= 18; x += 2) EXPECT_EQ(B(0x02003204 + x), x == 6 ? 0xBE : 0xBC) << x;
    EXPECT_EQ(B(0x020011AF), 20);

    EXPECT_EQ(W(0x02003ED8), 0x0001) << "party slot 0: character 1, record 0";
    EXPECT_EQ(W(0x02003EDA), 0x0102);
    EXPECT_EQ(B(0x02003AA1 + 2) & 0x20, 0x20) << "row bit";
    for (uint32_t x = 0; x <= 2; x += 2) {
        EXPECT_EQ(W(0x02002E78 + x), W(0x02003BF4 + x)) << "the display copy of the member's HP " << x;
        EXPECT_EQ(W(0x02002E80 + x), W(0x02003C1C + x)) << "and of its maximum HP " << x;
    }

    ASSERT_EQ(g_starts.size(), 1u);
    EXPECT_EQ(g_starts[0].command, 0);
    for (uint8_t b : g_starts[0].script) EXPECT_EQ(b, 0xFF) << "no stage display command";
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuFlags & 1, 1u) << "flags restored";
    EXPECT_EQ(EmuGetX() >> 8, 0) << "index registers 8 bits wide";
    EXPECT_EQ(EmuGetY() >> 8, 0);
}

TEST_F(SetUpBattle, AStageDisplayValueRunsTheStageScriptInstead) {
    // Overwrites the 0xFF from SetUp, with which the display starts by command 0.
    SetB(kStageValue, 0x05);
    Run();
    ASSERT_EQ(g_starts.size(), 1u);
    EXPECT_EQ(g_starts[0].command, 4);
    // The monster change leaves its appearing sequence (the formation's low four bits) in
    // operand 1 and no leaving monsters in operand 2.
    const uint8_t expected[5] = {0x12, static_cast<uint8_t>(B(0x02002F48) & 0x0F), 0x00, B(0x02003A75), 0xFF};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(g_starts[0].script[i], expected[i]) << i;
    // Offsets 0 and 2 are the two planted members, which do have gauges, so they are left out.
    for (uint32_t x = 0; x <= 18; x += 2)
        if (x != 0 && x != 2) { EXPECT_EQ(B(0x02003219 + x), 0xFF) << "no start gauges, " << x; }
}

TEST_F(SetUpBattle, Formation471StartsAChainedBattle) {
    struct Case {
        uint16_t formation;
        uint8_t before, after;
    };
    // Only 471 changes the byte. The other two cases begin with different values and keep them, so
    // the set-up neither sets nor clears it for them.
    for (const Case& c : {Case{471, 0xFF, 0}, Case{470, 0xFF, 0xFF}, Case{100, 0, 0}}) {
        SetW(kFormationNumber, c.formation);
        Allow(0);
        SetB(kChainMode, c.before);
        Run();
        EXPECT_EQ(B(kChainMode), c.after) << c.formation;
    }
}

TEST_F(SetUpBattle, TheConfigurationSetsMenuModeWaitModeAndMonsterSpeed) {
    struct Case {
        uint8_t settings, config;
        uint8_t menuMode, wait, scale, messages;
    };
    // The cases fit a scale of 255 - 24 x (settings & 7): 7 gives 87, 0 gives 255, 3 gives 183.
    // Settings bit 3 goes with wait mode, settings bit 7 with menu mode 0xFF, and config bit 7
    // with a message byte of 0.
    for (const Case& c : {Case{0x0F, 0x00, 0x00, 1, 87, 0xFF}, Case{0x00, 0x80, 0x00, 0, 255, 0x00},
                          Case{0x83, 0x7F, 0xFF, 0, 183, 0xFF}}) {
        SetB(kSettings, c.settings);
        SetB(kConfig, c.config);
        // 7 and 3 are not among the expected results, so the checks prove that the set-up wrote
        // both bytes.
        SetB(0x02003A8F, 7);
        SetB(0x02002F41, 3);
        Run();
        EXPECT_EQ(B(0x02002F2E), c.menuMode) << int(c.settings);
        EXPECT_EQ(B(0x02003A8F), c.wait) << int(c.settings);
        EXPECT_EQ(B(0x02003A90), c.scale) << int(c.settings);
        EXPECT_EQ(B(0x02002021), c.messages) << int(c.config);
        EXPECT_EQ(B(0x02002F41), 0);
    }
}

TEST_F(SetUpBattle, TheStartMessageFollowsTheArrangementAndTheFirstStrike) {
    bool struck[4] = {}, missed[4] = {};
    for (uint8_t code = 0; code < 4; ++code) {
        // The frame byte seeds the random numbers, so sweeping it gives both outcomes of the
        // first-strike roll without forcing one.
        for (uint8_t frame = 0; frame <= 60; ++frame) {
            Allow(code);
            SetB(kFrameByte, frame);
            Run();
            ASSERT_EQ(B(0x0200201F), code);
            const bool firstStrike = (B(0x020000B0) & 0x40) != 0;
            (firstStrike ? struck : missed)[code] = true;
            // Indexed by arrangement code, with 0 for no message. A first strike takes precedence:
            // code 3 announces 34 when it strikes and 36 otherwise.
            const uint8_t byCode[4] = {0, 35, 37, 36};
            const uint8_t message = firstStrike ? 34 : byCode[code];
            // The start gauges are rolled after the arrangement and the first strike.
            if (firstStrike || code == 3) {
                EXPECT_EQ(B(0x02003219), 0xFF) << int(code) << " " << int(frame);
            } else if (code != 0) {
                // Reached only for codes 1 and 2, where the gauge is one more than a multiple of
                // 8.
                EXPECT_EQ(B(0x02003219) % 8, 1) << int(code) << " " << int(frame);
            }
            const auto actions = GlobalActions();
            if (message == 0) {
                EXPECT_TRUE(actions.empty()) << int(code) << " " << int(frame);
            } else {
                ASSERT_EQ(actions.size(), 1u) << int(code) << " " << int(frame);
                EXPECT_EQ(actions[0], (std::pair<uint8_t, uint8_t>{0x25, message})) << int(code) << " " << int(frame);
            }
        }
    }
    EXPECT_TRUE(struck[0] && missed[0] && struck[3] && missed[3]) << "both outcomes of the roll were seen";
    EXPECT_FALSE(struck[1] || struck[2]) << "no roll from behind or surrounded";
}

TEST_F(SetUpBattle, AFormationWithoutStartEventsQueuesNoMessage) {
    for (uint8_t code = 0; code < 4; ++code) {
        for (uint8_t frame = 0; frame <= 60; frame += 3) {
            // Bit 2 of the last flags byte suppresses the first strike as well as the message,
            // even for codes 1 to 3, which otherwise queue one.
            Allow(code, 0x04);
            SetB(kFrameByte, frame);
            Run();
            EXPECT_TRUE(GlobalActions().empty()) << int(code) << " " << int(frame);
            EXPECT_EQ(B(0x020000B0) & 0x40, 0);
        }
    }
}

TEST_F(SetUpBattle, ReadyMembersEnterWithAQueuedActionBeforeTheDisplayStarts) {
    // Bit 1 stands for member 1, whose bytes lie at offset 2.
    SetB(kReadySlots, 0x02);
    Run();
    // 0x29 is the present bit 0x01 together with the ready bits 0x28; member 0 must have neither
    // of the latter.
    EXPECT_EQ(B(0x02003AA0 + 2) & 0x29, 0x29) << "present, with the ready bits";
    EXPECT_EQ(B(0x02003AA0 + 0) & 0x28, 0);
    EXPECT_EQ(B(0x02003219 + 2), 0) << "over the rolled gauge";
    EXPECT_NE(B(0x02003219 + 0), 0);
    EXPECT_EQ(B(0x02003820), 2) << "in the turn runner's ring";
    ASSERT_EQ(g_starts.size(), 1u);
    EXPECT_EQ(g_starts[0].ringB, 1) << "before the display starts";
    const uint8_t head = B(0x020032CC + 2);
    // Bit 7 would mean an empty queue, and the head could not be used as an index below.
    ASSERT_EQ(head & 0x80, 0);
    EXPECT_EQ(B(kActionWords + 2u * head), 0x16);
    EXPECT_EQ(W(0x020000B8), 0) << "the target mask was cleared";
}

}  // namespace

}  // namespace battle_set_up_test
