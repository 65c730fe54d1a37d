// The object sprite frame, the bindings of its entries to sheet rectangles, and the upload
// of the game's object tiles, on synthetic records, bindings and texture slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "screens/field_overlay_bridges.h"
#include "common/pending_call.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "native/field_mode.h"
#include "native/object_sprites.h"
#include "render/char_sheets.h"
#include "render/event_effects.h"
#include "render/field_sprites.h"
#include "render/obj_tile_images.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "support/field_objects.h"
#include "wram/native.h"

namespace object_sprites_test {

namespace {

using W = FieldObjectWorld;

constexpr uint32_t kTable = 0x02000300;
constexpr uint32_t kHigh = 0x02000500;
uint32_t Entry(int n) { return kTable + 4 * n; }
uint8_t* At(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

class ObjectSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(savedSlots_, g_textureSlots, sizeof savedSlots_);
        std::memcpy(savedImages_, g_objTileImages, sizeof savedImages_);
        for (uint32_t n = 0; n < 24; ++n) EmuMapWrite16(0x020010F7 + 2 * n, 0x07B0);
        ObjectDrawContext = {};
        GfxClearObjTileImages();
    }
    void TearDown() override {
        // Slots that the sheet loads changed own what they made; the faked ones own nothing.
        for (int slot = 0; slot < kTextureSlotCount; ++slot) {
            TextureSlot& t = g_textureSlots[slot];
            if (t.pixels == pixels_) t.pixels = nullptr;
            if (std::memcmp(&t, &savedSlots_[slot], sizeof t) != 0) GfxReleaseTextureSlot(slot);
        }
        std::memcpy(g_textureSlots, savedSlots_, sizeof savedSlots_);
        std::memcpy(g_objTileImages, savedImages_, sizeof savedImages_);
        NFldResetSpriteTileTables();
    }
    // A texture slot that reads as loaded, of the given picture size.
    void FakeSheet(int slot, int width, int height) {
        TextureSlot& t = g_textureSlots[slot];
        t.pixels = pixels_;
        t.width = static_cast<uint16_t>(width);
        t.height = static_cast<uint16_t>(height);
    }
    static const ObjTileImage& Image(int n) { return g_objTileImages[n]; }
    static void Mark(int n) { GfxSetObjTileImage(n, 7, 1, 2, 3, 4, 5, 6, 7, 8, 0); }
    static void ExpectBound(int n, int slot, int dx, int dy, int u, int v, int w, int h, int flip) {
        const ObjTileImage& b = Image(n);
        EXPECT_EQ(b.slot, slot) << "entry " << n;
        EXPECT_EQ(b.dx, dx) << "entry " << n;
        EXPECT_EQ(b.dy, dy) << "entry " << n;
        EXPECT_EQ(b.u, u) << "entry " << n;
        EXPECT_EQ(b.v, v) << "entry " << n;
        EXPECT_EQ(b.w, w) << "entry " << n;
        EXPECT_EQ(b.h, h) << "entry " << n;
        EXPECT_EQ(b.flip, flip) << "entry " << n;
    }

    W world_;
    TextureSlot savedSlots_[kTextureSlotCount];
    ObjTileImage savedImages_[kObjTileImageCount];
    uint8_t pixels_[16] = {};
};

TEST_F(ObjectSpritesTest, AFrameStartsFromAnEmptyTableAndNoBindings) {
    std::memset(At(kTable), 0x5A, 0x220);
    for (int n = 0; n < 128; ++n) Mark(n);
    W::List({});
    NFldDrawObjectSprites();
    for (int n = 0; n < 128; ++n) {
        ASSERT_EQ(EmuMapRead32(Entry(n)), 0x0000EFEFu) << n;
        ASSERT_EQ(GfxGetObjTileSlot(n), -1) << n;
    }
    for (int i = 0; i < 32; ++i) ASSERT_EQ(EmuMapRead8(kHigh + i), 0) << i;
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0);
    EXPECT_EQ(EmuMapRead16(0x020000D6), 0x20);
    EXPECT_EQ(EmuMapRead16(0x020000D8), 0x20);
}

TEST_F(ObjectSpritesTest, PosesShowOnlyInTheFrameOfTheirUploadGroup) {
    // Slot 7 (group 1) belongs to object 16, slot 2 (group 0) to object 17.
    EmuMapWrite16(0x020010F7 + 2 * 7, W::Offset(16));
    EmuMapWrite16(0x020010F7 + 2 * 2, W::Offset(17));
    for (uint32_t n : {16u, 17u}) {
        W::Set(n, 15, 0x01);
        W::Set(n, obj::kPose, 0x45);
    }
    W::List({});
    EmuMapWrite8(0x02000047, 0x05);  // group 1
    NFldDrawObjectSprites();
    EXPECT_EQ(W::Get(16, 15), 0x45);
    EXPECT_EQ(W::Get(17, 15), 0x01);
    EmuMapWrite8(0x02000047, 0x04);  // group 0
    NFldDrawObjectSprites();
    EXPECT_EQ(W::Get(17, 15), 0x45);
}

TEST_F(ObjectSpritesTest, EachActiveObjectGetsTheDrawRoutineOfItsFlags) {
    struct Case {
        uint8_t flags, idle;
        const char* routine;
    };
    // The standard routine fills two entries of the normal band (55 and 103), the animated
    // one a single entry (55); the mounts take 12 bytes and show by their mount words.
    const Case cases[] = {
        {0x00, 0x00, "standard"}, {0x20, 0x00, "large"}, {0x40, 0x00, "quarter"}, {0x60, 0x00, "whole"},
        {0x80, 0x20, "animated"}, {0x9F, 0x00, "animated"}, {0x20, 0x20, "standard"}, {0xA0, 0x00, "large"},
        {0xC1, 0x00, "quarter"},  {0xE0, 0x00, "whole"},    {0xE0, 0x20, "standard"},
    };
    for (const Case& c : cases) {
        PendingReset();
        W::Place(20, 2, 2, 0xC0);
        W::Set(20, obj::kBehaviour, c.flags);
        W::Set(20, obj::kIdleBits, c.idle);
        W::List({W::Offset(20)});
        NFldDrawObjectSprites();
        std::string seen;
        if (EmuMapRead16(0x020000D4) == 0x94) {
            if (EmuMapRead16(Entry(54) + 2) == 0x2FAC) seen = "quarter";
            if (EmuMapRead16(Entry(55) + 2) == 0x2F20) seen = "whole";
            if (EmuMapRead16(Entry(55) + 2) == 0x2F4C) seen = "large";
        } else if (EmuMapRead8(Entry(55) + 1) != 0xEF) {
            seen = EmuMapRead8(Entry(103) + 1) != 0xEF ? "standard" : "animated";
        }
        EXPECT_EQ(seen, c.routine) << int(c.flags);
    }
}

TEST_F(ObjectSpritesTest, InactiveObjectsRecordsPastTheLastAndLongListsAreSkipped) {
    // 30 entries: objects 0-23 alternate active and inactive, then the camera record and
    // an offset past every record; a length byte of 0xF0 still stops at 24 entries.
    std::vector<uint32_t> offsets;
    for (uint32_t n = 0; n < 24; ++n) {
        W::Place(n, n / 2 + 1, 1, n % 2 == 0 ? 0xC0 : 0x40);
        offsets.push_back(W::Offset(n));
    }
    for (uint32_t p = 0; p < offsets.size(); ++p) EmuMapWrite16(0x02000803 + 2 * p, offsets[p]);
    wram::kActiveListLength.Set(0xF0);
    NFldDrawObjectSprites();
    // The m-th object drawn takes normal-band entry 55 - m; object 2m stands at x 16 (m + 1).
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0 - 12 * 4);
    for (int m = 0; m < 12; ++m) EXPECT_EQ(EmuMapRead8(Entry(55 - m)), 16 * (m + 1) + 8) << m;

    PendingReset();
    W::Set(48, obj::kStatus, 0xC0);  // the camera record: no sheet slot of its own
    W::Place(48, 2, 2, 0xC0);
    EmuMapWrite16(0x02000803, 48 * 41);
    EmuMapWrite16(0x02000805, 0xF000);
    wram::kActiveListLength.Set(4);
    NFldDrawObjectSprites();
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0);
}

class LeaderLayering : public ObjectSpritesTest {
protected:
    void SetUp() override {
        ObjectSpritesTest::SetUp();
        W::Place(2, 4, 4, 0xC1);
        W::Set(2, 18, 5);
        W::List({W::Offset(2)});
    }
    // The leader placed first in the normal band: entries 55 (upper) and 103 (lower).
    static void PlaceLeaderEntries() {
        EmuFill(0xEFEF, kTable, 512);
        GfxClearObjTileImages();
        EmuMapWrite32(Entry(55), 0x3604A0B0);
        EmuMapWrite32(Entry(103), 0x3608A8B0);
        GfxSetObjTileImage(55, 20, -4, 0, 48, 32, 0, 0, 48, 32, 0);
        GfxSetObjTileImage(103, 20, -4, 0, 48, 16, 0, 32, 48, 16, 0);
    }
};

TEST_F(LeaderLayering, TheLeaderMovesToTheSpareEntriesInFrontOrBehind) {
    GfxEnableSheetSelection();
    for (uint16_t slotWord : {248, 0x01B8}) {
        SCOPED_TRACE(slotWord);
        GfxSelectSheet(255);
        EmuMapWrite16(0x020000B4, slotWord);
        PlaceLeaderEntries();
        NFldMoveLeaderSprite();
        const int upper = slotWord == 248 ? 62 : 110, hidden = slotWord == 248 ? 110 : 62;
        EXPECT_EQ(EmuMapRead32(Entry(upper)), 0x3604A0B0u);
        EXPECT_EQ(EmuMapRead32(Entry(111)), 0x3608A8B0u);
        EXPECT_EQ(GfxGetObjTileSlot(upper), 20);
        EXPECT_EQ(GfxGetObjTileSlot(111), 20);
        EXPECT_EQ(Image(111).v, 32);
        for (int n : {hidden, 63, 55, 103}) {
            EXPECT_EQ(EmuMapRead16(Entry(n)), 0xEFEF) << n;
            EXPECT_EQ(GfxGetObjTileSlot(n), -1) << n;
        }
        EXPECT_EQ(EmuGetBlowIconAnchor(), 20);
        EXPECT_EQ(GfxGetSelectedSheet(), 2) << "the leader's sheet is the selected one";
    }
    GfxResetSheetSelection();
}

TEST_F(LeaderLayering, MountsAndOtherPicturesLeaveTheSpareEntriesEmpty) {
    // Bound to another slot (not placed first in the normal band): nothing happens.
    GfxEnableSheetSelection();
    GfxSelectSheet(255);
    PlaceLeaderEntries();
    GfxSetObjTileImage(55, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    GfxSetObjTileImage(62, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    NFldMoveLeaderSprite();
    EXPECT_EQ(GfxGetObjTileSlot(55), 21);
    EXPECT_EQ(GfxGetObjTileSlot(62), 9);

    // A quarter mount: the anchor is set, the spares hidden and unbound, 55 kept.
    EmuSetBlowIconAnchor(0);
    W::Set(2, obj::kBehaviour, 0x40);
    PlaceLeaderEntries();
    for (int n : {110, 111, 62, 63}) {
        EmuMapWrite32(Entry(n), 0x11223344);
        GfxSetObjTileImage(n, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    NFldMoveLeaderSprite();
    EXPECT_EQ(EmuGetBlowIconAnchor(), 20);
    for (int n : {110, 111, 62, 63}) {
        EXPECT_EQ(EmuMapRead8(Entry(n) + 1), 0xEF) << n;
        EXPECT_EQ(GfxGetObjTileSlot(n), -1) << n;
    }
    EXPECT_EQ(GfxGetObjTileSlot(55), 20);
    EXPECT_EQ(GfxGetSelectedSheet(), 255) << "no sheet was selected";
    GfxResetSheetSelection();
}

TEST_F(ObjectSpritesTest, XBit8GoesIntoTheNormalBandsHighTables) {
    const uint8_t masks[4] = {0xFE, 0xFB, 0xEF, 0xBF}, flags[4] = {0x01, 0x04, 0x10, 0x40};
    for (uint32_t k = 0; k < 256; ++k) {
        EmuMapWrite8(0x02007800 + k, k >> 4);
        EmuMapWrite8(0x02007900 + k, masks[(k >> 2) & 3]);
        EmuMapWrite8(0x02007A00 + k, flags[(k >> 2) & 3]);
    }
    EmuMapWrite8(kHigh + 0x04 + 1, 0x08);  // the size bit of the entry beside it
    EmuMapWrite16(0x0200002A, 0x0108);
    EmuSetY(0x14);
    NFldSetUpperXHigh();
    EXPECT_EQ(EmuMapRead8(kHigh + 0x05), 0x0C);
    NFldSetLowerXHigh();
    EXPECT_EQ(EmuMapRead8(kHigh + 0x11), 0x04);
    EmuMapWrite16(0x0200002A, 0x00F8);
    NFldSetUpperXHigh();
    EXPECT_EQ(EmuMapRead8(kHigh + 0x05), 0x08);
}

TEST_F(ObjectSpritesTest, Map14Sheet17IsOnlyTheLargeMount) {
    const struct {
        uint16_t map;
        uint8_t sheet, flags;
        int answer;
    } cases[] = {{14, 17, 0x20, 1}, {14, 17, 0xA1, 1}, {14, 17, 0x60, 0}, {14, 16, 0x20, 0}, {526, 17, 0x20, 0}};
    for (const auto& c : cases) {
        wram::kFieldMapNumber.Set(c.map);
        W::Set(16, 18, c.sheet);
        W::Set(16, obj::kBehaviour, c.flags);
        EXPECT_EQ(NFldUsesMap14Sheet17(W::Offset(16)), c.answer) << c.map << " " << int(c.flags);
    }
}

// ---- bindings ------------------------------------------------------------------------------

TEST_F(ObjectSpritesTest, PoseCellTables) {
    const struct {
        int sheet, pose, cell;
    } cases[] = {
        {0, 0, 0},    {21, 17, 17}, {0, 18, 38},  {0, 27, 20},  {0, 30, 18},  {0, 38, 255}, {0, 39, 39},
        {0, 46, 41},  {0, 47, 40},  {0, 48, 255}, {64, 38, 49}, {64, 63, 49}, {200, 19, 21}, {22, 41, 12},
        {22, 9, 255}, {25, 45, 255}, {26, 55, 14}, {28, 54, 10}, {29, 45, 11}, {30, 45, 12}, {48, 45, 9},
        {45, 3, 6},   {45, 8, 5},   {59, 46, 9},  {63, 0, 0},   {63, 1, 255}, {63, 48, 1},  {63, 49, 2},
        {62, 8, 8},   {62, 45, 255}, {0, 64, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(NFldPoseCell(c.sheet, c.pose), c.cell) << c.sheet << "/" << c.pose;
}

TEST_F(ObjectSpritesTest, PoseCellsBindInsideTheirCellWithTheSheetsBounds) {
    FakeSheet(18, 480, 288);
    NFldBindPoseCell(40, 18, 19, 0, 32, 48, 16, 0);  // cell 21
    ExpectBound(40, 18, -4, 0, 48, 128, 48, 16, 0);
    NFldBindPoseCell(40, 18, 0x40 | 19, 0, 0, 48, 32, 0);  // mirrored
    ExpectBound(40, 18, -4, 0, 48, 96, 48, 32, 1);
    NFldBindPoseCell(40, 18, 38, 0, 0, 48, 32, 64);  // table S: cell 49
    ExpectBound(40, 18, -4, 0, 432, 192, 48, 32, 0);
    Mark(41);
    NFldBindPoseCell(41, 18, 38, 0, 0, 48, 32, 0);  // no cell: left as it is
    EXPECT_EQ(Image(41).slot, 7);

    // Cell 41 on a one-row sheet falls back to (432, 0); another cell outside is unbound.
    FakeSheet(19, 480, 48);
    NFldBindPoseCell(41, 19, 46, 0, 32, 48, 16, 0);
    ExpectBound(41, 19, -4, 0, 432, 32, 48, 16, 0);
    Mark(42);
    NFldBindPoseCell(42, 19, 20, 0, 0, 48, 32, 0);  // cell 22 at v 96
    EXPECT_EQ(Image(42).slot, -1);
    // A slot without pixels unbinds.
    Mark(43);
    NFldBindPoseCell(43, 30, 0, 0, 0, 48, 32, 0);
    EXPECT_EQ(Image(43).slot, -1);
}

TEST_F(ObjectSpritesTest, GridAndMountCellsAndCopies) {
    FakeSheet(20, 512, 512);
    NFldBindGridCell(Entry(10), 20, 0x400 | 17, 3, -2, 0, 32, 32, 32, 32, 32);  // 16 cells a row
    ExpectBound(10, 20, 3, -2, 32, 64, 32, 32, 1);
    Mark(11);
    NFldBindGridCell(Entry(11), 20, 63, 0, 0, 0, 0, 96, 32, 96, 256);  // v 256 x 31 too far
    EXPECT_EQ(Image(11).slot, 7);
    NFldBindMountQuarter(Entry(12), 20, 4, 32, 0, 32, 64);  // code 71: cell 7, mirrored
    ExpectBound(12, 20, 0, 0, 7 * 64 + 32, 0, 32, 64, 1);
    NFldBindMountCell(Entry(13), 20, 0x400 | 9, 0, 0, 64, 64);
    ExpectBound(13, 20, 0, 0, 64, 64, 64, 64, 1);
    NFldCopyEntryBinding(Entry(13), Entry(14));
    ExpectBound(14, 20, 0, 0, 64, 64, 64, 64, 1);
    NFldUnbindEntry(Entry(13));
    EXPECT_EQ(Image(13).slot, -1);
    NFldCopyEntryBinding(Entry(14), Entry(14));
    EXPECT_EQ(Image(14).slot, 20);
}

TEST_F(ObjectSpritesTest, ObjectImagesFollowTheirSheetsCompositionRow) {
    FakeSheet(18 + 3, 512, 512);
    const int slot = 21;
    W::Place(3, 5, 5);
    ObjectDrawContext.recordOffset = static_cast<uint16_t>(W::Offset(3));

    // Character sheets: owned upper and lower parts of the pose's cell.
    NFldBindObjectImage(Entry(55), Entry(103), slot, 0x41, 0);
    ExpectBound(55, slot, -4, 0, 48, 0, 48, 32, 1);
    ExpectBound(103, slot, -4, 0, 48, 32, 48, 16, 1);
    EXPECT_EQ(Image(55).occlusionMode, static_cast<int16_t>(W::Offset(3)));
    EXPECT_EQ(Image(55).occlusionFlag, 1);
    EXPECT_EQ(Image(103).occlusionMode, static_cast<int16_t>(W::Offset(3)));
    EXPECT_EQ(Image(103).occlusionFlag, 0);
    // Sheet 40 sits 13 pixels lower; sheet 58 is not owned; sheet 61 is 3 pixels in.
    NFldBindObjectImage(Entry(55), Entry(103), slot, 2, 40);
    ExpectBound(55, slot, -4, 0, 96, 13, 48, 32, 0);
    ExpectBound(103, slot, -4, 0, 96, 45, 48, 16, 0);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 2, 58);
    EXPECT_EQ(Image(55).occlusionMode, -1);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 2, 61);
    ExpectBound(55, slot, -4, 0, 99, 0, 48, 32, 0);

    struct GridCase {
        int sheet, code;
        int upper[7];  // dx, dy, u, v, w, h, flip; slot -1 when unbound
        int lower[7];
    };
    const GridCase grids[] = {
        {99, 0xC0, {0, 0, 0, 0, 32, 32, 1}, {0, 0, 0, 32, 32, 32, 1}},         // (code AND 0xC0) << 4
        {110, 0x403, {0, 0, 64, 0, 64, 32, 1}, {0, 0, 64, 32, 64, 32, 1}},     // AND 0xC01: cell 1
        {115, 0x007, {0, 0, 128 + 96, 0, 32, 32, 0}, {0, 0, 128 + 96, 32, 32, 32, 0}},
        {84, 0x005, {0, 0, 0, 0, 32, 32, 0}, {-1}},
        {131, 0x000, {-16, 0, 0, 64, 96, 32, 0}, {-1}},
        {135, 0x000, {0, -10, 0, 44, 32, 64, 0}, {-1}},
        {141, 0x000, {0, 0, 0, 32, 32, 32, 0}, {-1}},
        {146, 0x000, {0, -8, 0, 48, 64, 64, 0}, {-1}},
        {80, 0x000, {-1}, {-1}},
        {163, 0x000, {-1}, {-1}},
    };
    for (const GridCase& g : grids) {
        SCOPED_TRACE(g.sheet);
        GfxClearObjTileImages();
        NFldBindObjectImage(Entry(55), Entry(103), slot, g.code, g.sheet);
        if (g.upper[0] == -1 && g.upper[1] == 0 && g.upper[4] == 0) {
            EXPECT_EQ(Image(55).slot, -1);
        } else {
            ExpectBound(55, slot, g.upper[0], g.upper[1], g.upper[2], g.upper[3], g.upper[4], g.upper[5], g.upper[6]);
        }
        if (g.lower[0] == -1 && g.lower[4] == 0) {
            EXPECT_EQ(Image(103).slot, -1);
        } else {
            ExpectBound(103, slot, g.lower[0], g.lower[1], g.lower[2], g.lower[3], g.lower[4], g.lower[5], g.lower[6]);
        }
    }

    // Sheet 143, a picture of 64 x 256, is drawn with the depth test against the mask
    // rectangle that the next priority-2 sprite pass lays down first.
    if (GfxIsEventMaskRectPending()) GfxDrawEventMaskRect(0);
    GfxGetTextureSlot(slot)->depthTest = 0;
    GfxClearObjTileImages();
    NFldBindObjectImage(Entry(55), Entry(103), slot, 0x000, 143);
    EXPECT_EQ(Image(55).slot, slot);
    EXPECT_EQ(GfxIsEventMaskRectPending(), 1);
    EXPECT_EQ(GfxGetTextureSlot(slot)->depthTest, 1);
    GfxDrawEventMaskRect(0);
    GfxGetTextureSlot(slot)->depthTest = 0;
}

TEST_F(ObjectSpritesTest, MapsWithTheirOwnObjectImages) {
    FakeSheet(21, 512, 512);
    const int slot = 21;
    // Map 201: the object on tile (32, 17) shows only its upper part.
    wram::kFieldMapNumber.Set(201);
    W::Place(3, 32, 17);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 1, 0);
    ExpectBound(55, slot, -4, 0, 48, 0, 48, 32, 0);
    EXPECT_EQ(Image(103).slot, -1);
    W::Place(3, 31, 17);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 1, 0);
    EXPECT_EQ(Image(103).slot, slot);

    // Map 336: a whole 48 x 48 cell, the mirror moved to bit 10.
    GfxClearObjTileImages();
    wram::kFieldMapNumber.Set(336 | 0x200);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 0x40 | 19, 0);
    ExpectBound(55, slot, -4, 0, (21 % 10) * 48, (21 / 10) * 48, 48, 48, 1);
    EXPECT_EQ(Image(103).slot, -1);

    // Map 362: inside the zone low sheets are raised to priority 3 and drawn whole.
    GfxClearObjTileImages();
    wram::kFieldMapNumber.Set(362);
    W::Set16(3, obj::kX, 100);
    W::Set16(3, obj::kY, 150);
    EmuMapWrite8(Entry(55) + 3, 0x02);
    NFldBindObjectImage(Entry(55), Entry(103), slot, 2, 5);
    EXPECT_EQ(EmuMapRead8(Entry(55) + 3), 0x32);
    ExpectBound(55, slot, -4, 0, 96, 0, 48, 48, 0);
    W::Set16(3, obj::kY, 128);  // outside: the table
    NFldBindObjectImage(Entry(55), Entry(103), slot, 2, 5);
    ExpectBound(103, slot, -4, 0, 96, 32, 48, 16, 0);

    // Map 272 moves sheets 139-142 8 pixels right.
    for (uint16_t map : {272, 271}) {
        wram::kFieldMapNumber.Set(map);
        NFldBindObjectImage(Entry(55), Entry(103), slot, 0, 142);
        ExpectBound(55, slot, map == 272 ? 8 : 0, 0, 32, 32, 32, 32, 0);
    }
}

// ---- tile upload ----------------------------------------------------------------------------

TEST_F(ObjectSpritesTest, OneGroupOfObjectTilesGoesUpFromTheRom) {
    for (uint32_t i = 0; i < 0x400; ++i) {
        RomImageSandbox::At(0x08760000 + i) = static_cast<uint8_t>(i / 32 + 1);          // sheet 0: tile number + 1
        RomImageSandbox::At(0x087616A0 + i) = static_cast<uint8_t>(0x80 | (i / 32 + 1));  // sheet 1
    }
    uint8_t* vram = EmuMemory::Vram();
    std::memset(vram + 0x10000, 0xEE, 0x4000);
    EmuMapWrite16(0x020010F7 + 2 * 1, W::Offset(16));   // slot 1, group 0
    EmuMapWrite16(0x020010F7 + 2 * 2, W::Offset(17));   // slot 2: an unregistered sheet
    EmuMapWrite16(0x020010F7 + 2 * 7, W::Offset(18));   // slot 7, group 1
    W::Set(16, 18, 1);
    W::Set(16, 15, 0x41);  // pose 1, mirrored (ignored here)
    W::Set(17, 18, 2);
    W::Set(18, 18, 0);
    W::Set(18, 15, 3);
    EmuMapWrite8(0x02000047, 0);
    NFldUploadObjectSprites();
    // Pose 1: w0..w5 = tiles 0, 1, 6, 7, 8, 9; T, T+1, T+2 (w4), T+3 (w5), T+16 (w2), T+17 (w3).
    const uint32_t slot1 = 0x10000 + 128;
    const uint8_t expected[6] = {0x81, 0x82, 0x89, 0x8A, 0x87, 0x88};
    const uint32_t places[6] = {0, 32, 64, 96, 1024, 1056};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(vram[slot1 + places[i]], expected[i]) << i;
        EXPECT_EQ(vram[slot1 + places[i] + 31], expected[i]) << i;
    }
    EXPECT_EQ(vram[0x10000 + 256], 0xEE);  // slot 2 skipped
    EXPECT_EQ(vram[0x10000 + 3 * 128], 0xEE);
    EXPECT_EQ(vram[0x10000 + 2048 + 3 * 128], 0xEE);  // slot 7 waits for its group

    EmuMapWrite8(0x02000047, 0x0D);  // group 1; pose 3 of sheet 0: tiles 12-17
    NFldUploadObjectSprites();
    EXPECT_EQ(vram[0x10000 + 2048 + 3 * 128], 13);
    EXPECT_EQ(vram[0x10000 + 2048 + 3 * 128 + 1024 + 32], 16);

    // Registered rows are used; a bad row refuses the whole call.
    const SpriteTileSource bad[2] = {{2, 0xF6, 0x0000}, {3, 0x7F, 0x0000}};
    EXPECT_EQ(NFldRegisterSpriteTileSources(bad, 2), 0);
    const SpriteTileSource odd[1] = {{2, 0xF6, 0x0010}};
    EXPECT_EQ(NFldRegisterSpriteTileSources(odd, 1), 0);
    const SpriteTileSource big[1] = {{165, 0xF6, 0x0000}};
    EXPECT_EQ(NFldRegisterSpriteTileSources(big, 1), 0);
    const SpriteTileSource good[1] = {{2, 0xF6, 0x16A0}};
    ASSERT_EQ(NFldRegisterSpriteTileSources(good, 1), 1);
    W::Set(17, 15, 0);
    EmuMapWrite8(0x02000047, 0);
    NFldUploadObjectSprites();
    EXPECT_EQ(vram[0x10000 + 256], 0x81);

    // Pose rows likewise: one bad row refuses the list, the good row before it included.
    const PoseTiles poses[2] = {{5, {0x3E0, 0x3C0, 0x3A0, 0x380, 0x360, 0x340}}, {6, {0, 32, 64, 96, 100, 0}}};
    EXPECT_EQ(NFldRegisterPoseTiles(poses, 2), 0);
    const PoseTiles past[1] = {{64, {0, 32, 64, 96, 128, 160}}};
    EXPECT_EQ(NFldRegisterPoseTiles(past, 1), 0);
    W::Set(17, 15, 5);
    std::memset(vram + 0x10000 + 256, 0xEE, 32);
    NFldUploadObjectSprites();
    EXPECT_EQ(vram[0x10000 + 256], 0xEE) << "pose 5 has no row yet: the slot is skipped";
    ASSERT_EQ(NFldRegisterPoseTiles(poses, 1), 1);
    NFldUploadObjectSprites();
    // Pose 5 of sheet 2 (sheet 1's tiles): w0 = tile 31, w4 = tile 27, w2 = tile 29.
    EXPECT_EQ(vram[0x10000 + 256], 0x80 | 32);
    EXPECT_EQ(vram[0x10000 + 256 + 64], 0x80 | 28);
    EXPECT_EQ(vram[0x10000 + 256 + 1024], 0x80 | 30);

    // On map 14 the large mount of sheet 17 takes sheet 0's tiles.
    wram::kFieldMapNumber.Set(14);
    W::Set(16, 18, 17);
    W::Set(16, obj::kBehaviour, 0x20);
    W::Set(16, 15, 0);
    NFldUploadObjectSprites();
    EXPECT_EQ(vram[slot1], 1);
}


// ---- standard and animated sprites ------------------------------------------------------------

class DrawTest : public ObjectSpritesTest {
protected:
    void SetUp() override {
        ObjectSpritesTest::SetUp();
        const uint8_t masks[4] = {0xFE, 0xFB, 0xEF, 0xBF}, flags[4] = {0x01, 0x04, 0x10, 0x40};
        for (uint32_t k = 0; k < 256; ++k) {
            EmuMapWrite8(0x02007800 + k, k >> 4);
            EmuMapWrite8(0x02007900 + k, masks[(k >> 2) & 3]);
            EmuMapWrite8(0x02007A00 + k, flags[(k >> 2) & 3]);
        }
        W::Place(5, 4, 4, 0xC0);
        W::Set(5, 40, 2 * 5);  // object VRAM slot 5: tile 36
        // Object 1, inactive, leads: the leader's re-layering leaves entries 55 and 103.
        W::List({W::Offset(1), W::Offset(5)});
    }
    // The animated routine alone on an empty table (its flags cannot all be reached
    // through the frame's choice).
    static void DrawAnimated(uint32_t n) {
        EmuFill(0xEFEF, kTable, 512);
        EmuFill(0, kHigh, 32);
        GfxClearObjTileImages();
        EmuMapWrite16(0x020000D4, 0xA0);
        EmuSetY(W::Offset(n));
        NFldDrawAnimatedSprite();
    }
    static std::string SheetName(int slot) { return GfxGetTextureSlot(slot)->fileName; }
};

TEST_F(DrawTest, StandardObjectsAreCulledInSixteenBitsAndCarryXBit8) {
    EmuMapWrite16(0x0200005C, 0x20);  // layer-1 scroll x
    EmuMapWrite16(0x02000060, 0x08);
    EmuMapWrite16(0x0200007F, 0x01);  // the shake offset
    W::Set16(5, 8, 2);                // lifted by 2
    struct Case {
        uint16_t x;
        bool drawn;
        uint8_t xByte, high;
    };
    const Case cases[] = {{0x10, true, 0xF8, 0x40}, {0x0F, false, 0, 0}, {0x10F, true, 0xF7, 0}, {0x110, false, 0, 0}};
    for (const Case& c : cases) {
        W::Set16(5, obj::kX, c.x);
        NFldDrawObjectSprites();
        EXPECT_EQ(EmuMapRead16(0x020000D4), c.drawn ? 0x9C : 0xA0) << c.x;
        if (!c.drawn) {
            EXPECT_EQ(EmuMapRead8(Entry(55) + 1), 0xEF) << c.x;
            continue;
        }
        // y = 0x40 - 1 (shake) - 8 (scroll) - 1 - 2 (lift) = 0x34; the upper entry 16 above.
        EXPECT_EQ(EmuMapRead32(Entry(55)), 0x00242400u | c.xByte) << c.x;
        EXPECT_EQ(EmuMapRead32(Entry(103)), 0x00263400u | c.xByte) << c.x;
        EXPECT_EQ(EmuMapRead8(kHigh + 0x04 + 9), c.high) << c.x;  // k = 0x9C: byte 9, flag 0x40
        EXPECT_EQ(EmuMapRead8(kHigh + 0x10 + 9), c.high) << c.x;
    }
    // In the back band the x bit 8 goes into that band's two high-table rows.
    W::Set16(5, obj::kX, 0x10);
    W::Set(5, obj::kIdleBits, 0x80);
    NFldDrawObjectSprites();
    const uint32_t k = EmuMapRead16(0x020000D8);  // the entry taken
    EXPECT_EQ(EmuMapRead8(kTable + 0x1C0 + k), 0xF8);
    EXPECT_EQ(EmuMapRead8(kTable + 0x1E0 + k), 0xF8);
    const uint8_t flags[4] = {0x01, 0x04, 0x10, 0x40};
    EXPECT_EQ(EmuMapRead8(kHigh + 0x1C + (k >> 4)) & flags[(k >> 2) & 3], flags[(k >> 2) & 3]) << k;
    EXPECT_EQ(EmuMapRead8(kHigh + 0x1E + (k >> 4)) & flags[(k >> 2) & 3], flags[(k >> 2) & 3]) << k;
    W::Set(5, obj::kIdleBits, 0x00);

    // On layer 2 the layer-2 scroll counts instead.
    W::Set16(5, obj::kX, 0x10);
    W::Set(5, obj::kControl, 0x80);
    EmuMapWrite16(0x02000064, 0x00);
    NFldDrawObjectSprites();
    EXPECT_EQ(EmuMapRead8(Entry(55)), 0x18);
}

TEST_F(DrawTest, PosesMirrorTheirHalvesAndAttributesComeFromTheRecord) {
    const struct {
        uint8_t pose, upper, lower;
    } cases[] = {{2, 0x00, 0x40}, {5, 0x00, 0x40}, {3, 0x00, 0x00}, {66, 0x40, 0x40}, {67, 0x40, 0x00},
                 {69, 0x40, 0x00}, {127, 0x40, 0x40}, {200, 0x00, 0x00}};
    W::Set(5, obj::kUpperAttribute, 0x26);
    W::Set(5, obj::kLowerAttribute, 0x24);
    for (const auto& c : cases) {
        W::Set(5, 15, c.pose);
        NFldDrawObjectSprites();
        EXPECT_EQ(EmuMapRead8(Entry(55) + 3), c.upper | 0x26) << int(c.pose);
        EXPECT_EQ(EmuMapRead8(Entry(103) + 3), c.lower | 0x24) << int(c.pose);
    }
    // An object VRAM slot past the 24 draws nothing.
    W::Set(5, 40, 48);
    NFldDrawObjectSprites();
    EXPECT_EQ(EmuMapRead8(Entry(55) + 1), 0xEF);
}

TEST_F(DrawTest, SheetsLoadIntoTheObjectsSlotWithTheirVariant) {
    const struct {
        uint16_t map;
        uint32_t object;
        uint8_t sheet, attribute;
        const char* name;
        int variant;
    } cases[] = {
        {1, 5, 0x21, 0x06, "character/char21.bmp.gz", 3},
        {1, 5, 115, 0x00, "character/char72.bmp.gz", 0},  // sheet 115 shows picture 114
        {7, 6, 0x21, 0x02, "character/char21.bmp.gz", 7},  // object 6 on map 7
        {8, 6, 0x21, 0x02, "character/char21.bmp.gz", 1},
    };
    for (const auto& c : cases) {
        wram::kFieldMapNumber.Set(c.map);
        W::Place(c.object, 4, 4, 0xC0);
        W::Set(c.object, 18, c.sheet);
        W::Set(c.object, obj::kUpperAttribute, c.attribute);
        W::List({W::Offset(1), W::Offset(c.object)});
        NFldDrawObjectSprites();
        EXPECT_EQ(SheetName(18 + c.object), c.name) << int(c.sheet);
        EXPECT_EQ(GfxGetSheetState(18 + c.object)->drawState, c.variant) << int(c.sheet);
    }
    // Sheet 80 loads nothing and binds nothing.
    GfxReleaseTextureSlot(23);
    std::memset(GfxGetTextureSlot(23)->fileName, 0, sizeof GfxGetTextureSlot(23)->fileName);
    W::Set(5, 18, 80);
    W::List({W::Offset(1), W::Offset(5)});
    NFldDrawObjectSprites();
    EXPECT_EQ(SheetName(23), "");
    EXPECT_EQ(GfxGetObjTileSlot(55), -1);
    EXPECT_NE(EmuMapRead8(Entry(55) + 1), 0xEF);  // its entries are still written
}

TEST_F(DrawTest, CharacterSheetsBindBothEntriesOfTheirPose) {
    FakeSheet(23, 480, 288);
    W::Set(5, 18, 0);
    W::Set(5, 15, 0x41);
    // The sheet load finds the fake slot under another name and would load; keep its name.
    std::strcpy(GfxGetTextureSlot(23)->fileName, "character/char00.bmp.gz");
    NFldDrawObjectSprites();
    ExpectBound(55, 23, -4, 0, 48, 0, 48, 32, 1);
    ExpectBound(103, 23, -4, 0, 48, 32, 48, 16, 1);
    EXPECT_EQ(Image(55).occlusionMode, static_cast<int16_t>(W::Offset(5)));
}

TEST_F(DrawTest, FullFrontAndBackBandsDropFurtherObjects) {
    std::vector<uint32_t> offsets;
    for (uint32_t n = 16; n < 26; ++n) {
        W::Place(n, 2, 2, 0xC0);
        W::Set(n, obj::kIdleBits, 0x40);  // front band
        W::Set(n, 18, 80);
        offsets.push_back(W::Offset(n));
    }
    std::vector<uint8_t> before(At(0x02000000), At(0x02000000) + 0x300);
    for (uint32_t p = 0; p < offsets.size(); ++p) EmuMapWrite16(0x02000803 + 2 * p, offsets[p]);
    wram::kActiveListLength.Set(2 * offsets.size());
    NFldDrawObjectSprites();
    EXPECT_EQ(EmuMapRead16(0x020000D6), 0);
    for (int n = 0; n < 16; ++n) EXPECT_NE(EmuMapRead8(Entry(n) + 1), 0xEF) << n;
    for (int n = 16; n < 128; ++n) ASSERT_EQ(EmuMapRead8(Entry(n) + 1), 0xEF) << n;
    // Nothing below the table was written (the layer-1 map's neighbours stay as they were).
    EXPECT_EQ(EmuMapRead16(0x02000000 + 0xD8), 0x20);
}

TEST_F(DrawTest, AnimatedObjectsStepTheirTileAndFollowWhatTheyAreAttachedTo) {
    W::Set(5, obj::kBehaviour, 0x80 | 0x60 | 0x01);  // animated, slow-down 3, flipped
    W::Set(5, obj::kIdleBits, 0x18);                  // four frames
    W::Set(5, 34, 0x10);
    W::Set(5, obj::kUpperAttribute, 0x24);
    struct Case {
        uint8_t counter, tile;
    } cases[] = {{0x00, 0x20}, {0x1F, 0x20}, {0x20, 0x22}, {0x60, 0x26}, {0x80, 0x20}};
    for (const auto& c : cases) {
        wram::kFieldFrameCounterA.Set(c.counter);
        DrawAnimated(5);
        EXPECT_EQ(EmuMapRead8(Entry(55) + 2), c.tile) << int(c.counter);
        EXPECT_EQ(EmuMapRead8(Entry(55) + 3), 0x24 | 0x01 | 0x40);
        EXPECT_EQ(EmuMapRead8(Entry(55) + 1), 0x40 - 8);
        EXPECT_EQ(EmuMapRead8(Entry(103) + 1), 0xEF);
    }
    // A large animated object doubles the step and sets the entry's size bit.
    W::Set(5, obj::kControl, 0x20);
    wram::kFieldFrameCounterA.Set(0x20);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead8(Entry(55) + 2), 0x24);
    EXPECT_EQ(EmuMapRead8(kHigh + 0x04 + 9), 0x80);  // flag 0x40 x 2

    // Attached (+36 bit 1): the other object's position, this one's offset (y, 0x20).
    W::Set(5, obj::kControl, 0);
    W::Place(9, 7, 2, 0x40);
    EmuMapWrite16(0x020007B9 + 2 * 3, W::Offset(9));
    W::Set(5, 36, 0x03);
    W::Set(5, 35, 0x43);  // attachment 3, offset (0x43 >> 1) AND 0x70 = 0x20
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead8(Entry(55)), 7 * 16 + 8);
    EXPECT_EQ(EmuMapRead8(Entry(55) + 1), 2 * 16 - 8 + 0x20);
    // Not attached: its own position, offset (+35 >> 4) AND 0x0E in x.
    W::Set(5, 36, 0x00);
    W::Set(5, 35, 0x60);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead8(Entry(55)), 4 * 16 + 8 + 6);
    // Culled at x -33, drawn at -32.
    W::Set(5, 35, 0);
    EmuMapWrite16(0x0200005C, 4 * 16 + 8 + 33);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0);
    EmuMapWrite16(0x0200005C, 4 * 16 + 8 + 32);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead8(Entry(55)), 0xE0);
    // Drawn at x 255, culled at 256.
    EmuMapWrite16(0x0200005C, (4 * 16 + 8 - 255) & 0xFFFF);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0x9C);
    EXPECT_EQ(EmuMapRead8(Entry(55)), 0xFF);
    EmuMapWrite16(0x0200005C, (4 * 16 + 8 - 256) & 0xFFFF);
    DrawAnimated(5);
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0);
}

TEST_F(DrawTest, AnAnimatedObjectsOneEntryEndsWithTheLowerBinding) {
    FakeSheet(23, 512, 512);
    W::Set(5, obj::kBehaviour, 0x80);
    W::Set(5, 18, 87);  // a two-entry grid row of 32 x 32 cells
    std::strcpy(GfxGetTextureSlot(23)->fileName, "character/char57.bmp.gz");
    NFldDrawObjectSprites();
    ExpectBound(55, 23, 0, 0, 0, 32, 32, 32, 0);
}


// ---- mounts ----------------------------------------------------------------------------------

class MountTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        W::Set(5, 18, 0x0C);
        W::Set(5, obj::kLowerAttribute, 0x06);
        W::Set16(5, obj::kY, 0x48);  // d = 71: y0 63, y1 47
        // Loaded rider and mount sheets under the names the routines ask for.
        FakeSheet(23, 480, 288);
        std::strcpy(GfxGetTextureSlot(23)->fileName, "character/char0c.bmp.gz");
        FakeSheet(71, 512, 512);
    }
    void Mount(const char* picture) { std::strcpy(GfxGetTextureSlot(71)->fileName, picture); }
    static uint16_t Word(int n) { return EmuMapRead16(Entry(n) + 2); }
    static uint8_t X(int n) { return EmuMapRead8(Entry(n)); }
    static uint8_t Y(int n) { return EmuMapRead8(Entry(n) + 1); }
};

TEST_F(MountTest, QuarterMountsFollowFacingAndFrameAndTheRiderBobs) {
    Mount("character/charff.bmp.gz");
    W::Set(5, obj::kBehaviour, 0xC0);  // quarter mount, rider shown
    W::Set(5, obj::kFacing, 2);
    NFldDrawObjectSprites();  // y low byte 0x48: frame 1, j = 9
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0x94);
    // E0 53, E1 54, E2 55; B0 101, B1 102, B2 103.
    EXPECT_EQ(X(53), 72);
    EXPECT_EQ(Y(53), 42);  // yTop 41, one lower on an odd frame
    EXPECT_EQ(Word(53), 0x2624);
    EXPECT_EQ(X(54), 64);
    EXPECT_EQ(Y(54), 47);
    EXPECT_EQ(Word(54), 0x2FA4);
    EXPECT_EQ(X(55), 80);
    EXPECT_EQ(Word(55), 0x6FA8);
    EXPECT_EQ(Y(101), 63);
    EXPECT_EQ(Word(101), 0x2FA6);
    EXPECT_EQ(X(102), 80);
    EXPECT_EQ(Word(102), 0x6FAA);
    EXPECT_EQ(Y(103), 0xEF);
    ExpectBound(53, 23, -4, 0, 0, 0, 48, 32, 0);  // the rider's pose 0, upper part
    // j = 9: code 0, cell 0 (not mirrored).
    ExpectBound(54, 71, 0, 0, 0, 0, 32, 32, 0);
    ExpectBound(55, 71, 0, 0, 32, 0, 32, 32, 0);
    ExpectBound(101, 71, 0, 0, 0, 32, 32, 32, 0);
    ExpectBound(102, 71, 0, 0, 32, 32, 32, 32, 0);
    EXPECT_EQ(Image(103).slot, -1);

    // Facing 1, moving in x (x low byte 0x50: frame 2, j = 6, code 71): halves swap, mirrored.
    W::Set(5, obj::kFacing, 1);
    W::Set16(5, obj::kXSpeed, 0x100);
    W::Set16(5, obj::kX, 0x50);
    NFldDrawObjectSprites();
    EXPECT_EQ(Y(53), 41);
    EXPECT_EQ(Word(53), 0x6624);
    EXPECT_EQ(Word(54), 0x6FCA);
    ExpectBound(55, 71, 0, 0, 7 * 64, 0, 32, 32, 1);
    ExpectBound(54, 71, 0, 0, 7 * 64 + 32, 0, 32, 32, 1);
    ExpectBound(102, 71, 0, 0, 7 * 64, 32, 32, 32, 1);
    // Facing 3 at frame 2 (j = 14, code 7): the same cell, not mirrored.
    W::Set(5, obj::kFacing, 3);
    NFldDrawObjectSprites();
    EXPECT_EQ(Word(102), 0x2FCE);
    ExpectBound(54, 71, 0, 0, 7 * 64, 0, 32, 32, 0);
    ExpectBound(102, 71, 0, 0, 7 * 64 + 32, 32, 32, 32, 0);
    W::Set(5, obj::kFacing, 1);

    // No rider: only the mount.
    W::Set(5, obj::kBehaviour, 0x40);
    NFldDrawObjectSprites();
    EXPECT_EQ(Y(53), 0xEF);
    EXPECT_EQ(Image(53).slot, -1);
    EXPECT_EQ(Image(54).slot, 71);

    // d = 0 culls (yTop + 30 is 0xFFFF); d = 1 draws, a pixel higher than d - 24.
    W::Set16(5, obj::kY, 1);
    NFldDrawObjectSprites();
    EXPECT_EQ(EmuMapRead16(0x020000D4), 0xA0);
    W::Set16(5, obj::kY, 2);
    NFldDrawObjectSprites();
    EXPECT_EQ(Y(54), static_cast<uint8_t>(1 - 24 - 1));
}

TEST_F(MountTest, WholeMountsShowOneCellAndTheRider) {
    Mount("character/charfc.bmp.gz");
    W::Set(5, obj::kBehaviour, 0xE0);
    for (uint8_t facing : {1, 3}) {
        W::Set(5, obj::kFacing, facing);
        NFldDrawObjectSprites();
        EXPECT_EQ(X(53), 72);
        EXPECT_EQ(Y(53), 47 - 9 + 1);
        EXPECT_EQ(Word(53), facing == 1 ? 0x6624 : 0x2624);
        EXPECT_EQ(Y(54), 47 - 9 + 1 + 16);
        EXPECT_EQ(Word(54), facing == 1 ? 0x6626 : 0x2626);
        EXPECT_EQ(Word(101), 0x2F2C);
        EXPECT_EQ(X(101), 80);
        EXPECT_EQ(Y(101), 47);
        // The mount: cell 1 for both facings, drawn 16 pixels left of B0.
        ExpectBound(101, 71, -16, 0, 64, 0, 64, 64, 0);
        for (int n : {55, 102, 103}) {
            EXPECT_EQ(Y(n), 0xEF) << n;
            EXPECT_EQ(Image(n).slot, -1) << n;
        }
        EXPECT_EQ(Image(53).slot, 23);
        EXPECT_EQ(Image(53).flip, 0);  // the pose's own mirror bit only
    }
    W::Set(5, obj::kBehaviour, 0x60);  // no rider: hidden, bindings kept
    NFldDrawObjectSprites();
    EXPECT_EQ(Y(53), 0xEF);
    EXPECT_EQ(Y(54), 0xEF);
    EXPECT_EQ(Image(53).slot, 23);
}

TEST_F(MountTest, LargeMountsInEveryFacing) {
    Mount("character/charfd.bmp.gz");
    W::Set(5, obj::kBehaviour, 0xA0);
    W::Set16(5, obj::kY, 0x58);  // y low byte 0x58: frame 3; d = 87, y0 79, y1 63, yTop 59
    struct Case {
        uint8_t facing;
        uint16_t e0, e2, b0;
        int cell;
    };
    const Case fronts[] = {{0, 0x6F4A, 0x6F60, 0x6F62, 15}, {2, 0x2F40, 0x6F46, 0x6F48, 11}};
    for (const Case& c : fronts) {
        SCOPED_TRACE(int(c.facing));
        W::Set(5, obj::kFacing, c.facing);
        NFldDrawObjectSprites();
        EXPECT_EQ(Word(53), c.e0);
        EXPECT_EQ(Word(55), c.e2);
        EXPECT_EQ(Word(101), c.b0);
        EXPECT_EQ(X(53), 64);
        EXPECT_EQ(Y(53), 63);
        EXPECT_EQ(X(55), 64);
        EXPECT_EQ(X(54), 72);
        EXPECT_EQ(Y(54), c.facing == 0 ? 59 + 4 + 1 : 59 - 4 + 1);
        EXPECT_EQ(Word(54), 0x2624);
        EXPECT_EQ(Y(101), 79);
        const int cu = ((c.cell + 3) % 8) * 64, cv = ((c.cell + 3) / 8) * 64;
        ExpectBound(53, 71, 0, 0, cu, cv, 64, c.facing == 0 ? 48 : 64, 0);
        ExpectBound(55, 71, 0, 0, (c.cell % 8) * 64, (c.cell / 8) * 64, 64, 32, 0);
        ExpectBound(101, 71, 0, 0, (c.cell % 8) * 64, (c.cell / 8) * 64 + 32, 64, 32, 0);
        ExpectBound(54, 23, -4, 0, c.facing == 0 ? 4 * 48 : 48, 0, 48, c.facing == 0 ? 46 : 32, 0);
        EXPECT_EQ(Y(102), 0xEF);
        EXPECT_EQ(Y(103), 0xEF);
    }
    const struct {
        uint8_t facing;
        uint8_t riderX, left;
        uint16_t e2, b2;
        int code;
        uint8_t flip;
    } sides[] = {{3, 64 + 11, 64, 0x2F88, 0x2F84, 8, 0}, {1, 64 + 5, 80, 0x6F84, 0x6F88, 8, 1}, {7, 64 + 11, 64, 0x2F88, 0x2F84, 8, 0}};
    for (const auto& c : sides) {
        SCOPED_TRACE(int(c.facing));
        W::Set(5, obj::kFacing, c.facing);
        NFldDrawObjectSprites();
        EXPECT_EQ(X(53), c.riderX);
        EXPECT_EQ(Y(53), 59 + 4 - 1);
        EXPECT_EQ(Y(54), 59 + 4 - 1 + 16);
        EXPECT_EQ(X(55), c.left);
        EXPECT_EQ(Word(55), c.e2);
        EXPECT_EQ(Word(103), c.b2);
        EXPECT_EQ(Y(101), 63 + 16);
        ExpectBound(55, 71, 0, 0, (c.code % 8) * 64, (c.code / 8) * 64, 32, 32, c.flip);
        ExpectBound(102, 71, 0, 0, (c.code % 8) * 64 + 32, (c.code / 8) * 64 + 32, 32, 32, c.flip);
        // The rider: pose 46 (cell 41), mirrored for facing 1.
        ExpectBound(53, 23, -4, 0, 48, 192, 48, 32, c.flip);
        ExpectBound(54, 23, -4, 0, 48, 224, 48, 16, c.flip);
    }
    // Map 200, facing 3: the mount as one image.
    wram::kFieldMapNumber.Set(200);
    W::Set(5, obj::kFacing, 3);
    NFldDrawObjectSprites();
    ExpectBound(55, 71, 0, 0, 8 * 64 % 512, 64, 64, 64, 0);
    EXPECT_EQ(Image(103).slot, -1);
    EXPECT_EQ(Image(101).slot, -1);

    // Map 14, sheet 17: the rider drawn from sheet 0 with palette bits 4.
    wram::kFieldMapNumber.Set(14);
    W::Set(5, 18, 17);
    W::Set(5, obj::kFacing, 0);
    std::strcpy(GfxGetTextureSlot(23)->fileName, "character/char00.bmp.gz");
    NFldDrawObjectSprites();
    EXPECT_EQ(Word(54), 0x2424);
    EXPECT_EQ(ObjectDrawContext.sheet, 0);
}

}  // namespace

}  // namespace object_sprites_test
