// World-map sprites and display set-up: the character pose tiles, the overlay feeds, the
// sprite table built from the screen-sprite records, the HDMA and VRAM set-ups.
#include <gtest/gtest.h>

#include "../support/navigation_screens.h"
#include "support/touch_overlay.h"

#include <cstring>
#include <utility>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/bank.h"
#include "screens/field_overlays.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "support/rom_image.h"

namespace worldmap_sprites_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// The table has 128 four-byte entries (x, y, then a word), and 32 bytes of high table follow at
// +0x200. Entry 20 therefore starts at +0x50 and entry 52 at +0xD0, the byte offsets that the
// build tests use.
constexpr uint32_t kTable = 0x02006B30;
uint32_t EntryX(uint32_t n) { return B(kTable + 4 * n); }
uint32_t EntryY(uint32_t n) { return B(kTable + 4 * n + 1); }
uint32_t EntryWord(uint32_t n) { return W(kTable + 4 * n + 2); }

// Every test starts on zeroed memory and gives back the previous contents afterwards. A record or
// definition that a test doesn't plant therefore reads as zero, and the builders treat a record
// with id 0 as no sprite.
class WorldMapSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The range ends at kEmuRomOffset, so the ROM part of the arena is neither saved nor
        // cleared here. Tests that plant ROM bytes hold a RomImageSandbox for that.
        saved_.assign(g_emuArena, g_emuArena + kEmuRomOffset);
        std::memset(g_emuArena, 0, kEmuRomOffset);
        savedRegisters_.assign(EmuRegisterFileHost(), EmuRegisterFileHost() + kEmuRegisterFileSize);
        EmuClearObjVramWindow();
        PendingReset();
        // Pairs with the check in TearDown: the counts restart here, so a stray write counted
        // there belongs to this test.
        EmuResetStrayCounts();
    }
    void TearDown() override {
        std::memcpy(g_emuArena, saved_.data(), saved_.size());
        std::memcpy(EmuRegisterFileHost(), savedRegisters_.data(), savedRegisters_.size());
        PendingReset();
        EXPECT_EQ(EmuStrayWriteCount(), 0u);
    }

    // A sprite definition at `offset` in the definition area, registered for `id`.
    static void Define(uint32_t id, uint32_t offset, const std::vector<std::array<int, 3>>& pieces) {
        // The index holds one 16-bit offset per id. A definition takes 1 + 4 * pieces bytes, so
        // callers must space their offsets: one piece at offset 0 ends before 5, and three pieces
        // at 5 end before 18.
        SetW(wram::wm::kWmMetaspriteIndex + 2 * id, offset);
        const uint32_t at = wram::wm::kWmMetaspriteData + offset;
        // The count is a single byte. An empty list stores 0, which the builders read as 256
        // pieces, not as none.
        SetB(at, static_cast<uint32_t>(pieces.size()));
        for (size_t i = 0; i < pieces.size(); ++i) {
            // The mask stores a negative offset in two's complement: -3 becomes 0xFD.
            SetB(at + 1 + 4 * i, static_cast<uint32_t>(pieces[i][0]) & 0xFF);
            SetB(at + 2 + 4 * i, static_cast<uint32_t>(pieces[i][1]) & 0xFF);
            SetW(at + 3 + 4 * i, static_cast<uint32_t>(pieces[i][2]));
        }
    }
    // Records are eight bytes apart, and only the first three words are written. A record keeps
    // its id until it is overwritten, so a test that builds twice must put id 0 into the ones it
    // no longer wants.
    static void Record(uint32_t i, uint32_t id, uint32_t x, uint32_t y) {
        SetW(wram::wm::kWmSceneSpriteList + 8 * i, id);
        SetW(wram::wm::kWmSceneSpriteList + 8 * i + 2, x);
        SetW(wram::wm::kWmSceneSpriteList + 8 * i + 4, y);
    }

    std::vector<uint8_t> saved_, savedRegisters_;
};

// ---- Character pose tiles ----------------------------------------------------------------

class CharacterTilesTest : public WorldMapSpritesTest {
protected:
    void SetUp() override {
        // The base set-up has to come first because it zeroes the arena; the registration below
        // then works on the cleared state.
        WorldMapSpritesTest::SetUp();
        offsets_[0] = 0x0000;
        offsets_[1] = 0x16A0;
        offsets_[2] = 0x2D40;
        offsets_[3] = 0xFFE0;  // its second tile starts in the next bank
        for (auto& b : banks_) b = 0xF6;
        // Each row gives six tile offsets from the start of the graphic, all multiples of the
        // 0x20-byte tile. Rows 0 and 1 agree in their first two offsets and differ in the other
        // four.
        const uint16_t rows[4][6] = {{0x000, 0x020, 0x040, 0x060, 0x080, 0x0A0},
                                     {0x000, 0x020, 0x0C0, 0x0E0, 0x100, 0x120},
                                     {0x000, 0x020, 0x040, 0x060, 0x080, 0x0A0},
                                     {0x180, 0x1A0, 0x1C0, 0x1E0, 0x200, 0x220}};
        std::memcpy(rows_, rows, sizeof rows);
        ASSERT_EQ(WmRegisterCharacterGraphics(offsets_, banks_, 4, rows_, 4), 1);
    }
    // Every byte of the ROM image's banks 0xF6 and 0xF7 tells its place.
    static uint8_t RomByte(uint32_t bank, uint32_t offset) { return static_cast<uint8_t>(offset / 32 * 7 + bank + offset % 32); }
    // Fills both banks with a pattern in which the next tile starts 7 higher and the next bank 1
    // higher, so a wrong tile or bank shows up as a mismatch. Offset 0x16A0 of bank 0xF6 is tile
    // 181: 181 * 7 + 0xF6 = 1513, stored as 0xE9.
    void PlantGraphics() {
        for (uint32_t bank : {0xF6u, 0xF7u}) {
            const uint32_t base = EmuBankToRegionBase(bank);
            for (uint32_t o = 0; o < 0x10000; ++o) RomImageSandbox::At(base + o) = RomByte(bank, o);
        }
    }
    // Passes the inputs as the routine expects them: the graphic in a work RAM byte, the pose row
    // in A and the destination in X, counted in VRAM words. Row 1 goes in as 0xC1.
    static void Upload(uint32_t row, uint32_t graphic, uint32_t vramWord) {
        SetB(0x020011FB, graphic);
        emu::Put<16>(emu::kA, row | 0xC0);  // bits above 5 are ignored
        emu::Put<16>(emu::kX, vramWord);
        WmUploadCharacterPoseTiles();
    }
    // VRAM is addressed in 16-bit words, hence the doubling. `byte` may run past 1: the tests pass
    // 0-31 to walk through one tile, which is 16 words.
    static uint8_t Vram(uint32_t word, uint32_t byte) { return EmuMemory::Vram()[2 * word + byte]; }

    RomImageSandbox rom_;
    uint16_t offsets_[4]{};
    uint8_t banks_[4]{};
    uint16_t rows_[4][6]{};
};

TEST_F(CharacterTilesTest, SixTilesLandInNinetySixWordsAndRowsZeroAndOneShareTheirTopTiles) {
    PlantGraphics();
    const uint32_t x = 0x3000;
    for (uint32_t row : {0u, 1u}) {
        // The 0x5A fill marks untouched memory, so the checks just before the first word and just
        // after the ninety-sixth can detect an upload that is too long or misplaced.
        std::memset(EmuMemory::Vram(), 0x5A, kEmuVramSize);
        Upload(row, 1, x);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
        for (uint32_t k = 0; k < 6; ++k)
            for (uint32_t b = 0; b < 32; ++b)
                ASSERT_EQ(Vram(x + 16 * k, b), RomByte(0xF6, 0x16A0 + rows_[row][k] + b)) << row << " " << k << " " << b;
        EXPECT_EQ(Vram(x - 1, 1), 0x5A);
        EXPECT_EQ(Vram(x + 96, 0), 0x5A);
        // Six tiles of 32 bytes are 192 bytes, or 96 words, so the port's address ends at 0x3000 +
        // 0x60 = 0x3060.
        EXPECT_EQ(W(kEmuVmadd), x + 96);
        EXPECT_EQ(B(0x0300720C), 0);
    }
    // Rows 0 and 1 upload the same two top tiles.
    Upload(0, 1, x);
    // 64 bytes are the two shared tiles. The copy is taken before row 1 overwrites the same place.
    std::vector<uint8_t> top0(EmuMemory::Vram() + 2 * x, EmuMemory::Vram() + 2 * x + 64);
    Upload(1, 1, x);
    EXPECT_EQ(0, std::memcmp(top0.data(), EmuMemory::Vram() + 2 * x, 64));
}

TEST_F(CharacterTilesTest, ATileOffsetPastTheBankCarriesIntoTheBankByte) {
    PlantGraphics();
    // Graphic 3 starts at 0xFFE0. Tile 0 fills the last 32 bytes of bank 0xF6; tile 1 is at 0xFFE0
    // + 0x20 = 0x10000, which is offset 0 of bank 0xF7. Tile 5 is at 0x10080, so tile k reads from
    // 32 * (k - 1).
    Upload(0, 3, 0x2000);
    for (uint32_t b = 0; b < 32; ++b) ASSERT_EQ(Vram(0x2000, b), RomByte(0xF6, 0xFFE0 + b));
    for (uint32_t k = 1; k < 6; ++k)
        for (uint32_t b = 0; b < 32; ++b) ASSERT_EQ(Vram(0x2000 + 16 * k, b), RomByte(0xF7, 32 * (k - 1) + b)) << k;
}

TEST_F(CharacterTilesTest, RowsAndGraphicsPastTheTablesUploadNothing) {
    PlantGraphics();
    std::memset(EmuMemory::Vram(), 0x5A, kEmuVramSize);
    Upload(4, 0, 0x2000);  // only four rows registered
    Upload(0, 4, 0x2000);  // only four graphics registered
    EXPECT_EQ(Vram(0x2000, 0), 0x5A);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);

    // Each refused call has one bad value among good ones: a bank of 0xF5, then a row offset and a
    // graphic offset of 0x10, which are not whole tiles.
    uint8_t badBank[1] = {0xF5};
    uint16_t badRow[1][6] = {{0, 0x10, 0, 0, 0, 0}};
    EXPECT_EQ(WmRegisterCharacterGraphics(offsets_, badBank, 1, rows_, 1), 0);
    EXPECT_EQ(WmRegisterCharacterGraphics(offsets_, banks_, 1, badRow, 1), 0);
    const uint16_t badOffset[1] = {0x0010};
    EXPECT_EQ(WmRegisterCharacterGraphics(badOffset, banks_, 1, rows_, 1), 0);
    // The arrays passed here hold four entries, so a count of 166 graphics or 59 rows must be
    // refused before the entries are read.
    EXPECT_EQ(WmRegisterCharacterGraphics(offsets_, banks_, 166, rows_, 1), 0);
    EXPECT_EQ(WmRegisterCharacterGraphics(offsets_, banks_, 1, rows_, 59), 0);
    // Row 3 begins at 0x180 and graphic 2 at 0x2D40, values that only the tables from SetUp give
    // together, so a half-applied registration would show here.
    Upload(3, 2, 0x2000);  // the refused registrations kept the tables
    EXPECT_EQ(Vram(0x2000, 0), RomByte(0xF6, 0x2D40 + 0x180));
}

// With nothing registered the program's own rows upload: graphics 0-3 one after another
// from offset 0 of bank 0xF6, graphic 12 from offset 0x0F80 of bank 0xF7, pose rows 0, 1
// and 3. Rows and graphics it does not carry upload nothing.
TEST_F(CharacterTilesTest, TheProgramsOwnRowsUploadWithNothingRegistered) {
    PlantGraphics();
    // SetUp has registered the test's own tables, so they must be dropped before the built-in ones
    // can be seen.
    WmRestoreBuiltInCharacterGraphics();
    // Row 2 is only a filler that keeps the index equal to the pose number; no case below reads
    // it, and the last loop expects it to upload nothing.
    const uint16_t rows[4][6] = {{0x000, 0x020, 0x040, 0x060, 0x080, 0x0A0},
                                 {0x000, 0x020, 0x0C0, 0x0E0, 0x100, 0x120},
                                 {0, 0, 0, 0, 0, 0},
                                 {0x180, 0x1A0, 0x1C0, 0x1E0, 0x200, 0x220}};
    // The first four graphics lie 0x16A0 bytes apart: 0x16A0, 0x2D40, 0x43E0.
    struct Case {
        uint32_t graphic, row, bank, offset;
    } const cases[] = {
        {0, 0, 0xF6, 0x0000}, {1, 1, 0xF6, 0x16A0}, {2, 3, 0xF6, 0x2D40}, {3, 0, 0xF6, 0x43E0}, {12, 3, 0xF7, 0x0F80},
    };
    for (const Case& c : cases) {
        std::memset(EmuMemory::Vram(), 0x5A, kEmuVramSize);
        Upload(c.row, c.graphic, 0x3000);
        for (uint32_t k = 0; k < 6; ++k)
            for (uint32_t b = 0; b < 32; ++b)
                ASSERT_EQ(Vram(0x3000 + 16 * k, b), RomByte(c.bank, c.offset + rows[c.row][k] + b))
                    << c.graphic << " " << c.row << " " << k << " " << b;
        // The bank word's high byte is the tile size: 32 bytes a tile, nothing past the sixth.
        EXPECT_EQ(Vram(0x3000 + 96, 0), 0x5A) << c.graphic;
    }
    // The pairs are graphic first, then row, the reverse of Upload's arguments.
    for (const auto& gr : {std::pair<uint32_t, uint32_t>{0, 2}, {4, 0}, {11, 0}}) {
        std::memset(EmuMemory::Vram(), 0x5A, kEmuVramSize);
        Upload(gr.second, gr.first, 0x3000);
        EXPECT_EQ(Vram(0x3000, 0), 0x5A) << gr.first << " " << gr.second;
    }
}

// ---- Overlays ----------------------------------------------------------------------------

TEST_F(WorldMapSpritesTest, WorldFlagTestSetsARegisterAndFlagsAsTheGameBranchesOnThem) {
    // Flag n is bit n % 8 of the byte at n / 8. The routine returns the masked bit in A, the bit
    // number in X and the byte index in Y: flag 7 gives 0x80, 7 and 0, while the clear flag 8
    // gives 0, 0 and 1.
    SetB(0x02001EA0, 0x81);  // flags 0 and 7
    SetB(0x02001EA1, 0x00);  // flag 8 clear
    struct Case {
        uint32_t n, a, x, y;
        bool negative, zero;
    };
    for (const Case& c : {Case{0, 0x01, 0, 0, false, false}, Case{7, 0x80, 7, 0, true, false},
                          Case{8, 0x00, 0, 1, false, true}}) {
        // The 0xAB in the upper half must survive, since the result replaces only the low byte of
        // A.
        emu::Put<16>(emu::kA, 0xAB00 | c.n);
        WmTestWorldFlag();
        EXPECT_EQ(emu::Get<8>(emu::kA), c.a) << c.n;
        EXPECT_EQ(emu::Get<16>(emu::kA) >> 8, 0xABu) << c.n;
        EXPECT_EQ(emu::Get<16>(emu::kX), c.x) << c.n;
        EXPECT_EQ(emu::Get<16>(emu::kY), c.y) << c.n;
        // Bit 1 of EmuFlags is the negative flag, set here for flag 7 because its mask is 0x80.
        // The zero flag is not stored as a bit: it counts as set when EmuZeroSource is 0.
        EXPECT_EQ((EmuFlags & 2) != 0, c.negative) << c.n;
        EXPECT_EQ(EmuZeroSource == 0, c.zero) << c.n;
    }
}

TEST_F(WorldMapSpritesTest, SpecialSpriteSlotZeroComesFromTheFirstRecord) {
    // Starts with stale scale and screen position values, so the zeros expected below prove that
    // the call resets them too.
    WmSpecialSpriteSlot[0] = {-1, 0, 0, 0, 2.5f, 1, 3.0f, 4.0f};
    // The values are wide enough to show what is cut: x keeps all 16 bits, y keeps only 0x56, and
    // the id keeps its low byte 0x07 under a fixed 0xEA.
    Record(0, 0x0107, 0x0123, 0x3456);
    EXPECT_EQ(WmSetSpecialSpriteFromRecord(), 1);
    const WmSpecialSpriteSlotRecord& s = WmSpecialSpriteSlot[0];
    EXPECT_EQ(s.kind, 18);
    EXPECT_EQ(s.spriteId, 0xEA07);
    EXPECT_EQ(s.x, 0x0123);
    EXPECT_EQ(s.y, 0x56);
    EXPECT_EQ(s.scale, 0.0f);
    EXPECT_EQ(s.hasScreenPosition, 0);
    WmClearScreenSprites();
    EXPECT_EQ(WmSpecialSpriteSlot[0].kind, -1);
    EXPECT_EQ(W(wram::wm::kWmSceneSpriteList), 0);
    EXPECT_EQ(WmPartySpriteIndex, -1);
    EXPECT_EQ(WmObjectSpriteIndex, -1);
}

TEST_F(WorldMapSpritesTest, AClosedNavigationMapClosesAllThreeMarkersAndNothingElse) {
    navscreens::Screens screens;
    for (int n = 0; n < 3; ++n) UiNaviMapMarkerOpen(n);
    // Counted after the markers are opened, so a drop of exactly three shows that no other screen
    // was closed.
    const size_t live = screens.mgr->Records().size();
    WmUpdateNaviMapMarkers();
    for (int n = 0; n < 3; ++n) EXPECT_EQ(screens.Marker(n), nullptr) << n;
    EXPECT_EQ(screens.mgr->Records().size(), live - 3) << "nothing else";
}

TEST_F(WorldMapSpritesTest, MarkersFollowThePositionTheAirshipFlagAndTheHeadingOrFacing) {
    navscreens::Screens screens;
    UiNaviMapOpen();
    UiNaviMapSetSize(2);
    screens.mgr->UpdateScreens();
    // The marker takes the position divided by 16, plus a fixed margin: 0x0815 becomes 0x81 + 8
    // across, and 0x0123 becomes 0x12 + 50 down. The airship's bytes 7 and 9 are used undivided,
    // with the same margins.
    SetW(0x02000034, 0x0815);
    SetW(0x02000038, 0x0123);
    SetW(0x02000073, 123);
    SetB(0x02001F62, 7);
    SetB(0x02001F63, 9);
    SetB(0x020000E9, 4);
    WmUpdateNaviMapMarkers();  // flag 441 clear: no airship
    ASSERT_NE(screens.Marker(1), nullptr);
    ASSERT_NE(screens.Marker(0), nullptr);
    EXPECT_EQ(screens.Marker(2), nullptr);
    EXPECT_EQ(screens.Marker(1)->offsetX, 0x81 + 8) << "size 2: the map's own pixels";
    EXPECT_EQ(screens.Marker(1)->offsetY, 0x12 + 50);
    // No navigation hint applies: its place is (0, 0), which hides the place marker.
    EXPECT_EQ(screens.Marker(0)->flags & kUiScreenShown, 0u);

    // 441 / 8 is 55 and 441 % 8 is 1, so this sets bit 1 of the byte at 0x02001EB7.
    SetB(0x02001E80 + 441 / 8, 1 << (441 % 8));
    // Either condition alone must show the airship marker: first bit 2 with kind 0, then no bit
    // with kind 2. Closing the marker at the top of each pass makes the update open it again.
    for (uint32_t bits : {4u, 0u}) {
        UiNaviMapMarkerClose(2);
        SetB(0x020000E9, bits);
        SetB(0x02000020, bits ? 0 : 2);  // bit 2, or travel kind 2
        WmUpdateNaviMapMarkers();
        ASSERT_NE(screens.Marker(2), nullptr) << bits;
        EXPECT_EQ(screens.Marker(2)->offsetX, 7 + 8) << bits;
        EXPECT_EQ(screens.Marker(2)->offsetY, 9 + 50) << bits;
    }
    // Flag 441 is still set here, so it is the travel kind 3 without bit 2 that keeps the marker
    // closed, whichever facing is given.
    UiNaviMapMarkerClose(2);
    SetB(0x020000E9, 0);
    SetB(0x02000020, 3);
    for (uint32_t facing : {0u, 1u, 2u, 3u, 4u}) {
        SetB(0x020000F6, facing);
        WmUpdateNaviMapMarkers();
    }
    EXPECT_EQ(screens.Marker(2), nullptr) << "no airship on foot";
    EXPECT_NE(screens.Marker(1), nullptr);
}

TEST_F(WorldMapSpritesTest, OverlayClosesRunInTheirOrder) {
    {
        touchoverlay::Overlay overlay;
        ASSERT_NE(UiFieldCompassOpen(), nullptr);
        UiNaviMapOpen();
        ASSERT_EQ(UiNaviMapIsActive(), 1);
        WmCloseFieldOverlays();
        EXPECT_EQ(UiNaviMapIsActive(), 0) << "the map";
        EXPECT_FALSE(overlay.Live(touchoverlay::kCompassRow)) << "and the compass";
    }

    // 0x107 has bits 0, 1, 2 and 8 set. Bits 0 and 1 must go, while 2 and 8 must stay.
    UiFlags = 0x107;
    WmHideBlowIcon();
    EXPECT_EQ(UiFlags, 0x104u);  // the two blow-icon requests taken down
    UiFlags = 0;
}

// ---- Sprite table ------------------------------------------------------------------------

TEST_F(WorldMapSpritesTest, EmptyRecordsHideTheScreenEntriesOfEachView) {
    // 544 bytes cover the 512 of the entries and the 32 of the high table, so an overrun into
    // either is visible.
    for (uint32_t i = 0; i < 544; ++i) SetB(kTable + i, 0x33);
    WmBuildScreenSprites();
    // The flight build owns entries 20-51. Hiding writes only x and y, 0xE0 being the line just
    // below a 224-line picture; the word keeps its old contents.
    for (uint32_t n = 20; n < 52; ++n) {
        EXPECT_EQ(EntryX(n), 0u) << n;
        EXPECT_EQ(EntryY(n), 0xE0u) << n;
        EXPECT_EQ(EntryWord(n), 0x3333u) << n;
    }
    EXPECT_EQ(EntryY(52), 0x33u);
    EXPECT_EQ(W(0x02000066), 8);
    // This work word holds the byte offset of the next free entry. With nothing drawn it stays at
    // 4 * 20.
    EXPECT_EQ(W(0x0200005C), 0x50);

    WmBuildScreenSpritesClipped();
    // Unlike the flight build, the clipped one fills entries 20-127 completely with 0xE0, words
    // included.
    for (uint32_t i = 0x50; i < 0x200; ++i) ASSERT_EQ(B(kTable + i), 0xE0) << i;
    EXPECT_EQ(B(kTable + 0x4F), 0x33);
    EXPECT_EQ(B(kTable + 0x200), 0x33);
}

TEST_F(WorldMapSpritesTest, FlightAndGroundBuildsPlacePiecesAndClipTheGroundOnes) {
    Define(5, 0, {{10, -3, 0x1234}});
    Define(6, 5, {{20, 0, 0x1111}, {2, 1, 0x2222}, {-1, 2, 0x3333}});
    Define(7, 20, {{-10, 0, 0x4444}, {2, 0, 0x5555}});
    Record(0, 5, 250, 0x0102);
    WmBuildScreenSprites();
    // Only the low byte of y counts here: 0x02 - 3 gives 0xFF.
    EXPECT_EQ(EntryX(20), 4u);  // 250 + 10 wraps
    EXPECT_EQ(EntryY(20), 0xFFu);
    EXPECT_EQ(EntryWord(20), 0x1234u);
    EXPECT_EQ(EntryY(21), 0xE0u);
    WmBuildScreenSpritesClipped();
    // 250 + 10 is 260, past 255, so x becomes 0. The piece still uses its entry, with y and word
    // written as usual.
    EXPECT_EQ(EntryX(20), 0u);  // off the right edge
    EXPECT_EQ(EntryY(20), 0xFFu);
    EXPECT_EQ(EntryWord(20), 0x1234u);

    Record(0, 0, 0, 0);
    // Empty records between the used ones leave no gap in the table. 0xFFF0 is -16, so the pieces
    // at +20, +2 and -1 give 4, then twice 0 for being off the left edge. 0x0105 is 261: -10 gives
    // 0xFB, +2 gives 0.
    Record(3, 6, 0xFFF0, 50);
    Record(9, 7, 0x0105, 60);
    WmBuildScreenSpritesClipped();
    const uint32_t want[][3] = {{4, 50, 0x1111}, {0, 51, 0x2222}, {0, 52, 0x3333}, {0xFB, 60, 0x4444}, {0, 60, 0x5555}};
    for (uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(EntryX(20 + k), want[k][0]) << k;
        EXPECT_EQ(EntryY(20 + k), want[k][1]) << k;
        EXPECT_EQ(EntryWord(20 + k), want[k][2]) << k;
    }
    EXPECT_EQ(W(0x0200005C), 0x50 + 20);
    EXPECT_EQ(EntryY(25), 0xE0u);
    EXPECT_EQ(W(0x02000058), 0x0105);  // the last record's x and y stay in the work words
    EXPECT_EQ(W(0x0200005A), 60);
}

TEST_F(WorldMapSpritesTest, ClippingFollowsTheHighByteAndTheSideOfThePiece) {
    struct Case {
        uint32_t x;
        int dx;
        uint32_t want;
    };
    // The clipping is not a plain range test on the sum. 0xFF90 + 0x75 wraps to 5 and is kept, and
    // 0xFF90 + 0x6F stays negative and gives 0. But 0x0290 - 0x10 is 0x280 and still yields 0x80:
    // with a high byte of 2, a piece to the left passes its low byte through.
    const Case cases[] = {{0x0010, 5, 0x15},  {0x00FA, 5, 0xFF},  {0x00FA, 6, 0},     {0x0005, -5, 0},
                          {0x0005, -6, 0},    {0xFF10, -1, 0},    {0xFF90, 0x75, 0x05}, {0xFF90, 0x6F, 0},
                          {0x0210, 5, 0},     {0x0210, -0x11, 0xFF}, {0x0210, -0x10, 0}, {0x0290, -0x10, 0x80}};
    for (const Case& c : cases) {
        Define(1, 0, {{c.dx, 0, 0}});
        Record(0, 1, c.x, 0);
        WmBuildScreenSpritesClipped();
        EXPECT_EQ(EntryX(20), c.want) << std::hex << c.x << " " << c.dx;
    }
}

TEST_F(WorldMapSpritesTest, BadIdsOffsetsAndOverfullViewsStopAtTheViewsLastEntry) {
    for (uint32_t i = 0; i < 544; ++i) SetB(kTable + i, 0x33);
    std::vector<std::array<int, 3>> many(40, {1, 1, 0x7777});
    Define(2, 0, many);  // 40 pieces: more than the flight view's 32 entries
    // Id 108 is skipped without using an entry, so record 1 fills all 32 places and the offset
    // stops at 4 * 52 = 0xD0.
    Record(0, 108, 10, 10);  // past the ids
    Record(1, 2, 10, 10);
    WmBuildScreenSprites();
    EXPECT_EQ(EntryWord(51), 0x7777u);
    EXPECT_EQ(EntryWord(52), 0x3333u);  // the grid is not reached
    EXPECT_EQ(EntryY(52), 0x33u);
    EXPECT_EQ(W(0x0200005C), 0xD0);

    // Two pieces need nine bytes and only four are left, so this definition must be passed over as
    // a whole.
    SetW(wram::wm::kWmMetaspriteIndex + 2 * 3, wram::wm::kWmMetaspriteDataBytes - 4);  // runs past the area
    SetB(wram::wm::kWmMetaspriteData + wram::wm::kWmMetaspriteDataBytes - 4, 2);
    Define(4, 200, {});  // count 0: 256 pieces
    Record(0, 3, 10, 10);
    // Record 1 still names the 40-piece sprite from the flight build; it is emptied so that record
    // 2 alone fills the view.
    Record(1, 0, 0, 0);
    Record(2, 4, 10, 10);
    WmBuildScreenSpritesClipped();
    EXPECT_EQ(W(0x0200005C), 0x200);
    EXPECT_EQ(B(kTable + 0x200), 0x33);  // the high table is untouched

    // A count byte 0 whose 256 pieces end with the definition area is drawn.
    const uint32_t last = wram::wm::kWmMetaspriteDataBytes - 1 - 4 * 256;
    // The largest offset at which 1 + 4 * 256 bytes still fit: the final piece ends on the area's
    // last byte. One higher would run past it.
    SetW(wram::wm::kWmMetaspriteIndex + 2 * 5, last);
    SetB(wram::wm::kWmMetaspriteData + last, 0);
    SetW(wram::wm::kWmMetaspriteData + last + 3, 0x4321);
    Record(0, 5, 10, 10);
    // Empties the other 256-piece record, so that entry 20 can only come from id 5.
    Record(2, 0, 0, 0);
    WmBuildScreenSprites();
    EXPECT_EQ(EntryWord(20), 0x4321u);
}

TEST_F(WorldMapSpritesTest, GridHidesOnlyTheFirstSixtyFourEntries) {
    for (uint32_t i = 0; i < 512; ++i) SetB(kTable + i, 0x11);
    WmSetUpSpriteGrid();
    for (uint32_t n = 0; n < 64; ++n) EXPECT_EQ(EntryY(n), 0xE0u) << n;
    for (uint32_t n = 64; n < 128; ++n) EXPECT_EQ(EntryY(n), 0x11u) << n;
    for (uint32_t c = 0; c < 15; ++c)
        for (uint32_t r = 0; r < 5; ++r) {
            // The grid is five rows of fifteen from entry 52, so its last entry is 52 + 60 + 14 =
            // 126 and entry 127 keeps its old x. The upper two rows get 0x16 in the word's high
            // byte, the lower three 0x08.
            const uint32_t n = 52 + 15 * r + c;
            EXPECT_EQ(EntryX(n), 8 + 16 * c) << n;
            EXPECT_EQ(B(kTable + 4 * n + 3), r < 2 ? 0x16 : 0x08) << n;
            EXPECT_EQ(B(kTable + 4 * n + 2), 0x11) << n;
        }
    // 0x02006C00 is entry 52, the grid's first, and 0x02006CF0 is entry 112, the start of its last
    // row.
    EXPECT_EQ(B(0x02006C00), 8);
    EXPECT_EQ(B(0x02006CF0 + 4 * 14), 8 + 16 * 14);
    EXPECT_EQ(EntryX(127), 0x11u);

    WmHideAllSprites();
    for (uint32_t n = 0; n < 128; ++n) EXPECT_EQ(EntryY(n), 0xE0u) << n;
    EXPECT_EQ(EntryX(127), 0x11u);
}

TEST_F(WorldMapSpritesTest, SizePatternsGoThroughTheWorkRamPort) {
    auto high = [] { return std::vector<uint8_t>(EmuMemory::WorkRam() + 0x6D30, EmuMemory::WorkRam() + 0x6D50); };
    std::vector<uint8_t> a(32, 0), b(32, 0xAA);
    // Each high table byte carries two bits for each of four entries. Bytes 0-4 are entries 0-19,
    // and bytes 5-12 are entries 20-51, the ones the flight build uses.
    for (int i = 0; i < 5; ++i) a[i] = 0xAA;
    for (int i = 5; i < 13; ++i) b[i] = 0;
    SetB(0x02006D50, 0x77);
    WmFillSpriteHighTableFlight();
    // The calls alternate between the two patterns, so no comparison can pass on what the previous
    // call left.
    EXPECT_EQ(high(), b);
    WmFillWorkBlockPattern();
    EXPECT_EQ(high(), a);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x7E;
    WmFillSpriteHighTableRail();
    EXPECT_EQ(high(), b);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x7E);
    EXPECT_EQ(B(0x02006D50), 0x77);
    // The port's three address bytes sit above its data byte, hence the shift. Starting at 0x6D30,
    // 32 writes end at 0x6D50.
    EXPECT_EQ(EmuMapRead32(kEmuWramPort) >> 8, 0x6D50u);  // the port's address moved on
}

// ---- Display set-up ----------------------------------------------------------------------

std::vector<uint8_t> Bytes(uint32_t a, uint32_t n) {
    std::vector<uint8_t> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(B(a + i));
    return v;
}

TEST_F(WorldMapSpritesTest, HdmaSetUpsProgramChannelsAndLineTables) {
    using V = std::vector<uint8_t>;
    WmSetUpFlightHdma();
    // Reads a channel's control byte, target register, three-byte table address and indirect bank.
    // Channel 4's 0x9F, 0, 0 points to the line table checked at 0x0200009F.
    auto channel = [](uint32_t n) {
        const uint32_t r = 0x03007300 + 16 * n;
        return V{B(r), B(r + 1), B(r + 2), B(r + 3), B(r + 4), B(r + 7)};
    };
    EXPECT_EQ(channel(4), (V{0x42, 0x1B, 0x9F, 0x00, 0x00, 0x00}));
    EXPECT_EQ(channel(5), (V{0x42, 0x1C, 0xA6, 0x00, 0x00, 0x00}));
    EXPECT_EQ(channel(6), (V{0x42, 0x1D, 0xAD, 0x00, 0x00, 0x00}));
    EXPECT_EQ(channel(7), (V{0x42, 0x1E, 0xB4, 0x00, 0x00, 0x00}));
    EXPECT_EQ(channel(1), (V{0x42, 0x0F, 0xBB, 0x00, 0x00, 0x7E}));
    EXPECT_EQ(channel(2), (V{0x42, 0x32, 0x00, 0x60, 0x7E, 0x7E}));
    EXPECT_EQ(channel(3), (V{0x44, 0x26, 0x07, 0x62, 0x7E, 0x7E}));
    // Bit 7 of a count means a new value on every line, so 0xFC covers 124 lines and 0xE4 covers
    // 100, together 224. A zero count ends the table.
    for (uint32_t t : {0x0200009Fu, 0x020000A6u, 0x020000ADu, 0x020000B4u}) {
        EXPECT_EQ(B(t), 0xFC);
        EXPECT_EQ(W(t + 1), 0);  // pointers are the scale routines' business
        EXPECT_EQ(B(t + 3), 0xE4);
        EXPECT_EQ(B(t + 6), 0);
    }
    // The second pointer continues where the first 124 lines stop: 0x6007 + 2 * 124 = 0x60FF. The
    // next table feeds four bytes a line, so 0x620E + 4 * 124 = 0x63FE.
    EXPECT_EQ(Bytes(0x02006000, 7), (V{0xFC, 0x07, 0x60, 0xE4, 0xFF, 0x60, 0}));
    EXPECT_EQ(Bytes(0x02006207, 7), (V{0xFC, 0x0E, 0x62, 0xE4, 0xFE, 0x63, 0}));
    EXPECT_EQ(B(0x0300720C), 0);

    // Channel 1 is left out of the wipe because the ground set-up doesn't program it; the 0x99
    // fill further down confirms that.
    for (uint32_t n : {2u, 3u, 4u, 5u, 6u, 7u}) std::memset(EmuMemory::InternalRam() + 0x7300 + 16 * n, 0, 16);
    WmSetUpGroundHdma();
    EXPECT_EQ(channel(1), (V{0x42, 0x0F, 0xBB, 0x00, 0x00, 0x7E}));  // kept
    EXPECT_EQ(channel(4), (V{0x42, 0x1B, 0x9F, 0x00, 0x00, 0x00}));
    EXPECT_EQ(channel(3), (V{0x44, 0x26, 0x07, 0x62, 0x7E, 0x7E}));
    std::memset(EmuMemory::InternalRam() + 0x7310, 0x99, 16);
    WmSetUpGroundHdma();
    EXPECT_EQ(B(0x03007310), 0x99);
}

TEST_F(WorldMapSpritesTest, SkyGradientFadesToBlackOverOneHundredFortyFourLines) {
    for (uint32_t i = 0; i < 0x220; ++i) SetB(0x02006000 + i, 0x55);
    WmBuildSkyGradient();
    // Two bytes a line, starting where channel 2's line table points. The 144 lines end at 0x6007
    // + 0x120 = 0x6127, where the zeros begin. The bytes on either side belong to the neighbouring
    // line tables and must stay.
    auto line = [](uint32_t i) { return std::pair<int, int>{B(0x02006007 + 2 * i), B(0x02006008 + 2 * i)}; };
    EXPECT_EQ(line(0), (std::pair<int, int>{0x92, 0x69}));
    EXPECT_EQ(line(1), (std::pair<int, int>{0x91, 0x68}));
    EXPECT_EQ(line(9), (std::pair<int, int>{0x90, 0x68}));
    EXPECT_EQ(line(143), (std::pair<int, int>{0x80, 0x60}));
    for (uint32_t a = 0x02006127; a <= 0x02006206; ++a) ASSERT_EQ(B(a), 0) << std::hex << a;
    EXPECT_EQ(B(0x02006207), 0x55);
    EXPECT_EQ(B(0x02006006), 0x55);
}

TEST_F(WorldMapSpritesTest, StepTableRowsCountWholeStepsPerFrame) {
    SetB(0x0200BC43, 0x77);
    WmBuildStepTable();
    // Row n gives the whole steps done after k + 1 of 32 frames, rounded down. For n = 5 the entry
    // is 0 up to k = 5 (30 / 32), 1 at k = 6 (35 / 32) and 5 at k = 31. The 31 rows end just
    // before 0x0200BC42.
    for (uint32_t n = 1; n <= 31; ++n)
        for (uint32_t k = 0; k < 32; ++k)
            ASSERT_EQ(B(0x0200B862 + 32 * (n - 1) + k), n * (k + 1) / 32) << n << " " << k;
    EXPECT_EQ(B(0x0200BC42), 0);
    EXPECT_EQ(B(0x0200BC43), 0x77);
    EXPECT_EQ(W(0x02000066), 0x20);
}

TEST_F(WorldMapSpritesTest, VramClearsGoThroughThePortAndHighByteWritesChangeNothing) {
    std::memset(EmuMemory::Vram(), 0x5A, kEmuVramSize);
    WmClearVramMaps();
    auto vram = [](uint32_t o) { return EmuMemory::Vram()[o]; };
    // These are byte offsets; the port counts words, so 0x8000 is word 0x4000 and 0xA000 is word
    // 0x5000.
    for (uint32_t o = 0x8000; o < 0x8800; ++o) ASSERT_EQ(vram(o), 0) << std::hex << o;
    for (uint32_t o = 0xA000; o < 0xA040; ++o) ASSERT_EQ(vram(o), 0) << std::hex << o;
    EXPECT_EQ(vram(0x7FFF), 0x5A);
    EXPECT_EQ(vram(0x8800), 0x5A);
    EXPECT_EQ(vram(0xA040), 0x5A);

    // The whole of VRAM is compared, since the writes must leave it as it was; that the routine
    // ran shows only in the port registers checked after it.
    std::vector<uint8_t> before(EmuMemory::Vram(), EmuMemory::Vram() + kEmuVramSize);
    WmWriteVramHighBytes();
    EXPECT_EQ(0, std::memcmp(before.data(), EmuMemory::Vram(), kEmuVramSize));
    EXPECT_EQ(B(0x03007115), 0x80);
    EXPECT_EQ(W(0x03007116), 0x4C00);
    EXPECT_EQ(B(0x03007119), 0x40);
}

}  // namespace

}  // namespace worldmap_sprites_test
