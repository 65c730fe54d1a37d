/*
 * Drives the battle command model through its queue of party slots waiting for a command and
 * through the repair of a slot's remembered command. The fixture plants a ready party and two
 * monsters in emulated memory; a test then overwrites single bytes, the queue or the remembered
 * command, calls a model method and reads back the queue, the focused slot, the command record or
 * the ring of issued records. StartBattle comes before the first use of the model in each fixture
 * test, and the queue is set afterwards because the start can fill it. Targets travel as one mask:
 * bits 0 to 3 are party slots, bits 8 and up are monsters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/rom_image.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/char_menu_tables.h"
#include "game/battle_display/battle_frame_loop.h"
#include "native/battle_native.h"
#include "render/xp_graphics.h"

namespace ready_queue_test {

using Model = cBattleCommand::cModel;
using MenuModel = cBattleCommand::cCharMenu::cModel;

// These are addresses as the emulated program sees them: 0x02... is work RAM and 0x08... is ROM. A
// ROM address needs the base 0x08000000 taken off before it can index the image, so 0x0862BC34
// becomes offset 0x62BC34.
constexpr uint32_t kBattleFlag = 0x02003EBB;
constexpr uint32_t kSubLists = 0x0200205E;
constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kCombatantMp = 0x02003C08;
constexpr uint32_t kGroupMask = 0x02002EAD;
constexpr uint32_t kTable261E = 0x0200261E;
constexpr uint32_t kSpellRecords = 0x0862BC34;
constexpr uint32_t kCombatantPair = 0x02003BA4;

class ReadyQueue : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        // Party of four present and ready, each with attack, magic, item and a free
        // fourth entry; two monsters on the field.
        for (int s = 0; s < 4; ++s) {
            SetReady(s, true);
            // Bit 0x08 matters here: the rotation test below writes 0x07 instead, and then no menu
            // counts as usable.
            SetCombatantFlags(s, 0x0F);
            SetCommandList(s, 0, 0, 0, 0);
            SetCommandList(s, 1, 2, 0, 0);
            SetCommandList(s, 2, 1, 0, 0);
            // Tests that need another command overwrite this entry at index 3, which leaves
            // attack, magic and item where they are.
            SetCommandList(s, 3, 5, 0, 0);
            SetB(kControlBytes + 2 * s, 255);
        }
        PlantMonster(0, 1, 100);
        PlantMonster(1, 2, 60);
        // ActivateNext does nothing while this word is nonzero, so a leftover value would stop
        // every test that serves the queue.
        BattleGfxBusyWord = 0;
    }
    // The busy word, the option and the combatant words live outside the fixture object, so they
    // would carry over into the next test. Auto battle left on would issue commands where a test
    // expects a menu to open.
    void TearDown() override {
        BattleGfxBusyWord = 0;
        Options().SetAutoBattle(false);
        for (uint16_t& w : NBtlCombatantWords) w = 0;
        TreeTest::TearDown();
    }
    Model& M() { return *Tree().model; }
    // Every menu's cursor on entry 0 and the queue that the gauges filled during the
    // start emptied.
    void CursorsOnFirstEntry() {
        for (cBattleCommand::cCharMenu* menu : M().charMenus) menu->model->cursorEntry = 0;
    }
    // The memory is kept per character, not per slot, hence the conversion. Record and flags are
    // stored separately, and both are written so that no flags from an earlier case stay behind.
    void Remember(int slot, BCmdCommandRecord r, BCmdTargetFlags f = {0, 0, 0, 0}) {
        BCmdStoreRememberedCommand(BCmdSlotCharacter(slot), r);
        Options().SetCommandMemoryFlags(BCmdSlotCharacter(slot), f.data());
    }
};

// The cases sit on both sides of each step. The results 0 to 7 cover 1, 1, 3, 5, 12, 20, 25 and 33
// values of r, which add up to 100; for example 23 to 42 gives 5. The last step has no upper
// bound, so 101 still gives 7.
TEST(ReelResult, WeightsAndBoundsOfTheDraw) {
    struct Case {
        int r, result;
    } const cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 3}, {11, 4}, {22, 4},
                       {23, 5}, {42, 5}, {43, 6}, {67, 6}, {68, 7}, {100, 7}, {101, 7}};
    for (const Case& c : cases) EXPECT_EQ(BCmdReelIndex(c.r), c.result) << "r " << c.r;
    // The draw itself stays in 1-100 whatever the generator gives.
    UiRandomSeed(7);
    for (int i = 0; i < 2000; ++i) {
        const int r = UiRandomRange(1, 100);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 100);
    }
}

TEST_F(ReadyQueue, SlotsDueTogetherAreServedInQueueOrder) {
    StartBattle();
    M().readyQueue.clear();
    CursorsOnFirstEntry();
    // The first append finds an empty queue and focuses slot 2. Slot 0 then waits behind it, and
    // QueueEnsure(2) adds nothing because 2 is already queued.
    M().QueueAppend(2);
    M().QueueAppend(0);
    M().QueueEnsure(2);
    ASSERT_EQ(M().readyQueue, (std::deque<int32_t>{2, 0}));
    EXPECT_EQ(M().activeSlot, 2) << "first due slot focused";
    EXPECT_TRUE(Tree().IsCommandButtonFocusShown());
    EXPECT_EQ(M().charMenus[0]->model->Table()->fingerAllowed, 1) << "second waits with its finger allowed";

    // Finishing a menu both drops its slot from the queue and activates the new front, with no
    // separate ActivateNext call.
    M().OnMenuDone(2);
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{0}));
    EXPECT_EQ(M().activeSlot, 0) << "the next one is served";

    // Going to the front takes the focus away from slot 0, which stays queued behind and is the
    // front again once 3 is removed.
    M().QueueToFront(3);
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{3, 0}));
    EXPECT_EQ(M().activeSlot, 3);
    M().QueueRemove(3);
    EXPECT_EQ(M().QueueFront(), 0);
}

TEST_F(ReadyQueue, StatusOutFrontIsSkippedAndRemoved) {
    StartBattle();
    M().readyQueue = {1, 3};
    // This status takes slot 1 out of action. One ActivateNext call must both discard it and go on
    // to slot 3, otherwise the queue would stall on a member who cannot act.
    SetStatusA(1, 0x80, 0);
    CursorsOnFirstEntry();
    M().ActivateNext(false);
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{3}));
    EXPECT_EQ(M().activeSlot, 3);

    BattleGfxBusyWord = 1;
    // The call above left 3 here, so -1 makes any activation visible. Slot 1 still has its status,
    // so the unchanged queue also shows that the busy check comes before the removal.
    M().activeSlot = -1;
    M().readyQueue = {1, 3};
    M().ActivateNext(false);
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{1, 3})) << "busy graphics activate nothing";
    EXPECT_EQ(M().activeSlot, -1);
}

TEST_F(ReadyQueue, ProcessReadyQueueRotatesToTheFirstUsableMenu) {
    StartBattle();
    M().readyQueue = {1, 2, 3};
    // The front moves to the back before the search starts, so slot 1 is passed over although its
    // menu is usable: {1, 2, 3} becomes {2, 3, 1}.
    M().ProcessReadyQueue();
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{2, 3, 1}));
    EXPECT_EQ(M().activeSlot, 2);
    // With no usable menu the search ends one net step further on, from {2, 3, 1} to {3, 1, 2}, so
    // the order is not restored on failure.
    for (int s = 0; s < 4; ++s) SetCombatantFlags(s, 0x07);  // none usable
    M().ProcessReadyQueue();
    EXPECT_EQ(M().readyQueue, (std::deque<int32_t>{3, 1, 2})) << "none usable: the order stays rotated";
    EXPECT_TRUE(M().NoQueuedMenuUsable());
    EXPECT_TRUE(M().AllMenusNotUsable());
}

TEST_F(ReadyQueue, RememberedCommandFallsBackWhenItsEntryIsGone) {
    StartBattle();
    // Three bytes of 255 and then 42 make the scan for command 16 pass over unused entries before
    // it finds a value.
    for (int n = 0; n < 4; ++n) SetB(kTable261E + n, n < 3 ? 255 : 42);
    struct Case {
        int first, remembered;
        int command;
        bool answer;
    } const cases[] = {
        {0, 0, 0, true},     // kept: in the list and usable
        {0, 9, 0, true},     // gone: the first entry's own 0
        {18, 9, 18, true},   // 18, 22, 29 stand as their own fallback
        {22, 9, 22, true},   {29, 9, 29, true},
        {3, 9, 21, true},    // anything else falls back to defend
        {0, 7, 0, true},     // not in the list
        {0, 15, 0, true},
    };
    for (const Case& c : cases) {
        // Only entry 0 changes between cases; entries 1 to 3 keep 2, 1 and 5. A remembered 9, 7 or
        // 15 is therefore in none of the lists, and the first entry alone decides the fallback.
        SetCommandList(0, 0, c.first, 0, 0);
        Remember(0, {c.remembered, 0, 1, 0, 0});
        BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(0));
        EXPECT_EQ(M().ValidateRememberedCommand(0, r, true), c.answer) << c.first << "/" << c.remembered;
        EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(0)).command, c.command) << c.first << "/" << c.remembered;
    }
    // 16 takes the first byte of the table that is not 255 and the slot's own bit.
    SetCommandList(2, 0, 16, 0, 0);
    // Each field starts with a value that must not survive: argument 5 becomes 42, mask 0x100
    // becomes 1 << 2 = 0x04 for slot 2, and value 3 becomes 0.
    Remember(2, {9, 5, 0x100, 3, 0});
    BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(2));
    EXPECT_TRUE(M().ValidateRememberedCommand(2, r, true));
    const BCmdCommandRecord kept = BCmdRememberedCommand(BCmdSlotCharacter(2));
    EXPECT_EQ(kept.command, 16);
    EXPECT_EQ(kept.argument, 42);
    EXPECT_EQ(kept.mask, 0x04);
    EXPECT_EQ(kept.value, 0);
}

TEST_F(ReadyQueue, CommandsNeverIssuedAutomaticallyAnswerFalse) {
    StartBattle();
    SetB(kCombatantPair + 2, 0x02);  // slot 1 may use command 7
    // The answer is false even though the command is in the list, and the record keeps its command
    // so the caller can still tell which one it was. The auto battle test below shows 7 and 15
    // handled in their own ways.
    for (int command : {7, 15, 255}) {
        SetCommandList(1, 3, command, 0, 0);
        Remember(1, {command, 0, 0, 0, 0});
        BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(1));
        EXPECT_FALSE(M().ValidateRememberedCommand(1, r, false)) << command;
        EXPECT_EQ(r.command, command);
    }
}

TEST_F(ReadyQueue, InvalidArgumentAndUnusableNewLayoutEntry) {
    StartBattle();
    // An item that is not in the battle item list: the fallback with argument 0.
    Remember(0, {1, 77, 0x100, 0, 0});
    // Command 1 is in the list, so only its argument 77 fails. That is enough to replace the whole
    // command with the first entry's 0.
    BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    EXPECT_TRUE(M().ValidateRememberedCommand(0, r, true));
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(0)).command, 0);
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(0)).argument, 0);

    // New layout with the battle flag: an entry that is there but not usable makes 21.
    Tree().newLayout = 1;
    SetB(kBattleFlag, 1);
    Remember(0, {5, 0, 0, 0, 0});
    r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    // Passing false changes the caller's record only. The stored command stays 5, which is why it
    // can be read again for the next check.
    M().ValidateRememberedCommand(0, r, false);
    EXPECT_EQ(r.command, 21);
    SetB(kBattleFlag, 0);
    SetStatusA(0, 0x20, 0x20);  // status A5 bars command 5 but not attack
    r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    M().ValidateRememberedCommand(0, r, false);
    EXPECT_EQ(r.command, 0) << "without the flag the first entry's 0";
}

TEST_F(ReadyQueue, Command14KeepsAnAffordableSpellAndElseTakesTheFirst) {
    RomImageSandbox rom;
    StartBattle();
    SetCommandList(0, 0, 14, 0, 0);
    // The combatant number sits one bit up in the control byte, so 2 is stored as 4. The MP that
    // pays is then combatant 2's, two bytes per combatant and so at offset 4, not that of slot 0.
    SetB(kControlBytes, 2 << 1);  // the control byte names combatant 2
    SetW(kCombatantMp + 4, 10);
    // Sub-list entries are three bytes apart with the spell id first, giving the ids 30, 31, 32
    // and 33.
    for (int e = 0; e < 4; ++e) SetB(kSubLists + 3 * e, 30 + e);
    // A spell record is 14 bytes, with the target byte at 0 and the cost at 5. Spell 31 thus
    // starts 14 * 31 = 434 bytes into the table.
    auto spell = [&](int id, int target, int cost) {
        rom.Rom()[kSpellRecords - 0x08000000 + 14 * id] = static_cast<uint8_t>(target);
        rom.Rom()[kSpellRecords - 0x08000000 + 14 * id + 5] = static_cast<uint8_t>(cost);
    };
    // The costs 10 and 11 lie on either side of the planted MP of 10, so an equal cost must still
    // count as affordable.
    spell(31, 0x41, 10);
    spell(32, 0x41, 11);
    Remember(0, {14, 31, 0x200, 0, 0});
    BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    EXPECT_TRUE(M().ValidateRememberedCommand(0, r, true));
    EXPECT_EQ(r.argument, 31) << "MP 10 pays a cost of 10";
    EXPECT_EQ(r.mask, 0x200) << "a live target stays";
    EXPECT_EQ(BCmdRememberedFlags(BCmdSlotCharacter(0)), (BCmdTargetFlags{1, 0, 0, 0}));

    Remember(0, {14, 32, 0x200, 0, 0}, {0, 1, 0, 1});
    r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    EXPECT_TRUE(M().ValidateRememberedCommand(0, r, true));
    EXPECT_EQ(r.argument, 30) << "too dear: the first sub-list entry";
    EXPECT_EQ(BCmdRememberedFlags(BCmdSlotCharacter(0)), (BCmdTargetFlags{1, 0, 0, 0}));
    // Even with fix set, the replaced argument reaches only the caller's record: r holds 30 while
    // the memory still says 32. A caller must go on with r and not read the command again.
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(0)).argument, 32) << "the branch stores only its flags";
}

TEST_F(ReadyQueue, DefaultTargetsBySideType) {
    StartBattle();
    // The word is the mask the record holds before the call. In a side attack the party splits
    // into 0x03 and 0x0C: word 0x1 touches the first half only, while 0x5 touches both, so slot 3
    // decides for 0x0C.
    struct Case {
        int side, kind, scope, word, slot, mask;
    } const cases[] = {
        {0, 0, 1, 0x0, 0, 0x0F},   // every targetable member
        {3, 0, 1, 0x1, 0, 0x03},   // side attack: the half the word points at
        {3, 0, 1, 0x4, 0, 0x0C},
        {3, 0, 1, 0x5, 3, 0x0C},   // both halves: the acting slot's
        {3, 0, 2, 0x1, 0, 0x0F},   // scope 2 goes on over the other half
        {5, 0, 1, 0x7, 0, 0x07},   // other sides keep the word
        {0, 1, 1, 0x0, 0, 0x300},  // every targetable monster
        {0, 1, 0, 0x0, 0, 0x100},  // the one nearest the party
        {0, 5, 1, 0x0, 2, 0x04},
        {0, 3, 1, 0x0, 0, 0x30F},
    };
    for (const Case& c : cases) {
        SetB(battleram::kBattleSide, c.side);
        BCmdCommandRecord r{0, 0, c.word, 0, 0};
        M().DefaultTargetMask(c.slot, r, {static_cast<uint8_t>(c.kind), static_cast<uint8_t>(c.scope), 0, 0});
        EXPECT_EQ(r.mask, c.mask) << "side " << c.side << " kind " << c.kind << " scope " << c.scope;
    }
    // A pincer attack takes the group of the monsters the word already holds.
    PlantMonster(2, 3, 200);
    PlantMonster(3, 4, 220);
    // Bits 2 and 3 put monsters 2 and 3 in one group and leave 0 and 1 in the other. Word 0x400 is
    // monster 2 and widens to 0xC00; an empty word ends up with the 0x300 group.
    SetB(kGroupMask, 0x0C);
    SetB(battleram::kBattleSide, 2);
    for (auto [word, mask] : {std::pair{0x400, 0xC00}, std::pair{0x100, 0x300}, std::pair{0x0, 0x300}}) {
        BCmdCommandRecord r{0, 0, word, 0, 0};
        M().DefaultTargetMask(0, r, {1, 1, 0, 0});
        EXPECT_EQ(r.mask, mask) << std::hex << word;
    }
}

TEST_F(ReadyQueue, AutoBattleIssuesTheRepairedCommand) {
    StartBattle();
    Options().SetAutoBattle(true);
    uint8_t* items = EmuHostPtr(EmuGetWorkArea());
    const uint8_t potion[5] = {20, 0, 0x41, 3, 0};
    // The first byte of this item entry is the id 20 that the remembered argument names.
    std::copy_n(potion, 5, items);
    SetCommandList(1, 3, 8, 0, 0);
    Remember(1, {8, 20, 0x100, 255, 0});
    M().readyQueue = {1};
    M().ActivateNext(false);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{1, 8, 20, 0x100, 255, 0}}));
    EXPECT_EQ(NBtlCombatantWords[6], 20) << "a thrown item's argument for the native routines";

    // A reel result drawn from the weights, never 8 or more.
    SetCommandList(2, 3, 15, 0, 0);
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        UiRandomSeed(seed);
        // The argument is put back to 0 for each seed, so every round starts from the same record.
        // TakeRecords has to empty the ring too, or the count of one would fail from the second
        // seed on.
        Remember(2, {15, 0, 0, 0, 0});
        M().readyQueue = {2};
        M().ActivateNext(false);
        const auto records = TakeRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].slot, 2);
        EXPECT_EQ(records[0].command, 15);
        EXPECT_GE(records[0].argument, 0);
        EXPECT_LE(records[0].argument, 7);
    }

    // A sword technique goes to the palette and leaves the queue.
    SetCommandList(3, 3, 7, 0, 0);
    SetB(0x02003BA4 + 2 * 3, 0x02);  // the slot may use its technique
    Remember(3, {7, 4, 0, 0, 0});
    M().readyQueue = {3};
    M().ActivateNext(false);
    // The palette issues the technique without pushing it and starts its charge.
    EXPECT_TRUE(TakeRecords().empty()) << "not pushed";
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(3)), (BCmdCommandRecord{7, 4, 0, 0, 0})) << "but remembered";
    EXPECT_TRUE(M().readyQueue.empty());
}

TEST_F(ReadyQueue, TargetRepairDropsGoneTargetsAndRefillsAnEmptyWord) {
    StartBattle();
    SetB(battleram::kBattleSide, 0);
    BCmdTargetFlags flags{0, 0, 0, 0};
    BCmdCommandRecord r{0, 0, 0x103, 0, 0};
    SetReady(1, false);
    // Mask 0x103 is members 0 and 1 plus monster 0. Only bit 0x02 goes; the targets that are still
    // valid stay marked.
    M().RepairTargetWord(0, 0, r, flags);
    EXPECT_EQ(r.mask, 0x101) << "a slot that is not ready is dropped";

    SetB(0x02003A3A, 0x03);  // both monsters excluded
    r = {0, 0, 0x100, 0, 0};
    M().RepairTargetWord(0, 0, r, flags);
    EXPECT_EQ(r.mask, 0x01) << "nothing left: attack's own target byte gives the acting slot";

    // The monster is still excluded here, so the unchanged mask shows that argument 255 skips the
    // repair altogether.
    r = {0, 255, 0x100, 0, 0};
    M().RepairTargetWord(0, 0, r, flags);
    EXPECT_EQ(r.mask, 0x100) << "argument 255 keeps the word";
}

TEST_F(ReadyQueue, RandomTargetOfCommand12PicksAValidOne) {
    StartBattle();
    // With the other members gone and both monsters excluded, slot 0 is the only candidate, so the
    // result does not depend on the random generator. The remembered 0x200 points at an excluded
    // monster and has to be replaced.
    for (int s = 1; s < 4; ++s) SetCharacter(s, 255);
    SetB(0x02003A3A, 0x03);  // no monster
    SetCommandList(0, 3, 12, 0, 0);
    SetSpell(0, 0, 1, 0, 0, 0);
    Remember(0, {12, 1, 0x200, 0, 0});
    BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(0));
    EXPECT_TRUE(M().ValidateRememberedCommand(0, r, true));
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(0)).mask, 0x01) << "the only valid target";
}

TEST_F(ReadyQueue, TapRegionsFollowTheMenusShownWithInput) {
    StartBattle();
    auto shown = [this](int i) { return M().tapRegions[static_cast<size_t>(i)]->view->IsShownWithInput(); };
    auto views = [this](bool open) {
        for (cBattleCommand::cCharMenu* menu : M().charMenus) open ? menu->OpenView() : menu->CloseView();
    };
    views(false);
    Tree().UpdateTapRegions(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(shown(i)) << "an empty slot's region is tappable " << i;
    views(true);
    Tree().UpdateTapRegions(true);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << "a shown menu covers its region " << i;
    views(false);
    // The regions are shown once more first, so that the call with false has something to hide.
    Tree().UpdateTapRegions(true);
    Tree().UpdateTapRegions(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << "without show all four hide " << i;
}

TEST_F(ReadyQueue, ResetToFirstCommandFindsTheRememberedEntry) {
    constexpr uint32_t kConfigByte1 = 0x02001D4E;
    StartBattle();
    Remember(1, {1, 0, 0, 0, 0});  // item: entry 2 of the planted list
    SetB(kConfigByte1, 0x40);
    MenuModel& menu = *M().charMenus[1]->model;
    // The search goes by command, not by position: command 1 is found at index 2 of the list 0, 2,
    // 1, 5.
    Tree().ResetMenuToFirstCommand(1);
    EXPECT_EQ(menu.cursorEntry, 2);
    EXPECT_EQ(menu.rememberedEntry, 2);
    SetB(kConfigByte1, 0x00);
    Tree().ResetMenuToFirstCommand(1);
    EXPECT_EQ(menu.cursorEntry, 0) << "without cursor memory";
    EXPECT_EQ(BCmdRememberedCommand(BCmdSlotCharacter(1)).command, 1) << "validated without fix: nothing written";
}

}  // namespace ready_queue_test
