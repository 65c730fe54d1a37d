// World map entry: the common set-up, the first choice and the re-choice of view, the
// openings and the ways out (to a field map, after a battle, the restart). All views run
// for real: the ground views are counted and steered from the frame hook (g_ground), the
// rail ride shows by its screen mode.
#include <algorithm>
#include <string>
#include <vector>

#include "game/save/save_packing.h"
#include "worldmap_view_test_support.h"
#include "support/battle_set_ups.h"
#include "store/menu_game_data.h"
#include "support/main_menu_answer.h"

namespace worldmap_entry_test {

namespace {

using namespace wmtest;

class WorldMapEntryTest : public WorldMapViewTest {
protected:
    // The rail ride ends when its exit is asked and the screen has faded out.
    static void EndTheRide() {
        g_onFrame = [] {
            W8(kExitRequest, 1);
            W8(kTarget, 0);
        };
    }
};

constexpr uint32_t kGroundRequests = 0x020000E8, kMenuExitCode = 0x02000205;

// The main menu the ground view hands off to, answering a restart after a quick save.
void MenuAskingForARestart() {
    MenuGameData::Get()->SetResultWord(0, 0xFF);  // handed back in kMenuExitCode
    SaveQuickSaved = 1;
}

TEST_F(WorldMapEntryTest, TheFirstChoiceFollowsMapFacingPresetAndVehicle) {
    struct Case {
        uint16_t destination;
        uint8_t facing;
        uint16_t preset;
        uint8_t vehicle;
        uint8_t screenMode;  // 2 ground, 3 riding, 4 flight, 5 small map
        uint8_t facingAfter;
    };
    const Case cases[] = {
        {0x0202, 0x05, 0x8000, 0x81, 5, 0x05},  // the small map wins, facing kept
        {0x0000, 0x83, 0x0000, 0x00, 2, 0x03},  // kept facing loses bit 7
        {0x3001, 0x02, 0x0000, 0x00, 2, 0x03},  // facing from bits 12-13
        {0x0000, 0x00, 0x8000, 0x00, 4, 0x00},  // a preset heading flies
        {0x0000, 0x00, 0x7FFF, 0x80, 2, 0x00},
        {0x0001, 0x00, 0x0000, 0x81, 4, 0x00},
        {0x0001, 0x00, 0x0000, 0x82, 3, 0x00},
        {0x0001, 0x00, 0x0000, 0x83, 4, 0x00},
    };
    g_travel = LeaveAtOnce;
    for (const Case& c : cases) {
        Reset();
        W16(kDestination, c.destination);
        W8(kFacing, c.facing);
        W16(kPresetHeading, c.preset);
        W8(kVehicle, c.vehicle);
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(EmuScreenMode, c.screenMode) << std::hex << c.destination << " " << +c.vehicle;
        EXPECT_EQ(g_groundViews, c.screenMode == 2 ? 1 : 0);
        EXPECT_EQ(g_travelCalls, 1) << "one frame of the loop, then the way out";
        EXPECT_EQ(R8(kFacing), c.facingAfter) << std::hex << c.destination;
    }
}

TEST_F(WorldMapEntryTest, ArgumentsOneAndTwoRideTheRailOthersEnterNormally) {
    for (int argument : {1, 2}) {
        Reset();
        EmuScreenMode = 0;
        EndTheRide();
        EXPECT_EQ(WmRunWorldMap(argument), 0);
        EXPECT_EQ(EmuScreenMode, 8) << "the rail ride ran";
        EXPECT_EQ(g_groundViews, 0);
    }
    Reset();
    EmuScreenMode = 0;
    EndTheRide();
    EXPECT_EQ(WmEnterRailRide(), 0);
    EXPECT_EQ(EmuScreenMode, 8);
    EXPECT_EQ(g_groundViews, 0);

    Reset();
    g_onFrame = nullptr;
    W8(kState, 0x02);  // a battle left over from an earlier visit
    for (uint32_t a = 0x02000004; a < 0x02000010; ++a) W8(a, 0xFF);
    EXPECT_EQ(WmRunWorldMap(3), 0);
    EXPECT_EQ(g_groundViews, 1);
    EXPECT_EQ(EmuScreenMode, 2);
    EXPECT_EQ(R8(kState), 0);
    for (uint32_t a = 0x02000004; a < 0x02000010; ++a) EXPECT_EQ(R8(a), 0) << std::hex << a;
}

TEST_F(WorldMapEntryTest, ALandingRestoresTheBlockAndChoosesAgainWithoutThePreset) {
    W16(kPresetHeading, 0x80B4);
    W16(kPresetAltitude, 0x1234);
    W8(kVehicle, 0x01);
    W8(kDestination, 0x01);
    W8(kBlockByte, 0x55);
    for (int i = 0; i < 3; ++i) W8(kPendingScript + i, 0x11);
    // The flight starts the pending script; stopped at the first frame, the steering runs.
    g_onFrame = [] {
        if (g_frames == 1) W8(kScriptFlags, R8(kScriptFlags) & ~0x01);
    };
    std::vector<uint8_t> blockSeen;
    uint8_t stateAtGround = 0;
    g_ground = [&](int) {
        stateAtGround = StateHandedToGround();
        blockSeen.push_back(R8(kSavedBlockByte));
        W8(kExitRequest, 0xFF);
    };
    PlantMapAndTileBlocks();
    uint16_t heading = 0, altitude = 0;
    g_travel = [&](int call) {
        if (call != 1) return;  // the flight's; the ground view's travel calls it too
        MarkMapAndTiles();
        heading = R16(kHeading);
        altitude = R16(kAltitude);
        W8(kBlockByte, 0x77);       // the view works over the field's block
        W8(kExitRequest, 0x04);     // landed
    };
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(heading, 0x00B4) << "the preset heading was taken";
    EXPECT_EQ(altitude, 0x1234);
    EXPECT_EQ(R16(kPresetHeading), 0);
    EXPECT_EQ(g_groundViews, 1);
    EXPECT_EQ(R8(kVehicle), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(R8(kPendingScript + i), 0);
    // The ground view finds the field's block back and keeps it again.
    EXPECT_EQ(blockSeen, std::vector<uint8_t>{0x55});
    EXPECT_EQ(R8(kSavedBlockByte), 0x55);
    EXPECT_EQ(stateAtGround & 0x1C, 0x1C) << "the ground view is told of the landing";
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
        Reset();
        W16(kWorldPosition, 0x1111);
        W16(kFieldEntry, 0x2222);
        W16(kDestination, 0x0001);
        W8(kVehicle, 0x01);
        W8(kBlockByte, 0x55);
        g_travel = [&c](int) {
            W16(kExitMap, c.exitMap);
            W16(kExitPosition, 0x0A0B);
            W8(kExitVehicle, 0x82);
            W8(kScriptFlags, c.scriptFlags);
            W8(kScriptPointer, 0x34);
            W8(kScriptPointer + 1, 0x12);
            W8(kScriptPointer + 2, 0x85);
            W8(kBlockByte, 0x77);
            W8(kExitRequest, 0xFF);
        };
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(R8(kBlockByte), 0x55) << "the field's work block is back";
        EXPECT_EQ(R16(kDestination), c.exitMap);
        EXPECT_EQ(R16(c.position), 0x0A0B) << std::hex << c.exitMap;
        EXPECT_EQ(R16(c.position == kWorldPosition ? kFieldEntry : kWorldPosition),
                  c.position == kWorldPosition ? 0x2222 : 0x1111);
        EXPECT_EQ(R8(kVehicle), 0x82);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(R8(kPendingScript + i), c.script[i]) << std::hex << c.exitMap << " " << i;
        EXPECT_EQ(R8(kInidisp), 0x80) << "the screen is left blank";
    }
}

TEST_F(WorldMapEntryTest, AfterABattleTheVisitEndsOrTheViewOpensAgain) {
    // A lost battle (bit 0 of the status flags): forced exit to the field, whatever the view.
    struct View {
        uint16_t destination;
        uint8_t vehicle;
    };
    for (const View& v : {View{1, 1}, View{1, 2}, View{2, 1}}) {
        Reset();
        battletrace::AtNextBattleStart() = battletrace::LoseAtTheDisplayStart;
        W16(kDestination, v.destination);
        W8(kVehicle, v.vehicle);
        W8(kBlockByte, 0x55);
        g_travel = [](int) {
            W8(kBlockByte, 0x77);
            W8(kState, R8(kState) | 0x02);
        };
        EXPECT_EQ(WmRunWorldMap(0), 0);
        EXPECT_EQ(battletrace::BattleSetUps(), 1);
        EXPECT_EQ(R8(kStatus) & 0x01, 0x01) << "the battle wrote its loss back";
        EXPECT_EQ(g_travelCalls, 1);
        // The forced way out: map 3 with the script at 0xFA:002E, the field's block back.
        EXPECT_EQ(R16(kDestination), 3);
        EXPECT_EQ(R8(kPendingScript), 0x2E);
        EXPECT_EQ(R8(kPendingScript + 1), 0x00);
        EXPECT_EQ(R8(kPendingScript + 2), 0xFA);
        EXPECT_EQ(R8(kBlockByte), 0x55);
    }

    // Won, with a follow-up script from the ROM: bank counted from 0xFA, bit 6 set; the
    // view opens again and starts it.
    Reset();
    W8(kStatus, 0);
    W8(kStatus2, 0x01);
    W8(kDestination, 1);
    W8(kVehicle, 1);
    RomImageSandbox::Plant(0x0875BDF8, "563490");
    W8(kState, 0x20);
    uint8_t scriptFlags = 0;
    // Seen at the reopened view's first frame, then held (bit 0) so that the steering runs;
    // the script stays marked as the field's (bit 6) for the way out.
    g_onFrame = [&] {
        if (battletrace::BattleSetUps() != 1 || scriptFlags != 0) return;
        scriptFlags = R8(kScriptFlags);
        W8(kScriptFlags, scriptFlags & ~0x01);
    };
    g_travel = [&](int call) {
        if (call == 1) {
            W8(kState, R8(kState) | 0x02);
        } else {
            W8(kExitRequest, 0xFF);
        }
    };
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(g_travelCalls, 2);
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(R8(kState) & 0x62, 0x00) << "the script was started, the battle done";
    EXPECT_EQ(scriptFlags & 0x41, 0x41) << "a script of bank 0x0A runs through bank 0x8A";
    // Left for map 0 with that script running: it is handed back with its own bank.
    EXPECT_EQ(R8(kPendingScript), 0x56);
    EXPECT_EQ(R8(kPendingScript + 1), 0x34);
    EXPECT_EQ(R8(kPendingScript + 2), (0x90 + 0xFA) & 0x7F);
}

TEST_F(WorldMapEntryTest, AMenuRestartReturnsMinusOneOtherwiseTheViewIsChosenAgain) {
    // The ground view's menu hand-off; a restart after a quick save ends the visit.
    mainmenuanswer::MainMenuAnswer mainMenu(&MenuAskingForARestart);
    g_ground = [](int) { W8(kGroundRequests, 0x01); };
    EXPECT_EQ(WmRunWorldMap(0), -1);
    EXPECT_EQ(g_groundViews, 1);
    EXPECT_EQ(mainMenu.Openings(), 1);

    // Any other menu ending chooses the view again.
    mainMenu.SetAnswer(nullptr);
    Reset();
    g_ground = [](int view) {
        if (view == 1) {
            W8(kGroundRequests, 0x01);
        } else {
            W8(kExitRequest, 0xFF);
        }
    };
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(g_groundViews, 2);

    // A take-off opens the flight view whatever the vehicle state says.
    Reset();
    g_travel = [](int call) {
        if (call == 2) W8(kExitRequest, 0xFF);  // the first is the ground view's own pass
    };
    g_ground = [](int) { W8(kGroundRequests, 0x40); };
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(g_groundViews, 1);
    EXPECT_EQ(EmuScreenMode, 4);
    EXPECT_EQ(g_travelCalls, 2);
}

TEST_F(WorldMapEntryTest, OpeningsSaveTheBlockAndStartTheCamera) {
    g_travel = LeaveAtOnce;
    W16(kDestination, 2);
    W16(kWorldPosition, 0x3412);  // x 0x12, y 0x34 tiles
    W8(kBlockByte, 0x55);
    W8(0x02000A50, 0x99);  // a zero-page copy from an earlier battle: not put back
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(R16(kPositionX), 0x0120);
    EXPECT_EQ(R16(kPositionY), 0x0340);
    EXPECT_EQ(R16(0x0200007B), 0x80);
    EXPECT_EQ(R16(0x0200007D), 0xD0);
    EXPECT_EQ(R8(kSavedBlockByte), 0x55);
    EXPECT_EQ(R8(0x02000050), 0);
    EXPECT_EQ(EmuScreenMode, 5);

    // The flight view's opening clears flag 443 and the riding view's selects mode 3.
    Reset();
    W16(kDestination, 1);
    W8(kVehicle, 1);
    W8(kFlags440, 0xFF);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(R8(kFlags440), 0xF7);
    EXPECT_EQ(EmuScreenMode, 4);
    Reset();
    W8(kVehicle, 2);
    W8(kBlockByte, 0x66);
    EXPECT_EQ(WmRunWorldMap(0), 0);
    EXPECT_EQ(EmuScreenMode, 3);
    EXPECT_EQ(R8(kSavedBlockByte), 0x66);
}

}  // namespace

}  // namespace worldmap_entry_test
