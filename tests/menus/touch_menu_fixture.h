// The touch menus over real host frames: the menu frame driver, a UI manager whose
// screens load layouts written for the test (a small square at every instance the code
// names), the tap-group controller, the input objects and the fade manager. The picture
// stays frozen, so that a frame updates the screens without drawing them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../render/render_test_support.h"
#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "../ui/touch_support.h"
#include "app/app.h"
#include "store/buttons.h"
#include "store/display.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "menu_frame_driver.h"

class TouchMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        mgr = UiGetMgr();
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(AppCreateInputObjects(), 1);
        AppSetKeyInputMode(0);
        AppResetKeyRepeat();
        GfxCreateFadeObjects();
        GfxEnableFadeLayer();
        GfxFreezeScreen();
        EmuMapWrite16(kKeyInputAddress, 0x3FF);  // every key released
    }
    void TearDown() override {
        GfxUnfreezeScreen();
        GfxDestroyFadeManager();
        AppSetKeyInputMode(0);
        Buttons(0, 0);
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
        MenuFrameTest::TearDown();
    }

    // The logical buttons as the next reader sees them (a host frame reads them anew).
    static void Buttons(uint32_t pressed, uint32_t repeat) {
        auto* state = const_cast<ButtonState*>(AppGetButtonState());
        if (state == nullptr) return;
        state->held = state->pressed = pressed;
        state->released = 0;
        state->repeat = repeat;
    }
    static std::vector<screenlayout::Instance> Named(const std::vector<std::string>& names) {
        std::vector<screenlayout::Instance> out;
        for (const std::string& n : names) out.push_back({n});
        return out;
    }
    static std::string Ins(const std::string& stem, int n) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "_Ins%04d", n);
        return stem + buffer;
    }
    // Whether the named instance of a screen is shown (false when it has none).
    static bool Visible(const cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }
    // The frames a frozen picture does not draw: a running fade reaches its end as two
    // drawn frames would bring it there.
    static void FinishFade() {
        if (cFadeMgr* f = GfxGetFadeManager(); f != nullptr && f->active != 0) {
            f->currentFrame = f->frameCount;
            f->finishCounter = 2;
        }
    }
    // A finger put down on the middle of a screen's tap, where the last update placed it,
    // in one screen update and lifted there in the next, through the host's touch path: a
    // tap that is disabled, hidden or under another screen's tap is not decided.
    void TouchTap(int handle, int tapId) {
        int left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(UiGetTapBounds(handle, tapId, &left, &top, &right, &bottom)) << "no tap " << tapId;
        const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
        touch_test::Touch(touch_test::Ev::kDown, x, y);
        UiUpdateScreens();
        touch_test::Touch(touch_test::Ev::kUp, x, y);
        UiUpdateScreens();
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
    cUiMgr* mgr = nullptr;
};

// What these tests add to the touch-menu fixture: layouts by row, the running fade, and
// no cursor group left over for the next test (the controller outlives the manager).
class MenuTouchTest : public TouchMenuTest {
protected:
    void TearDown() override {
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        TouchMenuTest::TearDown();
    }
    void Layouts(const std::vector<std::pair<int, std::vector<screenlayout::Instance>>>& rows) {
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }
    // The running fade: 1 out, 0 in, -1 none; and its length in frames.
    static int FadeDirection() {
        const cFadeMgr* fade = GfxGetFadeManager();
        return fade != nullptr && fade->IsActive() ? fade->direction : -1;
    }
    static int FadeFrames() { return GfxGetFadeManager() != nullptr ? GfxGetFadeManager()->frameCount : 0; }
    // The running fade has run its frames and its last one has been drawn.
    static void EndFadeAsDrawn() {
        if (cFadeMgr* fade = GfxGetFadeManager(); fade != nullptr && fade->currentFrame >= fade->frameCount)
            fade->finishCounter = 2;
    }
};
