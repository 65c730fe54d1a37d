// Fixture of the display script tests: the frame steps fixture with real battle frames
// counted, video memory kept and put back too, and register helpers.
#pragma once

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "battle_display/frame_loop_harness.h"
#include "battle_display/frame_steps_fixture.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace display_scripts_test {

class DisplayScriptsTest : public frame_loop_harness::FrameLoopTestOn<frame_steps_test::FrameStepsRomTest> {
protected:
    void SetUp() override {
        FrameLoopTestOn::SetUp();
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kX, 0);
        emu::Put<16>(emu::kY, 0);
    }
    void TearDown() override {
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), kEmuVramSize);
        FrameLoopTestOn::TearDown();
    }
    static uint32_t A() { return emu::Get<16>(emu::kA); }
    static uint32_t X() { return emu::Get<16>(emu::kX); }
    static uint32_t Y() { return emu::Get<16>(emu::kY); }
    static void SetRegs(uint32_t a, uint32_t x, uint32_t y) {
        emu::Put<16>(emu::kA, a);
        emu::Put<16>(emu::kX, x);
        emu::Put<16>(emu::kY, y);
    }
    // A routine around a native call: A, X, Y, the flags and the zero source as they were.
    static void ExpectKeepsRegistersAndFlags(void (*routine)()) {
        SetRegs(0x1234, 0x5678, 0x9ABC);
        EmuFlags = 3;
        EmuZeroSource = 0;
        routine();
        EXPECT_EQ(A(), 0x1234u);
        EXPECT_EQ(X(), 0x5678u);
        EXPECT_EQ(Y(), 0x9ABCu);
        EXPECT_EQ(EmuFlags, 3u);
        EXPECT_EQ(EmuZeroSource, 0u);
    }

private:
    MemorySnapshot savedVram_;
};

}  // namespace display_scripts_test
