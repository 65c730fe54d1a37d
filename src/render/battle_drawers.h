// The battle drawer registry and the sprite drawer.
//
// In battle the frame is drawn by named drawers instead of the emulated picture layers.
// Each drawer hooks one or more draw functions into a grid of nine priority rows; the
// frame draw calls the rows from priority 8 down to 0, so that priority 0 lands on top.
// Switching the drawers on registers the background ("BgDrawer"), the sprite drawer
// ("ObjeDrawer"), the flb effect layers ("EffectDrawer") and the large monster picture
// ("BeastDrawer").
#pragma once

#include <cstdint>

#include "common/hook.h"

using BattleDrawerUpdateFn = void (*)();
using BattleDrawerDrawFn = void (*)(int priority);
using BattleDrawerReleaseFn = void (*)();

inline constexpr int kBattleDrawerCount = 16;
inline constexpr int kBattleDrawerPriorities = 9;
inline constexpr int kBattleDrawerMaxHooks = 9;

// One registered drawer (an empty name marks a free entry).
struct BattleDrawerEntry {
    char name[32];
    BattleDrawerUpdateFn update;
    int32_t count;
    int32_t priorities[kBattleDrawerMaxHooks];
    BattleDrawerDrawFn draws[kBattleDrawerMaxHooks];
    BattleDrawerReleaseFn release;
};

// Entry 0..15, or null.
const BattleDrawerEntry* GfxGetBattleDrawerEntry(int index);
// The cell of the grid at (priority, cell); null outside the grid or for an empty cell.
BattleDrawerDrawFn GfxGetBattleDrawerCell(int priority, int cell);

// The draw calls of the sprite drawer go through this table, so that a test can see
// what the drawer asks for without reading pixels. The defaults are the real drawers.
struct BattleSpriteDrawCalls {
    void (*slotMesh)(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags);
    void (*sheetTinted)(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags);
    void (*sheetAnimation)(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flip);
    void (*slotSprite)(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip);
    void (*shadowSprite)(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip,
                         int priorityBits);
};
extern BattleSpriteDrawCalls g_battleSpriteDrawCalls;
// The real drawers.
BattleSpriteDrawCalls GfxDefaultBattleSpriteDrawCalls();

// The flb effect player's part of the battle drawing (native/flb_effects.h). The player
// stands above the renderer and hands these over when the program starts.
struct BattleEffectCalls {
    // "EffectDrawer": element 0 of effect layers 1 and 2 at drawer priority p.
    Hook<void(int priority)> drawLayers{"BattleEffectCalls.drawLayers"};
    // The layer-0 element bound to emulated sprite `sprite`, at drawer priority p.
    Hook<void(int sprite, int priority)> drawObjects{"BattleEffectCalls.drawObjects"};
    // The pending priority of element `element` of effect layer `layer`.
    Hook<void(int layer, int element, int priority)> setPriority{"BattleEffectCalls.setPriority"};
    // True while a magic effect numbered 262 to 267 plays.
    Hook<int()> isMagic262To267{"BattleEffectCalls.isMagic262To267"};
};
const BattleEffectCalls& GfxBattleEffectCalls();
void GfxSetBattleEffectCalls(const BattleEffectCalls& calls);

extern "C" {
// 1 on success; 0 for a null, empty or over-long name, a full table, a full priority
// row, more than 9 hooks or a priority outside 0..8 (a failed registration leaves no
// hook behind).
int GfxRegisterBattleDrawer(const char* name, BattleDrawerUpdateFn update, const int* priorities,
                            const BattleDrawerDrawFn* draws, int count, BattleDrawerReleaseFn release);
int GfxRegisterBattleDrawerOne(const char* name, BattleDrawerUpdateFn update, int priority, BattleDrawerDrawFn draw,
                               BattleDrawerReleaseFn release);
// index 0..15, or -1 for all sixteen in order; other values do nothing.
void GfxUnregisterBattleDrawer(int index);
void GfxSetBattleDrawers(int on);
// 1 while the battle drawers are on.
int GfxIsBattleDrawActive();
// Per-frame update of the battle drawers (host frame).
void GfxUpdateBattleDrawers();
// The battle part of the frame draw.
void GfxDrawBattleLayers(int draw);
// The draw function of "ObjeDrawer": the host-drawn entries of the emulated sprite table.
void GfxDrawBattleObjects(int priority);
// The shared release function that does nothing.
void GfxBattleDrawerNoRelease();
}
