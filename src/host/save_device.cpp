/*
 * Stores and fetches a save image through a device object that lives for a single call. The device
 * classes differ only in the storage name they give; the shared Load and Save turn that name into
 * a local path and also use it unchanged for the remote storage. Load picks one source by time and
 * size and does not try the other if reading it fails, while Save writes both and reports only the
 * local result. The cloud-save operation record at the end is independent of the devices: one
 * object for the whole process that frees the buffers it holds.
 */
#include "host/save_device.h"

#include "platform/atomic_file.h"
#include "platform/store_client.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

int SaveDeviceKind = 1;

namespace {

// The remote calls take signed 32-bit lengths. Load and Save refuse anything larger, so their
// casts to int32_t cannot turn negative.
constexpr uint32_t kMaxLength = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());

// Reads the file into the buffer, up to `length` bytes. True when the whole file (or
// its first `length` bytes) arrived; a read that stops early on an error is a failure,
// not a short success. A file shorter than the buffer is read whole and left for the
// image checks to judge.
bool ReadLocalFile(std::FILE* f, uint8_t* buffer, uint32_t length) {
    uint32_t got = 0;
    while (got < length) {
        size_t n = std::fread(buffer + got, 1, length - got, f);
        if (n == 0) break;
        got += static_cast<uint32_t>(n);
    }
    if (got == length) return true;
    // A short file counts as success only if it gave at least one byte and ended at end of file
    // without an error. The rest of the buffer is left as it was.
    return got > 0 && std::feof(f) && !std::ferror(f);
}

}  // namespace

std::string AppLocalSavePath(const std::string& storageName) {
    if (!store::UserAvailable()) return storageName;
    std::string folder = store::UserDataFolder();
    if (folder.empty()) return storageName;
    return folder + "/" + storageName;
}

int64_t AppCloudFileTime(const std::string& name) {
    store::RemoteStorage* remote = store::Remote();
    // The answer -1 sorts a missing remote file behind any local file with a real time.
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

void AppCloudWrite(const std::string& name, const void* data, int32_t length) {
    store::RemoteStorage* remote = store::Remote();
    if (remote != nullptr) remote->FileWrite(name, data, length);
}

int64_t AppLocalFileSize(const std::string& path) { return platform::RegularFileSize(path); }

int64_t AppLocalFileTime(const std::string& path) { return platform::RegularFileTime(path); }

// ---- devices ------------------------------------------------------------------------

std::string cBackupDeviceBase::MakeFileName(int copy) {
    return "TarnDat" + std::to_string(copy) + ".sav";
}

// The copy number is ignored, so saving copy 1 replaces what copy 0 stored.
std::string cBackupDeviceLocal::GetStorageName(int) { return "data"; }

std::string cBackupDeviceSD::GetStorageName(int copy) { return "data" + MakeFileName(copy); }

int cBackupDeviceBase::Load(void* buffer, uint32_t length, int copy) {
    if (length == 0 || length > kMaxLength || buffer == nullptr) return 1;
    const std::string name = GetStorageName(copy);
    const std::string path = AppLocalSavePath(name);

    int64_t remoteTime = AppCloudFileTime(name);
    int64_t localTime = AppLocalFileTime(path);
    // A copy smaller than the image does not count as a candidate by time.
    if (AppLocalFileSize(path) < static_cast<int64_t>(length)) localTime = -1;
    // A remote file that is too short is ruled out the same way, and the test for a positive time
    // below then rejects it.
    if (AppCloudFileSize(name) < static_cast<int32_t>(length)) remoteTime = -1;

    std::FILE* f = std::fopen(path.c_str(), "rb");
    // When both times are -1 the local file still wins. With no remote file and a local file of
    // 100 bytes for a larger image, those 100 bytes are read and the load succeeds. A local file
    // that cannot be opened leaves the choice to the remote file, even if the local one is newer.
    if (f != nullptr && localTime >= remoteTime) {
        bool ok = ReadLocalFile(f, static_cast<uint8_t*>(buffer), length);
        std::fclose(f);
        return ok ? 0 : 1;
    }
    if (f != nullptr) std::fclose(f);
    if (remoteTime <= 0) return 1;
    int32_t got = AppCloudRead(name, buffer, static_cast<int32_t>(length));
    // Unlike the local read, a short remote read is a failure, though the buffer may already be
    // partly overwritten.
    return got == static_cast<int32_t>(length) ? 0 : 1;
}

int cBackupDeviceBase::Save(const void* data, uint32_t length, int copy) {
    // An empty write would wipe the save: refuse it.
    if (length == 0 || length > kMaxLength || data == nullptr) return 1;
    const std::string name = GetStorageName(copy);
    const std::string path = AppLocalSavePath(name);
    AppCloudWrite(name, data, static_cast<int32_t>(length));  // outcome not used
    // Only this write decides the answer: a remote write that fails, or is skipped for lack of
    // remote storage, still gives 0 if the local file was replaced.
    return platform::WriteFileAtomically(path, data, length) ? 0 : 1;
}

namespace {

// The caller owns the device and must delete it; an unknown kind gives null, which both callers
// turn into failure.
IBackupDevice* MakeDevice() {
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
    // Deleting through the interface pointer relies on the virtual destructor of IBackupDevice.
    delete device;
    return result;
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
    // Built on first use and destroyed at normal program exit, when its destructor frees any
    // buffers still held.
    static CloudSaveOperation operation;
    return operation;
}

void CloudSaveOperation::FreeBuffers() {
    // The loop variable is a reference so that the stored pointers themselves become null; a later
    // Start or the destructor then frees nothing twice. Buffers placed here must come from malloc
    // or its relatives, as they are released with free.
    for (void*& buffer : buffers) {
        std::free(buffer);
        buffer = nullptr;
    }
}

void CloudSaveOperation::Start(int code) {
    // Only codes 0 to 4 are accepted. Any other code returns before anything changes, so the
    // previous operation keeps its state, result and buffers.
    if (code < 0 || code > 4) return;
    state = 1;
    result = -1;
    operation = code;
    FreeBuffers();
}

CloudSaveOperation::~CloudSaveOperation() { FreeBuffers(); }
