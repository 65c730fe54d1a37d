// The UI manager: the one owner of every flb screen. It makes screens from the screen
// table, hangs them in the screen tree, loads their layouts through a cache of whole
// files (re-tinting window layouts with the player's window colour), hands out 24-bit
// handles and each frame updates and draws the shown screens in priority order. The
// flat Ui* functions below are the only way in; all of it runs on the main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "render/texture_cache.h"
#include "render/xp_graphics.h"
#include "ui/ui_flb_base.h"

class cBaseTexture;
class cUiFlbTapBase;
class CPartsFlick;

// A layout file of the layout cache as a screen sees it: the bytes its layout is built
// from and the cache's id for the entry, by which the screen gives its use back (ids stay
// valid while entries move inside the cache).
struct UiLayoutFile {
    uint32_t id;  // 0: not from the cache
    const uint8_t* data;
};

// Answers of the manager and its C interface.
inline constexpr int kUiBadScreenId = static_cast<int>(0xFFE00000u);
inline constexpr int kUiFactoryFailed = static_cast<int>(0xFFD00000u);
inline constexpr int kUiNoScreen = static_cast<int>(0xFFCFFFFEu);
inline constexpr int kUiAttachFailed = static_cast<int>(0xFFC00000u);
inline constexpr int kUiTooManyScreens = static_cast<int>(0xFFBFFFFFu);
inline constexpr int kUiSetLabelFailed = static_cast<int>(0xFF900000u);
inline constexpr int kUiSetTextColourFailed = static_cast<int>(0xFF8FFFFFu);
inline constexpr int kUiSetTextFailed = static_cast<int>(0xFF8F0000u);
inline constexpr int kUiMoveFailed = static_cast<int>(0xFF800000u);
inline constexpr int kUiInstanceGeometryFailed = static_cast<int>(0xFF7FFFFFu);
inline constexpr int kUiInstanceBoundsFailed = static_cast<int>(0xFF7FFF00u);
inline constexpr int kUiNextFrameFailed = static_cast<int>(0xFF7FFE00u);
inline constexpr int kUiGotoAndStopFailed = static_cast<int>(0xFF7FFDFFu);
inline constexpr int kUiNoManagerImageFrame = static_cast<int>(0xFFFF0000u);

inline constexpr int kUiMaxScreens = 512;
inline constexpr int kUiMaxLayoutEntries = 128;
inline constexpr float kUiMaxLayoutKilobytes = 6144.0f;
// Seed of the manager's name CRCs (layout cache keys).
inline constexpr uint32_t kUiMgrNameSeed = 0x35B7A5;

// One whole decompressed layout file of the cache.
struct UiLayoutCacheEntry {
    uint8_t* data = nullptr;  // owned (std::malloc); null when the file could not be read
    uint32_t size = 0;
    uint32_t key = 0;      // UiCrc32 of the path from kUiMgrNameSeed
    uint32_t pathCrc = 0;  // UiCrc32 of the path from 0
    int32_t useCount = 0;
    uint32_t id = 0;  // stable identity, never 0, never reused while the manager lives
};

// The window-style layouts that are re-tinted with the window colour.
inline constexpr int kUiWindowLayoutCount = 97;
extern const char* const UiWindowLayoutList[kUiWindowLayoutCount];

struct UiTintVariant {
    int hueOffset;
    int contrastPercent;  // -100: grey
};
inline constexpr int kUiTintVariantCount = 12;
extern const UiTintVariant UiWindowTintTable[kUiTintVariantCount];

// One registration of the tap registry: a tap area of a tap screen with the state of its
// touch machine.
struct UiTapRecord {
    int32_t screenHandle = -1;
    uint32_t priority = 0x800000;  // higher first
    int32_t tapId = 0;
    uint32_t nameCrc = 0;
    // This frame's outcome: 1 the touch is inside, 2 decided, 4 released, 8 reset or
    // cancelled, 0x10000 the touch scrolled a linked list.
    uint32_t eventWord = 0;
    uint32_t previousEventWord = 0;
    int32_t groupKey = 0;
    cUiFlbTapBase* screen = nullptr;
    int32_t machineState = 12;
    int32_t nextState = 12;
    uint8_t blocked = 0;
    uint8_t resetPending = 0;
    // Removed while a pass was running; dropped when the pass ends.
    uint8_t removed = 0;
    int32_t areaHint = -1;  // where the tap area was last found in its screen
};

inline constexpr int kUiMaxTapRecords = 160;
inline constexpr uint32_t kUiTapDefaultPriority = 0x800000;

// Event words of a registration.
inline constexpr uint32_t kUiTapEventInside = 0x1;
inline constexpr uint32_t kUiTapEventDecided = 0x2;
inline constexpr uint32_t kUiTapEventReleased = 0x4;
inline constexpr uint32_t kUiTapEventReset = 0x8;
inline constexpr uint32_t kUiTapEventScrolled = 0x10000;

class cUiMgr : public XP::xpFrame {
public:
    // One live screen.
    struct sUiControl {
        sUiControl() = default;
        sUiControl(int32_t h, int32_t p, cUiFlbBase* s, cUiFlbBase* ps) : handle(h), parentHandle(p), screen(s), parentScreen(ps) {}
        virtual ~sUiControl() = default;
        int32_t handle = -1;
        int32_t parentHandle = -1;  // or the negative value given for a screen under the root
        cUiFlbBase* screen = nullptr;        // owned by the screen tree
        cUiFlbBase* parentScreen = nullptr;  // null under the root
    };

    cUiMgr();
    ~cUiMgr() override;

    // Screens. CreateScreen takes the screen object: when the creation fails before a
    // handle is issued the object is deleted, after that it is destroyed with its tree.
    int32_t CreateScreen(cUiFlbBase* screen, int32_t parent, const char* anchor, const char* path, uint32_t priority);
    int32_t AttachScreen(cUiFlbBase* screen, int32_t parent, const char* anchor, uint32_t priority);
    int32_t AddScreenRecord(cUiFlbBase* screen, int32_t parent, cUiFlbBase* parentScreen);
    int32_t DestroyScreen(int32_t handle, bool purge);
    // Destroys every screen that still has a record, then lets go of the pictures no
    // screen holds any more.
    void DestroyAllScreens();
    int32_t RemoveScreenRecord(int32_t handle);
    sUiControl* FindScreenRecord(int32_t handle);
    // The screen of a handle, or null.
    cUiFlbBase* FindScreen(int32_t handle) const;
    const std::vector<sUiControl>& Records() const { return records_; }
    cUiFlbBase* Root() const { return root_; }
    // The next handle issued follows `last` (tests reach the wrap of the handles so).
    void RestartHandlesAfter(int32_t last) { lastHandle_ = last & 0xFFFFFF; }

    // Pictures for screens, cached by path.
    cBaseTexture* GetPngTexture(const char* path);
    cBaseTexture* GetTgaTexture(const char* path);
    cTextureMgr& Pictures() { return pictures_; }

    // By-handle forwards to the screen (codes of the table above).
    int32_t SetInstanceText(int32_t handle, const char* name, const char* text);
    int32_t SetInstanceLabel(int32_t handle, const char* name, const char* label);
    int32_t SetInstanceTextColour(int32_t handle, const char* name, uint32_t colour);
    int32_t PushInstanceTextArg(int32_t handle, const char* name, const char* text);
    int32_t PushInstanceMessageArg(int32_t handle, const char* name, int id);
    int32_t ClearInstanceTextArgs(int32_t handle, const char* name);
    int32_t SetInstanceScale(int32_t handle, const char* name, float sx, float sy);
    int32_t SetInstancePos(int32_t handle, const char* name, float x, float y);
    int32_t GetInstancePos(int32_t handle, const char* name, int* x, int* y);
    int32_t GetInstanceBounds(int32_t handle, const char* name, int* left, int* top, int* right, int* bottom);
    int32_t SetScreenPos(int32_t handle, int x, int y);
    bool HitTestInstance(int32_t handle, const char* name, int x, int y);
    bool InstancesOverlap(int32_t handleA, const char* nameA, int32_t handleB, const char* nameB);
    // The distance between the centres of two instances' bounds; -1 when either is missing.
    float GetInstanceDistance(int32_t handleA, const char* nameA, int32_t handleB, const char* nameB);
    // The distance from a point to the centre of an instance's bounds; -1 when it is missing.
    float GetDistanceToInstance(int32_t handle, const char* name, int x, int y);

    // Per-frame passes.
    void UpdateScreens();
    void DrawScreens();
    int ApplyScreenViewports();
    void PauseScreens(bool pause);
    // The touch of the frame to the registered taps.
    void DispatchTouch();

    // Layout cache.
    UiLayoutCacheEntry* FindCachedLayout(const char* path);
    UiLayoutCacheEntry* CacheLayout(const char* path, uint8_t* data, uint32_t size);
    bool EvictUnusedLayout();
    void DropCachedLayout(uint32_t pathCrc);
    int DropWindowLayouts();
    // One use of the entry less (never below 0); nothing for an id no longer cached.
    void ReleaseLayout(uint32_t id);
    const std::vector<UiLayoutCacheEntry>& LayoutCache() const { return layouts_; }
    float CachedKilobytes() const { return cachedKilobytes_; }

    // Window re-tint.
    void TintWindowLayout(uint8_t* data, uint32_t size, const char* path);
    static void ShiftColour(int variant, uint8_t* red, uint8_t* green, uint8_t* blue);
    bool TintColour(int variant, uint8_t* red, uint8_t* green, uint8_t* blue);
    // The window-colour setting as the colour source gives it, 0 to 11 (the settings
    // past the tint table read as 0).
    int WindowColourSetting() const;
    void SetColourSource(int source) { colourSource_ = source; }

    // 1 while a pad-cursor event is forwarded to a tap screen.
    uint8_t cursorEvent = 0;

    // Tap registry. Registration answers the tap id, 0 for a name the screen registered
    // already, or a negative code.
    int32_t AddTapEx(int32_t handle, int style, const char* name, int32_t effect1, int32_t effect2,
                     int32_t colourScreen, const char* colourName, uint32_t colour);
    int32_t AddTap(int32_t handle, const char* name, int32_t effect1, int32_t effect2);
    int32_t RemoveTap(int32_t handle, int32_t tapId);
    int32_t SetTapPriority(int32_t handle, int32_t tapId, uint32_t priority);
    int32_t SetTapSounds(int32_t handle, int32_t tapId, int32_t sound1, int32_t sound2, int32_t sound3);
    int32_t SetTapStyle(int32_t handle, int32_t tapId, int style);
    int32_t SetTapGroupKey(int32_t handle, int32_t tapId, int32_t key);
    int32_t PlaceTapEffectAt(int32_t handle, int32_t tapId, const char* instance);
    void MarkTapReset(int32_t handle, int32_t tapId);
    int32_t DisableTap(int32_t handle, int32_t tapId);
    int32_t EnableTap(int32_t handle, int32_t tapId);
    bool SetTapSoundEnabled(int32_t handle, int32_t tapId, bool enabled);
    bool GetTapBounds(int32_t handle, int32_t tapId, int* left, int* top, int* right, int* bottom);
    int GetTapStyle(int32_t handle, int32_t tapId);
    uint32_t GetActiveTap(int32_t* handle, int32_t* tapId);
    int32_t ResetTaps(int32_t groupKey, uint32_t flags);
    // Pad-cursor operations over every registration of the pair.
    void FocusTap(int32_t handle, int32_t tapId);
    void UnfocusTap(int32_t handle, int32_t tapId);
    void DecideTap(int32_t handle, int32_t tapId);
    // Drops every registration of a screen object that goes away.
    void ForgetTapScreen(const cUiFlbTapBase* screen);
    // The first live registration of the pair, or null.
    UiTapRecord* FindTap(int32_t handle, int32_t tapId);
    const std::vector<UiTapRecord>& TapRecords() const { return taps_; }
    bool TapRegistryDirty() const { return tapsDirty_ != 0; }

private:
    int LiveTapCount() const;
    void SortTaps();
    // Callbacks of a pass may remove registrations: those are marked, and dropped once
    // the outermost pass ends.
    void BeginTapPass() { ++tapPassDepth_; }
    void EndTapPass();
    bool TapGone(size_t index) const { return index >= taps_.size() || taps_[index].removed != 0; }
    void ResetForStyle(size_t index);
    bool StepTap(size_t index, int touch, int style);
    bool StepButton(size_t index, int touch);
    bool StepToggle(size_t index, int touch);
    uint32_t ReleaseResult(size_t index);
    void SetTapState(size_t index, uint32_t value);
    void SetNext(size_t index, int32_t state);

    UiLayoutCacheEntry* FindLayoutById(uint32_t id);
    void FreeLayoutAt(size_t index);
    // Frees an object that never got a handle: out of the tree, then deleted.
    static void DiscardScreen(cUiFlbBase* screen);

    cTextureMgr pictures_;
    std::vector<UiLayoutCacheEntry> layouts_;
    float cachedKilobytes_ = 0.0f;
    uint32_t lastLayoutId_ = 0;
    std::vector<sUiControl> records_;
    int32_t lastHandle_ = 0;
    cUiFlbBase* root_ = nullptr;
    int32_t colourSource_ = 0;
    uint8_t tintCache_[7] = {0, 0, 0, 0, 0, 0, 0xFF};
    std::vector<UiTapRecord> taps_;
    uint8_t tapsDirty_ = 0;
    int tapPassDepth_ = 0;
    uint8_t tapsToDrop_ = 0;
};

// The tap registry's order: registrations of higher priority (unsigned) first.
bool UiTapPriorityGreater(const UiTapRecord& a, const UiTapRecord& b);

// The passes' ordering functions (with UiCollectNodesSorted).
int UiScreenPriorityGreater(const cJetNode* a, const cJetNode* b);
bool UiScreenNeedsUpdate(cJetNode* node);
bool UiScreenIsDrawable(cJetNode* node);
// The buffer of every pass.
extern cJetNode* UiScreenOrderBuffer[kUiMaxScreens];

extern "C" {
// Creates the UI manager singleton with its primitive pool and the tap-group controller
// (game init, after the save data is loaded); nothing when it exists.
void UiMgrInit();
// Destroys the UI manager singleton and frees the primitive pool (shut-down).
void UiMgrShutdown();
// Sets each screen's GL viewport in priority order without drawing (a skipped frame);
// answers the count.
int UiApplyScreenViewports();
// Draws every shown screen that has a layout, in ascending priority.
void UiDrawScreens();
// Per-frame update of every shown, animating screen, then tap dispatch.
void UiUpdateScreens();
// 1 pauses, 0 resumes the root timelines of all screens but the excluded ones.
void UiPauseScreens(int pause);

// Creates the screen of table row `id` (0..292) under `parent` (-1: the root), anchored
// at the named instance (null: none), with the given priority; answers its handle, a
// negative code, or 0 when no UI manager exists.
int UiCreateScreen(int id, int parent, const char* anchor, uint32_t priority);
// Destroys the screen and the screens created under it; 0.
int UiDestroyScreen(int handle);
int UiDestroyScreenKeepTextures(int handle);
// Destroys every screen still open (the quit path, while screens may still give back
// their layouts and pictures).
void UiDestroyAllScreens();
int UiShowScreen(int handle);
int UiHideScreen(int handle);
int UiEnableScreenInput(int handle);
int UiDisableScreenInput(int handle);
int UiStartScreenAnimation(int handle);
int UiStopScreenAnimation(int handle);
int UiIsScreenShown(int handle);
// Offsets the screen in virtual-screen points: 0, 0xFF800000, or 0xFFCFFFFE for an
// unknown handle.
uint32_t UiSetScreenPos(int handle, int x, int y);
int UiAnchorScreen(int handle, int other, const char* instance);
int UiSetScreenScissor(int handle, int handleA, const char* nameA, int handleB, const char* nameB);
int UiSetScreenFrame(int handle, int frame);
int UiScreenGotoAndStop(int handle, int frame);
// The menu background row of the window-colour setting: 7, or 81 to 86.
int UiGetBackgroundScreenId();

int UiSetInstanceText(int handle, const char* name, const char* text);
int UiSetInstanceLabel(int handle, const char* name, const char* label);
int UiSetInstanceTextColour(int handle, const char* name, uint32_t colour);
int UiPushInstanceTextArg(int handle, const char* name, const char* text);
int UiPushInstanceMessageArg(int handle, const char* name, int id);
int UiClearInstanceTextArgs(int handle, const char* name);
int UiSetInstanceTexture(int handle, const char* name, cBaseTexture* picture);
int UiSetInstanceImageFrame(int handle, const char* name, cBaseTexture* picture);
cBaseTexture* UiGetPngTexture(const char* path);
cBaseTexture* UiGetTgaTexture(const char* path);
int UiHideInstance(int handle, const char* name);
int UiShowInstance(int handle, const char* name);
int UiGetInstanceBounds(int handle, const char* name, int* left, int* top, int* right, int* bottom);
int UiGetInstancePos(int handle, const char* name, int* x, int* y);
int UiSetInstancePos(int handle, const char* name, float x, float y);
int UiSetInstanceScale(int handle, const char* name, float sx, float sy);
int UiHitTestInstance(int handle, const char* name, int x, int y);
int UiInstancesOverlap(int handleA, const char* nameA, int handleB, const char* nameB);
float UiGetInstanceDistance(int handleA, const char* nameA, int handleB, const char* nameB);

int UiDropWindowLayouts();
void UiDropCachedLayout(uint32_t pathCrc);
// 0 the menus' game-data view, 1 the game's work RAM, 2 no re-tint.
void UiSetColourSource(int source);

// Taps (codes of the tap registry; 0 without a manager).
int UiAddTap(int handle, const char* name, int effect1, int effect2);
// The same, then the first effect screen is placed at the named instance of the tap
// screen. A missing instance is reported once on stderr; the tap stays registered and
// its id is answered.
int UiAddTapAt(int handle, const char* name, int effect1, int effect2, const char* instance);
int UiAddTapPlain(int handle, const char* name);
int UiAddTapEx(int handle, int style, const char* name, int effect1, int effect2, int colourScreen,
               const char* colourName, uint32_t colour);
int UiAddTapExAt(int handle, int style, const char* name, int effect1, int effect2, const char* instance,
                 int colourScreen, const char* colourName, uint32_t colour);
int UiRemoveTap(int handle, int tapId);
int UiSetTapPriority(int handle, int tapId, uint32_t priority);
int UiSetTapSounds(int handle, int tapId, int sound1, int sound2, int sound3);
int UiSetTapStyle(int handle, int tapId, int style);
int UiSetTapGroupKey(int handle, int tapId, int key);
int UiEnableTap(int handle, int tapId);
int UiDisableTap(int handle, int tapId);
int UiIsTapEnabled(int handle, int tapId);
int UiClearTapClip(int handle, int tapId);
void UiResetTapState(int handle, int tapId);
int UiGetTapBounds(int handle, int tapId, int* left, int* top, int* right, int* bottom);
int UiGetTapStyle(int handle, int tapId);
// The event word of the first registration that has something to report (neither 0 nor
// 8), with its screen and tap id; 0 and -1, -1 when none has.
uint32_t UiGetActiveTap(int* handle, int* tapId);
// Resets every tap registration and hides its press effects.
void UiResetAllTaps();
// Flag 2 clears the event words, flag 1 hides the effects of the registrations of the
// group key (-1: all).
int UiResetTaps(int groupKey, uint32_t flags);
// One use of the layout file less (a screen went); never below 0.
void UiLayoutCacheRelease(uint32_t id);
}

// The handles of the screens that UiPauseScreens leaves running (the battle command
// interface keeps them with BCmdAddPauseExclusion and BCmdRemovePauseExclusion).
std::vector<int32_t>* UiPauseExclusionList();

// What dropping the window layouts closes of the screens above the layout framework (the
// field window screens, the finger cursor); its answer is UiDropWindowLayouts' own. The
// screens fill it at start.
using UiWindowScreensCloser = int (*)();
void UiSetWindowScreensCloser(UiWindowScreensCloser closer);
// The window-colour setting of the menus' game-data view (colour source 0), or 0 without
// a view. The menus fill it at start.
using UiMenuWindowColour = int (*)();
void UiSetMenuWindowColour(UiMenuWindowColour colour);

// The manager, or null.
cUiMgr* UiGetMgr();
// The screen object of a handle; null when the handle is unknown.
cUiFlbBase* UiGetScreen(int handle);
