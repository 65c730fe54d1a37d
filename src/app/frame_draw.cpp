// The frame draw sequence.
//
// Every drawn frame sets its own OpenGL state from scratch (passes may leave state
// changed), so the states below are applied whole at the points where the sequence
// needs them. Nothing here allocates.
#include "app/frame_draw.h"

#include <GL/glew.h>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/ending/ending_draw.h"
#include "game/worldmap/worldmap_draw.h"
#include "app/app.h"
#include "store/display.h"
#include "machine/cpu_state.h"
#include "machine/screen_mode.h"
#include "render/battle_drawers.h"
#include "render/battle_swirl.h"
#include "render/character_sheets.h"
#include "render/emulated_picture.h"
#include "render/ending_fog.h"
#include "render/event_effects.h"
#include "render/fade_controls.h"
#include "render/field_picture.h"
#include "render/mosaic.h"
#include "render/opening_layers.h"
#include "render/scanline_layers.h"
#include "render/texture_slots.h"
#include "render/world_scene.h"
#include "screens/field_overlays.h"
#include "screens/finger_cursor.h"
#include "ui/opening_credits.h"
#include "ui/ui_mgr.h"

extern "C" {
}

namespace {

bool IsWorldMapView(uint8_t mode) {
    return mode == kScreenModeWorldGround || mode == kScreenModeWorldRiding || mode == kScreenModeWorldFlight ||
           mode == kScreenModeWorldScene11 || mode == kScreenModeWorldScene13 || mode == kScreenModeWorldScene15;
}

void SetOrtho(double left, double right, double bottom, double top, double nearZ, double farZ) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(left, right, bottom, top, nearZ, farZ);
    glMatrixMode(GL_MODELVIEW);
}

// The projection of the battle branch: the overlay projection with its origin at 0.
void SetBattleProjection() { SetOrtho(0.0, 480.0, 320.0, 0.0, 0.0, -255.0); }

void SetLinearClampFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void ClearToBlack(GLbitfield buffers) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(buffers);
}

void DrawEventEffectIfActive() {
    if (GfxIsEventEffectActive() != 0) GfxDrawEventEffect();
}

void DrawFloorIfEnabled() {
    if (GfxIsMode7FloorEnabled() != 0) {
        GfxDrawScanlineLayers();
        GfxDrawFloorLines();
    }
}

// The passes of one screen mode, back to front.
void DrawScreenModePasses(uint8_t mode) {
    if (mode == kScreenModeField) {
        // Without the field tile sheet the field picture draws only the backdrop and the
        // tints, and nothing follows.
        if (GfxDrawFieldPicture() != 0) {
            if (GfxIsBattleSwirlActive() != 0) GfxDrawBattleSwirl();
            GfxDrawMosaicEffect();
        }
        return;
    }
    if (IsWorldMapView(mode)) {
        GfxRunSlotPaletteQueue();
        GfxUploadVisibleSheetCells();
        if (GfxIsWorld3dMode() != 0) {
            WmDrawSpecialSprites(1);
            WmDrawSpecialSprites(0);
            if (GfxDrawWorld3dFlagged() != 0) {
                AppSetSceneProjection();
                AppSetSceneState();
            }
        }
        DrawEventEffectIfActive();
        GfxDrawMosaicEffect();
        GfxDrawTintsAtLayerDepths();
        return;
    }
    switch (mode) {
        case kScreenModeBattle:
            return;
        case kScreenModeMenus:
            // What the menus wrote on the emulated picture, beneath the UI screens.
            GfxDrawEmulatedPicture();
            return;
        case kScreenModeWorldScene9:
            GfxDrawBackdrop(250);
            DrawFloorIfEnabled();
            WmDrawSpecialSprites(1);
            WmDrawSpecialSprites(0);
            return;
        case kScreenModeOpening:
            GfxDrawBackdrop(250);
            DrawFloorIfEnabled();
            DrawEventEffectIfActive();
            GfxDrawOpeningTown();
            GfxDrawOpeningSnowBack();
            GfxDrawOpeningSprites();
            GfxDrawOpeningSnowFront();
            GfxDrawTintsAtLayerDepths();
            return;
        case kScreenModeEnding:
            GfxDrawBackdrop(250);
            GfxDrawEndingFogLayer(1);
            DrawFloorIfEnabled();
            GfxDrawEndingFogLayer(0);
            GfxDrawEndingFogLayer(2);
            EndDrawObjectPictures();
            return;
        default:
            GfxDrawBackdrop(250);
            DrawEventEffectIfActive();
            if (mode == kScreenModeWorldRailRide) WmDrawRailTrack();
            GfxDrawTintsAtLayerDepths();
            return;
    }
}

void DrawBattleBranch() {
    ClearToBlack(GL_COLOR_BUFFER_BIT);
    SetBattleProjection();
    AppSetSceneState();
    glClear(GL_DEPTH_BUFFER_BIT);

    GfxDrawBattleLayers(1);

    SetBattleProjection();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetLinearClampFilters();

    GfxDrawMosaicEffect();
    GfxDrawTintsAtLayerDepths();

    AppSetOverlayState();
}

void DrawUiTail() {
    UiDrawScreens();
    GfxDrawOpeningCredits();
    UiFingerCursorTick();
    EmuUpdateEventBlowIcon();
    UiNaviHintReopen();
    UiPartyChangeUpdate();
    UiPlayTimeUpdate();
    EmuApplyCountdownRequest();
    // The brightness and fade overlays are the last things drawn, over the UI.
    if (GfxIsFadeLayerEnabled() != 0) {
        AppSetOverlayProjection();
        GfxDrawBrightnessOverlay();
        GfxDrawFadeOverlay();
    }
    // The state the rest of the program expects between frames.
    glDisable(GL_SCISSOR_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

}  // namespace

void AppSetSceneProjection() { SetOrtho(0.0, 480.0, 320.0, 0.0, 0.0, -255.1); }

void AppSetOverlayProjection() {
    SetOrtho(AppGetLogicalLeft(), AppGetLogicalRight(), 320.0, 0.0, 0.0, -255.0);
}

void AppSetSceneState() {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDepthMask(GL_TRUE);
    GfxRestoreStandardState(GL_LEQUAL);
}

void AppSetOverlayState() {
    AppSetOverlayProjection();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    SetLinearClampFilters();
}

extern "C" void AppDrawFrame(int draw) {
    // 1: a skipped frame (or a frozen screen) only keeps the screens' viewports current;
    // nothing is presented and the back buffer is left alone.
    if (draw == 0 || GfxIsScreenFrozen() != 0) {
        UiApplyScreenViewports();
        return;
    }

    // 2: present the previous image, then the letterbox of the current window size.
    ++AppDrawnFrameCounter;
    GfxClearSlotSwapFlags();
    AppSwapWindow();
    AppComputeViewSize();
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    AppGetViewport(&x, &y, &w, &h);
    glViewport(x, y, w, h);

    // 3: battle.
    if (GfxIsBattleDrawActive() != 0) {
        DrawBattleBranch();
        DrawUiTail();
        return;
    }

    // 4: clear; the world-map scene's first pass unless a menu is up over it.
    const uint8_t mode = EmuScreenMode;
    if (GfxIsWorld3dMode() != 0 && mode != kScreenModeMenus) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GfxDrawWorld3dScene();
    } else {
        ClearToBlack(GL_COLOR_BUFFER_BIT);
    }

    // 5-8.
    AppSetSceneProjection();
    AppSetSceneState();
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawScreenModePasses(mode);
    AppSetOverlayState();
    DrawUiTail();
}
