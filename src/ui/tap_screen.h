// Tap screens: screens that can be touched. Each touchable element is a tap area: a TAP_
// instance of the screen's layout with up to two effect screens (shown while pressed and
// when decided), an optional colour target, three sounds and a link to a scrolling part.
// The UI manager registers every area in its tap registry and runs the touch machines
// over them; the screen keeps the areas, answers hit tests, shows and hides the effects,
// plays the sounds and offers hooks that screen classes override.
//
// cUiFlbFlickControl pages its whole layout sideways with a finger flick;
// cUiFlbTapExtension reports its taps to a listener object.
//
// Screens are kept by handle and looked up when used: an effect or colour screen, or a
// linked part, that went away is simply missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/parts.h"
#include "ui/ui_flb_base.h"

// Answers of the tap areas.
inline constexpr int32_t kUiTapNoScreen = static_cast<int32_t>(0xFF9FFFFFu);
inline constexpr int32_t kUiTapNoName = static_cast<int32_t>(0xFF9FFFFEu);
inline constexpr int32_t kUiTapFull = static_cast<int32_t>(0xFF9FFFFDu);
inline constexpr int32_t kUiTapNoInstance = static_cast<int32_t>(0xFF9FFFFAu);
inline constexpr int32_t kUiTapNoRegistration = static_cast<int32_t>(0xFF9FFF00u);
inline constexpr int32_t kUiTapNoEffect1 = static_cast<int32_t>(0xFF9FFEFFu);
inline constexpr int32_t kUiTapNoEffect2 = static_cast<int32_t>(0xFF9FFEFEu);
inline constexpr int32_t kUiTapNoColourScreen = static_cast<int32_t>(0xFF9FFEFDu);
inline constexpr int32_t kUiTapHideEffectsFailed = static_cast<int32_t>(0xFF9FFEFCu);
inline constexpr int32_t kUiTapEffectOffsetFailed = static_cast<int32_t>(0xFF9FFE00u);
inline constexpr int32_t kUiTapEnableFailed = static_cast<int32_t>(0xFF9FFD00u);
inline constexpr int32_t kUiTapDisableFailed = static_cast<int32_t>(0xFF9FFCFFu);
inline constexpr int32_t kUiTapNoRegistrationStyle = static_cast<int32_t>(0xFF9FFCFEu);
inline constexpr int32_t kUiTapHideEffectsUnknown = static_cast<int32_t>(0xFF9FFCFCu);
inline constexpr int32_t kUiTapClearClipUnknown = static_cast<int32_t>(0xFF9FFCF8u);
inline constexpr int32_t kUiTapAreaUnknown = static_cast<int32_t>(0xFFA00000u);
inline constexpr int32_t kUiEffectAnchorMissing = static_cast<int32_t>(0xFF700000u);

inline constexpr int kUiMaxTapAreas = 64;
// A sound id that plays nothing.
inline constexpr int32_t kUiNoSound = 0xFFFFFF;
// Seed of the tap names' CRCs.
inline constexpr uint32_t kUiTapNameSeed = 0x2006776E;

// Styles of a tap area.
enum UiTapStyle : int32_t {
    kUiTapButton = 0,
    kUiTapToggle = 1,
    kUiTapButtonReleaseOnLeave = 2,
};

// State bits of a tap area.
inline constexpr uint32_t kUiTapEnabled = 0x1;
inline constexpr uint32_t kUiTapClipped = 0x2;
// Scroll flags.
inline constexpr uint32_t kUiTapWatchScroll = 0x1;
inline constexpr uint32_t kUiTapScrolled = 0x10000;

struct UiTapArea {
    int32_t id = 0;
    int32_t style = kUiTapButton;
    uint32_t state = kUiTapEnabled | kUiTapClipped;
    uint32_t nameKey = 0;
    CFlbShapeRecord* object = nullptr;  // valid while the screen's layout is the one of objectLayout
    uint32_t objectLayout = 0;
    int32_t effect1 = -1;  // screen handles, -1 none
    int32_t effect2 = -1;
    int32_t effectX = 0;
    int32_t effectY = 0;
    int32_t colourScreen = -1;
    std::string colourName;
    bool hasColourName = false;
    uint32_t colour = 0;
    int32_t sound1 = 356;
    int32_t sound2 = 358;
    int32_t sound3 = 356;
    uint8_t soundEnabled = 1;
    uint32_t scrollLink = 0;  // serial of the linked part, 0 none
    uint32_t scrollFlags = 0;
};

// While not 0 no tap sound of any screen is played.
extern uint8_t UiTapSoundMute;

class cUiFlbTapBase : public cUiFlbBase {
public:
    cUiFlbTapBase();
    ~cUiFlbTapBase() override;

    // Unregisters every tap area from the UI manager, then destroys the tree.
    void DestroyTree() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;

    // Hooks of the touch and cursor machines.
    virtual void OnTapDown(int id);
    virtual void OnTapUp(int id);
    virtual void OnTapDecide(int id);
    virtual void OnTapExtra(int id) { (void)id; }
    virtual void OnTapCancel(int id) { (void)id; }
    virtual bool SetTapEffectOffset(int id, int x, int y);

    // Tap areas. Adding answers the new id or a negative code.
    int32_t AddTapArea(const char* name, uint32_t nameKey, int32_t effect1, int32_t effect2);
    int32_t AddTapAreaEx(int style, const char* name, uint32_t nameKey, int32_t effect1, int32_t effect2,
                         int32_t colourScreen, const char* colourName, uint32_t colour);
    int32_t InitTapArea(UiTapArea* area, int style, const char* name, uint32_t nameKey, int32_t effect1,
                        int32_t effect2, int32_t colourScreen, const char* colourName, uint32_t colour);
    int32_t RemoveTapArea(int id);
    int32_t EnableTap(int id);
    int32_t DisableTap(int id);
    bool IsTapEnabled(int id) const;
    int32_t ClearTapClip(int id);
    bool SetTapStyle(int id, int style);
    int GetTapStyle(int id) const;
    bool SetTapSounds(int id, int32_t sound1, int32_t sound2, int32_t sound3);
    bool SetTapSoundEnabled(int id, bool enabled);
    // `part` is followed by its identity: a part that goes away is no longer watched.
    int32_t SetTapScrollLink(int id, CPartsFlick* part, uint32_t flags);
    bool CheckTapScroll(int id);
    bool TakeTapScrolled(int id);
    bool HitTestTap(int x, int y, int id);
    // The hit test of one area of this screen (the screen must take input). Inline: the
    // touch dispatch runs it for every registration each frame.
    bool HitTestArea(int x, int y, const UiTapArea& area) {
        if ((flags & kUiScreenInput) == 0 || (area.state & kUiTapEnabled) == 0) return false;
        const CFlbShapeRecord* object = TapObject(area);
        if (object == nullptr) return false;
        // Most taps miss: across first, then down, then the clip.
        if (x < RoundHalfAway(object->screenCorners[0]) || x > RoundHalfAway(object->screenCorners[4])) return false;
        const int top = RoundHalfAway(object->screenCorners[1]);
        const int bottom = RoundHalfAway(object->screenCorners[5]);
        if (y < top || y > bottom) return false;
        return (area.state & kUiTapClipped) == 0 || InsideClip(top, bottom);
    }
    bool GetTapBounds(int id, int* left, int* top, int* right, int* bottom) const;
    // The first and third corners of the object's quad, rounded half away from zero;
    // false for null.
    static bool GetObjectBounds(const CFlbShapeRecord* object, int* left, int* top, int* right, int* bottom) {
        if (object == nullptr) return false;
        if (left) *left = RoundHalfAway(object->screenCorners[0]);
        if (top) *top = RoundHalfAway(object->screenCorners[1]);
        if (right) *right = RoundHalfAway(object->screenCorners[4]);
        if (bottom) *bottom = RoundHalfAway(object->screenCorners[5]);
        return true;
    }
    UiTapArea* FindTapArea(int id);
    const UiTapArea* FindTapArea(int id) const;
    // The same, trying the area at `*hint` first; the index found is written back.
    UiTapArea* FindTapArea(int id, int32_t* hint) {
        const int32_t h = *hint;
        if (h >= 0 && static_cast<size_t>(h) < areas_.size() && areas_[h].id == id) return &areas_[h];
        return FindTapAreaSlow(id, hint);
    }
    void PlaceTapEffect(int id);
    bool SwitchTapEffects(int id, bool showSecond);
    bool HideTapEffects(int id);
    int32_t HideTapEffectsById(int id);
    bool RestoreTapColour(int id);
    bool PlayPressSound(int id);
    bool PlayReleaseSound(int id);
    bool PlayCancelSound(int id);
    // The sound that the press (1), release (2) or reset (3) sound of the area would play
    // now: -1 for none (muted, disabled or 0xFFFFFF), -2 for an unknown id.
    int32_t TapSound(int id, int which) const;

    const std::vector<UiTapArea>& TapAreas() const { return areas_; }
    uint32_t LastTapId() const { return lastTapId_; }
    // The next area gets the id after `last` (tests reach the wrap of the ids so).
    void RestartTapIdsAfter(uint32_t last) { lastTapId_ = last & 0xFFFF; }
    // The TAP_ object of an area while the layout it was found in lives, else null.
    CFlbShapeRecord* TapObject(const UiTapArea& area) const {
        return area.objectLayout != 0 && area.objectLayout == layoutSerial_ ? area.object : nullptr;
    }

protected:
    static int RoundHalfAway(float v) {
        // Exact for every float in the int range.
        const double d = static_cast<double>(v);
        return static_cast<int>(d < 0.0 ? d - 0.5 : d + 0.5);
    }
    // Whether a tap from top to bottom lies vertically inside the clip source (when the
    // screen has one): a tap not wholly inside it cannot be hit.
    bool InsideClip(int top, int bottom) const {
        return scissorSourceA_.record == nullptr || InsideClipSource(top, bottom);
    }
    bool InsideClipSource(int top, int bottom) const;
    UiTapArea* FindTapAreaSlow(int id, int32_t* hint);
    bool PlaySound(int id, int which);

    std::vector<UiTapArea> areas_;
    uint32_t lastTapId_ = 0;
};

class cUiFlbFlickControl : public cUiFlbTapBase {
public:
    class cEvent {
    public:
        virtual ~cEvent() = default;
        virtual void OnFlickPage(int direction) = 0;
        virtual bool OnFlickSettle(int direction) = 0;
        virtual void OnFlickBegin() = 0;
        virtual void OnFlickEnd() = 0;
    };

    struct GuardedTap {
        int32_t screen;
        int32_t tapId;
        uint8_t wasEnabled;
    };

    enum FlickState : int32_t { kIdle = 0, kPressed = 1, kDragging = 2, kMovingOut = 3, kComingIn = 4 };

    void Update() override;
    void AddGuardedTap(int32_t screen, int32_t tapId) { guarded_.push_back({screen, tapId, 0}); }
    void StartReturn(int dir);

    cEvent* listener = nullptr;  // not owned
    int32_t flickState = kIdle;
    int32_t direction = 0;  // 1 the page moves right, 0 left
    int32_t currentX = 0, pressX = 0, currentY = 0, pressY = 0;
    float flickOffsetX = 0.0f, flickOffsetY = 0.0f;
    uint8_t flickEnabled = 1;

private:
    void TouchStep();
    void AnimationStep();
    void RestoreGuardedTaps();
    int PageTravel() const;

    std::vector<GuardedTap> guarded_;
};

class cUiFlbTapExtension : public cUiFlbTapBase {
public:
    class cTapEventListener {
    public:
        virtual ~cTapEventListener() = default;
        // Event 0 down, 1 up, 2 decide, 3 extra, 4 cancel.
        virtual void OnTapEvent(int event, int screenHandle, int tapId) {
            (void)event;
            (void)screenHandle;
            (void)tapId;
        }
    };

    void OnTapDown(int id) override { Send(0, id); }
    void OnTapUp(int id) override { Send(1, id); }
    void OnTapDecide(int id) override { Send(2, id); }
    void OnTapExtra(int id) override { Send(3, id); }
    void OnTapCancel(int id) override { Send(4, id); }

    cTapEventListener* listener = nullptr;  // not owned

private:
    void Send(int event, int id) {
        if (listener != nullptr) listener->OnTapEvent(event, handle, id);
    }
};

extern "C" {
uint8_t UiGetTapSoundMute();
uint8_t UiSetTapSoundMute(uint8_t mute);
}
