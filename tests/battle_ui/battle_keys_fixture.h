// The battle command interface played with the keyboard alone: a battle whose party has
// attack, magic, equipment and the sword techniques, the keys held through the keyboard
// mapper, and host frames that run the battle interface and the screens with their
// cursor groups.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "battle_list_layout.h"
#include "battle_slot_layout.h"
#include "battle_special_move_layout.h"
#include "battle_sword_layout.h"
#include "battle_tree_fixture.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_special_move.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/command_button.h"
#include "battle_ui/parts/battle_list_window.h"
#include "game/battle_display/battle_frame_loop.h"
#include "support/held_keys.h"
#include "support/rom_image.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"
#include "wram/battle.h"
#include "wram/field.h"

namespace battlekeys {

constexpr SDL_Scancode kConfirm = SDL_SCANCODE_Z;
constexpr SDL_Scancode kCancel = SDL_SCANCODE_X;
constexpr SDL_Scancode kUp = SDL_SCANCODE_UP;
constexpr SDL_Scancode kDown = SDL_SCANCODE_DOWN;
constexpr SDL_Scancode kLeft = SDL_SCANCODE_LEFT;
constexpr SDL_Scancode kRight = SDL_SCANCODE_RIGHT;
// The start key: the battle's pause button.
constexpr SDL_Scancode kPause = SDL_SCANCODE_RETURN;
constexpr uint32_t kControlBytes = 0x020032B8;
constexpr uint32_t kCombatantPair = 0x02003BA4;
constexpr int kListGroup = 0;
constexpr int kTabGroup = 1;
constexpr int kHandGroup = 2;

class BattleKeys : public battletree::TreeTest {
protected:
    void SetUp() override {
        TreeTest::SetUp();
        battlelist::WriteListLayouts(folder);
        battlesword::WriteSwordLayouts(folder);
        EXPECT_TRUE(screenlayout::WriteRows(folder, {{137, battlespecial::SpecialMoveLayout()},
                                                     {138, battleslot::SlotLayout()},
                                                     {139, {}}, {217, {}}, {218, {}}, {219, {}}, {220, {}}}));
        PlantReadyParty();
        BattleGfxBusyWord = 0;
        PlantMonster(0, 1, 100);
        for (int n = 0; n < 288; ++n) Item(n, 0xFF);
        for (int s = 0; s < 4; ++s) {
            for (uint32_t i = 0; i < 356; ++i)
                SetB(wram::kBattleMemberListBlock + 356 * static_cast<uint32_t>(s) + i, 0xFF);
            // Attack, magic, equipment and the sword techniques; entries 4-6 are fixed.
            SetCommandList(s, 0, 0, 0, 0);
            SetCommandList(s, 1, 2, 0, 0);
            SetCommandList(s, 2, 30, 0, 0);
            SetCommandList(s, 3, 7, 0, 0);
            SetB(kCombatantPair + 2 * static_cast<uint32_t>(s), 0x02);  // the techniques can be used
        }
        BCmdClearListMemories();
        keyboard_ = std::make_unique<KeyboardSlotsInUse>(std::initializer_list<std::pair<int, SDL_Scancode>>{
            {0, kConfirm}, {1, kCancel}, {6, kPause}, {11, kUp}, {12, kDown}, {13, kLeft}, {14, kRight}});
    }
    void TearDown() override {
        keyboard_.reset();
        AppSetKeyInputMode(0);
        BattleGfxBusyWord = 0;
        BCmdClearListMemories();
        Options().SetCommandLayout(0);
        TreeTest::TearDown();
    }
    static uint8_t* Area() { return EmuHostPtr(EmuGetWorkArea()); }
    static void Item(int n, int id) {
        uint8_t* e = Area() + 5 * n;
        e[0] = static_cast<uint8_t>(id), e[1] = 0, e[2] = 0x43, e[3] = 1, e[4] = 0;
    }

    // One host frame: the input read with the keys held, the battle interface, the screens
    // and their cursor groups.
    static void Frame(std::initializer_list<SDL_Scancode> held = {}) {
        HoldKeys(held);
        BCmdUpdate();
        UiUpdateScreens();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A key pressed for one frame and let go, then a few frames for what it started
    // (a passive button decides ten frames after its press).
    static void Press(SDL_Scancode key, int after = 3) {
        Frame({key});
        Frames(after);
    }
    // A battle in the given layout, run until slot 0's menu has the keys.
    void Start(int setting) {
        Options().SetCommandLayout(static_cast<uint8_t>(setting));
        StartBattle();
        Frames(10);
        ASSERT_EQ(Tree().model->QueueFront(), 0);
    }
    // Down three times and the confirm: the fourth entry of the menu that has the keys.
    static void ChooseFourthEntry() {
        for (int i = 0; i < 3; ++i) Press(kDown);
        Press(kConfirm);
    }
    // A battle whose slot 0 has the special move as its fourth entry, move 0 known, run
    // until the keys have opened it.
    void OpenSpecialMove() {
        SetCommandList(0, 3, 10, 0, 0);
        wram::kAbilityMaskChar5.Set(0x01);
        SetB(0x02003A75, 0x01);
        Start(0);
        ChooseFourthEntry();
        ASSERT_EQ(Palette().specialMove->open, 1);
    }
    // Up, down and up into the special move, each held through frames of its own and let go.
    static void EnterUpDownUp() {
        for (const SDL_Scancode key : {kUp, kDown, kUp}) {
            for (int i = 0; i < 6; ++i) Frame({key});
            Frame();
        }
    }
    // The confirm that ends the special move's input: what the battle issued in the frames
    // after it.
    static std::vector<battleram::RingRecord> ConfirmSpecialMove() {
        Frame({kConfirm});
        std::vector<battleram::RingRecord> issued;
        for (int i = 0; i < 70 && issued.empty(); ++i) {
            Frame();
            issued = TakeRecords();
        }
        return issued;
    }
    // Every command the battle received in the next `frames` frames.
    static std::vector<battleram::RingRecord> RecordsOver(int frames) {
        std::vector<battleram::RingRecord> sent;
        for (int i = 0; i < frames; ++i) {
            Frame();
            for (const battleram::RingRecord& r : TakeRecords()) sent.push_back(r);
        }
        return sent;
    }
    // The member's gauge is full with its command to choose (ready), or fills again while
    // it waits for its next turn.
    static void SetTurn(int slot, bool ready) {
        SetCombatantFlags(slot, ready ? 0x0F : 0x07);
        SetGauge(slot, ready ? 0 : 0x2000);
    }
    static int CurrentGroup() { return UiGetTapGroupCtrl()->GetCurrentGroup(); }
    static cBattleCommand::cCommandPallete& Palette() { return *Tree().model->palette; }
    static cUiFlbBattleCommonWindowList& List() { return *Palette().listWindow; }
    static cBattleCommand::cSelectTarget& Target() { return *Tree().model->selectTarget; }

    RomImageSandbox rom;
    std::unique_ptr<KeyboardSlotsInUse> keyboard_;
};

// The button of a menu that the shared focus effect is drawn on, as the player sees it; -1
// for none.
inline int FocusDrawnOn(const cBattleCommand::cCharMenu& menu) {
    const int focus = BCmdSharedFocusHandle();
    cUiFlbBase* effect = focus >= 0 ? UiGetScreen(focus) : nullptr;
    int fx = 0, fy = 0;
    if (effect == nullptr || UiIsScreenShown(focus) == 0 ||
        !effect->GetInstanceBounds("TAP_Ins0000", &fx, &fy, nullptr, nullptr))
        return -1;
    const auto& buttons = menu.model->buttons;
    for (size_t p = 0; p < buttons.size(); ++p) {
        const cBattleCommand::cCommandButton::cView& v = *buttons[p]->view;
        int x = 0, y = 0;
        if (v.IsShownWithInput() && v.Screen()->GetInstanceBounds(v.FocusAnchorName(), &x, &y, nullptr, nullptr) &&
            x == fx && y == fy)
            return static_cast<int>(p);
    }
    return -1;
}

}  // namespace battlekeys
