// BIOS-style memory services, fills, copies and the LZSS decoder.
#include "machine/bios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "support/lz77_encoder.h"
#include "support/lzss_encoder.h"

namespace bios_test {

namespace {

uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }
std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }

inline constexpr uint32_t kWramEnd = kEmuWorkRamBase + kEmuWorkRamSize;
inline constexpr uint32_t kArenaEnd = kEmuArenaBase + kEmuArenaSize;  // one past the last raw address

class BiosTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmuBiosAddrMapped = 1;
        EmuResetBlockClampCount();
        // A recognisable picture in the places the tests write to and next to them.
        std::memset(Wram(0x02000000), 0x55, 0x1000);
        std::memset(Wram(kWramEnd - 0x100), 0x55, 0x100);
        std::memset(EmuMemory::Rom(), 0x77, 64);
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
    }
    void TearDown() override { EmuBiosAddrMapped = 1; }

    static bool RomStartUntouched() {
        for (int i = 0; i < 64; ++i)
            if (EmuMemory::Rom()[i] != 0x77) return false;
        return true;
    }
};

// ---- set-or-copy -------------------------------------------------------------------

TEST_F(BiosTest, CpuSetFillOfZeroUnitClearsWithCountOne) {
    EmuMapWrite32(0x02000000, 0);
    EmuBiosCpuSet(0x02000000, 0x02000100, kEmuCpuSetFill | 1);  // one halfword
    EXPECT_EQ(Bytes(Wram(0x02000100), 3), (std::vector<uint8_t>{0, 0, 0x55}));

    EmuBiosCpuSet(0x02000000, 0x02000200, kEmuCpuSetFill | kEmuCpuSet32 | 1);  // one word
    EXPECT_EQ(Bytes(Wram(0x02000200), 5), (std::vector<uint8_t>{0, 0, 0, 0, 0x55}));

    // A 16-bit fill looks only at the low half of the source.
    EmuMapWrite32(0x02000000, 0xABCD0000);
    EmuBiosCpuSet(0x02000000, 0x02000300, kEmuCpuSetFill | 2);
    EXPECT_EQ(Bytes(Wram(0x02000300), 5), (std::vector<uint8_t>{0, 0, 0, 0, 0x55}));
}

TEST_F(BiosTest, CpuSetFillWritesTheSourceUnitRepeatedly) {
    EmuMapWrite32(0x02000000, 0xEEEE1234);
    EmuBiosCpuSet(0x02000000, 0x02000101, kEmuCpuSetFill | 3);  // any alignment
    EXPECT_EQ(Bytes(Wram(0x02000100), 8), (std::vector<uint8_t>{0x55, 0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x55}));

    EmuMapWrite32(0x02000000, 0x11223344);
    EmuBiosCpuSet(0x02000000, 0x02000200, kEmuCpuSetFill | kEmuCpuSet32 | 2);
    EXPECT_EQ(Bytes(Wram(0x02000200), 9),
              (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11, 0x55}));
}

TEST_F(BiosTest, CpuSetCountIsTheLow16BitsOfTheControlWord) {
    EmuMapWrite16(0x02000000, 0x0102);
    EmuBiosCpuSet(0x02000000, 0x02000100, kEmuCpuSetFill | 0x30001);  // count 1
    EXPECT_EQ(Bytes(Wram(0x02000100), 4), (std::vector<uint8_t>{0x02, 0x01, 0x55, 0x55}));
    EmuBiosCpuSet(0x02000000, 0x02000200, kEmuCpuSetFill | 0x10000);  // count 0
    EXPECT_EQ(Wram(0x02000200)[0], 0x55);
}

TEST_F(BiosTest, CpuSetCopyIsOverlapSafeInBothDirections) {
    for (int i = 0; i < 16; ++i) Wram(0x02000100)[i] = static_cast<uint8_t>(i);
    EmuBiosCpuSet(0x02000100, 0x02000102, 4);  // upward by one halfword, 4 halfwords
    EXPECT_EQ(Bytes(Wram(0x02000100), 12), (std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 10, 11}));

    for (int i = 0; i < 16; ++i) Wram(0x02000200)[i] = static_cast<uint8_t>(i);
    EmuBiosCpuSet(0x02000204, 0x02000200, kEmuCpuSet32 | 2);  // downward, 2 words
    EXPECT_EQ(Bytes(Wram(0x02000200), 12), (std::vector<uint8_t>{4, 5, 6, 7, 8, 9, 10, 11, 8, 9, 10, 11}));
}

TEST_F(BiosTest, CpuFastSetAlwaysUsesWords) {
    EmuMapWrite32(0x02000000, 0xA1B2C3D4);
    EmuBiosCpuFastSet(0x02000000, 0x02000100, kEmuCpuSetFill | 2);  // bit 26 not given
    EXPECT_EQ(Bytes(Wram(0x02000100), 9),
              (std::vector<uint8_t>{0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 0x55}));
}

TEST_F(BiosTest, CpuSetWithHostAddressesWhenTheMapIsOff) {
    static const uint32_t buffer = EmuArenaAlloc(64);
    ASSERT_NE(buffer, 0u);
    uint8_t* host = EmuHostPtr(buffer);
    std::memset(host, 0x55, 64);
    EmuHostWrite8(buffer, 0x99);
    EmuHostWrite8(buffer + 1, 0x88);

    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(buffer, buffer + 16, kEmuCpuSetFill | 2);
    EmuBiosCpuSet(buffer, buffer + 32, 1);
    EmuBiosAddrMapped = 1;
    EXPECT_EQ(Bytes(host + 16, 5), (std::vector<uint8_t>{0x99, 0x88, 0x99, 0x88, 0x55}));
    EXPECT_EQ(Bytes(host + 32, 3), (std::vector<uint8_t>{0x99, 0x88, 0x55}));
}

// ---- division ---------------------------------------------------------------------

TEST(BiosArithmetic, DivAndMod) {
    struct Case {
        int32_t n, d, quotient, remainder;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {0, 5, 0, 0},
        {5, 0, 0x7FFFFFFF, 0},
        {-5, 0, 0x7FFFFFFF, 0},
        {7, 2, 3, 1},
        {-7, 2, -3, -1},
        {7, -2, -3, 1},
        {-7, -2, 3, -1},
        {INT32_MIN, -1, INT32_MIN, 0},  // the one quotient that does not fit wraps
        {INT32_MIN, 1, INT32_MIN, 0},
        {INT32_MAX, -1, -INT32_MAX, 0},
        {INT32_MIN, 7, INT32_MIN / 7, INT32_MIN % 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EmuBiosDiv(c.n, c.d), c.quotient) << c.n << " / " << c.d;
        EXPECT_EQ(EmuBiosMod(c.n, c.d), c.remainder) << c.n << " % " << c.d;
    }
}

// ---- fills and copies by byte count -----------------------------------------------------

TEST_F(BiosTest, FillHostPicksItsUnitFromTheByteCount) {
    struct Case {
        uint32_t value, bytes;
        std::vector<uint8_t> expected;  // followed by an untouched 0x55
    };
    const std::vector<uint8_t> word = {0xDD, 0xCC, 0xBB, 0xAA};
    std::vector<uint8_t> thirtyTwo;
    for (int i = 0; i < 8; ++i) thirtyTwo.insert(thirtyTwo.end(), word.begin(), word.end());
    const Case cases[] = {
        {0xAABBCCDD, 6, {0xDD, 0xCC, 0xDD, 0xCC, 0xDD, 0xCC}},
        {0xAABBCCDD, 8, {0xDD, 0xCC, 0xBB, 0xAA, 0xDD, 0xCC, 0xBB, 0xAA}},
        {0xAABBCCDD, 32, thirtyTwo},
        {0xAABBCCDD, 7, {0xDD, 0xCC, 0xDD, 0xCC, 0xDD, 0xCC, 0x55}},  // odd last byte stays
        {0xAABBCCDD, 1, {0x55}},
        {0xAABB0000, 6, {0, 0, 0, 0, 0, 0}},  // zero low half: a clear
        {0, 5, {0, 0, 0, 0, 0x55}},
    };
    for (const Case& c : cases) {
        std::memset(Wram(0x02000100), 0x55, 64);
        EmuFillHost(c.value, EmuHostAddress(Wram(0x02000100)), c.bytes);
        std::vector<uint8_t> expected = c.expected;
        expected.push_back(0x55);
        EXPECT_EQ(Bytes(Wram(0x02000100), expected.size()), expected) << c.value << " x " << c.bytes;
    }
    EXPECT_EQ(EmuBiosAddrMapped, 1u);
}

TEST_F(BiosTest, FillResolvesItsDestinationThroughTheMap) {
    EmuFill(0x01020304, 0x06000010, 8);
    EXPECT_EQ(Bytes(EmuMemory::Vram() + 0x10, 9), (std::vector<uint8_t>{4, 3, 2, 1, 4, 3, 2, 1, 0}));
    EmuFill(0x01020304, 0, 8);  // the null address takes nothing
    EXPECT_EQ(EmuBlockClampCount(), 1u);
}

TEST_F(BiosTest, WholeWorkRamFillIsNotCutToSixteenBitsOfCount) {
    // 0x40000 bytes are 0x10000 words: one more than a control word can count.
    EmuFill(0x5A5A5A5A, kEmuWorkRamBase, kEmuWorkRamSize);
    EXPECT_EQ(Wram(kEmuWorkRamBase)[0], 0x5A);
    EXPECT_EQ(Wram(kWramEnd - 1)[0], 0x5A);
    EmuFill(0, kEmuWorkRamBase, kEmuWorkRamSize);
    EXPECT_EQ(Wram(kWramEnd - 1)[0], 0);
    EXPECT_TRUE(RomStartUntouched());
    EXPECT_EQ(EmuBlockClampCount(), 0u);
}

TEST_F(BiosTest, CopyAlignmentPaths) {
    struct Case {
        uint32_t source, destination, bytes;
    };
    const Case cases[] = {
        {0x02000000, 0x02000400, 64},  // all multiples of 32
        {0x02000004, 0x02000408, 12},  // words
        {0x02000002, 0x0200040A, 6},   // halfwords
        {0x02000001, 0x02000400, 5},   // bytes
        {0x02000000, 0x02000400, 0},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 0x100; ++i) Wram(0x02000000)[i] = static_cast<uint8_t>(i);
        std::memset(Wram(0x02000400), 0x55, 0x100);
        EmuCopy(c.source, c.destination, c.bytes);
        const uint8_t* d = Wram(c.destination);
        EXPECT_EQ(Bytes(d, c.bytes), Bytes(Wram(c.source), c.bytes)) << c.source;
        EXPECT_EQ(d[c.bytes], 0x55) << c.source;
        EXPECT_EQ(d[-1], 0x55) << c.source;
    }
}

TEST_F(BiosTest, CopyOverlapDependsOnThePath) {
    // Aligned copies are moves; an odd copy runs front to back, so a destination one
    // byte above its source repeats the first byte.
    for (int i = 0; i < 16; ++i) Wram(0x02000100)[i] = static_cast<uint8_t>(i + 1);
    EmuCopy(0x02000100, 0x02000102, 6);
    EXPECT_EQ(Bytes(Wram(0x02000100), 9), (std::vector<uint8_t>{1, 2, 1, 2, 3, 4, 5, 6, 9}));

    for (int i = 0; i < 16; ++i) Wram(0x02000200)[i] = static_cast<uint8_t>(i + 1);
    EmuCopy(0x02000200, 0x02000201, 5);
    EXPECT_EQ(Bytes(Wram(0x02000200), 7), (std::vector<uint8_t>{1, 1, 1, 1, 1, 1, 7}));
}

TEST_F(BiosTest, CopyBetweenRegions) {
    for (int i = 0; i < 32; ++i) Wram(0x02000000)[i] = static_cast<uint8_t>(0xA0 + i);
    EmuCopy(0x02000000, 0x05000020, 32);
    EXPECT_EQ(Bytes(EmuMemory::Palette() + 0x20, 32), Bytes(Wram(0x02000000), 32));
}

TEST_F(BiosTest, MemMoveUsesHostAddresses) {
    static const uint32_t buffer = EmuArenaAlloc(32);
    ASSERT_NE(buffer, 0u);
    uint8_t* host = EmuHostPtr(buffer);
    for (int i = 0; i < 32; ++i) host[i] = static_cast<uint8_t>(i);
    EmuMemMove(buffer, buffer + 3, 8);  // overlapping, odd offset
    EXPECT_EQ(Bytes(host, 12), (std::vector<uint8_t>{0, 1, 2, 0, 1, 2, 3, 4, 5, 6, 7, 11}));
}

// ---- transfers that would run past their storage ----------------------------------------

TEST_F(BiosTest, TransfersStopAtTheEndOfWorkRam) {
    // Work RAM is followed by the ROM image in the memory block: none of these may reach it.
    EmuFill(0x11223344, kWramEnd - 8, 64);
    EXPECT_EQ(Bytes(Wram(kWramEnd - 9), 9), (std::vector<uint8_t>{0x55, 0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}));
    EmuFill(0, kWramEnd - 6, 64);
    EmuFill(0x1234, kWramEnd - 3, 7);  // halfwords; the last one is cut in half
    EXPECT_EQ(Bytes(Wram(kWramEnd - 3), 3), (std::vector<uint8_t>{0x34, 0x12, 0x34}));

    for (int i = 0; i < 64; ++i) Wram(0x02000000)[i] = static_cast<uint8_t>(i);
    EmuCopy(0x02000000, kWramEnd - 16, 64);
    EXPECT_EQ(Bytes(Wram(kWramEnd - 16), 16), Bytes(Wram(0x02000000), 16));
    EmuCopy(0x02000001, kWramEnd - 5, 33);  // the byte-by-byte path

    EmuMapWrite32(0x02000000, 0xCAFEF00D);
    EmuBiosCpuSet(0x02000000, kWramEnd - 4, kEmuCpuSetFill | kEmuCpuSet32 | 100);
    EmuMapWrite32(0x02000000, 0);
    EmuBiosCpuFastSet(0x02000000, kWramEnd - 4, kEmuCpuSetFill | 100);
    EmuBiosCpuSet(0x02000000, kWramEnd - 4, 100);

    // Host addresses inside the block stop at their region's end as well.
    EmuFillHost(0xFFFFFFFF, EmuHostAddress(Wram(kWramEnd - 4)), 64);
    EmuBiosAddrMapped = 0;
    EmuBiosCpuSet(EmuHostAddress(Wram(0x02000000)), EmuHostAddress(Wram(kWramEnd - 2)), 50);
    EmuBiosAddrMapped = 1;
    EmuMemMove(EmuHostAddress(Wram(0x02000000)), EmuHostAddress(Wram(kWramEnd - 2)), 50);

    EXPECT_TRUE(RomStartUntouched());
    EXPECT_EQ(EmuBlockClampCount(), 11u);
}

TEST_F(BiosTest, CopyDoesNotReadPastTheSourceRegion) {
    std::memset(Wram(kWramEnd - 16), 0xC3, 16);
    EmuCopy(kWramEnd - 16, 0x02000100, 64);
    EXPECT_EQ(Bytes(Wram(0x02000100), 17), [] {
        std::vector<uint8_t> v(16, 0xC3);
        v.push_back(0x55);  // nothing of the ROM image follows
        return v;
    }());
    EXPECT_EQ(EmuBlockClampCount(), 1u);
}

TEST_F(BiosTest, RawHostTransfersStopAtTheArenaEnd) {
    // The last bytes of the arena lie behind everything EmuArenaAlloc has handed out.
    uint8_t* last = EmuHostPtr(kArenaEnd - 8);
    std::memset(last, 0x55, 8);
    EmuFillHost(0x0A0B0C0D, kArenaEnd - 6, 64);
    EXPECT_EQ(Bytes(last, 8), (std::vector<uint8_t>{0x55, 0x55, 0x0D, 0x0C, 0x0B, 0x0A, 0x0D, 0x0C}));
    EmuFillHost(0, kArenaEnd - 3, 32);
    EXPECT_EQ(Bytes(last + 5, 3), (std::vector<uint8_t>{0, 0, 0}));
    EmuMemMove(kArenaEnd - 8, kArenaEnd - 4, 100);
    EmuMemMove(kArenaEnd - 8, kEmuArenaBase + kEmuWorkRamOffset + 0x100, 100);  // reads stop too
    EXPECT_EQ(Wram(0x02000108)[0], 0x55);
    EXPECT_EQ(EmuBlockClampCount(), 5u);
    std::memset(last, 0, 8);
}

// ---- small services -----------------------------------------------------------------------

TEST_F(BiosTest, FillWithAFillsXBytesAndKeepsTheRegisters) {
    EmuSetA(0x1234);
    EmuSetX(6);
    EmuFillWithA(0x02000100);
    EXPECT_EQ(Bytes(Wram(0x02000100), 7), (std::vector<uint8_t>{0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0x55}));
    EXPECT_EQ(EmuGetA(), 0x1234);
    EXPECT_EQ(EmuGetX(), 6);

    EmuSetX(5);  // odd: two halfwords, the fifth byte stays
    EmuFillWithA(0x02000200);
    EXPECT_EQ(Bytes(Wram(0x02000200), 6), (std::vector<uint8_t>{0x34, 0x12, 0x34, 0x12, 0x55, 0x55}));

    EmuSetA(0);
    EmuSetX(0x1400);
    std::memset(Wram(0x02001000), 0x55, 0x1401);
    EmuFillWithA(0x02001000);
    EXPECT_EQ(Wram(0x02001000)[0x13FF], 0);
    EXPECT_EQ(Wram(0x02001000)[0x1400], 0x55);
}

TEST_F(BiosTest, CopyVramBlockMovesTwoKilobytes) {
    uint8_t* vram = EmuMemory::Vram();
    for (int i = 0; i < 2048; ++i) vram[0x4C * 512 + i] = static_cast<uint8_t>(i * 7 + 1);
    EmuCopyVramBlock(0x4C, 0x34);
    EXPECT_EQ(Bytes(vram + 0x34 * 512, 2048), Bytes(vram + 0x4C * 512, 2048));
    EXPECT_EQ(vram[0x34 * 512 - 1], 0);
    EXPECT_EQ(vram[0x34 * 512 + 2048], 0);
}

TEST_F(BiosTest, TestEventFlag) {
    std::memset(Wram(kEmuEventFlags), 0, 224);
    Wram(kEmuEventFlags)[2] = 0x10;
    Wram(kEmuEventFlags)[223] = 0x80;
    EXPECT_NE(EmuTestEventFlag(20), 0u);
    EXPECT_EQ(EmuTestEventFlag(19), 0u);
    EXPECT_EQ(EmuTestEventFlag(21), 0u);
    EXPECT_EQ(EmuTestEventFlag(4), 0u);
    EXPECT_NE(EmuTestEventFlag(223 * 8 + 7), 0u);
}

// ---- LZSS ------------------------------------------------------------------------------

class LzssTest : public BiosTest {
protected:
    static constexpr uint32_t kBufferSize = 16384;
    void SetUp() override {
        BiosTest::SetUp();
        static const uint32_t src = EmuArenaAlloc(kBufferSize);
        static const uint32_t dst = EmuArenaAlloc(kBufferSize + 16);
        ASSERT_NE(src, 0u);
        ASSERT_NE(dst, 0u);
        source_ = src;
        dest_ = dst;
        std::memset(EmuHostPtr(source_), 0, kBufferSize);
        std::memset(EmuHostPtr(dest_), 0x55, kBufferSize + 16);
        // Old game data in the ring: every decoding must start from a cleared ring.
        std::memset(Wram(kEmuLzssRing), 0xEE, kEmuLzssRingSize);
    }
    uint32_t Decode(const std::vector<uint8_t>& stream, uint32_t capacity = kBufferSize) {
        std::memcpy(EmuHostPtr(source_), stream.data(), stream.size());
        return EmuLzssDecode(source_, dest_, capacity);
    }
    std::vector<uint8_t> Output(size_t n) const { return Bytes(EmuHostPtr(dest_), n); }
    uint8_t OutputAt(size_t i) const { return EmuHostPtr(dest_)[i]; }

    uint32_t source_ = 0, dest_ = 0;
};

TEST_F(LzssTest, RoundTripsIndependentlyEncodedData) {
    std::mt19937 rng(1234);
    std::vector<std::vector<uint8_t>> inputs;
    std::vector<uint8_t> random(3000);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    inputs.push_back(random);
    std::vector<uint8_t> text;
    const char* words[] = {"the ", "ring ", "buffer ", "holds ", "recent ", "bytes ", "\n"};
    while (text.size() < 6000) {
        const char* w = words[rng() % 7];
        text.insert(text.end(), w, w + std::strlen(w));
    }
    inputs.push_back(text);  // longer than the ring: positions wrap
    inputs.push_back(std::vector<uint8_t>(500, 0));  // from the cleared ring
    std::vector<uint8_t> tiles;  // sparse tile-like data: runs with overlapping matches
    for (int i = 0; i < 4000; ++i) tiles.push_back((i / 37) % 5 == 0 ? static_cast<uint8_t>(rng() % 4) : 0x11);
    inputs.push_back(tiles);
    inputs.push_back({0x42});

    for (size_t k = 0; k < inputs.size(); ++k) {
        const std::vector<uint8_t> stream = LzssEncode(inputs[k]);
        ASSERT_LE(stream.size(), kBufferSize);
        std::memset(Wram(kEmuLzssRing), 0xEE, kEmuLzssRingSize);
        std::memset(EmuHostPtr(dest_), 0x55, kBufferSize + 16);
        const uint32_t n = Decode(stream);
        ASSERT_EQ(n, inputs[k].size()) << "input " << k;
        EXPECT_EQ(Output(n), inputs[k]) << "input " << k;
        EXPECT_EQ(OutputAt(n), 0x55) << "input " << k;
    }
    EXPECT_LT(LzssEncode(text).size(), text.size() / 2);  // the encoder really used references
    EXPECT_EQ(EmuBlockClampCount(), 0u);
}

TEST_F(LzssTest, HandMadeStreams) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        std::vector<uint8_t> output;
    };
    const Case cases[] = {
        {"empty", {0x02, 0x00}, {}},
        {"stated length below the header", {0x01, 0x00, 0xFF, 1, 2}, {}},
        {"eight literals", {11, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
        // 'A', then a reference to where it was written (0x7DE), length 10: run-length.
        {"self-overlapping reference", {6, 0, 0x01, 'A', 0xDE, (7 << 3) | 0x07}, std::vector<uint8_t>(11, 'A')},
        // The first reference reads in front of the first write: the cleared ring.
        {"reference into the cleared ring", {5, 0, 0x00, 0xDD, 0x07}, {0, 0, 0}},
        // 'B' and 34 more carry the write position across the ring's end; then a
        // reference to ring position 0 finds what the wrap wrote there.
        {"write position wrapping the ring", {8, 0, 0x01, 'B', 0xDE, 0xFF, 0x00, 0x00}, std::vector<uint8_t>(38, 'B')},
        // Three items of a flag byte of eight, then more bytes that are not part of it.
        {"ends inside a flag byte", {6, 0, 0xFF, 9, 8, 7, 6, 5, 4}, {9, 8, 7}},
        // Second flag byte after eight literals.
        {"second flag byte",
         {15, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x02, 0xE0, 0x07, 9},
         {1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 5, 9}},
    };
    for (const Case& c : cases) {
        std::memset(EmuHostPtr(dest_), 0x55, 64);
        const uint32_t n = Decode(c.stream);
        EXPECT_EQ(n, c.output.size()) << c.name;
        EXPECT_EQ(Output(c.output.size()), c.output) << c.name;
        EXPECT_EQ(OutputAt(c.output.size()), 0x55) << c.name;
    }
    // The ring is work RAM: it holds the decoded bytes afterwards.
    EXPECT_EQ(Wram(kEmuLzssRing)[0x7DE], 1);
}

TEST_F(LzssTest, StopsAtTheCapacity) {
    const std::vector<uint8_t> run = {6, 0, 0x01, 'A', 0xDE, (7 << 3) | 0x07};  // 11 bytes
    EXPECT_EQ(Decode(run, 5), 5u);
    EXPECT_EQ(Output(6), (std::vector<uint8_t>{'A', 'A', 'A', 'A', 'A', 0x55}));
    const std::vector<uint8_t> literals = {11, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    std::memset(EmuHostPtr(dest_), 0x55, 16);
    EXPECT_EQ(Decode(literals, 3), 3u);
    EXPECT_EQ(Output(4), (std::vector<uint8_t>{1, 2, 3, 0x55}));
    EXPECT_EQ(Decode(literals, 0), 0u);
    EXPECT_EQ(OutputAt(0), 1);  // from the decoding before
    EXPECT_EQ(Decode(literals, 8), 8u);  // exactly full is not a stop
    EXPECT_EQ(EmuBlockClampCount(), 3u);
}

// A caller that gave a stream the room it needs must not hear it was cut: only a stream
// stopped with more to write was, not one that fills the room to its last byte, nor one
// whose input ran out first.
TEST_F(LzssTest, TellsACutOnlyWhenTheStreamHadMoreToWrite) {
    const std::vector<uint8_t> run = {6, 0, 0x01, 'A', 0xDE, (7 << 3) | 0x07};  // 11 bytes
    const std::vector<uint8_t> literals = {11, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
    const struct {
        const char* name;
        const std::vector<uint8_t>& stream;
        uint32_t capacity, written;
        bool cut;
    } cases[] = {
        {"run, room for all", run, 11, 11, false},       {"run, one byte short", run, 10, 10, true},
        {"run, inside its reference", run, 4, 4, true},  {"literals, exactly full", literals, 8, 8, false},
        {"literals, one byte short", literals, 7, 7, true}, {"no room", literals, 0, 0, true},
    };
    for (const auto& c : cases) {
        std::memcpy(EmuHostPtr(source_), c.stream.data(), c.stream.size());
        bool cut = !c.cut;
        EXPECT_EQ(EmuLzssDecode(source_, dest_, c.capacity, &cut), c.written) << c.name;
        EXPECT_EQ(cut, c.cut) << c.name;
    }

    // The input ends (at the end of the ROM image) as the room is filled: not a cut.
    uint8_t* romTail = EmuMemory::Rom() + kEmuRomSize - 6;
    const uint8_t tail[] = {0x00, 0x10, 0xFF, 1, 2, 3};
    std::memcpy(romTail, tail, sizeof tail);
    bool cut = true;
    EXPECT_EQ(EmuLzssDecode(EmuHostAddress(romTail), dest_, 3, &cut), 3u);
    EXPECT_FALSE(cut) << "input ended";
    std::memset(romTail, 0, sizeof tail);
}

TEST_F(LzssTest, DecodeToStopsAtTheEndOfTheDestinationsStorage) {
    std::memcpy(EmuHostPtr(source_), std::vector<uint8_t>{6, 0, 0x01, 'A', 0xDE, (7 << 3) | 0x07}.data(), 6);
    EXPECT_EQ(EmuLzssDecodeTo(source_, EmuHostAddress(Wram(kWramEnd - 4))), 4u);
    EXPECT_EQ(Bytes(Wram(kWramEnd - 5), 5), (std::vector<uint8_t>{0x55, 'A', 'A', 'A', 'A'}));
    EXPECT_TRUE(RomStartUntouched());
    EXPECT_EQ(EmuLzssDecodeTo(source_, dest_), 11u);  // room enough: the whole output
}

TEST_F(LzssTest, TruncatedSourceStopsAtTheEndOfItsStorage) {
    // The header claims far more than the ROM image holds behind it; what follows the
    // image in the memory block (save RAM) must not be taken as more stream.
    uint8_t* romTail = EmuMemory::Rom() + kEmuRomSize - 6;
    const uint8_t tail[] = {0x00, 0x10, 0xFF, 1, 2, 3};
    std::memcpy(romTail, tail, sizeof tail);
    std::memset(EmuMemory::SaveRam(), 0x66, 16);
    EXPECT_EQ(EmuLzssDecode(EmuHostAddress(romTail), dest_, kBufferSize), 3u);
    EXPECT_EQ(Output(4), (std::vector<uint8_t>{1, 2, 3, 0x55}));

    // A reference whose second byte would lie past the end.
    const uint8_t cut[] = {0x00, 0x10, 0x01, 9, 0xDE};
    std::memcpy(romTail + 1, cut, 5);
    EXPECT_EQ(EmuLzssDecode(EmuHostAddress(romTail + 1), dest_, kBufferSize), 1u);

    // The very end of the arena: reading one byte further would leave host storage.
    uint8_t* last = EmuHostPtr(kArenaEnd - 5);
    const uint8_t atEnd[] = {0xFF, 0xFF, 0xFF, 4, 5};
    std::memcpy(last, atEnd, sizeof atEnd);
    EXPECT_EQ(EmuLzssDecode(kArenaEnd - 5, dest_, kBufferSize), 2u);
    EXPECT_EQ(Output(3), (std::vector<uint8_t>{4, 5, 3}));
    EXPECT_EQ(EmuLzssDecode(kArenaEnd - 1, dest_, kBufferSize), 0u);  // not even a header
    std::memset(last, 0, sizeof atEnd);

    std::memset(romTail, 0, 6);
    std::memset(EmuMemory::SaveRam(), 0, 16);
    EXPECT_EQ(EmuBlockClampCount(), 4u);
}

// ---- LZ77 ------------------------------------------------------------------------------

std::vector<uint8_t> Lz77Decode(const std::vector<uint8_t>& stream, uint32_t capacity, uint32_t* written,
                                 size_t sourceLength = SIZE_MAX) {
    std::vector<uint8_t> out(capacity + 8, 0x55);
    const uint32_t length = static_cast<uint32_t>(sourceLength == SIZE_MAX ? stream.size() : sourceLength);
    *written = EmuBiosLz77UnComp(stream.data(), length, out.data(), capacity);
    return out;
}

TEST_F(BiosTest, Lz77RoundTripsIndependentlyEncodedData) {
    std::mt19937 rng(77);
    std::vector<std::vector<uint8_t>> inputs;
    std::vector<uint8_t> random(3000);
    for (auto& b : random) b = static_cast<uint8_t>(rng());
    inputs.push_back(random);
    std::vector<uint8_t> tiles;  // runs, so references overlap what they write
    for (int i = 0; i < 9000; ++i) tiles.push_back((i / 29) % 4 == 0 ? static_cast<uint8_t>(rng() % 3) : 0x22);
    inputs.push_back(tiles);
    inputs.push_back({0x42});
    inputs.push_back({});
    for (size_t k = 0; k < inputs.size(); ++k) {
        for (bool literals : {false, true}) {
            const std::vector<uint8_t> stream = Lz77Encode(inputs[k], literals);
            uint32_t n = 0;
            const std::vector<uint8_t> out = Lz77Decode(stream, static_cast<uint32_t>(inputs[k].size()), &n);
            ASSERT_EQ(n, inputs[k].size()) << "input " << k;
            EXPECT_TRUE(std::equal(inputs[k].begin(), inputs[k].end(), out.begin())) << "input " << k;
            EXPECT_EQ(out[n], 0x55) << "input " << k;
        }
    }
    EXPECT_LT(Lz77Encode(tiles).size(), tiles.size() / 4);
    EXPECT_EQ(EmuBlockClampCount(), 0u);
}

TEST_F(BiosTest, Lz77HandMadeStreamsAndRefusals) {
    struct Case {
        const char* name;
        std::vector<uint8_t> stream;
        uint32_t capacity;
        std::vector<uint8_t> output;  // what was written
        bool refused;
    };
    const Case cases[] = {
        // 'A', then a reference to it (distance 1) of length 3 + 7 = 10: a run.
        {"self-overlapping reference", {0x10, 11, 0, 0, 0x40, 'A', 0x70, 0x00}, 16, std::vector<uint8_t>(11, 'A'), false},
        // A reference longer than what is left: the stated size ends the output.
        {"reference past the size", {0x10, 4, 0, 0, 0x40, 'A', 0x70, 0x00}, 16, std::vector<uint8_t>(4, 'A'), false},
        {"literals after a flag byte of eight", {0x10, 9, 0, 0, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 0x00, 9}, 16,
         {1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"a reference before the start", {0x10, 5, 0, 0, 0x40, 'A', 0x00, 0x01}, 16, {'A'}, true},
        {"output past the capacity", {0x10, 11, 0, 0, 0x40, 'A', 0x70, 0x00}, 6, std::vector<uint8_t>(6, 'A'), true},
        {"source ends early", {0x10, 8, 0, 0, 0x00, 1, 2, 3}, 16, {1, 2, 3}, true},
        {"reference cut in half", {0x10, 8, 0, 0, 0x40, 1, 0x70}, 16, {1}, true},
        {"header cut", {0x10, 8, 0}, 16, {}, true},
    };
    for (const Case& c : cases) {
        EmuResetBlockClampCount();
        uint32_t n = 0;
        const std::vector<uint8_t> out = Lz77Decode(c.stream, c.capacity, &n);
        EXPECT_EQ(n, c.output.size()) << c.name;
        EXPECT_EQ(Bytes(out.data(), c.output.size()), c.output) << c.name;
        EXPECT_EQ(out[c.output.size()], 0x55) << c.name;
        EXPECT_EQ(EmuBlockClampCount(), c.refused ? 1u : 0u) << c.name;
    }
    // The source length is the caller's word, whatever bytes lie behind it.
    uint32_t n = 0;
    Lz77Decode({0x10, 3, 0, 0, 0x00, 1, 2, 3}, 8, &n, 6);
    EXPECT_EQ(n, 1u);  // the header, the flag byte and one literal
}

}  // namespace

}  // namespace bios_test
