// The screen hooks of game code over headless layouts: staff-roll flashes and their name
// labels, the event flash's place and colour, the start-up notice and the two
// battle-interface switches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/field_win_screens.h"
#include "../ui/mes_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "battle_ui/battle_command.h"
#include "common/pending_call.h"
#include "store/param_record.h"
#include "machine/memory_map.h"
#include "bridges/ui_bridges.h"
#include "render/fade_controls.h"
#include "render/palette_effects.h"
#include "screens/battle_switches.h"
#include "screens/field_overlays.h"
#include "screens/notice.h"
#include "screens/screen_hooks.h"
#include "screens/staffroll_flash.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_player.h"
#include "ui/flb_shape.h"
#include "ui/screen_table.h"
#include "ui/mes_mgr.h"

namespace screen_hooks_test {

namespace {

using screenlayout::Instance;

// The labels planted in every staff-roll flash layout. Following counts over this same list, so
// its result lies between 0 and 3.
const char* const kNameLabels[] = {"MES_CC_ENDING_NAME02_Ins0000", "MES_CC_ENDING_NAME03_Ins0000",
                                   "MES_CC_ENDING_NAME08_Ins0000"};

// Finds the byte and bit of the flag, then writes the byte back with only that bit changed, so
// flags that share the byte keep their values.
void SetEventFlag(uint32_t flag, bool on) {
    uint32_t address = 0, mask = 0;
    EmuGetEventFlagBit(flag, &address, &mask);
    const EmuByte byte{address};
    byte.Set(on ? (byte.Get() | mask) : (byte.Get() & ~mask));
}

// Plants small layouts for the screens under test and looks at the screen manager's records to see
// what the hooks opened, closed or refused.
class ScreenHooksTest : public mes_test::MesTest {
protected:
    void SetUp() override {
        MesTest::SetUp();
        UiResetScreenHookState();
        // One instance list serves all the flashes: three name labels and the two language
        // pictures. Differences between flashes in the tests therefore come from the hooks and not
        // from the layouts.
        std::vector<Instance> flash;
        for (const char* name : kNameLabels) flash.push_back({name});
        flash.push_back({"IMG_JPNname_Ins0000"});
        flash.push_back({"IMG_USname_Ins0000"});
        std::vector<std::pair<int, std::vector<Instance>>> rows;
        // Flash n uses table row 278 + n, so the 15 flashes take rows 278 to 292.
        for (int n = 0; n < 15; ++n) rows.push_back({278 + n, flash});
        rows.push_back({275, {}});
        rows.push_back({144, {}});
        EXPECT_TRUE(screenlayout::WriteRows(screens.folder, rows));
        // These two flags decide whether a flash takes an ending name. They are cleared here so
        // that each test starts from the same state.
        for (uint32_t flag : {764u, 765u}) SetEventFlag(flag, false);
    }
    void TearDown() override {
        // The screens are closed while the base fixture is still up, also when a test stopped
        // early at a failed ASSERT.
        UiStaffrollFlashClose();
        UiEventFlashClose();
        UiNoticeClose();
        UiResetScreenHookState();
        touch_test::ClearTouches();
        MesTest::TearDown();
    }
    // Taken before and after a call, this count shows that an open was refused, whichever row it
    // might have used.
    int Live() const { return static_cast<int>(screens.mgr->Records().size()); }
    // The one live screen of a table row's id string.
    cUiFlbBase* Row(int row) const {
        // Matches by id string, comparing at most one character less than the array holds, so a
        // longer table id still matches a shortened copy. Records without a screen are skipped,
        // and null means that the row is not open.
        for (const auto& r : screens.mgr->Records())
            if (r.screen != nullptr &&
                std::strncmp(r.screen->idString, UiScreenTable[row].id, sizeof r.screen->idString - 1) == 0)
                return r.screen;
        return nullptr;
    }
    // False means either hidden or absent from the layout, so a false result alone does not prove
    // that the object exists.
    static bool Visible(cUiFlbBase* screen, const char* name) {
        CFlbObjectManager& objects = screen->Layout()->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }
    static bool Paused(cUiFlbBase* screen) {
        return (screen->Layout()->GetRootTimeline().flags & CFlbPlayer::kPaused) != 0;
    }
    // A label that is missing from the layout counts as not following. The comparison adds 0 or 1
    // for each name.
    static int Following(cUiFlbBase* screen) {
        int n = 0;
        for (const char* name : kNameLabels) {
            CFlbShapeRecord* r = screen->FindInstance(name);
            n += r != nullptr && r->textFollowsColour != 0;
        }
        return n;
    }

    fieldwin::Screens screens;
};

TEST_F(ScreenHooksTest, StaffrollFlashNameLabelsAndRange) {
    // The second number says how many of the three labels take the flash's colour: two in flash 3,
    // one in flash 1, none in flashes 0 and 13.
    struct Case {
        int n;
        int following;
    } const cases[] = {{3, 2}, {0, 0}, {1, 1}, {13, 0}};
    for (const Case& c : cases) {
        UiStaffrollFlashOpen(c.n, 255);
        cUiFlbBase* flash = Row(278 + c.n);
        ASSERT_NE(flash, nullptr) << c.n;
        EXPECT_EQ(Following(flash), c.following) << c.n;
        EXPECT_NE(flash->Drawer()->clearDepth, 0) << c.n;
        const int live = Live();
        // Flash 4 is in range and has a layout, so only the flash already open can stop it.
        UiStaffrollFlashOpen(4, 255);  // one flash at a time
        EXPECT_EQ(Live(), live);
        UiStaffrollFlashClose();
        EXPECT_EQ(Row(278 + c.n), nullptr) << c.n;
    }
    // Rows after the last flash are other screens: nothing opens.
    const int live = Live();
    // 15 would reach row 293, just past the last flash, and -1 would reach row 277, just before
    // the first. 300 is far outside.
    for (int n : {15, -1, 300}) UiStaffrollFlashOpen(n, 255);
    EXPECT_EQ(Live(), live);
}

TEST_F(ScreenHooksTest, StaffrollFlashNamePictureFollowsLanguage) {
    for (int language : {0, 1}) {
        // The language is set before the flash opens, and each pass opens a new flash, so the
        // pictures are checked as the open leaves them.
        Start(language);
        UiStaffrollFlashOpen(2, 255);
        cUiFlbBase* flash = Row(280);
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(Visible(flash, "IMG_JPNname_Ins0000"), language == 0);
        EXPECT_EQ(Visible(flash, "IMG_USname_Ins0000"), language != 0);
        UiStaffrollFlashClose();
    }
}

TEST_F(ScreenHooksTest, StaffrollFlashTakesEndingNamesWhileTheirFlagsAreClear) {
    char text[128] = {};
    UiMesGetText(6117, text, sizeof text);
    char expected[27] = {};
    // At most 26 bytes are copied into 27 zeroed ones, so the expected name stays terminated even
    // when the message is longer.
    std::strncpy(expected, text, 26);
    MobileNameView& names = cMobileAdditionalParam::GetInstance()->Names();
    // Kind 12 goes with flag 764 and kind 13 with flag 765; a set flag keeps the stored name. Kind
    // 11 takes nothing even with the flag clear.
    struct Case {
        int kind;
        uint32_t flag;
        bool flagSet;
        bool taken;
    } const cases[] = {{12, 764, false, true}, {13, 765, false, true}, {12, 764, true, false}, {13, 765, true, false}, {11, 764, false, false}};
    for (const Case& c : cases) {
        // All three names are refilled for each case, so a name taken earlier cannot pass for a
        // new one, and a write to the wrong slot shows up.
        for (int n : {11, 12, 13}) names.SetName(n, "KEEP", 27);
        SetEventFlag(c.flag, c.flagSet);
        UiStaffrollFlashOpen(5, c.kind);
        for (int n : {11, 12, 13})
            EXPECT_STREQ(names.GetName(n), n == c.kind && c.taken ? expected : "KEEP") << c.kind << " name " << n;
        UiStaffrollFlashClose();
        SetEventFlag(c.flag, false);
    }
}

TEST_F(ScreenHooksTest, StaffrollFlashHoldsItsLastFrame) {
    UiStaffrollFlashOpen(1, 255);
    cUiFlbBase* flash = Row(279);
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(flash->GotoAndPlay(0));
    // In a layout of one frame, frame 0 is already the last, so the check that an early call does
    // not pause applies only to longer ones.
    if (flash->GetFrameCount() > 1) {
        UiStaffrollFlashHoldEnd();
        EXPECT_FALSE(Paused(flash));
    }
    // Frames count from 0, so the last one is the frame count minus 1.
    flash->GotoAndPlay(flash->GetFrameCount() - 1);
    UiStaffrollFlashHoldEnd();
    EXPECT_TRUE(Paused(flash));
}

TEST_F(ScreenHooksTest, EventFlashPlaceAndColour) {
    // The flash opens in the renderer's event colour, overlay colour A.
    uint8_t* colourA = GfxGetOverlayColours();
    // The colour bytes belong to the renderer and outlive this test, so they are put back after
    // each use.
    const uint8_t saved[3] = {colourA[0], colourA[1], colourA[2]};
    colourA[0] = 0x10, colourA[1] = 0x20, colourA[2] = 0x30;
    UiEventFlashSetPos(48, 96);  // closed: nothing
    UiEventFlashOpen();
    // Restored before the flash is checked: the colour found below must be what the open took, not
    // a later read of the renderer's bytes.
    std::memcpy(colourA, saved, 3);
    cUiFlbBase* flash = Row(275);
    ASSERT_NE(flash, nullptr);
    EXPECT_NE(flash->Drawer()->clearDepth, 0);
    ASSERT_NE(flash->Layout(), nullptr);
    // This points into the live layout, so the second colour check further down sees the new
    // values through the same pointer.
    const int16_t* mul = flash->Layout()->overrides.colour.mul;
    EXPECT_EQ((std::vector<int>{mul[0], mul[1], mul[2], mul[3]}), (std::vector<int>{0x10, 0x20, 0x30, 255}));
    // The position 48, 96 is the flash's zero point. 100, 50 then gives offsets of 100 - 48 = 52
    // and 50 - 96 = -46.
    UiEventFlashSetPos(48, 96);
    EXPECT_EQ(flash->offsetX, 0);
    EXPECT_EQ(flash->offsetY, 0);
    UiEventFlashSetPos(100, 50);
    EXPECT_EQ(flash->offsetX, 52);
    EXPECT_EQ(flash->offsetY, -46);
    // While the event flash byte is set, the renderer's frame step hands the flash its
    // colour: here colour A as it stands, with no fixed colour.
    const int mathB = GfxGetColourMathB();
    const uint8_t flashByte = EmuMapRead8(0x02000781);
    // Colour math B is set to 0 for this one step; its old value and the flash byte are restored
    // before the result is compared.
    GfxSetColourMathB(0);
    EmuMapWrite8(0x02000781, 1);
    colourA[0] = 0x40, colourA[1] = 0x50, colourA[2] = 0x60;
    GfxRunFieldPaletteQueue(nullptr, nullptr, nullptr);
    std::memcpy(colourA, saved, 3);
    EmuMapWrite8(0x02000781, flashByte);
    GfxSetColourMathB(mathB);
    EXPECT_EQ((std::vector<int>{mul[0], mul[1], mul[2], mul[3]}), (std::vector<int>{0x40, 0x50, 0x60, 255}));
    const int live = Live();
    UiEventFlashOpen();
    EXPECT_EQ(Live(), live);
    UiEventFlashClose();
    EXPECT_EQ(Row(275), nullptr);
}

TEST_F(ScreenHooksTest, NoticeKindTwoIsNeverConfirmed) {
    UiNoticeOpen();
    EXPECT_NE(Row(37), nullptr);
    // The kinds change on one open notice. The same touch confirms kinds 0 and 1 while it is down,
    // and has no effect for kind 2.
    for (int kind : {0, 1, 2}) {
        UiNoticeSetKind(kind);
        touch_test::Touch(touch_test::Ev::kDown, 100, 100);
        EXPECT_EQ(UiNoticeIsConfirmed(), kind == 2 ? 0 : 1) << kind;
        touch_test::Touch(touch_test::Ev::kUp, 100, 100);
        // Touches are dropped between kinds, so one kind's touch cannot confirm the next.
        touch_test::ClearTouches();
        EXPECT_EQ(UiNoticeIsConfirmed(), 0) << kind;
    }
    UiNoticeClose();
    EXPECT_EQ(Row(37), nullptr);
}

TEST_F(ScreenHooksTest, BattleSwitches) {
    // Any nonzero request reads back as 1, so 5 gives 1. The 0 in between shows that the request
    // can be withdrawn and made again.
    for (int flag : {5, 0, 1}) {
        UiSetBattleTutorialRequest(flag);
        EXPECT_EQ(BCmdGetTutorialRequest(), flag != 0 ? 1 : 0);
    }
    UiSetBattleTutorialRequest(0);
    MobileOptionView& options = cMobileAdditionalParam::GetInstance()->Options();
    const uint8_t saved = options.GetCommandLayout();
    // Any layout other than 0 counts as the new one, including 7. The option is shared, so its old
    // value is put back at the end.
    for (uint8_t layout : {0, 1, 7}) {
        options.SetCommandLayout(layout);
        EXPECT_EQ(UiIsNewBattleLayout(), layout != 0 ? 1 : 0);
    }
    options.SetCommandLayout(saved);
}

}  // namespace

}  // namespace screen_hooks_test
