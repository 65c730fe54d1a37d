// Sample transfers: block sizes, loops, seeks and ends per format; Vorbis through Tremor
// against oggdec's decoding of the same oggenc stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "sound/akb_reader.h"
#include "sound/ogg_alloc.h"
#include "sound/sample_transfer.h"
#include "sound_test_util.h"

namespace sample_transfer_test {

namespace {

using KORV::Transfer;
using sndtest::ReadFixture;
using sndtest::ReadRaw;

struct Block {
    int32_t result;
    std::vector<int16_t> samples;
};

Block Next(Transfer& t) {
    const int16_t* p = nullptr;
    int32_t bytes = 0;
    Block b;
    b.result = t.GetBlock(&p, &bytes);
    if (p != nullptr && bytes > 0) b.samples.assign(p, p + bytes / 2);
    return b;
}

TEST(SndTransfer, PcmStartPositionInFrames) {
    // Stereo at 32000 Hz started at 16 ms: 512 frames (2048 bytes) into the data.
    auto akb = sndtest::MakePcmAkb(2, 32000, 4000, 0, 0, sndtest::Ramp);
    KORV::TransferPcm t(akb.data());
    EXPECT_EQ(t.GetKind(), Transfer::kPcm);
    ASSERT_EQ(t.Initialize(16), Transfer::kOk);
    Block b = Next(t);
    ASSERT_EQ(b.samples.size(), 2048u);  // 1024 frames, pointing into the data
    EXPECT_EQ(b.samples[0], 512);
    EXPECT_EQ(b.samples[1], -512);
}

TEST(SndTransfer, PcmLoopSkipsTheLoopEndFrame) {
    // Mono, loop 1000..5000: blocks of 2048 bytes, then 1808 bytes ending at frame 4999,
    // then on from frame 1000.
    auto akb = sndtest::MakePcmAkb(1, 32000, 6000, 1000, 5000, sndtest::Ramp);
    KORV::TransferPcm t(akb.data());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    std::vector<size_t> sizes;
    std::vector<int16_t> all;
    for (int i = 0; i < 7; ++i) {
        Block b = Next(t);
        EXPECT_EQ(b.result, Transfer::kOk);
        sizes.push_back(b.samples.size() * 2);
        all.insert(all.end(), b.samples.begin(), b.samples.end());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{2048, 2048, 2048, 2048, 1808, 2048, 2048}));
    EXPECT_EQ(all[4999], 4999);
    EXPECT_EQ(all[5000], 1000);
    EXPECT_FALSE(t.IsEnded());
}

TEST(SndTransfer, PcmOneShotEndsWithItsLastBlock) {
    auto akb = sndtest::MakePcmAkb(1, 32000, 3000, 0, 0, sndtest::Ramp);
    KORV::TransferPcm t(akb.data());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    Block a = Next(t), b = Next(t), c = Next(t);
    EXPECT_EQ(a.samples.size(), 1024u);
    EXPECT_EQ(b.samples.size(), 1024u);
    EXPECT_EQ(c.samples.size(), 952u);
    EXPECT_EQ(a.result, Transfer::kOk);
    EXPECT_EQ(b.result, Transfer::kOk);
    EXPECT_EQ(c.result, Transfer::kLastBlock);
    EXPECT_EQ(c.samples.back(), 2999);
    EXPECT_TRUE(t.IsEnded());
}

TEST(SndTransfer, StartBeyondTheEnd) {
    // 10 s on a 5 s material: refused without a loop, wrapped with a loop over all of it.
    auto pcm = sndtest::MakePcmAkb(1, 8000, 40000, 0, 0, sndtest::Ramp);
    EXPECT_EQ(KORV::TransferPcm(pcm.data()).Initialize(10000), Transfer::kBeyondEnd);
    auto looped = sndtest::MakePcmAkb(1, 8000, 40000, 0, 40000, sndtest::Ramp);
    KORV::TransferPcm t(looped.data());
    ASSERT_EQ(t.Initialize(10000), Transfer::kOk);
    EXPECT_EQ(Next(t).samples[0], 0);

    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");  // 3036 frames at 32000 Hz
    EXPECT_EQ(KORV::TransferMSAdpcm(adpcm.data()).Initialize(95), Transfer::kBeyondEnd);
    EXPECT_EQ(KORV::TransferMSAdpcm(adpcm.data()).Initialize(94), Transfer::kOk);

    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");  // 2000 frames at 8000 Hz
    EXPECT_EQ(KORV::TransferOggVorbis(vorbis.data()).Initialize(250), Transfer::kBeyondEnd);
    // A negative start counts as the beginning.
    EXPECT_EQ(KORV::TransferPcm(pcm.data()).Initialize(-5), Transfer::kOk);
}

TEST(SndTransfer, MsAdpcmBlocksAndEnd) {
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    std::vector<int16_t> expected = ReadRaw("stereo_adpcm.raw");
    KORV::TransferMSAdpcm t(akb.data());
    EXPECT_EQ(t.GetKind(), Transfer::kMsAdpcm);
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    std::vector<int16_t> all;
    Block b;
    while ((b = Next(t)).result == Transfer::kOk) {
        ASSERT_FALSE(b.samples.empty());
        EXPECT_LE(b.samples.size() * 2, 2u * 2048);  // channels x 2048 bytes at most
        all.insert(all.end(), b.samples.begin(), b.samples.end());
    }
    EXPECT_EQ(b.result, Transfer::kLastBlock);
    EXPECT_TRUE(b.samples.empty());
    EXPECT_TRUE(t.IsEnded());
    EXPECT_EQ(all, expected);
}

TEST(SndTransfer, MsAdpcmLoopingStartUsesTheCodecLoop) {
    // Loop 100..3000 (3036 frames): a start at frame 3200 (100 ms) wraps to
    // 3200 mod 3000 + 100 = 300, whose block (block 0) plays from its first frame.
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_loop.akb");
    std::vector<int16_t> expected = ReadRaw("mono_adpcm.raw");
    KORV::TransferMSAdpcm t(akb.data());
    ASSERT_EQ(t.Initialize(100), Transfer::kOk);
    Block b = Next(t);
    ASSERT_EQ(b.samples.size(), 1024u);
    EXPECT_TRUE(std::equal(b.samples.begin(), b.samples.end(), expected.begin()));
}

// Tremor against oggdec: same frame count, samples within one step (Tremor works in
// fixed point, oggdec in float; a frame out of place would differ by thousands here).
constexpr int kVorbisTolerance = 1;

std::vector<int16_t> DrainVorbis(Transfer& t, size_t limit) {
    std::vector<int16_t> all;
    while (all.size() < limit) {
        Block b = Next(t);
        EXPECT_NE(b.result, Transfer::kFailed);
        all.insert(all.end(), b.samples.begin(), b.samples.end());
        if (b.result == Transfer::kLastBlock) break;
    }
    return all;
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
    int worst = 0;
    for (size_t i = 0; i < count; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

TEST(SndTransfer, VorbisMatchesOggdec) {
    std::vector<int16_t> expected = ReadRaw("stereo_ogg.raw");
    ASSERT_EQ(expected.size(), 4000u);
    for (const char* name : {"stereo_vorbis.akb", "stereo_vorbis_scrambled.akb"}) {
        std::vector<uint8_t> akb = ReadFixture(name);
        ASSERT_TRUE(SndCheckAkbData(akb.data(), akb.size()));
        KORV::TransferOggVorbis t(akb.data());
        EXPECT_EQ(t.GetKind(), Transfer::kOggVorbis);
        ASSERT_EQ(t.Initialize(0), Transfer::kOk) << name;
        std::vector<int16_t> all = DrainVorbis(t, 1 << 20);
        EXPECT_TRUE(t.IsEnded());
        ASSERT_EQ(all.size(), expected.size()) << name;
        EXPECT_LE(MaxDifference(all, expected, all.size()), kVorbisTolerance) << name;
    }
}

TEST(SndTransfer, VorbisSeekAndLoopLandOnTheirFrames) {
    std::vector<int16_t> expected = ReadRaw("stereo_ogg.raw");
    // Start at 100 ms = frame 800 of 8000 Hz.
    std::vector<uint8_t> plain = ReadFixture("stereo_vorbis.akb");
    KORV::TransferOggVorbis seek(plain.data());
    ASSERT_EQ(seek.Initialize(100), Transfer::kOk);
    std::vector<int16_t> tail = DrainVorbis(seek, 1 << 20);
    ASSERT_EQ(tail.size(), expected.size() - 1600);
    std::vector<int16_t> expected_tail(expected.begin() + 1600, expected.end());
    EXPECT_LE(MaxDifference(tail, expected_tail, tail.size()), kVorbisTolerance);

    // Loop 500..1800: frames 0..1800 (the loop end frame plays), then 500..1800 again.
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis_loop.akb");
    KORV::TransferOggVorbis t(akb.data());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    const size_t wanted = (1801 + 1301 * 2) * 2;
    std::vector<int16_t> looped = DrainVorbis(t, wanted);
    ASSERT_GE(looped.size(), wanted);
    EXPECT_FALSE(t.IsEnded());
    std::vector<int16_t> expect(expected.begin(), expected.begin() + 1801 * 2);
    for (int pass = 0; pass < 2; ++pass) expect.insert(expect.end(), expected.begin() + 1000, expected.begin() + 1801 * 2);
    EXPECT_LE(MaxDifference(looped, expect, wanted), kVorbisTolerance);

    // Starts beyond the loop end wrap: 240 ms = frame 1920 -> 1920 mod 1800 + 500 = 620;
    // 400 ms = frame 3200 -> 1900, past the loop end, so playback goes round to 500.
    for (auto [ms, frame] : {std::pair{240, 620}, std::pair{400, 500}}) {
        KORV::TransferOggVorbis late(akb.data());
        ASSERT_EQ(late.Initialize(ms), Transfer::kOk);
        Block first = Next(late);
        ASSERT_FALSE(first.samples.empty());
        std::vector<int16_t> at(expected.begin() + frame * 2, expected.begin() + frame * 2 + first.samples.size());
        EXPECT_LE(MaxDifference(first.samples, at, first.samples.size()), kVorbisTolerance) << ms;
    }
}

// A looping material whose stream cannot reach its loop end: the decoder is never asked
// for 0 or fewer bytes (the sound would go silent and never end); the transfer ends,
// once, with a warning.
TEST(SndTransfer, VorbisLoopTheStreamCannotReachEndsOnceWithAWarning) {
    std::vector<uint8_t> beyond = ReadFixture("stereo_vorbis_loop.akb");
    sndtest::Put32(beyond, 0x18, 5000);  // loop end beyond the stream's 2000 frames
    std::vector<uint8_t> outside = ReadFixture("stereo_vorbis_loop.akb");
    sndtest::Put32(outside, 0x14, 2500);  // the whole loop beyond the stream
    sndtest::Put32(outside, 0x18, 3000);
    for (auto* akb : {&beyond, &outside}) {
        ASSERT_TRUE(SndCheckAkbData(akb->data(), akb->size()));
        sndtest::LogCapture log;
        KORV::TransferOggVorbis t(akb->data());
        ASSERT_EQ(t.Initialize(0), Transfer::kOk);
        int blocks = 0;
        Block b;
        for (; blocks < 100; ++blocks) {
            b = Next(t);
            if (b.result != Transfer::kOk) break;
        }
        EXPECT_EQ(b.result, Transfer::kLastBlock);
        EXPECT_TRUE(t.IsEnded());
        EXPECT_TRUE(b.samples.empty());
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Next(t).result, Transfer::kLastBlock);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"[warn]ogg vorbis stream can't reach its loop end!! sound ended\n"});
    }
}

// Allocation hooks: Tremor's and libogg's allocations all go through them.
std::atomic<long> g_hookCalls{0};
void* CountingMalloc(size_t n) { g_hookCalls++; return std::malloc(n); }
void* CountingCalloc(size_t c, size_t n) { g_hookCalls++; return std::calloc(c, n); }
void* CountingRealloc(void* p, size_t n) { g_hookCalls++; return std::realloc(p, n); }
std::atomic<long> g_frees{0};
void CountingFree(void* p) { if (p) g_frees++; std::free(p); }

TEST(SndTransfer, VorbisAllocatesThroughTheHooks) {
    SndOggSetAllocHooks(CountingMalloc, CountingCalloc, CountingRealloc, CountingFree);
    g_hookCalls = 0;
    g_frees = 0;
    {
        std::vector<uint8_t> akb = ReadFixture("stereo_vorbis.akb");
        KORV::TransferOggVorbis t(akb.data());
        ASSERT_EQ(t.Initialize(0), Transfer::kOk);
        EXPECT_GT(g_hookCalls.load(), 0);
        DrainVorbis(t, 1 << 20);
    }
    // Everything the decoder took it gave back through the hook.
    EXPECT_GT(g_frees.load(), 0);
    SndOggSetAllocHooks(nullptr, nullptr, nullptr, nullptr);
}

TEST(SndTransfer, VorbisOpenFailureOnDamagedStream) {
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis.akb");
    const uint32_t data = SndGetAkbDataOffset(akb.data());
    for (uint32_t i = data; i < data + 200; ++i) akb[i] ^= 0x5A;  // no Ogg page left to find
    sndtest::LogCapture log;
    KORV::TransferOggVorbis t(akb.data());
    EXPECT_EQ(t.Initialize(0), Transfer::kFailed);
    EXPECT_TRUE(log.Has("[warn]ov_open_callbacks failed!!\n"));
    EXPECT_EQ(Next(t).result, Transfer::kFailed);

    // A read into no memory reads nothing.
    EXPECT_EQ(KORV::TransferOggVorbis::ReadCallback(nullptr, 1, 10, &t), 0u);
    EXPECT_TRUE(log.Has("[warn]ov_read_callback ptr NULL!!\n"));
}

}  // namespace

}  // namespace sample_transfer_test
