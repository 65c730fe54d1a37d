// Lifecycle of the store-client stand-in.
#include <gtest/gtest.h>

#include "platform/store_client.h"
#include "platform/store_lifecycle.h"

namespace store_client_test {

namespace {

TEST(StoreLifecycle, StartsCountsCallbacksAndStops) {
    store::Shutdown();
    store::RunCallbacks();  // before a start: nothing to run
    ASSERT_TRUE(store::Init());
    EXPECT_TRUE(store::IsInitialised());
    EXPECT_EQ(store::RunCallbacksCount(), 0);
    store::RunCallbacks();
    store::RunCallbacks();
    EXPECT_EQ(store::RunCallbacksCount(), 2);
    store::Shutdown();
    EXPECT_FALSE(store::IsInitialised());
    store::RunCallbacks();
    EXPECT_EQ(store::RunCallbacksCount(), 2);
}

TEST(StoreLifecycle, AFailedStartLeavesTheClientStopped) {
    store::Shutdown();
    store::SetInitFails(true);
    EXPECT_FALSE(store::Init());
    EXPECT_FALSE(store::IsInitialised());
    store::SetInitFails(false);
    EXPECT_TRUE(store::Init());
    store::Shutdown();
}

}  // namespace

}  // namespace store_client_test
