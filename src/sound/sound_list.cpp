// The action queue and the sound list, with the fixed-capacity containers under them.
#include <cstdlib>
#include <cstring>
#include <new>

#include "sound/akb_reader.h"
#include "sound/sound_library.h"
#include "sound/sound_log.h"

namespace KORV {

// ---- FixedList -----------------------------------------------------------------------

template <class T>
uint8_t FixedList<T>::Initialize(uint32_t capacity) {
    // Releasing first lets a second call start over; indices handed out before it no longer mean
    // anything. If the allocation fails, the list is left empty with capacity 0, from which Add
    // can still grow.
    Release();
    nodes_ = new (std::nothrow) NODE[capacity];
    if (nodes_ == nullptr) return 255;
    capacity_ = capacity;
    for (uint32_t i = 0; i < capacity; ++i) {
        nodes_[i].index = static_cast<int32_t>(i);
        // Chains the nodes into the free list by index. With a capacity of 3 the next values are
        // 1, 2 and -1, where -1 ends a chain.
        nodes_[i].next = i + 1 < capacity ? static_cast<int32_t>(i + 1) : -1;
        nodes_[i].previous = -1;
    }
    firstFree_ = capacity > 0 ? 0 : -1;
    return 0;
}

// Frees the nodes but not what their values point to: in a list of sounds, each SoundImpl has to
// be deleted beforehand, as SoundManager::Update does.
template <class T>
void FixedList<T>::Release() {
    delete[] nodes_;
    nodes_ = nullptr;
    capacity_ = count_ = 0;
    firstFree_ = firstUsed_ = lastUsed_ = -1;
}

// Doubles the storage, starting from 1, and puts the new nodes on the free list: going from 32 to
// 64 chains nodes 32 to 63 and sets firstFree_ to 32. The array moves, so a NODE pointer or
// reference taken before a growth must not be used after it. If the allocation fails, the list is
// unchanged.
template <class T>
bool FixedList<T>::Grow() {
    const uint32_t capacity = capacity_ == 0 ? 1 : capacity_ * 2;
    NODE* nodes = new (std::nothrow) NODE[capacity];
    if (nodes == nullptr) return false;
    // Every node keeps its index; links are indices, so they carry over as they are.
    for (uint32_t i = 0; i < capacity_; ++i) {
        nodes[i].previous = nodes_[i].previous;
        nodes[i].next = nodes_[i].next;
        nodes[i].index = nodes_[i].index;
        nodes[i].flags = nodes_[i].flags;
        nodes[i].value = nodes_[i].value;
    }
    for (uint32_t i = capacity_; i < capacity; ++i) {
        nodes[i].index = static_cast<int32_t>(i);
        nodes[i].next = i + 1 < capacity ? static_cast<int32_t>(i + 1) : firstFree_;
    }
    firstFree_ = static_cast<int32_t>(capacity_);
    delete[] nodes_;
    nodes_ = nodes;
    capacity_ = capacity;
    return true;
}

// Takes the first free node and appends it to the used chain, so a walk from firstUsed_ meets
// values in the order they were added. Returns the node's index, which holds until Remove, or -1
// if there is no memory to grow.
template <class T>
int32_t FixedList<T>::Add(T value) {
    if (firstFree_ == -1 && !Grow()) return -1;
    if (firstFree_ == -1) return -1;
    const int32_t index = firstFree_;
    NODE& node = nodes_[index];
    firstFree_ = node.next;
    node.previous = lastUsed_;
    node.next = -1;
    if (lastUsed_ != -1) nodes_[lastUsed_].next = index; else firstUsed_ = index;
    lastUsed_ = index;
    node.flags |= 1;
    node.value = value;
    ++count_;
    return index;
}

// Unlinks a node from the used chain and pushes it on the front of the free one, so the next Add
// reuses this index first. That is why a sound handle carries a serial besides the index.
template <class T>
uint8_t FixedList<T>::Remove(int32_t index) {
    NODE* node = At(index);
    if (node == nullptr) return 255;
    if (node->previous != -1) nodes_[node->previous].next = node->next; else firstUsed_ = node->next;
    if (node->next != -1) nodes_[node->next].previous = node->previous; else lastUsed_ = node->previous;
    node->flags &= ~1u;
    // Leaves no stale pointer in a freed node; FindSound tests the value for null.
    node->value = T{};
    node->previous = -1;
    node->next = firstFree_;
    firstFree_ = index;
    --count_;
    return 0;
}

// The template bodies live in this source file, so a list of another type needs its own line here
// to link.
template class FixedList<SoundImpl*>;
template class FixedList<int32_t>;

// ---- FixedQueue ------------------------------------------------------------------------

template <class T>
uint8_t FixedQueue<T>::Initialize(uint32_t capacity) {
    Release();
    nodes_ = new (std::nothrow) NODE[capacity];
    if (nodes_ == nullptr) return 255;
    for (uint32_t i = 0; i < capacity; ++i) nodes_[i].next = i + 1 < capacity ? &nodes_[i + 1] : nullptr;
    free_ = capacity > 0 ? nodes_ : nullptr;
    return 0;
}

template <class T>
void FixedQueue<T>::Release() {
    delete[] nodes_;
    nodes_ = free_ = first_ = last_ = nullptr;
}

// Appends a copy at the tail. Unlike FixedList, the queue does not grow: with no free node the
// value is refused with 255. Links can be plain pointers because the array stays put.
template <class T>
uint8_t FixedQueue<T>::Push(const T& value) {
    NODE* node = free_;
    if (node == nullptr) return 255;
    free_ = node->next;
    node->value = value;
    node->next = nullptr;
    if (last_ != nullptr) last_->next = node; else first_ = node;
    last_ = node;
    return 0;
}

template <class T>
bool FixedQueue<T>::Pop(T* value) {
    NODE* node = first_;
    if (node == nullptr) return false;
    first_ = node->next;
    // Emptying the queue must also clear last_, or the next Push would link its node behind one
    // that is already free.
    if (first_ == nullptr) last_ = nullptr;
    *value = node->value;
    node->next = free_;
    free_ = node;
    return true;
}

template <class T>
void FixedQueue<T>::Clear() {
    T dropped;
    while (Pop(&dropped)) {
    }
}

template class FixedQueue<ACTION>;

// ---- module state ------------------------------------------------------------------------

namespace {

std::mutex ActionLock;
// Guards g_sounds and g_serial. It is not recursive, so code that holds it must not call a
// function that takes it, such as GetSoundCount.
std::mutex SoundListLock;
FixedQueue<ACTION> g_actions;
FixedList<SoundImpl*> g_sounds;
uint16_t g_serial = 0;

// Copies the bits rather than converting the number, which undoes FloatWord on the posting side:
// the word 0x3F800000 comes back as 1.0.
float WordFloat(uint32_t word) {
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

}  // namespace

std::mutex& SndSoundListLock() { return SoundListLock; }
std::mutex& SndActionLock() { return ActionLock; }
FixedList<SoundImpl*>& SndSoundList() { return g_sounds; }

// ---- ActionManager -----------------------------------------------------------------------

uint8_t ActionManager::Initialize(uint32_t nodes) {
    std::lock_guard<std::mutex> lock(ActionLock);
    if (g_actions.Initialize(nodes) != 0) {
        SndLogWarn("Queue:NODEs create failed!! heap memory insufficient");
    }
    return 0;
}

// Takes no lock itself: the caller must hold the mutex from SndActionLock. Returns 255 when the
// queue is full, and the action is then dropped.
uint8_t ActionManager::Post(int32_t code, const uint32_t (&words)[9]) {
    ACTION action{code, {}};
    std::memcpy(action.words, words, sizeof action.words);
    return g_actions.Push(action);
}

// Runs queued actions in posting order until the queue is empty, including ones posted while it
// works. Each is popped under the lock but carried out without it, so posting threads do not wait
// for an action to finish.
void ActionManager::Update() {
    while (true) {
        ACTION action;
        {
            std::lock_guard<std::mutex> lock(ActionLock);
            if (!g_actions.Pop(&action)) return;
        }
        const uint32_t* w = action.words;
        // Codes 4 to 14 address one sound, with its handle in word 0 and the arguments after it;
        // the other codes use word 0 for their first argument.
        if (action.code >= 4 && action.code <= 14) {
            SoundImpl* sound;
            {
                std::lock_guard<std::mutex> lock(SoundListLock);
                sound = SoundManager::FindSound(w[0]);
            }
            // Only this thread destroys sounds, so the sound outlives the action.
            if (sound == nullptr) continue;
            switch (action.code) {
                case 4: sound->RequestPlay(static_cast<int32_t>(w[1]), static_cast<int32_t>(w[2])); break;
                case 5: sound->Stop(static_cast<int32_t>(w[1])); break;
                case 6: sound->Pause(static_cast<int32_t>(w[1])); break;
                case 7: sound->Resume(static_cast<int32_t>(w[1])); break;
                case 8: sound->SetVolumeParam(WordFloat(w[1]), static_cast<int32_t>(w[2])); break;
                case 9: sound->SetPitchParam(WordFloat(w[1]), static_cast<int32_t>(w[2])); break;
                case 10: sound->SetPanParam(WordFloat(w[1]), static_cast<int32_t>(w[2])); break;
                case 11: sound->SetRandomVolumeParam(WordFloat(w[1]), WordFloat(w[2]), static_cast<int32_t>(w[3])); break;
                case 12: sound->SetRandomPitchParam(WordFloat(w[1]), WordFloat(w[2]), static_cast<int32_t>(w[3])); break;
                case 13: sound->SetCategoryVolume(WordFloat(w[1])); break;
                case 14: sound->SetPosition(WordFloat(w[1]), WordFloat(w[2]), WordFloat(w[3])); break;
            }
            continue;
        }
        switch (action.code) {
            case 1: SoundManager::PauseAll(static_cast<int32_t>(w[0])); break;
            case 2: SoundManager::ResumeAll(static_cast<int32_t>(w[0])); break;
            case 3: SoundManager::StopAll(static_cast<int32_t>(w[0])); break;
            case 15:
                SndApplyListenerVectors(WordFloat(w[0]), WordFloat(w[1]), WordFloat(w[2]), WordFloat(w[3]), WordFloat(w[4]),
                                        WordFloat(w[5]), WordFloat(w[6]), WordFloat(w[7]), WordFloat(w[8]));
                break;
            case 16:
                SndApplyListenerAngles(WordFloat(w[0]), WordFloat(w[1]), WordFloat(w[2]), WordFloat(w[3]), WordFloat(w[4]),
                                       WordFloat(w[5]));
                break;
            default: SndLogWarn("ActionManager::Update execute unkown action %d !!", action.code); break;
        }
    }
}

void ActionManager::Clear() {
    std::lock_guard<std::mutex> lock(ActionLock);
    g_actions.Clear();
}

void ActionManager::Release() {
    std::lock_guard<std::mutex> lock(ActionLock);
    g_actions.Release();
}

// ---- SoundManager ------------------------------------------------------------------------

uint8_t SoundManager::Initialize() {
    std::lock_guard<std::mutex> lock(SoundListLock);
    g_sounds.Initialize(32);
    return 0;
}

// Adds the sound to the list first, because its handle is built from the node index, and takes it
// out again if a later step fails. The lock is held throughout, so a lookup under the lock cannot
// meet a half-made sound. The handle is written on success only.
uint8_t SoundManager::CreateSound(uint32_t* handle, void* data, uint32_t index) {
    std::lock_guard<std::mutex> lock(SoundListLock);
    auto* sound = new (std::nothrow) OnMemorySound();
    if (sound == nullptr) {
        SndLogWarn("create OnMemorySound failed!! heap memory insufficient");
        return 255;
    }
    const int32_t node = g_sounds.Add(sound);
    if (node < 0) {
        SndLogWarn("sound list append failed");
        delete sound;
        return 255;
    }
    if (node > 65535) {
        SndLogWarn("sound list full!!");
        g_sounds.Remove(node);
        delete sound;
        return 255;
    }
    g_serial = static_cast<uint16_t>(g_serial + 1);
    // Serial 0 is skipped: 65535 is followed by 1, and no handle is 0.
    if (g_serial == 0) g_serial = 1;
    // Serial 3 and node 5 give 0x00030005.
    const uint32_t h = (uint32_t{g_serial} << 16) | static_cast<uint32_t>(node);
    auto* header = const_cast<uint8_t*>(SndGetAkbSound(data, index));
    if (header == nullptr || sound->Initialize(h, header) != 0) {
        SndLogWarn("SoundManager::CreateSound OnMemorySound initialize failed");
        g_sounds.Remove(node);
        delete sound;
        return 255;
    }
    *handle = h;
    return 0;
}

// The caller must hold SoundListLock. The low half of the handle picks the node, then the whole
// handle is compared, so the handle of a deleted sound fails even if its node is in use again
// under another serial.
SoundImpl* SoundManager::FindSound(uint32_t handle) {
    auto* node = g_sounds.At(static_cast<int32_t>(handle & 0xFFFF));
    if (node == nullptr || node->value == nullptr || node->value->GetHandle() != handle) return nullptr;
    return node->value;
}

// The caller must hold SoundListLock. The order of the tests decides: finished wins over paused,
// and paused over ready or playing. A playing sound that is still fading into a pause reports 2,
// and an unknown handle reports 0.
uint8_t SoundManager::GetSoundState(uint32_t handle) {
    SoundImpl* sound = FindSound(handle);
    if (sound == nullptr) return 0;
    const int32_t play = sound->GetPlayState();
    if (play == SoundImpl::kFinished) return 3;
    if (sound->GetPauseState() == SoundImpl::kPaused) return 4;
    if (play == SoundImpl::kReady) return 1;
    if (play >= SoundImpl::kPlayWaiting) return 2;
    return 0;
}

void SoundManager::Update(int32_t elapsed) {
    // The walk goes by node index: a growth of the list (a sound created on the main
    // thread meanwhile) replaces the node array but keeps every index.
    int32_t index;
    {
        std::lock_guard<std::mutex> lock(SoundListLock);
        index = g_sounds.First();
    }
    while (index != -1) {
        SoundImpl* sound;
        {
            std::lock_guard<std::mutex> lock(SoundListLock);
            auto* node = g_sounds.At(index);
            if (node == nullptr) return;
            sound = node->value;
        }
        // A sound that finishes during a turn (in an action or its update) stays listed,
        // with status finished, until the next turn's walk removes it; the bridge and
        // the statuses rely on seeing it.
        const bool finishedBefore = sound->finishSeen_;
        if (!finishedBefore) {
            sound->Update(elapsed);
            sound->finishSeen_ = sound->GetPlayState() == SoundImpl::kFinished;
        }
        // A streaming sound with a job outstanding is kept for a later turn. ReleaseVoice runs
        // before the lock is taken because it may wait for the mixer, which would hold up threads
        // that need the list.
        if (finishedBefore &&
            !(sound->IsStreaming() && DelegateManager::HoldsJobFor(sound)) && sound->ReleaseVoice() == 0) {
            std::lock_guard<std::mutex> lock(SoundListLock);
            // Remove reuses next for the free chain, so the successor has to be read first.
            const int32_t next = g_sounds.At(index)->next;
            delete sound;
            g_sounds.Remove(index);
            index = next;
            continue;
        }
        std::lock_guard<std::mutex> lock(SoundListLock);
        auto* node = g_sounds.At(index);
        index = node != nullptr ? node->next : -1;
    }
}

void SoundManager::StopAll(int32_t fade) {
    ForEach([&](SoundImpl* s) { s->Stop(fade); });
}

void SoundManager::PauseAll(int32_t fade) {
    ForEach([&](SoundImpl* s) { s->Pause(fade); });
}

// Takes one level off each sound's pause count, so a sound that was paused twice stays paused.
void SoundManager::ResumeAll(int32_t fade) {
    ForEach([&](SoundImpl* s) {
        if (s->GetPauseCount() == 1) {
            s->Resume(fade);  // drops the count itself
        } else {
            s->DropPauseCount();
        }
    });
}

uint32_t SoundManager::GetSoundCount() {
    std::lock_guard<std::mutex> lock(SoundListLock);
    return g_sounds.Count();
}

void SoundManager::Release() {
    std::lock_guard<std::mutex> lock(SoundListLock);
    g_sounds.Release();
}

// The next sound gets the serial after this one, so passing 65535 gives it 1.
void SoundManager::SetSerialForTest(uint16_t serial) {
    std::lock_guard<std::mutex> lock(SoundListLock);
    g_serial = serial;
}

uint32_t SoundManager::GetCapacityForTest() {
    std::lock_guard<std::mutex> lock(SoundListLock);
    return g_sounds.Capacity();
}

}  // namespace KORV
