// Shared pieces of the UI manager tests: a private data folder holding layouts written
// by tools/flb_writer.py at the screen table's paths, and a manager made and taken down
// around each test.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../render/render_test_support.h"
#include "common/pending_call.h"
#include "flb_test_support.h"
#include "app/app.h"
#include "store/display.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"

namespace uimgr_test {

inline bool IsGz(const std::string& path) { return path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0; }

// Every path of the screen table holds screen.flb (gzip-compressed where the name says
// so).
inline void WriteTableLayouts(const render_test::DataFolder& folder) {
    const std::vector<uint8_t> screen = flbtest::Layout("screen");
    std::set<std::string> written;
    for (const UiScreenTableRow& row : UiScreenTable) {
        if (row.layoutPath == nullptr || !written.insert(row.layoutPath).second) continue;
        folder.Write(row.layoutPath, screen);
    }
}

// The manager over a data folder; screens left at the end are destroyed before it goes.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
        AppSetGeometryWindowSize(480, 320);
        AppComputeViewSize();
        UiMgrInit();
        mgr = UiGetMgr();
        ASSERT_NE(mgr, nullptr);
    }
    void TearDown() override {
        while (mgr != nullptr && !mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
        UiMgrShutdown();
        AppRunningFlag = 1;
        UiPropagationLevel = 0;
    }

    // Writes obb/<path> from a layout fixture (compressed when the path ends in ".gz").
    void Put(const std::string& path, const char* fixture) { folder.Write(path, flbtest::Layout(fixture)); }

    flbtest::FakeTexManager textures;  // the screens' texture manager (no GL in these tests)
    render_test::DataFolder folder;
    cUiMgr* mgr = nullptr;
};

}  // namespace uimgr_test
