// Debug output: the channel a debugger would show. Here it is standard error, one
// message per call, written whole.
#pragma once

namespace platform {

// Writes the text as it stands (callers end their lines themselves).
void DebugOutput(const char* text);

// ---- test control: captures every message instead of writing it (null restores) ----
using DebugSink = void (*)(const char* text);
void SetDebugSink(DebugSink sink);

}  // namespace platform
