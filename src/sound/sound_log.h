// Log lines of the sound library.
//
// Every line goes to the debug output channel (platform/debug_output.h): a warning is
// "[warn]" followed at once by the message and a line feed, an information line is the
// message and a line feed. A line, prefix and line feed included, is cut to fit 128
// characters.
#pragma once

// printf-style; the texts are the library's own.
void SndLogWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SndLogInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Test hook: every finished line (with its prefix and line feed) also goes to `sink`.
// Null removes it. The sink may be called from any of the library's threads.
using SndLogSink = void (*)(const char* line, void* context);
void SndSetLogSink(SndLogSink sink, void* context);
