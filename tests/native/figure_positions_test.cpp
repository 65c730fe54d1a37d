// Figure positions and draw order: derived anchors with 16-bit wrap, the party member that
// stands in as monster 5, the bucket sort by depth key, the party status copies and the
// small monster figure set-ups.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/battle_figures.h"
#include "support/memory_snapshot.h"

namespace figure_positions_test {

namespace {

// The tests write the game's own tables in emulated memory, call one routine and read the tables
// back. The arena is copied once in SetUp and put back whole in TearDown, so a test may write
// anywhere in it.
class FigurePositionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.assign(g_emuArena, g_emuArena + kEmuMemorySize);
        Clear();
    }
    // The state every case starts from; a table of cases calls it again between cases (a
    // second SetUp would save a case's own writes as what the next test finds).
    static void Clear() {
        EmuResetCpuState();
        // With the tables zeroed, an offset or adjustment that a test does not set adds nothing to
        // the sums it checks.
        for (uint32_t a = 0x02007900; a < 0x02008200; ++a) EmuMapWrite8(a, 0);
        for (uint32_t a = 0x02006000; a < 0x02006300; ++a) EmuMapWrite8(a, 0);
        for (uint32_t a = 0x02002E00; a < 0x02002F80; ++a) EmuMapWrite8(a, 0);
        for (uint32_t a = 0x02002000; a < 0x02002020; ++a) EmuMapWrite8(a, 0);
        EmuMapWrite8(0x0200E9C4, 0);
    }
    void TearDown() override { std::memcpy(g_emuArena, saved_.data(), saved_.size()); }
    static uint8_t B(uint32_t a) { return EmuMapRead8(a); }
    // Read byte by byte, since many of these words lie at odd addresses.
    static uint16_t W(uint32_t a) { return static_cast<uint16_t>(B(a) | B(a + 1) << 8); }
    static void PutB(uint32_t a, uint8_t v) { EmuMapWrite8(a, v); }
    static void PutW(uint32_t a, uint16_t v) {
        EmuMapWrite8(a, v & 0xFF);
        EmuMapWrite8(a + 1, v >> 8);
    }
    // The depth keys of all ten figures form one run of words: party slots at 0x02008017 and
    // monsters from 0x0200801F, which is figure 4.
    static void Keys(const std::vector<uint16_t>& keys) {
        for (size_t f = 0; f < keys.size(); ++f) PutW(0x02008017 + 2 * static_cast<uint32_t>(f), keys[f]);
    }
    // The draw order is ten records of four bytes, each the depth key and then the figure index,
    // first drawn first.
    static std::vector<std::pair<uint16_t, uint16_t>> Order() {
        std::vector<std::pair<uint16_t, uint16_t>> out;
        for (uint32_t r = 0; r < 10; ++r) out.emplace_back(W(0x020079F2 + 4 * r), W(0x020079F4 + 4 * r));
        return out;
    }

    MemorySnapshot saved_;
};

TEST_F(FigurePositionsTest, MonsterAndPartyAnchorsWrapAtSixteenBits) {
    PutW(0x02008097, 0xFFF8);  // monster 0 x
    PutW(0x020080A3, 40);      // monster 0 y
    // Width and height of monster 0 in cells of 8 pixels, the two bytes side by side; the next
    // monster's pair follows two bytes on.
    PutB(0x02008103, 4);
    PutB(0x02008104, 6);
    PutW(0x0200802B, 0xFFFE);  // depth adjustment -2
    PutW(0x0200804F, 0x0010);
    // Party slot 2: screen x 180, ground y 60, offsets 3, -4 and second x 5.
    const uint32_t r = 0x0200618A + 64;
    PutW(r, 180);
    PutW(r + 2, 60);
    PutW(r + 14, 3);
    PutW(r + 16, 0xFFFC);
    PutW(r + 29, 5);
    PutW(0x02008073 + 4, 0x0004);
    NBtlUpdateFigureAnchors();

    // The middle of the figure: 0xFFF8 + 4 * 4 passes 0xFFFF and leaves 8. The y beside it is 40 +
    // 6 * 4 = 64.
    EXPECT_EQ(W(0x02007FE3), 0x0008);
    EXPECT_EQ(W(0x02007FEF), 64);
    // One cell above the lower edge: 40 + 6 * 8 - 8. The depth key below adds the adjustment of -2
    // to it.
    EXPECT_EQ(W(0x02007FFB), 80);
    EXPECT_EQ(W(0x0200801F), 78);
    EXPECT_EQ(W(0x02008037), 0x0000);  // 0xFFF8 + 0x10 - 8
    EXPECT_EQ(W(0x02008043), 64);
    // bx is 180 + 3 + 5 and fy is 60 - 4 + 8; the party anchors below are all built on these two.
    const uint32_t bx = 188, fy = 64;
    EXPECT_EQ(W(0x02008007 + 4), bx + 8);
    EXPECT_EQ(W(0x0200800F + 4), fy);
    EXPECT_EQ(W(0x02008017 + 4), fy + 8);
    EXPECT_EQ(W(0x0200805B + 4), bx + 4 - 16);
    EXPECT_EQ(W(0x02008067 + 4), fy);
}

TEST_F(FigurePositionsTest, LowestPartySlotOnTheMonstersSideStandsInAsMonsterFive) {
    struct Case {
        uint8_t arrangement;
        int pointerShift;
        uint16_t pointerAdjust;
    };
    for (const Case c : {Case{1, -32, 0x00}, Case{0, 32, 0x01}, Case{3, 32, 0x02}}) {
        SCOPED_TRACE(c.arrangement);
        Clear();
        // Every slot stands at a different point, so the results tell which slot was taken.
        for (uint32_t p = 0; p < 4; ++p) {
            PutW(0x0200618A + 32 * p, static_cast<uint16_t>(100 + 10 * p));
            PutW(0x0200618C + 32 * p, static_cast<uint16_t>(50 + 10 * p));
        }
        // Bits 1 and 3 are set in all three party masks, so slots 1 and 3 qualify and slot 1, the
        // lower one, stands in.
        PutB(0x0200617F, 0x0A);
        PutB(0x0200201D, 0x0F);
        PutB(0x02002F47, 0x0A);
        PutB(0x0200201F, c.arrangement);
        PutB(0x02002F46, 0x0F);
        PutB(0x0200617E, 0x07);
        PutB(0x0200201E, 0x1D);
        PutB(0x02007B4C, 0x01);
        PutW(0x020080A3 + 10, 0x0033);  // monster 5 own y
        PutB(0x02008104 + 10, 2);
        NBtlUpdateFigureAnchors();
        // Slot 1: bx 110, fy 68.
        EXPECT_EQ(W(0x02008037 + 10), 110 - 16 + c.pointerShift);
        EXPECT_EQ(W(0x02008043 + 10), 68);
        EXPECT_EQ(W(0x02007FE3 + 10), 118);
        EXPECT_EQ(W(0x02007FEF + 10), 68);
        EXPECT_EQ(W(0x02007FFB + 10), 76);
        EXPECT_EQ(W(0x02008097 + 10), 106);
        EXPECT_EQ(W(0x020080A3 + 10), 60);
        EXPECT_EQ(B(0x02008103 + 10), 50);
        EXPECT_EQ(B(0x02008104 + 10), 0);
        EXPECT_EQ(W(0x0200804F + 10), c.pointerAdjust);
        // Its depth key stays the one worked out from monster 5's own position.
        EXPECT_EQ(W(0x0200801F + 10), 0x33 + 16 - 8);
        // Bit 5 is added to the byte, and the 0x01 set before stays.
        EXPECT_EQ(B(0x02007B4C), 0x21);
        // All bits except those of the qualifying slots 1 and 3: 0xFF less 0x0A.
        EXPECT_EQ(B(0x02006166), 0xF5);
        EXPECT_EQ(B(0x02006168), 0x20);
        EXPECT_EQ(B(0x02000092), 0x20 | 0x05);
    }
}

TEST_F(FigurePositionsTest, WithoutAStandInTheCandidatesAreTheMonsterMasks) {
    PutB(0x0200617F, 0x0F);
    PutB(0x0200201D, 0x0F);
    PutB(0x02002F47, 0x00);
    PutB(0x02002F46, 0x3C);
    PutB(0x0200617E, 0x1E);
    PutB(0x0200201E, 0x37);
    PutB(0x02006168, 0x20);
    PutW(0x02008097 + 10, 0x0040);
    NBtlUpdateFigureAnchors();
    EXPECT_EQ(B(0x02006168), 0);
    EXPECT_EQ(B(0x02000092), 0x3C & 0x1E & 0x37);
    EXPECT_EQ(B(0x02006166), 0xFF);
    EXPECT_EQ(W(0x02008097 + 10), 0x0040);
}

TEST_F(FigurePositionsTest, SortDrawsDeeperKeysFirstAndKeepsFigureOrderOnTies) {
    // Figure 2's 0x0123 falls among the 0x2x keys, because bit 8 does not count for the bucket,
    // yet it comes first there because the whole word is compared inside a bucket.
    Keys({0x0050, 0x0023, 0x0123, 0x0050, 0x0010, 0x00F0, 0x0000, 0x0090, 0x0050, 0x0024});
    PutB(0x02007ADF, 2);
    NBtlSortFigureOrder();
    const std::vector<std::pair<uint16_t, uint16_t>> want = {
        {0x00F0, 5}, {0x0090, 7}, {0x0050, 0}, {0x0050, 3}, {0x0050, 8},
        {0x0123, 2}, {0x0024, 9}, {0x0023, 1}, {0x0010, 4}, {0x0000, 6}};
    EXPECT_EQ(Order(), want);
    // The count of waiting orders goes up by one with each sort.
    EXPECT_EQ(B(0x02007ADF), 3);
    for (uint32_t m = 0; m < 6; ++m) EXPECT_EQ(B(0x020080BC + 2 * m), 0xFF);
}

TEST_F(FigurePositionsTest, ResetSortsOnlyWhenNoOrderWaitsAndSnapshotsAttributes) {
    // Figure 9 has the deepest key, 10, so a sort puts the pair (10, 9) in front.
    Keys({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Filled with a mark first, so that the zeroes checked below must come from the reset.
    for (uint32_t a = 0x02006056; a < 0x02006078 + 2; ++a) PutB(a, 0x5A);
    PutB(0x0200EBCF, 7);
    for (uint32_t p = 0; p < 4; ++p) PutB(0x0200618F + 32 * p, static_cast<uint8_t>(0x10 + p));
    for (uint32_t k = 0; k < 10; ++k) PutB(0x020080AF + 2 * k, static_cast<uint8_t>(0x40 + k));
    NBtlResetAnimationFigures();
    EXPECT_EQ(B(0x02007ADF), 1);
    EXPECT_EQ(Order().front(), std::make_pair(uint16_t{10}, uint16_t{9}));
    for (uint32_t a = 0x02006056; a < 0x02006078 + 2; ++a) EXPECT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x0200EBCF), 0);
    for (uint32_t p = 0; p < 4; ++p) EXPECT_EQ(B(0x02006141 + p), 0x10 + p);
    for (uint32_t k = 0; k < 10; ++k) EXPECT_EQ(B(0x02006145 + k), 0x40 + k);

    // These keys would bring figure 0 to the front; the front staying (10, 9) shows that no second
    // sort ran while one order waits.
    Keys({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    NBtlResetAnimationFigures();
    EXPECT_EQ(B(0x02007ADF), 1);
    EXPECT_EQ(Order().front(), std::make_pair(uint16_t{10}, uint16_t{9}));
}

TEST_F(FigurePositionsTest, PartyStatusCopiesFollowTheMasksAndTheShownBit) {
    // Six tables of four words with a different value in each place: table 2, slot 1 holds 0x2200
    // + 0xFF + 1 = 0x2300.
    for (uint32_t t = 0; t < 6; ++t)
        for (uint32_t p = 0; p < 4; ++p) PutW(0x02002E78 + 8 * t + 2 * p, static_cast<uint16_t>(0x1100 * t + 0xFF + p));
    // Bit 0x2000 is what hides a slot: slot 0's word 0x55FF has bit 0 set as well and still counts
    // as shown.
    PutW(0x02002EA0 + 2, 0x2001);  // slot 1 hidden
    PutB(0x02006180, 0xF0);
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked);
        PutB(0x02006260, 0);
        PutB(0x0200E9C4, masked ? 1 : 0);
        NBtlCopyPartyStatus();
        for (uint32_t p = 0; p < 4; ++p) {
            const uint32_t rec = 0x02002EAE + 32 * p;
            for (uint32_t t = 0; t < 4; ++t) EXPECT_EQ(W(rec + 7 + 2 * t), W(0x02002E78 + 8 * t + 2 * p));
            // With the flag set, only the bits 0x38 of the fifth table get through, and the copy
            // of the sixth is zero.
            EXPECT_EQ(W(rec + 15), W(0x02002E98 + 2 * p) & (masked ? 0x38 : 0xFFFF));
            EXPECT_EQ(W(rec + 17), masked ? 0 : W(0x02002EA0 + 2 * p));
        }
        // The earlier 0xF0 is replaced, not merged, and the shown bits 0, 2 and 3 come out the
        // same when the copied words are blanked.
        EXPECT_EQ(B(0x02006180), 0x0D);
    }
}

TEST_F(FigurePositionsTest, MonsterSetUpsRaiseFiguresAndSetAttributeAndFlipBytes) {
    // 4 - 8 wraps to 0xFFFC, a figure partly above the screen.
    PutW(0x020080A3, 4);
    PutW(0x020080A3 + 2, 0x0123);
    // 0x25 has bits 0, 2 and 5 set, so monsters 0, 2 and 5 get a flip byte of 1 and the others 0.
    PutB(0x02002F54, 0x25);
    NBtlRaiseMonsterFigures();
    NBtlSetMonsterAttributes();
    EXPECT_EQ(W(0x020080A3), 0xFFFC);
    EXPECT_EQ(W(0x020080A3 + 2), 0x011B);
    for (uint32_t m = 0; m < 6; ++m) {
        EXPECT_EQ(B(0x020080B0 + 2 * m), 0x21);
        EXPECT_EQ(B(0x02006151 + 2 * m), (0x25 >> m) & 1);
    }
}

}  // namespace

}  // namespace figure_positions_test
