// Colour fades, tints and flashes of the monster pictures, and the mesh distortions
// that single battle effects apply to their target.
#include "native/monster_tints.h"

#include <algorithm>
#include <cmath>

#include "store/pacing.h"
#include "machine/memory_map.h"
#include "render/battle_effect_state.h"
#include "render/monster_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/native.h"
#include "wram/render.h"

namespace {

// Inclusive end of the monster range: 4 + 6 - 1 = 9. The loops over the monster slots therefore
// run with <=, and the slot cores refuse numbers outside it.
constexpr int kLastMonsterSlot = kFirstMonsterTextureSlot + kBattleMonsterCount - 1;
constexpr int kVanishHideFrames = 5;
// Start of the fade's alpha, just under 248 (31 * 8), the top of a five-bit component. A
// full-strength parameter gives 246 - 248, clamped to 0, so the monster vanishes; starting from
// 255 the alpha would stop at 7.
constexpr int kFadeAlphaBase = 246;

// Wide signed components, so that a subtraction can fall below zero and be clamped before the
// value is cut to a byte.
struct Rgb {
    int r, g, b;
};

bool IsMonsterSlot(int slot) { return slot >= kFirstMonsterTextureSlot && slot <= kLastMonsterSlot; }

// A slot record may exist without pixels; the whole-group routines skip such slots.
bool SlotHoldsPicture(int slot) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    return s != nullptr && s->pixels != nullptr;
}

// A target slot with a mesh of its own; 0 when the effect has none (mask bits above the
// six monsters name slots 10-15, which have no mesh).
int TargetSlot() {
    const int slot = BattleEffectState.targetSlot;
    return IsMonsterSlot(slot) && GfxHasSlotMesh(slot) ? slot : 0;
}

// Each word holds one component at its place in a 15-bit colour.
Rgb ParameterColour(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    // The shifts mask nothing, so each word must hold its own component and no other bits. A green
    // word of 0x03E0 gives 31 * 8 = 248.
    return {EmuMapRead16(redWord) * 8, (EmuMapRead16(greenWord) >> 5) * 8, (EmuMapRead16(blueWord) >> 10) * 8};
}

// One packed colour, unlike the three separate words above, so each component is masked out. The
// largest result is 248, not 255.
Rgb ExpandColour(uint16_t c) { return {(c & 0x1F) * 8, ((c >> 5) & 0x1F) * 8, ((c >> 10) & 0x1F) * 8}; }

// Bits 1 and 2 must be set and bit 3 clear; bit 0 is ignored. Values 6 and 7 pass, 0x0E does not.
// Monsters are two bytes apart.
bool IsFlagged(int monster) {
    return (EmuMapRead8(wram::kMonsterDisplayFlags + 2 * monster) & 0x0E) == 6;
}

void ClearShownBit(int slot) {
    // Slot 4 is bit 0 and slot 9 is bit 5. The shift needs a slot already checked to be a
    // monster's.
    const uint8_t bit = static_cast<uint8_t>(1u << (slot - kFirstMonsterTextureSlot));
    const uint8_t shown = wram::kArrangementShown.Get();
    if (shown & bit) wram::kArrangementShown.Set(shown & ~bit);
}

// The monster has faded out: drop it from the shown mask, whiten it and hide it a while.
void Vanish(int slot) {
    ClearShownBit(slot);
    // The callers arrive with an alpha of 0 and this puts it back to 255, so from here on the hide
    // count and the cleared bit keep the monster out of sight.
    GfxFillSlotMeshColorA(slot, 255, 255, 255, 255);
    GfxSetSlotMeshHideFrames(slot, kVanishHideFrames);
}

// Writes three bytes and leaves the fourth, the alpha, as it was. Values above 255 keep their low
// byte.
void SetCorner0(uint8_t* corner, int r, int g, int b) {
    corner[0] = static_cast<uint8_t>(r);
    corner[1] = static_cast<uint8_t>(g);
    corner[2] = static_cast<uint8_t>(b);
}

// The result depends on the parameter alone, not on the last call, so a progressing fade needs a
// rising parameter. With (80, 80, 80) the colour becomes 175 each and the alpha 246 - 80 = 166.
// Answers 1 in the call that vanishes the monster.
int FadeSlot(int slot, const Rgb& c) {
    uint8_t* corner = GfxGetSlotMeshColorA(slot, 0);
    if (!corner) return 0;
    const int alpha = std::max(0, kFadeAlphaBase - (c.r + c.g + c.b) / 3);
    const int r = std::max(0, 255 - c.r), g = std::max(0, 255 - c.g), b = std::max(0, 255 - c.b);
    SetCorner0(corner, r, g, b);
    // An earlier tint lives in colour B and would still show over the fading picture.
    GfxFillSlotMeshColorB(slot, 0, 0, 0, 0);
    GfxFillSlotMeshColorA(slot, r, g, b, alpha);
    if (alpha != 0) return 0;
    Vanish(slot);
    return 1;
}

// The reverse of the fade: colour A is made neutral and the parameter goes into colour B at full
// alpha.
void TintSlot(int slot, const Rgb& c) {
    uint8_t* corner = GfxGetSlotMeshColorB(slot, 0);
    if (!corner) return;
    SetCorner0(corner, c.r, c.g, c.b);
    GfxFillSlotMeshColorA(slot, 255, 255, 255, 255);
    GfxFillSlotMeshColorB(slot, c.r & 0xFF, c.g & 0xFF, c.b & 0xFF, 255);
}

// The callback receives the texture slot (4 to 9), not the monster number, and has to check for a
// picture or mesh itself where it needs one.
template <typename F>
void ForEachFlaggedMonster(F f) {
    for (int n = 0; n < kBattleMonsterCount; ++n)
        if (IsFlagged(n)) f(kFirstMonsterTextureSlot + n);
}

// Gives the target a grid of the shape, keeping its offsets when it already has it.
void Reshape(int slot, int columns, int rows) { GfxAllocSlotMesh(slot, columns, rows); }

// Sideways or vertical offset in whole pixels, cut towards zero. The shortened pi keeps the sine
// just below 1 at 90 degrees, so the peak is 14, not 15; 50 degrees gives 11.
double WaveOffset(int degrees) { return std::trunc(std::sin(degrees * 3.1415 / 180.0) * 15.0); }

// Neighbouring row edges are 50 degrees apart. 360 itself is kept: 310 gives 360, 320 gives 10.
int NextWaveAngle(int angle) {
    angle += 50;
    return angle > 360 ? angle - 360 : angle;
}

// Columns and rows of the split grid. It must stay even, because NBtlSplitTarget takes the parity
// of the cell number for that of the column.
constexpr int kSplitCells = 6;

}  // namespace

extern "C" {

int NBtlFadeSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (!IsMonsterSlot(slot)) return 0;
    return FadeSlot(slot, ParameterColour(redWord, greenWord, blueWord));
}

void NBtlTintSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (!IsMonsterSlot(slot)) return;
    TintSlot(slot, ParameterColour(redWord, greenWord, blueWord));
}

// Unlike the fade this accumulates: corner 0 of colour A holds the last result and the parameter
// is taken off it again. From 255 with a parameter of 16 the sixteenth call reaches 0.
int NBtlDarkenSlot(int slot, uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (!IsMonsterSlot(slot)) return 0;
    uint8_t* corner = GfxGetSlotMeshColorA(slot, 0);
    if (!corner) return 0;
    const Rgb c = ParameterColour(redWord, greenWord, blueWord);
    const int r = std::max(0, corner[0] - c.r), g = std::max(0, corner[1] - c.g), b = std::max(0, corner[2] - c.b);
    SetCorner0(corner, r, g, b);
    // The division rounds down, so the monster already vanishes when the three components add up
    // to 2 or less.
    const int alpha = (r + g + b) / 3;
    GfxFillSlotMeshColorB(slot, r, g, b, alpha);
    GfxFillSlotMeshColorA(slot, r, g, b, alpha);
    if (alpha != 0) return 0;
    // Vanish resets colour A but not colour B, which was filled just above.
    GfxFillSlotMeshColorB(slot, 0, 0, 0, 0);
    Vanish(slot);
    return 1;
}

void NBtlFadeTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (BattleEffectState.targetSlot <= 0) return;
    const int type = BattleEffectState.effectType;
    // These effects work on the flagged monsters instead of the target, and the three words are
    // not read.
    if (type == 13 || type == 140 || type == 148) {
        NBtlFlashFlaggedMonstersRed();
        return;
    }
    NBtlFadeSlot(BattleEffectState.targetSlot, redWord, greenWord, blueWord);
}

void NBtlTintTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (BattleEffectState.targetSlot <= 0) return;
    NBtlTintSlot(BattleEffectState.targetSlot, redWord, greenWord, blueWord);
}

void NBtlDarkenTarget(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    if (BattleEffectState.targetSlot <= 0) return;
    NBtlDarkenSlot(BattleEffectState.targetSlot, redWord, greenWord, blueWord);
}

// The pictures share one parameter and so reach alpha 0 in the same call. The answers are dropped;
// the vanishing itself is done inside the slot core.
void NBtlFadeAllMonsters(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    for (int slot = kFirstMonsterTextureSlot; slot <= kLastMonsterSlot; ++slot)
        if (SlotHoldsPicture(slot)) NBtlFadeSlot(slot, redWord, greenWord, blueWord);
}

void NBtlTintAllMonsters(uint32_t redWord, uint32_t greenWord, uint32_t blueWord) {
    for (int slot = kFirstMonsterTextureSlot; slot <= kLastMonsterSlot; ++slot)
        if (SlotHoldsPicture(slot)) NBtlTintSlot(slot, redWord, greenWord, blueWord);
}

void NBtlFlashFlaggedMonstersRed() {
    ForEachFlaggedMonster([](int slot) {
        const uint8_t* corner = GfxGetSlotMeshColorA(slot, 0);
        if (!corner) return;
        // The alpha is stored back into colour A below, which makes it the counter of the flash:
        // from 255 it takes 26 calls to reach 0. Nothing here makes the monster vanish at that
        // point.
        const int alpha = std::max(0, corner[3] - 10);
        const int r = corner[0], g = corner[1], b = corner[2];
        GfxFillSlotMeshColorB(slot, 255, 0, 0, alpha);
        GfxFillSlotMeshColorA(slot, r, g, b, alpha);
    });
}

void NBtlTintFlaggedMonsters() {
    const Rgb c = ExpandColour(EmuMapRead16(wram::kStatusAddColour));
    ForEachFlaggedMonster([&c](int slot) { GfxFillSlotMeshColorB(slot, c.r, c.g, c.b, 255); });
    AppResetFramePacing();
}

// Cuts colour A to about a quarter (64 of 255) and leaves a tint in colour B standing.
void NBtlDimFlaggedMonsters() {
    ForEachFlaggedMonster([](int slot) {
        if (SlotHoldsPicture(slot)) GfxFillSlotMeshColorA(slot, 64, 64, 64, 255);
    });
    AppResetFramePacing();
}

// Restores the neutral pair, colour A full and colour B empty, which undoes fades, tints and
// dimming. Hide counts and the shown mask stay as they are.
void NBtlClearMonsterTints() {
    for (int slot = kFirstMonsterTextureSlot; slot <= kLastMonsterSlot; ++slot) {
        if (!SlotHoldsPicture(slot)) continue;
        GfxFillSlotMeshColorA(slot, 255, 255, 255, 255);
        GfxFillSlotMeshColorB(slot, 0, 0, 0, 0);
    }
    AppResetFramePacing();
}

void NBtlResetTargetTint() {
    const int slot = TargetSlot();
    if (!slot) return;
    NBtlFreshMonsterMesh(slot);
}

void NBtlTintTargetFromPalette() {
    const int slot = TargetSlot();
    if (!slot || BattleEffectState.effectType != 87) return;
    const Rgb c = ExpandColour(wram::kTargetTintColour.Get());
    GfxFillSlotMeshColorB(slot, c.r, c.g, c.b, 255);
}

// Slides six horizontal strips apart, one pixel further per call. Row 0 keeps the positive offset,
// so its first corner doubles as the counter: when it reads 2, rows 0, 2 and 4 go to 3 and rows 1,
// 3 and 5 to -3.
void NBtlShearTarget() {
    const int slot = TargetSlot();
    const int type = BattleEffectState.effectType, summon = BattleEffectState.summonNumber;
    if (!slot || !(type == 92 || type == 238 || summon == 11 || summon == 12)) return;
    const int16_t* corner = GfxGetSlotMeshCorner(slot, 0, 0);
    const int v = (corner ? corner[0] : 0) + 1;
    Reshape(slot, 1, 6);
    for (int row = 0; row < 6; ++row)
        for (int j = 0; j < 4; ++j) GfxSetSlotMeshCorner(slot, row, j, row % 2 == 0 ? v : -v, 0);
}

void NBtlWaveTarget(int moveX, int moveY, int step) {
    const int slot = TargetSlot();
    if (!slot) return;
    const int u = GfxGetSlotMeshUserValue(slot);
    Reshape(slot, 1, 6);
    // The angle is kept in the mesh's user value between calls. Past 360 it restarts at 0 instead
    // of carrying the rest over: 364 becomes 0.
    const int b = u > 360 ? 0 : u;
    int c = NextWaveAngle(b), d = b;
    for (int row = 0; row < 6; ++row) {
        const int top = static_cast<int>(WaveOffset(c)), bottom = static_cast<int>(WaveOffset(d));
        for (int j = 0; j < 4; ++j) {
            const int value = j < 2 ? top : bottom;
            GfxSetSlotMeshCorner(slot, row, j, moveX ? value : 0, moveY ? value : 0);
        }
        // The next row's bottom takes this row's top angle, so the edges they share stay joined.
        // From angle 0, row 0 has top 11 and bottom 0, and row 1 has top 14 and bottom 11.
        d = c;
        c = NextWaveAngle(c);
    }
    GfxSetSlotMeshUserValue(slot, b + step);
}

// Moves one edge of each cell by a, between 0 and -q, where q is the cell width. Effect 375
// narrows the cells from full width to nothing, 376 widens them again. The mask bit marks a run in
// progress.
void NBtlSplitTarget() {
    const int slot = TargetSlot();
    const int type = BattleEffectState.effectType;
    if (!slot || (type != 375 && type != 376)) return;
    const uint8_t bit = static_cast<uint8_t>(1u << (slot - kFirstMonsterTextureSlot));
    const int q = GfxGetSlotMesh(slot)->extentWidth / kSplitCells;
    const uint8_t m = wram::kMonsterPhaseMask.Get();
    Reshape(slot, kSplitCells, kSplitCells);
    // Read after Reshape, so that cell 0 is a cell of the six by six grid. Its corner 3 received a
    // in the last call and so remembers the progress.
    const int o = GfxGetSlotMeshCorner(slot, 0, 3)[0];
    int a = 0;
    if (type == 375) {
        // The first call only sets the bit and leaves a at 0. With a width of 48, q is 8: the
        // second call gives -1 and the ninth -8.
        if (!(m & bit) && o == 0) {
            wram::kMonsterPhaseMask.Set(m | bit);
        } else if (o + q > 0) {
            a = o - 1;
        } else {
            a = -q;
            wram::kMonsterPhaseMask.Set(m ^ bit);
        }
    } else if (!(m & bit)) {
        wram::kMonsterPhaseMask.Set(m | bit);
        a = -q;
    } else {
        a = o < 0 ? o + 1 : 0;
    }
    // Neighbouring cells move their shared edges apart in opposite directions, so the
    // picture opens like a checkerboard.
    for (int k = 0; k < kSplitCells * kSplitCells; ++k) {
        // With a at -3, cell 0 pulls its right edge 3 pixels left and cell 1 its left edge 3
        // pixels right, a gap of 6. The next row swaps the roles.
        const bool evenRow = (k / kSplitCells) % 2 == 0, evenColumn = k % 2 == 0;
        const bool rightSide = evenRow == evenColumn;  // corners 1 and 3 move by a
        const int first = rightSide ? 1 : 0, dx = rightSide ? a : -a;
        GfxSetSlotMeshCorner(slot, k, first, dx, 0);
        GfxSetSlotMeshCorner(slot, k, first + 2, dx, 0);
    }
}

void NBtlSwingTarget() {
    const int slot = TargetSlot();
    if (!slot || BattleEffectState.effectType != 200) return;
    const uint8_t x = EmuMapRead8(wram::kSwingPhaseX + 2 * slot);
    const uint8_t y = EmuMapRead8(wram::kSwingPhaseY + 2 * slot);
    // The direction depends on whether the low two bits of both phases agree, and is turned round
    // from the sixth call on, counted in the user value.
    int d = (x & 3) == (y & 3) ? 30 : -30;
    const int u = GfxGetSlotMeshUserValue(slot);
    if (u >= 5) d = -d;
    // Just the bottom corners move, adding to where they stand, so the picture swings from its top
    // edge.
    for (int j : {2, 3}) {
        const int16_t* corner = GfxGetSlotMeshCorner(slot, 0, j);
        GfxSetSlotMeshCorner(slot, 0, j, corner[0] + d, corner[1]);
    }
    GfxSetSlotMeshUserValue(slot, u + 1);
}

// Effect 247 moves the overlay by 2 a call and takes 10 off its alpha; 13 and 140 move it by 1 and
// keep its colour.
void NBtlStepTargetOverlay() {
    const int type = BattleEffectState.effectType;
    if (BattleEffectState.targetSlot <= 0 || (type != 13 && type != 140 && type != 247)) return;
    const int16_t* offsets = GfxGetMeshOverlayOffsets();
    const uint8_t* colours = GfxGetMeshOverlayColors();
    if (!offsets || !colours) return;
    const int h = offsets[1];
    if (type == 247) {
        const int alpha = std::max(0, colours[3] - 10);
        GfxSetMeshOverlayOffset(0, h - 2);
        GfxSetMeshOverlayColor(255, 255, 255, alpha);
    } else {
        GfxSetMeshOverlayOffset(0, h - 1);
    }
}

void NBtlSinkMonster(int monsterOffset) {
    const int type = BattleEffectState.effectType;
    if (BattleEffectState.targetSlot <= 0 || (type != 106 && type != 113)) return;
    // An offset of 6 is monster 3, slot 7.
    const int slot = monsterOffset / 2 + kFirstMonsterTextureSlot;
    if (!IsMonsterSlot(slot)) return;
    const TextureSlotMesh* mesh = GfxGetSlotMesh(slot);
    if (!mesh || !mesh->multiplyColors) return;
    const int16_t* crop = GfxGetSlotMeshCrop(slot);      // right, bottom
    const int16_t* extent = GfxGetSlotMeshExtent(slot);  // used width, height
    // Two more rows are cropped per call, up to the used height, where nothing of the picture is
    // left. The right crop is set to 0.
    GfxSetSlotMeshCrop(slot, 0, std::min(crop[1] + 2, static_cast<int>(extent[1])));
}

// Runs the attachment's frame list with a speed that climbs to 3, holds, and after counter 89
// falls by 1 a call to 0, where the attachment is hidden. Image 381 is then finished for good.
void NBtlStepAnimatedMonsterImage() {
    MeshAttachment& at = g_meshAttachment;
    const int slot = at.targetSlot;
    if (at.finished || slot < kFirstMonsterTextureSlot) return;
    const int image = GfxGetMonsterImageNumber(slot);
    if (image != 381 && image != 279) return;
    // Image 279 advances only while colour B has some alpha, that is while the monster is tinted.
    if (image == 279) {
        const uint8_t* add = GfxGetSlotMeshColorB(slot, 0);
        if (!add || add[3] == 0) return;
    }
    at.shown = 1;
    int speed = at.speed;
    if (at.counter > 89) {
        if (--speed <= 0) {
            speed = 0;
            at.shown = 0;
            if (image == 381) at.finished = 1;
        }
    } else if (speed < 3) {
        ++speed;
    }
    at.speed = static_cast<uint8_t>(speed);
    const int entries = static_cast<int>(sizeof at.frames / sizeof at.frames[0]);
    if (at.currentFrame >= entries) at.currentFrame = 0;
    // Durations are measured in speed units, not calls: a duration of 6 at speed 3 lasts three
    // calls, two that add and one that moves on.
    if (at.elapsed < at.frames[at.currentFrame][1]) {
        at.elapsed += speed;
    } else {
        at.elapsed = 0;
        const int next = at.currentFrame + 1;
        // A duration of 0 ends the list early and sends it back to frame 0.
        at.currentFrame = static_cast<uint8_t>(next < entries && at.frames[next][1] != 0 ? next : 0);
    }
    ++at.counter;
    AppResetFramePacing();
}

// Numbers from 384 up move by 36 (384 gives 420). Below that the inclusive ranges do not overlap,
// so their order is free; 343 to 354 share picture 294, and an unlisted number is its own.
int NBtlMonsterImageNumber(int n) {
    struct Redirect {
        int first, last, image;
    };
    static constexpr Redirect kRedirects[] = {
        {270, 270, 269}, {272, 272, 271}, {274, 274, 273}, {277, 277, 276}, {302, 302, 301}, {360, 360, 301},
        {316, 316, 283}, {318, 318, 317}, {343, 354, 294}, {363, 365, 362}, {371, 371, 330}, {377, 377, 1},
        {378, 378, 265}, {282, 282, 0},   {366, 368, 0},   {370, 370, 0},   {372, 372, 0},   {375, 376, 0},
        {380, 380, 0},   {382, 383, 0},
    };
    if (n >= 384) return n + 36;
    for (const Redirect& r : kRedirects)
        if (n >= r.first && n <= r.last) return r.image;
    return n;
}

}  // extern "C"
