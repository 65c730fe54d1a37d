// The field's per-line register layout over work RAM full of noise: the channel
// registers, the line counts, every table's pointers, the data blocks, what is left alone,
// the kept window entries, TM and TS, and that a second run changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/maps/map_loading.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "support/memory_snapshot.h"

namespace field_hdma_test {

namespace {

// Nine tables of 92 bytes each lie back to back from here. Table 3, for example, starts at 0x7B40
// + 3 * 92 = 0x7C54, the address that channel 0 must hold.
constexpr uint32_t kTables = 0x02007B40, kTableBytes = 92;
// The range reaches past both ends of the layout, so a stray write just before the first table or
// just after the last window block shows up against the noise.
constexpr uint32_t kNoiseFrom = 0x02007B00, kNoiseTo = 0x02009100;
constexpr uint32_t kChannelsFrom = 0x03007300, kChannelsTo = 0x03007380;

uint32_t Table(uint32_t n) { return kTables + kTableBytes * n; }
// An entry is three bytes, a line count and a little-endian pointer, so the + 1 steps over the
// count.
uint32_t PointerOf(uint32_t table, uint32_t entry) { return EmuMapRead16(Table(table) + 3 * entry + 1); }

// Fills the layout's memory with noise before each test, so a byte that was skipped can be told
// from one that was written. The arena is copied first and put back in TearDown, which also runs
// after a failed ASSERT, so no noise reaches other tests.
class FieldHdmaTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        std::mt19937 noise(11);
        // The fixed seed gives the same bytes on every run. Setting bit 0 also makes each byte
        // odd, so a written zero stands out and no noise pointer can equal 0x8CAC, whose low byte
        // is even.
        for (uint32_t a = kNoiseFrom; a < kNoiseTo; ++a) EmuMapWrite8(a, noise() | 1);  // never 0
        for (uint32_t a = kChannelsFrom; a < kChannelsTo; ++a) EmuMapWrite8(a, noise());
        // These two registers lie outside the ranges that Snapshot covers, so they get known
        // values here and a check of their own.
        EmuMapWrite8(0x0300720B, 0x5A);
        EmuMapWrite8(0x0300720C, 0xA5);
        EmuMapWrite16(0x02000000, 0);
        EmuMapWrite8(0x0200004E, 0x04);
        EmuMapWrite8(0x02000050, 0x22);
        EmuMapWrite8(0x02000051, 0x13);
        EmuMapWrite8(0x02000052, 0x04);
        // Bit 0 selects the window buffer: 0x03 stands for the one at 0x8E5C, which the pointer
        // checks of table 6 expect.
        EmuMapWrite8(0x02000566, 0x03);
        // Taken after all the seeding and before any call under test, so it is the reference for
        // what must stay untouched.
        noise_ = Snapshot();
    }
    void TearDown() override { std::memcpy(g_emuArena, saved_.data(), saved_.size()); }
    static std::vector<uint8_t> Snapshot() {
        std::vector<uint8_t> v;
        for (uint32_t a = kNoiseFrom; a < kNoiseTo; ++a) v.push_back(EmuMapRead8(a));
        for (uint32_t a = kChannelsFrom; a < kChannelsTo; ++a) v.push_back(EmuMapRead8(a));
        return v;
    }
    // Valid only for work RAM addresses from kNoiseFrom up to kNoiseTo. The channel registers
    // follow in the same vector and need the offset kNoiseTo - kNoiseFrom instead.
    uint8_t Noise(uint32_t address) const { return noise_[address - kNoiseFrom]; }
    static std::vector<uint8_t> Bytes(uint32_t from, uint32_t count) {
        std::vector<uint8_t> v;
        for (uint32_t i = 0; i < count; ++i) v.push_back(EmuMapRead8(from + i));
        return v;
    }
    MemorySnapshot saved_;
    std::vector<uint8_t> noise_;
};

TEST_F(FieldHdmaTest, ChannelsCountsAndPointers) {
    // A nonzero bank beforehand makes the check for 0 after the call meaningful.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x33;
    MapSetUpFieldHdma();
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0);
    struct Channel {
        // In dmap, bit 6 selects indirect tables and the low bits the transfer pattern: 0x43 and
        // 0x44 take four bytes a line, 0x41 takes two. Eight lines therefore use a block of 32 or
        // 16 bytes, which sets the spacing of the data blocks.
        uint32_t n, dmap, bbad, table;
    } const channels[] = {{0, 0x43, 0x0F, 0x7C54}, {7, 0x44, 0x06, 0x7B9C}, {4, 0x43, 0x0D, 0x7BF8},
                          {3, 0x43, 0x11, 0x7CB0}, {2, 0x41, 0x32, 0x7D0C}, {5, 0x41, 0x28, 0x7D68},
                          {6, 0x41, 0x2C, 0x7DC4}, {1, 0x41, 0x30, 0x7E20}};
    for (const Channel& c : channels) {
        const uint32_t r = 0x03007300 + 16 * c.n;
        EXPECT_EQ(EmuMapRead8(r), c.dmap) << c.n;
        EXPECT_EQ(EmuMapRead8(r + 1), c.bbad) << c.n;
        EXPECT_EQ(EmuMapRead16(r + 2), c.table) << c.n;
        EXPECT_EQ(EmuMapRead8(r + 4), 0x7E);
        EXPECT_EQ(EmuMapRead8(r + 7), 0x7E);
        EXPECT_EQ(EmuMapRead8(r + 5), noise_[kNoiseTo - kNoiseFrom + 16 * c.n + 5]) << "not a channel field";
    }
    EXPECT_EQ(EmuMapRead8(0x0300720B), 0x5A);  // programmed, not enabled
    EXPECT_EQ(EmuMapRead8(0x0300720C), 0xA5);

    // The first entry covers 7 lines and the other 26 cover 8 each, 215 in all; bit 7 of a count
    // asks for a transfer on every line. The entries end at 0x50, and the ten bytes after 0x51
    // must keep their noise.
    for (uint32_t n = 0; n < 9; ++n) {
        EXPECT_EQ(EmuMapRead8(Table(n)), 0x87) << n;
        for (uint32_t x = 3; x <= 0x4E; x += 3) ASSERT_EQ(EmuMapRead8(Table(n) + x), 0x88) << n << " " << x;
        EXPECT_EQ(EmuMapRead8(Table(n) + 0x51), 0x80) << n;
        for (uint32_t k = 0x52; k < 92; ++k) ASSERT_EQ(EmuMapRead8(Table(n) + k), Noise(Table(n) + k)) << n << " " << k;
    }
    for (uint32_t k = 0; k < 27; ++k) {
        EXPECT_EQ(PointerOf(0, k), 0x814Cu);
        EXPECT_EQ(PointerOf(1, k), 0x823Cu);
        EXPECT_EQ(PointerOf(5, k), 0x875Cu);
        EXPECT_EQ(PointerOf(8, k), 0x8C6Cu);
        EXPECT_EQ(PointerOf(7, k), k == 0 ? 0x817Cu : 0x816Cu);
        // Each step of 16 bytes is eight lines of two window bytes. Entry 26 points at 0x8E5C +
        // 400 = 0x8FEC, the last block before the off block at 0x8FFC.
        EXPECT_EQ(PointerOf(6, k), k == 0 ? 0x8FFCu : 0x8E5Cu + 16 * (k - 1)) << k;
        if (k == 0) continue;
        EXPECT_EQ(PointerOf(2, k), k % 2 ? 0x827Cu : 0x829Cu) << k;
        EXPECT_EQ(PointerOf(3, k), k % 2 ? 0x82BCu : 0x82DCu) << k;
        EXPECT_EQ(PointerOf(4, k), 0x82FCu) << k;
    }
    for (uint32_t t : {2u, 3u, 4u})  // entry 0 of the scroll tables is left alone
        EXPECT_EQ(PointerOf(t, 0), Noise(Table(t) + 1) | Noise(Table(t) + 2) << 8) << t;
    EXPECT_EQ(ppu::kTm.Get(), 0x13);
    EXPECT_EQ(ppu::kTs.Get(), 0x04);
}

TEST_F(FieldHdmaTest, DataBlocks) {
    MapSetUpFieldHdma();
    EXPECT_EQ(Bytes(0x0200814C, 32),
              (std::vector<uint8_t>{0x10, 0x42, 0x52, 0x4A, 0x94, 0x52, 0xD6, 0x5A, 0x18, 0x63, 0x5A,
                                    0x6B, 0x9C, 0x73, 0xDE, 0x7B, 0xFC, 0xF8, 0xF4, 0xF0, 0xEE, 0xEC,
                                    0xEA, 0xE9, 0xE8, 0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1}));
    std::vector<uint8_t> tmts;
    for (int i = 0; i < 8; ++i) tmts.insert(tmts.end(), {0x13, 0x04});
    EXPECT_EQ(Bytes(0x0200816C, 16), tmts);
    EXPECT_EQ(Bytes(0x0200817C, 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(Bytes(0x020081AC, 2), (std::vector<uint8_t>{0x04, 0x00}));
    // Colour maths: block 4 as printed, the map's default and the off block.
    EXPECT_EQ(Bytes(0x02008ADC + 16 * 4, 16), (std::vector<uint8_t>{0x20, 0x01, 0x20, 0x01, 0x20, 0x01, 0x20, 0x01,
                                                                    0x20, 0x81, 0x20, 0x81, 0x20, 0x81, 0x20, 0x81}));
    EXPECT_EQ(Bytes(0x02008C6C, 4), (std::vector<uint8_t>{0x22, 0x04, 0x22, 0x04}));
    EXPECT_EQ(Bytes(0x02008C7C, 2), (std::vector<uint8_t>{0x22, 0x00}));
    EXPECT_EQ(Bytes(0x02008C9C + 14, 2), (std::vector<uint8_t>{0x20, 0x9F}));
    // Fixed colour: black, the ramp each byte twice, and the ramp reversed.
    std::vector<uint8_t> black;
    for (int i = 0; i < 8; ++i) black.insert(black.end(), {0xE0, 0x00});
    // The top three bits of a fixed colour byte select all three colour components and the low
    // five give the intensity, so 0xE0 is black.
    EXPECT_EQ(Bytes(0x0200875C, 16), black);
    EXPECT_EQ(Bytes(0x0200890C, 4), (std::vector<uint8_t>{0xFC, 0xFC, 0xF8, 0xF8}));
    EXPECT_EQ(Bytes(0x0200892C, 4), (std::vector<uint8_t>{0xE1, 0xE1, 0xE2, 0xE2}));
    // The reversed ramp ends here, directly before the wave at 0x894C, so this pair of checks
    // would notice a ramp of the wrong length.
    EXPECT_EQ(Bytes(0x02008948, 4), (std::vector<uint8_t>{0xF8, 0xF8, 0xFC, 0xFC}));
    EXPECT_EQ(Bytes(0x0200894C, 4), (std::vector<uint8_t>{0xE7, 0xE7, 0xE7, 0xE7}));
    // The wave's 200 values take 400 bytes, so 0x894C + 0x190 = 0x8ADC is where colour block 0
    // begins; the four bytes straddle that border.
    EXPECT_EQ(Bytes(0x02008ADA, 4), (std::vector<uint8_t>{0xE3, 0xE3, 0x20, 0x01}));  // wave's end, then colour block 0
    // The whole wave, each byte twice.
    const std::string wave =
        "E7E7E7E6E6E6E6E6E5E5E5E5E5E4E4E4"
        "E4E4E3E3E3E3E3E2E2E2E2E2E1E1E1E1"
        "E1E0E0E0E0E0E1E1E1E1E1E2E2E2E2E2"
        "E3E3E3E3E3E4E4E4E4E4E5E5E5E5E5E6"
        "E6E6E6E6E7E7E7E7E7E7E6E6E6E6E5E5"
        "E5E5E4E4E4E4E3E3E3E3E2E2E2E2E1E1"
        "E1E1E0E0E0E0E1E1E1E1E2E2E2E2E3E3"
        "E3E3E4E4E4E4E5E5E5E5E6E6E6E6E7E7"
        "E7E6E6E6E5E5E5E4E4E4E3E3E3E2E2E2"
        "E1E1E1E0E0E0E1E1E1E2E2E2E3E3E3E4"
        "E4E4E5E5E5E6E6E6E6E5E5E4E4E3E3E2"
        "E2E1E1E0E0E1E1E2E2E3E3E4E4E5E5E6"
        "E4E3E2E1E0E1E2E3";
    for (uint32_t i = 0; i < 200; ++i) {
        // Two hex digits make one value: i = 0 reads "E7", expected at both 0x894C and 0x894D.
        const uint8_t v = static_cast<uint8_t>(std::stoul(wave.substr(2 * i, 2), nullptr, 16));
        ASSERT_EQ(EmuMapRead8(0x0200894C + 2 * i), v) << i;
        ASSERT_EQ(EmuMapRead8(0x0200894C + 2 * i + 1), v) << i;
    }
    // Scroll units (horizontal word, vertical word).
    auto unit = [](uint32_t a) { return std::vector<uint32_t>{EmuMapRead16(a), EmuMapRead16(a + 2)}; };
    EXPECT_EQ(unit(0x0200833C), (std::vector<uint32_t>{0, 0xF8}));
    EXPECT_EQ(unit(0x02008538), (std::vector<uint32_t>{0, 0x20}));
    EXPECT_EQ(unit(0x0200853C), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(unit(0x0200855C), (std::vector<uint32_t>{0, 0x28}));
    EXPECT_EQ(unit(0x0200857C), (std::vector<uint32_t>{0, 0xFA}));
    EXPECT_EQ(unit(0x020085FC), (std::vector<uint32_t>{0, 0xFC}));
    // The last unit of the 72-unit run, since 0x85FC + 4 * 72 = 0x871C, where the next run starts.
    EXPECT_EQ(unit(0x02008718), (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(unit(0x0200871C), (std::vector<uint32_t>{0, 0xB0}));
    EXPECT_EQ(unit(0x02008758), (std::vector<uint32_t>{0, 0xB8}));
    // The vertical words of both step runs, unit by unit, as runs of one value.
    auto verticals = [](uint32_t first, uint32_t units) {
        std::vector<uint32_t> v;
        // A unit is four bytes, and the + 2 skips its horizontal word.
        for (uint32_t i = 0; i < units; ++i) v.push_back(EmuMapRead16(first + 4 * i + 2));
        return v;
    };
    auto runs = [](std::initializer_list<std::pair<uint32_t, size_t>> parts) {
        std::vector<uint32_t> v;
        for (auto [value, count] : parts) v.insert(v.end(), count, value);
        return v;
    };
    EXPECT_EQ(verticals(0x020085FC, 72), runs({{0xFC, 20}, {0xFD, 15}, {0xFE, 15}, {0xFF, 15}, {0, 7}}));
    EXPECT_EQ(verticals(0x0200857C, 32), runs({{0xFA, 22}, {0, 10}}));
    // Layer bases: the default block, and a block whose BG2SC keeps the noise.
    EXPECT_EQ(Bytes(0x0200823C, 8), (std::vector<uint8_t>{0x0F, 0x58, 0x60, 0x68, 0x0F, 0x58, 0x60, 0x68}));
    // The third byte of each four-byte unit is BG2SC, here at 0x81BE.
    EXPECT_EQ(Bytes(0x020081BC, 4), (std::vector<uint8_t>{0x00, 0x50, Noise(0x020081BE), 0x54}));
    // The same byte in the eighth unit of the block at 0x81FC, to show that the skipping lasts to
    // the block's end.
    EXPECT_EQ(EmuMapRead8(0x020081FE + 28), Noise(0x020081FE + 28));
    // Windows: off, whole lines and both buffers.
    EXPECT_EQ(Bytes(0x02008FFC, 2), (std::vector<uint8_t>{0xFF, 0x00}));
    EXPECT_EQ(Bytes(0x02008CAC, 2), (std::vector<uint8_t>{0x00, 0xFF}));
    EXPECT_EQ(EmuMapRead16(0x02008E5C + 2 * 207), 0xFF00u);
    // Areas no builder writes keep their noise.
    for (uint32_t a = 0x0200827C; a < 0x0200831C; ++a) ASSERT_EQ(EmuMapRead8(a), Noise(a)) << std::hex << a;
    for (uint32_t a = 0x0200876C; a < 0x0200890C; ++a) ASSERT_EQ(EmuMapRead8(a), Noise(a)) << std::hex << a;
    // The first byte after the 16-byte off block at 0x8FFC.
    EXPECT_EQ(EmuMapRead8(0x0200900C), Noise(0x0200900C));

    // Compared with the state after the first run rather than with the noise, and including the
    // channel registers.
    const std::vector<uint8_t> once = Snapshot();
    MapSetUpFieldHdma();
    EXPECT_EQ(Snapshot(), once);
}

TEST_F(FieldHdmaTest, WindowTablePointsAtTheSelectedBufferAndKeepsWholeLineEntries) {
    // The second pass starts from the pointers the first one left, so it also proves that entries
    // move from one buffer to the other.
    for (uint8_t toggle : {0x03, 0x02}) {
        SCOPED_TRACE(int{toggle});
        EmuMapWrite8(0x02000566, toggle);
        // 0x8CAC is the whole-line block, and an entry that points there must survive. Entry 6
        // then has to continue at buffer + 5 * 16, as if entry 5 had been filled normally.
        EmuMapWrite16(Table(6) + 3 * 5 + 1, 0x8CAC);
        MapPointWindowLineTable();
        const uint32_t buffer = toggle & 1 ? 0x8E5C : 0x8CBC;
        EXPECT_EQ(PointerOf(6, 1), buffer);
        EXPECT_EQ(PointerOf(6, 26), buffer + 0x190);
        EXPECT_EQ(PointerOf(6, 5), 0x8CACu);
        EXPECT_EQ(PointerOf(6, 6), buffer + 0x50);
        EXPECT_EQ(PointerOf(6, 0), 0x8FFCu);
    }
}

}  // namespace

}  // namespace field_hdma_test
