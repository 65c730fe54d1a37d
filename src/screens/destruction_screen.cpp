// The world-destruction demo's flb screen.
#include "screens/destruction_screen.h"

#include "bridges/ui_bridges.h"
#include "ui/ui_mgr.h"

namespace {

constexpr int kDestructionScreenId = 270;
int g_destructionHandle = -1;

}  // namespace

extern "C" {

void GfxOpenDestructionScreen() {
    if (g_destructionHandle != -1) return;
    const int handle = EmuOpenUiScreen(kDestructionScreenId);
    if (handle <= 0) return;  // no UI manager, or the screen failed
    g_destructionHandle = handle;
    if (cUiFlbBase* screen = UiGetScreen(handle)) {
        screen->SetScale(1.0f, 1.0f);
        // The demo's layers overlap: its drawer sorts the primitives by depth.
        if (CFlbDrawer* drawer = screen->Drawer()) drawer->depthSort = 1;
    }
}

void GfxCloseDestructionScreen() {
    if (g_destructionHandle == -1) return;
    EmuCloseUiScreen(g_destructionHandle);
    g_destructionHandle = -1;
}

}  // extern "C"
