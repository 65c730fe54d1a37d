// Display set-up of the world map's views: the HDMA channels and line tables of the
// mode-7 floor, the fixed colour and the windows; cleared VRAM maps; the sky gradient
// and the table of whole steps per frame.
#include "game/worldmap/worldmap_sprites.h"

#include <initializer_list>

#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/native.h"

namespace {

struct Channel {
    uint32_t n;
    uint8_t control, destination;
    uint16_t table;
    uint8_t tableBank, dataBank;
};

// The matrix channels first, then the BG2 scroll (flight only), colour and windows.
constexpr Channel kMatrixChannels[] = {
    {4, 0x42, 0x1B, 0x009F, 0x00, 0x00},
    {5, 0x42, 0x1C, 0x00A6, 0x00, 0x00},
    {6, 0x42, 0x1D, 0x00AD, 0x00, 0x00},
    {7, 0x42, 0x1E, 0x00B4, 0x00, 0x00},
};
constexpr Channel kScrollChannel{1, 0x42, 0x0F, 0x00BB, 0x00, 0x7E};
constexpr Channel kLateChannels[] = {
    {2, 0x42, 0x32, 0x6000, 0x7E, 0x7E},
    {3, 0x44, 0x26, 0x6207, 0x7E, 0x7E},
};

void Program(const Channel& c) {
    const uint32_t record = kEmuDmaChannels + 16 * c.n;
    EmuMapWrite8(record + 0, c.control);
    EmuMapWrite8(record + 1, c.destination);
    EmuMapWrite16(record + 2, c.table);
    EmuMapWrite8(record + 4, c.tableBank);
    EmuMapWrite8(record + 7, c.dataBank);
}

// 124 lines from the first pointer, 100 lines from the second, then the end byte.
void WriteLineTable(uint32_t table, bool withPointers, uint16_t first = 0, uint16_t second = 0) {
    EmuMapWrite8(table, 0xFC);
    EmuMapWrite8(table + 3, 0xE4);
    EmuMapWrite8(table + 6, 0);
    if (!withPointers) return;
    EmuMapWrite16(table + 1, first);
    EmuMapWrite16(table + 4, second);
}

void SetUpHdma(bool flight) {
    for (uint32_t table : {wram::wm::kWmLineTableM7A, wram::wm::kWmLineTableM7B, wram::wm::kWmLineTableM7C, wram::wm::kWmLineTableM7D})
        WriteLineTable(table, false);
    WriteLineTable(wram::wm::kWmColourLineTable, true, 0x6007, 0x60FF);
    WriteLineTable(wram::wm::kWmWindowLineTable, true, 0x620E, 0x63FE);
    for (const Channel& c : kMatrixChannels) Program(c);
    if (flight) Program(kScrollChannel);
    for (const Channel& c : kLateChannels) Program(c);
}

void ClearVramWords(uint32_t wordAddress, uint32_t words) {
    EmuMapWrite16(kEmuVmadd, wordAddress);
    EmuVramAddressToBytes();
    EmuMapWrite16(kEmuVmdata, 0);
    for (uint32_t i = 0; i < words; ++i) EmuWriteVramPort();
}

}  // namespace

extern "C" {

void WmSetUpFlightHdma() { SetUpHdma(true); }
void WmSetUpGroundHdma() { SetUpHdma(false); }

void WmClearVramMaps() {
    ClearVramWords(0x4000, 1024);
    ClearVramWords(0x5000, 32);
}

void WmWriteVramHighBytes() {
    // The game's stores to the data-high register reach no port service: only the
    // register image changes.
    EmuMapWrite8(kEmuVmain, 0x80);
    EmuMapWrite16(kEmuVmadd, 0x4C00);
    for (int i = 0; i < 32; ++i) EmuMapWrite8(kEmuVmdata + 1, 0x00);
    for (int i = 0; i < 32; ++i) EmuMapWrite8(kEmuVmdata + 1, 0x40);
}

void WmBuildSkyGradient() {
    uint32_t b = 0x1200, g = 0x0900;
    for (uint32_t i = 0;; ++i) {
        wram::wm::kWmScratch.Set(b);
        wram::wm::kWmMoveUp.Word().Set(g);
        EmuMapWrite8(wram::wm::kWmColourGradientTable + 2 * i, (b >> 8) | 0x80);
        EmuMapWrite8(wram::wm::kWmColourGradientTable + 2 * i + 1, (g >> 8) | 0x60);
        b = (b - 0x20) & 0xFFFF;
        g = (g - 0x10) & 0xFFFF;
        wram::wm::kWmScratch.Set(b);
        wram::wm::kWmMoveUp.Word().Set(g);
        if (g == 0) break;
    }
    for (uint32_t x = 288; x <= 510; x += 2) EmuMapWrite16(wram::wm::kWmColourGradientTable + x, 0);
}

void WmBuildStepTable() {
    uint32_t x = 0;
    for (uint32_t n = 1; n <= 31; ++n) {
        wram::wm::kWmStreamCount.Set(n);
        int32_t a = -32;
        uint32_t c = 0;
        for (int k = 0; k < 32; ++k) {
            a += static_cast<int32_t>(2 * n);
            if (a >= 32) {
                ++c;
                a -= 64;
            }
            EmuMapWrite16(wram::wm::kWmStepTable + x, c);
            ++x;
        }
        wram::wm::kWmScratch.Set(static_cast<uint32_t>(a) & 0xFFFF);
        wram::wm::kWmMoveUp.Word().Set(c);
    }
    wram::wm::kWmStreamCount.Set(0x20);
}

}  // extern "C"
