// The key monkey (monkey.h) over the real game program: a few fixed seeds in every test run,
// and the run that `make monkey` asks for (a seed and its length, or a log to play again).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/monkey.h"

namespace monkey_test {

namespace {

namespace fs = std::filesystem;

// Where a run's log goes: QX7_MONKEY_LOG_DIR (the Makefile's build/test/monkey/), else the
// test's data home.
fs::path LogFolder() {
    if (const char* folder = std::getenv("QX7_MONKEY_LOG_DIR"); folder != nullptr && *folder != '\0') return folder;
    const char* home = std::getenv("XDG_DATA_HOME");
    return fs::path(home != nullptr && *home != '\0' ? home : fs::temp_directory_path().string()) / "monkey";
}

// Plays the plan; a failure names the check, the report it failed on, the log (which plays
// the run again) and the run's last keys.
void Play(const monkey::Plan& plan, const std::string& name) {
    monkey::Run run(plan);
    const fs::path log = LogFolder() / (name + ".log");
    const bool passed = run.Play(log);
    std::printf("[monkey] %s: %s (log %s)\n%s", name.c_str(), passed ? "passed" : "FAILED", log.string().c_str(),
                run.Checked().ReachedText().c_str());
    EXPECT_TRUE(passed) << run.Failure() << "\nlog (replay with `make monkey REPLAY=" << log.string()
                        << "`):\n" << run.KeyLog().Text();
}

// The seeds of every test run, each a suite of its own so that the end-to-end entry runs
// them side by side (tests/CMakeLists.txt). Each starts a new game on the monkey data set,
// chooses its settings on the configuration sheet, walks to the place it goes first and
// plays 3000 frames (50 s of game time) from there: seed 36 fights the battle of three
// speeds in the classic layout, choosing commands, targets and spells; seed 10 buys and
// sells in the shop and rests on the main menu and its item page in the New layout with
// cursor memory on; seed 17 answers the inn's question and fights in the mirrored New
// layout with cursor memory on, through the pause.
constexpr long kFramesPerSeed = 3000;
constexpr const char* kDataSet = "monkey";

class MonkeySeeds : public testing::Test {};
using MonkeySeed36 = MonkeySeeds;
using MonkeySeed10 = MonkeySeeds;
using MonkeySeed17 = MonkeySeeds;

TEST_F(MonkeySeed36, KeepsTheRules) { Play(monkey::Plan::OfSeed(36, kFramesPerSeed, kDataSet), "seed-36"); }
TEST_F(MonkeySeed10, KeepsTheRules) { Play(monkey::Plan::OfSeed(10, kFramesPerSeed, kDataSet), "seed-10"); }
TEST_F(MonkeySeed17, KeepsTheRules) { Play(monkey::Plan::OfSeed(17, kFramesPerSeed, kDataSet), "seed-17"); }

// The run `make monkey` asks for: QX7_MONKEY_SEED (with QX7_MONKEY_FRAMES and
// QX7_MONKEY_DATASET) or QX7_MONKEY_REPLAY, a log of an earlier run. Without either
// nothing runs.
TEST(MonkeyByHand, Runs) {
    const char* replay = std::getenv("QX7_MONKEY_REPLAY");
    const char* seed = std::getenv("QX7_MONKEY_SEED");
    if ((replay == nullptr || *replay == '\0') && (seed == nullptr || *seed == '\0'))
        GTEST_SKIP() << "no QX7_MONKEY_SEED or QX7_MONKEY_REPLAY: `make monkey` sets them";
    if (replay != nullptr && *replay != '\0') {
        std::string error;
        const monkey::Plan plan = monkey::ReadLog(replay, &error);
        ASSERT_TRUE(error.empty()) << error;
        Play(plan, "replay-" + std::to_string(plan.seed));
        return;
    }
    const char* frames = std::getenv("QX7_MONKEY_FRAMES");
    const char* dataSet = std::getenv("QX7_MONKEY_DATASET");
    const long n = frames != nullptr && *frames != '\0' ? std::atol(frames) : 5400;
    const uint32_t s = static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
    Play(monkey::Plan::OfSeed(s, n, dataSet != nullptr && *dataSet != '\0' ? dataSet : "title"), "seed-" + std::to_string(s));
}

}  // namespace

}  // namespace monkey_test
