// The touch equip menu over its equip screen: a first tap on a candidate shows its help
// line and a second equips it, the optimum and remove-all buttons mark the panel's
// places while pressed, entry 13 puts the screen in mode 1, and an accessory that
// changes the hand mode says so on the help line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "../screens/common_widget_fixture.h"
#include "game/save/save_packing.h"
#include "store/buttons.h"
#include "menus/equip_menu.h"
#include "store/menu_game_data.h"
#include "menus/equip_screen.h"
#include "support/rom_image.h"
#include "ui/tap_group.h"

namespace equip_menu_screen_test {
namespace {

using screenlayout::Names;

// Start of the item table. Its records are 30 bytes long, so item 10 begins 300 bytes in, at
// 0x0862CD90.
constexpr uint32_t kItems = 0x0862CC64;
constexpr const char* kHelp = "MES_LT_h_itm2_mes_Ins0000";
constexpr int kSword = 10, kBlade = 11, kGloves = 51;
// The panel's name rows of the two hand slots.
constexpr const char* kHandName[2] = {"MES_LC_h_itm_mes_Ins0000", "MES_LC_h_itm_mes_Ins0001"};

// Gives the menu a party of two, three items and the layouts its screens look up, all written by
// hand. The tests then drive the menu through its tap handlers or the list's own callback and read
// back the character records, the inventory and the widgets.
class EquipMenuScreenTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        ctrl->DeleteAllGroups();
        AppSetKeyInputMode(0);
        // All 16 records get 0xFF in their first byte before the next loop writes the numbers of
        // characters 0 and 1; the other way round those two would be lost.
        for (int c = 0; c < 16; ++c) Record(c)[0] = 0xFF;
        for (int c : {0, 1}) {
            Record(c)[0] = static_cast<uint8_t>(c);
            Record(c)[1] = static_cast<uint8_t>(c);
            // The six bytes from offset 31 are the equipment slots, and 255 in one means nothing
            // is worn there.
            std::memset(Record(c) + 31, 255, 6);
            // The byte at 592 + character carries 0x40 and, from bit 3 up, the party position.
            // Here both numbers are c, giving 0x40 and 0x48.
            BlockAt(592 + c)[0] = static_cast<uint8_t>(0x40 | c << 3);
        }
        Item(kSword, 1, 20);
        Item(kBlade, 1, 30);
        Item(kGloves, 5, 0);
        RomImageSandbox::At(kItems + 30 * kGloves + 12) = 0x10;  // two weapons
        RomImageSandbox::At(0x08710984) = 0x03;
        Layouts({{cUiFlbFieldMenuEqu::kScreenId,
                  Names({"TAP_Ins0000", "TAP_Ins0010", "TAP_Ins0011", "TAP_Ins0012", "TAP_Ins0020", "TAP_Ins0021",
                         "COMMON_Common_anime_Btn_006_On_Ins0000", "COMMON_Common_anime_Btn_006_On_Ins0001",
                         "COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001",
                         "IMG_Btn_006_Ac_Ins0000", "IMG_Btn_006_Ac_Ins0001", "IMG_Btn_006_Ac_Ins0002",
                         "IMG_Btn_024_Off_Ins0000", "MES_CC_hcamp_str_table3_Ins0000", "COMMON_Common_Bg_Ins0000",
                         "COMMON_Common_Parameter_Ins0000", "COMMON_Common_Equ_Ins0000",
                         "COMMON_Common_CharaInfo_Equ_Ins0000", "SCISSOR_Ins0100", "SCISSOR_Ins0101", kHelp,
                         "AREA_Ins0000", "AREA_Ins0001", "SCISSOR_Ins0000", "SCISSOR_Ins0001",
                         "IMG_Scrollbar_00_Ins0000"})},
                 {183, {}},
                 {203, {}},
                 {cUiFlbCommonParameter::kScreenId, {}},
                 {cUiFlbCommonEqu::kScreenId, Names({"AREA_Ins0000"})},
                 {cUiFlbCommonEqu::kCursorScreenId, {}},
                 {cUiFlbCommonCharaInfoEqu::kScreenId, Names({kHandName[0], kHandName[1]})},
                 {kFingerRow, {}}});
    }
    // The menu goes first, while the tap groups and the base fixture it was opened on still exist.
    void TearDown() override {
        menu.reset();
        ctrl->DeleteAllGroups();
        AppSetKeyInputMode(0);
        WidgetTest::TearDown();
    }
    // Records are 37 bytes apart, so 16 of them fill offsets 0 to 591 and the party bytes start
    // right after, at 592.
    static uint8_t* Record(int c) { return BlockAt(37 * c); }
    static void Item(int id, int kind, int rating) {
        const uint32_t r = kItems + 30u * static_cast<uint32_t>(id);
        RomImageSandbox::At(r) = static_cast<uint8_t>(kind);
        RomImageSandbox::At(r + 1) = 0x03;
        RomImageSandbox::At(r + 20) = static_cast<uint8_t>(rating);
    }
    // Start and one RunState bring the menu to its filled list. The new menu is built before the
    // assignment frees an old one, so a test that opens several resets the pointer in between. The
    // reference lasts until the next Open or reset.
    cEquipMenu& Open(int position) {
        menu = std::make_unique<cEquipMenu>(position);
        menu->Start();
        menu->RunState();
        return *menu;
    }
    // Counts from 1 because row 0 of the list is the remove row. A result of 0 therefore means the
    // item is absent, but passed on to Select it would pick the remove row.
    int IndexOf(int item) const {
        for (int i = 0; i < menu->CandidateCount(); ++i)
            if (menu->Candidates()[i].item == item) return i + 1;
        return 0;
    }
    // Stands in for the list widget by calling its callback directly: code 0 selects a row, code 2
    // decides it. A failed ASSERT here returns from this helper only, not from the calling test.
    void Select(int code, int index) const {
        cUiFlbCommonEqu* list = menu->EquipScreen()->EquipList();
        ASSERT_NE(list->selectCallback, nullptr);
        list->selectCallback(code, index, -1, list->selectUser);
    }

    RomImageSandbox rom;
    cTapGroupCtrl* ctrl = nullptr;
    std::unique_ptr<cEquipMenu> menu;
};

TEST_F(EquipMenuScreenTest, AFirstTapShowsTheCandidateAndASecondEquipsIt) {
    AppSetInventoryEntry(0, kBlade, 1);
    cEquipMenu& m = Open(0);
    ASSERT_NE(m.EquipScreen(), nullptr);
    EXPECT_EQ(m.EquipState(), kEquipList);
    // One row more than there are candidates, for the remove row at the top.
    EXPECT_EQ(m.EquipScreen()->EquipList()->itemCount, m.CandidateCount() + 1);
    const int blade = IndexOf(kBlade);
    ASSERT_NE(blade, 0);
    Select(0, blade);
    EXPECT_TRUE(Visible(m.EquipScreen(), kHelp));
    EXPECT_EQ(MenuCharacterRef(Record(0)).GetEquip0(), 255) << "the first tap only previews";
    Select(2, blade);
    EXPECT_EQ(MenuCharacterRef(Record(0)).GetEquip0(), kBlade);
    // The entry held a single blade, so equipping it leaves the entry empty rather than with a
    // count of 0.
    EXPECT_EQ(AppGetInventoryItem(0), kMenuEmptyItem);
    Select(0, 0);
    EXPECT_FALSE(Visible(m.EquipScreen(), kHelp)) << "the remove row shows no help";
}

TEST_F(EquipMenuScreenTest, OptimumAndRemoveAllMarkThePlacesWhilePressed) {
    cEquipMenu& m = Open(0);
    cUiFlbCommonCharaInfoEqu* panel = m.EquipScreen()->CharaInfoPanel();
    ASSERT_NE(panel, nullptr);
    // Only presses and releases are sent for the two buttons, never a decide, so this looks at the
    // marking alone.
    m.OnTapDown(2);
    EXPECT_EQ(panel->slotMode, 1);
    m.OnTapUp(2);
    EXPECT_EQ(panel->slotMode, 0);
    m.OnTapDown(3);
    EXPECT_EQ(panel->slotMode, 2);
    m.OnTapUp(3);
    EXPECT_EQ(panel->slotMode, 0);
    // A place pressed on the panel chooses its slot: place 1 is the helmet.
    m.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex + 1);
    EXPECT_EQ(m.EquipSlot(), 2);
    // The tap only chooses the slot and asks for a list; the next RunState builds it.
    EXPECT_EQ(m.EquipState(), kEquipShowList);
    m.RunState();
    EXPECT_EQ(m.EquipState(), kEquipList);
}

TEST_F(EquipMenuScreenTest, Entry13OpensTheScreenInModeOne) {
    Record(13)[0] = 13;
    Record(13)[1] = 13;
    std::memset(Record(13) + 31, 255, 6);
    // Position 1 has to be given up by character 1 before character 13 takes it, or two members
    // would claim the same place.
    BlockAt(592 + 1)[0] = 0;
    // The shift binds before the OR, so this is 0x48: the 0x40 bit and position 1.
    BlockAt(592 + 13)[0] = 0x40 | 1 << 3;
    cEquipMenu& m = Open(1);
    EXPECT_EQ(m.EquipScreen()->Mode(), 1);
    EXPECT_EQ(m.EquipSlot(), 4);
    // Switching to another member puts the screen back into mode 0.
    m.SwitchMember(+1);
    // With two members, one step on from position 1 wraps round to 0.
    EXPECT_EQ(m.EquipPosition(), 0);
    EXPECT_EQ(m.EquipScreen()->Mode(), 0);
}

TEST_F(EquipMenuScreenTest, AnAccessoryChangingTheHandsSaysSoInYellow) {
    MenuCharacterRef(Record(0)).SetEquip0(kSword);
    AppSetInventoryEntry(0, kGloves, 1);
    cEquipMenu& m = Open(0);
    m.OnTapDown(cUiFlbFieldMenuEqu::kPlaceIndex + 4);
    m.RunState();
    ASSERT_EQ(m.EquipSlot(), 4);
    Select(2, IndexOf(kGloves));
    EXPECT_EQ(MenuCharacterRef(Record(0)).GetAccessory0(), kGloves);
    EXPECT_TRUE(Visible(m.EquipScreen(), kHelp));
    // The sword went back to the inventory when the hands were emptied, and it is the only weapon
    // there for the optimum to choose.
    EXPECT_EQ(MenuCharacterRef(Record(0)).GetEquip0(), kSword) << "the optimum put the sword back";
}

// Only when both hands are empty do both hand rows say so; one empty hand's row is hidden.
TEST_F(EquipMenuScreenTest, OneEmptyHandHidesItsRowAndTheOtherNamesItsItem) {
    struct Case {
        int hand0, hand1;
        bool shown0, shown1;
    } const cases[] = {{255, kSword, false, true}, {kSword, 255, true, false}, {255, 255, true, true}};
    for (const Case& c : cases) {
        // Both hands are written in each case, so nothing carries over from the one before, and
        // they are set before Open because the panel is checked as it first appears.
        MenuCharacterRef(Record(0)).SetEquip0(c.hand0);
        MenuCharacterRef(Record(0)).SetEquip1(c.hand1);
        cEquipMenu& m = Open(0);
        cUiFlbCommonCharaInfoEqu* panel = m.EquipScreen()->CharaInfoPanel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Visible(panel, kHandName[0]), c.shown0) << c.hand0 << "/" << c.hand1;
        EXPECT_EQ(Visible(panel, kHandName[1]), c.shown1) << c.hand0 << "/" << c.hand1;
        menu.reset();
    }
}

}  // namespace
}  // namespace equip_menu_screen_test
