// The dome scene with the real renderer and sound library: under Xvfb the dome picture
// (made by ImageMagick) shows in the frames the scene runs and is gone after it, and its
// sound effect plays from a bank written by tools/akb_writer.py on SDL's dummy driver.
#include "worldmap_scene_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../render/effect_test_support.h"
#include "sound/sound_bridge.h"
#include "sound/sound_system.h"
#include "support/test_paths.h"

namespace worldmap_dome_real_test {

namespace {

using namespace scenetest;

// What the dome effect shows at (300, 150) in its 60th frame: the left half of the
// picture (red); black before it has grown there and after the scene.
constexpr int kProbeX = 300, kProbeY = 150;

class DomeRealComponents : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(render_test::Open());
        folder_ = std::make_unique<render_test::DataFolder>();
        effect_test::Place(*folder_, "halves_pal.png", "Graphic/Event/DomeEffect.png");
        // Every effect's file is the one-shot tone bank, whatever number the bridge picks.
        const render_test::Bytes bank = render_test::ReadFile(std::filesystem::path(QX7_TEST_DATA) / "sound" / "bridge_oneshot.akb");
        std::filesystem::create_directories(folder_->Path("sound"));
        for (int id = 100; id < 379; ++id) {
            const std::string path = SndSoundPath(id);
            if (!path.empty()) render_test::WriteFile(folder_->Path(path), bank);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SndSystemInitialize(), 0);
        SndResetBridge();
    }
    void TearDown() override {
        SndResetChannels();
        EXPECT_EQ(SndSystemRelease(), 0);
        EXPECT_EQ(SndLiveBufferCount(), 0) << "the bank is freed with its last sound";
        folder_.reset();
        SceneTest::TearDown();
    }
    // One drawn frame as the host draws the event effect: counted, then drawn.
    static render_test::Rgb DrawFrame() {
        GfxCountEventEffectFrame();
        render_test::BeginScene();
        GfxDrawEventEffect();
        return render_test::Pixel(kProbeX, kProbeY);
    }
    std::unique_ptr<render_test::DataFolder> folder_;
};

TEST_F(DomeRealComponents, ThePictureShowsWhileTheSceneRunsAndTheSoundPlays) {
    SetB(kTarget, 15);
    render_test::Rgb atSixty{}, first{};
    bool soundBefore = true, soundAfter = false;
    OnFrame([&](int frame) {
        const render_test::Rgb seen = DrawFrame();
        if (frame == 2) first = seen;
        if (frame == 61) atSixty = seen;
        // The countdown's 16th pass (frames 32 and 33) starts the effect's sound.
        if (frame == 31) soundBefore = SndIsSoundPlaying(0x74 + 100) != 0;
        if (frame == 32) soundAfter = SndIsSoundPlaying(0x74 + 100) != 0;
    });
    WmRunDomeScene();
    EXPECT_EQ(Frames(), 289);
    EXPECT_TRUE(render_test::Near(first, render_test::Rgb{0, 0, 0})) << render_test::Describe(first);
    EXPECT_TRUE(render_test::Near(atSixty, render_test::Rgb{255, 0, 0})) << render_test::Describe(atSixty);
    EXPECT_TRUE(render_test::Near(DrawFrame(), render_test::Rgb{0, 0, 0})) << "the scene stopped the effect";
    EXPECT_FALSE(soundBefore);
    EXPECT_TRUE(soundAfter);
}

}  // namespace

}  // namespace worldmap_dome_real_test
