// The battle drawer registry, the battle frame draw and the sprite drawer.
#include "render/battle_drawers.h"

#include <GL/glew.h>

#include <cstring>

#include "machine/display_regs.h"
#include "machine/machine_hooks.h"
#include "machine/memory_map.h"
#include "render/battle_bg.h"
#include "render/battle_effect_state.h"
#include "render/battle_overlays.h"
#include "render/battle_state.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/monster_image.h"
#include "render/programmed_effects.h"
#include "render/quads.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// The emulated sprite table: entries lie 8 bytes apart, and ReadSprite takes the first three
// halfwords of each.
constexpr uint32_t kSpriteTable = 0x07000000;
constexpr int kSpriteCount = 128;
// These values must stay equal to the rows that RegisterSwitchOnDrawers hooks "ObjeDrawer" into; a
// priority without a hooked row would leave its sprites undrawn.
constexpr int kObjePriorities[4] = {0, 2, 4, 6};  // OAM priority -> drawer priority
constexpr int kSpriteDepth = 250;

constexpr int kFirstMonsterSlot = 4, kLastMonsterSlot = 9;
constexpr int kSpecialMonsterSlot = 10;
constexpr int kFirstSheetSlot = 18, kLastSheetSlot = 145;
constexpr int kFirstNumeralSlot = 194, kLastNumeralSlot = 222;
constexpr int kFirstStatusSlot = 223, kLastStatusSlot = 227;
constexpr int kFirstShadowSlot = 229, kLastShadowSlot = 232;
constexpr int kGatedSheets = 5;  // party sheets 0 to 4 are shown only when marked

BattleDrawerEntry g_entries[kBattleDrawerCount];
// A cell holds a bare function pointer and does not know its entry, so hooks are found again by
// row and function. Null marks a free cell.
BattleDrawerDrawFn g_grid[kBattleDrawerPriorities][kBattleDrawerCount];
bool g_active = false;
bool g_used = false;  // the table and grid are zeroed on the first switch-on

// Clears only the first matching cell of the row. A function hooked twice in one row therefore
// needs one call for each hook, which Unregister makes by walking the stored hooks.
void Unhook(int priority, BattleDrawerDrawFn draw) {
    if (priority < 0 || priority >= kBattleDrawerPriorities) return;
    for (BattleDrawerDrawFn& cell : g_grid[priority])
        if (cell == draw) {
            cell = nullptr;
            return;
        }
}

// Release runs first, while the entry and its hooks are still in place. Zeroing the entry at the
// end empties its name, which is what makes it free. A free entry passes through unchanged, having
// no release function and a count of 0.
void Unregister(int index) {
    BattleDrawerEntry& e = g_entries[index];
    if (e.release) e.release();
    for (int k = 0; k < e.count && k < kBattleDrawerMaxHooks; ++k) Unhook(e.priorities[k], e.draws[k]);
    e = BattleDrawerEntry{};
}

// ---- sprite drawer -----------------------------------------------------------------

struct SpriteEntry {
    uint16_t attr0, attr1, attr2;
};

SpriteEntry ReadSprite(int i) {
    const uint32_t a = kSpriteTable + 8u * static_cast<uint32_t>(i);
    return {EmuMapRead16(a), EmuMapRead16(a + 2), EmuMapRead16(a + 4)};
}

// Off the visible 240 x 160 area (coordinates before wrapping).
bool OffScreen(int x, int y, int w, int h) {
    // Sizes are in doubled screen units, so half of them is the extent in sprite coordinates.
    // Values near the wrap point stand for positions left of or above the screen: with h = 32, y =
    // 200 is off, but y = 245 means -11 and still shows 5 lines.
    return (y > 160 && y < 256 - h / 2) || (x > 240 && x < 512 - w / 2);
}

// Sheet n below the gate needs bit n of the shown byte, so sheet 3 looks at 0x08; a running member
// animation shows it even when the bit is clear.
bool SheetShown(int sheet) {
    if (sheet >= kGatedSheets) return true;
    return ((EmuByte{wram::kBattleSheetShown}.Get() >> sheet) & 1) != 0 || GfxIsMemberSheetAnimated(sheet) != 0;
}

// Paints nothing. It stores the source window and size in the sheet's slot, and DrawSheet uses
// them when a sprite names that slot directly. There is no priority test, so this runs in each of
// the four passes.
void DrawBoundTile(const ObjTileImage& b, int x, int y) {
    x += b.dx;
    y += b.dy;
    if (OffScreen(x, y, b.w, b.h)) return;
    // Wraps to 9 bits and reads the part beyond the screen as negative: x = 500 becomes -12, and
    // below y = 250 becomes -6.
    x &= 0x1FF;
    if (x >= 240) x -= 512;
    y &= 0xFF;
    if (y >= 160) y -= 256;
    if (b.slot < kFirstSheetSlot || b.slot > kLastSheetSlot) return;
    TextureSlot* s = GfxGetTextureSlot(b.slot);
    s->sourceX = static_cast<int16_t>(b.u);
    s->sourceY = static_cast<int16_t>(b.v);
    s->drawWidth = static_cast<int16_t>(b.w);
    s->drawHeight = static_cast<int16_t>(b.h);
    if (EmuGetBlowIconAnchor() == b.slot) EmuPlaceEventBlowIcon(x, y);
}

// The sprite entry supplies only the flip. The position comes from the latched monster positions
// plus offsets, in 240 x 160 points that are doubled for the draw call.
void DrawMonster(int m, TextureSlot* s, int flip) {
    const int n = m - kFirstMonsterSlot;
    // The latched word is unsigned, so narrowing to 16 bits restores its sign: 0xFFF8 is read as
    // 65528, and taking 8 off gives -16.
    int16_t x = static_cast<int16_t>(NBtlMonsterScreenX(n) - 8);
    int16_t y = static_cast<int16_t>(NBtlMonsterScreenY(n) - 31);
    // Only the current target is shifted, and only during the effects that
    // NBtlIsTargetOffsetEffect accepts.
    if (m == BattleEffectState.targetSlot && NBtlIsTargetOffsetEffect()) {
        x = static_cast<int16_t>(x + static_cast<int16_t>(wram::kTargetShiftX.Get()));
        y = static_cast<int16_t>(y + static_cast<int16_t>(wram::kTargetShiftY.Get()));
    }
    int ox = 0, oy = 0;
    GfxGetMonsterOffset(n, &ox, &oy);
    x = static_cast<int16_t>(x + ox);
    y = static_cast<int16_t>(y + oy);
    if (s->texture == -1) GfxMakePaletteEntryClear(s->pixels, 255);
    g_battleSpriteDrawCalls.slotMesh(m, 2 * x, 2 * y, s->drawWidth, s->drawHeight, s->sourceX, s->sourceY,
                                     s->drawWidth, s->drawHeight, kSpriteDepth, flip);
}

// The sheet is drawn first, then its counter and its moving copy at the same doubled position. A
// hidden sheet skips all three.
void DrawSheet(int m, const TextureSlot* s, int x, int y, int flip) {
    const int sheet = m - kFirstSheetSlot;
    if (!SheetShown(sheet)) return;
    const auto draw = GfxIsMemberSheetAnimated(sheet) ? g_battleSpriteDrawCalls.sheetAnimation
                                                      : g_battleSpriteDrawCalls.sheetTinted;
    draw(m, 2 * x, 2 * y, s->drawWidth, s->drawHeight, s->sourceX, s->sourceY, s->drawWidth, s->drawHeight,
         kSpriteDepth, flip);
    GfxDrawMemberCounter(sheet, 2 * x, 2 * y, kSpriteDepth, 0);
    GfxDrawMovingCopy(sheet, 2 * x, 2 * y, flip);
}

// Shadow slots 229 to 232 belong to the sheets in slots 18 to 21, and a shadow is dropped together
// with its sheet. Only half of the slot's height is drawn.
void DrawShadow(int m, const TextureSlot* s, int x, int y, int flip, int priorityBits) {
    const int member = m - kFirstShadowSlot;
    if (!SheetShown(member)) return;
    // With the alpha test on, this drops only fully clear pixels, so faint shadow pixels survive.
    glAlphaFunc(GL_GREATER, 0.0f);
    int v = s->sourceY;
    int hflip = flip & 1;
    const TextureSlot* sheet = GfxGetTextureSlot(kFirstSheetSlot + member);
    // When the member's sheet window stands at (144, 96), the shadow is taken 32 rows lower, and
    // its flip comes from bit 6 of the member's own byte instead of the sprite entry.
    if (sheet->sourceX == 144 && sheet->sourceY == 96) {
        v += 32;
        hflip = (wram::ElementAt(wram::kMemberShadowFlip, member, 32).Get() >> 6) & 1;
    }
    // 0x400 is sprite priority 1, the pass at drawer priority 2; shadows at that priority are not
    // drawn.
    if (priorityBits == 0x400) return;
    g_battleSpriteDrawCalls.shadowSprite(m, 2 * x - 16, 2 * y, s->drawWidth, s->drawHeight / 2, s->sourceX, v,
                                         s->drawWidth, s->drawHeight / 2, kSpriteDepth, hflip, priorityBits);
}

// Here the tile number is itself the texture slot number. Its range selects the kind of picture
// and so the draw call.
void DrawDirectTile(int m, int x, int y, int flip, uint16_t attr2, int p) {
    TextureSlot* s = GfxGetTextureSlot(m);
    if (!s || !s->pixels) return;
    // Each sprite belongs to just one of the four passes: attr2 = 0x0800 holds priority 2, which
    // is drawn at drawer priority 4.
    if (p != kObjePriorities[(attr2 >> 10) & 3]) return;
    x += s->drawOffsetX;
    y += s->drawOffsetY;
    if (OffScreen(x, y, s->drawWidth, s->drawHeight)) return;
    const bool monster = m >= kFirstMonsterSlot && m <= kLastMonsterSlot;
    // A monster's sprite position matters only for the visibility test above, since DrawMonster
    // works out its own.
    if (!monster) {
        x &= 0x1FF;
        y &= 0xFF;
    }
    if (x >= 240) x -= 512;
    if (y >= 160) y -= 256;
    // A non-zero answer means that a programmed effect takes the place of the normal picture.
    if (GfxDrawProgrammedEffects(m, kSpriteDepth, flip)) return;
    const int priorityBits = attr2 & 0xC00;
    if (monster) {
        DrawMonster(m, s, flip);
    } else if (m == kSpecialMonsterSlot) {
        // The second monster picture has a draw path of its own.
    } else if (m >= kFirstSheetSlot && m <= kLastSheetSlot) {
        DrawSheet(m, s, x, y, flip);
    } else if (m >= kFirstNumeralSlot && m <= kLastNumeralSlot) {
        // Numerals are raised by 8 doubled units, which is 4 sprite points. Only the horizontal
        // flip bit is passed on.
        g_battleSpriteDrawCalls.slotSprite(m, 2 * x, 2 * y - 8, s->drawWidth, s->drawHeight, s->sourceX, s->sourceY,
                                           s->drawWidth, s->drawHeight, kSpriteDepth, flip & 1);
    } else if (m >= kFirstStatusSlot && m <= kLastStatusSlot) {
        g_battleSpriteDrawCalls.slotSprite(m, 2 * x, 2 * y, s->drawWidth, s->drawHeight, s->sourceX, s->sourceY,
                                           s->drawWidth, s->drawHeight, kSpriteDepth, flip & 1);
    } else if (m >= kFirstShadowSlot && m <= kLastShadowSlot) {
        DrawShadow(m, s, x, y, flip, priorityBits);
    }
}

// Order matters where drawers share a row, because cells fill from the front and are drawn in that
// order. With an empty grid the background takes the first cell of row 5, so the effect layers and
// then the monster picture are painted over it.
void RegisterSwitchOnDrawers() {
    const int bgPriority = 5;
    const BattleDrawerDrawFn bgDraw = GfxDrawBattleBg;
    GfxRegisterBattleDrawer("BgDrawer", GfxUpdateBattleBg, &bgPriority, &bgDraw, 1, GfxReleaseBattleBg);
    const int objePriorities[4] = {0, 2, 4, 6};
    const BattleDrawerDrawFn objeDraws[4] = {GfxDrawBattleObjects, GfxDrawBattleObjects, GfxDrawBattleObjects,
                                             GfxDrawBattleObjects};
    GfxRegisterBattleDrawer("ObjeDrawer", nullptr, objePriorities, objeDraws, 4, nullptr);
    const int oddPriorities[4] = {1, 3, 5, 7};
    // The function is fetched once and copied into the grid, so effect calls handed over later
    // reach these rows only at the next registration.
    const BattleDrawerDrawFn effectLayers = GfxBattleEffectCalls().drawLayers.Get();
    const BattleDrawerDrawFn effectDraws[4] = {effectLayers, effectLayers, effectLayers, effectLayers};
    GfxRegisterBattleDrawer("EffectDrawer", nullptr, oddPriorities, effectDraws, 4, nullptr);
    const BattleDrawerDrawFn beastDraws[4] = {GfxDrawMonsterImageHook, GfxDrawMonsterImageHook,
                                              GfxDrawMonsterImageHook, GfxDrawMonsterImageHook};
    GfxRegisterBattleDrawer("BeastDrawer", nullptr, oddPriorities, beastDraws, 4, nullptr);
}

}  // namespace

BattleSpriteDrawCalls GfxDefaultBattleSpriteDrawCalls() {
    return {GfxDrawSlotMesh, GfxDrawSheetTinted, GfxDrawSheetAnimation, GfxDrawSlotSprite, GfxDrawShadowSprite};
}
BattleSpriteDrawCalls g_battleSpriteDrawCalls = GfxDefaultBattleSpriteDrawCalls();

namespace {
// Constant initialisation makes this ready before any dynamic initialiser runs, including that of
// the hook list below, which refers to it.
constinit BattleEffectCalls g_effectCalls;
const HookList kEffectCallHooks{g_effectCalls, g_effectCalls.drawLayers, g_effectCalls.drawObjects,
                                g_effectCalls.setPriority, g_effectCalls.isMagic262To267};
}  // namespace
const BattleEffectCalls& GfxBattleEffectCalls() { return g_effectCalls; }
void GfxSetBattleEffectCalls(const BattleEffectCalls& calls) { g_effectCalls = calls; }

const BattleDrawerEntry* GfxGetBattleDrawerEntry(int index) {
    if (index < 0 || index >= kBattleDrawerCount) return nullptr;
    return &g_entries[index];
}

BattleDrawerDrawFn GfxGetBattleDrawerCell(int priority, int cell) {
    if (priority < 0 || priority >= kBattleDrawerPriorities || cell < 0 || cell >= kBattleDrawerCount) return nullptr;
    return g_grid[priority][cell];
}

extern "C" {

void GfxBattleDrawerNoRelease() {}

int GfxRegisterBattleDrawer(const char* name, BattleDrawerUpdateFn update, const int* priorities,
                            const BattleDrawerDrawFn* draws, int count, BattleDrawerReleaseFn release) {
    // 31 characters and the terminator exactly fill the entry's 32-byte name, so the later strcpy
    // cannot overrun it.
    if (!name || !name[0] || std::strlen(name) > 31) return 0;
    // A call that cannot be stored whole is refused before anything changes.
    if (count < 0 || count > kBattleDrawerMaxHooks) return 0;
    // A count of 0 may come with null arrays, which allows a drawer that has only an update
    // function.
    if (count > 0 && (!priorities || !draws)) return 0;
    for (int k = 0; k < count; ++k)
        if (priorities[k] < 0 || priorities[k] >= kBattleDrawerPriorities) return 0;
    int index = -1;
    for (int i = 0; i < kBattleDrawerCount; ++i)
        if (!g_entries[i].name[0] || std::strcmp(g_entries[i].name, name) == 0) {
            index = i;
            break;
        }
    if (index < 0) return 0;
    // Whatever the entry held is released and unhooked first, so a replaced drawer's old cells are
    // free again for the new hooks.
    GfxUnregisterBattleDrawer(index);
    BattleDrawerEntry& e = g_entries[index];
    std::strcpy(e.name, name);
    e.update = update;
    e.release = release;
    e.count = count;
    for (int k = 0; k < count; ++k) {
        e.priorities[k] = priorities[k];
        e.draws[k] = draws[k];
        BattleDrawerDrawFn* free = nullptr;
        for (BattleDrawerDrawFn& cell : g_grid[priorities[k]])
            if (!cell) {
                free = &cell;
                break;
            }
        if (!free) {
            // The row is full: the hooks already placed leave the grid again.
            for (int j = 0; j < k; ++j) Unhook(e.priorities[j], e.draws[j]);
            // The name becomes free again, but the release function just stored is not called.
            e = BattleDrawerEntry{};
            return 0;
        }
        *free = draws[k];
    }
    return 1;
}

// The parameters' addresses serve as one-element arrays. Registration copies the values, so no
// pointer to them outlives the call.
int GfxRegisterBattleDrawerOne(const char* name, BattleDrawerUpdateFn update, int priority, BattleDrawerDrawFn draw,
                               BattleDrawerReleaseFn release) {
    return GfxRegisterBattleDrawer(name, update, &priority, &draw, 1, release);
}

void GfxUnregisterBattleDrawer(int index) {
    if (index == -1) {
        for (int i = 0; i < kBattleDrawerCount; ++i) Unregister(i);
        return;
    }
    if (index >= 0 && index < kBattleDrawerCount) Unregister(index);
}

// Switching off clears the active flag before unregistering, so release functions already see the
// drawers as off. Switching on sets it before the defaults are registered.
void GfxSetBattleDrawers(int on) {
    if (!on) {
        g_active = false;
        GfxUnregisterBattleDrawer(-1);
        return;
    }
    if (!g_used) {
        std::memset(g_entries, 0, sizeof g_entries);
        std::memset(g_grid, 0, sizeof g_grid);
        g_used = true;
    }
    g_active = true;
    GfxSetEncounterCue(0);
    GfxSetMemberFlag(-1, 0);
    GfxClearStatusLatch(-1);
    GfxSetSuppressedMember(-1);
    RegisterSwitchOnDrawers();
    GfxResetSheetTints();
}

int GfxIsBattleDrawActive() { return g_active ? 1 : 0; }

// Sheets and programmed effects are stepped before the drawers' own update functions, which run in
// entry order. An entry without an update function is passed over.
void GfxUpdateBattleDrawers() {
    GfxStepBattleSheets();
    GfxStepProgrammedEffects();
    GfxClearEffectCues();
    for (const BattleDrawerEntry& e : g_entries)
        if (e.name[0] && e.update) e.update();
}

// Depth writes go off first, so the order of the calls below, not depth left by an earlier drawer,
// settles what lands on top.
void GfxDrawBattleLayers(int draw) {
    glDepthMask(GL_FALSE);
    GfxUploadBattleSheetCells();
    // The flag governs only the start of the background; the rows are walked either way.
    if (draw) GfxStartBattleBgIfLoaded();
    // The low two bits of a background control register are its priority, 0 to 3. Effect layer 1
    // follows background 1 and layer 2 follows background 3; the monster picture follows one or
    // the other by its state.
    const int bg1 = EmuDisplayShadow::Read16(kShadowBg1Cnt) & 3;
    const int bg3 = EmuDisplayShadow::Read16(kShadowBg3Cnt) & 3;
    GfxBattleEffectCalls().setPriority(1, 0, bg1);
    GfxBattleEffectCalls().setPriority(2, 0, bg3);
    const int state = GfxGetMonsterImageState();
    if (state == 8) GfxSetMonsterImageLayer(bg1);
    if (state == 64) GfxSetMonsterImageLayer(bg3);
    // Within a row, later cells paint over earlier ones. The row number is passed on so that a
    // function hooked into several rows can tell its passes apart.
    for (int p = kBattleDrawerPriorities - 1; p >= 0; --p)
        for (int c = 0; c < kBattleDrawerCount; ++c)
            if (g_grid[p][c]) g_grid[p][c](p);
}

// Runs once for each hooked row. The table is walked from the last entry to the first, so
// lower-numbered sprites land on top, as they do on the GBA at equal priority.
void GfxDrawBattleObjects(int p) {
    glEnable(GL_TEXTURE_2D);
    for (int i = kSpriteCount - 1; i >= 0; --i) {
        // Both calls come before the entry is read, so pictures bound to a sprite number are
        // offered a draw even when that entry is empty, and they land beneath the sprite itself.
        GfxBattleEffectCalls().drawObjects(i, p);
        GfxDrawMonsterImageAtSprite(i, p);
        const SpriteEntry e = ReadSprite(i);
        if (e.attr1 == 0 && e.attr2 == 0) continue;
        // Shape 3 does not exist on the hardware, so shape and size both at 3 can mark host-drawn
        // entries. For attr0 = 0xC050 and attr1 = 0xD064 the test passes, giving x = 100, y = 80
        // and flip = 1.
        if ((e.attr0 >> 14) != 3 || (e.attr1 >> 14) != 3) continue;
        const int x = e.attr1 & 0x1FF;
        const int y = e.attr0 & 0xFF;
        const int tile = e.attr2 & 0x1FF;
        const int flip = (e.attr1 >> 12) & 3;
        // Tiles past the 237 bindings and slots name nothing.
        if (tile >= kObjTileImageCount) continue;
        const ObjTileImage& b = g_objTileImages[tile];
        // A bound tile only updates the slot it points to; slot -1 means the tile number names the
        // slot to draw.
        if (b.slot != -1)
            DrawBoundTile(b, x, y);
        else
            DrawDirectTile(tile, x, y, flip, e.attr2, p);
    }
}

}  // extern "C"
