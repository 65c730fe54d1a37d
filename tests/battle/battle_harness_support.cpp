#include "battle_harness_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "common/pending_call.h"
#include "display_script_watch.h"
#include "game/battle/battle_flow.h"
#include "game/battle/frame_step.h"
#include "game/battle_display/battle_display_command_entry.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "native/battle_native.h"
#include "render/battle_bg.h"
#include "render/battle_drawers.h"

namespace battletest {

namespace {

constexpr uint32_t kActionLinks = 0x02003184;
constexpr uint32_t kActionWords = 0x02003420;
constexpr uint32_t kActionTargets = 0x02003520;
constexpr uint32_t kActionWaits = 0x02003620;
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr int kPassLimit = 200;  // a test that runs away is stopped here

constexpr uint32_t kEndRequest = 0x02003A6E, kChainedMode = 0x02003EE0, kHold = 0x02003A95;
constexpr uint8_t kWriteBackAndLeave = 10;

int g_leavePass = 1;
std::function<void(int)> g_frameHook;
// The pending call log's ranges [first, end) that frame steps made.
std::vector<std::pair<size_t, size_t>> g_frameStepCalls;
// The actions the performer performed: the log index of its script's play and the actor.
std::vector<std::pair<size_t, int>> g_performed;

constexpr uint32_t kUpdateRequests = 0x02003204;  // a word per combatant
constexpr uint8_t kGaugeRateRequest = 0x04;
constexpr int kGlobalActor = 255;

// The combatants' gauge rate requests as the pass's battle frame left them.
uint8_t g_requestsAtFrame[20];
void KeepRequests() {
    for (uint32_t x = 0; x < 20; x += 2) g_requestsAtFrame[x] = EmuMapRead8(kUpdateRequests + x);
}

// Every action the performer performs dispatches its command, which clears the manager's
// action flag, and plays its display script once; each play sets the flag again, so a play
// that finds it cleared is a performed action's. A combatant's turn and follow-ups raise
// its gauge rate request before they perform, and the performer's state update takes it
// after the play: the combatant that raised it during the pass is the actor; an action of
// the global queue raises none.
void SeePerformance() {
    if (BCmdTestActionFlag() != 0) return;
    BCmdSetActionFlag();
    int actor = kGlobalActor;
    for (uint32_t x = 0; x < 20; x += 2) {
        const uint8_t now = EmuMapRead8(kUpdateRequests + x);
        if ((now & kGaugeRateRequest) && !(g_requestsAtFrame[x] & kGaugeRateRequest)) {
            actor = static_cast<int>(x);
            break;
        }
    }
    KeepRequests();
    g_performed.push_back({PendingCallLog().size(), actor});
}

int g_frames = 0;
bool g_stopped = false;

// Work RAM as the test planted it before the battle, and as it was when the outcome check
// asked for a new set-up (it readies the combatants with graphics command 12 just before).
// The real set-up rebuilds the battle's work area from the game state; the main-loop tests
// plant that work area themselves, so when the set-up starts the display (command 0, or
// command 4 with the stage script of a chained formation) their planted state is put back,
// as if the set-up had left it. The places the main loop's one-time preparation writes keep
// what the run left there.
constexpr uint32_t kPreparedFirst = 0x02003ED4, kPreparedEnd = 0x02003F44;
constexpr uint32_t kGfxStartDisplay = 0, kGfxRunScript = 4, kGfxExit = 9, kGfxFormationDone = 12;
std::vector<uint8_t> g_beforeSetUp;
bool g_settingUp = false;

void SaveBeforeSetUp() {
    g_beforeSetUp.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    g_settingUp = true;
}

void PutPlantedStateBack() {
    g_settingUp = false;
    const uint32_t first = kPreparedFirst - kEmuWorkRamBase, end = kPreparedEnd - kEmuWorkRamBase;
    std::copy(g_beforeSetUp.begin(), g_beforeSetUp.begin() + first, EmuMemory::WorkRam());
    std::copy(g_beforeSetUp.begin() + end, g_beforeSetUp.end(), EmuMemory::WorkRam() + end);
}

// Everything the passes could still find to do, emptied, so that the next outcome check
// ends the battle.
void EmptyAllWork() {
    EmuMapWrite8(0x0200340A, 0xFF);
    EmuMapWrite8(0x02003A46, 0);
    EmuMapWrite8(0x02003406, 0xFF);
    EmuMapWrite8(0x02003407, 0xFF);
    for (uint32_t i = 0; i < 6; i += 2) EmuMapWrite8(0x02003A64 + i + 1, EmuMapRead8(0x02003A64 + i));
    EmuMapWrite8(0x02003A3A, 0);
    g_leavePass = 0;
    EmuMapWrite8(kChainedMode, 0xFF);
}

// ---- the battle display, seen from its frames ---------------------------------------------
//
// The display runs for real. Each of its frames is told apart by what the display command
// that runs it leaves in work RAM, and the command is marked in the call log there:
// - command 0 (display start): its display mode entry clears the display's work area, where
//   a marker byte is planted; the screen set-up's first frame comes before its opening, whose
//   frames run with 0x0200625F set; the start's last frame follows the opening and is where
//   the command is marked;
// - command 4 (display script): followed from its frames as the display script watch does
//   (the runner's mark, the commands' own frames, the closing frames);
// - command 6 (roster refresh): the name list is kept different from the roster, so the
//   refresh redraws it and raises the window transfer request before its frame;
// - command 11 (a member's command menu redrawn): raises the same request while that
//   member's menu is open (a test opens it); it runs no frame and is marked at the next;
// - command 8 (results): the display turns busy; its frames (menus closing, the name list
//   redraw, two waits) and its script's play follow;
// - command 9 (exit): with the brightness shadow kept at 1, the close waits one frame for the
//   brightness to run down; before that frame the close lets the battle sound requests go
//   (0x0200E9C2, which the harness holds at 1), as it always does once the results music
//   has been asked for (0x02006257, which the harness keeps at 1: only the close reads it);
// - command 12 (formation done): raises the battle hold byte, which the harness keeps at 1
//   so that the display's frames never run the battle logic step themselves; its frames
//   (the menus closing, the party's fade) run until it clears its work bytes, the last of
//   which holds a marker the harness plants at its first frame;
// - any other frame is a battle frame (command 1): the harness runs the frame step there.
constexpr const char* kDisplayMark = "display command";
constexpr uint32_t kWorkAreaMarker = 0x02008CE7;  // the last byte the display start clears
constexpr uint8_t kMarker = 0xA5;
constexpr uint32_t kRoster = 0x0200200D, kShownRoster = 0x0200EBD4;
constexpr uint32_t kWindowTransfer = 0x02007B8E;
constexpr uint32_t kMenuOpen = 0x02007B9D;
constexpr uint32_t kBrightness = 0x0200E9CE;
constexpr uint32_t kSoundRequestHold = 0x0200E9C2;
constexpr uint32_t kResultsMusicCount = 0x02006257;
constexpr uint32_t kEndSequenceLastByte = 0x02006208;  // the last work byte command 12 clears
constexpr uint32_t kResultsStop = 0x02002F49;  // bit 1: the results stop after the redraw

PlayFrames g_play;
bool g_inEndSequence = false;
enum SetUpPhase { kNoSetUp, kBeforeOpening, kOpening } g_setUp = kNoSetUp;
bool g_resultsPlay = false;  // the play under way is the results'
int g_resultsFramesLeft = 0;
bool g_resultsSeen = false;         // until the display is no longer busy
bool g_resultsPlayComing = false;  // the results' script plays next
// Names of the pending calls the display itself makes, found by running its commands once.
std::vector<std::string> g_displayCalls;

void MarkCommand(int command) { PendingCall(kDisplayMark, 0, {command}); }

void ArmDisplayWatch() {
    EmuMapWrite8(kBattleHoldByte, 1);
    EmuMapWrite8(kWorkAreaMarker, kMarker);
    EmuMapWrite8(kShownRoster, static_cast<uint8_t>(~EmuMapRead8(kRoster)));
    EmuMapWrite8(kBrightness, 1);
    EmuMapWrite8(kSoundRequestHold, 1);
    EmuMapWrite8(kResultsMusicCount, 1);
    for (uint32_t m = 0; m < 4; ++m) EmuMapWrite8(kDisplayReadyQueue + m, 0xFF);
}

void BattleFrame() {
    ++g_frames;
    if (g_frames > kPassLimit) {
        if (!g_stopped) ADD_FAILURE() << "the battle ran more than " << kPassLimit << " passes";
        g_stopped = true;
        EmptyAllWork();
        return;
    }
    if (g_frames < g_leavePass) {
        EmuMapWrite8(kEndRequest, 0);
        EmuMapWrite8(kHold, 1);
    } else {
        EmuMapWrite8(kEndRequest, kWriteBackAndLeave);
    }
    EmuMapWrite8(kFrameCounter, EmuMapRead8(kFrameCounter) + 1);
    // The frame step's own calls are no work of a pass.
    const size_t first = PendingCallLog().size();
    BtlRunFrameStep();
    g_frameStepCalls.push_back({first, PendingCallLog().size()});
    if (g_frameHook) g_frameHook(g_frames);
    KeepRequests();
}

// A frame of a display script's play: false when the frame is no play's.
bool PlayFrame() {
    const PlayFrames::Frame f = g_play.See();
    if (f.kind == PlayFrames::kNotPlaying) return false;
    if (f.started) {
        g_resultsPlay = g_resultsPlayComing;
        g_resultsPlayComing = false;
        g_resultsFramesLeft = 0;
        if (!g_resultsPlay) {
            SeePerformance();
            MarkCommand(kGfxRunScript);
        }
    }
    // The set-up's last step: a stage script has run its commands.
    if (f.kind == PlayFrames::kFirstClosingFrame && !g_resultsPlay && g_settingUp) PutPlantedStateBack();
    return true;
}

int DisplayFrame() {
    // The host frame moves the battle background on (its slide to the next stage ends there).
    GfxUpdateBattleBg();
    if (BattleGfxBusyWord == 0) g_resultsSeen = false;
    if (g_setUp == kNoSetUp && EmuMapRead8(kWorkAreaMarker) != kMarker) g_setUp = kBeforeOpening;
    if (g_setUp != kNoSetUp && EmuMapRead8(kScreenSetUpActive) != 0) {
        g_setUp = kOpening;
        g_play.Forget();
    } else if (g_setUp == kBeforeOpening) {
    } else if (g_setUp == kOpening) {
        g_setUp = kNoSetUp;
    g_inEndSequence = false;
        MarkCommand(kGfxStartDisplay);
        if (g_settingUp) PutPlantedStateBack();  // the set-up's last step
    } else if (PlayFrame()) {
    } else if (g_resultsFramesLeft > 0) {
        --g_resultsFramesLeft;
    } else if (g_inEndSequence && EmuMapRead8(kEndSequenceLastByte) == kMarker) {
    } else if (EmuMapRead8(kBattleHoldByte) > 1) {
        MarkCommand(kGfxFormationDone);
        SaveBeforeSetUp();
        g_inEndSequence = true;
        EmuMapWrite8(kEndSequenceLastByte, kMarker);
    } else if (BattleGfxBusyWord != 0 && !g_resultsSeen) {
        MarkCommand(8);
        g_resultsSeen = true;
        // This frame waits for the menus; the name list redraw's and, unless the results
        // stop there, two more follow.
        g_resultsPlayComing = (EmuMapRead8(kResultsStop) & 0x02) == 0;
        g_resultsFramesLeft = g_resultsPlayComing ? 3 : 1;
    } else if (EmuMapRead8(kSoundRequestHold) == 0) {
        MarkCommand(kGfxExit);
        ArmDisplayWatch();
        return 1;  // the last frame: a window transfer the last pass asked for stays asked
    } else if (EmuMapRead8(kWindowTransfer) != 0) {
        // The roster refresh redraws only while no member's menu is open; the menu's own
        // redraw (command 11) only while one is, and it waits no frame: it shows at the next.
        MarkCommand(EmuMapRead8(kMenuOpen) != 0 ? 11 : 6);
    } else {
        MarkCommand(1);
        BattleFrame();
    }
    EmuMapWrite8(kWindowTransfer, 0);
    ArmDisplayWatch();
    return 1;
}

// The display's own pending calls: its commands run once on the current work RAM, which is
// then put back.
void LearnDisplayCalls() {
    const std::vector<uint8_t> wram(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    const std::vector<uint8_t> iram(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
    EmuEndFrameHook = [] { return 1; };
    const size_t first = PendingCallLog().size();
    ArmDisplayWatch();
    const uint8_t script[] = {0x02, 0x00, 0x00, 0x00, 0xFF};
    for (const int command : {0, 1, 4, 6, 12}) {
        for (uint32_t i = 0; i < sizeof script; ++i) EmuMapWrite8(0x02002D6E + i, script[i]);
        EmuMapWrite8(kShownRoster, static_cast<uint8_t>(~EmuMapRead8(kRoster)));
        EmuSetA(static_cast<uint32_t>(command));
        BGfxRunCommand();
    }
    g_displayCalls.clear();
    for (size_t i = first; i < PendingCallLog().size(); ++i) g_displayCalls.push_back(PendingCallLog()[i].name);
    EmuEndFrameHook = nullptr;
    std::copy(wram.begin(), wram.end(), EmuMemory::WorkRam());
    std::copy(iram.begin(), iram.end(), EmuMemory::InternalRam());
    EmuResetCpuState();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    PendingReset();
}

// The display's own pending calls: those its commands made when run once, and every call
// to an entry point of the display's own (the battle logic reaches the display through the
// display commands alone, which show as their marks; the display's frames draw windows and
// run script commands that a single run of its commands does not reach).
bool ByDisplay(const PendingCallRecord& r) {
    for (const char* prefix : {"BGfx", "BFx", "BAnim"})
        if (r.name.rfind(prefix, 0) == 0) return true;
    return std::find(g_displayCalls.begin(), g_displayCalls.end(), r.name) != g_displayCalls.end();
}

// The command a display mark stands for, or -1.
int DisplayCommand(const PendingCallRecord& r) {
    if (r.name == kDisplayMark && !r.args.empty()) return static_cast<int>(r.args[0]);
    return -1;
}

std::string Text(const PendingCallRecord& r) {
    if (const int command = DisplayCommand(r); command >= 0) return "BGfxRunCommand(" + std::to_string(command) + ")";
    std::string s = r.name;
    if (r.args.empty()) return s;
    s += '(';
    for (size_t i = 0; i < r.args.size(); ++i) s += (i ? ", " : "") + std::to_string(r.args[i]);
    return s + ')';
}

}  // namespace

void PlantList(uint32_t head, std::initializer_list<Planted> entries) {
    const Planted* previous = nullptr;
    EmuMapWrite8(head, entries.size() == 0 ? 0xFF : entries.begin()->entry);
    for (const Planted& p : entries) {
        if (previous) EmuMapWrite8(kActionLinks + previous->entry, p.entry);
        EmuMapWrite8(kActionLinks + p.entry, p.entry);
        EmuMapWrite16(kActionWords + 2u * p.entry, p.argument << 8 | p.command);
        EmuMapWrite16(kActionTargets + 2u * p.entry, p.targets);
        EmuMapWrite8(kActionWaits + 2u * p.entry, p.wait);
        previous = &p;
    }
}

std::vector<uint8_t> ListCommands(uint32_t head) {
    std::vector<uint8_t> commands;
    uint8_t e = EmuMapRead8(head);
    for (int steps = 0; (e & 0x80) == 0 && steps < 128; ++steps) {
        commands.push_back(EmuMapRead8(kActionWords + 2u * e));
        const uint8_t next = EmuMapRead8(kActionLinks + e);
        if (next == e) break;
        e = next;
    }
    return commands;
}

void PlantRing(uint32_t base, uint32_t writeIndex, std::initializer_list<uint8_t> combatants) {
    for (uint8_t c : combatants) {
        const uint8_t w = EmuMapRead8(writeIndex);
        EmuMapWrite8(base + w, c);
        EmuMapWrite8(writeIndex, w + 1);
    }
}

bool PassLog::Did(const std::string& call) const {
    for (const std::string& w : work)
        if (w == call || w.rfind(call + "(", 0) == 0) return true;
    return false;
}

void BattleHarnessTest::SetUp() {
    BattleTest::SetUp();
    // The set-up leaves no item slot changed, no update request, and nobody to take out or
    // bring in.
    for (uint32_t s = 0; s < 4; ++s) EmuMapWrite8(0x02002F30 + s, 0);
    for (uint32_t x = 0; x <= 18; x += 2) EmuMapWrite16(0x02003204 + x, 0);
    EmuMapWrite16(0x02002F4C, 0);
    EmuMapWrite16(0x02002F4E, 0);
    // No character of the game state is in the active party, so the set-up places nobody.
    EmuMapWrite8(0x02001CF5, 7);
    g_leavePass = 1;
    EmuMapWrite8(kEndRequest, kWriteBackAndLeave);
    g_frameHook = nullptr;
    g_frames = 0;
    g_stopped = false;
    g_settingUp = false;
    g_play.Reset();
    g_setUp = kNoSetUp;
    g_inEndSequence = false;
    g_resultsFramesLeft = 0;
    g_resultsSeen = g_resultsPlayComing = g_resultsPlay = false;
    drawersWereOn_ = GfxIsBattleDrawActive() != 0;
    LearnDisplayCalls();
    ArmDisplayWatch();
    EmuEndFrameHook = &DisplayFrame;
    BCmdSetActionFlag();
}

void BattleHarnessTest::TearDown() {
    if (!drawersWereOn_) GfxSetBattleDrawers(0);
    g_frameHook = nullptr;
    g_leavePass = 1;
    BattleTest::TearDown();
}

void BattleHarnessTest::GoOnUntilPass(int pass) { g_leavePass = pass; }

void BattleHarnessTest::OnFrame(std::function<void(int)> hook) { g_frameHook = std::move(hook); }

std::vector<std::string> BattleHarnessTest::Calls() {
    std::vector<std::string> calls;
    for (const PendingCallRecord& r : PendingCallLog())
        if (!ByDisplay(r)) calls.push_back(Text(r));
    return calls;
}

void BattleHarnessTest::RunBattle() {
    const size_t first = PendingCallLog().size();
    g_frames = 0;
    g_stopped = false;
    g_frameStepCalls.clear();
    g_performed.clear();
    SaveBeforeSetUp();
    BtlRunBattle();
    g_leavePass = 1;
    framesRun = g_frames;
    passes.clear();
    const auto& log = PendingCallLog();
    auto byFrameStep = [](size_t i) {
        for (const auto& [from, to] : g_frameStepCalls)
            if (i >= from && i < to) return true;
        return false;
    };
    for (size_t i = first; i < log.size(); ++i) {
        if (byFrameStep(i)) continue;
        const PendingCallRecord& r = log[i];
        if (ByDisplay(r)) continue;
        const int command = DisplayCommand(r);
        if (command == 9) break;  // the exit
        if (command == 1) {
            passes.emplace_back();
            continue;
        }
        if (passes.empty()) continue;
        for (const auto& [at, actor] : g_performed)
            if (at == i) passes.back().work.push_back("BtlActPerformAction(" + std::to_string(actor) + ")");
        passes.back().work.push_back(Text(r));
    }
}

void OrCombatantFlags2AsTheStepDoes() {
    const uint32_t x = EmuGetX() & 0xFF;
    const uint8_t v = EmuMapRead8(0x02003AA1 + x) | (EmuGetA() & 0xFF);
    EmuMapWrite8(0x02003AA1 + x, v);
    emu::Put<8>(emu::kA, v);
}

}  // namespace battletest
