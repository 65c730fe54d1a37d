/*
 * Drives the character menus of a running battle and checks how they build, filter, queue, scroll
 * and settle their command lists. The fixture plants four ready slots with empty lists and starts
 * the battle; its tests then write battle RAM or model fields and call the menu or its model
 * directly, without running frames. The ready queue is the state the menus share: SetGauge adds
 * and drops slots, and Settle brings its own slot to the front. Row numbers count only shown
 * entries, so the cursor and scroll tests first build the list with BuildCommandList or Refresh.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_sword.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "sound/sound_bridge.h"

namespace char_menu_model_test {

using Menu = cBattleCommand::cCharMenu;
using MenuModel = cBattleCommand::cCharMenu::cModel;

// Battle RAM addresses that the tests plant values at. The control bytes lie two apart, one for
// each slot, and the combatant pair is cleared as a word but planted byte by byte.
constexpr uint32_t kBattleFlag = 0x02003EBB;
constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kCombatantPair = 0x02003BA4;
constexpr uint32_t kByte1CF6 = 0x02001CF6;
constexpr int kSoundReady = 364;

class CharMenuModel : public battletree::TreeTest {
protected:
    // The RAM is planted before StartBattle so that the battle starts from it. The queue is
    // cleared afterwards, because the gauge tests compare its whole content and must start from an
    // empty one.
    void SetUp() override {
        TreeTest::SetUp();
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            SetCombatantFlags(s, 0x0F);
            for (int e = 0; e < 4; ++e) SetCommandList(s, e, 255, 0, 0);
            // With 255 here a request for mode 0 stays mode 0; a byte that names a controlled
            // combatant would turn it into mode 4.
            SetB(kControlBytes + 2 * s, 255);
        }
        BattleGfxBusyWord = 0;
        StartBattle();
        Tree().model->readyQueue.clear();
        PendingReset();
    }
    // The busy word is global and would otherwise carry over from a test that set it.
    void TearDown() override {
        BattleGfxBusyWord = 0;
        TreeTest::TearDown();
    }
    // These helpers return references into the live battle tree, not copies, so a write through
    // them changes the state the menus work with.
    static Menu& M(int slot) { return *Tree().model->charMenus[static_cast<size_t>(slot)]; }
    static MenuModel& Mm(int slot) { return *M(slot).model; }
    static std::vector<int> ShownIds(int slot) {
        std::vector<int> ids;
        for (const MenuModel::Entry& e : Mm(slot).entries)
            if (e.shown) ids.push_back(e.id);
        return ids;
    }
    static std::deque<int32_t>& Queue() { return Tree().model->readyQueue; }

public:
    // A running sword-technique charge for the slot, or none.
    void SetCharge(int slot, bool running) {
        // A reference to the palette's own pointer, so that the new object or the null lands in
        // the palette itself. An existing charge is reused, and a stopped one is deleted and
        // nulled, which makes repeated calls with either value harmless.
        auto*& wait = Tree().model->palette->swordWait[static_cast<size_t>(slot)];
        if (!running) {
            delete wait;
            wait = nullptr;
            return;
        }
        if (wait == nullptr) wait = new cUiFlbBattleMotalSwordWait(false);
        wait->active = 1;
    }
};

TEST_F(CharMenuModel, FixedEntriesFollowTheCharacter) {
    struct Case {
        int character;
        std::vector<int> ids;
    } const cases[] = {
        {1, {21, 20, 30}},   // four empty entries still show defend, row and equip
        {13, {}},            // character 13 has none of the three
        {14, {21, 20}},      // above 13: no equip entry
    };
    for (const Case& c : cases) {
        // The menu has a character field of its own beside the planted one, and the battle is
        // already running, so the test sets both.
        SetCharacter(0, c.character);
        M(0).character = c.character;
        EXPECT_EQ(Mm(0).BuildCommandList(), static_cast<int>(c.ids.size())) << c.character;
        EXPECT_EQ(ShownIds(0), c.ids) << c.character;
    }
    // The 7 and 0x21 are arbitrary marks that must come through the build unchanged as the entry's
    // value and targeting.
    SetCommandList(0, 1, 2, 7, 0x21);
    SetCharacter(0, 1);
    Mm(0).BuildCommandList();
    const MenuModel::Entry& magic = Mm(0).entries[1];
    EXPECT_EQ(magic.id, 2);
    EXPECT_EQ(magic.value, 7);
    EXPECT_EQ(magic.targeting, 0x21);
    EXPECT_TRUE(magic.enabled);
    EXPECT_FALSE(Mm(0).entries[7].shown) << "buttons 7 to 9 stay hidden";

    // Busy graphics must only disable: the entry stays shown, so the list keeps its rows while the
    // graphics work.
    BattleGfxBusyWord = 1;
    Mm(0).BuildCommandList();
    EXPECT_TRUE(Mm(0).entries[1].shown);
    EXPECT_FALSE(Mm(0).entries[1].enabled) << "busy graphics disable every entry";
}

TEST_F(CharMenuModel, CommandAvailabilityRulesInOrder) {
    struct Case {
        const char* what;
        // The lambdas reach the fixture through a base class reference, and C++ refuses protected
        // members that way, so SetCharge has to be public.
        void (*plant)(CharMenuModel&);
        bool newLayout;
        int command;
        bool usable;
    } const cases[] = {
        {"plain attack", [](CharMenuModel&) {}, false, 0, true},
        {"magic under status B3", [](CharMenuModel& t) { t.SetStatusB(0, 0x08, 0x08); }, false, 2, false},
        {"command 23 under status B3", [](CharMenuModel& t) { t.SetStatusB(0, 0x08, 0x08); }, false, 23, false},
        {"command 3 with the low byte", [](CharMenuModel&) {}, false, 3, false},
        {"command 3 with the high byte", [](CharMenuModel& t) { t.SetB(kByte1CF6, 0xFF); }, false, 3, true},
        {"command 7 without its pair bit", [](CharMenuModel&) {}, false, 7, false},
        {"command 7 with its pair bit", [](CharMenuModel& t) { t.SetB(kCombatantPair, 0x02); }, false, 7, true},
        {"command 11 with bit 7", [](CharMenuModel& t) { t.SetB(kCombatantPair + 1, 0x80); }, false, 11, true},
        {"a running sword charge", [](CharMenuModel& t) { t.SetCharge(0, true); }, false, 0, false},
        {"battle flag, classic layout", [](CharMenuModel& t) { t.SetB(kBattleFlag, 1); }, false, 0, true},
        {"battle flag bars attack", [](CharMenuModel& t) { t.SetB(kBattleFlag, 1); }, true, 0, false},
        {"battle flag leaves 21", [](CharMenuModel& t) { t.SetB(kBattleFlag, 1); }, true, 21, true},
        {"battle flag bars 22", [](CharMenuModel& t) { t.SetB(kBattleFlag, 1); }, true, 22, false},
        {"status A5 bars 5", [](CharMenuModel& t) { t.SetStatusA(0, 0x20, 0x20); }, false, 5, false},
        {"status A5 leaves 22", [](CharMenuModel& t) { t.SetStatusA(0, 0x20, 0x20); }, false, 22, true},
        {"status A5 bars 29", [](CharMenuModel& t) { t.SetStatusA(0, 0x20, 0x20); }, false, 29, false},
    };
    for (const Case& c : cases) {
        // Each row plants only its own condition, so everything an earlier row may have set is
        // cleared first. The word write at the combatant pair clears both bytes, the one for
        // command 7 and the one for command 11.
        SetStatusA(0, 0, 0), SetStatusB(0, 0, 0);
        SetB(kBattleFlag, 0), SetB(kByte1CF6, 0), SetW(kCombatantPair, 0);
        SetCharge(0, false);
        c.plant(*this);
        Tree().newLayout = c.newLayout ? 1 : 0;
        EXPECT_EQ(M(0).IsCommandUsable(c.command), c.usable) << c.what;
    }
    SetCharge(0, false);
    Tree().newLayout = 0;
}

TEST_F(CharMenuModel, AbleReadyAndBlockedSlots) {
    EXPECT_TRUE(M(1).IsSlotAble());
    EXPECT_TRUE(M(1).IsSlotReady());
    EXPECT_FALSE(M(1).IsSlotBlocked());
    // 0x2F is the ready value 0x0F with bit 5 added. That bit alone ends readiness, but a running
    // charge outweighs it, and the same charge then blocks the slot: ready and blocked can both be
    // true.
    SetCombatantFlags(1, 0x2F);
    EXPECT_FALSE(M(1).IsSlotReady()) << "flag 5 set";
    SetCharge(1, true);
    EXPECT_TRUE(M(1).IsSlotReady()) << "a running charge keeps it ready";
    EXPECT_TRUE(M(1).IsSlotBlocked()) << "but blocked";
    // The charge is stopped first, so that the block seen next can come only from the flags. 0x0B
    // is 0x0F without bit 2, and 0x0D is 0x0F without bit 1.
    SetCharge(1, false);
    SetCombatantFlags(1, 0x0B);
    EXPECT_TRUE(M(1).IsSlotBlocked()) << "flag 2 clear";
    SetCombatantFlags(1, 0x0D);
    EXPECT_FALSE(M(1).IsSlotAble()) << "flag 1 clear";
    // The flags go back to 0x0F so that status B4 is the only thing left that can make the slot
    // unable.
    SetCombatantFlags(1, 0x0F);
    SetStatusB(1, 0x10, 0x10);
    EXPECT_FALSE(M(1).IsSlotAble()) << "status B4";

    // The delayed roulettes of characters 7 and 12 block their own slots.
    SetStatusB(1, 0, 0);
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    M(1).character = 7;
    target.delayed[0].slot = 1;
    EXPECT_TRUE(M(1).IsSlotBlocked());
    // Entry 0 still names slot 1 at this point, which proves that character 12 looks only at entry
    // 1. Further down, character 2 stays unblocked although both entries name its slot.
    M(1).character = 12;
    EXPECT_FALSE(M(1).IsSlotBlocked()) << "character 12 waits on its own entry";
    target.delayed[1].slot = 1;
    EXPECT_TRUE(M(1).IsSlotBlocked());
    M(1).character = 2;
    EXPECT_FALSE(M(1).IsSlotBlocked()) << "other characters have no roulette";
}

TEST_F(CharMenuModel, GaugeFillingQueuesTheSlotOnce) {
    SndResetChannels();
    // In these tests 300 and more is a gauge still filling and 100 or less a full one. Going from
    // 0xFFFF to 300 stays on the filling side and queues nothing; the step from 300 to 100 does.
    Mm(2).gauge = 0xFFFF;
    M(2).SetGauge(300);
    EXPECT_TRUE(Queue().empty());
    M(2).SetGauge(100);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{2}));
    ASSERT_NE(SndChannelOfSound(kSoundReady), nullptr);
    EXPECT_EQ(SndChannelOfSound(kSoundReady)->soundId, kSoundReady);
    M(2).SetGauge(90);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{2})) << "100 -> 90 adds nothing";
    EXPECT_EQ(Mm(2).gauge, 90);

    // A gauge that runs again drops the slot once it has been seen filling.
    M(2).SetGauge(400);
    EXPECT_EQ(Queue(), (std::deque<int32_t>{2}));
    M(2).SetGauge(410);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(CharMenuModel, ReadySoundNeedsIdleGraphicsAndNoCornerBlock) {
    for (int variant = 0; variant < 2; ++variant) {
        SndResetChannels();
        Queue().clear();
        // Writing the gauge directly sets up a fresh crossing for each variant without SetGauge
        // touching the queue. Variant 0 has busy graphics and no corner block, variant 1 the
        // reverse; either one silences the sound, yet the slot is queued both times.
        Mm(3).gauge = 300;
        BattleGfxBusyWord = variant == 0 ? 1 : 0;
        SetB(battleram::kCornerBlock, variant == 1 ? 1 : 0);
        M(3).SetGauge(100);
        EXPECT_EQ(Queue(), (std::deque<int32_t>{3})) << variant;
        const SoundChannel* ch = SndChannelOfSound(kSoundReady);
        ASSERT_NE(ch, nullptr);
        // The lookup returns a channel even when the sound was not started, so the id has to be
        // compared; a null check would tell nothing.
        EXPECT_NE(ch->soundId, kSoundReady) << variant;
    }
}

TEST_F(CharMenuModel, UnableSlotKeepsItsGaugeAndLeavesTheQueue) {
    Queue() = {1};
    SetStatusA(1, 0x02, 0x02);  // status A1
    // Since the stored value stays at 300, the step to a full gauge is still ahead of this slot
    // and is not used up while it cannot act.
    Mm(1).gauge = 300;
    M(1).SetGauge(100);
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Mm(1).gauge, 300) << "the gauge stays at its filling value";
}

TEST_F(CharMenuModel, NewLayoutPutsAReadySlotBeforeAFrontThatCannotAct) {
    struct Case {
        bool newLayout, frontAble;
        std::deque<int32_t> queue;
    } const cases[] = {
        {false, false, {0, 2}},  // classic: appended
        {true, false, {2, 0}},   // New: before a front that cannot act
        {true, true, {0, 2}},    // New: behind a front that can
    };
    for (const Case& c : cases) {
        Tree().newLayout = c.newLayout ? 1 : 0;
        // No slot counts as tapped, so the order depends only on the layout and on whether slot 0
        // can act.
        Tree().model->tappedSlot = -1;
        SetStatusA(0, c.frontAble ? 0 : 0x02, c.frontAble ? 0 : 0x02);  // status A1: not able
        Queue() = {0};
        Mm(2).gauge = 300;
        M(2).SetGauge(100);
        EXPECT_EQ(Queue(), c.queue) << c.newLayout << "/" << c.frontAble;
    }
    Tree().newLayout = 0;
}

TEST_F(CharMenuModel, ModeFiveOnlyLeavesForCommandsOrSubList) {
    Mm(0).SetMode(5);
    EXPECT_EQ(Mm(0).listMode, 5);
    for (int request : {1, 2, 3}) {
        // SetMode(5) may have left the mark set, so it is cleared before each request; a 0
        // afterwards then means that the refused request changed nothing.
        Mm(0).dirty = 0;
        Mm(0).SetMode(request);
        EXPECT_EQ(Mm(0).listMode, 5) << request;
        EXPECT_EQ(Mm(0).dirty, 0) << "no change " << request;
    }
    Mm(0).SetMode(0);
    EXPECT_EQ(Mm(0).listMode, 0);
    Mm(0).SetMode(5);
    Mm(0).SetMode(4);
    EXPECT_EQ(Mm(0).listMode, 4);
    Mm(0).SetMode(0);
    EXPECT_EQ(Mm(0).listMode, 0);

    // Mode 0 turns into 4 while the control byte names a combatant with flag 0.
    SetB(kControlBytes, 5 << 1);
    SetCombatantFlags(5, 1);
    Mm(0).SetMode(0);
    EXPECT_EQ(Mm(0).listMode, 4);
}

TEST_F(CharMenuModel, RefreshWithoutChangeAnswersMinusOne) {
    SetCommandList(0, 0, 0, 0, 0);
    Mm(0).SetMode(0);
    Mm(0).Refresh(true, false);
    // -40 and 77 are marks that the list would not hold by itself; finding them again shows that a
    // refresh without change leaves the scroll state alone.
    Mm(0).list.scrollY = -40.0f;
    Mm(0).settledScroll = 77;
    EXPECT_EQ(Mm(0).Refresh(false, true), -1);
    EXPECT_EQ(Mm(0).Scroll(), -40.0f) << "the list did not move";
    EXPECT_EQ(Mm(0).settledScroll, 77);

    SetCommandList(0, 1, 1, 0, 0);  // one entry more
    Mm(0).rememberedEntry = 1;
    EXPECT_EQ(Mm(0).Refresh(false, true), 1) << "a new count answers the remembered entry";
    // Entries 0 and 1 plus the three fixed ones make 5.
    EXPECT_EQ(Mm(0).entryCount, 5);
}

TEST_F(CharMenuModel, RowsCountOnlyShownEntries) {
    SetCommandList(0, 0, 0, 0, 0);
    SetCommandList(0, 2, 1, 0, 0);
    // Hidden entries 1 and 3 take no row, so rows 0 to 4 hold entries 0, 2, 4, 5 and 6. Code that
    // goes from row to entry must use EntryAtRow, since the two numbers differ from row 1 on.
    Mm(0).BuildCommandList();  // entries 0, 2, 4, 5, 6 shown
    EXPECT_EQ(Mm(0).ShownCount(), 5);
    EXPECT_EQ(Mm(0).EntryAtRow(0), 0);
    EXPECT_EQ(Mm(0).EntryAtRow(1), 2);
    EXPECT_EQ(Mm(0).EntryAtRow(4), 6);
    EXPECT_EQ(Mm(0).EntryAtRow(5), 6) << "one past the end: the last shown";
    EXPECT_EQ(Mm(0).EntryAtRow(6), 0);
    EXPECT_EQ(Mm(0).RowOfEntry(2), 1);
    EXPECT_EQ(Mm(0).RowOfEntry(4), 2);
    // 5 is one more than the last real row, 4; EntryAtRow(5) leads from there to the last shown
    // entry, 6.
    EXPECT_EQ(Mm(0).RowOfEntry(12), 5) << "past the buttons: the last one";
}

TEST(CharMenuSettle, CursorRowFollowsTheScroll) {
    // Row pitch 40, one column.
    struct Case {
        // In the remarks below T is the top row, r the pixels scrolled past it and c the cursor
        // row. A scroll of -100 with pitch 40 gives T = 100 / 40 = 2 and r = 100 - 80 = 20, which
        // is half the pitch, so the answer is T + 1 = 3. An answer of -1 means there is nothing to
        // settle.
        int scroll, settled, cursorRow, row;
    } const cases[] = {
        {-80, -80, 0, -1},   // unmoved
        {-80, 0, 0, 0},      // top row 2 reached on a row: the cursor row stays
        {-90, 0, 0, 0},      // T 2 >= c, r 10 < half: unchanged
        {-100, 0, 0, 3},     // T 2 >= c, r 20 >= half: the next row
        {-40, 0, 4, 2},      // T 1 < c 4, r 0: pulled up to T + 1
        {-60, 0, 4, 4},      // r 20 >= half: stays
        {-40, 0, 2, 2},      // T + 1 == c: stays
        {30, 0, 1, 0},       // pulled down past the top, r >= half: one up
        {10, 0, 1, 1},       // r < half: stays
        {30, 40, 1, 1},      // settled elsewhere: no pull-down step
    };
    for (const Case& c : cases)
        EXPECT_EQ(BCmdSettleRow({c.scroll, c.settled, 40, 1, c.cursorRow}), c.row)
            << c.scroll << "/" << c.settled << "/" << c.cursorRow;
    // The scroll differs from the settled value, so this -1 comes from the zero pitch and not from
    // an unmoved list.
    EXPECT_EQ(BCmdSettleRow({-40, 0, 0, 1, 0}), -1) << "no row pitch";
}

TEST_F(CharMenuModel, SettleFocusesTheNewEntry) {
    SetCommandList(0, 0, 0, 0, 0);
    SetCommandList(0, 1, 2, 0, 0);
    Mm(0).BuildCommandList();
    ASSERT_EQ(Mm(0).RowPitch(), 10) << "the height of the button's area instance in the fixture";
    Mm(0).cursorEntry = 0;
    Mm(0).settledScroll = 0;
    // 15 / 10 gives top row 1 with 5 pixels over, which is half the pitch, so the cursor goes to
    // row 2. Entries 2 and 3 are hidden, which makes that row entry 4.
    Mm(0).list.scrollY = -15.0f;  // row 1 at the top, half a row on
    Queue() = {2};
    Mm(0).Settle();
    EXPECT_EQ(Mm(0).cursorEntry, 4) << "row 2 holds entry 4";
    EXPECT_EQ(Mm(0).settledScroll, -15);
    EXPECT_EQ(Mm(0).currentEntry, 4) << "the entry took the focus";
    EXPECT_EQ(Queue(), (std::deque<int32_t>{0, 2})) << "and its menu became the active one";
}

// A flick that brings the monster list to rest on another row makes that row's monster the
// current target: switching to all targets and back marks it again.
TEST_F(CharMenuModel, SettleOnATargetRowMakesItsTargetCurrent) {
    PlantMonster(0, 1, 100);
    PlantMonster(1, 2, 200);  // the nearest to the party: the first mark, on the second row
    cBattleCommand::cSelectTarget& target = *Tree().model->selectTarget;
    target.SetPendingCommand(0, 0);
    target.StartForCommand(0, 0x61, 0xFFFF);
    ASSERT_TRUE(target.IsSelecting());
    // Monster m has bit 8 + m in the mask: 0x0200 is monster 1, 0x0100 monster 0, and 0x0300 both.
    ASSERT_EQ(target.mask, 0x0200);
    Mm(0).cursorEntry = 1;
    Mm(0).settledScroll = 0;
    // The pull of 5 pixels reaches half of the pitch of 10, so the cursor goes up one row, from 1
    // to 0. The settled scroll must be 0 for this step to apply.
    Mm(0).list.scrollY = 5.0f;  // pulled half a row down past its top: it comes to rest on the first row
    Mm(0).Settle();
    EXPECT_EQ(target.mask, 0x0100) << "monster 0 marked";
    ASSERT_TRUE(target.SwitchScope());
    EXPECT_EQ(target.mask, 0x0300) << "all monsters";
    ASSERT_TRUE(target.SwitchScope());
    EXPECT_EQ(target.mask, 0x0100) << "back on monster 0";
    target.End();
    M(0).SetMode(0);
}

TEST_F(CharMenuModel, CursorScrollsAndRemembersInTheCommandList) {
    // With all four planted entries filled and 4 to 6 fixed, nothing is hidden, so entry and row
    // numbers are the same in this test.
    for (int e = 0; e < 4; ++e) SetCommandList(0, e, e, 0, 0);
    Mm(0).SetMode(0);
    Mm(0).Refresh(true, false);
    M(0).SetCursor(3, false);
    EXPECT_EQ(Mm(0).cursorEntry, 3);
    EXPECT_EQ(Mm(0).rememberedEntry, 3);
    EXPECT_EQ(Mm(0).currentEntry, 3);
    EXPECT_EQ(Mm(0).TopRow(), 3) << "scrolled to the row";
    // Two rows are visible, so with row 3 on top row 4 is already in view.
    M(0).SetCursor(4, false);
    EXPECT_EQ(Mm(0).TopRow(), 3) << "the row after the top needs no scrolling";
    M(0).SetCursor(4, true);
    EXPECT_EQ(Mm(0).TopRow(), 4) << "unless forced";
    M(0).ResetList();
    EXPECT_EQ(Mm(0).TopRow(), 0);

    Mm(0).SetMode(5);
    M(0).SetCursor(1, false);
    EXPECT_EQ(Mm(0).rememberedEntry, 4) << "target lists leave the remembered command";
}

// The scroll range is the rows past the two visible ones times the row pitch, 10 pixels
// (the height of the button's area instance in the fixture).
TEST_F(CharMenuModel, TheListScrollsOverTheRowsPastTheFirstTwo) {
    auto& m = Mm(0);
    struct Case {
        int rows, extent, scrolls;
    } const cases[] = {{2, 0, 0}, {3, 10, 1}, {5, 30, 1}};
    for (const Case& c : cases) {
        // SetListSize adds the list's extra rows itself, so they are taken off here to reach the
        // wanted total. Five rows then leave 5 - 2 = 3 to scroll, which is 30 pixels.
        m.SetListSize(c.rows - m.extraRows);
        EXPECT_EQ(m.list.extentY, c.extent) << c.rows << " rows";
        EXPECT_EQ(m.list.scrollEnabled, c.scrolls) << c.rows << " rows";
    }
    // One row is fewer than the two visible ones, so the difference is negative and must still
    // count as no scrolling.
    m.SetListSize(1 - m.extraRows);
    EXPECT_EQ(m.list.scrollEnabled, 0) << "a single row";
}

TEST_F(CharMenuModel, PositionsFollowTheLayout) {
    EXPECT_EQ(M(0).PositionOf(5), 5) << "classic: the entry itself";
    Tree().newLayout = 1;
    Options().SetCommandLayout(2);
    EXPECT_EQ(M(0).PositionOf(0), 3);
    EXPECT_EQ(M(0).PositionOf(7), 4);
    EXPECT_TRUE(BCmdMemberFocus(0, 0, 0, -1, -1));
    // The current entry holds the grid place 4 here, not the member's entry number 7.
    EXPECT_EQ(Mm(0).currentEntry, 4) << "the member button's focus makes its place current";
    // The new setting takes effect at the next PositionOf call, without the list being rebuilt.
    Options().SetCommandLayout(1);
    EXPECT_EQ(M(0).PositionOf(7), 7);
    Tree().newLayout = 0;
}

}  // namespace char_menu_model_test
