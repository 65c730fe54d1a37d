// Running a world-map view in a test: memory saved and put back, the host frame replaced
// by a hook that counts frames, lets the test act at each end of frame (standing in for
// the travel update and the object handlers, which are not built) and leaves a view that
// would run on by throwing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/lzss_encoder.h"
#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "game/worldmap/ground_view.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"
#include "render/world_scene.h"
#include "support/battle_set_ups.h"
#include "support/memory_snapshot.h"

namespace wmview {

struct LeftTheView {};

inline int g_frames = 0;
inline int g_frameLimit = 1000;
inline std::function<void(int)> g_onFrame;

inline int CountingFrame() {
    if (battletrace::BattleFrame()) return 1;
    ++g_frames;
    if (g_onFrame) g_onFrame(g_frames);
    if (g_frames > g_frameLimit) throw LeftTheView{};
    return 1;
}

inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

inline std::vector<std::string> Names(const std::vector<std::string>& among) {
    std::vector<std::string> out;
    for (const PendingCallRecord& r : PendingCallLog())
        if (std::find(among.begin(), among.end(), r.name) != among.end()) out.push_back(r.name);
    return out;
}

// A packed block planted in the ROM image and the 3-byte game pointer that names it as the
// world map's pointers do (0xE81B2 above its place).
inline void PlantPacked(uint32_t romOffset, const std::vector<uint8_t>& data, uint32_t pointerAt) {
    const std::vector<uint8_t> packed = LzssEncode(data);
    std::memcpy(EmuMemory::Rom() + romOffset, packed.data(), packed.size());
    const uint32_t named = romOffset + kWmRelocation;
    EmuMapWrite8(pointerAt, named & 0xFF);
    EmuMapWrite8(pointerAt + 1, (named >> 8) & 0xFF);
    EmuMapWrite8(pointerAt + 2, 0x80 + (named >> 16));
}

class WorldMapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        iram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        rom_.assign(EmuMemory::Rom(), EmuMemory::Rom() + kEmuRomSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        std::memset(EmuMemory::Rom(), 0, kEmuRomSize);
        tables_ = EmuLineTables;
        mode_ = EmuScreenMode;
        window_ = EmuObjVramWindow;
        EmuResetCpuState();
        PendingReset();
        g_frames = 0;
        g_frameLimit = 1000;
        g_onFrame = nullptr;
        EmuEndFrameHook = &CountingFrame;
        GlobalSaveRequest = GlobalSaveStage = GlobalSaveKind = 0;
        SaveQuickSaved = 0;
        WmTouchResetRequest = 0;
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        g_onFrame = nullptr;
        GfxLeaveWorld3d();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        std::memcpy(EmuMemory::InternalRam(), iram_.data(), iram_.size());
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Rom(), rom_.data(), rom_.size());
        EmuLineTables = tables_;
        EmuScreenMode = mode_;
        EmuObjVramWindow = window_;
        GlobalSaveRequest = GlobalSaveStage = GlobalSaveKind = 0;
        SaveQuickSaved = 0;
        WmTouchResetRequest = 0;
        EmuResetCpuState();
        PendingReset();
    }
    std::vector<uint8_t> wram_, iram_, vram_;
    MemorySnapshot rom_;
    decltype(EmuLineTables) tables_{};
    uint8_t mode_ = 0;
    EmuObjVramWindowState window_{};
};

}  // namespace wmview
