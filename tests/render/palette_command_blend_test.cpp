// Event command 0x50 keeps its raise and lower steps in the blend manager's entries: a
// frame drawn with those entries reads back brighter or darker in the channels the
// renderer's tint directions chose.
#include <gtest/gtest.h>

#include "../events/event_test_support.h"
#include "render/blend.h"
#include "render/field_picture.h"
#include "render/quads.h"
#include "render_test_support.h"

namespace palette_command_blend_test {

namespace {

using render_test::Pixel;
using render_test::Rgb;

class PaletteCommandBlendTest : public EventTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(render_test::Open());
        EventTest::SetUp();
        EmuMapWrite16(0x02000002, 0xFFFF);
        EmuCreateBlendManager();
        EmuGetBlendManager()->Clear();
    }
    void TearDown() override {
        EmuGetBlendManager()->Clear();
        SetTintChange(0, 0, 0);
        PaletteCommand cmd;
        while (GfxTakePaletteCommand(GfxFieldPaletteQueue(), cmd)) {
        }
        EventTest::TearDown();
    }
    static void SetTintChange(int16_t red, int16_t green, int16_t blue) {
        const int16_t change[3] = {red, green, blue};
        for (int i = 0; i < 3; ++i) {
            GfxScreenTintPrevious()[i] = 0;
            GfxScreenTint().delta[i] = change[i];
        }
    }
    // A mid-grey frame with the blend manager's merged layers laid over it.
    static Rgb DrawnFrame() {
        render_test::BeginScene();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glColor4f(0.5f, 0.5f, 0.5f, 1);
        GfxDrawFlatRect(0, 0, 480, 320, 0);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_BLEND);
        EmuGetBlendManager()->DrawAll();
        return Pixel(240, 160);
    }
};

TEST_F(PaletteCommandBlendTest, RaiseBrightensAndLowerDarkensTheChosenChannels) {
    const Rgb plain = DrawnFrame();
    const int step = 8;  // one colour step of 31, in 8-bit channels
    SetTintChange(10, -10, 0);  // red rose, green fell, blue unchanged
    Load("50 3F\n50 9C\n50 DF\n50 7F\nFF");

    EvtRunEventScript();  // raise: red brighter
    Rgb got = DrawnFrame();
    EXPECT_NEAR(got[0], plain[0] + step, 2);
    EXPECT_NEAR(got[1], plain[1], 1);
    EXPECT_NEAR(got[2], plain[2], 1);

    EvtRunEventScript();  // lower: green darker as well
    got = DrawnFrame();
    EXPECT_NEAR(got[0], plain[0] + step, 2);
    EXPECT_NEAR(got[1], plain[1] - step, 2);
    EXPECT_NEAR(got[2], plain[2], 1);

    EvtRunEventScript();  // raise to the reference: the lower entry goes
    got = DrawnFrame();
    EXPECT_NEAR(got[1], plain[1], 1);
    EXPECT_NEAR(got[0], plain[0] + step, 2);

    EvtRunEventScript();  // lower to the reference: the raise entry goes
    got = DrawnFrame();
    EXPECT_NEAR(got[0], plain[0], 1);
    EXPECT_TRUE(EmuGetBlendManager()->Entries().empty());
}

}  // namespace

}  // namespace palette_command_blend_test
