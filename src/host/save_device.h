// Save devices: store and fetch the whole save image as a numbered copy (0 or 1).
//
// Each copy is kept twice, as a local file in the player's data folder and as a file of
// the store client's remote storage. A load takes whichever of the two is newer (equal
// times favour the local file); a save writes the remote file first, then the local
// file. Every file is replaced whole through a temporary file, so an interrupted save
// leaves the previous one readable. Devices are created for one call and deleted.
#pragma once

#include <cstdint>
#include <string>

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
    int Save(const void* data, uint32_t length, int copy) override;
    int Load(void* buffer, uint32_t length, int copy) override;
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
// 0 bytes read, nothing written.
int64_t AppCloudFileTime(const std::string& name);
int32_t AppCloudFileSize(const std::string& name);
int32_t AppCloudRead(const std::string& name, void* buffer, int32_t length);
void AppCloudWrite(const std::string& name, const void* data, int32_t length);

// Local file queries: -1 when the file cannot be queried or is a folder.
int64_t AppLocalFileSize(const std::string& path);
int64_t AppLocalFileTime(const std::string& path);  // seconds since 1970

extern "C" {
// Create a device of the kind SaveDeviceKind selects, run its Load / Save, delete it.
// 0 success, 1 failure.
int AppSaveDeviceLoad(void* buffer, uint32_t length, int copy);
int AppSaveDeviceSave(const void* data, uint32_t length, int copy);
}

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
