// The hooks through which the folders reach the folders above them: the program's start
// fills every one of them, and one that nobody filled names itself when it is called.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "common/hook.h"

namespace start_up_hooks_test {

namespace {

// The program's start leaves no hook empty: a registration missing from AppRegisterLayers
// (or one that fills a struct of hooks and forgets an entry) is named here.
TEST(StartUpHooks, AppRegisterLayersFillsEveryHook) {
    AppRegisterLayers();
    const std::vector<const HookEntry*> all = HookAllEntries();
    std::set<std::string> names;
    std::string empty;
    for (const HookEntry* entry : all) {
        ASSERT_NE(entry->Name(), nullptr) << "every hook of a store has a name";
        EXPECT_TRUE(names.insert(entry->Name()).second) << entry->Name() << " is listed twice";
        if (!entry->Filled()) empty += std::string(" ") + entry->Name();
    }
    EXPECT_TRUE(empty.empty()) << "left empty by AppRegisterLayers:" << empty;
    // The walk reaches the stores of every folder that offers hooks (not an empty list
    // that would pass the check above by itself).
    for (const char* name : {"EmuTopRoutine", "EmuFrameHooks.runHostFrame", "BattleCommandPort.slotCharacter",
                             "HostFrameHooks.runFrame", "SaveStagingHooks.reset", "UiMesFieldWindow.setFace",
                             "BattleEffectCalls.isMagic262To267", "EmuScreenServices.closePlayTime",
                             "UiSetTitleOpenedHook", "MenuGameDataHooks.castSpell"}) {
        EXPECT_EQ(names.count(name), 1u) << name;
    }
}

// A store of two hooks, filled the way the layers fill theirs: a struct built for the
// setter and copied into the store.
struct TwoHooks {
    Hook<int(int)> twice{"TwoHooks.twice"};
    Hook<void()> ping{"TwoHooks.ping"};
};
constinit TwoHooks g_store;

TEST(StartUpHooksDeathTest, AHookNobodyFilledNamesItselfAndStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A registration that leaves one entry out: the filled one answers, the store keeps its
    // names, and the one left out stops at its first call with its name.
    g_store = TwoHooks{.twice = [](int n) { return 2 * n; }};
    EXPECT_EQ(g_store.twice(21), 42);
    EXPECT_STREQ(g_store.twice.Name(), "TwoHooks.twice");
    EXPECT_FALSE(g_store.ping.Filled());
    EXPECT_DEATH(g_store.ping(), "\\[hook\\] TwoHooks\\.ping was called, but nothing filled it");
    EXPECT_DEATH(g_store.ping.Get(), "TwoHooks\\.ping");
}

}  // namespace

}  // namespace start_up_hooks_test
