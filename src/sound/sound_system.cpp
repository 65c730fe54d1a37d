// The sound system facade: start-up and release in order, the update thread, suspend and
// resume, and the library's flat interface.
#include "sound/sound_system.h"

#include <chrono>
#include <cstring>
#include <system_error>

#include "platform/clock.h"
#include "sound/audio_output.h"
#include "sound/ogg_alloc.h"
#include "sound/sound_clock.h"
#include "sound/sound_library.h"
#include "sound/sound_log.h"

namespace KORV {

namespace {

std::atomic<uint8_t> g_initialized{0};
std::atomic<uint8_t> g_suspended{0};
std::atomic<uint8_t> g_updateStop{0};
std::thread g_updateThread;
uint64_t g_lastMs = 0;
uint64_t g_frequency = 0;

// A program that ends without releasing the library (a test, an early exit) must not
// end with the update thread still running: it is stopped and joined first.
struct UpdateThreadExitGuard {
    // Must stay declared after g_updateThread: objects of one source file are destroyed in reverse
    // order, so this runs while the thread object still exists. Destroying a joinable std::thread
    // would end the program through std::terminate.
    ~UpdateThreadExitGuard() {
        if (g_updateThread.joinable()) {
            g_updateStop.store(1);
            g_updateThread.join();
        }
    }
} g_updateThreadExitGuard;

// How many stop passes the release makes before it gives up on sounds that do not end.
constexpr int kReleaseStopPasses = 100;

// Every thread of the library starts through one record: a body and its argument.
struct ThreadStartRecord {
    void (*body)(uint32_t);
    uint32_t argument;
};

void SndThreadTrampoline(ThreadStartRecord record) { record.body(record.argument); }

// Sleeps 16 ms after each turn rather than keeping a fixed beat; the turn itself measures the time
// that passed. The flag is read after the sleep, so a join may have to wait for a turn and a
// sleep.
void SndUpdateThread(uint32_t) {
    while (true) {
        SndUpdateTurn();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        if (g_updateStop.load()) break;
    }
}

// Takes at most nine arguments, the size of words; unused ones stay 0. Provides the lock that
// ActionManager::Post expects, and passes on its 255 when the queue is full.
uint8_t PostLocked(int32_t code, std::initializer_list<uint32_t> args) {
    uint32_t words[9] = {};
    size_t i = 0;
    for (uint32_t a : args) words[i++] = a;
    std::lock_guard<std::mutex> lock(SndActionLock());
    return ActionManager::Post(code, words);
}

// Keeps the bits, not the value: 0.5 travels as 0x3F000000 and WordFloat restores it, where a cast
// would make it 0.
uint32_t FloatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

}  // namespace

bool SoundSystem::IsInitialized() { return g_initialized.load() != 0; }
bool SoundSystem::IsSuspended() { return g_suspended.load() != 0; }

uint8_t SoundSystem::Initialize() {
    if (g_initialized.load()) {
        SndLogWarn("ignore call SoundSystem::Initialize. SoundSystem already initialized");
        return 255;
    }
    SndLogInfo("vemurosk lib ver 14.7.7.A");
    g_frequency = platform::PerformanceFrequency();
    g_lastMs = 0;
    g_suspended.store(0);
    g_updateStop.store(0);
    GlobalSoundLimit = -1;
    SndOggSetAllocHooks(SndOggMalloc, SndOggCalloc, SndOggRealloc, nullptr);
    if (CoreSystem::Initialize(2) != 0) {
        SndLogWarn("[Error][SoundSystem::Initialize] CoreSystem::Initialize failed");
        return 255;
    }
    if (DelegateManager::Initialize() != 0) {
        SndLogWarn("DelegateManager::Initialize failed");
        return 255;
    }
    // At most 256 actions can wait between two turns, as the queue does not grow.
    if (ActionManager::Initialize(256) != 0) {
        SndLogWarn("ActionManager::Initialize failed");
        return 255;
    }
    SoundManager::Initialize();
    const CategoryConfig none{{0, 0, 0, 0, 0, 0, 0, 0}, 0};
    if (CategoryManager::Initialize(none) != 0) {
        SndLogWarn("CategoryManager::Initialize failed");
        return 255;
    }
    g_lastMs = SndGetTimeMs();
    // Set once the steps above have succeeded, so after a failed step the library still counts as
    // not initialised and the call may be repeated.
    g_initialized.store(1);
    return 0;
}

uint8_t SoundSystem::CreateUpdateTime() {
    if (g_updateThread.joinable()) {
        SndLogWarn("Update thread already invoked");
        return 255;
    }
    // Must be cleared before the thread starts, or a flag left by an earlier stop would end it
    // after one turn.
    g_updateStop.store(0);
    try {
        g_updateThread = std::thread(SndThreadTrampoline, ThreadStartRecord{SndUpdateThread, 0});
    } catch (const std::system_error&) {
        SndLogWarn("SoundSystem::CreateUpdateTime failed!!");
        return 255;
    }
    return 0;
}

// Turns must not overlap, since g_lastMs has no lock and SoundManager::Update deletes sounds. Once
// the update thread runs, no other thread should call this; Release joins that thread before it
// runs turns of its own.
void SoundSystem::UpdateTurn() {
    const uint64_t now = SndGetTimeMs();
    // Unsigned 32-bit subtraction stays right when the low half of the clock wraps: from
    // 0xFFFFFFF0 to 0x10 gives 32.
    const uint32_t elapsedBits = static_cast<uint32_t>(now) - static_cast<uint32_t>(g_lastMs);
    const auto elapsed = static_cast<int32_t>(elapsedBits);
    g_lastMs = now;
    ActionManager::Update();
    CategoryManager::Update(static_cast<float>(elapsed));
    SoundManager::Update(elapsed);
    CoreSystem::AdvanceMasterVolume(elapsed);
    CoreAudioOutXA2* out = CoreSystem::GetOutput();
    if (out != nullptr && out->HasEngine()) out->Supervise();
}

// The output is suspended first, and if that fails the flag and the sounds stay as they were. The
// pause of all sounds is posted, so it happens without a fade in the next turn.
uint8_t SoundSystem::Suspend() {
    if (g_suspended.load()) {
        SndLogInfo("[SoundSystem::Suspend] already suspended");
        return 0;
    }
    SndLogInfo("system suspended");
    if (CoreSystem::OutputSuspend() != 0) return 255;
    g_suspended.store(1);
    return PostLocked(1, {0});
}

// Mirrors Suspend. With the flag cleared, on-memory sounds left in kPlayWaiting can start at their
// next update, and the posted action takes back the pause that Suspend added.
uint8_t SoundSystem::Resume() {
    if (!g_suspended.load()) {
        SndLogInfo("[SoundSystem::Suspend] ignore call becouse not suspended");
        return 0;
    }
    SndLogInfo("system resume");
    if (CoreSystem::OutputResume() != 0) return 255;
    g_suspended.store(0);
    return PostLocked(2, {0});
}

uint8_t SoundSystem::Release() {
    if (!g_initialized.load()) {
        SndLogWarn("ignore call SoundSystem::Release. SoundSystem not initialized");
        return 255;
    }
    SndLogInfo("SoundSystem::Release...");
    SndLogInfo("action clear...");
    ActionManager::Clear();
    SndLogInfo("success");
    if (g_updateThread.joinable()) {
        SndLogInfo("sound update thread join...");
        g_updateStop.store(1);
        // The thread has to be gone before the loop below, which runs turns itself.
        g_updateThread.join();
        SndLogInfo("success");
    }
    SndLogInfo("exist sounds stop... ");
    // Bounded: a sound that never finishes must not hold the program's exit for ever.
    int passes = 0;
    // Each pass sleeps 10 ms, so 100 passes take a second or more. A sound first seen finished in
    // one pass is removed in a later one, so even a clean stop can need several.
    while (SoundManager::GetSoundCount() > 0 && passes < kReleaseStopPasses) {
        SndLogInfo("stop all");
        SoundManager::StopAll(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SndLogInfo("update");
        SndUpdateTurn();
        ++passes;
    }
    if (const uint32_t left = SoundManager::GetSoundCount()) {
        SndLogWarn("SoundSystem::Release %u sounds did not stop; left behind", static_cast<unsigned>(left));
    }
    SndLogInfo("success");
    g_initialized.store(0);
    SndLogInfo("CategoryManager::Release...");
    CategoryManager::Release();
    SndLogInfo("success");
    SndLogInfo("ActionManager::Release...");
    ActionManager::Release();
    SndLogInfo("success");
    SndLogInfo("DelegateManager::Release...");
    DelegateManager::Release();
    SndLogInfo("success");
    SndLogInfo("SoundManager::Release...");
    // Releasing the list with sounds still in it would lose the pointers to them, so it is then
    // kept.
    if (SoundManager::GetSoundCount() == 0) SoundManager::Release();
    SndLogInfo("success");
    SndLogInfo("Audio::Release...");
    CoreSystem::Release();
    SndLogInfo("success");
    SndLogInfo("SoundSystem::Release success");
    return 0;
}

}  // namespace KORV

using KORV::SoundSystem;

// ---- Sound --------------------------------------------------------------------------------

uint8_t Sound::Play(int32_t fade, int32_t start) {
    // A result of 0 means queued, not playing: the handle is looked up when the action runs, and
    // an unknown one is skipped.
    return KORV::PostLocked(4, {handle_, static_cast<uint32_t>(fade), static_cast<uint32_t>(start)});
}

uint8_t Sound::SetPitch(float ratio, int32_t ms) {
    return KORV::PostLocked(9, {handle_, KORV::FloatWord(ratio), static_cast<uint32_t>(ms)});
}

// Holds the list lock across lookup and read, so the sound cannot be deleted in between. An
// unknown handle gives 0.
float Sound::GetVolume() const {
    std::lock_guard<std::mutex> lock(KORV::SndSoundListLock());
    KORV::SoundImpl* sound = KORV::SoundManager::FindSound(handle_);
    return sound != nullptr ? sound->GetEffectiveVolume() : 0.0f;
}

uint8_t Sound::GetStatus() const {
    uint8_t state;
    {
        std::lock_guard<std::mutex> lock(KORV::SndSoundListLock());
        state = KORV::SoundManager::GetSoundState(handle_);
    }
    // Translates to the public numbers: ready goes from 1 to 2, waiting or playing from 2 to 3,
    // finished from 3 to 5, and paused stays 4.
    switch (state) {
        case 0: return 0;
        case 1: return 2;
        case 2: return 3;
        case 3: return 5;
        case 4: return 4;
        default: SndLogWarn("Sound::GetStatus unkown status %d !!!", state); return 0;
    }
}

// ---- the flat interface -------------------------------------------------------------------

extern "C" {

uint8_t SndSystemInitialize() { return SoundSystem::Initialize(); }
uint8_t SndSystemRelease() { return SoundSystem::Release(); }
uint8_t SndSystemSuspend() { return SoundSystem::Suspend(); }
uint8_t SndSystemResume() { return SoundSystem::Resume(); }
uint8_t SndStartUpdateThread() { return SoundSystem::CreateUpdateTime(); }
void SndUpdateTurn() { SoundSystem::UpdateTurn(); }

// Runs at once on the caller's thread instead of being posted, so the handle can be used in the
// very next call.
uint8_t SndCreateSoundFromMemory(uint32_t* handle, void* data, uint32_t index) {
    return KORV::SoundManager::CreateSound(handle, data, index);
}

uint8_t SndPlaySound(uint32_t handle, int32_t fade, int32_t start) { return Sound(handle).Play(fade, start); }

uint8_t SndStopSound(uint32_t handle, int32_t fade) {
    return KORV::PostLocked(5, {handle, static_cast<uint32_t>(fade)});
}

uint8_t SndPauseSound(uint32_t handle, int32_t fade) {
    return KORV::PostLocked(6, {handle, static_cast<uint32_t>(fade)});
}

uint8_t SndResumeSound(uint32_t handle, int32_t fade) {
    return KORV::PostLocked(7, {handle, static_cast<uint32_t>(fade)});
}

uint8_t SndSetSoundVolume(uint32_t handle, float volume, int32_t ms) {
    return KORV::PostLocked(8, {handle, KORV::FloatWord(volume), static_cast<uint32_t>(ms)});
}

uint8_t SndGetSoundStatus(uint32_t handle) { return Sound(handle).GetStatus(); }

}  // extern "C"
