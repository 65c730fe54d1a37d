// Target selection on the battle picture: the cursors that mark targets and follow them,
// the tap regions over every target with their select and confirm handlers, and the
// battle code's free cursor.
#include "battle_ui/battle_cmd.h"
#include "battle_ui/battle_command.h"
#include "battle_ui/char_menu.h"
#include "battle_ui/parts/battle_views.h"
#include "battle_ui/parts/target_selection.h"
#include "sound/sound_bridge.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

using SelectTarget = cBattleCommand::cSelectTarget;

constexpr int kCursorRow = 117;
constexpr uint32_t kCursorPriority = 0x800200;
constexpr int kRegionPriority = 512;
// Index of the extra cursor behind the ten target marks 0-9. It has no tap region and UpdateView
// does not move it.
constexpr int kFreeCursor = 10;
constexpr int kSoundDecide = 356;
constexpr const char* kFacingLeft = "IMG_Cur_M_Left_00_Ins0000";
constexpr const char* kFacingRight = "IMG_Cur_M_Right_00_Ins0000";

// The point a mark on target 0-9 is kept relative to.
BCmdPoint AnchorOf(int target) {
    // Targets 0-3 are party slots and 4 upwards are monsters, so target 6 asks for monster 2.
    if (target < 4) {
        const BCmdPoint p = BCmdPartyPosition(target);
        return BCmdScreenPoint(p.x, p.y);
    }
    const BCmdPoint p = BCmdMonsterPosition(target - 4);
    const BCmdPoint size = BCmdMonsterSize(target - 4);
    BCmdPoint a = BCmdScreenPoint(p.x, p.y);
    BCmdMonsterCursorAnchor(size.x, size.y, a.x, a.y);
    return a;
}

BCmdPlacement CursorPlacement(int target) {
    if (target >= 4) return BCmdMonsterCursor(target - 4);
    const bool partyRule = BCmdSlotCharacter(target) == 255 || BCmdIsPartyTargetable(target, true) || BCmdIsSlotReady(target);
    return BCmdPartyCursor(target, partyRule);
}

}  // namespace

// A cursor: its screen shows one of two facings; it keeps its offset from the anchor of
// the target it marks.
class SelectTarget::cTargetCursor : public cBattleCommandViewBase<cBattleCommand> {
public:
    using cBattleCommandViewBase<cBattleCommand>::cBattleCommandViewBase;
    // The screen is updated once and closed again, so a new cursor stays hidden until it is
    // opened.
    bool Create() override {
        if (!CreateScreen(kCursorRow, -1, nullptr, kCursorPriority)) return false;
        Screen()->Update();
        Screen()->Close();
        return true;
    }
    void SetFacing(int facing) {
        cBattleCommandUi* s = Screen();
        if (s == nullptr) return;
        // Facing 1 is right; every other value falls back to left.
        const char* shown = facing == 1 ? kFacingRight : kFacingLeft;
        const char* other = facing == 1 ? kFacingLeft : kFacingRight;
        s->IncludeInstance(shown);
        s->ShowInstance(shown);
        s->HideInstance(other);
        s->ExcludeInstance(other);
    }
    // A closed cursor marks nothing.
    void Close() override {
        // Forgetting the target here is what makes FreeCursorTarget answer -1 after the free
        // cursor closes.
        target = -1;
        cBattleCommandViewBase<cBattleCommand>::Close();
    }
    // Placed on the target without being opened.
    void Place(int on) {
        // Recorded before the screen test, so the target is known even for a cursor without a
        // screen.
        target = on;
        cBattleCommandUi* s = Screen();
        if (s == nullptr) return;
        const BCmdPlacement p = CursorPlacement(on);
        SetFacing(p.facing);
        s->SetPosition(p.x, p.y);
        s->Update();
        const BCmdPoint a = AnchorOf(on);
        // Anchor units count double against cursor positions, so the offset is twice the anchor
        // minus the position. With the anchor at 100 and the cursor at 210 it is -10. UpdateView
        // needs the same factor of 2 to turn it back into a position.
        offsetX = 2 * a.x - p.x;
        offsetY = 2 * a.y - p.y;
    }
    int32_t offsetX = 0, offsetY = 0;
    int32_t target = -1;
};

// The tap handler of the region over one target: the first tap selects, the second confirms.
class SelectTarget::cTargetTap : public cBattleCommandViewTapEvent::TapEvent {
public:
    cTargetTap(SelectTarget* owner, int target) : owner(owner), target(target) {}
    // Kind 1 is a monster, 0 a party slot that passes the targetable test and 2 one that fails it.
    // The flag handed to that test is false in just one case: scope 0, kind 5 and a tap on the
    // acting slot itself.
    void OnTapCancel(int) override {
        SelectTarget& t = *owner;
        int kind = 1;
        if (target < 4) {
            const bool notSelf = !(t.Scope() == 0 && t.Kind() == 5 && target == t.ActingSlot());
            kind = BCmdIsPartyTargetable(target, notSelf) ? 0 : 2;
        }
        // The character's list scrolls to the entry of the tapped target once MoveTo has accepted
        // it. Acting slots from 4 up have no character menu to scroll.
        if (t.MoveTo(t.Scope(), kind, target) && t.ActingSlot() < 4) {
            cBattleCommand::cCharMenu::cModel& menu = *t.owner->model->charMenus[static_cast<size_t>(t.ActingSlot())]->model;
            menu.ScrollToEntry(menu.EntryOfTarget(target), true, false);
        }
        // Played whether or not the move was accepted.
        SndPlaySoundById(kSoundDecide);
    }
    int OnTapDecide(int) override {
        owner->DecideTarget(target);
        return 0;
    }
    SelectTarget* owner;
    int target;
};

// The select-all button is made here; the cursors, regions and taps wait for Create.
SelectTarget::cSelectTarget(cBattleCommand* owner)
    : cBattleClassAccessor<cBattleCommand>(owner), selectAll(new cButtonSelectAll(owner)) {}

// Regions are deleted before the taps, because their screens hold the taps as listeners.
SelectTarget::~cSelectTarget() {
    delete selectAll;
    for (cTargetCursor* c : cursors) delete c;
    for (cTargetCursor* c : delayedCursors) delete c;
    for (cTapRegion* r : regions) delete r;
    for (cTargetTap* t : taps) delete t;
    for (cRegionSelect* r : regionSelects) delete r;
}

// The answer is false if a cursor could not be made, but building goes on, so the lists still
// reach their 11 and 10 entries and an index keeps meaning the same target. The lists are appended
// to, so this belongs to one call per object.
bool SelectTarget::Create() {
    bool ok = true;
    for (int i = 0; i < 11; ++i) {
        auto* c = new cTargetCursor(owner);
        ok = c->Create() && ok;
        cursors.push_back(c);
    }
    for (cTargetCursor*& c : delayedCursors) {
        c = new cTargetCursor(owner);
        ok = c->Create() && ok;
    }
    for (int i = 0; i < 10; ++i) {
        auto* region = new cTapRegion(owner, kRegionPriority);
        region->view->Create();
        auto* tap = new cTargetTap(this, i);
        // The tap is stored even when the region has no screen, which keeps taps and regions in
        // step.
        if (cBattleCommandUi* s = region->view->Screen()) s->listener = tap;
        regions.push_back(region);
        taps.push_back(tap);
    }
    for (int side = 0; side < 4; ++side) {
        regionSelects[static_cast<size_t>(side)] = new cRegionSelect(owner, side);
        regionSelects[static_cast<size_t>(side)]->Create();
    }
    CloseView();
    // 4 is the idle state in UpdateDelayedTargets, which then leaves the entry alone until
    // ArmDelayedRoulette sets it to 0.
    for (DelayedRoulette& d : delayed) d.state = 4, d.counter = 0;
    return ok;
}

// Opens the region select of the current formation side only. Marks and target regions are opened
// one by one through ShowCursor and PlaceRegion.
void SelectTarget::OpenView() {
    const int side = BCmdFormationSide();
    if (side < 0 || side > 3) return;
    if (cRegionSelect* r = regionSelects[static_cast<size_t>(side)]) r->Open();
}

// Closes the free cursor too, as it sits in the same list. The delayed roulette cursors are left
// out on purpose of the loop: they end through CloseDelayedCursor, so a running roulette outlasts
// the view.
void SelectTarget::CloseView() {
    for (cTargetCursor* c : cursors) c->Close();
    for (cTapRegion* r : regions) r->view->Close();
    for (cRegionSelect* r : regionSelects)
        if (r != nullptr) r->Close();
}

bool SelectTarget::IsCursorShown(int index) const {
    return index >= 0 && index < static_cast<int>(cursors.size()) && cursors[static_cast<size_t>(index)]->IsShownWithInput();
}

void SelectTarget::ShowCursor(int target) {
    if (target < 0 || target >= static_cast<int>(cursors.size())) return;
    cTargetCursor& c = *cursors[static_cast<size_t>(target)];
    c.Open();
    c.Place(target);
    // There is one cursor more than there are regions, so index 10 has nothing to open here.
    if (target < static_cast<int>(regions.size())) {
        cTapRegion::cView& region = *regions[static_cast<size_t>(target)]->view;
        region.Open();
        UiResetTapState(region.handle, region.tapId);
    }
}

// A negative index closes the whole list, free cursor included. Tap regions stay open; CloseRegion
// handles those.
void SelectTarget::CloseCursor(int index) {
    if (index < 0) {
        for (cTargetCursor* c : cursors) c->Close();
        return;
    }
    if (index < static_cast<int>(cursors.size())) cursors[static_cast<size_t>(index)]->Close();
}

// Fits the region over the target by position and scale. Without a screen it is not opened at all.
void SelectTarget::PlaceRegion(int target) {
    if (target < 0 || target >= static_cast<int>(regions.size())) return;
    cTapRegion::cView& region = *regions[static_cast<size_t>(target)]->view;
    cBattleCommandUi* s = region.Screen();
    if (s == nullptr) return;
    const BCmdPlacement p = target < 4 ? BCmdPartyRegion(target) : BCmdMonsterRegion(target - 4);
    region.Open();
    s->SetPosition(p.x, p.y);
    s->SetScale(p.scaleX, p.scaleY);
}

void SelectTarget::CloseRegion(int target) {
    if (target >= 0 && target < static_cast<int>(regions.size())) regions[static_cast<size_t>(target)]->view->Close();
}

// Lets the marks follow their targets. A mark that is closed or has its input off is skipped and
// keeps its last position.
void SelectTarget::UpdateView() {
    for (int i = 0; i < 10 && i < static_cast<int>(cursors.size()); ++i) {
        cTargetCursor& c = *cursors[static_cast<size_t>(i)];
        if (!c.IsShownWithInput()) continue;
        const BCmdPoint a = AnchorOf(i);
        // Reverses the formula in Place: with an offset of -10 and the anchor moved from 100 to
        // 105, x becomes 220, ten more than the 210 it was placed at.
        const int x = 2 * a.x - c.offsetX;
        const int y = 2 * a.y - c.offsetY;
        cBattleCommandUi* s = c.Screen();
        s->SetPosition(x, y);
        // A mark whose target left the screen is hidden until it is marked again.
        if (BCmdIsCursorOffScreen(x, y)) s->Hide();
    }
    // Each view update is one step of the delayed roulettes, so their counters and thresholds are
    // measured in calls of this method.
    UpdateDelayedTargets();
}

namespace {

// Input of every cursor on or off, their timelines running or paused with it.
void SwitchCursors(std::vector<SelectTarget::cTargetCursor*>& cursors, std::array<SelectTarget::cTargetCursor*, 2>& delayed,
                   bool on) {
    auto one = [on](SelectTarget::cTargetCursor* c) {
        if (c == nullptr) return;
        if (on) c->EnableInput();
        else c->DisableInput();
        if (cBattleCommandUi* s = c->Screen()) s->SetPaused(!on);
    };
    for (SelectTarget::cTargetCursor* c : cursors) one(c);
    for (SelectTarget::cTargetCursor* c : delayed) one(c);
}

}  // namespace

void SelectTarget::DisableViewInput() { SwitchCursors(cursors, delayedCursors, false); }

void SelectTarget::EnableViewInput() { SwitchCursors(cursors, delayedCursors, true); }

// Placed before it is opened, so it comes up on the new target. The range test also drops the
// 0xFFFF that stands for no target.
void SelectTarget::ShowDelayedCursor(int which, int target) {
    if (which < 0 || which > 1 || target < 0 || target > 9) return;
    cTargetCursor* c = delayedCursors[static_cast<size_t>(which)];
    if (c == nullptr) return;
    c->Place(target);
    c->Open();
}

void SelectTarget::CloseDelayedCursor(int which) {
    if (which < 0 || which > 1) return;
    if (cTargetCursor* c = delayedCursors[static_cast<size_t>(which)]) c->Close();
}

// Moves without opening. Since closing forgets the target, a reopened cursor needs another move
// before it reports one.
void SelectTarget::MoveFreeCursor(int target) {
    if (target < 0 || target > 9 || cursors.size() <= kFreeCursor) return;
    cursors[kFreeCursor]->Place(target);
}

// -1 covers a cursor that is closed, one not placed yet, and a call before Create.
int SelectTarget::FreeCursorTarget() const {
    return cursors.size() > kFreeCursor ? cursors[kFreeCursor]->target : -1;
}

void SelectTarget::OpenFreeCursor() {
    if (cursors.size() > kFreeCursor) cursors[kFreeCursor]->Open();
}

void SelectTarget::CloseFreeCursor() {
    if (cursors.size() > kFreeCursor) cursors[kFreeCursor]->Close();
}

extern "C" {

// Like the two calls below, this does nothing while no command tree exists.
void BCmdTargetCursorClose() {
    if (cBattleCommand* tree = BCmdGetCommand()) tree->model->selectTarget->CloseFreeCursor();
}

void BCmdTargetCursorOpen() {
    if (cBattleCommand* tree = BCmdGetCommand()) tree->model->selectTarget->OpenFreeCursor();
}

void BCmdTargetCursorMoveTo(int target) {
    if (cBattleCommand* tree = BCmdGetCommand()) tree->model->selectTarget->MoveFreeCursor(target);
}
}
