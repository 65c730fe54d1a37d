// The flat functions through which the host, game code, menus and screens reach the UI
// manager.
#include <cstring>

#include "store/virtual_pad.h"
#include "render/picture.h"
#include "ui/flb_gl_drawer.h"
#include "ui/screen_table.h"
#include "ui/tap_group.h"
#include "ui/ui_mgr.h"

namespace {

// Null before UiMgrInit and after UiMgrShutdown. The functions that use it test it first, so a
// call in that time leaves the screens alone and answers 0, null or a fixed code.
cUiMgr* g_uiMgr = nullptr;

}  // namespace

cUiMgr* UiGetMgr() { return g_uiMgr; }

// The handle is looked up on each call. Callers should keep the handle and hold the pointer just
// while they use it, because the screen may be destroyed in between.
cUiFlbBase* UiGetScreen(int handle) { return g_uiMgr != nullptr ? g_uiMgr->FindScreen(handle) : nullptr; }

namespace {

// Runs `op` on the screen of the handle; 0 either way.
template <class Op>
int WithScreen(int handle, Op op) {
    // For a missing screen `op` is not run, and whatever it answers is dropped, so a caller cannot
    // learn from the 0 whether anything happened.
    if (cUiFlbBase* screen = UiGetScreen(handle)) op(*screen);
    return 0;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------- lifecycle and passes

void UiMgrInit() {
    // A second call changes nothing: the running manager and its screens stay.
    if (g_uiMgr != nullptr) return;
    // The primitive pool is made before the manager and freed after the manager is deleted, so it
    // exists for the manager's whole life.
    UiPrimitivePoolInit();
    g_uiMgr = new cUiMgr();
    g_uiMgr->SetupGraphics(1.0f);
    UiTapGroupCtrlInit();
}

void UiMgrShutdown() {
    if (g_uiMgr != nullptr) {
        // The pointer stays set during Finish and the destructor. A screen destroyed in that time
        // can still reach the manager, for example to give back its layout file through
        // UiLayoutCacheRelease.
        g_uiMgr->Finish();
        delete g_uiMgr;
        g_uiMgr = nullptr;
    }
    UiPrimitivePoolFree();
}

void UiUpdateScreens() {
    if (g_uiMgr != nullptr) g_uiMgr->UpdateScreens();
}

void UiDrawScreens() {
    if (g_uiMgr != nullptr) g_uiMgr->DrawScreens();
}

int UiApplyScreenViewports() { return g_uiMgr != nullptr ? g_uiMgr->ApplyScreenViewports() : 0; }

void UiPauseScreens(int pause) {
    if (g_uiMgr != nullptr) g_uiMgr->PauseScreens(pause != 0);
}

// ---------------------------------------------------------------------------- screens

int UiCreateScreen(int id, int parent, const char* anchor, uint32_t priority) {
    if (g_uiMgr == nullptr) return 0;
    // The id indexes the screen table, so it must be checked before the row is taken: 0 up to
    // kUiScreenTableSize - 1 pass.
    if (id < 0 || id >= kUiScreenTableSize) return kUiBadScreenId;
    const UiScreenTableRow& row = UiScreenTable[id];
    const UiScreenFactory factory = UiScreenFactoryOf(id);
    cUiFlbBase* screen = factory != nullptr ? factory() : nullptr;
    // Covers both an id without a factory and a factory that made nothing.
    if (screen == nullptr) return kUiFactoryFailed;
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    // A longer name is cut: a field of 16 bytes would keep 15 characters.
    std::strncpy(screen->idString, row.id, sizeof screen->idString - 1);
    screen->idString[sizeof screen->idString - 1] = '\0';
    // The layout path comes from the table row, while parent, anchor and priority come from the
    // caller. The manager's answer is passed on unchanged.
    return g_uiMgr->CreateScreen(screen, parent, anchor, row.layoutPath, priority);
}

int UiDestroyScreen(int handle) { return g_uiMgr != nullptr ? g_uiMgr->DestroyScreen(handle, true) : 0; }

int UiDestroyScreenKeepTextures(int handle) { return g_uiMgr != nullptr ? g_uiMgr->DestroyScreen(handle, false) : 0; }

void UiDestroyAllScreens() {
    if (g_uiMgr != nullptr) g_uiMgr->DestroyAllScreens();
}

int UiShowScreen(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.Show(); });
}
int UiHideScreen(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.Hide(); });
}
// With false just the input bit is switched, on the screen and down its children. With true,
// EnableInput could also bring back saved flags and show the screen again.
int UiEnableScreenInput(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.EnableInput(false); });
}
// With false the screen stays visible and no flags are saved for a later restore.
int UiDisableScreenInput(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.DisableInput(false); });
}
int UiStartScreenAnimation(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.EnableAnimation(); });
}
int UiStopScreenAnimation(int handle) {
    return WithScreen(handle, [](cUiFlbBase& s) { s.DisableAnimation(); });
}

// A handle without a screen counts as not shown.
int UiIsScreenShown(int handle) {
    cUiFlbBase* screen = UiGetScreen(handle);
    return screen != nullptr && (screen->flags & kUiScreenShown) != 0 ? 1 : 0;
}

// A negative code comes out as a large unsigned number, for example -1 as 0xFFFFFFFF.
uint32_t UiSetScreenPos(int handle, int x, int y) {
    return g_uiMgr != nullptr ? static_cast<uint32_t>(g_uiMgr->SetScreenPos(handle, x, y)) : 0;
}

int UiAnchorScreen(int handle, int other, const char* instance) {
    cUiFlbBase* screen = UiGetScreen(handle);
    cUiFlbBase* anchor = UiGetScreen(other);
    // If either screen is missing the answer is 0, the same as for success. kUiAnchorMissing means
    // that both screens live but the named instance was not found.
    if (screen == nullptr || anchor == nullptr) return 0;
    return screen->AnchorTo(anchor, instance);
}

int UiSetScreenScissor(int handle, int handleA, const char* nameA, int handleB, const char* nameB) {
    // The 0 goes to a parameter that SetScissor ignores. kUiScissorWholeScreen makes the second
    // clip span the logical screen instead of its source's corners, and the bool that SetScissor
    // answers is dropped.
    return WithScreen(handle, [&](cUiFlbBase& s) { s.SetScissor(handleA, nameA, handleB, nameB, 0, kUiScissorWholeScreen); });
}

int UiSetScreenFrame(int handle, int frame) {
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return 0;
    // The timeline reports no success of its own: a screen with a layout took the frame.
    screen->SetNextFrame(frame);
    return screen->Layout() != nullptr ? 0 : kUiNextFrameFailed;
}

int UiScreenGotoAndStop(int handle, int frame) {
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return 0;
    // The failure code also covers a live screen that has no layout, whereas a missing screen has
    // already answered 0.
    return screen->GotoAndStop(frame) ? 0 : kUiGotoAndStopFailed;
}

int UiGetBackgroundScreenId() {
    if (g_uiMgr == nullptr) return 7;
    const int setting = g_uiMgr->WindowColourSetting();
    // Settings above 5 map to the screen ids from 81 on (6 gives 81, 7 gives 82). Settings up to 5
    // share screen 7, which is also the answer without a manager.
    return setting > 5 ? setting + 75 : 7;
}

// ---------------------------------------------------------------------------- named instances

int UiSetInstanceText(int handle, const char* name, const char* text) {
    return g_uiMgr != nullptr ? g_uiMgr->SetInstanceText(handle, name, text) : 0;
}
int UiSetInstanceLabel(int handle, const char* name, const char* label) {
    return g_uiMgr != nullptr ? g_uiMgr->SetInstanceLabel(handle, name, label) : 0;
}
int UiSetInstanceTextColour(int handle, const char* name, uint32_t colour) {
    return g_uiMgr != nullptr ? g_uiMgr->SetInstanceTextColour(handle, name, colour) : 0;
}
int UiPushInstanceTextArg(int handle, const char* name, const char* text) {
    return g_uiMgr != nullptr ? g_uiMgr->PushInstanceTextArg(handle, name, text) : 0;
}
int UiPushInstanceMessageArg(int handle, const char* name, int id) {
    return g_uiMgr != nullptr ? g_uiMgr->PushInstanceMessageArg(handle, name, id) : 0;
}
int UiClearInstanceTextArgs(int handle, const char* name) {
    return g_uiMgr != nullptr ? g_uiMgr->ClearInstanceTextArgs(handle, name) : 0;
}

int UiSetInstanceTexture(int handle, const char* name, cBaseTexture* picture) {
    if (g_uiMgr == nullptr) return 0;
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return kUiNoScreen;
    // The result is not passed on: 0 says that the screen exists, not that the instance was found
    // or took the picture.
    screen->SetInstanceImage(name, picture);
    return 0;
}

int UiSetInstanceImageFrame(int handle, const char* name, cBaseTexture* picture) {
    // Unlike UiSetInstanceTexture, which answers 0 here, this function has its own code for a
    // missing manager.
    if (g_uiMgr == nullptr) return kUiNoManagerImageFrame;
    cUiFlbBase* screen = UiGetScreen(handle);
    if (screen == nullptr) return kUiNoScreen;
    screen->SetInstanceImageFrame(name, picture);
    return 0;
}

// Game code takes a null picture for one that could not be loaded. The manager hands such a
// picture out without keeping it in its cache, so nobody else holds it: it is deleted here.
cBaseTexture* UiGetPngTexture(const char* path) {
    if (g_uiMgr == nullptr) return nullptr;
    cBaseTexture* picture = g_uiMgr->GetPngTexture(path);
    // The pointers are compared, so a picture that the cache holds under this path is returned
    // untouched and stays the manager's.
    if (picture != nullptr && g_uiMgr->Pictures().Find(path) != picture) {
        delete picture;
        return nullptr;
    }
    return picture;
}
cBaseTexture* UiGetTgaTexture(const char* path) { return g_uiMgr != nullptr ? g_uiMgr->GetTgaTexture(path) : nullptr; }

int UiHideInstance(int handle, const char* name) {
    return WithScreen(handle, [&](cUiFlbBase& s) { s.HideInstance(name); });
}
int UiShowInstance(int handle, const char* name) {
    return WithScreen(handle, [&](cUiFlbBase& s) { s.ShowInstance(name); });
}

int UiGetInstanceBounds(int handle, const char* name, int* left, int* top, int* right, int* bottom) {
    // Without a manager the four outputs are not written, so the caller must test the answer
    // before reading them.
    return g_uiMgr != nullptr ? g_uiMgr->GetInstanceBounds(handle, name, left, top, right, bottom) : 0;
}
int UiGetInstancePos(int handle, const char* name, int* x, int* y) {
    return g_uiMgr != nullptr ? g_uiMgr->GetInstancePos(handle, name, x, y) : 0;
}
int UiSetInstancePos(int handle, const char* name, float x, float y) {
    return g_uiMgr != nullptr ? g_uiMgr->SetInstancePos(handle, name, x, y) : 0;
}
int UiSetInstanceScale(int handle, const char* name, float sx, float sy) {
    return g_uiMgr != nullptr ? g_uiMgr->SetInstanceScale(handle, name, sx, sy) : 0;
}
int UiHitTestInstance(int handle, const char* name, int x, int y) {
    return g_uiMgr != nullptr && g_uiMgr->HitTestInstance(handle, name, x, y) ? 1 : 0;
}
int UiInstancesOverlap(int handleA, const char* nameA, int handleB, const char* nameB) {
    return g_uiMgr != nullptr && g_uiMgr->InstancesOverlap(handleA, nameA, handleB, nameB) ? 1 : 0;
}
float UiGetInstanceDistance(int handleA, const char* nameA, int handleB, const char* nameB) {
    // Without a manager the answer is 0.0, which a caller cannot tell from a measured distance of
    // zero.
    return g_uiMgr != nullptr ? g_uiMgr->GetInstanceDistance(handleA, nameA, handleB, nameB) : 0.0f;
}

// ---------------------------------------------------------------------------- layout cache and colour

int UiDropWindowLayouts() { return g_uiMgr != nullptr ? g_uiMgr->DropWindowLayouts() : 0; }

// The layout is named by the CRC of its path, not by the file id that UiLayoutCacheRelease takes.
void UiDropCachedLayout(uint32_t pathCrc) {
    if (g_uiMgr != nullptr) g_uiMgr->DropCachedLayout(pathCrc);
}

void UiSetColourSource(int source) {
    if (g_uiMgr != nullptr) g_uiMgr->SetColourSource(source);
}

// Gives back one use of a layout file. Screens call it when they load another file and when they
// are destroyed; without a manager it does nothing, so a screen that outlives the manager can
// still be destroyed.
void UiLayoutCacheRelease(uint32_t id) {
    if (g_uiMgr != nullptr) g_uiMgr->ReleaseLayout(id);
}

}  // extern "C"
