// The emulated machine's memory: one static block, the 32-bit address space laid over
// it, and the accessors every translated routine uses for its memory operands.
//
// Address space
// -------------
// An emulated address is an unsigned 32-bit value:
//   * inside a mapped range (below): a byte of that region;
//   * exactly 0: the null address; reads give 0, writes are dropped;
//   * anything else: a "raw host address" naming host storage that translated code
//     reaches directly (register file, emulated stack, port work areas, places inside
//     the memory block, host pages of bank 0x7D).
//
// The arena
// ---------
// Raw host addresses must fit in 32 bits on a 64-bit host, so every piece of storage
// that translated code may reach raw lives in one arena: kEmuArenaSize page-aligned,
// zeroed bytes mapped once, before any other start-up code runs, and never moved or
// released. A raw address r names arena byte r - kEmuArenaBase.
// kEmuArenaBase is 0x10010000, so every raw address lies above 0x10000000 (the bank
// rule treats values up to 0x10000000 as emulated addresses), clear of the mapped
// ranges and of 0. No real pointer is ever cut to 32 bits: host pointers are always
// computed as arena + offset, which also works unchanged under AddressSanitizer.
//
// The memory block (EmuMemory) sits at the start of the arena, region after region in
// the order the fills and copies rely on; the screen-mode byte and the 80-byte register
// file follow directly behind it. The rest of the arena is handed out once, at start-up,
// by EmuArenaAlloc; nothing is ever freed.
//
// A raw address outside the arena is a stray: it never becomes a real pointer. Reads
// of a stray give 0, writes are dropped, and both are counted (EmuStrayReadCount,
// EmuStrayWriteCount) so that a wrong translation shows up in diagnostics instead of
// corrupting the host.
//
// Accesses have no side effects: a write to an I/O address, a console register mirror
// or the ROM image is a plain store. Every multi-byte access behaves as one access per
// byte, little-endian, each byte's address resolved by itself.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---- arena -----------------------------------------------------------------------

inline constexpr uint32_t kEmuArenaBase = 0x10010000u;
inline constexpr uint32_t kEmuArenaSize = 32u * 1024u * 1024u;

// The arena's host storage: kEmuArenaSize bytes, 4096-aligned, mapped before every ordinary
// static initialiser of the program and never moved. Const for every reader, so that the
// compiler keeps it in a register across stores and calls as it would a constant: every
// accessor adds it to an offset, and a reload per access would cost as much as the
// access. Only the mapping (memory_map.cpp) writes it, once, before any reader runs.
extern "C" {
extern uint8_t* const g_emuArena;
}

// ---- regions ---------------------------------------------------------------------

enum class EmuRegion : uint8_t {
    SoundPorts,   // 0x00002140, 4 bytes
    Oam,          // 0x07000000, 1 KB (sprite table)
    Vram,         // 0x06000000, 96 KB
    Palette,      // 0x05000000, 1 KB
    Io,           // 0x04000000, 1 KB held, 0x20C bytes mapped
    InternalRam,  // 0x03000000, 32 KB
    WorkRam,      // 0x02000000, 256 KB
    Rom,          // 0x08000000, 8 MB
    SaveRam,      // 0x0E000000, 32 KB
    Count,
};

struct EmuRegionInfo {
    uint32_t base;    // emulated base address
    uint32_t held;    // bytes held in the block
    uint32_t mapped;  // bytes reachable through the map
    uint32_t offset;  // place of the region in the arena
};

inline constexpr uint32_t kEmuSoundPortsBase = 0x00002140u;
inline constexpr uint32_t kEmuWorkRamBase = 0x02000000u;
inline constexpr uint32_t kEmuInternalRamBase = 0x03000000u;
inline constexpr uint32_t kEmuIoBase = 0x04000000u;
inline constexpr uint32_t kEmuPaletteBase = 0x05000000u;
inline constexpr uint32_t kEmuVramBase = 0x06000000u;
inline constexpr uint32_t kEmuOamBase = 0x07000000u;
inline constexpr uint32_t kEmuRomBase = 0x08000000u;
inline constexpr uint32_t kEmuSaveRamBase = 0x0E000000u;

inline constexpr uint32_t kEmuSoundPortsSize = 4;
inline constexpr uint32_t kEmuOamSize = 1024;
inline constexpr uint32_t kEmuVramSize = 96 * 1024;
inline constexpr uint32_t kEmuPaletteSize = 1024;
inline constexpr uint32_t kEmuIoHeld = 1024;
inline constexpr uint32_t kEmuIoMapped = 0x20C;
inline constexpr uint32_t kEmuInternalRamSize = 32 * 1024;
inline constexpr uint32_t kEmuWorkRamSize = 256 * 1024;
inline constexpr uint32_t kEmuRomSize = 8 * 1024 * 1024;
inline constexpr uint32_t kEmuSaveRamSize = 32 * 1024;

// Arena offsets of the regions, in block order.
inline constexpr uint32_t kEmuSoundPortsOffset = 0;
inline constexpr uint32_t kEmuOamOffset = kEmuSoundPortsOffset + kEmuSoundPortsSize;
inline constexpr uint32_t kEmuVramOffset = kEmuOamOffset + kEmuOamSize;
inline constexpr uint32_t kEmuPaletteOffset = kEmuVramOffset + kEmuVramSize;
inline constexpr uint32_t kEmuIoOffset = kEmuPaletteOffset + kEmuPaletteSize;
inline constexpr uint32_t kEmuInternalRamOffset = kEmuIoOffset + kEmuIoHeld;
inline constexpr uint32_t kEmuWorkRamOffset = kEmuInternalRamOffset + kEmuInternalRamSize;
inline constexpr uint32_t kEmuRomOffset = kEmuWorkRamOffset + kEmuWorkRamSize;
inline constexpr uint32_t kEmuSaveRamOffset = kEmuRomOffset + kEmuRomSize;
inline constexpr uint32_t kEmuMemorySize = kEmuSaveRamOffset + kEmuSaveRamSize;

// Host storage directly behind the block: the screen-mode byte, then the register file.
inline constexpr uint32_t kEmuScreenModeOffset = kEmuMemorySize;
inline constexpr uint32_t kEmuRegisterFileOffset = kEmuScreenModeOffset + 1;
inline constexpr uint32_t kEmuRegisterFileSize = 80;
// First arena byte handed out by EmuArenaAlloc.
inline constexpr uint32_t kEmuArenaFreeOffset = (kEmuRegisterFileOffset + kEmuRegisterFileSize + 63u) & ~63u;

inline constexpr EmuRegionInfo kEmuRegions[static_cast<int>(EmuRegion::Count)] = {
    {kEmuSoundPortsBase, kEmuSoundPortsSize, kEmuSoundPortsSize, kEmuSoundPortsOffset},
    {kEmuOamBase, kEmuOamSize, kEmuOamSize, kEmuOamOffset},
    {kEmuVramBase, kEmuVramSize, kEmuVramSize, kEmuVramOffset},
    {kEmuPaletteBase, kEmuPaletteSize, kEmuPaletteSize, kEmuPaletteOffset},
    {kEmuIoBase, kEmuIoHeld, kEmuIoMapped, kEmuIoOffset},
    {kEmuInternalRamBase, kEmuInternalRamSize, kEmuInternalRamSize, kEmuInternalRamOffset},
    {kEmuWorkRamBase, kEmuWorkRamSize, kEmuWorkRamSize, kEmuWorkRamOffset},
    {kEmuRomBase, kEmuRomSize, kEmuRomSize, kEmuRomOffset},
    {kEmuSaveRamBase, kEmuSaveRamSize, kEmuSaveRamSize, kEmuSaveRamOffset},
};

// `EmuMemory`: the host base and size of each region, for native code that addresses a
// region directly (renderer passes, native routines).
namespace EmuMemory {
inline uint8_t* Host(EmuRegion r) { return g_emuArena + kEmuRegions[static_cast<int>(r)].offset; }
inline uint32_t Size(EmuRegion r) { return kEmuRegions[static_cast<int>(r)].held; }
inline uint8_t* WorkRam() { return g_emuArena + kEmuWorkRamOffset; }
inline uint8_t* InternalRam() { return g_emuArena + kEmuInternalRamOffset; }
inline uint8_t* Io() { return g_emuArena + kEmuIoOffset; }
inline uint8_t* Palette() { return g_emuArena + kEmuPaletteOffset; }
inline uint8_t* Vram() { return g_emuArena + kEmuVramOffset; }
inline uint8_t* Oam() { return g_emuArena + kEmuOamOffset; }
inline uint8_t* Rom() { return g_emuArena + kEmuRomOffset; }
inline uint8_t* SaveRam() { return g_emuArena + kEmuSaveRamOffset; }
inline uint8_t* SoundPorts() { return g_emuArena + kEmuSoundPortsOffset; }
}  // namespace EmuMemory

// ---- raw host addresses ----------------------------------------------------------

// Reserves `bytes` of zeroed arena storage (start-up only, never freed) and answers its
// raw host address; 0 (with a message on stderr) when the arena is full.
uint32_t EmuArenaAlloc(uint32_t bytes, uint32_t align = 16);

// Host pointer of a raw address inside the arena, or nullptr.
inline uint8_t* EmuHostPtr(uint32_t raw) {
    uint32_t off = raw - kEmuArenaBase;
    return off < kEmuArenaSize ? g_emuArena + off : nullptr;
}

// Raw address of a host pointer inside the arena, or 0 when it lies outside.
inline uint32_t EmuHostAddress(const void* p) {
    uintptr_t off = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(g_emuArena);
    return off < kEmuArenaSize ? kEmuArenaBase + static_cast<uint32_t>(off) : 0u;
}

// Stray accesses (neither mapped, nor null, nor arena storage).
uint64_t EmuStrayReadCount();
uint64_t EmuStrayWriteCount();
uint32_t EmuLastStrayAddress();
void EmuResetStrayCounts();

// Out-of-line slow paths of the accessors.
uint8_t EmuStrayRead(uint32_t address);
void EmuStrayWrite(uint32_t address);

// ---- resolution ------------------------------------------------------------------
//
// Tables indexed by an address's top byte resolve it.
//
// The fast tables serve nearly every operand with one unsigned compare, the same work for
// every region: each region but the sound ports begins at the first address of its top
// byte, so one limit per top byte says whether a run at an address lies wholly inside
// the region, and one bias per top byte turns the address into its host pointer. A fast
// entry serves runs of up to kEmuFastRun bytes; whatever it does not serve (the null
// address, the sound ports, the start of the arena, the last bytes of a region, runs
// straddling a region's end, strays) goes out of line to the complete slot table. Work
// RAM, internal RAM and the ROM image thus cost alike, and an access is a few
// instructions: shift, compare, add, load.
//
// kEmuFastSlots is the fast table as constants (the compiler resolves a fixed address,
// such as a named place, with it at compile time); g_emuFastMap is the same table with
// the arena's host address folded in, built when the arena is mapped, for addresses known
// only at run time.
//
// The slot table holds every range: each region lies inside one value of the top byte
// and no two regions share one, so a slot per top byte (base, mapped size, arena offset)
// and one unsigned compare resolve the sound ports, the other regions and the arena.

struct EmuMapSlot {
    uint32_t base;    // first address of the range this top byte may hold
    uint32_t size;    // bytes in that range; 0 for a top byte that holds nothing
    uint32_t offset;  // arena offset of the range's first byte
    uint32_t unused;  // pads a slot to 16 bytes: one shift indexes the table
};

inline constexpr uint32_t kEmuMapSlotCount = 0x20;  // top bytes 0x00-0x1F

constexpr EmuMapSlot EmuMakeMapSlot(uint32_t top) {
    for (const EmuRegionInfo& r : kEmuRegions)
        if (r.base >> 24 == top) return {r.base, r.mapped, r.offset, 0};
    if (top >= kEmuArenaBase >> 24 && top <= (kEmuArenaBase + kEmuArenaSize - 1) >> 24)
        return {kEmuArenaBase, kEmuArenaSize, 0, 0};
    return {0, 0, 0, 0};
}

struct EmuMapSlots {
    EmuMapSlot slot[kEmuMapSlotCount];
};

constexpr EmuMapSlots EmuMakeMapSlots() {
    EmuMapSlots t{};
    for (uint32_t top = 0; top < kEmuMapSlotCount; ++top) t.slot[top] = EmuMakeMapSlot(top);
    return t;
}

alignas(64) inline constexpr EmuMapSlots kEmuMapSlots = EmuMakeMapSlots();

// The slot scheme holds only while every region and the arena fit it.
constexpr bool EmuMapSlotsFit() {
    for (const EmuRegionInfo& r : kEmuRegions) {
        if (r.base >> 24 != (r.base + r.mapped - 1) >> 24) return false;  // one top byte each
        for (const EmuRegionInfo& q : kEmuRegions)
            if (&q != &r && q.base >> 24 == r.base >> 24) return false;  // not shared
        if (r.base >> 24 >= kEmuArenaBase >> 24) return false;            // clear of the arena
    }
    // The null address must fall outside the slot of top byte 0.
    return (kEmuArenaBase + kEmuArenaSize - 1) >> 24 < kEmuMapSlotCount && kEmuMapSlots.slot[0].base > 0;
}
static_assert(EmuMapSlotsFit(), "a region or the arena does not fit the top-byte slots");

// The longest run the fast table serves: the widest access.
inline constexpr uint32_t kEmuFastRun = 4;

struct EmuFastSlot {
    uint32_t end;     // a run starting at low 24 bits o is served when o < end; 0: none is
    uint32_t offset;  // arena offset of the top byte's first address
};

// The entry of a top byte: served when a range covers the top byte's first address; a run
// must then end inside both the range and the top byte. The arena spans several top bytes
// and takes the whole ones after its first.
constexpr EmuFastSlot EmuMakeFastSlot(uint32_t top) {
    const uint64_t first = uint64_t{top} << 24;
    auto slot = [first](uint64_t base, uint64_t size, uint64_t offset) -> EmuFastSlot {
        if (first < base || first >= base + size) return {0, 0};
        const uint64_t end = (base + size < first + (1u << 24) ? base + size : first + (1u << 24)) - first;
        if (end < kEmuFastRun) return {0, 0};
        return {static_cast<uint32_t>(end - (kEmuFastRun - 1)), static_cast<uint32_t>(offset + (first - base))};
    };
    for (const EmuRegionInfo& r : kEmuRegions)
        if (const EmuFastSlot s = slot(r.base, r.mapped, r.offset); s.end != 0) return s;
    return slot(kEmuArenaBase, kEmuArenaSize, 0);
}

struct EmuFastSlots {
    EmuFastSlot slot[256];
};

constexpr EmuFastSlots EmuMakeFastSlots() {
    EmuFastSlots t{};
    for (uint32_t top = 0; top < 256; ++top) t.slot[top] = EmuMakeFastSlot(top);
    return t;
}

alignas(64) inline constexpr EmuFastSlots kEmuFastSlots = EmuMakeFastSlots();

// The fast table agrees with the slot table wherever it serves a run.
constexpr bool EmuFastSlotsAgree() {
    for (uint32_t top = 0; top < 256; ++top) {
        const EmuFastSlot f = kEmuFastSlots.slot[top];
        if (f.end == 0) continue;
        if (top >= kEmuMapSlotCount || f.end > (1u << 24) - (kEmuFastRun - 1)) return false;
        const EmuMapSlot s = kEmuMapSlots.slot[top];
        const uint32_t first = top << 24;
        if (first < s.base || uint64_t{first - s.base} + f.end + kEmuFastRun - 1 > s.size) return false;
        if (f.offset != s.offset + (first - s.base)) return false;
    }
    return kEmuFastSlots.slot[0].end == 0;  // the null address never takes the fast path
}
static_assert(EmuFastSlotsAgree(), "the fast table serves a run the slot table does not hold");

// The fast table for run-time addresses: address a (top byte t) is served when
// a < limit[t], and its host pointer is bias[t] + a. An unserved top byte has limit
// t << 24, which no address of that top byte is below. Built by the arena's mapping from
// kEmuFastSlots; const for every reader, like g_emuArena.
struct EmuFastMap {
    uint32_t limit[256];
    uintptr_t bias[256];
};
extern "C" {
extern const EmuFastMap g_emuFastMap;
}

// Whether the slot table holds the N bytes at `a` in one range, and the arena offset of
// the first byte where it does.
template <uint32_t N>
constexpr bool EmuSlotHolds(uint32_t a) {
    static_assert(N == 1 || N == 2 || N == 4);
    if (a >= kEmuMapSlotCount << 24) return false;
    const EmuMapSlot& s = kEmuMapSlots.slot[a >> 24];
    return uint64_t{a - s.base} + N <= s.size;
}
constexpr uint32_t EmuSlotPlace(uint32_t a) {
    const EmuMapSlot& s = kEmuMapSlots.slot[(a >> 24) % kEmuMapSlotCount];
    return s.offset + (a - s.base);
}

// Host storage of the N bytes at `a` through the slot table alone, or nullptr (the
// accessors' out-of-line paths).
template <uint32_t N>
inline uint8_t* EmuSlotRun(uint32_t a) {
    return EmuSlotHolds<N>(a) ? g_emuArena + EmuSlotPlace(a) : nullptr;
}

// Whether the accessors' inline path serves the N bytes at `a`; when it does,
// EmuFastHost(a) is their host storage. An address known at compile time (a named place)
// is resolved there, through the complete table; any other takes the run-time fast table.
template <uint32_t N>
inline bool EmuFastServes(uint32_t a) {
    if (__builtin_constant_p(a)) return EmuSlotHolds<N>(a);
    return a < g_emuFastMap.limit[a >> 24];
}
inline uint8_t* EmuFastHost(uint32_t a) {
    if (__builtin_constant_p(a)) return g_emuArena + EmuSlotPlace(a);
    return reinterpret_cast<uint8_t*>(g_emuFastMap.bias[a >> 24] + a);
}

// Host storage of the N bytes at `a` when all of them lie inside one range of the map (one
// region, or the arena), else nullptr: also for the null address, for strays, and for a
// run that straddles a range's end, whose bytes the accessors then resolve one by one.
template <uint32_t N>
inline uint8_t* EmuResolveRun(uint32_t a) {
    if (EmuFastServes<N>(a)) return EmuFastHost(a);
    return EmuSlotRun<N>(a);
}

// Same for a raw host address (no map): arena storage only. EmuHostAt is the host byte of
// a raw address that EmuHostHolds has placed in the arena.
template <uint32_t N>
inline bool EmuHostHolds(uint32_t raw) {
    return raw - kEmuArenaBase <= kEmuArenaSize - N;
}
inline uint8_t* EmuHostAt(uint32_t raw) { return g_emuArena + (raw - kEmuArenaBase); }
template <uint32_t N>
inline uint8_t* EmuHostRun(uint32_t raw) {
    return EmuHostHolds<N>(raw) ? EmuHostAt(raw) : nullptr;
}

// Host byte of an address through the map: a mapped byte, else an arena byte; nullptr
// for the null address and for strays.
inline uint8_t* EmuResolve(uint32_t a) { return EmuResolveRun<1>(a); }

// Host byte of a mapped emulated address, or nullptr when it is not mapped (arena
// addresses included).
inline uint8_t* EmuResolveMapped(uint32_t a) {
    if (a - kEmuArenaBase < kEmuArenaSize) return nullptr;
    return EmuResolve(a);
}

// Resolves the start of a run of bytes once and answers how many bytes, from there,
// stay inside the same region (for raw addresses: as EmuHostSpan); 0 and *host =
// nullptr for the null address and strays. Block services use it to clamp or split a
// transfer so that it never runs on into the next region or into host state.
uint32_t EmuSpan(uint32_t address, uint8_t** host);

// Same for a raw host address (no map): a place inside the memory block ends with its
// region, any other arena place with the arena.
uint32_t EmuHostSpan(uint32_t raw, uint8_t** host);

// ---- accessors -------------------------------------------------------------------
//
// Every multi-byte access behaves as single-byte accesses, little-endian, each byte's
// address resolved by itself. When all its bytes lie in one range, they are taken from
// there in one go: accesses have no side effects, so the result is the same. Runs the
// fast table serves are loaded or stored in one host access, inline; everything else
// goes out of line (the EmuMap...Slow functions): a run the slot table holds is still
// taken in one go, and an access that straddles a range's end (or the null address, or
// a stray) takes the byte-by-byte path, where a read resolves its bytes from the highest
// down, a write from the lowest up, which fixes the order in which strays are noted.

// Little-endian values of host bytes, whatever the host's byte order.
inline uint16_t EmuLoadLe16(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return static_cast<uint16_t>(p[1] << 8 | p[0]);
    }
}
inline uint32_t EmuLoadLe32(const uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    } else {
        return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }
}
inline void EmuStoreLe16(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        const uint16_t w = static_cast<uint16_t>(v);
        std::memcpy(p, &w, sizeof w);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
}
inline void EmuStoreLe32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, sizeof v);
    } else {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        p[3] = static_cast<uint8_t>(v >> 24);
    }
}

// The out-of-line paths of the mapped accessors: the slot table, then byte by byte or
// the stray counters. Raw host accesses only go out of line for strays and straddles.
uint8_t EmuMapRead8Slow(uint32_t a);
uint16_t EmuMapRead16Slow(uint32_t a);
uint32_t EmuMapRead32Slow(uint32_t a);
void EmuMapWrite8Slow(uint32_t a, uint32_t v);
void EmuMapWrite16Slow(uint32_t a, uint32_t v);
void EmuMapWrite32Slow(uint32_t a, uint32_t v);
uint16_t EmuHostRead16Bytes(uint32_t a);
uint32_t EmuHostRead32Bytes(uint32_t a);
void EmuHostWrite16Bytes(uint32_t a, uint32_t v);
void EmuHostWrite32Bytes(uint32_t a, uint32_t v);

extern "C" {

// The reads gather the value in a 32-bit variable so that the compiler widens the slow
// path's result, not the fast path's load (a load already widens).
inline uint8_t EmuMapRead8(uint32_t a) {
    uint32_t v;
    if (EmuFastServes<1>(a)) [[likely]]
        v = *EmuFastHost(a);
    else
        v = EmuMapRead8Slow(a);
    return static_cast<uint8_t>(v);
}
inline void EmuMapWrite8(uint32_t a, uint32_t v) {
    if (EmuFastServes<1>(a)) [[likely]]
        *EmuFastHost(a) = static_cast<uint8_t>(v);
    else
        EmuMapWrite8Slow(a, v);
}
inline uint16_t EmuMapRead16(uint32_t a) {
    uint32_t v;
    if (EmuFastServes<2>(a)) [[likely]]
        v = EmuLoadLe16(EmuFastHost(a));
    else
        v = EmuMapRead16Slow(a);
    return static_cast<uint16_t>(v);
}
inline uint32_t EmuMapRead32(uint32_t a) {
    if (EmuFastServes<4>(a)) [[likely]]
        return EmuLoadLe32(EmuFastHost(a));
    return EmuMapRead32Slow(a);
}
inline void EmuMapWrite16(uint32_t a, uint32_t v) {
    if (EmuFastServes<2>(a)) [[likely]]
        EmuStoreLe16(EmuFastHost(a), v);
    else
        EmuMapWrite16Slow(a, v);
}
inline void EmuMapWrite32(uint32_t a, uint32_t v) {
    if (EmuFastServes<4>(a)) [[likely]]
        EmuStoreLe32(EmuFastHost(a), v);
    else
        EmuMapWrite32Slow(a, v);
}
inline uint8_t EmuMapReadByte(uint32_t a) { return EmuMapRead8(a); }
inline void EmuMapWriteByte(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// Host accesses (mapped 0): the address is a raw host address, no null test.
inline uint8_t EmuHostRead8(uint32_t a) {
    uint32_t v;
    if (EmuHostHolds<1>(a)) [[likely]]
        v = *EmuHostAt(a);
    else
        v = EmuStrayRead(a);
    return static_cast<uint8_t>(v);
}
inline void EmuHostWrite8(uint32_t a, uint32_t v) {
    if (EmuHostHolds<1>(a)) [[likely]]
        *EmuHostAt(a) = static_cast<uint8_t>(v);
    else
        EmuStrayWrite(a);
}
inline uint16_t EmuHostRead16(uint32_t a) {
    uint32_t v;
    if (EmuHostHolds<2>(a)) [[likely]]
        v = EmuLoadLe16(EmuHostAt(a));
    else
        v = EmuHostRead16Bytes(a);
    return static_cast<uint16_t>(v);
}
inline uint32_t EmuHostRead32(uint32_t a) {
    if (EmuHostHolds<4>(a)) [[likely]]
        return EmuLoadLe32(EmuHostAt(a));
    return EmuHostRead32Bytes(a);
}
inline void EmuHostWrite16(uint32_t a, uint32_t v) {
    if (EmuHostHolds<2>(a)) [[likely]]
        EmuStoreLe16(EmuHostAt(a), v);
    else
        EmuHostWrite16Bytes(a, v);
}
inline void EmuHostWrite32(uint32_t a, uint32_t v) {
    if (EmuHostHolds<4>(a)) [[likely]]
        EmuStoreLe32(EmuHostAt(a), v);
    else
        EmuHostWrite32Bytes(a, v);
}

// Flag-selected accessors: `mapped` is EmuAddrMapped or a constant.
inline uint8_t EmuRead8(uint32_t a, int mapped) { return mapped ? EmuMapRead8(a) : EmuHostRead8(a); }
inline void EmuWrite8(uint32_t a, uint32_t v, int mapped) {
    if (mapped)
        EmuMapWrite8(a, v);
    else
        EmuHostWrite8(a, v);
}
inline uint16_t EmuRead16(uint32_t a, int mapped) { return mapped ? EmuMapRead16(a) : EmuHostRead16(a); }
inline uint32_t EmuRead32(uint32_t a, int mapped) { return mapped ? EmuMapRead32(a) : EmuHostRead32(a); }
inline void EmuWrite16(uint32_t a, uint32_t v, int mapped) {
    if (mapped)
        EmuMapWrite16(a, v);
    else
        EmuHostWrite16(a, v);
}
inline void EmuWrite32(uint32_t a, uint32_t v, int mapped) {
    if (mapped)
        EmuMapWrite32(a, v);
    else
        EmuHostWrite32(a, v);
}

}  // extern "C"

// ---- named places ----------------------------------------------------------------

// Typed handles for fixed places of emulated memory, so that routines can say
// "increment the battle random index" instead of naming a bare address:
//
//   namespace wram { inline constexpr EmuByte kBattleRandomIndex{0x020000BE}; }
//   wram::kBattleRandomIndex.Set(wram::kBattleRandomIndex.Get() + 1);
struct EmuWord;
struct EmuByte {
    uint32_t address;
    uint8_t Get() const { return EmuMapRead8(address); }
    void Set(uint32_t v) const { EmuMapWrite8(address, v); }
    // The byte and the next one read as one word, where code reaches the place 16 bits wide.
    constexpr EmuWord Word() const;
};
struct EmuWord {
    uint32_t address;
    uint16_t Get() const { return EmuMapRead16(address); }
    void Set(uint32_t v) const { EmuMapWrite16(address, v); }
    // The low byte alone, where code reaches the place 8 bits wide.
    constexpr EmuByte Low() const { return EmuByte{address}; }
};
constexpr EmuWord EmuByte::Word() const { return EmuWord{address}; }
struct EmuDword {
    uint32_t address;
    uint32_t Get() const { return EmuMapRead32(address); }
    void Set(uint32_t v) const { EmuMapWrite32(address, v); }
};
