// A harness for the world map's scene programs: the scene runs its own frames through
// the real frame interrupt (the flight view's transfer states, so every frame wait is one
// end of frame); each end of frame is counted and may run a test's step (the stand-in for
// an object handler moving a scene word); past a budget it throws, which is how a test
// leaves a scene that never returns.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/scene_programs.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "render/event_effects.h"
#include "support/battle_set_ups.h"

namespace scenetest {

struct BudgetSpent {};

struct FrameLog {
    int frames = 0;
    int budget = 100000;
    std::function<void(int)> onFrame;
};
inline FrameLog g_log;

inline int CountingEndOfFrame() {
    if (battletrace::BattleFrame()) return 1;
    ++g_log.frames;
    if (g_log.onFrame) g_log.onFrame(g_log.frames);
    if (g_log.frames >= g_log.budget) throw BudgetSpent{};
    return 1;
}

inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

inline constexpr uint32_t kBrightness = 0x02000023, kTarget = 0x02000022, kTick = 0x02000024;
inline constexpr uint32_t kHdmaFlags = 0x020000E9, kViewFlags = 0x0200001E, kSceneNumber = 0x020000CA;
inline constexpr uint32_t kSceneWord0 = 0x0200B650;
inline constexpr uint32_t kDisplayControl = 0x03007100, kInterruptEnable = 0x03007200, kHdmaEnable = 0x0300720C;
inline constexpr uint32_t kFixedColour = 0x03007132;
inline constexpr uint32_t kWindowTable = 0x0200620E, kWindowTable2 = 0x0200658E;
inline constexpr uint32_t kLinePointerTop = 0x02006208;
inline constexpr uint32_t kPalette = 0x0200E000;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        savedPpu_ = EmuPpuRegisters;
        savedWindow_ = EmuObjVramWindow;
        savedMode_ = EmuScreenMode;
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuClearObjVramWindow();
        EmuResetCpuState();
        PendingReset();
        g_log = FrameLog{};
        EmuEndFrameHook = &CountingEndOfFrame;
        // The flight view's frame interrupt states: every VBlank pass counts the tick.
        SetB(0x02001504, 1);
        SetB(0x02001500, 1);
        SetW(0x02000044, 0x8000);
        SetW(0x02000046, 0x8000);
        WmVehicleVariantFlag = 0;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        GfxStopEventEffect();
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), savedVram_.size());
        EmuPpuRegisters = savedPpu_;
        EmuObjVramWindow = savedWindow_;
        EmuScreenMode = savedMode_;
        EmuJoypadAutoRead = 0;
        EmuResetCpuState();
        PendingReset();
    }
    // Runs a step at every end of frame.
    static void OnFrame(std::function<void(int)> step) { g_log.onFrame = std::move(step); }
    static int Frames() { return g_log.frames; }

    std::vector<uint8_t> savedWram_, savedIram_, savedVram_;
    EmuPpuRegistersState savedPpu_{};
    EmuObjVramWindowState savedWindow_{};
    uint8_t savedMode_ = 0;
};

}  // namespace scenetest
