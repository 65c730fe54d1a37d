// The status menu's texts on a headless status screen: the command-change button only for
// the character of picture 12, the equipment names with the empty-hands rule, and the
// command texts of the shown commands.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../screens/common_widget_fixture.h"
#include "../ui/mes_test_support.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/handheld_menu.h"
#include "menus/status_menu.h"
#include "screens/common_panels.h"
#include "ui/flb_shape.h"
#include "ui/mes_mgr.h"
#include "ui/mes_text.h"
#include "ui/tap_group.h"

namespace status_menu_screens_test {

namespace {

using screenlayout::Instance;
using screenlayout::Names;

// Checks which texts and buttons of the status screen become visible, and in what colour, for
// given character records. The fixture builds the screen from a list of instance names, without
// real layout data, and sets up the message system that the texts need. A test writes records into
// emulated memory with Member, calls one of the Show methods of the string object, and reads the
// result back from the screen's instances. The records are read again on each call, so a test can
// change a byte and show the same screen once more.
std::vector<Instance> Numbered(const char* stem, int first, int last) {
    std::vector<Instance> names;
    for (int n = first; n <= last; ++n) {
        char name[80];
        std::snprintf(name, sizeof name, "%s%04d", stem, n);
        names.push_back({name});
    }
    return names;
}

class StatusScreensTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        EmuResetCpuState();
        EmuSaveContext();
        ASSERT_EQ(mes_test::Register(mes_test::Fixture()), 0);
        UiMesMgrInit();
        ASSERT_NE(UiGetTapGroupCtrl(), nullptr);
        UiGetTapGroupCtrl()->DeleteAllGroups();
        std::vector<Instance> names = Numbered("TAP_Ins", 1, 3);
        for (auto part : {Numbered("MES_LC_h_com_mes_Ins", 0, 6), Numbered("MES_LC_h_itm_mes_Ins", 0, 5),
                          Numbered("MES_LC_num_Ins", 0, 1),
                          Names({"COMMON_Common_anime_Btn_Arrow_00_On_Ins0000",
                                 "COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", "COMMON_Common_Status_Ins0000",
                                 "COMMON_Common_Parameter_Ins0000", "COMMON_Common_anime_Btn_008_On_Ins0000",
                                 "IMG_Btn_008_Df_Ins0000", "MES_CC_hcamp_str_table830_Ins0000"})})
            names.insert(names.end(), part.begin(), part.end());
        Layouts({{cUiFlbFieldMenuStatus::kScreenId, names},
                 {203, {}},
                 {185, {}},
                 {cUiFlbCommonStatus::kScreenId, {}},
                 {cUiFlbCommonParameter::kScreenId, {}},
                 {kFingerRow, {}}});
        const int h = UiCreateScreen(cUiFlbFieldMenuStatus::kScreenId, -1, nullptr, 0x800010);
        screen = dynamic_cast<cUiFlbFieldMenuStatus*>(UiGetScreen(h));
        ASSERT_NE(screen, nullptr);
        screen->Init(h, h);
        // The sixteen records lie 37 bytes apart. 0xFF in byte 0 is no character's number, so a
        // test starts without members and adds its own through Member.
        for (int c = 0; c < 16; ++c) BlockAt(37 * c)[0] = 0xFF;
        strings.Init(MenuHandheldTextTiles(), 15, 2);
    }
    void TearDown() override {
        UiGetTapGroupCtrl()->DeleteAllGroups();
        WidgetTest::TearDown();
        UiMesMgrShutdown();
        mes_test::Unregister();
    }
    // Fills the record of character c and returns it, so that a test can change single bytes
    // afterwards. Bytes 22 to 25 are the command slots, where 0 is a real command and 255 an empty
    // slot; bytes 31 to 36 are the equipment, left empty, with the two hands first. The byte at
    // 592 + c, just past the records (16 x 37 = 592), holds the position from bit 3 up: position 1
    // gives 0x48.
    static uint8_t* Member(int c, int position, int picture) {
        uint8_t* r = BlockAt(37 * c);
        std::memset(r, 0, 37);
        r[0] = static_cast<uint8_t>(c);
        r[1] = static_cast<uint8_t>(picture);
        r[22] = 0;
        r[23] = r[24] = r[25] = 255;
        r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        *BlockAt(592 + c) = static_cast<uint8_t>(0x40 | position << 3);
        return r;
    }

    cUiFlbFieldMenuStatus* screen = nullptr;
    cMenuStringStatus strings;
};

TEST_F(StatusScreensTest, TheCommandButtonIsOnlyForPictureTwelve) {
    Member(12, 0, 12);
    Member(3, 1, 3);
    // The second argument is the position, not the character: 0 finds character 12 and 1 finds
    // character 3. Tap area 3 has to follow the button, or a hidden button would still answer
    // taps.
    strings.ShowParameters(screen, 0);
    EXPECT_TRUE(Visible(screen, "IMG_Btn_008_Df_Ins0000"));
    EXPECT_TRUE(Visible(screen, "MES_CC_hcamp_str_table830_Ins0000"));
    EXPECT_TRUE(screen->IsTapEnabled(3));
    strings.ShowParameters(screen, 1);
    EXPECT_FALSE(Visible(screen, "IMG_Btn_008_Df_Ins0000"));
    EXPECT_FALSE(Visible(screen, "MES_CC_hcamp_str_table830_Ins0000"));
    EXPECT_FALSE(screen->IsTapEnabled(3));
    strings.ShowParameters(screen, 0, true);
    EXPECT_FALSE(Visible(screen, "IMG_Btn_008_Df_Ins0000")) << "told to hide it";
    strings.ShowParameters(screen, 0);
    EXPECT_TRUE(screen->IsTapEnabled(3)) << "back for the character of picture 12";
}

TEST_F(StatusScreensTest, EmptyHandsNameTheEmptyItemOnlyWhenBothAreEmpty) {
    uint8_t* r = Member(0, 0, 0);
    r[33] = 40;  // equipment slot 2
    // Text n belongs to equipment byte 31 + n. Both hands are 255 here, so texts 0 and 1 show the
    // empty item, while the empty slots 3 and 4 stay blank. Once byte 32 is filled, the empty
    // first hand goes blank as well.
    strings.ShowEquipment(screen, 0, 0);
    EXPECT_TRUE(Visible(screen, "MES_LC_h_itm_mes_Ins0000"));
    EXPECT_TRUE(Visible(screen, "MES_LC_h_itm_mes_Ins0001"));
    EXPECT_TRUE(Visible(screen, "MES_LC_h_itm_mes_Ins0002"));
    EXPECT_FALSE(Visible(screen, "MES_LC_h_itm_mes_Ins0003"));
    EXPECT_FALSE(Visible(screen, "MES_LC_h_itm_mes_Ins0004"));
    r[32] = 7;  // one hand holds something
    strings.ShowEquipment(screen, 0, 0);
    EXPECT_FALSE(Visible(screen, "MES_LC_h_itm_mes_Ins0000"));
    EXPECT_TRUE(Visible(screen, "MES_LC_h_itm_mes_Ins0001"));
}

TEST_F(StatusScreensTest, CommandTextsShowTheShownCommandsAndNoneForCharacterThirteen) {
    uint8_t* r = Member(0, 0, 0);
    r[22] = 0;
    r[23] = 255;
    r[24] = 5;
    strings.ShowCommands(screen, 0, 4, 0);
    EXPECT_TRUE(Visible(screen, "MES_LC_h_com_mes_Ins0000"));
    EXPECT_FALSE(Visible(screen, "MES_LC_h_com_mes_Ins0001"));
    EXPECT_TRUE(Visible(screen, "MES_LC_h_com_mes_Ins0002"));
    // A weapon-bound command without its weapon is greyed; the others keep their colour.
    const auto colour = [&](const char* name) -> int32_t {
        // A missing instance or message gives 0, which differs from the -1 of an unchanged colour,
        // so an absent text cannot pass for an ungreyed one.
        const CFlbShapeRecord* record = screen->FindInstance(name);
        const cSpMessage* message = record != nullptr ? UiMesPeekMessage(record->message) : nullptr;
        return message != nullptr ? message->Template().Colour() : 0;
    };
    r[23] = 7;
    strings.ShowCommands(screen, 0, 4, 0);
    EXPECT_TRUE(Visible(screen, "MES_LC_h_com_mes_Ins0001"));
    EXPECT_EQ(static_cast<uint32_t>(colour("MES_LC_h_com_mes_Ins0001")), cMenuStringStatus::kGrey);
    EXPECT_EQ(colour("MES_LC_h_com_mes_Ins0000"), -1);
    // Command 0 was shown for character 0, so slot 0 stays blank here because of the character and
    // not the command. The calls before left texts 0 to 2 visible, so they must be actively
    // hidden.
    Member(13, 1, 13)[22] = 0;
    strings.ShowCommands(screen, 13, 4, 0);
    for (int i = 0; i < 4; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "MES_LC_h_com_mes_Ins%04d", i);
        EXPECT_FALSE(Visible(screen, name)) << name;
    }
}

TEST_F(StatusScreensTest, AUsableCommandLosesTheGreyOfTheCharacterShownBefore) {
    // Item 10 is a hand item of kind 1 with bit 0x02 in its byte 19: command 7 is usable
    // with it in hand.
    uint8_t* item = EmuMemory::Rom() + (0x0862CC64 + 30 * 10 - kEmuRomBase);
    const uint8_t kept[2] = {item[0], item[19]};
    // The destructor puts the two item bytes back on leaving the test, even when a failed ASSERT
    // returns early; later tests read the same emulated ROM.
    struct Restore {
        uint8_t* item;
        const uint8_t* kept;
        ~Restore() {
            item[0] = kept[0];
            item[19] = kept[1];
        }
    } restore{item, kept};
    item[0] = 1;
    item[19] = 0x02;
    uint8_t* without = Member(0, 0, 0);
    without[23] = 7;
    uint8_t* with = Member(1, 1, 1);
    with[23] = 7;
    with[31] = 10;
    const auto colour = [&](const char* name) -> int32_t {
        const CFlbShapeRecord* record = screen->FindInstance(name);
        const cSpMessage* message = record != nullptr ? UiMesPeekMessage(record->message) : nullptr;
        return message != nullptr ? message->Template().Colour() : 0;
    };
    strings.ShowCommands(screen, 0, 4, 0);
    ASSERT_EQ(static_cast<uint32_t>(colour("MES_LC_h_com_mes_Ins0001")), cMenuStringStatus::kGrey);
    // Both characters hold command 7 in slot 1 and share one text instance, so the grey from the
    // call before would remain unless the colour is set again for usable commands too.
    strings.ShowCommands(screen, 1, 4, 0);
    EXPECT_TRUE(Visible(screen, "MES_LC_h_com_mes_Ins0001"));
    EXPECT_EQ(colour("MES_LC_h_com_mes_Ins0001"), -1) << "the same command, usable for this character";
}

}  // namespace

}  // namespace status_menu_screens_test
