// The camp message.
#include "screens/camp_message.h"

#include <GL/glew.h>

#include <cstdint>

#include "machine/machine_hooks.h"
#include "store/display.h"
#include "store/run_state.h"
#include "render/quads.h"
#include "ui/flb_layout.h"
#include "ui/ui_mgr.h"

namespace {

// The title-logo flash layout and the camp text inside it.
constexpr int kCampScreenId = 277;
constexpr const char* kCampTextInstance = "MES_CC_hcamp_str_table857_Ins0000";
// The play state while the title presentation runs.
constexpr int kTitlePlayState = 5;

struct CampMessage {
    int handle = -1;
    cUiFlbBase* screen = nullptr;
    uint16_t darkeningCalls = 0;
};
CampMessage g_camp;

void CloseCampScreen() {
    if (g_camp.handle != -1) EmuCloseUiScreen(g_camp.handle);
    g_camp.handle = -1;
    g_camp.screen = nullptr;
}

}  // namespace

extern "C" {

int GfxShowCampMessage() {
    CloseCampScreen();
    AppSetPlayState(kTitlePlayState);
    const int handle = EmuOpenUiScreen(kCampScreenId);
    // The UI manager answers 0 without a manager and negative codes on failure.
    if (handle <= 0) return 0;
    g_camp.handle = handle;
    g_camp.screen = UiGetScreen(handle);
    if (!g_camp.screen) return 0;
    CFlb* layout = g_camp.screen->Layout();
    if (layout) layout->GetRootTimeline().flags &= ~static_cast<uint32_t>(CFlbPlayer::kLoop);
    g_camp.screen->SetScale(1.0f, 1.0f);
    return layout && layout->SetInstanceTextFollowsColour(kCampTextInstance, 1) ? 1 : 0;
}

void GfxPollCampMessage(int* result) {
    if (!result) return;
    *result = 0;
    if (g_camp.handle == -1 || !g_camp.screen) {
        *result = 1;
        return;
    }
    if (AppGetTouchState(0) != 0) *result = 1;
    // The timeline's own signed frame: before its first step it stands below 0.
    if (CFlb* layout = g_camp.screen->Layout()) {
        const CFlbPlayer& root = layout->GetRootTimeline();
        if (root.currentFrame >= root.GetFrameCount()) *result = 2;
    }
}

void GfxHideCampMessage() { CloseCampScreen(); }

void GfxDrawCampDarkening() {
    const bool draw = g_camp.darkeningCalls % 2 == 0;
    ++g_camp.darkeningCalls;
    if (!draw) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.005f);
    GfxDrawFlatRect(0, 0, 480, 320, 0);
}

}  // extern "C"
