// Helpers of the program-start, display and frame-draw tests: temporary folders,
// environment overrides, gzip fixtures, a child-process runner and the path of the
// built game program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "support/test_paths.h"

extern char** environ;

namespace apptest {

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "qx7-start-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    }
    ~TempDir() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A temporary folder shared by a death test and its child. The test runs its death
// tests in the "threadsafe" style: the child is a fresh run of the same test program
// that runs the test again from its start (a forked copy of a process with window-system
// threads cannot shut those down), so the parent hands its folder down through the
// environment and the child takes it from there.
class DeathTestFolder {
public:
    explicit DeathTestFolder(const char* variable) : variable_(variable) {
        if (const char* inherited = std::getenv(variable)) {
            path_ = inherited;  // the child: the parent owns the folder
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "qx7-death-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) == nullptr) return;
        path_ = buffer.data();
        owned_ = true;
        setenv(variable, path_.c_str(), 1);
    }
    ~DeathTestFolder() {
        if (!owned_) return;
        unsetenv(variable_.c_str());
        std::error_code error;
        fs::remove_all(path_, error);
    }
    DeathTestFolder(const DeathTestFolder&) = delete;
    DeathTestFolder& operator=(const DeathTestFolder&) = delete;
    const fs::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::string variable_;
    fs::path path_;
    bool owned_ = false;
};

// Sets (or, with nullopt, unsets) a variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The working folder for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const fs::path& path) : old_(fs::current_path()) { fs::current_path(path); }
    ~ScopedCwd() {
        std::error_code error;
        fs::current_path(old_, error);
    }

private:
    fs::path old_;
};

inline bool WriteGzip(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    gzFile file = gzopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = bytes.empty() || gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                                   static_cast<int>(bytes.size());
    return gzclose(file) == Z_OK && ok;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A recognisable ROM image: byte n is (n * 7 + 3) & 0xFF.
inline std::vector<uint8_t> RomPattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// A settings file: the 64-byte block with the given window words, no key records.
inline std::vector<uint8_t> SettingsFile(int32_t width, int32_t height, uint8_t fullScreen) {
    const int32_t words[16] = {width, height, 0, 1, fullScreen, 3, 2, 1, 0, 3, 3, 0, 0, 1, 0, 0};
    std::vector<uint8_t> bytes(64);
    for (int i = 0; i < 16; ++i) {
        const uint32_t w = static_cast<uint32_t>(words[i]);
        for (int b = 0; b < 4; ++b) bytes[static_cast<size_t>(i * 4 + b)] = static_cast<uint8_t>(w >> (8 * b));
    }
    return bytes;
}

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally (signal or timeout)
    bool timedOut = false;
    std::string out;
    std::string err;
};

inline std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// Runs `program` in `cwd` with the current environment plus `overrides` (an empty value
// unsets the variable); standard output and error are captured through files so that a
// chatty child never blocks on a full pipe.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::map<std::string, std::string>& overrides, const std::string& cwd,
                                int timeoutSeconds = 60) {
    ProcessResult result;
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : overrides) {
        if (v.empty()) env.erase(k);
        else env[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings{program};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    char outName[] = "/tmp/qx7-start-out-XXXXXX";
    char errName[] = "/tmp/qx7-start-err-XXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    unlink(outName);
    unlink(errName);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!result.timedOut && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = ReadAll(outFd);
    result.err = ReadAll(errFd);
    close(outFd);
    close(errFd);
    return result;
}

// A child process started in the background; its output goes to files read on demand.
struct BackgroundProcess {
    pid_t pid = -1;
    std::string outPath, errPath;

    std::string Out() const {
        std::ifstream in(outPath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Err() const {
        std::ifstream in(errPath);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Waits until the process ends: its exit code, or -1 on a signal or after the timeout
    // (then it is killed).
    int Wait(int timeoutSeconds = 30) {
        if (pid <= 0) return -1;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        for (;;) {
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                pid = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~BackgroundProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        std::error_code error;
        if (!outPath.empty()) fs::remove(outPath, error);
        if (!errPath.empty()) fs::remove(errPath, error);
    }
};

// Starts `program` in `cwd` like RunProcess, without waiting for it.
inline void StartProcess(BackgroundProcess& p, const std::string& program,
                         const std::map<std::string, std::string>& overrides, const std::string& cwd,
                         const std::string& outputFolder) {
    std::vector<std::string> envStrings;
    std::map<std::string, std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : overrides) {
        if (v.empty()) env.erase(k);
        else env[k] = v;
    }
    for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string programCopy = program;
    char* argv[] = {programCopy.data(), nullptr};
    p.outPath = outputFolder + "/background.out";
    p.errPath = outputFolder + "/background.err";
    const int outFd = open(p.outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int errFd = open(p.errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    p.pid = fork();
    if (p.pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(outFd);
    close(errFd);
}

// The game program of this build, or the path in QX7_BINARY.
inline std::string GameProgramPath() {
    if (const char* path = std::getenv("QX7_BINARY")) return path;
    return QX7_GAME_PROGRAM;
}

// A test name from a case label: letters and digits only.
inline std::string CaseName(const std::string& label) {
    std::string name;
    bool upper = true;
    for (char c : label) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name.empty() ? "Case" : name;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace apptest
