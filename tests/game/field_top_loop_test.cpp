// The game's top loop: game start, map cycle, the field frame's order, the map load and
// its waits, soft reset, restarts, focus loss and the hand-offs it runs.
#include <memory>

#include "../../tools/event_script_asm.h"
#include "field_test_support.h"
#include "game/save/save_packing.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"
#include "native/field_mode.h"
#include "screens/field_buttons.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "support/rom_image.h"
#include "support/store_sandbox.h"
#include "support/battle_set_ups.h"
#include "support/main_menu_answer.h"
#include "store/menu_game_data.h"

namespace field_top_loop_test {

namespace {

using namespace fieldtest;

// The built routines of the loop show themselves in the call log by the neighbours they
// call, or by marks the frame hook puts there (FrameProbe): a game start leaves the menus'
// default configuration (0x2A in its first byte), which the frame hook counts and spoils. The after-frame work shows by the wave phase, the frame
// counter it alone steps (+1 a frame). The event interpreter and the object pass call no
// neighbour on a quiet frame: they show in work RAM, the interpreter by its call counter
// (+1 a call), the object pass by its count of positions still to visit (6 at its start,
// 0 when it is done).
constexpr uint32_t kWavePhase = 0x02000046;
constexpr uint32_t kConfigByte = 0x02001D4D;
constexpr uint8_t kDefaultConfigByte = 0x2A;
int g_gameStarts = 0;
constexpr uint32_t kEventCallCounter = 0x02000047;
constexpr uint32_t kObjectVisitsLeft = 0x020000DE;
constexpr uint8_t kObjectPassNotRun = 0xEE;  // planted; the object pass leaves 0
uint16_t g_paletteAtMapLoad = 0;  // a colour the field mode entry sets

void FrameProbe() {
    if (FrameProbeMarks()) g_paletteAtMapLoad = EmuMapRead16(0x050003C0);
    if (EmuMapRead8(kConfigByte) == kDefaultConfigByte) ++g_gameStarts;
    EmuMapWrite8(kConfigByte, 0xFF);
}

class TopLoopTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        rom_ = std::make_unique<RomImageSandbox>();
        // The idle event script at 0xFA:0000 stops in place: the interpreter runs one
        // command a frame and leaves the event pointer where it is.
        RomImageSandbox::At(evtasm::RomAddress(0xFA0000)) = 0xFF;
        GfxSetColourMathB(0);
        g_onFrame = FrameProbe;
        g_gameStarts = 0;
    }
    void TearDown() override {
        rom_.reset();
        FieldTest::TearDown();
    }
    // A field frame on map 0x0010 with nothing pending: no map load, no request.
    void QuietField() {
        W16(0x02000082, 0x0010);
        W8(0x02000084, 0);
        W8(0x0200004A, 0);
        PlaceLeader(41, 5, 6);
        W8(Obj(41, 21), 0);  // no trigger
    }

    std::unique_ptr<RomImageSandbox> rom_;
};

// ---- game start and the loop ----------------------------------------------------------------

TEST_F(TopLoopTest, GameStartMakesItsStoresAndCalls) {
    std::memset(EmuMemory::WorkRam(), 0x5A, 0x1200);
    W8(0x02001300, 0x77);  // past the cleared area
    EmuStackPointer = EmuStackStorageBase() + 17;
    FldGameStart();

    EXPECT_EQ(R8(0x0300720D), 1);
    EXPECT_EQ(R8(0x0300720B), 0);
    EXPECT_EQ(R8(0x0300720C), 0);
    EXPECT_EQ(R8(0x03007100), 0x8F);
    EXPECT_EQ(R8(0x03007200), 0);
    EXPECT_EQ(EmuStackPointer, EmuStackStorageBase() + 256);
    EXPECT_EQ(R16(0x02000000), 0x0000);
    EXPECT_EQ(R16(0x02000002), 0xFFFF);
    EXPECT_EQ(R8(0x02000100), 0) << "work RAM below 0x02001200 is cleared";
    EXPECT_EQ(R8(0x020011FF), 0);
    EXPECT_EQ(R8(0x02001300), 0x77);
    EXPECT_EQ(R8(0x02001FC0), 8);
    EXPECT_EQ(R8(0x02001FC1), 8);
    EXPECT_EQ(R16(0x02001F64), 0x0003);
    EXPECT_EQ(R8(0x020011FA), 0x40);
    // The new game's event start at offset 3.
    EXPECT_EQ(R16(0x020000E5), 0x0003);
    EXPECT_EQ(R8(0x020000E7), 0xFA);

    // The button map is set up after the work RAM was cleared; the object offset table is
    // built; the world scene is left (60 frames a second again).
    EXPECT_EQ(R16(0x02000220), 0x3412);
    EXPECT_EQ(R16(0x02000222), 0x0656);
    EXPECT_EQ(R8(0x02000229), 8);
    EXPECT_EQ(R16(0x02000799 + 2 * 48), 41 * 48);
    EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
    // The default configuration is in place: Wait, battle and message speed 2; remember.
    EXPECT_EQ(R8(0x02001D4D), 0x2A);
    EXPECT_EQ(R8(0x02001D4E), 0x40);
    EXPECT_EQ(NFldSnapshotEnable, 0);
}

TEST_F(TopLoopTest, TheLoopStartsAGameLoadsMap3AndRunsFrames) {
    // The new game's event (offset 3) stops in place as well: a run of zero bytes there
    // would run as commands of their own and change what the frames do.
    RomImageSandbox::At(evtasm::RomAddress(0xFA0003)) = 0xFF;
    g_frameLimit = 5;
    EmuMapWrite16(0x050003C0, 0);
    g_paletteAtMapLoad = 0;
    EXPECT_THROW(FldRunGame(), LeaveLoop);
    EXPECT_EQ(g_gameStarts, 1);
    // The field mode entry ran before the map load (it places its fixed sprite colours).
    EXPECT_EQ(EmuScreenMode, kScreenModeField);
    ASSERT_EQ(PendingCallCount(kMapLoadMark), 1);
    EXPECT_EQ(g_paletteAtMapLoad, 0x0260);
    EXPECT_EQ(R16(0x02001F64) & 0x3FF, 3);
    EXPECT_EQ(g_frames, 5);
}

// Every map cycle sets the button map up from the configuration as it is then: a game
// loaded with the custom map on (or a map the config menu changed) maps the buttons by
// it from the next map cycle on, and by the default map again once it is off; the repeat
// timings are set anew.
TEST_F(TopLoopTest, EveryMapCycleSetsTheButtonMapUpFromTheConfiguration) {
    W16(0x02001D50, 0x3432);  // raw A (the high nibble of the first byte) gives action 3
    W16(0x02001D52, 0x0656);
    struct Case {
        uint8_t config;
        uint16_t low, high;
    } const cases[] = {{0x40, 0x3432, 0x0656}, {0x00, 0x3412, 0x0656}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        W8(0x02001D54, c.config);
        W16(0x02000220, 0xFFFF);
        W16(0x02000222, 0xFFFF);
        W8(0x02000229, 0);
        W8(0x0200022A, 0);
        FldMapCycleStart();
        EXPECT_EQ(R16(0x02000220), c.low);
        EXPECT_EQ(R16(0x02000222), c.high);
        EXPECT_EQ(R8(0x02000229), 8);
        EXPECT_EQ(R8(0x0200022A), 3);
    }
}

TEST_F(TopLoopTest, AnEventAskingForARestartStartsTheGameAgain) {
    // The new game's event asks for a restart (0x66) as its first command.
    RomImageSandbox::At(evtasm::RomAddress(0xFA0003)) = 0x66;
    g_frameLimit = 4;  // the map load ends two frames, the field frame one
    EvtGameStartDone = 1;
    MapFlagAreaCopied = 1;
    EXPECT_THROW(FldRunGame(), LeaveLoop);
    EXPECT_EQ(g_gameStarts, 2);
    EXPECT_EQ(EvtGameStartDone, 0);
    EXPECT_EQ(MapFlagAreaCopied, 0);
}

// ---- one field frame ---------------------------------------------------------------------------

TEST_F(TopLoopTest, OneFieldFrameCallsItsRoutinesInOrder) {
    QuietField();
    W16(0x02000803, 41);
    W16(Obj(41, 3), 0x0123);
    W16(Obj(41, 6), 0x0456);
    // One walker at list position 6, the first of the group the object pass visits when
    // the interpreter's call counter reads 1: its random step shows the object pass in the
    // log, and only if the interpreter counted this frame's call before the pass ran.
    constexpr uint16_t kWalker = 41 * 20;
    W16(0x02000803 + 12, kWalker);
    W8(0x020000DD, 14);  // the list's length, entries x 2
    W8(Obj(kWalker, 21), 3);  // walks at random
    W16(Obj(kWalker, 3), 7 * 16);
    W16(Obj(kWalker, 6), 8 * 16);
    static uint8_t counterAtEndOfFrame;
    counterAtEndOfFrame = 0xFF;
    g_onFrame = [] {
        counterAtEndOfFrame = R8(kEventCallCounter);
        FrameProbe();
    };
    EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
    EXPECT_EQ(counterAtEndOfFrame, 0) << "the interpreter runs after the end of frame";
    EXPECT_EQ(R8(kEventCallCounter), 1) << "the interpreter ran once";

    // Every neighbour call of a quiet frame, in order. The built routines between them show
    // by their own calls: the frame preparation (the probe's mark after the frame's end), the
    // trigger check (play time; its tap hook is native and quiet without a tap), the party
    // change offer (start delay to enable), the field icons (the closes and the pressed
    // flag), the sprite list (its copy in the sprite memory), the object motion and the
    // object sprite frame (both checked below). The
    // event interpreter, screen shake, palette animation, exits, encounter check, window
    // state and line tables, line effects, window shapes (all off), layer scroll, layer
    // tilemap refreshes and strips, the tile animation, the tile-map transfers, the priority
    // strips and map sprites call no neighbour on a quiet frame; the interpreter shows by its
    // counter above, the others are covered by their own tests.
    const Names expected = {
        "EmuEndFrame", kPrepareFrameMark,
    };
    EXPECT_EQ(LoggedNames(), expected);
    EXPECT_EQ(std::memcmp(EmuMemory::Oam(), EmuMemory::WorkRam() + 0x30780, 1024), 0);
    EXPECT_EQ(R16(0x02030780 + 8 * 127), 0x00E0) << "the sprite list was cleared and built";
    // The walker's random step took a random number; the object motion then moved the list
    // and left the last object it moved as the current one (the sprite frame, drawing no
    // active object here, leaves it too).
    EXPECT_EQ(R8(0x02001F6D), 1);
    EXPECT_EQ(R16(0x020000DA), kWalker);
    // The object sprite frame cleared the sprite table and set the band counters.
    EXPECT_EQ(R16(0x02000300), 0xEFEF);
    EXPECT_EQ(R16(0x020000D4), 0xA0);
    EXPECT_EQ(R8(0x020000AF), 0x12);
    EXPECT_EQ(R8(0x020000B0), 0x45);
    EXPECT_EQ(FldMapJustLoaded, 0);
}

// The world map runs for real. Its entry closes the navigation map first: the hook notes
// the frames the field ended before it, and from then on the world map's frames ask its
// ground view to leave for the destination it was entered with.
int g_framesBeforeWorldMap = -1;
uint16_t g_worldMapExit = 0;
int g_saveRequestAtWorldMap = -1;  // the world map serves the request itself
// The world map's first end of frame: a world-map screen mode.
bool InTheWorldMap() {
    return EmuScreenMode == 2 || EmuScreenMode == 3 || EmuScreenMode == 4 || EmuScreenMode == 5 || EmuScreenMode == 8;
}
void LeaveTheWorldMap() {
    FrameProbe();
    if (g_framesBeforeWorldMap < 0 && InTheWorldMap()) {
        // This end of frame is the world map's own: the ones before it were the field's.
        g_framesBeforeWorldMap = PendingCallCount("EmuEndFrame") - 1;
        g_saveRequestAtWorldMap = FldAutoSaveRequest;
    }
    if (g_framesBeforeWorldMap < 0) return;
    W16(0x020000F4, g_worldMapExit);  // the exit map
    W16(0x0200001C, 0);                // the place there
    W8(0x020000F1, 0);                 // on foot
    W8(0x020000E7, R8(0x020000E7) & ~0x40);
    for (uint32_t i = 0; i < 3; ++i) W8(0x020000EA + i, 0);  // no script
    W8(0x02000019, 0xFF);  // leave
}

TEST_F(TopLoopTest, DestinationsBelow3EnterTheWorldMapOthersLoadTheFieldMap) {
    struct Case {
        uint16_t destination;
        bool worldMap;
    } const cases[] = {{0x0401, true}, {0x0000, true}, {0x0003, false}, {0x0C03, false}};
    for (const Case& c : cases) {
        PendingReset();
        QuietField();
        W8(0x02000084, 1);
        W16(0x02001F64, c.destination);
        W8(0x020011FA, 0);  // the ground view, left through its exit by the frame hook
        FldAutoSaveRequest = 1;
        FldSnapshotAfterWorldMap = 0;
        g_framesBeforeWorldMap = -1;
        g_worldMapExit = c.destination;
        EmuScreenMode = 1;  // the field's
        g_onFrame = LeaveTheWorldMap;
        const FldNext next = FldRunFieldFrame();
        g_onFrame = FrameProbe;
        EXPECT_EQ(g_framesBeforeWorldMap >= 0, c.worldMap) << c.destination;
        EXPECT_EQ(PendingCallCount(kMapLoadMark), c.worldMap ? 0 : 1) << c.destination;
        if (c.worldMap) {
            EXPECT_EQ(next, FldNext::MapCycle);
            EXPECT_EQ(g_framesBeforeWorldMap, 0) << "the field ends no frame of its own first";
            EXPECT_EQ(g_saveRequestAtWorldMap, 2) << "a requested save follows into the world map";
            EXPECT_EQ(FldSnapshotAfterWorldMap, 1);
        } else {
            EXPECT_EQ(next, FldNext::Frame);
            EXPECT_EQ(FldMapJustLoaded, 1);
            // The load itself ends frames too: look after its second one.
            const Names load = {kMapLoadMark, "EmuEndFrame", kPrepareFrameMark};
            Names after = NamesAmong(load);
            after.erase(after.begin(), std::find(after.begin(), after.end(), kMapLoadMark));
            EXPECT_EQ(after, load);
            // Armed (no main menu since) and requested: the object table is snapshot.
            EXPECT_EQ(FldAutoSaveArmed, 1);
        }
    }
}

TEST_F(TopLoopTest, MapLoadStepBookkeeping) {
    QuietField();
    W8(0x02000084, 1);
    W16(0x02001F64, 209);
    W16(0x02000082, 209);
    FldMainMenuVisited = 1;
    FldAutoSaveCause = 1;
    FldSnapshotAfterWorldMap = 1;
    W8(0x02001EB8, 0x02);  // the dash-shoes condition is shown when bit 1 is clear
    W8(0x02001FC0, 12);    // the entry tile
    W8(0x02001FC1, 13);
    FldRunFieldFrame();
    EXPECT_EQ(FldAutoSaveArmed, 0) << "the main menu ran since the last map load";
    EXPECT_EQ(FldMainMenuVisited, 0);
    EXPECT_EQ(FldAutoSaveCause, 0);
    EXPECT_EQ(FldSnapshotAfterWorldMap, 0);
    EXPECT_EQ(R16(Obj(41, 3)), 12 * 16) << "the leader stands on the entry tile";
    EXPECT_EQ(R16(Obj(41, 6)), 13 * 16);
    EXPECT_EQ(UiDashShoesConditions() & 4, 0) << "the map's walk-only flag keeps the dash-shoes button away";
    UiResetFieldButtonState();
}

TEST_F(TopLoopTest, AMapLoadWaitsWhileTheFadeRunsButTheFieldGoesOn) {
    QuietField();
    W8(0x02000084, 1);
    W8(0x0200004A, 0x90);  // fading out by 16 a frame from full brightness: 15 frames
    W8(0x0200004C, 0xF0);
    W16(0x02001F64, 0x0005);
    W8(kWavePhase, 0);
    for (int i = 0; i < 3; ++i) {
        W8(kObjectVisitsLeft, kObjectPassNotRun);
        EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
        EXPECT_EQ(R8(kObjectVisitsLeft), 0) << "the object pass ran in frame " << i;
    }
    EXPECT_EQ(PendingCallCount(kMapLoadMark), 0);
    EXPECT_EQ(R8(kEventCallCounter), 3) << "the interpreter ran in every frame";
    EXPECT_EQ(R8(kWavePhase), 3) << "the after-frame work ran in every frame";
    EXPECT_EQ(PendingCallCount("EmuEndFrame"), 3);

    W8(0x0200004A, 0);  // the fade has ended
    FldRunFieldFrame();
    EXPECT_EQ(PendingCallCount(kMapLoadMark), 1);
}

TEST_F(TopLoopTest, AMapChangeDuringTheFrameIsLoadedAtOnceWithoutAnotherEndOfFrame) {
    QuietField();
    W16(0x02001F64, 0x0007);
    // The event of this frame (run after the end of frame) asks for a map change.
    g_onFrame = [] {
        FrameProbe();
        W8(0x02000084, 1);
    };
    W8(kObjectVisitsLeft, kObjectPassNotRun);
    EXPECT_EQ(FldRunFieldFrame(), FldNext::Frame);
    EXPECT_EQ(R8(kEventCallCounter), 1);
    EXPECT_EQ(R8(kObjectVisitsLeft), kObjectPassNotRun) << "the frame ends after the event";

    g_onFrame = FrameProbe;
    PendingReset();
    FldRunFieldFrame();
    ASSERT_GE(IndexOf(kMapLoadMark), 0);
    EXPECT_LT(IndexOf(kMapLoadMark), IndexOf(kPrepareFrameMark)) << "the next frame begins with the map load";
    EXPECT_EQ(IndexOf("EmuEndFrame"), 0) << "the load blanks the screen first";
}

TEST_F(TopLoopTest, SoftReset) {
    struct Case {
        uint8_t armed, disabled, button;
        bool resets;
    } const cases[] = {{1, 0x00, 0x80, true}, {1, 0x40, 0x80, false}, {0, 0x00, 0x80, false}, {1, 0x00, 0x7F, false}};
    for (const Case& c : cases) {
        PendingReset();
        QuietField();
        FldSoftResetArmed = c.armed;
        W8(0x02001EDF, c.disabled);
        W8(0x02000006, c.button);
        const FldNext next = FldRunFieldFrame();
        EXPECT_EQ(next == FldNext::GameStart, c.resets) << int(c.armed) << " " << int(c.disabled);
        EXPECT_EQ(PendingCallCount(kPrepareFrameMark), c.resets ? 0 : 1);
        EXPECT_EQ(FldSoftResetArmed, c.resets ? 0 : c.armed);
    }
}

// ---- focus loss ----------------------------------------------------------------------------------

Bytes g_wramAtFirstPump;
int g_pumps = 0;
int g_stateChangedDuringPumps = 0;
int g_eventsDuringPumps = 0;
void FocusPump() {
    const Bytes now = Read(0x02000000, 0x2000);
    if (g_pumps == 0) g_wramAtFirstPump = now;
    if (now != g_wramAtFirstPump) ++g_stateChangedDuringPumps;
    g_eventsDuringPumps += R8(kEventCallCounter);
    if (++g_pumps == 4) AppFocusState = kAppFocusRegained;
}

TEST_F(TopLoopTest, WhileTheFocusIsLostTheLoopPumpsEventsAndChangesNothing) {
    QuietField();
    PlaceLeader(41, 5, 6);
    W8(0x02001188 + 6, 0);  // timer 1 counting
    W16(0x02001188 + 7, 9);
    g_pumps = g_stateChangedDuringPumps = g_eventsDuringPumps = 0;
    FldSetFocusPump(&FocusPump);
    g_onFrame = [] { AppFocusState = kAppFocusLost; };  // the host frame saw the focus go
    UiFlags = 0x08;  // a trigger check would clear it
    FldRunFieldFrame();
    EXPECT_EQ(g_pumps, 4);
    EXPECT_EQ(g_stateChangedDuringPumps, 0);
    EXPECT_EQ(g_eventsDuringPumps, 0);
    EXPECT_EQ(R16(0x02001188 + 7), 9) << "timers do not count without the focus";
    EXPECT_EQ(UiFlags, 0x08u) << "no trigger check without the focus";
    EXPECT_EQ(R8(kEventCallCounter), 1) << "the frame goes on once the focus is back";
}

int g_shutdownPumps = 0;
void ShutDownPump() {
    if (++g_shutdownPumps == 2) AppRunningFlag = 0;
}

TEST_F(TopLoopTest, TheFocusWaitEndsWhenAShutDownBegins) {
    g_shutdownPumps = 0;
    FldSetFocusPump(&ShutDownPump);
    AppFocusState = kAppFocusLost;
    FldWaitForFocus();
    EXPECT_EQ(g_shutdownPumps, 2);
}

// ---- hand-offs ---------------------------------------------------------------------------------

// What the main menu answers before it leaves the menu system.
uint8_t g_menuAnswer = 0;
void AnswerTheMenus() { MenuGameData::Get()->SetResultWord(0, g_menuAnswer); }

TEST_F(TopLoopTest, MainMenuExits) {
    struct Case {
        uint8_t exit, quit;
        FldNext next;
        uint16_t script;  // 0: no event started
        bool refresh;
    } const cases[] = {
        {2, 0, FldNext::MapCycle, 0x0034, true},   {3, 0, FldNext::MapCycle, 0x0039, false},
        {0xFF, 1, FldNext::GameStart, 0, false}, {0xFF, 0, FldNext::MapCycle, 0, false},
        {7, 1, FldNext::MapCycle, 0, false},
    };
    mainmenuanswer::MainMenuAnswer mainMenu(AnswerTheMenus);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.exit));
        const int openings = mainMenu.Openings();
        PendingReset();
        QuietField();
        SetIdleEvent();
        // The leader is a member of party 1, the current party, in the first party slot:
        // this frame's list rebuild (after a battle) keeps it at the head of the list, and
        // the party refresh finds it as the party's only member.
        W8(0x02001CF5, 1);
        W16(0x020007FB, 41);
        W8(0x02001850 + 1, 0x41);  // character 1 (record 41): in use, party 1
        W8(0x02000059, 1);
        g_menuAnswer = c.exit;  // what the menus answer, handed back in 0x02000205
        W8(0x02001EB7, 0xC1);
        W8(0x02000521, 0x06);
        W8(0x02000058, 1);
        SaveQuickSaved = c.quit;
        PlaceLeader(41, 5, 6);
        W8(Obj(41, 0), 0x41);
        W8(Obj(41, 21), 0x32);
        W16(0x020000DA, 82);  // the interpreter's object, until the object motion runs
        W8(Obj(82, 21), 0x07);

        EXPECT_EQ(FldRunFieldFrame(), c.next);
        EXPECT_EQ(mainMenu.Openings(), openings + 1);
        EXPECT_EQ(R8(0x02000059), 0);
        EXPECT_EQ(R8(0x02000200), 0);
        EXPECT_EQ(R8(0x02000201), 0x82);
        EXPECT_EQ(FldAutoSaveCause, 3);
        // The party refresh marks its lead present and asks for the list to be rebuilt.
        EXPECT_EQ(R8(0x02000798), c.refresh ? 1 : 0) << "list rebuild requested";
        EXPECT_EQ(R8(Obj(41, 0)), c.refresh ? 0xC1 : 0x41);
        if (c.exit == 0xFF) {
            EXPECT_EQ(SaveQuickSaved, 0);
        }
        if (c.script != 0) {
            EXPECT_EQ(R16(0x020000E5), c.script);
            EXPECT_EQ(R8(0x020000E7), 0xFA);
            EXPECT_EQ(R16(0x020005F4), c.script);
            EXPECT_EQ(R8(0x020005F6), 0xFA);
            EXPECT_EQ(R16(0x02000594), 0);
            EXPECT_EQ(R8(0x02000596), 0xFA);
            EXPECT_EQ(R8(0x020005C7), 1);
            EXPECT_EQ(R16(0x020000E8), 3);
            EXPECT_EQ(R8(Obj(41, 21)), 0x34) << "the leader is held: high nibble kept";
            // The interpreter's current object saves its control and is held: the frame's
            // object motion left there the last object it moved, the camera record that
            // ends the rebuilt list.
            EXPECT_EQ(R16(0x020000DA), 1968);
            EXPECT_EQ(R8(Obj(1968, 21)), 4);
            EXPECT_EQ(R8(Obj(82, 21)), 0x07);
            EXPECT_EQ(R8(0x02000058), 0);
        } else {
            EXPECT_EQ(R16(0x020000E5), 0);
            EXPECT_EQ(R8(0x02000058), 1);
        }
    }
}

TEST_F(TopLoopTest, LoadGameHandOff) {
    // The reload runs the host's real slot load: slot 0 of a private save holds a game,
    // and no slot chosen (0x0200021F = 0) loads nothing.
    StoreSandbox sandbox("top_loop_load");
    ASSERT_TRUE(sandbox.Ok());
    SaveDeviceKind = 1;
    SaveContainer::Instance().Reset(false);
    AppResetSaveState();
    // The save stamps its sums and marks into work RAM; the frames start from the RAM
    // as it was.
    const Bytes ram(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    ASSERT_EQ(AppSaveGameToSlot(0), 0);
    std::memcpy(EmuMemory::WorkRam(), ram.data(), ram.size());
    // The running event stops in place, so that only the reload moves its pointer.
    RomImageSandbox::At(evtasm::RomAddress(0xFC1234)) = 0xFF;
    for (int result : {-1, 0}) {
        PendingReset();
        QuietField();
        SetEvent(0x1234, 0xFC);
        W8(0x020011F1, 1);
        W8(0x020011FA, 0);
        W8(0x0200021F, result == 0 ? 1 : 0);
        W8(0x020000DD, 0xEE);  // the party list's length, written by its rebuild
        W8(kObjectVisitsLeft, kObjectPassNotRun);
        const FldNext next = FldRunFieldFrame();
        EXPECT_EQ(R8(0x020011F1), 0);
        EXPECT_EQ(R16(0x020000E5), 0);
        EXPECT_EQ(R8(0x020000E7), 0xFA);
        EXPECT_EQ(R8(kObjectVisitsLeft), kObjectPassNotRun) << "the frame ends at the hand-off";
        if (result == -1) {
            EXPECT_EQ(next, FldNext::GameStart);
            EXPECT_EQ(R8(0x020000DD), 0xEE);
        } else {
            EXPECT_EQ(next, FldNext::MapCycle);
            EXPECT_NE(R8(0x020000DD), 0xEE);
            EXPECT_EQ(R8(0x02000084), 1);
            EXPECT_EQ(R8(0x020011FA), 0x80);
        }
    }
    SaveContainer::Instance().Reset(false);
    cMobileAdditionalParam::GetInstance()->Reset();
    AppResetSaveState();
}

TEST_F(TopLoopTest, ABattleArmsTheAutomaticSaveUnlessForbidden) {
    struct Case {
        uint16_t map;
        uint8_t noSave, conditions;
        uint8_t request;
    } const cases[] = {
        {0x0010, 0, 0x00, 1}, {0x00DE, 0, 0x00, 0}, {0x00DF, 0, 0x00, 0}, {0x01AF, 0, 0x00, 0},
        {0x00AF, 0, 0x00, 1}, {0x0010, 1, 0x00, 0}, {0x0010, 0, 0x20, 0}, {0x0010, 0, 0xDF, 1},
    };
    for (const Case& c : cases) {
        PendingReset();
        QuietField();
        W16(0x02000082, c.map);
        W8(0x0200078E, c.noSave);
        W8(0x02001EB9, c.conditions);
        W8(0x02000056, 1);
        FldAutoSaveRequest = 0;
        EXPECT_EQ(FldRunFieldFrame(), FldNext::MapCycle);
        EXPECT_EQ(R8(0x02000056), 0);
        EXPECT_EQ(battletrace::BattleSetUps(), 1);
        EXPECT_EQ(FldAutoSaveRequest, c.request) << std::hex << c.map << " " << int(c.noSave) << " " << int(c.conditions);
    }
}

TEST_F(TopLoopTest, CheckAutoSavePoint) {
    struct Case {
        const char* what;
        uint32_t address;  // 0: none
        uint8_t value;
        uint8_t justLoaded, lastMenu;
        uint8_t request, lastMenuAfter;
    } const cases[] = {
        {"idle", 0, 0, 0, 0, 1, 0},
        {"after another menu", 0, 0, 0, 5, 0, 0},
        {"battle request", 0x02000056, 1, 0, 0, 0, 0},
        {"main menu request", 0x02000059, 1, 0, 0, 0, 0},
        {"fading", 0x0200004A, 0x10, 0, 0, 0, 0},
        {"map load pending", 0x02000084, 1, 0, 0, 0, 0},
        {"party switch", 0x0200055E, 1, 0, 0, 0, 0},
        {"map just loaded", 0, 0, 1, 0, 0, 0},
        {"no save point", 0x02001EB8, 0x04, 0, 0, 0, 0},
        {"map 0xDE", 0x02000082, 0xDE, 0, 0, 0, 0},
        {"event running", 0x020000E5, 0x21, 0, 0, 0, 0},
        {"no save point, menu type kept", 0x02001EB8, 0x04, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        std::memset(EmuMemory::WorkRam(), 0, 0x2000);
        SetIdleEvent();
        W16(0x02000082, 0x0010);
        if (c.address != 0) W8(c.address, c.value);
        FldMapJustLoaded = c.justLoaded;
        FldLastMenuType = c.lastMenu;
        FldAutoSaveRequest = 0;
        FldCheckAutoSavePoint();
        EXPECT_EQ(FldAutoSaveRequest, c.request) << c.what;
        EXPECT_EQ(FldLastMenuType, c.lastMenuAfter) << c.what;
    }
}

// The type byte the menus read with a request is the one the automatic save point
// looks at: after a shop (type 5) the first idle frame only forgets it, the next arms
// the save; after the main menu (type 0) the first idle frame arms it.
TEST_F(TopLoopTest, TheMenusRequestTypeReachesTheAutoSavePoint) {
    for (uint8_t type : {uint8_t{5}, uint8_t{0}}) {
        std::memset(EmuMemory::WorkRam(), 0, 0x2000);
        SetIdleEvent();
        W16(0x02000082, 0x0010);
        FldMapJustLoaded = 0;
        FldAutoSaveRequest = 0;
        W8(0x02000200, type);
        MenuGameData* data = MenuGameData::Get();
        ASSERT_NE(data, nullptr);
        int operand = 0;
        data->ReadRequest(&operand);
        MenuGameData::Release();
        W8(0x02000200, 0);
        FldCheckAutoSavePoint();
        EXPECT_EQ(FldAutoSaveRequest, type == 0 ? 1 : 0) << +type;
        FldCheckAutoSavePoint();
        EXPECT_EQ(FldAutoSaveRequest, 1) << +type;
    }
}

}  // namespace

}  // namespace field_top_loop_test
