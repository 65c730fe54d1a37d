// MenuDecompressToHeap of a 16 KB LZ77 stream (tile-like data: runs, repeats and some
// noise) into the menu heap, block freed again. Its baseline, in the same run, takes the
// same heap block and writes the same 16 KB of output bytes one by one from a prepared
// copy, then frees the block; the target is within 20x. The unpacking must allocate no
// host memory. After the benchmarks, prints "menu unpack: <ratio>x baseline".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "allocation_counter.h"
#include "collecting_reporter.h"
#include "machine/memory_map.h"
#include "menus/menu_entry.h"
#include "../tests/support/lz77_encoder.h"

namespace {

constexpr uint32_t kHeapBytes = 0x10000;
constexpr uint32_t kSource = 0x02030000;  // work RAM: the stream's storage
constexpr size_t kUnpacked = 16 * 1024;

std::vector<uint8_t> Picture() {
    std::vector<uint8_t> bytes(kUnpacked);
    uint32_t s = 0x2468ACE1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        bytes[i] = (i / 32) % 3 == 0 ? static_cast<uint8_t>(s) : static_cast<uint8_t>(0x11 * (i / 512 % 4));
    }
    return bytes;
}

uint8_t* HeapBuffer() {
    static const uint32_t raw = EmuArenaAlloc(kHeapBytes, 64);
    return EmuHostPtr(raw);
}

uint8_t* PlantStream(const std::vector<uint8_t>& picture) {
    const std::vector<uint8_t> stream = Lz77Encode(picture);
    uint8_t* at = EmuMemory::WorkRam() + (kSource - kEmuWorkRamBase);
    std::memcpy(at, stream.data(), stream.size());
    return at;
}

void Unpack(benchmark::State& state) {
    const std::vector<uint8_t> picture = Picture();
    const uint8_t* source = PlantStream(picture);
    MenuHeapInit(HeapBuffer(), kHeapBytes);
    void* check = MenuDecompressToHeap(source);
    if (check == nullptr || std::memcmp(check, picture.data(), kUnpacked) != 0) {
        state.SkipWithError("the stream did not unpack to the picture");
        return;
    }
    MenuHeapFree(check);
    const long before = g_allocations.load();
    for (auto _ : state) {
        void* block = MenuDecompressToHeap(source);
        benchmark::DoNotOptimize(block);
        MenuHeapFree(block);
        benchmark::ClobberMemory();
    }
    if (g_allocations.load() != before) state.SkipWithError("the unpacking allocated memory");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kUnpacked));
}

void Baseline(benchmark::State& state) {
    const std::vector<uint8_t> picture = Picture();
    MenuHeapInit(HeapBuffer(), kHeapBytes);
    for (auto _ : state) {
        auto* block = static_cast<uint8_t*>(MenuHeapAlloc(kUnpacked));
        const uint8_t* in = picture.data();
        for (size_t i = 0; i < kUnpacked; ++i) {
            block[i] = in[i];
            benchmark::DoNotOptimize(block[i]);
        }
        MenuHeapFree(block);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kUnpacked));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("menu unpack", Unpack);
    benchmark::RegisterBenchmark("menu unpack/baseline", Baseline);
    CollectingReporter reporter;
    if (!RunCollecting(&argc, argv, reporter)) return 1;
    reporter.PrintRatio("menu unpack", "menu unpack", "menu unpack/baseline");
    return 0;
}
