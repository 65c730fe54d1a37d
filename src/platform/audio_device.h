// Our stand-in for the audio API that the sound library's output expects, on SDL2 audio.
//
// The shape is that of a voice-based engine: an engine that reports its devices and a
// critical error through an engine callback, one mastering voice (the device), and
// source voices that play buffers submitted to them in order and call the voice
// callback's OnBufferEnd on the audio thread as each buffer finishes. A submitted buffer
// stays the caller's memory until its OnBufferEnd.
//
// On SDL2: the engine brings the SDL audio subsystem up (it counts 0 devices when no
// driver can start), a source voice is an SDL audio device of the voice's format
// (tried when the voice is made, opened at its first Start, so that nothing, not even
// silence, is played before), whose callback copies the queued buffers out (silence
// when none is queued).
// SDL has no thread that reports a lost device, so the engine looks for one when the
// owner calls PollDeviceLoss and then calls OnCriticalError itself.
//
// Tests choose SDL's "dummy" or "disk" driver (SDL_AUDIODRIVER, SDL_DISKAUDIOFILE,
// SDL_DISKAUDIODELAY=0 for no pacing), or an unknown driver name for "no device".
#pragma once

#include <cstdint>

namespace audio {

// The 16-bit PCM wave format of a source voice (an extensible PCM format record).
struct WaveFormat {
    uint16_t format_tag;         // 1 PCM or 0xFFFE extensible with a PCM sub-format
    uint16_t channels;
    uint32_t samples_per_sec;
    uint32_t avg_bytes_per_sec;
    uint16_t block_align;
    uint16_t bits_per_sample;
    uint16_t extra_size;         // 22 for the extensible form
    uint16_t valid_bits_per_sample;
    uint32_t channel_mask;
    bool sub_format_pcm;
};

// The callbacks of a source voice; every one but OnBufferEnd is never called here.
class IVoiceCallback {
public:
    virtual void OnVoiceProcessingPassStart(uint32_t bytes_required) {}
    virtual void OnVoiceProcessingPassEnd() {}
    virtual void OnStreamEnd() {}
    virtual void OnBufferStart(void* context) {}
    virtual void OnBufferEnd(void* context) = 0;  // audio thread
    virtual void OnLoopEnd(void* context) {}
    virtual void OnVoiceError(void* context, int32_t error) {}

protected:
    ~IVoiceCallback() = default;
};

class IEngineCallback {
public:
    virtual void OnProcessingPassStart() {}
    virtual void OnProcessingPassEnd() {}
    virtual void OnCriticalError(int32_t error) = 0;

protected:
    ~IEngineCallback() = default;
};

class SourceVoice {
public:
    // Queues a whole buffer (no loop); false when the queue (64 buffers) is full.
    virtual bool SubmitSourceBuffer(const void* data, uint32_t bytes, void* context) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;  // at once
    // Drops every queued buffer without calling OnBufferEnd.
    virtual bool FlushSourceBuffers() = 0;
    // Closes the device (waits for its audio thread) and deletes the voice.
    virtual void DestroyVoice() = 0;
    // Buffers queued and not yet finished.
    virtual uint32_t GetQueuedCount() = 0;

protected:
    virtual ~SourceVoice() = default;
};

class MasteringVoice {
public:
    virtual void DestroyVoice() = 0;

protected:
    virtual ~MasteringVoice() = default;
};

class Engine {
public:
    // `processors` is accepted for shape only.
    virtual bool Initialize(uint32_t flags, uint32_t processors) = 0;
    virtual void RegisterForCallbacks(IEngineCallback* callback) = 0;
    // False when the query fails; *count 0 when no device can be used.
    virtual bool GetDeviceCount(uint32_t* count) = 0;
    virtual bool CreateMasteringVoice(MasteringVoice** voice, uint32_t channels, uint32_t rate,
                                      uint32_t flags, uint32_t device_index) = 0;
    virtual bool CreateSourceVoice(SourceVoice** voice, const WaveFormat& format, uint32_t flags,
                                   float max_frequency_ratio, IVoiceCallback* callback) = 0;
    virtual bool StartEngine() = 0;
    virtual void StopEngine() = 0;
    // Calls the engine callback's OnCriticalError when the device of a playing source
    // voice has gone away since the last poll.
    virtual void PollDeviceLoss() = 0;
    // Deletes the engine; its voices must be destroyed first.
    virtual void Release() = 0;

protected:
    virtual ~Engine() = default;
};

// A new engine, or null when it cannot be created.
Engine* CreateEngine();

// ---- test controls -------------------------------------------------------------------
// Makes CreateEngine fail (answer null).
void SetEngineCreationFails(bool fails);

}  // namespace audio
