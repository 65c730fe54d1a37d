// Test controls and queries of the store-client stand-in's lifecycle (Init,
// RunCallbacks, Shutdown of platform/store_client.h).
#pragma once

namespace store {

// Makes the next Init calls fail, as the real client does when it cannot start.
void SetInitFails(bool fail);
// True between a successful Init and Shutdown.
bool IsInitialised();
// RunCallbacks calls since the last successful Init.
long RunCallbacksCount();

}  // namespace store
