// The battle frame's hot paths:
// - a raster background drawer cutting the land into 80 strips along both waves (type 2,
//   all six vertices and texture coordinates of every strip recomputed each frame)
//   against a plain loop that writes as many vertices and texture coordinates in the
//   same layout for straight strips (no wave);
// - one battle frame (drawer update and frame draw) with the drawers of a battle
//   switched on, a land and a few sprites, counting C++ heap allocations per frame.
//
// The frame needs a GL context: under X it opens a hidden window; without a display it
// uses SDL's offscreen driver; when neither gives a context the frame part is skipped.
// Neighbours that are not built yet answer through the pending mechanism, whose call log
// allocates; those allocations are counted apart by replaying the frame's pending calls.
//
// After the benchmarks, prints the strip build's ratio to the baseline and the
// allocations of one frame.
#include <benchmark/benchmark.h>

#include <GL/glew.h>
#include <SDL.h>

#include "allocation_counter.h"
#include "collecting_reporter.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "render/battle_bg_drawers.h"
#include "render/battle_drawers.h"
#include "render/quads.h"
#include "render/texture_slots.h"

namespace {

constexpr int kStrips = 80;
constexpr BattleBgRect kScreen{0, 0, 480, 320, 32, 128, 960, 640};

void StripBuild(benchmark::State& st) {
    GfxCreateBlankSlot(2, 1024, 768);
    BattleBgLasterDrawer d(kScreen, {2, 10, 20, 3, 5, kStrips, kStrips, 7, 9, 10, 5}, 2);
    for (auto _ : st) {
        d.params_.phaseA = (d.params_.phaseA + 3) % 359;  // a new frame's phases
        d.params_.phaseB = (d.params_.phaseB + 5) % 359;
        benchmark::DoNotOptimize(d.BuildStrips());
        benchmark::DoNotOptimize(d.Vertices());
        benchmark::ClobberMemory();
    }
    GfxReleaseTextureSlot(2);
}

// The same 6 vertices (x, y, z) and 6 texture-coordinate pairs per strip, for straight
// strips with no wave: what any strip build has to write.
void StripBaseline(benchmark::State& st) {
    std::vector<float> vertices(size_t(kStrips) * 18), texcoords(size_t(kStrips) * 12);
    float phase = 0;
    for (auto _ : st) {
        phase += 1.0f / 1024;
        float* v = vertices.data();
        float* t = texcoords.data();
        for (int i = 0; i < kStrips; ++i, v += 18, t += 12) {
            const float x = 0, x2 = 480, y = 4.0f * i, y2 = y + 4, z = 5;
            const float u = phase, u2 = u + 0.9375f, tv = (128 + 8.0f * i) / 768, tv2 = tv + 8.0f / 768;
            v[0] = x, v[1] = y, v[2] = z, v[3] = x, v[4] = y2, v[5] = z;
            v[6] = x2, v[7] = y, v[8] = z, v[9] = x, v[10] = y2, v[11] = z;
            v[12] = x2, v[13] = y2, v[14] = z, v[15] = x2, v[16] = y, v[17] = z;
            t[0] = u, t[1] = tv, t[2] = u, t[3] = tv2, t[4] = u2, t[5] = tv;
            t[6] = u, t[7] = tv2, t[8] = u2, t[9] = tv2, t[10] = u2, t[11] = tv;
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(texcoords.data());
        benchmark::ClobberMemory();
    }
}

bool OpenGl() {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 480, 320, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w || !SDL_GL_CreateContext(w)) return false;
    glewExperimental = GL_TRUE;
    glewInit();
    glViewport(0, 0, 480, 320);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 480, 320, 0, 0, -255.1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

void PutSprite(int i, int x, int y, int tile) {
    const uint32_t a = 0x07000000 + 8 * i;
    EmuMapWrite16(a, static_cast<uint32_t>(y | (3 << 14)));
    EmuMapWrite16(a + 2, static_cast<uint32_t>(x | (3 << 14)));
    EmuMapWrite16(a + 4, static_cast<uint32_t>(tile));
}

void SetUpBattle() {
    GfxCreateBlankSlot(2, 1024, 768);
    GfxCreateBlankSlot(200, 16, 16);
    GfxCreateBlankSlot(224, 16, 16);
    GfxCreateBlankSlot(5, 64, 64);
    GfxAllocSlotMesh(5, 4, 4);
    TextureSlot* s = GfxGetTextureSlot(5);
    s->drawWidth = s->drawHeight = 64;
    for (int slot : {200, 224}) GfxGetTextureSlot(slot)->drawWidth = GfxGetTextureSlot(slot)->drawHeight = 16;
    PutSprite(0, 20, 30, 200);
    PutSprite(1, 60, 30, 224);
    PutSprite(2, 100, 40, 5);
    GfxSetBattleDrawers(1);
}

void Frame() {
    GfxUpdateBattleDrawers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GfxDrawBattleLayers(1);
}

void BattleFrame(benchmark::State& st) {
    for (auto _ : st) {
        Frame();
        glFinish();
        PendingReset();
    }
}

struct FrameAllocations {
    long total = 0, pending = 0;
};

// Allocations of one steady frame, and those of replaying its pending calls alone.
FrameAllocations CountFrameAllocations() {
    for (int i = 0; i < 3; ++i) Frame();
    PendingReset();
    FrameAllocations a;
    long before = g_allocations.load();
    Frame();
    a.total = g_allocations.load() - before;
    const std::vector<PendingCallRecord> calls = PendingCallLog();
    PendingReset();
    before = g_allocations.load();
    for (const PendingCallRecord& r : calls) {
        const std::vector<int64_t>& v = r.args;
        switch (v.size()) {
        case 0: PendingCall(r.name.c_str(), 0); break;
        case 1: PendingCall(r.name.c_str(), 0, {v[0]}); break;
        case 2: PendingCall(r.name.c_str(), 0, {v[0], v[1]}); break;
        case 3: PendingCall(r.name.c_str(), 0, {v[0], v[1], v[2]}); break;
        case 4: PendingCall(r.name.c_str(), 0, {v[0], v[1], v[2], v[3]}); break;
        default: PendingCall(r.name.c_str(), 0, {v[0], v[1], v[2], v[3], v[4]}); break;
        }
    }
    a.pending = g_allocations.load() - before;
    PendingReset();
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("strips/raster", StripBuild);
    benchmark::RegisterBenchmark("strips/baseline", StripBaseline);
    const bool gl = OpenGl();
    FrameAllocations allocations;
    if (gl) {
        SetUpBattle();
        allocations = CountFrameAllocations();
        benchmark::RegisterBenchmark("battle frame", BattleFrame);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n");
    auto r = reporter.best.find("strips/raster");
    auto b = reporter.best.find("strips/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("raster strip build (N = %d, both waves): %.2fx baseline (target 3x)\n", kStrips,
                    r->second / b->second);
    if (gl)
        std::printf("battle frame allocations: %ld in all, %ld of them in pending neighbour calls, %ld elsewhere\n",
                    allocations.total, allocations.pending, allocations.total - allocations.pending);
    else
        std::printf("battle frame: skipped (no GL context)\n");
    return 0;
}
