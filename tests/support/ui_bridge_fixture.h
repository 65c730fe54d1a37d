// The fixture of the tests of the UI bridges and of the field overlays they sit beside:
// every module state reset around each test, a fake bridge clock, and a UI manager over
// layouts in a private data folder; a test that needs a screen of a class not built yet
// answers that class's factory with an object of it, whose pending methods only record
// their calls.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bridges/port_bridges.h"
#include "bridges/ui_bridges.h"
#include "common/pending_call.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "store/display.h"
#include "store/param_record.h"
#include "ui/flb_layout.h"
#include "ui/flb_player.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"
#include "../render/render_test_support.h"
#include "../ui/screen_layout_builder.h"

namespace uibridge {

inline double g_now = 0.0;
inline double FakeClock() { return g_now; }

inline uint8_t* Wram(uint32_t address) { return EmuMemory::WorkRam() + (address - kEmuWorkRamBase); }

class UiBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        EmuResetPortBridgeState();
        cMobileAdditionalParam::GetInstance()->Reset();
        std::memset(Wram(0x02001E80), 0, 256);
        std::memset(Wram(kEmuPortFlagArray), 0, 16);
        g_now = 1000.0;
        EmuSetBridgeClock(FakeClock);
        AppClearTouches();
        PendingReset();
        UiFlags = 0;
        AppGetGeometryWindowSize(&windowWidth_, &windowHeight_);
    }
    void TearDown() override {
        AppSetGeometryWindowSize(windowWidth_, windowHeight_);
        AppComputeViewSize();
        EmuSetBridgeClock(nullptr);
        EmuResetUiBridgeState();
        EmuResetFieldOverlayBridgeState();
        AppClearTouches();
        if (UiGetMgr() != nullptr) {
            while (!UiGetMgr()->Records().empty()) UiDestroyScreen(UiGetMgr()->Records().front().handle);
        }
        UiMgrShutdown();
        folder_.reset();
        PendingReset();
        UiFlags = 0;
    }
    // A UI manager over layouts at the paths of the screen-table rows.
    void Manager(std::initializer_list<int> rows) {
        if (folder_ != nullptr) return;
        folder_ = std::make_unique<render_test::DataFolder>();
        std::ifstream in(std::string(QX7_TEST_DATA) + "/flb/layouts/screen.flb", std::ios::binary);
        const std::vector<uint8_t> layout((std::istreambuf_iterator<char>(in)), {});
        for (int row : rows) folder_->Write(UiScreenTable[row].layoutPath, layout);
        UiMgrInit();
        UiSetColourSource(2);  // window layouts are not re-tinted here
    }
    // A UI manager with the blow icon's layout (its three images and pop-up at its origin).
    void BlowManager() {
        // The icon's hit test maps the touch through the view: a window of the logical size.
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        folder_ = std::make_unique<render_test::DataFolder>();
        EXPECT_TRUE(screenlayout::WriteRows(*folder_, {{39,
                                                        {{kBlowImages[0], 0, 0},
                                                         {kBlowImages[1], 0, 0},
                                                         {kBlowImages[2], 0, 0},
                                                         {"IMG_Ico_Blow_Pop_00_Ins0000", 0, 0}}}}));
        UiMgrInit();
    }
    // Which of the three blow images are included.
    static std::vector<int> BlowImages(cUiFlbBase* blow) {
        std::vector<int> out;
        for (const char* name : kBlowImages) out.push_back(blow->Layout()->GetRootTimeline().IsExcluded(name) ? 0 : 1);
        return out;
    }
    static constexpr const char* kBlowImages[3] = {"IMG_Ico_blow_down_00_Ins0000", "IMG_Ico_blow_exclamation_00_Ins0000",
                                                   "IMG_Ico_blow_ride_00_Ins0000"};
    // The last screen made: its handle, or -1.
    static int Handle() { return UiGetMgr() && !UiGetMgr()->Records().empty() ? UiGetMgr()->Records().back().handle : -1; }
    static cUiFlbBase* Screen() { return UiGetScreen(Handle()); }
    static int ScreenCount() { return UiGetMgr() ? static_cast<int>(UiGetMgr()->Records().size()) : 0; }

    std::unique_ptr<render_test::DataFolder> folder_;
    int windowWidth_ = 0, windowHeight_ = 0;
};

}  // namespace uibridge
