// The UI manager's tap registry: every tap area of every tap screen, ordered by priority,
// with one touch machine each, run once a frame on touch slot 0; and the pad-cursor
// operations over the same registrations.
//
// Screen callbacks run inside these loops and may remove registrations or destroy
// screens (a decide that closes its menu). A registration removed during a pass is only
// marked and dropped when the pass ends, and each loop looks its record up by index again
// after every callback, so nothing is skipped and nothing freed is touched.
#include <cstdio>

#include "store/display.h"
#include "sound/sound_bridge.h"
#include "ui/hash_container.h"
#include "ui/tap_screen.h"
#include "ui/ui_mgr.h"

namespace {

// The states of the two touch machines. A button runs 8, 9, 10 and back to 12. A toggle that is
// off runs 0 and 1, then rests in 2 while it is on; the next touch takes it through 3, 4 and 6 to
// 12, which is its off state. Apart from 12 the two machines share no number, so a state only
// makes sense under the style it was entered with.
constexpr int32_t kButtonStart = 8;
constexpr int32_t kButtonHeld = 9;
constexpr int32_t kButtonReleased = 10;
constexpr int32_t kIdle = 12;
constexpr int32_t kToggleStartOff = 0;
constexpr int32_t kToggleHeldOff = 1;
constexpr int32_t kToggleOn = 2;
constexpr int32_t kToggleStartOn = 3;
constexpr int32_t kToggleHeldOn = 4;
constexpr int32_t kToggleReleasedOff = 6;
// Passed to SetTapState to act on the event word the record already holds instead of storing a new
// one.
constexpr uint32_t kNoEventChange = 0xFFFF;

bool IsButton(int style) { return style == kUiTapButton || style == kUiTapButtonReleaseOnLeave; }

// The style of a registration's tap area (0 when the area is gone), found through the
// registration's hint.
int StyleOf(UiTapRecord& r) {
    // The record must be live: one removed during a pass has a null screen.
    const UiTapArea* area = r.screen->FindTapArea(r.tapId, &r.areaHint);
    return area != nullptr ? area->style : 0;
}

void PlayIfAny(int32_t sound) {
    // A negative id stands for no sound.
    if (sound >= 0) SndPlaySoundById(sound);
}

}  // namespace

// ---------------------------------------------------------------------------- bookkeeping

int cUiMgr::LiveTapCount() const {
    int n = 0;
    // Records marked during a pass are left out, so a callback that removes taps and adds others
    // is not turned away at the limit by records still waiting to be dropped.
    for (const UiTapRecord& r : taps_) n += r.removed == 0 ? 1 : 0;
    return n;
}

// The pointer leads into taps_ and holds only until a tap is added, dropped or sorted, so it must
// not be kept across a screen callback.
UiTapRecord* cUiMgr::FindTap(int32_t handle, int32_t tapId) {
    for (UiTapRecord& r : taps_) {
        if (r.removed == 0 && r.screenHandle == handle && r.tapId == tapId) return &r;
    }
    return nullptr;
}

bool UiTapPriorityGreater(const UiTapRecord& a, const UiTapRecord& b) { return a.priority > b.priority; }

void cUiMgr::SortTaps() {
    // Stable (equal priorities keep their registration order), in place, without
    // allocating: at most 160 records, sorted only after a priority changed.
    for (size_t i = 1; i < taps_.size(); ++i) {
        UiTapRecord moving = taps_[i];
        size_t j = i;
        // The comparison is strict, which is what keeps the sort stable. With priorities A 5, B 9,
        // C 5, B moves ahead of A, then C stops behind A because 5 is not greater than 5, giving
        // B, A, C.
        while (j > 0 && UiTapPriorityGreater(moving, taps_[j - 1])) {
            taps_[j] = taps_[j - 1];
            --j;
        }
        taps_[j] = moving;
    }
}

void cUiMgr::EndTapPass() {
    // Passes nest when a callback starts another one, for instance a decide callback that moves
    // the focus. Only the outermost end may compact the vector: doing it earlier would shift the
    // records under the index the outer loop still holds.
    if (--tapPassDepth_ > 0 || tapsToDrop_ == 0) return;
    size_t out = 0;
    for (size_t i = 0; i < taps_.size(); ++i) {
        // Live records slide down over the marked ones in their old order, so the priority order
        // survives and no new sort is needed.
        if (taps_[i].removed == 0) taps_[out++] = taps_[i];
    }
    taps_.resize(out);
    tapsToDrop_ = 0;
}

void cUiMgr::ForgetTapScreen(const cUiFlbTapBase* screen) {
    for (size_t i = 0; i < taps_.size();) {
        if (taps_[i].removed == 0 && taps_[i].screen == screen) {
            // Within a pass the record stays in place so that running indices remain valid, but
            // its screen pointer is cleared at once because the screen may be about to go away.
            // RemoveTap follows the same scheme.
            if (tapPassDepth_ > 0) {
                taps_[i].removed = 1;
                taps_[i].screen = nullptr;
                tapsToDrop_ = 1;
            } else {
                taps_.erase(taps_.begin() + static_cast<std::ptrdiff_t>(i));
                // After the erase the next record sits at index i, so i must not advance or that
                // record would be skipped.
                continue;
            }
        }
        ++i;
    }
}

// ---------------------------------------------------------------------------- registration

int32_t cUiMgr::AddTapEx(int32_t handle, int style, const char* name, int32_t effect1, int32_t effect2,
                         int32_t colourScreen, const char* colourName, uint32_t colour) {
    sUiControl* record = FindScreenRecord(handle);
    // Only a tap screen has tap areas.
    auto* screen = record != nullptr ? dynamic_cast<cUiFlbTapBase*>(record->screen) : nullptr;
    if (screen == nullptr) return kUiTapNoScreen;
    // A tap without a name gets CRC 0, so a second nameless tap on the same screen counts as a
    // duplicate.
    const uint32_t crc = name != nullptr ? UiCrc32(kUiTapNameSeed, name, 0) : 0;
    for (const UiTapRecord& r : taps_) {
        // A duplicate answers 0, which is neither an error code nor a usable id; PlaceAfterAdd
        // relies on ids being above 0. Marked records do not count, so a name can be registered
        // again in the pass that removed it.
        if (r.removed == 0 && r.screenHandle == handle && r.nameCrc == crc) return 0;
    }
    if (LiveTapCount() >= kUiMaxTapRecords) return kUiTapFull;
    const int32_t id = screen->AddTapAreaEx(style, name, crc, effect1, effect2, colourScreen, colourName, colour);
    // The screen creates its area first, and a negative answer is passed on before anything is
    // registered, so no record exists without an area behind it.
    if (id < 0) return id;
    screen->SetTapSounds(id, 356, 358, 356);
    UiTapRecord r;
    r.screenHandle = handle;
    r.priority = kUiTapDefaultPriority;
    r.tapId = id;
    r.nameCrc = crc;
    r.screen = screen;
    // This may move the vector's storage. Callbacks can add taps, so a record reference taken
    // before a callback must not be used after it.
    taps_.push_back(r);
    return id;
}

int32_t cUiMgr::AddTap(int32_t handle, const char* name, int32_t effect1, int32_t effect2) {
    return AddTapEx(handle, kUiTapButton, name, effect1, effect2, -1, nullptr, 0);
}

int32_t cUiMgr::RemoveTap(int32_t handle, int32_t tapId) {
    for (size_t i = 0; i < taps_.size(); ++i) {
        UiTapRecord& r = taps_[i];
        if (r.removed != 0 || r.screenHandle != handle || r.tapId != tapId) continue;
        // The area goes first, while the record still holds its screen pointer; below, the pointer
        // is cleared or the record erased.
        r.screen->RemoveTapArea(tapId);
        if (tapPassDepth_ > 0) {
            r.removed = 1;
            r.screen = nullptr;
            tapsToDrop_ = 1;
        } else {
            taps_.erase(taps_.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return 0;
    }
    // Without a registration the screen may still own an area with this id, so it is asked
    // directly. The answer is 0 whether or not anything was found.
    if (auto* screen = dynamic_cast<cUiFlbTapBase*>(FindScreen(handle))) screen->RemoveTapArea(tapId);
    return 0;
}

// ---------------------------------------------------------------------------- configuration

int32_t cUiMgr::SetTapPriority(int32_t handle, int32_t tapId, uint32_t priority) {
    UiTapRecord* r = FindTap(handle, tapId);
    if (r == nullptr) return kUiTapNoRegistrationStyle;
    r->priority = priority;
    // The sort waits for the next DispatchTouch or FocusTap that starts outside any pass, since
    // reordering during a pass would make its loop skip or repeat records.
    tapsDirty_ = 1;
    return 0;
}

int32_t cUiMgr::SetTapSounds(int32_t handle, int32_t tapId, int32_t sound1, int32_t sound2, int32_t sound3) {
    UiTapRecord* r = FindTap(handle, tapId);
    if (r == nullptr) return kUiTapNoRegistration;
    r->screen->SetTapSounds(tapId, sound1, sound2, sound3);
    return 0;
}

int32_t cUiMgr::SetTapStyle(int32_t handle, int32_t tapId, int style) {
    UiTapRecord* r = FindTap(handle, tapId);
    if (r == nullptr || !r->screen->SetTapStyle(tapId, style)) return kUiTapNoRegistrationStyle;
    // The machine must start afresh because the styles use different state numbers. A button held
    // in state 9 and turned into a toggle would land in StepToggle's default branch, which changes
    // no state and answers true, so the tap would go on capturing until a new touch.
    r->eventWord = 0;
    r->previousEventWord = 0;
    r->machineState = kIdle;
    r->nextState = kIdle;
    r->resetPending = 0;
    return 0;
}

int32_t cUiMgr::SetTapGroupKey(int32_t handle, int32_t tapId, int32_t key) {
    UiTapRecord* r = FindTap(handle, tapId);
    if (r == nullptr) return kUiTapNoRegistration;
    // ResetTaps takes -1 as every group, so taps with the key -1 cannot be reset as a group of
    // their own.
    r->groupKey = key;
    return 0;
}

int32_t cUiMgr::PlaceTapEffectAt(int32_t handle, int32_t tapId, const char* instance) {
    UiTapRecord* r = FindTap(handle, tapId);
    if (r == nullptr) return kUiTapNoRegistration;
    int x = 0, y = 0;
    // A null instance name is answered like a missing one, and the effect offset is left as it
    // was.
    if (instance == nullptr || !r->screen->GetInstancePos(instance, &x, &y)) return kUiEffectAnchorMissing;
    return r->screen->SetTapEffectOffset(tapId, x, y) ? 0 : kUiTapEffectOffsetFailed;
}

void cUiMgr::MarkTapReset(int32_t handle, int32_t tapId) {
    // Only a flag is set here; StepTap applies it during a later touch dispatch. A blocked tap
    // keeps the request until it is free again, while a disabled one loses it.
    if (UiTapRecord* r = FindTap(handle, tapId)) r->resetPending = 1;
}

int32_t cUiMgr::DisableTap(int32_t handle, int32_t tapId) {
    for (UiTapRecord& r : taps_) {
        // Any live record of the screen will do, as it only serves to reach the screen, which
        // looks up the tap id itself. The failure code below therefore means that the screen has
        // no registration at all.
        if (r.removed == 0 && r.screenHandle == handle) return r.screen->DisableTap(tapId);
    }
    return kUiTapDisableFailed;
}

int32_t cUiMgr::EnableTap(int32_t handle, int32_t tapId) {
    for (UiTapRecord& r : taps_) {
        if (r.removed == 0 && r.screenHandle == handle) return r.screen->EnableTap(tapId);
    }
    return kUiTapEnableFailed;
}

bool cUiMgr::SetTapSoundEnabled(int32_t handle, int32_t tapId, bool enabled) {
    UiTapRecord* r = FindTap(handle, tapId);
    return r != nullptr && r->screen->SetTapSoundEnabled(tapId, enabled);
}

bool cUiMgr::GetTapBounds(int32_t handle, int32_t tapId, int* left, int* top, int* right, int* bottom) {
    UiTapRecord* r = FindTap(handle, tapId);
    return r != nullptr && r->screen->GetTapBounds(tapId, left, top, right, bottom);
}

int cUiMgr::GetTapStyle(int32_t handle, int32_t tapId) {
    UiTapRecord* r = FindTap(handle, tapId);
    return r != nullptr ? r->screen->GetTapStyle(tapId) : 0;
}

// ---------------------------------------------------------------------------- queries and resets

uint32_t cUiMgr::GetActiveTap(int32_t* handle, int32_t* tapId) {
    for (const UiTapRecord& r : taps_) {
        // The first match in list order wins. The whole word is compared, so a toggle resting in
        // its on state, or a tap focused by the pad, is passed over while its word holds nothing
        // but the reset event.
        if (r.removed != 0 || r.eventWord == 0 || r.eventWord == kUiTapEventReset) continue;
        if (handle) *handle = r.screenHandle;
        if (tapId) *tapId = r.tapId;
        return r.eventWord;
    }
    if (handle) *handle = -1;
    if (tapId) *tapId = -1;
    return 0;
}

int32_t cUiMgr::ResetTaps(int32_t groupKey, uint32_t flags) {
    BeginTapPass();
    int32_t result = 0;
    const size_t count = taps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (TapGone(i) || (groupKey != -1 && taps_[i].groupKey != groupKey)) continue;
        // Flag 2 clears the event words and flag 1 hides the effects; the machine states are left
        // alone, so a held tap stays held. The first failure to hide ends the loop, and later taps
        // keep both their words and their effects.
        if (flags & 2) {
            taps_[i].eventWord = 0;
            taps_[i].previousEventWord = 0;
        }
        if ((flags & 1) && !taps_[i].screen->HideTapEffects(taps_[i].tapId)) {
            result = kUiTapHideEffectsFailed;
            break;
        }
    }
    EndTapPass();
    return result;
}

// ---------------------------------------------------------------------------- the touch machines

void cUiMgr::SetNext(size_t index, int32_t state) {
    UiTapRecord& r = taps_[index];
    // The change is only queued: StepTap copies nextState into machineState at the tap's next
    // step, so a handler runs for one state a frame.
    if (state != r.machineState) r.nextState = state;
}

void cUiMgr::ResetForStyle(size_t index) {
    UiTapRecord& r = taps_[index];
    const int style = StyleOf(r);
    if (IsButton(style)) {
        r.machineState = r.nextState = kButtonStart;
    } else if (style == kUiTapToggle) {
        // Both states are set, so the start state runs in the same frame as the touch. A toggle
        // that was on starts at 3 and heads for off; from any other state it starts at 0 and heads
        // for on.
        r.machineState = r.nextState = r.machineState == kToggleOn ? kToggleStartOn : kToggleStartOff;
    }
}

uint32_t cUiMgr::ReleaseResult(size_t index) {
    UiTapRecord& r = taps_[index];
    // A scroll takes precedence: a touch that scrolled its screen neither decides nor releases the
    // tap, and SetTapState does nothing for that event. Otherwise the screen's input flag picks
    // between decided and released.
    if (r.screen->TakeTapScrolled(r.tapId)) return kUiTapEventScrolled;
    return (r.screen->flags & kUiScreenInput) != 0 ? kUiTapEventDecided : kUiTapEventReleased;
}

void cUiMgr::SetTapState(size_t index, uint32_t value) {
    // The touch machines store the word themselves and pass kNoEventChange; the pad cursor passes
    // the event directly. Both then run the same effects, callback and sounds.
    if (value != kNoEventChange) taps_[index].eventWord = value;
    cUiFlbTapBase* screen = taps_[index].screen;
    const int id = taps_[index].tapId;
    switch (taps_[index].eventWord) {
    case kUiTapEventDecided:
    case kUiTapEventReleased: {
        const bool decided = taps_[index].eventWord == kUiTapEventDecided;
        screen->SwitchTapEffects(id, decided);
        if (TapGone(index)) return;
        // The sound is taken before the callback, which may close the whole screen.
        const int32_t sound = screen->TapSound(id, decided ? 1 : 2);
        // The decide callback runs for a released event as well; the two events differ in their
        // effects and in the sound.
        screen->OnTapDecide(id);
        if (TapGone(index)) {
            // The screen may be destroyed by now, so the sound is played from the id taken earlier
            // and not through the screen pointer. The reset event below works the same way.
            PlayIfAny(sound);
        } else if (decided) {
            screen->PlayPressSound(id);
        } else {
            screen->PlayReleaseSound(id);
        }
        break;
    }
    case kUiTapEventReset: {
        const int32_t sound = screen->TapSound(id, 3);
        screen->OnTapCancel(id);
        if (TapGone(index)) {
            PlayIfAny(sound);
            return;
        }
        screen->RestoreTapColour(id);
        screen->PlayCancelSound(id);
        break;
    }
    default:
        break;
    }
}

// Answers true while the tap holds the touch, which makes DispatchTouch block the taps of other
// priorities. Only the idle state answers false.
bool cUiMgr::StepButton(size_t index, int touch) {
    cUiFlbTapBase* screen = taps_[index].screen;
    const int id = taps_[index].tapId;
    switch (taps_[index].machineState) {
    case kButtonStart:
        screen->OnTapDown(id);
        if (!TapGone(index)) SetNext(index, kButtonHeld);
        return true;
    case kButtonHeld: {
        screen->CheckTapScroll(id);
        const UiTapRecord& r = taps_[index];
        // Leaving is tested before the release, so a touch that was inside last frame and is
        // lifted outside in this one counts as leaving, and nothing is decided. The tap then waits
        // in the released state, and sliding back onto it does not press it again.
        if ((r.eventWord & kUiTapEventInside) == 0 && (r.previousEventWord & kUiTapEventInside) != 0) {
            // The touch has just left the tap.
            if (StyleOf(taps_[index]) == kUiTapButtonReleaseOnLeave) {
                screen->OnTapUp(id);
                if (TapGone(index)) return true;
            }
            taps_[index].eventWord = 0;
            SetNext(index, kButtonReleased);
        } else if (touch == kAppTouchStateUp) {
            taps_[index].eventWord = ReleaseResult(index);
            SetNext(index, kButtonReleased);
            // The word must be stored first, because SetTapState reads it from the record. The
            // next state is also queued beforehand, as the callback may remove the tap.
            SetTapState(index, kNoEventChange);
        }
        return true;
    }
    case kButtonReleased:
        // The tap keeps its capture until the touch is reported as gone, so taps of other
        // priorities stay blocked through the end of the touch.
        if (touch == kAppTouchStateNone) {
            taps_[index].eventWord = 0;
            SetNext(index, kIdle);
        }
        return true;
    case kIdle:
        return false;
    default:
        return true;
    }
}

bool cUiMgr::StepToggle(size_t index, int touch) {
    cUiFlbTapBase* screen = taps_[index].screen;
    const int id = taps_[index].tapId;
    const auto justLeft = [&] {
        const UiTapRecord& r = taps_[index];
        return (r.eventWord & kUiTapEventInside) == 0 && (r.previousEventWord & kUiTapEventInside) != 0;
    };
    switch (taps_[index].machineState) {
    case kToggleStartOff:
        screen->OnTapDown(id);
        if (!TapGone(index)) SetNext(index, kToggleHeldOff);
        return true;
    case kToggleHeldOff:
        screen->CheckTapScroll(id);
        if (justLeft()) {
            screen->OnTapUp(id);
            if (TapGone(index)) return true;
            taps_[index].eventWord = 0;
            SetNext(index, kToggleReleasedOff);
        } else if (touch == kAppTouchStateUp) {
            // Only a released result takes the decide path here. A decided or scrolled one becomes
            // a reset, which runs the cancel callback, and the toggle moves to its on state in
            // each of these cases.
            taps_[index].eventWord = ReleaseResult(index) == kUiTapEventReleased ? kUiTapEventReleased : kUiTapEventReset;
            SetNext(index, kToggleOn);
            SetTapState(index, kNoEventChange);
        }
        return true;
    case kToggleOn:
        // Repeated in every frame the toggle is stepped while on, because DispatchTouch clears the
        // word first. No callback runs, and the false answer means that a resting toggle captures
        // nothing.
        taps_[index].eventWord |= kUiTapEventReset;
        return false;
    case kToggleStartOn:
        screen->OnTapDown(id);
        if (!TapGone(index)) SetNext(index, kToggleHeldOn);
        return true;
    case kToggleHeldOn:
        screen->CheckTapScroll(id);
        if (justLeft()) return true;
        if (touch == kAppTouchStateUp) {
            // While switching off, a touch that leaves stays held, so it can slide back in and be
            // released on the tap. If it left in an earlier frame and is lifted outside, the
            // toggle still goes off, but without a decide callback.
            if (taps_[index].eventWord & kUiTapEventInside) {
                taps_[index].eventWord = ReleaseResult(index);
                SetNext(index, kToggleReleasedOff);
                SetTapState(index, kNoEventChange);
            } else {
                taps_[index].eventWord = 0;
                SetNext(index, kToggleReleasedOff);
            }
        }
        return true;
    case kToggleReleasedOff:
        if (touch == kAppTouchStateNone) {
            taps_[index].eventWord = 0;
            SetNext(index, kIdle);
        }
        return true;
    case kIdle:
        return false;
    default:
        return true;
    }
}

bool cUiMgr::StepTap(size_t index, int touch, int style) {
    UiTapRecord& r = taps_[index];
    if (r.blocked != 0) return false;
    // A pending reset overrides the queued state. It sends a button to idle, but a toggle to its
    // on state, so marking an idle toggle switches it on without a touch.
    if (r.resetPending != 0) {
        if (IsButton(style)) {
            if (r.nextState != kIdle) r.nextState = kIdle;
        } else if (style == kUiTapToggle) {
            if (r.nextState != kToggleOn) r.nextState = kToggleOn;
        }
        r.resetPending = 0;
    }
    // The queued state takes effect here, before the style's handler looks at it.
    r.machineState = r.nextState;
    if (IsButton(style)) return StepButton(index, touch);
    if (style == kUiTapToggle) return StepToggle(index, touch);
    return false;
}

void cUiMgr::DispatchTouch() {
    // Sorting is skipped inside a pass, and the flag stays set for the next call that starts
    // outside one.
    if (tapsDirty_ != 0 && tapPassDepth_ == 0) {
        SortTaps();
        tapsDirty_ = 0;
    }
    const int touch = AppGetTouchState(0);
    int wx = 0, wy = 0;
    if (touch == kAppTouchStateDown) {
        AppGetTouchPress(0, &wx, &wy);
    } else if (touch == kAppTouchStateMove) {
        AppGetTouchDrag(0, &wx, &wy);
    } else if (touch == kAppTouchStateUp) {
        AppGetTouchRelease(0, &wx, &wy);
    }
    int x = 0, y = 0;
    AppWindowToLogical(&x, &y, wx, wy);

    bool captured = false;
    uint32_t capturedPriority = 0xFFFFFFFFu;
    BeginTapPass();
    // Registrations added by a callback wait for the next frame.
    const size_t count = taps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (TapGone(i)) continue;
        UiTapRecord& r = taps_[i];
        const UiTapArea* area = r.screen->FindTapArea(r.tapId, &r.areaHint);
        if (area == nullptr || (area->state & kUiTapEnabled) == 0) {
            // A disabled tap drops its press without a callback, so enabling it again under a
            // resting finger does not resume the press.
            r.machineState = r.nextState = kIdle;
            r.resetPending = 0;
            continue;
        }
        // Captured by priority, not by tap: with priorities 9, 9 and 5, a held first tap still
        // lets the second run but blocks the third. This relies on the highest priorities coming
        // first in the list.
        r.blocked = captured && r.priority != capturedPriority ? 1 : 0;
        // A blocked tap is left exactly as it was, with its states and event words unchanged.
        if (r.blocked != 0) continue;
        // Last frame's word is kept so that the machines can tell a touch that has just left from
        // one that was never inside.
        r.previousEventWord = r.eventWord;
        r.eventWord = 0;
        if (touch != kAppTouchStateNone && r.screen->HitTestTap(x, y, r.tapId)) {
            // This is set for an idle tap too, so a touch that slides onto a tap shows up in
            // GetActiveTap without pressing it; only a new touch starts a machine.
            r.eventWord |= kUiTapEventInside;
            r.screen->PlaceTapEffect(r.tapId);
            if (touch == kAppTouchStateDown) {
                // A new touch idles every other tap; a toggle that was on goes off.
                for (size_t j = 0; j < taps_.size(); ++j) {
                    // The touched tap is left out because ResetForStyle still needs its old state
                    // to tell whether a toggle was on.
                    if (j == i) continue;
                    taps_[j].machineState = taps_[j].nextState = kIdle;
                    taps_[j].resetPending = 0;
                }
                ResetForStyle(i);
            }
        }
        // An idle machine with nothing pending stays idle and captures nothing.
        if (r.nextState == kIdle && r.resetPending == 0) {
            r.machineState = kIdle;
            continue;
        }
        // Copied before the step: a callback in StepTap may add a tap, move the vector's storage
        // and leave r dangling.
        const uint32_t priority = r.priority;
        if (StepTap(i, touch, area->style)) {
            captured = true;
            capturedPriority = priority;
        }
    }
    EndTapPass();
}

// ---------------------------------------------------------------------------- the pad cursor

void cUiMgr::FocusTap(int32_t handle, int32_t tapId) {
    if (tapsDirty_ != 0 && tapPassDepth_ == 0) {
        SortTaps();
        tapsDirty_ = 0;
    }
    // The flag is 1 while the callbacks run. The outer value is put back, not 0, because a
    // callback may itself focus, unfocus or decide a tap, and the inner call would otherwise clear
    // the flag for the rest of the outer one.
    const uint8_t outer = cursorEvent;
    cursorEvent = 1;
    BeginTapPass();
    const size_t count = taps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (TapGone(i) || taps_[i].screenHandle != handle || taps_[i].tapId != tapId) continue;
        cUiFlbTapBase* screen = taps_[i].screen;
        // A disabled tap gets neither the effect nor the callback when the cursor reaches it.
        if (!screen->IsTapEnabled(tapId)) continue;
        screen->PlaceTapEffect(tapId);
        screen->OnTapDown(tapId);
        // Storing the reset event runs the cancel callback and restores the tap's colour after the
        // down callback. The machine states are not touched, so focusing never starts a press.
        if (!TapGone(i)) SetTapState(i, kUiTapEventReset);
    }
    EndTapPass();
    cursorEvent = outer;
}

void cUiMgr::UnfocusTap(int32_t handle, int32_t tapId) {
    const uint8_t outer = cursorEvent;
    cursorEvent = 1;
    BeginTapPass();
    const size_t count = taps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (TapGone(i) || taps_[i].screenHandle != handle || taps_[i].tapId != tapId) continue;
        taps_[i].screen->OnTapUp(tapId);
        // The enabled state is not asked for, so a tap disabled while it had the focus still gets
        // its up callback.
        if (!TapGone(i)) taps_[i].eventWord = 0;
    }
    EndTapPass();
    cursorEvent = outer;
}

void cUiMgr::DecideTap(int32_t handle, int32_t tapId) {
    const uint8_t outer = cursorEvent;
    cursorEvent = 1;
    BeginTapPass();
    const size_t count = taps_.size();
    for (size_t i = 0; i < count; ++i) {
        if (TapGone(i) || taps_[i].screenHandle != handle || taps_[i].tapId != tapId) continue;
        // This takes the same path as a touch decide, whatever the screen's input flag says. The
        // word stays readable through GetActiveTap until a touch dispatch, a reset or another
        // cursor call replaces it.
        SetTapState(i, kUiTapEventDecided);
    }
    EndTapPass();
    cursorEvent = outer;
}

// ---------------------------------------------------------------------------- C interface

namespace {
// Callers rely on the tap working: it stays registered and its id is answered even when
// its effect anchor is missing, which is said once.
int PlaceAfterAdd(cUiMgr* mgr, int handle, int id, const char* instance) {
    // 0 is a duplicate or a missing manager and negative values are errors; none of them has an
    // effect to place.
    if (id <= 0) return id;
    if (mgr->PlaceTapEffectAt(handle, id, instance) == kUiEffectAnchorMissing) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            std::fprintf(stderr, "[ui] tap effect anchor \"%s\" is missing; the effect stays at (0, 0)\n",
                         instance != nullptr ? instance : "(null)");
        }
    }
    return id;
}
}  // namespace

extern "C" {

int UiAddTap(int handle, const char* name, int effect1, int effect2) {
    // Without a manager these calls answer 0. For those that return a status, such as
    // UiSetTapPriority, that is the same value as success.
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->AddTap(handle, name, effect1, effect2) : 0;
}


int UiAddTapAt(int handle, const char* name, int effect1, int effect2, const char* instance) {
    cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return 0;
    return PlaceAfterAdd(mgr, handle, mgr->AddTap(handle, name, effect1, effect2), instance);
}

int UiAddTapPlain(int handle, const char* name) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->AddTapEx(handle, kUiTapButton, name, -1, -1, -1, nullptr, 0) : 0;
}

int UiAddTapEx(int handle, int style, const char* name, int effect1, int effect2, int colourScreen,
               const char* colourName, uint32_t colour) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->AddTapEx(handle, style, name, effect1, effect2, colourScreen, colourName, colour) : 0;
}

int UiAddTapExAt(int handle, int style, const char* name, int effect1, int effect2, const char* instance,
                 int colourScreen, const char* colourName, uint32_t colour) {
    cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return 0;
    const int id = mgr->AddTapEx(handle, style, name, effect1, effect2, colourScreen, colourName, colour);
    return PlaceAfterAdd(mgr, handle, id, instance);
}

int UiRemoveTap(int handle, int tapId) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->RemoveTap(handle, tapId) : 0;
}

int UiSetTapPriority(int handle, int tapId, uint32_t priority) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->SetTapPriority(handle, tapId, priority) : 0;
}

int UiSetTapSounds(int handle, int tapId, int sound1, int sound2, int sound3) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->SetTapSounds(handle, tapId, sound1, sound2, sound3) : 0;
}

int UiSetTapStyle(int handle, int tapId, int style) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->SetTapStyle(handle, tapId, style) : 0;
}

int UiSetTapGroupKey(int handle, int tapId, int key) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->SetTapGroupKey(handle, tapId, key) : 0;
}

int UiEnableTap(int handle, int tapId) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->EnableTap(handle, tapId) : 0;
}

int UiDisableTap(int handle, int tapId) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->DisableTap(handle, tapId) : 0;
}

int UiIsTapEnabled(int handle, int tapId) {
    // The screen is asked directly, so this works for an area without a registration; a handle
    // that is not a tap screen answers 0. UiClearTapClip does the same.
    auto* screen = dynamic_cast<cUiFlbTapBase*>(UiGetScreen(handle));
    return screen != nullptr && screen->IsTapEnabled(tapId) ? 1 : 0;
}

int UiClearTapClip(int handle, int tapId) {
    auto* screen = dynamic_cast<cUiFlbTapBase*>(UiGetScreen(handle));
    return screen != nullptr ? screen->ClearTapClip(tapId) : 0;
}

void UiResetTapState(int handle, int tapId) {
    if (cUiMgr* mgr = UiGetMgr()) mgr->MarkTapReset(handle, tapId);
}

int UiGetTapBounds(int handle, int tapId, int* left, int* top, int* right, int* bottom) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr && mgr->GetTapBounds(handle, tapId, left, top, right, bottom) ? 1 : 0;
}

int UiGetTapStyle(int handle, int tapId) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->GetTapStyle(handle, tapId) : 0;
}

uint32_t UiGetActiveTap(int* handle, int* tapId) {
    cUiMgr* mgr = UiGetMgr();
    if (mgr == nullptr) return 0;
    return mgr->GetActiveTap(handle, tapId);
}

void UiResetAllTaps() {
    // Every group, with both flags: 3 is 1 for hiding the effects plus 2 for clearing the event
    // words.
    if (cUiMgr* mgr = UiGetMgr()) mgr->ResetTaps(-1, 3);
}

int UiResetTaps(int groupKey, uint32_t flags) {
    cUiMgr* mgr = UiGetMgr();
    return mgr != nullptr ? mgr->ResetTaps(groupKey, flags) : 0;
}

}  // extern "C"
