// Battles and menu visits of events: 0x8E, 0x98-0x9D and 0xAF. The menus run inside the
// command (their runners are stubs here: the menus' answer is what the test sets as the
// result while the first menu runs).
#include "event_test_support.h"
#include "field_overlays_up.h"
#include "game/events/handoff_commands.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "store/menu_game_data.h"
#include "menus/rename_menu.h"
#include "ui/mes_override.h"
#include "support/fake_clock.h"

namespace menu_commands_test {

namespace {

class MenuCommands : public EventTest {
protected:
    void Fresh() {
        TearDown();
        SetUp();
    }
    // Runs one call of `listing` followed by a flag command that shows whether the run
    // went on; answers whether it did.
    bool RunAndContinued(const std::string& listing) {
        Load(listing + "\nD0 01\nFF");
        EXPECT_EQ(EvtRunEventScript(), 0);
        return (Byte(0x02001E80) & 0x02) != 0;
    }
};

TEST_F(MenuCommands, BattleFromTheTileStepped) {
    wram::kPartyMovementBattleByte.Set(3);
    wram::kMapBattleBackground.Set(0x92);
    EmuMapWrite16(0x02000541, 0x0605);
    EmuMapWrite16(0x020000AF, 0x0807);
    EXPECT_FALSE(RunAndContinued("8E"));
    EXPECT_EQ(Pointer(), kScriptBase + 1);
    EXPECT_EQ(Byte(0x020000EB), 3);
    EXPECT_EQ(Byte(0x020000EC), 0x3F);
    EXPECT_EQ(Byte(0x020011E2), 0x12) << "the map's background";
    EXPECT_EQ(Byte(0x02000056), 1);
    EXPECT_EQ(EmuMapRead16(0x02001F66), 0x0605);
    EXPECT_EQ(EmuMapRead16(0x02001FC0), 0x0807);
    EXPECT_EQ(Byte(0x020011FA), 0xC0);
}

// The rename menu leaves at once when countdown timer 0 has run out; the character it
// took up stays recorded.
void ExpireTimer0() {
    EmuMapWriteByte(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
    MenuRenameCharacter = -1;
    MenuRenameEditing = 0;
}

TEST_F(MenuCommands, RenameMenuOnlyForACharacter) {
    // Object 3 is character 3: its record's game address goes to the menu.
    ExpireTimer0();
    EXPECT_FALSE(RunAndContinued("98 03"));
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    EXPECT_EQ(EmuMapRead16(0x02000201), 0x1600 + 3 * 37);
    EXPECT_EQ(Byte(0x02000200), 1);
    EXPECT_EQ(MenuRenameCharacter, 3);
    EXPECT_EQ(Byte(0x02000084), 1);
    EXPECT_EQ(Byte(0x020011FA), 0xE0);
    // Object 16 and an absent party member are no character: no menu, nothing written
    // (the rename would otherwise write a name past the 16 records).
    for (const char* listing : {"98 10", "98 32"}) {
        Fresh();
        ExpireTimer0();
        EmuMapWrite16(0x02000201, 0xBEEF);
        EmuMapWriteByte(0x02000200, 0x55);
        EmuMapWriteByte(0x020011FA, 0x66);
        EXPECT_FALSE(RunAndContinued(listing)) << listing;
        EXPECT_EQ(Pointer(), kScriptBase + 2);
        EXPECT_EQ(MenuRenameCharacter, -1);
        EXPECT_EQ(EmuMapRead16(0x02000201), 0xBEEF);
        EXPECT_EQ(Byte(0x02000200), 0x55);
        EXPECT_EQ(Byte(0x02000084), 0);
        EXPECT_EQ(Byte(0x020011FA), 0x66);
    }
}

// The shop menu's frames: whether the shop was running, then timer 0 run out.
std::vector<int> g_shopFlagsSeen;
void EndTheShop() {
    if (EmuScreenMode != kScreenModeMenus) return;  // the menus' own frames only
    g_shopFlagsSeen.push_back(MenuShopActiveFlag);
    ExpireTimer0();
}

// The party slot words as the menus see them (taken at the blanking before they run).
std::vector<uint16_t> g_slotsAtMenu;
int CaptureSlots() {
    if (g_slotsAtMenu.empty())
        for (uint32_t k = 0; k < 4; ++k) g_slotsAtMenu.push_back(EmuMapRead16(0x020007FB + 2 * k));
    return 1;
}

TEST_F(MenuCommands, PartyMenusAndShop) {
    // The party menu runs for real; countdown timer 0 has run out, so it leaves at once.
    // The fake clock, which the pacing's sleeps move on, keeps the menus' bounded fade
    // waits from taking real time.
    fakeclock::Installed clock;
    ExpireTimer0();
    EmuMapWrite16(0x02000803, 41 * 2);
    SetObjectParty(2, 0x41);
    EmuMapWrite16(0x020007FD, 0x1111);
    g_slotsAtMenu.clear();
    EmuEndFrameHook = CaptureSlots;
    EXPECT_FALSE(RunAndContinued("99 07 34 12"));
    EmuEndFrameHook = nullptr;
    EXPECT_EQ(Pointer(), kScriptBase + 4);
    EXPECT_EQ(g_slotsAtMenu, (std::vector<uint16_t>{41 * 2, 0x07D9, 0x07D9, 0x07D9})) << "the leader alone";
    EXPECT_EQ(Byte(0x02000201), 7);
    EXPECT_EQ(EmuMapRead16(0x02000202), 0x1234);
    EXPECT_EQ(Byte(0x02000200), 4);
    EXPECT_EQ(Byte(0x02000084), 1);
    EXPECT_EQ(Byte(0x020011FA), 0xC0);

    Fresh();
    ExpireTimer0();
    EXPECT_FALSE(RunAndContinued("9D"));
    EXPECT_EQ(Byte(0x02000200), 8);
    EXPECT_EQ(Byte(0x020011FA), 0xE0);
    EXPECT_EQ(Byte(0x02000084), 1);

    Fresh();
    EmuMapWriteByte(Record(0) + 18, 0x2C);
    EmuMapWrite16(0x02000202, 0xAAAA);
    {
        // The shop menu runs for real (without its screen here); at its first frame's
        // pacing sleep countdown timer 0 runs out, which ends it.
        g_shopFlagsSeen.clear();
        fakeclock::sleepAction = EndTheShop;
        EXPECT_FALSE(RunAndContinued("9B 05"));
        fakeclock::sleepAction = nullptr;
    }
    ASSERT_FALSE(g_shopFlagsSeen.empty());
    EXPECT_EQ(g_shopFlagsSeen.front(), 1) << "the shop menu ran";
    EXPECT_EQ(Pointer(), kScriptBase + 2);
    EXPECT_EQ(Byte(0x02000200), 3);
    EXPECT_EQ(Byte(0x02000201), 5);
    EXPECT_EQ(EmuMapRead16(0x02000202), 0xAA2C) << "only the low byte";
    EXPECT_EQ(Byte(0x02000084), 1);
    EXPECT_EQ(Byte(0x020011FA), 0x80) << "the menu hand-off's own value";
}

// The item menu's answer: exit code in the low byte, the sixth result byte in the high.
// The item menu runs for real: at its first frame's pacing sleep the answer is set and
// countdown timer 0 runs out, which ends the menu system at once.
uint16_t g_itemAnswer = 0;
int g_itemAnswers = 0;
void AnswerItemMenu() {
    if (EmuScreenMode != kScreenModeMenus) return;  // the menus' own frames only
    ++g_itemAnswers;
    MenuGameData::Get()->SetResultWord(0, g_itemAnswer);
    EmuMapWriteByte(0x02001188, 0x10);
    EmuMapWrite16(0x02001189, 0);
}

TEST_F(MenuCommands, ItemMenuResult) {
    struct Case {
        uint8_t exitCode, sixth;
        uint8_t bit6, entry;
        bool mapChange;
    };
    const Case cases[] = {
        {0xFF, 0x01, 0x00, 0xC0, false},
        {0x0E, 0x01, 0x40, 0xE0, true},
        {0x0E, 0x00, 0x40, 0xC0, false},
        {0x00, 0x00, 0x40, 0xC0, false},
    };
    fakeclock::Installed clock;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << int(c.exitCode) << " " << int(c.sixth));
        Fresh();
        g_itemAnswer = static_cast<uint16_t>(c.sixth << 8 | c.exitCode);
        fakeclock::sleepAction = AnswerItemMenu;
        g_itemAnswers = 0;
        EmuMapWriteByte(0x02001EBD, c.bit6 ? 0x81 : 0xC1);
        EmuMapWrite16(0x02001F64, 0x0033);
        EXPECT_FALSE(RunAndContinued("9A"));
        EXPECT_EQ(Pointer(), kScriptBase + 1);
        EXPECT_EQ(Byte(0x02000200), 7);
        EXPECT_EQ(Byte(0x02001EBD), 0x81 | c.bit6);
        EXPECT_EQ(Byte(0x020011FA), c.entry);
        EXPECT_EQ(Byte(0x02000084), 1);
        EXPECT_EQ(EmuMapRead16(0x02001F64), c.mapChange ? 222 : 0x0033);
        if (c.mapChange) {
            EXPECT_EQ(Byte(0x02001FC0), 8);
            EXPECT_EQ(Byte(0x02001FC1), 8);
            EXPECT_EQ(Byte(0x02000058), 0);
        } else {
            EXPECT_EQ(Byte(0x02000058), 1) << "the menu hand-off asks for the rebuild";
        }
        fakeclock::sleepAction = nullptr;
        EXPECT_GE(g_itemAnswers, 1) << "the menu ran its frames";
    }
}

TEST_F(MenuCommands, OptimumEquipmentVisitsNoMenuAndGoesOn) {
    EmuMapWriteByte(0x02000200, 0);
    EXPECT_TRUE(RunAndContinued("9C 04"));
    EXPECT_EQ(Byte(0x02000201), 4);
    EXPECT_EQ(Byte(0x02000200), 0) << "no menu was asked for";
}

TEST_F(MenuCommands, BattleByMenuOperand) {
    for (uint8_t operand : {0, 1, 0x80}) {
        for (uint8_t flags : {0x00, 0x18}) {
            Fresh();
            wram::kMenuOperand.Set(operand);
            wram::kEventFlags696.Set(flags ^ 0x08);
            fieldoverlays::OverlaysUp overlays;
            overlays.Open();
            ASSERT_EQ(overlays.Up(), fieldoverlays::OverlaysUp::All());
            UiFlags = 0x03;
            EXPECT_FALSE(RunAndContinued("AF"));
            EXPECT_EQ(UiFlags, 0x80u) << "the blow-icon requests cleared";
            EXPECT_EQ(overlays.Up(), std::vector<std::string>{}) << "the battle closes the field's overlays";
            EXPECT_EQ(Pointer(), kScriptBase + 1);
            EXPECT_EQ(EmuMapRead16(0x020011E0), operand ? 0x023E : 0x023F);
            EXPECT_EQ(Byte(0x02001ED7) & 0x08, operand ? 0x08 : 0);
            EXPECT_EQ(EmuMapRead16(0x020011E2), 0x001C);
            EXPECT_EQ(Byte(0x020011E4), (flags & 0x10) >> 1);
            EXPECT_EQ(Byte(0x020011FA), 0xC0);
            EXPECT_EQ(Byte(0x02000056), 1);
            EXPECT_EQ(Byte(0x0200078A), 0xC0);
        }
    }
}

}  // namespace

}  // namespace menu_commands_test
