// One world-map object frame: the walk of object types 1 to 4 (vehicle, mount, party
// with the parked vehicle's marker, selector), both passes of the special sprite hook's
// list for eight slots of different sheets, and one build of the mine-cart ride's
// geometry with 64 track-side sprites. Its baseline, in the same run, makes the same
// work-RAM reads and writes through the memory map and fills the same amount of list
// and vertex data with plain loops; the target is within 10x. A frame allocates
// nothing (checked after the pending log of the selector's screen calls is full).
// After the benchmarks, prints "objects: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/wm_rail_track.h"
#include "game/worldmap/wm_special_sprites.h"
#include "game/worldmap/worldmap_objects.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/worldmap.h"

namespace {

void Project(float x, float y, float z, float* sx, float* sy) {
    *sx = x * 0.001f - 0.2f;
    *sy = z * 0.001f + y * 0.01f - 0.3f;
}

// The work RAM the four types read: a turning, climbing flight with the selector shown,
// the party walking with the parked vehicle in view.
void SetUpWorkRam() {
    EmuResetCpuState();
    WmSetPointProjector(Project);
    const uint32_t list = wram::wm::kWmObjectList;
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite16(list + 2 * i, i + 1);
    EmuMapWrite16(0x02000029, 0x0120);  // turn rate
    EmuMapWrite16(0x0200002D, 0xFF00);  // climb rate
    EmuMapWrite16(0x02000026, 0x0180);  // speed
    EmuMapWrite8(0x02000030, 0x40);     // altitude
    EmuMapWrite8(0x020000E7, 0x08);     // the party walks
    EmuMapWrite8(0x020000E8, 0x02);     // the selector is shown
    EmuMapWrite8(0x020000F3, 40);       // step speed
    EmuMapWrite8(0x020000F6, 1);        // facing right
    EmuMapWrite16(0x02000034, 40 * 16);
    EmuMapWrite16(0x02000038, 50 * 16);
    EmuMapWrite8(0x02001F62, 42);
    EmuMapWrite8(0x02001F63, 48);
    EmuMapWrite8(0x02001EB7, 0x02);     // the vehicle is parked
}

WmSpecialSpriteSlotRecord g_table[8] = {
    {18, 5 * 256 + 3, 100, 90, 0.0f, 0, 0.0f, 0.0f},      {18, 230 * 256 + 40, 80, 120, 0.0f, 0, 0.0f, 0.0f},
    {18, 236 * 256 + 7, 120, 80, 0.0f, 0, 0.0f, 0.0f},    {18, 237 * 256 + 104, 120, 150, 0.0f, 0, 0.0f, 0.0f},
    {18, 239 * 256 + 1, 130, 60, 1.25f, 1, 80.5f, 60.25f}, {18, 253 * 256 + 74, 110, 100, 0.0f, 0, 0.0f, 0.0f},
    {18, 254 * 256 + 31, 128, 165, 0.0f, 0, 0.0f, 0.0f},   {18, 241 * 256 + 83, 90, 70, 0.0f, 0, 0.0f, 0.0f},
};
WmRailSegmentRecord g_segments[kWmRailSegments];
WmRailObjectRecord g_objects[kWmRailObjects];

void SetUpRide() {
    for (uint32_t g = 0; g < kWmRailSegments; ++g)
        g_segments[g] = {0x10000u - 2048 * g, uint16_t(g % 5 == 4 ? 0 : 16000 + g), uint16_t(g % 5 == 4 ? 0 : 25000 - 700 * g),
                         uint16_t(16384 + 30 * g), uint16_t(25600 - 800 * g)};
    for (uint32_t k = 0; k < kWmRailObjects; ++k)
        g_objects[k] = {0x8000u - 400 * k, uint16_t(6000 + 97 * k), uint16_t(4000 + 53 * k), uint8_t(1 + k % 15),
                        uint8_t(k % 23)};
}

WmSpriteDrawList g_upload, g_draw;
WmRailGeometry g_geometry;

void ObjectFrame(uint32_t phase) {
    WmUpdateObjects();
    WmBuildSpecialSpriteDrawList(g_table, 1, 0, 3, &g_upload);
    WmBuildSpecialSpriteDrawList(g_table, 0, 0, 3, &g_draw);
    WmBuildRailGeometry(g_segments, g_objects, phase, &g_geometry);
}

void Objects(benchmark::State& state) {
    SetUpWorkRam();
    SetUpRide();
    for (int i = 0; i < 70000; ++i) ObjectFrame(static_cast<uint32_t>(i));  // fills the pending log
    const long before = g_allocations.load();
    uint32_t phase = 0;
    for (auto _ : state) {
        ObjectFrame(phase++);
        benchmark::DoNotOptimize(g_draw.count);
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the object frame allocated memory");
}

// The places the four types read and write, each touched once a frame through the map.
constexpr uint32_t kReads[] = {
    0x020000CA, 0x020000CC, 0x020000CE, 0x020000D0, 0x02000029, 0x0200002A, 0x0200002D, 0x0200002E, 0x02000027,
    0x02000026, 0x02000030, 0x020000C2, 0x020000E7, 0x020000E8, 0x02001EB6, 0x02000085, 0x0200B650, 0x0200B652,
    0x0200B654, 0x0200B660, 0x0200B661, 0x020000F3, 0x020000F6, 0x020000F7, 0x02000034, 0x02000035, 0x02000038,
    0x02000039, 0x02001EB7, 0x02001F62, 0x02001F63, 0x02001F64, 0x020011FB, 0x020011FC,
};
constexpr uint32_t kWrites[] = {
    0x02000058, 0x0200B654, 0x0200B652, 0x0200B650, 0x0200B5D0, 0x0200B5D2, 0x0200B5D4, 0x02006B38, 0x02006B39,
    0x02006B3A, 0x02006B3B, 0x02006B3C, 0x02006B3D, 0x02006B3E, 0x02006B3F, 0x0200B660, 0x0200B661, 0x0200B5E0,
    0x0200B5E2, 0x0200B5E4, 0x0200005A, 0x02000060, 0x0200B653, 0x02000064, 0x02000058, 0x0200005A, 0x0200006A,
    0x0200B5D8, 0x0200B5DA, 0x0200B5DC, 0x0200B5E8,
};

void Baseline(benchmark::State& state) {
    SetUpWorkRam();
    SetUpRide();
    std::array<WmSpecialSpriteSlotRecord, 8> slots{};
    std::array<WmSpriteOp, 2 * WmSpriteDrawList::kCapacity> ops{};
    std::array<float, 9 * (2 * 46 + 4 * 64)> vertices{};
    std::array<uint16_t, 32> palette{};
    uint32_t phase = 0;
    for (auto _ : state) {
        uint32_t sum = phase++;
        for (uint32_t a : kReads) sum += EmuMapRead8(a);
        for (uint32_t a : kWrites) EmuMapWrite8(a, sum++);
        for (uint32_t i = 0; i < 32; ++i) palette[i] = static_cast<uint16_t>(EmuMapRead16(0x086FD8E6 + 2 * i));
        for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(0x0200E100 + 2 * i, palette[i]);
        for (uint32_t i = 0; i < 16; ++i) EmuMapWrite16(0x0200E180 + 2 * i, palette[i]);
        for (int i = 0; i < 8; ++i) slots[i] = {18, static_cast<int>(sum + i), i, i, 0.0f, 0, 0.0f, 0.0f};
        for (int i = 0; i < 8; ++i) {
            for (int k = 0; k < 6; ++k) {
                WmSpriteOp& o = ops[(6 * i + k) % ops.size()];
                o.kind = WmSpriteOpKind::Quad;
                o.slot = static_cast<int16_t>(18 + i);
                o.x = 2 * g_table[i].x - 40, o.y = 2 * g_table[i].y - 112, o.w = 48, o.h = 48;
                o.u = (g_table[i].spriteId & 0x3F) * 48 % 480, o.v = k * 48, o.uw = 48, o.vh = 48, o.z = 255;
            }
        }
        size_t n = 0;
        for (uint32_t g = 0; g < kWmRailSegments; ++g) {
            for (int side = 0; side < 4; ++side) {
                const float c = static_cast<float>(g_segments[g].centreX) * 3.75f;
                vertices[n++] = (c + static_cast<float>(side) * 10.0f) / 256.0f;
                vertices[n++] = static_cast<float>(g_segments[g].centreY) * 3.0f / 256.0f;
                vertices[n++] = static_cast<float>(g) + 64.0f;
                vertices[n++] = static_cast<float>(side & 1);
                vertices[n++] = static_cast<float>(g) * 0.25f;
                const float b = 1.0f - 0.12f * static_cast<float>(g);
                vertices[n++] = b, vertices[n++] = b, vertices[n++] = b, vertices[n++] = 1.0f;
            }
        }
        for (int k = 63; k >= 0; --k) {
            for (int c = 0; c < 4; ++c) {
                vertices[n++] = static_cast<float>(g_objects[k].x) * 3.75f / 256.0f;
                vertices[n++] = static_cast<float>(g_objects[k].y) * 3.75f / 256.0f;
                vertices[n++] = static_cast<float>(g_objects[k].segment) + 64.0f;
                vertices[n++] = static_cast<float>(c & 1);
                vertices[n++] = static_cast<float>(c >> 1);
                const float b = 1.0f - 0.12f * static_cast<float>(g_objects[k].segment);
                vertices[n++] = b, vertices[n++] = b, vertices[n++] = b, vertices[n++] = 1.0f;
            }
        }
        benchmark::DoNotOptimize(slots.data());
        benchmark::DoNotOptimize(ops.data());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("objects", Objects);
    benchmark::RegisterBenchmark("objects/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    auto o = reporter.best.find("objects");
    auto b = reporter.best.find("objects/baseline");
    if (o != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("objects: %.2fx baseline (target 10x)\n", o->second / b->second);
    return 0;
}
