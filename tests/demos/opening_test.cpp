// The opening from its entry: the set-up's scroll, figure anchors, palette rows and fades,
// the timeline at 20 frames a second, the skip by A, the frame pacing and sprite hand-off
// around it, the framework objects it leaves behind and the two ways it hands back to the
// title.
#include "game/demos/demos.h"

#include <vector>

#include "demo_test_support.h"
#include "game/demos/demo_tasks.h"
#include "game/demos/scene_palette_fades.h"
#include "store/pacing.h"
#include "store/virtual_pad.h"
#include "machine/wram.h"
#include "render/fade_controls.h"
#include "render/mosaic.h"
#include "render/opening_layers.h"
#include "render/scanline_layers.h"
#include "support/scene_animation_rom.h"
#include "support/title_screens.h"
#include "ui/opening_credits.h"
#include "wram/demos.h"

namespace opening_test {

namespace {

using namespace demotest;
using namespace wram::demo;

constexpr uint32_t kWorkBlock = 0x02000520;
constexpr uint32_t kWorkBlockBytes = 1760;

struct Frame {
    uint32_t state, brightness;
    int rate;
    uint8_t spriteLayer;
};
std::vector<Frame> g_frames;
int g_pressFrom = -1;  // the host frame from which A is held (0: before the start)
// At the set-up's own frame, before any task has run: the layer-2 scroll words, the
// figures' x and y anchors and the figure offsets.
std::vector<uint32_t> g_setUp;
// Also at that frame: the first colour of each palette row, and the palette fades the
// set-up started as {period, row, target}.
std::vector<uint32_t> g_rowStarts;
std::vector<std::vector<uint32_t>> g_fades;
void RecordFrame() {
    if (g_frames.empty()) {
        g_setUp = {R16(kEmuDemoScrollWords + 4), R16(kEmuDemoScrollWords + 6)};
        for (uint32_t a : {kDemoFigureAnchorX, kDemoFigureAnchorY})
            for (uint32_t n = 0; n < 3; ++n) g_setUp.push_back(R8(a + n));
        g_setUp.push_back(kDemoFigureOffsetX.Get());
        g_setUp.push_back(kDemoFigureOffsetY.Get());
        for (uint32_t row = 0; row < 16; ++row) g_rowStarts.push_back(R16(kDemoPaletteBuffer + 32 * row));
        for (uint32_t x = 0; x < kDemoTaskSlotsEnd; x += 2)
            if (R16(kDemoTaskTag + x) == kDemoPaletteFadeTag)
                g_fades.push_back({R8(kDemoTaskFade + x + 1), R16(kDemoTaskPosX + x), R16(kDemoTaskPosY + x)});
    }
    g_frames.push_back({kDemoSceneState.Get(), kDemoBrightness.Get(), AppGetFramePacing().rateIndex, DemoOpeningSpriteLayer});
    if (g_pressFrom > 0 && static_cast<int>(g_frames.size()) >= g_pressFrom) W16(kEmuJoy1, 0x0080);
}

class OpeningTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        // Every piece and snowflake script shows one still frame; the bob holds.
        const uint16_t still = scenerom::PlantStill(0xE5, 0x2000, scenerom::Row(1));
        for (uint32_t r = 0; r < 6; ++r) W16(scenerom::RomAt(0xE5, 0x0523 + 4 * r), still);
        for (uint32_t i = 0; i < 8; ++i) W16(scenerom::RomAt(0xE5, 0x0713 + 2 * i), still);
        RomImageSandbox::Plant(scenerom::RomAt(0xE5, 0x053B), "0108");
        for (uint32_t i = 0; i < kWorkBlockBytes; ++i) W8(kWorkBlock + i, i * 13);
        g_frames.clear();
        g_setUp.clear();
        g_rowStarts.clear();
        g_fades.clear();
        g_pressFrom = -1;
        g_onFrame = &RecordFrame;
        AppSetFrameRate(kAppFrameRate60, 2);
        AppVirtualPadState.active = 1;
        GfxClearBlackStartPending();
        GfxClearOpeningFromTitle();
        kDemoSkipped.Set(0x55);
    }
    void TearDown() override {
        GfxClearBlackStartPending();
        GfxClearOpeningFromTitle();
        GfxDisableTapToAdvance();
        DemoTest::TearDown();
    }
    // The frame pacing, the sprite hand-off, the work block and the framework objects
    // after the opening, however it ended.
    void ExpectCleanEnd() {
        EXPECT_EQ(AppGetFramePacing().rateIndex, kAppFrameRate60);
        EXPECT_EQ(DemoOpeningSpriteLayer, 0);
        for (const Frame& f : g_frames) {
            ASSERT_EQ(f.rate, 3) << "every frame at 20 a second";
            ASSERT_EQ(f.spriteLayer, 1);
        }
        for (uint32_t i = 0; i < kWorkBlockBytes; ++i) ASSERT_EQ(R8(kWorkBlock + i), (i * 13) & 0xFF) << i;
        EXPECT_EQ(GfxHasMode7Floor(), 0);
        EXPECT_EQ(GfxIsMode7FloorEnabled(), 0);
        EXPECT_FALSE(GfxGetOpeningSpritesView().exists);
        OpeningSnowLayerView snow{};
        EXPECT_FALSE(GfxGetOpeningSnowLayer(0, &snow));
        EXPECT_FALSE(GfxGetOpeningCreditsView().exists);
        ASSERT_GE(g_frames.size(), 15u);
        for (uint32_t k = 0; k < 15; ++k) EXPECT_EQ(g_frames[g_frames.size() - 15 + k].brightness, 15 - k);
    }
    static size_t FirstFrameIn(uint32_t state) {
        for (size_t i = 0; i < g_frames.size(); ++i)
            if (g_frames[i].state == state) return i + 1;
        return 0;
    }
};

TEST_F(OpeningTest, AFullRunLastsItsIntroAndCreditsThenFades) {
    W16(scenerom::RomAt(0xE5, 0x0837), 0x1234);  // the start palette's first colour
    for (uint32_t i = 0; i < 512; ++i) W8(kDemoPaletteBuffer + i, 0xEE);
    DemoRunOpening();
    EXPECT_EQ(kDemoSkipped.Get(), 0);
    EXPECT_EQ(kDemoSceneState.Get(), 0xFF);
    ASSERT_EQ(g_frames.size(), 1u + 322 + 1 + 2280 + 1 + 15);
    EXPECT_EQ(g_frames[0].brightness, 1) << "the set-up's own frame";
    EXPECT_EQ(g_frames[1].brightness, 15);
    EXPECT_EQ(g_setUp, (std::vector<uint32_t>{0, 0x38, 0x68, 0x48, 0x78, 0xC0, 0x80, 0x90, 0, 0}))
        << "layer-2 scroll H and V, anchors X and Y, figure offsets";
    // The start palette goes into rows 0-3, 7-9 and 11-13; the other rows are left.
    for (uint32_t row = 0; row < 16; ++row) {
        const bool start = row <= 3 || (row >= 7 && row <= 9) || (row >= 11 && row <= 13);
        EXPECT_EQ(g_rowStarts[row], start ? 0x1234u : 0xEEEEu) << "row " << row;
    }
    EXPECT_EQ(g_fades, (std::vector<std::vector<uint32_t>>{{1, 0x3120, 0x07EF}, {2, 0x3160, 0x07EF}, {4, 0x3180, 0x07EF},
                                                           {6, 0x31A0, 0x07EF}, {3, 0x3100, 0x07CF}, {2, 0x3020, 0x076F},
                                                           {2, 0x3040, 0x078F}, {2, 0x3060, 0x07AF}, {4, 0x30E0, 0x0503}}));
    EXPECT_EQ(FirstFrameIn(2), 1u + 322 + 1);
    EXPECT_EQ(FirstFrameIn(3), 1u + 322 + 1 + 2280);
    EXPECT_EQ(FirstFrameIn(0xFF), 1u + 322 + 1 + 2280 + 1) << "the finishing pass still ends its frame";
    ExpectCleanEnd();
    EXPECT_EQ(GfxIsBlackStartPending(), 1);
    EXPECT_EQ(AppVirtualPadState.active, 0) << "left as the set-up left it";
}

TEST_F(OpeningTest, APressOfASkipsInThePassAfterItReachesTheNewButtons) {
    struct Case {
        int pressFrom, framesBeforeFade;
    };
    for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{40, 41}, Case{500, 501}}) {
        SCOPED_TRACE(c.pressFrom);
        SetUp();
        g_pressFrom = c.pressFrom;
        if (c.pressFrom == 0) W16(kEmuJoy1, 0x0080);  // held from the start
        DemoRunOpening();
        EXPECT_EQ(kDemoSkipped.Get(), 0xFF);
        EXPECT_NE(kDemoSceneState.Get(), 0xFF);
        EXPECT_EQ(g_frames.size(), static_cast<size_t>(c.framesBeforeFade + 15));
        ExpectCleanEnd();
        W16(kEmuJoy1, 0);
        TearDown();
    }
}

TEST_F(OpeningTest, FromTheTitleThePadComesBackAndTheClosedTitleKeepsItsCursor) {
    UiTitleMenuSetCursor(2);
    GfxSetOpeningFromTitle();
    g_pressFrom = 10;
    DemoRunOpening();
    EXPECT_EQ(AppVirtualPadState.active, 1);
    EXPECT_EQ(GfxIsOpeningFromTitle(), 0);
    EXPECT_EQ(GfxIsBlackStartPending(), 0);
    {
        // The opening clears the title's cursor only while a title is open, and the title
        // closed before the opening: the next title finds its remembered entry.
        titlescreens::Screens titles;
        EmuMapWriteByte(0x02000201, 3);
        UiTitleOpen();
        EXPECT_EQ(UiTitleGetChoice(), 2);
    }
    UiTitleMenuSetCursor(-1);
    ExpectCleanEnd();
    W16(kEmuJoy1, 0);
}

}  // namespace

}  // namespace opening_test
