// The battle list window over planted battle RAM and the display inventory: magic tabs and
// the usable rules, the fixed and work-RAM lists, the equipment hand change, the inventory
// bookkeeping of issued commands, cursor memories, the rows a dragged item list re-uses,
// the item merge and the touch areas.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "battle_keys_fixture.h"
#include "battle_list_layout.h"
#include "battle_slot_layout.h"
#include "battle_special_move_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_views.h"
#include "machine/cpu_state.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"
#include "wram/battle.h"

namespace battle_list_window_test {

using battletree::TreeTest;
using Window = cUiFlbBattleCommonWindowList;

// The low range ends at an eighth of the maximum, inclusive: with a maximum of 80 the border is
// 10, so 10 is still yellow and 11 is white. Zero MP is red before that rule counts, as 0/0 shows,
// while 5/0 lies above an eighth of 0 and comes out white.
TEST(BattleListMp, TextColourFollowsTheEighthRule) {
    const struct {
        int mp, max;
        uint32_t colour;
    } cases[] = {{0, 80, 0xFFFF0000u}, {1, 80, 0xFFF8D800u}, {10, 80, 0xFFF8D800u}, {11, 80, 0xFFFFFFFFu},
                 {0, 0, 0xFFFF0000u},  {5, 0, 0xFFFFFFFFu}};
    for (const auto& c : cases) EXPECT_EQ(BCmdListMpColour(c.mp, c.max), c.colour) << c.mp << "/" << c.max;
}

// Brings a battle up to state 3 and works on the palette's own list window there. The inventory
// and the spell records start empty, so a list shows just what the test planted; tests then call
// the window directly and step it with Update or Frame.
class ListWindow : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        battlelist::WriteListLayouts(folder);
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{137, battlespecial::SpecialMoveLayout()}, {138, battleslot::SlotLayout()},
                                                     {139, {}}, {217, {}}, {218, {}}, {219, {}}, {220, {}}}));
        for (int s = 0; s < 4; ++s) SetCombatantFlags(s, 0x0F);
        SetB(battleram::kReadyMask, 0x0F);
        // 288 entries of 5 bytes take 1440 bytes of the work area. They get id 0xFF because a
        // zeroed entry would read as item 0 and not as an empty one.
        for (int n = 0; n < 288; ++n) Item(n, 0xFF, 0);
        for (int s = 0; s < 4; ++s) EmptyRecord(s);
        // The list memories outlive the window's Close, so they are cleared here and again in
        // TearDown; otherwise one test's cursor would turn up in the next.
        BCmdClearListMemories();
        StartBattle();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use w and
        // w->list without checking them again.
        ASSERT_EQ(State(), 3);
        w = Tree().model->palette->listWindow;
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->list, nullptr);
        // With cursor memory off a fresh open starts at the first usable entry. Tests about
        // remembering set it to 1 themselves.
        w->cursorMemory = 0;
    }
    void TearDown() override {
        BCmdClearListMemories();
        TreeTest::TearDown();
    }

    static uint8_t* Area() { return EmuHostPtr(EmuGetWorkArea()); }
    // Writes one 5-byte inventory entry: id, a zero byte, target, count, owners. Bit 7 of the
    // count byte is the ninth bit of the id, so ids above 255 need it set by the caller. A bit set
    // in owners bars the party slot of that number from equipping the item.
    static void Item(int n, int id, int count, int target = 0x43, int owners = 0) {
        uint8_t* e = Area() + 5 * n;
        e[0] = static_cast<uint8_t>(id), e[1] = 0, e[2] = static_cast<uint8_t>(target);
        e[3] = static_cast<uint8_t>(count), e[4] = static_cast<uint8_t>(owners);
    }
    // A battle record without entries (id 0xFF everywhere).
    static void EmptyRecord(int slot) {
        for (uint32_t i = 0; i < 356; ++i) SetB(wram::kBattleMemberListBlock + 356 * static_cast<uint32_t>(slot) + i, 0xFF);
    }
    static std::vector<uint8_t> Entry(const uint8_t* e) { return {e, e + 5}; }
    // These are the display copies of the MP, one 16-bit word per slot. Writing them does not
    // touch an open window; its rows follow at the next Update.
    static void Mp(int slot, int mp, int max) {
        SetW(wram::kDisplayCurrentMp.address + 2 * slot, mp);
        SetW(wram::kDisplayMaximumMp.address + 2 * slot, max);
    }
    // The list re-uses its rows while scrolling, so an entry number must go through UiListSlotOf
    // before it can name a row.
    int RowState(int n) const { return w->list->GetRow(UiListSlotOf(w->list, n))->state; }
    // The number text of the row that shows list entry n ("" without such a row).
    std::string RowNumber(int n) const {
        cUiFlbCommonListBase* row = w->list->RowScreen(UiListSlotOf(w->list, n));
        const CFlbShapeRecord* record = row != nullptr ? row->FindInstance("MES_RC_num_Ins0000") : nullptr;
        // The number is read back from the instance's name, behind a prefix of seven characters.
        return record != nullptr ? std::string(record->instanceName).substr(7) : "";
    }
    // Whether the row of list entry n is drawn: shown on the manager and inside the band.
    bool RowShown(int n) const {
        const int slot = UiListSlotOf(w->list, n);
        const cUiFlbBase* row = w->list->RowScreen(slot);
        return row != nullptr && UiIsScreenShown(w->list->GetRowHandle(slot)) == 1 && row->drawEnabled != 0;
    }

    // As a member it exists before SetUp runs and lasts until after TearDown, so it spans all item
    // records a test plants.
    RomImageSandbox rom;
    // Borrowed from the palette's model in SetUp; the tests never delete it.
    Window* w = nullptr;
};

// Ids 0-56 are spread over three tabs. Tab 0 holds 0-23 and then 54 and 55, which gives 26
// positions; tab 1 holds 45-53, which gives 9; tab 2 holds 24-44 and then 56, which gives 22.
// Spell 45 therefore lands on tab 1 at 45 - 45 = 0, and spell 44 on tab 2 at 44 - 24 = 20.
TEST_F(ListWindow, SpellsTakeTheirTabAndPositionFromTheirId) {
    const struct {
        int id, tab, position;
    } cases[] = {{0, 0, 0}, {23, 0, 23}, {54, 0, 24}, {55, 0, 25}, {45, 1, 0}, {53, 1, 8},
                 {24, 2, 0}, {44, 2, 20}, {56, 2, 21}};
    Mp(1, 50, 50);
    // Spells go into record entries from 1 on, because entry 0 is the place of the equipped
    // summon.
    for (int i = 0; i < 9; ++i) SetSpell(1, 1 + i, cases[i].id, 0, 0x01, 1);
    SetSpell(1, 10, 57, 0, 0x01, 1);  // in no tab
    // The arguments are the list kind, the party slot, the character and whether this is a fresh
    // open (1) or a reopening (0). The slot selects the battle data, the character selects the
    // cursor memory.
    w->OpenKind(0, 1, 2, 1);
    const int sizes[4] = {26, 9, 22, 1};
    for (int tab = 0; tab < 3; ++tab) {
        w->SelectTab(tab);
        EXPECT_EQ(w->itemCount, sizes[tab]);
        int shown = 0;
        // Counts the filled positions, and the loop below takes one off for each expected spell.
        // Anything left over would be a spell on the wrong tab; spell 57, for example, would leave
        // a 1. RowEntry answers the record entry, not the spell id, and -1 for a gap.
        for (int n = 0; n < w->itemCount; ++n) shown += w->RowEntry(n) != -1;
        for (int i = 0; i < 9; ++i)
            if (cases[i].tab == tab) {
                EXPECT_EQ(w->RowEntry(cases[i].position), 1 + i) << "spell " << cases[i].id;
                --shown;
            }
        EXPECT_EQ(shown, 0) << "tab " << tab << " shows only its own ids";
    }
    w->SelectTab(3);
    EXPECT_EQ(w->itemCount, 1);
    EXPECT_EQ(w->RowEntry(0), -1) << "no summon equipped";
}

// Tab 0 is asked for by default, but the only spell, 30, belongs to tab 2, so a fresh open moves
// there. Adding a summon fills tab 3 as well, and the lower tab still wins.
TEST_F(ListWindow, FreshOpenOnAnEmptyTabTakesTheFirstTabWithSpells) {
    SetSpell(0, 1, 30, 0, 0x01, 1);
    w->OpenKind(0, 0, 1, 1);
    EXPECT_EQ(w->magicTab, 2);
    SetSpell(0, 0, 7, 0, 0x41, 0);  // an equipped summon, no spells of tabs 0 and 1
    w->Close();
    w->OpenKind(0, 0, 1, 1);
    EXPECT_EQ(w->magicTab, 2) << "the lowest tab with entries";
}

// The costs are 4 and 9. At 0 MP neither spell can be cast; at 4 MP the first can, since a cost
// equal to the MP is enough, and the second stays disabled. On tab 0 these low ids are also the
// row positions.
TEST_F(ListWindow, MpDecidesUsableSpellsAndRisingMpEnablesThemNextFrame) {
    SetSpell(0, 1, 3, 0, 0x01, 4);
    SetSpell(0, 2, 5, 0, 0x01, 9);
    Mp(0, 0, 80);
    w->OpenKind(0, 0, 1, 1);
    EXPECT_FALSE(w->IsUsable(3));
    EXPECT_FALSE(w->IsUsable(5));
    EXPECT_EQ(RowState(3), kUiRowDisabled);
    EXPECT_EQ(RowState(5), kUiRowDisabled);
    Mp(0, 4, 80);
    // The new MP reaches the rows here: Update compares it with what the window shows and
    // refreshes the row states.
    w->Update();
    EXPECT_TRUE(w->IsUsable(3));
    EXPECT_EQ(RowState(3), kUiRowNormal);
    EXPECT_FALSE(w->IsUsable(5)) << "costs more than the MP";
    EXPECT_EQ(RowState(5), kUiRowDisabled);
    EXPECT_EQ(w->mpShown, 4);
}

// The status is bit 5, 0x20, in pair A. Spell 35 sits at position 35 - 24 = 11 and its cost of 99
// is just covered by the 99 MP, so what disables spells 30 and 3, which cost 1, is the status and
// not the MP.
TEST_F(ListWindow, StatusFiveLeavesOnlySpell35OnTab2) {
    Mp(2, 99, 99);
    SetSpell(2, 1, 35, 0, 0x01, 99);
    SetSpell(2, 2, 30, 0, 0x01, 1);
    SetSpell(2, 3, 3, 0, 0x01, 1);
    SetStatusA(2, 0x20, 0x20);
    w->OpenKind(0, 2, 3, 1);
    w->SelectTab(2);
    EXPECT_TRUE(w->IsUsable(11)) << "spell 35";
    EXPECT_FALSE(w->IsUsable(6)) << "spell 30";
    w->SelectTab(0);
    EXPECT_FALSE(w->IsUsable(3));
    SetStatusA(2, 0, 0);
    w->Update();
    EXPECT_TRUE(w->IsUsable(3)) << "the status change rebuilds the list";
}

// Choosing a summon does not use it up: after DecideRow and Close it is usable again at the next
// opening. It is spent when the palette notes the issued command, and the open window refuses it
// from then on without an Update in between.
TEST_F(ListWindow, SummonIsRefusedAfterUseAndWhileRepeating) {
    Mp(0, 50, 50);
    SetSpell(0, 0, 4, 0, 0x41, 10);
    w->OpenKind(0, 0, 1, 1);
    w->SelectTab(3);
    ASSERT_TRUE(w->IsUsable(0));
    ASSERT_TRUE(w->DecideRow(0));
    EXPECT_EQ(w->decidedId, 4);
    EXPECT_EQ(w->decidedTarget, 0x41);
    w->Close();
    w->OpenTwoPickMagic(0, 1, 1);
    EXPECT_EQ(w->repeat, 1);
    w->SelectTab(3);
    EXPECT_FALSE(w->IsUsable(0)) << "not during the two-pick command";
    w->Close();
    // A normal opening ends the repeat state of the two-pick command, so the summon, which has not
    // been issued yet, is on offer again.
    w->OpenKind(0, 0, 1, 1);
    w->SelectTab(3);
    ASSERT_TRUE(w->IsUsable(0));
    Tree().model->palette->NoteIssuedCommand(0, 25, 4);
    EXPECT_FALSE(w->IsUsable(0));
    EXPECT_FALSE(w->DecideRow(0));
}

// For character 0 the position is the id. For others the fourth position holds id 4, so
// DecideRow(3) must answer id 4 with target 0x03 and not the 0x6A of id 3. Position 4 is past the
// end there and is refused.
TEST_F(ListWindow, FixedListGivesEightEntriesForCharacterZeroElseFour) {
    const uint8_t targets[8] = {0x43, 0x43, 0x43, 0x6A, 0x03, 0x6A, 0x43, 0x43};
    w->OpenKind(4, 0, 0, 1);
    ASSERT_EQ(w->itemCount, 8);
    for (int n = 0; n < 8; ++n) {
        ASSERT_TRUE(w->DecideRow(n));
        EXPECT_EQ(w->decidedId, n);
        EXPECT_EQ(w->decidedTarget, targets[n]);
    }
    w->Close();
    w->OpenKind(4, 1, 5, 1);
    ASSERT_EQ(w->itemCount, 4);
    EXPECT_EQ(w->list->totalRows, 2) << "rows of three, a row begun counting";
    const int ids[4] = {0, 1, 2, 4};
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(w->DecideRow(n));
        EXPECT_EQ(w->decidedId, ids[n]);
        EXPECT_EQ(w->decidedTarget, targets[ids[n]]);
    }
    EXPECT_FALSE(w->DecideRow(4));
}

// Entry 0 is empty and entry 1 holds id 9, so the pad's cursor starts on 1. The press reaches the
// window through the tap group controller's Update alone; the window's own Update is not called.
TEST_F(ListWindow, PadDecideOnTheListGroupDecidesTheCursorEntry) {
    for (uint32_t i = 0; i < 256; ++i) SetB(wram::kCommand10Kinds + i, 0xFF);
    SetB(wram::kCommand10Kinds + 1, 9);
    w->OpenKind(7, 1, 5, 1);
    cTapGroupCtrl* g = UiGetTapGroupCtrl();
    ASSERT_EQ(g->GetCurrentGroup(), 0);
    EXPECT_EQ(g->GetGroupCursor(0), 1) << "on the first usable entry";
    // The input mode is shared by the whole program. The checks that follow are EXPECTs, so a
    // failed one does not return early and the mode is still put back at the end.
    AppSetKeyInputMode(1);
    g->SetGroupReady(0);
    battletree::Buttons(0x01);  // decide
    g->Update();
    EXPECT_EQ(w->keyDecided, 1);
    EXPECT_EQ(w->decidedId, 9);
    EXPECT_EQ(w->decidedTarget, 2);
    AppSetKeyInputMode(0);
}

// These lists run to their last filled byte and keep the gaps: ids at places 0 and 2 give three
// entries, of which the middle one cannot be chosen. In the second list the single id at place 5
// gives six entries for the same reason.
TEST_F(ListWindow, WorkRamListsSkipEmptyIdsAndTargetTwo) {
    for (uint32_t i = 0; i < 256; ++i) SetB(wram::kCommand10Kinds + i, 0xFF);
    SetB(wram::kCommand10Kinds + 0, 6);
    SetB(wram::kCommand10Kinds + 2, 9);
    for (uint32_t i = 0; i < 8; ++i) SetB(wram::kAbilitySetDList + i, i == 5 ? 5 : 0xFF);
    w->OpenKind(7, 0, 1, 1);
    EXPECT_EQ(w->itemCount, 3);
    EXPECT_FALSE(w->DecideRow(1));
    EXPECT_FALSE(w->list->IsItemEnabled(1));
    ASSERT_TRUE(w->DecideRow(2));
    EXPECT_EQ(w->decidedId, 9);
    EXPECT_EQ(w->decidedTarget, 2);
    w->Close();
    w->OpenKind(8, 0, 1, 1);
    EXPECT_EQ(w->itemCount, 6);
    EXPECT_FALSE(w->DecideRow(0));
    ASSERT_TRUE(w->DecideRow(5));
    EXPECT_EQ(w->decidedId, 5);
}

// Kind 5 drops 104 and 106 from the eleven items because of their kind bits. The nine left are
// 100-103, 105 and 107-110, and the limit of eight cuts off 110, so index 4 is 105, index 5 is 107
// and index 7 is 109.
TEST_F(ListWindow, ItemListsFilterByTheItemData) {
    for (int n = 0; n < 11; ++n) Item(n, 100 + n, 1);  // a zero record: none of the kind bits
    itemrom::ItemRecord().Byte(0, 0x01).Plant(104);      // equipment: not for kind 5
    itemrom::ItemRecord().Byte(0, 0x08).Plant(106);      // nor any other of the bits 0x0F
    itemrom::ItemRecord().Byte(14, 0x6A).Plant(101);
    w->OpenKind(5, 0, 1, 1);
    EXPECT_EQ(w->itemCount, 8) << "at most eight ids, further ones ignored";
    EXPECT_EQ(w->Kind5Id(4), 105);
    EXPECT_EQ(w->Kind5Id(5), 107);
    EXPECT_EQ(w->Kind5Id(7), 109);
    ASSERT_TRUE(w->DecideRow(1));
    EXPECT_EQ(w->decidedId, 101);
    EXPECT_EQ(w->decidedTarget, 0x6A) << "the item data's byte 14";
    w->Close();

    itemrom::ItemRecord().Byte(0, 0x10).Plant(261);
    itemrom::ItemRecord().Byte(0, 0x10).Plant(102);
    // 261 is 256 + 5: the entry stores 5 as its id byte, and 0x80 in the count byte adds the 256,
    // leaving a count of 3.
    Item(20, 261 & 0xFF, 0x80 | 3, 0x41);  // the ninth id bit in the count byte
    w->OpenKind(3, 0, 1, 1);
    ASSERT_EQ(w->itemCount, 2);
    // The list closes up the gaps, so entry 20 of the inventory is row 1 behind item 102. Unlike
    // kind 5, this kind takes the target from the inventory entry, 0x41.
    ASSERT_TRUE(w->DecideRow(1));
    EXPECT_EQ(w->decidedId, 261);
    EXPECT_EQ(w->decidedTarget, 0x41);
}

// A slot's record is 356 bytes, or 89 entries of 4. Entries 65-88 are the 24 positions of this
// list, so entry 65 is position 0 and entry 67 is position 2. With 4 MP the first costs too much
// and position 1 is empty, which puts the cursor on 2.
TEST_F(ListWindow, SecondCommandListTakesEntries65On) {
    SetSpell(3, 65, 2, 0, 0x03, 5);
    SetSpell(3, 67, 4, 0, 0x02, 1);
    Mp(3, 4, 40);
    w->OpenKind(1, 3, 7, 1);
    EXPECT_EQ(w->itemCount, 24);
    EXPECT_FALSE(w->IsUsable(0)) << "costs 5";
    EXPECT_FALSE(w->IsUsable(1)) << "no entry";
    EXPECT_FALSE(w->list->IsItemEnabled(1));
    EXPECT_TRUE(w->IsUsable(2));
    EXPECT_EQ(w->list->cursorIndex, 2);
    Mp(3, 5, 40);
    w->Update();
    ASSERT_TRUE(w->DecideRow(0));
    EXPECT_EQ(w->decidedId, 2);
    EXPECT_EQ(w->decidedTarget, 0x03);
}

// Leaving a tab stores its cursor under the character and the tab, and Close stores the tab
// itself. A reopening takes that tab even if it has no spells, as tab 1 for character 0 shows.
TEST_F(ListWindow, TappedTabsAndHandsSwitchAndRememberTheirCursor) {
    Mp(0, 9, 9);
    SetSpell(0, 1, 3, 0, 0x01, 1);
    SetSpell(0, 2, 8, 0, 0x01, 1);
    SetSpell(0, 3, 30, 0, 0x01, 1);
    w->OpenKind(0, 0, 1, 1);
    EXPECT_EQ(w->list->cursorIndex, 3);
    w->list->cursorIndex = 8;
    w->OnTapDown(w->backTap);
    EXPECT_EQ(w->magicTab, 0) << "the window body chooses no tab";
    // Taps on the tabs are ignored as long as the list scrolls; the same tap works once the flag
    // is down again.
    w->scrolling = 1;
    w->OnTapDown(w->tabTaps[2]);
    EXPECT_EQ(w->magicTab, 0) << "not while the list scrolls";
    w->scrolling = 0;
    w->OnTapDown(w->tabTaps[2]);
    EXPECT_EQ(w->magicTab, 2);
    EXPECT_EQ(w->lastMagicTab, 0);
    EXPECT_EQ(BCmdListMemoryOf(1, 0)->row, 8) << "the old tab's cursor is kept";
    w->Close();
    EXPECT_EQ(*BCmdListMemoryTab(1), 2);
    w->OpenKind(0, 0, 1, 0);
    EXPECT_EQ(w->magicTab, 2) << "a reopening comes back to the tab";
    w->Close();
    w->OpenKind(0, 0, 0, 0);
    w->OnTapDown(w->tabTaps[1]);
    w->Close();
    w->OpenKind(0, 0, 0, 0);
    EXPECT_EQ(w->magicTab, 1) << "character 0 remembers its tab too";

    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5), std::memcpy(BCmdHandItemB(s), none, 5);
    w->Close();
    w->cursorMemory = 1;
    // This is a fresh open, so it is the cursor memory setting that brings the hand back later.
    // Each hand has a cursor memory of its own: slot 10 for hand 0 and slot 9 for hand 1.
    w->OpenKind(6, 0, 1, 1);
    EXPECT_EQ(w->hand, 0);
    EXPECT_EQ(w->memorySlot, 10);
    w->OnTapDown(w->handTapB);
    EXPECT_EQ(w->hand, 1);
    EXPECT_EQ(w->memorySlot, 9);
    w->Close();
    EXPECT_EQ(*BCmdListMemoryHand(1), 1);
    w->OpenKind(6, 0, 1, 1);
    EXPECT_EQ(w->hand, 1) << "remembered with cursor memory on";
}

// Candidates for slot 0 come from the inventory and from the hands of the other slots, listed once
// per id behind the empty hand. They stand in order of id, so 53 from slot 1's hand precedes the
// inventory's 54.
TEST_F(ListWindow, EquipmentCandidatesFollowTheHandRules) {
    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5), std::memcpy(BCmdHandItemB(s), none, 5);
    itemrom::ItemRecord().Kind(1).Plant(50);                 // a weapon
    itemrom::ItemRecord().Byte(1, 0x08).Plant(51);           // not beside a weapon
    itemrom::ItemRecord().Byte(1, 0x10).Plant(52);           // needs the slot flag or a held other hand
    itemrom::ItemRecord().Kind(1).Plant(53);
    itemrom::ItemRecord().Kind(1).Plant(54);
    itemrom::ItemRecord().Kind(1).Plant(55);
    Item(0, 51, 1);
    Item(1, 52, 1);
    Item(2, 54, 1);
    const uint8_t weapon53[5] = {53, 0, 0, 1, 0}, weapon54[5] = {54, 0, 0, 1, 0}, weapon55[5] = {55, 0, 0, 1, 0};
    std::memcpy(BCmdHandItemA(1), weapon53, 5);  // another slot's hand: a candidate
    std::memcpy(BCmdHandItemA(2), weapon54, 5);  // also in the inventory: only once
    std::memcpy(BCmdHandItemA(3), weapon55, 5);
    const auto ids = [this] {
        std::vector<int> v;
        for (const auto& e : w->equipCandidates) v.push_back(e[0]);
        return v;
    };
    for (int character : {32, 33}) {  // their hands are never offered
        SetCharacter(3, character);
        w->OpenKind(6, 0, 1, 1);
        EXPECT_EQ(ids(), (std::vector<int>{0xFF, 51, 53, 54}))
            << "52 needs the slot flag while the other hand is empty";
        w->Close();
    }
    // Now the slot flag admits 52 although the other hand is empty, and slot 1, not being ready,
    // keeps its 53. Slot 3 still has character 33, so 55 stays out.
    SetB(wram::kSlotStatBit4.address, 0x10);
    SetReady(1, false);
    w->OpenKind(6, 0, 1, 1);
    EXPECT_EQ(ids(), (std::vector<int>{0xFF, 51, 52, 54})) << "a slot whose command is not ready keeps its hand";
    w->Close();
    const uint8_t weapon50[5] = {50, 0, 0, 1, 0};
    std::memcpy(BCmdHandItemB(0), weapon50, 5);
    // With the flag gone, 52 is admitted by the held other hand instead. That same weapon 50 shuts
    // out 51, and slot 1 is still not ready.
    SetB(wram::kSlotStatBit4.address, 0);
    w->OpenKind(6, 0, 1, 1);
    EXPECT_EQ(ids(), (std::vector<int>{0xFF, 52, 54})) << "51 not beside the weapon in the other hand";
}

// Command 1 uses an item and command 8 throws one. Each lowers the count of the entry holding the
// id; a count of 1 falls to an empty entry with id 0xFF instead of an item with count 0.
TEST_F(ListWindow, IssuedItemCommandsLowerTheDisplayInventory) {
    itemrom::ItemRecord().Byte(0, 0x20).Plant(9);
    itemrom::ItemRecord().Byte(0, 0x20).Plant(12);
    itemrom::ItemRecord().Byte(0, 0x10).Plant(20);
    Item(0, 9, 2);
    Item(1, 12, 1);
    Item(2, 20, 1, 0x6A);
    cBattleCommand::cCommandPallete& palette = *Tree().model->palette;
    palette.NoteIssuedCommand(0, 1, 9);
    EXPECT_EQ(Entry(Area()), (std::vector<uint8_t>{9, 0, 0x43, 1, 0})) << "the count drops";
    palette.NoteIssuedCommand(0, 1, 12);
    EXPECT_EQ(Entry(Area() + 5), (std::vector<uint8_t>{0xFF, 0x80, 0, 0, 0xFF})) << "the last one leaves";
    palette.NoteIssuedCommand(0, 8, 20);
    EXPECT_EQ(Area()[10], 0xFF) << "a thrown item leaves the same way";

    // The copy covers the 1440 bytes of inventory entries and the 40 bytes behind them, so a stray
    // write next to the list would show too.
    std::vector<uint8_t> before(Area(), Area() + 1480);
    palette.NoteIssuedCommand(0, 1, 77);
    palette.NoteIssuedCommand(0, 8, 9);  // not a throwing item
    EXPECT_EQ(std::vector<uint8_t>(Area(), Area() + 1480), before) << "an id no entry holds changes nothing";
    // A search that finds nothing answers one shared default entry. Lowering the count there would
    // change the result of later searches, so it must still read as empty.
    EXPECT_EQ(Entry(BCmdFindItem(77)), (std::vector<uint8_t>{0xFF, 0, 0, 0, 0})) << "the shared default entry stays";

    w->OpenKind(2, 0, 1, 1);
    EXPECT_TRUE(w->IsUsable(0));
    EXPECT_FALSE(w->IsUsable(1));
    EXPECT_FALSE(w->list->IsItemEnabled(1));
    w->Close();
    itemrom::ItemRecord().Byte(0, 0x20).Plant(0xFE);
    Item(1, 0xFE, 1);
    w->OpenKind(2, 0, 1, 1);
    EXPECT_TRUE(w->IsUsable(1)) << "only 0xFF marks an empty entry; 0xFE is an item";
}

// Choosing 41 swaps at once. The hand gets a copy with count 1, the inventory's 41 falls from 2 to
// 1, and the old 40 goes to entry 2, the first free one, as entries 0 and 1 are taken.
TEST_F(ListWindow, EquipmentDecideChangesTheHandAtOnce) {
    itemrom::ItemRecord().Kind(1).Plant(40);
    itemrom::ItemRecord().Kind(1).Plant(41);
    itemrom::ItemRecord().Kind(1).Plant(42);
    Item(0, 41, 2);
    Item(1, 42, 1, 0, 0x01);  // slot 0 may not take it
    uint8_t* handA = BCmdHandItemA(0);
    const uint8_t held[5] = {40, 0, 0, 1, 0};
    std::memcpy(handA, held, 5);
    const uint8_t none[5] = {0xFF, 0, 0, 0, 0};
    for (int s = 0; s < 4; ++s) std::memcpy(BCmdHandItemB(s), none, 5);
    for (int s = 1; s < 4; ++s) std::memcpy(BCmdHandItemA(s), none, 5);

    w->OpenKind(6, 0, 1, 1);
    ASSERT_EQ(w->equipCandidates.size(), 3u) << "the held item, the inventory's 41, not 42";
    EXPECT_EQ(w->equipCandidates[0][0], 0xFF) << "the empty hand comes first";
    EXPECT_EQ(w->equipCandidates[1][0], 40);
    EXPECT_EQ(w->equipCandidates[2][0], 41);
    ASSERT_TRUE(w->DecideRow(2));
    EXPECT_EQ(Entry(handA), (std::vector<uint8_t>{41, 0, 0x43, 1, 0}));
    EXPECT_EQ(Entry(Area()), (std::vector<uint8_t>{41, 0, 0x43, 1, 0}));
    EXPECT_EQ(Entry(Area() + 10), (std::vector<uint8_t>{40, 0, 0, 1, 0})) << "the old item returns to a free entry";
    EXPECT_EQ(B(wram::kItemSlotChange.address), 1);
    EXPECT_TRUE(w->IsOpen());
    EXPECT_EQ(B(battleram::kRing), 0xFF) << "no command is issued";
    // The candidates are built anew after the swap, so the check goes by the id under the cursor
    // and not by a fixed row number.
    EXPECT_EQ(w->equipCandidates[static_cast<size_t>(w->list->cursorIndex)][0], 40) << "the cursor follows the old item";
}

TEST_F(ListWindow, CursorAndScrollComeBackPerCharacterAndKind) {
    itemrom::ItemRecord().Byte(0, 0x20).Plant(9);
    for (int n = 2; n < 40; ++n) Item(n, 9, 1);
    w->OpenKind(2, 0, 1, 1);
    EXPECT_EQ(w->list->cursorIndex, 2) << "the first usable entry";
    // Top row 5 shows rows 5-7, entries 15-23, so cursor 17 is in view and the pair can be
    // restored as it is.
    w->list->SetScrollPos(5, 0);
    w->list->cursorIndex = 17;
    // Close stores the cursor although cursor memory is off; the setting decides only whether a
    // fresh open reads it back.
    w->Close();
    w->cursorMemory = 1;
    w->OpenKind(2, 0, 1, 1);
    EXPECT_EQ(w->list->topRow, 5);
    EXPECT_EQ(w->list->cursorIndex, 17);
    w->Close();
    w->OpenKind(2, 0, 2, 1);
    EXPECT_EQ(w->list->cursorIndex, 2)
        << "another character has its own memory, whose row 0 holds no item: the first usable entry";
    w->Close();
    w->cursorMemory = 0;
    w->OpenKind(2, 0, 1, 0);
    EXPECT_EQ(w->list->topRow, 5);
    EXPECT_EQ(w->list->cursorIndex, 17) << "a reopening takes the remembered row";
    w->Close();
    w->OpenKind(2, 0, 1, 1);
    EXPECT_EQ(w->list->topRow, 0);
    EXPECT_EQ(w->list->cursorIndex, 2) << "without memory a fresh open starts at the first usable entry";

    w->Close();
    std::vector<BCmdListMemory> kept;
    // There are memories for 64 characters, 0-63. Character 255 has none, so opening and closing
    // its list must work without one and must leave the others as they were.
    for (int c = 0; c < 64; ++c) kept.push_back(*BCmdListMemoryOf(c, 5));
    w->OpenKind(2, 0, 255, 0);
    w->list->cursorIndex = 30;
    w->Close();
    EXPECT_EQ(BCmdListMemoryOf(255, 5), nullptr);
    EXPECT_EQ(BCmdListMemoryOf(64, 0), nullptr);
    for (int c = 0; c < 64; ++c) EXPECT_EQ(BCmdListMemoryOf(c, 5)->row, kept[static_cast<size_t>(c)].row);
}

// The item list spans the whole display inventory: dragged down past the rows it has, the
// list re-uses its rows and the window fills them with the entries they show now.
TEST_F(ListWindow, ADraggedItemListShowsTheEntriesOfTheRowsItReuses) {
    itemrom::ItemRecord().Byte(0, 0x20).Plant(9);
    for (int n = 0; n < 40; ++n) Item(n, 9, n + 1);  // the count tells the entries apart
    w->OpenKind(2, 0, 1, 1);
    ASSERT_TRUE(w->list->RingMode());
    // 42 places are 14 rows of three. Starting two rows above the list they reach down to row 11,
    // whose last entry is 35; from entry 36 on a place has to be filled again.
    ASSERT_EQ(w->list->RowCount(), 42);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(w->GetInstanceBounds("AREA_Ins0000", &left, &top, &right, &bottom));
    const float x = (left + right) / 2.0f, y = (top + bottom) / 2.0f;
    const float rowHeight = static_cast<float>(w->list->rowHeight);
    touch_test::Touch(touch_test::Ev::kDown, x, y);
    Frame();
    // One row of movement per frame makes the list re-use its rows step by step, as under a
    // finger.
    for (int k = 1; k <= 17; ++k) {
        touch_test::Touch(touch_test::Ev::kMove, x, y - rowHeight * static_cast<float>(k));
        Frame();
    }
    touch_test::Touch(touch_test::Ev::kUp, x, y - rowHeight * 17);
    Frame();
    touch_test::Touch(touch_test::Ev::kNone);
    // The list may still be moving after the release, so the top row is read after it has had time
    // to come to rest.
    for (int i = 0; i < 30; ++i) Frame();
    // The ring began two rows above the list: it showed entries up to 35 before.
    const int first = 3 * w->list->topRow;
    // Together the two limits leave top row 12 or 13, entries 36 or 39. The nine entries in view
    // then include both held ones and empty ones past 39.
    ASSERT_GE(first, 36) << "every row in view is a re-used one";
    ASSERT_LT(first, 40) << "the last held entries are in view";
    for (int n = first; n < first + 9; ++n) {
        SCOPED_TRACE(n);
        if (n < 40) {
            EXPECT_EQ(RowNumber(n), std::to_string(n + 1));
            EXPECT_TRUE(RowShown(n));
        } else {
            EXPECT_FALSE(RowShown(n)) << "an empty entry shows nothing";
        }
    }
}

// The list counts the rows of the list it is given (3 visible + rows - 1, its cursor
// following the scroll), from its first opening on and whatever it showed before: the
// thumb on the 210-pixel track (70 high unscaled), its step and the scroll range follow.
TEST_F(ListWindow, EachListCountsItsOwnRowsForTheBarAndTheScrollRange) {
    // 15 entries make 5 rows and a total of 3 + 5 - 1 = 7: the thumb is 70 x 3 / 7 = 30 high and
    // the step is (210 - 90) / 4 = 30. The 288 inventory entries make 96 rows, a total of 98 and a
    // thumb of 2.
    for (uint32_t i = 0; i < 256; ++i) SetB(wram::kCommand10Kinds + i, i < 15 ? 1 : 0xFF);  // 15 entries, 5 rows
    const struct {
        const char* what;
        int kind;
        int totalRows;
        int thumbHeight;  // 70 x 3 / total
        float step;       // travel / (total - 3)
    } opens[] = {
        {"a short list first", 7, 7, 30, (210.0f - 210.0f * 3 / 7) / 4},
        {"the item list after it", 2, 98, 2, (210.0f - 210.0f * 3 / 98) / 95},
        {"the short list after the long one", 7, 7, 30, (210.0f - 210.0f * 3 / 7) / 4},
    };
    for (const auto& o : opens) {
        SCOPED_TRACE(o.what);
        w->OpenKind(o.kind, 0, 1, 1);
        EXPECT_EQ(w->list->totalRows, o.totalRows);
        Frame();  // the window's layout takes the thumb's new scale
        int top = 0, bottom = 0;
        ASSERT_EQ(UiGetInstanceBounds(w->handle, "IMG_Scrollbar_00_Ins0000", nullptr, &top, nullptr, &bottom), 0);
        EXPECT_EQ(bottom - top, o.thumbHeight);
        EXPECT_FLOAT_EQ(w->list->barStep, o.step);
        EXPECT_EQ(w->list->extentY, (o.totalRows - 1) * w->list->rowHeight);
        w->Close();
    }
}

// The merge hangs on the flag going from 1 to 0, not on its being 0, so the record planted again
// afterwards stays. The window is never opened here: its Update does this while closed as well.
TEST_F(ListWindow, PendingItemsMergeOnceWhenTheMenuFlagFalls) {
    // Marks all 16 records of 5 bytes as empty, since their zeroed ids would otherwise count as
    // item 0.
    for (uint32_t r = 0; r < 16; ++r) SetB(wram::kPendingItemRing + 5 * r, 0xFF);
    const auto plant = [this] {
        SetB(wram::kPendingItemRing, 9);
        SetB(wram::kPendingItemRing + 3, 1);
    };
    plant();
    wram::kReturnSet.Set(1);
    w->Update();
    EXPECT_EQ(B(wram::kPendingItemRing), 9) << "nothing while the flag is up";
    wram::kReturnSet.Set(0);
    w->Update();
    EXPECT_EQ(B(wram::kPendingItemRing), 0xFF);
    plant();
    w->Update();
    EXPECT_EQ(B(wram::kPendingItemRing), 9) << "once per fall";
}

// Update queues the touch areas, and the first HitTest uses them up. The corner at left and top
// lies inside the area, so its refusal comes from the spent queue; after another Update the point
// one pixel outside is refused for its position.
TEST_F(ListWindow, ListTakesTouchesOnlyInsideTheQueuedAreas) {
    w->OpenKind(4, 0, 0, 1);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(w->GetInstanceBounds("AREA_Ins0000", &left, &top, &right, &bottom));
    // An area without an instance name must not disturb the window's own area, which the next
    // HitTest still finds.
    w->SetExtraArea(0, w->handle, nullptr);  // skipped
    w->Update();
    EXPECT_TRUE(w->list->HitTest(right, bottom)) << "edges count";
    EXPECT_FALSE(w->list->HitTest(left, top)) << "the queue is spent until the next frame";
    w->Update();
    EXPECT_FALSE(w->list->HitTest(right + 1, bottom + 1));
}

// The item list opened with the keys when the only item for use in battle lies on the row
// just below the first page of three rows (row 3): the list opens scrolled down by that one
// row, rows 1-3 shown, the pad's cursor on the item and its row drawn, at each opening.
class ItemListKeys : public battlekeys::BattleKeys, public ::testing::WithParamInterface<int> {};

// Entries 9 and 11 both lie on row 3 (9 / 3 and 11 / 3), in its first and last column. The first
// page ends with entry 8, so the list has to scroll by one row to show either.
TEST_P(ItemListKeys, TheRowJustBelowThePageScrollsIntoView) {
    const int entry = GetParam();
    // Items 1-30 in entries 0-29; only the item of `entry` is for use in battle.
    itemrom::ItemRecord().Byte(0, 0x20).Plant(1 + entry);
    for (int n = 0; n < 30; ++n) Item(n, 1 + n);
    SetCommandList(0, 3, 1, 0, 0);
    // An ASSERT inside Start would leave only Start; the wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(Start(0));
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(testing::Message() << "opening " << opening);
        if (opening == 0) ChooseFourthEntry();
        else Press(battlekeys::kConfirm);  // the menu's cursor stayed on the fourth entry
        ASSERT_TRUE(List().IsOpen());
        ASSERT_EQ(List().kind, 2);
        Frames(10);
        const cUiFlbCommonMultiFlickItem& list = *List().list;
        EXPECT_EQ(list.cursorIndex, entry);
        EXPECT_EQ(UiGetTapGroupCtrl()->GetGroupCursor(battlekeys::kListGroup), entry) << "the pad's cursor";
        EXPECT_EQ(list.topRow, 1) << "rows 1-3 shown";
        const int slot = UiListSlotOf(List().list, entry);
        const cUiFlbBase* row = List().list->RowScreen(slot);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(UiIsScreenShown(List().list->GetRowHandle(slot)), 1) << "the cursor's row is drawn";
        EXPECT_NE(row->drawEnabled, 0);
        Press(battlekeys::kCancel, 12);
        ASSERT_FALSE(List().IsOpen());
    }
}

// The first and the last entry of row 3.
INSTANTIATE_TEST_SUITE_P(Entries, ItemListKeys, ::testing::Values(9, 11));

}  // namespace battle_list_window_test
