// Game controllers and the keyboard, reduced to 25 logical key slots, and the input
// driver that folds the slots of all devices into one driver bit mask once a frame.
//
// Slots 0..24 (default controller source / keyboard default):
//   0 A / Return           1 B / Backspace        2 X / X              3 Y / Escape
//   4 back / Tab           5 guide                6 start / Space      7 left stick press
//   8 right stick press    9 left shoulder / LShift   10 right shoulder / RShift
//  11..14 d-pad up, down, left, right / arrow keys
//  15..18 left stick up, down, left, right    19..22 right stick up, down, left, right
//  23 left trigger        24 right trigger
//
// A controller's device bit n is its SDL game-controller button n (0..14) or the axis
// direction n (15..24) from the table; its key-mapping record (named after the
// controller) says which device bit drives each slot. The keyboard's record
// "Keyboard_Default_GUID" holds an SDL scancode per slot; the keyboard's device bit n is
// slot n.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KeyMapStore;

inline constexpr int kInputSlotCount = 25;
inline constexpr int kInputDeviceBitCount = 25;  // device bits 0..24

// The held device bits of one device.
struct InputState {
    uint32_t bits = 0;

    virtual ~InputState() = default;
    virtual void Clear() { bits = 0; }

    bool Test(int bit) const { return bit >= 0 && bit < kInputDeviceBitCount && (bits >> bit & 1u); }
    void Set(int bit, bool on) {
        if (bit < 0 || bit >= kInputDeviceBitCount) return;
        if (on)
            bits |= 1u << bit;
        else
            bits &= ~(1u << bit);
    }
};

// The open game controllers and the held bits of each.
class GameControllerManager {
public:
    struct Entry {
        int32_t instanceId;
        SDL_GameController* controller;
        // The controller's name as its key-mapping record holds it: cut to fit the
        // record's name field, at a character boundary.
        std::string recordName;
    };

    static constexpr int32_t kDeadZone = 20000;

    void OnEvent(const SDL_Event& event);
    // Registers an opened controller (null is ignored) and makes sure a key-mapping
    // record of kind 1 exists for its name. A controller already listed is ignored.
    // Answers whether the controller was added.
    bool AddController(SDL_GameController* controller);
    // Closes every open controller and forgets it (the input driver does this when it
    // is replaced).
    void CloseAll();
    // Clears the held bits of every controller.
    void ResetStates();

    int Count() const { return count_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<InputState>& States() { return states_; }

private:
    int IndexOf(int32_t instanceId) const;
    void ReadAxes(int index);
    void Remove(int index);

    int32_t deadZone_ = kDeadZone;
    int count_ = 0;
    std::vector<Entry> entries_;
    std::vector<InputState> states_;
};

// The keyboard: scancodes matched against the keyboard record's slots.
class KeyboardMapper {
public:
    KeyboardMapper();

    void OnEvent(const SDL_Event& event);

    InputState& State() { return state_; }

private:
    int32_t word_ = 1;
    KeyMapStore* store_;
    InputState state_;
};

// Lives for the whole process (never destroyed, so no controller is closed after SDL
// has shut down).
class InputDevices {
public:
    InputDevices();

    GameControllerManager& Controllers() { return *controllers_; }
    KeyboardMapper& Keyboard() { return *keyboard_; }

    // 1 when the slot is held on any controller (in list order) or on the keyboard; with
    // consume the bit that answered is cleared (for a controller only when it answered
    // true, so the keyboard may still answer the next call).
    int IsButtonDown(int slot, bool consume);

private:
    std::unique_ptr<GameControllerManager> controllers_;
    std::unique_ptr<KeyboardMapper> keyboard_;
};

// The devices singleton, created on first use.
InputDevices* InputDevicesGet();

// Clears the held bits of every controller and of the keyboard (focus loss). Null does
// nothing.
void AppResetControllerStates(InputDevices* devices);

namespace Vok {
namespace SmartPhone {

// An input driver: the source of the driver bit mask the input core reads.
class InputDriver {
public:
    virtual ~InputDriver() = default;
    virtual int Status() const = 0;
    virtual uint32_t SupportedBits() const = 0;
    virtual bool IsSupported(int bit) const = 0;
    virtual void Update() = 0;
    virtual uint32_t Mask() const = 0;
    virtual void Clear() = 0;
};

// The driver an input object starts with: no bits, no status.
class InputDriverEmpty : public InputDriver {
public:
    int Status() const override { return 0; }
    uint32_t SupportedBits() const override { return 0; }
    bool IsSupported(int) const override { return false; }
    void Update() override {}
    uint32_t Mask() const override { return 0; }
    void Clear() override {}
};

// Held, newly pressed, released and auto-repeat masks of the driver bits, and one hold
// counter per driver bit 0..20. A held bit repeats on the frame it is pressed, again
// 30 frames later and then every 10 frames.
class InputCore {
public:
    static constexpr int kCounterCount = 21;
    static constexpr uint32_t kRepeatDelay = 30;
    static constexpr uint32_t kRepeatInterval = 10;

    InputCore();

    // Replaces the driver; the old one is deleted.
    void SetDriver(std::unique_ptr<InputDriver> driver);
    InputDriver* Driver() const { return driver_.get(); }
    int Status() const { return driver_ ? driver_->Status() : 0; }

    uint32_t Held() const { return held_; }
    uint32_t Pressed() const { return pressed_; }
    uint32_t Released() const { return released_; }
    uint32_t Repeat() const { return repeat_; }

    void Update();
    // Clears the four masks and the hold counters.
    void ClearMasks();

private:
    std::unique_ptr<InputDriver> driver_;
    uint32_t held_ = 0, pressed_ = 0, repeat_ = 0, released_ = 0;
    uint32_t counters_[kCounterCount] = {};
    uint32_t repeatDelay_ = kRepeatDelay;
    uint32_t repeatInterval_ = kRepeatInterval;
};

// The input object of the game.
class Input {
public:
    Input();

    InputCore& Core() { return core_; }
    void SetDriver(std::unique_ptr<InputDriver> driver) { core_.SetDriver(std::move(driver)); }
    int Status() const { return core_.Status(); }
    uint32_t Held() const { return core_.Held(); }
    uint32_t Pressed() const { return core_.Pressed(); }
    uint32_t Released() const { return core_.Released(); }
    uint32_t Repeat() const { return core_.Repeat(); }
    void Update() { core_.Update(); }

private:
    InputCore core_;
};

}  // namespace SmartPhone

namespace PC {

// Driver bits (active high):
//   0x1 X, 0x2 B, 0x4 Y, 0x8 A, 0x10 up, 0x20 down, 0x40 left, 0x80 right,
//   0x100 right shoulder, 0x800 left shoulder, 0x4000 and 0x80000 start,
//   0x40000 back and B.
class InputDriverPC : public SmartPhone::InputDriver {
public:
    static constexpr uint32_t kSupportedBits = 0x9FF;

    InputDriverPC();
    // Closes every open controller.
    ~InputDriverPC() override;

    int Status() const override { return status_; }
    uint32_t SupportedBits() const override { return kSupportedBits; }
    bool IsSupported(int bit) const override {
        return bit >= 0 && bit <= 20 && (kSupportedBits >> bit & 1u);
    }
    void Update() override;
    uint32_t Mask() const override { return mask_; }
    void Clear() override { mask_ = 0; }

private:
    uint32_t mask_ = 0;
    uint8_t status_ = 0;
};

}  // namespace PC
}  // namespace Vok
