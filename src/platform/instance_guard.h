// The single-instance guard: a named lock that exactly one process holds.
//
// The lock is a file "<name>.lock" in the user's runtime folder ($XDG_RUNTIME_DIR when
// it is an absolute path, else /tmp with the user id added to the name so that users
// do not block each other), held with flock. The kernel drops the lock when the holder
// exits in any way, so a crashed instance never blocks the next one. The descriptor is
// not inherited by child processes.
#pragma once

#include <string>

namespace platform {

enum class InstanceGuardResult {
    kAcquired,        // this process now holds the guard
    kAlreadyRunning,  // another process holds it
    kUnavailable,     // the lock file could not be made; nothing is held
};

class InstanceGuard {
public:
    InstanceGuard() = default;
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;
    ~InstanceGuard() { Release(); }

    // Takes the guard named `name` (letters, digits, '-' and '_' only; anything else
    // answers kUnavailable). Does not wait.
    InstanceGuardResult Acquire(const std::string& name);
    // Gives the guard up (nothing when not held).
    void Release();
    bool Held() const { return fd_ >= 0; }
    // The lock file's path of the last Acquire.
    const std::string& Path() const { return path_; }

    // Where the guard named `name` lives.
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace platform
