// The game's sound bridge: sound ids to bank files and channels, the data caches, the
// channels' volumes, pauses and fades, and the warble.
#include "sound/sound_bridge.h"

#include <array>
#include <cstdio>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "store/data_file.h"
#include "sound/akb_reader.h"
#include "sound/effect_sound.h"
#include "sound/sound_library.h"
#include "sound/sound_log.h"

struct SoundEntry {
    std::string path;
    int32_t channel;
};

namespace {

constexpr int32_t kSoundIds = 379;
constexpr int32_t kChannels = 7;
constexpr uint32_t kPausedBit = 0x80000000u;
constexpr uint16_t kNoMusic = 0xFFFF;
// The largest bank file read: far above any of the game's, far below harm.
constexpr int64_t kMaxBankFile = 64 << 20;

// The channels of the ids that are not on channel 4 (ids from 100 up) or are music.
struct Span {
    int32_t first, last, channel;
};
constexpr Span kChannelSpans[] = {
    // channel 0
    {1, 19, 0}, {21, 29, 0}, {31, 35, 0}, {37, 43, 0}, {45, 46, 0}, {48, 50, 0}, {52, 55, 0}, {59, 59, 0},
    {61, 62, 0}, {65, 71, 0}, {75, 80, 0}, {82, 84, 0}, {86, 86, 0},
    // channel 1
    {20, 20, 1}, {30, 30, 1}, {36, 36, 1}, {44, 44, 1}, {47, 47, 1}, {51, 51, 1}, {56, 58, 1}, {60, 60, 1},
    {63, 64, 1}, {72, 74, 1}, {81, 81, 1}, {87, 91, 1}, {96, 96, 1}, {99, 99, 1},
    // channel 2
    {0, 0, 2}, {127, 127, 2}, {144, 144, 2}, {168, 168, 2}, {240, 240, 2}, {260, 260, 2}, {291, 291, 2},
    {294, 294, 2}, {300, 300, 2}, {315, 315, 2}, {331, 331, 2}, {351, 351, 2}, {356, 360, 2}, {362, 363, 2},
    {369, 378, 2},
    // channel 3
    {100, 104, 3}, {111, 111, 3}, {113, 113, 3}, {137, 137, 3}, {146, 146, 3}, {151, 151, 3}, {164, 164, 3},
    {233, 233, 3}, {248, 248, 3}, {250, 250, 3}, {252, 252, 3}, {254, 254, 3}, {268, 269, 3}, {272, 272, 3},
    {281, 281, 3}, {284, 284, 3}, {288, 288, 3}, {290, 290, 3}, {298, 298, 3}, {302, 302, 3}, {327, 327, 3},
    {338, 338, 3}, {340, 342, 3}, {344, 344, 3}, {352, 353, 3}, {361, 361, 3},
    // channel 5
    {140, 140, 5}, {145, 145, 5}, {219, 220, 5}, {285, 285, 5}, {292, 292, 5}, {299, 299, 5}, {317, 317, 5},
    {319, 321, 5}, {328, 328, 5}, {330, 330, 5}, {333, 333, 5}, {336, 336, 5}, {339, 339, 5}, {343, 343, 5},
    {345, 345, 5}, {347, 347, 5}, {354, 354, 5}, {364, 364, 5}, {368, 368, 5},
    // channel 6
    {118, 118, 6}, {128, 128, 6}, {163, 163, 6}, {209, 209, 6}, {241, 241, 6}, {246, 246, 6}, {251, 251, 6},
    {253, 253, 6}, {265, 267, 6}, {286, 287, 6}, {293, 293, 6}, {295, 296, 6}, {304, 306, 6}, {308, 308, 6},
    {323, 323, 6}, {325, 325, 6}, {332, 332, 6}, {334, 335, 6}, {337, 337, 6}, {349, 350, 6}, {355, 355, 6},
    {365, 367, 6},
};
constexpr int32_t kEmptyIds[] = {85, 92, 93, 94, 95, 97, 98};

struct SoundTable {
    std::array<SoundEntry*, kSoundIds> rows{};
    SoundTable() {
        std::array<int32_t, kSoundIds> channel;
        channel.fill(-1);
        for (int32_t id = 100; id < kSoundIds; ++id) channel[id] = 4;
        for (const Span& s : kChannelSpans) {
            for (int32_t id = s.first; id <= s.last; ++id) channel[id] = s.channel;
        }
        for (int32_t id : kEmptyIds) channel[id] = -1;
        for (int32_t id = 0; id < kSoundIds; ++id) {
            if (channel[id] < 0) continue;
            char path[32];
            if (id == 37 || id == 59) {
                std::snprintf(path, sizeof path, "sound/BGM_00.akb");
            } else {
                std::snprintf(path, sizeof path, "sound/s%03d.akb", static_cast<int>(id));
            }
            rows[id] = new SoundEntry{path, channel[id]};
        }
    }
};

const SoundTable& Table() {
    static const SoundTable table;
    return table;
}

const SoundEntry* EntryOf(int32_t id) { return id >= 0 && id < kSoundIds ? Table().rows[id] : nullptr; }

// A bank file in memory, shared by its cache record and every sound made from it, and
// freed when the last of them lets go.
struct SoundBuffer {
    uint8_t* data;
    int64_t size;
    int32_t references;
};
int g_liveBuffers = 0;

void Hold(SoundBuffer* buffer) {
    if (buffer != nullptr) ++buffer->references;
}

void Drop(SoundBuffer*& buffer) {
    if (buffer != nullptr && --buffer->references == 0) {
        delete[] buffer->data;
        delete buffer;
        --g_liveBuffers;
    }
    buffer = nullptr;
}

struct CacheRecord {
    int32_t soundId;
    uint32_t handle;  // 0 = free
    SoundBuffer* buffer;
    uint32_t mark;
};

SoundChannel g_channels[kChannels];
uint16_t g_currentMusic = kNoMusic;
float g_musicFactor = 1.0f;
float g_effectFactor = 1.0f;
CacheRecord g_musicCache[2] = {};
CacheRecord g_effectCache[6] = {};
SoundChannel* g_warble = nullptr;
int32_t g_warbleTicks = 0;

// Sounds made from a buffer, each holding it until the library has destroyed it.
struct SoundHold {
    uint32_t handle;
    SoundBuffer* buffer;
};
std::vector<SoundHold> g_holds;

// Lets go of the buffers of sounds the library has destroyed.
void ReapHolds() {
    for (size_t i = 0; i < g_holds.size();) {
        if (SndGetSoundStatus(g_holds[i].handle) == 0) {
            Drop(g_holds[i].buffer);
            g_holds[i] = g_holds.back();
            g_holds.pop_back();
        } else {
            ++i;
        }
    }
}

bool IsLive(uint32_t handle) {
    const uint8_t status = SndGetSoundStatus(handle);
    return status != 0 && status != 5;
}

float FactorOf(int32_t id) { return id < 100 ? g_musicFactor : g_effectFactor; }

float ChannelVolume(const SoundChannel* channel) {
    return static_cast<float>(channel->volume) / 256.0f * FactorOf(channel->soundId);
}

SoundChannel* ChannelOf(const SoundEntry* entry) { return &g_channels[entry->channel]; }

void ClearRecord(CacheRecord& r) {
    r.soundId = 0;
    r.handle = 0;
    Drop(r.buffer);
    r.mark = 0;
}

// Removes a victim (the first record not holding the current entry of the kind's first
// channel, else the first) and answers the last record, cleared.
CacheRecord* Evict(CacheRecord* records, int count, const SoundChannel* first) {
    for (int i = 0; i < count; ++i) {
        const SoundEntry* entry = EntryOf(records[i].soundId);
        records[i].mark = entry != nullptr && entry == first->entry;
    }
    int victim = 0;
    for (int i = 0; i < count; ++i) {
        if (!records[i].mark) {
            victim = i;
            break;
        }
    }
    // The victim's buffer stays while a sound made from it lives (its hold).
    ClearRecord(records[victim]);
    for (int i = victim; i + 1 < count; ++i) records[i] = records[i + 1];
    records[count - 1] = CacheRecord{};
    for (int i = 0; i < count; ++i) records[i].mark = 0;
    return &records[count - 1];
}

CacheRecord* ChooseRecord(SoundChannel* channel) {
    const int32_t id = channel->soundId;
    if (id < 100) {
        CacheRecord* found = nullptr;
        for (int i = 1; i >= 0 && found == nullptr; --i) {
            if (g_musicCache[i].soundId == id && (g_musicCache[i].handle != 0 || g_musicCache[i].buffer != nullptr)) {
                found = &g_musicCache[i];
            }
        }
        if (found != nullptr) {
            // Taken again for the same music: its data is kept, so nothing is read again.
            if (found != &g_musicCache[0]) ClearRecord(g_musicCache[0]);
            found->handle = 0;
            return found;
        }
        for (CacheRecord& r : g_musicCache) {
            if (r.handle == 0 && r.buffer == nullptr) return &r;
        }
        return Evict(g_musicCache, 2, &g_channels[0]);
    }
    for (int i = 5; i >= 0; --i) {
        CacheRecord& r = g_effectCache[i];
        if (r.soundId == id && (r.handle != 0 || r.buffer != nullptr)) {
            if (IsLive(r.handle)) SndStopSound(r.handle, 0);
            r.handle = 0;
            return &r;
        }
    }
    for (CacheRecord& r : g_effectCache) {
        if (r.handle == 0 && r.buffer == nullptr) return &r;
    }
    return Evict(g_effectCache, 6, &g_channels[2]);
}

// Names a bank file that cannot be used, once: the game asks for a sound again and
// again, and each request reads the file anew.
void ReportBadBank(const std::string& path, const std::string& why) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) SndLogWarn("sound bank %s not played: %s", path.c_str(), why.c_str());
}

// The whole bank file, checked; null (with a warning) when it cannot be used. A bank
// that does not exist is no fault: not every sound id has a file.
SoundBuffer* ReadBank(const SoundEntry* entry) {
    Tarn::File file;
    if (!file.Open(entry->path.c_str())) return nullptr;
    const int64_t size = file.Size();
    if (size <= 0 || size > kMaxBankFile) {
        ReportBadBank(entry->path, "size refused (" + std::to_string(size) + " bytes)");
        return nullptr;
    }
    auto* data = new (std::nothrow) uint8_t[static_cast<size_t>(size)];
    if (data == nullptr) return nullptr;
    const int64_t read = file.Read(data, size);
    // A gzip file answers its compressed length; a plain one must give every byte.
    if (read < 0 || (!file.IsGzip() && read != size)) {
        ReportBadBank(entry->path, "read failed");
        delete[] data;
        return nullptr;
    }
    std::string problem;
    if (!SndCheckAkbData(data, static_cast<size_t>(size), &problem)) {
        ReportBadBank(entry->path, "damaged, " + problem);
        delete[] data;
        return nullptr;
    }
    auto* buffer = new (std::nothrow) SoundBuffer{data, size, 1};
    if (buffer == nullptr) {
        delete[] data;
        return nullptr;
    }
    ++g_liveBuffers;
    return buffer;
}

// Ids of 379 and above are ignored; an id below 100 that is the current music too.
// Answers the entry to play, or null.
const SoundEntry* TakeRequest(int32_t id) {
    if (id < 0 || id >= kSoundIds) return nullptr;
    if (id < 100) {
        if (id == g_currentMusic) return nullptr;
        g_currentMusic = static_cast<uint16_t>(id);
    }
    return EntryOf(id);
}

bool Active(const SoundChannel* channel) { return (channel->state & 0xFFFF) != 0; }
bool Paused(const SoundChannel* channel) { return (channel->state & kPausedBit) != 0; }

}  // namespace

extern "C" {

void SndPlayChannel(SoundChannel* channel, const SoundEntry* entry) {
    ReapHolds();
    if (channel->handle != 0) {
        if (IsLive(channel->handle)) SndStopSound(channel->handle, 0);
        channel->handle = 0;
        if (channel->soundId == 0) return;
    }
    CacheRecord* record = ChooseRecord(channel);
    record->soundId = channel->soundId;
    if (record->buffer == nullptr) {
        record->buffer = ReadBank(entry);
        // Nothing plays; the channel keeps its state (its previous sound is stopped).
        if (record->buffer == nullptr) return;
    }
    uint32_t handle = 0;
    if (SndCreateSoundFromMemory(&handle, record->buffer->data, 0) != 0) return;
    Hold(record->buffer);
    g_holds.push_back(SoundHold{handle, record->buffer});
    channel->handle = handle;
    record->handle = handle;
    // Started 16 ms in, as the game's sounds always were.
    const uint8_t played = Sound(handle).Play(0, 16);
    channel->volume = 256;
    if (IsLive(handle)) SndSetSoundVolume(handle, FactorOf(channel->soundId), 0);
    if (static_cast<int8_t>(played) >= 0) {
        channel->state = 1;
        channel->entry = entry;
    }
}

void SndPlaySoundById(int32_t id) {
    if (id == 0) {
        // Pauses the music; the current music id stays, so the same music is not restarted.
        for (int c = 0; c < 2; ++c) {
            SoundChannel* ch = &g_channels[c];
            if (ch->entry == nullptr || !Active(ch) || Paused(ch)) continue;
            if (IsLive(ch->handle)) SndPauseSound(ch->handle, 0);
            ch->state |= kPausedBit;
        }
        return;
    }
    id = GfxSubstituteEffectSound(id);
    if (id == 0) return;
    const SoundEntry* entry = TakeRequest(id);
    if (entry == nullptr) return;
    SoundChannel* channel = ChannelOf(entry);
    channel->soundId = id;
    SndPlayChannel(channel, entry);
}

void SndPlayIfNotCurrent(int32_t id) {
    const SoundEntry* entry = TakeRequest(id);
    if (entry == nullptr) return;
    SoundChannel* channel = ChannelOf(entry);
    channel->soundId = id;
    if (channel->entry == entry && Active(channel)) return;
    SndPlayChannel(channel, entry);
}

void SndPlayOrResumeById(int32_t id) {
    const SoundEntry* entry = EntryOf(id);
    if (entry == nullptr) return;
    SoundChannel* channel = ChannelOf(entry);
    if (channel->entry == entry && SndGetSoundStatus(channel->handle) != 0 && Paused(channel) && Active(channel)) {
        SndResumeChannel(channel);
    } else {
        channel->soundId = id;
        SndPlayChannel(channel, entry);
    }
    if (id < 100) g_currentMusic = static_cast<uint16_t>(id);
}

void SndPauseSoundById(int32_t id) {
    const SoundEntry* entry = EntryOf(id);
    if (entry == nullptr) return;
    SoundChannel* channel = ChannelOf(entry);
    if (channel->entry != entry) return;
    SndPauseChannel(channel);
    if (id == g_currentMusic) g_currentMusic = kNoMusic;
}

void SndPauseAllChannels() {
    for (SoundChannel& c : g_channels) SndPauseChannel(&c);
    g_currentMusic = kNoMusic;
}

int32_t SndIsSoundPlaying(int32_t id) {
    const SoundEntry* entry = EntryOf(id);
    if (entry == nullptr) return 0;
    const SoundChannel* channel = ChannelOf(entry);
    return channel->soundId == id && SndGetSoundStatus(channel->handle) != 0 ? 1 : 0;
}

int32_t SndGetCurrentMusic() { return g_currentMusic; }
void SndSetCurrentMusic(int32_t id) { g_currentMusic = static_cast<uint16_t>(id); }

void SndSetMusicVolume(float factor) {
    g_musicFactor = factor;
    for (SoundChannel& c : g_channels) {
        if (c.entry != nullptr && c.soundId < 100 && IsLive(c.handle)) SndSetSoundVolume(c.handle, ChannelVolume(&c), 0);
    }
}

void SndSetEffectVolume(float factor) {
    g_effectFactor = factor;
    for (SoundChannel& c : g_channels) {
        if (c.entry != nullptr && c.soundId >= 100 && IsLive(c.handle)) SndSetSoundVolume(c.handle, ChannelVolume(&c), 0);
    }
}

float SndGetMusicVolume() { return g_musicFactor; }
float SndGetEffectVolume() { return g_effectFactor; }

void SndSetChannelVolume(SoundChannel* channel, int32_t volume) {
    if (channel == nullptr || channel->entry == nullptr) return;
    channel->volume = static_cast<uint16_t>(volume);
    if (IsLive(channel->handle)) SndSetSoundVolume(channel->handle, ChannelVolume(channel), 0);
}

void SndFadeChannel(SoundChannel* channel, int32_t units) {
    if (channel == nullptr) return;
    channel->volume = 256;
    if (IsLive(channel->handle)) SndSetSoundVolume(channel->handle, FactorOf(channel->soundId), units * 256);
}

void SndStopChannel(SoundChannel* channel, int32_t units) {
    if (channel == nullptr) return;
    SndStopSound(channel->handle, units * 256);
}

void SndPauseChannel(SoundChannel* channel) {
    if (channel == nullptr || channel->entry == nullptr || !Active(channel) || Paused(channel)) return;
    if (IsLive(channel->handle)) SndPauseSound(channel->handle, 0);
    channel->state |= kPausedBit;
}

void SndResumeChannel(SoundChannel* channel) {
    if (channel == nullptr || !Paused(channel) || !Active(channel)) return;
    channel->state &= ~kPausedBit;
    if (IsLive(channel->handle)) {
        SndResumeSound(channel->handle, 0);
        SndSetSoundVolume(channel->handle, ChannelVolume(channel), 0);
    }
}

void SndSetChannelPitch(SoundChannel* channel, int32_t value) {
    if (channel == nullptr || channel->entry == nullptr) return;
    if (IsLive(channel->handle)) Sound(channel->handle).SetPitch(static_cast<float>(value) / 256.0f, 0);
}

void SndStartWarble(SoundChannel* channel) {
    if (g_warble != nullptr) return;
    g_warble = channel;
    g_warbleTicks = 0;
}

void SndUpdateWarble() {
    ReapHolds();
    SoundChannel* channel = g_warble;
    if (channel == nullptr) return;
    // The warble dies with the sound's volume.
    if (IsLive(channel->handle) && Sound(channel->handle).GetVolume() == 0.0f) {
        SndSetChannelPitch(channel, 1);
        g_warble = nullptr;
        return;
    }
    ++g_warbleTicks;
    if (channel->entry != nullptr && IsLive(channel->handle)) {
        const int32_t value = (g_warbleTicks / 8) % 2 == 0 ? 288 : 224;
        Sound(channel->handle).SetPitch(static_cast<float>(value) / 256.0f, 0);
    }
}

void SndResetChannels() {
    for (SoundChannel& c : g_channels) c = SoundChannel{};
    // The records let go of their data; sounds still made from it keep it until they end.
    for (CacheRecord& r : g_musicCache) ClearRecord(r);
    for (CacheRecord& r : g_effectCache) ClearRecord(r);
}

uint8_t SndSuspendSystemCall() { return SndSystemSuspend(); }
uint8_t SndResumeSystemCall() { return SndSystemResume(); }

SoundChannel* SndChannelOfSound(int32_t id) {
    const SoundEntry* entry = EntryOf(id);
    return entry != nullptr ? ChannelOf(entry) : nullptr;
}

SoundChannel* SndGetChannel(int32_t index) { return index >= 0 && index < kChannels ? &g_channels[index] : nullptr; }

}  // extern "C"

const char* SndSoundPath(int32_t id) {
    const SoundEntry* entry = EntryOf(id);
    return entry != nullptr ? entry->path.c_str() : "";
}

int SndLiveBufferCount() {
    ReapHolds();
    return g_liveBuffers;
}

const SoundChannel* SndWarbleChannel() { return g_warble; }

extern "C" const SoundEntry* SndSoundEntryOf(int32_t id) { return EntryOf(id); }
