// Touch menus over host frames and a real UI manager: the menus' frame fixture, plus the
// manager over a private data folder whose layouts (written by tools/flb_writer.py) hold
// the instances the menu's screens use. A test decides a tap as the pad's decide does.
// No frame is drawn here, so a fade never reports its end by itself: a test ends the
// running fade as if its last frame had been drawn.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../ui/flb_test_support.h"
#include "../ui/screen_layout_builder.h"
#include "host/app.h"
#include "host/display.h"
#include "render/blend.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/tap_group.h"
#include "ui/ui_flb_base.h"
#include "ui/ui_mgr.h"
#include "menu_frame_driver.h"

class TouchMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        ASSERT_NE(UiGetMgr(), nullptr);
        GfxDestroyFadeManager();
        GfxCreateFadeObjects();
    }
    void TearDown() override {
        // The cursor-group controller outlives the manager: no group may keep a screen.
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        cUiMgr* mgr = UiGetMgr();
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
        GfxDestroyFadeManager();
        MenuFrameTest::TearDown();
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

    // Writes the layouts of screen-table rows, each holding the named instances.
    void Layouts(const std::vector<std::pair<int, std::vector<screenlayout::Instance>>>& rows) {
        ASSERT_TRUE(screenlayout::WriteRows(folder, rows));
    }

    // The tap is decided for the next read of the registry, as a pad decide makes it.
    static void Decide(int handle, int tapId) { UiGetMgr()->DecideTap(handle, tapId); }

    // Whether the named instance of a screen is visible (false when it has none).
    static bool Visible(int handle, const char* name) {
        cUiFlbBase* screen = UiGetScreen(handle);
        CFlb* layout = screen != nullptr ? screen->Layout() : nullptr;
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }

    flbtest::FakeTexManager textures;
    render_test::DataFolder folder;
};
