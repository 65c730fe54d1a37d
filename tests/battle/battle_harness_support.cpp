#include "battle_harness_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/battle_flow.h"
#include "game/battle/frame_step.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"

namespace battletest {

namespace {

constexpr uint32_t kActionLinks = 0x02003184;
constexpr uint32_t kActionWords = 0x02003420;
constexpr uint32_t kActionTargets = 0x02003520;
constexpr uint32_t kActionWaits = 0x02003620;
constexpr uint32_t kFrameCounter = 0x0200000E;
constexpr uint32_t kFrameStepHeld = 0x0200E9C4;
constexpr int kPassLimit = 200;  // a test that runs away is stopped here

constexpr uint32_t kEndRequest = 0x02003A6E, kChainedMode = 0x02003EE0, kHold = 0x02003A95;
constexpr uint8_t kWriteBackAndLeave = 10;

int g_leavePass = 1;
std::function<void(int)> g_frameHook;
// The pending call log's ranges [first, end) that frame steps made.
std::vector<std::pair<size_t, size_t>> g_frameStepCalls;
// The actions the performer performed: the log index of its dispatch's first call and the
// actor (Y there).
std::vector<std::pair<size_t, int>> g_performed;

void SeePerformance() { g_performed.push_back({PendingCallLog().size() - 1, static_cast<int>(EmuGetY() & 0xFF)}); }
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
constexpr uint32_t kGfxStartDisplay = 0, kGfxRunScript = 4, kGfxFormationDone = 12;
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

void BattleFrame() {
    const uint32_t command = EmuGetA() & 0xFF;
    if (command == kGfxFormationDone) SaveBeforeSetUp();
    if (g_settingUp && (command == kGfxStartDisplay || command == kGfxRunScript)) PutPlantedStateBack();  // the set-up's last step
    if (command != 1) return;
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
    if (EmuMapRead8(kFrameStepHeld) == 0) {
        // The frame step's own calls are no work of a pass.
        const size_t first = PendingCallLog().size();
        BtlRunFrameStep();
        g_frameStepCalls.push_back({first, PendingCallLog().size()});
    }
    if (g_frameHook) g_frameHook(g_frames);
}

std::string Text(const PendingCallRecord& r) {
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
    PendingSetAction("BGfxRunCommand", BattleFrame);
    PendingSetAction("BCmdClearActionFlag", SeePerformance);
}

void BattleHarnessTest::TearDown() {
    g_frameHook = nullptr;
    g_leavePass = 1;
    BattleTest::TearDown();
}

void BattleHarnessTest::GoOnUntilPass(int pass) { g_leavePass = pass; }

void BattleHarnessTest::OnFrame(std::function<void(int)> hook) { g_frameHook = std::move(hook); }

std::vector<std::string> BattleHarnessTest::Calls() {
    std::vector<std::string> calls;
    for (const PendingCallRecord& r : PendingCallLog()) calls.push_back(Text(r));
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
        const int command = r.name == "BGfxRunCommand" && !r.args.empty() ? static_cast<int>(r.args[0] & 0xFF) : -1;
        if (command == 9) break;  // the exit
        if (command == 1) {
            passes.emplace_back();
            continue;
        }
        if (passes.empty()) continue;
        std::string text = Text(r);
        for (const auto& [at, actor] : g_performed)
            if (at == i) text = "BtlActPerformAction(" + std::to_string(actor) + ")";
        passes.back().work.push_back(text);
    }
}

void OrCombatantFlags2AsTheStepDoes() {
    const uint32_t x = EmuGetX() & 0xFF;
    const uint8_t v = EmuMapRead8(0x02003AA1 + x) | (EmuGetA() & 0xFF);
    EmuMapWrite8(0x02003AA1 + x, v);
    emu::Put<8>(emu::kA, v);
}

}  // namespace battletest
