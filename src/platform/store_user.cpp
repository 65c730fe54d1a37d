// The user part of the store-client stand-in: whether a user is signed in, and the
// user's data folder ($XDG_DATA_HOME/QX7, else $HOME/.local/share/QX7).
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

#include "platform/store_client.h"

namespace store {
namespace {

constexpr char kFolderName[] = "QX7";

struct UserState {
    std::mutex mutex;
    bool available = true;
    std::string folderOverride;
};

UserState& State() {
    static UserState state;
    return state;
}

// A variable's value when it is set to an absolute path; the base-directory rules say
// relative values are to be ignored.
std::string AbsoluteFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return {};
    const std::filesystem::path path(value);
    return path.is_absolute() ? path.string() : std::string();
}

std::string DefaultFolder() {
    const std::string dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (!dataHome.empty()) return (std::filesystem::path(dataHome) / kFolderName).string();
    const std::string home = AbsoluteFromEnvironment("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / kFolderName).string();
    return {};
}

}  // namespace

bool UserAvailable() {
    UserState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.available;
}

std::string UserDataFolder() {
    std::string folder;
    {
        UserState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.available) return {};
        folder = s.folderOverride.empty() ? DefaultFolder() : s.folderOverride;
    }
    if (folder.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) return {};
    return folder;
}

void SetUserDataFolderOverride(const std::string& folder) {
    UserState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.folderOverride = folder;
}

void SetUserAvailable(bool available) {
    UserState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.available = available;
}

}  // namespace store
