/*
 * Formats each line into a fixed stack buffer with its prefix and line feed, then hands it to the
 * debug output and to the sink if one is set.
 */
#include "sound/sound_log.h"

#include "platform/debug_output.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<SndLogSink> g_sink{nullptr};
std::atomic<void*> g_sinkContext{nullptr};

void Emit(const char* prefix, const char* format, va_list args) {
    char line[128];
    size_t used = std::strlen(prefix);
    std::memcpy(line, prefix, used);
    // Leave room for the line feed and the terminator.
    int n = std::vsnprintf(line + used, sizeof(line) - used - 1, format, args);
    // vsnprintf returns the full length even when it cut the text, so the count is capped at what
    // was stored: 120 characters after "[warn]".
    if (n > 0) used += std::min<size_t>(static_cast<size_t>(n), sizeof(line) - used - 2);
    line[used++] = '\n';
    line[used] = '\0';
    platform::DebugOutput(line);
    if (SndLogSink sink = g_sink.load()) sink(line, g_sinkContext.load());
}

}  // namespace

void SndLogWarn(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit("[warn]", format, args);
    va_end(args);
}

void SndLogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Emit("", format, args);
    va_end(args);
}

void SndSetLogSink(SndLogSink sink, void* context) {
    // Stored first, so a thread that sees the new sink finds its context in place.
    g_sinkContext.store(context);
    g_sink.store(sink);
}
