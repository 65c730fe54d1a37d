// Cost of the field picture's CPU work against plain baselines, on synthetic work RAM and
// a field tile sheet made in memory (no GL, no file access):
// - a whole atlas buffer: the 512 metatiles composed (four flipped, paletted tiles each)
//   against GfxExpandPalette8 over as many texels (target: at most 2x);
// - one layer pass's vertex build (192 cells, split quadrants) against a plain loop that
//   writes 4608 vertices (target: at most 3x).
// Allocations inside the timed loops are counted; both paths must make none.
//
// After the benchmarks, prints one line per case: "<case>: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "render/bg_layers.h"
#include "render/gl_palette.h"
#include "render/layer_pass.h"
#include "render/texture_slots.h"

namespace {

constexpr int kAtlasTexels = 512 * 32 * 32;

void MakeSheet() {
    TextureSlot* s = GfxGetTextureSlot(146);
    const uint32_t size = kFieldMapBaseSize;
    auto* block = static_cast<uint8_t*>(std::malloc(size));
    for (uint32_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    s->pixels = s->allocation = block;
    s->blockSize = size;
    s->kind = kSlotKindFieldMap;
    s->width = s->height = 512;
    s->paletteBytes = 1024;
}

void MakeMetatiles() {
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int code = 0; code < 512; ++code)
        for (int q = 0; q < 4; ++q) {
            const uint32_t base = code < 256 ? 0x0201C000 : 0x0201C800;
            EmuMapWrite16(base + q * 512 + (code & 255) * 2, next() >> 16);
            // Diagonal priorities: every pass draws two 16 x 16 quadrants of a cell.
            EmuMapWrite8((code < 256 ? 0x02020000 : 0x02020400) + q * 256 + (code & 255), q == 0 || q == 3);
        }
    for (int code = 0; code < 512; ++code) GfxPackMapCellFlags((code / 256) * 1024 + (code & 255));
    EmuMapWrite8(0x02000086, 255);
    EmuMapWrite8(0x02000087, 63);
    for (int i = 0; i < 64 * 256; ++i) EmuMapWrite8(0x02010000 + i, 1 + i % 255);
}

void AtlasCompose(benchmark::State& st) {
    std::vector<uint8_t> out(size_t(16 * 32) * 32 * 4);
    const long before = g_allocations;
    for (auto _ : st) {
        for (int row = 0; row < 32; ++row) GfxComposeMetatiles(16, row * 16, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    st.counters["allocations"] = static_cast<double>(g_allocations - before);
    st.SetItemsProcessed(st.iterations() * kAtlasTexels);
}

void AtlasBaseline(benchmark::State& st) {
    std::vector<uint8_t> indices(kAtlasTexels), palette(1024), out(size_t(kAtlasTexels) * 4);
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7);
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<uint8_t>(i);
    for (auto _ : st) {
        GfxExpandPalette8(palette.data(), indices.data(), indices.size(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations() * kAtlasTexels);
}

LayerPassVertices g_out;

void PassBuild(benchmark::State& st) {
    const long before = g_allocations;
    int count = 0;
    for (auto _ : st) {
        count = GfxBuildLayerPassVerticesAt(0, 0, -1, -1, 240, 0, 0, 37, 21, g_out);
        benchmark::DoNotOptimize(g_out.position);
    }
    st.counters["allocations"] = static_cast<double>(g_allocations - before);
    st.counters["vertices"] = count;
}

void PassBaseline(benchmark::State& st) {
    for (auto _ : st) {
        for (int i = 0; i < kLayerPassVertices; ++i) {
            g_out.position[3 * i] = static_cast<float>(i & 511);
            g_out.position[3 * i + 1] = static_cast<float>(i >> 4);
            g_out.position[3 * i + 2] = 240.0f;
            g_out.texcoord[2 * i] = (i & 1023) / 1024.0f;
            g_out.texcoord[2 * i + 1] = (i & 2047) / 2048.0f;
        }
        benchmark::DoNotOptimize(g_out.position);
    }
}

}  // namespace

int main(int argc, char** argv) {
    MakeSheet();
    MakeMetatiles();

    benchmark::RegisterBenchmark("atlas buffer/compose", AtlasCompose);
    benchmark::RegisterBenchmark("atlas buffer/baseline", AtlasBaseline);
    benchmark::RegisterBenchmark("layer pass/build", PassBuild);
    benchmark::RegisterBenchmark("layer pass/baseline", PassBaseline);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ntime against the baseline (GfxExpandPalette8 over as many texels; a loop writing 4608 vertices):\n");
    for (const char* name : {"atlas buffer", "layer pass"}) {
        auto r = reporter.best.find(std::string(name) + "/compose");
        if (r == reporter.best.end()) r = reporter.best.find(std::string(name) + "/build");
        auto b = reporter.best.find(std::string(name) + "/baseline");
        if (r == reporter.best.end() || b == reporter.best.end() || b->second <= 0) continue;
        std::printf("%s: %.2fx baseline\n", name, r->second / b->second);
    }
    GfxReleaseTextureSlot(146);
    return 0;
}
