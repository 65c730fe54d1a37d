// A voice joins one playing sound to the mixer: it picks the sample transfer for the
// sound's material, creates a mixer source at the material's rate and channel count,
// keeps two decoded blocks queued on it, and passes volume, pitch, pan, start, pause and
// stop through. The mixer tells it on the audio thread when a queued block has been used
// up; it answers with the next block, and reports its end once the transfer has no more
// data and the source's queue is empty.
#pragma once

#include <atomic>
#include <cstdint>

#include "sound/mixer.h"

namespace KORV {

class SoundImpl;
class StreamingSound;
class Transfer;

class VoiceBase {
public:
    virtual ~VoiceBase() = default;
    virtual uint8_t Initialize(uint8_t streaming, int32_t start_ms) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPitch(float ratio) = 0;
    virtual void SetPan(float pan) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual int32_t Update(int32_t elapsed_ms) = 0;
    virtual uint8_t IsEnded() = 0;
};

class Voice : public VoiceBase, public Object, public ICoreSourceCallback {
public:
    // `material`: the material header within the AKB data (for a single-sound file the
    // file's header). `sound` owns the voice. `streaming`: the ring of a streaming sound,
    // from which its streaming transfer reads; none for an on-memory sound.
    Voice(SoundImpl* sound, const uint8_t* material, StreamingSound* streaming = nullptr);
    // Releases the source (the mixer frees it at its next block), then the transfer.
    ~Voice() override;

    // 0 or 255; every failure leaves the voice ended. With streaming = 1 the transfer
    // reads the voice's ring (and fails without one); the start position is then ignored.
    uint8_t Initialize(uint8_t streaming, int32_t start_ms) override;
    // Queues two blocks, then starts the source.
    void Start() override;
    // Ended, and the source pauses.
    void Stop() override;
    void SetVolume(float volume) override;
    void SetPitch(float ratio) override;
    void SetPan(float pan) override;
    void Pause() override;
    void Resume() override;
    int32_t Update(int32_t elapsed_ms) override { return 0; }
    uint8_t IsEnded() override { return ended_.load(); }

    void OnBlockUsed() override;

    CoreSource* GetSource() const { return source_; }
    Transfer* GetTransfer() const { return transfer_; }
    const uint8_t* GetMaterial() const { return material_; }
    StreamingSound* GetStreamingSound() const { return streaming_; }

private:
    void QueueNextBlock();

    SoundImpl* sound_;
    const uint8_t* material_;
    StreamingSound* streaming_;
    CoreSource* source_ = nullptr;
    Transfer* transfer_ = nullptr;
    std::atomic<uint8_t> ended_{0};
};

}  // namespace KORV
