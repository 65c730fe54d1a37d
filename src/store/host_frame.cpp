// The frame's services, reached through the hooks the frame fills at start-up.
#include "store/host_frame.h"

namespace {

constinit HostFrameHooks g_hooks;
const HookList kFrameHooks{g_hooks, g_hooks.runFrame, g_hooks.pumpEvents, g_hooks.waitForEvents};

}  // namespace

void HostSetFrameHooks(const HostFrameHooks& hooks) { g_hooks = hooks; }

void HostRunFrame() { g_hooks.runFrame(); }

void HostPumpEvents() { g_hooks.pumpEvents(); }

void HostWaitForEvents(int timeoutMs) { g_hooks.waitForEvents(timeoutMs); }
