/*
 * Registers tap areas on a UI screen and turns sideways finger drags into page changes. Each area
 * is bound to a layout object and gets an id, and the other tap methods look it up again by that
 * id on every call, reporting failure or doing nothing once it is gone. Effect and colour screens
 * are kept as handles and resolved when used, so one that has closed is skipped. The flick control
 * advances one step per update, from press to drag, then either straight back to idle or out and
 * in again. Its guarded taps stay off from the start of the drag until it ends.
 */
#include "ui/tap_screen.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "store/display.h"
#include "sound/sound_bridge.h"
#include "ui/screen_table.h"
#include "ui/ui_mgr.h"

// One switch for all tap screens. While it is non-zero, TapSound answers -1 and PlaySound returns
// before looking up the area.
uint8_t UiTapSoundMute = 0;


extern "C" {
uint8_t UiGetTapSoundMute() { return UiTapSoundMute; }
uint8_t UiSetTapSoundMute(uint8_t mute) {
    UiTapSoundMute = mute;
    return mute;
}
}

// If the object itself can't be allocated the result is null, so callers must check it.
cUiFlbBase* UiNewTapBase() { return new (std::nothrow) cUiFlbTapBase(); }
cUiFlbBase* UiNewTapExtension() { return new (std::nothrow) cUiFlbTapExtension(); }
cUiFlbBase* UiNewFlickControl() { return new (std::nothrow) cUiFlbFlickControl(); }

// ---------------------------------------------------------------------------- cUiFlbTapBase

cUiFlbTapBase::cUiFlbTapBase() { areas_.reserve(kUiMaxTapAreas); }

cUiFlbTapBase::~cUiFlbTapBase() {
    // A screen freed without DestroyTree leaves no registration pointing at it.
    if (!areas_.empty()) {
        // DestroyTree empties areas_, so this runs only for a screen that still holds areas when
        // it is freed.
        if (cUiMgr* mgr = UiGetMgr()) mgr->ForgetTapScreen(this);
    }
}

// The ids are copied out first so that RemoveTap is not called while areas_ is being walked. The
// manager calls come before the base teardown, while the handle still names this screen.
void cUiFlbTapBase::DestroyTree() {
    if (cUiMgr* mgr = UiGetMgr()) {
        int32_t ids[kUiMaxTapAreas];
        int count = 0;
        for (const UiTapArea& area : areas_) {
            if (count < kUiMaxTapAreas) ids[count++] = area.id;
        }
        for (int i = 0; i < count; ++i) mgr->RemoveTap(handle, ids[i]);
        mgr->ForgetTapScreen(this);
    }
    areas_.clear();
    lastTapId_ = 0;
    cJetNode::DestroyTree();
}

int32_t cUiFlbTapBase::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    const int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // Set whether or not the base load succeeded; the caller learns of a failure only from the
    // returned result.
    kind = 2;
    return result;
}

// The pointer refers into areas_ and is good only until an area is removed, because erasing shifts
// the later ones down. Look it up again after any call that may change the list.
UiTapArea* cUiFlbTapBase::FindTapArea(int id) {
    for (UiTapArea& area : areas_) {
        if (area.id == id) return &area;
    }
    return nullptr;
}

const UiTapArea* cUiFlbTapBase::FindTapArea(int id) const {
    for (const UiTapArea& area : areas_) {
        if (area.id == id) return &area;
    }
    return nullptr;
}

// The index is written to hint only on a match; for an unknown id hint keeps its old value.
UiTapArea* cUiFlbTapBase::FindTapAreaSlow(int id, int32_t* hint) {
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (areas_[i].id == id) {
            *hint = static_cast<int32_t>(i);
            return &areas_[i];
        }
    }
    return nullptr;
}

// Fills the area from scratch and returns 0 or an error code. On an error it may be half filled,
// so the caller must drop it. An effect handle of -5 is treated as -1, meaning no effect, and
// passes; a handle of 7 with no live screen behind it is refused.
int32_t cUiFlbTapBase::InitTapArea(UiTapArea* area, int style, const char* name, uint32_t nameKey, int32_t effect1,
                                   int32_t effect2, int32_t colourScreen, const char* colourName, uint32_t colour) {
    if (name == nullptr) return kUiTapNoName;
    CFlbShapeRecord* object = FindInstance(name);
    if (object == nullptr) return kUiTapNoInstance;
    *area = UiTapArea{};
    area->object = object;
    area->objectLayout = layoutSerial_;
    area->nameKey = nameKey;
    area->style = style;
    // Kept apart from the string so that a null name, which means no colour to restore, differs
    // from an empty one.
    area->hasColourName = colourName != nullptr;
    if (colourName != nullptr) area->colourName = colourName;
    area->colour = colour;
    // A screen that could not be made (its creation answered an error code, which is
    // below 0 as no handle is) leaves the area without it: a missing press-effect layout
    // must not take the button, and with it a page's pad cursor group, away.
    if (effect1 < 0) effect1 = -1;
    if (effect2 < 0) effect2 = -1;
    if (colourScreen < 0) colourScreen = -1;
    // Screens are kept by handle; each must exist now.
    if (effect1 != -1 && UiGetScreen(effect1) == nullptr) return kUiTapNoEffect1;
    if (effect2 != -1 && UiGetScreen(effect2) == nullptr) return kUiTapNoEffect2;
    if (colourScreen != -1 && UiGetScreen(colourScreen) == nullptr) return kUiTapNoColourScreen;
    area->effect1 = effect1;
    area->effect2 = effect2;
    area->colourScreen = colourScreen;
    return 0;
}

int32_t cUiFlbTapBase::AddTapArea(const char* name, uint32_t nameKey, int32_t effect1, int32_t effect2) {
    return AddTapAreaEx(kUiTapButton, name, nameKey, effect1, effect2, -1, nullptr, 0);
}

int32_t cUiFlbTapBase::AddTapAreaEx(int style, const char* name, uint32_t nameKey, int32_t effect1, int32_t effect2,
                                    int32_t colourScreen, const char* colourName, uint32_t colour) {
    // The limit equals the capacity reserved in the constructor, so adding an area never
    // reallocates the list and pointers to existing areas stay valid.
    if (areas_.size() >= static_cast<size_t>(kUiMaxTapAreas)) return kUiTapFull;
    // Ids run 1 to 0xFFFF and then from 1 again, never 0 (the answer for a name registered
    // twice) and never one still in use.
    do {
        // After 0xFFFF the sum 0x10000 is masked to 0 and becomes 1; if area 1 still exists, the
        // loop goes on to 2. The id is used up even when InitTapArea fails below.
        lastTapId_ = (lastTapId_ + 1) & 0xFFFF;
        if (lastTapId_ == 0) lastTapId_ = 1;
    } while (FindTapArea(static_cast<int>(lastTapId_)) != nullptr);
    UiTapArea area;
    const int32_t result = InitTapArea(&area, style, name, nameKey, effect1, effect2, colourScreen, colourName, colour);
    if (result != 0) return result;
    // Id and sounds are set after InitTapArea, which resets the whole struct and would wipe them.
    area.id = static_cast<int32_t>(lastTapId_);
    // Default sound ids: press and cancel share 356, release uses 358. SetTapSounds replaces them.
    area.sound1 = 356;
    area.sound2 = 358;
    area.sound3 = 356;
    area.soundEnabled = 1;
    areas_.push_back(std::move(area));
    return static_cast<int32_t>(lastTapId_);
}

int32_t cUiFlbTapBase::RemoveTapArea(int id) {
    for (size_t i = 0; i < areas_.size(); ++i) {
        if (areas_[i].id == id) {
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
            return 0;
        }
    }
    return kUiTapAreaUnknown;
}

int32_t cUiFlbTapBase::EnableTap(int id) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return kUiTapEnableFailed;
    area->state |= kUiTapEnabled;
    return 0;
}

int32_t cUiFlbTapBase::DisableTap(int id) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return kUiTapDisableFailed;
    area->state &= ~kUiTapEnabled;
    return 0;
}

bool cUiFlbTapBase::IsTapEnabled(int id) const {
    const UiTapArea* area = FindTapArea(id);
    return area != nullptr && (area->state & kUiTapEnabled) != 0;
}

int32_t cUiFlbTapBase::ClearTapClip(int id) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return kUiTapClearClipUnknown;
    area->state &= ~kUiTapClipped;
    return 0;
}

bool cUiFlbTapBase::SetTapStyle(int id, int style) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    area->style = style;
    return true;
}

int cUiFlbTapBase::GetTapStyle(int id) const {
    const UiTapArea* area = FindTapArea(id);
    return area != nullptr ? area->style : 0;
}

bool cUiFlbTapBase::SetTapSounds(int id, int32_t sound1, int32_t sound2, int32_t sound3) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    area->sound1 = sound1;
    area->sound2 = sound2;
    area->sound3 = sound3;
    return true;
}

// Returns the previous setting, not success: false means either that sound was off or that the id
// is unknown.
bool cUiFlbTapBase::SetTapSoundEnabled(int id, bool enabled) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    const bool previous = area->soundEnabled != 0;
    area->soundEnabled = enabled ? 1 : 0;
    return previous;
}

// The part is remembered by serial, with 0 for none, so a part that has gone is not reached
// through a stale pointer. The flags are replaced as a whole, which also drops a pending
// kUiTapScrolled unless the caller passes it.
int32_t cUiFlbTapBase::SetTapScrollLink(int id, CPartsFlick* part, uint32_t flags) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return kUiTapNoRegistration;
    area->scrollLink = part != nullptr ? part->PartSerial() : 0;
    area->scrollFlags = flags;
    return 0;
}

// Latches kUiTapScrolled once the linked part is seen moving; the bit stays after the part stops,
// until TakeTapScrolled. The result only tells whether the area exists.
bool cUiFlbTapBase::CheckTapScroll(int id) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    if (area->scrollFlags & kUiTapWatchScroll) {
        CPartsFlick* part = UiFindLivePart(area->scrollLink);
        if (part != nullptr && part->IsMoving()) area->scrollFlags |= kUiTapScrolled;
    }
    return true;
}

// Reads and clears the latch, so one scroll is reported once.
bool cUiFlbTapBase::TakeTapScrolled(int id) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr || (area->scrollFlags & kUiTapScrolled) == 0) return false;
    area->scrollFlags &= ~kUiTapScrolled;
    return true;
}

bool cUiFlbTapBase::GetTapBounds(int id, int* left, int* top, int* right, int* bottom) const {
    const UiTapArea* area = FindTapArea(id);
    return area != nullptr && GetObjectBounds(TapObject(*area), left, top, right, bottom);
}

bool cUiFlbTapBase::HitTestTap(int x, int y, int id) {
    for (const UiTapArea& area : areas_) {
        if (area.id == id && HitTestArea(x, y, area)) return true;
    }
    return false;
}

// Checks the vertical range only, edges included: with a clip from 100 to 400, 100 to 400 is
// inside and 99 to 200 is not. Without a clip object everything counts as inside.
bool cUiFlbTapBase::InsideClipSource(int top, int bottom) const {
    const CFlbShapeRecord* clip = Resolve(scissorSourceA_);
    if (clip == nullptr) return true;
    int clipTop = 0, clipBottom = 0;
    GetObjectBounds(clip, nullptr, &clipTop, nullptr, &clipBottom);
    return top >= clipTop && bottom <= clipBottom;
}

void cUiFlbTapBase::PlaceTapEffect(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return;
    if (cUiFlbBase* effect = UiGetScreen(area->effect1)) effect->SetPosition(area->effectX, area->effectY);
}

// With showSecond, the second effect replaces the first. Without it the first is just hidden,
// unless it no longer exists, in which case the second is shown anyway. If both handles name the
// same screen, it is left as it is.
bool cUiFlbTapBase::SwitchTapEffects(int id, bool showSecond) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    // Copies: showing a screen may run code that changes the areas.
    const int32_t h1 = area->effect1, h2 = area->effect2;
    const int32_t x = area->effectX, y = area->effectY;
    cUiFlbBase* first = UiGetScreen(h1);
    if (showSecond || first == nullptr) {
        if (cUiFlbBase* second = UiGetScreen(h2)) {
            if (second == first) return true;
            second->Show();
            // Looked up again because Show may have closed the screen.
            if ((second = UiGetScreen(h2)) != nullptr) second->SetPosition(x, y);
        }
    }
    if (cUiFlbBase* again = UiGetScreen(h1)) again->Hide();
    return true;
}

bool cUiFlbTapBase::HideTapEffects(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    // Copied before the first Hide, since area may dangle if that call changes the list.
    const int32_t h1 = area->effect1, h2 = area->effect2;
    if (cUiFlbBase* first = UiGetScreen(h1)) first->Hide();
    if (cUiFlbBase* second = UiGetScreen(h2)) second->Hide();
    return true;
}

int32_t cUiFlbTapBase::HideTapEffectsById(int id) { return HideTapEffects(id) ? 0 : kUiTapHideEffectsUnknown; }

bool cUiFlbTapBase::RestoreTapColour(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr || !area->hasColourName) return false;
    cUiFlbBase* screen = UiGetScreen(area->colourScreen);
    if (screen == nullptr) return false;
    screen->SetInstanceTextColour(area->colourName.c_str(), area->colour);
    return true;
}

// Answers -2 for an unknown id, -1 for silence, otherwise the low 16 bits of the sound id. The
// mask keeps real ids at 0 or above, so they can't be mistaken for the two codes; kUiNoSound must
// therefore be tested before masking. Any which other than 1 or 2 selects the third sound.
int32_t cUiFlbTapBase::TapSound(int id, int which) const {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return -2;
    if (UiTapSoundMute != 0 || area->soundEnabled == 0) return -1;
    const int32_t sound = which == 1 ? area->sound1 : which == 2 ? area->sound2 : area->sound3;
    return sound == kUiNoSound ? -1 : (sound & 0xFFFF);
}

bool cUiFlbTapBase::PlaySound(int id, int which) {
    // While muted this reports success without checking that the id exists.
    if (UiTapSoundMute != 0) return true;
    const int32_t sound = TapSound(id, which);
    if (sound == -2) return false;
    if (sound >= 0) SndPlaySoundById(sound);
    return true;
}

bool cUiFlbTapBase::PlayPressSound(int id) { return PlaySound(id, 1); }
bool cUiFlbTapBase::PlayReleaseSound(int id) { return PlaySound(id, 2); }
bool cUiFlbTapBase::PlayCancelSound(int id) { return PlaySound(id, 3); }

void cUiFlbTapBase::OnTapDown(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return;
    if (cUiFlbBase* effect = UiGetScreen(area->effect1)) effect->Show();
}

void cUiFlbTapBase::OnTapUp(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return;
    if (cUiFlbBase* effect = UiGetScreen(area->effect1)) effect->Hide();
}

void cUiFlbTapBase::OnTapDecide(int id) {
    const UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return;
    if (cUiFlbBase* effect = UiGetScreen(area->effect2)) effect->Show();
}

bool cUiFlbTapBase::SetTapEffectOffset(int id, int x, int y) {
    UiTapArea* area = FindTapArea(id);
    if (area == nullptr) return false;
    area->effectX = x;
    area->effectY = y;
    return true;
}

// ---------------------------------------------------------------------------- cUiFlbFlickControl

namespace {
constexpr const char* kFlickArea = "AREA_Ins0100";
constexpr int kFlickStart = 20;  // logical pixels a drag needs before it turns into a flick
constexpr int kFlickTurn = 50;   // a release beyond this turns the page
// Logical pixels moved per update, so the animation speed follows the update rate.
constexpr float kFlickStep = 16.0f;
}  // namespace

// Distance at which a page counts as gone: its width plus a quarter, so 640 gives 800. If the area
// is missing the result is 0, and a flick then finishes in two animation steps.
int cUiFlbFlickControl::PageTravel() const {
    int left = 0, right = 0;
    if (!GetInstanceBounds(kFlickArea, &left, nullptr, &right, nullptr)) return 0;
    const int w = right - left;
    return w / 4 + w;
}

namespace {
// Whether the screen that had handle `h` is still `self` (a listener may have destroyed
// it); compares without touching the screen. A screen outside the manager counts as live.
bool StillAlive(int h, const cUiFlbBase* self) { return h < 0 || UiGetScreen(h) == self; }
}  // namespace

void cUiFlbFlickControl::Update() {
    cUiFlbBase::Update();
    if ((flags & kUiScreenInput) == 0 || flickEnabled == 0) return;
    // Saved up front because a listener called during the step may destroy this screen, after
    // which no member may be read.
    const int h = handle;
    // Relies on the enum order: the touch states up to kDragging come before the animation states.
    if (flickState <= kDragging) {
        TouchStep();
    } else {
        AnimationStep();
    }
    if (!StillAlive(h, this)) return;
    SetPosition(static_cast<int>(std::trunc(flickOffsetX)), static_cast<int>(std::trunc(flickOffsetY)));
}

void cUiFlbFlickControl::TouchStep() {
    int wx = 0, wy = 0;
    switch (flickState) {
    case kIdle:
        if (AppGetTouchPress(0, &wx, &wy) != 0) {
            int x = 0, y = 0;
            AppWindowToLogical(&x, &y, wx, wy);
            // Only a press inside the area arms the flick; a finger that slides in from outside
            // leaves the state idle.
            if (UiHitTestInstance(handle, kFlickArea, x, y) != 0) {
                pressX = currentX = x;
                pressY = currentY = y;
                flickState = kPressed;
            }
        }
        break;
    case kPressed:
        // Lifted before the threshold: no taps were disabled and no listener was told, so there is
        // nothing to undo.
        if (AppGetTouchDrag(0, &wx, &wy) == 0) {
            flickState = kIdle;
            break;
        }
        AppWindowToLogical(&currentX, &currentY, wx, wy);
        flickOffsetX = 0.0f;
        flickOffsetY = 0.0f;
        // Only sideways movement counts, and 20 pixels is still a press while 21 starts the drag.
        if (std::abs(currentX - pressX) > kFlickStart) {
            flickState = kDragging;
            for (GuardedTap& tap : guarded_) {
                // The old state must be read before disabling, as RestoreGuardedTaps relies on it
                // to leave areas off that were off already.
                tap.wasEnabled = UiIsTapEnabled(tap.screen, tap.tapId) != 0 ? 1 : 0;
                UiDisableTap(tap.screen, tap.tapId);
            }
            if (listener != nullptr) listener->OnFlickBegin();
        }
        break;
    case kDragging:
        flickOffsetY = 0.0f;
        if (AppGetTouchDrag(0, &wx, &wy) != 0) {
            AppWindowToLogical(&currentX, &currentY, wx, wy);
            // The page eases towards the finger by a quarter of the remaining distance.
            flickOffsetX += (static_cast<float>(currentX - pressX) - flickOffsetX) * 0.25f;
            break;
        }
        // Judged by the finger's last distance, not the lagging page offset: 50 snaps back, 51
        // turns with direction 1 and -51 with direction 0. The offset then jumps to the full
        // distance before the animation starts.
        if (const int d = currentX - pressX; std::abs(d) > kFlickTurn) {
            flickOffsetX = static_cast<float>(d);
            flickState = kMovingOut;
            direction = d >= 0 ? 1 : 0;
        } else {
            flickState = kIdle;
            flickOffsetX = 0.0f;
            RestoreGuardedTaps();
        }
        break;
    default:
        break;
    }
}

// With a travel of 800 and a release at 60, the offset goes 76, 92 and so on to 812, is clamped to
// 800 and the page turns. The return starts at -800 and passes 0 on its 51st step.
void cUiFlbFlickControl::AnimationStep() {
    const float travel = static_cast<float>(PageTravel());
    const int h = handle;
    const float step = direction == 1 ? kFlickStep : -kFlickStep;
    flickOffsetX += step;
    const bool beyond = direction == 1 ? flickOffsetX > travel : flickOffsetX < -travel;
    // Also true on the way out, so it counts only together with kComingIn.
    const bool home = direction == 1 ? flickOffsetX > 0.0f : flickOffsetX < 0.0f;
    const int dir = direction == 1 ? 1 : 0;
    if (flickState == kMovingOut && beyond) {
        // Out: the listener turns the page, and the next one comes in from the other side.
        flickOffsetX = dir == 1 ? travel : -travel;
        if (listener != nullptr) listener->OnFlickPage(dir);
        if (!StillAlive(h, this)) return;
        flickState = kIdle;
        // Measures the travel again, after the listener has had the chance to change the page.
        StartReturn(direction);
    } else if (flickState == kComingIn && home) {
        flickOffsetX = 0.0f;
        // OnFlickSettle comes first, while the guarded taps are still off; OnFlickEnd follows once
        // they are restored.
        if (listener != nullptr) listener->OnFlickSettle(dir);
        if (!StillAlive(h, this)) return;
        flickState = kIdle;
        RestoreGuardedTaps();
    }
}

void cUiFlbFlickControl::StartReturn(int dir) {
    direction = dir;
    flickState = kComingIn;
    const float travel = static_cast<float>(PageTravel());
    // The page enters from the side opposite to its exit, so AnimationStep can keep stepping the
    // same way.
    flickOffsetX = dir == 0 ? travel : -travel;
}

void cUiFlbFlickControl::RestoreGuardedTaps() {
    for (const GuardedTap& tap : guarded_) {
        if (tap.wasEnabled != 0) {
            UiEnableTap(tap.screen, tap.tapId);
        } else {
            UiDisableTap(tap.screen, tap.tapId);
        }
    }
    // Must stay last, since the listener may destroy this screen; Update checks for that before it
    // sets the position.
    if (listener != nullptr) listener->OnFlickEnd();
}
