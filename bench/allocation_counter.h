// Counts every allocation of the program through operator new, so that a benchmark can
// show that its frame allocates nothing: read g_allocations around the loop.
#pragma once

#include <atomic>

extern std::atomic<long> g_allocations;
