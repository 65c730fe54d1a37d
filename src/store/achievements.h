// The 28 achievements. Their state lives in the save image (`AchievementRecord`, 64
// bytes at image offset 130768), so it travels with the save data; the store client's
// user statistics are told about each unlocked achievement once per run. Trigger
// functions, called from many places of the game, set an unlock byte or a progress
// condition; the host frame reports new unlocks and writes the save when something
// changed.
//
// AchievementRecord:
//    0  28  unlock byte of achievement 0-27 (0 locked, 1 unlocked)
//   32   4  battle counter, unsigned, stops at 0xFFFFFFFF
//   36   8  battle-command conditions 0-7 (1 = met)
//   44  12  message conditions 0-11 (1 = met)
//   60   1  carried with the image; not used here
#pragma once

#include <cstdint>

inline constexpr int kAchievementCount = 28;
inline constexpr uint32_t kAchievementRecordOffset = 130768;  // inside the save image
inline constexpr int kAchBattleCounter = 32;
inline constexpr int kAchCommandConditions = 36;
inline constexpr int kAchCommandConditionCount = 8;
inline constexpr int kAchMessageConditions = 44;
inline constexpr int kAchMessageConditionCount = 12;

class AchievementTracker {
public:
    // The tracker, or null before AppAchievementsInit.
    static AchievementTracker* Get();
    // Points the tracker at the record inside a save image (image + 130768). Does
    // nothing before the tracker exists.
    static void Bind(uint8_t* image);

    uint8_t* record = nullptr;
    uint8_t saveRequested = 0;  // the next update writes the save
    uint8_t changed = 0;        // a counter or condition changed since the last battle start
    uint8_t reported[kAchievementCount] = {};  // reported in this run
    uint8_t enabled = 1;        // reporting allowed
};

extern "C" {
void AppAchievementsInit();
void AppAchievementsShutdown();
// Every host frame: reports new unlocks, writes the save once when anything was
// reported or a save was requested, checks the money.
void AppUpdateAchievements();
void AppAchievementCheckProgress();
// Reports every unlocked achievement again (after the cloud-save menu), without a write.
void AppReportAchievements();
void AppAchievementSetEnabled(int flag);
void AppAchievementOnTitle();
void AppAchievementOnEvent(int messageId);
void AppAchievementCountBattle();
void AppAchievementCheckCollections();
void AppAchievementCheckItems();
void AppAchievementCheckFlagBytes();
void AppAchievementMenuOpened();
void AppAchievementOnMonster(int monsterId);
void AppAchievementCommandUsed(int condition);
}
