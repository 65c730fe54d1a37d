/*
 * Triggers called by the game set bytes in a record inside the save image, and the per-frame
 * update turns fresh unlock bytes into store reports and a save write. The triggers return at once
 * while no record is bound, so AppAchievementsInit has to run first and Bind after it. An unlock
 * byte stays set once written, while the tracker's `reported` array starts empty in each run.
 * Counter and condition changes take a slower path: they raise `changed`, which
 * AppAchievementCheckCollections turns into `saveRequested` for the next update.
 */
#include "store/achievements.h"

#include "store/param_record.h"
#include "store/save_image.h"
#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "platform/store_client.h"
#include "wram/field.h"  // the flag bytes the achievements count
#include "wram/host.h"

namespace {

// Indexed by achievement number, the same index as the unlock bytes, so reordering these strings
// would report the wrong achievement for existing saves.
const char* const kIds[kAchievementCount] = {
    "TolvanEmbrisYardAA", "TolvanEmbrisYardAQ", "TolvanEmbrisYardAg", "TolvanEmbrisYardAw",
    "TolvanEmbrisYardBA", "TolvanEmbrisYardBQ", "TolvanEmbrisYardBg", "TolvanEmbrisYardBw",
    "TolvanEmbrisYardCA", "TolvanEmbrisYardCQ", "TolvanEmbrisYardCg", "TolvanEmbrisYardCw",
    "TolvanEmbrisYardDA", "TolvanEmbrisYardDQ", "TolvanEmbrisYardDg", "TolvanEmbrisYardDw",
    "TolvanEmbrisYardEA", "TolvanEmbrisYardEQ", "TolvanEmbrisYardEg", "TolvanEmbrisYardEw",
    "TolvanEmbrisYardFA", "TolvanEmbrisYardFQ", "TolvanEmbrisYardFg", "TolvanEmbrisYardFw",
    "TolvanEmbrisYardGA", "TolvanEmbrisYardGQ", "TolvanEmbrisYardGg", "TolvanEmbrisYardGw",
};

// The achievements by number.
enum : int {
    // These values are stored positions in the record, so they can't be renumbered. The numbers
    // without a name here are the ones unlocked through kMessageUnlocks.
    kAllOthers = 1,
    kProgressFlags = 4,
    kItemSet = 10,
    kFlags1832 = 11,
    kFlags1783 = 12,
    kListAbilities = 13,
    kCommandConditions = 14,
    kSpellAbilities = 15,
    kMessageConditions = 16,
    kMenu25 = 18,
    kMoney = 19,
    kFlagBytes = 20,
    kPhantomBeasts = 21,
    kBattles = 22,
    kMonster = 27,
    kTitle = 0,
};

// Messages whose showing unlocks an achievement.
struct MessageUnlock {
    int message;
    int achievement;
};
constexpr MessageUnlock kMessageUnlocks[] = {
    {473, 5},   {1492, 2},  {1530, 8},  {2129, 23}, {2167, 17}, {2576, 9},
    {2613, 3},  {2621, 7},  {2754, 6},  {2975, 24}, {3117, 25}, {3237, 26},
};
constexpr int kFirstConditionMessage = 5341;  // 5341-5352: message conditions 0-11

constexpr uint32_t kMoneyGoal = 1000000;
constexpr uint32_t kBattleGoal = 10;
constexpr int kMonsterGoal = 406;
constexpr int kFirstSetItem = 163, kLastSetItem = 170;
// The goal is two short of the count, so two abilities may stay unlearned.
constexpr int kListAbilityCount = 255, kListAbilityGoal = 253;
constexpr int kSpellAbilityCount = 24;
constexpr int kPhantomBeastCount = 32, kPhantomBeastGoal = 30;
// The goal counts non-zero bytes, not bits: a byte of 0x01 and a byte of 0xFF each add one.
constexpr int kFlagByteCount = 320, kFlagByteGoal = 200;


constexpr int kFlagAllDefeated = 164;      // gates the progress check
constexpr int kFlagAlternative = 163;
constexpr int kFirstProgressFlag = 752, kLastProgressFlag = 765;
constexpr uint32_t kPortFlagProgress = 0x808C;

// Created by AppAchievementsInit. A non-null Record() implies this is non-null too, which is why
// code holding a record uses it without a test.
AchievementTracker* g_tracker = nullptr;

// The bound record of the tracker, or null.
uint8_t* Record() { return g_tracker != nullptr ? g_tracker->record : nullptr; }

// Plain event flags (without the port marker bit) live in the game's event flag bytes.
bool EventFlag(int n) {
    // Eight flags to a byte, lowest bit first: flag 164 is bit 4 of byte 20.
    return (EmuMapRead8(kEmuEventFlags + static_cast<uint32_t>(n >> 3)) & (1u << (n & 7))) != 0;
}

uint32_t BattleCounter(const uint8_t* rec) {
    const uint8_t* p = rec + kAchBattleCounter;
    // Assembled byte by byte so the saved form stays little-endian whatever the host. The casts
    // come before the shifts because a promoted int could overflow at `<< 24`.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void SetBattleCounter(uint8_t* rec, uint32_t v) {
    uint8_t* p = rec + kAchBattleCounter;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Touches only the record. The store call and the save write follow from the next
// AppUpdateAchievements that finds the byte at 1 and reporting enabled.
void Unlock(uint8_t* rec, int i) {
    if (rec[i] == 0) rec[i] = 1;
}

bool AllSet(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i)
        if (bytes[i] == 0) return false;
    return true;
}

// Tells the store about achievement i, then unlocks the "all others" achievement when
// the rest are unlocked.
void Report(uint8_t* rec, int i) {
    if (store::UserStats* stats = store::Stats()) {
        stats->SetAchievement(kIds[i]);
        stats->StoreStats();
    }
    // Marked before the count below, so ReportIfNew won't send it again in this run.
    g_tracker->reported[i] = 1;
    // Stops here because this achievement depends on the others and must not count towards itself.
    if (i == kAllOthers) return;
    int unlocked = 0;
    for (int k = 0; k < kAchievementCount; ++k)
        if (rec[k] != 0) ++unlocked;
    // With the "all others" byte still 0, a count of 27 can only mean that the 27 others are
    // unlocked. This just sets the byte; the callers' loops do the reporting.
    if (unlocked >= kAchievementCount - 1 && rec[kAllOthers] == 0) Unlock(rec, kAllOthers);
}

bool ReportIfNew(uint8_t* rec, int i) {
    // An achievement unlocked in an earlier run passes this test once, since `reported` is not
    // saved. While reporting is disabled the unlock byte waits and is picked up after enabling.
    if (rec[i] != 1 || g_tracker->reported[i] != 0 || g_tracker->enabled != 1) return false;
    Report(rec, i);
    return true;
}

// ---- single checks (each skips its work once its achievement is unlocked) ----

void CheckItemSet(uint8_t* rec) {
    if (rec[kItemSet] != 0) return;
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr) return;
    for (int item = kFirstSetItem; item <= kLastSetItem; ++item) {
        int position;
        // The first missing item ends the check, so the unlock is reached only with all eight
        // items, 163 to 170, found. The position is required by the call but not needed here.
        if (!view->FindItemSlot(item, &position)) return;
    }
    Unlock(rec, kItemSet);
}

void CheckLearnedFlags(uint8_t* rec, int achievement) {
    if (rec[achievement] != 0) return;
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr) return;
    uint8_t flags = achievement == kFlags1832 ? view->GetLearnedFlagsAt1832() : view->GetLearnedFlagsAt1783();
    // All eight bits must be set; a byte of 0xFE, with one flag missing, does not unlock.
    if (flags == 0xFF) Unlock(rec, achievement);
}

void CheckListAbilities(uint8_t* rec) {
    if (rec[kListAbilities] != 0) return;
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr) return;
    int learned = 0;
    for (int n = 0; n < kListAbilityCount; ++n)
        if (view->IsListAbilityLearned(n)) ++learned;
    if (learned >= kListAbilityGoal) Unlock(rec, kListAbilities);
}

void CheckSpellAbilities(uint8_t* rec) {
    if (rec[kSpellAbilities] != 0) return;
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr) return;
    int learned = 0;
    for (int n = 0; n < kSpellAbilityCount; ++n)
        if (view->IsSpellAbilityLearned(n)) ++learned;
    if (learned >= kSpellAbilityCount) Unlock(rec, kSpellAbilities);
}

void CheckFlagBytes(uint8_t* rec) {
    if (rec[kFlagBytes] != 0) return;
    int set = 0;
    // Reads the game's memory directly, so unlike the neighbouring checks it needs no menu view.
    for (int i = 0; i < kFlagByteCount; ++i)
        if (EmuMapRead8(wram::kTreasureFlagBits + static_cast<uint32_t>(i)) != 0) ++set;
    if (set >= kFlagByteGoal) Unlock(rec, kFlagBytes);
}

void CheckPhantomBeasts(uint8_t* rec) {
    if (rec[kPhantomBeasts] != 0) return;
    MenuGameData* view = MenuGameData::Get();
    if (view == nullptr) return;
    int owned = 0;
    for (int n = 0; n < kPhantomBeastCount; ++n)
        if (view->HasPhantomBeast(n)) ++owned;
    if (owned >= kPhantomBeastGoal) Unlock(rec, kPhantomBeasts);
}

}  // namespace

AchievementTracker* AchievementTracker::Get() { return g_tracker; }

void AchievementTracker::Bind(uint8_t* image) {
    if (g_tracker == nullptr) return;
    // The tracker keeps a pointer into the caller's image, so the image must outlive the binding.
    // Passing null unbinds and makes the triggers do nothing.
    g_tracker->record = image != nullptr ? image + kAchievementRecordOffset : nullptr;
}

extern "C" {

void AppAchievementsInit() {
    // A repeated call starts afresh: the record is unbound and `reported` is empty, so Bind is
    // needed again.
    delete g_tracker;
    g_tracker = new AchievementTracker();
}

void AppAchievementsShutdown() {}

void AppUpdateAchievements() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    bool reportedAny = false;
    // Runs in ascending order and "all others" is number 1, so an unlock caused by reporting
    // number 5 comes too late for this pass.
    for (int i = 0; i < kAchievementCount; ++i)
        if (ReportIfNew(rec, i)) reportedAny = true;
    // The "all others" achievement may have come true while a later one was reported.
    if (ReportIfNew(rec, kAllOthers)) reportedAny = true;

    // One write covers everything reported in this frame. It follows the loop so that the saved
    // image includes an "all others" unlock made there.
    if (reportedAny || g_tracker->saveRequested == 1) {
        SaveWrite();
        g_tracker->saveRequested = 0;
    }

    // Comes after the reports, so a money unlock goes to the store on the next update.
    if (rec[kMoney] == 0) {
        MenuGameData* view = MenuGameData::Get();
        if (view != nullptr && view->GetGold() >= kMoneyGoal) Unlock(rec, kMoney);
    }
}

void AppAchievementCheckProgress() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    CheckLearnedFlags(rec, kFlags1832);
    CheckLearnedFlags(rec, kFlags1783);
    CheckPhantomBeasts(rec);
    // The three checks above don't depend on this flag; only the progress count below does.
    if (!EventFlag(kFlagAllDefeated)) return;
    int set = 0;
    for (int n = kFirstProgressFlag; n <= kLastProgressFlag; ++n)
        if (EventFlag(n)) ++set;
    const int all = kLastProgressFlag - kFirstProgressFlag + 1;
    // Flags 752 to 765 make 14, and the achievement needs every one of them.
    if (set == all) Unlock(rec, kProgressFlags);
    // The port flag is easier to reach than the achievement: 13 of the 14 flags are enough when
    // flag 163 is set too.
    if ((set >= all - 1 && EventFlag(kFlagAlternative)) || set >= all)
        cMobileAdditionalParam::GetInstance()->Flags().SetEventFlag(kPortFlagProgress, true);
}

void AppReportAchievements() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    // Ignores `reported`, unlike the frame update. If "all others" becomes due here, reporting
    // number 0 sets its byte before the loop reaches number 1.
    for (int i = 0; i < kAchievementCount; ++i)
        if (rec[i] != 0 && g_tracker->enabled == 1) Report(rec, i);
}

void AppAchievementSetEnabled(int flag) {
    // Stored as exactly 0 or 1 because the report paths compare with 1.
    if (g_tracker != nullptr) g_tracker->enabled = flag != 0 ? 1 : 0;
}

void AppAchievementOnTitle() {
    if (uint8_t* rec = Record()) Unlock(rec, kTitle);
}

void AppAchievementOnEvent(int messageId) {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    for (const MessageUnlock& m : kMessageUnlocks) {
        if (m.message == messageId) {
            Unlock(rec, m.achievement);
            return;
        }
    }
    // Message 5343 gives condition 2. Message numbers outside 5341-5352 are dropped by the range
    // test before they can index the record.
    int condition = messageId - kFirstConditionMessage;
    if (condition < 0 || condition >= kAchMessageConditionCount || rec[kMessageConditions] != 0) return;
    rec[kAchMessageConditions + condition] = 1;
    g_tracker->changed = 1;
    if (AllSet(rec + kAchMessageConditions, kAchMessageConditionCount)) Unlock(rec, kMessageConditions);
}

void AppAchievementCountBattle() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    uint32_t count = BattleCounter(rec);
    // Stopping at the maximum keeps the counter from wrapping to 0. `count` holds the new value
    // afterwards, so the call that moves it from 9 to 10 already unlocks.
    if (count != 0xFFFFFFFFu) SetBattleCounter(rec, ++count);
    g_tracker->changed = 1;
    if (rec[kBattles] == 0 && count >= kBattleGoal) Unlock(rec, kBattles);
}

void AppAchievementCheckCollections() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    CheckItemSet(rec);
    CheckLearnedFlags(rec, kFlags1832);
    CheckLearnedFlags(rec, kFlags1783);
    CheckListAbilities(rec);
    CheckSpellAbilities(rec);
    // Hands gathered changes over to the next update, so a counted battle or a met condition does
    // not cause a save write by itself.
    if (g_tracker->changed == 1) {
        g_tracker->saveRequested = 1;
        g_tracker->changed = 0;
    }
}

void AppAchievementCheckItems() {
    if (uint8_t* rec = Record()) CheckItemSet(rec);
}

void AppAchievementCheckFlagBytes() {
    uint8_t* rec = Record();
    if (rec == nullptr) return;
    CheckFlagBytes(rec);
    CheckItemSet(rec);
}

void AppAchievementMenuOpened() {
    if (uint8_t* rec = Record()) Unlock(rec, kMenu25);
}

void AppAchievementOnMonster(int monsterId) {
    uint8_t* rec = Record();
    if (rec != nullptr && monsterId == kMonsterGoal) Unlock(rec, kMonster);
}

void AppAchievementCommandUsed(int condition) {
    uint8_t* rec = Record();
    if (rec == nullptr || condition < 0 || condition >= kAchCommandConditionCount) return;
    // A condition that is already met returns before `changed` is set, so repeating a command
    // requests no further save.
    if (rec[kCommandConditions] != 0 || rec[kAchCommandConditions + condition] != 0) return;
    rec[kAchCommandConditions + condition] = 1;
    g_tracker->changed = 1;
    if (AllSet(rec + kAchCommandConditions, kAchCommandConditionCount)) Unlock(rec, kCommandConditions);
}

}  // extern "C"
