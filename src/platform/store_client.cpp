// Lifecycle of the store-client stand-in: start, per-frame callbacks, shut-down.
//
// The stand-in has no client process to talk to and no asynchronous results to deliver:
// its user folder, remote storage and statistics answer at once. Init therefore only
// marks the client as started (or fails when a test asks it to, as the real client does
// when it cannot start), RunCallbacks has nothing to dispatch and is counted, and
// Shutdown marks the client stopped.
#include <atomic>

#include "platform/store_client.h"
#include "platform/store_lifecycle.h"

namespace store {
namespace {

std::atomic<bool> g_initFails{false};
std::atomic<bool> g_initialised{false};
std::atomic<long> g_callbacks{0};

}  // namespace

bool Init() {
    if (g_initFails.load()) return false;
    g_callbacks.store(0);
    g_initialised.store(true);
    return true;
}

void RunCallbacks() {
    if (!g_initialised.load()) return;
    g_callbacks.fetch_add(1);
}

void Shutdown() { g_initialised.store(false); }

void SetInitFails(bool fail) { g_initFails.store(fail); }
bool IsInitialised() { return g_initialised.load(); }
long RunCallbacksCount() { return g_callbacks.load(); }

}  // namespace store
