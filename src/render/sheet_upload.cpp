// Character sheet uploads, masks and cell drawing.
#include "render/sheet_upload.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/hook.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "render/char_sheets.h"
#include "render/field_sprites.h"
#include "render/quads.h"
#include "render/screen_offsets.h"
#include "render/texture_slots.h"
#include "wram/render.h"

namespace {

// 256 entries of 4 bytes. PixelRgba indexes with a byte times 4, at most 1020, so any index stays
// inside a palette of this size.
constexpr uint32_t kPaletteBytes = 1024;
constexpr int kStripRows = 8;
constexpr int kMaskGrid = 32;      // layer 0's metatile size in screen pixels
constexpr int kMaskCellsX = 1024;  // mask cells start at this column of the mask picture
// A sheet 512 pixels wide has 32 cells in a row, so 1024 bits reach 32 rows, or 512 pixels down.
constexpr int kDirtyBits = 1024;
constexpr int kDirtyCell = 16;

// UploadPiece sets the byte to 1 when it picks a mask cell, GfxUploadSheetCellsMasked counts it up
// while nothing is masked, and the strip upload returns it to 0.
uint8_t g_pending[kSheetCount];
constinit Hook<int32_t()> g_leaderMaskMode{"GfxSetLeaderMaskModeQuery"};
const HookList kLeaderMaskModeHook{g_leaderMaskMode};
uint8_t g_selectionOn = 0;
// Sheet indexes end at 127, so 255 matches none and leaves the decision in SheetApplies to the map
// number.
int g_selectedSheet = 255;

// Cached character palettes: characters 0x00..0x0D and 0xFF.
uint8_t g_cachedBase[kCachedCharacterCount][kPaletteBytes];
// Copied from the base at the first fill and again at later reloads, so a change made here lasts
// until the next GfxReloadCharacterPalettes.
uint8_t g_cachedWorking[kCachedCharacterCount][kPaletteBytes];
bool g_cacheFilled = false;

// The loaded flag is set only after a successful read, so a file that failed is tried again at the
// next request.
struct PaletteVariant {
    int key;  // character x 256 + variant
    const char* path;
    bool loaded;
    uint8_t palette[kPaletteBytes];
};
// Found by a linear search on the key: character 0x0D with variant 1 gives 13 x 256 + 1 = 0x0D01,
// the second record.
PaletteVariant g_variants[] = {
    {0x0D00, "character/char0d_p.bmp.gz", false, {}}, {0x0D01, "character/char0d_z.bmp.gz", false, {}},
    {0x0D02, "character/char0d_b.bmp.gz", false, {}}, {0x0A00, "character/char0a_p.bmp.gz", false, {}},
    {0x0A01, "character/char0a_z.bmp.gz", false, {}}, {0x0A02, "character/char0a_b.bmp.gz", false, {}},
};

// Guards the subtraction of kFirstSheetSlot wherever a slot number from a caller becomes an index
// into g_pending.
bool IsSheetSlot(int slot) { return slot >= kFirstSheetSlot && slot <= kLastSheetSlot; }
// In these two kinds the block starts with the palette, and one index byte per pixel follows it.
bool IsPaletted(const TextureSlot* s) { return s->kind == kSlotKindBmp8 || s->kind == kSlotKindTgaMapped; }

// The index picture (paletted) or RGBA picture (kind 7) lies wholly inside the block.
bool HasWholePicture(const TextureSlot* s) {
    if (!s || !s->pixels) return false;
    // Widened to 64 bits before multiplying, so neither the product nor the sums and the factor 4
    // below can wrap and let a short block pass.
    const uint64_t area = uint64_t{s->width} * s->height;
    if (IsPaletted(s)) return s->paletteBytes + area <= s->blockSize;
    if (s->kind == kSlotKindExpanded) return area * 4 <= s->blockSize;
    return false;
}

// The palette conversions go through: the working palette, else the block palette
// padded to 256 entries.
void ConversionPalette(const TextureSlot* s, uint8_t* out) {
    if (s->workingPalette) {
        std::memcpy(out, s->workingPalette, kPaletteBytes);
        return;
    }
    // Cleared first because the block palette may be short: with 16 entries only 64 bytes are
    // copied, and indexes 16 to 255 then read as transparent black.
    std::memset(out, 0, kPaletteBytes);
    std::memcpy(out, s->pixels, std::min<uint32_t>(s->paletteBytes, kPaletteBytes));
}

// RGBA of picture pixel (x, y), inside the picture.
const uint8_t* PixelRgba(const TextureSlot* s, const uint8_t* palette, int x, int y) {
    const size_t i = size_t(y) * s->width + x;
    // Index 5 picks palette bytes 20 to 23. Kind 7 pixels carry their own RGBA, so the palette
    // argument is not used for them.
    if (IsPaletted(s)) return palette + 4 * s->pixels[s->paletteBytes + i];
    return s->pixels + 4 * i;
}

// Writes to whichever texture is bound, so the caller binds first. The rows must lie inside the
// picture. The buffer belongs to the caller, which lets successive strips reuse its memory.
void UploadRows(TextureSlot* s, const uint8_t* palette, int y0, int rows, std::vector<uint8_t>& buf) {
    buf.resize(size_t(s->width) * rows * 4);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < s->width; ++x)
            std::memcpy(&buf[(size_t(y) * s->width + x) * 4], PixelRgba(s, palette, x, y0 + y), 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, s->width, rows, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
}

CharacterSheetState* StateOfSheet(int sheet) { return GfxGetSheetState(kFirstSheetSlot + sheet); }

// The size covers the masks of both texture buffers, so the change is still noticed when the slot
// turns to its other texture.
void MarkDirty(CharacterSheetState* st) {
    if (st) std::memset(st->dirtyMask, 0xFF, sizeof st->dirtyMask);
}

// Calls f(bit) for every cell bit a rectangle touches after clipping it to the sheet.
template <typename F>
void ForDirtyBits(int sheet, int x, int y, int w, int h, F f) {
    if (sheet < 0 || sheet >= kSheetCount) return;
    const TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + sheet);
    if (!s || s->width == 0 || s->height == 0) return;
    x = std::clamp(x, 0, s->width - 1);
    y = std::clamp(y, 0, s->height - 1);
    w = std::min(w, s->width - x);
    h = std::min(h, s->height - y);
    if (w <= 0 || h <= 0) return;
    // With a sheet 256 pixels wide a row has 16 cells. A rectangle at x = 30, y = 16, 4 wide and 1
    // high touches columns 30 / 16 = 1 and 33 / 16 = 2 in row 1, giving bits 17 and 18.
    const int perRow = s->width / kDirtyCell;
    for (int cy = y / kDirtyCell; cy <= (y + h - 1) / kDirtyCell; ++cy)
        for (int cx = x / kDirtyCell; cx <= (x + w - 1) / kDirtyCell; ++cx) {
            const int bit = cx + cy * perRow;
            // Cells past the last bit are skipped rather than written, which keeps the callers
            // inside the mask array.
            if (bit >= 0 && bit < kDirtyBits) f(bit);
        }
}

// C++ division rounds toward zero, which would put positions -31 to 31 in one grid cell. This
// rounds down for a positive b: FloorDiv(-1, 32) is -1 and FloorMod(-1, 32) is 31.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

uint8_t Wram(uint32_t address) { return EmuMapRead8(address); }

// Layer 0's metatile at a metatile column and row (wrapped by the layer's size masks and
// kept inside the layer's 16 KB).
int Layer0Metatile(int column, int row) {
    // The size masks wrap the map and also turn a negative column into a valid one: -1 with mask
    // 15 gives 15. The constants then bound the address to 64 rows of 256 bytes, whatever the
    // masks hold.
    const int c = column & wram::kLayer0WidthMask.Get() & 0xFF;
    const int r = row & wram::kLayer0HeightMask.Get() & 0x3F;
    return Wram(wram::kLayerMap0 + uint32_t(r) * 256 + uint32_t(c));
}

// The mask cell of a metatile by the map's own exceptions; -1 for none.
int MapRule(int m, int column) {
    // Without an exception the metatile number is also the mask cell number. Cells 192 and 208 are
    // the first cells of rows 12 and 13 in the 16-wide mask grid.
    switch (GfxGetMapId()) {
    case 97:
        // A piece column is one field tile, so the leader's tile x is the player's column.
        if (column == 10 && wram::kPartyTileX.Get() == 10) {
            if (m == 49) return 192;
            if (m == 37) return 208;
        }
        break;
    case 98:
        // No mask here, so the sprite piece stays fully visible.
        if (m == 31 && column == 10) return -1;
        break;
    case 176:
        if (column == 14) {
            if (m == 29) return 192;
            if (m == 17) return 208;
        }
        break;
    case 372:
        if (column == 47) {
            if (m == 31) return 192;
            if (m == 19) return 208;
        }
        break;
    case 394:
        // This is a real cell, number 0, and not the answer for none: the piece is still masked,
        // with that cell's pixels.
        if (m == 63 && column == 8) return 0;
        break;
    default:
        break;
    }
    return m;
}

// Metatiles whose first attribute is 0xFF hide sprites only on map 420, and only for
// the occlusion modes paired with them.
int Map420Rule(int m) {
    if (GfxGetMapId() != 420) return -1;
    // The characters serve as metatile numbers: 39, 38, 37 and 36, paired with occlusion modes 27
    // to 30. A match needs both halves of one pair, so metatile 39 under mode 28 gives no mask.
    static const int kPairs[4][2] = {{'\'', 27}, {'&', 28}, {'%', 29}, {'$', 30}};
    for (const auto& p : kPairs)
        if (m == p[0] && g_occlusionOverrideMode == p[1]) return 251;
    return -1;
}

// The mask cell that hides the piece whose top-left lies at layer-0 screen position
// (X, Y); -1 for none.
int ChooseMaskCell(int X, int Y) {
    const TextureSlot* mask = GfxGetTextureSlot(kSheetMaskSlot);
    if (!mask || !mask->pixels) return -1;
    // With both size masks zero any position would wrap to metatile (0, 0), so no mask is chosen.
    if (wram::kLayer0WidthMask.Get() == 0 && wram::kLayer0HeightMask.Get() == 0) return -1;
    const int column = FloorDiv(X, kMaskGrid);
    // The map row read is the piece's grid row plus 2: Y = 70 lies in grid row 2 and reads row 4.
    // Only the lookup is shifted; UploadPiece takes the offset inside the cell from Y itself.
    const int row = FloorDiv(Y, kMaskGrid) + 2;
    const int m = Layer0Metatile(column, row);
    const bool flag = g_occlusionOverrideFlag != 0;
    const bool b2 = Wram(wram::kMaskFlagB2) == 1;
    // Tested before the other rules, so for such a metatile neither the leader's mode nor the
    // attribute bits matter.
    if (Wram(wram::kMetatileAttrA + m) == 0xFF) return Map420Rule(m);
    const int32_t leaderMaskMode = g_leaderMaskMode();
    // Either of the two top bits together with a non-zero mode takes the leader's rules, and this
    // branch returns on every path. The attribute rules further down apply only when it is not
    // entered.
    if ((Wram(wram::kMaskFlagsB8) & 0xC0) != 0 && leaderMaskMode != 0) {
        if (leaderMaskMode == 2) return -1;
        // This value applies the mask at once, before the player's own metatile is looked at.
        if ((wram::kTileAnimFlags.Get() & 0x1F) == 13) return MapRule(m, column);
        if (!flag) {
            // Without the override flag the metatile the player is on can cancel the mask: when
            // its first attribute is 0xFF, or when bit 2 of its second attribute is set while b2
            // holds.
            const int v = Wram(wram::kPlayerMetatile);
            if (Wram(wram::kMetatileAttrA + v) == 0xFF || ((Wram(wram::kMetatileAttrB + v) & 4) && b2)) return -1;
        }
        return MapRule(m, column);
    }
    const int a = Wram(wram::kMetatileAttrB + m);
    // True means that no mask cell is used and the sprite piece stays visible, since the function
    // then answers -1.
    bool hidden;
    if (flag) {
        // With the override flag the metatile one row further down selects the rule and the
        // metatile itself is tested by it. For a = 1, a value of 2 below gives no mask, while a
        // value of 0 below applies it.
        const int below = Wram(wram::kMetatileAttrB + Layer0Metatile(column, row + 1));
        if (below & 4)
            hidden = b2;
        else if ((below & 3) == 2)
            hidden = (a & 7) == 1;
        else if ((below & 3) == 3)
            hidden = a == 247 ? false : (a & 2) == 0;
        else
            hidden = !(a == 247 || (a & 7) == 1);
    } else {
        // Without the flag only the metatile's own bit 2 counts, and only while b2 holds;
        // otherwise the mask applies.
        hidden = (a & 4) && b2;
    }
    return hidden ? -1 : MapRule(m, column);
}

// Uploads one piece of a sprite: screen offset (px, py) inside the sprite, size pw x ph,
// the sprite's source rectangle (u, v, w) and flip; X, Y the piece's layer-0 position.
// Answers 1 when a mask cell hid part of it.
int UploadPiece(int slot, int X, int Y, int px, int py, int pw, int ph, int u, int v, int w, int flip) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    uint8_t& pending = g_pending[slot - kFirstSheetSlot];
    const int e = ChooseMaskCell(X, Y);
    // A clean sheet already shows the full picture, so an unmasked piece needs no upload. While
    // the sheet is pending the piece is uploaded even without a mask, because its texture may
    // still have holes from an earlier call.
    if (e < 0 && pending == 0) return 0;
    if (!HasWholePicture(s)) return 0;

    // A flipped sprite takes its pieces from the far end of the source: u = 0, w = 64, px = 0, pw
    // = 32 gives su = 32, so the leftmost screen piece comes from the right half.
    const int su = flip ? u + w - px - pw : u + px;
    const int sv = v + py;
    // Clip the target to the sheet.
    const int x0 = std::max(su, 0), y0 = std::max(sv, 0);
    const int x1 = std::min(su + pw, int{s->width}), y1 = std::min(sv + ph, int{s->height});
    int hid = 0;
    // Recorded before the empty-rectangle test, so a piece that picks a cell counts as masked even
    // when its source lies wholly outside the sheet.
    if (e >= 0) {
        pending = 1;
        hid = 1;
    }
    if (x1 <= x0 || y1 <= y0) return hid;

    uint8_t palette[kPaletteBytes];
    ConversionPalette(s, palette);
    const TextureSlot* mask = GfxGetTextureSlot(kSheetMaskSlot);
    // A chosen cell implies that the mask slot exists, so e must be tested before mask is
    // dereferenced. If the mask picture cannot be read, the piece is uploaded whole.
    const bool maskReadable = e >= 0 && IsPaletted(mask) && HasWholePicture(mask);
    // Cells stand 16 to a row: e = 18 gives column 2, row 1, so its corner is at (1024 + 64, 32).
    // For e = -1 the results are not used.
    const int cellX = kMaskCellsX + kMaskGrid * (e % 16), cellY = kMaskGrid * (e / 16);
    // ForGridPieces cuts pieces at multiples of 32, so offset plus piece size is at most 32 and
    // the reads stay inside one mask cell.
    const int offX = FloorMod(X, kMaskGrid), offY = FloorMod(Y, kMaskGrid);

    std::vector<uint8_t> buf(size_t(x1 - x0) * (y1 - y0) * 4);
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx) {
            uint8_t* out = &buf[(size_t(ty - y0) * (x1 - x0) + (tx - x0)) * 4];
            bool masked = false;
            if (e >= 0 && maskReadable) {
                const int i = tx - su;                      // column inside the piece
                // The mask lies in screen space while tx runs through the sheet, so a flipped
                // piece reads the mask backwards: with pw = 32, sheet column 0 of the piece is
                // tested against screen column 31.
                const int sx = flip ? pw - 1 - i : i;        // its screen column inside the piece
                const int mx = cellX + offX + sx, my = cellY + offY + (ty - sv);
                // Positions outside the mask picture count as unmasked.
                if (mx < mask->width && my < mask->height)
                    masked = mask->pixels[mask->paletteBytes + size_t(my) * mask->width + mx] != 0;
            }
            // Any non-zero mask index makes a hole of four zero bytes. Only the texture is
            // changed; the sheet in memory keeps its pixels, which is what later lets the picture
            // be restored.
            if (masked)
                std::memset(out, 0, 4);
            else
                std::memcpy(out, PixelRgba(s, palette, tx, ty), 4);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, buf.data());
    s->bufferFlags |= 2;
    return hid;
}

// Pieces of a span cut along the 32-pixel grid: the first up to the next multiple of
// 32, then 32 at a time.
template <typename F>
void ForGridPieces(int start, int length, F f) {
    // A start of 20 and a length of 50 give (0, 12), (12, 32) and (44, 6). A negative start works
    // through FloorMod: -5 gives a first piece of 5. The step is at least 1, so the loop ends, and
    // a length of 0 or less makes no call.
    int offset = 0;
    while (offset < length) {
        const int step = std::min(kMaskGrid - FloorMod(start + offset, kMaskGrid), length - offset);
        f(offset, step);
        offset += step;
    }
}

bool FileIs(const TextureSlot* s, const char* name) { return std::strcmp(s->fileName, name) == 0; }

// The selected sheet passes on any map. Otherwise the map decides: three maps admit every sheet,
// and map 139 admits those not loaded from the three named files.
bool SheetApplies(int sheet, const TextureSlot* s) {
    if (g_selectedSheet == sheet) return true;
    const int map = GfxGetMapId();
    if (map == 76 || map == 141 || map == 142) return true;
    if (map == 139)
        return !FileIs(s, "character/char02.bmp.gz") && !FileIs(s, "character/char03.bmp.gz") &&
               !FileIs(s, "character/char05.bmp.gz");
    return false;
}

// A slot without a working palette is left alone, and its block palette stays in use.
void CopyPaletteInto(TextureSlot* s, const uint8_t* palette) {
    if (s->workingPalette) std::memcpy(s->workingPalette, palette, kPaletteBytes);
}


// -1 selects all cells or corners; any other number outside the range matches nothing and changes
// nothing. Components keep their low 8 bits, so 256 becomes 0. Corner k is vertex k of
// GfxDrawColouredQuad: (x, y + h), (x + w, y + h), (x, y), (x + w, y).
void SetCorner(uint8_t (*colours)[16], int cell, int corner, int r, int g, int b, int a) {
    for (int c = 0; c < 16; ++c) {
        if (cell != -1 && c != cell) continue;
        for (int k = 0; k < 4; ++k) {
            if (corner != -1 && k != corner) continue;
            uint8_t* p = &colours[c][4 * k];
            p[0] = static_cast<uint8_t>(r);
            p[1] = static_cast<uint8_t>(g);
            p[2] = static_cast<uint8_t>(b);
            p[3] = static_cast<uint8_t>(a);
        }
    }
}

}  // namespace

void GfxSetLeaderMaskModeQuery(GfxLeaderMaskModeQuery query) { g_leaderMaskMode = query; }

// The pointer refers to the live byte: writing kSheetPendingFull through it makes the next masked
// upload that reaches the sheet's texture send the whole picture first.
uint8_t* GfxSheetPending(int slot) { return IsSheetSlot(slot) ? &g_pending[slot - kFirstSheetSlot] : nullptr; }

extern "C" {

// ---- strip uploads and selection ------------------------------------------------------

void GfxUploadSheetStrips(int sheet) {
    if (sheet < 0 || sheet >= kSheetCount) return;
    TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + sheet);
    uint8_t& pending = g_pending[sheet];
    // Leaves the pending byte as it is, so a request made before the texture exists is kept for a
    // later call.
    if (!s->pixels || s->texture == -1 || pending == 0) return;
    if (HasWholePicture(s)) {
        uint8_t palette[kPaletteBytes];
        ConversionPalette(s, palette);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
        std::vector<uint8_t> buf;
        // The last strip takes what remains: a height of 100 gives twelve strips of 8 rows and one
        // of 4.
        for (int y = 0; y < s->height; y += kStripRows)
            UploadRows(s, palette, y, std::min(kStripRows, s->height - y), buf);
    }
    // Also cleared when the block does not hold a whole picture, so the upload is not attempted
    // again until something sets the byte.
    pending = 0;
}

void GfxUploadAllSheetStrips() {
    for (int i = 0; i < kSheetCount; ++i) GfxUploadSheetStrips(i);
}

// Drops the request without uploading, so holes already in the texture stay there.
void GfxClearSheetPending(int slot) {
    if (IsSheetSlot(slot)) g_pending[slot - kFirstSheetSlot] = 0;
}

void GfxEnableSheetSelection() { g_selectionOn = 1; }
int GfxIsSheetSelectionOn() { return g_selectionOn; }

void GfxSelectSheet(int index) {
    if (g_selectionOn) g_selectedSheet = index;
}

int GfxGetSelectedSheet() { return g_selectedSheet; }

void GfxResetSheetSelection() {
    g_selectionOn = 0;
    g_selectedSheet = 255;
    // A sheet that is no longer selected may stop passing SheetApplies, and its pending byte would
    // then stop counting. Uploading now fills the holes that masking left.
    GfxUploadAllSheetStrips();
}

// ---- masked and battle uploads -----------------------------------------------------------

void GfxUploadSheetCellsForTile(int tile, int x, int y) {
    if (tile < 0 || tile >= kObjTileImageCount) return;
    const ObjTileImage& b = g_objTileImages[tile];
    if (b.slot == -1) return;
    // Set before the masked upload, which reads both through ChooseMaskCell. They are not put back
    // afterwards, so they hold for later calls too. A mode of -1 makes the masked upload return
    // without drawing.
    g_occlusionOverrideMode = b.occlusionMode;
    g_occlusionOverrideFlag = b.occlusionFlag;
    GfxUploadSheetCellsMasked(b.slot, x, y, b.u, b.v, b.w, b.h, b.flip);
}

void GfxUploadSheetCellsMasked(int slot, int x, int y, int u, int v, int w, int h, int flip) {
    if (!IsSheetSlot(slot)) return;
    const int sheet = slot - kFirstSheetSlot;
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!SheetApplies(sheet, s)) return;
    if (g_occlusionOverrideMode == -1) return;
    if (!(IsPaletted(s) || s->kind == kSlotKindExpanded) || !s->pixels) return;
    uint8_t& pending = g_pending[sheet];
    // The swap comes before the texture is tested and bound, so the uploads below go to the
    // texture the slot holds after it.
    if (pending) GfxSwapSlotTexture(slot);
    if (s->texture == -1) return;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(s->texture));
    // Must run before the pieces: a full upload after them would overwrite the holes they cut. It
    // also resets the byte, which a masked piece then sets to 1 again.
    if (pending == kSheetPendingFull) GfxUploadSheetStrips(sheet);

    // Position in the layer at twice its own scale, the scale of the 32-pixel grid: a scroll of
    // 100, no offset and x = 40 give 240, which lies in grid column 7, 16 pixels in.
    const int X = 2 * int{wram::kLayer0ScrollX.Get()} + 2 * GfxGetScreenOffsetX(0) + x;
    const int Y = 2 * int{wram::kLayer0ScrollY.Get()} + 2 * GfxGetScreenOffsetY(0) + y;
    int sum = 0;
    ForGridPieces(Y, h, [&](int py, int ph) {
        ForGridPieces(X, w, [&](int px, int pw) {
            sum += UploadPiece(slot, X + px, Y + py, px, py, pw, ph, u, v, w, flip);
        });
    });
    // Counts calls in a row without a masked piece. After the last masked call the byte is 1,
    // seven unmasked calls bring it to 8, and the next one uploads the whole sheet and ends the
    // cycle.
    if (sum == 0 && pending >= 1 && pending < kSheetPendingFull) ++pending;
}

void GfxUploadBattleSheetCells() {
    const uint8_t* oam = EmuMemory::Oam();
    const uint8_t shown = Wram(wram::kBattleSheetShown);
    for (int i = 127; i >= 0; --i) {
        const uint8_t* e = oam + 8 * i;
        const uint16_t a0 = static_cast<uint16_t>(e[0] | e[1] << 8);
        const uint16_t a1 = static_cast<uint16_t>(e[2] | e[3] << 8);
        const uint16_t a2 = static_cast<uint16_t>(e[4] | e[5] << 8);
        // Only entries with both top bits set in the first and in the second halfword are taken.
        // In those the low nine bits of the third halfword are used as a texture slot number.
        if ((a0 >> 14) != 3 || (a1 >> 14) != 3) continue;
        const int tile = a2 & 0x1FF;
        // A tile number with its own binding in the tile table is not a direct slot number, so it
        // is passed over.
        if (tile < kObjTileImageCount && g_objTileImages[tile].slot != -1) continue;
        if (!IsSheetSlot(tile)) continue;
        const int sheet = tile - kFirstSheetSlot;
        // The shown byte is consulted for sheets 0 to 4 only; higher sheets go on to the dirty
        // test without it.
        if (sheet <= 4 && !(shown >> sheet & 1)) continue;
        TextureSlot* s = GfxGetTextureSlot(tile);
        const int x = s->sourceX + 1, y = s->sourceY + 1, w = s->drawWidth - 2, h = s->drawHeight - 1;
        if (!GfxAnySheetDirtyRect(sheet, x, y, w, h, s->bufferFlags & 1)) continue;
        GfxSwapSlotTexture(tile);
        // Leaves before the dirty bits are cleared, so the cells are still due when a texture
        // exists.
        if (s->texture == -1) continue;
        GfxRefreshTextureSlotRect(tile, x, y, w, h);
        // The buffer bit is read again here instead of being kept from the test above, so the
        // cleared mask belongs to the buffer that is current after the swap.
        GfxClearSheetDirtyRect(sheet, x, y, w, h, s->bufferFlags & 1);
    }
}

// ---- dirty cells -------------------------------------------------------------------------

int GfxAnySheetDirtyRect(int sheet, int x, int y, int w, int h, int buffer) {
    CharacterSheetState* st = StateOfSheet(sheet);
    if (!st || buffer < 0 || buffer > 1) return 0;
    bool any = false;
    // Bit 18 is byte 2, bit 2. Every touched cell is visited; the result is true if at least one
    // was dirty.
    ForDirtyBits(sheet, x, y, w, h, [&](int bit) { any |= (st->dirtyMask[buffer][bit / 8] >> (bit % 8) & 1) != 0; });
    return any ? 1 : 0;
}

void GfxClearSheetDirtyRect(int sheet, int x, int y, int w, int h, int buffer) {
    CharacterSheetState* st = StateOfSheet(sheet);
    if (!st || buffer < 0 || buffer > 1) return;
    ForDirtyBits(sheet, x, y, w, h,
                 [&](int bit) { st->dirtyMask[buffer][bit / 8] &= static_cast<uint8_t>(~(1u << (bit % 8))); });
}

void GfxUploadSlotRectCells(int slot, int u, int v, int w, int h) {
    if (slot < kFirstSheetSlot || slot > 146) return;
    const TextureSlot* s = GfxGetTextureSlot(slot);
    const int sheet = slot - kFirstSheetSlot;
    const int buffer = s->bufferFlags & 1;
    // The dirty bits are cleared only after the refresh below, so a call that stops here leaves
    // them for a later one. No swap takes place, which is why the buffer number can be read once.
    if (s->texture == -1 || !GfxAnySheetDirtyRect(sheet, u, v, w, h, buffer)) return;
    GfxRefreshTextureSlotRect(slot, u, v, w, h);
    GfxClearSheetDirtyRect(sheet, u, v, w, h, buffer);
}

// ---- character palette cache and variants -----------------------------------------------------

void GfxReloadCharacterPalettes() {
    char path[64];
    if (!g_cacheFilled) {
        for (int i = 0; i < kCachedCharacterCount; ++i) {
            // Place 14 names the file charff, and the other places use their own number: 10 gives
            // char0a.
            std::snprintf(path, sizeof path, "character/char%02x.bmp.gz", i == 14 ? 0xFF : i);
            GfxLoadPaletteFile(g_cachedBase[i], path);
            std::memcpy(g_cachedWorking[i], g_cachedBase[i], kPaletteBytes);
        }
        g_cacheFilled = true;
        return;
    }
    for (int i = 0; i < kCachedCharacterCount; ++i) {
        std::memcpy(g_cachedWorking[i], g_cachedBase[i], kPaletteBytes);
        std::snprintf(path, sizeof path, "character/char%02x.bmp.gz", i == 14 ? 0xFF : i);
        // The search does not stop at the first match, because several slots may hold the same
        // character's file.
        for (int slot = kFirstSheetSlot; slot <= kLastSheetSlot; ++slot) {
            TextureSlot* s = GfxGetTextureSlot(slot);
            if (!s->pixels || !FileIs(s, path)) continue;
            // White tint and zero add colour are neutral, so the sheet returns to its base colours
            // along with the palette.
            GfxSetSheetTintColor(slot, 255, 255, 255, 255);
            GfxSetSheetAddColor(slot, 0, 0, 0, 0);
            if (i == 14) {
                // Unbinding the party sheet's record makes GfxDrawSheetAnimCells return at once
                // until it is bound again. Sheets beyond the party have no such record.
                if (slot - kFirstSheetSlot < kPartySheetCount)
                    GfxGetPartySheet(slot - kFirstSheetSlot)->animation.slot = -1;
                GfxSetSheetParam(slot, -1);
            }
            // The palette is replaced before the sheet is marked dirty, so the upload that follows
            // converts with the restored colours.
            CopyPaletteInto(s, g_cachedWorking[i]);
            GfxMarkSheetDirty(slot);
        }
    }
}

int GfxIsCharacterPaletteCacheFilled() { return g_cacheFilled ? 1 : 0; }

void GfxApplyCachedCharPalette(int slot, int character) {
    // Place 14 is refused because it holds character 0xFF; its palette is reached through
    // GfxCopyCachedFfPalette.
    if (!IsSheetSlot(slot) || character < 0 || character >= 14 || !g_cacheFilled) return;
    CopyPaletteInto(GfxGetTextureSlot(slot), g_cachedWorking[character]);
    GfxMarkSheetDirty(slot);
}

void GfxCopyCachedFfPalette(uint8_t* out) {
    if (out && g_cacheFilled) std::memcpy(out, g_cachedWorking[14], kPaletteBytes);
}

int GfxLoadPaletteVariant(uint8_t* out, int character, int variant) {
    const int key = character * 256 + variant;
    for (PaletteVariant& pv : g_variants) {
        if (pv.key != key) continue;
        if (!pv.loaded) {
            // Read into a local buffer first, so a failed read leaves the stored record untouched.
            uint8_t palette[kPaletteBytes];
            if (!GfxLoadPaletteFile(palette, pv.path)) return 0;
            std::memcpy(pv.palette, palette, kPaletteBytes);
            pv.loaded = true;
        }
        if (out) std::memcpy(out, pv.palette, kPaletteBytes);
        return 1;
    }
    return 0;
}

void GfxPreloadPaletteVariants(int character) {
    uint8_t scratch[kPaletteBytes];
    // The copies in scratch are thrown away; what matters is that the palettes stay in g_variants,
    // so later requests need no file.
    for (int v = 0; v < 3; ++v)
        if (!GfxLoadPaletteVariant(scratch, character, v)) break;
}

// ---- sheet animation records ---------------------------------------------------------------

void GfxInitSheetAnim(SheetAnimation* record, int slot) {
    if (!record) return;
    // For a slot outside the sheets only the binding is cleared, and the record's other fields
    // keep their values.
    record->slot = -1;
    if (!IsSheetSlot(slot)) return;
    *record = SheetAnimation{};
    record->slot = slot;
    // Needed after the reset, whose default for these colours is 0 and would multiply the picture
    // to nothing. 255 leaves it unchanged, and the added colours stay 0.
    std::memset(record->colorA, 255, sizeof record->colorA);
}

void GfxSetSheetAnimCornerA(SheetAnimation* record, int cell, int corner, int r, int g, int b, int a) {
    if (record) SetCorner(record->colorA, cell, corner, r, g, b, a);
}

void GfxSetSheetAnimCornerB(SheetAnimation* record, int cell, int corner, int r, int g, int b, int a) {
    if (record) SetCorner(record->colorB, cell, corner, r, g, b, a);
}

void GfxDrawSheetAnimCells(SheetAnimation* record, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                           int flip) {
    if (!record || record->slot == -1) return;
    const int slot = record->slot;
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s) return;
    // Texture rectangles in sevenths of a texel, so that every outer edge lies 3/7 of a
    // texel inside the rectangle.
    if (!record->waveFlag) {
        // Mirrors the quad on the screen instead of in the texture: x = 100, w = 64 becomes x =
        // 164, w = -64.
        if (flip) {
            x += w;
            w = -w;
        }
        // With u = 16 and uw = 32 the rectangle runs from 115 to 333 sevenths, about 16.43 to
        // 47.57, so linear filtering at the edge draws less on neighbouring cells. The whole quad
        // takes its colours from cell 0, corner 0.
        GfxDrawSlotQuadTwoPassScaled(slot, x, y, w, h, 7 * u + 3, 7 * v + 3, 7 * uw - 6, 7 * vh - 6, z, &s->texture,
                                     record->colorA[0], record->colorB[0], 7, 7);
        return;
    }
    // Whole division, so the sizes should be multiples of 4 for the grid to reach the far edges.
    const int cw = w / 4, ch = h / 4, cu = uw / 4, cv = vh / 4;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // In the grid the cells keep their places on the screen and the texture runs
            // backwards: u = 0, uw = 64 gives cell 0 a start of 64 and a width of -16.
            const int uj = flip ? u + uw - j * cu : u + j * cu;
            const int width = flip ? -cu : cu;
            int u7 = 7 * uj, uw7 = 7 * width, v7 = 7 * (v + i * cv), vh7 = 7 * cv;
            // Only the outer edges are inset. Unflipped with u = 0 and uw = 64, the first cell
            // starts at 3 and is 109 wide, ending at 112, exactly where the second begins, so the
            // picture has no seam inside.
            if (j == 0) {
                u7 += 3;
                uw7 -= 3;
            }
            if (j == 3) uw7 -= 3;
            if (i == 0) {
                v7 += 3;
                vh7 -= 3;
            }
            if (i == 3) vh7 -= 3;
            const int cell = 4 * i + j;
            // Each cell moves its own four corners, so neighbours need equal offsets at a shared
            // corner or the picture tears there.
            GfxDrawColouredQuadTwoPassScaled(slot, x + j * cw, y + i * ch, cw, ch, u7, v7, uw7, vh7, z,
                                             record->colorA[cell], record->colorB[cell], record->offsets[cell], 7);
        }
}

// ---- two-pass draws ------------------------------------------------------------------------

void GfxDrawSlotQuadTwoPass(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                            int32_t* texture, const uint8_t* colourA, const uint8_t* colourB) {
    GfxDrawSlotQuadTwoPassScaled(slot, x, y, w, h, u, v, uw, vh, z, texture, colourA, colourB, 1, 1);
}

void GfxDrawColouredQuadTwoPass(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                const uint8_t* coloursA, const uint8_t* coloursB, const int16_t* offsets) {
    GfxDrawColouredQuadTwoPassScaled(slot, x, y, w, h, u, v, uw, vh, z, coloursA, coloursB, offsets, 1);
}

void GfxDrawColouredQuad(int texture, int x, int y, int w, int h, int u, int v, int uw, int vh, int texWidth,
                         int texHeight, int z, const uint8_t* colours, const int16_t* offsets) {
    // Also keeps the divisions by the texture size below from dividing by zero.
    if (!colours || !offsets || texWidth == 0 || texHeight == 0) return;
    // The depth test, alpha function, filters, wrap modes and texture environment set here remain
    // in force after the return; only the client arrays are turned off again.
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glAlphaFunc(GL_GREATER, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    const float fx = x, fy = y, fw = w, fh = h, fz = z;
    // The order bottom left, bottom right, top left, top right makes the four vertices a triangle
    // strip. Offsets, texture coordinates and colours follow the same order and must change
    // together.
    const float vert[12] = {fx + offsets[0],      fy + fh + offsets[1], fz, fx + fw + offsets[2], fy + fh + offsets[3],
                            fz,                   fx + offsets[4],      fy + offsets[5],      fz,
                            fx + fw + offsets[6], fy + offsets[7],      fz};
    const float tw = static_cast<float>(texWidth), th = static_cast<float>(texHeight);
    const float tex[8] = {u / tw, (v + vh) / th, (u + uw) / tw, (v + vh) / th, u / tw, v / th, (u + uw) / tw, v / th};
    float col[16];
    for (int i = 0; i < 16; ++i) col[i] = colours[i] / 255.0f;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // The arrays are local, which works because glDrawArrays reads them before it returns. The
    // pointers are plain memory addresses only while no array buffer is bound.
    glVertexPointer(3, GL_FLOAT, 0, vert);
    glTexCoordPointer(2, GL_FLOAT, 0, tex);
    glColorPointer(4, GL_FLOAT, 0, col);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

// ---- battle bookkeeping ---------------------------------------------------------------------

void GfxSyncBattleSheet(int sheet) {
    PartySheet* p = GfxGetPartySheet(sheet);
    TextureSlot* s = GfxGetTextureSlot(kFirstSheetSlot + sheet);
    if (!p || !s || !s->pixels) return;
    CharacterSheetState* st = StateOfSheet(sheet);
    const uint32_t blockPalette = std::min<uint32_t>(s->paletteBytes, kPaletteBytes);
    // State 2 turns into 0 before the test, so both lead to the restore, while a state such as 1
    // leaves the colours alone. The state stays 0, so later calls restore again.
    if (p->colourState == 2) p->colourState = 0;
    if (p->colourState == 0) {
        // 8 bytes are the first two palette entries; the palette state below governs the whole
        // palette.
        if (s->workingPalette) std::memcpy(s->workingPalette, s->pixels, std::min<uint32_t>(8, blockPalette));
        MarkDirty(st);
    }
    if (p->paletteState == 2) p->paletteState = 0;
    if (p->paletteState == 0) {
        if (s->workingPalette) std::memcpy(s->workingPalette, s->pixels, blockPalette);
        MarkDirty(st);
    }
}

void GfxRestoreBattleSheets() {
    for (int m = 0; m < kPartySheetCount; ++m) {
        const int slot = kFirstSheetSlot + m;
        TextureSlot* s = GfxGetTextureSlot(slot);
        PartySheet* p = GfxGetPartySheet(m);
        if (!s->pixels) continue;
        if (p->sheetLoaded && HasWholePicture(s) && IsPaletted(s)) {
            // Bounded by the saved buffer and by the picture, so a sheet larger than the buffer
            // gets only its first pixels back.
            const size_t n = std::min<size_t>(kSavedSheetPixels, size_t{s->width} * s->height);
            std::memcpy(s->pixels + s->paletteBytes, p->work.savedPixels, n);
        }
        // Pixels and palette are both restored before the refresh below, so the texture is rebuilt
        // from the restored picture.
        if (s->workingPalette) std::memcpy(s->workingPalette, s->pixels, std::min<uint32_t>(s->paletteBytes, kPaletteBytes));
        GfxSwapSlotTexture(slot);
        if (s->texture != -1) GfxRefreshTextureSlotRect(slot, 0, 0, -1, -1);
        if (CharacterSheetState* st = StateOfSheet(m)) std::memset(st->dirtyMask, 0, sizeof st->dirtyMask);
        // The saved pixels are thus copied back once; a further call skips them until the flag is
        // set again.
        p->sheetLoaded = 0;
    }
}

}  // extern "C"

void GfxDrawSlotQuadTwoPassScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                  int32_t* texture, const uint8_t* colourA, const uint8_t* colourB, int scaleX,
                                  int scaleY) {
    TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s || !texture || !colourA || !colourB) return;
    GfxDrawSlotQuadColorScaled(slot, x, y, w, h, u, v, uw, vh, z, colourA, 0, scaleX, scaleY);
    // The second pass borrows the slot: the caller's texture stands in its field during the draw,
    // and the slot's own is put back afterwards.
    const int32_t own = s->texture;
    s->texture = *texture;
    // Adds the second colour, weighted by its alpha, on top of the first pass. The usual blending
    // must return afterwards, or later draws would brighten instead of cover.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    GfxDrawSlotQuadColorScaled(slot, x, y, w, h, u, v, uw, vh, z, colourB, 0, scaleX, scaleY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The draw may leave a different texture in the field, so it is handed back to the caller.
    // GfxDrawSheetAnimCells passes the slot's own field as that variable; since the caller's
    // variable is written last, the value from the draw survives there too.
    const int32_t made = s->texture;
    s->texture = own;
    *texture = made;
}

void GfxDrawColouredQuadTwoPassScaled(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, int z,
                                      const uint8_t* coloursA, const uint8_t* coloursB, const int16_t* offsets,
                                      int scale) {
    const TextureSlot* s = GfxGetTextureSlot(slot);
    if (!s || s->texture == -1 || scale <= 0) return;
    // Scaling the texture size instead of the rectangle keeps the fractions: for a width of 256 at
    // scale 7, u = 115 becomes 115 / 1792, the same as 16.43 / 256.
    const int tw = s->width * scale, th = s->height * scale;
    GfxDrawColouredQuad(s->texture, x, y, w, h, u, v, uw, vh, tw, th, z, coloursA, offsets);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    GfxDrawColouredQuad(s->texture, x, y, w, h, u, v, uw, vh, tw, th, z, coloursB, offsets);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GfxResetCharacterPaletteCache() {
    // Until GfxReloadCharacterPalettes reads the files again, GfxApplyCachedCharPalette and
    // GfxCopyCachedFfPalette do nothing.
    g_cacheFilled = false;
    std::memset(g_cachedBase, 0, sizeof g_cachedBase);
    std::memset(g_cachedWorking, 0, sizeof g_cachedWorking);
    for (PaletteVariant& pv : g_variants) pv.loaded = false;
}

// The cached palettes of character place 0..14 (14 holds character 0xFF): the base
// palette or its working copy; null outside.
uint8_t* GfxCachedCharacterPalette(int place, bool base) {
    if (place < 0 || place >= kCachedCharacterCount) return nullptr;
    // Points into the cache itself, so writing to the working copy changes what
    // GfxApplyCachedCharPalette hands out, but not sheets that already received it.
    return base ? g_cachedBase[place] : g_cachedWorking[place];
}
