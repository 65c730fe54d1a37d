// Target selection's rules: the target byte decoded into which sides may be chosen, the
// default target of a kind, the marks of one, a side, a half or everything, the switch
// between one target and all, the roulette, the side switch by keys and the confirmation
// that issues the command.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/command_sub_windows.h"
#include "store/buttons.h"
#include "sound/sound_bridge.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

using SelectTarget = cBattleCommand::cSelectTarget;

// Runs the choice of a target from the first mark to the issued command. StartForCommand decodes
// the target byte and calls Start, which moves to a first target; each later move goes through
// MoveTo, which checks the rule, stores scope, kind and current, and has Mark rebuild the cursors
// and the mask. Targets are numbered 0 to 3 for the party and 4 to 9 for the monsters. Update
// keeps regions and marks in step with who can still be targeted, and DecideTarget sends the mask
// with the command set by SetPendingCommand, which therefore has to come first.
constexpr int kNoTarget = 0xFFFF;
constexpr int kAllSelectRegion = 4;
constexpr int kSoundDecide = 356;
constexpr int kEscapeGroup = 3;
constexpr int kAutoGroup = 4;
constexpr int kSelectAllGroup = 15;
constexpr uint32_t kSideSwitchKeys = kButtonThird | kButtonFourth;
constexpr int kDualSpellCommand = 23;

void SetGroupEnabled(int group, bool on) {
    if (cTapGroupCtrl* g = UiGetTapGroupCtrl()) g->SetGroupEnabled(group, on);
}

// The list mode of the acting menu for a kind.
int ListModeOfKind(int kind) {
    // Kinds 0 and 5 both aim at the party and share mode 1. Mode 0 is not given for any kind;
    // DecideTarget sets it itself between the two halves of a dual spell.
    switch (kind) {
        case 0:
        case 5: return 1;
        case 1:
        case 4: return 2;
        case 2: return 3;
        case 3: return 5;
        default: return 1;
    }
}

}  // namespace

// The argument is cut to 16 bits, so -1 would be kept as 0xFFFF.
void SelectTarget::SetPendingCommand(int c, int a) {
    command = c;
    argument = static_cast<uint16_t>(a);
}

void SelectTarget::ShowBackground() {
    cBattleCommand& tree = *owner;
    tree.model->tapRegions[kAllSelectRegion]->view->Open();
    tree.UpdateTapRegions(true);
}

// Not a full mirror: ending a selection brings escape and auto back but leaves the palette's back
// button as it is.
void SelectTarget::SetCornerButtons(bool selecting) {
    cBattleCommand::cModel& m = *owner->model;
    m.returnButton->SetActive(selecting);
    if (selecting) m.paletteBackButton->SetActive(false);
    m.escapeButton->available = selecting ? 0 : 1;
    m.autoButton->available = selecting ? 0 : 1;
    SetGroupEnabled(kEscapeGroup, !selecting);
    SetGroupEnabled(kAutoGroup, !selecting);
}

// With kind 0 and scope 0 the caller's initial target is replaced by the acting slot, so the
// selection opens on the character who acts.
void SelectTarget::StartForCommand(int slot, int targetByte, int initial) {
    BCmdTargetRule decoded;
    BCmdDecodeTargetByte(targetByte, decoded);
    if (decoded.kind == 0 && decoded.scope == 0) initial = slot;
    ShowBackground();
    Start(slot, decoded.selectAll != 0, decoded.rule, decoded.scope, decoded.kind, initial);
}

bool SelectTarget::Start(int slot, bool allowAll, int newRule, int newScope, int newKind, int initial) {
    mask = 0;
    // Clears what the last selection left. RuleAllows reads the member scope, and an old scope of
    // 3 would make it turn down a new kind that differs from the rule.
    rule = scope = kind = -1;
    actingSlot = static_cast<uint16_t>(slot);
    selectAllAllowed = allowAll ? 1 : 0;
    selectAll->ShowAllowed(allowAll);
    SetGroupEnabled(kSelectAllGroup, allowAll);
    // Has to be set before MoveTo, which tests the new kind against it.
    rule = newRule;
    if (!MoveTo(newScope, newKind, initial)) return false;
    OpenView();
    selectAll->view->Open();
    selectAll->ShowIcon(scope != 0);
    SetCornerButtons(true);
    active = 1;
    return true;
}

// Rules 3 and 4 let any kind past the first test; other rules accept their own kind. Marking is
// looser in one case: under rule 1, kind 2 is refused as a move but accepted with markRules, which
// lets through the fallback that DefaultTarget makes after the move was allowed.
bool SelectTarget::RuleAllows(int newScope, int newKind, bool markRules) const {
    const bool ruleKind = newKind == rule || (markRules && rule == 1 && newKind == 2);
    if (rule != 3 && rule != 4 && !ruleKind) return false;
    if (!markRules && scope == 3 && newKind != rule) return false;
    // Marking is judged by the stored scope, not the one passed in, so MoveTo stores the scope
    // before it calls Mark.
    const int checked = markRules ? scope : newScope;
    return !(checked == 2 && newKind != rule);
}

// The kind is passed by reference because the search may change it. With no monster to aim at,
// kind 1 becomes 2 and a party member is returned. A nearest monster 2 comes back as target 6.
int SelectTarget::DefaultTarget(int& k, bool markRules) const {
    if (k == 0) return BCmdDefaultPartyTarget();
    if (k == 5) return actingSlot;
    const int monster = BCmdNearestMonsterTarget();
    if (monster != kNoTarget) return 4 + monster;
    const int member = BCmdFirstFreePartyTarget();
    if (member == kNoTarget) return kNoTarget;
    if (k == 1 || markRules) k = 2;
    return member;
}

// A refused move returns before anything is stored, so the selection before it stays as it was.
bool SelectTarget::MoveTo(int newScope, int newKind, int target) {
    if (!RuleAllows(newScope, newKind, false)) return false;
    if (target == kNoTarget) {
        target = DefaultTarget(newKind, false);
        if (target == kNoTarget) return false;
    }
    scope = newScope;
    kind = newKind;
    current = static_cast<uint16_t>(target);
    UiResetAllTaps();
    cBattleCommand::cModel& m = *owner->model;
    for (cBattleCommand::cCharMenu* menu : m.charMenus) menu->model->ClearHighlights();
    // The mode is set before marking, because MarkTarget looks for the target's row in this menu's
    // entries.
    if (actingSlot < 4) m.charMenus[actingSlot]->SetMode(ListModeOfKind(newKind));
    Mark(scope, kind, current, true);
    return true;
}

void SelectTarget::MarkTarget(int target, bool updateList) {
    if (target < 0 || target > 9) return;
    ShowCursor(target);
    // Party members take bits 0 to 3 and monsters bits 8 to 13: target 2 gives 0x0004, and target
    // 5 (monster 1) gives 1 << 9, or 0x0200.
    mask = static_cast<uint16_t>(mask | (target < 4 ? 1 << target : 1 << (target + 4)));
    if (!updateList || actingSlot > 3) return;
    // The list row of the marked target comes into view and takes the focus and the pad
    // cursor, so that the row the player sees chosen is the target marked, and the next
    // key moves on from it (not from the first row the list was built with).
    cBattleCommand::cCharMenu& menu = *owner->model->charMenus[actingSlot];
    const int entry = menu.model->EntryOfTarget(target);
    // A list without a row of the target's own (the grid's one button for everyone) keeps
    // its focus and pad where they are: there is no row to move them to.
    if (menu.model->entries[static_cast<size_t>(entry)].target != target) return;
    menu.model->ScrollToEntry(entry, false, false);
    menu.model->currentEntry = entry;
    menu.FocusButton(entry);
}

// Cursors and mask are cleared before the rule is tested, so a refusal leaves nothing marked. The
// default target and kind found here stay local; current and kind are not changed.
bool SelectTarget::Mark(int markScope, int markKind, int target, bool updateList) {
    for (int i = 0; i < 10; ++i) CloseCursor(i);
    mask = 0;
    selectAll->ShowIcon(markScope != 0);
    if (!RuleAllows(markScope, markKind, true)) return false;
    if (target == kNoTarget) {
        target = DefaultTarget(markKind, true);
        if (target == kNoTarget) return false;
    }
    const int side = BCmdFormationSide();
    const auto party = [&](int n) {
        // False just for the acting character's own turn as a kind 5 target. UpdateModel repeats
        // this test so that the region offered agrees with the mark.
        const bool notSelf = !(markScope == 0 && markKind == 5 && n == actingSlot);
        // The list follows a mark only in scope 0; with several marks, each would pull the focus
        // to its own row.
        if (BCmdIsPartyTargetable(n, notSelf)) MarkTarget(n, updateList && markScope == 0);
    };
    const auto fallen = [&](int n) {
        if (BCmdIsFallenTarget(n)) MarkTarget(n, updateList && markScope == 0);
    };
    const auto monster = [&](int m) {
        if (BCmdIsMonsterTargetable(m)) MarkTarget(4 + m, updateList && markScope == 0);
    };
    // Targets 0 and 1 mark slots 0 and 1, targets 2 and 3 mark slots 2 and 3.
    const auto half = [&](auto mark) {
        const int from = target > 1 ? 2 : 0;
        for (int n = from; n < from + 2; ++n) mark(n);
    };
    const auto all = [&](auto mark, int count) {
        for (int n = 0; n < count; ++n) mark(n);
    };
    const int single = markKind == 5 ? actingSlot : target;
    if (markScope == 0) {
        switch (markKind) {
            case 0:
            case 5: party(single); break;
            case 1: monster(target - 4); break;
            case 2: fallen(target); break;
            default: break;
        }
    } else if (markScope == 1) {
        switch (markKind) {
            case 0:
            case 5:
                if (side == 3) half(party);
                else all(party, 4);
                break;
            case 1:
                if (side == 2) {
                    // On side type 2 the marks stay in the target's own group: target 6 is monster
                    // 2, and every targetable monster whose group value equals that of monster 2
                    // is marked.
                    const bool group = BCmdMonsterGroup(target - 4);
                    for (int m = 0; m < 6; ++m)
                        if (BCmdMonsterGroup(m) == group) monster(m);
                } else {
                    all(monster, 6);
                }
                break;
            case 2:
                if (side == 3) half(fallen);
                else all(fallen, 4);
                break;
            default:
                all(party, 4);
                all(monster, 6);
                all(fallen, 4);
                break;
        }
    } else {
        // Scopes above 1 ignore the formation, so no half or group is split off.
        switch (markKind) {
            case 0:
            case 5: all(party, 4); break;
            case 1: all(monster, 6); break;
            case 2: all(fallen, 4); break;
            default:
                all(party, 4);
                all(monster, 6);
                all(fallen, 4);
                break;
        }
    }
    if (markScope != 0 && updateList && actingSlot < 4) {
        cBattleCommand::cCharMenu& menu = *owner->model->charMenus[actingSlot];
        menu.model->MarkAllTargets(menu.model->EntryOfTarget(target));
    }
    return true;
}

// Does nothing when no selection is active, so it can be called twice. The mask, current target
// and pending command are left in place.
void SelectTarget::End() {
    if (active == 0) return;
    SetCornerButtons(false);
    selectAll->view->Close();
    SetGroupEnabled(kSelectAllGroup, false);
    CloseView();
    active = 0;
}

void SelectTarget::Cancel() {
    End();
    ShowBackground();
}

void SelectTarget::ResetSelectAll() {
    selectAll->view->Create();
    if (selectAll->mode != 0) selectAll->ShowIcon(false);
}

// Any scope other than 0 goes back to 0. Passing current keeps the target, so switching to all and
// back returns to the same one.
bool SelectTarget::SwitchScope() {
    if (active == 0 || selectAllAllowed == 0) return false;
    return MoveTo(scope == 0 ? 1 : 0, kind, current);
}

void SelectTarget::DecideTarget(int) {
    if (active == 0 || actingSlot > 3) return;
    cBattleCommand& tree = *owner;
    cBattleCommand::cCharMenu& menu = *tree.model->charMenus[actingSlot];
    const int slot = actingSlot;
    cUiFlbBattleCommonWindowList* list = tree.model->palette->listWindow;
    const BCmdTargetFlags flags = menu.model->rememberedFlags;
    // A dual spell is decided in two passes. Until the list's repeat is 2, the first spell's
    // argument and mask are set aside and the palette opens again for the second; the next
    // decision issues both together.
    if (command == kDualSpellCommand && list != nullptr && list->repeat != 2) {
        if (!BCmdIsBattleGfxIdle()) return;
        menu.SetMode(0);
        // Saved because choosing the second spell overwrites them: Start zeroes the mask, and
        // SetPendingCommand replaces the argument.
        savedArgument = argument;
        savedMask = mask;
        End();
        ShowBackground();
        tree.model->palette->OpenSubWindow(kDualSpellCommand, slot, BCmdSlotCharacter(slot), 0);
        // The first target's kind and scope go in bytes 0 and 1, the second's in bytes 2 and 3.
        // Each pass writes its own pair and carries the other over.
        menu.SetRememberedFlags({static_cast<uint8_t>(kind), static_cast<uint8_t>(scope), flags[2], flags[3]});
        SndPlaySoundById(kSoundDecide);
        return;
    }
    // While the graphics are busy the selection stays open, so the decision can be made again.
    if (!BCmdIsBattleGfxIdle()) return;
    if (command == kDualSpellCommand) {
        menu.SetRememberedFlags({flags[0], flags[1], static_cast<uint8_t>(kind), static_cast<uint8_t>(scope)});
        BCmdIssueCommand(1, 1, slot, kDualSpellCommand, savedArgument, savedMask, argument, mask);
    } else {
        menu.SetRememberedFlags({static_cast<uint8_t>(kind), static_cast<uint8_t>(scope), 0xFF, 0xFF});
        BCmdIssueCommand(1, 1, slot, command, argument, mask, 0, 0);
    }
    End();
    SndPlaySoundById(kSoundDecide);
}

void SelectTarget::UpdateModel() {
    if (active == 0) return;
    for (int n = 0; n < 4; ++n) {
        const bool notSelf = !(scope == 0 && kind == 5 && n == actingSlot);
        const bool open = BCmdIsPartyTargetable(n, notSelf) || BCmdIsFallenTarget(n);
        const bool excluded = command == 12 && argument == 18 && n == actingSlot;
        if (open && !excluded) PlaceRegion(n);
        else CloseRegion(n);
    }
    for (int m = 0; m < 6; ++m) {
        if (BCmdIsMonsterTargetable(m)) PlaceRegion(4 + m);
        else CloseRegion(4 + m);
    }
    bool dropped = false;
    bool currentDropped = false;
    for (int m = 0; m < 6; ++m) {
        if ((mask >> (8 + m) & 1) == 0 || BCmdIsMonsterTargetable(m)) continue;
        dropped = true;
        currentDropped = currentDropped || current == 4 + m;
        CloseCursor(4 + m);
        mask = static_cast<uint16_t>(mask & ~(1 << (8 + m)));
    }
    // The current target goes along with the marks: to the living monster the mark jumps
    // to, or, when a killed current target leaves other monsters marked, to the first of
    // them; a switch of select-all on and off comes back to it, and the list's focus and
    // pad stand on its row.
    if (dropped && (mask & 0x3F00) == 0) {
        // Example: the mask is 0x0200, monster 1 can no longer be targeted and monster 3 is the
        // first that can. The mask drops to 0, current becomes 7 and the new mask is 0x0800.
        for (int m = 0; m < 6; ++m)
            if (BCmdIsMonsterTargetable(m)) {
                current = static_cast<uint16_t>(4 + m);
                MarkTarget(4 + m, true);
                break;
            }
    } else if (currentDropped) {
        for (int m = 0; m < 6; ++m)
            if ((mask >> (8 + m) & 1) != 0) {
                current = static_cast<uint16_t>(4 + m);
                MarkTarget(4 + m, true);
                break;
            }
    }
    const ButtonState* keys = AppGetButtonState();
    // Rule 4 is left out because the roulette moves the mark itself.
    if (BCmdIsPaused() || keys == nullptr || (keys->pressed & kSideSwitchKeys) == 0 || rule == 4) return;
    int newKind = kind;
    int target = current;
    // From the party, the first fallen member is tried before the first monster. If neither is
    // found, target stays kNoTarget and MoveTo looks for a default of kind 1.
    if (kind == 0) {
        target = kNoTarget;
        for (int n = 0; n < 4 && target == kNoTarget; ++n)
            if (BCmdIsFallenTarget(n)) target = n, newKind = 2;
        if (target == kNoTarget) {
            const int monster = BCmdFirstMonsterTarget();
            if (monster != kNoTarget) target = 4 + monster;
            newKind = 1;
        }
    } else if (kind == 1 || kind == 2) {
        target = actingSlot;
        newKind = 0;
    }
    // MoveTo stands first in the condition, so the move is made even where the sound is held back.
    // A rule that refuses the new kind makes the key silent as well.
    if (MoveTo(scope, newKind, target) && rule != 5 && scope != 3) SndPlaySoundById(kSoundDecide);
}

namespace {

// The kind is written even when the result is false, so use it only after a true result.
bool CanMarkAs(int index, int& kind) {
    if (index >= 4) {
        kind = 1;
        return BCmdIsMonsterTargetable(index - 4);
    }
    if (BCmdIsPartyTargetable(index, true)) {
        kind = 0;
        return true;
    }
    kind = 2;
    return BCmdIsFallenTarget(index);
}

}  // namespace

void SelectTarget::UpdateRoulette() {
    // The counter rests one below 0, so that the first frame of a roulette steps. The rule
    // outlives the selection: the mark runs only until the player confirms.
    if (rule != 4 || active == 0) {
        rouletteCounter = -1;
        return;
    }
    ++rouletteCounter;
    // Steps at counts 0, 4, 8 and so on, one move in every four calls.
    if (rouletteCounter % 4 != 0) return;
    int from = -1;
    for (int i = 0; i < 10; ++i)
        if (IsCursorShown(i)) {
            from = i;
            break;
        }
    // Nine steps try every other position once, wrapping round: from 8 the order is 9, 0, 1 up to
    // 7. If none can be marked, the mark stays where it is.
    for (int step = 1; step <= 9; ++step) {
        const int index = ((from < 0 ? 0 : from) + step) % 10;
        int markKind = 0;
        if (!CanMarkAs(index, markKind)) continue;
        MoveTo(0, markKind, index);
        if (actingSlot < 4) {
            cBattleCommand::cCharMenu& menu = *owner->model->charMenus[actingSlot];
            menu.model->Refresh(false, true);
            menu.model->ScrollToEntry(menu.model->EntryOfTarget(index), false, false);
        }
        return;
    }
}

// The view comes after the model so that it works from marks already cleared of lost monsters; a
// roulette step reaches UpdateView on the next call.
void SelectTarget::Update() {
    UpdateModel();
    UpdateView();
    UpdateRoulette();
}

// The button focus and the palette's windows are closed even when no target is being chosen.
void cBattleCommand::cControl::CancelTargetSelection() {
    cBattleCommand& tree = *owner;
    tree.CloseCommandButtonFocus();
    if (tree.model->palette != nullptr) tree.model->palette->CloseAll(false);
    cSelectTarget* target = tree.model->selectTarget;
    if (target != nullptr && target->IsSelecting()) target->Cancel();
}
