// The equipment page of the character information: restricted taps, taps outside the
// places, the slot modes and the end of the release flash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_widget_fixture.h"
#include "screens/common_chara_info.h"
#include "ui/tap_group.h"

namespace common_chara_info_test {

namespace {

using screenlayout::Names;

// Logs each listener callback as one string in call order, so a test can compare the whole
// sequence at once. The place number is written unfiltered, so a tap that belongs to no place
// shows up as -1.
struct Recorder : cUiFlbCommonCharaInfoEqu::cEventListener {
    std::vector<std::string> seen;
    void PlacePressed(int p) override { seen.push_back("pressed " + std::to_string(p)); }
    void PlaceReleased(int p) override { seen.push_back("released " + std::to_string(p)); }
    void PlaceDecided(int p) override { seen.push_back("decided " + std::to_string(p)); }
    void FlashFinished() override { seen.push_back("flash"); }
};

// Supplies a page with six places and a listener that records. GoogleTest makes a new fixture for
// each test, so the log starts empty every time.
class CharaInfoTest : public widgettest::WidgetTest {
protected:
    // The layouts must be registered before the screen is created from them. The listener is
    // attached after Create, so nothing reported during creation reaches the log. Returns null if
    // the screen is missing or has another type, which is why callers assert on the result.
    cUiFlbCommonCharaInfoEqu* Build() {
        std::vector<screenlayout::Instance> names;
        for (int i = 0; i < 6; ++i) {
            const std::string n = std::to_string(i);
            for (const char* prefix : {"TAP_Ins003", "COMMON_Common_anime_Btn_008_On_Ins000",
                                       "COMMON_Common_anime_Cur_S_Ins000", "COMMON_Common_anime_Btn_008_Re_Ins000"}) {
                // The digit completes the instance name: for i = 4 the first prefix gives
                // TAP_Ins0034.
                names.push_back({prefix + n});
            }
        }
        Layouts({{cUiFlbCommonCharaInfoEqu::kScreenId, names},
                 {cUiFlbCommonCharaInfoEqu::kFlashScreenId, Names({})},
                 {cUiFlbCommonCharaInfoEqu::kHighlightScreenId, Names({})}});
        const int h = UiCreateScreen(cUiFlbCommonCharaInfoEqu::kScreenId, -1, nullptr, 0x800000);
        auto* page = dynamic_cast<cUiFlbCommonCharaInfoEqu*>(UiGetScreen(h));
        if (page == nullptr) return nullptr;
        page->Create(h);
        page->listener = &recorder;
        return page;
    }
    // A handle without a screen counts as hidden, so hidden and never created look the same here.
    static bool Shown(int handle) {
        const cUiFlbBase* s = UiGetScreen(handle);
        return s != nullptr && (s->flags & kUiScreenShown) != 0;
    }

    Recorder recorder;
};

TEST_F(CharaInfoTest, RestrictedTapsMoveToTheAccessoriesWithoutTellingTheListener) {
    cUiFlbCommonCharaInfoEqu* page = Build();
    ASSERT_NE(page, nullptr);
    cTapGroupCtrl* ctrl = UiGetTapGroupCtrl();
    cTapGroupCtrl::cTapGroup* group = ctrl->Group(cUiFlbCommonCharaInfoEqu::kPlaceGroup);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetEntryCount(), 6);
    // Entry index and place number are not interchangeable: the second entry of the group belongs
    // to place 2.
    EXPECT_EQ(group->entries[1].tapId, page->taps[2]) << "the group runs in instance order";
    EXPECT_EQ(ctrl->GetCurrentGroup(), cUiFlbCommonCharaInfoEqu::kPlaceGroup);

    // Place 1 is one of the places the restriction closes, so SetRestricted has to move the cursor
    // itself, here to 4.
    page->Select(1);
    page->SetRestricted(1);
    EXPECT_EQ(page->currentPlace, 4);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(page->TapSound(page->taps[p], 1), p < 4 ? 358 : 356) << p;
    // Starting from 5 rather than 4 makes any move caused by the inert place 2 visible.
    page->Select(5);
    page->OnTapDown(page->taps[2]);
    page->OnTapUp(page->taps[2]);
    page->OnTapDecide(page->taps[2]);
    EXPECT_EQ(page->currentPlace, 5) << "place 2 is inert";
    // Each tap starts from the other accessory place, so every redirection shows as a change:
    // place 0 moves 5 to 4, place 3 moves 4 to 5, and place 1 moves 5 to 4.
    page->OnTapDown(page->taps[0]);
    EXPECT_EQ(page->currentPlace, 4);
    EXPECT_EQ(ctrl->GetGroupCursor(cUiFlbCommonCharaInfoEqu::kPlaceGroup), 4);
    page->OnTapDown(page->taps[3]);
    EXPECT_EQ(page->currentPlace, 5);
    page->OnTapDown(page->taps[1]);
    EXPECT_EQ(page->currentPlace, 4);
    EXPECT_TRUE(recorder.seen.empty());

    page->OnTapDown(page->taps[5]);
    // An unknown tap is still reported, as -1, even while restricted, and leaves the current place
    // at 5. Listeners must therefore accept -1.
    page->OnTapDown(99999);  // no place
    page->OnTapDecide(99999);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"pressed 5", "pressed -1", "decided -1"}));
    EXPECT_EQ(page->currentPlace, 5);

    page->SetRestricted(0);
    page->OnTapDown(page->taps[2]);
    EXPECT_EQ(page->currentPlace, 2);
    for (int p = 0; p < 6; ++p) EXPECT_EQ(page->TapSound(page->taps[p], 1), 356) << p;
}

TEST_F(CharaInfoTest, SlotModeZeroRestoresTheHighlightAndTheFlashEndsOnItsLastFrame) {
    cUiFlbCommonCharaInfoEqu* page = Build();
    ASSERT_NE(page, nullptr);
    page->Select(3);
    EXPECT_TRUE(Shown(page->highlights[3]));
    // Mode 2 hides all six highlights but keeps the current place, which is how mode 0 can bring
    // back number 3 without a new Select.
    page->SetSlotMode(2);
    for (int p = 0; p < 6; ++p) EXPECT_FALSE(Shown(page->highlights[p])) << p;
    page->SetSlotMode(0);
    EXPECT_TRUE(Shown(page->highlights[3]));
    EXPECT_FALSE(Shown(page->highlights[0]));

    page->Select(7);  // no such place
    EXPECT_EQ(page->currentPlace, 3);

    page->SetSlotMode(1);
    page->PlayFlash();
    EXPECT_TRUE(Shown(page->flashes[3]));
    EXPECT_FALSE(Shown(page->flashes[4]));
    ASSERT_EQ(page->flashRunning, 1);
    // This update sees the end of the flash, clears the running flag, returns the slot mode from 1
    // to 0 and tells the listener.
    UiUpdateScreens();  // the one-frame flash is at its last frame
    EXPECT_EQ(page->flashRunning, 0);
    EXPECT_EQ(page->slotMode, 0);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"flash"}));
    // The end is reported once per flash: a further update with no new PlayFlash must add nothing
    // to the log.
    UiUpdateScreens();
    EXPECT_EQ(recorder.seen.size(), 1u);
}

}  // namespace

}  // namespace common_chara_info_test
