// Shared fixture of the field engine's tests: clean work RAM and CPU state, neighbours in
// the call log, frames ended without a host (each end of frame is logged as
// "EmuEndFrame"), and a way out of the top loop after a number of frames.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "app/app.h"
#include "app/frame.h"
#include "game/save/save_packing.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "screens/field_overlays.h"
#include "store/menu_game_data.h"
#include "machine/vblank.h"
#include "native/field_display.h"
#include "render/fade_controls.h"
#include "support/battle_set_ups.h"

namespace fieldtest {

using Names = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Thrown by the end-of-frame hook to leave the top loop.
struct LeaveLoop {};

inline int g_frameLimit = -1;  // frames until the hook leaves the loop; -1 never
inline int g_frames = 0;
inline void (*g_onFrame)() = nullptr;

inline int EndFrameHook() {
    if (battletrace::BattleFrame()) return 1;
    PendingCall("EmuEndFrame", 0);
    ++g_frames;
    if (g_onFrame) g_onFrame();
    if (g_frameLimit >= 0 && g_frames >= g_frameLimit) throw LeaveLoop{};
    return 1;
}

inline uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
inline void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

// Marks a frame hook can put into the call log, after the "EmuEndFrame" that shows them,
// for routines that call no pending neighbour. The field frame's preparation hands the
// renderer its fixed colour, never 0 (the probe puts 0 back after each frame: start a test
// with GfxSetColourMathB(0)). The map load ends its second frame after its entrance event
// and before it asks for the fade-in: the screen still blanked (0x80), the load request
// taken, no fade running, a field map's destination (3 or more) current, and no field
// frame prepared since the last frame end. Answers whether it marked the map load.
inline constexpr const char* kPrepareFrameMark = "probe: the frame was prepared";
inline constexpr const char* kMapLoadMark = "probe: the map load's second frame";
inline bool FrameProbeMarks() {
    const bool prepared = GfxGetColourMathB() != 0;
    if (prepared) {
        PendingCall(kPrepareFrameMark, 0);
        GfxSetColourMathB(0);
    }
    const uint16_t destination = R16(0x02001F64);
    if (prepared || R8(0x03007100) != 0x80 || R8(0x02000084) != 0 || R8(0x0200004A) != 0 || (destination & 0x3FF) < 3 ||
        R16(0x02000082) != (destination & 0x1FF))
        return false;
    PendingCall(kMapLoadMark, 0);
    return true;
}

inline Bytes Read(uint32_t a, uint32_t n) {
    Bytes out;
    for (uint32_t i = 0; i < n; ++i) out.push_back(R8(a + i));
    return out;
}

// Object records: record at `offset` from 0x02000867.
inline uint32_t Obj(uint32_t offset, uint32_t field) { return 0x02000867 + offset + field; }

inline Names LoggedNames() {
    Names names;
    for (const PendingCallRecord& r : PendingCallLog()) names.push_back(r.name);
    return names;
}
inline Names NamesAmong(const Names& wanted) {
    Names names;
    for (const PendingCallRecord& r : PendingCallLog())
        if (std::find(wanted.begin(), wanted.end(), r.name) != wanted.end()) names.push_back(r.name);
    return names;
}
inline std::vector<std::vector<int64_t>> ArgsOf(const char* name) {
    std::vector<std::vector<int64_t>> out;
    for (const PendingCallRecord& r : PendingCallLog())
        if (r.name == name) out.push_back(r.args);
    return out;
}
inline int IndexOf(const char* name) {
    const Names n = LoggedNames();
    const auto it = std::find(n.begin(), n.end(), name);
    return it == n.end() ? -1 : static_cast<int>(it - n.begin());
}

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        PendingReset();
        UiFlags = 0;
        AppFocusState = kAppFocusHeld;
        runningFlag_ = AppRunningFlag;
        AppRunningFlag = 1;
        g_frameLimit = -1;
        g_frames = 0;
        g_onFrame = nullptr;
        EmuEndFrameHook = &EndFrameHook;
        FldSetFocusPump(nullptr);
        FldSetExtraTriggerList(nullptr, 0);
        FldSoftResetArmed = FldMapJustLoaded = FldAutoSaveRequest = FldLastMenuType = 0;
        FldSnapshotAfterWorldMap = FldAutoSaveCause = FldMainMenuVisited = FldAutoSaveArmed = 0;
        SaveQuickSaved = 0;
        EvtGameStartDone = MapFlagAreaCopied = 0;
        SetIdleEvent();
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        AppRunningFlag = runningFlag_;
        AppFocusState = kAppFocusHeld;
        FldSetFocusPump(nullptr);
        FldSetExtraTriggerList(nullptr, 0);
        EmuResetCpuState();
        PendingReset();
        UiFlags = 0;
    }

    static void SetIdleEvent() {
        W16(0x020000E5, 0);
        W8(0x020000E7, 0xFA);
    }
    static void SetEvent(uint16_t offset, uint8_t bank) {
        W16(0x020000E5, offset);
        W8(0x020000E7, bank);
    }
    // The leader at record offset `leader`, standing on tile (x, y) under player control.
    static void PlaceLeader(uint16_t leader, uint8_t x, uint8_t y) {
        W16(0x02000803, leader);
        W16(Obj(leader, 3), x * 16);
        W16(Obj(leader, 6), y * 16);
        W8(Obj(leader, 2), 0);
        W8(Obj(leader, 5), 0);
        W8(Obj(leader, 21), 2);
        W8(0x020000AF, x);
        W8(0x020000B0, y);
    }

private:
    int32_t runningFlag_ = 1;
};

}  // namespace fieldtest
