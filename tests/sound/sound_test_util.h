// Helpers shared by the sound library tests: fixtures, small AKB builders, log capture,
// allocation counting and a mixer without any clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_log.h"

namespace sndtest {

inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(QX7_TEST_DATA) + "/sound/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<int16_t> ReadRaw(const std::string& name) {
    std::vector<uint8_t> bytes = ReadFixture(name);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return samples;
}

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutFloat(std::vector<uint8_t>& b, size_t at, float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    Put32(b, at, v);
}

// A version 1 single-sound file of 16-bit PCM whose sample n of channel c is
// `sample(n, c)`.
template <class Fn>
std::vector<uint8_t> MakePcmAkb(uint32_t channels, uint32_t rate, uint32_t frames, uint32_t loop_start,
                                uint32_t loop_end, Fn sample) {
    const size_t header = 0x2C;
    std::vector<uint8_t> b(header + size_t{frames} * channels * 2);
    std::memcpy(b.data(), "AKB ", 4);
    Put16(b, 4, 1);
    Put16(b, 6, header);
    Put32(b, 8, static_cast<uint32_t>(b.size()));
    b[0x0C] = 1;
    b[0x0D] = static_cast<uint8_t>(channels);
    Put16(b, 0x0E, rate);
    Put32(b, 0x10, frames);
    Put32(b, 0x14, loop_start);
    Put32(b, 0x18, loop_end);
    Put32(b, 0x1C, 0);
    PutFloat(b, 0x20, 1.0f);
    Put32(b, 0x24, 0);
    for (uint32_t n = 0; n < frames; ++n) {
        for (uint32_t c = 0; c < channels; ++c) {
            Put16(b, header + (size_t{n} * channels + c) * 2, static_cast<uint16_t>(sample(n, c)));
        }
    }
    return b;
}

// Frame n of a ramp that identifies its position: channel 0 = n, channel 1 = -n.
inline int16_t Ramp(uint32_t n, uint32_t c) { return static_cast<int16_t>(c == 0 ? n : -static_cast<int32_t>(n)); }

// Captures the library's log lines while alive.
class LogCapture {
public:
    LogCapture() { SndSetLogSink(&LogCapture::Sink, this); }
    ~LogCapture() { SndSetLogSink(nullptr, nullptr); }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool Has(const std::string& line) {
        for (const auto& l : Lines()) {
            if (l == line) return true;
        }
        return false;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    static void Sink(const char* line, void* self) {
        auto* capture = static_cast<LogCapture*>(self);
        std::lock_guard<std::mutex> lock(capture->mutex_);
        capture->lines_.emplace_back(line);
    }
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Counts operator new calls (any thread) while at least one counter is alive; defined
// in alloc_counter.cpp.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    long Count() const;

private:
    long start_;
};

// The mixer brought up with an audio driver that does not exist: there is no device,
// so nothing clocks it and tests render blocks themselves.
class QuietMixer : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "qx7-no-such-driver", 1);
        ASSERT_EQ(CoreSystem::Initialize(2), 0);
    }
    void TearDown() override {
        CoreSystem::SetBlockObserver(nullptr, nullptr);
        // Released sources are freed by the next render; every test releases its own.
        CoreSystem::RenderBlock();
        EXPECT_EQ(CoreSystem::GetSourceCount(), 0u);
        CoreSystem::Release();
    }
    // Renders one block and answers a copy of it (interleaved stereo, 512 frames).
    std::vector<int16_t> Render() {
        CoreSystem::RenderBlock();
        uint32_t bytes = 0;
        const int16_t* block = CoreSystem::GetLastBlock(&bytes);
        return std::vector<int16_t>(block, block + bytes / 2);
    }
};

}  // namespace sndtest
