// Reads the program data from the data folder at start-up and registers it.
#include "app/program_data.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>

#include "store/data_file.h"

namespace {

// Far more than the largest table (the message block is about 6.5 MB); a larger file is
// not read.
constexpr int64_t kLargestFile = 64 * 1024 * 1024;

struct Held {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
};

// Bytes that registrations keep pointers into, by entry: replaced only when a newer read
// of the same entry was taken, so a refused file never takes away what is registered.
std::map<const AppProgramEntry*, std::vector<Held>>& HeldByEntry() {
    static std::map<const AppProgramEntry*, std::vector<Held>> held;
    return held;
}

enum class Read { kTaken, kMissing, kUnreadable };

Read ReadWhole(const std::string& file, Held* out, std::string* problem) {
    Tarn::File* f = AppFileOpen((std::string(kProgramDataFolder) + file).c_str());
    if (f == nullptr) return Read::kMissing;
    const int64_t size = AppFileSize(f);
    Read result = Read::kTaken;
    if (size < 0 || size > kLargestFile) {
        *problem = "its size cannot be read or is over 64 MB";
        result = Read::kUnreadable;
    } else {
        // Exactly the file's bytes, so that a read past them is a fault the sanitizers see.
        // Not zeroed first: the read fills it whole, or the file is refused.
        out->bytes = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(std::max<int64_t>(size, 1)));
        out->size = static_cast<uint32_t>(size);
        const int64_t got = size > 0 || f->IsGzip() ? AppFileRead(f, out->bytes.get(), size) : 0;
        if (got != size) {
            *problem = "it cannot be read whole";
            result = Read::kUnreadable;
        }
    }
    AppFileClose(f);
    return result;
}

std::string Path(const std::string& file) { return std::string("obb/") + kProgramDataFolder + file; }

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Reads and registers one entry; adds its files to the report.
void LoadEntry(const AppProgramGroup& group, const AppProgramEntry& entry, AppProgramLoadReport* report) {
    std::vector<Held> files;
    std::vector<std::string> present;
    std::vector<std::string> missing;
    std::string problem;
    bool unreadable = false;
    for (const char* name : entry.files) {
        if (name == nullptr) break;
        const bool optional = name[0] == '?';
        const std::string file = optional ? name + 1 : name;
        Held held;
        const Read read = ReadWhole(file, &held, &problem);
        if (read == Read::kMissing) {
            if (!optional) missing.push_back(file);
        } else {
            present.push_back(file);
            if (read == Read::kUnreadable && !unreadable) {
                unreadable = true;
                problem = file + ": " + problem;
            }
        }
        files.push_back(std::move(held));
    }
    if (!missing.empty()) {
        report->missing.insert(report->missing.end(), missing.begin(), missing.end());
        return;
    }
    std::vector<AppProgramBytes> bytes;
    for (const Held& h : files) bytes.push_back({h.size > 0 ? h.bytes.get() : nullptr, h.size});
    if (!unreadable && entry.take(bytes.data(), &problem)) {
        ++report->taken;
        if (entry.keepsBytes) HeldByEntry()[&entry] = std::move(files);
        return;
    }
    std::string names;
    for (const std::string& f : present) names += (names.empty() ? "" : ", ") + Path(f);
    std::fprintf(stderr, "[program data] %s refused (%s); %s stay as they were\n", names.c_str(),
                 problem.empty() ? "damaged" : problem.c_str(), group.what);
    report->refused.insert(report->refused.end(), present.begin(), present.end());
}

}  // namespace

AppProgramLoadReport AppLoadProgramData() {
    static const AppProgramGroup* const kGroups[] = {&kAppProgramTexts, &kAppProgramMessages, &kAppProgramField,
                                                     &kAppProgramScenes, &kAppProgramBattle};
    return AppLoadProgramGroups(kGroups, std::size(kGroups));
}

AppProgramLoadReport AppLoadProgramGroups(const AppProgramGroup* const* groups, size_t count) {
    AppProgramLoadReport report;
    for (size_t g = 0; g < count; ++g)
        for (size_t i = 0; i < groups[g]->count; ++i) LoadEntry(*groups[g], groups[g]->entries[i], &report);
    if (!report.missing.empty())
        std::fprintf(stderr, "[program data] not in obb/%s: %s; the game goes on with what is built in\n",
                     kProgramDataFolder, Join(report.missing).c_str());
    return report;
}

size_t AppProgramDataHeldBytes() {
    size_t total = 0;
    for (const auto& [entry, files] : HeldByEntry())
        for (const Held& h : files) total += h.size;
    return total;
}
