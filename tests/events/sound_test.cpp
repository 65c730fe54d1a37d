// Sound and timed wait commands 0xEF-0xFA: the bytes each posts, in order; the music
// point wait of 0xF9 with its tables, catch-up and scene code; the 300-frame wait; and one
// script against the real sound bridge.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "event_test_support.h"
#include "store/event_flags.h"
#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_clock.h"
#include "sound/sound_system.h"
#include "support/test_paths.h"

namespace sound_test {

namespace {

struct Post {
    uint8_t command, p1, p2;
    bool operator==(const Post&) const = default;
};
std::vector<Post> g_posts;
void RecordPost() {
    g_posts.push_back({EmuMapReadByte(0x02001300), EmuMapReadByte(0x02001301), EmuMapReadByte(0x02001302)});
}

std::ostream& operator<<(std::ostream& os, const Post& p) {
    return os << "{" << int(p.command) << "," << int(p.p1) << "," << int(p.p2) << "}";
}

class SoundCommands : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        g_posts.clear();
        EvtSetSoundPost(RecordPost);
        MusicTickCounter = 0;
    }
    void TearDown() override {
        MusicTickCounter = 0;
        EventTest::TearDown();
    }
};

TEST_F(SoundCommands, PostsInOrder) {
    struct Case {
        const char* command;
        std::vector<Post> posts;
        uint8_t savedSong;  // 0x02001F80 afterwards (0xAA: untouched)
    };
    const Case cases[] = {
        {"EF 85 40", {{0x14, 0x05, 0x40}}, 0x05},
        {"EF 05 40", {{0x10, 0x05, 0x40}}, 0x05},
        {"F0 05", {{0x10, 0x05, 0xFF}}, 0x05},
        {"F0 A7", {{0x14, 0x27, 0xFF}}, 0x27},
        {"F1 85 30", {{0x14, 0x05, 0x20}, {0x82, 0x30, 0xFF}}, 0x05},
        {"F2 30", {{0x82, 0x30, 0x00}}, 0xAA},
        {"F3 12", {{0x10, 0x09, 0x00}, {0x82, 0x12, 0xFF}}, 0x09},  // the remembered song is 9
        {"F5 21 07 08", {{0x18, 0x21, 0x80}, {0x83, 0x07, 0x08}}, 0xAA},
        {"F6 40 01 02", {{0x40, 0x01, 0x02}}, 0xAA},
        {"F7", {{0x89, 0x5A, 0x5B}}, 0xAA},  // the parameters keep their values
        {"F8", {}, 0xAA},
    };
    for (const Case& c : cases) {
        g_posts.clear();
        EmuMapWriteByte(0x02001309, 0x09);
        EmuMapWriteByte(0x02001F80, 0xAA);
        EmuMapWriteByte(0x02001301, 0x5A);
        EmuMapWriteByte(0x02001302, 0x5B);
        Load(std::string(c.command) + "\nnext: FF");
        EvtRunEventScript();
        EXPECT_EQ(g_posts, c.posts) << c.command;
        EXPECT_EQ(Byte(0x02001F80), c.savedSong) << c.command;
        EXPECT_EQ(Pointer(), kScriptBase + evtasm::CommandLength({static_cast<uint8_t>(std::stoi(c.command, nullptr, 16))}).value())
            << c.command;
    }
}

TEST_F(SoundCommands, EffectGoesThroughTheFieldsEffectRoutine) {
    Load("F4 2D\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001301), 0x2D);
    EXPECT_EQ(Byte(0x02001302), 0x80);
    EXPECT_EQ(Pointer(), kScriptBase + 2);
}

// ---- 0xF9 -------------------------------------------------------------------------------------------

// The music points, by song: entry e is selected by argument e + 1.
const std::vector<std::pair<uint8_t, std::vector<uint16_t>>> kPoints = {
    {69, {0, 409, 1099, 1616, 2171, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80E0}},
    {39, {1500, 3217, 4872, 9240, 10740, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2040}},
    {83, {2340, 5220, 8280, 11280, 14040, 16800, 19380, 22200, 26700, 30180, 33360, 35940, 0, 0, 0, 0}},
};

// Runs "F9 argument" and answers the wait it left (the counter before the wait check took
// its first frame), or -1 when no frame passes before the next command (no wait, or 0).
int WaitOf(uint8_t song, uint8_t argument, uint16_t ticks) {
    EmuMapWriteByte(0x02001305, song);
    MusicTickCounter = ticks;
    wram::kEventWaitCounter.Set(0);
    char listing[32];
    std::snprintf(listing, sizeof listing, "F9 %02X\nFF", argument);
    evtasm::AssembleAndPlant(kScriptBase, listing);
    EvtSetScriptPointer(kScriptBase);
    EvtRunEventScript();
    const uint16_t counter = wram::kEventWaitCounter.Get();
    EXPECT_EQ(static_cast<uint32_t>(EvtGetScriptPointer()), kScriptBase + 2);
    return counter != 0 ? counter + 1 : -1;
}

TEST_F(SoundCommands, MusicPointWaitEveryTableEntry) {
    for (const auto& [song, points] : kPoints) {
        for (size_t e = 0; e < points.size(); ++e) {
            const int wait = WaitOf(song, static_cast<uint8_t>(e + 1), 0);
            EXPECT_EQ(wait, points[e] == 0 ? -1 : points[e]) << int(song) << " entry " << e;
        }
    }
}

TEST_F(SoundCommands, MusicPointWaitEdges) {
    EXPECT_EQ(WaitOf(39, 3, 4000), 872);
    EXPECT_EQ(WaitOf(39, 3, 5000), -1);   // the point has passed
    EXPECT_EQ(WaitOf(39, 3, 4872), -1);   // reached exactly: a wait of 0
    EXPECT_EQ(WaitOf(69, 1, 0), -1);      // t = 0
    EXPECT_EQ(WaitOf(69, 1, 1), -1);
    EXPECT_EQ(WaitOf(40, 3, 0), -1);      // another song
    EXPECT_EQ(WaitOf(39, 0x82, 0), 3217); // the table offset is formed in 8 bits
    // Entries beyond the song's table, and argument 0, name no point: no wait, even with
    // a pending counter left untouched.
    for (auto [song, argument] : {std::pair{83, 17}, {83, 18}, {69, 19}, {39, 0}, {83, 0x80}}) {
        EXPECT_EQ(WaitOf(static_cast<uint8_t>(song), static_cast<uint8_t>(argument), 0), -1) << song << "/" << argument;
    }
}

double g_now = 0;
double Clock() { return g_now; }
double MovingClock() { return g_now += 1.0; }
void NoPump() {}

TEST_F(SoundCommands, MusicPointWaitCatchesUpWithTheHostClock) {
    EmuSetBridgeClock(Clock);
    g_now = 100;
    EmuStartSceneTimer();
    g_now = 110.005;  // 10.005 s on for one counted frame: 599.3 frames behind
    EXPECT_EQ(WaitOf(39, 3, 4000), 872 - 599);
    g_now = 1000;  // far behind: never below 30
    EXPECT_EQ(WaitOf(39, 3, 4000), 30);
    EmuStopSceneTimer();
    g_now = 2000;
    EXPECT_EQ(WaitOf(39, 3, 4000), 872);  // the mode is off
    EmuSetBridgeClock(nullptr);
}

TEST_F(SoundCommands, TimePausedOnFocusLossIsNotLag) {
    // No frames run and the music is suspended while the host is paused, so a pause does
    // not shorten later waits (else every wait after it would drop to its floor).
    EmuSetBridgeClock(Clock);
    g_now = 100;
    EmuStartSceneTimer();
    g_now = 101.205;
    EmuPauseSceneTimer(1);
    g_now = 160;
    EmuPauseSceneTimer(0);
    // 60 s passed, 58.795 s of them paused: 1.205 s less one counted frame, 71 frames behind.
    EXPECT_EQ(WaitOf(39, 3, 4000), 872 - 71);
    EmuStopSceneTimer();
    EmuSetBridgeClock(nullptr);
}

TEST_F(SoundCommands, SceneCodeReplacesTheFrameWait) {
    EmuSetBridgeClock(MovingClock);
    EmuSetWaitPump(NoPump);
    g_now = 0;
    EmuMarkTime();
    PortSceneWaitCode = 120;  // 39 s after the mark
    EXPECT_EQ(WaitOf(39, 3, 4000), -1);
    EXPECT_GE(g_now, 10.0);   // it waited in real time, at most 10 s
    EXPECT_LE(g_now, 13.0);
    EXPECT_EQ(PortSceneWaitCode, kEvtNoSceneWaitCode);
    // Without a code the frame wait stands and nothing waits in real time.
    const double before = g_now;
    EXPECT_EQ(WaitOf(39, 3, 4000), 872);
    EXPECT_LE(g_now - before, 3.0);
    // A point already passed leaves a pending code for later.
    PortSceneWaitCode = 120;
    EXPECT_EQ(WaitOf(39, 3, 5000), -1);
    EXPECT_EQ(PortSceneWaitCode, 120);
    EmuSetBridgeClock(nullptr);
    EmuSetWaitPump(nullptr);
}

TEST_F(SoundCommands, LongWaitRunsTheNextCommand300CallsLater) {
    Load("FA\nD0 05\nFF");
    for (int call = 1; call <= 300; ++call) EvtRunEventScript();
    EXPECT_EQ(EvtTestFlag(5), 0);
    EvtRunEventScript();
    EXPECT_NE(EvtTestFlag(5), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 3);
}

// ---- against the sound bridge -----------------------------------------------------------------------

namespace fs = std::filesystem;

uint64_t g_soundNow = 0;
uint64_t SoundNow() { return g_soundNow; }

TEST_F(SoundCommands, ScriptStartsFadesAndFollowsASong) {
    // Song 39's bank file, written by tools/akb_writer.py, in a data folder of our own.
    const fs::path dir = fs::temp_directory_path() / ("qx7_evtsound_" + std::to_string(getpid()));
    fs::create_directories(dir / "obb" / fs::path(SndSoundPath(39)).parent_path());
    {
        std::ifstream in(std::string(QX7_TEST_DATA) + "/sound/bridge_loop.akb", std::ios::binary);
        ASSERT_TRUE(in.good());
        std::ofstream(dir / "obb" / SndSoundPath(39), std::ios::binary) << in.rdbuf();
    }
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    audio::SetEngineCreationFails(true);
    g_soundNow = 5000;
    SndSetTimeSource(SoundNow);
    ASSERT_EQ(SndSystemInitialize(), 0);
    SndResetBridge();
    SndSetCurrentMusic(0xFFFF);
    EvtSetSoundPost(nullptr);  // the real post

    Load("F0 27\nFB\nF2 00\nF9 01\nD0 05\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Byte(0x02001305), 39);
    EXPECT_TRUE(SndIsSoundPlaying(39));
    EXPECT_EQ(MusicTickCounter, 0);
    SoundChannel* channel = SndChannelOfSound(39);
    ASSERT_NE(channel, nullptr);
    const int full = channel->volume;
    for (int vblank = 0; vblank < 1000; ++vblank) SndUpdateMusicFade();
    EXPECT_EQ(MusicTickCounter, 1000);
    EvtRunEventScript();  // the fade, then the wait for tick 1500
    SndUpdateMusicFade();
    EXPECT_LT(channel->volume, full);
    EXPECT_EQ(wram::kEventWaitCounter.Get(), 499);
    EXPECT_EQ(EvtTestFlag(5), 0);
    for (int call = 0; call < 500; ++call) EvtRunEventScript();
    EXPECT_NE(EvtTestFlag(5), 0);

    SndResetChannels();
    EXPECT_EQ(SndSystemRelease(), 0);
    EXPECT_EQ(SndLiveBufferCount(), 0);  // lets go of the bank the song was played from
    audio::SetEngineCreationFails(false);
    SndSetTimeSource(nullptr);
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

}  // namespace

}  // namespace sound_test
