// A cinematic over a real UI manager and GL window: clean work RAM and CPU state, a
// synthetic ROM image, and demo frames ended without a host (each counted, with the
// test's action standing for the host frame), as in demo_test_support.h.
#pragma once

#include "../render/render_test_support.h"
#include "../ui/flb_test_support.h"
#include "../ui/ui_mgr_support.h"
#include "demo_test_support.h"
#include "ui/flb_gl_drawer.h"
#include "ui/ui_mgr.h"

namespace demotest {

class DemoScreenTest : public uimgr_test::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        ASSERT_TRUE(render_test::Open());
        UiPrimitivePoolInit();
        StartDemoMachine();
    }
    void TearDown() override {
        StopDemoMachine();
        ManagerTest::TearDown();
    }
    RomImageSandbox rom_;
};

}  // namespace demotest
