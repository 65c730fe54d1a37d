// The title menu on a headless UI manager, for tests of the code that opens it through
// its hooks (the title presentation, the menus, the events): its rows get layouts
// holding the instances the title looks up, and a seam run once a frame (from a frame
// action or a frame hook) decides an entry of the open title as a finger would.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "field_win_screens.h"
#include "platform/clock.h"
#include "screens/screen_factories.h"
#include "screens/screen_hooks.h"
#include "screens/title_screens.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace titlescreens {

// The title, its cursor bar and its finger, with the four entries one under another.
inline void WriteLayouts(const render_test::DataFolder& folder) {
    std::vector<screenlayout::Instance> title;
    for (int e = 0; e < 4; ++e) {
        const std::string n = std::to_string(e);
        title.push_back({"TAP_Ins000" + n, 20, 40 + 40 * e});
        title.push_back({"COMMON_Common_anime_Cur_Bar_00_Ins000" + n, 20, 40 + 40 * e});
    }
    for (const char* label : {"MES_CC_hcamp2_str_table1_Ins0000", "MES_CC_hcamp2_str_table2_Ins0000",
                              "MES_CC_hcamp2_str_table3_Ins0000", "MES_CC_hcamp2_str_table9_Ins0000",
                              "MES_CC_hcamp_str_table857_Ins0000"})
        title.push_back({label});
    EXPECT_TRUE(screenlayout::WriteRows(folder, {{cUiFlbTitleMenu::kScreenId, title},
                                                 {cUiFlbTitleMenu::kCursorBarId, {}},
                                                 {cUiFlbTitleMenu::kFingerId, {}}}));
}

// The title screen up now, or none.
inline cUiFlbTitleMenu* OpenTitle() {
    const cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return nullptr;
    for (const auto& r : mgr->Records())
        if (auto* title = dynamic_cast<cUiFlbTitleMenu*>(r.screen)) return title;
    return nullptr;
}

// What the seam does with each title it finds up: the entry to decide (-1 none), and
// what to run first (the test's stand-in for the stay before the choice).
struct Plan {
    int entry = -1;
    void (*before)() = nullptr;
    int titlesSeen = 0;
    int lastHandle = -1;
};
inline Plan& ThePlan() {
    static Plan plan;
    return plan;
}
// The entry of a title state (1 to 3: entries 0 to 2) decided from now on.
inline void DecideState(int state) { ThePlan().entry = state - 1; }
// From now on whichever of entries 2, 0 and 1 is shown first is decided (for tests that
// only need the title to end; never entry 3, which quits).
constexpr int kAnyEntry = -2;
inline void DecideAny() { ThePlan().entry = kAnyEntry; }
// Titles the seam has found up so far.
inline int TitlesSeen() { return ThePlan().titlesSeen; }

// The seam: a title that is up and undecided gets the planned entry decided on its tap.
inline void AnswerTitle() {
    Plan& plan = ThePlan();
    cUiFlbTitleMenu* title = OpenTitle();
    if (title == nullptr || title->state != 0) return;
    if (title->handle != plan.lastHandle) {
        plan.lastHandle = title->handle;
        ++plan.titlesSeen;
        if (plan.before != nullptr) plan.before();
    }
    int entry = plan.entry;
    if (entry == kAnyEntry)
        for (int e : {2, 0, 1})
            if (title->taps[e] >= 0) {
                entry = e;
                break;
            }
    if (entry < 0 || entry > 3 || title->taps[entry] < 0) return;
    UiGetMgr()->DecideTap(title->handle, title->taps[entry]);
}

// For tests whose host frames run on the real clock: a wall clock that the frame
// pacing's sleeps move on (so no frame waits for real time), with the seam run at every
// sleep, while it lives.
class AnswerAtSleeps {
public:
    AnswerAtSleeps() {
        platform::SetWallTimeSource(&Now);
        platform::SetSleepHook(&Sleep);
    }
    ~AnswerAtSleeps() {
        platform::SetWallTimeSource(nullptr);
        platform::SetSleepHook(nullptr);
    }
    AnswerAtSleeps(const AnswerAtSleeps&) = delete;
    AnswerAtSleeps& operator=(const AnswerAtSleeps&) = delete;

private:
    static int64_t& NowMs() {
        static int64_t ms = 1'800'000'000'000;
        return ms;
    }
    static platform::WallTime Now() { return {NowMs() / 1000, static_cast<int32_t>(NowMs() % 1000)}; }
    static void Sleep(uint32_t ms) {
        NowMs() += ms > 0 ? ms : 1;
        AnswerTitle();
    }
};

// A UI manager over a private data folder with the title's layouts (and the field
// windows' ones), for one test; the title and its pad groups go with it.
class Screens : public fieldwin::Screens {
public:
    Screens() {
        UiResetScreenHookState();
        ThePlan() = {};
        WriteLayouts(folder);
    }
    ~Screens() {
        UiTitleClose();
        if (cTapGroupCtrl* ctrl = UiGetTapGroupCtrl()) ctrl->DeleteAllGroups();
        UiResetScreenHookState();
        ThePlan() = {};
    }
};

}  // namespace titlescreens
