// The bestiary's monster picture over a synthetic ROM: backgrounds unpacked into their
// slots, monster tiles placed by their masks, part sets, position and marker tables,
// forms, the viewed mark, and the copies queued for the VBlank.
#include "menus/bestiary_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "menus/bestiary_table.h"
#include "menus/monster_library_hh.h"
#include "support/lzss_encoder.h"
#include "wram/menus.h"
#include "hh_screen_fixture.h"
#include "menu_frame_driver.h"

namespace bestiary_picture_test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kStaging = 0x06005C00;

Bytes Fill(size_t n, uint8_t first, uint8_t step = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + step * (i / 32));
    return b;
}
Bytes Le16s(std::initializer_list<uint16_t> words) {
    Bytes b;
    for (uint16_t w : words) {
        b.push_back(static_cast<uint8_t>(w));
        b.push_back(static_cast<uint8_t>(w >> 8));
    }
    return b;
}

// The picture as the bestiary sets it up: on the bestiary's own VBlank task list and
// palette buffer, reached through the bestiary's set-up.
class BestiaryPictureTest : public HhScreenFixture<MenuFrameTest> {
protected:
    void SetUp() override {
        HhScreenFixture<MenuFrameTest>::SetUp();
        PutRom(0x086E7002, Le16s({0x3000}));  // monster palettes from 0x086EA004
        lib_ = std::make_unique<cMonsterLib>(7);
        lib_->Init();
        lib_->tasks.Run();
        picture_ = &lib_->picture;
        tasks_ = &lib_->tasks;
        palette_ = lib_->palette;
    }
    void TearDown() override {
        if (cInterrupt::Current() == lib_.get()) cInterrupt::SetCurrent(lib_->previousInterrupt);
        lib_.reset();
        HhScreenFixture<MenuFrameTest>::TearDown();
    }

    void Background(int b, std::array<uint8_t, 3> sets, uint8_t map, uint8_t palette) {
        PutRom(0x085D0000 + 6 * b, {sets[0], sets[1], sets[2], map, 0, palette});
    }
    void PlainSet(int set, uint32_t offset, const Bytes& data) {
        PutRom(0x085D1650 + 3 * set, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(0x80 | offset >> 16)});
        PutRom(0x08680000 + offset, data);
    }
    void PackedSet(int set, uint32_t offset, const Bytes& data) {
        PutRom(0x085D1650 + 3 * set, {static_cast<uint8_t>(offset), static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset >> 16)});
        PutRom(0x085D0000 + offset, LzssEncode(data));
    }
    void Map(int map, uint32_t offset, const Bytes& data) {
        PutRom(0x085D1848 + 2 * map, Le16s({static_cast<uint16_t>(offset)}));
        PutRom(0x085D0000 + offset, LzssEncode(data));
    }
    // Graphics g: tiles numbered from `firstTile` (tile k filled with firstTile + k), a
    // mask, a palette of one colour repeated; small or large.
    void Graphics(int g, bool large, uint16_t tileOffset, uint16_t maskOffset, const Bytes& mask, uint16_t paletteOffset,
                  uint16_t colour, uint8_t firstTile) {
        const uint16_t flags = static_cast<uint16_t>((large ? 1 : 0) | paletteOffset);
        PutRom(0x086E7004 + 6 * g, Le16s({tileOffset, flags, maskOffset}));
        PutRom(0x0858FF64 + 16 * tileOffset, Fill(32 * 40, firstTile));
        PutRom(0x086EAA90 + maskOffset, mask);
        Bytes colours;
        for (int i = 0; i < 16; ++i) colours.push_back(static_cast<uint8_t>(colour)), colours.push_back(static_cast<uint8_t>(colour >> 8));
        PutRom(0x086EA004 + paletteOffset, colours);
    }
    static uint16_t Counter(int monster) { return EmuMapRead16(wram::kMonsterDefeatCounters + 2 * monster); }

    std::unique_ptr<cMonsterLib> lib_;
    MenuBestiaryPicture* picture_ = nullptr;
    cTaskList* tasks_ = nullptr;
    uint16_t* palette_ = nullptr;
};

TEST_F(BestiaryPictureTest, AMonsterIsBuiltFromItsMaskAndMarkedViewedOnce) {
    // Row 373 shows monster 400: graphics 436. Mask rows 0b00011000 and 0b00111100.
    Graphics(436, false, 0x100, 0x40, {0x18, 0x3C, 0, 0, 0, 0, 0, 0}, 0x20, 0x1234, 1);
    PutRom(0x087379A6 + 32 * 400, Fill(32, 0x77));
    PutRom(0x0871BB9C + 4 * 400, {5, 255, 9, 255});
    std::memset(Vram(kStaging), 0xEE, 4096);

    ASSERT_EQ(picture_->SelectRow(373), 1);
    EXPECT_EQ(Counter(400), 0x8000) << "viewed";
    // Row 0 columns 3-4 take tiles 1-2, row 1 columns 2-5 tiles 3-6, the rest zero tiles.
    EXPECT_EQ(Vram(kStaging + 32 * 3)[0], 1);
    EXPECT_EQ(Vram(kStaging + 32 * 4)[31], 2);
    EXPECT_EQ(Vram(kStaging + 32 * 5)[0], 0);
    EXPECT_EQ(Vram(kStaging + 32 * 10)[0], 3);
    EXPECT_EQ(Vram(kStaging + 32 * 13)[0], 6);
    EXPECT_EQ(Vram(kStaging + 32 * 63)[31], 0);
    EXPECT_EQ(Vram(kStaging + 32 * 64)[0], 0xEE) << "a small monster is one quadrant";
    // Widest row: four set bits plus one for its clear first column; two rows in use.
    EXPECT_EQ(picture_->parts[0].x, 60 - 5 * 4);
    EXPECT_EQ(picture_->parts[0].y, 80 - 2 * 4);
    EXPECT_EQ(picture_->parts[0].tileBase, 96);
    EXPECT_EQ(picture_->parts[0].paletteOffset, 2);
    EXPECT_EQ(palette_[288], 0x1234);
    EXPECT_EQ(palette_[303], 0x1234);
    EXPECT_EQ(picture_->entryMonster, 400);
    EXPECT_EQ(picture_->record[31], 0x77);
    EXPECT_EQ(picture_->items[2], 9);

    tasks_->Run();
    EXPECT_EQ(Vram(0x06010C00 + 32 * 10)[0], 3) << "staged tiles copied to object tile 96";
    EXPECT_EQ(PaletteColour(256 + 32), 0x1234);
    OamBuffer oam;
    picture_->AddSprites(oam);
    EXPECT_EQ(oam.count, 1);

    // The same row again: nothing rebuilt, nothing marked.
    EmuMapWrite16(wram::kMonsterDefeatCounters + 2 * 400, 0);
    EXPECT_EQ(picture_->SelectRow(373), 0);
    EXPECT_EQ(Counter(400), 0);
    EXPECT_EQ(tasks_->head, nullptr);
    picture_->SelectRow(MenuBestiaryPicture::kNoRow);
    EXPECT_EQ(picture_->background, MenuBestiaryPicture::kNoBackground);
}

TEST_F(BestiaryPictureTest, BackgroundsFillTheirSlotsCutToTheBufferAndAreCopiedAtTheVBlank) {
    // Row 373's background 12: a packed set, a long plain set that would pass the buffer's
    // end at 0x2000, no third set, a packed map, palette 3.
    Background(12, {1, 0x82, 0xFF}, 4, 3);
    PackedSet(1, 0x4000, Fill(0x2000, 0x10));
    PlainSet(2, 0x100, Fill(0x3800, 0x40));
    Bytes map = Le16s({0x0005, 0x1006});
    map.resize(0x800, 0);
    Map(4, 0x6000, map);
    Bytes colours;
    for (int i = 0; i < 96; ++i) colours.push_back(static_cast<uint8_t>(i));
    PutRom(0x085D0150 + 96 * 3, colours);
    Graphics(436, false, 0x100, 0x40, Bytes(8, 0), 0x20, 1, 1);

    ASSERT_EQ(picture_->SelectRow(373), 1);
    EXPECT_EQ(picture_->background, 12);
    const uint32_t staged = 0x06014800;
    EXPECT_EQ(Vram(staged + 0x1000)[0], 0x10);
    EXPECT_EQ(Vram(staged + 0x1FFF)[0], 0x10 + 0x7F);
    EXPECT_EQ(Vram(staged + 0x2000)[0], 0x40);
    EXPECT_EQ(Vram(staged + 0x2FFF)[0], static_cast<uint8_t>(0x40 + 0x7F)) << "the plain set cut at the map";
    EXPECT_EQ(Vram16(staged + 0x3000), 0x9000 | (5 + 128)) << "map rewritten: tile + 128, palette 9";
    EXPECT_EQ(Vram16(staged + 0x3002), 0xA000 | (6 + 128));
    EXPECT_EQ(palette_[96], 0x0100);
    EXPECT_EQ(palette_[143], 0x5F5E);

    std::memset(Vram(0x0600A000), 0xEE, 0x3800);
    tasks_->Run();
    EXPECT_EQ(std::memcmp(Vram(0x0600A000), Vram(staged), 0x3800), 0);
    EXPECT_EQ(PaletteColour(96), 0x0100);
    EXPECT_EQ(PaletteColour(144), 0);

    // Background 50: no palette, a long set keeps 0x2000 bytes, slot 2 takes 0x1000.
    Background(50, {0x85, 0xFF, 6}, 0xFF, 3);
    PlainSet(5, 0x8000, Fill(0x3800, 0x80));
    PlainSet(6, 0xC000, Fill(0x2000, 0x20));
    std::fill(palette_, palette_ + 512, 0);
    std::memset(Vram(0x06000000), 0xEE, 0x3800);
    picture_->LoadBackground(50, 0x06000000);
    EXPECT_EQ(Vram(0x06000000 + 0x2FFF)[0], static_cast<uint8_t>(0x80 + 0xFF));
    EXPECT_EQ(Vram(0x06000000 + 0x3000)[0], 0x05) << "the earlier map, not the set's continuation";
    EXPECT_EQ(Vram(0x06000000 + 0x0FFF)[0], static_cast<uint8_t>(0x20 + 0x7F));
    EXPECT_EQ(palette_[96], 0);
}

// The second slot (0x2000) has less room than a whole set: a set the decoder had to stop at
// the buffer's end is reported, one that fills the 0x1800 bytes to the last is not.
TEST_F(BestiaryPictureTest, APackedSetThatFillsItsSlotExactlyIsKeptWholeWithoutALine) {
    const struct {
        uint32_t bytes;
        bool said;
    } cases[] = {{0x1800, false}, {0x2000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Background(12, {0xFF, 1, 0xFF}, 0xFF, 3);
        const Bytes set = Fill(c.bytes, 0x10);
        PackedSet(1, 0x4000, set);
        std::memset(Vram(0x06000000), 0xEE, 0x4000);
        testing::internal::CaptureStderr();
        picture_->LoadBackground(12, 0x06000000);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::memcmp(Vram(0x06002000), set.data(), 0x1800), 0);
        EXPECT_EQ(Vram(0x06003800)[0], 0xEE) << "nothing past the buffer";
        EXPECT_EQ(said.find("[menu] background 12: graphics set 1 unpacked up to the end of the buffer") != std::string::npos,
                  c.said)
            << said;
        if (!c.said) {
            EXPECT_EQ(said, "");
        }
    }
}

TEST_F(BestiaryPictureTest, PartSetsPlaceTheirPartsAndDarkenAllButTheHighlightedOne) {
    // Row 276: part set 1, parts 256 and 308, part 1 highlighted.
    Graphics(256, true, 0x200, 0x80, Le16s({0x8000, 0xC000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0001}), 0x40, 0x7FFF, 1);
    Graphics(308, false, 0x300, 0xA0, {0x80, 0, 0, 0, 0, 0, 0, 0}, 0x60, 0x7FFF, 50);
    ASSERT_EQ(picture_->SelectRow(276), 1);
    ASSERT_EQ(picture_->partCount, 2);
    const OamObject& p0 = picture_->parts[0];
    const OamObject& p1 = picture_->parts[1];
    // Piece 0 is large: three rows in use, widest row two bits.
    EXPECT_EQ(p0.x, 60 - 2 * 4);
    EXPECT_EQ(p0.y, 80 - 3 * 4);
    EXPECT_EQ(p1.x, p0.x + 44);
    EXPECT_EQ(p1.y, p0.y + 24);
    EXPECT_EQ(p0.objFlags & 3, 3u);
    EXPECT_EQ(p1.objFlags & 3, 0u);
    EXPECT_EQ(p0.tileBase, 96);
    EXPECT_EQ(p1.tileBase, 96 + 256);
    EXPECT_EQ(p1.paletteOffset, 3);
    // Large tile grid: row 15, column 15 lies in quadrant 3.
    EXPECT_EQ(Vram(kStaging + 3 * 2048 + 32 * 63)[0], 4);
    EXPECT_EQ(Vram(kStaging + 256 * 32)[0], 50) << "part 1's tiles follow";
    EXPECT_EQ(palette_[288], 0x3DEF) << "part 0 at half brightness";
    EXPECT_EQ(palette_[304], 0x7FFF) << "the highlighted part as it is";
    OamBuffer oam;
    picture_->AddSprites(oam);
    EXPECT_EQ(oam.count, 5) << "four 64 x 64 sprites and one";

    // Row 292: part set 4, parts 267, 319 and 320; only the first in front.
    Graphics(267, false, 0x400, 0xC0, {0x80, 0, 0, 0, 0, 0, 0, 0}, 0x80, 0x7FFF, 60);
    Graphics(319, false, 0x500, 0xC0, {0x80, 0, 0, 0, 0, 0, 0, 0}, 0xA0, 0x7FFF, 70);
    Graphics(320, false, 0x600, 0xC0, {0x80, 0, 0, 0, 0, 0, 0, 0}, 0xC0, 0x7FFF, 80);
    ASSERT_EQ(picture_->SelectRow(292), 1);
    ASSERT_EQ(picture_->partCount, 3);
    const OamObject* q = picture_->parts;
    EXPECT_EQ(q[1].x, q[0].x - 4);
    EXPECT_EQ(q[1].y, q[0].y + 32);
    EXPECT_EQ(q[2].x, q[0].x + 44);
    EXPECT_EQ(q[2].y, q[0].y + 32);
    EXPECT_EQ(q[0].objFlags & 3, 3u);
    EXPECT_EQ(q[1].objFlags & 3, 0u);
    EXPECT_EQ(q[2].objFlags & 3, 0u);
}

TEST_F(BestiaryPictureTest, PositionAndMarkerTablesSetOriginScrollAndMarker) {
    Graphics(92, false, 0x100, 0x40, {0xFF, 0, 0, 0, 0, 0, 0, 0}, 0x20, 1, 1);
    ASSERT_EQ(picture_->SelectRow(8), 1);  // monster 92, position entry 10: x kept, y 72
    EXPECT_EQ(picture_->parts[0].x, 60 - 8 * 4);
    EXPECT_EQ(picture_->parts[0].y, 72);
    EXPECT_FALSE(picture_->markerShown);
    tasks_->Run();
    EXPECT_EQ(EmuMapRead16(0x0400001C), 256);
    EXPECT_EQ(EmuMapRead16(0x0400001E), 256);

    // Row 355: no picture of its own, the marker at table B entry 0.
    std::memset(Vram(kStaging), 0xEE, 0x2000);
    ASSERT_EQ(picture_->SelectRow(355), 1);
    EXPECT_EQ(picture_->partCount, 0);
    EXPECT_TRUE(picture_->markerShown);
    EXPECT_EQ(picture_->markerX, 50);
    EXPECT_EQ(picture_->markerY, 76);
    EXPECT_EQ(Vram(kStaging + 0x1FFF)[0], 0) << "the staging area cleared";
    std::memset(Vram(0x06010C00), 0xEE, 0x2000);
    tasks_->Run();
    EXPECT_EQ(EmuMapRead16(0x0400001C), 256 + 48);
    EXPECT_EQ(EmuMapRead16(0x0400001E), 256 + 16);
    EXPECT_EQ(Vram(0x06010C00 + 0x1FFF)[0], 0) << "256 cleared tiles";
    OamBuffer oam;
    picture_->AddSprites(oam);
    EXPECT_EQ(oam.count, 0);
}

TEST_F(BestiaryPictureTest, PicturesFromBackground50ResolveItsMapIntoQuadrants) {
    // Row 283: monster 262 from background 50, mirrored, position entry 0.
    Background(50, {0xFF, 0xFF, 7}, 8, 0);
    PlainSet(7, 0x100, Fill(0x1000, 1));  // staging offset 0: tiles 128 + k filled with k + 1
    Bytes map(0x800, 0);
    const Bytes entries = Le16s({128 + 5});
    std::copy(entries.begin(), entries.end(), map.begin());                 // (0, 0)
    const Bytes right = Le16s({128 + 9});
    std::copy(right.begin(), right.end(), map.begin() + 2 * 8);             // (0, 8): quadrant 1
    Map(8, 0x7000, map);
    Graphics(262, false, 0, 0, Bytes(8, 0), 0x80, 0x4321, 1);
    ASSERT_EQ(picture_->SelectRow(283), 1);
    EXPECT_EQ(Vram(kStaging)[0], 6);
    EXPECT_EQ(Vram(kStaging + 2048)[0], 10);
    EXPECT_EQ(palette_[288], 0x4321);
    EXPECT_EQ(picture_->partCount, 1);
    EXPECT_EQ(picture_->parts[0].x, 128);
    EXPECT_EQ(picture_->parts[0].y, 26);
    EXPECT_EQ(picture_->scrollRecords[1].value, 256 + 8);
    EXPECT_NE(picture_->parts[0].objFlags & OamObject::kMirrorX, 0u);
}

TEST_F(BestiaryPictureTest, GroupRowsChangeFormWithinTheirForms) {
    EmuMapWrite16(wram::kMonsterDefeatCounters + 2 * 286, 600);
    EmuMapWrite16(wram::kMonsterDefeatCounters + 2 * 328, 500);
    EXPECT_EQ(BestiaryDefeatCount(318), 999) << "the sum of both forms, capped";
    EmuMapWrite16(wram::kMonsterDefeatCounters + 2 * 286, 0x8000 | 2);
    EXPECT_EQ(BestiaryDefeatCount(318), 502);
    EXPECT_FALSE(BestiaryRowIsNew(318));

    ASSERT_EQ(picture_->SelectRow(318), 1);
    EXPECT_EQ(picture_->formCount, 2);
    EXPECT_EQ(picture_->entryMonster, 286);
    EXPECT_EQ(picture_->ChangeForm(1), 1);
    EXPECT_EQ(picture_->entryMonster, 328);
    EXPECT_EQ(picture_->ChangeForm(1), 0) << "beyond the last form";
    EXPECT_EQ(picture_->form, 1);
    EXPECT_EQ(picture_->ChangeForm(-5), 1);
    EXPECT_EQ(picture_->form, 0);
    EXPECT_EQ(MenuBestiaryPicture::GraphicsOf(400), 436);
}

TEST_F(BestiaryPictureTest, APartSetThatHighlightsAPartShowsTheRowsOwnMonster) {
    // Every graphics number a set can use: one small tile whose first byte names it, one white palette.
    auto marker = [](int g) { return static_cast<uint8_t>(g == 84 ? 1 : g - 200); };
    PutRom(0x086EAA90 + 0x40, {0x80, 0, 0, 0, 0, 0, 0, 0});
    PutRom(0x086EA004 + 0x20, Le16s({0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF,
                                     0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}));
    for (int g = 84; g <= MenuBestiaryPicture::GraphicsOf(418); g = g == 84 ? 256 : g + 1) {
        const uint16_t tileOffset = static_cast<uint16_t>(2 * (g - 83));
        PutRom(0x086E7004 + 6 * g, Le16s({tileOffset, 0x20, 0x40}));
        PutRom(0x0858FF64 + 16 * tileOffset, Bytes(32, marker(g)));
    }
    int highlighting = 0;
    for (int row = 0; row < kBestiaryRows; ++row) {
        if ((kBestiaryTable[row].flags & kBestiaryPartSet) == 0) continue;
        ASSERT_EQ(picture_->SelectRow(static_cast<uint16_t>(row)), 1);
        bool darkened = false, ownShown = false;
        for (int k = 0; k < picture_->partCount; ++k) {
            const OamObject& part = picture_->parts[k];
            darkened |= palette_[256 + 16 * part.paletteOffset] == 0x3DEF;
            ownShown |= Vram(kStaging + 32 * (part.tileBase - 96))[0] == marker(MenuBestiaryPicture::GraphicsOf(kBestiaryTable[row].monster));
        }
        if (!darkened) continue;
        ++highlighting;
        EXPECT_TRUE(ownShown) << "row " << row << " (monster " << kBestiaryTable[row].monster << ")";
    }
    EXPECT_EQ(highlighting, 16) << "every part set but the one drawn from another monster's pieces";
}

}  // namespace
}  // namespace bestiary_picture_test
