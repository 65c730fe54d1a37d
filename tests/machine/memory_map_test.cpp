// The emulated address space: region edges, byte order, the null address, raw host
// addresses in the arena, strays, spans and the named-place handles.
#include "machine/memory_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace memory_map_test {

namespace {

// Restores the memory block after each test, so that the bytes written here do not leak
// into other tests of the same process, and starts with clean stray counters.
class MemoryMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.resize(kEmuMemorySize);
        std::memcpy(saved_.data(), g_emuArena, kEmuMemorySize);
        EmuResetStrayCounts();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), kEmuMemorySize);
        EmuResetStrayCounts();
    }

private:
    static inline std::vector<uint8_t> saved_;
};

struct RegionCase {
    const char* name;
    EmuRegion region;
    uint32_t base;
    uint32_t mapped;
};

const RegionCase kRegionCases[] = {
    {"sound ports", EmuRegion::SoundPorts, 0x00002140, 4},
    {"sprite table", EmuRegion::Oam, 0x07000000, 1024},
    {"video RAM", EmuRegion::Vram, 0x06000000, 0x18000},
    {"palette", EmuRegion::Palette, 0x05000000, 1024},
    {"I/O", EmuRegion::Io, 0x04000000, 0x20C},
    {"internal RAM", EmuRegion::InternalRam, 0x03000000, 0x8000},
    {"work RAM", EmuRegion::WorkRam, 0x02000000, 0x40000},
    {"ROM image", EmuRegion::Rom, 0x08000000, 0x800000},
    {"save RAM", EmuRegion::SaveRam, 0x0E000000, 0x8000},
};

TEST_F(MemoryMapTest, FirstAndLastMappedByteOfEveryRegionReachItsHostStorage) {
    for (const RegionCase& c : kRegionCases) {
        SCOPED_TRACE(c.name);
        uint8_t* host = EmuMemory::Host(c.region);
        EmuMapWrite8(c.base, 0x5A);
        EmuMapWrite8(c.base + c.mapped - 1, 0xA5);
        EXPECT_EQ(host[0], 0x5A);
        EXPECT_EQ(host[c.mapped - 1], 0xA5);
        EXPECT_EQ(EmuMapRead8(c.base), 0x5A);
        EXPECT_EQ(EmuMapRead8(c.base + c.mapped - 1), 0xA5);
    }
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
}

TEST_F(MemoryMapTest, OnePastAndOneBelowEveryRegionAreStrays) {
    for (const RegionCase& c : kRegionCases) {
        SCOPED_TRACE(c.name);
        uint8_t* host = EmuMemory::Host(c.region);
        // The host byte behind the mapped range: the next region in the block, or for
        // I/O the unmapped rest of its 1 KB.
        uint8_t* behind = host + c.mapped;
        // The host byte in front: the previous region (the sound ports start the arena).
        const bool hasBefore = c.region != EmuRegion::SoundPorts;
        const uint8_t* before = hasBefore ? host - 1 : nullptr;
        const uint8_t behindWas = *behind;
        const uint8_t beforeWas = hasBefore ? *before : 0;
        *behind = 0x77;
        const uint64_t reads = EmuStrayReadCount(), writes = EmuStrayWriteCount();

        EXPECT_EQ(EmuMapRead8(c.base + c.mapped), 0);
        EmuMapWrite8(c.base + c.mapped, 0x11);
        EXPECT_EQ(EmuLastStrayAddress(), c.base + c.mapped);
        EXPECT_EQ(EmuMapRead8(c.base - 1), 0);
        EmuMapWrite8(c.base - 1, 0x22);
        EXPECT_EQ(EmuLastStrayAddress(), c.base - 1);

        EXPECT_EQ(*behind, 0x77);
        if (hasBefore) {
            EXPECT_EQ(*before, beforeWas);
        }
        EXPECT_EQ(EmuStrayReadCount(), reads + 2);
        EXPECT_EQ(EmuStrayWriteCount(), writes + 2);
        *behind = behindWas;
    }
}

TEST_F(MemoryMapTest, LastMappedIoByteAndTheFirstOutside) {
    EmuMemory::Io()[0x20C] = 0x99;  // held but not mapped
    EmuMapWrite8(0x0400020B, 0x42);
    EXPECT_EQ(EmuMapRead8(0x0400020B), 0x42);
    EXPECT_EQ(EmuMapRead8(0x0400020C), 0);
    EmuMapWrite8(0x0400020C, 0x13);
    EXPECT_EQ(EmuMemory::Io()[0x20C], 0x99);
    EXPECT_EQ(EmuStrayReadCount(), 1u);
    EXPECT_EQ(EmuStrayWriteCount(), 1u);
}

TEST_F(MemoryMapTest, SoundPortsArePlainBytes) {
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(0x2140 + i, 0xF0 + i);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(EmuMapRead8(0x2140 + i), 0xF0 + i);
        EXPECT_EQ(EmuMemory::SoundPorts()[i], 0xF0 + i);
    }
    EmuMapWrite16(0x2142, 0xBEEF);
    EXPECT_EQ(EmuMapRead32(0x2140), 0xBEEFF1F0u);
}

TEST_F(MemoryMapTest, NullAddressReadsZeroIgnoresWritesAndIsNotAStray) {
    const uint8_t ports = EmuMemory::SoundPorts()[0];
    EXPECT_EQ(EmuMapRead8(0), 0);
    EmuMapWrite8(0, 0xFF);
    EXPECT_EQ(EmuMapReadByte(0), 0);
    EmuMapWriteByte(0, 0xFF);
    EXPECT_EQ(EmuRead8(0, 1), 0);
    EXPECT_EQ(EmuMemory::SoundPorts()[0], ports);
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
}

TEST_F(MemoryMapTest, MultiByteValuesAreLittleEndianAtAnyAlignment) {
    EmuMapWrite8(0x02000010, 0x34);
    EmuMapWrite8(0x02000011, 0x12);
    EXPECT_EQ(EmuMapRead16(0x02000010), 0x1234);

    EmuMapWrite32(0x03000001, 0x11223344);
    const uint8_t* iram = EmuMemory::InternalRam();
    EXPECT_EQ(iram[1], 0x44);
    EXPECT_EQ(iram[2], 0x33);
    EXPECT_EQ(iram[3], 0x22);
    EXPECT_EQ(iram[4], 0x11);
    EXPECT_EQ(EmuMapRead32(0x03000001), 0x11223344u);
    EXPECT_EQ(EmuMapRead16(0x03000002), 0x2233);

    EmuMapWrite16(0x05000003, 0xABCD);
    EXPECT_EQ(EmuMemory::Palette()[3], 0xCD);
    EXPECT_EQ(EmuMemory::Palette()[4], 0xAB);
    EmuMapWrite8(0x06000001, 0x00);   // whatever an earlier test left beside it
    EmuMapWrite8(0x06000000, 0x1FF);  // only the low 8 bits are stored
    EXPECT_EQ(EmuMapRead8(0x06000000), 0xFF);
    EXPECT_EQ(EmuMapRead8(0x06000001), 0x00);
}

TEST_F(MemoryMapTest, WritesIntoTheRomImagePersist) {
    EmuMapWrite8(0x08000000, 0xC3);
    EmuMapWrite32(0x087FFFFC, 0xDEADBEEF);
    EXPECT_EQ(EmuMapRead8(0x08000000), 0xC3);
    EXPECT_EQ(EmuMapRead32(0x087FFFFC), 0xDEADBEEFu);
    EXPECT_EQ(EmuMemory::Rom()[kEmuRomSize - 1], 0xDE);
}

// A multi-byte access across a region's end resolves each byte by itself: the bytes
// past the end are strays (read 0, write dropped), never the neighbouring host storage.
TEST_F(MemoryMapTest, AccessesStraddlingARegionEndResolveEachByte) {
    struct Case {
        const char* name;
        uint32_t address;
        int width;
        uint32_t stored;    // bytes inside the region, as written then read back
        int strayBytes;     // bytes that fall outside every region
    };
    const Case cases[] = {
        {"work RAM 32 last inside", 0x0203FFFC, 32, 0xDDCCBBAA, 0},
        {"work RAM 16", 0x0203FFFF, 16, 0x000000AA, 1},
        {"work RAM 32 one out", 0x0203FFFD, 32, 0x00CCBBAA, 1},
        {"work RAM 32", 0x0203FFFE, 32, 0x0000BBAA, 2},
        {"I/O 32", 0x0400020A, 32, 0x0000BBAA, 2},
        {"I/O 16", 0x0400020B, 16, 0x000000AA, 1},
        {"sound ports 32", 0x2141, 32, 0x00CCBBAA, 1},
        {"video RAM 32", 0x06017FFD, 32, 0x00CCBBAA, 1},
        {"ROM 16", 0x087FFFFF, 16, 0x000000AA, 1},
        {"save RAM 32", 0x0E007FFF, 32, 0x000000AA, 3},
        {"arena end 16", kEmuArenaBase + kEmuArenaSize - 1, 16, 0x000000AA, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* host = EmuResolve(c.address);
        ASSERT_NE(host, nullptr);
        const int bytesIn = c.width / 8 - c.strayBytes;
        // Host bytes directly behind: a neighbouring region, I/O's unmapped tail, or
        // host state behind the block. Mark them and prove they stay untouched.
        const bool hostBehind = c.address < kEmuArenaBase;
        uint8_t saved[4] = {};
        if (hostBehind)
            for (int i = 0; i < c.strayBytes; ++i) {
                saved[i] = host[bytesIn + i];
                host[bytesIn + i] = 0x77;
            }

        EmuResetStrayCounts();
        if (c.width == 16) {
            EmuMapWrite16(c.address, 0xBBAA);
            EXPECT_EQ(EmuMapRead16(c.address), c.stored);
            EXPECT_EQ(EmuRead16(c.address, 1), c.stored);
        } else {
            EmuMapWrite32(c.address, 0xDDCCBBAA);
            EXPECT_EQ(EmuMapRead32(c.address), c.stored);
            EXPECT_EQ(EmuRead32(c.address, 1), c.stored);
        }
        EXPECT_EQ(EmuStrayWriteCount(), static_cast<uint64_t>(c.strayBytes));
        EXPECT_EQ(EmuStrayReadCount(), static_cast<uint64_t>(2 * c.strayBytes));
        if (hostBehind)
            for (int i = 0; i < c.strayBytes; ++i) {
                EXPECT_EQ(host[bytesIn + i], 0x77);
                host[bytesIn + i] = saved[i];
            }
    }
}

// The later bytes may also be the ones inside: a run that starts below a region.
TEST_F(MemoryMapTest, AccessesStraddlingIntoARegionFromBelow) {
    EmuMapWrite16(0x01FFFFFF, 0xBBAA);
    EXPECT_EQ(EmuMemory::WorkRam()[0], 0xBB);
    EXPECT_EQ(EmuMapRead16(0x01FFFFFF), 0xBB00);
    EmuMapWrite32(0x02FFFFFE, 0xDDCCBBAA);
    EXPECT_EQ(EmuMemory::InternalRam()[0], 0xCC);
    EXPECT_EQ(EmuMemory::InternalRam()[1], 0xDD);
    EXPECT_EQ(EmuRead32(0x02FFFFFE, 1), 0xDDCC0000u);
    EXPECT_EQ(EmuStrayWriteCount(), 3u);
    EXPECT_EQ(EmuStrayReadCount(), 3u);
}

// More straddles, with the order the bytes are resolved in: a read resolves its highest
// byte first and a write its lowest, so the last stray noted is the lowest stray byte of a
// read and the highest of a write. Around each place the bytes hold a pattern (A1, A2, ...
// going down from `edge`, B1, B2, ... going up from it), so a byte taken from the wrong
// place shows, and the pattern bytes the access does not cover must stay as they are.
TEST_F(MemoryMapTest, StraddlingAccessesResolveEachByteInOrder) {
    struct Case {
        const char* name;
        uint32_t address;
        int width;
        int mapped;
        uint32_t edge;           // first byte of the B pattern
        uint32_t read;           // what a read answers with the pattern in place
        int strayBytes;
        uint32_t lastReadStray;  // 0: none
        uint32_t lastWriteStray;
    };
    const uint32_t rawWorkRamEnd = kEmuArenaBase + kEmuWorkRamOffset + kEmuWorkRamSize;
    const uint32_t arenaEnd = kEmuArenaBase + kEmuArenaSize;
    const Case cases[] = {
        {"internal RAM end 16", 0x03007FFF, 16, 1, 0x03008000, 0x00A1, 1, 0x03008000, 0x03008000},
        {"internal RAM end 32", 0x03007FFE, 32, 1, 0x03008000, 0x0000A1A2, 2, 0x03008000, 0x03008001},
        {"internal RAM last word", 0x03007FFC, 32, 1, 0x03008000, 0xA1A2A3A4, 0, 0, 0},
        {"ROM end 32", 0x087FFFFD, 32, 1, 0x08800000, 0x00A1A2A3, 1, 0x08800000, 0x08800000},
        {"ROM start from below 32", 0x07FFFFFE, 32, 1, 0x08000000, 0xB2B10000, 2, 0x07FFFFFE, 0x07FFFFFF},
        {"ROM start from below 16", 0x07FFFFFF, 16, 1, 0x08000000, 0xB100, 1, 0x07FFFFFF, 0x07FFFFFF},
        {"sprite table end 16", 0x070003FF, 16, 1, 0x07000400, 0x00A1, 1, 0x07000400, 0x07000400},
        {"palette end 32", 0x050003FF, 32, 1, 0x05000400, 0x000000A1, 3, 0x05000400, 0x05000402},
        {"save RAM from below 16", 0x0DFFFFFF, 16, 1, 0x0E000000, 0xB100, 1, 0x0DFFFFFF, 0x0DFFFFFF},
        {"sound ports from below 32", 0x213F, 32, 1, 0x2140, 0xB3B2B100, 1, 0x213F, 0x213F},
        {"internal RAM from below 16", 0x02FFFFFF, 16, 1, 0x03000000, 0xB100, 1, 0x02FFFFFF, 0x02FFFFFF},
        // Raw host addresses run on through the block: work RAM is followed by the ROM.
        {"raw work RAM into ROM 16", rawWorkRamEnd - 1, 16, 0, rawWorkRamEnd, 0xB1A1, 0, 0, 0},
        {"raw work RAM into ROM 32", rawWorkRamEnd - 3, 32, 0, rawWorkRamEnd, 0xB1A1A2A3, 0, 0, 0},
        {"raw work RAM into ROM, mapped", rawWorkRamEnd - 2, 32, 1, rawWorkRamEnd, 0xB2B1A1A2, 0, 0, 0},
        {"raw arena end 16", arenaEnd - 1, 16, 0, arenaEnd, 0x00A1, 1, arenaEnd, arenaEnd},
        {"raw arena end 32, mapped", arenaEnd - 2, 32, 1, arenaEnd, 0x0000A1A2, 2, arenaEnd, arenaEnd + 1},
        {"raw below the arena 32", kEmuArenaBase - 1, 32, 0, kEmuArenaBase, 0xB3B2B100, 1, kEmuArenaBase - 1,
         kEmuArenaBase - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t n = static_cast<uint32_t>(c.width / 8);
        auto host = [&](uint32_t a) { return c.mapped ? EmuResolve(a) : EmuHostPtr(a); };
        struct Byte {
            uint8_t* host;
            uint8_t pattern, saved;
            bool covered;
        };
        std::vector<Byte> around;
        for (uint32_t i = 1; i <= 5; ++i)
            for (uint32_t a : {c.edge - i, c.edge + i - 1})
                if (uint8_t* h = host(a)) {
                    const uint8_t pattern = static_cast<uint8_t>(a < c.edge ? 0xA0 + i : 0xB0 + i);
                    around.push_back({h, pattern, *h, a - c.address < n});
                    *h = pattern;
                }

        EmuResetStrayCounts();
        EXPECT_EQ(c.width == 16 ? EmuRead16(c.address, c.mapped) : EmuRead32(c.address, c.mapped), c.read);
        EXPECT_EQ(EmuStrayReadCount(), static_cast<uint64_t>(c.strayBytes));
        EXPECT_EQ(EmuLastStrayAddress(), c.lastReadStray);
        if (c.mapped) {
            EXPECT_EQ(c.width == 16 ? EmuMapRead16(c.address) : EmuMapRead32(c.address), c.read);
        }

        EmuResetStrayCounts();
        if (c.width == 16)
            EmuWrite16(c.address, 0x5251, c.mapped);
        else
            EmuWrite32(c.address, 0x54535251, c.mapped);
        EXPECT_EQ(EmuStrayWriteCount(), static_cast<uint64_t>(c.strayBytes));
        EXPECT_EQ(EmuLastStrayAddress(), c.lastWriteStray);
        for (uint32_t i = 0; i < n; ++i) {
            if (uint8_t* h = host(c.address + i)) {
                EXPECT_EQ(*h, 0x51 + i) << "byte " << i;
            }
        }
        for (const Byte& b : around) {
            if (!b.covered) {
                EXPECT_EQ(*b.host, b.pattern) << "a byte beside the access changed";
            }
            *b.host = b.saved;
        }
    }
}

TEST_F(MemoryMapTest, StrayAddressesReadZeroDropWritesAndAreCounted) {
    const uint32_t strays[] = {
        1,          0x213F,     0x2144,     0x01FFFFFF, 0x0203FFFF + 1, 0x0400020C,
        0x04000400, 0x09000000, 0x0E008000, 0x0FFFFFFF, 0x10000000,     kEmuArenaBase - 1,
        kEmuArenaBase + kEmuArenaSize,      0x13000000, 0x1FFFFFFF,     0x20000000, 0xFFFFFFFF,
    };
    uint64_t n = 0;
    for (uint32_t a : strays) {
        SCOPED_TRACE(a);
        EXPECT_EQ(EmuResolve(a), nullptr);
        EXPECT_EQ(EmuMapRead8(a), 0);
        EmuMapWrite8(a, 0x55);
        ++n;
        EXPECT_EQ(EmuStrayReadCount(), n);
        EXPECT_EQ(EmuStrayWriteCount(), n);
        EXPECT_EQ(EmuLastStrayAddress(), a);
    }
    EmuResetStrayCounts();
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
    EXPECT_EQ(EmuLastStrayAddress(), 0u);
}

// With mapped 0 the address is a host address: a mapped emulated address is not host
// storage, so it is a stray rather than the work-RAM byte.
TEST_F(MemoryMapTest, HostAccessDoesNotGoThroughTheMap) {
    EmuMapWrite8(0x02000020, 0x66);
    EXPECT_EQ(EmuRead8(0x02000020, 0), 0);
    EmuWrite8(0x02000020, 0x01, 0);
    EXPECT_EQ(EmuMapRead8(0x02000020), 0x66);
    EXPECT_EQ(EmuStrayReadCount(), 1u);
    EXPECT_EQ(EmuStrayWriteCount(), 1u);
}

// The flag-selected accessors name the same byte through the map (mapped 1) and through
// its raw host address in the arena (mapped 0).
TEST_F(MemoryMapTest, FlagSelectedAccessorsAgreeForMappedAndRawAddresses) {
    const uint32_t off = 0x1235;  // odd on purpose
    struct Case {
        int mapped;
        uint32_t address;
    };
    const Case cases[] = {
        {1, kEmuWorkRamBase + off},
        {0, kEmuArenaBase + kEmuWorkRamOffset + off},
        {2, kEmuWorkRamBase + off},                    // any non-zero flag maps
        {1, kEmuArenaBase + kEmuWorkRamOffset + off},  // raw addresses also resolve through the map
    };
    uint8_t* host = EmuMemory::WorkRam() + off;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapped);
        SCOPED_TRACE(c.address);
        std::memset(host, 0, 8);
        EmuWrite8(c.address, 0x1A7, c.mapped);
        EXPECT_EQ(host[0], 0xA7);
        EXPECT_EQ(EmuRead8(c.address, c.mapped), 0xA7);
        EmuWrite16(c.address + 1, 0xC0DE, c.mapped);
        EXPECT_EQ(host[1], 0xDE);
        EXPECT_EQ(host[2], 0xC0);
        EXPECT_EQ(EmuRead16(c.address + 1, c.mapped), 0xC0DE);
        EmuWrite32(c.address + 3, 0x01020304, c.mapped);
        EXPECT_EQ(host[3], 0x04);
        EXPECT_EQ(host[6], 0x01);
        EXPECT_EQ(EmuRead32(c.address + 3, c.mapped), 0x01020304u);
        EXPECT_EQ(EmuRead32(c.address, c.mapped), 0x04C0DEA7u);
    }
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
}

TEST_F(MemoryMapTest, ArenaStorageIsReachableByRawAddress) {
    const uint32_t a = EmuArenaAlloc(64);
    ASSERT_NE(a, 0u);
    EXPECT_GT(a, 0x10000000u);
    EXPECT_EQ(a % 16, 0u);
    uint8_t* p = EmuHostPtr(a);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(EmuHostAddress(p), a);
    EXPECT_EQ(EmuHostAddress(p + 63), a + 63);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;

    EmuWrite16(a, 0xBEEF, 0);
    EXPECT_EQ(p[0], 0xEF);
    EXPECT_EQ(p[1], 0xBE);
    EXPECT_EQ(EmuMapRead16(a), 0xBEEF);
    EmuMapWrite32(a + 4, 0x89ABCDEF);
    EXPECT_EQ(EmuRead32(a + 4, 0), 0x89ABCDEFu);
    EXPECT_EQ(EmuRead8(a + 7, 0), 0x89);

    // The memory block itself is arena storage: a raw address inside the ROM image reads
    // what the mapped address does.
    EmuMapWrite8(0x08001234, 0x3C);
    EXPECT_EQ(EmuRead8(kEmuArenaBase + kEmuRomOffset + 0x1234, 0), 0x3C);
    EXPECT_EQ(EmuHostAddress(EmuMemory::Rom() + 0x1234), kEmuArenaBase + kEmuRomOffset + 0x1234);

    // Raw addresses across a change of the top byte stay in the arena.
    uint8_t keep[3] = {EmuHostPtr(0x10FFFFFF)[0], EmuHostPtr(0x11000000)[0], EmuHostPtr(0x11FFFFFF)[0]};
    EmuMapWrite16(0x10FFFFFF, 0x2211);
    EXPECT_EQ(EmuHostPtr(0x11000000)[0], 0x22);
    EXPECT_EQ(EmuRead16(0x10FFFFFF, 0), 0x2211);
    EmuMapWrite8(0x11FFFFFF, 0x33);
    EXPECT_EQ(EmuRead16(0x11FFFFFF, 1), 0x0033);
    EmuHostPtr(0x10FFFFFF)[0] = keep[0];
    EmuHostPtr(0x11000000)[0] = keep[1];
    EmuHostPtr(0x11FFFFFF)[0] = keep[2];

    int local = 0;
    EXPECT_EQ(EmuHostAddress(&local), 0u);
    EXPECT_EQ(EmuHostAddress(g_emuArena + kEmuArenaSize), 0u);
    EXPECT_EQ(EmuHostAddress(reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(g_emuArena) - 1)), 0u);
    EXPECT_EQ(EmuHostPtr(kEmuArenaBase), g_emuArena);
    EXPECT_EQ(EmuHostPtr(kEmuArenaBase + kEmuArenaSize), nullptr);
    EXPECT_EQ(EmuHostPtr(0), nullptr);
    EXPECT_EQ(EmuStrayReadCount(), 0u);
    EXPECT_EQ(EmuStrayWriteCount(), 0u);
}

TEST_F(MemoryMapTest, ArenaAllocHandsOutAlignedZeroedDisjointBlocks) {
    const uint32_t a = EmuArenaAlloc(3, 1);
    ASSERT_NE(a, 0u);
    // Scribble on the free bytes right behind the block; the next block must still
    // come back zeroed.
    std::memset(EmuHostPtr(a) + 3, 0xEE, 4096);
    const uint32_t b = EmuArenaAlloc(100, 1);
    ASSERT_NE(b, 0u);
    EXPECT_GE(b, a + 3);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(EmuHostPtr(b)[i], 0) << i;

    const uint32_t c = EmuArenaAlloc(10, 256);
    ASSERT_NE(c, 0u);
    EXPECT_EQ(c % 256, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(EmuHostPtr(c)) % 256, 0u);
    EXPECT_GE(c, b + 100);

    const uint32_t d = EmuArenaAlloc(0, 1);
    const uint32_t e = EmuArenaAlloc(0, 1);
    EXPECT_NE(d, 0u);
    EXPECT_NE(d, e);

    // Allocations never reach into the memory block or the register file behind it.
    EXPECT_GE(a - kEmuArenaBase, kEmuArenaFreeOffset);
}

TEST_F(MemoryMapTest, ArenaAllocRefusesBadAlignmentAndOverflowWithoutLosingSpace) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(EmuArenaAlloc(16, 0), 0u);
    EXPECT_EQ(EmuArenaAlloc(16, 3), 0u);
    EXPECT_EQ(EmuArenaAlloc(16, 48), 0u);
    EXPECT_EQ(EmuArenaAlloc(kEmuArenaSize, 16), 0u);
    EXPECT_EQ(EmuArenaAlloc(0xFFFFFFFFu, 1), 0u);
    EXPECT_EQ(EmuArenaAlloc(16, 0x80000000u), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("power of two"), std::string::npos) << err;
    EXPECT_NE(err.find("arena full"), std::string::npos) << err;
    // The refusals took nothing: a modest block still fits.
    EXPECT_NE(EmuArenaAlloc(4096), 0u);
}

TEST_F(MemoryMapTest, SpanRunsToTheEndOfTheMappedRange) {
    struct Case {
        const char* name;
        uint32_t address;
        uint32_t span;
        uint8_t* host;
    };
    const Case cases[] = {
        {"sound ports first", 0x2140, 4, EmuMemory::SoundPorts()},
        {"sound ports last", 0x2143, 1, EmuMemory::SoundPorts() + 3},
        {"work RAM", 0x02000100, 0x40000 - 0x100, EmuMemory::WorkRam() + 0x100},
        {"work RAM last", 0x0203FFFF, 1, EmuMemory::WorkRam() + 0x3FFFF},
        {"internal RAM", 0x03007100, 0x8000 - 0x7100, EmuMemory::InternalRam() + 0x7100},
        {"I/O first", 0x04000000, 0x20C, EmuMemory::Io()},
        {"I/O last", 0x0400020B, 1, EmuMemory::Io() + 0x20B},
        {"palette", 0x05000200, 0x200, EmuMemory::Palette() + 0x200},
        {"video RAM", 0x06000000, 0x18000, EmuMemory::Vram()},
        {"sprite table", 0x070003FF, 1, EmuMemory::Oam() + 0x3FF},
        {"ROM image", 0x08400000, 0x400000, EmuMemory::Rom() + 0x400000},
        {"save RAM", 0x0E000000, 0x8000, EmuMemory::SaveRam()},
        // A raw place inside the block ends with its region: the regions lie back to back.
        {"raw arena start", kEmuArenaBase, kEmuSoundPortsSize, g_emuArena},
        {"raw inside block", kEmuArenaBase + kEmuRomOffset, kEmuRomSize, EmuMemory::Rom()},
        {"raw I/O held past the map", kEmuArenaBase + kEmuIoOffset + 0x300, kEmuIoHeld - 0x300, EmuMemory::Io() + 0x300},
        {"raw behind the block", kEmuArenaBase + kEmuArenaFreeOffset, kEmuArenaSize - kEmuArenaFreeOffset,
         g_emuArena + kEmuArenaFreeOffset},
        {"raw arena last", kEmuArenaBase + kEmuArenaSize - 1, 1, g_emuArena + kEmuArenaSize - 1},
        {"null", 0, 0, nullptr},
        {"past I/O", 0x0400020C, 0, nullptr},
        {"past work RAM", 0x02040000, 0, nullptr},
        {"below arena", kEmuArenaBase - 1, 0, nullptr},
        {"past arena", kEmuArenaBase + kEmuArenaSize, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t* host = g_emuArena + 1;  // must be overwritten
        EXPECT_EQ(EmuSpan(c.address, &host), c.span);
        EXPECT_EQ(host, c.host);
    }
    // Spans are queries, not accesses.
    EXPECT_EQ(EmuStrayReadCount(), 0u);
}

TEST_F(MemoryMapTest, HostSpanTakesOnlyRawAddresses) {
    uint8_t* host = g_emuArena + 1;
    EXPECT_EQ(EmuHostSpan(0x02000000, &host), 0u);
    EXPECT_EQ(host, nullptr);
    host = g_emuArena + 1;
    EXPECT_EQ(EmuHostSpan(0, &host), 0u);
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(EmuHostSpan(kEmuArenaBase + kEmuWorkRamOffset + 4, &host), kEmuWorkRamSize - 4);
    EXPECT_EQ(host, EmuMemory::WorkRam() + 4);
}

// Runs are resolved through a fast table per top byte with a complete table behind it.
// Whatever an address and a run length, the two together must give what the plain
// reading of the map gives: the run's host storage when it lies wholly inside one region
// or inside the arena, else nothing. Tried at every top byte, at the edges of every
// range and of every top byte. The constant form of the fast table (what the compiler
// uses for a fixed address) must agree with the run-time form at every one of them.
TEST_F(MemoryMapTest, EveryTopByteResolvesRunsAsTheMapSays) {
    struct Range {
        uint32_t base, size, offset;
    };
    std::vector<Range> ranges;
    for (const EmuRegionInfo& r : kEmuRegions) ranges.push_back({r.base, r.mapped, r.offset});
    ranges.push_back({kEmuArenaBase, kEmuArenaSize, 0});
    auto expected = [&](uint32_t a, uint32_t n) -> uint8_t* {
        for (const Range& r : ranges) {
            const uint32_t off = a - r.base;
            if (off < r.size) return uint64_t{off} + n <= r.size ? g_emuArena + r.offset + off : nullptr;
        }
        return nullptr;
    };

    std::vector<uint32_t> addresses;
    auto around = [&](uint64_t edge) {
        for (int64_t a = static_cast<int64_t>(edge) - 4; a <= static_cast<int64_t>(edge) + 4; ++a)
            if (a >= 0 && a <= 0xFFFFFFFF) addresses.push_back(static_cast<uint32_t>(a));
    };
    for (uint64_t top = 0; top <= 0x100; ++top) around(top << 24);
    for (const Range& r : ranges) {
        around(r.base);
        around(uint64_t{r.base} + r.size);
        addresses.push_back(r.base + r.size / 2);
    }

    for (uint32_t a : addresses) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << a);
        EXPECT_EQ(EmuResolveRun<1>(a), expected(a, 1));
        EXPECT_EQ(EmuResolveRun<2>(a), expected(a, 2));
        EXPECT_EQ(EmuResolveRun<4>(a), expected(a, 4));

        const uint32_t top = a >> 24, off = a & 0x00FFFFFF;
        const EmuFastSlot& s = kEmuFastSlots.slot[top];
        const bool served = a < g_emuFastMap.limit[top];
        EXPECT_EQ(off < s.end, served);
        if (served) {
            EXPECT_EQ(reinterpret_cast<uint8_t*>(g_emuFastMap.bias[top] + a), g_emuArena + s.offset + off);
            EXPECT_EQ(EmuFastHost(a), expected(a, kEmuFastRun));
        }
    }
    // Queries, not accesses.
    EXPECT_EQ(EmuStrayReadCount(), 0u);
}

// The block keeps its regions contiguous in the documented order, with the screen-mode
// byte and the register file right behind it; block services that run on in host
// memory depend on it.
TEST_F(MemoryMapTest, BlockLayoutFollowsTheRegionOrder) {
    const EmuRegion order[] = {EmuRegion::SoundPorts, EmuRegion::Oam,         EmuRegion::Vram,
                               EmuRegion::Palette,    EmuRegion::Io,          EmuRegion::InternalRam,
                               EmuRegion::WorkRam,    EmuRegion::Rom,         EmuRegion::SaveRam};
    uint8_t* next = g_emuArena;
    for (EmuRegion r : order) {
        EXPECT_EQ(EmuMemory::Host(r), next) << static_cast<int>(r);
        next = EmuMemory::Host(r) + EmuMemory::Size(r);
    }
    EXPECT_EQ(EmuMemory::Size(EmuRegion::Io), 1024u);
    EXPECT_EQ(next, g_emuArena + kEmuScreenModeOffset);
    EXPECT_EQ(kEmuRegisterFileOffset, kEmuScreenModeOffset + 1);
}

namespace places {
inline constexpr EmuByte kCounter{0x020000BE};
inline constexpr EmuWord kFormation{0x02003ED4};
inline constexpr EmuDword kIoWord{0x04000208};
inline constexpr EmuWord kEdge{0x0203FFFF};
}  // namespace places

TEST_F(MemoryMapTest, NamedPlacesGoThroughTheMap) {
    places::kCounter.Set(0x1FE);
    places::kCounter.Set(places::kCounter.Get() + 1);
    EXPECT_EQ(places::kCounter.Get(), 0xFF);
    EXPECT_EQ(EmuMemory::WorkRam()[0xBE], 0xFF);

    places::kFormation.Set(0x12345);
    EXPECT_EQ(places::kFormation.Get(), 0x2345);
    EXPECT_EQ(EmuMemory::WorkRam()[0x3ED4], 0x45);
    EXPECT_EQ(EmuMemory::WorkRam()[0x3ED5], 0x23);

    places::kIoWord.Set(0xA1B2C3D4);
    EXPECT_EQ(places::kIoWord.Get(), 0xA1B2C3D4u);
    EXPECT_EQ(EmuMemory::Io()[0x20B], 0xA1);

    places::kEdge.Set(0xFFFF);
    EXPECT_EQ(places::kEdge.Get(), 0x00FF);
    EXPECT_EQ(EmuStrayWriteCount(), 1u);
}

}  // namespace

}  // namespace memory_map_test
