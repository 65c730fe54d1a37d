// The field icons over sequences of frames: the overlays opened on idle frames and closed
// after a hold, the maps without icons, the menu request by button and by tap, the
// hint-only flag, and the pending automatic save written through the real save path.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/navigation_screens.h"
#include "field_frame_test_support.h"
#include "game/field/field_game.h"
#include "game/objects/party_objects.h"
#include "game/save/save_packing.h"
#include "native/field_display.h"
#include "store/controllers.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "support/field_buttons_screens.h"
#include "support/store_sandbox.h"

namespace field_icons_test {

namespace {

using field_frame_test::FieldTest;
using field_frame_test::kLeaderRecord;
using field_frame_test::PlaceLeader;

// The fade control byte that the map-change request of a menu request sets.
constexpr uint32_t kFadeControl = 0x0200004A;

// Whether the menu icon and the navigation hint are up, in that order.
using Overlays = std::pair<bool, bool>;
const Overlays kOpen = {true, true};
const Overlays kShut = {false, false};

class FieldIconsTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        wram::kFieldMapNumber.Set(5);
        PlaceLeader(4, 4);
        InputDevicesGet()->Keyboard().State().Clear();
    }
    void TearDown() override {
        InputDevicesGet()->Keyboard().State().Clear();
        FieldTest::TearDown();
    }

    // One frame of the icons; answers which overlays are up after it.
    static Overlays Frame() {
        FldUpdateFieldIcons();
        return {IconUp(), HintUp()};
    }
    // Whether the menu icon and the navigation hint are up.
    static bool IconUp() { return UiFieldMenuIconHandle() != 0; }
    static bool HintUp() { return UiNaviHintGetState() != 0; }

    navscreens::Screens screens;
};

TEST_F(FieldIconsTest, IdleFramesOpenTheOverlaysAndTheFourthBusyFrameClosesThem) {
    EXPECT_EQ(Frame(), kOpen);
    EXPECT_EQ(FldIconHoldFrames, 3);
    EXPECT_EQ(Frame(), kOpen);

    EmuMapWrite8(kLeaderRecord + 2, 0x40);  // between tiles: x fraction
    EXPECT_EQ(Frame(), kOpen) << "held";
    EXPECT_EQ(Frame(), kOpen) << "held";
    EXPECT_EQ(Frame(), kOpen) << "held";
    EXPECT_EQ(FldIconHoldFrames, 0);
    UiFlags = 0x107;  // both blow-icon requests up, with bits that are not the icons'
    EXPECT_TRUE(IconUp()) << "held";
    EXPECT_EQ(Frame(), kShut);
    EXPECT_EQ(UiFlags, 0x104u) << "the close takes both blow-icon requests down";
    EXPECT_EQ(Frame(), kShut);  // and on every later busy frame

    // An idle frame in between starts the hold again.
    EmuMapWrite8(kLeaderRecord + 2, 0);
    Frame();
    EXPECT_EQ(FldIconHoldFrames, 3);
    EmuMapWrite8(kLeaderRecord + 6, 0x45);  // y pixel off the tile
    Frame();
    EXPECT_EQ(FldIconHoldFrames, 2) << "held";
}

TEST_F(FieldIconsTest, IdleFramesPutUpTheDashShoesAndClosingFramesTakeTheButtonsAway) {
    fieldbuttons::Buttons buttons;
    UiDashShoesSetAvailable(1);
    Frame();
    ASSERT_NE(buttons.Dash(), nullptr);
    EXPECT_TRUE(buttons.Dash()->ButtonShown());
    // The hint-only flag closes the dash shoes and keeps the party change.
    UiPartyChangeOpen();
    FldIconHoldFrames = 0;
    wram::kEventFlags448.Set(0x04);
    Frame();
    EXPECT_EQ(buttons.Dash(), nullptr);
    EXPECT_NE(buttons.Party(), nullptr);
    wram::kEventFlags448.Set(0);
    // A map without icons closes both.
    Frame();
    EXPECT_NE(buttons.Dash(), nullptr);
    wram::kFieldMapNumber.Set(222);
    FldIconHoldFrames = 0;
    Frame();
    EXPECT_EQ(buttons.Dash(), nullptr);
    EXPECT_EQ(buttons.Party(), nullptr);
}

TEST_F(FieldIconsTest, EveryBusyConditionKeepsTheOverlaysFromOpening) {
    struct Case {
        const char* what;
        uint32_t address;
        uint8_t value;
    } const cases[] = {
        {"main menu request", 0x02000059, 1}, {"battle request", 0x02000056, 1}, {"exit latch", 0x02000084, 1},
        {"fade", 0x0200004A, 0x90},           {"field busy", 0x0200055E, 1},     {"script low", 0x020000E5, 1},
        {"script high", 0x020000E6, 1},       {"script bank", 0x020000E7, 0xFB}, {"y fraction", kLeaderRecord + 5, 1},
        {"x pixel", kLeaderRecord + 3, 0x41},
    };
    for (const Case& c : cases) {
        const uint8_t saved = EmuMapRead8(c.address);
        EmuMapWrite8(c.address, c.value);
        EXPECT_EQ(Frame(), kShut) << c.what;
        EXPECT_EQ(wram::kMainMenuRequest.Get(), c.address == 0x02000059 ? 1 : 0) << c.what;
        EmuMapWrite8(c.address, saved);
    }
    FldMapJustLoaded = 1;
    EXPECT_EQ(Frame(), kShut);
    FldMapJustLoaded = 0;
    EXPECT_EQ(Frame(), kOpen);
}

TEST_F(FieldIconsTest, MapsWithoutIconsIgnoreTheMenuButton) {
    wram::kHeldButtons.Set(0x0040);
    for (uint16_t map : {222, 223, 431}) {
        wram::kFieldMapNumber.Set(map);
        EXPECT_EQ(Frame(), kShut) << map;
        EXPECT_EQ(wram::kMainMenuRequest.Get(), 0);
    }
    wram::kFieldMapNumber.Set(224);
    Frame();
    EXPECT_TRUE(HintUp()) << "a map with icons";
    EXPECT_EQ(wram::kMainMenuRequest.Get(), 1);
}

TEST_F(FieldIconsTest, TheMenuButtonAsksForTheMenuWithoutReopeningTheIcon) {
    MenuUseTouchUi = 1;
    wram::kHeldButtons.Set(0x0040);
    UiFlags = 0x107;
    Frame();
    EXPECT_FALSE(HintUp()) << "bit value 4 of the request word keeps the hint shut";
    EXPECT_FALSE(IconUp()) << "the menu button does not open the icon";
    EXPECT_EQ(UiFlags, 0x104u) << "the blow-icon requests taken down";
    EXPECT_EQ(EmuMapRead8(kFadeControl), 0x90) << "the menu request fades the field out";
    EXPECT_EQ(wram::kMainMenuRequest.Get(), 1);
    EXPECT_EQ(MenuUseTouchUi, 0);
    EXPECT_EQ(FldIconHoldFrames, 3);

    // The next frame sees the request: not idle, the hold runs down.
    EXPECT_EQ(Frame(), kShut);
    EXPECT_EQ(FldIconHoldFrames, 2);
}

TEST_F(FieldIconsTest, ATapOnTheIconAsksForTheMenu) {
    InputDevicesGet()->Keyboard().State().Set(3, true);  // the icon's button
    UiFlags = 0x03;
    FldUpdateFieldIcons();
    EXPECT_FALSE(IconUp()) << "pressed: not opened";
    EXPECT_EQ(UiFlags, 0u);
    EXPECT_EQ(wram::kMainMenuRequest.Get(), 1);
    EXPECT_EQ(EmuMapRead8(kFadeControl), 0x90) << "the menu request fades the field out";
    EXPECT_EQ(MenuUseTouchUi, 1);
}

TEST_F(FieldIconsTest, MovingLeaderKeepsTheOverlaysAsTheyAre) {
    EmuMapWrite8(kLeaderRecord + 23, 0x02);
    EmuMapWrite8(kLeaderRecord + 2, 0x80);  // between tiles too: byte +23 is tested first
    wram::kHeldButtons.Set(0x0040);
    EXPECT_EQ(Frame(), kShut) << "held as they were";
    EXPECT_EQ(FldIconHoldFrames, 3);
    EXPECT_EQ(wram::kMainMenuRequest.Get(), 0);
}

TEST_F(FieldIconsTest, HintOnlyFlagKeepsTheHintAndClosesTheRest) {
    wram::kEventFlags448.Set(0x04);
    UiFlags = 0x03;
    UiFieldMenuIconOpen();
    EXPECT_EQ(Frame(), (Overlays{false, true}));
    EXPECT_EQ(UiFlags, 0x03u) << "the hint-only close leaves the blow-icon requests";
    // While a window holds the overlays only the hint is kept open.
    UiFlags = 0x08;
    FldUpdateFieldIcons();
    EXPECT_TRUE(HintUp());
}

TEST_F(FieldIconsTest, HeldOverlaysOrADivertedBlowIconKeepTheirFlags) {
    Frame();
    wram::kBattleRequest.Set(1);
    FldIconHoldFrames = 0;
    UiFlags = 0x13;  // a window holds the overlays
    FldUpdateFieldIcons();
    EXPECT_TRUE(IconUp()) << "held";
    EXPECT_EQ(UiFlags, 0x13u);

    // Mask 0x18 clear, 0x20 set: the second blow-icon request stays.
    UiFlags = 0x23;
    FldUpdateFieldIcons();
    EXPECT_FALSE(IconUp());
    EXPECT_FALSE(HintUp());
    EXPECT_EQ(UiFlags, 0x22u);
}

// ---- the pending automatic save ---------------------------------------------------------

class FieldIconsSaveTest : public FieldIconsTest {
protected:
    void SetUp() override {
        FieldIconsTest::SetUp();
        sandbox_ = std::make_unique<StoreSandbox>("field_icons");
        ASSERT_TRUE(sandbox_->Ok());
        SaveDeviceKind = 1;
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer& c = SaveContainer::Instance();
        c.nextCopy = 0;
        c.Reset(false);
        AppResetSaveState();
        PendingReset();
    }
    void TearDown() override {
        SaveDeviceKind = 1;
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer::Instance().Reset(false);
        AppResetSaveState();
        sandbox_.reset();
        FieldIconsTest::TearDown();
    }

    bool Saved() const {
        std::error_code ignored;
        return std::filesystem::exists(AppLocalSavePath("data"), ignored);
    }
    void ForgetSave() const {
        std::error_code ignored;
        std::filesystem::remove(AppLocalSavePath("data"), ignored);
    }
    // Character 0's party byte differs from its stored copy in bits 3-4: a save first stores
    // the party bytes, which puts the object's bits beside the stored bits 3-4.
    static constexpr uint32_t kPartyByte0 = 0x02000867;
    static constexpr uint32_t kStoredPartyByte0 = 0x02001850;
    static void MarkPartyBytes() {
        EmuMapWrite8(kPartyByte0, 0x41);
        EmuMapWrite8(kStoredPartyByte0, 0x18);
    }
    static bool PartyBytesStored() { return EmuMapRead8(kStoredPartyByte0) == 0x59; }
    static void Arm(uint8_t request, uint8_t cause) {
        FldAutoSaveArmed = 1;
        FldAutoSaveRequest = request;
        FldAutoSaveCause = cause;
    }

    std::unique_ptr<StoreSandbox> sandbox_;
};

TEST_F(FieldIconsSaveTest, APendingSaveIsWrittenOnceOnAnIdleFrame) {
    wram::kPlayTimeClockHours.Set(12);
    Arm(1, 2);
    MarkPartyBytes();
    Frame();
    EXPECT_TRUE(Saved());
    EXPECT_TRUE(PartyBytesStored());
    EXPECT_EQ(FldAutoSaveArmed, 0);
    EXPECT_EQ(FldAutoSaveRequest, 0);
    EXPECT_EQ(FldAutoSaveCause, 0);
    EXPECT_EQ(AppCheckGlobalSave(), 1);

    ForgetSave();
    Frame();
    Frame();
    EXPECT_FALSE(Saved());
}

// The leader's character leads party 1 alone, shown and in use (0xC1 in its stored party
// byte and in its record). Each automatic save leaves it so: the party list built after
// the save still starts with the leader, whose record keeps its shown and in-use bits.
TEST_F(FieldIconsSaveTest, TheLeaderStaysInThePartyListAfterEachSave) {
    constexpr uint32_t kLeaderCharacter = field_frame_test::kLeaderOffset / 41;
    constexpr uint8_t kLeadsParty1 = 0xC1;
    wram::kCurrentParty.Set(1);
    EmuMapWrite8(wram::kCharacterStatusCopy + kLeaderCharacter, kLeadsParty1);
    EmuMapWrite8(kLeaderRecord, kLeadsParty1);
    wram::kPartyObjectSlot0.Set(field_frame_test::kLeaderOffset);
    for (const EmuWord& slot : {wram::kPartyObjectSlot1, wram::kPartyObjectSlot2, wram::kPartyObjectSlot3})
        slot.Set(0x07D9);  // empty
    FldBuildObjectOffsetTable();
    ObjRebuildPartyObjectList();
    ASSERT_EQ(wram::kActiveLeader.Get(), field_frame_test::kLeaderOffset);

    for (int save = 1; save <= 2; ++save) {
        Arm(1, 0);
        Frame();
        ASSERT_TRUE(Saved()) << "save " << save;
        EXPECT_EQ(EmuMapRead8(kLeaderRecord), kLeadsParty1) << "save " << save;
        ObjRebuildPartyObjectList();
        EXPECT_EQ(wram::kActiveLeader.Get(), field_frame_test::kLeaderOffset) << "save " << save;
        ForgetSave();
    }
}

TEST_F(FieldIconsSaveTest, OtherCausesDropTheRequestWithoutSaving) {
    for (uint8_t cause : {1, 3, 4, 5}) {
        Arm(1, cause);
        MarkPartyBytes();
        Frame();
        EXPECT_FALSE(Saved()) << int(cause);
        EXPECT_FALSE(PartyBytesStored()) << int(cause);
        EXPECT_EQ(FldAutoSaveArmed, 0);
        EXPECT_EQ(FldAutoSaveRequest, 0);
        EXPECT_EQ(FldAutoSaveCause, 0);
    }
}

TEST_F(FieldIconsSaveTest, NothingIsSavedUnlessEverythingAsks) {
    struct Case {
        const char* what;
        uint8_t armed, request, flags448;
        bool busy;
    } const cases[] = {
        {"not armed", 0, 1, 0, false},
        {"no request", 1, 0, 0, false},
        {"hint-only flag", 1, 1, 0x04, false},
        {"event running", 1, 1, 0, true},
    };
    for (const Case& c : cases) {
        FldAutoSaveArmed = c.armed;
        FldAutoSaveRequest = c.request;
        FldAutoSaveCause = 0;
        wram::kEventFlags448.Set(c.flags448);
        wram::kEventAddressLow.Set(c.busy ? 1 : 0);
        Frame();
        EXPECT_FALSE(Saved()) << c.what;
        EXPECT_EQ(FldAutoSaveArmed, c.armed) << c.what;
        EXPECT_EQ(FldAutoSaveRequest, c.request) << c.what;
    }
}

TEST_F(FieldIconsSaveTest, AFailedWriteKeepsTheRequestForTheNextIdleFrame) {
    Arm(1, 0);
    SaveDeviceKind = 5;  // no device: the write fails
    MarkPartyBytes();
    Frame();
    EXPECT_FALSE(Saved());
    EXPECT_EQ(FldAutoSaveArmed, 1);
    EXPECT_EQ(FldAutoSaveRequest, 1);
    EXPECT_EQ(FldAutoSaveCause, 0);
    EXPECT_TRUE(PartyBytesStored()) << "stored before the write was tried";
    MarkPartyBytes();
    Frame();
    EXPECT_TRUE(PartyBytesStored()) << "stored again for the retry";

    SaveDeviceKind = 1;
    Frame();
    EXPECT_TRUE(Saved());
    EXPECT_EQ(FldAutoSaveRequest, 0);
}

}  // namespace

}  // namespace field_icons_test
