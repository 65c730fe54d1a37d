// The large monster picture of slot 17: summoned creatures and a few very large
// monsters, drawn either at an emulated sprite (inside the sprite drawer) or at a
// background layer's priority (the "BeastDrawer").
#pragma once

#include <cstdint>

// On: the picture mesh draws with texture environment add (set when a large monster
// picture is loaded for a battle).
extern bool g_monsterPictureAddMode;

// The picture's state as the battle code leaves it.
struct MonsterImageState {
    int32_t number;       // picture number, -1 none
    int32_t sprite;       // the game's sprite table entry it is bound to
    int32_t place;        // emulated sprite at which state 1 draws it: where that entry was laid
    int32_t x, y;         // virtual-screen points (twice the game's values)
    int32_t anchorX, anchorY;
    int32_t state;        // bits: 1 at the bound sprite, 8 at BG1's priority, 64 at BG3's
    int32_t mirror;       // 1, -1, or 0 before any set
    int32_t layer;        // priority 0..3
    uint8_t visible;
    char fileName[64];
};

const MonsterImageState& GfxMonsterImageState();

// Whether the battle command interface holds the battle paused, non-zero: paused. The
// battle command interface fills it at start.
void GfxSetBattlePausedQuery(int (*paused)());

extern "C" {
// Loads picture `number` into slot 17 (a few numbers only while magic 262..267 plays).
void GfxLoadMonsterImage(int number);
void GfxResetMonsterImage();
void GfxSetMonsterImagePos(int x, int y);
void GfxSetMonsterImageAnchor(int x, int y);
void GfxSetMonsterImageMirror(int value);
// Binds the picture to entry `index` of the game's sprite table; until the sprite-table
// conversion lays that entry elsewhere, the picture draws at the emulated sprite `index`.
void GfxSetMonsterImageSprite(int index);
int GfxGetMonsterImageSprite();
// The emulated sprite at which the bound entry was laid.
void GfxPlaceMonsterImageSprite(int index);
void GfxShowMonsterImage();
void GfxHideMonsterImage();
void GfxAddMonsterImageState(int bits);
void GfxClearMonsterImageState();
int GfxGetMonsterImageState();
void GfxSetMonsterImageLayer(int priority);
// Components 0..31: add colour 8 x c; darkening multiplies by 255 - 8 x c.
void GfxBrightenMonsterImage(int r, int g, int b);
void GfxDarkenMonsterImage(int r, int g, int b);
// The value the native battle routines read for the current picture.
int GfxGetMonsterImageValue();
// "BeastDrawer": draws in state 8 or 64.
void GfxDrawMonsterImageHook(int priority);
// Draws in state 1 when `sprite` is the bound sprite.
void GfxDrawMonsterImageAtSprite(int sprite, int priority);
}
