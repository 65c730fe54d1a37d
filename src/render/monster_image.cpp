// The large monster picture of slot 17.
#include "render/monster_image.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "common/hook.h"
#include "render/battle_drawers.h"
#include "render/battle_state.h"
#include "render/field_sprites.h"
#include "render/quads.h"
#include "render/texture_slots.h"

// Keeps one shared picture state that small setters fill in, and draws it as a mesh from texture
// slot 17. A load records the number and file name and sets the mesh colour; position, mirror,
// anchor, layer and state bits follow. The anchor and layer setters look at the current number,
// and the anchor also at the mirror, so load first and set the mirror before the anchor. A draw
// needs matching state and layer, a positive number and the visible flag. State 1 draws from the
// sprite side, states 8 and 64 from the background side.
bool g_monsterPictureAddMode = false;

namespace {

constexpr int kPictureSlot = 17;
constexpr int kDepth = 250;

// The draw functions compare the whole state for equality, so a mix such as 1 | 8 = 9 draws
// nowhere.
enum : int { kStateAtSprite = 1, kStateBg1 = 8, kStateBg3 = 64 };

// Pictures that only a magic effect 262..267 may load.
constexpr int kSkipped[] = {385, 395, 396, 398, 399, 400, 408, 412, 416};

struct Anchor {
    int number, x, y;
};
// These replace the caller's anchor and are already in the units of the state, not in steps of 16.
constexpr Anchor kAnchors[] = {
    {76, 48, 96},    {386, 55, 108},  {388, 96, 112},  {389, 64, 116},  {390, 80, 128},  {393, 112, 128},
    {394, 96, 128},  {397, 120, 180}, {398, 0, 256},   {401, 80, 128},  {402, 80, 80},   {403, 26, 85},
    {406, 112, 96},  {408, 128, 40},  {409, 128, 160}, {415, 128, 160}, {417, 96, 128},  {418, 96, 128},
};
// Anchor x change of a mirrored (-1) picture.
struct AnchorShift {
    int number, dx;
};
// Looked up only after a row of kAnchors has matched: mirrored 403 gets 26 + 28 = 54, mirrored 406
// gets 112 - 68 = 44.
constexpr AnchorShift kMirroredAnchorShift[] = {{403, 28}, {406, -68}, {415, -20}};

struct FixedPosition {
    int number, x1, y1, x, y;  // with mirror 1 / otherwise
};
constexpr FixedPosition kFixedPositions[] = {
    {384, 356, 67, 30, 67},
    {407, 176, 76, 176, 76},
    {410, 336, 64, 16, 64},
};

struct Value {
    int number, value;
};
constexpr Value kValues[] = {{76, 15}, {393, 15}, {397, 15}, {398, 9}, {400, 9}, {402, 16}, {417, 15}, {419, 2}};

// Drawn mirrored by default; a mirror of -1 turns them back.
constexpr int kMirroredPictures[] = {384, 386, 389, 401, 405};

MonsterImageState g_image = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
constinit Hook<int()> g_battlePaused{"GfxSetBattlePausedQuery"};
const HookList kBattlePausedHook{g_battlePaused};

bool BattlePaused() { return g_battlePaused() != 0; }

template <class Range>
bool Contains(const Range& r, int n) {
    return std::find(std::begin(r), std::end(r), n) != std::end(r);
}

int Clamp255(int v) { return std::clamp(v, 0, 255); }

void Draw(int priority) {
    // Two neighbouring priorities share a layer: 2 and 3 both halve to 1.
    if (priority / 2 != g_image.layer || g_image.number <= 0 || !g_image.visible) return;
    TextureSlot* s = GfxGetTextureSlot(kPictureSlot);
    // The palette entry must change before a texture is made from these bytes, so this runs only
    // while the slot has none (-1).
    if (s->texture == -1 && (s->kind == kSlotKindBmp8 || s->kind == kSlotKindTgaMapped) && s->pixels &&
        s->paletteBytes >= 1024)
        GfxMakePaletteEntryClear(s->pixels, 255);
    // Picture 76 placed with (60, 50) is at 120, 100; its anchor 48, 96 puts the corner at 72, 4.
    int x = g_image.x - g_image.anchorX, y = g_image.y - g_image.anchorY;
    for (const FixedPosition& f : kFixedPositions)
        if (f.number == g_image.number) {
            x = g_image.mirror == 1 ? f.x1 : f.x;
            y = g_image.mirror == 1 ? f.y1 : f.y;
        }
    if (g_image.number == 403 || g_image.number == 406) x -= 8, y -= 32;
    bool mirrored = Contains(kMirroredPictures, g_image.number);
    // The mirror toggles the default: with -1, picture 384 comes out plain and picture 76
    // mirrored.
    if (g_image.mirror == -1) mirrored = !mirrored;
    GfxDrawPictureMesh(kPictureSlot, x, y, 0, 0, kDepth, mirrored ? 1 : 0);
}

}  // namespace

const MonsterImageState& GfxMonsterImageState() { return g_image; }

extern "C" {

void GfxLoadMonsterImage(int number) {
    // A refused load returns before anything is written, so the previous picture and its number
    // stay current.
    if (Contains(kSkipped, number) && !GfxBattleEffectCalls().isMagic262To267()) return;
    g_image.number = number;
    // The mask keeps the name at three hex digits, so 385 gives mon181; the stored number is not
    // masked.
    std::snprintf(g_image.fileName, sizeof g_image.fileName, "battle/monster/mon%03x.tga.gz", number & 0xFFF);
    GfxLoadPictureSlot(g_image.fileName);
    // Black add colour: the picture shows unchanged.
    GfxFillPictureMeshColor(0, 0, 0, 255);
    g_monsterPictureAddMode = true;
}

void GfxResetMonsterImage() {
    // Has to run before the number is overwritten with -1, or the test could not match.
    if (g_image.number == 393) GfxSuppressBattlerStatusBits(GfxGetSuppressedMember(), 0);
    g_image.number = -1;
    g_image.visible = 0;
    g_image.state = 0;
    GfxReleaseTextureSlot(kPictureSlot);
}

void GfxSetMonsterImagePos(int x, int y) {
    g_image.x = 2 * x;
    g_image.y = 2 * y;
}

void GfxSetMonsterImageAnchor(int x, int y) {
    g_image.anchorX = 16 * x;
    g_image.anchorY = 16 * y;
    for (const Anchor& a : kAnchors)
        if (a.number == g_image.number) {
            g_image.anchorX = a.x;
            g_image.anchorY = a.y;
            if (g_image.mirror == -1)
                for (const AnchorShift& m : kMirroredAnchorShift)
                    if (m.number == a.number) g_image.anchorX += m.dx;
            break;
        }
}

void GfxSetMonsterImageMirror(int value) { g_image.mirror = value; }
void GfxSetMonsterImageSprite(int index) { g_image.sprite = g_image.place = index; }
int GfxGetMonsterImageSprite() { return g_image.sprite; }
void GfxPlaceMonsterImageSprite(int index) { g_image.place = index; }
void GfxShowMonsterImage() { g_image.visible = 1; }
void GfxHideMonsterImage() { g_image.visible = 0; }
// Bits add up, so moving from state 1 to 8 needs a clear in between.
void GfxAddMonsterImageState(int bits) { g_image.state |= bits; }
void GfxClearMonsterImageState() { g_image.state = 0; }
int GfxGetMonsterImageState() { return g_image.state; }

void GfxSetMonsterImageLayer(int priority) {
    // Pictures 393 and 415 are pinned to layer 0 whatever the caller asks for.
    g_image.layer = (g_image.number == 393 || g_image.number == 415) ? 0 : priority;
}

// Components above 31 would overflow the colour byte: each channel is clamped.
void GfxBrightenMonsterImage(int r, int g, int b) {
    GfxFillPictureMeshColor(Clamp255(8 * r), Clamp255(8 * g), Clamp255(8 * b), 255);
    g_monsterPictureAddMode = true;
}

void GfxDarkenMonsterImage(int r, int g, int b) {
    // A component of 4 gives 223 and 31 gives 7; 32 would give -1 and is clamped to 0.
    GfxFillPictureMeshColor(Clamp255(255 - 8 * r), Clamp255(255 - 8 * g), Clamp255(255 - 8 * b), 255);
    g_monsterPictureAddMode = false;
}

int GfxGetMonsterImageValue() {
    for (const Value& v : kValues)
        if (v.number == g_image.number) return v.value;
    return 1;
}

void GfxDrawMonsterImageHook(int priority) {
    if (g_image.state == kStateBg1 || g_image.state == kStateBg3) Draw(priority);
}

void GfxDrawMonsterImageAtSprite(int sprite, int priority) {
    if (g_image.state != kStateAtSprite || sprite != g_image.place) return;
    // Draw makes the same test, but it is needed here too: a call for another layer must return
    // before the visible flag is cleared below.
    if (priority / 2 != g_image.layer || g_image.number <= 0 || !g_image.visible) return;
    Draw(priority);
    // The battle code shows it again every frame it should appear.
    if (!BattlePaused()) g_image.visible = 0;
}

}  // extern "C"

void GfxSetBattlePausedQuery(int (*paused)()) { g_battlePaused = paused; }
