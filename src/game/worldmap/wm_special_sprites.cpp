// The draw hook of the world map's special sprite slots.
#include "game/worldmap/wm_special_sprites.h"

#include <algorithm>
#include <cstdint>

#include "game/worldmap/worldmap_draw.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/memory_map.h"
#include "render/char_sheets.h"
#include "render/quads.h"
#include "render/sheet_upload.h"
#include "render/texture_slots.h"
#include "wram/worldmap.h"

namespace {

// Builds a flat list of texture and quad operations from the eight slot records, then runs it
// against the texture slots. BuildSlot picks a layout by sheet number, and the same code serves
// both passes: the upload pass emits source rectangles, the draw pass emits quads. A slot's load
// op comes before its other ops, because RunOp clips each rectangle to the size of the picture in
// the texture slot. The back flag travels by reference through the slots and is stored again only
// after a draw pass.
constexpr const char* kFigurePicture = "character/chare6.tga.gz";  // sheet 230

constexpr int kFrontDepth = 255, kBackDepth = 245;

// Frame heights of sheets 233 and 235, frames 86-89.
constexpr int kTallFrameHeights[4] = {35, 50, 81, 98};
// Sheet 234 by (frame + 1) & 7: bits 0-2 the cell, bit 7 mirrored.
constexpr uint8_t kSheet234Codes[8] = {2, 5, 128, 131, 1, 4, 0, 3};
// Sheet 253, frames 73-76.
constexpr uint8_t kSheet253Cells[4] = {10, 9, 11, 10};
// Sheet 254, frames 0-37: bits 0-5 the cell, bit 6 mirrored; frames 0-18 use cell 0.
constexpr uint8_t kSheet254Codes[38] = {0, 0, 0, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                        0, 1, 2, 3,  4,  5,  16, 17, 18, 19, 20, 21, 80, 81, 82, 83, 84, 85, 6};
// The rider's offset on sheet 254 by frame (dx, dy).
constexpr int8_t kRiderOffsets[38][2] = {
    {0, 0}, {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},
    {0, 0}, {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 0},  {0, 2},
    {0, 4}, {0, 6},  {0, 2},  {0, 4},  {0, 6},  {6, 2},  {6, 4},  {6, 6},  {6, 2},  {6, 4},
    {6, 6}, {-6, 2}, {-6, 4}, {-6, 6}, {-6, 2}, {-6, 4}, {-6, 6}, {0, 4},
};
// The character sheets' cell by frame & 0x3F.
constexpr uint8_t kCharacterCells[64] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 38, 21, 22, 35,
    24, 25, 26, 19, 29, 20, 30, 28, 18, 27, 31, 32, 33, 34, 36, 37, 49, 39, 38, 49, 49, 49,
    49, 49, 41, 40, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49, 49,
};

// A sprite's corner on the virtual screen: the handheld position doubled, less its
// anchor, held inside the integer range.
int32_t Corner(int32_t position, int32_t anchor) {
    // Example: position 100 with anchor 40 gives 160. The 64-bit sum keeps the doubling from
    // overflowing before the clamp.
    const int64_t v = 2 * int64_t{position} - anchor;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

class Builder {
public:
    // Setting the count to 0 discards the previous pass, as the list object is reused.
    Builder(WmSpriteDrawList* out, bool upload) : out_(out), upload_(upload) { out_->count = 0; }

    void LoadTga(int slot) { Push(Op(WmSpriteOpKind::LoadTga, slot)); }
    void LoadSheet(int slot, int sheet) {
        WmSpriteOp op = Op(WmSpriteOpKind::LoadSheet, slot);
        op.sheet = sheet;
        Push(op);
    }
    // The upload pass uploads (uu, uv, uuw, uvh); the draw pass draws source (u, v, uw, vh)
    // at (x, y, w, h).
    void Layer(int slot, int uu, int uv, int uuw, int uvh, int x, int y, int w, int h, int u, int v, int uw, int vh,
               int z, bool mirror, WmSpriteOpKind kind = WmSpriteOpKind::Quad) {
        // The requested kind matters only when drawing; in the upload pass each layer becomes an
        // Upload op without a destination.
        WmSpriteOp op = Op(upload_ ? WmSpriteOpKind::Upload : kind, slot);
        if (upload_) {
            op.u = uu, op.v = uv, op.uw = uuw, op.vh = uvh;
        } else {
            op.x = x, op.y = y, op.w = w, op.h = h;
            op.u = u, op.v = v, op.uw = uw, op.vh = vh;
            op.z = z;
            op.mirror = mirror ? 1 : 0;
        }
        Push(op);
    }
    // A layer whose upload rectangle is its source rectangle.
    void Simple(int slot, int x, int y, int w, int h, int u, int v, int uw, int vh, bool mirror,
                WmSpriteOpKind kind = WmSpriteOpKind::Quad) {
        Layer(slot, u, v, uw, vh, x, y, w, h, u, v, uw, vh, kFrontDepth, mirror, kind);
    }
    void Float(int slot, float x, float y, float w, float h, int z) {
        WmSpriteOp op = Op(WmSpriteOpKind::QuadFloat, slot);
        op.fx = x, op.fy = y, op.fw = w, op.fh = h;
        op.u = 0, op.v = 0, op.uw = 80, op.vh = 64;
        op.z = z;
        Push(op);
    }
    void UploadOnly(int slot, int u, int v, int uw, int vh) {
        WmSpriteOp op = Op(WmSpriteOpKind::Upload, slot);
        op.u = u, op.v = v, op.uw = uw, op.vh = vh;
        Push(op);
    }

private:
    static WmSpriteOp Op(WmSpriteOpKind kind, int slot) {
        WmSpriteOp op{};
        op.kind = kind;
        op.slot = static_cast<int16_t>(slot);
        return op;
    }
    void Push(const WmSpriteOp& op) {
        // A full list drops further ops. The longest layout, the mount, pushes two loads and three
        // layers, so eight slots need at most 40 of the 64 places.
        if (out_->count < WmSpriteDrawList::kCapacity) out_->ops[out_->count++] = op;
    }
    WmSpriteDrawList* out_;
    bool upload_;
};

// The large figure of sheets 237 and 239, scaled or not.
void BuildFigure(Builder& b, const WmSpecialSpriteSlotRecord& s, int t, int frame, bool upload, int32_t& backFlag) {
    int z = kFrontDepth;
    bool drawn = true;
    if (!upload) {
        // The flag acts on the first figure of a draw pass only: 1 puts it at the back depth, any
        // other nonzero value hides it, and the reset below returns later figures to the front.
        // The upload pass leaves the flag alone, so the draw pass still finds it.
        if (backFlag == 1)
            z = kBackDepth;
        else if (backFlag != 0)
            drawn = false;
        backFlag = 0;
    }
    if (s.scale == 0.0f) {
        const int32_t x = Corner(s.x, 40), y = Corner(s.y, 104);
        int h = 64;
        // These frames are cut off at screen row 208 instead of being squeezed, since the source
        // height shrinks too. With s.y 132, y is 160 and 48 rows remain; from y 208 down nothing
        // is drawn.
        if (frame >= 103 && frame <= 105) h = static_cast<int>(std::clamp<int64_t>(208 - int64_t{y}, 0, 64));
        if (h == 0) return;
        if (upload) {
            b.UploadOnly(t, 0, 0, 80, h);
        } else if (drawn) {
            b.Layer(t, 0, 0, 80, h, x, y, 80, h, 0, 0, 80, h, z, false);
        }
        return;
    }
    if (upload) {
        b.UploadOnly(t, 0, 0, 80, 64);
        return;
    }
    if (!drawn) return;
    // A scaled figure takes its place as given, without the doubling and anchor of Corner: either
    // the float screen position or the plain x and y. Scale 0.5 makes it 40 by 32.
    if (s.hasScreenPosition == 1) {
        b.Float(t, s.screenX, s.screenY, s.scale * 80.0f, s.scale * 64.0f, z);
        return;
    }
    // Converting a float outside the int range is undefined; 2147483520 is the largest float below
    // 2^31.
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -2147483520.0f, 2147483520.0f)); };
    b.Layer(t, 0, 0, 80, 64, s.x, s.y, whole(s.scale * 80.0f), whole(s.scale * 64.0f), 0, 0, 80, 64, z, false);
}

// The mount with its rider, three layers; frames past its tables draw nothing.
void BuildMount(Builder& b, const WmSpecialSpriteSlotRecord& s, int t, int frame, int leaderSheet) {
    if (frame >= 38) return;
    // Example: frame 31 has code 80, which is cell 16 mirrored, so u is 0 and v is 80. Cells are
    // 48 by 80, 16 to a row.
    const int k = kSheet254Codes[frame], c = k & 0x3F;
    const bool mirror = (k & 0x40) != 0;
    const int u = (c % 16) * 48, v = (c / 16) * 80;
    const int32_t x = Corner(s.x, 40), y = Corner(s.y, 136);
    const int hf = c == 6 ? 61 : 80;
    // The rider's sheet goes into the next texture slot. If the next sprite slot is in use too,
    // its own load op comes later in the list and takes that texture slot over.
    b.LoadSheet(t + 1, leaderSheet == 17 ? 0 : leaderSheet);
    b.Layer(t, u, v, 48, 80, x, y, 48, 80, u + 1, v + 1, 46, 78, kFrontDepth, mirror);
    const int dx = kRiderOffsets[frame][0], dy = kRiderOffsets[frame][1];
    // The rider goes between the two mount layers. All three share one depth, so their order in
    // the list has to stay as it is.
    b.Layer(t + 1, 192, 0, 48, 36, x + dx, y + dy + 10, 48, 36, 192, 0, 48, 36, kFrontDepth, false);
    b.Layer(t, u, v + 160, 48, hf, x, y, 48, hf, u + 1, v + 161, 46, hf - 2, kFrontDepth, mirror);
}

void BuildSlot(Builder& b, const WmSpecialSpriteSlotRecord& s, int t, bool upload, int32_t& backFlag,
               int leaderSheet) {
    const int sheet = s.spriteId / 256, frame = s.spriteId & 0xFF;
    if (sheet == 230)
        b.LoadTga(t);
    else
        b.LoadSheet(t, sheet);
    switch (sheet) {
    case 230:
        b.Simple(t, Corner(s.x, 16), Corner(s.y, 96), 48, 32, ((frame - 36) / 2 % 6) * 48, 0, 48, 32, false);
        return;
    case 232:
        if (frame >= 91 && frame <= 94) b.Simple(t, Corner(s.x, 32), Corner(s.y, 112), 32, 32, (frame - 91) * 32, 0, 32, 32, false);
        return;
    case 233:
    case 235:
        if (frame >= 86 && frame <= 89) {
            const int h = kTallFrameHeights[frame - 86];
            // Adding h to the anchor keeps the bottom edge at 2 * s.y - 56 for all four heights,
            // so the sprite grows upwards from frame to frame.
            b.Simple(t, Corner(s.x, 64), Corner(s.y, 56 + h), 64, h, (frame - 86) * 64, 0, 64, h, false);
        }
        return;
    case 234: {
        // Example: frame 1 looks up index 2, code 128, which is cell 0 mirrored; frame 0 gives
        // cell 5, at u 64 and v 32.
        const int k = kSheet234Codes[(frame + 1) & 7], c = k & 7;
        b.Simple(t, Corner(s.x, 32), Corner(s.y, 104), 32, 32, (c % 3) * 32, (c / 3) * 32, 32, 32, (k & 0x80) != 0);
        return;
    }
    case 236:
    case 238: {
        // A 64-pixel square drawn from the 62 pixels inside each 64-pixel cell.
        const int n = frame - 1;
        // Example: frame 10 makes n 9, the second cell of the second row, with its source starting
        // at (65, 65).
        b.Simple(t, Corner(s.x, 40), Corner(s.y, 128), 64, 64, (n % 8) * 64 + 1, (n / 8) * 64 + 1, 62, 62, false);
        return;
    }
    case 237:
    case 239:
        BuildFigure(b, s, t, frame, upload, backFlag);
        return;
    case 240:
        b.Simple(t, Corner(s.x, 40), Corner(s.y, 128), 64, 64, (frame - 95) * 64, 0, 64, 64, false);
        return;
    case 241: {
        // From n 4 on, the cell number steps back by two and the image is mirrored: frames 82 and
        // 83 reuse cells 2 and 3.
        const int n = frame - 78, m = n >= 4 ? 1 : 0;
        b.Simple(t, Corner(s.x, 40), Corner(s.y, 128), 48, 64, (n - 2 * m) * 48, 0, 48, 64, m != 0);
        return;
    }
    case 253: {
        if (frame < 73 || frame > 76) return;
        const int c = kSheet253Cells[frame - 73], u = (c % 8) * 64, v = (c / 8) * 64;
        const int32_t x = Corner(s.x, 48), y = Corner(s.y, 128);
        // Two layers at the same place, the second taken 192 pixels further right on the sheet.
        // Frame 73 is cell 10, so they come from u 128 and u 320, both at v 64. The upload covers
        // the full cell while the quad leaves out its one-pixel border.
        b.Layer(t, u, v, 64, 64, x, y, 64, 64, u + 1, v + 1, 62, 62, kFrontDepth, false);
        b.Layer(t, u + 192, v, 64, 64, x, y, 64, 64, u + 193, v + 1, 62, 62, kFrontDepth, false);
        return;
    }
    case 254:
        BuildMount(b, s, t, frame, leaderSheet);
        return;
    default: {
        // Bit 6 of the frame only mirrors: frame 71 shows cell 7, the same as frame 7, flipped.
        // Ten cells make a row, so cell 38 lies at u 384, v 144.
        const int c = kCharacterCells[frame & 0x3F], u = (c % 10) * 48, v = (c / 10) * 48;
        b.Simple(t, Corner(s.x, 40), Corner(s.y, 112), 48, 48, u, v, 48, 48, (frame & 0x40) != 0,
                 WmSpriteOpKind::QuadHiRes);
        return;
    }
    }
}

// Cuts [start, start + length) to [0, limit); answers the cut at the start and the new
// length (0 when nothing is left).
void ClipSpan(int32_t& start, int32_t& length, int limit, int64_t& cutStart, int64_t& cutEnd) {
    // Example: start -8 and length 32 against limit 100 give start 0, length 24, cutStart 8 and
    // cutEnd 0. When nothing is left, start keeps its old value and only length becomes 0.
    const int64_t a = start, e = int64_t{start} + length;
    const int64_t a2 = std::max<int64_t>(a, 0), e2 = std::min<int64_t>(e, limit);
    cutStart = a2 - a;
    cutEnd = e - e2;
    if (e2 <= a2) {
        length = 0;
        return;
    }
    start = static_cast<int32_t>(a2);
    length = static_cast<int32_t>(e2 - a2);
}

// Takes the op by value, so clipping changes this copy and not the list.
void RunOp(WmSpriteOp op) {
    switch (op.kind) {
    case WmSpriteOpKind::LoadTga:
        if (GfxSetTextureSlotSource(op.slot, kFigurePicture, kSlotKindTgaMapped)) GfxLoadTextureSlot(op.slot);
        return;
    case WmSpriteOpKind::LoadSheet:
        GfxLoadCharacterSheetById(op.slot, op.sheet, 0);
        return;
    default:
        break;
    }
    const TextureSlot* s = GfxGetTextureSlot(op.slot);
    // The size is read only now, after the slot's load op has run; a missing texture slot or an
    // empty clipped rectangle skips the op.
    if (!s || !WmClipSpriteOp(&op, s->width, s->height)) return;
    switch (op.kind) {
    case WmSpriteOpKind::Upload:
        GfxUploadSlotRectCells(op.slot, op.u, op.v, op.uw, op.vh);
        return;
    case WmSpriteOpKind::Quad:
        GfxDrawSlotSprite(op.slot, op.x, op.y, op.w, op.h, op.u, op.v, op.uw, op.vh, op.z, op.mirror);
        return;
    case WmSpriteOpKind::QuadHiRes:
        GfxDrawSlotSpriteInset(op.slot, op.x, op.y, op.w, op.h, op.u, op.v, op.uw, op.vh, op.z, op.mirror);
        return;
    case WmSpriteOpKind::QuadFloat:
        GfxDrawSlotQuadF(op.slot, op.fx, op.fy, op.fw, op.fh, op.u, op.v, op.uw, op.vh, op.z);
        return;
    default:
        return;
    }
}

WmSpriteDrawList g_list;  // one pass at a time, on the main thread

}  // namespace

void WmBuildSpecialSpriteDrawList(const WmSpecialSpriteSlotRecord* slots, int upload, int32_t backFlag,
                                  int leaderSheet, WmSpriteDrawList* out) {
    Builder b(out, upload != 0);
    for (int i = 0; i < 8; ++i) {
        // An unused record adds no ops, but the others keep their texture slots, which follow the
        // index and not the number drawn.
        if (slots[i].kind != kWmSpecialSpriteKind) continue;
        BuildSlot(b, slots[i], kWmSpecialSpriteTextureSlot + i, upload != 0, backFlag, leaderSheet);
    }
    out->backFlagAfter = backFlag;
}

bool WmClipSpriteOp(WmSpriteOp* op, int width, int height) {
    if (op->kind == WmSpriteOpKind::LoadTga || op->kind == WmSpriteOpKind::LoadSheet) return true;
    if (op->uw <= 0 || op->vh <= 0) return false;
    const int32_t uw = op->uw, vh = op->vh;
    int64_t left, right, top, bottom;
    ClipSpan(op->u, op->uw, width, left, right);
    ClipSpan(op->v, op->vh, height, top, bottom);
    if (op->uw == 0 || op->vh == 0) return false;
    // Leaving early keeps an uncut destination exactly as it was, without a rounding step.
    if (left == 0 && right == 0 && top == 0 && bottom == 0) return true;
    // Cuts of the source move the destination's edges in proportion; a mirrored quad
    // shows the source's left edge on its right.
    const int64_t before = op->mirror ? right : left;
    if (op->kind == WmSpriteOpKind::QuadFloat) {
        // The offset needs the width from before the cut, so fx is moved before fw shrinks; the
        // same order holds for the height and for the integer branch.
        op->fx += static_cast<float>(before) * op->fw / static_cast<float>(uw);
        op->fw = op->fw * static_cast<float>(op->uw) / static_cast<float>(uw);
        op->fy += static_cast<float>(top) * op->fh / static_cast<float>(vh);
        op->fh = op->fh * static_cast<float>(op->vh) / static_cast<float>(vh);
    } else if (op->kind != WmSpriteOpKind::Upload) {
        // Example: x 100, w 128 and a 64-pixel source at u -16 lose 16 source pixels on the left,
        // giving x 132 and w 96. Mirrored, the cut falls on the right, so x stays 100 and w is
        // still 96.
        op->x = static_cast<int32_t>(op->x + before * op->w / uw);
        op->w = static_cast<int32_t>(int64_t{op->w} * op->uw / uw);
        op->y = static_cast<int32_t>(op->y + top * op->h / vh);
        op->h = static_cast<int32_t>(int64_t{op->h} * op->vh / vh);
    }
    return true;
}

extern "C" {

void WmDrawSpecialSprites(int upload) {
    WmBuildSpecialSpriteDrawList(WmSpecialSpriteSlot, upload, WmSpriteBackFlag, wram::kWmLeaderGraphics.Get(),
                                 &g_list);
    for (int i = 0; i < g_list.count; ++i) RunOp(g_list.ops[i]);
    // The upload pass stops here: storing the flag or clearing the slots now would take them from
    // the draw pass.
    if (upload) return;
    WmSpriteBackFlag = g_list.backFlagAfter;
    if (WmSpriteAutoClear != 0) WmClearSpecialSpriteSlots();
}

}  // extern "C"
