// The single-instance guard on a flock-held lock file.
#include "platform/instance_guard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string InstanceGuard::LockPath(const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + name + ".lock";
    // /tmp is shared by all users: the user id keeps one user's game from blocking
    // another's.
    return "/tmp/" + name + "-" + std::to_string(static_cast<unsigned long>(getuid())) + ".lock";
}

InstanceGuardResult InstanceGuard::Acquire(const std::string& name) {
    Release();
    if (!ValidName(name)) {
        path_.clear();
        return InstanceGuardResult::kUnavailable;
    }
    path_ = LockPath(name);
    // O_NOFOLLOW: in a shared folder a planted symbolic link must not redirect the open.
    // O_CLOEXEC: a child process must not inherit the descriptor and with it the lock.
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceGuardResult::kUnavailable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return InstanceGuardResult::kUnavailable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? InstanceGuardResult::kAlreadyRunning : InstanceGuardResult::kUnavailable;
    }
    fd_ = fd;
    return InstanceGuardResult::kAcquired;
}

void InstanceGuard::Release() {
    if (fd_ < 0) return;
    // The file stays: removing it could let a third process lock a new file while a
    // second one still waits on the old one.
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
