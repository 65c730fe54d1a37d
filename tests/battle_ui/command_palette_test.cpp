// The command palette in a running battle: which sub-window each command opens and how the
// buttons change with it, the list hand-off, the owner test, the two-pick reopen and the
// remembered sword technique.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "battle_list_layout.h"
#include "battle_slot_layout.h"
#include "battle_special_move_layout.h"
#include "battle_sword_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_slot.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/parts/battle_command_ui.h"
#include "battle_ui/parts/battle_list_window.h"
#include "battle_ui/parts/battle_sword.h"
#include "common/pending_call.h"
#include "game/battle_display/battle_frame_loop.h"
#include "machine/cpu_state.h"
#include "support/item_rom_builder.h"
#include "support/rom_image.h"
#include "machine/wram.h"
#include "wram/battle.h"
#include "store/buttons.h"
#include "store/menu_game_data.h"
#include "ui/tap_group.h"
#include "native/battle_native.h"

namespace command_palette_test {

using battletree::TreeTest;
using Pallete = cBattleCommand::cCommandPallete;

TEST(CommandPaletteTables, CommandsOpenTheirListKinds) {
    const struct {
        int command, kind;
    } cases[] = {{1, 2}, {2, 0}, {25, 0}, {23, 0}, {8, 3}, {9, 5}, {12, 1}, {16, 7}, {19, 8}, {29, 4}, {30, 6},
                 {0, -1}, {3, -1}, {7, -1}, {10, -1}, {15, -1}, {20, -1}, {255, -1}};
    for (const auto& c : cases) EXPECT_EQ(Pallete::CommandListKind(c.command), c.kind) << "command " << c.command;
}

TEST(CommandPaletteTables, DecidedEntriesBecomeTheirKindsCommand) {
    const struct {
        int kind, repeat, mode, command;
    } cases[] = {{0, 0, 0, 2},  {0, 0, 3, 25}, {0, 1, 3, 23}, {0, 2, 0, 23}, {1, 0, 0, 12}, {2, 0, 0, 1},
                 {3, 0, 0, 8},  {4, 0, 0, 29}, {5, 0, 0, 9},  {6, 0, 0, -1}, {7, 0, 0, 16}, {8, 0, 0, 19},
                 {9, 0, 0, 0},  {-1, 0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Pallete::ListKindCommand(c.kind, c.repeat, c.mode), c.command) << "kind " << c.kind << " repeat " << c.repeat;
}

class CommandPalette : public TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        battlelist::WriteListLayouts(folder);
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{137, battlespecial::SpecialMoveLayout()}, {138, battleslot::SlotLayout()}, {217, {}}}));
        battlesword::WriteSwordLayouts(folder);
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{139, {}}, {218, {}}, {219, {}}, {220, {}}}));
        for (int s = 0; s < 4; ++s) SetCombatantFlags(s, 0x0F);  // every slot able and ready
        SetB(battleram::kReadyMask, 0x0F);
        BeforeStart();
        StartBattle();
        ASSERT_EQ(State(), 3);
        list = Palette().listWindow;
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->list, nullptr);
        special = Palette().specialMove;
        ASSERT_NE(special, nullptr);
        reels = Palette().slotReel;
        ASSERT_NE(reels, nullptr);
    }
    // What the battle holds before it starts.
    virtual void BeforeStart() {}
    // A key pressed for one frame and let go in the next.
    static void Press(uint32_t key) {
        Keys(key);
        Frame();
        Keys(0);
        Frame();
    }
    // One frame with the pad's held buttons.
    static void HoldFrame(uint32_t held) {
        const_cast<ButtonState*>(AppGetButtonState())->held = held;
        Frame();
    }
    // The reels spin past the time presses are ignored, the confirm stops the first, and
    // the frames run until it rests (the palette has not seen it yet).
    void StopFirstReel() {
        for (int i = 0; i < 21; ++i) Frame();
        battletree::Buttons(1);
        Frame();
        battletree::Buttons(0);
        for (int i = 0; i < 40 && reels->reelState[0] != 2; ++i) Frame();
        ASSERT_EQ(reels->reelState[0], 2);
    }
    static cBattleCommand::cModel& Model() { return *Tree().model; }
    static Pallete& Palette() { return *Model().palette; }
    cBattleCommandUi* PauseScreen() const {
        return dynamic_cast<cBattleCommandUi*>(ScreenNamed("UI_BATTLE_PAUSESCREEN"));
    }
    static bool Group(int g) { return UiGetTapGroupCtrl()->IsGroupEnabled(g); }

    cUiFlbBattleCommonWindowList* list = nullptr;
    cUiFlbBattleSpecialMove* special = nullptr;
    cUiFlbBattleSlot* reels = nullptr;
};

TEST_F(CommandPalette, CommandsWithoutSubWindowAnswerFalseButAreRemembered) {
    for (int command : {0, 3, 20, 255}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(Palette().OpenSubWindow(command, 3, 4, 1));
        EXPECT_EQ(Model().paletteBackButton->active, 0);
        EXPECT_EQ(Model().returnButton->active, 0);
        EXPECT_EQ(Palette().OpenSlot(), 3);
        EXPECT_EQ(Palette().OpenCommand(), command);
    }
}

// An item taken from the list by a short tap on the field: the list closes, the palette-back
// button goes, and target selection starts with the item for the list's slot.
TEST_F(CommandPalette, DecidedListEntryEndsTheListAndStartsTheTargetChoice) {
    RomImageSandbox rom;
    itemrom::ItemRecord().Byte(0, 0x20).Plant(9);  // usable in battle
    const uint8_t potion[5] = {9, 0, 0x43, 3, 0};
    std::memcpy(EmuHostPtr(EmuGetWorkArea()), potion, 5);
    PlantMonster(0, 1, 100);
    ASSERT_TRUE(Palette().OpenSubWindow(1, 0, 1, 1));
    ASSERT_EQ(Palette().DecideFromBackground(), 1);
    Palette().Update();
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(Model().paletteBackButton->active, 0);
    EXPECT_FALSE(Group(7));
    const cBattleCommand::cSelectTarget& target = *Model().selectTarget;
    EXPECT_TRUE(target.IsSelecting());
    EXPECT_EQ(target.ActingSlot(), 0);
    EXPECT_EQ(target.PendingCommand(), 1);
    EXPECT_EQ(target.argument, 9);
    EXPECT_EQ(target.mask, 0x0100) << "the item's target byte: a monster";
    EXPECT_EQ(Model().returnButton->active, 1);
    EXPECT_TRUE(Model().tapRegions[4]->view->IsShownWithInput());
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 11) << "the acting slot's menu takes the keys";
}

TEST_F(CommandPalette, EquipmentListDecideKeepsTheListOpen) {
    ASSERT_TRUE(Palette().OpenSubWindow(30, 0, 1, 1));
    ASSERT_EQ(Palette().DecideFromBackground(), 1);
    Palette().Update();
    EXPECT_TRUE(list->IsOpen());
    EXPECT_EQ(Model().paletteBackButton->active, 1);
    EXPECT_TRUE(Palette().IsSubWindowOpen());
    EXPECT_FALSE(Model().selectTarget->IsSelecting()) << "a hand change needs no target";
}

TEST_F(CommandPalette, OwnerTestClosesEverythingWhenTheMenuCannotAct) {
    ASSERT_TRUE(Palette().OpenSubWindow(12, 2, 3, 1));
    Palette().Update();
    EXPECT_EQ(Palette().OpenSlot(), 2) << "an able menu keeps its window";
    SetStatusA(2, 0x02, 0x02);  // status A1: the slot cannot act
    Palette().Update();
    EXPECT_EQ(Palette().OpenSlot(), -1);
    EXPECT_EQ(Model().paletteBackButton->active, 0);
    EXPECT_FALSE(Group(7));
}

// A member who drops out (status-out) takes the window open for its own slot with it; another
// slot's dropping out leaves the window alone.
TEST_F(CommandPalette, AWindowClosesWhenItsOwnSlotDropsOut) {
    ASSERT_TRUE(Palette().OpenSubWindow(12, 2, 3, 1));
    Frame();
    ASSERT_TRUE(list->IsOpen());
    SetStatusA(1, 0x80, 0x00);
    Frame();
    EXPECT_TRUE(list->IsOpen()) << "slot 1 out";
    SetStatusA(2, 0x80, 0x00);
    Frame();
    EXPECT_FALSE(list->IsOpen()) << "slot 2 out";
}

TEST_F(CommandPalette, ReelAtRestAndEvaluatedSpecialMoveTakeTheReturnButtonAway) {
    ASSERT_TRUE(Palette().OpenSubWindow(15, 1, 2, 1));
    StopFirstReel();
    EXPECT_EQ(Model().returnButton->active, 1) << "spinning reels can still be left";
    Frame();
    EXPECT_EQ(Model().returnButton->active, 0);
    EXPECT_FALSE(Group(6));
    Palette().CloseAll(true);

    ASSERT_TRUE(Palette().OpenSubWindow(10, 1, 2, 1));
    Frame();
    EXPECT_EQ(Model().returnButton->active, 1);
    HoldFrame(1);  // the confirm: the input is evaluated
    HoldFrame(0);
    ASSERT_EQ(special->state, 1);
    Frame();
    EXPECT_EQ(Model().returnButton->active, 0);
}

TEST_F(CommandPalette, BackgroundTapDecidesOnlyWithAListOpen) {
    RomImageSandbox rom;
    EXPECT_EQ(Palette().DecideFromBackground(), -1);
    ASSERT_TRUE(Palette().OpenSubWindow(1, 0, 1, 1));
    EXPECT_EQ(Palette().DecideFromBackground(), 0) << "an empty inventory has no usable row";
    EXPECT_FALSE(list->Decide());
    Palette().CloseAll(true);

    itemrom::ItemRecord().Byte(0, 0x20).Plant(9);  // usable in battle
    uint8_t* area = EmuHostPtr(EmuGetWorkArea());
    const uint8_t potion[5] = {9, 0, 0x43, 3, 0};
    std::memcpy(area, potion, 5);
    ASSERT_TRUE(Palette().OpenSubWindow(1, 0, 1, 1));
    EXPECT_EQ(Palette().DecideFromBackground(), 1);
    ASSERT_TRUE(list->Decide());
    EXPECT_EQ(list->decidedId, 9);
    EXPECT_EQ(list->decidedTarget, 0x43);
}

// A throw chosen on the touch interface: the ring's argument byte holds only the low eight
// bits of the item, so the slot's chosen item, which the item action reads, gets its whole
// 9-bit id (and not whatever the battle menu chose last).
TEST_F(CommandPalette, AThrowChosenByTouchBecomesTheSlotsChosenItem) {
    RomImageSandbox rom;
    BattleGfxBusyWord = 0;
    PlantReadyParty();
    PlantMonster(0, 1, 100);
    itemrom::ItemRecord().Byte(0, 0x10).Plant(261);  // a throwing item above 255
    uint8_t* area = EmuHostPtr(EmuGetWorkArea());
    const uint8_t star[5] = {261 & 0xFF, 0, 0x41, 0x80 | 2, 0};  // id bit 8 in bit 7 of the count
    std::memcpy(area, star, 5);
    ChosenItemIds[1] = 7;  // picked last through the battle menu
    TakeRecords();

    ASSERT_TRUE(Palette().OpenSubWindow(8, 1, BCmdSlotCharacter(1), 1));
    ASSERT_EQ(Palette().DecideFromBackground(), 1) << "a short tap on the field takes the list's row";
    Palette().Update();
    cBattleCommand::cSelectTarget& target = *Model().selectTarget;
    ASSERT_TRUE(target.IsSelecting());
    ASSERT_EQ(target.mask, 0x0100);
    Frame();  // the acting menu takes keys after a frame with none held
    Press(kButtonConfirm);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{1, 8, 261 & 0xFF, 0x0100, 0, 0}}));
    EXPECT_EQ(ChosenItemIds[1], 261);
    ChosenItemIds[1] = 0;
}

// The reel has come to rest and the palette has not looked yet when the window loses its
// focus: the host's event pump pauses the battle before the palette's next update (a
// pause button's press would land at the frame's screen update, after the palette looked).
// Paused, the palette leaves its windows alone; resumed with the confirm on the pause
// screen, it sees the rested reel.
TEST_F(CommandPalette, PausedPaletteDoesNotWatchItsWindows) {
    TakeFocusEvents();
    ASSERT_TRUE(Palette().OpenSubWindow(15, 1, 2, 1));
    StopFirstReel();
    cBattleCommandUi* pauseScreen = PauseScreen();
    ASSERT_NE(pauseScreen, nullptr);
    FocusEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(Palette().reelPaused, 1);
    Frame();
    FocusEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    ASSERT_TRUE(pauseScreen->IsShownWithInput());
    EXPECT_EQ(Model().returnButton->active, 1);
    ASSERT_TRUE(TreeTest::Press(kButtonConfirm, [&] { return !pauseScreen->IsShownWithInput(); }));
    EXPECT_EQ(Palette().reelPaused, 0);
    Frame();
    EXPECT_EQ(Model().returnButton->active, 0);
}

TEST_F(CommandPalette, ChosenTechniqueIsRememberedOnlyWithCursorMemory) {
    ASSERT_NE(MenuGameData::Get(), nullptr);
    SetB(battlesword::kLearnedTechniques, 0x0F);
    for (bool memory : {true, false}) {
        SCOPED_TRACE(memory);
        const uint8_t config = wram::kConfigByte1.Get();
        wram::kConfigByte1.Set(memory ? (config | 0x40) : (config & ~0x40));
        ASSERT_TRUE(Palette().OpenSubWindow(7, 0, 1, 1));
        cUiFlbBattleMotalSwordSelect& select = *Palette().swordSelect;
        EXPECT_EQ(Model().returnButton->active, 1);
        EXPECT_FALSE(Group(7));
        EXPECT_FALSE(Group(4));
        ASSERT_EQ(select.cursor, 0);
        Frame();  // the selection takes keys after a frame with none held
        Press(kButtonConfirm);
        EXPECT_EQ(Palette().swordSelect, nullptr) << "a chosen technique closes the selection";
        EXPECT_EQ(Palette().rememberedTechnique, 0);
        EXPECT_EQ(Options().GetByte0(), memory ? 0 : 255);
        EXPECT_EQ(Model().returnButton->active, 0);
        EXPECT_TRUE(Group(4));
    }
    MenuGameData::Release();
}

// The palette as the character menus drive it: a decided command button opens the
// command's sub-window, the corner buttons back out of it, and the list of a magic pick
// starts afresh at every opening.
class PaletteFromTheMenus : public CommandPalette {
protected:
    // Slot 0 casts two spells, casts magic, uses an item or a sword technique; slot 1
    // fights a monster.
    void BeforeStart() override {
        PlantReadyParty();
        PlantMonster(0, 1, 100);
        for (int s = 0; s < 4; ++s)
            for (uint32_t i = 0; i < 356; ++i) SetB(wram::kBattleMemberListBlock + 356 * static_cast<uint32_t>(s) + i, 0xFF);
        SetCommandList(0, 0, 23, 0, 0);
        SetCommandList(0, 1, 2, 0, 0);
        SetCommandList(0, 2, 1, 0, 0);
        SetCommandList(0, 3, 7, 0, 0);
        SetB(0x02003BA4, 0x02);  // slot 0 may use its techniques
        SetCommandList(1, 0, 0, 0, 0x41);
        BattleGfxBusyWord = 0;
        // The menu window's scissor, which clips its buttons' taps, two 10-pixel rows tall:
        // a finger reaches both rows a menu shows.
        std::vector<battletree::Instance> window =
            battletree::Names({"SCISSOR_Ins0000", "SCISSOR_Ins0001", "AREA_Ins0001", "AREA_Ins0002",
                               "IMG_Scrollbar_00_Ins0000", "NULL_SDCHARA_Ins0000", "MES_RC_hp_Ins0000",
                               "MES_RC_maxhp_Ins0000", "MES_RC_mp_Ins0000", "MES_RC_maxmp_Ins0000",
                               "MES_LC_hcamp_str_table101_Ins0000", "MES_LC_hcamp_str_table103_Ins0000",
                               "MES_CC_hcamp_str_table557_Ins0001", "COMMON_Common_anime_Buttlegage_Ins0000"});
        window[0].height = 20;  // SCISSOR_Ins0000
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{105, window}}));
    }
    void TearDown() override {
        BattleGfxBusyWord = 0;
        CommandPalette::TearDown();
    }
    static void Mp(int slot, int mp) {
        SetW(wram::kDisplayCurrentMp.address + 2 * slot, mp);
        SetW(wram::kDisplayMaximumMp.address + 2 * slot, mp);
    }
    // The list's cursor row taken with the confirm key, and then the marked target.
    void PickAndConfirm() {
        Frame();  // the list takes keys after a frame with none held
        Press(kButtonConfirm);
        ASSERT_TRUE(Model().selectTarget->IsSelecting());
        Press(kButtonConfirm);
    }
    // A finger put down on the middle of a button's tap and held there for a frame.
    static void PutFingerOn(const cBattleCommand::cCommandButton& button) {
        int l = 0, t = 0, r = 0, b = 0;
        ASSERT_NE(UiGetTapBounds(button.view->handle, button.view->tapId, &l, &t, &r, &b), 0);
        touch_test::Touch(touch_test::Ev::kDown, (l + r) / 2.0f, (t + b) / 2.0f);
        Frame();
    }
    // The held finger gone without a release on its tap, and the tap idle again.
    static void TakeFingerAway() {
        touch_test::ClearTouches();
        Frame();
        Frame();
    }
};

TEST_F(PaletteFromTheMenus, AMagicPickAfterATwoSpellCastIsTheSpellChosen) {
    SetSpell(0, 1, 3, 0, 0x41, 1);  // a monster spell of the first tab
    Mp(0, 50);
    Frame();
    ChooseByKeys(0, 23);
    ASSERT_TRUE(list->IsOpen());
    PickAndConfirm();
    ASSERT_TRUE(list->IsOpen()) << "the first spell waits for the second";
    PickAndConfirm();
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 23, 3, 0x0100, 3, 0x0100}}));

    ChooseByKeys(0, 2);
    ASSERT_TRUE(list->IsOpen());
    PickAndConfirm();
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 2, 3, 0x0100, 0, 0}}));
}

TEST_F(PaletteFromTheMenus, AMagicListOpensOnTheFirstTabHoldingSpells) {
    SetSpell(0, 1, 30, 0, 0x41, 1);  // a spell of the third tab only
    Mp(0, 50);
    Frame();
    ChooseByKeys(0, 2);
    ASSERT_TRUE(list->IsOpen());
    EXPECT_TRUE(battletree::InstanceVisible(list->screen, "IMG_Win_Battle_Masic_02_Ins0000"));
    EXPECT_FALSE(battletree::InstanceVisible(list->screen, "IMG_Win_Battle_Masic_00_Ins0000"));
}

// Every list command on a menu opens its list with the palette-back button, which closes it
// again.
TEST_F(PaletteFromTheMenus, ListCommandsOpenTheListWithThePaletteBackButton) {
    const struct {
        int command, kind;
    } cases[] = {{1, 2}, {2, 0}, {8, 3}, {9, 5}, {12, 1}, {16, 7}, {19, 8}, {23, 0}, {29, 4}, {30, 6}};
    const cBattleCommand::cButtonCmdPltBack& back = *Model().paletteBackButton;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SetCommandList(1, 1, c.command, 0, 0);
        Frame();
        ChooseByKeys(1, c.command);
        EXPECT_EQ(list->kind, c.kind);
        EXPECT_EQ(back.active, 1);
        EXPECT_TRUE(Group(7));
        EXPECT_EQ(Model().returnButton->active, 0);
        EXPECT_FALSE(Group(6));
        EXPECT_EQ(Palette().OpenSlot(), 1);
        EXPECT_EQ(Palette().OpenCommand(), c.command);
        TapAt(back.view->handle, back.view->tapId);
        EXPECT_FALSE(list->IsOpen());
        EXPECT_EQ(back.active, 0);
        EXPECT_FALSE(Group(7));
        EXPECT_EQ(Palette().OpenSlot(), -1);
    }
}

// Choosing an entry on a menu (a finger put down on its button) keeps the window open for
// the menu's own slot while the choice stays on the current entry, and closes it when the
// choice moves to another one.
TEST_F(PaletteFromTheMenus, ChoosingAnotherEntryClosesTheMenusOwnWindow) {
    SetCommandList(1, 1, 12, 0, 0);
    Frame();
    ChooseByKeys(1, 12);
    ASSERT_TRUE(list->IsOpen());
    const cBattleCommand::cCharMenu::cModel& menu = *Model().charMenus[1]->model;
    const int entry = menu.currentEntry;
    const cBattleCommand::cCommandButton* current = menu.ButtonAt(entry);
    const cBattleCommand::cCommandButton* other = menu.ButtonAt(entry == 0 ? 1 : 0);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(other->view->IsShownWithInput());
    PutFingerOn(*current);
    EXPECT_TRUE(list->IsOpen()) << "the current entry";
    TakeFingerAway();
    ASSERT_TRUE(list->IsOpen());
    PutFingerOn(*other);
    EXPECT_FALSE(list->IsOpen()) << "another entry";
}

// The special move and the reels on a menu: the return button instead of the palette-back
// button, the auto keys off (the special move's escape keys too), the field's regions
// closed; the return button closes them again.
TEST_F(PaletteFromTheMenus, SpecialMoveAndReelsTakeTheReturnButtonAndTheRegions) {
    const cBattleCommand::cButtonReturn& ret = *Model().returnButton;
    for (int command : {10, 15}) {
        SCOPED_TRACE(command);
        SetCommandList(2, 1, command, 0, 0);
        Frame();
        ChooseByKeys(2, command);
        EXPECT_TRUE(Palette().IsOpenForSlot(2));
        EXPECT_EQ(ret.active, 1);
        EXPECT_TRUE(Group(6));
        EXPECT_EQ(Model().paletteBackButton->active, 0);
        EXPECT_FALSE(Group(7));
        EXPECT_FALSE(Group(4));
        EXPECT_EQ(Group(3), command != 10) << "only the special move closes the escape group";
        EXPECT_FALSE(Model().tapRegions[4]->view->IsShownWithInput()) << "the decide showed it, the window closes it";
        TapAt(ret.view->handle, ret.view->tapId);
        EXPECT_FALSE(Palette().IsSubWindowOpen());
        EXPECT_TRUE(Group(3));
        EXPECT_TRUE(Group(4));
    }
}

// Two different spells on two sides: one record carries both spells and both masks, and
// each pick's kind and scope is remembered for the character.
TEST_F(PaletteFromTheMenus, TwoSpellPicksBecomeOneRecord) {
    SetSpell(0, 1, 3, 0, 0x41, 1);  // on a monster
    SetSpell(0, 2, 4, 0, 0x02, 1);  // on the caster
    Mp(0, 50);
    Frame();
    ChooseByKeys(0, 23);
    PickAndConfirm();  // the first usable spell on the monster
    ASSERT_TRUE(list->IsOpen());
    const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    Frame();
    Press(kButtonRight);  // from the first spell's row to the second's
    ASSERT_EQ(groups.GetGroupCursor(groups.GetCurrentGroup()), 4);
    Press(kButtonConfirm);
    cBattleCommand::cSelectTarget& target = *Model().selectTarget;
    ASSERT_TRUE(target.IsSelecting());
    EXPECT_TRUE(TakeRecords().empty()) << "the first pick waits for the second";
    ASSERT_EQ(target.mask, 0x0001) << "the caster marked";
    Press(kButtonConfirm);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 23, 3, 0x0100, 4, 0x0001}}));
    EXPECT_EQ(BCmdRememberedFlags(BCmdSlotCharacter(0)), (BCmdTargetFlags{1, 0, 5, 0}));
}

// Backing out of a two-spell cast: the return button during a pick's target choice opens
// the list again for the same pick, the palette-back button after the first pick starts the
// cast over, and with no pick made it closes the list.
TEST_F(PaletteFromTheMenus, ATwoSpellCastBacksOutOnePickAtATime) {
    SetSpell(0, 1, 3, 0, 0x41, 1);
    Mp(0, 50);
    Frame();
    const cBattleCommand::cButtonReturn& ret = *Model().returnButton;
    const cBattleCommand::cButtonCmdPltBack& back = *Model().paletteBackButton;
    ChooseByKeys(0, 23);
    Frame();
    Press(kButtonConfirm);  // the first spell
    ASSERT_TRUE(Model().selectTarget->IsSelecting());
    TapAt(ret.view->handle, ret.view->tapId);
    EXPECT_FALSE(Model().selectTarget->IsSelecting());
    ASSERT_TRUE(list->IsOpen()) << "the same pick again";
    EXPECT_EQ(Model().paletteBackButton->active, 1);
    PickAndConfirm();
    ASSERT_TRUE(list->IsOpen()) << "the second pick";
    EXPECT_TRUE(TakeRecords().empty());

    TapAt(back.view->handle, back.view->tapId);
    ASSERT_TRUE(list->IsOpen()) << "the cast starts over";
    PickAndConfirm();
    EXPECT_TRUE(TakeRecords().empty()) << "a first pick again";
    ASSERT_TRUE(list->IsOpen());
    PickAndConfirm();
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 23, 3, 0x0100, 3, 0x0100}}));

    ChooseByKeys(0, 23);
    ASSERT_TRUE(list->IsOpen());
    TapAt(back.view->handle, back.view->tapId);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_EQ(Palette().OpenSlot(), -1);
    EXPECT_EQ(Model().paletteBackButton->active, 0);
    EXPECT_EQ(UiGetTapGroupCtrl()->GetCurrentGroup(), 11);
}

// The return button and the palette-back button are shown exactly while they can be used,
// and a finger on them backs out.
TEST_F(PaletteFromTheMenus, TheListBacksOutWithThePaletteBackButton) {
    Frame();
    const cBattleCommand::cButtonCmdPltBack& back = *Model().paletteBackButton;
    EXPECT_FALSE(back.view->IsShownWithInput()) << "hidden while nothing can be left";
    ChooseByKeys(0, 1);
    ASSERT_TRUE(list->IsOpen());
    EXPECT_TRUE(back.view->IsShownWithInput());
    TapAt(back.view->handle, back.view->tapId);
    EXPECT_FALSE(list->IsOpen());
    EXPECT_FALSE(back.view->IsShownWithInput());
    EXPECT_EQ(Model().charMenus[0]->model->listMode, 0);
}

TEST_F(PaletteFromTheMenus, ATargetChoiceBacksOutWithTheReturnButton) {
    Frame();
    const cBattleCommand::cButtonReturn& ret = *Model().returnButton;
    EXPECT_FALSE(ret.view->IsShownWithInput()) << "hidden while nothing can be left";
    ChooseByKeys(1, 0);
    ASSERT_TRUE(Model().selectTarget->IsSelecting());
    EXPECT_TRUE(ret.view->IsShownWithInput());
    TapAt(ret.view->handle, ret.view->tapId);
    EXPECT_FALSE(Model().selectTarget->IsSelecting());
    EXPECT_FALSE(ret.view->IsShownWithInput());
    EXPECT_EQ(Model().autoButton->on, 0) << "the finger was the return button's";
    EXPECT_EQ(Model().charMenus[1]->model->listMode, 0);
    EXPECT_TRUE(TakeRecords().empty());
}

// A pause taken with the pause button and given back on the pause screen with the confirm
// while a list is open: the list stays open and its palette-back button takes the finger
// again.
TEST_F(PaletteFromTheMenus, ThePaletteBackButtonTakesTheFingerAgainAfterAPause) {
    Frame();
    const cBattleCommand::cButtonCmdPltBack& back = *Model().paletteBackButton;
    ChooseByKeys(0, 1);
    ASSERT_TRUE(list->IsOpen());
    cBattleCommandUi* pauseScreen = PauseScreen();
    ASSERT_NE(pauseScreen, nullptr);
    ASSERT_TRUE(TreeTest::Press(0x4000, [&] { return pauseScreen->IsShownWithInput(); })) << "the pause screen is up";
    ASSERT_TRUE(TreeTest::Press(kButtonConfirm, [&] { return !pauseScreen->IsShownWithInput(); }));
    ASSERT_EQ(BCmdIsPaused(), 0);
    ASSERT_TRUE(list->IsOpen());
    EXPECT_TRUE(back.view->IsShownWithInput());
    TapAt(back.view->handle, back.view->tapId);
    EXPECT_FALSE(list->IsOpen()) << "the palette-back button closed the list";
}

TEST_F(PaletteFromTheMenus, TheSwordSelectionBacksOutWithTheReturnButton) {
    SetB(battlesword::kLearnedTechniques, 0x0F);
    Frame();
    const cBattleCommand::cButtonReturn& ret = *Model().returnButton;
    ChooseByKeys(0, 7);
    ASSERT_TRUE(Palette().IsSwordSelectionOpen());
    EXPECT_TRUE(ret.view->IsShownWithInput());
    EXPECT_TRUE(Group(6));
    EXPECT_FALSE(Group(4)) << "the auto button's keys rest while a technique is chosen";
    TapAt(ret.view->handle, ret.view->tapId);
    EXPECT_FALSE(Palette().IsSwordSelectionOpen());
    EXPECT_FALSE(ret.view->IsShownWithInput());
    EXPECT_TRUE(Group(4));
    EXPECT_EQ(Model().autoButton->on, 0) << "the finger was the return button's";
    EXPECT_TRUE(TakeRecords().empty()) << "nothing chosen";

    // A tap on another character's menu closes the selection too.
    ChooseByKeys(0, 7);
    ASSERT_TRUE(Palette().IsSwordSelectionOpen());
    const cBattleCommand::cCommandButton* other = CommandButton(1, 0);
    ASSERT_NE(other, nullptr);
    PutFingerOn(*other);
    EXPECT_FALSE(Palette().IsSwordSelectionOpen());
}

// A charged technique given in: the acting menu takes touches on the battle field again,
// which the sword technique selection took from it.
TEST_F(PaletteFromTheMenus, AChargedTechniqueGivesTheMenuTheFieldBack) {
    SetB(battlesword::kLearnedTechniques, 0x0F);
    Frame();
    const cBattleCommand::cCharMenu::cModel& menu = *Model().charMenus[0]->model;
    ChooseByKeys(0, 7);
    ASSERT_TRUE(Palette().IsSwordSelectionOpen());
    EXPECT_FALSE(menu.list.areas.Contains(&menu.touchAreas[2])) << "the selection takes the field";
    ASSERT_EQ(Palette().swordSelect->cursor, 0);
    Frame();  // the selection takes keys after a frame with none held
    Press(kButtonRight);  // technique 1: one level to charge
    Press(kButtonConfirm);
    ASSERT_NE(Palette().swordWait[0], nullptr);
    std::vector<battleram::RingRecord> records;
    for (int frame = 0; frame < 400 && records.empty(); ++frame) {
        Frame();
        records = TakeRecords();
    }
    EXPECT_EQ(records, (std::vector<battleram::RingRecord>{{0, 7, 1, 0, 0, 0}}));
    EXPECT_TRUE(menu.list.areas.Contains(&menu.touchAreas[2]));
}

// The keys alone, on a menu of Fight and Magic: Down moves slot 0's cursor onto Magic, the
// confirm key opens the magic list, Right moves the list's cursor from the first spell to
// the second, and the confirm key takes it and then the monster the target choice offers.
// The record the battle takes is Magic with the second spell, not the menu's Fight.
TEST_F(PaletteFromTheMenus, AMagicPickByKeysIsTheSpellChosen) {
    SetCommandList(0, 0, 0, 0, 0x41);
    SetSpell(0, 1, 3, 0, 0x41, 1);
    SetSpell(0, 2, 4, 0, 0x41, 1);
    Mp(0, 50);
    Frame();
    const cTapGroupCtrl& groups = *UiGetTapGroupCtrl();
    ASSERT_EQ(groups.GetCurrentGroup(), 11) << "slot 0's menu takes the keys";
    Press(kButtonDown);
    Press(kButtonConfirm);
    ASSERT_TRUE(list->IsOpen());
    ASSERT_EQ(list->kind, 0);
    const int first = groups.GetGroupCursor(groups.GetCurrentGroup());
    Press(kButtonRight);
    ASSERT_EQ(groups.GetGroupCursor(groups.GetCurrentGroup()), first + 1);
    Press(kButtonConfirm);
    EXPECT_FALSE(list->IsOpen());
    ASSERT_TRUE(Model().selectTarget->IsSelecting());
    EXPECT_TRUE(TakeRecords().empty()) << "nothing before the target";
    Press(kButtonConfirm);
    EXPECT_EQ(TakeRecords(), (std::vector<battleram::RingRecord>{{0, 2, 4, 0x0100, 0, 0}}));
}

}  // namespace command_palette_test
