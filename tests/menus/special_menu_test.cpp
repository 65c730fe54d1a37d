// The touch special menu as state traces over planted party records and spell data: the
// magic order, MP costs, the target rules, opening on the kind-1 list, the eligibility of
// the character switch, the warp that ends the menu system, casting (with the MP check
// made before anything is cast), the cursor memory and the party's scratch table; and,
// run over its screens, the target view's field message on the text layer of the emulated
// picture and the taps that a flick of the character panel swallows.
#include "menus/special_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "machine/memory_map.h"
#include "store/menu_game_data.h"
#include "menus/menu_runners.h"
#include "menus/special_menu_texts.h"
#include "menu_frame_driver.h"
#include "menu_text_font.h"
#include "menus/interrupt.h"
#include "composed_picture.h"
#include "special_menu_layouts.h"
#include "screens/common_chara_info.h"
#include "screens/common_chara_select.h"
#include "screens/common_item.h"
#include "screens/common_panels.h"
#include "support/rom_image.h"
#include "touch_menu_fixture.h"
#include "../ui/touch_support.h"

namespace special_menu_test {

namespace {

constexpr uint32_t kSpells = 0x0862BC34;
constexpr uint32_t kStatBlock = 0x020011A0;
constexpr uint32_t kTimer0 = 0x02001188;
constexpr uint32_t kMenuOperand = 0x02000201;
constexpr int kLearn = 617;

class SpecialMenuTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        SpecialResetCursorMemory();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        // Field spells: usable outside battle, 5 MP; 45-47 may target the whole party.
        for (int s : {34, 35, 42, 44, 45, 46, 47, 48, 49, 50, 51}) Spell(s, 5, s >= 45 && s <= 47);
        EmuMapWrite8(kMenuOperand, 0x02);  // the warp is allowed here
    }
    void TearDown() override {
        menu_.reset();
        SpecialResetCursorMemory();
        MenuFrameTest::TearDown();
    }

    static void Spell(int id, int cost, bool all) {
        RomImageSandbox::At(kSpells + 14 * id) = all ? 0x20 : 0;
        RomImageSandbox::At(kSpells + 14 * id + 3) = 1;
        RomImageSandbox::At(kSpells + 14 * id + 5) = static_cast<uint8_t>(cost);
    }
    // Character c (its own actor) at a party position with the magic command.
    static void Member(int c, int position, int mp = 50) {
        uint8_t* r = RecordOf(c);
        std::memset(r, 0, kMenuRecordSize);
        r[0] = static_cast<uint8_t>(c);
        r[1] = static_cast<uint8_t>(c);
        Put16(r + 9, 100);
        Put16(r + 11, 200);
        Put16(r + 13, static_cast<uint16_t>(mp));
        Put16(r + 15, 99);
        r[22] = 2;  // magic
        r[23] = r[24] = r[25] = 255;
        r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        Join(c, position);
    }
    static void Learn(int actor, int spell, int value = 255) { *BlockAt(kLearn + 64 * actor + spell) = static_cast<uint8_t>(value); }
    static int Mp(int c) { return RecordOf(c)[13] | RecordOf(c)[14] << 8; }

    cSpecialMenu& Open(int position) {
        menu_ = std::make_unique<cSpecialMenu>(0x30000u | static_cast<uint32_t>(position));
        last_ = menu_->Step(record_);
        return *menu_;
    }
    uint32_t Frame() {
        last_ = menu_->Step(record_);
        return last_;
    }

    RomImageSandbox rom_;
    std::unique_ptr<cSpecialMenu> menu_;
    SpecialRunRecord record_;
    uint32_t last_ = 0;
};

TEST(SpecialCommandLists, EachListStateHasItsCommandSizesTextsAndKind) {
    struct Row {
        int state, tableEntry, command, entries, rows;
        uint32_t textMask;
        int rowListKind;
    } const rows[] = {{4, 2, 7, 8, 3, 4, 7},
                      {5, 3, 10, 8, 3, 18, 6},
                      {6, 4, 12, 24, 8, 11, 3},
                      {7, 5, 16, 255, 85, 4, 5},
                      {8, 6, 19, 8, 3, 4, 4}};
    for (const Row& r : rows) {
        const SpecialCommandList* list = SpecialCommandListOf(r.state);
        ASSERT_NE(list, nullptr) << r.state;
        EXPECT_EQ(list->tableEntry, r.tableEntry) << r.state;
        EXPECT_EQ(list->command, r.command) << r.state;
        EXPECT_EQ(list->entries, r.entries) << r.state;
        EXPECT_EQ(list->rows, r.rows) << r.state;
        EXPECT_EQ(list->textMask, r.textMask) << r.state;
        EXPECT_EQ(list->rowListKind, r.rowListKind) << r.state;
    }
    for (int state : {3, 9}) EXPECT_EQ(SpecialCommandListOf(state), nullptr) << state;
}

TEST_F(SpecialMenuTest, RowZeroOfTheMagicOrderPlacesTheThreeKinds) {
    cSpecialMenu menu;
    menu.BuildMagicOrder(0);
    std::vector<int> want(66, 255);
    for (int i = 0; i < 9; ++i) want[i] = 45 + i;
    for (int i = 0; i < 24; ++i) want[9 + i] = i;
    want[33] = 54, want[34] = 55;
    for (int i = 0; i < 21; ++i) want[35 + i] = 24 + i;
    want[56] = 56;
    for (int n = 0; n < 66; ++n) EXPECT_EQ(menu.GetOrderEntry(n), want[n]) << n;
    EXPECT_EQ(menu.GetOrderEntry(66), 255);
    EXPECT_EQ(menu.GetListSpell(0, 1), 45);
    EXPECT_EQ(menu.GetListSpell(0, 0), 0);
    EXPECT_EQ(menu.GetListSpell(25, 0), 55);
    EXPECT_EQ(menu.GetListSpell(18, 2), 42);
    EXPECT_EQ(menu.GetListSpell(-1, 2), 255);
    menu.BuildMagicOrder(5);  // C B A
    EXPECT_EQ(menu.GetOrderEntry(0), 24);
    EXPECT_EQ(menu.GetOrderEntry(22), 0);
    EXPECT_EQ(menu.GetOrderEntry(48), 45);
}

TEST_F(SpecialMenuTest, CostsComeFromTheSpellRecordTheStoredPlayTimeAndTheHalvingFlags) {
    cSpecialMenu menu;
    menu.Init(nullptr, 15, 2);
    Spell(153, 99, false);
    Spell(20, 7, false);
    *BlockAt(611) = 10;
    *BlockAt(612) = 45;
    struct Case {
        int spell, flags, cost;
    };
    for (const Case& c : {Case{20, 0, 7}, Case{20, 0x20, 4}, Case{20, 0x40, 1}, Case{153, 0, 21}, Case{153, 0x20, 11},
                          Case{153, 0x40, 1}, Case{153, 0x60, 1}}) {
        EmuMapWrite8(kStatBlock + 55, static_cast<uint32_t>(c.flags));
        EXPECT_EQ(menu.GetSpellMpCost(c.spell), c.cost) << c.spell << " flags " << c.flags;
    }
    *BlockAt(612) = 29;
    EmuMapWrite8(kStatBlock + 55, 0);
    EXPECT_EQ(menu.GetSpellMpCost(153), 20);
}

TEST_F(SpecialMenuTest, TargetRulesAsATruthTable) {
    Member(0, 0);
    cSpecialMenu& menu = Open(0);
    struct Case {
        uint8_t s1, s2;
        int hp;
        int spell;
        bool valid;
    };
    const Case cases[] = {
        // A down member takes only 48 and 49.
        {0x80, 0, 100, 48, true}, {0x80, 0, 100, 49, true}, {0x80, 0, 100, 45, false}, {0x80, 0, 100, 35, false},
        // 34: not with status bit 15.
        {0, 0, 100, 34, true}, {0, 0x80, 100, 34, false},
        {0, 0, 200, 35, true},
        // 44: any of 0x9010.
        {0, 0, 100, 44, false}, {0x10, 0, 100, 44, true}, {0, 0x10, 100, 44, true}, {0, 0x80, 100, 44, true},
        // 45-47: not at full HP, none of 0xC2.
        {0, 0, 100, 45, true}, {0, 0, 200, 46, false}, {0x02, 0, 100, 47, false}, {0x40, 0, 100, 45, false},
        {0, 0, 100, 50, false}, {0x04, 0, 100, 50, true},
        {0x01, 0, 100, 51, true}, {0x40, 0, 100, 51, true}, {0x02, 0, 100, 51, false},
        {0, 0, 100, 48, false}, {0, 0, 100, 43, false},
    };
    for (const Case& c : cases) {
        RecordOf(0)[20] = c.s1;
        RecordOf(0)[21] = c.s2;
        Put16(RecordOf(0) + 9, static_cast<uint16_t>(c.hp));
        EXPECT_EQ(menu.IsValidTarget(c.spell, 0), c.valid)
            << "spell " << c.spell << " status " << int(c.s1) << "/" << int(c.s2) << " hp " << c.hp;
    }
    EXPECT_FALSE(menu.IsValidTarget(35, 255));
    RecordOf(0)[20] = RecordOf(0)[21] = 0;
    // Spell 35 is refused for a member wearing either ward accessory.
    for (int item : {180, 202}) {
        RecordOf(0)[35] = static_cast<uint8_t>(item);
        EXPECT_FALSE(menu.CanTargetPosition(0, 0, 35)) << item;
        EXPECT_TRUE(menu.CanTargetPosition(0, 0, 34)) << item;
        RecordOf(0)[35] = 255;
    }
    RecordOf(0)[36] = 202;
    EXPECT_FALSE(menu.CanTargetPosition(0, 0, 35));
    RecordOf(0)[36] = 255;
    EXPECT_TRUE(menu.CanTargetPosition(0, 0, 35));
    // The whole party: only for spells that allow it, when someone is a valid target.
    EXPECT_TRUE(menu.CanTargetAll(0, 45));
    EXPECT_FALSE(menu.CanTargetAll(0, 35)) << "35 may not target all";
    Put16(RecordOf(0) + 9, 200);
    EXPECT_FALSE(menu.CanTargetAll(0, 45)) << "nobody needs healing";
}

TEST_F(SpecialMenuTest, OpensOnTheKindOneListAndKeepsThePartysSpellsInTableTwelveMeanwhile) {
    Member(0, 0);
    Member(3, 1);
    Learn(0, 45);
    Learn(0, 5, 40);  // partly learned: not in the union
    Learn(3, 20);
    Learn(12, 30);  // the scratch table's own byte is cleared
    cSpecialMenu& menu = Open(0);
    EXPECT_EQ(menu.menuState, kSpecialMagicView1) << "state 18's list opened: 14";
    EXPECT_EQ(menu.listKind, 1);
    EXPECT_EQ(menu.magicKind, 1);
    EXPECT_EQ(menu.hasMagic, 1);
    EXPECT_EQ(menu.occupiedMask, 3);
    EXPECT_EQ(menu.firstOccupied, 0);
    EXPECT_EQ(last_, 0x01000000u);
    const uint8_t* scratch = BlockAt(kLearn + 64 * 12);
    for (int s = 0; s < 62; ++s) EXPECT_EQ(scratch[s], s == 45 || s == 20 ? 255 : 0) << s;
    // The register set-up went out on the first VBlank.
    EXPECT_EQ(EmuMapRead16(0x04000000), 0x1740u);
    EXPECT_EQ(EmuMapRead16(0x04000008), 0x0F49u);
    EXPECT_EQ(EmuMapRead16(0x04000050), 0x00C4u);

    // An expired countdown ends the menu system and clears the scratch table.
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    EXPECT_EQ(Frame(), 0x02000000u);
    for (int s = 0; s < 62; ++s) EXPECT_EQ(scratch[s], 0) << s;
}

TEST_F(SpecialMenuTest, TheSwitchSkipsIneligibleMembersAndTheFourthTryIsTheShownMember) {
    Member(0, 0);
    Member(13, 1);  // character id 13: never eligible
    Member(2, 2);
    RecordOf(2)[22] = 255;  // no command of the table at all
    Member(4, 3);
    RecordOf(4)[20] = 0x02;  // status bit 0x02
    cSpecialMenu& menu = Open(0);
    menu.OnButtonTap(8);
    EXPECT_EQ(menu.characterPosition, 0) << "nobody else is eligible: the shown member again";
    EXPECT_EQ(menu.menuState, kSpecialResume);
    EXPECT_EQ(menu.pendingState, kSpecialOpenMagic1);
    Frame();
    EXPECT_EQ(menu.menuState, kSpecialOpenMagic1);
    Frame();
    EXPECT_EQ(menu.menuState, kSpecialMagicView1);

    RecordOf(4)[20] = 0;
    menu.OnButtonTap(7);
    EXPECT_EQ(menu.characterPosition, 3) << "backwards, wrapping from 0 to 3";
    menu.OnFlick(0);
    EXPECT_EQ(menu.characterPosition, 0) << "a flick argument 0 goes forward";
    menu.OnFlick(7);
    EXPECT_EQ(menu.characterPosition, 0) << "other arguments are ignored";
}

TEST_F(SpecialMenuTest, SwitchingToAMemberWithoutTheCurrentCommandTabOpensKindOne) {
    Member(0, 0);
    RecordOf(0)[23] = 7;  // first special command: entry 2
    Member(1, 1);
    cSpecialMenu& menu = Open(0);
    EXPECT_EQ(menu.commandSlots[0], 2);
    EXPECT_EQ(menu.commandSlots[1], -1);
    menu.OnButtonTap(4);
    EXPECT_EQ(menu.menuState, 4) << "entry 2's list is state 4";
    EXPECT_EQ(menu.listKind, 3);
    Frame();
    EXPECT_EQ(menu.menuState, 4);
    menu.OnButtonTap(8);
    EXPECT_EQ(menu.characterPosition, 1);
    EXPECT_EQ(menu.pendingState, kSpecialOpenMagic1);
    EXPECT_EQ(menu.listKind, 1);
    menu.OnButtonTap(7);
    EXPECT_EQ(menu.characterPosition, 0);
    EXPECT_EQ(menu.pendingState, kSpecialOpenMagic1) << "list kind 1 now";
}

TEST_F(SpecialMenuTest, TabsOpenTheirKindsButtonsTheirCommandListsAndBackLeavesToTheMainMenu) {
    Member(0, 0);
    RecordOf(0)[23] = 10;  // entries 3, 4 and 6: three buttons
    RecordOf(0)[24] = 12;
    RecordOf(0)[25] = 19;
    Member(1, 1);
    RecordOf(1)[22] = 16;  // entry 5 alone, no magic
    cSpecialMenu& menu = Open(0);
    for (int tab : {1, 3, 2}) {
        menu.OnButtonTap(tab);
        EXPECT_EQ(menu.menuState, kSpecialOpenMagic0 + tab - 1) << tab;
        Frame();
        EXPECT_EQ(menu.menuState, kSpecialMagicView0 + tab - 1) << tab;
        Frame();
        EXPECT_EQ(menu.magicKind, tab - 1) << tab;
    }
    EXPECT_EQ(menu.commandSlots[0], 3);
    EXPECT_EQ(menu.commandSlots[1], 4);
    EXPECT_EQ(menu.commandSlots[2], 6);
    for (int button : {4, 5, 6}) {
        menu.OnButtonTap(button);
        Frame();
        EXPECT_EQ(menu.menuState, button == 6 ? 8 : button + 1) << button;
    }
    menu.OnButtonTap(8);
    EXPECT_EQ(menu.characterPosition, 1);
    EXPECT_EQ(menu.commandSlots[0], 5);
    EXPECT_EQ(menu.pendingState, kSpecialOpenMagic1) << "the third button is gone";
    Frame();
    menu.OnButtonTap(4);
    Frame();
    EXPECT_EQ(menu.menuState, 7);
    menu.OnButtonTap(1);
    Frame();
    EXPECT_EQ(menu.menuState, kSpecialMagicView0) << "no magic: a one-row list all the same";
    EXPECT_EQ(menu.hasMagic, 0);
    menu.OnButtonTap(0);
    EXPECT_EQ(Frame(), 0x02010000u);
}

TEST_F(SpecialMenuTest, TheWarpEndsTheMenuSystemWithResultThreeAndPaysItsCost) {
    Member(0, 0);
    Member(1, 1, 30);
    Learn(1, 42);
    MenuGameData::Get()->SetOption(kMenuOptCursorMemory, 1);
    cSpecialMenu& menu = Open(1);
    menu.OnButtonTap(3);  // kind 2 list
    EXPECT_EQ(menu.menuState, kSpecialOpenMagic2);
    Frame();
    ASSERT_EQ(menu.menuState, kSpecialMagicView2);
    EXPECT_FALSE(menu.CanUseEntry(17)) << "an empty place";
    EXPECT_TRUE(menu.CanUseEntry(18));
    menu.listPosition = 18;
    menu.OnMagicDecide(18);
    EXPECT_EQ(menu.menuState, kSpecialLeaveAll);
    EXPECT_EQ(MenuGameData::Get()->GetResultWord(0), 3);
    EXPECT_EQ(Mp(1), 25);
    EXPECT_EQ(MenuGameData::Get()->CursorMemory()[8 + 3 * 1], 18);
    EXPECT_EQ(MenuGameData::Get()->CursorMemory()[9 + 3 * 1], 0);
    EXPECT_EQ(Frame(), 0x02000000u);
}

TEST_F(SpecialMenuTest, AWarpThatTheRequestDoesNotAllowIsNotOffered) {
    Member(0, 0);
    Learn(0, 42);
    EmuMapWrite8(kMenuOperand, 0);
    cSpecialMenu& menu = Open(0);
    menu.OnButtonTap(3);
    Frame();
    menu.OnMagicDecide(18);
    EXPECT_EQ(menu.menuState, kSpecialMagicView2);
    EXPECT_EQ(Mp(0), 50);
}

class CastingTest : public SpecialMenuTest {
protected:
    void SetUp() override {
        SpecialMenuTest::SetUp();
        Member(0, 0, 12);
        Member(1, 1);
        Learn(0, 45);
        Learn(0, 35);
    }
    // Decides spell 45 (kind 1, position 0) from the opened list.
    cSpecialMenu& Decide() {
        cSpecialMenu& menu = Open(0);
        menu.OnMagicDecide(0);
        EXPECT_EQ(menu.menuState, kSpecialTarget);
        Frame();
        return menu;
    }
    std::vector<uint8_t> Records() const { return {RecordOf(0), RecordOf(0) + 2 * kMenuRecordSize}; }
};

TEST_F(CastingTest, ACastPaysAndAnExactLastCastReturnsToTheList) {
    cSpecialMenu& menu = Decide();
    menu.OnTargetTap(1);
    EXPECT_EQ(Mp(0), 7);
    EXPECT_EQ(menu.menuState, kSpecialTarget) << "7 MP pay for another";
    menu.OnTargetTap(1);
    EXPECT_EQ(Mp(0), 2);
    EXPECT_EQ(menu.menuState, kSpecialMagicView1) << "2 MP are too few: back to the list";

    Put16(RecordOf(0) + 13, 10);
    menu.OnMagicDecide(0);
    menu.OnTargetTap(1);
    EXPECT_EQ(Mp(0), 5);
    menu.OnTargetTap(1);
    EXPECT_EQ(Mp(0), 0) << "the exact cost leaves 0";
    EXPECT_EQ(menu.menuState, kSpecialMagicView1);
}

TEST_F(CastingTest, BelowTheCostNothingIsCastNorPaid) {
    cSpecialMenu& menu = Decide();
    menu.listPosition = 0;
    Put16(RecordOf(0) + 13, 4);  // spent meanwhile
    const std::vector<uint8_t> before = Records();
    menu.OnTargetTap(1);
    EXPECT_EQ(Records(), before) << "no cast, no payment";
    EXPECT_EQ(menu.menuState, kSpecialTarget);
    EXPECT_EQ(menu.listPosition, menu.savedListPosition);
}

TEST_F(CastingTest, InvalidTargetsCastNothing) {
    cSpecialMenu& menu = Decide();
    Put16(RecordOf(1) + 9, 200);  // full HP: nothing to heal
    std::vector<uint8_t> before = Records();
    menu.OnTargetTap(1);
    EXPECT_EQ(Records(), before);
    menu.OnTargetTap(3);  // an empty position
    EXPECT_EQ(Records(), before);
    // Everybody at full HP: the whole party is no target either.
    Put16(RecordOf(0) + 9, 200);
    before = Records();
    menu.OnTargetTap(4);
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(menu.menuState, kSpecialTarget);
    EXPECT_EQ(Mp(0), 12);
}

TEST_F(CastingTest, SpellThirtyFiveIsRefusedForAWardWearer) {
    Spell(35, 5, false);
    cSpecialMenu& menu = Open(0);
    // 35 is kind 2, position 11; the cast takes the list position of the decide.
    menu.OnButtonTap(3);
    Frame();
    menu.OnMagicDecide(11);
    ASSERT_EQ(menu.menuState, kSpecialTarget);
    RecordOf(1)[36] = 180;
    const std::vector<uint8_t> before = Records();
    menu.OnTargetTap(1);
    EXPECT_EQ(Records(), before);
    menu.OnTargetTap(0);
    EXPECT_EQ(Mp(0), 7);
}

TEST_F(SpecialMenuTest, OpeningAgainRestoresTheStoredCursorsOfKindsOneAndTwo) {
    Member(0, 0);
    for (int s : {46, 47, 30, 40}) Learn(0, s);
    MenuGameData::Get()->SetOption(kMenuOptCursorMemory, 1);
    cSpecialMenu& menu = Open(0);
    EXPECT_EQ(menu.listPosition, 1) << "defaults: kind 1 at its first learned spell";
    const int32_t* memory = SpecialMagicCursorMemory[0];
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(memory[1], 1);
    EXPECT_EQ(memory[2], 2) << "kind 2's first entry 6, row 6 / 3";
    EXPECT_EQ(memory[3], 6);
    SpecialMagicCursorMemory[0][1] = 2;
    SpecialMagicCursorMemory[0][3] = 16;
    menu_.reset();
    cSpecialMenu& again = Open(0);
    EXPECT_EQ(again.listPosition, 2);
    again.OnButtonTap(3);
    Frame();
    EXPECT_EQ(again.listPosition, 16);
    again.OnButtonTap(1);
    Frame();
    EXPECT_EQ(again.listPosition, 0) << "kind 0 always opens at its start";
    // Character ids beyond the table's 14 records are never used to index it.
    RecordOf(0)[0] = 20;
    again.OnButtonTap(2);
    Frame();
    EXPECT_EQ(again.menuState, kSpecialMagicView1);
}

TEST_F(SpecialMenuTest, StatusIconsFollowTheMaskOrderPaddedWithIconSeven) {
    uint8_t record[kMenuRecordSize] = {};
    int icons[5];
    record[20] = 0x01 | 0x10 | 0x40;
    record[21] = 0x80;
    EmuMapWrite8(kStatBlock + 52, 0);
    SpecialStatusIcons(record, icons);
    EXPECT_EQ(std::vector<int>(icons, icons + 5), (std::vector<int>{0, 1, 3, 6, 7}));
    record[21] = 0;
    EmuMapWrite8(kStatBlock + 52, 1);  // the first test passes by the stat block too
    SpecialStatusIcons(record, icons);
    EXPECT_EQ(std::vector<int>(icons, icons + 5), (std::vector<int>{0, 1, 3, 6, 7}));
    record[20] = 0x80 | 0x01;
    SpecialStatusIcons(record, icons);
    EXPECT_EQ(std::vector<int>(icons, icons + 5), (std::vector<int>{7, 7, 7, 7, 7})) << "a down member shows none";
    record[20] = 0x77;
    record[21] = 0x80;
    SpecialStatusIcons(record, icons);
    EXPECT_EQ(std::vector<int>(icons, icons + 5), (std::vector<int>{0, 1, 2, 3, 4})) << "at most five";
}

TEST_F(SpecialMenuTest, ThroughTheDispatcherAnExpiredCountdownEndsTheMenuSystem) {
    Member(0, 0);
    EmuMapWrite8(kTimer0, 0x10);
    EmuMapWrite16(kTimer0 + 1, 0);
    EXPECT_EQ(MenuRunSpecial(0x30000), 0x02000000u);
}

// The menu run through its runner over layouts of its screens. Once it runs, the frames
// decide spell 45 (a picture is kept while its targets are shown), go back, decide spell
// 46 (another picture), go back twice and so leave.
std::vector<composed_picture::Picture> g_pictures;
int g_framesOpen = 0;

void DecideTwoSpells() {
    auto* menu = dynamic_cast<cSpecialMenu*>(cInterrupt::Current());
    if (menu == nullptr) return;
    switch (++g_framesOpen) {
    case 2: menu->OnMagicDecide(0); break;
    case 3:
        g_pictures.push_back(composed_picture::Picture::Compose());
        menu->OnButtonTap(0);
        break;
    case 4: menu->OnMagicDecide(1); break;
    case 5:
        g_pictures.push_back(composed_picture::Picture::Compose());
        menu->OnButtonTap(0);
        break;
    case 6: menu->OnButtonTap(0); break;
    default: break;
    }
}

// The menu over layouts of its screens, with one member who knows field spells 45 and 46.
class SpecialRunTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        Layouts(special_menu_layouts::MenuScreens());
        SpecialResetCursorMemory();
        for (int c = 0; c < 16; ++c) RecordOf(c)[0] = 0xFF;
        uint8_t* r = RecordOf(0);
        std::memset(r, 0, kMenuRecordSize);
        Put16(r + 9, 100);
        Put16(r + 11, 200);
        Put16(r + 13, 50);
        Put16(r + 15, 99);
        r[22] = 2;  // magic
        r[23] = r[24] = r[25] = r[30] = 255;
        for (int k = 31; k < 37; ++k) r[k] = 255;
        Join(0, 0);
        // Spells 45 and 46: field spells of 5 MP, learned; their field messages (spell +
        // 1950) as one glyph each.
        for (int spell : {45, 46}) {
            RomImageSandbox::At(kSpells + 14 * spell + 3) = 1;
            RomImageSandbox::At(kSpells + 14 * spell + 5) = 5;
            *BlockAt(kLearn + spell) = 255;
        }
    }
    void TearDown() override {
        touch_test::ClearTouches();
        SpecialResetCursorMemory();
        MenuTouchTest::TearDown();
    }

    RomImageSandbox rom_;
};

class SpecialPictureTest : public SpecialRunTest {
protected:
    static constexpr int kMessage45 = 301, kMessage46 = 302;  // glyphs

    void SetUp() override {
        SpecialRunTest::SetUp();
        ASSERT_TRUE(menu_text_font::RegisterTestText({{1995, {kMessage45}}, {1996, {kMessage46}}}));
        g_pictures.clear();
        g_framesOpen = 0;
        SetFrameAction(&DecideTwoSpells);
    }
    void TearDown() override {
        SetFrameAction(nullptr);
        g_pictures.clear();
        menu_text_font::UnregisterText();
        SpecialRunTest::TearDown();
    }
};

TEST_F(SpecialPictureTest, TheTargetViewShowsItsSpellsFieldMessageOnTheTextLayer) {
    EXPECT_EQ(MenuRunSpecial(0x30000), 0x02010000u) << "the second back: the main menu";
    ASSERT_EQ(g_pictures.size(), 2u);
    const composed_picture::Picture& first = g_pictures[0];
    EXPECT_TRUE(first.ShowsGlyph(160, 64, kMessage45, 0));
    // The normal colours of palette 15 (the glyph's pixels use 1-3).
    EXPECT_EQ(first.PaletteEntry(15 * 16 + 2), 0x0000);
    EXPECT_EQ(first.PaletteEntry(15 * 16 + 3), 0x41F0);

    const composed_picture::Picture& second = g_pictures[1];
    EXPECT_EQ(second.Glyphs().size(), 1u) << "the second spell's message alone:" << composed_picture::Picture::Text(second.Glyphs());
    EXPECT_TRUE(second.ShowsGlyph(160, 64, kMessage46, -1));
}

TEST_F(SpecialRunTest, TapsMidFlickAreSwallowedAndTakenAgainOnceThePanelSettles) {
    // The screen's guard area covers the back button and the first magic tab; the character
    // panel's flick area lies below it.
    std::vector<screenlayout::Instance> screen = special_menu_layouts::SpecialScreen();
    for (screenlayout::Instance& i : screen) {
        if (i.name == "SCISSOR_Ins0001") i = {i.name, 0, 200, 200, 20};
        if (i.name == "TAP_Ins0010") i = {i.name, 40, 205};
        if (i.name == "COMMON_Common_CharaInfo_Special_Ins0000") i = {i.name, 0, 260};
    }
    screen.push_back({"TAP_Ins0000", 10, 205});
    Layouts({{cUiFlbFieldMenuSpecial::kScreenId, screen},
             {cUiFlbCommonCharaInfoSpecial::kScreenId, {{"AREA_Ins0100", 0, 0, 200, 40}}}});
    const auto tap = [](float x, float y) {
        touch_test::Queue(0, touch_test::Ev::kDown, x, y);
        touch_test::Queue(0, touch_test::Ev::kUp, x, y);
    };
    constexpr float kBackX = 15, kTabX = 45, kTapY = 210;

    cSpecialMenu menu(0x30000);
    SpecialRunRecord record;
    ASSERT_EQ(menu.Step(record), 0x01000000u);
    cUiFlbCommonCharaInfoSpecial* panel = menu.specialScreen != nullptr ? menu.specialScreen->CharaInfo() : nullptr;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(menu.listKind, 1);

    // A flick to the right (pressed, dragged past the flick distance, let go far enough to
    // turn the page) and, while the page moves, a tap on the first magic tab or on the back
    // button; then the frames until the page has settled.
    for (float x : {kTabX, kBackX}) {
        SCOPED_TRACE(x == kTabX ? "the magic tab" : "the back button");
        touch_test::Queue(0, touch_test::Ev::kDown, 20, 280);
        menu.Step(record);
        touch_test::Queue(0, touch_test::Ev::kMove, 50, 280);
        menu.Step(record);
        touch_test::Queue(0, touch_test::Ev::kMove, 90, 280);
        menu.Step(record);
        touch_test::Queue(0, touch_test::Ev::kUp, 90, 280);
        menu.Step(record);
        ASSERT_NE(panel->flickState, cUiFlbFlickControl::kIdle) << "the page is still moving";
        tap(x, kTapY);
        EXPECT_EQ(menu.Step(record), 0x01000000u);
        EXPECT_EQ(menu.Step(record), 0x01000000u) << "the menu goes on";
        ASSERT_NE(panel->flickState, cUiFlbFlickControl::kIdle) << "the page is still moving";
        EXPECT_EQ(menu.listKind, 1) << "the tab was not taken";
        for (int frame = 0; frame < 60 && (panel->flickState != cUiFlbFlickControl::kIdle || menu.flicking != 0); ++frame)
            menu.Step(record);
        ASSERT_EQ(panel->flickState, cUiFlbFlickControl::kIdle);
        for (int frame = 0; frame < 3; ++frame) menu.Step(record);
    }
    // Settled: the back button takes its tap again and leaves to the main menu.
    tap(kBackX, kTapY);
    uint32_t word = menu.Step(record);
    if (word == 0x01000000u) word = menu.Step(record);
    EXPECT_EQ(word, 0x02010000u);
}

}  // namespace

}  // namespace special_menu_test
