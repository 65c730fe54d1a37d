// Party figure set-up: arrangement codes, the low-ground background, the raised formation
// and start overrides, facing inversions, sheets on both sides, the special status's
// colours and sheets, and the set-up pass with its screen x.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_display/figure_rom_fixture.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "render/char_sheets.h"

namespace party_figures_setup_test {

using figure_rom_fixture::FigureRomTest;
using figure_rom_fixture::PaletteColour;

// Drives the party figure set-up on emulated memory and checks where figures land, which sheets
// and colours they get, and what the renderer is told. The fixture gives the four records graphics
// 1 to 4 and no start override. A test then pokes its inputs, calls BGfxLoadPartyFigures and reads
// the results back from figure fields 32 bytes apart. The last test calls BGfxSetUpPartyFigures
// instead, to see the projection and the visit to the figures on top of the load.
constexpr uint32_t kRecords = 0x02002EAE;
// These are figure 0's addresses. The row, flip and x fields repeat every 32 bytes, but the facing
// bytes are packed, one per figure.
constexpr uint32_t kRow = 0x0200618C, kFlip = 0x02006191, kHomeX = 0x0200619C, kProjected = 0x0200619E,
                   kFacing = 0x02007AE3;

struct Placement {
    std::array<uint16_t, 4> x, row;
    std::array<uint8_t, 4> flip, facing;
    bool operator==(const Placement&) const = default;
};

class PartyFigureSetUp : public FigureRomTest {
protected:
    void SetUp() override {
        FigureRomTest::SetUp();
        GfxResetBattleSheets();
        // Distinct graphics let a test tell whose sheet it is reading. 0xFFFF in the first
        // override word means no override, so figures start from the arrangement tables.
        for (uint32_t n = 0; n < 4; ++n) {
            SetB(kRecords + 32 * n, n + 1);
            SetW(0x02006219 + 4 * n, 0xFFFF);
        }
        // Taken after the reset, because the special status test changes these keys; TearDown puts
        // them back before it resets the sheets again.
        for (int s = 66; s < 70; ++s) savedParams_[s - 66] = GfxGetSheetState(s)->paramKey;
    }
    void TearDown() override {
        for (int s = 66; s < 70; ++s) GfxGetSheetState(s)->paramKey = savedParams_[s - 66];
        GfxResetBattleSheets();
        FigureRomTest::TearDown();
    }
    static Placement Placed() {
        Placement p{};
        for (uint32_t n = 0; n < 4; ++n) {
            p.x[n] = W(kHomeX + 32 * n);
            p.row[n] = W(kRow + 32 * n);
            p.flip[n] = B(kFlip + 32 * n);
            p.facing[n] = B(kFacing + n);
        }
        return p;
    }

private:
    std::array<int32_t, 4> savedParams_{};
};

TEST_F(PartyFigureSetUp, ArrangementCases) {
    struct Case {
        uint8_t code, background, inversions, shiftFlags;
        uint16_t formation;
        Placement want;
    };
    // Bit n of the inversions turns figure n round: 0x05 turns figures 0 and 2, and 0x0C brings
    // code 3's figures 2 and 3 back to facing 0. The shift moves x 12 away from the middle, 0x170
    // to 0x17C and 0x090 to 0x084. Background 0x2C closes code 3's rows up to steps of 14, and the
    // two raised formations change figure 0's row alone.
    const Case cases[] = {
        {0, 0, 0, 0, 0, {{0x170, 0x170, 0x170, 0x170}, {60, 78, 96, 114}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {1, 0, 0, 0, 0, {{0x090, 0x090, 0x090, 0x090}, {60, 78, 96, 114}, {0x40, 0x40, 0x40, 0x40}, {1, 1, 1, 1}}},
        {1, 0, 0, 1, 0, {{0x084, 0x084, 0x084, 0x084}, {60, 78, 96, 114}, {0x40, 0x40, 0x40, 0x40}, {1, 1, 1, 1}}},
        {2, 0, 0, 0, 0, {{0x100, 0x100, 0x100, 0x100}, {60, 78, 96, 114}, {0x40, 0, 0x40, 0}, {1, 0, 1, 0}}},
        {3, 0, 0, 0, 0, {{0x170, 0x170, 0x090, 0x090}, {70, 114, 70, 114}, {0, 0, 0x40, 0x40}, {0, 0, 1, 1}}},
        {3, 0x2C, 0, 0, 0, {{0x170, 0x170, 0x090, 0x090}, {72, 86, 100, 114}, {0, 0, 0x40, 0x40}, {0, 0, 1, 1}}},
        {0, 0, 0x05, 0, 0, {{0x170, 0x170, 0x170, 0x170}, {60, 78, 96, 114}, {0x40, 0, 0x40, 0}, {1, 0, 1, 0}}},
        {3, 0, 0x0C, 1, 0, {{0x17C, 0x17C, 0x084, 0x084}, {70, 114, 70, 114}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {0, 0, 0, 0, 0x023E, {{0x170, 0x170, 0x170, 0x170}, {0x68, 78, 96, 114}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        {0, 0, 0, 0, 0x023F, {{0x170, 0x170, 0x170, 0x170}, {0x68, 78, 96, 114}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
        // A code past the tables is taken as 0.
        {7, 0, 0, 0, 0, {{0x170, 0x170, 0x170, 0x170}, {60, 78, 96, 114}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    // The fixture is not reset between cases, so each pass writes every input again, zeros
    // included.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " bg " << int(c.background) << " inv " << int(c.inversions)
                                        << " shift " << int(c.shiftFlags) << " formation " << c.formation);
        SetB(0x0200201F, c.code);
        SetB(0x0200EC8D, c.background);
        SetB(0x02002F47, c.inversions);
        SetW(0x020011E0, c.formation);
        // The flag goes in as bit 7 and must come out as bit 0: 0x80 before the load reads back as
        // 1 after it.
        for (uint32_t n = 0; n < 4; ++n) SetB(kRecords + 32 * n + 23, c.shiftFlags ? 0x80 : 0);
        BGfxLoadPartyFigures();
        EXPECT_EQ(Placed(), c.want);
        for (uint32_t n = 0; n < 4; ++n) {
            // The last projected x differs from the home x before any shift.
            const uint16_t home = c.code == 7 ? 0x170 : (c.code == 1 ? 0x90 : c.want.x[n]);
            // Shifted cases are skipped because their wanted x already includes the 12 pixels, so
            // the home x before the shift cannot be read from it.
            if (!c.shiftFlags) { EXPECT_EQ(W(kProjected + 32 * n), home + 1) << n; }
            EXPECT_EQ(B(kRecords + 32 * n + 23), c.shiftFlags) << n;
        }
    }
}

// Override words come in pairs, x then row. The x is stored with 0x80 added, so 0x0010 gives
// 0x0090 and 0x0123 gives 0x01A3, while the row is stored as it is. Figure 0's 0x0050 therefore
// replaces the raised row 0x68, and figure 1, still at 0xFFFF, keeps the table's x.
TEST_F(PartyFigureSetUp, AStartOverrideWinsOverTheRaisedFormation) {
    SetW(0x020011E0, 0x023E);
    SetW(0x02006219, 0x0010);
    SetW(0x0200621B, 0x0050);
    SetW(0x02006219 + 8, 0x0123);
    SetW(0x0200621B + 8, 0x0033);
    BGfxLoadPartyFigures();
    EXPECT_EQ(W(kHomeX), 0x0090);
    EXPECT_EQ(W(kRow), 0x0050);
    EXPECT_EQ(W(kProjected), 0x0171) << "the last projected x keeps the home x + 1";
    EXPECT_EQ(W(kHomeX + 64), 0x01A3);
    EXPECT_EQ(W(kRow + 64), 0x0033);
    EXPECT_EQ(W(kHomeX + 32), 0x0170);
}

TEST_F(PartyFigureSetUp, SheetsAndSpriteFields) {
    // The filler spans all four 0x2000-byte sheets, so the empty member's sheet can be shown to
    // stay unwritten.
    Fill(0x02010000, 0x8000, 0xEE);
    SetB(kRecords + 64, 0xFF);
    SetB(kRecords + 96, 14);
    // Graphic 14, character byte 1 and flag 0x08 together select palette 0 and the renderer's
    // graphic 23, while the emulated sheet is still built from graphic 14.
    SetB(kRecords + 96 + 24, 1);
    SetB(0x02001EA0, 0x08);
    SetW(0x020061A6 + 32, 0x1234);
    BGfxLoadPartyFigures();
    // Emulated sheets of the members' graphics; the empty slot gets none.
    const uint8_t want[4] = {1, 2, 0xEE, 14};
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(B(0x02010000 + 0x2000 * n + 2), want[n]) << n;
    EXPECT_EQ(Bytes(0x02007B3F, 4), (std::vector<uint8_t>{1, 2, 0xFF, 14}));
    // The renderer shows graphic 23 for that member; the colours are palette 0's.
    EXPECT_EQ(GfxGetPartySheet(3)->battleGraphic, 23);
    EXPECT_EQ(GfxGetPartySheet(0)->battleGraphic, 1);
    EXPECT_EQ(W(0x02008181 + 96), PaletteColour(0, 0));
    for (uint32_t n = 0; n < 4; ++n) {
        const uint32_t at = 32 * n;
        EXPECT_EQ(B(0x0200618F + at), 8 + 2 * n);
        EXPECT_EQ(B(0x02006190 + at), 0x30);
        EXPECT_EQ(B(0x02006192 + at), 6);
        EXPECT_EQ(B(0x02006195 + at), 2 * n);
        EXPECT_EQ(W(0x020061A6 + at), 0);
    }
    EXPECT_EQ(B(0x0200001E), 0xD0);
    // Twice the palette field of the free slot: member 2 is empty, so 2 x (4 + 2) = 12.
    EXPECT_EQ(B(0x020064A7), 12);
    // Pixel mask tables: group c = 9.
    EXPECT_EQ(Bytes(0x0200A154 + 36, 4), std::vector<uint8_t>(4, 2));
    EXPECT_EQ(Bytes(0x0200A354 + 36, 4), std::vector<uint8_t>(4, 0x08));
    EXPECT_EQ(Bytes(0x0200A554 + 36, 4), std::vector<uint8_t>(4, 0x0C));
    // The tables lie 0x200 bytes apart with four bytes to a group, which leaves room for 128
    // groups; byte 508 starts group 127, the last.
    EXPECT_EQ(Bytes(0x0200A754 + 508, 4), std::vector<uint8_t>(4, 0x40));
}

TEST_F(PartyFigureSetUp, SpecialStatusColoursGoToTheFreeSlot) {
    const uint16_t special[12] = {0x00BF, 0x0C63, 0x196C, 0x2E10, 0x42F7, 0x110E,
                                  0x2EBC, 0x4B9F, 0x41AD, 0x6739, 0x7FFF, 0x2192};
    // With no empty slot the special colours take slot 0, over member 0's own, and all four sheets
    // are pointed at palette field 4.
    SetB(0x0200648D, 1);
    BGfxLoadPartyFigures();
    EXPECT_EQ(B(0x020064A7), 8);
    for (uint32_t c = 0; c < 12; ++c) {
        EXPECT_EQ(W(0x02008181 + 2 * c), special[c]) << c;
        EXPECT_EQ(W(0x02007F54 + 2 * c), special[c]) << c;
    }
    for (int s = 66; s < 70; ++s) EXPECT_EQ(GfxGetSheetState(s)->paramKey, 4) << s;

    // Member 2's slot empty: row 14 and its base colours, palette field 6 for the others.
    SetB(kRecords + 64, 0xFF);
    // A value the set-up would not store, so the empty member's sheet can be seen to be skipped.
    GfxGetSheetState(68)->paramKey = -1;
    // Cleared so that colours left by the first load cannot pass for new ones; row 12 must still
    // be 0 afterwards.
    Fill(0x02007F54, 128, 0);
    BGfxLoadPartyFigures();
    EXPECT_EQ(B(0x020064A7), 12);
    EXPECT_EQ(W(0x02007F94), 0x00BF);
    // Byte 22 is colour 11, the last of the twelve copied.
    EXPECT_EQ(W(0x020081C1 + 22), 0x2192);
    EXPECT_EQ(W(0x02007F54), 0);
    EXPECT_EQ(GfxGetSheetState(66)->paramKey, 6);
    EXPECT_EQ(GfxGetSheetState(68)->paramKey, -1);
    EXPECT_EQ(GfxGetSheetState(69)->paramKey, 6);
}

TEST_F(PartyFigureSetUp, TheSetUpPassProjectsAndVisitsEveryFigure) {
    // A bit set beforehand shows that the pass adds 0x04 and keeps the rest: 0x10 becomes 0x14.
    SetB(0x0200000E, 0x10);
    BGfxSetUpPartyFigures();
    // x 0x0170 on row 60: 120 + 112 x 164 / 256.
    EXPECT_EQ(W(0x0200618A), 191);
    // The load alone leaves 0x0171 here; projecting the figure replaces it with the home x.
    EXPECT_EQ(W(kProjected), 0x0170);
    EXPECT_EQ(B(0x02000098), 3);
    EXPECT_EQ(B(0x0200000E), 0x14);
    // Every member's base colours went into its palette row.
    for (uint32_t n = 0; n < 4; ++n) EXPECT_EQ(W(0x02007F54 + 32 * n), W(0x02008181 + 32 * n)) << n;
    EXPECT_EQ(B(0x02007B4B), 4);
}

}  // namespace party_figures_setup_test
