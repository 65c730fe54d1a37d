// Start contents of the battle line tables, given once per battle at the screen set-up.
//
// Line table 2 shows the window layer's lower part; line table 3 and its three copies
// hold the bands that the band exchanges swap in and out; band tables A, B and C and the
// fixed table are the stored bands of the list windows.
#include "game/battle/battle_window_geometry.h"

#include <cstdint>

#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"

namespace {

using namespace wram;

// A first value FillBand leaves as it is.
constexpr uint32_t kKeepFirst = 0x10000;

void SetFirst(uint32_t table, uint32_t record, uint32_t v) { EmuMapWrite16(table + 4 * record, v); }
void SetSecond(uint32_t table, uint32_t record, uint32_t v) { EmuMapWrite16(table + 4 * record + 2, v); }
uint16_t Second(uint32_t table, uint32_t record) { return EmuMapRead16(table + 4 * record + 2); }

void ClearWords(uint32_t first, uint32_t words) {
    for (uint32_t i = 0; i < words; ++i) EmuMapWrite16(first + 2 * i, 0);
}

// Records [first, first + count) of `table` get (firstValue, a running second value):
// the value starts at `start` and grows by 8 each time the countdown, started at
// `firstRun`, reaches 0; it restarts at `run` then, and never again when `run` is 0.
void FillBand(uint32_t table, uint32_t first, uint32_t count, uint32_t firstValue, uint32_t start,
              uint32_t firstRun, uint32_t run) {
    uint32_t value = start, countdown = firstRun;
    for (uint32_t n = first; n < first + count; ++n) {
        if (firstValue != kKeepFirst) SetFirst(table, n, firstValue);
        SetSecond(table, n, value);
        countdown = (countdown - 1) & 0xFFFF;
        if (countdown == 0) {
            value += 8;
            countdown = run;
        }
    }
}

}  // namespace

extern "C" void BMenuInitLineTables() {
    ClearWords(kLineSetUpClearArea, 64);
    ClearWords(kLineTable1, 3 * 224 * 2);

    // The lower lines' scroll values fall by one a line, so the layer stands still
    // while the lines move down.
    for (uint32_t n = 151; n <= 223; ++n) {
        SetSecond(kLineTable2, n, 0xFFA9 - (n - 151));
        SetSecond(kLineTable3, n, 0xFF66 - (n - 151));
    }
    FillBand(kLineTable3, 155, 32, kKeepFirst, 0x6C, 8, 8);
    for (uint32_t n = 187; n <= 194; ++n) SetSecond(kLineTable3, n, 0x8C - 8);
    for (uint32_t n = 151; n <= 214; ++n) SetSecond(kLineTable2, n, 0x68);

    // Line table 3 from record 151 into its three copies, word by word in one pass: the
    // last words copy 3 takes lie past line table 3, at the start of copy 1, which holds
    // that table's record 151 onwards by then.
    const uint32_t source = kLineTable3 + 4 * 151;
    for (uint32_t i = 0; i < 160; ++i) {
        const uint16_t w = EmuMapRead16(source + 2 * i);
        if (i < 128) EmuMapWrite16(kLineTable3Copy1 + 2 * i, w);
        if (i < 144) EmuMapWrite16(kLineTable3Copy2 + 2 * i, w);
        EmuMapWrite16(kLineTable3Copy3 + 2 * i, w);
    }
    for (uint32_t r = 4; r <= 51; ++r) {
        const uint16_t v = Second(kLineTable3, 151 + r);
        SetSecond(kLineTable3Copy1, r, v + 0x40);
        SetSecond(kLineTable3Copy2, r, v + 0x80);
        SetSecond(kLineTable3Copy3, r, v + 0x80);
    }
    // Copy 2's records 72 to 75 are copy 3's records 0 to 3.
    for (uint32_t j = 0; j < 8; ++j) {
        SetSecond(kLineTable3Copy2, 68 + j, Second(kLineTable3, 147 + j) - 8);
        SetSecond(kLineTable3Copy3, 52 + j, Second(kLineTable3, 203 + j) - 8);
    }

    for (uint32_t n = 0; n < 40; ++n) {
        SetFirst(kFixedLineTable, n, 0);
        SetSecond(kFixedLineTable, n, 0x148);
    }
    FillBand(kBandTableC, 0, 48, 0x100, 0xEC, 12, 0);
    FillBand(kBandTableB, 0, 56, 0x100, 0x68, 16, 8);
    ClearWords(kBandTableB + 4 * 56, 16);
    FillBand(kBandTableA, 0, 60, 0x100, 0x6C, 8, 8);
    emu::Put<16>(emu::kA, 0);
}
