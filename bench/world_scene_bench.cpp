// The CPU side of the world map's 3-D scene.
//
// - Skinning: one skinning pass over a model of 64 bones and 2048 skin groups of two
//   influences each. Its baseline is a plain loop of as many matrix-vector products
//   (per influence a 4 x 4 product for the position and a 3 x 3 one for the normal,
//   weighted and summed) in the same run; the target is within 2x.
// - Visibility: one WorldMapScene::UpdateVisibility in mode 3 (256 cells, 22 landmarks);
//   far below 1 ms. It must allocate nothing.
// After the benchmarks, prints "skinning: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../tests/render/tmb_builder.h"
#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "render/ts_scene.h"
#include "render/world3d_scene.h"
#include "render/world_scene.h"

namespace {

constexpr int kBones = 64;
constexpr int kGroups = 2048;

TsModelData* ManyGroups() {
    tmb::Builder b;
    b.materials.push_back({});
    std::vector<tmb::Vertex> v(kGroups, tmb::Vertex{0, 0, 0});
    std::vector<uint8_t> restart(kGroups + 1, 0);
    const int s = b.AddStrip(v, restart, 0, kTsStripNormals);
    b.AddMeshNode(s, 1);
    // Eight chains of eight bones under the root.
    for (int i = 1; i < kBones; ++i) {
        tmb::Node n;
        n.local = tmb::Translation(1, 0.5f, 0);
        b.nodes.push_back(n);
        if (i % 8 == 1)
            b.nodes[i == 1 ? 0 : i - 8].sibling = i;
        else
            b.nodes[i - 1].child = i;
    }
    b.nodes[0].sibling = -1;
    b.nodes[0].child = 1;
    for (int g = 0; g < kGroups; ++g)
        b.skin.push_back({{float(g), 1, 2, 1}, {0, 1, 0, 0}, {{int16_t(g % kBones), 0.5f}, {int16_t((g * 7) % kBones), 0.5f}},
                          {uint16_t(g)}});
    const tmb::Bytes file = b.Build();
    auto* bytes = static_cast<uint8_t*>(std::malloc(file.size()));
    std::memcpy(bytes, file.data(), file.size());
    return GfxRelocateModel(bytes, static_cast<uint32_t>(file.size()), nullptr);
}

void Skinning(benchmark::State& state) {
    TsModelData* data = ManyGroups();
    if (!data) {
        state.SkipWithError("model refused");
        return;
    }
    TsSkinModel(*data);
    const long before = g_allocations.load();
    for (auto _ : state) {
        TsSkinModel(*data);
        benchmark::DoNotOptimize(data->positionBlock);
    }
    if (g_allocations.load() != before) state.SkipWithError("the skinning pass allocated memory");
    state.SetItemsProcessed(state.iterations() * kGroups);
    delete data;
}

void PlainProducts(benchmark::State& state) {
    std::vector<float> bones(kBones * 16), sources(kGroups * 8), out(kGroups * 8);
    for (size_t i = 0; i < bones.size(); ++i) bones[i] = 0.25f + 0.01f * float(i % 13);
    for (size_t i = 0; i < sources.size(); ++i) sources[i] = 1.0f + 0.1f * float(i % 5);
    for (auto _ : state) {
        for (int g = 0; g < kGroups; ++g) {
            float acc[4] = {}, nrm[4] = {};
            for (int k = 0; k < 2; ++k) {
                const float* m = &bones[((g * (k ? 7 : 1)) % kBones) * 16];
                const float* v = &sources[g * 8];
                for (int r = 0; r < 4; ++r)
                    acc[r] += 0.5f * (m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3]);
                for (int r = 0; r < 3; ++r) nrm[r] += 0.5f * (m[r] * v[4] + m[4 + r] * v[5] + m[8 + r] * v[6]);
            }
            std::memcpy(&out[g * 8], acc, sizeof acc);
            std::memcpy(&out[g * 8 + 4], nrm, sizeof nrm);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kGroups);
}

void Visibility(benchmark::State& state) {
    WorldMapScene& scene = GfxWorldMapScene();
    GfxSetWorld3dMode(3);
    GfxWorld3dSetTarget(-600, 0, -600);
    // A moving castle needs no event flags: the flag service is still a neighbour's
    // pending stand-in, whose call log would count as allocations here.
    GfxWorldCastleSetMoving();
    scene.UpdateVisibility();
    const long before = g_allocations.load();
    for (auto _ : state) {
        scene.UpdateVisibility();
        benchmark::DoNotOptimize(scene.visible);
    }
    if (g_allocations.load() != before) state.SkipWithError("the visibility pass allocated memory");
    GfxLeaveWorld3d();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("skinning", Skinning);
    benchmark::RegisterBenchmark("skinning/baseline", PlainProducts);
    benchmark::RegisterBenchmark("visibility", Visibility);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("skinning");
    auto b = reporter.best.find("skinning/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nskinning: %.2fx baseline (target 2x)\n", r->second / b->second);
    return 0;
}
