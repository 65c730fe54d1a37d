// Shared fixture of the battle display step tests: work RAM and internal RAM cleared and put
// back after each test (the object VRAM window too), the battle's data bank, the pending log empty; a synthetic ROM image
// of zeros; game tiles built from pixel grids.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"
#include "support/rom_image.h"

namespace frame_steps_test {

class FrameStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        savedWindow_ = EmuObjVramWindow;
        EmuResetCpuState();
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), kEmuInternalRamSize);
        EmuObjVramWindow = savedWindow_;
        EmuResetCpuState();
        PendingReset();
    }

    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    static uint16_t W(uint32_t a) { return EmuMapRead16(a); }
    static void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
    static void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
    static std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
        std::vector<uint8_t> out(n);
        for (uint32_t i = 0; i < n; ++i) out[i] = EmuMapRead8(a + i);
        return out;
    }
    static void Fill(uint32_t a, uint32_t n, uint8_t v) {
        for (uint32_t i = 0; i < n; ++i) EmuMapWrite8(a + i, v);
    }


private:
    MemorySnapshot savedWram_;
    MemorySnapshot savedIram_;
    EmuObjVramWindowState savedWindow_{};
};

// A fixture whose ROM image is all zeros but for what a test plants.
class FrameStepsRomTest : public FrameStepsTest {
protected:
    RomImageSandbox rom_;
};

// One 8 x 8 game tile (4 bits a pixel, planar: row r has planes 0/1 at 2r, 2r + 1 and
// planes 2/3 at 16 + 2r, 17 + 2r; bit 7 the leftmost pixel) from its 64 colour indexes,
// row by row.
inline std::array<uint8_t, 32> PlanarTile(const std::array<uint8_t, 64>& pixels) {
    std::array<uint8_t, 32> t{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const uint8_t v = pixels[8 * r + c];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> c);
            if (v & 1) t[2 * r] |= bit;
            if (v & 2) t[2 * r + 1] |= bit;
            if (v & 4) t[16 + 2 * r] |= bit;
            if (v & 8) t[17 + 2 * r] |= bit;
        }
    return t;
}

}  // namespace frame_steps_test
