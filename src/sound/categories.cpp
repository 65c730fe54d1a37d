// Sound categories and the worker thread.
#include <new>
#include <vector>

#include "sound/sound_library.h"
#include "sound/sound_log.h"

namespace KORV {

// ---- categories ------------------------------------------------------------------------

namespace {

// The position in this list is the category number. An entry is null for a number without a sound
// limit, which keeps the later numbers in place.
std::vector<CategoryImpl*> g_categories;
bool g_categoriesEnabled = false;

}  // namespace

CategoryImpl::CategoryImpl(uint32_t number, uint32_t maxSounds) : number_(number), maxSounds_(maxSounds) {
    handles_.Initialize(maxSounds);
}

// Answers 255 when the handle has no sound or the list refuses it. The lock covers the search and
// the list changes, which Update makes under the same lock.
uint8_t CategoryImpl::AddSound(uint32_t handle) {
    std::unique_lock<std::mutex> lock(SndSoundListLock());
    SoundImpl* sound = SoundManager::FindSound(handle);
    if (sound == nullptr) return 255;
    if (handles_.Count() >= maxSounds_) {
        // A member that is gone or finished makes room by itself; otherwise the member
        // of lowest priority (the oldest of equals) is the victim.
        SoundImpl* victim = nullptr;
        bool freed = false;
        for (int32_t i = handles_.First(); i != -1;) {
            auto* node = handles_.At(i);
            const int32_t next = node->next;
            SoundImpl* member = SoundManager::FindSound(static_cast<uint32_t>(node->value));
            if (member == nullptr || member->GetPlayState() == SoundImpl::kFinished) {
                handles_.Remove(i);
                freed = true;
                break;
            }
            if (victim == nullptr || member->GetPriority() < victim->GetPriority()) victim = member;
            i = next;
        }
        // One removed member is room enough, so a victim noted earlier in the walk is then left
        // playing.
        if (!freed && victim != nullptr) {
            // With members of priority 5, 3 and 3 the victim is the first 3. A new sound of
            // priority 2 is itself stopped; one of priority 3 wins the tie and the victim is
            // stopped. Either way the new handle goes on to the Add below.
            if (sound->GetPriority() < victim->GetPriority()) {
                sound->Stop(0);
            } else {
                victim->Stop(0);
            }
            SndLogWarn("CategoryImpl::AddSound category over maxsounds!! System stopped a low priority sound.[%d]",
                       static_cast<int>(number_));
        }
    }
    if (handles_.Add(static_cast<int32_t>(handle)) < 0) {
        SndLogWarn("CategoryImpl::AddSound category list append failed!!");
        return 255;
    }
    lock.unlock();
    // Gives the newcomer the category's present volume now instead of at the next Update.
    sound->SetCategoryVolume(volume_.Value());
    // A sound joining a paused category is paused too, over the time that is left, cut to whole
    // milliseconds: 120.7 becomes 120.
    if (pauseCount_ > 0) sound->Pause(static_cast<int32_t>(pauseTimeLeft_));
    return 0;
}

void CategoryImpl::Update(float ms) {
    volume_.Advance(static_cast<int32_t>(ms));
    // Stops at 0: with 10 ms left, a 16 ms step gives 0, not -6.
    pauseTimeLeft_ = pauseTimeLeft_ > ms ? pauseTimeLeft_ - ms : 0.0f;
    const float volume = volume_.Value();
    std::lock_guard<std::mutex> lock(SndSoundListLock());
    for (int32_t i = handles_.First(); i != -1;) {
        auto* node = handles_.At(i);
        // Read before the node can be removed, since the walk cannot rely on a removed node's
        // link.
        const int32_t next = node->next;
        if (SoundImpl* sound = SoundManager::FindSound(static_cast<uint32_t>(node->value))) {
            sound->SetCategoryVolume(volume);
        } else {
            // Drops handles whose sound no longer exists. A finished sound that can still be found
            // stays listed until AddSound needs its place.
            handles_.Remove(i);
        }
        i = next;
    }
}

// Replaces any earlier set, so pointers obtained from Get before this call are no longer valid. A
// count of 0 or less leaves the categories disabled.
uint8_t CategoryManager::Initialize(const CategoryConfig& config) {
    Release();
    if (config.count <= 0) return 0;
    for (int32_t n = 0; n < config.count; ++n) {
        // Checked before maxSounds[n] is read. A count of 10 makes entries 0 to 7, logs once and
        // still enables the categories.
        if (n >= 8) {
            SndLogWarn("INVALID CATEGORY NUMBER [%d]", static_cast<int>(n));
            break;
        }
        CategoryImpl* category = nullptr;
        // Limits of 4, 0 and 2 give a category, a null entry and a category. A failed allocation
        // also leaves null.
        if (config.maxSounds[n] > 0) {
            category = new (std::nothrow) CategoryImpl(static_cast<uint32_t>(n), static_cast<uint32_t>(config.maxSounds[n]));
        }
        g_categories.push_back(category);
    }
    g_categoriesEnabled = true;
    return 0;
}

void CategoryManager::Release() {
    for (CategoryImpl* c : g_categories) delete c;
    g_categories.clear();
    g_categoriesEnabled = false;
}

void CategoryManager::Update(float ms) {
    for (CategoryImpl* c : g_categories) {
        if (c != nullptr) c->Update(ms);
    }
}

// Null has two meanings, a number outside the list and a number without a category, so callers
// must test the result.
CategoryImpl* CategoryManager::Get(uint32_t index) {
    return index < g_categories.size() ? g_categories[index] : nullptr;
}

bool CategoryManager::Enabled() { return g_categoriesEnabled; }

// ---- worker ----------------------------------------------------------------------------

namespace {

constexpr int kJobStack = 16;

// Guards the stop flag, the job stack and g_currentJob. The thread object is not covered by it.
std::mutex DelegateLock;
std::condition_variable g_delegateWake;
std::thread g_delegateThread;
bool g_delegateStop = false;
DelegateJob* g_jobs[kJobStack] = {};
int g_jobCount = 0;
DelegateJob* g_currentJob = nullptr;

// Runs the jobs, last in first out, and sleeps while there are none. The stop flag is
// part of the wait's condition, so a stop is never missed, whenever it comes.
void SndDelegateWorker() {
    std::unique_lock<std::mutex> lock(DelegateLock);
    while (!g_delegateStop) {
        if (g_jobCount > 0) {
            // Taking the job off the stack and marking it current happen under one lock, so
            // HoldsJobFor cannot miss it in between. Jobs A, B and C waiting together run as C, B,
            // A.
            g_currentJob = g_jobs[--g_jobCount];
            DelegateJob* job = g_currentJob;
            // The lock is released while the job runs, so other threads can push, and a job that
            // pushes another does not deadlock.
            lock.unlock();
            job->Run();
            lock.lock();
            g_currentJob = nullptr;
            // Returns to the stop test before taking another job, so jobs still waiting at a stop
            // are not run.
            continue;
        }
        g_delegateWake.wait(lock, [] { return g_delegateStop || g_jobCount > 0; });
    }
}

// At exit without a release, the worker is stopped and joined (a joinable thread
// object must not be destroyed).
struct DelegateExitGuard {
    // Declared after the mutex, the condition variable and the thread, this object is destroyed
    // before them, so Release can still use them.
    ~DelegateExitGuard() { DelegateManager::Release(); }
} g_delegateExitGuard;

}  // namespace

uint8_t DelegateManager::Initialize() {
    {
        std::lock_guard<std::mutex> lock(DelegateLock);
        // Must be cleared before the thread starts, or a worker created after an earlier Release
        // would end at once. Jobs left from before are forgotten here.
        g_delegateStop = false;
        g_jobCount = 0;
        g_currentJob = nullptr;
    }
    if (!g_delegateThread.joinable()) {
        try {
            g_delegateThread = std::thread(SndDelegateWorker);
        } catch (const std::system_error&) {
            // The library runs without a worker.
        }
    }
    // Also 0 when no thread could be made; IsRunning tells the difference.
    return 0;
}

void DelegateManager::Release() {
    {
        std::lock_guard<std::mutex> lock(DelegateLock);
        g_delegateStop = true;
    }
    g_delegateWake.notify_all();
    // Joined without holding the lock, which the worker needs in order to leave its loop. A
    // running job is finished first, and a job must not call this itself.
    if (g_delegateThread.joinable()) g_delegateThread.join();
}

// Answers 255 when 16 jobs are waiting; the running one is not counted. The pointer is stored and
// not deleted here, so the job must stay alive until it has run.
uint8_t DelegateManager::Push(DelegateJob* job) {
    {
        std::lock_guard<std::mutex> lock(DelegateLock);
        if (g_jobCount >= kJobStack) return 255;
        g_jobs[g_jobCount++] = job;
    }
    g_delegateWake.notify_all();
    return 0;
}

// Covers the running job as well as the waiting ones, so an owner can learn whether the worker
// still has work that refers to it.
bool DelegateManager::HoldsJobFor(const void* owner) {
    std::lock_guard<std::mutex> lock(DelegateLock);
    if (g_currentJob != nullptr && g_currentJob->owner == owner) return true;
    for (int i = 0; i < g_jobCount; ++i) {
        if (g_jobs[i]->owner == owner) return true;
    }
    return false;
}

bool DelegateManager::IsRunning() { return g_delegateThread.joinable(); }

}  // namespace KORV
