// Character sheets: loading with their palettes, the state records and lookups, the
// battle party sheets (colour sets, tones, wipes, animations), the per-frame uploads of
// visible cells, and the sheet drawers read back from a real X window.
#include "render/char_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/field_sprites.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace char_sheets_test {

namespace {

using render_test::Bytes;
using render_test::Near;
using render_test::Pixel;
using render_test::Rgb;

using Palette3 = std::vector<std::array<uint8_t, 3>>;
using Palette4 = std::vector<std::array<uint8_t, 4>>;

// A palette whose entry 1 is the given colour (entry 0 black, the rest grey).
Palette3 PaletteWith(std::array<uint8_t, 3> entry1) {
    // Tests look at entry 1, and the pictures they write are filled with index 1, so its colour
    // tells which file or cache a palette came from.
    Palette3 p(256, {128, 128, 128});
    p[0] = {0, 0, 0};
    p[1] = entry1;
    return p;
}

// Palettes are stored as four bytes an entry, red, green, blue, alpha, so entry i starts at byte 4
// * i.
std::array<uint8_t, 4> Entry(const uint8_t* palette, int i) {
    return {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], palette[4 * i + 3]};
}

// Texture slots, sheet states, party sheets and the emulated memory are shared by the whole
// process, so each test starts from a full reset. MakeSheet() supplies a sheet for tests that do
// not exercise the loader.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxResetCharacterPaletteCache();
        // Releasing a slot also resets its sheet state, so no tint, key or draw state carries over
        // from an earlier test.
        for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) GfxReleaseTextureSlot(slot);
        GfxResetBattleSheets();
        // Clears the 128 sprite entries of 8 bytes each, so only sprites placed by a test can
        // trigger uploads.
        std::memset(EmuMemory::Oam(), 0, 1024);
        // This byte holds a bit for each member drawn as a sprite; left set, it would make
        // GfxIsMemberSheetAnimated() answer 0.
        EmuMapWrite8(0x0200617F, 0);
        // A slot of -1 marks a tile without a bound sheet.
        for (ObjTileImage& b : g_objTileImages) b.slot = -1;
        // The backdrop is grey 40, so a pixel that still reads 40 was not drawn on.
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    }
    void TearDown() override {
        for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) GfxReleaseTextureSlot(slot);
    }

    // A sheet made without a file: indices top row first, the palette as given, a name
    // and a GL texture.
    static TextureSlot* MakeSheet(int slot, int w, int h, const Palette4& palette, const Bytes& idx,
                                  const char* name = "character/char10.bmp.gz") {
        // The name is more than a label: the drawers choose their cell inset from it and the
        // colour sets their palette variant. It is set here because no file is loaded that would
        // supply it.
        render_test::MakePalettedSlot(slot, w, h, palette, idx);
        TextureSlot* s = GfxGetTextureSlot(slot);
        std::strncpy(s->fileName, name, sizeof s->fileName - 1);
        GfxUploadTextureSlot(slot);
        return s;
    }

    static Palette4 Colours(std::initializer_list<std::array<uint8_t, 4>> first) {
        // Entries beyond the given ones are opaque black. The list must not exceed 256 colours,
        // since the copy does not check.
        Palette4 p(256, {0, 0, 0, 255});
        size_t i = 0;
        for (const auto& c : first) p[i++] = c;
        return p;
    }
};

// ---- loading ---------------------------------------------------------------------------

TEST_F(SheetTest, LoadingTheSameSheetTwiceReadsItOnce) {
    // The loader answers 1 when it has to read the sheet and 0 when the slot already holds that
    // file.
    render_test::DataFolder data;
    data.Write("character/char00.bmp.gz", render_test::Bmp8(96, 48, PaletteWith({10, 20, 30}), Bytes(96 * 48, 1)));
    EXPECT_EQ(GfxLoadCharacterSheet(18, "character/char00.bmp.gz", 0), 1);
    TextureSlot* s = GfxGetTextureSlot(18);
    ASSERT_NE(s->pixels, nullptr);
    EXPECT_EQ(s->kind, kSlotKindBmp8);
    EXPECT_EQ(s->cellWidth, 48);
    EXPECT_EQ(s->cellHeight, 48);
    EXPECT_NE(s->texture, -1) << "uploaded through the working palette at once";
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{10, 20, 30, 255}));

    // The changed byte and the deleted file together show that the second call neither reads the
    // disk nor resets the palette.
    s->workingPalette[4] = 99;
    data.Remove("character/char00.bmp.gz");
    EXPECT_EQ(GfxLoadCharacterSheet(18, "character/char00.bmp.gz", 0), 0);
    EXPECT_EQ(s->workingPalette[4], 99) << "the palette is left as it is";

    // A missing file still answers 1 and leaves the slot without pixels.
    EXPECT_EQ(GfxLoadCharacterSheet(19, "character/char77.bmp.gz", 0), 1);
    EXPECT_EQ(GfxGetTextureSlot(19)->pixels, nullptr);
    // The number is written in hexadecimal: 0x77 gives char77.
    GfxLoadCharacterSheetById(20, 0x77, 0);
    EXPECT_STREQ(GfxGetTextureSlot(20)->fileName, "character/char77.bmp.gz");
}

// The hexadecimal digits after "char" form the character number, so char0a_p is 0x0A and char3e07
// is 0x3E07, not 0x3E. A number with a cached party palette takes that palette in place of the one
// in the file.
TEST_F(SheetTest, CharacterNumberAfterCharPicksTheCachedPalette) {
    render_test::DataFolder data;
    data.Write("character/char0a.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({1, 2, 3}), Bytes(48 * 48, 1)));
    // The cache is filled before char0a_p is written, so the colour 1, 2, 3 can only come from
    // char0a.
    GfxReloadCharacterPalettes();  // fills the cache (other characters' files are missing)
    ASSERT_EQ(GfxIsCharacterPaletteCacheFilled(), 1);
    data.Write("character/char0a_p.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({200, 0, 0}), Bytes(48 * 48, 1)));
    data.Write("character/char3e07.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({9, 9, 9}), Bytes(48 * 48, 1)));

    GfxLoadCharacterSheet(19, "character/char0a_p.bmp.gz", 0);
    EXPECT_EQ(Entry(GfxGetTextureSlot(19)->workingPalette, 1), (std::array<uint8_t, 4>{1, 2, 3, 255}))
        << "0x0A: the party palette";
    // A new palette changes the look of each pixel, so the cells are marked for upload.
    EXPECT_EQ(GfxGetSheetState(19)->dirtyMask[0][0], 0xFF);

    GfxLoadCharacterSheet(20, "character/char3e07.bmp.gz", 0);
    EXPECT_EQ(Entry(GfxGetTextureSlot(20)->workingPalette, 1), (std::array<uint8_t, 4>{9, 9, 9, 255}))
        << "0x3E07: no party palette";

    // With the last argument 1, the sheet keeps the red of its own file even though the cache
    // holds a palette for 0x0A.
    GfxLoadCharacterSheet(21, "character/char0a_p.bmp.gz", 1);
    EXPECT_EQ(Entry(GfxGetTextureSlot(21)->workingPalette, 1), (std::array<uint8_t, 4>{200, 0, 0, 255}))
        << "keepLayout applies no palette";
    EXPECT_EQ(GfxGetTextureSlot(21)->cellWidth, 32) << "keepLayout keeps the plain upload cells";
}

TEST_F(SheetTest, BattleGraphicChoosesSheetAndVariant) {
    // Both tables are indexed by battle graphic. The sheet alone does not settle the variant:
    // graphics 14 and 23 both use sheet 0x0E, but with draw states 1 and 0.
    const int sheet[24] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
                           0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x0E};
    const int variant[24] = {2, 1, 4, 4, 0, 0, 0, 3, 3, 4, 5, 3, 3, 5, 1, 0, 0, 3, 6, 1, 0, 3, 3, 0};
    char name[64];
    for (int g = 0; g < 24; ++g) {
        // The graphics go round the four members, and member m uses slot 18 + m. Member 0
        // therefore ends with graphic 20, sheet 0x14, which is the name checked after the loop.
        GfxLoadBattleCharacterSheet(g % 4, g);
        // Without the game's variant table every sheet takes its plain file.
        std::snprintf(name, sizeof name, "character/char%02x.bmp.gz", sheet[g]);
        EXPECT_STREQ(GfxGetTextureSlot(18 + g % 4)->fileName, name) << g;
        const CharacterSheetState* st = GfxGetSheetState(18 + g % 4);
        EXPECT_EQ(st->drawState, variant[g]);
        EXPECT_EQ(st->paramKey, variant[g]);
        EXPECT_EQ(st->colorSet, -1);
        EXPECT_EQ(GfxGetPartySheet(g % 4)->battleGraphic, g);
        EXPECT_EQ(GfxGetPartySheet(g % 4)->sheetLoaded, 1);
        EXPECT_EQ(GfxIsPartySheetKind18(g % 4), g == 18 ? 1 : 0);
    }
    // The reset clears the loaded flags but leaves the slot names, so a rejected graphic shows as
    // a flag still 0 and a name still unchanged.
    GfxResetBattleSheets();
    GfxLoadBattleCharacterSheet(0, 255);
    GfxLoadBattleCharacterSheet(0, 24);  // outside the tables
    EXPECT_EQ(GfxGetPartySheet(0)->sheetLoaded, 0);
    EXPECT_STREQ(GfxGetTextureSlot(18)->fileName, "character/char14.bmp.gz") << "left as it was";
    // Member 4 would land on slot 22, so a marker name there reveals a write past the party.
    GfxSetTextureSlotName(22, "x", 0);
    GfxLoadBattleCharacterSheet(4, 3);  // not a party member
    EXPECT_STREQ(GfxGetTextureSlot(22)->fileName, "x");
}

// ---- state ---------------------------------------------------------------------------------

TEST_F(SheetTest, ResetStateAndTintsByParameter) {
    // States exist for slots 18 to 145, and the sheet index is the slot minus 18, so slot 30 has
    // index 12. A neutral state has a tint of 255, which multiplies by one, an added colour of 0,
    // and -1 for no draw state and no key.
    const CharacterSheetState* st = GfxGetSheetState(30);
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(GfxGetSheetState(17), nullptr);
    EXPECT_EQ(GfxGetSheetState(146), nullptr);
    EXPECT_EQ(st->sheetIndex, 12);
    EXPECT_EQ(st->drawState, -1);
    EXPECT_EQ(st->paramKey, -1);
    EXPECT_EQ(st->tintColor[3], 255);
    EXPECT_EQ(st->addColor[0], 0);

    // Slots 30 and 31 share key 3 while 32 has key 9, so a call by key must reach both of the
    // first two and leave the third alone.
    GfxSetSheetParam(30, 3);
    GfxSetSheetParam(31, 3);
    GfxSetSheetParam(32, 9);
    GfxSetSheetTintColorByParam(3, 10, 20, 30, 40);
    GfxSetSheetAddColorByParam(9, 1, 2, 3, 4);
    EXPECT_EQ(GfxGetSheetState(31)->tintColor[1], 20);
    EXPECT_EQ(GfxGetSheetState(32)->tintColor[1], 255);
    EXPECT_EQ(GfxGetSheetState(32)->addColor[3], 4);
    // Key 9 is outside the range this reset covers, so slot 32 keeps its added colour.
    GfxResetSheetTints();  // keys 0 to 7 only
    EXPECT_EQ(GfxGetSheetState(31)->tintColor[1], 255);
    EXPECT_EQ(GfxGetSheetState(32)->addColor[3], 4);

    GfxSetSheetTintColor(30, 5, 6, 7, 8);
    EXPECT_EQ(GfxGetSheetState(30)->tintColor[2], 7);
    GfxReleaseTextureSlot(30);
    EXPECT_EQ(GfxGetSheetState(30)->paramKey, -1) << "a release resets the state";
    EXPECT_EQ(GfxGetSheetState(30)->tintColor[2], 255);
}

TEST_F(SheetTest, LookupsCountOnlySheetsWithAWorkingPalette) {
    const Palette4 pal = Colours({{0, 0, 0, 0}});
    MakeSheet(20, 16, 16, pal, Bytes(256, 0));
    MakeSheet(25, 16, 16, pal, Bytes(256, 0));
    // All three slots get the same key and state, but slot 22 has no palette to work on and is
    // passed over. Matches are numbered by rising slot: 0 is slot 20, 1 is slot 25, and 2 finds
    // nothing.
    for (int slot : {20, 22, 25}) {
        GfxSetSheetParam(slot, 4);
        GfxSetSheetState(slot, 2);
    }
    EXPECT_EQ(GfxCountSheetsByParam(4), 2) << "slot 22 holds no picture";
    EXPECT_EQ(GfxFindSheetByParam(4, 0), GfxGetTextureSlot(20));
    EXPECT_EQ(GfxFindSheetByParam(4, 1), GfxGetTextureSlot(25));
    EXPECT_EQ(GfxFindSheetByParam(4, 2), nullptr);
    EXPECT_EQ(GfxCountSheetsByState(2), 2);
    EXPECT_EQ(GfxFindSheetByState(2, 1), GfxGetTextureSlot(25));
    EXPECT_EQ(GfxCountSheetsByState(3), 0);
}

TEST_F(SheetTest, DrawState7TakesTheCachedFfPaletteOnce) {
    render_test::DataFolder data;
    data.Write("character/charff.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({7, 77, 177}), Bytes(48 * 48, 1)));
    GfxReloadCharacterPalettes();
    // The sheet starts with grey 50 in entry 1, so a change to 7, 77, 177 must come from the
    // cached palette.
    TextureSlot* s = MakeSheet(84, 16, 16, Colours({{0, 0, 0, 0}, {50, 50, 50, 255}}), Bytes(256, 1),
                               "character/charff.bmp.gz");
    GfxSetSheetState(84, 7);
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{7, 77, 177, 255}));
    EXPECT_EQ(GfxGetSheetState(84)->drawState, 7);
    EXPECT_EQ(GfxGetSheetState(84)->dirtyMask[1][5], 0xFF);
    // The copy is made on the change into state 7. The marker 1 would be overwritten if setting
    // the same state again repeated it.
    s->workingPalette[4] = 1;
    GfxSetSheetState(84, 7);  // already 7: nothing copied
    EXPECT_EQ(s->workingPalette[4], 1);
}

// ---- palettes --------------------------------------------------------------------------------

TEST_F(SheetTest, RestoreAndFadeAllSheets) {
    // A sheet keeps two palettes: the one at the head of its pixel block, as loaded, and the
    // working one that tints alter. Restoring copies the first over the second and marks the cells
    // for upload.
    TextureSlot* s = MakeSheet(18, 16, 16, Colours({{0, 0, 0, 0}, {100, 150, 200, 255}}), Bytes(256, 1));
    s->workingPalette[4] = 1;
    GfxRestoreSheetPalette(18);
    EXPECT_EQ(s->workingPalette[4], 100);
    EXPECT_EQ(GfxGetSheetState(18)->dirtyMask[0][0], 0xFF);

    struct Case {
        int level;
        std::array<uint8_t, 4> tint, add;
    };
    // Level 1 leaves the sheet neutral. The middle rows fit an added alpha of 255 - 8 * level: 175
    // for level 10 and 15 for level 30. Level 31 goes to 0, not to the 7 that this formula would
    // give.
    const Case cases[] = {{1, {255, 255, 255, 255}, {0, 0, 0, 0}},
                          {10, {255, 255, 255, 0}, {255, 255, 255, 175}},
                          {30, {255, 255, 255, 0}, {255, 255, 255, 15}},
                          {31, {255, 255, 255, 0}, {255, 255, 255, 0}}};
    for (const Case& c : cases) {
        GfxFadeAllSheets(c.level, nullptr);
        const CharacterSheetState* st = GfxGetSheetState(18);
        EXPECT_EQ(std::memcmp(st->tintColor, c.tint.data(), 4), 0) << c.level;
        EXPECT_EQ(std::memcmp(st->addColor, c.add.data(), 4), 0) << c.level;
    }
    // Colours from a given palette set; alpha stays.
    std::vector<uint8_t> palettes(128 * 1024, 0);
    // The set has 1024 bytes for each sheet, and slot 18 is sheet 0, so bytes 4 to 7 are its entry
    // 1.
    palettes[4] = 11;
    palettes[5] = 22;
    palettes[6] = 33;
    palettes[7] = 44;
    // The alpha differs from the 44 in the given set, so the check can tell which of the two was
    // kept.
    s->workingPalette[7] = 200;
    GfxFadeAllSheets(0, palettes.data());
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{11, 22, 33, 200}));

    uint8_t grey[1024];
    std::memset(grey, 7, sizeof grey);
    // The grey is made from the current colours of sheet 0, 11, 22 and 33: 3.3 + 13.2 + 3.3 =
    // 19.8, cut to 19.
    GfxGreySheetPalette(grey, 0);
    EXPECT_EQ(grey[4], static_cast<uint8_t>(0.3 * 11 + 0.6 * 22 + 0.1 * 33));
    EXPECT_EQ(grey[6], grey[4]);
    EXPECT_EQ(grey[7], 7) << "alpha untouched";
}

// ---- battle party sheets ----------------------------------------------------------------------

TEST_F(SheetTest, BlueAndGreyTonesRebuildFromTheGreenChannel) {
    // Red and blue of entries 1 and 2 are zero, so the tones can only come from green. In the blue
    // tone a green of 20 gives blue 70, while 100 stops at the channel limit of 255.
    TextureSlot* s = MakeSheet(18, 16, 16, Colours({{9, 9, 9, 0}, {0, 100, 0, 255}, {0, 20, 0, 255}}), Bytes(256, 1));
    GfxApplySheetBlueTone(0);
    EXPECT_EQ(Entry(s->workingPalette, 0), (std::array<uint8_t, 4>{9, 9, 9, 0})) << "entry 0 unchanged";
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{93, 114, 255, 255}));
    EXPECT_EQ(Entry(s->workingPalette, 2), (std::array<uint8_t, 4>{18, 23, 70, 255}));
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 5);
    // The tone is skipped while colorSet already names it; running it twice would otherwise tint
    // colours that are tinted already.
    s->workingPalette[4] = 1;
    GfxApplySheetBlueTone(0);
    EXPECT_EQ(s->workingPalette[4], 1) << "already blue";
    // The result is 100, the green of the original palette, and not the 114 left by the blue tone,
    // so changing tones starts from the untinted colours.
    GfxApplySheetGreyTone(0);
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{100, 100, 100, 255}));
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 4);
}

TEST_F(SheetTest, EndOfATintPassKeepsWhatWasAskedAndUndoesTheRest) {
    TextureSlot* s = MakeSheet(18, 16, 16, Colours({{9, 9, 9, 0}, {0, 100, 0, 255}, {0, 20, 0, 255}}), Bytes(256, 1));
    const std::array<uint8_t, 4> untinted{0, 100, 0, 255}, grey{100, 100, 100, 255};
    // A tint lasts only while it is asked for. GfxEndCharacterTint() keeps the tint if it was
    // requested since the previous end and otherwise restores the palette and sets colorSet to 0.
    GfxApplySheetGreyTone(0);  // tinted in this pass
    GfxEndCharacterTint(0);
    EXPECT_EQ(Entry(s->workingPalette, 1), grey);
    // The tone is already in place, so no colour changes here, but the call must still count as a
    // request, or the next end would remove it.
    GfxApplySheetGreyTone(0);  // asked again in the next pass
    GfxEndCharacterTint(0);
    EXPECT_EQ(Entry(s->workingPalette, 1), grey);
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 4);
    GfxEndCharacterTint(0);    // a pass that asks for nothing
    EXPECT_EQ(Entry(s->workingPalette, 1), untinted);
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0);
    GfxEndCharacterTint(0);
    EXPECT_EQ(Entry(s->workingPalette, 1), untinted);
    // Status colour sets end the same way.
    GfxSetMemberSheetColorSet(0, 1);
    // Asking twice within one pass counts as one request: the first end keeps the set and the
    // second drops it.
    GfxSetMemberSheetColorSet(0, 1);
    GfxEndCharacterTint(0);
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 2);
    GfxEndCharacterTint(0);
    EXPECT_EQ(GfxGetSheetState(18)->colorSet, 0);
    EXPECT_EQ(Entry(s->workingPalette, 1), untinted);
    // Nothing is checked after this call; it only has to return for a member number outside the
    // party.
    GfxEndCharacterTint(4);  // not a party member
}

TEST_F(SheetTest, ColourSetsAndSingleColour) {
    TextureSlot* s = MakeSheet(19, 16, 16, Colours({{0, 0, 0, 0}, {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}),
                               Bytes(256, 1));
    // The index is one below the table entry and the colorSet value. The low half of the entry, A,
    // colours palette entry 3, and the high half, B, colours entries 4 to 6. Each 5-bit channel
    // comes out as about 8.1 times its value: 21 gives 170 and 16 gives 130.
    GfxSetMemberSheetColorSet(1, 0);  // table entry 1: 0x32103AF5
    // A = 0x3AF5: red 21, green 23, blue 14; B = 0x3210: red 16, green 16, blue 12.
    EXPECT_EQ(Entry(s->workingPalette, 3), (std::array<uint8_t, 4>{170, 186, 113, 255}));
    for (int e = 4; e <= 6; ++e) EXPECT_EQ(Entry(s->workingPalette, e), (std::array<uint8_t, 4>{130, 130, 97, 255}));
    EXPECT_EQ(GfxGetSheetState(19)->colorSet, 1);
    s->workingPalette[12] = 5;
    GfxSetMemberSheetColorSet(1, 0);
    EXPECT_EQ(s->workingPalette[12], 5) << "the same set again changes nothing";
    // Here A = 0x001A has only red 26, which gives 211, and B = 0x7C1F has red and blue 31, which
    // give 251.
    GfxSetMemberSheetColorSet(1, 5);  // entry 6: 0x7C1F001A; the palette is first restored
    EXPECT_EQ(Entry(s->workingPalette, 3), (std::array<uint8_t, 4>{211, 0, 0, 255}));
    EXPECT_EQ(Entry(s->workingPalette, 4), (std::array<uint8_t, 4>{251, 0, 251, 255}));

    // For this graphic the request for set 3 is ignored, so colorSet still holds 6 from the call
    // before.
    GfxGetPartySheet(1)->battleGraphic = 15;
    GfxSetMemberSheetColorSet(1, 2);
    EXPECT_EQ(GfxGetSheetState(19)->colorSet, 6) << "battle graphic 15 keeps its colours";

    GfxSetMemberSheetColor(1, 0x7FFF);
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{251, 251, 251, 255}));
    EXPECT_EQ(GfxGetSheetState(19)->singleColorSet, 1);
    // Stepping the battle sheets clears the single-colour flag, so it marks only a colour set
    // since the last step.
    GfxStepBattleSheets();
    EXPECT_EQ(GfxGetSheetState(19)->singleColorSet, 0);
}

TEST_F(SheetTest, ColourSetIndexBeyondTheTableChangesNoColour) {
    // The table holds entries 0 to 6 (index -1 to 5); a larger index from the battle code
    // must not read what follows the table.
    TextureSlot* s = MakeSheet(19, 16, 16, Colours({{0, 0, 0, 0}, {1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}}),
                               Bytes(256, 1));
    // The first 1024 bytes of the block are the palette as loaded, which is what a restore must
    // bring back.
    const Bytes block(s->pixels, s->pixels + 1024);
    // The values lie on both sides of the valid range, -1 to 5, with 6 and -2 right next to it.
    for (int index : {6, 7, 1000, -2}) {
        SCOPED_TRACE(index);
        GfxSetMemberSheetColorSet(1, index);
        EXPECT_EQ(Bytes(s->workingPalette, s->workingPalette + 1024), block) << "only the restore of the block palette";
        // The set number is recorded even when no colour was found for it: 1000 gives 1001, and -2
        // gives -1.
        EXPECT_EQ(GfxGetSheetState(19)->colorSet, index + 1);
        EXPECT_EQ(GfxGetSheetState(19)->dirtyMask[0][0], 0xFF);
    }
}

TEST_F(SheetTest, BattleLoadOfASmallSheetSavesOnlyItsOwnPixels) {
    render_test::DataFolder data;
    Bytes idx(48 * 48);
    // The indices run from 1 to 5 and are never 0, so the copied 2304 bytes cannot be confused
    // with the cleared remainder.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(1 + i % 5);
    data.Write("character/char00.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({10, 20, 30}), idx));
    PartySheet* p = GfxGetPartySheet(0);
    // A fill of 0xEE shows any byte that the load neither copies nor clears.
    std::memset(p->work.savedPixels, 0xEE, sizeof p->work.savedPixels);
    GfxLoadBattleCharacterSheet(0, 0);  // graphic 0: sheet 0x00
    ASSERT_NE(GfxGetTextureSlot(18)->pixels, nullptr);
    EXPECT_EQ(std::memcmp(p->work.savedPixels, idx.data(), idx.size()), 0);
    EXPECT_TRUE(std::all_of(p->work.savedPixels + idx.size(), p->work.savedPixels + sizeof p->work.savedPixels,
                            [](uint8_t b) { return b == 0; }))
        << "the rest of the 128 KB block is cleared, not read from beyond the sheet";

    data.Remove("character/char00.bmp.gz");
    // Without the release, the slot would still hold the sheet under the same name, and the load
    // would not go to the missing file.
    GfxReleaseTextureSlot(18);
    GfxLoadBattleCharacterSheet(0, 0);
    EXPECT_EQ(GfxGetTextureSlot(18)->pixels, nullptr);
    EXPECT_TRUE(std::all_of(p->work.savedPixels, p->work.savedPixels + sizeof p->work.savedPixels,
                            [](uint8_t b) { return b == 0; }))
        << "a missing sheet saves nothing";
    // The flag records that a load was made for the member, not that a picture was found, so code
    // that needs pixels has to look at the slot.
    EXPECT_EQ(p->sheetLoaded, 1);
}

TEST_F(SheetTest, ColourSetOfCharacter0ATakesItsPaletteVariant) {
    render_test::DataFolder data;
    // The variant file is recognised by entry 1, since its colours are unlike those of the sheet
    // made below.
    data.Write("character/char0a_z.bmp.gz", render_test::Bmp8(48, 48, PaletteWith({66, 77, 88}), Bytes(48 * 48, 1)));
    TextureSlot* s = MakeSheet(20, 16, 16, Colours({{0, 0, 0, 0}, {1, 1, 1, 255}}), Bytes(256, 1),
                               "character/char0a.bmp.gz");
    // For this character, set 1 copies a whole palette from the variant file instead of
    // recolouring a few entries from the table.
    GfxSetMemberSheetColorSet(2, 1);
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{66, 77, 88, 255}));
    EXPECT_EQ(GfxGetSheetState(20)->colorSet, 2);
    // The previous variant is taken back first, so a missing file leaves the sheet in its loaded
    // colours and not in those of set 1.
    GfxSetMemberSheetColorSet(2, 2);  // variant 2 is missing: restored palette, nothing copied
    EXPECT_EQ(Entry(s->workingPalette, 1), (std::array<uint8_t, 4>{1, 1, 1, 255}));
}

TEST_F(SheetTest, AddColourFromTheMembersStatus) {
    MakeSheet(21, 16, 16, Colours({}), Bytes(256, 1));
    // The colour holds 5 bits a channel, red lowest. Each channel is multiplied by 8: 31, 10 and 1
    // become 248, 80 and 8.
    EmuMapWrite16(0x02007F38, 31 | 10 << 5 | 1 << 10);
    // The status records are 32 bytes apart, so member 3 is at offset 96.
    EmuMapWrite8(0x0200618F + 32 * 3, 0x07);  // (value & 0x0E) = 6
    GfxSetMemberSheetAddColorFromStatus(3);
    EXPECT_EQ(std::memcmp(GfxGetSheetState(21)->addColor, (const uint8_t[]){248, 80, 8, 255}, 4), 0);
    GfxClearMemberSheetAddColor(3);
    EXPECT_EQ(GfxGetSheetState(21)->addColor[3], 0);
    // 0x08 & 0x0E is 8, which is not zero and yet adds no colour; a plain test for non-zero would
    // be wrong here.
    EmuMapWrite8(0x0200618F + 32 * 3, 0x08);
    GfxSetMemberSheetAddColorFromStatus(3);
    EXPECT_EQ(GfxGetSheetState(21)->addColor[3], 0);
}

TEST_F(SheetTest, WipeErasesThenRestoresTheBandsIn24Steps) {
    constexpr int w = 64, h = 256;
    Bytes idx(w * h);
    // Index 1 is the one the wipe spares, so a third of the pixels must survive and the others
    // must become 0.
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<uint8_t>(1 + i % 3);  // 1, 2, 3, ...
    TextureSlot* s = MakeSheet(18, w, h, Colours({}), idx);
    PartySheet* p = GfxGetPartySheet(0);
    // This sheet did not come through the battle loader, so the saved copy that the restoring wipe
    // reads is filled by hand.
    std::memcpy(p->work.savedPixels, idx.data(), idx.size());
    // The colour indices follow the palette within the same block.
    uint8_t* pixels = s->pixels + s->paletteBytes;

    GfxStartMemberSheetWipe(0, 0);
    EXPECT_EQ(p->work.wipeMode, 0) << "nothing queued";
    // A wipe needs two calls: queueing chooses erase (0) or restore (1), and starting sets it
    // running. The start above, with nothing queued, left the mode at 0.
    GfxQueueMemberSheetWipe(0, 0);
    GfxStartMemberSheetWipe(0, 5);
    EXPECT_EQ(p->work.wipeMode, 0) << "steps above 4 start nothing";
    GfxStartMemberSheetWipe(0, 4);
    EXPECT_EQ(p->work.wipeMode, 1);
    // Each step handles two rows in every band, so 24 steps cover a band of 48 rows. The mode must
    // stay at 1 until the last step is done.
    for (int step = 0; step < 24; ++step) {
        ASSERT_EQ(p->work.wipeMode, 1) << step;
        GfxStepBattleSheets();
    }
    EXPECT_EQ(p->work.wipeMode, 0);
    EXPECT_EQ(p->work.wipeRow, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t before = idx[y * w + x], now = pixels[y * w + x];
            // Five bands of 48 rows make 240, so the last 16 rows of the sheet are outside the
            // wipe.
            if (y < 240)
                ASSERT_EQ(now, before == 1 ? 1 : 0) << x << "," << y;
            else
                ASSERT_EQ(now, before) << x << "," << y;
        }
    EXPECT_EQ(GfxGetSheetState(18)->dirtyMask[0][100], 0xFF);

    GfxQueueMemberSheetWipe(0, 1);
    GfxStartMemberSheetWipe(0, 0);
    // Twelve steps of two rows bring back rows 0 to 23. Column 2 is a good probe because it holds
    // index 2 in row 23 and index 3 in row 24, both of which the first wipe erased.
    for (int step = 0; step < 12; ++step) GfxStepBattleSheets();
    EXPECT_EQ(pixels[23 * w + 2], idx[23 * w + 2]) << "rows 0..23 of each band back after 12 steps";
    EXPECT_EQ(pixels[24 * w + 2], 0);
    for (int step = 0; step < 12; ++step) GfxStepBattleSheets();
    EXPECT_EQ(std::memcmp(pixels, idx.data(), idx.size()), 0);
}

TEST_F(SheetTest, SheetAnimationsBindWaveAndColour) {
    // Member -1 binds all four. Each animation has 16 cells with four corners of four colour
    // bytes, so [15][15] is the alpha of the last corner.
    GfxBindSheetAnimation(-1, 1);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(GfxGetPartySheet(m)->animation.slot, 18 + m);
    EXPECT_EQ(GfxGetPartySheet(2)->animation.colorA[15][15], 255);
    // Bit m stands for member m, so 0x02 turns off the animation of member 1 while its binding
    // stays.
    EmuMapWrite8(0x0200617F, 0x02);
    EXPECT_EQ(GfxIsMemberSheetAnimated(0), 1);
    EXPECT_EQ(GfxIsMemberSheetAnimated(1), 0) << "drawn as a sprite this frame";
    EXPECT_EQ(GfxIsMemberSheetAnimated(4), 0);
    GfxBindSheetAnimation(3, 0);
    EXPECT_EQ(GfxIsMemberSheetAnimated(3), 0);

    // The 5-bit values are multiplied by 8, so 31 gives 248 and 2 gives 16. Every bound member
    // receives the colour, and member 3, just unbound, keeps its zeros.
    GfxSetSheetAnimationColor(31, 2, 0);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.colorB[7][12], 248);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.colorB[7][13], 16);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.colorB[7][15], 255);
    EXPECT_EQ(GfxGetPartySheet(3)->animation.colorB[7][12], 0) << "unbound";

    // Only the horizontal wave is on, with amplitude 10. An offset is 10 * sin(angle) cut towards
    // zero: 50 degrees gives 7 and 200 gives -3. The bottom of each row uses the angle of the next
    // row's top, so the strips join without gaps. The 30 is added after the offsets are made.
    GfxWaveSheetAnimations(1, 0, 10, 30);
    const SheetAnimation& an = GfxGetPartySheet(0)->animation;
    EXPECT_EQ(an.waveFlag, 1);
    // Rows take angles (0, 50), (50, 100), (100, 150), (150, 200).
    const int top[4] = {0, 7, 9, 5}, bottom[4] = {7, 9, 5, -3};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            const int16_t* o = an.offsets[4 * row + col];
            EXPECT_EQ(o[0], bottom[row]) << row;  // bottom-left dx
            EXPECT_EQ(o[2], bottom[row]) << row;  // bottom-right dx
            EXPECT_EQ(o[4], top[row]) << row;     // top-left dx
            EXPECT_EQ(o[1], 0);                   // no vertical wave
        }
    EXPECT_EQ(an.waveAngle, 30);
    // 30 + 345 is stored as 375; the whole turn is taken off in the following call, so the stored
    // angle may pass 360 in between.
    GfxWaveSheetAnimations(1, 1, 10, 345);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.waveAngle, 375);
    GfxWaveSheetAnimations(1, 1, 10, 0);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.waveAngle, 15) << "whole turns removed";
}

// ---- per-frame uploads -----------------------------------------------------------------------

void PutSprite(int entry, uint16_t a0, uint16_t a1, uint16_t a2) {
    // Each sprite entry takes 8 bytes, with three 16-bit attributes stored low byte first. The
    // last two bytes are left alone.
    uint8_t* e = EmuMemory::Oam() + 8 * entry;
    e[0] = static_cast<uint8_t>(a0), e[1] = static_cast<uint8_t>(a0 >> 8);
    e[2] = static_cast<uint8_t>(a1), e[3] = static_cast<uint8_t>(a1 >> 8);
    e[4] = static_cast<uint8_t>(a2), e[5] = static_cast<uint8_t>(a2 >> 8);
}

TEST_F(SheetTest, VisibleSheetsUploadTheirDirtyCells) {
    TextureSlot* s = MakeSheet(40, 64, 64, Colours({{0, 0, 0, 0}, {255, 0, 0, 255}}), Bytes(64 * 64, 1));
    // This source rectangle is what a visible sprite of the sheet uploads, so only the cells under
    // x 16..31, y 0..15 should become clean.
    s->sourceX = 16;
    s->sourceY = 0;
    s->drawWidth = 16;
    s->drawHeight = 16;
    // Only the working palette changes; the texture still shows red until its cells are uploaded,
    // which lets the texels below tell the two apart.
    s->workingPalette[4 + 1] = 255;  // entry 1 becomes yellow
    GfxMarkSheetDirty(40);

    PutSprite(3, 0x0000, 0xC000, 40);  // not the port's own sprite: skipped
    GfxUploadVisibleSheetCells();
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 16, 0, 16, 16, 0), 1);

    // With 0xC000 in the first attribute the sprite counts as the port's own, and its third
    // attribute, 40, names the slot. The dirty checks use the sheet index, 40 - 18 = 22.
    PutSprite(3, 0xC000, 0xC000, 40);
    GfxUploadVisibleSheetCells();
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 16, 0, 16, 16, 0), 0);
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 0, 0, 16, 16, 0), 1) << "other cells stay dirty";
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 16, 0, 16, 16, 1), 1) << "the other buffer stays dirty";
    const auto texels = render_test::TextureTexels(s->texture, 64, 64);
    // Texel (20, 5) is in the uploaded cell and is now yellow, while (5, 5) is in a dirty cell and
    // keeps the old red.
    EXPECT_EQ(render_test::Texel(texels, 64, 20, 5), (std::array<int, 4>{255, 255, 0, 255}));
    EXPECT_EQ(render_test::Texel(texels, 64, 5, 5), (std::array<int, 4>{255, 0, 0, 255}));

    // A bound tile uploads the binding's rectangle of the bound sheet.
    g_objTileImages[7].slot = 40;
    g_objTileImages[7].u = 0;
    g_objTileImages[7].v = 32;
    g_objTileImages[7].w = 32;
    g_objTileImages[7].h = 32;
    g_objTileImages[7].occlusionMode = -1;
    // The third attribute is now tile number 7, and the binding turns it into slot 40 with its own
    // rectangle, so the source rectangle set on the slot plays no part.
    PutSprite(3, 0xC000 | 50, 0xC000 | 60, 7);
    GfxUploadVisibleSheetCells();
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 0, 32, 32, 32, 0), 0);
    EXPECT_EQ(GfxAnySheetDirtyRect(22, 32, 32, 32, 32, 0), 1);
}

// ---- drawing ---------------------------------------------------------------------------------

TEST_F(SheetTest, SheetSpriteInsetsItsCellEdges) {
    // Red columns up to u, green from u on: how much red bleeds into the first drawn
    // column shows whether the texture rectangle starts a quarter pixel inside.
    const Palette4 pal = Colours({{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 255, 0, 255}});
    // The inset applies when the left edge is on a cell border, that is when 4u is a multiple of
    // the cell size: 4 * 48 = 192 is a multiple of 48, and 4 * 40 = 160 is not. For charff and
    // charfd the size is 64, which u 16 meets exactly.
    struct Case {
        const char* file;
        int u;
        bool inset;
    };
    const Case cases[] = {{"character/char10.bmp.gz", 48, true},   // 4u a multiple of 48
                          {"character/char10.bmp.gz", 40, false},
                          {"character/charff.bmp.gz", 40, false},  // 4u not a multiple of 64
                          {"character/charff.bmp.gz", 16, true},
                          {"character/charfd.bmp.gz", 16, true}};
    for (const Case& c : cases) {
        Bytes idx(96 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 96; ++x) idx[y * 96 + x] = x < c.u ? 1 : 2;
        MakeSheet(18, 96, 16, pal, idx, c.file);
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
        glDisable(GL_ALPHA_TEST);
        // 32 texels stretched over 480 pixels give 15 pixels a texel, so the first pixel centre
        // lies 1/30 of a texel past u. Linear filtering there mixes in nearly half of the red
        // neighbour, about 119, against about 55 a quarter texel further in.
        GfxDrawSheetSprite(18, 0, 0, 480, 16, c.u, 0, 32, 16, 0, 0);
        // Pixel 0 samples texel u + 0.03 without an inset (half red), u + 0.28 with one.
        const Rgb first = Pixel(0, 8);
        if (c.inset)
            EXPECT_LT(first[0], 80) << c.file << " u " << c.u << " " << render_test::Describe(first);
        else
            EXPECT_GT(first[0], 100) << c.file << " u " << c.u << " " << render_test::Describe(first);
    }
}

TEST_F(SheetTest, TintedDrawMultipliesThenAdds) {
    // A white sheet makes the order visible: white times red is red, and adding blue gives
    // magenta. Adding first would lose the blue in the multiplication.
    MakeSheet(18, 32, 32, Colours({{0, 0, 0, 0}, {255, 255, 255, 255}}), Bytes(32 * 32, 1));
    GfxSetSheetTintColor(18, 255, 0, 0, 255);
    GfxSetSheetAddColor(18, 0, 0, 255, 255);
    GfxDrawSheetTinted(18, 100, 100, 32, 32, 0, 0, 32, 32, 0, 0);
    EXPECT_TRUE(Near(Pixel(116, 116), {255, 0, 255}, 3));
    EXPECT_TRUE(Near(Pixel(133, 116), {40, 40, 40}));

    // Vertical flip: drawn from y + h upward, or from y + h / 2 during effect 158.
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // The last argument, 2, asks for the vertical flip. The sheet is one flat colour, so the
    // pixels show where the flipped picture lands, not its content.
    GfxDrawSheetTinted(18, 100, 100, 32, 32, 0, 0, 32, 32, 0, 2);
    EXPECT_TRUE(Near(Pixel(116, 101), {255, 0, 255}, 3));
    NBtlSetEffectType(158);
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // During effect 158 the picture ends at 100 + 16 = 116 and covers rows 84 to 115, so row 90 is
    // drawn and row 120 keeps the backdrop.
    GfxDrawSheetTinted(18, 100, 100, 32, 32, 0, 0, 32, 32, 0, 2);
    // The effect type is global and must be put back, or later flipped draws would be shifted too.
    NBtlSetEffectType(-1);
    EXPECT_TRUE(Near(Pixel(116, 90), {255, 0, 255}, 3));
    EXPECT_TRUE(Near(Pixel(116, 120), {40, 40, 40}));
}

TEST_F(SheetTest, ShadowSpriteSkipsPriorityBits400) {
    MakeSheet(18, 16, 16, Colours({{0, 0, 0, 0}, {0, 0, 255, 255}}), Bytes(256, 1));
    // The skipped draw comes first, so the backdrop at the probe pixel is still untouched when it
    // is checked.
    GfxDrawShadowSprite(18, 10, 10, 16, 16, 0, 0, 16, 16, 0, 0, 0x400);
    EXPECT_TRUE(Near(Pixel(18, 18), {40, 40, 40}));
    GfxDrawShadowSprite(18, 10, 10, 16, 16, 0, 0, 16, 16, 0, 0, 0x800);
    EXPECT_TRUE(Near(Pixel(18, 18), {0, 0, 255}, 3));
}

TEST_F(SheetTest, AnimationDrawsThroughItsColours) {
    MakeSheet(19, 32, 32, Colours({{0, 0, 0, 0}, {255, 255, 255, 255}}), Bytes(32 * 32, 1));
    // Without a binding the call draws nothing at all, not even the plain sheet.
    GfxDrawSheetAnimation(19, 100, 100, 32, 32, 0, 0, 32, 32, 0, 0);
    EXPECT_TRUE(Near(Pixel(116, 116), {40, 40, 40})) << "not bound";
    GfxBindSheetAnimation(1, 1);
    SheetAnimation* an = &GfxGetPartySheet(1)->animation;
    // The sheet is white, so the pixel shows the corner colour itself.
    GfxSetSheetAnimCornerA(an, 0, 0, 0, 255, 0, 255);  // the whole-rectangle draw uses cell 0, corner 0
    GfxDrawSheetAnimation(19, 100, 100, 32, 32, 0, 0, 32, 32, 0, 0);
    EXPECT_TRUE(Near(Pixel(116, 116), {0, 255, 0}, 3));

    // Waved: 4 x 4 cells with their own colours and offsets.
    render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    // A cell or corner of -1 means all of them. Everything is made white first, so that the red of
    // cell 5 stands out.
    GfxSetSheetAnimCornerA(an, -1, -1, 255, 255, 255, 255);
    GfxSetSheetAnimCornerA(an, 5, -1, 255, 0, 0, 255);
    // The flag switches from one rectangle to the 4 x 4 grid. Setting it by hand, without
    // GfxWaveSheetAnimations(), adds no wave offsets, so each cell stays on its 8 pixel square.
    an->waveFlag = 1;
    GfxDrawSheetAnimation(19, 100, 100, 32, 32, 0, 0, 32, 32, 0, 0);
    // Pixel 112 is 12 past the origin, and 12 / 8 = 1 in both directions, so the cell is 4 * 1 + 1
    // = 5. Pixel 104 is 4 past it and falls in cell 0.
    EXPECT_TRUE(Near(Pixel(112, 112), {255, 0, 0}, 3)) << "cell 5: row 1, column 1";
    EXPECT_TRUE(Near(Pixel(104, 104), {255, 255, 255}, 3));
}

}  // namespace

}  // namespace char_sheets_test
