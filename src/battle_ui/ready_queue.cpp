// The ready queue of the command tree: party slots in the order their commands became due,
// the active menu chosen from its front, auto-battle issuing each due slot's remembered
// command, and the repair of remembered commands that no longer fit the battle.
#include <algorithm>
#include <vector>

#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/parts/battle_views.h"
#include "store/achievements.h"
#include "store/param_record.h"
#include "store/menu_game_data.h"
#include "native/battle_native.h"
#include "render/battle_state.h"
#include "render/xp_graphics.h"
#include "ui/tap_group.h"

namespace {

// Keeps the party slots whose commands are due in a queue and gives the front one's menu the
// focus, or issues its remembered command when auto-battle is on. Changes to the queue lead to
// ActivateNext, which drops absent or out slots from the front before it picks one. AutoIssue
// loads the character's remembered record, lets ValidateRememberedCommand fit it to the current
// commands, items, MP and targets, and issues the result. Target words hold party slots in bits
// 0-3 and monsters in bits 8-13. The queue goes by slot, the remembered record and its flags by
// character.
constexpr int kAllSelectRegion = 4;
constexpr int kFirstCharMenuGroup = 11;
constexpr int kMemberEntry = 7;
constexpr int kSpecialMoveCommand = 10;
constexpr int kNoTarget = 0xFFFF;

MobileOptionView& Options() { return cMobileAdditionalParam::GetInstance()->Options(); }
bool AutoBattle() { return Options().IsAutoBattle(); }
// Character 255 marks a slot with nobody in it.
bool Present(int slot) { return BCmdSlotCharacter(slot) != 255; }
bool ReadyNotOut(int slot) { return BCmdIsSlotReady(slot) && !BCmdIsSlotStatusOut(slot); }
// ValidateRememberedCommand answers false for these, which sends AutoIssue to its switch: 7 and 15
// are started in their own way there, 255 only leaves the queue.
bool NeverAutomatic(int command) { return command == 7 || command == 15 || command == 255; }

// The commands that stand as the fallback when the first entry holds one of them.
bool IsOwnFallback(int command) {
    return command == 0 || command == 16 || command == 18 || command == 22 || command == 29;
}

// Low byte first: the bytes 0x34, 0x12 give 0x1234.
int Word(const uint8_t* r, int i) { return r[2 * i] | r[2 * i + 1] << 8; }

// Answers the first table byte that is not 255, not its index; 0 when all 256 are 255.
int FirstTableArgument() {
    for (int n = 0; n < 256; ++n)
        if (BCmdTableByte261E(n) != 255) return BCmdTableByte261E(n);
    return 0;
}

// Command 16 is aimed at the acting slot itself, so slot 2 gets mask 4; other commands leave the
// target to DefaultTargetMask.
BCmdCommandRecord FreshRecord(int slot, int command) {
    BCmdCommandRecord r;
    r.command = command;
    if (command == 16) {
        r.argument = FirstTableArgument();
        r.mask = 1 << slot;
    }
    return r;
}

// A record carries two pairs, argument with mask and value with extra. These two pick a member of
// pair 0 or 1, so that one repair routine serves both.
int& FirstOf(BCmdCommandRecord& r, int which) { return which == 0 ? r.argument : r.value; }
int& SecondOf(BCmdCommandRecord& r, int which) { return which == 0 ? r.mask : r.extra; }

void TargetByteFlags(int byte, uint8_t& kind, uint8_t& scope) {
    BCmdTargetRule rule;
    BCmdDecodeTargetByte(byte, rule);
    kind = static_cast<uint8_t>(rule.kind);
    scope = static_cast<uint8_t>(rule.scope);
}

// Fallen slots 1 and 3 give 2 + 8 = 10.
int FallenMask() {
    int w = 0;
    for (int j = 0; j < 4; ++j)
        if (BCmdIsFallenTarget(j)) w |= 1 << j;
    return w;
}
int FirstFallenBit() {
    for (int j = 0; j < 4; ++j)
        if (BCmdIsFallenTarget(j)) return 1 << j;
    return 0;
}
// The range leaves out `to`: 0, 4 covers the party, 2, 4 its second half.
int TargetableMembers(int from, int to) {
    int w = 0;
    for (int j = from; j < to; ++j)
        if (BCmdIsPartyTargetable(j, true)) w |= 1 << j;
    return w;
}
// Targetable monsters, of one group (0 or 1) or of both (-1).
int TargetableMonsters(int group = -1) {
    // Monsters 0 and 2 give 0x100 + 0x400 = 0x500.
    int w = 0;
    for (int n = 0; n < 6; ++n)
        if (BCmdIsMonsterTargetable(n) && (group < 0 || static_cast<int>(BCmdMonsterGroup(n)) == group)) w |= 1 << (8 + n);
    return w;
}
int NearestMonsterBit() {
    const int n = BCmdNearestMonsterTarget();
    // The test must come before the shift, since kNoTarget would shift far beyond the width of an
    // int.
    return n == kNoTarget ? 0 : 1 << (8 + n);
}
int NearestMonsterGroup() {
    const int n = BCmdNearestMonsterTarget();
    // Without a nearest monster this answers group 0, so callers still have to expect an empty
    // mask.
    return n == kNoTarget ? 0 : static_cast<int>(BCmdMonsterGroup(n));
}

// One target drawn over the party (each slot once as targetable, once more as fallen)
// and the targetable monsters.
int RandomTargetWord() {
    std::vector<int> candidates;
    for (int j = 0; j < 4; ++j) {
        if (BCmdIsPartyTargetable(j, true)) candidates.push_back(1 << j);
        if (BCmdIsFallenTarget(j)) candidates.push_back(1 << j);
    }
    for (int n = 0; n < 6; ++n)
        if (BCmdIsMonsterTargetable(n)) candidates.push_back(1 << (8 + n));
    const int count = static_cast<int>(candidates.size());
    // With no candidates nothing is drawn, as the range would run from 0 to -1; the result is then
    // the empty word 0.
    const int r = count == 0 ? 0 : UiRandomRange(0, count - 1);
    return r >= 0 && r < count ? candidates[static_cast<size_t>(r)] : 0;
}

}  // namespace

// ---- the remembered record -----------------------------------------------------------------

BCmdCommandRecord BCmdRememberedCommand(int character) {
    const uint8_t* r = Options().GetCommandMemory(character);
    return {Word(r, 0), Word(r, 1), Word(r, 2), Word(r, 3), Word(r, 4)};
}

// Bytes 0 and 1 are kind and scope for the record's first target word, bytes 2 and 3 for the
// second.
BCmdTargetFlags BCmdRememberedFlags(int character) {
    const uint8_t* f = Options().GetCommandMemoryFlags(character);
    return {f[0], f[1], f[2], f[3]};
}

// Writes the layout that BCmdRememberedCommand reads. Each value keeps only its low 16 bits, so -1
// would come back as 65535.
void BCmdStoreRememberedCommand(int character, const BCmdCommandRecord& record) {
    const int words[5] = {record.command, record.argument, record.mask, record.value, record.extra};
    uint8_t bytes[10];
    for (int i = 0; i < 5; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    Options().SetCommandMemory(character, bytes);
}

// Walks the running sums 1, 2, 5, 10, 22, 42, 67, 100 and answers the first that reaches r: 7
// passes 5 and stops at 10, index 3. Anything up to 1 gives 0, anything above 100 gives 7.
int BCmdReelIndex(int r) {
    static constexpr int kWeights[8] = {1, 1, 3, 5, 12, 20, 25, 33};
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        sum += kWeights[i];
        if (sum >= r) return i;
    }
    return 7;
}

// ---- the queue -----------------------------------------------------------------------------

using Model = cBattleCommand::cModel;

// -1 stands for an empty queue; callers test for it before they use the slot as an index.
int Model::QueueFront() const { return readyQueue.empty() ? -1 : readyQueue.front(); }

void Model::QueueRemove(int slot) { std::erase(readyQueue, slot); }

void Model::QueueAppend(int slot) {
    // Read before the removal: a slot that is alone in the queue and appended again finds it not
    // empty, so it gets the waiting focus and is not activated a second time.
    const bool wasEmpty = readyQueue.empty();
    QueueRemove(slot);
    // The slot must be in the queue before ActivateNext runs, because that looks at the front.
    readyQueue.push_back(slot);
    if (wasEmpty) ActivateNext(false);
    else if (slot >= 0 && slot < 4) charMenus[static_cast<size_t>(slot)]->ShowWaitingFocus();
}

// Leaves a slot that is already queued at its place, where QueueAppend would move it to the back.
void Model::QueueEnsure(int slot) {
    if (std::find(readyQueue.begin(), readyQueue.end(), slot) == readyQueue.end()) QueueAppend(slot);
}

// Makes the slot active but does not focus an entry; that is left to ActivateNext.
void Model::QueueToFront(int slot) {
    QueueRemove(slot);
    readyQueue.push_front(slot);
    SetActiveSlot(slot);
}

void Model::OnMenuDone(int slot) {
    if (readyQueue.empty()) {
        if (owner->IsCommandButtonFocusShown()) owner->CloseCommandButtonFocus();
        return;
    }
    // The front is noted before the removal to tell whether the finished slot held it. With {1,
    // 3}, finishing 1 activates 3, while finishing 3 leaves 1 in place and activates it only if no
    // focus is shown.
    const int front = QueueFront();
    QueueRemove(slot);
    if (slot == front) {
        if (!readyQueue.empty()) ActivateNext(false);
        else owner->CloseCommandButtonFocus();
    }
    if (!readyQueue.empty() && !owner->IsCommandButtonFocusShown()) ActivateNext(false);
}

void Model::ActivateNext(bool autoIssue) {
    if (readyQueue.empty()) owner->CloseCommandButtonFocus();
    // While battle graphics are busy the queue stays untouched, so a later call can still find its
    // slots.
    if (!BCmdIsBattleGfxIdle()) return;
    int candidate = -1;
    // Absent and out slots are dropped for good here, up to the first that can act. That one stays
    // in the queue.
    while (!readyQueue.empty()) {
        const int s = readyQueue.front();
        if (Present(s) && !BCmdIsSlotStatusOut(s)) {
            candidate = s;
            break;
        }
        readyQueue.pop_front();
    }
    const bool autoOn = AutoBattle();
    bool keep = false;
    if (owner->newLayout) {
        // In the new layout a ready active slot wins over the queue's front when no queued menu is
        // usable; keep then tells FocusEntry that this is no fresh turn from the queue.
        if (!autoOn && activeSlot >= 0 && NoQueuedMenuUsable() && ReadyNotOut(activeSlot)) {
            candidate = activeSlot;
            keep = true;
        }
        // Nothing usable was queued: auto-battle has nothing to issue, while by hand the active
        // slot is tried first and then the lowest ready one.
        if (candidate < 0) {
            if (autoOn) return;
            owner->CloseCommandButtonFocus();
            if (activeSlot >= 0 && ReadyNotOut(activeSlot)) {
                candidate = activeSlot;
            } else {
                for (int s = 0; s < 4 && candidate < 0; ++s)
                    if (BCmdIsSlotReady(s)) candidate = s;
                if (candidate < 0) return;
            }
            keep = true;
        }
    } else if (candidate < 0) {
        return;
    }
    // The fallback slots above have not all been tested for presence and status, and the check
    // also guards the index into charMenus.
    if (candidate > 3 || !Present(candidate) || BCmdIsSlotStatusOut(candidate)) {
        QueueRemove(candidate);
        return;
    }
    cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(candidate)];
    if (!autoOn) {
        // An open special-move window keeps the focus; the queue is left as it is.
        if (palette->IsSubWindowOpen() && palette->OpenCommand() == kSpecialMoveCommand) return;
        const int entry = menu.FrontEntry();
        if (entry < 0) return;
        menu.FocusEntry(entry, keep);
        if (autoIssue) menu.DecideEntry(entry);
        return;
    }
    // Auto-battle waits until the menu's view is up and takes input. The slot stays queued
    // meanwhile.
    if (!menu.HasViewScreen() || !menu.IsViewShownWithInput()) return;
    AutoIssue(candidate);
}

void Model::AutoIssue(int slot) {
    BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(slot));
    // The true lets the validation repair r and store it, so the record issued below is also the
    // one remembered.
    if (ValidateRememberedCommand(slot, r, true)) {
        BCmdIssueCommand(1, 1, slot, r.command, r.argument, r.mask, r.value, r.extra);
        // Slot 2 writes word 7; only command 8 leaves its argument here.
        if (r.command == 8) NBtlCombatantWords[5 + slot] = static_cast<uint16_t>(r.argument);
        return;
    }
    switch (r.command) {
    case 15: {
        // The drawn index is issued as the argument and reported to the achievements, so it is
        // drawn once and kept.
        const int result = ReelResult();
        BCmdIssueCommand(1, 1, slot, 15, result, 0, 0, 0);
        AppAchievementCommandUsed(result);
        break;
    }
    case 7:
        // Command 7 is started through the palette instead of being issued here, and the slot
        // leaves the queue at once.
        palette->StartSwordTechnique(slot, r.argument);
        QueueRemove(slot);
        break;
    case 255:
        QueueRemove(slot);
        break;
    default:
        break;
    }
}

// Accepts -1 or any slot outside 0-3: no tab is then active and the shared focus is closed,
// because the range test comes before the menu is looked up.
void Model::SetActiveSlot(int slot) {
    activeSlot = slot;
    for (int i = 0; i < 4; ++i) {
        cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(i)];
        if (menu.HasViewScreen()) menu.SetTabActive(i == slot);
    }
    const bool usableAndAble = slot >= 0 && slot < 4 && charMenus[static_cast<size_t>(slot)]->IsUsable() &&
                               charMenus[static_cast<size_t>(slot)]->IsSlotAble();
    if (!usableAndAble) owner->CloseCommandButtonFocus();
}

// Turns the queue by one, then brings the first usable slot forward. {0, 1, 2} becomes {1, 2, 0};
// if 1 is not usable, 2 moves ahead and leaves {2, 1, 0}. When none is usable, the turned order
// remains.
void Model::ProcessReadyQueue() {
    if (readyQueue.empty()) return;
    readyQueue.push_back(readyQueue.front());
    readyQueue.pop_front();
    for (auto it = readyQueue.begin(); it != readyQueue.end(); ++it) {
        const int s = *it;
        if (s < 0 || s > 3 || !charMenus[static_cast<size_t>(s)]->IsUsable()) continue;
        // Erasing invalidates the iterator, so the slot was copied to s and the loop is left right
        // after.
        readyQueue.erase(it);
        readyQueue.push_front(s);
        SetActiveSlot(s);
        return;
    }
}

void Model::ActivateReadyOrAuto() {
    if (AutoBattle()) {
        if (activeSlot == -1 || BCmdIsSlotReady(activeSlot)) return;
        for (int s = 0; s < 4; ++s)
            if (BCmdIsSlotReady(s)) SetActiveSlot(s);
        return;
    }
    // By hand a ready active slot is queued again, at the back; only without one does the lowest
    // ready slot follow.
    if (activeSlot >= 0 && BCmdIsSlotReady(activeSlot)) {
        QueueAppend(activeSlot);
        return;
    }
    for (int s = 0; s < 4; ++s) {
        if (!BCmdIsSlotReady(s)) continue;
        QueueAppend(s);
        return;
    }
}

void Model::PruneReadyQueue() {
    // Noted before the erasure, because the former front's tab is reset below once the queue has
    // run empty. It is -1 if there was nothing queued, and then no tab is touched.
    const int front = QueueFront();
    std::erase_if(readyQueue, [this](int s) {
        if (s < 0 || s > 3) return true;
        const cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(s)];
        return !menu.IsUsable() || menu.IsSwordChargeRunning();
    });
    if (!readyQueue.empty() || front < 0 || front > 3) return;
    cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(front)];
    menu.SetTabOpen(false);
    menu.SetTabActive(true);
}

bool Model::AllMenusNotUsable() const {
    return std::none_of(charMenus.begin(), charMenus.end(), [](const cBattleCommand::cCharMenu* m) { return m->IsUsable(); });
}

// Also true for an empty queue.
bool Model::NoQueuedMenuUsable() const {
    return std::none_of(readyQueue.begin(), readyQueue.end(),
                        [this](int s) { return s >= 0 && s < 4 && charMenus[static_cast<size_t>(s)]->IsUsable(); });
}

void Model::RestoreCursors(int slot, bool keyMode) {
    if (slot < 0 || slot > 3) return;
    cBattleCommand::cCharMenu& own = *charMenus[static_cast<size_t>(slot)];
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    if (keyMode) {
        for (int i = 0; i < 4; ++i) {
            if (i == slot) continue;
            cBattleCommand::cCharMenu& other = *charMenus[static_cast<size_t>(i)];
            const int remembered = other.RememberedEntry();
            // A menu that remembers nothing gets its cursor on the position of entry 0.
            other.SetCursor(remembered >= 0 ? remembered : other.PositionOf(0), false);
        }
        const int member = own.PositionOf(kMemberEntry);
        own.SetCursor(member, false);
        // The member button takes no shared focus, which is what switches a table on
        // elsewhere: the new front's table is switched on here, or the keys it is given
        // would rest on a table that is off and the menus would lose them.
        own.ShowListFocus();
        // Tap groups 11 to 14 belong to slots 0 to 3, so slot 2 selects group 13.
        if (groups != nullptr) groups->SelectGroup(kFirstCharMenuGroup + slot, member);
        return;
    }
    const int remembered = own.RememberedEntry();
    const int entry = remembered >= 0 ? remembered : 0;
    own.SetCursor(entry, false);
    // The cursor above is set in any case; focus and keys go only to a ready slot that is able to
    // act.
    if (!BCmdIsSlotReady(slot) || !own.IsSlotAble()) return;
    own.FocusButton(entry);
    if (groups != nullptr) groups->SelectGroup(kFirstCharMenuGroup + slot, entry);
    owner->ResetListFocuses();
    own.ShowListFocus();
}

// ---- the tree's side of the queue ----------------------------------------------------------

void cBattleCommand::MenuDone(int slot) { model->OnMenuDone(slot); }

void cBattleCommand::PruneReadyQueue() { model->PruneReadyQueue(); }

void cBattleCommand::UpdateTapRegions(bool allSelectShown) {
    for (int i = 0; i < 4; ++i) {
        cTapRegion::cView& region = *model->tapRegions[static_cast<size_t>(i)]->view;
        const bool shown = region.IsShownWithInput();
        // A member's region is wanted only where the menu does not cover that slot with a view of
        // its own.
        const bool wanted = allSelectShown && !model->charMenus[static_cast<size_t>(i)]->IsViewShownWithInput();
        // Opens or closes only on a change, so calling this repeatedly does not restart a region.
        if (wanted == shown) continue;
        if (wanted) region.Open();
        else region.Close();
    }
}

void cBattleCommand::CancelAll() {
    cModel& m = *model;
    // The palette is closed first and ActivateNext runs last, since it gives up while the
    // special-move window is open.
    m.palette->CloseAll(true);
    m.selectTarget->End();
    m.tapRegions[kAllSelectRegion]->view->Open();
    UpdateTapRegions(true);
    ResetListFocuses();
    m.ActivateNext(false);
}

void cBattleCommand::ResetMenuToFirstCommand(int slot) {
    if (slot < 0 || slot > 3) return;
    cModel& m = *model;
    if (m.palette->IsOpenForSlot(slot)) m.palette->CloseAll(false);
    // Only a selection started for this slot is ended; another member's goes on.
    if (m.selectTarget->IsSelecting() && m.selectTarget->ActingSlot() == slot) {
        m.selectTarget->End();
        m.tapRegions[kAllSelectRegion]->view->Open();
        UpdateTapRegions(true);
    }
    cCharMenu& menu = *m.charMenus[static_cast<size_t>(slot)];
    menu.ResetList();
    int entry = menu.PositionOf(0);
    bool remembered = false;
    if (MenuConfigRef::IsCursorMemoryOn()) {
        BCmdCommandRecord r = BCmdRememberedCommand(BCmdSlotCharacter(slot));
        // With false the options are not written: r is a local copy, and its command alone matters
        // for finding the entry below.
        m.ValidateRememberedCommand(slot, r, false);
        for (int e = 0; e < 7; ++e) {
            // Looks for the first of entries 0-6 with that command; if none has it, the cursor
            // stays on entry 0's position.
            if (BCmdSlotCommandEntry(slot, e).command != r.command) continue;
            entry = menu.PositionOf(e);
            remembered = true;
            break;
        }
    }
    menu.SetCursor(entry, remembered);
    m.ActivateNext(false);
    menu.ResetListFocus();
}

void cBattleCommand::MakeFirstReadySlotActive() {
    // Steps in only when no menu is usable at all, so it cannot take the active slot from a member
    // who is choosing.
    if (!model->AllMenusNotUsable()) return;
    for (int s = 0; s < 4; ++s) {
        if (!BCmdIsSlotReady(s)) continue;
        model->SetActiveSlot(s);
        return;
    }
}

void cBattleCommand::UpkeepActiveMenu() {
    cModel& m = *model;
    const int front = m.QueueFront();
    // A front that is missing, absent or no longer ready is answered by queueing a ready slot,
    // before the active slot is looked at.
    if (front < 0 || !Present(front) || !BCmdIsSlotReady(front)) m.ActivateReadyOrAuto();
    if (m.tappedSlot != -1 || m.activeSlot < 0 || m.activeSlot > 3) return;
    cCharMenu& menu = *m.charMenus[static_cast<size_t>(m.activeSlot)];
    const bool autoOn = AutoBattle();
    cTapGroupCtrl* groups = UiGetTapGroupCtrl();
    // A current tap group means the keys already rest somewhere. Then the only thing done is to
    // move on from a blocked slot, provided another queued menu is usable.
    if (groups != nullptr && groups->GetCurrentGroup() != -1) {
        if (menu.IsSlotBlocked() && !m.NoQueuedMenuUsable() && !m.palette->IsSubWindowOpen() && !autoOn)
            m.ActivateReadyOrAuto();
        return;
    }
    if (autoOn || !menu.IsViewShownWithInput() || !BCmdIsSlotReady(m.activeSlot) || m.palette->IsSubWindowOpen()) return;
    if (!menu.IsUsable() || menu.IsSlotBlocked()) {
        m.ActivateReadyOrAuto();
        return;
    }
    const int entry = menu.RememberedEntry();
    menu.FocusEntry(entry, true);
    // The focus of a command gives the menu the keys; the member button, remembered after
    // a member change with the keys, takes no such focus: its menu's table is switched on
    // and given the keys at it here, or no key would reach a menu again.
    if (groups != nullptr && groups->GetCurrentGroup() == -1 && entry == menu.PositionOf(kMemberEntry)) {
        menu.ShowListFocus();
        groups->SelectGroup(kFirstCharMenuGroup + m.activeSlot, entry);
    }
}

// ---- remembered commands -------------------------------------------------------------------

void Model::StoreFlags(int slot, const BCmdTargetFlags& flags) {
    // The flags live in two places, the options and the menu; both are written so that they agree.
    Options().SetCommandMemoryFlags(BCmdSlotCharacter(slot), flags.data());
    charMenus[static_cast<size_t>(slot)]->SetRememberedFlags(flags);
}

bool Model::Command14Branch(int slot, BCmdCommandRecord& r, bool fix) {
    const cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(slot)];
    // Command 14 as first entry is taken as it is; in a later entry it must also be usable.
    // Without either, the caller goes on with the ordinary check.
    bool taken = BCmdSlotCommandEntry(slot, 0).command == 14;
    for (int e = 0; e < 7 && !taken; ++e)
        taken = BCmdSlotCommandEntry(slot, e).command == 14 && menu.IsCommandUsable(14);
    if (!taken) return false;
    // Drops the lowest bit of the control byte and uses the rest as index: 0x05 gives combatant 2.
    const int mp = BCmdCombatantMp((BCmdSlotControlByte(slot) >> 1) & 0x7F);
    for (int e = 0; e < 4; ++e) {
        if (BCmdSlotSubListEntry(slot, e).command != r.argument) continue;
        const BCmdSpellRecordBytes spell = BCmdSpellRecord(r.argument);
        // A cost equal to the MP left is still affordable.
        if (spell[5] > mp) continue;
        BCmdTargetFlags flags = {};
        TargetByteFlags(spell[0], flags[0], flags[1]);
        RepairTargetWord(slot, 0, r, flags);
        if (fix) StoreFlags(slot, flags);
        return true;
    }
    const int first = BCmdSlotSubListEntry(slot, 0).command;
    if (r.argument != first && fix) {
        BCmdTargetFlags flags = BCmdRememberedFlags(BCmdSlotCharacter(slot));
        // Kind 1 with scope 0 makes TargetWord choose the nearest monster, or the first fallen
        // member when there is none. The second pair's scope is cleared as well, its kind is kept.
        flags[0] = 1;
        flags[1] = 0;
        flags[3] = 0;
        DefaultTargetMask(slot, r, flags);
        r.argument = first;
        StoreFlags(slot, flags);
    }
    return true;
}

// Fits r to what the slot can do now and tells whether it may be issued directly. With fix false
// only the command is settled, apart from command 14; with fix true argument, targets and flags
// are repaired too and stored for the character.
bool Model::ValidateRememberedCommand(int slot, BCmdCommandRecord& r, bool fix) {
    if (slot < 0 || slot > 3) return false;
    if (r.command == 14 && Command14Branch(slot, r, fix)) return true;
    const cBattleCommand::cCharMenu& menu = *charMenus[static_cast<size_t>(slot)];
    const int remembered = r.command;
    const int firstCommand = BCmdSlotCommandEntry(slot, 0).command;
    // The first entry's own command if it is one of the fallbacks, otherwise command 21.
    const int fallback = IsOwnFallback(firstCommand) ? firstCommand : 21;
    int command = -1;
    for (int e = 0; e < 7 && command < 0; ++e) {
        if (BCmdSlotCommandEntry(slot, e).command != remembered) continue;
        if (menu.IsCommandUsable(remembered)) command = remembered;
        else if (owner->newLayout && GfxReadBattleFlag()) command = 21;
    }
    if (command < 0) command = fallback;
    if (!fix) {
        r.command = command;
        return !NeverAutomatic(command);
    }
    if (command != remembered) {
        // Command 25 keeps its argument and targets when it is replaced; any other replaced
        // command starts from a fresh record, as its old argument would mean nothing to the new
        // one.
        if (remembered == 25) r.command = command;
        else r = FreshRecord(slot, command);
    }
    if (!IsArgumentValid(slot, r)) r = FreshRecord(slot, fallback);
    BCmdTargetFlags flags = BCmdRememberedFlags(BCmdSlotCharacter(slot));
    // The stored flags described the old command, so a changed one gets new flags first and then
    // targets made from them.
    if (r.command != remembered) {
        flags = FillTargetFlags(slot, r);
        DefaultTargetMask(slot, r, flags);
    } else if (r.command == 12 && r.argument == 1) {
        // One random valid target, counted over the ten combatants in index order.
        const bool allButActor = selectTarget->Scope() == 0 && selectTarget->Kind() == 5;
        const int acting = selectTarget->ActingSlot();
        std::vector<int> valid;
        for (int j = 0; j < 4; ++j) {
            const bool checkWord3 = allButActor ? j != acting : true;
            if (BCmdIsPartyTargetable(j, checkWord3) || BCmdIsFallenTarget(j)) valid.push_back(1 << j);
        }
        for (int n = 0; n < 6; ++n)
            if (BCmdIsMonsterTargetable(n)) valid.push_back(1 << (8 + n));
        const int draw = UiRandomRange(1, static_cast<int>(valid.size()));
        // With no valid target the draw falls outside the list and the old mask stays.
        if (draw >= 1 && draw <= static_cast<int>(valid.size())) r.mask = valid[static_cast<size_t>(draw - 1)];
    } else {
        RepairTargetWord(slot, 0, r, flags);
        RepairTargetWord(slot, 1, r, flags);
    }
    // Stored even when the answer is false, so the next validation starts from the repaired
    // record.
    StoreFlags(slot, flags);
    BCmdStoreRememberedCommand(BCmdSlotCharacter(slot), r);
    return !NeverAutomatic(r.command);
}

void Model::RepairTargetWord(int slot, int which, BCmdCommandRecord& r, BCmdTargetFlags& flags) {
    const size_t kindAt = static_cast<size_t>(2 * which);
    // A group target is always built anew from the flags. DefaultTargetMask rewrites both pairs,
    // so it works on a copy and only the asked pair is taken over.
    if (flags[kindAt + 1] != 0) {
        BCmdCommandRecord copy = r;
        DefaultTargetMask(slot, copy, flags);
        FirstOf(r, which) = FirstOf(copy, which);
        SecondOf(r, which) = SecondOf(copy, which);
        return;
    }
    // A first value of 255 leaves the pair's target word as it is.
    if (FirstOf(r, which) == 255) return;
    int w = SecondOf(r, which);
    // Single targets lose the members who are not ready and the monsters now excluded: 0x500
    // becomes 0x400 once monster 0 is excluded. Whatever remains is kept as the player's choice.
    for (int i = 0; i < 4; ++i)
        if ((w >> i & 1) != 0 && !BCmdIsSlotReady(i)) w &= ~(1 << i);
    for (int n = 0; n < 6; ++n)
        if ((w >> (8 + n) & 1) != 0 && BCmdIsMonsterExcluded(n)) w &= ~(1 << (8 + n));
    SecondOf(r, which) = w;
    if (w != 0) return;
    // Nothing was left of the word, so the flags are derived again from the command and only this
    // pair's target and flags are replaced.
    BCmdCommandRecord copy = r;
    const BCmdTargetFlags fresh = FillTargetFlags(slot, copy);
    DefaultTargetMask(slot, copy, fresh);
    FirstOf(r, which) = FirstOf(copy, which);
    SecondOf(r, which) = SecondOf(copy, which);
    flags[kindAt] = fresh[kindAt];
    flags[kindAt + 1] = fresh[kindAt + 1];
}

int Model::TargetWord(int slot, int word, int kind, int scope) const {
    const int side = BCmdFormationSide();
    // Scopes 1 and 2 aim at groups; every other scope is a single target.
    if (scope != 1 && scope != 2) {
        switch (kind) {
        case 0:
        case 5: return 1 << slot;
        case 1:
            if (const int bit = NearestMonsterBit()) return bit;
            return FirstFallenBit();
        case 2:
            if (const int bit = FirstFallenBit()) return bit;
            if (const int bit = NearestMonsterBit()) return bit;
            // With neither a fallen member nor a monster found, monster 0 is named so that the
            // word is not empty.
            return 1 << 8;
        case 4: return RandomTargetWord();
        default: return word;
        }
    }
    switch (kind) {
    case 0: {
        if (side <= 2) return TargetableMembers(0, 4);
        if (side != 3) return word;
        // A side attack: the half the word points at first, the other half after it.
        const bool low = (word & 0x3) != 0, high = (word & 0xC) != 0;
        // A word of 0x4 points at the half with slots 2 and 3; a word touching both halves or
        // neither is settled by the acting slot or falls to the first half, respectively.
        const int start = low && high ? (slot < 2 ? 0 : 2) : (high ? 2 : 0);
        int w = TargetableMembers(start, start + 2);
        // The other half joins when the first has no targetable member, or always with scope 2:
        // start 2 adds slots 0 and 1.
        if (w == 0 || scope == 2) w |= TargetableMembers(2 - start, 4 - start);
        return w;
    }
    case 1: {
        if (side > 3) return word;
        int w = 0;
        if (side == 2) {
            int g = NearestMonsterGroup();
            const int inWord = word & TargetableMonsters();
            // On side 2 the word decides the group if its living bits lie in one group only; a
            // mixed or empty word leaves the nearest monster's group.
            if (inWord != 0 && (inWord & TargetableMonsters(1)) == 0) g = 0;
            else if (inWord != 0 && (inWord & TargetableMonsters(0)) == 0) g = 1;
            w = scope == 2 ? TargetableMonsters() : TargetableMonsters(g);
            // If that group has nobody left, the other one is taken.
            if (w == 0) w = TargetableMonsters(1 - g);
        } else {
            w = TargetableMonsters();
        }
        // With no targetable monster at all the fallen members are taken instead.
        return w != 0 ? w : FallenMask();
    }
    case 2: {
        if (side > 3) return word;
        if (const int w = FallenMask()) return w;
        return side == 2 ? TargetableMonsters(NearestMonsterGroup()) : TargetableMonsters();
    }
    case 3: return TargetableMembers(0, 4) | FallenMask() | TargetableMonsters();
    case 4: return RandomTargetWord();
    case 5: return 1 << slot;
    default: return word;
    }
}

// Flags 0 and 1 rule the mask, 2 and 3 the extra word; argument and value stay as they are.
void Model::DefaultTargetMask(int slot, BCmdCommandRecord& r, const BCmdTargetFlags& flags) {
    BCmdCommandRecord copy = r;
    copy.mask = TargetWord(slot, copy.mask, flags[0], flags[1]);
    copy.extra = TargetWord(slot, copy.extra, flags[2], flags[3]);
    r = copy;
}

BCmdTargetFlags Model::FillTargetFlags(int slot, const BCmdCommandRecord& r) const {
    int first = 0, second = 0;
    switch (r.command) {
    case 1:
    case 8:
    case 9: first = BCmdFindItem(r.argument)[2]; break;
    case 2: first = BCmdSlotMagicEntry(slot, r.argument)[2]; break;
    // These commands count their arguments from an offset in the magic list: argument 1 looks up
    // entry 140 here, and argument 2 of command 19 entry 103.
    case 12: first = BCmdSlotMagicEntry(slot, r.argument + 139)[2]; break;
    case 19: first = BCmdSlotMagicEntry(slot, r.argument + 101)[2]; break;
    case 23:
        first = BCmdSlotMagicEntry(slot, r.argument)[2];
        // Command 23 carries two spells, so it is the one case that fills the second target byte.
        second = BCmdSlotMagicEntry(slot, r.value)[2];
        break;
    case 25: {
        const int v = BCmdSlotPendingValue(slot, r.argument);
        // 255 means no value and is turned into target byte 0.
        first = v == 255 ? 0 : v;
        break;
    }
    case 29: first = BCmdCommand29TargetByte(slot, r.argument); break;
    default:
        for (int e = 0; e < 7; ++e) {
            const BCmdEntry entry = BCmdSlotCommandEntry(slot, e);
            if (entry.command != r.command) continue;
            // The target byte is the upper half of the entry's parameter: 0x4100 gives 0x41. A
            // command found in no entry keeps 0.
            first = entry.param >> 8 & 0xFF;
            break;
        }
        break;
    }
    BCmdTargetFlags flags = {};
    TargetByteFlags(first, flags[0], flags[1]);
    TargetByteFlags(second, flags[2], flags[3]);
    return flags;
}

bool Model::IsArgumentValid(int slot, const BCmdCommandRecord& r) const {
    switch (r.command) {
    case 1:
    case 8:
    case 9: {
        const uint8_t* item = BCmdFindItem(r.argument);
        // The number must match as well, since the lookup's result alone does not prove the item
        // was found; a count of 0 is refused.
        return item[0] == r.argument && item[3] > 0;
    }
    // Command 30 is never repeated from memory: the caller replaces it with the fallback.
    case 30: return false;
    case 3: return BCmdIsByte1CF6High();
    case 7: return BCmdCombatantPairBit1(slot);
    case 11: return BCmdCombatantPairBit7(slot);
    case 24: return BCmdAnyByte1860();
    case 25:
        // Command 25 has to pass these tests first and then the spell and MP test it shares with
        // the cases below.
        if (BCmdSlotStatusA5(slot) || !BCmdSlotHasPendingId(slot, r.argument) || !BCmdIsPartyNotMasked(slot)) return false;
        [[fallthrough]];
    case 2:
    case 12:
    case 23: {
        const BCmdMagicEntry spell = BCmdSlotMagicEntry(slot, r.argument);
        return spell[0] == r.argument && BCmdCombatantMp(slot) >= spell[3];
    }
    default: return true;
    }
}

// The range 1-100 matches the sum of the weights, so each weight is the percentage of its index.
int Model::ReelResult() const { return BCmdReelIndex(UiRandomRange(1, 100)); }
