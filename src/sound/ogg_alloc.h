// Allocation hooks of the Ogg and Vorbis decoders.
//
// The decoders are linked from private copies of the libogg and Tremor archives in
// which malloc, calloc, realloc and free are renamed to SndOggHookMalloc and its
// siblings (see CMakeLists.txt in this folder), so every allocation they make goes
// through the functions set here. Until SndOggSetAllocHooks is called they are the
// C library's; the sound system points them at SndOggMalloc, SndOggCalloc,
// SndOggRealloc and free when it starts.
#pragma once

#include <cstddef>

using SndOggMallocFn = void* (*)(size_t size);
using SndOggCallocFn = void* (*)(size_t count, size_t size);
using SndOggReallocFn = void* (*)(void* pointer, size_t size);
using SndOggFreeFn = void (*)(void* pointer);

// Null arguments restore the C library's function.
void SndOggSetAllocHooks(SndOggMallocFn malloc_fn, SndOggCallocFn calloc_fn,
                         SndOggReallocFn realloc_fn, SndOggFreeFn free_fn);

// The library's wrappers: the C library's function, and a warning when it gives null
// ("ogg malloc failed!! heap memory insufficient" and the like).
void* SndOggMalloc(size_t size);
void* SndOggCalloc(size_t count, size_t size);
void* SndOggRealloc(void* pointer, size_t size);

extern "C" {
// What the renamed decoder archives call.
void* SndOggHookMalloc(size_t size);
void* SndOggHookCalloc(size_t count, size_t size);
void* SndOggHookRealloc(void* pointer, size_t size);
void SndOggHookFree(void* pointer);
}
