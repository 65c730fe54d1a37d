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
#include <utility>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_log.h"
#include "support/test_paths.h"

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

// An AKB2 bank material (0x20-byte header, no codec block) of 16-bit PCM.
template <class Fn>
std::vector<uint8_t> MakePcmMaterial(uint32_t channels, uint32_t rate, uint32_t frames, uint32_t loop_start,
                                     uint32_t loop_end, Fn sample) {
    std::vector<uint8_t> m(0x20 + size_t{frames} * channels * 2);
    m[0] = 1;
    m[1] = 1;
    m[2] = static_cast<uint8_t>(channels);
    Put16(m, 4, 0x20);
    Put16(m, 6, rate);
    Put32(m, 8, frames * channels * 2);
    Put32(m, 0x0C, frames);
    Put32(m, 0x10, loop_start);
    Put32(m, 0x14, loop_end);
    for (uint32_t n = 0; n < frames; ++n) {
        for (uint32_t c = 0; c < channels; ++c) {
            Put16(m, 0x20 + (size_t{n} * channels + c) * 2, static_cast<uint16_t>(sample(n, c)));
        }
    }
    return m;
}

// One sound record of a bank made by MakeBank.
struct BankSound {
    uint8_t play_type = 1;
    uint32_t sound_id = 0;
    uint8_t priority = 0;
    uint32_t category = 0;       // 1-based, 0 none
    float volume = 1.0f;
    std::vector<uint8_t> rules;  // empty: a rule block without rules
    std::vector<std::pair<uint8_t, std::vector<uint8_t>>> materials;  // weight, material
};

// An "AKB2" bank of version 1 holding `sounds` in order.
inline std::vector<uint8_t> MakeBank(const std::vector<BankSound>& sounds) {
    const size_t header = 0x18;
    std::vector<uint8_t> b(header + 16 * sounds.size());
    std::memcpy(b.data(), "AKB2", 4);
    b[4] = 1;
    Put16(b, 6, header);
    Put16(b, 0x0C, static_cast<uint32_t>(sounds.size()));
    for (size_t i = 0; i < sounds.size(); ++i) {
        const BankSound& s = sounds[i];
        while (b.size() % 4) b.push_back(0);
        const size_t record = b.size();
        Put32(b, header + 16 * i + 4, static_cast<uint32_t>(record));
        std::vector<uint8_t> rules = s.rules;
        if (rules.empty()) rules.assign(28, 0);
        const size_t table = 0x38;
        size_t at = table + 16 * s.materials.size() + rules.size();
        at += (4 - at % 4) % 4;
        std::vector<uint8_t> r(at);
        r[0] = 1;
        r[1] = s.play_type;
        Put16(r, 2, table);
        PutFloat(r, 4, s.volume);
        Put32(r, 8, s.sound_id);
        r[0x0E] = s.priority;
        r[0x0F] = static_cast<uint8_t>(s.materials.size());
        r[0x10] = 255;
        Put32(r, 0x14, s.category);
        std::copy(rules.begin(), rules.end(), r.begin() + table + 16 * s.materials.size());
        for (size_t j = 0; j < s.materials.size(); ++j) {
            r[table + 16 * j + 1] = s.materials[j].first;
            Put16(r, table + 16 * j + 2, 16);
            Put32(r, table + 16 * j + 4, static_cast<uint32_t>(r.size()));
            r.insert(r.end(), s.materials[j].second.begin(), s.materials[j].second.end());
            while (r.size() % 4) r.push_back(0);
        }
        b.insert(b.end(), r.begin(), r.end());
    }
    Put32(b, 8, static_cast<uint32_t>(b.size()));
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
