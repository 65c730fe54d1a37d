// Debug output on standard error.
#include "platform/debug_output.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

std::atomic<DebugSink> g_sink{nullptr};

}  // namespace

void DebugOutput(const char* text) {
    if (text == nullptr) return;
    if (DebugSink sink = g_sink.load()) {
        sink(text);
        return;
    }
    // One fputs per message: stdio locks the stream for the call, so messages from the
    // sound threads and the main thread do not interleave inside a line.
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void SetDebugSink(DebugSink sink) { g_sink.store(sink); }

}  // namespace platform
