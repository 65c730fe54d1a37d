// The field's message windows on map load: the 3-line window screen, the 28 window tiles
// of the player's window style, its seven colours and the three window frame maps.
//
// VRAM addresses are word addresses; each upload turns the address register into a byte
// offset first and writes words through the VRAM port.
#include <array>

#include "game/maps/map_loading.h"
#include "machine/cpu_ops.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/window_colours.h"
#include "machine/wram.h"
#include "screens/field_win.h"
#include "wram/field.h"

namespace {

constexpr int kThreeLineWindow = 7;
constexpr uint32_t kWindowStyleTiles = 0x086EB5B0u;  // 8 styles of 28 tiles of 32 bytes
constexpr uint32_t kWindowTileWords = 0x2E00;
constexpr uint32_t kTilesPerStyle = 28;
constexpr uint16_t kFourBitPlaneThree = 0x8888;  // every pixel takes colours 8-15
constexpr uint32_t kWindowColourBytes = 0x20072F2u - 0x2007200u;  // colours 0x79-0x7F
constexpr uint16_t kFrameMapBits = 0xF200;        // palette 15, tile page 2

// Offsets of the styles' tiles, by style.
constexpr uint16_t kStyleTileOffsets[8] = {0x0000, 0x0380, 0x0700, 0x0A80, 0x0E00, 0x1180, 0x1500, 0x1880};

// `WindowFrameLayout`: rows of 32 tile bytes (two left border bytes, 28 inner bytes of a
// repeated pattern, two right border bytes), and two more rows for the last rows of frame
// map A, which is eight rows high: they repeat the bottom border row, so that map A is
// read wholly from defined bytes.
constexpr uint32_t kLayoutRows = 8;
using Layout = std::array<uint8_t, 32 * kLayoutRows>;
constexpr Layout MakeLayout() {
    struct Row {
        uint8_t left;
        uint8_t inner[4];
        uint32_t period;
        uint8_t right;
    };
    constexpr Row rows[6] = {
        {0xF0, {0xF1, 0xF2}, 2, 0xF3},
        {0xF4, {0xE0, 0xE1, 0xE2, 0xE3}, 4, 0xF5},
        {0xF6, {0xE4, 0xE5, 0xE6, 0xE7}, 4, 0xF7},
        {0xF4, {0xE8, 0xE9, 0xEA, 0xEB}, 4, 0xF5},
        {0xF6, {0xEC, 0xED, 0xEE, 0xEF}, 4, 0xF7},
        {0xF8, {0xF9, 0xFA}, 2, 0xFB},
    };
    Layout l{};
    for (uint32_t r = 0; r < kLayoutRows; ++r) {
        const Row& row = rows[r < 6 ? r : 5];
        l[32 * r] = l[32 * r + 1] = row.left;
        for (uint32_t i = 0; i < 28; ++i) l[32 * r + 2 + i] = row.inner[i % row.period];
        l[32 * r + 30] = l[32 * r + 31] = row.right;
    }
    return l;
}
constexpr Layout kWindowFrameLayout = MakeLayout();

void StartVramWrites(uint32_t word) {
    EmuMapWrite16(kEmuVmadd, word);
    EmuVramAddressToBytes();
}

void PutVramWord(uint32_t value) {
    EmuMapWrite8(kEmuVmdata, value);
    EmuMapWrite8(kEmuVmdata + 1, value >> 8);
    EmuWriteVramPort();
}

// `count` frame-map words from layout byte `from` on.
void PutFrameWords(uint32_t from, uint32_t count) {
    for (uint32_t x = 0; x < count; ++x) PutVramWord(kFrameMapBits | kWindowFrameLayout[from + x]);
}

// The style byte indexes eight-entry tables: its high bits are not a style.
uint32_t WindowStyle() { return wram::kWindowColourIndex.Get() & 7; }

}  // namespace

extern "C" {

void MapSetUpWindowGraphics() {
    UiFieldWinCreate(kThreeLineWindow);
    MapLoadWindowTiles();

    EmuMapWrite8(kEmuMultiplicandA, WindowStyle());
    EmuMapWrite8(kEmuMultiplicandB, kEmuWindowColourSetBytes);
    EmuMultiplyInline();
    uint32_t y = EmuMapRead16(kEmuRemainder);
    for (uint32_t x = 0; x != kEmuWindowColourSetBytes; ++x, ++y) {
        const uint8_t b = EmuMapRead8(kEmuWindowColourSets + y);
        EmuMapWrite8(wram::kPaletteBufferA + kWindowColourBytes + x, b);
        EmuMapWrite8(wram::kPaletteBufferB + kWindowColourBytes + x, b);
    }

    EmuMapWrite8(kEmuVmain, 0x80);
    StartVramWrites(0x5000);  // map A: rows 0-5, then rows 6 and 7
    PutFrameWords(0, 0x100);
    StartVramWrites(0x5100);  // map B: rows 0, 1, 5
    PutFrameWords(0, 0x40);
    PutFrameWords(0xA0, 0x20);
    StartVramWrites(0x5180);  // map C: rows 0, 1, 1, 2, 1, 2, 3, 5
    PutFrameWords(0, 0x40);
    PutFrameWords(0x20, 0x40);
    PutFrameWords(0x20, 0x60);
    PutFrameWords(0xA0, 0x20);
}

void MapLoadWindowTiles() {
    EmuMapWrite8(kEmuVmain, 0x80);
    StartVramWrites(kWindowTileWords);
    uint32_t x = kStyleTileOffsets[WindowStyle()];
    for (uint32_t y = kTilesPerStyle; y != 0; --y, x += 0x20)
        for (uint32_t i = 0; i < 16; ++i) PutVramWord(EmuMapRead16(kWindowStyleTiles + x + 2 * i) | kFourBitPlaneThree);
    emu::Put<16>(emu::kA, 0);
}

}  // extern "C"
