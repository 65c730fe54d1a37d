// The menu base's touch guard over a real screen: a silent, disabled tap of high
// priority on the named instance, switched on and off, and removed.
#include <gtest/gtest.h>

#include <cstdint>

#include "../screens/common_widget_fixture.h"
#include "menus/menu_base.h"
#include "ui/ui_mgr.h"

namespace menu_base_guard_test {
namespace {

constexpr int kRow = 225;

class TouchGuardTest : public widgettest::WidgetTest {};

TEST_F(TouchGuardTest, TheGuardIsAHighPriorityTapThatStaysOffUntilAsked) {
    Layouts({{kRow, {{"SCISSOR_Ins0001", 0, 0}}}});
    const int handle = UiCreateScreen(kRow, -1, nullptr, 0x800002);
    ASSERT_GE(handle, 0);
    cGradation menu;
    menu.SetTouchGuard(handle, "SCISSOR_Ins0001");
    ASSERT_NE(menu.guardTap, -1);
    EXPECT_STREQ(menu.guardName, "SCISSOR_Ins0001");
    const UiTapRecord* tap = UiGetMgr()->FindTap(handle, menu.guardTap);
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(tap->priority, 0x8003E8u);
    EXPECT_EQ(UiIsTapEnabled(handle, menu.guardTap), 0);
    menu.EnableTouchGuard();
    EXPECT_EQ(UiIsTapEnabled(handle, menu.guardTap), 1);
    menu.DisableTouchGuard();
    EXPECT_EQ(UiIsTapEnabled(handle, menu.guardTap), 0);
    menu.RemoveTouchGuard();
    EXPECT_EQ(UiGetMgr()->FindTap(handle, menu.guardTap), nullptr);
    UiDestroyScreen(handle);
}

}  // namespace
}  // namespace menu_base_guard_test
