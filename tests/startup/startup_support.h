// Helpers of the tests that start the built programs as a player starts them: a data
// folder of the test's own, an X display of the test's own for the tests that press keys
// and click (other tests share the run's display and would take the keyboard focus), the
// xdotool client, and waits on a process's output with a bound.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/app_test_support.h"
#include "support/private_x_server.h"

namespace startuptest {

namespace fs = std::filesystem;

// Polls `done` every 20 ms until it holds or `timeoutMs` have passed; its last answer.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// How many lines of `text` contain `part`.
inline int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    for (const std::string& line : apptest::Lines(text)) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// An X display of the test's own, with the xdotool client on it.
class PrivateDisplay {
public:
    bool Ok() const { return !server_.Display().empty(); }
    const std::string& Name() const { return server_.Display(); }

    // Runs xdotool on this display; its standard output, or nullopt when it failed.
    std::optional<std::string> Xdo(const std::vector<std::string>& args) const {
        const apptest::ProcessResult r = apptest::RunProcess(XdotoolPath(), args, {{"DISPLAY", Name()}}, "/", 20);
        if (r.timedOut || r.exitCode != 0) return std::nullopt;
        return r.out;
    }
    // The first window whose title matches `pattern` (a regular expression), or "".
    std::string FindWindow(const std::string& pattern, const std::vector<std::string>& more = {}) const {
        // --all: every condition must hold (xdotool's default is any of them).
        std::vector<std::string> args{"search", "--all", "--onlyvisible"};
        args.insert(args.end(), more.begin(), more.end());
        args.insert(args.end(), {"--name", pattern});
        const std::optional<std::string> out = Xdo(args);
        if (!out || out->empty()) return "";
        return out->substr(0, out->find('\n'));
    }
    std::string WaitForWindow(const std::string& pattern, int timeoutMs, const std::vector<std::string>& more = {}) const {
        std::string window;
        WaitUntil([&] { return !(window = FindWindow(pattern, more)).empty(); }, timeoutMs);
        return window;
    }
    // Gives `window` the keyboard focus and types the keys (xdotool names) into it.
    bool Type(const std::string& window, const std::vector<std::string>& keys) const {
        if (!Xdo({"windowfocus", "--sync", window})) return false;
        std::vector<std::string> args{"key", "--delay", "60"};
        args.insert(args.end(), keys.begin(), keys.end());
        return Xdo(args).has_value();
    }
    // Gives `window` the focus and presses `key` again and again until `done` holds or
    // `timeoutMs` have passed; whether it held. The game clears its input in the first
    // frame after it regains the focus, so a single press can be lost.
    bool PressUntil(const std::string& window, const std::string& key, const std::function<bool()>& done,
                    int timeoutMs) const {
        if (!Xdo({"windowfocus", "--sync", window})) return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (!Xdo({"key", key})) return false;
            if (WaitUntil(done, 400)) return true;
        }
        return done();
    }
    // A left click at (x, y) inside `window`.
    bool Click(const std::string& window, int x, int y) const {
        return Xdo({"mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y), "click", "1"})
            .has_value();
    }

    static std::string XdotoolPath() {
        for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
            const fs::path p = fs::path(dir) / "xdotool";
            if (access(p.c_str(), X_OK) == 0) return p.string();
        }
        return "";
    }

private:
    testsupport::PrivateXServer server_;
};

// A process this test did not start directly (the launcher's detached game), ended by
// its id; gone once it no longer exists or is a zombie waiting for its new parent.
inline bool ProcessGone(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    if (text.empty()) return true;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

}  // namespace startuptest
