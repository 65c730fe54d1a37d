// Our own stand-in for the store client the game expects: the user's data folder,
// remote storage for the save copy, user statistics for the achievements, and the
// utilities' gamepad text input with its dismissal callback.
//
// It behaves as the game expects of the real client, including its failures: each
// service can be "not available" (the real client answers a null interface) and
// remote and statistics writes can fail. Tests switch these through the Set* calls.
//
//   user data folder  $XDG_DATA_HOME/QX7, else ~/.local/share/QX7 (created on demand)
//   remote storage    a second folder standing for the cloud copy: <user folder>/remote
//                     (file times are the files' modification times)
//   user statistics   the unlocked achievement ids, one per line, in
//                     <user folder>/achievements.txt
//   text input        there is no on-screen keyboard of the client here: a shown input
//                     stays open until a test submits or cancels it; the dismissal then
//                     reaches the registered callbacks at the next RunCallbacks
#pragma once

#include <cstdint>
#include <string>

namespace store {

// ---- lifecycle (called by the program start, the host frame and the shut-down) ----
bool Init();
void RunCallbacks();
void Shutdown();

// ---- user interface -------------------------------------------------------------
// False stands for a null user interface: callers then use the working folder.
bool UserAvailable();
// The user's data folder, created when missing; empty when the user interface is not
// available or the folder cannot be made.
std::string UserDataFolder();

// ---- remote storage -----------------------------------------------------------------
// Null when remote storage is not available.
class RemoteStorage {
public:
    virtual ~RemoteStorage() = default;
    virtual bool FileExists(const std::string& name) = 0;
    virtual int64_t GetFileTimestamp(const std::string& name) = 0;  // seconds since 1970
    virtual int32_t GetFileSize(const std::string& name) = 0;
    virtual int32_t FileRead(const std::string& name, void* buffer, int32_t length) = 0;  // bytes read, 0 on failure
    virtual bool FileWrite(const std::string& name, const void* data, int32_t length) = 0;
};
RemoteStorage* Remote();

// ---- user statistics ----------------------------------------------------------------
// Null when statistics are not available.
class UserStats {
public:
    virtual ~UserStats() = default;
    virtual bool SetAchievement(const std::string& id) = 0;
    virtual bool StoreStats() = 0;
    virtual bool GetAchievement(const std::string& id, bool* achieved) = 0;
};
UserStats* Stats();

// ---- utilities: the gamepad text input -------------------------------------------------
// The callback kind of a dismissed gamepad text input and what it carries: whether the
// text was submitted (false: cancelled) and the entered text's length in bytes.
inline constexpr int kGamepadTextInputDismissed = 714;
struct GamepadTextInputDismissed {
    bool submitted = false;
    uint32_t submittedTextLength = 0;
};

// Null when the utilities are not available.
class Utils {
public:
    virtual ~Utils() = default;
    // Opens the input (mode 0 normal, line mode 0 single line) with a description, a
    // maximum length in characters and the starting text; a new input replaces an open
    // one. False when it cannot be shown.
    virtual bool ShowGamepadTextInput(int inputMode, int lineMode, const char* description, uint32_t maxCharacters,
                                      const char* existingText) = 0;
    // The byte length of the last submitted text (0 when none).
    virtual uint32_t GetEnteredGamepadTextLength() = 0;
    // Copies the last submitted text, at most `size` bytes, the terminator only when it
    // fits; false (nothing copied) when no text was submitted.
    virtual bool GetEnteredGamepadTextInput(char* text, uint32_t size) = 0;
};
Utils* Utilities();

// ---- callbacks ----------------------------------------------------------------------------
// A receiver of one kind of callback result. RunCallbacks hands every result of the kind
// to each receiver registered for it, on the calling (main) thread.
class CallbackBase {
public:
    virtual ~CallbackBase();
    virtual void Run(const void* result) = 0;
    bool IsRegistered() const { return kind_ >= 0; }
    int Kind() const { return kind_; }  // -1 when not registered

private:
    friend void RegisterCallback(CallbackBase* callback, int kind);
    friend void UnregisterCallback(CallbackBase* callback);
    int kind_ = -1;
};
// Registering again moves the receiver to the new kind.
void RegisterCallback(CallbackBase* callback, int kind);
// Nothing for a receiver that is not registered.
void UnregisterCallback(CallbackBase* callback);

// A member function of an owner as the receiver of one result type.
template <class Owner, class Result>
class Callback : public CallbackBase {
public:
    using Handler = void (Owner::*)(const Result* result);
    void Bind(Owner* owner, Handler handler) {
        owner_ = owner;
        handler_ = handler;
    }
    void Run(const void* result) override {
        if (owner_ != nullptr && handler_ != nullptr) (owner_->*handler_)(static_cast<const Result*>(result));
    }

private:
    Owner* owner_ = nullptr;
    Handler handler_ = nullptr;
};

// ---- test controls -------------------------------------------------------------------
// An empty folder restores the default. Changing the user folder also moves the remote
// folder and the statistics file, which live inside it.
void SetUserDataFolderOverride(const std::string& folder);
void SetUserAvailable(bool available);
void SetRemoteAvailable(bool available);
void SetRemoteWritesFail(bool fail);
// Reads of existing remote files fail (FileRead answers 0) as a broken connection does.
void SetRemoteReadsFail(bool fail);
void SetStatsAvailable(bool available);
void SetStatsWritesFail(bool fail);
void SetUtilsAvailable(bool available);

// The gamepad text input as the player sees it.
struct GamepadTextRequest {
    bool open = false;  // shown and not yet dismissed
    int shows = 0;      // inputs shown since the last ResetGamepadTextInput
    int inputMode = 0;
    int lineMode = 0;
    std::string description;
    uint32_t maxCharacters = 0;
    std::string existingText;
};
GamepadTextRequest LastGamepadTextRequest();
// The player ends the open input: submitted with a text (not limited to the maximum, so
// that callers' limits can be tried) or cancelled. False when no input is open.
bool SubmitGamepadText(const std::string& text);
bool CancelGamepadText();
// No input open, nothing entered or waiting for delivery, the count back to 0.
void ResetGamepadTextInput();

}  // namespace store
