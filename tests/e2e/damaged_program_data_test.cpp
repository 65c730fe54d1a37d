// The real game program on a data set whose program data (obb/program/) is damaged: every
// file cut to half its bytes (tools/make_e2e_dataset.py --halve-program-data). The game
// starts, names each file it refuses, and plays on with what it has built in.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_harness.h"

namespace damaged_program_data_test {

namespace {

using e2e::GameRun;
using e2e::Report;

constexpr long kScreenModeField = 1;
constexpr long kStageFrames = 1800;

constexpr char kHalvedDataSet[] = "halved";
using HalvedProgramData = GameRun<kHalvedDataSet>;

// The files the start reads: every file of the folder but the handheld-style menus'
// graphics, which a menu looks up by name only when it opens (window styles, screen maps).
std::vector<std::string> StartUpFiles(const std::string& dataSet) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dataSet) / "program")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("window_style_", 0) == 0 || name.find("_asc.bin") != std::string::npos) continue;
        files.push_back(name);
    }
    return files;
}

// The lines of `text` that hold `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

// The new game reaches the first field map, and each halved file is named once, in a line
// that says it was refused (so none among the missing ones).
TEST_F(HalvedProgramData, TheGameStartsAndNamesEachRefusedFile) {
    ASSERT_TRUE(game_->WaitFor(
        [](const Report& r) { return r.Number("screen_mode") == kScreenModeField && r.Number("map") == 3; }, kStageFrames))
        << game_->ReadReport().Text() << game_->Err();
    const std::vector<std::string> files = StartUpFiles(game_->DataSet());
    ASSERT_GE(files.size(), 15u) << "the data set carries less program data than it should";
    const std::string err = game_->Err();
    for (const std::string& file : files) {
        const std::vector<std::string> lines = LinesWith(err, "obb/program/" + file);
        ASSERT_EQ(lines.size(), 1u) << file << " is not named once:\n" << err;
        EXPECT_NE(lines[0].find("refused"), std::string::npos) << lines[0];
    }
}

// It plays on: the leader walks, and the game quits cleanly.
TEST_F(HalvedProgramData, ThePlayGoesOn) {
    const auto [x0, y0] = game_->ReadReport().LeaderTile();
    ASSERT_GE(x0, 0) << game_->ReadReport().Text();
    EXPECT_TRUE(game_->HoldUntil("Right", [x0 = x0](const Report& r) { return r.LeaderTile().first >= x0 + 2; },
                                 kStageFrames))
        << game_->ReadReport().Text();
    EXPECT_EQ(game_->ReadReport().Number("screen_mode"), kScreenModeField);
    EXPECT_EQ(game_->Quit(), 0) << game_->Out() << game_->Err();
}

}  // namespace
}  // namespace damaged_program_data_test
