// Counts every operator new of the test program while an AllocationCounter is alive, so
// that tests can prove a path allocates nothing. The replacement forwards to malloc.
#include <atomic>
#include <cstdlib>
#include <new>

#include "sound_test_util.h"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<int> g_counters{0};

void* Allocate(std::size_t size) {
    if (g_counters.load(std::memory_order_relaxed) > 0) g_allocations.fetch_add(1);
    if (size == 0) size = 1;
    return std::malloc(size);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace sndtest {
AllocationCounter::AllocationCounter() : start_(g_allocations.load()) { g_counters.fetch_add(1); }
AllocationCounter::~AllocationCounter() { g_counters.fetch_sub(1); }
long AllocationCounter::Count() const { return g_allocations.load() - start_; }
}  // namespace sndtest
