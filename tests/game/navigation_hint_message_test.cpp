// The navigation hint over real field frames and host frames: a class-8 trigger's event
// keeps the overlays open while its field message hides the hint and shows it again, and
// the X key still switches the hint afterwards, as it does on a hint just opened.
#include <SDL.h>

#include <functional>
#include <memory>

#include "../../tools/event_script_asm.h"
#include "field_test_support.h"
#include "app/app.h"
#include "app/frame.h"
#include "bridges/ui_bridges.h"
#include "machine/vblank.h"
#include "native/field_mode.h"
#include "screens/field_overlay_bridges.h"
#include "screens/touch_move.h"
#include "store/controllers.h"
#include "store/pacing.h"
#include "store/param_record.h"
#include "store/settings.h"
#include "support/fake_clock.h"
#include "support/field_message_sandbox.h"
#include "support/navigation_screens.h"
#include "support/rom_image.h"
#include "ui/mes_test_support.h"

namespace navigation_hint_message_test {

namespace {

using namespace fieldtest;

constexpr uint16_t kMap = 0x0010;
constexpr uint16_t kLeader = 41;
constexpr uint8_t kTileX = 5, kTileY = 6;  // where the leader stands idle
constexpr uint8_t kTriggerY = 7;           // the trigger tile, one step down
// A script the trigger classes put in class 8 (the overlays stay through its event), in
// the bank two after the idle script's.
constexpr uint16_t kClass8Script = 0x2B2A;
constexpr uint8_t kScriptBank = 2;

void PushKey(uint32_t type, SDL_Scancode key) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.scancode = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

class NavigationHintMessageTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        EmuEndFrameHook = nullptr;  // every field frame ends with a real host frame
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        fakeclock::Install();
        AppResetFrameState();
        // The default keys, whatever an earlier test bound: Return confirms, X is the
        // fourth face button.
        AppInstallDefaultKeyboardMap();
        AppSetDefaultKeyboardKeys(AppGetKeyMapStore(), false);
        AppResetControllerStates(InputDevicesGet());
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetConfirmStyle(2);
        UiResetTouchMoveState();
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        savedMode_ = EmuScreenMode;
        EmuScreenMode = 1;  // field
        EmuInstallInterrupts();
        EmuMapWrite16(kEmuKeyInput, 0xFFFF);
        AppStartFramePacing();

        mes_test::SetLanguage(1);
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        messages_.Start();

        rom_ = std::make_unique<RomImageSandbox>();
        RomImageSandbox::At(evtasm::RomAddress(0xFA0000)) = 0xFF;  // the idle script
        // A one-time script: its flag set, the message and the wait for it.
        const evtasm::Program p = evtasm::AssembleAndPlant(0xFA0000 + (kScriptBank << 16) + kClass8Script, R"(
                    C0 01 80 @done      ; flag 1 clear, else done
                    D0 01
                    48 0A 00            ; message 10, "Hi!", waits for the player
                    49
            done:   FE                  ; back to the idle script
        )");
        ASSERT_TRUE(p.ok()) << p.error;
        const uint8_t row[8] = {uint8_t(kMap), uint8_t(kMap >> 8), kTileX, kTriggerY,
                                uint8_t(kClass8Script), uint8_t(kClass8Script >> 8), kScriptBank, 0};
        ASSERT_EQ(FldSetExtraTriggerList(row, 1), 0);

        W16(0x02000082, kMap);
        W8(0x02000084, 0);
        W8(0x0200004A, 0);
        PlaceLeader(kLeader, kTileX, kTileY);
        // Party 1 of the leader alone, its other slots empty: the object list the event
        // interpreter rebuilds keeps it the leader.
        W8(0x02001CF5, 1);
        W16(0x020007FB, kLeader);
        for (uint32_t k = 1; k < 4; ++k) W16(0x020007FB + 2 * k, 0x07D9);
        W8(Obj(kLeader, 0), 0xC1);
    }
    void TearDown() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        AppResetControllerStates(InputDevicesGet());
        AppResetFrameState();
        fakeclock::Remove();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        rom_.reset();
        messages_.Stop();
        UiMesMgrShutdown();
        mes_test::Unregister();
        EmuScreenMode = savedMode_;
        FieldTest::TearDown();
    }

    static void Frame() { ASSERT_EQ(FldRunFieldFrame(), FldNext::Frame); }
    // Frames until `done` holds, at most `limit`; answers whether it held.
    static bool FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            Frame();
            if (testing::Test::HasFatalFailure()) return false;
        }
        return done();
    }
    // A key pressed for one frame and let go the next.
    static void Press(SDL_Scancode key) {
        PushKey(SDL_KEYDOWN, key);
        Frame();
        PushKey(SDL_KEYUP, key);
        Frame();
    }
    static uint8_t StoredHintMode() { return cMobileAdditionalParam::GetInstance()->Flags().area[kFlagHintTextMode]; }
    // X switches the hint to the other mode (its press takes a few frames); answers whether
    // the mode kept in the parameter record became `mode`.
    bool XSwitchesTo(uint8_t mode) {
        Press(SDL_SCANCODE_X);
        return FramesUntil([mode] { return StoredHintMode() == mode; }, 30);
    }
    static bool EventIdle() { return R16(0x020000E5) == 0 && R8(0x020000E7) == 0xFA; }

    navscreens::Screens screens;
    FieldMessageSandbox messages_;
    std::unique_ptr<RomImageSandbox> rom_;
    uint8_t savedMode_ = 0;
};

TEST_F(NavigationHintMessageTest, AfterAFieldMessageInAHeldEventXStillSwitchesTheHint) {
    // Idle frames open the hint: a fresh record, mode 1. X takes it to mode 0, as on any
    // hint just opened.
    ASSERT_TRUE(FramesUntil([] { return UiNaviHintGetState() != 0; }, 5));
    ASSERT_EQ(StoredHintMode(), 1);
    ASSERT_TRUE(XSwitchesTo(0)) << "X on the hint just opened";
    for (int i = 0; i < 5; ++i) Frame();  // the bubble plays out; the tap back to mode 1 is set up

    // The leader steps onto the trigger: its class-8 event keeps the overlays open, and its
    // message hides the hint while it is up.
    W16(Obj(kLeader, 6), kTriggerY * 16);
    ASSERT_TRUE(FramesUntil([] { return FieldMessageOpen != 0; }, 5));
    ASSERT_NE(screens.Hint(), nullptr);
    const int hint = screens.Hint()->handle;
    Frame();
    EXPECT_NE(UiFlags & 0x08, 0u) << "a class-8 event";
    EXPECT_EQ(UiNaviHintGetState(), 0) << "the message hides the hint";

    // The player reads it to its end: the message goes, the hint is shown again, and the
    // event ends. It is the same hint: the event never closed it.
    for (int i = 0; i < 20 && FieldMessageOpen != 0; ++i) {
        Press(SDL_SCANCODE_RETURN);
        Frame();
    }
    ASSERT_EQ(FieldMessageOpen, 0);
    EXPECT_EQ(UiNaviHintGetState(), 1);
    ASSERT_TRUE(FramesUntil(EventIdle, 60)) << "the event ends after its message";
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_NE(screens.Hint(), nullptr);
    ASSERT_EQ(screens.Hint()->handle, hint);
    EXPECT_EQ(UiNaviHintGetState(), 1);

    // X switches it back to mode 1.
    EXPECT_TRUE(XSwitchesTo(1)) << "X on the hint the message hid and showed again";
    EXPECT_EQ(screens.Hint()->currentMode, 1);
    EXPECT_EQ(FieldMessageOpen, 0) << "the one-time script ran once";
}

}  // namespace

}  // namespace navigation_hint_message_test
