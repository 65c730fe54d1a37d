// Character sheet uploads: strips, selection, dirty cells, the masked uploads of field
// sprites behind scenery, battle uploads, the character palette cache and variants, and
// the coloured cell draws, checked on real GL textures and read-back pixels.
#include "render/sheet_upload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/objects/object_motion.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/texture_slots.h"
#include "render_test_support.h"

namespace sheet_upload_test {

namespace {

using render_test::Bytes;
using render_test::Near;
using render_test::Pixel;
using render_test::Texel;
using render_test::TextureTexels;

using Palette4 = std::vector<std::array<uint8_t, 4>>;
using Texel4 = std::array<int, 4>;

const Texel4 kClear{0, 0, 0, 0}, kGreenTexel{0, 255, 0, 255};

// Builds a full palette of 256 entries: the listed colours fill it from entry 0 and the rest stay
// opaque black. Entry n takes four bytes in a slot's workingPalette, so workingPalette[4 * 2] is
// the red byte of entry 2 and workingPalette[4 + 2] the blue byte of entry 1.
Palette4 Colours(std::initializer_list<std::array<uint8_t, 4>> first) {
    Palette4 p(256, {0, 0, 0, 255});
    size_t i = 0;
    for (const auto& c : first) p[i++] = c;
    return p;
}

// Fills the slot, names it and uploads it once, so the texture starts with the colours of the
// given palette. Tests then change workingPalette alone: the texture shows the new colour only if
// the call being tested really uploads. The file name matters because some upload and palette
// rules go by it.
TextureSlot* MakeSheet(int slot, int w, int h, const Palette4& palette, const Bytes& idx,
                       const char* name = "character/char10.bmp.gz") {
    render_test::MakePalettedSlot(slot, w, h, palette, idx);
    TextureSlot* s = GfxGetTextureSlot(slot);
    std::strncpy(s->fileName, name, sizeof s->fileName - 1);
    GfxUploadTextureSlot(slot);
    return s;
}

// Written as a halfword because map numbers such as 372 and 420 do not fit in a byte.
void SetMap(int map) { EmuMapWrite16(0x02000082, static_cast<uint32_t>(map)); }

// Puts the global state that the sheet code works on back to a known start before each test:
// slots, selection, battle records, swap marks, sprite memory, work RAM and occlusion settings.
// SetUp releases the sheets itself, so it can also be run again in the middle of a test, as the
// table-driven tests below do.
class SheetUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        PendingReset();
        GfxResetCharacterPaletteCache();
        // A release keeps the slot's buffer choice: every sheet starts on its first buffer,
        // whichever an earlier test swapped to.
        for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) {
            GfxReleaseTextureSlot(slot);
            GfxGetTextureSlot(slot)->bufferFlags = 0;
        }
        GfxReleaseTextureSlot(kSheetMaskSlot);
        GfxResetSheetSelection();
        GfxResetBattleSheets();
        GfxClearSlotSwapFlags();
        // Clears all 128 sprite entries of 8 bytes. With work RAM cleared as well, map numbers,
        // metatiles and attributes read as 0 until a test writes them.
        std::memset(EmuMemory::Oam(), 0, 1024);
        std::memset(EmuMemory::WorkRam(), 0, 0x20000);
        ObjLeaderMaskMode = 0;
        // Slot -1 leaves a tile image bound to no sheet. The other fields keep their old values,
        // so a test has to fill the whole record, as Bind does.
        for (ObjTileImage& b : g_objTileImages) b.slot = -1;
        g_occlusionOverrideMode = -1;
        g_occlusionOverrideFlag = 0;
        // The grey level 40 is the background that the quad test at the end expects wherever
        // nothing was drawn.
        render_test::BeginScene(40 / 255.0f, 40 / 255.0f, 40 / 255.0f);
    }
    void TearDown() override {
        for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) GfxReleaseTextureSlot(slot);
        GfxReleaseTextureSlot(kSheetMaskSlot);
    }
};

// ---- strips, selection, dirty cells ------------------------------------------------------------

TEST_F(SheetUploadTest, StripsUploadTheWholeSheetOnlyWhenPending) {
    // Strip uploads take a sheet number, counted from slot 18, while GfxSheetPending takes the
    // slot: sheet 0 and slot 18 are the same sheet. The palette change shows in the texture only
    // after the pending count is set, and the upload brings that count back to 0.
    TextureSlot* s = MakeSheet(18, 32, 20, Colours({{0, 0, 0, 0}, {255, 0, 0, 255}}), Bytes(32 * 20, 1));
    s->workingPalette[4 + 2] = 255;  // entry 1 becomes magenta
    GfxUploadSheetStrips(0);
    EXPECT_EQ(Texel(TextureTexels(s->texture, 32, 20), 32, 3, 3), (Texel4{255, 0, 0, 255})) << "nothing pending";

    *GfxSheetPending(18) = 3;
    GfxUploadSheetStrips(0);
    const auto texels = TextureTexels(s->texture, 32, 20);
    EXPECT_EQ(Texel(texels, 32, 0, 0), (Texel4{255, 0, 255, 255}));
    EXPECT_EQ(Texel(texels, 32, 31, 19), (Texel4{255, 0, 255, 255})) << "the last, shorter strip too";
    EXPECT_EQ(*GfxSheetPending(18), 0);

    // Both ends of the range: slot 17 lies just below the first sheet and has no counter, and slot
    // 146 = 18 + 128 lies just past the last one, so clearing it must do nothing.
    EXPECT_EQ(GfxSheetPending(17), nullptr);
    GfxUploadSheetStrips(128);  // outside the sheets: nothing
    GfxClearSheetPending(146);
}

TEST_F(SheetUploadTest, SelectionStoresOnlyWhileOnAndItsResetUploadsPendingSheets) {
    // While selection is off the number is dropped and the getter reports 255, which stands for no
    // sheet.
    GfxSelectSheet(5);
    EXPECT_EQ(GfxGetSelectedSheet(), 255);
    GfxEnableSheetSelection();
    EXPECT_EQ(GfxIsSheetSelectionOn(), 1);
    GfxSelectSheet(5);
    EXPECT_EQ(GfxGetSelectedSheet(), 5);

    // Two sheets far apart with different pending counts show that the reset looks through the
    // sheets and uploads whatever is pending, not only the selected sheet or a count that has
    // reached 8.
    TextureSlot* a = MakeSheet(20, 16, 16, Colours({{0, 0, 0, 0}, {0, 0, 255, 255}}), Bytes(256, 1));
    TextureSlot* b = MakeSheet(90, 16, 16, Colours({{0, 0, 0, 0}, {0, 0, 255, 255}}), Bytes(256, 1));
    a->workingPalette[4] = 255;
    b->workingPalette[4] = 255;
    *GfxSheetPending(20) = 8;
    *GfxSheetPending(90) = 2;
    GfxResetSheetSelection();
    EXPECT_EQ(GfxIsSheetSelectionOn(), 0);
    EXPECT_EQ(GfxGetSelectedSheet(), 255);
    EXPECT_EQ(*GfxSheetPending(20), 0);
    EXPECT_EQ(*GfxSheetPending(90), 0);
    EXPECT_EQ(Texel(TextureTexels(b->texture, 16, 16), 16, 8, 8), (Texel4{255, 0, 255, 255}));
}

TEST_F(SheetUploadTest, DirtyRectanglesAreClippedToTheSheet) {
    MakeSheet(18, 64, 64, Colours({}), Bytes(64 * 64, 0));  // 4 x 4 cells
    CharacterSheetState* st = GfxGetSheetState(18);
    // Removes the bits of both buffers that creating the sheet may have left, so that only the
    // cells set below count.
    std::memset(st->dirtyMask, 0, sizeof st->dirtyMask);
    // Cells are 16 x 16 pixels and numbered row by row: cell (2, 2) of a sheet 4 cells wide is bit
    // 2 * 4 + 2 = 10, which is bit 2 of byte 1.
    st->dirtyMask[0][10 / 8] |= 1 << (10 % 8);  // cell (2, 2)
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 48, 48, 100, 100, 0), 0) << "only cell (3, 3) lies inside";
    st->dirtyMask[0][15 / 8] |= 1 << (15 % 8);  // cell (3, 3)
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 48, 48, 100, 100, 0), 1);
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 48, 48, 100, 100, 1), 0) << "the other buffer";
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 32, 32, 0, 10, 0), 0) << "an empty rectangle";
    // Pixel 40 lies in cell 40 / 16 = 2, so a partly covered cell is cleared too. Bits 10, 11, 14
    // and 15 go, all of them in byte 1, which therefore becomes 0.
    GfxClearSheetDirtyRect(0, 40, 40, 100, 100, 0);  // cells (2..3, 2..3)
    EXPECT_EQ(st->dirtyMask[0][1], 0);
    st->dirtyMask[0][0] = 1;  // cell (0, 0)
    // The corner moves to (0, 0) but the size stays 10 x 10, so the rectangle reaches cell (0, 0).
    // Cutting off the part outside the sheet instead would leave nothing.
    EXPECT_EQ(GfxAnySheetDirtyRect(0, -50, -50, 10, 10, 0), 1) << "negative corner moved into the sheet";
    EXPECT_EQ(GfxAnySheetDirtyRect(128, 0, 0, 16, 16, 0), 0);

    // A wide sheet has more cells than bits: only the first 1024 count.
    MakeSheet(19, 1024, 272, Colours({}), Bytes(1024 * 272, 0));  // 64 x 17 cells
    // Marks every cell, yet 64 x 17 = 1088 cells exceed the 1024 bits. Row 16 would need bits 1024
    // to 1087 and so reads as clean even right after this call.
    GfxMarkSheetDirty(19);
    EXPECT_EQ(GfxAnySheetDirtyRect(1, 0, 240, 1024, 16, 0), 1) << "row 15: bits 960..1023";
    EXPECT_EQ(GfxAnySheetDirtyRect(1, 0, 256, 1024, 16, 0), 0) << "row 16 lies beyond bit 1023";
    EXPECT_EQ(GfxAnySheetDirtyRect(1, 0, 0, 16, 16, 0), 1);
}

// ---- masked uploads ---------------------------------------------------------------------------

constexpr int kTile = 9;
// A map row takes 256 bytes, one per metatile. The cell below, used by the occlusion flag cases,
// is therefore at 0x02010300.
constexpr uint32_t kLayer0Row2 = 0x02010000 + 2 * 256;  // metatile row of a sprite at y 0

// Field set-up for the masked upload of a 32 x 32 green sheet drawn at the top-left of
// the screen over metatile 5, with mask cell 5 hiding the left half of its cell.
class MaskedUploadTest : public SheetUploadTest {
protected:
    // The base set-up must come first: it clears work RAM and releases the slots that are filled
    // here. The sheet uses index 2 throughout, so a visible texel is green and a hidden one reads
    // back as clear.
    void SetUp() override {
        SheetUploadTest::SetUp();
        SetMap(76);  // every sheet takes masked uploads there
        EmuMapWrite8(0x02000086, 0x0F);
        EmuMapWrite8(0x02000087, 0x0F);
        EmuMapWrite8(kLayer0Row2, 5);
        sheet_ = MakeSheet(18, 32, 32, Colours({{0, 0, 0, 0}, {0, 0, 0, 255}, {0, 255, 0, 255}}), Bytes(32 * 32, 2));
        // Mask picture: 1536 x 512, mask cells from column 1024.
        Bytes mask(1536 * 512, 0);
        // Marks the leftmost columns of a mask cell as hiding. Cells are 32 pixels square, 16 to a
        // row: cell 251 is column 11 of row 15, so it starts at x 1024 + 352 = 1376, y 480 and
        // just fits the picture.
        auto fill = [&](int cell, int columns) {
            const int x0 = 1024 + 32 * (cell % 16), y0 = 32 * (cell / 16);
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < columns; ++x) mask[size_t(y0 + y) * 1536 + x0 + x] = 1;
        };
        fill(5, 16);
        // Cells that hide everything. The map rules test recognises by them that a cell other than
        // the metatile's own was chosen.
        for (int full : {0, 192, 208, 251}) fill(full, 32);
        render_test::MakePalettedSlot(kSheetMaskSlot, 1536, 512, Colours({}), mask);
        Bind(0);
    }

    // Ties the tile to the whole sheet in slot 18. Each call writes every field, so leaving out
    // the occlusion arguments sets them back to 0. The link is by slot number and stays good when
    // a test makes a new sheet in that slot.
    static void Bind(int flip, int occlusionMode = 0, int occlusionFlag = 0) {
        ObjTileImage& b = g_objTileImages[kTile];
        b.slot = 18;
        b.u = 0;
        b.v = 0;
        b.w = 32;
        b.h = 32;
        b.flip = static_cast<uint8_t>(flip);
        b.occlusionMode = static_cast<int16_t>(occlusionMode);
        b.occlusionFlag = static_cast<uint8_t>(occlusionFlag);
    }

    // One frame's upload of the sprite at screen x; the texture read back.
    std::vector<uint8_t> Upload(int x = 0) {
        // Dropping the swap marks stands for the start of a new frame; otherwise the sheet would
        // still count as swapped by the previous call.
        GfxClearSlotSwapFlags();
        GfxUploadSheetCellsForTile(kTile, x, 0);
        return TextureTexels(sheet_->texture, 32, 32);
    }

    // Tells the kinds of upload apart: a masked upload sets the count to 1, each later unmasked
    // frame adds one, and the full strip upload that follows 8 sets it to 0. A sheet at 0 stays at
    // 0 while nothing hides it.
    uint8_t Pending() const { return *GfxSheetPending(18); }

    TextureSlot* sheet_ = nullptr;
};

TEST_F(MaskedUploadTest, MaskCellHidesThePixelsBehindScenery) {
    // Mask cell 5 hides columns 0 to 15, so texels 15 and 16 lie on either side of the edge.
    const auto texels = Upload();
    EXPECT_EQ(Texel(texels, 32, 3, 10), kClear);
    EXPECT_EQ(Texel(texels, 32, 15, 31), kClear);
    EXPECT_EQ(Texel(texels, 32, 16, 0), kGreenTexel);
    EXPECT_EQ(Pending(), 1);
    EXPECT_NE(sheet_->bufferFlags & 2, 0u) << "marked as swapped this frame";

    // Mirrored: the left half of the screen shows the right half of the sheet.
    Bind(1);
    // Screen columns 0 to 15 now show sheet columns 31 down to 16, so the hole in the texture
    // moves to the right half.
    const auto flipped = Upload();
    EXPECT_EQ(Texel(flipped, 32, 20, 5), kClear);
    EXPECT_EQ(Texel(flipped, 32, 31, 5), kClear);
    EXPECT_EQ(Texel(flipped, 32, 3, 5), kGreenTexel);
}

TEST_F(MaskedUploadTest, SevenUnhiddenFramesBringAFullStripUpload) {
    Upload();
    ASSERT_EQ(Pending(), 1);
    // From now on the metatile does not hide the sprite.
    EmuMapWrite8(0x02007600 + 5, 4);
    // Both writes are needed: attribute bit 2 of metatile 5 stops the hiding only while this byte
    // is 1.
    EmuMapWrite8(0x020000B2, 1);
    for (int frame = 1; frame <= 7; ++frame) {
        const auto texels = Upload();
        EXPECT_EQ(Texel(texels, 32, 3, 10), kGreenTexel) << "uploaded unmasked, frame " << frame;
        EXPECT_EQ(Pending(), frame + 1);
    }
    ASSERT_EQ(Pending(), 8);
    // Changed only once the count is 8, so yellow in opposite corners proves that this one call
    // uploaded the entire sheet.
    sheet_->workingPalette[4 * 2] = 255;  // entry 2 becomes yellow
    const auto texels = Upload();
    EXPECT_EQ(Pending(), 0);
    EXPECT_EQ(Texel(texels, 32, 0, 0), (Texel4{255, 255, 0, 255})) << "the whole sheet in strips";
    EXPECT_EQ(Texel(texels, 32, 31, 31), (Texel4{255, 255, 0, 255}));
    // Clean again: nothing to upload.
    sheet_->workingPalette[4 * 2] = 0;
    // The palette is green again but the texture stays yellow: with the count at 0 an unhidden
    // sprite causes no upload.
    EXPECT_EQ(Texel(Upload(), 32, 0, 0), (Texel4{255, 255, 0, 255}));
    EXPECT_EQ(Pending(), 0);
}

// Each case changes one thing in the field set-up and uploads once. The count starts at 0, so 1
// means that a mask was applied and 0 that none was.
TEST_F(MaskedUploadTest, MaskChoiceFollowsTheMetatileAttributes) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        bool masked;
    };
    // In the flag cases, a is the attribute of metatile 5 at 0x02007605 and below that of metatile
    // 6, which is placed one row down, at 0x02007606. The values are picked for their low bits: 9
    // & 7 = 1, 247 has bit 1 set, and 0xED has 13 in its low four bits.
    const std::vector<Case> cases = {
        {"plain metatile", [] {}, true},
        {"attribute bit 2 with B2 = 1", [] { EmuMapWrite8(0x02007600 + 5, 4), EmuMapWrite8(0x020000B2, 1); }, false},
        {"attribute bit 2 with B2 = 0", [] { EmuMapWrite8(0x02007600 + 5, 4); }, true},
        {"first attribute 0xFF off map 420", [] { EmuMapWrite8(0x02000643 + 5, 0xFF); }, false},
        {"layer without size", [] { EmuMapWrite8(0x02000086, 0), EmuMapWrite8(0x02000087, 0); }, false},
        {"no mask picture", [] { GfxReleaseTextureSlot(kSheetMaskSlot); }, false},
        {"mask mode 2", [] { EmuMapWrite8(0x020000B8, 0x40), ObjLeaderMaskMode = 2; }, false},
        {"mask mode 1, 0x53B = 13", [] { EmuMapWrite8(0x020000B8, 0x80), ObjLeaderMaskMode = 1, EmuMapWrite8(0x0200053B, 0xED); },
         true},
        {"mask mode 1, player on a 0xFF metatile",
         [] {
             // The byte at 0x020000AA names the player's metatile, here 9, whose first attribute
             // is then set to 0xFF. The sprite's own metatile stays plain, so the player's alone
             // turns the mask off.
             EmuMapWrite8(0x020000B8, 0x80), ObjLeaderMaskMode = 1;
             EmuMapWrite8(0x020000AA, 9), EmuMapWrite8(0x02000643 + 9, 0xFF);
         },
         false},
        {"mask mode 1, player on a 0xFF metatile, occlusion flag",
         [] {
             EmuMapWrite8(0x020000B8, 0x80), ObjLeaderMaskMode = 1;
             EmuMapWrite8(0x020000AA, 9), EmuMapWrite8(0x02000643 + 9, 0xFF);
             // Binds again because the occlusion flag belongs to the tile image, not to work RAM.
             Bind(0, 0, 1);
         },
         true},
        {"flag: below bit 2, B2 = 1",
         [] { Bind(0, 0, 1), EmuMapWrite8(0x02010300, 6), EmuMapWrite8(0x02007606, 4), EmuMapWrite8(0x020000B2, 1); },
         false},
        {"flag: below & 3 = 2, a & 7 = 1",
         [] { Bind(0, 0, 1), EmuMapWrite8(0x02010300, 6), EmuMapWrite8(0x02007606, 2), EmuMapWrite8(0x02007605, 1); },
         false},
        {"flag: below & 3 = 3, a = 247",
         [] { Bind(0, 0, 1), EmuMapWrite8(0x02010300, 6), EmuMapWrite8(0x02007606, 3), EmuMapWrite8(0x02007605, 247); },
         true},
        {"flag: below & 3 = 3, a bit 1 clear",
         [] { Bind(0, 0, 1), EmuMapWrite8(0x02010300, 6), EmuMapWrite8(0x02007606, 3), EmuMapWrite8(0x02007605, 0); },
         false},
        {"flag: plain below, a & 7 = 1", [] { Bind(0, 0, 1), EmuMapWrite8(0x02007605, 9); }, true},
        {"flag: plain below, a = 0", [] { Bind(0, 0, 1); }, false},
    };
    for (const Case& c : cases) {
        // Starts every case afresh inside a single test. Without this, attributes, mask modes and
        // the pending count would carry over into the next case.
        SetUp();
        c.setup();
        Upload();
        EXPECT_EQ(Pending(), c.masked ? 1 : 0) << c.name;
        TearDown();
    }
}

// On certain maps, particular metatiles take another mask cell or none, depending on the column,
// the player's position or the occlusion mode. None of the metatiles used here has a filled mask
// cell of its own, so a hidden texel can only come from a replacement cell.
TEST_F(MaskedUploadTest, MapRulesChooseOtherMaskCells) {
    struct Case {
        const char* name;
        int map, metatile, x, playerColumn, occlusionMode, attrA;
        bool selected;
        int expected;  // 0 none, 1 the empty mask cell of the metatile, 2 a full mask cell
    };
    // The sprite's x gives the map column at 32 pixels each: 320 is column 10, 448 column 14 and
    // 1504 column 47.
    const Case cases[] = {
        {"map 97: 49 at column 10 with the player there", 97, 49, 320, 10, 0, 0, true, 2},
        {"map 97: the player elsewhere", 97, 49, 320, 9, 0, 0, true, 1},
        {"map 97: 37", 97, 37, 320, 10, 0, 0, true, 2},
        {"map 98: 31 at column 10", 98, 31, 320, 0, 0, 0, true, 0},
        {"map 176: 17 at column 14", 176, 17, 448, 0, 0, 0, true, 2},
        {"map 372: 19 at column 47", 372, 19, 1504, 0, 0, 0, true, 2},
        {"map 394: 63 at column 8", 394, 63, 256, 0, 0, 0, true, 2},
        {"map 420: '$' with occlusion mode 30", 420, '$', 0, 0, 30, 0xFF, true, 2},
        {"map 420: '$' with occlusion mode 29", 420, '$', 0, 0, 29, 0xFF, true, 0},
        {"map 97 without selecting the sheet", 97, 49, 320, 10, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SetMap(c.map);
        // Enlarges the layer from the 0x0F of the set-up, since column 47 lies beyond 15 but
        // within 0x3F = 63.
        EmuMapWrite8(0x02000086, 0x3F);
        EmuMapWrite8(kLayer0Row2 + uint32_t(c.x / 32), static_cast<uint32_t>(c.metatile));
        EmuMapWrite8(0x02000643 + uint32_t(c.metatile), static_cast<uint32_t>(c.attrA));
        wram::kPartyTileX.Set(static_cast<uint32_t>(c.playerColumn));  // the leader's tile x
        Bind(0, c.occlusionMode);
        // These maps do not take masked uploads for every sheet, so sheet 0, which is slot 18, has
        // to be selected. The last case leaves this out and expects no upload.
        if (c.selected) {
            GfxEnableSheetSelection();
            GfxSelectSheet(0);
        }
        const auto texels = Upload(c.x);
        // A count of 0 means no masked upload. Otherwise one texel decides: clear means that a
        // full mask cell was used, green that the metatile's own empty cell was.
        const int got = Pending() == 0 ? 0 : Texel(texels, 32, 20, 10) == kClear ? 2 : 1;
        EXPECT_EQ(got, c.expected) << c.name;
        TearDown();
    }
}

TEST_F(MaskedUploadTest, UploadsOnlyForSheetsThatTakeThem) {
    SetMap(139);  // every sheet but three party files
    sheet_ = MakeSheet(18, 32, 32, Colours({{0, 0, 0, 0}, {0, 0, 0, 255}, {0, 255, 0, 255}}), Bytes(32 * 32, 2),
                       "character/char03.bmp.gz");
    Upload();
    EXPECT_EQ(Pending(), 0);
    // Only the name changes, so the different result comes from the file name and not from the
    // pixels or the slot.
    std::strcpy(sheet_->fileName, "character/char04.bmp.gz");
    Upload();
    EXPECT_EQ(Pending(), 1);

    SetMap(12);  // elsewhere only the selected sheet
    *GfxSheetPending(18) = 0;
    Upload();
    EXPECT_EQ(Pending(), 0);

    GfxEnableSheetSelection();
    GfxSelectSheet(0);
    // The sheet is selected by now, which would allow the upload, so occlusion mode -1 alone holds
    // it back.
    Bind(0, -1);  // no occlusion mode: nothing
    Upload();
    EXPECT_EQ(Pending(), 0);
}

// ---- battle uploads and bookkeeping ----------------------------------------------------------------

void PutSprite(int entry, uint16_t a0, uint16_t a1, uint16_t a2) {
    // An entry is 8 bytes long. The three attributes are stored low byte first, and the last two
    // bytes are left alone.
    uint8_t* e = EmuMemory::Oam() + 8 * entry;
    e[0] = static_cast<uint8_t>(a0), e[1] = static_cast<uint8_t>(a0 >> 8);
    e[2] = static_cast<uint8_t>(a1), e[3] = static_cast<uint8_t>(a1 >> 8);
    e[4] = static_cast<uint8_t>(a2), e[5] = static_cast<uint8_t>(a2 >> 8);
}

TEST_F(SheetUploadTest, BattleUploadsDirtyCellsOfShownPartySheets) {
    // The battle upload needs three things together: a sprite entry of the right shape, the party
    // sheet marked as shown in work RAM, and dirty cells inside the drawn part. The test withholds
    // the second and then the first.
    TextureSlot* s = MakeSheet(18, 64, 64, Colours({{0, 0, 0, 0}, {255, 0, 0, 255}}), Bytes(64 * 64, 1));
    s->sourceX = 0;
    s->sourceY = 0;
    s->drawWidth = 34;
    s->drawHeight = 33;  // shrunk to (1, 1, 32, 32): cells 0..2 across, 0..2 down
    // Gives entry 1 full green, so that an uploaded cell turns from red to yellow.
    s->workingPalette[4 + 1] = 255;
    GfxMarkSheetDirty(18);
    PutSprite(0, 0xC000, 0xC000, 18);

    GfxUploadBattleSheetCells();
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 1, 1, 32, 32, s->bufferFlags & 1), 1) << "party sheet 0 not shown";

    EmuMapWrite8(0x0200617F, 0x01);
    GfxUploadBattleSheetCells();
    // Read after the upload, because the swap changes which buffer is current and dirty bits are
    // kept separately for each buffer.
    const int buffer = s->bufferFlags & 1;
    EXPECT_EQ(buffer, 1) << "swapped to the second buffer";
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 1, 1, 32, 32, buffer), 0);
    // Cell (3, 3) lies outside the drawn part and so stays dirty: the upload clears only the cells
    // it has copied.
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 48, 48, 16, 16, buffer), 1);
    EXPECT_EQ(Texel(TextureTexels(s->texture, 64, 64), 64, 10, 10), (Texel4{255, 255, 0, 255}));

    // Other shapes are not party sheets drawn by the battle.
    GfxClearSlotSwapFlags();
    // Marks the cells dirty again so that their staying dirty shows that nothing was uploaded. The
    // swap marks are cleared first so that the sprite's shape is the only obstacle.
    GfxMarkSheetDirty(18);
    PutSprite(0, 0x4000, 0xC000, 18);
    GfxUploadBattleSheetCells();
    EXPECT_EQ(GfxAnySheetDirtyRect(0, 1, 1, 32, 32, s->bufferFlags & 1), 1);
}

TEST_F(SheetUploadTest, RestoreBattleSheetsPutsBackPixelsAndPalette) {
    TextureSlot* s = MakeSheet(19, 64, 64, Colours({{0, 0, 0, 0}, {255, 0, 0, 255}, {0, 0, 255, 255}}),
                               Bytes(64 * 64, 1));
    PartySheet* p = GfxGetPartySheet(1);
    // The saved copy uses index 2 and the sheet index 1, so blue in the texture can come only from
    // the saved pixels, and blue instead of cyan only from the restored palette.
    std::memset(p->work.savedPixels, 2, 64 * 64);
    p->sheetLoaded = 1;
    s->workingPalette[4 * 2 + 1] = 255;  // entry 2 cyan in the working palette only
    GfxMarkSheetDirty(19);
    GfxRestoreBattleSheets();
    // The slot's pixel data begins with the palette, so pixel 100 is found paletteBytes further
    // on.
    EXPECT_EQ(s->pixels[s->paletteBytes + 100], 2);
    EXPECT_EQ(s->workingPalette[4 * 2 + 1], 0);
    EXPECT_EQ(p->sheetLoaded, 0);
    EXPECT_EQ(GfxGetSheetState(19)->dirtyMask[0][0], 0);
    EXPECT_EQ(GfxGetSheetState(19)->dirtyMask[1][0], 0);
    EXPECT_EQ(Texel(TextureTexels(s->texture, 64, 64), 64, 5, 5), (Texel4{0, 0, 255, 255}));
}

TEST_F(SheetUploadTest, SyncBattleSheetRetakesBlockColours) {
    TextureSlot* s = MakeSheet(18, 16, 16, Colours({{0, 0, 0, 0}, {1, 1, 1, 255}, {2, 2, 2, 255}}), Bytes(256, 1));
    PartySheet* p = GfxGetPartySheet(0);
    // State 1 changes nothing and state 2 asks for colours to be taken back from the sheet's own
    // palette. The two states cover different ranges: colourState entries 0 and 1, paletteState
    // the whole palette.
    p->colourState = 1;
    p->paletteState = 1;
    s->workingPalette[4] = 9;
    s->workingPalette[8] = 9;
    GfxSyncBattleSheet(0);
    EXPECT_EQ(s->workingPalette[4], 9) << "states 1 leave the palette";
    // Entry 1 returns to its stored value 1 while entry 2 keeps the 9. The state falls back to 0,
    // so the request is carried out once.
    p->colourState = 2;
    GfxSyncBattleSheet(0);
    EXPECT_EQ(p->colourState, 0);
    EXPECT_EQ(s->workingPalette[4], 1) << "entries 0 and 1";
    EXPECT_EQ(s->workingPalette[8], 9);
    p->paletteState = 2;
    GfxSyncBattleSheet(0);
    EXPECT_EQ(s->workingPalette[8], 2) << "the whole palette";
}

// ---- palette cache and variants -------------------------------------------------------------------

TEST_F(SheetUploadTest, PaletteVariantsLoadOnFirstUseAndPreloadStopsAtAGap) {
    render_test::DataFolder data;
    std::vector<std::array<uint8_t, 3>> pal(256, {5, 5, 5});
    pal[1] = {1, 2, 3};
    data.Write("character/char0d_p.bmp.gz", render_test::Bmp8(16, 16, pal, Bytes(256, 1)));
    data.Write("character/char0d_b.bmp.gz", render_test::Bmp8(16, 16, pal, Bytes(256, 1)));
    // The _b file is variant 2. It exists at this point, so its absence later shows that the
    // preload stopped at the missing variant 1.
    GfxPreloadPaletteVariants(0x0D);  // variant 0 loads, variant 1 is missing: 2 is not tried
    // With the files gone, a successful load can come only from what the preload kept in memory.
    data.Remove("character/char0d_p.bmp.gz");
    data.Remove("character/char0d_b.bmp.gz");
    uint8_t out[1024];
    // A fill value that no palette here contains, so any byte written by a failed load would show.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(GfxLoadPaletteVariant(out, 0x0D, 0), 1) << "kept from the preload";
    EXPECT_EQ(out[4], 1);
    EXPECT_EQ(out[3], 0) << "entry 0 clear";
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(GfxLoadPaletteVariant(out, 0x0D, 2), 0) << "never loaded, file gone";
    EXPECT_EQ(out[4], 0xEE) << "nothing written";
    EXPECT_EQ(GfxLoadPaletteVariant(out, 0x0B, 0), 0) << "no record has the key";
}

TEST_F(SheetUploadTest, CachedPalettesReloadIntoTheirSheets) {
    render_test::DataFolder data;
    std::vector<std::array<uint8_t, 3>> pal(256, {0, 0, 0});
    pal[1] = {10, 20, 30};
    data.Write("character/char03.bmp.gz", render_test::Bmp8(16, 16, pal, Bytes(256, 1)));
    pal[1] = {40, 50, 60};
    data.Write("character/charff.bmp.gz", render_test::Bmp8(16, 16, pal, Bytes(256, 1)));

    // The sheet has the default name char10, which matches neither file, so the first reload fills
    // the cache without touching this sheet.
    TextureSlot* s = MakeSheet(25, 16, 16, Colours({{0, 0, 0, 0}, {99, 99, 99, 255}}), Bytes(256, 1));
    GfxApplyCachedCharPalette(25, 3);
    EXPECT_EQ(s->workingPalette[4], 99) << "cache not filled yet";
    GfxReloadCharacterPalettes();
    GfxApplyCachedCharPalette(25, 14);
    EXPECT_EQ(s->workingPalette[4], 99) << "character 14 and above take no cached palette";
    GfxApplyCachedCharPalette(25, 3);
    EXPECT_EQ(s->workingPalette[4], 10);

    // A later reload restores the cache and re-applies it to the sheets of those files.
    TextureSlot* ff = MakeSheet(18, 16, 16, Colours({{0, 0, 0, 0}, {99, 99, 99, 255}}), Bytes(256, 1),
                                "character/charff.bmp.gz");
    // Tint, parameter, animation and added colour are set here only so that the reload can be seen
    // to put them back to their defaults.
    GfxSetSheetTintColor(18, 1, 2, 3, 4);
    GfxSetSheetParam(18, 6);
    GfxBindSheetAnimation(0, 1);
    // The reload finds its sheets by file name, so from here on sheet 25 counts as one that uses
    // character 3.
    std::strcpy(s->fileName, "character/char03.bmp.gz");
    GfxSetSheetAddColor(25, 9, 9, 9, 9);
    // Overwrites the 10 applied earlier; otherwise the check after the reload would pass even if
    // nothing was applied again.
    s->workingPalette[4] = 0;
    GfxReloadCharacterPalettes();
    EXPECT_EQ(s->workingPalette[4], 10);
    EXPECT_EQ(GfxGetSheetState(25)->addColor[0], 0);
    EXPECT_EQ(ff->workingPalette[4], 40);
    EXPECT_EQ(GfxGetSheetState(18)->tintColor[0], 255);
    EXPECT_EQ(GfxGetSheetState(18)->paramKey, -1);
    EXPECT_EQ(GfxGetPartySheet(0)->animation.slot, -1);

    uint8_t out[1024] = {};
    GfxCopyCachedFfPalette(out);
    EXPECT_EQ(out[4], 40);
}

// ---- cell drawing ----------------------------------------------------------------------------

TEST_F(SheetUploadTest, AnimationRecordDefaultsAndCorners) {
    SheetAnimation an;
    // Set beforehand so that the second call can be seen to clear it. Slot 150 lies past the last
    // sheet and leaves the record unbound.
    an.waveFlag = 1;
    GfxInitSheetAnim(&an, 150);
    EXPECT_EQ(an.slot, -1) << "only sheets can be bound";
    GfxInitSheetAnim(&an, 20);
    EXPECT_EQ(an.slot, 20);
    EXPECT_EQ(an.waveFlag, 0);
    EXPECT_EQ(an.colorA[9][6], 255);
    EXPECT_EQ(an.colorB[9][6], 0);
    // The first number picks the cell and the second the corner, with four bytes per corner; -1
    // takes all of them. Cell 3 therefore gets the colour up to corner 3, bytes 12 to 15, while
    // cell 4 stays 0.
    GfxSetSheetAnimCornerB(&an, 3, -1, 1, 2, 3, 4);
    EXPECT_EQ(an.colorB[3][12], 1);
    EXPECT_EQ(an.colorB[3][15], 4);
    EXPECT_EQ(an.colorB[4][0], 0);
    // The other way round: corner 2, bytes 8 to 11, in every cell up to 15. Corner 3 of the same
    // cell keeps its default 255.
    GfxSetSheetAnimCornerA(&an, -1, 2, 7, 7, 7, 7);
    EXPECT_EQ(an.colorA[15][8], 7);
    EXPECT_EQ(an.colorA[15][12], 255);
}

TEST_F(SheetUploadTest, ColouredQuadTakesCornerColoursAndOffsets) {
    MakeSheet(18, 16, 16, Colours({{0, 0, 0, 0}, {255, 255, 255, 255}}), Bytes(256, 1));
    // The white sheet is multiplied by a and b is then added: red plus blue 200 gives (255, 0,
    // 200). Each array holds four corners of four bytes.
    const uint8_t a[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    const uint8_t b[16] = {0, 0, 200, 255, 0, 0, 200, 255, 0, 0, 200, 255, 0, 0, 200, 255};
    // One x, y pair per corner, so the whole quad moves from columns 100 to 132 to columns 110 to
    // 142. Pixel 105 is now background, and pixel 140 is covered only because of the move.
    const int16_t offsets[8] = {10, 0, 10, 0, 10, 0, 10, 0};
    GfxDrawColouredQuadTwoPass(18, 100, 100, 32, 32, 0, 0, 16, 16, 0, a, b, offsets);
    EXPECT_TRUE(Near(Pixel(105, 116), {40, 40, 40})) << "moved right by 10";
    EXPECT_TRUE(Near(Pixel(120, 116), {255, 0, 200}, 3));
    EXPECT_TRUE(Near(Pixel(140, 116), {255, 0, 200}, 3));
}

}  // namespace

}  // namespace sheet_upload_test
