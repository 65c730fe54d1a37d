// The battle effects' per-frame work.
//
// - Dissolve step: one working step of the monster dissolve over a 256 x 256 picture
//   (65,536 particles: timers, moves, eaten pixels and the refresh of the eaten rows).
//   Its baseline is a plain loop doing the dissolve's per-timer work over as many
//   particle records, in the same run; the target is within 4x.
// - Flb effect update: one frame of the effect player (sprite pass, element copies and
//   layout steps of an effect playing on a background layer and on 16 sprite-bound
//   elements); it must allocate nothing, and the benchmark reports an error when it does.
// After the benchmarks, prints "dissolve step: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_support.h"
#include "collecting_reporter.h"
#include "machine/memory_map.h"
#include "native/flb_effects.h"
#include "render/monster_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "ui/flb_draw_interface.h"

namespace {

constexpr int kSide = 256;
constexpr int kParticles = kSide * kSide;

// A private data folder (obb/) made current for the program's run.
class BenchData {
public:
    BenchData() {
        char tmpl[] = "/tmp/qx7-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        old_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir_ / "obb");
        std::filesystem::current_path(dir_);
    }
    ~BenchData() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes, bool gzip) {
        const std::filesystem::path path = dir_ / "obb" / name;
        std::filesystem::create_directories(path.parent_path());
        if (gzip) {
            gzFile f = gzopen(path.c_str(), "wb");
            gzwrite(f, bytes.data(), static_cast<unsigned>(bytes.size()));
            gzclose(f);
        } else {
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
        }
    }

private:
    std::filesystem::path dir_, old_;
};

// A 256 x 256 colour-mapped TGA: 4 colours in vertical bands, the clear index 255 in
// the first column.
std::vector<uint8_t> MonsterPicture() {
    std::vector<uint8_t> b(18 + 256 * 3 + kParticles, 0);
    b[1] = 1;
    b[2] = 1;
    b[5] = 0;
    b[6] = 1;  // 256 colour-map entries
    b[7] = 24;
    b[12] = 0;
    b[13] = 1;
    b[14] = 0;
    b[15] = 1;
    b[16] = 8;
    for (int i = 0; i < 256; ++i) {
        b[18 + 3 * i] = static_cast<uint8_t>(i * 7);
        b[18 + 3 * i + 1] = static_cast<uint8_t>(i * 3);
        b[18 + 3 * i + 2] = static_cast<uint8_t>(255 - i);
    }
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) b[18 + 768 + y * kSide + x] = x == 0 ? 255 : static_cast<uint8_t>(1 + x / 64);
    return b;
}

void DissolveStep(benchmark::State& state) {
    BenchGlWindow window("battle effects", state);
    if (!window.Ready()) return;
    BenchData data;
    data.Write("battle/monster/mon12a.tga", MonsterPicture(), false);
    std::srand(3);
    GfxLoadBattleImageSlot(4, 298, "battle/monster/mon12a.tga");
    if (GfxDissolveState().slot != 4) {
        state.SkipWithError("the dissolve did not start");
        return;
    }
    for (int i = 0; i <= 81; ++i) GfxStepMonsterDissolve();  // past the idle count, to an even one
    for (auto _ : state) {
        GfxStepMonsterDissolve();  // the working (even) step
        state.PauseTiming();
        GfxStepMonsterDissolve();  // the idle (odd) step
        // Keep the picture from running out of particles to move.
        if (GfxDissolveState().counter > 600) {
            GfxEndMonsterDissolve(4);
            GfxStartMonsterDissolve(4);
            for (int i = 0; i <= 81; ++i) GfxStepMonsterDissolve();
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    GfxReleaseMonsterImageSlot(4);
}

// The particles as the dissolve lays them over MonsterPicture(): the clear index in the
// first column, timers by row with the same random start.
void SeedParticles(std::vector<DissolveParticle>& particles) {
    for (int row = 0; row < kSide; ++row) {
        const int m = row == 0 ? 5 : 7 + 2 * ((row - 1) % 5);
        for (int column = 0; column < kSide; ++column) {
            DissolveParticle& p = particles[size_t(row) * kSide + column];
            p = DissolveParticle{int16_t(column), int16_t(row), 0, 2, int16_t(column == 0 ? 255 : 1 + column / 64),
                                 int16_t(std::rand() % m - row + 255)};
        }
    }
}

// The dissolve's own per-timer work, nothing else: over as many particle records, laid
// out as the dissolve's, skip a clear one, count its timer down and on expiry hold it at
// 0 with a fresh fall and the next sideways swing; restarted as often as the dissolve
// above is. Both loops are plain scalar C++ built alike, and neither is vectorised: with
// interleaved records and a branch per particle, GCC at -O3 for plain x86-64 leaves both
// loops scalar (-fopt-info-vec: "control flow in loop").
void PlainTimers(benchmark::State& state) {
    std::vector<DissolveParticle> particles(kParticles);
    std::srand(3);
    SeedParticles(particles);
    int steps = 0;
    for (auto _ : state) {
        for (DissolveParticle& p : particles) {
            if (p.index == 255) continue;
            if (--p.timer <= 0) {
                p.timer = 0;
                p.dy = 2;
                p.dx = p.dx == 0 ? 1 : p.dx == -2 ? 2 : -2;
            }
        }
        benchmark::DoNotOptimize(particles.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        if (++steps > (600 - 82) / 2) {
            SeedParticles(particles);
            steps = 0;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}

// A drawer that only empties its queue: the player's own work is measured.
class QuietDrawer : public CFlbDrawer {
public:
    void Flush() override { ClearQueue(); }
    void Render() override {}
    int32_t NewPrimitiveId(int32_t, const float*) override { return next_++; }
    void RemovePrimitive(int32_t) override {}
    uint32_t AddRectPrimitive(const int16_t*) override { return 1; }
    void RemovePrimitiveRef(uint32_t) override {}
    void SetPrimitiveTexture(int32_t, int32_t) override {}

private:
    int32_t next_ = 1;
};
CFlbDrawer* MakeQuietDrawer() { return new QuietDrawer(); }

void FlbEffectUpdate(benchmark::State& state) {
    const std::vector<uint8_t> layout = ReadBenchLayout("effect");
    if (layout.empty()) {
        state.SkipWithError("no effect layout");
        return;
    }
    BenchData data;
    data.Write("Flb/Effect/magic_003_bg1.flb.gz", layout, true);
    data.Write("Flb/Effect/magic_003_obj.flb.gz", layout, true);
    GfxSetFlbEffectDrawerFactory(MakeQuietDrawer);
    GfxStartFlbEffect(3, "magic");
    GfxLoadFlbEffectLayer(1);
    GfxLoadFlbEffectLayer(0);
    int animation = 0;
    auto frame = [&] {
        animation = (animation + 1) % 16;
        GfxSetFlbEffectPosition(1, 0, 60, 80);
        GfxSetFlbEffectPriority(1, 0, 2);
        GfxPlayFlbEffectAnimation(1, 0, animation);
        for (int e = 0; e < 16; ++e) {
            GfxSetFlbEffectPosition(0, e, 20 + e, 40);
            GfxPlayFlbEffectAnimation(0, e, animation);
            GfxNoteFlbEffectSprite(0, e, 0x07000000u + 8u * e);
            GfxPlaceFlbEffectSprite(0, 0x07000000u + 8u * e, 40 + e);
        }
        GfxUpdateFlbEffectSprites();
        GfxUpdateFlbEffect();
        for (int e = 0; e < 16; ++e) GfxDrawFlbEffectObjects(40 + e, 1);
    };
    frame();  // the layouts and drawers are made on the first frame
    const long before = g_allocations.load();
    for (auto _ : state) frame();
    if (g_allocations.load() != before) state.SkipWithError("the flb effect update allocated memory");
    GfxEndFlbEffect();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("dissolve step", DissolveStep);
    benchmark::RegisterBenchmark("dissolve step/baseline", PlainTimers);
    benchmark::RegisterBenchmark("flb effect update", FlbEffectUpdate);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("dissolve step");
    auto b = reporter.best.find("dissolve step/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\ndissolve step: %.2fx baseline (target 4x)\n", r->second / b->second);
    return 0;
}
