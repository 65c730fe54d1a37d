// The battle menu's target choice: the initial targets of a confirmed action, the target
// selection state 56 (manual cursor or roulette) and the target cursor moves.
#include <cstdint>

#include "game/battle/battle_menu_dispatch.h"
#include "game/battle/battle_menu_targets.h"
#include "game/battle_display/battle_animation_scripts.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

using emu::kA;
using emu::kX;

// State 56 is handed over in A as the state that follows once the initial targets are set. From
// then on the selection runs one step per dispatch, working on the two target masks, the group
// index and the cursor position in work RAM, until Commit or Leave writes the saved return state
// back into the state byte.
constexpr uint32_t kTargetSelectionState = 56;
constexpr uint32_t kListReopenState = 64;
constexpr uint32_t kPartyGroupA = wram::kBMenuTargetGroups + 6;
// Bit 0 of a group number tells the side (0 monsters, 1 party) and bit 1 which of the side's two
// groups, so adding or subtracting 2 changes the group but keeps the side.
constexpr uint32_t kMonsterGroupA = 0, kPartyA = 1, kMonsterGroupB = 2, kPartyB = 3;
// Read right after a vertical monster search as the position found; 0xFF means that none was.
constexpr uint32_t kDirectionSearchResult = 0x02000075;

// A member counts only while its bit is set in all four masks, so losing one of them takes it out
// of every choice below. The value is worked out anew on each call, since members can drop out
// while the menu is open.
uint8_t PartyTargetable() {
    return wram::kPartyPresent.Get() & EmuMapRead8(wram::kBattleSheetShown) & wram::kPartyShownMask.Get() &
           wram::kPartyNotOnMonsterSide.Get();
}
uint8_t MonsterTargetable() { return wram::btl::kMonsterCandidates.Get(); }
uint8_t GroupMask(uint32_t group) { return EmuMapRead8(wram::kBMenuTargetGroupMasks + (group & 3)); }
// The group's members that can be targeted now.
uint8_t GroupTargetable(uint32_t group) { return GroupMask(group) & (group & 1 ? PartyTargetable() : MonsterTargetable()); }

uint32_t ActingSlot() { return wram::kBattleSlotByte.Get(); }
// The bit of a slot 0-5; slots beyond have none.
uint8_t SlotBit(uint32_t slot) { return slot < 6 ? static_cast<uint8_t>(1u << slot) : 0; }

void SetGroup(uint32_t group) { wram::kBMenuTargetGroupIndex.Set(group); }
uint32_t Group() { return wram::kBMenuTargetGroupIndex.Get(); }

void ClearChoice() {
    wram::kBMenuPartyTargetMask.Set(0);
    wram::kBMenuMonsterTargetMask.Set(0);
    wram::kBMenuGroupTargetFlag.Set(0);
}
void SingleMonster(uint32_t bit, uint32_t index) {
    wram::kBMenuMonsterTargetMask.Set(bit);
    wram::kBMenuPartyTargetMask.Set(0);
    wram::kBMenuGroupTargetFlag.Set(0);
    wram::kBMenuTargetCursorIndex.Set(index);
}
void SingleParty(uint32_t bit, uint32_t index) {
    wram::kBMenuPartyTargetMask.Set(bit);
    wram::kBMenuMonsterTargetMask.Set(0);
    wram::kBMenuGroupTargetFlag.Set(0);
    wram::kBMenuTargetCursorIndex.Set(index);
}

// bit and index mean something only when ok is true; after a failed search they are register
// leftovers.
struct Found {
    bool ok;
    uint8_t bit;
    uint8_t index;
};
Found Search(void (*search)()) {
    // The search answers in the machine registers: carry for success, A for the slot's bit, X for
    // its position in the group row. They have to be picked up before another call changes them.
    search();
    return {emu::Carry(), static_cast<uint8_t>(emu::Get<8>(kA)), static_cast<uint8_t>(emu::Get<16>(kX))};
}
bool Moved(void (*move)()) {
    move();
    return emu::Carry();
}

bool InPartyGroupA(uint32_t slot) {
    // Only the first four positions of the row are compared, the same four that the cursor steps
    // walk through.
    for (uint32_t i = 0; i < 4; ++i)
        if (EmuMapRead8(kPartyGroupA + i) == slot) return true;
    return false;
}

void RequestCursorSound() { wram::btl::kMenuCursorSound.Set(wram::btl::kMenuCursorSound.Get() + 1); }
void RequestConfirmSound() { wram::btl::kMenuConfirmSound.Set(wram::btl::kMenuConfirmSound.Get() + 1); }

void ChooseWholeGroup() {
    // Only the mask of the group's own side is written; the other side's mask keeps its value, so
    // the caller must already be on the right side.
    const uint32_t group = Group();
    if (group & 1)
        wram::kBMenuPartyTargetMask.Set(PartyTargetable() & GroupMask(group));
    else
        wram::kBMenuMonsterTargetMask.Set(MonsterTargetable() & GroupMask(group));
    wram::kBMenuGroupTargetFlag.Set(1);
}

void Commit() {
    // This has to come first: it copies the masks into the command record and uses the second-part
    // flag to pick the fields, and both are changed below.
    BMenuCommitCommandTarget();
    ClearChoice();
    wram::kBMenuStateByte.Set(wram::kBMenuReturnState.Get());
    // The first choice of a two-part command only marks that the second is due. The menu goes back
    // to the return state with no close request, and the next commit fills the second set of
    // fields and then closes.
    if (wram::kTwoPartCommand.Get() != 0 && wram::kCommandSecondPart.Get() == 0) {
        wram::kCommandSecondPart.Set(1);
        return;
    }
    wram::kBMenuCloseRequest.Set(wram::kBMenuCloseRequest.Get() + 1);
    wram::kBMenuCommandCounter.Set(wram::kBMenuCommandCounter.Get() + 1);
}

void Leave() {
    ClearChoice();
    wram::kBMenuStateByte.Set(wram::kBMenuReturnState.Get());
    // Giving up also drops a half-made two-part command, so the next commit writes the first
    // choice again.
    wram::kCommandSecondPart.Set(0);
}

// One step of the roulette onto the next targetable slot: monster slots 0-7, then party
// slots 0-7. The walk goes round once at most; with nothing targetable it changes nothing.
void RouletteStep() {
    const uint8_t party = PartyTargetable(), monsters = MonsterTargetable();
    // The loop below ends only on a targetable slot, so without this test it would never return.
    if (party == 0 && monsters == 0) return;
    for (;;) {
        RequestCursorSound();
        // Bit 3 of the position picks the side and the low three bits the slot. From 7 the next
        // position is 8, party slot 0; from 15 it is 16, whose bit 3 is clear, so monster slot 0
        // follows. Skipped positions raise the sound request too.
        const uint8_t position = static_cast<uint8_t>(wram::kTargetRoulettePosition.Get() + 1);
        wram::kTargetRoulettePosition.Set(position);
        const uint8_t bit = static_cast<uint8_t>(1u << (position & 7));
        if (position & 8) {
            if (party & bit) {
                wram::kBMenuPartyTargetMask.Set(bit);
                wram::kBMenuMonsterTargetMask.Set(0);
                return;
            }
        } else if (monsters & bit) {
            wram::kBMenuMonsterTargetMask.Set(bit);
            wram::kBMenuPartyTargetMask.Set(0);
            return;
        }
    }
}

enum class Next { ConfirmAndCancel, Done };

Next RunRoulette() {
    const uint8_t frame = wram::btl::kFrameCounter.Get();
    // The roulette has three phases, tested last phase first. Before the confirm press it steps on
    // every fourth frame; after it, on every eighth frame while the countdown runs; once stopped,
    // it holds its target and counts every call down to the commit.
    if (wram::kTargetRouletteStopped.Get() != 0) {
        wram::kTargetRouletteCountdown.Set(wram::kTargetRouletteCountdown.Get() - 1);
        if (wram::kTargetRouletteCountdown.Get() == 0) {
            Commit();
            return Next::Done;
        }
        return Next::ConfirmAndCancel;
    }
    if (wram::kTargetRouletteStarted.Get() == 0) {
        if ((frame & 3) == 0) RouletteStep();
        return Next::ConfirmAndCancel;
    }
    if (frame & 7) return Next::ConfirmAndCancel;
    // The count drops before the step, so the last count stops instead of stepping: a countdown of
    // 11 gives ten more steps and stops at the eleventh.
    wram::kTargetRouletteCountdown.Set(wram::kTargetRouletteCountdown.Get() - 1);
    if (wram::kTargetRouletteCountdown.Get() == 0) {
        wram::kTargetRouletteStopped.Set(1);
        wram::kTargetRouletteCountdown.Set(0x20);  // the hold before the commit
        wram::kBMenuGroupTargetFlag.Set(1);
        // Done makes the caller skip the confirm and cancel buttons for this frame.
        return Next::Done;
    }
    RouletteStep();
    return Next::ConfirmAndCancel;
}

// Left and right on a side whose groups cannot take a movable cursor: the other group of
// the same side, when that side has anyone to target.
bool SwitchGroup(uint8_t directions) {
    const uint32_t group = Group();
    uint32_t tried;
    // Left is possible only from the second group of a side and right only from the first: left
    // from group 3 tries group 1, while left from group 1 changes nothing. With both bits set,
    // left wins.
    if (directions & 0x02) {
        if (!(group & 2)) return false;
        tried = group - 2;
    } else {
        if (group & 2) return false;
        tried = group + 2;
    }
    // BMenuGroupHasTargets takes the group in A and answers in carry.
    emu::Put<8>(kA, tried);
    BMenuGroupHasTargets();
    if (!emu::Carry()) return false;
    // The group must be set before ChooseWholeGroup, which reads it to pick the side and the
    // members.
    SetGroup(tried);
    ChooseWholeGroup();
    return true;
}

void ReadDirections(uint8_t directions) {
    if (directions & 0x0F) RequestCursorSound();
    // The whole byte is compared, so a diagonal such as 0x09 requests the sound but moves nothing.
    switch (directions) {
        case 0x08: BMenuMoveTargetUp(); break;
        case 0x04: BMenuMoveTargetDown(); break;
        case 0x02: BMenuMoveTargetLeft(); break;
        case 0x01: BMenuMoveTargetRight(); break;
        default: break;
    }
}

// Page buttons and directions of a movable cursor.
void ReadCursorButtons(uint8_t kind, uint8_t buttons, uint8_t directions) {
    const uint8_t page = buttons & 0x30;
    // Exactly one page button counts; both together (0x30) are ignored. Kind bit 0x20 lets it
    // widen the choice to the whole group, and the directions are then not read in this frame.
    // Without that bit only the sound is added.
    if (page == 0x10 || page == 0x20) {
        RequestCursorSound();
        if (kind & 0x20) {
            ChooseWholeGroup();
            return;
        }
    }
    ReadDirections(directions);
}

void ReadConfirmAndCancel(uint8_t kind, uint8_t buttons) {
    if (buttons & 0x80) {
        RequestConfirmSound();
        if (!(kind & 0x80)) {
            Commit();
            return;
        }
        // For a roulette the first press starts the slowdown rather than committing; later presses
        // only request the sound. The random low three bits plus 8 give a countdown of 8 to 15.
        if (wram::kTargetRouletteStarted.Get() == 0) {
            wram::kTargetRouletteStarted.Set(1);
            BAnimRandom();
            wram::kTargetRouletteCountdown.Set((emu::Get<8>(kA) & 7) + 8);
        }
    }
    // A started roulette can no longer be cancelled. As the flag is set just above, a cancel in
    // the same frame as the starting press is ignored too.
    if ((wram::btl::kMenuPadCancel.Get() & 0x80) && wram::kTargetRouletteStarted.Get() == 0) {
        RequestConfirmSound();
        Leave();
    }
}

// The party cursor steps row by row through both party groups until it stands on a member
// that can be targeted; a full round of eight rows ends where it began.
void StepPartyCursor(void (*step)()) {
    for (int rows = 0; rows < 8; ++rows) {
        // A step wraps the position within 0-3 and changes the party group when it wraps: forward
        // from group 1, position 3 leads to group 3, position 0. The group mask is therefore read
        // after the step.
        step();
        BMenuTargetAtCursor();
        const uint8_t slot = static_cast<uint8_t>(emu::Get<8>(kA));
        if (slot & 0x80) continue;
        const uint8_t chosen = GroupMask(Group()) & SlotBit(slot) & PartyTargetable();
        if (chosen != 0) {
            SingleParty(chosen, wram::kBMenuTargetCursorIndex.Get());
            return;
        }
    }
}

void MoveVertically(void (*find)(), void (*step)()) {
    if (Group() & 1) {
        StepPartyCursor(step);
        return;
    }
    // Monsters are picked by where they stand on screen, not by their order in the row. When none
    // lies in the direction, the choice and the cursor stay as they are.
    find();
    const uint8_t index = EmuMapRead8(kDirectionSearchResult);
    if (index == 0xFF) return;
    // BMenuTargetAtCursor looks up the slot through the cursor index, so the index must be stored
    // first.
    wram::kBMenuTargetCursorIndex.Set(index);
    BMenuTargetAtCursor();
    const uint8_t slot = static_cast<uint8_t>(emu::Get<8>(kA));
    SingleMonster(GroupMask(Group()) & MonsterTargetable() & SlotBit(slot), index);
}

// Kind bit 0x02 keeps the cursor on its side; moves between the two groups of one side do not ask
// for it.
bool CrossingAllowed() { return (wram::kBMenuTargetKind.Get() & 0x02) == 0; }

// A first-member search into `group`; found: the single target there.
bool LandIn(uint32_t group, void (*search)()) {
    const Found found = Search(search);
    // On failure the masks, the cursor and the group are all left unchanged, so a caller can try
    // another group or stay.
    if (!found.ok) return false;
    if (group & 1)
        SingleParty(found.bit, found.index);
    else
        SingleMonster(found.bit, found.index);
    SetGroup(group);
    return true;
}

// From the party into monster group A on its left.
void PartyToMonsterGroupA() {
    if (CrossingAllowed() && GroupTargetable(kMonsterGroupA)) {
        SetGroup(kMonsterGroupA);
        if (LandIn(kMonsterGroupA, BMenuDefaultTargetGroup0)) return;
    }
    // Reached when crossing is barred or group A offers no target; the masks and the cursor
    // position are not touched.
    SetGroup(kPartyA);
}

// From party group A into monster group B on its right.
void PartyToMonsterGroupB() {
    if (CrossingAllowed() && GroupTargetable(kMonsterGroupB)) {
        SetGroup(kMonsterGroupB);
        if (LandIn(kMonsterGroupB, BMenuDefaultTargetGroup2)) return;
    }
    SetGroup(kPartyA);
}

bool IntoPartyGroupA() {
    // The tests run from left to right and only LandIn changes anything, so false means that the
    // old choice still stands.
    return CrossingAllowed() && GroupTargetable(kPartyA) && LandIn(kPartyA, BMenuDefaultTargetGroup1);
}

}  // namespace

extern "C" {

void BMenuBeginTargeting() {
    emu::Put<8>(kA, kTargetSelectionState);
    BMenuBeginTargetingInto();
}

void BMenuBeginTargetingFromList() {
    // The state byte is overwritten before the common part saves it as the return state. Both
    // Commit and Leave then lead to state 64, which reopens the list confirmed last.
    wram::kBMenuStateByte.Set(kListReopenState);
    emu::Put<8>(kA, kTargetSelectionState);
    BMenuBeginTargetingInto();
}

void BMenuBeginTargetingInto() {
    // Taken out of A at once, because the searches below return their results in the same
    // register.
    const uint8_t next = static_cast<uint8_t>(emu::Get<8>(kA));
    // Saved before the state byte gets its new value at the end; this is where Commit and Leave go
    // back to.
    wram::kBMenuReturnState.Set(wram::kBMenuStateByte.Get());
    ClearChoice();
    SetGroup(0);
    wram::kBMenuTargetCursorIndex.Set(0);
    wram::kTargetRouletteStarted.Set(0);
    wram::kTargetRouletteCountdown.Set(0);
    wram::kTargetRouletteStopped.Set(0);

    const uint8_t kind = wram::kBMenuTargetKind.Get();
    const uint8_t party = PartyTargetable(), monsters = MonsterTargetable();
    const uint32_t acting = ActingSlot();
    const uint8_t reach = kind & 0x0C;
    // The kind bits are tested in order, and the first match decides. Kind 0x4C takes all
    // monsters, 0x44 both sides, 0x48 one monster group and 0x41 a single monster with a movable
    // cursor. Bit 0x80 overrides the others and starts from the acting member, which gives the
    // roulette a non-empty mask; with both masks empty the selection would end before its first
    // step.
    if (kind & 0x80 || kind == 2) {
        wram::kBMenuPartyTargetMask.Set(SlotBit(acting));
    } else if (reach == 0x0C) {
        if (kind & 0x40)
            wram::kBMenuMonsterTargetMask.Set(monsters);
        else
            wram::kBMenuPartyTargetMask.Set(party);
        wram::kBMenuGroupTargetFlag.Set(1);
    } else if (reach == 0x04) {
        wram::kBMenuPartyTargetMask.Set(party);
        wram::kBMenuMonsterTargetMask.Set(monsters);
        wram::kBMenuGroupTargetFlag.Set(1);
    } else if (reach == 0x08) {
        if (kind & 0x40) {
            const uint8_t inA = monsters & GroupMask(kMonsterGroupA);
            // Group A is preferred, and B is taken only when A has nobody left: with monsters 0x0C
            // and a group A mask of 0x03, inA is 0 and the choice comes from group B.
            wram::kBMenuMonsterTargetMask.Set(inA != 0 ? inA : monsters & GroupMask(kMonsterGroupB));
            SetGroup(inA != 0 ? kMonsterGroupA : kMonsterGroupB);
        } else {
            const uint32_t group = InPartyGroupA(acting) ? kPartyA : kPartyB;
            wram::kBMenuPartyTargetMask.Set(party & GroupMask(group));
            SetGroup(group);
        }
        wram::kBMenuGroupTargetFlag.Set(1);
    } else if (kind & 0x40) {
        // One monster: the rightmost of group A, else the leftmost of group B. With none
        // to target at all the choice stays empty and the selection ends at once.
        Found found = Search(BMenuDefaultTargetGroup0);
        if (found.ok) {
            SetGroup(kMonsterGroupA);
        } else {
            found = Search(BMenuDefaultTargetGroup2);
            // The leftovers of a failed search must not end up as a target mask or a cursor
            // position.
            if (!found.ok) found = {false, 0, 0};
            SetGroup(kMonsterGroupB);
        }
        wram::kBMenuMonsterTargetMask.Set(found.bit);
        wram::kBMenuTargetCursorIndex.Set(found.index);
    } else {
        wram::kBMenuPartyTargetMask.Set(SlotBit(acting));
        SetGroup(InPartyGroupA(acting) ? kPartyA : kPartyB);
        wram::kBMenuTargetCursorIndex.Set(acting);
    }
    // Kinds with bit 0x10 are committed without any input on the next step, so only the masks
    // matter and the group flag is taken back.
    if (kind & 0x10) wram::kBMenuGroupTargetFlag.Set(0);
    wram::kBMenuStateByte.Set(next);
}

void BMenuRunTargetSelection() {
    // A close request raised elsewhere ends the selection before anything is committed.
    if (wram::kBMenuCloseRequest.Get() != 0) {
        Leave();
        return;
    }
    const uint8_t kind = wram::kBMenuTargetKind.Get();
    // Tested before the check for remaining targets, so these kinds commit even with empty masks.
    if (kind & 0x10) {
        Commit();
        return;
    }
    // Targets can disappear while the player is choosing. The selection ends only when none of the
    // chosen ones is left: a party mask of 0x03 with 0x02 still targetable goes on.
    if ((PartyTargetable() & wram::kBMenuPartyTargetMask.Get()) == 0 &&
        (MonsterTargetable() & wram::kBMenuMonsterTargetMask.Get()) == 0) {
        Leave();
        return;
    }
    wram::btl::kTargetKindCopy.Set(kind);
    const uint16_t pad = wram::btl::kMenuPadPressed.Get();
    // The low byte holds the confirm and page buttons, the high byte the directions: 0x0180 is
    // confirm together with right.
    const uint8_t buttons = pad & 0xFF, directions = pad >> 8;
    if (kind & 0x80) {
        if (RunRoulette() == Next::Done) return;
    } else {
        // True for a one-group kind (0x08) without the both-sides bit 0x04 and without the movable
        // cursor bit 0x01. Kind 0x09 has a cursor and goes through ReadCursorButtons instead.
        const bool groupsOnly = (kind & 0x0D) == 0x08;
        bool switched = false;
        if (groupsOnly && (directions & 0x03)) {
            RequestCursorSound();
            switched = SwitchGroup(directions);
        }
        if (!switched && (kind & 0x01)) ReadCursorButtons(kind, buttons, directions);
    }
    // Read after the movement, so a direction and confirm in the same frame commit the target just
    // moved to.
    ReadConfirmAndCancel(kind, buttons);
}

void BMenuMoveTargetDown() { MoveVertically(BMenuFindTargetDown, BMenuStepTargetForward); }
void BMenuMoveTargetUp() { MoveVertically(BMenuFindTargetUp, BMenuStepTargetBack); }

void BMenuMoveTargetLeft() {
    // The code tells how the groups stand from left to right, as the moves here and in
    // BMenuMoveTargetRight show: 0 is monsters then party, 1 is party then monster group B, 2 is
    // monster group A, party, monster group B, and 3 is party group A, monster group B, party
    // group B. Above 3, this move acts as for 0.
    uint32_t code = wram::kArrangementCode.Get();
    if (code > 3) code = 0;
    const uint32_t group = Group();
    if (group & 1) {
        if (code == 0 || code == 2) {
            PartyToMonsterGroupA();
        } else if (code == 3 && group == kPartyB) {
            // Between the two party groups stands monster group B. If it can't be entered, the
            // cursor jumps over it to party group A, which needs no crossing permission as the
            // side stays the same.
            if (CrossingAllowed() && GroupTargetable(kMonsterGroupB)) {
                SetGroup(kMonsterGroupB);
                // The cursor comes in from the right here, so group B is searched in the
                // preference order otherwise used for group A.
                if (!LandIn(kMonsterGroupB, BMenuDefaultTargetGroup2Alt)) SetGroup(kPartyB);
            } else if (!(GroupTargetable(kPartyA) && LandIn(kPartyA, BMenuDefaultTargetGroup1))) {
                SetGroup(kPartyB);
            }
        }
        return;
    }
    // The cursor leaves its group only when no targetable monster of that group lies to the left.
    if (Moved(BMenuMoveTargetLeftInGroup)) {
        if (code == 1) SetGroup(kMonsterGroupB);
        return;
    }
    switch (code) {
        case 1:
            if (!IntoPartyGroupA()) SetGroup(kMonsterGroupB);
            break;
        case 2:
            // Group A is the left end, so nothing happens there. From group B the party comes
            // first; if crossing is barred or no member can be targeted, the cursor passes over to
            // monster group A.
            if (group == kMonsterGroupA || IntoPartyGroupA()) break;
            if (GroupTargetable(kMonsterGroupA)) LandIn(kMonsterGroupA, BMenuDefaultTargetGroup0);
            break;
        case 3: IntoPartyGroupA(); break;
        default: break;
    }
}

void BMenuMoveTargetRight() {
    const uint32_t code = wram::kArrangementCode.Get();
    const uint32_t group = Group();
    if (group & 1) {
        if (code == 1 || code == 2) {
            PartyToMonsterGroupB();
        } else if (code == 3 && group == kPartyA) {
            // The mirror of the left move: from party group A into the monsters, or past them to
            // party group B when they can't be entered. Group B is entered from its left, so its
            // usual preference order applies.
            if (CrossingAllowed() && GroupTargetable(kMonsterGroupB)) {
                SetGroup(kMonsterGroupB);
                if (!LandIn(kMonsterGroupB, BMenuDefaultTargetGroup2)) SetGroup(kPartyA);
            } else if (!(GroupTargetable(kPartyB) && LandIn(kPartyB, BMenuDefaultTargetGroup3))) {
                SetGroup(kPartyA);
            }
        }
        return;
    }
    if (Moved(BMenuMoveTargetRightInGroup)) return;
    switch (code) {
        case 0: IntoPartyGroupA(); break;
        case 2:
            // Here group B is the right end. From group A the party is tried first, then the
            // monsters beyond it.
            if (group == kMonsterGroupB || IntoPartyGroupA()) break;
            if (GroupTargetable(kMonsterGroupB)) LandIn(kMonsterGroupB, BMenuDefaultTargetGroup2);
            break;
        case 3:
            // Right of the monsters stands party group B, which is why this case doesn't use
            // IntoPartyGroupA as the left move does.
            if (CrossingAllowed() && GroupTargetable(kPartyB)) LandIn(kPartyB, BMenuDefaultTargetGroup3);
            break;
        default: break;
    }
}

}  // extern "C"
