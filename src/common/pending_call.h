// Calls into neighbouring subsystems that are not built yet.
//
// Until a neighbour's real function exists, its folder's pending.cpp defines the
// entry point as a one-liner that answers through PendingCall:
//
//   extern "C" int UiCreateScreen(int id) { return PendingCall("UiCreateScreen", 0, {id}); }
//
// PendingCall logs the name once to stderr ("[pending] UiCreateScreen"), counts the
// call, records the name with its integer arguments, and answers the neutral value
// (or the value a test set for that name). When the real function lands its pending
// line is deleted; the linker then refuses duplicates, so nothing stays behind.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct PendingCallRecord {
    std::string name;
    std::vector<int64_t> args;
};

// Records one call of a pending entry point and answers its value.
int64_t PendingCall(const char* name, int64_t neutral, std::initializer_list<int64_t> args = {});

// How often a pending name was called since the last PendingReset.
int PendingCallCount(const char* name);

// The calls in the order they were made (name and integer arguments); the first 65536
// since the last PendingReset.
const std::vector<PendingCallRecord>& PendingCallLog();

// Makes a pending name answer `value` instead of its neutral value.
void PendingSetAnswer(const char* name, int64_t value);

// Answers `value` for the next `times` calls of a name, then the neutral value again
// (a test can let a wait loop end after a few frames).
void PendingSetAnswerFor(const char* name, int64_t value, int times);

// Clears the call log, the counts and the answers set by tests.
void PendingReset();

// Runs `action` inside every later call of a name, before it answers (a test can let a
// pending neighbour leave the values the real one would leave in memory). Null removes it;
// PendingReset removes it too.
void PendingSetAction(const char* name, void (*action)());
