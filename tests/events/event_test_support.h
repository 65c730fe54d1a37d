// A clean machine for event script tests: zeroed memory (ROM image included), a reset CPU
// state, the pending log cleared, and a current party 1 led by object 0. Scripts are
// assembled with the event script assembler and planted in the ROM image's script banks.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../tools/event_script_asm.h"
#include "common/pending_call.h"
#include "game/events/sound_commands.h"
#include "store/display.h"
#include "game/events/event_script.h"
#include "game/events/touch_rules.h"
#include "machine/cpu_state.h"
#include "bridges/port_bridges.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "support/memory_snapshot.h"
#include "wram/events.h"

inline constexpr uint32_t kScriptBase = 0xFA4000;  // clear of the positions the port hooks

class EventTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        EmuResetCpuState();
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        EmuResetPortBridgeState();
        EmuResetStrayCounts();
        PendingReset();
        UiFlags = 0;
        EvtResetTouchRules();
        PortSceneWaitCode = kEvtNoSceneWaitCode;
        wram::kCurrentParty.Set(1);
        SetObjectParty(0, 0x41);
        EmuMapWrite16(wram::kActiveLeader.address, 0);
        for (uint32_t k = 1; k < 50; ++k) EmuMapWrite16(wram::kActiveLeader.address + 2 * k, kEvtEmptyEntry);
        wram::kEventCallCounter.Set(1);  // the first call is not a rebuild call
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        EmuResetPortBridgeState();
        EvtResetTouchRules();
        EvtSetVirtualPadServices(nullptr);
        EvtSetSoundPost(nullptr);
        PortSceneWaitCode = kEvtNoSceneWaitCode;
        PendingReset();
        UiFlags = 0;
    }

    // Assembles `listing` at `origin`, plants it and points the event there.
    evtasm::Program Load(const std::string& listing, uint32_t origin = kScriptBase) {
        evtasm::Program p = evtasm::AssembleAndPlant(origin, listing);
        EXPECT_TRUE(p.ok()) << p.error;
        EvtSetScriptPointer(origin);
        return p;
    }

    static uint32_t Pointer() { return static_cast<uint32_t>(EvtGetScriptPointer()); }
    static uint32_t Record(uint32_t n) { return wram::kFieldObjectRecords + wram::kFieldObjectRecordSize * n; }
    static void SetObjectParty(uint32_t n, uint8_t partyByte) { EmuMapWriteByte(Record(n), partyByte); }
    static uint8_t Byte(uint32_t address) { return EmuMapReadByte(address); }
    static uint32_t Depth() { return wram::kEventDepthOffset.Get(); }

    // Calls the interpreter until the pointer reaches `address`; the number of calls made,
    // or -1 when it does not get there within `limit` calls.
    static int CallsUntil(uint32_t address, int limit) {
        for (int calls = 0; calls <= limit; ++calls) {
            if (Pointer() == address) return calls;
            EvtRunEventScript();
        }
        return -1;
    }

    static std::vector<std::string> CallNames() {
        std::vector<std::string> names;
        for (const PendingCallRecord& r : PendingCallLog()) names.push_back(r.name);
        return names;
    }

private:
    MemorySnapshot saved_;
};

// A short tap on the touch screen that the field's tap-to-confirm hook sees: slot 0 up and
// the tap registered. TapRelease() lets the slot go quiet again.
inline double EvtTestTapClock() { return 50.0; }
inline void TapAndHoldUp() {
    EmuSetBridgeClock(EvtTestTapClock);
    AppQueueTouchEvent(0, kAppTouchEventDown, 10.0f, 10.0f);
    AppUpdateTouches();
    EmuUpdateTapDetect();
    AppQueueTouchEvent(0, kAppTouchEventUp, 10.0f, 10.0f);
    AppUpdateTouches();
    EmuUpdateTapDetect();
}
inline void TapRelease() {
    AppUpdateTouches();
    EmuClearTapped();
    EmuSetBridgeClock(nullptr);
}
