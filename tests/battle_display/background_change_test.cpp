// Background changes: the slide to the next background with its scroll and music, the fade
// change's darkening levels, and the small routines beside them.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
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

constexpr uint32_t kPortRequest = 0x02000097;
constexpr uint32_t kFramesAPass = 8;

// The renderer's slide, made to run for a given number of the change's passes: two drawers
// of its own, the outgoing one moved off once the passes are done. The passes are seen in
// the real battle frames they wait: the slide starts when the sound port request goes up,
// and each pass is eight frames.
class Slide {
public:
    explicit Slide(int passes) {
        passes_ = passes;
        frame_ = 0;
        portBefore_ = EmuMapRead8(kPortRequest);
        scrolls.clear();
        songs.clear();
        portRequest = -1;
        songAtFirstPass = -1;
        tables.clear();
        active_ = true;
    }
    ~Slide() {
        active_ = false;
        GfxReleaseBattleBg();
    }
    // Run inside every battle frame (the fixture's end-of-frame call).
    static void InsideFrame() {
        if (!active_) return;
        const uint16_t song = EmuMapRead16(kSong);
        if (EmuMapRead8(kSong) != 0 && (songs.empty() || songs.back() != song)) songs.push_back(song);
        const std::pair<uint8_t, uint16_t> t{EmuMapRead8(0x02008962), EmuMapRead16(0x02008969)};
        if (tables.empty() || tables.back() != t) tables.push_back(t);
        Frame();
    }
    static inline std::vector<uint16_t> scrolls;  // at each pass's first frame
    static inline int portRequest = -1;           // at the first pass
    static inline int songAtFirstPass = -1;
    // The music the battle frames saw asked for (song, parameter), each once in a row: the
    // stage rebuild's start record clears it before the change returns.
    static inline std::vector<uint16_t> songs;
    // The figure tables' mode byte and first line word, each change once, as frames saw them.
    static inline std::vector<std::pair<uint8_t, uint16_t>> tables;

private:
    static void Frame() {
        if (frame_ == 0 && EmuMapRead8(kPortRequest) == portBefore_) return;  // not sliding yet
        if (frame_ >= kFramesAPass * static_cast<uint32_t>(passes_)) return;  // the slide is over
        if (frame_ % kFramesAPass == 0) scrolls.push_back(EmuMapRead16(kScrollY));
        BattleBgManager* m = GfxGetBattleBgManager();
        if (frame_ == 0) {
            portRequest = EmuMapRead8(kPortRequest);
            songAtFirstPass = EmuMapRead8(kSong);
            GfxReleaseBattleBg();
            m->drawers[kOut] = new BattleBgDrawer({0, 0, 480, 320, 0, 0, 480, 320}, 2);
            m->drawers[kIn] = new BattleBgDrawer({0, -320, 480, 320, 0, 0, 480, 320}, 3);
            m->outgoingIndex = kOut;
            m->incomingIndex = kIn;
            m->flags |= 2;
        }
        if (++frame_ == kFramesAPass * static_cast<uint32_t>(passes_)) m->drawers[kOut]->rect_.y = 100000;
    }
    static constexpr int kOut = 2, kIn = 3;
    static inline int passes_ = 0;
    static inline uint32_t frame_ = 0;
    static inline uint8_t portBefore_ = 0;
    static inline bool active_ = false;
};

// The colour levels handed to the renderer in each battle frame: the red amount (x 8).
std::vector<int> g_levels;
void RecordLevel() { g_levels.push_back(static_cast<int>(GfxGetBattleBgManager()->screenRed * 255.0f + 0.5f) / 8); }

// The figure tables as the reset leaves them: mode byte and the line table's value.
void ExpectFigureTables(uint8_t mode, uint16_t value) {
    EXPECT_EQ(EmuMapRead8(0x02008962), mode);
    EXPECT_EQ(EmuMapRead16(0x02008969), value) << "the first line";
    EXPECT_EQ(EmuMapRead16(0x02008BC1), value) << "the last line";
}

class BackgroundChangeTest : public screen_setup_fixture::ScreenSetUpTest {
protected:
    void SetUp() override {
        ScreenSetUpTest::SetUp();
        insideFrame = Slide::InsideFrame;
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
    SetB(0x02006270, 0x33);
    Fill(0x02005856, 0x280, 0xA5);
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
    // The party side rebuilt: the start state reset, the start record applied and the
    // window staging map cleared.
    EXPECT_EQ(W(0x02006185), 0xFFFF);
    EXPECT_EQ(B(0x02006270), 0xFF);
    EXPECT_EQ(W(0x02005856), 0x01EE);
    EXPECT_EQ(W(0x02005856 + 0x27E), 0x01EE);
    // The tables reset for the party's fade in, which sets them back to 0 at its end.
    EXPECT_EQ(Slide::tables.back(), (std::pair<uint8_t, uint16_t>{0x10, 0x0202}));
    ExpectFigureTables(0, 0);
    EXPECT_TRUE(Slide::songs.empty());  // no music change for this background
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
    EXPECT_EQ(Slide::songs, (std::vector<uint16_t>{0xFF5A}));
}

TEST_F(BackgroundChangeTest, Background35ChangesTheMusicBeforeTheSlide) {
    Slide slide(2);
    Change(0x34);
    ASSERT_EQ(Slide::scrolls.size(), 2u);
    EXPECT_EQ(Slide::scrolls.front(), 0x0000);
    EXPECT_EQ(Slide::songAtFirstPass, 0x5A);
    EXPECT_EQ(Slide::songs, (std::vector<uint16_t>{0xFF5A}));
}

// Background 0x36 changes the music again only when its slide still runs at scroll 0xFFE0.
TEST_F(BackgroundChangeTest, Background36SecondSongNeedsThe33rdPass) {
    SetB(0x02002F44, 0x0C);
    SetB(0x02006255, 1);
    {
        Slide slide(32);
        Change(0x35);
        EXPECT_TRUE(Slide::songs.empty());
        EXPECT_EQ(B(0x0200E9BB), 0xF3);
        EXPECT_EQ(B(0x02006255), 0);
    }
    Slide slide(33);
    Change(0x35);
    ASSERT_EQ(Slide::scrolls.size(), 33u);
    EXPECT_EQ(Slide::scrolls.back(), 0xFFE0);
    EXPECT_EQ(Slide::songs, (std::vector<uint16_t>{0xFF5B}));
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
    g_levels.clear();
    insideFrame = RecordLevel;
    BGfxFadeChangeBackground();
    EXPECT_EQ(frames, 31);
    const std::vector<int>& levels = g_levels;
    std::vector<int> expected;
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
    ExpectFigureTables(0x10, 0x0202);
    EXPECT_EQ(emu::Get<16>(emu::kX), 0x0202u);

    SetB(0x0200E9CE, 0);
    SetB(0x0200822C, 0);
    BGfxReloadMonstersWithDrop();
    EXPECT_EQ(B(0x0200822C), 6);  // the monster load ran over its six slots
    EXPECT_EQ(frames, 1 + 4 + 8 + 360 + 128);  // the drop's tile map sent in four pieces
    EXPECT_EQ(W(0x0200ECC1), 90);
}

}  // namespace background_change_test
