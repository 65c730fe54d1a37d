// User statistics of the store client: unlocked achievement ids, one per line, in
// <user folder>/achievements.txt, sent by StoreStats and kept across runs.
#include "platform/store_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace store_stats_test {

namespace fs = std::filesystem;

namespace {

// Follows unlocked ids from SetAchievement into memory, from there to the file when StoreStats is
// called, and back when a user folder is read again. The tests read achievements.txt directly, and
// one writes it by hand, to pin down its form: one id per line, sorted, without repeats.
// Availability, write failure and the user folder are settings of the store client that outlast a
// test, so set up and teardown both put them back.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx7_store_stats_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        store::SetUserDataFolderOverride(dir_ + "/user");
        store::SetUserAvailable(true);
        store::SetStatsAvailable(true);
        store::SetStatsWritesFail(false);
    }
    void TearDown() override {
        // The availability test ends with the statistics switched off, and Stats() would be null
        // for whatever runs next.
        store::SetStatsAvailable(true);
        store::SetStatsWritesFail(false);
        store::SetUserAvailable(true);
        store::SetUserDataFolderOverride("");
        fs::remove_all(dir_);
    }
    fs::path File() const { return fs::path(dir_) / "user" / "achievements.txt"; }
    // Two answers are kept apart: the return value says whether the question was accepted, the out
    // parameter whether the id is unlocked. A valid id that was never unlocked is accepted and
    // gives false.
    static bool Achieved(const std::string& id) {
        bool achieved = false;
        EXPECT_TRUE(store::Stats()->GetAchievement(id, &achieved));
        return achieved;
    }
    std::string dir_;
};

TEST_F(StoreStatsTest, AvailabilityFollowsTheSwitch) {
    EXPECT_NE(store::Stats(), nullptr);
    store::SetStatsAvailable(false);
    EXPECT_EQ(store::Stats(), nullptr);
}

TEST_F(StoreStatsTest, UnlocksReachTheFileOnlyWhenStored) {
    store::UserStats* stats = store::Stats();
    EXPECT_TRUE(stats->SetAchievement("TolvanEmbrisYardBg"));
    // This id is set after one that sorts behind it, and then set again, so the file compared
    // below shows both the sorting and the dropping of repeats.
    EXPECT_TRUE(stats->SetAchievement("TolvanEmbrisYardAA"));
    EXPECT_TRUE(stats->SetAchievement("TolvanEmbrisYardAA"));
    // An unlock can be seen at once in memory, before there is any file.
    EXPECT_TRUE(Achieved("TolvanEmbrisYardAA"));
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(stats->StoreStats());
    EXPECT_EQ(ReadAll(File()), "TolvanEmbrisYardAA\nTolvanEmbrisYardBg\n");
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(StoreStatsTest, UnlocksSurviveARestart) {
    fs::create_directories(File().parent_path());
    // The content is deliberately uneven: a Windows line end, a blank line and a line with
    // characters no id may have. Loading has to strip the first and pass over the other two.
    std::ofstream(File()) << "TolvanEmbrisYardGw\r\n\nTolvanEmbrisYardCQ\nnot an id!\n";
    // A test moving the user folder stands for another run reading the file afresh.
    store::SetUserDataFolderOverride(dir_ + "/other");
    // This folder has no file, so the id reads as locked: unlocks do not carry over from one user
    // folder to another.
    EXPECT_FALSE(Achieved("TolvanEmbrisYardGw"));
    store::SetUserDataFolderOverride(dir_ + "/user");
    EXPECT_TRUE(Achieved("TolvanEmbrisYardGw"));
    EXPECT_TRUE(Achieved("TolvanEmbrisYardCQ"));
    EXPECT_FALSE(Achieved("TolvanEmbrisYardAA"));

    store::Stats()->SetAchievement("TolvanEmbrisYardAA");
    EXPECT_TRUE(store::Stats()->StoreStats());
    // Storing writes the whole set anew: loaded ids and the new one are sorted together, and the
    // invalid line is gone.
    EXPECT_EQ(ReadAll(File()), "TolvanEmbrisYardAA\nTolvanEmbrisYardCQ\nTolvanEmbrisYardGw\n");
}

TEST_F(StoreStatsTest, FailedStoreKeepsThePreviousFileAndRetriesLater) {
    store::Stats()->SetAchievement("TolvanEmbrisYardAA");
    ASSERT_TRUE(store::Stats()->StoreStats());
    store::SetStatsWritesFail(true);
    store::Stats()->SetAchievement("TolvanEmbrisYardAQ");
    EXPECT_FALSE(store::Stats()->StoreStats());
    EXPECT_EQ(ReadAll(File()), "TolvanEmbrisYardAA\n");
    store::SetStatsWritesFail(false);
    // The second id is not set again before this call, so the failed store must have kept it in
    // memory.
    EXPECT_TRUE(store::Stats()->StoreStats());
    EXPECT_EQ(ReadAll(File()), "TolvanEmbrisYardAA\nTolvanEmbrisYardAQ\n");
}

TEST_F(StoreStatsTest, IdsThatCannotBeALineAreRefused) {
    store::UserStats* stats = store::Stats();
    // A line break inside an id would turn it into two lines of the file. The last id has only
    // plain letters and is refused for its length of 65.
    for (const std::string& id : {std::string(), std::string("A\nB"), std::string("../x"), std::string(65, 'A')})
        EXPECT_FALSE(stats->SetAchievement(id)) << id;
    bool achieved = true;
    EXPECT_FALSE(stats->GetAchievement("A B", &achieved));
    // The id is valid here; the null out pointer alone causes the refusal.
    EXPECT_FALSE(stats->GetAchievement("TolvanEmbrisYardAA", nullptr));
    EXPECT_TRUE(stats->StoreStats());
    EXPECT_EQ(ReadAll(File()), "");
}

TEST_F(StoreStatsTest, WithoutAUserFolderNothingIsStored) {
    store::SetUserAvailable(false);
    store::Stats()->SetAchievement("TolvanEmbrisYardAA");
    // With no user there is no folder to write to, and the caller learns of it through the return
    // value.
    EXPECT_FALSE(store::Stats()->StoreStats());
    store::SetUserAvailable(true);
    // Bringing the user back does not write the unlock by itself; that would take another
    // StoreStats call.
    EXPECT_FALSE(fs::exists(File()));
}

}  // namespace

}  // namespace store_stats_test
