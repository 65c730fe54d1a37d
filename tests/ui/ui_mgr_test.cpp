// The UI manager without a GL context: creation from the screen table on layouts written
// by tools/flb_writer.py, handles and records, destruction of screen trees, the update
// pass, pausing, the layout cache with its stable entry ids, and the C interface.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../support/navigation_screens.h"
#include "store/virtual_pad.h"
#include "machine/memory_map.h"
#include "render/picture.h"
#include "screens/finger_cursor.h"
#include "screens/screen_panels.h"
#include "screens/virtual_pad_screen.h"
#include "ui/hash_container.h"
#include "ui/screen_table.h"
#include "ui_mgr_support.h"
#include "battle_ui/battle_command.h"
#include "store/menu_game_data.h"

namespace ui_mgr_test {

namespace {

using uimgr_test::ManagerTest;

constexpr const char* kDummyPath = "Flb/Ui/Common/Common_BtmPanel.flb.gz";  // row 14 (a container)
constexpr int kDummyRow = 14;

// Records the handle of every Update in one list shared by all of them.
std::vector<int> g_updates;

class RecordingScreen : public cUiFlbDummy {
public:
    void Update() override {
        g_updates.push_back(handle);
        cUiFlbDummy::Update();
        const std::vector<int> doomed = victims;  // this screen may be among them
        for (int h : doomed) UiDestroyScreen(h);
    }
    std::vector<int> victims;  // destroyed by this screen's Update
};

class CreationTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(kDummyPath, "screen");
        PendingReset();
    }
};

TEST(UiMgrAbsent, EveryFunctionAnswersZeroOrNullWithoutAManager) {
    ASSERT_EQ(UiGetMgr(), nullptr);
    EXPECT_EQ(UiCreateScreen(14, -1, nullptr, 0), 0);
    EXPECT_EQ(UiDestroyScreen(1), 0);
    EXPECT_EQ(UiShowScreen(1), 0);
    EXPECT_EQ(UiIsScreenShown(1), 0);
    EXPECT_EQ(UiSetScreenPos(1, 2, 3), 0u);
    EXPECT_EQ(UiAnchorScreen(1, 2, "x"), 0);
    EXPECT_EQ(UiSetScreenFrame(1, 2), 0);
    EXPECT_EQ(UiScreenGotoAndStop(1, 2), 0);
    EXPECT_EQ(UiSetInstanceText(1, "a", "b"), 0);
    EXPECT_EQ(UiSetInstanceLabel(1, "a", "b"), 0);
    EXPECT_EQ(UiSetInstanceTextColour(1, "a", 0), 0);
    EXPECT_EQ(UiPushInstanceTextArg(1, "a", "b"), 0);
    EXPECT_EQ(UiClearInstanceTextArgs(1, "a"), 0);
    EXPECT_EQ(UiSetInstanceTexture(1, "a", nullptr), 0);
    EXPECT_EQ(UiSetInstanceImageFrame(1, "a", nullptr), static_cast<int>(0xFFFF0000u));
    EXPECT_EQ(UiGetPngTexture("x.png"), nullptr);
    EXPECT_EQ(UiGetTgaTexture("x.tga"), nullptr);
    EXPECT_EQ(UiGetInstanceBounds(1, "a", nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(UiGetInstancePos(1, "a", nullptr, nullptr), 0);
    EXPECT_EQ(UiSetInstancePos(1, "a", 1, 2), 0);
    EXPECT_EQ(UiSetInstanceScale(1, "a", 1, 2), 0);
    EXPECT_EQ(UiHitTestInstance(1, "a", 1, 2), 0);
    EXPECT_EQ(UiInstancesOverlap(1, "a", 2, "b"), 0);
    EXPECT_EQ(UiGetInstanceDistance(1, "a", 2, "b"), 0.0f);
    EXPECT_EQ(UiGetScreen(1), nullptr);
    EXPECT_EQ(UiApplyScreenViewports(), 0);
    UiUpdateScreens();  // nothing to do, nothing breaks
}

TEST_F(CreationTest, EveryRowOfTheScreenTableAnswersAsItsClassAndFileAllow) {
    uimgr_test::WriteTableLayouts(folder);
    struct Case {
        int id;
        int want;  // 0: a handle
    };
    const Case edges[] = {{293, kUiBadScreenId}, {-1, kUiBadScreenId}, {1000, kUiBadScreenId}, {69, kUiFactoryFailed},
                          {80, kUiFactoryFailed}};
    for (const Case& c : edges) EXPECT_EQ(UiCreateScreen(c.id, -1, nullptr, 0), c.want) << c.id;
    // Nor can a factory be registered for a row outside the table.
    for (int row : {-1, kUiScreenTableSize, 1000}) EXPECT_FALSE(UiRegisterScreenFactory(row, nullptr)) << row;
    EXPECT_EQ(UiGetMgr()->Records().size(), 0u);

    int first = 0, made = 0;
    std::vector<int> handles;
    for (int id = 0; id < kUiScreenTableSize; ++id) {
        const int h = UiCreateScreen(id, -1, nullptr, static_cast<uint32_t>(id));
        if (h == kUiFactoryFailed) {
            // Rows 69-80 hold no screen; every other row makes its class.
            EXPECT_TRUE(id >= 69 && id <= 80) << id;
            continue;
        }
        ASSERT_GE(h, 1) << id;
        if (first == 0) first = h;
        ++made;
        handles.push_back(h);
        cUiFlbBase* s = UiGetScreen(h);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(s->idString), std::string(UiScreenTable[id].id).substr(0, 31)) << id;
        EXPECT_STREQ(s->Path(), UiScreenTable[id].layoutPath) << id;
        EXPECT_EQ(s->priority, static_cast<uint32_t>(id));
        EXPECT_EQ(s->handle, h);
    }
    EXPECT_EQ(first, 1);
    // Every screen made is a record; a screen may make others while its layout loads (the
    // title menu its cursor bar and finger).
    EXPECT_GE(UiGetMgr()->Records().size(), static_cast<size_t>(made));
    for (int h : handles) EXPECT_NE(UiGetScreen(h), nullptr) << h;

    // Classes of the framework's own rows, and the rows worth naming.
    const auto byRow = [&](int id) {
        for (const auto& r : UiGetMgr()->Records())
            if (static_cast<int>(r.screen->priority) == id) return r.screen;
        return static_cast<cUiFlbBase*>(nullptr);
    };
    ASSERT_NE(byRow(14), nullptr);
    EXPECT_NE(dynamic_cast<cUiFlbDummy*>(byRow(14)), nullptr);
    EXPECT_EQ(byRow(14)->kind, 0);
    ASSERT_NE(byRow(37), nullptr);
    EXPECT_NE(dynamic_cast<cUiFlbAnimeBase*>(byRow(37)), nullptr);
    EXPECT_EQ(byRow(37)->kind, 1);
    EXPECT_NE(dynamic_cast<cUiFlbiPhone5Info*>(byRow(266)), nullptr);
    EXPECT_STREQ(byRow(292)->idString, "EVENT_FLASH_STAFFROLL_THE_END");
    for (int id : {206, 207, 208}) EXPECT_STREQ(byRow(id)->idString, "UI_COMMON_ANIME_FIELDMENU_MONST") << id;
    // Layout files that are not compressed load as well.
    for (int id : {231, 232, 233, 234, 276}) {
        ASSERT_NE(byRow(id), nullptr) << id;
        EXPECT_NE(byRow(id)->Layout(), nullptr) << id;
        EXPECT_FALSE(uimgr_test::IsGz(byRow(id)->Path())) << id;
    }
    // Rows 0, 215 and 216 share the finger cursor's class of the screens subsystem.
    for (int id : {0, 215, 216}) EXPECT_NE(dynamic_cast<cUiFlbCommonCurYubi*>(byRow(id)), nullptr) << id;
}

TEST_F(CreationTest, CreationFailuresLeaveNoScreenAndNoHandleBehind) {
    EXPECT_EQ(UiCreateScreen(kDummyRow, 999, nullptr, 0), kUiNoScreen);  // unknown parent
    const int a = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    EXPECT_EQ(a, 1);  // no handle was spent on the failure

    folder.Remove(kDummyPath);
    UiGetMgr()->DropCachedLayout(UiCrc32(0, kDummyPath, 0));
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), kUiLayoutLoadFailed);
    EXPECT_EQ(UiGetMgr()->Records().size(), 1u);
    // The unreadable file stays cached empty, and fails again without a new read.
    const UiLayoutCacheEntry& empty = UiGetMgr()->LayoutCache().back();
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.size, 0u);
    EXPECT_EQ(empty.useCount, 0);  // the failed screen gave its use back
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), kUiLayoutLoadFailed);
    EXPECT_EQ(UiGetMgr()->Root()->firstChild->nextSibling, nullptr);  // only the first screen hangs there

    // 512 records: the next object is refused before it is attached, and freed.
    UiGetMgr()->DestroyScreen(a, true);
    folder.Write(kDummyPath, flbtest::Layout("screen"));
    UiGetMgr()->DropCachedLayout(UiCrc32(0, kDummyPath, 0));
    for (int i = 0; i < kUiMaxScreens; ++i) ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0) << i;
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), kUiTooManyScreens);
    EXPECT_EQ(UiGetMgr()->Records().size(), static_cast<size_t>(kUiMaxScreens));
    EXPECT_EQ(UiGetMgr()->LayoutCache().back().useCount, kUiMaxScreens);
}

// The game goes on without a screen whose layout cannot be used; the file is named once
// with what is wrong, however often the screen is asked for (here each time after the
// cache forgot it, so the file is read again).
TEST_F(CreationTest, AMissingOrDamagedLayoutIsNamedOnceWithItsFault) {
    const char* missing = "Flb/Ui/Test/Missing_Once.flb.gz";
    const char* damaged = "Flb/Ui/Test/Damaged_Once.flb";
    std::vector<uint8_t> cut = flbtest::Layout("screen");
    cut.resize(cut.size() / 2);
    folder.Write(damaged, cut);

    testing::internal::CaptureStderr();
    for (int pass = 0; pass < 3; ++pass) {
        for (const char* path : {missing, damaged}) {
            EXPECT_EQ(mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, path, 0), kUiLayoutLoadFailed) << path;
            mgr->DropCachedLayout(UiCrc32(0, path, 0));
        }
    }
    const std::string err = testing::internal::GetCapturedStderr();
    std::vector<std::string> reports;
    for (size_t at = err.find("[layout] "); at != std::string::npos; at = err.find("[layout] ", at + 1))
        reports.push_back(err.substr(at, err.find('\n', at) - at));
    ASSERT_EQ(reports.size(), 2u) << err;
    EXPECT_EQ(reports[0].rfind(std::string("[layout] ") + missing + ": the file cannot be opened or read", 0), 0u)
        << reports[0];
    EXPECT_EQ(reports[1].rfind(std::string("[layout] ") + damaged + ": damaged layout (", 0), 0u) << reports[1];
    EXPECT_NE(reports[1].find("its screen is not shown"), std::string::npos) << reports[1];
    EXPECT_TRUE(mgr->Records().empty());

    // A good file under a reported name still loads.
    folder.Write(damaged, flbtest::Layout("screen"));
    EXPECT_GT(mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, damaged, 0), 0);
}

TEST_F(CreationTest, HandlesWrapAndPassOverThoseInUse) {
    const int one = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    ASSERT_EQ(one, 1);
    UiGetMgr()->RestartHandlesAfter(0xFFFFFE);
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0xFFFFFF);
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
    EXPECT_EQ(UiCreateScreen(kDummyRow, -1, nullptr, 0), 2);  // 1 is still in use
}

TEST_F(CreationTest, DestroyingAParentRemovesEveryDescendantsRecord) {
    const int p = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    const int c1 = UiCreateScreen(kDummyRow, p, nullptr, 0);
    const int c2 = UiCreateScreen(kDummyRow, c1, "Anchor_Ins0000", 0);
    const int c3 = UiCreateScreen(kDummyRow, p, nullptr, 0);
    const int other = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    ASSERT_GT(c2, 0);
    EXPECT_EQ(UiGetScreen(c2)->parent, UiGetScreen(c1));
    EXPECT_EQ(UiGetMgr()->FindScreenRecord(c2)->parentHandle, c1);
    EXPECT_EQ(UiGetMgr()->FindScreenRecord(c2)->parentScreen, UiGetScreen(c1));

    EXPECT_EQ(UiDestroyScreen(-1), 0);
    EXPECT_EQ(UiDestroyScreen(12345), 0);
    EXPECT_EQ(UiGetMgr()->Records().size(), 5u);

    EXPECT_EQ(UiDestroyScreen(p), 0);
    ASSERT_EQ(UiGetMgr()->Records().size(), 1u);
    EXPECT_EQ(UiGetMgr()->Records().front().handle, other);
    for (int h : {p, c1, c2, c3}) EXPECT_EQ(UiGetScreen(h), nullptr) << h;
    EXPECT_EQ(UiGetMgr()->LayoutCache().front().useCount, 1);  // the uses went back
}

TEST_F(CreationTest, AnAnchorOrClipSourceWhoseScreenWentIsNoLongerFollowed) {
    const int a = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    const int b = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    const int follower = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    UiSetScreenPos(a, 30, 40);
    UiUpdateScreens();
    ASSERT_EQ(UiAnchorScreen(follower, a, "Anchor_Ins0000"), 0);
    EXPECT_EQ(UiAnchorScreen(follower, a, "Nobody"), static_cast<int>(0xFFCFFFFDu));
    ASSERT_EQ(UiAnchorScreen(follower, a, "Anchor_Ins0000"), 0);
    UiSetScreenScissor(follower, a, "SCISSOR_clip", b, "SCISSOR_clip");
    UiUpdateScreens();
    int x = 0, y = 0;
    UiGetInstancePos(follower, "Anchor_Ins0000", &x, &y);
    EXPECT_EQ(x, 130 + 100);

    // The anchor screen and the clip source's screen go: the follower stays where its own
    // offset puts it and clips to nothing of theirs (ASan: nothing is read from them).
    UiDestroyScreen(a);
    UiDestroyScreen(b);
    UiUpdateScreens();
    UiGetInstancePos(follower, "Anchor_Ins0000", &x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST_F(CreationTest, SecondLoadOfAScreenGivesTheFirstFilesUseBack) {
    const int h = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    cUiFlbBase* s = UiGetScreen(h);
    UiLayoutCacheEntry* first = UiGetMgr()->FindCachedLayout(kDummyPath);  // the use a reload is given
    ASSERT_EQ(first->useCount, 2);
    const UiLayoutFile again{first->id, first->data};
    ASSERT_EQ(s->LoadLayout(&again, first->size, kDummyPath), 0);
    EXPECT_EQ(UiGetMgr()->LayoutCache().front().useCount, 1);
    UiDestroyScreen(h);
    EXPECT_EQ(UiGetMgr()->LayoutCache().front().useCount, 0);
}

// ---------------------------------------------------------------------------- passes

class PassTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(kDummyPath, "screen");
        g_updates.clear();
    }
    RecordingScreen* Make(uint32_t priority, int* handle) {
        auto* s = new RecordingScreen();
        *handle = mgr->CreateScreen(s, -1, nullptr, kDummyPath, priority);
        EXPECT_GT(*handle, 0);
        return s;
    }
};

TEST_F(PassTest, UpdatesRunInPriorityOrderAndAFreshlyShownScreenTwice) {
    int a, b, c, d;
    Make(2, &a);
    Make(1, &b);
    Make(2, &c);
    Make(1, &d);
    UiUpdateScreens();
    // The comb sort over the tree order a, b, c, d leaves equal priorities as d, b, c, a.
    EXPECT_EQ(g_updates, (std::vector<int>{d, b, c, a}));

    g_updates.clear();
    UiHideScreen(b);
    UiUpdateScreens();
    EXPECT_EQ(g_updates, (std::vector<int>{d, c, a}));
    g_updates.clear();
    UiShowScreen(b);
    UiStopScreenAnimation(c);
    UiUpdateScreens();
    // b once during the collecting walk (tree order), then in the sorted pass.
    EXPECT_EQ(g_updates, (std::vector<int>{b, d, b, a}));
    g_updates.clear();
    UiUpdateScreens();
    EXPECT_EQ(g_updates, (std::vector<int>{d, b, a}));
}

TEST_F(PassTest, AScreenDestroyedByAnEarlierUpdateIsNotUpdated) {
    int low, high, child, last;
    RecordingScreen* killer = Make(1, &low);
    Make(5, &high);
    child = mgr->CreateScreen(new RecordingScreen(), high, nullptr, kDummyPath, 3);
    Make(9, &last);
    killer->victims = {high};  // takes its child along
    UiUpdateScreens();
    EXPECT_EQ(g_updates, (std::vector<int>{low, last}));
    EXPECT_EQ(UiGetScreen(child), nullptr);
}

// A freshly shown screen runs its first Update inside the collecting walk, and that
// Update may destroy any screen. (Each case read freed screens under AddressSanitizer:
// the walk going on from the destroyed screen, and the sort and the handle capture over
// screens collected before it.)
TEST_F(PassTest, AFreshlyShownScreenMayDestroyItselfDuringTheCollectingWalk) {
    int low, fresh, high;
    Make(1, &low);
    RecordingScreen* self = Make(2, &fresh);
    const int child = mgr->CreateScreen(new RecordingScreen(), fresh, nullptr, kDummyPath, 3);
    Make(3, &high);
    UiHideScreen(fresh);
    UiShowScreen(fresh);  // freshly shown, and its child with it
    self->victims = {fresh};
    UiUpdateScreens();
    // Its update in the walk; the screen after it in the tree is still collected.
    EXPECT_EQ(g_updates, (std::vector<int>{fresh, low, high}));
    EXPECT_EQ(UiGetScreen(fresh), nullptr);
    EXPECT_EQ(UiGetScreen(child), nullptr);
    g_updates.clear();
    UiUpdateScreens();
    EXPECT_EQ(g_updates, (std::vector<int>{low, high}));
}

TEST_F(PassTest, AFreshlyShownScreenMayDestroyScreensCollectedBeforeIt) {
    // Tree order: before, parent (holding the fresh screen), after. The fresh screen
    // destroys `before` (the sort and the handles read it), or `before` and its own
    // parent, and with it itself (the walk goes on up through them).
    for (const bool parentToo : {false, true}) {
        g_updates.clear();
        int before, parent, after;
        Make(5, &before);
        Make(2, &parent);
        auto* fresh = new RecordingScreen();
        const int freshHandle = mgr->CreateScreen(fresh, parent, nullptr, kDummyPath, 1);
        ASSERT_GT(freshHandle, 0);
        Make(4, &after);
        UiHideScreen(freshHandle);
        UiShowScreen(freshHandle);
        fresh->victims = {before};
        if (parentToo) fresh->victims.push_back(parent);
        UiUpdateScreens();
        const std::vector<int> updated = parentToo ? std::vector<int>{freshHandle, after}
                                                   : std::vector<int>{freshHandle, freshHandle, parent, after};
        EXPECT_EQ(g_updates, updated) << "parent too: " << parentToo;
        EXPECT_EQ(UiGetScreen(before), nullptr);
        EXPECT_EQ(UiGetScreen(freshHandle) == nullptr, parentToo);
        while (!mgr->Records().empty()) mgr->DestroyScreen(mgr->Records().front().handle, true);
    }
}

TEST_F(PassTest, PauseSparesTheExcludedScreens) {
    int a, b;
    Make(1, &a);
    Make(2, &b);
    BCmdAddPauseExclusion(b);  // the battle command interface keeps the list
    UiPauseScreens(1);
    BCmdRemovePauseExclusion(b);
    EXPECT_NE(UiGetScreen(a)->Layout()->rootTimeline.flags & CFlbPlayer::kPaused, 0u);
    EXPECT_EQ(UiGetScreen(b)->Layout()->rootTimeline.flags & CFlbPlayer::kPaused, 0u);
    UiPauseScreens(0);
    EXPECT_EQ(UiGetScreen(a)->Layout()->rootTimeline.flags & CFlbPlayer::kPaused, 0u);
    EXPECT_EQ(UiApplyScreenViewports(), 3);  // the root and both screens
}

// ---------------------------------------------------------------------------- layout cache

class CacheTest : public ManagerTest {
protected:
    // A cache entry of `kilobytes` claimed size over a byte of data.
    UiLayoutCacheEntry* Add(const std::string& path, uint32_t kilobytes = 1) {
        return mgr->CacheLayout(path.c_str(), static_cast<uint8_t*>(std::malloc(1)), kilobytes * 1024);
    }
    std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (const auto& e : mgr->LayoutCache()) out.push_back(std::to_string(e.size / 1024) + ":" + std::to_string(e.useCount));
        return out;
    }
};

TEST_F(CacheTest, EvictionTakesOnlyUnusedEntriesOldestFirst) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < 128; ++i) ids.push_back(Add("p" + std::to_string(i))->id);
    Add("full");  // nothing unused: the cache grows past its limit
    EXPECT_EQ(mgr->LayoutCache().size(), 129u);
    mgr->ReleaseLayout(ids[5]);
    mgr->ReleaseLayout(ids[0]);
    mgr->ReleaseLayout(ids[0]);  // never below 0
    Add("next");
    ASSERT_EQ(mgr->LayoutCache().size(), 128u);
    EXPECT_EQ(mgr->LayoutCache().front().id, ids[1]);
    EXPECT_EQ(mgr->LayoutCache()[4].id, ids[6]);
    // The ids still name the same files after the moves.
    mgr->ReleaseLayout(ids[7]);
    EXPECT_EQ(mgr->LayoutCache()[5].useCount, 0);
    EXPECT_EQ(mgr->LayoutCache()[5].id, ids[7]);
}

TEST_F(CacheTest, EvictionPastTheKilobyteLimitKeepsFilesInUse) {
    const uint32_t a = Add("a", 3000)->id;
    Add("b", 3000);
    Add("c", 3000);  // 9000 KB, nothing unused
    EXPECT_EQ(mgr->LayoutCache().size(), 3u);
    mgr->ReleaseLayout(a);
    Add("d", 10);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"3000:1", "3000:1", "10:1"}));
    EXPECT_FLOAT_EQ(mgr->CachedKilobytes(), 6010.0f);
}

TEST_F(CacheTest, ScreensGiveTheirUseBackToTheRightEntryAfterDropsAndEvictions) {
    for (const char* p : {"Flb/x.flb", "Flb/y.flb", "Flb/z.flb"}) Put(p, "screen");
    const int x = mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, "Flb/x.flb", 0);
    const int y = mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, "Flb/y.flb", 0);
    const int y2 = mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, "Flb/y.flb", 0);
    const int z = mgr->CreateScreen(new cUiFlbDummy(), -1, nullptr, "Flb/z.flb", 0);
    EXPECT_EQ(mgr->LayoutCache()[1].useCount, 2);  // a second screen of a path
    mgr->DropCachedLayout(UiCrc32(0, "Flb/x.flb", 0));  // dropped whatever its use
    UiUpdateScreens();  // the screen of the dropped bytes keeps stepping
    UiDestroyScreen(y);
    EXPECT_EQ(mgr->LayoutCache()[0].useCount, 1);  // y's entry, now first
    EXPECT_EQ(mgr->LayoutCache()[1].useCount, 1);  // z's untouched
    UiDestroyScreen(x);  // its entry is gone: nothing to give back
    UiDestroyScreen(y2);
    EXPECT_EQ(mgr->LayoutCache()[0].useCount, 0);
    EXPECT_EQ(mgr->LayoutCache()[1].useCount, 1);
    UiDestroyScreen(z);
    EXPECT_EQ(mgr->LayoutCache()[1].useCount, 0);
}

// ---------------------------------------------------------------------------- re-tint

struct ShiftCase {
    int variant;
    std::array<uint8_t, 3> in, out;
};

TEST(WindowTint, ShiftColourKeepsTheTruncationsOfItsRoundTrip) {
    const ShiftCase cases[] = {
        {0, {200, 40, 10}, {200, 38, 10}},   // red largest: the round trip loses 2
        {0, {10, 200, 40}, {10, 200, 38}},   // green largest
        {0, {10, 40, 200}, {10, 38, 200}},   // blue largest
        {1, {200, 40, 10}, {171, 200, 10}},  // +60 degrees
        {2, {200, 40, 10}, {10, 200, 101}},  // +140
        {3, {200, 40, 10}, {13, 200, 10}},   // +110
        {4, {200, 40, 10}, {133, 10, 200}},  // -90, wrapped to 279
        {5, {200, 40, 10}, {105, 105, 105}}, // grey: (max + min) / 2
        {5, {0, 0, 0}, {0, 0, 0}},
        {1, {50, 50, 50}, {50, 50, 50}},     // no saturation: no hue to shift
        {0, {0, 0, 0}, {0, 0, 0}},
        {11, {200, 40, 10}, {200, 38, 10}},  // the last variants are variant 0's
    };
    for (const ShiftCase& c : cases) {
        uint8_t r = c.in[0], g = c.in[1], b = c.in[2];
        cUiMgr::ShiftColour(c.variant, &r, &g, &b);
        EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), c.out) << "variant " << c.variant << " in " << int(c.in[0]) << ","
                                                              << int(c.in[1]) << "," << int(c.in[2]);
    }
}

class TintTest : public ManagerTest {
protected:
    // The four pixels of window.flb's picture in a cache entry: ARGB each.
    std::vector<std::array<uint8_t, 4>> Pixels(const UiLayoutCacheEntry& e) {
        const std::vector<uint8_t> file = flbtest::Layout("window");
        const uint8_t first[] = {255, 200, 40, 10, 255, 10, 200, 40};
        const auto at = std::search(file.begin(), file.end(), std::begin(first), std::end(first));
        EXPECT_NE(at, file.end());
        EXPECT_EQ(e.size, file.size());
        const uint8_t* p = e.data + (at - file.begin());
        std::vector<std::array<uint8_t, 4>> out;
        for (int i = 0; i < 4; ++i) out.push_back({p[4 * i], p[4 * i + 1], p[4 * i + 2], p[4 * i + 3]});
        return out;
    }
    std::vector<std::array<uint8_t, 4>> Shifted(int variant) {
        std::vector<std::array<uint8_t, 4>> px = {{255, 200, 40, 10}, {255, 10, 200, 40}, {128, 10, 40, 200}, {255, 50, 50, 50}};
        for (auto& q : px) cUiMgr::ShiftColour(variant, &q[1], &q[2], &q[3]);
        return px;
    }
    const UiLayoutCacheEntry& Entry(const char* path) {
        for (const auto& e : mgr->LayoutCache())
            if (e.pathCrc == UiCrc32(0, path, 0)) return e;
        static UiLayoutCacheEntry none;
        ADD_FAILURE() << "not cached: " << path;
        return none;
    }
};

TEST_F(TintTest, TheTintCacheAnswersARepeatedColour) {
    uint8_t r = 200, g = 40, b = 10;
    EXPECT_FALSE(mgr->TintColour(1, &r, &g, &b));
    r = 200, g = 40, b = 10;
    EXPECT_TRUE(mgr->TintColour(1, &r, &g, &b));
    EXPECT_EQ((std::array<uint8_t, 3>{r, g, b}), (std::array<uint8_t, 3>{171, 200, 10}));
    r = 200, g = 40, b = 10;
    EXPECT_FALSE(mgr->TintColour(2, &r, &g, &b));  // another variant
}

TEST_F(TintTest, WindowLayoutsTakeTheColourOfTheirSourceAndOthersStayAsTheyAre) {
    Put(kDummyPath, "window");                                 // a window layout
    Put("Flb/Ui/Field/Field_Win_mes.flb.gz", "window");         // not one (row 37)
    // Colour source 1: the low 5 bits of the game's configuration byte.
    UiSetColourSource(1);
    EmuMapWrite8(0x02001D4E, 0xE1);
    const int a = UiCreateScreen(kDummyRow, -1, nullptr, 0);
    ASSERT_GT(a, 0);
    EXPECT_EQ(Pixels(Entry(kDummyPath)), Shifted(1));
    EXPECT_EQ(Pixels(Entry(kDummyPath))[2][0], 128);  // alpha kept
    ASSERT_GT(UiCreateScreen(37, -1, nullptr, 0), 0);
    EXPECT_EQ(Pixels(Entry("Flb/Ui/Field/Field_Win_mes.flb.gz")),
              (std::vector<std::array<uint8_t, 4>>{{255, 200, 40, 10}, {255, 10, 200, 40}, {128, 10, 40, 200}, {255, 50, 50, 50}}));

    // A second screen of the file: one use more, not tinted again.
    EmuMapWrite8(0x02001D4E, 5);
    ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
    EXPECT_EQ(Entry(kDummyPath).useCount, 2);
    EXPECT_EQ(Pixels(Entry(kDummyPath)), Shifted(1));

    // Dropped, the next window reads its file again with the current setting.
    navscreens::OpenIconAndHint(folder);
    UiFieldMenuIconHide();
    EXPECT_EQ(UiDropWindowLayouts(), 0);
    EXPECT_EQ(UiFieldMenuIconIsActive(), 1) << "the field windows were closed: the icon shows again";
    UiFieldMenuIconClose();
    UiNaviHintClose();
    UiResetFieldNavigationState();
    UiUpdateScreens();  // the screens of the old bytes keep stepping
    ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
    EXPECT_EQ(Pixels(Entry(kDummyPath)), Shifted(5));
    EXPECT_EQ(Entry(kDummyPath).useCount, 1);

    // Settings past the 12 colours read as the first one; colour source 2 tints nothing.
    for (uint8_t setting : {12, 31}) {
        EmuMapWrite8(0x02001D4E, setting);
        UiDropCachedLayout(UiCrc32(0, kDummyPath, 0));
        ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
        EXPECT_EQ(Pixels(Entry(kDummyPath)), Shifted(0)) << int(setting);
        EXPECT_EQ(UiGetBackgroundScreenId(), 7) << int(setting);
    }
    UiSetColourSource(2);
    UiDropCachedLayout(UiCrc32(0, kDummyPath, 0));
    ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
    EXPECT_EQ(Pixels(Entry(kDummyPath))[0], (std::array<uint8_t, 4>{255, 200, 40, 10}));
}

TEST_F(TintTest, ColourSourceZeroAsksTheMenusView) {
    Put(kDummyPath, "window");
    UiSetColourSource(0);
    // The view's window pattern (option 10).
    MenuGameData* view = MenuGameData::Get();
    ASSERT_NE(view, nullptr);
    view->SetOption(10, 4);
    ASSERT_GT(UiCreateScreen(kDummyRow, -1, nullptr, 0), 0);
    EXPECT_EQ(Pixels(Entry(kDummyPath)), Shifted(4));

    const std::pair<int, int> backgrounds[] = {{0, 7}, {5, 7}, {6, 81}, {11, 86}, {12, 7}, {31, 7}};
    for (auto [setting, row] : backgrounds) {
        view->SetOption(10, setting);
        EXPECT_EQ(UiGetBackgroundScreenId(), row) << setting;
    }
    MenuGameData::Release();
}

TEST_F(TintTest, OnlyThirtyTwoBitPicturesInsideTheFileAreTinted) {
    EmuMapWrite8(0x02001D4E, 5);
    UiSetColourSource(1);
    // A 4-bit and an 8-bit picture before a 32-bit one: the palettes stay, the pixel greys.
    std::vector<uint8_t> palettes = flbtest::Layout("palettes");
    const std::vector<uint8_t> original = palettes;
    mgr->TintWindowLayout(palettes.data(), static_cast<uint32_t>(palettes.size()), kDummyPath);
    size_t changed = 0;
    for (size_t i = 0; i < palettes.size(); ++i) changed += palettes[i] != original[i];
    EXPECT_EQ(changed, 2u);  // red 10 and blue 30 became the grey 20
    // The same file cut right after that pixel: the picture still lies wholly inside it.
    size_t last = palettes.size();
    while (last > 0 && palettes[last - 1] == original[last - 1]) --last;
    std::vector<uint8_t> cut(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(last));
    mgr->TintWindowLayout(cut.data(), static_cast<uint32_t>(cut.size()), kDummyPath);
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), palettes.begin()));
    // A record claiming more pixels than the file holds is left alone (ASan: no write past it).
    std::vector<uint8_t> damaged = flbtest::ReadFile(flbtest::kFlbData / "damaged" / "picture_pixels_past_end.flb");
    const std::vector<uint8_t> before = damaged;
    mgr->TintWindowLayout(damaged.data(), static_cast<uint32_t>(damaged.size()), kDummyPath);
    EXPECT_EQ(damaged, before);
    for (size_t cut : {0, 8, 19, 30, 60}) {
        std::vector<uint8_t> shortFile(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(std::min(cut, before.size())));
        mgr->TintWindowLayout(shortFile.data(), static_cast<uint32_t>(shortFile.size()), kDummyPath);
    }
}

// ---------------------------------------------------------------------------- C interface

class InterfaceTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(kDummyPath, "screen");
        a = UiCreateScreen(kDummyRow, -1, nullptr, 0);
        b = UiCreateScreen(kDummyRow, -1, nullptr, 0);
        UiUpdateScreens();
    }
    int a = -1, b = -1;
};

TEST_F(InterfaceTest, NamedInstanceOperationsAnswerTheirCodes) {
    struct Case {
        const char* label;
        int got, want;
    };
    int l, t, r, bt, x, y;
    const Case cases[] = {
        {"text", UiSetInstanceText(a, "Nobody", "x"), kUiSetTextFailed},
        {"text, no screen", UiSetInstanceText(99, "Nobody", "x"), kUiNoScreen},
        {"label", UiSetInstanceLabel(a, "Nobody", "x"), kUiSetLabelFailed},
        {"colour", UiSetInstanceTextColour(a, "Nobody", 0), kUiSetTextColourFailed},
        {"push", UiPushInstanceTextArg(a, "Nobody", "x"), 1},
        {"push, no screen", UiPushInstanceMessageArg(99, "Nobody", 3), 1},
        {"clear", UiClearInstanceTextArgs(a, "Nobody"), 1},
        {"scale", UiSetInstanceScale(a, "Nobody", 1, 1), kUiInstanceGeometryFailed},
        {"scale found", UiSetInstanceScale(a, "Anchor_Ins0000", 1, 1), 0},
        {"set pos", UiSetInstancePos(a, "Nobody", 1, 1), kUiInstanceGeometryFailed},
        {"get pos", UiGetInstancePos(a, "Nobody", &x, &y), kUiInstanceGeometryFailed},
        {"bounds", UiGetInstanceBounds(a, "Nobody", &l, &t, &r, &bt), kUiInstanceBoundsFailed},
        {"bounds found", UiGetInstanceBounds(a, "Anchor_Ins0000", &l, &t, &r, &bt), 0},
        {"bounds, no screen", UiGetInstanceBounds(99, "Anchor_Ins0000", &l, &t, &r, &bt), kUiNoScreen},
        {"screen pos", static_cast<int>(UiSetScreenPos(99, 1, 1)), kUiNoScreen},
        {"frame", UiSetScreenFrame(a, 0), 0},
        {"frame, no screen", UiSetScreenFrame(99, 0), 0},
        {"goto", UiScreenGotoAndStop(a, 0), 0},
        {"texture, no screen", UiSetInstanceTexture(99, "x", nullptr), kUiNoScreen},
        {"texture", UiSetInstanceTexture(a, "Nobody", nullptr), 0},
        {"image frame, no screen", UiSetInstanceImageFrame(99, "x", nullptr), kUiNoScreen},
        {"shown", UiIsScreenShown(a), 1},
        {"anchor, no screen", UiAnchorScreen(a, 99, "x"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.label;
    EXPECT_EQ(std::vector<int>({l, t, r, bt}), std::vector<int>({100, 50, 110, 60}));
    UiHideScreen(a);
    EXPECT_EQ(UiIsScreenShown(a), 0);
}

TEST_F(InterfaceTest, HitTestsOverlapAndDistanceUseTheBoundsEdgesIncluded) {
    // Anchor_Ins0000 covers (100, 50)-(110, 60) in each screen at offset 0.
    const std::pair<std::pair<int, int>, int> hits[] = {{{100, 50}, 1}, {{110, 60}, 1}, {{105, 55}, 1},
                                                         {{111, 60}, 0}, {{99, 50}, 0},  {{100, 61}, 0}};
    for (auto [p, want] : hits) EXPECT_EQ(UiHitTestInstance(a, "Anchor_Ins0000", p.first, p.second), want);
    EXPECT_EQ(UiHitTestInstance(a, "Nobody", 100, 50), 0);

    struct Case {
        int bx, by, overlap;
        float distance;
    };
    const Case cases[] = {
        {3, 4, 1, 5.0f},      // centres (105, 55) and (108, 59)
        {10, 10, 1, 14.142136f},  // corner on corner
        {11, 0, 0, 11.0f},
        {0, -11, 0, 11.0f},
    };
    for (const Case& c : cases) {
        UiSetScreenPos(b, c.bx, c.by);
        UiUpdateScreens();
        EXPECT_EQ(UiInstancesOverlap(a, "Anchor_Ins0000", b, "Anchor_Ins0000"), c.overlap) << c.bx << "," << c.by;
        EXPECT_NEAR(UiGetInstanceDistance(a, "Anchor_Ins0000", b, "Anchor_Ins0000"), c.distance, 1e-4) << c.bx;
    }
    EXPECT_EQ(UiInstancesOverlap(a, "Anchor_Ins0000", b, "Nobody"), 0);
    EXPECT_EQ(UiGetInstanceDistance(a, "Nobody", b, "Anchor_Ins0000"), -1.0f);
    EXPECT_EQ(UiGetInstanceDistance(a, "Anchor_Ins0000", 99, "Anchor_Ins0000"), -1.0f);
}

TEST_F(InterfaceTest, FingerCursorActsOnTheHostsVirtualPad) {
    AppResetVirtualPad();
    AppVirtualPadStateRecord& pad = AppVirtualPadState;
    // Without a pad screen only the drag state is cleared.
    pad.dragX = 5, pad.dragY = 6, pad.downX = 7, pad.downY = 8, pad.hideCountdown = 3;
    UiFingerCursorTick();
    EXPECT_EQ(pad.hideCountdown, 3);
    EXPECT_EQ(UiFingerCursorDestroy(), 0);
    EXPECT_EQ(std::vector<int>({pad.dragX, pad.dragY, pad.downX, pad.downY, pad.hideCountdown}), std::vector<int>(5, 0));

    // With one: the countdown runs while the pad is shown and active, then stops the cursor.
    auto* screen = new cUiFlbFieldVirtualPad();
    pad.handle = mgr->CreateScreen(screen, -1, nullptr, kDummyPath, 0);
    pad.screen = screen;
    pad.hideCountdown = 2;
    pad.dragX = 9;
    pad.active = 0;
    UiFingerCursorTick();
    EXPECT_EQ(pad.hideCountdown, 2);
    pad.active = 1;
    screen->SetMode(1);
    UiFingerCursorTick();
    EXPECT_EQ(screen->GetMode(), 1);
    UiFingerCursorTick();
    EXPECT_EQ(pad.hideCountdown, 0);
    EXPECT_EQ(pad.dragX, 0);
    EXPECT_EQ(screen->GetMode(), 0) << "the stopped cursor hides the pad";
    screen->SetMode(1);
    UiFingerCursorTick();  // at 0 nothing more happens
    EXPECT_EQ(screen->GetMode(), 1);

    const int handle = pad.handle;
    EXPECT_EQ(UiFingerCursorDestroy(), 0);
    EXPECT_EQ(UiGetScreen(handle), nullptr);
    EXPECT_EQ(pad.screen, nullptr);
    EXPECT_EQ(pad.handle, -1);
    AppResetVirtualPad();
}

TEST_F(InterfaceTest, PicturesAreCachedByPathAndFailuresAreNot) {
    EXPECT_EQ(UiGetTgaTexture("missing.tga"), nullptr);
    // The manager answers a picture that did not load without caching it; game code gets null
    // and nothing is left behind.
    cBaseTexture* png = mgr->GetPngTexture("missing.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(mgr->Pictures().Find("missing.png"), nullptr);
    delete png;  // not cached: the caller's
    EXPECT_EQ(UiGetPngTexture("missing.png"), nullptr);
    EXPECT_EQ(mgr->Pictures().Find("missing.png"), nullptr);
    folder.Write("pic/one.tga", render_test::Tga8(2, 2, {{1, 2, 3}, {4, 5, 6}}, {0, 1, 1, 0}));
    cBaseTexture* tga = UiGetTgaTexture("pic/one.tga");
    ASSERT_NE(tga, nullptr);
    EXPECT_EQ(UiGetTgaTexture("pic/one.tga"), tga);
    // A screen holds it; destroying with the purge frees only unreferenced pictures.
    ASSERT_EQ(UiSetInstanceTexture(a, "NULL_Pic_Ins0000", tga), 0);
    UiDestroyScreen(b);
    EXPECT_EQ(mgr->Pictures().Find("pic/one.tga"), tga);
    UiDestroyScreenKeepTextures(a);
    EXPECT_EQ(mgr->Pictures().Find("pic/one.tga"), tga);
    mgr->Pictures().ReleaseUnused();
    EXPECT_EQ(mgr->Pictures().Find("pic/one.tga"), nullptr);
}

}  // namespace

}  // namespace ui_mgr_test
