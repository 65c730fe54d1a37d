// The UI manager: screen records and handles, creation and destruction, the by-handle
// forwards and the per-frame passes.
#include "ui/ui_mgr.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "render/picture.h"
#include "render/texture_slots.h"
#include "ui/hash_container.h"
#include "ui/tap_group.h"

// Keeps the program's screens as a tree under one hidden root, with a flat list of records that
// maps each handle to its screen. Creation links a screen into the tree, records it, then loads
// its layout through a cache keyed by path; destruction takes down the tree part first and the
// records after it. Once a frame the update pass runs, then touch and tap groups; drawing is a
// separate pass. The passes gather screens into this one shared buffer, sorted by priority, so a
// pass must not be started while another still reads it. Other code reaches screens through
// handles, which are looked up on each call.
cJetNode* UiScreenOrderBuffer[kUiMaxScreens];

namespace {

// Handles of the collected screens, taken when a pass collects them, so that a screen
// destroyed by an earlier screen's Update is recognised without touching it.
int32_t g_orderHandles[kUiMaxScreens];
// Scratch of the liveness check of screens without a handle.
cJetNode* g_liveScratch[2 * kUiMaxScreens + 1];
// Handles of the screens that PauseScreens passes over, for pausing and for resuming alike.
std::vector<int32_t> g_pauseExclusions;

// The cast is unchecked, so only screens may be linked into the tree under the root.
cUiFlbBase* AsScreen(cJetNode* node) { return static_cast<cUiFlbBase*>(node); }

// A plain screen without layout whose update and draw switches are off.
cUiFlbBase* MakeRoot() {
    // Without a layout the root fails both UiScreenNeedsUpdate and UiScreenIsDrawable, so the
    // filtered passes never collect it.
    auto* root = new cUiFlbDummy();
    root->updateEnabled = 0;
    root->drawEnabled = 0;
    return root;
}

}  // namespace

std::vector<int32_t>* UiPauseExclusionList() { return &g_pauseExclusions; }

// Equal priorities answer 0 in both directions, so the comparison itself sets no order between
// such screens.
int UiScreenPriorityGreater(const cJetNode* a, const cJetNode* b) { return a->priority > b->priority ? 1 : 0; }

// This filter also acts: a freshly shown screen gets one Update during the walk, and the true
// answer then brings it a second one in the same frame's pass. Being shown is not enough; the
// animating bit must be set as well.
bool UiScreenNeedsUpdate(cJetNode* node) {
    cUiFlbBase* screen = AsScreen(node);
    if (screen->Layout() == nullptr) return false;
    if ((screen->flags & (kUiScreenShown | kUiScreenAnimating)) != (kUiScreenShown | kUiScreenAnimating)) return false;
    if (screen->flags & kUiScreenFreshlyShown) {
        // The mark is cleared before the Update, because the screen may destroy itself there and
        // must not be read afterwards.
        screen->SetFreshlyShown(false);
        screen->Update();
    }
    return true;
}

bool UiScreenIsDrawable(cJetNode* node) {
    cUiFlbBase* screen = AsScreen(node);
    return screen->Layout() != nullptr && (screen->flags & kUiScreenShown) != 0;
}

cUiMgr::cUiMgr() {
    // AddScreenRecord refuses to go past kUiMaxScreens, so the record list never outgrows this
    // reserve and is never moved to new storage. Removing a record still shifts the ones after it,
    // so a record pointer is good only until the next removal.
    layouts_.reserve(kUiMaxLayoutEntries);
    records_.reserve(kUiMaxScreens);
    taps_.reserve(kUiMaxTapRecords);
    root_ = MakeRoot();
}

cUiMgr::~cUiMgr() {
    // Screens still under the root are not destroyed here (the program is ending).
    delete root_;
    root_ = nullptr;
    taps_.clear();
    records_.clear();
    // The file data is given back with free, so it has to come from malloc. An entry whose file
    // could not be read holds null, which free accepts.
    for (UiLayoutCacheEntry& entry : layouts_) std::free(entry.data);
    layouts_.clear();
    pictures_.ReleaseUnused();
}

// ---------------------------------------------------------------------------- records

cUiMgr::sUiControl* cUiMgr::FindScreenRecord(int32_t handle) {
    for (sUiControl& record : records_) {
        if (record.handle == handle) return &record;
    }
    return nullptr;
}

// Negative handles stand for no screen and answer null without a search, so the forwards below can
// take any handle a caller holds.
cUiFlbBase* cUiMgr::FindScreen(int32_t handle) const {
    if (handle < 0) return nullptr;
    for (const sUiControl& record : records_) {
        if (record.handle == handle) return record.screen;
    }
    return nullptr;
}

// The caller links the screen into the tree first. A handle has 24 bits and so is never negative,
// which lets callers take a negative answer as a failure.
int32_t cUiMgr::AddScreenRecord(cUiFlbBase* screen, int32_t parent, cUiFlbBase* parentScreen) {
    if (records_.size() >= static_cast<size_t>(kUiMaxScreens)) return kUiTooManyScreens;
    // After 0xFFFFFF the handles start again from 0; one still in use is passed over
    // (at most 512 are, so this ends).
    int32_t handle = lastHandle_;
    do {
        handle = (handle + 1) & 0xFFFFFF;
    } while (FindScreenRecord(handle) != nullptr);
    // The search for the next handle goes on from here, so the handle of a destroyed screen is not
    // given out again until the numbers have gone round. An old handle therefore finds nothing
    // instead of a newer screen.
    lastHandle_ = handle;
    records_.emplace_back(handle, parent, screen, parentScreen);
    return handle;
}

// Removes the record and, by recursion, those of all its descendants. With records 5, 6 (parent 5)
// and 7 (parent 6), removing 5 erases it, meets 6 and removes that, which in turn removes 7. Only
// records go; the screens themselves are not touched. An unknown handle also answers 0.
int32_t cUiMgr::RemoveScreenRecord(int32_t handle) {
    size_t i = 0;
    while (i < records_.size()) {
        if (records_[i].handle == handle) {
            records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Top-level screens have a negative parent handle, so without the second test a negative
        // argument would sweep them all away.
        if (records_[i].parentHandle == handle && handle >= 0) {
            RemoveScreenRecord(records_[i].handle);
            // The recursive call may have erased records on either side of this index, so the scan
            // starts over.
            i = 0;
            continue;
        }
        ++i;
    }
    return 0;
}

void cUiMgr::DiscardScreen(cUiFlbBase* screen) {
    if (screen == nullptr) return;
    // The destructor does not unlink, so a linked screen would leave its parent pointing at freed
    // memory.
    if (screen->parent != nullptr) screen->Unlink();
    delete screen;
}

// ---------------------------------------------------------------------------- creation

int32_t cUiMgr::AttachScreen(cUiFlbBase* screen, int32_t parent, const char*, uint32_t priority) {
    // Checked before linking, so a full list leaves the tree as it was and AddScreenRecord at the
    // end cannot fail for lack of room.
    if (records_.size() >= static_cast<size_t>(kUiMaxScreens)) return kUiTooManyScreens;
    cUiFlbBase* parentScreen = nullptr;
    if (parent < 0) {
        if (!root_->AddChild(screen, cJetNode::kAppend)) return kUiAttachFailed;
    } else {
        sUiControl* record = FindScreenRecord(parent);
        if (record == nullptr || record->screen == nullptr) return kUiNoScreen;
        parentScreen = record->screen;
        if (!parentScreen->AddChild(screen, cJetNode::kAppend)) return kUiAttachFailed;
    }
    // The sorted passes order by this value, not by the place among the parent's children.
    screen->priority = priority;
    return AddScreenRecord(screen, parent, parentScreen);
}

// Takes ownership of the screen: on every failure it is destroyed here and the caller must not use
// it again. The answer is the new handle, or a negative code.
int32_t cUiMgr::CreateScreen(cUiFlbBase* screen, int32_t parent, const char* anchor, const char* path,
                             uint32_t priority) {
    if (screen == nullptr) return kUiFactoryFailed;
    const int32_t handle = AttachScreen(screen, parent, anchor, priority);
    if (handle < 0) {
        DiscardScreen(screen);
        return handle;
    }

    UiLayoutCacheEntry* entry = FindCachedLayout(path);
    if (entry == nullptr) {
        uint32_t size = 0;
        uint8_t* data = path != nullptr ? GfxReadWholeFile(path, nullptr, &size) : nullptr;
        if (data == nullptr) size = 0;
        // A file that cannot be read gets an entry too, with null data and size 0, and LoadLayout
        // decides what comes of it.
        entry = CacheLayout(path, data, size);
        TintWindowLayout(entry->data, entry->size, path);
    }
    const UiLayoutFile file{entry->id, entry->data};
    const uint32_t size = entry->size;

    int32_t result;
    if (parent >= 0) {
        // AttachScreen has succeeded with this parent, so it has a record with a screen.
        cUiFlbBase* parentScreen = FindScreen(parent);
        // The two clip groups are ids in the parent's drawer, one taken before the load and one
        // after it. Without an anchor name the screen just gets the ids; with one, both groups
        // also take that named instance of the parent as their source.
        const int32_t groupA = parentScreen->Drawer()->NewPrimitiveId(-1, nullptr);
        result = screen->LoadLayout(&file, size, path);
        const int32_t groupB = parentScreen->Drawer()->NewPrimitiveId(-1, nullptr);
        if (result >= 0) {
            if (anchor == nullptr) {
                screen->AnchorTo(parentScreen, nullptr);
                screen->SetScissorPrimitives(groupA, groupB);
            } else {
                screen->AnchorTo(parentScreen, anchor);
                screen->SetScissorGroupA(groupA, parentScreen, anchor);
                screen->SetScissorGroupB(groupB, parentScreen, anchor);
            }
        }
    } else {
        result = screen->LoadLayout(&file, size, path);
    }
    if (result < 0) {
        // The screen is already in the tree and in the records, so both have to be undone, unlike
        // the earlier failure where DiscardScreen is enough.
        screen->DestroyTree();
        RemoveScreenRecord(handle);
        return result;
    }
    // Set only after a successful load; while LoadLayout runs the screen still reads -1 here,
    // although its record exists.
    screen->handle = handle;
    return handle;
}

// Destroying -1 or a handle that is already gone does nothing and answers 0, so a repeated destroy
// is harmless. With purge false the caller is left to release unused pictures later, as
// DestroyAllScreens does once for the whole batch.
int32_t cUiMgr::DestroyScreen(int32_t handle, bool purge) {
    if (handle == -1) return 0;
    sUiControl* record = FindScreenRecord(handle);
    if (record == nullptr) return 0;
    if (record->screen != nullptr) record->screen->DestroyTree();
    // Inside a collecting walk the objects outlive this call; the screens are gone now.
    ++UiScreenDestroyCount;
    RemoveScreenRecord(handle);
    if (purge) pictures_.ReleaseUnused();
    return 0;
}

void cUiMgr::DestroyAllScreens() {
    // Each destroy removes the records of the destroyed screen's tree with it.
    while (!records_.empty()) DestroyScreen(records_.front().handle, false);
    pictures_.ReleaseUnused();
}

// ---------------------------------------------------------------------------- pictures

cBaseTexture* cUiMgr::GetPngTexture(const char* path) {
    // A path already registered is answered from the list, so its file is not read twice.
    if (cBaseTexture* found = pictures_.Find(path)) return found;
    auto* picture = new cPng(true);
    // A picture that fails to load is still returned, but is not registered, so the next request
    // for the path tries the file again. GetTgaTexture answers null in that case.
    if (picture->Load(path) == 0) pictures_.Register(picture, path);
    return picture;
}

cBaseTexture* cUiMgr::GetTgaTexture(const char* path) {
    if (cBaseTexture* found = pictures_.Find(path)) return found;
    auto* picture = new cTga(true);
    if (picture->LoadRgba(path) != 0) {
        delete picture;
        return nullptr;
    }
    pictures_.Register(picture, path);
    return picture;
}

// ---------------------------------------------------------------------------- by-handle forwards

int32_t cUiMgr::SetInstanceText(int32_t handle, const char* name, const char* text) {
    // The forwards from here on tell a missing screen (kUiNoScreen) from a screen that refused the
    // call, which has a code of its own.
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetInstanceText(name, text) ? 0 : kUiSetTextFailed;
}

int32_t cUiMgr::SetInstanceLabel(int32_t handle, const char* name, const char* label) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetInstanceLabel(name, label) ? 0 : kUiSetLabelFailed;
}

int32_t cUiMgr::SetInstanceTextColour(int32_t handle, const char* name, uint32_t colour) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetInstanceTextColour(name, colour) ? 0 : kUiSetTextColourFailed;
}

int32_t cUiMgr::PushInstanceTextArg(int32_t handle, const char* name, const char* text) {
    cUiFlbBase* s = FindScreen(handle);
    // Here a missing screen and a refused call give the same answer, 1.
    return s != nullptr && s->PushInstanceTextArg(name, text) ? 0 : 1;
}

int32_t cUiMgr::PushInstanceMessageArg(int32_t handle, const char* name, int id) {
    cUiFlbBase* s = FindScreen(handle);
    return s != nullptr && s->PushInstanceMessageArg(name, id) ? 0 : 1;
}

int32_t cUiMgr::ClearInstanceTextArgs(int32_t handle, const char* name) {
    cUiFlbBase* s = FindScreen(handle);
    return s != nullptr && s->ClearInstanceTextArgs(name) ? 0 : 1;
}

int32_t cUiMgr::SetInstanceScale(int32_t handle, const char* name, float sx, float sy) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetInstanceScale(name, sx, sy) ? 0 : kUiInstanceGeometryFailed;
}

int32_t cUiMgr::SetInstancePos(int32_t handle, const char* name, float x, float y) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetInstancePos(name, x, y) ? 0 : kUiInstanceGeometryFailed;
}

int32_t cUiMgr::GetInstancePos(int32_t handle, const char* name, int* x, int* y) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->GetInstancePos(name, x, y) ? 0 : kUiInstanceGeometryFailed;
}

int32_t cUiMgr::GetInstanceBounds(int32_t handle, const char* name, int* left, int* top, int* right, int* bottom) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->GetInstanceBounds(name, left, top, right, bottom) ? 0 : kUiInstanceBoundsFailed;
}

int32_t cUiMgr::SetScreenPos(int32_t handle, int x, int y) {
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr) return kUiNoScreen;
    return s->SetPosition(x, y) ? 0 : kUiMoveFailed;
}

namespace {

struct Bounds {
    int left, top, right, bottom;
};

// All four edges belong to the rectangle: with left 10 and right 20, both x = 10 and x = 20 are
// inside.
bool Inside(const Bounds& b, int x, int y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }

}  // namespace

bool cUiMgr::HitTestInstance(int32_t handle, const char* name, int x, int y) {
    Bounds b{};
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr || !s->GetInstanceBounds(name, &b.left, &b.top, &b.right, &b.bottom)) return false;
    return Inside(b, x, y);
}

bool cUiMgr::InstancesOverlap(int32_t handleA, const char* nameA, int32_t handleB, const char* nameB) {
    Bounds a{}, b{};
    cUiFlbBase* sa = FindScreen(handleA);
    cUiFlbBase* sb = FindScreen(handleB);
    if (sa == nullptr || sb == nullptr) return false;
    if (!sa->GetInstanceBounds(nameA, &a.left, &a.top, &a.right, &a.bottom)) return false;
    if (!sb->GetInstanceBounds(nameB, &b.left, &b.top, &b.right, &b.bottom)) return false;
    // True when any corner of the first rectangle lies in the second. It is asked in both
    // directions because a rectangle that encloses the other has none of its own corners inside
    // it. Touching edges count as overlap.
    const auto cornerIn = [](const Bounds& of, const Bounds& in) {
        return Inside(in, of.left, of.top) || Inside(in, of.right, of.top) || Inside(in, of.right, of.bottom) ||
               Inside(in, of.left, of.bottom);
    };
    return cornerIn(a, b) || cornerIn(b, a);
}

float cUiMgr::GetInstanceDistance(int32_t handleA, const char* nameA, int32_t handleB, const char* nameB) {
    Bounds a{}, b{};
    cUiFlbBase* sa = FindScreen(handleA);
    cUiFlbBase* sb = FindScreen(handleB);
    // A real distance is never negative, so -1 marks a missing screen or instance.
    if (sa == nullptr || sb == nullptr) return -1.0f;
    if (!sa->GetInstanceBounds(nameA, &a.left, &a.top, &a.right, &a.bottom)) return -1.0f;
    if (!sb->GetInstanceBounds(nameB, &b.left, &b.top, &b.right, &b.bottom)) return -1.0f;
    const float ax = static_cast<float>(a.left) + static_cast<float>(a.right - a.left) * 0.5f;
    const float ay = static_cast<float>(a.top) + static_cast<float>(a.bottom - a.top) * 0.5f;
    // The second centre is taken in whole units.
    const float bx = std::trunc(static_cast<float>(b.left) + static_cast<float>(b.right - b.left) * 0.5f);
    // With left 10 and right 15 the centre 12.5 becomes 12 here, while the first centre keeps its
    // half. The result can therefore change by a fraction when the two instances are swapped.
    const float by = std::trunc(static_cast<float>(b.top) + static_cast<float>(b.bottom - b.top) * 0.5f);
    return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by));
}

// Measured to the exact centre, with no rounding. Bounds 0 to 10 across and 0 to 20 down have the
// centre (5, 10), so the point (8, 14) is 5 away.
float cUiMgr::GetDistanceToInstance(int32_t handle, const char* name, int x, int y) {
    Bounds b{};
    cUiFlbBase* s = FindScreen(handle);
    if (s == nullptr || !s->GetInstanceBounds(name, &b.left, &b.top, &b.right, &b.bottom)) return -1.0f;
    const float cx = static_cast<float>(b.left) + static_cast<float>(b.right - b.left) * 0.5f;
    const float cy = static_cast<float>(b.top) + static_cast<float>(b.bottom - b.top) * 0.5f;
    const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy;
    return std::sqrt(dx * dx + dy * dy);
}

// ---------------------------------------------------------------------------- passes

void cUiMgr::UpdateScreens() {
    // The walk updates freshly shown screens as it meets them, and those updates may
    // destroy any screen, themselves included: the walk answers only the screens still
    // alive when it ends, so the sort and the handles below read live screens.
    const int count = UiCollectNodesSorted(UiScreenOrderBuffer, root_, kUiMaxScreens, UiScreenPriorityGreater,
                                           UiScreenNeedsUpdate);
    // Taken after the walk, so only destructions during the loop below make it check whether a
    // screen is alive.
    const uint32_t destroyedBefore = UiScreenDestroyCount;
    for (int i = 0; i < count; ++i) g_orderHandles[i] = AsScreen(UiScreenOrderBuffer[i])->handle;
    for (int i = 0; i < count; ++i) {
        cJetNode* node = UiScreenOrderBuffer[i];
        // A screen's Update may destroy screens collected after it: those are passed over.
        if (UiScreenDestroyCount != destroyedBefore) {
            if (g_orderHandles[i] >= 0) {
                // The pointer is only compared, never followed. Should a new screen have got the
                // same address, it has another handle, so the old handle still does not find it.
                if (FindScreen(g_orderHandles[i]) != node) continue;
            } else {
                // A screen with handle -1 has no record, so the whole tree is walked again and the
                // node is looked for there.
                const int live = UiCollectNodes(g_liveScratch, root_, static_cast<int>(std::size(g_liveScratch)), nullptr);
                if (std::find(g_liveScratch, g_liveScratch + live, node) == g_liveScratch + live) continue;
            }
        }
        AsScreen(node)->Update();
    }
    // Touch comes after the updates, so it meets the screens as this frame left them.
    DispatchTouch();
    UiTapGroupCtrlUpdate();
}

void cUiMgr::DrawScreens() {
    const int count = UiCollectNodesSorted(UiScreenOrderBuffer, root_, kUiMaxScreens, UiScreenPriorityGreater,
                                           UiScreenIsDrawable);
    for (int i = 0; i < count; ++i) {
        cUiFlbBase* screen = AsScreen(UiScreenOrderBuffer[i]);
        int x = 0, y = 0, w = 0, h = 0;
        screen->GetViewport(&x, &y, &w, &h);
        // Each screen has its own viewport and the GL one is shared, so it is set again before
        // every Draw.
        glViewport(x, y, w, h);
        screen->Draw();
    }
}

int cUiMgr::ApplyScreenViewports() {
    // No filter is passed, so hidden screens and those without a layout take part too. The
    // viewport of the last one collected stays in effect.
    const int count = UiCollectNodesSorted(UiScreenOrderBuffer, root_, kUiMaxScreens, UiScreenPriorityGreater, nullptr);
    for (int i = 0; i < count; ++i) {
        int x = 0, y = 0, w = 0, h = 0;
        AsScreen(UiScreenOrderBuffer[i])->GetViewport(&x, &y, &w, &h);
        glViewport(x, y, w, h);
    }
    return count;
}

// Only screens that are shown and have a layout are reached. One that is hidden during the call
// keeps its paused state, whether the call pauses or resumes.
void cUiMgr::PauseScreens(bool pause) {
    const int count = UiCollectNodesSorted(UiScreenOrderBuffer, root_, kUiMaxScreens, UiScreenPriorityGreater,
                                           UiScreenIsDrawable);
    const std::vector<int32_t>* excluded = UiPauseExclusionList();
    for (int i = 0; i < count; ++i) {
        cUiFlbBase* screen = AsScreen(UiScreenOrderBuffer[i]);
        if (excluded != nullptr && std::find(excluded->begin(), excluded->end(), screen->handle) != excluded->end())
            continue;
        screen->SetPaused(pause);
    }
}
