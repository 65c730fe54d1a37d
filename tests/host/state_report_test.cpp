// The state report that end-to-end tests read from the running program.
#include <gtest/gtest.h>

#include "host/state_report.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/wram.h"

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

// The world map's position, and the frames of each mode seen: a scene that has come and
// gone between two reports still counts.
TEST(AppStateReport, NamesTheWorldPositionAndTheFramesOfEachMode) {
    const uint8_t mode = EmuScreenMode;
    wram::wm::kWmPositionX.Set(0x0812);
    wram::wm::kWmPositionY.Set(0x0345);
    EmuScreenMode = 17;
    for (int i = 0; i < 3; ++i) AppCountStateReportFrame();
    EmuScreenMode = 4;
    AppCountStateReportFrame();
    const std::string text = AppStateReportText(10);
    EmuScreenMode = mode;
    EXPECT_NE(text.find("world_position 2066 837\n"), std::string::npos) << text;
    const size_t modes = text.find("\nmodes ");
    ASSERT_NE(modes, std::string::npos) << text;
    const std::string line = text.substr(modes + 1, text.find('\n', modes + 1) - modes - 1);
    EXPECT_NE(line.find(" 17:"), std::string::npos) << line;
    EXPECT_NE(line.find(" 4:"), std::string::npos) << line;
    EXPECT_LT(line.find(" 4:"), line.find(" 17:")) << "modes in increasing order: " << line;
}

}  // namespace state_report_test
