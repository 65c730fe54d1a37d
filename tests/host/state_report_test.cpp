// The state report that end-to-end tests read from the running program.
#include <gtest/gtest.h>

#include "host/state_report.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"

namespace state_report_test {

TEST(AppStateReport, NamesTheModeMapLeaderTileAndScriptPointer) {
    const uint8_t mode = EmuScreenMode;
    EmuScreenMode = 1;
    wram::kFieldMapNumber.Set(0x123);
    wram::kPartyTileX.Set(17);
    wram::kPartyTileY.Set(42);
    wram::kEventAddressLow.Set(0x03);
    wram::kEventAddressMid.Set(0x00);
    wram::kEventAddressHigh.Set(0xFA);
    const std::string text = AppStateReportText(600);
    EmuScreenMode = mode;
    EXPECT_NE(text.find("frames 600\n"), std::string::npos) << text;
    EXPECT_NE(text.find("screen_mode 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("map 291\n"), std::string::npos) << text;
    EXPECT_NE(text.find("leader_tile 17 42\n"), std::string::npos) << text;
    EXPECT_NE(text.find("event FA0003\n"), std::string::npos) << text;
}

}  // namespace state_report_test
