// The texture-font text layer.
#include "ui/font.h"

#include <FTGL/ftgl.h>
#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "store/display.h"

namespace {

struct FontHolder {
    std::unique_ptr<FTTextureFont> font;
    int enabled = 0;
    int pixelSize = 0;
    int baseSize = kUiFontBaseSize;
};

std::unique_ptr<FontHolder> g_fonts;

FTFont* Font() { return g_fonts && g_fonts->enabled ? g_fonts->font.get() : nullptr; }

struct View {
    int x = 0, y = 0, width = 0, height = 0;
    double kx = 0, ky = 0, scale = 0;
};

// The drawn view and the font scale; false when there is nothing to draw or measure with.
bool GetView(View* v) {
    if (Font() == nullptr) return false;
    AppGetViewport(&v->x, &v->y, &v->width, &v->height);
    if (v->width <= 0 || v->height <= 0 || g_fonts->pixelSize <= 0) return false;
    v->kx = v->width / static_cast<double>(AppGetLogicalRight());
    v->ky = v->height / 320.0;
    v->scale = g_fonts->pixelSize / static_cast<double>(g_fonts->baseSize);
    return true;
}

double AyHeight() {
    const FTBBox box = Font()->BBox("Ay", 2);
    return box.Upper().Y() - box.Lower().Y();
}

// The common body of both draws: projection over the view in window pixels, scaled by
// the font scale, the pen placed from the logical (x, y). The glyphs lie at depth 0 whatever
// depth the caller names: the font places its quads at the pen's z, and every depth above
// 0 is outside the projection's (0, 1) range, so layout texts and the opening credits (drawn
// at depth 1) would light no pixel.
void Render(const View& v, const char* text, int x, int y) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, v.width, 0, v.height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glScaled(v.scale, v.scale, v.scale);
    const double penX = std::floor(x * v.kx + 0.5) / v.scale;
    const double penY = std::floor(v.height - v.ky * y + 0.5) / v.scale - AyHeight() - Font()->Descender();
    Font()->Render(text, -1, FTPoint(penX, penY, 0.0), FTPoint(), FTGL::RENDER_ALL);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace

extern "C" {

void UiFontInit() {
    if (!g_fonts) g_fonts = std::make_unique<FontHolder>();
    g_fonts->enabled = 1;
}

void UiFontRelease() {
    if (!g_fonts) return;
    g_fonts->enabled = 0;
    g_fonts->font.reset();
    g_fonts->pixelSize = 0;  // the next size request loads the font again
}

int UiFontLoad(const char* path, int faceSize) {
    if (!g_fonts || path == nullptr) return 0;
    auto font = std::make_unique<FTTextureFont>(path);
    font->GlyphLoadFlags(4);  // render the glyph bitmaps as they load
    if (font->Error() != 0 || !font->FaceSize(static_cast<unsigned>(faceSize), 72)) return 0;
    font->CharMap(ft_encoding_unicode);
    g_fonts->font = std::move(font);
    return 1;
}

int UiSetFontSize(int size) {
    if (!g_fonts || !g_fonts->enabled) return 0;
    int width = 0;
    AppGetViewport(nullptr, nullptr, &width, nullptr);
    const int pixel = static_cast<int>(width / 950.0 * size);
    if (pixel == g_fonts->pixelSize) return 1;  // a missing font is tried again at the next change
    g_fonts->pixelSize = pixel;
    if (!g_fonts->font) return UiFontLoad(kUiFontPath, g_fonts->baseSize);
    return 1;
}

int UiFontPixelSize() { return g_fonts ? g_fonts->pixelSize : 0; }
int UiFontIsLoaded() { return Font() != nullptr; }

void UiMeasureText(const char* text, int* width, int* height) {
    if (text == nullptr) return;
    if (width) *width = 0;
    if (height) *height = 0;
    View v;
    if (!GetView(&v)) return;
    if (width) {
        const FTBBox box = Font()->BBox(text, -1);
        *width = static_cast<int>(std::floor((box.Upper().X() - box.Lower().X()) / v.kx * v.scale + 0.5));
    }
    if (height) *height = static_cast<int>(std::floor(AyHeight() / v.ky * v.scale + 0.5));
}

void UiMeasureTextAtSize(const char* text, int size, int* width, int* height) {
    UiSetFontSize(size);
    UiMeasureText(text, width, height);
}

void UiDrawText(const char* text, int x, int y, [[maybe_unused]] int z, int red, int green, int blue, int alpha) {
    View v;
    if (text == nullptr || !GetView(&v)) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    glColor4f(red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f);
    Render(v, text, x, y);
    glPopAttrib();
}

void UiDrawTextStrip(const char* text, int x, int y, [[maybe_unused]] int z, int stripY, float red, float green,
                     float blue, float alpha) {
    View v;
    if (text == nullptr || !GetView(&v)) return;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_SCISSOR_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int r = static_cast<int>(red * 255), g = static_cast<int>(green * 255);
    const int b = static_cast<int>(blue * 255), a = static_cast<int>(alpha * 255);
    glColor4f(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    const double top = std::floor(v.height - v.ky * y + 0.5) + v.y - AyHeight() - Font()->Descender();
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, static_cast<int>(top + stripY * 1.5 - 22), v.width, 3);
    Render(v, text, x, y);
    glDisable(GL_SCISSOR_TEST);
    glPopAttrib();
}

}  // extern "C"

void UiTextLine::SetText(const char* text) {
    if (text == nullptr) text = "";
    if (std::strncmp(text_, text, sizeof text_) == 0) return;
    size_t n = strnlen(text, sizeof text_ - 1);
    if (n == sizeof text_ - 1)
        while (n > 0 && (static_cast<uint8_t>(text[n]) & 0xC0) == 0x80) --n;  // keep whole characters
    std::memcpy(text_, text, n);
    text_[n] = '\0';
}

void UiTextLine::Draw() {
    UiSetFontSize(fontSize_);
    const uint32_t c = static_cast<uint32_t>(colour_);
    UiDrawText(text_, x_, y_, z_, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

void UiTextLine::DrawStrip(const char* text, int size, int x, int y, int z, int stripX, int stripY, int stripWidth,
                           int stripHeight, float red, float green, float blue, float alpha) {
    (void)stripWidth;
    (void)stripHeight;  // they only select this draw
    colour_ = -1;
    fontSize_ = size;
    SetText(text);
    SetPosition(x, y, z);
    UiSetFontSize(size);
    UiDrawTextStrip(text_, x - stripX, y - stripY, z, stripY, red, green, blue, alpha);
}
