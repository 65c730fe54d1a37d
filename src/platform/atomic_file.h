// Whole-file writes that a crash cannot tear, and the file reads and queries the save
// and settings code needs.
//
// A file is written to "<path>.tmp" beside it, flushed to the disk, and renamed over
// the old one; a crash or a failed write at any point leaves the previous file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Writes `length` bytes as the whole new contents of `path`. False, with the previous
// contents untouched, when any step fails.
bool WriteFileAtomically(const std::string& path, const void* data, size_t length);

// Size in bytes of a regular file; -1 when it does not exist, cannot be queried or is
// not a regular file (a folder).
int64_t RegularFileSize(const std::string& path);

// Last modification time of a regular file in seconds since 1970; -1 as above.
int64_t RegularFileTime(const std::string& path);

// Outcome of a read: there was nothing at the path, or something was there but could
// not be read (a folder, no permission, an I/O error). Callers must tell the two apart:
// only a missing file may be replaced with a fresh one.
enum class FileRead { kRead, kMissing, kUnreadable };

// Reads the first `limit` bytes of a regular file (all of it when it is shorter) into
// `out`; `size` receives the file's whole size when given.
FileRead ReadFileStart(const std::string& path, size_t limit, std::vector<uint8_t>* out, int64_t* size = nullptr);

// True when something (a file, a folder, anything) is at the path.
bool PathExists(const std::string& path);

// Keeps the file at `path` whole under the first free name of `base`, `base.1`, ...
// (`base` is a full path ending in ".bak"; the number goes before that extension) by
// renaming it. The answer is the name used, empty when nothing could be kept.
std::string MoveAside(const std::string& path, const std::string& base);

// Writes `data` atomically under the first free name as above; a file of that name
// that already holds exactly these bytes is taken as the kept copy. The answer is the
// name used, empty on failure.
std::string WriteAside(const std::string& base, const void* data, size_t length);

// Test control: reads of this path fail as if the disk reported an error (an empty
// path clears it).
void SetReadFailureForTesting(const std::string& path);

}  // namespace platform
