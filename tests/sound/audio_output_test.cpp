// The audio output: SDL's disk driver receives exactly the mixer's blocks; without a
// device the dummy output clocks the mixer at the output rate of an injected clock; the
// supervision brings devices up and back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <SDL.h>

#include "platform/audio_device.h"
#include "sound/akb_reader.h"
#include "sound/audio_output.h"
#include "sound/sound_clock.h"
#include "sound/voice.h"
#include "sound_test_util.h"

namespace audio_output_test {

namespace {

using sndtest::LogCapture;
using sndtest::ReadFixture;

std::atomic<uint64_t> g_now{0};
uint64_t FakeNow() { return g_now.load(); }

std::atomic<int> g_renders{0};
void CountRender() { g_renders++; }

// Waits (without measuring anything) until `done` holds; false after about 10 s.
template <class Fn>
bool WaitFor(Fn done) {
    for (int i = 0; i < 2000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Collects every block the mixer renders.
struct Recorder {
    std::mutex mutex;
    std::vector<std::vector<int16_t>> blocks;
    static void Observe(const int16_t* block, uint32_t bytes, void* self) {
        auto* r = static_cast<Recorder*>(self);
        std::lock_guard<std::mutex> lock(r->mutex);
        r->blocks.emplace_back(block, block + bytes / 2);
    }
    size_t Count() {
        std::lock_guard<std::mutex> lock(mutex);
        return blocks.size();
    }
};

class SndOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("qx7Sound_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        g_now = 100000;
        SndSetTimeSource(FakeNow);
    }
    void TearDown() override {
        CoreSystem::SetBlockObserver(nullptr, nullptr);
        CoreSystem::Release();
        SndSetTimeSource(nullptr);
        audio::SetEngineCreationFails(false);
        std::filesystem::remove_all(dir_);
    }
    static void UseNoDevice() { setenv("SDL_AUDIODRIVER", "qx7-no-such-driver", 1); }
    std::string UseDiskDriver() {
        std::string file = (dir_ / "out.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);  // no pacing: the device takes blocks at once
        return file;
    }
    // Rendered blocks, observed on the audio thread; outlives the output (TearDown).
    Recorder recorder;
    std::filesystem::path dir_;
};

TEST_F(SndOutput, DummyPassRendersWholeBlocksAtTheOutputRate) {
    CoreAudioOutXA2 out(CountRender);
    g_renders = 0;
    CoreAudioOutXA2::DummyClock clock = CoreAudioOutXA2::StartDummyClock();
    EXPECT_EQ(clock.frames_per_ms, 32u);
    out.RunDummyPass(&clock);
    EXPECT_EQ(g_renders.load(), 0);
    // One second: 32000 frames owed, 62 whole blocks (31744 frames), 256 left over.
    g_now += 1000;
    out.RunDummyPass(&clock);
    EXPECT_EQ(g_renders.load(), 62);
    EXPECT_EQ(clock.backlog, 256u);
    // A backlog of exactly 512 waits; one frame more renders it.
    g_now += 8;
    out.RunDummyPass(&clock);
    EXPECT_EQ(g_renders.load(), 62);
    EXPECT_EQ(clock.backlog, 512u);
    g_now += 1;
    out.RunDummyPass(&clock);
    EXPECT_EQ(g_renders.load(), 63);
    // Ten seconds in passes of 16 ms: rendered frames never run ahead of the clock and
    // never fall more than one block behind it.
    const uint64_t start = g_now;
    const int before = g_renders;
    for (int i = 0; i < 625; ++i) {
        g_now += 16;
        out.RunDummyPass(&clock);
        uint64_t owed = (g_now - start) * 32 + 32;  // the 32 frames left before
        uint64_t rendered = uint64_t(g_renders - before) * 512;
        ASSERT_LE(rendered, owed);
        ASSERT_GT(rendered + 512 + 1, owed);
    }
    EXPECT_EQ(g_renders - before, 625);  // 320000 frames: exactly 625 blocks
}

TEST_F(SndOutput, WithoutADeviceTheDummyOutputClocksTheMixer) {
    UseNoDevice();
    LogCapture log;
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(log.Has("[warn][Error][SoundSystem::Initialize] AudioXA2::Initialize No AudioDevice!\n"));
    EXPECT_TRUE(out->HasEngine());
    EXPECT_FALSE(out->IsOutputReady());
    EXPECT_EQ(out->GetDeviceState(), CoreAudioOutXA2::kNoDevice);

    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    out->Supervise();
    EXPECT_TRUE(log.Has("[warn]Start DummyOutput\n"));
    EXPECT_TRUE(out->IsOutputReady());
    EXPECT_TRUE(out->IsDummyRunning());
    EXPECT_EQ(out->StartDummyOutput(), 255);
    EXPECT_TRUE(log.Has("[warn]DummyOut thread already invoked\n"));

    // A one-shot sound of 4096 frames plays silently and ends when the clock says so.
    auto akb = sndtest::MakePcmAkb(2, 32000, 4096, 0, 0, sndtest::Ramp);
    KORV::Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.Count(), 0u);  // the injected clock stands still
    g_now += 100;  // 3200 frames: 6 blocks
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= 6; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.Count(), 6u);
    EXPECT_FALSE(voice.IsEnded());
    g_now += 30;  // 4160 frames in all: 8 blocks, and the last frame has entered the mixer
    // The voice ends inside the 8th block's mix, before that block reaches the observer.
    ASSERT_TRUE(WaitFor([&] { return voice.IsEnded() && recorder.Count() >= 8; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(recorder.Count(), 8u);

    CoreSystem::Release();
    EXPECT_TRUE(log.Has("[warn]Stop DummyOutput\n"));
}

TEST_F(SndOutput, DiskDriverWritesExactlyTheMixersBlocks) {
    std::string file = UseDiskDriver();
    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    ASSERT_TRUE(out->HasSourceVoice());
    EXPECT_EQ(out->GetDeviceState(), CoreAudioOutXA2::kRunning);
    KORV::Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.Start();
    const size_t started = recorder.Count();
    ASSERT_TRUE(WaitFor([&] { return recorder.Count() >= started + 12; }));
    voice.Stop();
    CoreSystem::Release();  // closes the device: the file is complete

    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<int16_t> written(std::filesystem::file_size(file) / 2);
    written.resize(std::fread(written.data(), 2, written.size(), f));
    std::fclose(f);
    // Two silent start buffers of 1024 bytes, then the rendered blocks in order. A
    // device that is open but not yet started writes silence of its own first (SDL
    // plays silence while paused), so the rendered blocks may come a few blocks later.
    ASSERT_GE(written.size(), 1024u + 8 * 1024);
    ASSERT_EQ(written.size() % 1024, 0u);
    EXPECT_TRUE(std::all_of(written.begin(), written.begin() + 1024, [](int16_t s) { return s == 0; }));
    std::lock_guard<std::mutex> lock(recorder.mutex);
    auto matches_from = [&](size_t lead) {
        const size_t played = written.size() / 1024 - lead;
        if (played > recorder.blocks.size()) return false;
        for (size_t i = 0; i < played; ++i) {
            if (!std::equal(recorder.blocks[i].begin(), recorder.blocks[i].end(), written.begin() + 1024 * (i + lead))) {
                return false;
            }
        }
        return true;
    };
    bool matched = false;
    for (size_t lead = 1; lead <= 4 && !matched; ++lead) {
        const bool silent = std::all_of(written.begin() + 1024 * (lead - 1), written.begin() + 1024 * lead,
                                        [](int16_t s) { return s == 0; });
        if (!silent) break;
        matched = matches_from(lead);
    }
    EXPECT_TRUE(matched) << "the written blocks are not the rendered ones";
    // The sound is in there: the device ran before the voice started, so it begins at
    // the start of some later block, as sox decoded it.
    std::vector<int16_t> expected = sndtest::ReadRaw("stereo_adpcm.raw");
    auto first = std::find_if(written.begin() + 1024, written.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(first, written.end());
    const size_t start = (first - written.begin()) / 1024 * 1024;
    ASSERT_LE(start + 2000, written.size());
    for (size_t i = 0; i < 2000; ++i) ASSERT_NEAR(written[start + i], expected[i], 1) << i;
}

TEST_F(SndOutput, SuspendAndResume) {
    std::string file = UseDiskDriver();
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    EXPECT_EQ(CoreSystem::OutputSuspend(), 0);
    EXPECT_TRUE(out->IsSuspended());
    EXPECT_FLOAT_EQ(CoreSystem::GetMasterVolume(), 0.0f);
    int16_t block[1024] = {};
    EXPECT_EQ(out->SubmitBuffer(block, sizeof block), 0);  // ignored while suspended
    EXPECT_EQ(CoreSystem::OutputResume(), 0);
    EXPECT_FALSE(out->IsSuspended());
    EXPECT_FLOAT_EQ(CoreSystem::GetMasterVolume(), 1.0f);
    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 2; }));  // clocked again

    // Without an engine both answer 255; without an output object both answer 0.
    CoreSystem::Release();
    audio::SetEngineCreationFails(true);
    UseNoDevice();
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    EXPECT_FALSE(CoreSystem::GetOutput()->HasEngine());
    EXPECT_EQ(CoreSystem::OutputSuspend(), 255);
    EXPECT_EQ(CoreSystem::OutputResume(), 255);
}

TEST_F(SndOutput, CriticalErrorRebuildsTheOutput) {
    UseDiskDriver();
    LogCapture log;
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    ASSERT_TRUE(out->HasSourceVoice());
    out->Supervise();  // running on a device: nothing to do
    EXPECT_FALSE(log.Has("[warn]Restart XA2Output\n"));
    out->OnCriticalError(-1);
    EXPECT_TRUE(log.Has("[warn][xa2]ERROR!\n"));
    EXPECT_FALSE(out->IsOutputReady());
    out->Supervise();
    EXPECT_TRUE(log.Has("[warn]Restart XA2Output\n"));
    EXPECT_TRUE(out->IsOutputReady());
    EXPECT_TRUE(out->HasSourceVoice());
    EXPECT_EQ(out->GetDeviceState(), CoreAudioOutXA2::kRunning);
    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 2; }));
}

TEST_F(SndOutput, ADeviceThatAppearsLaterIsTakenIntoUse) {
    UseNoDevice();
    LogCapture log;
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    out->Supervise();
    ASSERT_TRUE(out->IsDummyRunning());
    out->Supervise();  // still no device
    EXPECT_TRUE(out->IsDummyRunning());

    UseDiskDriver();  // now a driver that has a device
    log.Clear();
    out->Supervise();
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[warn]Stop DummyOutput\n");
    EXPECT_EQ(lines[1], "[warn]Restart XA2Output\n");
    EXPECT_FALSE(out->IsDummyRunning());
    EXPECT_EQ(out->GetDeviceState(), CoreAudioOutXA2::kRunning);
    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 2; }));
}

TEST_F(SndOutput, WithoutAnEngineNothingRenders) {
    audio::SetEngineCreationFails(true);
    UseNoDevice();
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    EXPECT_FALSE(out->HasEngine());
    out->Supervise();  // never called by the update thread without an engine; does nothing
    EXPECT_FALSE(out->IsDummyRunning());
    EXPECT_FALSE(out->IsOutputReady());
}

// A second start replaces the output: the first one is stopped and released, not left
// rendering on its own thread (the audio subsystem would then stay up after Release).
TEST_F(SndOutput, InitializingTwiceReleasesTheFirstOutput) {
    UseDiskDriver();
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    ASSERT_TRUE(CoreSystem::GetOutput()->HasSourceVoice());
    ASSERT_EQ(CoreSystem::Initialize(2), 0);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    ASSERT_TRUE(out->HasSourceVoice());
    CoreSystem::SetBlockObserver(&Recorder::Observe, &recorder);
    EXPECT_TRUE(WaitFor([&] { return recorder.Count() >= 2; }));
    CoreSystem::Release();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(CoreSystem::GetOutput(), nullptr);
}

}  // namespace

}  // namespace audio_output_test
