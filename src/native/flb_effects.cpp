// The battle's flb effect player. The battle code drives an effect through the values
// it writes for the handheld's sprites and backgrounds; the player corrects those values
// per effect (the tables below), binds the elements to the emulated sprites, steps the
// layouts once a frame and draws them inside the battle drawer order.
#include "native/flb_effects.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

#include "store/pacing.h"
#include "machine/memory_map.h"
#include "native/battle_command_port.h"
#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/texture_slots.h"
#include "sound/effect_sound.h"
#include "ui/flb_gl_drawer.h"
#include "ui/flb_layout.h"
#include "wram/render.h"

namespace {

// Plays one battle effect at a time on three layers: 128 sprite elements and two backgrounds of
// one element each. Starting an effect sets its number and kind, loading fills a layer, and the
// setters correct the game's values and leave them in an element's pending fields. Once a frame
// the two update functions copy pending values into the applied ones, on layer 0 into the element
// of the bound sprite, and step the layouts. The draw functions then render elements whose
// priority fits the pass. Setters do nothing while no effect runs, and ending an effect frees its
// layouts before their data.
constexpr int kLayers = 3;
constexpr int kObjects = 128;
constexpr const char* kLayerNames[kLayers] = {"obj", "bg1", "bg3"};
// The rate is the divisor of 60 that AppSetFrameRate receives, so the 2 and 3 in the table below
// mean 30 and 20 frames per second.
constexpr int kRate60 = 1, kRate15 = 4;
constexpr uint32_t kSpriteTable = 0x07000000;

// ---- tables (kind letter, effect number, layer) ---------------------------------------------

struct FrameRateRow {
    char kind;
    int number, rate, from, to;
};
// Both ends are inclusive and compared with the frame counter. Magic 18 slows down at frame 7 and
// returns to full rate at frame 65.
constexpr FrameRateRow kFrameRateRows[] = {
    {'m', 18, 3, 7, 65},     {'m', 90, 1, 0, 999},    {'m', 97, 3, 7, 63},    {'m', 137, 2, 130, 170},
    {'m', 139, 2, 7, 104},   {'m', 154, 3, 8, 104},   {'m', 174, 3, 7, 38},   {'m', 198, 2, 6, 70},
    {'m', 209, 3, 8, 53},    {'m', 222, 3, 327, 476}, {'m', 246, 1, 0, 999},  {'m', 271, 4, 170, 230},
    {'m', 350, 2, 12, 204},  {'w', 6, 2, 10, 20},     {'w', 7, 2, 10, 20},    {'w', 8, 2, 10, 20},
    {'w', 11, 2, 10, 20},    {'s', 11, 2, 60, 100},   {'s', 14, 3, 140, 150}, {'s', 17, 3, 12, 76},
    {'s', 23, 2, 12, 117},   {'s', 27, 2, 44, 297},   {'s', 29, 3, 77, 134},
};

// A value for (kind, number, layer).
struct ValueRow {
    char kind;
    int number, layer, value;
};
// The value counts DrawElement calls on the layer, whether or not they draw, rather than frames.
// With 2, two calls bring it to 0, and the next call that draws is the last one for that
// animation.
constexpr ValueRow kCountdownRows[] = {
    {'m', 27, 1, 2},  {'m', 83, 1, 2},  {'m', 83, 2, 2},  {'m', 117, 1, 3}, {'m', 118, 1, 4}, {'m', 121, 1, 6},
    {'m', 145, 1, 2}, {'m', 172, 1, 2}, {'m', 174, 1, 2}, {'m', 246, 1, 2}, {'m', 252, 1, 6}, {'m', 257, 2, 4},
    {'m', 294, 1, 2}, {'m', 322, 1, 2}, {'m', 322, 2, 2}, {'m', 323, 2, 4}, {'m', 366, 0, 2}, {'m', 369, 0, 2},
    {'m', 370, 0, 2}, {'m', 384, 1, 4}, {'s', 12, 2, 2},  {'s', 16, 2, 2},  {'s', 23, 2, 4},
};
// Replaces the frame count of the loaded file as the limit on animation numbers. With 15,
// animations 0 to 14 are shown and UpdateElements ends the element on 15 or more.
constexpr ValueRow kAnimationCountRows[] = {
    {'m', 18, 2, 9},   {'m', 20, 1, 15},  {'m', 25, 2, 9},   {'m', 26, 2, 9},   {'m', 40, 2, 9},   {'m', 44, 1, 9},
    {'m', 52, 2, 9},   {'m', 54, 1, 15},  {'m', 54, 2, 9},   {'m', 55, 2, 9},   {'m', 94, 1, 13},  {'m', 99, 1, 15},
    {'m', 104, 1, 15}, {'m', 104, 2, 9},  {'m', 131, 1, 9},  {'m', 132, 1, 15}, {'m', 133, 1, 15}, {'m', 137, 2, 9},
    {'m', 141, 1, 15}, {'m', 147, 1, 15}, {'m', 150, 1, 15}, {'m', 154, 2, 9},  {'m', 198, 1, 15}, {'m', 198, 2, 15},
    {'m', 183, 1, 15}, {'m', 187, 1, 15}, {'m', 220, 1, 15}, {'m', 222, 1, 15}, {'m', 222, 2, 9},  {'m', 259, 2, 9},
    {'m', 271, 2, 9},  {'m', 278, 1, 15}, {'m', 283, 1, 15}, {'m', 284, 1, 15}, {'m', 285, 1, 15}, {'m', 287, 1, 15},
    {'m', 290, 1, 15}, {'m', 323, 1, 15}, {'m', 329, 2, 9},  {'m', 332, 1, 15}, {'m', 512, 1, 9},  {'s', 1, 2, 9},
    {'s', 2, 2, 6},    {'s', 3, 1, 15},   {'s', 4, 1, 15},   {'s', 5, 1, 8},    {'s', 3, 2, 9},    {'s', 6, 1, 15},
    {'s', 7, 1, 15},   {'s', 10, 2, 8},   {'s', 12, 1, 15},  {'s', 13, 2, 9},   {'s', 15, 1, 15},  {'s', 15, 2, 9},
    {'s', 17, 1, 15},  {'s', 24, 1, 15},  {'s', 19, 1, 15},  {'s', 26, 1, 15},  {'s', 27, 1, 15},  {'s', 27, 2, 9},
    {'s', 29, 1, 15},  {'s', 29, 2, 9},
};

// New priority; `only` >= 0: only when the given priority is that value.
struct PriorityRow {
    char kind;
    int number, layer, priority, only;
};
// Magic 127 is the one conditional row: priority 3 becomes 2 there and other values pass
// unchanged.
constexpr PriorityRow kPriorityRows[] = {
    {'m', 4, 1, 2, -1},   {'m', 18, 2, 2, -1},  {'m', 19, 2, 2, -1},  {'m', 24, 1, 2, -1},  {'m', 25, 2, 2, -1},
    {'m', 31, 2, 2, -1},  {'m', 39, 2, 2, -1},  {'m', 41, 1, 2, -1},  {'m', 50, 2, 0, -1},  {'m', 52, 2, 2, -1},
    {'m', 87, 2, 2, -1},  {'m', 104, 1, 0, -1}, {'m', 104, 2, 1, -1}, {'m', 127, 0, 2, 3},  {'m', 128, 1, 0, -1},
    {'m', 130, 1, 0, -1}, {'m', 160, 1, 0, -1}, {'m', 160, 0, 0, -1}, {'m', 162, 1, 0, -1}, {'m', 189, 1, 2, -1},
    {'m', 204, 1, 0, -1}, {'m', 220, 1, 0, -1}, {'m', 222, 2, 0, -1}, {'m', 250, 0, 0, -1}, {'m', 271, 2, 2, -1},
    {'m', 329, 0, 1, -1}, {'m', 333, 0, 0, -1}, {'m', 335, 1, 0, -1}, {'m', 336, 0, 0, -1}, {'s', 1, 0, 1, -1},
    {'s', 2, 2, 0, -1},   {'s', 4, 2, 2, -1},   {'s', 11, 1, 0, -1},  {'s', 12, 1, 0, -1},  {'s', 15, 1, 0, -1},
    {'s', 27, 0, 0, -1},  {'s', 27, 2, 0, -1},  {'s', 30, 0, 1, -1},  {'s', 31, 0, 1, -1},  {'s', 32, 0, 1, -1},
    {'s', 33, 0, 1, -1},
};

// A point for (kind, number, layer).
struct PointRow {
    char kind;
    int number, layer, x, y;
};
// These points are already in the player's doubled units, so SetPosition uses them in place of its
// conversion and the game's own coordinates are ignored. The layer offset is still applied
// afterwards.
constexpr PointRow kPositionRows[] = {
    {'m', 14, 2, 240, 160},  {'m', 19, 1, 240, 160},  {'m', 19, 2, 240, 160},  {'m', 20, 1, 240, 180},
    {'m', 21, 1, 240, 160},  {'m', 22, 1, 240, 160},  {'m', 23, 2, 240, 160},  {'m', 25, 2, 240, 160},
    {'m', 30, 1, 240, 160},  {'m', 31, 2, 240, 160},  {'m', 39, 2, 240, 160},  {'m', 40, 2, 240, 160},
    {'m', 54, 1, 240, 160},  {'m', 54, 2, 240, 256},  {'m', 55, 2, 240, 160},  {'m', 81, 1, 240, 160},
    {'m', 83, 1, 240, 160},  {'m', 83, 2, 240, 160},  {'m', 98, 1, 240, 160},  {'m', 99, 1, 240, 160},
    {'m', 104, 1, 240, 160}, {'m', 104, 2, 240, 160}, {'m', 111, 1, 240, 120}, {'m', 116, 1, 240, 120},
    {'m', 128, 1, 240, 160}, {'m', 130, 1, 240, 160}, {'m', 150, 1, 240, 160}, {'m', 154, 2, 240, 160},
    {'m', 158, 1, 240, 160}, {'m', 160, 1, 240, 160}, {'m', 163, 1, 240, 160}, {'m', 168, 1, 240, 160},
    {'m', 169, 1, 240, 160}, {'m', 178, 1, 240, 160}, {'m', 186, 1, 240, 160}, {'m', 187, 1, 240, 160},
    {'m', 190, 1, 240, 160}, {'m', 190, 2, 240, 160}, {'m', 198, 1, 240, 96},  {'m', 198, 2, 240, 160},
    {'m', 204, 1, 240, 160}, {'m', 210, 1, 240, 160}, {'m', 220, 1, 240, 160}, {'m', 233, 1, 240, 160},
    {'m', 233, 2, 240, 160}, {'m', 101, 1, 240, 180}, {'m', 210, 2, 240, 160}, {'m', 214, 1, 240, 160},
    {'m', 222, 1, 240, 160}, {'m', 222, 2, 240, 160}, {'m', 230, 1, 240, 160}, {'m', 237, 1, 240, 120},
    {'m', 257, 1, 228, 64},  {'m', 257, 2, 228, 64},  {'m', 258, 1, 240, 160}, {'m', 259, 1, 228, 64},
    {'m', 259, 2, 228, 64},  {'m', 320, 1, 240, 160}, {'m', 322, 1, 240, 160}, {'m', 322, 2, 240, 160},
    {'s', 0, 1, 240, 160},   {'s', 2, 2, 240, 160},   {'s', 3, 2, 240, 160},   {'s', 4, 1, 240, 160},
    {'s', 6, 1, 240, 100},   {'s', 6, 2, 240, 100},   {'s', 10, 1, 240, 160},  {'s', 10, 2, 240, 160},
    {'s', 11, 1, 240, 160},  {'s', 12, 1, 240, 160},  {'s', 13, 2, 240, 160},  {'s', 14, 0, 240, 160},
    {'s', 14, 1, 240, 160},  {'s', 14, 2, 240, 160},  {'s', 15, 1, 240, 160},  {'s', 15, 2, 240, 160},
    {'s', 17, 1, 240, 160},  {'s', 19, 2, 240, 160},  {'s', 21, 2, 240, 160},  {'s', 23, 1, 240, 100},
    {'s', 23, 2, 240, 100},  {'s', 25, 1, 240, 160},  {'s', 26, 1, 240, 160},  {'s', 27, 1, 240, 160},
    {'s', 27, 2, 240, 160},  {'s', 29, 1, 240, 160},
};
// A row replaces the offset the game gives, so a row of 0, 0 is not the same as no row: it forces
// the offset to zero. Values are in the player's units, without the factor 16 used for given
// offsets.
constexpr PointRow kLayerOffsetRows[] = {
    {'m', 2, 0, 190, 144},   {'m', 4, 1, 63, 63},     {'m', 14, 2, 240, 160},  {'m', 18, 2, 256, 160},
    {'m', 20, 1, 240, 160},  {'m', 21, 1, 256, 160},  {'m', 22, 1, 240, 160},  {'m', 23, 2, 240, 160},
    {'m', 24, 1, 63, 63},    {'m', 25, 2, 240, 160},  {'m', 31, 2, 240, 160},  {'m', 41, 1, 63, 63},
    {'m', 50, 2, 45, 45},    {'m', 51, 1, 256, 16},   {'m', 52, 2, 45, 45},    {'m', 81, 1, 256, 160},
    {'m', 83, 1, 256, 160},  {'m', 83, 2, 256, 160},  {'m', 84, 1, 472, 160},  {'m', 90, 1, 0, 0},
    {'m', 97, 1, 240, 160},  {'m', 99, 1, 320, 120},  {'m', 111, 1, 256, 160}, {'m', 122, 1, 256, 120},
    {'m', 128, 1, 240, 160}, {'m', 130, 1, 240, 160}, {'m', 134, 1, 425, 125}, {'m', 136, 1, 64, 64},
    {'m', 137, 2, 96, 128},  {'m', 139, 1, 32, 64},   {'m', 143, 1, 240, 160}, {'m', 147, 1, 240, 160},
    {'m', 150, 1, 240, 160}, {'m', 154, 2, 240, 160}, {'m', 156, 2, 360, 160}, {'m', 160, 1, 240, 160},
    {'m', 162, 1, 56, 48},   {'m', 165, 0, 72, 32},   {'m', 174, 1, 64, 60},   {'m', 184, 0, 112, 160},
    {'m', 184, 1, 112, 160}, {'m', 189, 1, 64, 64},   {'m', 190, 2, 256, 160}, {'m', 198, 1, 256, 160},
    {'m', 198, 2, 256, 160}, {'m', 204, 1, 256, 160}, {'m', 209, 0, 24, 24},   {'m', 209, 1, 200, 272},
    {'m', 214, 1, 256, 160}, {'m', 220, 1, 240, 160}, {'m', 237, 1, 256, 160}, {'m', 250, 0, 18, 4},
    {'m', 252, 0, 64, 64},   {'m', 271, 2, 160, 160}, {'m', 275, 0, 28, 8},    {'m', 309, 0, 32, 16},
    {'m', 310, 0, 42, 32},   {'m', 320, 1, 256, 160}, {'m', 321, 1, 160, 0},   {'m', 322, 1, 256, 160},
    {'m', 322, 2, 256, 160}, {'m', 323, 1, 240, 128}, {'m', 323, 2, 240, 128}, {'m', 329, 0, 45, 46},
    {'m', 329, 2, 452, 134}, {'m', 330, 0, 48, 46},   {'m', 334, 0, 32, 10},   {'m', 335, 0, 56, -8},
    {'m', 335, 1, 32, 8},    {'m', 350, 0, 32, 256},  {'m', 384, 1, 268, 134}, {'m', 399, 1, 360, 160},
    {'w', 30, 0, 50, 41},    {'w', 31, 0, 50, 41},    {'w', 32, 0, 50, 41},    {'w', 33, 0, 50, 41},
    {'w', 34, 0, 50, 41},    {'w', 35, 0, 50, 41},    {'w', 36, 0, 50, 41},    {'w', 37, 0, 50, 41},
    {'n', 4, 0, 50, 41},     {'n', 10, 0, 50, 41},    {'s', 0, 1, 240, 160},   {'s', 1, 0, 240, 100},
    {'s', 2, 2, 240, 160},   {'s', 3, 2, 240, 160},   {'s', 4, 1, 240, 160},   {'s', 7, 1, 0, 0},
    {'s', 11, 1, 240, 160},  {'s', 12, 1, 240, 160},  {'s', 12, 2, 360, 120},  {'s', 13, 2, 240, 160},
    {'s', 14, 0, 240, 160},  {'s', 14, 1, 240, 160},  {'s', 14, 2, 240, 160},  {'s', 15, 1, 240, 160},
    {'s', 15, 2, 240, 160},  {'s', 19, 1, 256, 160},  {'s', 19, 2, 256, 160},  {'s', 21, 2, 240, 160},
    {'s', 23, 1, 256, 160},  {'s', 24, 1, 380, 128},  {'s', 27, 1, 256, 160},  {'s', 27, 2, 256, 160},
    {'s', 29, 0, 16, 16},    {'s', 29, 1, 240, 160},
};

// Rows whose alpha the shade or the light leaves alone.
struct LayerRow {
    char kind;
    int number, layer;
};
constexpr LayerRow kShadeExclusions[] = {
    {'m', 147, 1}, {'m', 174, 1}, {'m', 259, 1}, {'m', 259, 2}, {'m', 283, 1},
    {'m', 285, 1}, {'m', 329, 2}, {'m', 385, 1}, {'s', 27, 2},  {'s', 24, 1},
};
constexpr LayerRow kLightExclusions[] = {
    {'m', 18, 2},  {'m', 111, 1}, {'m', 120, 1}, {'m', 139, 1}, {'m', 154, 2}, {'m', 163, 1},
    {'m', 168, 1}, {'m', 187, 1}, {'m', 198, 1}, {'m', 198, 2}, {'m', 222, 1}, {'m', 222, 2},
    {'m', 271, 2}, {'m', 399, 1}, {'s', 1, 1},   {'s', 11, 1},  {'s', 12, 0},  {'s', 14, 1},
    {'s', 14, 0},  {'s', 17, 1},  {'s', 22, 0},  {'s', 29, 0},  {'s', 29, 1},  {'s', 29, 2},
};

// Character 8's weapon offsets: dy, dx for direction -1 (dxA), dx otherwise (dxB).
struct WeaponOffsetRow {
    char kind;
    int from, to, dy, dxA, dxB;
};
// Ranges are inclusive and the first match is used. The shifts are in game pixels and are doubled
// later, so dy = 4 moves the drawing by 8. Numbers without a row are not shifted.
constexpr WeaponOffsetRow kWeaponOffsetRows[] = {
    {'w', 2, 6, 4, -1, 1},   {'w', 8, 8, 4, -1, 1},   {'w', 10, 29, 4, -1, 1}, {'w', 38, 40, 8, -1, 1},
    {'w', 41, 51, 4, -1, 1}, {'w', 52, 61, 0, 6, -6}, {'w', 63, 63, 4, -1, 1}, {'w', 65, 65, 4, -1, 1},
    {'w', 70, 71, 4, -1, 1}, {'w', 73, 74, 4, -1, 1}, {'w', 76, 76, 4, -1, 1}, {'w', 81, 81, 4, -1, 1},
    {'w', 84, 90, 2, 0, 0},  {'n', 0, 2, 4, -1, 1},   {'n', 3, 3, 8, -1, 1},   {'n', 5, 5, 2, 0, 0},
    {'n', 6, 6, 4, -2, 2},   {'n', 7, 7, 0, 6, -6},   {'n', 8, 8, 4, -1, 1},   {'n', 12, 12, 4, -1, 1},
    {'n', 14, 14, 4, -2, 2},
};

// Hand corrections: (kind, number) -> the item whose hand moves the element.
struct HandRow {
    char kind;
    int number, item;
};
// A 'w' effect number is one higher than its item number, while an 'n' number equals it.
// WeaponBinding applies the same rule through its `plus`.
constexpr HandRow kHandRows[] = {{'n', 3, 3}, {'w', 38, 37}, {'w', 39, 38}, {'w', 40, 39}};

// ---- the player -----------------------------------------------------------------------------

FlbEffectElement g_objects[kObjects];
FlbEffectElement g_backgrounds[2];
// The one effect player: the effect that plays (number -1: none), its kind string when
// one was given, and its three layers.
struct FlbEffectPlayer {
    int number = -1;
    char kind[16] = {};
    bool hasKind = false;
    FlbEffectLayer layers[kLayers] = {};
};
// The layers point into the static arrays above, so element pointers stay valid when a layer is
// reloaded; only the contents are reset.
FlbEffectPlayer g_player;
CFlbData* g_defaultObjects[6] = {};
CFlbData* g_referenceObject = nullptr;
// One entry per party slot: the lowest sprite index found for the member's weapon and its
// priority. WeaponBinding sets the index to -1 once it has used it.
FlbEffectSpriteBinding g_bindings[4] = {{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

// Can be replaced through GfxSetFlbEffectDrawerFactory. With a null factory an element that has no
// drawer yet gets no layout and stays undrawn.
FlbEffectDrawerFactory g_drawerFactory = GfxMakeFlbEffectDrawer;

struct PlayerState {
    int frameCounter;
    int actingMember, facing, secondFacing;
    int handAlternator;
    // The first two latches hold a direction of 1 or -1, so they need -2 as their empty value. The
    // third is a plain flag that starts at 0.
    int summon1Latch, magic2Latch, summon12Latch;  // -2: nothing latched yet (direction latches)
    // Once set, these make PlayAnimation replace later animation numbers by 0 on the layer
    // concerned. They last until ClearState runs for the next effect.
    uint8_t magic220, summon11, summon15First, summon15Second;
    uint8_t summon27Loaded;
    int frameRateRow;
    int randomBlock, randomCalls;   // ('m', 165)
    bool positionHeld;
    int heldX, heldY;
    bool priorityHeld;
    int heldPriority;
    bool lastPositionKnown;          // ('m', 145)
    int lastX, lastY;
};

PlayerState g_state;
int g_rateHold = 0;  // frames the rate stays at 15 after ('m', 259)

void ClearState() {
    // The alternator has to outlive the single effect, since it decides which hand the next strike
    // uses. The actor fields are cleared here, and GfxStartFlbEffect restores them itself.
    const int alternator = g_state.handAlternator;
    g_state = PlayerState{};
    g_state.handAlternator = alternator;
    g_state.summon1Latch = g_state.magic2Latch = -2;
    g_state.frameRateRow = -1;
}

bool Running() { return g_player.number != -1; }
char Kind() { return g_player.hasKind ? g_player.kind[0] : '\0'; }
// False while nothing plays. An effect started without a kind has the letter '\0', so it matches
// no per-effect rule or table row.
bool Is(char kind, int number) { return Running() && Kind() == kind && g_player.number == number; }
bool IsRange(char kind, int from, int to) {
    return Running() && Kind() == kind && g_player.number >= from && g_player.number <= to;
}

template <class Row, size_t N>
const Row* FindRow(const Row (&rows)[N], int layer) {
    // The first matching row wins, so a second row for the same kind, number and layer would have
    // no effect.
    for (const Row& r : rows)
        if (r.kind == Kind() && r.number == g_player.number && r.layer == layer) return &r;
    return nullptr;
}

FlbEffectElement* ElementOf(int layer, int element) {
    // This check lets the setters be called at any time: without a running effect they get null
    // and return.
    if (!Running() || layer < 0 || layer >= kLayers) return nullptr;
    FlbEffectLayer& l = g_player.layers[layer];
    if (element < 0 || element >= l.elementCount) return nullptr;
    return &l.elements[element];
}

void InitElement(FlbEffectElement& e, FlbEffectLayer* layer) {
    // Everything but the drawer is overwritten, the layout pointer included, so an existing layout
    // has to be dropped first, as ResetElement does. Otherwise it would leak.
    CFlbDrawer* drawer = e.drawer;
    e = FlbEffectElement{};
    e.priority = e.pendingPriority = -1;
    e.dirX = e.dirY = e.pendingDirX = e.pendingDirY = e.rawDirX = 1;
    e.animation = e.pendingAnimation = -1;
    e.target = -1;
    e.sourceRecord = -1;
    e.objectIndex = -1;
    e.drawer = drawer;  // a drawer is kept for the element's next layouts
    e.layer = layer;
}

void DropLayout(FlbEffectElement& e) {
    // The layout goes, the drawer stays with an emptied queue. Clearing the object marks makes the
    // next step choose and build its layout afresh.
    delete e.flb;
    e.flb = nullptr;
    e.defaultObject = e.referenceObject = 0;
    e.objectIndex = -1;
    if (e.drawer) e.drawer->ClearQueue();
}

void ResetElement(FlbEffectElement& e) {
    DropLayout(e);
    InitElement(e, e.layer);
}

void ResetLayerElements(FlbEffectLayer& l) {
    for (int i = 0; i < l.elementCount; ++i) ResetElement(l.elements[i]);
}

void DeleteData(CFlbData*& data) {
    delete data;
    data = nullptr;
}

struct PlayerInit {
    // The constructor writes into g_player, g_state and the element arrays, so its object has to
    // be defined after them in this source.
    PlayerInit() {
        g_player.layers[0].elements = g_objects;
        g_player.layers[0].elementCount = kObjects;
        g_player.layers[1].elements = &g_backgrounds[0];
        g_player.layers[2].elements = &g_backgrounds[1];
        g_player.layers[1].elementCount = g_player.layers[2].elementCount = 1;
        for (FlbEffectLayer& l : g_player.layers) {
            l.alpha = 255;
            l.countdown = -1;
            for (int i = 0; i < l.elementCount; ++i) InitElement(l.elements[i], &l);
        }
        ClearState();
    }
} g_playerInit;

// Reads a gzip-compressed flb file into a new data; null when it cannot be read. An
// unreadable or refused file gives an empty data when `keepEmpty`.
CFlbData* ReadData(const char* path, bool keepEmpty) {
    uint32_t size = 0;
    uint8_t* bytes = GfxReadWholeFile(path, nullptr, &size);
    // With keepEmpty a missing file still gives an object. LoadObjects relies on this: its pointer
    // is then not null, and the same missing file is not looked up again at the next layer load.
    if (!bytes && !keepEmpty) return nullptr;
    auto* data = new CFlbData();
    if (bytes && data->Load(bytes, size) != 0) {
        std::fprintf(stderr, "[flb effect] %s: %s\n", path, data->Error().c_str());
        if (!keepEmpty) DeleteData(data);
    }
    std::free(bytes);
    return data;
}

// The default and reference objects go with layer 0's file, but elements of every layer
// make layouts on them (animation 30 puts any layer into default-object mode, and
// animation 29 takes the reference object): no layout may outlive its object.
void DeleteObjects() {
    for (FlbEffectLayer& l : g_player.layers) {
        for (int i = 0; i < l.elementCount; ++i) {
            FlbEffectElement& e = l.elements[i];
            // Layouts on a layer's own data are left alone here; they are dropped through
            // ResetLayerElements.
            if (e.flb && (e.defaultObject || e.referenceObject)) DropLayout(e);
        }
    }
    for (CFlbData*& d : g_defaultObjects) DeleteData(d);
    DeleteData(g_referenceObject);
}

bool LoadLayerFile(int layer, const char* path, bool full) {
    // The new data is read before anything is released, so a failed load leaves the layer as it
    // was. After that the order counts: elements drop their layouts first, then the data those
    // layouts use is deleted.
    CFlbData* data = ReadData(path, false);
    if (!data) return false;
    FlbEffectLayer& l = g_player.layers[layer];
    ResetLayerElements(l);
    DeleteData(l.data);
    if (layer == 0) DeleteObjects();
    l.data = data;
    l.full = full ? 1 : 0;
    const ValueRow* row = FindRow(kAnimationCountRows, layer);
    l.animationCount = row ? row->value : data->root.frameCount;
    return true;
}

bool LoadLayerByName(int layer, bool full) {
    char path[96];
    // For kind "summon", number 27 and layer 2 this gives Flb/Effect/summon_01b_bg3_full.flb.gz,
    // or the same name without "_full". The mask keeps the number at three hex digits.
    std::snprintf(path, sizeof path, full ? "Flb/Effect/%s_%03x_%s_full.flb.gz" : "Flb/Effect/%s_%03x_%s.flb.gz",
                  g_player.kind, g_player.number & 0xFFF, kLayerNames[layer]);
    return LoadLayerFile(layer, path, full);
}

void LoadLayer(int layer) {
    if (Is('s', 27) && layer == 2) {
        // The first load of this layer takes the normal file; later loads within the same effect
        // take a second one. The flag is cleared when a new effect starts.
        if (g_state.summon27Loaded) {
            LoadLayerFile(2, "Flb/Effect/summon_01b_bg3_full_1.flb.gz", true);
            return;
        }
        g_state.summon27Loaded = 1;
    }
    // The full file is preferred. Which one was found is kept in the layer's `full`, and
    // NormalStep then either lets the timeline run or jumps to a frame.
    if (!LoadLayerByName(layer, true)) LoadLayerByName(layer, false);
}

void LoadObjects() {
    if (!g_referenceObject) g_referenceObject = ReadData("Flb/Effect/ref_obj.flb.gz", true);
    for (int k = 0; k < 6; ++k) {
        // Objects already present are kept, so calling this after every layer load costs little.
        // The six files are def_043 to def_048.
        if (g_defaultObjects[k]) continue;
        char path[64];
        std::snprintf(path, sizeof path, "Flb/Effect/def_%03x_obj.flb.gz", 0x43 + k);
        g_defaultObjects[k] = ReadData(path, true);
    }
}

// Element state copy: the pending values become the applied values of `to`.
void CopyState(FlbEffectElement& from, FlbEffectElement& to) {
    to.x = from.pendingX;
    to.y = from.pendingY;
    to.priority = from.pendingPriority;
    to.dirX = from.pendingDirX;
    to.dirY = from.pendingDirY;
    to.animation = from.pendingAnimation;
    // A pending animation is handed over once. If the next copy comes without a new PlayAnimation,
    // it carries -1 and the target stops showing. `from` and `to` may be the same element.
    from.pendingAnimation = -1;
}

// A layout on `data` for the element (its drawer made on first use); false when none.
bool MakeLayout(FlbEffectElement& e, CFlbData* data) {
    DropLayout(e);
    if (!data) return false;
    // The drawer is made before the layout because AttachData needs it. The caller sets the object
    // marks after success, since DropLayout has just cleared them.
    if (!e.drawer && g_drawerFactory) e.drawer = g_drawerFactory();
    if (!e.drawer) return false;
    e.flb = new CFlb();
    // Effect layers are authored to blend every placement by its blend byte, whether or
    // not the placement carries the blend flag; the frame placed on attaching too.
    e.flb->GetRootTimeline().blendForAll = 1;
    if (e.flb->AttachData(data, e.drawer, 0) != 0) {
        DropLayout(e);
        return false;
    }
    return true;
}

void ShowLayout(FlbEffectElement& e, int frame, bool gotoFrame) {
    FlbEffectLayer& l = *e.layer;
    // Position, scale and alpha are set before Step, and Flush follows it. Nothing appears on
    // screen yet: that happens when DrawElement calls Render.
    e.flb->SetPosition(static_cast<float>(e.x), static_cast<float>(e.y));
    e.flb->SetScale(static_cast<float>(e.dirX), static_cast<float>(e.dirY));
    if (l.alphaDirty) {
        e.flb->SetAlpha(l.alpha);
        l.alphaDirty = 0;
    }
    if (gotoFrame) e.flb->GotoAndStop(frame);
    e.flb->Step();
    e.drawer->Flush();
}

void NormalStep(FlbEffectElement& e) {
    FlbEffectLayer& l = *e.layer;
    // An element coming back from a default or reference object still holds a layout on that
    // object and must not show it for the layer's own animation.
    if (e.flb && (e.defaultObject || e.referenceObject)) DropLayout(e);
    if (!e.flb && !MakeLayout(e, l.data)) return;
    // A full file runs through its timeline, one step per update. In any other file the animation
    // number is the frame to stop on.
    ShowLayout(e, e.animation, !l.full);
}

void DefaultObjectStep(FlbEffectElement& e) {
    const int a = e.animation;
    // Animations 24 to 27 use objects 0 to 3, 28 and 29 share object 4 on frames 0 and 1, and 30
    // uses object 5. The caller admits no other numbers.
    const int k = a >= 24 && a <= 27 ? a - 24 : (a == 28 || a == 29) ? 4 : 5;
    if (!e.defaultObject || e.objectIndex != k) {
        if (!MakeLayout(e, g_defaultObjects[k])) return;
        e.defaultObject = 1;
        e.objectIndex = static_cast<int8_t>(k);
    }
    const FlbEffectLayer& l = *e.layer;
    int ay = 0, bx = 8;
    if (k == 5) ay = 8, bx = 8;
    else if (k >= 1 && k <= 3) ay = 16, bx = 16;
    else if (k == 4) ay = a == 28 ? 8 : 24, bx = 16;
    // SetPendingPosition took the layer offset off; this puts it back and applies the object's own
    // shift. Facing right, X - offsetX + offsetX - bx leaves X - bx; mirrored it leaves X + bx.
    // Changing e.x in place works because CopyState rewrites it before each step in this mode.
    e.y += e.dirY == 1 ? l.offsetY - ay : ay - l.offsetY;
    e.x += e.dirX == 1 ? l.offsetX - bx : bx - l.offsetX;
    ShowLayout(e, a == 29 ? 1 : 0, true);
}

void ReferenceObjectStep(FlbEffectElement& e) {
    if (!e.referenceObject) {
        if (!MakeLayout(e, g_referenceObject)) return;
        e.referenceObject = 1;
    }
    const FlbEffectLayer& l = *e.layer;
    e.y += l.offsetY - 16;
    // The offset is undone with the corrected direction, because SetPendingPosition used that one.
    // The shift of 32 and the scale follow the direction the game gave, so dirX is replaced only
    // after this sum.
    e.x += (e.dirX == 1 ? l.offsetX : -l.offsetX) + (e.rawDirX == 1 ? -32 : 32);
    e.dirX = e.rawDirX;
    ShowLayout(e, 0, true);
}

void UpdateElements(FlbEffectLayer& l) {
    for (int i = 0; i < l.elementCount; ++i) {
        FlbEffectElement& e = l.elements[i];
        if (e.animation < 0) continue;
        // Order matters here: the object animations are tested before the limit, as their numbers
        // from 24 up usually lie beyond animationCount. A number that fits none of the cases ends
        // the element.
        if (!l.defaultMode && e.animation == 29) ReferenceObjectStep(e);
        else if (l.defaultMode && e.animation >= 24 && e.animation <= 30) DefaultObjectStep(e);
        else if (e.animation < l.animationCount) NormalStep(e);
        else e.animation = -1;
    }
}

void Rewind(int layer) {
    FlbEffectElement& e = g_player.layers[layer].elements[0];
    if (e.flb) e.flb->GetRootTimeline().SeekFrame(0);
}

int HandItem(int member, bool second) {
    // Returns -1 for a missing member or entry, so callers test for a value of at least 0 before
    // they compare items.
    if (member < 0 || member > 3) return -1;
    const uint8_t* entry = second ? BCmdPort().handItemB(member) : BCmdPort().handItemA(member);
    return entry ? entry[0] : -1;
}

bool SameItemInBothHands(int member) {
    const int a = HandItem(member, false), b = HandItem(member, true);
    // Two missing entries are both -1 and do not count as the same item.
    return a >= 0 && a == b;
}

// Binds a weapon element to the sprites of the acting member's weapon.
void WeaponBinding(FlbEffectElement& e) {
    const char kind = Kind();
    if (kind != 'w' && kind != 'n') return;
    const int member = g_state.actingMember;
    if (member < 0 || member > 3) return;
    const int s = g_bindings[member].sprite;
    int target = -1;
    if (Is('n', 9) || IsRange('w', 78, 83)) {
        // Elements placed below the weapon's sprite keep their own target. The others go directly
        // before that sprite.
        if (e.target < s) return;
        target = s - 1;
    } else if (Is('w', 0) || IsRange('w', 84, 90) || Is('n', 5)) {
        target = s + 1;
    } else {
        const int plus = kind == 'w' ? 1 : 0;
        const int a = HandItem(member, false), b = HandItem(member, true);
        // With the same item in both hands and the alternator at 1, no new target is chosen and
        // the element keeps the sprite it was placed on. At 0 the item of the second hand matches
        // first.
        if (!(a == b && a >= 0 && g_state.handAlternator == 1)) {
            // Facing 1 puts the second hand's effect after the weapon sprite and the first hand's
            // before it; any other facing swaps the two.
            if (b >= 0 && b + plus == g_player.number) target = g_state.facing == 1 ? s + 1 : s - 1;
            else if (a >= 0 && a + plus == g_player.number) target = g_state.facing == 1 ? s - 1 : s + 1;
        }
    }
    // Targets outside the 128 elements are refused.
    if (target < 0 || target >= kObjects) return;
    e.target = target;
    e.pendingPriority = g_bindings[member].priority;
    // Marks the binding as used, so a new sprite scan has to find the weapon before another
    // element can be bound to it. The priority is taken over beforehand.
    g_bindings[member].sprite = -1;
}

void SetPosition(int layer, int element, int x, int y);

void SetPendingPosition(FlbEffectElement& e, int layer, int X, int Y) {
    const FlbEffectLayer& l = g_player.layers[layer];
    // A mirrored element extends to the other side of its point, so the offset changes sign: X =
    // 240 with offset 64 gives 176, or 304 when mirrored. The pending direction is read here, so
    // direction and layer offset have to be set before the position.
    e.pendingX = e.pendingDirX == 1 ? X - l.offsetX : X + l.offsetX;
    e.pendingY = e.pendingDirY == 1 ? Y - l.offsetY : Y + l.offsetY;
}

void SetLayerOffset(int layer, int x, int y);

bool Excluded(const LayerRow* rows, size_t n, int layer) {
    for (size_t i = 0; i < n; ++i)
        if (rows[i].kind == Kind() && rows[i].number == g_player.number && rows[i].layer == layer) return true;
    return false;
}

void DrawElement(FlbEffectLayer& l, FlbEffectElement& e, int priority, bool* drawn) {
    *drawn = e.flb && e.drawer && e.animation != -1 && priority / 2 == e.priority && l.alpha > 0;
    if (*drawn) e.drawer->Render();
    // Integer division makes two passes serve one priority: passes 2 and 3 both draw elements of
    // priority 1. The countdown belongs to the layer, so on layer 0 the elements share it.
    if (*drawn && l.countdown == 0) {
        e.animation = -1;
        l.countdown = -1;
    } else if (l.countdown > 0) {
        --l.countdown;
    }
}

void RestoreBlending() {
    // The element drawers may leave another blend mode set; the battle drawers that follow get
    // ordinary source-alpha blending again.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void PlayAnimation(int layer, int element, int animation);

}  // namespace

// ---- state readers --------------------------------------------------------------------------

int GfxFlbEffectNumber() { return g_player.number; }
const char* GfxFlbEffectKind() { return g_player.hasKind ? g_player.kind : nullptr; }
// An index outside the range is clamped to the nearest layer, so a reference can be returned in
// every case.
const FlbEffectLayer& GfxFlbEffectLayer(int layer) { return g_player.layers[std::clamp(layer, 0, kLayers - 1)]; }
const FlbEffectSpriteBinding& GfxFlbEffectBinding(int member) { return g_bindings[std::clamp(member, 0, 3)]; }
int GfxFlbEffectFrameCounter() { return g_state.frameCounter; }
int GfxFlbEffectHandAlternator() { return g_state.handAlternator; }
FlbEffectActorState GfxFlbEffectActor() { return {g_state.actingMember, g_state.facing, g_state.secondFacing}; }
void GfxSetFlbEffectDrawerFactory(FlbEffectDrawerFactory factory) { g_drawerFactory = factory; }

CFlbDrawer* GfxMakeFlbEffectDrawer() { return new xpFlbDrawer(128); }

namespace {

void SetPosition(int layer, int element, int x, int y) {
    FlbEffectElement* e = ElementOf(layer, element);
    if (!e) return;
    // Background 1's pending direction is needed by two moves below, which is another reason for
    // setting the direction first.
    const FlbEffectElement& bg1 = g_player.layers[1].elements[0];
    // 1. Per-effect moves of the given point.
    if (Is('s', 7) && layer == 1) {
        // Brings the horizontal scroll back into view by one turn of 512: -300 becomes 212, and
        // 600 becomes 88.
        if (x < -256) x += 512;
        else if (x > 512) x -= 512;
    }
    if (Is('m', 90) && layer == 1 && bg1.pendingDirX == -1) x += 256;
    // The second layer follows the sprites. It gets the point as it stands here, and its own call
    // applies its own rules and offset.
    if (Is('m', 329) && layer == 0) SetPosition(2, 0, x, y);
    if (Is('m', 384) && layer == 1 && x + y == 265) y -= 46;
    // 2. A new point rewinds magic 145's background.
    if (Is('m', 145) && layer == 1 && (!g_state.lastPositionKnown || x != g_state.lastX || y != g_state.lastY)) {
        g_state.lastPositionKnown = true;
        g_state.lastX = x;
        g_state.lastY = y;
        Rewind(1);
    }
    // 3.
    if ((Is('m', 50) && layer == 2) || (Is('m', 52) && layer == 2) || (Is('m', 51) && layer == 1) ||
        (Is('m', 350) && layer == 0) || (Is('m', 156) && layer == 2))
        x = y = 0;
    if (Is('m', 82) && layer == 1) {
        y += 72;
        if (bg1.pendingDirX < 0) x += 256;
    }
    if (Is('s', 1) && layer == 0) x = 128;
    // In this effect layer 2 copies layer 1. Direction, animation, offset and loading are
    // forwarded in the same way, so a change to one of them usually concerns the others.
    if (Is('m', 202) && layer == 1) SetPosition(2, 0, x, y);
    // 4.
    if (Is('m', 275) && layer == 0) {
        if (g_state.secondFacing == 0 && e->pendingDirX == 1) x += 4;
        else if (g_state.secondFacing != 0 && e->pendingDirX == -1) x -= 4;
    }
    if (Is('m', 85) && layer == 0 && e->pendingDirX == 1) x += 1, y += 1;
    // 5. Hand corrections of some weapons.
    if (layer == 0) {
        for (const HandRow& h : kHandRows) {
            if (!Is(h.kind, h.number)) continue;
            const int member = g_state.actingMember;
            // Direction 1 means the second hand. With equal items the hands cannot be told apart
            // by item, so the alternator decides, and the correction is 4 pixels in animation 0
            // alone.
            const bool second = e->pendingDirX == 1;
            if (SameItemInBothHands(member)) {
                if ((e->pendingDirX == 1 && g_state.handAlternator != 0) ||
                    (e->pendingDirX == -1 && g_state.handAlternator == 0)) {
                    if (e->pendingAnimation == 0) y += 4;
                }
            } else if (HandItem(member, second) == h.item) {
                // Animation 0 gets 28 pixels in total, other animations 24.
                y += 24;
                if (e->pendingAnimation == 0) y += 4;
            }
        }
    }
    // 6. Character 8's weapons.
    const bool handWeapon = IsRange('w', 38, 40) || Is('n', 3);
    // Hand weapons are shifted only while their applied animation is 0. Note that this tests
    // `animation`, whereas the hand corrections above test the pending one.
    if (layer == 0 && g_state.actingMember >= 0 && g_state.actingMember <= 3 &&
        GfxGetMemberCharacterNumber(g_state.actingMember) == 8 && !(handWeapon && e->animation != 0)) {
        for (const WeaponOffsetRow& r : kWeaponOffsetRows) {
            if (r.kind != Kind() || g_player.number < r.from || g_player.number > r.to) continue;
            y += r.dy;
            x += e->pendingDirX == -1 ? r.dxA : r.dxB;
            break;
        }
    }
    // 7. The element's point.
    const bool holdRow = (Is('m', 137) && layer == 2) || (Is('m', 183) && layer == 1);
    int X, Y;
    // The first point of these effects is kept until the effect ends, so later calls cannot move
    // the layer. The layer offset is applied again each time, in case the direction has changed.
    if (holdRow && g_state.positionHeld) {
        X = g_state.heldX;
        Y = g_state.heldY;
    } else if (const PointRow* row = FindRow(kPositionRows, layer)) {
        X = row->x;
        Y = row->y;
    } else {
        // Game pixels become the player's doubled units: (120, 80) gives X = 224 and Y = 96.
        X = 2 * x - 16;
        Y = 2 * y - 64;
    }
    SetPendingPosition(*e, layer, X, Y);
    if (holdRow && !g_state.positionHeld) {
        g_state.positionHeld = true;
        g_state.heldX = X;
        g_state.heldY = Y;
    }
}

void SetDirection(int layer, int element, int direction, int vertical) {
    FlbEffectElement* e = ElementOf(layer, element);
    if (!e) return;
    // Saved before any correction, because ReferenceObjectStep needs the direction as the game
    // gave it.
    e->rawDirX = direction;
    if (Is('m', 202) && layer == 1) SetDirection(2, 0, direction, vertical);
    if ((Is('m', 234) && layer == 1) || (Is('m', 233) && (layer == 1 || layer == 2))) direction = -direction;
    if (layer == 0 && (Is('s', 1) || Is('m', 2))) {
        int& latch = Is('s', 1) ? g_state.summon1Latch : g_state.magic2Latch;
        // The first direction of the effect is kept for all its sprites, so later calls cannot
        // turn them.
        if (latch == -2) latch = direction;
        direction = latch;
    }
    // This reads the background's applied direction, not its pending one, so a change there
    // reaches the sprites only after the next update.
    if (Is('s', 14) && layer == 0) direction = g_player.layers[1].elements[0].dirX;
    const int member = g_state.actingMember;
    const bool facingWeapon = Is('n', 0) || Is('n', 6) || Is('n', 8) || Is('n', 14) || Is('w', 19) ||
                              IsRange('w', 23, 25) || IsRange('w', 27, 29) || Is('w', 63) || Is('w', 91) ||
                              Is('w', 92);
    if (layer == 0 && facingWeapon && member >= 0 && member <= 3) direction = g_state.facing == 1 ? -1 : 1;
    int pendingY = e->pendingDirY;
    // Other effects ignore `vertical` and keep the value from InitElement, which is 1.
    if (Is('n', 3) || IsRange('w', 38, 40)) pendingY = vertical;
    if (layer == 0 && (Is('m', 5) || Is('m', 90) || Is('m', 92) || Is('m', 130) || Is('m', 246)))
        direction = g_state.facing == 1 ? -1 : 1;
    e->pendingDirX = direction;
    e->pendingDirY = pendingY;
}

void SetPriority(int layer, int element, int priority) {
    FlbEffectElement* e = ElementOf(layer, element);
    if (!e) return;
    if (Is('m', 331) && layer == 0 && e->pendingAnimation < 3) priority = 0;
    if (Is('m', 202) && layer == 2) priority = 2;
    if (Is('m', 52)) {
        if (layer == 0 && !g_state.priorityHeld) {
            g_state.priorityHeld = true;
            g_state.heldPriority = std::max(0, priority - 1);
        }
        if (layer == 2 && g_state.priorityHeld) priority = g_state.heldPriority;
    }
    // Later rules override earlier ones: this branch comes before the table, and default-object
    // mode, tested last, sets 1 over everything. WeaponBinding may still replace the result when
    // the element is bound.
    if (Is('m', 381) || Is('m', 380) || Is('n', 9) || IsRange('w', 78, 83)) {
        priority = 0;
    } else if (const PriorityRow* row = FindRow(kPriorityRows, layer)) {
        if (row->only < 0 || row->only == priority) priority = row->priority;
    }
    if (g_player.layers[layer].defaultMode) priority = 1;
    e->pendingPriority = priority;
}

void PlayAnimation(int layer, int element, int animation) {
    FlbEffectElement* e = ElementOf(layer, element);
    if (!e) return;
    FlbEffectLayer& l = g_player.layers[layer];
    if (Is('m', 141) && layer == 1) {
        if (animation >= 11 && animation <= 14) {
            SetLayerOffset(1, 0, 0);
            // Handheld units of the position: (8 or 248, 32) in game pixels.
            SetPosition(1, 0, e->pendingDirX == 1 ? 8 : 248, 32);
        } else if (l.full) {
            LoadLayerByName(1, false);
            SetLayerOffset(1, 15, 9);
        }
    }
    // Both layers allow animations 0 to 14 in this effect, so passing 15 on makes UpdateElements
    // end the second layer together with the first.
    if (Is('m', 198) && layer == 1 && animation == 15) PlayAnimation(2, 0, 15);
    if (Is('m', 202) && layer == 1) PlayAnimation(2, 0, animation);
    // Animations up to 14 are all shown as number 2, with a direction taken from the attacker's
    // facing instead of the game's call.
    if (Is('m', 278) && layer == 1 && animation <= 14) {
        animation = 2;
        e->pendingDirX = g_state.facing == 1 ? 1 : -1;
    }
    if (Is('s', 29) && layer == 2 && animation == 1 && l.full) LoadLayerByName(2, false);
    if (Is('m', 331) && layer == 0 && (animation == 2 || animation == 3)) e->pendingDirX = -e->pendingDirX;
    if ((Is('m', 220) && layer == 1 && g_state.magic220) || (Is('s', 11) && layer == 1 && g_state.summon11))
        animation = 0;
    if (Is('s', 12)) {
        // Once layer 2 has been given animation 0, layer 1 stays on 0 until the effect ends.
        if (layer == 2 && animation == 0) g_state.summon12Latch = 1;
        if (layer == 1 && g_state.summon12Latch) animation = 0;
    }
    // The frame counter is advanced by GfxUpdateFlbEffect, so the switch depends on updates made
    // and not on elapsed time.
    if (Is('s', 4) && layer == 1 && g_state.frameCounter > 50) animation = 0;
    if (Is('s', 15) && ((layer == 1 && g_state.summon15First) || (layer == 2 && g_state.summon15Second)))
        animation = 0;
    if (Is('m', 165) && layer == 0 && animation < 24) {
        // The file holds three blocks of six animations. One block is used for one to six calls,
        // then drawn again: animation 3 becomes 3, 9 or 15.
        if (g_state.randomCalls <= 0) {
            g_state.randomBlock = std::rand() % 3;
            g_state.randomCalls = std::rand() % 6 + 1;
        }
        --g_state.randomCalls;
        animation += 6 * g_state.randomBlock;
    }
    if (Is('m', 257) && layer == 2) {
        if (animation == 6) animation = 2;
        else if (animation == 7) animation = 4;
    }
    if (Is('w', 0) && layer == 0 && animation < 24) {
        const int character = GfxGetMemberCharacterNumber(g_state.actingMember);
        if (character == 3) animation = 1;
        else if (character == 10) animation = 2;
        else if (character == 15) animation = 3;
    }
    // Returns before anything is written, so the current animation and countdown go on as they
    // were.
    if (Is('s', 14) && ((layer == 0 && (animation == 0 || animation == 11)) || (layer == 2 && animation == 0)))
        return;
    if (Is('m', 259) && layer == 2 && animation == 8) Rewind(2);
    if (animation == 30) l.defaultMode = 1;
    // Number 29 and default-object mode draw from shared objects, so they are accepted even when
    // the layer has no file of its own.
    if (l.data || animation == 29 || l.defaultMode) e->pendingAnimation = animation;
    // In default-object mode elements are updated in place and need no sprite. Otherwise the
    // element waits here until a sprite index has been assigned.
    if (!l.defaultMode) e->awaitingSprite = 1;
    l.countdown = -1;
    // Each new animation restarts the countdown. Without a row it stays at -1, which means no
    // limit.
    if (const ValueRow* row = FindRow(kCountdownRows, layer)) l.countdown = row->value;
}

void SetLayerOffset(int layer, int x, int y) {
    if (!Running() || layer < 0 || layer >= kLayers) return;
    FlbEffectLayer& l = g_player.layers[layer];
    if (const PointRow* row = FindRow(kLayerOffsetRows, layer)) {
        l.offsetX = row->x;
        l.offsetY = row->y;
    } else {
        // Given offsets count 8-pixel cells, doubled like the positions: 15 cells become 240. The
        // new value affects points set afterwards; a pending point is not recalculated.
        l.offsetX = 16 * x;
        l.offsetY = 16 * y;
    }
    if (layer == 0 && (Is('w', 66) || Is('w', 78) || Is('w', 79))) l.offsetY -= 16;
    if (Is('m', 202) && layer == 1) SetLayerOffset(2, x, y);
}

}  // namespace

extern "C" {

void GfxStartFlbEffect(int number, const char* kind) {
    // The old effect ends before the tests below, so the two refused numbers leave nothing
    // playing.
    GfxEndFlbEffect();
    const char letter = kind ? kind[0] : '\0';
    if (letter == 'm' && (number == 364 || number == 397)) return;
    if (number == 131 && wram::kMonochrome.Get() != 0) number = 512;
    // Two strikes with the same item in both hands alternate between the hands.
    if ((letter == 'w' || letter == 'n') && SameItemInBothHands(g_state.actingMember))
        g_state.handAlternator ^= 1;
    const int member = g_state.actingMember, facing = g_state.facing, second = g_state.secondFacing;
    ClearState();
    // The attack sequencer names the acting member before the effect starts.
    g_state.actingMember = member;
    g_state.facing = facing;
    g_state.secondFacing = second;
    g_player.number = number;
    g_player.hasKind = kind != nullptr;
    std::snprintf(g_player.kind, sizeof g_player.kind, "%s", kind ? kind : "");
}

void GfxEndFlbEffect() {
    // Has to be asked first, because the number is cleared further down and the answer is needed
    // at the end.
    const bool after259 = Is('m', 259);
    if (Running() && g_player.hasKind) GfxSuppressBattlerStatusBits(GfxGetSuppressedMember(), 0);
    for (FlbEffectLayer& l : g_player.layers) {
        // Elements let go of their layouts before the layer data and the shared objects are
        // deleted.
        ResetLayerElements(l);
        DeleteData(l.data);
        l.alpha = 255;
        l.alphaDirty = 0;
        l.full = 0;
        l.defaultMode = 0;
        l.countdown = -1;
        l.offsetX = l.offsetY = 0;
        l.animationCount = 0;
    }
    DeleteObjects();
    g_player.number = -1;
    g_player.hasKind = false;
    g_player.kind[0] = '\0';
    g_state.positionHeld = false;
    g_state.priorityHeld = false;
    g_state.frameRateRow = -1;
    GfxResetEffectSounds();
    AppSetFrameRate(kRate60, 2);
    if (after259) {
        // After this effect the slow rate goes on for 30 more updates. GfxUpdateFlbEffect counts
        // them down and returns to the full rate, even with no effect running.
        AppSetFrameRate(kRate15, 2);
        g_rateHold = 30;
    }
}

void GfxLoadFlbEffectLayer(int layer) {
    if (!Running() || layer < 0 || layer >= kLayers) return;
    LoadLayer(layer);
    if (Is('m', 202) && layer == 1) LoadLayerByName(2, true);
    // Comes last because loading layer 0 deletes these objects.
    LoadObjects();
}

void GfxSetFlbEffectPosition(int layer, int element, int x, int y) { SetPosition(layer, element, x, y); }
void GfxSetFlbEffectDirection(int layer, int element, int direction, int vertical) {
    SetDirection(layer, element, direction, vertical);
}
void GfxPlayFlbEffectAnimation(int layer, int element, int animation) { PlayAnimation(layer, element, animation); }
void GfxSetFlbEffectPriority(int layer, int element, int priority) { SetPriority(layer, element, priority); }
void GfxSetFlbEffectLayerOffset(int layer, int x, int y) { SetLayerOffset(layer, x, y); }

void GfxSetFlbEffectLayerShade(int layer, int r, int g, int b) {
    if (!Running() || layer < 0 || layer >= kLayers) return;
    FlbEffectLayer& l = g_player.layers[layer];
    if (!Excluded(kShadeExclusions, std::size(kShadeExclusions), layer)) {
        // Darker shade values lower the alpha: 10 in each component gives 246 - 80 = 166, and 31
        // in each gives -2, which is clamped to 0. Layers with alpha 0 are not drawn.
        l.alpha = std::clamp(246 - 8 * (r + g + b) / 3, 0, 255);
        // The flag passes the new alpha to the layout at the next ShowLayout; excluded layers keep
        // their old alpha.
        l.alphaDirty = 1;
    }
    if (Is('m', 220) && layer == 1) g_state.magic220 = 1;
    if (Is('m', 8) && layer == 1 && r == 0 && g == 0 && b == 0) Rewind(1);
}

void GfxSetFlbEffectLayerLight(int layer, int r, int g, int b) {
    if (!Running() || layer < 0 || layer >= kLayers) return;
    FlbEffectLayer& l = g_player.layers[layer];
    if (!Excluded(kLightExclusions, std::size(kLightExclusions), layer)) {
        // Large components would pass 255: the alpha is clamped.
        l.alpha = std::clamp(8 * (r + g + b) / 3, 0, 255);
        l.alphaDirty = 1;
    }
    if (Is('s', 11) && layer == 1) g_state.summon11 = 1;
}

void GfxSetFlbEffectObjectMode(int value) {
    if (!Running()) return;
    // The value 64 does not switch the mode off again. It stays on until the effect ends.
    if (value != 64) g_player.layers[0].defaultMode = 1;
}

void GfxSetFlbEffectActor(int member, int facing, int secondFacing) {
    // A slot outside 0 to 3 is stored as -1, which turns off the hand, weapon and character rules.
    g_state.actingMember = member >= 0 && member <= 3 ? member : -1;
    g_state.facing = facing;
    g_state.secondFacing = secondFacing;
}

int GfxNoteFlbEffectSprite(int layer, int element, int spriteRecord) {
    FlbEffectElement* e = ElementOf(layer, element);
    // First half of binding an element: the sprite record is remembered only while the element
    // waits for a sprite. GfxPlaceFlbEffectSprite later turns the record into a sprite index. A
    // return of 0 means nothing was noted.
    if (!e || !e->awaitingSprite || spriteRecord < 0) return 0;
    e->sourceRecord = spriteRecord;
    return 1;
}

void GfxPlaceFlbEffectSprite(int layer, int spriteRecord, int spriteIndex) {
    if (!Running() || layer < 0 || layer >= kLayers || spriteRecord < 0) return;
    FlbEffectLayer& l = g_player.layers[layer];
    // Layer 0 accepts the 128 sprite indices; the backgrounds have one element, so only index 0 is
    // valid.
    if (layer == 0 ? (spriteIndex < 0 || spriteIndex >= kObjects) : spriteIndex != 0) return;
    for (int i = 0; i < l.elementCount; ++i) {
        FlbEffectElement& e = l.elements[i];
        if (e.sourceRecord != spriteRecord) continue;
        e.target = spriteIndex;
        // The record is used up at once, so a second call with it can reach another element that
        // noted the same record.
        e.sourceRecord = -1;
        e.awaitingSprite = 0;
        return;
    }
}

void GfxClearFlbEffectSpriteRecords() {
    for (FlbEffectLayer& l : g_player.layers)
        for (int i = 0; i < l.elementCount; ++i) l.elements[i].sourceRecord = -1;
}

void GfxUpdateFlbEffectSprites() {
    // The scan runs from the last sprite down, which leaves the lowest index of each weapon in its
    // binding. It runs without an effect too, so bindings may already be known when one starts.
    for (int i = kObjects - 1; i >= 0; --i) {
        const uint32_t a = kSpriteTable + 8u * static_cast<uint32_t>(i);
        const uint16_t attr1 = EmuMapRead16(a + 2), attr2 = EmuMapRead16(a + 4);
        if (attr1 == 0 && attr2 == 0) continue;
        // In the third attribute word, bits 0 to 9 are the tile and bits 10 and 11 the priority.
        // Tiles 18 to 21 belong to party slots 0 to 3.
        const int tile = attr2 & 0x3FF;
        if (tile < 18 || tile > 21) continue;
        FlbEffectSpriteBinding& b = g_bindings[tile - 18];
        if (b.sprite == -1 || b.sprite > i) b.sprite = i;
        b.priority = (attr2 >> 10) & 3;
    }
    if (!Running()) return;
    FlbEffectLayer& l = g_player.layers[0];
    for (int i = 0; i < kObjects; ++i) {
        FlbEffectElement& e = l.elements[i];
        if (l.defaultMode) {
            CopyState(e, e);
        } else if (e.target >= 0) {
            WeaponBinding(e);
            const int target = e.target;
            // The target is read after WeaponBinding, which may have changed it, and cleared
            // before the copy so that one placement is applied once. The pending values of element
            // i then show on the element of the sprite.
            e.target = -1;
            CopyState(e, l.elements[target]);
        }
    }
    UpdateElements(l);
}

void GfxUpdateFlbEffect() {
    if (Running()) {
        if (Is('s', 15)) {
            // From these frames on, PlayAnimation forces animation 0, first on layer 1 and later
            // on layer 2.
            if (g_state.frameCounter == 78) g_state.summon15First = 1;
            if (g_state.frameCounter == 114) g_state.summon15Second = 1;
        }
        for (int layer = 1; layer <= 2; ++layer) {
            FlbEffectLayer& l = g_player.layers[layer];
            FlbEffectElement& e = l.elements[0];
            if (!l.defaultMode && e.awaitingSprite) {
                // Backgrounds have no sprite to wait for, so they are bound to themselves at once.
                // Without a new animation nothing is copied and the current one carries on.
                e.target = 0;
                e.awaitingSprite = 0;
            }
            if (l.defaultMode) {
                CopyState(e, e);
            } else if (e.target >= 0) {
                e.target = -1;
                CopyState(e, e);
            }
            UpdateElements(l);
        }
        if (g_state.frameRateRow < 0) {
            for (size_t i = 0; i < std::size(kFrameRateRows); ++i) {
                const FrameRateRow& r = kFrameRateRows[i];
                if (r.kind != Kind() || r.number != g_player.number) continue;
                if (g_state.frameCounter < r.from || g_state.frameCounter > r.to) continue;
                AppSetFrameRate(r.rate, 2);
                g_state.frameRateRow = static_cast<int>(i);
                break;
            }
        } else {
            if (Is('m', 90) || Is('m', 246)) AppResetFramePacing();
            // The frame after `to` no longer matches the row, so the same row is not chosen again
            // once the rate has been restored.
            if (g_state.frameCounter >= kFrameRateRows[g_state.frameRateRow].to) {
                AppSetFrameRate(kRate60, 2);
                g_state.frameRateRow = -1;
            }
        }
        // Raised at the end, so the first update of an effect sees frame 0 and rows starting at 0
        // apply immediately.
        ++g_state.frameCounter;
    }
    if (g_rateHold > 0) {
        --g_rateHold;
        AppResetFramePacing();
        if (g_rateHold == 0) AppSetFrameRate(kRate60, 2);
    }
}

void GfxDrawFlbEffectLayers(int priority) {
    if (!Running()) return;
    bool drawn = false;
    // Layer 2 is drawn after layer 1 and so covers it when both have the same priority.
    for (int layer = 1; layer <= 2; ++layer) {
        FlbEffectLayer& l = g_player.layers[layer];
        DrawElement(l, l.elements[0], priority, &drawn);
    }
    RestoreBlending();
}

void GfxDrawFlbEffectObjects(int sprite, int priority) {
    if (!Running() || sprite < 0 || sprite >= kObjects) return;
    FlbEffectElement& e = g_player.layers[0].elements[sprite];
    bool drawn = false;
    DrawElement(g_player.layers[0], e, priority, &drawn);
    // Layer-0 elements show once for each state the game gives them.
    if (drawn && !BCmdPort().isPaused()) e.animation = -1;
    RestoreBlending();
}

int GfxIsFlbMagic262To267() { return IsRange('m', 262, 267) ? 1 : 0; }

int GfxFindCharacterSheetSlot() {
    // The kind is not tested here, so number 324 of any kind qualifies.
    if (!Running() || g_player.number != 324) return -1;
    const int character = BCmdPort().slotCharacter(wram::kEffectPartySlot.Get());
    const char* name = character == 3 ? "char03.bmp" : character == 12 ? "char0c.bmp" : nullptr;
    if (!name) return -1;
    // Returns the first slot that has pixels and whose file name contains the sheet's name, or -1
    // when none is loaded.
    for (int slot = 18; slot <= 145; ++slot) {
        const TextureSlot* s = GfxGetTextureSlot(slot);
        if (s && s->pixels && std::strstr(s->fileName, name)) return slot;
    }
    return -1;
}

}  // extern "C"

void RegisterFlbEffects() {
    // Until this has been called, the battle drawers do not reach the functions here through the
    // call table. The designated initialisers have to follow the order of the struct's members.
    GfxSetBattleEffectCalls({
        .drawLayers = GfxDrawFlbEffectLayers,
        .drawObjects = GfxDrawFlbEffectObjects,
        .setPriority = GfxSetFlbEffectPriority,
        .isMagic262To267 = GfxIsFlbMagic262To267,
    });
}
