// What reading the program data costs at start-up, on a set of full size, in the release
// configuration.
//
//   build/bench/bench/qx7_program_data_bench [--data OBB_DIR] [--runs N]
//
// The set is tools/make_full_program_data.py's, built next to this program by the bench
// build (program-data-full/obb); --data names another obb/ folder. The files measured are
// those the loader's entries name (src/app/program_data_*.cpp), found in OBB_DIR/program/;
// files there that no entry names are listed and left out of every figure.
//
// In one run the program measures, each time in a process of its own forked before anything
// is registered (as at QX7's start: no table registered yet, the memory fresh):
//   - the read: each file opened, its bytes read whole from the page cache into storage of
//     their own, closed (the cache filled by one read before): the floor of any start;
//   - the load: AppLoadProgramData reading, checking and registering the same files, as
//     QX7's start runs it (with the message manager made, as the start has it);
// and, last, in the program itself, the memory the registered data holds: the allocator's
// bytes in use (mallinfo2) and the emulated arena's bytes handed out, after the first load
// less before it. Storage of fixed size in the program's own static data, which exists with
// or without the files, is not counted.
//
// It prints the load against the read (goal: within 3x) and the memory against the files'
// bytes (goal: within 1.5x), and above them each group's share, which shows where the time
// and the memory go (a group's load timed alone, the groups one after another in the
// loader's order). Times are medians of N runs (51 by default). The exit status is 1 when a
// file is missing or refused (the loader's reasons are printed), whatever the figures.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/app.h"
#include "app/program_data.h"
#include "machine/memory_map.h"
#include "store/data_file.h"
#include "ui/mes_mgr.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kTimeGoal = 3.0;
constexpr double kMemoryGoal = 1.5;

// The groups in the order AppLoadProgramData runs them.
constexpr int kGroups = 5;
struct Group {
    Group(const char* n, const AppProgramGroup* g) : name(n), group(g) {}
    const char* name;
    const AppProgramGroup* group;
    std::vector<fs::path> files;  // the present files its entries name
    size_t bytes = 0;
    std::vector<double> readTimes, loadTimes;
    long long held = 0;
};

// What one forked run hands back: a time for each group and the whole, in milliseconds.
struct Times {
    double group[kGroups];
    double whole;
};

// What the allocator holds, and where the arena hands out its next byte.
struct Footprint {
    size_t heap;
    uint32_t arenaNext;
};

Footprint Measure() {
    const struct mallinfo2 info = mallinfo2();
    // One byte of the arena marks how far it has been handed out.
    return {info.uordblks + info.hblkhd, EmuArenaAlloc(1, 1)};
}

// Reads every file whole into storage of its own, as a loader must; false when a file
// cannot be read whole. The storage goes after the caller's clock stops.
bool ReadFiles(const std::vector<fs::path>& files, std::vector<std::unique_ptr<uint8_t[]>>* into) {
    for (const fs::path& path : files) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            if (fd >= 0) close(fd);
            return false;
        }
        const size_t size = static_cast<size_t>(st.st_size);
        into->emplace_back(new uint8_t[std::max<size_t>(size, 1)]);
        size_t got = 0;
        while (got < size) {
            const ssize_t n = read(fd, into->back().get() + got, size - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        close(fd);
        if (got != size) return false;
    }
    return true;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs `work` in a forked process with its standard error gone; false when the process
// did not hand back its times.
template <class Work>
bool Forked(Work work, Times* times) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(pipeFds[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        const Times t = work();
        const bool sent = write(pipeFds[1], &t, sizeof t) == static_cast<ssize_t>(sizeof t);
        _exit(sent ? 0 : 1);
    }
    close(pipeFds[1]);
    size_t got = 0;
    while (got < sizeof *times) {
        const ssize_t n = read(pipeFds[0], reinterpret_cast<char*>(times) + got, sizeof *times - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got == sizeof *times && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

std::string Ratio(double value, double base) {
    if (base <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", value / base);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code error;
    fs::path data = fs::read_symlink("/proc/self/exe", error).parent_path() / "program-data-full" / "obb";
    int runs = 51;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
            data = argv[++i];
        } else if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: %s [--data OBB_DIR] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    data = fs::absolute(data).lexically_normal();
    if (data.filename().empty()) data = data.parent_path();
    const fs::path folder = (data / kProgramDataFolder).parent_path();  // the name ends in '/'

    Group groups[kGroups] = {{"texts", &kAppProgramTexts},
                             {"messages", &kAppProgramMessages},
                             {"field", &kAppProgramField},
                             {"scenes", &kAppProgramScenes},
                             {"battle", &kAppProgramBattle}};
    std::set<std::string> named;
    std::vector<fs::path> all;
    size_t bytes = 0;
    int entries = 0;
    for (Group& g : groups) {
        for (size_t e = 0; e < g.group->count; ++e, ++entries)
            for (const char* name : g.group->entries[e].files) {
                if (name == nullptr) break;
                const std::string file = name[0] == '?' ? name + 1 : name;
                named.insert(file);
                const fs::path path = folder / file;
                if (!fs::is_regular_file(path, error)) continue;  // the loader names it missing
                g.files.push_back(path);
                g.bytes += static_cast<size_t>(fs::file_size(path, error));
            }
        all.insert(all.end(), g.files.begin(), g.files.end());
        bytes += g.bytes;
    }
    std::vector<std::string> unread;
    size_t unreadBytes = 0;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && !named.count(entry.path().filename().string())) {
            unread.push_back(entry.path().filename().string());
            unreadBytes += static_cast<size_t>(entry.file_size(error));
        }
    std::sort(unread.begin(), unread.end());
    if (all.empty()) {
        std::fprintf(stderr, "no program data in %s (tools/make_full_program_data.py OUT_DIR makes a set)\n",
                     folder.c_str());
        return 1;
    }

    // The loader reads obb/ of the working folder, as QX7 does.
    fs::current_path(data.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "cannot work in %s: %s\n", data.parent_path().c_str(), error.message().c_str());
        return 1;
    }
    {
        // This read fills the page cache.
        std::vector<std::unique_ptr<uint8_t[]>> storage;
        if (!ReadFiles(all, &storage)) {
            std::fprintf(stderr, "the files of %s cannot be read whole\n", folder.c_str());
            return 1;
        }
    }
    AppRegisterLayers();
    {
        // QX7's start makes the message manager before it reads the program data, so that
        // registering the messages hashes the manager's labels. Its icons are pictures of
        // the data folder that this one lacks: what it says about them is dropped.
        std::fflush(stderr);
        const int saved = dup(2), null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        UiMesMgrInit();
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        if (null >= 0) close(null);
    }

    std::vector<double> readTimes, loadTimes;
    bool forked = true;
    for (int run = 0; run < runs && forked; ++run) {
        Times read{}, whole{}, parts{};
        forked = Forked(
                     [&] {
                         Times t{};
                         std::vector<std::unique_ptr<uint8_t[]>> storage;
                         storage.reserve(all.size());
                         for (int g = 0; g < kGroups; ++g) {
                             const auto start = Clock::now();
                             ReadFiles(groups[g].files, &storage);
                             t.group[g] = Since(start);
                             t.whole += t.group[g];
                         }
                         return t;
                     },
                     &read) &&
                 Forked(
                     [] {
                         Times t{};
                         const auto start = Clock::now();
                         AppLoadProgramData();
                         t.whole = Since(start);
                         return t;
                     },
                     &whole) &&
                 Forked(
                     [&] {
                         Times t{};
                         for (int g = 0; g < kGroups; ++g) {
                             const AppProgramGroup* one = groups[g].group;
                             const auto start = Clock::now();
                             AppLoadProgramGroups(&one, 1);
                             t.group[g] = Since(start);
                         }
                         return t;
                     },
                     &parts);
        readTimes.push_back(read.whole);
        loadTimes.push_back(whole.whole);
        for (int g = 0; g < kGroups; ++g) {
            groups[g].readTimes.push_back(read.group[g]);
            groups[g].loadTimes.push_back(parts.group[g]);
        }
    }
    if (!forked) {
        std::fprintf(stderr, "a measuring process failed\n");
        return 1;
    }

    // The first load here, group by group in the loader's order, measures the memory; what
    // the loader says goes to a file and is shown when something was not taken.
    AppProgramLoadReport report;
    std::FILE* said = std::tmpfile();
    if (said == nullptr) return 1;
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(fileno(said), 2);
    for (Group& g : groups) {
        const Footprint before = Measure();
        const AppProgramGroup* one = g.group;
        const AppProgramLoadReport r = AppLoadProgramGroups(&one, 1);
        const Footprint after = Measure();
        g.held = static_cast<long long>(after.heap) - static_cast<long long>(before.heap) +
                 (static_cast<long long>(after.arenaNext) - before.arenaNext - 1);
        report.taken += r.taken;
        report.missing.insert(report.missing.end(), r.missing.begin(), r.missing.end());
        report.refused.insert(report.refused.end(), r.refused.begin(), r.refused.end());
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    long long held = 0;
    for (const Group& g : groups) held += g.held;

    std::printf("program data in %s: %zu files read by %d entries, %zu bytes\n", folder.c_str(), all.size(), entries,
                bytes);
    if (!unread.empty())
        std::printf("  read by no entry (left out): %s (%zu bytes)\n", Join(unread).c_str(), unreadBytes);
    std::printf("  entries taken: %d of %d; missing: %s; refused: %s\n", report.taken, entries,
                Join(report.missing).c_str(), Join(report.refused).c_str());
    if (!report.missing.empty() || !report.refused.empty()) {
        std::printf("what the loader said:\n");
        std::rewind(said);
        char line[1024];
        while (std::fgets(line, sizeof line, said)) std::printf("  %s", line);
        std::fclose(said);
        return 1;
    }
    std::fclose(said);

    std::printf("\n%-10s %5s %10s %9s %9s %10s %11s %11s\n", "group", "files", "bytes", "read ms", "load ms",
                "load/read", "held bytes", "held/bytes");
    for (const Group& g : groups) {
        const double r = Median(g.readTimes), l = Median(g.loadTimes);
        std::printf("%-10s %5zu %10zu %9.3f %9.3f %10s %11lld %11s\n", g.name, g.files.size(), g.bytes, r, l,
                    g.files.empty() ? "-" : Ratio(l, r).c_str(), g.held,
                    Ratio(static_cast<double>(g.held), static_cast<double>(g.bytes)).c_str());
    }
    const double read = Median(readTimes), load = Median(loadTimes);
    std::printf("\nmedians of %d runs, each in a fresh process\n", runs);
    std::printf("read from the page cache   %9.3f ms\n", read);
    std::printf("read, check and register   %9.3f ms   %s the read (goal: within %.0fx) %s\n", load,
                Ratio(load, read).c_str(), kTimeGoal, load <= kTimeGoal * read ? "met" : "MISSED");
    std::printf("memory held                %9lld bytes %s the bytes (goal: within %.1fx) %s\n", held,
                Ratio(static_cast<double>(held), static_cast<double>(bytes)).c_str(), kMemoryGoal,
                static_cast<double>(held) <= kMemoryGoal * static_cast<double>(bytes) ? "met" : "MISSED");
    return 0;
}
