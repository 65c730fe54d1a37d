// The field's per-line effects on the machine's real line tables: the switch, the waves
// by frame counter, mosaic and its extra frame, the message band and the window copies.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "common/pending_call.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "support/memory_snapshot.h"

namespace line_effects_test {

namespace {

// Runs the per-line effect routines on emulated memory and checks the words they leave in the
// scroll, window and display-control tables. SetUp keeps copies of the arena, the table state and
// the display shadow, then clears memory, fills the tables with seeded noise and resets the mosaic
// and band globals; TearDown puts the copies back. A test writes its inputs to fixed addresses,
// chooses effects through scrollPresent, makes the call and reads the currently selected buffers
// through Bg, Win and Dispcnt. Tests with a table of cases call SetUp and TearDown by hand around
// each case, nested inside the framework's own pair.
class LineEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuArenaFreeOffset);
        lines_ = EmuLineTables;
        std::memcpy(shadow_, EmuDisplayShadow::Host(), kEmuDisplayShadowSize);
        std::memset(g_emuArena, 0, kEmuMemorySize);
        // Needs the cleared memory and must come before the noise, so that the noise is what the
        // tables hold when an effect starts.
        EmuInitLineTables();
        // The fixed seed makes each run see the same bytes. Noise, unlike zeros, shows both a word
        // that was not written and one that was written by mistake.
        std::mt19937 noise(7);
        for (uint32_t a = kEmuScrollTableA; a < kEmuScrollTableA + 2 * 0x1900; ++a) EmuMapWrite8(a, noise());
        for (uint32_t a = kEmuWindowTableA; a < kEmuDispcntTableB + 320; ++a) EmuMapWrite8(a, noise());
        // Gives the eight scroll words distinct values, 0x100, 0x111 up to 0x177, so a swapped
        // pair is noticed.
        for (uint32_t k = 0; k < 8; ++k) EmuDisplayShadow::Write16(kShadowScroll + 2 * k, 0x100 + 0x11 * k);
        MosaicLatch = 0;
        MessageBandMode = 0;
        MessageBandOff = 0;
        PendingReset();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        EmuLineTables = lines_;
        std::memcpy(EmuDisplayShadow::Host(), shadow_, kEmuDisplayShadowSize);
        MosaicLatch = 0;
        MessageBandMode = 0;
        MessageBandOff = 0;
    }
    // A record is 24 bytes per line and the offset counts bytes within it, so scroll word k is
    // read at 8 + 2 * k.
    static uint32_t Bg(uint32_t line, uint32_t offset) { return EmuMapRead16(EmuLineTables.scrollBuffer + 24 * line + offset); }
    static uint32_t Win(uint32_t line, uint32_t offset) { return EmuMapRead16(EmuLineTables.windowBuffer + 24 * line + offset); }
    static uint32_t Dispcnt(uint32_t line) { return EmuMapRead16(EmuLineTables.dispcntBuffer + 2 * line); }
    // The copy holds the two scroll buffers first, 2 * 0x1900 bytes, and the window and
    // display-control tables after them. The band test indexes into it by that layout.
    static std::vector<uint8_t> Tables() {
        std::vector<uint8_t> v;
        for (uint32_t a = kEmuScrollTableA; a < kEmuScrollTableA + 2 * 0x1900; ++a) v.push_back(EmuMapRead8(a));
        for (uint32_t a = kEmuWindowTableA; a < kEmuDispcntTableB + 320; ++a) v.push_back(EmuMapRead8(a));
        return v;
    }
    // A message window showing at the bottom, full conditions for the band.
    static void BandOn(uint8_t mode, uint8_t position, uint8_t inidisp, uint16_t message = 100) {
        // Bit 0 of this byte has to be set for the band to draw. MessageBandOff is not touched
        // here, so a caller that wants it set does so afterwards.
        EmuMapWrite8(0x02000568, 0x01);
        EmuMapWrite8(0x02000564, 0);
        EmuMapWrite8(0x020000BC, position);
        EmuMapWrite16(0x020000D0, message);
        EmuMapWrite8(0x03007100, inidisp);
        MessageBandMode = mode;
    }
    MemorySnapshot saved_;
    EmuLineTablesState lines_{};
    uint8_t shadow_[kEmuDisplayShadowSize]{};
};

// The mosaic request, its size and a message window are set up, so scrollPresent being 0 is what
// stops the mosaic. The latch must stay 0 too, or a later frame would still write sizes.
TEST_F(LineEffectsTest, SwitchZeroChangesNothing) {
    EmuLineTables.scrollPresent = 0;
    EmuMapWrite8(0x020011F0, 1);
    EmuMapWrite8(0x03007106, 0x37);
    BandOn(0, 0, 8);
    const std::vector<uint8_t> before = Tables();
    NFldApplyLineEffects();
    EXPECT_EQ(Tables(), before);
    EXPECT_EQ(MosaicLatch, 0);
}

TEST_F(LineEffectsTest, ScrollsComeBackFromTheShadowAndEachWaveFollowsTheFrameCounter) {
    // One full period of each wave, as offsets in pixels: 8 steps reaching 1, and 16 steps
    // reaching 2.
    const int w8[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int w16[16] = {0, 1, 1, 2, 2, 2, 1, 1, 0, -1, -1, -2, -2, -2, -1, -1};
    EmuMapWrite16(0x02000060, 0x0105);
    // Close to the top of 16 bits, so adding 32 carries out and the sum has to be cut: 0xFFFE + 32
    // gives 0x001E before the wave.
    EmuMapWrite16(0x02000068, 0xFFFE);
    EmuMapWrite16(0x02000070, 0x0033);
    EmuMapWrite16(0x02000750, 0x0004);
    // The tables are not reset between passes. A word waved in one pass must return to its shadow
    // value in the next when its bit is clear, as with word 7 when 0x08 follows 0x04.
    for (uint32_t bits : {0x01u, 0x04u, 0x08u, 0x10u, 0x1Du}) {
        for (uint32_t frame : {0u, 13u, 255u}) {
            SCOPED_TRACE(testing::Message() << "bits " << bits << " frame " << frame);
            EmuLineTables.scrollPresent = static_cast<uint8_t>(bits);
            EmuMapWrite8(0x02000046, static_cast<uint8_t>(frame));
            NFldApplyLineEffects();
            for (uint32_t i = 0; i < 160; ++i) {
                uint32_t expect[8];
                for (uint32_t k = 0; k < 8; ++k) expect[k] = 0x100 + 0x11 * k;
                if (bits & 0x10) expect[3] = (0x0105 + 32 + w16[((frame >> 1) + 8 + 0x0105 + i) & 15]) & 0xFFFF;
                if (bits & 0x08) expect[5] = (0xFFFE + 32 + w16[((frame >> 1) + 8 + 0xFFFE + i) & 15]) & 0xFFFF;
                // This wave is slower, one step per eight frames. The 4 stored at 0x02000750 adds
                // to the scroll but not to the phase.
                if (bits & 0x04) expect[7] = (0x33 + 4 + 32 + w8[((frame >> 3) + 0x33 + i) & 7]) & 0xFFFF;
                for (uint32_t k = 0; k < 8; ++k) ASSERT_EQ(Bg(i, 8 + 2 * k), expect[k]) << "line " << i << " word " << k;
            }
        }
    }
}

TEST_F(LineEffectsTest, MosaicSizesAndTheFrameAfterTheRequest) {
    EmuLineTables.scrollPresent = 1;
    // The high nibble is the size and is used for both halves of the word: 0x30 gives 0x33, and
    // 0x57 below gives 0x55 with its 7 ignored.
    EmuMapWrite8(0x03007106, 0x30);
    EmuMapWrite8(0x020011F0, 2);
    NFldApplyLineEffects();
    for (uint32_t i = 0; i < 160; ++i) ASSERT_EQ(Win(i, 12), 0x33u) << i;
    EXPECT_EQ(MosaicLatch, 2);
    // The request ends: one more frame writes the sizes, then they are left alone.
    EmuMapWrite8(0x020011F0, 0);
    EmuMapWrite8(0x03007106, 0x57);
    NFldApplyLineEffects();
    EXPECT_EQ(Win(0, 12), 0x55u);
    EXPECT_EQ(MosaicLatch, 0);
    // With request and latch both 0 the new size must not arrive, so the word keeps 0x55 instead
    // of becoming 0xFF.
    EmuMapWrite8(0x03007106, 0xF1);
    NFldApplyLineEffects();
    EXPECT_EQ(Win(159, 12), 0x55u);
}

// Expected placement for one band: first line, number of lines, and the vertical words at scroll
// offsets 22 (bg3v) and 10 (bg0v).
struct BandCase {
    const char* what;
    uint8_t mode, position, inidisp;
    uint16_t message;
    uint32_t top, height, bg3v, bg0v;
};

TEST_F(LineEffectsTest, MessageBandPlacementBrightnessAndRegisters) {
    const BandCase cases[] = {
        {"below 4, bottom", 2, 0, 9, 100, 112, 47, (0x10000u - 112 - 1) & 0xFFFF, 0xFFFBu - 112},
        {"below 4, top", 3, 1, 9, 100, 0, 47, 0, 0xFFFB},
        {"from 4, bottom", 4, 0, 9, 100, 95, 65, 0, 0xFFF8u - 95},
        {"from 4, top", 5, 1, 9, 100, 0, 63, 96, 0xFFF8},
        {"message 2247 keeps the bottom", 4, 1, 9, 2247, 95, 64, 1, 0xFFF8u - 95},
        {"INIDISP 0", 4, 0, 0, 100, 95, 65, 0, 0xFFF8u - 95},
    };
    for (const BandCase& c : cases) {
        // Starts each case from fresh noise, since the band of the case before would otherwise
        // still be in the tables.
        SetUp();
        SCOPED_TRACE(c.what);
        EmuLineTables.scrollPresent = 1;
        BandOn(c.mode, c.position, c.inidisp, c.message);
        const std::vector<uint8_t> before = Tables();
        NFldApplyLineEffects();
        // Brightness 0 to 15 scaled to 256ths with the fraction dropped: 9 gives 2304 / 15 = 153,
        // and 0 gives a blend of 0 throughout.
        const int32_t s = c.inidisp * 256 / 15;
        const uint32_t half = (c.height + 1) / 2;
        for (uint32_t j = 0; j < c.height; ++j) {
            const uint32_t line = c.top + j, d = j < half ? half - j : j - half;
            ASSERT_EQ(Win(line, 0), 0u) << line;
            ASSERT_EQ(Win(line, 8), 0x001Fu);
            ASSERT_EQ(Win(line, 10), 0x073Fu);
            ASSERT_EQ(Win(line, 16), j < half ? 0x88u : 0xC8u) << line;
            ASSERT_EQ(Win(line, 20), static_cast<uint32_t>(static_cast<int32_t>(d / 6) * s >> 8)) << line;
            ASSERT_EQ(Bg(line, 0), 0x1504u);
            ASSERT_EQ(Bg(line, 6), 0x1400u);
            ASSERT_EQ(Bg(line, 8), 0xFFF8u);
            ASSERT_EQ(Bg(line, 20), 8u);
            ASSERT_EQ(Bg(line, 10), c.bg0v);
            ASSERT_EQ(Bg(line, 22), c.bg3v) << line;
            ASSERT_EQ(Dispcnt(line), 0x1900u);
        }
        // Lines outside the band keep their records (scrolls aside).
        const uint32_t outside = c.top == 0 ? c.height : c.top - 1;
        EXPECT_NE(Dispcnt(outside), 0x1900u);
        EXPECT_EQ(EmuMapRead16(EmuLineTables.windowBuffer + 24 * outside + 16),
                  static_cast<uint32_t>(before[2 * 0x1900 + 24 * outside + 16] | before[2 * 0x1900 + 24 * outside + 17] << 8));
        TearDown();
    }
}

TEST_F(LineEffectsTest, TheBandKeepsToItsConditionsAndTheBrightnessBits) {
    struct Gate {
        const char* what;
        uint8_t state, suppress, off, inidisp;
        bool drawn;
    } const gates[] = {{"shows", 0x81, 0, 0, 8, true},       {"no window", 0x80, 0, 0, 8, false},
                       {"suppressed", 0x01, 1, 0, 8, false}, {"map name", 0x01, 0, 1, 8, false},
                       {"full brightness", 0x01, 0, 0, 15, false}};
    for (const Gate& g : gates) {
        SetUp();
        SCOPED_TRACE(g.what);
        EmuLineTables.scrollPresent = 1;
        BandOn(4, 0, g.inidisp);
        EmuMapWrite8(0x02000568, g.state);
        EmuMapWrite8(0x02000564, g.suppress);
        MessageBandOff = g.off;
        NFldApplyLineEffects();
        EXPECT_EQ(Dispcnt(100) == 0x1900, g.drawn);
        TearDown();
    }
    // Forced blank with level 15: the level alone sets the blend, which stays within 16.
    EmuLineTables.scrollPresent = 1;
    // The case loop's last TearDown has brought back the state of the framework's SetUp, so only
    // the band inputs are needed here. Scaling the whole byte 0x8F would give 2440 and a blend of
    // 47 at d = 32.
    BandOn(4, 0, 0x8F);
    NFldApplyLineEffects();
    for (uint32_t line = 95; line < 160; ++line) ASSERT_LE(Win(line, 20), 16u) << line;
    EXPECT_EQ(Win(96, 20), 5u);  // d = 32: 5 x 256 >> 8
}

TEST_F(LineEffectsTest, WindowCopiesTakeTheSelectedBuffersVisibleLines) {
    // The top digit names the buffer and the rest is the index, so a copied word tells where it
    // came from. The second buffer starts right behind the first's 208 entries.
    for (uint32_t i = 0; i < 208; ++i) {
        EmuMapWrite16(0x02008CBC + 2 * i, 0xA000 + i);
        EmuMapWrite16(0x02008E5C + 2 * i, 0xB000 + i);
    }
    struct Variant {
        void (*fn)();
        uint32_t in, out;
    } const variants[] = {{NFldWindowHideLayer3Inside, 0x17, 0x1F},
                          {NFldWindowEffectsEverywhere, 0x37, 0x3F},
                          {NFldWindowHideLayer3Outside, 0x3F, 0x17}};
    // The three routines copy the same lines and differ in the two words at offsets 8 and 10. They
    // run in turn on one table, so each must overwrite what the last one left there.
    for (uint8_t toggle : {0, 1}) {
        EmuMapWrite8(0x02000566, toggle);
        for (const Variant& v : variants) {
            v.fn();
            for (uint32_t i = 0; i < 160; ++i) {
                ASSERT_EQ(Win(i, 0), (toggle ? 0xB000u : 0xA000u) + 32 + i);
                ASSERT_EQ(Win(i, 4), 0x00FFu);
                ASSERT_EQ(Win(i, 8), v.in);
                ASSERT_EQ(Win(i, 10), v.out);
            }
        }
    }
}

TEST_F(LineEffectsTest, MosaicLayersOnlyAddTheirBits) {
    for (uint32_t i = 0; i < 160; ++i)
        for (uint32_t k = 0; k < 4; ++k) EmuMapWrite16(EmuLineTables.scrollBuffer + 24 * i + 2 * k, 0x1F00 | k);
    EmuMapWrite16(EmuLineTables.scrollBuffer + 24 * 5 + 4, 0x1F42);  // already on stays on
    // Two layers account for three words: those at offsets 0, 2 and 6 gain 0x40, while the one at
    // offset 4 keeps its value.
    EmuMapWrite8(0x03007106, 0xF5);                                   // layers 1 and 3
    NFldApplyMosaicLayers();
    EXPECT_EQ(Bg(0, 0), 0x1F40u);
    EXPECT_EQ(Bg(0, 2), 0x1F41u);
    EXPECT_EQ(Bg(0, 4), 0x1F02u);
    EXPECT_EQ(Bg(5, 4), 0x1F42u);
    EXPECT_EQ(Bg(159, 6), 0x1F43u);
}

}  // namespace

}  // namespace line_effects_test
