// Ending frames without a host, over the cinematics' fixture (clean memory and CPU state,
// a synthetic ROM image, each end of frame counted with an optional action standing for
// the host frame): clean video memory too, the ending's start values, and frames run as
// the ending loop runs them (the tasks, then the frame step), recording chosen work-RAM
// words after each.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "demos/demo_test_support.h"
#include "game/ending/ending_frame.h"
#include "game/ending/ending_run.h"
#include "game/ending/ending_startup.h"
#include "game/ending/ending_tasks.h"
#include "render/ending_fog.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"

namespace endframe {

using demotest::DataBank;
using demotest::R16;
using demotest::R8;
using demotest::SetCarry;
using demotest::SetDataBank;
using demotest::W16;
using demotest::W8;
inline bool Carry() { return (EmuFlags & 1u) != 0; }
inline int& g_hostFrames = demotest::g_frames;
inline void (*&g_inHostFrame)() = demotest::g_onFrame;

class EndingFrameTest : public demotest::DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EndResetWork();
        EndInitTasks();
    }
    // Shots show floor pictures and fog: nothing of them outlives a test.
    void TearDown() override {
        GfxDestroyMode7Floor();
        GfxSetMode7FloorEnabled(0);
        GfxDestroyEndingFog();
        EndFloorActive = 0;
        EndLineTableFlag = 1;
        DemoTest::TearDown();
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
};

}  // namespace endframe
