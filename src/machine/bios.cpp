// Memory services modelled on the handheld's BIOS (set-or-copy, division), the fills and
// copies over the memory map built on them, and the LZSS decoder.
//
// Every block service resolves its start address once and then works in host memory.
// The run is clamped to the storage the start lies in: its region for a mapped address
// or for a host address inside the memory block, else the rest of the arena. A transfer
// that would run past that end is cut there (and counted) rather than spilling into the
// next region or into host state behind the block.
#include "machine/bios.h"

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstring>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"

extern "C" {
uint32_t EmuBiosAddrMapped = 1;
}

namespace {

uint64_t g_blockClamps = 0;

// The start of a run in host memory and how many bytes may follow it.
struct Run {
    uint8_t* host;
    uint32_t span;
};

// Resolves a start address once: through the map when `mapped`, else as a raw host
// address. The null address and strays give an empty run.
Run Locate(uint32_t address, bool mapped) {
    uint8_t* host = nullptr;
    const uint32_t span = mapped ? EmuSpan(address, &host) : EmuHostSpan(address, &host);
    if (host == nullptr) return {nullptr, 0};
    return {host, span};
}

uint32_t Clamp(uint64_t bytes, uint32_t span) {
    if (bytes > span) {
        ++g_blockClamps;
        return span;
    }
    return static_cast<uint32_t>(bytes);
}

uint32_t UnitMask(uint32_t unit) { return unit == 4 ? 0xFFFFFFFFu : 0xFFFFu; }

// Fills `count` units of `unit` bytes (2 or 4) at the destination. `next` answers the
// unit to write; it is asked once per unit, because the set-or-copy service reads its
// source again for every unit. A first unit of 0 turns the fill into one clear.
template <class NextUnit>
void FillRun(Run dest, uint64_t count, uint32_t unit, NextUnit next) {
    const uint32_t n = Clamp(count * unit, dest.span);
    uint32_t value = next() & UnitMask(unit);
    if (value == 0) {
        if (n) std::memset(dest.host, 0, n);
        return;
    }
    // Units are stored lowest byte first; a unit cut by the clamp keeps its leading bytes.
    for (uint32_t off = 0; off < n; off += unit) {
        if (off) value = next();
        for (uint32_t b = 0; b < unit && off + b < n; ++b) dest.host[off + b] = static_cast<uint8_t>(value >> (8 * b));
    }
}

// Moves `bytes` from source to destination, both starts resolved once, clamped to what
// both runs hold. `frontToBack` copies byte by byte upward (a destination just above its
// source repeats the leading bytes); otherwise the move is overlap-safe.
void CopyRun(uint32_t source, uint32_t destination, uint64_t bytes, bool mapped, bool frontToBack) {
    const Run s = Locate(source, mapped);
    const Run d = Locate(destination, mapped);
    uint32_t n = Clamp(bytes, s.span);
    n = Clamp(n, d.span);
    if (n == 0) return;
    if (frontToBack) {
        for (uint32_t i = 0; i < n; ++i) d.host[i] = s.host[i];
    } else {
        std::memmove(d.host, s.host, n);
    }
}

// The set-or-copy service with the unit count taken whole. The control word carries only
// 16 bits of count; the byte-count services (EmuFill, EmuCopy) call this directly so that
// a transfer of 256 KB or more is not cut down to its count modulo 65536.
void CpuSetUnits(uint32_t source, uint32_t destination, uint64_t count, uint32_t unit, bool fill, bool mapped) {
    if (fill) {
        FillRun(Locate(destination, mapped), count, unit, [&] {
            return unit == 4 ? EmuRead32(source, mapped) : uint32_t{EmuRead16(source, mapped)};
        });
    } else {
        CopyRun(source, destination, count * unit, mapped, false);
    }
}

// EmuFillHost's choice of unit: words when the byte count allows, else halfwords of the
// value's low half (an odd last byte stays unwritten).
void FillBytes(Run dest, uint32_t value, uint32_t bytes) {
    const uint32_t unit = bytes % 4 == 0 ? 4 : 2;
    const uint32_t v = value & UnitMask(unit);
    FillRun(dest, bytes / unit, unit, [v] { return v; });
}

}  // namespace

extern "C" {

void EmuBiosCpuSet(uint32_t source, uint32_t destination, uint32_t control) {
    const uint32_t count = control & 0xFFFFu;
    const uint32_t unit = (control & kEmuCpuSet32) ? 4 : 2;
    CpuSetUnits(source, destination, count, unit, (control & kEmuCpuSetFill) != 0, EmuBiosAddrMapped != 0);
}

void EmuBiosCpuFastSet(uint32_t source, uint32_t destination, uint32_t control) {
    EmuBiosCpuSet(source, destination, control | kEmuCpuSet32);
}

int32_t EmuBiosDiv(int32_t numerator, int32_t denominator) {
    if (numerator == 0) return 0;
    if (denominator == 0) return 0x7FFFFFFF;
    // The one quotient that does not fit wraps around, as the handheld's divider does.
    if (numerator == INT32_MIN && denominator == -1) return INT32_MIN;
    return numerator / denominator;
}

int32_t EmuBiosMod(int32_t numerator, int32_t denominator) {
    if (numerator == 0 || denominator == 0) return 0;
    if (denominator == -1) return 0;  // also INT32_MIN % -1, which would trap
    return numerator % denominator;
}

void EmuFillHost(uint32_t value, uint32_t destination, uint32_t bytes) {
    FillBytes(Locate(destination, false), value, bytes);
}

void EmuFill(uint32_t value, uint32_t destination, uint32_t bytes) {
    FillBytes(Locate(destination, true), value, bytes);
}

void EmuCopy(uint32_t source, uint32_t destination, uint32_t bytes) {
    const uint32_t m = bytes | source | destination;
    if (m % 2 == 0) {
        // The word and halfword set-or-copy paths all move the whole byte count.
        CpuSetUnits(source, destination, bytes / 2, 2, false, EmuBiosAddrMapped != 0);
    } else {
        CopyRun(source, destination, bytes, true, true);
    }
}

void EmuFillBytes(uint32_t destination, uint32_t count, uint32_t value) {
    uint8_t* host = nullptr;
    const uint32_t span = EmuSpan(destination, &host);
    if (!host) return;
    std::memset(host, static_cast<int>(value & 0xFF), count < span ? count : span);
}

void EmuMemMove(uint32_t source, uint32_t destination, uint32_t bytes) {
    CopyRun(source, destination, bytes, false, false);
}

void EmuFillWithA(uint32_t destination) {
    EmuFill(uint32_t{EmuGetA()} * 0x10001u, destination, EmuGetX());
}

void EmuCopyVramBlock(uint32_t sourceBlock, uint32_t destinationBlock) {
    EmuCopy(kEmuVramBase + 512u * sourceBlock, kEmuVramBase + 512u * destinationBlock, 2048);
}

uint32_t EmuTestEventFlag(uint32_t flag) {
    return EmuMapRead8(kEmuEventFlags + (flag >> 3)) & (1u << (flag & 7));
}

}  // extern "C"

uint32_t EmuLzssDecode(uint32_t source, uint32_t destination, uint32_t capacity, bool* cut) {
    // Both addresses are normally host addresses; an emulated one resolves through the
    // map as well, since the two ranges never overlap.
    const Run src = Locate(source, true);
    const Run dst = Locate(destination, true);
    const uint32_t outLimit = capacity < dst.span ? capacity : dst.span;
    if (cut != nullptr) *cut = false;
    if (src.span < 2) {
        ++g_blockClamps;
        std::fprintf(stderr, "[emu] LZSS stream at 0x%08" PRIX32 ": no room for its length word; nothing decoded\n", source);
        return 0;
    }

    uint8_t* const ring = EmuMemory::WorkRam() + (kEmuLzssRing - kEmuWorkRamBase);
    std::memset(ring, 0, kEmuLzssRingSize);
    uint32_t ringWrite = 0x7DE;

    const uint8_t* in = src.host;
    const uint32_t total = in[0] | uint32_t{in[1]} << 8;  // counts its own two bytes
    uint32_t pos = 2;
    uint32_t out = 0;
    uint32_t flags = 0;
    uint32_t flagsLeft = 1;
    const char* stop = nullptr;
    static const char* const kOutputFull = "output is full";

    auto emit = [&](uint8_t b) {
        if (out >= outLimit) return false;
        dst.host[out++] = b;
        ring[ringWrite] = b;
        ringWrite = (ringWrite + 1) & 0x7FF;
        return true;
    };

    while (pos < total && stop == nullptr) {
        if (--flagsLeft == 0) {
            if (pos >= src.span) {
                stop = "input ends before its stated length";
                break;
            }
            flags = in[pos++];
            flagsLeft = 8;
        }
        const bool literal = flags & 1;
        flags >>= 1;
        if (literal) {
            if (pos >= src.span) {
                stop = "input ends before its stated length";
            } else if (!emit(in[pos++])) {
                stop = kOutputFull;
            }
        } else {
            if (src.span - pos < 2) {
                stop = "input ends before its stated length";
                break;
            }
            const uint32_t lo = in[pos], hi = in[pos + 1];
            pos += 2;
            uint32_t ringRead = (lo | hi << 8) & 0x7FF;
            // Byte by byte: a reference may read what it has just written.
            for (uint32_t len = (hi >> 3) + 3; len > 0; --len) {
                if (!emit(ring[ringRead])) {
                    stop = kOutputFull;
                    break;
                }
                ringRead = (ringRead + 1) & 0x7FF;
            }
        }
    }

    if (cut != nullptr) *cut = stop == kOutputFull;
    if (stop) {
        ++g_blockClamps;
        std::fprintf(stderr,
                     "[emu] LZSS stream at 0x%08" PRIX32 " (stated length %" PRIu32 "): %s; stopped after %" PRIu32
                     " bytes\n",
                     source, total, stop, out);
    }
    return out;
}

uint32_t EmuBiosLz77UnComp(const uint8_t* source, uint32_t sourceLength, uint8_t* destination, uint32_t capacity) {
    if (source == nullptr || sourceLength < 4) {
        ++g_blockClamps;
        std::fprintf(stderr, "[emu] LZ77 stream of %" PRIu32 " bytes: no room for its header; nothing decoded\n", sourceLength);
        return 0;
    }
    const uint32_t size = source[1] | uint32_t{source[2]} << 8 | uint32_t{source[3]} << 16;
    const uint32_t limit = destination == nullptr ? 0 : capacity;
    uint32_t pos = 4;
    uint32_t out = 0;
    const char* stop = nullptr;
    while (out < size && stop == nullptr) {
        if (pos >= sourceLength) {
            stop = "input ends before its stated size";
            break;
        }
        const uint8_t flags = source[pos++];
        for (int bit = 7; bit >= 0 && out < size; --bit) {
            if (!(flags >> bit & 1)) {
                if (pos >= sourceLength) {
                    stop = "input ends before its stated size";
                } else if (out >= limit) {
                    stop = "output would pass the destination's capacity";
                } else {
                    destination[out++] = source[pos++];
                }
                if (stop) break;
                continue;
            }
            if (sourceLength - pos < 2) {
                stop = "input ends before its stated size";
                break;
            }
            const uint32_t b = source[pos], c = source[pos + 1];
            pos += 2;
            const uint32_t distance = ((b & 15) << 8 | c) + 1;
            if (distance > out) {
                stop = "a reference reaches before the output's start";
                break;
            }
            // Byte by byte: a reference may read what it has just written. The last
            // reference may run past the stated size; the size ends the output.
            for (uint32_t len = (b >> 4) + 3; len > 0 && out < size; --len) {
                if (out >= limit) {
                    stop = "output would pass the destination's capacity";
                    break;
                }
                destination[out] = destination[out - distance];
                ++out;
            }
            if (stop) break;
        }
    }
    if (stop) {
        ++g_blockClamps;
        std::fprintf(stderr, "[emu] LZ77 stream (stated size %" PRIu32 "): %s; stopped after %" PRIu32 " bytes\n", size, stop,
                     out);
    }
    return out;
}

extern "C" uint32_t EmuLzssDecodeTo(uint32_t source, uint32_t destination) {
    return EmuLzssDecode(source, destination, UINT32_MAX);
}

uint64_t EmuBlockClampCount() { return g_blockClamps; }
void EmuResetBlockClampCount() { g_blockClamps = 0; }
