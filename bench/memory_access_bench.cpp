// Cost of the memory-map accessors against a plain array of the same size, walked with
// the same index sequence. Every memory operand of every translated routine goes through
// these accessors, so work-RAM reads should stay within 2x of a plain array read.
//
// After the benchmarks, prints one line per case: "<region> <op>: <ratio>x plain".
#include <benchmark/benchmark.h>

#include "collecting_reporter.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "machine/memory_map.h"

namespace {

constexpr size_t kAccesses = 4096;  // accesses per benchmark iteration

struct Region {
    const char* name;
    uint32_t base;
    uint32_t size;
};

const Region kRegions[] = {
    {"work RAM", kEmuWorkRamBase, kEmuWorkRamSize},
    {"internal RAM", kEmuInternalRamBase, kEmuInternalRamSize},
    {"ROM", kEmuRomBase, kEmuRomSize},
};

// One random index sequence per region, shared by the mapped and the plain variant.
// Offsets stop one byte short of the end so that 16-bit accesses stay inside.
struct Pattern {
    std::vector<uint32_t> offsets;    // for the plain array
    std::vector<uint32_t> addresses;  // base + offset, for the accessors
    std::vector<uint8_t> plain;       // the plain array, same size as the region
};

Pattern MakePattern(const Region& r) {
    Pattern p;
    std::mt19937 rng(0x51C0FFEEu ^ r.base);
    std::uniform_int_distribution<uint32_t> dist(0, r.size - 2);
    for (size_t i = 0; i < kAccesses; ++i) {
        uint32_t off = dist(rng);
        p.offsets.push_back(off);
        p.addresses.push_back(r.base + off);
    }
    p.plain.resize(r.size);
    for (uint32_t i = 0; i < r.size; ++i) p.plain[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

void Read8Mapped(benchmark::State& st, const Pattern* p) {
    for (auto _ : st) {
        uint32_t sum = 0;
        for (uint32_t a : p->addresses) sum += EmuMapRead8(a);
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

void Read8Plain(benchmark::State& st, const Pattern* p) {
    const uint8_t* mem = p->plain.data();
    for (auto _ : st) {
        benchmark::DoNotOptimize(mem);
        uint32_t sum = 0;
        for (uint32_t o : p->offsets) sum += mem[o];
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

void Write8Mapped(benchmark::State& st, const Pattern* p) {
    uint32_t v = 0;
    for (auto _ : st) {
        for (uint32_t a : p->addresses) EmuMapWrite8(a, v++);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

void Write8Plain(benchmark::State& st, Pattern* p) {
    uint8_t* mem = p->plain.data();
    uint32_t v = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(mem);
        for (uint32_t o : p->offsets) mem[o] = static_cast<uint8_t>(v++);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

// Translated code passes EmuAddrMapped, a run-time flag, not a constant.
void Read16Mapped(benchmark::State& st, const Pattern* p) {
    int mapped = 1;
    benchmark::DoNotOptimize(mapped);
    for (auto _ : st) {
        uint32_t sum = 0;
        for (uint32_t a : p->addresses) sum += EmuRead16(a, mapped);
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

void Read16Plain(benchmark::State& st, const Pattern* p) {
    const uint8_t* mem = p->plain.data();
    for (auto _ : st) {
        benchmark::DoNotOptimize(mem);
        uint32_t sum = 0;
        for (uint32_t o : p->offsets) sum += static_cast<uint32_t>(mem[o + 1]) << 8 | mem[o];
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}


}  // namespace

int main(int argc, char** argv) {
    std::vector<Pattern> patterns;
    patterns.reserve(std::size(kRegions));
    for (const Region& r : kRegions) patterns.push_back(MakePattern(r));
    // The accessors work on the real memory block: give it the same contents.
    for (size_t i = 0; i < std::size(kRegions); ++i)
        for (uint32_t o = 0; o < kRegions[i].size; ++o) EmuMapWrite8(kRegions[i].base + o, patterns[i].plain[o]);

    const char* ops[] = {"read8", "write8", "read16"};
    for (size_t i = 0; i < std::size(kRegions); ++i) {
        const std::string region = kRegions[i].name;
        Pattern* p = &patterns[i];
        benchmark::RegisterBenchmark((region + "/read8/mapped").c_str(), Read8Mapped, p);
        benchmark::RegisterBenchmark((region + "/read8/plain").c_str(), Read8Plain, p);
        benchmark::RegisterBenchmark((region + "/write8/mapped").c_str(), Write8Mapped, p);
        benchmark::RegisterBenchmark((region + "/write8/plain").c_str(), Write8Plain, p);
        benchmark::RegisterBenchmark((region + "/read16/mapped").c_str(), Read16Mapped, p);
        benchmark::RegisterBenchmark((region + "/read16/plain").c_str(), Read16Plain, p);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmapped access against a plain array (same size, same index sequence):\n");
    for (const Region& r : kRegions)
        for (const char* op : ops) {
            const std::string key = std::string(r.name) + "/" + op;
            auto m = reporter.best.find(key + "/mapped");
            auto p = reporter.best.find(key + "/plain");
            if (m == reporter.best.end() || p == reporter.best.end() || p->second <= 0) continue;
            std::printf("%s %s: %.1fx plain\n", r.name, op, m->second / p->second);
        }
    return 0;
}
