// DMA channels, the data ports, the multipliers, the divider and the block moves, with
// the bounds every transfer keeps: video RAM wraps, other destinations stop at their
// region's end, and source bytes past their region's end read as 0.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "native/sprite_table.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "support/memory_snapshot.h"

namespace dma_test {

namespace {

// Tests index video RAM by byte offset. VMADD counts 16-bit words for DMA, so the byte offset
// there is twice the register.
uint8_t* Vram() { return EmuMemory::Vram(); }

// Each test starts from zeroed memory, reset processor registers, no object window and no host
// page. TearDown also checks the stray access counters, so every test here verifies as well that
// no service left the mapped memory and the arena.
class DmaTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        EmuResetCpuState();
        EmuResetStrayCounts();
        // Bank 0x7D is resolved through this page. Tests that point it at raw storage would
        // otherwise redirect later transfers.
        EmuHostPageHigh = 0;
        EmuClearObjVramWindow();
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuHostPageHigh = 0;
        EmuClearObjVramWindow();
        PendingReset();
        EXPECT_EQ(EmuStrayReadCount(), 0u) << "a service reached outside the map and the arena";
        EXPECT_EQ(EmuStrayWriteCount(), 0u) << "a service wrote outside the map and the arena";
        // Reset after the checks, so a stray access is reported for the test that caused it and
        // not again for the next one.
        EmuResetStrayCounts();
    }

    // Channel records lie 16 bytes apart, as the console's $43n0 register groups do.
    static uint32_t Record(int n) { return kEmuDmaChannels + 16 * n; }
    // Record layout: control, port, source low, middle and bank byte, then the 16-bit count. The
    // byte writes rely on storing just the low 8 bits of the shifted source.
    static void SetChannel(int n, uint8_t control, uint8_t port, uint32_t source24, uint16_t count) {
        const uint32_t r = Record(n);
        EmuMapWrite8(r + 0, control);
        EmuMapWrite8(r + 1, port);
        EmuMapWrite8(r + 2, source24);
        EmuMapWrite8(r + 3, source24 >> 8);
        EmuMapWrite8(r + 4, source24 >> 16);
        EmuMapWrite16(r + 5, count);
    }
    // Reassembles the 24-bit source, the place where a transfer leaves its progress. Tests compare
    // it to see how far the offset moved.
    static uint32_t ChannelSource(int n) {
        const uint32_t r = Record(n);
        return EmuMapRead8(r + 4) << 16 | EmuMapRead8(r + 3) << 8 | EmuMapRead8(r + 2);
    }
    // Bytes value(i) = seed + i at an emulated address.
    static void Pattern(uint32_t address, uint32_t count, uint8_t seed) {
        // The value wraps after 255, so blocks longer than 256 bytes repeat. Expectations cast to
        // uint8_t for the same reason.
        for (uint32_t i = 0; i < count; ++i) EmuMapWrite8(address + i, seed + i);
    }
    static void SetVmadd(uint32_t w) { EmuMapWrite16(kEmuVmadd, w); }
    static uint16_t Vmadd() { return EmuMapRead16(kEmuVmadd); }

    // Copies a whole region by value, so a later comparison finds a change at any byte of it.
    static std::vector<uint8_t> Snapshot(EmuRegion r) {
        return std::vector<uint8_t>(EmuMemory::Host(r), EmuMemory::Host(r) + EmuMemory::Size(r));
    }
    // Used to prove that nothing besides the expected bytes was written. A stored 0 cannot be seen
    // this way, so most patterns avoid it.
    static size_t NonZero(const uint8_t* p, size_t n) {
        size_t k = 0;
        for (size_t i = 0; i < n; ++i) k += p[i] != 0;
        return k;
    }

private:
    MemorySnapshot saved_;
};

// ---- VRAM DMA ------------------------------------------------------------------------

TEST_F(DmaTest, VramCopyLandsAtTwiceVmaddAndMovesRegistersOn) {
    // Bank 0x7E is the first 64 KB of work RAM, so this is the same memory as source 0x7E2000
    // below.
    Pattern(0x02002000, 0x40, 1);
    SetChannel(0, 0x01, 0x18, 0x7E2000, 0x40);
    EmuMapWrite8(kEmuVmain, 0x80);
    // Word 0x1000 is byte 0x2000. The 0x40 bytes are 0x20 words, which leaves VMADD at 0x1020.
    SetVmadd(0x1000);
    EmuMapWrite8(kEmuMdmaen, 0x01);
    EmuRunDmaChannels();
    for (uint32_t i = 0; i < 0x40; ++i) ASSERT_EQ(Vram()[0x2000 + i], static_cast<uint8_t>(1 + i)) << i;
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 0x40u) << "nothing else in video RAM written";
    EXPECT_EQ(Vmadd(), 0x1020);
    EXPECT_EQ(ChannelSource(0), 0x7E2040u);
    EXPECT_EQ(EmuMapRead8(kEmuMdmaen), 0x01) << "the enable register is not cleared";
}

// 0xFFF0 + 0x20 carries out of 16 bits and is stored as 0x0010 with bank 0x7E. The bytes
// themselves come from one unbroken run into the next bank, so address bookkeeping and reading
// must stay separate.
TEST_F(DmaTest, SourceOffsetWrapsAt16BitsWhileTheReadRunsOnLinearly) {
    Pattern(0x0200FFF0, 0x20, 0x40);  // runs from bank 0x7E into 0x7F
    SetChannel(0, 0x01, 0x19, 0x7EFFF0, 0x20);
    SetVmadd(0);
    EmuDmaCopy(Record(0));
    EXPECT_EQ(ChannelSource(0), 0x7E0010u) << "offset moves on, bank byte stays";
    for (uint32_t i = 0; i < 0x20; ++i) ASSERT_EQ(Vram()[i], static_cast<uint8_t>(0x40 + i)) << i;
}

// The low bits decide: 1 and 2 select columns, 0 and 3 do not, and bit 7 has no influence.
TEST_F(DmaTest, VmainSelectsColumnOrPlainCopies) {
    struct Case {
        uint8_t vmain;
        bool columns;
    } const cases[] = {{0x01, true}, {0x81, true}, {0x02, true}, {0x82, true}, {0x80, false}, {0x00, false}, {0x83, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "VMAIN 0x" << std::hex << int{c.vmain});
        std::memset(Vram(), 0, kEmuVramSize);
        Pattern(0x02003000, 8, 0xA0);
        SetChannel(0, 0x01, 0x18, 0x7E3000, 8);
        EmuMapWrite8(kEmuVmain, c.vmain);
        SetVmadd(0x0400);  // byte 0x800
        EmuDmaCopy(Record(0));
        if (c.columns) {
            // One halfword per 32-word row: bytes at 0x800, 0x840, 0x880, 0x8C0.
            for (uint32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(Vram()[0x800 + 64 * k], 0xA0 + 2 * k);
                EXPECT_EQ(Vram()[0x800 + 64 * k + 1], 0xA1 + 2 * k);
            }
            EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 8u);
            // Rows are 32 words apart in memory, yet VMADD moves 16 words per halfword: 0x0400 + 4
            // x 16 = 0x0440. The register therefore does not point behind the last row written.
            EXPECT_EQ(Vmadd(), 0x0400 + 4 * 16) << "16 words per halfword";
        } else {
            for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Vram()[0x800 + i], 0xA0 + i);
            EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 8u);
            EXPECT_EQ(Vmadd(), 0x0404);
        }
    }
}

// A console object row of 16 tiles takes 512 bytes, while a handheld row of 32 tiles takes 1024.
// Consecutive window rows must therefore be spread 1024 bytes apart.
TEST_F(DmaTest, ObjectWindowRelaysIntoObjectRows) {
    for (uint8_t exclusive : {0, 1}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "not exclusive");
        std::memset(Vram(), 0, kEmuVramSize);
        EmuSetObjVramWindow(0x4000, 0x4800, exclusive);
        Pattern(0x02004000, 8, 0x10);
        SetChannel(0, 0x01, 0x18, 0x7E4000, 8);
        EmuMapWrite8(kEmuVmain, 0x81);  // the window wins over column mode
        // Window word 0x40FE - 0x4000 = 0xFE is byte 0x1FC. Two words fit in row 0, and the next
        // two open row 1 at 1024, so the transfer crosses the row break.
        SetVmadd(0x40FE);                // window word 0xFE: the last two words of row 0
        EmuDmaCopy(Record(0));
        // Object video RAM as a byte offset from the start of video RAM, to match the index that
        // Vram() takes.
        const uint32_t obj = kEmuObjVram - kEmuVramBase;
        const uint32_t places[4] = {obj + 0x1FC, obj + 0x1FE, obj + 1024, obj + 1024 + 2};
        for (uint32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(Vram()[places[k]], 0x10 + 2 * k) << k;
            EXPECT_EQ(Vram()[places[k] + 1], 0x11 + 2 * k) << k;
        }
        const uint32_t plain = 2 * 0x40FE;
        // A window that is not exclusive writes the data twice, to the object rows and to the
        // plain place. That is why the total below is 16 bytes instead of 8.
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Vram()[plain + i], exclusive ? 0 : 0x10 + i) << i;
        EXPECT_EQ(NonZero(Vram(), kEmuVramSize), exclusive ? 8u : 16u);
        EXPECT_EQ(Vmadd(), 0x4102);
    }
}

// The range is half-open. Word 0x4000 goes to the first object byte and leaves byte 0x8000 alone;
// word 0x4800 is copied plainly to byte 0x9000.
TEST_F(DmaTest, ObjectWindowIncludesItsStartAndExcludesItsEnd) {
    EmuSetObjVramWindow(0x4000, 0x4800, 1);
    Pattern(0x02004000, 2, 0x55);
    const uint32_t obj = kEmuObjVram - kEmuVramBase;

    SetChannel(0, 0x01, 0x18, 0x7E4000, 2);
    SetVmadd(0x4000);
    EmuDmaCopy(Record(0));
    EXPECT_EQ(Vram()[obj], 0x55);
    EXPECT_EQ(Vram()[0x8000], 0);

    SetChannel(0, 0x01, 0x18, 0x7E4000, 2);
    SetVmadd(0x4800);
    EmuDmaCopy(Record(0));
    EXPECT_EQ(Vram()[0x9000], 0x55) << "the end word is outside: plain copy";

    EmuClearObjVramWindow();
    EXPECT_EQ(EmuObjVramWindow.start, 0);
    EXPECT_EQ(EmuObjVramWindow.end, 0);
    // Clearing empties the range but leaves the flag as it was set. With start and end both 0 the
    // flag has no word to act on.
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
}

// ---- other ports -----------------------------------------------------------------------

TEST_F(DmaTest, SpriteTableDmaHandsSourceAndCountToTheConversion) {
    // The DMA result must equal the conversion run by hand on the same source and count.
    Pattern(0x02003000, 0x220, 0x11);
    // Cleared before both runs, so bytes left from the direct conversion cannot make the DMA
    // result look right.
    std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
    EmuConvertOamTable(0x02003000, 0x220);
    const auto converted = Snapshot(EmuRegion::Oam);

    std::memset(EmuMemory::Oam(), 0, kEmuOamSize);
    // 0x220 bytes is the console's full sprite table: 512 bytes of entries and 32 bytes of extra
    // bits.
    SetChannel(2, 0x00, 0x04, 0x7E3000, 0x220);
    EmuMapWrite8(kEmuMdmaen, 0x04);
    EmuRunDmaChannels();
    EXPECT_EQ(Snapshot(EmuRegion::Oam), converted);
    EXPECT_EQ(ChannelSource(2), 0x7E3220u);
}

// CGADD counts colours of two bytes, so 0xF0 is byte 0x1E0 of the buffer. The 64 bytes run on in a
// straight line while the register wraps: 0xF0 + 32 = 0x110, kept as 0x10.
TEST_F(DmaTest, PaletteDmaWritesTheBufferAndWrapsCgadd) {
    const auto paletteRam = Snapshot(EmuRegion::Palette);
    Pattern(0x02005000, 64, 0x80);
    SetChannel(0, 0x00, 0x22, 0x7E5000, 64);
    EmuMapWrite8(kEmuCgadd, 0xF0);
    EmuDmaCopy(Record(0));
    for (uint32_t i = 0; i < 64; ++i) ASSERT_EQ(EmuMapRead8(0x02021FE0 + i), 0x80 + i) << i;
    EXPECT_EQ(EmuMapRead8(0x02021FDF), 0);
    EXPECT_EQ(EmuMapRead8(0x02022020), 0);
    EXPECT_EQ(EmuMapRead8(kEmuCgadd), 0x10);
    EXPECT_EQ(Snapshot(EmuRegion::Palette), paletteRam) << "palette RAM itself is not a DMA target";
}

// The source moves by the count even when the port takes no data. A count of 0 means no bytes
// here, unlike on the console, where it stands for 65536.
TEST_F(DmaTest, UnknownPortAndZeroCountOnlyMoveTheSource) {
    Pattern(0x02006000, 16, 1);
    SetChannel(0, 0x00, 0x80, 0x7E6000, 16);
    EmuDmaCopy(Record(0));
    EXPECT_EQ(ChannelSource(0), 0x7E6010u);
    SetChannel(1, 0x00, 0x18, 0x7E6000, 0);
    EmuDmaCopy(Record(1));
    EXPECT_EQ(ChannelSource(1), 0x7E6000u);
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 0u);
    EXPECT_EQ(Vmadd(), 0);
}

// Channels share VMADD, so each one continues where the one before it stopped. The order of the
// three blocks in video RAM therefore shows the order in which the channels ran.
TEST_F(DmaTest, ChannelsRunInOrderAndDisabledOnesAreSkipped) {
    Pattern(0x02001000, 4, 0x10);
    Pattern(0x02001100, 4, 0x20);
    Pattern(0x02001200, 4, 0x30);
    Pattern(0x02001300, 4, 0x40);
    SetChannel(0, 0x01, 0x18, 0x7E1000, 4);
    SetChannel(1, 0x05, 0x18, 0x7E1100, 4);  // bit 2: ignored although enabled
    SetChannel(2, 0x01, 0x18, 0x7E1200, 4);
    SetChannel(3, 0x01, 0x18, 0x7E1300, 4);  // not enabled
    SetChannel(7, 0x01, 0x18, 0x7E1300, 4);
    // Records 1 and 3 are filled in but not part of this mask, and their sources must stay where
    // they were.
    EmuMapWrite8(kEmuMdmaen, 0x85);  // channels 0, 2, 7
    SetVmadd(0x0100);
    EmuRunDmaChannels();
    const uint8_t expected[12] = {0x10, 0x11, 0x12, 0x13, 0x30, 0x31, 0x32, 0x33, 0x40, 0x41, 0x42, 0x43};
    EXPECT_EQ(std::memcmp(Vram() + 0x200, expected, 12), 0);
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 12u);
    EXPECT_EQ(ChannelSource(1), 0x7E1100u);
    EXPECT_EQ(ChannelSource(3), 0x7E1300u);
    // Twelve bytes are six words: 0x0100 + 6.
    EXPECT_EQ(Vmadd(), 0x0106);
}

// ---- fills ------------------------------------------------------------------------------

TEST_F(DmaTest, FixedSourceFillsVramWithThePatternOfItsCount) {
    // Counts divisible by 4 repeat the whole source word, others repeat its first halfword. The
    // word 0x11223344 lies in memory as 44 33 22 11, so 8 bytes show all four values and 6 bytes
    // show 44 33 three times.
    struct Case {
        uint16_t count;
        std::vector<uint8_t> expected;  // followed by an untouched byte
    } const cases[] = {
        {8, {0x44, 0x33, 0x22, 0x11, 0x44, 0x33, 0x22, 0x11}},
        {6, {0x44, 0x33, 0x44, 0x33, 0x44, 0x33}},
        {5, {0x44, 0x33, 0x44, 0x33}},  // an odd last byte is not written
        {2, {0x44, 0x33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::memset(Vram(), 0, kEmuVramSize);
        EmuMapWrite32(0x02007000, 0x11223344);
        // Control bit 3 marks a fixed source. It makes EmuRunDmaChannels take the fill path
        // instead of the copy path.
        SetChannel(0, 0x09, 0x18, 0x7E7000, c.count);
        EmuMapWrite8(kEmuVmain, 0x81);  // fills know no column mode
        SetVmadd(0x0800);
        EmuMapWrite8(kEmuMdmaen, 0x01);
        EmuRunDmaChannels();
        EXPECT_EQ(std::vector<uint8_t>(Vram() + 0x1000, Vram() + 0x1000 + c.expected.size()), c.expected);
        EXPECT_EQ(NonZero(Vram(), kEmuVramSize), c.expected.size());
        // The division drops the odd byte: a count of 5 writes two halfwords and moves VMADD by 2.
        EXPECT_EQ(Vmadd(), 0x0800 + c.count / 2);
        EXPECT_EQ(ChannelSource(0), 0x7E7000u) << "a fill's source stays";
    }
}

// The fill follows the same row layout as a copy: word 0x20FE is byte 0x1FC of row 0, so four
// bytes land there and the next four start row 1, 1024 bytes in.
TEST_F(DmaTest, FillInsideTheObjectWindowFillsTheObjectRows) {
    EmuMapWrite32(0x02007000, 0xDDCCBBAA);
    for (uint8_t exclusive : {0, 1}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "not exclusive");
        std::memset(Vram(), 0, kEmuVramSize);
        EmuSetObjVramWindow(0x2000, 0x3000, exclusive);
        SetChannel(0, 0x08, 0x19, 0x7E7000, 8);
        SetVmadd(0x20FE);
        EmuDmaFill(Record(0));
        const uint32_t obj = kEmuObjVram - kEmuVramBase;
        const uint8_t four[4] = {0xAA, 0xBB, 0xCC, 0xDD};
        EXPECT_EQ(std::memcmp(Vram() + obj + 0x1FC, four, 4), 0);
        EXPECT_EQ(std::memcmp(Vram() + obj + 1024, four, 4), 0);
        EXPECT_EQ(NonZero(Vram() + 2 * 0x20FE, 8), exclusive ? 0u : 8u);
        EXPECT_EQ(Vmadd(), 0x2102);
    }
}

// Fills serve the video RAM ports. With the palette port neither the colour buffer nor CGADD may
// change.
TEST_F(DmaTest, FillToOtherPortsDoesNothing) {
    EmuMapWrite32(0x02007000, 0x11223344);
    SetChannel(0, 0x08, 0x22, 0x7E7000, 16);
    EmuMapWrite8(kEmuCgadd, 0);
    EmuDmaFill(Record(0));
    EXPECT_EQ(EmuMapRead8(kEmuGameColours), 0);
    EXPECT_EQ(EmuMapRead8(kEmuCgadd), 0);
}

// ---- world-map columns ---------------------------------------------------------------------

TEST_F(DmaTest, VramColumnsCopyOrInterleaveAtAByteOffset) {
    // Seed 0 makes every byte equal to its offset, so the plane a value came from can be read off
    // directly: 0x10 from the first, 0x90 from 128 bytes later.
    Pattern(0x02008000, 256, 0);
    // VMAIN bit 1 clear: a plain copy at the byte offset in VMADD.
    SetChannel(0, 0x01, 0x18, 0x7E8000, 5);
    EmuMapWrite8(kEmuVmain, 0x80);
    // Here VMADD is already a byte offset, so an odd value is allowed and is not doubled.
    SetVmadd(0x0301);
    EmuDmaVramColumns();
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Vram()[0x301 + i], i);
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 4u);  // byte 0x301 got 0
    EXPECT_EQ(Vmadd(), 0x0301) << "VMADD is not changed";
    EXPECT_EQ(ChannelSource(0), 0x7E8005u);

    // Bit 1 set: halfword (s[i] | s[i + 128] << 8) every 128 bytes.
    std::memset(Vram(), 0, kEmuVramSize);
    // In this mode the count is in halfwords. Three of them take bytes 0x10-0x12 and 0x90-0x92,
    // and the source still moves by just 3.
    SetChannel(0, 0x01, 0x18, 0x7E8010, 3);
    EmuMapWrite8(kEmuVmain, 0x82);
    SetVmadd(0x0400);
    EmuDmaVramColumns();
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Vram()[0x400 + 128 * i], 0x10 + i);
        EXPECT_EQ(Vram()[0x401 + 128 * i], 0x90 + i);
    }
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 6u);
    EXPECT_EQ(Vmadd(), 0x0400);
    EXPECT_EQ(ChannelSource(0), 0x7E8013u);
}

// ---- data ports --------------------------------------------------------------------------

TEST_F(DmaTest, VramAddressConversions) {
    // These helpers turn the word address into the byte offset that the port writes expect,
    // storing the result in VMADD itself. Converting twice would double it again.
    SetVmadd(0x1234);
    EmuVramAddressToBytes();
    EXPECT_EQ(Vmadd(), 0x2468);
    SetVmadd(0x8001);
    EmuVramAddressToBytes();
    EXPECT_EQ(Vmadd(), 0x0002) << "16-bit register";
    EmuSetObjVramWindow(0x4000, 0x4800, 1);
    SetVmadd(0x4010);
    EmuVramAddressToBytesInWindow();
    // The window start is subtracted before doubling: (0x4010 - 0x4000) x 2.
    EXPECT_EQ(Vmadd(), 0x0020);
}

TEST_F(DmaTest, VramPortsWriteVmdataAndStepByTwo) {
    // At the ports VMADD is a byte offset, so 0x0100 is byte 0x100 and each 16-bit write moves it
    // by 2.
    SetVmadd(0x0100);
    EmuMapWrite16(kEmuVmdata, 0xBEEF);
    EmuWriteVramPort();
    EmuMapWrite16(kEmuVmdata, 0xCAFE);
    EmuWriteVramPort();
    EXPECT_EQ(Vram()[0x100], 0xEF);
    EXPECT_EQ(Vram()[0x101], 0xBE);
    EXPECT_EQ(Vram()[0x102], 0xFE);
    EXPECT_EQ(Vram()[0x103], 0xCA);
    EXPECT_EQ(Vmadd(), 0x0104);

    // Object port: rows of 512 bytes spread one per KB.
    struct Case {
        // The low 9 bits are the place within the row and the rest is doubled: 0x1C10 splits into
        // 0x1C00 and 0x10 and gives 0x3810. Row 0 keeps its offsets, and 0x0203 shows that an odd
        // address stays odd.
        uint16_t vmadd;
        uint32_t offset;  // from 0x06010000
    } const cases[] = {{0x0000, 0x0000}, {0x01FE, 0x01FE}, {0x0200, 0x0400}, {0x0203, 0x0403}, {0x1C10, 0x3810}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vmadd);
        std::memset(Vram(), 0, kEmuVramSize);
        SetVmadd(c.vmadd);
        EmuMapWrite16(kEmuVmdata, 0x1234);
        EmuWriteObjVramPort();
        EXPECT_EQ(EmuMapRead16(kEmuObjVram + c.offset), 0x1234);
        EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 2u);
        EXPECT_EQ(Vmadd(), c.vmadd + 2);
    }
}

TEST_F(DmaTest, WramPortWritesAndStepsItsSeventeenBitAddress) {
    // Data byte in bits 0-7, address in bits 8-24, the rest of $2183 kept.
    EmuMapWrite32(kEmuWramPort, 0x7E0100AB);  // $2183 0x7E: bit 0 clear
    EmuWriteWramPort();
    // The bank byte 0x7E contributes its bit 0 alone, here 0, so the 17-bit address is 0x00100.
    EXPECT_EQ(EmuMapRead8(0x02000100), 0xAB);
    EXPECT_EQ(EmuMapRead32(kEmuWramPort), 0x7E0101ABu);

    EmuMapWrite32(kEmuWramPort, 0x7FFFFF5C);  // address 0x1FFFF
    EmuWriteWramPort();
    EXPECT_EQ(EmuMapRead8(0x0201FFFF), 0x5C);
    // Adding 1 to 0x1FFFF clears bit 24 of the register as well, but the seven bits above it stay:
    // 0x7F becomes 0x7E.
    EXPECT_EQ(EmuMapRead32(kEmuWramPort), 0x7E00005Cu) << "the address wraps to 0 inside its 17 bits";
    EXPECT_EQ(EmuMapRead8(0x02020000), 0) << "never past the 128 KB the port reaches";
}

// Bit 0 of the bank picks the 64 KB half of the 128 KB and the other bits are ignored, so 0x00
// acts like 0x7E and 0x41 like 0x7F. The latch stores a full emulated address in the register
// file.
TEST_F(DmaTest, WramPortLatchUsesTheSecondRule) {
    struct Case {
        uint8_t bank;
        uint32_t expected;
    } const cases[] = {{0x7E, 0x02003456}, {0x7F, 0x02013456}, {0x00, 0x02003456}, {0x41, 0x02013456}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        EmuMapWrite16(kEmuWramPort + 1, 0x3456);
        EmuMapWrite8(kEmuWramPort + 3, c.bank);
        EmuLatchWramPortAddress();
        EXPECT_EQ(EmuRead32(EmuRegisterFilePtr + kEmuRegWramPortAddress, 0), c.expected);
    }
}

// ---- multipliers and divider ----------------------------------------------------------------

TEST_F(DmaTest, MultiplierWritesTheSixteenBitProduct) {
    // The product goes into the register that the divider uses for its remainder. Filling it with
    // 0xAAAA first makes a product of 0 count as a real write.
    struct Case {
        uint8_t a, b;
        uint16_t product;
    } const cases[] = {{0, 0, 0}, {12, 34, 408}, {255, 255, 0xFE01}, {1, 200, 200}};
    for (const Case& c : cases) {
        EmuMapWrite16(kEmuRemainder, 0xAAAA);
        EmuMapWrite8(kEmuMultiplicandA, c.a);
        EmuMapWrite8(kEmuMultiplicandB, c.b);
        EmuMultiplyInline();
        EXPECT_EQ(EmuMapRead16(kEmuRemainder), c.product) << int{c.a} << " x " << int{c.b};
    }
}

TEST_F(DmaTest, Mode7MultiplierWritesTheThirtyTwoBitProduct) {
    // Both factors are unsigned and just the low byte of the second is used: 0x1FF multiplies as
    // 0xFF. Taken as signed, 0xFFFF x 0xFF would be 1 instead of 0x00FEFF01.
    struct Case {
        uint16_t multiplicand;
        uint32_t byteWritten;
        uint32_t product;
    } const cases[] = {{0xFFFF, 0xFF, 0x00FEFF01}, {0x0100, 0x02, 0x200}, {0x1234, 0x1FF, 0x1234 * 0xFF}, {0, 7, 0}};
    for (const Case& c : cases) {
        EmuMapWrite32(kEmuMode7Product, 0xAAAAAAAA);
        EmuWrite16(EmuRegisterFilePtr + kEmuRegMode7Multiplicand, c.multiplicand, 0);
        EmuMode7MultiplyInline(c.byteWritten);
        EXPECT_EQ(EmuMapRead32(kEmuMode7Product), c.product);
    }
}

TEST_F(DmaTest, DividerTable) {
    // A divisor of 0 must not reach a host division. It gives quotient 0xFFFF and remainder 0,
    // also when the dividend is 0.
    struct Case {
        uint16_t dividend;
        uint8_t divisor;
        uint16_t quotient, remainder;
    } const cases[] = {
        {1000, 0, 0xFFFF, 0}, {1000, 7, 142, 6}, {0, 5, 0, 0}, {0, 0, 0xFFFF, 0}, {65535, 1, 65535, 0}, {5, 255, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dividend << " / " << int{c.divisor});
        // Covers quotient and remainder together, so a result of 0 in either one has to be written
        // to pass.
        EmuMapWrite32(kEmuQuotient, 0xAAAAAAAA);
        EmuMapWrite16(kEmuDividend, c.dividend);
        EmuMapWrite8(kEmuDivisor, c.divisor);
        EmuHardwareDivide();
        EXPECT_EQ(EmuMapRead16(kEmuQuotient), c.quotient);
        EXPECT_EQ(EmuMapRead16(kEmuRemainder), c.remainder);
    }
}

TEST_F(DmaTest, PostSoundCommandCallsTheSoundBridge) {
    // The cleared byte is the visible sign that the call went through to the sound side.
    EmuMapWrite8(0x02001300, 0x80);  // a command without meaning: the processor only clears it
    EmuPostSoundCommand();
    EXPECT_EQ(EmuMapRead8(0x02001300), 0);
}

// ---- block moves ----------------------------------------------------------------------------

TEST_F(DmaTest, BlockMoveCopiesAndAdvancesXAndY) {
    // A holds the length minus one, X the source offset and Y the destination offset. 0x00FF
    // therefore moves 256 bytes, and that count is the return value.
    Pattern(0x02001000, 256, 7);
    EmuSetA(0x00FF);
    EmuSetX(0x1000);
    EmuSetY(0x2000);
    EXPECT_EQ(EmuBlockMove(0x7E0000, 0x7F0000), 0x100u);
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(EmuMapRead8(0x02012000 + i), static_cast<uint8_t>(7 + i)) << i;
    EXPECT_EQ(EmuMapRead8(0x02012100), 0);
    EXPECT_EQ(EmuGetX(), 0x1100);
    EXPECT_EQ(EmuGetY(), 0x2100);
    // A keeps its value here, while the processor's own block move would leave 0xFFFF in it.
    EXPECT_EQ(EmuGetA(), 0x00FF);
}

TEST_F(DmaTest, BlockMoveBankArguments) {
    // The upper half of an argument chooses the bank and the lower half is ignored, as 0x06001234
    // shows: it acts as 0x06000000. Offsets come from X and Y alone.
    struct Case {
        const char* what;
        uint32_t sourceArg, destinationArg;
        uint32_t sourceBase, destinationBase;
    } const cases[] = {
        {"0 means work RAM", 0, 0x7F0000, 0x02000000, 0x02010000},
        {"ROM to work RAM", 0xC10000, 0x7E0000, 0x08410000, 0x02000000},
        {"odd middle bank: second rule", 0x410000, 0x000000, 0x02010000, 0x02000000},
        {"emulated addresses: high half as it is", 0x02000000, 0x06001234, 0x02000000, 0x06000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pattern(c.sourceBase + 0x0300, 16, 0x61);
        EmuSetA(15);
        EmuSetX(0x0300);
        EmuSetY(0x0500);
        EmuBlockMove(c.sourceArg, c.destinationArg);
        for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(EmuMapRead8(c.destinationBase + 0x0500 + i), 0x61 + i) << i;
        EXPECT_EQ(EmuGetX(), 0x0310);
        EXPECT_EQ(EmuGetY(), 0x0510);
    }
}

// The first move checks the registers: 0xFF00 + 0x200 ends at 0x0100 and 0xFFFF + 0x200 at 0x01FF.
// The second uses the largest length, whose count 0x10000 no longer fits in 16 bits and must not
// become 0; X and Y come round to their start.
TEST_F(DmaTest, BlockMoveIndexRegistersWrapAt16Bits) {
    EmuSetA(0x01FF);
    EmuSetX(0xFF00);
    EmuSetY(0xFFFF);
    EXPECT_EQ(EmuBlockMove(0x7E0000, 0x7E0000), 0x200u);
    EXPECT_EQ(EmuGetX(), 0x0100);
    EXPECT_EQ(EmuGetY(), 0x01FF);
    EmuSetA(0xFFFF);  // 65536 bytes
    EmuSetX(0);
    EmuSetY(0);
    EXPECT_EQ(EmuBlockMove(0x7E0000, 0x7F0000), 0x10000u);
    EXPECT_EQ(EmuGetX(), 0);
    EXPECT_EQ(EmuGetY(), 0);
}

// The destination is one byte ahead of the source, so every step reads what the step before has
// written. Bytes must be copied singly in rising order; a copy that protects overlapping data
// would move the old contents instead.
TEST_F(DmaTest, OverlappingBlockMoveForwardRepeatsTheFirstByte) {
    // The game's fill idiom: store one byte, then move it onto the next.
    EmuMapWrite8(0x02003000, 0xE5);
    // 255 copied bytes plus the one stored by hand make the 256 checked below, and 0x3100 stays 0.
    EmuSetA(0x00FE);  // 255 bytes
    EmuSetX(0x3000);
    EmuSetY(0x3001);
    EmuBlockMove(0x7E0000, 0x7E0000);
    for (uint32_t i = 0; i < 256; ++i) ASSERT_EQ(EmuMapRead8(0x02003000 + i), 0xE5) << i;
    EXPECT_EQ(EmuMapRead8(0x02003100), 0);
}

TEST_F(DmaTest, BlockMoveFromHostStorage) {
    // Allocated once per process, so a repeated run of the test uses the same block again instead
    // of taking more of the arena.
    static const uint32_t host = EmuArenaAlloc(0x200);
    ASSERT_NE(host, 0u);
    for (uint32_t i = 0; i < 0x40; ++i) EmuHostPtr(host)[i] = static_cast<uint8_t>(0xC0 + i);
    EmuSetA(0x3F);
    EmuSetX(host & 0xFFFF);
    EmuSetY(0x4000);
    // X supplies the low half of the source address, so the ones set in the low half of this
    // argument must not matter.
    EmuBlockMoveFromHost(host | 0xFFFF, 0x7F0000);  // only the high half of the page counts
    for (uint32_t i = 0; i < 0x40; ++i) ASSERT_EQ(EmuMapRead8(0x02014000 + i), static_cast<uint8_t>(0xC0 + i)) << i;
    EXPECT_EQ(EmuGetX(), (host + 0x40) & 0xFFFF);
    EXPECT_EQ(EmuGetY(), 0x4040);
    EXPECT_EQ(EmuGetA(), 0x3F);

    // An unmapped destination is host storage too.
    EmuSetA(0x0F);
    EmuSetX(host & 0xFFFF);
    EmuSetY((host + 0x100) & 0xFFFF);
    // The page is taken from host + 0x100 itself, so it matches Y even if the block lies across a
    // 64 KB line.
    EmuBlockMoveFromHost(host, (host + 0x100) & 0xFFFF0000u);
    EXPECT_EQ(std::memcmp(EmuHostPtr(host + 0x100), EmuHostPtr(host), 16), 0);
}

// ---- bounds ---------------------------------------------------------------------------------

TEST_F(DmaTest, VramDmaPastTheEndWrapsToTheStart) {
    // These regions are compared at the end, because a transfer that ran on instead of wrapping
    // could change memory outside video RAM.
    const auto palette = Snapshot(EmuRegion::Palette);
    const auto io = Snapshot(EmuRegion::Io);
    Pattern(0x02002000, 0x40, 1);
    // Data wraps at the 96 KB of video RAM, VMADD at 16 bits. Word 0xBFF0 is byte 0x17FE0, so 0x20
    // bytes fit and the rest start at 0, while the register goes on to 0xC010. Word 0xFFF0 is byte
    // 0x1FFE0, which lands at 0x7FE0, and its register ends at 0x0010.
    struct Case {
        const char* what;
        uint16_t vmadd;
        uint32_t firstOffset;  // where byte 0 lands
        uint16_t vmaddAfter;
    } const cases[] = {
        {"runs over the end", 0xBFF0, 0x17FE0, 0xC010},
        {"starts past the end", 0xC000, 0x00000, 0xC020},
        {"starts at the top of the 16-bit range", 0xFFF0, (2u * 0xFFF0) % kEmuVramSize, 0x0010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(Vram(), 0, kEmuVramSize);
        SetChannel(0, 0x01, 0x18, 0x7E2000, 0x40);
        EmuMapWrite8(kEmuVmain, 0x80);
        SetVmadd(c.vmadd);
        EmuDmaCopy(Record(0));
        for (uint32_t i = 0; i < 0x40; ++i)
            ASSERT_EQ(Vram()[(c.firstOffset + i) % kEmuVramSize], static_cast<uint8_t>(1 + i)) << i;
        EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 0x40u);
        EXPECT_EQ(Vmadd(), c.vmaddAfter);
    }
    EXPECT_EQ(Snapshot(EmuRegion::Palette), palette);
    EXPECT_EQ(Snapshot(EmuRegion::Io), io);
}

TEST_F(DmaTest, ColumnsObjectRowsPortsAndFillsWrapInsideVram) {
    const auto palette = Snapshot(EmuRegion::Palette);
    Pattern(0x02002000, 0x100, 1);
    EmuMapWrite32(0x02007000, 0x11223344);

    // Column mode from the last row: the second halfword lands 64 bytes on, wrapped.
    SetChannel(0, 0x01, 0x18, 0x7E2000, 4);
    // Column mode stays set for the window part that follows, which has no effect there because
    // the object window takes precedence.
    EmuMapWrite8(kEmuVmain, 0x81);
    SetVmadd(0xBFE0);  // byte 0x17FC0
    EmuDmaCopy(Record(0));
    EXPECT_EQ(Vram()[0x17FC0], 1);
    EXPECT_EQ(Vram()[0x00000], 3);
    EXPECT_EQ(Vram()[0x00001], 4);

    // Object rows past the end of video RAM: window word 0x2000 is row 32.
    std::memset(Vram(), 0, kEmuVramSize);
    EmuSetObjVramWindow(0x0000, 0xF000, 1);
    SetChannel(0, 0x01, 0x18, 0x7E2000, 4);
    // Window byte 0x3FFE is row 31, column 0x1FE: 0x10000 + 31 x 1024 + 0x1FE = 0x17DFE. The next
    // word would be at 0x18000, the size of video RAM, and so goes to 0.
    SetVmadd(0x1FFF);  // row 31, last column, then row 32
    EmuDmaCopy(Record(0));
    EXPECT_EQ(Vram()[0x17DFE], 1);
    EXPECT_EQ(Vram()[0x17DFF], 2);
    EXPECT_EQ(Vram()[0x00000], 3) << "row 32 would start at 0x06018000: wrapped to the start";
    EXPECT_EQ(Vram()[0x00001], 4);

    // Object port with the highest VMADD.
    std::memset(Vram(), 0, kEmuVramSize);
    SetVmadd(0xFE00);
    EmuMapWrite16(kEmuVmdata, 0x5AA5);
    EmuWriteObjVramPort();
    // 0xFE00 has no bits inside a row, so doubling gives 0x1FC00. Added to the object offset that
    // is 0x2FC00, reduced to 0x17C00.
    EXPECT_EQ(Vram()[(0x10000 + 0x1FC00) % kEmuVramSize], 0xA5);
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 2u);

    // A fill over the end.
    std::memset(Vram(), 0, kEmuVramSize);
    // The window set above spans this address and is exclusive, so the fill would go to the object
    // rows if it were still active.
    EmuClearObjVramWindow();
    SetChannel(0, 0x08, 0x18, 0x7E7000, 8);
    SetVmadd(0xBFFE);
    EmuDmaFill(Record(0));
    EXPECT_EQ(Vram()[0x17FFC], 0x44);
    EXPECT_EQ(Vram()[0x17FFF], 0x11);
    EXPECT_EQ(Vram()[0x00000], 0x44);
    EXPECT_EQ(Vram()[0x00003], 0x11);
    EXPECT_EQ(NonZero(Vram(), kEmuVramSize), 8u);

    // World-map columns stepping 128 bytes at a time over the end: from byte offset
    // 0xFF80, halfword 0x100 is the last one inside and 0x101 lands at 0x18000.
    std::memset(Vram(), 0, kEmuVramSize);
    // Longer than before, since the last halfword reads s[0x181] from the second plane.
    Pattern(0x02002000, 0x200, 1);
    EmuMapWrite8(kEmuVmain, 0x02);
    SetChannel(0, 0x01, 0x18, 0x7E2000, 0x102);
    // 0xFF80 + 128 x 0x100 = 0x17F80, and one more step reaches 0x18000. The wrap must apply to
    // the sum, not to the 16-bit start offset.
    EmuMapWrite16(kEmuVmadd, 0xFF80);
    EmuDmaVramColumns();
    EXPECT_EQ(Vram()[0x17F80], 0x01);  // s[0x100], s[0x180]
    EXPECT_EQ(Vram()[0x17F81], 0x81);
    EXPECT_EQ(Vram()[0x00000], 0x02);  // s[0x101], s[0x181], wrapped
    EXPECT_EQ(Vram()[0x00001], 0x82);

    EXPECT_EQ(Snapshot(EmuRegion::Palette), palette);
}

TEST_F(DmaTest, SourceBytesPastTheirRegionReadAsZero) {
    // The last 16 bytes of the ROM image; save RAM follows it in the memory block.
    std::memset(EmuMemory::SaveRam(), 0xCC, kEmuSaveRamSize);
    Pattern(0x087FFFF0, 16, 0x31);
    SetChannel(0, 0x00, 0x22, 0xFFFFF0, 0x20);
    EmuMapWrite8(kEmuCgadd, 0);
    EmuDmaCopy(Record(0));
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(kEmuGameColours + i), 0x31 + i);
    for (uint32_t i = 16; i < 32; ++i) EXPECT_EQ(EmuMapRead8(kEmuGameColours + i), 0) << i;
    // All 32 bytes count as 16 colours even though half of them had no source.
    EXPECT_EQ(EmuMapRead8(kEmuCgadd), 0x10) << "the transfer keeps its length";
    EXPECT_EQ(ChannelSource(0), 0xFF0010u);

    // The column transfer's 128-byte look-ahead past the end of the ROM image.
    SetChannel(0, 0x01, 0x18, 0xFFFFF0, 2);
    // The low byte comes from the last 16 bytes of the image, its partner 128 bytes later is
    // already outside, so the halfword is 0x0031.
    EmuMapWrite8(kEmuVmain, 0x02);
    EmuMapWrite16(kEmuVmadd, 0x0000);
    EmuDmaVramColumns();
    EXPECT_EQ(Vram()[0], 0x31);
    EXPECT_EQ(Vram()[1], 0x00);
}

TEST_F(DmaTest, HostPageSourceStopsAtTheEndOfTheArena) {
    // The last 64 KB page of the arena as the host page; the source runs off its end.
    const uint32_t lastPage = (kEmuArenaBase + kEmuArenaSize - 0x10000) & 0xFFFF0000u;
    uint8_t* tail = EmuHostPtr(kEmuArenaBase + kEmuArenaSize - 16);
    uint8_t keep[16];
    // Kept by hand, as the fixture's snapshot covers just the start of the arena.
    std::memcpy(keep, tail, 16);
    for (int i = 0; i < 16; ++i) tail[i] = static_cast<uint8_t>(0x71 + i);
    EmuHostPageHigh = static_cast<uint16_t>(lastPage >> 16);

    // Bank 0x7D with offset 0xFFF0 reads through the host page: 16 bytes are left in the arena,
    // the other 16 must come out as 0.
    SetChannel(0, 0x01, 0x18, 0x7DFFF0, 0x20);
    EmuMapWrite8(kEmuVmain, 0x80);
    SetVmadd(0);
    EmuDmaCopy(Record(0));
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(Vram()[i], 0x71 + i);
    EXPECT_EQ(NonZero(Vram() + 16, 16), 0u);

    // The same page as a block-move source.
    EmuSetA(0x1F);
    EmuSetX(0xFFF0);
    EmuSetY(0x6000);
    // Filled with ones first, so the zeros below prove that the missing bytes were stored as 0 and
    // not skipped.
    EmuMapWrite32(0x02006010, 0xFFFFFFFF);
    EmuBlockMoveFromHost(lastPage, 0x7E0000);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x02006000 + i), 0x71 + i);
    EXPECT_EQ(EmuMapRead32(0x02006010), 0u) << "bytes past the arena read as 0";
    EXPECT_EQ(EmuGetX(), 0x0010);
    EXPECT_EQ(EmuGetY(), 0x6020);

    // The checks since the tail was changed are EXPECT ones, which do not leave the test early, so
    // this restore is reached after a failed check too.
    std::memcpy(tail, keep, 16);
}

TEST_F(DmaTest, BlockMovesStopAtTheEndOfTheirRegions) {
    std::memset(EmuMemory::SaveRam(), 0xCC, kEmuSaveRamSize);
    const auto saveRam = Snapshot(EmuRegion::SaveRam);
    Pattern(0x02001000, 0x100, 1);

    // Destination: the last 16 bytes of the ROM image.
    EmuSetA(0x00FF);
    EmuSetX(0x1000);
    EmuSetY(0xFFF0);
    EXPECT_EQ(EmuBlockMove(0x7E0000, 0xFF0000), 0x100u);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x087FFFF0 + i), 1 + i);
    EXPECT_EQ(Snapshot(EmuRegion::SaveRam), saveRam);
    EXPECT_EQ(EmuGetX(), 0x1100);
    EXPECT_EQ(EmuGetY(), 0x00F0);

    // Source: the last 16 bytes of the ROM image; save RAM is not read.
    EmuSetA(0x001F);
    EmuSetX(0xFFF0);
    EmuSetY(0x5000);
    EmuMapWrite32(0x02005010, 0xFFFFFFFF);
    EmuBlockMove(0xFF0000, 0x7E0000);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x02005000 + i), 1 + i);
    EXPECT_EQ(EmuMapRead32(0x02005010), 0u);

    // Destination at the end of work RAM (an emulated address argument); the ROM image
    // follows work RAM in the memory block.
    const auto romBefore = Snapshot(EmuRegion::Rom);
    EmuSetA(0x001F);
    EmuSetX(0x1000);
    EmuSetY(0xFFF0);
    // Banks 0x7E and 0x7F reach the first 128 KB of work RAM. Its last 64 KB need the emulated
    // address form.
    EmuBlockMove(0x7E0000, 0x02030000);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x0203FFF0 + i), 1 + i);
    EXPECT_EQ(Snapshot(EmuRegion::Rom), romBefore);

    // The host form with the same destination.
    static const uint32_t host = EmuArenaAlloc(0x40);
    ASSERT_NE(host, 0u);
    std::memset(EmuHostPtr(host), 0x5A, 0x40);
    EmuSetA(0x003F);
    EmuSetX(host & 0xFFFF);
    // From 0xFFE0 there is room for 32 of the 64 bytes; the rest would run into the ROM image.
    EmuSetY(0xFFE0);
    EmuBlockMoveFromHost(host, 0x02030000);
    EXPECT_EQ(EmuMapRead8(0x0203FFFF), 0x5A);
    EXPECT_EQ(Snapshot(EmuRegion::Rom), romBefore);
}

TEST_F(DmaTest, RawSourceInsideTheMemoryBlockStopsAtItsRegion) {
    // A host page over the ROM image's storage (as ROM constants reached raw are): the
    // save RAM that follows it in the block is not read.
    std::memset(EmuMemory::SaveRam(), 0xCC, kEmuSaveRamSize);
    Pattern(0x087FFFF0, 16, 0x31);
    // The address of the storage itself rather than the mapped 0x08 address. The limit has to be
    // found from where the bytes lie, not from the way they were addressed.
    const uint32_t raw = EmuHostAddress(EmuMemory::Rom() + kEmuRomSize - 16);
    EmuHostPageHigh = static_cast<uint16_t>(raw >> 16);

    // The page supplies the high half of the raw address and the channel offset the low half.
    SetChannel(0, 0x01, 0x18, 0x7D0000 | (raw & 0xFFFF), 0x20);
    EmuMapWrite8(kEmuVmain, 0x80);
    SetVmadd(0);
    EmuDmaCopy(Record(0));
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(Vram()[i], 0x31 + i);
    EXPECT_EQ(NonZero(Vram() + 16, 16), 0u);

    EmuSetA(0x1F);
    EmuSetX(raw & 0xFFFF);
    EmuSetY(0x6000);
    // The source page is passed directly here, so this move does not go through EmuHostPageHigh;
    // the one after it does, through bank 0x7D.
    EmuBlockMoveFromHost(raw, 0x7E0000);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x02006000 + i), 0x31 + i);
    EXPECT_EQ(EmuMapRead32(0x02006010), 0u);

    EmuSetA(0x1F);
    EmuSetX(raw & 0xFFFF);
    EmuSetY(0x7000);
    EmuBlockMove(0x7D0000, 0x7E0000);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(EmuMapRead8(0x02007000 + i), 0x31 + i);
    EXPECT_EQ(EmuMapRead32(0x02007010), 0u);
}

// The single writes serve as the reference for the block form, which must leave the same memory
// and the same port register, including the last data byte.
TEST_F(DmaTest, WramPortBytesEqualAsManySingleWritesAcrossTheWrap) {
    const uint8_t bytes[5] = {0x11, 0x22, 0x33, 0x44, 0x55};
    // The first start is address 0x00763, far from the wrap. The second is 0x1FFFE: two bytes fit
    // before the end and three continue at 0.
    for (uint32_t start : {0x7E076300u, 0x7FFFFE00u}) {
        SCOPED_TRACE(start);
        std::memset(EmuMemory::WorkRam(), 0, 0x20000);
        EmuMapWrite32(kEmuWramPort, start);
        for (uint8_t b : bytes) {
            // Replaces the data byte and leaves the address bits as the previous write advanced
            // them.
            EmuMapWrite8(kEmuWramPort, b);
            EmuWriteWramPort();
        }
        const std::vector<uint8_t> single(EmuMemory::WorkRam(), EmuMemory::WorkRam() + 0x20000);
        const uint32_t singlePort = EmuMapRead32(kEmuWramPort);
        std::memset(EmuMemory::WorkRam(), 0, 0x20000);
        EmuMapWrite32(kEmuWramPort, start);
        EmuWriteWramPortBytes(bytes, 5);
        EXPECT_TRUE(std::equal(single.begin(), single.end(), EmuMemory::WorkRam()));
        EXPECT_EQ(EmuMapRead32(kEmuWramPort), singlePort);
    }
    // An empty block and a null pointer must both return without touching memory. No value is
    // compared; a crash or the stray counters in TearDown would show a failure.
    EmuWriteWramPortBytes(bytes, 0);
    EmuWriteWramPortBytes(nullptr, 3);
}

}  // namespace

}  // namespace dma_test
