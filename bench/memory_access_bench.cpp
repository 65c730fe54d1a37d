// Cost of the memory-map accessors against a plain array of the same size, walked with
// the same index sequence and read or written at the same width (one host load or store
// of 8, 16 or 32 bits; the array is as large as the region). Every memory operand of
// every translated routine goes through these accessors, and translated code reads ROM
// tables and scripts and the console register mirrors in internal RAM all the time, so
// each region should stay within 2x of a plain array at every width.
//
// After the benchmarks, prints one line per case: "<region> <op>: <ratio>x plain".
#include <benchmark/benchmark.h>

#include "collecting_reporter.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/memory_map.h"

// The plain loops would otherwise be vectorised (four 32-bit loads gathered into one
// register), which the accessors' loops, with their range tests, never are: the ratio
// is to compare one host access with one emulated access.
#pragma GCC optimize("no-tree-vectorize")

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
// Offsets stop three bytes short of the end so that 32-bit accesses stay inside.
struct Pattern {
    std::vector<uint32_t> offsets;    // for the plain array
    std::vector<uint32_t> addresses;  // base + offset, for the accessors
    std::vector<uint8_t> plain;       // the plain array, same size as the region
};

Pattern MakePattern(const Region& r) {
    Pattern p;
    std::mt19937 rng(0x51C0FFEEu ^ r.base);
    std::uniform_int_distribution<uint32_t> dist(0, r.size - 4);
    for (size_t i = 0; i < kAccesses; ++i) {
        uint32_t off = dist(rng);
        p.offsets.push_back(off);
        p.addresses.push_back(r.base + off);
    }
    p.plain.resize(r.size);
    for (uint32_t i = 0; i < r.size; ++i) p.plain[i] = static_cast<uint8_t>(i * 7 + 3);
    return p;
}

template <typename T>
T LoadPlain(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void StorePlain(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// Translated code passes EmuAddrMapped, a run-time flag, not a constant, to the 16- and
// 32-bit accessors; byte accesses also come through the mapped-only forms (named places).
template <int W>
uint32_t ReadMapped(uint32_t a, int mapped) {
    if constexpr (W == 8) return EmuMapRead8(a);
    else if constexpr (W == 16) return EmuRead16(a, mapped);
    else return EmuRead32(a, mapped);
}

template <int W>
void WriteMapped(uint32_t a, uint32_t v, int mapped) {
    if constexpr (W == 8) EmuMapWrite8(a, v);
    else if constexpr (W == 16) EmuWrite16(a, v, mapped);
    else EmuWrite32(a, v, mapped);
}

template <int W>
using Word = std::conditional_t<W == 8, uint8_t, std::conditional_t<W == 16, uint16_t, uint32_t>>;

template <int W>
void ReadMappedBench(benchmark::State& st, const Pattern* p) {
    int mapped = 1;
    benchmark::DoNotOptimize(mapped);
    for (auto _ : st) {
        uint32_t sum = 0;
        for (uint32_t a : p->addresses) sum += ReadMapped<W>(a, mapped);
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

template <int W>
void ReadPlainBench(benchmark::State& st, const Pattern* p) {
    const uint8_t* mem = p->plain.data();
    for (auto _ : st) {
        benchmark::DoNotOptimize(mem);
        uint32_t sum = 0;
        for (uint32_t o : p->offsets) sum += LoadPlain<Word<W>>(mem + o);
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

template <int W>
void WriteMappedBench(benchmark::State& st, const Pattern* p) {
    int mapped = 1;
    benchmark::DoNotOptimize(mapped);
    uint32_t v = 0;
    for (auto _ : st) {
        for (uint32_t a : p->addresses) WriteMapped<W>(a, v++, mapped);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

template <int W>
void WritePlainBench(benchmark::State& st, Pattern* p) {
    uint8_t* mem = p->plain.data();
    uint32_t v = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(mem);
        for (uint32_t o : p->offsets) StorePlain(mem + o, static_cast<Word<W>>(v++));
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * kAccesses);
}

template <int W>
void Register(const std::string& region, Pattern* p) {
    const std::string w = std::to_string(W);
    benchmark::RegisterBenchmark((region + "/read" + w + "/mapped").c_str(), ReadMappedBench<W>, p);
    benchmark::RegisterBenchmark((region + "/read" + w + "/plain").c_str(), ReadPlainBench<W>, p);
    benchmark::RegisterBenchmark((region + "/write" + w + "/mapped").c_str(), WriteMappedBench<W>, p);
    benchmark::RegisterBenchmark((region + "/write" + w + "/plain").c_str(), WritePlainBench<W>, p);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Pattern> patterns;
    patterns.reserve(std::size(kRegions));
    for (const Region& r : kRegions) patterns.push_back(MakePattern(r));
    // The accessors work on the real memory block: give it the same contents.
    for (size_t i = 0; i < std::size(kRegions); ++i)
        for (uint32_t o = 0; o < kRegions[i].size; ++o) EmuMapWrite8(kRegions[i].base + o, patterns[i].plain[o]);

    const char* ops[] = {"read8", "read16", "read32", "write8", "write16", "write32"};
    for (size_t i = 0; i < std::size(kRegions); ++i) {
        const std::string region = kRegions[i].name;
        Pattern* p = &patterns[i];
        Register<8>(region, p);
        Register<16>(region, p);
        Register<32>(region, p);
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nmapped access against a plain array (same size, same index sequence, same width):\n");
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
