// Save devices: store and fetch the whole save image as a numbered copy (0 or 1).
//
// Each copy is kept twice, as a local file in the player's data folder and as a file of
// the store client's remote storage. A load takes whichever of the two is newer (equal
// times favour the local file); a save writes the remote file first, then the local
// file. Every file is replaced whole through a temporary file, so an interrupted save
// leaves the previous one readable. Devices are created for one call and deleted.
//
// When the place chosen by time cannot be read, or (for a judged load) holds something
// the caller refuses, the other place is tried before anything else. A judged load also
// makes sure that nothing the player may need is lost by a later save: what it could
// not use is kept beside the local file ("data.damaged.bak", "data.v513.bak",
// "data.unreadable.bak", "data.remote.damaged.bak", ...; a number is added rather than
// replace an earlier kept file), and a copy holding something that could be neither
// read nor kept (a remote file that cannot be fetched, a folder in the file's place, a
// newer format) is not written at all for the rest of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How the caller judges the bytes found in one place.
enum class SaveImageVerdict {
    kAccept,         // usable as it is
    kAcceptOlder,    // usable, but an older format: its bytes are kept aside first
    kRefuseDamaged,  // not usable; kept aside, the other place is tried
    kRefuseNewer,    // written by a newer program: never written over in this run
};
struct SaveImageJudgement {
    SaveImageVerdict verdict = SaveImageVerdict::kAccept;
    std::string tag;  // for kAcceptOlder: names the kept file ("v513" gives data.v513.bak)
};
using SaveImageJudge = SaveImageJudgement (*)(const uint8_t* data, uint32_t length);

// What a judged load found.
struct SaveDeviceLoadReport {
    bool found = false;     // something was in at least one place, used or not
    bool fellBack = false;  // the first place found could not be used; another one was
    bool closed = false;    // this copy is not written in this run (see above)
    std::vector<std::string> keptAside;  // paths of the files kept aside by this load
};

class IBackupDevice {
public:
    virtual ~IBackupDevice() = default;
    // 0 success, 1 failure.
    virtual int Save(const void* data, uint32_t length, int copy) = 0;
    virtual int Load(void* buffer, uint32_t length, int copy) = 0;
    virtual std::string MakeFileName(int copy) = 0;
    virtual std::string GetStorageName(int copy) = 0;
};

class cBackupDeviceBase : public IBackupDevice {
public:
    // Refuses (1) a copy that a judged load closed for this run.
    int Save(const void* data, uint32_t length, int copy) override;
    // Takes the first place that can be read: no judging, nothing kept aside.
    int Load(void* buffer, uint32_t length, int copy) override;
    // Reads the places newest first until `judge` accepts one. 0 with the accepted
    // bytes in the buffer; else 0 with the bytes of the first refused place (so that the
    // caller sees them as damaged), or 1 when nothing could be read.
    int LoadJudged(void* buffer, uint32_t length, int copy, SaveImageJudge judge, SaveDeviceLoadReport* report);
    // "TarnDat<copy>.sav"
    std::string MakeFileName(int copy) override;
};

// The device of this build: both copies share the storage name "data".
class cBackupDeviceLocal : public cBackupDeviceBase {
public:
    std::string GetStorageName(int copy) override;
};

// One file per copy: "data" + MakeFileName (copy 0: "dataTarnDat0.sav").
class cBackupDeviceSD : public cBackupDeviceBase {
public:
    std::string GetStorageName(int copy) override;
};

// Selects the device class: 0 cBackupDeviceSD, 1 cBackupDeviceLocal (the value of this
// build; nothing changes it). Any other value has no device: load and save fail.
extern int SaveDeviceKind;

// The local path of a storage name: the user's data folder, "/" and the name, or the
// name alone (working folder) when the user interface or its folder is unavailable.
std::string AppLocalSavePath(const std::string& storageName);

// Remote storage wrappers; answers for an unavailable remote storage: time -1, size 0,
// 0 bytes read, nothing written (false).
int64_t AppCloudFileTime(const std::string& name);
int32_t AppCloudFileSize(const std::string& name);
int32_t AppCloudRead(const std::string& name, void* buffer, int32_t length);
bool AppCloudWrite(const std::string& name, const void* data, int32_t length);

// Local file queries: -1 when the file cannot be queried or is a folder.
int64_t AppLocalFileSize(const std::string& path);
int64_t AppLocalFileTime(const std::string& path);  // seconds since 1970

extern "C" {
// Create a device of the kind SaveDeviceKind selects, run its Load / Save, delete it.
// 0 success, 1 failure.
int AppSaveDeviceLoad(void* buffer, uint32_t length, int copy);
int AppSaveDeviceSave(const void* data, uint32_t length, int copy);
}
// The cloud save menu's transfers of one copy between the image and remote storage
// alone, under the copy's storage name: 0 success; 1 when remote storage is not
// available, the write failed, or the remote copy is missing or could not be read whole
// (a download reads at most `length` bytes).
int AppSaveDeviceUpload(const void* data, uint32_t length, int copy);
int AppSaveDeviceDownload(void* buffer, uint32_t length, int copy);
int AppSaveDeviceLoadJudged(void* buffer, uint32_t length, int copy, SaveImageJudge judge,
                            SaveDeviceLoadReport* report);

// The cloud-save menu's operation record.
class CloudSaveOperation {
public:
    static CloudSaveOperation& Instance();
    // Codes above 4 are ignored; otherwise state 1, result -1, the code kept and the
    // working buffers freed.
    void Start(int operation);

    int32_t state = 0;
    int32_t result = -1;
    void* buffers[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t operation = -1;

    ~CloudSaveOperation();

private:
    CloudSaveOperation() = default;
    void FreeBuffers();
};
