// Achievements: unlocks, reporting once per run with one save write, the progress
// conditions, and the state surviving a restart through the save image.
#include "store/achievements.h"

#include "common/pending_call.h"
#include "game/save/save_packing.h"
#include "store/param_record.h"
#include "store/save_device.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "platform/store_client.h"
#include "support/store_sandbox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <string>

namespace achievements_test {

namespace fs = std::filesystem;

namespace {

// Drives the achievement calls against a cleared game memory and a sandboxed store, and checks
// what they leave in three places: the record bytes inside the save image, the save container's
// write counter and the ids in the store's text file. Event and check calls mark unlocks in the
// record; AppUpdateAchievements then reports new ones and writes the save when needed. SetUp has
// to reset the container and bind the tracker before a test starts, because the tracker and rec_
// work on the same image bytes.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox_ = std::make_unique<StoreSandbox>("achievements");
        ASSERT_TRUE(sandbox_->Ok());
        dir_ = sandbox_->Folder();
        SaveDeviceKind = 1;
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        // A singleton that outlives each test, so the port flag one progress test sets would still
        // be set when the next expects 0.
        cMobileAdditionalParam::GetInstance()->Reset();
        SaveContainer& c = SaveContainer::Instance();
        c.nextCopy = 0;
        c.Reset(false);
        PendingReset();
        MenuGameData::Release();  // the menus' view reads the cleared game block afresh
        AppAchievementsInit();
        AchievementTracker::Bind(c.Image());
        rec_ = c.Image() + kAchievementRecordOffset;
    }
    void TearDown() override {
        MenuGameData::Release();
        PendingReset();
        sandbox_.reset();
    }

    // Tests compare this with a value taken earlier, so its starting point does not matter.
    static uint32_t Writes() { return SaveContainer::Instance().Counter(); }

    // The ids the store holds, as its statistics file lists them.
    std::set<std::string> StoredIds() const {
        // A missing file fails the first getline and gives an empty set. Order and repeated lines
        // are lost in the set, so a repeat report shows only if the file was deleted beforehand.
        std::set<std::string> ids;
        std::ifstream in(fs::path(dir_) / "achievements.txt");
        for (std::string line; std::getline(in, line);) ids.insert(line);
        return ids;
    }

    // Flag n is bit n % 8 of byte n / 8: flag 164 is bit 4 of byte 20, at 0x02001E94. The old byte
    // is read and ORed in so that neighbouring flags survive.
    static void SetEventFlag(int n) { EmuMapWrite8(0x02001E80 + n / 8, EmuMapRead8(0x02001E80 + n / 8) | 1 << (n % 8)); }

    std::unique_ptr<StoreSandbox> sandbox_;
    std::string dir_;
    uint8_t* rec_ = nullptr;
};

TEST_F(AchievementsTest, UnlocksAreReportedOnceWithOneSaveWrite) {
    // Set directly, without an unlock call, so the update has to find these two by reading the
    // record. With the title unlock that makes three ids for a single write.
    rec_[2] = 1;  // as loaded from a save
    rec_[5] = 1;
    AppAchievementOnTitle();
    const uint32_t before = Writes();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(StoredIds(), (std::set<std::string>{"TolvanEmbrisYardAA", "TolvanEmbrisYardAg", "TolvanEmbrisYardBQ"}));

    // Nothing new: no report, no write.
    fs::remove(fs::path(dir_) / "achievements.txt");
    // The file was just deleted, so a repeat report would bring it back.
    AppUpdateAchievements();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "achievements.txt"));
}

TEST_F(AchievementsTest, UnlocksSurviveARestartAndAreReportedAgain) {
    AppAchievementOnMonster(406);
    AppAchievementMenuOpened();
    AppUpdateAchievements();  // reports and writes the image

    // Restart: the run's memory is gone, the store has forgotten, the image is read back.
    fs::remove(fs::path(dir_) / "achievements.txt");
    // Both steps are needed to imitate a restart: the container drops its state, and
    // AppAchievementsInit forgets what was already reported. Without the latter the last update
    // would have nothing to send.
    SaveContainer::Instance().Reset(false);
    AppAchievementsInit();
    SaveLoad();  // binds the tracker to the image read back
    ASSERT_NE(SaveGetLoadState(), kSaveNew);
    uint8_t* rec = SaveContainer::Instance().Image() + kAchievementRecordOffset;
    EXPECT_EQ(rec[27], 1);
    EXPECT_EQ(rec[18], 1);
    AppUpdateAchievements();
    EXPECT_EQ(StoredIds(), (std::set<std::string>{"TolvanEmbrisYardEg", "TolvanEmbrisYardGw"}));
}

TEST_F(AchievementsTest, BattleCountIsSavedAfterTheNextBattleStart) {
    const uint32_t before = Writes();
    AppAchievementCountBattle();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before);  // changed, but not yet asked to save
    AppAchievementCheckCollections();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);
    // A count of 1 appears in the first byte, so the four-byte counter is stored low byte first.
    EXPECT_EQ(rec_[kAchBattleCounter], 1);
}

TEST_F(AchievementsTest, TenthBattleUnlocksAndTheCounterStopsAtItsTop) {
    for (int i = 0; i < 9; ++i) AppAchievementCountBattle();
    EXPECT_EQ(rec_[22], 0);
    AppAchievementCountBattle();
    EXPECT_EQ(rec_[22], 1);

    // All four bytes at 0xFF are 4294967295, where one more battle would wrap to 0 if the counter
    // did not stop.
    std::memset(rec_ + kAchBattleCounter, 0xFF, 4);
    AppAchievementCountBattle();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rec_[kAchBattleCounter + i], 0xFF);
}

TEST_F(AchievementsTest, MessagesUnlockTheirAchievements) {
    const struct {
        int message;
        int achievement;
    } cases[] = {{473, 5},   {1492, 2},  {1530, 8},  {2129, 23}, {2167, 17}, {2576, 9},
                 {2613, 3},  {2621, 7},  {2754, 6},  {2975, 24}, {3117, 25}, {3237, 26}};
    // Collects the unlocks so far, so each comparison of the whole table proves that a message set
    // its own byte and no other.
    uint8_t expected[kAchievementCount] = {};
    for (const auto& c : cases) {
        AppAchievementOnEvent(c.message);
        expected[c.achievement] = 1;
        EXPECT_EQ(std::memcmp(rec_, expected, kAchievementCount), 0) << c.message;
    }
    // None of these may unlock anything: 474 follows a listed message, while 5340 and 5353 lie
    // just outside the condition messages 5341 to 5352.
    AppAchievementOnEvent(474);
    AppAchievementOnEvent(5340);
    AppAchievementOnEvent(5353);
    EXPECT_EQ(std::memcmp(rec_, expected, kAchievementCount), 0);
    AppAchievementOnMonster(405);
    EXPECT_EQ(rec_[27], 0);
}

TEST_F(AchievementsTest, TwelveDistinctConditionMessagesUnlock16) {
    AppAchievementOnEvent(5341);
    AppAchievementOnEvent(5341);
    EXPECT_EQ(rec_[kAchMessageConditions], 1);
    // Twelve calls have been made after this loop but only eleven distinct ids, so counting calls
    // instead of conditions would unlock too early.
    for (int id = 5342; id <= 5351; ++id) AppAchievementOnEvent(id);
    EXPECT_EQ(rec_[16], 0);
    AppAchievementOnEvent(5352);
    EXPECT_EQ(rec_[16], 1);
    for (int i = 0; i < kAchMessageConditionCount; ++i) EXPECT_EQ(rec_[kAchMessageConditions + i], 1);
}

TEST_F(AchievementsTest, EightCommandConditionsUnlock14) {
    for (int k = 0; k < 7; ++k) AppAchievementCommandUsed(k);
    // The eighth call, but a repeat: condition 7 is still open, so 14 must stay locked.
    AppAchievementCommandUsed(3);
    AppAchievementCommandUsed(8);  // no such condition
    AppAchievementCommandUsed(-1);
    EXPECT_EQ(rec_[14], 0);
    EXPECT_EQ(rec_[kAchCommandConditions + 8], 0);  // the message conditions are not touched
    AppAchievementCommandUsed(7);
    EXPECT_EQ(rec_[14], 1);
}

TEST_F(AchievementsTest, DisabledReportingHoldsBackReportsAndTheWrite) {
    AppAchievementSetEnabled(0);
    AppAchievementOnTitle();
    const uint32_t before = Writes();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before);
    EXPECT_TRUE(StoredIds().empty());
    // The title unlock stayed in the record while reporting was off, so this update still delivers
    // it and makes the held-back write.
    AppAchievementSetEnabled(1);
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(StoredIds(), std::set<std::string>{"TolvanEmbrisYardAA"});
}

TEST_F(AchievementsTest, ReportAllSendsEveryUnlockAgainWithoutWriting) {
    AppAchievementOnTitle();
    AppUpdateAchievements();
    fs::remove(fs::path(dir_) / "achievements.txt");
    const uint32_t before = Writes();
    AppReportAchievements();
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(StoredIds(), std::set<std::string>{"TolvanEmbrisYardAA"});
}

TEST_F(AchievementsTest, WithoutStatisticsNothingIsSentAndNothingRetried) {
    store::SetStatsAvailable(false);
    AppAchievementOnTitle();
    const uint32_t before = Writes();
    AppUpdateAchievements();
    EXPECT_EQ(Writes(), before + 1);  // the save still records the unlock
    // Switched back on before the second update, so a retry could reach the store if one were
    // made.
    store::SetStatsAvailable(true);
    AppUpdateAchievements();
    EXPECT_TRUE(StoredIds().empty());
}

TEST_F(AchievementsTest, LastOfTheOthersUnlocksTheAllAchievementInTheSamePass) {
    // Leaves out 27, which monster 406 unlocks below, and 1, which needs all the others.
    for (int i = 0; i < kAchievementCount; ++i)
        if (i != 1 && i != 27) rec_[i] = 1;
    AppUpdateAchievements();
    EXPECT_EQ(rec_[1], 0);
    AppAchievementOnMonster(406);
    const uint32_t before = Writes();
    // This one pass must notice that the set is complete, unlock 1, and report both it and 27,
    // which is why the check for 1 has to precede the end of reporting.
    AppUpdateAchievements();
    EXPECT_EQ(rec_[1], 1);
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_EQ(StoredIds().size(), static_cast<size_t>(kAchievementCount));
}

TEST_F(AchievementsTest, GameStateChecksReadTheGameBlockThroughTheMenusView) {
    // Stores the low 24 bits, low byte first: 1000000 is 0x0F4240 and becomes 40 42 0F.
    auto gold = [](uint32_t v) {
        for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(0x02001860 + i, v >> (8 * i) & 0xFF);
    };
    gold(999999);
    AppUpdateAchievements();
    EXPECT_EQ(rec_[19], 0);
    gold(1000000);
    AppUpdateAchievements();
    EXPECT_EQ(rec_[19], 1);

    EmuMapWrite8(0x02001D28, 0xFE);  // learned flags at block offset 1832
    EmuMapWrite8(0x02001CF7, 0xFF);  // and at 1783
    AppAchievementCheckCollections();
    EXPECT_EQ(rec_[11], 0);
    EXPECT_EQ(rec_[12], 1);
    EXPECT_EQ(rec_[10], 0);  // the eight items are missing
    EXPECT_EQ(rec_[13], 0);
    EXPECT_EQ(rec_[15], 0);

    for (int item = 163; item <= 170; ++item) AppSetInventoryEntry(item - 163, item, 1);
    for (uint32_t i = 0; i < 3; ++i) EmuMapWrite8(0x02001D29 + i, 0xFF);   // 24 spell abilities
    for (uint32_t i = 0; i < 32; ++i) EmuMapWrite8(0x02001D2C + i, 0xFF);  // list abilities
    // Must follow the loop, which would overwrite it with 0xFF. Two clear bits leave 254 of the
    // 256 set, and the unlocks below are still expected.
    EmuMapWrite8(0x02001D2C, 0xFC);                                        // 253 of 255 learned
    for (uint32_t i = 0; i < 4; ++i) EmuMapWrite8(0x02039000 + i, 0xFF);   // every beast owned
    AppAchievementCheckCollections();
    EXPECT_EQ(rec_[10], 1);
    EXPECT_EQ(rec_[13], 1);
    EXPECT_EQ(rec_[15], 1);
    EXPECT_EQ(rec_[21], 0);  // not a collection check
    AppAchievementCheckProgress();
    EXPECT_EQ(rec_[21], 1);
}

TEST_F(AchievementsTest, FlagBytesCountTheNonZeroBytes) {
    // The step of 1.6 spreads 199 different offsets over the 320 bytes: 0, 1, 3, 4 and so on up to
    // 316. Offset 319 stays free for the 200th byte, whose value 7 counts once despite its three
    // set bits.
    for (uint32_t i = 0; i < 199; ++i) EmuMapWrite8(0x02001E40 + i * 320 / 200, 1);
    AppAchievementCheckFlagBytes();
    EXPECT_EQ(rec_[20], 0);
    EmuMapWrite8(0x02001E40 + 319, 7);
    AppAchievementCheckFlagBytes();
    EXPECT_EQ(rec_[20], 1);
}

TEST_F(AchievementsTest, ProgressFlagsUnlock4AndSetThePortFlag) {
    MobileFlagView& flags = cMobileAdditionalParam::GetInstance()->Flags();
    // Fourteen flags, 752 to 765, all set while flag 164 still holds the check back.
    for (int n = 752; n <= 765; ++n) SetEventFlag(n);
    AppAchievementCheckProgress();  // flag 164 clear: nothing
    EXPECT_EQ(rec_[4], 0);
    EXPECT_EQ(flags.TestEventFlag(0x808C), 0);

    SetEventFlag(164);
    AppAchievementCheckProgress();
    EXPECT_EQ(rec_[4], 1);
    EXPECT_EQ(flags.TestEventFlag(0x808C), 1);
}

TEST_F(AchievementsTest, ThirteenProgressFlagsSetThePortFlagOnlyWithFlag163) {
    MobileFlagView& flags = cMobileAdditionalParam::GetInstance()->Flags();
    SetEventFlag(164);
    // Stops at 764, one short of the fourteen that unlock 4. Flag 163 makes up for the missing one
    // for the port flag only.
    for (int n = 752; n <= 764; ++n) SetEventFlag(n);
    AppAchievementCheckProgress();
    EXPECT_EQ(flags.TestEventFlag(0x808C), 0);
    SetEventFlag(163);
    AppAchievementCheckProgress();
    EXPECT_EQ(flags.TestEventFlag(0x808C), 1);
    EXPECT_EQ(rec_[4], 0);
}

TEST_F(AchievementsTest, UnboundTrackerDoesNothing) {
    // rec_ still points into the image, so the checks below would see a write made despite the
    // missing binding.
    AchievementTracker::Bind(nullptr);
    AppAchievementOnTitle();
    AppAchievementCountBattle();
    AppUpdateAchievements();
    EXPECT_EQ(rec_[0], 0);
    EXPECT_EQ(rec_[kAchBattleCounter], 0);
}

}  // namespace

}  // namespace achievements_test
