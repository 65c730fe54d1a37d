// Test support of the battle window drawers: emulated memory put back after each test,
// the pending neighbours of the drawers answering as the real ones would leave memory,
// and a reader that dumps a rectangle of 16-bit cells for row comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "common/pending_call.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/memory_snapshot.h"

namespace window_cells {

using Row = std::vector<uint16_t>;

// `rows` rows of `width` cells from `first`, rows `stride` bytes apart.
inline std::vector<Row> Cells(uint32_t first, uint32_t width, uint32_t rows, uint32_t stride) {
    std::vector<Row> out(rows);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < width; ++c) out[r].push_back(EmuMapRead16(first + r * stride + 2 * c));
    return out;
}
inline Row CellRow(uint32_t first, uint32_t width) { return Cells(first, width, 1, 0)[0]; }
// `count` cells of VRAM from a word address.
inline Row VramCells(uint32_t wordAddress, uint32_t count) {
    return CellRow(kEmuVramBase + 2 * wordAddress, count);
}

// The game attribute byte as a cell attribute: tile page, flips, palette.
inline uint32_t CellAttribute(uint32_t a) { return (a & 0x03) | (a & 0xC0) >> 4 | (a & 0x1C) << 2; }

class WindowCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        wram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        iram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        vram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EmuResetCpuState();
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        PendingReset();
        emu::Put<16>(emu::kA, 0);
        emu::Put<16>(emu::kX, 0);
        emu::Put<16>(emu::kY, 0);
    }
    void TearDown() override {
        EmuResetCpuState();
        PendingReset();
        std::memcpy(EmuMemory::WorkRam(), wram_.data(), wram_.size());
        std::memcpy(EmuMemory::InternalRam(), iram_.data(), iram_.size());
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
    }
    static void SetBytes(uint32_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) EmuMapWrite8(address++, b);
    }

private:
    MemorySnapshot wram_, iram_, vram_;
};

}  // namespace window_cells
