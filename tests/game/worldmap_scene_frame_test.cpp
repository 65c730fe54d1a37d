// The routines the world map's scene programs share: the window edge, the sprite hide, the
// palette split and scale, and the vehicle picture flag.
#include "worldmap_scene_support.h"

namespace worldmap_scene_frame_test {

namespace {

using namespace scenetest;

constexpr uint32_t kSentinel = 0x55;

class SceneFrameRoutines : public SceneTest {
protected:
    static void Edge(uint32_t x1, uint32_t y1, uint32_t x2, uint32_t y2, uint32_t column) {
        for (uint32_t a = kWindowTable - 16; a < kWindowTable2 + 16; ++a) SetB(a, kSentinel);
        SetB(0x02000058, x1);
        SetB(0x02000059, y1);
        SetB(0x0200005A, x2);
        SetB(0x0200005B, y2);
        SetW(0x02000060, column);
        WmRasteriseWindowEdge();
    }
    static uint8_t At(uint32_t line, uint32_t column) { return B(kWindowTable + 4 * line + column); }
    // Nothing outside the table's 224 lines and nothing in the other columns.
    static void ExpectOnlyColumn(uint32_t column) {
        for (uint32_t a = kWindowTable - 16; a < kWindowTable; ++a) ASSERT_EQ(B(a), kSentinel) << std::hex << a;
        for (uint32_t a = kWindowTable2; a < kWindowTable2 + 16; ++a) ASSERT_EQ(B(a), kSentinel) << std::hex << a;
        for (uint32_t line = 0; line < 224; ++line)
            for (uint32_t c = 0; c < 4; ++c) {
                if (c != column) {
                    ASSERT_EQ(At(line, c), kSentinel) << line << " column " << c;
                }
            }
    }
};

TEST_F(SceneFrameRoutines, WindowEdgeByCases) {
    struct Probe {
        uint32_t line;
        uint32_t value;
    };
    struct Case {
        const char* what;
        uint32_t x1, y1, x2, y2, column;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Steep: one x a line, x stepping by one every |dy| / |dx| lines.
        {"steep", 10, 20, 14, 60, 0, {{19, 0xFF}, {20, 10}, {24, 10}, {25, 11}, {55, 14}, {59, 14}, {60, kSentinel}, {61, 0xFF}, {223, 0xFF}}},
        {"steep leftward", 14, 20, 10, 60, 2, {{20, 14}, {25, 13}, {59, 10}, {60, kSentinel}, {0, 0xFF}}},
        // Flat: the x at which each line is left.
        {"flat from line 0", 0, 0, 100, 10, 1, {{0, 5}, {1, 15}, {9, 95}, {10, kSentinel}, {11, 0x00}, {223, 0x00}}},
        {"vertical", 77, 5, 77, 9, 2, {{4, 0xFF}, {5, 77}, {8, 77}, {9, kSentinel}, {10, 0xFF}}},
        {"y2 223 closes nothing below", 40, 200, 40, 223, 3, {{199, 0x00}, {222, 40}, {223, kSentinel}}},
        {"y2 224 writes line 223", 40, 200, 40, 224, 3, {{222, 40}, {223, 40}}},
        // Arguments no caller passes: still nothing outside the column and the 224 lines.
        {"y2 past the table", 40, 210, 40, 250, 0, {{209, 0xFF}, {223, 40}}},
        {"column taken modulo 4", 40, 100, 40, 110, 7, {{99, 0x00}, {100, 40}, {111, 0x00}}},
        {"upward edge closes the whole column", 40, 220, 40, 10, 1, {{0, 0x00}, {10, 0x00}, {220, 0x00}, {223, 0x00}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Edge(c.x1, c.y1, c.x2, c.y2, c.column);
        for (const Probe& p : c.probes) EXPECT_EQ(At(p.line, c.column & 3), p.value) << "line " << p.line;
        ExpectOnlyColumn(c.column & 3);
    }
}

TEST_F(SceneFrameRoutines, HideSceneSpritesTouchesOnlyTheYBytesOfEntriesFiftyTwoToOneTwentySix) {
    for (uint32_t i = 0; i < 544; ++i) SetB(0x02006B30 + i, i & 0xFF);
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    WmHideSceneSprites();
    for (uint32_t i = 0; i < 544; ++i) {
        const uint32_t entry = i / 4;
        const bool hidden = i < 512 && i % 4 == 1 && entry >= 52 && entry <= 126;
        ASSERT_EQ(B(0x02006B30 + i), hidden ? 0xE0 : (i & 0xFF)) << i;
    }
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x12);
}

TEST_F(SceneFrameRoutines, PaletteSplitAndScale) {
    auto colour = [](uint32_t r, uint32_t g, uint32_t b) { return r | g << 5 | b << 10; };
    // Components 0-31 in every channel, bit 15 set on half of them; the sprite half marked.
    for (uint32_t i = 0; i < 128; ++i) SetW(kPalette + 2 * i, colour(i & 31, (i * 7) & 31, 31 - (i & 31)) | (i & 1) << 15);
    for (uint32_t i = 128; i < 256; ++i) SetW(kPalette + 2 * i, 0x1234);
    WmSplitPaletteColoursEntry();
    struct Case {
        uint32_t factor;
        uint32_t (*scale)(uint32_t);
    };
    const Case cases[] = {
        {0, [](uint32_t) { return 0u; }},
        {128, [](uint32_t c) { return c / 2; }},
        {255, [](uint32_t c) { return c == 0 ? 0 : c - 1; }},  // 31 gives 30: f 255 loses one
        {31, [](uint32_t c) { return c * 31 / 256; }},
    };
    for (const Case& c : cases) {
        SetB(0x02000058, c.factor);
        WmScaleFadeColours();  // each scale starts from the kept components
        for (uint32_t i = 0; i < 128; ++i) {
            const uint32_t r = i & 31, g = (i * 7) & 31, b = 31 - (i & 31);
            ASSERT_EQ(W(kPalette + 2 * i), colour(c.scale(r), c.scale(g), c.scale(b))) << "f " << c.factor << " colour " << i;
        }
    }
    for (uint32_t i = 128; i < 256; ++i) ASSERT_EQ(W(kPalette + 2 * i), 0x1234) << "the sprite half is never touched";
    // A split after a scale keeps the scaled colours.
    SetB(0x02000058, 128);
    WmScaleFadeColours();
    WmSplitPaletteColours();
    SetB(0x02000058, 255);
    WmScaleFadeColours();
    EXPECT_EQ(W(kPalette + 2 * 31), colour(14, (31 * 7 & 31) / 2 - 1, 0));
}

TEST_F(SceneFrameRoutines, VehicleVariantFlagIsPortState) {
    WmSetVehicleVariantFlag(1);
    EXPECT_EQ(WmVehicleVariantFlag, 1);
    WmSetVehicleVariantFlag(0);
    EXPECT_EQ(WmVehicleVariantFlag, 0);
}

}  // namespace

}  // namespace worldmap_scene_frame_test
