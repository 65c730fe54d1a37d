// Lifecycle of the store-client stand-in (start, per-frame callbacks, shut-down), its
// callback registry and the utilities' gamepad text input.
//
// The stand-in has no client process to talk to: its user folder, remote storage and
// statistics answer at once. Init only marks the client as started (or fails when a test
// asks it to, as the real client does when it cannot start) and Shutdown marks it
// stopped. The one asynchronous result is the dismissal of a gamepad text input, which
// RunCallbacks delivers to the receivers registered for it.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/store_client.h"
#include "platform/store_lifecycle.h"

namespace store {
namespace {

std::atomic<bool> g_initFails{false};
std::atomic<bool> g_initialised{false};
std::atomic<long> g_callbacks{0};

struct Delivery {
    int kind;
    GamepadTextInputDismissed dismissed;
};

struct CallbackState {
    std::mutex mutex;
    std::vector<CallbackBase*> receivers;
    std::deque<Delivery> waiting;
    bool utilsAvailable = true;
    GamepadTextRequest request;
    bool entered = false;  // a submitted text is there to be read
    std::string enteredText;
};

CallbackState& State() {
    static CallbackState state;
    return state;
}

class StandInUtils : public Utils {
public:
    bool ShowGamepadTextInput(int inputMode, int lineMode, const char* description, uint32_t maxCharacters,
                              const char* existingText) override {
        CallbackState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.request.open = true;
        ++s.request.shows;
        s.request.inputMode = inputMode;
        s.request.lineMode = lineMode;
        s.request.description = description != nullptr ? description : "";
        s.request.maxCharacters = maxCharacters;
        s.request.existingText = existingText != nullptr ? existingText : "";
        return true;
    }
    uint32_t GetEnteredGamepadTextLength() override {
        CallbackState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        return s.entered ? static_cast<uint32_t>(s.enteredText.size()) : 0;
    }
    bool GetEnteredGamepadTextInput(char* text, uint32_t size) override {
        CallbackState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.entered || text == nullptr) return false;
        const size_t length = s.enteredText.size();
        const size_t copied = std::min<size_t>(length, size);
        std::memcpy(text, s.enteredText.data(), copied);
        if (copied < size) text[copied] = '\0';
        return true;
    }
};

bool Dismiss(bool submitted, const std::string& text) {
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.request.open) return false;
    s.request.open = false;
    s.entered = submitted;
    s.enteredText = submitted ? text : std::string();
    Delivery delivery{kGamepadTextInputDismissed, {}};
    delivery.dismissed.submitted = submitted;
    delivery.dismissed.submittedTextLength = static_cast<uint32_t>(s.enteredText.size());
    s.waiting.push_back(delivery);
    return true;
}

}  // namespace

Utils* Utilities() {
    static StandInUtils utils;
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.utilsAvailable ? &utils : nullptr;
}

CallbackBase::~CallbackBase() { UnregisterCallback(this); }

void RegisterCallback(CallbackBase* callback, int kind) {
    if (callback == nullptr || kind < 0) return;
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.receivers.begin(), s.receivers.end(), callback) == s.receivers.end()) s.receivers.push_back(callback);
    callback->kind_ = kind;
}

void UnregisterCallback(CallbackBase* callback) {
    if (callback == nullptr) return;
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.receivers.erase(std::remove(s.receivers.begin(), s.receivers.end(), callback), s.receivers.end());
    callback->kind_ = -1;
}

void SetUtilsAvailable(bool available) {
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.utilsAvailable = available;
}

GamepadTextRequest LastGamepadTextRequest() {
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.request;
}

bool SubmitGamepadText(const std::string& text) { return Dismiss(true, text); }
bool CancelGamepadText() { return Dismiss(false, std::string()); }

void ResetGamepadTextInput() {
    CallbackState& s = State();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.request = GamepadTextRequest();
    s.entered = false;
    s.enteredText.clear();
    s.waiting.clear();
}

bool Init() {
    if (g_initFails.load()) return false;
    g_callbacks.store(0);
    g_initialised.store(true);
    return true;
}

void RunCallbacks() {
    if (!g_initialised.load()) return;
    g_callbacks.fetch_add(1);
    // Results are handed out without the lock: a receiver may register, unregister or
    // show a new input. A receiver unregistered by an earlier one is skipped.
    std::deque<Delivery> waiting;
    {
        CallbackState& s = State();
        std::lock_guard<std::mutex> lock(s.mutex);
        waiting.swap(s.waiting);
    }
    for (const Delivery& delivery : waiting) {
        std::vector<CallbackBase*> receivers;
        {
            CallbackState& s = State();
            std::lock_guard<std::mutex> lock(s.mutex);
            receivers = s.receivers;
        }
        for (CallbackBase* receiver : receivers) {
            bool live = false;
            {
                CallbackState& s = State();
                std::lock_guard<std::mutex> lock(s.mutex);
                live = std::find(s.receivers.begin(), s.receivers.end(), receiver) != s.receivers.end() &&
                       receiver->Kind() == delivery.kind;
            }
            if (live) receiver->Run(&delivery.dismissed);
        }
    }
}

void Shutdown() { g_initialised.store(false); }

void SetInitFails(bool fail) { g_initFails.store(fail); }
bool IsInitialised() { return g_initialised.load(); }
long RunCallbacksCount() { return g_callbacks.load(); }

}  // namespace store
