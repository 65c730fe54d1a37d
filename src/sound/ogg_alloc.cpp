/*
 * Passes the decoders' allocation calls on to four replaceable function pointers, which the
 * SndOggHook functions load afresh on each call. A block has to be freed by the counterpart of
 * whatever allocated it, so hooks from a different heap must be set before the decoders allocate
 * anything.
 */
#include "sound/ogg_alloc.h"

#include <atomic>
#include <cstdlib>

#include "sound/sound_log.h"

namespace {

void* PlainMalloc(size_t size) { return std::malloc(size); }
void* PlainCalloc(size_t count, size_t size) { return std::calloc(count, size); }
void* PlainRealloc(void* pointer, size_t size) { return std::realloc(pointer, size); }
void PlainFree(void* pointer) { std::free(pointer); }

// These are never null: they start at the plain functions and the setter falls back to them, so
// the hooks call without a test.
std::atomic<SndOggMallocFn> g_malloc{PlainMalloc};
std::atomic<SndOggCallocFn> g_calloc{PlainCalloc};
std::atomic<SndOggReallocFn> g_realloc{PlainRealloc};
std::atomic<SndOggFreeFn> g_free{PlainFree};

}  // namespace

void SndOggSetAllocHooks(SndOggMallocFn malloc_fn, SndOggCallocFn calloc_fn,
                         SndOggReallocFn realloc_fn, SndOggFreeFn free_fn) {
    // Each store is atomic, but the four together are not: an allocation on another thread
    // meanwhile may meet a mix of old and new functions.
    g_malloc.store(malloc_fn ? malloc_fn : PlainMalloc);
    g_calloc.store(calloc_fn ? calloc_fn : PlainCalloc);
    g_realloc.store(realloc_fn ? realloc_fn : PlainRealloc);
    g_free.store(free_fn ? free_fn : PlainFree);
}

void* SndOggMalloc(size_t size) {
    void* p = std::malloc(size);
    if (p == nullptr) SndLogWarn("ogg malloc failed!! heap memory insufficient");
    return p;
}

void* SndOggCalloc(size_t count, size_t size) {
    void* p = std::calloc(count, size);
    if (p == nullptr) SndLogWarn("ogg calloc failed!! heap memory insufficient");
    return p;
}

void* SndOggRealloc(void* pointer, size_t size) {
    // When this fails for a nonzero size, the old block stays valid and still belongs to the
    // caller.
    void* p = std::realloc(pointer, size);
    if (p == nullptr) SndLogWarn("ogg realloc failed!! heap memory insufficient");
    return p;
}

extern "C" {
void* SndOggHookMalloc(size_t size) { return g_malloc.load()(size); }
void* SndOggHookCalloc(size_t count, size_t size) { return g_calloc.load()(count, size); }
void* SndOggHookRealloc(void* pointer, size_t size) { return g_realloc.load()(pointer, size); }
void SndOggHookFree(void* pointer) { g_free.load()(pointer); }
}
