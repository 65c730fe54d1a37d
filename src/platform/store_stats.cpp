// User statistics of the store client: the unlocked achievements of the player.
//
// The unlocked ids live one per line in <user data folder>/achievements.txt. As with the
// real service, SetAchievement only marks an id in memory and StoreStats sends what is
// marked: here the whole list is written through a temporary file and a rename, so an
// interrupted write leaves the previous list readable. The list is read again whenever
// the user data folder has moved (first use, or a test pointing it elsewhere).
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "platform/store_client.h"

namespace store {

namespace {

constexpr size_t kMaxIdLength = 64;
constexpr size_t kMaxIds = 4096;  // far above any game's list; a runaway file stops here
constexpr size_t kMaxFileSize = kMaxIds * (kMaxIdLength + 2);

bool g_statsAvailable = true;
bool g_statsWritesFail = false;

// Ids are plain names: they become lines of the file, so nothing else is accepted.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) return false;
    for (char c : id) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string StatsPath() {
    std::string folder = UserDataFolder();
    return folder.empty() ? std::string() : folder + "/achievements.txt";
}

class FileUserStats final : public UserStats {
public:
    bool SetAchievement(const std::string& id) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ValidId(id)) return false;
        Sync();
        if (unlocked_.size() >= kMaxIds && unlocked_.count(id) == 0) return false;
        unlocked_.insert(id);
        return true;
    }

    bool StoreStats() override {
        std::lock_guard<std::mutex> lock(mutex_);
        Sync();
        if (g_statsWritesFail || path_.empty()) return false;
        std::string text;
        for (const std::string& id : unlocked_) text += id + "\n";
        return platform::WriteFileAtomically(path_, text.data(), text.size());
    }

    bool GetAchievement(const std::string& id, bool* achieved) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (achieved == nullptr || !ValidId(id)) return false;
        Sync();
        *achieved = unlocked_.count(id) != 0;
        return true;
    }

private:
    // Reads the list when the statistics file is not the one read last.
    void Sync() {
        std::string path = StatsPath();
        if (loaded_ && path == path_) return;
        path_ = path;
        loaded_ = true;
        unlocked_.clear();
        if (path_.empty()) return;
        if (platform::RegularFileSize(path_) > static_cast<int64_t>(kMaxFileSize)) {
            std::fprintf(stderr, "[store] %s is too large; starting without it\n", path_.c_str());
            return;
        }
        std::ifstream in(path_);
        std::string line;
        while (unlocked_.size() < kMaxIds && std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (!ValidId(line)) {
                std::fprintf(stderr, "[store] ignoring a bad line in %s\n", path_.c_str());
                continue;
            }
            unlocked_.insert(line);
        }
    }

    std::mutex mutex_;
    bool loaded_ = false;
    std::string path_;
    std::set<std::string> unlocked_;
};

}  // namespace

UserStats* Stats() {
    static FileUserStats stats;
    return g_statsAvailable ? &stats : nullptr;
}

void SetStatsAvailable(bool available) { g_statsAvailable = available; }
void SetStatsWritesFail(bool fail) { g_statsWritesFail = fail; }

}  // namespace store
