/*
 * Runs one screen of the UI: it loads a layout, places it, steps it each frame and hands the
 * result to the screen's own drawer, which Draw and DrawTexts then put out. Update joins the
 * screen's offset with its anchor and queues two optional clips around the layout's step. Anchor
 * and clip sources may lie in other screens, so they are kept as references with a handle and a
 * layout serial and are resolved again at each use. Show, Hide and the animation and input
 * switches change this screen first and then run down the tree through Propagate. Calls on named
 * instances go to the layout and fail quietly while there is none.
 */
#include "ui/ui_flb_base.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "store/display.h"
#include "store/run_state.h"
#include "render/picture.h"
#include "ui/hash_container.h"
#include "ui/ui_mgr.h"

// Current depth of nested Propagate calls, shared by all screens. It picks the scratch row and is
// back at its old value when an operation returns.
int32_t UiPropagationLevel = 0;
// One row per nesting level: a nested call fills the next row and so leaves alone the one its
// caller is still walking.
cJetNode* UiPropagationScratch[kUiPropagationLevels][kUiPropagationRow];
uint32_t UiScreenDestroyCount = 0;

namespace {

// The texture manager of the layouts, made by a screen when there is none.
std::unique_ptr<xpFlbTexManager> g_screenTextures;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

// Raised before use, so the first layout gets 1 and 0 can stand for no layout.
uint32_t g_lastLayoutSerial = 0;

// Says once per layout file why it cannot be shown: the screen is left out and the game
// goes on without it, so a missing or damaged file must not go unnoticed, nor fill the
// output each time the game asks for that screen again.
void ReportLayoutProblem(const char* path, const std::string& why) {
    static std::set<std::string> reported;
    // The path alone is the key: a second problem with the same file is not printed, even if its
    // reason differs.
    if (!reported.insert(path).second) return;
    std::fprintf(stderr, "[layout] %s: %s; its screen is not shown\n", path, why.c_str());
}

}  // namespace

cUiFlbBase::cUiFlbBase() {
    if (CFlbTexManager::Instance() == nullptr) {
        // The reset destroys the old manager before the new one is constructed. Assigning alone
        // would construct the new one first and run the old destructor after it.
        g_screenTextures.reset();  // one that another manager displaced
        g_screenTextures = std::make_unique<xpFlbTexManager>();
    }
    drawer_ = new xpFlbDrawer(128);
    ComputeViewport();
}

cUiFlbBase::~cUiFlbBase() {
    // When AppRunningFlag is 0 the layout, the use of its file and the picture references are left
    // as they are; the drawer is still deleted.
    if (AppRunningFlag != 0) {
        // The layout goes before the file it was loaded from is given back, and before the drawer
        // that was passed to its Load is deleted.
        delete layout_;
        layout_ = nullptr;
        if (layoutFile_ != 0) UiLayoutCacheRelease(layoutFile_);
        for (cBaseTexture* picture : pictures_) picture->Release();
    }
    pictures_.clear();
    pictures_.shrink_to_fit();
    delete drawer_;
    ++UiScreenDestroyCount;
}

UiInstanceRef cUiFlbBase::MakeRef(cUiFlbBase* owner, CFlbShapeRecord* record) const {
    UiInstanceRef ref;
    if (owner == nullptr) return ref;
    ref.screen = owner;
    // -1 marks a reference to the holder itself, which needs no lookup. Another owner is stored
    // with its handle, so that its destruction can be noticed later.
    ref.handle = owner == this ? -1 : owner->handle;
    ref.layoutSerial = owner->layoutSerial_;
    // The record may be null: the reference then means the screen as a whole.
    ref.record = record;
    return ref;
}

cUiFlbBase* cUiFlbBase::ResolveScreen(const UiInstanceRef& ref) const {
    if (ref.screen == nullptr) return nullptr;
    // The holder itself and its tree parent live as long as the holder does.
    if (ref.handle < 0 || ref.screen == this || ref.screen == parent) return ref.screen;
    // The stored pointer is compared, not followed, since its screen may be gone. If the handle
    // now names another screen, or none, the pointers differ and the answer is null.
    return UiGetScreen(ref.handle) == ref.screen ? ref.screen : nullptr;
}

CFlbShapeRecord* cUiFlbBase::Resolve(const UiInstanceRef& ref) const {
    if (ref.record == nullptr) return nullptr;
    cUiFlbBase* owner = ResolveScreen(ref);
    // The serial ties the record to the layout it was found in. A reference taken at serial 7
    // gives null once its screen has loaded a new layout with serial 9, or has unloaded and stands
    // at 0.
    return owner != nullptr && owner->layoutSerial_ == ref.layoutSerial && ref.layoutSerial != 0 ? ref.record : nullptr;
}

void cUiFlbBase::ComputeViewport() {
    int windowW = 0, windowH = 0, viewW = 0, viewH = 0;
    AppGetGeometryWindowSize(&windowW, &windowH);
    AppGetViewSize(&viewW, &viewH);
    // Centres the view in the window. A window of 960 and a view of 900 give 30; a difference of 5
    // gives 2, as the cast drops the fraction.
    viewport_[0] = static_cast<int32_t>(static_cast<float>(windowW - viewW) * 0.5f);
    viewport_[1] = static_cast<int32_t>(static_cast<float>(windowH - viewH) * 0.5f);
    viewport_[2] = viewW;
    viewport_[3] = viewH;
}

void cUiFlbBase::GetViewport(int* x, int* y, int* width, int* height) const {
    // Outputs that are null are skipped. The values are those of the last ComputeViewport, which
    // runs in the constructor and in each enabled Draw.
    if (x) *x = viewport_[0];
    if (y) *y = viewport_[1];
    if (width) *width = viewport_[2];
    if (height) *height = viewport_[3];
}

// ---------------------------------------------------------------------------- layout

int32_t cUiFlbBase::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    // Reset on every load, failed ones included. A derived screen that wants another kind must set
    // it after calling this method, as cUiFlbAnimeBase does.
    kind = 0;
    // The path is kept in 128 bytes with its terminator: a longer one is refused before
    // anything changes.
    if (file == nullptr) return kUiLayoutLoadFailed;
    // Every load was given one use of its file: the use of a file loaded before goes back.
    if (layoutFile_ != 0 && AppRunningFlag != 0) UiLayoutCacheRelease(layoutFile_);
    // Stored before the remaining checks, so that the use that came with this load is given back
    // by the next load or the destructor even if loading fails below.
    layoutFile_ = file->id;
    if (path == nullptr) return kUiLayoutLoadFailed;
    // At most kPathSize bytes are read, so an unterminated path is not followed further. With 128
    // bytes, 127 characters pass and 128 are refused.
    if (strnlen(path, kPathSize) >= kPathSize) {
        ReportLayoutProblem(path, "its name is longer than " + std::to_string(kPathSize - 1) + " characters");
        return kUiLayoutLoadFailed;
    }
    delete layout_;
    // From here until a load succeeds, references into the old layout resolve to null, so nobody
    // reaches its deleted records.
    layoutSerial_ = 0;
    layout_ = new CFlb();
    if (file->data == nullptr || layout_->Load(file->data, size, drawer_, 1) < 0) {
        if (file->data == nullptr) {
            ReportLayoutProblem(path, "the file cannot be opened or read");
        } else {
            // `why` may refer to text inside the layout, so the message has to be built before the
            // layout is deleted.
            const std::string& why = layout_->data.Error();
            ReportLayoutProblem(path, "damaged layout (" + (why.empty() ? std::string("not readable") : why) + ")");
        }
        delete layout_;
        layout_ = nullptr;
        return kUiLayoutLoadFailed;
    }
    // A fresh number even when the same file is loaded again, because the records are new objects.
    layoutSerial_ = ++g_lastLayoutSerial;
    layout_->SetDepth(128);
    std::memcpy(path_, path, std::strlen(path) + 1);
    pathKey_ = UiCrc32(0, path_, 0);  // length 0: up to the terminator
    // A load drops the anchor, so AnchorTo has to be called after loading, not before. The offset
    // is kept and applied next.
    anchor_ = UiInstanceRef{};
    layout_->SetPosition(static_cast<float>(offsetX), static_cast<float>(offsetY));
    layout_->Step();
    return 0;
}

void cUiFlbBase::UnloadLayout() {
    delete layout_;
    layout_ = nullptr;
    layoutSerial_ = 0;
    // The anchor loses its instance but keeps its screen. The use of the layout file is not given
    // back here: layoutFile_ still holds it for the next load or the destructor.
    anchor_.record = nullptr;
    scissorSourceA_ = UiInstanceRef{};
    scissorSourceB_ = UiInstanceRef{};
}

void cUiFlbBase::QueueClip(CFlbShapeRecord* source, int32_t primitive, bool wholeScreen) {
    // Without a source there is nothing to clip to, unless the clip spans the whole screen and
    // needs none.
    if (source == nullptr && !wholeScreen) return;
    float corners[8] = {};
    if (source != nullptr) std::memcpy(corners, source->screenCorners, sizeof corners);
    if (wholeScreen) {
        // Corners are x and y pairs. The first (0, 1) becomes the left top and the third (4, 5)
        // the right bottom, while the other two keep the source's values or zero.
        corners[0] = AppGetLogicalLeft();
        corners[1] = 0.0f;
        corners[4] = AppGetLogicalRight();
        corners[5] = 320.0f;
    }
    // A negative primitive switches the clip off.
    if (primitive >= 0) drawer_->QueueScissor(primitive, -1, corners);
}

void cUiFlbBase::Update() {
    // A stopped screen does not flush its drawer either.
    if (updateEnabled == 0) return;
    if (layout_ != nullptr) {
        float x = static_cast<float>(offsetX), y = static_cast<float>(offsetY);
        if (CFlbShapeRecord* instance = Resolve(anchor_)) {
            // The anchor's corner is rounded before the offset is added, which keeps the layout on
            // whole units: offset (10, 5) and corner (100.4, 50.5) give (110, 56).
            x += static_cast<float>(RoundHalfAway(instance->screenCorners[0]));
            y += static_cast<float>(RoundHalfAway(instance->screenCorners[1]));
        } else if (anchor_.record == nullptr) {
            // Reached when the anchor names no instance: the screen then follows the other
            // screen's offset. An instance that was named but is gone adds nothing, and the screen
            // falls back to its own offset.
            if (cUiFlbBase* anchorScreen = ResolveScreen(anchor_)) {
                x += static_cast<float>(anchorScreen->offsetX);
                y += static_cast<float>(anchorScreen->offsetY);
            }
        }
        layout_->SetPosition(x, y);
        // The order matters to the drawer's queue: clip B goes in before the layout steps and clip
        // A after it. B alone can be widened to the whole screen.
        QueueClip(Resolve(scissorSourceB_), scissorPrimitiveB_, (scissorOptions & kUiScissorWholeScreen) != 0);
        layout_->Step();
        QueueClip(Resolve(scissorSourceA_), scissorPrimitiveA_, false);
    }
    // Runs without a layout too.
    drawer_->Flush();
}

void cUiFlbBase::Draw() {
    if (drawEnabled == 0) return;
    // Worked out anew for each draw, so a change of window or view size is taken up before
    // rendering.
    ComputeViewport();
    drawer_->Render();
}

void cUiFlbBase::DrawTexts() {
    if (drawEnabled == 0) return;
    drawer_->DrawTexts();
}

// ---------------------------------------------------------------------------- propagation

template <class Needs, class Op>
bool cUiFlbBase::Propagate(Needs needs, Op op) {
    // The row belongs to the current level and is filled once, before any operation runs.
    cJetNode** row = UiPropagationScratch[UiPropagationLevel];
    const int count = UiCollectChildren(row, this, 0, kUiPropagationRow, nullptr);
    for (int i = 0; i < count; ++i) {
        auto* screen = dynamic_cast<cUiFlbBase*>(row[i]);
        // `needs` is asked right before each operation, so a screen that an earlier operation has
        // already changed is passed over.
        if (screen == nullptr || screen == this || !needs(*screen)) continue;
        // The last row has none after it. With 4 levels, a call at level 3 that meets a child in
        // need stops there and leaves the remaining children as they are. False reaches just the
        // direct caller, because the operations drop the answers of nested calls.
        if (UiPropagationLevel + 1 >= kUiPropagationLevels) return false;
        ++UiPropagationLevel;
        op(*screen);
        --UiPropagationLevel;
    }
    return true;
}

bool cUiFlbBase::Show() {
    // A screen already shown ends the call at once, so its children are not visited.
    if (flags & kUiScreenShown) return false;
    flags |= kUiScreenShown | kUiScreenFreshlyShown;
    if (layout_ != nullptr) layout_->SetVisible(1);
    // A screen that stays hidden is passed over but still takes its nesting level.
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenShown) == 0; },
                     [](cUiFlbBase& s) {
                         if ((s.flags & kUiScreenStaysHidden) == 0) s.Show();
                     });
}

bool cUiFlbBase::Hide() {
    if ((flags & kUiScreenShown) == 0) return false;
    flags &= ~kUiScreenShown;
    if (layout_ != nullptr) layout_->SetVisible(0);
    // Children marked as staying hidden are not spared here: if one was shown directly, it is
    // hidden with the rest.
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenShown) != 0; }, [](cUiFlbBase& s) { s.Hide(); });
}

bool cUiFlbBase::EnableAnimation() {
    // Unlike Show there is no early exit: calling this on an animating screen still reaches direct
    // children that were stopped since.
    flags |= kUiScreenAnimating;
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenAnimating) == 0; },
                     [](cUiFlbBase& s) { s.EnableAnimation(); });
}

bool cUiFlbBase::DisableAnimation() {
    flags &= ~kUiScreenAnimating;
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenAnimating) != 0; },
                     [](cUiFlbBase& s) { s.DisableAnimation(); });
}

bool cUiFlbBase::EnableInput(bool restore) {
    if (restore && (flags & kUiScreenInput) == 0) {
        // The shown bit is taken out of the restored flags, because Show returns at once when it
        // finds the bit set and would then neither make the layout visible nor reach the children.
        // Other flag changes made since the save are lost.
        flags = savedFlags & ~kUiScreenShown;
        if (savedFlags & kUiScreenShown) Show();
        // The saved flags already hold the input bit; this call is needed to switch the children
        // on.
        EnableInput(false);
        return true;
    }
    flags |= kUiScreenInput;
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenInput) == 0; },
                     [](cUiFlbBase& s) { s.EnableInput(false); });
}

bool cUiFlbBase::DisableInput(bool save) {
    if (save && (flags & kUiScreenInput) != 0) {
        // Saved before Hide, which clears the shown bit that EnableInput(true) must find later. A
        // second saving call finds input off and takes the plain path, so the first saved flags
        // survive.
        savedFlags = flags;
        Hide();
        DisableInput(false);
        return true;
    }
    flags &= ~kUiScreenInput;
    return Propagate([](cUiFlbBase& s) { return (s.flags & kUiScreenInput) != 0; },
                     [](cUiFlbBase& s) { s.DisableInput(false); });
}

void cUiFlbBase::SetFreshlyShown(bool fresh) {
    if (fresh) {
        flags |= kUiScreenFreshlyShown;
    } else {
        flags &= ~kUiScreenFreshlyShown;
    }
}

// ---------------------------------------------------------------------------- placement and clipping

bool cUiFlbBase::SetPosition(int x, int y) {
    offsetX = x;
    offsetY = y;
    // While an anchor instance resolves, the new offset is just stored and the next Update adds it
    // to the instance's corner. Otherwise the layout moves at once.
    if (Resolve(anchor_) == nullptr && layout_ != nullptr) layout_->SetPosition(static_cast<float>(x), static_cast<float>(y));
    return true;
}

bool cUiFlbBase::SetScale(float sx, float sy) {
    if (Resolve(anchor_) == nullptr && layout_ != nullptr) layout_->SetScale(sx, sy);
    return true;
}

int32_t cUiFlbBase::AnchorTo(cUiFlbBase* screen, const char* instance) {
    // Without an instance name the screen follows the other screen's offset; a null screen clears
    // the anchor.
    anchor_ = MakeRef(screen, nullptr);
    if (instance == nullptr) return 0;
    CFlbShapeRecord* record = screen != nullptr ? screen->FindInstance(instance) : nullptr;
    if (record == nullptr) {
        // A name that is not found clears the whole anchor rather than leaving the screen tied to
        // the other screen.
        anchor_ = UiInstanceRef{};
        return kUiAnchorMissing;
    }
    anchor_.record = record;
    return 0;
}

int32_t cUiFlbBase::SetScissorGroup(int32_t primitive, cUiFlbBase* other, const char* group,
                                    UiInstanceRef* source, int32_t* primitiveField, uint32_t flag,
                                    int32_t missing) {
    // Cleared first, so the flag is off after a failure. The source and the primitive are written
    // on success alone.
    flags &= ~flag;
    uint32_t startKey = 0;
    cUiFlbBase* where = nullptr;
    // This screen is searched first, so its own group wins over one of the same name in `other`,
    // which may be null.
    for (cUiFlbBase* screen : {this, other}) {
        CFlb* layout = screen != nullptr ? screen->layout_ : nullptr;
        CFlbData* data = layout != nullptr ? layout->GetData() : nullptr;
        if (data != nullptr && data->root.FindScissorGroup(group, &startKey, nullptr)) {
            where = screen;
            break;
        }
    }
    if (where == nullptr) return missing;
    *source = MakeRef(where, where->layout_->FindInstanceByKey(startKey));
    // Set once the group is found in the layout's data. Should its first instance have no record,
    // the reference resolves to null and gives no corners to clip to.
    flags |= flag;
    *primitiveField = primitive;
    return 0;
}

int32_t cUiFlbBase::SetScissorGroupA(int32_t primitive, cUiFlbBase* other, const char* group) {
    return SetScissorGroup(primitive, other, group, &scissorSourceA_, &scissorPrimitiveA_, kUiScreenScissorA,
                           kUiScissorGroupAMissing);
}

int32_t cUiFlbBase::SetScissorGroupB(int32_t primitive, cUiFlbBase* other, const char* group) {
    return SetScissorGroup(primitive, other, group, &scissorSourceB_, &scissorPrimitiveB_, kUiScreenScissorB,
                           kUiScissorGroupBMissing);
}

void cUiFlbBase::SetScissorPrimitives(int32_t a, int32_t b) {
    // SetScissor sets the sources but not these numbers, so they have to come from here or from
    // the group calls. A negative one turns its clip off.
    scissorPrimitiveA_ = a;
    scissorPrimitiveB_ = b;
}

bool cUiFlbBase::SetScissor(int handle1, const char* name1, int handle2, const char* name2, int, uint32_t options) {
    flags |= kUiScreenScissorSources;
    scissorOptions = options;
    // Both sources are replaced on every call, and a handle of -1 leaves its source empty.
    scissorSourceA_ = UiInstanceRef{};
    scissorSourceB_ = UiInstanceRef{};
    if (handle1 != -1) {
        // Source A also limits touch: tap screens test a clipped tap against it. If the name is
        // not found the record is null, which they take as no clip.
        if (cUiFlbBase* first = UiGetScreen(handle1)) scissorSourceA_ = MakeRef(first, first->FindInstance(name1));
    }
    if (handle2 == -1) return false;
    cUiFlbBase* second = UiGetScreen(handle2);
    if (second == nullptr) return false;
    scissorSourceB_ = MakeRef(second, second->FindInstance(name2));
    // The answer speaks of the second source alone: it is false when just the first was found.
    return scissorSourceB_.record != nullptr;
}

// True clears the stays-hidden bit and false sets it. The bit matters when a parent is shown; a
// direct Show ignores it.
void cUiFlbBase::SetFlag200(bool follow) {
    if (follow) {
        flags &= ~kUiScreenStaysHidden;
    } else {
        flags |= kUiScreenStaysHidden;
    }
}

// Neither alpha nor colour is kept in the screen, so setting them without a layout has no effect
// on one loaded later.
bool cUiFlbBase::SetAlpha(int alpha) {
    if (layout_ == nullptr) return false;
    layout_->SetAlpha(alpha);
    return true;
}

void cUiFlbBase::SetColour(int red, int green, int blue, int alpha) {
    if (layout_ != nullptr) layout_->SetColour(red, green, blue, alpha);
}

// ---------------------------------------------------------------------------- root timeline

bool cUiFlbBase::GotoAndStop(int frame) { return layout_ != nullptr && layout_->GotoAndStop(frame); }

bool cUiFlbBase::GotoAndPlay(int frame) { return layout_ != nullptr && layout_->GotoAndPlay(frame); }

bool cUiFlbBase::SetPaused(bool paused) {
    if (layout_ == nullptr) return false;
    layout_->GetRootTimeline().SetPaused(paused);
    return true;
}

bool cUiFlbBase::SetNextFrame(int frame) {
    if (layout_ != nullptr) layout_->GetRootTimeline().SetNextFrame(frame);
    // False in either case, so callers must test Layout() to learn whether a timeline took the
    // frame.
    return false;
}

int cUiFlbBase::GetCurrentFrame() const {
    // Read as an unsigned 16-bit number: -1 would come out as 65535. Without a layout the answer
    // is 0, like that of the frame 0.
    return layout_ != nullptr ? static_cast<uint16_t>(layout_->rootTimeline.currentFrame) : 0;
}

int cUiFlbBase::GetFrameCount() const {
    return layout_ != nullptr ? static_cast<uint16_t>(layout_->rootTimeline.GetFrameCount()) : 0;
}

// ---------------------------------------------------------------------------- named instances

CFlbShapeRecord* cUiFlbBase::FindInstance(const char* name) const {
    // A null name gives null, so the callers in this class pass names on without testing them.
    return layout_ != nullptr && name != nullptr ? layout_->FindInstance(name) : nullptr;
}

bool cUiFlbBase::GetInstancePos(const char* name, int* x, int* y) const {
    // As in the calls that follow, false may mean a missing layout as well as a failure in it;
    // without a layout x and y are not written.
    return layout_ != nullptr && layout_->GetInstancePos(name, x, y);
}
bool cUiFlbBase::SetInstancePos(const char* name, float x, float y) {
    return layout_ != nullptr && layout_->SetInstancePos(name, x, y);
}
bool cUiFlbBase::SetInstanceScale(const char* name, float sx, float sy) {
    return layout_ != nullptr && layout_->SetInstanceScale(name, sx, sy);
}
bool cUiFlbBase::SetInstanceText(const char* name, const char* text) {
    return layout_ != nullptr && layout_->SetInstanceText(name, text);
}
bool cUiFlbBase::SetInstanceLabel(const char* name, const char* label) {
    return layout_ != nullptr && layout_->SetInstanceLabel(name, label);
}
bool cUiFlbBase::SetInstanceLabelValue(const char* name, int value) {
    return layout_ != nullptr && layout_->SetInstanceLabelValue(name, value);
}
bool cUiFlbBase::SetInstanceTextColour(const char* name, uint32_t colour) {
    return layout_ != nullptr && layout_->SetInstanceTextColour(name, colour);
}
bool cUiFlbBase::SetInstanceAlign(const char* name, int code) {
    return layout_ != nullptr && layout_->SetInstanceAlign(name, code);
}
bool cUiFlbBase::PushInstanceTextArg(const char* name, const char* text) {
    return layout_ != nullptr && layout_->PushInstanceTextArg(name, text);
}
bool cUiFlbBase::PushInstanceMessageArg(const char* name, int id) {
    return layout_ != nullptr && layout_->PushInstanceMessageArg(name, id);
}
bool cUiFlbBase::ClearInstanceTextArgs(const char* name) {
    return layout_ != nullptr && layout_->ClearInstanceTextArgs(name);
}
bool cUiFlbBase::ClearInstanceAlphaFlag(const char* name) {
    return layout_ != nullptr && layout_->ClearInstanceAlphaFlag(name);
}
bool cUiFlbBase::SetInstanceNoLoop(const char* name) { return layout_ != nullptr && layout_->SetInstanceNoLoop(name); }
bool cUiFlbBase::SetInstanceLoop(const char* name) { return layout_ != nullptr && layout_->SetInstanceLoop(name); }
bool cUiFlbBase::HideInstance(const char* name) {
    return layout_ != nullptr && layout_->GetRootTimeline().HideByName(name);
}
bool cUiFlbBase::ShowInstance(const char* name) {
    return layout_ != nullptr && layout_->GetRootTimeline().ShowByName(name);
}
bool cUiFlbBase::ExcludeInstance(const char* name) {
    return layout_ != nullptr && layout_->GetRootTimeline().ExcludeName(name);
}
bool cUiFlbBase::IncludeInstance(const char* name) {
    return layout_ != nullptr && layout_->GetRootTimeline().IncludeName(name);
}

bool cUiFlbBase::GetInstanceBounds(const char* name, int* left, int* top, int* right, int* bottom) const {
    CFlbShapeRecord* record = FindInstance(name);
    if (record == nullptr) return false;
    // These are the first and third corners of the quad, not its extremes: for a rotated instance
    // left can be greater than right.
    if (left) *left = RoundHalfAway(record->screenCorners[0]);
    if (top) *top = RoundHalfAway(record->screenCorners[1]);
    if (right) *right = RoundHalfAway(record->screenCorners[4]);
    if (bottom) *bottom = RoundHalfAway(record->screenCorners[5]);
    return true;
}

bool cUiFlbBase::SetInstanceImage(const char* name, cBaseTexture* picture) {
    // A null picture counts as success and leaves the present one in place.
    if (picture == nullptr) return true;
    CFlbShapeRecord* record = FindInstance(name);
    if (record == nullptr || record->SetPicture(picture) < 0) return false;
    if (picture->IsReferenceCounted()) {
        // The reference is taken once the record has accepted the picture and is held until the
        // screen is destroyed, even if another picture replaces it. Setting the same picture twice
        // takes two references and stores two entries, which the destructor releases one by one.
        picture->AddRef();
        pictures_.push_back(picture);
    }
    return true;
}

bool cUiFlbBase::SetInstanceImageFrame(const char* name, cBaseTexture* picture) {
    if (picture == nullptr) return true;
    CFlbShapeRecord* record = FindInstance(name);
    // Differs from SetInstanceImage in calling SetPictureSized; null pictures, failures and
    // references are treated alike.
    if (record == nullptr || record->SetPictureSized(picture) < 0) return false;
    if (picture->IsReferenceCounted()) {
        picture->AddRef();
        pictures_.push_back(picture);
    }
    return true;
}

// ---------------------------------------------------------------------------- small screens

int32_t cUiFlbAnimeBase::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // Set after the base call, which resets it to 0, and also when loading failed.
    kind = 1;
    return result;
}

cUiFlbiPhone5Info::~cUiFlbiPhone5Info() { DeleteOwned(); }

void cUiFlbiPhone5Info::DeleteOwned() {
    delete ownedA;
    // Nulled so that a second run does nothing: the destructor runs this again after UnloadLayout.
    ownedA = nullptr;
    delete ownedB;
    ownedB = nullptr;
}

int32_t cUiFlbiPhone5Info::LoadLayout(const UiLayoutFile* file, uint32_t size, const char* path) {
    int32_t result = cUiFlbBase::LoadLayout(file, size, path);
    // Starts from 0 after a failed load as well.
    counter = 0;
    return result;
}

void cUiFlbiPhone5Info::UnloadLayout() {
    cUiFlbBase::UnloadLayout();
    DeleteOwned();
}

void cUiFlbiPhone5Info::Update() {
    cUiFlbBase::Update();
    // Cleared on every update, even when updateEnabled is 0. Draw and DrawTexts therefore put out
    // nothing unless drawEnabled is set again between the update and the draw.
    drawEnabled = 0;
}
