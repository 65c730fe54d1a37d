/*
 * Moves a whole save image between a caller's buffer and two places, a local file and a file in
 * the store's remote storage. A load orders the two places by time, reads them in turn and, when
 * the caller passes a judge, lets it accept or refuse the bytes of each. A judged load that meets
 * something it can neither use nor keep aside enters the copy's local path in g_closedCopies, and
 * Save consults that set before it writes, so the judged load has to come first. The free
 * functions wrap this by making a device, using it for one call and deleting it.
 */
#include "store/save_device.h"

#include "platform/atomic_file.h"
#include "platform/store_client.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <limits>

int SaveDeviceKind = 1;

namespace {

// Remote storage takes lengths as int32_t, so a larger length would turn negative in the casts
// below. The entry points refuse it before casting.
constexpr uint32_t kMaxLength = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// Local paths of the copies that a judged load closed for this run.
std::set<std::string> g_closedCopies;

// The last two must stay apart: an absent place is passed over without trace, while an unreadable
// one counts as found and, in a judged load, has to be moved aside or closes the copy.
enum class PlaceRead { kAbsent, kRead, kUnreadable };

// An empty file holds nothing to lose: it counts as absent.
PlaceRead ReadLocalPlace(const std::string& path, uint32_t length, std::vector<uint8_t>* out) {
    // LoadJudged copies the whole vector into the caller's buffer, so it relies on this read
    // giving at most `length` bytes.
    switch (platform::ReadFileStart(path, length, out)) {
        case platform::FileRead::kMissing: return PlaceRead::kAbsent;
        case platform::FileRead::kUnreadable: return PlaceRead::kUnreadable;
        case platform::FileRead::kRead: break;
    }
    return out->empty() ? PlaceRead::kAbsent : PlaceRead::kRead;
}

// A file reported with no size is absent, but one that reports a size and then yields no bytes is
// unreadable. A short read counts as read, and the vector shrinks to what came.
PlaceRead ReadRemotePlace(const std::string& name, uint32_t length, std::vector<uint8_t>* out) {
    out->clear();
    store::RemoteStorage* remote = store::Remote();
    if (remote == nullptr || !remote->FileExists(name) || remote->GetFileSize(name) <= 0) return PlaceRead::kAbsent;
    out->assign(length, 0);
    int32_t got = remote->FileRead(name, out->data(), static_cast<int32_t>(length));
    if (got <= 0) {
        out->clear();
        return PlaceRead::kUnreadable;
    }
    // Takes the smaller of the two sizes, so a returned count above the request can't grow the
    // vector past `length`.
    out->resize(static_cast<size_t>(got) < out->size() ? static_cast<size_t>(got) : out->size());
    return PlaceRead::kRead;
}

}  // namespace

// The result also serves as the key in g_closedCopies, so the load and the save of a copy must
// both build their path here.
std::string AppLocalSavePath(const std::string& storageName) {
    if (!store::UserAvailable()) return storageName;
    std::string folder = store::UserDataFolder();
    if (folder.empty()) return storageName;
    return folder + "/" + storageName;
}

// The -1 for a missing file sorts below real times, which puts the remote place behind a local
// file in LoadJudged.
int64_t AppCloudFileTime(const std::string& name) {
    store::RemoteStorage* remote = store::Remote();
    if (remote == nullptr || !remote->FileExists(name)) return -1;
    return remote->GetFileTimestamp(name);
}

int32_t AppCloudFileSize(const std::string& name) {
    store::RemoteStorage* remote = store::Remote();
    return remote == nullptr ? 0 : remote->GetFileSize(name);
}

int32_t AppCloudRead(const std::string& name, void* buffer, int32_t length) {
    store::RemoteStorage* remote = store::Remote();
    return remote == nullptr ? 0 : remote->FileRead(name, buffer, length);
}

bool AppCloudWrite(const std::string& name, const void* data, int32_t length) {
    store::RemoteStorage* remote = store::Remote();
    return remote != nullptr && remote->FileWrite(name, data, length);
}

int64_t AppLocalFileSize(const std::string& path) { return platform::RegularFileSize(path); }

int64_t AppLocalFileTime(const std::string& path) { return platform::RegularFileTime(path); }

// ---- devices ------------------------------------------------------------------------

std::string cBackupDeviceBase::MakeFileName(int copy) {
    return "TarnDat" + std::to_string(copy) + ".sav";
}

// The copy number is ignored, so copies 0 and 1 are the same file: saving one replaces the other,
// and closing one closes both.
std::string cBackupDeviceLocal::GetStorageName(int) { return "data"; }

std::string cBackupDeviceSD::GetStorageName(int copy) { return "data" + MakeFileName(copy); }

// Without a judge the default verdict, kAccept, applies, so the first readable place wins. An
// unreadable place is passed over, and no copy is closed.
int cBackupDeviceBase::Load(void* buffer, uint32_t length, int copy) {
    return LoadJudged(buffer, length, copy, nullptr, nullptr);
}

// A return of 0 doesn't mean the bytes are usable, since refused bytes are handed back the same
// way; the caller has to check them again. When fewer than `length` bytes were found, the rest of
// the buffer stays as the caller left it.
int cBackupDeviceBase::LoadJudged(void* buffer, uint32_t length, int copy, SaveImageJudge judge,
                                  SaveDeviceLoadReport* report) {
    SaveDeviceLoadReport scratch;
    // With the scratch report in place the code below can write through `report` without testing
    // it for null.
    if (report == nullptr) report = &scratch;
    *report = SaveDeviceLoadReport();
    if (length == 0 || length > kMaxLength || buffer == nullptr) return 1;
    const std::string name = GetStorageName(copy);
    const std::string path = AppLocalSavePath(name);
    // Each judged load decides afresh whether the copy is closed; a plain load leaves an earlier
    // decision standing.
    if (judge != nullptr) g_closedCopies.erase(path);

    // The newer place first; a place smaller than the image does not count by time, and
    // equal times favour the local file.
    int64_t remoteTime = AppCloudFileTime(name);
    int64_t localTime = AppLocalFileTime(path);
    if (AppLocalFileSize(path) < static_cast<int64_t>(length)) localTime = -1;
    if (AppCloudFileSize(name) < static_cast<int32_t>(length)) remoteTime = -1;
    // With local time 100 and remote time 200 this gives {true, false}, remote first; with 200 and
    // 200 it gives {false, true}. A place set to -1 above only loses its rank and is still read if
    // the first one fails, which is how a shorter file of an older format gets its turn.
    const bool order[2] = {localTime < remoteTime, localTime >= remoteTime};  // true: remote

    // Writes the bytes just read to a separate file and leaves the original in place, where the
    // next save would replace it. That is why a failed write here has to close the copy.
    auto keepAside = [&](bool remote, const std::string& what, const std::vector<uint8_t>& bytes) {
        const std::string base = AppLocalSavePath(name + (remote ? ".remote." : ".") + what + ".bak");
        const std::string kept = platform::WriteAside(base, bytes.data(), bytes.size());
        if (kept.empty()) {
            std::fprintf(stderr, "save: could not keep the %s save copy aside as %s; it is not written over\n",
                         what.c_str(), base.c_str());
            report->closed = true;
        } else {
            // Said here because the player only learns that the save was repaired or made
            // anew; where the old bytes went is for whoever looks after the files. Both
            // copies of the container can live in one file: it is named once.
            static std::set<std::string> named;
            if (named.insert(kept).second)
                std::fprintf(stderr, "save: the %s save copy \"%s\" (%s) is kept as %s\n",
                             remote ? "remote" : "local", remote ? name.c_str() : path.c_str(), what.c_str(),
                             kept.c_str());
            report->keptAside.push_back(kept);
        }
    };

    std::vector<uint8_t> bytes;
    std::vector<uint8_t> firstRefused;
    int firstFound = -1;
    int used = -1;
    for (int i = 0; i < 2 && used < 0; ++i) {
        const bool remote = order[i];
        const PlaceRead read = remote ? ReadRemotePlace(name, length, &bytes) : ReadLocalPlace(path, length, &bytes);
        if (read == PlaceRead::kAbsent) continue;
        report->found = true;
        // Both firstFound and `used` are positions in `order`, not a mark for local or remote, so
        // they can be compared after the loop.
        if (firstFound < 0) firstFound = i;
        if (read == PlaceRead::kUnreadable) {
            if (judge == nullptr) continue;
            // A local file that cannot be read is moved aside whole (a rename needs no
            // read); a remote file, or anything that is not a plain file, stays and
            // closes the copy.
            std::string kept;
            if (!remote && platform::RegularFileSize(path) >= 0) {
                kept = platform::MoveAside(path, AppLocalSavePath(name + ".unreadable.bak"));
            }
            if (kept.empty()) {
                std::fprintf(stderr, "save: the %s save copy \"%s\" cannot be read; it is not written over\n",
                             remote ? "remote" : "local", remote ? name.c_str() : path.c_str());
                report->closed = true;
            } else {
                std::fprintf(stderr, "save: the save file %s cannot be read; kept as %s\n", path.c_str(),
                             kept.c_str());
                report->keptAside.push_back(kept);
            }
            continue;
        }
        const SaveImageJudgement judgement = judge != nullptr ? judge(bytes.data(), static_cast<uint32_t>(bytes.size()))
                                                              : SaveImageJudgement();
        switch (judgement.verdict) {
            case SaveImageVerdict::kAcceptOlder:
                // Keeping aside comes before the bytes are accepted. If it fails, the older save
                // is still loaded, but the copy is closed to writing.
                keepAside(remote, judgement.tag, bytes);
                [[fallthrough]];
            case SaveImageVerdict::kAccept:
                std::memcpy(buffer, bytes.data(), bytes.size());
                used = i;
                break;
            case SaveImageVerdict::kRefuseDamaged:
                keepAside(remote, "damaged", bytes);
                // A successful read gives at least one byte, so an empty vector here means that
                // nothing has been refused yet. The first refused place, the one ranked higher, is
                // the one handed back.
                if (firstRefused.empty()) firstRefused = bytes;
                break;
            case SaveImageVerdict::kRefuseNewer:
                std::fprintf(stderr, "save: a save copy of a newer format is not written over\n");
                report->closed = true;
                if (firstRefused.empty()) firstRefused = bytes;
                break;
        }
    }
    // Done even when the other place was accepted: a load can succeed and still leave the copy
    // closed to saves.
    if (report->closed) g_closedCopies.insert(path);
    if (used >= 0) {
        // If the remote place comes first and is refused, firstFound is 0 and `used` is 1, so this
        // is true. If the remote place was absent, both are 1 and nothing fell back.
        report->fellBack = used != firstFound;
        return 0;
    }
    if (!firstRefused.empty()) {
        std::memcpy(buffer, firstRefused.data(), firstRefused.size());
        return 0;
    }
    return 1;
}

int cBackupDeviceBase::Save(const void* data, uint32_t length, int copy) {
    // An empty write would wipe the save: refuse it.
    if (length == 0 || length > kMaxLength || data == nullptr) return 1;
    const std::string name = GetStorageName(copy);
    const std::string path = AppLocalSavePath(name);
    // Tested ahead of both writes, so that a closed copy keeps its remote file as well as its
    // local one.
    if (g_closedCopies.count(path) != 0) {
        std::fprintf(stderr, "save: %s holds a save that could not be used; not written over in this run\n",
                     path.c_str());
        return 1;
    }
    AppCloudWrite(name, data, static_cast<int32_t>(length));  // outcome not used
    // Only the local write decides the result; a save without remote storage still succeeds.
    return platform::WriteFileAtomically(path, data, length) ? 0 : 1;
}

namespace {

// The caller owns the device and deletes it. Any other kind gives null, which each caller turns
// into failure.
cBackupDeviceBase* MakeDevice() {
    switch (SaveDeviceKind) {
        case 0: return new cBackupDeviceSD();
        case 1: return new cBackupDeviceLocal();
        default: return nullptr;
    }
}

}  // namespace

extern "C" int AppSaveDeviceLoad(void* buffer, uint32_t length, int copy) {
    IBackupDevice* device = MakeDevice();
    if (device == nullptr) return 1;
    int result = device->Load(buffer, length, copy);
    delete device;
    return result;
}

int AppSaveDeviceLoadJudged(void* buffer, uint32_t length, int copy, SaveImageJudge judge,
                            SaveDeviceLoadReport* report) {
    cBackupDeviceBase* device = MakeDevice();
    if (device == nullptr) return 1;
    int result = device->LoadJudged(buffer, length, copy, judge, report);
    delete device;
    return result;
}

int AppSaveDeviceUpload(const void* data, uint32_t length, int copy) {
    if (data == nullptr || length == 0 || length > kMaxLength) return 1;
    cBackupDeviceBase* device = MakeDevice();
    if (device == nullptr) return 1;
    // The name is a string of its own, so the device can go before the transfer starts.
    const std::string name = device->GetStorageName(copy);
    delete device;
    return AppCloudWrite(name, data, static_cast<int32_t>(length)) ? 0 : 1;
}

int AppSaveDeviceDownload(void* buffer, uint32_t length, int copy) {
    if (buffer == nullptr || length == 0 || length > kMaxLength) return 1;
    cBackupDeviceBase* device = MakeDevice();
    if (device == nullptr) return 1;
    const std::string name = device->GetStorageName(copy);
    delete device;
    // Older and smaller formats are the caller's to judge: what is there is read whole.
    const int32_t size = AppCloudFileSize(name);
    if (size <= 0) return 1;
    // With 500 bytes stored and room for 1000 this asks for 500 and leaves the rest of the buffer
    // untouched. A read that returns any other count than asked is a failure.
    const int32_t wanted = size < static_cast<int32_t>(length) ? size : static_cast<int32_t>(length);
    return AppCloudRead(name, buffer, wanted) == wanted ? 0 : 1;
}

extern "C" int AppSaveDeviceSave(const void* data, uint32_t length, int copy) {
    IBackupDevice* device = MakeDevice();
    if (device == nullptr) return 1;
    int result = device->Save(data, length, copy);
    delete device;
    return result;
}

// ---- cloud-save operation record ------------------------------------------------------

CloudSaveOperation& CloudSaveOperation::Instance() {
    static CloudSaveOperation operation;
    return operation;
}

// The buffers are released with free, so they must come from malloc or its relatives. Setting them
// to null lets Start and the destructor both run this without freeing twice.
void CloudSaveOperation::FreeBuffers() {
    for (void*& buffer : buffers) {
        std::free(buffer);
        buffer = nullptr;
    }
}

// Codes below 0 are ignored too, and an ignored code leaves the running record as it was. For
// codes 0 to 4 the buffers of the previous operation are gone afterwards.
void CloudSaveOperation::Start(int code) {
    if (code < 0 || code > 4) return;
    state = 1;
    result = -1;
    operation = code;
    FreeBuffers();
}

CloudSaveOperation::~CloudSaveOperation() { FreeBuffers(); }
