#include "store/controllers.h"

#include "store/settings.h"

namespace {

// The name a controller's key-mapping record carries: the store keeps names in a fixed
// 32-byte field, so a longer name is cut to its first 32 bytes before it is used, both
// when the record is made and whenever it is looked up.
std::string RecordNameOf(SDL_GameController* controller) {
    const char* name = SDL_GameControllerName(controller);
    char field[kKeyMapNameLength];
    KeyMapStore::MakeNameField(name ? name : "", field);
    size_t n = 0;
    while (n < sizeof field && field[n] != '\0') ++n;
    return std::string(field, n);
}

// Device bits of the stick and trigger directions.
enum : int {
    kBitLeftUp = 15,
    kBitLeftDown = 16,
    kBitLeftLeft = 17,
    kBitLeftRight = 18,
    kBitRightUp = 19,
    kBitRightDown = 20,
    kBitRightLeft = 21,
    kBitRightRight = 22,
    kBitLeftTrigger = 23,
    kBitRightTrigger = 24,
};

// One stick axis: beyond +d sets `plus` and clears `minus`, beyond -d the other way
// round, inside the dead zone both clear.
void ApplyAxis(InputState& state, int32_t value, int32_t deadZone, int plus, int minus) {
    state.Set(plus, value > deadZone);
    state.Set(minus, value < -deadZone);
}

}  // namespace

// ---- GameControllerManager ------------------------------------------------------------

int GameControllerManager::IndexOf(int32_t instanceId) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].instanceId == instanceId) return static_cast<int>(i);
    return -1;
}

void GameControllerManager::ReadAxes(int index) {
    SDL_GameController* c = entries_[index].controller;
    InputState& s = states_[index];
    int32_t lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    int32_t ly = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    int32_t rx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    int32_t ry = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    int32_t lt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    int32_t rt = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    ApplyAxis(s, lx, deadZone_, kBitLeftRight, kBitLeftLeft);
    ApplyAxis(s, ly, deadZone_, kBitLeftDown, kBitLeftUp);
    ApplyAxis(s, rx, deadZone_, kBitRightRight, kBitRightLeft);
    ApplyAxis(s, ry, deadZone_, kBitRightDown, kBitRightUp);
    s.Set(kBitRightTrigger, rt > deadZone_);
    s.Set(kBitLeftTrigger, lt > deadZone_);
}

void GameControllerManager::Remove(int index) {
    SDL_GameController* c = entries_[index].controller;
    entries_.erase(entries_.begin() + index);
    states_.erase(states_.begin() + index);
    SDL_GameControllerClose(c);
    --count_;
}

void GameControllerManager::OnEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION: {
        int i = IndexOf(event.caxis.which);
        if (i >= 0) ReadAxes(i);  // every axis event re-evaluates all six axes
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int i = IndexOf(event.cbutton.which);
        if (i >= 0 && event.cbutton.button < kInputDeviceBitCount)
            states_[i].Set(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        int deviceIndex = event.cdevice.which;  // a device index for this event
        if (!SDL_IsGameController(deviceIndex)) break;
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        // A controller that is listed already was opened once more just now: give that
        // extra reference back so that its later removal really closes it.
        if (c && !AddController(c)) SDL_GameControllerClose(c);
        break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        int i = IndexOf(event.cdevice.which);  // an instance id for this event
        if (i >= 0) Remove(i);
        break;
    }
    default:
        break;
    }
}

bool GameControllerManager::AddController(SDL_GameController* controller) {
    if (!controller) return false;
    std::string name = RecordNameOf(controller);
    int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (IndexOf(id) >= 0) return false;
    states_.emplace_back();
    entries_.push_back(Entry{id, controller, name});
    ++count_;
    // A second controller of the same model shares the record: records go by name.
    AppGetKeyMapStore()->AddRecord(name.c_str(), kKeyMapKindController);
    return true;
}

void GameControllerManager::CloseAll() {
    for (Entry& e : entries_) SDL_GameControllerClose(e.controller);
    entries_.clear();
    states_.clear();
    count_ = 0;
}

void GameControllerManager::ResetStates() {
    for (InputState& s : states_) s.Clear();
}

// ---- KeyboardMapper ---------------------------------------------------------------------

KeyboardMapper::KeyboardMapper() : store_(AppGetKeyMapStore()) {}

void KeyboardMapper::OnEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return;
    int32_t scancode = event.key.keysym.scancode;
    bool down = event.type == SDL_KEYDOWN;  // key-repeat events set the bit again
    for (int slot = 0; slot < kInputSlotCount; ++slot) {
        int32_t key = store_->GetPair(kKeyboardRecordName, slot).key;
        if (key != -1 && key == scancode) state_.Set(slot, down);
    }
}

// ---- InputDevices ---------------------------------------------------------------------

InputDevices::InputDevices()
    : controllers_(std::make_unique<GameControllerManager>()), keyboard_(std::make_unique<KeyboardMapper>()) {}

int InputDevices::IsButtonDown(int slot, bool consume) {
    KeyMapStore* store = AppGetKeyMapStore();
    const auto& entries = controllers_->Entries();
    auto& states = controllers_->States();
    for (size_t i = 0; i < entries.size(); ++i) {
        int32_t bit = store->GetPair(entries[i].recordName.c_str(), slot).key;
        if (bit == -1) continue;
        bool down = states[i].Test(bit);
        if (consume) states[i].Set(bit, false);
        if (down) return 1;
    }
    InputState& kb = keyboard_->State();
    bool down = kb.Test(slot);
    if (consume) kb.Set(slot, false);
    return down ? 1 : 0;
}

InputDevices* InputDevicesGet() {
    static InputDevices* devices = new InputDevices();
    return devices;
}

void AppResetControllerStates(InputDevices* devices) {
    if (!devices) return;
    devices->Controllers().ResetStates();
    devices->Keyboard().State().Clear();
}

// ---- input core and drivers ------------------------------------------------------------

namespace Vok {
namespace SmartPhone {

InputCore::InputCore() : driver_(std::make_unique<InputDriverEmpty>()) {}

void InputCore::SetDriver(std::unique_ptr<InputDriver> driver) { driver_ = std::move(driver); }

void InputCore::Update() {
    uint32_t previous = held_;
    if (driver_) {
        driver_->Update();
        held_ = driver_->Mask();
    } else {
        held_ = 0;
    }
    pressed_ = held_ & ~previous;
    released_ = previous & ~held_;
    repeat_ = 0;
    for (int b = 0; b < kCounterCount; ++b) {
        uint32_t bit = 1u << b;
        if (!(held_ & bit)) {
            counters_[b] = 0;
            continue;
        }
        uint32_t c = counters_[b];
        if (c < repeatDelay_) {
            if (pressed_ & bit) repeat_ |= bit;
        } else if ((c - repeatDelay_) % repeatInterval_ == 0) {
            repeat_ |= bit;
        }
        counters_[b] = c + 1;
    }
}

void InputCore::ClearMasks() {
    held_ = pressed_ = repeat_ = released_ = 0;
    for (uint32_t& c : counters_) c = 0;
}

Input::Input() = default;

}  // namespace SmartPhone

namespace PC {

InputDriverPC::InputDriverPC() { InputDevicesGet(); }

InputDriverPC::~InputDriverPC() { InputDevicesGet()->Controllers().CloseAll(); }

void InputDriverPC::Update() {
    InputDevices* dev = InputDevicesGet();
    auto d = [dev](int slot) { return dev->IsButtonDown(slot, false) != 0; };
    uint32_t m = 0;
    if (d(13) || d(17)) m |= 0x40;  // left
    if (d(14) || d(18)) m |= 0x80;  // right
    if (d(12) || d(16)) m |= 0x20;  // down
    if (d(11) || d(15)) m |= 0x10;  // up
    if (d(0)) m |= 0x8;
    if (d(3)) m |= 0x4;
    if (d(2)) m |= 0x1;
    if (d(1)) m |= 0x40002;
    if (d(4)) m |= 0x40000;
    if (d(6)) m |= 0x84000;
    if (d(10)) m |= 0x100;
    if (d(9)) m |= 0x800;
    mask_ = m;
}

}  // namespace PC
}  // namespace Vok
