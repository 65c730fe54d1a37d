// The player's hands on a touch menu whose screens a test updates itself: a finger on a
// screen's tap or on the row that shows a list entry, and presses of the pad's buttons,
// each read in screen updates as a frame would read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "../ui/touch_support.h"
#include "screens/common_item.h"
#include "store/buttons.h"
#include "store/controllers.h"
#include "store/display.h"
#include "ui/common_list.h"
#include "ui/ui_mgr.h"

namespace listinput {

namespace detail {

// The finger on the middle of a tap: down in one frame, up in the next, and a frame for
// the screen to take the release in.
inline void TapMiddle(int handle, int tapId) {
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(UiGetTapBounds(handle, tapId, &left, &top, &right, &bottom)) << "no tap " << tapId;
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    UiUpdateScreens();
    touch_test::Touch(touch_test::Ev::kUp, x, y);
    UiUpdateScreens();
    touch_test::Touch(touch_test::Ev::kNone);
    UiUpdateScreens();
}

}  // namespace detail

// The finger on the row that shows list entry n where a frame placed it: put down in the
// next frame, lifted in the one after, and a frame for the list to take the release in.
inline void TapRow(cUiFlbCommonListBase* list, int n) {
    UiUpdateScreens();
    const UiListRow* row = list->GetRow(UiListSlotOf(list, n));
    ASSERT_NE(row, nullptr) << "no row shows entry " << n;
    SCOPED_TRACE(testing::Message() << "the row of entry " << n);
    detail::TapMiddle(row->handle, row->tapId);
}

// The finger on a screen's tap where a frame placed it, put down and lifted as on a row.
inline void TapInstance(int handle, int tapId) {
    UiUpdateScreens();
    detail::TapMiddle(handle, tapId);
}

// Pad presses, each in a screen update of its own, after an update without keys.
inline void Pad(uint32_t button, int presses = 1) {
    auto* buttons = const_cast<ButtonState*>(AppGetButtonState());
    *buttons = ButtonState{};
    UiUpdateScreens();
    for (int i = 0; i < presses; ++i) {
        *buttons = ButtonState{button, button, 0, button};
        UiUpdateScreens();
    }
    *buttons = ButtonState{};
}

// The keyboard as the host frame reads it: the logical key slots a player's keys drive
// (confirm is the controller-A slot, which confirms in confirm style 2).
namespace keys {
inline constexpr int kConfirm = 0, kBack = 1, kL = 9, kR = 10, kUp = 11, kDown = 12, kLeft = 13, kRight = 14;
}  // namespace keys

// The keyboard's slots held from the next host frame on; every other slot let go.
inline void HoldKeys(std::initializer_list<int> slots) {
    InputState& keyboard = InputDevicesGet()->Keyboard().State();
    keyboard.Clear();
    for (int slot : slots) keyboard.Set(slot, true);
}

// A finger event at the middle of a screen's tap where the last frame placed it, for the
// next host frame's touch update to take in (false when the tap has no bounds).
inline bool FingerOnTap(int handle, int tapId, touch_test::Ev ev) {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!UiGetTapBounds(handle, tapId, &left, &top, &right, &bottom)) return false;
    touch_test::Queue(0, ev, (left + right) / 2.0f, (top + bottom) / 2.0f);
    return true;
}

}  // namespace listinput
