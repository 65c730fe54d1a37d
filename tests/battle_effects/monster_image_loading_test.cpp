// The six monster slots loaded: picture files into texture slots 4-9 (none exist here, so
// every load fails and the game side must be built all the same), descriptors from the
// graphics records, the shared variable-size picture and its offset, record and image
// numbers from 384 on, the attachment of two monsters, and empty slots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle_effects/monster_images_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/battle_state.h"
#include "render/monster_effects.h"
#include "render/texture_slots.h"

namespace monster_image_loading_test {

using namespace monster_images_fixture;

constexpr uint32_t kLayoutNumber = 0x02002000;
constexpr uint32_t kDistinctPalettes = 0x020080F7;
constexpr uint16_t kLayoutPointer = 0x5000;

class Loading : public MonsterImagesTest {
protected:
    void SetUp() override {
        MonsterImagesTest::SetUp();
        for (uint32_t s = 0; s < 6; ++s) SetW(kPictureWords + 2 * s, 0xFFFF);
        SetB(kLayoutNumber, 2);
        for (uint32_t s = 0; s < 6; ++s) PlantLayoutSlot(2, kLayoutPointer, s, static_cast<uint16_t>(512 * 2 * s), 8, 2);
    }
    void TearDown() override {
        for (int s = 4; s <= 10; ++s) GfxReleaseTextureSlot(s);
        for (int s = 0; s < 6; ++s) GfxSetMonsterOffset(s, 0, 0);
        g_meshAttachment = MeshAttachment{};
        BattleEffectState.targetSlot = kNoTargetSlot;
        MonsterImagesTest::TearDown();
    }
    static std::string FileOf(int textureSlot) { return GfxGetTextureSlot(textureSlot)->fileName; }
    // Record r with a one-row mask of `columns` tiles at mask offset 8 r, tiles 1..columns.
    static void PlantMonster(uint32_t r, uint16_t palette, uint32_t columns, uint8_t first) {
        const uint16_t tiles = static_cast<uint16_t>(0x40 * (r + 1));
        PlantRecord(r, tiles, palette, 0, static_cast<uint16_t>(8 * r));
        PlantMask(static_cast<uint16_t>(8 * r), {static_cast<uint16_t>(0xFF00 << (8 - columns))}, false);
        PlantTiles(tiles, columns, first);
    }
    // Record 414, the shared picture: one tile (bytes 90) with its own palette 0x777.
    static void PlantSharedPicture() {
        PlantRecord(414, 0x0800, 0x777, 0, 0x200);
        PlantMask(0x200, {0x8000}, false);
        PlantTiles(0x0800, 1, 90);
    }
};

TEST_F(Loading, EachMonsterGetsItsPictureFileDescriptorSizeAndTilesAtItsPlace) {
    PlantMonster(0x20, 0x123, 3, 10);
    PlantMonster(0x21, 0x045, 2, 20);
    SetW(kPictureWords + 0, 0x20);
    SetW(kPictureWords + 6, 0x21);
    BGfxLoadMonsterImages();
    EXPECT_EQ(FileOf(4), "battle/monster/mon020.tga.gz");
    EXPECT_EQ(FileOf(7), "battle/monster/mon021.tga.gz");
    EXPECT_EQ(GfxGetTextureSlot(4)->pixels, nullptr);  // no such file: released
    EXPECT_EQ(W(kPaletteNumbers + 0), 0x123);
    EXPECT_EQ(W(kPaletteNumbers + 6), 0x045);
    EXPECT_EQ(W(kPaletteNumbers + 2), 0xFFFF);
    for (uint32_t x = 0; x < 12; x += 2) EXPECT_EQ(W(kDistinctPalettes + x), 0xFFFF);
    EXPECT_EQ(W(kSizes + 0), 0x0103);
    EXPECT_EQ(W(kSizes + 6), 0x0102);
    EXPECT_EQ(CanvasTile(0, 0), 10);
    EXPECT_EQ(CanvasTile(0, 2), 12);
    EXPECT_EQ(CanvasTile(6, 0), 20);  // slot 3's place: canvas row 6
    EXPECT_EQ(CanvasTile(6, 1), 21);
}

TEST_F(Loading, AnEmptySlotReleasesItsPictureAndAttachmentForgetsTheTargetAndDrawsNothing) {
    PlantMonster(0x20, 0x123, 3, 10);
    Fill(kCanvas, kCanvasBytes, 0x5A);
    BattleEffectState.targetSlot = 5;
    g_meshAttachment.targetSlot = 5;
    g_meshAttachment.pictureSlot = 10;
    BGfxLoadMonsterImages();
    EXPECT_EQ(BattleEffectState.targetSlot, kNoTargetSlot);
    EXPECT_EQ(g_meshAttachment.targetSlot, 0);
    EXPECT_EQ(g_meshAttachment.pictureSlot, 0);
    EXPECT_EQ(GfxGetTextureSlot(5)->pixels, nullptr);
    for (uint32_t i = 0; i < kCanvasBytes; ++i) ASSERT_EQ(B(kCanvas + i), 0) << i;
    for (uint32_t x = 0; x < 12; x += 2) EXPECT_EQ(W(kPaletteNumbers + x), 0xFFFF);
}

TEST_F(Loading, TheSharedPictureTakesRecord414sTilesItsOwnPaletteAndItsOffset) {
    PlantMonster(0x20, 0x123, 3, 10);
    PlantSharedPicture();
    SetW(kPictureWords + 2, 0x20);
    SetB(kSharedFlags + 1, 1);
    SetB(kSizes + 2, 7);  // C[7] = 64, R[9] = 1536: two columns, three rows
    SetB(kSizes + 3, 9);
    BGfxLoadMonsterImages();
    EXPECT_EQ(FileOf(5), "battle/monster/mon19e.tga.gz");
    EXPECT_EQ(W(kPaletteNumbers + 2), 0x123);
    EXPECT_EQ(W(kSizes + 2), 0x0907);  // not rewritten
    EXPECT_EQ(CanvasTile(2 + 3, 2), 90);
    int x = -1, y = -1;
    GfxGetMonsterOffset(1, &x, &y);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 24);
}

TEST_F(Loading, SharedPictureSizesPastTheTablesCountAsSixteen) {
    PlantMonster(0x20, 0x123, 1, 10);
    PlantSharedPicture();
    SetW(kPictureWords + 0, 0x20);
    SetB(kSharedFlags + 0, 1);
    SetW(kSizes + 0, 0xFFFF);
    BGfxLoadMonsterImages();
    int x = -1, y = -1;
    GfxGetMonsterOffset(0, &x, &y);
    EXPECT_EQ(x, 48);  // C[16] = 32 x 6
    EXPECT_EQ(y, 48);
    EXPECT_EQ(CanvasTile(6, 6), 90);
}

TEST_F(Loading, RecordAndImageNumbersFromTheGraphicsNumber) {
    struct Case {
        uint16_t graphics;
        uint32_t record;
        const char* file;
        const char* attachment;  // slot 10's file, or "" when none is asked for
    };
    const Case cases[] = {
        {0x0190, 0x01B4, "battle/monster/mon1b4.tga.gz", ""},
        {0xFE00, 0xFE24, "battle/monster/monfe24.tga.gz", ""},
        {381, 381, "battle/monster/mon17d.tga.gz", "battle/monster/mon17da.tga.gz"},
        {279, 279, "battle/monster/mon117.tga.gz", "battle/monster/mon117a.tga.gz"},
        {270, 270, "battle/monster/mon10d.tga.gz", ""},  // image redirected, record not
    };
    for (const Case& c : cases) {
        GfxGetTextureSlot(10)->fileName[0] = 0;
        PlantMonster(c.record, 0x0AB, 1, 40);
        SetW(kPictureWords + 8, c.graphics);
        BGfxLoadMonsterImages();
        EXPECT_EQ(FileOf(8), c.file) << c.graphics;
        EXPECT_EQ(FileOf(10), c.attachment) << c.graphics;
        EXPECT_EQ(W(kPaletteNumbers + 8), 0x0AB) << c.graphics;
        EXPECT_EQ(CanvasTile(8, 0), 40) << c.graphics;
    }
}

}  // namespace monster_image_loading_test
