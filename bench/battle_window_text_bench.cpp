// The battle windows' text drawers: four rows of the item list (templates filled from the
// item block, window text drawn into the strip buffer) and one member panel message text
// (names, four- and three-cell numbers, gauges for four members). Its baseline moves the
// same bytes through the same accessors (the template and text bytes read and written,
// the item records read, every cell written as the drawers write it) without the
// drawers' decisions, in the same run; the target is within 20x. After the benchmarks,
// prints "battle window text: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "collecting_reporter.h"
#include "game/battle/battle_window_text.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kPanelText = 0x020056D6;
constexpr uint32_t kPanelBuffer = 0x02005AD6;
constexpr uint32_t kRowText = 0x02005756;
constexpr uint32_t kStrip = 0x02005E4E;

// Per member: name, first value, gauge, two three-cell values, second gauge, line break.
const std::vector<uint8_t> kPanel = [] {
    std::vector<uint8_t> t;
    for (uint8_t code = 0x07; code <= 0x0A; ++code) {
        for (uint8_t sub : {0, 1, 2, 3, 4, 5}) t.insert(t.end(), {code, sub});
        t.push_back(code == 0x0A ? 0x00 : 0x01);
    }
    return t;
}();
constexpr uint32_t kPanelCells = 4 * (6 + 4 + 6 + 3 + 3 + 6);
constexpr uint32_t kRowCells = 30;

void SetUp() {
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    for (uint32_t slot = 0; slot < 4; ++slot) {
        EmuMapWrite8(0x020064A9 + slot, slot);
        for (uint32_t k = 1; k <= 6; ++k) EmuMapWrite8(0x02002EAE + 32 * slot + k, 0x80 + k);
        EmuMapWrite16(0x02002EAE + 32 * slot + 7, 1234);
        EmuMapWrite16(0x02002EAE + 32 * slot + 11, 56);
        EmuMapWrite16(0x02002EAE + 32 * slot + 13, 789);
        EmuMapWrite8(0x02006171 + slot, 100);
        EmuMapWrite8(0x02006175 + slot, 200);
    }
    EmuMapWrite8(0x02002021, 1);
    for (uint32_t r = 0; r < 8; ++r) {
        const uint32_t at = EmuGetWorkArea() + 5 * r;
        EmuWrite8(at, 0x10 + r, 0);
        EmuWrite8(at + 3, 0x80 | (r + 1), 0);
    }
    EmuMapWrite8(0x02000055, 0xFF);
}

void DrawAll() {
    for (uint32_t row = 0; row < 4; ++row) {
        emu::Put<16>(emu::kA, row);
        BMenuDrawItemListRow();
    }
    for (size_t i = 0; i < kPanel.size(); ++i) EmuMapWrite8(kPanelText + i, kPanel[i]);
    EmuMapWrite16(0x020088AB, kPanelText & 0xFFFF);
    EmuMapWrite16(0x020088AD, kPanelBuffer & 0xFFFF);
    EmuMapWrite8(0x020088AF, 32);
    EmuMapWrite8(0x020088B0, 0x21);
    emu::Put<16>(emu::kA, 0);
    BMenuDrawText();
}

void Drawers(benchmark::State& state) {
    SetUp();
    // Neighbours not built yet answer through the pending call log, which allocates until
    // it is full: the warm-up fills it.
    for (int i = 0; i < 400; ++i) DrawAll();
    for (auto _ : state) {
        DrawAll();
        benchmark::ClobberMemory();
    }
}

// The same traffic without the decisions.
void Baseline(benchmark::State& state) {
    SetUp();
    for (auto _ : state) {
        for (uint32_t row = 0; row < 4; ++row) {
            for (uint32_t i = 0; i < 21; ++i) EmuMapWrite8(kRowText + i, i);
            for (uint32_t i = 0; i < 10; ++i) EmuMapWrite8(kRowText + i, EmuRead8(EmuGetWorkArea() + 10 * row + i, 0));
            uint32_t text = 0;
            for (uint32_t i = 0; i < 21; ++i) text += EmuMapRead8(kRowText + i);
            for (uint32_t c = 0; c < kRowCells; ++c) {
                EmuMapWrite16(kStrip + 64 + 2 * c, text + c);
                EmuMapWrite16(kStrip + 2 * c, EmuMapRead16(0x02000055));
            }
        }
        for (size_t i = 0; i < kPanel.size(); ++i) EmuMapWrite8(kPanelText + i, kPanel[i]);
        uint32_t text = 0;
        for (size_t i = 0; i < kPanel.size(); ++i) text += EmuMapRead8(kPanelText + i);
        for (uint32_t c = 0; c < kPanelCells; ++c) {
            const uint32_t cell = kPanelBuffer + 128 * (c / 28) + 2 * (c % 28);
            EmuMapWrite8(cell + 64, text + c);
            EmuMapWrite8(cell, 0xFF);
            EmuMapWrite8(cell + 65, 0x01);
            EmuMapWrite8(cell + 1, 0x01);
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("battle window text", Drawers);
    benchmark::RegisterBenchmark("battle window text/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("battle window text", "battle window text", "battle window text/baseline");
    return 0;
}
