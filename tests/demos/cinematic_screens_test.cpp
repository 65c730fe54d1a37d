// The layout screens of the sky island and the world's destruction over a real UI
// manager: open through the cinematic's frames, closed after it, and opened again by the
// next run.
#include <vector>

#include "demo_screen_fixture.h"
#include "game/demos/demos.h"

namespace cinematic_screens_test {

namespace {

using namespace demotest;

cUiMgr* g_mgr = nullptr;
std::vector<size_t> g_open;  // screens open in each frame
void RecordScreens() { g_open.push_back(g_mgr->Records().size()); }

class CinematicScreensTest : public DemoScreenTest {
protected:
    void SetUp() override {
        DemoScreenTest::SetUp();
        g_mgr = mgr;
        g_onFrame = &RecordScreens;
    }
};

TEST_F(CinematicScreensTest, EachRunOpensItsScreenForItsFramesAndClosesIt) {
    struct Case {
        const char* layout;
        void (*run)();
        size_t frames, open;  // the frames of the run; how many of them show the screen
    };
    // The sky island opens its screen in its first scene step and closes it in its last;
    // the destruction opens it before its first frame and closes it after the fade.
    for (const Case& c : {Case{"Flb/Event/Demo_SkyIsland.flb.gz", &DemoRunSkyIsland, 694, 678},
                          Case{"Flb/Event/Demo_Destruction.flb.gz", &DemoRunWorldDestruction, 1037, 1037}}) {
        SCOPED_TRACE(c.layout);
        // Without its layout the screen cannot open; the run goes on.
        Put(c.layout, "clip");  // an animation screen of shapes only
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            g_open.clear();
            c.run();
            ASSERT_EQ(g_open.size(), c.frames);
            for (size_t f = 0; f < c.frames; ++f) ASSERT_EQ(g_open[f], f < c.open ? 1u : 0u) << "frame " << f + 1;
            EXPECT_TRUE(mgr->Records().empty()) << "closed after the run";
        }
    }
}

}  // namespace

}  // namespace cinematic_screens_test
