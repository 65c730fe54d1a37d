// Monster picture effects: colour subtraction over the monster pictures, the dissolve
// that eats one picture away in falling streaks, and the attachment picture of slot 10.
#include "render/monster_effects.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/hook.h"
#include "store/pacing.h"
#include "machine/memory_map.h"
#include "render/picture.h"
#include "render/quads.h"
#include "render/texture_slots.h"
#include "wram/render.h"

MeshAttachment g_meshAttachment = {};

namespace {

constexpr int kFirstMonsterSlot = 4, kLastMonsterSlot = 9;
constexpr int kAttachmentSlot = 10;
constexpr int kClearIndex = 255;
constexpr int kIdleSteps = 80;       // the dissolve waits this many calls
constexpr int kSlowUntil = 710;      // 15 frames a second below this count
constexpr int kRate60 = 1, kRate15 = 4;
constexpr int kMeshHeight = 300;

// The attachment's tables (both pictures use them).
constexpr int16_t kAttachmentOffsetX = 62, kAttachmentOffsetY = 95;
constexpr MeshAttachment::Rect kAttachmentRects[8] = {{2, 0, 60, 60}, {66, 0, 60, 60}, {130, 0, 60, 60}};
constexpr uint8_t kAttachmentFrames[8][2] = {{0, 3}, {1, 3}, {2, 3}};

DissolveState g_dissolve = {-1, 0, nullptr, 0, 0};
constinit Hook<void()> g_dissolveStartHook{"GfxSetDissolveStartHook"};
const HookList kDissolveStartHook{g_dissolveStartHook};
size_t g_capacity = 0;  // particles the buffer holds

void FreeParticles() {
    std::free(g_dissolve.particles);
    g_dissolve.particles = nullptr;
    g_capacity = 0;
}

bool IsPaletted(const TextureSlot& s) { return s.kind == kSlotKindBmp8 || s.kind == kSlotKindTgaMapped; }

// The palette indices of the slot's picture, top row first. A colour-mapped picture is
// expanded to RGBA at load, so its indices are read again from its file; the file must
// still describe a picture of the slot's size.
bool PictureIndices(const TextureSlot& s, std::string* out) {
    const size_t area = size_t(s.width) * s.height;
    if (IsPaletted(s) && s.pixels && uint64_t{s.paletteBytes} + area <= s.blockSize) {
        out->assign(reinterpret_cast<const char*>(s.pixels + s.paletteBytes), area);
        return true;
    }
    uint32_t size = 0;
    uint8_t* file = GfxReadWholeFile(s.fileName, nullptr, &size);
    if (!file) return false;
    GfxTgaInfo info;
    std::string error;
    bool ok = GfxParseTgaColourMapped(file, size, &info, &error) && info.width == s.width && info.height == s.height;
    if (ok) {
        out->resize(area);
        GfxDecodeTgaIndices(file, info, reinterpret_cast<uint8_t*>(out->data()));
    }
    std::free(file);
    return ok;
}

// The random-start modulus of a particle row: 5 for row 0, then 7, 9, 11, 13, 15, 7, ...
int RowModulus(int row) { return row == 0 ? 5 : 7 + 2 * ((row - 1) % 5); }

}  // namespace

const DissolveState& GfxDissolveState() { return g_dissolve; }

void GfxSetDissolveStartHook(GfxDissolveStartHook hook) { g_dissolveStartHook = hook; }

extern "C" {

void GfxTintMonsterImages(int r, int g, int b) {
    auto channel = [](int v) { return v > 255 ? 0 : 255 - v; };
    for (int slot = kFirstMonsterSlot; slot <= kLastMonsterSlot; ++slot) {
        if (!GfxHasSlotMesh(slot)) continue;
        GfxFillSlotMeshColorB(slot, 0, 0, 0, 0);
        GfxFillSlotMeshColorA(slot, channel(r), channel(g), channel(b), 255);
    }
}

void GfxStartMonsterDissolve(int slot) {
    g_dissolve.slot = slot;
    g_dissolve.counter = 0;
    if (slot == -1) return;
    TextureSlot* s = GfxGetTextureSlot(slot);
    std::string indices;
    // The particles cover the picture as it is; without a picture and its indices, or
    // without memory for the particles, there is no dissolve.
    if (!s || !s->pixels || s->kind != kSlotKindExpanded || s->width == 0 || s->height == 0 ||
        !PictureIndices(*s, &indices)) {
        g_dissolve.slot = -1;
        return;
    }
    GfxSetSlotMeshExtent(slot, s->width, kMeshHeight);
    const size_t count = size_t(s->width) * s->height;
    if (g_dissolve.particles && g_capacity < count) FreeParticles();
    if (!g_dissolve.particles) {
        g_dissolve.particles = static_cast<DissolveParticle*>(std::malloc(count * sizeof(DissolveParticle)));
        if (!g_dissolve.particles) {
            g_dissolve.slot = -1;
            return;
        }
        g_capacity = count;
    }
    g_dissolve.width = s->width;
    g_dissolve.height = s->height;
    DissolveParticle* p = g_dissolve.particles;
    for (int row = 0; row < s->height; ++row) {
        const int m = RowModulus(row);
        for (int column = 0; column < s->width; ++column, ++p) {
            p->x = static_cast<int16_t>(column);
            p->y = static_cast<int16_t>(row);
            p->dx = 0;
            p->dy = 2;
            p->index = static_cast<uint8_t>(indices[size_t(row) * s->width + column]);
            p->timer = static_cast<int16_t>(std::rand() % m - row + 255);
        }
    }
    GfxSetSlotCellSize(slot, s->width, s->height);
    GfxUploadTextureSlot(slot);
}

void GfxStepMonsterDissolve() {
    TextureSlot* s = GfxGetTextureSlot(g_dissolve.slot);
    const int counter = g_dissolve.counter;
    if (counter > kIdleSteps && counter % 2 == 0 && s && s->pixels && s->workingPalette && g_dissolve.particles &&
        s->width == g_dissolve.width && s->height == g_dissolve.height && s->kind == kSlotKindExpanded) {
        uint32_t clear;
        std::memcpy(&clear, s->workingPalette + 4 * kClearIndex, 4);
        const int width = g_dissolve.width;
        const int64_t area = int64_t(width) * g_dissolve.height;
        DissolveParticle* const particles = g_dissolve.particles;
        uint8_t* const pixels = s->pixels;
        const uint8_t* const palette = s->workingPalette;
        int smallestRow = g_dissolve.height - 1;
        bool any = false;
        // One sweep does both halves of a particle's step: its timer, then (once the timer
        // is out) its move. A particle's move reads nothing of the others', so this eats
        // the same pixels in the same order as counting every timer down first would.
        // The fields are read into locals once: the pixel stores below could alias them as
        // far as the compiler knows.
        for (int64_t i = 0; i < area; ++i) {
            DissolveParticle& p = particles[i];
            const int index = p.index;
            int timer = p.timer;
            if (index != kClearIndex && --timer <= 0) {
                timer = 0;
                p.dy = 2;
                p.dx = static_cast<int16_t>(p.dx == 0 ? 1 : p.dx == -2 ? 2 : -2);
            }
            p.timer = static_cast<int16_t>(timer);
            if (timer != 0) continue;
            if (!any) {
                smallestRow = static_cast<int>(i / width);
                any = true;
            }
            const int x = p.x, y = p.y, dx = p.dx, dy = p.dy;
            // Positions are checked only as a linear pixel number: a sideways step past
            // an edge lands on the neighbouring row, and nothing leaves the picture.
            const int64_t here = int64_t(y) * width + x;
            if (here < 0 || here >= area) continue;
            if (index >= 0) {
                // A pixel still of the particle's colour is eaten (written back unchanged
                // otherwise, which spares an unpredictable branch).
                uint32_t pixel, colour;
                std::memcpy(&pixel, pixels + 4 * here, 4);
                std::memcpy(&colour, palette + 4 * index, 4);
                pixel = pixel == colour ? clear : pixel;
                std::memcpy(pixels + 4 * here, &pixel, 4);
            }
            const int64_t there = int64_t(y + dy) * width + (x + dx);
            if (there < 0 || there >= area) continue;
            p.x = static_cast<int16_t>(x + dx);
            p.y = static_cast<int16_t>(y + dy);
            std::memcpy(pixels + 4 * there, &clear, 4);
        }
        GfxRefreshTextureSlotRect(g_dissolve.slot, 0, smallestRow, width, g_dissolve.height - smallestRow);
        AppSetFrameRate(counter < kSlowUntil ? kRate15 : kRate60, 2);
        AppResetFramePacing();
    }
    if (counter == 0) g_dissolveStartHook();
    ++g_dissolve.counter;
}

void GfxEndMonsterDissolve(int slot) {
    if (slot != g_dissolve.slot) return;
    FreeParticles();
    g_dissolve.slot = -1;
    g_dissolve.counter = 0;
    AppSetFrameRate(kRate60, 2);
}

void GfxUpdateDissolveOffset() {
    TextureSlot* s = GfxGetTextureSlot(g_dissolve.slot);
    if (g_dissolve.slot == -1 || !s) return;
    const uint16_t v = static_cast<uint16_t>(EmuMapRead8(0x020080A3) | (EmuMapRead8(0x020080A4) << 8));
    s->drawOffsetY = static_cast<uint16_t>(v + 32) <= 183 ? 0 : static_cast<int16_t>(v - 225);
}

void GfxLoadMonsterAttachment(int slot, int imageNumber) {
    if (slot < kFirstMonsterSlot || slot > kLastMonsterSlot) return;
    const char* path = imageNumber == 381   ? "battle/monster/mon17da.tga.gz"
                       : imageNumber == 279 ? "battle/monster/mon117a.tga.gz"
                                            : nullptr;
    if (!path) return;
    GfxSetTextureSlotName(kAttachmentSlot, path, kSlotKindTgaMapped);
    GfxLoadTextureSlot(kAttachmentSlot);
    TextureSlot* s = GfxGetTextureSlot(kAttachmentSlot);
    if (!s->pixels) return;
    s->drawOffsetX = kAttachmentOffsetX;
    s->drawOffsetY = kAttachmentOffsetY;
    s->drawWidth = static_cast<int16_t>(s->width);
    s->drawHeight = static_cast<int16_t>(s->height);
    MeshAttachment& at = g_meshAttachment;
    std::memcpy(at.rects, kAttachmentRects, sizeof at.rects);
    std::memcpy(at.frames, kAttachmentFrames, sizeof at.frames);
    at.speed = 1;
    at.targetSlot = slot;
    at.pictureSlot = kAttachmentSlot;
}

void GfxReleaseMonsterAttachment(int slot) {
    // Without an attachment the record is all zero: nothing to release.
    if (g_meshAttachment.pictureSlot != kAttachmentSlot || slot != g_meshAttachment.targetSlot) return;
    g_meshAttachment = MeshAttachment{};
    GfxReleaseTextureSlot(kAttachmentSlot);
}

}  // extern "C"
