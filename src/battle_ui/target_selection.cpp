// Issuing a chosen command: the slot's menu back to its commands, the command put into the
// game's ring (or handed to a delayed roulette), remembered for the character, and the
// ready queue moved on.
#include <bit>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "native/battle_native.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "ui/tap_group.h"

namespace {

constexpr int kAllSelectRegion = 4;
constexpr int kFirstCharMenuGroup = 11;
constexpr int kControlledCommand = 14;
constexpr int kRouletteCommand = 12;
constexpr int kSwordTechnique = 7;
constexpr int kItemCommand = 8;

MobileOptionView& Options() { return cMobileAdditionalParam::GetInstance()->Options(); }

// Party slot n is bit n, monster m bit 8 + m.
bool NamesOneTarget(int mask) { return std::popcount(static_cast<unsigned>(mask & 0xFFFF)) == 1; }

// The delayed roulette entry of a character: 0 for 7, 1 for 12, -1 for everyone else.
int RouletteEntryOf(int character) { return character == 7 ? 0 : character == 12 ? 1 : -1; }

constexpr int kNoTarget = 0xFFFF;
constexpr int kIdle = 4, kArmed = 0, kRunning = 1, kResting = 2, kClosing = 3;
constexpr int kFirstThreshold = 3;
constexpr int kLastStepCount = 36;
constexpr int kRestFrames = 30;

// Target index 0-9 (party slots, then 4 + monster) and its mask bit (party n bit n, monster
// m bit 8 + m).
int MaskOfTarget(int target) { return target < 4 ? 1 << target : 1 << (target + 4); }
int TargetOfMask(int mask) {
    const int bit = std::countr_zero(static_cast<unsigned>(mask & 0xFFFF));
    return bit < 4 ? bit : bit - 4;
}

bool CanMark(int target) {
    if (target >= 4) return BCmdIsMonsterTargetable(target - 4);
    return BCmdIsPartyTargetable(target, true) || BCmdIsFallenTarget(target);
}

// The first markable target among the nine after `current`, cyclically; none 0xFFFF.
int NextMarkable(int current) {
    for (int i = 1; i <= 9; ++i) {
        const int t = ((current < 0 ? 0 : current) + i) % 10;
        if (CanMark(t)) return t;
    }
    return kNoTarget;
}

}  // namespace

using SelectTarget = cBattleCommand::cSelectTarget;

int SelectTarget::DelayedSlot(int which) const {
    return which >= 0 && which < 2 ? delayed[static_cast<size_t>(which)].slot : -1;
}

void SelectTarget::ArmDelayedRoulette(int which, int slot, int mask) {
    if (which < 0 || which > 1 || (mask & 0xFFFF) == 0) return;
    DelayedRoulette& d = delayed[static_cast<size_t>(which)];
    d.slot = slot;
    d.target = TargetOfMask(mask);
    d.state = kArmed;
}

void SelectTarget::UpdateDelayedTargets() {
    for (int which = 0; which < 2; ++which) {
        DelayedRoulette& d = delayed[static_cast<size_t>(which)];
        if (d.slot == -1) {
            if (d.state != kIdle && d.state != -1) d.state = kClosing;
        } else if (d.slot < 0 || d.slot > 3 || !owner->model->charMenus[static_cast<size_t>(d.slot)]->IsSlotReady()) {
            d.state = kClosing;
        }
        switch (d.state) {
            case kArmed:
                d.state = kRunning;
                d.counter = 0;
                d.current = d.target;
                d.threshold = kFirstThreshold;
                ShowDelayedCursor(which, d.current);
                break;
            case kRunning: {
                const int before = d.counter++;
                if (before >= d.threshold) {
                    d.threshold = 2 * d.counter <= 9 ? 2 * d.threshold + 2 * d.counter : d.threshold + 9;
                    d.current = NextMarkable(d.current);
                    if (d.counter >= kLastStepCount) {
                        d.counter = 0;
                        d.threshold = kRestFrames;
                        d.state = kResting;
                    }
                }
                if (d.current == kNoTarget) d.state = kClosing;
                else ShowDelayedCursor(which, d.current);
                break;
            }
            case kResting:
                if (d.counter++ >= kRestFrames) {
                    d.state = kClosing;
                    BCmdPushCommand(d.slot, 12, 1, MaskOfTarget(d.current), 0, 0);
                }
                break;
            case kClosing:
                CloseDelayedCursor(which);
                d.slot = -1;
                d.target = -1;
                d.state = kIdle;
                break;
            default: break;
        }
    }
}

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
        // The ring keeps only the low byte of an item; the item action takes the whole
        // 9-bit id of the slot's chosen item from here.
        if (command == kItemCommand && slotOk) ChosenItemIds[slot] = static_cast<uint16_t>(argument & 0x1FF);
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
        if (groups != nullptr) groups->SetGroupCursor(kFirstCharMenuGroup + slot, menu->RememberedRow());
        return;
    }
    if (groups != nullptr) groups->SetGroupCursor(kFirstCharMenuGroup + slot, menu->PositionOf(0));
    menu->ResetList();
    // The menu's own cursor goes with the group's: left on the row just chosen, the list's
    // settling would move it to the top's neighbour, and the next turn would start there.
    menu->SetCursor(menu->PositionOf(0), false);
    menu->ResetListFocus();
}
