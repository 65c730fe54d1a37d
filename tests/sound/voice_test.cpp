// Voices: from AKB data through the transfer and the mixer to rendered blocks; start,
// end, stop, failures and release.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

#include "sound/akb_reader.h"
#include "sound/ogg_alloc.h"
#include "sound/sample_transfer.h"
#include "sound/voice.h"
#include "sound_test_util.h"

namespace voice_test {

namespace {

using KORV::Voice;
using sndtest::ReadFixture;
using sndtest::ReadRaw;

class SndVoice : public sndtest::QuietMixer {
protected:
    // Renders until the voice ends (at most `limit` blocks); answers the blocks rendered.
    int RenderUntilEnded(Voice& voice, int limit) {
        int blocks = 0;
        while (!voice.IsEnded() && blocks < limit) {
            CoreSystem::RenderBlock();
            ++blocks;
        }
        return blocks;
    }
    // `count` blocks, concatenated.
    std::vector<int16_t> RenderBlocks(int count) {
        std::vector<int16_t> all;
        for (int i = 0; i < count; ++i) {
            std::vector<int16_t> block = Render();
            all.insert(all.end(), block.begin(), block.end());
        }
        return all;
    }
};

// The rendered stereo stream against a reference: each sample equal or one step
// towards 0 (the mixer's float round trip).
void ExpectSameSignal(const std::vector<int16_t>& rendered, const std::vector<int16_t>& expected) {
    ASSERT_GE(rendered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        int diff = expected[i] - rendered[i];
        ASSERT_TRUE(diff == 0 || (expected[i] > 0 && diff == 1) || (expected[i] < 0 && diff == -1))
            << "sample " << i << ": " << rendered[i] << " for " << expected[i];
    }
}

TEST_F(SndVoice, StereoMsAdpcmReachesTheMixerAsSoxDecodedIt) {
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    std::vector<int16_t> expected = ReadRaw("stereo_adpcm.raw");
    Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.Start();
    std::vector<int16_t> rendered = RenderBlocks(5);  // 2560 frames > 2024
    // The material holds 2024 frames; the last one waits in the window, never played.
    ExpectSameSignal(rendered, std::vector<int16_t>(expected.begin(), expected.end() - 2));
    EXPECT_TRUE(std::all_of(rendered.begin() + 2023 * 2, rendered.end(), [](int16_t s) { return s == 0; }));
    EXPECT_TRUE(voice.IsEnded());
}

TEST_F(SndVoice, MonoPcmFromABankPlaysCentred) {
    std::vector<uint8_t> bank = ReadFixture("bank.akb");
    const uint8_t* sound = SndGetAkbSound(bank.data(), 1);
    Voice voice(nullptr, SndGetAkbMaterial(sound, 0));
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.SetVolume(0.5f);
    voice.Start();
    std::vector<int16_t> rendered = Render();
    std::vector<int16_t> expected = ReadRaw("bank_pcm.raw");  // stereo, 300 frames
    for (size_t i = 0; i < 299 * 2; ++i) ASSERT_NEAR(rendered[i], expected[i] * 0.5, 1.0) << i;
}

TEST_F(SndVoice, OneShotEndsOnceItsLastBlockIsUsed) {
    // 3000 frames of mono PCM: blocks of 1024, 1024 and 952 frames.
    auto akb = sndtest::MakePcmAkb(1, 32000, 3000, 0, 0, sndtest::Ramp);
    Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.Start();
    EXPECT_EQ(voice.GetSource()->GetQueuedCount(), 2);
    CoreSystem::RenderBlock();  // frames 0..511
    CoreSystem::RenderBlock();  // ..1023: block 1 used, the last block queued
    EXPECT_FALSE(voice.IsEnded());
    EXPECT_TRUE(voice.GetTransfer()->IsEnded());
    for (int i = 0; i < 3; ++i) CoreSystem::RenderBlock();  // 2560 frames
    EXPECT_FALSE(voice.IsEnded());  // frames 2048..2999 still to come
    CoreSystem::RenderBlock();      // 3072: the last frame entered the window
    EXPECT_TRUE(voice.IsEnded());
}

TEST_F(SndVoice, LoopingMaterialsPlayUntilStopped) {
    for (const char* name : {"mono_adpcm_loop.akb", "stereo_vorbis_loop.akb"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> akb = ReadFixture(name);
        Voice voice(nullptr, akb.data());
        ASSERT_EQ(voice.Initialize(0, 0), 0);
        voice.Start();
        EXPECT_EQ(RenderUntilEnded(voice, 40), 40);  // 0.64 s, several times round the loop
        std::vector<int16_t> block = Render();
        EXPECT_GT(std::count_if(block.begin(), block.end(), [](int16_t s) { return s != 0; }), 100);
        voice.Stop();
        EXPECT_TRUE(voice.IsEnded());
        block = Render();
        EXPECT_EQ(std::count(block.begin(), block.end(), 0), 1024);  // the source is paused
    }
}

TEST_F(SndVoice, LoopingPcmWrapsAtTheRightSample) {
    // Stereo ramp, loop 1000..1500: after frame 1499 comes frame 1000.
    auto akb = sndtest::MakePcmAkb(2, 32000, 2000, 1000, 1500, [](uint32_t n, uint32_t c) {
        return static_cast<int16_t>(c ? -10 * static_cast<int>(n) : 10 * n);
    });
    Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 0), 0);
    voice.Start();
    std::vector<int16_t> rendered = RenderBlocks(5);
    for (uint32_t k = 0; k < 2560; ++k) {
        uint32_t frame = k < 1500 ? k : 1000 + (k - 1500) % 500;
        ASSERT_NEAR(rendered[2 * k], 10.0 * frame, 1.0) << k;
        ASSERT_NEAR(rendered[2 * k + 1], -10.0 * frame, 1.0) << k;
    }
}

TEST_F(SndVoice, StartPositionAndPauseResume) {
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    std::vector<int16_t> expected = ReadRaw("stereo_adpcm.raw");
    // 40 ms = frame 1280, in block 1: the whole of block 1 plays (from frame 1012).
    Voice voice(nullptr, akb.data());
    ASSERT_EQ(voice.Initialize(0, 40), 0);
    voice.Start();
    std::vector<int16_t> first = Render();
    voice.Pause();
    std::vector<int16_t> silent = Render();
    voice.Resume();
    std::vector<int16_t> second = Render();
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), 1024);
    first.insert(first.end(), second.begin(), second.end());
    ExpectSameSignal(std::vector<int16_t>(first.begin(), first.begin() + 1011 * 2),
                     std::vector<int16_t>(expected.begin() + 1012 * 2, expected.begin() + 2023 * 2));
}

TEST_F(SndVoice, FailuresLeaveTheVoiceEnded) {
    // Sources of the sound system that earlier tests left stay: none is added here.
    const auto sources = CoreSystem::GetSourceCount();
    sndtest::LogCapture log;
    // An unknown format fails without a message.
    auto odd = sndtest::MakePcmAkb(1, 32000, 100, 0, 0, sndtest::Ramp);
    odd[0x0C] = 3;
    Voice unknown(nullptr, odd.data());
    EXPECT_EQ(unknown.Initialize(0, 0), 255);
    EXPECT_TRUE(unknown.IsEnded());
    EXPECT_TRUE(log.Lines().empty());
    unknown.Start();  // nothing to start
    unknown.SetVolume(0.5f);

    // A start beyond a material without loop.
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");
    Voice late(nullptr, adpcm.data());
    EXPECT_EQ(late.Initialize(0, 5000), 255);
    EXPECT_TRUE(late.IsEnded());
    EXPECT_TRUE(log.Has("[warn][warn] seek time over\n"));

    // A stream the decoder cannot open.
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");
    const uint32_t data = SndGetAkbDataOffset(vorbis.data());
    for (uint32_t i = data; i < vorbis.size(); ++i) vorbis[i] = 0;
    Voice broken(nullptr, vorbis.data());
    EXPECT_EQ(broken.Initialize(0, 0), 255);
    EXPECT_TRUE(broken.IsEnded());
    EXPECT_TRUE(log.Has("[warn][Error] Voice::Initialize transfer initialize failed\n"));

    // A streaming voice without its sound's ring cannot start.
    Voice streaming(nullptr, adpcm.data());
    EXPECT_EQ(streaming.Initialize(1, 0), 255);
    EXPECT_TRUE(streaming.IsEnded());
    EXPECT_EQ(CoreSystem::GetSourceCount(), sources);
}

TEST_F(SndVoice, DestroyingTheVoiceReleasesItsSource) {
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis.akb");
    auto* voice = new Voice(nullptr, akb.data());
    ASSERT_EQ(voice->Initialize(0, 0), 0);
    voice->Start();
    CoreSystem::RenderBlock();
    EXPECT_EQ(CoreSystem::GetSourceCount(), 1u);
    delete voice;
    std::vector<int16_t> block = Render();
    EXPECT_EQ(CoreSystem::GetSourceCount(), 0u);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 1024);
}

std::atomic<long> g_oggAllocations{0};
void* CountingMalloc(size_t n) { g_oggAllocations++; return std::malloc(n); }
void* CountingCalloc(size_t c, size_t n) { g_oggAllocations++; return std::calloc(c, n); }
void* CountingRealloc(void* p, size_t n) { g_oggAllocations++; return std::realloc(p, n); }

TEST_F(SndVoice, RenderingAllocatesNothing) {
    SndOggSetAllocHooks(CountingMalloc, CountingCalloc, CountingRealloc, nullptr);
    std::vector<uint8_t> pcm = ReadFixture("bank.akb");
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm_loop.akb");
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");
    Voice a(nullptr, SndGetAkbMaterial(SndGetAkbSound(pcm.data(), 1), 0));
    Voice b(nullptr, adpcm.data());
    Voice c(nullptr, vorbis.data());
    for (Voice* v : {&a, &b, &c}) {
        ASSERT_EQ(v->Initialize(0, 0), 0);
        v->Start();
    }
    CoreSystem::RenderBlock();  // the Vorbis decoder settles its working storage
    g_oggAllocations = 0;
    sndtest::AllocationCounter counter;
    for (int i = 0; i < 15; ++i) CoreSystem::RenderBlock();
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(g_oggAllocations.load(), 0);
    SndOggSetAllocHooks(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

}  // namespace voice_test
