// The rail ride's one-time picture set-up: the 29 rail pictures decoded from their packed
// stream with the mirror images of the first twelve (WmBuildRailTrackTables), and the
// 256 VRAM colour fills (WmFillRailTileColours). Its baseline is a plain decode and
// mirror of the same stream into a host buffer, in the same run; the target is within 20x.
// After the benchmarks, prints "rail pictures: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "game/worldmap/ground_view.h"
#include "machine/memory_map.h"

namespace {

constexpr uint16_t kSides[12] = {16, 14, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3};
constexpr uint32_t kPictures = 29, kMirrored = 12, kPictureBytes = 1097;

std::vector<uint8_t> MakeStream() {
    std::vector<uint8_t> packed;
    uint32_t s = 0x13579BDF;
    auto next = [&s] { return s ^= s << 13, s ^= s >> 17, s ^= s << 5, s; };
    for (uint32_t p = 0; p < kPictures; ++p) {
        for (uint16_t side : kSides) {
            const uint32_t n = side * side;
            packed.push_back(static_cast<uint8_t>((next() & 0x0F) << 4));
            for (uint32_t i = 0; i < (n + 1) / 2; ++i) packed.push_back(static_cast<uint8_t>(next()));
        }
    }
    return packed;
}

const std::vector<uint8_t>& Stream() {
    static const std::vector<uint8_t> stream = MakeStream();
    return stream;
}

void PictureSetUp(benchmark::State& state) {
    std::memcpy(EmuMemory::WorkRam() + 0xA000, Stream().data(), Stream().size());
    EmuMapWrite8(0x03007100, 0x80);  // forced blank, as during the ride's set-up
    const long before = g_allocations.load();
    for (auto _ : state) {
        WmBuildRailTrackTables();
        WmFillRailTileColours();
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the picture set-up allocated memory");
}

void Pixel(uint8_t* out, uint32_t& o, uint8_t nibble, uint8_t base) { out[o++] = nibble ? (nibble | base) : 0; }

void PlainPictures(benchmark::State& state) {
    const std::vector<uint8_t>& in = Stream();
    std::vector<uint8_t> out(kPictures * kPictureBytes);
    for (auto _ : state) {
        uint32_t y = 0, o = 0;
        for (uint32_t p = 0; p < kPictures; ++p) {
            for (uint16_t side : kSides) {
                const uint32_t n = side * side;
                const uint8_t base = in[y++];
                for (uint32_t i = 0; i < n / 2; ++i) {
                    const uint8_t b = in[y++];
                    Pixel(out.data(), o, b >> 4, base);
                    Pixel(out.data(), o, b & 0x0F, base);
                }
                if (n & 1) Pixel(out.data(), o, in[y++] >> 4, base);
            }
        }
        o = 17 * kPictureBytes;
        uint32_t from = 0;
        for (uint32_t p = 0; p < kMirrored; ++p) {
            for (uint16_t s : kSides) {
                for (uint32_t r = 0; r < s; ++r, from += s)
                    for (uint32_t c = 0; c < s; ++c) out[o++] = out[from + s - 1 - c];
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("rail_pictures", PictureSetUp);
    benchmark::RegisterBenchmark("rail_pictures/baseline", PlainPictures);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    auto r = reporter.best.find("rail_pictures");
    auto b = reporter.best.find("rail_pictures/baseline");
    if (r != reporter.best.end() && b != reporter.best.end() && b->second > 0)
        std::printf("rail pictures: %.2fx baseline (target 20x)\n", r->second / b->second);
    return 0;
}
