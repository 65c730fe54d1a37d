#include "common/pending_call.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>
#include <unordered_map>

namespace {

constexpr size_t kLogLimit = 65536;
constexpr size_t kNameRoom = 63;
constexpr size_t kArgumentRoom = 8;

struct Answer {
    int64_t value = 0;
    int remaining = 0;  // < 0: for every call
};

struct NameState {
    bool announced = false;  // kept across resets: each name is logged once per process
    int count = 0;
    bool answered = false;
    Answer answer;
    void (*action)() = nullptr;
};

// A pending entry point can sit in a loop that translated code runs thousands of times a
// frame, so a call must not allocate once its name is known: names are found by the
// address of their literal first, and by their text only the first time.
struct PendingState {
    std::vector<PendingCallRecord> log;
    // Records of earlier logs, kept with their storage: tests and benchmarks reset the log
    // often, and a record taken from here is refilled without allocating.
    std::vector<PendingCallRecord> spare;
    std::map<std::string, NameState, std::less<>> names;  // kept across resets: nodes stay put
    std::unordered_map<const char*, std::pair<const std::string*, NameState*>> byLiteral;
};

PendingState& State() {
    static PendingState state;
    return state;
}

NameState* Known(const char* name) {
    auto& names = State().names;
    auto it = names.find(std::string_view(name));
    return it == names.end() ? nullptr : &it->second;
}

NameState& Named(const char* name) {
    auto& names = State().names;
    auto it = names.find(std::string_view(name));
    if (it == names.end()) it = names.emplace(name, NameState{}).first;
    return it->second;
}

}  // namespace

int64_t PendingCall(const char* name, int64_t neutral, std::initializer_list<int64_t> args) {
    PendingState& s = State();
    auto found = s.byLiteral.find(name);
    if (found == s.byLiteral.end()) {
        auto it = s.names.find(std::string_view(name));
        if (it == s.names.end()) it = s.names.emplace(name, NameState{}).first;
        found = s.byLiteral.emplace(name, std::make_pair(&it->first, &it->second)).first;
    }
    NameState& n = *found->second.second;
    if (!n.announced) {
        n.announced = true;
        std::fprintf(stderr, "[pending] %s\n", name);
    }
    ++n.count;
    // The log serves tests, which reset it often; during play it would grow every frame,
    // so it keeps only the first calls after a reset (the counts go on).
    if (s.log.size() < kLogLimit) {
        if (s.spare.empty()) {
            // Room for any name and argument list a pending entry has, so that the record
            // can be refilled by any later call without growing.
            PendingCallRecord r;
            r.name.reserve(std::max<size_t>(found->second.first->size(), kNameRoom));
            r.name.assign(*found->second.first);
            r.args.reserve(std::max<size_t>(args.size(), kArgumentRoom));
            r.args.assign(args);
            s.log.push_back(std::move(r));
        } else {
            s.log.push_back(std::move(s.spare.back()));
            s.spare.pop_back();
            s.log.back().name.assign(*found->second.first);
            s.log.back().args.assign(args);
        }
    }

    if (n.action) n.action();
    if (!n.answered) return neutral;
    const int64_t value = n.answer.value;
    if (n.answer.remaining > 0 && --n.answer.remaining == 0) n.answered = false;
    return value;
}

int PendingCallCount(const char* name) {
    const NameState* n = Known(name);
    return n ? n->count : 0;
}

const std::vector<PendingCallRecord>& PendingCallLog() { return State().log; }

void PendingSetAnswer(const char* name, int64_t value) {
    NameState& n = Named(name);
    n.answered = true;
    n.answer = Answer{value, -1};
}

void PendingSetAnswerFor(const char* name, int64_t value, int times) {
    if (times <= 0) return;
    NameState& n = Named(name);
    n.answered = true;
    n.answer = Answer{value, times};
}

void PendingReset() {
    PendingState& s = State();
    for (PendingCallRecord& r : s.log) s.spare.push_back(std::move(r));
    s.log.clear();
    for (auto& [name, n] : s.names) {
        const bool announced = n.announced;
        n = NameState{};
        n.announced = announced;
    }
}

void PendingSetAction(const char* name, void (*action)()) { Named(name).action = action; }
