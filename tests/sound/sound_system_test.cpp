// The running library driven turn by turn: start-up and release, the action queue, the
// sound list and its handles, the play state machine, fades and pauses, material
// choice, instance rules, categories and positional attenuation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include "platform/audio_device.h"
#include "sound/akb_reader.h"
#include "sound/sound_clock.h"
#include "sound/sound_library.h"
#include "sound/sound_system.h"
#include "sound_test_util.h"

namespace sound_system_test {

namespace {

using KORV::SoundImpl;
using KORV::SoundManager;
using sndtest::BankSound;
using sndtest::LogCapture;

std::atomic<uint64_t> g_now{0};
uint64_t FakeNow() { return g_now.load(); }

auto Flat = [](uint32_t, uint32_t) { return static_cast<int16_t>(8000); };

// The library without any audio engine and on an injected clock: nothing renders or
// advances unless the test does it.
class SndLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "qx7-no-such-driver", 1);
        audio::SetEngineCreationFails(true);
        g_now = 1000;
        SndSetTimeSource(FakeNow);
        ASSERT_EQ(SndSystemInitialize(), 0);
    }
    void TearDown() override {
        if (KORV::SoundSystem::IsInitialized()) {
            EXPECT_EQ(SndSystemRelease(), 0);
        }
        audio::SetEngineCreationFails(false);
        SndSetTimeSource(nullptr);
    }
    static void Turn(int ms = 16) {
        g_now += ms;
        SndUpdateTurn();
    }
    // A sound of its own copy of `data` (the library writes into bank records).
    uint32_t Create(std::vector<uint8_t>& data, uint32_t index = 0) {
        uint32_t handle = 0;
        EXPECT_EQ(SndCreateSoundFromMemory(&handle, data.data(), index), 0);
        return handle;
    }
    // A stereo one-shot of `frames` frames at 32000 Hz.
    static std::vector<uint8_t> OneShot(uint32_t frames) { return sndtest::MakePcmAkb(2, 32000, frames, 0, 0, Flat); }
    static std::vector<uint8_t> Looping() { return sndtest::MakePcmAkb(2, 32000, 4000, 0, 4000, Flat); }
    // Sound data outlives every sound made from it: kept until after the release.
    std::vector<uint8_t>& Keep(std::vector<uint8_t> data) { return kept_.emplace_back(std::move(data)); }
    std::deque<std::vector<uint8_t>> kept_;
};

TEST_F(SndLibrary, StartAndReleaseLogInOrderAndRefuseOutOfOrderCalls) {
    LogCapture log;
    EXPECT_EQ(SndSystemInitialize(), 255);
    EXPECT_EQ(log.Lines(),
              std::vector<std::string>{"[warn]ignore call SoundSystem::Initialize. SoundSystem already initialized\n"});
    std::vector<uint8_t>& data = Keep(Looping());
    const uint32_t h = Create(data);
    EXPECT_EQ(SndPlaySound(h, 0, 0), 0);
    Turn();
    ASSERT_EQ(SndGetSoundStatus(h), 3);
    log.Clear();
    EXPECT_EQ(SndSystemRelease(), 0);
    // A playing sound: stopped in one pass, finished in the update, removed in the next.
    const std::vector<std::string> expected = {
        "SoundSystem::Release...\n", "action clear...\n", "success\n", "exist sounds stop... \n",
        "stop all\n", "update\n", "stop all\n", "update\n", "success\n",
        "CategoryManager::Release...\n", "success\n", "ActionManager::Release...\n", "success\n",
        "DelegateManager::Release...\n", "success\n", "SoundManager::Release...\n", "success\n",
        "Audio::Release...\n", "success\n", "SoundSystem::Release success\n"};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(SndGetSoundStatus(h), 0);
    log.Clear();
    EXPECT_EQ(SndSystemRelease(), 255);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"[warn]ignore call SoundSystem::Release. SoundSystem not initialized\n"});
    ASSERT_EQ(SndSystemInitialize(), 0);
    EXPECT_EQ(log.Lines().back(), "vemurosk lib ver 14.7.7.A\n");
}

TEST_F(SndLibrary, SuspendTwiceResumeOnceAndPlayWaitsWhileSuspended) {
    // Suspending needs an engine to stop: one without a device (the dummy output then
    // clocks the mixer from the injected clock).
    ASSERT_EQ(SndSystemRelease(), 0);
    audio::SetEngineCreationFails(false);
    ASSERT_EQ(SndSystemInitialize(), 0);
    LogCapture log;
    std::vector<uint8_t>& a = Keep(Looping());
    std::vector<uint8_t>& b = Keep(Looping());
    const uint32_t playing = Create(a);
    SndPlaySound(playing, 0, 0);
    Turn();
    EXPECT_EQ(SndSystemSuspend(), 0);
    EXPECT_EQ(SndSystemSuspend(), 0);
    EXPECT_TRUE(log.Has("system suspended\n"));
    EXPECT_TRUE(log.Has("[SoundSystem::Suspend] already suspended\n"));
    Turn();
    const uint32_t waiting = Create(b);  // made while suspended
    SndPlaySound(waiting, 0, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(playing), 4);
    EXPECT_EQ(SndGetSoundStatus(waiting), 3);  // play waiting counts as playing
    EXPECT_FLOAT_EQ(CoreSystem::GetMasterVolume(), 0.0f);
    EXPECT_EQ(SndSystemResume(), 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(playing), 3);
    EXPECT_EQ(SndGetSoundStatus(waiting), 3);
    EXPECT_NE(KORV::SoundManager::FindSound(waiting)->GetVoice(), nullptr);  // started after the resume
    EXPECT_EQ(SndSystemResume(), 0);
    EXPECT_TRUE(log.Has("[SoundSystem::Suspend] ignore call becouse not suspended\n"));
    EXPECT_FLOAT_EQ(CoreSystem::GetMasterVolume(), 1.0f);
}

TEST_F(SndLibrary, TheQueueHolds256ActionsBeforeTheFirstTurn) {
    for (int i = 0; i < 256; ++i) ASSERT_EQ(SndStopSound(0x10000, 0), 0) << i;
    EXPECT_EQ(SndStopSound(0x10000, 0), 255);
    Turn();  // all executed (for no sound)
    EXPECT_EQ(SndStopSound(0x10000, 0), 0);
}

TEST_F(SndLibrary, UnknownActionsWarnAndTheNextStillRuns) {
    LogCapture log;
    std::vector<uint8_t>& data = Keep(Looping());
    const uint32_t h = Create(data);
    {
        std::lock_guard<std::mutex> lock(KORV::SndActionLock());
        const uint32_t none[9] = {};
        KORV::ActionManager::Post(0, none);
        KORV::ActionManager::Post(17, none);
    }
    SndPlaySound(h, 0, 0);
    Turn();
    EXPECT_TRUE(log.Has("[warn]ActionManager::Update execute unkown action 0 !!\n"));
    EXPECT_TRUE(log.Has("[warn]ActionManager::Update execute unkown action 17 !!\n"));
    EXPECT_EQ(SndGetSoundStatus(h), 3);
}

TEST_F(SndLibrary, StatusesThroughPlayPauseFadeAndStop) {
    std::vector<uint8_t>& data = Keep(Looping());
    const uint32_t h = Create(data);
    EXPECT_EQ(SndGetSoundStatus(h), 2);
    SndPlaySound(h, 0, 0);
    EXPECT_EQ(SndGetSoundStatus(h), 2);  // posted: nothing happens before the turn
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 3);
    EXPECT_FLOAT_EQ(Sound(h).GetVolume(), 1.0f);
    SndPauseSound(h, 200);
    for (int t = 0; t < 12; ++t) {
        Turn();
        ASSERT_EQ(SndGetSoundStatus(h), 3) << t;  // fading towards the pause
    }
    Turn(20);  // 212 ms
    EXPECT_EQ(SndGetSoundStatus(h), 4);
    EXPECT_FLOAT_EQ(Sound(h).GetVolume(), 0.0f);
    SndResumeSound(h, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 3);
    EXPECT_FLOAT_EQ(Sound(h).GetVolume(), 1.0f);
    SndStopSound(h, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 5);  // finished; removed by the next turn
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 0);
    EXPECT_FLOAT_EQ(Sound(h).GetVolume(), 0.0f);
    // A stale handle: its actions do nothing.
    EXPECT_EQ(SndPlaySound(h, 0, 0), 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 0);
    EXPECT_EQ(SoundManager::GetSoundCount(), 0u);
}

TEST_F(SndLibrary, AFadeInRisesLinearlyWithTurnTime) {
    std::vector<uint8_t>& data = Keep(Looping());
    const uint32_t h = Create(data);
    SndPlaySound(h, 500, 0);
    const int steps[] = {16, 84, 37, 113, 150, 100};  // 16, 100, 137, 250, 400, 500 ms
    int elapsed = 0;
    for (int ms : steps) {
        Turn(ms);
        elapsed += ms;
        EXPECT_NEAR(Sound(h).GetVolume(), elapsed / 500.0f, 1e-5) << elapsed;
    }
    Turn(100);
    EXPECT_FLOAT_EQ(Sound(h).GetVolume(), 1.0f);
}

TEST_F(SndLibrary, TwoPausesNeedTwoResumesAndTheSuspendCountsAsOne) {
    std::vector<uint8_t>& data = Keep(Looping());
    const uint32_t h = Create(data);
    SndPlaySound(h, 0, 0);
    SndPauseSound(h, 0);
    SndPauseSound(h, 0);
    SndResumeSound(h, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 4);
    SndResumeSound(h, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 3);
    // Paused by the game, then by the suspend: the resume leaves it paused.
    SndPauseSound(h, 0);
    Turn();
    SndSystemSuspend();
    Turn();
    SndSystemResume();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 4);
    EXPECT_EQ(SoundManager::FindSound(h)->GetPauseCount(), 1);
}

TEST_F(SndLibrary, TheListGrowsKeepingHandlesAndSerialsWrapToOne) {
    std::vector<uint32_t> handles;
    for (int i = 0; i < 33; ++i) handles.push_back(Create(Keep(OneShot(64))));
    EXPECT_EQ(SoundManager::GetCapacityForTest(), 64u);
    EXPECT_EQ(handles[32] & 0xFFFF, 32u);
    for (uint32_t h : handles) EXPECT_EQ(SndGetSoundStatus(h), 2);
    // Stop one; the next sound reuses its slot with a new serial, and the old handle dies.
    SndStopSound(handles[5], 0);
    Turn();
    Turn();
    std::vector<uint8_t>& more = Keep(OneShot(64));
    SoundManager::SetSerialForTest(65535);
    const uint32_t reused = Create(more);
    EXPECT_EQ(reused & 0xFFFF, 5u);
    EXPECT_EQ(reused >> 16, 1u);  // 65535 wraps to 1, never 0
    EXPECT_EQ(SndGetSoundStatus(handles[5]), 0);
    EXPECT_EQ(SndGetSoundStatus(reused), 2);
}

// The interleaving of the update thread's walk with sounds made on the main thread,
// reproduced on one thread: a sound's own update (which the walk runs with the list lock
// released) makes sounds, so that the list grows twice in the middle of the walk.
TEST_F(SndLibrary, SoundsMadeDuringTheWalkGrowTheListAndAreWalkedInTheSameTurn) {
    struct Probe : KORV::OnMemorySound {
        // Listed the way SoundManager::CreateSound lists a sound, under the list lock.
        static Probe* Make(std::vector<uint8_t>& data, int spawn) {
            auto* probe = new Probe;
            probe->spawn_ = spawn;
            std::lock_guard<std::mutex> lock(KORV::SndSoundListLock());
            const int32_t index = KORV::SndSoundList().Add(probe);
            probe->Initialize((0x7000u << 16) | static_cast<uint32_t>(index), data.data());
            return probe;
        }
        void Update(int32_t elapsed) override {
            ++updates_;
            if (updates_ == 1) {
                for (int i = 0; i < spawn_; ++i) (*made_).push_back(Make(*data_, 0));
                Finish();  // finished in its first update: the next walk destroys it
            }
            KORV::OnMemorySound::Update(elapsed);
        }
        int spawn_ = 0;
        int updates_ = 0;
        std::vector<uint8_t>* data_ = nullptr;
        std::vector<Probe*>* made_ = nullptr;
    };
    std::vector<uint8_t>& data = Keep(OneShot(64));
    std::vector<uint32_t> older;
    for (int i = 0; i < 20; ++i) older.push_back(Create(Keep(OneShot(64))));
    std::vector<Probe*> made;
    Probe* first = Probe::Make(data, 100);  // the 21st of 32 nodes makes 100 more
    first->data_ = &data;
    first->made_ = &made;
    const uint32_t firstHandle = first->GetHandle();
    Turn();
    EXPECT_EQ(SoundManager::GetCapacityForTest(), 128u);
    ASSERT_EQ(made.size(), 100u);
    EXPECT_EQ(first->updates_, 1);
    // Each sound made during the walk was reached by the same walk, once, after the growth.
    for (Probe* p : made) EXPECT_EQ(p->updates_, 1);
    EXPECT_EQ(SoundManager::GetSoundCount(), 121u);
    for (uint32_t h : older) EXPECT_EQ(SndGetSoundStatus(h), 2);  // their handles survived
    EXPECT_EQ(SndGetSoundStatus(firstHandle), 5);
    Turn();  // the finished probes go
    EXPECT_EQ(SoundManager::GetSoundCount(), 20u);
    EXPECT_EQ(SndGetSoundStatus(firstHandle), 0);
    for (uint32_t h : older) SndStopSound(h, 0);
    Turn();
    Turn();
    EXPECT_EQ(SoundManager::GetSoundCount(), 0u);
}

TEST_F(SndLibrary, AOneShotFinishesAfterItsDataIsMixed) {
    std::vector<uint8_t>& data = Keep(OneShot(1500));
    const uint32_t h = Create(data);
    SndPlaySound(h, 0, 16);  // from 16 ms: 1000 frames left
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 3);
    CoreSystem::RenderBlock();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 3);
    CoreSystem::RenderBlock();
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h), 5);
}

// Materials of a bank record: sequential in order, random by weight without repeating
// the last one, and empty records.
TEST_F(SndLibrary, SequentialRandomAndEmptyRecords) {
    LogCapture log;
    auto material = [](int16_t level) {
        return sndtest::MakePcmMaterial(1, 32000, 64, 0, 0, [=](uint32_t, uint32_t) { return level; });
    };
    BankSound sequential{3, 1, 0, 0, 1.0f, {}, {{0, material(1)}, {0, material(2)}, {0, material(3)}}};
    BankSound random{2, 2, 0, 0, 1.0f, {}, {{30, material(1)}, {100, material(2)}, {60, material(3)}}};
    BankSound empty{0, 3, 0, 0, 1.0f, {}, {}};
    BankSound sequentialEmpty{3, 4, 0, 0, 1.0f, {}, {}};
    std::vector<uint8_t>& bank = Keep(sndtest::MakeBank({sequential, random, empty, sequentialEmpty}));
    ASSERT_TRUE(SndCheckAkbData(bank.data(), bank.size()));
    const uint8_t* seqRecord = SndGetAkbSound(bank.data(), 0);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        const uint32_t h = Create(bank, 0);
        SndPlaySound(h, 0, 0);
        Turn();
        order.push_back(SndGetAkbLastMaterial(seqRecord));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0}));

    const uint8_t* randomRecord = SndGetAkbSound(bank.data(), 1);
    std::srand(7);
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        const uint32_t h = Create(bank, 1);
        SndPlaySound(h, 0, 0);
        Turn();
        const int chosen = SndGetAkbLastMaterial(randomRecord);
        ASSERT_LT(chosen, 3);
        ASSERT_NE(chosen, last) << i;
        last = chosen;
    }
    for (uint32_t index : {2u, 3u}) {
        log.Clear();
        const uint32_t h = Create(bank, index);
        SndPlaySound(h, 0, 0);
        Turn();
        EXPECT_EQ(SndGetSoundStatus(h), 5) << index;
        EXPECT_TRUE(log.Has("empty!!!\n")) << index;
    }
}

// ---- instance rules ---------------------------------------------------------------------

// A rule block: match flags, a default action and rules {conditions..., action}.
struct Action {
    uint8_t newAction = 0, others = 0;
    uint32_t newParam = 0, othersParam = 0;
};
struct Rule {
    uint8_t c0 = 0, c1 = 0, combine = 0, count = 0;
    uint32_t v0 = 0, v1 = 0;
    Action action;
};
std::vector<uint8_t> RuleBlock(uint8_t flags, Action fallback, std::vector<Rule> rules = {}) {
    std::vector<uint8_t> b(28 + 24 * rules.size());
    b[6] = flags;
    b[7] = static_cast<uint8_t>(rules.size());
    auto put_action = [&](size_t at, const Action& a) {
        b[at] = a.newAction;
        b[at + 1] = a.others;
        sndtest::Put32(b, at + 4, a.newParam);
        sndtest::Put32(b, at + 8, a.othersParam);
    };
    put_action(16, fallback);
    for (size_t k = 0; k < rules.size(); ++k) {
        const size_t at = 28 + 24 * k;
        b[at] = rules[k].c0;
        b[at + 1] = rules[k].c1;
        b[at + 2] = rules[k].combine;
        b[at + 3] = rules[k].count;
        sndtest::Put32(b, at + 4, rules[k].v0);
        sndtest::Put32(b, at + 8, rules[k].v1);
        put_action(at + 12, rules[k].action);
    }
    return b;
}

uint32_t FloatBits(float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

TEST_F(SndLibrary, InstanceRulesActOnMatchingSoundsAndTheNewOne) {
    auto material = [] { return sndtest::MakePcmMaterial(1, 32000, 8000, 0, 8000, Flat); };
    struct Case {
        const char* what;
        std::vector<uint8_t> rules;
        std::vector<int> expectStatus;  // of the three older sounds after the new one started
        int expectNew;                  // status of the new sound
        float newVolume;                // its volume after the start turn (-1: not checked)
        std::vector<float> volumes;     // of the older sounds (-1: not checked)
    };
    // The three older sounds: priorities 3, 1, 2; played for 200, 100 and 0 ms.
    const Case cases[] = {
        {"no rules: default others 1 stops all", RuleBlock(0, {0, 1}), {5, 5, 5}, 3, 1.0f, {}},
        {"default others 3 fades them out", RuleBlock(0, {0, 3, 0, 100}), {3, 3, 3}, 3, 1.0f, {0.84f, 0.84f, 0.84f}},
        {"others 5 stops the lowest priority", RuleBlock(0, {0, 5}), {3, 5, 3}, 3, 1.0f, {}},
        {"others 7 ducks to 50% over 500 ms", RuleBlock(0, {0, 7, 0, (500u << 8) | 50}), {3, 3, 3}, 3, 1.0f,
         {1.0f - 0.5f * 16 / 500, 1.0f - 0.5f * 16 / 500, 1.0f - 0.5f * 16 / 500}},
        {"others 8 stops the first", RuleBlock(0, {0, 8}), {5, 3, 3}, 3, 1.0f, {}},
        {"others 13 stops the quietest", RuleBlock(0, {0, 13}), {5, 3, 3}, 3, 1.0f, {}},  // all equal: the first
        {"new 7 refuses", RuleBlock(0, {7, 0}), {3, 3, 3}, 5, -1.0f, {}},
        {"new 1 fades in over 160 ms", RuleBlock(0, {1, 0, 160}), {3, 3, 3}, 3, 0.1f, {}},
        {"new 10 sets its volume", RuleBlock(0, {10, 0, FloatBits(0.25f)}), {3, 3, 3}, 3, 0.25f, {}},
        // Rule 0: play time >= 200 ms (sounds 0, 1); rule 1: priority < 3 (sounds 1, 2):
        // sound 1 passed both, level 3, the action of rule 1 for it alone.
        {"levels: the last rule with hits acts", RuleBlock(0, {0, 1}, {{0x01, 0, 0, 1, 200, 0, {0, 3, 0, 0}},
                                                                          {0x25, 0, 0, 1, 3, 0, {0, 1}}}),
         {3, 5, 3}, 3, 1.0f, {}},
        // Condition kind 4 counts what passed the stage before (two sounds): holds.
        {"count condition", RuleBlock(0, {0, 0}, {{0x01, 0, 0, 1, 200, 0, {}}, {0x44, 0, 0, 1, 2, 0, {0, 8}}}),
         {5, 3, 3}, 3, 1.0f, {}},
        {"level 6 suppresses every action",
         RuleBlock(0, {7, 1}, {{0, 0, 0, 1, 0, 0, {}}, {0, 0, 0, 1, 0, 0, {}}, {0, 0, 0, 1, 0, 0, {}},
                               {0, 0, 0, 1, 0, 0, {}}, {0, 0, 0, 1, 0, 0, {7, 1}}}),
         {3, 3, 3}, 3, 1.0f, {}},
        {"id range excludes them", RuleBlock(0x02, {0, 1}), {3, 3, 3}, 3, 1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BankSound> sounds;
        const uint8_t priorities[] = {3, 1, 2};
        for (uint8_t p : priorities) sounds.push_back(BankSound{1, 500, p, 0, 1.0f, {}, {{0, material()}}});
        sounds.push_back(BankSound{1, 600, 4, 0, 1.0f, c.rules, {{0, material()}}});
        // The id range of the block is 0 to 0: only "id range excludes them" uses it.
        std::vector<uint8_t>& bank = Keep(sndtest::MakeBank(sounds));
        ASSERT_TRUE(SndCheckAkbData(bank.data(), bank.size()));
        uint32_t older[3];
        for (int i = 0; i < 3; ++i) {
            older[i] = Create(bank, i);
            SndPlaySound(older[i], 0, 0);
            Turn(100);
        }
        // Play times when the new sound starts: 300, 200 and 100 ms.
        const uint32_t fresh = Create(bank, 3);
        SndPlaySound(fresh, 0, 0);
        Turn();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(SndGetSoundStatus(older[i]), c.expectStatus[i]) << i;
            if (!c.volumes.empty()) {
                EXPECT_NEAR(Sound(older[i]).GetVolume(), c.volumes[i], 1e-4) << i;
            }
        }
        EXPECT_EQ(SndGetSoundStatus(fresh), c.expectNew);
        if (c.newVolume >= 0) {
            EXPECT_NEAR(Sound(fresh).GetVolume(), c.newVolume, 1e-4);
        }
        SndStopSound(fresh, 0);
        for (uint32_t h : older) SndStopSound(h, 0);
        Turn();
        Turn();
        ASSERT_EQ(SoundManager::GetSoundCount(), 0u);
    }
}

// ---- categories -------------------------------------------------------------------------

TEST_F(SndLibrary, ACategoryOfTwoAdmitsAHigherPriorityAndRefusesALowerOne) {
    LogCapture log;
    KORV::CategoryConfig config{{2, 0, 0, 0, 0, 0, 0, 0}, 1};
    ASSERT_EQ(KORV::CategoryManager::Initialize(config), 0);
    auto material = [] { return sndtest::MakePcmMaterial(1, 32000, 8000, 0, 8000, Flat); };
    std::vector<BankSound> sounds;
    for (uint8_t p : {5, 3, 4, 2}) sounds.push_back(BankSound{1, 700, p, 1, 1.0f, {}, {{0, material()}}});
    std::vector<uint8_t>& bank = Keep(sndtest::MakeBank(sounds));
    uint32_t h[4];
    for (int i = 0; i < 2; ++i) {
        h[i] = Create(bank, i);
        SndPlaySound(h[i], 0, 0);
        Turn();
    }
    h[2] = Create(bank, 2);  // priority 4: the member of priority 3 gives way
    SndPlaySound(h[2], 0, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h[0]), 3);
    EXPECT_EQ(SndGetSoundStatus(h[1]), 5);
    EXPECT_EQ(SndGetSoundStatus(h[2]), 3);
    EXPECT_TRUE(log.Has("[warn]CategoryImpl::AddSound category over maxsounds!! System stopped a low priority sound.[0]\n"));
    Turn();  // the stopped member is destroyed,
    Turn();  // and the category's update drops its handle: two live members remain
    h[3] = Create(bank, 3);  // priority 2: refused, the members play on
    SndPlaySound(h[3], 0, 0);
    Turn();
    EXPECT_EQ(SndGetSoundStatus(h[3]), 5);
    EXPECT_EQ(SndGetSoundStatus(h[0]), 3);
    EXPECT_EQ(SndGetSoundStatus(h[2]), 3);
    KORV::CategoryManager::Release();
}

// ---- listener ---------------------------------------------------------------------------

TEST(SndListener, AttenuationAndPanFromTheListener) {
    struct Probe : KORV::OnMemorySound {};
    std::vector<uint8_t> data = sndtest::MakePcmAkb(1, 32000, 16, 0, 0, Flat);
    Probe s;
    s.Initialize(0x10000, data.data());
    s.is3D_ = 1;
    // Listener at the origin looking along -z (front negated is +z), up +y: right is +x.
    KORV::SndApplyListenerVectors(0, 0, 0, 0, 0, -1, 0, 1, 0);
    struct Case {
        float x, y, z, min, max;
        float attenuation, pan;
    } cases[] = {
        {0, 0, 2, 2, 10, 1.0f, 0.0f},     // at the minimum distance, straight ahead
        {0, 0, 6, 2, 10, 0.5f, 0.0f},
        {10, 0, 0, 2, 10, 0.0f, 1.0f},    // at the maximum, to the right
        {-20, 0, 0, 2, 10, 0.0f, -1.0f},  // beyond it, to the left
        {0, 0, -6, 2, 10, 0.5f, 0.0f},    // behind pans like in front
        {5, 0, 0, 4, 4, 0.0f, 1.0f},      // equal distances: beyond the minimum is silent
        {3, 0, 0, 4, 4, 1.0f, 1.0f},
        {3, 0, 0, 4, 0, 0.0f, 1.0f},      // no maximum: silent, the pan stays
    };
    for (const Case& c : cases) {
        s.SetPosition(c.x, c.y, c.z);
        s.minDistance_ = c.min;
        s.maxDistance_ = c.max;
        s.Update3D();
        EXPECT_FLOAT_EQ(s.attenuation_, c.attenuation) << c.x << " " << c.z;
        EXPECT_NEAR(s.pan3D_, c.pan, 1e-6) << c.x << " " << c.z;
    }
    s.twoDimensional_ = 1;
    s.Update3D();
    EXPECT_EQ(s.attenuation_, 1.0f);
    EXPECT_EQ(s.pan3D_, 0.0f);
    // The same listener from angles: none turns the axes to the identity.
    KORV::SndApplyListenerAngles(1, 2, 3, 0, 0, 0);
    EXPECT_FLOAT_EQ(KORV::SndListenerMatrix[0][0], 1.0f);
    EXPECT_FLOAT_EQ(KORV::SndListenerMatrix[2][2], 1.0f);
    EXPECT_FLOAT_EQ(KORV::SndListenerMatrix[1][3], -2.0f);
}

// ---- real threads -------------------------------------------------------------------------

template <class Fn>
bool WaitFor(Fn done, int ms = 5000) {
    for (int i = 0; i < ms; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

class SndThreads : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SndSystemInitialize(), 0);
        ASSERT_EQ(SndStartUpdateThread(), 0);
    }
    void TearDown() override {
        if (KORV::SoundSystem::IsInitialized()) {
            EXPECT_EQ(SndSystemRelease(), 0);
        }
    }
};

TEST_F(SndThreads, AOneShotReachesFinishedAfterItsLength) {
    LogCapture log;
    EXPECT_EQ(SndStartUpdateThread(), 255);
    EXPECT_TRUE(log.Has("[warn]Update thread already invoked\n"));
    std::vector<uint8_t> data = sndtest::MakePcmAkb(2, 32000, 3200, 0, 0, Flat);  // 100 ms
    uint32_t h = 0;
    ASSERT_EQ(SndCreateSoundFromMemory(&h, data.data(), 0), 0);
    const auto start = std::chrono::steady_clock::now();
    SndPlaySound(h, 0, 0);
    // On a loaded machine one poll can sleep through the whole sound, so the states in
    // between are not waited for one by one: the sound must start (2 ready, 3 playing),
    // come to its end (5 finished, then 0 gone) and never go back.
    const uint8_t first = SndGetSoundStatus(h);
    EXPECT_TRUE(first == 2 || first == 3) << int{first};
    ASSERT_TRUE(WaitFor([&] {
        const uint8_t s = SndGetSoundStatus(h);
        return s == 5 || s == 0;
    }));
    // The mixer renders ahead of the device by the output's queued blocks (16 ms each), so
    // the end can come that much before 100 ms of wall time: it must not come at once.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    ASSERT_TRUE(WaitFor([&] { return SndGetSoundStatus(h) == 0; }));
}

TEST_F(SndThreads, SoundsMadeWhileTheUpdateThreadWalksAndGrowsTheList) {
    std::vector<std::vector<uint8_t>> data(300, sndtest::MakePcmAkb(1, 32000, 200, 0, 0, Flat));
    std::vector<uint32_t> handles;
    for (auto& d : data) {
        uint32_t h = 0;
        ASSERT_EQ(SndCreateSoundFromMemory(&h, d.data(), 0), 0);
        // The action queue holds 256 requests and a full queue refuses the play (255):
        // a sound whose play is lost stays ready, listed, for ever. 300 plays can fill it
        // when the update thread is kept off the processor meanwhile, so a refused play is
        // posted again once the update thread has taken some actions.
        ASSERT_TRUE(WaitFor([&] { return SndPlaySound(h, 0, 0) == 0; }));
        handles.push_back(h);
        if (handles.size() % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_GE(SoundManager::GetCapacityForTest(), 64u);
    ASSERT_TRUE(WaitFor([] { return SoundManager::GetSoundCount() == 0; }, 10000));
}

TEST_F(SndThreads, ReleaseWithTheWorkerWaitingReturnsPromptly) {
    ASSERT_TRUE(KORV::DelegateManager::IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker is waiting now
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SndSystemRelease(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(KORV::DelegateManager::IsRunning());
}

TEST(SndWorker, AJobPushedRunsAndAStopIsNeverMissed) {
    struct Job : KORV::DelegateJob {
        std::atomic<int> runs{0};
        void Run() override { runs++; }
    };
    for (int round = 0; round < 50; ++round) {
        ASSERT_EQ(KORV::DelegateManager::Initialize(), 0);
        Job job;
        ASSERT_EQ(KORV::DelegateManager::Push(&job), 0);
        ASSERT_TRUE(WaitFor([&] { return job.runs.load() == 1; }));
        KORV::DelegateManager::Release();  // at once, whatever the worker is doing
        EXPECT_FALSE(KORV::DelegateManager::IsRunning());
    }
}

}  // namespace

}  // namespace sound_system_test
