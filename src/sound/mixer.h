// The software mixer: output format, render and output buffers, master volume and the
// list of mixer sources.
//
// CoreSystem renders blocks of 512 output frames (2 channels, 32000 Hz, 16-bit) on the
// audio thread whenever the output wants the next one. A CoreSource is one source: a
// queue of at most two blocks of 16-bit PCM that its voice keeps filled, played at the
// source's own rate, pitch, volume and pan and resampled by linear interpolation.
//
// Locks: SourceListLock guards the list links only (never held while a source mixes or
// is destroyed); each source has a mix lock, held for its whole mix, taken before its
// state lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <mutex>

class CoreAudioOutXA2;

namespace KORV {

// Root of the library's objects.
class Object {
public:
    virtual ~Object() = default;
};

// A linked list whose nodes the owner allocates on append and frees on removal.
template <class T>
class List {
public:
    struct Node {
        Node* previous;
        Node* next;
        T value;
    };
    Node* head = nullptr;
    Node* tail = nullptr;
    uint32_t count = 0;

    // Appends a node for `value`; null when the node cannot be allocated.
    Node* Append(T value);
    // Unlinks and deletes `node`; answers its successor.
    Node* Remove(Node* node);
};

// Told by a source, on the audio thread and under the source's mix lock, each time one
// of its queued blocks has been used up. May call SubmitBuffer and GetQueuedCount of
// the same source.
class ICoreSourceCallback {
public:
    virtual void OnBlockUsed() = 0;

protected:
    ~ICoreSourceCallback() = default;
};

class ICoreSource {
public:
    virtual ~ICoreSource() = default;
    virtual int32_t GetQueuedCount() = 0;
    virtual uint8_t Start() = 0;
    virtual uint8_t Pause() = 0;
    virtual uint8_t Release() = 0;
    virtual uint8_t SetVolume(float volume) = 0;
    virtual uint8_t SetPitch(float ratio) = 0;
    virtual uint8_t SetPan(float pan) = 0;
    virtual uint8_t SubmitBuffer(const int16_t* samples, uint32_t bytes) = 0;
};

class CoreSource : public ICoreSource, public Object {
public:
    enum State : int32_t { kNotInitialized = 0, kInitialized = 1, kPaused = 2, kPlaying = 3, kReleased = 4 };

    CoreSource() = default;
    ~CoreSource() override = default;

    int32_t GetQueuedCount() override;
    // 0, or 255 when the state is 0 or 4.
    uint8_t Start() override;
    uint8_t Pause() override;
    // State 4 in every case; the mixer destroys the source at its next block. Nothing
    // may touch the source afterwards.
    uint8_t Release() override;
    uint8_t SetVolume(float volume) override;
    uint8_t SetPitch(float ratio) override;
    uint8_t SetPan(float pan) override;  // -1.0 (left) to 1.0 (right)
    // 0 when queued; 255 when the state is 0 or 4, two blocks are queued already, or the
    // length is not a whole number of frames. The memory stays the caller's.
    uint8_t SubmitBuffer(const int16_t* samples, uint32_t bytes) override;

    // Channel counts above 2 are refused (255).
    uint8_t Initialize(uint32_t rate, uint32_t channels, ICoreSourceCallback* callback,
                       uint32_t output_channels);
    // Adds this source's frames into `render` (interleaved floats, `bytes` long).
    void Mix(float* render, uint32_t bytes, uint32_t output_channels, uint32_t output_rate,
             float master_volume);

    int32_t GetState();
    // The audio thread's test before it destroys a source: true when released, read
    // under the mix lock, so that a Release still inside its locks has left them.
    bool IsReleasedForMixer();

private:
    struct Block {
        const int16_t* samples;
        uint32_t bytes;
    };

    bool TakeFrame(int16_t* into);  // next frame of the current block into `into`
    // The steady part of a mix to stereo output: frames of the current block for as
    // long as it has any, over locals, reading the block in place. Answers the frames
    // produced (at most `count`); `out` moves on by as many.
    template <int kChannels>
    uint32_t MixWithinBlock(float*& out, uint32_t count, const float (&gain)[2][2], float step);

    std::mutex stateLock_;
    std::mutex mixLock_;
    int32_t state_ = kNotInitialized;
    ICoreSourceCallback* callback_ = nullptr;
    uint8_t firstBlock_ = 1;
    uint32_t rate_ = 0;
    uint32_t channels_ = 0;
    std::atomic<int32_t> queued_{0};  // written under the state lock, read without it
    uint32_t current_ = 0;
    uint32_t framesLeft_ = 0;
    uint32_t windowFrames_ = 0;
    float fraction_ = 0.0f;
    Block blocks_[2] = {};
    const int16_t* read_ = nullptr;  // next frame of the current block
    int16_t older_[2] = {};
    int16_t newer_[2] = {};
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    uint32_t outputChannels_ = 2;
    float matrix_[4] = {};  // [output channel x source channels + source channel]
};

}  // namespace KORV

// A timed value moving linearly from start to target; every fade of the library is one.
struct InterpolatedParam {
    float start = 0.0f;
    float target = 0.0f;
    int32_t elapsed = 0;   // ms
    int32_t duration = 0;  // ms
    uint32_t flags = 0;    // bit 0: running

    float Value() const;
    // Continues from the current value towards `target` over `duration` ms.
    void Set(float target_value, int32_t duration_ms);
    void Advance(int32_t ms);
    bool Running() const { return flags & 1; }
};

// The process-wide mixer.
class CoreSystem {
public:
    static constexpr uint32_t kBlockFrames = 512;
    static constexpr uint32_t kOutputRate = 32000;

    // 0, or 255 when the buffers cannot be allocated. Creates and starts the output;
    // a missing device is not a failure (the dummy output clocks the mixer later).
    // Called again, it first releases the output and buffers of the earlier call.
    static uint8_t Initialize(uint32_t channels);
    // Stops and frees the output and the buffers.
    static void Release();
    static uint8_t CreateSource(KORV::CoreSource** out, uint32_t rate, uint32_t channels,
                                KORV::ICoreSourceCallback* callback);
    // Renders one block and hands it to the output. Audio thread only.
    static void RenderBlock();
    static float GetMasterVolume();
    static uint8_t OutputSuspend();
    static uint8_t OutputResume();

    static uint32_t GetChannels();
    static uint32_t GetRate();
    static CoreAudioOutXA2* GetOutput();
    // The update turn's step of the master volume.
    static void AdvanceMasterVolume(int32_t ms);
    // The master volume record. The audio thread reads it under its own lock (through
    // GetMasterVolume); set it directly only while nothing renders.
    static InterpolatedParam MasterVolume;

    // The count of sources in the list (sources released but not yet destroyed count).
    static uint32_t GetSourceCount();
    // For tests and tools: the block that the last RenderBlock wrote, its length in
    // bytes in `bytes`; null before the first block.
    static const int16_t* GetLastBlock(uint32_t* bytes);
    // For tests and tools: called on the audio thread with every rendered block.
    using BlockObserver = void (*)(const int16_t* block, uint32_t bytes, void* context);
    static void SetBlockObserver(BlockObserver observer, void* context);
};
