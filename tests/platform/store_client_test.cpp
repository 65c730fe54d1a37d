// Lifecycle of the store-client stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/store_client.h"
#include "platform/store_lifecycle.h"

namespace store_client_test {

namespace {

// Drives the store client the way a game would: start it, open a text request, have the text
// submitted or cancelled, then call RunCallbacks so that the result reaches the registered
// receivers. Nothing is delivered at the moment of submitting; results wait until callbacks are
// run on a started client. The client is global state shared by the tests, so each one shuts it
// down before its own start.
TEST(StoreLifecycle, StartsCountsCallbacksAndStops) {
    store::Shutdown();
    store::RunCallbacks();  // before a start: nothing to run
    ASSERT_TRUE(store::Init());
    EXPECT_TRUE(store::IsInitialised());
    // The RunCallbacks call made before the start has left no trace in the count.
    EXPECT_EQ(store::RunCallbacksCount(), 0);
    store::RunCallbacks();
    store::RunCallbacks();
    EXPECT_EQ(store::RunCallbacksCount(), 2);
    store::Shutdown();
    EXPECT_FALSE(store::IsInitialised());
    store::RunCallbacks();
    // The count outlives the shutdown and stands still while the client is stopped, so it stays at
    // 2 and does not become 3 or fall to 0.
    EXPECT_EQ(store::RunCallbacksCount(), 2);
}

TEST(StoreLifecycle, AFailedStartLeavesTheClientStopped) {
    store::Shutdown();
    store::SetInitFails(true);
    EXPECT_FALSE(store::Init());
    EXPECT_FALSE(store::IsInitialised());
    // The failure switch stays on until it is cleared; after that the same client starts with no
    // other repair.
    store::SetInitFails(false);
    EXPECT_TRUE(store::Init());
    store::Shutdown();
}

// Records what each dismissal brought, and may unregister itself or another receiver.
struct Receiver {
    // Registration goes by the address of this member, so a receiver has to stay in place while it
    // is registered.
    store::Callback<Receiver, store::GamepadTextInputDismissed> callback;
    std::vector<std::pair<bool, uint32_t>> seen;
    Receiver* unregisterOther = nullptr;
    void OnDismissed(const store::GamepadTextInputDismissed* result) {
        seen.emplace_back(result->submitted, result->submittedTextLength);
        // This runs inside RunCallbacks, so the set of receivers changes while a delivery is under
        // way.
        if (unregisterOther != nullptr) store::UnregisterCallback(&unregisterOther->callback);
    }
};

class StoreGamepadText : public ::testing::Test {
protected:
    void SetUp() override {
        store::Shutdown();
        ASSERT_TRUE(store::Init());
        store::SetUtilsAvailable(true);
        // A shutdown does not drop a waiting result, as the cancel test below shows, so the text
        // state has to be reset separately.
        store::ResetGamepadTextInput();
    }
    void TearDown() override {
        store::SetUtilsAvailable(true);
        store::ResetGamepadTextInput();
        store::Shutdown();
    }
};

TEST_F(StoreGamepadText, ASubmittedTextReachesTheReceiversAtTheNextCallbacksAndCanBeRead) {
    Receiver a, b;
    a.callback.Bind(&a, &Receiver::OnDismissed);
    b.callback.Bind(&b, &Receiver::OnDismissed);
    store::RegisterCallback(&a.callback, store::kGamepadTextInputDismissed);
    store::RegisterCallback(&b.callback, store::kGamepadTextInputDismissed + 1);  // another kind
    EXPECT_FALSE(store::SubmitGamepadText("x")) << "nothing is open";

    store::Utils* utils = store::Utilities();
    ASSERT_NE(utils, nullptr);
    ASSERT_TRUE(utils->ShowGamepadTextInput(0, 0, "ReName", 6, "Terra"));
    const store::GamepadTextRequest shown = store::LastGamepadTextRequest();
    EXPECT_TRUE(shown.open);
    EXPECT_EQ(shown.shows, 1);
    EXPECT_EQ(shown.description, "ReName");
    EXPECT_EQ(shown.maxCharacters, 6u);
    EXPECT_EQ(shown.existingText, "Terra");

    ASSERT_TRUE(store::SubmitGamepadText("Mog\xC3\xA9"));
    EXPECT_FALSE(store::LastGamepadTextRequest().open);
    EXPECT_TRUE(a.seen.empty()) << "delivered only by RunCallbacks";
    store::RunCallbacks();
    // The length counts UTF-8 bytes, not characters: three plain letters and a two-byte accented
    // one make 5, with no terminator included.
    EXPECT_EQ(a.seen, (std::vector<std::pair<bool, uint32_t>>{{true, 5}}));
    EXPECT_TRUE(b.seen.empty());
    store::RunCallbacks();
    EXPECT_EQ(a.seen.size(), 1u) << "once";

    EXPECT_EQ(utils->GetEnteredGamepadTextLength(), 5u);
    char text[8];
    // Filling with a visible character proves that the terminator found below was written by the
    // call and was not there before.
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(utils->GetEnteredGamepadTextInput(text, sizeof text));
    EXPECT_STREQ(text, "Mog\xC3\xA9");
    // A buffer too small gets what fits and no terminator.
    std::memset(text, '#', sizeof text);
    // The call returns true even though the text is cut, so a caller has to compare lengths
    // itself: whole text with its terminator needs 5 + 1 bytes.
    ASSERT_TRUE(utils->GetEnteredGamepadTextInput(text, 3));
    EXPECT_EQ(std::string(text, 4), "Mog#");
    store::UnregisterCallback(&a.callback);
    EXPECT_FALSE(a.callback.IsRegistered());
}

TEST_F(StoreGamepadText, ACancelBringsNoTextAndAbsentUtilitiesShowNothing) {
    Receiver a;
    a.callback.Bind(&a, &Receiver::OnDismissed);
    store::RegisterCallback(&a.callback, store::kGamepadTextInputDismissed);
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, ""));
    ASSERT_TRUE(store::SubmitGamepadText("Locke"));
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, "Locke"));
    ASSERT_TRUE(store::CancelGamepadText());
    store::RunCallbacks();
    // Two requests ended before callbacks were run once, and both arrive in the order they ended:
    // first the 5 bytes of the submitted text, then the cancel with 0.
    EXPECT_EQ(a.seen, (std::vector<std::pair<bool, uint32_t>>{{true, 5}, {false, 0}}));
    char text[4] = {'#', '#', '#', '#'};
    // The cancel also discarded the text submitted before it, so a receiver handling the first of
    // two queued results can no longer read that text.
    EXPECT_EQ(store::Utilities()->GetEnteredGamepadTextLength(), 0u);
    EXPECT_FALSE(store::Utilities()->GetEnteredGamepadTextInput(text, sizeof text));
    // A refused read leaves the caller's buffer as it was.
    EXPECT_EQ(text[0], '#');

    store::SetUtilsAvailable(false);
    // Absence shows as a null pointer, so callers have to test it before each use.
    EXPECT_EQ(store::Utilities(), nullptr);
    store::SetUtilsAvailable(true);
    // Before a start nothing is delivered; the result waits for the client.
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, ""));
    ASSERT_TRUE(store::CancelGamepadText());
    store::Shutdown();
    store::RunCallbacks();
    EXPECT_EQ(a.seen.size(), 2u);
    ASSERT_TRUE(store::Init());
    store::RunCallbacks();
    // The third result is the cancel made before the shutdown. Both the waiting result and the
    // registration of the receiver outlive the stop and the new start.
    EXPECT_EQ(a.seen.size(), 3u);
}

TEST_F(StoreGamepadText, AReceiverThatGoesDuringADeliveryIsNotCalled) {
    Receiver first, second;
    first.callback.Bind(&first, &Receiver::OnDismissed);
    second.callback.Bind(&second, &Receiver::OnDismissed);
    // The first receiver is registered ahead of the second and removes it while the same result is
    // being handed out. A delivery that walked a plain copy of the list would still call the
    // second one.
    first.unregisterOther = &second;
    store::RegisterCallback(&first.callback, store::kGamepadTextInputDismissed);
    store::RegisterCallback(&second.callback, store::kGamepadTextInputDismissed);
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, ""));
    ASSERT_TRUE(store::CancelGamepadText());
    store::RunCallbacks();
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
    {
        Receiver gone;
        gone.callback.Bind(&gone, &Receiver::OnDismissed);
        store::RegisterCallback(&gone.callback, store::kGamepadTextInputDismissed);
    }  // its destructor unregisters it
    ASSERT_TRUE(store::Utilities()->ShowGamepadTextInput(0, 0, "ReName", 6, ""));
    ASSERT_TRUE(store::CancelGamepadText());
    // Had the destroyed receiver stayed registered, this would call into a dead object. The first
    // receiver also unregisters the second again here, so removing one that is already gone has to
    // be accepted.
    store::RunCallbacks();
    EXPECT_EQ(first.seen.size(), 2u);
}

}  // namespace

}  // namespace store_client_test
