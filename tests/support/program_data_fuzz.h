// Random changes to the files of a program data entry, for the groups' fuzz checks. Each
// take works on copies of exactly the files' sizes, so that AddressSanitizer stops any
// read past a file; a set the take accepts is then used once as the game uses it, while
// the copies still live, so that a table that passed its checks is also read safely by
// the routine that reads it.
//
// A report of AddressSanitizer from inside a loop whose standard error a test captures is
// lost with it: the run ends after the test's name. ASAN_OPTIONS=log_path=<file> keeps it.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program_data.h"

namespace programfuzz {

// An entry's files as the take gets them: each in storage of exactly its size, one of
// them changed at the offsets in `at`.
class ChangedFiles {
public:
    ChangedFiles(const std::vector<const std::vector<uint8_t>*>& whole, size_t file) : file(file) {
        for (const std::vector<uint8_t>* w : whole) {
            held_.push_back(std::make_unique<uint8_t[]>(w->size() + (w->empty() ? 1 : 0)));
            if (!w->empty()) std::memcpy(held_.back().get(), w->data(), w->size());
            files_.push_back({w->empty() ? nullptr : held_.back().get(), static_cast<uint32_t>(w->size())});
        }
    }
    const AppProgramBytes* Files() const { return files_.data(); }
    // The bytes of file f (the changed one with its changes).
    const uint8_t* Data(size_t f) const { return held_[f].get(); }
    uint32_t Size(size_t f) const { return files_[f].size; }
    // Sets the byte at `offset` of the changed file.
    void Set(uint32_t offset, uint8_t value) {
        held_[file][offset] = value;
        at.push_back(offset);
    }

    const size_t file;
    std::vector<uint32_t> at;

private:
    std::vector<std::unique_ptr<uint8_t[]>> held_;
    std::vector<AppProgramBytes> files_;
};

struct Outcome {
    int taken = 0;
    int refused = 0;
    int silent = 0;  // refused without a reason
};

struct Rounds {
    int count = 300;    // changed sets handed to the take
    int changes = 3;    // bytes changed in each
    uint32_t head = 0;  // when not 0: the first change falls within the file's first `head` bytes
    uint32_t from = 0;  // every change falls in [from, to) (`to` 0: the file's end)
    uint32_t to = 0;
    uint8_t mask = 0xFF;  // the bits of the new values that may be set
};

// `rounds.count` times: `rounds.changes` random bytes of file `file` of `whole` set to
// random values, then the entry's take. `use` runs on every set the take accepts, and
// `after` (may be empty) after every take, accepted or not, before the copies go.
inline Outcome ChangeAndTake(const AppProgramEntry& entry, const std::vector<const std::vector<uint8_t>*>& whole,
                             size_t file, const Rounds& rounds, std::mt19937& random,
                             const std::function<void(const ChangedFiles&)>& use,
                             const std::function<void()>& after = {}) {
    Outcome outcome;
    const uint32_t size = static_cast<uint32_t>(whole[file]->size());
    const uint32_t to = rounds.to != 0 && rounds.to < size ? rounds.to : size;
    if (rounds.from >= to) return outcome;
    for (int i = 0; i < rounds.count; ++i) {
        ChangedFiles changed(whole, file);
        for (int k = 0; k < rounds.changes; ++k) {
            const uint32_t end = k == 0 && rounds.head > rounds.from && rounds.head < to ? rounds.head : to;
            const uint32_t offset = rounds.from + static_cast<uint32_t>(random() % (end - rounds.from));
            changed.Set(offset, static_cast<uint8_t>(random() & rounds.mask));
        }
        std::string problem;
        if (entry.take(changed.Files(), &problem)) {
            ++outcome.taken;
            use(changed);
        } else {
            ++outcome.refused;
            if (problem.empty()) ++outcome.silent;
        }
        if (after) after();
    }
    return outcome;
}

// The files of an entry by its names, from a map of name to bytes (a leading '?' of an
// optional file's name dropped).
template <class Map>
std::vector<const std::vector<uint8_t>*> FilesOf(const AppProgramEntry& entry, const Map& files) {
    std::vector<const std::vector<uint8_t>*> out;
    for (int f = 0; f < kAppProgramMaxFiles && entry.files[f] != nullptr; ++f) {
        const char* name = entry.files[f][0] == '?' ? entry.files[f] + 1 : entry.files[f];
        out.push_back(&files.at(name));
    }
    return out;
}

}  // namespace programfuzz
