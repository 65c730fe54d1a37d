// Keeps Mesa's software driver mapped for the whole test process.
//
// The host tests open and destroy GL windows one after another; Mesa unloads its driver
// when the last context goes, and the driver's own allocations that are still alive at
// exit then show with no module name, so tests/lsan.supp cannot name them. Loading the
// driver once more with RTLD_NODELETE keeps it mapped and its leaks attributable.
#include <dlfcn.h>

#include <initializer_list>

namespace {
const bool g_driverPinned = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_NODELETE | RTLD_LOCAL)) return true;
    return false;
}();
}  // namespace
