// The character selector: select on a first tap, confirm on a second or from the pad,
// the all button that is shown without being enabled, and the panels' HP colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_widget_fixture.h"
#include "screens/common_chara_select.h"

namespace common_chara_select_test {

namespace {

using screenlayout::Names;

// Keeps selecting and confirming apart in one ordered log, since the tests turn on which of the
// two a tap produces.
struct Recorder : cUiFlbCommonCharaSelect::cListener {
    std::vector<std::string> seen;
    void Select(int entry) override { seen.push_back("select " + std::to_string(entry)); }
    void Confirm(int entry) override { seen.push_back("confirm " + std::to_string(entry)); }
};

class CharaSelectTest : public widgettest::WidgetTest {
protected:
    // Registers the selector's layout and those of its child screens before creating the selector,
    // because Create fills the four status panels that the tests then use. The listener is
    // attached last, so the log holds only what the test itself triggers.
    cUiFlbCommonCharaSelect* Build() {
        std::vector<screenlayout::Instance> own;
        // Five taps for four panels: indexes 0 to 3 belong to the panels and index 4 to the all
        // button, which has no status panel.
        for (int i = 0; i < 5; ++i) own.push_back({"TAP_Ins000" + std::to_string(i), 40 * i, 0});
        for (const char* n : {"IMG_Btn_CharaSelect_00_Df_Ins0000", "IMG_Btn_CharaSelect_00_Df_Ins0001",
                              "IMG_Btn_CharaSelect_00_Df_Ins0002", "IMG_Btn_CharaSelect_00_Df_Ins0003",
                              "IMG_Btn_012_Df_Ins0000", "MES_CC_hcamp_str_table819_Ins0000",
                              "COMMON_Common_CharaSelect_Status_Ins0000", "COMMON_Common_CharaSelect_Status_Ins0001",
                              "COMMON_Common_CharaSelect_Status_Ins0002", "COMMON_Common_CharaSelect_Status_Ins0003",
                              "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0000",
                              "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0001",
                              "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0002",
                              "COMMON_Common_anime_Btn_CharaSelect_00_On_Ins0003",
                              "COMMON_Common_anime_Btn_012_On_Ins0000"})
            own.push_back({n, -1, 40});
        Layouts({{cUiFlbCommonCharaSelect::kScreenId, own},
                 {cUiFlbCommonCharaSelectStatus::kScreenId,
                  Names({"MES_LC_h_cha_mes_Ins0000", "MES_LC_h_status_mes00_Ins0000", "MES_RC_num_hp_Ins0000",
                         "MES_RC_num_maxhp_Ins0000", "MES_RC_num_mp_Ins0000", "MES_RC_num_maxmp_Ins0000",
                         kUiStatusIconNames[0], kUiStatusIconNames[1], kUiStatusIconNames[2],
                         kUiStatusIconNames[3], kUiStatusIconNames[4]})},
                 {205, Names({})},
                 {189, Names({})}});
        const int h = UiCreateScreen(cUiFlbCommonCharaSelect::kScreenId, -1, nullptr, 0x800000);
        auto* select = dynamic_cast<cUiFlbCommonCharaSelect*>(UiGetScreen(h));
        if (select == nullptr) return nullptr;
        select->Create(h);
        select->listener = &recorder;
        return select;
    }
    // The handle must belong to an existing screen, as the result is used without a null check.
    static bool Shown(int handle) { return (UiGetScreen(handle)->flags & kUiScreenShown) != 0; }

    Recorder recorder;
};

TEST_F(CharaSelectTest, AFirstTapSelectsASecondConfirmsAndThePadConfirmsAtOnce) {
    cUiFlbCommonCharaSelect* s = Build();
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 4; ++i) ASSERT_NE(s->panels[i], nullptr) << i;
    // Panel 3 only in the shown mask: the same as an enabled one.
    s->Open(0, 0x07, 0x08);
    // The enabled mask 0x07 covers entries 0 to 2 and the shown mask 0x08 adds entry 3. Together
    // they make 0x0F, so all four panels must be shown and tappable, while bit 4 is in neither
    // mask.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown(s->panelHandles[i])) << i;
        EXPECT_TRUE(s->IsTapEnabled(s->taps[i])) << i;
    }
    EXPECT_FALSE(s->IsTapEnabled(s->taps[4])) << "the all button in neither mask";
    EXPECT_TRUE(Shown(s->effects[0]));
    const UiTapRecord* opened = UiGetMgr()->FindTap(s->ownHandle, s->taps[0]);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(int{opened->resetPending}, 1) << "the opening entry's tap state is reset";

    // Hiding a panel's entry takes its tap and button away, not the all button's.
    s->SetEntryVisible(3, false);
    EXPECT_FALSE(s->IsTapEnabled(s->taps[3]));
    EXPECT_FALSE(Visible(s, "IMG_Btn_CharaSelect_00_Df_Ins0003"));
    // The neighbouring button is checked too, so hiding one entry cannot pass by hiding them all.
    EXPECT_TRUE(Visible(s, "IMG_Btn_CharaSelect_00_Df_Ins0002"));
    s->SetEntryVisible(3, true);
    EXPECT_TRUE(s->IsTapEnabled(s->taps[3]));
    EXPECT_TRUE(Visible(s, "IMG_Btn_CharaSelect_00_Df_Ins0003"));

    // Touching down already moves the selection and its effect from entry 0 to entry 3, before
    // anything is decided and without a call to the listener.
    s->OnTapDown(s->taps[3]);
    EXPECT_EQ(s->selection, 3);
    EXPECT_TRUE(Shown(s->effects[3]));
    EXPECT_FALSE(Shown(s->effects[0]));
    // The selection is already 3 here, yet this decide only reports "select 3". Confirming depends
    // on the entry decided last, not on the selection, so it takes the next decide on the same tap
    // to give "confirm 3".
    s->OnTapDecide(s->taps[3]);
    s->SetSecondTapSound(3, 338);
    s->OnTapDecide(s->taps[3]);
    EXPECT_EQ(s->TapSound(s->taps[3], 1), 338);
    // With the cursor event set, the decide counts as coming from the pad, and entry 1 is
    // confirmed at once although it was never tapped. The flag lives in the manager, so it is
    // cleared again straight afterwards.
    UiGetMgr()->cursorEvent = 1;
    s->OnTapDecide(s->taps[1]);
    UiGetMgr()->cursorEvent = 0;
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"select 3", "confirm 3", "confirm 1"}));

    // Entries outside 0-4 change nothing.
    s->Select(5);
    s->Select(-1);
    // Still 3 after the pad confirmed entry 1: deciding records the entry in lastDecided but does
    // not move the selection.
    EXPECT_EQ(s->selection, 3);
    s->OnTapDecide(999);
    EXPECT_EQ(s->lastDecided, 1);
}

TEST_F(CharaSelectTest, TheAllButtonShownButNotEnabledRefusesAndCallsNothing) {
    cUiFlbCommonCharaSelect* s = Build();
    ASSERT_NE(s, nullptr);
    // Bit 4 is set only in the shown mask. For a panel that equals being enabled, but the all
    // button then takes taps without acting on them.
    s->Open(0, 0x0F, 0x10);
    EXPECT_TRUE(s->IsTapEnabled(s->taps[4]));
    EXPECT_EQ(s->TapSound(s->taps[4], 1), 358);
    // Each refused decide flips the sound the button will give, from 358 to 356 and back to 358,
    // while the listener hears nothing.
    s->OnTapDecide(s->taps[4]);
    EXPECT_EQ(s->TapSound(s->taps[4], 1), 356);
    s->OnTapDecide(s->taps[4]);
    EXPECT_EQ(s->TapSound(s->taps[4], 1), 358);
    EXPECT_TRUE(recorder.seen.empty());

    // Enabled, it is an entry like the panels.
    s->Open(4, 0x1F, 0);
    EXPECT_EQ(s->TapSound(s->taps[4], 1), 356);
    s->OnTapDecide(s->taps[4]);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"confirm 4"}));
}

// Zero is tested first, whatever the maximum. Otherwise a value up to an eighth of the maximum
// gets the raised colour: for 100 that is 12, while 13 is back to the value colour. With a maximum
// of 0 the limit is 0, so 5 counts as an ordinary value.
TEST_F(CharaSelectTest, HpAndMpColoursFollowTheEighthRule) {
    cUiFlbCommonCharaSelect* s = Build();
    ASSERT_NE(s, nullptr);
    cUiFlbCommonCharaSelectStatus* p = s->panels[1];
    EXPECT_EQ(p->hpColour, kUiZeroColour) << "after loading";
    struct Case {
        int value, maximum;
        uint32_t colour;
    } const cases[] = {{0, 0, kUiZeroColour}, {0, 100, kUiZeroColour}, {1, 8, kUiRaisedColour},
                       {2, 8, kUiValueColour}, {12, 100, kUiRaisedColour}, {13, 100, kUiValueColour},
                       {5, 0, kUiValueColour}};
    for (const Case& c : cases) {
        s->SetHp(1, c.value, c.maximum);
        s->SetMp(1, c.value, c.maximum);
        EXPECT_EQ(p->hpColour, c.colour) << c.value << "/" << c.maximum;
        EXPECT_EQ(p->mpColour, c.colour) << c.value << "/" << c.maximum;
    }
    s->SetHp(7, 0, 0);  // no such panel: nothing
    // The flag is set on the panel directly, and opening on that same entry must not clear it.
    p->SetDisabled(1);
    s->Open(1, 0x0F, 0);
    EXPECT_EQ(p->disabled, 1) << "selected, the panel stays disabled";
}

TEST_F(CharaSelectTest, EachOfThePanelsFiveStatusIconsIsShownAndHiddenOnItsOwn) {
    cUiFlbCommonCharaSelect* s = Build();
    ASSERT_NE(s, nullptr);
    cUiFlbCommonCharaSelectStatus* p = s->panels[2];
    for (int n = 0; n < 5; ++n) {
        p->SetStatusIconVisible(n, false);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(Visible(p, kUiStatusIconNames[i]), i != n) << n << " " << i;
        // Showing the icon again lets every pass start with all five visible, so exactly one is
        // hidden at each check. It also leaves them all visible for the disabling below.
        p->SetStatusIconVisible(n, true);
    }
    // Disabling hides all five icons together, and enabling the panel brings them back without
    // separate calls.
    p->SetDisabled(1);
    for (const char* icon : kUiStatusIconNames) EXPECT_FALSE(Visible(p, icon)) << icon;
    p->SetDisabled(0);
    for (const char* icon : kUiStatusIconNames) EXPECT_TRUE(Visible(p, icon)) << icon;
}

}  // namespace

}  // namespace common_chara_select_test
