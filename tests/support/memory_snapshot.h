// A copy of a large stretch of host memory (the emulated block, the ROM image) that a
// test fixture takes before a test and puts back after it.
//
// Under AddressSanitizer a std::vector built from a byte range copies through the
// sanitizer's own memmove, which goes one byte at a time: at the 8 MB of the block,
// fixtures spent most of each test copying. A snapshot copies with memcpy into a buffer
// that stays with the process for the next snapshot, so that its pages are neither
// mapped nor faulted in again for every test. Fixtures run on the test thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class MemorySnapshot {
public:
    MemorySnapshot() = default;
    MemorySnapshot(const uint8_t* first, const uint8_t* last) { assign(first, last); }
    ~MemorySnapshot() { GiveBack(); }
    MemorySnapshot(const MemorySnapshot&) = delete;
    MemorySnapshot& operator=(const MemorySnapshot&) = delete;

    // Takes a copy of [first, last), as std::vector's assign would.
    void assign(const uint8_t* first, const uint8_t* last) {
        const size_t n = static_cast<size_t>(last - first);
        if (buffer_.size() < n) {
            GiveBack();
            buffer_ = Borrow(n);
        }
        if (n > 0) std::memcpy(buffer_.data(), first, n);
        size_ = n;
    }
    const uint8_t* data() const { return buffer_.data(); }
    size_t size() const { return size_; }
    uint8_t operator[](size_t i) const { return buffer_[i]; }

private:
    // Buffers of snapshots that ended, kept for the next ones.
    static std::vector<std::vector<uint8_t>>& Spare() {
        static std::vector<std::vector<uint8_t>> spare;
        return spare;
    }
    // The smallest spare buffer of at least n bytes, else a new one.
    static std::vector<uint8_t> Borrow(size_t n) {
        std::vector<std::vector<uint8_t>>& spare = Spare();
        size_t best = spare.size();
        for (size_t i = 0; i < spare.size(); ++i)
            if (spare[i].size() >= n && (best == spare.size() || spare[i].size() < spare[best].size())) best = i;
        if (best == spare.size()) return std::vector<uint8_t>(n);
        std::vector<uint8_t> buffer = std::move(spare[best]);
        spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(best));
        return buffer;
    }
    void GiveBack() {
        if (!buffer_.empty()) Spare().push_back(std::move(buffer_));
        buffer_ = {};
        size_ = 0;
    }

    std::vector<uint8_t> buffer_;
    size_t size_ = 0;
};
