// The MS-ADPCM decoder against sox's own decoding of the same sox-made files.
#include <gtest/gtest.h>

#include <algorithm>

#include "sound/akb_reader.h"
#include "sound/ms_adpcm.h"
#include "sound_test_util.h"

namespace ms_adpcm_test {

namespace {

using sndtest::ReadFixture;
using sndtest::ReadRaw;

// Everything the decoder gives for a material, read in chunks of `chunk` bytes.
std::vector<int16_t> DecodeAll(const std::vector<uint8_t>& akb, uint32_t start_frame = 0, uint32_t chunk = 4096,
                               size_t limit = 1 << 20) {
    const uint8_t* m = akb.data();
    uint32_t loop_start = 0, loop_end = 0;
    if (SndHasAkbLoop(m)) {
        loop_start = SndGetAkbAdpcmLoopStart(m);
        loop_end = SndGetAkbAdpcmLoopEnd(m);
    }
    AdpcmDecoder* d = SndAdpcmOpen(m + SndGetAkbDataOffset(m), SndGetAkbDataSize(m), SndGetAkbChannels(m),
                                   SndGetAkbBlockSize(m), loop_start, loop_end, start_frame, SndIsAkbScrambled(m));
    EXPECT_NE(d, nullptr);
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(chunk / 2);
    while (out.size() < limit) {
        uint32_t n = SndAdpcmRead(d, buffer.data(), chunk);
        if (n == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n / 2);
    }
    SndAdpcmClose(d);
    return out;
}

TEST(SndMsAdpcm, MatchesSoxSampleForSample) {
    struct Case {
        const char* akb;
        const char* raw;
    } cases[] = {
        {"mono_adpcm.akb", "mono_adpcm.raw"},
        {"stereo_adpcm.akb", "stereo_adpcm.raw"},
        {"mono_partial_adpcm.akb", "mono_partial_adpcm.raw"},
        {"stereo_partial_adpcm.akb", "stereo_partial_adpcm.raw"},
        {"mono_adpcm_scrambled.akb", "mono_adpcm.raw"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> akb = ReadFixture(c.akb);
        ASSERT_TRUE(SndCheckAkbData(akb.data(), akb.size())) << c.akb;
        std::vector<int16_t> expected = ReadRaw(c.raw);
        // Odd chunk sizes make deliveries straddle blocks.
        for (uint32_t chunk : {4096u, 1000u, 4u}) {
            EXPECT_EQ(DecodeAll(akb, 0, chunk), expected) << c.akb << " in chunks of " << chunk;
        }
    }
}

TEST(SndMsAdpcm, FullScaleBurstClampsAndKeepsDeltaAtLeast16) {
    std::vector<int16_t> decoded = DecodeAll(ReadFixture("mono_adpcm.akb"));
    // The square burst reaches the 16-bit limits; sox's decoding agrees (above).
    EXPECT_TRUE(std::count(decoded.begin(), decoded.end(), 32767) > 0 ||
                std::count(decoded.begin(), decoded.end(), -32768) > 0);

    // A hostile block: delta -32768 and codes that multiply the delta for ever. Every
    // sample stays in range and nothing overflows.
    std::vector<uint8_t> block(512, 0x77);
    block[0] = 0;     // predictor
    block[1] = 0x00;  // delta -32768
    block[2] = 0x80;
    std::vector<int16_t> out(1012);
    EXPECT_EQ(SndAdpcmDecodeBlock(block.data(), 512, 512, 1, out.data()), 1012u);
    EXPECT_EQ(out.back(), 32767);
    // Predictor indices beyond the table count as 0, as WAVE readers do.
    block.assign(512, 0);
    block[0] = 9;
    EXPECT_EQ(SndAdpcmDecodeBlock(block.data(), 512, 512, 1, out.data()), 1012u);
}

TEST(SndMsAdpcm, StartFrameBeginsAtItsBlock) {
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm.akb");
    std::vector<int16_t> expected = ReadRaw("mono_adpcm.raw");
    // Frame 1500 lies in block 1 (1012 frames a block): that whole block plays.
    std::vector<int16_t> decoded = DecodeAll(akb, 1500);
    EXPECT_EQ(decoded, std::vector<int16_t>(expected.begin() + 1012, expected.end()));
}

TEST(SndMsAdpcm, LoopJumpsFromLoopEndToLoopStart) {
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_loop.akb");
    std::vector<int16_t> expected = ReadRaw("mono_adpcm.raw");
    // Loop 100..3000: the third block delivers 976 frames (2024..2999), then block 0
    // from frame 100, for ever.
    const size_t wanted = 3000 + 2900 * 3;
    std::vector<int16_t> decoded = DecodeAll(akb, 0, 4096, wanted);
    ASSERT_GE(decoded.size(), wanted);
    decoded.resize(wanted);
    std::vector<int16_t> expect(expected.begin(), expected.begin() + 3000);
    for (int pass = 0; pass < 3; ++pass) expect.insert(expect.end(), expected.begin() + 100, expected.begin() + 3000);
    EXPECT_EQ(decoded, expect);

    // Started beyond the loop start inside block 0, a wrap still lands on frame 100.
    decoded = DecodeAll(akb, 500, 4096, 3000 + 2900);
    decoded.resize(3000 + 2900);
    expect.assign(expected.begin(), expected.begin() + 3000);
    expect.insert(expect.end(), expected.begin() + 100, expected.begin() + 3000);
    EXPECT_EQ(decoded, expect);
}

TEST(SndMsAdpcm, ScrambledTableIndexFollowsBytePosition) {
    // Blocks of 0x1F0 bytes: block 1 starts at byte 0x1F0 of the data and so uses table
    // entries 0xF0 to 0xFF, then 0x00 onwards. Any bytes decode to something; the
    // scrambled copy must decode like the plain one.
    const uint32_t block = 0x1F0;
    std::vector<uint8_t> plain(block * 3);
    uint32_t x = 12345;
    for (auto& b : plain) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    for (uint32_t i = 0; i < 3; ++i) plain[i * block] %= 7;  // valid predictors
    std::vector<uint8_t> scrambled(plain.size());
    for (size_t n = 0; n < plain.size(); ++n) scrambled[n] = plain[n] ^ kAkbScrambleTable[n % 256];

    auto decode = [&](const std::vector<uint8_t>& data, bool is_scrambled) {
        AdpcmDecoder* d = SndAdpcmOpen(data.data(), static_cast<uint32_t>(data.size()), 1, block, 0, 0, 0, is_scrambled);
        std::vector<int16_t> out(3 * (2 * block - 12));
        uint32_t n = SndAdpcmRead(d, out.data(), static_cast<uint32_t>(out.size() * 2));
        SndAdpcmClose(d);
        EXPECT_EQ(n, out.size() * 2);
        return out;
    };
    EXPECT_EQ(decode(scrambled, true), decode(plain, false));

    // And the sox-made file, scrambled by the writer with the same table.
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_scrambled.akb");
    std::vector<int16_t> expected = ReadRaw("mono_adpcm.raw");
    EXPECT_EQ(DecodeAll(akb, 1012), std::vector<int16_t>(expected.begin() + 1012, expected.end()));
}

TEST(SndMsAdpcm, DecodeBlocksForStreaming) {
    std::vector<uint8_t> akb = ReadFixture("stereo_adpcm.akb");
    std::vector<int16_t> expected = ReadRaw("stereo_adpcm.raw");
    const uint8_t* data = akb.data() + SndGetAkbDataOffset(akb.data());
    std::vector<int16_t> out(1012 * 2 * 3, 0x5555);

    AdpcmDecodeRequest r{data, 2048, out.data(), static_cast<int32_t>(out.size() * 2), -1, -1, 1024, 2};
    SndAdpcmDecodeBlocks(&r);
    EXPECT_EQ(r.consumed, 2048);
    EXPECT_EQ(r.produced, 1012 * 4 * 2);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));

    // Room for one block only: one block is decoded, the rest waits.
    r = AdpcmDecodeRequest{data, 2048, out.data(), 1012 * 4 + 100, -1, -1, 1024, 2};
    SndAdpcmDecodeBlocks(&r);
    EXPECT_EQ(r.consumed, 1024);
    EXPECT_EQ(r.produced, 1012 * 4);

    r = AdpcmDecodeRequest{data, 0, out.data(), 8000, -1, -1, 1024, 2};
    SndAdpcmDecodeBlocks(&r);
    EXPECT_EQ(r.consumed, 0);
    EXPECT_EQ(r.produced, 0);
}

TEST(SndMsAdpcm, OpenRefusesBlocksThatCannotHoldTheirHeader) {
    uint8_t data[64] = {};
    EXPECT_EQ(SndAdpcmOpen(data, 64, 2, 13, 0, 0, 0, false), nullptr);
    EXPECT_EQ(SndAdpcmOpen(data, 64, 0, 512, 0, 0, 0, false), nullptr);
    AdpcmDecoder* d = SndAdpcmOpen(data, 64, 1, 7, 0, 0, 0, false);  // 2 frames a block
    ASSERT_NE(d, nullptr);
    int16_t out[64];
    EXPECT_EQ(SndAdpcmRead(d, out, sizeof out), 9u * 2 * 2);  // 9 blocks; a 1-byte tail gives nothing
    SndAdpcmClose(d);
}

}  // namespace

}  // namespace ms_adpcm_test
