// The mixer: rendered blocks against values computed here from the gain, pan, pitch
// and clipping rules; source states, the block queue and its callback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <zlib.h>

#include "sound/mixer.h"
#include "sound/voice.h"
#include "sound_test_util.h"

namespace mixer_test {

namespace {

using KORV::CoreSource;

// Keeps a source fed from a list of blocks and counts the used ones.
struct Feeder : KORV::ICoreSourceCallback {
    CoreSource* source = nullptr;
    std::vector<std::vector<int16_t>> blocks;
    size_t next = 0;
    int used = 0;

    void OnBlockUsed() override {
        ++used;
        SubmitNext();
    }
    bool SubmitNext() {
        if (next >= blocks.size()) return false;
        const auto& b = blocks[next++];
        return source->SubmitBuffer(b.data(), static_cast<uint32_t>(b.size() * 2)) == 0;
    }
};

// Frames `first`..`first + count - 1` of a signal whose sample is f(frame, channel).
template <class Fn>
std::vector<int16_t> Frames(uint32_t channels, uint32_t first, uint32_t count, Fn f) {
    std::vector<int16_t> out;
    for (uint32_t n = first; n < first + count; ++n) {
        for (uint32_t c = 0; c < channels; ++c) out.push_back(f(n, c));
    }
    return out;
}

class SndMixer : public sndtest::QuietMixer {
protected:
    // A playing source over `blocks`, two of them queued.
    CoreSource* Play(Feeder& feeder, uint32_t rate, uint32_t channels) {
        CoreSource* source = nullptr;
        EXPECT_EQ(CoreSystem::CreateSource(&source, rate, channels, &feeder), 0);
        feeder.source = source;
        feeder.SubmitNext();
        feeder.SubmitNext();
        EXPECT_EQ(source->Start(), 0);
        return source;
    }
};

// |rendered - ideal| <= 1 for every sample: the float path may land one step off.
void ExpectNear(const std::vector<int16_t>& rendered, const std::vector<double>& ideal) {
    ASSERT_LE(ideal.size(), rendered.size());
    for (size_t i = 0; i < ideal.size(); ++i) {
        ASSERT_NEAR(rendered[i], ideal[i], 1.0) << "sample " << i;
    }
}

TEST(SndInterpolatedParam, MovesLinearlyAndContinuesFromWhereItIs) {
    InterpolatedParam p{0.0f, 1.0f, 0, 0, 0};
    EXPECT_FLOAT_EQ(p.Value(), 1.0f);
    p.Set(0.0f, 100);
    EXPECT_TRUE(p.Running());
    p.Advance(25);
    EXPECT_FLOAT_EQ(p.Value(), 0.75f);
    p.Set(1.0f, 50);  // continues from 0.75
    p.Advance(25);
    EXPECT_FLOAT_EQ(p.Value(), 0.875f);
    p.Advance(1000);
    EXPECT_FALSE(p.Running());
    EXPECT_EQ(p.elapsed, 50);
    EXPECT_FLOAT_EQ(p.Value(), 1.0f);
    p.Advance(10);  // not running: nothing moves
    EXPECT_EQ(p.elapsed, 50);
    p.Set(0.25f, 0);
    EXPECT_FALSE(p.Running());
    EXPECT_FLOAT_EQ(p.Value(), 0.25f);
}

TEST_F(SndMixer, StereoSourceAtOutputRateReproducesItsSamples) {
    auto f = [](uint32_t n, uint32_t c) { return static_cast<int16_t>((c ? -1 : 1) * ((n * 97) % 30000)); };
    Feeder feeder;
    for (uint32_t b = 0; b < 6; ++b) feeder.blocks.push_back(Frames(2, b * 300, 300, f));
    CoreSource* source = Play(feeder, 32000, 2);
    std::vector<int16_t> all;
    for (int i = 0; i < 3; ++i) {
        std::vector<int16_t> block = Render();
        all.insert(all.end(), block.begin(), block.end());
    }
    std::vector<int16_t> expected = Frames(2, 0, 1536, f);
    for (size_t i = 0; i < expected.size(); ++i) {
        // At most one step towards 0 (x / 32767 x 32767, truncated).
        int diff = expected[i] - all[i];
        ASSERT_TRUE(diff == 0 || (expected[i] > 0 && diff == 1) || (expected[i] < 0 && diff == -1)) << i;
    }
    // A block counts as used once its last frame entered the window; with blocks of 300
    // frames, 1536 output frames used the first 5 and the callback kept two queued.
    EXPECT_EQ(feeder.used, 5);
    EXPECT_EQ(source->GetQueuedCount(), 1);  // the 6th; nothing left to submit
    source->Release();
}

TEST_F(SndMixer, MonoGainPanAndVolume) {
    auto f = [](uint32_t n, uint32_t) { return static_cast<int16_t>(n * 40); };
    struct Case {
        float pan, volume, master;
        double left, right;  // gain per output channel
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0.70710677, 0.70710677},
        {-1.0f, 1.0f, 1.0f, 1.0, 0.0},
        {1.0f, 1.0f, 1.0f, 0.0, 1.0},
        {-5.0f, 1.0f, 1.0f, 1.0, 0.0},  // clamped to -1
        {0.5f, 0.5f, 1.0f, 0.5 * std::cos(0.75 * M_PI / 2), 0.5 * std::sin(0.75 * M_PI / 2)},
        {0.0f, 1.0f, 0.25f, 0.25 * 0.70710677, 0.25 * 0.70710677},
    };
    for (const Case& c : cases) {
        CoreSystem::MasterVolume = InterpolatedParam{0.0f, c.master, 0, 0, 0};
        Feeder feeder;
        feeder.blocks = {Frames(1, 0, 512, f), Frames(1, 512, 512, f)};
        CoreSource* source = Play(feeder, 32000, 1);
        ASSERT_EQ(source->SetPan(c.pan), 0);
        ASSERT_EQ(source->SetVolume(c.volume), 0);
        std::vector<int16_t> block = Render();
        std::vector<double> ideal;
        for (uint32_t n = 0; n < 512; ++n) {
            ideal.push_back(f(n, 0) * c.left);
            ideal.push_back(f(n, 0) * c.right);
        }
        SCOPED_TRACE(c.pan);
        ExpectNear(block, ideal);
        source->Release();
        CoreSystem::RenderBlock();
    }
    CoreSystem::MasterVolume = InterpolatedParam{0.0f, 1.0f, 0, 0, 0};
}

TEST_F(SndMixer, StereoSourceIgnoresPan) {
    auto f = [](uint32_t n, uint32_t c) { return static_cast<int16_t>(c ? 1000 : -2000); };
    Feeder feeder;
    feeder.blocks = {Frames(2, 0, 600, f), Frames(2, 600, 600, f)};
    CoreSource* source = Play(feeder, 32000, 2);
    source->SetPan(-1.0f);
    std::vector<int16_t> block = Render();
    EXPECT_NEAR(block[0], -2000, 1);
    EXPECT_NEAR(block[1], 1000, 1);
    source->Release();
}

TEST_F(SndMixer, PitchAndRateResampleLinearly) {
    auto ramp = [](uint32_t n, uint32_t) { return static_cast<int16_t>(n * 10); };
    struct Case {
        uint32_t rate;
        float pitch;
        double step;
    } cases[] = {
        {32000, 0.5f, 0.5},   // interpolated halfway frames
        {32000, 2.0f, 2.0},   // every other frame, no filtering
        {16000, 1.0f, 0.5},   // half the output rate
        {48000, 1.0f, 1.5},
        {16000, 1.5f, 0.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SCOPED_TRACE(c.pitch);
        Feeder feeder;
        for (uint32_t b = 0; b < 4; ++b) feeder.blocks.push_back(Frames(1, b * 700, 700, ramp));
        CoreSource* source = Play(feeder, c.rate, 1);
        source->SetPan(-1.0f);  // left gain 1.0
        source->SetPitch(c.pitch);
        std::vector<int16_t> a = Render(), b = Render();
        a.insert(a.end(), b.begin(), b.end());
        std::vector<double> ideal;
        for (uint32_t k = 0; k < 1024; ++k) {
            ideal.push_back(10.0 * k * c.step);  // the ramp is linear: interpolation is exact
            ideal.push_back(0.0);
        }
        ExpectNear(a, ideal);
        source->Release();
        CoreSystem::RenderBlock();
    }
}

TEST_F(SndMixer, PitchZeroIsSilentAndConsumesNothing) {
    auto f = [](uint32_t, uint32_t) { return static_cast<int16_t>(5000); };
    Feeder feeder;
    feeder.blocks = {Frames(1, 0, 100, f), Frames(1, 100, 100, f), Frames(1, 200, 100, f)};
    CoreSource* source = Play(feeder, 32000, 1);
    source->SetPitch(0.0f);
    std::vector<int16_t> block = Render();
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 1024);
    EXPECT_EQ(feeder.used, 0);
    EXPECT_EQ(source->GetQueuedCount(), 2);
    source->SetPitch(-1.0f);
    Render();
    EXPECT_EQ(feeder.used, 0);
    source->Release();
}

TEST_F(SndMixer, LoudSourcesClipSymmetrically) {
    auto loud = [](uint32_t n, uint32_t c) { return static_cast<int16_t>(c ? -30000 : 30000); };
    Feeder feeders[3];
    CoreSource* sources[3];
    for (int i = 0; i < 3; ++i) {
        feeders[i].blocks = {Frames(2, 0, 512, loud), Frames(2, 512, 512, loud)};
        sources[i] = Play(feeders[i], 32000, 2);
    }
    std::vector<int16_t> block = Render();
    for (size_t i = 0; i < block.size(); i += 2) {
        ASSERT_EQ(block[i], 32767);
        ASSERT_EQ(block[i + 1], -32767);  // -1.0 maps to -32767, never -32768
    }
    for (CoreSource* s : sources) s->Release();
}

TEST_F(SndMixer, SubmitAndStateRules) {
    Feeder feeder;
    CoreSource* source = nullptr;
    ASSERT_EQ(CoreSystem::CreateSource(&source, 32000, 2, &feeder), 0);
    int16_t data[64] = {};
    EXPECT_EQ(source->SubmitBuffer(data, 6), 255);  // not a whole stereo frame
    EXPECT_EQ(source->SubmitBuffer(data, 8), 0);
    EXPECT_EQ(source->SubmitBuffer(data, 0), 0);
    EXPECT_EQ(source->SubmitBuffer(data, 8), 255);  // two already queued
    EXPECT_EQ(source->GetQueuedCount(), 2);
    EXPECT_EQ(source->Pause(), 0);
    EXPECT_EQ(source->GetState(), CoreSource::kPaused);
    EXPECT_EQ(source->Start(), 0);
    EXPECT_EQ(source->GetState(), CoreSource::kPlaying);
    EXPECT_EQ(source->Release(), 0);
    EXPECT_EQ(source->GetState(), CoreSource::kReleased);
    for (uint8_t r : {source->Start(), source->Pause(), source->SetVolume(1.0f), source->SetPitch(1.0f),
                      source->SetPan(0.0f), source->SubmitBuffer(data, 8)}) {
        EXPECT_EQ(r, 255);
    }
    CoreSource* wide = nullptr;
    EXPECT_EQ(CoreSystem::CreateSource(&wide, 32000, 3, &feeder), 255);  // no more than 2 channels
    EXPECT_EQ(wide, nullptr);
}

TEST_F(SndMixer, ReleasedSourceIsDestroyedByTheNextRenderAndNeverMixed) {
    auto f = [](uint32_t, uint32_t) { return static_cast<int16_t>(12000); };
    Feeder feeder;
    feeder.blocks = {Frames(2, 0, 2000, f), Frames(2, 0, 2000, f)};
    CoreSource* source = Play(feeder, 32000, 2);
    EXPECT_EQ(CoreSystem::GetSourceCount(), 1u);
    EXPECT_NE(Render()[0], 0);
    source->Release();
    std::vector<int16_t> block = Render();
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 1024);
    EXPECT_EQ(CoreSystem::GetSourceCount(), 0u);
}

TEST_F(SndMixer, PausedSourceContinuesWhereItStopped) {
    auto ramp = [](uint32_t n, uint32_t c) { return static_cast<int16_t>(c ? n : -static_cast<int>(n)); };
    Feeder feeder;
    for (uint32_t b = 0; b < 4; ++b) feeder.blocks.push_back(Frames(2, b * 1000, 1000, ramp));
    CoreSource* source = Play(feeder, 32000, 2);
    std::vector<int16_t> first = Render();
    source->Pause();
    std::vector<int16_t> paused = Render();
    EXPECT_EQ(std::count(paused.begin(), paused.end(), 0), 1024);
    source->Start();
    std::vector<int16_t> second = Render();
    EXPECT_NEAR(first[1022], -511, 1);
    EXPECT_NEAR(second[0], -512, 1);  // the next frame, no gap
    EXPECT_NEAR(second[1], 512, 1);
    source->Release();
}

TEST_F(SndMixer, StarvedSourceStopsAndResumesWithTheNextBlock) {
    auto ramp = [](uint32_t n, uint32_t) { return static_cast<int16_t>(10 * (n + 1)); };
    Feeder feeder;
    feeder.blocks = {Frames(1, 0, 100, ramp), Frames(1, 100, 100, ramp)};
    CoreSource* source = Play(feeder, 32000, 1);
    source->SetPan(-1.0f);  // left gain 1.0
    std::vector<int16_t> block = Render();
    // Both blocks used; frames 0..198 played, the last frame waits in the window for a
    // newer one, and the source stops.
    EXPECT_EQ(feeder.used, 2);
    EXPECT_EQ(source->GetQueuedCount(), 0);
    EXPECT_NEAR(block[2 * 198], 1990, 1);
    EXPECT_EQ(block[2 * 199], 0);
    // A block that arrives later is not lost: the waiting frame plays, then the block
    // from its first frame on.
    feeder.blocks.push_back(Frames(1, 200, 300, ramp));
    ASSERT_TRUE(feeder.SubmitNext());
    block = Render();
    EXPECT_NEAR(block[0], 2000, 1);
    EXPECT_NEAR(block[2], 2010, 1);
    EXPECT_NEAR(block[2 * 299], 4990, 1);
    EXPECT_EQ(block[2 * 300], 0);
    source->Release();
}

TEST_F(SndMixer, RenderAllocatesNothing) {
    auto f = [](uint32_t n, uint32_t) { return static_cast<int16_t>(n); };
    Feeder feeders[4];
    CoreSource* sources[4];
    for (int i = 0; i < 4; ++i) {
        for (uint32_t b = 0; b < 40; ++b) feeders[i].blocks.push_back(Frames(1 + i % 2, b * 333, 333, f));
        sources[i] = Play(feeders[i], 22050 + 5000 * i, 1 + i % 2);
    }
    sndtest::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) CoreSystem::RenderBlock();
    EXPECT_EQ(counter.Count(), 0);
    for (CoreSource* s : sources) s->Release();
}

// Sources made, played and released on one thread while another renders without pause,
// as the update thread and the audio thread do. The moment Release returns, its caller
// frees the blocks and the callback: a mix or a callback after that, or the audio
// thread destroying a source while Release is still inside its locks, is a use after
// free for AddressSanitizer and a race for ThreadSanitizer.
TEST_F(SndMixer, SourcesReleasedWhileTheAudioThreadRendersAreNeverTouchedAfterwards) {
    auto f = [](uint32_t n, uint32_t c) { return static_cast<int16_t>((n * 31 + c) & 0x3FFF); };
    std::atomic<bool> stop{false};
    std::atomic<long> rendered{0};
    std::thread audio([&] {
        while (!stop.load()) {
            CoreSystem::RenderBlock();
            rendered++;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int made = 0;
    for (; made < 1500 && std::chrono::steady_clock::now() < deadline; ++made) {
        auto feeder = std::make_unique<Feeder>();
        const uint32_t channels = 1 + made % 2;
        // Short blocks: the callback runs and the queue starves often.
        for (uint32_t b = 0; b < 6; ++b) feeder->blocks.push_back(Frames(channels, b * 40, 40, f));
        CoreSource* source = Play(*feeder, 16000 + 8000 * (made % 3), channels);
        ASSERT_NE(source, nullptr);
        if (made % 4 == 0) std::this_thread::yield();  // sometimes let a mix begin first
        EXPECT_EQ(source->Release(), 0);
        // `feeder` and its blocks are freed here.
    }
    stop = true;
    audio.join();
    EXPECT_GT(made, 100);
    EXPECT_GT(rendered.load(), 0);
    CoreSystem::RenderBlock();
    EXPECT_EQ(CoreSystem::GetSourceCount(), 0u);
}

// A fixed scene of twelve looping voices (mono and stereo PCM at four rates, pitches
// from 0.5 to 2.3, pans and volumes, loops of odd lengths so that block edges fall
// everywhere): the bytes of 60 rendered blocks, pinned by their CRC-32. Any change of
// the mixing arithmetic or of the order of its operations shows here.
TEST_F(SndMixer, AFixedSceneRendersTheSameBytes) {
    std::vector<std::vector<uint8_t>> materials;
    const uint32_t rates[] = {22050, 32000, 44100, 11025};
    for (int i = 0; i < 12; ++i) {
        const uint32_t channels = 1 + i % 2;
        const uint32_t frames = 997 + 211 * i;
        materials.push_back(sndtest::MakePcmAkb(channels, rates[i % 4], frames, 13 * i, frames, [i](uint32_t n, uint32_t c) {
            return static_cast<int16_t>(((n * (37 + i) + c * 911) * 2654435761u) >> 17);
        }));
    }
    std::vector<std::unique_ptr<KORV::Voice>> voices;
    for (int i = 0; i < 12; ++i) {
        auto voice = std::make_unique<KORV::Voice>(nullptr, materials[i].data());
        ASSERT_EQ(voice->Initialize(0, 0), 0);
        voice->SetPitch(0.5f + 0.165f * i);
        voice->SetPan(-1.0f + 2.0f * i / 11);
        voice->SetVolume(0.1f + 0.05f * i);
        voice->Start();
        voices.push_back(std::move(voice));
    }
    uLong crc = crc32(0, nullptr, 0);
    for (int b = 0; b < 60; ++b) {
        std::vector<int16_t> block = Render();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size() * 2));
    }
    EXPECT_EQ(crc, 0xABC7BB70u);
    voices.clear();
}

}  // namespace

}  // namespace mixer_test
