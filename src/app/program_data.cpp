// Reads the program data from the data folder at start-up and registers it.
#include "app/program_data.h"

#include <cstdio>
#include <iterator>
#include <map>

#include "store/data_file.h"

namespace {

// Far more than the largest table (the message block is about 6.5 MB); a larger file is
// not read.
constexpr int64_t kLargestFile = 64 * 1024 * 1024;

// Bytes that registrations keep pointers into, by entry: replaced only when a newer read
// of the same entry was taken, so a refused file never takes away what is registered.
std::map<const AppProgramEntry*, std::vector<AppProgramFile>>& HeldByEntry() {
    static std::map<const AppProgramEntry*, std::vector<AppProgramFile>> held;
    return held;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Reads and registers one entry; adds its files to the report.
void LoadEntry(const AppProgramGroup& group, const AppProgramEntry& entry, AppProgramLoadReport* report) {
    std::vector<AppProgramFile> files;
    std::vector<std::string> present;
    std::vector<std::string> missing;
    std::string problem;
    bool unreadable = false;
    for (const char* name : entry.files) {
        if (name == nullptr) break;
        const bool optional = name[0] == '?';
        const std::string file = optional ? name + 1 : name;
        AppProgramFile held;
        const AppProgramRead read = AppReadProgramFile(file, kLargestFile, &held, &problem);
        if (read == AppProgramRead::kMissing) {
            if (!optional) missing.push_back(file);
        } else {
            // Named as it was read: a file given only gzip-compressed by its ".gz" name.
            const std::string readAs = held.gzip ? file + kProgramGzipSuffix : file;
            present.push_back(readAs);
            if (read == AppProgramRead::kUnreadable && !unreadable) {
                unreadable = true;
                problem = readAs + ": " + problem;
            }
        }
        files.push_back(std::move(held));
    }
    if (!missing.empty()) {
        report->missing.insert(report->missing.end(), missing.begin(), missing.end());
        return;
    }
    std::vector<AppProgramBytes> bytes;
    for (const AppProgramFile& h : files) bytes.push_back({h.size > 0 ? h.bytes.get() : nullptr, h.size});
    if (!unreadable && entry.take(bytes.data(), &problem)) {
        ++report->taken;
        if (entry.keepsBytes) HeldByEntry()[&entry] = std::move(files);
        return;
    }
    std::string names;
    for (const std::string& f : present) names += (names.empty() ? "" : ", ") + AppProgramFilePath(f);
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
        std::fprintf(stderr, "[program data] not in %s, plain or as .gz: %s; the game goes on with what is built in\n",
                     AppProgramFilePath("").c_str(), Join(report.missing).c_str());
    return report;
}

size_t AppProgramDataHeldBytes() {
    size_t total = 0;
    for (const auto& [entry, files] : HeldByEntry())
        for (const AppProgramFile& h : files) total += h.size;
    return total;
}
