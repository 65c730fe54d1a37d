// The running sound library: the action queue and the sound list, sound objects with
// their play state machine, instance rules, the listener, categories, the worker thread
// and the system facade with its update thread.
//
// Threads: the caller's (main) thread posts actions and creates sounds; the update
// thread executes the actions at the start of each turn and advances every sound; the
// audio thread mixes (mixer.h). Locks: ActionLock (the queue), SoundListLock (the list),
// DelegateLock (the worker's jobs); no path holds two of them together.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "sound/mixer.h"

namespace KORV {

class Voice;

// A pool of nodes in one array. A node keeps its index for as long as it is in use,
// also when the pool grows, so indices (and the handles built from them) stay valid.
// Links are node indices; -1 ends a chain.
template <class T>
class FixedList {
public:
    struct NODE : public Object {
        int32_t previous = -1;
        int32_t next = -1;
        int32_t index = -1;
        uint32_t flags = 0;  // bit 0: in use
        T value{};
    };

    ~FixedList() { Release(); }
    // 0, or 255 when the nodes cannot be allocated.
    uint8_t Initialize(uint32_t capacity);
    void Release();
    // The index of the new node (growing the pool when full), or -1.
    int32_t Add(T value);
    // 0, or 255 when the index names no node in use.
    uint8_t Remove(int32_t index);
    bool Grow();

    uint32_t Capacity() const { return capacity_; }
    uint32_t Count() const { return count_; }
    int32_t First() const { return firstUsed_; }
    // Null for an index outside the pool or a node not in use.
    NODE* At(int32_t index) {
        if (nodes_ == nullptr || index < 0 || static_cast<uint32_t>(index) >= capacity_) return nullptr;
        return (nodes_[index].flags & 1) ? &nodes_[index] : nullptr;
    }

private:
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    NODE* nodes_ = nullptr;
    int32_t firstFree_ = -1;
    int32_t firstUsed_ = -1;
    int32_t lastUsed_ = -1;
};

// One request of the main thread: a code and nine argument words (integers or the bits
// of floats, as the code defines).
struct ACTION {
    int32_t code;
    uint32_t words[9];
};

// A queue over a fixed pool of nodes.
template <class T>
class FixedQueue {
public:
    struct NODE : public Object {
        T value{};
        NODE* next = nullptr;
    };
    ~FixedQueue() { Release(); }
    uint8_t Initialize(uint32_t capacity);
    void Release();
    uint8_t Push(const T& value);  // 255 when no node is free
    bool Pop(T* value);
    void Clear();

private:
    NODE* nodes_ = nullptr;
    NODE* free_ = nullptr;
    NODE* first_ = nullptr;
    NODE* last_ = nullptr;
};

// One playable instance of a sound of AKB data: its play state machine, its timed
// parameters and its voice. Everything but the queries runs on the update thread.
class SoundImpl : public Object {
public:
    enum PlayState : int32_t { kNotReady = 0, kReady = 1, kPlayWaiting = 2, kPlaying = 3, kFinishWaiting = 4,
                               kFinished = 5 };
    enum PauseState : int32_t { kRunning = 0, kPausing = 1, kPaused = 2 };

    ~SoundImpl() override;
    virtual uint8_t IsStreaming() = 0;
    virtual const uint8_t* GetHeader() = 0;
    virtual void SetHandle(uint32_t handle);
    virtual uint8_t IsReady() = 0;
    virtual void Update(int32_t elapsed);

    uint8_t RequestPlay(int32_t fade, int32_t start);
    uint8_t Play();
    void Stop(int32_t fade);
    // Stops at once whatever the state (the rules' "others" action 1).
    void StopNow();
    void Pause(int32_t fade);
    void Resume(int32_t fade);
    void SetVolumeParam(float volume, int32_t ms);
    void SetPitchParam(float ratio, int32_t ms);
    void SetPanParam(float pan, int32_t ms);
    void SetRandomVolumeParam(float a, float b, int32_t ms);
    void SetRandomPitchParam(float a, float b, int32_t ms);
    void SetCategoryVolume(float value);
    void SetPosition(float x, float y, float z);
    void SetRuleVolume(float target, int32_t ms);
    uint8_t ReleaseVoice();
    void Update3D();

    uint32_t GetHandle() const { return handle_; }
    uint8_t GetPriority();
    int32_t GetPlayState() const { return playState_.load(); }
    int32_t GetPauseState() const { return pauseState_.load(); }
    int8_t GetPauseCount() const { return pauseCount_; }
    void DropPauseCount() {
        if (pauseCount_ > 0) --pauseCount_;
    }
    uint32_t GetPlayTime() const { return playTime_; }
    // The effective volume as last computed on the update thread; any thread.
    float GetEffectiveVolume() const { return effectiveVolume_.load(); }
    float ComputeEffectiveVolume();
    float GetEffectivePitch();
    float GetEffectivePan();
    Voice* GetVoice() const { return voice_; }

    // The instance rules (instance_rules.cpp): 1 may play, 0 refuse.
    uint8_t CheckInstanceRules();

    // Set by the sound list's walk once it has seen the sound finished; the next walk
    // destroys it.
    bool finishSeen_ = false;
    // Fields the rules, categories and tests read or set.
    int8_t ruleMatchCount_ = 0;
    uint8_t groupTagFlag_ = 0;
    int16_t groupTag_ = 0;
    uint8_t is3D_ = 0;
    uint8_t twoDimensional_ = 0;
    float position_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float minDistance_ = 0.0f;
    float maxDistance_ = 0.0f;
    float attenuation_ = 1.0f;
    float pan3D_ = 0.0f;

protected:
    void ApplyVolume();
    void ApplyPitch();
    void ApplyPan();
    void Finish() { playState_.store(kFinished); }

    Voice* voice_ = nullptr;
    uint32_t handle_ = 0;
    InterpolatedParam ruleVolume_{0.0f, 1.0f, 0, 0, 0};
    InterpolatedParam playFade_{0.0f, 0.0f, 0, 0, 0};
    InterpolatedParam pauseFade_{0.0f, 1.0f, 0, 0, 0};
    InterpolatedParam volume_{0.0f, 1.0f, 0, 0, 0};
    InterpolatedParam pitch_{0.0f, 1.0f, 0, 0, 0};
    InterpolatedParam pan_{0.0f, 0.0f, 0, 0, 0};
    InterpolatedParam randomVolume_{0.0f, 1.0f, 0, 0, 0};
    InterpolatedParam randomPitch_{0.0f, 1.0f, 0, 0, 0};
    std::atomic<int32_t> playState_{kNotReady};
    std::atomic<int32_t> pauseState_{kRunning};
    int8_t pauseCount_ = 0;
    uint32_t playTime_ = 0;
    float headerVolumeFactor_ = 1.0f;
    float headerPitchFactor_ = 1.0f;
    int32_t startPosition_ = 0;
    float categoryVolume_ = 1.0f;
    std::atomic<float> effectiveVolume_{0.0f};
};

// A sound whose AKB data lies wholly in the caller's memory.
class OnMemorySound : public SoundImpl {
public:
    uint8_t IsStreaming() override { return 0; }
    const uint8_t* GetHeader() override { return header_; }
    uint8_t IsReady() override;
    uint8_t Initialize(uint32_t handle, uint8_t* header);

private:
    uint8_t* header_ = nullptr;
};

class ActionManager {
public:
    static uint8_t Initialize(uint32_t nodes);
    // The caller holds ActionLock. 0, or 255 when the queue is full.
    static uint8_t Post(int32_t code, const uint32_t (&words)[9]);
    static void Update();
    static void Clear();
    static void Release();
};

class SoundManager {
public:
    static uint8_t Initialize();
    static uint8_t CreateSound(uint32_t* handle, void* data, uint32_t index);
    static void Update(int32_t elapsed);
    static void StopAll(int32_t fade);
    static void PauseAll(int32_t fade);
    static void ResumeAll(int32_t fade);
    // 0 no sound, 1 ready, 2 playing (or waiting, or finishing), 3 finished, 4 paused.
    static uint8_t GetSoundState(uint32_t handle);
    // The caller holds SoundListLock (or is the update thread, which alone destroys).
    static SoundImpl* FindSound(uint32_t handle);
    static uint32_t GetSoundCount();
    static void Release();
    // Calls fn(sound) for every listed sound, oldest first, under SoundListLock.
    template <class Fn>
    static void ForEach(Fn fn);

    // Test hook: the next serial is `serial` + 1 (skipping 0).
    static void SetSerialForTest(uint16_t serial);
    static uint32_t GetCapacityForTest();
};

std::mutex& SndSoundListLock();
std::mutex& SndActionLock();
FixedList<SoundImpl*>& SndSoundList();

template <class Fn>
void SoundManager::ForEach(Fn fn) {
    std::lock_guard<std::mutex> lock(SndSoundListLock());
    FixedList<SoundImpl*>& list = SndSoundList();
    for (int32_t i = list.First(); i != -1;) {
        auto* node = list.At(i);
        if (node == nullptr) break;
        fn(node->value);
        i = node->next;
    }
}

// ---- categories ----------------------------------------------------------------------

struct CategoryConfig {
    int32_t maxSounds[8];
    int32_t count;
};

class CategoryImpl : public Object {
public:
    CategoryImpl(uint32_t number, uint32_t maxSounds);
    uint8_t AddSound(uint32_t handle);
    void Update(float ms);

    FixedList<int32_t> handles_;
    InterpolatedParam volume_{0.0f, 1.0f, 0, 0, 0};
    uint32_t number_;
    uint32_t maxSounds_;
    uint32_t pauseCount_ = 0;
    float pauseTimeLeft_ = 0.0f;
};

class CategoryManager {
public:
    static uint8_t Initialize(const CategoryConfig& config);
    static void Release();
    static void Update(float ms);
    // The category of 0-based number `index`, or null.
    static CategoryImpl* Get(uint32_t index);
    static bool Enabled();
};

// ---- worker ----------------------------------------------------------------------------

// A job for the worker thread (decoding work of streaming sounds); `owner` is what the
// job works for, so that the sound list does not destroy it meanwhile.
class DelegateJob : public Object {
public:
    virtual void Run() = 0;
    const void* owner = nullptr;
};

class DelegateManager {
public:
    static uint8_t Initialize();
    static void Release();
    // 0, or 255 when the stack is full.
    static uint8_t Push(DelegateJob* job);
    // True while a job for `owner` waits or runs.
    static bool HoldsJobFor(const void* owner);
    static bool IsRunning();
};

// ---- the system ------------------------------------------------------------------------

class SoundSystem {
public:
    static uint8_t Initialize();
    static uint8_t Release();
    static uint8_t Suspend();
    static uint8_t Resume();
    static uint8_t CreateUpdateTime();
    static bool IsInitialized();
    static bool IsSuspended();
    // One turn of the update thread: actions, categories, sounds, master volume, output.
    static void UpdateTurn();
    static int32_t GlobalSoundLimit;
};

// The listener: rows 0-2 right, up and front with their translation; row 3 (0,0,0,1).
extern float SndListenerMatrix[4][4];
void SndApplyListenerVectors(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy,
                             float uz);
void SndApplyListenerAngles(float px, float py, float pz, float a, float b, float c);

}  // namespace KORV

// The handle class of the library: holds one sound handle and owns nothing.
class Sound {
public:
    Sound() = default;
    explicit Sound(uint32_t handle) : handle_(handle) {}
    uint32_t GetHandle() const { return handle_; }
    uint8_t Play(int32_t fade, int32_t start);
    uint8_t SetPitch(float ratio, int32_t ms);
    float GetVolume() const;
    uint8_t GetStatus() const;

private:
    uint32_t handle_ = 0;
};

extern "C" {
// The library's flat interface: 0 success, 255 failure.
uint8_t SndSystemSuspend();
uint8_t SndSystemResume();
uint8_t SndCreateSoundFromMemory(uint32_t* handle, void* data, uint32_t index);
uint8_t SndPlaySound(uint32_t handle, int32_t fade, int32_t start);
uint8_t SndStopSound(uint32_t handle, int32_t fade);
uint8_t SndPauseSound(uint32_t handle, int32_t fade);
uint8_t SndResumeSound(uint32_t handle, int32_t fade);
uint8_t SndSetSoundVolume(uint32_t handle, float volume, int32_t ms);
// 0 no sound, 2 ready, 3 playing, 4 paused, 5 finished.
uint8_t SndGetSoundStatus(uint32_t handle);
// One update turn, as the update thread runs it (tests drive turns by hand).
void SndUpdateTurn();
}
