// Target selection in a running battle: what a target byte marks first, the side switch
// by keys, the mark that jumps off a killed monster, the roulette and the confirmation.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "game/battle_display/battle_frame_loop.h"
#include "ui/flb_layout.h"
#include "ui/flb_object.h"
#include "ui/flb_object_manager.h"
#include "ui/tap_screen.h"

namespace target_marks_test {

using battleram::RingRecord;
using battletree::Buttons;

constexpr uint32_t kFormationSide = 0x0200201F;
constexpr uint32_t kGroupMask = 0x02002EAD;
constexpr uint32_t kMarkPriority = 0x800200;
constexpr const char* kFacingLeft = "IMG_Cur_M_Left_00_Ins0000";
constexpr const char* kFacingRight = "IMG_Cur_M_Right_00_Ins0000";

class TargetMarks : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        PlantReadyParty();
        for (int s = 0; s < 4; ++s) SetCommandList(s, 0, 0, 0, 0);
        SetCommandList(0, 1, 5, 0, 0x80);  // a command whose mark runs by itself
        PlantMonster(0, 1, 100);
        PlantMonster(1, 2, 200);  // nearer to the party's side (x 240)
        BattleGfxBusyWord = 0;
        StartBattle();
        TakeRecords();
        Tree().model->readyQueue.clear();
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        SetB(kFormationSide, 0);
        TreeTest::TearDown();
    }
    static cBattleCommand::cSelectTarget& T() { return *Tree().model->selectTarget; }
    static cBattleCommand::cCharMenu::cModel& Menu(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]->model; }
    static std::vector<int> ShownCursors() {
        std::vector<int> shown;
        for (int i = 0; i < 10; ++i)
            if (T().IsCursorShown(i)) shown.push_back(i);
        return shown;
    }
    // The screen of the one mark on screen, or null.
    cUiFlbBase* ShownMark() const {
        for (const auto& r : mgr->Records())
            if (r.screen != nullptr && r.screen->priority == kMarkPriority && (r.screen->flags & kUiScreenShown) != 0)
                return r.screen;
        return nullptr;
    }
    static bool Visible(cUiFlbBase* screen, const char* name) {
        CFlb* layout = screen->Layout();
        if (layout == nullptr) return false;
        CFlbObjectManager& objects = layout->GetObjectManager();
        const CFlbObject* object = objects.FindObject(objects.FindNameIndex(name));
        return object != nullptr && object->overrides.visible != 0;
    }
};

TEST_F(TargetMarks, TargetByteChoosesTheFirstMark) {
    struct Case {
        int byte;
        int mask;
        int listMode;
        const char* what;
    } const cases[] = {
        {0x00, 0x0002, 1, "the acting member"},
        {0x02, 0x0002, 1, "the acting member"},
        {0x04, 0x030F, 5, "everything at once"},
        {0x41, 0x0200, 2, "the monster nearest the party"},
        {0x6A, 0x0300, 2, "all monsters"},
    };
    for (const Case& c : cases) {
        T().SetPendingCommand(0, 0);
        T().StartForCommand(1, c.byte, 0xFFFF);
        EXPECT_TRUE(T().IsSelecting()) << c.what;
        EXPECT_EQ(T().mask, c.mask) << c.what << " " << std::hex << c.byte;
        EXPECT_EQ(Menu(1).listMode, c.listMode) << c.what;
        T().End();
        Tree().model->charMenus[1]->SetMode(0);
    }
}

TEST_F(TargetMarks, PincerAttackMarksOneGroupAndSideAttackHalfTheParty) {
    SetB(kFormationSide, 2);
    SetB(kGroupMask, 0x02);  // monster 1 stands in the other group
    T().StartForCommand(0, 0x6A, 4);
    EXPECT_EQ(T().mask, 0x0100) << "only the start monster's group";
    T().End();

    SetB(kFormationSide, 3);
    T().StartForCommand(0, 0x0B, 3);  // party, one side
    EXPECT_EQ(T().Scope(), 1);
    EXPECT_EQ(T().mask, 0x000C) << "slots 2-3: the half of the target";
}

TEST_F(TargetMarks, KeysSwitchSidesAndKilledMarksJump) {
    T().StartForCommand(2, 0x41, 0xFFFF);
    ASSERT_EQ(T().mask, 0x0200);
    Buttons(0x04);
    T().UpdateModel();
    Buttons(0);
    EXPECT_EQ(T().Kind(), 0);
    EXPECT_EQ(T().mask, 0x0004) << "the keys switch to the acting member";
    Buttons(0x08);
    T().UpdateModel();
    Buttons(0);
    EXPECT_EQ(T().Kind(), 1);
    ASSERT_EQ(T().mask, 0x0100) << "and back to the first monster";

    SetCombatantFlags(4, 0);  // monster 0 killed
    T().UpdateModel();
    EXPECT_EQ(T().mask, 0x0200) << "the mark jumps to the first living monster in the same frame";
    EXPECT_EQ(ShownCursors(), (std::vector<int>{5}));
    SetCombatantFlags(5, 0);
    T().UpdateModel();
    EXPECT_EQ(T().mask, 0) << "no monster left: no mark";
}

TEST_F(TargetMarks, RouletteStepsEveryFourthFrameAndWraps) {
    SetReady(1, false);
    SetCombatantFlags(1, 0);  // slot 1 cannot be a target
    T().StartForCommand(0, 0x80, 0xFFFF);
    ASSERT_EQ(T().Rule(), 4);
    std::vector<int> marks;
    for (int frame = 0; frame < 24; ++frame) {
        T().UpdateRoulette();
        marks.push_back(T().mask);
    }
    // The first frame steps; then every fourth: 2, 3, monster 0, monster 1, 0, 2.
    const std::vector<int> steps = {0x0004, 0x0008, 0x0100, 0x0200, 0x0001, 0x0004};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(marks[4 * i], steps[i]) << "frame " << 4 * i;
        EXPECT_EQ(marks[4 * i + 3], steps[i]) << "held until frame " << 4 * i + 3;
    }
}

// A roulette command chosen on the menu: the mark runs by itself until the player confirms
// it; once confirmed nothing is marked any more and the menu keeps its commands.
TEST_F(TargetMarks, TheRouletteStopsAtTheConfirm) {
    ChooseByKeys(0, 5);
    ASSERT_TRUE(T().IsSelecting());
    ASSERT_EQ(T().Rule(), 4);
    for (int frame = 0; frame < 6; ++frame) Frame();
    Keys(kButtonConfirm);
    Frame();
    Keys(0);
    const int mask = T().mask;
    ASSERT_EQ(std::popcount(static_cast<unsigned>(mask)), 1);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{0, 5, 0, mask, 0, 0}})) << "the mark shown at the confirm";
    for (int frame = 0; frame < 12; ++frame) {
        Frame();
        EXPECT_EQ(T().mask, mask) << "frame " << frame;
        EXPECT_TRUE(ShownCursors().empty()) << "frame " << frame;
        EXPECT_EQ(Menu(0).listMode, 0) << "frame " << frame;
    }
}

// While a target is chosen the region select of the formation side covers the halves of
// the battle picture and takes the touches there that miss every target; the other three
// stay closed, all four close when the choice ends, and they go with the tree.
TEST_F(TargetMarks, TheFormationSidesRegionSelectTakesTheHalvesWhileATargetIsChosen) {
    struct Side {
        const char* screen;
        std::vector<const char*> party, monster;  // area digits
    } const sides[] = {{"UI_BATTLE_TAP_SELECT_NORMAL", {"01"}, {"00"}},
                       {"UI_BATTLE_TAP_SELECT_BACKATK", {"10"}, {"11"}},
                       {"UI_BATTLE_TAP_SELECT_PINCHATK", {"21"}, {"20", "22"}},
                       {"UI_BATTLE_TAP_SELECT_SIDEATK", {"30", "32"}, {"31"}}};
    auto& selects = T().regionSelects;
    std::vector<int> handles;
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        const Side& k = sides[side];
        ASSERT_NE(selects[side], nullptr);
        cBattleCommandUi* s = selects[side]->Screen();
        ASSERT_NE(s, nullptr);
        handles.push_back(selects[side]->handle);
        EXPECT_EQ(std::string(s->idString), k.screen);
        EXPECT_EQ(s->priority, 0x800080u);
        EXPECT_EQ(s->listener, &selects[side]->tapEvent);
        EXPECT_FALSE(selects[side]->IsShownWithInput()) << "closed until a target is chosen";
        const auto check = [&](const std::vector<int32_t>& ids, const std::vector<const char*>& digits) {
            ASSERT_EQ(ids.size(), digits.size());
            for (size_t i = 0; i < ids.size(); ++i) {
                const std::string area = std::string("AREA_Ins00") + digits[i];
                const UiTapRecord* r = mgr->FindTap(selects[side]->handle, ids[i]);
                ASSERT_NE(r, nullptr) << area;
                EXPECT_EQ(r->priority, 0x800080u) << area;
                const UiTapArea* a = s->FindTapArea(ids[i]);
                ASSERT_NE(a, nullptr);
                int tap[4] = {}, instance[4] = {};
                UiGetTapBounds(selects[side]->handle, ids[i], &tap[0], &tap[1], &tap[2], &tap[3]);
                UiGetInstanceBounds(selects[side]->handle, area.c_str(), &instance[0], &instance[1], &instance[2], &instance[3]);
                EXPECT_EQ(std::vector<int>(tap, tap + 4), std::vector<int>(instance, instance + 4)) << area;
                EXPECT_EQ(std::vector<int>({a->sound1, a->sound2, a->sound3}),
                          std::vector<int>({kUiNoSound, kUiNoSound, kUiNoSound})) << area;
                const std::string frame = std::string("IMG_DEBUG_Window_00_Ins00") + digits[i];
                CFlbObjectManager& objects = s->Layout()->GetObjectManager();
                ASSERT_NE(objects.FindObject(objects.FindNameIndex(frame.c_str())), nullptr) << frame;
                EXPECT_FALSE(Visible(s, frame.c_str())) << frame;
            }
        };
        check(selects[side]->partyTaps, k.party);
        check(selects[side]->monsterTaps, k.monster);
    }

    for (int side = 0; side < 4; ++side) {
        SetB(kFormationSide, side);
        T().StartForCommand(0, 0x41, 0xFFFF);
        ASSERT_TRUE(T().IsSelecting()) << side;
        for (int other = 0; other < 4; ++other)
            EXPECT_EQ(selects[other]->IsShownWithInput(), other == side) << side << " " << other;
        T().End();
        for (int other = 0; other < 4; ++other) EXPECT_FALSE(selects[other]->IsShownWithInput()) << side << " " << other;
    }

    // A touch on the monster half of a normal formation goes to the region select, and
    // its tap does nothing.
    SetB(kFormationSide, 0);
    T().StartForCommand(0, 0x41, 0xFFFF);
    const cBattleCommand::cRegionSelect& normal = *selects[0];
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(UiGetTapBounds(normal.handle, normal.monsterTaps[0], &left, &top, &right, &bottom), 1);
    touch_test::Touch(touch_test::Ev::kDown, (left + right) / 2.0f, (top + bottom) / 2.0f);
    UiUpdateScreens();
    EXPECT_NE(mgr->FindTap(normal.handle, normal.monsterTaps[0])->eventWord & kUiTapEventInside, 0u);
    touch_test::Touch(touch_test::Ev::kUp, (left + right) / 2.0f, (top + bottom) / 2.0f);
    UiUpdateScreens();
    EXPECT_TRUE(T().IsSelecting());
    EXPECT_EQ(T().mask, 0x0200);
    EXPECT_TRUE(TakeRecords().empty());
    T().End();
    touch_test::Touch(touch_test::Ev::kDown, (left + right) / 2.0f, (top + bottom) / 2.0f);
    UiUpdateScreens();
    EXPECT_EQ(mgr->FindTap(normal.handle, normal.monsterTaps[0])->eventWord & kUiTapEventInside, 0u)
        << "a closed region select takes nothing";
    touch_test::ClearTouches();

    BCmdSetMode(0);
    BCmdUpdate();
    for (int h : handles) {
        EXPECT_EQ(UiGetScreen(h), nullptr);
        for (const UiTapRecord& r : mgr->TapRecords()) EXPECT_NE(r.screenHandle, h);
    }
}

TEST_F(TargetMarks, ConfirmIssuesTheMarkAndBusyGraphicsDropIt) {
    T().SetPendingCommand(0, 0);
    T().StartForCommand(3, 0x41, 0xFFFF);
    BattleGfxBusyWord = 1;
    T().DecideTarget(0);
    EXPECT_TRUE(TakeRecords().empty());
    EXPECT_TRUE(T().IsSelecting()) << "a confirm during busy graphics does nothing";
    EXPECT_EQ(Menu(3).listMode, 2);
    BattleGfxBusyWord = 0;
    T().DecideTarget(0);
    EXPECT_EQ(TakeRecords(), (std::vector<RingRecord>{{3, 0, 0, 0x0200, 0, 0}}));
    EXPECT_FALSE(T().IsSelecting());
    EXPECT_EQ(Menu(3).listMode, 0);
    EXPECT_EQ(Menu(3).rememberedFlags, (BCmdTargetFlags{1, 0, 0xFF, 0xFF})) << "kind and scope remembered";
}

TEST_F(TargetMarks, RulesRefuseKindsOfTheOtherSide) {
    T().StartForCommand(0, 0x6A, 0xFFFF);  // rule 1: monsters only
    EXPECT_FALSE(T().MoveTo(0, 0, 2));
    EXPECT_EQ(T().mask, 0x0300) << "a refused move changes nothing";
    T().End();
    T().StartForCommand(0, 0x41, 0xFFFF);  // rule 3: switchable
    EXPECT_TRUE(T().MoveTo(0, 0, 2));
    EXPECT_EQ(T().mask, 0x0004);
    // Another command started over it finds no target (no monster left, every member
    // ready): its start still clears the old marks' mask.
    SetCombatantFlags(4, 0), SetCombatantFlags(5, 0);
    T().StartForCommand(0, 0x41, 0xFFFF);
    EXPECT_EQ(T().mask, 0);
}

TEST_F(TargetMarks, ACursorWhoseTargetLeavesTheScreenHidesAndStaysHidden) {
    SetB(0x02007FEF + 2, 80);  // monster 1 in the middle of the picture's height
    T().StartForCommand(0, 0x41, 0xFFFF);
    ASSERT_EQ(ShownCursors(), (std::vector<int>{5}));
    T().UpdateView();
    EXPECT_EQ(ShownCursors(), (std::vector<int>{5})) << "a target that stays keeps its mark";
    SetB(0x02007FE3 + 2, 255);  // monster 1 walks off the right edge
    T().UpdateView();
    EXPECT_TRUE(ShownCursors().empty());
    SetB(0x02007FE3 + 2, 200);
    T().UpdateView();
    EXPECT_TRUE(ShownCursors().empty()) << "it is not visited again until marked again";
}

// Monster 1 at (200, 80), 16 x 16: its anchor is (184, 41). The side chooses the mark's
// facing picture and its place; when the monster moves and grows, the mark keeps its
// offset from the anchor, which moves with the monster's own size.
TEST_F(TargetMarks, AMarkFacesByTheSideAndKeepsToItsMonstersAnchor) {
    SetB(0x02007FEF + 2, 80);
    struct Case {
        int side;
        bool right;
        int x;
    } const cases[] = {{0, false, 384}, {1, true, 352}};
    for (const Case& c : cases) {
        SetB(kFormationSide, c.side);
        SetB(0x02007FE3 + 2, 200);
        SetB(0x02008103 + 2, 2), SetB(0x02008104 + 2, 2);
        T().StartForCommand(0, 0x41, 5);
        cUiFlbBase* mark = ShownMark();
        ASSERT_NE(mark, nullptr) << c.side;
        EXPECT_EQ(Visible(mark, kFacingRight), c.right) << c.side;
        EXPECT_EQ(Visible(mark, kFacingLeft), !c.right) << c.side;
        EXPECT_EQ(mark->offsetX, c.x) << c.side;
        EXPECT_EQ(mark->offsetY, 106) << c.side;
        SetB(0x02007FE3 + 2, 190);
        SetB(0x02008103 + 2, 4), SetB(0x02008104 + 2, 4);  // anchor (166, 33)
        T().UpdateView();
        EXPECT_EQ(mark->offsetX, c.x - 36) << c.side;
        EXPECT_EQ(mark->offsetY, 90) << c.side;
        T().End();
    }
}

}  // namespace target_marks_test
