// A world map for the flight tests: work RAM, internal RAM, video memory and palette
// cleared and given back, a zeroed ROM image, a 256 x 256 tile map of one tile id with
// tiles set by the test, the position and flight variables, flight scripts assembled at
// the script base (ROM 0x087A0000, game address 0xFA0000), and an end of frame that
// raises the world map's frame flag the way the frame interrupt does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/flight_travel.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/line_tables.h"
#include "machine/screen_mode.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "support/rom_image.h"
#include "../../tools/event_script_asm.h"

namespace flight {

inline constexpr uint32_t kTileMap = 0x02010000;
inline constexpr uint32_t kScriptBase = 0xFA0000;  // game address of ROM 0x087A0000
inline constexpr uint32_t kEventFlags = 0x02001E80;

inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// Frames ended since the fixture began, and how the frame flag 0x02000024 rises: every
// frame, or never (0).
inline int g_framesEnded = 0;
inline int g_raiseFlagEvery = 1;
inline int RaisingEndOfFrame() {
    ++g_framesEnded;
    if (g_raiseFlagEvery > 0 && g_framesEnded % g_raiseFlagEvery == 0) SetB(0x02000024, B(0x02000024) + 1);
    return 1;
}

class FlightFixture : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        savedVram_.assign(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        EmuResetCpuState();
        EmuClearObjVramWindow();
        savedTables_ = EmuLineTables;
        savedMode_ = EmuScreenMode;
        EmuInitLineTables();
        EmuSetLineRecordSize(46);
        EmuScreenMode = kScreenModeWorldFlight;
        PendingReset();
        g_framesEnded = 0;
        g_raiseFlagEvery = 1;
        EmuEndFrameHook = &RaisingEndOfFrame;
        // Frame interrupt states that do nothing: the end of frame alone raises the flag.
        SetB(0x02001500, 6);
        SetB(0x02001504, 6);
        FillTiles(0x00);
        SetPosition(0x808, 0x808);
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        EmuLineTables = savedTables_;
        EmuScreenMode = savedMode_;
        std::memcpy(EmuMemory::WorkRam(), saved_.data(), saved_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        std::memcpy(EmuMemory::Vram(), savedVram_.data(), savedVram_.size());
        PendingReset();
    }

    // ---- map and position ------------------------------------------------------------
    static void FillTiles(uint8_t id) { std::memset(EmuMemory::WorkRam() + (kTileMap - kEmuWorkRamBase), id, 0x10000); }
    static void SetTile(uint32_t column, uint32_t row, uint8_t id) { SetB(kTileMap + (row & 0xFF) * 256 + (column & 0xFF), id); }
    // Pixel position with a zero fraction; the high bytes of both coordinates stay 0.
    static void SetPosition(uint32_t px, uint32_t py, uint32_t fraction = 0) {
        SetB(0x02000033, fraction);
        SetW(0x02000034, px);
        SetB(0x02000036, 0);
        SetB(0x02000037, fraction);
        SetW(0x02000038, py);
        SetB(0x0200003A, 0);
    }
    static uint32_t PixelX() { return W(0x02000034); }
    static uint32_t PixelY() { return W(0x02000038); }
    // The world word 0x02001F64 (the destination map while the world map runs).
    static void SetWorld(uint32_t word) { SetW(0x02001F64, word); }
    static void SetHeading(uint32_t degrees) { SetW(0x02000073, degrees); }
    static uint32_t Heading() { return W(0x02000073); }
    static int32_t TurnRate() { return static_cast<int32_t>(EmuMapRead32(0x02000029)); }
    static void SetTurnRate(int32_t v) { EmuMapWrite32(0x02000029, static_cast<uint32_t>(v)); }
    static void SetPad(uint32_t pad) { SetW(0x02000004, pad); }
    static void SetEventFlag(uint32_t n, bool on) {
        const uint32_t at = kEventFlags + (n >> 3);
        SetB(at, on ? (B(at) | 1u << (n & 7)) : (B(at) & ~(1u << (n & 7))));
    }
    static bool EventFlag(uint32_t n) { return (B(kEventFlags + (n >> 3)) >> (n & 7) & 1) != 0; }

    // ---- flight scripts ----------------------------------------------------------------
    // Assembles a flight script at a game address of the ROM image and plants it.
    static evtasm::Program Script(std::string_view listing, uint32_t at = kScriptBase) {
        evtasm::Program p = evtasm::AssembleAndPlant(at, listing, evtasm::FlightCommandLength);
        EXPECT_TRUE(p.ok()) << p.error;
        return p;
    }
    // Starts a script the way the world-map loop does: pointer, offset 0, bit 0.
    static void StartScript(uint32_t address) {
        SetB(0x020000EA, address);
        SetB(0x020000EB, address >> 8);
        SetB(0x020000EC, address >> 16);
        SetW(0x020000ED, 0);
        SetB(0x020000E7, B(0x020000E7) | 0x01);
    }
    static uint32_t ScriptPointer() { return B(0x020000EA) | B(0x020000EB) << 8 | B(0x020000EC) << 16; }
    static bool ScriptRuns() { return (B(0x020000E7) & 1) != 0; }

    RomImageSandbox rom_;
    std::vector<uint8_t> saved_, savedIram_, savedVram_;
    EmuLineTablesState savedTables_{};
    uint8_t savedMode_ = 0;
};

}  // namespace flight
