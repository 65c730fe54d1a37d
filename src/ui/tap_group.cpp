/*
 * Moves a button-driven cursor over groups of tap entries, each a screen and tap id pair, and
 * turns it into focus, unfocus and decide calls on the UI manager. One controller, made by
 * UiTapGroupCtrlInit before its updates have any effect, owns the groups by slot and updates the
 * current one together with the passive ones, in slot order, until one has decided. A table group
 * reads the button state and steps its cursor; the finger group adds a pointer screen beside the
 * chosen entry, and the list group counts list items and maps them to the rows on show.
 * UiTapSoundMute silences focus sounds while groups are switched.
 */
#include "ui/tap_group.h"

#include <algorithm>
#include <memory>
#include <new>

#include "store/buttons.h"
#include "store/display.h"
#include "sound/sound_bridge.h"
#include "ui/common_list.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

// Null until UiTapGroupCtrlInit has run, so users of UiGetTapGroupCtrl must check it. Being
// static, it is destroyed at program exit, together with the groups it still holds.
std::unique_ptr<cTapGroupCtrl> g_tapGroupCtrl;

// Handed to UiCreateScreen by AttachFinger as the row to make the finger screen from, so it has to
// stay the row of a screen usable as a pointer.
constexpr int kFingerRow = 216;

void PlayGroupSound(int32_t sound) {
    if (sound != kUiGroupNoSound && UiTapSoundMute == 0) SndPlaySoundById(sound & 0xFFFF);
}

}  // namespace

cTapGroupCtrl* UiGetTapGroupCtrl() { return g_tapGroupCtrl.get(); }

// Like the other makers below, answers null when memory runs out. The caller owns the group until
// SetGroup accepts it; from then on the controller deletes it.
cTapGroupTable* UiNewTapGroupTable(int columns, int orientation) {
    return new (std::nothrow) cTapGroupTable(columns, orientation);
}
cTapGroupFinger* UiNewTapGroupFinger(int columns, int orientation) {
    return new (std::nothrow) cTapGroupFinger(columns, orientation);
}
cTapGroupListTable* UiNewTapGroupListTable(int columns, int orientation) {
    return new (std::nothrow) cTapGroupListTable(columns, orientation);
}
cTapPassiveButton* UiNewTapPassiveButton(int screen, int tapId, uint32_t mask) {
    return new (std::nothrow) cTapPassiveButton(screen, tapId, mask);
}

extern "C" {
// A repeated call keeps the existing controller and its groups.
void UiTapGroupCtrlInit() {
    if (!g_tapGroupCtrl) g_tapGroupCtrl = std::make_unique<cTapGroupCtrl>();
}
void UiTapGroupCtrlUpdate() {
    if (g_tapGroupCtrl) g_tapGroupCtrl->Update();
}
}

// ---------------------------------------------------------------------------- cTapGroup

int cTapGroupCtrl::cTapGroup::AddEntry(int screen, int tapId, int offsetX, int offsetY) {
    // A pair is held once: adding it again keeps the old entry with its offsets and enabled flag.
    // The answer is the entry count in both cases, not the index of the entry.
    for (const UiTapGroupEntry& e : entries) {
        if (e.screen == screen && e.tapId == tapId) return GetEntryCount();
    }
    entries.push_back({screen, tapId, 1, offsetX, offsetY});
    return GetEntryCount();
}

int cTapGroupCtrl::cTapGroup::AddEntries(const int32_t (*pairs)[2], int n) {
    for (int i = 0; i < n; ++i) AddEntry(pairs[i][0], pairs[i][1], 0, 0);
    return GetEntryCount();
}

int cTapGroupCtrl::cTapGroup::RemoveEntry(int screen, int tapId) {
    std::erase_if(entries, [&](const UiTapGroupEntry& e) { return e.screen == screen && e.tapId == tapId; });
    return GetEntryCount();
}

void cTapGroupCtrl::cTapGroup::Activate(int newCursor) {
    // With newCursor -1 the group keeps its last cursor, and a cursor that was never set becomes
    // 0.
    active = 1;
    if (newCursor != -1) cursor = newCursor;
    if (cursor == -1) cursor = 0;
    // The test is on newCursor, not on cursor: -1 turns into a huge unsigned value and fails, so
    // resuming at the kept cursor makes no Focus call. Activate(2) on a group of five entries
    // focuses entry 2.
    if (static_cast<unsigned>(newCursor) < entries.size() && Inside(cursor)) {
        const UiTapGroupEntry e = entries[cursor];
        Focus(cursor, e.screen, e.tapId);
    }
}

void cTapGroupCtrl::cTapGroup::Deactivate() {
    active = 0;
    if (Inside(cursor)) {
        const UiTapGroupEntry e = entries[cursor];
        Unfocus(cursor, e.screen, e.tapId);
        // Makes StepInput wait until the direction buttons are let go once this group is active
        // again, so a button held through the switch does not move its cursor.
        ready = 0;
    }
}

bool cTapGroupCtrl::cTapGroup::IsEntryEnabled(int index) const { return Inside(index) && entries[index].enabled != 0; }

// Answers false both for a pair that is not in the group and for one that is disabled, so it is no
// test for mere presence.
bool cTapGroupCtrl::cTapGroup::FindEntry(int screen, int tapId) const {
    for (const UiTapGroupEntry& e : entries) {
        if (e.screen == screen && e.tapId == tapId) return e.enabled != 0;
    }
    return false;
}

void cTapGroupCtrl::cTapGroup::SetEntryEnabled(int index, bool value) {
    if (!Inside(index)) return;
    entries[index].enabled = value ? 1 : 0;
    // Only switching off the entry under the cursor can affect the cursor; changes to other
    // entries stop here.
    if (index != cursor || value || IsEntrySelectable(index)) return;
    // The cursor's entry went: it stays when another entry can still be chosen.
    const int n = GetEntryCount();
    // Looks once at each other entry, wrapping round: with 3 entries and index 1 it tries 2, then
    // 0. If one is selectable the cursor stays on the disabled entry and the next move leaves from
    // there; if none is, the cursor becomes -1.
    for (int step = 1; step < n; ++step) {
        if (IsEntrySelectable((index + step) % n)) return;
    }
    cursor = -1;
}

void cTapGroupCtrl::cTapGroup::SetEntryEnabledByKey(int screen, int tapId, bool value) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].screen == screen && entries[i].tapId == tapId) {
            SetEntryEnabled(static_cast<int>(i), value);
            return;
        }
    }
}

void cTapGroupCtrl::cTapGroup::Focus(int index, int screen, int tapId) {
    // The callback gets 0 for focus, 1 for unfocus and 2 for decide. When it answers true it has
    // dealt with the event itself, and the group's sound and the manager call are both skipped.
    if (callback != nullptr && callback(callbackUser, 0, index, screen, tapId)) return;
    PlayGroupSound(focusSound);
    if (cUiMgr* mgr = UiGetMgr()) mgr->FocusTap(screen, tapId);
}

void cTapGroupCtrl::cTapGroup::Unfocus(int index, int screen, int tapId) {
    if (callback != nullptr && callback(callbackUser, 1, index, screen, tapId)) return;
    if (cUiMgr* mgr = UiGetMgr()) mgr->UnfocusTap(screen, tapId);
}

void cTapGroupCtrl::cTapGroup::Decide(int index, int screen, int tapId) {
    AppSetKeyInputMode(1);
    // Set before the callback so that the controller's Update stops at this group even when the
    // callback handles the decision or replaces the group's neighbours.
    consumed = 1;
    if (callback != nullptr && callback(callbackUser, 2, index, screen, tapId)) return;
    PlayGroupSound(decideSound);
    if (cUiMgr* mgr = UiGetMgr()) mgr->DecideTap(screen, tapId);
}

int cTapGroupCtrl::cTapGroup::CountEnabledEntries() const {
    int n = 0;
    for (const UiTapGroupEntry& e : entries) n += e.enabled != 0 ? 1 : 0;
    return n;
}

bool cTapGroupCtrl::cTapGroup::IsEntrySelectable(int index) const {
    if (!Inside(index)) return false;
    const UiTapGroupEntry& e = entries[index];
    // A screen or tap id of -1 marks a gap in the layout: it takes up a cell for the cursor
    // arithmetic, but the cursor passes over it.
    return e.screen != -1 && e.tapId != -1 && e.enabled != 0;
}

// ---------------------------------------------------------------------------- the controller

cTapGroupCtrl::~cTapGroupCtrl() {
    for (cTapGroup* g : groups_) delete g;
    // Groups put aside by PushGroups and not yet popped belong to the controller as well.
    for (auto& [current, groups] : saved_) {
        for (cTapGroup* g : groups) delete g;
    }
    for (cTapGroup* g : discarded_) delete g;
}

void cTapGroupCtrl::Discard(cTapGroup* group) {
    if (group == nullptr) return;
    // A callback run from a group's Update may delete or replace that very group. Deleting it at
    // once would pull the object from under its running method, so it waits in discarded_ until
    // the outermost update ends.
    if (updating_ > 0) {
        discarded_.push_back(group);
    } else {
        delete group;
    }
}

cTapGroupCtrl::cTapGroup* cTapGroupCtrl::Group(int slot) const {
    return slot >= 0 && slot < static_cast<int>(groups_.size()) ? groups_[slot] : nullptr;
}

// Takes ownership of the group and grows the slot list as needed, with null in the gaps: slot 4 in
// an empty list leaves slots 0 to 3 null. A null group clears the slot. For a negative slot it
// answers false and the caller keeps the group.
bool cTapGroupCtrl::SetGroup(int slot, cTapGroup* group) {
    if (slot < 0) return false;
    if (slot >= static_cast<int>(groups_.size())) groups_.resize(slot + 1, nullptr);
    if (groups_[slot] != nullptr) {
        Discard(groups_[slot]);
        // The newcomer is not active, so replacing the current group leaves no group current until
        // SelectGroup is called.
        if (current_ == slot) current_ = -1;
    }
    groups_[slot] = group;
    return true;
}

void cTapGroupCtrl::DeleteGroup(int slot) {
    if (Group(slot) == nullptr) return;
    Discard(groups_[slot]);
    groups_[slot] = nullptr;
    if (current_ == slot) current_ = -1;
}

void cTapGroupCtrl::DeleteAllGroups() {
    for (cTapGroup*& g : groups_) {
        Discard(g);
        g = nullptr;
    }
    current_ = -1;
}

void cTapGroupCtrl::SelectGroup(int slot, int cursor) {
    // Focus and unfocus run silently.
    UiTapSoundMute = 1;
    // The old group goes first, so its Unfocus comes before the new group's Focus. Selecting the
    // group that is already current also takes it through both steps, and it then waits for the
    // direction buttons to be released.
    if (cTapGroup* old = Group(current_)) old->Deactivate();
    cTapGroup* g = Group(slot);
    // Passive groups are updated without being current, so selecting one, or an empty slot, just
    // leaves no group current.
    if (g != nullptr && g->IsPassive() == 0) {
        current_ = slot;
        g->Activate(cursor);
    } else {
        current_ = -1;
    }
    UiTapSoundMute = 0;
}

void cTapGroupCtrl::PushGroups() {
    // Copies the pointers and then clears the slots, which makes the saved copy the owner. The
    // slot list keeps its length, and the current slot is saved along with it for PopGroups.
    saved_.emplace_back(current_, groups_);
    current_ = -1;
    std::fill(groups_.begin(), groups_.end(), nullptr);
}

void cTapGroupCtrl::PopGroups() {
    if (saved_.empty()) return;
    current_ = saved_.back().first;
    groups_ = std::move(saved_.back().second);
    saved_.pop_back();
}

void cTapGroupCtrl::Update() {
    ++updating_;
    // Size and slot are read afresh on each pass, because callbacks run by a group's Update can
    // add, replace or delete groups.
    for (size_t slot = 0; slot < groups_.size(); ++slot) {
        cTapGroup* g = groups_[slot];
        if (g == nullptr || !g->IsEnabled()) continue;
        if (static_cast<int>(slot) != current_ && g->IsPassive() == 0) continue;
        // Cleared before each update, so that a decision from an earlier update cannot stop the
        // later slots now.
        g->SetConsumed(false);
        g->Update();
        // A group replaced during its own update is not asked again.
        if (slot < groups_.size() && groups_[slot] == g && g->IsConsumed()) break;
    }
    // updating_ is a counter, not a flag, because UpdateGroup can be called from a callback inside
    // Update. Discarded groups are freed when the outermost of the two finishes.
    if (--updating_ == 0) {
        for (cTapGroup* g : discarded_) delete g;
        discarded_.clear();
    }
}

void cTapGroupCtrl::UpdateGroup(int slot) {
    cTapGroup* g = Group(slot);
    if (g == nullptr || !g->IsEnabled()) return;
    ++updating_;
    // Skips the wait for released buttons, so a direction held now counts at once. The group is
    // updated whether or not it is current or passive; it just has to be enabled.
    g->SetReady();
    g->Update();
    if (--updating_ == 0) {
        for (cTapGroup* d : discarded_) delete d;
        discarded_.clear();
    }
}

bool cTapGroupCtrl::IsGroupEnabled(int slot) const {
    const cTapGroup* g = Group(slot);
    return g != nullptr && g->IsEnabled();
}

void cTapGroupCtrl::SetGroupEnabled(int slot, bool value) {
    // Slot -1 stands for all groups here and in the two entry setters below.
    if (slot == -1) {
        for (cTapGroup* g : groups_) {
            if (g != nullptr) g->SetEnabled(value);
        }
    } else if (cTapGroup* g = Group(slot)) {
        g->SetEnabled(value);
    }
}

int cTapGroupCtrl::GetGroupCursor(int slot) const {
    const cTapGroup* g = Group(slot);
    return g != nullptr ? g->GetCursor() : -1;
}

void cTapGroupCtrl::SetGroupCursor(int slot, int cursor) {
    if (cTapGroup* g = Group(slot)) g->SetCursor(cursor);
}

void cTapGroupCtrl::SetGroupShowCursor(int slot, bool show) {
    if (cTapGroup* g = Group(slot)) g->SetShowCursor(show);
}

bool cTapGroupCtrl::GetGroupShowCursor(int slot) const {
    const cTapGroup* g = Group(slot);
    return g != nullptr && g->GetShowCursor();
}

void cTapGroupCtrl::SetGroupSounds(int slot, int32_t focus, int32_t decide) {
    if (cTapGroup* g = Group(slot)) g->SetSounds(focus, decide);
}

void cTapGroupCtrl::SetGroupReady(int slot) {
    if (cTapGroup* g = Group(slot)) g->SetReady();
}

int cTapGroupCtrl::CountEnabledEntries(int slot) const {
    const cTapGroup* g = Group(slot);
    return g != nullptr ? g->CountEnabledEntries() : 0;
}

bool cTapGroupCtrl::FindGroupEntry(int slot, int screen, int tapId) const {
    const cTapGroup* g = Group(slot);
    return g != nullptr && g->FindEntry(screen, tapId);
}

void cTapGroupCtrl::SetEntryEnabled(int slot, int index, bool value) {
    if (slot == -1) {
        for (cTapGroup* g : groups_) {
            if (g != nullptr) g->SetEntryEnabled(index, value);
        }
    } else if (cTapGroup* g = Group(slot)) {
        g->SetEntryEnabled(index, value);
    }
}

void cTapGroupCtrl::SetEntryEnabledByKey(int slot, int screen, int tapId, bool value) {
    if (slot == -1) {
        for (cTapGroup* g : groups_) {
            if (g != nullptr) g->SetEntryEnabledByKey(screen, tapId, value);
        }
    } else if (cTapGroup* g = Group(slot)) {
        g->SetEntryEnabledByKey(screen, tapId, value);
    }
}

void cTapGroupCtrl::RefreshGroup(int slot, int cursor, bool activate) {
    cTapGroup* g = Group(slot);
    if (g == nullptr) return;
    // Refresh may activate the group and so focus an entry; that must not be heard.
    UiTapSoundMute = 1;
    g->Refresh(cursor, activate);
    UiTapSoundMute = 0;
}

int cTapGroupCtrl::FirstEnabledEntry(int slot) const {
    const cTapGroup* g = Group(slot);
    // Passive groups have no cursor to place, so they answer -1 like an empty slot or a group with
    // all entries disabled.
    if (g == nullptr || g->IsPassive() != 0) return -1;
    for (int i = 0; i < g->GetEntryCount(); ++i) {
        if (g->entries[i].enabled != 0) return i;
    }
    return -1;
}

// ---------------------------------------------------------------------------- cTapGroupTable

cTapGroupTable::cTapGroupTable(int cols, int orient)
    // A column count below 1 would divide by zero: one column.
    : columns(cols < 1 ? 1 : cols), orientation(orient) {
    // Entries are numbered in runs of "columns". With a nonzero orientation Up and Down jump a
    // whole run and Left and Right go one entry; with 0 the pairs swap, so in 3 columns Right goes
    // from entry 1 to 4 and Down from 1 to 2.
    if (orientation != 0) {
        previousRowMask = kButtonUp;
        nextRowMask = kButtonDown;
        previousMask = kButtonLeft;
        nextMask = kButtonRight;
    } else {
        previousRowMask = kButtonLeft;
        nextRowMask = kButtonRight;
        previousMask = kButtonUp;
        nextMask = kButtonDown;
    }
}

void cTapGroupTable::SetButtonMasks(uint32_t previousRow, uint32_t nextRow, uint32_t previous, uint32_t next) {
    previousRowMask = previousRow;
    nextRowMask = nextRow;
    previousMask = previous;
    nextMask = next;
}

void cTapGroupTable::MoveCursor(int delta, bool byRows, int count) {
    // A count of -1 means the group's own entries; the list group passes its item count, which can
    // exceed its entries.
    if (count == -1) count = GetEntryCount();
    if (count <= 0) return;
    cursor += delta;
    if (byRows) {
        // A row move that leaves the range wraps within its column, even when the last row is
        // short. With 7 entries in 3 columns r is 1: down from 4 gives 7, then 7 + 1 - 3 - 7 = -2,
        // then 1. Up from 1 gives -2, then 3 - 1 - 2 + 7 = 7, which is past the end, so 4.
        const int r = count % columns;
        if (cursor >= count) {
            cursor = cursor + r - columns - count;
            if (cursor < 0) cursor += columns;
        } else if (cursor < 0) {
            cursor = columns - r + cursor + count;
            if (cursor >= count) cursor -= columns;
        }
    } else if (cursor >= count) {
        cursor -= count;
    } else if (cursor < 0) {
        cursor += count;
    }
}

// Repeats the move until it lands on a selectable entry. That may be the starting one after a full
// wrap, which still counts as a move. If none is found, the cursor is put back and the answer is
// false.
bool cTapGroupTable::MoveToSelectable(int delta, bool byRows, int count) {
    const int start = cursor;
    const int n = count == -1 ? GetEntryCount() : count;
    // Every entry is passed within n moves of one step or n moves of a row; twice that
    // bounds any path.
    for (int moves = 0; moves < 2 * n + 2; ++moves) {
        MoveCursor(delta, byRows, count);
        if (IsEntrySelectable(cursor)) return true;
    }
    cursor = start;
    return false;
}

bool cTapGroupTable::StepInput(int count) {
    moved = 0;
    const int old = cursor;
    const ButtonState* b = AppGetButtonState();
    const uint32_t directions = previousRowMask | nextRowMask | previousMask | nextMask;
    // After a deactivation nothing is accepted, not even a decide press, until an update finds no
    // direction button held. That update just sets ready; input counts from the next one.
    if (ready == 0) {
        if ((b->held & directions) == 0) ready = 1;
        return true;
    }
    bool went = false;
    // One move at most per update, with row moves ahead of single steps. In a single column the
    // single-step buttons do nothing, as each entry is a row of its own.
    if (b->repeat & nextRowMask) {
        went = MoveToSelectable(columns, true, count);
    } else if (b->repeat & previousRowMask) {
        went = MoveToSelectable(-columns, true, count);
    } else if (columns >= 2 && (b->repeat & nextMask)) {
        went = MoveToSelectable(1, false, count);
    } else if (columns >= 2 && (b->repeat & previousMask)) {
        went = MoveToSelectable(-1, false, count);
    }
    if (went) {
        moved = 1;
        // Runs before the entries are looked up, because the list group scrolls here and scrolling
        // changes which row shows an item. The old and the new item are both mapped with the
        // scrolled list.
        AfterMove();
        const int oldEntry = EntryOf(old);
        if (Inside(oldEntry)) {
            const UiTapGroupEntry e = entries[oldEntry];
            Unfocus(old, e.screen, e.tapId);
        }
        const int newEntry = EntryOf(cursor);
        if (Inside(newEntry)) {
            const UiTapGroupEntry e = entries[newEntry];
            Focus(cursor, e.screen, e.tapId);
        }
    } else if ((b->pressed & decideMask) != 0 && Inside(EntryOf(cursor))) {
        const UiTapGroupEntry e = entries[EntryOf(cursor)];
        Decide(cursor, e.screen, e.tapId);
    }
    return false;
}

bool cTapGroupTable::Update() {
    StepInput(-1);
    return true;
}

// ---------------------------------------------------------------------------- cTapGroupFinger

cTapGroupFinger::~cTapGroupFinger() {
    // The controller can be destroyed at program exit, when the UI manager may already be gone;
    // the screen is then left alone.
    if (fingerScreen != -1 && UiGetMgr() != nullptr) UiDestroyScreen(fingerScreen);
}

// The handle is kept instead of a pointer and looked up at each use, so callers must be ready for
// null.
cUiFlbBase* cTapGroupFinger::Finger() const { return fingerScreen != -1 ? UiGetScreen(fingerScreen) : nullptr; }

void cTapGroupFinger::HideFinger() {
    if (cUiFlbBase* finger = Finger()) finger->SetAlpha(0);
}

bool cTapGroupFinger::Update() {
    cTapGroupTable::Update();
    if (!Inside(cursor)) return true;
    // A move hides the finger for five updates, the one of the move included: the countdown reads
    // 5, 4, 3, 2, 1 and the finger returns at 0. Each further move starts it again.
    if (moved != 0) {
        countdown = 5;
    } else if (countdown > 0) {
        --countdown;
    }
    if (countdown == 0 && active != 0 && entries[cursor].screen != -1 && Finger() != nullptr) {
        UpdateFinger(255);
    } else if (active == 0 && showCursor != 0) {
        UpdateFinger(fingerAlpha);
    } else if (active != 0 && countdown > 0) {
        UpdateFinger(0);
    }
    return true;
}

void cTapGroupFinger::UpdateFinger(int alpha) {
    lastAlpha = alpha;
    cUiFlbBase* finger = Finger();
    if (Inside(cursor) && finger != nullptr) {
        const UiTapGroupEntry e = entries[cursor];
        int left = 0, top = 0, right = 0, bottom = 0;
        // Here 0 means that there are no bounds, the reverse of the UiGetInstanceBounds test in
        // PlaceFinger. The finger then stays as it was.
        if (UiGetTapBounds(e.screen, e.tapId, &left, &top, &right, &bottom) == 0) return;
        // With clipping on, the entry must lie wholly inside the clip rectangle; a partly visible
        // one gets no finger.
        const bool inside = clipRequired == 0 ||
                            (left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom);
        if (inside) {
            // The finger sits at the entry's left edge and vertical middle, plus the entry's own
            // offset: top 100 and bottom 140 give 120 + offsetY.
            UiSetScreenPos(fingerScreen, left + e.offsetX, (top + bottom) / 2 + e.offsetY);
            if (e.enabled != 0) {
                finger->SetAlpha(alpha & 0xFF);
                UiShowScreen(fingerScreen);
                return;
            }
        }
    }
    HideFinger();
}

void cTapGroupFinger::AttachFinger(int parent, const char* instance, uint32_t priority) {
    // A group has one finger at most, so an earlier one is destroyed before its handle is
    // overwritten.
    DetachFinger();
    const int h = UiCreateScreen(kFingerRow, parent, instance, priority);
    fingerScreen = h >= 0 && UiGetScreen(h) != nullptr ? h : -1;
    // Hidden until UpdateFinger or PlaceFinger has a position for it; otherwise it would show at
    // its starting place.
    if (fingerScreen != -1) UiHideScreen(fingerScreen);
}

void cTapGroupFinger::DetachFinger() {
    if (fingerScreen != -1) UiDestroyScreen(fingerScreen);
    fingerScreen = -1;
}

void cTapGroupFinger::Activate(int newCursor) {
    cTapGroupTable::Activate(newCursor);
    // Gives the finger the look of an unselected group at first; full alpha comes from Update once
    // the countdown is 0.
    UpdateFinger(showCursor != 0 ? fingerAlpha : 0);
}

void cTapGroupFinger::Deactivate() {
    cTapGroupTable::Deactivate();
    UpdateFinger(showCursor != 0 ? fingerAlpha : 0);
}

void cTapGroupFinger::SetShowCursor(bool value) {
    showCursor = value ? 1 : 0;
    // For an active group nothing is drawn here, as its next updates place the finger themselves.
    if (value && active == 0) {
        UpdateFinger(fingerAlpha);
    } else if (!value && fingerScreen != -1) {
        UiHideScreen(fingerScreen);
    }
}

// ---------------------------------------------------------------------------- cTapGroupListTable

cUiFlbCommonListBase* cTapGroupListTable::List() const {
    // The list is looked up by handle each time and may be null, for which the methods below
    // check.
    return listCache.Get(boundList);
}

// In this group the cursor counts list items while entries stand for the list's rows, so items
// must pass through here before they index entries. Without a list the number is used unchanged.
int cTapGroupListTable::EntryOf(int item) const {
    const cUiFlbCommonListBase* list = List();
    return list != nullptr ? list->RowOfIndex(item, true) : item;
}

void cTapGroupListTable::FingerAlphaZero() {
    if (cUiFlbBase* finger = Finger()) finger->SetAlpha(0);
}

void cTapGroupListTable::BindList(cUiFlbCommonListBase* list) {
    if (list == nullptr) return;
    // Entry i has to be row i, since EntryOf uses row numbers as entry indexes. Bind to a group
    // without entries, and to a list whose rows have distinct screen and tap id pairs.
    for (int slot = 0; slot < list->RowCount(); ++slot) {
        const UiListRow* row = list->GetRow(slot);
        AddEntry(row->handle, row->tapId, 0, 0);
    }
    boundList = list->handle;
    itemCount = list->itemCount;
}

bool cTapGroupListTable::IsEntrySelectable(int item) const {
    const cUiFlbCommonListBase* list = List();
    if (item < 0 || item >= itemCount || list == nullptr) return false;
    const int entry = EntryOf(item);
    if (!Inside(entry)) return false;
    // Whether an item can be chosen is asked of the list and not read from the entry's flag,
    // because a row's entry serves different items as the list scrolls.
    return entries[entry].screen != -1 && entries[entry].tapId != -1 && list->IsItemEnabled(item);
}

void cTapGroupListTable::AfterMove() {
    cUiFlbCommonListBase* list = List();
    if (list == nullptr) return;
    // ScrollToRow is given a signed distance here, not a row number. With windowTop 4 and 5
    // visible rows, top is 6 and rows 6 to 10 need no scroll: row 11 gives 11 - 5 - 6 + 1 = 1 and
    // row 5 gives -1.
    const int r = cursor / columns;
    const int top = list->windowTop + 2;
    if (r - top >= list->visibleRows) {
        list->ScrollToRow(r - list->visibleRows - top + 1);
    } else if (r < top) {
        list->ScrollToRow(r - top);
    }
}

bool cTapGroupListTable::Update() {
    cUiFlbCommonListBase* list = List();
    // Outside key input mode the list's own cursor leads, so the first button press continues from
    // the item last chosen there.
    if (list != nullptr && AppIsKeyInputMode() == 0) cursor = list->cursorIndex;
    if (ready == 0) {
        StepInput(itemCount);
        return true;
    }
    if (itemCount <= 0) return true;
    StepInput(itemCount);
    // Callbacks run by StepInput may have closed the list, so the earlier pointer must not be used
    // any further.
    list = List();
    // Takes the clip rectangle's left and top from the first enabled item and its right and bottom
    // from the last, then keeps it until clipDirty is set again.
    if (clipDirty != 0 && list != nullptr) {
        for (int item = 0; item < itemCount; ++item) {
            if (!list->IsItemEnabled(item)) continue;
            UiGetInstanceBounds(list->GetRowHandle(list->RowOfIndex(item, true)), "TAP_Ins0000", &clipLeft, &clipTop,
                                nullptr, nullptr);
            break;
        }
        for (int item = itemCount - 1; item >= 0; --item) {
            if (!list->IsItemEnabled(item)) continue;
            UiGetInstanceBounds(list->GetRowHandle(list->RowOfIndex(item, true)), "TAP_Ins0000", nullptr, nullptr,
                                &clipRight, &clipBottom);
            break;
        }
        clipDirty = 0;
    }
    if (moved != 0) {
        countdown = 5;
    } else if (countdown > 0) {
        --countdown;
    }
    if (countdown == 0 && cursor != -1 && list != nullptr && list->IsItemEnabled(cursor)) {
        PlaceFinger(list->RowOfIndex(cursor, true));
        return true;
    }
    FingerAlphaZero();
    return true;
}

void cTapGroupListTable::PlaceFinger(int slot) {
    cUiFlbBase* finger = Finger();
    if (Inside(slot) && rowInstanceName != nullptr && enabled != 0 && entries[slot].enabled != 0) {
        // Made invisible first, so that the early returns below leave no finger at an old
        // position.
        if (finger != nullptr) finger->SetAlpha(0);
        int left = 0, top = 0, right = 0, bottom = 0;
        if (UiGetInstanceBounds(entries[slot].screen, rowInstanceName, &left, &top, &right, &bottom) != 0) return;
        if (clipRequired != 0 && !(left >= clipLeft && right <= clipRight && top >= clipTop && bottom <= clipBottom)) return;
        if (finger == nullptr) return;
        finger->SetPosition(left, (bottom - top) / 2 + top);
        UiShowScreen(fingerScreen);
        lastAlpha = active != 0 ? 255 : showCursor != 0 ? fingerAlpha : 0;
        finger->SetAlpha(lastAlpha);
        return;
    }
    FingerAlphaZero();
}

void cTapGroupListTable::Activate(int newCursor) {
    active = 1;
    if (newCursor != -1) cursor = newCursor;
    if (cursor == -1) cursor = 0;
    const int entry = EntryOf(cursor);
    // Unlike the base group, this one focuses the kept cursor too when newCursor is -1.
    if (Inside(entry)) Focus(cursor, entries[entry].screen, entries[entry].tapId);
}

void cTapGroupListTable::Deactivate() {
    active = 0;
    if (cursor != -1) {
        const int entry = EntryOf(cursor);
        if (Inside(entry)) Unfocus(cursor, entries[entry].screen, entries[entry].tapId);
        ready = 0;
    }
    if (cUiFlbBase* finger = Finger()) finger->SetAlpha(showCursor != 0 ? fingerAlpha : 0);
}

void cTapGroupListTable::SetEntryEnabled(int item, bool value) {
    if (item < 0 || item >= itemCount) return;
    const int entry = EntryOf(item);
    // Changes just the flag of the row that shows the item now, which PlaceFinger reads; the
    // cursor stays even if its own item is switched off.
    if (Inside(entry)) entries[entry].enabled = value ? 1 : 0;
}

void cTapGroupListTable::SetEnabled(bool value) {
    enabled = value ? 1 : 0;
    if (!value) FingerAlphaZero();
}

void cTapGroupListTable::SetCursor(int item) {
    if (item == -1) {
        cursor = -1;
        FingerAlphaZero();
        return;
    }
    // A disabled item is passed over towards the end of the list: with 5 items and 2 and 3
    // disabled, asking for 2 gives 4. The search stops at the last item, which becomes the cursor
    // even if disabled, with the finger invisible.
    const cUiFlbCommonListBase* list = List();
    while (list != nullptr && item < itemCount - 1 && !list->IsItemEnabled(item)) ++item;
    if (list == nullptr || !list->IsItemEnabled(item)) FingerAlphaZero();
    cursor = item;
}

void cTapGroupListTable::Refresh(int newCursor, bool activate) {
    if (Finger() != nullptr) {
        FingerAlphaZero();
        countdown = 5;
    }
    // itemCount is a copy, so a Refresh is needed after the list has gained or lost items; until
    // then moves wrap at the old count.
    if (const cUiFlbCommonListBase* list = List()) itemCount = list->itemCount;
    if (activate) Activate(newCursor);
}

// ---------------------------------------------------------------------------- cTapPassiveButton

cTapPassiveButton::cTapPassiveButton(int screen, int tapId, uint32_t mask) : buttonMask(mask) {
    // Lets the controller update the button every time, whichever group is current, and bars it
    // from being selected.
    passive = 1;
    touchParamFlag = (mask & 0x2) != 0 ? 1 : 0;
    entries.push_back({screen, tapId, 1, 0, 0});
}

bool cTapPassiveButton::Update() {
    if (entries.empty()) return true;
    const UiTapGroupEntry e = entries[0];
    const ButtonState* b = AppGetButtonState();
    cUiMgr* mgr = UiGetMgr();
    // A press is taken up only when none is running; presses during the countdown are ignored.
    // pressTime must be at least 1, as a countdown that starts at 0 never reaches Decide.
    if (countdown == 0 && ((b->pressed & buttonMask) != 0 || (useRepeat != 0 && (b->repeat & buttonMask) != 0))) {
        // The tap's sound is off while the press runs, and the answer is kept as the state to put
        // back before Decide.
        savedSound = mgr != nullptr && mgr->SetTapSoundEnabled(e.screen, e.tapId, false) ? 1 : 0;
        countdown = pressTime;
        if (touchParamFlag != 0) AppSetTouchParam(30);
    }
    // The count already drops in the update of the press: with pressTime 3 Decide comes in the
    // third update, with 1 in the same one. Until then the button does not consume, so later slots
    // still get their updates.
    if (countdown > 0 && --countdown == 0) {
        if (mgr != nullptr) mgr->SetTapSoundEnabled(e.screen, e.tapId, savedSound != 0);
        Decide(0, e.screen, e.tapId);
    }
    return true;
}
