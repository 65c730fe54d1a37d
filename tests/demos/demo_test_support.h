// Shared fixture of the cinematics' tests: clean work RAM, internal RAM and CPU state, a
// synthetic ROM image, neighbours in the call log, and demo frames ended without a host
// (each end of frame counted, with an optional action standing for the host frame).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "support/rom_image.h"

namespace demotest {

inline uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
inline void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
inline void SetDataBank(uint32_t b) { EmuRegisterFileHost()[kEmuRegDataBank] = static_cast<uint8_t>(b); }
inline void SetCarry(bool c) { EmuFlags = (EmuFlags & ~1u) | (c ? 1u : 0u); }

inline int g_frames = 0;
inline void (*g_onFrame)() = nullptr;  // the host frame's part of a test
inline int EndFrameHook() {
    ++g_frames;
    if (g_onFrame) g_onFrame();
    return 1;
}

// The machine of a demo test: before it, clean memory and CPU state and counted frames;
// after it, the frame hook and the CPU state left as they were found.
inline void StartDemoMachine() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
    EmuResetCpuState();
    PendingReset();
    g_frames = 0;
    g_onFrame = nullptr;
    EmuEndFrameHook = &EndFrameHook;
}
inline void StopDemoMachine() {
    EmuEndFrameHook = nullptr;
    g_onFrame = nullptr;
    EmuResetCpuState();
    PendingReset();
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override { StartDemoMachine(); }
    void TearDown() override { StopDemoMachine(); }
    RomImageSandbox rom_;
};

}  // namespace demotest
