// Tap groups driven by scripted button states over real tap screens of the manager (the
// tap fixture of tap_test.cpp): moves in tables, readiness, the passive button, the
// finger cursor, disabling entries and the stack of group sets.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "store/buttons.h"
#include "sound/sound_bridge.h"
#include "touch_support.h"
#include "ui/tap_group.h"
#include "ui/tap_screen.h"
#include "ui_mgr_support.h"

namespace tap_group_test {

namespace {

using uimgr_test::ManagerTest;

constexpr int kTapRow = 225;

// The host's button state as a test scripts it: the host refreshes it from the input
// core once a frame, and no input core runs in these tests.
void Buttons(uint32_t held, uint32_t pressed, uint32_t repeat) {
    auto* state = const_cast<ButtonState*>(AppGetButtonState());
    state->held = held;
    state->pressed = pressed;
    state->released = 0;
    state->repeat = repeat;
}

class TapGroupTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        Put(UiScreenTable[kTapRow].layoutPath, "taps");
        Put(UiScreenTable[216].layoutPath, "screen");
        touch_test::ClearTouches();
        Buttons(0, 0, 0);
        ctrl = UiGetTapGroupCtrl();
        ASSERT_NE(ctrl, nullptr);
        ctrl->DeleteAllGroups();
        screen = UiCreateScreen(kTapRow, -1, nullptr, 0);
        for (int i = 0; i < 8; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "TAP_Ins%04d", i);
            ids.push_back(UiAddTap(screen, name, -1, -1));
        }
    }
    void TearDown() override {
        ctrl->DeleteAllGroups();
        Buttons(0, 0, 0);
        AppSetKeyInputMode(0);
        ManagerTest::TearDown();
    }

    // A group of the first n taps, in slot 0, current, ready, its cursor at `cursor`.
    template <class Group>
    Group* Install(Group* g, int n, int cursor, int slot = 0) {
        for (int i = 0; i < n; ++i) g->AddEntry(screen, ids[i]);
        ctrl->SetGroup(slot, g);
        ctrl->SelectGroup(slot, cursor);
        g->SetReady();
        return g;
    }
    // One frame of the controller with these buttons newly pressed (and repeating).
    void Press(uint32_t mask) {
        Buttons(mask, mask, mask);
        UiTapGroupCtrlUpdate();
        Buttons(0, 0, 0);
    }

    cTapGroupCtrl* ctrl = nullptr;
    int screen = -1;
    std::vector<int> ids;
};

TEST_F(TapGroupTest, TablesMoveByRowsWithinTheirColumnAndByOneAcross) {
    struct Case {
        int columns, orientation, count, from;
        uint32_t button;
        int to;
    };
    const Case cases[] = {
        // 3 columns, row-major, 5 entries: 0 1 2 / 3 4.
        {3, 1, 5, 2, kButtonDown, 2},  // nothing below: back round to itself
        {3, 1, 5, 4, kButtonDown, 1},
        {3, 1, 5, 1, kButtonUp, 4},
        {3, 1, 5, 0, kButtonUp, 3},
        {3, 1, 5, 2, kButtonRight, 3},
        {3, 1, 5, 0, kButtonLeft, 4},
        // 1 column, column-major: up and down do nothing, left and right move by one.
        {1, 0, 4, 1, kButtonUp, 1},
        {1, 0, 4, 1, kButtonDown, 1},
        {1, 0, 4, 1, kButtonRight, 2},
        {1, 0, 4, 0, kButtonLeft, 3},
        // 2 columns, column-major: left and right move by a column, up and down by one.
        {2, 0, 4, 0, kButtonDown, 1},
        {2, 0, 4, 0, kButtonUp, 3},
        {2, 0, 4, 0, kButtonRight, 2},
        {2, 0, 4, 1, kButtonLeft, 3},
        // A column count below 1 counts as 1.
        {0, 1, 3, 2, kButtonDown, 0},
    };
    for (const Case& c : cases) {
        auto* g = Install(new cTapGroupTable(c.columns, c.orientation), c.count, c.from);
        Press(c.button);
        EXPECT_EQ(g->GetCursor(), c.to) << c.columns << " columns, " << c.count << " entries, from " << c.from
                                        << " button " << c.button;
    }
}

TEST_F(TapGroupTest, AMoveFocusesTheNewTapAndDecideDecidesIt) {
    auto* g = Install(new cTapGroupTable(4, 1), 8, 0);
    Press(kButtonRight);
    EXPECT_EQ(g->GetCursor(), 1);
    EXPECT_EQ(mgr->FindTap(screen, ids[1])->eventWord, kUiTapEventReset);  // focused
    EXPECT_EQ(mgr->FindTap(screen, ids[0])->eventWord, 0u);                // unfocused
    Press(kButtonConfirm);
    int h = 0, t = 0;
    EXPECT_EQ(UiGetActiveTap(&h, &t), kUiTapEventDecided);
    EXPECT_EQ(t, ids[1]);
    EXPECT_TRUE(g->IsConsumed());
    // Selected again with cursor -1: the cursor stays, and its tap is not focused.
    ctrl->SelectGroup(-1, 0);
    EXPECT_EQ(mgr->FindTap(screen, ids[1])->eventWord, 0u);
    ctrl->SelectGroup(0, -1);
    EXPECT_EQ(g->GetCursor(), 1);
    EXPECT_EQ(mgr->FindTap(screen, ids[1])->eventWord, 0u);
}

TEST_F(TapGroupTest, TheUiUpdateRunsTheGroupsAfterTheTouchDispatch) {
    auto* g = Install(new cTapGroupTable(1, 1), 3, 0);
    Buttons(kButtonDown, kButtonDown, kButtonDown);
    UiUpdateScreens();
    EXPECT_EQ(g->GetCursor(), 1);
    // The focus the group gave survives the frame: the dispatch ran before it.
    EXPECT_EQ(mgr->FindTap(screen, ids[1])->eventWord, kUiTapEventReset);
}

TEST_F(TapGroupTest, ADirectionHeldAcrossASelectionWaitsForItsRelease) {
    auto* a = Install(new cTapGroupTable(1, 1), 4, 0);
    auto* b = new cTapGroupTable(1, 1);
    for (int i = 0; i < 4; ++i) b->AddEntry(screen, ids[i]);
    ctrl->SetGroup(1, b);
    Buttons(kButtonDown, 0, kButtonDown);
    ctrl->SelectGroup(1, 0);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 1);
    EXPECT_EQ(a->active, 0);
    for (int i = 0; i < 3; ++i) UiTapGroupCtrlUpdate();
    EXPECT_EQ(b->GetCursor(), 0);
    Buttons(0, 0, 0);
    UiTapGroupCtrlUpdate();  // released: ready
    Press(kButtonDown);
    EXPECT_EQ(b->GetCursor(), 1);
}

TEST_F(TapGroupTest, WithoutASelectableEntryAMoveReturnsAtOnce) {
    auto* g = Install(new cTapGroupTable(3, 1), 5, 1);
    for (int i = 0; i < 5; ++i) g->entries[i].enabled = 0;
    for (uint32_t b : {kButtonDown, kButtonUp, kButtonLeft, kButtonRight}) {
        Press(b);
        EXPECT_EQ(g->GetCursor(), 1);
        EXPECT_EQ(g->moved, 0);
    }
}

TEST_F(TapGroupTest, DisablingEveryEntryLeavesNoCursor) {
    auto* g = Install(new cTapGroupTable(2, 1), 3, 1);
    g->SetEntryEnabled(0, false);
    g->SetEntryEnabled(1, false);  // entry 2 can still be chosen
    EXPECT_EQ(g->GetCursor(), 1);
    g->SetEntryEnabledByKey(screen, ids[2], false);
    g->SetEntryEnabled(1, false);
    EXPECT_EQ(g->GetCursor(), -1);
    EXPECT_EQ(g->CountEnabledEntries(), 0);
    EXPECT_EQ(ctrl->FirstEnabledEntry(0), -1);
    g->SetEntryEnabled(2, true);
    EXPECT_EQ(ctrl->FirstEnabledEntry(0), 2);
    EXPECT_EQ(g->AddEntry(screen, ids[0]), 3);  // a duplicate
    EXPECT_EQ(g->RemoveEntry(screen, ids[0]), 2);

    // A key the group does not hold changes nothing (one entry: nothing read past it).
    auto* one = new cTapGroupTable(1, 1);
    one->AddEntry(screen, ids[0]);
    ctrl->SetGroup(1, one);
    one->SetEntryEnabledByKey(screen, ids[1], false);
    one->SetEntryEnabledByKey(screen + 1, ids[0], false);
    EXPECT_EQ(one->CountEnabledEntries(), 1);
}

TEST_F(TapGroupTest, SelectingAGroupFocusesSilentlyAndAMoveFocusesWithTheSound) {
    auto* g = new cTapGroupTable(1, 1);
    for (int i = 0; i < 3; ++i) g->AddEntry(screen, ids[i]);
    g->SetSounds(356, kUiGroupNoSound);
    ctrl->SetGroup(0, g);
    SndResetChannels();
    SndChannelOfSound(356)->soundId = -1;
    ctrl->SelectGroup(0, 0);
    EXPECT_EQ(mgr->FindTap(screen, ids[0])->eventWord, kUiTapEventReset);  // focused
    EXPECT_NE(SndChannelOfSound(356)->soundId, 356);
    EXPECT_EQ(UiTapSoundMute, 0);
    g->SetReady();
    Press(kButtonDown);
    EXPECT_EQ(g->GetCursor(), 1);
    EXPECT_EQ(SndChannelOfSound(356)->soundId, 356);
}

TEST_F(TapGroupTest, APassiveButtonDecidesTenFramesAfterItsPressWithTheTapsSound) {
    auto* passive = new cTapPassiveButton(screen, ids[5], kButtonConfirm);
    ctrl->SetGroup(0, passive);
    auto* table = new cTapGroupTable(1, 1);
    for (int i = 0; i < 4; ++i) table->AddEntry(screen, ids[i]);
    ctrl->SetGroup(1, table);
    ctrl->SelectGroup(1, 0);
    ctrl->SelectGroup(0, 0);  // a passive group never becomes current
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
    EXPECT_EQ(ctrl->FirstEnabledEntry(0), -1) << "nor offers an entry to start on";
    EXPECT_EQ(ctrl->FirstEnabledEntry(1), 0);
    ctrl->SelectGroup(1, 0);
    table->SetReady();
    SndResetChannels();
    SndChannelOfSound(356)->soundId = -1;

    Buttons(kButtonConfirm, kButtonConfirm, kButtonDown);
    UiTapGroupCtrlUpdate();
    EXPECT_EQ(passive->countdown, 9);
    EXPECT_FALSE(mgr->FindTap(screen, ids[5])->eventWord == kUiTapEventDecided);
    for (int frame = 2; frame <= 9; ++frame) {
        Buttons(kButtonDown, 0, kButtonDown);
        UiTapGroupCtrlUpdate();
        EXPECT_EQ(table->GetCursor(), 0) << frame;  // later groups wait
    }
    EXPECT_NE(SndChannelOfSound(356)->soundId, 356);
    Buttons(0, 0, 0);
    UiTapGroupCtrlUpdate();  // the tenth
    EXPECT_EQ(mgr->FindTap(screen, ids[5])->eventWord, kUiTapEventDecided);
    EXPECT_EQ(SndChannelOfSound(356)->soundId, 356);  // the tap's own decide sound
    EXPECT_EQ(dynamic_cast<cUiFlbTapBase*>(UiGetScreen(screen))->TapAreas()[5].soundEnabled, 1);  // given back
    Press(kButtonDown);
    EXPECT_EQ(table->GetCursor(), 1);
}

class FingerTest : public TapGroupTest {
protected:
    int AttachFinger(cTapGroupFinger* g) {
        g->AttachFinger(-1, nullptr, 5);
        return g->fingerScreen;
    }
};

TEST_F(FingerTest, TheFingerVanishesOnAMoveAndReturnsFiveFramesLater) {
    auto* g = new cTapGroupFinger(4, 1);
    for (int i = 0; i < 8; ++i) g->AddEntry(screen, ids[i]);
    const int finger = AttachFinger(g);
    ASSERT_GE(finger, 0);
    EXPECT_EQ(UiIsScreenShown(finger), 0);
    ctrl->SetGroup(0, g);
    ctrl->SelectGroup(0, 0);
    g->SetReady();
    Press(kButtonRight);
    EXPECT_EQ(g->lastAlpha, 0);
    for (int frame = 1; frame <= 4; ++frame) {
        UiTapGroupCtrlUpdate();
        EXPECT_EQ(g->lastAlpha, 0) << frame;
    }
    UiTapGroupCtrlUpdate();
    EXPECT_EQ(g->lastAlpha, 255);
    EXPECT_EQ(UiIsScreenShown(finger), 1);
    // At the left edge of TAP_Ins0001 (65..105 x 10..30), vertically centred.
    EXPECT_EQ(UiGetScreen(finger)->offsetX, 65);
    EXPECT_EQ(UiGetScreen(finger)->offsetY, 20);

    // Inactive with show cursor: the finger stays at alpha 160.
    ctrl->SelectGroup(-1, 0);
    EXPECT_EQ(g->active, 0);
    g->SetShowCursor(true);
    EXPECT_EQ(g->lastAlpha, 160);
    UiTapGroupCtrlUpdate();
    ctrl->UpdateGroup(0);
    EXPECT_EQ(g->lastAlpha, 160);
    g->SetShowCursor(false);
    EXPECT_EQ(UiIsScreenShown(finger), 0);

    // Replacing the group destroys its finger.
    ctrl->DeleteGroup(0);
    EXPECT_EQ(UiGetScreen(finger), nullptr);
}

TEST_F(FingerTest, GroupsWorkWithoutAFingerScreen) {
    auto* g = new cTapGroupFinger(4, 1);
    for (int i = 0; i < 8; ++i) g->AddEntry(screen, ids[i]);
    ctrl->SetGroup(0, g);
    ctrl->SelectGroup(0, 2);
    g->SetReady();
    Press(kButtonDown);
    EXPECT_EQ(g->GetCursor(), 6);
    for (int i = 0; i < 6; ++i) UiTapGroupCtrlUpdate();
    EXPECT_EQ(g->fingerScreen, -1);
}

TEST_F(TapGroupTest, GroupSetsArePushedAndPopped) {
    auto* a = Install(new cTapGroupTable(1, 1), 3, 1);
    ctrl->PushGroups();
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
    EXPECT_EQ(ctrl->Group(0), nullptr);
    auto* b = Install(new cTapGroupTable(1, 1), 2, 0);
    Press(kButtonDown);
    EXPECT_EQ(b->GetCursor(), 1);
    EXPECT_EQ(a->GetCursor(), 1);  // parked, not updated
    ctrl->DeleteAllGroups();
    ctrl->PopGroups();
    EXPECT_EQ(ctrl->Group(0), a);
    EXPECT_EQ(ctrl->GetCurrentGroup(), 0);
    ctrl->PopGroups();  // an empty stack: nothing
    EXPECT_EQ(ctrl->Group(0), a);
}

TEST_F(TapGroupTest, ADecideCallbackMayDeleteTheGroupsDuringTheUpdate) {
    auto* g = Install(new cTapGroupTable(1, 1), 3, 0);
    g->callback = [](int32_t, int code, int, int, int) {
        if (code == 2) UiGetTapGroupCtrl()->DeleteAllGroups();
        return code == 2;
    };
    Press(kButtonConfirm);
    EXPECT_EQ(ctrl->Group(0), nullptr);
    EXPECT_EQ(ctrl->GetCurrentGroup(), -1);
}

}  // namespace

}  // namespace tap_group_test
