// Remote storage of the store client: a folder that stands for the cloud copy.
//
// Files live flat in <user data folder>/remote; a file's time stamp is its
// modification time. Names are plain file names: anything that could leave the folder
// (a separator, "." or "..") is refused, as the real service keeps one flat namespace.
#include "platform/store_client.h"

#include "platform/atomic_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

namespace store {

namespace {

bool g_remoteAvailable = true;
bool g_remoteWritesFail = false;
bool g_remoteReadsFail = false;

bool ValidName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

class FolderRemoteStorage final : public RemoteStorage {
public:
    bool FileExists(const std::string& name) override { return Size(name) >= 0; }

    int64_t GetFileTimestamp(const std::string& name) override {
        std::string path = PathOf(name);
        if (path.empty()) return 0;
        int64_t time = platform::RegularFileTime(path);
        return time < 0 ? 0 : time;
    }

    int32_t GetFileSize(const std::string& name) override {
        int64_t size = Size(name);
        if (size < 0) return 0;
        return size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : static_cast<int32_t>(size);
    }

    // Reads min(file size, length) bytes; 0 when the file is missing or cannot be read
    // whole up to that count.
    int32_t FileRead(const std::string& name, void* buffer, int32_t length) override {
        std::string path = PathOf(name);
        if (g_remoteReadsFail || path.empty() || buffer == nullptr || length <= 0) return 0;
        std::vector<uint8_t> bytes;
        if (platform::ReadFileStart(path, static_cast<size_t>(length), &bytes) != platform::FileRead::kRead) return 0;
        if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
        return static_cast<int32_t>(bytes.size());
    }

    bool FileWrite(const std::string& name, const void* data, int32_t length) override {
        if (g_remoteWritesFail || length < 0 || (data == nullptr && length != 0)) return false;
        std::string folder = Folder();
        if (folder.empty() || !ValidName(name)) return false;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!std::filesystem::is_directory(folder, ec)) return false;
        return platform::WriteFileAtomically(folder + "/" + name, data, static_cast<size_t>(length));
    }

private:
    static std::string Folder() {
        std::string user = UserDataFolder();
        return user.empty() ? std::string() : user + "/remote";
    }
    static std::string PathOf(const std::string& name) {
        std::string folder = Folder();
        if (folder.empty() || !ValidName(name)) return std::string();
        return folder + "/" + name;
    }
    static int64_t Size(const std::string& name) {
        std::string path = PathOf(name);
        return path.empty() ? -1 : platform::RegularFileSize(path);
    }
};

}  // namespace

RemoteStorage* Remote() {
    static FolderRemoteStorage storage;
    if (!g_remoteAvailable || UserDataFolder().empty()) return nullptr;
    return &storage;
}

void SetRemoteAvailable(bool available) { g_remoteAvailable = available; }
void SetRemoteWritesFail(bool fail) { g_remoteWritesFail = fail; }
void SetRemoteReadsFail(bool fail) { g_remoteReadsFail = fail; }

}  // namespace store
