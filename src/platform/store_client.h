// Our own stand-in for the store client the game expects: the user's data folder,
// remote storage for the save copy, and user statistics for the achievements.
//
// It behaves as the game expects of the real client, including its failures: each
// service can be "not available" (the real client answers a null interface) and
// remote and statistics writes can fail. Tests switch these through the Set* calls.
//
//   user data folder  $XDG_DATA_HOME/QX7, else ~/.local/share/QX7 (created on demand)
//   remote storage    a second folder standing for the cloud copy: <user folder>/remote
//                     (file times are the files' modification times)
//   user statistics   the unlocked achievement ids, one per line, in
//                     <user folder>/achievements.txt
#pragma once

#include <cstdint>
#include <string>

namespace store {

// ---- lifecycle (called by the program start, the host frame and the shut-down) ----
bool Init();
void RunCallbacks();
void Shutdown();

// ---- user interface -------------------------------------------------------------
// False stands for a null user interface: callers then use the working folder.
bool UserAvailable();
// The user's data folder, created when missing; empty when the user interface is not
// available or the folder cannot be made.
std::string UserDataFolder();

// ---- remote storage -----------------------------------------------------------------
// Null when remote storage is not available.
class RemoteStorage {
public:
    virtual ~RemoteStorage() = default;
    virtual bool FileExists(const std::string& name) = 0;
    virtual int64_t GetFileTimestamp(const std::string& name) = 0;  // seconds since 1970
    virtual int32_t GetFileSize(const std::string& name) = 0;
    virtual int32_t FileRead(const std::string& name, void* buffer, int32_t length) = 0;  // bytes read, 0 on failure
    virtual bool FileWrite(const std::string& name, const void* data, int32_t length) = 0;
};
RemoteStorage* Remote();

// ---- user statistics ----------------------------------------------------------------
// Null when statistics are not available.
class UserStats {
public:
    virtual ~UserStats() = default;
    virtual bool SetAchievement(const std::string& id) = 0;
    virtual bool StoreStats() = 0;
    virtual bool GetAchievement(const std::string& id, bool* achieved) = 0;
};
UserStats* Stats();

// ---- test controls -------------------------------------------------------------------
// An empty folder restores the default. Changing the user folder also moves the remote
// folder and the statistics file, which live inside it.
void SetUserDataFolderOverride(const std::string& folder);
void SetUserAvailable(bool available);
void SetRemoteAvailable(bool available);
void SetRemoteWritesFail(bool fail);
// Reads of existing remote files fail (FileRead answers 0) as a broken connection does.
void SetRemoteReadsFail(bool fail);
void SetStatsAvailable(bool available);
void SetStatsWritesFail(bool fail);

}  // namespace store
