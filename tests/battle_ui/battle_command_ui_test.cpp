// The battle command screen: visibility and input that change only on a change, and the
// tap callbacks handed to its listener after the press effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/screen_layout_builder.h"
#include "../ui/ui_mgr_support.h"
#include "battle_ui/parts/battle_command_ui.h"
#include "battle_ui/parts/battle_time.h"
#include "ui/flb_shape.h"
#include "ui/ui_mgr.h"

namespace battle_command_ui_test {

// The tests write this row's layout into their data folder, then create the screen from it; the
// row number selects the class that is made.
constexpr int kCommandRow = 104;

// Keeps the calls as strings in the order they arrive, so a single vector comparison checks which
// callbacks came, with which id and in what order.
struct Recorder : cBattleCommandViewTapEvent::TapEvent {
    std::vector<std::string> seen;
    void OnTapDown(int id) override { seen.push_back("down " + std::to_string(id)); }
    void OnTapUp(int id) override { seen.push_back("up " + std::to_string(id)); }
    void OnTapCancel(int id) override { seen.push_back("cancel " + std::to_string(id)); }
    int OnTapDecide(int id) override {
        seen.push_back("decide " + std::to_string(id));
        // Differs from the 0 that LastDecideResult gives without a listener, so the test can tell
        // that this return value reached the screen.
        return 7;
    }
    void OnTapExtra(int id) override { seen.push_back("extra " + std::to_string(id)); }
};

class BattleCommandUiTest : public uimgr_test::ManagerTest {
protected:
    // Writes the row with an empty layout before creating the screen from it. The result is null
    // if the row makes another class, so callers assert on it before use.
    cBattleCommandUi* Make() {
        EXPECT_TRUE(screenlayout::WriteRow(folder, kCommandRow, {}));
        handle = UiCreateScreen(kCommandRow, -1, nullptr, 0x800100);
        return dynamic_cast<cBattleCommandUi*>(UiGetScreen(handle));
    }
    int handle = -1;
};

TEST_F(BattleCommandUiTest, OpenAndCloseAreIdempotent) {
    cBattleCommandUi* ui = Make();
    ASSERT_NE(ui, nullptr) << "row 104 makes a battle command screen";
    ui->Close();
    EXPECT_FALSE(ui->IsShownWithInput());
    // The whole flags word is compared, so a second Close that changed even one bit would fail.
    const uint32_t closed = ui->flags;
    ui->Close();
    EXPECT_EQ(ui->flags, closed);
    ui->Open();
    EXPECT_TRUE(ui->IsShownWithInput());
    // Cleared before the snapshot: with the mark still set, a second Open that set it again would
    // leave the flags equal and go unnoticed.
    ui->SetFreshlyShown(false);
    const uint32_t open = ui->flags;
    ui->Open();
    EXPECT_EQ(ui->flags, open) << "opening an open screen does not show it afresh";
    ui->DisableInputOnce();
    EXPECT_FALSE(ui->IsShownWithInput()) << "shown without input";
}

TEST_F(BattleCommandUiTest, TapsReachTheListener) {
    cBattleCommandUi* ui = Make();
    ASSERT_NE(ui, nullptr);
    ui->OnTapDecide(0);
    EXPECT_EQ(ui->LastDecideResult(), 0) << "without a listener only the base behaviour runs";
    Recorder r;
    ui->listener = &r;
    ui->OnTapDown(3);
    ui->OnTapUp(3);
    ui->OnTapDecide(3);
    ui->OnTapExtra(3);
    ui->OnTapCancel(3);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 3", "up 3", "decide 3", "extra 3", "cancel 3"}));
    EXPECT_EQ(ui->LastDecideResult(), 7);
    // The recorder is a local of this test, so the screen must not keep a pointer to it after the
    // test ends.
    ui->listener = nullptr;
}

TEST_F(BattleCommandUiTest, SubclassRowsMakeTheirClasses) {
    for (int row : {133, 134, 140}) {
        ASSERT_TRUE(screenlayout::WriteRow(folder, row, {}));
        const int h = UiCreateScreen(row, -1, nullptr, 0x800100);
        EXPECT_NE(dynamic_cast<cBattleCommandUi*>(UiGetScreen(h)), nullptr) << row;
    }
    // Relies on the loop above having written row 140. The loop's cast accepts any subclass; this
    // one pins the row to the pause icon's class.
    EXPECT_NE(dynamic_cast<cUiFlbBattlePauseIconUi*>(UiGetScreen(UiCreateScreen(140, -1, nullptr, 1))), nullptr);
}

TEST_F(BattleCommandUiTest, BattleTimeWritesTheCountdownOnlyInModeOne) {
    ASSERT_TRUE(screenlayout::WriteRow(folder, 22, screenlayout::Names({"MES_LC_num_time_Ins0000"})));
    auto* time = dynamic_cast<cUiFlbBattleTime*>(UiGetScreen(UiCreateScreen(22, -1, nullptr, 1)));
    ASSERT_NE(time, nullptr);
    CFlbShapeRecord* text = time->FindInstance("MES_LC_num_time_Ins0000");
    ASSERT_NE(text, nullptr);
    // Mode 0 has to come first: once mode 1 has turned the record into text, this check could no
    // longer show that mode 0 leaves it alone.
    time->SetTimeVisible(0);
    EXPECT_NE(text->kind, kFlbRecordText) << "other modes are only kept";
    time->SetTimeVisible(1);
    EXPECT_EQ(text->kind, kFlbRecordText) << "mode 1 writes the countdown";
}

}  // namespace battle_command_ui_test
