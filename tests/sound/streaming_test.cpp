// Streaming playback: the StreamingSound ring, the three streaming transfers reading it
// (PCM, MS-ADPCM against sox's decoding, Ogg Vorbis against oggdec's), their loops,
// underruns and scrambled data, and streaming voices through the mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "sound/akb_reader.h"
#include "sound/ogg_alloc.h"
#include "sound/sample_transfer.h"
#include "sound/streaming_sound.h"
#include "sound/voice.h"
#include "sound_test_util.h"

namespace streaming_test {

namespace {

using KORV::StreamingSound;
using KORV::Transfer;
using KORV::Voice;
using sndtest::ReadFixture;
using sndtest::ReadRaw;

constexpr int kVorbisTolerance = 1;  // Tremor's integer decoding against oggdec's

// ---- helpers ---------------------------------------------------------------------------

// A byte range of the stored sample data, followed by a data end.
struct Segment {
    size_t from;
    size_t to;
};

// Feeds a ring as the sound's writer would: each segment's bytes in pieces of at most
// `chunk` bytes (whole alignment units but for a segment's last piece), then its data
// end. With `repeat_last` the last segment (a loop) is written again and again.
class RingFeeder {
public:
    RingFeeder(StreamingSound& ring, const uint8_t* data, std::vector<Segment> segments, bool repeat_last,
               size_t chunk, size_t alignment = 1)
        : ring_(ring), data_(data), segments_(std::move(segments)), repeatLast_(repeat_last), chunk_(chunk),
          alignment_(alignment) {
        at_ = segments_[0].from;
    }

    // Writes up to `budget` bytes; answers how many.
    size_t Feed(size_t budget = SIZE_MAX) {
        size_t total = 0;
        while (!done_) {
            const Segment& s = segments_[index_];
            if (at_ == s.to) {
                if (!ring_.SetDataEnd()) break;  // the reader has not stepped over the last one
                if (index_ + 1 < segments_.size()) {
                    ++index_;
                } else if (!repeatLast_) {
                    done_ = true;
                    break;
                }
                at_ = segments_[index_].from;
                continue;
            }
            uint32_t writable = 0;
            uint8_t* to = ring_.GetWriteAddr(&writable);
            size_t n = std::min({chunk_, size_t{writable}, s.to - at_, budget - total});
            if (n < s.to - at_) n -= n % alignment_;  // whole units but for the last piece
            if (n == 0) break;
            std::memcpy(to, data_ + at_, n);
            EXPECT_TRUE(ring_.SetWrittenBytes(static_cast<uint32_t>(n)));
            at_ += n;
            total += n;
        }
        return total;
    }

private:
    StreamingSound& ring_;
    const uint8_t* data_;
    std::vector<Segment> segments_;
    bool repeatLast_;
    size_t chunk_;
    size_t alignment_;
    size_t index_ = 0;
    size_t at_ = 0;
    bool done_ = false;
};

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

struct Drained {
    std::vector<int16_t> samples;
    int32_t last_result = -1;
    int failures = 0;
};

// Feeds the ring (up to `feed` bytes a turn) and takes blocks until `wanted` samples,
// the last block, or `turns` turns.
Drained Drain(Transfer& t, RingFeeder& feeder, size_t wanted, size_t feed = SIZE_MAX, int turns = 400) {
    Drained d;
    for (int i = 0; i < turns && d.samples.size() < wanted; ++i) {
        feeder.Feed(feed);
        Block b = Next(t);
        d.last_result = b.result;
        if (b.result == Transfer::kFailed) ++d.failures;
        d.samples.insert(d.samples.end(), b.samples.begin(), b.samples.end());
        if (b.result == Transfer::kLastBlock) break;
    }
    return d;
}

int MaxDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t count) {
    int worst = 0;
    for (size_t i = 0; i < count; ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

// The first frame at which `got` leaves `expected` by more than the tolerance; -1 when
// none.
long FirstMismatch(const std::vector<int16_t>& got, const std::vector<int16_t>& expected, int tolerance,
                   size_t channels) {
    const size_t n = std::min(got.size(), expected.size());
    for (size_t i = 0; i < n; ++i) {
        if (std::abs(got[i] - expected[i]) > tolerance) return static_cast<long>(i / channels);
    }
    return -1;
}

// Frames [0, to) of `source`, then its frames [from, to) `times` times over.
std::vector<int16_t> Looped(const std::vector<int16_t>& source, size_t channels, size_t from, size_t to,
                            int times) {
    std::vector<int16_t> out(source.begin(), source.begin() + to * channels);
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), source.begin() + from * channels, source.begin() + to * channels);
    }
    return out;
}

std::vector<uint8_t> SampleData(const std::vector<uint8_t>& akb) {
    const uint8_t* data = akb.data() + SndGetAkbDataOffset(akb.data());
    return std::vector<uint8_t>(data, data + SndGetAkbDataSize(akb.data()));
}

// A version 3 single-sound file around an Ogg Vorbis stream of `frames` stereo frames at
// 8000 Hz, with a loop, its loop page and, when asked, scrambled sample data.
std::vector<uint8_t> MakeVorbisAkb(const std::vector<uint8_t>& ogg, uint32_t frames, uint32_t loop_start,
                                   uint32_t loop_end, uint32_t loop_page, bool scrambled) {
    const size_t header = 0x44, codec = 8;
    std::vector<uint8_t> b(header + codec + ogg.size());
    std::memcpy(b.data(), "AKB ", 4);
    sndtest::Put16(b, 4, 3);
    sndtest::Put16(b, 6, header);
    sndtest::Put32(b, 8, static_cast<uint32_t>(b.size()));
    b[0x0C] = kAkbFormatVorbis;
    b[0x0D] = 2;
    sndtest::Put16(b, 0x0E, 8000);
    sndtest::Put32(b, 0x10, frames);
    sndtest::Put32(b, 0x14, loop_start);
    sndtest::Put32(b, 0x18, loop_end);
    sndtest::Put32(b, 0x1C, codec);
    sndtest::PutFloat(b, 0x20, 1.0f);
    sndtest::Put32(b, 0x24, 0xFFFFFFFF);
    b[0x2B] = scrambled ? 0x08 : 0;
    for (size_t at : {0x2C, 0x30, 0x34, 0x38}) sndtest::PutFloat(b, at, 1.0f);
    sndtest::Put32(b, header + 4, loop_page);
    for (size_t i = 0; i < ogg.size(); ++i) {
        b[header + codec + i] = scrambled ? ogg[i] ^ kAkbScrambleTable[i & 0xFF] : ogg[i];
    }
    return b;
}

// The same Vorbis packets laid out on pages of `per_page` audio packets each, with the
// granule position each page should carry; the page offsets and granules are listed.
struct Paged {
    std::vector<uint8_t> ogg;
    std::vector<std::pair<size_t, int64_t>> audio_pages;  // offset, granule position
};

Paged Repaginate(const std::vector<uint8_t>& source, int per_page) {
    struct Packet {
        std::vector<uint8_t> bytes;
        int64_t granule;
    };
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(source.size()));
    std::memcpy(buffer, source.data(), source.size());
    ogg_sync_wrote(&sync, static_cast<long>(source.size()));
    ogg_stream_state in;
    bool started = false;
    int serial = 0;
    std::vector<Packet> packets;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            serial = ogg_page_serialno(&page);
            ogg_stream_init(&in, serial);
            started = true;
        }
        ogg_stream_pagein(&in, &page);
        ogg_packet op;
        while (ogg_stream_packetout(&in, &op) == 1) {
            packets.push_back({std::vector<uint8_t>(op.packet, op.packet + op.bytes), op.granulepos});
        }
    }
    ogg_stream_clear(&in);
    ogg_sync_clear(&sync);

    // Each audio packet ends (last block + this block) / 4 frames after the one before;
    // the first ends at 0, the last keeps its own (shortened) position.
    vorbis_info info;
    vorbis_comment comment;
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    std::vector<int64_t> granules(packets.size(), 0);
    long last = 0;
    int64_t position = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        ogg_packet op{};
        op.packet = packets[i].bytes.data();
        op.bytes = static_cast<long>(packets[i].bytes.size());
        op.b_o_s = i == 0;
        op.packetno = static_cast<ogg_int64_t>(i);
        if (i < 3) {
            EXPECT_EQ(vorbis_synthesis_headerin(&info, &comment, &op), 0);
            continue;
        }
        const long block = vorbis_packet_blocksize(&info, &op);
        if (last != 0) position += (last + block) / 4;
        last = block;
        granules[i] = i + 1 == packets.size() ? packets[i].granule : position;
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);

    Paged out;
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    auto flush = [&](bool audio) {
        while (ogg_stream_flush(&os, &page) != 0) {
            if (audio) out.audio_pages.emplace_back(out.ogg.size(), ogg_page_granulepos(&page));
            out.ogg.insert(out.ogg.end(), page.header, page.header + page.header_len);
            out.ogg.insert(out.ogg.end(), page.body, page.body + page.body_len);
        }
    };
    for (size_t i = 0; i < packets.size(); ++i) {
        ogg_packet op{};
        op.packet = packets[i].bytes.data();
        op.bytes = static_cast<long>(packets[i].bytes.size());
        op.b_o_s = i == 0;
        op.e_o_s = i + 1 == packets.size();
        op.granulepos = granules[i];
        op.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&os, &op);
        if (i == 0 || i == 2) flush(false);  // the headers: identification, then the other two
        if (i >= 3 && ((i - 3) % per_page == static_cast<size_t>(per_page - 1) || i + 1 == packets.size())) {
            flush(true);
        }
    }
    ogg_stream_clear(&os);
    return out;
}

// ---- the ring ----------------------------------------------------------------------------

TEST(SndStreamRing, UninitialisedRingWarnsAndAnswersNothing) {
    sndtest::LogCapture log;
    StreamingSound ring;
    int64_t position = 7;
    EXPECT_EQ(ring.GetReadAddr(&position), nullptr);
    EXPECT_FALSE(ring.IsDataEnd());
    EXPECT_EQ(ring.GetReadableSize(), 0u);
    ring.StepOverLoopEnd();
    ring.SetReadBytes(10);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "[warn]StreamingSound::GetReadAddr invalid access!!!\n",
                               "[warn]StreamingSound::IsDataEnd invalid access!!!\n",
                               "[warn]StreamingSound::GetReadableSize invalid access!!!\n",
                               "[warn]StreamingSound::StepOverLoopEnd invalid access!!!\n",
                               "[warn]StreamingSound::SetReadBytes invalid access!!!\n"}));
    uint32_t writable = 99;
    EXPECT_EQ(ring.GetWriteAddr(&writable), nullptr);
    EXPECT_EQ(writable, 0u);
    EXPECT_FALSE(ring.SetWrittenBytes(1));
    EXPECT_FALSE(ring.SetDataEnd());
}

TEST(SndStreamRing, InitializeRefusesSizesThatBreakWholeUnits) {
    auto pcm = sndtest::MakePcmAkb(2, 32000, 100, 0, 0, sndtest::Ramp);  // 4-byte frames
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");          // 512-byte blocks
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");
    auto no_channels = pcm;
    no_channels[0x0D] = 0;
    struct Case {
        const char* what;
        const uint8_t* header;
        uint32_t ring, alignment;
        bool ok;
    } cases[] = {
        {"pcm frames", pcm.data(), 4096, 4, true},
        {"pcm alignment splits a frame", pcm.data(), 4096, 2, false},
        {"ring not whole units", pcm.data(), 4098, 4, false},
        {"no ring", pcm.data(), 0, 4, false},
        {"no alignment", pcm.data(), 4096, 0, false},
        {"no header", nullptr, 4096, 4, false},
        {"pcm without channels", no_channels.data(), 4096, 4, false},
        {"adpcm blocks", adpcm.data(), 2048, 1024, true},
        {"adpcm alignment splits a block", adpcm.data(), 2048, 256, false},
        {"vorbis bytes", vorbis.data(), 3001, 1, true},
    };
    for (const Case& c : cases) {
        StreamingSound ring;
        EXPECT_EQ(ring.Initialize(c.header, c.ring, c.alignment), c.ok) << c.what;
        if (c.ok) {
            EXPECT_FALSE(ring.Initialize(c.header, c.ring, c.alignment)) << c.what << " twice";
        }
    }
}

TEST(SndStreamRing, ReadableSizeStopsAtTheRingEndAndTheDataEnd) {
    auto pcm = sndtest::MakePcmAkb(1, 32000, 100, 0, 0, sndtest::Ramp);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(pcm.data(), 16, 2));
    uint32_t writable = 0;
    uint8_t* write = ring.GetWriteAddr(&writable);
    EXPECT_EQ(writable, 16u);
    for (int i = 0; i < 12; ++i) write[i] = static_cast<uint8_t>(i);
    EXPECT_FALSE(ring.SetWrittenBytes(17));  // more than the ring holds
    EXPECT_TRUE(ring.SetWrittenBytes(12));
    int64_t position = -1;
    const uint8_t* read = ring.GetReadAddr(&position);
    EXPECT_EQ(read, write);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(ring.GetReadableSize(), 12u);
    ring.SetReadBytes(10);
    EXPECT_EQ(ring.GetReadableSize(), 2u);

    // 14 free bytes, 4 of them before the ring's end: the rest wraps to its start.
    write = ring.GetWriteAddr(&writable);
    EXPECT_EQ(writable, 4u);
    EXPECT_TRUE(ring.SetWrittenBytes(4));
    EXPECT_EQ(ring.GetReadableSize(), 6u);
    ring.SetReadBytes(6);
    EXPECT_EQ(ring.GetReadAddr(&position), read);  // back at the ring's start
    EXPECT_EQ(position, 16);
    EXPECT_EQ(ring.GetReadableSize(), 0u);  // an underrun reads nothing

    // An odd piece ends the data: nothing may follow it but the data end.
    EXPECT_TRUE(ring.SetWrittenBytes(3));
    EXPECT_FALSE(ring.SetWrittenBytes(2));
    EXPECT_TRUE(ring.SetDataEnd());
    EXPECT_FALSE(ring.SetDataEnd());  // one data end at a time
    EXPECT_TRUE(ring.SetWrittenBytes(6));  // after the end, from the next whole unit on
    EXPECT_EQ(ring.GetReadableSize(), 3u);  // not past the data end
    EXPECT_FALSE(ring.IsDataEnd());
    ring.SetReadBytes(100);  // never past the data end
    EXPECT_TRUE(ring.IsDataEnd());
    EXPECT_EQ(ring.GetReadableSize(), 0u);
    ring.StepOverLoopEnd();  // no loop: the reader stays at the end
    EXPECT_TRUE(ring.IsDataEnd());
}

TEST(SndStreamRing, StepOverLoopEndGoesToTheLoopStartOfEachFormat) {
    auto pcm = sndtest::MakePcmAkb(2, 32000, 3000, 1000, 2000, sndtest::Ramp);
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm_loop.akb");  // codec loop 100..3000
    sndtest::Put32(adpcm, SndGetAkbCodecBlockOffset(adpcm.data()) + 8, 1500);  // in block 1
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis_loop.akb");
    struct Case {
        const char* what;
        const uint8_t* header;
        uint32_t alignment;
        int64_t loop_start_bytes;
    } cases[] = {
        {"pcm", pcm.data(), 4, 1000 * 4},
        {"adpcm", adpcm.data(), 512, 512},
        {"vorbis", vorbis.data(), 1, SndGetAkbVorbisLoopPage(vorbis.data())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(c.header, 4096, c.alignment));
        ASSERT_TRUE(ring.SetWrittenBytes(c.alignment * 3));
        ASSERT_TRUE(ring.SetDataEnd());
        ring.SetReadBytes(c.alignment);
        ring.StepOverLoopEnd();  // not at the end yet: nothing happens
        int64_t position = 0;
        ring.GetReadAddr(&position);
        EXPECT_EQ(position, c.alignment);
        ring.SetReadBytes(c.alignment * 2);
        ASSERT_TRUE(ring.IsDataEnd());
        ring.StepOverLoopEnd();
        EXPECT_FALSE(ring.IsDataEnd());
        EXPECT_EQ(ring.GetReadableSize(), 0u);
        ring.GetReadAddr(&position);
        EXPECT_EQ(position, c.loop_start_bytes);
        EXPECT_TRUE(ring.SetDataEnd());  // the writer may mark the next end
    }

    // An unaligned data end: reading goes on at the next whole block, where the writer
    // put the loop start's data.
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(adpcm.data(), 2048, 512));
    uint32_t writable = 0;
    uint8_t* base = ring.GetWriteAddr(&writable);
    ASSERT_TRUE(ring.SetWrittenBytes(512));
    ASSERT_TRUE(ring.SetWrittenBytes(100));
    ASSERT_TRUE(ring.SetDataEnd());
    uint8_t* loop = ring.GetWriteAddr(&writable);
    EXPECT_EQ(loop, base + 1024);
    EXPECT_EQ(writable, 1024u);
    ASSERT_TRUE(ring.SetWrittenBytes(512));
    ring.SetReadBytes(612);
    ring.StepOverLoopEnd();
    EXPECT_EQ(ring.GetReadAddr(nullptr), loop);
    EXPECT_EQ(ring.GetReadableSize(), 512u);
}

// ---- PCM ---------------------------------------------------------------------------------

class SndStreamTransfer : public ::testing::Test {
protected:
    // A voice that is never initialised: the transfers reach the ring and the material
    // through it.
    std::unique_ptr<Voice> VoiceFor(const std::vector<uint8_t>& akb, StreamingSound* ring) {
        return std::make_unique<Voice>(nullptr, akb.data(), ring);
    }
};

TEST_F(SndStreamTransfer, PcmComesOutAsWrittenAndEndsWithTheData) {
    for (uint32_t channels : {1u, 2u}) {
        SCOPED_TRACE(channels);
        auto akb = sndtest::MakePcmAkb(channels, 32000, 5000, 0, 0, sndtest::Ramp);
        std::vector<uint8_t> data = SampleData(akb);
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), 3000 * channels, 2 * channels));
        auto voice = VoiceFor(akb, &ring);
        KORV::TransferPcmStreaming t(voice.get());
        EXPECT_EQ(t.GetKind(), Transfer::kPcmStreaming);
        ASSERT_EQ(t.Initialize(1000), Transfer::kOk);  // the start position is ignored
        RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 1200 * channels, 2 * channels);
        Drained d = Drain(t, feeder, SIZE_MAX);
        EXPECT_EQ(d.last_result, Transfer::kLastBlock);
        EXPECT_EQ(d.failures, 0);
        EXPECT_TRUE(t.IsEnded());
        std::vector<int16_t> expected(5000 * channels);
        for (uint32_t n = 0; n < 5000; ++n) {
            for (uint32_t c = 0; c < channels; ++c) expected[n * channels + c] = sndtest::Ramp(n, c);
        }
        EXPECT_EQ(d.samples, expected);
    }
}

TEST_F(SndStreamTransfer, PcmBlocksAreAtMostTheBufferAndAlternate) {
    auto akb = sndtest::MakePcmAkb(2, 32000, 7000, 0, 0, sndtest::Ramp);
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 24000, 4));
    auto voice = VoiceFor(akb, &ring);
    KORV::TransferPcmStreaming t(voice.get());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 24000, 4);
    feeder.Feed();
    const int16_t *a = nullptr, *b = nullptr, *c = nullptr;
    int32_t bytes_a = 0, bytes_b = 0, bytes_c = 0;
    EXPECT_EQ(t.GetBlock(&a, &bytes_a), Transfer::kOk);
    EXPECT_EQ(t.GetBlock(&b, &bytes_b), Transfer::kOk);
    EXPECT_EQ(t.GetBlock(&c, &bytes_c), Transfer::kOk);
    EXPECT_EQ(bytes_a, 8192);  // channels x 4096
    EXPECT_EQ(bytes_b, 8192);
    EXPECT_EQ(bytes_c, 24000 - 16384);  // the ring's end: the rest follows from its start
    EXPECT_NE(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(b[0], 2048);  // frame 2048
}

TEST_F(SndStreamTransfer, PcmLoopGoesOnFromTheLoopStartFrame) {
    // Loop 1000..1500: the writer puts frames 1000..1499 behind each data end.
    auto akb = sndtest::MakePcmAkb(2, 32000, 2000, 1000, 1500, sndtest::Ramp);
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 2400, 4));
    auto voice = VoiceFor(akb, &ring);
    KORV::TransferPcmStreaming t(voice.get());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    RingFeeder feeder(ring, data.data(), {{0, 1500 * 4}, {1000 * 4, 1500 * 4}}, true, 700, 4);
    std::vector<int16_t> expected;
    for (uint32_t n = 0; n < 1500; ++n) {
        expected.push_back(sndtest::Ramp(n, 0));
        expected.push_back(sndtest::Ramp(n, 1));
    }
    expected = Looped(expected, 2, 1000, 1500, 4);
    Drained d = Drain(t, feeder, expected.size());
    EXPECT_EQ(d.failures, 0);
    EXPECT_FALSE(t.IsEnded());
    ASSERT_GE(d.samples.size(), expected.size());
    EXPECT_EQ(FirstMismatch(d.samples, expected, 0, 2), -1);
}

TEST_F(SndStreamTransfer, UnderrunGivesAnEmptyBlockAndPlayGoesOn) {
    // PCM and MS-ADPCM: an empty ring hands out an empty block (answer 0), not an end.
    auto pcm = sndtest::MakePcmAkb(1, 32000, 3000, 0, 0, sndtest::Ramp);
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");
    for (const std::vector<uint8_t>* akb : {&pcm, &adpcm}) {
        const bool is_pcm = akb == &pcm;
        SCOPED_TRACE(is_pcm ? "pcm" : "adpcm");
        std::vector<uint8_t> data = SampleData(*akb);
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb->data(), 1024, is_pcm ? 2 : 512));
        auto voice = VoiceFor(*akb, &ring);
        std::unique_ptr<Transfer> t;
        if (is_pcm) t = std::make_unique<KORV::TransferPcmStreaming>(voice.get());
        else t = std::make_unique<KORV::TransferMSAdpcmStreaming>(voice.get());
        ASSERT_EQ(t->Initialize(0), Transfer::kOk);
        for (int i = 0; i < 2; ++i) {
            Block empty = Next(*t);
            EXPECT_EQ(empty.result, Transfer::kOk);
            EXPECT_TRUE(empty.samples.empty());
        }
        EXPECT_FALSE(t->IsEnded());
        RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 512, is_pcm ? 2 : 512);
        // One piece a turn, so the ring runs dry now and then.
        Drained d = Drain(*t, feeder, SIZE_MAX, 512);
        EXPECT_EQ(d.last_result, Transfer::kLastBlock);
        const std::vector<int16_t> expected =
            is_pcm ? std::vector<int16_t>(reinterpret_cast<const int16_t*>(data.data()),
                                          reinterpret_cast<const int16_t*>(data.data() + data.size()))
                   : ReadRaw("mono_adpcm.raw");
        EXPECT_EQ(d.samples, expected);
    }
}

// ---- MS-ADPCM ----------------------------------------------------------------------------

TEST_F(SndStreamTransfer, MsAdpcmMatchesSoxThroughTheRing) {
    struct Case {
        const char* akb;
        const char* raw;
        uint32_t ring_blocks;
    } cases[] = {
        {"mono_adpcm.akb", "mono_adpcm.raw", 2},
        {"stereo_adpcm.akb", "stereo_adpcm.raw", 1},
        {"mono_partial_adpcm.akb", "mono_partial_adpcm.raw", 2},      // data ends inside a block
        {"stereo_partial_adpcm.akb", "stereo_partial_adpcm.raw", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.akb);
        std::vector<uint8_t> akb = ReadFixture(c.akb);
        std::vector<uint8_t> data = SampleData(akb);
        const uint32_t block = SndGetAkbBlockSize(akb.data());
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), block * c.ring_blocks, block));
        auto voice = VoiceFor(akb, &ring);
        KORV::TransferMSAdpcmStreaming t(voice.get());
        EXPECT_EQ(t.GetKind(), Transfer::kMsAdpcmStreaming);
        ASSERT_EQ(t.Initialize(5000), Transfer::kOk);
        RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, block, block);
        Drained d = Drain(t, feeder, SIZE_MAX);
        EXPECT_EQ(d.last_result, Transfer::kLastBlock);
        EXPECT_TRUE(t.IsEnded());
        EXPECT_EQ(d.samples, ReadRaw(c.raw));
    }
}

TEST_F(SndStreamTransfer, MsAdpcmLoopGoesOnFromTheBlockHoldingTheLoopStart) {
    // Codec loop 1500..3000 of 1012-frame blocks: after the last block written, playback
    // goes on at block 1, from its first frame (1012): streaming drops no frames.
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_loop.akb");
    sndtest::Put32(akb, SndGetAkbCodecBlockOffset(akb.data()) + 8, 1500);
    sndtest::Put32(akb, 0x14, 1500);
    std::vector<uint8_t> data = SampleData(akb);
    ASSERT_EQ(data.size(), 1536u);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 1024, 512));
    auto voice = VoiceFor(akb, &ring);
    KORV::TransferMSAdpcmStreaming t(voice.get());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    RingFeeder feeder(ring, data.data(), {{0, 1536}, {512, 1536}}, true, 512, 512);
    std::vector<int16_t> expected = Looped(ReadRaw("mono_adpcm.raw"), 1, 1012, 3036, 3);
    Drained d = Drain(t, feeder, expected.size());
    EXPECT_EQ(d.failures, 0);
    EXPECT_FALSE(t.IsEnded());
    ASSERT_GE(d.samples.size(), expected.size());
    EXPECT_EQ(FirstMismatch(d.samples, expected, 0, 1), -1);
}

TEST_F(SndStreamTransfer, MsAdpcmAndPcmReadTheDataAsStored) {
    // The streaming MS-ADPCM transfer does not undo scrambling: a ring holding the
    // descrambled blocks of a scrambled material decodes as sox did, the stored bytes
    // do not.
    std::vector<uint8_t> akb = ReadFixture("mono_adpcm_scrambled.akb");
    ASSERT_TRUE(SndIsAkbScrambled(akb.data()));
    std::vector<uint8_t> stored = SampleData(akb);
    std::vector<uint8_t> plain(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) plain[i] = stored[i] ^ kAkbScrambleTable[i & 0xFF];
    for (const std::vector<uint8_t>* data : {&plain, &stored}) {
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), 1536, 512));
        auto voice = VoiceFor(akb, &ring);
        KORV::TransferMSAdpcmStreaming t(voice.get());
        ASSERT_EQ(t.Initialize(0), Transfer::kOk);
        RingFeeder feeder(ring, data->data(), {{0, data->size()}}, false, 512, 512);
        Drained d = Drain(t, feeder, SIZE_MAX);
        EXPECT_EQ(d.samples == ReadRaw("mono_adpcm.raw"), data == &plain);
    }

    // PCM likewise: a material flagged scrambled comes out byte for byte as stored.
    auto pcm = sndtest::MakePcmAkb(1, 32000, 600, 0, 0, sndtest::Ramp);
    std::vector<uint8_t> v3(0x44 - 0x2C, 0);  // the header grows to version 3, scrambled flag set
    std::vector<uint8_t> scrambled(pcm.begin(), pcm.begin() + 0x2C);
    scrambled.insert(scrambled.end(), v3.begin(), v3.end());
    scrambled.insert(scrambled.end(), pcm.begin() + 0x2C, pcm.end());
    sndtest::Put16(scrambled, 4, 3);
    sndtest::Put16(scrambled, 6, 0x44);
    sndtest::Put32(scrambled, 8, static_cast<uint32_t>(scrambled.size()));
    scrambled[0x2B] = 0x08;
    ASSERT_TRUE(SndIsAkbScrambled(scrambled.data()));
    std::vector<uint8_t> data = SampleData(scrambled);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(scrambled.data(), 4096, 2));
    auto voice = VoiceFor(scrambled, &ring);
    KORV::TransferPcmStreaming t(voice.get());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 4096, 2);
    Drained d = Drain(t, feeder, SIZE_MAX);
    ASSERT_EQ(d.samples.size() * 2, data.size());
    EXPECT_EQ(std::memcmp(d.samples.data(), data.data(), data.size()), 0);
}

TEST_F(SndStreamTransfer, MaterialsWhoseSizesCannotBeBufferedFail) {
    sndtest::LogCapture log;
    auto pcm = sndtest::MakePcmAkb(1, 32000, 100, 0, 0, sndtest::Ramp);
    pcm[0x0D] = 3;
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");
    sndtest::Put16(adpcm, SndGetAkbCodecBlockOffset(adpcm.data()) + 2, 6);  // a block without room for its header
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");
    vorbis[0x0D] = 0;
    std::vector<uint8_t> header = ReadFixture("stereo_vorbis.akb");
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(header.data(), 4096, 1));
    auto a = VoiceFor(pcm, &ring);
    auto b = VoiceFor(adpcm, &ring);
    auto c = VoiceFor(vorbis, &ring);
    KORV::TransferPcmStreaming tp(a.get());
    KORV::TransferMSAdpcmStreaming ta(b.get());
    KORV::TransferVorbisStreaming tv(c.get());
    for (Transfer* t : std::initializer_list<Transfer*>{&tp, &ta, &tv}) {
        EXPECT_EQ(t->Initialize(0), Transfer::kFailed);
        EXPECT_EQ(Next(*t).result, Transfer::kFailed);
    }
    // None of this is a shortage of memory.
    EXPECT_TRUE(log.Lines().empty());

    // Without a ring nothing can be streamed.
    std::vector<uint8_t> good = ReadFixture("mono_adpcm.akb");
    auto lonely = VoiceFor(good, nullptr);
    KORV::TransferMSAdpcmStreaming none(lonely.get());
    EXPECT_EQ(none.Initialize(0), Transfer::kFailed);
    EXPECT_EQ(Next(none).result, Transfer::kFailed);
}

// ---- Ogg Vorbis --------------------------------------------------------------------------

TEST_F(SndStreamTransfer, VorbisMatchesOggdecThroughTheRing) {
    std::vector<int16_t> expected = ReadRaw("stereo_ogg.raw");
    ASSERT_EQ(expected.size(), 4000u);
    for (const char* name : {"stereo_vorbis.akb", "stereo_vorbis_scrambled.akb"}) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> akb = ReadFixture(name);
        std::vector<uint8_t> data = SampleData(akb);
        // A ring smaller than the stream: the opening takes what it holds, the decoder
        // fetches the rest as the writer goes on round the ring.
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), 2900, 1));
        auto voice = VoiceFor(akb, &ring);
        KORV::TransferVorbisStreaming t(voice.get());
        EXPECT_EQ(t.GetKind(), Transfer::kVorbisStreaming);
        RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 700);
        feeder.Feed();
        ASSERT_EQ(t.Initialize(2000), Transfer::kOk);  // the start position is ignored
        Drained d = Drain(t, feeder, SIZE_MAX);
        EXPECT_EQ(d.failures, 0);
        EXPECT_EQ(d.last_result, Transfer::kLastBlock);
        EXPECT_TRUE(t.IsEnded());
        ASSERT_EQ(d.samples.size(), expected.size());
        EXPECT_LE(MaxDifference(d.samples, expected, expected.size()), kVorbisTolerance);
    }
}

TEST_F(SndStreamTransfer, VorbisOpeningThatStopsShortOfTheHeadersReadsOnFromTheRing) {
    // The ring was read 2000 bytes into before: the opening data stops at the ring's end,
    // inside the headers, and the decoder fetches the rest from the ring's start.
    std::vector<int16_t> expected = ReadRaw("stereo_ogg.raw");
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis.akb");
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 4000, 1));
    ASSERT_TRUE(ring.SetWrittenBytes(2000));
    ring.SetReadBytes(2000);
    auto voice = VoiceFor(akb, &ring);
    KORV::TransferVorbisStreaming t(voice.get());
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 1000);
    feeder.Feed();
    ASSERT_EQ(ring.GetReadableSize(), 2000u);
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    Drained d = Drain(t, feeder, SIZE_MAX);
    EXPECT_EQ(d.failures, 0);
    EXPECT_EQ(d.last_result, Transfer::kLastBlock);
    ASSERT_EQ(d.samples.size(), expected.size());
    EXPECT_LE(MaxDifference(d.samples, expected, expected.size()), kVorbisTolerance);
}

TEST_F(SndStreamTransfer, VorbisUnderrunIsAReadErrorThatPassesWhenDataComes) {
    sndtest::LogCapture log;
    std::vector<int16_t> expected = ReadRaw("stereo_ogg.raw");
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis.akb");
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 4096, 1));
    auto voice = VoiceFor(akb, &ring);

    // Nothing written yet: the stream cannot be opened.
    KORV::TransferVorbisStreaming early(voice.get());
    EXPECT_EQ(early.Initialize(0), Transfer::kFailed);
    EXPECT_TRUE(log.Has("[warn]ov_open_callbacks failed!!\n"));

    // The headers and a little audio, then 40 bytes a turn: the decoder runs dry again
    // and again ("ov_read error!!!", answer 2) and takes up where it was each time.
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 40);
    feeder.Feed(2850);
    KORV::TransferVorbisStreaming t(voice.get());
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    log.Clear();
    Drained d = Drain(t, feeder, SIZE_MAX, 40);
    EXPECT_GT(d.failures, 0);
    EXPECT_TRUE(log.Has("[warn]ov_read error!!!\n"));
    EXPECT_EQ(d.last_result, Transfer::kLastBlock);
    ASSERT_EQ(d.samples.size(), expected.size());
    EXPECT_LE(MaxDifference(d.samples, expected, expected.size()), kVorbisTolerance);
}

TEST_F(SndStreamTransfer, VorbisLoopResynchronisesOnTheLoopStartFrame) {
    // The fixture: one audio page (also the last), loop 500..1800, loop page = that page.
    std::vector<int16_t> reference = ReadRaw("stereo_ogg.raw");
    std::vector<uint8_t> fixture = ReadFixture("stereo_vorbis_loop.akb");
    std::vector<uint8_t> ogg = SampleData(fixture);

    // The same packets on pages of two, to loop from a page in the middle of the stream.
    Paged paged = Repaginate(ogg, 2);
    ASSERT_GE(paged.audio_pages.size(), 4u);
    const auto& pages = paged.audio_pages;
    auto page_end = [&](size_t i) { return i + 1 < pages.size() ? pages[i + 1].first : paged.ogg.size(); };
    // The data end after the first page whose packets reach past the loop end.
    auto end_for = [&](int64_t loop_end) {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].second >= loop_end + 1) return page_end(i);
        }
        return paged.ogg.size();
    };

    struct Case {
        const char* what;
        std::vector<uint8_t> ogg;
        uint32_t loop_start, loop_end;
        size_t loop_page, data_end;
        bool scrambled;
        uint32_t ring;
    };
    const uint32_t g1 = static_cast<uint32_t>(pages[1].second), g2 = static_cast<uint32_t>(pages[2].second);
    std::vector<Case> cases = {
        {"fixture", ogg, 500, 1800, 2808, ogg.size(), false, 3000},
        {"fixture scrambled", ogg, 500, 1800, 2808, ogg.size(), true, 3000},
        {"first audio page, early frame", paged.ogg, 5, g2 + 3, pages[0].first, end_for(g2 + 3), false, 3000},
        {"middle page", paged.ogg, g1 + 7, g2 + 3, pages[1].first, end_for(g2 + 3), false, 3000},
        {"middle page, its own granule", paged.ogg, g1, g2 + 100, pages[1].first, end_for(g2 + 100), true, 3000},
        {"middle page, whole stream in the opening read", paged.ogg, g1 + 7, 1999, pages[1].first,
         paged.ogg.size(), false, 8192},
        // Far enough from the page for packets to be walked without decoding.
        {"fixture, late loop start", ogg, 1300, 1900, 2808, ogg.size(), false, 3000},
        {"first audio page, late frame", paged.ogg, 1500, 1700, pages[0].first, end_for(1700), true, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.loop_start, c.loop_end);
        std::vector<uint8_t> akb = MakeVorbisAkb(c.ogg, 2000, c.loop_start, c.loop_end,
                                                 static_cast<uint32_t>(c.loop_page), c.scrambled);
        ASSERT_TRUE(SndCheckAkbData(akb.data(), akb.size()));
        std::vector<uint8_t> stored = SampleData(akb);
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), c.ring, 1));
        auto voice = VoiceFor(akb, &ring);
        KORV::TransferVorbisStreaming t(voice.get());
        RingFeeder feeder(ring, stored.data(), {{0, c.data_end}, {c.loop_page, c.data_end}}, true, 600);
        feeder.Feed();
        ASSERT_EQ(t.Initialize(0), Transfer::kOk);
        // The loop end frame plays, then the loop start frame follows.
        std::vector<int16_t> expected = Looped(reference, 2, c.loop_start, c.loop_end + 1, 3);
        Drained d = Drain(t, feeder, expected.size());
        EXPECT_EQ(d.failures, 0);
        EXPECT_FALSE(t.IsEnded());
        ASSERT_GE(d.samples.size(), expected.size());
        EXPECT_EQ(FirstMismatch(d.samples, expected, kVorbisTolerance, 2), -1);
    }
}

TEST_F(SndStreamTransfer, VorbisLoopWithoutItsDataIsAReadError) {
    // The writer has not put the loop start's page behind the data end in time: the
    // decoder cannot be put back on the loop.
    sndtest::LogCapture log;
    std::vector<uint8_t> akb = ReadFixture("stereo_vorbis_loop.akb");
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 4096, 1));
    auto voice = VoiceFor(akb, &ring);
    KORV::TransferVorbisStreaming t(voice.get());
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 4096);
    feeder.Feed();
    ASSERT_EQ(t.Initialize(0), Transfer::kOk);
    size_t frames = 0;
    int32_t result = Transfer::kOk;
    for (int i = 0; i < 20 && result == Transfer::kOk; ++i) {
        Block b = Next(t);
        result = b.result;
        frames += b.samples.size() / 2;
    }
    EXPECT_EQ(result, Transfer::kFailed);
    EXPECT_GT(frames, 0u);  // the blocks before the one that reached the loop end
    EXPECT_LT(frames, 1801u);
    EXPECT_TRUE(log.Has("[warn]ov_read error!!!\n"));
    EXPECT_FALSE(t.IsEnded());
}

// ---- voices ----------------------------------------------------------------------------

class SndStreamVoice : public sndtest::QuietMixer {};

TEST_F(SndStreamVoice, StreamingPcmVoicePlaysTheRingAndEnds) {
    auto akb = sndtest::MakePcmAkb(2, 32000, 3000, 0, 0, [](uint32_t n, uint32_t c) {
        return static_cast<int16_t>(c ? -3 * static_cast<int>(n) : 3 * n);
    });
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 16384, 4));
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 4096, 4);
    feeder.Feed();
    Voice voice(nullptr, akb.data(), &ring);
    ASSERT_EQ(voice.Initialize(1, 250), 0);  // the start position is ignored
    EXPECT_EQ(voice.GetTransfer()->GetKind(), Transfer::kPcmStreaming);
    voice.Start();
    std::vector<int16_t> all;
    for (int i = 0; i < 8 && !voice.IsEnded(); ++i) {
        feeder.Feed();
        std::vector<int16_t> block = Render();
        all.insert(all.end(), block.begin(), block.end());
    }
    EXPECT_TRUE(voice.IsEnded());
    ASSERT_GE(all.size(), 2999u * 2);
    for (uint32_t n = 0; n < 2999; ++n) {  // the last frame waits in the window
        ASSERT_NEAR(all[n * 2], 3 * static_cast<int>(n), 1) << n;
        ASSERT_NEAR(all[n * 2 + 1], -3 * static_cast<int>(n), 1) << n;
    }
}

TEST_F(SndStreamVoice, EachFormatStreamsThroughTheMixer) {
    struct Case {
        const char* akb;
        uint32_t alignment;
        Transfer::Kind kind;
    } cases[] = {
        {"stereo_adpcm.akb", 1024, Transfer::kMsAdpcmStreaming},
        {"stereo_vorbis.akb", 1, Transfer::kVorbisStreaming},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.akb);
        std::vector<uint8_t> akb = ReadFixture(c.akb);
        std::vector<uint8_t> data = SampleData(akb);
        StreamingSound ring;
        ASSERT_TRUE(ring.Initialize(akb.data(), 4096, c.alignment));
        RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 1024, c.alignment);
        feeder.Feed();
        Voice voice(nullptr, akb.data(), &ring);
        ASSERT_EQ(voice.Initialize(1, 0), 0);
        EXPECT_EQ(voice.GetTransfer()->GetKind(), c.kind);
        voice.Start();
        long loud = 0;
        int blocks = 0;
        for (; blocks < 40 && !voice.IsEnded(); ++blocks) {
            feeder.Feed();
            std::vector<int16_t> block = Render();
            loud += std::count_if(block.begin(), block.end(), [](int16_t s) { return std::abs(s) > 1000; });
        }
        EXPECT_TRUE(voice.IsEnded());
        EXPECT_GT(loud, 1000);
        EXPECT_GT(blocks, 3);
    }
}

TEST_F(SndStreamVoice, StreamingFailuresLeaveTheVoiceEnded) {
    sndtest::LogCapture log;
    // Sources of the sound system that earlier tests left stay: none is added here.
    const auto sources = CoreSystem::GetSourceCount();
    auto odd = sndtest::MakePcmAkb(1, 32000, 100, 0, 0, sndtest::Ramp);
    odd[0x0C] = 3;
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(odd.data(), 1024, 2));
    Voice unknown(nullptr, odd.data(), &ring);
    EXPECT_EQ(unknown.Initialize(1, 0), 255);
    EXPECT_TRUE(unknown.IsEnded());
    EXPECT_TRUE(log.Has("[warn]akb file unkwon audio format!!! 3\n"));

    // A voice without a ring, and a stream with nothing written: the transfer fails.
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm.akb");
    Voice lonely(nullptr, adpcm.data());
    EXPECT_EQ(lonely.Initialize(1, 0), 255);
    EXPECT_TRUE(lonely.IsEnded());
    EXPECT_TRUE(log.Has("[warn][Error] Voice::Initialize transfer initialize failed\n"));
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis.akb");
    StreamingSound empty;
    ASSERT_TRUE(empty.Initialize(vorbis.data(), 4096, 1));
    Voice silent(nullptr, vorbis.data(), &empty);
    EXPECT_EQ(silent.Initialize(1, 0), 255);
    EXPECT_TRUE(silent.IsEnded());
    EXPECT_EQ(CoreSystem::GetSourceCount(), sources);
}

TEST_F(SndStreamVoice, WriterOnAnotherThread) {
    // The writer fills a small ring from its own thread while the mixer plays it.
    auto akb = sndtest::MakePcmAkb(1, 32000, 20000, 0, 0, sndtest::Ramp);
    std::vector<uint8_t> data = SampleData(akb);
    StreamingSound ring;
    ASSERT_TRUE(ring.Initialize(akb.data(), 2048, 2));
    RingFeeder feeder(ring, data.data(), {{0, data.size()}}, false, 256, 2);
    feeder.Feed();
    Voice voice(nullptr, akb.data(), &ring);
    ASSERT_EQ(voice.Initialize(1, 0), 0);
    auto* t = voice.GetTransfer();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        while (!stop.load()) {
            feeder.Feed(256);
            std::this_thread::yield();
        }
    });
    std::vector<int16_t> all;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!t->IsEnded() && std::chrono::steady_clock::now() < deadline) {
        Block b = Next(*t);
        if (b.samples.empty()) std::this_thread::yield();
        all.insert(all.end(), b.samples.begin(), b.samples.end());
    }
    stop = true;
    writer.join();
    ASSERT_EQ(all.size(), 20000u);
    for (uint32_t n = 0; n < 20000; ++n) ASSERT_EQ(all[n], sndtest::Ramp(n, 0)) << n;
}

std::atomic<long> g_oggAllocations{0};
void* CountingMalloc(size_t n) { g_oggAllocations++; return std::malloc(n); }
void* CountingCalloc(size_t c, size_t n) { g_oggAllocations++; return std::calloc(c, n); }
void* CountingRealloc(void* p, size_t n) { g_oggAllocations++; return std::realloc(p, n); }

TEST_F(SndStreamVoice, RenderingAllocatesNothing) {
    // Looping streams of each format, the Vorbis loop resynchronising every 0.2 s.
    SndOggSetAllocHooks(CountingMalloc, CountingCalloc, CountingRealloc, nullptr);
    auto pcm = sndtest::MakePcmAkb(2, 32000, 3000, 500, 2500, sndtest::Ramp);
    std::vector<uint8_t> adpcm = ReadFixture("mono_adpcm_loop.akb");
    std::vector<uint8_t> vorbis = ReadFixture("stereo_vorbis_loop.akb");
    std::vector<uint8_t> pcm_data = SampleData(pcm), adpcm_data = SampleData(adpcm), vorbis_data = SampleData(vorbis);
    StreamingSound rings[3];
    ASSERT_TRUE(rings[0].Initialize(pcm.data(), 8192, 4));
    ASSERT_TRUE(rings[1].Initialize(adpcm.data(), 2048, 512));
    ASSERT_TRUE(rings[2].Initialize(vorbis.data(), 4096, 1));
    RingFeeder feeders[3] = {
        {rings[0], pcm_data.data(), {{0, 2500 * 4}, {500 * 4, 2500 * 4}}, true, 4096, 4},
        {rings[1], adpcm_data.data(), {{0, adpcm_data.size()}, {0, adpcm_data.size()}}, true, 512, 512},
        {rings[2], vorbis_data.data(), {{0, vorbis_data.size()}, {2808, vorbis_data.size()}}, true, 1024},
    };
    Voice a(nullptr, pcm.data(), &rings[0]);
    Voice b(nullptr, adpcm.data(), &rings[1]);
    Voice c(nullptr, vorbis.data(), &rings[2]);
    Voice* voices[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        feeders[i].Feed();
        ASSERT_EQ(voices[i]->Initialize(1, 0), 0);
        voices[i]->Start();
    }
    auto turn = [&] {
        for (auto& f : feeders) f.Feed();
        CoreSystem::RenderBlock();
    };
    for (int i = 0; i < 40; ++i) turn();  // the Vorbis decoder settles its working storage
    g_oggAllocations = 0;
    {
        sndtest::AllocationCounter counter;
        for (int i = 0; i < 60; ++i) turn();  // about 1 s: five Vorbis loops
        EXPECT_EQ(counter.Count(), 0);
    }
    EXPECT_EQ(g_oggAllocations.load(), 0);
    for (Voice* v : voices) EXPECT_FALSE(v->IsEnded());
    SndOggSetAllocHooks(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

}  // namespace streaming_test
