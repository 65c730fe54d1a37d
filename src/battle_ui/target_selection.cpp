// Issuing a chosen command: the slot's menu back to its commands, the command put into the
// game's ring (or handed to a delayed roulette), remembered for the character, and the
// ready queue moved on.
#include <bit>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/battle_views.h"
#include "battle_ui/char_menu.h"
#include "host/param_record.h"
#include "menus/menu_game_data.h"
#include "ui/tap_group.h"

namespace {

constexpr int kAllSelectRegion = 4;
constexpr int kFirstCharMenuGroup = 11;
constexpr int kControlledCommand = 14;
constexpr int kRouletteCommand = 12;
constexpr int kSwordTechnique = 7;

MobileOptionView& Options() { return cMobileAdditionalParam::GetInstance()->Options(); }

// Party slot n is bit n, monster m bit 8 + m.
bool NamesOneTarget(int mask) { return std::popcount(static_cast<unsigned>(mask & 0xFFFF)) == 1; }

// The delayed roulette entry of a character: 0 for 7, 1 for 12, -1 for everyone else.
int RouletteEntryOf(int character) { return character == 7 ? 0 : character == 12 ? 1 : -1; }

}  // namespace

void BCmdIssueCommand(int push, int advance, int slot, int command, int argument, int mask, int value, int extra) {
    if (!BCmdIsBattleGfxIdle()) return;
    cBattleCommand* tree = BCmdGetCommand();
    if (tree == nullptr) return;
    cBattleCommand::cModel& m = *tree->model;
    const bool slotOk = slot >= 0 && slot < 4;
    cBattleCommand::cCharMenu* menu = slotOk ? m.charMenus[static_cast<size_t>(slot)] : nullptr;
    if (menu != nullptr) {
        menu->SetMode(0);
        menu->model->commandIssued = 1;
    }
    const bool autoOn = Options().IsAutoBattle();
    if (BCmdSlotControlByte(slot) != 255) {
        command = kControlledCommand;
    } else if (autoOn && command == kControlledCommand && slotOk) {
        mask = 1 << slot;
        argument = 255;
    }
    const int character = BCmdSlotCharacter(slot);
    const int roulette = RouletteEntryOf(character);
    if (!autoOn && command == kRouletteCommand && argument == 1 && NamesOneTarget(mask) && roulette >= 0) {
        m.selectTarget->ArmDelayedRoulette(roulette, slot, mask);
    } else if (push == 1) {
        // Every other character's roulette command goes into the ring at once: nothing
        // would ever push it later.
        BCmdPushCommand(slot, command, argument, mask, value, extra);
    }
    if (character != 255) {
        BCmdStoreRememberedCommand(character, {command, argument, mask, value, extra});
        if (menu != nullptr) Options().SetCommandMemoryFlags(character, menu->model->rememberedFlags.data());
    }
    const int front = m.QueueFront();
    m.QueueRemove(slot);
    const int newFront = m.QueueFront();
    if (slotOk && newFront >= 0 && newFront != front && command == kSwordTechnique) m.SetActiveSlot(newFront);
    if (advance) m.ActivateNext(false);
    m.tapRegions[kAllSelectRegion]->view->Open();
    tree->UpdateTapRegions(true);
    m.palette->NoteIssuedCommand(slot, command, argument);
    if (menu == nullptr) return;
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (MenuConfigRef::IsCursorMemoryOn()) {
        menu->SetCursor(menu->RememberedEntry(), false);
        if (groups != nullptr) groups->SelectGroup(kFirstCharMenuGroup + slot, menu->RememberedRow());
        return;
    }
    if (groups != nullptr) groups->SelectGroup(kFirstCharMenuGroup + slot, menu->PositionOf(0));
    menu->ResetList();
    menu->ResetListFocus();
}
