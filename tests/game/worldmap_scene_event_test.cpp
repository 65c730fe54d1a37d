// The scene from an event: the ending's grassland floor, the world map's video state and
// work block, the scene's palettes and graphics from the ROM image, then the fly-by.
#include "worldmap_scene_support.h"

#include "../support/worldmap_scene_rom.h"
#include "game/ending/ending_run.h"
#include "game/worldmap/worldmap_draw.h"
#include "render/mosaic.h"
#include "render/scanline_layers.h"

namespace worldmap_scene_event_test {

namespace {

using namespace scenetest;

class SceneFromEvent : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (uint32_t i = 0; i < 1760; ++i) SetB(0x02000520 + i, (i * 5 + 1) & 0xFF);
        for (uint32_t i = 0; i < 512; ++i) SetB(kPalette + i, 0xA5);
    }
    static void ExpectWorkBlockKept() {
        for (uint32_t i = 0; i < 1760; ++i) ASSERT_EQ(B(0x02000520 + i), (i * 5 + 1) & 0xFF) << i;
    }
};

TEST_F(SceneFromEvent, PreparesTheFloorPalettesAndGraphicsThenPlaysTheFlyby) {
    RomImageSandbox rom;
    const scenerom::EventData data = scenerom::PlantEventData();
    EndFloorActive = 0;
    WmRunSceneFromEvent();

    EXPECT_EQ(EndFloorActive, 1) << "the grassland floor was set up";
    EXPECT_EQ(GfxHasMode7Floor(), 1);
    GfxDestroyMode7Floor();
    GfxSetMode7FloorEnabled(0);
    EndFloorActive = 0;
    EXPECT_EQ(B(kSceneNumber), 0x18) << "the fly-by ran its rising figure";
    ExpectWorkBlockKept();

    // Background colours from the moved pointer, colour 0 black whatever the data holds.
    EXPECT_EQ(W(kPalette), 0);
    for (uint32_t i = 2; i < 256; ++i) ASSERT_EQ(B(kPalette + i), data.colours[i]) << i;
    // Sprite colours from the ROM, with the two copied blocks.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t from = i;
        if (i >= 0x20 && i < 0x40) from = i - 0x20;
        if (i >= 0x40 && i < 0x60) from = i - 0x40 + 0xC0;
        ASSERT_EQ(B(kPalette + 0x100 + i), data.spriteColours[from]) << i;
    }
    // Both blocks decompressed into the tile buffer and sent with it to VRAM word 0x6000.
    for (uint32_t i = 0; i < data.blockA.size(); ++i) ASSERT_EQ(B(0x02002800 + i), data.blockA[i]) << i;
    for (uint32_t i = 0; i < data.blockB.size(); ++i) ASSERT_EQ(B(0x02004800 + i), data.blockB[i]) << i;
    // The view reset opens the sprite-tile window over words 0x6000-0x7FFF: 256 words a row,
    // one row per KB of sprite-tile VRAM. (The frames after it send the leader's tiles
    // into the window's last rows, so the first block is the one compared.)
    for (uint32_t k = 0; k < data.blockA.size(); ++k) {
        const uint32_t i = 0x800 + k, word = i >> 1;
        ASSERT_EQ(B(kEmuObjVram + (word >> 8) * 1024 + (word & 0xFF) * 2 + (i & 1)), data.blockA[k]) << k;
    }

    EXPECT_EQ(B(0x02001500), 5);
    EXPECT_EQ(B(0x02001504), 4);
    EXPECT_EQ(W(0x0200007B), 0x80);
    EXPECT_EQ(W(0x0200007D), 0xD0);
    EXPECT_EQ(EmuScreenMode, 9);
    EXPECT_EQ(B(kDisplayControl), 0x8F);
}

TEST_F(SceneFromEvent, APalettePointerPastTheImageLoadsNoPalette) {
    RomImageSandbox rom;
    scenerom::PlantEventData();
    scenerom::PlantMovedPointer(0x0873AEDA, 0x087FFF80);  // 128 bytes before the end
    WmRunSceneFromEvent();
    EXPECT_EQ(W(kPalette), 0);
    for (uint32_t i = 2; i < 256; ++i) ASSERT_EQ(B(kPalette + i), 0xA5) << i;
    ExpectWorkBlockKept();
}

}  // namespace

}  // namespace worldmap_scene_event_test
