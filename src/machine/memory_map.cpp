// The arena that holds all emulated memory and every piece of host storage that
// translated code reaches by raw address, its start-up allocator, the stray-access
// diagnostics, and the span queries used by block services.
#include "machine/memory_map.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

// The one writable names of g_emuArena and g_emuFastMap (the same symbols): every other
// place sees them const, and nothing but the mapping below writes them.
extern "C" {
uint8_t* g_emuArenaMapped __asm__("g_emuArena") = nullptr;
EmuFastMap g_emuFastMapBuilt __asm__("g_emuFastMap") = {};
}

namespace {

// The arena is mapped from the system rather than kept as a static array: it holds
// emulated memory, never host pointers, and memory outside the program's data is not
// among the places the leak checker reads for pointers at exit (32 MiB of it made every
// sanitized run slow). A mapping starts zeroed and page-aligned, which keeps every
// alignment up to 4096 the same for a raw address and for its host pointer. One
// inaccessible page on each side turns a host access that runs off the arena into a
// fault instead of a write into whatever lies next to it.
constexpr size_t kGuardBytes = 4096;

// Priority 101 maps the arena before every ordinary static initialiser of the program,
// some of which bind references into it.
__attribute__((constructor(101))) void MapEmuArena() {
    const size_t total = kEmuArenaSize + 2 * kGuardBytes;
#if defined(_WIN32)
    auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, total, MEM_RESERVE, PAGE_NOACCESS));
    if (base != nullptr && VirtualAlloc(base + kGuardBytes, kEmuArenaSize, MEM_COMMIT, PAGE_READWRITE) == nullptr)
        base = nullptr;
#else
    void* mapped = mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    auto* base = mapped == MAP_FAILED ? nullptr : static_cast<uint8_t*>(mapped);
    if (base != nullptr && mprotect(base + kGuardBytes, kEmuArenaSize, PROT_READ | PROT_WRITE) != 0) base = nullptr;
#endif
    if (base == nullptr) {
        std::fprintf(stderr, "[emu] cannot map the %" PRIu32 "-byte memory arena\n", kEmuArenaSize);
        std::abort();
    }
    g_emuArenaMapped = base + kGuardBytes;
    const uintptr_t host = reinterpret_cast<uintptr_t>(g_emuArenaMapped);
    for (uint32_t top = 0; top < 256; ++top) {
        const EmuFastSlot& s = kEmuFastSlots.slot[top];
        g_emuFastMapBuilt.limit[top] = (top << 24) + s.end;
        g_emuFastMapBuilt.bias[top] = host + s.offset - (uintptr_t{top} << 24);
    }
}

}  // namespace

static_assert(kEmuArenaBase % 4096 == 0, "raw addresses and host pointers must share alignment");
static_assert(kEmuArenaBase > 0x10000000u, "raw addresses must lie above the emulated range");
static_assert(uint64_t{kEmuArenaBase} + kEmuArenaSize <= 0xFFFFFFFFull, "arena must fit in 32 bits");
static_assert(kEmuArenaFreeOffset < kEmuArenaSize, "memory block must fit in the arena");

namespace {

std::mutex g_allocMutex;
uint32_t g_allocNext = kEmuArenaFreeOffset;  // arena offset of the next free byte

std::atomic<uint64_t> g_strayReads{0};
std::atomic<uint64_t> g_strayWrites{0};
std::atomic<uint32_t> g_lastStray{0};
std::atomic<bool> g_strayLogged{false};

void NoteStray(uint32_t address, const char* kind) {
    g_lastStray.store(address, std::memory_order_relaxed);
    // One line for the first stray only: a wrong translation usually repeats its access
    // every frame, and the counters carry the rest.
    if (!g_strayLogged.exchange(true, std::memory_order_relaxed))
        std::fprintf(stderr, "[emu] stray %s at 0x%08" PRIX32 " (neither mapped nor arena storage); further strays are only counted\n",
                     kind, address);
}

}  // namespace

uint32_t EmuArenaAlloc(uint32_t bytes, uint32_t align) {
    if (align == 0 || (align & (align - 1)) != 0) {
        std::fprintf(stderr, "[emu] EmuArenaAlloc: alignment %" PRIu32 " is not a power of two\n", align);
        return 0;
    }
    // A request for nothing still gets its own address, so that two allocations never
    // share one.
    const uint64_t size = bytes ? bytes : 1;
    std::lock_guard<std::mutex> lock(g_allocMutex);
    // The arena base is 64 KB aligned and the mapping 4096 aligned, so aligning the offset
    // aligns the raw address (up to 64 KB) and its host pointer (up to 4096).
    const uint64_t start = (uint64_t{g_allocNext} + align - 1) & ~uint64_t{align - 1};
    if (start + size > kEmuArenaSize) {
        std::fprintf(stderr,
                     "[emu] EmuArenaAlloc: arena full: %" PRIu32 " bytes (alignment %" PRIu32 ") requested, %" PRIu64
                     " bytes left of %" PRIu32 "\n",
                     bytes, align, start < kEmuArenaSize ? kEmuArenaSize - start : 0, kEmuArenaSize);
        return 0;
    }
    g_allocNext = static_cast<uint32_t>(start + size);
    // The mapping starts zeroed and nothing is ever freed, but clearing keeps the
    // promise even if someone scribbled on the free part.
    std::memset(g_emuArena + start, 0, static_cast<size_t>(size));
    return kEmuArenaBase + static_cast<uint32_t>(start);
}

uint64_t EmuStrayReadCount() { return g_strayReads.load(std::memory_order_relaxed); }
uint64_t EmuStrayWriteCount() { return g_strayWrites.load(std::memory_order_relaxed); }
uint32_t EmuLastStrayAddress() { return g_lastStray.load(std::memory_order_relaxed); }

void EmuResetStrayCounts() {
    g_strayReads.store(0, std::memory_order_relaxed);
    g_strayWrites.store(0, std::memory_order_relaxed);
    g_lastStray.store(0, std::memory_order_relaxed);
}

uint8_t EmuStrayRead(uint32_t address) {
    // Address 0 is the null address: reading it is legitimate and gives 0.
    if (address != 0) {
        g_strayReads.fetch_add(1, std::memory_order_relaxed);
        NoteStray(address, "read");
    }
    return 0;
}

void EmuStrayWrite(uint32_t address) {
    if (address != 0) {
        g_strayWrites.fetch_add(1, std::memory_order_relaxed);
        NoteStray(address, "write");
    }
}

// ---- out-of-line paths of the accessors ----------------------------------------------
// A run the slot table holds is taken in one go; otherwise byte by byte. Reads take the
// highest byte first, writes the lowest: the order in which strays of one access are
// noted.

uint8_t EmuMapRead8Slow(uint32_t a) {
    if (const uint8_t* p = EmuSlotRun<1>(a)) return *p;
    return EmuStrayRead(a);
}

void EmuMapWrite8Slow(uint32_t a, uint32_t v) {
    if (uint8_t* p = EmuSlotRun<1>(a)) {
        *p = static_cast<uint8_t>(v);
        return;
    }
    EmuStrayWrite(a);
}

uint16_t EmuMapRead16Slow(uint32_t a) {
    if (const uint8_t* p = EmuSlotRun<2>(a)) return EmuLoadLe16(p);
    const uint32_t hi = EmuMapRead8(a + 1);
    return static_cast<uint16_t>(hi << 8 | EmuMapRead8(a));
}

uint32_t EmuMapRead32Slow(uint32_t a) {
    if (const uint8_t* p = EmuSlotRun<4>(a)) return EmuLoadLe32(p);
    const uint32_t b3 = EmuMapRead8(a + 3), b2 = EmuMapRead8(a + 2), b1 = EmuMapRead8(a + 1);
    return b3 << 24 | b2 << 16 | b1 << 8 | EmuMapRead8(a);
}

void EmuMapWrite16Slow(uint32_t a, uint32_t v) {
    if (uint8_t* p = EmuSlotRun<2>(a)) {
        EmuStoreLe16(p, v);
        return;
    }
    EmuMapWrite8(a, v);
    EmuMapWrite8(a + 1, v >> 8);
}

void EmuMapWrite32Slow(uint32_t a, uint32_t v) {
    if (uint8_t* p = EmuSlotRun<4>(a)) {
        EmuStoreLe32(p, v);
        return;
    }
    EmuMapWrite8(a, v);
    EmuMapWrite8(a + 1, v >> 8);
    EmuMapWrite8(a + 2, v >> 16);
    EmuMapWrite8(a + 3, v >> 24);
}

uint16_t EmuHostRead16Bytes(uint32_t a) {
    const uint32_t hi = EmuHostRead8(a + 1);
    return static_cast<uint16_t>(hi << 8 | EmuHostRead8(a));
}

uint32_t EmuHostRead32Bytes(uint32_t a) {
    const uint32_t b3 = EmuHostRead8(a + 3), b2 = EmuHostRead8(a + 2), b1 = EmuHostRead8(a + 1);
    return b3 << 24 | b2 << 16 | b1 << 8 | EmuHostRead8(a);
}

void EmuHostWrite16Bytes(uint32_t a, uint32_t v) {
    EmuHostWrite8(a, v);
    EmuHostWrite8(a + 1, v >> 8);
}

void EmuHostWrite32Bytes(uint32_t a, uint32_t v) {
    EmuHostWrite8(a, v);
    EmuHostWrite8(a + 1, v >> 8);
    EmuHostWrite8(a + 2, v >> 16);
    EmuHostWrite8(a + 3, v >> 24);
}

// ---- spans ---------------------------------------------------------------------------

uint32_t EmuSpan(uint32_t address, uint8_t** host) {
    for (const EmuRegionInfo& r : kEmuRegions) {
        const uint32_t off = address - r.base;
        if (off < r.mapped) {
            *host = g_emuArena + r.offset + off;
            return r.mapped - off;
        }
    }
    return EmuHostSpan(address, host);
}

uint32_t EmuHostSpan(uint32_t raw, uint8_t** host) {
    const uint32_t off = raw - kEmuArenaBase;
    if (off < kEmuArenaSize) {
        *host = g_emuArena + off;
        // The regions lie back to back in the block: a raw place inside one of them
        // ends with that region, not with the arena.
        if (off < kEmuMemorySize) {
            for (const EmuRegionInfo& r : kEmuRegions)
                if (off - r.offset < r.held) return r.offset + r.held - off;
        }
        return kEmuArenaSize - off;
    }
    *host = nullptr;
    return 0;
}
