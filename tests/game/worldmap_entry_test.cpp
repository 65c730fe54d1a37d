// World map entry: the common set-up, the first choice and the re-choice of view, the
// openings and the ways out (to a field map, after a battle, the restart).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_entry.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "render/world_scene.h"

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

constexpr uint32_t kDestination = 0x02001F64, kWorldPosition = 0x02001F60, kFieldEntry = 0x02001F66;
constexpr uint32_t kFacing = 0x02001F68, kPresetHeading = 0x020011F2, kState = 0x020011F6;
constexpr uint32_t kVehicle = 0x020011FA, kPendingScript = 0x020011FD;
constexpr uint32_t kStatus = 0x02001DD1, kStatus2 = 0x02001DD2;

class WorldMapEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        savedTables_ = EmuLineTables;
        savedMode_ = EmuScreenMode;
        PendingReset();
        // The views are real now: a view that no request ends must not hold the binary.
        EmuEndFrameHook = [] {
            static int frames = 0;
            if (++frames % 5000 == 0) throw std::runtime_error("a view ran 5000 frames");
            return 1;
        };
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        GfxLeaveWorld3d();  // the openings select world-map screen modes, which load the 3-D scene
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        EmuLineTables = savedTables_;
        EmuScreenMode = savedMode_;
        PendingReset();
    }
    // The views opened, in order.
    static std::vector<std::string> Views() {
        std::vector<std::string> views;
        for (const auto& call : PendingCallLog()) {
            if (call.name.rfind("WmRun", 0) == 0) views.push_back(call.name);
        }
        return views;
    }
    static int IndexOf(const std::string& name, int from = 0) {
        const auto& log = PendingCallLog();
        for (size_t i = from; i < log.size(); ++i) {
            if (log[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }
    std::vector<uint8_t> savedWram_, savedIram_;
    decltype(EmuLineTables) savedTables_{};
    uint8_t savedMode_ = 0;
};

TEST_F(WorldMapEntryTest, TheFirstChoiceFollowsMapFacingPresetAndVehicle) {
    struct Case {
        uint16_t destination;
        uint8_t facing;
        uint16_t preset;
        uint8_t vehicle;
        const char* view;
        uint8_t facingAfter;
    };
    const Case cases[] = {
        {0x0202, 0x05, 0x8000, 0x81, "WmRunSmallMapView", 0x05},  // the small map wins, facing kept
        {0x0000, 0x83, 0x0000, 0x00, "WmRunGroundView", 0x03},    // kept facing loses bit 7
        {0x3001, 0x02, 0x0000, 0x00, "WmRunGroundView", 0x03},    // facing from bits 12-13
        {0x0000, 0x00, 0x8000, 0x00, "WmRunFlightView", 0x00},    // a preset heading flies
        {0x0000, 0x00, 0x7FFF, 0x80, "WmRunGroundView", 0x00},
        {0x0001, 0x00, 0x0000, 0x81, "WmRunFlightView", 0x00},
        {0x0001, 0x00, 0x0000, 0x82, "WmRunRidingView", 0x00},
        {0x0001, 0x00, 0x0000, 0x83, "WmRunFlightView", 0x00},
    };
    for (const Case& c : cases) {
        PendingReset();
        SetW(kDestination, c.destination);
        SetB(kFacing, c.facing);
        SetW(kPresetHeading, c.preset);
        SetB(kVehicle, c.vehicle);
        EXPECT_EQ(WmRunWorldMap(0), 0) << std::hex << c.destination;
        EXPECT_EQ(Views(), std::vector<std::string>{c.view}) << std::hex << c.destination << " " << +c.vehicle;
        EXPECT_EQ(B(kFacing), c.facingAfter) << std::hex << c.destination;
    }
}

TEST_F(WorldMapEntryTest, ArgumentsOneAndTwoRideTheRailOthersEnterNormally) {
    for (int argument : {1, 2}) {
        PendingReset();
        PendingSetAnswer("WmRunRailRide", -1);
        EXPECT_EQ(WmRunWorldMap(argument), -1);
        EXPECT_EQ(Views(), std::vector<std::string>{"WmRunRailRide"});
        EXPECT_EQ(PendingCallCount("UiNaviMapClose"), 0);
    }
    PendingReset();
    EXPECT_EQ(WmEnterRailRide(), 0);
    EXPECT_EQ(Views(), std::vector<std::string>{"WmRunRailRide"});

    PendingReset();
    SetB(kState, 0x02);  // a battle left over from an earlier visit
    for (uint32_t a = 0x02000004; a < 0x02000010; ++a) SetB(a, 0xFF);
    EXPECT_EQ(WmRunWorldMap(3), 0);
    EXPECT_EQ(Views(), std::vector<std::string>{"WmRunGroundView"});
    EXPECT_LT(IndexOf("GfxRestoreAllSheetPalettes"), IndexOf("UiNaviMapClose"));
    EXPECT_EQ(B(kState), 0);
    for (uint32_t a = 0x02000004; a < 0x02000010; ++a) EXPECT_EQ(B(a), 0) << std::hex << a;
}

TEST_F(WorldMapEntryTest, ALandingRestoresTheBlockAndChoosesAgainWithoutThePreset) {
    SetW(kPresetHeading, 0x8000);
    SetB(kVehicle, 0x01);
    for (int i = 0; i < 3; ++i) SetB(kPendingScript + i, 0x11);
    PendingSetAnswerFor("WmRunFlightView", kWmViewLanded, 1);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(Views(), (std::vector<std::string>{"WmRunFlightView", "WmRunGroundView"}));
    EXPECT_EQ(B(kVehicle), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(B(kPendingScript + i), 0);
    const int flight = IndexOf("WmRunFlightView");
    const int restore = IndexOf("WmRestoreWorkBlock", flight);
    ASSERT_GT(restore, flight);
    EXPECT_LT(restore, IndexOf("WmRunGroundView"));
}

TEST_F(WorldMapEntryTest, LeavingHandsTheExitToTheField) {
    struct Case {
        uint16_t exitMap;
        uint8_t scriptFlags;
        uint32_t position;  // where the exit position lands
        uint8_t script[3];
    };
    const Case cases[] = {
        {0x0001, 0x00, kWorldPosition, {0x34, 0x12, 0x85}},
        {0x0001, 0x40, kWorldPosition, {0x34, 0x12, 0x05}},  // the running script, bank bit 7 cleared
        {0x0002, 0x00, kFieldEntry, {0x34, 0x12, 0x85}},
        {0x0105, 0x40, kFieldEntry, {0x00, 0x00, 0xFA}},     // a field map: no script
        {0x0105, 0x00, kFieldEntry, {0x34, 0x12, 0x85}},
    };
    for (const Case& c : cases) {
        PendingReset();
        SetW(kWorldPosition, 0x1111);
        SetW(kFieldEntry, 0x2222);
        SetW(kDestination, 0x0001);
        SetB(kVehicle, 0x01);
        SetW(0x020000F4, c.exitMap);
        SetW(0x0200001C, 0x0A0B);
        SetB(0x020000F1, 0x82);
        SetB(0x020000E7, c.scriptFlags);
        SetB(0x020000EA, 0x34);
        SetB(0x020000EB, 0x12);
        SetB(0x020000EC, 0x85);
        PendingSetAnswer("WmRunFlightView", kWmViewLeaveForField);
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(PendingCallCount("WmRestoreWorkBlock"), 1);
        EXPECT_EQ(W(kDestination), c.exitMap);
        EXPECT_EQ(W(c.position), 0x0A0B) << std::hex << c.exitMap;
        EXPECT_EQ(W(c.position == kWorldPosition ? kFieldEntry : kWorldPosition),
                  c.position == kWorldPosition ? 0x2222 : 0x1111);
        EXPECT_EQ(B(kVehicle), 0x82);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(B(kPendingScript + i), c.script[i]) << std::hex << c.exitMap << " " << i;
    }
}

TEST_F(WorldMapEntryTest, AfterABattleTheVisitEndsOrTheViewOpensAgain) {
    // Bit 0 of the status flags: forced exit to the field, whatever the view.
    for (const char* view : {"WmRunFlightView", "WmRunRidingView", "WmRunSmallMapView"}) {
        PendingReset();
        SetW(kDestination, std::string(view) == "WmRunSmallMapView" ? 2 : 1);
        SetB(kVehicle, std::string(view) == "WmRunRidingView" ? 2 : 1);
        SetB(kStatus, 0x01);
        PendingSetAnswer(view, kWmViewBattle);
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(Views(), std::vector<std::string>{view});
        EXPECT_EQ(PendingCallCount("WmExitToFieldMap"), 1);
    }

    // Won, with a follow-up script from the ROM: bank counted from 0xFA, bit 6 set.
    PendingReset();
    SetB(kStatus, 0);
    SetB(kStatus2, 0x01);
    SetB(kDestination, 1);
    SetB(kVehicle, 1);
    uint8_t* const rom = EmuMemory::Rom() + (0x0875BDF8 - 0x08000000);
    const std::vector<uint8_t> savedRom(rom, rom + 3);
    rom[0] = 0x56, rom[1] = 0x34, rom[2] = 0x90;
    SetB(kState, 0x20);
    PendingSetAnswerFor("WmRunFlightView", kWmViewBattle, 1);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    std::copy(savedRom.begin(), savedRom.end(), rom);
    EXPECT_EQ(Views(), (std::vector<std::string>{"WmRunFlightView", "WmRunFlightView"}));
    EXPECT_EQ(B(kState), 0x40);
    EXPECT_EQ(B(kPendingScript), 0x56);
    EXPECT_EQ(B(kPendingScript + 1), 0x34);
    EXPECT_EQ(B(kPendingScript + 2), (0x90 + 0xFA) & 0x7F);
}

TEST_F(WorldMapEntryTest, AMenuRestartReturnsMinusOneOtherwiseTheViewIsChosenAgain) {
    PendingSetAnswer("WmRunGroundView", kWmViewRestart);
    EXPECT_EQ(WmRunWorldMap(0), -1);
    EXPECT_EQ(Views(), std::vector<std::string>{"WmRunGroundView"});

    PendingReset();
    PendingSetAnswerFor("WmRunGroundView", kWmViewChooseAgain, 1);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(Views(), (std::vector<std::string>{"WmRunGroundView", "WmRunGroundView"}));

    // A take-off opens the flight view whatever the vehicle state says.
    PendingReset();
    PendingSetAnswerFor("WmRunGroundView", kWmViewTakeOff, 1);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(Views(), (std::vector<std::string>{"WmRunGroundView", "WmRunFlightView"}));
}

TEST_F(WorldMapEntryTest, OpeningsSaveTheBlockAndStartTheCamera) {
    SetW(kDestination, 2);
    SetW(kWorldPosition, 0x3412);  // x 0x12, y 0x34 tiles
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(W(0x02000034), 0x0120);
    EXPECT_EQ(W(0x02000038), 0x0340);
    EXPECT_EQ(W(0x0200007B), 0x80);
    EXPECT_EQ(W(0x0200007D), 0xD0);
    EXPECT_EQ(B(0x03007100), 0x80);
    EXPECT_EQ(PendingCallCount("WmSaveWorkBlock"), 1);
    EXPECT_EQ(PendingCallCount("WmRestoreZeroPage"), 0);
    EXPECT_EQ(EmuScreenMode, 5);

    // The flight view's opening clears flag 443 and the riding view's selects mode 3.
    PendingReset();
    SetW(kDestination, 1);
    SetB(kVehicle, 1);
    SetB(0x02001EB7, 0xFF);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(B(0x02001EB7), 0xF7);
    EXPECT_EQ(EmuScreenMode, 4);
    PendingReset();
    SetB(kVehicle, 2);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(EmuScreenMode, 3);
    EXPECT_EQ(PendingCallCount("WmSaveWorkBlock"), 1);
}

}  // namespace
