// The menu heap: a first-fit allocator over one buffer that the menu-mode entry hands
// over for each stay in the menu system, and the front end that unpacks the handheld's
// compressed graphics into it.
//
// The buffer is a doubly linked list of blocks in address order, each a 16-byte header
// {payload size, used flag, previous, next} and its payload. The links are 32-bit
// offsets of headers inside the buffer (none: 0xFFFFFFFF), so the heap works the same
// in any buffer the caller gives.
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "machine/bios.h"
#include "machine/memory_map.h"
#include "menus/menu_entry.h"

namespace {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kNoBlock = 0xFFFFFFFFu;
// A free block is split only when what is left over can be a block with some payload.
constexpr uint32_t kSplitSlack = 32;

struct Header {
    uint32_t size;
    uint32_t used;
    uint32_t prev;
    uint32_t next;
};
static_assert(sizeof(Header) == kHeaderBytes);

uint8_t* g_base = nullptr;
uint32_t g_bytes = 0;

Header Load(uint32_t at) {
    Header h;
    std::memcpy(&h, g_base + at, sizeof h);
    return h;
}
void Store(uint32_t at, const Header& h) { std::memcpy(g_base + at, &h, sizeof h); }

// The header offset of a payload pointer when it is the payload of a used block.
bool FindUsedBlock(const void* payload, uint32_t* at) {
    if (g_base == nullptr || payload == nullptr) return false;
    const uintptr_t p = reinterpret_cast<uintptr_t>(payload);
    const uintptr_t base = reinterpret_cast<uintptr_t>(g_base);
    if (p < base + kHeaderBytes || p - base > g_bytes) return false;
    const uint32_t want = static_cast<uint32_t>(p - base) - kHeaderBytes;
    for (uint32_t b = 0; b != kNoBlock; b = Load(b).next) {
        if (b == want) {
            *at = b;
            return Load(b).used == 1;
        }
        if (b > want) break;
    }
    return false;
}

// Bytes from a host pointer to the end of its storage in the emulated memory arena: the
// end of its region inside the memory block, else the end of the arena. 0 outside.
uint32_t StorageLeft(const void* p) {
    uint8_t* host = nullptr;
    const uint32_t raw = EmuHostAddress(p);
    return raw == 0 ? 0 : EmuHostSpan(raw, &host);
}

constexpr int kKindLz77 = 1;

// The table index of a first byte: its high nibble, except that 0x8n selects 8 + n.
// Index 1 is LZ77; 2 (Huffman), 3 (run-length), 9 and 10 (the difference filters) are
// kinds the handheld knows that this system does not decode; the rest is no compression.
int KindOf(uint8_t first) { return first >> 4 == 8 ? 8 + (first & 15) : first >> 4; }

// Whether arena data starts an LZ77 stream; a packed kind without a decoder is reported.
bool IsLz77(const uint8_t* source) {
    if (StorageLeft(source) == 0) {
        std::fprintf(stderr, "[menu] packed data outside the emulated memory: not decoded\n");
        return false;
    }
    const int kind = KindOf(source[0]);
    if (kind == 2 || kind == 3 || kind == 9 || kind == 10)
        std::fprintf(stderr, "[menu] packed data of kind 0x%02X has no decoder here: not decoded\n", source[0]);
    return kind == kKindLz77;
}

uint32_t UnpackedSize(const uint8_t* source) {
    return source[1] | uint32_t{source[2]} << 8 | uint32_t{source[3]} << 16;
}

// Decodes an LZ77 source whole into at most `capacity` bytes: false when the source is
// not arena storage with room for its header or the stream stops short.
bool DecodeWhole(uint8_t* destination, uint32_t capacity, const uint8_t* source) {
    const uint32_t sourceLength = StorageLeft(source);
    if (sourceLength < 4) {
        std::fprintf(stderr, "[menu] packed data outside the emulated memory or without a header: not decoded\n");
        return false;
    }
    const uint32_t size = UnpackedSize(source);
    return EmuBiosLz77UnComp(source, sourceLength, destination, capacity) == size;
}

}  // namespace

extern "C" {

void MenuHeapInit(void* buffer, uint32_t bytes) {
    g_base = nullptr;
    g_bytes = 0;
    if (buffer == nullptr || bytes < kHeaderBytes) {
        std::fprintf(stderr, "[menu] heap of %" PRIu32 " bytes cannot hold a block: the heap stays empty\n", bytes);
        return;
    }
    g_base = static_cast<uint8_t*>(buffer);
    g_bytes = bytes;
    Store(0, {bytes - kHeaderBytes, 0, kNoBlock, kNoBlock});
}

void* MenuHeapAlloc(uint32_t bytes) {
    if (g_base == nullptr) return nullptr;
    const uint64_t r = (uint64_t{bytes} + 3) & ~uint64_t{3};
    for (uint32_t b = 0; b != kNoBlock;) {
        Header h = Load(b);
        if (h.used == 0 && h.size >= r) {
            if (h.size >= r + kSplitSlack) {
                const uint32_t rest = b + kHeaderBytes + static_cast<uint32_t>(r);
                Store(rest, {h.size - static_cast<uint32_t>(r) - kHeaderBytes, 0, b, h.next});
                if (h.next != kNoBlock) {
                    Header next = Load(h.next);
                    next.prev = rest;
                    Store(h.next, next);
                }
                h.next = rest;
                h.size = static_cast<uint32_t>(r);
            }
            h.used = 1;
            Store(b, h);
            return g_base + b + kHeaderBytes;
        }
        b = h.next;
    }
    return nullptr;
}

void MenuHeapFree(void* payload) {
    uint32_t b = 0;
    if (!FindUsedBlock(payload, &b)) {
        if (payload != nullptr) std::fprintf(stderr, "[menu] heap free of %p: not a block in use; ignored\n", payload);
        return;
    }
    Header h = Load(b);
    if (h.prev != kNoBlock && Load(h.prev).used == 0) {
        const uint32_t prevAt = h.prev;
        Header prev = Load(prevAt);
        prev.size += h.size + kHeaderBytes;
        prev.next = h.next;
        if (h.next != kNoBlock) {
            Header next = Load(h.next);
            next.prev = prevAt;
            Store(h.next, next);
        }
        b = prevAt;
        h = prev;
    }
    if (h.next != kNoBlock && Load(h.next).used == 0) {
        const Header next = Load(h.next);
        h.size += next.size + kHeaderBytes;
        h.next = next.next;
        if (next.next != kNoBlock) {
            Header after = Load(next.next);
            after.prev = b;
            Store(next.next, after);
        }
    }
    h.used = 0;
    Store(b, h);
}

int MenuDecompress(void* destination, const void* source) {
    if (destination == nullptr || source == nullptr) return 0;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    if (!IsLz77(src)) return 0;
    // Palette and video memory targets end with their region, like any other place.
    uint8_t* dst = static_cast<uint8_t*>(destination);
    return DecodeWhole(dst, StorageLeft(dst), src) ? 1 : 0;
}

void* MenuDecompressToHeap(const void* source) {
    if (source == nullptr) return nullptr;
    const uint8_t* src = static_cast<const uint8_t*>(source);
    if (!IsLz77(src)) return nullptr;
    if (StorageLeft(src) < 4) {
        std::fprintf(stderr, "[menu] packed data without a whole header: not decoded\n");
        return nullptr;
    }
    const uint32_t size = UnpackedSize(src);
    void* block = MenuHeapAlloc(size);
    if (block == nullptr) {
        std::fprintf(stderr, "[menu] heap cannot hold %" PRIu32 " unpacked bytes: not decoded\n", size);
        return nullptr;
    }
    if (!DecodeWhole(static_cast<uint8_t*>(block), size, src)) {
        MenuHeapFree(block);
        return nullptr;
    }
    return block;
}

}  // extern "C"
