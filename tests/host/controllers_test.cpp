// Controllers and keyboard reduced to logical slots, the PC driver's bit mask and the
// input core's auto-repeat. Controllers are SDL virtual pads plugged in and out while
// the test runs; their events go through the same handlers the event pump calls.
#include <SDL.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "bridges/ui_bridges.h"
#include "common/pending_call.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/settings.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"

namespace controllers_test {

namespace {

// Keyboard defaults of the slots (scancode per slot, -1 none).
const int kKeyboardDefaults[kInputSlotCount] = {
    SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_X,     SDL_SCANCODE_ESCAPE, SDL_SCANCODE_TAB,
    -1,                  SDL_SCANCODE_SPACE,     -1,                 -1,                  SDL_SCANCODE_LSHIFT,
    SDL_SCANCODE_RSHIFT, SDL_SCANCODE_UP,        SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
    -1,                  -1,                     -1,                 -1,                  -1,
    -1,                  -1,                     -1,                 -1,                  -1,
};

void MakeKeyboardRecord() {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord(kKeyboardRecordName, kKeyMapKindKeyboard);
    for (int slot = 0; slot < kInputSlotCount; ++slot) store->SetKeyPair(kKeyboardRecordName, slot, -1, -1, false);
    for (int slot = 0; slot < kInputSlotCount; ++slot)
        if (kKeyboardDefaults[slot] >= 0)
            store->SetKeyPair(kKeyboardRecordName, slot, kKeyboardDefaults[slot], -1, false);
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode sc, Uint8 repeat = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
    return e;
}

// Drains SDL's queue into the device handlers, as the event pump does.
void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputDevicesGet()->Controllers().OnEvent(e);
        InputDevicesGet()->Keyboard().OnEvent(e);
    }
}

// A virtual pad with the standard button and axis layout, attached and mapped under
// the given name; the mapping's name becomes the controller's name.
struct VirtualPad {
    int deviceIndex = -1;
    SDL_JoystickID instance = -1;
    SDL_Joystick* joystick = nullptr;  // our own handle for setting its inputs

    void Plug(const char* name, Uint16 product = 0x7001) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = 6;
        d.nbuttons = 15;
        d.vendor_id = 0x5151;
        d.product_id = product;
        d.name = "virtual pad";
        deviceIndex = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        char guid[64];
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(deviceIndex), guid, sizeof guid);
        std::string mapping = std::string(guid) + "," + name +
                              ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                              "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                              "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
        ASSERT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
        instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_NE(joystick, nullptr);
        Pump();
    }
    void Button(int b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        Pump();
    }
    void Axis(int a, Sint16 v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        Pump();
    }
    void Unplug() {
        if (!joystick) return;
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        // The device index of a pad moves when pads before it go away.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
        Pump();
    }
};

class InputControllersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    void SetUp() override {
        Pump();
        AppGetKeyMapStore()->Clear();  // records of earlier tests (or repeats) would count
        MakeKeyboardRecord();
        AppResetControllerStates(InputDevicesGet());
    }
    void TearDown() override {
        for (VirtualPad& p : pads_) p.Unplug();
        AppResetControllerStates(InputDevicesGet());
    }

    VirtualPad& Plug(const char* name, Uint16 product = 0x7001) {
        pads_.emplace_back();
        pads_.back().Plug(name, product);
        return pads_.back();
    }
    GameControllerManager& Manager() { return InputDevicesGet()->Controllers(); }
    int Down(int slot, bool consume = false) { return InputDevicesGet()->IsButtonDown(slot, consume); }

    std::deque<VirtualPad> pads_;  // references stay valid while pads are added
};

TEST_F(InputControllersTest, PlugPressAndUnplugWhileRunning) {
    VirtualPad& pad = Plug("Hotplug Pad");
    ASSERT_EQ(Manager().Count(), 1);
    EXPECT_EQ(Manager().Entries()[0].instanceId, pad.instance);
    KeyMapStore* store = AppGetKeyMapStore();
    ASSERT_TRUE(store->Contains("Hotplug Pad"));
    EXPECT_EQ(store->GetPair("Hotplug Pad", 7).key, 7);  // new record: slot n -> device bit n

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Down(0), 1);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Down(0), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(Down(13), 1);

    pad.Unplug();
    EXPECT_EQ(Manager().Count(), 0);
    EXPECT_TRUE(Manager().Entries().empty());
    EXPECT_EQ(Down(13), 0);

    // Plugged in again: one entry, one record, and its buttons work.
    size_t records = store->Count();
    VirtualPad& again = Plug("Hotplug Pad");
    ASSERT_EQ(Manager().Count(), 1);
    EXPECT_EQ(store->Count(), records);
    again.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(Down(1), 1);
}

// A pad plugged in while running drives the whole chain of a host frame: device bits,
// slots, the PC driver, ButtonState with its auto-repeat, and the field's key register.
TEST_F(InputControllersTest, PadReachesTheGameButtonsAndTheKeyRegister) {
    // The input objects first: replacing their driver closes every open controller.
    ASSERT_EQ(AppCreateInputObjects(), 1);
    AppSetConfirmStyle(2);
    AppSuppressInput(0);
    EmuSetBlowIconKeyMode(0);
    PendingReset();  // field mode: no touch overlay, no game-data view (diagonals on)
    MenuGameData::Release();
    VirtualPad& pad = Plug("Frame Pad");

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);  // left stick left
    AppUpdateInput();
    const ButtonState& buttons = *AppGetButtonState();
    EXPECT_EQ(buttons.held, kButtonConfirm | kButtonUp | kButtonLeft);
    EXPECT_EQ(buttons.pressed, kButtonConfirm | kButtonUp | kButtonLeft);
    EmuMapWrite16(kKeyInputAddress, 0xFFFF);
    AppMapKeysToKeyRegister();
    EXPECT_EQ(EmuMapRead16(kKeyInputAddress), 0xFF9E);  // A, and up + left as a diagonal

    // Held on: the confirm button repeats 30 frames after its press, then every 10.
    std::vector<int> repeats;
    for (int frame = 1; frame <= 40; ++frame) {
        AppUpdateInput();
        if (buttons.repeat & kButtonConfirm) repeats.push_back(frame);
        EXPECT_EQ(buttons.pressed, 0u) << frame;
    }
    EXPECT_EQ(repeats, (std::vector<int>{30, 40}));

    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    AppUpdateInput();
    EXPECT_EQ(buttons.held, 0u);
    EXPECT_EQ(buttons.released, kButtonConfirm | kButtonUp | kButtonLeft);

    // Confirm style 1: the pad's B confirms and its A cancels.
    AppSetConfirmStyle(1);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    AppUpdateInput();
    EXPECT_EQ(buttons.held, kButtonConfirm);
    pad.Button(SDL_CONTROLLER_BUTTON_B, false);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    AppUpdateInput();
    EXPECT_EQ(buttons.held, kButtonCancel);
    AppSetConfirmStyle(2);
    PendingReset();
}

TEST_F(InputControllersTest, ExistingRecordKeepsItsMappingAndBecomesAController) {
    KeyMapStore* store = AppGetKeyMapStore();
    store->AddRecord("Remapped Pad", kKeyMapKindKeyboard);
    store->SetKeyPair("Remapped Pad", 0, SDL_CONTROLLER_BUTTON_Y, -1, false);  // Y confirms
    store->SetKeyPair("Remapped Pad", 1, -1, -1, false);                       // cancel unassigned

    VirtualPad& pad = Plug("Remapped Pad");
    size_t found = 0;
    for (const KeyMapRecord& r : store->Records())
        if (r.Name() == "Remapped Pad") {
            ++found;
            EXPECT_EQ(r.kind, kKeyMapKindController);
        }
    EXPECT_EQ(found, 1u);

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Down(0), 0);
    pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_EQ(Down(0), 1);
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(Down(1), 0);  // an unassigned slot is not read from the controller
}

TEST_F(InputControllersTest, SticksAndTriggersUseTheDeadZone) {
    VirtualPad& pad = Plug("Stick Pad");
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_EQ(Down(18), 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 20001);
    EXPECT_EQ(Down(18), 1);
    // Full right to full left in one event: right clears, left sets.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Down(18), 0);
    EXPECT_EQ(Down(17), 1);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000);
    EXPECT_EQ(Down(17), 0);

    struct Case {
        int axis;
        Sint16 value;
        int slot;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 15},  {SDL_CONTROLLER_AXIS_LEFTY, 32767, 16},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, 19}, {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 20},
        {SDL_CONTROLLER_AXIS_RIGHTX, -32768, 21}, {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 22},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 23}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        pad.Axis(c.axis, c.value);
        EXPECT_EQ(Down(c.slot), 1);
        // A trigger at rest reads 0; a stick at rest reads 0.
        pad.Axis(c.axis, c.axis >= SDL_CONTROLLER_AXIS_TRIGGERLEFT ? -32768 : 0);
        EXPECT_EQ(Down(c.slot), 0);
    }
}

TEST_F(InputControllersTest, SameModelSharesOneRecordAndConsumeTakesOneDeviceAtATime) {
    KeyMapStore* store = AppGetKeyMapStore();
    size_t before = store->Count();
    VirtualPad& first = Plug("Twin Pad", 0x7101);
    VirtualPad& second = Plug("Twin Pad", 0x7102);
    ASSERT_EQ(Manager().Count(), 2);
    EXPECT_EQ(store->Count(), before + 1);

    // The second pad's A and Return held together: consuming slot 0 takes the pad's
    // bit first, then the keyboard's.
    second.Button(SDL_CONTROLLER_BUTTON_A, true);
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    InputDevicesGet()->Keyboard().OnEvent(down);
    EXPECT_EQ(Down(0, true), 1);
    EXPECT_EQ(Down(0, true), 1);
    EXPECT_EQ(Down(0, true), 0);

    // Removing the first pad moves the second up with its held bits intact.
    second.Button(SDL_CONTROLLER_BUTTON_X, true);
    first.Unplug();
    ASSERT_EQ(Manager().Count(), 1);
    EXPECT_EQ(Manager().Entries()[0].instanceId, second.instance);
    EXPECT_EQ(Down(2), 1);
}

TEST_F(InputControllersTest, LongControllerNameKeepsItsFirst32BytesAndStillFindsItsRecord) {
    // 31 ASCII bytes, then two-byte characters: the record name is the first 32 bytes,
    // which end inside the first of them.
    const std::string ascii(31, 'P');
    const std::string longName = ascii + "\xC3\xA9\xC3\xA9 Gamepad with a very long name";
    const std::string field = longName.substr(0, 32);
    VirtualPad& pad = Plug(longName.c_str());
    ASSERT_EQ(Manager().Count(), 1);
    const std::string& recordName = Manager().Entries()[0].recordName;
    EXPECT_EQ(recordName, field);
    EXPECT_TRUE(AppGetKeyMapStore()->Contains(field.c_str()));

    // The cut name must still lead to the record that holds the mapping.
    AppGetKeyMapStore()->SetKeyPair(field.c_str(), 0, SDL_CONTROLLER_BUTTON_X, -1, false);
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_EQ(Down(0), 1);

    // A name of exactly 32 bytes is kept whole.
    const std::string fits = std::string(30, 'Q') + "\xC3\xA9";
    Plug(fits.c_str(), 0x7202);
    ASSERT_EQ(Manager().Count(), 2);
    EXPECT_EQ(Manager().Entries()[1].recordName, fits);
}

TEST_F(InputControllersTest, ForeignAndOutOfRangeEventsChangeNothing) {
    VirtualPad& pad = Plug("Quiet Pad");
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = pad.instance;
    e.cbutton.button = 30;  // beyond the 25 device bits
    Manager().OnEvent(e);
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    e.cbutton.which = pad.instance + 1000;  // no such controller
    Manager().OnEvent(e);
    SDL_zero(e);
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad.instance + 1000;
    Manager().OnEvent(e);
    EXPECT_EQ(Manager().Count(), 1);
    EXPECT_EQ(InputDevicesGet()->Controllers().States()[0].bits, 0u);

    // A second "added" event for a listed controller leaves one entry, and the later
    // removal still closes it.
    SDL_zero(e);
    e.type = SDL_CONTROLLERDEVICEADDED;
    e.cdevice.which = pad.deviceIndex;
    Manager().OnEvent(e);
    EXPECT_EQ(Manager().Count(), 1);
    pad.Unplug();
    EXPECT_EQ(Manager().Count(), 0);
}

TEST_F(InputControllersTest, KeyboardFollowsItsRecord) {
    KeyboardMapper& kb = InputDevicesGet()->Keyboard();
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    SDL_Event up = KeyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT);
    kb.OnEvent(down);
    EXPECT_EQ(Down(13), 1);
    kb.OnEvent(up);
    EXPECT_EQ(Down(13), 0);

    // Through SDL's queue, with a key-repeat event setting the bit again.
    SDL_Event space = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    ASSERT_EQ(SDL_PushEvent(&space), 1);
    Pump();
    EXPECT_EQ(Down(6, true), 1);
    EXPECT_EQ(Down(6), 0);
    SDL_Event again = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1);
    ASSERT_EQ(SDL_PushEvent(&again), 1);
    Pump();
    EXPECT_EQ(Down(6), 1);

    // Reassigning Return to slot 4 frees slot 0.
    KeyMapStore* store = AppGetKeyMapStore();
    store->SetKeyPair(kKeyboardRecordName, 4, SDL_SCANCODE_RETURN, 28, false);
    SDL_Event ret = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    kb.OnEvent(ret);
    EXPECT_EQ(Down(0), 0);
    EXPECT_EQ(Down(4), 1);

    // Unmapped keys and slots out of range answer nothing.
    SDL_Event f1 = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1);
    kb.OnEvent(f1);
    EXPECT_EQ(Down(25), 0);
    EXPECT_EQ(Down(-1), 0);

    AppResetControllerStates(InputDevicesGet());
    EXPECT_EQ(kb.State().bits, 0u);

    // The record outlives the test: Tab and Return go back to their default slots, so
    // later tests still confirm with Return.
    store->SetKeyPair(kKeyboardRecordName, 4, SDL_SCANCODE_TAB, 0x0F, false);
    store->SetKeyPair(kKeyboardRecordName, 0, SDL_SCANCODE_RETURN, 0x1C, false);
    kb.OnEvent(ret);
    EXPECT_EQ(Down(0), 1);
    AppResetControllerStates(InputDevicesGet());
}

TEST_F(InputControllersTest, FocusLossClearsEveryDevice) {
    VirtualPad& pad = Plug("Focus Pad");
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    SDL_Event down = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_TAB);
    InputDevicesGet()->Keyboard().OnEvent(down);
    ASSERT_EQ(Down(6), 1);
    ASSERT_EQ(Down(4), 1);
    AppResetControllerStates(InputDevicesGet());
    EXPECT_EQ(Down(6), 0);
    EXPECT_EQ(Down(4), 0);
    AppResetControllerStates(nullptr);
}

TEST_F(InputControllersTest, PcDriverFoldsSlotsIntoDriverBits) {
    struct Case {
        int slot;
        uint32_t bits;
    };
    const Case cases[] = {
        {0, 0x8},       {1, 0x40002}, {2, 0x1},   {3, 0x4},   {4, 0x40000}, {5, 0},     {6, 0x84000},
        {7, 0},         {8, 0},       {9, 0x800}, {10, 0x100}, {11, 0x10},  {12, 0x20}, {13, 0x40},
        {14, 0x80},     {15, 0x10},   {16, 0x20}, {17, 0x40}, {18, 0x80},   {19, 0},    {20, 0},
        {21, 0},        {22, 0},      {23, 0},    {24, 0},
    };
    Vok::PC::InputDriverPC driver;
    InputState& kb = InputDevicesGet()->Keyboard().State();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        kb.Clear();
        kb.Set(c.slot, true);
        driver.Update();
        EXPECT_EQ(driver.Mask(), c.bits);
    }
    // Rebuilt from zero on each update.
    kb.Clear();
    driver.Update();
    EXPECT_EQ(driver.Mask(), 0u);
    EXPECT_EQ(driver.Status(), 0);
    EXPECT_EQ(driver.SupportedBits(), 0x9FFu);
    EXPECT_TRUE(driver.IsSupported(11));
    EXPECT_FALSE(driver.IsSupported(9));
    EXPECT_FALSE(driver.IsSupported(21));
}

TEST_F(InputControllersTest, ReplacedPcDriverClosesTheControllers) {
    Plug("Closing Pad");
    ASSERT_EQ(Manager().Count(), 1);
    Vok::SmartPhone::InputCore core;
    core.SetDriver(std::make_unique<Vok::PC::InputDriverPC>());
    core.SetDriver(std::make_unique<Vok::SmartPhone::InputDriverEmpty>());
    EXPECT_EQ(Manager().Count(), 0);
    EXPECT_TRUE(Manager().Entries().empty());
}

// A driver whose mask the test sets.
class ScriptedDriver : public Vok::SmartPhone::InputDriver {
public:
    explicit ScriptedDriver(uint32_t* mask) : mask_(mask) {}
    int Status() const override { return 7; }
    uint32_t SupportedBits() const override { return ~0u; }
    bool IsSupported(int) const override { return true; }
    void Update() override {}
    uint32_t Mask() const override { return *mask_; }
    void Clear() override { *mask_ = 0; }

private:
    uint32_t* mask_;
};

TEST(InputCoreTest, HeldBitRepeatsOnPressThenAfterThirtyThenEveryTen) {
    uint32_t mask = 0;
    Vok::SmartPhone::InputCore core;
    EXPECT_EQ(core.Status(), 0);  // the empty driver
    core.SetDriver(std::make_unique<ScriptedDriver>(&mask));
    EXPECT_EQ(core.Status(), 7);

    mask = 0x10 | (1u << 22);  // up, and a bit beyond the 21 counted ones
    std::vector<int> repeats, pressed;
    for (int frame = 0; frame < 61; ++frame) {
        core.Update();
        if (core.Repeat() & 0x10) repeats.push_back(frame);
        if (core.Pressed() & 0x10) pressed.push_back(frame);
        EXPECT_EQ(core.Repeat() & (1u << 22), 0u);
        EXPECT_EQ(core.Held(), mask);
    }
    EXPECT_EQ(repeats, (std::vector<int>{0, 30, 40, 50, 60}));
    EXPECT_EQ(pressed, (std::vector<int>{0}));

    mask = 0;
    core.Update();
    EXPECT_EQ(core.Released(), 0x10u | (1u << 22));
    EXPECT_EQ(core.Held(), 0u);

    // Released and pressed again: the counter started over.
    mask = 0x10;
    core.Update();
    EXPECT_EQ(core.Repeat(), 0x10u);
    core.Update();
    EXPECT_EQ(core.Repeat(), 0u);
    EXPECT_EQ(core.Pressed(), 0u);
}

}  // namespace

}  // namespace controllers_test
