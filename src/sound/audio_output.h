// The mixer's audio output: one engine, one mastering voice and one source voice of the
// mixer's format (platform/audio_device.h). The source voice's buffer-end callback is the
// mixer's clock: each finished buffer renders and submits the next block. Without a
// usable device a dummy output thread takes over the clock, rendering whole blocks at
// the output rate so that sounds keep advancing and finishing without being heard; the
// update thread's supervision brings the device back once there is one.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/audio_device.h"
#include "sound/mixer.h"

class CoreAudioOutXA2 : public audio::IVoiceCallback, public audio::IEngineCallback, public KORV::Object {
public:
    using RenderCallback = void (*)();

    enum DeviceState : int32_t { kNoDevice = 0, kRunning = 1, kFailed = 2 };

    explicit CoreAudioOutXA2(RenderCallback render);
    ~CoreAudioOutXA2() override;

    // 0, or 255 (no engine, no device, or the voices cannot be made).
    uint8_t Initialize();
    // 0 without doing anything when suspended or without a source voice; 255 when the
    // voice refuses the buffer.
    uint8_t SubmitBuffer(const int16_t* samples, uint32_t bytes);
    // Two silent buffers of 1024 bytes, then the source voice starts.
    void StartVoice();
    // The update thread's output check, each turn while the output holds an engine.
    void Supervise();
    uint8_t StartDummyOutput();
    uint8_t StopDummyOutput();
    uint8_t Suspend();
    uint8_t Resume();
    // Stops the dummy output and destroys the voices and the engine.
    void Release();

    bool HasEngine() const { return engine_ != nullptr; }
    bool HasSourceVoice() const { return sourceVoice_.load() != nullptr; }
    bool IsSuspended() const { return suspended_.load() != 0; }
    bool IsOutputReady() const { return outputReady_.load() != 0; }
    int32_t GetDeviceState() const { return deviceState_.load(); }
    bool IsDummyRunning() const { return dummyThread_.joinable(); }
    bool DummyStopRequested() const { return dummyStop_.load() != 0; }

    void OnBufferEnd(void* context) override;
    void OnCriticalError(int32_t error) override;

    // One pass of the dummy output loop, without its sleep: renders the whole blocks
    // that the time since the last pass allows. The dummy thread calls it every 16 ms.
    struct DummyClock {
        uint64_t last_ms;
        uint64_t frames_per_ms;
        uint64_t backlog;  // frames owed
    };
    static DummyClock StartDummyClock();
    void RunDummyPass(DummyClock* clock);

private:
    bool CreateEngine();      // create, initialise, register the callback
    void DestroyVoices();
    void DestroyEngine();
    bool CreateMasteringVoice();
    bool CreateSourceVoice();  // of the mixer's format
    bool CreateVoices();       // both

    audio::Engine* engine_ = nullptr;
    audio::MasteringVoice* masteringVoice_ = nullptr;
    std::atomic<audio::SourceVoice*> sourceVoice_{nullptr};
    std::atomic<RenderCallback> render_;
    uint8_t silence_[1024] = {};
    std::atomic<uint8_t> suspended_{0};
    std::atomic<uint8_t> outputReady_{0};
    std::atomic<int32_t> deviceState_{kNoDevice};
    std::atomic<uint8_t> dummyStop_{1};
    std::thread dummyThread_;
};

// The dummy output thread's body.
void SndDummyOutputThread(CoreAudioOutXA2* output);
