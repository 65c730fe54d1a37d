// The character panel filler: the points' colours by the eighth rule, and a knocked-out
// member's class text, grey texts and empty icon slots, observed on a headless panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "../ui/mes_test_support.h"
#include "machine/cpu_state.h"
#include "menus/character_panel.h"
#include "screens/common_chara_select.h"
#include "screens/common_panels.h"
#include "store/rom_views.h"
#include "support/rom_image.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"

namespace character_panel_test {

namespace {

using screenlayout::Instance;

constexpr const char* kHp = "MES_RC_num_hp_Ins0000";
constexpr const char* kJob = "MES_LC_h_job_mes_Ins0000";
constexpr const char* kIcons[5] = {"NULL_STATUS_Ins0000", "NULL_STATUS_Ins0001", "NULL_STATUS_Ins0002",
                                   "NULL_STATUS_Ins0003", "NULL_STATUS_Ins0004"};
// The nine value texts that turn grey for a knocked-out member.
constexpr const char* kValueTexts[9] = {kJob,
                                        "MES_RC_num_lv_Ins0000",
                                        kHp,
                                        "MES_RC_num_maxhp_Ins0000",
                                        "MES_RC_num_mp_Ins0000",
                                        "MES_RC_num_maxmp_Ins0000",
                                        "MES_LC_h_cha_mes_Ins0000",
                                        "MES_CC_hcamp_str_table557_Ins0000",
                                        "MES_CC_hcamp_str_table557_Ins0001"};

class CharacterPanelTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The stat rule runs on the game's context, as it does once game code entered the menus.
        EmuResetCpuState();
        EmuSaveContext();
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        std::vector<Instance> names;
        for (const char* name : kValueTexts) names.push_back({name});
        for (const char* name : kIcons) names.push_back({name});
        for (const char* name : {"MES_LC_hcamp_str_table100_Ins0000", "MES_LC_hcamp_str_table101_Ins0000",
                                 "MES_LC_hcamp_str_table103_Ins0000", "MES_LC_h_magna_mes_Ins0000",
                                 "NULL_IMG_Ico_Crystal_00_Ins0000", "IMG_Btn_008_Df_Ins0000", "NULL_STAR_Ins0000"})
            names.push_back({name});
        Layouts({{cUiFlbCommonStatus::kScreenId, names}});
        handle = UiCreateScreen(cUiFlbCommonStatus::kScreenId, -1, nullptr, 0x800000);
        panel = dynamic_cast<cUiFlbCommonStatus*>(UiGetScreen(handle));
        ASSERT_NE(panel, nullptr);
        // Character 0: actor 0, level 10, 100 HP and 50 MP at most, no beast, no status.
        uint8_t* r = BlockAt(0);
        r[8] = 10;
        r[11] = 100;
        r[15] = 50;
        r[30] = 255;
    }
    void TearDown() override {
        WidgetTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }

    static void SetHp(int hp) {
        BlockAt(9)[0] = static_cast<uint8_t>(hp);
        BlockAt(9)[1] = static_cast<uint8_t>(hp >> 8);
    }

    // The colour the named text is drawn in (0 when it has no message).
    int32_t ColourOf(const char* name) const {
        CFlbShapeRecord* record = panel->FindInstance(name);
        cSpMessage* message = record != nullptr ? UiMesPeekMessage(record->message) : nullptr;
        return message != nullptr ? message->Template().Colour() : 0;
    }
    std::string LabelOf(const char* name) const {
        CFlbShapeRecord* record = panel->FindInstance(name);
        return record != nullptr ? record->label : "";
    }
    int IconsShown() const {
        int n = 0;
        for (const char* name : kIcons) n += Visible(panel, name) ? 1 : 0;
        return n;
    }

    int handle = -1;
    cUiFlbCommonStatus* panel = nullptr;
};

TEST_F(CharacterPanelTest, CurrentHpIsRedAtZeroYellowUpToAnEighthWhiteAbove) {
    struct Case {
        int hp;
        uint32_t colour;
    } const cases[] = {{0, kUiZeroColour}, {12, kUiRaisedColour}, {13, kUiValueColour}, {100, kUiValueColour}};
    cCommonMenu menu;
    for (const Case& c : cases) {
        SetHp(c.hp);
        menu.MenuFillCharacterPanel(panel, 0, false);
        EXPECT_EQ(static_cast<uint32_t>(ColourOf(kHp)), c.colour) << c.hp << "/100";
        EXPECT_EQ(static_cast<uint32_t>(ColourOf("MES_RC_num_maxhp_Ins0000")), kUiValueColour) << c.hp;
    }
    // A living member without statuses shows its class title.
    EXPECT_TRUE(Visible(panel, kJob));
    EXPECT_EQ(LabelOf(kJob), std::string("MES_LC_") + UiMesLabelById(MenuClassTitleMessageId(0), 1));
    EXPECT_EQ(static_cast<uint32_t>(ColourOf("MES_LC_h_cha_mes_Ins0000")), kUiValueColour);
    EXPECT_EQ(IconsShown(), 0);
}

TEST_F(CharacterPanelTest, KnockedOutMemberShowsItsMessageGreyTextsAndNoIcons) {
    SetHp(40);
    BlockAt(20)[0] = 0x40 | 0x20;  // two statuses: two icons, the class text hidden
    cCommonMenu menu;
    menu.MenuFillCharacterPanel(panel, 0, false);
    EXPECT_EQ(IconsShown(), 2);
    EXPECT_FALSE(Visible(panel, kJob));

    BlockAt(20)[0] |= 0x80;
    menu.MenuFillCharacterPanel(panel, 0, false);
    ASSERT_NE(UiMesLabelById(1924, 1), nullptr);
    EXPECT_EQ(LabelOf(kJob), std::string("MES_LC_") + UiMesLabelById(1924, 1));
    EXPECT_TRUE(Visible(panel, kJob));
    EXPECT_EQ(IconsShown(), 0) << "a panel filled before for the living member keeps no icons";
    // The separators' labels are not in the test messages: they carry no colour to see.
    for (int n = 0; n < 7; ++n) EXPECT_EQ(static_cast<uint32_t>(ColourOf(kValueTexts[n])), kUiGreyColour) << kValueTexts[n];
}

TEST_F(CharacterPanelTest, SixStatusesFillOnlyTheFiveSlots) {
    SetHp(40);
    BlockAt(20)[0] = 0x40 | 0x20 | 0x10 | 0x04 | 0x02 | 0x01;
    MenuFillCharacterPanelOnce(handle, 0, false);
    EXPECT_EQ(IconsShown(), 5);
    EXPECT_FALSE(Visible(panel, kJob));
    // A null panel, an unknown handle or an entry without a record change nothing.
    MenuFillCharacterPanelOnce(-1, 0, false);
    cCommonMenu().MenuFillCharacterPanel(nullptr, 0, true);
    BlockAt(20)[0] = 0;
    MenuFillCharacterPanelOnce(handle, 16, false);
    EXPECT_EQ(IconsShown(), 5);
}

TEST_F(CharacterPanelTest, BeastRowOnlyForBeastActorsWhenNoneIsEquipped) {
    constexpr const char* kRow = "MES_LC_h_magna_mes_Ins0000";
    constexpr const char* kCrystal = "NULL_IMG_Ico_Crystal_00_Ins0000";
    constexpr const char* kButton = "IMG_Btn_008_Df_Ins0000";
    SetHp(40);
    cCommonMenu menu;
    menu.MenuFillCharacterPanel(panel, 0, true);
    EXPECT_FALSE(MenuAnyPhantomBeastOwned());
    EXPECT_FALSE(Visible(panel, kRow)) << "no beast owned";
    EXPECT_FALSE(Visible(panel, kButton));

    // A beast owned (the album's first, beast bits in work RAM): actors 0-11 are offered
    // the row without its crystal, with the button when asked; actor 12 never.
    EmuMemory::WorkRam()[0x02039000 - kEmuWorkRamBase] = 1;
    ASSERT_TRUE(MenuAnyPhantomBeastOwned());
    menu.MenuFillCharacterPanel(panel, 0, true);
    EXPECT_TRUE(Visible(panel, kRow));
    EXPECT_FALSE(Visible(panel, kCrystal));
    EXPECT_TRUE(Visible(panel, kButton));
    BlockAt(0)[0] = 12;
    menu.MenuFillCharacterPanel(panel, 0, true);
    EXPECT_FALSE(Visible(panel, kRow));
    EXPECT_FALSE(Visible(panel, kButton));

    EXPECT_FALSE(MenuBeastFullyTaught(255, 0));
    EXPECT_FALSE(MenuBeastFullyTaught(0, 255));
}

TEST_F(CharacterPanelTest, ABeastHasTaughtEverythingWhenEachOfItsSpellsReached100) {
    RomImageSandbox rom;
    // Beast 2 teaches spells 3 and 9 (teaching bytes 1 and 3) and nothing else.
    const uint8_t taught[5] = {3, 9, 255, 255, 255};
    for (int i = 0; i < 5; ++i) RomImageSandbox::At(0x0862A480 + 11 * 2 + 1 + 2 * i) = taught[i];
    uint8_t* progress = BlockAt(617);  // actor 0's learning table
    const struct {
        uint8_t spell3, spell9;
        bool all;
    } cases[] = {{100, 255, true}, {99, 255, false}, {100, 99, false}, {255, 100, true}, {0, 0, false}};
    for (const auto& c : cases) {
        progress[3] = c.spell3;
        progress[9] = c.spell9;
        EXPECT_EQ(MenuBeastFullyTaught(2, 0), c.all) << int(c.spell3) << " " << int(c.spell9);
    }
}

}  // namespace

}  // namespace character_panel_test
