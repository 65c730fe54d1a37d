// One pass of the monster picture drop's work: four BGfxShiftDropLayerDown (the 256 layer
// tiles a pixel row down, the blank rows saved, cleared and restored around each) and 16
// BGfxMoveMaskedTileRow (a row of picture tiles masked into the layer). Its baseline moves
// the same bytes through the same accessors (EmuCopy, EmuFill, the halfword readers and
// writers) without the routines' steps, in the same run; the target is within 20x. After
// the benchmarks, prints "picture drop pass: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>

#include "collecting_reporter.h"
#include "game/battle_display/battle_window_shapes.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kPicture = 0x0200AE14;
constexpr uint32_t kLayer = 0x0201C400;
constexpr uint32_t kBlankRows = 0x0201BC00;
constexpr uint32_t kSaved = 0x0202B900;
constexpr uint32_t kMaskWindow = 0x0200ECB1;

void SetUpDrop() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    for (uint32_t i = 0; i < 0x2000; ++i) {
        EmuMapWrite8(kPicture + i, static_cast<uint8_t>(i * 13));
        EmuMapWrite8(kLayer + i, static_cast<uint8_t>(i * 7));
    }
    for (uint32_t j = 0; j < 8; ++j) EmuMapWrite16(kMaskWindow + 2 * j, 0x7FFB >> j);
}

void Pass(benchmark::State& state) {
    SetUpDrop();
    for (auto _ : state) {
        for (int shift = 0; shift < 4; ++shift) BGfxShiftDropLayerDown();
        for (uint32_t row = 0; row < 16; ++row) {
            EmuMapWrite16(0x02000010, (kPicture + 0x200 * row) & 0xFFFF);
            EmuMapWrite16(0x02000012, (kLayer + 0x200 * row) & 0xFFFF);
            EmuMapWrite8(0x02000014, 0x7F);
            emu::Put<16>(emu::kX, row);
            BGfxMoveMaskedTileRow();
        }
        benchmark::ClobberMemory();
    }
}

void Baseline(benchmark::State& state) {
    SetUpDrop();
    for (auto _ : state) {
        for (int shift = 0; shift < 4; ++shift) {
            EmuCopy(kBlankRows, kSaved, 0x800);
            EmuFill(0, kBlankRows, 0x800);
            for (uint32_t tile = 0; tile < 256; ++tile) {
                const uint32_t t = kLayer + 32 * tile;
                for (int w = 14; w >= 0; --w) EmuMapWrite16(t + 2 + 2 * w, EmuMapRead16(t + 2 * w));
                EmuMapWrite16(t, EmuMapRead16(t - 0x1F2));
                EmuMapWrite16(t + 16, EmuMapRead16(t - 0x1E2));
            }
            EmuCopy(kSaved, kBlankRows, 0x800);
        }
        for (uint32_t row = 0; row < 16; ++row)
            for (uint32_t w = 0; w < 256; ++w) {
                const uint16_t m = EmuMapRead16(kMaskWindow + 2 * (w & 7));
                const uint32_t from = kPicture + 0x200 * row + 2 * w, to = kLayer + 0x200 * row + 2 * w;
                const uint16_t p = EmuMapRead16(from);
                EmuMapWrite16(to, (p & ~m) | EmuMapRead16(to));
                EmuMapWrite16(from, p & m);
            }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("picture drop pass", Pass);
    benchmark::RegisterBenchmark("picture drop pass/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("picture drop pass", "picture drop pass", "picture drop pass/baseline");
    return 0;
}
