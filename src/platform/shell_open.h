// Opening a document with the desktop's registered program.
#pragma once

#include <string>

namespace platform {

// Hands `path` to the desktop's opener (xdg-open, found on PATH) and returns at once;
// the opener is reaped in the background. The path travels as one element of the
// opener's argument vector, never through a shell command line, so no character in it
// has a special meaning. False when the opener could not be started.
bool ShellOpen(const std::string& path);

}  // namespace platform
