// Battle numbers and party overlays. Digits and icons are copied as palette indices from
// two small pictures into blank canvases that share the pictures' palettes; the sprite
// drawer draws the canvases as sprites whose tile numbers are their slots.
#include "render/battle_overlays.h"

#include <iterator>

#include "common/hook.h"
#include "machine/memory_map.h"
#include "render/battle_state.h"
#include "render/palette_effects.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/battle.h"
#include "wram/render.h"

namespace {

// Builds battle numbers, counters and status icons by copying cells between slots, and keeps small
// records of what each canvas shows. Set-up comes first: GfxSetUpBattleNumbers loads the font and
// makes the number and counter canvases, GfxLoadStatusIcons the icon canvases. Showing a number
// redraws its two canvases and resets its position, so the position is set afterwards; other code
// reads the result through the record or the tile pair. Counters and icons remember their last
// content, so unchanged calls copy nothing. The moving copy has no canvas: it is one offset record
// applied to the member's sheet when drawn.
constexpr int kFontSlot = 194;
constexpr int kFirstDisplaySlot = 195;
constexpr int kDisplays = 14;
constexpr int kCombatants = 10;
constexpr int kExtras = 4;
constexpr int kIconSlot = 223;
constexpr int kFirstIconCanvas = 224;
constexpr int kFirstShadowSlot = 229;
constexpr int kFirstCounterSlot = 233;
constexpr int kMembers = 4;
constexpr int kCanvasW = 32, kCanvasH = 16;
constexpr int kCell = 16;
constexpr int kIconCell = 32;
constexpr int kSecondColourRow = 16;
constexpr int kNoneCellX = 160;  // two cells: the word shown for "no value"
constexpr int32_t kResetValue = 0x7FFFFFFF;
constexpr int kResetPos = 224;
constexpr int kMovingCopyDepth = 3;
constexpr int kMovingCopyRight = 229;  // the type that moves right; others move up

constexpr const char* kFontPath = "Graphic/Ui/Font/BattleNumeric.bmp.gz";
constexpr const char* kIconPath = "battle/effect/status.bmp.gz";
constexpr const char* kShadowPath = "battle/effect/shadow.tga.gz";

struct StatusIcon {
    int x, y, frameMask;
};
// Each entry gives the corner of its first frame in the icon picture; further frames follow to the
// right, 32 pixels apart. Entry 1 has four frames, ending at x 127, so entry 2 can start at x 128
// of the same row. The last entry has mask 0 and stays on the first frame of entry 0.
constexpr StatusIcon kStatusIcons[] = {
    {0, 0, 7}, {0, 32, 3}, {128, 32, 1}, {0, 64, 7}, {0, 96, 7}, {0, 128, 7}, {0, 0, 0},
};
constexpr int kIconCount = static_cast<int>(std::size(kStatusIcons));

BattleNumberDisplay g_displays[kDisplays];
bool g_prepared = false;
// The monochrome flag as the last shown number found it. Set-up compares against it but leaves it
// unchanged.
bool g_lastMonochrome = false;
constinit Hook<int()> g_messageLanguage{"GfxSetMessageLanguageQuery"};
const HookList kMessageLanguageHook{g_messageLanguage};

int g_counters[kMembers] = {};
// The icon and frame now on a member's canvas; -1 matches no valid icon, so the next request is
// copied.
struct ShownIcon {
    int icon, frame;
};
ShownIcon g_shownIcons[kMembers] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

// One record serves all members, so starting a copy for one member replaces another's. A member of
// -1 means no copy.
struct MovingCopy {
    int member = -1, type = 0, x = 0, y = 0;
} g_movingCopy;

bool Monochrome() { return wram::kMonochrome.Get() != 0; }

// The display a combatant call names, or -1 when its indexes are out of range.
int DisplayOf(int combatant, int extra) {
    if (combatant < 0 || combatant >= kCombatants) return -1;
    if (extra == -1) return combatant;
    // The combatant must be in range even though it does not affect the result here: extra 2 gives
    // display 12 for combatant 0 and 9 alike.
    if (extra >= 0 && extra < kExtras) return kCombatants + extra;
    return -1;
}

// The canvas is a single cell of its full size. It takes the palette of the picture it is filled
// from, because cells are copied as indices and would show other colours under a different
// palette.
void MakeCanvas(int slot, int w, int h, int paletteSlot) {
    GfxCreateBlankSlot(slot, w, h);
    GfxSetSlotCellSize(slot, w, h);
    GfxUploadTextureSlot(slot);
    GfxCopySlotPalette(slot, paletteSlot, 1);
}

// Copies palette indices of the font cell (16 digit, row) to strip x of a 64-pixel strip
// made of the display's two canvases.
void PutDigit(const BattleNumberDisplay& d, int stripX, int digit, int row) {
    // Strip x 48 lies in the second canvas, at x 16 there.
    const int canvas = stripX < kCanvasW ? 0 : 1;
    GfxCopySlotRect(d.slots[canvas], stripX - kCanvasW * canvas, 0, kFontSlot, kCell * digit, row, kCell, kCell, 0);
}

void CopyCanvasPalettes() {
    // Covers slots 195 to 222 and the four counters. The icon canvases are left out because they
    // use the icon picture's palette.
    for (int slot = kFirstDisplaySlot; slot < kFirstDisplaySlot + 2 * kDisplays; ++slot)
        GfxCopySlotPalette(slot, kFontSlot, 1);
    for (int m = 0; m < kMembers; ++m) GfxCopySlotPalette(kFirstCounterSlot + m, kFontSlot, 1);
}

}  // namespace

void GfxSetMessageLanguageQuery(GfxMessageLanguageQuery query) { g_messageLanguage = query; }

// An index out of range answers display 0, so there is a valid record in every case. The reference
// is to the live record, which later calls change.
const BattleNumberDisplay& GfxBattleNumberDisplay(int display) {
    return g_displays[display < 0 || display >= kDisplays ? 0 : display];
}

int GfxMemberCounter(int member) { return member >= 0 && member < kMembers ? g_counters[member] : 0; }

extern "C" {

void GfxSetUpBattleNumbers() {
    if (g_prepared) {
        // Once prepared, a call has work to do only if the monochrome flag differs from the one
        // the last shown number used. The canvases then get the font's palette again and the
        // numbers are reset.
        if (Monochrome() == g_lastMonochrome) return;
        CopyCanvasPalettes();
        GfxResetBattleNumber(-1);
        return;
    }
    // The font comes before the canvases, since MakeCanvas copies its palette.
    if (GfxSetTextureSlotSource(kFontSlot, kFontPath, kSlotKindBmp8)) GfxLoadTextureSlot(kFontSlot);
    for (int i = 0; i < kDisplays; ++i) {
        // Display 3 gets slots 201 and 202.
        g_displays[i].slots[0] = kFirstDisplaySlot + 2 * i;
        g_displays[i].slots[1] = kFirstDisplaySlot + 2 * i + 1;
        MakeCanvas(g_displays[i].slots[0], kCanvasW, kCanvasH, kFontSlot);
        MakeCanvas(g_displays[i].slots[1], kCanvasW, kCanvasH, kFontSlot);
    }
    for (int m = 0; m < kMembers; ++m) MakeCanvas(kFirstCounterSlot + m, kCanvasW, kCanvasH, kFontSlot);
    g_prepared = true;
    // The reset must follow the slot assignment, because it passes over slot numbers below 195.
    GfxResetBattleNumber(-1);
}

// Resets the records and the source rectangles, not the pixels: the old digits stay on the
// canvases until the next number clears them.
void GfxResetBattleNumber(int index) {
    if (index < -1 || index >= kDisplays) return;
    const int first = index == -1 ? 0 : index, last = index == -1 ? kDisplays - 1 : index;
    for (int i = first; i <= last; ++i) {
        BattleNumberDisplay& d = g_displays[i];
        d.value = kResetValue;
        d.x = d.y = kResetPos;
        for (int slot : d.slots) {
            TextureSlot* s = GfxGetTextureSlot(slot);
            // A display that has not been set up still holds slot 0; this keeps the reset from
            // resizing a slot that is not a canvas.
            if (!s || slot < kFirstDisplaySlot) continue;
            s->sourceX = s->sourceY = 0;
            s->drawWidth = kCanvasW;
            s->drawHeight = kCanvasH;
        }
    }
}

void GfxShowBattleNumber(int combatant, int value, int extra) {
    const int index = DisplayOf(combatant, extra);
    if (index < 0) return;
    // For members, the 16-bit word at kCurrentHp is also copied to their 32-byte record, low byte
    // first. It is that word and not the value argument, and it is copied even when an extra
    // display is chosen.
    if (combatant < kMembers) {
        const uint16_t v = wram::ElementAt(wram::kCurrentHp, combatant, 2).Get();
        EmuMapWrite8(wram::kNumberCopy + 32u * combatant, v & 0xFF);
        EmuMapWrite8(wram::kNumberCopy + 32u * combatant + 1, v >> 8);
    }
    BattleNumberDisplay& d = g_displays[index];
    if (d.slots[0] < kFirstDisplaySlot) return;  // not set up
    const bool mono = Monochrome();
    if (!g_lastMonochrome && mono) {
        GfxGreySlotPalette(d.slots[0]);
        GfxGreySlotPalette(d.slots[1]);
    }
    d.value = value;
    // Each show moves the display back to 224, 224, so GfxSetBattleNumberPos has to be called
    // after it.
    d.x = d.y = kResetPos;
    g_lastMonochrome = mono;
    // Both canvases are cleared first, or a shorter number would leave digits of a longer one
    // behind.
    for (int slot : d.slots) GfxFillSlotRect(slot, 0, 0, kCanvasW, kCanvasH, 0);
    // Tested before the bits are split, because -1 also has bit 15 set and would otherwise be
    // drawn as digits.
    if (value == -1) {
        const int row = g_messageLanguage() == 0 ? 0 : kSecondColourRow;
        // The word's two cells go to strip x 16 and 32, across the join of the canvases, which
        // centres it in the 64 pixels.
        GfxCopySlotRect(d.slots[0], kCell, 0, kFontSlot, kNoneCellX, row, kCell, kCell, 0);
        GfxCopySlotRect(d.slots[1], 0, 0, kFontSlot, kNoneCellX + kCell, row, kCell, kCell, 0);
    } else {
        const int row = (value & 0x8000) ? kSecondColourRow : 0;
        const int v = value & 0x7FFF;
        // Counts the digits, at most four. Above 9999 only the low four are shown: 12345 appears
        // as 2345.
        const int n = v >= 1000 ? 4 : v >= 100 ? 3 : v >= 10 ? 2 : 1;
        // Position d holds the digit of 10^(3 - d); leading zeros are skipped.
        static constexpr int kPlace[4] = {1000, 100, 10, 1};
        for (int pos = 3; pos >= 0; --pos) {
            // The units are drawn even when zero, so 0 shows one digit.
            if (pos != 3 && v / kPlace[pos] == 0) continue;
            // Numbers start at the left edge: for 45, n is 2, so the 5 goes to x 16 and the 4 to x
            // 0.
            PutDigit(d, kCell * (n - 4 + pos), v / kPlace[pos] % 10, row);
        }
    }
    for (int slot : d.slots) GfxRefreshTextureSlotRect(slot, 0, 0, kCanvasW, kCanvasH);
}

// Writes two entries, so the buffer needs room up to offset + 1. A display not yet set up gives 0
// for both.
void GfxGetBattleNumberTiles(uint16_t* out, int offset, int display) {
    if (!out || offset < 0 || display < 0 || display >= kDisplays) return;
    out[offset] = static_cast<uint16_t>(g_displays[display].slots[0]);
    out[offset + 1] = static_cast<uint16_t>(g_displays[display].slots[1]);
}

void GfxSetBattleNumberPos(int combatant, int x, int y, int extra) {
    const int index = DisplayOf(combatant, extra);
    if (index < 0) return;
    g_displays[index].x = x;
    g_displays[index].y = y;
}

void GfxLoadBattleShadows() {
    for (int m = 0; m < kMembers; ++m) {
        const int slot = kFirstShadowSlot + m;
        if (GfxSetTextureSlotSource(slot, kShadowPath, kSlotKindTgaRgba)) GfxLoadTextureSlot(slot);
        TextureSlot* s = GfxGetTextureSlot(slot);
        // The draw size is taken from the loaded picture, so the sprite shows all of it.
        s->drawWidth = static_cast<int16_t>(s->width);
        s->drawHeight = static_cast<int16_t>(s->height);
    }
}

void GfxLoadStatusIcons() {
    if (GfxSetTextureSlotSource(kIconSlot, kIconPath, kSlotKindBmp8)) GfxLoadTextureSlot(kIconSlot);
    for (int m = 0; m < kMembers; ++m) {
        MakeCanvas(kFirstIconCanvas + m, kIconCell, kIconCell, kIconSlot);
        g_counters[m] = 0;
        // The canvases have just been made blank, so the remembered icons must be forgotten or an
        // unchanged request would be skipped.
        g_shownIcons[m] = {-1, -1};
    }
    g_movingCopy.member = -1;
}

void GfxSetMemberCounter(int member, int n) {
    if (member < 0 || member >= kMembers || n == g_counters[member]) return;
    g_counters[member] = n;
    // The count is stored before this return, which is what makes GfxDrawMemberCounter stop
    // drawing; the canvas keeps its old digits.
    if (n <= 0) return;
    const int slot = kFirstCounterSlot + member;
    // For n 24 the number is 23: 3 goes to the right cell and 2 to the left. Both cells are
    // overwritten, zeros included, so no clearing is needed; n 1 shows 00 and n 101 shows 00
    // again.
    GfxCopySlotRect(slot, kCell, 0, kFontSlot, kCell * ((n - 1) % 10), 0, kCell, kCell, 0);
    GfxCopySlotRect(slot, 0, 0, kFontSlot, kCell * ((n - 1) / 10 % 10), 0, kCell, kCell, 0);
    GfxRefreshTextureSlotRect(slot, 0, 0, kCanvasW, kCanvasH);
}

void GfxDrawMemberCounter(int member, int x, int y, int depth, int flip) {
    if (member < 0 || member >= kMembers || g_counters[member] <= 0) return;
    const int slot = kFirstCounterSlot + member;
    const TextureSlot* s = GfxGetTextureSlot(slot);
    GfxDrawSlotSprite(slot, x + 8, y - 14, s->drawWidth, s->drawHeight, s->sourceX, s->sourceY, s->drawWidth,
                      s->drawHeight, depth, flip);
}

void GfxSetMemberStatusIcon(int member, int icon, int bits) {
    if (member < 0 || member >= kMembers || icon < 0 || icon >= kIconCount) return;
    const StatusIcon& row = kStatusIcons[icon];
    // Dropping the two low bits holds each frame for four counts, and the mask wraps the sequence.
    // With bits 22 the shifted value is 5, which gives frame 5 under mask 7 and frame 1 under mask
    // 3.
    const int frame = row.frameMask & (bits >> 2) & 7;
    ShownIcon& shown = g_shownIcons[member];
    if (shown.icon == icon && shown.frame == frame) return;
    const int canvas = kFirstIconCanvas + member;
    GfxCopySlotRect(canvas, 0, 0, kIconSlot, frame * kIconCell + row.x, row.y, kIconCell, kIconCell, 0);
    GfxSwapSlotTexture(canvas);
    GfxRefreshTextureSlotRect(canvas, 0, 0, kIconCell, kIconCell);
    shown = {icon, frame};
}

void GfxStartMovingCopy(int member, int type) {
    if (member < 0 || member >= kMembers) return;
    g_movingCopy = {member, type, 0, 0};
}

void GfxStepMovingCopy() {
    if (g_movingCopy.member < 0) return;
    // The offset grows by one pixel a call and has no limit here; it ends with a reset or a new
    // start.
    if (g_movingCopy.type == kMovingCopyRight) ++g_movingCopy.x;
    else --g_movingCopy.y;
}

void GfxResetMovingCopy() { g_movingCopy.member = -1; }

void GfxDrawMovingCopy(int member, int x, int y, int flip) {
    if (member < 0 || member != g_movingCopy.member) return;
    const int slot = 18 + member;
    const TextureSlot* s = GfxGetTextureSlot(slot);
    int h = s->drawHeight, vh = s->drawHeight;
    // The source and drawn heights grow together, 32 to 48, so the picture is not stretched.
    if (wram::kMovingCopyTall.Get() != 0 && s->drawHeight == 32) h += 16, vh += 16;
    static constexpr uint8_t kColour[4] = {255, 255, 255, 128};
    // A mirrored copy is drawn from its right edge with a negative width, and its x offset is
    // subtracted so that it moves left. With x 100, width 32 and offset 5 it runs from 127 back to
    // 95.
    if (flip & 1)
        GfxDrawSlotQuadColor(slot, x - g_movingCopy.x + s->drawWidth, y + g_movingCopy.y, -s->drawWidth, h, s->sourceX,
                             s->sourceY, s->drawWidth, vh, kMovingCopyDepth, kColour, 0);
    else
        GfxDrawSlotQuadColor(slot, x + g_movingCopy.x, y + g_movingCopy.y, s->drawWidth, h, s->sourceX, s->sourceY,
                             s->drawWidth, vh, kMovingCopyDepth, kColour, 0);
}

}  // extern "C"
