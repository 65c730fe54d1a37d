/*
 * Turns the queued PCM of all playing sources into one 16-bit block each time the output asks for
 * it. RenderThunk leads into RenderBlock, which clears a float buffer, lets each source add its
 * frames, clamps and converts the sum, and passes the block to the observer and the output. Within
 * a source, Mix moves frames from a two-slot queue through a window of two neighbouring frames and
 * interpolates between them. Other threads change a source through setters under its state lock
 * and give it up with Release; the render loop then deletes it. CoreSystem::Initialize sets the
 * channel count that CreateSource gives each source, so it comes first.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <numbers>

#include "sound/audio_output.h"
#include "sound/sound_log.h"

namespace KORV {

// A failed allocation leaves the list as it was.
template <class T>
typename List<T>::Node* List<T>::Append(T value) {
    Node* node = new (std::nothrow) Node{tail, nullptr, value};
    if (node == nullptr) return nullptr;
    if (tail != nullptr) tail->next = node; else head = node;
    tail = node;
    ++count;
    return node;
}

// Frees the node but not what `value` points to; the caller deals with that. The successor is read
// before the delete so that a walk can go on from it.
template <class T>
typename List<T>::Node* List<T>::Remove(Node* node) {
    Node* next = node->next;
    if (node->previous != nullptr) node->previous->next = next; else head = next;
    if (next != nullptr) next->previous = node->previous; else tail = node->previous;
    --count;
    delete node;
    return next;
}

namespace {
// The square root of one half: two outputs at this gain carry together the power of one at 1.0.
constexpr float kHalfPowerGain = 0.70710677f;
}

int32_t CoreSource::GetQueuedCount() { return queued_; }

int32_t CoreSource::GetState() {
    std::lock_guard<std::mutex> lock(stateLock_);
    return state_;
}

// Queue, window and fraction are left alone, so a paused source goes on exactly where it stopped.
uint8_t CoreSource::Start() {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    state_ = kPlaying;
    return 0;
}

// Takes effect at the next block: a Mix already under way has read the state and finishes its
// frames.
uint8_t CoreSource::Pause() {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    state_ = kPaused;
    return 0;
}

uint8_t CoreSource::Release() {
    // Never marked released in the middle of its mix: once this returns, no mix reads the
    // caller's blocks or calls its callback again. The audio thread reads the released
    // state only under the mix lock (IsReleasedForMixer), so it cannot free the source
    // before this call has let go of both locks.
    std::lock_guard<std::mutex> mix(mixLock_);
    std::lock_guard<std::mutex> lock(stateLock_);
    state_ = kReleased;
    return 0;
}

bool CoreSource::IsReleasedForMixer() {
    std::lock_guard<std::mutex> mix(mixLock_);
    std::lock_guard<std::mutex> lock(stateLock_);
    return state_ == kReleased;
}

// Stored without clamping; Mix copies it once per block, so a change is heard from the next block
// on.
uint8_t CoreSource::SetVolume(float volume) {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    volume_ = volume;
    return 0;
}

uint8_t CoreSource::SetPitch(float ratio) {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    pitch_ = ratio;
    return 0;
}

uint8_t CoreSource::SetPan(float pan) {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    float x = std::clamp(pan, -1.0f, 1.0f);
    // Maps -1..1 to a quarter turn, so the squares of the two gains add up to 1 at each position.
    // Pan 0 gives 0.707 for both, the same as the matrix from Initialize; pan 0.5 gives about 0.38
    // and 0.92.
    float angle = (x + 1.0f) / 2.0f * (std::numbers::pi_v<float> / 2.0f);
    // With equal channel counts on both sides the pan changes nothing, yet the call still answers
    // 0.
    if (channels_ == 1 && outputChannels_ == 2) {
        matrix_[0] = std::cos(angle);
        matrix_[1] = std::sin(angle);
    } else if (channels_ == 2 && outputChannels_ == 1) {
        matrix_[0] = std::cos(angle);
        matrix_[1] = std::sin(angle);
    }
    return 0;
}

uint8_t CoreSource::SubmitBuffer(const int16_t* samples, uint32_t bytes) {
    std::lock_guard<std::mutex> lock(stateLock_);
    // Must come before the length test, which would divide by zero while channels_ is still 0.
    if (state_ == kNotInitialized || state_ == kReleased) return 255;
    if (queued_ >= 2 || bytes % (2 * channels_) != 0) return 255;
    // With one block queued, `current_` is the slot Mix reads, so the new block goes into the
    // other; with none queued, Mix looks in `current_` next.
    uint32_t slot = queued_ == 0 ? current_ : current_ ^ 1;
    // Only the pointer is kept, so the samples must stay valid and unchanged until the block is
    // used up or Release has returned.
    blocks_[slot] = Block{samples, bytes};
    ++queued_;
    return 0;
}

uint8_t CoreSource::Initialize(uint32_t rate, uint32_t channels, ICoreSourceCallback* callback,
                               uint32_t output_channels) {
    // The window and matrix arrays have room for two channels at most.
    if (channels > 2 || channels == 0) return 255;
    std::lock_guard<std::mutex> lock(stateLock_);
    rate_ = rate;
    channels_ = channels;
    callback_ = callback;
    outputChannels_ = output_channels;
    state_ = kInitialized;
    std::fill(std::begin(matrix_), std::end(matrix_), 0.0f);
    if (output_channels == 2) {
        if (channels == 1) {
            matrix_[0] = kHalfPowerGain;
            matrix_[1] = kHalfPowerGain;
        } else {
            matrix_[0] = 1.0f;  // left from left
            // Row 1, column 1: 1 x 2 + 1 = 3. The cross terms at 1 and 2 stay 0.
            matrix_[3] = 1.0f;  // right from right
        }
    } else if (channels == 1) {
        matrix_[0] = 1.0f;
    } else {
        matrix_[0] = kHalfPowerGain;
        matrix_[1] = kHalfPowerGain;
    }
    return 0;
}

// False means the block is used up, and leaves `into` untouched. `read_` counts samples, so it
// moves by the channel count.
bool CoreSource::TakeFrame(int16_t* into) {
    if (framesLeft_ == 0) return false;
    for (uint32_t c = 0; c < channels_; ++c) into[c] = read_[c];
    read_ += channels_;
    --framesLeft_;
    return true;
}

// Mix calls this only with two frames in the window and at least one left in the block, so it
// yields at least one frame and the caller's loop moves on.
template <int kChannels>
uint32_t CoreSource::MixWithinBlock(float*& out, uint32_t count, const float (&gain)[2][2], float step) {
    // The same steps as the general path in Mix, in the same order of operations, so
    // that the output is the same to the bit.
    float older[kChannels], newer[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        older[c] = older_[c];
        newer[c] = newer_[c];
    }
    float fraction = fraction_;
    const int16_t* read = read_;
    uint32_t left = framesLeft_;
    uint32_t window = windowFrames_;
    float* o = out;
    uint32_t made = 0;
    // Stops as soon as the block is empty, because the next frame must come from the following
    // block, which only Mix can open.
    while (made < count && left > 0) {
        float t[kChannels];
        for (int c = 0; c < kChannels; ++c) t[c] = older[c] + (newer[c] - older[c]) * fraction;
        for (int h = 0; h < 2; ++h) {
            float sum = 0.0f;
            for (int c = 0; c < kChannels; ++c) sum += t[c] * gain[h][c];
            o[h] += sum;
        }
        o += 2;
        ++made;
        fraction += step;
        // One output frame may pass several source frames: fraction 0.6 with step 2.5 makes 3.1,
        // so the window slides three times and 0.1 remains.
        while (fraction >= 1.0f) {
            fraction -= 1.0f;
            if (window == 2 && left > 0) {  // the usual step: the window slides one frame
                for (int c = 0; c < kChannels; ++c) {
                    older[c] = newer[c];
                    newer[c] = read[c];
                }
                read += kChannels;
                --left;
                continue;
            }
            // The block ran out during the slide: the window shrinks, and Mix fills it up from the
            // next block.
            if (window > 0) {
                for (int c = 0; c < kChannels; ++c) older[c] = newer[c];
                --window;
            }
            if (left > 0) {
                float* slot = window == 0 ? older : newer;
                for (int c = 0; c < kChannels; ++c) slot[c] = read[c];
                read += kChannels;
                --left;
                ++window;
            }
        }
    }
    for (int c = 0; c < kChannels; ++c) {
        // The floats hold whole 16-bit samples copied from the block, so the way back loses
        // nothing.
        older_[c] = static_cast<int16_t>(older[c]);
        newer_[c] = static_cast<int16_t>(newer[c]);
    }
    fraction_ = fraction;
    read_ = read;
    framesLeft_ = left;
    windowFrames_ = window;
    out = o;
    return made;
}

void CoreSource::Mix(float* render, uint32_t bytes, uint32_t output_channels, uint32_t output_rate,
                     float master_volume) {
    const uint32_t frames = bytes / (output_channels * 4);
    std::lock_guard<std::mutex> mix(mixLock_);
    int32_t queued;
    float volume, pitch, matrix[4];
    {
        // Copied in one go and then unlocked, so setters on other threads do not wait for the
        // whole mix and one block uses one set of values.
        std::lock_guard<std::mutex> lock(stateLock_);
        if (state_ != kPlaying) return;
        queued = queued_;
        volume = volume_;
        pitch = pitch_;
        std::copy(std::begin(matrix_), std::end(matrix_), matrix);
    }

    float gain[2][2] = {};
    for (uint32_t h = 0; h < output_channels; ++h) {
        for (uint32_t j = 0; j < channels_; ++j) {
            // Brings a full-scale sample to 1.0 at unity gain; RenderBlock multiplies by 32767
            // again after the sum.
            gain[h][j] = master_volume * volume * matrix[h * channels_ + j] / 32767.0f;
        }
    }
    // Source frames per output frame: 48000 Hz into 32000 Hz at pitch 1 gives 1.5.
    const float step = rate_ == output_rate ? pitch : pitch * (static_cast<float>(rate_) / static_cast<float>(output_rate));
    // Written as a negation so that NaN is refused too. The source adds nothing and its queue
    // stays as it is.
    if (!(step > 0.0f)) return;

    // The first frame goes to `older_`, the second to `newer_`; the window must hold fewer than
    // two on entry.
    auto push = [this](const int16_t* frame) {
        int16_t* slot = windowFrames_ == 0 ? older_ : newer_;
        for (uint32_t c = 0; c < channels_; ++c) slot[c] = frame[c];
        ++windowFrames_;
    };
    auto take_into_window = [&] {
        int16_t frame[2];
        if (!TakeFrame(frame)) return false;
        push(frame);
        return true;
    };

    float* out = render;
    uint32_t produced = 0;
    while (produced < frames && queued >= 1) {
        // (a) Move on when the current block has given all its frames to the window.
        while (framesLeft_ == 0) {
            // Set at the start and after the queue ran dry: `current_` then names a block not yet
            // read, so there is none to take off the queue.
            if (firstBlock_) {
                firstBlock_ = 0;
            } else {
                {
                    std::lock_guard<std::mutex> lock(stateLock_);
                    // Both change under one lock, since SubmitBuffer works out its slot from the
                    // pair.
                    --queued_;
                    current_ ^= 1;
                }
                // Called with the state lock released, because the callback may call SubmitBuffer,
                // which takes it.
                if (callback_ != nullptr) callback_->OnBlockUsed();
            }
            {
                std::lock_guard<std::mutex> lock(stateLock_);
                // Read again, as the callback may just have queued a block.
                queued = queued_;
            }
            if (queued <= 0) {
                // The slot that the next submit fills holds no used block.
                firstBlock_ = 1;
                break;
            }
            const Block& block = blocks_[current_];
            framesLeft_ = block.bytes / (2 * channels_);
            read_ = block.samples;
            while (windowFrames_ < 2 && take_into_window()) {
            }
        }
        // (b) One output frame from the window.
        if (windowFrames_ < 2) break;
        if (output_channels == 2 && framesLeft_ > 0) {
            // Most frames: inside the current block, away from its edges.
            produced += channels_ == 1 ? MixWithinBlock<1>(out, frames - produced, gain, step)
                                       : MixWithinBlock<2>(out, frames - produced, gain, step);
            continue;
        }
        // Reached for output that is not stereo, or when the window holds the last frames of the
        // queue.
        for (uint32_t h = 0; h < output_channels; ++h) {
            float sum = 0.0f;
            for (uint32_t j = 0; j < channels_; ++j) {
                float o = older_[j], n = newer_[j];
                // With older 100, newer 200 and fraction 0.25 this is 125 before the gain.
                sum += (o + (n - o) * fraction_) * gain[h][j];
            }
            out[h] += sum;
        }
        out += output_channels;
        ++produced;
        // (c) Advance through the source.
        fraction_ += step;
        while (fraction_ >= 1.0f) {
            fraction_ -= 1.0f;
            if (windowFrames_ > 0) {
                for (uint32_t c = 0; c < channels_; ++c) older_[c] = newer_[c];
                --windowFrames_;
            }
            // When the block has no frame left the window stays short, and step (a) fills it from
            // the next block.
            take_into_window();
        }
    }
}

}  // namespace KORV

// ---- InterpolatedParam -----------------------------------------------------------------

float InterpolatedParam::Value() const {
    // Also keeps the division below from a zero divisor; a record with duration 0 is simply a
    // fixed value.
    if (duration == 0) return target;
    return start + (target - start) * (static_cast<float>(elapsed) / static_cast<float>(duration));
}

void InterpolatedParam::Set(float target_value, int32_t duration_ms) {
    // Must come first, since Value depends on the fields overwritten below. Halfway through a fade
    // from 0 to 1, Set(0, 200) starts at 0.5, without a jump.
    start = Value();
    target = target_value;
    duration = duration_ms;
    elapsed = 0;
    flags = duration_ms != 0 ? (flags | 1u) : (flags & ~1u);
}

void InterpolatedParam::Advance(int32_t ms) {
    if (!Running()) return;
    elapsed += ms;
    if (elapsed >= duration) {
        // Held at the end so that Value does not run past the target: 900 + 200 of 1000 ms becomes
        // 1000.
        elapsed = duration;
        flags &= ~1u;
    }
}

// ---- CoreSystem ------------------------------------------------------------------------

namespace {

// RenderBlock uses the buffers without a lock, so they may be replaced or freed only while no
// output is running.
struct MixerState {
    uint32_t channels = 2;
    uint32_t rate = CoreSystem::kOutputRate;
    float* render = nullptr;
    // Used in turn, so that rendering a block does not overwrite the one submitted just before it.
    int16_t* output[2] = {nullptr, nullptr};
    uint32_t outputBytes = 0;
    uint32_t outputIndex = 0;
    float savedMaster = 1.0f;
    CoreAudioOutXA2* out = nullptr;
    const int16_t* lastBlock = nullptr;
    // The observer and its context change together, and a change waits for a call in
    // progress, so a caller that clears the observer may free the context at once.
    std::mutex observerLock;
    CoreSystem::BlockObserver observer = nullptr;
    void* observerContext = nullptr;
};

MixerState g_mixer;
std::mutex SourceListLock;
// The master volume is written by suspend and resume (main thread) and the update turn,
// and read by every render (audio thread).
std::mutex MasterVolumeLock;
KORV::List<KORV::CoreSource*> g_sources;

// The pointers are cleared, so a second call does no harm and RenderBlock returns at once.
void FreeBuffers() {
    delete[] g_mixer.render;
    delete[] g_mixer.output[0];
    delete[] g_mixer.output[1];
    g_mixer.render = nullptr;
    g_mixer.output[0] = g_mixer.output[1] = nullptr;
    g_mixer.lastBlock = nullptr;
}

void RenderThunk() { CoreSystem::RenderBlock(); }

}  // namespace

// Duration 0 makes this a steady 1.0; the start of 0 has no effect.
InterpolatedParam CoreSystem::MasterVolume{0.0f, 1.0f, 0, 0, 0};

uint8_t CoreSystem::Initialize(uint32_t channels) {
    // A second start first takes the running output down (its audio thread renders into
    // the buffers freed below), so that no output is left behind unreleased.
    Release();
    g_mixer.channels = channels;
    g_mixer.rate = kOutputRate;
    g_mixer.outputIndex = 0;
    {
        std::lock_guard<std::mutex> lock(MasterVolumeLock);
        MasterVolume = InterpolatedParam{0.0f, 1.0f, 0, 0, 0};
        g_mixer.savedMaster = 1.0f;
    }

    FreeBuffers();
    g_mixer.render = new (std::nothrow) float[size_t{channels} * kBlockFrames];
    if (g_mixer.render == nullptr) {
        SndLogWarn("CoreAPI create render buffer failed!! heap memory insufficient");
        return 255;
    }
    // 512 frames of 2 bytes per channel: 2048 bytes for stereo.
    g_mixer.outputBytes = channels * 1024;
    for (auto& buffer : g_mixer.output) {
        buffer = new (std::nothrow) int16_t[size_t{channels} * kBlockFrames]();
        if (buffer == nullptr) {
            SndLogWarn("CoreAPI create output buffer failed!! heap memory insufficient");
            return 255;
        }
    }

    // Created last, because its thread may call RenderBlock as soon as it runs, and the buffers
    // must be there by then.
    g_mixer.out = new (std::nothrow) CoreAudioOutXA2(RenderThunk);
    if (g_mixer.out == nullptr) return 0;  // runs without any output
    g_mixer.out->Initialize();  // without a device the supervision starts the dummy later
    if (g_mixer.out->HasSourceVoice()) g_mixer.out->StartVoice();
    return 0;
}

// The output goes before the buffers its thread renders into. The source list is not touched;
// released sources in it wait for the next RenderBlock.
void CoreSystem::Release() {
    if (g_mixer.out != nullptr) {
        g_mixer.out->Release();
        delete g_mixer.out;
        g_mixer.out = nullptr;
    }
    FreeBuffers();
}

// The list owns the new source and the caller ends it with Release, not delete. It is silent until
// Start. On failure `*out` is not written.
uint8_t CoreSystem::CreateSource(KORV::CoreSource** out, uint32_t rate, uint32_t channels,
                                 KORV::ICoreSourceCallback* callback) {
    auto* source = new (std::nothrow) KORV::CoreSource();
    if (source == nullptr) {
        SndLogWarn("Create CoreSource failed!! heap memory insufficient");
        return 255;
    }
    if (source->Initialize(rate, channels, callback, g_mixer.channels) != 0) {
        delete source;
        return 255;
    }
    {
        std::lock_guard<std::mutex> lock(SourceListLock);
        // Appended only after its Initialize has succeeded, so the audio thread never meets a
        // half-made source.
        if (g_sources.Append(source) == nullptr) {
            SndLogWarn("create list node failed!! heap memory insufficient");
            SndLogWarn("CoreSource list append failed!");
            delete source;
            return 255;
        }
    }
    *out = source;
    return 0;
}

void CoreSystem::RenderBlock() {
    if (g_mixer.render == nullptr || g_mixer.output[0] == nullptr) return;
    const uint32_t samples = g_mixer.channels * kBlockFrames;
    std::fill(g_mixer.render, g_mixer.render + samples, 0.0f);

    // Mix every source; the list lock is held only to step along the links.
    const float master = GetMasterVolume();
    KORV::List<KORV::CoreSource*>::Node* node;
    {
        std::lock_guard<std::mutex> lock(SourceListLock);
        node = g_sources.head;
    }
    // Nodes are removed only in this loop, so `node` stays valid while the lock is free during a
    // mix. A source appended meanwhile is still reached through the links.
    while (node != nullptr) {
        KORV::CoreSource* source = node->value;
        if (source->IsReleasedForMixer()) {
            delete source;
            std::lock_guard<std::mutex> lock(SourceListLock);
            node = g_sources.Remove(node);
            continue;
        }
        source->Mix(g_mixer.render, samples * 4, g_mixer.channels, g_mixer.rate, master);
        std::lock_guard<std::mutex> lock(SourceListLock);
        node = node->next;
    }

    int16_t* block = g_mixer.output[g_mixer.outputIndex];
    for (uint32_t i = 0; i < samples; ++i) {
        // Sources simply add up: 0.8 + 0.7 makes 1.5, which has to be cut to 1.0 because it would
        // not fit into 16 bits.
        float v = std::clamp(g_mixer.render[i], -1.0f, 1.0f);
        block[i] = static_cast<int16_t>(v * 32767.0f);
    }
    g_mixer.lastBlock = block;
    {
        std::lock_guard<std::mutex> lock(g_mixer.observerLock);
        if (g_mixer.observer != nullptr) g_mixer.observer(block, g_mixer.outputBytes, g_mixer.observerContext);
    }
    CoreAudioOutXA2* out = g_mixer.out;
    // Without a usable output the block is still rendered and observed, so the sources keep using
    // up their queues.
    if (out != nullptr && !out->IsSuspended() && out->HasSourceVoice()) {
        out->SubmitBuffer(block, g_mixer.outputBytes);
    }
    g_mixer.outputIndex ^= 1;
}

float CoreSystem::GetMasterVolume() {
    std::lock_guard<std::mutex> lock(MasterVolumeLock);
    return MasterVolume.Value();
}

void CoreSystem::AdvanceMasterVolume(int32_t ms) {
    std::lock_guard<std::mutex> lock(MasterVolumeLock);
    MasterVolume.Advance(ms);
}

uint8_t CoreSystem::OutputSuspend() {
    {
        std::lock_guard<std::mutex> lock(MasterVolumeLock);
        // Saves the target, not the current value, so a fade cut off here comes back at its end
        // value.
        g_mixer.savedMaster = MasterVolume.target;
        // Duration 0 silences the mix from the next block on, without a fade.
        MasterVolume.Set(0.0f, 0);
    }
    if (g_mixer.out == nullptr) return 0;
    return g_mixer.out->Suspend();
}

uint8_t CoreSystem::OutputResume() {
    {
        std::lock_guard<std::mutex> lock(MasterVolumeLock);
        // Set before the output resumes, so that blocks rendered after that have the old volume
        // again.
        MasterVolume.Set(g_mixer.savedMaster, 0);
    }
    if (g_mixer.out == nullptr) return 0;
    return g_mixer.out->Resume();
}

uint32_t CoreSystem::GetChannels() { return g_mixer.channels; }
uint32_t CoreSystem::GetRate() { return g_mixer.rate; }
CoreAudioOutXA2* CoreSystem::GetOutput() { return g_mixer.out; }

uint32_t CoreSystem::GetSourceCount() {
    std::lock_guard<std::mutex> lock(SourceListLock);
    return g_sources.count;
}

// Points into one of the two output buffers: the second render after this one overwrites it, and
// Release frees it.
const int16_t* CoreSystem::GetLastBlock(uint32_t* bytes) {
    if (bytes != nullptr) *bytes = g_mixer.outputBytes;
    return g_mixer.lastBlock;
}

void CoreSystem::SetBlockObserver(BlockObserver observer, void* context) {
    // RenderBlock holds this lock during the observer's call, so an observer must not call this
    // function itself.
    std::lock_guard<std::mutex> lock(g_mixer.observerLock);
    g_mixer.observerContext = context;
    g_mixer.observer = observer;
}
