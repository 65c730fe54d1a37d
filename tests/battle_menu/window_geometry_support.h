// Fixture of the battle window geometry tests: cleared work RAM and video RAM, put back
// after each test, and a stand-in for the battle frame update, which is not built yet: it
// leaves in memory what the real upload leaves, so the tests observe memory and keep
// passing when the real routine arrives.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/battle/battle_menu.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_display.h"
#include "support/memory_snapshot.h"

namespace window_geometry {

// Where the tables lie (record n at + 4n: first value, then second value).
inline constexpr uint32_t kBandA = 0x02004306, kLine1 = 0x020043F6, kLine2 = 0x02004776,
                          kLine3 = 0x02004AF6, kCopy1 = 0x02004E76, kCopy2 = 0x02004F76,
                          kCopy3 = 0x02005096, kBandB = 0x020051D6, kSaved = 0x020052D6,
                          kFixed = 0x020053D6, kBandC = 0x02005476, kDirect = 0x02000100;

inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint16_t First(uint32_t table, uint32_t n) { return W(table + 4 * n); }
inline uint16_t Second(uint32_t table, uint32_t n) { return W(table + 4 * n + 2); }

inline std::vector<uint8_t> Bytes(uint32_t first, uint32_t count) {
    std::vector<uint8_t> out(count);
    for (uint32_t i = 0; i < count; ++i) out[i] = B(first + i);
    return out;
}

// ---- stand-ins ----------------------------------------------------------------------------

// The window pieces: source, destination (rows 64 bytes apart), row bytes, rows.
struct Piece {
    uint16_t source, destination, width, rows;
};
inline constexpr Piece kPieces[19] = {
    {0x5AD6, 0x585A, 24, 8}, {0x5B96, 0x5872, 14, 8}, {0x5C06, 0x5880, 8, 8}, {0x5C46, 0x5888, 12, 8},
    {0x5D32, 0x8CEA, 14, 5}, {0x5D32, 0x8D6A, 14, 5}, {0x5D32, 0x8DEA, 14, 5}, {0x5D32, 0x8E6A, 14, 5},
    {0x5D78, 0x8CF6, 14, 5}, {0x5D78, 0x8D76, 14, 5}, {0x5D78, 0x8DF6, 14, 5}, {0x5D78, 0x8E76, 14, 5},
    {0x5C06, 0x8D52, 8, 8},  {0x5C46, 0x8D5A, 12, 8}, {0x5DBE, 0x8D2C, 24, 6}, {0x5D32, 0x8CEC, 14, 5},
    {0x5D78, 0x8D04, 14, 5}, {0x5ECE, 0x8D2C, 14, 8}, {0x5B96, 0x8D44, 14, 8},
};
// Whether piece p's rectangle in its tile map holds its source rows.
inline bool PieceCopied(uint32_t piece) {
    const Piece& p = kPieces[piece];
    for (uint32_t row = 0; row < p.rows; ++row)
        for (uint32_t i = 0; i < p.width; ++i)
            if (B(0x02000000 + p.destination + 64 * row + i) != B(0x02000000 + p.source + p.width * row + i))
                return false;
    return true;
}

// ---- fixture ------------------------------------------------------------------------------

class WindowGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        savedFlags_ = BattleDisplayFlags;
        ClearMachine();
    }
    // Work RAM and video RAM cleared, registers reset, the stand-ins in place: the start
    // of every test, and of every case of a table.
    void ClearMachine() {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EmuResetCpuState();
        EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
        BattleDisplayFlags.bottomArea = 0;
        BMenuListCaptionFlag = 0;
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), kEmuWorkRamSize);
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), kEmuVramSize);
        BattleDisplayFlags = savedFlags_;
        BMenuListCaptionFlag = 0;
        EmuResetCpuState();
        PendingReset();
    }

private:
    MemorySnapshot savedWram_;
    MemorySnapshot savedVram_;
    BattleDisplayFlagsState savedFlags_{};
};

}  // namespace window_geometry
