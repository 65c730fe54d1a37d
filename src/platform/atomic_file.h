// Whole-file writes that a crash cannot tear, and the file queries the save code needs.
//
// A file is written to "<path>.tmp" beside it, flushed to the disk, and renamed over
// the old one; a crash or a failed write at any point leaves the previous file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Writes `length` bytes as the whole new contents of `path`. False, with the previous
// contents untouched, when any step fails.
bool WriteFileAtomically(const std::string& path, const void* data, size_t length);

// Size in bytes of a regular file; -1 when it does not exist, cannot be queried or is
// not a regular file (a folder).
int64_t RegularFileSize(const std::string& path);

// Last modification time of a regular file in seconds since 1970; -1 as above.
int64_t RegularFileTime(const std::string& path);

}  // namespace platform
