/*
 * Replaces, reads and sets aside whole files through POSIX calls, reporting I/O failures in the
 * return value. WriteFileAtomically does all the writing; WriteAside hands over to it once it has
 * found a free name, while MoveAside only renames. Both walk the same numbered names, and a
 * successful rename is followed by a flush of the folder. ReadFileStart also serves WriteAside's
 * comparison with copies already kept. The only shared state is the path of a simulated read
 * failure, guarded by a mutex.
 */
#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {

// write may take fewer bytes than offered, so the loop moves on by what was accepted: of 10 bytes
// with 4 written, the next call offers the last 6. A result of 0 counts as failure, since retrying
// it could spin forever.
bool WriteAll(int fd, const uint8_t* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Failure here does not undo a finished rename.
void SyncFolderOf(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    // "saves/a.bak" gives "saves", "a.bak" gives ".", and "/a.bak" gives "/", where substr alone
    // would yield an empty name.
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::mutex g_readFailureMutex;
std::string g_readFailurePath;

bool ReadFailureInjected(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_readFailureMutex);
    return !g_readFailurePath.empty() && g_readFailurePath == path;
}

// "<stem>.bak", "<stem>.1.bak", "<stem>.2.bak", ...
std::string AsideName(const std::string& base, int n) {
    if (n == 0) return base;
    const std::string ext = ".bak";
    // "save.bak" with n = 2 becomes "save.2.bak"; a base without the extension just gets the
    // number at its end, "save.2".
    const bool hasExt = base.size() > ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0;
    const std::string stem = hasExt ? base.substr(0, base.size() - ext.size()) : base;
    return stem + "." + std::to_string(n) + (hasExt ? ext : std::string());
}

constexpr int kAsideNames = 100;

bool SameContents(const std::string& path, const void* data, size_t length) {
    std::vector<uint8_t> bytes;
    int64_t size = -1;
    if (ReadFileStart(path, length, &bytes, &size) != FileRead::kRead) return false;
    // The read stops at `length`, so a longer file that merely begins with the data shows only in
    // its size: 4 bytes against a 10-byte file match in content but not here.
    return size == static_cast<int64_t>(length) && bytes.size() == length &&
           (length == 0 || std::memcmp(bytes.data(), data, length) == 0);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, size_t length) {
    if (path.empty() || (data == nullptr && length != 0)) return false;
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    // The flush has to come before the rename, or a crash could leave the final name on contents
    // that never reached the disk.
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), length) && ::fsync(fd) == 0;
    // close stands first so that it runs even after a failed write; its own error also prevents
    // the rename.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int64_t RegularFileSize(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t RegularFileTime(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_mtime);
}

FileRead ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>* out, int64_t* size) {
    if (out) out->clear();
    if (size) *size = -1;
    if (path.empty()) return FileRead::kMissing;
    // Non-blocking open, so that a pipe or device in the file's place cannot hang us.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::kMissing : FileRead::kUnreadable;
    struct stat st;
    // The simulated failure is tested only after the open, so a missing file still answers
    // kMissing.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ReadFailureInjected(path)) {
        ::close(fd);
        return FileRead::kUnreadable;
    }
    if (size) *size = static_cast<int64_t>(st.st_size);
    // A 10-byte file gives 4 with a limit of 4, and 10 with a limit of 100.
    const size_t want = static_cast<uint64_t>(st.st_size) < limit ? static_cast<size_t>(st.st_size) : limit;
    std::vector<uint8_t> bytes(want);
    size_t got = 0;
    bool failed = false;
    while (got < want) {
        ssize_t n = ::read(fd, bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (failed) return FileRead::kUnreadable;
    bytes.resize(got);  // the file shrank while we read it: what arrived is what it holds
    if (out) *out = std::move(bytes);
    return FileRead::kRead;
}

bool PathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::string MoveAside(const std::string& path, const std::string& base) {
    for (int n = 0; n < kAsideNames; ++n) {
        const std::string name = AsideName(base, n);
        // rename would silently replace an existing file, so taken names are skipped first.
        if (PathExists(name)) continue;
        if (::rename(path.c_str(), name.c_str()) != 0) return std::string();
        SyncFolderOf(name);
        return name;
    }
    return std::string();
}

std::string WriteAside(const std::string& base, const void* data, size_t length) {
    for (int n = 0; n < kAsideNames; ++n) {
        const std::string name = AsideName(base, n);
        if (PathExists(name)) {
            if (SameContents(name, data, length)) return name;
            continue;
        }
        return WriteFileAtomically(name, data, length) ? name : std::string();
    }
    return std::string();
}

void SetReadFailureForTesting(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_readFailureMutex);
    g_readFailurePath = path;
}

}  // namespace platform
