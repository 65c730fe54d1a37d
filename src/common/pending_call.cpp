#include "common/pending_call.h"

#include <cstdio>
#include <map>
#include <set>

namespace {

constexpr size_t kLogLimit = 65536;

struct Answer {
    int64_t value;
    int remaining;  // < 0: for every call
    int delay = 0;  // calls still answered with the neutral value first
};

struct PendingState {
    std::vector<PendingCallRecord> log;
    std::map<std::string, int> counts;
    std::map<std::string, Answer> answers;
    std::set<std::string> announced;  // kept across resets: each name is logged once per process
};

PendingState& State() {
    static PendingState state;
    return state;
}

}  // namespace

int64_t PendingCall(const char* name, int64_t neutral, std::initializer_list<int64_t> args) {
    PendingState& s = State();
    std::string key(name);
    if (s.announced.insert(key).second) {
        std::fprintf(stderr, "[pending] %s\n", name);
    }
    ++s.counts[key];
    // The log serves tests, which reset it often; during play it would grow every frame,
    // so it keeps only the first calls after a reset (the counts go on).
    if (s.log.size() < kLogLimit) s.log.push_back(PendingCallRecord{key, std::vector<int64_t>(args)});

    auto it = s.answers.find(key);
    if (it == s.answers.end()) return neutral;
    if (it->second.delay > 0) {
        --it->second.delay;
        return neutral;
    }
    int64_t value = it->second.value;
    if (it->second.remaining > 0 && --it->second.remaining == 0) s.answers.erase(it);
    return value;
}

int PendingCallCount(const char* name) {
    auto& counts = State().counts;
    auto it = counts.find(name);
    return it == counts.end() ? 0 : it->second;
}

const std::vector<PendingCallRecord>& PendingCallLog() { return State().log; }

void PendingSetAnswer(const char* name, int64_t value) { State().answers[name] = Answer{value, -1}; }

void PendingSetAnswerFor(const char* name, int64_t value, int times) {
    if (times <= 0) return;
    State().answers[name] = Answer{value, times};
}

void PendingSetAnswerAfter(const char* name, int64_t value, int calls) {
    State().answers[name] = Answer{value, -1, calls > 0 ? calls : 0};
}

void PendingReset() {
    PendingState& s = State();
    s.log.clear();
    s.counts.clear();
    s.answers.clear();
}
