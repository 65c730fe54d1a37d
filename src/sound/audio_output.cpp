/*
 * Drives one output voice whose finished buffers act as the clock for the render callback, and
 * swaps in a timed thread when no voice can play. Initialize builds the engine and voices,
 * StartVoice queues the first buffers, and from then on OnBufferEnd asks for each next block.
 * OnCriticalError merely clears outputReady_; Supervise sees that and does the rebuilding. The
 * atomics carry the state shared between the audio, dummy and supervising threads, while engine_
 * and masteringVoice_ are plain pointers.
 */
#include "sound/audio_output.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "sound/sound_clock.h"
#include "sound/sound_log.h"

CoreAudioOutXA2::CoreAudioOutXA2(RenderCallback render) : render_(render) {}

CoreAudioOutXA2::~CoreAudioOutXA2() { Release(); }

// A failed Initialize releases the engine again, so a non-null engine_ means an initialised one
// with this object registered for its callbacks.
bool CoreAudioOutXA2::CreateEngine() {
    engine_ = audio::CreateEngine();
    if (engine_ == nullptr) return false;
    if (!engine_->Initialize(0, 0xFFFFFFFFu)) {
        engine_->Release();
        engine_ = nullptr;
        return false;
    }
    engine_->RegisterForCallbacks(this);
    return true;
}

void CoreAudioOutXA2::DestroyVoices() {
    // The pointer is cleared after DestroyVoice has waited, so a callback still in progress finds
    // the voice it belongs to. The source voice goes before the mastering voice because it plays
    // into it.
    if (audio::SourceVoice* voice = sourceVoice_.load()) {
        voice->DestroyVoice();  // waits for the voice's audio thread
        sourceVoice_.store(nullptr);
    }
    if (masteringVoice_ != nullptr) {
        masteringVoice_->DestroyVoice();
        masteringVoice_ = nullptr;
    }
}

void CoreAudioOutXA2::DestroyEngine() {
    if (engine_ != nullptr) {
        engine_->Release();
        engine_ = nullptr;
    }
}

bool CoreAudioOutXA2::CreateMasteringVoice() {
    if (!engine_->CreateMasteringVoice(&masteringVoice_, 0, 0, 0, 0)) {
        masteringVoice_ = nullptr;
        return false;
    }
    return true;
}

bool CoreAudioOutXA2::CreateSourceVoice() {
    const uint32_t channels = CoreSystem::GetChannels();
    const uint32_t rate = CoreSystem::GetRate();
    audio::WaveFormat format{};
    format.format_tag = 0xFFFE;
    format.channels = static_cast<uint16_t>(channels);
    format.samples_per_sec = rate;
    // Two bytes per 16-bit sample: stereo at 48000 Hz gives 2 x 2 x 48000 = 192000 bytes per
    // second and a block_align of 4.
    format.avg_bytes_per_sec = channels * 2 * rate;
    format.block_align = static_cast<uint16_t>(channels * 2);
    format.bits_per_sample = 16;
    format.extra_size = 22;
    format.valid_bits_per_sample = 16;
    format.channel_mask = 0;
    format.sub_format_pcm = true;
    audio::SourceVoice* voice = nullptr;
    // Passing this as the callback is what routes the voice's buffer ends to OnBufferEnd.
    // sourceVoice_ is stored after success, so other threads load either null or a finished voice.
    if (!engine_->CreateSourceVoice(&voice, format, 0, 2.0f, this)) return false;
    sourceVoice_.store(voice);
    return true;
}

// The mastering voice must exist first. If the second step fails the mastering voice remains, and
// the caller has to call DestroyVoices.
bool CoreAudioOutXA2::CreateVoices() { return CreateMasteringVoice() && CreateSourceVoice(); }

// Failure past CreateEngine keeps the engine and leaves outputReady_ at 0, which makes the next
// Supervise rebuild everything. Success leaves the source voice stopped until StartVoice.
uint8_t CoreAudioOutXA2::Initialize() {
    suspended_.store(0);
    if (!CreateEngine()) return 255;
    uint32_t count = 0;
    if (!engine_->GetDeviceCount(&count) || count == 0) {
        SndLogWarn("[Error][SoundSystem::Initialize] AudioXA2::Initialize No AudioDevice!");
        deviceState_.store(kNoDevice);
        return 255;  // the first supervision starts the dummy output
    }
    deviceState_.store(kRunning);
    if (!CreateMasteringVoice()) return 255;
    if (!CreateSourceVoice()) return 255;
    std::fill(std::begin(silence_), std::end(silence_), 0);
    outputReady_.store(1);
    return 0;
}

uint8_t CoreAudioOutXA2::SubmitBuffer(const int16_t* samples, uint32_t bytes) {
    audio::SourceVoice* voice = sourceVoice_.load();
    if (suspended_.load() || voice == nullptr) return 0;
    return voice->SubmitSourceBuffer(samples, bytes, nullptr) ? 0 : 255;
}

void CoreAudioOutXA2::StartVoice() {
    audio::SourceVoice* voice = sourceVoice_.load();
    if (voice == nullptr) return;
    // Buffer ends are the clock, so something must be queued before any block can be rendered.
    // With two buffers, one plays while the end of the other triggers the next render.
    voice->SubmitSourceBuffer(silence_, sizeof silence_, nullptr);
    voice->SubmitSourceBuffer(silence_, sizeof silence_, nullptr);
    voice->Start();
}

void CoreAudioOutXA2::Supervise() {
    if (engine_ == nullptr) return;
    engine_->PollDeviceLoss();  // delivers a critical error for a lost device

    if (!outputReady_.load()) {
        // Not brought up yet, or after a critical error: rebuild the engine.
        DestroyVoices();
        DestroyEngine();
        if (!CreateEngine()) {
            engine_ = nullptr;
            StartDummyOutput();
            deviceState_.store(kFailed);
            outputReady_.store(1);
            return;
        }
        uint32_t count = 0;
        if (!engine_->GetDeviceCount(&count) || count == 0) {
            deviceState_.store(kNoDevice);
            StartDummyOutput();
            // Ready here means that this turn's outcome is settled, not that a device is playing.
            // It keeps the next turn from rebuilding the engine again; the kNoDevice branch below
            // then watches for a device.
            outputReady_.store(1);
            return;
        }
        deviceState_.store(kRunning);
        // The dummy thread is joined before the voices start, so that two clocks do not call the
        // render callback at once.
        StopDummyOutput();
        if (CreateVoices()) {
            StartVoice();
            outputReady_.store(1);
            SndLogWarn("Restart XA2Output");
        } else {
            // CreateVoices may have failed after making the mastering voice, so what exists is
            // removed before the dummy takes over.
            DestroyVoices();
            StartDummyOutput();
            deviceState_.store(kFailed);
            outputReady_.store(1);
        }
        return;
    }

    // The engine was kept and is asked for its device count each turn. The state changes to
    // kRunning after the voices are made, so a failed attempt comes back here.
    if (deviceState_.load() == kNoDevice) {
        uint32_t count = 0;
        if (engine_->GetDeviceCount(&count) && count > 0) {
            StopDummyOutput();
            if (CreateVoices()) {
                StartVoice();
                deviceState_.store(kRunning);
                SndLogWarn("Restart XA2Output");
            } else {
                DestroyVoices();
                StartDummyOutput();  // still no device: the next turn tries again
            }
        }
    }
}

uint8_t CoreAudioOutXA2::StartDummyOutput() {
    if (dummyThread_.joinable()) {
        SndLogWarn("DummyOut thread already invoked");
        return 255;
    }
    // Cleared before the thread exists; the flag starts at 1 and is 1 after a stop, which would
    // end the loop at once.
    dummyStop_.store(0);
    try {
        dummyThread_ = std::thread(SndDummyOutputThread, this);
    } catch (const std::system_error&) {
        SndLogWarn("DummyOutThread Create failed!!");
        return 255;
    }
    SndLogWarn("Start DummyOutput");
    return 0;
}

uint8_t CoreAudioOutXA2::StopDummyOutput() {
    if (!dummyThread_.joinable()) return 0;
    SndLogWarn("Stop DummyOutput");
    dummyStop_.store(1);
    // Waits for the current pass and its sleep. Afterwards the thread is no longer joinable, which
    // lets StartDummyOutput run again. The dummy thread itself must not call this, as it would
    // join itself.
    dummyThread_.join();
    return 0;
}

uint8_t CoreAudioOutXA2::Suspend() {
    if (engine_ == nullptr) return 255;
    // Set before the voice is stopped and flushed, so a buffer end arriving meanwhile cannot queue
    // a new block through SubmitBuffer. It also stops the dummy passes from rendering.
    suspended_.store(1);
    if (audio::SourceVoice* voice = sourceVoice_.load()) {
        voice->Stop();
        voice->FlushSourceBuffers();
    }
    engine_->StopEngine();
    return 0;
}

uint8_t CoreAudioOutXA2::Resume() {
    if (engine_ == nullptr) return 255;
    suspended_.store(0);
    engine_->StartEngine();
    // Suspend emptied the queue, so the silent buffers are needed again to restart the clock.
    // suspended_ is already 0 by now; otherwise the blocks rendered at their ends would be
    // dropped.
    if (sourceVoice_.load() != nullptr) StartVoice();
    return 0;
}

void CoreAudioOutXA2::Release() {
    // The dummy thread works through a pointer to this object, so it ends first. Each step does
    // nothing when repeated, so the destructor may follow an explicit Release.
    StopDummyOutput();
    DestroyVoices();
    DestroyEngine();
}

void CoreAudioOutXA2::OnBufferEnd(void*) {
    if (RenderCallback render = render_.load()) render();
}

void CoreAudioOutXA2::OnCriticalError(int32_t) {
    SndLogWarn("[xa2]ERROR!");
    // Only the flag changes here: DestroyVoices waits for the audio thread, so the teardown is
    // left to Supervise.
    outputReady_.store(0);
}

CoreAudioOutXA2::DummyClock CoreAudioOutXA2::StartDummyClock() {
    // Frames per ms: the output rate / 1000.0, truncated (32 at 32000 Hz).
    return DummyClock{SndGetTimeMs(), static_cast<uint64_t>(CoreSystem::GetRate() / 1000.0), 0};
}

void CoreAudioOutXA2::RunDummyPass(DummyClock* clock) {
    uint64_t now = SndGetTimeMs();
    // 16 ms at 32 frames per ms add 512 frames. A clock that steps back adds nothing, and last_ms
    // still follows it.
    if (now > clock->last_ms) clock->backlog += (now - clock->last_ms) * clock->frames_per_ms;
    clock->last_ms = now;
    if (clock->backlog > CoreSystem::kBlockFrames) {
        // Takes whole blocks but leaves between 1 and one full block owed. With blocks of B
        // frames, a backlog of 2B gives n = 1 and leaves B; 2B + 1 gives n = 2 and leaves 1.
        uint64_t n = (clock->backlog - (CoreSystem::kBlockFrames + 1)) / CoreSystem::kBlockFrames + 1;
        clock->backlog -= n * CoreSystem::kBlockFrames;
        for (uint64_t i = 0; i < n; ++i) {
            RenderCallback render = render_.load();
            // The backlog was already reduced, so time spent suspended is dropped and does not
            // come back as a burst of blocks on resume.
            if (render != nullptr && !suspended_.load()) render();
        }
    }
}

void SndDummyOutputThread(CoreAudioOutXA2* output) {
    CoreAudioOutXA2::DummyClock clock = CoreAudioOutXA2::StartDummyClock();
    while (!output->DummyStopRequested()) {
        // Each pass measures real elapsed time, so a sleep longer than 16 ms is made up by the
        // next pass.
        output->RunDummyPass(&clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
}
