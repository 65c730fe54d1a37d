/*
 * Plays queued PCM buffers through SDL behind an engine and voice interface. The caller asks for
 * the device count first, since that brings up SDL's audio subsystem, without which no voice is
 * created; then it creates a source voice, submits buffers and starts it. From there SDL's audio
 * thread pulls bytes from the voice's ring queue and reports finished buffers through the
 * callback. Sound needs both the voice and the engine running. The engine keeps a pointer to its
 * one source voice, to pass on start and stop and to poll for a lost device.
 */
#include "platform/audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace audio {
namespace {

std::atomic<bool> g_creationFails{false};

class SdlEngine;

class SdlSourceVoice final : public SourceVoice {
public:
    SdlSourceVoice(SdlEngine* engine, IVoiceCallback* callback) : engine_(engine), callback_(callback) {}

    // Opens the device once to learn that it can be opened, and closes it again: a
    // paused SDL device still plays silence (the disk driver writes it to its file),
    // while a voice plays nothing before its first Start, which opens it for good.
    bool Open(const WaveFormat& format) {
        want_ = SDL_AudioSpec{};
        want_.freq = static_cast<int>(format.samples_per_sec);
        want_.format = AUDIO_S16SYS;
        want_.channels = static_cast<Uint8>(format.channels);
        // Counted in sample frames: with two channels of 16 bits, 512 frames make 2048 bytes.
        want_.samples = 512;
        want_.callback = &SdlSourceVoice::Fill;
        want_.userdata = this;
        SDL_AudioSpec have{};
        // With 0 as the allowed changes SDL converts to whatever the hardware takes, so Fill can
        // rely on the format in want_ and `have` needs no check.
        SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want_, &have, 0);
        if (probe == 0) return false;
        SDL_CloseAudioDevice(probe);
        return true;
    }

    bool SubmitSourceBuffer(const void* data, uint32_t bytes, void* context) override {
        std::lock_guard<std::mutex> lock(queueLock_);
        if (count_ == kCapacity) return false;
        // Only the pointer is kept, so the memory must stay valid until OnBufferEnd reports it or
        // a flush drops it. The slot wraps around the ring: head 60 with 10 entries queued writes
        // slot 6.
        queue_[(head_ + count_) % kCapacity] = Entry{static_cast<const uint8_t*>(data), bytes, 0, context};
        ++count_;
        return true;
    }

    bool Start() override {
        if (device_ == 0) {
            SDL_AudioSpec have{};
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want_, &have, 0);
            if (device_ == 0) {
                openFailed_ = true;  // reported as a lost device by the next poll
                return false;
            }
        }
        started_ = true;
        // SDL opens a device paused, so this call sets playback going. While the engine is stopped
        // the device stays paused, and StartEngine resumes it through ApplyEngineState.
        SDL_PauseAudioDevice(device_, EngineRunning() ? 0 : 1);
        return true;
    }

    bool Stop() override {
        // The queue and the position inside its head entry are left alone, so a later Start goes
        // on where playback stopped.
        started_ = false;
        if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
        return true;
    }

    // Dropped entries get no OnBufferEnd. Fill copies under the same lock, so once this returns
    // the audio thread no longer reads their data.
    bool FlushSourceBuffers() override {
        std::lock_guard<std::mutex> lock(queueLock_);
        head_ = 0;
        count_ = 0;
        return true;
    }

    void DestroyVoice() override;

    uint32_t GetQueuedCount() override {
        std::lock_guard<std::mutex> lock(queueLock_);
        return count_;
    }

    // Follows the engine being started or stopped.
    void ApplyEngineState() {
        if (device_ != 0) SDL_PauseAudioDevice(device_, started_ && EngineRunning() ? 0 : 1);
    }

    bool DeviceLost() const {
        if (openFailed_) return true;
        // SDL reports a working open device as playing or paused; stopped means it has given the
        // device up, for example after it was unplugged.
        return device_ != 0 && started_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED;
    }

private:
    struct Entry {
        const uint8_t* data;
        uint32_t bytes;
        uint32_t position;
        void* context;
    };
    static constexpr uint32_t kCapacity = 64;

    bool EngineRunning() const;

    // SDL's audio thread: copy queued buffers out in order; a finished buffer is
    // reported after the queue lock is let go, so the callback may submit the next.
    static void SDLCALL Fill(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<SdlSourceVoice*>(userdata);
        uint32_t left = static_cast<uint32_t>(length);
        while (left > 0) {
            void* finished_context = nullptr;
            bool finished = false;
            {
                std::lock_guard<std::mutex> lock(self->queueLock_);
                if (self->count_ == 0) break;
                Entry& entry = self->queue_[self->head_];
                // A request may span entries or end inside one: with 2048 bytes wanted and 1500
                // left in the head entry, 1500 are copied now and 548 come from the next.
                // `position` marks where a partly played entry resumes.
                uint32_t n = std::min(left, entry.bytes - entry.position);
                std::memcpy(stream, entry.data + entry.position, n);
                stream += n;
                left -= n;
                entry.position += n;
                if (entry.position >= entry.bytes) {
                    finished = true;
                    finished_context = entry.context;
                    self->head_ = (self->head_ + 1) % kCapacity;
                    --self->count_;
                }
            }
            if (finished && self->callback_ != nullptr) self->callback_->OnBufferEnd(finished_context);
        }
        if (left > 0) std::memset(stream, 0, left);  // nothing queued: silence
    }

    SdlEngine* engine_;
    IVoiceCallback* callback_;
    SDL_AudioSpec want_{};
    SDL_AudioDeviceID device_ = 0;  // open from the first Start on
    std::atomic<bool> started_{false};
    std::atomic<bool> openFailed_{false};
    std::mutex queueLock_;
    Entry queue_[kCapacity] = {};
    uint32_t head_ = 0;
    uint32_t count_ = 0;
};

// Holds no device or state, because the source voice opens the device itself; it only gives the
// caller an object to destroy.
class SdlMasteringVoice final : public MasteringVoice {
public:
    void DestroyVoice() override { delete this; }
};

class SdlEngine final : public Engine {
public:
    bool Initialize(uint32_t flags, uint32_t processors) override { return true; }

    void RegisterForCallbacks(IEngineCallback* callback) override { callback_ = callback; }

    bool GetDeviceCount(uint32_t* count) override {
        *count = 0;
        // Started once and kept up until Release, which quits it once, as SDL counts these calls.
        // A failed start is tried again at the next query.
        if (!subsystemUp_) {
            // No driver that can start means no device, not a failed query.
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return true;
            subsystemUp_ = true;
        }
        int n = SDL_GetNumAudioDevices(0);
        // -1: the driver cannot list its devices, but its default one may still open.
        *count = n < 0 ? 1u : static_cast<uint32_t>(n);
        return true;
    }

    bool CreateMasteringVoice(MasteringVoice** voice, uint32_t channels, uint32_t rate,
                              uint32_t flags, uint32_t device_index) override {
        *voice = nullptr;
        if (!subsystemUp_) return false;
        *voice = new (std::nothrow) SdlMasteringVoice();
        return *voice != nullptr;
    }

    bool CreateSourceVoice(SourceVoice** voice, const WaveFormat& format, uint32_t flags,
                           float max_frequency_ratio, IVoiceCallback* callback) override {
        *voice = nullptr;
        // Tag 1 is plain PCM; 0xFFFE is the extensible form, which counts only when its subformat
        // says PCM. The 16-bit test below matches the sample format that Open requests.
        bool pcm = format.format_tag == 1 || (format.format_tag == 0xFFFE && format.sub_format_pcm);
        if (!subsystemUp_ || !pcm || format.bits_per_sample != 16 || format.channels == 0 ||
            format.samples_per_sec == 0) {
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(voicesLock_);
            if (voice_ != nullptr) return false;  // one source voice is all the library uses
        }
        auto* created = new (std::nothrow) SdlSourceVoice(this, callback);
        if (created == nullptr) return false;
        if (!created->Open(format)) {
            delete created;
            return false;
        }
        std::lock_guard<std::mutex> lock(voicesLock_);
        voice_ = created;
        *voice = created;
        // A new voice gets a loss report of its own.
        lostReported_ = false;
        return true;
    }

    bool StartEngine() override {
        // Set before the voice is told, because ApplyEngineState reads this flag to choose between
        // pausing and playing.
        running_ = true;
        std::lock_guard<std::mutex> lock(voicesLock_);
        if (voice_ != nullptr) voice_->ApplyEngineState();
        return true;
    }

    void StopEngine() override {
        running_ = false;
        std::lock_guard<std::mutex> lock(voicesLock_);
        if (voice_ != nullptr) voice_->ApplyEngineState();
    }

    // The loss is judged under the lock, so the voice cannot be deleted meanwhile: DestroyVoice
    // must pass through Forget first. The callback runs after the lock is released, since a call
    // from it back into the engine would otherwise deadlock. Each voice is reported at most once,
    // however often this is polled.
    void PollDeviceLoss() override {
        bool lost;
        {
            std::lock_guard<std::mutex> lock(voicesLock_);
            lost = voice_ != nullptr && !lostReported_ && voice_->DeviceLost();
            if (lost) lostReported_ = true;
        }
        if (lost && callback_ != nullptr) callback_->OnCriticalError(-1);
    }

    // The pointer is dead afterwards. A source voice has to be destroyed before this, because its
    // DestroyVoice still calls Forget on the engine.
    void Release() override {
        if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        delete this;
    }

    void Forget(SdlSourceVoice* voice) {
        std::lock_guard<std::mutex> lock(voicesLock_);
        if (voice_ == voice) voice_ = nullptr;
    }

    bool IsRunning() const { return running_; }

private:
    IEngineCallback* callback_ = nullptr;
    bool subsystemUp_ = false;
    // True from the start, so a voice can play without StartEngine until StopEngine is called.
    std::atomic<bool> running_{true};
    std::mutex voicesLock_;
    SdlSourceVoice* voice_ = nullptr;
    bool lostReported_ = false;
};

bool SdlSourceVoice::EngineRunning() const { return engine_->IsRunning(); }

void SdlSourceVoice::DestroyVoice() {
    // Forget comes first so that the engine can no longer reach a voice being torn down; the
    // device closes before the delete because Fill uses the queue and its lock until then.
    // OnBufferEnd must not call this, as it runs on the very thread the close waits for.
    engine_->Forget(this);
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread
    delete this;
}

}  // namespace

Engine* CreateEngine() {
    // The forced failure looks the same to the caller as a failed allocation: null.
    if (g_creationFails.load()) return nullptr;
    return new (std::nothrow) SdlEngine();
}

void SetEngineCreationFails(bool fails) { g_creationFails.store(fails); }

}  // namespace audio
