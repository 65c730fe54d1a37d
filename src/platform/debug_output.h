// Debug output: the channel a debugger would show. Here it is standard error, one
// message per call, written whole.
#pragma once

#include <cstdarg>

namespace platform {

// Writes the text as it stands (callers end their lines themselves).
void DebugOutput(const char* text);
// printf-style; messages longer than 1023 bytes are cut.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugVPrintf(const char* format, va_list args);

// ---- test control: captures every message instead of writing it (null restores) ----
using DebugSink = void (*)(const char* text);
void SetDebugSink(DebugSink sink);

}  // namespace platform
