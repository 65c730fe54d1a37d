// 600 flight frames of the perspective views: 300 under the player's control (Up and
// Left held, so speed, turn rate, heading, position and the overlay calls all change),
// then 300 under a movement script (the interpreter, its re-run and the pad after-step),
// against a baseline that makes the same work-RAM and multiplier accesses of a frame in
// straight-line code in the same run. The target is within 20x, with no allocation of the
// flight code's own.
//
// The overlay screens the frames call (touch movement, navigation hint and map, compass,
// menu icon, blow icon) run as they are; with no UI manager they find no screen and
// answer at once, so the time is the flight code's. Their first calls create the settings
// and input-device instances they read: one pass of the 600 frames runs before the
// measurement, so that the allocation count covers the steady frames only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "../tools/event_script_asm.h"
#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/flight_travel.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace {

constexpr uint32_t kScript = 0xFA0000;
constexpr int kControlFrames = 300, kScriptFrames = 300;

void Prepare() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    EmuResetCpuState();
    // Movement commands: Up+A+Left with the count at its largest, then Right, then again.
    const evtasm::Program p = evtasm::AssembleAndPlant(kScript, "loop: 54 FF\n0C 40\n80 00 00 @loop",
                                                       evtasm::FlightCommandLength);
    if (!p.ok()) std::fprintf(stderr, "script: %s\n", p.error.c_str());
}

void StartFlight() {
    EmuMapWrite8(0x02000020, 1);     // the flying vehicle
    EmuMapWrite16(0x02000034, 0x808);
    EmuMapWrite16(0x02000038, 0x808);
    EmuMapWrite16(0x0200002F, 0x2000);
    EmuMapWrite8(0x020000E7, 0);
    EmuMapWrite16(0x02000004, 0x0A00);  // Up and Left
}

void StartScript() {
    EmuMapWrite8(0x020000EA, kScript);
    EmuMapWrite8(0x020000EB, kScript >> 8);
    EmuMapWrite8(0x020000EC, kScript >> 16);
    EmuMapWrite16(0x020000ED, 0);
    EmuMapWrite8(0x020000E7, 0x01);
}

void RunFrames() {
    StartFlight();
    for (int i = 0; i < kControlFrames; ++i) WmUpdateFlight();
    StartScript();
    for (int i = 0; i < kScriptFrames; ++i) WmUpdateFlight();
}

void Flight(benchmark::State& state) {
    Prepare();
    RunFrames();
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        RunFrames();
        allocations += g_allocations.load() - before;
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0) state.SkipWithError("the flight frames allocated memory");
    // Every pass starts at (0x808, 0x808): a vehicle still there measured no flight.
    if (EmuMapRead16(0x02000034) == 0x808 && EmuMapRead16(0x02000038) == 0x808)
        state.SkipWithError("the vehicle did not move");
}

// One 8 x 8 product through the emulated multiplier.
uint32_t Multiply(uint32_t a, uint32_t b) {
    EmuMapWrite8(kEmuMultiplicandA, a);
    EmuMapWrite8(kEmuMultiplicandB, b);
    EmuMultiplyInline();
    return EmuMapRead16(kEmuRemainder);
}

// The accesses of one frame, each as its own read or write through the accessors: the
// terrain lookup, the control's rates, the heading, the view, bank and pitch values with
// their products, the saved position, the move and the altitude.
void BaselineFrame(uint32_t pad) {
    const uint32_t px = EmuMapRead16(0x02000034), py = EmuMapRead16(0x02000038);
    EmuMapWrite16(0x02000064, EmuMapRead16(0x02001F64) & 0x1FF);
    EmuMapWrite16(0x02000058, (py << 4) & 0xFF00);
    const uint32_t tile = EmuMapRead8(0x02010000 + (((px >> 4) + ((py << 4) & 0xFF00)) & 0xFFFF));
    EmuMapWrite16(0x020000C4, tile);
    EmuMapWrite16(0x020000C2, tile * 2);
    EmuMapWrite16(0x020000C6, px);
    EmuMapWrite16(0x020000C8, py);
    // Control or script: pad, rates, speed, climb, heading, pad copy.
    EmuMapWrite16(0x02000060, pad);
    const uint32_t p = EmuMapRead16(0x02000004) | EmuMapRead8(0x020000E7) | EmuMapRead16(0x0200001E);
    EmuMapWrite32(0x02000029, EmuMapRead32(0x02000029) + (p & 1));
    EmuMapWrite16(0x02000026, EmuMapRead16(0x02000026) + 1);
    EmuMapWrite16(0x0200002D, EmuMapRead16(0x0200002D) + 1);
    EmuMapWrite16(0x02000073, EmuMapRead16(0x02000073));
    EmuMapWrite16(0x02000031, EmuMapRead16(0x02000004) + EmuMapRead16(0x020000C2) + EmuMapRead16(0x02000019));
    // Heading by the turn rate.
    const uint32_t fraction = EmuMapRead8(0x02000072) + EmuMapRead8(0x02000029);
    EmuMapWrite8(0x02000072, fraction);
    EmuMapWrite16(0x02000073, (EmuMapRead16(0x02000073) + EmuMapRead16(0x0200002A) + (fraction >> 8)) % 360);
    // View angle, bank and pitch.
    const uint32_t h = EmuMapRead16(0x02000073);
    const uint32_t v = (2 * (h + (Multiply(108, h & 0xFF) >> 8) + Multiply(108, h >> 8))) & 0x1FF;
    EmuMapWrite16(0x02000058, v);
    EmuMapWrite16(0x02000070, 0x1FF - v);
    const uint32_t speed = EmuMapRead16(0x02000026) >> 4;
    EmuMapWrite16(0x02000083, Multiply(Multiply(EmuMapRead16(0x02000029) >> 3, speed) >> 8, 240) >> 8);
    EmuMapWrite16(0x02000058, EmuMapRead16(0x0200002D) >> 3);
    EmuMapWrite8(0x02000085, Multiply(Multiply(EmuMapRead16(0x02000026) >> 4, EmuMapRead8(0x02000058)) >> 8, 240) >> 8);
    // Saved position, then the move: sine words, directions, two axis products, the
    // positions, their counters and the wrap.
    for (uint32_t i = 0; i < 8; ++i) EmuMapWrite16(0x02000048 + 2 * i, EmuMapRead16(0x02000033 + 2 * i));
    EmuMapWrite16(0x0200009B, EmuMapRead16(0x0200001E) + h);
    EmuMapWrite16(0x0200009D, h);
    EmuMapWrite8(0x0200005A, 1);
    EmuMapWrite8(0x0200005B, 0);
    for (uint32_t axis = 0; axis < 2; ++axis) {
        EmuMapWrite16(0x0200006B, 0);
        EmuMapWrite16(0x0200006A, Multiply(h, speed));
        EmuMapWrite16(0x0200006A, Multiply(h, speed >> 8) + EmuMapRead16(0x0200006B));
        const uint32_t d = EmuMapRead16(0x0200006A);
        const uint32_t at = axis ? 0x02000033 : 0x02000037, counter = axis ? 0x0200003C : 0x02000040;
        EmuMapWrite16(at, EmuMapRead16(at) + d);
        EmuMapWrite16(at + 2, EmuMapRead16(at + 2));
        EmuMapWrite16(counter, EmuMapRead16(counter) + d);
    }
    EmuMapWrite16(0x02000034, EmuMapRead16(0x02000034) & 0x0FFF);
    EmuMapWrite16(0x02000038, EmuMapRead16(0x02000038) & 0x0FFF);
    // Kind, locks, altitude and the camera inputs.
    const uint32_t n = EmuMapRead16(0x0200002D) + EmuMapRead16(0x0200002F) + EmuMapRead8(0x02000020) +
                       EmuMapRead16(0x0200001E);
    EmuMapWrite16(0x0200002F, n & 0x7FFF);
    EmuMapWrite16(0x0200008B, EmuMapRead16(0x0200002F) + 0x3000);
    EmuMapWrite16(0x0200008D, EmuMapRead8(0x02000030) * 79 + 0x1800);
}

void Baseline(benchmark::State& state) {
    Prepare();
    StartFlight();
    for (auto _ : state) {
        for (int i = 0; i < kControlFrames + kScriptFrames; ++i) {
            BaselineFrame(static_cast<uint32_t>(i));
            benchmark::ClobberMemory();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("flight", Flight);
    benchmark::RegisterBenchmark("flight/baseline", Baseline);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("flight");
    auto b = reporter.best.find("flight/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nflight: %.2fx baseline (target 20x)\n", r->second / b->second);
    return 0;
}
