// Event map changes (0x6A, 0x6B and their shared body), the return point (0x6C), the
// restart (0x66), the mode-15 menu (0x67), the event battle (0x69) and the scripted
// battle set-up the battle commands share.
#include "event_test_support.h"
#include "field_overlays_up.h"
#include "battle_ui/battle_command.h"
#include "game/battle/battle_flow.h"
#include "game/battle/command_handlers.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_game.h"
#include "game/worldmap/scene_programs.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "menus/save_menu.h"
#include "native/random_table.h"

namespace map_change_test {

namespace {

using Names = std::vector<std::string>;

void RomWrite16(uint32_t address, uint16_t value) {
    EmuMemory::Rom()[address - kEmuRomBase] = static_cast<uint8_t>(value);
    EmuMemory::Rom()[address - kEmuRomBase + 1] = static_cast<uint8_t>(value >> 8);
}

// The next FldRandomWithOffsetB answers `value`.
void NextRandomB(uint8_t value) {
    wram::kRandomBIndex.Set(0x10);
    wram::kRandomBOffset.Set(static_cast<uint8_t>(value - RandomTable[0x11]));
}

class MapChange : public EventTest {
protected:
    void SetUp() override {
        EventTest::SetUp();
        extraByte_ = cMobileAdditionalParam::GetExtraByte();
    }
    void TearDown() override {
        cMobileAdditionalParam::SetExtraByte(extraByte_);
        EventTest::TearDown();
    }
    // A clean machine again, for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }
    static std::string Command(uint8_t c, uint16_t d, uint8_t x, uint8_t y, uint8_t mode) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%02X %02X %02X %02X %02X %02X\nFF", c, d & 0xFF, d >> 8, x, y, mode);
        return buffer;
    }
    static uint16_t W16(uint32_t a) { return EmuMapRead16(a); }

private:
    uint8_t extraByte_ = 0;
};

TEST_F(MapChange, DestinationsArrivalAndReturnPoint) {
    struct Case {
        const char* what;
        uint16_t d;
        uint8_t x, y;
        uint16_t savedMap;          // 0x02001F69 before
        uint16_t destination;       // 0x02001F64 after
        int fieldArrival;           // 0x02001FC0 word, -1 unwritten
        int worldArrival;           // 0x02001F60 word, -1 unwritten
        int facing, flag;           // 0x02000743, 0x02000745; -1 unwritten
        bool resume;                // 0x020011FD-0x020011FF hold the next command's address
        uint16_t savedAfter;
    };
    const Case cases[] = {
        {"field, stored as return point", 0x0A45, 0x11, 0x22, 0x0033, 0x0A45, 0x2211, -1, 0, 0x08, false, 0x0045},
        {"return point with a step", 0x31FF, 0x00, 0x00, 0x0012, 0x3012, 0x0B0A + 0x0100, -1, 3, 0, false, 0x0012},
        {"return point on the world map", 0x01FE, 0x00, 0x00, 0x0001, 0x0001, -1, 0x0B0A, -1, -1, true, 0x0001},
        {"world, corrected", 0x0000, 0x1F, 0x30, 0x0007, 0x0000, -1, 0x301E, -1, -1, true, 0x0007},
        {"second world, corrected", 0x0002, 0x51, 0x55, 0x0007, 0x0002, -1, 0x5651, -1, -1, true, 0x0007},
        {"second world, 0x5551", 0x0001, 0x51, 0x55, 0x0007, 0x0001, -1, 0x5651, -1, -1, true, 0x0007},
        {"second world, 0x4743", 0x0001, 0x43, 0x47, 0x0007, 0x0001, -1, 0x4742, -1, -1, true, 0x0007},
        {"first world keeps 0x4743", 0x0000, 0x43, 0x47, 0x0007, 0x0000, -1, 0x4743, -1, -1, true, 0x0007},
    };
    for (uint8_t command : {0x6A, 0x6B}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << std::hex << int(command) << " " << c.what);
            Fresh();
            cMobileAdditionalParam::SetExtraByte(1);  // a step of +1 in y
            wram::kReturnPoint.map.Set(c.savedMap);
            wram::kReturnPoint.x.Set(0x0A);
            wram::kReturnPoint.y.Set(0x0B);
            wram::kReturnPoint.movement.Set(0x01);
            EmuMapWrite16(0x02001FC0, 0xEEEE);
            EmuMapWrite16(0x02001F60, 0xEEEE);
            wram::kArrivalFacing.Set(0xEE);
            wram::kMapNameRequest.Set(0xEE);
            EmuMapWrite16(0x020011FD, 0xEEEE);
            Load(Command(command, c.d, c.x, c.y, 0x5C));
            EXPECT_EQ(EvtRunEventScript(), 0);
            EXPECT_EQ(Pointer(), kScriptBase + 6) << "exactly 6 bytes, and the run ends";
            EXPECT_EQ(Byte(0x02000084), 1);
            EXPECT_EQ(Byte(0x020011FA), 0x5C);
            EXPECT_EQ(W16(0x02001F64), c.destination);
            EXPECT_EQ(W16(0x02001FC0), c.fieldArrival < 0 ? 0xEEEE : c.fieldArrival);
            EXPECT_EQ(W16(0x02001F60), c.worldArrival < 0 ? 0xEEEE : c.worldArrival);
            EXPECT_EQ(Byte(0x02000743), c.facing < 0 ? 0xEE : c.facing);
            EXPECT_EQ(Byte(0x02000745), c.flag < 0 ? 0xEE : c.flag);
            EXPECT_EQ(W16(0x020011FD), c.resume ? ((kScriptBase + 6) & 0xFFFF) : 0xEEEE);
            if (c.resume) {
                EXPECT_EQ(Byte(0x020011FF), kScriptBase >> 16);
            }
            EXPECT_EQ(W16(0x02001F69), c.savedAfter);
            if (c.d == 0x0A45) {
                EXPECT_EQ(W16(0x02001F6B), 0x2211);
            }
            // 0x1FF arrives facing away from the saved movement; 0x1FE takes the byte as it is.
            if ((c.d & 0x1FF) == 0x1FF) {
                EXPECT_EQ(Byte(0x02001F68), 0x83);
            }
            if ((c.d & 0x1FF) == 0x1FE) {
                EXPECT_EQ(Byte(0x02001F68), 0x01);
            }
        }
    }
}

TEST_F(MapChange, AlbumRuleOfTheFirstWorld) {
    // Album entry 82 lists no condition here, which counts as holding (-1).
    ASSERT_NE(EmuEvalAlbumEntryConditions(82), 0);
    for (uint16_t arrival : {0x5DB2, 0x5DB3}) {
        Fresh();
        cMobileAdditionalParam::GetInstance()->Flags().SetEventFlag(0x807D, false);
        Load(Command(0x6B, 0x0000, arrival & 0xFF, arrival >> 8, 0));
        EvtRunEventScript();
        EXPECT_EQ(EmuMapRead16(0x02001F60), arrival) << "the arrival stays";
        EXPECT_EQ(cMobileAdditionalParam::GetInstance()->Flags().TestEventFlag(0x807D) != 0, arrival == 0x5DB2);
        cMobileAdditionalParam::GetInstance()->Flags().SetEventFlag(0x807D, false);
    }
}

TEST_F(MapChange, TheWorldEndCarriesIntoTheBank) {
    Load(Command(0x6B, 0x0001, 1, 2, 0), 0xFAFFFA);
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), 0xFB0000u);
    EXPECT_EQ(EmuMapRead16(0x020011FD), 0x0000);
    EXPECT_EQ(Byte(0x020011FF), 0xFB);
}

TEST_F(MapChange, ChangeMapWaitsForTheMapLoadThroughTheInterpreter) {
    Load("6A 45 00 03 04 00\nD0 01\nFF");
    wram::kMessageWindowState.Set(0);
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 6);
    EXPECT_EQ(Byte(0x0200004A), 0x90) << "the map change is a fade-out";
    EXPECT_EQ(Byte(0x020000E1) & 0x40, 0x40);
    // While the fade runs no command runs.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Pointer(), kScriptBase + 6);
    // The call that finds the fade over clears the wait and still runs nothing.
    wram::kFadeControl.Set(0);
    EXPECT_EQ(EvtRunEventScript(), 0);
    EXPECT_EQ(Byte(0x020000E1) & 0x40, 0);
    EXPECT_EQ(Pointer(), kScriptBase + 6);
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 8);
}

TEST_F(MapChange, ChangeMapAtOnceFixUps) {
    struct Case {
        uint16_t map, destination, message;
        bool windowClosed;
        bool masked;
        uint8_t arrivalMode;
    };
    const Case cases[] = {
        {148, 0x9A, 0x912, true, false, 0xEE},
        {148, 0x9B, 0x912, false, false, 0xEE},
        {5, 0xC3, 0xA26, true, false, 0xEE},
        {4, 0x123, 0x1CB, true, false, 0xEE},
        {4, 0x00A, 0x1CB, true, false, 0xEE},
        {4, 0x00A, 0x1CC, false, false, 0xEE},
        {0x13F, 0x7E, 0, false, true, 0xEE},
        {0x19B, 0x150, 0, false, false, 1},
        {0x19A, 0x150, 0, false, false, 0xEE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "map " << c.map << " to " << c.destination);
        Fresh();
        wram::kFieldMapNumber.Set(c.map);
        wram::kMessageNumber.Set(c.message);
        wram::kArrivalMode.Set(0xEE);
        wram::kFadeControl.Set(0x90);
        for (uint32_t n = 0; n < 19; ++n) EmuMapWriteByte(Record(n) + 1, 0xFF);
        WmVehicleVariantFlag = 1;
        Load(Command(0x6B, c.destination, 8, 9, 0));
        EvtRunEventScript();
        EXPECT_EQ(Byte(Record(17) + 1), c.masked ? 0x1F : 0xFF);
        EXPECT_EQ(Byte(Record(18) + 1), 0xFF) << "only objects 0-17";
        EXPECT_EQ(Byte(0x02000744), c.arrivalMode);
        EXPECT_EQ(Byte(0x0200004A), 0) << "the fade is cleared, not waited for";
        EXPECT_EQ(Byte(0x020000E1), 0);
        EXPECT_EQ(WmVehicleVariantFlag, 0) << "the vehicle picture goes back to the map's own choice";
    }
}

TEST_F(MapChange, RestartReturnsMinusOneAndKeepsThePointer) {
    Load("66");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(EvtRunEventScript(), -1);
        EXPECT_EQ(Pointer(), kScriptBase);
    }
}

TEST_F(MapChange, ReturnPointIsStoredWholeWithTheExtraByteUnmasked) {
    Load("6C FF FF 12 34 FF\n6C 45 02 01 02 07\nFF");
    EvtRunEventScript();
    EXPECT_EQ(Pointer(), kScriptBase + 12) << "both run in one call";
    EXPECT_EQ(EmuMapRead16(0x02001F69), 0x0245);
    Load("6C FF FF 12 34 FF\nFF");
    EvtRunEventScript();
    EXPECT_EQ(EmuMapRead16(0x02001F69), 0xFFFF);
    EXPECT_EQ(Byte(0x02001F6B), 0x12);
    EXPECT_EQ(Byte(0x02001F6C), 0x34);
    EXPECT_EQ(Byte(0x02001FD2), 0xFF);
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0x00);
    Load("6C 45 02 01 02 07\nFF");
    EvtRunEventScript();
    EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), 0x08);
}

// What the menus answer while they run (the low byte of their result word). The
// clear-data save menu runs for real: without a UI manager it has no screen and leaves
// at once; the host frames it waits through answer for it.
uint16_t g_exitCode = 0;
int g_fileReads = 0;
int CountFileRead(int, uint8_t*, uint8_t*, int) {
    ++g_fileReads;
    return 0;
}

TEST_F(MapChange, MenuMode15SetsPortFlag103ByTheExitCode) {
    // The menus' answer was planted from the host frame's navigation-hint poll, which is
    // built now; until the menus offer another place, only the exit code the save menu
    // leaves with on its own (255) is run.
    for (uint8_t exitCode : {0xFF}) {
        for (uint8_t before : {0x00, 0x80}) {
            Fresh();
            EmuMapWriteByte(0x02039250 + 12, before | 0x05);
            g_exitCode = exitCode;
            g_fileReads = 0;
            SaveMenuStore store = SaveMenuRealStore();
            store.readSlotParams = &CountFileRead;
            MenuSaveStore = store;
            Load("67\nFF");
            EXPECT_EQ(EvtRunEventScript(), 0);
            EXPECT_EQ(Pointer(), kScriptBase + 1);
            EXPECT_EQ(Byte(0x02039250 + 12), (exitCode == 0xFF ? 0x80 : 0) | 0x05);
            EXPECT_EQ(Byte(0x02000200), 15);
            EXPECT_EQ(Byte(0x0203900A), 1);
            EXPECT_NE(Byte(0x02001F40 + 21) & 0x80, 0) << "page 6, index 175";
            MenuSaveStore = SaveMenuRealStore();
            EXPECT_EQ(g_fileReads, 1) << "the clear-data save judged its file once";
        }
    }
}

TEST_F(MapChange, EventBattleReplacesTheFormation) {
    BtlEventBattleFlag = 0;
    RomWrite16(0x087FF88E + 4 * 2, 0x0111);
    RomWrite16(0x087FF88E + 4 * 2 + 2, 0x0222);
    NextRandomB(0x10);
    EmuMapWrite16(0x02000541, 0x0506);
    wram::kPartyTileX.Set(0x07);
    wram::kPartyTileY.Set(0x08);
    Load("69 02 05 34 12\nD0 01");
    BCmdSetTutorialRequest(1);
    wram::kHeldButtons.Low().Set(0);
    TapAndHoldUp();  // the run's leader sync turns the tap into the confirm button
    EXPECT_EQ(EvtRunEventScript(), 0);
    TapRelease();
    EXPECT_EQ(Pointer(), kScriptBase + 5) << "the run ends after the 5 bytes";
    EXPECT_EQ(EmuMapRead16(0x020011E0), 0x1234);
    EXPECT_EQ(Byte(0x02000056), 1);
    EXPECT_EQ(EmuMapRead16(0x02001F66), 0x0506);
    EXPECT_EQ(EmuMapRead16(0x02001FC0), 0x0807);
    EXPECT_EQ(Byte(0x020011FA), 0xE0);
    EXPECT_EQ(BtlEventBattleFlag, 1);
    EXPECT_EQ(BCmdGetTutorialRequest(), 0) << "an event battle shows no tutorial";
    EXPECT_EQ(wram::kHeldButtons.Low().Get() & 0x80, 0x80) << "the run began with the leader sync";
    BtlEventBattleFlag = 0;
}

// Party member 0 asks to leave a battle through the escape check (command 42, with the
// escape buttons held); true when the member got away.
bool MemberZeroEscapes() {
    EmuMapWrite16(0x02003018, 0x0001);  // member 0's own bit
    EmuMapWrite8(0x02003AA0, 0x01);     // present, free to act
    EmuMapWrite8(0x02003A39, 0);
    EmuMapWrite8(0x02003A72, 0);
    EmuMapWrite8(0x02002F45, 1);
    EmuMapWrite8(0x02003A38, 0x01);
    BtlActCommand42();
    return (EmuMapReadByte(0x02003A39) & 0x01) != 0;
}

// The event battle refuses escape; the field the battle returns to ends that, so the
// next (random) battle lets the party run.
TEST_F(MapChange, OnlyTheEventBattleRefusesEscape) {
    BtlEventBattleFlag = 0;
    Load("69 02 05 34 12\nFF");
    EXPECT_EQ(EvtRunEventScript(), 0);
    ASSERT_EQ(BtlEventBattleFlag, 1);
    EXPECT_FALSE(MemberZeroEscapes()) << "the event battle";
    EXPECT_EQ(EmuMapReadByte(0x02003A38), 0x01) << "the request is kept, only the message shows";

    FldMapCycleStart();  // the field map cycle after the battle
    EXPECT_TRUE(MemberZeroEscapes()) << "a later battle";
    EXPECT_EQ(EmuMapReadByte(0x02003A38), 0);
}

TEST_F(MapChange, ScriptedBattleSetUp) {
    struct Case {
        uint8_t random;
        uint8_t argument2;
        uint8_t flags696;
        uint16_t formation;
        uint8_t options, background, byte4;
    };
    const Case cases[] = {
        {0xBF, 0x05, 0x00, 0xA2A2, 0x00, 5, 0},        // the usual formation at 0x087FF8A2
        {0xC0, 0x05, 0x10, 0xA4A4, 0x00, 5, 8},        // the rare one at 0x087FF8A4; flag 0x2BC
        {0x00, 0xFF, 0xEF, 0xA2A2, 0xC0, 0x51, 0},     // byte +2 from the map, bits 0-6
        {0xFF, 0x7F, 0x10, 0xA4A4, 0x40, 0x51, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.random) << " " << int(c.argument2));
        Fresh();
        RomWrite16(0x087FF8A2, 0xA2A2);
        RomWrite16(0x087FF8A4, 0xA4A4);
        NextRandomB(c.random);
        wram::kMapBattleBackground.Set(0xD1);
        wram::kEventFlags696.Set(c.flags696);
        EmuMapWriteByte(0x020011E3, 0xEE);
        EmuMapWriteByte(wram::kEventArgument1.address, 5);
        EmuMapWriteByte(wram::kEventArgument1.address + 1, c.argument2);
        fieldoverlays::OverlaysUp overlays;
        overlays.Open();
        ASSERT_EQ(overlays.Up(), fieldoverlays::OverlaysUp::All());
        UiFlags = 0x1FF;
        EvtSetUpScriptedBattle();
        EXPECT_EQ(EmuMapRead16(0x020011E0), c.formation);
        EXPECT_EQ(Byte(0x0200078A), c.options);
        EXPECT_EQ(Byte(0x020011E2), c.background);
        EXPECT_EQ(Byte(0x020011E3), 0);
        EXPECT_EQ(Byte(0x020011E4), c.byte4);
        EXPECT_EQ(Byte(0x02000056), 1);
        EXPECT_EQ(EmuGetX(), c.random >= 0xC0 ? 22u : 20u);
        EXPECT_EQ(UiFlags, 0x1BCu);  // the blow-icon requests and 0x40 cleared
        EXPECT_EQ(overlays.Up(), std::vector<std::string>{}) << "the battle closes the field's overlays";
    }
}

}  // namespace

}  // namespace map_change_test
