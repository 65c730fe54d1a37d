// Level 0 of a decoded picture as RGBA.
#include "render/picture_upload.h"

#include <GL/glew.h>

#include <algorithm>

#include "render/gl_palette.h"
#include "render/picture.h"

namespace {

// Brings level 0 of a picture to four RGBA bytes per pixel, in a vector or in the bound 2D
// texture. Both entry points go through CheckedLayout first, which derives a Layout from the
// picture's format fields and rejects a level too short for it, so the copy loops can trust their
// pixel count. RGBA levels are uploaded straight from the picture, while the other layouts are
// converted into a staging buffer first.
enum class Layout { kNone, kRgba, kBgr, kRgba4444, kPaletted };

Layout LayoutOf(const cBaseTexture& p) {
    // Paletted must be tested first: cPng gives such pictures the format kGlRgba, which describes
    // the palette entries and would otherwise select kRgba here.
    if (p.GetInternalFormat() == kGlColorIndex8Ext) return Layout::kPaletted;
    if (p.GetType() == kGlUnsignedShort4444) return Layout::kRgba4444;
    if (p.GetFormat() == kGlRgb) return Layout::kBgr;
    if (p.GetFormat() == kGlRgba) return Layout::kRgba;
    return Layout::kNone;
}

size_t BytesNeeded(Layout layout, size_t pixels) {
    switch (layout) {
        case Layout::kRgba: return pixels * 4;
        case Layout::kBgr: return pixels * 3;
        case Layout::kRgba4444: return pixels * 2;
        case Layout::kPaletted: return kPicturePaletteBytes + pixels;
        case Layout::kNone: break;
    }
    return 0;
}

// The level's layout when its bytes hold the whole picture, else kNone.
Layout CheckedLayout(const cBaseTexture* p, size_t* pixels) {
    if (!p || !p->GetData(0)) return Layout::kNone;
    const size_t w = p->GetWidth(0), h = p->GetHeight(0);
    if (w == 0 || h == 0) return Layout::kNone;
    const Layout layout = LayoutOf(*p);
    // kNone needs 0 bytes and would pass the size test, so it is checked on its own. A 64 x 64
    // paletted level needs 1024 + 4096 = 5120 bytes.
    if (layout == Layout::kNone || p->GetSize(0) < BytesNeeded(layout, w * h)) return Layout::kNone;
    *pixels = w * h;
    return layout;
}

}  // namespace

bool GfxPictureToRgba(const cBaseTexture* picture, std::vector<uint8_t>& out) {
    out.clear();
    size_t n = 0;
    const Layout layout = CheckedLayout(picture, &n);
    if (layout == Layout::kNone) return false;
    out.resize(n * 4);
    const uint8_t* src = picture->GetData(0);
    uint8_t* dst = out.data();
    switch (layout) {
        case Layout::kRgba:
            std::copy(src, src + n * 4, dst);
            break;
        case Layout::kBgr:
            for (size_t i = 0; i < n; ++i, src += 3, dst += 4) {
                dst[0] = src[2];
                dst[1] = src[1];
                dst[2] = src[0];
                dst[3] = 255;
            }
            break;
        case Layout::kRgba4444:
            for (size_t i = 0; i < n; ++i, src += 2, dst += 4) {
                // Low byte first, red in the top four bits. Multiplying by 17 spreads 0..15 over
                // 0..255: bytes 8C F0 give 0xF08C, which becomes 255, 0, 136, 204.
                const unsigned v = src[0] | (src[1] << 8);
                dst[0] = static_cast<uint8_t>(((v >> 12) & 15) * 17);
                dst[1] = static_cast<uint8_t>(((v >> 8) & 15) * 17);
                dst[2] = static_cast<uint8_t>(((v >> 4) & 15) * 17);
                dst[3] = static_cast<uint8_t>((v & 15) * 17);
            }
            break;
        case Layout::kPaletted:
            GfxExpandPalette8(src, src + kPicturePaletteBytes, n, dst);
            break;
        case Layout::kNone:
            break;
    }
    return true;
}

bool GfxUploadPictureRgba(const cBaseTexture* picture) {
    size_t n = 0;
    const Layout layout = CheckedLayout(picture, &n);
    if (layout == Layout::kNone) return false;
    const GLsizei w = static_cast<GLsizei>(picture->GetWidth(0)), h = static_cast<GLsizei>(picture->GetHeight(0));
    // This is GL state that outlives the call; rows are passed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (layout == Layout::kRgba) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture->GetData(0));
        return true;
    }
    // The staging buffer keeps its storage, so uploading the same picture every frame
    // allocates nothing after the first time.
    static std::vector<uint8_t> staging;
    if (!GfxPictureToRgba(picture, staging)) return false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, staging.data());
    return true;
}
