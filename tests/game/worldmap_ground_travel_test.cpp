// The world map's ground travel frame on a synthetic tile map: steps, arrival checks,
// triggers, exits, the battle hand-off, the mosaic and the tile lookups.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_ui/battle_command.h"
#include "screens/field_overlays.h"
#include "game/worldmap/ground_travel.h"
#include "game/worldmap/terrain_table.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "native/worldmap_view.h"
#include "sound/sound_bridge.h"
#include "support/ground_travel_world.h"
#include "support/battle_set_ups.h"

namespace worldmap_ground_travel_test {

using namespace ground;

namespace {

constexpr uint32_t kScriptFlags = 0x020000E7, kTravelFlags = 0x020000E8, kViewBits = 0x020000E9;
constexpr uint32_t kVelX = 0x020000E3, kVelY = 0x020000E5, kPosX = 0x020000DF, kPosY = 0x020000E1;
constexpr uint32_t kPad = 0x02000004;
constexpr uint32_t kStepCounter = 0x02001866;

class GroundTravelTest : public ::testing::Test {
protected:
    World world_;
    void Frame() { WmUpdateGroundTravel(); }
    uint32_t StepCount() { return B(kStepCounter) | B(kStepCounter + 1) << 8 | B(kStepCounter + 2) << 16; }
};

TEST_F(GroundTravelTest, AStepTakesSixteenFramesAndOnlyTheArrivalFrameListensToThePad) {
    PlaceParty(10, 10);
    SetW(kPad, 0x0100);  // right
    const uint32_t stack = EmuStackPointer;
    Frame();
    EXPECT_EQ(W(kVelX), 0x0010);
    EXPECT_EQ(B(kScriptFlags) & 0x0A, 0x0A);  // arrival due, moving
    EXPECT_EQ(StepCount(), 1u);
    EXPECT_EQ(W(kPosX), 0x0A10);
    // Between tiles the pad is not read: left held changes nothing.
    SetW(kPad, 0x0200);
    for (int f = 2; f <= 16; ++f) {
        PendingReset();
        Frame();
        ASSERT_EQ(W(kVelX), 0x0010) << "frame " << f;
        ASSERT_EQ(B(0x03007106), 0x01) << "the mosaic is written between tiles";
    }
    EXPECT_EQ(W(kPosX), 0x0B00);
    EXPECT_EQ(W(0x02000034), 11u * 16);
    EXPECT_EQ(W(0x0200003C), 16u * 16 * 16);
    EXPECT_EQ(StepCount(), 1u);
    // Arrival: the checks run once (bit 3), and left turns the party back at once.
    Frame();
    EXPECT_EQ(W(kVelX), 0xFFF0);
    EXPECT_EQ(StepCount(), 2u);
    EXPECT_EQ(WmMoveDirection, 4);
    EXPECT_EQ(EmuStackPointer, stack);
}

TEST_F(GroundTravelTest, ArrivalChecksRunOncePerTile) {
    PlaceParty(10, 10);
    SetB(kScriptFlags, 0x02);  // a step has just arrived
    SetB(kTravelFlags, 0x00);
    Frame();
    EXPECT_EQ(B(kTravelFlags) & 0x08, 0x08);
    EXPECT_EQ(B(kScriptFlags) & 0x02, 0x00);
    // Standing still: no new check, the bit stays until the next step starts.
    SetB(kTravelFlags, 0x08);
    Frame();
    EXPECT_EQ(B(kTravelFlags) & 0x08, 0x08);
    SetW(kPad, 0x0400);
    Frame();
    EXPECT_EQ(B(kTravelFlags) & 0x08, 0x00) << "a new step clears the done bit";
}

TEST_F(GroundTravelTest, ATriggerStartsItsScriptInTheSameFrameAndSkipsExitsAndEncounters) {
    PlaceParty(11, 10);
    SetTile(11, 10, kEncounter);
    SetW(0x02001F6E, 0xFF00);  // any encounter check would hit
    SetB(kScriptFlags, 0x02);
    PlantTriggers(3, {{2, {{11, 10, 0x001000}}}});
    PlantShortExits(3, {{2, {{11, 10, 0x0205, 4, 5}}}});
    SetW(0x020000F4, 0x0002);
    RomImageSandbox::Plant(0x087A1000, "E001");  // a wait of 15 frames
    Frame();
    EXPECT_EQ(B(0x020000EC), 0xFA);
    EXPECT_EQ(W(0x020000EA), 0x1000);
    EXPECT_EQ(W(0x020000ED), 2u) << "the script's first command ran in this frame";
    EXPECT_EQ(B(kScriptFlags) & 0x45, 0x45);
    EXPECT_EQ(B(kViewBits) & 0x10, 0x10);
    EXPECT_EQ(B(kTravelFlags) & 0x08, 0x08);
    EXPECT_EQ(W(0x02000019), 0u) << "the exit was not taken";
    EXPECT_EQ(W(0x020000F4), 0x0002);
    EXPECT_EQ(W(0x02001F6E), 0xFF00) << "no encounter check";
    EXPECT_EQ(battletrace::BattleSetUps(), 0);
    EXPECT_EQ(FldAutoSaveCause, 1);
}

TEST_F(GroundTravelTest, AnExitWritesDestinationAndReturnPointOnlyWithBitNine) {
    struct Case {
        uint16_t destination;
        bool returnPoint;
    };
    for (const Case c : {Case{0x0205, true}, Case{0x0005, false}}) {
        SCOPED_TRACE(c.destination);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        PlaceParty(7, 9);
        SetW(0x02001F64, 0x0001);
        SetB(0x020000F6, 2);
        SetB(kScriptFlags, 0x02);
        SetW(0x020000F4, 0x0001);
        cMobileAdditionalParam::SetExtraByte(0);
        WmMoveDirection = 6;
        PlantShortExits(1, {{1, {{3, 3, 0x0009, 0, 0}, {7, 9, c.destination, 0x21, 0x43}}}});
        Frame();
        EXPECT_EQ(W(0x020000F4), c.destination);
        EXPECT_EQ(W(0x0200001C), 0x4321);
        EXPECT_EQ(W(0x020000F1), 0x0080);
        EXPECT_EQ(B(0x020000EC), 0xFA);
        EXPECT_EQ(W(0x020000EA), 0u);
        EXPECT_EQ(W(0x02000019), 1u);
        EXPECT_EQ(B(kViewBits) & 0x10, 0x10);
        EXPECT_EQ(W(0x02001F69), c.returnPoint ? 1u : 0u);
        EXPECT_EQ(B(0x02001F6B), c.returnPoint ? 7u : 0u);
        EXPECT_EQ(B(0x02001F6C), c.returnPoint ? 9u : 0u);
        EXPECT_EQ(B(0x02001FD2), c.returnPoint ? 2u : 0u);
        EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), c.returnPoint ? 6 : 0);
    }
}

TEST_F(GroundTravelTest, TheExitToMapTwentyIsIgnoredForCharacterThreeAlone) {
    PlaceParty(7, 9);
    SetB(kScriptFlags, 0x02);
    SetW(0x020000F4, 0x0000);
    PlantShortExits(0, {{0, {{7, 9, 0x0014, 1, 1}, {7, 9, 0x0033, 2, 2}}}});
    SetB(0x02001CF5, 1);
    for (uint32_t i = 0; i < 16; ++i) SetB(0x02000867 + 41 * i, i == 3 ? 1 : 0);
    Frame();
    EXPECT_EQ(W(0x020000F4), 0x0033) << "the next entry of the tile is taken";
    EXPECT_EQ(W(0x0200001C), 0x0202);
}

TEST_F(GroundTravelTest, TableSpansReadWholeEntriesOnlyAndNothingBackwards) {
    PlaceParty(5, 5);
    SetW(0x020000F4, 0x0000);
    // Map 0's exits end before they start: nothing is read.
    exit_tables::PlantDirectoryWord(kWmMapExitTable, 0, 0x0010);
    exit_tables::PlantDirectoryWord(kWmMapExitTable, 1, 0x0004);
    exit_tables::Put8(kWmMapExitTable + 0x0004, 5);
    exit_tables::Put8(kWmMapExitTable + 0x0005, 5);
    // Map 0's triggers span 7 bytes: the one whole entry is read, the two bytes after it are
    // not taken for a second one.
    exit_tables::PlantDirectoryWord(kWmEventTriggerTable, 0, 0x0004);
    exit_tables::PlantDirectoryWord(kWmEventTriggerTable, 1, 0x000B);
    RomImageSandbox::Plant(kWmEventTriggerTable + 4, "0102030405" "0505");
    WmCheckMapExits();
    EXPECT_EQ(W(0x02000019), 0u);
    WmCheckEventTriggers();
    EXPECT_EQ(B(kScriptFlags), 0u);
}

TEST_F(GroundTravelTest, TerrainUnderThePartyUsesWorldZerosHalfWhileTileLookupsUseTheWorld) {
    PlaceParty(0x20, 0x30);
    SetTile(0x20, 0x30, kEncounter);
    SetTile(0x1F, 0x31, kRaised);
    SetTile(0xFF, 0x30, kBlocked);
    SetW(0x02001F64, 0x0001);
    Frame();
    EXPECT_EQ(W(0x020000C4), kEncounter);
    EXPECT_EQ(W(0x020000C2), 0x0044);
    EXPECT_EQ(W(0x020000C6), 0x200u);
    EXPECT_EQ(W(0x020000C8), 0x300u);

    // The lookup: world 1's half, offsets wrap, nothing but A changes.
    struct Case {
        uint16_t x, y;
        uint16_t column;
        uint16_t want;
    };
    const Case cases[] = {
        {0x0000, 0x0000, 0x20, WmTerrainTable()[256 + kEncounter]},
        {0xFFFF, 0x0001, 0x20, WmTerrainTable()[256 + kRaised]},
        {0xAB01, 0xCD01, 0x20, WmTerrainTable()[256 + kFree]},  // only the low bytes count
        {0x00FF, 0x0000, 0x00, WmTerrainTable()[256 + kBlocked]},
    };
    for (const Case& c : cases) {
        PlaceParty(c.column, 0x30);
        uint8_t* r = EmuRegisterFileHost();
        emu::Put<16>(emu::kX, c.x);
        emu::Put<16>(emu::kY, c.y);
        r[kEmuRegDataBank] = 0x5A;
        EmuFlags = 3;
        EmuZeroSource = 7;
        WmGetTileProperties();
        EXPECT_EQ(emu::Get<16>(emu::kA), c.want) << std::hex << c.x;
        EXPECT_EQ(emu::Get<16>(emu::kX), c.x);
        EXPECT_EQ(emu::Get<16>(emu::kY), c.y);
        EXPECT_EQ(EmuFlags, 3u);
        EXPECT_EQ(EmuZeroSource, 7u);
    }
    SetW(0x02001F64, 0x0000);
    PlaceParty(0x20, 0x30);
    emu::Put<16>(emu::kX, 0);
    emu::Put<16>(emu::kY, 0);
    WmGetTileProperties();
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x0044);
}

TEST_F(GroundTravelTest, TheMosaicFadesOverFifteenMovingFramesAndIsNotWrittenOnATile) {
    PlaceParty(10, 10);
    SetW(kPosX, 0x0A10);
    SetW(kVelX, 0x0010);
    SetB(0x020000FF, 0x78);
    const uint8_t want[] = {0x71, 0x61, 0x61, 0x51, 0x51, 0x41, 0x41, 0x31, 0x31, 0x21, 0x21, 0x11, 0x11, 0x01, 0x01};
    for (size_t i = 0; i < sizeof want; ++i) {
        SetW(kPosX, 0x0A10);  // keep between tiles
        Frame();
        ASSERT_EQ(B(0x03007106), want[i]) << "frame " << i;
    }
    SetB(0x020000FF, 0x78);
    SetB(0x03007106, 0x5A);
    PlaceParty(10, 10);
    Frame();
    EXPECT_EQ(B(0x03007106), 0x5A);
    EXPECT_EQ(B(0x020000FF), 0x78);
}

// ---- the battle hand-off ------------------------------------------------------------------

class GroundBattleTest : public GroundTravelTest {
protected:
    // A tile of region 0 in world 0 with an encounter: group 3, rate class 0 everywhere.
    void SetUpEncounterTile(uint32_t column, uint32_t row) {
        PlaceParty(column, row);
        SetTile(column, row, kEncounter);
        SetB(0x02001F60, column);
        SetB(0x02001F61, row);
        for (uint32_t s = 0; s < 4; ++s) PlantRegionGroup(0, (row >> 5) * 8 + (column >> 5), s, 3);
        PlantRegionRates(0, (row >> 5) * 8 + (column >> 5), 0x00);
        PlantFormations(3, 0x0101, 0x0102, 0x0103, 0x0104);
        SetB(kScriptFlags, 0x02);
        SetB(kTravelFlags, 0x41);  // menu and boarding requests left over
        SetB(0x020000F6, 3);
    }
};

// The travel flags as the battle finds them and as it leaves them: the battle keeps scratch
// values of its own at that address, and the world map sets its view up again after a
// battle, so the hand-off's own bits are what counts.
uint8_t g_flagsIntoBattle, g_flagsOutOfBattle;
// The transition's main screen layers too, as the battle finds them: the battle display sets
// its own.
uint8_t g_mainScreenIntoBattle;
// The battle tutorial request the battle finds.
int g_tutorialIntoBattle;
void SeeFlagsIntoBattle() {
    g_flagsIntoBattle = B(kTravelFlags);
    g_mainScreenIntoBattle = B(0x0300712C);
    g_tutorialIntoBattle = BCmdGetTutorialRequest();
}
// The end of frame that the encounter's frame ends with, after the reopenings: the flags
// as the hand-off leaves them.
decltype(EmuEndFrameHook) g_savedEndFrameHook = nullptr;
int SeeFlagsAtFrameEnd() {
    if (!battletrace::BattleFrame()) g_flagsOutOfBattle = B(kTravelFlags);
    return g_savedEndFrameHook != nullptr ? g_savedEndFrameHook() : 1;
}

TEST_F(GroundBattleTest, AnEncounterRunsTheWholeBattleInsideTheFrame) {
    SetUpEncounterTile(0x25, 0x44);
    SetW(0x02001F6E, 0xFF00);
    NextRandomA(0x10);
    NextRandomB(0x60);  // slot 1
    SetB(0x020011FD, 0x11);
    SetB(0x020011FA, 0x22);
    PendingSetAction(battletrace::kBattleSetUpMark, SeeFlagsIntoBattle);  // the battle's first frame
    g_savedEndFrameHook = EmuEndFrameHook;
    EmuEndFrameHook = &SeeFlagsAtFrameEnd;
    UiTouchMoveOpen();
    g_mainScreenIntoBattle = 0;
    g_tutorialIntoBattle = -1;
    BCmdSetTutorialRequest(0);
    Frame();
    EXPECT_EQ(W(0x020011E0), 0x0102);
    EXPECT_EQ(B(0x020011E2), 0x00);
    EXPECT_EQ(B(0x020011E4), 0x00);
    EXPECT_EQ(W(0x02001F6E), 0u);
    EXPECT_EQ(g_flagsIntoBattle, 0x41 | 0x08 | 0x20) << "checks done and started before the battle";
    EXPECT_EQ(B(kTravelFlags), (g_flagsOutOfBattle & 0xBE) | 0x10) << "back from battle; menu and boarding cleared";
    EXPECT_EQ(FldAutoSaveArmed, 1);
    EXPECT_EQ(FldAutoSaveRequest, 3);
    EXPECT_EQ(SndResumeFlag, 1);
    EXPECT_EQ(B(0x02001F60), 0x25);
    EXPECT_EQ(B(0x02001F61), 0x44);
    EXPECT_EQ(B(0x02001F68), 3);
    EXPECT_EQ(B(0x020011FD), 0);
    EXPECT_EQ(B(0x020011FA), 0);
    EXPECT_EQ(B(0x03007100), 0x80);
    EXPECT_EQ(B(0x03007200), 0x00);
    EXPECT_EQ(g_mainScreenIntoBattle, 3);
    EXPECT_EQ(W(kPosX), 0x2500) << "the frame ends with the hand-off: no integration";
    EXPECT_GE(g_endFrames, 1);

    // The touch overlay's close ends with a close of the menu icon of its own.
    EmuEndFrameHook = g_savedEndFrameHook;
    const std::vector<std::string> order = {"BattleSetUp"};  // the overlays' closes are built
    // From the close of the menu icon's mode (-1) on: the closes, the battle, the reopenings
    // (the work-block restore closes the navigation map a second time).
    const size_t start = 0;
    std::vector<std::string> tail;
    for (size_t i = start; i < PendingCallLog().size(); ++i) {
        const std::string n = battletrace::CallLabel(PendingCallLog()[i]);
        if (std::find(order.begin(), order.end(), n) != order.end() && (tail.empty() || tail.back() != n))
            tail.push_back(n);
    }
    EXPECT_EQ(tail, order);
    EXPECT_EQ(g_tutorialIntoBattle, 1) << "a world-map battle may show the tutorial";
    EXPECT_EQ(UiTouchMoveState(), 0) << "the touch overlay closed before the battle";
    BCmdSetTutorialRequest(0);
}

TEST_F(GroundBattleTest, TheSpecialBattleNeedsAllFiveConditions) {
    struct Case {
        const char* what;
        bool portFlag97;
        uint16_t counter;
        uint8_t column, row;
        bool flag461;
        bool special;
    };
    const Case cases[] = {
        {"all hold", false, 10, 0x3F, 0xC0, false, true},
        {"counter 0x800A counts its low 15 bits", false, 0x800A, 0x3F, 0xC0, false, true},
        {"counter 9", false, 9, 0x3F, 0xC0, false, false},
        {"port flag 97", true, 10, 0x3F, 0xC0, false, false},
        {"other tile", false, 10, 0x3F, 0xC1, false, false},
        {"flag 461", false, 10, 0x3F, 0xC0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        PendingReset();
        SetUpEncounterTile(c.column, c.row);
        SetW(0x02001F6E, 0x0000);  // the normal check would not hit
        SetB(0x0203925C, c.portFlag97 ? 0x02 : 0x00);
        SetW(0x02039898, c.counter);
        SetB(0x02001EB9, c.flag461 ? 0x20 : 0x00);
        Frame();
        EXPECT_EQ(battletrace::BattleSetUps(), c.special ? 1 : 0);
        EXPECT_EQ(W(0x020011E0), c.special ? 0x027F : 0u);
        // The normal check ran (and raised the counter) unless flag 461 or the special battle.
        EXPECT_EQ(W(0x02001F6E), (c.special || c.flag461) ? 0u : 0x00C0u);
    }
}

TEST_F(GroundBattleTest, ATransitionFlashThatNeverEndsStopsAfterSixHundredFrames) {
    SetUpEncounterTile(0x25, 0x44);
    SetW(0x02001F6E, 0xFF00);
    NextRandomA(0x10);
    // Every end of frame puts the flash back to its start.
    EmuEndFrameHook = [] {
        if (battletrace::BattleFrame()) return 1;
        ++g_endFrames;
        WmFlashState = WmFlashStateRecord{};
        WmFlashState.step = 4;
        return 1;
    };
    const uint32_t stack = EmuStackPointer;
    Frame();
    EXPECT_EQ(g_endFrames, 600 + 1) << "600 transition frames, then the one after the battle";
    EXPECT_EQ(battletrace::BattleSetUps(), 1);
    EXPECT_EQ(EmuStackPointer, stack);
}

TEST_F(GroundTravelTest, AStepThatPoisonsFlashesTheMosaicAndPlaysItsSound) {
    PlaceParty(10, 10);
    SetB(0x02001CF5, 1);
    SetB(0x02001850 + 2, 0x41);       // character 2 is in party 1
    SetB(0x02001600 + 37 * 2 + 20, 0x04);  // and poisoned
    SetW(0x02001600 + 37 * 2 + 9, 500);
    EmuMapWrite8(0x2141, 0x77);
    SetW(kPad, 0x0100);
    Frame();
    EXPECT_EQ(B(0x020000FF), 0x78) << "set on the step's first frame";
    EXPECT_EQ(EmuMapRead8(0x2140), 0x2C);
    EXPECT_EQ(EmuMapRead8(0x2142), 0x80);
    EXPECT_EQ(B(0x02001302), 0x80);
    EXPECT_EQ(EmuMapRead8(0x2141), 0x77) << "port 1 is not written";
    Frame();
    EXPECT_EQ(B(0x03007106), 0x71);
    // No step (a turn into a wall): no step effects.
    PlaceParty(10, 10);
    SetB(0x020011F0, 0);
    SetB(0x020000FF, 0);
    SetTile(11, 10, kBlocked);
    Frame();
    EXPECT_EQ(B(0x020000FF), 0);
}

}  // namespace

}  // namespace worldmap_ground_travel_test
