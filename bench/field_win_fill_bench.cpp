// The per-frame fill of a standing field message page: the four-line window already shows
// its four lines, so each call reads the line texts and alignments and changes nothing.
// Its baseline does the same line reads through the same accessors and the same text
// comparison, in the same run; the target is within 20x. After the benchmarks, prints
// "field window fill: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "bridges/ui_bridges.h"
#include "collecting_reporter.h"
#include "store/display.h"
#include "machine/memory_map.h"
#include "screens/field_win.h"
#include "screens/field_win_screens.h"
#include "ui/mes_line_buffer.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kFrameRow = 37;
constexpr int kFourLineDirectRow = 255;
constexpr EmuByte kFramedWindowByte{0x02000564};

void Cache(cUiMgr* mgr, const char* path, const std::vector<uint8_t>& file) {
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(bytes, file.data(), file.size());
    mgr->CacheLayout(path, bytes, static_cast<uint32_t>(file.size()));
}

// A message without pages on the direct windows: the four-line window, up and filled.
bool OpenPage() {
    const std::vector<uint8_t> screen = ReadBenchLayout("screen");
    if (screen.empty()) return false;
    AppSetGeometryWindowSize(480, 320);
    AppComputeViewSize();
    UiMgrInit();
    cUiMgr* mgr = UiGetMgr();
    Cache(mgr, UiScreenTable[kFrameRow].layoutPath, screen);
    Cache(mgr, UiScreenTable[kFourLineDirectRow].layoutPath, screen);
    UiMesLineBufferInit();
    kFramedWindowByte.Set(1);
    UiFieldWinBegin(0);
    UiFieldWinSetupPage();
    UiFieldWinFillPage();
    return UiFieldWinGetMsg(11) != nullptr;
}

void Close() {
    UiFieldWinCloseAll();
    if (UiGetMgr() != nullptr) {
        while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
    }
    UiMgrShutdown();
    kFramedWindowByte.Set(0);
}

void Fill(benchmark::State& state) {
    if (!OpenPage()) {
        state.SkipWithError("no four-line window");
        Close();
        return;
    }
    for (auto _ : state) {
        UiFieldWinFillPage();
        benchmark::ClobberMemory();
    }
    Close();
}

// The same reads and comparisons without the window.
void Baseline(benchmark::State& state) {
    UiMesLineBufferInit();
    std::string stored[4] = {" ", " ", " ", " "};
    for (auto _ : state) {
        int changed = 0;
        for (int i = 0; i < 4; ++i) {
            const char* text = EmuGetMessageLine(i);
            changed += stored[i] != text ? 1 : 0;
            changed += EmuQueryMessageLine(i);
        }
        changed += EmuGetMessageChoiceInput();
        benchmark::DoNotOptimize(changed);
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("field window fill", Fill)->Iterations(10000);
    benchmark::RegisterBenchmark("field window fill/baseline", Baseline)->Iterations(10000);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("field window fill", "field window fill/iterations:10000",
                        "field window fill/baseline/iterations:10000");
    return 0;
}
