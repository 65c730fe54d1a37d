// Party figure sheets: the sheet built from a graphic's tiles, its colours and the staged
// pose marked stale; the saved and reloaded sheets; the pose staged plainly or with a row
// wipe from the previous look, and the overlay strip.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle_display/figure_rom_fixture.h"
#include "game/battle_display/party_battle_figures.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "render/char_sheets.h"

namespace party_figures_sheets_test {

using figure_rom_fixture::FigureRomTest;
using figure_rom_fixture::PaletteColour;

// Checks how a figure's graphic becomes a sheet in emulated memory and how one pose of that sheet
// reaches the staging area. The first fixture passes graphic, member and sheet offset through
// registers and memory, then compares tiles, colours and the staged pose with the ROM fixture's
// data. The second fills the sheets with position marks, so each staged byte shows where it came
// from. Both rely on one layout: four member sheets 0x2000 bytes apart, the previous look at
// 0x8000 and staging at 0xA000.
constexpr uint32_t kBank7F = 0x02010000;
constexpr uint32_t kRecords = 0x02002EAE, kBaseColours = 0x02008181, kStagedPose = 0x02006197;

class FigureSheetBuild : public FigureRomTest {
protected:
    // The high byte 0xAB in A is junk that the builder has to ignore. X is the sheet's offset
    // within the bank, and the member goes in memory.
    static void Build(uint8_t graphic, uint8_t member, uint16_t sheet) {
        SetB(0x02000010, member);
        emu::Put<16>(emu::kA, 0xAB00 | graphic);
        emu::Put<16>(emu::kX, sheet);
        BGfxBuildFigureSheet();
    }
    static std::vector<uint8_t> TileAt(uint32_t address) { return Bytes(address, 32); }
    static std::vector<uint8_t> V(const std::array<uint8_t, 32>& a) { return {a.begin(), a.end()}; }
    // Swaps the two halves of a byte, 0x3A to 0xA3. With the byte order of each group of four
    // reversed as well, this mirrors a row of eight pixels.
    static uint8_t Swap(uint8_t b) { return static_cast<uint8_t>(b << 4 | b >> 4); }
};

TEST_F(FigureSheetBuild, MemberTwoWithGraphicSevenFillsItsSheetColoursAndStalePose) {
    Fill(0x02010000, 0xA000, 0xEE);
    Fill(0x02008181, 0x80, 0xEE);
    // The build marks the pose stale by adding one to it, so 0xFF tests the wrap to 0.
    SetB(0x020061D7, 0xFF);
    Build(7, 2, 0x4000);
    // Only member 2's sheet was written.
    EXPECT_EQ(Bytes(0x02013FF0, 16), std::vector<uint8_t>(16, 0xEE));
    EXPECT_EQ(Bytes(0x02016000, 16), std::vector<uint8_t>(16, 0xEE));
    EXPECT_EQ(TileAt(0x02014000), V(Tile(7, 0x0AE0)));
    // Palette 3's first 12 colours, nothing past them.
    for (uint32_t c = 0; c < 12; ++c) EXPECT_EQ(W(0x020081C1 + 2 * c), PaletteColour(3, c)) << c;
    // The byte just past twelve two-byte colours (0x020081C1 + 24); the next check covers the byte
    // just before them.
    EXPECT_EQ(B(0x020081D9), 0xEE);
    EXPECT_EQ(B(0x020081C0), 0xEE);
    EXPECT_EQ(B(0x020061D7), 0x00);  // wrapped
    EXPECT_EQ(B(0x02000010), 0);
    // X leaves as the member's offset into the 32-byte figure fields, 2 x 32.
    EXPECT_EQ(EmuGetX(), 64);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
}

TEST_F(FigureSheetBuild, EveryTileIsBlankOrTheArrangedTileSwappedOnlyInItsTwoBlocks) {
    Fill(0x02016000, 0x2000, 0xEE);
    Build(18, 3, 0x6000);
    const uint32_t sheet = 0x02016000;
    // Spot entries of the arrangement.
    const std::pair<uint32_t, uint16_t> spots[] = {{0, 0x0AE0}, {4, 0x0B20},  {6, 0x0B80},   {10, 0x0000},
                                                   {31, 0x0080}, {106, 0x12C0}, {242, 0x1460}, {255, 0x1360}};
    // Tile 31 is left out because it is stored swapped; the checks at the end of the test cover it
    // byte by byte.
    for (const auto& [t, off] : spots)
        if (t != 31) { EXPECT_EQ(TileAt(sheet + 32 * t), V(Tile(18, off))) << t; }
    int blanks = 0;
    for (uint32_t t = 0; t < 256; ++t) {
        const std::vector<uint8_t> tile = TileAt(sheet + 32 * t);
        const bool swapped = t == 30 || t == 31 || t == 134 || t == 135;
        if (tile == std::vector<uint8_t>(32, 0)) {
            ++blanks;
            continue;
        }
        // Swapping twice restores the tile, so the same step that mirrors it undoes it here.
        std::vector<uint8_t> plain = tile;
        if (swapped)
            for (uint32_t i = 0; i < 32; i += 4)
                for (uint32_t j = 0; j < 4; ++j) plain[i + j] = Swap(tile[i + 3 - j]);
        // The fixture's tiles begin with their own offset in the graphic, low byte first, so a
        // tile tells which one it should equal, and the full comparison then checks the other
        // bytes.
        const uint32_t off = plain[0] | plain[1] << 8;
        EXPECT_EQ(plain, V(Tile(18, off))) << t;
    }
    EXPECT_EQ(blanks, 64);
    for (const uint32_t t : {5u, 7u, 8u, 9u, 16u, 17u, 24u, 25u, 248u, 249u})
        EXPECT_EQ(TileAt(sheet + 32 * t), std::vector<uint8_t>(32, 0)) << t;
    // Tile 31 (offset 0x0080) swapped: bytes b0..b3 become s(b3)..s(b0).
    const std::array<uint8_t, 32> t31 = Tile(18, 0x0080);
    EXPECT_EQ(B(sheet + 0x3E0), Swap(t31[3]));
    EXPECT_EQ(B(sheet + 0x3E3), Swap(t31[0]));
}

TEST_F(FigureSheetBuild, PaletteZeroOnlyForGraphicFourteenOfCharacterOneWithTheFlag) {
    struct Case {
        uint8_t recordGraphic, character, flags;
        uint32_t palette;
    };
    // Each of the last three cases breaks one condition; 0xF7 is every flag except 0x08. The
    // builder is passed graphic 14 throughout, so the case with 13 shows that the palette choice
    // reads the record, not A.
    const Case cases[] = {{14, 1, 0x08, 0}, {14, 1, 0xF7, 1}, {14, 2, 0x08, 1}, {13, 1, 0x08, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.recordGraphic) << " " << int(c.character) << " " << int(c.flags));
        SetB(kRecords + 32, c.recordGraphic);
        SetB(kRecords + 32 + 24, c.character);
        SetB(0x02001EA0, c.flags);
        Build(14, 1, 0x2000);
        EXPECT_EQ(W(kBaseColours + 32 + 22), PaletteColour(c.palette, 11));
        // The tiles are graphic 14's either way.
        EXPECT_EQ(TileAt(0x02012000), V(Tile(14, 0x0AE0)));
    }
}

TEST_F(FigureSheetBuild, NoGraphicAndNumbersPastTheTableWriteNothing) {
    // 24 is the first number past the table, 0x80 lies well past it, and 0xFF means no graphic.
    for (const uint8_t g : {0xFF, 24, 0x80}) {
        SCOPED_TRACE(int(g));
        Fill(0x02010000, 0x2000, 0xEE);
        Fill(kBaseColours, 32, 0xEE);
        // A skipped build must not mark the pose stale either, so 5 may not become 6.
        SetB(kStagedPose, 5);
        Build(g, 0, 0x0000);
        EXPECT_EQ(Bytes(0x02010000, 0x2000), std::vector<uint8_t>(0x2000, 0xEE));
        EXPECT_EQ(Bytes(kBaseColours, 32), std::vector<uint8_t>(32, 0xEE));
        EXPECT_EQ(B(kStagedPose), 5);
    }
}

TEST_F(FigureSheetBuild, SaveAndReloadWorkOnTheFigureOfTheRotationCounter) {
    for (uint32_t i = 0; i < 0x2000; ++i) SetB(0x02012000 + i, i * 7 + (i >> 8));
    // The low two bits pick the figure: 0x45 & 3 = 1, whose sheet starts at 0x02012000.
    SetB(0x02007B4B, 0x45);  // figure 1
    emu::Put<16>(emu::kX, 0x1234);
    emu::Put<16>(emu::kY, 0x5678);
    BGfxSaveFigureSheet();
    EXPECT_EQ(Bytes(0x02018000, 0x2000), Bytes(0x02012000, 0x2000));
    EXPECT_EQ(EmuGetX(), 0x1234);
    EXPECT_EQ(EmuGetY(), 0x5678);
    EXPECT_EQ(EmuGetA(), 0);

    // A reload with no graphic keeps the sheet; with graphic 2 for member 3 it rebuilds it.
    const std::vector<uint8_t> before = Bytes(0x02012000, 0x2000);
    emu::Put<16>(emu::kA, 0x00FF);
    // The low byte of Y is the member. The tiles still go to the sheet of the counter's figure 1,
    // while colours and the stale mark go to member 3, at offset 96.
    emu::Put<16>(emu::kY, 0x0103);
    BGfxReloadFigureSheet();
    EXPECT_EQ(Bytes(0x02012000, 0x2000), before);
    emu::Put<16>(emu::kA, 0x0002);
    BGfxReloadFigureSheet();
    EXPECT_EQ(TileAt(0x02012000), V(Tile(2, 0x0AE0)));
    EXPECT_EQ(W(kBaseColours + 96), PaletteColour(4, 0));
    EXPECT_EQ(B(kStagedPose + 96), 1);
    EXPECT_EQ(EmuGetX(), 0x1234);
    EXPECT_EQ(EmuGetY(), 0x0103);
}

// ---- pose staging ----

class PoseStaging : public frame_steps_test::FrameStepsTest {
protected:
    void SetUp() override {
        FrameStepsTest::SetUp();
        // Every byte of the sheets and the previous-look sheet differs from its neighbours.
        for (uint32_t o = 0; o < 0xA000; ++o) SetB(kBank7F + o, Mark(o));
        for (int m = 0; m < 4; ++m) *GfxGetPartySheet(m) = PartySheet{};
    }
    void TearDown() override {
        // Stops a wipe queued or started here from running on into later tests.
        for (int m = 0; m < 4; ++m) GfxGetPartySheet(m)->pendingWipe = GfxGetPartySheet(m)->work.wipeMode = 0;
        FrameStepsTest::TearDown();
    }
    // The same offset in neighbouring sheets also differs, by 32 x 5 + 1 = 161, so a byte taken
    // from the wrong sheet shows up.
    static uint8_t Mark(uint32_t o) { return static_cast<uint8_t>(o * 3 + (o >> 8) * 5 + (o >> 13)); }
    static void Stage(uint8_t n, uint8_t pose, uint8_t countdown) {
        SetB(0x02000037, pose);
        SetW(0x0200003A, countdown);
        emu::Put<16>(emu::kA, n);
        emu::Put<16>(emu::kX, 32u * n);
        BGfxStageFigurePose();
    }
    // What staging byte b of strip k should hold: new rows above the boundary of the split
    // strip and every earlier strip; the previous look below it and after it.
    static uint8_t Want(uint8_t n, uint8_t pose, uint8_t countdown, uint32_t k, uint32_t b) {
        const uint32_t newAt = 0x2000 * n + 0x100 * pose + 0x40 * k + b;
        if (countdown == 0) return Mark(newAt);
        const uint32_t split = 3 - ((countdown >> 3) & 3), r = countdown & 7;
        // A tile row takes two bytes in each 16-byte half of a tile, so bytes 2, 3, 0x12 and 0x13
        // all belong to row 1.
        const uint32_t row = (b & 0xF) >> 1;
        const bool fresh = k < split || (k == split && row < 8 - r);
        return Mark(fresh ? newAt : newAt - 0x2000 * n + 0x8000);
    }
};

// Strips 0 and 1 lie 0x200 apart, one row of sixteen 32-byte tiles, and strips 2 and 3 follow two
// tiles further on. Figures are 0x80 apart.
constexpr uint32_t kPlaces[4] = {0x000, 0x200, 0x040, 0x240};

TEST_F(PoseStaging, RowWipeOverTheCountdown) {
    // 30 and 24 split strip 0, 16 strip 1, 13 and 8 strip 2, and 2 strip 3. The multiples of 8
    // leave the split strip wholly new.
    for (const uint8_t c : {0, 30, 24, 16, 8, 2, 13}) {
        for (const uint8_t n : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "countdown " << int(c) << " figure " << int(n));
            Stage(n, 5, c);
            const uint32_t s = 0x0201A000 + 0x80 * n;
            for (uint32_t k = 0; k < 4; ++k)
                for (uint32_t b = 0; b < 64; ++b) ASSERT_EQ(B(s + kPlaces[k] + b), Want(n, 5, c, k, b)) << k << " " << b;
            if (c != 0) { EXPECT_EQ(W(0x0200003A), c & 7); }
            EXPECT_EQ(EmuGetA(), n);
        }
    }
}

TEST_F(PoseStaging, TheRendererWipeStartsOnlyOnceThePhaseIsFourOrLess) {
    struct Case {
        uint8_t countdown;
        int32_t pendingAfter, runningAfter;
    };
    // The queued wipe waits while the split is still in strip 0 (24 and up) and starts at 23, when
    // the split reaches strip 1. Plain staging at 0 leaves it queued.
    const Case cases[] = {{0, 1, 0}, {30, 1, 0}, {24, 1, 0}, {23, 0, 1}, {2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.countdown));
        *GfxGetPartySheet(2) = PartySheet{};
        GfxQueueMemberSheetWipe(2, 0);
        Stage(2, 1, c.countdown);
        EXPECT_EQ(GfxGetPartySheet(2)->pendingWipe, c.pendingAfter);
        EXPECT_EQ(GfxGetPartySheet(2)->work.wipeMode, c.runningAfter);
    }
}

TEST_F(PoseStaging, TheOverlayStripCoversStripZeroAfterEitherPath) {
    SetB(0x0200202A + 1, 1);
    // The strip's source is an offset in the sheets' bank, one word per figure, so figure 1's lies
    // 2 bytes in.
    SetW(0x0200E9A7 + 2, 0x9F00);
    for (const uint8_t c : {0, 30}) {
        SCOPED_TRACE(int(c));
        Stage(1, 3, c);
        EXPECT_EQ(Bytes(0x0201A080, 64), Bytes(0x02019F00, 64));
        // Strip 1 must still follow the countdown, which shows that the overlay ends after 64
        // bytes.
        for (uint32_t b = 0; b < 64; ++b) ASSERT_EQ(B(0x0201A280 + b), Want(1, 3, c, 1, b)) << b;
    }
    // Another figure's flag leaves this one alone.
    SetB(0x0200202A + 1, 0);
    SetB(0x0200202A + 5, 1);
    Stage(1, 3, 0);
    for (uint32_t b = 0; b < 64; ++b) ASSERT_EQ(B(0x0201A080 + b), Want(1, 3, 0, 0, b)) << b;
}

TEST_F(PoseStaging, SplitStripExits) {
    SetW(0x0200003A, 0x001D);
    // The distance from figure 1's sheet at 0x2000 to the previous look at 0x8000; the copy adds
    // it to X when it changes source.
    SetW(0x0200003C, 0x6000);
    // Figure 1's sheet (0x2000), pose 3 (0x300), strip 1 (0x40); Y is that strip's place in
    // staging.
    emu::Put<16>(emu::kX, 0x2340);
    emu::Put<16>(emu::kY, 0xA280);
    BGfxCopySplitStrip();
    EXPECT_EQ(EmuGetX(), 0x2340 + 0x6000 + 0x40);
    // Y moves on by only 0x10 although 64 bytes are written, so a caller cannot take it as the end
    // of the strip.
    EXPECT_EQ(EmuGetY(), 0xA290);
    EXPECT_EQ(W(0x0200003A), 5);
    // Three new rows, then five of the previous look.
    EXPECT_EQ(B(0x0201A280 + 4), Mark(0x2344));
    // Byte 0x36 lies in row 3 of its tile, the first old row for 0x1D (r = 5), while byte 4 above
    // is in row 2, the last new one.
    EXPECT_EQ(B(0x0201A280 + 0x36), Mark(0x2376 + 0x6000));
}

}  // namespace party_figures_sheets_test
