// Screen offsets before and after creation.
#include "render/screen_offsets.h"

#include <gtest/gtest.h>

namespace screen_offsets_test {

namespace {

TEST(ScreenOffsets, ZeroBeforeCreationAndOutsideTheFiveLayers) {
    GfxDestroyScreenOffsets();
    GfxSetScreenOffset(0, 5, 6);  // nothing without the array
    EXPECT_EQ(GfxGetScreenOffsetX(0), 0);
    EXPECT_EQ(GfxGetScreenOffsetY(0), 0);

    GfxCreateScreenOffsets();
    for (int layer = 0; layer < 5; ++layer) GfxSetScreenOffset(layer, layer - 2, -3 * layer);
    GfxCreateScreenOffsets();  // a second creation keeps the array
    for (int layer = 0; layer < 5; ++layer) {
        EXPECT_EQ(GfxGetScreenOffsetX(layer), layer - 2);
        EXPECT_EQ(GfxGetScreenOffsetY(layer), -3 * layer);
    }
    for (int bad : {-1, 5, 1000}) {
        GfxSetScreenOffset(bad, 9, 9);
        EXPECT_EQ(GfxGetScreenOffsetX(bad), 0);
        EXPECT_EQ(GfxGetScreenOffsetY(bad), 0);
    }
    GfxDestroyScreenOffsets();
    EXPECT_EQ(GfxGetScreenOffsetX(1), 0);
}

}  // namespace

}  // namespace screen_offsets_test
