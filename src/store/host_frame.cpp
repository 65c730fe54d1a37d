// The frame's services, reached through the hooks the frame fills at start-up.
#include "store/host_frame.h"

#include <cstdio>
#include <cstdlib>

namespace {

HostFrameHooks g_hooks{};

// A hook called before the frame filled it: nothing sensible can run on.
[[noreturn]] void Unfilled(const char* name) {
    std::fprintf(stderr, "[host] %s called before the frame filled its hooks (AppRegisterLayers)\n", name);
    std::abort();
}

}  // namespace

void HostSetFrameHooks(const HostFrameHooks& hooks) { g_hooks = hooks; }

void HostRunFrame() {
    if (g_hooks.runFrame == nullptr) Unfilled("HostRunFrame");
    g_hooks.runFrame();
}

void HostPumpEvents() {
    if (g_hooks.pumpEvents == nullptr) Unfilled("HostPumpEvents");
    g_hooks.pumpEvents();
}

void HostWaitForEvents(int timeoutMs) {
    if (g_hooks.waitForEvents == nullptr) Unfilled("HostWaitForEvents");
    g_hooks.waitForEvents(timeoutMs);
}
