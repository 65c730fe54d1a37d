// The game's sound bridge and the command processor over banks written by
// tools/akb_writer.py, copied to the game's file names in a data folder of the test's
// own; the library runs without an engine on an injected clock, turned by hand.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/pending_call.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "platform/audio_device.h"
#include "sound/sound_bridge.h"
#include "sound/sound_clock.h"
#include "sound/sound_library.h"
#include "sound/sound_system.h"
#include "sound_test_util.h"

namespace sound_bridge_test {

namespace {

namespace fs = std::filesystem;

std::atomic<uint64_t> g_now{0};
uint64_t FakeNow() { return g_now.load(); }

// Every id's file (a looping tone; ids 1-99 and the listed effects, and 100-199) in one
// data folder for the whole binary. Ids 150-159 are one-shots.
const fs::path& DataFolder() {
    static const fs::path folder = [] {
        static const fs::path dir = fs::temp_directory_path() / ("qx7_bridge_" + std::to_string(getpid()));
        fs::create_directories(dir / "obb/sound");
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        });
        std::vector<uint8_t> loop = sndtest::ReadFixture("bridge_loop.akb");
        std::vector<uint8_t> once = sndtest::ReadFixture("bridge_oneshot.akb");
        for (int id = 0; id < 379; ++id) {
            const std::string path = SndSoundPath(id);
            if (path.empty()) continue;
            const auto& data = id >= 150 && id < 160 ? once : loop;
            std::ofstream(dir / "obb" / path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                                    static_cast<std::streamsize>(data.size()));
        }
        return dir;
    }();
    return folder;
}

int ChannelIndex(int id) {
    const SoundChannel* c = SndChannelOfSound(id);
    return c == nullptr ? -1 : static_cast<int>(c - SndGetChannel(0));
}

float PitchOf(uint32_t handle) {
    std::lock_guard<std::mutex> lock(KORV::SndSoundListLock());
    KORV::SoundImpl* s = KORV::SoundManager::FindSound(handle);
    return s != nullptr ? s->GetEffectivePitch() : -1.0f;
}

class SndBridge : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(DataFolder());
        setenv("SDL_AUDIODRIVER", "qx7-no-such-driver", 1);
        audio::SetEngineCreationFails(true);
        g_now = 5000;
        SndSetTimeSource(FakeNow);
        ASSERT_EQ(SndSystemInitialize(), 0);
        EmuScreenMode = 0;
        SndResetBridge();
        SndSetCurrentMusic(0xFFFF);
        SndSetMusicVolume(1.0f);
        SndSetEffectVolume(1.0f);
        PendingReset();
    }
    void TearDown() override {
        SndResetChannels();
        EXPECT_EQ(SndSystemRelease(), 0);
        EXPECT_EQ(SndLiveBufferCount(), 0);  // every buffer freed with its last sound
        audio::SetEngineCreationFails(false);
        SndSetTimeSource(nullptr);
        fs::current_path(previous_);
    }
    static void Turn(int ms = 16) {
        g_now += ms;
        SndUpdateTurn();
    }
    static uint32_t HandleOf(int id) { return SndChannelOfSound(id)->handle; }
    fs::path previous_;
};

TEST_F(SndBridge, TheSoundTableNamesFilesAndChannels) {
    EXPECT_STREQ(SndSoundPath(37), "sound/BGM_00.akb");
    EXPECT_STREQ(SndSoundPath(59), "sound/BGM_00.akb");
    EXPECT_STREQ(SndSoundPath(7), "sound/s007.akb");
    EXPECT_STREQ(SndSoundPath(378), "sound/s378.akb");
    for (int id : {85, 92, 93, 94, 95, 97, 98, 379, -1}) {
        EXPECT_STREQ(SndSoundPath(id), "") << id;
        EXPECT_EQ(SndChannelOfSound(id), nullptr) << id;
    }
    const std::pair<int, int> channels[] = {{1, 0},   {20, 1},  {86, 0},  {99, 1},  {0, 2},   {127, 2}, {378, 2},
                                            {100, 3}, {361, 3}, {105, 4}, {348, 4}, {140, 5}, {368, 5}, {118, 6},
                                            {365, 6}, {37, 0},  {59, 0},  {96, 1}};
    for (auto [id, channel] : channels) EXPECT_EQ(ChannelIndex(id), channel) << id;
    int onChannel4 = 0;
    for (int id = 100; id < 379; ++id) onChannel4 += ChannelIndex(id) == 4;
    EXPECT_EQ(onChannel4, 163);
}

TEST_F(SndBridge, EffectsCutOffTheirChannelAndOverlapOthers) {
    SndPlaySoundById(100);
    const uint32_t first = HandleOf(100);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(SndGetChannel(3)->state, 1u);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(first), 3);
    SndPlaySoundById(101);  // same channel: stops the first at once
    SndPlaySoundById(105);  // channel 4: plays beside it
    Turn();
    EXPECT_EQ(SndGetSoundStatus(first), 5);
    EXPECT_EQ(SndGetSoundStatus(HandleOf(101)), 3);
    EXPECT_EQ(SndGetSoundStatus(HandleOf(105)), 3);
    // A finished sound that is not yet removed counts as playing.
    SndStopChannel(SndChannelOfSound(105), 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(105)), 5);
    EXPECT_TRUE(SndIsSoundPlaying(105));
    Turn();
    EXPECT_FALSE(SndIsSoundPlaying(105));
    EXPECT_TRUE(SndIsSoundPlaying(101));
    EXPECT_FALSE(SndIsSoundPlaying(102));  // its channel holds another id
}

TEST_F(SndBridge, MusicFollowsTheCurrentMusicRule) {
    SndPlaySoundById(3);
    const uint32_t music = HandleOf(3);
    EXPECT_EQ(SndGetCurrentMusic(), 3);
    Turn();
    SndPlaySoundById(3);  // the current music again: ignored
    EXPECT_EQ(HandleOf(3), music);
    SndStopChannel(SndChannelOfSound(3), 0);  // even after its channel was stopped
    SndPlaySoundById(3);
    EXPECT_EQ(HandleOf(3), music);
    SndPlayIfNotCurrent(3);  // no current-music test, but the entry is active there
    EXPECT_EQ(HandleOf(3), music);

    SndPlaySoundById(5);  // another music on channel 0
    Turn();
    const uint32_t second = HandleOf(5);
    EXPECT_NE(second, music);
    SndPlaySoundById(0);  // pauses the music and keeps the current id
    Turn();
    EXPECT_EQ(SndGetSoundStatus(second), 4);
    EXPECT_EQ(SndGetCurrentMusic(), 5);
    SndPlaySoundById(5);  // so the same music is not started again
    EXPECT_EQ(HandleOf(5), second);
    SndPlayOrResumeById(5);  // but resumed
    Turn();
    EXPECT_EQ(SndGetSoundStatus(second), 3);
    EXPECT_EQ(HandleOf(5), second);
    SndPauseAllChannels();
    EXPECT_EQ(SndGetCurrentMusic(), 0xFFFF);
}

// Every request stores its id in the channel first, also one that then finds its entry
// active there and plays nothing.
TEST_F(SndBridge, PlayIfNotCurrentStoresTheIdBeforeFindingItsEntryActive) {
    SndPlaySoundById(127);  // channel 2
    const SoundChannel* channel = SndGetChannel(2);
    ASSERT_EQ(channel->soundId, 127);
    SndPlayIfNotCurrent(0);  // row 0, also on channel 2: stops the sound there, plays nothing
    EXPECT_EQ(channel->soundId, 0);
    EXPECT_EQ(channel->handle, 0u);
    SndPlayIfNotCurrent(127);  // 127's entry is still the active one there: nothing plays
    EXPECT_EQ(channel->handle, 0u);
    EXPECT_EQ(channel->soundId, 127);
}

TEST_F(SndBridge, SharedFilesEmptySlotsAndFailedReads) {
    SndPlaySoundById(37);
    Turn();
    EXPECT_TRUE(SndIsSoundPlaying(37));
    SndPlaySoundById(59);  // the same file, its own entry: restarts channel 0
    Turn();
    EXPECT_TRUE(SndIsSoundPlaying(59));
    EXPECT_FALSE(SndIsSoundPlaying(37));

    SndPlaySoundById(85);
    EXPECT_FALSE(SndIsSoundPlaying(85));
    EXPECT_EQ(SndGetCurrentMusic(), 85);  // a music id becomes current before its row is looked at

    // A missing file and a damaged one: nothing plays, the channel stays inactive.
    fs::rename("obb/sound/s120.akb", "obb/sound/s120.moved");
    std::vector<uint8_t> bad = sndtest::ReadFixture("bridge_loop.akb");
    bad.resize(bad.size() - 100);  // shorter than its header says
    std::ofstream("obb/sound/s121.akb", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), 100);
    sndtest::LogCapture log;
    for (int id : {120, 121}) {
        SndPlaySoundById(id);
        EXPECT_EQ(SndChannelOfSound(id)->handle, 0u) << id;
        EXPECT_EQ(SndChannelOfSound(id)->state, 0u) << id;
        EXPECT_EQ(SndChannelOfSound(id)->entry, nullptr) << id;
    }
    // Asked for again, the damaged bank is read again but named only once, with its fault.
    for (int again = 0; again < 2; ++again) SndPlaySoundById(121);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("sound bank sound/s121.akb not played: damaged, "), std::string::npos)
        << log.Lines()[0];
    // A later start on that channel plays normally.
    SndPlaySoundById(122);
    EXPECT_NE(HandleOf(122), 0u);
    fs::rename("obb/sound/s120.moved", "obb/sound/s120.akb");
    std::vector<uint8_t> good = sndtest::ReadFixture("bridge_loop.akb");
    std::ofstream("obb/sound/s121.akb", std::ios::binary).write(reinterpret_cast<const char*>(good.data()),
                                                                static_cast<std::streamsize>(good.size()));
}

TEST_F(SndBridge, VolumeFactorsApplyToTheirKindOnly) {
    SndPlaySoundById(3);
    SndPlaySoundById(100);
    Turn();
    SndSetMusicVolume(0.5f);
    Turn();
    EXPECT_FLOAT_EQ(Sound(HandleOf(3)).GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Sound(HandleOf(100)).GetVolume(), 1.0f);
    SndSetChannelVolume(SndChannelOfSound(3), 128);
    Turn();
    EXPECT_FLOAT_EQ(Sound(HandleOf(3)).GetVolume(), 0.25f);
    SndPlaySoundById(4);  // a new music starts at full channel volume times the factor
    Turn();
    EXPECT_FLOAT_EQ(Sound(HandleOf(4)).GetVolume(), 0.5f);
    SndFadeChannel(SndChannelOfSound(100), 1);  // to the effect factor over 256 ms
    SndSetEffectVolume(0.5f);
    Turn();
    EXPECT_FLOAT_EQ(Sound(HandleOf(100)).GetVolume(), 0.5f);
}

TEST_F(SndBridge, TheWarbleAlternatesAndEndsWhenTheVolumeIsZero) {
    SndPlaySoundById(3);
    Turn();
    SoundChannel* music = SndChannelOfSound(3);
    SndStartWarble(music);
    SndStartWarble(SndChannelOfSound(100));  // one at a time
    EXPECT_EQ(SndWarbleChannel(), music);
    std::vector<float> pitches;
    for (int tick = 1; tick <= 17; ++tick) {
        SndUpdateWarble();
        Turn();
        pitches.push_back(PitchOf(music->handle));
    }
    for (int tick = 1; tick <= 17; ++tick) {
        EXPECT_FLOAT_EQ(pitches[tick - 1], (tick / 8) % 2 == 0 ? 1.125f : 0.875f) << tick;
    }
    SndSetChannelVolume(music, 0);
    Turn();
    SndUpdateWarble();
    Turn();
    EXPECT_FLOAT_EQ(PitchOf(music->handle), 1.0f / 256);
    EXPECT_EQ(SndWarbleChannel(), nullptr);
}

TEST_F(SndBridge, RepeatedStartsOfOneEffectKeepMemoryBounded) {
    for (int i = 0; i < 60; ++i) {
        SndPlaySoundById(150 + i % 2);  // two one-shots on channel 4
        Turn();
        EXPECT_LE(SndLiveBufferCount(), 2) << i;
    }
    for (int i = 0; i < 30; ++i) {
        SndPlaySoundById(3 + i % 2);  // musics alternating on channel 0
        Turn();
        EXPECT_LE(SndLiveBufferCount(), 4) << i;
    }
}

// ---- the command processor ------------------------------------------------------------

void Command(uint8_t c, uint8_t a1, uint8_t a2) {
    EmuMapWrite8(0x02001300, c);
    EmuMapWrite8(0x02001301, a1);
    EmuMapWrite8(0x02001302, a2);
    EmuMapWrite16(0x04000200, 0x0008);  // IE: bits 0-2 clear before
    SndProcessSoundCommand();
    EXPECT_EQ(EmuMapRead8(0x02001300), 0) << int(c);
    EXPECT_EQ(EmuMapRead16(0x04000200), 0x000F) << int(c);
}

TEST_F(SndBridge, CommandsStartMusicWithTheirVolumeRules) {
    struct Case {
        uint8_t command, a1, a2;
        int channelVolume;
        uint8_t boost;  // music 27's low volumes are boosted by the fade
    } cases[] = {
        {16, 3, 200, 200, 0}, {17, 21, 32, 255, 0}, {18, 28, 32, 255, 0}, {19, 30, 128, 255, 0},
        {21, 31, 100, 100, 0}, {22, 27, 32, 255, 1}, {23, 50, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.a1));
        Command(c.command, c.a1, c.a2);
        EXPECT_EQ(EmuMapRead8(0x02001305), c.a1);
        EXPECT_EQ(SndChannelOfSound(c.a1)->volume, c.channelVolume);
        EXPECT_EQ(SndMusicState[0], c.a1);
        EXPECT_EQ(SndMusicState[3], c.a2);
        EXPECT_EQ(MusicTickCounter, 0);
        EXPECT_TRUE(SndIsSoundPlaying(c.a1));
    }
    // Command 20 keeps the previous music; the same music again changes nothing.
    Command(20, 4, 100);
    EXPECT_EQ(EmuMapRead8(0x02001309), 50);
    const uint32_t handle = HandleOf(4);
    Command(16, 4, 50);
    EXPECT_EQ(HandleOf(4), handle);
    EXPECT_EQ(SndMusicState[3], 100);
}

TEST_F(SndBridge, EffectCommandsMapTheirNumbers) {
    EmuScreenMode = 1;
    struct Case {
        uint8_t command, a1;
        uint16_t map;
        int sound;           // the id that plays (-1 none)
        int listedLooping;   // effect number listed, or -1
    } cases[] = {
        {24, 45, 0, 353, -1},  {24, 139, 0, 140, -1}, {24, 165, 274, 365, 165}, {24, 165, 6, 366, -1},
        {24, 33, 0, 133, 33},  {24, 199, 391, 331, -1}, {25, 2, 0, 358, -1},    {40, 0, 0, 364, -1},
        {60, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + "/" + std::to_string(c.a1));
        SndClearLoopingEffects();
        EmuMapWrite16(0x02000082, c.map);
        PendingReset();
        Command(c.command, c.a1, 0);
        if (c.sound >= 0) {
            EXPECT_TRUE(SndIsSoundPlaying(c.sound));
        }
        if (c.listedLooping >= 0) {
            EXPECT_EQ(SndMusicState[1], 1);
            EXPECT_EQ(SndLoopingEffectList[0], c.listedLooping);
        } else {
            EXPECT_EQ(SndMusicState[1], 0);
        }
    }
    EXPECT_EQ(SndMusicState[2], 60);  // the last system-sound command, even one that sounds nothing
    // 255 pauses the last effect and the looping effects, then plays 355.
    Command(24, 33, 0);  // 133 (channel 4), looping
    Turn();
    const uint32_t looping = HandleOf(133);
    Command(24, 255, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(looping), 4);
    EXPECT_EQ(SndMusicState[1], 0);
    EXPECT_TRUE(SndIsSoundPlaying(355));
}

TEST_F(SndBridge, TheMusicFadeStepsByFourEachVBlank) {
    Command(16, 3, 255);
    SoundChannel* channel = SndChannelOfSound(3);
    Command(130, 0, 0);  // fade out by steps
    EXPECT_EQ(SndMusicState[0], 0);
    for (int frame = 1; frame <= 63; ++frame) SndUpdateMusicFade();
    EXPECT_EQ(channel->volume, 3);
    SndUpdateMusicFade();
    EXPECT_EQ(channel->volume, 0);
    SndUpdateMusicFade();  // the fade has ended
    EXPECT_EQ(channel->volume, 0);
    EXPECT_EQ(MusicTickCounter, 65);
    // Back up to 200 by 129, then 130 with a2 = 255 sets full volume by a channel fade.
    Command(129, 0, 200);
    for (int frame = 0; frame < 50; ++frame) SndUpdateMusicFade();
    EXPECT_EQ(channel->volume, 200);
    Command(130, 0x20, 255);
    EXPECT_EQ(channel->volume, 256);
    EXPECT_EQ(SndMusicState[0], 3);
    EXPECT_EQ(SndMusicState[3], 255);
    // 240 or more stops the looping effects and leaves the music.
    Command(130, 240, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(channel->handle), 3);
}

TEST_F(SndBridge, PauseByBareNumbersUsesTheLoopingEffectsSoundIds) {
    Command(16, 33, 100);  // music 33 on channel 0
    EmuScreenMode = 1;
    EmuMapWrite16(0x02000082, 274);
    Command(24, 165, 0);  // sound 365
    Turn();
    Command(130, 128, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(365)), 4);
    EXPECT_EQ(SndGetSoundStatus(HandleOf(33)), 3);  // the music is not an effect
}

TEST_F(SndBridge, SavedLoopingCountIsClampedAndMusicIsRestored) {
    SndMusicState[0] = 5;
    SndMusicState[1] = 200;  // damaged saved data
    SndMusicState[3] = 200;
    const uint16_t list[8] = {33, 165, 0, 0, 0, 0, 0, 0};
    std::memcpy(SndLoopingEffectList, list, sizeof list);
    SndRestoreMusicAfterLoad();
    EXPECT_TRUE(SndIsSoundPlaying(5));
    EXPECT_EQ(SndChannelOfSound(5)->volume, 200);
    EXPECT_TRUE(SndIsSoundPlaying(133));
    EXPECT_TRUE(SndIsSoundPlaying(365));
    SndRegisterLoopingEffect(119);  // the list is full as far as the count says: nothing
    SndStopLoopingEffects();
    EXPECT_EQ(SndMusicState[1], 0);
    EXPECT_EQ(SndLoopingEffectList[1], 0);
}

TEST_F(SndBridge, BattleSuspendAndTheRegisterEntries) {
    SndPlaySoundById(3);
    SndPlaySoundById(100);
    SndPauseChannel(SndChannelOfSound(100));
    SndSuspendChannels();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(3)), 4);
    SndResumeSuspendedChannels();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(3)), 3);
    EXPECT_EQ(SndGetSoundStatus(HandleOf(100)), 4);  // paused before: stays paused

    EmuSetX(101);
    SndCommandFromRegisters();
    EXPECT_TRUE(SndIsSoundPlaying(101));
    EmuSetX(0x8000 | 101);
    EmuSetA(2);
    SndCommandFromRegisters();  // stop channel 3 over 512 ms
    Turn(600);
    Turn();
    Turn();
    EXPECT_FALSE(SndIsSoundPlaying(101));
    EmuSetX(3);
    SndPauseFromRegisters();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(3)), 4);

    // In battle with the hold flag: formation 385 pauses 365 from the second command on.
    SndPlaySoundById(365);
    Turn();
    EmuScreenMode = 6;
    EmuMapWrite8(0x0200E9C2, 1);
    EmuMapWrite16(0x020011E0, 385);
    SndClearBattleLatch();
    Command(0, 0, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(365)), 3);
    Command(0, 0, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(HandleOf(365)), 4);
    EmuMapWrite8(0x0200E9C2, 0);
}

}  // namespace

}  // namespace sound_bridge_test
