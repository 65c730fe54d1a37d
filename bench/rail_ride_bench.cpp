// One rail-ride frame with 64 trackside objects plus a ground-view sprite build of 10
// records of 10 pieces. Its baseline is a plain loop over host arrays doing the same
// line values, pulls, map searches and piece copies, in the same run; the target is
// within 3x. After the benchmarks, prints "rail: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../tests/support/rail_ride_fixture.h"
#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/rail_ride.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/memory_map.h"

namespace {

// The baseline emits 100 four-byte entries from offset 0x50, ending at 480 of its 512-byte table;
// more than 108 pieces in total would overrun it.
constexpr uint32_t kPieces = 10, kRecords = 10;

// Runs once, before the timed loop. PlainFrame repeats these values in host arrays, so a change to
// a pattern here must be made there too, or the two runs stop doing the same work.
void SetUpRideAndSprites(const RailRideFixture& ride) {
    WmRegisterRailRide(ride.blocks.data(), ride.kinds.data(), ride.track.data(), static_cast<uint32_t>(ride.track.size()));
    for (uint32_t i = 0; i < 64; ++i) {
        EmuMapWrite8(kWmRailKindRing + i, 3);  // eleven objects a segment
        EmuMapWrite8(kWmRailElevationRing + i, i * 3);
        EmuMapWrite8(kWmRailViewHeightRing + i, 14);
        EmuMapWrite8(kWmRailBendRing + i, 2);
    }
    // 0xFD is -3 as a signed byte and falls at j = 3, 10, 17, 24 and 31, so the bend changes side
    // several times along the track.
    for (uint32_t j = 0; j < 32; ++j) EmuMapWrite8(kWmRailBendProfile + j, j % 7 == 3 ? 0xFD : j % 5);
    EmuMapWrite8(0x020000F0, 0);
    for (uint32_t id = 0; id < kRecords; ++id) {
        // A record is one count byte and 4 bytes a piece, 41 in all, so record 1 starts at offset
        // 41. Its index goes in slot id + 1, the number the scene list uses below; slot 0 is not
        // written.
        const uint32_t offset = id * (1 + 4 * kPieces);
        EmuMapWrite16(wram::wm::kWmMetaspriteIndex + 2 * (id + 1), offset);
        EmuMapWrite8(wram::wm::kWmMetaspriteData + offset, kPieces);
        for (uint32_t p = 0; p < kPieces; ++p) {
            const uint32_t at = wram::wm::kWmMetaspriteData + offset + 1 + 4 * p;
            EmuMapWrite8(at, (p * 9 - 40) & 0xFF);
            EmuMapWrite8(at + 1, p * 3);
            EmuMapWrite16(at + 2, 0x2000 + p);
        }
        EmuMapWrite16(wram::wm::kWmSceneSpriteList + 8 * id, id + 1);
        // x reaches 270 for the last record, so that some of its pieces pass the right edge, while
        // record 0 at x = 0 has pieces left of the screen.
        EmuMapWrite16(wram::wm::kWmSceneSpriteList + 8 * id + 2, id * 30);
        EmuMapWrite16(wram::wm::kWmSceneSpriteList + 8 * id + 4, 100 + id);
    }
}

void RideFrame(benchmark::State& state) {
    // The set-up hands out raw pointers into this fixture; static storage keeps them valid after
    // the function returns.
    static const RailRideFixture ride;
    SetUpRideAndSprites(ride);
    const long before = g_allocations.load();
    for (auto _ : state) {
        // Rewritten before each update so that every frame starts from 5, the position the
        // baseline uses.
        EmuMapWrite8(0x02000036, 5);
        WmUpdateRailRide();
        WmBuildScreenSpritesClipped();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the ride frame allocated memory");
}

struct Row {
    uint16_t id;
    int16_t dx, dy;
    uint8_t picture;
};
// The ids are not in ascending order, so the search must be linear. The 0xFFFF row ends it: an
// unknown id stops there and gets picture 0 and no offset.
constexpr Row kMap[16] = {{0x0000, -8, 12, 1},  {0x0090, -1, -26, 2}, {0x00D8, 0, -8, 3},   {0x0108, -5, -16, 4},
                          {0x0120, 0, -16, 5},  {0x0138, -8, -26, 6}, {0x0198, 2, 12, 7},   {0x0228, 1, -26, 8},
                          {0x0270, 0, -8, 9},   {0x02A0, 5, -16, 10}, {0x02B8, 8, 12, 11},  {0x0078, -1, -29, 12},
                          {0x00A8, -1, -14, 13}, {0x0210, 1, -29, 14}, {0x0240, 1, -14, 15}, {0xFFFF, 0, 0, 0}};

// Moves the 8.8 value v towards the whole number t by the fraction s, where 0x10000 is the full
// distance. Pull(0x4000, 0x50, 0x8000) covers half of 16 and gives 0x4800. The two branches keep
// the unsigned difference from going below zero.
inline uint32_t Pull(uint32_t v, uint32_t t, uint32_t s) {
    const uint32_t h = v >> 8 & 0xFF;
    return (h <= t ? v + ((t - h) * s >> 8) : v - ((h - t) * s >> 8)) & 0xFFFF;
}

void PlainFrame(benchmark::State& state) {
    static const RailRideFixture ride;
    std::array<uint8_t, 64> elevation{}, height{}, bend{}, kinds{};
    std::array<uint8_t, 32> profile{};
    for (uint32_t i = 0; i < 64; ++i) elevation[i] = static_cast<uint8_t>(i * 3), height[i] = 14, bend[i] = 2, kinds[i] = 3;
    for (uint32_t j = 0; j < 32; ++j) profile[j] = static_cast<uint8_t>(j % 7 == 3 ? 0xFD : j % 5);
    const uint8_t weights[24] = {0xFF, 0xE0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x80, 0x70, 0x70, 0x65, 0x65,
                                 0x59, 0x59, 0x59, 0x59, 0x45, 0x45, 0x45, 0x45, 0x45, 0x45, 0x38, 0x38};
    const uint8_t scales[24] = {0xFF, 0xE0, 0xC0, 0xB0, 0xA0, 0x90, 0x80, 0x76, 0x70, 0x6A, 0x65, 0x5E,
                                0x59, 0x52, 0x4C, 0x48, 0x45, 0x42, 0x3F, 0x3D, 0x3B, 0x39, 0x38, 0x37};
    std::array<uint16_t, 64> row{}, col{};
    std::array<WmRailSegmentRecord, 23> segments{};
    std::array<WmRailObjectRecord, 64> objects{};
    std::vector<uint8_t> pieces(kRecords * kPieces * 4), table(512);
    for (uint32_t r = 0; r < kRecords; ++r)
        for (uint32_t p = 0; p < kPieces; ++p) {
            uint8_t* q = &pieces[4 * (r * kPieces + p)];
            q[0] = static_cast<uint8_t>(p * 9 - 40), q[1] = static_cast<uint8_t>(p * 3), q[2] = static_cast<uint8_t>(p), q[3] = 0x20;
        }
    // Volatile makes each pass reload the position, so the compiler cannot fold the constant 5
    // into the loops.
    volatile uint32_t position = 5;
    uint32_t counter = 0;
    for (auto _ : state) {
        const uint32_t p = position, t = counter++ & 3;
        const int hv = static_cast<int8_t>(height[p]);
        const uint32_t f = static_cast<uint32_t>(hv > 10 ? hv - 10 : 10 - hv);
        for (uint32_t k = 0; k < 24; ++k) {
            const uint32_t i = (p + k) & 63;
            // With height 14, f is 4. At k = 0, w is 0x10000 - 1020, which the 16-bit store turns
            // into a subtraction: 0x3600 - 1020 = 0x3204.
            uint32_t w = weights[k] * f;
            if (hv > 10) w = 0x10000 - w;
            row[i] = static_cast<uint16_t>(w - 256 * (elevation[i] - elevation[p]) + ((hv + 40) << 8));
        }
        bool flip = static_cast<int8_t>(bend[p]) < 0;
        for (uint32_t j = 0; j < 24; ++j) {
            const int q = static_cast<int8_t>(profile[j]);
            // A negative step toggles the side, and the new side holds for later lines until the
            // next negative one: the columns run 0x4000, 0x4002, 0x4004, 0x3FFA, 0x3FF8.
            if (q < 0) flip = !flip;
            const uint32_t v = static_cast<uint32_t>(q < 0 ? -q : q) * 2;
            col[(p + j) & 63] = static_cast<uint16_t>(flip ? 0x4000 - v : 0x4000 + v);
        }
        uint32_t count = 0;
        for (uint32_t s = 0; s < 23; ++s) {
            const uint32_t idx = (p + s) & 63, x = col[idx], y = row[idx];
            // Each segment's near scale is the far scale of the one before, and t moves a quarter
            // of the way from far to near. For s = 0 and t = 2 that is 0xFF00 + 18688 / 2 =
            // 0x12380. The scales must keep falling, or the unsigned difference wraps.
            const uint32_t nearScale = s == 0 ? 0x14800 : scales[s - 1] << 8, farScale = scales[s] << 8;
            const uint32_t scale = farScale + (((nearScale - farScale) * t) >> 2);
            segments[s].scale = scale;
            segments[s].centreX = static_cast<uint16_t>(Pull(x, 0x40, scale));
            segments[s].centreY = static_cast<uint16_t>(Pull(y, 0x68, scale));
            const uint8_t* record = ride.kinds.data() + 48 * kinds[idx];
            // Entries are taken last to first and the cap is shared by all segments. With eleven
            // filled entries each, five segments give 55 objects and the sixth only 9; later
            // segments still get their centres.
            for (int e = 10; e >= 0 && count < 64; --e) {
                const uint8_t* entry = record + 4 * e;
                if (entry[0] == 0) continue;
                const uint16_t id = static_cast<uint16_t>(entry[2] | entry[3] << 8);
                const Row* r = kMap;
                while (r->id != id && r->id != 0xFFFF) ++r;
                WmRailObjectRecord& o = objects[count++];
                o.picture = r->picture, o.segment = static_cast<uint8_t>(s), o.scale = scale;
                o.x = static_cast<uint16_t>(Pull(x, (entry[0] + r->dx) & 0xFF, scale));
                o.y = static_cast<uint16_t>(Pull(y, (entry[1] + r->dy) & 0xFF, scale));
            }
        }
        uint32_t e = 0x50;
        for (uint32_t r = 0; r < kRecords; ++r) {
            const uint32_t x = r * 30, y = 100 + r;
            for (uint32_t k = 0; k < kPieces; ++k, e += 4) {
                const uint8_t* q = &pieces[4 * (r * kPieces + k)];
                const int sum = static_cast<int>(x) + static_cast<int8_t>(q[0]);
                // A piece off either side keeps its entry with x = 0 instead of being dropped, so
                // e advances by 40 for each record whatever is clipped.
                table[e] = sum >= 0 && sum <= 255 ? static_cast<uint8_t>(sum) : 0;
                table[e + 1] = static_cast<uint8_t>(y + static_cast<int8_t>(q[1]));
                table[e + 2] = q[2], table[e + 3] = q[3];
            }
        }
        std::memset(table.data() + e, 0xE0, 512 - e);
        benchmark::DoNotOptimize(segments.data());
        benchmark::DoNotOptimize(objects.data());
        benchmark::DoNotOptimize(table.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("rail", RideFrame);
    benchmark::RegisterBenchmark("rail/baseline", PlainFrame);
    // Initialize takes out the flags it knows, so it has to come before the check for unrecognized
    // ones.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto r = reporter.best.find("rail");
    auto b = reporter.best.find("rail/baseline");
    // A benchmark filter can leave either result out, in which case no ratio is printed. The
    // target is only shown: missing it does not change the exit code.
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("\nrail: %.2fx baseline (target 3x)\n", r->second / b->second);
    return 0;
}
