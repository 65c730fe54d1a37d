// Character sheets: loading, state, palettes, battle party sheets, per-frame uploads
// and sprite draws.
#include "render/char_sheets.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "store/pacing.h"
#include "machine/memory_map.h"
#include "machine/text_tables.h"
#include "render/battle_effect_state.h"
#include "render/field_sprites.h"
#include "render/palette_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

constexpr uint32_t kPaletteBytes = 1024;
constexpr int kSheetCellSize = 48;
constexpr int kWipeBands = 5;
constexpr int kWipeBandRows = 48;
constexpr int kBattleGraphicCount = 24;
constexpr int kEffectTypeThreeQuarters = 95;
constexpr int kEffectTypeHalf = 158;

// Battle graphic number -> sheet number and palette variant.
constexpr uint8_t kBattleSheet[kBattleGraphicCount] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                                       0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
                                                       0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x0E};

CharacterSheetState g_states[kSheetCount];
PartySheet g_party[kPartySheetCount];

bool IsSheetSlot(int slot) { return slot >= kFirstSheetSlot && slot <= kLastSheetSlot; }
bool IsMember(int member) { return member >= 0 && member < kPartySheetCount; }

TextureSlot* MemberSlot(int member) { return GfxGetTextureSlot(kFirstSheetSlot + member); }
CharacterSheetState* MemberState(int member) { return &g_states[member]; }

void SetColour(uint8_t* c, int r, int g, int b, int a) {
    c[0] = static_cast<uint8_t>(r);
    c[1] = static_cast<uint8_t>(g);
    c[2] = static_cast<uint8_t>(b);
    c[3] = static_cast<uint8_t>(a);
}

void MarkDirty(CharacterSheetState* st) { std::memset(st->dirtyMask, 0xFF, sizeof st->dirtyMask); }

// Bytes of block palette that exist in front of the indices (at most 1024).
uint32_t BlockPaletteBytes(const TextureSlot* s) { return std::min<uint32_t>(s->paletteBytes, kPaletteBytes); }

// A 15-bit colour channel to 8 bits: the top three bits repeated at the bottom.
uint8_t Expand5(int c5) { return static_cast<uint8_t>(c5 * 8 + c5 / 8); }

void WriteColour15(uint8_t* entry, uint32_t colour) {
    entry[0] = Expand5(colour & 31);
    entry[1] = Expand5(colour >> 5 & 31);
    entry[2] = Expand5(colour >> 10 & 31);
    entry[3] = 255;
}

// The hexadecimal number after "/char" in a path, or -1.
long CharacterNumber(const char* path) {
    const char* p = std::strstr(path, "/char");
    if (!p) return -1;
    p += 5;
    long n = 0;
    int digits = 0;
    for (; digits < 8; ++digits, ++p) {
        const char c = *p;
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        n = n * 16 + d;
    }
    return digits ? n : -1;
}

// Rebuilds working-palette entries 1..255 from the green byte of the block palette.
void ToneFromGreen(TextureSlot* s, double r, double g, double b) {
    if (!s->workingPalette) return;
    const uint32_t entries = BlockPaletteBytes(s) / 4;
    for (uint32_t i = 1; i < 256 && i < entries; ++i) {
        const int x = s->pixels[4 * i + 1];
        uint8_t* e = s->workingPalette + 4 * i;
        e[0] = static_cast<uint8_t>(std::min(255.0, x * r));
        e[1] = static_cast<uint8_t>(std::min(255.0, x * g));
        e[2] = static_cast<uint8_t>(std::min(255.0, x * b));
        e[3] = 255;
    }
}

void ApplyTone(int member, int colorSet, double r, double g, double b) {
    if (!IsMember(member)) return;
    CharacterSheetState* st = MemberState(member);
    if (st->colorSet == colorSet) {
        g_party[member].tintPass = 2;
        return;
    }
    TextureSlot* s = MemberSlot(member);
    if (s->pixels) ToneFromGreen(s, r, g, b);
    MarkDirty(st);
    st->colorSet = colorSet;
    g_party[member].tintPass = 1;
}

// Refreshes a dirty rectangle of a sheet into its current texture.
void UploadIfDirty(int slot, int x, int y, int w, int h) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    const int sheet = slot - kFirstSheetSlot;
    const int buffer = s->bufferFlags & 1;
    if (s->texture == -1 || !GfxAnySheetDirtyRect(sheet, x, y, w, h, buffer)) return;
    GfxRefreshTextureSlotRect(slot, x, y, w, h);
    GfxClearSheetDirtyRect(sheet, x, y, w, h, buffer);
}

template <typename Match>
TextureSlot* FindSheet(int n, Match match) {
    for (int i = 0; i < kSheetCount; ++i) {
        TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + i);
        if (!s->workingPalette || !match(g_states[i])) continue;
        if (n-- == 0) return s;
    }
    return nullptr;
}

template <typename Match>
int CountSheets(Match match) {
    int count = 0;
    for (int i = 0; i < kSheetCount; ++i)
        if (GfxGetTextureSlot(kFirstSheetSlot + i)->workingPalette && match(g_states[i])) ++count;
    return count;
}

bool RestorePalette(int slot) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s->workingPalette || !s->pixels) return false;
    std::memcpy(s->workingPalette, s->pixels, BlockPaletteBytes(s));
    return true;
}

// Reset values of every sheet state: a sheet without anything loaded.
const bool g_statesReady = [] {
    for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) GfxResetSheetState(slot);
    for (PartySheet& p : g_party) p.animation.slot = -1;
    return true;
}();

}  // namespace

const uint8_t FigurePaletteNumberTable[kBattleGraphicCount] = {2, 1, 4, 4, 0, 0, 0, 3, 3, 4, 5, 3,
                                                              3, 5, 1, 0, 0, 3, 6, 1, 0, 3, 3, 0};

CharacterSheetState* GfxGetSheetState(int slot) { return IsSheetSlot(slot) ? &g_states[slot - kFirstSheetSlot] : nullptr; }

PartySheet* GfxGetPartySheet(int member) { return IsMember(member) ? &g_party[member] : nullptr; }

extern "C" {

// ---- loading ---------------------------------------------------------------------------

void GfxLoadCharacterSheetById(int slot, int number, int keepLayout) {
    char path[64];
    std::snprintf(path, sizeof path, "character/char%02x.bmp.gz", number);
    GfxLoadCharacterSheet(slot, path, keepLayout);
}

int GfxLoadCharacterSheet(int slot, const char* path, int keepLayout) {
    if (!path || !GfxGetTextureSlot(slot)) return 0;
    if (GfxSetTextureSlotSource(slot, path, kSlotKindBmp8) == 0) return 0;
    GfxLoadTextureSlot(slot);
    if (!keepLayout) GfxSetSlotCellSize(slot, kSheetCellSize, kSheetCellSize);
    GfxUploadTextureSlot(slot);
    if (!keepLayout) {
        const long n = CharacterNumber(path);
        if (n >= 0) {
            GfxPreloadPaletteVariants(static_cast<int>(n));
            GfxApplyCachedCharPalette(slot, static_cast<int>(n));
        }
    }
    return 1;
}

void GfxLoadBattleCharacterSheet(int member, int battleGraphic) {
    if (battleGraphic == 255 || !IsMember(member)) return;
    if (battleGraphic < 0 || battleGraphic >= kBattleGraphicCount) {
        std::fprintf(stderr, "battle character sheet: graphic %d of member %d out of range\n", battleGraphic, member);
        return;
    }
    const int sheet = kBattleSheet[battleGraphic], variant = FigurePaletteNumberTable[battleGraphic];
    char path[64] = {};
    EmuCharacterSheetPath(path, sizeof path, sheet, variant);
    path[sizeof path - 1] = 0;
    const int slot = kFirstSheetSlot + member;
    GfxLoadCharacterSheet(slot, path, 0);
    GfxSetSheetState(slot, variant);
    CharacterSheetState* st = MemberState(member);
    st->colorSet = -1;
    st->singleColorSet = 0;
    st->paramKey = variant;
    PartySheet& p = g_party[member];
    std::memset(p.work.savedPixels, 0, sizeof p.work.savedPixels);
    const TextureSlot* s = MemberSlot(member);
    if (s->pixels && s->blockSize > s->paletteBytes)
        std::memcpy(p.work.savedPixels, s->pixels + s->paletteBytes,
                    std::min<size_t>(kSavedSheetPixels, s->blockSize - s->paletteBytes));
    p.work.wipeMode = 0;
    p.work.wipeRow = 0;
    p.battleGraphic = battleGraphic;
    p.sheetLoaded = 1;
}

int GfxIsPartySheetKind18(int member) { return IsMember(member) && g_party[member].battleGraphic == 18 ? 1 : 0; }

// ---- state -------------------------------------------------------------------------------

void GfxResetSheetState(int slot) {
    CharacterSheetState* st = GfxGetSheetState(slot);
    if (!st) return;
    *st = CharacterSheetState{};
    st->sheetIndex = slot - kFirstSheetSlot;
    st->drawState = -1;
    st->paramKey = -1;
    SetColour(st->tintColor, 255, 255, 255, 255);
}

void GfxSetSheetState(int slot, int state) {
    CharacterSheetState* st = GfxGetSheetState(slot);
    if (!st) return;
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (state == 7 && st->drawState != 7 && s->workingPalette &&
        std::strcmp(s->fileName, "character/charff.bmp.gz") == 0) {
        GfxCopyCachedFfPalette(s->workingPalette);
        MarkDirty(st);
    }
    st->drawState = state;
}

void GfxSetSheetParam(int slot, int value) {
    if (CharacterSheetState* st = GfxGetSheetState(slot)) st->paramKey = value;
}

void GfxSetSheetTintColor(int slot, int r, int g, int b, int a) {
    if (CharacterSheetState* st = GfxGetSheetState(slot)) SetColour(st->tintColor, r, g, b, a);
}

void GfxSetSheetAddColor(int slot, int r, int g, int b, int a) {
    if (CharacterSheetState* st = GfxGetSheetState(slot)) SetColour(st->addColor, r, g, b, a);
}

void GfxSetSheetTintColorByParam(int key, int r, int g, int b, int a) {
    for (CharacterSheetState& st : g_states)
        if (st.paramKey == key) SetColour(st.tintColor, r, g, b, a);
}

void GfxSetSheetAddColorByParam(int key, int r, int g, int b, int a) {
    for (CharacterSheetState& st : g_states)
        if (st.paramKey == key) SetColour(st.addColor, r, g, b, a);
}

void GfxResetSheetTints() {
    for (int key = 0; key <= 7; ++key) {
        GfxSetSheetTintColorByParam(key, 255, 255, 255, 255);
        GfxSetSheetAddColorByParam(key, 0, 0, 0, 0);
    }
}

void GfxMarkSheetDirty(int slot) {
    if (CharacterSheetState* st = GfxGetSheetState(slot)) MarkDirty(st);
}

TextureSlot* GfxFindSheetByParam(int key, int n) {
    return FindSheet(n, [key](const CharacterSheetState& st) { return st.paramKey == key; });
}

int GfxCountSheetsByParam(int key) {
    return CountSheets([key](const CharacterSheetState& st) { return st.paramKey == key; });
}

TextureSlot* GfxFindSheetByState(int key, int n) {
    return FindSheet(n, [key](const CharacterSheetState& st) { return st.drawState == key; });
}

int GfxCountSheetsByState(int key) {
    return CountSheets([key](const CharacterSheetState& st) { return st.drawState == key; });
}

// ---- palettes ----------------------------------------------------------------------------

void GfxRestoreSheetPalette(int slot) {
    if (!IsSheetSlot(slot)) return;
    if (RestorePalette(slot)) GfxMarkSheetDirty(slot);
}

void GfxRestoreAllSheetPalettes() {
    for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) {
        RestorePalette(slot);
        GfxMarkSheetDirty(slot);
    }
}

void GfxFadeAllSheets(int level, const uint8_t* palettes) {
    for (int i = 0; i < kSheetCount; ++i) {
        const int slot = kFirstSheetSlot + i;
        TextureSlot* s = GfxGetTextureSlot(slot);
        if (!s->pixels || !s->workingPalette) continue;
        const uint8_t* source = palettes ? palettes + kPaletteBytes * i : s->pixels;
        const uint32_t entries = palettes ? 256 : BlockPaletteBytes(s) / 4;
        for (uint32_t e = 0; e < entries; ++e) std::memcpy(s->workingPalette + 4 * e, source + 4 * e, 3);
        CharacterSheetState* st = &g_states[i];
        if (level < 2) {
            SetColour(st->tintColor, 255, 255, 255, 255);
            SetColour(st->addColor, 0, 0, 0, 0);
        } else {
            SetColour(st->tintColor, 255, 255, 255, 0);
            SetColour(st->addColor, 255, 255, 255, level <= 30 ? 255 - 8 * level : 0);
        }
        MarkDirty(st);
    }
}

void GfxGreySheetPalette(uint8_t* out, int sheet) {
    if (!out || sheet < 0 || sheet >= kSheetCount) return;
    const TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + sheet);
    if (!s->pixels || !s->workingPalette) return;
    GfxGreyColours(out, s->workingPalette, 256);
}

// ---- battle party sheets ------------------------------------------------------------------

void GfxResetBattleSheets() {
    for (PartySheet& p : g_party) {
        std::memset(&p.work, 0, sizeof p.work);
        p.pendingWipe = 0;
        p.battleGraphic = 0;
        p.sheetLoaded = 0;
        p.colourState = 0;
        p.paletteState = 0;
        p.tintPass = 0;
        p.animation.slot = -1;
    }
}

void GfxApplySheetBlueTone(int member) { ApplyTone(member, 5, 0.93, 1.15, 3.5); }
void GfxApplySheetGreyTone(int member) { ApplyTone(member, 4, 1.0, 1.0, 1.0); }

void GfxSetMemberSheetColor(int member, int color15) {
    if (!IsMember(member)) return;
    TextureSlot* s = MemberSlot(member);
    if (s->workingPalette) WriteColour15(s->workingPalette + 4, static_cast<uint32_t>(color15));
    CharacterSheetState* st = MemberState(member);
    MarkDirty(st);
    st->singleColorSet = 1;
}

void GfxSetMemberSheetColorSet(int member, int index) {
    if (!IsMember(member)) return;
    CharacterSheetState* st = MemberState(member);
    if (g_party[member].battleGraphic == 15) return;
    if (st->colorSet == index + 1) {
        g_party[member].tintPass = 2;
        return;
    }
    TextureSlot* s = MemberSlot(member);
    if (s->workingPalette) {
        if (st->colorSet != 0 && s->pixels) std::memcpy(s->workingPalette, s->pixels, BlockPaletteBytes(s));
        if (std::strstr(s->fileName, "char0a")) {
            GfxLoadPaletteVariant(s->workingPalette, 0x0A, index);
        } else if (std::strstr(s->fileName, "char0d")) {
            GfxLoadPaletteVariant(s->workingPalette, 0x0D, index);
        } else if (index + 1 >= 0 && index + 1 < 7) {
            const uint32_t entry = kSheetColourSets[index + 1];
            WriteColour15(s->workingPalette + 4 * 3, entry & 0x7FFF);
            for (int e = 4; e <= 6; ++e) WriteColour15(s->workingPalette + 4 * e, entry >> 16 & 0x7FFF);
        }
    }
    MarkDirty(st);
    st->colorSet = index + 1;
    g_party[member].tintPass = 1;
}

void GfxEndCharacterTint(int member) {
    if (!IsMember(member)) return;
    PartySheet& p = g_party[member];
    CharacterSheetState* st = MemberState(member);
    if (p.tintPass == 2) {
        p.tintPass = 0;
    } else if (p.tintPass == 0 && st->colorSet > 0) {
        TextureSlot* s = MemberSlot(member);
        if (s->workingPalette && s->pixels) std::memcpy(s->workingPalette, s->pixels, BlockPaletteBytes(s));
        MarkDirty(st);
        st->colorSet = 0;
    }
}

void GfxSetMemberSheetAddColorFromStatus(int member) {
    if (!IsMember(member)) return;
    const uint8_t status = EmuMapRead8(wram::kMemberStatus + 32 * member);
    if ((status & 0x0E) != 6 || !MemberSlot(member)->pixels) return;
    const uint16_t c = EmuMapRead16(wram::kStatusAddColour);
    SetColour(MemberState(member)->addColor, (c & 31) * 8, (c >> 5 & 31) * 8, (c >> 10 & 31) * 8, 255);
    AppResetFramePacing();
}

void GfxClearMemberSheetAddColor(int member) {
    if (!IsMember(member) || !MemberSlot(member)->pixels) return;
    SetColour(MemberState(member)->addColor, 0, 0, 0, 0);
    AppResetFramePacing();
}

void GfxQueueMemberSheetWipe(int member, int restore) {
    if (IsMember(member)) g_party[member].pendingWipe = restore ? 2 : 1;
}

void GfxStartMemberSheetWipe(int member, int step) {
    if (!IsMember(member) || step > 4) return;
    PartySheet& p = g_party[member];
    if (!p.pendingWipe) return;
    p.work.wipeMode = p.pendingWipe;
    p.work.wipeRow = 0;
    p.pendingWipe = 0;
}

void GfxStepBattleSheets() {
    for (int m = 0; m < kPartySheetCount; ++m) {
        PartySheet& p = g_party[m];
        CharacterSheetState* st = MemberState(m);
        if (p.work.wipeMode != 0) {
            TextureSlot* s = MemberSlot(m);
            const bool whole = s->pixels && (s->kind == kSlotKindBmp8 || s->kind == kSlotKindTgaMapped) &&
                               s->paletteBytes + size_t{s->width} * s->height <= s->blockSize;
            for (int k = 0; whole && k < kWipeBands; ++k) {
                const int row = p.work.wipeRow + kWipeBandRows * k;
                if (row + 1 >= s->height) continue;
                const size_t offset = size_t(row) * s->width;
                const size_t bytes = 2 * size_t{s->width};
                uint8_t* pixels = s->pixels + s->paletteBytes + offset;
                if (p.work.wipeMode == 1) {
                    for (size_t i = 0; i < bytes; ++i)
                        if (pixels[i] != 1) pixels[i] = 0;
                } else if (p.work.wipeMode == 2 && offset + bytes <= kSavedSheetPixels) {
                    std::memcpy(pixels, p.work.savedPixels + offset, bytes);
                }
            }
            p.work.wipeRow += 2;
            if (p.work.wipeRow >= kWipeBandRows) {
                p.work.wipeRow = 0;
                p.work.wipeMode = 0;
            }
            MarkDirty(st);
        }
        st->singleColorSet = 0;
    }
}

void GfxBindSheetAnimation(int member, int on) {
    for (int m = 0; m < kPartySheetCount; ++m) {
        if (member >= 0 && m != member) continue;
        if (on)
            GfxInitSheetAnim(&g_party[m].animation, kFirstSheetSlot + m);
        else
            g_party[m].animation.slot = -1;
    }
}

int GfxIsMemberSheetAnimated(int member) {
    if (!IsMember(member) || g_party[member].animation.slot == -1) return 0;
    return (EmuMapRead8(wram::kBattleSheetShown) >> member & 1) ? 0 : 1;
}

void GfxSetSheetAnimationColor(int r, int g, int b) {
    for (PartySheet& p : g_party)
        if (p.animation.slot != -1) GfxSetSheetAnimCornerB(&p.animation, -1, -1, 8 * r, 8 * g, 8 * b, 255);
}

void GfxWaveSheetAnimations(int waveX, int waveY, int amplitude, int speed) {
    for (PartySheet& p : g_party) {
        SheetAnimation& an = p.animation;
        if (an.slot == -1) continue;
        an.waveFlag = 1;
        an.waveAngle %= 360;
        int a = an.waveAngle;
        int b = a + 50;
        if (b > 360) b -= 360;
        for (int row = 0; row < 4; ++row) {
            const int sTop = static_cast<int>(std::sin(a * 3.1415 / 180) * amplitude);
            const int sBottom = static_cast<int>(std::sin(b * 3.1415 / 180) * amplitude);
            for (int col = 0; col < 4; ++col) {
                int16_t* o = an.offsets[4 * row + col];
                const int16_t bx = static_cast<int16_t>(waveX ? sBottom : 0), by = static_cast<int16_t>(waveY ? sBottom : 0);
                const int16_t tx = static_cast<int16_t>(waveX ? sTop : 0), ty = static_cast<int16_t>(waveY ? sTop : 0);
                o[0] = bx, o[1] = by, o[2] = bx, o[3] = by;  // bottom-left, bottom-right
                o[4] = tx, o[5] = ty, o[6] = tx, o[7] = ty;  // top-left, top-right
            }
            a = b;
            b += 50;
            if (b > 360) b -= 360;
        }
        an.waveAngle += speed;
    }
}

// ---- per frame and drawing -----------------------------------------------------------------

void GfxUploadVisibleSheetCells() {
    const uint8_t* oam = EmuMemory::Oam();
    for (int i = 127; i >= 0; --i) {
        const uint8_t* e = oam + 8 * i;
        const uint16_t a0 = static_cast<uint16_t>(e[0] | e[1] << 8);
        const uint16_t a1 = static_cast<uint16_t>(e[2] | e[3] << 8);
        const uint16_t a2 = static_cast<uint16_t>(e[4] | e[5] << 8);
        if (a1 == 0 && a2 == 0) continue;
        if ((a0 >> 14) != 3 || (a1 >> 14) != 3) continue;  // only the port's own sprites
        const int tile = a2 & 0x1FF;
        const ObjTileImage* b = tile < kObjTileImageCount && g_objTileImages[tile].slot != -1 ? &g_objTileImages[tile]
                                                                                                : nullptr;
        const int slot = b ? b->slot : tile;
        if (!IsSheetSlot(slot)) continue;
        const TextureSlot* s = GfxGetTextureSlot(slot);
        if (b)
            UploadIfDirty(slot, b->u, b->v, b->w, b->h);
        else
            UploadIfDirty(slot, s->sourceX, s->sourceY, s->drawWidth, s->drawHeight);
        if (!b) continue;
        int x = b->dx + (a1 & 0x1FF), y = b->dy + (a0 & 0xFF);
        if ((y > 160 && y < 256 - b->h / 2) || (x > 240 && x < 512 - b->w / 2)) continue;
        if (x >= 240) x -= 512;
        if (y >= 160) y -= 256;
        GfxUploadSheetCellsForTile(tile, 2 * x, 2 * y);
    }
}

void GfxUploadSheetRect(int slot, int x, int y, int w, int h) {
    if (IsSheetSlot(slot)) UploadIfDirty(slot, x, y, w, h);
}

void GfxDrawSheetSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s) return;
    int U = 4 * u, V = 4 * v, UW = 4 * uw, VH = 4 * vh;
    // Insets that keep linear filtering from bleeding over the cell edges of the sheet.
    const bool fd = std::strcmp(s->fileName, "character/charfd.bmp.gz") == 0;
    const bool ff = std::strcmp(s->fileName, "character/charff.bmp.gz") == 0;
    const int grid = fd || ff ? 64 : 48;
    if (U % grid == 0) {
        ++U;
        --UW;
    }
    if (V % grid == 0) {
        ++V;
        --VH;
    }
    if (!ff) {
        if ((U + UW) % grid == 0) --UW;
        if ((V + VH) % grid == 0) --VH;
    }
    GfxDrawSlotSpriteQuarter(slot, x, y, w, h, U, V, UW, VH, z, hflip);
}

void GfxDrawSheetTinted(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flags) {
    CharacterSheetState* st = GfxGetSheetState(slot);
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!st || !s) return;
    if (flags & 1) {
        x += w;
        w = -w;
    }
    if (flags & 2) {
        const int type = NBtlGetEffectType();
        y += type == kEffectTypeThreeQuarters ? h * 3 / 4 : type == kEffectTypeHalf ? h / 2 : h;
        h = -h;
    }
    GfxDrawSlotQuadTwoPassScaled(slot, x, y, w, h, 7 * u + 3, 14 * v + 7, 7 * uw - 6, 14 * vh - 13, z, &s->texture,
                                 st->tintColor, st->addColor, 7, 14);
}

void GfxDrawSheetAnimation(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int flip) {
    if (slot < kFirstSheetSlot || slot >= kFirstSheetSlot + kPartySheetCount) return;
    SheetAnimation& an = g_party[slot - kFirstSheetSlot].animation;
    if (an.slot == -1) return;
    GfxDrawSheetAnimCells(&an, x, y, w, h, u, v, uw, vh, z, flip);
}

void GfxDrawShadowSprite(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z, int hflip,
                         int priorityBits) {
    if (priorityBits != 0x400) GfxDrawSlotSprite(slot, x, y, w, h, u, v, uw, vh, z, hflip);
}

}  // extern "C"
