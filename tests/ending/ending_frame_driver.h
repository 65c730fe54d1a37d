// Ending frames without a host: clean work RAM, internal RAM, video and palette memory
// and CPU state, the ending's start values, and frames run as the ending loop runs them
// (the tasks, then the frame step), the end of each emulated frame counted by a hook
// that stands for the host frame. A frame can record chosen work-RAM words.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_startup.h"
#include "game/ending/ending_tasks.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "support/rom_image.h"

namespace endframe {

inline uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
inline void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
inline void SetDataBank(uint32_t b) { EmuRegisterFileHost()[kEmuRegDataBank] = static_cast<uint8_t>(b); }
inline void SetCarry(bool c) { EmuFlags = (EmuFlags & ~1u) | (c ? 1u : 0u); }
inline bool Carry() { return (EmuFlags & 1u) != 0; }

inline int g_hostFrames = 0;
inline void (*g_inHostFrame)() = nullptr;  // what a test sees inside the host frame
inline int CountHostFrame() {
    ++g_hostFrames;
    if (g_inHostFrame) g_inHostFrame();
    return 1;
}

class EndingFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EmuResetCpuState();
        PendingReset();
        g_hostFrames = 0;
        g_inHostFrame = nullptr;
        EmuEndFrameHook = &CountHostFrame;
        EndResetWork();
        EndInitTasks();
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        g_inHostFrame = nullptr;
        EmuResetCpuState();
        PendingReset();
    }
    // One pass of the ending loop without its scene step.
    static void Frame() {
        EndRunTasks();
        EndFrameStep();
    }
    // n frames; after each, the words at `watched` (one row per frame).
    static std::vector<std::vector<uint32_t>> Frames(int n, const std::vector<uint32_t>& watched = {}) {
        std::vector<std::vector<uint32_t>> rows;
        for (int i = 0; i < n; ++i) {
            Frame();
            std::vector<uint32_t> row;
            for (uint32_t a : watched) row.push_back(R16(a));
            rows.push_back(row);
        }
        return rows;
    }
    RomImageSandbox rom_;
};

}  // namespace endframe
