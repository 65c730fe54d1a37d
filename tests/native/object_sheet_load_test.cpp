// The object draw routines load the objects' sheets into their slots through the real
// sheet loader: character sheets in 18 + i, mount sheets in 66 + i, each file read once.
// Needs an X display (the loader uploads the picture): run under scripts/with-xvfb.
#include <gtest/gtest.h>

#include "native/object_sprites.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/obj_tile_images.h"
#include "render/render_test_support.h"
#include "render/texture_slots.h"
#include "support/field_objects.h"

namespace object_sheet_load_test {

namespace {

using W = FieldObjectWorld;

// A 480 x 288 sheet of ten 48 x 48 cells a row whose pixels all use palette entry 1.
render_test::Bytes Sheet() {
    std::vector<std::array<uint8_t, 3>> palette(256, {128, 128, 128});
    palette[1] = {10, 20, 30};
    return render_test::Bmp8(480, 288, palette, render_test::Bytes(480 * 288, 1));
}

class ObjectSheetLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        for (int slot : kSlots) GfxReleaseTextureSlot(slot);
        GfxClearObjTileImages();
    }
    void TearDown() override {
        for (int slot : kSlots) GfxReleaseTextureSlot(slot);
        // The draw bound sprite entries to the sheets; later suites convert those entries.
        GfxClearObjTileImages();
    }
    static constexpr int kSlots[4] = {23, 24, 72, 25};
    W world_;
};

TEST_F(ObjectSheetLoad, SheetsLoadIntoTheObjectsSlotsAndASecondFrameReadsNoFile) {
    render_test::DataFolder data;
    data.Write("character/char21.bmp.gz", Sheet());
    data.Write("character/charff.bmp.gz", Sheet());
    data.Write("character/char72.bmp.gz", Sheet());
    W::Place(1, 0, 0, 0x00);  // an inactive leader
    W::Place(5, 4, 4, 0xC0);
    W::Set(5, 18, 0x21);
    W::Set(5, 40, 2 * 5);
    W::Place(6, 8, 4, 0xC0);  // on a quarter mount
    W::Set(6, obj::kBehaviour, 0xC0);
    W::Set(6, 18, 0x21);
    W::Set(6, 40, 2 * 6);
    W::Place(7, 12, 4, 0xC0);
    W::Set(7, 18, 115);  // shows picture 114
    W::Set(7, 40, 2 * 7);
    W::List({W::Offset(1), W::Offset(5), W::Offset(6), W::Offset(7)});
    NFldDrawObjectSprites();

    const struct {
        int slot;
        const char* name;
    } loaded[] = {{23, "character/char21.bmp.gz"}, {24, "character/char21.bmp.gz"}, {72, "character/charff.bmp.gz"},
                  {25, "character/char72.bmp.gz"}};
    uint8_t* pixels[4];
    for (int i = 0; i < 4; ++i) {
        const TextureSlot* t = GfxGetTextureSlot(loaded[i].slot);
        EXPECT_STREQ(t->fileName, loaded[i].name) << loaded[i].slot;
        ASSERT_NE(t->pixels, nullptr) << loaded[i].slot;
        EXPECT_EQ(t->width, 480);
        pixels[i] = t->pixels;
    }
    // Object 5 (the first placed, entries 55 and 103) is drawn from its sheet's pose cell.
    EXPECT_EQ(GfxGetObjTileSlot(55), 23);
    EXPECT_EQ(GfxGetObjTileSlot(103), 23);

    // The files go; the next frame keeps the loaded pictures and reads nothing.
    data.Remove("character/char21.bmp.gz");
    data.Remove("character/charff.bmp.gz");
    data.Remove("character/char72.bmp.gz");
    NFldDrawObjectSprites();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GfxGetTextureSlot(loaded[i].slot)->pixels, pixels[i]) << loaded[i].slot;
    EXPECT_EQ(GfxGetObjTileSlot(55), 23);
}

}  // namespace

}  // namespace object_sheet_load_test
