// Background changes: the slide to the next background with its scroll and music, the fade
// change's darkening levels, and the small routines beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/screen_setup_fixture.h"
#include "game/battle_display/battle_frame_loop.h"
#include "game/battle_display/battle_screen_setup.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "support/rom_image.h"

namespace background_change_test {

constexpr uint32_t kLand = 0x0200EC8D;
constexpr uint32_t kScrollY = 0x02006485;
constexpr uint32_t kSong = 0x02001301;
constexpr uint32_t kWork = 0x02007DD4;
constexpr uint32_t kCopy = 0x02007BD4;

// The renderer's slide, made to run for a given number of the change's passes: two drawers
// of its own, the outgoing one moved off once the passes are done.
class Slide {
public:
    explicit Slide(int passes) {
        passes_ = passes;
        seen = 0;
        scrolls.clear();
        portRequest = -1;
    }
    ~Slide() { GfxReleaseBattleBg(); }
    // The effects' frame wait: A battle frames, A and X kept; each call is one pass.
    static void WaitFrames() {
        const uint32_t a = emu::Get<16>(emu::kA), x = emu::Get<16>(emu::kX);
        if (seen < passes_) scrolls.push_back(EmuMapRead16(kScrollY));
        if (portRequest < 0) portRequest = EmuMapRead8(0x02000097);
        for (uint32_t i = 0; i < (a & 0xFF); ++i) BGfxWaitFrame();
        BattleBgManager* m = GfxGetBattleBgManager();
        if (++seen == 1 && passes_ > 0) {
            GfxReleaseBattleBg();
            m->drawers[kOut] = new BattleBgDrawer({0, 0, 480, 320, 0, 0, 480, 320}, 2);
            m->drawers[kIn] = new BattleBgDrawer({0, -320, 480, 320, 0, 0, 480, 320}, 3);
            m->outgoingIndex = kOut;
            m->incomingIndex = kIn;
            m->flags |= 2;
        }
        if (seen == passes_) m->drawers[kOut]->rect_.y = 100000;
        emu::Put<16>(emu::kA, a);
        emu::Put<16>(emu::kX, x);
    }
    static inline std::vector<uint16_t> scrolls;  // at each pass's wait
    static inline int portRequest = -1;           // at the first pass

private:
    static constexpr int kOut = 2, kIn = 3;
    static inline int passes_ = 0, seen = 0;
};

// The effects' palette copy and the background rows' blend, as they leave memory.
void CopyPalette() {
    for (uint32_t i = 0; i < 512; ++i) EmuMapWrite8(kCopy + i, EmuMapRead8(kWork + i));
}
void BlendBackgroundRows() {
    const uint32_t amount[3] = {EmuMapRead8(0x02000014) & 31u, EmuMapRead8(0x02000016) & 31u, EmuMapRead8(0x02000018) & 31u};
    for (uint32_t e = 80; e < 128; ++e) {
        const uint16_t c = EmuMapRead16(kCopy + 2 * e);
        uint16_t out = 0;
        for (int f = 0; f < 3; ++f) {
            const int v = (c >> (5 * f) & 31) - static_cast<int>(amount[f]);
            out |= static_cast<uint16_t>((v < 0 ? 0 : v) << (5 * f));
        }
        EmuMapWrite16(kWork + 2 * e, out);
    }
}

class BackgroundChangeTest : public screen_setup_fixture::ScreenSetUpTest {
protected:
    void SetUp() override {
        ScreenSetUpTest::SetUp();
        PendingSetAction("BFxWaitFrames", Slide::WaitFrames);
        PendingSetAction("BFxCopyBattlePalette", CopyPalette);
        PendingSetAction("BAnimBlendBgPalettes", BlendBackgroundRows);
    }
    static void Change(uint8_t fromLand) {
        SetB(kLand, fromLand);
        BGfxChangeBackground();
    }
};

TEST_F(BackgroundChangeTest, SlidesToTheNextBackgroundAndRebuildsTheParty) {
    for (uint32_t w = 0; w < 0x400; ++w) EmuMapWrite16(0x06000000 + 2 * (0x4C00 + w), 0x1000 + w);
    SetB(0x02007B53, 3);
    SetB(0x0200201E, 0x3F);
    SetB(0x02008961, 0xFF);
    SetB(0x0200E9C4, 1);
    Slide slide(5);
    Change(0x20);
    EXPECT_EQ(B(kLand), 0x21);
    EXPECT_EQ(Slide::scrolls, (std::vector<uint16_t>{0x0000, 0xFFFF, 0xFFFE, 0xFFFD, 0xFFFC}));
    for (uint32_t w = 0; w < 0x400; ++w) ASSERT_EQ(EmuMapRead16(0x06000000 + 2 * (0x3400 + w)), 0x1000 + w) << w;
    EXPECT_EQ(B(0x02008946), 0x4C);
    EXPECT_EQ(B(0x02008961), 0x13);
    EXPECT_EQ(B(0x02008965), 0x17);
    EXPECT_EQ(B(0x02007B53), 0);
    EXPECT_EQ(B(0x0200201E), 0);
    EXPECT_EQ(B(0x0200E9C4), 0);
    EXPECT_EQ(Slide::portRequest, 1);
    EXPECT_EQ(PendingCallCount("BGfxRebuildStageScreen"), 1);
    EXPECT_EQ(Calls("BAnimInitFigureTables").at(0), (std::vector<int64_t>{0x10, 0x0202}));
    EXPECT_EQ(B(kSong), 0);  // no music change for this background
}

TEST_F(BackgroundChangeTest, NumberWrapsAndBackground34ScrollsFromFFE8) {
    {
        Slide slide(1);
        Change(0xFF);
        EXPECT_EQ(B(kLand), 0x00);
    }
    Slide slide(4);
    Change(0x33);
    EXPECT_EQ(Slide::scrolls, (std::vector<uint16_t>{0xFFE8, 0xFFE7, 0xFFE6, 0xFFE5}));
    EXPECT_EQ(B(kSong), 0x5A);
    EXPECT_EQ(B(kSong + 1), 0xFF);
}

TEST_F(BackgroundChangeTest, Background35ChangesTheMusicBeforeTheSlide) {
    Slide slide(2);
    Change(0x34);
    EXPECT_EQ(B(kSong), 0x5A);
    EXPECT_EQ(Slide::scrolls.front(), 0x0000);
}

// Background 0x36 changes the music again only when its slide still runs at scroll 0xFFE0.
TEST_F(BackgroundChangeTest, Background36SecondSongNeedsThe33rdPass) {
    SetB(0x02002F44, 0x0C);
    SetB(0x02006255, 1);
    {
        Slide slide(32);
        Change(0x35);
        EXPECT_EQ(B(kSong), 0);
        EXPECT_EQ(B(0x0200E9BB), 0xF3);
        EXPECT_EQ(B(0x02006255), 0);
    }
    Slide slide(33);
    Change(0x35);
    EXPECT_EQ(Slide::scrolls.at(32), 0xFFE0);
    EXPECT_EQ(B(kSong), 0x5B);
    EXPECT_EQ(B(0x0200E9C2), 0);
}

TEST_F(BackgroundChangeTest, FadeChangeDarkensSixteenFramesAndComesBackFifteen) {
    RomImageSandbox rom;
    constexpr uint8_t kNew = 7;
    const uint32_t record = 0x085D0000 + 6 * kNew;
    for (int i = 0; i < 4; ++i) RomImageSandbox::At(record + i) = 0xFF;  // no tiles to load
    RomImageSandbox::At(record + 5) = 0x01;                                  // colour set 1
    std::vector<uint16_t> colours;
    for (uint32_t e = 0; e < 48; ++e) {
        const uint16_t c = static_cast<uint16_t>((e % 32) | ((31 - e % 32) << 5) | (e % 3) << 10);
        colours.push_back(c);
        RomImageSandbox::At(0x085D0150 + 96 + 2 * e) = c & 0xFF;
        RomImageSandbox::At(0x085D0150 + 96 + 2 * e + 1) = c >> 8;
    }
    SetB(kLand, 3);
    emu::Put<16>(emu::kA, kNew);
    BGfxFadeChangeBackground();
    EXPECT_EQ(frames, 31);
    std::vector<int64_t> levels;
    for (const auto& args : Calls("BAnimBlendBgPalettes")) levels.push_back(args.at(0));
    std::vector<int64_t> expected;
    for (int l = 0; l <= 30; l += 2) expected.push_back(l);
    for (int l = 30; l >= 2; l -= 2) expected.push_back(l);
    EXPECT_EQ(levels, expected);
    EXPECT_EQ(B(kLand), kNew);
    // The last level applied is 2: the new colours two steps darker, the copy as loaded.
    for (uint32_t e = 0; e < 48; ++e) {
        const uint16_t c = colours[e];
        uint16_t darker = 0;
        for (int f = 0; f < 3; ++f) {
            const int v = (c >> (5 * f) & 31) - 2;
            darker |= static_cast<uint16_t>((v < 0 ? 0 : v) << (5 * f));
        }
        EXPECT_EQ(W(kCopy + 2 * (80 + e)), c) << e;
        EXPECT_EQ(W(kWork + 2 * (80 + e)), darker) << e;
    }
}

TEST_F(BackgroundChangeTest, SmallRoutines) {
    emu::Put<16>(emu::kA, 0x1234);
    emu::Put<16>(emu::kX, 0x5678);
    emu::Put<16>(emu::kY, 0x9ABC);
    const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
    BGfxIdleHook();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x1234u);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x5678u);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x9ABCu);
    EXPECT_EQ(Bytes(0x02000000, 0x10000), before);

    BGfxResetFigureTables();
    EXPECT_EQ(Calls("BAnimInitFigureTables"), (std::vector<std::vector<int64_t>>{{0x10, 0x0202}}));
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x0202u);

    SetB(0x0200E9CE, 0);
    BGfxReloadMonstersWithDrop();
    EXPECT_EQ(PendingCallCount("BGfxLoadMonsterImages"), 1);
    EXPECT_EQ(frames, 1 + 8 + 360 + 128);
    EXPECT_EQ(W(0x0200ECC1), 90);
}

}  // namespace background_change_test
