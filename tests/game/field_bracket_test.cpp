// The game-mode bracket: the zero page kept aside, blanking, and the world-map and
// battle hand-offs.
#include <utility>

#include "field_test_support.h"
#include "store/pacing.h"
#include "machine/cpu_ops.h"
#include "native/field_display.h"
#include "render/battle_effect_state.h"
#include "sound/sound_bridge.h"
#include "support/battle_set_ups.h"
#include "store/menu_game_data.h"
#include "support/main_menu_answer.h"

namespace field_bracket_test {

namespace {

using namespace fieldtest;

class BracketTest : public FieldTest {};

TEST_F(BracketTest, ZeroPageIsSavedAndRestoredByteForByteWithXAt0x100) {
    for (uint32_t i = 0; i < 256; ++i) W8(0x02000000 + i, i ^ 0xA5);
    W8(0x02000100, 0x77);  // just past the zero page
    FldSaveZeroPage();
    EXPECT_EQ(EmuGetX(), 0x0100);
    EXPECT_EQ(Read(0x02001200, 256), Read(0x02000000, 256));
    EXPECT_EQ(R8(0x02001300), 0) << "the copy ends with the zero page";

    for (uint32_t i = 0; i < 256; ++i) W8(0x02000000 + i, 0);
    EmuSetX(0);
    FldRestoreZeroPage();
    EXPECT_EQ(EmuGetX(), 0x0100);
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(R8(0x02000000 + i), i ^ 0xA5) << i;
    EXPECT_EQ(R8(0x02000100), 0x77);
}

uint8_t g_inidispAtFrame, g_dmaAtFrame, g_interruptsAtFrame;
TEST_F(BracketTest, BlankingStoresThenOneFrameThenInterruptsOff) {
    W8(0x0300720B, 0xFF);
    W8(0x0300720C, 0xFF);
    W8(0x03007100, 0x0F);
    W8(0x03007200, 0xA1);
    EmuSetA(0x1234);
    g_onFrame = [] {
        g_inidispAtFrame = R8(0x03007100);
        g_dmaAtFrame = R8(0x0300720B) | R8(0x0300720C);
        g_interruptsAtFrame = R8(0x03007200);
    };
    EmuJoypadAutoRead = 1;
    FldBlankScreenAndStopInterrupts();
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_inidispAtFrame, 0x80);
    EXPECT_EQ(g_dmaAtFrame, 0);
    EXPECT_EQ(g_interruptsAtFrame, 0xA1) << "interrupts stop after the blank frame";
    EXPECT_EQ(R8(0x03007200), 0);
    EXPECT_EQ(EmuJoypadAutoRead, 0);
    EXPECT_EQ(EmuGetA(), 0);
}

// ---- the world map ---------------------------------------------------------------------------------

// The world map runs for real: a frame hook makes its ground view hand back what a walk
// off the map would (destination, place, vehicle state and the event to resume) and leave,
// or ask for the menu that answers the restart.
struct WorldMapExit {
    uint16_t map = 0, position = 0;
    uint8_t vehicle = 0, scriptLow = 0, scriptHigh = 0, scriptBank = 0;
    bool restart = false;
};
WorldMapExit g_exit;
Bytes g_leaderAtEntry;  // what the field left for the world map's leader sprite

// The main menu's answer to the ground view's request: a restart (result word 255).
void AnswerARestart() { MenuGameData::Get()->SetResultWord(0, 0xFF); }

void TakeTheHandOver();
void LeaveTheWorldMapAfterItsOpening() {
    if (g_leaderAtEntry.empty()) {
        // The world map's first end of frame (a world-map screen mode) finds the hand-over.
        const uint8_t m = EmuScreenMode;
        if (m == 2 || m == 3 || m == 4 || m == 5 || m == 8) TakeTheHandOver();
        return;  // still in the field, or the world map's first frame
    }
    if (g_exit.restart) {
        W8(0x020000E8, R8(0x020000E8) | 0x01);  // the menu request of the ground view
        SaveQuickSaved = 1;
        return;
    }
    W16(0x020000F4, g_exit.map);
    W16(0x0200001C, g_exit.position);
    W8(0x020000F1, g_exit.vehicle);
    W8(0x020000E7, R8(0x020000E7) & ~0x40);  // the script pointer stands as it is
    W8(0x020000EA, g_exit.scriptLow);
    W8(0x020000EB, g_exit.scriptHigh);
    W8(0x020000EC, g_exit.scriptBank);
    W8(0x02000019, 0xFF);  // leave for the exit map
}

// The world map's entry closes the navigation map first: the field's hand-over is in
// place then, before a view replaces the leader's sprite bytes with its own.
void TakeTheHandOver() {
    if (!g_leaderAtEntry.empty()) return;
    g_leaderAtEntry = Read(0x020011FB, 2);
    g_exit.scriptLow = R8(0x020011FD);  // the event to resume comes back as it went
    g_exit.scriptHigh = R8(0x020011FE);
    g_exit.scriptBank = R8(0x020011FF);
}

// Hands back the field's own planted values as the world map's exit.
void ExitAsPlanted(bool restart = false) {
    g_exit = {R16(0x02001F64), static_cast<uint16_t>(R8(0x02001F66) | R8(0x02001F67) << 8), R8(0x020011FA),
              0, 0, 0, restart};
    g_leaderAtEntry.clear();
    g_onFrame = LeaveTheWorldMapAfterItsOpening;
}

class WorldMapTest : public BracketTest {
protected:
    bool restart_ = false;
    void Enter(uint16_t eventOffset, uint8_t eventBank, uint16_t resumeOffset, uint8_t resumeBank) {
        SetEvent(eventOffset, eventBank);
        W16(0x020011FD, resumeOffset);
        W8(0x020011FF, resumeBank);
        PlaceLeader(82, 4, 4);  // character 2
        W8(Obj(82, 18), 0x2C);
        W8(Obj(82, 25), 0x0B);  // graphic bits 0x0A, stored on the way out
        // Party byte and map word of character 2 differ from their stored copies: the
        // stores before the world map and the loads after it make both sides equal.
        W8(Obj(82, 0), 0x41);
        W8(0x02001852, 0x18);
        W16(Obj(82, 38), 0x1234);
        W16(0x02001F85, 0x5678);
        AppSetFrameRate(kAppFrameRate30, 1);
        W16(0x02001F64, 0x38E3);
        W8(0x02001F66, 40);
        W8(0x02001F67, 41);
        W8(0x02001D4E, 0x1D);
        W16(0x020000E8, 0x0009);
        W8(0x020011FA, 0x10);  // the ground view: the field's side is tested, not the flight
        W8(0x02000205, 9);
        ExitAsPlanted(restart_);
        stack_ = EmuStackPointer;
        result_ = FldEnterWorldMap();
    }
    uint32_t stack_ = 0;
    int result_ = 0;
};

TEST_F(WorldMapTest, ReturnPreparesTheFieldEntry) {
    Enter(0x1111, 0xFB, 0x2222, 0xFC);  // an event runs
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(EmuStackPointer, stack_) << "the pushed registers come back";
    EXPECT_EQ(R8(0x02000205), 0);
    EXPECT_EQ(R16(0x02001FA6), 82);
    EXPECT_EQ(R8(0x02000565), 0x05);
    EXPECT_EQ(R16(0x0200001E), 0x38E3);
    EXPECT_EQ(R16(0x02001F64), 0x00E3);
    EXPECT_EQ(R8(0x02000743), 3);
    EXPECT_EQ(R8(0x02000745), 0x08);
    EXPECT_EQ(R8(0x02001FC0), 15);
    EXPECT_EQ(R8(0x02001FC1), 8);
    EXPECT_EQ(R8(0x020011FA), 0);
    // The running event resumes where it left off.
    EXPECT_EQ(R16(0x020000E5), 0x2222);
    EXPECT_EQ(R8(0x020000E7), 0xFC);
    EXPECT_EQ(R16(0x020000E8), 0x0009);
    EXPECT_EQ(R8(0x03007100), 0x8F);
    // Party bytes stored and loaded back: the object takes the stored bits 3-4.
    EXPECT_EQ(R8(0x02001852), 0x59);
    EXPECT_EQ(R8(Obj(82, 0)), 0x59);
    // Positions stored before the load of the map words: the object keeps its own word.
    EXPECT_EQ(R16(0x02001F85), 0x1234);
    EXPECT_EQ(R16(Obj(82, 38)), 0x1234);
    EXPECT_EQ(R8(0x02001FD7), 4);
    EXPECT_EQ(R8(0x02001FD8), 4);
    // The world scene was left: back to 60 frames a second.
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
}

TEST_F(WorldMapTest, WithNoEventRunningTheResumePointerIsCleared) {
    Enter(0x0000, 0xFA, 0x2222, 0xFC);
    EXPECT_EQ(R16(0x020011FD), 0);
    EXPECT_EQ(R8(0x020011FF), 0);
    EXPECT_EQ(R16(0x020000E5), 0);
    EXPECT_EQ(R8(0x020000E7), 0) << "the world map left no event: bank 0 is not the idle script";
    EXPECT_EQ(R16(0x020000E8), 0x0009);
}

TEST_F(WorldMapTest, ResumingTheIdleScriptResetsTheCallStackAndEntryFlags) {
    Enter(0x1111, 0xFB, 0x0000, 0xFA);
    EXPECT_EQ(R16(0x020000E5), 0);
    EXPECT_EQ(R8(0x020000E7), 0xFA);
    EXPECT_EQ(R16(0x020000E8), 0);
    EXPECT_EQ(R8(0x020011FA), 0x80);
}

TEST_F(WorldMapTest, FixedEntriesAndOtherMaps) {
    struct Case {
        uint16_t destination;
        uint8_t x, y, flags;
    } const cases[] = {{0x00E5, 12, 8, 0}, {0x01AF, 8, 8, 0}, {0x00E4, 14, 16, 0}, {0x02E3, 15, 8, 0},
                       {0x0120, 40, 41, 0x10}};
    for (const Case& c : cases) {
        SetEvent(0x1111, 0xFB);
        W16(0x020011FD, 0x2222);
        W8(0x020011FF, 0xFC);
        W16(0x02001F64, c.destination);
        W8(0x02001F66, 40);
        W8(0x02001F67, 41);
        W8(0x020011FA, 0x10);
        ExitAsPlanted();
        FldEnterWorldMap();
        EXPECT_EQ(R16(0x02001F64), c.destination & 0x1FF);
        EXPECT_EQ(R8(0x02001FC0), c.x) << std::hex << c.destination;
        EXPECT_EQ(R8(0x02001FC1), c.y) << std::hex << c.destination;
        EXPECT_EQ(R8(0x020011FA), c.flags) << std::hex << c.destination;
    }
}

TEST_F(WorldMapTest, ARestartFromTheWorldMapPassesThroughAtOnce) {
    // A menu of the ground view asks for the restart.
    restart_ = true;
    W8(0x02000010, 0x42);
    mainmenuanswer::MainMenuAnswer mainMenu(AnswerARestart);
    Enter(0x1111, 0xFB, 0x2222, 0xFC);
    EXPECT_EQ(mainMenu.Openings(), 1);
    EXPECT_EQ(result_, -1);
    EXPECT_EQ(EmuStackPointer, stack_ - 10) << "the registers stay pushed for the restart to clear";
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60) << "the world scene is left";
    EXPECT_EQ(R8(Obj(82, 0)), 0x41) << "the party bytes are not loaded back";
    EXPECT_EQ(R16(Obj(82, 38)), 0x1234);
    EXPECT_EQ(R16(0x02001F64), 0x38E3) << "nothing of the return runs";
}

// ---- battles -----------------------------------------------------------------------------------------

// The sound command's arguments as the battle found them.
std::pair<uint32_t, uint32_t> g_soundIntoBattle;

TEST_F(BracketTest, BattleTransitionBySoundOptionsAndMap) {
    struct Case {
        uint16_t map;
        uint8_t options;
        bool sound, transition;
    } const cases[] = {
        {0x0010, 0x00, true, true},  {0x0010, 0x40, false, true}, {0x0010, 0x80, true, false},
        {0x0010, 0xC0, false, false}, {0x00E6, 0x00, false, false}, {0x00C7, 0x00, false, false},
        {0x01E6, 0x00, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.map) + " " + std::to_string(c.options));
        PendingReset();
        W16(0x02000082, c.map);
        W8(0x0200078A, c.options);
        W8(0x02000046, 9);
        W8(0x02001301, 0);
        W8(0x02001302, 0);
        FieldTransitionState = {};
        // The map's tiles go on animating through the transition: slot 0 steps its phase on
        // every other frame (the frame counter's bit 0 alternates the two kinds of animation).
        W8(0x02000045, 0);
        W8(0x0200053B, 0x01);
        W16(0x02001069, 0);
        W16(0x0200106B, 1);
        W8(0x0200106D, 0x7E);
        g_frames = 0;
        g_soundIntoBattle = {0xFFFF, 0xFFFF};
        battletrace::AtNextBattleStart() = [] { g_soundIntoBattle = {R8(0x02001301), R8(0x02001302)}; };
        FldStartBattle();
        // The transition sound is effect 0xC1, sent as sound command 24 (the battle sends its
        // own music later).
        EXPECT_EQ(g_soundIntoBattle.first, c.sound ? 0xC1 : 0);
        EXPECT_EQ(g_soundIntoBattle.second, c.sound ? 0x80 : 0);
        EXPECT_EQ(FieldTransitionState.active, c.transition ? 1 : 0);
        EXPECT_EQ(FieldTransitionState.phase, c.transition ? 5 : 0);
        if (c.transition) {
            // The transition's frame counter starts at 0 and counts its 80 frames.
            EXPECT_EQ(R8(0x02000046), 80);
        }
        // The transition's 80 frames, and one blank frame on each side of the battle.
        EXPECT_EQ(g_frames, c.transition ? 82 : 2);
        EXPECT_EQ(R16(0x02001069), c.transition ? 40 : 0);
    }
}

TEST_F(BracketTest, BattleRunsInsideTheBracket) {
    PlaceLeader(123, 3, 3);
    W8(Obj(123, 24), 0x06);
    W8(0x020000B2, 0x5C);
    W16(0x02000082, 0x00E6);
    W8(0x02000030, 0x33);
    W8(Obj(123, 0), 0x41);     // character 3's party byte
    W8(0x02001853, 0x18);      // and its stored copy
    SndResumeFlag = 0;
    // Monster positions of an earlier battle are cleared when this one starts.
    BattleEffectState.monsterX[1][2] = 77;
    BattleEffectState.positionBank = 1;
    const uint32_t stack = EmuStackPointer;
    FldStartBattle();
    EXPECT_EQ(BattleEffectState.monsterX[1][2], 0);
    EXPECT_EQ(BattleEffectState.positionBank, 0);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(R16(0x02001FA6), 123);
    EXPECT_EQ(R8(0x02001F68), 0x06);
    EXPECT_EQ(R8(0x02000744), 0x5C);
    EXPECT_EQ(R8(0x02001230), 0x33) << "the zero page was kept aside";
    EXPECT_EQ(R8(0x02000058), 1);
    EXPECT_EQ(SndResumeFlag, 1);
    SndResumeFlag = 0;
    const Names order = {"EmuEndFrame", "BattleSetUp", "EmuEndFrame"};
    Names seen;
    for (const PendingCallRecord& r : PendingCallLog()) {
        const std::string label = battletrace::CallLabel(r);
        if (std::find(order.begin(), order.end(), label) != order.end()) seen.push_back(label);
    }
    EXPECT_EQ(seen, order);
    // The party bytes were stored before the battle and loaded back after it.
    EXPECT_EQ(R8(0x02001853), 0x59);
    EXPECT_EQ(R8(Obj(123, 0)), 0x59);
}

}  // namespace

}  // namespace field_bracket_test
