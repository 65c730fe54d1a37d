// cUiFlbBase: one on-screen layout and the base of every screen of the program. A screen
// owns one loaded layout with its root timeline, a drawer that queues and renders the
// layout's primitives, and a word of state flags; it is a node of the screen tree, and
// its shown, input and animation states travel down that tree to the screens under it.
// The UI manager creates screens, loads their layouts, updates the shown and animating
// ones once a host frame, draws the shown ones and destroys them with DestroyTree.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "ui/node_tree.h"
#include "ui/parts.h"

class cBaseTexture;
struct UiLayoutFile;


// Flag bits of a screen.
enum UiScreenFlag : uint32_t {
    kUiScreenInput = 0x1,
    kUiScreenShown = 0x2,
    kUiScreenScissorA = 0x4,
    kUiScreenScissorB = 0x8,
    kUiScreenAnimating = 0x10,
    kUiScreenFreshlyShown = 0x20,
    kUiScreenScissorSources = 0x100,
    kUiScreenStaysHidden = 0x200,
};

// Results of the screen operations.
inline constexpr int32_t kUiLayoutLoadFailed = static_cast<int32_t>(0xFFCFFFFFu);
inline constexpr int32_t kUiAnchorMissing = static_cast<int32_t>(0xFFCFFFFDu);
inline constexpr int32_t kUiScissorGroupAMissing = static_cast<int32_t>(0xFF600000u);
inline constexpr int32_t kUiScissorGroupBMissing = static_cast<int32_t>(0xFF5FFFFFu);
// Scissor option: clip rectangle B is the whole logical screen.
inline constexpr uint32_t kUiScissorWholeScreen = 0x2;

// The nesting level of the propagation operations (0 to 7) and their scratch rows.
inline constexpr int kUiPropagationLevels = 8;
inline constexpr int kUiPropagationRow = 512;
extern int32_t UiPropagationLevel;
// Counts screens destroyed; a pass that sees it change knows that screens it collected
// may be gone.
extern uint32_t UiScreenDestroyCount;

class cUiFlbBase;

// A placed object of a screen's layout that another screen follows or clips to. It is
// checked each time it is used: the owning screen is found again by its handle (or is
// the holder itself, or its tree parent), and the layout must still be the one the
// object was found in; otherwise the object counts as missing.
struct UiInstanceRef {
    cUiFlbBase* screen = nullptr;
    int32_t handle = -1;  // -1: a screen outside the manager, used as given
    uint32_t layoutSerial = 0;
    CFlbShapeRecord* record = nullptr;
};
extern cJetNode* UiPropagationScratch[kUiPropagationLevels][kUiPropagationRow];

// The screen of a handle as a class T, remembered while no screen has been destroyed
// (UiScreenDestroyCount) and looked up again after that: per-frame code reaches screens
// by handle without a search each time.
template <class T>
struct UiScreenCache {
    T* Get(int32_t h) const;
    mutable int32_t handle = -1;
    mutable T* screen = nullptr;
    mutable uint32_t checkedAt = 0;
    mutable bool checked = false;
};

class cUiFlbBase : public cJetNode, public CPartsBase {
public:
    static constexpr size_t kPathSize = 128;

    // Creates the shared texture manager when there is none; flags 0x13 (input, shown,
    // animating), a drawer with a queue of 128, the viewport of the drawn view.
    cUiFlbBase();
    // While the program runs: deletes the layout, gives the layout file's use back to the
    // layout cache and releases the attached pictures. Always deletes the drawer. Does not
    // unlink.
    ~cUiFlbBase() override;

    // Builds the layout from the cached file (`size` bytes); 0, or 0xFFCFFFFF when the
    // layout does not load or the path has 128 characters or more (then nothing changes
    // but the kind). The screen holds the file's use from then on, and gives back the
    // use of a file it loaded before.
    virtual int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path);
    virtual void UnloadLayout();
    // Positions, clips and steps the layout, then flushes the drawer.
    virtual void Update();
    // Recomputes the viewport and renders the drawer.
    virtual void Draw();
    virtual void DrawTexts();
    virtual bool EnableInput(bool restore);
    virtual bool DisableInput(bool save);
    virtual bool EnableAnimation();
    virtual bool DisableAnimation();
    virtual bool Show();
    virtual bool Hide();
    virtual void SetFreshlyShown(bool fresh);

    // Placement and clipping.
    bool SetPosition(int x, int y);
    bool SetScale(float sx, float sy);
    int32_t AnchorTo(cUiFlbBase* screen, const char* instance);
    int32_t SetScissorGroupA(int32_t primitive, cUiFlbBase* other, const char* group);
    int32_t SetScissorGroupB(int32_t primitive, cUiFlbBase* other, const char* group);
    // The primitive ids of both scissor groups, without sources (a child screen gets
    // them from its parent's drawer).
    void SetScissorPrimitives(int32_t a, int32_t b);
    bool SetScissor(int handle1, const char* name1, int handle2, const char* name2, int value, uint32_t options);
    void SetFlag200(bool follow);
    void GetViewport(int* x, int* y, int* width, int* height) const;
    bool SetAlpha(int alpha);
    void SetColour(int red, int green, int blue, int alpha);

    // Root timeline.
    bool GotoAndStop(int frame);
    bool GotoAndPlay(int frame);
    bool SetPaused(bool paused);
    bool SetNextFrame(int frame);
    int GetCurrentFrame() const;
    int GetFrameCount() const;

    // Named instances.
    CFlbShapeRecord* FindInstance(const char* name) const;
    bool GetInstancePos(const char* name, int* x, int* y) const;
    bool SetInstancePos(const char* name, float x, float y);
    bool SetInstanceScale(const char* name, float sx, float sy);
    bool SetInstanceText(const char* name, const char* text);
    bool SetInstanceLabel(const char* name, const char* label);
    bool SetInstanceLabelValue(const char* name, int value);
    bool SetInstanceTextColour(const char* name, uint32_t colour);
    bool SetInstanceAlign(const char* name, int code);
    bool PushInstanceTextArg(const char* name, const char* text);
    bool PushInstanceMessageArg(const char* name, int id);
    bool ClearInstanceTextArgs(const char* name);
    bool ClearInstanceAlphaFlag(const char* name);
    bool SetInstanceNoLoop(const char* name);
    bool SetInstanceLoop(const char* name);
    bool HideInstance(const char* name);
    bool ShowInstance(const char* name);
    bool ExcludeInstance(const char* name);
    bool IncludeInstance(const char* name);
    bool GetInstanceBounds(const char* name, int* left, int* top, int* right, int* bottom) const;
    // Puts a picture into the instance's shape record (a ring of 30, or of 3 for the
    // sized form); a reference-counted picture is held until the screen goes.
    bool SetInstanceImage(const char* name, cBaseTexture* picture);
    bool SetInstanceImageFrame(const char* name, cBaseTexture* picture);

    CFlb* Layout() const { return layout_; }
    xpFlbDrawer* Drawer() const { return drawer_; }
    const char* Path() const { return path_; }
    uint32_t PathKey() const { return pathKey_; }
    const std::vector<cBaseTexture*>& AttachedPictures() const { return pictures_; }

    uint32_t flags = 0x13;
    int32_t kind = 0;  // 0 plain, 1 animation, 2 tap screen
    uint8_t updateEnabled = 1;
    uint8_t drawEnabled = 1;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t handle = -1;
    uint32_t savedFlags = 0x13;
    uint32_t scissorOptions = 0;
    char idString[32] = {};  // the screen-table row's id, at most 31 characters

protected:
    void ComputeViewport();
    void QueueClip(CFlbShapeRecord* source, int32_t primitive, bool wholeScreen);
    // Calls `op` on every screen under this one that `needs` it, one nesting level down;
    // false when the nesting limit was reached.
    template <class Needs, class Op>
    bool Propagate(Needs needs, Op op);
    int32_t SetScissorGroup(int32_t primitive, cUiFlbBase* other, const char* group, UiInstanceRef* source,
                            int32_t* primitiveField, uint32_t flag, int32_t missing);
    UiInstanceRef MakeRef(cUiFlbBase* owner, CFlbShapeRecord* record) const;
    // The screen of a reference while it lives, else null.
    cUiFlbBase* ResolveScreen(const UiInstanceRef& ref) const;
    // The object of a reference while its screen and layout live, else null.
    CFlbShapeRecord* Resolve(const UiInstanceRef& ref) const;

    xpFlbDrawer* drawer_;
    CFlb* layout_ = nullptr;
    char path_[kPathSize] = {};
    uint32_t pathKey_ = 0;
    UiInstanceRef anchor_;  // screen only (record null) or one of its instances
    UiInstanceRef scissorSourceA_;
    int32_t scissorPrimitiveA_ = -1;
    UiInstanceRef scissorSourceB_;
    int32_t scissorPrimitiveB_ = -1;
    uint32_t layoutSerial_ = 0;  // 0 without layout; new for every layout loaded
    int32_t viewport_[4] = {};
    uint32_t layoutFile_ = 0;  // the layout cache's id of the file, 0 none
    std::vector<cBaseTexture*> pictures_;
};

// A screen of the generic animation rows: LoadLayout sets kind 1.
class cUiFlbAnimeBase : public cUiFlbBase {
public:
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
};

// A plain container screen.
class cUiFlbDummy : public cUiFlbBase {};

// A screen that is updated but never drawn. Its owned objects are never made in this
// system; it deletes any it holds on unload and destruction.
class cUiFlbiPhone5Info : public cUiFlbBase {
public:
    ~cUiFlbiPhone5Info() override;
    int32_t LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) override;
    void UnloadLayout() override;
    void Update() override;

    int32_t items12[12] = {};
    int32_t items6[6] = {};
    CPartsBase* ownedA = nullptr;
    CPartsBase* ownedB = nullptr;
    int32_t counter = 0;

private:
    void DeleteOwned();
};

cUiFlbBase* UiGetScreen(int handle);

template <class T>
T* UiScreenCache<T>::Get(int32_t h) const {
    if (!checked || h != handle || checkedAt != UiScreenDestroyCount) {
        handle = h;
        screen = h >= 0 ? dynamic_cast<T*>(UiGetScreen(h)) : nullptr;
        checkedAt = UiScreenDestroyCount;
        checked = true;
    }
    return screen;
}
