// The sound library's hot paths: mixing 32 voices for one second of output (reported as
// a multiple of real time), MS-ADPCM decoding and Vorbis decoding (decoded frames per
// second and multiple of real time at the material's rate).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "sound/akb_reader.h"
#include "sound/mixer.h"
#include "sound/ms_adpcm.h"
#include "sound/sample_transfer.h"
#include "sound/voice.h"

namespace {

// Blocks of one second of output: 32000 / 512, rounded up.
constexpr int kBlocksPerSecond = (CoreSystem::kOutputRate + CoreSystem::kBlockFrames - 1) / CoreSystem::kBlockFrames;
// The 63 blocks make 32256 frames, so one iteration renders 1.008 s, and the real-time counter is
// based on that rather than on a flat second.
constexpr double kSecondsPerIteration = double(kBlocksPerSecond) * CoreSystem::kBlockFrames / CoreSystem::kOutputRate;

// Stores the low 16 bits, low byte first: 0x1234 becomes 34 12. Nothing is grown or checked, so
// the vector must already reach past `at + 1`.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A version 0 single-sound file; `codec` and `data` follow the header.
std::vector<uint8_t> MakeAkb(uint8_t format, uint32_t channels, uint32_t rate, uint32_t frames, uint32_t loop_start,
                             uint32_t loop_end, const std::vector<uint8_t>& codec, const std::vector<uint8_t>& data) {
    // The header starts zeroed, so the bytes not written below stay 0.
    std::vector<uint8_t> b(0x20);
    std::memcpy(b.data(), "AKB ", 4);
    Put16(b, 6, 0x20);
    b[0x0C] = format;
    b[0x0D] = static_cast<uint8_t>(channels);
    Put16(b, 0x0E, rate);
    Put32(b, 0x10, frames);
    Put32(b, 0x14, loop_start);
    Put32(b, 0x18, loop_end);
    Put32(b, 0x1C, static_cast<uint32_t>(codec.size()));
    b.insert(b.end(), codec.begin(), codec.end());
    b.insert(b.end(), data.begin(), data.end());
    // The total size can only be filled in here, after both inserts have given the file its final
    // length.
    Put32(b, 8, static_cast<uint32_t>(b.size()));
    return b;
}

// A linear congruential generator: the same seed gives the same bytes on every run, which keeps
// timings comparable. Bits 16 to 23 are taken because the lowest bits of such a generator repeat
// after very short cycles.
std::vector<uint8_t> Noise(size_t bytes, uint32_t seed) {
    std::vector<uint8_t> out(bytes);
    for (auto& v : out) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<uint8_t>(seed >> 16);
    }
    return out;
}

// MS-ADPCM blocks of arbitrary codes (any bytes decode; predictors kept in range).
std::vector<uint8_t> AdpcmData(uint32_t block_size, uint32_t blocks, uint32_t channels) {
    std::vector<uint8_t> data = Noise(size_t{block_size} * blocks, 99);
    for (uint32_t i = 0; i < blocks; ++i) {
        // An MS-ADPCM block opens with one predictor byte per channel, an index into seven
        // coefficient pairs, hence 0 to 6. In stereo data with 1024-byte blocks these are bytes 0
        // and 1, then 1024 and 1025.
        for (uint32_t c = 0; c < channels; ++c) data[size_t{i} * block_size + c] %= 7;
    }
    return data;
}

// Yields an empty vector when the file cannot be opened, so callers test for that. QX7_VORBIS_AKB,
// when set, replaces the repository path altogether.
std::vector<uint8_t> ReadVorbisFixture() {
    std::string path = (BenchRepoRoot() / "tests/data/sound/stereo_vorbis.akb").string();
    if (const char* override_path = std::getenv("QX7_VORBIS_AKB")) path = override_path;
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// 32 looping voices: PCM, MS-ADPCM and Vorbis, mono and stereo, at several rates and
// pitches, rendered for one second of output.
void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    // Has to precede the initialisation, as SDL reads this variable when its audio starts. The
    // last argument overwrites a value already in the environment.
    setenv("SDL_AUDIODRIVER", "qx7-bench-no-device", 1);  // nothing clocks the mixer
    CoreSystem::Initialize(2);
    const bool decoded = state.range(0) != 0;

    // The voices get raw pointers into these buffers, so the list is completed before the first
    // voice is made and, being declared earlier, outlives them all.
    std::vector<std::vector<uint8_t>> materials;
    // PCM: 2 s of noise at 22050, 32000 and 44100 Hz, mono and stereo, looping.
    for (uint32_t rate : {22050u, 32000u, 44100u}) {
        for (uint32_t channels : {1u, 2u}) {
            uint32_t frames = rate * 2;
            // Samples take 2 bytes per channel: 22050 Hz stereo gives 44100 frames and 176400
            // bytes. Adding the channel count to the rate gives each material its own seed.
            materials.push_back(MakeAkb(kAkbFormatPcm, channels, rate, frames, 0, frames, {},
                                        Noise(size_t{frames} * channels * 2, rate + channels)));
        }
    }
    std::vector<uint8_t> vorbis = ReadVorbisFixture();
    if (decoded) {
        // MS-ADPCM: 2 s at 32000 Hz, mono and stereo, looping over all of it.
        for (uint32_t channels : {1u, 2u}) {
            // The block grows with the channel count, leaving 512 bytes per channel. In the usual
            // layout that is 1012 frames a block, so 64 blocks come to 64768 frames, about 2.02 s.
            uint32_t block = 512 * channels, per_block = SndAdpcmFramesPerBlock(block, channels), blocks = 64;
            uint32_t frames = per_block * blocks;
            // The codec header repeats the frame count and loop points and adds the block size,
            // which the main header does not hold.
            std::vector<uint8_t> codec(16);
            Put16(codec, 2, block);
            Put32(codec, 4, frames);
            Put32(codec, 8, 0);
            Put32(codec, 12, frames);
            materials.push_back(MakeAkb(kAkbFormatMsAdpcm, channels, 32000, frames, 0, frames, codec,
                                        AdpcmData(block, blocks, channels)));
        }
        // Without the fixture the decoded run still goes ahead, with eight materials instead of
        // nine, so its figures are not comparable with a run that has it.
        if (!vorbis.empty()) {
            // The Vorbis fixture, made to loop over its whole length.
            Put32(vorbis, 0x14, 0);
            Put32(vorbis, 0x18, SndGetAkbLength(vorbis.data()) - 1);
            materials.push_back(vorbis);
        }
    }

    std::vector<std::unique_ptr<KORV::Voice>> voices;
    for (int i = 0; i < 32; ++i) {
        // Materials are dealt out in turn. With nine of them the first five get four voices each
        // and the other four get three.
        auto voice = std::make_unique<KORV::Voice>(nullptr, materials[i % materials.size()].data());
        if (voice->Initialize(0, 0) != 0) {
            state.SkipWithError("voice initialisation failed");
            return;
        }
        // Pitch climbs from 0.75 for voice 0 to 1.37 for voice 31, while pan goes from -1 to 1.
        voice->SetPitch(0.75f + 0.02f * i);
        voice->SetPan(-1.0f + 2.0f * i / 31);
        voice->SetVolume(0.05f);
        voice->Start();
        voices.push_back(std::move(voice));
    }
    for (auto _ : state) {
        for (int b = 0; b < kBlocksPerSecond; ++b) CoreSystem::RenderBlock();
    }
    // kIsRate divides the value by the elapsed time: 100 iterations in 0.5 s give 100.8 / 0.5, or
    // 201.6 times real time.
    state.counters["x_realtime"] = benchmark::Counter(kSecondsPerIteration * state.iterations(),
                                                      benchmark::Counter::kIsRate);
    // The order matters: the voices let go of their sources, one more block lets the mixer free
    // them, and only then is the system released.
    voices.clear();
    CoreSystem::RenderBlock();  // frees the released sources
    CoreSystem::Release();
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Arg(0)->Arg(1)->ArgName("decoded")->Unit(benchmark::kMillisecond);

void BM_MsAdpcmDecode(benchmark::State& state) {
    const uint32_t channels = static_cast<uint32_t>(state.range(0));
    const uint32_t block = 512 * channels, blocks = 256;
    const uint32_t per_block = SndAdpcmFramesPerBlock(block, channels);
    std::vector<uint8_t> data = AdpcmData(block, blocks, channels);
    // Room for four blocks of 16-bit samples. The read call takes its limit in bytes, hence the
    // doubled size there.
    std::vector<int16_t> out(size_t{per_block} * channels * 4);
    for (auto _ : state) {
        // Opening and closing are inside the timed loop, so each iteration decodes from the first
        // block and the decoder's setup counts towards the result.
        AdpcmDecoder* d = SndAdpcmOpen(data.data(), static_cast<uint32_t>(data.size()), channels, block, 0, 0, 0, false);
        while (SndAdpcmRead(d, out.data(), static_cast<uint32_t>(out.size() * 2)) > 0) {
            benchmark::DoNotOptimize(out.data());
        }
        SndAdpcmClose(d);
    }
    // The frame count is derived from the block layout, not summed from the reads, so it holds
    // only while each iteration decodes all 256 blocks.
    const double frames = double(per_block) * blocks * state.iterations();
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime_32k"] = benchmark::Counter(frames / 32000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MsAdpcmDecode)->Arg(1)->Arg(2)->ArgName("channels");

void BM_VorbisDecode(benchmark::State& state) {
    std::vector<uint8_t> akb = ReadVorbisFixture();
    if (akb.empty()) {
        state.SkipWithError("tests/data/sound/stereo_vorbis.akb not found (set QX7_VORBIS_AKB)");
        return;
    }
    double frames = 0;
    for (auto _ : state) {
        // A new transfer per iteration restarts the stream from its beginning; its construction
        // and setup are timed too.
        KORV::TransferOggVorbis transfer(akb.data());
        transfer.Initialize(0);
        const int16_t* block = nullptr;
        int32_t bytes = 0;
        while (transfer.GetBlock(&block, &bytes) == KORV::Transfer::kOk) {
            // Bytes become frames at 2 bytes per sample and channel: 4096 stereo bytes are 1024
            // frames.
            frames += bytes / (2.0 * SndGetAkbChannels(akb.data()));
            benchmark::DoNotOptimize(block);
        }
    }
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / SndGetAkbSampleRate(akb.data()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VorbisDecode);

}  // namespace

BENCHMARK_MAIN();
